/*
 * Plays the chapter's longer scenes as functions that are called again and again and carry out one
 * numbered step after another. The step reached lives on the state stack passed in, not in the
 * function: a step starts a wait, a walk or an animation, returns TSFalse while that goes on, and
 * a later call picks up at the next step. Helpers set the camera, play animations and change
 * routines. The portal scene also hands guards and lizards over to two AI states defined here,
 * which then run on their own for each fighter. Names registered as strings link the scenes, the
 * states and the key handler.
 */
#include <cstdint>

#include <new>
#include <vector>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psrigidbody.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psstategraph.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script/ts_scriptgameworld.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script/ts_scriptinput.h"
#include "Scripts/Script/ts_scriptquestmanager.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "bedrock/math/ts_matrix.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptprocessingunit.h"

// The third chapter's scenes: the golden gate, which the Inquisitor opens
// to the Titan lord's chamber before he talks to the player (a short
// cutscene in which the keys do nothing); the golden portal, which he opens
// with the discs while the lizards pour out and fall on his guards and the
// monastery; and his leaving the player with the Titan lord's skull, when
// his guards turn hostile. A named entity missing from the world is passed
// over; a scene waiting for something that never comes (a skull that never
// reaches its goal) keeps waiting.

namespace
{
    // Asked anew on every call of a scene, since local variables do not last from one step to the
    // next.
    Entity Ch3SceneEntity(char const * a_pcName)
    {
        return Entity::GetEntity(bCString(a_pcName));
    }

    // The pose of the entity, raised on y.
    bCMatrix Ch3ScenePose(Entity const & a_Entity, float a_fRaise)
    {
        // Works on a copy of the pose, so the entity itself does not move. The rotation is kept
        // and only the height changes: a raise of 170 turns a y of 10500 into 10670.
        bCMatrix matPose = a_Entity.GetPose();
        bCVector vecAt   = matPose.GetTranslation();
        vecAt.SetY(vecAt.GetY() + a_fRaise);
        matPose.AccessTranslation() = vecAt;
        return matPose;
    }

    std::intptr_t OnGoldenGateCutsceneHandleInput(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        // Does nothing with the key and returns 1. It takes effect only once
        // OnQuestRunning_OpenGoldenGate has installed it by name as the action key script.
        return 1;
    }

    std::intptr_t OnQuestRunning_OpenGoldenGate(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        bCString const strQuest("Player_OpenTitanChamber");
        // Two conditions hold the scene back: the altar must be in Step4, and the quest must not
        // have succeeded yet. The second makes the scene start only once, because the quest is
        // made to succeed below and later calls leave here.
        if (!PSStateGraph(Ch3SceneEntity("EVT_Converter_Altar_TitanDungeon_MagicBarrier"))
                 .IsInState(bCString("Step4")) ||
            QuestManager::IsSucceeded(strQuest))
            return 1;
        // The handler is given by name, so this string must stay the same as the one in its
        // registration below.
        Input::SetActionKeyScript(bCString("OnGoldenGateCutsceneHandleInput"));
        Entity const Player = Entity::GetPlayer();
        // The camera belongs to the player here, while the step scenes start theirs on the entity
        // that runs them.
        Player.StartFixCam(Ch3SceneEntity("Hlp_Story_Inquisitor_FinalCamera").GetPose(),
                           bCVector(-2721.0f, 11762.0f, 42694.0f), true, 40.0f, 30.0f, 500.0f, 360.0f, 1000.0f, 1000.0f,
                           30.0f, 180.0f, false);
        Entity::SetCameraTarget(None, None, false, bCVector(0.0f), true, None, -1.0f);
        // Set before the talk is started, so that a further call of this callback while they are
        // talking finds the quest succeeded and does nothing.
        QuestManager::SucceedQuest(strQuest);
        Entity const Inquisitor = Ch3SceneEntity("Inquisitor");
        // The talk needs both of them. Without the Inquisitor the camera, the quest and the panel
        // page still change, but no one speaks.
        if (Inquisitor != None && Player != None)
            StartAIReactionDefault(Inquisitor, Player, gEAIMode_Talk, gEReason_PlayerTalk);
        Panelkit::Open(1);
        Panelkit::SetPageMode(2, false);
        return 1;
    }

