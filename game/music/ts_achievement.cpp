/*
 * Implements one achievement record: its property table, copying and defaults. The table binds
 * each of the nine members to a property name, the copy constructor and the assignment copy the
 * same nine, and PostInitializeProperties sets them to their start values. A member added to the
 * class needs an entry in all four places, or a copy loses it or a reset leaves its old value.
 */
#include "game/music/ts_achievement.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCAchievement, bCObjectBase)
{
    TS_PROPERTY_MEMBER(gCAchievement, m_bAchieved, "Achieved");
    TS_PROPERTY_MEMBER(gCAchievement, m_bShowUnachieved, "ShowUnachieved");
    TS_PROPERTY_MEMBER(gCAchievement, m_u32ID, "ID");
    TS_PROPERTY_MEMBER(gCAchievement, m_u32Credits, "Credits");
    TS_PROPERTY_MEMBER(gCAchievement, m_u32ImageID, "ImageID");
    TS_PROPERTY_MEMBER(gCAchievement, m_strFriendlyName, "FriendlyName");
    TS_PROPERTY_MEMBER(gCAchievement, m_Title, "Title");
    TS_PROPERTY_MEMBER(gCAchievement, m_Description, "Description");
    TS_PROPERTY_MEMBER(gCAchievement, m_Unachieved, "Unachieved");
}

gCAchievement::gCAchievement() = default;

// Starts the base fresh with bCObjectBase() and copies only this class's own members; the
// assignment below leaves the base alone too.
gCAchievement::gCAchievement(gCAchievement const & a_Source)
    : bCObjectBase(), m_bAchieved(a_Source.m_bAchieved), m_bShowUnachieved(a_Source.m_bShowUnachieved),
      m_u32ID(a_Source.m_u32ID), m_u32Credits(a_Source.m_u32Credits), m_u32ImageID(a_Source.m_u32ImageID),
      m_strFriendlyName(a_Source.m_strFriendlyName), m_Title(a_Source.m_Title), m_Description(a_Source.m_Description),
      m_Unachieved(a_Source.m_Unachieved)
{
}

gCAchievement & gCAchievement::operator=(gCAchievement const & a_Source)
{
    if (this == &a_Source)
        return *this;
    m_bAchieved       = a_Source.m_bAchieved;
    m_bShowUnachieved = a_Source.m_bShowUnachieved;
    m_u32ID           = a_Source.m_u32ID;
    m_u32Credits      = a_Source.m_u32Credits;
    m_u32ImageID      = a_Source.m_u32ImageID;
    m_strFriendlyName = a_Source.m_strFriendlyName;
    m_Title           = a_Source.m_Title;
    m_Description     = a_Source.m_Description;
    m_Unachieved      = a_Source.m_Unachieved;
    return *this;
}

gCAchievement::~gCAchievement() = default;

// Passes a failure of the base on with the members untouched. ShowUnachieved starts true, so a
// record is secret only once something sets it false.
bEResult gCAchievement::PostInitializeProperties()
{
    bEResult const enuResult = bCObjectBase::PostInitializeProperties();
    if (enuResult != bEResult_Ok)
        return enuResult;
    m_bAchieved       = false;
    m_bShowUnachieved = true;
    m_u32ID           = 0;
    m_u32Credits      = 0;
    m_u32ImageID      = 0;
    m_strFriendlyName.Clear();
    m_Title.SetID(bCString());
    m_Description.SetID(bCString());
    m_Unachieved.SetID(bCString());
    return bEResult_Ok;
}
