/*
 * A property set whose reading and writing go straight to the version-and-base helpers, with no
 * fields handled here.
 */
#include "game/script/ts_gamescript_ps.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCGameScript_PS, eCEntityPropertySet)

namespace
{
    // GetVersion and OnWrite share this number, so the two cannot differ.
    constexpr TSU16 g_u16GamescriptpsVersion = 1;
}

TSU16 gCGameScript_PS::GetVersion() const
{
    return g_u16GamescriptpsVersion;
}

TSBool gCGameScript_PS::OnRead(bCIStream & a_Stream)
{
    return ReadOwnVersionAndBase(a_Stream);
}

TSBool gCGameScript_PS::OnWrite(bCOStream & a_Stream)
{
    return WriteOwnVersionAndBase(a_Stream, g_u16GamescriptpsVersion);
}
