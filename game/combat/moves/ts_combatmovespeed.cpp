/*
 * Turns the whole-number answers of move scripts into floats the moves can compute with. The range
 * helper goes through the factor helper, so it inherits its clamp and its fallback of 0, while the
 * weight helper is independent and its answer is not clamped.
 */
#include "game/combat/moves/ts_combatmovespeed.h"

#include "bedrock/math/ts_range.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/combat/ts_combatmove.h"
#include "game/combat/ts_combatsystem_ps.h"
#include "game/script/ts_scriptinteger.h"

TSF32 g_GetCombatMoveSpeedFactor(eCScriptProxyScript const & a_Script, gCCombatSystem_PS * a_pOwner)
{
    if (!a_Script.IsScriptValid())
        return 0.0f;
    eCEntity * pEntity = a_pOwner ? a_pOwner->GetEntity() : nullptr;
    return g_CombatMoveSpeedFactorOfAnswer(a_Script.CallScript(pEntity, nullptr, 0));
}

TSF32 g_GetCombatMoveSpeedScaledValue(eCScriptProxyScript const & a_Script, gCCombatSystem_PS * a_pOwner,
                                      bCRange1 const & a_Range)
{
    TSF32 const fFactor = g_GetCombatMoveSpeedFactor(a_Script, a_pOwner);
    // With a range of 2 to 4 and an answer of 50 the factor is 0.5 and the result 3; without a
    // script it is the minimum, 2.
    return a_Range.GetMin() + (a_Range.GetMax() - a_Range.GetMin()) * fFactor;
}

TSF32 g_GetCombatMoveScriptWeight(eCScriptProxyScript const & a_Script, gCCombatSystem_PS * a_pSelf,
                                  gCCombatSystem_PS * a_pTarget, gSFAIMoveDesc const & a_Desc)
{
    if (!a_Script.IsScriptValid())
        return 1.0f;
    eCEntity *  pSelf   = a_pSelf ? a_pSelf->GetGeometryEntity() : nullptr;
    eCEntity *  pTarget = a_pTarget ? a_pTarget->GetGeometryEntity() : nullptr;
    TSI32 const iWeight = a_Script.CallScript(
        pSelf, pTarget, g_SaturateScriptInteger(static_cast<TSF64>(a_Desc.m_fMistakeWeight) * 100.0));
    return static_cast<TSF32>(iWeight) / 100.0f;
}
