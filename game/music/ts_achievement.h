#ifndef TS_ACHIEVEMENT_H_INCLUDED
#define TS_ACHIEVEMENT_H_INCLUDED

// gCAchievement: one achievement record of the achievement admin, held by
// value: whether the player achieved it, whether it shows while not
// achieved (false: a secret one), its identifier, points and image, the
// designer's name it is found by, and its texts. Two records are equal when
// their identifiers are.

#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/core/ts_locstring.h"
#include "game/npc/ts_componentproperty.h"
#include "game_export.h"

class GAME_EXPORT gCAchievement : public bCObjectBase
{
    TS_DECLARE_PROPERTYOBJECT(gCAchievement, bCObjectBase)

public:
    gCAchievement();
    gCAchievement(gCAchievement const & a_Source);
    gCAchievement & operator=(gCAchievement const & a_Source);
    ~gCAchievement() override;

    bool operator==(gCAchievement const & a_Other) const { return m_u32ID == a_Other.m_u32ID; }

public:
    bEResult PostInitializeProperties() override;

    TS_COMPONENT_PROPERTY(bool, Achieved, m_bAchieved)
    TS_COMPONENT_PROPERTY(bool, ShowUnachieved, m_bShowUnachieved)
    TS_COMPONENT_PROPERTY(TSU32, ID, m_u32ID)
    TS_COMPONENT_PROPERTY(TSU32, Credits, m_u32Credits)
    TS_COMPONENT_PROPERTY(TSU32, ImageID, m_u32ImageID)
    TS_COMPONENT_PROPERTY(bCString, FriendlyName, m_strFriendlyName)
    TS_COMPONENT_PROPERTY(eCLocString, Title, m_Title)
    TS_COMPONENT_PROPERTY(eCLocString, Description, m_Description)
    TS_COMPONENT_PROPERTY(eCLocString, Unachieved, m_Unachieved)

private:
    bool        m_bAchieved       = false;
    bool        m_bShowUnachieved = true;
    TSU32       m_u32ID           = 0;
    TSU32       m_u32Credits      = 0;
    TSU32       m_u32ImageID      = 0;
    bCString    m_strFriendlyName;
    eCLocString m_Title;
    eCLocString m_Description;
    eCLocString m_Unachieved;
};

TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCAchievement)

#endif
