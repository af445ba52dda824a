#ifndef TS_COMBATMOVESPEED_H_INCLUDED
#define TS_COMBATMOVESPEED_H_INCLUDED

// The speed factor of the ranged moves (aim, shoot, reload): their
// "OnGetSpeedFactor" script, called with the owner's entity, no other entity
// and 0, answers a whole number; the factor is that number / 100 clamped to
// 0..1, and 0 when the proxy names no present script. A speed-scaled range
// value is min + (max - min) x factor: 0 selects the minimum, 1 the maximum.
// The script is asked again for every value.
//
// The fight-AI weight of the reload and script-state moves: their
// "OnGetFAIWeight" script, called with the two fighters' geometry entities
// and the description's third field x 100 (truncated; a value past the
// 32-bit range saturates at the nearest limit, NaN gives 0), answers the
// weight x 100; 1 when the proxy names no present script.

#include <cstdint>

#include "bedrock/kernel/ts_types.h"
#include "game_export.h"

class bCRange1;
class eCScriptProxyScript;
class gCCombatSystem_PS;
struct gSFAIMoveDesc;

// The factor of a speed script's answer: its low 32 bits as a whole
// percent, over 100, clamped to 0..1.
inline TSF32 g_CombatMoveSpeedFactorOfAnswer(std::intptr_t a_iAnswer)
{
    TSF32 const fFactor = static_cast<TSF32>(static_cast<TSI32>(a_iAnswer)) / 100.0f;
    return fFactor < 0.0f ? 0.0f : (1.0f < fFactor ? 1.0f : fFactor);
}

GAME_EXPORT TSF32 g_GetCombatMoveSpeedFactor(eCScriptProxyScript const & a_Script, gCCombatSystem_PS * a_pOwner);
GAME_EXPORT TSF32 g_GetCombatMoveSpeedScaledValue(eCScriptProxyScript const & a_Script, gCCombatSystem_PS * a_pOwner,
                                                  bCRange1 const & a_Range);
GAME_EXPORT TSF32 g_GetCombatMoveScriptWeight(eCScriptProxyScript const & a_Script, gCCombatSystem_PS * a_pSelf,
                                              gCCombatSystem_PS * a_pTarget, gSFAIMoveDesc const & a_Desc);

#endif
