/*
 * Flies a projectile entity in fixed sub-steps and reports what it hits. Shoot picks the flight
 * path, sets the starting state and runs the first sub-step; after that the processor drives
 * OnProcess, which collects frame time and spends it in ProcessSubStep. Each sub-step moves the
 * flight position and traces the stretch just covered, with g_ProjectileFilter deciding which
 * components count. A hit is gathered into a gSHitInfo and given to the hit script, or stops the
 * projectile when there is no script. Scripts can change or detach the component in the middle of
 * this, so a reference is held around them and m_bActive is tested again afterwards.
 */
#include "game/combat/ts_projectile2_ps.h"

#include <cmath>

#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/math/ts_eulerangles.h"
#include "bedrock/math/ts_line.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_ray.h"
#include "bedrock/math/ts_triangle.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/animation2/ts_animationcollisiondesc.h"
#include "engine/components/editor/ts_collisiondesc.h"
#include "engine/components/mesh/ts_mesh_ps.h"
#include "engine/components/physics/admin/ts_physicqueryreport.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/physics/collision/ts_collisionshape.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"
#include "engine/components/resource/ts_collisiondescmesh.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/core/ts_timer.h"
#include "game/admin/ts_debuglog.h"
#include "game/effects/ts_effectmodule.h"
#include "game/effects/ts_effectsystem.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCProjectile2_PS, eCEntityPropertySet)
{
    TSU8 const u8ReadOnly = bCPropertyTypeBase::ms_u8AttributeReadOnly;
    TS_PROPERTY_MEMBER(gCProjectile2_PS, m_fStartVelocity, "StartVelocity");
    TS_PROPERTY_MEMBER(gCProjectile2_PS, m_fPivotOffset, "PivotOffset");
    TS_PROPERTY_MEMBER(gCProjectile2_PS, m_fPivotStuckOffset, "PivotStuckOffset");
    bTPropertyContainer<gEFlightPathType>::SetDefault(gEFlightPathType_Ballistic);
    TS_PROPERTY_MEMBER(gCProjectile2_PS, m_enuFlightPathType, "FlightPathType", "General", "", bEPropertyType_Default,
                       0)
        .AddEnumValue("gEFlightPathType_Ballistic", gEFlightPathType_Ballistic)
        .AddEnumValue("gEFlightPathType_Seeking", gEFlightPathType_Seeking);
    TS_PROPERTY_MEMBER(gCProjectile2_PS, m_FlightPathBallistic, "FlightPathBallistic");
    TS_PROPERTY_MEMBER(gCProjectile2_PS, m_FlightPathSeeking, "FlightPathSeeking");
    TS_PROPERTY_MEMBER(gCProjectile2_PS, m_bEnableSweepTest, "EnableSweepTest");
    TS_PROPERTY_MEMBER(gCProjectile2_PS, m_fSweepTestRadius, "SweepTestRadius");
    TS_PROPERTY_MEMBER(gCProjectile2_PS, m_strShootEffect, "ShootEffect", "Effects",
                       "Effect to start when the projectile is shot.", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCProjectile2_PS, m_ShootScript, "ShootScript", "Script", "Script to shoot the projectile",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCProjectile2_PS, m_OnIntersectScript, "OnIntersectScript", "Script",
                       "Called to check the projectile should hit (and is blocked) by a given entity intersecting the "
                       "flight path",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCProjectile2_PS, m_OnHitScript, "OnHitScript", "Script",
                       "Called if the projectile hit another entity (which usually happens after OnIntersectScript "
                       "returned True for a potential target entity)",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCProjectile2_PS, m_fDistanceToImpact, "DistanceToImpact", "Script", "Not for editing",
                       bEPropertyType_Default, u8ReadOnly);
    TS_PROPERTY_MEMBER(gCProjectile2_PS, m_bEnableSpining, "EnableSpining");
    TS_PROPERTY_MEMBER_CONV(gCProjectile2_PS, m_vecSpiningSpeed,
                            bTPropertyTypeConverterVector3<bCPropertyTypeConverterRadius>, "SpiningSpeed");
}

namespace
{
    constexpr TSU16 g_u16ProjectileVersion = 1;
    // The largest float: no limit on the trace's distance.
    constexpr TSF32 g_fProjectileNoLimit = 3.4028235e38f;
    // Query flags of the material's physics rays.
    constexpr TSU32 g_u32ProjectileMaterialFlags  = 0x203;
    // World units added at both ends of the second material ray: a 100 unit segment along the
    // flight is queried over 200.
    constexpr TSF32 g_fProjectileMaterialLengthen = 50.0f;
    constexpr TSU32 g_u32ProjectileStuckLifeTime  = 60000;

    // TraceSegment hands this list over without a length; eEPropertySetType_Count closes it, so a
    // further type belongs before that entry.
    eEPropertySetType const g_arrProjectileTypes[] = {
        eEPropertySetType_Mesh,      eEPropertySetType_Animation,          eEPropertySetType_Area_StringProperty,
        eEPropertySetType_SpeedTree, eEPropertySetType_CollisionShapeBase, eEPropertySetType_Count};

