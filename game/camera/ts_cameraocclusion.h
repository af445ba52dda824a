#ifndef TS_CAMERAOCCLUSION_H_INCLUDED
#define TS_CAMERAOCCLUSION_H_INCLUDED

// gCCSConstraintTargetOcclusion keeps the camera target in sight. Each
// update for a search space casts fans of weighted rays between the
// target's occlusion centre and the space's probe points; per direction,
// the distances at which the weights of the rays that hit add up to the
// minimum and the maximum bad occlusion are kept as the near and far
// occlusion distances. A candidate beyond the far distance is vetoed, one
// between the near and the far distance scores. In the target-correction
// pass the fan is cast once more and the target's allowed camera distance
// is cut where the hitting weight reaches MinBadTargetOcclusionForCorrection.

#include "bedrock/math/ts_vector.h"
#include "game/camera/ts_cameraconstraint.h"
#include "game/camera/ts_camerastate.h"

class GAME_EXPORT gCCSConstraintTargetOcclusion : public gCCSConstraintBase
{
    TS_DECLARE_PROPERTYOBJECT(gCCSConstraintTargetOcclusion, gCCSConstraintBase)

public:
    static constexpr TSI32 ms_iTableSize = 14;

    // One direction: the near and far occlusion distances (-1: none) and
    // the origin and unit direction of its first ray.
    struct SDirection
    {
        TSF32    Near      = -1.0f;
        TSF32    Far       = -1.0f;
        bCVector Origin    = bCVector(0.0f, 0.0f, 0.0f);
        bCVector Direction = bCVector(0.0f, 0.0f, 0.0f);
        TSI32    Number    = 0;
    };
    // One ray: its hit distance (-1: no hit), origin, unit direction and
    // number.
    struct SRay
    {
        TSF32    Distance  = -1.0f;
        bCVector Origin    = bCVector(0.0f, 0.0f, 0.0f);
        bCVector Direction = bCVector(0.0f, 0.0f, 0.0f);
        TSI32    Number    = 0;
    };

public:
    gCCSConstraintTargetOcclusion();
    ~gCCSConstraintTargetOcclusion() override;

public:
    TSBool UpdateConstraint(gSCameraState & a_State, gCCSSearchSpaceBase * a_pSpace, bool a_bTargetCorrection) override;
    TSBool ResetConstraint() override;
    TSBool EvaluateCandidate(gSCameraState & a_State, gCCSSearchSpaceBase * a_pSpace, bCVector const & a_vecCandidate,
                             TSF32 & a_fValue) override;
    TSBool ApplyTargetCorrection(gSCameraState & a_State, gCCSSearchSpaceBase * a_pSpace) override;

public:
    // The physics ray-test flags, from the occlusion switches.
    TSU32 GetRayFlags() const;
    // Walks the rays nearest first and adds the weights (by ray number) of
    // those that hit: the distances at which the sum first reaches the two
    // limits (-1 when never).
    static void Accumulate(SRay const (&a_arrRays)[ms_iTableSize], TSF32 const (&a_arrWeights)[ms_iTableSize],
                           TSF32 a_fFirstLimit, TSF32 a_fSecondLimit, TSF32 & a_fFirst, TSF32 & a_fSecond);
    // The weights of the line fan's rays and of the octree's rays.
    static TSF32 const (&GetFanWeights())[ms_iTableSize];
    static TSF32 const (&GetOctreeWeights())[ms_iTableSize];

