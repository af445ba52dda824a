/*
 * Turns the loss of a fight into records and then into a chain of AI states. DeadKill and
 * DeadDefeat are the two places that write the outcome; they are reached from the Kill, Defeat and
 * RagDollKill scripts, where self is the winner and other the loser, and from the entry states,
 * where self is the loser and the winner comes from AIAttackerOf. Both go through DeadFall, which
 * sets the AI mode that ZS_Dead and ZS_Splatter test later to avoid recording a death twice. The
 * entry states then hand the body to a loop state by name, and the dead player's loops lead on to
 * ZS_Dead_LoopPlayer. States with steps return TSFalse as soon as their move, animation or wait
 * returns false, so the following step is not reached in that call.
 */
#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_pscharactermovement.h"
#include "Scripts/Script/ts_pscombatsystem.h"
#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psparty.h"
#include "Scripts/Script/ts_psrigidbody.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scriptachievement.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script/ts_scriptevents.h"
#include "Scripts/Script/ts_scriptfocus.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script/ts_scriptquestmanager.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "engine/core/ts_locstring.h"
#include "game/combat/ts_combatenums.h"
#include "game/hud/ts_hudsystem2.h"
#include "game/npc/ts_party_ps.h"
#include "game/npc/ts_skillvalue.h"
#include "game/script/ts_scriptprocessingunit.h"

// The end of a fight for the loser: Kill and Defeat record it (hit points,
// AI mode, experience, quests, the player's game over), and the states
// carry the body: dying, lying dead (the player's menus after ten
// seconds), lying unconscious. Experience for one NPC is given once,
// whether it was first defeated or killed (DefeatedByPlayer).

namespace
{
    // Scripts called by their name. The first argument is the one the script acts for, here the
    // loser, even in GiveXP, where the winner comes second.
    gCScriptByName const s_DeadInterrupt("Interrupt");
    gCScriptByName const s_DeadRemoveNonCombatItems("RemoveNonCombatItems");
    gCScriptByName const s_DeadDropHandItems("DropHandItems");
    gCScriptByName const s_DeadGiveXP("GiveXP");
    gCScriptByName const s_DeadSetCurrentDestinationPoint("SetCurrentDestinationPoint");
    gCScriptByName const s_DeadOnPlayerDeadEndBoss("OnPlayerDeadEndBoss");

    // Combat moves by number: the death, and the knock-down stumble.
    int const s_iDeadDeathMove      = 34;
    int const s_iDeadStumbleDown    = 32;
    int const s_iDeadStumbleDownEnd = 33;
    // The rag doll's movement mode.
    int const s_iDeadRagDollMode = 16;
    // The player's menus open this long after he lies dead.
    TSI32 const s_iDeadMenuDelayMs = 10000;

    // Decides whether a win counts for the player: his own, that of a member of his party, or that
    // of an NPC whose party member type is PlayerGuide. None is ruled out first, so a death
    // without a known attacker gives no experience and the later tests never see an empty entity.
    bool DeadIsPlayersSide(Entity const & a_Entity)
    {
        return a_Entity != None && (a_Entity.IsPlayer() || AIIs(g_AIIsInPlayerParty, a_Entity) ||
                                    PSParty(a_Entity).PropertyPartyMemberType.Get() == gEPartyMemberType_PlayerGuide);
    }

    // Experience for the loser once.
    void DeadGiveXPOnce(Entity const & a_Victim, Entity const & a_Winner)
    {
        // Both callers ask DeadIsPlayersSide before coming here, so the flag stays clear when an
        // outsider wins. An NPC knocked down by a stranger and then killed by the player still
        // gives its experience; one knocked down by the player and then killed by him gave it at
        // the knock-down, and the kill returns early.
        PSNpc Victim(a_Victim);
        if (Victim.PropertyDefeatedByPlayer.Get())
            return;
        s_DeadGiveXP(a_Victim, a_Winner, -1);
        Victim.PropertyDefeatedByPlayer = true;
    }

    void DeadLeaveParty(Entity const & a_Member)
    {
        // Clears the party name, both waiting flags and the member type together, so that nothing
        // is left that marks the entity as a waiting or returning member.
        PSParty Party(a_Member);
        Party.SetPartyName(bCString());
        Party.PropertyWaiting         = false;
        Party.PropertyAutoRejoin      = false;
        Party.PropertyPartyMemberType = gEPartyMemberType_None;
    }

