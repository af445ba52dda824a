/*
 * Runs the player's use of a bed from the walk to it until he gets up. PreInteract_Player_Sleep
 * lays him down and checks whether he may stay, Interact_Player_Sleep starts the bed's dialogue
 * and the state PS_Sleep, and that state ends the interaction once no dialogue runs any more.
 * PlayerSleep moves the clock on to the hour passed as its Param. On Zudedi's bed a shared skull
 * test decides between sleeping and placing the skull, and the variable Zudedi_GotSkull records
 * whether the skull lies there. Camera, page mode and screen effect are changed along the way and
 * given back by SleepEnding.
 */
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psitem.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script/ts_scriptgameworld.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script/ts_scriptquestmanager.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/Interaction/ts_interactsteps.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "engine/core/ts_locstring.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptprocessingunit.h"

// Sleeping in beds: lying down (refused while someone attacks or threatens
// the player, or when a character objects), the bed's dialogue, whose
// choice passes the time to the hour named (the characters whose part of
// the day changed with it take up their routines anew), and Zudedi's bed,
// on which the player may put Berta's skull instead while her quest runs.

namespace
{
    // The screen comes back, the page mode and the player's camera too.
    void SleepEnding(Entity const & a_Player)
    {
        // Undoes what the sleep functions set: the film strips of the dialogue, the page modes 4
        // and 3, and the camera aimed at the bed. Each way out of the bed has to pass through
        // here, or the player keeps the bed's view.
        EffectSystem::StopImageEffect();
        Panelkit::RestoreUserPageMode();
        Entity::SetCameraTarget(a_Player, a_Player, false, g_vecCameraOffset, false, None, -1.0f);
        Entity Camera = a_Player;
        Camera.SetCurrentCameraByName(bCString("cam_normal_fix"), true);
    }

    // The view is given back first, then PS_NoSleep takes over and gets him up after a short wait.
    void RefuseSleep(Entity const & a_Player)
    {
        SleepEnding(a_Player);
        StartAIState(a_Player, None, gEAIMode_Talk, bCString("PS_NoSleep"));
    }

