#include "game/movement/ts_charactermovement_ps.h"

#include <algorithm>
#include <cmath>

#include "bedrock/kernel/ts_messageadmin.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_capsule.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/physics/admin/ts_iphysicssweepcallback.h"
#include "engine/components/physics/admin/ts_physicqueryreport.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/physics/admin/ts_tracerayflags.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"
#include "engine/components/physics/ts_rigidbody_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/ts_physicshooks.h"
#include "engine/core/ts_scriptproxy.h"
#include "engine/core/ts_timer.h"
#include "game/camera/admin/ts_cameraadmin.h"
#include "game/combat/ts_damage_ps.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/navigation/propertysets/ts_waterzone_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "game/session/ts_session.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCharacterMovement_PS, eCEntityPropertySet)
{
    TS_PROPERTY_MEMBER(gCCharacterMovement_PS, m_fForwardSpeedMax, "ForwardSpeedMax");
    TS_PROPERTY_MEMBER(gCCharacterMovement_PS, m_fStepHeight, "StepHeight");
    TS_PROPERTY_MEMBER(gCCharacterMovement_PS, m_bForceGroundAlignment, "ForceGroundAlignment");
    TS_PROPERTY_MEMBER(gCCharacterMovement_PS, m_bDisableRotation, "DisableRotation");
    TS_PROPERTY_MEMBER(gCCharacterMovement_PS, m_bDisableTranslation, "DisableTranslation");
}

static_assert(gCCharacterMovement_PS::ms_u32GroundRayFlags ==
                  (eETraceRayFlag_Static | eETraceRayFlag_Dynamic | eETraceRayFlag_Impact | eETraceRayFlag_Distance),
              "the ground ray's flags");

namespace
{
    constexpr TSU16 g_u16Version = 1;
    // Version 1: u16 version, mode, last mode (i32 each), fall distance, yaw
    // (f32), u8 gravity. Version 2 adds the state a character carries from
    // frame to frame (see WriteSaveGame) and a jump's remaining poses.
    // Version 3 adds, after the poses, a u8: whether the player is on a goto
    // walk (a game saved while an interaction walks him finishes the walk).
    constexpr TSU16 g_u16SaveVersion    = 3;
    constexpr TSU32 g_u32SaveSizeV1     = 2 + 4 + 4 + 4 + 4 + 1;
    constexpr TSU32 g_u32SaveSizeV2More = 4 + 1 + (1 + 1 + 12) + (1 + 12 + 16) + 4 + 4 + 4 + 12 + (1 + 12 + 16) + 4 + 4;
    constexpr TSU32 g_u32PoseSize       = 12 + 16;
    constexpr TSF32 g_fPi               = 3.14159265358979f;
    constexpr TSF32 g_fBoundsSlack      = 0.01f; // cm
    constexpr TSF32 g_fCeilingRayLift   = 1.0f;  // cm

    // A walker's move is at most this many sweeps: the way to the first
    // wall and a slide along each wall met after it (a corner takes two).
    constexpr TSI32 g_iWalkSweeps = 4;

    // Which of the sweep's hits stop a walker: not another character (the
    // navigation keeps characters apart), and not a shape it stood in at
    // the start of its move and moves out of, so that it can leave it.
    class CWalkSweepFilter final : public eIPhysicsSweepCallback
    {
    public:
        bool AcceptHit(eCGeometryEntity * a_pEntity) override
        {
            if (!a_pEntity)
                return false;
            for (TSI32 i = 0; i < m_iLeft; ++i)
                if (m_arrLeft[i] == a_pEntity)
                    return false;
            return !a_pEntity->GetPropertySet(eEPropertySetType_CharacterMovement);
        }
        void Leave(eCGeometryEntity * a_pEntity)
        {
            if (a_pEntity && m_iLeft < g_iWalkSweeps)
                m_arrLeft[m_iLeft++] = a_pEntity;
        }

    private:
        eCGeometryEntity * m_arrLeft[g_iWalkSweeps] = {};
        TSI32              m_iLeft                  = 0;
    };

    TSBool IsFiniteVector(bCVector const & a_vec)
    {
        return std::isfinite(a_vec.GetX()) && std::isfinite(a_vec.GetY()) && std::isfinite(a_vec.GetZ());
    }

    TSBool IsKnownMode(TSI32 a_iMode)
    {
        return a_iMode >= gECharMovementMode_None && a_iMode < gECharMovementMode_Count;
    }

    void WriteVector(bCOStream & a_Stream, bCVector const & a_vecValue)
    {
        a_Stream.Write(a_vecValue.GetX());
        a_Stream.Write(a_vecValue.GetY());
        a_Stream.Write(a_vecValue.GetZ());
    }

    void WriteMotion(bCOStream & a_Stream, bCMotion const & a_Pose)
    {
        WriteVector(a_Stream, a_Pose.GetPosition());
        bCQuaternion const & quatRotation = a_Pose.GetRotation();
        a_Stream.Write(quatRotation.GetX());
        a_Stream.Write(quatRotation.GetY());
        a_Stream.Write(quatRotation.GetZ());
        a_Stream.Write(quatRotation.GetW());
    }

    // Reads a chunk's values and remembers whether each was sound: finite
    // floats, flags of 0 or 1.
    class CChunkReader
    {
    public:
        explicit CChunkReader(bCIStream & a_Stream) : m_Stream(a_Stream) {}
        TSF32 Float()
        {
            TSF32 fValue = 0.0f;
            m_Stream.Read(fValue);
            m_bSound = m_bSound && std::isfinite(fValue);
            return m_bSound ? fValue : 0.0f;
        }
        TSBool Flag()
        {
            TSU8 u8Value = 0;
            m_Stream.Read(u8Value);
            m_bSound = m_bSound && u8Value <= 1;
            return u8Value == 1;
        }
        bCVector Vector()
        {
            TSF32 const fX = Float(), fY = Float(), fZ = Float();
            return bCVector(fX, fY, fZ);
        }
        bCMotion Motion()
        {
            bCVector const vecPosition = Vector();
            TSF32 const    fX = Float(), fY = Float(), fZ = Float(), fW = Float();
            return bCMotion(vecPosition, bCQuaternion(fX, fY, fZ, fW));
        }
        void   Refuse() { m_bSound = TSFalse; }
        TSBool IsSound() const { return m_bSound && !m_Stream.IsFailed(); }

    private:
        bCIStream & m_Stream;
        TSBool      m_bSound = TSTrue;
    };
} // namespace

gCCharacterMovement_PS::gCCharacterMovement_PS()
{
    m_Processor.SetOwner(this);
    // As the class registry's binding leaves a new object.
    gCCharacterMovement_PS::PostInitializeProperties();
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
    // Version 2: the fall, the goals, the ground bias, the half-speed timer,
    // the slide, the look-at, the additional velocity and a jump's poses.
    a_Stream.Write(m_fFallSpeed);
    a_Stream.Write(static_cast<TSU8>(m_bFloorFixed ? 1 : 0));
    a_Stream.Write(static_cast<TSU8>(m_bHasGoal ? 1 : 0));
    a_Stream.Write(static_cast<TSU8>(m_bOnTheWay ? 1 : 0));
    WriteVector(a_Stream, m_vecGoal);
    a_Stream.Write(static_cast<TSU8>(m_bHasLatest ? 1 : 0));
    WriteMotion(a_Stream, m_LatestGoal);
    a_Stream.Write(m_fGroundBias);
    a_Stream.Write(m_fHalfSpeedTimer);
    a_Stream.Write(m_fSlideDistance);
    WriteVector(a_Stream, m_vecAlignLookAt);
    a_Stream.Write(static_cast<TSU8>(m_AddVelo.m_bActive ? 1 : 0));
    WriteVector(a_Stream, m_AddVelo.m_vecVelocity);
    a_Stream.Write(m_AddVelo.m_fFadeIn);
    a_Stream.Write(m_AddVelo.m_fDuration);
    a_Stream.Write(m_AddVelo.m_fFadeOut);
    a_Stream.Write(m_AddVelo.m_fAge);
    a_Stream.Write(static_cast<TSI32>(m_iJumpPose));
    a_Stream.Write(static_cast<TSU32>(m_arrJumpPoses.GetCount()));
    for (TSI32 i = 0; i < static_cast<TSI32>(m_arrJumpPoses.GetCount()); ++i)
        WriteMotion(a_Stream, m_arrJumpPoses[i]);
    a_Stream.Write(static_cast<TSU8>(m_bGotoWalk ? 1 : 0));
    return a_Stream.IsWriteFailed() ? bEResult_False : bEResult_Ok;
}