    // Lets CallHitScript log a hit without testing the projectile, shooter and target for null one
    // by one.
    char const * ProjectileName(eCEntity const * a_pEntity)
    {
        return a_pEntity ? a_pEntity->GetName().GetText() : "<Unknown>";
    }

    // The material of the nearest physics hit along the ray when it is the
    // hit entity's.
    bool ProjectileQueryMaterial(eCPhysicsScene & a_Scene, bCVector const & a_vecStart, bCVector const & a_vecEnd,
                                 eCGeometryEntity const * a_pShooter, eCEntity const * a_pHitEntity,
                                 eEShapeMaterial & a_enuMaterial)
    {
        a_Scene.TraceRayNearestHit(a_vecStart, a_vecEnd - a_vecStart, a_pShooter, g_u32ProjectileMaterialFlags, nullptr,
                                   static_cast<eEPropertySetType>(0), static_cast<eEShapeGroup>(0));
        eCPhysicQueryReport const * pReport = a_Scene.GetQueryReport();
        // Only the nearest hit is considered. If some other entity lies in front of the hit one,
        // the answer is false and a_enuMaterial keeps its value, so a foreign material is not
        // reported.
        if (!pReport || !pReport->m_bHit || !pReport->m_pEntity ||
            static_cast<eCEntity const *>(pReport->m_pEntity) != a_pHitEntity)
            return false;
        a_enuMaterial = pReport->m_eMaterial;
        return true;
    }
} // namespace

// The component filter of every trace: the iterator's user data is the
// projectile.
bool g_ProjectileFilter(eCEntityPropertySet * a_pCandidate, eCIterator & a_Iterator)
{
    auto * pProjectile = static_cast<gCProjectile2_PS *>(a_Iterator.GetUserData());
    if (!pProjectile || !a_pCandidate)
        return true;
    // The trace starts where the projectile itself is, so without this test it could hit its own
    // components.
    if (a_pCandidate->GetEntity() == pProjectile->GetEntity())
        return false;
    // Meshes and collision shapes can opt out of projectile hits through their own flag. Other
    // kinds of component have no such test here and go straight on to the script.
    if (a_pCandidate->IsKindOf(&eCMesh_PS::GetThisType()) &&
        !static_cast<eCMesh_PS *>(a_pCandidate)->GetHitByProjectile())
        return false;
    if (a_pCandidate->IsKindOf(&eCCollisionShape_PS::GetThisType()) &&
        !static_cast<eCCollisionShape_PS *>(a_pCandidate)->GetHitByProjectile())
        return false;
    // Tested here because CallDesignerScript answers 0 for a missing script, and 0 means "fly
    // through": without this line a projectile that has no script would hit nothing.
    if (!pProjectile->m_OnIntersectScript.IsScriptValid())
        return true;
    // The script runs last, so it is asked only about candidates that passed the cheaper tests. It
    // runs while the trace is still under way.
    return pProjectile->CallDesignerScript(pProjectile->m_OnIntersectScript, a_pCandidate->GetEntity(), 0) != 0;
}

// --- the processor -----------------------------------------------------------------------------------------

gCProjectile2_PS::CProcessor::~CProcessor()
{
    // The processor admin would otherwise be left holding a pointer to a destroyed object.
    if (IsRegistered())
        eCProcessor::GetInstance().Unregister(this);
}

void gCProjectile2_PS::CProcessor::OnProcess()
{
    if (m_pComponent)
        m_pComponent->OnProcess();
}

void gCProjectile2_PS::CProcessor::SetComponent(gCProjectile2_PS * a_pComponent)
{
    // Unregistering first keeps a repeated call with a component from registering the processor
    // twice. With null the processor simply ends up unregistered.
    if (IsRegistered())
        eCProcessor::GetInstance().Unregister(this);
    m_pComponent = a_pComponent;
    if (m_pComponent)
        eCProcessor::GetInstance().Register(this);
}

// --- life cycle --------------------------------------------------------------------------------------------

gCProjectile2_PS::gCProjectile2_PS() : m_enuFlightPathType(gEFlightPathType_Ballistic)
{
    // The order matters: Invalidate zeroes the start velocity and the sweep radius, and the call
    // after it sets them to 20 and 30. The other way round both would end as 0.
    Invalidate();
    // As the class registry's binding leaves a new object.
    gCProjectile2_PS::PostInitializeProperties();
}

gCProjectile2_PS::gCProjectile2_PS(gCProjectile2_PS const & a_Source)
    : eCEntityPropertySet(), m_enuFlightPathType(gEFlightPathType_Ballistic)
{
    // Points m_pFlightPath at this object's own ballistic path before anything is copied over it.
    Invalidate();
    CopyFrom(a_Source, TSFalse);
}

