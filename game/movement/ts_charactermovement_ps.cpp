#include "game/movement/ts_charactermovement_ps.h"

#include <cmath>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/core/ts_timer.h"
#include "game/camera/ts_cameraadmin.h"
#include "game/session/ts_session.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCharacterMovement_PS, eCEntityPropertySet)
{
    TS_PROPERTY_MEMBER(gCCharacterMovement_PS, m_fForwardSpeedMax, "ForwardSpeedMax");
    TS_PROPERTY_MEMBER(gCCharacterMovement_PS, m_fStepHeight, "StepHeight");
    TS_PROPERTY_MEMBER(gCCharacterMovement_PS, m_bForceGroundAlignment, "ForceGroundAlignment");
    TS_PROPERTY_MEMBER(gCCharacterMovement_PS, m_bDisableRotation, "DisableRotation");
    TS_PROPERTY_MEMBER(gCCharacterMovement_PS, m_bDisableTranslation, "DisableTranslation");
}

namespace
{
    constexpr TSU16 g_u16Version     = 1;
    constexpr TSU16 g_u16SaveVersion = 1;
    // u16 version, mode, last mode (i32 each), fall distance, yaw (f32), u8 gravity.
    constexpr TSU32 g_u32SaveSize = 2 + 4 + 4 + 4 + 4 + 1;
    constexpr TSF32 g_fPi         = 3.14159265358979f;

    TSBool IsKnownMode(TSI32 a_iMode)
    {
        return a_iMode >= gECharMovementMode_None && a_iMode < gECharMovementMode_Count;
    }
} // namespace

gCCharacterMovement_PS::gCCharacterMovement_PS()
{
    m_Processor.SetOwner(this);
}

gCCharacterMovement_PS::~gCCharacterMovement_PS()
{
    eCProcessor::GetInstance().Unregister(&m_Processor);
}

bEResult gCCharacterMovement_PS::PostInitializeProperties()
{
    m_fForwardSpeedMax = ms_fDefaultSpeed;
    m_fStepHeight      = ms_fDefaultStepHeight;
    return eCEntityPropertySet::PostInitializeProperties();
}

TSU16 gCCharacterMovement_PS::GetVersion() const
{
    return g_u16Version;
}

TSBool gCCharacterMovement_PS::OnRead(bCIStream & a_Stream)
{
    return ReadOwnVersionAndBase(a_Stream);
}

TSBool gCCharacterMovement_PS::OnWrite(bCOStream & a_Stream)
{
    return WriteOwnVersionAndBase(a_Stream, g_u16Version);
}

eCEntityPropertySet::eEPSSaveGameRelevance gCCharacterMovement_PS::GetSaveGameRelevance()
{
    return eEPSSaveGameRelevance_Data;
}

bEResult gCCharacterMovement_PS::WriteSaveGame(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16SaveVersion);
    a_Stream.Write(static_cast<TSI32>(m_enuMode));
    a_Stream.Write(static_cast<TSI32>(m_enuLastMode));
    a_Stream.Write(m_fFallDistance);
    a_Stream.Write(m_fYaw);
    a_Stream.Write(static_cast<TSU8>(m_bGravitation ? 1 : 0));
    return a_Stream.IsWriteFailed() ? bEResult_False : bEResult_Ok;
}

bEResult gCCharacterMovement_PS::ReadSaveGame(bCIStream & a_Stream)
{
    if (a_Stream.GetRemainingSize() < g_u32SaveSize)
    {
        a_Stream.SetFailed();
        return bEResult_False;
    }
    TSU16 u16Version = 0;
    TSI32 iMode = 0, iLastMode = 0;
    TSF32 fFall = 0.0f, fYaw = 0.0f;
    TSU8  u8Gravity = 0;
    a_Stream.Read(u16Version);
    a_Stream.Read(iMode);
    a_Stream.Read(iLastMode);
    a_Stream.Read(fFall);
    a_Stream.Read(fYaw);
    a_Stream.Read(u8Gravity);
    if (u16Version != g_u16SaveVersion || !IsKnownMode(iMode) || !IsKnownMode(iLastMode) || !std::isfinite(fFall) ||
        !std::isfinite(fYaw) || u8Gravity > 1)
    {
        a_Stream.SetFailed();
        return bEResult_False;
    }
    m_enuMode       = static_cast<gECharMovementMode>(iMode);
    m_enuLastMode   = static_cast<gECharMovementMode>(iLastMode);
    m_fFallDistance = fFall;
    m_fYaw          = std::fmod(fYaw, 360.0f);
    m_bYawKnown     = TSTrue;
    m_bGravitation  = u8Gravity != 0;
    return bEResult_Ok;
}

void gCCharacterMovement_PS::OnProcess()
{
    Step(eCTimer::GetInstance().GetFrameTimeInSeconds());
}

