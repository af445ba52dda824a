/*
 * Chooses and starts the AI state the player should be in. Rtn_Player leads to the opening scene
 * or to PS_Routine, which gets the player on his feet and then calls ResumePlayerTask; that picks
 * the state by form, open page and combat mode, and passes a ranged weapon on to
 * ResumePlayerRangedTask. Both opening states end by starting PS_Routine, so they join the same
 * path. The parts reach each other by registered name, and they share game variables such as
 * "Gamestart" as well as the combat mode put aside for the player.
 */
#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_pscharactermovement.h"
#include "Scripts/Script/ts_pscombatsystem.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psparty.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scriptevents.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script/ts_scriptinput.h"
#include "Scripts/Script/ts_scriptquestmanager.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "game/combat/ts_combatenums.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/inventory/ts_item_ps.h"
#include "game/script/ts_scriptprocessingunit.h"

// The player's routine: the routine machinery of every character, whose
// task for the player is the player state that fits what he is doing (a
// transformation, an open inventory or equipment screen, the weapon in his
// hands). A new game has no "Gamestart" variable yet, so the first routine
// of the player plays the opening scene, which sets it.

namespace
{
    // The HUD pages the player states follow (gEHudPage).
    constexpr int g_iHeroPageGame      = 1;
    constexpr int g_iHeroPageInventory = 2;
    constexpr int g_iHeroPageCharacter = 3;

    // Scripts are called through their names. ResumePlayerTask, ResumePlayerRangedTask and
    // AssureGameStartConditions_Demo are registered at the end of this file, and a name changed
    // there must be changed here too.
    gCScriptByName const s_HeroContinueBase("ContinueRoutine_Base");
    gCScriptByName const s_HeroResumeTask("ResumePlayerTask");
    gCScriptByName const s_HeroResumeRanged("ResumePlayerRangedTask");
    gCScriptByName const s_HeroRemoveNonCombatItems("RemoveNonCombatItems");
    gCScriptByName const s_HeroIsNautilus("IsPlayerNautilus");
    gCScriptByName const s_HeroIsBeast("IsPlayerBeast");
    gCScriptByName const s_HeroIsLevitating("IsPlayerLevitating");
    gCScriptByName const s_HeroAssureDemo("AssureGameStartConditions_Demo");

    // Starts a state with None as the other entity, since no player state here has a partner.
    void HeroStart(Entity const & a_Self, gEAIMode a_enuMode, char const * a_pcState)
    {
        StartAIState(a_Self, None, a_enuMode, bCString(a_pcState));
    }

    // The camera follows the player alone.
    void HeroCameraOnSelf(Entity const & a_Self)
    {
        Entity::SetCameraTarget(a_Self, a_Self, false, bCVector(0.0f), false, None, -1.0f);
    }

    // Phases of the one "GameStart" action; the opening scene asks for "Loop", "LookUp" and
    // "StandUp" in that order.
    bCString HeroGameStartAni(Entity const & a_Self, char const * a_pcPhase)
    {
        return a_Self.GetAni(bCString("GameStart"), bCString(a_pcPhase), 1, false, 0, 0);
    }

    // The opening scene is checked before the base routine is called, so on a new game the base
    // has no say in whether the scene starts. Every path answers 1, even when the base refused and
    // PS_Routine was not started.
    std::intptr_t Rtn_Player(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        // A match on part of the name: an entity called "PC_Hero_2" would join the party "Player"
        // as well, while a player entity named otherwise keeps its party.
        if (Call.Self.GetName().Contains("PC_Hero"))
            PSParty(Call.Self).SetPartyName(bCString("Player"));
        // Only the existence of the variable counts, not its value; set to 0 it would still keep
        // the scene from starting.
        if (!InfoSystem::ExistsGameVariable(bCString("Gamestart")))
        {
            HeroStart(Call.Self, gEAIMode_Talk, "PS_Gamestart");
            return 1;
        }
        // Dead or knocked down (or no game runs): the base has started what
        // fits instead, or nothing.
        if (s_HeroContinueBase.CallWithoutOther(Call.Self) == 0)
            return 1;
        HeroStart(Call.Self, gEAIMode_Routine, "PS_Routine");
        return 1;
    }