gCProjectile2_PS & gCProjectile2_PS::operator=(gCProjectile2_PS const & a_Source)
{
    if (this == &a_Source)
        return *this;
    // m_Processor and m_Iterator are left out of the copy on purpose of ownership: each component
    // has its own registration. A copy of a flying projectile is active too, but its processor is
    // attached only by its own OnEnterProcessingRange.
    eCEntityPropertySet::operator=(a_Source);
    m_fStartVelocity            = a_Source.m_fStartVelocity;
    m_fPivotOffset              = a_Source.m_fPivotOffset;
    m_fPivotStuckOffset         = a_Source.m_fPivotStuckOffset;
    m_enuFlightPathType         = a_Source.m_enuFlightPathType;
    m_FlightPathBallistic       = a_Source.m_FlightPathBallistic;
    m_FlightPathSeeking         = a_Source.m_FlightPathSeeking;
    m_bEnableSweepTest          = a_Source.m_bEnableSweepTest;
    m_fSweepTestRadius          = a_Source.m_fSweepTestRadius;
    m_strShootEffect            = a_Source.m_strShootEffect;
    m_ShootScript               = a_Source.m_ShootScript;
    m_OnIntersectScript         = a_Source.m_OnIntersectScript;
    m_OnHitScript               = a_Source.m_OnHitScript;
    m_fDistanceToImpact         = a_Source.m_fDistanceToImpact;
    m_bEnableSpining            = a_Source.m_bEnableSpining;
    m_vecSpiningSpeed           = a_Source.m_vecSpiningSpeed;
    m_Shooter                   = a_Source.m_Shooter;
    m_bActive                   = a_Source.m_bActive;
    m_vecVelocity               = a_Source.m_vecVelocity;
    m_vecFlightPosition         = a_Source.m_vecFlightPosition;
    m_vecPreviousFlightPosition = a_Source.m_vecPreviousFlightPosition;
    m_fSubStepTime              = a_Source.m_fSubStepTime;
    // Never the source's member: this component's own of the same kind.
    m_pFlightPath = a_Source.m_pFlightPath == &a_Source.m_FlightPathSeeking
                        ? static_cast<gCFlightPathBase *>(&m_FlightPathSeeking)
                        : static_cast<gCFlightPathBase *>(&m_FlightPathBallistic);
    return *this;
}

gCProjectile2_PS::~gCProjectile2_PS()
{
    // Detaches the processor while the component is still whole, so no OnProcess call can reach it
    // during destruction.
    m_Processor.SetComponent(nullptr);
}

TSU16 gCProjectile2_PS::GetVersion() const
{
    return g_u16ProjectileVersion;
}

// Takes nothing from the stream, and OnWrite puts nothing in; a change to one needs the same
// change in the other. Flight state such as m_vecVelocity and m_Shooter is neither registered as a
// property nor handled here.
TSBool gCProjectile2_PS::OnRead(bCIStream &)
{
    return TSTrue;
}

TSBool gCProjectile2_PS::OnWrite(bCOStream &)
{
    return TSTrue;
}

bEResult gCProjectile2_PS::Create()
{
    // A second call on a valid component skips the base and still answers Ok.
    if (!IsValid())
        eCEntityPropertySet::Create();
    return bEResult_Ok;
}

void gCProjectile2_PS::Destroy()
{
    Invalidate();
    eCEntityPropertySet::Destroy();
}

bEResult gCProjectile2_PS::PostInitializeProperties()
{
    bEResult const enuResult = eCEntityPropertySet::PostInitializeProperties();
    // If the base fails, the defaults below are not applied and the members keep the values they
    // had.
    if (enuResult != bEResult_Ok)
        return enuResult;
    m_FlightPathBallistic.PostInitializeProperties();
    m_FlightPathSeeking.PostInitializeProperties();
    m_fStartVelocity   = 20.0f;
    m_fSweepTestRadius = 30.0f;
    m_bEnableSpining   = false;
    return enuResult;
}

TSBool gCProjectile2_PS::IsReferencedByTemplate() const
{
    return TSTrue;
}

void gCProjectile2_PS::Invalidate()
{
    m_bActive        = false;
    m_fStartVelocity = 0.0f;
    m_Shooter.SetEntity(static_cast<eCEntity *>(nullptr));
    m_enuFlightPathType         = gEFlightPathType_Ballistic;
    // Must not be null, since ProcessSubStep calls through it without a test. It points into this
    // same object, so there is nothing to free.
    m_pFlightPath               = &m_FlightPathBallistic;
    m_bEnableSweepTest          = false;
    m_fSweepTestRadius          = 0.0f;
    m_fSubStepTime              = 0.0f;
    m_fDistanceToImpact         = 0.0f;
    m_vecVelocity               = bCVector(0.0f);
    m_vecFlightPosition         = bCVector(0.0f);
    m_vecPreviousFlightPosition = bCVector(0.0f);
}

void gCProjectile2_PS::OnEnterProcessingRange()
{
    m_Processor.SetComponent(this);
}

void gCProjectile2_PS::OnExitProcessingRange()
{
    // The processor is detached before Kill, which may take this component along with its entity;
    // no member is used after that call.
    m_Processor.SetComponent(nullptr);
    eCEntity * pEntity = GetEntity();
    // Outside the range no more frames arrive, so a temporary projectile would hang in the air for
    // good. One that is no longer active stays where it is, and so does an entity that is not
    // temporary.
    if (m_bActive && pEntity && pEntity->GetEntityFlags().Has(eSEntityFlags::ms_u32Temporary))
        pEntity->Kill();
}

