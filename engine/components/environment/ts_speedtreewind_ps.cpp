#include "engine/components/environment/ts_speedtreewind_ps.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCSpeedTreeWind_PS, eCEntityPropertySet)

namespace
{
    constexpr TSU16 g_u16SpeedtreewindpsVersion = 1;
}

TSU16 eCSpeedTreeWind_PS::GetVersion() const
{
    return g_u16SpeedtreewindpsVersion;
}

TSBool eCSpeedTreeWind_PS::OnRead(bCIStream & a_Stream)
{
    return ReadOwnVersionAndBase(a_Stream);
}

TSBool eCSpeedTreeWind_PS::OnWrite(bCOStream & a_Stream)
{
    return WriteOwnVersionAndBase(a_Stream, g_u16SpeedtreewindpsVersion);
}
