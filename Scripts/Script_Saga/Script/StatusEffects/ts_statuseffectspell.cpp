/*
 * Registers four sets of start, begin, process, end and stop scripts for effects whose source is
 * the character itself. A start script resolves the call and begins the effect under the shared
 * kind; the scripts named in the record then turn a loop effect on, do the work of a running
 * effect, and turn the loop off. Levitation also swaps the player's routine at begin and end and
 * lets rising eat into the duration, and protection changes skill values at start and end. The
 * helpers at the top hold the common steps, so many of the scripts are one call long.
 */
#include <cstdint>

#include "Scripts/Script/ts_pscharactermovement.h"
#include "Scripts/Script/ts_pseffect.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script_Saga/Script/StatusEffects/ts_statuseffect.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "game/npc/ts_skillvalue.h"

// The spell effects a caster puts on himself: berserker rage, levitation,
// magic protection and sprinting. They share one kind, so only one runs at
// a time; all but levitation end in an "Antimagic" area (the levitation
// state watches for that itself).

namespace
{
    // Each table lists the effect's name and the scripts for its begin, process and end. The
    // script names must match the registrations below, as they are looked up by name.
    gSStatusEffectScripts const g_Berserker{"Berserker", "OnBegin_Berserker", "OnProcess_Berserker", "OnEnd_Berserker"};
    gSStatusEffectScripts const g_Levitating{"Levitating", "OnBegin_Levitating", "OnProcess_Levitating",
                                             "OnEnd_Levitating"};
    gSStatusEffectScripts const g_Protection{"Protection", "OnBegin_Protection", "OnProcess_Protection",
                                             "OnEnd_Protection"};
    gSStatusEffectScripts const g_Sprinting{"Sprinting", "OnBegin_Sprinting", "OnProcess_Sprinting", "OnEnd_Sprinting"};

    constexpr char g_acBerserkerLoop[]  = "eff_status_berserker_loop";
    constexpr char g_acLevitationLoop[] = "eff_status_levitation_loop";
    constexpr char g_acProtectionLoop[] = "eff_status_protection_loop";
    constexpr char g_acSprintingLoop[]  = "eff_status_speed_loop";
    // Used with both signs: StartProtection passes it as it is, OnEnd_Protection negated, so one
    // change keeps the two in step.
    constexpr int  g_iProtectionRaise   = 20;

