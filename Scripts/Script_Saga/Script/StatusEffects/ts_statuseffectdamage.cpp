/*
 * Registers the scripts that start, run and stop two effects dealing damage by the second. A start
 * script fills the record from its name table and takes the call's other as source; the record
 * leads back to the begin, process and end scripts by name. Begin turns a loop effect on and marks
 * the time from which damage counts, process charges for the seconds since that mark, and end
 * turns the loop off. Scripts reach each other through registered names, so a name in a table and
 * its registration have to agree.
 */
#include <algorithm>
#include <cstdint>

#include "Scripts/Script/ts_pseffect.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script_Saga/Script/StatusEffects/ts_statuseffect.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"

// Burning and poison: effects that harm over time through "DoDamage", one
// step of damage per whole second of the world clock. Fire thaws a frozen
// character first.

namespace
{
    // One constant serves both the start and the stop of a loop, since the stop names the effect
    // by the same string.
    constexpr char g_acBurningLoop[]  = "eff_status_burning_loop";
    constexpr char g_acPoisonedLoop[] = "eff_status_poisoned_loop";

    gSStatusEffectScripts const g_Burning{"Burning", "OnBegin_Burning", "OnProcess_Burning", "OnEnd_Burning"};
    gSStatusEffectScripts const g_Poisoned{"Poisoned", "OnBegin_Poisoned", "OnProcess_Poisoned", "OnEnd_Poisoned"};

    // The loop effect on, and the elapsed time as the last damage's time.
    void BeginDamageOverTime(Entity const & a_Self, gEStatusEffectKind a_enuKind, char const * a_pcLoop)
    {
        a_Self.StartRuntimeEffect(bCString(a_pcLoop));
        PSNpc Npc(a_Self);
        // Damage counts from this time on: begun at elapsed 0, the first charge comes once the
        // elapsed time reads 1. This replaces the 0 that g_BeginStatusEffect put in the user data.
        Npc.SetStatusEffectUserData(a_enuKind, Npc.GetStatusEffectTime(a_enuKind));
    }

    // The argument is the duration in seconds and has no default: 0 or less gives a duration of 0.
    // Returns 1 when the effect began, else 0.
    std::intptr_t StartBurning(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                               std::intptr_t a_iArgument)
    {
        static gCScriptByName const s_StopFrozen("StopFrozen");
        gSScriptCall                Call(a_pUnit, a_pSelf, a_pOther);
        // Tested before the thaw, so an entity that cannot carry the effect is left as it is.
        if (!PSNpc(Call.Self).IsValid())
            return 0;
        s_StopFrozen.CallWithoutOther(Call.Self);
        return g_BeginStatusEffect(Call.Self, gEStatusEffectKind_Burning, g_Burning, Call.Other,
                                   g_StatusEffectSeconds(a_iArgument))
                   ? 1
                   : 0;
    }

    std::intptr_t OnBegin_Burning(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        BeginDamageOverTime(Call.Self, gEStatusEffectKind_Burning, g_acBurningLoop);
        return 1;
    }

    std::intptr_t OnProcess_Burning(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        // Fire protection lowers the damage point by point down to a floor of 10: protection 0
        // gives 50, 30 gives 20, and 45 gives 10 rather than 5. It is read anew at each run, so a
        // changed protection counts from the next charge.
        TSI32 const  iPerSecond = std::max(50 - PSSkills(Call.Self).GetProtFire(), 10);
        g_DealStatusEffectDamage(Call.Self, Call.Other, gEStatusEffectKind_Burning, iPerSecond);
        return 1;
    }

    std::intptr_t OnEnd_Burning(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        PSEffect(Call.Self).StopRuntimeEffect(bCString(g_acBurningLoop), true);
        return 1;
    }

    // Also called by name from StartFrozen, to put the fire out. Returns 0 when EndStatusEffect
    // reports false.
    std::intptr_t StopBurning(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        return PSNpc(Call.Self).EndStatusEffect(gEStatusEffectKind_Burning) ? 1 : 0;
    }

    std::intptr_t GetPoisonedDuration(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        if (Call.Self.IsPlayer())
            return 30;
        // One second less per level, but at least 10: level 20 gives 40, level 55 gives 10.
        return std::max(60 - PSSkills(Call.Self).GetLevel(), 10);
    }

    std::intptr_t StartPoisoned(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                std::intptr_t a_iArgument)
    {
        static gCScriptByName const s_Duration("GetPoisonedDuration");
        gSScriptCall                Call(a_pUnit, a_pSelf, a_pOther);
        if (!PSNpc(Call.Self).IsValid())
            return 0;
        // A positive argument sets the duration; 0 or a negative one asks GetPoisonedDuration,
        // with the character as self.
        TSI32 const iSeconds =
            a_iArgument > 0 ? g_StatusEffectSeconds(a_iArgument) : s_Duration.CallWithoutOther(Call.Self);
        return g_BeginStatusEffect(Call.Self, gEStatusEffectKind_Poisoned, g_Poisoned, Call.Other, iSeconds) ? 1 : 0;
    }

    std::intptr_t OnBegin_Poisoned(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        BeginDamageOverTime(Call.Self, gEStatusEffectKind_Poisoned, g_acPoisonedLoop);
        return 1;
    }

    std::intptr_t OnProcess_Poisoned(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        // Poison takes a fixed 50 per second; no protection is looked up here, unlike for burning.
        g_DealStatusEffectDamage(Call.Self, Call.Other, gEStatusEffectKind_Poisoned, 50);
        return 1;
    }

    std::intptr_t OnEnd_Poisoned(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        PSEffect(Call.Self).StopRuntimeEffect(bCString(g_acPoisonedLoop), true);
        return 1;
    }

    std::intptr_t StopPoisoned(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        return PSNpc(Call.Self).EndStatusEffect(gEStatusEffectKind_Poisoned) ? 1 : 0;
    }

    // These objects are built at static initialization, each tying a function to the name by which
    // scripts and effect records call it.
    gCScriptRegistration const s_RegStartBurning("StartBurning", &StartBurning, __FILE__);
    gCScriptRegistration const s_RegOnBegin_Burning("OnBegin_Burning", &OnBegin_Burning, __FILE__);
    gCScriptRegistration const s_RegOnProcess_Burning("OnProcess_Burning", &OnProcess_Burning, __FILE__);
    gCScriptRegistration const s_RegOnEnd_Burning("OnEnd_Burning", &OnEnd_Burning, __FILE__);
    gCScriptRegistration const s_RegStopBurning("StopBurning", &StopBurning, __FILE__);
    gCScriptRegistration const s_RegGetPoisonedDuration("GetPoisonedDuration", &GetPoisonedDuration, __FILE__);
    gCScriptRegistration const s_RegStartPoisoned("StartPoisoned", &StartPoisoned, __FILE__);
    gCScriptRegistration const s_RegOnBegin_Poisoned("OnBegin_Poisoned", &OnBegin_Poisoned, __FILE__);
    gCScriptRegistration const s_RegOnProcess_Poisoned("OnProcess_Poisoned", &OnProcess_Poisoned, __FILE__);
    gCScriptRegistration const s_RegOnEnd_Poisoned("OnEnd_Poisoned", &OnEnd_Poisoned, __FILE__);
    gCScriptRegistration const s_RegStopPoisoned("StopPoisoned", &StopPoisoned, __FILE__);
} // namespace