eCGeometryEntity * gCCharacterMovement_PS::GetGeometryEntity()
{
    return dynamic_cast<eCGeometryEntity *>(GetEntity());
}

TSBool gCCharacterMovement_PS::GetMovementIsControledByPlayer() const
{
    gCSession const * pSession = gCSession::GetInstance();
    eCEntity const *  pEntity  = GetEntity();
    return pSession && pEntity && static_cast<eCEntity const *>(pSession->GetPlayer()) == pEntity;
}

TSBool gCCharacterMovement_PS::IsInMovingState() const
{
    switch (static_cast<TSI32>(m_enuMode))
    {
    case 2:
    case 3:
    case 4:
    case 5:
    case 8:
    case 11:
    case 12:
    case 13:
        return TSTrue;
    default:
        return TSFalse;
    }
}

TSF32 gCCharacterMovement_PS::GetSpeedByMode(gECharMovementMode a_enuMode) const
{
    TSF32 const fMax = m_fForwardSpeedMax > 0.0f && std::isfinite(m_fForwardSpeedMax) ? m_fForwardSpeedMax : 0.0f;
    switch (a_enuMode)
    {
    case gECharMovementMode_Sneak:
        return fMax * 0.25f;
    case gECharMovementMode_Walk:
        return fMax * 0.5f;
    case gECharMovementMode_Run:
    case gECharMovementMode_Jump:
        return fMax;
    case gECharMovementMode_Sprint:
        return fMax * 1.5f;
    default:
        return 0.0f;
    }
}

void gCCharacterMovement_PS::SetMovementMode(gECharMovementMode a_enuMode)
{
    if (!IsKnownMode(a_enuMode) || a_enuMode == m_enuMode)
        return;
    m_enuLastMode = m_enuMode;
    m_enuMode     = a_enuMode;
    // "OnMovementModeChanged" runs through the script admin, which the game
    // has not yet.
}

void gCCharacterMovement_PS::StopMovement(TSBool a_bSettle)
{
    m_iForward  = 0;
    m_iRight    = 0;
    m_fTurnKeys = 0.0f;
    m_fTurnAxis = 0.0f;
    for (TSBool & bHeld : m_arrHeld)
        bHeld = TSFalse;
    if (!IsFalling())
        SetMovementMode(gECharMovementMode_Stand);
    if (a_bSettle)
        if (eCGeometryEntity * pEntity = GetGeometryEntity())
            m_vecGoal = pEntity->GetWorldPosition();
}

TSBool gCCharacterMovement_PS::GetDistToGround(bCVector const &, TSF32 & a_fDistance, TSBool)
{
    // The physics scene's ray query tells neither where it hit nor (so far)
    // that it hit at all: a character asking it would fall through every
    // floor. Until it answers with a hit point, the ground is where the
    // character stands.
    a_fDistance = 0.0f;
    return TSTrue;
}

void gCCharacterMovement_PS::OnAction(gSAction const & a_Action)
{
    TSU32 const u32Key = a_Action.m_u32ActionKey;
    if (u32Key >= gEActionKey_Count)
        return;
    switch (a_Action.m_u32Kind)
    {
    case gEActionKind_Pressed:
    case gEActionKind_Held:
        m_arrHeld[u32Key] = TSTrue;
        break;
    case gEActionKind_Released:
        m_arrHeld[u32Key] = TSFalse;
        break;
    case gEActionKind_Axis:
        if (u32Key == gEActionKey_TurnRight && std::isfinite(a_Action.m_fValue))
            m_fTurnAxis += a_Action.m_fValue * ms_fMouseTurn;
        break;
    default:
        break;
    }
}

