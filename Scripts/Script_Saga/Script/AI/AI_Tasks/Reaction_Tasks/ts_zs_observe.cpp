/*
 * Turns an NPC's AI mode into a running task, and decides how long it watches someone and when a
 * threat becomes an attack. ResumeTask sets the task; ZS_Observe or ZS_Threaten then gets the NPC
 * ready and picks, by its reason, a callback and a follow-up state. The callback judges distance,
 * task time and task position and ends or changes the reaction, while the follow-up state handles
 * movement, animation or a simple tick. Task time and task position belong to the NPC's routine
 * and are shared between states and callbacks, so a reset in one place shifts the limits tested in
 * another.
 */
#include <cmath>

#include "Scripts/Script/ts_pscharactermovement.h"
#include "Scripts/Script/ts_pscombatsystem.h"
#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psparty.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptactions.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/AI/AI_Tasks/Reaction_Tasks/ts_reactioncommands.h"
#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "game/combat/ts_combatenums.h"
#include "game/inventory/ts_item_ps.h"
#include "game/movement/ts_movementtypes.h"
#include "game/npc/ts_party_ps.h"
#include "game/npc/ts_walkmode.h"

// Turning a new reaction into the AI state that carries it, and the
// callbacks of the two families an NPC passes through most: Observe (turn
// to something suspicious, comment, keep watching a few seconds) and
// Threaten (warn, then attack). Every task callback first lets the NPC find
// a stronger reaction (AssessActive) unless said otherwise. TaskPosition
// counts the warnings of a task: 0 none yet, 1 the first, 2 the second.

namespace
{
    // Scripts called through their names. ResumeTask is registered further down in this file, and
    // ZS_Observe_Loop uses it to begin the task again.
    gCScriptByName const s_ObserveWantToObserveWhileDown("WantToObserveWhileDown");
    gCScriptByName const s_ObserveIsPlayerLevitating("IsPlayerLevitating");
    gCScriptByName const s_ObserveStopLevitating("StopLevitating");
    gCScriptByName const s_ObserveStartSayObserveDefeatOrMurder("StartSayObserveDefeatOrMurder");
    gCScriptByName const s_ObserveResumeTask("ResumeTask");

    // Within 500 and about on the same level (the vertical offset under 250).
    bool ObserveIsClose(Entity const & a_Self, Entity const & a_Target)
    {
        // Both limits must hold: a target 400 away but 260 higher or lower is not close, which
        // matters between two floors of a house. fabs makes up and down count alike.
        return a_Self.GetDistanceTo(a_Target) <= 500.0f && std::fabs(a_Self.GetDirectionTo(a_Target).GetY()) < 250.0f;
    }

    // Goes by the animation state, and only these four seats count. A new kind of seat has to be
    // added here before the observing states and the two scripts below take notice of it.
    bool ObserveIsSitting(Entity const & a_Self)
    {
        switch (PSRoutine(a_Self).PropertyAniState.Get())
        {
        case gEAniState_SitGround:
        case gEAniState_SitStool:
        case gEAniState_SitBench:
        case gEAniState_SitThrone:
            return true;
        default:
            return false;
        }
    }

    // --- scripts -------------------------------------------------------------------------------------------