    // Common part of the start scripts. The caster is both bearer and source, and a_iArgument
    // gives the seconds, with no default. Returns false when a spell effect already runs on him:
    // sprinting cannot start during berserker rage.
    bool BeginSpellEffect(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t a_iArgument,
                          gSStatusEffectScripts const & a_Scripts, Entity & a_Self)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        // Set before the attempt, so the caller has the character even when false comes back.
        a_Self = Call.Self;
        return g_BeginStatusEffect(Call.Self, gEStatusEffectKind_Spell, a_Scripts, Call.Self,
                                   g_StatusEffectSeconds(a_iArgument));
    }

    // Ends the effect by kind, not by name, so it ends whichever spell effect is running.
    TSI32 EndSpellEffect(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        return PSNpc(Call.Self).EndStatusEffect(gEStatusEffectKind_Spell) ? 1 : 0;
    }

    void StartLoop(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, char const * a_pcLoop)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        Call.Self.StartRuntimeEffect(bCString(a_pcLoop));
    }

    // The loop effect off and, when named, the end effect on.
    void EndLoop(Entity const & a_Self, char const * a_pcLoop, char const * a_pcEndEffect)
    {
        PSEffect(a_Self).StopRuntimeEffect(bCString(a_pcLoop), true);
        // A null name means no end effect; protection uses this, because StopProtection starts one
        // itself.
        if (a_pcEndEffect)
            EffectSystem::StartEffect(bCString(a_pcEndEffect), a_Self);
    }

    // Hands the amount, positive or negative, to every skill from gESkill_Prot_Edge to
    // gESkill_Prot_Magic, both included. The loop counts through the enum values, so the
    // protections have to stay next to each other in gESkill.
    void RaiseProtections(Entity const & a_Self, int a_iAmount)
    {
        PSSkills Skills(a_Self);
        for (int iSkill = gESkill_Prot_Edge; iSkill <= gESkill_Prot_Magic; ++iSkill)
            Skills.SetModification(static_cast<gESkill>(iSkill), a_iAmount, 0);
    }

    // --- berserker rage ---
    std::intptr_t StartBerserker(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                 std::intptr_t a_iArgument)
    {
        // BeginSpellEffect needs a place to put the character; it is not used further here.
        Entity Self;
        return BeginSpellEffect(a_pUnit, a_pSelf, a_pOther, a_iArgument, g_Berserker, Self) ? 1 : 0;
    }
    std::intptr_t OnBegin_Berserker(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        StartLoop(a_pUnit, a_pSelf, a_pOther, g_acBerserkerLoop);
        return 1;
    }
    std::intptr_t OnProcess_Berserker(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        // The temporary call object lives until the end of this statement, so its Self stays valid
        // for the helper. In an Antimagic area the helper calls StopBerserker by name, which ends
        // the effect through EndSpellEffect.
        g_StopInAntimagicArea(gSScriptCall(a_pUnit, a_pSelf, a_pOther).Self, "StopBerserker");
        return 1;
    }
    std::intptr_t OnEnd_Berserker(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        // The end effect is started here and not in StopBerserker, so it goes with the end of the
        // rage rather than with the stop script.
        EndLoop(gSScriptCall(a_pUnit, a_pSelf, a_pOther).Self, g_acBerserkerLoop, "eff_magic_berserk_end_01");
        return 1;
    }
    std::intptr_t StopBerserker(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        return EndSpellEffect(a_pUnit, a_pSelf, a_pOther);
    }

    // --- levitation ---
    std::intptr_t StartLevitating(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                  std::intptr_t a_iArgument)
    {
        static gCScriptByName const s_WaitAll("WaitAllPlayerParty");
        Entity                      Self;
        if (!BeginSpellEffect(a_pUnit, a_pSelf, a_pOther, a_iArgument, g_Levitating, Self))
            return 0;
        // Runs only once the levitation has begun; a refused start leaves the party alone.
        s_WaitAll(None, None);
        return 1;
    }
    std::intptr_t OnBegin_Levitating(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        Call.Self.StartRuntimeEffect(bCString(g_acLevitationLoop));
        PSRoutine Routine(Call.Self);
        // The running routine is stopped before the new one is named, and only then does the AI go
        // on, now in Rtn_PlayerLevitating.
        Routine.AIFullStop();
        Routine.SetRoutine(bCString("Rtn_PlayerLevitating"));
        Routine.AIContinueRoutine();
        return 1;
    }
    // Rising uses the effect up: the elapsed time is raised to the part of
    // the duration that the rise's speed gives.
    std::intptr_t OnProcess_Levitating(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        PSNpc        Npc(Call.Self);
        // With a part of 0.5 and a duration of 60 the used time is 30: an elapsed time of 12 jumps
        // to 30, one of 40 stays.
        float const  fPart     = PSCharacterMovement(Call.Self).GetLevitationUpVeloPercentage();
        float const  fDuration = static_cast<float>(Npc.GetStatusEffectDuration(gEStatusEffectKind_Spell));
        // The test below lets only values above 0 and under the duration plus 1 through to the
        // conversion. Anything else, a NaN included, becomes 0, which raises nothing.
        float const  fUsed     = fPart * fDuration;
        // The part is 0 to 1, so the product stays within the duration.
        int const iUsed = fUsed > 0.0f && fUsed < fDuration + 1.0f ? static_cast<int>(fUsed) : 0;
        // The time is only ever raised here, so rising more slowly or sinking gives none of the
        // used duration back.
        if (Npc.GetStatusEffectTime(gEStatusEffectKind_Spell) < iUsed)
            Npc.SetStatusEffectTime(gEStatusEffectKind_Spell, iUsed);
        return 1;
    }
    std::intptr_t OnEnd_Levitating(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        // Movement mode and loop are dealt with before the AI goes on, so Rtn_Player resumes with
        // both already changed.
        PSCharacterMovement(Call.Self).SetMovementMode(4);
        PSEffect(Call.Self).StopRuntimeEffect(bCString(g_acLevitationLoop), true);
        PSRoutine Routine(Call.Self);
        Routine.SetRoutine(bCString("Rtn_Player"));
        Routine.AIContinueRoutine();
        return 1;
    }
    std::intptr_t StopLevitating(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        return EndSpellEffect(a_pUnit, a_pSelf, a_pOther);
    }

    // --- magic protection ---
    std::intptr_t StartProtection(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                  std::intptr_t a_iArgument)
    {
        Entity Self;
        if (!BeginSpellEffect(a_pUnit, a_pSelf, a_pOther, a_iArgument, g_Protection, Self))
            return 0;
        // Comes after the begin succeeded: a second start while a spell effect runs returns above
        // and does not touch the protections again.
        RaiseProtections(Self, g_iProtectionRaise);
        return 1;
    }
    std::intptr_t OnBegin_Protection(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        StartLoop(a_pUnit, a_pSelf, a_pOther, g_acProtectionLoop);
        return 1;
    }
    std::intptr_t OnProcess_Protection(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        g_StopInAntimagicArea(gSScriptCall(a_pUnit, a_pSelf, a_pOther).Self, "StopProtection");
        return 1;
    }
    std::intptr_t OnEnd_Protection(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        // Counterpart of the call in StartProtection, with the amount negated. It stands here and
        // not in StopProtection because an effect whose time runs out ends without that script.
        RaiseProtections(Call.Self, -g_iProtectionRaise);
        EndLoop(Call.Self, g_acProtectionLoop, nullptr);
        return 1;
    }
    std::intptr_t StopProtection(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        // The result is not looked at: the end effect starts and 1 comes back in either case,
        // unlike in the other stop scripts.
        PSNpc(Call.Self).EndStatusEffect(gEStatusEffectKind_Spell);
        EffectSystem::StartEffect(bCString("eff_magic_protection_end_01"), Call.Self);
        return 1;
    }

    // --- sprinting ---
    std::intptr_t StartSprinting(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                 std::intptr_t a_iArgument)
    {
        Entity Self;
        // The duration comes straight from the argument; 0 comes back when another spell effect
        // holds the shared kind.
        return BeginSpellEffect(a_pUnit, a_pSelf, a_pOther, a_iArgument, g_Sprinting, Self) ? 1 : 0;
    }
    std::intptr_t OnBegin_Sprinting(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        StartLoop(a_pUnit, a_pSelf, a_pOther, g_acSprintingLoop);
        return 1;
    }
    std::intptr_t OnProcess_Sprinting(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        // Same path as for berserker rage: the helper calls the stop script by this string, which
        // must stay equal to its registered name.
        g_StopInAntimagicArea(gSScriptCall(a_pUnit, a_pSelf, a_pOther).Self, "StopSprinting");
        return 1;
    }
    std::intptr_t OnEnd_Sprinting(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        EndLoop(gSScriptCall(a_pUnit, a_pSelf, a_pOther).Self, g_acSprintingLoop, "eff_magic_speed_end_01");
        return 1;
    }
    std::intptr_t StopSprinting(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        return EndSpellEffect(a_pUnit, a_pSelf, a_pOther);
    }

    // The On names are the ones that the tables above put in the records, and the stop names of
    // berserker, protection and sprinting are passed to g_StopInAntimagicArea. Renaming one means
    // changing both places.
    gCScriptRegistration const s_RegStartBerserker("StartBerserker", &StartBerserker, __FILE__);
    gCScriptRegistration const s_RegOnBegin_Berserker("OnBegin_Berserker", &OnBegin_Berserker, __FILE__);
    gCScriptRegistration const s_RegOnProcess_Berserker("OnProcess_Berserker", &OnProcess_Berserker, __FILE__);
    gCScriptRegistration const s_RegOnEnd_Berserker("OnEnd_Berserker", &OnEnd_Berserker, __FILE__);
    gCScriptRegistration const s_RegStopBerserker("StopBerserker", &StopBerserker, __FILE__);
    gCScriptRegistration const s_RegStartLevitating("StartLevitating", &StartLevitating, __FILE__);
    gCScriptRegistration const s_RegOnBegin_Levitating("OnBegin_Levitating", &OnBegin_Levitating, __FILE__);
    gCScriptRegistration const s_RegOnProcess_Levitating("OnProcess_Levitating", &OnProcess_Levitating, __FILE__);
    gCScriptRegistration const s_RegOnEnd_Levitating("OnEnd_Levitating", &OnEnd_Levitating, __FILE__);
    gCScriptRegistration const s_RegStopLevitating("StopLevitating", &StopLevitating, __FILE__);
    gCScriptRegistration const s_RegStartProtection("StartProtection", &StartProtection, __FILE__);
    gCScriptRegistration const s_RegOnBegin_Protection("OnBegin_Protection", &OnBegin_Protection, __FILE__);
    gCScriptRegistration const s_RegOnProcess_Protection("OnProcess_Protection", &OnProcess_Protection, __FILE__);
    gCScriptRegistration const s_RegOnEnd_Protection("OnEnd_Protection", &OnEnd_Protection, __FILE__);
    gCScriptRegistration const s_RegStopProtection("StopProtection", &StopProtection, __FILE__);
    gCScriptRegistration const s_RegStartSprinting("StartSprinting", &StartSprinting, __FILE__);
    gCScriptRegistration const s_RegOnBegin_Sprinting("OnBegin_Sprinting", &OnBegin_Sprinting, __FILE__);
    gCScriptRegistration const s_RegOnProcess_Sprinting("OnProcess_Sprinting", &OnProcess_Sprinting, __FILE__);
    gCScriptRegistration const s_RegOnEnd_Sprinting("OnEnd_Sprinting", &OnEnd_Sprinting, __FILE__);
    gCScriptRegistration const s_RegStopSprinting("StopSprinting", &StopSprinting, __FILE__);
} // namespace
