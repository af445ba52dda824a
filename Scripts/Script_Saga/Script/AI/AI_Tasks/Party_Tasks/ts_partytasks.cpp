/*
 * Runs three NPC behaviours built from states and callbacks that name one another by string:
 * keeping with the player or waiting for him, guiding him, and meeting him in an arena. An entry
 * state prepares the NPC, names a task callback and hands over to a further state, while the
 * callback looks for a reason to stop, wait or react. Following and waiting lead into each other
 * through the party area and the AutoRejoin flag. States that walk return TSFalse when the goto
 * reports false, so their later steps come after it. The registrations at the end tie the names to
 * the functions.
 */
#include <new>

#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psparty.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/AI/AI_Tasks/Reaction_Tasks/ts_reactioncommands.h"
#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "game/npc/ts_party_ps.h"
#include "game/npc/ts_skillvalue.h"
#include "game/npc/ts_walkmode.h"
#include "game/script/ts_argsforscriptbase.h"

// Keeping an NPC with the player: a companion follows at a distance by its
// place in the party, waits where it may not follow and rejoins on its
// own; a guide walks ahead to its destination and waits for the player to
// catch up; an arena fighter walks into the arena and attacks the player
// once he enters it.

namespace
{
    // Scripts called by name with a self and an other entity. The calls below pass None as the
    // other and ignore the result.
    gCScriptByName const s_PartyWaitPlayerParty("WaitPlayerParty");
    gCScriptByName const s_PartyJoinPlayerParty("JoinPlayerParty");
    gCScriptByName const s_PartyEquipBestWeapons("EquipBestWeapons");

    // A companion starts to walk beyond the follow distance + 50, stops
    // within it - 50 and sprints beyond it + 300; it looks every half
    // second.
    float const s_fPartyStartMargin  = 50.0f;
    // The gap between start and stop margin keeps a companion from flickering between standing and
    // walking. First in line, with a follow distance of 400, it sets off beyond 450 and halts at
    // 350 or less; in between it goes on with what it was doing.
    float const s_fPartyStopMargin   = 50.0f;
    float const s_fPartySprintMargin = 300.0f;
    // Limits the standing look only; OnFollowPlayer_Goto measures the distance on every call.
    float const s_fPartyStandCheck   = 0.5f;

    // 150 cm per place (1-based among the members that do not wait; 1 for
    // one not among them) behind 250.
    float GetPartyFollowDistance(Entity const & a_Self)
    {
        int iPlace = 1;
        int iIndex = 0;
        for (Entity const & Member : PSParty(Entity::GetPlayer()).GetPartyMembers(false))
        {
            // Waiting members use up no place, so those behind close up: if the first of three
            // waits, the second moves from 550 to 400. The place is counted anew on each call, so
            // it may change in the middle of a walk.
            if (Member == None || PSParty(Member).PropertyWaiting.Get())
                continue;
            ++iIndex;
            if (Member == a_Self)
            {
                iPlace = iIndex;
                break;
            }
        }
        // Places 1, 2 and 3 give 400, 550 and 700, which spreads the companions out behind one
        // another.
        return 150.0f * static_cast<float>(iPlace) + 250.0f;
    }

    // For the first place the limit is 400 + 300: at 750 the companion sprints, at exactly 700 it
    // runs.
    int PartyWalkModeFor(Entity const & a_Self, Entity const & a_Target)
    {
        return a_Self.GetDistanceTo(a_Target) > GetPartyFollowDistance(a_Self) + s_fPartySprintMargin
                   ? gEWalkMode_Sprint
                   : gEWalkMode_Run;
    }

    // The common walk of the follow, guide and arena states. A false result must be passed on by
    // the state as TSFalse, before it touches any later step.
    bool PartyGoto(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                   Entity const & a_Self, Entity const & a_Target, int a_iWalkMode)
    {
        return ReactionGotoExt(a_Stack, a_pUnit, a_Self, a_Target, a_iWalkMode, 1);
    }