    TSBool OnQuestRunning_GoldenGateCutscene(bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                                             gCScriptProcessingUnit *                a_pUnit)
    {
        // A call without a processing unit leaves Self as None. Self also owns the fixed camera,
        // so the entity that starts it in step 1 is the one that stops it in step 3.
        Entity const  Self(a_pUnit ? a_pUnit->GetSelfEntity() : nullptr);
        // The steps read and advance the number kept on the stack. A step that returns TSFalse is
        // not run again; the next call goes on with the one after it. If a wait returns true, the
        // function simply falls through to the next step in the same call.
        gCScriptSteps Steps(a_Stack);
        Entity        Inquisitor = Ch3SceneEntity("Inquisitor");
        Entity        Player     = Entity::GetPlayer();
        if (Steps.Run(0))
        {
            Panelkit::SetPageMode(2, false);
            if (Inquisitor != None)
                Inquisitor.Teleport(Ch3SceneEntity("Hlp_Story_InquisitorFinal"));
            if (Player != None)
                Player.Teleport(Ch3SceneEntity("Hlp_Story_PlayerFinal"));
            // The waits in this scene are 2000, 2000 and 4000, so 8000 in all before the roles for
            // the talk are set.
            if (!g_AIWait(a_pUnit, Self, 2000))
                return TSFalse;
        }
        // This test stands between any two steps, so that a scene that has ended leaves at once
        // and does not begin another step.
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // Read after the teleport of step 0, so the camera is placed at the Inquisitor's final
            // position, raised by 170, and not where he came from.
            Self.StartFixCam(Ch3ScenePose(Inquisitor, 170.0f), bCVector(-3393.0f, 10766.0f, 42578.0f), false, 50.0f,
                             5.0f, 250.0f, 10.0f, 1000.0f, 1000.0f, 36000.0f, 36000.0f, true);
            Entity::SetCameraTarget(None, None, false, bCVector(0.0f), true, None, -1.0f);
            if (!g_AIWait(a_pUnit, Self, 2000))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            if (Inquisitor != None)
                Inquisitor.SetAlignmentTarget(Player);
            if (!g_AIWait(a_pUnit, Self, 4000))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
        {
            // The camera is released before the dialog roles are given out. This last step has
            // nothing to wait for and lets the function end with TSTrue.
            Self.StopFixCam();
            Entity::SetDialogRoles(Inquisitor, Player);
        }
        return TSTrue;
    }

    // Plain callbacks and step functions have different signatures and so need different
    // registration types: the first take four arguments and answer in a single call, the second
    // take the stack and the unit and are called until they return TSTrue.
    gCScriptRegistration const           s_RegOnQuestRunning_OpenGoldenGate("OnQuestRunning_OpenGoldenGate",
                                                                            &OnQuestRunning_OpenGoldenGate, __FILE__);
    gCScriptRegistration const           s_RegOnGoldenGateCutsceneHandleInput("OnGoldenGateCutsceneHandleInput",
                                                                              &OnGoldenGateCutsceneHandleInput, __FILE__);
    gCScriptAIFunctionRegistration const s_RegOnQuestRunning_GoldenGateCutscene("OnQuestRunning_GoldenGateCutscene",
                                                                                &OnQuestRunning_GoldenGateCutscene,
                                                                                __FILE__);

    // The same eleven names as the guard table in ts_chapter3.cpp, kept separately here. The two
    // have to be changed together.
    char const * const s_arrSceneGuards[]  = {"Vince",
                                              "Kato",
                                              "Ash",
                                              "Rufus",
                                              "Inq_Guard_01",
                                              "Inq_Guard_02",
                                              "Inq_Guard_03",
                                              "Inq_Guard_06",
                                              "Inq_Guard_07",
                                              "Inq_Guard_Temple",
                                              "Inq_Sentinel_GateGuard"};
    // Used twice in the portal scene: to turn the lizards to one point before the door opens, and
    // to pick the fighters. The order counts, as the first living guards go to the first names.
    char const * const s_arrSceneLizards[] = {
        "LizardScout_Portal_01",   "LizardScout_Portal_02",   "LizardWarrior_Portal_01", "LizardWarrior_Portal_02",
        "LizardWarrior_Portal_03", "LizardWarrior_Portal_04", "LizardWarrior_Portal_05", "LizardPriest_Portal_01"};

