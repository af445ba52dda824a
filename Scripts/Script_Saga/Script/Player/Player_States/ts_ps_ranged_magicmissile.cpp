/*
 * Runs the player's missile spell as AI states and scripts found by name. PS_MagicMissile prepares
 * camera, input, focus and held item, then passes on to PS_MagicMissile_Loop, which takes requests
 * from the player's action buffer. The input script queues a shot there, the loop answers with
 * PS_MagicMissile_Shoot, and that state tests the cast and starts a combat move. The left and
 * right shoot scripts pay for the spell, spawn the missile and hand it to ShootMagicMissile. The
 * stored next move in the combat system carries the alternation from shot to shot, and a refused
 * cast leads to PS_MagicMissile_Fail.
 */
#include <cstdint>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_pscastinfo.h"
#include "Scripts/Script/ts_pscombatsystem.h"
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
#include "game/script/ts_scriptprocessingunit.h"

// The magic missile: holding the primary key fires missile after missile,
// the shots alternating between the style's moves 1 and 2 and starting
// from the caster's left and right (20 cm beside, 130 up); the cost is
// tested at each shot.

namespace
{
    // Takes the state to return to from the cast info of the current spell, not from a fixed name.
    // The shoot state uses it once the key is released, the fail state after its animation.
    void MissileSetStartTask(Entity const & a_Self)
    {
        PSRoutine(a_Self).AISetState(PSCastInfo(g_MagicSpell(a_Self)).GetStartTask());
    }

    // The move of the next shot and the one after it: 2 follows 1 and 1
    // follows anything else.
    int MissileNextShot(Entity const & a_Self)
    {
        PSCombatSystem Combat(a_Self);
        // Whatever is stored, the sequence settles at once: with 0 stored, three calls return 1,
        // 2, 1 and leave 2, 1, 2 behind.
        int const      iNext = Combat.GetNextMove();
        Combat.SetNextMove(iNext == 2 ? 1 : 2);
        return iNext == 2 ? 2 : 1;
    }