bEResult gCCharacterMovement_PS::ReadSaveGame(bCIStream & a_Stream)
{
    // Everything is read into a copy first: a refused chunk changes nothing.
    auto Refuse = [&a_Stream]()
    {
        a_Stream.SetFailed();
        return bEResult_False;
    };
    if (a_Stream.GetRemainingSize() < static_cast<TSI64>(g_u32SaveSizeV1))
        return Refuse();
    TSU16 u16Version = 0;
    TSI32 iMode = 0, iLastMode = 0;
    a_Stream.Read(u16Version);
    if (u16Version < 1 || u16Version > g_u16SaveVersion)
        return Refuse();
    if (u16Version >= 2 && a_Stream.GetRemainingSize() < static_cast<TSI64>(g_u32SaveSizeV1 - 2 + g_u32SaveSizeV2More))
        return Refuse();
    a_Stream.Read(iMode);
    a_Stream.Read(iLastMode);
    CChunkReader Reader(a_Stream);
    TSF32 const  fFall    = Reader.Float();
    TSF32 const  fYaw     = Reader.Float();
    TSBool const bGravity = Reader.Flag();
    if (!IsKnownMode(iMode) || !IsKnownMode(iLastMode))
        Reader.Refuse();
    // An old chunk leaves the rest as a new character has it.
    TSF32                fFallSpeed = 0.0f, fBias = 0.0f, fHalfSpeed = 0.0f, fSlide = 0.0f;
    TSBool               bFloorFixed = TSTrue, bHasGoal = TSFalse, bOnTheWay = TSFalse, bHasLatest = TSFalse;
    bCVector             vecGoal(0.0f, 0.0f, 0.0f), vecLookAt(0.0f, 0.0f, 0.0f);
    bCMotion             Latest(bCVector(0.0f, 0.0f, 0.0f), bCQuaternion(0.0f, 0.0f, 0.0f, 1.0f));
    SAddVelo             AddVelo;
    TSI32                iJumpPose = -1;
    bTValArray<bCMotion> arrPoses;
    TSBool               bGotoWalk = TSFalse;
    if (u16Version >= 2)
    {
        fFallSpeed            = Reader.Float();
        bFloorFixed           = Reader.Flag();
        bHasGoal              = Reader.Flag();
        bOnTheWay             = Reader.Flag();
        vecGoal               = Reader.Vector();
        bHasLatest            = Reader.Flag();
        Latest                = Reader.Motion();
        fBias                 = Reader.Float();
        fHalfSpeed            = Reader.Float();
        fSlide                = Reader.Float();
        vecLookAt             = Reader.Vector();
        AddVelo.m_bActive     = Reader.Flag();
        AddVelo.m_vecVelocity = Reader.Vector();
        AddVelo.m_fFadeIn     = Reader.Float();
        AddVelo.m_fDuration   = Reader.Float();
        AddVelo.m_fFadeOut    = Reader.Float();
        AddVelo.m_fAge        = Reader.Float();
        TSU32 u32Poses        = 0;
        a_Stream.Read(iJumpPose);
        a_Stream.Read(u32Poses);
        // The count is checked against the bytes left before anything is
        // allocated; the pose in progress must be one of them.
        TSI64 const iLeft = a_Stream.GetRemainingSize();
        if (!Reader.IsSound() || iLeft < 0 ||
            static_cast<TSU64>(u32Poses) * g_u32PoseSize > static_cast<TSU64>(iLeft) ||
            (u32Poses == 0 ? iJumpPose != -1 : (iJumpPose < 0 || static_cast<TSU32>(iJumpPose) >= u32Poses)))
            return Refuse();
        for (TSU32 i = 0; i < u32Poses; ++i)
            arrPoses.Add(Reader.Motion());
        if (u16Version >= 3)
        {
            if (a_Stream.GetRemainingSize() < 1)
                return Refuse();
            bGotoWalk = Reader.Flag();
        }
        if (fFallSpeed < 0.0f || fHalfSpeed < 0.0f || fSlide < 0.0f || AddVelo.m_fFadeIn < 0.0f ||
            AddVelo.m_fDuration < 0.0f || AddVelo.m_fFadeOut < 0.0f || AddVelo.m_fAge < 0.0f)
            Reader.Refuse();
        if (!AddVelo.m_bActive)
            AddVelo = SAddVelo{};
    }
    if (!Reader.IsSound())
        return Refuse();
    m_enuMode         = static_cast<gECharMovementMode>(iMode);
    m_enuLastMode     = static_cast<gECharMovementMode>(iLastMode);
    m_fFallDistance   = fFall;
    m_fYaw            = std::fmod(fYaw, 360.0f);
    m_bYawKnown       = TSTrue;
    m_bGravitation    = bGravity;
    m_fFallSpeed      = std::fmin(fFallSpeed, ms_fMaxFallSpeed);
    m_bFloorFixed     = bFloorFixed;
    m_bHasGoal        = bHasGoal;
    m_bOnTheWay       = bOnTheWay;
    m_vecGoal         = vecGoal;
    m_bHasLatest      = bHasLatest;
    m_LatestGoal      = Latest;
    m_fGroundBias     = fBias;
    m_fHalfSpeedTimer = fHalfSpeed;
    m_fSlideDistance  = fSlide;
    m_vecAlignLookAt  = vecLookAt;
    m_AddVelo         = AddVelo;
    m_iJumpPose       = iJumpPose;
    m_arrJumpPoses    = arrPoses;
    m_bGotoWalk       = bGotoWalk;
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
    // Climbing and the end of an additional velocity stop it at once.
    if (a_enuMode == gECharMovementMode_JumpUp || a_enuMode == gECharMovementMode_EndVelo)
        m_AddVelo = SAddVelo{};
    // A climb starts with mode 7 after a climb test that found a ledge; each
    // test starts at most one. The ledge stays ready while the character
    // keeps to the ground: between the player's jump key (the test) and his
    // climbing state his states set his running mode and the movement his
    // standing one, every frame. Off the ground it is gone.
    m_iClimbStage = 0;
    if (a_enuMode == gECharMovementMode_JumpUp && m_bClimbReady)
        if (eCGeometryEntity * pEntity = GetGeometryEntity())
        {
            m_iClimbStage  = 1;
            m_vecClimbFrom = pEntity->GetWorldPosition();
        }
    bool const bOnTheGround = a_enuMode >= gECharMovementMode_Stand && a_enuMode <= gECharMovementMode_Sprint;
    if (!bOnTheGround)
        m_bClimbReady = TSFalse;
    if (a_enuMode == gECharMovementMode_Levitate)
    {
        m_bLevitationAloft  = TSFalse;
        m_bLevitationBounds = TSFalse;
        m_fLevitationUp     = 0.0f;
    }
    static eCScriptProxyScript const s_ModeChanged(bCString("OnMovementModeChanged"));
    s_ModeChanged.CallScript(GetEntity(), nullptr, 0);
}

void gCCharacterMovement_PS::StopMovement(TSBool a_bSettle)
{
    // A stopped character stands still from now on.
    m_vecLocalVelocity = bCVector(0.0f, 0.0f, 0.0f);
    m_iForward         = 0;
    m_iRight           = 0;
    m_fTurnKeys        = 0.0f;
    m_fTurnAxis        = 0.0f;
    for (TSBool & bHeld : m_arrHeld)
        bHeld = TSFalse;
    if (!IsFalling())
        SetMovementMode(gECharMovementMode_Stand);
    m_iJumpPose = -1;
    m_arrJumpPoses.RemoveAll();
    m_bOnTheWay = TSFalse;
    if (a_bSettle)
        if (eCGeometryEntity * pEntity = GetGeometryEntity())
        {
            // The goal pose is where the character stands, as it faces, and
            // its body is placed there at rest.
            bCMatrix const & matWorld = pEntity->GetWorldMatrix();
            m_vecGoal                 = matWorld.GetTranslation();
            m_bHasGoal                = TSTrue;
            m_LatestGoal              = bCMotion(m_vecGoal, bCQuaternion(matWorld.GetRotation()));
            m_bHasLatest              = TSTrue;
            if (eCRigidBody_PS * pBody = GetRigidBody())
            {
                pBody->SetPose(matWorld);
                pBody->StopMotion();
                pBody->SetFixedStepTranslation(m_vecGoal);
            }
        }
    if (!a_bSettle)
        m_bHasGoal = TSFalse;
}

void gCCharacterMovement_PS::WatchProgress(bCVector const & a_vecPos, TSF32 a_fSeconds)
{
    TSF32 const  fDX = a_vecPos.GetX() - m_vecStuckFrom.GetX(), fDZ = a_vecPos.GetZ() - m_vecStuckFrom.GetZ();
    TSBool const bPending = m_bHasGoal && !IsMovedByKeys() && !IsInFreeNavigationJump() &&
                            !GetGoalReached(TSFalse, TSTrue, TSTrue) && !IsOwnerDead();
    if (!bPending || fDX * fDX + fDZ * fDZ >= ms_fStuckDistance * ms_fStuckDistance)
    {
        m_vecStuckFrom = a_vecPos;
        m_fStuckTime   = 0.0f;
        m_bStuck       = TSFalse;
        return;
    }
    m_fStuckTime += a_fSeconds;
    if (m_fStuckTime < ms_fStuckTime || m_bStuck)
        return;
    m_bStuck                 = TSTrue;
    eCEntity const * pEntity = GetEntity();
    bCString const   strLine =
        bCString::GetFormattedString("C: character %s got stuck at position (%f/%f/%f)",
                                     pEntity ? pEntity->GetName().GetText() : "", static_cast<double>(a_vecPos.GetX()),
                                     static_cast<double>(a_vecPos.GetY()), static_cast<double>(a_vecPos.GetZ()));
    // Logged as a warning of the game.
    bCMessageAdmin::GetInstance().OnMessage(static_cast<bEMessageTypes>(2), strLine.GetText(), nullptr, nullptr, 0,
                                            __LINE__);
    WantJumpToNextNavPoint();
}

void gCCharacterMovement_PS::WantJumpToNextNavPoint()
{
    // Without a navigation component, or without a running goto, nobody
    // moves the character on: the log line is all.
    gCNavigation_PS * pNavigation = GetNavigation();
    if (pNavigation && pNavigation->GetGotoStatus() == gEGotoStatus_GotoRunning)
        pNavigation->SetJumpToNextNavPointWanted(TSTrue);
}

