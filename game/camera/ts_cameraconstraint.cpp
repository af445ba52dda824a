/*
 * Scores candidate camera positions against limits, and supplies the ray query that camera code
 * shares. A constraint first copies what it needs from the camera state in UpdateConstraint; its
 * evaluation then reads only that cached position and its own limits, so an update has to come
 * before scoring. Evaluation either vetoes a candidate or writes a penalty. The batch form runs
 * over shared value and flag arrays, so candidates dropped earlier stay dropped. The ray helpers
 * stand apart from this and work on the one physics scene.
 */
#include "game/camera/ts_cameraconstraint.h"

#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/physics/admin/ts_physicqueryreport.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/physics/collision/ts_collisionshape.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "game/camera/ts_camerastate.h"

// Entries whose proxy has no entity, or whose entity has no geometry entity, are skipped. The list
// is handed over even when it ends up empty, so that entities ignored by an earlier query do not
// carry over into this one.
void g_PrepareCameraQuery(eCPhysicsScene & a_Scene, bTObjArray<eCEntityProxy> const & a_arrIgnore)
{
    bTPtrArray<eCGeometryEntity *> arrEntities;
    for (TSI32 i = 0; i < a_arrIgnore.GetCount(); ++i)
        if (eCEntity * const pEntity = a_arrIgnore[i].GetEntity())
            if (eCGeometryEntity * const pGeometry = pEntity->QueryGeometryEntity())
                arrEntities.Add(pGeometry);
    a_Scene.SetQueryIgnoreEntities(arrEntities);
    // A callback set by other users of the scene would otherwise go on filtering the camera's
    // rays.
    a_Scene.SetQueryFilterCallback(nullptr);
}

// Returns false without a scene, without a hit or without a report, and in all three cases a_Hit
// holds its defaults, so a caller may read Distance -1 instead of checking the result.
TSBool g_TraceCameraRay(bCVector const & a_vecOrigin, bCVector const & a_vecRay, TSU32 a_u32Flags,
                        bTObjArray<eCEntityProxy> const & a_arrIgnore, gSCameraRayHit & a_Hit)
{
    // Reset before the first early return, so that a reused record cannot show the hit of an
    // earlier ray.
    a_Hit                         = gSCameraRayHit();
    eCPhysicsScene * const pScene = eCPhysicsScene::GetInstance();
    if (!pScene)
        return TSFalse;
    // Has to come before the trace, which runs against the ignore list and filter set in the
    // scene.
    g_PrepareCameraQuery(*pScene, a_arrIgnore);
    if (!pScene->TraceRayNearestHit(a_vecOrigin, a_vecRay, nullptr, a_u32Flags, nullptr,
                                    static_cast<eEPropertySetType>(0), static_cast<eEShapeGroup>(0)))
        return TSFalse;
    eCPhysicQueryReport const * const pReport = pScene->GetQueryReport();
    if (!pReport)
        return TSFalse;
    a_Hit.Hit      = true;
    a_Hit.Distance = pReport->m_fDistance;
    a_Hit.Normal   = pReport->m_vecFaceNormal;
    a_Hit.Marked   = pReport->m_eMaterial == static_cast<eEShapeMaterial>(1);
    return TSTrue;
}

// gCCSConstraintBase

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCSConstraintBase, bCObjectRefBase)
{
    // The name equals the string the generated setter passes to its change notifications; keep the
    // two the same.
    TS_PROPERTY_MEMBER(gCCSConstraintBase, m_bUpdateOnAction, "UpdateOnAction", "", "", bEPropertyType_Default, 0);
}

gCCSConstraintBase::gCCSConstraintBase()
{
    // During construction a virtual call cannot reach a derived override, so each derived
    // constructor calls its own reset again.
    gCCSConstraintBase::ResetConstraint();
}

gCCSConstraintBase::~gCCSConstraintBase() = default;

bEResult gCCSConstraintBase::PostInitializeProperties()
{
    // Overwrites whatever the switch held before; to turn updates off, clear it after this call.
    m_bUpdateOnAction = true;
    return bEResult_Ok;
}

TSBool gCCSConstraintBase::UpdateConstraint(gSCameraState &, gCCSSearchSpaceBase *, bool)
{
    return TSFalse;
}

TSBool gCCSConstraintBase::ResetConstraint()
{
    return TSFalse;
}

