#include "game/npc/ts_gamescript_ps.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/core/ts_scriptproxy.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCGameScript_PS, eCEntityPropertySet)

namespace
{
    constexpr TSU16 g_u16GamescriptpsVersion = 1;

    TSI32 RunScript(char const * a_pcName)
    {
        eCScriptProxyScript const Script{bCString(a_pcName)};
        return Script.CallScript(nullptr, nullptr, 0);
    }
} // namespace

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

TSI32 gCGameScript_PS::RunOnGameInitScript()
{
    return RunScript("OnGameInit");
}

TSI32 gCGameScript_PS::RunOnGameStartScript()
{
    return RunScript("OnGameStart");
}

TSI32 gCGameScript_PS::RunOnGameEndScript()
{
    return RunScript("OnGameEnd");
}

TSI32 gCGameScript_PS::RunOnGamePauseStartScript()
{
    return RunScript("OnGamePauseStart");
}

TSI32 gCGameScript_PS::RunOnGamePauseEndScript()
{
    return RunScript("OnGamePauseEnd");
}