    // None is tested first, so a missing character counts as not living and is never asked whether
    // he is dead.
    bool SceneIsLiving(Entity const & a_Npc)
    {
        return a_Npc != None && !PSNpc(a_Npc).IsDead();
    }
    // The eight numbers are passed on to StartFixCam in the order given. As the parameter is a
    // reference to an array of eight, a longer list does not compile, while a shorter one would be
    // filled up with zeros.
    void SceneCamera(Entity const & a_Self, bCMatrix const & a_matPose, bCVector const & a_vecAt, bool a_bFlag,
                     float const (&a_arrValues)[8], bool a_bFlag2, Entity const & a_Target,
                     bCVector const & a_vecOffset)
    {
        a_Self.StartFixCam(a_matPose, a_vecAt, a_bFlag, a_arrValues[0], a_arrValues[1], a_arrValues[2], a_arrValues[3],
                           a_arrValues[4], a_arrValues[5], a_arrValues[6], a_arrValues[7], a_bFlag2);
        // The target goes in for both entity arguments, and it is set after the camera has
        // started. Passing None leaves the camera without an entity to follow.
        Entity::SetCameraTarget(a_Target, a_Target, false, a_vecOffset, true, None, -1.0f);
    }
    // The same two calls that OnQuestRunning_OpenGoldenGate makes, for scenes that start without
    // that callback.
    void SceneCutscenePage()
    {
        Panelkit::Open(1);
        Panelkit::SetPageMode(2, false);
    }
    // Returns false while the animation still has to run, in which case the scene must return
    // TSFalse. A missing actor gives true, so the scene goes on without him instead of waiting.
    bool ScenePlay(gCScriptProcessingUnit * a_pUnit, Entity const & a_Actor, bCString const & a_strAction,
                   bCString const & a_strPhase)
    {
        if (a_Actor == None)
            return true;
        return g_AIPlay(a_pUnit, a_Actor, None, a_Actor.GetAni(a_strAction, a_strPhase, 1, false, 0, 30), false, 1.0f);
    }
    void SceneChangeRoutine(Entity const & a_Npc, char const * a_pcRoutine)
    {
        if (a_Npc == None)
            return;
        // The new routine has to be in place before the stop and restart, or the character would
        // take up the old one again.
        PSNavigation(a_Npc).SetRoutine(bCString(a_pcRoutine));
        PSRoutine Routine(a_Npc);
        Routine.AIFullStop();
        Routine.AIContinueRoutine();
    }
    void SceneKill(Entity const & a_Npc)
    {
        // Bound by name on the first kill and used again after that. The victim is the second
        // entity, and no killer is given.
        static gCScriptByName const s_Kill("Kill");
        if (a_Npc != None)
            s_Kill(None, a_Npc, 0);
    }

