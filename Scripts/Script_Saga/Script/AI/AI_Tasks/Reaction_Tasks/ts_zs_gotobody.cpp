/*
 * Runs an NPC's errand at a body as a chain of script states. ZS_GotoBody does the shared opening
 * and picks the next state by the NPC's reason; that state walks to the target, checks that it got
 * there, does its work and gives control back to the routine, or passes on to a loop or to
 * ZS_FetchItem. On each call a state takes its step position from the run-time stack and its
 * entities from the processing unit, so nothing is kept in locals between calls. Looting, settling
 * and enslaving are plain helpers, called both by the states and by the scripts registered under a
 * name.
 */
#include <new>

#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scriptactiontimer.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script/ts_scriptevents.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/AI/AI_Tasks/Reaction_Tasks/ts_reactioncommands.h"
#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "game/combat/ts_combatenums.h"
#include "game/npc/ts_skillvalue.h"
#include "game/npc/ts_walkmode.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptprocessingunit.h"

// What an NPC does at a body (GotoBody): inspect it, ransack it (and
// fetch a weapon lying near), eat from it, look at an illusion, finish it
// off, or carry the player off as a slave. Every state but the eating and
// illusion loops ends in the routine.

namespace
{
    // Scripts and AI commands bound to a name string, which has to match the name they are
    // registered under. The commands take the state's stack and an argument block, and a false
    // from them makes the calling state leave with TSFalse.
    gCScriptByName const s_BodyEndGoto("EndGoto");
    gCScriptByName const s_BodyWantToInspect("WantToInspect");
    gCAICommand const    s_BodyAniStateAction("_AI_AniStateAction");
    gCAICommand const    s_BodyAction("_AI_Action");
    gCAICommand const    s_BodySaySVM("_AI_SaySVM");
    gCAICommand const    s_BodyTakeItem("_AI_TakeItem");

    // A body counts as reached within 200 or when the walk ended there.
    float const s_fBodyReach = 200.0f;
    // Inspecting settles every body within this distance.
    float const s_fBodyDiscover = 1000.0f;
    // An item farther than this is given up and loses its owner.
    float const s_fBodyFetchGiveUp = 500.0f;
    // The waking hour of an enslaved player.
    float const s_fBodyWakeHour = 8.0f;
    // The finishing blow by number.
    int const s_iBodyFinishMove = 16;

    // Common exit of the states. A state that calls it before its last step returns TSTrue right
    // after, so that no later step runs on an NPC already sent back to its routine.
    void BodyResume(Entity const & a_Self)
    {
        PSRoutine(a_Self).AIContinueRoutine();
    }

    // The result comes straight from ReactionGotoExt; on false the calling state leaves with
    // TSFalse before its later steps. A true says nothing about arrival, which is why the callers
    // test that afterwards.
    bool BodyWalk(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                  Entity const & a_Self, Entity const & a_Target)
    {
        return ReactionGotoExt(a_Stack, a_pUnit, a_Self, a_Target, gEWalkMode_Walk, 1);
    }

    // Meant for the step after BodyWalk. EndGoto is asked first, so a walk it reports as ended
    // counts even if the NPC stands 230 away; without that report the distance decides, and
    // exactly 200 still counts.
    bool BodyIsReached(Entity const & a_Self, Entity const & a_Body)
    {
        return s_BodyEndGoto(a_Self, None) != 0 || a_Self.GetDistanceTo(a_Body) <= s_fBodyReach;
    }

    // The looting states call this before the walk, the inspecting one only after arrival. False
    // has the same meaning as in BodyWalk.
    bool BodyPutAway(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                     Entity const & a_Self)
    {
        return ReactionHold(a_Stack, a_pUnit, a_Self, -1, -1);
    }