    // Self's new AI mode becomes its task.
    std::intptr_t ResumeTask(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        Entity const &     Self = Call.Self;
        PSRoutine          Routine(Self);
        // Lifted before the mode is looked at, so the lock is gone on every path, the fallback to
        // AIResume included.
        Routine.PropertyLockAIInterrupt = false;
        char const * pcTask             = nullptr;
        // A mode with a plain task only supplies the task's name. Talk leaves pcTask null and goes
        // on to the conversation code below; a mode without a case ends in AIResume.
        switch (Routine.PropertyAIMode.Get())
        {
        case gEAIMode_Observe:
            pcTask = "ZS_Observe";
            break;
        case gEAIMode_GotoBody:
            pcTask = "ZS_GotoBody";
            break;
        case gEAIMode_Watch:
            pcTask = "ZS_Watch";
            break;
        case gEAIMode_Avoid:
            pcTask = "ZS_Avoid";
            break;
        case gEAIMode_Threaten:
            pcTask = "ZS_Threaten";
            break;
        case gEAIMode_Attack:
            pcTask = "ZS_Attack";
            break;
        case gEAIMode_Talk:
            break;
        default:
            AIResume(Self);
            return 1;
        }
        if (pcTask)
        {
            Routine.AISetTask(bCString(pcTask));
            return 1;
        }
        // A conversation with the player: both listen, the player's side
        // runs PS_Talk, and the camera turns to the dialogue.
        Routine.PropertyAmbientAction = gEAmbientAction_Listen;
        Routine.AISetTask(bCString("ZS_Talk"));
        // A speaker who is on his destination is left as he is; any other is put on the ground.
        // The same test is made for the player once his state has been started.
        if (!PSNavigation(Self).IsOnDestination())
            PSCharacterMovement(Self).PutToGround();
        Entity    Player = Entity::GetPlayer();
        PSRoutine PlayerRoutine(Player);
        // Comes before PS_Talk is started, because a full stop afterwards would hit the new state.
        PlayerRoutine.AIFullStop();
        PlayerRoutine.PropertyAmbientAction = gEAmbientAction_Listen;
        // Levitation is ended first, so that the grounding below deals with a player who no longer
        // floats.
        if (s_ObserveIsPlayerLevitating(Player, None) == 1)
            s_ObserveStopLevitating(Player, None);
        PSCharacterMovement PlayerMovement(Player);
        if (Player.IsStanding())
        {
            PlayerMovement.PutToGround();
            PlayerMovement.StopMovement();
        }
        // The NPC becomes the player's target, so the two have each other. The camera follows
        // last, after both have been grounded where needed.
        StartAIState(Player, Self, gEAIMode_Talk, bCString("PS_Talk"));
        if (!PSNavigation(Player).IsOnDestination())
            PlayerMovement.PutToGround();
        Player.StartDialogCamera(Self);
        return 1;
    }

    // Script form of ObserveIsSitting; Other is not used.
    std::intptr_t IsSitting(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        return ObserveIsSitting(gSScriptCall(a_pUnit, a_pSelf, a_pOther).Self) ? 1 : 0;
    }

    // A seated NPC can watch from its seat only if the target is in its field of view. ZS_Observe
    // makes the same test on its own, so the two have to stay in step.
    std::intptr_t CanObserveSitting(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        return ObserveIsSitting(Call.Self) && Call.Self.HasInFOV(Call.Other) ? 1 : 0;
    }

    // Turns a threatening NPC to eating an old body.
    std::intptr_t AssessOldBody(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        // Other must be dead and Self must want to eat it. Otherwise the answer is 0 and the
        // reaction record stays untouched.
        if (AIModeOf(Call.Other) != gEAIMode_Dead || !AIIs(g_AIWantToEat, Call.Self, Call.Other))
            return 0;
        // The record is the one shared through GetCurrent, and filling it before returning 1 is
        // how this script passes its reaction on. The mode GotoBody with the reason Eat leads
        // through ZS_GotoBody to ZS_GotoBody_Eat. OnThreaten_Eat names this script when its target
        // has gone away.
        gSAIReaction & Record = gSAIReaction::GetCurrent();
        Record.SetForce(true);
        Record.SetFields(g_ScriptOf("PerceiveActive_See"), Call.Self, Call.Other, gEAIMode_GotoBody, gEReason_Eat,
                         gEAIMode_Observe);
        return 1;
    }

    // --- observe callbacks ---------------------------------------------------------------------------------

    TSBool OnObserveWeapon(gCScriptProcessingUnit * a_pUnit)
    {
        Entity const Self   = AIUnitSelf(a_pUnit);
        Entity const Target = AIUnitTarget(a_pUnit);
        // A true means that another reaction has taken over, so the callback leaves without
        // touching the clock or the routine. Several callbacks below open in the same way.
        if (AIReperceive(Self))
            return TSTrue;
        PSRoutine Routine(Self);
        // The clock goes back to 0 at each call that finds the weapon out, so the five seconds run
        // from the last such call. With a weapon drawn until second 12, the watch ends just after
        // second 17. Beyond 700 it ends at once, armed or not.
        if (AIIs(g_AIHasDangerousWeapon, Target))
            Routine.SetTaskTime(0.0f);
        if (Self.GetDistanceTo(Target) > 700.0f || Routine.GetTaskTime() > 5.0f)
            AIResume(Self);
        return TSTrue;
    }

    TSBool OnObserveSneaking(gCScriptProcessingUnit * a_pUnit)
    {
        Entity const Self   = AIUnitSelf(a_pUnit);
        Entity const Target = AIUnitTarget(a_pUnit);
        if (AIReperceive(Self))
            return TSTrue;
        PSRoutine Routine(Self);
        // The scheme of OnObserveWeapon, with sneaking in place of the weapon: the clock restarts
        // while the target sneaks, and the range is 1000 instead of 700.
        if (PSRoutine(Target).PropertyAniState == gEAniState_Sneak)
            Routine.SetTaskTime(0.0f);
        if (Self.GetDistanceTo(Target) > 1000.0f || Routine.GetTaskTime() > 5.0f)
            AIResume(Self);
        return TSTrue;
    }