    SDirection const & GetDirection(TSI32 a_iEntry) const { return m_arrDirections[a_iEntry]; }
    SDirection &       AccessDirection(TSI32 a_iEntry) { return m_arrDirections[a_iEntry]; }
    SRay const &       GetRay(TSI32 a_iTable, TSI32 a_iRay) const { return m_arrRays[a_iTable][a_iRay]; }
    TSF32              GetCorrection() const { return m_fCorrection; }

public:
    TS_CAMERACONSTRAINT_PROPERTY(bool, CharacterOcclusion, m_bCharacterOcclusion)
    TS_CAMERACONSTRAINT_PROPERTY(bool, ItemOcclusion, m_bItemOcclusion)
    TS_CAMERACONSTRAINT_PROPERTY(bool, DynamicShapeOcclusion, m_bDynamicShapeOcclusion)
    TS_CAMERACONSTRAINT_PROPERTY(bool, StaticShapeOcclusion, m_bStaticShapeOcclusion)
    TS_CAMERACONSTRAINT_PROPERTY(bool, WaterShapeOcclusion, m_bWaterShapeOcclusion)
    TS_CAMERACONSTRAINT_PROPERTY(bool, CameraObstacleOcclusion, m_bCameraObstacleOcclusion)
    TS_CAMERACONSTRAINT_PROPERTY(TSF32, TestDirectionSpreading, m_fTestDirectionSpreading)
    TS_CAMERACONSTRAINT_PROPERTY(TSF32, TestDirectionJitter, m_fTestDirectionJitter)
    TS_CAMERACONSTRAINT_PROPERTY(TSF32, TargetOcclusionCenterHeight, m_fTargetOcclusionCenterHeight)
    TS_CAMERACONSTRAINT_PROPERTY(TSF32, TargetOcclusionCenterWidth, m_fTargetOcclusionCenterWidth)
    TS_CAMERACONSTRAINT_PROPERTY(TSF32, TargetOcclusionCenterShiftX, m_fTargetOcclusionCenterShiftX)
    TS_CAMERACONSTRAINT_PROPERTY(TSF32, TargetOcclusionCenterShiftY, m_fTargetOcclusionCenterShiftY)
    TS_CAMERACONSTRAINT_PROPERTY(TSF32, MinBadTargetOcclusionForCorrection, m_fMinBadTargetOcclusionForCorrection)
    TS_CAMERACONSTRAINT_PROPERTY(TSF32, MinBadTargetOcclusion, m_fMinBadTargetOcclusion)
    TS_CAMERACONSTRAINT_PROPERTY(TSF32, MaxBadTargetOcclusion, m_fMaxBadTargetOcclusion)

private:
    // Casts the line fan into ray table 1.
    void CastFan(gSCameraState & a_State, gCCSSearchSpaceBase & a_Space);
    void UpdateLine(gSCameraState & a_State, gCCSSearchSpaceBase & a_Space);
    void UpdateOctree(gSCameraState & a_State, gCCSSearchSpaceBase & a_Space);
    void CorrectTarget(gSCameraState & a_State, gCCSSearchSpaceBase & a_Space);
    void Remember(gSCameraState const & a_State, gCCSSearchSpaceBase * a_pSpace);
    // The rule of the line space, with the near and far distance given.
    static TSBool Judge(TSF32 a_fNear, TSF32 a_fFar, TSF32 a_fLength, TSF32 & a_fValue);

private:
    bool                  m_bCharacterOcclusion                 = false;
    bool                  m_bItemOcclusion                      = false;
    bool                  m_bDynamicShapeOcclusion              = false;
    bool                  m_bStaticShapeOcclusion               = false;
    bool                  m_bWaterShapeOcclusion                = false;
    bool                  m_bCameraObstacleOcclusion            = false;
    TSF32                 m_fTestDirectionSpreading             = 0.0f;
    TSF32                 m_fTestDirectionJitter                = 0.0f;
    TSF32                 m_fTargetOcclusionCenterHeight        = 0.0f;
    TSF32                 m_fTargetOcclusionCenterWidth         = 0.0f;
    TSF32                 m_fTargetOcclusionCenterShiftX        = 0.0f;
    TSF32                 m_fTargetOcclusionCenterShiftY        = 0.0f;
    TSF32                 m_fMinBadTargetOcclusionForCorrection = 0.0f;
    TSF32                 m_fMinBadTargetOcclusion              = 0.0f;
    TSF32                 m_fMaxBadTargetOcclusion              = 0.0f;
    SDirection            m_arrDirections[ms_iTableSize];
    SRay                  m_arrRays[ms_iTableSize][ms_iTableSize];
    gSCameraState         m_StateCopy;
    gCCSSearchSpaceBase * m_pStateSpace = nullptr;
    bool                  m_bHasCopy    = false;
    TSF32                 m_fCorrection = -1.0f;
};
TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCCSConstraintTargetOcclusion)

#endif