// --- flight ------------------------------------------------------------------------------------------------

TSI32 gCProjectile2_PS::CallDesignerScript(eCScriptProxyScript const & a_Script, eCEntity * a_pOther,
                                           std::intptr_t a_iParam)
{
    if (!a_Script.IsScriptValid())
        return 0;
    // The script may take this component from its entity.
    AddReference();
    TSI32 const iResult = a_Script.CallScript(GetEntity(), a_pOther, a_iParam);
    // This may drop the last reference if the script removed the component, which is why the
    // result sits in a local and no member is read afterwards.
    ReleaseReference();
    return iResult;
}

void gCProjectile2_PS::Shoot(eCEntity * a_pOther)
{
    // A shot during a flight is ignored. This also covers a shoot script that calls Shoot again,
    // as m_bActive is set before the script runs.
    if (m_bActive)
        return;
    // The path is chosen once per shot. Changing FlightPathType during a flight takes effect with
    // the next Shoot, and a value other than the two known ones launches nothing.
    if (m_enuFlightPathType == gEFlightPathType_Ballistic)
        m_pFlightPath = &m_FlightPathBallistic;
    else if (m_enuFlightPathType == gEFlightPathType_Seeking)
        m_pFlightPath = &m_FlightPathSeeking;
    else
        return;
    eCGeometryEntity * pGeometry = GetGeometryEntity();
    if (!pGeometry)
        return;
    bCMatrix const & matWorld   = pGeometry->GetWorldMatrix();
    bCVector const   vecForward = matWorld.GetZAxis();
    bCVector const   vecOrigin  = matWorld.GetTranslation();
    m_vecVelocity               = vecForward * m_fStartVelocity;
    // The flight position is the traced point, not the entity's origin. An offset of 10 places it
    // 10 units behind the origin along the forward axis, an offset of -30 places it 30 units
    // ahead; OnProcess adds the offset back when it places the entity.
    m_vecFlightPosition         = vecOrigin - vecForward * m_fPivotOffset;
    m_vecPreviousFlightPosition = m_vecFlightPosition;
    m_fSubStepTime              = 0.0f;
    m_bActive                   = true;
    // Held across the rest of the launch: the scripts may take the
    // component from its entity.
    AddReference();
    CallDesignerScript(m_ShootScript, a_pOther, 0);
    if (!m_strShootEffect.IsEmpty())
    {
        gCEffectModule * pEffects = gCEffectModule::GetInstance();
        if (pEffects && pEffects->GetSystem())
            pEffects->GetSystem()->StartEffect(m_strShootEffect, GetEntity(), nullptr, nullptr, TSFalse);
    }
    // With a negative offset the flight starts ahead of the origin, and the sub-steps would not
    // cover the gap between the two points. A target standing right in front is found here, by a
    // single ray even when the sweep test is enabled.
    if (m_fPivotOffset < 0.0f)
        CheckFlightPath(vecOrigin, m_vecFlightPosition);
    // The script or the check above may already have ended the flight. This first sub-step takes
    // nothing from m_fSubStepTime; it gives OnProcess two separate positions to blend between from
    // the first frame on.
    if (m_bActive)
        ProcessSubStep();
    ReleaseReference();
}

void gCProjectile2_PS::OnProcess()
{
    if (!m_bActive)
        return;
    eCGeometryEntity * pGeometry = GetGeometryEntity();
    if (!pGeometry)
        return;
    TSF32 const fFrame = eCTimer::GetInstance().GetFrameTimeInSeconds();
    // Once added, a NaN or an infinity would stay in m_fSubStepTime, because subtracting sub-steps
    // does not make it finite again.
    if (!std::isfinite(fFrame))
    {
        m_fSubStepTime = 0.0f; // no step for a time that is no number
        return;
    }
    m_fSubStepTime += fFrame;
    // A copy, taken before the sub-steps run. It is changed locally and written back in one go at
    // the end, if the projectile is still flying.
    bCMatrix matWorld = pGeometry->GetWorldMatrix();
    AddReference(); // the sub-steps run the designer's scripts
    // Whole sub-steps are spent and the rest is kept. With 2.5 sub-steps collected, the loop runs
    // twice and leaves half a sub-step for the blend below.
    if (m_fSubStepTime >= ms_fSubStepTime)
    {
        TSI32  iSteps = 0;
        TSBool bGoOn  = TSFalse;
        do
        {
            m_fSubStepTime -= ms_fSubStepTime;
            bGoOn = ProcessSubStep();
            ++iSteps;
        } while (bGoOn && m_fSubStepTime >= ms_fSubStepTime && iSteps < ms_iMaxSubStepsPerFrame);
        // Keeps the blend factor below 1. A larger rest would draw the projectile beyond its
        // flight position, and the backlog of slow frames would pile up.
        if (iSteps >= ms_iMaxSubStepsPerFrame && m_fSubStepTime >= ms_fSubStepTime)
            m_fSubStepTime = 0.0f; // the frame's remaining time is dropped
        // A hit may have placed the entity elsewhere, as AttachToBone does. Writing the older
        // matWorld now would undo that, so the function leaves without drawing.
        if (!m_bActive)
        {
            ReleaseReference();
            return;
        }
        // The velocity changes in sub-steps, so the nose is turned only in frames that ran one. A
        // spinning projectile keeps its own rotation instead.
        if (!m_bEnableSpining)
            matWorld.LookAt(m_vecVelocity.GetNormalizedSafe());
    }
    if (m_bActive)
    {
        // The drawn point trails the flight position by up to one sub-step. With a quarter of a
        // sub-step left over, it is three quarters of the previous position plus one quarter of
        // the current one, which keeps the motion smooth at any frame rate.
        TSF32 const fBlend  = m_fSubStepTime / ms_fSubStepTime;
        bCVector    vecDraw = m_vecPreviousFlightPosition * (1.0f - fBlend) + m_vecFlightPosition * fBlend;
        // Scaled by the frame time, not by the sub-step, because this runs once per drawn frame.
        if (m_bEnableSpining)
            matWorld.RotateLocal(bCEulerAngles(m_vecSpiningSpeed * fFrame));
        // Comes after the turn or spin, so the offset follows the final forward axis. It reverses
        // the shift made in Shoot and turns the traced point back into the entity's origin.
        vecDraw += matWorld.GetZAxis() * m_fPivotOffset;
        matWorld.ModifyTranslation(vecDraw);
        // Fetched again, because a script in the sub-steps may have taken the component from its
        // entity.
        if (eCGeometryEntity * pNow = GetGeometryEntity())
            pNow->SetToWorldMatrix(matWorld);
    }
    ReleaseReference();
}