    // Four steps: walk to the bed, empty the hands, lie down, and only then ask whether sleeping
    // is allowed. A refusal therefore finds the player already in the bed, which is why it goes
    // through a state that ends the interaction.
    TSBool PreInteract_Player_Sleep(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        gSInteractArgs const Args(a_Stack);
        Entity const &       Player = Args.Self;
        Entity const &       Bed    = Args.Other;
        gCScriptSteps        Steps(a_Stack);
        if (Steps.Run(0))
        {
            // Set before the walk starts, so that the player can break it off. Step 1 replaces it
            // once the bed is reached, and from then on this cancel callback no longer applies.
            PSRoutine(Player).AISetLocalCallback(bCString("OnPlayerInteract_Cancel"));
            Panelkit::SetPageMode(4, false);
            Entity::SetCameraTarget(Bed, Player, false, bCVector(0.0f, 130.0f, 0.0f), false, None, -1.0f);
            Entity Camera = Player;
            Camera.SetCurrentCameraByName(bCString("cam_interact_cauldron"), false);
            if (!g_InteractGoto(a_Stack, a_pUnit, Player, Bed))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            PSRoutine(Player).AISetLocalCallback(bCString());
            if (!g_InteractEmptyHands(a_Stack, a_pUnit, Player))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // Lying down brings the body into gEAniState_SleepBed, the state that KeepLying looks for
        // later.
        if (Steps.Run(2) &&
            !g_InteractAniStateAction(a_Stack, a_pUnit, Player, Bed, g_strAction_SleepBed, gEAniState_SleepBed))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
        {
            // Who watches the player is no reason not to sleep; who attacks
            // or threatens him is.
            if (FindNearestAttacker(Player) != None ||
                FindNearestNPCInAIModeTargeting(gEAIMode_Threaten, Player) != None)
            {
                PlayerSaySVMLine(bCString("CantSleep"));
                Panelkit::PrintGameLog(eCLocString(bCString("GO_CantSleep")).GetText(), 1, true);
                // This refusal comes with a spoken line and a log entry. The one below has
                // neither, as there the objection comes from a character who answered the
                // broadcast.
                RefuseSleep(Player);
            }
            else if (gSAIReaction::GetCurrent().BroadcastToNPCs(Bed, g_ScriptOf("AssessPlayerUseBed")))
                RefuseSleep(Player);
        }
        return TSTrue;
    }

    TSBool Interact_Player_Sleep(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
    {
        gSInteractArgs const Args(a_Stack);
        Entity const &       Player = Args.Self;
        gCScriptSteps        Steps(a_Stack);
        if (Steps.Run(0))
        {
            // The bed itself is the partner of the dialogue. Without a bed, or without an info it
            // has for the player, no dialogue is started.
            if (Args.Other == None || !Args.Other.HasInfo(Player))
            {
                // Nothing to choose: the player lies there until he leaves.
                PSRoutine(Player).AISetLocalCallback(bCString("OnPlayerInteract_Cancel"));
                // TSFalse leaves the interaction unfinished, so he stays in bed and the cancel
                // callback just set is his way out.
                return TSFalse;
            }
            Panelkit::SetPageMode(3, false);
            EffectSystem::StartImageEffect(bCString("OverlayMovieStrips"), 0.0f, 0.0f, 0.0f);
            // The dialogue has to be running before PS_Sleep starts, because that state takes a
            // dialogue that is not running as the sign to get up. The full stop comes before the
            // new state so that it ends the old activity and not PS_Sleep.
            InfoSystem::StartInfoSystem(Args.Other, Player);
            PSRoutine(Player).AIFullStop();
            StartAIState(Player, None, gEAIMode_Talk, bCString("PS_Sleep"));
        }
        return TSTrue;
    }

    // The sleeper in the bed's state lies: his body holds the last frame of
    // lying down (the bed state's begin phase from standing). A loaded game
    // finds the state in his routine, but no motion on his body (no save
    // keeps one): the motion is played again and set at its end, so he
    // lies at once, as he lay when the game was saved. False while that
    // play is under way.
    bool KeepLying(gCScriptProcessingUnit * a_pUnit, Entity const & a_Player)
    {
        // A body in any other state has nothing to restore, so the caller may go on at once.
        if (PSRoutine(a_Player).PropertyAniState != gEAniState_SleepBed)
            return true;
        PSAnimation    Body(a_Player);
        bCString const strLying = a_Player.GetAni(g_strAction_SleepBed, g_AILeftUseType(a_Player), 0, g_strPhase_Begin,
                                                  Body.GetDirection(), false, 0, gEAniState_Stand, false);
        // After loading, the first pass finds another motion, starts this one, moves it to its end
        // and returns false. A later pass finds the name matching and returns true. In a game that
        // was not loaded the name matches already, and nothing is played again.
        if (Body.GetMotionName(0) == strLying || g_AIPlay(a_pUnit, a_Player, None, strLying, false, 1.0f))
            return true;
        Body.SetPlayTime(0, Body.GetMaxTime(0));
        return false;
    }

    TSBool PS_Sleep(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        // A state takes the player from the processing unit that runs it, not from an argument
        // record as the interaction functions do.
        Entity const  Player(a_pUnit ? a_pUnit->GetSelfEntity() : nullptr);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0) && !KeepLying(a_pUnit, Player))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // The variable works as a one-time mark: when it exists, the sector is switched off
            // and the variable removed, so later passes skip this block.
            if (InfoSystem::ExistsGameVariable(bCString("Henson_INQIsThere")))
            {
                World::SetSectorStatus(bCString("Game_Start_NPC_Story_01"), false);
                InfoSystem::RemoveGameVariable(bCString("Henson_INQIsThere"));
            }
            // While the dialogue runs, the state leaves the player lying and returns. Getting up
            // waits for a pass that finds no dialogue running.
            if (!InfoSystem::IsRunning())
            {
                // The interaction is ended before the routine continues, so the bed is released
                // before the player turns to something else.
                PSInteraction(Player).EndInteraction();
                SleepEnding(Player);
                PSRoutine(Player).AIContinueRoutine();
            }
        }
        return TSTrue;
    }

    // The state after a refusal: it waits 1000, then gets the player up with the same three calls
    // as PS_Sleep. SleepEnding has already run in RefuseSleep and runs again here, which merely
    // sets the same view once more.
    TSBool PS_NoSleep(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Player(a_pUnit ? a_pUnit->GetSelfEntity() : nullptr);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0) && !g_AIWait(a_pUnit, Player, 1000))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            PSInteraction(Player).EndInteraction();
            SleepEnding(Player);
            PSRoutine(Player).AIContinueRoutine();
        }
        return TSTrue;
    }

    // How many hours pass from the hour of the day to the hour to wake up
    // at (the same hour: a whole day). An hour outside the day is taken
    // modulo 24.
    float SleepHours(std::intptr_t a_iWakeUp, float a_fNow)
    {
        // In C++ the remainder keeps the sign of the dividend, so 24 is added before the second
        // modulo: -2 gives -2, then 22, and 24 gives 0.
        float const fWakeUp = static_cast<float>(((a_iWakeUp % 24) + 24) % 24);
        // From 8.0 to hour 12 four hours pass. From 22.5 to hour 8 it is 24 - 22.5 + 8 = 9.5. From
        // 8.0 to hour 8 the first test fails and a full 24 result. With a_fNow within the day the
        // result is above 0 and at most 24, so time never runs backwards.
        return fWakeUp > a_fNow ? fWakeUp - a_fNow : 24.0f - a_fNow + fWakeUp;
    }

    // Step 0 blackens the screen and waits, and step 1 does the whole change of time behind it in
    // one go. The black screen is removed last, so the characters' restart is not seen.
    TSBool PlayerSleep(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        gSInteractArgs const Args(a_Stack);
        gCScriptSteps        Steps(a_Stack);
        if (Steps.Run(0))
        {
            EffectSystem::StartImageEffect(bCString("OverlayBlackScreen"), 0.0f, 1.0f, 1.0f);
            if (!g_AIWait(a_pUnit, Args.Self, 3000))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // The hour arrives as Param of the argument record on top of the stack. Without a
            // record, or with one of another type, it stays 0 and the player sleeps until
            // midnight.
            std::intptr_t iWakeUp = 0;
            if (a_Stack.GetCount())
                if (auto const * pArgs = dynamic_cast<gSAIScriptArgs const *>(a_Stack.Top().m_pArguments))
                    iWakeUp = pArgs->Param;
            // The night passes for everyone: a character at its routine
            // whose part of the day is another one now takes up its routine
            // anew, which leads it to the place of the new hour.
            static gCScriptByName const                   s_RoutineTime("GetRoutineTime");
            // Each character's part of the day has to be noted before the clock moves, since the
            // script answers for the current time. Characters in another mode than routine, and
            // the player, are left out and so are not disturbed.
            std::vector<std::pair<Entity, std::intptr_t>> arrBefore;
            for (Entity const & Npc : Entity::GetNPCs())
                if (!Npc.IsPlayer() && AIModeOf(Npc) == gEAIMode_Routine)
                    arrBefore.emplace_back(Npc, s_RoutineTime(Npc, None, 0));
            // The hours are added to the playing time instead of setting the hour of the day, so a
            // sleep past midnight also moves on to the next day.
            Entity::SetPlayingTime(Entity::GetPlayingTime() + SleepHours(iWakeUp, Entity::GetWorldTime()));
            for (auto const & [Npc, iBefore] : arrBefore)
                if (s_RoutineTime(Npc, None, 0) != iBefore)
                    PSRoutine(Npc).AIContinueRoutine();
            // Hit points and mana are filled to their maximum however short the sleep was, even
            // after a single hour.
            PSSkills Skills(Entity::GetPlayer());
            Skills.SetHitPoints(Skills.GetHitPointsMax(), gESkillModifier_SetToValue);
            Skills.SetManaPoints(Skills.GetManaPointsMax(), gESkillModifier_SetToValue);
            EffectSystem::StopImageEffect();
        }
        return TSTrue;
    }

    // --- Zudedi's bed ---

    bool IsSkullDue(Entity const & a_Player)
    {
        return PSInventory(a_Player).HasItems(Template(bCString("It_Skull_Berta")), 1) &&
               QuestManager::IsRunning(bCString("Zudedi_Cash"));
    }

    // Together with the next check this decides what the bed offers. With a free slot exactly one
    // of them answers 1: placing the skull when it is due, sleeping when it is not. Without a free
    // slot both answer 0.
    std::intptr_t CanInteract_Player_Sleep_ZudedisBed(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                                      std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        if (!PSInteraction(Call.Other).HasFreeSlot())
            return 0;
        return IsSkullDue(Call.Self) ? 0 : 1;
    }

    std::intptr_t CanInteract_Player_ZudedisBed(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                                std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        return PSInteraction(Call.Other).HasFreeSlot() && IsSkullDue(Call.Self) ? 1 : 0;
    }

    // Just the walk and the camera: there is no lying down, and neither the page mode nor the
    // hands are changed. The last step of Interact_Player_ZudedisBed gives the camera back.
    TSBool PreInteract_Player_ZudedisBed(bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                                         gCScriptProcessingUnit *                a_pUnit)
    {
        gSInteractArgs const Args(a_Stack);
        Entity const &       Player = Args.Self;
        gCScriptSteps        Steps(a_Stack);
        if (Steps.Run(0))
        {
            PSRoutine(Player).AISetLocalCallback(bCString("OnPlayerInteract_Cancel"));
            Entity::SetCameraTarget(Args.Other, Player, false, bCVector(0.0f, 130.0f, 0.0f), false, None, -1.0f);
            Entity Camera = Player;
            Camera.SetCurrentCameraByName(bCString("cam_interact_cauldron"), false);
            if (!g_InteractGoto(a_Stack, a_pUnit, Player, Args.Other))
                return TSFalse;
        }
        return TSTrue;
    }

    // The motion depends on what the left hand holds, and it is looked up anew for each phase. The
    // hand should therefore not change between begin and end, or the two motions may not fit
    // together.
    bCString AltarAni(Entity const & a_Player, bCString const & a_strPhase)
    {
        PSInventory const Inventory(a_Player);
        return a_Player.GetAni(g_strAction_Altar, Inventory.GetUseType(Inventory.GetLeftHoldStack()), 0, a_strPhase, 1,
                               false, 0, 30, false);
    }

    // Step 0 plays the first half of the motion, step 1 moves the skull and plays the second half,
    // and step 2 gives the player back.
    TSBool Interact_Player_ZudedisBed(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        gSInteractArgs const Args(a_Stack);
        Entity const &       Player = Args.Self;
        gCScriptSteps        Steps(a_Stack);
        if (Steps.Run(0) && !g_InteractPlay(a_pUnit, Player, None, AltarAni(Player, g_strPhase_Begin)))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            PSInventory  Inventory(Player);
            TSI32 const  iSkull = Inventory.AssureItems(Template(bCString("It_Skull_Berta")), 1, gEStackType_Normal);
            // The placed skull is made from the stack's template, so it has to be attached before
            // ConsumeItems takes the item out of the inventory below.
            Entity const Placed = PSInteraction(Args.Other).AttachToSlot(Inventory.GetTemplate(iSkull));
            PSItem(Placed).SetDropped(true);
            EffectSystem::StartEffect(
                bCString("eff_item_") + PSItem(Placed).GetEffectMaterial() + bCString("_transfer_01"), Player);
            // TakeSkullBerta removes this variable again when the skull is taken back.
            InfoSystem::SetGameVariable(bCString("Zudedi_GotSkull"), 1);
            Inventory.ConsumeItems(iSkull, 1);
            if (!g_InteractPlay(a_pUnit, Player, None, AltarAni(Player, g_strPhase_End)))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            SleepEnding(Player);
            PSRoutine(Player).AIContinueRoutine();
        }
        return TSTrue;
    }

    // The skull taken back, by hand or by telekinesis.
    template <bool TELEKINESIS>
    TSBool TakeSkullBerta(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        // The template argument selects both scripts: by hand the take command is followed by the
        // plain resume, by telekinesis by the resume for after an interaction. Each instantiation
        // keeps its own pair of statics.
        static gCAICommand const    s_Take(TELEKINESIS ? "Telekinesis_Item" : "Interact_Player_TakeItem");
        static gCScriptByName const s_Resume(TELEKINESIS ? "ResumePlayerTaskAfterInteract" : "ResumePlayerTask");
        gSInteractArgs const        Args(a_Stack);
        gCScriptSteps               Steps(a_Stack);
        if (Steps.Run(0))
        {
            // Removed before the take command starts, so the variable is already gone while the
            // skull is still being picked up.
            InfoSystem::RemoveGameVariable(bCString("Zudedi_GotSkull"));
            if (!s_Take(a_Stack, a_pUnit,
                        new (std::nothrow) gSAIScriptArgs(Args.Self.GetInstance(), Args.Other.GetInstance(), 0)))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
            s_Resume(Args.Self, None, 0);
        return TSTrue;
    }

    // The strings are what other scripts call these functions by. PS_Sleep and PS_NoSleep are
    // registered as states, not as functions, because StartAIState starts them by these names
    // above.
    gCScriptAIFunctionRegistration const s_RegPreInteract_Player_Sleep("PreInteract_Player_Sleep",
                                                                       &PreInteract_Player_Sleep, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_Player_Sleep("Interact_Player_Sleep", &Interact_Player_Sleep,
                                                                    __FILE__);
    gCScriptAIFunctionRegistration const s_RegPlayerSleep("PlayerSleep", &PlayerSleep, __FILE__);
    gCScriptAIStateRegistration const    s_RegPS_Sleep("PS_Sleep", &PS_Sleep, __FILE__);
    gCScriptAIStateRegistration const    s_RegPS_NoSleep("PS_NoSleep", &PS_NoSleep, __FILE__);
    gCScriptRegistration const           s_RegCanInteract_Player_Sleep_ZudedisBed("CanInteract_Player_Sleep_ZudedisBed",
                                                                                  &CanInteract_Player_Sleep_ZudedisBed, __FILE__);
    gCScriptRegistration const           s_RegCanInteract_Player_ZudedisBed("CanInteract_Player_ZudedisBed",
                                                                            &CanInteract_Player_ZudedisBed, __FILE__);
    gCScriptAIFunctionRegistration const s_RegPreInteract_Player_ZudedisBed("PreInteract_Player_ZudedisBed",
                                                                            &PreInteract_Player_ZudedisBed, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_Player_ZudedisBed("Interact_Player_ZudedisBed",
                                                                         &Interact_Player_ZudedisBed, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_Player_TakeSkullBerta("Interact_Player_TakeSkullBerta",
                                                                             &TakeSkullBerta<false>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegTelekinesis_SkullBerta("Telekinesis_SkullBerta", &TakeSkullBerta<true>,
                                                                     __FILE__);
} // namespace