    // The battle at the portal: each living guard attacks a lizard drawn at
    // random (several may draw the same); each lizard attacks a guard drawn
    // from those left (no two the same), else the player. A dead lizard
    // takes none, but its drawn guard is gone from the draw.
    void ScenePortalBattle()
    {
        // Missing lizards stay in the list as None, so its length is always that of the table. The
        // count of 8 is therefore never zero when the draw divides by it.
        std::vector<Entity> arrLizards;
        for (char const * pcName : s_arrSceneLizards)
            arrLizards.push_back(Ch3SceneEntity(pcName));
        std::vector<Entity> arrGuards;
        for (char const * pcName : s_arrSceneGuards)
            arrGuards.push_back(Ch3SceneEntity(pcName));
        int const iLizards = static_cast<int>(arrLizards.size());
        // Runs from the back because dead and missing guards are erased on the way. Erasing at i
        // shifts only the entries after it, which have been dealt with; going forwards would skip
        // the guard who moves into the gap.
        for (int i = static_cast<int>(arrGuards.size()) - 1; i >= 0; --i)
        {
            Entity const Guard = arrGuards[static_cast<std::size_t>(i)];
            if (!SceneIsLiving(Guard))
            {
                arrGuards.erase(arrGuards.begin() + i);
                continue;
            }
            // The remainder keeps the index inside the list even if the random number should equal
            // the count: 8 % 8 gives 0.
            Entity const Lizard = arrLizards[static_cast<std::size_t>(Entity::GetRandomNumber(iLizards) % iLizards)];
            PSRoutine    Routine(Guard);
            Routine.AIFullStop();
            // StartAIState names the lizard as the target, then the state is changed to the
            // waiting one. That state reads the target again through GetCurrentTarget, so the
            // order of the two calls must stay.
            StartAIState(Guard, Lizard, gEAIMode_Attack, bCString("ZS_Attack"));
            Routine.AISetState(bCString("ZS_WaitForLizardAttack"));
        }
        Entity const Player = Entity::GetPlayer();
        for (Entity const & Lizard : arrLizards)
        {
            // The player is the target until a guard is drawn. With three living guards and eight
            // lizards, the first three lizards in the table use up the guards and the other five
            // go for the player.
            Entity Target = Player;
            if (!arrGuards.empty())
            {
                int const iCount = static_cast<int>(arrGuards.size());
                // The count is taken again for each lizard because the list shrinks with every
                // draw. The test for an empty list above keeps the remainder from dividing by
                // zero.
                int const iDrawn = Entity::GetRandomNumber(iCount) % iCount;
                Target           = arrGuards[static_cast<std::size_t>(iDrawn)];
                arrGuards.erase(arrGuards.begin() + iDrawn);
            }
            // Asked only after the draw, so a dead lizard still uses up a guard. Moving this test
            // up would change who is left for the lizards that follow.
            if (!SceneIsLiving(Lizard))
                continue;
            PSRoutine Routine(Lizard);
            Routine.AIFullStop();
            StartAIState(Lizard, Target, gEAIMode_Attack, bCString("ZS_Attack"));
            // ZS_LizardPortalAttack takes over from here and, like the guards' state, finds its
            // opponent through the current target.
            Routine.AISetState(bCString("ZS_LizardPortalAttack"));
        }
    }

