#include "game/infos/ts_infocommandaddnpcinfo.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "game/infos/ts_infomodule.h"
#include "game/infos/ts_infosystem.h"
#include "game/infos/ts_runtimeinfo.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommandAddNPCInfo, gCInfoCommand)
{
    TS_PROPERTY_MEMBER(gCInfoCommandAddNPCInfo, m_strNPC, "NPC", "", "", bEPropertyType_Default, 0);
    // The defaults (Main, Vendor) are registered by the quest and the
    // note-removing command; the names are registered on every property.
    TS_PROPERTY_MEMBER(gCInfoCommandAddNPCInfo, m_enuLocation, "Location", "", "", bEPropertyType_Default, 0)
        .AddEnumValue("gEInfoLocation_Main", gEInfoLocation_Main)
        .AddEnumValue("gEInfoLocation_Harbor", gEInfoLocation_Harbor)
        .AddEnumValue("gEInfoLocation_Monastery", gEInfoLocation_Monastery)
        .AddEnumValue("gEInfoLocation_Don", gEInfoLocation_Don);
    TS_PROPERTY_MEMBER(gCInfoCommandAddNPCInfo, m_enuType, "Type", "", "", bEPropertyType_Default, 0)
        .AddEnumValue("gEInfoNPCType_Vendor", gEInfoNPCType_Vendor)
        .AddEnumValue("gEInfoNPCType_Teacher", gEInfoNPCType_Teacher)
        .AddEnumValue("gEInfoNPCType_VIP", gEInfoNPCType_VIP);
    TS_PROPERTY_MEMBER(gCInfoCommandAddNPCInfo, m_Description, "Description", "", "", bEPropertyType_Default, 0);
}

gCInfoCommandAddNPCInfo::gCInfoCommandAddNPCInfo() = default;

gCInfoCommandAddNPCInfo::gCInfoCommandAddNPCInfo(gCInfoCommandAddNPCInfo const & a_Source) : gCInfoCommand()
{
    CopyFrom(a_Source, TSFalse);
}

gCInfoCommandAddNPCInfo & gCInfoCommandAddNPCInfo::operator=(gCInfoCommandAddNPCInfo const & a_Source)
{
    if (this != &a_Source)
        CopyFrom(a_Source, TSFalse);
    return *this;
}

gCInfoCommandAddNPCInfo::~gCInfoCommandAddNPCInfo() = default;

gEInfoCommand gCInfoCommandAddNPCInfo::GetCommandType()
{
    return gEInfoCommand_AddNPCInfo;
}

bool gCInfoCommandAddNPCInfo::Execute(gCRuntimeInfo & a_RuntimeInfo, bool)
{
    gCInfoModule * pModule = gCInfoModule::GetInstance();
    gCInfoSystem * pSystem = pModule ? pModule->GetSystem() : nullptr;
    if (!pSystem)
        return true;
    gSNPCInfo Record;
    Record.m_Entity.SetEntity(a_RuntimeInfo.GetEntityByKeyword(m_strNPC));
    Record.m_enuLocation = m_enuLocation;
    Record.m_enuType     = m_enuType;
    Record.m_Description = m_Description;
    pSystem->AddNPCInfo(Record);
    return true;
}

bool gCInfoCommandAddNPCInfo::IsValid(bCString & a_strMessages, gCInfo const &) const
{
    bool bValid = true;
    if (m_strNPC.IsEmpty())
    {
        a_strMessages += "no NPC name given.\n";
        bValid = false;
    }
    if (m_enuLocation == static_cast<gEInfoLocation>(-1))
    {
        a_strMessages += "no valid location given.\n";
        bValid = false;
    }
    if (m_enuType == static_cast<gEInfoNPCType>(-1))
    {
        a_strMessages += "information type is not valid.";
        bValid = false;
    }
    if (m_Description.ExistsID())
        return bValid;
    a_strMessages += bCString::GetFormattedString(
        "Text-ID '%s' for command 'AddNPCInfo' doesn't exist in string table.\n", m_Description.GetID().GetText());
    return false;
}

void gCInfoCommandAddNPCInfo::SetNPC(bCString const & a_strValue)
{
    NotifyPropertyValueChangedEnterEx("NPC", TSFalse);
    m_strNPC = a_strValue;
    NotifyPropertyValueChangedExitEx("NPC", TSFalse);
}

void gCInfoCommandAddNPCInfo::SetLocation(bTPropertyContainer<gEInfoLocation> const & a_enuValue)
{
    NotifyPropertyValueChangedEnterEx("Location", TSFalse);
    m_enuLocation = a_enuValue;
    NotifyPropertyValueChangedExitEx("Location", TSFalse);
}

void gCInfoCommandAddNPCInfo::SetType(bTPropertyContainer<gEInfoNPCType> const & a_enuValue)
{
    NotifyPropertyValueChangedEnterEx("Type", TSFalse);
    m_enuType = a_enuValue;
    NotifyPropertyValueChangedExitEx("Type", TSFalse);
}

void gCInfoCommandAddNPCInfo::SetDescription(gCNPCInfoLocString const & a_Value)
{
    NotifyPropertyValueChangedEnterEx("Description", TSFalse);
    m_Description = a_Value;
    NotifyPropertyValueChangedExitEx("Description", TSFalse);
}