TSBool gCProjectile2_PS::ProcessSubStep()
{
    // Each segment starts where the last one ended, so the traced path has no gaps.
    m_vecPreviousFlightPosition = m_vecFlightPosition;
    if (!m_pFlightPath->MoveProjectile(m_vecFlightPosition, m_vecVelocity, ms_fSubStepTime))
    {
        Deactivate();
        return TSFalse;
    }
    // A projectile that has all but stopped ends its flight here, which also keeps a segment of
    // almost no length from being traced.
    if ((m_vecFlightPosition - m_vecPreviousFlightPosition).GetSquareMagnitude() <= g_fEpsilon)
    {
        Deactivate();
        return TSFalse;
    }
    // Copies, because the checks take references and a script or a hit can change the two members
    // while the trace still uses them.
    bCVector const vecStart = m_vecPreviousFlightPosition;
    bCVector const vecEnd   = m_vecFlightPosition;
    if (m_bEnableSweepTest)
        CheckFlightPathSweep(vecStart, vecEnd);
    else
        CheckFlightPath(vecStart, vecEnd);
    // The result of the check is not used: a hit script may let the projectile fly on, so only the
    // active flag tells whether to continue.
    return m_bActive;
}

// --- hits --------------------------------------------------------------------------------------------------

void gCProjectile2_PS::PrepareIterator()
{
    // Set before each trace. g_ProjectileFilter casts the user data back to gCProjectile2_PS, so
    // it must be this component and nothing else.
    m_Iterator.EnablePropertysetFilter(true, &g_ProjectileFilter);
    m_Iterator.SetPolygonBackfaceCulling(static_cast<bCTriangle::bESides>(1));
    m_Iterator.SetUserData(this);
}

TSBool gCProjectile2_PS::TraceSegment(bCUnitedRay const & a_Ray)
{
    // A hit counts only when a report came with it, since FillHitInfoFromIterator reads the report
    // at index 0.
    return m_Iterator.TraceRayNearestHit(a_Ray, static_cast<eIterator::eEHitSubType>(47), g_arrProjectileTypes,
                                         g_fProjectileNoLimit) &&
           m_Iterator.GetIteratorReportCount() > 0;
}

void gCProjectile2_PS::HandleHit(bCUnitedRay & a_Ray, bCVector const & a_vecStart, bCVector const & a_vecEnd)
{
    // Starts as a hit on nothing, with bone -1 meaning no bone; whatever cannot be found out keeps
    // these values. The record lives on the stack until the hit script has returned.
    gSHitInfo Hit{nullptr, bCVector(0.0f), eEShapeMaterial_None, bCVector(0.0f), 0.0f, -1};
    FillHitInfoFromIterator(Hit, a_Ray);
    // Needs the entity found by the line before, and replaces the material that line left in the
    // record.
    Hit.m_enuMaterial = GetPhysicsMaterial(a_vecStart, a_vecEnd, Hit.m_pEntity);
    CallHitScript(Hit);
}

TSBool gCProjectile2_PS::CheckFlightPath(bCVector const & a_vecStart, bCVector const & a_vecEnd)
{
    // Counts down by the whole segment, before the trace: 100 becomes 67 after a segment of 33,
    // even if the hit lies halfway. It is not held at 0 and can turn negative.
    m_fDistanceToImpact -= (a_vecEnd - a_vecStart).GetMagnitude();
    PrepareIterator();
    // Scripts run both inside the trace, through the filter, and in the hit handling. The
    // reference keeps m_Iterator, a member in use at that time, alive.
    AddReference();
    bCUnitedRay  Ray(bCStretch(a_vecStart, a_vecEnd));
    TSBool const bHit = TraceSegment(Ray);
    if (bHit)
        HandleHit(Ray, a_vecStart, a_vecEnd);
    ReleaseReference();
    return bHit;
}