gCNavigation_PS * gCCharacterMovement_PS::GetNavigation()
{
    eCEntity * pEntity = GetEntity();
    return pEntity ? dynamic_cast<gCNavigation_PS *>(pEntity->GetPropertySet(eEPropertySetType_Navigation)) : nullptr;
}

void gCCharacterMovement_PS::UpdateGotoWalk()
{
    if (!GetMovementIsControledByPlayer() || !m_bHasGoal)
    {
        m_bGotoWalk = TSFalse;
        return;
    }
    gCNavigation_PS const * pNavigation = GetNavigation();
    switch (pNavigation ? pNavigation->GetGotoStatus() : gEGotoStatus_GotoIdle)
    {
    case gEGotoStatus_GotoRunning:
    case gEGotoStatus_GotoRunningToSpecialTarget:
    case gEGotoStatus_GotoRunningToPlayer:
        m_bGotoWalk = TSTrue;
        break;
    default:
        // The goto ended once he was near enough; he walks on onto the goal.
        if (GetGoalReached(TSFalse, TSTrue, TSTrue))
            m_bGotoWalk = TSFalse;
        break;
    }
}

void gCCharacterMovement_PS::DetectWater(bCVector const & a_vecPosition)
{
    // The navigation admin tests the water for the character's navigation
    // component; a character without one (or without the admin) touches no
    // water. A zone that touches it decides whether it wades.
    gCNavigation_PS *   pNavigation = GetNavigation();
    gCNavigationAdmin * pAdmin      = pNavigation ? gCNavigationAdmin::GetInstance() : nullptr;
    m_bWaterContact                 = pAdmin && pAdmin->DetectWaterContact(pNavigation, a_vecPosition, nullptr);
    eCEntity *   pWater = m_bWaterContact ? pNavigation->GetLastWaterContactEntityProxy().GetEntity() : nullptr;
    auto const * pZone =
        pWater ? dynamic_cast<gCWaterZone_PS const *>(pWater->GetPropertySet(eEPropertySetType_WaterZone)) : nullptr;
    m_bWading = pZone && pZone->GetUseWadeMovement();
}

gECharMovementMode gCCharacterMovement_PS::GetMovingMode(TSBool a_bWalk) const
{
    return a_bWalk || m_bWading ? gECharMovementMode_Walk : gECharMovementMode_Run;
}

void gCCharacterMovement_PS::SetGoalPose(bCMotion const & a_Pose, TSBool a_bOnTheWay, TSBool a_bLatest)
{
    bCVector const & vecPos = a_Pose.GetPosition();
    if (!std::isfinite(vecPos.GetX()) || !std::isfinite(vecPos.GetY()) || !std::isfinite(vecPos.GetZ()))
        return;
    m_vecGoal    = vecPos;
    m_bHasGoal   = TSTrue;
    m_fStuckTime = 0.0f;
    m_bStuck     = TSFalse;
    m_bOnTheWay  = a_bOnTheWay;
    if (a_bLatest || !m_bHasLatest)
    {
        m_LatestGoal = a_Pose;
        m_bHasLatest = TSTrue;
    }
}

TSBool gCCharacterMovement_PS::GetGoalReached(TSBool a_bLatest, TSBool a_bIgnoreHeight, TSBool a_bExact) const
{
    if (a_bLatest ? !m_bHasLatest : !m_bHasGoal)
        return TSTrue;
    eCEntity const * pEntity = GetEntity();
    auto const *     pGeo    = dynamic_cast<eCGeometryEntity const *>(pEntity);
    if (!pGeo)
        return TSFalse;
    bCVector const vecGoal = a_bLatest ? m_LatestGoal.GetPosition() : m_vecGoal;
    bCVector const vecPos  = pGeo->GetWorldPosition();
    TSF32 const    fDX = vecGoal.GetX() - vecPos.GetX(), fDZ = vecGoal.GetZ() - vecPos.GetZ();
    TSF32 const    fRadius = a_bExact ? ms_fExactGoalRadius : ms_fGoalRadius;
    if (fDX * fDX + fDZ * fDZ > fRadius * fRadius)
        return TSFalse;
    return a_bIgnoreHeight || std::fabs(vecGoal.GetY() - vecPos.GetY()) <= std::fmax(m_fStepHeight, fRadius);
}

void gCCharacterMovement_PS::SetHalfSpeedTimer(TSF32 a_fSeconds)
{
    m_fHalfSpeedTimer = std::isfinite(a_fSeconds) && a_fSeconds > 0.0f ? a_fSeconds : 0.0f;
}

TSF32 gCCharacterMovement_PS::SpeedFactor() const
{
    return m_fHalfSpeedTimer > 0.0f ? 0.5f : 1.0f;
}

TSBool gCCharacterMovement_PS::ActivateFreeNavigationJump(bTValArray<bCMotion> const & a_arrPoses)
{
    if (a_arrPoses.GetCount() == 0)
        return TSFalse;
    m_arrJumpPoses = a_arrPoses;
    m_iJumpPose    = 0;
    SetMovementMode(gECharMovementMode_Jump);
    return TSTrue;
}

void gCCharacterMovement_PS::SetAlignmentLookAt(bCVector const & a_vecDirection, TSBool a_bKeep)
{
    TSBool const bZero =
        a_vecDirection.GetX() == 0.0f && a_vecDirection.GetY() == 0.0f && a_vecDirection.GetZ() == 0.0f;
    if (!bZero)
    {
        m_vecAlignLookAt = a_vecDirection;
        m_AlignTarget.SetEntity(static_cast<eCEntity *>(nullptr));
    }
    else if (!a_bKeep)
        m_vecAlignLookAt = bCVector(0.0f, 0.0f, 0.0f);
}

void gCCharacterMovement_PS::SetAlignmentTarget(eCEntity const * a_pTarget, TSBool a_bStop)
{
    if (a_pTarget)
    {
        m_AlignTarget.SetEntity(const_cast<eCEntity *>(a_pTarget));
        m_vecAlignLookAt = bCVector(0.0f, 0.0f, 0.0f);
        return;
    }
    TSBool const bHad = m_AlignTarget.GetEntity() != nullptr;
    m_AlignTarget.SetEntity(static_cast<eCEntity *>(nullptr));
    if (bHad && a_bStop && !IsInMovingState())
        StopMovement(TSFalse);
}

void gCCharacterMovement_PS::SetAdditionalMovementVelo(bCVector const & a_vecVelocity, TSF32 a_fFadeIn,
                                                       TSF32 a_fDuration, TSF32 a_fFadeOut)
{
    TSBool const bFinite = std::isfinite(a_vecVelocity.GetX()) && std::isfinite(a_vecVelocity.GetZ()) &&
                           std::isfinite(a_fFadeIn) && std::isfinite(a_fDuration) && std::isfinite(a_fFadeOut);
    if (!bFinite || a_fFadeIn < 0.0f || a_fDuration < 0.0f || a_fFadeOut < 0.0f ||
        a_fFadeIn + a_fDuration + a_fFadeOut <= 0.0f || m_enuMode == gECharMovementMode_JumpUp ||
        m_enuMode == gECharMovementMode_EndVelo)
        return;
    m_AddVelo = SAddVelo{
        TSTrue, bCVector(a_vecVelocity.GetX(), 0.0f, a_vecVelocity.GetZ()), a_fFadeIn, a_fDuration, a_fFadeOut, 0.0f};
}

bCVector gCCharacterMovement_PS::TakeAdditionalVelocity(TSF32 a_fSeconds)
{
    if (!m_AddVelo.m_bActive)
        return bCVector(0.0f, 0.0f, 0.0f);
    // The ramp's mean over [t0, t1]: its integral over the frame.
    SAddVelo const & V      = m_AddVelo;
    TSF32 const      fTotal = V.m_fFadeIn + V.m_fDuration + V.m_fFadeOut;
    auto             Area   = [&V](TSF32 a_fT)
    {
        TSF32 fArea = 0.0f;
        TSF32 fT    = std::fmin(a_fT, V.m_fFadeIn);
        if (V.m_fFadeIn > 0.0f)
            fArea += 0.5f * fT * fT / V.m_fFadeIn;
        fT = std::fmin(std::fmax(a_fT - V.m_fFadeIn, 0.0f), V.m_fDuration);
        fArea += fT;
        fT = std::fmin(std::fmax(a_fT - V.m_fFadeIn - V.m_fDuration, 0.0f), V.m_fFadeOut);
        if (V.m_fFadeOut > 0.0f)
            fArea += fT - 0.5f * fT * fT / V.m_fFadeOut;
        return fArea;
    };
    TSF32 const fFrom      = V.m_fAge;
    TSF32 const fTo        = V.m_fAge + a_fSeconds;
    TSF32 const fShare     = Area(fTo) - Area(fFrom); // seconds of full velocity
    m_AddVelo.m_fAge       = fTo;
    bCVector const vecStep = V.m_vecVelocity * fShare;
    if (fTo >= fTotal)
        m_AddVelo = SAddVelo{};
    return vecStep;
}