// The default is a veto: a constraint that does not override this method rejects every candidate
// it is asked about.
TSBool gCCSConstraintBase::EvaluateCandidate(gSCameraState &, gCCSSearchSpaceBase *, bCVector const &, TSF32 &)
{
    return TSFalse;
}

// Goes through the virtual EvaluateCandidate, so a constraint that overrides only the single form
// still works in batches. A vetoed or skipped candidate keeps its old entry in a_pValues, which
// means an entry counts only while its flag is set.
void gCCSConstraintBase::EvaluateCandidates(gSCameraState & a_State, gCCSSearchSpaceBase * a_pSpace,
                                            bCVector const * a_pCandidates, TSI32 a_iCount, TSF32 * a_pValues,
                                            bool * a_pAccepted)
{
    for (TSI32 i = 0; i < a_iCount; ++i)
    {
        if (!a_pAccepted[i])
            continue;
        // A fresh local for each candidate keeps anything written before a veto out of a_pValues.
        TSF32 fValue = 0.0f;
        if (!EvaluateCandidate(a_State, a_pSpace, a_pCandidates[i], fValue))
            a_pAccepted[i] = false;
        else
            a_pValues[i] = fValue;
    }
}

TSBool gCCSConstraintBase::ApplyTargetCorrection(gSCameraState &, gCCSSearchSpaceBase *)
{
    return TSFalse;
}

// gCCSConstraintCameraAngles

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCSConstraintCameraAngles, gCCSConstraintBase)
{
    TS_PROPERTY_MEMBER(gCCSConstraintCameraAngles, m_bRelativeToTargetSpace, "RelativeToTargetSpace", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCSConstraintCameraAngles, m_fCameraBestMinYaw, "CameraBestMinYaw", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCSConstraintCameraAngles, m_fCameraBestMaxYaw, "CameraBestMaxYaw", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCSConstraintCameraAngles, m_fCameraMinYaw, "CameraMinYaw", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCSConstraintCameraAngles, m_fCameraMaxYaw, "CameraMaxYaw", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCSConstraintCameraAngles, m_fCameraBestMinPitch, "CameraBestMinPitch", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCSConstraintCameraAngles, m_fCameraBestMaxPitch, "CameraBestMaxPitch", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCSConstraintCameraAngles, m_fCameraMinPitch, "CameraMinPitch", "", "", bEPropertyType_Default,
                       0);
    TS_PROPERTY_MEMBER(gCCSConstraintCameraAngles, m_fCameraMaxPitch, "CameraMaxPitch", "", "", bEPropertyType_Default,
                       0);
}

gCCSConstraintCameraAngles::gCCSConstraintCameraAngles()
{
    gCCSConstraintCameraAngles::ResetConstraint();
}

gCCSConstraintCameraAngles::~gCCSConstraintCameraAngles() = default;

// The space and the pass make no difference here: both passes cache the same target position. When
// the switch is off, the previous position stays in use.
TSBool gCCSConstraintCameraAngles::UpdateConstraint(gSCameraState & a_State, gCCSSearchSpaceBase *, bool)
{
    if (!GetUpdateOnAction())
        return TSFalse;
    m_vecTarget = a_State.Target.TargetSpace.GetTranslation();
    return TSTrue;
}

// Clears only the cached position; the configured limits survive a reset.
TSBool gCCSConstraintCameraAngles::ResetConstraint()
{
    m_vecTarget = bCVector(0.0f, 0.0f, 0.0f);
    return TSTrue;
}

namespace
{
    // Half the band rule of one angle; the angle is within its hard limits.
    TSF32 HalfBandPart(TSF32 a_fAngle, TSF32 a_fMin, TSF32 a_fMax, TSF32 a_fBestMin, TSF32 a_fBestMax)
    {
        // Getting here means a_fMin <= a_fAngle < a_fBestMin, so the divisor is above zero. With
        // min -20, best min 10 and angle -5 the result is 0.5 * 15 / 30 = 0.25.
        if (a_fAngle < a_fBestMin)
            return 0.5f * (a_fBestMin - a_fAngle) / (a_fBestMin - a_fMin);
        // The mirror case, again with a positive divisor: best max 40, max 60 and angle 50 give
        // 0.5 * 10 / 20 = 0.25.
        if (a_fAngle > a_fBestMax)
            return 0.5f * (a_fAngle - a_fBestMax) / (a_fMax - a_fBestMax);
        return 0.0f;
    }
} // namespace