    TSBool OnObserveNuisance(gCScriptProcessingUnit * a_pUnit)
    {
        Entity const Self = AIUnitSelf(a_pUnit);
        // There is no time limit: the watch lasts until another reaction turns up or the target is
        // more than 1000 away.
        if (!AIReperceive(Self) && Self.GetDistanceTo(AIUnitTarget(a_pUnit)) > 1000.0f)
            AIResume(Self);
        return TSTrue;
    }

    TSBool OnObserveIllusion(gCScriptProcessingUnit * a_pUnit)
    {
        // No distance or time is tested, so from here only another reaction ends the watch.
        AIReperceive(AIUnitSelf(a_pUnit));
        return TSTrue;
    }

    // The first comment on a defeat or a murder, once.
    void ObserveCommentOnce(Entity const & a_Self, Entity const & a_Target)
    {
        PSRoutine Routine(a_Self);
        // The position moves on only when the script answers 1, so a comment that did not come
        // about is tried again at the next call.
        if (Routine.PropertyTaskPosition == 0 && s_ObserveStartSayObserveDefeatOrMurder(a_Self, a_Target) == 1)
            Routine.PropertyTaskPosition = 1;
    }

    // Guides and the player's party look for 2 seconds, the others for 5.
    TSBool OnObserveTime(gCScriptProcessingUnit * a_pUnit)
    {
        Entity const Self = AIUnitSelf(a_pUnit);
        if (AIReperceive(Self))
            return TSTrue;
        ObserveCommentOnce(Self, AIUnitTarget(a_pUnit));
        bool const bPlayerSide =
            PSParty(Self).PropertyPartyMemberType == gEPartyMemberType_PlayerGuide || AIIs(g_AIIsInPlayerParty, Self);
        // ZS_Observe does not reset the task time, so the delay and the standing up count toward
        // these seconds. The test is strict: at exactly 2 or 5 the NPC still looks.
        if (PSRoutine(Self).GetTaskTime() > (bPlayerSide ? 2.0f : 5.0f))
            AIResume(Self);
        return TSTrue;
    }

    TSBool OnObserveWhileDown(gCScriptProcessingUnit * a_pUnit)
    {
        Entity const Self   = AIUnitSelf(a_pUnit);
        Entity const Target = AIUnitTarget(a_pUnit);
        // The comment comes before any search for another reaction, the reverse of the order in
        // OnObserveTime. As long as the target is down there is no time limit.
        ObserveCommentOnce(Self, Target);
        if (AIModeOf(Target) == gEAIMode_Down)
        {
            AIReperceive(Self);
            return TSTrue;
        }
        // The watch is ended first and the room check tried after it, so a reaction to the room
        // follows the resume instead of being undone by it.
        AIResume(Self);
        gSAIReaction::GetCurrent().TryStart(Self, Target, g_ScriptOf("AssessPlayerRoom"));
        return TSTrue;
    }

    TSBool OnObservePlayerRoom(gCScriptProcessingUnit * a_pUnit)
    {
        Entity const Self   = AIUnitSelf(a_pUnit);
        Entity const Target = AIUnitTarget(a_pUnit);
        if (AIReperceive(Self))
            return TSTrue;
        // The player's whereabouts are rated here, while the distance and the line below concern
        // the target. A rating under Public ends the watch, and the moment is noted in the same
        // timestamp that OnThreaten_PlayerRoom writes when it stands down.
        if (EvaluateStoryLocation(Entity::GetPlayer()) < gESecurityLevel_Public)
        {
            PSNpc(Self).PropertyPlayerWeaponTimestamp = Entity::GetPlayingTimeInSeconds();
            AIResume(Self);
            return TSTrue;
        }
        PSRoutine Routine(Self);
        // The closeness test stands before the line, so nobody is addressed from afar or across
        // floors. Position and clock change only if the line was let through; otherwise the next
        // call tries again.
        if (Routine.PropertyTaskPosition == 0 && ObserveIsClose(Self, Target) &&
            SaySVMLimitedByReason(Self, Target, bCString("ObserveRoom"), 1, 3.0f, 3))
        {
            Routine.PropertyTaskPosition = 1;
            Routine.SetTaskTime(0.0f);
        }
        return TSTrue;
    }

