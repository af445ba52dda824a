#ifndef TS_FOCUSANGLEFILTER2_H_INCLUDED
#define TS_FOCUSANGLEFILTER2_H_INCLUDED

// The angle filters: a candidate passes when the direction from the position
// source to it lies within Angle (degrees, both ends inclusive) around the
// direction source's forward axis, and scores 1 in the middle of the range
// and 0 at its ends. A radius script may give the candidate a size, which
// widens both ends by the angle the size covers at its distance; inside the
// widened part the score is below 0.
//
// gCFocusInteractAngleFilter2 measures the full angle,
// gCFocusInteractAzimuthFilter2 the angle in the horizontal plane and
// gCFocusInteractElevationFilter2 the angle in the plane x = 0. The sign of
// the angle always comes from the frame's (projected) X axis.
//
// A candidate at the source's own position lies straight ahead (angle 0);
// a radius at least as large as the distance widens each end by 90 degrees.

#include "bedrock/math/ts_range.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/focus/ts_focusfilter2.h"

class GAME_EXPORT gCFocusInteractAngleFilter2 : public gCFocusInteractFilter2
{
    TS_DECLARE_PROPERTYOBJECT(gCFocusInteractAngleFilter2, gCFocusInteractFilter2)

public:
    gCFocusInteractAngleFilter2();
    ~gCFocusInteractAngleFilter2() override;

public:
    bEResult PostInitializeProperties() override;

    bCRange1 const &            GetAngleRange() const { return m_Angle; }
    void                        SetAngleRange(TSF32 a_fMin, TSF32 a_fMax) { m_Angle.SetMinMax(a_fMin, a_fMax); }
    eCScriptProxyScript &       AccessGetRadiusScript() { return m_GetRadiusScript; }
    eCScriptProxyScript const & GetGetRadiusScript() const { return m_GetRadiusScript; }

    // The signed angle in radians between the frame's Z axis and the unit
    // direction, positive towards the frame's X axis.
    virtual TSF32 GetAngle(bCMatrix const & a_matFrame, bCVector const & a_vecDirection) const;

protected:
    bool OnFilter(eCGeometryEntity * a_pPosition, eCGeometryEntity * a_pDirection, eCGeometryEntity * a_pCandidate,
                  TSF32 * a_pScore, bCMatrix const * a_pFocusMatrix) override;

    // The angle of the direction against the forward and side vectors as
    // given.
    static TSF32 SignedAngle(bCVector const & a_vecForward, bCVector const & a_vecSide,
                             bCVector const & a_vecDirection);

private:
    // The cosine below which a direction's full angle lies outside both ends
    // of the range whatever its sign, with a margin wider than the arc
    // cosine's rounding; kept while the ends are the same bits.
    TSF32 GetRejectCosine();
    // Works it out for the ends of these bits and keeps it.
    TSF32 UpdateRejectCosine(TSU32 a_u32Min, TSU32 a_u32Max);

    bCRange1            m_Angle;
    eCScriptProxyScript m_GetRadiusScript;
    TSU32               m_u32RejectMin  = 0;
    TSU32               m_u32RejectMax  = 0;
    TSF32               m_fRejectCosine = -2.0f;
    TSBool              m_bRejectKnown  = TSFalse;
};

class GAME_EXPORT gCFocusInteractAzimuthFilter2 : public gCFocusInteractAngleFilter2
{
    TS_DECLARE_PROPERTYOBJECT(gCFocusInteractAzimuthFilter2, gCFocusInteractAngleFilter2)

public:
    gCFocusInteractAzimuthFilter2();
    ~gCFocusInteractAzimuthFilter2() override;

public:
    // The vectors with their y component dropped.
    TSF32 GetAngle(bCMatrix const & a_matFrame, bCVector const & a_vecDirection) const override;
};

class GAME_EXPORT gCFocusInteractElevationFilter2 : public gCFocusInteractAngleFilter2
{
    TS_DECLARE_PROPERTYOBJECT(gCFocusInteractElevationFilter2, gCFocusInteractAngleFilter2)

public:
    gCFocusInteractElevationFilter2();
    ~gCFocusInteractElevationFilter2() override;

public:
    // The vectors with their x component dropped.
    TSF32 GetAngle(bCMatrix const & a_matFrame, bCVector const & a_vecDirection) const override;
};

#endif
