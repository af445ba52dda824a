#ifndef TS_CAMERACONSTRAINT_H_INCLUDED
#define TS_CAMERACONSTRAINT_H_INCLUDED

// The constraints a searching camera type scores candidate positions with.
// A constraint looks at one candidate and either vetoes it or gives a
// value: 0 inside its best band, growing towards its hard limits. Before
// the candidates of a search space are scored, UpdateConstraint refreshes
// the constraint's cache for that space; one constraint object serves every
// space of its camera type, so the cache always belongs to the space
// prepared last. Evaluating a candidate casts no ray.
//
// gCCSConstraintCameraAngles: yaw and pitch of the view onto the target.
// gCCSConstraintDistanceToTarget: the candidate's distance to the target.
// gCCSConstraintDistanceToWantedCam: its distance to the wanted camera.
// The limits are the camera-type document's; distances in centimetres,
// angles in degrees.

#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/kernel/ts_types.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "game_export.h"

class eCEntityProxy;
class eCPhysicsScene;
class gCCSSearchSpaceBase;
class gSCameraState;
template <typename T> class bTObjArray;

// The band rule shared by the distance and angle constraints: outside
// [Min, Max] vetoes (false); inside [BestMin, BestMax] (bounds included)
// gives 0; below the band (BestMin - x) / (BestMin - Min), above it
// (x - BestMax) / (Max - BestMax).
// Inline: every candidate of a search asks it.
inline TSBool g_CameraBandValue(TSF32 a_fValue, TSF32 a_fMin, TSF32 a_fMax, TSF32 a_fBestMin, TSF32 a_fBestMax,
                                TSF32 & a_fOut)
{
    // Written so that a value that is not a number fails every comparison
    // and is vetoed.
    if (!(a_fValue >= a_fMin && a_fValue <= a_fMax))
        return TSFalse;
    if (a_fValue < a_fBestMin)
        a_fOut = (a_fBestMin - a_fValue) / (a_fBestMin - a_fMin);
    else if (a_fValue > a_fBestMax)
        a_fOut = (a_fValue - a_fBestMax) / (a_fMax - a_fBestMax);
    else
        a_fOut = 0.0f;
    return TSTrue;
}

// One nearest-hit ray of a constraint: the scene's ignored entities become
// the geometry entities of the list and no query filter applies. Without a
// physics scene nothing is hit. The distance is -1 without a hit; the mark
// is the hit's per-hit value 1 (asked for with the flag 0x200).
struct GAME_EXPORT gSCameraRayHit
{
    bool     Hit      = false;
    TSF32    Distance = -1.0f;
    bCVector Normal   = bCVector(0.0f, 0.0f, 0.0f);
    bool     Marked   = false;
};
GAME_EXPORT void   g_PrepareCameraQuery(eCPhysicsScene & a_Scene, bTObjArray<eCEntityProxy> const & a_arrIgnore);
GAME_EXPORT TSBool g_TraceCameraRay(bCVector const & a_vecOrigin, bCVector const & a_vecRay, TSU32 a_u32Flags,
                                    bTObjArray<eCEntityProxy> const & a_arrIgnore, gSCameraRayHit & a_Hit);