    // The room keepers' gotos stop at 400.
    TSBool OnObserve_Goto(gCScriptProcessingUnit * a_pUnit)
    {
        Entity const Self = AIUnitSelf(a_pUnit);
        // ObserveKeepDistance starts the approach beyond 500. Ending it at 400 and not at 500
        // leaves the NPC in the middle of the 300 to 500 band, so a small step by the target does
        // not set it running again.
        if (Self.GetDistanceTo(AIUnitTarget(a_pUnit)) <= 400.0f)
            AIStopGoto(Self);
        return TSTrue;
    }

    TSBool OnObserve_GoBack(gCScriptProcessingUnit * a_pUnit)
    {
        Entity const Self = AIUnitSelf(a_pUnit);
        // Counterpart for the way back, which starts under 300 and ends once the distance is past
        // 400, again in the middle of the band.
        if (Self.GetDistanceTo(AIUnitTarget(a_pUnit)) > 400.0f)
            AIStopGoto(Self);
        return TSTrue;
    }

    // --- threaten callbacks --------------------------------------------------------------------------------

    TSBool OnThreaten_Enemy(gCScriptProcessingUnit * a_pUnit)
    {
        // There is nothing more to decide, because ZS_Threaten_Enemy starts the attack itself
        // after the roar.
        AIReperceive(AIUnitSelf(a_pUnit));
        return TSTrue;
    }

    TSBool OnThreaten_Nuisance(gCScriptProcessingUnit * a_pUnit)
    {
        Entity const Self   = AIUnitSelf(a_pUnit);
        Entity const Target = AIUnitTarget(a_pUnit);
        if (AIReperceive(Self))
            return TSTrue;
        // Under 500 the attack comes at once, beyond 1000 the NPC goes back to observing, and in
        // between the threat lasts eight seconds. A target that stops at 700 is attacked just
        // after second 8; at exactly 500 or 1000 the clock decides as well.
        float const fDistance = Self.GetDistanceTo(Target);
        gEAIMode    enuMode   = gEAIMode_None;
        if (fDistance < 500.0f)
            enuMode = gEAIMode_Attack;
        else if (fDistance > 1000.0f)
            enuMode = gEAIMode_Observe;
        else if (PSRoutine(Self).GetTaskTime() > 8.0f)
            enuMode = gEAIMode_Attack;
        // None means that nothing was decided at this call, so the threat simply goes on.
        if (enuMode != gEAIMode_None)
            StartAIReactionDefault(Self, Target, enuMode, gEReason_Nuisance);
        return TSTrue;
    }

    TSBool OnThreaten_Eat(gCScriptProcessingUnit * a_pUnit)
    {
        Entity const Self   = AIUnitSelf(a_pUnit);
        Entity const Target = AIUnitTarget(a_pUnit);
        // This callback looks for no other reaction while the target is within 1000. Once it is
        // farther off, the NPC turns to a dead body it wants to eat and resumes its routine only
        // if there is none. Inside the range it attacks after eight seconds, however near the
        // target is.
        if (Self.GetDistanceTo(Target) > 1000.0f)
        {
            if (!gSAIReaction::GetCurrent().TryStartAmongNPCs(Self, g_ScriptOf("AssessOldBody")))
                AIResume(Self);
        }
        else if (PSRoutine(Self).GetTaskTime() > 8.0f)
            StartAIReactionDefault(Self, Target, gEAIMode_Attack, gEReason_Eat);
        return TSTrue;
    }

