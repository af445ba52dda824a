/*
 * Removes a note about a character from the info system by building a record from the command's
 * three properties and passing it on for comparison. Execute reports the command as finished on
 * each path, even when there is no info module or system. The validity check looks at the same
 * three properties that the record is built from.
 */
#include "game/infos/ts_infocommandremovenpcinfo.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "game/infos/ts_infomodule.h"
#include "game/infos/ts_infosystem.h"
#include "game/infos/ts_runtimeinfo.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommandRemoveNPCInfo, gCInfoCommand)
{
    TS_PROPERTY_MEMBER(gCInfoCommandRemoveNPCInfo, m_strNPC, "NPC", "", "", bEPropertyType_Default, 0);
    // SetDefault is called on the container type and not on the member, so it comes before the
    // registration that follows. The same order is kept for the type below, whose default is
    // Vendor.
    bTPropertyContainer<gEInfoLocation>::SetDefault(gEInfoLocation_Main);
    g_AddInfoLocationNames(
        TS_PROPERTY_MEMBER(gCInfoCommandRemoveNPCInfo, m_enuLocation, "Location", "", "", bEPropertyType_Default, 0));
    bTPropertyContainer<gEInfoNPCType>::SetDefault(gEInfoNPCType_Vendor);
    g_AddInfoNPCTypeNames(
        TS_PROPERTY_MEMBER(gCInfoCommandRemoveNPCInfo, m_enuType, "Type", "", "", bEPropertyType_Default, 0));
}

gCInfoCommandRemoveNPCInfo::gCInfoCommandRemoveNPCInfo() = default;

// The base is default-constructed and the values then arrive through CopyFrom, the same path that
// assignment takes.
gCInfoCommandRemoveNPCInfo::gCInfoCommandRemoveNPCInfo(gCInfoCommandRemoveNPCInfo const & a_Source) : gCInfoCommand()
{
    CopyFrom(a_Source, TSFalse);
}

gCInfoCommandRemoveNPCInfo & gCInfoCommandRemoveNPCInfo::operator=(gCInfoCommandRemoveNPCInfo const & a_Source)
{
    if (this != &a_Source)
        CopyFrom(a_Source, TSFalse);
    return *this;
}

gCInfoCommandRemoveNPCInfo::~gCInfoCommandRemoveNPCInfo() = default;

gEInfoCommand gCInfoCommandRemoveNPCInfo::GetCommandType()
{
    return gEInfoCommand_RemoveNPCInfo;
}

bool gCInfoCommandRemoveNPCInfo::Execute(gCRuntimeInfo & a_RuntimeInfo, bool)
{
    gCInfoModule * pModule = gCInfoModule::GetInstance();
    gCInfoSystem * pSystem = pModule ? pModule->GetSystem() : nullptr;
    // With no system there is nothing to remove from. Returning true ends the command instead of
    // asking for another run.
    if (!pSystem)
        return true;
    // A record without an entity equals none, so an unknown keyword removes
    // nothing.
    gSNPCInfo const Record = g_MakeInfoCommandNote(a_RuntimeInfo, m_strNPC, m_enuLocation, m_enuType);
    // No outcome is looked at here, so the command ends the same way whether or not a record
    // matched.
    pSystem->RemoveNPCInfo(Record);
    return true;
}

bool gCInfoCommandRemoveNPCInfo::IsValid(bCString & a_strMessages, gCInfo const &) const
{
    return g_CheckInfoCommandNote(a_strMessages, m_strNPC, m_enuLocation, m_enuType);
}

void gCInfoCommandRemoveNPCInfo::Destroy() {}

void gCInfoCommandRemoveNPCInfo::SetNPC(bCString const & a_strValue)
{
    // The two notifications must enclose the assignment and use the name registered for the
    // property. Writing through AccessNPC changes the value without them.
    NotifyPropertyValueChangedEnterEx("NPC", TSFalse);
    m_strNPC = a_strValue;
    NotifyPropertyValueChangedExitEx("NPC", TSFalse);
}

void gCInfoCommandRemoveNPCInfo::SetLocation(bTPropertyContainer<gEInfoLocation> const & a_enuValue)
{
    NotifyPropertyValueChangedEnterEx("Location", TSFalse);
    m_enuLocation = a_enuValue;
    NotifyPropertyValueChangedExitEx("Location", TSFalse);
}

void gCInfoCommandRemoveNPCInfo::SetType(bTPropertyContainer<gEInfoNPCType> const & a_enuValue)
{
    // "Type" is the registered property name, not the member name, and has to change together with
    // the registration.
    NotifyPropertyValueChangedEnterEx("Type", TSFalse);
    m_enuType = a_enuValue;
    NotifyPropertyValueChangedExitEx("Type", TSFalse);
}
