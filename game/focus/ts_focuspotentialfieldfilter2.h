#ifndef TS_FOCUSPOTENTIALFIELDFILTER2_H_INCLUDED
#define TS_FOCUSPOTENTIALFIELDFILTER2_H_INCLUDED

// gCFocusInteractPotentialFieldFilter2: scores a candidate by an egg-shaped
// field around the position source that reaches FarDistance ahead,
// RearDistance behind, and BumpWidth sideways and BumpHeight up and down at
// BumpDistance ahead. The score is 1 at the source, falls to 0 on the
// field's surface and is always written; a candidate passes while it is
// above 0. With IgnoreYDir the field lies level, in the heading of the
// direction source; a direction source looking straight up or down has no
// heading and its own orientation is used. Zero widths or heights let
// nothing off the forward axis in, never a NaN.

#include "game/focus/ts_focusfilter2.h"

class GAME_EXPORT gCFocusInteractPotentialFieldFilter2 : public gCFocusInteractFilter2
{
    TS_DECLARE_PROPERTYOBJECT(gCFocusInteractPotentialFieldFilter2, gCFocusInteractFilter2)

public:
    gCFocusInteractPotentialFieldFilter2();
    ~gCFocusInteractPotentialFieldFilter2() override;

public:
    bEResult PostInitializeProperties() override;

    // The field's value at a point of the source's frame (x sideways, y up,
    // z ahead): 1 at the origin, 0 on and outside the surface.
    TSF32 GetFieldScore(bCVector const & a_vecLocal) const;

    void SetFarDistance(TSF32 a_fValue) { m_fFarDistance = a_fValue; }
    void SetRearDistance(TSF32 a_fValue) { m_fRearDistance = a_fValue; }
    void SetBumpDistance(TSF32 a_fValue) { m_fBumpDistance = a_fValue; }
    void SetBumpWidth(TSF32 a_fValue) { m_fBumpWidth = a_fValue; }
    void SetBumpHeight(TSF32 a_fValue) { m_fBumpHeight = a_fValue; }
    void SetIgnoreYDir(bool a_bValue) { m_bIgnoreYDir = a_bValue; }
    bool IsIgnoreYDir() const { return m_bIgnoreYDir; }

protected:
    bool OnFilter(eCGeometryEntity * a_pPosition, eCGeometryEntity * a_pDirection, eCGeometryEntity * a_pCandidate,
                  TSF32 * a_pScore, bCMatrix const * a_pFocusMatrix) override;

private:
    TSF32 m_fFarDistance  = 1000.0f;
    TSF32 m_fRearDistance = 100.0f;
    TSF32 m_fBumpDistance = 500.0f;
    TSF32 m_fBumpWidth    = 500.0f;
    TSF32 m_fBumpHeight   = 500.0f;
    bool  m_bIgnoreYDir   = true;
};

#endif