    // The camera follows the player alone and freely, nothing is in focus.
    void DeadFreeCamera(Entity const & a_Player)
    {
        Entity::SetCameraTarget(a_Player, None, false, bCVector(0.0f), false, None, -1.0f);
        Entity Player = a_Player;
        Player.SetCurrentCameraByName(bCString("cam_free"), false);
        Focus::SetFocusEntity(None);
        Focus::SetFocusMode(bCString("none"));
    }

    // What every fall begins with: status effects end, the victim stops
    // and lets go of what it holds, and becomes the mode; it can no longer
    // be pushed and the others notice it.
    void DeadFall(Entity const & a_Victim, gEAIMode a_enuMode, char const * a_pcAssess)
    {
        // The mode changes before the broadcast, so an NPC that reacts to a_pcAssess already finds
        // the victim Dead or Down. Whatever depends on the old mode has to happen before this
        // function is called.
        PSNpc(a_Victim).EndStatusEffect(-1);
        s_DeadInterrupt(a_Victim, None);
        s_DeadRemoveNonCombatItems(a_Victim, None);
        s_DeadDropHandItems(a_Victim, None);
        ChangeAIMode(a_Victim, a_enuMode);
        PSCharacterMovement(a_Victim).SetCanBePushedWhileIdle(false);
        gSAIReaction::GetCurrent().BroadcastToNPCs(a_Victim, g_ScriptOf(a_pcAssess));
    }

    // Records a death completely, without moving the body into a state; callers do that
    // themselves. It has no guard of its own against a second call: apart from the experience, the
    // broadcast, the quest count and the achievement would all happen again.
    void DeadKill(Entity const & a_Killer, Entity const & a_Victim)
    {
        // The death effect stands in for the voice line: it starts only if the line was not said.
        // Its name is built from the species, so a species text of X gives eff_creature_X_die_01.
        if (!SaySVMLimitedSlot2Single(a_Victim, None, bCString("Dead")))
            EffectSystem::StartEffect(bCString("eff_creature_") + PSNpc(a_Victim).PropertyEffectSpecies.Get() +
                                          bCString("_die_01"),
                                      a_Victim);
        // SetToValue makes this an absolute 0, whatever the victim had left, so a kill from a
        // script on a healthy NPC ends at the same value as one in a fight.
        PSSkills(a_Victim).SetHitPoints(0, gESkillModifier_SetToValue);
        PSNpc(a_Victim).PropertyLastFightTimestamp = Entity::GetPlayingTimeInSeconds();
        DeadFall(a_Victim, gEAIMode_Dead, "AssessMurder");
        if (!a_Victim.IsPlayer())
            Tutorial::StartEvent(bCString("lowerweapon"), false);
        // The player's death breaks up his whole party, one member at a time, while the death of
        // anyone else takes only that one out of its party.
        if (a_Victim.IsPlayer())
        {
            Panelkit::Open(gEHudPage_Game);
            DeadFreeCamera(a_Victim);
            Panelkit::PrintGameLog(eCLocString(bCString("GO_GameOver")).GetText(), 1);
            for (Entity const & Member : PSParty(a_Victim).GetPartyMembers(false))
                DeadLeaveParty(Member);
        }
        else
            DeadLeaveParty(a_Victim);
        QuestManager::OnNPCKilled(a_Victim.GetInstance());
        // Experience and achievement ask different questions. A kill by a companion gives
        // experience but does not reach the achievement below, which needs the player himself as
        // the killer.
        if (DeadIsPlayersSide(a_Killer))
            DeadGiveXPOnce(a_Victim, a_Killer);
        s_DeadSetCurrentDestinationPoint(a_Victim, None);
        if (a_Killer.IsPlayer())
            Achievement::OnHandleNPCKilled(a_Victim);
    }