TSBool gCCSConstraintCameraAngles::EvaluateCandidate(gSCameraState &, gCCSSearchSpaceBase *,
                                                     bCVector const & a_vecCandidate, TSF32 & a_fValue)
{
    // A zero difference stays the zero vector; its angle to either axis is
    // then 90 degrees.
    bCVector const vecView = (m_vecTarget - a_vecCandidate).GetNormalized();
    // Unsigned, from 0 to 180: a view along the forward axis gives 180, one against it 0, and
    // views equally far to the left and right give the same yaw. It is the full angle in space, so
    // tilting the view changes it too.
    TSF32 const    fYaw    = 180.0f - vecView.GetAngleUnitDeg(bCVector::GetForward());
    // A level view gives 0, looking straight up 90 and straight down -90, so a camera above its
    // target has a negative pitch.
    TSF32 const    fPitch  = 90.0f - vecView.GetAngleUnitDeg(bCVector::GetUp());
    // Negated so that an angle that is not a number is vetoed. Passing this test is also what
    // HalfBandPart relies on for its divisors. A candidate exactly on the target is tested as yaw
    // 90 and pitch 0.
    if (!(fYaw >= m_fCameraMinYaw && fYaw <= m_fCameraMaxYaw && fPitch >= m_fCameraMinPitch &&
          fPitch <= m_fCameraMaxPitch))
        return TSFalse;
    a_fValue = HalfBandPart(fYaw, m_fCameraMinYaw, m_fCameraMaxYaw, m_fCameraBestMinYaw, m_fCameraBestMaxYaw) +
               HalfBandPart(fPitch, m_fCameraMinPitch, m_fCameraMaxPitch, m_fCameraBestMinPitch, m_fCameraBestMaxPitch);
    return TSTrue;
}

// gCCSConstraintDistanceToTarget

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCSConstraintDistanceToTarget, gCCSConstraintBase)
{
    // While all four limits keep their initial 0, the only distance accepted is exactly 0.
    TS_PROPERTY_MEMBER(gCCSConstraintDistanceToTarget, m_fBestMinTargetDistance, "BestMinTargetDistance", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCSConstraintDistanceToTarget, m_fBestMaxTargetDistance, "BestMaxTargetDistance", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCSConstraintDistanceToTarget, m_fMinTargetDistance, "MinTargetDistance", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCSConstraintDistanceToTarget, m_fMaxTargetDistance, "MaxTargetDistance", "", "",
                       bEPropertyType_Default, 0);
}

gCCSConstraintDistanceToTarget::gCCSConstraintDistanceToTarget()
{
    gCCSConstraintDistanceToTarget::ResetConstraint();
}

gCCSConstraintDistanceToTarget::~gCCSConstraintDistanceToTarget() = default;

TSBool gCCSConstraintDistanceToTarget::UpdateConstraint(gSCameraState & a_State, gCCSSearchSpaceBase *, bool)
{
    if (!GetUpdateOnAction())
        return TSFalse;
    m_vecTarget = a_State.Target.TargetSpace.GetTranslation();
    return TSTrue;
}

TSBool gCCSConstraintDistanceToTarget::ResetConstraint()
{
    m_vecTarget = bCVector(0.0f, 0.0f, 0.0f);
    return TSTrue;
}

// With min 100, best min 200, best max 400 and max 600, a distance of 150 gives 50 / 100 = 0.5,
// 300 gives 0, 500 gives 100 / 200 = 0.5 and 601 is vetoed.
TSBool gCCSConstraintDistanceToTarget::EvaluateCandidate(gSCameraState &, gCCSSearchSpaceBase *,
                                                         bCVector const & a_vecCandidate, TSF32 & a_fValue)
{
    TSF32 const fDistance = (a_vecCandidate - m_vecTarget).GetMagnitude();
    return g_CameraBandValue(fDistance, m_fMinTargetDistance, m_fMaxTargetDistance, m_fBestMinTargetDistance,
                             m_fBestMaxTargetDistance, a_fValue);
}

