#ifndef TS_CAMERACOLLISION_H_INCLUDED
#define TS_CAMERACOLLISION_H_INCLUDED

// gCCSConstraintCameraCollision keeps a searching camera clear of
// obstacles. Each update for a search space casts physics rays from the
// space's probe origin (and, on a target line, one box sweep) and keeps how
// far each probe direction is free; a candidate that would come closer to
// an obstacle than the minimum bad distance is vetoed, one closer than the
// maximum bad distance scores between 0 and 1. The near and far distances
// blend by the candidate's distance to the target. In the target-correction
// pass it casts a fan of rays from the target towards the camera, tests for
// water and shortens the target's allowed camera distance.

#include "bedrock/math/ts_vector.h"
#include "game/camera/ts_cameraconstraint.h"

class GAME_EXPORT gCCSConstraintCameraCollision : public gCCSConstraintBase
{
    TS_DECLARE_PROPERTYOBJECT(gCCSConstraintCameraCollision, gCCSConstraintBase)

public:
    static constexpr TSI32 ms_iProbeCount = 14;

    // One probe direction of the last update: its unit direction, the face
    // normal of its hit and the free distance (-1: no hit).
    struct SProbe
    {
        bCVector Direction = bCVector(0.0f, 0.0f, 0.0f);
        bCVector Normal    = bCVector(0.0f, 0.0f, 0.0f);
        TSF32    Free      = -1.0f;
    };

public:
    gCCSConstraintCameraCollision();
    ~gCCSConstraintCameraCollision() override;

public:
    TSBool UpdateConstraint(gSCameraState & a_State, gCCSSearchSpaceBase * a_pSpace, bool a_bTargetCorrection) override;
    TSBool ResetConstraint() override;
    TSBool EvaluateCandidate(gSCameraState & a_State, gCCSSearchSpaceBase * a_pSpace, bCVector const & a_vecCandidate,
                             TSF32 & a_fValue) override;
    TSBool ApplyTargetCorrection(gSCameraState & a_State, gCCSSearchSpaceBase * a_pSpace) override;

public:
    // The physics ray-test flags of every ray and sweep, from the switches.
    TSU32 GetRayFlags() const;
    // The free distance after the ceiling rule, clamped at 0: a probe that
    // rises steeply into a downward-facing surface of the marked kind is cut
    // shorter; every probe the rule applies to loses a tenth of the far
    // maximum bad distance. a_fSteepness receives the rule's factor (0 when
    // it did not apply).
    TSF32 ApplyCeilingRule(TSF32 a_fFree, bCVector const & a_vecDirection, bool a_bMarked, bCVector const & a_vecNormal,
                           TSF32 & a_fSteepness) const;

    SProbe const &   GetProbe(TSI32 a_iProbe) const { return m_arrProbes[a_iProbe]; }
    SProbe &         AccessProbe(TSI32 a_iProbe) { return m_arrProbes[a_iProbe]; }
    bCVector const & GetProbeOrigin() const { return m_vecOrigin; }
    void             SetProbeOrigin(bCVector const & a_vecOrigin) { m_vecOrigin = a_vecOrigin; }
    bCVector const & GetFarVector() const { return m_vecFar; }
    TSF32            GetCorrection() const { return m_fCorrection; }
    bool             IsCorrectionImmediate() const { return m_bImmediate; }

public:
    TS_CAMERACONSTRAINT_PROPERTY(bool, CharacterCollision, m_bCharacterCollision)
    TS_CAMERACONSTRAINT_PROPERTY(bool, ItemCollision, m_bItemCollision)
    TS_CAMERACONSTRAINT_PROPERTY(bool, DynamicShapeCollision, m_bDynamicShapeCollision)
    TS_CAMERACONSTRAINT_PROPERTY(bool, StaticShapeCollision, m_bStaticShapeCollision)
    TS_CAMERACONSTRAINT_PROPERTY(bool, WaterShapeCollision, m_bWaterShapeCollision)
    TS_CAMERACONSTRAINT_PROPERTY(bool, CameraObstacleCollision, m_bCameraObstacleCollision)
    TS_CAMERACONSTRAINT_PROPERTY(TSF32, FarMinBadCollisionDistance, m_fFarMinBadCollisionDistance)
    TS_CAMERACONSTRAINT_PROPERTY(TSF32, FarMaxBadCollisionDistance, m_fFarMaxBadCollisionDistance)
    TS_CAMERACONSTRAINT_PROPERTY(TSF32, NearMinBadCollisionDistance, m_fNearMinBadCollisionDistance)
    TS_CAMERACONSTRAINT_PROPERTY(TSF32, NearMaxBadCollisionDistance, m_fNearMaxBadCollisionDistance)
    TS_CAMERACONSTRAINT_PROPERTY(TSF32, NearAreaBlendMin, m_fNearAreaBlendMin)
    TS_CAMERACONSTRAINT_PROPERTY(TSF32, NearAreaBlendMax, m_fNearAreaBlendMax)

private:
    void UpdateOctree(gSCameraState & a_State, gCCSSearchSpaceBase & a_Space);
    void UpdateLine(gSCameraState & a_State, gCCSSearchSpaceBase & a_Space);
    void CorrectTarget(gSCameraState & a_State, gCCSSearchSpaceBase & a_Space);
    void ResetProbes();

private:
    bool     m_bCharacterCollision          = false;
    bool     m_bItemCollision               = false;
    bool     m_bDynamicShapeCollision       = false;
    bool     m_bStaticShapeCollision        = false;
    bool     m_bWaterShapeCollision         = false;
    bool     m_bCameraObstacleCollision     = false;
    TSF32    m_fFarMinBadCollisionDistance  = 0.0f;
    TSF32    m_fFarMaxBadCollisionDistance  = 0.0f;
    TSF32    m_fNearMinBadCollisionDistance = 0.0f;
    TSF32    m_fNearMaxBadCollisionDistance = 0.0f;
    TSF32    m_fNearAreaBlendMin            = 0.0f;
    TSF32    m_fNearAreaBlendMax            = 0.0f;
    SProbe   m_arrProbes[ms_iProbeCount];
    bCVector m_vecOrigin   = bCVector(0.0f, 0.0f, 0.0f);
    bCVector m_vecFar      = bCVector(0.0f, 0.0f, 0.0f);
    TSF32    m_fCorrection = -1.0f;
    bool     m_bImmediate  = false;
};
TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCCSConstraintCameraCollision)

#endif