    // Looks up the animation for an action and a phase and hands it to g_AIPlay. Longer actions
    // are put together by the caller from the begin, loop and end phases in separate steps, so
    // that work such as looting can sit between them.
    bool BodyPlay(gCScriptProcessingUnit * a_pUnit, Entity const & a_Self, bCString const & a_strAction,
                  bCString const & a_strPhase)
    {
        return g_AIPlay(a_pUnit, a_Self, None, a_Self.GetAni(a_strAction, a_strPhase, 1, false, gECombatPose_P0, 30),
                        false, 1.0f);
    }

    // The limiter's answer is dropped, so a line that is held back does not stop the state.
    // Priority is 2 unless the caller gives one, as ZS_FetchItem does with 0.
    void BodySay(Entity const & a_Self, Entity const & a_Listener, char const * a_pcLine, TSI32 a_iPriority = 2)
    {
        SaySVMLimitedByReasonSingle(a_Self, a_Listener, bCString(a_pcLine), a_iPriority, 3.0f);
    }

    // Takes milliseconds, while the routine's task and state times are compared in seconds.
    bool BodyWait(gCScriptProcessingUnit * a_pUnit, Entity const & a_Self, TSI32 a_iMilliseconds)
    {
        return g_AIWait(a_pUnit, a_Self, a_iMilliseconds);
    }

    // --- scripts -------------------------------------------------------------------------------------------

    // Half the body's gold, rounded down; the body counts as searched
    // even when that is nothing.
    bool BodyRansack(Entity const & a_Self, Entity const & a_Body)
    {
        PSInventory Loot(a_Body);
        // A negative index means that the body has no gold. The amount is then 0, and the early
        // return below keeps that index away from TransferAmountTo.
        int const   iStack              = Loot.FindStackIndex(Template(bCString("It_Gold")), -1, true);
        int const   iAmount             = iStack >= 0 ? Loot.GetAmount(iStack) : 0;
        PSNpc(a_Body).PropertyRansacked = true;
        // Integer division: 7 pieces give 3, and a single piece gives 0, which counts as nothing
        // found. The false makes ZS_GotoBody_Ransack say its failure line and keeps the gnome from
        // its Joy animation.
        if (iAmount / 2 <= 0)
            return false;
        Loot.TransferAmountTo(a_Self, iStack, iAmount / 2);
        return true;
    }

    // Script entry to the looting that the states call directly. Self takes, Other is the body,
    // and the answer tells whether gold changed hands.
    std::intptr_t Ransack(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        return BodyRansack(Call.Self, Call.Other) ? 1 : 0;
    }

    // One inspection settles every body around it.
    void BodyDiscoverAll(Entity const & a_Self)
    {
        // Three tests must hold: the NPC is dead, Self wants to inspect it, and it lies no farther
        // than 1000 away. Someone merely knocked down, or a body Self has no interest in, keeps
        // its mark as it was.
        for (Entity const & Npc : Entity::GetNPCs())
            if (AIModeOf(Npc) == gEAIMode_Dead && s_BodyWantToInspect(a_Self, Npc) != 0 &&
                a_Self.GetDistanceTo(Npc) <= s_fBodyDiscover)
                PSNpc(Npc).PropertyRansacked = true;
    }

    // Other plays no part here, and the answer is 1 even when no body was marked.
    std::intptr_t DiscoverAll(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        BodyDiscoverAll(gSScriptCall(a_pUnit, a_pSelf, a_pOther).Self);
        return 1;
    }

    // Works on the player alone; for anybody else it gives false before anything is changed.
    bool BodyEnslave(Entity const & a_Other)
    {
        if (!a_Other.IsPlayer())
            return false;
        InfoSystem::SetGameVariable(bCString("PERMITTED"), 1);
        // The running AI is stopped before the new state is set, the same order ResumeTask uses to
        // bring the player into a conversation. PS_Enslave then runs with the player as its own
        // Self.
        PSRoutine(a_Other).AIFullStop();
        StartAIState(a_Other, None, gEAIMode_Talk, bCString("PS_Enslave"));
        return true;
    }

    std::intptr_t EnslavePlayer(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        return BodyEnslave(gSScriptCall(a_pUnit, a_pSelf, a_pOther).Other) ? 1 : 0;
    }

