/*
 * Runs the ball spells as script states built around what the right hand holds. PS_MagicBall sets
 * up camera, input and focus and has the spell item held, then PS_MagicBall_Loop takes requests
 * from the action buffer. A right hand without magic ammunition sends the loop to the reload,
 * whose item script fills the hand; a launched ball or a failed cast empties it again. Shot and
 * fail both end in the start state named by the equipped spell. ShootBall does the work for both
 * balls, which differ in impact cut and frost bonus.
 */
#include <cstdint>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_pscastinfo.h"
#include "Scripts/Script/ts_pscombatsystem.h"
#include "Scripts/Script/ts_psdamage.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script/ts_scriptfocus.h"
#include "Scripts/Script/ts_scriptinput.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/Player/Player_States/ts_ps_ranged.h"
#include "Scripts/Script_Saga/Script/Player/ts_playeraction.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "engine/core/ts_locstring.h"
#include "game/combat/moves/ts_combatmovescriptargs.h"
#include "game/inventory/ts_item_ps.h"
#include "game/script/ts_scriptprocessingunit.h"

// The magic balls (fire and frost): the player holds the spell in the left
// hand and, while it can be paid, its ammunition in the right; a shot
// request starts the shot move, or the no-mana fail when the spell cannot
// be paid. The shoot scripts pay the spell and launch the ball from the
// bone "Slot_Ammo".

namespace
{
    // A negative stack index stands for an empty hand and must not reach GetUseType, hence the
    // order of the two tests. The loop and the reload weight at the end both rest on this answer.
    bool BallHoldsAmmo(Entity const & a_Self)
    {
        PSInventory const Inventory(a_Self);
        int const         iStack = Inventory.GetRightHoldStack();
        return iStack >= 0 && Inventory.GetUseType(iStack) == gEItemUseType_MagicAmmo;
    }

    // Reads the equipped spell afresh, so if it was changed during the shot or the fail, the new
    // spell's own state is started.
    void BallSetStartTask(Entity const & a_Self)
    {
        PSRoutine(a_Self).AISetState(PSCastInfo(g_MagicSpell(a_Self)).GetStartTask());
    }

    // Only buffers the shot; PS_MagicBall_Loop starts it later. A refusal by CanHandleInput
    // returns 1, a stumble returns 0, and events other than a press of the primary key go on to
    // OnPlayerGameKeyPressed.
    std::intptr_t OnMagicBallHandleInput(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                         std::intptr_t a_iArgument)
    {
        static gCScriptByName const s_CanHandle("CanHandleInput");
        static gCScriptByName const s_KeyPressed("OnPlayerGameKeyPressed");
        gSScriptCall                Call(a_pUnit, a_pSelf, a_pOther);
        if (s_CanHandle(Call.Self, Call.Other, a_iArgument) == 0)
            return 1;
        if (PSCombatSystem(Call.Self).IsStumbling())
            return 0;
        gSAction const Event = Input::GetCurrentActionEvent();
        if (Event.m_u32ActionKey == gEActionKey_PrimaryAction && Event.m_u32Kind == gEActionKind_Pressed)
        {
            gSPlayerActionBuffer::SetAction(Call.Self, gEPlayerAction_MagicShoot);
            return 1;
        }
        return s_KeyPressed(Call.Self, Call.Other, a_iArgument);
    }