    // Lets the NPC look for another reaction through AssessActive and tells whether one was
    // started. OnGuidePlayer needs that answer so as not to steer an NPC that has just begun
    // something else; the other callers do this last and ignore it.
    bool PartyReperceive(Entity const & a_Self)
    {
        return gSAIReaction::GetCurrent().TryStartAmongNPCs(a_Self, g_ScriptOf("AssessActive"));
    }

    // --- following -----------------------------------------------------------------------------------------

    TSBool ZS_FollowPlayer(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        // Hold and stand-up come first, each in its own step, so that the companion has finished
        // both before the follow callback and the standing state are set in step 2.
        if (Steps.Run(0) && !ReactionHold(a_Stack, a_pUnit, Self, -1, -1))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1) && !ReactionStandUp(a_Stack, a_pUnit, Self))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            PSRoutine Routine(Self);
            Routine.AISetTaskCallback(bCString("OnFollowPlayer"));
            Routine.AISetState(bCString("ZS_FollowPlayer_Stand"));
        }
        return TSTrue;
    }

    // Resting half of the follow cycle. It hands over to ZS_FollowPlayer_Goto when the player has
    // moved off, and that state comes back here when the walk ends.
    TSBool ZS_FollowPlayer_Stand(bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const Self   = AIUnitSelf(a_pUnit);
        Entity const Target = AIUnitTarget(a_pUnit);
        PSRoutine    Routine(Self);
        // The state position serves as a mark for the first pass, so the companion is aligned to
        // its target once and not on every call.
        if (Routine.PropertyStatePosition == 0)
        {
            Routine.PropertyStatePosition = 1;
            AIAlignTo(Self, Target);
        }
        if (Routine.GetStateTime() <= s_fPartyStandCheck)
            return TSTrue;
        // Setting the time back makes the next look wait another half second. Without it the check
        // would run on every call once the first half second had passed.
        Routine.SetStateTime(0.0f);
        if (Self.GetDistanceTo(Target) > GetPartyFollowDistance(Self) + s_fPartyStartMargin)
            Routine.AISetState(bCString("ZS_FollowPlayer_Goto"));
        return TSTrue;
    }

    TSBool ZS_FollowPlayer_Goto(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self   = AIUnitSelf(a_pUnit);
        Entity const  Target = AIUnitTarget(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            // Named before the goto starts, because this callback is what halts the walk at the
            // stop distance and adjusts its speed on the way.
            PSRoutine(Self).AISetLocalCallback(bCString("OnFollowPlayer_Goto"));
            if (!PartyGoto(a_Stack, a_pUnit, Self, Target, PartyWalkModeFor(Self, Target)))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // Reached when the goto ends by itself; a walk cut short by OnFollowPlayer_Goto gets the
        // same next state from there.
        if (Steps.Run(1))
            PSRoutine(Self).AISetState(bCString("ZS_FollowPlayer_Stand"));
        return TSTrue;
    }

    TSBool OnFollowPlayer_Goto(gCScriptProcessingUnit * a_pUnit)
    {
        Entity const Self   = AIUnitSelf(a_pUnit);
        Entity const Target = AIUnitTarget(a_pUnit);
        // First in line this is 400 - 50, so the walk ends at 350. The goto is stopped before the
        // state changes, so the standing state does not begin with a walk still under way.
        if (Self.GetDistanceTo(Target) <= GetPartyFollowDistance(Self) - s_fPartyStopMargin)
        {
            PSRoutine Routine(Self);
            Routine.StopAIGoto(true);
            Routine.AISetState(bCString("ZS_FollowPlayer_Stand"));
            return TSTrue;
        }
        // The speed is chosen again on each call: a companion that set off sprinting at 800 drops
        // to a run once it is within 700, and sprints again if the player draws away.
        PSNavigation(Self).UpdateGotoMovementMode(PartyWalkModeFor(Self, Target));
        return TSTrue;
    }

    // A summoned companion does not survive antimagic; one that may not
    // follow the player out of its area waits there.
    TSBool OnFollowPlayer(gCScriptProcessingUnit * a_pUnit)
    {
        Entity const Self   = AIUnitSelf(a_pUnit);
        Entity const Target = AIUnitTarget(a_pUnit);
        PSParty      Party(Self);
        PSRoutine    Routine(Self);
        // Tested before the area rule, so a summoned companion in an antimagic area is sent to its
        // destroy routine even where it would otherwise have to wait. The new routine is set
        // before the full stop, so that continuing the routine picks up that one.
        if (Party.PropertyPartyMemberType.Get() == gEPartyMemberType_Summoned &&
            Self.IsInAreaWithProperty(bCString("Antimagic")))
        {
            Routine.SetRoutine(bCString("Rtn_DestroySummoned"));
            Routine.AIFullStop();
            Routine.AIContinueRoutine();
            return TSTrue;
        }
        bCString const strArea = Party.PropertyPartyArea.Get();
        // An empty area name means the companion may follow anywhere. The test looks at where the
        // player is, not the companion, so it stops as soon as he leaves.
        if (!strArea.IsEmpty() && !Target.IsInAreaWithProperty(strArea))
        {
            SaySVMLimitedSlot3Single(Self, Target, bCString("PartyWait"));
            s_PartyWaitPlayerParty(Self, None);
            // ZS_WaitForPlayer_Loop rejoins only with this flag set. Without it the companion
            // would go on waiting after the player came back.
            Party.PropertyAutoRejoin = true;
            Routine.AIFullStop();
            StartAIState(Self, Target, gEAIMode_Routine, bCString("ZS_WaitForPlayer"));
            return TSTrue;
        }
        // Other reactions are looked for only when the companion goes on following; both cases
        // above return first.
        PartyReperceive(Self);
        return TSTrue;
    }

    // --- waiting -------------------------------------------------------------------------------------------

    TSBool ZS_WaitForPlayer(bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const Self = AIUnitSelf(a_pUnit);
        AIAlignTo(Self, AIUnitTarget(a_pUnit));
        PSRoutine Routine(Self);
        // The callback takes care of reactions while the loop state decides about rejoining, so
        // the two can be changed separately.
        Routine.AISetTaskCallback(bCString("OnWaitForPlayer"));
        Routine.AISetState(bCString("ZS_WaitForPlayer_Loop"));
        return TSTrue;
    }

    TSBool OnWaitForPlayer(gCScriptProcessingUnit * a_pUnit)
    {
        PartyReperceive(AIUnitSelf(a_pUnit));
        return TSTrue;
    }

    // Once a second: rejoin when allowed to and the player is back in the
    // party's area, near or with self outside it.
    TSBool ZS_WaitForPlayer_Loop(bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const Self = AIUnitSelf(a_pUnit);
        PSRoutine    Routine(Self);
        if (Routine.GetStateTime() <= 1.0f)
            return TSTrue;
        // A companion that has left the party by other means has nobody to wait for and goes back
        // to its routine.
        if (!AIIs(g_AIIsInPlayerParty, Self))
        {
            Routine.AIContinueRoutine();
            return TSTrue;
        }
        PSParty        Party(Self);
        Entity const   Player  = Entity::GetPlayer();
        bCString const strArea = Party.PropertyPartyArea.Get();
        // The player must be back in the area in either case. A companion inside it then waits
        // until he is nearer than 1000, while one standing outside rejoins at any distance, since
        // he need not come out to fetch it.
        if (Party.PropertyAutoRejoin.Get() && Player.IsInAreaWithProperty(strArea) &&
            (Self.GetDistanceTo(Player) < 1000.0f || !Self.IsInAreaWithProperty(strArea)))
        {
            SaySVMLimitedSlot3Single(Self, AIUnitTarget(a_pUnit), bCString("PartyRejoin"));
            // Joins the party before following starts, as the follow distance counts only members
            // that do not wait.
            s_PartyJoinPlayerParty(Self, None);
            StartAIState(Self, Player, gEAIMode_Routine, bCString("ZS_FollowPlayer"));
            return TSTrue;
        }
        // Starts the next second of waiting; without it the party and area tests would run on
        // every call from here on.
        Routine.SetStateTime(0.0f);
        return TSTrue;
    }

    // --- guiding -------------------------------------------------------------------------------------------

    TSBool ZS_GuidePlayer(bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit * a_pUnit)
    {
        // Nothing here has to be waited for, so callback and loop state are set in one pass
        // without steps.
        PSRoutine Routine(AIUnitSelf(a_pUnit));
        Routine.AISetTaskCallback(bCString("OnGuidePlayer"));
        Routine.AISetState(bCString("ZS_GuidePlayer_Loop"));
        return TSTrue;
    }

    TSBool ZS_GuidePlayer_Loop(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            PSNavigation const Navigation(Self);
            // Destination and walk mode both come from the guide's own navigation, read when the
            // walk starts.
            if (!PartyGoto(a_Stack, a_pUnit, Self, Navigation.GetCurrentDestinationPoint(),
                           Navigation.GetGuideWalkMode()))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // The end of the goto alone does not count as arrival. Only a guide that is on its
        // destination turns to the player and changes to the waiting state.
        if (Steps.Run(1) && PSNavigation(Self).IsOnDestination())
        {
            AIAlignTo(Self, AIUnitTarget(a_pUnit));
            PSRoutine(Self).AISetState(bCString("ZS_GuidePlayer_Wait"));
        }
        return TSTrue;
    }

    TSBool ZS_GuidePlayer_Wait(bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const Self   = AIUnitSelf(a_pUnit);
        Entity const Target = AIUnitTarget(a_pUnit);
        // At the destination the guide stays in this state for good, however near the player is.
        // On the way it moves on once he is within 800, less than the 1000 at which OnGuidePlayer
        // stops it, so it does not halt again at once.
        if (PSNavigation(Self).IsOnDestination() || Self.GetDistanceTo(Target) >= 800.0f)
            return TSTrue;
        SaySVMLimitedSlot3(Self, Target, bCString("PartyGuide"), 3);
        Entity Guide = Self;
        // Clears the alignment target before the guide walks on; the call goes through a non-const
        // copy because Self is const.
        Guide.SetAlignmentTarget(None);
        PSRoutine(Self).AISetState(bCString("ZS_GuidePlayer_Loop"));
        return TSTrue;
    }

    // The guide waits for a player who falls far behind, not for one who
    // is already nearer the destination.
    TSBool OnGuidePlayer(gCScriptProcessingUnit * a_pUnit)
    {
        Entity const Self = AIUnitSelf(a_pUnit);
        if (PartyReperceive(Self))
            return TSTrue;
        Entity const Player      = Entity::GetPlayer();
        Entity const Destination = PSNavigation(Self).GetCurrentDestinationPoint();
        // Both must hold. With the guide 3000 from the destination, a player 1200 behind it at
        // 4200 makes it wait, while one 1200 ahead at 1800 does not.
        if (Player.GetDistanceTo(Self) > 1000.0f && Player.GetDistanceTo(Destination) > Self.GetDistanceTo(Destination))
        {
            PSRoutine Routine(Self);
            Routine.StopAIGoto(true);
            AIAlignTo(Self, Player);
            Routine.AISetState(bCString("ZS_GuidePlayer_Wait"));
        }
        return TSTrue;
    }

    // --- arena ---------------------------------------------------------------------------------------------

    TSBool ZS_Arena(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            // Weapons are equipped before the walk, so the fighter arrives with them and step 1
            // has only to select one.
            s_PartyEquipBestWeapons(Self, None);
            if (!PartyGoto(a_Stack, a_pUnit, Self, PSNavigation(Self).GetCurrentDestinationPoint(), gEWalkMode_Run))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            PSSkills Skills(Self);
            // Raises the hit points to their total after the walk, so damage taken on the way does
            // not carry over into the fight.
            Skills.SetHitPoints(Skills.GetTotal(gESkill_Stat_HP), gESkillModifier_SetToValue);
            AIAlignTo(Self, Entity::GetPlayer());
            if (!ReactionSelectWeapon(a_Stack, a_pUnit, Self, None))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            PSRoutine Routine(Self);
            // Named last, so the callback that starts the attack is set after the walk, the
            // healing and the weapon choice.
            Routine.AISetTaskCallback(bCString("OnArena"));
            Routine.AISetState(bCString("ZS_Arena_Loop"));
        }
        return TSTrue;
    }

    // Does nothing by itself; OnArena ends the wait by starting the attack.
    TSBool ZS_Arena_Loop(bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit *)
    {
        return TSTrue;
    }

    TSBool OnArena(gCScriptProcessingUnit * a_pUnit)
    {
        Entity const Self   = AIUnitSelf(a_pUnit);
        Entity const Player = Entity::GetPlayer();
        Entity const Zone   = PSNavigation(Player).GetCurrentZone();
        // The destination point has to be the zone entity itself, as the two are compared
        // directly. The None test matters: without it a player in no zone would match a fighter
        // without a destination and be attacked.
        if (Zone != None && Zone == PSNavigation(Self).GetCurrentDestinationPoint())
            StartAIReactionDefault(Self, Player, gEAIMode_Attack, gEReason_Arena);
        return TSTrue;
    }

    // States and callbacks are looked up by these strings, so a name changed here must also change
    // in each AISetState, StartAIState and callback call that uses it. The compiler does not
    // notice a mismatch.
    gCScriptAIStateRegistration const    s_RegZS_FollowPlayer("ZS_FollowPlayer", &ZS_FollowPlayer, __FILE__);
    gCScriptAIStateRegistration const    s_RegZS_FollowPlayer_Stand("ZS_FollowPlayer_Stand", &ZS_FollowPlayer_Stand,
                                                                    __FILE__);
    gCScriptAIStateRegistration const    s_RegZS_FollowPlayer_Goto("ZS_FollowPlayer_Goto", &ZS_FollowPlayer_Goto,
                                                                   __FILE__);
    gCScriptAICallbackRegistration const s_RegOnFollowPlayer("OnFollowPlayer", &OnFollowPlayer, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnFollowPlayer_Goto("OnFollowPlayer_Goto", &OnFollowPlayer_Goto,
                                                                  __FILE__);
    gCScriptAIStateRegistration const    s_RegZS_WaitForPlayer("ZS_WaitForPlayer", &ZS_WaitForPlayer, __FILE__);
    gCScriptAIStateRegistration const    s_RegZS_WaitForPlayer_Loop("ZS_WaitForPlayer_Loop", &ZS_WaitForPlayer_Loop,
                                                                    __FILE__);
    gCScriptAICallbackRegistration const s_RegOnWaitForPlayer("OnWaitForPlayer", &OnWaitForPlayer, __FILE__);
    gCScriptAIStateRegistration const    s_RegZS_GuidePlayer("ZS_GuidePlayer", &ZS_GuidePlayer, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_GuidePlayer_Loop("ZS_GuidePlayer_Loop", &ZS_GuidePlayer_Loop, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_GuidePlayer_Wait("ZS_GuidePlayer_Wait", &ZS_GuidePlayer_Wait, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnGuidePlayer("OnGuidePlayer", &OnGuidePlayer, __FILE__);
    gCScriptAIStateRegistration const    s_RegZS_Arena("ZS_Arena", &ZS_Arena, __FILE__);
    gCScriptAIStateRegistration const    s_RegZS_Arena_Loop("ZS_Arena_Loop", &ZS_Arena_Loop, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnArena("OnArena", &OnArena, __FILE__);
} // namespace