    // Records a knock-down. Unlike DeadKill it leaves the party alone and keeps the loser alive,
    // and it also settles the memory of the fight against the player.
    void DeadDefeat(Entity const & a_Attacker, Entity const & a_Victim)
    {
        SaySVMLimitedSlot2Single(a_Victim, None, bCString("Down"));
        // Adds a share of the maximum and not a fixed amount, so that the loser lies there with
        // some hit points: with a maximum of 200, the 5 percent are 10 points.
        PSSkills(a_Victim).Modify(gESkill_Atrib_HP, 5, gESkillModifier_AddPercentOfMax);
        DeadFall(a_Victim, gEAIMode_Down, "AssessDefeat");
        QuestManager::OnNPCDefeated(a_Victim.GetInstance());
        // Three outcomes for the loser's memory: beaten by the player's side it becomes Lost,
        // beaten by someone else while a fight with the player was Running it is reset to None,
        // and any other value stays as it was.
        if (DeadIsPlayersSide(a_Attacker))
        {
            DeadGiveXPOnce(a_Victim, a_Attacker);
            RememberFightAgainstPlayer(a_Victim, gEFight_Lost);
        }
        else if (PSNpc(a_Victim).PropertyLastFightAgainstPlayer.Get() == gEFight_Running)
            RememberFightAgainstPlayer(a_Victim, gEFight_None);
        // Here the memory is written on the winner, since he is the one who fought the player. If
        // an NPC beats the player, that NPC remembers Won.
        if (a_Victim.IsPlayer())
        {
            RememberFightAgainstPlayer(a_Attacker, gEFight_Won);
            PSNpc(a_Victim).PropertyLastFightTimestamp = Entity::GetPlayingTimeInSeconds();
            DeadFreeCamera(a_Victim);
            Panelkit::Open(gEHudPage_Game);
        }
        s_DeadSetCurrentDestinationPoint(a_Victim, None);
    }

    std::intptr_t Kill(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        DeadKill(Call.Self, Call.Other);
        return 1;
    }

    std::intptr_t Defeat(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        DeadDefeat(Call.Self, Call.Other);
        return 1;
    }

    // The body falls as a rag doll the AI no longer steers by collision.
    std::intptr_t RagDollKill(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        DeadKill(Call.Self, Call.Other);
        // The record comes first and the physics after it. Since collision is already switched off
        // here, the rag doll states do without DeadSettle.
        Entity Victim = Call.Other;
        PSNavigation(Victim).SetDCCEnabled(false);
        Victim.EnableCollision(false);
        PSRigidBody(Victim).EnableControlByAI(true);
        PSCharacterMovement(Victim).SetMovementMode(s_iDeadRagDollMode);
        return 1;
    }

    // --- states --------------------------------------------------------------------------------------------

    bCString DeadAni(Entity const & a_Self, bCString const & a_strAction, bCString const & a_strPhase)
    {
        return a_Self.GetAni(a_strAction, a_strPhase, 1, false, gECombatPose_P0, 30);
    }

    // Packs the two move numbers into the argument block of the combat move instruction and passes
    // on its result. The callers treat false as a reason to leave the state with TSFalse before
    // their next step.
    bool DeadCombatMove(gCScriptProcessingUnit * a_pUnit, Entity const & a_Self, Entity const & a_Other, int a_iMove,
                        int a_iSecondMove)
    {
        gSAICombatMoveInstrArgs Args;
        Args.m_pEntity       = a_Self.GetInstance();
        Args.m_pOther        = a_Other.GetInstance();
        Args.m_enuMove       = static_cast<gECombatMove>(a_iMove);
        Args.m_enuSecondMove = static_cast<gECombatMove>(a_iSecondMove);
        return gCScriptProcessingUnit::sAICombatMoveInstr(&Args, a_pUnit, false);
    }

    // Common end of the dying states: OnDead becomes the task callback and a_pcLoop the next
    // state. Both are looked up as text, so they must match the names registered at the end of the
    // file.
    void DeadLie(Entity const & a_Self, char const * a_pcLoop)
    {
        PSRoutine Routine(a_Self);
        Routine.AISetTaskCallback(bCString("OnDead"));
        Routine.AISetState(bCString(a_pcLoop));
    }

    TSBool ZS_Dead(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            PSRoutine Routine(Self);
            // The mode is already Dead if DeadKill ran earlier, for example through the Kill
            // script. Then the body is only put into the dead pose; otherwise the death is
            // recorded now and the death move is played from a standing start.
            if (AIModeOf(Self) == gEAIMode_Dead)
            {
                Entity Body = Self;
                Body.SetCurrentAniDirection(1);
                Routine.SetAniState(gEAniState_Dead, gEAniState(0));
            }
            else
            {
                DeadKill(AIAttackerOf(Self), Self);
                Routine.SetAniState(gEAniState_Stand, gEAniState(0));
                if (!DeadCombatMove(a_pUnit, Self, None, s_iDeadDeathMove, 0))
                    return TSFalse;
            }
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
            DeadLie(Self, "ZS_Dead_Loop");
        return TSTrue;
    }

