/*
 * Registers the property set and streams it through inherited helpers, adding no data of its own
 * beyond the version.
 */
#include "game/script/ts_scriptroutine_ps.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCScriptRoutine_PS, eCEntityPropertySet)

namespace
{
    // Shared by GetVersion and OnWrite, so the reported and the written version agree.
    constexpr TSU16 g_u16ScriptroutinepsVersion = 1;
}

TSU16 gCScriptRoutine_PS::GetVersion() const
{
    return g_u16ScriptroutinepsVersion;
}

TSBool gCScriptRoutine_PS::OnRead(bCIStream & a_Stream)
{
    return ReadOwnVersionAndBase(a_Stream);
}

TSBool gCScriptRoutine_PS::OnWrite(bCOStream & a_Stream)
{
    return WriteOwnVersionAndBase(a_Stream, g_u16ScriptroutinepsVersion);
}
