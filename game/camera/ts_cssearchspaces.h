#ifndef TS_CSSEARCHSPACES_H_INCLUDED
#define TS_CSSEARCHSPACES_H_INCLUDED

// The two searching spaces of the solver camera.
//
// gCCSSearchSpaceSlidingOctree probes a star of fourteen directions (six
// along the axes, eight diagonals) and its centre about the current camera
// position, and over its iterations slides the star towards the best probe
// and scales it. gCCSSearchSpaceTargetLine halves a segment behind the
// camera target, from the near to the far target distance.
//
// Both score a candidate as the sum of the addends' values (an addend that
// refuses the candidate rejects it) and keep the cheapest; on a tie the
// later probe wins.

#include "bedrock/math/ts_matrix.h"
#include "game/camera/ts_cameraconstraint.h"
#include "game/camera/ts_camerasearchspace.h"

class GAME_EXPORT gCCSSearchSpaceSlidingOctree : public gCCSSearchSpaceBase
{
    TS_DECLARE_PROPERTYOBJECT(gCCSSearchSpaceSlidingOctree, gCCSSearchSpaceBase)

public:
    gCCSSearchSpaceSlidingOctree();
    ~gCCSSearchSpaceSlidingOctree() override;

public:
    void     Destroy() override;
    TSBool   FindBestPosition(gSCameraState & a_State, bTRefPropertyArray<gCCSWeightedAddend *> & a_arrAddends,
                              gSCSCandidate & a_Result) override;
    bCVector GetCenter(gSCameraState const & a_State) override;
    // Row a_iDirection of the probe table at the start extend, oriented
    // with the camera, lengthened along itself by the extra length; zero
    // past the last row.
    bCVector GetDirectionOffset(gSCameraState const & a_State, TSI32 a_iDirection, TSF32 a_fExtraLength) override;
    TSI32    GetSpaceType() const override;

    // The start extend, scaled to the frame time when the extend is given
    // for 25 frames a second.
    TSF32 GetStartExtend() const;
    // The probe table's row (unit length for the axes, 0.57735 per
    // component for the diagonals); zero past the last row.
    static bCVector GetDirection(TSI32 a_iDirection);

public:
    TS_CAMERACONSTRAINT_PROPERTY(TSI32, IterationCount, m_iIterationCount)
    // The stored start extend; GetStartExtend answers it scaled.
    TSF32 & AccessStartExtend() { return m_fStartExtend; }
    void    SetStartExtend(TSF32 const & a_fValue)
    {
        NotifyPropertyValueChangedEnterEx("StartExtend", TSFalse);
        m_fStartExtend = a_fValue;
        NotifyPropertyValueChangedExitEx("StartExtend", TSFalse);
    }
    TS_CAMERACONSTRAINT_PROPERTY(bool, ExtendBasedOnFramerate25, m_bExtendBasedOnFramerate25)
    TS_CAMERACONSTRAINT_PROPERTY(TSF32, IterationExtendFactor, m_fIterationExtendFactor)
    TS_CAMERACONSTRAINT_PROPERTY(TSF32, IterationOffsetFactor, m_fIterationOffsetFactor)
    TS_CAMERACONSTRAINT_PROPERTY(bool, CameraSpaceOrientedXZ, m_bCameraSpaceOrientedXZ)
    TS_CAMERACONSTRAINT_PROPERTY(bool, CameraSpaceOrientedY, m_bCameraSpaceOrientedY)
    TS_CAMERACONSTRAINT_PROPERTY(bool, UseAxisDirectionTests, m_bUseAxisDirectionTests)
    TS_CAMERACONSTRAINT_PROPERTY(bool, UseOctreeDirectionTests, m_bUseOctreeDirectionTests)
    TS_CAMERACONSTRAINT_PROPERTY(bool, UseCenterTest, m_bUseCenterTest)

private:
    // The camera's heading (H) and pitch (P) parts of its rotation.
    void     GetOrientation(gSCameraState const & a_State, bCMatrix & a_matHeading, bCMatrix & a_matPitch) const;
    bCVector Orient(bCVector const & a_vecOffset, bCMatrix const & a_matHeading, bCMatrix const & a_matPitch) const;

private:
    // Values a stored document does not set start at zero and false.
    TSI32 m_iIterationCount           = 0;
    TSF32 m_fStartExtend              = 0.0f;
    bool  m_bExtendBasedOnFramerate25 = false;
    TSF32 m_fIterationExtendFactor    = 0.0f;
    TSF32 m_fIterationOffsetFactor    = 0.0f;
    bool  m_bCameraSpaceOrientedXZ    = false;
    bool  m_bCameraSpaceOrientedY     = false;
    bool  m_bUseAxisDirectionTests    = false;
    bool  m_bUseOctreeDirectionTests  = false;
    bool  m_bUseCenterTest            = false;
};
TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCCSSearchSpaceSlidingOctree)

class GAME_EXPORT gCCSSearchSpaceTargetLine : public gCCSSearchSpaceBase
{
    TS_DECLARE_PROPERTYOBJECT(gCCSSearchSpaceTargetLine, gCCSSearchSpaceBase)

public:
    gCCSSearchSpaceTargetLine();
    ~gCCSSearchSpaceTargetLine() override;

public:
    TSBool FindBestPosition(gSCameraState & a_State, bTRefPropertyArray<gCCSWeightedAddend *> & a_arrAddends,
                            gSCSCandidate & a_Result) override;
    // The near end of the segment, looking at the target.
    TSBool   GetResetPosition(gSCameraState & a_State, gSCSCandidate & a_Result) override;
    bCVector GetCenter(gSCameraState const & a_State) override;
    // Index 1: the way from the near to the far end, lengthened by the
    // extra length; any other index is zero.
    bCVector GetDirectionOffset(gSCameraState const & a_State, TSI32 a_iDirection, TSF32 a_fExtraLength) override;
    TSI32    GetSpaceType() const override;

    // The direction from the camera to the target: the fixed target
    // rotation or the target's angles (the yaw negated when mirrored)
    // turned into the target space.
    bCVector GetDirection(gSCameraState const & a_State) const;

public:
    TS_CAMERACONSTRAINT_PROPERTY(TSF32, MinTargetDistance, m_fMinTargetDistance)
    TS_CAMERACONSTRAINT_PROPERTY(TSF32, MaxTargetDistance, m_fMaxTargetDistance)
    TS_CAMERACONSTRAINT_PROPERTY(TSI32, IterationCount, m_iIterationCount)

private:
    TSF32 m_fMinTargetDistance = 0.0f;
    TSF32 m_fMaxTargetDistance = 0.0f;
    TSI32 m_iIterationCount    = 0;
};
TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCCSSearchSpaceTargetLine)

#endif