    // Turns a press of the primary key into a queued shot and leaves other events to the general
    // key handler, whose result it passes back. Holding the key produces no request here; the
    // shoot state and the auto combo script ask for the key's state themselves.
    std::intptr_t OnMagicMissileHandleInput(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                            std::intptr_t a_iArgument)
    {
        static gCScriptByName const s_CanHandle("CanHandleInput");
        static gCScriptByName const s_KeyPressed("OnPlayerGameKeyPressed");
        gSScriptCall                Call(a_pUnit, a_pSelf, a_pOther);
        if (s_CanHandle(Call.Self, Call.Other, a_iArgument) == 0)
            return 1;
        // Tested before the event is looked at, so a press during a stumble queues no shot.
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

    // Entry state of the spell: step 0 sets up aiming and the held item, step 1 changes to the
    // loop state.
    TSBool PS_MagicMissile(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCAICommand const s_Hold("_AI_HoldInventoryItems");
        Entity                   Self = AIUnitSelf(a_pUnit);
        gCScriptSteps            Steps(a_Stack);
        if (Steps.Run(0))
        {
            int const        iSpell = g_MagicSpellStack(Self);
            PSCastInfo const Spell(g_MagicSpell(Self));
            g_RangedCameraByName(Self, "cam_ranged", true);
            // From here on key events go to the script above, which is found by its registered
            // name.
            Input::SetActionKeyScript(bCString("OnMagicMissileHandleInput"));
            Focus::SetFocusMode(Spell.GetFocusMode());
            // The focus entity and both targets of the caster are cleared, so a target left from
            // an earlier state does not steer the first shot.
            Focus::SetFocusEntity(None);
            Self.SetLookAtTarget(None);
            Self.SetAlignmentTarget(None);
            auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_HoldInventoryItems>();
            if (pRecord)
                pRecord->Set(Self, PSCastInfo(Self).GetCastStack(iSpell), -1, false);
            // A false result leaves the state before step 1, so the loop that accepts shots is not
            // entered yet.
            if (!s_Hold(a_Stack, a_pUnit, pRecord))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
            PSRoutine(Self).AISetState(bCString("PS_MagicMissile_Loop"));
        return TSTrue;
    }

    // Waiting state between shots: it handles one buffered request per call and returns true when
    // that request led somewhere, false when there is nothing to do.
    TSBool PS_MagicMissile_Loop(bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit * a_pUnit)
    {
        Entity Self = AIUnitSelf(a_pUnit);
        // Returning before the buffer is read keeps a queued request in place until the stumble
        // has ended.
        if (PSCombatSystem(Self).IsStumbling())
            return TSFalse;
        UpdatePlayerMovementMode(Self, false, false);
        TSI32 const iAction = gSPlayerActionBuffer::GetAction(Self);
        // The request is taken out before it is judged, so one that no branch below accepts is
        // dropped and does not block those queued behind it.
        gSPlayerActionBuffer::RemoveFirst(Self);
        if (iAction == gEPlayerAction_MagicShoot)
        {
            PSRoutine(Self).AISetState(bCString("PS_MagicMissile_Shoot"));
            return TSTrue;
        }
        // The weapon mode request has to be caught here: its value 24 also lies in the quick slot
        // range of g_RangedCommonRequest, which would treat it as a slot.
        if (iAction == gEPlayerAction_Secondary || iAction == gEPlayerAction_WeaponMode)
        {
            g_RangedBackToNormal(Self);
            return TSTrue;
        }
        return g_RangedCommonRequest(Self, iAction) ? TSTrue : TSFalse;
    }

    // Fires one missile: step 0 tests the cast and starts the move, step 1 decides between another
    // round and the spell's start state.
    TSBool PS_MagicMissile_Shoot(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity        Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            PSRoutine Routine(Self);
            // Set before the move is started, so the callback that refreshes the focus target is
            // already in place during it.
            Routine.AISetLocalCallback(bCString("OnMagicMissileShoot"));
            // The test comes before MissileNextShot, so a refused cast does not use up a turn of
            // the left and right alternation.
            if (!PSCastInfo(g_MagicSpell(Self)).CanCast(Self))
            {
                Routine.AISetState(bCString("PS_MagicMissile_Fail"));
                return TSTrue;
            }
            // MissileNextShot changes the stored move as it is called, so it belongs in this step
            // and must run once per shot.
            if (!g_RangedStartMove(a_Stack, a_pUnit, Self, MissileNextShot(Self)))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // While the key is held the state runs again: the next missile.
        if (Steps.Run(1) && !Input::IsKeyPressed(gEActionKey_PrimaryAction))
            MissileSetStartTask(Self);
        return TSTrue;
    }

    TSBool OnMagicMissileShoot(gCScriptProcessingUnit * a_pUnit)
    {
        UpdatePlayerFocusTarget(AIUnitSelf(a_pUnit), false, false);
        return TSTrue;
    }

    // Decides whether the running move is followed by another shot. It goes on if a shot is queued
    // or the key is still held, and ends quietly when neither is true.
    std::intptr_t OnMagicMissileStartAutoCombo(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                               std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        if (gSPlayerActionBuffer::GetAction(Call.Self) != gEPlayerAction_MagicShoot &&
            !Input::IsKeyPressed(gEActionKey_PrimaryAction))
            return 1;
        // The queued shot is used up here; left in the buffer, it would be fired again by the
        // loop.
        gSPlayerActionBuffer::RemoveFirst(Call.Self);
        // The shot before this one may have used up the mana, so the cast is tested again before
        // the combo continues.
        if (!PSCastInfo(g_MagicSpell(Call.Self)).CanCast(Call.Self))
        {
            PSRoutine(Call.Self).AISetState(bCString("PS_MagicMissile_Fail"));
            return 1;
        }
        MissileNextShot(Call.Self);
        PSCombatSystem(Call.Self).StartComboMove(1);
        return 1;
    }

    // Launches a missile that already exists: the caster comes in as Self, the missile as Other,
    // and the missile's own position is the starting point.
    std::intptr_t ShootMagicMissile(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                    std::intptr_t a_iArgument)
    {
        // The integer argument carries the address of the shot record, so that record must stay
        // alive for the length of the call. Zero becomes a null pointer and is refused below.
        auto const * pShot = reinterpret_cast<gSCombatMoveShootArgs const *>(a_iArgument);
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        if (!pShot || !Call.Other.GetInstance())
            return 0;
        g_MagicLaunch(Call.Self, Call.Other, Call.Other.GetPosition(), 110.0f, 70.0f, *pShot);
        return 1;
    }

    // Common body of the left and right scripts. Other supplies the projectile template, and
    // a_fSide is the signed distance along the caster's X axis.
    std::intptr_t ShootMissileFrom(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                   std::intptr_t a_iArgument, float a_fSide)
    {
        static gCScriptByName const s_Shoot("ShootMagicMissile");
        gSScriptCall                Call(a_pUnit, a_pSelf, a_pOther);
        // Without a shot record the function leaves before Consume, so such a call costs nothing.
        if (a_iArgument == 0)
            return 0;
        int const        iSpell = g_MagicSpellStack(Call.Self);
        PSCastInfo const Spell(g_MagicSpell(Call.Self));
        bCMatrix const   matCaster = Call.Self.GetPose();
        // Starting from identity gives the missile a position but none of the caster's rotation.
        // For an unrotated caster at the origin and a side of -20 the start is (-20, 130, 0).
        bCMatrix         matStart  = bCMatrix::GetIdentity();
        matStart.ModifyTranslation(matCaster.GetTranslation() + matCaster.GetXAxis() * a_fSide +
                                   matCaster.GetYAxis() * 130.0f);
        // Payment happens here, when the missile is released; the shoot state and the auto combo
        // script merely test whether the cast is possible.
        Spell.Consume(Call.Self, iSpell);
        Entity const Missile = Entity::Spawn(g_ProjectileTemplateOf(Call.Other), matStart);
        if (!Missile.GetInstance())
            return 0;
        // Called by name with the new missile as Other and the same shot record, which leads to
        // ShootMagicMissile.
        s_Shoot(Call.Self, Missile, a_iArgument);
        return 1;
    }

    std::intptr_t OnShootMagicMissileLeft(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                          std::intptr_t a_iArgument)
    {
        return ShootMissileFrom(a_pUnit, a_pSelf, a_pOther, a_iArgument, -20.0f);
    }

    // The positive side puts the start along the caster's X axis: (20, 130, 0) for an unrotated
    // caster at the origin.
    std::intptr_t OnShootMagicMissileRight(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                           std::intptr_t a_iArgument)
    {
        return ShootMissileFrom(a_pUnit, a_pSelf, a_pOther, a_iArgument, 20.0f);
    }

    // Shows and announces the refused cast in step 0, then leaves through the spell's start state
    // in step 1.
    TSBool PS_MagicMissile_Fail(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity        Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            EffectSystem::StartEffect(bCString("eff_projectile_NoMana_Release_01"),
                                      Self.GetBonePose(bCString("Slot_Ammo")));
            PSInventory(Self).HoldRightStack(-1);
            PlayerSaySVM(bCString("NoMana"), 3);
            Panelkit::PrintGameLog(eCLocString(bCString("GO_NoMana00")).GetText(), 1, true);
            gSAIPlayAniInstrArgs Args;
            Args.m_pEntity   = Self.GetInstance();
            Args.m_strMotion = Self.GetOverlayAni(bCString("MagicMissile"), 1, g_strPhase_Fail, 0);
            Args.m_fSpeed    = 1.0f;
            // The motion name comes from GetOverlayAni, so the instruction has to be told to play
            // it as an overlay.
            Args.m_bOverlay  = true;
            if (!gCScriptProcessingUnit::sAIPlayAniInstr(&Args, a_pUnit, false))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
            MissileSetStartTask(Self);
        return TSTrue;
    }

    // The factor grows by 10 for each point of the missile skill: a skill of 3 gives 30, a skill
    // of 0 gives 0.
    std::intptr_t OnMagicMissileGetSpeedFactor(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                               std::intptr_t)
    {
        return 10 * PSSkills(gSScriptCall(a_pUnit, a_pSelf, a_pOther).Self).GetMissile();
    }

    // These constant objects register the functions under the texts used above, for instance in
    // AISetState and SetActionKeyScript. Such a text is not checked by the compiler, so a renamed
    // function needs the same change in its registration and wherever the name is written out.
    gCScriptRegistration const s_RegOnMagicMissileGetSpeedFactor("OnMagicMissileGetSpeedFactor",
                                                                 &OnMagicMissileGetSpeedFactor, __FILE__);
    gCScriptRegistration const s_RegOnMagicMissileHandleInput("OnMagicMissileHandleInput", &OnMagicMissileHandleInput,
                                                              __FILE__);
    gCScriptRegistration const s_RegShootMagicMissile("ShootMagicMissile", &ShootMagicMissile, __FILE__);
    gCScriptRegistration const s_RegOnShootMagicMissileLeft("OnShootMagicMissileLeft", &OnShootMagicMissileLeft,
                                                            __FILE__);
    gCScriptRegistration const s_RegOnShootMagicMissileRight("OnShootMagicMissileRight", &OnShootMagicMissileRight,
                                                             __FILE__);
    gCScriptRegistration const s_RegOnMagicMissileStartAutoCombo("OnMagicMissileStartAutoCombo",
                                                                 &OnMagicMissileStartAutoCombo, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnMagicMissileShoot("OnMagicMissileShoot", &OnMagicMissileShoot,
                                                                  __FILE__);
    gCScriptAIStateRegistration const    s_RegPS_MagicMissile("PS_MagicMissile", &PS_MagicMissile, __FILE__);
    gCScriptAIStateRegistration const    s_RegPS_MagicMissile_Loop("PS_MagicMissile_Loop", &PS_MagicMissile_Loop,
                                                                   __FILE__);
    gCScriptAIStateRegistration const    s_RegPS_MagicMissile_Shoot("PS_MagicMissile_Shoot", &PS_MagicMissile_Shoot,
                                                                    __FILE__);
    gCScriptAIStateRegistration const    s_RegPS_MagicMissile_Fail("PS_MagicMissile_Fail", &PS_MagicMissile_Fail,
                                                                   __FILE__);
} // namespace