    // Goes straight to the waiting state, without the base routine and without looking at the
    // current mode.
    std::intptr_t Rtn_PlayerTransformed(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                        std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        HeroStart(Call.Self, gEAIMode_Sender, "PS_WaitForTransformEnd");
        return 1;
    }

    std::intptr_t Rtn_PlayerLevitating(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        // The base routine is not asked here, so a dead player has to be caught by hand; otherwise
        // he would be put back into routine mode and levitate. The answer 0 marks this case.
        if (static_cast<gEAIMode>(PSRoutine(Call.Self).PropertyAIMode) == gEAIMode_Dead)
        {
            HeroStart(Call.Self, gEAIMode_Dead, "ZS_Dead");
            return 0;
        }
        HeroStart(Call.Self, gEAIMode_Routine, "PS_Levitate");
        return 1;
    }

    // A passage, not a lasting state: step 0 gets the player up, step 1 hands over to the state
    // that fits. TSFalse is returned while standing up is not finished, so the choice is made only
    // afterwards.
    TSBool PS_Routine(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0) && !g_AIStandUp(a_Stack, a_pUnit, Self))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        // ResumePlayerTask starts the next state itself, which is why nothing is left to do here
        // but end.
        if (Steps.Run(1))
            s_HeroResumeTask.CallWithoutOther(Self);
        return TSTrue;
    }

    // The state of a combat mode (gECombatMode); Ranged asks the weapon.
    TSI32 HeroResumeCombat(Entity const & a_Self, int a_iMode)
    {
        switch (a_iMode)
        {
        case gECombatMode_Melee:
            HeroStart(a_Self, gEAIMode_Routine, "PS_Melee");
            break;
        // No state is started here directly; the called script tells bow from crossbow by the
        // equipped weapon and starts the state.
        case gECombatMode_Ranged:
            s_HeroResumeRanged.CallWithoutOther(a_Self);
            break;
        case gECombatMode_Magic:
            HeroStart(a_Self, gEAIMode_Routine, "PS_Magic");
            break;
        case gECombatMode_Cast:
            HeroStart(a_Self, gEAIMode_Routine, "PS_Cast");
            break;
        // Catches gECombatMode_None and every mode not listed above, so the player is never left
        // without a state.
        default:
            HeroStart(a_Self, gEAIMode_Routine, "PS_Normal");
            break;
        }
        return 1;
    }

    // The first match wins: nautilus, beast, levitating, equipment page, inventory page, and only
    // then the combat mode. A transformed player therefore keeps his form's state even with a page
    // open. For anyone but the player nothing happens and the answer is 0.
    std::intptr_t ResumePlayerTask(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        if (!Call.Self.IsPlayer())
            return 0;
        // Done ahead of all the checks, so it applies whichever state is chosen below.
        s_HeroRemoveNonCombatItems.CallWithoutOther(Call.Self);
        // Only an answer of exactly 1 counts as yes for these three questions.
        if (s_HeroIsNautilus.CallWithoutOther(Call.Self) == 1)
            HeroStart(Call.Self, gEAIMode_Routine, "PS_Nautilus");
        else if (s_HeroIsBeast.CallWithoutOther(Call.Self) == 1)
            HeroStart(Call.Self, gEAIMode_Routine, "PS_Beast");
        else if (s_HeroIsLevitating.CallWithoutOther(Call.Self) == 1)
            HeroStart(Call.Self, gEAIMode_Routine, "PS_Levitate");
        else if (Panelkit::IsPageVisible(g_iHeroPageCharacter))
            HeroStart(Call.Self, gEAIMode_Talk, "PS_Equipment");
        else if (Panelkit::IsPageVisible(g_iHeroPageInventory))
            HeroStart(Call.Self, gEAIMode_Routine, "PS_Inventory");
        else
        {
            // A mode put aside for the player's return counts once; a cast
            // is never taken up again from it.
            int        iMode = Entity::GetRestorePlayerCombatMode();
            bool const bRestore =
                iMode == gECombatMode_Melee || iMode == gECombatMode_Ranged || iMode == gECombatMode_Magic;
            // With Melee put aside, the stored mode is cleared to None and PS_Melee starts; the
            // next call finds None and asks the combat system. With Cast put aside, bRestore is
            // false: the stored value stays and the current mode decides, which may itself be Cast
            // and lead to PS_Cast.
            if (bRestore)
                Entity::SetRestorePlayerCombatMode(gECombatMode_None);
            else
                iMode = PSCombatSystem(Call.Self).GetCombatMode();
            return HeroResumeCombat(Call.Self, iMode);
        }
        return 1;
    }

    // Called by name from HeroResumeCombat, but checks for the player itself because other scripts
    // can reach it by name as well.
    std::intptr_t ResumePlayerRangedTask(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                         std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        if (!Call.Self.IsPlayer())
            return 0;
        PSInventory const Inventory(Call.Self);
        // Only a bow is asked for; whatever other use type the ranged slot yields ends in
        // PS_CrossBow.
        bool const        bBow =
            Inventory.GetUseType(Inventory.GetEquipSlotStack(gEEquipSlot_RangedWeapon)) == gEItemUseType_Bow;
        HeroStart(Call.Self, gEAIMode_Routine, bBow ? "PS_Bow" : "PS_CrossBow");
        return 1;
    }

    // After an interaction the open screen counts first, the inventory
    // before the equipment, and then the combat mode the interaction began
    // in.
    std::intptr_t ResumePlayerTaskAfterInteract(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                                std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        if (!Call.Self.IsPlayer())
            return 0;
        if (Panelkit::IsPageVisible(g_iHeroPageInventory))
            HeroStart(Call.Self, gEAIMode_Routine, "PS_Inventory");
        else if (Panelkit::IsPageVisible(g_iHeroPageCharacter))
            HeroStart(Call.Self, gEAIMode_Talk, "PS_Equipment");
        else
        {
            // The mode comes from a game variable, not from the combat system, because it must be
            // the one from before the interaction. Unlike ResumePlayerTask, this path neither asks
            // for a transformation nor removes items.
            int const iMode = InfoSystem::GetGameVariable(bCString("InteractCombatMode"));
            // Only the fighting modes are taken up again.
            bool const bFighting =
                iMode == gECombatMode_Melee || iMode == gECombatMode_Ranged || iMode == gECombatMode_Magic;
            // A stored Cast, for example, becomes None and so PS_Normal, whereas a stored Ranged
            // still goes through the weapon check.
            return HeroResumeCombat(Call.Self, bFighting ? iMode : gECombatMode_None);
        }
        return 1;
    }

    // The opening scene of a new game, on its own cameras; the player's
    // first mission begins at its end.
    TSBool PS_Gamestart(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity        Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            // Set in the very first step: should Rtn_Player run again during the scene, it finds
            // the variable and does not start the scene over.
            InfoSystem::SetGameVariable(bCString("Gamestart"), 1);
            Panelkit::Open(g_iHeroPageGame);
            // Alignment to the ground is forced while the player lies there and is released in
            // step 2, before he stands up.
            PSCharacterMovement(Self).SetForceGroundAlignment(true);
            HeroCameraOnSelf(Self);
            Self.SetCurrentCameraByName(bCString("cam_CS_Gamestart_01"), true);
            // The loop is only started, not waited for; the wait below holds the first camera
            // while it plays.
            Self.StartPlayAni(HeroGameStartAni(Self, "Loop"), -1, false, 1.0f, false, 0);
            if (!g_AIWait(a_pUnit, Self, 5000))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            HeroCameraOnSelf(Self);
            Self.SetCurrentCameraByName(bCString("cam_CS_Gamestart_02"), false);
            // The line is started ahead of the animation command, so that voice and movement run
            // together; the step ends with the animation.
            PlayerSaySVMLine(bCString("GamestartSigh"));
            if (!g_AIPlay(a_pUnit, Self, None, HeroGameStartAni(Self, "LookUp"), false, 1.0f))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            HeroCameraOnSelf(Self);
            Self.SetCurrentCameraByName(bCString("cam_CS_Gamestart_03"));
            // Must come before the "StandUp" animation, which lifts the player out of the lying
            // pose.
            PSCharacterMovement(Self).SetForceGroundAlignment(false);
            PlayerSaySVMLine(bCString("GamestartStandUp"));
            if (!g_AIPlay(a_pUnit, Self, None, HeroGameStartAni(Self, "StandUp"), false, 1.0f))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
        {
            PlayerSaySVMLine(bCString("Gamestart"));
            // The running tutorial event is stopped first to make way for the mission hint.
            Tutorial::StopCurrentEvent(false);
            Tutorial::StartEvent(bCString("firstplayermission"), true);
            if (!g_AIWait(a_pUnit, Self, 3000))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(4))
        {
            // The quest starts before control is handed over. PS_Routine then takes the player out
            // of the scene's talk mode and into routine mode, and ResumePlayerTask picks his first
            // ordinary state.
            QuestManager::RunQuest(bCString("Player_LookForSurvivers"));
            HeroStart(Self, gEAIMode_Routine, "PS_Routine");
        }
        return TSTrue;
    }

    // The demonstration's start: no scene, and the player's weapon skills
    // raised.
    TSBool PS_Gamestart_Demo(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity        Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            // The same variable as in the full scene, so a later Rtn_Player goes on to the base
            // routine instead of playing the opening.
            InfoSystem::SetGameVariable(bCString("Gamestart"), 1);
            InfoSystem::SetGameVariable(bCString("DemoActive"), 1);
            Panelkit::Open(g_iHeroPageGame);
            // Skills are set before PS_Routine starts, so the first ordinary state already finds
            // them raised.
            s_HeroAssureDemo.CallWithoutOther(Self);
            PSCharacterMovement(Self).SetForceGroundAlignment(false);
            HeroCameraOnSelf(Self);
            Self.SetCurrentCameraByName(bCString("cam_normal"), true);
            if (!g_AIWait(a_pUnit, Self, 500))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
            HeroStart(Self, gEAIMode_Routine, "PS_Routine");
        return TSTrue;
    }

    // Ignores its arguments and works on the player, whoever calls it. Each skill is set to 3
    // rather than raised by 3, so a second call changes nothing more.
    std::intptr_t AssureGameStartConditions_Demo(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        PSSkills Skills(Entity::GetPlayer());
        for (gESkill const enuSkill : {gESkill_Combat_Sword, gESkill_Combat_Axe, gESkill_Combat_Staff})
            Skills.Modify(enuSkill, 3, gESkillModifier_SetToValue);
        return 1;
    }

    // Functions that take a state stack are registered as AI states and started through HeroStart;
    // the others are plain scripts called by name. The strings must match those used above.
    gCScriptRegistration const s_RegRtn_Player("Rtn_Player", &Rtn_Player, __FILE__);
    gCScriptRegistration const s_RegRtn_PlayerTransformed("Rtn_PlayerTransformed", &Rtn_PlayerTransformed, __FILE__);
    gCScriptRegistration const s_RegRtn_PlayerLevitating("Rtn_PlayerLevitating", &Rtn_PlayerLevitating, __FILE__);
    gCScriptAIStateRegistration const s_RegPS_Routine("PS_Routine", &PS_Routine, __FILE__);
    gCScriptRegistration const        s_RegResumePlayerTask("ResumePlayerTask", &ResumePlayerTask, __FILE__);
    gCScriptRegistration const s_RegResumePlayerRangedTask("ResumePlayerRangedTask", &ResumePlayerRangedTask, __FILE__);
    gCScriptRegistration const s_RegResumePlayerTaskAfterInteract("ResumePlayerTaskAfterInteract",
                                                                  &ResumePlayerTaskAfterInteract, __FILE__);
    gCScriptAIStateRegistration const s_RegPS_Gamestart("PS_Gamestart", &PS_Gamestart, __FILE__);
    gCScriptAIStateRegistration const s_RegPS_Gamestart_Demo("PS_Gamestart_Demo", &PS_Gamestart_Demo, __FILE__);
    gCScriptRegistration const        s_RegAssureGameStartConditions_Demo("AssureGameStartConditions_Demo",
                                                                          &AssureGameStartConditions_Demo, __FILE__);
} // namespace
