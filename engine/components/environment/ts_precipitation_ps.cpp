#include "engine/components/environment/ts_precipitation_ps.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCPrecipitation_PS, eCEntityPropertySet)

namespace
{
    constexpr TSU16 g_u16PrecipitationpsVersion = 1;
}

TSU16 eCPrecipitation_PS::GetVersion() const
{
    return g_u16PrecipitationpsVersion;
}

TSBool eCPrecipitation_PS::OnRead(bCIStream & a_Stream)
{
    return ReadOwnVersionAndBase(a_Stream);
}

TSBool eCPrecipitation_PS::OnWrite(bCOStream & a_Stream)
{
    return WriteOwnVersionAndBase(a_Stream, g_u16PrecipitationpsVersion);
}
