#include "engine/components/environment/ts_skydome_ps.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCSkydome_PS, eCEntityPropertySet)

namespace
{
    constexpr TSU16 g_u16SkydomepsVersion = 1;
}

TSU16 eCSkydome_PS::GetVersion() const
{
    return g_u16SkydomepsVersion;
}

TSBool eCSkydome_PS::OnRead(bCIStream & a_Stream)
{
    return ReadOwnVersionAndBase(a_Stream);
}

TSBool eCSkydome_PS::OnWrite(bCOStream & a_Stream)
{
    return WriteOwnVersionAndBase(a_Stream, g_u16SkydomepsVersion);
}
