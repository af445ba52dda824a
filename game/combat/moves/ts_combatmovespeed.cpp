#include "game/combat/moves/ts_combatmovespeed.h"

#include <algorithm>

#include "bedrock/math/ts_range.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/combat/ts_combatsystem_ps.h"

TSF32 g_GetCombatMoveSpeedFactor(eCScriptProxyScript const & a_Script, gCCombatSystem_PS * a_pOwner)
{
    if (!a_Script.IsScriptValid())
        return 0.0f;
    eCEntity *  pEntity  = a_pOwner ? a_pOwner->GetEntity() : nullptr;
    TSI32 const iPercent = a_Script.CallScript(pEntity, nullptr, 0);
    return std::clamp(static_cast<TSF32>(iPercent) / 100.0f, 0.0f, 1.0f);
}

TSF32 g_GetCombatMoveSpeedScaledValue(eCScriptProxyScript const & a_Script, gCCombatSystem_PS * a_pOwner,
                                      bCRange1 const & a_Range)
{
    TSF32 const fFactor = g_GetCombatMoveSpeedFactor(a_Script, a_pOwner);
    return a_Range.GetMin() + (a_Range.GetMax() - a_Range.GetMin()) * fFactor;
}