void gCCharacterMovement_PS::MarkSpatialStateAsUninited(TSBool a_bSearchNow)
{
    m_bSpatialInited = TSFalse;
    m_bYawKnown      = TSFalse;
    if (a_bSearchNow)
        if (eCGeometryEntity * pEntity = GetGeometryEntity())
        {
            bCVector vecPos  = pEntity->GetWorldPosition();
            TSF32    fGround = 0.0f;
            if (GetDistToGround(vecPos, fGround, TSTrue) && std::isfinite(fGround) && fGround <= m_fStepHeight)
            {
                bCMatrix matWorld = pEntity->GetWorldMatrix();
                vecPos.AccessY() -= fGround;
                matWorld.AccessTranslation() = vecPos;
                PlaceEntity(*pEntity, matWorld);
            }
            DetectWater(vecPos);
            m_bSpatialInited = TSTrue;
        }
}

void gCCharacterMovement_PS::EnableRotationFromSPU(TSBool a_bOn, bCVector2 const & a_vecLimit)
{
    m_bRotateFromSPU   = a_bOn;
    m_vecRotationLimit = a_vecLimit;
    TSF32 const fLeft = a_vecLimit.GetX(), fRight = a_vecLimit.GetY();
    m_bRotationLimited =
        a_bOn && std::isfinite(fLeft) && std::isfinite(fRight) && fLeft * fLeft + fRight * fRight > 0.0f;
    if (!m_bRotationLimited)
        return;
    // The facing the entity has at this call, as the steps see it.
    m_fRotationLimitFrom = m_fYaw;
    if (eCGeometryEntity * pEntity = GetGeometryEntity())
    {
        bCVector const & vecZ = pEntity->GetWorldMatrix().GetZAxis();
        if (vecZ.GetX() != 0.0f || vecZ.GetZ() != 0.0f)
        {
            m_fRotationLimitFrom = std::atan2(vecZ.GetX(), vecZ.GetZ()) * 180.0f / g_fPi;
            m_fYaw               = m_fRotationLimitFrom;
            m_bYawKnown          = TSTrue;
        }
    }
}

void gCCharacterMovement_PS::EnableCombatMovementFromSPU(TSBool a_bOn, eCEntityProxy const &, bCVector & a_vecVelocity)
{
    a_vecVelocity.AccessY() = 0.0f;
    m_bCombatMove           = a_bOn;
    m_vecCombatVelocity     = a_bOn ? a_vecVelocity : bCVector(0.0f, 0.0f, 0.0f);
    // Off, the navigation looks the character's zone up again: the combat
    // move may have carried it into another.
    if (!a_bOn)
        if (gCNavigation_PS * pNavigation = GetNavigation())
            pNavigation->UpdateZoneIDs(TSFalse);
}

void gCCharacterMovement_PS::EnableCombatRotationFromSPU(TSBool a_bOn, bCVector & a_vecDirection)
{
    m_bCombatTurn        = a_bOn;
    m_vecCombatDirection = a_bOn ? a_vecDirection : bCVector(0.0f, 0.0f, 0.0f);
}

gECharMovementMode gCCharacterMovement_PS::GetMovementModeAtPosition(bCVector const & a_vecPoint, TSF32 * a_pDistance)
{
    TSF32 fGround = 0.0f;
    if (!GetDistToGround(a_vecPoint, fGround, TSTrue) || !std::isfinite(fGround) || fGround > m_fStepHeight)
        return gECharMovementMode_Fall;
    if (a_pDistance)
        *a_pDistance = fGround;
    return gECharMovementMode_Stand;
}

TSBool gCCharacterMovement_PS::IsFreeLOSAndSurrounding(eCEntity const * a_pTarget, TSBool a_bFollower)
{
    auto const *             pTarget = dynamic_cast<eCGeometryEntity const *>(a_pTarget);
    eCGeometryEntity const * pSelf   = GetGeometryEntity();
    if (!pTarget || !pSelf)
        return TSFalse;
    return IsFreeLOSAndSurrounding(pSelf->GetWorldPosition(), pTarget->GetWorldPosition(), a_bFollower, a_pTarget);
}

TSBool gCCharacterMovement_PS::IsFreeLOSAndSurrounding(bCVector const & a_vecFrom, bCVector const & a_vecTo, TSBool,
                                                       eCEntity const * a_pIgnore)
{
    eSPhysicsHooks const & Hooks = eSPhysicsHooks::Get();
    if (!Hooks.m_pfnHasPhysicsScene || !Hooks.m_pfnHasPhysicsScene() || !Hooks.m_pfnTraceRayFirstHit)
        return TSTrue;
    // From knee height, so that the floor itself is no obstacle.
    bCVector const                 vecLift(0.0f, m_fStepHeight, 0.0f);
    bTPtrArray<eCGeometryEntity *> arrIgnore;
    if (eCGeometryEntity * pSelf = GetGeometryEntity())
        arrIgnore.Add(pSelf);
    if (auto * pIgnore = dynamic_cast<eCGeometryEntity *>(const_cast<eCEntity *>(a_pIgnore)))
        arrIgnore.Add(pIgnore);
    return !Hooks.m_pfnTraceRayFirstHit(arrIgnore, a_vecFrom + vecLift, a_vecTo - a_vecFrom, 31u);
}

TSBool gCCharacterMovement_PS::CanWalkToGoal(bCMotion const & a_Pose, eCEntity const * a_pTarget,
                                             gSWayDescription & a_Way, TSBool)
{
    eCGeometryEntity const * pSelf = GetGeometryEntity();
    if (!pSelf)
        return TSFalse;
    bCVector const vecFrom = pSelf->GetWorldPosition();
    bCVector const vecTo   = a_Pose.GetPosition();
    TSF32 const    fDX = vecTo.GetX() - vecFrom.GetX(), fDZ = vecTo.GetZ() - vecFrom.GetZ();
    a_Way.m_fDistance = std::sqrt(fDX * fDX + fDZ * fDZ);
    a_Way.m_fHeight   = vecTo.GetY() - vecFrom.GetY();
    a_Way.m_enuMode   = GetMovementModeAtPosition(vecTo, nullptr);
    return a_Way.m_enuMode != gECharMovementMode_Fall && IsFreeLOSAndSurrounding(vecFrom, vecTo, TSFalse, a_pTarget);
}

TSBool gCCharacterMovement_PS::TraceGround(bCVector const & a_vecPoint, TSBool a_bIgnoreSelf, TSF32 & a_fDistance,
                                           eCEntity ** a_ppEntity)
{
    if (a_ppEntity)
        *a_ppEntity = nullptr;
    eCPhysicsScene * pScene = eCPhysicsScene::GetInstance();
    if (!pScene || !pScene->GetScene())
    {
        // Without physics there is nothing to stand on but where the
        // character is: it keeps its height rather than falling for ever.
        a_fDistance = 0.0f;
        return TSTrue;
    }
    if (!std::isfinite(a_vecPoint.GetX()) || !std::isfinite(a_vecPoint.GetY()) || !std::isfinite(a_vecPoint.GetZ()))
        return TSFalse;
    // From a step above the point: a ground the character can step up onto
    // answers a negative distance.
    TSF32 const              fLift = std::isfinite(m_fStepHeight) ? std::fmax(m_fStepHeight, 0.0f) : 0.0f;
    bCVector const           vecFrom(a_vecPoint.GetX(), a_vecPoint.GetY() + fLift, a_vecPoint.GetZ());
    eCGeometryEntity const * pIgnore = a_bIgnoreSelf ? GetGeometryEntity() : nullptr;
    if (!pScene->TraceRayNearestHit(vecFrom, bCVector(0.0f, -(ms_fGroundRayLength + fLift), 0.0f), pIgnore,
                                    ms_u32GroundRayFlags, nullptr, static_cast<eEPropertySetType>(0),
                                    static_cast<eEShapeGroup>(0)))
        return TSFalse;
    eCPhysicQueryReport const * pReport = pScene->GetQueryReport();
    if (!pReport || !std::isfinite(pReport->m_fDistance))
        return TSFalse;
    a_fDistance = pReport->m_fDistance - fLift;
    if (a_ppEntity)
        *a_ppEntity = pReport->m_pEntity;
    return TSTrue;
}

TSBool gCCharacterMovement_PS::GetDistToGround(bCVector const & a_vecPoint, TSF32 & a_fDistance, TSBool a_bIgnoreSelf)
{
    TSF32 fDistance = 0.0f;
    if (!TraceGround(a_vecPoint, a_bIgnoreSelf, fDistance, nullptr))
        return TSFalse;
    a_fDistance = fDistance;
    return TSTrue;
}

