/*
 * Turns action events into calls on the player's movement and combat property sets. An event
 * passes the session and camera checks first, then axis amounts are scaled by the mouse
 * sensitivity, then movement hears it before combat. Auto-run feeds the same path: while it is on,
 * each OnFrame call sends a held forward action, and the first call after it ends sends the
 * matching release.
 */
#include "game/input/ts_charactercontrol.h"

#include <cmath>

#include "engine/core/ts_engineoptions.h"

#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/camera/admin/ts_cameraadmin.h"
#include "game/combat/ts_combatsystem_ps.h"
#include "game/input/ts_actionadmin.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "game/session/ts_session.h"

TSBool gCCharacterControl::IsMovementAction(TSU32 a_u32Action)
{
    // Relies on the enum order: the move and turn actions must stay one unbroken run from
    // MoveForward to TurnDown.
    return a_u32Action >= gEActionKey_MoveForward && a_u32Action <= gEActionKey_TurnDown;
}

gSAction gCCharacterControl::ScaleAxis(gSAction const & a_Action)
{
    eSMouseOptions const & Mouse = eSMouseOptions::GetInstance();
    TSBool const           bX =
        a_Action.m_u32ActionKey == gEActionKey_TurnLeft || a_Action.m_u32ActionKey == gEActionKey_TurnRight;
    TSF32 fSensitivity = bX ? Mouse.m_SensitivityX.Get() : Mouse.m_SensitivityY.Get();
    // A sensitivity that is no number or below 0 counts as the default.
    if (!std::isfinite(fSensitivity) || fSensitivity < 0.0f)
        fSensitivity = ms_fDefaultSensitivity;
    gSAction Scaled = a_Action;
    // Scaling is relative to the default, so the default sensitivity leaves the amount as it is,
    // twice the default doubles it and 0 mutes the axis.
    Scaled.m_fValue *= fSensitivity / ms_fDefaultSensitivity;
    return Scaled;
}

TSBool gCCharacterControl::OnAction(gSAction const & a_Action)
{
    gCSession * pSession = gCSession::GetInstance();
    return OnAction(a_Action, pSession ? pSession->GetPlayer() : nullptr);
}

TSBool gCCharacterControl::OnAction(gSAction const & a_Action, eCDynamicEntity * a_pPlayer)
{
    if (!a_pPlayer || a_Action.m_u32ActionKey >= gEActionKey_Count)
        return TSFalse;
    gCSession const * pSession = gCSession::GetInstance();
    TSBool const      bMove    = IsMovementAction(a_Action.m_u32ActionKey);
    // Within the movement range, everything from TurnLeft up counts as turning and is checked
    // against the camera's rotation switch instead of its move switch.
    TSBool const      bTurn    = a_Action.m_u32ActionKey >= gEActionKey_TurnLeft && bMove;
    auto *            pMovement =
        static_cast<gCCharacterMovement_PS *>(a_pPlayer->GetPropertySet(eEPropertySetType_CharacterMovement));
    // A released key always arrives, so that no key stays held in the wishes.
    if (bMove && a_Action.m_u32Kind != gEActionKind_Released)
    {
        TSBool bDrop = pSession && !pSession->CanPlayerMove();
        // The camera type decides whether the keys move and turn the player.
        if (gCCameraAdmin const * pCamera = gCCameraAdmin::GetInstance())
            bDrop = bDrop ||
                    (bTurn ? !pCamera->IsCharacterControlRotationEnabled() : !pCamera->IsCharacterControlMoveEnabled());
        if (bDrop)
        {
            // A wish held from before the switch ends with it.
            if (pMovement && a_Action.m_u32Kind != gEActionKind_Axis)
                pMovement->OnAction(gSAction(a_Action.m_u32ActionKey, gEActionKind_Released, a_Action.m_fTime));
            return TSFalse;
        }
    }
    // A blocked press has already returned above, so it leaves auto-run on. Only the flag changes
    // here; the next OnFrame sends the forward release.
    if (a_Action.m_u32ActionKey == gEActionKey_MoveBackward && a_Action.m_u32Kind == gEActionKind_Pressed)
        m_bAutoRun = TSFalse;
    if (!pMovement)
        return TSFalse;
    gSAction const Action = a_Action.m_u32Kind == gEActionKind_Axis ? ScaleAxis(a_Action) : a_Action;
    pMovement->OnAction(Action);
    if (auto * pCombat = static_cast<gCCombatSystem_PS *>(a_pPlayer->GetPropertySet(eEPropertySetType_CombatSystem)))
        pCombat->OnAction(Action);
    return TSTrue;
}

void gCCharacterControl::EndWish(gSAction const & a_Action, eCDynamicEntity * a_pPlayer)
{
    // Passes on movement releases only, without the session and camera checks, and leaves combat
    // and auto-run untouched.
    if (!a_pPlayer || a_Action.m_u32Kind != gEActionKind_Released || !IsMovementAction(a_Action.m_u32ActionKey))
        return;
    if (auto * pMovement =
            static_cast<gCCharacterMovement_PS *>(a_pPlayer->GetPropertySet(eEPropertySetType_CharacterMovement)))
        pMovement->OnAction(a_Action);
}

void gCCharacterControl::OnFrame(TSF32 a_fSeconds, eCDynamicEntity * a_pPlayer)
{
    if (!m_bAutoRun)
    {
        // Auto-run's forward wish ends with it, unless the key itself is down.
        gCActionAdmin const * pAdmin = gCActionAdmin::GetInstance();
        // Must run before the resets below, since the release carries the accumulated auto-run
        // time.
        if (m_bAutoRunSent && !(pAdmin && pAdmin->IsKeyPressed(gEActionKey_MoveForward)))
            OnAction(gSAction(gEActionKey_MoveForward, gEActionKind_Released, m_fAutoRunTime), a_pPlayer);
        m_fAutoRunTime = 0.0f;
        m_bAutoRunSent = TSFalse;
        return;
    }
    // The time grows over the whole run: two frames of 0.02 s send 0.02, then 0.04.
    m_fAutoRunTime += a_fSeconds;
    m_bAutoRunSent = TSTrue;
    OnAction(gSAction(gEActionKey_MoveForward, gEActionKind_Held, m_fAutoRunTime), a_pPlayer);
}