    TSBool OnQuestRunning_Inquisitor_OpenPortal(bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                                                gCScriptProcessingUnit *                a_pUnit)
    {
        // These lookups are repeated on each call; a scene of eleven steps goes through many
        // calls, and nothing but the step number is carried over.
        Entity const  Self(a_pUnit ? a_pUnit->GetSelfEntity() : nullptr);
        Entity        Inquisitor = Ch3SceneEntity("Inquisitor");
        Entity        Player     = Entity::GetPlayer();
        Entity const  Portal     = Ch3SceneEntity("Hlp_Story_GoldenPortal");
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            // The chapter is set in the first step, so it already holds for all that follows, the
            // attack on the monastery included.
            Entity::SetCurrentChapter(3);
            if (Inquisitor != None)
                Inquisitor.Teleport(Ch3SceneEntity("Hlp_Story_InquisitorOpensPortal"));
            if (Player != None)
                Player.Teleport(Ch3SceneEntity("Hlp_Story_LookAtPortal"));
            if (!g_AIWait(a_pUnit, Self, 1000))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            SceneCamera(Self, Inquisitor.GetPose(), bCVector(14944.0f, 13571.0f, 34495.0f), true,
                        {40.0f, 2.0f, 0.0f, 3600.0f, 1000.0f, 1000.0f, 3500.0f, 3600.0f}, false, Inquisitor,
                        bCVector(0.0f, 150.0f, 0.0f));
            if (Inquisitor != None)
                Inquisitor.SetAlignmentTarget(None);
            SceneCutscenePage();
            // A missing Inquisitor skips the walk, and the scene goes straight on to step 2.
            // Otherwise it returns here, and the discs are inserted only in a later call.
            if (Inquisitor != None &&
                !g_AIGoto(a_pUnit, Inquisitor, Ch3SceneEntity("Hlp_Story_Inquisitor_InsertDiscs"), 1, 1))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            if (Inquisitor != None)
            {
                Inquisitor.SetAlignmentTarget(None);
                EffectSystem::StartEffect(bCString("eff_magic_Inq_DiscEvent"), Ch3SceneEntity("Hlp_Story_DiscSlot"));
                // This animation is started and not waited for, unlike one played through
                // ScenePlay. The length of the step comes from the wait of 500 below.
                Inquisitor.StartPlayAni(bCString("Hero_Stand_None_None_P0_InsertPlates_Loop_N_Fwd_00_"), 1, false, 1.0f,
                                        true, 0);
            }
            if (!g_AIWait(a_pUnit, Self, 500))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
        {
            // Stands outside any test for the Inquisitor, so the quake comes even if the disc
            // effect before it was left out.
            EffectSystem::StartEffect(bCString("eff_evt_earthquake_ambient_02"), Ch3SceneEntity("Hlp_Story_DiscSlot"));
            if (!g_AIWait(a_pUnit, Self, 2000))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(4))
        {
            // The same view point as in step 1 with other values, but his pose is read again and
            // so follows him to where he has walked in the meantime.
            SceneCamera(Self, Inquisitor.GetPose(), bCVector(14944.0f, 13571.0f, 34495.0f), false,
                        {20.0f, 10.0f, 0.0f, 3600.0f, 1000.0f, 1000.0f, 3500.0f, 3600.0f}, false, Inquisitor,
                        bCVector(0.0f, 150.0f, 0.0f));
            if (Inquisitor != None)
                Inquisitor.SetAlignmentTarget(None);
            if (!g_AIWait(a_pUnit, Self, 1500))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(5))
        {
            if (Inquisitor != None)
                Inquisitor.SetAlignmentTarget(Ch3SceneEntity("Hlp_Story_LookAtPortal"));
            if (!g_AIWait(a_pUnit, Self, 3000))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(6))
        {
            // From here the camera is on the portal and no longer on the Inquisitor. Step 8
            // repeats this shot with 70 in place of 20 as the first value.
            SceneCamera(Self, Portal.GetPose(), bCVector(15075.0f, 13524.0f, 33750.0f), true,
                        {20.0f, 7.0f, 150.0f, 30.0f, 1000.0f, 1000.0f, 3500.0f, 3600.0f}, false, Portal,
                        bCVector(0.0f, 120.0f, 0.0f));
            if (!g_AIWait(a_pUnit, Self, 1000))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(7))
        {
            // The sector is switched one step before the people of the monastery are moved, so it
            // has changed by the time step 8 runs.
            World::SetSectorStatus(bCString("Monastery_Story_LizardAttack_Off"), true);
            if (Player != None)
                Player.SetAlignmentTarget(Portal);
            // The lizards are all turned to one marker before the door opens. Their attack state
            // later sets the alignment to None, which lets them turn to their opponents.
            Entity const Speech = Ch3SceneEntity("Hlp_Story_INQ_Speech_04");
            for (char const * pcName : s_arrSceneLizards)
            {
                Entity Lizard = Ch3SceneEntity(pcName);
                if (Lizard != None)
                    Lizard.SetAlignmentTarget(Speech);
            }
            PSStateGraph(Ch3SceneEntity("EVT_Converter_TitanEntranceDoor")).GoToState(bCString("Opened"));
            if (!g_AIWait(a_pUnit, Self, 2500))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(8))
        {
            SceneCamera(Self, Portal.GetPose(), bCVector(15075.0f, 13524.0f, 33750.0f), false,
                        {70.0f, 7.0f, 150.0f, 30.0f, 1000.0f, 1000.0f, 3500.0f, 3600.0f}, false, Portal,
                        bCVector(0.0f, 120.0f, 0.0f));
            Entity const Bronco = Ch3SceneEntity("Bronco");
            // The variable only has to exist for Bronco to be spared; its value is not read.
            if (!InfoSystem::ExistsGameVariable(bCString("Bronco_Flee")) && SceneIsLiving(Bronco))
                SceneKill(Bronco);
            Entity Abrax = Ch3SceneEntity("Abrax");
            Entity Erlan = Ch3SceneEntity("Erlan");
            // Both are moved before their routines are restarted in the loop below, so that they
            // begin LizardAttack at their markers.
            if (Abrax != None)
                Abrax.Teleport(Ch3SceneEntity("Hlp_Story_Abrax"));
            if (Erlan != None)
                Erlan.Teleport(Ch3SceneEntity("Hlp_Story_Erlan"));
            PSStateGraph(Ch3SceneEntity("Obj_EVT_Lever_StoryLibrary")).GoToState(bCString("Up"));
            // These lists are a separate copy of those in OnQuestSuccess_LizardAttack, though
            // without Harlok among the dead. A change to one does not reach the other.
            for (char const * pcName :
                 {"William", "Bruno", "Caspar", "Erlan", "Karlsen", "Tucker", "Abrax", "Vitus", "Illumar", "Paul"})
                SceneChangeRoutine(Ch3SceneEntity(pcName), "LizardAttack");
            for (char const * pcName : {"Pallas", "Jervis", "Fred", "Enzo", "Zoru", "Taylor", "Inq_Novice_Fighter_01",
                                        "Inq_Novice_Fighter_02", "Inq_Novice_Fighter_03", "Inq_Novice_Fighter_04",
                                        "Inq_Novice_Fighter_05", "Inq_Novice_Fighter_06"})
                SceneKill(Ch3SceneEntity(pcName));
            // A short wait that puts the start of the battle into a step of its own, after the
            // changes in the monastery.
            if (!g_AIWait(a_pUnit, Self, 100))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(9))
        {
            ScenePortalBattle();
            // The fighters act by their own AI states while the scene only waits. The 8750 is
            // longer than the wait of 6000 in ZS_WaitForLizardAttack, which leaves the camera on
            // the portal for a while after that.
            if (!g_AIWait(a_pUnit, Self, 8750))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // The only place where this scene lets go of the camera, so every path through the steps
        // has to arrive here for the view to be given back.
        if (Steps.Run(10))
            Self.StopFixCam();
        return TSTrue;
    }

    TSBool SceneSelectWeapon(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                             Entity const & a_Self)
    {
        // Shared by both battle states, which call it with their own stack and unit. The command
        // runs on that stack, and a false result means the state must return TSFalse and wait.
        static gCAICommand const s_SelectWeapon("SelectWeapon");
        Entity const             Target = PSNpc(a_Self).GetCurrentTarget();
        // The nothrow form gives a null pointer instead of an exception when memory runs out, and
        // the command is then called with that null. The record is not freed here.
        return s_SelectWeapon(a_Stack, a_pUnit,
                              new (std::nothrow) gSAIScriptArgs(a_Self.GetInstance(), Target.GetInstance(), 0));
    }

    TSBool ZS_WaitForLizardAttack(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCAICommand const s_Delay("_AI_Delay");
        Entity                   Self(a_pUnit ? a_pUnit->GetSelfEntity() : nullptr);
        gCScriptSteps            Steps(a_Stack);
        // Without an entity there is nobody to hold in this state, so it ends at once.
        if (Self == None)
            return TSTrue;
        if (Steps.Run(0))
        {
            PSRoutine(Self).AISetTaskCallback(bCString());
            // The guard faces the lizard drawn for him in ScenePortalBattle. The target was set
            // there by StartAIState, before this state was entered.
            Self.SetAlignmentTarget(PSNpc(Self).GetCurrentTarget());
            if (!SceneSelectWeapon(a_Stack, a_pUnit, Self))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_Delay>();
            // The record may be null if it could not be made. It is then left unfilled, but the
            // command is still called with it.
            if (pRecord)
                pRecord->Set(Self);
            if (!s_Delay(a_Stack, a_pUnit, pRecord))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // The order inside the condition matters: the wait is started only when step 2 is due. In
        // a later call Run(2) is false, and the guard is not made to wait again.
        if (Steps.Run(2) && !g_AIWait(a_pUnit, Self, 6000))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
        {
            PSRoutine Routine(Self);
            // The guard leaves the waiting state for the one that his current task names. Without
            // this step he would finish here and not go on with that task.
            Routine.AISetState(Routine.PropertyCurrentTask.Get());
        }
        return TSTrue;
    }

    TSBool ZS_LizardPortalAttack(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity        Self(a_pUnit ? a_pUnit->GetSelfEntity() : nullptr);
        gCScriptSteps Steps(a_Stack);
        if (Self == None)
            return TSTrue;
        if (Steps.Run(0))
        {
            PSRoutine(Self).AISetTaskCallback(bCString());
            // Undoes the alignment to the speech marker from step 7 of the portal scene, where the
            // guards' state sets a target to face instead.
            Self.SetAlignmentTarget(None);
            if (!SceneSelectWeapon(a_Stack, a_pUnit, Self))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            Entity const Target = PSNpc(Self).GetCurrentTarget();
            // The lizard walks up to its opponent. With no target the walk is skipped and the
            // state ends in the same call.
            if (Target != None && !g_AIGoto(a_pUnit, Self, Target, 2, 1))
                return TSFalse;
        }
        return TSTrue;
    }

    TSBool OnQuestRunning_InquisitorLeavesPlayer(bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                                                 gCScriptProcessingUnit *                a_pUnit)
    {
        // As in the other scenes, the entity running this one owns the camera: SceneCamera starts
        // it on Self in steps 0 and 6, and step 7 stops it on Self.
        Entity const  Self(a_pUnit ? a_pUnit->GetSelfEntity() : nullptr);
        Entity        Inquisitor = Ch3SceneEntity("Inquisitor");
        Entity        Skull      = Ch3SceneEntity("It_Skull_Titanlord");
        Entity        Player     = Entity::GetPlayer();
        Entity const  Chamber    = Ch3SceneEntity("Hlp_Story_Inquisitor_TitanChamber");
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            SceneCamera(Self, Inquisitor.GetPose(), bCVector(-3393.0f, 10766.0f, 42578.0f), true,
                        {50.0f, 2.0f, 0.0f, 3600.0f, 1000.0f, 1000.0f, 3500.0f, 3600.0f}, false, Inquisitor,
                        bCVector(0.0f, 150.0f, 0.0f));
            SceneCutscenePage();
            if (Inquisitor != None)
                Inquisitor.SetAlignmentTarget(Ch3SceneEntity("Object_EVT_Altar_TitanDungeon_Lord_01"));
            // The scene stays at this step until the opening gesture is over. The effect and the
            // loop of the same action follow in step 1.
            if (!ScenePlay(a_pUnit, Inquisitor, g_strAction_Telekinesis, g_strPhase_Begin))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            if (Inquisitor != None)
                EffectSystem::StartEffect(bCString("eff_magic_telekinesis_inquisitor_01"), Inquisitor);
            if (Skull != None)
            {
                // Collision is turned off before the skull starts to move, so that nothing in its
                // way can stop it from reaching the goal that step 2 waits for.
                Skull.EnableCollision(false);
                // The goal lies 100 in front of the Inquisitor along his z axis and 150 above his
                // position. If he stood at the origin facing along z, it would be (0, 150, 100).
                bCVector vecHover = Inquisitor.GetPosition() + Inquisitor.GetPose().GetZAxis() * 100.0f;
                vecHover.SetY(vecHover.GetY() + 150.0f);
                PSRigidBody Body(Skull);
                Body.SetBodyFlag(0);
                Body.HoverTo(vecHover, 220.0f);
            }
            // The loop is started with -1 and without a wait. It goes on while the skull is in the
            // air and is ended by StopPlayAni in step 3.
            if (Inquisitor != None)
                Inquisitor.StartPlayAni(Inquisitor.GetAni(g_strAction_Telekinesis, g_strPhase_Loop, 1, false, 0, 30),
                                        -1, false, 1.0f, true, 0);
        }
        if (Steps.IsOver())
            return TSTrue;
        // Step 1 returns nothing, so the first question is asked in the same call that sent the
        // skull off. A missing skull makes the condition false and the scene goes on without it.
        if (Steps.Run(2) && Skull != None && !PSRigidBody(Skull).HasHoverGoalReached())
        {
            // Asked again next frame until the skull has arrived.
            a_Stack.Top().m_iStep = 2;
            return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
        {
            // The loop has to be stopped before the reaching gesture is played, as nothing else in
            // the scene ends it.
            if (Inquisitor != None)
                Inquisitor.StopPlayAni();
            if (!ScenePlay(a_pUnit, Inquisitor, g_strAction_Reach, g_strPhase_Begin))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(4))
        {
            if (Inquisitor != None)
            {
                // The skull goes into his inventory only after the reaching gesture has finished,
                // so it does not vanish before he takes it.
                if (Skull != None)
                    PSInventory(Inquisitor).InsertStack(Skull);
                // Only the routine is set, without the stop and restart of SceneChangeRoutine,
                // because he is sent to the chamber directly by StartGoto two lines below.
                PSNavigation(Inquisitor).SetRoutine(bCString("TitanChamber"));
                Inquisitor.SetAlignmentTarget(Player);
                Inquisitor.StartGoto(Chamber, 1);
            }
            if (!g_AIWait(a_pUnit, Self, 2000))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(5))
        {
            if (Inquisitor != None)
            {
                Inquisitor.SetAlignmentTarget(None);
                // Sent to the same marker again, now with 2 in place of 1 and no longer aligned to
                // the player. StartGoto does not hold the scene up, so he walks on during the
                // waits.
                Inquisitor.StartGoto(Chamber, 2);
            }
            // The camera has had the Inquisitor as its target since step 0. It is released here so
            // that it does not follow him out.
            Entity::SetCameraTarget(None, None, false, bCVector(0.0f), true, None, -1.0f);
            if (!g_AIWait(a_pUnit, Self, 4000))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(6))
        {
            if (Player != None)
                Player.SetAlignmentTarget(Ch3SceneEntity("Hlp_Story_Ursegor_TitanChamber"));
            // The view now starts from the player's pose, raised by 170, and has no target entity,
            // so None goes in with a zero offset.
            SceneCamera(Self, Ch3ScenePose(Player, 170.0f), bCVector(-2404.0f, 10591.0f, 41893.0f), false,
                        {60.0f, 5.0f, 300.0f, 30.0f, 1000.0f, 1000.0f, 3600.0f, 3600.0f}, true, None, bCVector(0.0f));
            if (!g_AIWait(a_pUnit, Self, 4200))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(7))
        {
            if (Player != None)
                Player.SetAlignmentTarget(None);
            // The guards turn only in the last step, when the Inquisitor has left and the player
            // is about to be free again.
            for (char const * pcName : s_arrSceneGuards)
            {
                // Compared by text through bCString; the bare pointers could differ for the same
                // name. Rufus keeps his guild and attitude.
                if (bCString(pcName) == bCString("Rufus"))
                    continue;
                Entity const Guard = Ch3SceneEntity(pcName);
                if (!SceneIsLiving(Guard))
                    continue;
                PSNpc Npc(Guard);
                // Three properties are changed together. OnQuestSuccess_InqsBecomeHostile sets the
                // first two in the same way but leaves the damage calculation alone, while here it
                // becomes the monster one.
                Npc.PropertyGuild                 = gEGuild_Pir;
                Npc.PropertyAttitudeLock          = gEAttitude_None;
                Npc.PropertyDamageCalculationType = gEDamageCalculationType_Monster;
            }
            // Comes after the guards have been changed, so they are already hostile when the
            // player has the view back.
            Self.StopFixCam();
        }
        return TSTrue;
    }

    // Step functions go in as AI functions, while the two ZS_ functions below go in as AI states.
    // All are static objects, so the names exist before a scene can be started.
    gCScriptAIFunctionRegistration const
                                      s_RegOnQuestRunning_Inquisitor_OpenPortal("OnQuestRunning_Inquisitor_OpenPortal",
                                                                                &OnQuestRunning_Inquisitor_OpenPortal, __FILE__);
    // The names of the two states must match the strings ScenePortalBattle passes to AISetState; a
    // changed name would no longer be found from there.
    gCScriptAIStateRegistration const s_RegZS_WaitForLizardAttack("ZS_WaitForLizardAttack", &ZS_WaitForLizardAttack,
                                                                  __FILE__);
    gCScriptAIStateRegistration const s_RegZS_LizardPortalAttack("ZS_LizardPortalAttack", &ZS_LizardPortalAttack,
                                                                 __FILE__);
    gCScriptAIFunctionRegistration const
        s_RegOnQuestRunning_InquisitorLeavesPlayer("OnQuestRunning_InquisitorLeavesPlayer",
                                                   &OnQuestRunning_InquisitorLeavesPlayer, __FILE__);
} // namespace