    TSBool PS_MagicBall(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCAICommand const s_Hold("_AI_HoldInventoryItems");
        Entity                   Self = AIUnitSelf(a_pUnit);
        gCScriptSteps            Steps(a_Stack);
        if (Steps.Run(0))
        {
            // Index and template both come from the equipped slot: the template gives the focus
            // mode, the index selects the stack to hold.
            int const        iSpell = g_MagicSpellStack(Self);
            PSCastInfo const Spell(g_MagicSpell(Self));
            g_RangedCameraByName(Self, "cam_ranged", true);
            Input::SetActionKeyScript(bCString("OnMagicBallHandleInput"));
            Focus::SetFocusMode(Spell.GetFocusMode());
            Focus::SetFocusEntity(None);
            Self.SetLookAtTarget(None);
            Self.SetAlignmentTarget(None);
            auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_HoldInventoryItems>();
            if (pRecord)
                pRecord->Set(Self, PSCastInfo(Self).GetCastStack(iSpell), -1, false);
            if (!s_Hold(a_Stack, a_pUnit, pRecord))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
            PSRoutine(Self).AISetState(bCString("PS_MagicBall_Loop"));
        return TSTrue;
    }

    // Returns TSTrue once an empty hand or a request has been dealt with, and TSFalse when it
    // stays in the loop, be it for a stumble or because no request was handled.
    TSBool PS_MagicBall_Loop(bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit * a_pUnit)
    {
        Entity Self = AIUnitSelf(a_pUnit);
        if (PSCombatSystem(Self).IsStumbling())
            return TSFalse;
        UpdatePlayerMovementMode(Self, false, false);
        PSRoutine Routine(Self);
        // Tested before the buffer is read, so no request is taken out here while the ammunition
        // is missing.
        if (!BallHoldsAmmo(Self))
        {
            Routine.AISetState(bCString("PS_MagicBall_Reload"));
            return TSTrue;
        }
        TSI32 const iAction = gSPlayerActionBuffer::GetAction(Self);
        gSPlayerActionBuffer::RemoveFirst(Self);
        if (iAction == gEPlayerAction_MagicShoot)
        {
            // Whether the spell can be paid is tested at the moment of the shot, since that may
            // have changed after the hand was filled. Nothing is paid here; ShootBall does that.
            bool const bPaid = PSCastInfo(g_MagicSpell(Self)).CanCast(Self);
            Routine.AISetState(bCString(bPaid ? "PS_MagicBall_Shoot" : "PS_MagicBall_Fail"));
            return TSTrue;
        }
        if (iAction == gEPlayerAction_Secondary || iAction == gEPlayerAction_WeaponMode)
        {
            g_RangedBackToNormal(Self);
            return TSTrue;
        }
        return g_RangedCommonRequest(Self, iAction) ? TSTrue : TSFalse;
    }

    TSBool PS_MagicBall_Reload(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity        Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            // Set before the move starts, so that OnMagicBallReload handles the requests made
            // while it runs.
            PSRoutine(Self).AISetLocalCallback(bCString("OnMagicBallReload"));
            if (!g_RangedStartMove(a_Stack, a_pUnit, Self, 40))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
            PSRoutine(Self).AISetState(bCString("PS_MagicBall_Loop"));
        return TSTrue;
    }

    // Local callback of the reload. The branches differ in whether the move is stopped: a weapon
    // change, quick use, inventory or equipment request stops it, a map request is served without
    // a stop. Requests not listed, such as gEPlayerAction_Secondary, stay in the buffer for the
    // loop.
    TSBool OnMagicBallReload(gCScriptProcessingUnit * a_pUnit)
    {
        Entity const Self = AIUnitSelf(a_pUnit);
        UpdatePlayerFocusTarget(Self, false, false);
        TSI32 const iAction = gSPlayerActionBuffer::GetAction(Self);
        PSRoutine   Routine(Self);
        // A shot asked for now is dropped; left in the buffer, the loop would take it up as soon
        // as the ammunition is in hand.
        if (iAction == gEPlayerAction_MagicShoot)
            gSPlayerActionBuffer::RemoveFirst(Self);
        else if (iAction == gEPlayerAction_WeaponMode)
        {
            Routine.AIFullStop();
            gSPlayerActionBuffer::RemoveFirst(Self);
            g_RangedBackToNormal(Self);
        }
        else if ((iAction >= gEPlayerAction_QuickUse1 && iAction <= gEPlayerAction_QuickUse0) ||
                 iAction == gEPlayerAction_Inventory || iAction == gEPlayerAction_Equipment)
        {
            Routine.AIFullStop();
            gSPlayerActionBuffer::RemoveFirst(Self);
            g_RangedCommonRequest(Self, iAction);
        }
        else if (iAction == gEPlayerAction_Map)
        {
            gSPlayerActionBuffer::RemoveFirst(Self);
            g_RangedCommonRequest(Self, iAction);
        }
        return TSTrue;
    }

    // The reload move's item link: the ammunition while the spell can be
    // paid (others always), else the fail item.
    std::intptr_t OnReloadMagicBall(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall     Call(a_pUnit, a_pSelf, a_pOther);
        PSCastInfo const Spell(g_MagicSpell(Call.Self));
        bool const       bAmmo = !Call.Self.IsPlayer() || Spell.CanCast(Call.Self);
        // Whichever stack is chosen needs the use type gEItemUseType_MagicAmmo, since the loop
        // reloads again for anything else. That goes for the fail item too: the loop tests the
        // hand before it looks at a shot request.
        PSInventory(Call.Self).HoldRightStack(bAmmo ? Spell.GetAmmoStack(Call.Self) : Spell.GetFailStack(Call.Self));
        return 0;
    }

    // Starts move 1 and, once that is through, goes back by way of the spell's start state rather
    // than straight to the loop.
    TSBool PS_MagicBall_Shoot(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity        Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0) && !g_RangedStartMove(a_Stack, a_pUnit, Self, 1))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
            BallSetStartTask(Self);
        return TSTrue;
    }

    TSBool PS_MagicBall_Fail(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity        Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            // The effect needs the pose of the item in the right hand, so it has to start before
            // HoldRightStack(-1) empties the hand. The empty hand later makes the loop reload.
            PSInventory Inventory(Self);
            EffectSystem::StartEffect(bCString("eff_projectile_NoMana_Release_01"),
                                      Inventory.GetRightHandItem().GetPose());
            Inventory.HoldRightStack(-1);
            PlayerSaySVM(bCString("NoMana"), 3);
            Panelkit::PrintGameLog(eCLocString(bCString("GO_NoMana00")).GetText(), 1, true);
            gSAIPlayAniInstrArgs Args;
            Args.m_pEntity   = Self.GetInstance();
            // The motion is looked up under "Fireball" whichever ball spell is equipped.
            Args.m_strMotion = Self.GetOverlayAni(bCString("Fireball"), 1, g_strPhase_Fail, 0);
            Args.m_fSpeed    = 1.0f;
            Args.m_bOverlay  = true;
            if (!gCScriptProcessingUnit::sAIPlayAniInstr(&Args, a_pUnit, false))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
            BallSetStartTask(Self);
        return TSTrue;
    }

    // Common part of both shoot scripts. a_iArgument is the address of the shot's arguments, and
    // Call.Other gives the template of the ball; a null argument returns 0 before anything is
    // paid.
    std::intptr_t ShootBall(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                            std::intptr_t a_iArgument, float a_fImpactCut, bool a_bFrost)
    {
        auto const * pShot = reinterpret_cast<gSCombatMoveShootArgs const *>(a_iArgument);
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        if (!pShot)
            return 0;
        int const        iSpell = g_MagicSpellStack(Call.Self);
        PSCastInfo const Spell(g_MagicSpell(Call.Self));
        bCMatrix const   matBone = Call.Self.GetBonePose(bCString("Slot_Ammo"));
        Spell.Consume(Call.Self, iSpell);
        Entity const Ball = Entity::Spawn(g_ProjectileTemplateOf(Call.Other), matBone);
        if (!Ball.GetInstance())
            return 0;
        // The bonus grows by 12 for each point of the skill value, so a value of 5 gives 60. It is
        // set before the launch, so the ball has it when its flight begins.
        if (a_bFrost)
            PSDamage(Ball).SetDamageBonus(12 * PSSkills(Call.Self).GetFrost());
        g_MagicLaunch(Call.Self, Ball, matBone.GetTranslation(), a_fImpactCut, 100.0f, *pShot);
        // Emptying the hand after the launch is what sends the loop to the reload for the next
        // ball.
        PSInventory(Call.Self).HoldRightStack(-1);
        return 1;
    }

    // A player's fireball aimed at a point 1000 units from the bone gets an impact distance of
    // 880; the frost ball, cut by 110, gets 890.
    std::intptr_t OnShootMagicFireball(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                       std::intptr_t a_iArgument)
    {
        return ShootBall(a_pUnit, a_pSelf, a_pOther, a_iArgument, 120.0f, false);
    }

    std::intptr_t OnShootMagicFrostball(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                        std::intptr_t a_iArgument)
    {
        return ShootBall(a_pUnit, a_pSelf, a_pOther, a_iArgument, 110.0f, true);
    }

    // A skill value of 5 gives 50. The frost ball follows the same rule with its own skill.
    std::intptr_t OnMagicFireBallGetSpeedFactor(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                                std::intptr_t)
    {
        return 10 * PSSkills(gSScriptCall(a_pUnit, a_pSelf, a_pOther).Self).GetFireball();
    }

    std::intptr_t OnMagicFrostBallGetSpeedFactor(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                                 std::intptr_t)
    {
        return 10 * PSSkills(gSScriptCall(a_pUnit, a_pSelf, a_pOther).Self).GetFrost();
    }

    // Returns 0 while magic ammunition is in the right hand and 100 otherwise, so reloading
    // carries weight only when there is nothing to shoot.
    std::intptr_t OnGetFAIWeightReloadMagic(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                            std::intptr_t)
    {
        return BallHoldsAmmo(gSScriptCall(a_pUnit, a_pSelf, a_pOther).Self) ? 0 : 100;
    }

    // These strings are what ties a name to its function. The state, callback and input names must
    // match those passed to AISetState, AISetLocalCallback and SetActionKeyScript above, and a
    // mismatch would still compile.
    gCScriptRegistration const s_RegOnMagicFireBallGetSpeedFactor("OnMagicFireBallGetSpeedFactor",
                                                                  &OnMagicFireBallGetSpeedFactor, __FILE__);
    gCScriptRegistration const s_RegOnMagicFrostBallGetSpeedFactor("OnMagicFrostBallGetSpeedFactor",
                                                                   &OnMagicFrostBallGetSpeedFactor, __FILE__);
    gCScriptRegistration const s_RegOnMagicBallHandleInput("OnMagicBallHandleInput", &OnMagicBallHandleInput, __FILE__);
    gCScriptRegistration const s_RegOnReloadMagicBall("OnReloadMagicBall", &OnReloadMagicBall, __FILE__);
    gCScriptRegistration const s_RegOnShootMagicFireball("OnShootMagicFireball", &OnShootMagicFireball, __FILE__);
    gCScriptRegistration const s_RegOnShootMagicFrostball("OnShootMagicFrostball", &OnShootMagicFrostball, __FILE__);
    gCScriptRegistration const s_RegOnGetFAIWeightReloadMagic("OnGetFAIWeightReloadMagic", &OnGetFAIWeightReloadMagic,
                                                              __FILE__);
    gCScriptAICallbackRegistration const s_RegOnMagicBallReload("OnMagicBallReload", &OnMagicBallReload, __FILE__);
    gCScriptAIStateRegistration const    s_RegPS_MagicBall("PS_MagicBall", &PS_MagicBall, __FILE__);
    gCScriptAIStateRegistration const    s_RegPS_MagicBall_Loop("PS_MagicBall_Loop", &PS_MagicBall_Loop, __FILE__);
    gCScriptAIStateRegistration const s_RegPS_MagicBall_Reload("PS_MagicBall_Reload", &PS_MagicBall_Reload, __FILE__);
    gCScriptAIStateRegistration const s_RegPS_MagicBall_Shoot("PS_MagicBall_Shoot", &PS_MagicBall_Shoot, __FILE__);
    gCScriptAIStateRegistration const s_RegPS_MagicBall_Fail("PS_MagicBall_Fail", &PS_MagicBall_Fail, __FILE__);
} // namespace