void gCCharacterMovement_PS::Step(TSF32 a_fSeconds)
{
    eCGeometryEntity * pEntity = GetGeometryEntity();
    if (!pEntity || !(a_fSeconds > 0.0f) || a_fSeconds > 1.0f)
        return;
    bCMatrix matWorld = pEntity->GetWorldMatrix();
    if (!m_bYawKnown)
    {
        bCVector const & vecZ = matWorld.GetZAxis();
        m_fYaw                = std::atan2(vecZ.GetX(), vecZ.GetZ()) * 180.0f / g_fPi;
        m_bYawKnown           = TSTrue;
    }
    m_iForward  = (m_arrHeld[gEActionKey_MoveForward] ? 1 : 0) - (m_arrHeld[gEActionKey_MoveBackward] ? 1 : 0);
    m_iRight    = (m_arrHeld[gEActionKey_MoveRight] ? 1 : 0) - (m_arrHeld[gEActionKey_MoveLeft] ? 1 : 0);
    m_bWalk     = m_arrHeld[gEActionKey_Walk];
    m_fTurnKeys = (m_arrHeld[gEActionKey_TurnRight] ? 1.0f : 0.0f) - (m_arrHeld[gEActionKey_TurnLeft] ? 1.0f : 0.0f);

    if (!m_bDisableRotation)
        m_fYaw = std::fmod(m_fYaw + m_fTurnKeys * ms_fTurnSpeed * a_fSeconds + m_fTurnAxis, 360.0f);
    m_fTurnAxis = 0.0f;
    // The yaw the movement keys are read in: the character's own, or the
    // camera's when the camera type asks for moves in camera space (the
    // character then faces where it goes) or turns in camera space (the
    // moving character then faces the camera's way).
    TSF32        fMoveYaw = m_fYaw;
    TSBool const bWish    = (m_iForward != 0 || m_iRight != 0) && !m_bDisableTranslation;
    if (gCCameraAdmin const * pCamera = GetMovementIsControledByPlayer() ? gCCameraAdmin::GetInstance() : nullptr)
    {
        bCMatrix matCamera;
        if (pCamera->GetCameraMatrix(matCamera))
        {
            bCVector const & vecView    = matCamera.GetZAxis();
            TSF32 const      fCameraYaw = std::atan2(vecView.GetX(), vecView.GetZ()) * 180.0f / g_fPi;
            if (pCamera->IsCharacterMoveInCameraSpaceEnabled())
            {
                fMoveYaw = fCameraYaw;
                if (bWish && !m_bDisableRotation)
                    m_fYaw = fCameraYaw +
                             std::atan2(static_cast<TSF32>(m_iRight), static_cast<TSF32>(m_iForward)) * 180.0f / g_fPi;
            }
            else if (pCamera->IsCharacterRotationInCameraSpaceEnabled() && bWish && !m_bDisableRotation)
                m_fYaw = fMoveYaw = fCameraYaw;
        }
    }
    TSF32 const    fRad = m_fYaw * g_fPi / 180.0f;
    bCVector const vecFacing(std::sin(fRad), 0.0f, std::cos(fRad));
    bCVector const vecFacingRight(std::cos(fRad), 0.0f, -std::sin(fRad));
    TSF32 const    fMoveRad = fMoveYaw * g_fPi / 180.0f;
    bCVector const vecForward(std::sin(fMoveRad), 0.0f, std::cos(fMoveRad));
    bCVector const vecRight(std::cos(fMoveRad), 0.0f, -std::sin(fMoveRad));

    bCVector vecPos = matWorld.GetTranslation();
    if (!IsFalling())
    {
        TSBool const bMoving = (m_iForward != 0 || m_iRight != 0) && !m_bDisableTranslation;
        SetMovementMode(bMoving ? (m_bWalk ? gECharMovementMode_Walk : gECharMovementMode_Run)
                                : gECharMovementMode_Stand);
        if (bMoving)
        {
            TSF32 const fScale = (m_iForward != 0 && m_iRight != 0) ? 0.70710678f : 1.0f;
            TSF32 const fDist  = GetSpeedByMode(m_enuMode) * a_fSeconds * fScale;
            vecPos += vecForward * (static_cast<TSF32>(m_iForward) * fDist);
            vecPos += vecRight * (static_cast<TSF32>(m_iRight) * fDist);
        }
    }
    if (!m_bKinematicTest)
    {
        TSF32        fGround = 0.0f;
        TSBool const bGround = GetDistToGround(vecPos, fGround, TSTrue) && std::isfinite(fGround);
        if (bGround && fGround <= m_fStepHeight)
        {
            vecPos.AccessY() -= fGround;
            if (IsFalling())
            {
                // The last part of a fall counts to its distance.
                m_fFallDistance += fGround;
                SetMovementMode(gECharMovementMode_Run);
            }
            m_fFallSpeed  = 0.0f;
            m_bFloorFixed = TSTrue;
        }
        else if (m_bGravitation)
        {
            SetMovementMode(gECharMovementMode_Fall);
            m_fFallSpeed = std::fmin(m_fFallSpeed + ms_fGravity * a_fSeconds, ms_fMaxFallSpeed);
            // Never through the ground below: the fall ends on it.
            TSF32 fDrop = m_fFallSpeed * a_fSeconds;
            if (bGround && fGround < fDrop)
                fDrop = fGround;
            vecPos.AccessY() -= fDrop;
            m_fFallDistance += fDrop;
            m_bFloorFixed = TSFalse;
        }
    }
    matWorld.ModifyXAxis(vecFacingRight);
    matWorld.ModifyYAxis(bCVector(0.0f, 1.0f, 0.0f));
    matWorld.ModifyZAxis(vecFacing);
    matWorld.AccessTranslation() = vecPos;
    pEntity->SetWorldMatrix(matWorld);
}