    // Task callback of the inspecting branch, which lets the NPC find something more pressing
    // through AssessActive. What TryStartAmongNPCs returns is not looked at, so the answer is
    // TSTrue either way.
    TSBool OnBody_Inspect(gCScriptProcessingUnit * a_pUnit)
    {
        gSAIReaction::GetCurrent().TryStartAmongNPCs(AIUnitSelf(a_pUnit), g_ScriptOf("AssessActive"));
        return TSTrue;
    }

    // Same pattern for the eating branch, with AssessNearBody as the test. It is set once, in
    // ZS_GotoBody; neither of the eating states sets a task callback of its own.
    TSBool OnBody_Eat(gCScriptProcessingUnit * a_pUnit)
    {
        gSAIReaction::GetCurrent().TryStartAmongNPCs(AIUnitSelf(a_pUnit), g_ScriptOf("AssessNearBody"));
        return TSTrue;
    }

    // --- states --------------------------------------------------------------------------------------------

    TSBool ZS_GotoBody(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        // The numbers given to Run rise with the order of the code. IsOver is asked after a step,
        // and a yes leaves the state before the next step is looked at; the other states are built
        // the same way.
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            // Self is const, so the alignment target is cleared through a copy of the handle.
            // ZS_Observe does the same for its look-at target.
            Entity Npc = Self;
            Npc.SetAlignmentTarget(None);
            if (!ReactionDelay(a_Stack, a_pUnit, Self))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1) && !ReactionStandUp(a_Stack, a_pUnit, Self))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        // Only eating and inspecting get a task callback; for the other reasons pcCallback stays
        // null and none is set here.
        if (Steps.Run(2))
        {
            char const * pcCallback = nullptr;
            char const * pcState    = nullptr;
            switch (AIReasonOf(Self))
            {
            case gEReason_Eat:
                pcCallback = "OnBody_Eat";
                pcState    = "ZS_GotoBody_Eat";
                break;
            case gEReason_Ransack:
                // Gnomes plunder with animations of their own and, unlike the others, make no
                // exception for a player's weapon afterwards.
                pcState = PSNpc(Self).PropertySpecies.Get() == gESpecies_Gnome ? "ZS_GotoBody_Ransack_Gnome"
                                                                               : "ZS_GotoBody_Ransack";
                break;
            case gEReason_Illusion:
                pcState = "ZS_GotoBody_Illusion";
                break;
            case gEReason_Finish:
                pcState = "ZS_GotoBody_Finish";
                break;
            case gEReason_Raider:
                pcState = "ZS_GotoBody_Raider";
                break;
            // Any reason not named above means inspecting, so a new reason needs its own case to
            // behave differently.
            default:
                pcCallback = "OnBody_Inspect";
                pcState    = "ZS_GotoBody_Inspect";
                break;
            }
            PSRoutine Routine(Self);
            if (pcCallback)
                Routine.AISetTaskCallback(bCString(pcCallback));
            Routine.AISetState(bCString(pcState));
        }
        return TSTrue;
    }

    // The hands are dealt with only after arrival, so an NPC that fails to reach the body turns
    // back without having put anything away.
    TSBool ZS_GotoBody_Inspect(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        Entity const  Body = AIUnitTarget(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0) && !BodyWalk(a_Stack, a_pUnit, Self, Body))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // A walk can finish short of the body, for example 350 away without a report from
            // EndGoto. The return then leaves the body unmarked, since the marking comes two steps
            // later.
            if (!BodyIsReached(Self, Body))
            {
                BodyResume(Self);
                return TSTrue;
            }
            if (!BodyPutAway(a_Stack, a_pUnit, Self))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            // g_MakeAIArgs may give null, so the filling is guarded, while the command gets the
            // pointer either way. The same pattern recurs with the other argument blocks in these
            // states.
            auto * pArgs = g_MakeAIArgs<gSArgsFor__AI_AniStateAction>();
            if (pArgs)
                pArgs->Set(Self, Body, g_strAction_Kneel, gEAniState_Kneel, 6);
            if (!s_BodyAniStateAction(a_Stack, a_pUnit, pArgs))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
        {
            BodySay(Self, Body, "InspectBody");
            // This body is marked directly, because the sweep that follows takes only dead NPCs
            // that WantToInspect approves.
            PSNpc(Body).PropertyRansacked = true;
            BodyDiscoverAll(Self);
            if (!BodyWait(a_pUnit, Self, 1000))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(4))
            BodyResume(Self);
        return TSTrue;
    }

    // The weapon the body leaves: the nearest item the body owned that self
    // sees. A player beaten in a sporting fight, or fought by another,
    // keeps his.
    void BodySearchWeapon(Entity const & a_Self, Entity const & a_Body, bool a_bPlayerTest)
    {
        Entity const Item = FindNearestItem(a_Body, bCString("AssessWeaponOwner"), a_Self, bCString("PerceiveItem"));
        if (Item == None)
        {
            BodyResume(a_Self);
            return;
        }
        // The player keeps his weapon if the reason in PropertyLastPlayerAR is a duel or an arena
        // fight, or if his attacker is not Self. For example, a bystander who loots a player
        // knocked down by another NPC takes the gold but leaves the weapon.
        if (a_bPlayerTest && a_Body.IsPlayer())
        {
            gEReason const enuReason = PSNpc(a_Self).PropertyLastPlayerAR.Get();
            if (enuReason == gEReason_Duel || enuReason == gEReason_Arena || AIAttackerOf(a_Body) != a_Self)
            {
                BodyResume(a_Self);
                return;
            }
        }
        // The item replaces the body as the target, and ZS_FetchItem reads it back as such. The
        // callers do nothing after this, so the body is finished with.
        StartAIState(a_Self, Item, gEAIMode_Routine, bCString("ZS_FetchItem"));
    }

    // The taking gesture is split: its begin phase plays in step 2, the gold moves at the start of
    // step 3, and the end phase follows, so the transfer falls into the middle of the movement.
    // BodySearchWeapon then decides how the errand ends.
    TSBool ZS_GotoBody_Ransack(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        Entity const  Body = AIUnitTarget(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0) && !BodyPutAway(a_Stack, a_pUnit, Self))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1) && !BodyWalk(a_Stack, a_pUnit, Self, Body))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            if (!BodyIsReached(Self, Body))
            {
                BodyResume(Self);
                return TSTrue;
            }
            if (!BodyPlay(a_pUnit, Self, g_strAction_Take, g_strPhase_Begin))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
        {
            // Failure is the default and is replaced only when gold changed hands. A body with 1
            // piece gives RansackFailed; one with 10 gives RansackDead if it is dead and Ransack
            // if it is not.
            char const * pcLine = "RansackFailed";
            if (BodyRansack(Self, Body))
                pcLine = AIModeOf(Body) == gEAIMode_Dead ? "RansackDead" : "Ransack";
            BodySay(Self, Body, pcLine);
            if (!BodyPlay(a_pUnit, Self, g_strAction_Take, g_strPhase_End))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(4) && !BodyWait(a_pUnit, Self, 2000))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(5))
            BodySearchWeapon(Self, Body, true);
        return TSTrue;
    }

    // Differs from ZS_GotoBody_Ransack in that all three phases of Plunder are played before any
    // gold moves, and that there is no spoken line and no pause.
    TSBool ZS_GotoBody_Ransack_Gnome(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        Entity const  Body = AIUnitTarget(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0) && !BodyPutAway(a_Stack, a_pUnit, Self))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1) && !BodyWalk(a_Stack, a_pUnit, Self, Body))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            if (!BodyIsReached(Self, Body))
            {
                BodyResume(Self);
                return TSTrue;
            }
            if (!BodyPlay(a_pUnit, Self, g_strAction_Plunder, g_strPhase_Begin))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3) && !BodyPlay(a_pUnit, Self, g_strAction_Plunder, g_strPhase_Loop))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(4) && !BodyPlay(a_pUnit, Self, g_strAction_Plunder, g_strPhase_End))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        // The order in this condition matters: the looting happens inside it, and Joy is started
        // only when it brought gold. Without gold the state goes straight on to the weapon search.
        if (Steps.Run(5) && BodyRansack(Self, Body) && !BodyPlay(a_pUnit, Self, bCString("Joy"), g_strPhase_Begin))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        // The false switches the player exemption off, so a gnome also goes for the weapon of a
        // player who was beaten in a duel.
        if (Steps.Run(6))
            BodySearchWeapon(Self, Body, false);
        return TSTrue;
    }

    // Close enough (or the walk ended at the body): on to the loop; else
    // the routine.
    void BodyArrive(Entity const & a_Self, Entity const & a_Body, char const * a_pcLoop)
    {
        // The same test as in BodyIsReached, used here to choose the next state instead of
        // breaking off the current one.
        if (s_BodyEndGoto(a_Self, None) != 0 || a_Self.GetDistanceTo(a_Body) <= s_fBodyReach)
            PSRoutine(a_Self).AISetState(bCString(a_pcLoop));
        else
            BodyResume(a_Self);
    }

    // Covers only the way there. Eating is a state of its own, so it can go on without the walk
    // being repeated.
    TSBool ZS_GotoBody_Eat(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        Entity const  Body = AIUnitTarget(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0) && !BodyWalk(a_Stack, a_pUnit, Self, Body))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
            BodyArrive(Self, Body, "ZS_GotoBody_Eat_Loop");
        return TSTrue;
    }

    // One long eating action without a target entity. No step here returns to the routine, so the
    // meal is ended from outside this state, for instance by a reaction that OnBody_Eat starts.
    TSBool ZS_GotoBody_Eat_Loop(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            auto * pArgs = g_MakeAIArgs<gSArgsFor__AI_Action>();
            if (pArgs)
                pArgs->Set(Self, None, g_strAction_Eat, ScriptActionTimer::ActLong());
            if (!s_BodyAction(a_Stack, a_pUnit, pArgs))
                return TSFalse;
        }
        return TSTrue;
    }

    // The remark and the walk share a step, with the remark first, so the NPC speaks before it
    // sets off. ZS_GotoBody sets no task callback for this branch.
    TSBool ZS_GotoBody_Illusion(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self   = AIUnitSelf(a_pUnit);
        Entity const  Target = AIUnitTarget(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0) && !BodyPutAway(a_Stack, a_pUnit, Self))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            BodySay(Self, Target, "InspectIllusion");
            if (!BodyWalk(a_Stack, a_pUnit, Self, Target))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
            BodyArrive(Self, Target, "ZS_GotoBody_Illusion_Loop");
        return TSTrue;
    }

    // Mostly the loop of looking, now and then the ambient one.
    TSBool ZS_GotoBody_Illusion_Loop(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            // A draw of 29 gives the ambient phase, 30 already the loop. The draw sits inside the
            // step, so each run of the step chooses afresh.
            int const iDraw = Entity::GetRandomNumber(100);
            if (!BodyPlay(a_pUnit, Self, bCString("InspectIllusion"),
                          iDraw >= 30 ? g_strPhase_Loop : g_strPhase_Ambient))
                return TSFalse;
        }
        return TSTrue;
    }

    // The weapon is drawn only after arrival, so an NPC that falls short of the body goes back
    // without speaking or arming itself. The pause of a second puts the line and the drawn weapon
    // clearly ahead of the blow.
    TSBool ZS_GotoBody_Finish(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        Entity const  Body = AIUnitTarget(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0) && !BodyWalk(a_Stack, a_pUnit, Self, Body))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            if (!BodyIsReached(Self, Body))
            {
                BodyResume(Self);
                return TSTrue;
            }
            BodySay(Self, Body, "Finish");
            if (!ReactionSelectWeapon(a_Stack, a_pUnit, Self, Body))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2) && !BodyWait(a_pUnit, Self, 1000))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
        {
            // The instruction is given the NPC and the move but not the body, so the blow relies
            // on the earlier steps having brought the NPC there.
            gSAICombatMoveInstrArgs Args;
            Args.m_pEntity = Self.GetInstance();
            Args.m_enuMove = static_cast<gECombatMove>(s_iBodyFinishMove);
            if (!gCScriptProcessingUnit::sAICombatMoveInstr(&Args, a_pUnit, false))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(4))
            BodyResume(Self);
        return TSTrue;
    }

    // Ends in two places at once: the raider goes back to his routine, while the player carries on
    // in PS_Enslave.
    TSBool ZS_GotoBody_Raider(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        Entity const  Body = AIUnitTarget(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0) && !BodyPutAway(a_Stack, a_pUnit, Self))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1) && !BodyWalk(a_Stack, a_pUnit, Self, Body))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            if (!BodyIsReached(Self, Body))
            {
                BodyResume(Self);
                return TSTrue;
            }
            // This line goes through the command and not through BodySay, whose result is dropped.
            // A false from the command ends the call here, before the step that enslaves the
            // player.
            auto * pArgs = g_MakeAIArgs<gSArgsFor__AI_SaySVM>();
            if (pArgs)
                pArgs->Set(Self, Body, 0, g_strPhase_Ambient, bCString("Enslave"), false, false);
            if (!s_BodySaySVM(a_Stack, a_pUnit, pArgs))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
        {
            // The result is ignored: if the body is not the player nothing changes, and the raider
            // still waits his five seconds. With the player, that wait outlasts the one second
            // PS_Enslave spends before the teleport.
            BodyEnslave(Body);
            if (!BodyWait(a_pUnit, Self, 5000))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(4))
            BodyResume(Self);
        return TSTrue;
    }

    // The hours until the next 8 o'clock; a full day at 8 itself.
    float BodyHoursToWake(float a_fHour)
    {
        // At 6.5 this gives 1.5, at 22 it gives 24 - 22 + 8 = 10, and at exactly 8 it gives 24.
        // For an hour between 0 and 24 the result is above zero, so the clock is never turned
        // back.
        return a_fHour < s_fBodyWakeHour ? s_fBodyWakeHour - a_fHour : 24.0f - a_fHour + s_fBodyWakeHour;
    }

    // The enslaved player wakes at the monastery at 8 o'clock, healed.
    TSBool PS_Enslave(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity        Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            // The black screen gets a second before anything moves. Teleport, clock and camera are
            // then changed behind it.
            EffectSystem::StartImageEffect(bCString("OverlayBlackScreen"), 0.0f, 1.0f, 1.0f);
            if (!BodyWait(a_pUnit, Self, 1000))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            Self.Teleport(Entity::GetEntity(bCString("Story_Monastery")));
            // The hours are added to the running total instead of setting a time of day, so the
            // clock only goes forward. Caught at 22, the player wakes ten hours later.
            Entity::SetPlayingTime(Entity::GetPlayingTime() + BodyHoursToWake(Entity::GetWorldTime()));
            PSSkills Skills(Self);
            // Both values are set to their totals and not raised by an amount, so it does not
            // matter how low they were.
            Skills.SetHitPoints(Skills.GetTotal(gESkill_Stat_HP), gESkillModifier_SetToValue);
            Skills.Modify(gESkill_Atrib_MP, Skills.GetTotal(gESkill_Stat_MP), gESkillModifier_SetToValue);
            Entity::SetCameraTarget(Self, Self, false, bCVector(0.0f), false, None, -1.0f);
            Self.SetCurrentCameraByName(bCString("cam_normal_fix"), true);
            // Comes after the teleport, so that it works for the new place, and before the image
            // effect is stopped, so that it happens behind the black screen.
            World::Prefetch();
            EffectSystem::StopImageEffect();
            BodyResume(Self);
        }
        return TSTrue;
    }

    // Target is the item: fetched unless it is too far (it then belongs to
    // nobody); taking another's item is remarked on.
    TSBool ZS_FetchItem(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        Entity const  Item = AIUnitTarget(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0) && !BodyWalk(a_Stack, a_pUnit, Self, Item))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // Asked again after the walk, since the target may be gone by then; there is nothing
            // left to take in that case.
            if (AITargetOf(Self) == None)
            {
                BodyResume(Self);
                return TSTrue;
            }
            PSInteraction Object(Item);
            // Wider than the reach for a body: at 450 the NPC still tries to take the item, beyond
            // 500 it gives up. With the owner cleared, BodySearchWeapon, which looks for things
            // the body owned, no longer has a reason to send anyone after it.
            if (Self.GetDistanceTo(Item) > s_fBodyFetchGiveUp)
            {
                Object.SetOwner(None);
                BodyResume(Self);
                return TSTrue;
            }
            // Read before the item is taken, so the remark goes to the one who owned it until
            // then. An NPC fetching its own item stays silent.
            Entity const Owner = Object.GetOwner();
            if (Owner != Self)
                BodySay(Self, Owner, "RansackItem", 0);
            AIAlignTo(Self, Item);
            auto * pArgs = g_MakeAIArgs<gSArgsFor__AI_TakeItem>();
            if (pArgs)
                pArgs->Set(Self, Item);
            if (!s_BodyTakeItem(a_Stack, a_pUnit, pArgs))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
            BodyResume(Self);
        return TSTrue;
    }

    // These file-level objects are constructed at start-up and make the functions reachable by
    // name; the unnamed namespace hides the functions themselves from other sources. AISetState,
    // AISetTaskCallback and StartAIState are given the same strings, so a renamed one has to be
    // changed there too, and the compiler does not notice a mismatch.
    gCScriptRegistration const           s_RegRansack("Ransack", &Ransack, __FILE__);
    gCScriptRegistration const           s_RegDiscoverAll("DiscoverAll", &DiscoverAll, __FILE__);
    gCScriptRegistration const           s_RegEnslavePlayer("EnslavePlayer", &EnslavePlayer, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnBody_Inspect("OnBody_Inspect", &OnBody_Inspect, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnBody_Eat("OnBody_Eat", &OnBody_Eat, __FILE__);
    gCScriptAIStateRegistration const    s_RegZS_GotoBody("ZS_GotoBody", &ZS_GotoBody, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_GotoBody_Inspect("ZS_GotoBody_Inspect", &ZS_GotoBody_Inspect, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_GotoBody_Ransack("ZS_GotoBody_Ransack", &ZS_GotoBody_Ransack, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_GotoBody_Ransack_Gnome("ZS_GotoBody_Ransack_Gnome",
                                                                     &ZS_GotoBody_Ransack_Gnome, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_GotoBody_Eat("ZS_GotoBody_Eat", &ZS_GotoBody_Eat, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_GotoBody_Eat_Loop("ZS_GotoBody_Eat_Loop", &ZS_GotoBody_Eat_Loop,
                                                                __FILE__);
    gCScriptAIStateRegistration const s_RegZS_GotoBody_Illusion("ZS_GotoBody_Illusion", &ZS_GotoBody_Illusion,
                                                                __FILE__);
    gCScriptAIStateRegistration const s_RegZS_GotoBody_Illusion_Loop("ZS_GotoBody_Illusion_Loop",
                                                                     &ZS_GotoBody_Illusion_Loop, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_GotoBody_Finish("ZS_GotoBody_Finish", &ZS_GotoBody_Finish, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_GotoBody_Raider("ZS_GotoBody_Raider", &ZS_GotoBody_Raider, __FILE__);
    gCScriptAIStateRegistration const s_RegPS_Enslave("PS_Enslave", &PS_Enslave, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_FetchItem("ZS_FetchItem", &ZS_FetchItem, __FILE__);
} // namespace