    TSBool ZS_Finished(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            // Recorded without the mode test of ZS_Dead, so this state expects a victim that is
            // down but not yet counted as killed.
            DeadKill(AIAttackerOf(Self), Self);
            if (!g_AIPlay(a_pUnit, Self, None, DeadAni(Self, g_strAction_Finished, g_strPhase_Begin), false, 1.0f))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            PSRoutine Routine(Self);
            // The final pose follows the side the victim lay on: from Down it becomes Finished,
            // from any other pose FinishedBack. The old pose has to be read before it is
            // overwritten, which happens within this one call.
            Routine.SetAniState(Routine.PropertyAniState.Get() == gEAniState_Down ? gEAniState_Finished
                                                                                  : gEAniState_FinishedBack,
                                gEAniState(0));
            DeadLie(Self, "ZS_Dead_Loop");
        }
        return TSTrue;
    }

    TSBool ZS_Splatter(bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit * a_pUnit)
    {
        Entity Self = AIUnitSelf(a_pUnit);
        // Record and splatter effect belong to the first entry only. A body that is already dead
        // skips both but is still stopped, posed and hidden below, so the state can also be used
        // on a corpse.
        if (AIModeOf(Self) != gEAIMode_Dead)
        {
            DeadKill(AIAttackerOf(Self), Self);
            EffectSystem::StartEffect(
                bCString("eff_splatter_") + PSCombatSystem(Self).GetEffectMaterialName() + bCString("_01"), Self);
        }
        PSCharacterMovement(Self).StopMovement();
        Self.SetCurrentAniDirection(1);
        PSRoutine(Self).SetAniState(gEAniState_Dead, gEAniState(0));
        Self.EnableRendering(false);
        DeadLie(Self, "ZS_Dead_Loop");
        return TSTrue;
    }

    // Once the body lies still its collision goes; then the lying loop.
    void DeadSettle(Entity const & a_Self)
    {
        PSRoutine Routine(a_Self);
        // The state position serves as a mark that the body was settled: 0 means not yet, 1 done.
        // While the body is not standing still the function returns without setting the mark, so a
        // later call tries again; removing collision earlier would take it from a body still in
        // motion.
        if (Routine.PropertyStatePosition != 0 || !a_Self.IsStanding())
            return;
        Entity Body = a_Self;
        Body.EnableDCC(false);
        Body.EnableCollision(false);
        Routine.PropertyStatePosition = 1;
    }

    TSBool ZS_Dead_Loop(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            DeadSettle(Self);
            // A body that needs no death animation finishes here, after settling, and does not get
            // to the steps below.
            if (!PSAnimation(Self).NeedsDeathAnimation())
                return TSTrue;
            if (!g_AIPlay(a_pUnit, Self, None, DeadAni(Self, g_strAction_Ambient, g_strPhase_Loop), false, 1.0f))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // Only the player leaves this loop. His lying animation is started once more on its own,
        // because the next state just waits and plays nothing itself.
        if (Steps.Run(1) && Self.IsPlayer())
        {
            Self.StartPlayAni(DeadAni(Self, g_strAction_Ambient, g_strPhase_Loop), 1.0f, false);
            PSRoutine(Self).AISetState(bCString("ZS_Dead_LoopPlayer"));
        }
        return TSTrue;
    }

    TSBool ZS_Dead_LoopPlayer(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        // The menus lie behind this wait: with 10000 ms the player sees his body for ten seconds
        // before step 1 can open anything.
        if (Steps.Run(0) && !g_AIWait(a_pUnit, Self, s_iDeadMenuDelayMs))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            PSRoutine Routine(Self);
            // Opens the menus once and then marks it with position 1. DeadSettle uses the same
            // property for its own mark, so this relies on the position being 0 again when the
            // state is reached. The pages open from the outer to the inner one, ending at the load
            // page.
            if (Routine.PropertyStatePosition == 0)
            {
                Panelkit::Open(gEHudPage_Menu_Main);
                Panelkit::Open(gEHudPage_Menu_Game);
                Panelkit::Open(gEHudPage_Menu_Load);
                Routine.PropertyStatePosition = 1;
            }
        }
        return TSTrue;
    }

    TSBool ZS_RagDollDead(bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit * a_pUnit)
    {
        // Records nothing: hit points, mode and quests must already have been dealt with, as
        // RagDollKill does before the body gets here.
        DeadLie(AIUnitSelf(a_pUnit), "ZS_RagDollDead_Loop");
        return TSTrue;
    }

    TSBool ZS_RagDollDead_Loop(bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const Self = AIUnitSelf(a_pUnit);
        // Rag dolls of NPCs simply stay in this loop; the player is sent to the same delayed menus
        // as after an ordinary death.
        if (Self.IsPlayer())
            PSRoutine(Self).AISetState(bCString("ZS_Dead_LoopPlayer"));
        return TSTrue;
    }

    TSBool ZS_Unconscious(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            // The attacker is read once and used twice, for the record and as the partner of the
            // stumble, so both refer to the same entity.
            Entity const Attacker = AIAttackerOf(Self);
            DeadDefeat(Attacker, Self);
            PSRoutine(Self).SetAniState(gEAniState_Stand, gEAniState(0));
            if (!DeadCombatMove(a_pUnit, Self, Attacker, s_iDeadStumbleDown, s_iDeadStumbleDownEnd))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // Lying begins here: movement stops, the task time restarts at 0 so that it measures
            // the time on the ground without the stumble, and OnDown takes the place that OnDead
            // has for the dead.
            PSCharacterMovement(Self).StopMovement();
            PSRoutine Routine(Self);
            Routine.SetTaskTime(0.0f);
            Routine.AISetTaskCallback(bCString("OnDown"));
            Routine.AISetState(bCString("ZS_Unconscious_Loop"));
        }
        return TSTrue;
    }

    TSBool ZS_Unconscious_Loop(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            // An unconscious body loses its collision just like a dead one, so whatever lets it
            // get up again has to switch it back on.
            DeadSettle(Self);
            if (!g_AIPlay(a_pUnit, Self, None, DeadAni(Self, g_strAction_Ambient, g_strPhase_Loop), false, 1.0f))
                return TSFalse;
        }
        return TSTrue;
    }

    // The others keep noticing the body; the player's HUD turns to the
    // dialogue look, and a boss fight he lost ends.
    TSBool OnDead(gCScriptProcessingUnit * a_pUnit)
    {
        // Task callback set by DeadLie, so it serves ordinary, finished, splattered and rag doll
        // deaths alike. The broadcast goes out for every body; everything after the early return
        // is for the player alone.
        Entity const Self = AIUnitSelf(a_pUnit);
        gSAIReaction::GetCurrent().BroadcastToNPCs(Self, g_ScriptOf("AssessDead"));
        if (!Self.IsPlayer())
            return TSTrue;
        Panelkit::SetPageMode(gEPageMode_Dialog, false);
        // Only the existence of the variable is asked, not its value, so setting it to false or 0
        // would still count as a running boss fight.
        if (InfoSystem::ExistsGameVariable(bCString("Player_FightingTitan")))
            s_DeadOnPlayerDeadEndBoss(Self, None);
        return TSTrue;
    }

    // These objects register the functions by name while they are constructed. The texts are what
    // AISetState and AISetTaskCallback refer to, so renaming one means changing its uses above as
    // well; the compiler does not notice a mismatch.
    gCScriptRegistration const        s_RegKill("Kill", &Kill, __FILE__);
    gCScriptRegistration const        s_RegDefeat("Defeat", &Defeat, __FILE__);
    gCScriptRegistration const        s_RegRagDollKill("RagDollKill", &RagDollKill, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Dead("ZS_Dead", &ZS_Dead, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Finished("ZS_Finished", &ZS_Finished, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Splatter("ZS_Splatter", &ZS_Splatter, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Dead_Loop("ZS_Dead_Loop", &ZS_Dead_Loop, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Dead_LoopPlayer("ZS_Dead_LoopPlayer", &ZS_Dead_LoopPlayer, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_RagDollDead("ZS_RagDollDead", &ZS_RagDollDead, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_RagDollDead_Loop("ZS_RagDollDead_Loop", &ZS_RagDollDead_Loop, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Unconscious("ZS_Unconscious", &ZS_Unconscious, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Unconscious_Loop("ZS_Unconscious_Loop", &ZS_Unconscious_Loop, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnDead("OnDead", &OnDead, __FILE__);
} // namespace