    // One warning to put the weapon away, then the attack; a warning
    // counts whether or not the limiter let it be heard.
    TSBool OnThreaten_PlayerWeapon(gCScriptProcessingUnit * a_pUnit)
    {
        Entity const Self   = AIUnitSelf(a_pUnit);
        Entity const Target = AIUnitTarget(a_pUnit);
        if (AIReperceive(Self))
            return TSTrue;
        PSRoutine Routine(Self);
        // Tested before the weapon, so a player who walks off beyond 1000 is let go even with his
        // weapon drawn.
        if (Self.GetDistanceTo(Target) > 1000.0f)
        {
            AILetGo(Self, Target, gEReason_PlayerWeapon);
        }
        else if (AIIs(g_AIHasDangerousWeapon, Target))
        {
            // Someone already fighting gets no warning. If the reason found on his attacker is the
            // drawn weapon too, Self joins the attack; with another reason it only watches.
            if (AIIs(g_AIIsFighter, Target))
            {
                bool const bWeapon = AIReasonOf(GetPlayerAttackerOrSelf(Target)) == gEReason_PlayerWeapon;
                StartAIReactionDefault(Self, Target, bWeapon ? gEAIMode_Attack : gEAIMode_Watch,
                                       bWeapon ? gEReason_PlayerWeapon : gEReason_Fighter);
            }
            else if (Routine.PropertyTaskPosition == 0 && Routine.GetTaskTime() > 4.0f)
            {
                // Four seconds pass in silence, then the line falls and the clock restarts, so a
                // player who keeps his weapon out is warned just after second 4 and attacked just
                // after second 8. Magic changes only the wording.
                bool const bMagic = PSCombatSystem(Target).GetCombatMode() == gECombatMode_Magic;
                SaySVMLimitedByReasonSingle(Self, Target, bCString(bMagic ? "MagicDownNow" : "WeaponDownNow"), 5, 3.0f);
                Routine.SetTaskTime(0.0f);
                Routine.PropertyTaskPosition = 1;
            }
            else if (Routine.PropertyTaskPosition == 1 && Routine.GetTaskTime() > 4.0f)
                StartAIReactionDefault(Self, Target, gEAIMode_Attack, gEReason_PlayerWeapon);
        }
        else
        {
            // The approving line is kept for places rated below Watched. The step down to
            // observing follows with or without it.
            if (EvaluateStoryLocation(Target) < gESecurityLevel_Watched)
                SaySVMLimitedByReasonSingle(Self, Target, bCString("WiseMove"), 7, 3.0f);
            StartAIReactionDefault(Self, Target, gEAIMode_Observe, gEReason_None);
        }
        return TSTrue;
    }

    // Two warnings to leave, then the attack; a warning the limiter refused
    // is tried again.
    TSBool OnThreaten_PlayerRoom(gCScriptProcessingUnit * a_pUnit)
    {
        Entity const Self   = AIUnitSelf(a_pUnit);
        Entity const Target = AIUnitTarget(a_pUnit);
        if (AIReperceive(Self))
            return TSTrue;
        Entity const Player = Entity::GetPlayer();
        PSRoutine    Routine(Self);
        // The threat stands only while Self's attitude to the room is friendly and the player's
        // place is rated Forbidden or higher. As soon as one of the two fails, the NPC steps down
        // to observing, whatever warning it had reached.
        if (AIAttitudeToRoomOf(Self, Player) != gEAttitude_Friendly ||
            EvaluateStoryLocation(Player) < gESecurityLevel_Forbidden)
        {
            SaySVMLimitedByReasonSingle(Self, Target, bCString("YesGetLost"), 7, 3.0f);
            PSNpc(Self).PropertyPlayerWeaponTimestamp = Entity::GetPlayingTimeInSeconds();
            StartAIReactionDefault(Self, Target, gEAIMode_Observe, gEReason_None);
            return TSTrue;
        }
        // Read once, so a call deals with one stage at most, and a position raised below counts
        // from the next call on.
        int const iPosition = Routine.PropertyTaskPosition;
        if (iPosition == 0 && ObserveIsClose(Self, Target))
        {
            // The other wording is for a target whose last task was ZS_StandUp and whose present
            // task is under ten seconds old, that is, one who has only just got up.
            PSRoutine const TargetRoutine(Target);
            bool const      bStoodUp =
                TargetRoutine.PropertyLastTask.Get() == bCString("ZS_StandUp") && TargetRoutine.GetTaskTime() < 10.0f;
            if (SaySVMLimitedByReasonSingle(Self, Target, bCString(bStoodUp ? "GetOutAfterDefeat" : "GetOut"), 4,
                                            10.0f))
            {
                Routine.PropertyTaskPosition = 1;
                Routine.SetTaskTime(0.0f);
                return TSTrue;
            }
        }
        // If each line is let through at once, the second warning comes just over 4 seconds after
        // the first and the attack just over 4 seconds after the second. A refused line leaves
        // position and clock alone. Closeness is asked only for the first warning, so moving a
        // little away does not stop the later stages.
        if (iPosition == 1 && Routine.GetTaskTime() > 4.0f)
        {
            if (SaySVMLimitedByReasonSingle(Self, Target, bCString("GetOutNow"), 5, 10.0f))
            {
                Routine.PropertyTaskPosition = 2;
                Routine.SetTaskTime(0.0f);
            }
        }
        else if (iPosition == 2 && Routine.GetTaskTime() > 4.0f)
            StartAIReactionDefault(Self, Target, gEAIMode_Attack, gEReason_PlayerRoom);
        return TSTrue;
    }