TSBool gCProjectile2_PS::CheckFlightPathSweep(bCVector const & a_vecStart, bCVector const & a_vecEnd)
{
    m_fDistanceToImpact -= (a_vecEnd - a_vecStart).GetMagnitude();
    PrepareIterator();
    eCGeometryEntity * pGeometry = GetGeometryEntity();
    // Leaves before AddReference, so the count stays balanced. The distance has been reduced by
    // then.
    if (!pGeometry)
        return TSFalse;
    bCVector const vecX             = pGeometry->GetWorldMatrix().GetXAxis();
    bCVector const vecY             = pGeometry->GetWorldMatrix().GetYAxis();
    // The centre ray comes first, then the four corners of a square across the entity's X and Y
    // axes. With a radius of 30 and unit axes the corners lie 30 units out on both axes, about
    // 42.4 from the centre.
    TSF32 const    arrOffsets[5][2] = {{0.0f, 0.0f}, {-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    AddReference();
    TSBool bHit = TSFalse;
    for (TSF32 const(&Offset)[2] : arrOffsets)
    {
        bCVector const vecShift = (vecX * Offset[0] + vecY * Offset[1]) * m_fSweepTestRadius;
        bCUnitedRay    Ray(bCStretch(a_vecStart + vecShift, a_vecEnd + vecShift));
        if (TraceSegment(Ray))
        {
            // The ray is the shifted one that hit, so the hit point lies on it. The material is
            // looked up along the unshifted centre line.
            HandleHit(Ray, a_vecStart, a_vecEnd);
            bHit = TSTrue;
            // At most one hit is handled per segment. The first ray that hits wins, so a centre
            // hit is taken even if a corner ray would have met something nearer.
            break;
        }
    }
    ReleaseReference();
    return bHit;
}

TSBool gCProjectile2_PS::FindPointOfImpact(bCVector & a_vecPoint, bCVector const & a_vecFrom, bCVector const & a_vecTo)
{
    // Only asks where a shot would land: no hit script is called and no material is looked up, but
    // the intersect script still runs for candidates. The stored distance is reset to 0, and
    // a_vecPoint keeps its value when nothing is hit.
    m_fDistanceToImpact = 0.0f;
    PrepareIterator();
    AddReference();
    bCUnitedRay  Ray(bCStretch(a_vecFrom, a_vecTo));
    TSBool const bHit = TraceSegment(Ray);
    if (bHit)
    {
        gSHitInfo Hit{nullptr, bCVector(0.0f), eEShapeMaterial_None, bCVector(0.0f), 0.0f, -1};
        FillHitInfoFromIterator(Hit, Ray);
        a_vecPoint = Hit.m_vecPoint;
    }
    ReleaseReference();
    return bHit;
}

void gCProjectile2_PS::FillHitInfoFromIterator(gSHitInfo & a_Hit, bCUnitedRay & a_Ray)
{
    if (m_Iterator.GetIteratorReportCount() < 1)
        return;
    eCIteratorReport & Report = m_Iterator.AccessIteratorReportAtIndex(0);
    // Stored before the description is examined, so the hit script learns the entity even when
    // point, normal and angle cannot be filled in.
    a_Hit.m_pEntity           = Report.GetCollisionEntity();
    eCCollisionDesc * pDesc   = Report.GetCollisionPSReport();
    if (!pDesc)
        return;
    bool       bPolygon = false;
    bCTriangle WorldTriangle;
    switch (pDesc->GetCollisionDescType())
    {
    case eCCollisionDesc::eECollisionDescType_Mesh:
    {
        auto * pMesh = static_cast<eCCollisionDescMesh *>(pDesc);
        if (pMesh->GetIntersectionCount() < 1)
            return;
        a_Hit.m_vecPoint = pMesh->GetWorldIntersectionPoint(a_Ray, 0);
        bPolygon         = pMesh->GetWorldPolygon(WorldTriangle, 0);
        a_Hit.m_iBone    = -1;
        break;
    }
    case eCCollisionDesc::eECollisionDescType_Animation:
    {
        auto * pAnimation = static_cast<eCAnimationCollisionDesc *>(pDesc);
        if (pAnimation->GetIntersectionCount() < 1)
            return;
        a_Hit.m_vecPoint = pAnimation->GetWorldIntersectionPoint(a_Ray, 0);
        // The triangle is stored in local space and has to be moved into world space, because the
        // normal taken from it is compared with the world velocity.
        WorldTriangle = pAnimation->AccessTriangles()[0].m_Triangle.GetTransformed(pAnimation->GetLocalToWorldMatrix());
        bPolygon      = true;
        a_Hit.m_iBone = pAnimation->GetNodeIndex();
        break;
    }
    case eCCollisionDesc::eECollisionDescType_Primitive:
    {
        auto * pPrimitive = static_cast<eCPrimitiveCollisionDesc *>(pDesc);
        if (pPrimitive->GetIntersectionCount() < 1)
            return;
        a_Hit.m_vecPoint    = pPrimitive->GetWorldIntersectionPoint(a_Ray, 0);
        // A primitive offers no polygon to take a normal from, so the hit counts as head-on: the
        // normal points back along the ray and the angle is 90.
        a_Hit.m_vecNormal   = (-a_Ray.GetDirection()).GetNormalizedSafe();
        a_Hit.m_fAngle      = 90.0f;
        a_Hit.m_enuMaterial = eEShapeMaterial_None;
        a_Hit.m_iBone       = -1;
        return;
    }
    default:
        return;
    }
    if (bPolygon)
    {
        a_Hit.m_vecNormal = WorldTriangle.CalcNormal();
        // Measures the angle against the surface, not against its normal. Flying straight at it,
        // velocity and normal are 180 degrees apart, which gives 90; skimming along it they are 90
        // apart, which gives 0.
        a_Hit.m_fAngle    = a_Hit.m_vecNormal.GetAngleDeg(m_vecVelocity) - 90.0f;
    }
}

eEShapeMaterial gCProjectile2_PS::GetPhysicsMaterial(bCVector const & a_vecStart, bCVector const & a_vecEnd,
                                                     eCEntity const * a_pHitEntity) const
{
    if (!a_pHitEntity)
        return eEShapeMaterial_None;
    // Decided before the collision shapes are looked at, so a tree answers Stone whatever its
    // shapes carry.
    if (a_pHitEntity->GetPropertySet(eEPropertySetType_SpeedTree))
        return eEShapeMaterial_Stone;
    eCEntityPropertySet const * pSet = a_pHitEntity->GetPropertySet(eEPropertySetType_CollisionShape);
    if (!pSet || !pSet->IsKindOf(&eCCollisionShape_PS::GetThisType()))
        return eEShapeMaterial_None;
    auto const & arrShapes = static_cast<eCCollisionShape_PS const *>(pSet)->GetShapes();
    if (arrShapes.GetCount() < 1)
        return eEShapeMaterial_None;
    // If all shapes share one material, the answer is known without a physics query. Only mixed
    // materials need a ray to tell which shape was struck.
    eEShapeMaterial const enuFirst = arrShapes[0]->GetMaterial().GetValue();
    bool                  bCommon  = true;
    for (TSI32 i = 1; i < arrShapes.GetCount() && bCommon; ++i)
        bCommon = arrShapes[i]->GetMaterial().GetValue() == enuFirst;
    if (bCommon)
        return enuFirst;
    eCPhysicsScene * pScene = eCPhysicsScene::GetInstance();
    if (!pScene)
        return eEShapeMaterial_None;
    // Every query after this one runs without a filter callback, as the
    // other users of the scene expect none.
    pScene->SetQueryFilterCallback(nullptr);
    eCGeometryEntity const * pShooter    = m_Shooter.GetGeometryEntity();
    eEShapeMaterial          enuMaterial = eEShapeMaterial_None;
    if (ProjectileQueryMaterial(*pScene, a_vecStart, a_vecEnd, pShooter, a_pHitEntity, enuMaterial))
        return enuMaterial;
    // The hit came from the iterator's geometry, so the segment may end just short of the physics
    // shape. A second, longer ray along the velocity gets another chance to reach it.
    bCVector const vecAlong = m_vecVelocity.GetNormalizedSafe() * g_fProjectileMaterialLengthen;
    if (ProjectileQueryMaterial(*pScene, a_vecStart - vecAlong, a_vecEnd + vecAlong, pShooter, a_pHitEntity,
                                enuMaterial))
        return enuMaterial;
    return eEShapeMaterial_None;
}

void gCProjectile2_PS::CallHitScript(gSHitInfo & a_Hit)
{
    char const * pcProjectile = ProjectileName(GetEntity());
    char const * pcShooter    = ProjectileName(m_Shooter.GetEntity());
    char const * pcHit        = ProjectileName(a_Hit.m_pEntity);
    // The hex escape ends at the closing bracket. A hex digit placed directly after \xB0 would be
    // read as part of it.
    if (a_Hit.m_iBone == -1)
        g_DebugLogF(1, "Projectile '%s' shot by '%s' hit entity '%s' (hit angle = %.1f\xB0)", pcProjectile, pcShooter,
                    pcHit, static_cast<TSF64>(a_Hit.m_fAngle));
    else
        g_DebugLogF(1, "Projectile '%s' shot by '%s' hit entity '%s' at bone %i (hit angle = %.1f\xB0)", pcProjectile,
                    pcShooter, pcHit, a_Hit.m_iBone, static_cast<TSF64>(a_Hit.m_fAngle));
    // With a script the decision is left to it: the flight is not stopped here, so a script that
    // does nothing lets the projectile go on.
    if (m_OnHitScript.IsScriptValid())
    {
        // The record's address, valid during the call only.
        CallDesignerScript(m_OnHitScript, a_Hit.m_pEntity, reinterpret_cast<std::intptr_t>(&a_Hit));
        return;
    }
    // Without a script the flight ends at the point of impact instead of at the end of the
    // sub-step.
    m_vecFlightPosition = a_Hit.m_vecPoint;
    Deactivate();
}

TSBool gCProjectile2_PS::AttachToBone(eCEntity * a_pTarget, gSHitInfo * a_pHit)
{
    if (!a_pTarget || !a_pHit)
        return TSFalse;
    eCGeometryEntity * pTarget = a_pTarget->QueryGeometryEntity();
    eCGeometryEntity * pSelf   = GetGeometryEntity();
    if (!pTarget || !pSelf)
        return TSFalse;
    eCEntityPropertySet * pSet = a_pTarget->GetPropertySet(eEPropertySetType_Animation);
    if (!pSet || !pSet->IsKindOf(&eCAnimation_PS::GetThisType()))
        return TSFalse;
    auto *   pAnimation = static_cast<eCAnimation_PS *>(pSet);
    bCMatrix matBone;
    // The last test that can fail. Everything before Deactivate leaves the projectile as it was,
    // so a false result does not disturb its flight.
    if (!pAnimation->GetBoneMatrix(a_pHit->m_iBone, matBone))
        return TSFalse;
    Deactivate();
    bCMatrix matWorld = pSelf->GetWorldMatrix();
    // Keeps the flight's orientation and puts the origin on the hit point, shifted along the
    // forward axis: a stuck offset of -5 leaves it 5 units short of that point.
    matWorld.ModifyTranslation(a_pHit->m_vecPoint + matWorld.GetZAxis() * m_fPivotStuckOffset);
    pSelf->MoveToWorldNode(pTarget);
    // Set again after the move to the target's node, so the entity keeps the world placement
    // worked out above under its new parent.
    pSelf->SetToWorldMatrix(matWorld);
    // The placement relative to the bone, so that matBone times it gives matWorld again. Without
    // rotation, a bone at x 100 and a projectile at x 130 give an offset of 30.
    bCMatrix const matAttachment = matBone.GetInverted() * matWorld;
    pAnimation->AddAttachment(pSelf, static_cast<TSU32>(a_pHit->m_iBone), &matAttachment, g_u32ProjectileStuckLifeTime,
                              TSTrue);
    // Stuck in the target, the projectile should no longer be picked or collide, or it would get
    // in the way of the entity carrying it.
    pSelf->EnablePicking(TSFalse, TSTrue);
    pSelf->EnableCollision(TSFalse);
    return TSTrue;
}

// --- property setters --------------------------------------------------------------------------------------

#define TS_PROJECTILE_SETTER(TYPE, NAME, MEMBER)                                                                       \
    void gCProjectile2_PS::Set##NAME(TYPE const & a_Value)                                                             \
    {                                                                                                                  \
        NotifyPropertyValueChangedEnterEx(#NAME, TSFalse);                                                             \
        MEMBER = a_Value;                                                                                              \
        NotifyPropertyValueChangedExitEx(#NAME, TSFalse);                                                              \
    }

// Each setter wraps the assignment in change notifications under the stringised name, which must
// match the name registered at the top; writing a member directly skips them. Setting a flight
// path assigns into the member in place, so m_pFlightPath stays valid. Setting FlightPathType does
// not redirect that pointer; Shoot does.
TS_PROJECTILE_SETTER(TSF32, StartVelocity, m_fStartVelocity)
TS_PROJECTILE_SETTER(TSF32, PivotOffset, m_fPivotOffset)
TS_PROJECTILE_SETTER(TSF32, PivotStuckOffset, m_fPivotStuckOffset)
TS_PROJECTILE_SETTER(bTPropertyContainer<gEFlightPathType>, FlightPathType, m_enuFlightPathType)
TS_PROJECTILE_SETTER(gCFlightPathBallistic, FlightPathBallistic, m_FlightPathBallistic)
TS_PROJECTILE_SETTER(gCFlightPathSeeking, FlightPathSeeking, m_FlightPathSeeking)
TS_PROJECTILE_SETTER(bool, EnableSweepTest, m_bEnableSweepTest)
TS_PROJECTILE_SETTER(TSF32, SweepTestRadius, m_fSweepTestRadius)
TS_PROJECTILE_SETTER(bCString, ShootEffect, m_strShootEffect)
TS_PROJECTILE_SETTER(eCScriptProxyScript, ShootScript, m_ShootScript)
TS_PROJECTILE_SETTER(eCScriptProxyScript, OnIntersectScript, m_OnIntersectScript)
TS_PROJECTILE_SETTER(eCScriptProxyScript, OnHitScript, m_OnHitScript)
TS_PROJECTILE_SETTER(TSF32, DistanceToImpact, m_fDistanceToImpact)
TS_PROJECTILE_SETTER(bool, EnableSpining, m_bEnableSpining)
TS_PROJECTILE_SETTER(bCVector, SpiningSpeed, m_vecSpiningSpeed)

#undef TS_PROJECTILE_SETTER
