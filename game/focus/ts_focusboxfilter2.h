#ifndef TS_FOCUSBOXFILTER2_H_INCLUDED
#define TS_FOCUSBOXFILTER2_H_INCLUDED

// gCFocusInteractBoxFilter2: a candidate passes when its position, in the
// frame of the direction source's orientation placed at the position
// source's focus position, lies inside Box (all six faces inclusive). With a
// zero AxisScore every candidate inside scores 1; otherwise the score sums,
// over the axes of positive extent, the unit-length weight of the axis times
// 1 at the centre falling to 0 on the face, and the candidate passes when
// that sum is above 0. A box whose minimum lies above its maximum holds
// nothing.

#include "bedrock/math/ts_range.h"
#include "game/focus/ts_focusfilter2.h"

class GAME_EXPORT gCFocusInteractBoxFilter2 : public gCFocusInteractFilter2
{
    TS_DECLARE_PROPERTYOBJECT(gCFocusInteractBoxFilter2, gCFocusInteractFilter2)

public:
    gCFocusInteractBoxFilter2();
    ~gCFocusInteractBoxFilter2() override;

public:
    bCRange3 const & GetBox() const { return m_Box; }
    void SetBox(bCVector const & a_vecMin, bCVector const & a_vecMax) { m_Box.SetMinMax(a_vecMin, a_vecMax); }
    bCVector const & GetAxisScore() const { return m_vecAxisScore; }
    void             SetAxisScore(bCVector const & a_vecWeights) { m_vecAxisScore = a_vecWeights; }

protected:
    bool OnFilter(eCGeometryEntity * a_pPosition, eCGeometryEntity * a_pDirection, eCGeometryEntity * a_pCandidate,
                  TSF32 * a_pScore, bCMatrix const * a_pFocusMatrix) override;

private:
    // Only documents give the box; a filter without one holds the zero box.
    bCRange3 m_Box;
    bCVector m_vecAxisScore = bCVector(0.0f);
};

#endif
