/*
 * Freezes a character for a time and brings it back afterwards. StartFrozen checks and announces
 * the freeze and hands over the record; the begin script locks body and animation and enters the
 * AI state, the process script puts that state back when another has replaced it, and the end
 * script undoes the locks and chooses between living on and dying. What OnBegin_Frozen switches
 * on, OnEnd_Frozen has to switch off, so a change to one needs its counterpart in the other.
 */
#include <cstdint>

#include "Scripts/Script/ts_pseffect.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psrigidbody.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scriptactiontimer.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/StatusEffects/ts_statuseffect.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "game/npc/ts_scriptroutine_ps.h"

// Frozen: the character stands still in the AI state "ZS_Frozen" with its
// body and animation frozen until the effect ends; then it reacts to its
// attacker, goes on with its routine, or, at 0 hit points, dies as a
// rag-doll. Freezing puts out a fire first; a character with negative ice
// protection cannot be frozen.

namespace
{
    constexpr char g_acFrozenLoop[] = "eff_status_frozen_loop";
    // Started by name and compared with the routine's current state, so it must equal the name
    // that ZS_Frozen is registered under.
    constexpr char g_acFrozenTask[] = "ZS_Frozen";

    gSStatusEffectScripts const g_Frozen{"Frozen", "OnBegin_Frozen", "OnProcess_Frozen", "OnEnd_Frozen"};

    std::intptr_t GetFrozenDuration(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return ScriptActionTimer::GetTestMode() ? 15 : 30;
    }

    // Returns 1 only when the effect began. A valid character stops burning even if its ice
    // protection then refuses the freeze.
    std::intptr_t StartFrozen(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                              std::intptr_t a_iArgument)
    {
        static gCScriptByName const s_StopBurning("StopBurning");
        static gCScriptByName const s_Duration("GetFrozenDuration");
        static gCScriptByName const s_Interrupt("Interrupt");
        gSScriptCall                Call(a_pUnit, a_pSelf, a_pOther);
        if (!PSNpc(Call.Self).IsValid())
            return 0;
        s_StopBurning.CallWithoutOther(Call.Self);
        if (PSSkills(Call.Self).GetProtIce() < 0)
            return 0;
        gSAIReaction().BroadcastToNPCs(Call.Self, bCString("AssessOtherDamage"));
        // The default, 30 seconds or 15 in test mode, applies to an argument of 0 or less.
        TSI32 const iSeconds =
            a_iArgument > 0 ? g_StatusEffectSeconds(a_iArgument) : s_Duration.CallWithoutOther(Call.Self);
        EffectSystem::StartEffect(bCString("eff_status_frozen_begin"), Call.Self);
        // The record names the character itself as source, not the attacker; OnEnd_Frozen reads
        // him from the NPC's property instead.
        if (!g_BeginStatusEffect(Call.Self, gEStatusEffectKind_Frozen, g_Frozen, Call.Self, iSeconds))
            return 0;
        // Comes after the effect has begun, so a refused freeze interrupts nothing.
        s_Interrupt(Call.Self, None, 0);
        return 1;
    }

    std::intptr_t OnBegin_Frozen(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        Call.Self.StartRuntimeEffect(bCString(g_acFrozenLoop));
        PSRigidBody(Call.Self).EnableControlByAI(true);
        PSAnimation Animation(Call.Self);
        // The pose is saved before the actor is frozen; OnEnd_Frozen goes the other way,
        // unfreezing first and clearing the pose afterwards.
        Animation.SaveStaticPose();
        Animation.SetActorFrozen(true);
        Call.Self.SetFrozen(true);
        StartAIState(Call.Self, None, gEAIMode_None, bCString(g_acFrozenTask));
        return 1;
    }

    std::intptr_t OnProcess_Frozen(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        // The AI state may have changed while the effect runs. The names are compared as strings,
        // and the state is started again only on a difference.
        PSRoutine    Routine(Call.Self);
        if (Routine.IsValid() && bCString(Routine.PropertyCurrentState) != bCString(g_acFrozenTask))
            StartAIState(Call.Self, None, gEAIMode_None, bCString(g_acFrozenTask));
        return 1;
    }

    // The state has no steps of its own; the locks set by OnBegin_Frozen hold the character still.
    TSBool ZS_Frozen(bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit *)
    {
        return TSTrue;
    }

    std::intptr_t OnEnd_Frozen(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        static gCScriptByName const s_RagDollKill("RagDollKill");
        gSScriptCall                Call(a_pUnit, a_pSelf, a_pOther);
        PSEffect(Call.Self).StopRuntimeEffect(bCString(g_acFrozenLoop), true);
        EffectSystem::StartEffect(bCString("eff_status_frozen_end"), Call.Self);
        PSAnimation Animation(Call.Self);
        Animation.SetActorFrozen(false);
        Call.Self.SetFrozen(false);
        Animation.ClearStaticPose();
        PSRigidBody(Call.Self).EnableControlByAI(false);
        PSNpc        Npc(Call.Self);
        Entity const Attacker(static_cast<eCEntityProxy>(Npc.PropertyCurrentAttackerEntity).GetEntity());
        // The locks are off by now in both cases. Hit points may have run out while the character
        // was frozen, so its fate is decided here.
        if (PSSkills(Call.Self).GetHitPoints() != 0)
        {
            ChangeAIMode(Call.Self, gEAIMode_Routine);
            // The routine goes on only if no reaction to the attacker started; otherwise it would
            // displace that reaction.
            if (!gSAIReaction().TryStart(Call.Self, Attacker, bCString("AssessFrost")))
                PSRoutine(Call.Self).AIContinueRoutine();
        }
        else
        {
            // The attacker is self and the character other.
            s_RagDollKill(Attacker, Call.Self);
            StartAIState(Call.Self, None, gEAIMode_Dead, bCString("ZS_RagDollDead"));
        }
        return 1;
    }

    // StartBurning calls this by name to thaw the character before it burns.
    std::intptr_t StopFrozen(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        return PSNpc(Call.Self).EndStatusEffect(gEStatusEffectKind_Frozen) ? 1 : 0;
    }

    gCScriptRegistration const        s_RegGetFrozenDuration("GetFrozenDuration", &GetFrozenDuration, __FILE__);
    gCScriptRegistration const        s_RegStartFrozen("StartFrozen", &StartFrozen, __FILE__);
    gCScriptRegistration const        s_RegOnBegin_Frozen("OnBegin_Frozen", &OnBegin_Frozen, __FILE__);
    gCScriptRegistration const        s_RegOnProcess_Frozen("OnProcess_Frozen", &OnProcess_Frozen, __FILE__);
    gCScriptRegistration const        s_RegOnEnd_Frozen("OnEnd_Frozen", &OnEnd_Frozen, __FILE__);
    gCScriptRegistration const        s_RegStopFrozen("StopFrozen", &StopFrozen, __FILE__);
    // An AI state has another signature than a script, hence the separate registration type.
    gCScriptAIStateRegistration const s_RegZS_Frozen("ZS_Frozen", &ZS_Frozen, __FILE__);
} // namespace
