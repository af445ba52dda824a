#ifndef TS_FOCUSDISTANCEFILTER2_H_INCLUDED
#define TS_FOCUSDISTANCEFILTER2_H_INCLUDED

// gCFocusInteractDistanceFilter2: a candidate passes when its distance from
// the position source lies within Distance, widened at both ends by the
// radius a script may give it, and scores 1 at the minimum and 0 at the
// maximum (above 1 and below 0 in the parts the radius adds). Both ends are
// inclusive; a range without width passes nothing. A negative radius narrows
// the window, and one that leaves no upper bound passes nothing.

#include "bedrock/math/ts_range.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/focus/ts_focusfilter2.h"

class GAME_EXPORT gCFocusInteractDistanceFilter2 : public gCFocusInteractFilter2
{
    TS_DECLARE_PROPERTYOBJECT(gCFocusInteractDistanceFilter2, gCFocusInteractFilter2)

public:
    gCFocusInteractDistanceFilter2();
    ~gCFocusInteractDistanceFilter2() override;

public:
    bEResult PostInitializeProperties() override;

    bCRange1 const &            GetDistance() const { return m_Distance; }
    void                        SetDistance(TSF32 a_fMin, TSF32 a_fMax) { m_Distance.SetMinMax(a_fMin, a_fMax); }
    eCScriptProxyScript &       AccessGetRadiusScript() { return m_GetRadiusScript; }
    eCScriptProxyScript const & GetGetRadiusScript() const { return m_GetRadiusScript; }

protected:
    bool OnFilter(eCGeometryEntity * a_pPosition, eCGeometryEntity * a_pDirection, eCGeometryEntity * a_pCandidate,
                  TSF32 * a_pScore, bCMatrix const * a_pFocusMatrix) override;

private:
    bCRange1            m_Distance;
    eCScriptProxyScript m_GetRadiusScript;
};

#endif
