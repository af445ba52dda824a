/*
 * Stores the guild, the group name and the security script of an area and exposes them as named
 * properties. The setters wrap each store in a pair of change notifications; the stream methods
 * handle a version number and none of the three values. Create and Destroy are not symmetrical, as
 * only Create can reach the base.
 */
#include "game/navigation/propertysets/ts_aizone_ps.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCAIZone_PS, eCEntityPropertySet)
{
    // A static call on the container type, so this default is not limited to m_enuGuild.
    bTPropertyContainer<gEGuild>::SetDefault(gEGuild_None);
    // Pairs each enumerator with its text name; a guild added to the enum needs its own entry here
    // to have one.
    TS_PROPERTY_MEMBER(gCAIZone_PS, m_enuGuild, "Guild")
        .AddEnumValue("gEGuild_None", gEGuild_None)
        .AddEnumValue("gEGuild_Don", gEGuild_Don)
        .AddEnumValue("gEGuild_Dig", gEGuild_Dig)
        .AddEnumValue("gEGuild_Grd", gEGuild_Grd)
        .AddEnumValue("gEGuild_Cit", gEGuild_Cit)
        .AddEnumValue("gEGuild_Inq", gEGuild_Inq)
        .AddEnumValue("gEGuild_Mag", gEGuild_Mag)
        .AddEnumValue("gEGuild_Pir", gEGuild_Pir);
    TS_PROPERTY_MEMBER(gCAIZone_PS, m_strGroup, "Group");
    TS_PROPERTY_MEMBER(gCAIZone_PS, m_SecurityLevelFunc, "SecurityLevelFunc");
}

gCAIZone_PS::gCAIZone_PS() = default;

gCAIZone_PS::gCAIZone_PS(gCAIZone_PS const & a_Source) : eCEntityPropertySet(a_Source) {}

gCAIZone_PS::~gCAIZone_PS() = default;

TSU16 gCAIZone_PS::GetVersion() const
{
    return 1;
}

TSBool gCAIZone_PS::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    return TSTrue;
}

TSBool gCAIZone_PS::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(static_cast<TSU16>(1));
    return TSTrue;
}

bEResult gCAIZone_PS::Create()
{
    // The base's Create runs only while the set is not valid, so a repeated call on a valid set
    // changes nothing and still returns Ok.
    if (!IsValid())
        eCEntityPropertySet::Create();
    return bEResult_Ok;
}

void gCAIZone_PS::Destroy()
{
    // Kept as it is, entity included.
}

TSBool gCAIZone_PS::IsReferencedByTemplate() const
{
    return TSFalse;
}

eCEntityPropertySet::eEPSSaveGameRelevance gCAIZone_PS::GetSaveGameRelevance()
{
    return eEPSSaveGameRelevance_None;
}

void gCAIZone_PS::SetGuild(bTPropertyContainer<gEGuild> const & a_enuGuild)
{
    // The name must equal the one registered for the property above; the same goes for the other
    // two setters.
    NotifyPropertyValueChangedEnterEx("Guild", TSFalse);
    m_enuGuild = a_enuGuild;
    NotifyPropertyValueChangedExitEx("Guild", TSFalse);
}

void gCAIZone_PS::SetGroup(bCString const & a_strGroup)
{
    NotifyPropertyValueChangedEnterEx("Group", TSFalse);
    m_strGroup = a_strGroup;
    NotifyPropertyValueChangedExitEx("Group", TSFalse);
}

void gCAIZone_PS::SetSecurityLevelFunc(eCScriptProxyScript const & a_Script)
{
    NotifyPropertyValueChangedEnterEx("SecurityLevelFunc", TSFalse);
    // Only stores the script proxy; the setter does not run the script.
    m_SecurityLevelFunc = a_Script;
    NotifyPropertyValueChangedExitEx("SecurityLevelFunc", TSFalse);
}