    // g_ScriptOf, AIGoOn and AISetLocalCallback are given these strings, so both sides have to
    // agree letter by letter.
    gCScriptRegistration const           s_RegResumeTask("ResumeTask", &ResumeTask, __FILE__);
    gCScriptRegistration const           s_RegIsSitting("IsSitting", &IsSitting, __FILE__);
    gCScriptRegistration const           s_RegCanObserveSitting("CanObserveSitting", &CanObserveSitting, __FILE__);
    gCScriptRegistration const           s_RegAssessOldBody("AssessOldBody", &AssessOldBody, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnObserveWeapon("OnObserveWeapon", &OnObserveWeapon, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnObserveSneaking("OnObserveSneaking", &OnObserveSneaking, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnObserveNuisance("OnObserveNuisance", &OnObserveNuisance, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnObserveWhileDown("OnObserveWhileDown", &OnObserveWhileDown, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnObserveTime("OnObserveTime", &OnObserveTime, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnObserveIllusion("OnObserveIllusion", &OnObserveIllusion, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnObservePlayerRoom("OnObservePlayerRoom", &OnObservePlayerRoom,
                                                                  __FILE__);
    gCScriptAICallbackRegistration const s_RegOnObserve_Goto("OnObserve_Goto", &OnObserve_Goto, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnObserve_GoBack("OnObserve_GoBack", &OnObserve_GoBack, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnThreaten_PlayerWeapon("OnThreaten_PlayerWeapon",
                                                                      &OnThreaten_PlayerWeapon, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnThreaten_PlayerRoom("OnThreaten_PlayerRoom", &OnThreaten_PlayerRoom,
                                                                    __FILE__);
    gCScriptAICallbackRegistration const s_RegOnThreaten_Nuisance("OnThreaten_Nuisance", &OnThreaten_Nuisance,
                                                                  __FILE__);
    gCScriptAICallbackRegistration const s_RegOnThreaten_Eat("OnThreaten_Eat", &OnThreaten_Eat, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnThreaten_Enemy("OnThreaten_Enemy", &OnThreaten_Enemy, __FILE__);
    // The threatening names share the observing functions, because the stop distance is the same.
    // A change to OnObserve_Goto or OnObserve_GoBack therefore affects both families.
    gCScriptAICallbackRegistration const s_RegOnThreaten_Goto("OnThreaten_Goto", &OnObserve_Goto, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnThreaten_GoBack("OnThreaten_GoBack", &OnObserve_GoBack, __FILE__);
    // --- states ----------------------------------------------------------------------------------------------

    // Keeps the target between 300 and 500 away: to it, or back from it.
    bool ObserveKeepDistance(CReactionStack & a_Stack, gCScriptProcessingUnit * a_pUnit, char const * a_pcGoto,
                             char const * a_pcGoBack)
    {
        Entity const Self      = AIUnitSelf(a_pUnit);
        Entity const Target    = AIUnitTarget(a_pUnit);
        float const  fDistance = Self.GetDistanceTo(Target);
        // The local callback is set before the goto starts, since it is what stops the movement
        // around 400. At 650 the NPC runs forward, at 200 it walks backward, and at 420 nothing is
        // started and the true lets the state go on.
        if (fDistance > 500.0f)
        {
            PSRoutine(Self).AISetLocalCallback(bCString(a_pcGoto));
            return ReactionGotoExt(a_Stack, a_pUnit, Self, Target, gEWalkMode_Run, gEDirection_Forward);
        }
        if (fDistance < 300.0f)
        {
            PSRoutine(Self).AISetLocalCallback(bCString(a_pcGoBack));
            return ReactionGotoExt(a_Stack, a_pUnit, Self, Target, gEWalkMode_Walk, gEDirection_Backward);
        }
        return true;
    }

    // Gets the NPC ready in three steps, which are the delay, the hands and the posture. The last
    // step then chooses the callback that does the actual watching.
    TSBool ZS_Observe(CReactionStack & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self   = AIUnitSelf(a_pUnit);
        Entity const  Target = AIUnitTarget(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0) && !ReactionDelay(a_Stack, a_pUnit, Self))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // An NPC that was asleep before this reaction remarks on footsteps. ZS_Threaten says
            // the same line, but with 4 in place of 1.
            if (PSRoutine(Self).PropertyLastAIMode == gEAIMode_Sleep)
                SaySVMLimitedByReasonSingle(Self, Target, bCString("ObserveFootsteps"), 1, 3.0f);
            // A staff or a load carried in front stays in the left hand; with anything else there,
            // ReactionHold is run.
            int const iLeft = g_AILeftUseType(Self);
            if (iLeft != gEItemUseType_Staff && iLeft != gEItemUseType_CarryFront &&
                !ReactionHold(a_Stack, a_pUnit, Self, -1, -1))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // Worked out anew on each call and outside the steps, so steps 2 and 3 of one call agree.
        // An NPC that sits and sees the target stays seated; one that sits with the target behind
        // it has to stand up.
        bool const bSeated = ObserveIsSitting(Self) && Self.HasInFOV(Target);
        if (Steps.Run(2) && !bSeated && !ReactionStandUp(a_Stack, a_pUnit, Self))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
        {
            // A seated NPC is not turned, it only gets something to look at. A standing one drops
            // any look-at target and is aligned to the target instead.
            Entity SelfHandle = Self;
            if (bSeated)
                SelfHandle.SetLookAtTarget(Target);
            else
            {
                SelfHandle.SetLookAtTarget(None);
                AIAlignTo(Self, Target);
            }
            PSNpc Npc(Self);
            switch (Npc.PropertyReason.Get())
            {
            case gEReason_PlayerSneaking:
                AIGoOn(Self, "OnObserveSneaking", "ZS_Observe_Loop");
                break;
            // These reasons share the weapon callback, so the watch goes on while the target is
            // armed and no farther than 700 away, and for five seconds after that.
            case gEReason_PlayerWeapon:
            case gEReason_Fighter:
            case gEReason_Damage:
            case gEReason_DamageLivestock:
                AIGoOn(Self, "OnObserveWeapon", "ZS_Observe_Loop");
                break;
            case gEReason_PlayerUseBed:
                // A bed counts as the room it stands in, with its comment
                // said.
                Npc.PropertyReason                   = gEReason_PlayerRoom;
                // OnObservePlayerRoom speaks only at position 0, so this keeps it from saying its
                // own line on top.
                PSRoutine(Self).PropertyTaskPosition = 1;
                AIGoOn(Self, "OnObservePlayerRoom", "ZS_Observe_PlayerRoom");
                break;
            case gEReason_PlayerRoom:
                AIGoOn(Self, "OnObservePlayerRoom", "ZS_Observe_PlayerRoom");
                break;
            case gEReason_Nuisance:
                AIGoOn(Self, "OnObserveNuisance", "ZS_Observe_Loop");
                break;
            case gEReason_Illusion:
                AIGoOn(Self, "OnObserveIllusion", "ZS_Observe_Loop");
                break;
            case gEReason_Defeat:
                // The script's answer at this moment settles whether the watch lasts until the
                // target is no longer down or only for a few seconds; it is not asked again later.
                AIGoOn(Self,
                       s_ObserveWantToObserveWhileDown(Self, Target) == 1 ? "OnObserveWhileDown" : "OnObserveTime",
                       "ZS_Observe_Loop");
                break;
            default:
                AIGoOn(Self, "OnObserveTime", "ZS_Observe_Loop");
                break;
            }
        }
        return TSTrue;
    }

    // A one-second tick: a seated observer that lost sight of the target
    // starts the observation again (and stands up).
    TSBool ZS_Observe_Loop(CReactionStack & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            PSRoutine Routine(Self);
            if (Routine.GetStateTime() > 1.0f)
            {
                // State time is separate from the task time that the callbacks compare, so this
                // tick does not make the watch any longer.
                Routine.SetStateTime(0.0f);
                // With the mode on Observe, ResumeTask sets ZS_Observe again. There the missing
                // line of sight makes the NPC stand up and turn. A standing observer is not
                // tested.
                if (ObserveIsSitting(Self) && !Self.HasInFOV(AIUnitTarget(a_pUnit)))
                    s_ObserveResumeTask(Self, None);
            }
        }
        return TSTrue;
    }

    // Handles the distance only. The spoken line and the end of the watch are left to
    // OnObservePlayerRoom.
    TSBool ZS_Observe_PlayerRoom(CReactionStack & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0) && !ObserveKeepDistance(a_Stack, a_pUnit, "OnObserve_Goto", "OnObserve_GoBack"))
            return TSFalse;
        return TSTrue;
    }

    // Unlike ZS_Observe, this has the NPC stand up even if it sits facing the target, and it gets
    // a weapon ready where the observer puts things away.
    TSBool ZS_Threaten(CReactionStack & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self   = AIUnitSelf(a_pUnit);
        Entity const  Target = AIUnitTarget(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0) && !ReactionDelay(a_Stack, a_pUnit, Self))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            if (PSRoutine(Self).PropertyLastAIMode == gEAIMode_Sleep)
                SaySVMLimitedByReasonSingle(Self, Target, bCString("ObserveFootsteps"), 4, 3.0f);
            if (!ReactionStandUp(a_Stack, a_pUnit, Self))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            AIAlignTo(Self, Target);
            if (!ReactionSelectWeapon(a_Stack, a_pUnit, Self, Target))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
        {
            // Restarted here so that the limits of 4 and 8 seconds in the callbacks run from the
            // moment the NPC is ready, and not from the start of its delay.
            PSRoutine(Self).SetTaskTime(0.0f);
            switch (AIReasonOf(Self))
            {
            case gEReason_PlayerWeapon:
                AIGoOn(Self, "OnThreaten_PlayerWeapon", "ZS_Threaten_PlayerWeapon");
                break;
            case gEReason_PlayerRoom:
                AIGoOn(Self, "OnThreaten_PlayerRoom", "ZS_Threaten_PlayerRoom");
                break;
            case gEReason_Eat:
                AIGoOn(Self, "OnThreaten_Eat", "ZS_Threaten_Eat");
                break;
            case gEReason_Enemy:
                AIGoOn(Self, "OnThreaten_Enemy", "ZS_Threaten_Enemy");
                break;
            // Nuisance and any reason without a case of its own end up here. Only on this path is
            // AssessThreat tried for the target.
            default:
                // The threatened one perceives the threat first.
                gSAIReaction::GetCurrent().TryStart(Target, Self, g_ScriptOf("AssessThreat"));
                AIGoOn(Self, "OnThreaten_Nuisance", "ZS_Threaten_Nuisance");
                break;
            }
        }
        return TSTrue;
    }

    // Has no steps, but ZS_Threaten names it as the follow-up state, so it has to exist. Warning
    // and attack are both handled by OnThreaten_PlayerWeapon.
    TSBool ZS_Threaten_PlayerWeapon(CReactionStack &, gCScriptProcessingUnit *)
    {
        return TSTrue;
    }

    // Keeps the same band of 300 to 500 as the observing state, only with the callback names of
    // the threatening family.
    TSBool ZS_Threaten_PlayerRoom(CReactionStack & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0) && !ObserveKeepDistance(a_Stack, a_pUnit, "OnThreaten_Goto", "OnThreaten_GoBack"))
            return TSFalse;
        return TSTrue;
    }

    // A beast that can roar warns for as long as the state lasts.
    TSBool ZS_Threaten_Warn(CReactionStack & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        // An NPC that cannot roar skips the animation and goes through the state without a sign.
        // The distances and times of the callback apply to it all the same.
        if (Steps.Run(0) && g_AICanRoar(Self, None) == 1 && !ReactionPlayBegin(a_pUnit, Self, g_strAction_Warn))
            return TSFalse;
        return TSTrue;
    }

    // A false from the roar ends the call before step 1, so the attack is not started in the same
    // call as a roar still under way.
    TSBool ZS_Threaten_Enemy(CReactionStack & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0) && !ReactionPlayBegin(a_pUnit, Self, g_strAction_Roar))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
            StartAIReactionDefault(Self, AIUnitTarget(a_pUnit), gEAIMode_Attack, gEReason_Enemy);
        return TSTrue;
    }

    gCScriptAIStateRegistration const s_RegZS_Observe("ZS_Observe", &ZS_Observe, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Observe_Loop("ZS_Observe_Loop", &ZS_Observe_Loop, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Observe_PlayerRoom("ZS_Observe_PlayerRoom", &ZS_Observe_PlayerRoom,
                                                                 __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Threaten("ZS_Threaten", &ZS_Threaten, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Threaten_PlayerWeapon("ZS_Threaten_PlayerWeapon",
                                                                    &ZS_Threaten_PlayerWeapon, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Threaten_PlayerRoom("ZS_Threaten_PlayerRoom", &ZS_Threaten_PlayerRoom,
                                                                  __FILE__);
    // One function serves two state names, because the two threats look alike and differ only in
    // the callback that ZS_Threaten sets. Giving one of them its own behaviour takes a new
    // function here and no change to the names.
    gCScriptAIStateRegistration const s_RegZS_Threaten_Nuisance("ZS_Threaten_Nuisance", &ZS_Threaten_Warn, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Threaten_Eat("ZS_Threaten_Eat", &ZS_Threaten_Warn, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Threaten_Enemy("ZS_Threaten_Enemy", &ZS_Threaten_Enemy, __FILE__);
} // namespace