#define TS_CAMERACONSTRAINT_PROPERTY(TYPE, NAME, MEMBER)                                                               \
    TYPE const & Get##NAME() const                                                                                     \
    {                                                                                                                  \
        return MEMBER;                                                                                                 \
    }                                                                                                                  \
    TYPE & Access##NAME()                                                                                              \
    {                                                                                                                  \
        return MEMBER;                                                                                                 \
    }                                                                                                                  \
    void Set##NAME(TYPE const & a_Value)                                                                               \
    {                                                                                                                  \
        NotifyPropertyValueChangedEnterEx(#NAME, TSFalse);                                                             \
        MEMBER = a_Value;                                                                                              \
        NotifyPropertyValueChangedExitEx(#NAME, TSFalse);                                                              \
    }

class GAME_EXPORT gCCSConstraintBase : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCCSConstraintBase, bCObjectRefBase)

public:
    gCCSConstraintBase();
    ~gCCSConstraintBase() override;

public:
    bEResult PostInitializeProperties() override;

public:
    // Prepares the constraint for the space: its cache in the regular pass,
    // the target correction in the target-correction pass. A constraint
    // with UpdateOnAction off refuses (false). The base does nothing and
    // answers false.
    virtual TSBool UpdateConstraint(gSCameraState & a_State, gCCSSearchSpaceBase * a_pSpace, bool a_bTargetCorrection);
    // Clears the caches and tables to their empty values.
    virtual TSBool ResetConstraint();
    // False vetoes the candidate; otherwise the value is written.
    virtual TSBool EvaluateCandidate(gSCameraState & a_State, gCCSSearchSpaceBase * a_pSpace,
                                     bCVector const & a_vecCandidate, TSF32 & a_fValue);
    // EvaluateCandidate for each of the candidates in their order, the
    // candidates not accepted on entry passed over: a veto clears the
    // candidate's flag, a value is written to its entry. A constraint may
    // answer a whole search iteration without a call a candidate.
    virtual void EvaluateCandidates(gSCameraState & a_State, gCCSSearchSpaceBase * a_pSpace,
                                    bCVector const * a_pCandidates, TSI32 a_iCount, TSF32 * a_pValues,
                                    bool * a_pAccepted);
    // May shorten the target record's distance limit.
    virtual TSBool ApplyTargetCorrection(gSCameraState & a_State, gCCSSearchSpaceBase * a_pSpace);

public:
    TS_CAMERACONSTRAINT_PROPERTY(bool, UpdateOnAction, m_bUpdateOnAction)

private:
    bool m_bUpdateOnAction = true;
};
TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCCSConstraintBase)

class GAME_EXPORT gCCSConstraintCameraAngles : public gCCSConstraintBase
{
    TS_DECLARE_PROPERTYOBJECT(gCCSConstraintCameraAngles, gCCSConstraintBase)

public:
    gCCSConstraintCameraAngles();
    ~gCCSConstraintCameraAngles() override;

public:
    TSBool UpdateConstraint(gSCameraState & a_State, gCCSSearchSpaceBase * a_pSpace, bool a_bTargetCorrection) override;
    TSBool ResetConstraint() override;
    // Yaw = 180 - the angle between the view onto the target and the world
    // forward axis, pitch = 90 - its angle to the world up axis; each axis
    // adds at most 0.5 (the band rule halved). The angles are measured
    // against the world axes (RelativeToTargetSpace is only stored).
    TSBool EvaluateCandidate(gSCameraState & a_State, gCCSSearchSpaceBase * a_pSpace, bCVector const & a_vecCandidate,
                             TSF32 & a_fValue) override;

    bCVector const & GetTargetPosition() const { return m_vecTarget; }

public:
    TS_CAMERACONSTRAINT_PROPERTY(bool, RelativeToTargetSpace, m_bRelativeToTargetSpace)
    TS_CAMERACONSTRAINT_PROPERTY(TSF32, CameraBestMinYaw, m_fCameraBestMinYaw)
    TS_CAMERACONSTRAINT_PROPERTY(TSF32, CameraBestMaxYaw, m_fCameraBestMaxYaw)
    TS_CAMERACONSTRAINT_PROPERTY(TSF32, CameraMinYaw, m_fCameraMinYaw)
    TS_CAMERACONSTRAINT_PROPERTY(TSF32, CameraMaxYaw, m_fCameraMaxYaw)
    TS_CAMERACONSTRAINT_PROPERTY(TSF32, CameraBestMinPitch, m_fCameraBestMinPitch)
    TS_CAMERACONSTRAINT_PROPERTY(TSF32, CameraBestMaxPitch, m_fCameraBestMaxPitch)
    TS_CAMERACONSTRAINT_PROPERTY(TSF32, CameraMinPitch, m_fCameraMinPitch)
    TS_CAMERACONSTRAINT_PROPERTY(TSF32, CameraMaxPitch, m_fCameraMaxPitch)

private:
    bool     m_bRelativeToTargetSpace = false;
    TSF32    m_fCameraBestMinYaw      = 0.0f;
    TSF32    m_fCameraBestMaxYaw      = 0.0f;
    TSF32    m_fCameraMinYaw          = 0.0f;
    TSF32    m_fCameraMaxYaw          = 0.0f;
    TSF32    m_fCameraBestMinPitch    = 0.0f;
    TSF32    m_fCameraBestMaxPitch    = 0.0f;
    TSF32    m_fCameraMinPitch        = 0.0f;
    TSF32    m_fCameraMaxPitch        = 0.0f;
    bCVector m_vecTarget              = bCVector(0.0f, 0.0f, 0.0f);
};
TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCCSConstraintCameraAngles)

class GAME_EXPORT gCCSConstraintDistanceToTarget : public gCCSConstraintBase
{
    TS_DECLARE_PROPERTYOBJECT(gCCSConstraintDistanceToTarget, gCCSConstraintBase)

public:
    gCCSConstraintDistanceToTarget();
    ~gCCSConstraintDistanceToTarget() override;

public:
    TSBool UpdateConstraint(gSCameraState & a_State, gCCSSearchSpaceBase * a_pSpace, bool a_bTargetCorrection) override;
    TSBool ResetConstraint() override;
    TSBool EvaluateCandidate(gSCameraState & a_State, gCCSSearchSpaceBase * a_pSpace, bCVector const & a_vecCandidate,
                             TSF32 & a_fValue) override;
    void   EvaluateCandidates(gSCameraState & a_State, gCCSSearchSpaceBase * a_pSpace, bCVector const * a_pCandidates,
                              TSI32 a_iCount, TSF32 * a_pValues, bool * a_pAccepted) override;

    bCVector const & GetTargetPosition() const { return m_vecTarget; }

public:
    TS_CAMERACONSTRAINT_PROPERTY(TSF32, BestMinTargetDistance, m_fBestMinTargetDistance)
    TS_CAMERACONSTRAINT_PROPERTY(TSF32, BestMaxTargetDistance, m_fBestMaxTargetDistance)
    TS_CAMERACONSTRAINT_PROPERTY(TSF32, MinTargetDistance, m_fMinTargetDistance)
    TS_CAMERACONSTRAINT_PROPERTY(TSF32, MaxTargetDistance, m_fMaxTargetDistance)

private:
    TSF32    m_fBestMinTargetDistance = 0.0f;
    TSF32    m_fBestMaxTargetDistance = 0.0f;
    TSF32    m_fMinTargetDistance     = 0.0f;
    TSF32    m_fMaxTargetDistance     = 0.0f;
    bCVector m_vecTarget              = bCVector(0.0f, 0.0f, 0.0f);
};
TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCCSConstraintDistanceToTarget)

class GAME_EXPORT gCCSConstraintDistanceToWantedCam : public gCCSConstraintBase
{
    TS_DECLARE_PROPERTYOBJECT(gCCSConstraintDistanceToWantedCam, gCCSConstraintBase)

public:
    gCCSConstraintDistanceToWantedCam();
    ~gCCSConstraintDistanceToWantedCam() override;

public:
    // The wanted camera: the target position minus the wanted view axis
    // times the target's current distance, the axis built as the target
    // record builds it, without writing the angles back.
    TSBool UpdateConstraint(gSCameraState & a_State, gCCSSearchSpaceBase * a_pSpace, bool a_bTargetCorrection) override;
    TSBool ResetConstraint() override;
    // The band rule on the distance to the wanted camera (RespectTargetDistance
    // is only stored).
    TSBool EvaluateCandidate(gSCameraState & a_State, gCCSSearchSpaceBase * a_pSpace, bCVector const & a_vecCandidate,
                             TSF32 & a_fValue) override;

    bCVector const & GetTargetPosition() const { return m_vecTarget; }
    bCVector const & GetWantedPosition() const { return m_vecWanted; }

public:
    TS_CAMERACONSTRAINT_PROPERTY(TSF32, BestMinWantedCamDistance, m_fBestMinWantedCamDistance)
    TS_CAMERACONSTRAINT_PROPERTY(TSF32, BestMaxWantedCamDistance, m_fBestMaxWantedCamDistance)
    TS_CAMERACONSTRAINT_PROPERTY(TSF32, MinWantedCamDistance, m_fMinWantedCamDistance)
    TS_CAMERACONSTRAINT_PROPERTY(TSF32, MaxWantedCamDistance, m_fMaxWantedCamDistance)
    TS_CAMERACONSTRAINT_PROPERTY(bool, RespectTargetDistance, m_bRespectTargetDistance)

private:
    TSF32    m_fBestMinWantedCamDistance = 0.0f;
    TSF32    m_fBestMaxWantedCamDistance = 0.0f;
    TSF32    m_fMinWantedCamDistance     = 0.0f;
    TSF32    m_fMaxWantedCamDistance     = 0.0f;
    bool     m_bRespectTargetDistance    = false;
    bCVector m_vecTarget                 = bCVector(0.0f, 0.0f, 0.0f);
    bCVector m_vecWanted                 = bCVector(0.0f, 0.0f, 0.0f);
};
TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCCSConstraintDistanceToWantedCam)

#endif