eCEntity * gCCharacterMovement_PS::GetGroundEntity(bCVector const & a_vecPoint)
{
    TSF32      fDistance = 0.0f;
    eCEntity * pEntity   = nullptr;
    return TraceGround(a_vecPoint, TSTrue, fDistance, &pEntity) ? pEntity : nullptr;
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
    m_bProcessing                = TSTrue;
    TSBool const     bWasJumping = m_enuMode == gECharMovementMode_Jump;
    eCRigidBody_PS * pBody       = GetRigidBody();
    if (pBody && m_enuMode == gECharMovementMode_RagDoll)
    {
        // The simulation moves a rag-doll's body; the movement leaves it.
        SyncBody(*pBody, pEntity->GetWorldPosition());
        return;
    }
    // A dead character wishes nothing: no keys, turns, goals or pushes; it
    // still lies on the ground or falls onto it.
    TSBool const bDead = IsOwnerDead();
    if (bDead)
    {
        for (TSBool & bHeld : m_arrHeld)
            bHeld = TSFalse;
        m_fTurnAxis = 0.0f;
        m_AddVelo   = SAddVelo{};
    }
    // A lift lives on calls: none since the last step ends it.
    if (m_Lift.m_bActive && !m_Lift.m_bCalled)
        m_Lift = SLift{};
    TSBool const bOwnMotion = m_Lift.m_bActive || m_iClimbStage != 0;
    if (!m_bSpatialInited)
        MarkSpatialStateAsUninited(TSTrue);
    bCMatrix matWorld = pEntity->GetWorldMatrix();
    DetectWater(matWorld.GetTranslation());
    if (!m_bYawKnown)
    {
        bCVector const & vecZ = matWorld.GetZAxis();
        m_fYaw                = std::atan2(vecZ.GetX(), vecZ.GetZ()) * 180.0f / g_fPi;
        m_bYawKnown           = TSTrue;
    }
    UpdateGotoWalk();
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
    if (m_bRotationLimited)
    {
        // The turn from the facing at the limit's start, in (-180, 180].
        TSF32 fTurn = std::fmod(m_fYaw - m_fRotationLimitFrom, 360.0f);
        if (fTurn > 180.0f)
            fTurn -= 360.0f;
        else if (fTurn <= -180.0f)
            fTurn += 360.0f;
        fTurn  = std::clamp(fTurn, -std::fabs(m_vecRotationLimit.GetX()), std::fabs(m_vecRotationLimit.GetY()));
        m_fYaw = m_fRotationLimitFrom + fTurn;
    }
    TSF32 const    fMoveRad = fMoveYaw * g_fPi / 180.0f;
    bCVector const vecForward(std::sin(fMoveRad), 0.0f, std::cos(fMoveRad));
    bCVector const vecRight(std::cos(fMoveRad), 0.0f, -std::sin(fMoveRad));

    bCVector const vecStart = matWorld.GetTranslation();
    bCVector       vecPos   = vecStart;
    TSBool const   bKeys    = m_iForward != 0 || m_iRight != 0;
    TSBool const   bJump    = IsInFreeNavigationJump();
    if (bOwnMotion)
    {
        // The lift or the climb moves the character.
    }
    else if (bJump)
        StepTowardsGoal(vecPos, a_fSeconds);
    else if (bDead)
    {
        // Nothing moves a dead character but its fall.
    }
    else if (!IsFalling() && !bKeys && m_bHasGoal && !IsMovedByKeys())
    {
        if (!m_bDisableTranslation)
            StepTowardsGoal(vecPos, a_fSeconds);
    }
    else if (!IsFalling())
    {
        TSBool const bMoving = bKeys && !m_bDisableTranslation;
        // Jumps, climbs, levitation and the rag-doll keep the mode their
        // scripts gave; levitating, the keys move at walking speed.
        TSBool const bScriptMode = m_enuMode == gECharMovementMode_Jump || m_enuMode == gECharMovementMode_JumpUp ||
                                   m_enuMode == gECharMovementMode_Levitate || m_enuMode == gECharMovementMode_RagDoll;
        if (!bScriptMode)
            SetMovementMode(bMoving ? GetMovingMode(m_bWalk) : gECharMovementMode_Stand);
        if (bMoving)
        {
            // The player's keys end his goto walk.
            m_bGotoWalk        = TSFalse;
            TSF32 const fScale = (m_iForward != 0 && m_iRight != 0) ? 0.70710678f : 1.0f;
            TSF32 const fSpeed = GetSpeedByMode(IsLevitating() ? gECharMovementMode_Walk : m_enuMode);
            TSF32 const fDist  = fSpeed * SpeedFactor() * a_fSeconds * fScale;
            vecPos += vecForward * (static_cast<TSF32>(m_iForward) * fDist);
            vecPos += vecRight * (static_cast<TSF32>(m_iRight) * fDist);
        }
    }
    if (!m_bDisableTranslation && !bDead)
    {
        vecPos += TakeAdditionalVelocity(a_fSeconds);
        if (m_bCombatMove)
            vecPos += m_vecCombatVelocity * a_fSeconds;
    }
    else
        TakeAdditionalVelocity(a_fSeconds);
    // Walls: what the character's body meets on its way stops it. A climb,
    // a lift and a jump along the navigation's poses go their own ways.
    if (!m_bKinematicTest && !bOwnMotion && !bJump && !bDead)
        vecPos = SlideAlongShapes(vecStart, vecPos);
    // Turning to the alignment while standing, or to the combat direction.
    if (!m_bDisableRotation && !bDead)
    {
        bCVector vecFace(0.0f, 0.0f, 0.0f);
        if (m_bCombatTurn)
            vecFace = m_vecCombatDirection;
        else if (!IsInMovingState() && !bJump)
        {
            if (auto const * pTarget = dynamic_cast<eCGeometryEntity const *>(GetAlignmentTarget()))
                vecFace = pTarget->GetWorldPosition() - vecPos;
            else
                vecFace = m_vecAlignLookAt;
        }
        if (vecFace.GetX() != 0.0f || vecFace.GetZ() != 0.0f)
            m_fYaw = std::atan2(vecFace.GetX(), vecFace.GetZ()) * 180.0f / g_fPi;
    }
    TSBool bPlaced = TSFalse;
    if (m_iClimbStage != 0)
        bPlaced = StepClimb(vecPos, a_fSeconds);
    else if (m_Lift.m_bActive)
        bPlaced = StepLift(vecPos, a_fSeconds);
    else if (IsLevitating() && !m_bKinematicTest)
        bPlaced = StepLevitation(vecPos, a_fSeconds);
    eCEntity * pFloor = nullptr;
    if (!m_bKinematicTest && !bJump && !bPlaced)
    {
        TSF32        fGround = 0.0f;
        TSBool const bGround = GetDistToGround(vecPos, fGround, TSTrue) && std::isfinite(fGround);
        if (bGround && fGround <= m_fStepHeight)
        {
            vecPos.AccessY() -= fGround;
            pFloor = GetGroundEntity(vecPos);
            if (IsFalling())
            {
                // The last part of a fall counts to its distance.
                m_fFallDistance += fGround;
                SetMovementMode(gECharMovementMode_Run);
            }
            if (bWasJumping)
                m_bJumpEndReached = TSTrue;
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
    // The yaw may have changed on the way (goals, alignment).
    TSF32 const    fFaceRad = m_fYaw * g_fPi / 180.0f;
    bCVector const vecFaceZ(std::sin(fFaceRad), 0.0f, std::cos(fFaceRad));
    bCVector const vecFaceX(std::cos(fFaceRad), 0.0f, -std::sin(fFaceRad));
    bCVector const vecDelta = (vecPos - vecStart) * (1.0f / a_fSeconds);
    if (m_enuMode == gECharMovementMode_Slide)
        m_fSlideDistance +=
            std::sqrt(vecDelta.GetX() * vecDelta.GetX() + vecDelta.GetZ() * vecDelta.GetZ()) * a_fSeconds;
    m_vecLocalVelocity =
        bCVector(vecDelta.GetX() * vecFaceX.GetX() + vecDelta.GetZ() * vecFaceX.GetZ(), vecDelta.GetY(),
                 vecDelta.GetX() * vecFaceZ.GetX() + vecDelta.GetZ() * vecFaceZ.GetZ());
    matWorld.ModifyXAxis(vecFaceX);
    matWorld.ModifyYAxis(bCVector(0.0f, 1.0f, 0.0f));
    matWorld.ModifyZAxis(vecFaceZ);
    matWorld.AccessTranslation() = vecPos;
    PlaceEntity(*pEntity, matWorld);
    m_FloorEntity.SetEntity(pFloor);
    StepFloorDamage(pFloor, a_fSeconds);
    WatchProgress(vecPos, a_fSeconds);
    if (pBody)
        SyncBody(*pBody, vecPos);
    // The frame it started in runs at half speed in full.
    m_fHalfSpeedTimer = std::fmax(m_fHalfSpeedTimer - a_fSeconds, 0.0f);
}

void gCCharacterMovement_PS::GetBody(TSF32 & a_fRadius, TSF32 & a_fTop)
{
    a_fRadius          = ms_fDefaultBodyRadius;
    a_fTop             = ms_fDefaultBodyHeight;
    eCEntity * pOwner  = GetEntity();
    auto *     pShapes = pOwner
                             ? dynamic_cast<eCCollisionShape_PS *>(pOwner->GetPropertySet(eEPropertySetType_CollisionShape))
                             : nullptr;
    for (TSU32 i = 0, n = pShapes ? pShapes->GetNumShapes() : 0; i < n; ++i)
    {
        eCCollisionShape * pShape = pShapes->GetShapeAtIndex(static_cast<TSI32>(i));
        if (!pShape || pShape->GetShapeType() != eECollisionShapeType_Capsule ||
            pShape->GetGroup() != eEShapeGroup_Movement)
            continue;
        bCCapsule const & Capsule = pShape->GetCapsule();
        TSF32 const       fRadius = Capsule.GetRadius();
        TSF32 const       fTop    = Capsule.GetCenter().GetY() +
                           std::fabs(Capsule.GetOrientation().GetRow(1).GetY()) * Capsule.GetHeight() * 0.5f + fRadius;
        if (std::isfinite(fRadius) && std::isfinite(fTop) && fRadius > 0.0f && fTop > 0.0f)
        {
            a_fRadius = fRadius;
            a_fTop    = fTop;
        }
        return;
    }
}

bCVector gCCharacterMovement_PS::SlideAlongShapes(bCVector const & a_vecFrom, bCVector const & a_vecTo)
{
    eCPhysicsScene *   pScene = eCPhysicsScene::GetInstance();
    eCGeometryEntity * pSelf  = GetGeometryEntity();
    if (!pScene || !pScene->GetScene() || !pSelf || !IsFiniteVector(a_vecFrom) || !IsFiniteVector(a_vecTo))
        return a_vecTo;
    bCVector vecMove(a_vecTo.GetX() - a_vecFrom.GetX(), 0.0f, a_vecTo.GetZ() - a_vecFrom.GetZ());
    if (vecMove.GetSquareMagnitude() <= 0.0f)
        return a_vecTo;
    // The body from the step height up to its top; a body shorter than the
    // step height is a ball standing on it.
    TSF32 fRadius = 0.0f, fTop = 0.0f;
    GetBody(fRadius, fTop);
    TSF32 const fBottom  = std::isfinite(m_fStepHeight) ? std::fmax(m_fStepHeight, 0.0f) : 0.0f;
    TSF32 const fSegment = std::fmax(fTop - fBottom - 2.0f * fRadius, 0.0f);
    bCCapsule   Body;
    Body.SetRadius(fRadius);
    Body.SetHeight(fSegment);
    bCMatrix3 matUpright;
    matUpright.SetIdentity();
    Body.SetOrientation(matUpright);
    bCVector const vecLift(0.0f, fBottom + fRadius + fSegment * 0.5f, 0.0f);
    // The shape groups the movement's group collides with, as the scene's
    // table has them.
    bTValArray<eEShapeGroup> arrGroups;
    for (TSI32 i = eEShapeGroup_Static; i <= eEShapeGroup_Door; ++i)
        if (pScene->GetGroupsCanCollide(eEShapeGroup_Movement, static_cast<eEShapeGroup>(i)))
            arrGroups.Add(static_cast<eEShapeGroup>(i));
    CWalkSweepFilter Filter;
    bCVector         vecPos(a_vecFrom.GetX(), a_vecTo.GetY(), a_vecFrom.GetZ());
    TSBool           bStraight = TSTrue;
    for (TSI32 iSweep = 0; iSweep < g_iWalkSweeps; ++iSweep)
    {
        TSF32 const fLength = vecMove.GetMagnitude();
        // Nothing in the way of a walker that has met no wall: the way it
        // wished, to the bit (the start and the difference may round).
        if (!(fLength > 1e-4f))
            return bStraight ? a_vecTo : vecPos;
        Body.SetCenter(vecPos + vecLift);
        if (!pScene->SweepTestCapsule(Body, vecMove, pSelf, &arrGroups, &Filter))
            return bStraight ? a_vecTo : vecPos + vecMove;
        eCPhysicQueryReport const * pReport = pScene->GetQueryReport();
        if (!pReport)
            return vecPos;
        TSF32 const fDistance =
            std::isfinite(pReport->m_fDistance) ? std::clamp(pReport->m_fDistance, 0.0f, fLength) : 0.0f;
        // The wall's normal across the way; a hit from above or below, or
        // no normal, stops the walker head on.
        bCVector vecNormal(pReport->m_vecSweepNormal.GetX(), 0.0f, pReport->m_vecSweepNormal.GetZ());
        TSF32    fNormal = vecNormal.GetMagnitude();
        if (!(fNormal > 1e-4f) || !std::isfinite(fNormal))
        {
            vecNormal = vecMove * (-1.0f / fLength);
            fNormal   = 1.0f;
        }
        vecNormal *= 1.0f / fNormal;
        TSF32 const fInto = vecMove.GetX() * vecNormal.GetX() + vecMove.GetZ() * vecNormal.GetZ();
        if (fDistance <= 0.0f && fInto >= 0.0f)
        {
            // It stood in the shape and moves out of it: that shape lets it.
            Filter.Leave(pReport->m_pEntity);
            continue;
        }
        // Up to the wall, the gap off it, and the rest of the way along it.
        bStraight = TSFalse;
        vecPos += vecMove * (fDistance / fLength) + vecNormal * ms_fWallGap;
        vecMove *= 1.0f - fDistance / fLength;
        TSF32 const fRestInto = vecMove.GetX() * vecNormal.GetX() + vecMove.GetZ() * vecNormal.GetZ();
        if (fRestInto < 0.0f)
            vecMove -= vecNormal * fRestInto;
    }
    return vecPos;
}

TSBool gCCharacterMovement_PS::StepTowardsGoal(bCVector & a_vecPos, TSF32 a_fSeconds)
{
    if (IsInFreeNavigationJump())
    {
        // Along the poses, in three dimensions, at the jump's speed.
        TSF32 fLeft = GetSpeedByMode(gECharMovementMode_Jump) * SpeedFactor() * a_fSeconds;
        while (m_iJumpPose >= 0 && fLeft > 0.0f)
        {
            bCVector const vecTo   = m_arrJumpPoses[m_iJumpPose].GetPosition();
            bCVector       vecWay  = vecTo - a_vecPos;
            TSF32 const    fLength = vecWay.GetMagnitude();
            if (vecWay.GetX() != 0.0f || vecWay.GetZ() != 0.0f)
                m_fYaw = std::atan2(vecWay.GetX(), vecWay.GetZ()) * 180.0f / g_fPi;
            if (fLength <= fLeft)
            {
                a_vecPos = vecTo;
                fLeft -= fLength;
                if (++m_iJumpPose >= m_arrJumpPoses.GetCount())
                {
                    m_iJumpPose = -1;
                    m_arrJumpPoses.RemoveAll();
                    // Runs on where it landed; the ground search decides on a
                    // fall.
                    SetMovementMode(gECharMovementMode_Run);
                }
            }
            else
            {
                a_vecPos += vecWay * (fLeft / fLength);
                fLeft = 0.0f;
            }
        }
        return TSTrue;
    }
    TSF32 const fDX  = m_vecGoal.GetX() - a_vecPos.GetX();
    TSF32 const fDZ  = m_vecGoal.GetZ() - a_vecPos.GetZ();
    TSF32 const fWay = std::sqrt(fDX * fDX + fDZ * fDZ);
    if (fWay <= ms_fExactGoalRadius)
    {
        // There: the last goal of a way stops the character, which then
        // turns to that pose's facing (the navigation ends a goto only once
        // the character faces its final pose).
        if (!m_bOnTheWay)
        {
            SetMovementMode(gECharMovementMode_Stand);
            TurnToLatestGoal(a_fSeconds);
        }
        return TSFalse;
    }
    // Wading, a running character walks; out of the water it runs again.
    if (!IsInMovingState() ||
        (m_bWading && (m_enuMode == gECharMovementMode_Run || m_enuMode == gECharMovementMode_Sprint)))
        SetMovementMode(GetMovingMode(TSFalse));
    else if (!m_bWading && m_bWadeWalk && m_enuMode == gECharMovementMode_Walk)
        SetMovementMode(gECharMovementMode_Run);
    m_bWadeWalk       = m_bWading && m_enuMode == gECharMovementMode_Walk;
    TSF32 const fStep = std::fmin(fWay, GetSpeedByMode(m_enuMode) * SpeedFactor() * a_fSeconds);
    a_vecPos.AccessX() += fDX / fWay * fStep;
    a_vecPos.AccessZ() += fDZ / fWay * fStep;
    if (!m_bDisableRotation)
        m_fYaw = std::atan2(fDX, fDZ) * 180.0f / g_fPi;
    if (fWay - fStep <= ms_fExactGoalRadius && !m_bOnTheWay)
        SetMovementMode(gECharMovementMode_Stand);
    return TSTrue;
}

void gCCharacterMovement_PS::TurnToLatestGoal(TSF32 a_fSeconds)
{
    if (m_bDisableRotation || !m_bHasLatest || !m_vecAlignLookAt.HasZeroMagnitude() || GetAlignmentTarget())
        return;
    bCVector const & vecLatest = m_LatestGoal.GetPosition();
    if (vecLatest.GetX() != m_vecGoal.GetX() || vecLatest.GetZ() != m_vecGoal.GetZ())
        return;
    bCVector const vecFace = m_LatestGoal.GetRotation().GetMatrix().GetZAxis();
    if (!std::isfinite(vecFace.GetX()) || !std::isfinite(vecFace.GetZ()) ||
        (vecFace.GetX() == 0.0f && vecFace.GetZ() == 0.0f))
        return;
    TSF32 fTurn      = std::atan2(vecFace.GetX(), vecFace.GetZ()) * 180.0f / g_fPi - m_fYaw;
    fTurn            = std::remainder(fTurn, 360.0f);
    TSF32 const fMax = ms_fTurnSpeed * a_fSeconds;
    m_fYaw += std::fmax(-fMax, std::fmin(fTurn, fMax));
}

bCVector gCCharacterMovement_PS::WorldDirection(gEDirection a_enuDirection) const
{
    // Degrees from the facing, by direction.
    static TSF32 const s_arrAngles[] = {0.0f, 0.0f, 180.0f, -90.0f, 90.0f, -45.0f, 45.0f, -135.0f, 135.0f};
    TSI32 const        iIndex = a_enuDirection >= 0 && a_enuDirection <= gEDirection_BackwardRight ? a_enuDirection : 0;
    TSF32 const        fRad   = (m_fYaw + s_arrAngles[iIndex]) * g_fPi / 180.0f;
    return bCVector(std::sin(fRad), 0.0f, std::cos(fRad));
}

TSBool gCCharacterMovement_PS::FindGroundY(bCVector const & a_vecPoint, TSF32 & a_fY)
{
    // From the reach of a climb above: ground a little above the point
    // counts too.
    bCVector vecFrom = a_vecPoint;
    vecFrom.AccessY() += ms_fClimbMaxHeight;
    TSF32 fDistance = 0.0f;
    if (!GetDistToGround(vecFrom, fDistance, TSTrue) || !std::isfinite(fDistance))
        return TSFalse;
    a_fY = vecFrom.GetY() - fDistance;
    return TSTrue;
}

TSF32 gCCharacterMovement_PS::GetFloorY()
{
    eCGeometryEntity * pEntity = GetGeometryEntity();
    if (!pEntity)
        return 0.0f;
    bCVector const vecPos    = pEntity->GetWorldPosition();
    TSF32          fDistance = 0.0f;
    if (!GetDistToGround(vecPos, fDistance, TSTrue) || !std::isfinite(fDistance))
        return vecPos.GetY();
    return vecPos.GetY() - fDistance;
}

TSF32 gCCharacterMovement_PS::GetCeilingY()
{
    eCGeometryEntity * pEntity = GetGeometryEntity();
    if (!pEntity)
        return ms_fGroundRayLength;
    bCVector const   vecPos = pEntity->GetWorldPosition();
    eCPhysicsScene * pScene = eCPhysicsScene::GetInstance();
    // From just above the feet: the ground the character stands on is no
    // ceiling.
    bCVector const vecFrom(vecPos.GetX(), vecPos.GetY() + g_fCeilingRayLift, vecPos.GetZ());
    if (pScene && pScene->GetScene() &&
        pScene->TraceRayNearestHit(vecFrom, bCVector(0.0f, ms_fGroundRayLength, 0.0f), pEntity, ms_u32GroundRayFlags,
                                   nullptr, static_cast<eEPropertySetType>(0), static_cast<eEShapeGroup>(0)))
        if (eCPhysicQueryReport const * pReport = pScene->GetQueryReport())
            if (std::isfinite(pReport->m_fDistance))
                return vecFrom.GetY() + pReport->m_fDistance;
    // Nothing above within the ray's reach.
    return vecPos.GetY() + ms_fGroundRayLength;
}

TSF32 gCCharacterMovement_PS::GetDistanceToGround()
{
    eCGeometryEntity * pEntity   = GetGeometryEntity();
    TSF32              fDistance = 0.0f;
    if (!pEntity || !GetDistToGround(pEntity->GetWorldPosition(), fDistance, TSTrue) || !std::isfinite(fDistance))
        return -1.0f;
    return fDistance;
}

TSBool gCCharacterMovement_PS::PutToGround()
{
    return PlaceOnGround(bCVector(0.0f, 0.0f, 0.0f), TSFalse);
}

TSBool gCCharacterMovement_PS::PlaceOnGround(bCVector const & a_vecOffset, TSBool a_bStop)
{
    eCGeometryEntity * pEntity   = GetGeometryEntity();
    TSF32              fDistance = 0.0f;
    if (!pEntity || !GetDistToGround(pEntity->GetWorldPosition(), fDistance, TSTrue) || !std::isfinite(fDistance))
        return TSFalse;
    bCMatrix matWorld = pEntity->GetWorldMatrix();
    bCVector vecPos   = matWorld.GetTranslation();
    vecPos.AccessY() -= fDistance - m_fGroundBias;
    matWorld.AccessTranslation() = vecPos + a_vecOffset;
    PlaceEntity(*pEntity, matWorld);
    m_fFallSpeed  = 0.0f;
    m_bFloorFixed = TSTrue;
    if (IsFalling())
        SetMovementMode(gECharMovementMode_Stand);
    if (a_bStop)
        StopMovement(TSTrue);
    return TSTrue;
}

void gCCharacterMovement_PS::SetGroundBias(TSF32 a_fBias)
{
    m_fGroundBias = std::isfinite(a_fBias) ? a_fBias : 0.0f;
}

TSBool gCCharacterMovement_PS::CanStandAtPose(bCMotion const & a_Pose)
{
    TSF32 fDistance = 0.0f;
    return GetMovementModeAtPosition(a_Pose.GetPosition(), &fDistance) != gECharMovementMode_Fall;
}

TSBool gCCharacterMovement_PS::CanJump()
{
    switch (m_enuMode)
    {
    case gECharMovementMode_Jump:
    case gECharMovementMode_JumpUp:
    case gECharMovementMode_Fall:
    case gECharMovementMode_Slide:
    case gECharMovementMode_RagDoll:
        return TSFalse;
    default:
        return m_bFloorFixed && !IsInFreeNavigationJump();
    }
}

gEClimbMode gCCharacterMovement_PS::DetectClimbMode(gEDirection a_enuDirection)
{
    m_ClimbReport              = gSClimbTestReport{};
    m_fClimbFlight             = 0.0f;
    m_bClimbReady              = TSFalse;
    eCGeometryEntity * pEntity = GetGeometryEntity();
    if (!pEntity)
        return gEClimbMode_None;
    bCVector const vecPos = pEntity->GetWorldPosition();
    bCVector const vecDir = WorldDirection(a_enuDirection);
    // The highest ground on probes every 20 cm up to the reach.
    TSF32    fBest = -1.0f;
    bCVector vecLedge(0.0f, 0.0f, 0.0f);
    for (TSF32 fAhead = 20.0f; fAhead <= ms_fClimbReach; fAhead += 20.0f)
    {
        bCVector const vecProbe = vecPos + vecDir * fAhead;
        TSF32          fY       = 0.0f;
        ++m_ClimbReport.m_iCount;
        if (!FindGroundY(vecProbe, fY))
            continue;
        TSF32 const fHeight = fY - vecPos.GetY();
        if (fHeight > fBest && fHeight <= ms_fClimbMaxHeight &&
            IsClimbableGround(bCVector(vecProbe.GetX(), fY, vecProbe.GetZ())))
        {
            fBest    = fHeight;
            vecLedge = bCVector(vecProbe.GetX(), fY, vecProbe.GetZ());
        }
    }
    if (fBest <= m_fStepHeight)
        return gEClimbMode_None;
    gEClimbMode const enuMode        = fBest <= ms_fClimbLow      ? gEClimbMode_Standard1
                                       : fBest <= ms_fClimbMiddle ? gEClimbMode_Standard2
                                                                  : gEClimbMode_High;
    m_ClimbReport.m_iResult          = enuMode;
    m_ClimbReport.m_vecClimbPosition = vecLedge;
    m_fClimbFlight                   = std::sqrt(2.0f * fBest / ms_fGravity);
    m_bClimbReady                    = TSTrue;
    return enuMode;
}

TSI32 gCCharacterMovement_PS::DetectJumpMode(gEDirection)
{
    m_fJumpFlight              = 0.0f;
    eCGeometryEntity * pEntity = GetGeometryEntity();
    if (!pEntity || !CanJump())
        return 0;
    // Up and down again from the hop's height.
    m_fJumpFlight     = 2.0f * std::sqrt(2.0f * ms_fJumpHeight / ms_fGravity);
    m_bJumpEndReached = TSFalse;
    return 1;
}

TSBool gCCharacterMovement_PS::StepClimb(bCVector & a_vecPos, TSF32 a_fSeconds)
{
    bCVector const & vecLedge = m_ClimbReport.m_vecClimbPosition;
    if (m_iClimbStage == 1)
    {
        // Up over the flight time, straight above where the climb started.
        TSF32 const fHeight = vecLedge.GetY() - m_vecClimbFrom.GetY();
        TSF32 const fSpeed  = m_fClimbFlight > 0.0f ? std::fmax(fHeight, 0.0f) / m_fClimbFlight : ms_fClimbSpeed;
        TSF32 const fLeft   = vecLedge.GetY() - a_vecPos.GetY();
        TSF32 const fRise   = std::fmin(std::fmax(fLeft, 0.0f), fSpeed * a_fSeconds);
        a_vecPos.AccessY() += fRise;
        if (fLeft - fRise <= 0.0f)
        {
            a_vecPos.AccessY() = std::fmax(a_vecPos.GetY(), vecLedge.GetY());
            m_iClimbStage      = 2;
        }
        return TSTrue;
    }
    // Onto the ledge, horizontally.
    TSF32 const fDX = vecLedge.GetX() - a_vecPos.GetX(), fDZ = vecLedge.GetZ() - a_vecPos.GetZ();
    TSF32 const fWay  = std::sqrt(fDX * fDX + fDZ * fDZ);
    TSF32 const fStep = std::fmin(fWay, ms_fClimbSpeed * a_fSeconds);
    if (fWay > 0.0f)
    {
        a_vecPos.AccessX() += fDX / fWay * fStep;
        a_vecPos.AccessZ() += fDZ / fWay * fStep;
    }
    if (fWay - fStep <= ms_fExactGoalRadius)
    {
        a_vecPos      = bCVector(vecLedge.GetX(), a_vecPos.GetY(), vecLedge.GetZ());
        m_iClimbStage = 0;
        // A settled goal (the climb starts with one) moves up with the
        // character: it would walk back down to it otherwise.
        if (m_bHasGoal && !m_bOnTheWay)
            m_vecGoal = a_vecPos;
    }
    m_fFallSpeed = 0.0f;
    return TSTrue;
}

TSBool gCCharacterMovement_PS::LiftUpToMinHeightAndMoveFwd(TSF32 a_fMinHeight, TSF32 a_fUpSpeed, TSF32 a_fForwardSpeed,
                                                           TSBool a_bStart)
{
    TSBool const bSound = std::isfinite(a_fMinHeight) && std::isfinite(a_fUpSpeed) && std::isfinite(a_fForwardSpeed) &&
                          a_fMinHeight >= 0.0f && a_fUpSpeed >= 0.0f && a_fForwardSpeed >= 0.0f;
    if (!bSound || !GetGeometryEntity() || (!a_bStart && !m_Lift.m_bActive))
        return TSFalse;
    m_Lift = SLift{TSTrue, TSTrue, a_fMinHeight, a_fUpSpeed, a_fForwardSpeed};
    return TSTrue;
}

TSBool gCCharacterMovement_PS::StepLift(bCVector & a_vecPos, TSF32 a_fSeconds)
{
    m_Lift.m_bCalled = TSFalse;
    TSF32 const fRad = m_fYaw * g_fPi / 180.0f;
    a_vecPos += bCVector(std::sin(fRad), 0.0f, std::cos(fRad)) * (m_Lift.m_fForwardSpeed * a_fSeconds);
    // Up while lower than the height over the ground; over no ground it only
    // moves forward.
    TSF32 fGround = 0.0f;
    if (GetDistToGround(a_vecPos, fGround, TSTrue) && std::isfinite(fGround) && fGround < m_Lift.m_fMinHeight)
        a_vecPos.AccessY() += std::fmin(m_Lift.m_fMinHeight - fGround, m_Lift.m_fUpSpeed * a_fSeconds);
    m_fFallSpeed  = 0.0f;
    m_bFloorFixed = TSFalse;
    return TSTrue;
}

TSBool gCCharacterMovement_PS::StepLevitation(bCVector & a_vecPos, TSF32 a_fSeconds)
{
    m_fLevitationUp = 0.0f;
    m_fFallSpeed    = 0.0f;
    m_bFloorFixed   = TSFalse;
    TSF32 fGround   = 0.0f;
    if (!GetDistToGround(a_vecPos, fGround, TSTrue) || !std::isfinite(fGround))
    {
        // Nothing below to measure the bounds from: they count as reached.
        m_bLevitationBounds = TSTrue;
        return TSTrue;
    }
    if (fGround > m_fStepHeight)
        m_bLevitationAloft = TSTrue;
    if (m_arrHeld[gEActionKey_MoveUp] && !m_bDisableTranslation)
    {
        // Within a hundredth of a centimetre of the bounds is at them (the
        // sums of the steps are not exact).
        TSF32 const fRoom = ms_fLevitationMaxHeight - fGround;
        TSF32 const fRise = fRoom > g_fBoundsSlack ? std::fmin(ms_fLevitationUpSpeed * a_fSeconds, fRoom) : 0.0f;
        a_vecPos.AccessY() += fRise;
        m_fLevitationUp     = fRise / (ms_fLevitationUpSpeed * a_fSeconds);
        m_bLevitationBounds = fRoom - fRise <= g_fBoundsSlack;
        return TSTrue;
    }
    TSF32 const fSink = ms_fLevitationSinkSpeed * a_fSeconds;
    if (fGround > fSink)
    {
        a_vecPos.AccessY() -= fSink;
        m_bLevitationBounds = fGround - fSink >= ms_fLevitationMaxHeight - g_fBoundsSlack;
        return TSTrue;
    }
    m_bLevitationBounds = TSFalse;
    // On the ground: a character that had been aloft has landed.
    a_vecPos.AccessY() -= fGround;
    m_bFloorFixed = TSTrue;
    if (m_bLevitationAloft)
        SetMovementMode(gECharMovementMode_Run);
    return TSTrue;
}

void gCCharacterMovement_PS::StepFloorDamage(eCEntity * a_pFloor, TSF32 a_fSeconds)
{
    eCEntity * pSelf   = GetEntity();
    auto *     pDamage = a_pFloor && a_pFloor != pSelf
                             ? dynamic_cast<gCDamage_PS *>(a_pFloor->GetPropertySet(eEPropertySetType_Damage))
                             : nullptr;
    if (!pDamage)
    {
        m_fFloorDamageTime = 0.0f;
        return;
    }
    // The first hit after a full second on the floor, then every second.
    m_fFloorDamageTime += a_fSeconds;
    if (m_fFloorDamageTime < ms_fFloorDamageInterval)
        return;
    m_fFloorDamageTime -= ms_fFloorDamageInterval;
    pDamage->DoDamage(pSelf, a_pFloor);
}

TSBool gCCharacterMovement_PS::IsOwnerDead() const
{
    eCEntity const * pEntity = GetEntity();
    auto const *     pNpc =
        pEntity ? dynamic_cast<gCNPC_PS const *>(const_cast<eCEntity *>(pEntity)->GetPropertySet(eEPropertySetType_NPC))
                    : nullptr;
    return pNpc && pNpc->IsDead();
}

eCRigidBody_PS * gCCharacterMovement_PS::GetRigidBody()
{
    eCEntity * pEntity = GetEntity();
    return pEntity ? dynamic_cast<eCRigidBody_PS *>(pEntity->GetPropertySet(eEPropertySetType_RigidBody)) : nullptr;
}

void gCCharacterMovement_PS::SyncBody(eCRigidBody_PS & a_Body, bCVector const & a_vecPos)
{
    // Only what differs is sent: the flags go to the actor as commands.
    auto Flags = [&a_Body](TSU32 a_u32Flags, TSBool a_bOn)
    {
        auto const enuFlags = static_cast<eERigidbody_Flag>(a_u32Flags);
        if (a_bOn && !a_Body.ContainsBodyFlag(enuFlags))
            a_Body.AddBodyFlag(enuFlags);
        else if (!a_bOn && (static_cast<TSU32>(a_Body.GetBodyFlag().GetValue()) & a_u32Flags) != 0)
            a_Body.RemoveBodyFlag(enuFlags);
    };
    if (m_enuMode == gECharMovementMode_RagDoll)
    {
        // The simulation has the body: free axes, gravity, its own turns.
        Flags(ms_u32BodyFrozenPositions | ms_u32BodyFrozenRotations, TSFalse);
        if (!a_Body.GetGravityEnabled())
            a_Body.SetGravityEnabled(true);
        a_Body.SetBodyRotationDisabled(false);
        return;
    }
    // The movement places the character: the body never turns by itself
    // and falls only as the movement lets it.
    Flags(ms_u32BodyFrozenRotations, TSTrue);
    if (a_Body.GetGravityEnabled())
        a_Body.SetGravityEnabled(false);
    a_Body.SetBodyRotationDisabled(true);
    TSBool const bStill =
        m_vecLocalVelocity.GetX() == 0.0f && m_vecLocalVelocity.GetY() == 0.0f && m_vecLocalVelocity.GetZ() == 0.0f;
    if (m_bFloorFixed && bStill)
        Flags(ms_u32BodyFrozenPositions, TSTrue);
    else if (m_bFloorFixed)
    {
        // Walking on the ground: free on the ground, held at its height.
        Flags(ms_u32BodyFrozenPositions & ~ms_u32BodyFrozenHeight, TSFalse);
        Flags(ms_u32BodyFrozenHeight, TSTrue);
    }
    else
        Flags(ms_u32BodyFrozenPositions, TSFalse);
    // The step poses the scene blends stay where the movement put it.
    a_Body.SetFixedStepTranslation(a_vecPos);
}

void gCCharacterMovement_PS::PlaceEntity(eCGeometryEntity & a_Entity, bCMatrix const & a_matWorld)
{
    m_bPlacing = TSTrue;
    a_Entity.SetWorldMatrix(a_matWorld);
    m_bPlacing = TSFalse;
}

void gCCharacterMovement_PS::OnUpdatedWorldMatrix(bCMatrix const & a_New, bCMatrix const & a_Old)
{
    eCEntityPropertySet::OnUpdatedWorldMatrix(a_New, a_Old);
    if (m_bPlacing)
        return;
    // The physics scene's placement (a body the simulation moves) keeps the
    // movement's state; any other move (a teleport, a script) makes it
    // search the ground and read the facing anew, ends a fall's speed and
    // its distance (a fall is measured from where the character was put:
    // the way down before the move is not landed on), puts a falling one
    // down without a landing (no change of mode is told: the next step's
    // ground search starts a new fall where there is no ground) and starts
    // the stuck watch at the new place.
    eSPhysicsHooks const & Hooks = eSPhysicsHooks::Get();
    if (Hooks.m_pfnIsPlacingEntities && Hooks.m_pfnIsPlacingEntities())
        return;
    // Not the virtual command: nobody asked for it from outside.
    m_bSpatialInited = TSFalse;
    m_bYawKnown      = TSFalse;
    m_fFallSpeed     = 0.0f;
    m_fFallDistance  = 0.0f;
    if (m_enuMode == gECharMovementMode_Fall)
    {
        m_enuLastMode = m_enuMode;
        m_enuMode     = gECharMovementMode_Stand;
    }
    m_vecStuckFrom = a_New.GetTranslation();
    m_fStuckTime   = 0.0f;
    m_bStuck       = TSFalse;
}

TSBool gCCharacterMovement_PS::IsClimbableGround(bCVector const & a_vecPoint)
{
    eCEntity * pGround = GetGroundEntity(a_vecPoint);
    auto *     pShapes =
        pGround ? dynamic_cast<eCCollisionShape_PS *>(pGround->GetPropertySet(eEPropertySetType_CollisionShape))
                    : nullptr;
    return !pShapes || pShapes->IsClimbable();
}
