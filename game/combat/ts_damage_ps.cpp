#include "game/combat/ts_damage_ps.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCDamage_PS, eCEntityPropertySet)

namespace
{
    constexpr TSU16 g_u16DamagepsVersion = 1;
}

TSU16 gCDamage_PS::GetVersion() const
{
    return g_u16DamagepsVersion;
}

TSBool gCDamage_PS::OnRead(bCIStream & a_Stream)
{
    return ReadOwnVersionAndBase(a_Stream);
}

TSBool gCDamage_PS::OnWrite(bCOStream & a_Stream)
{
    return WriteOwnVersionAndBase(a_Stream, g_u16DamagepsVersion);
}