// Gives the same verdicts and values as the base loop over EvaluateCandidate, but without a
// virtual call for each candidate. A change to the rule in one of the two methods has to be made
// in the other as well.
void gCCSConstraintDistanceToTarget::EvaluateCandidates(gSCameraState &, gCCSSearchSpaceBase *,
                                                        bCVector const * a_pCandidates, TSI32 a_iCount,
                                                        TSF32 * a_pValues, bool * a_pAccepted)
{
    // Read once: the stores through the value and flag pointers would
    // otherwise have each field read again for every candidate.
    bCVector const vecTarget = m_vecTarget;
    TSF32 const    fMin      = m_fMinTargetDistance;
    TSF32 const    fMax      = m_fMaxTargetDistance;
    TSF32 const    fBestMin  = m_fBestMinTargetDistance;
    TSF32 const    fBestMax  = m_fBestMaxTargetDistance;
    for (TSI32 i = 0; i < a_iCount; ++i)
    {
        if (!a_pAccepted[i])
            continue;
        TSF32 const fDistance = (a_pCandidates[i] - vecTarget).GetMagnitude();
        TSF32       fValue    = 0.0f;
        // On a veto only the flag changes; the value entry is left as it was.
        if (!g_CameraBandValue(fDistance, fMin, fMax, fBestMin, fBestMax, fValue))
            a_pAccepted[i] = false;
        else
            a_pValues[i] = fValue;
    }
}

// gCCSConstraintDistanceToWantedCam

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCSConstraintDistanceToWantedCam, gCCSConstraintBase)
{
    TS_PROPERTY_MEMBER(gCCSConstraintDistanceToWantedCam, m_fBestMinWantedCamDistance, "BestMinWantedCamDistance", "",
                       "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCSConstraintDistanceToWantedCam, m_fBestMaxWantedCamDistance, "BestMaxWantedCamDistance", "",
                       "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCSConstraintDistanceToWantedCam, m_fMinWantedCamDistance, "MinWantedCamDistance", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCSConstraintDistanceToWantedCam, m_fMaxWantedCamDistance, "MaxWantedCamDistance", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCSConstraintDistanceToWantedCam, m_bRespectTargetDistance, "RespectTargetDistance", "", "",
                       bEPropertyType_Default, 0);
}

gCCSConstraintDistanceToWantedCam::gCCSConstraintDistanceToWantedCam()
{
    gCCSConstraintDistanceToWantedCam::ResetConstraint();
}

gCCSConstraintDistanceToWantedCam::~gCCSConstraintDistanceToWantedCam() = default;

// Caches the wanted position once per update, so that scoring a candidate needs just one distance.
TSBool gCCSConstraintDistanceToWantedCam::UpdateConstraint(gSCameraState & a_State, gCCSSearchSpaceBase *, bool)
{
    if (!GetUpdateOnAction())
        return TSFalse;
    // A reference to the live record, not a copy, which is why the computation below can alter the
    // camera state.
    gSCameraTargetData & Target = a_State.Target;
    m_vecTarget                 = Target.TargetSpace.GetTranslation();
    // The target record writes a fixed rotation's angles into itself; this
    // constraint only looks, so the angles are put back.
    bCEulerAngles const eaKept = Target.Angles;
    bCVector            vecLookAt;
    // The look-at point is a required output that this constraint does not use.
    Target.ComputeWantedCamera(m_vecWanted, vecLookAt, &a_State);
    // Must follow the computation; without it, merely preparing this constraint could change the
    // target's angles for later readers.
    Target.Angles = eaKept;
    return TSTrue;
}

TSBool gCCSConstraintDistanceToWantedCam::ResetConstraint()
{
    m_vecTarget = bCVector(0.0f, 0.0f, 0.0f);
    m_vecWanted = bCVector(0.0f, 0.0f, 0.0f);
    return TSTrue;
}

// Depends on m_vecWanted alone; the cached target position plays no part in the verdict. With best
// max 50 and max 150, a candidate 100 away from the wanted camera scores 50 / 100 = 0.5. Batches
// use the base class loop.
TSBool gCCSConstraintDistanceToWantedCam::EvaluateCandidate(gSCameraState &, gCCSSearchSpaceBase *,
                                                            bCVector const & a_vecCandidate, TSF32 & a_fValue)
{
    TSF32 const fDistance = (a_vecCandidate - m_vecWanted).GetMagnitude();
    return g_CameraBandValue(fDistance, m_fMinWantedCamDistance, m_fMaxWantedCamDistance, m_fBestMinWantedCamDistance,
                             m_fBestMaxWantedCamDistance, a_fValue);
}
