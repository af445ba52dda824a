#ifndef TS_FOCUSLINEOFSIGHTFILTER2_H_INCLUDED
#define TS_FOCUSLINEOFSIGHTFILTER2_H_INCLUDED

// gCFocusInteractLineOfSightFilter2: a candidate passes when nothing blocks
// the line between it and the position source (their own shapes never do).
// It never scores: it acts only through Exclusive, dropping what the source
// cannot see while Exclusive is on and changing nothing while it is off.

#include "game/focus/ts_focusfilter2.h"

class GAME_EXPORT gCFocusInteractLineOfSightFilter2 : public gCFocusInteractFilter2
{
    TS_DECLARE_PROPERTYOBJECT(gCFocusInteractLineOfSightFilter2, gCFocusInteractFilter2)

public:
    gCFocusInteractLineOfSightFilter2();
    ~gCFocusInteractLineOfSightFilter2() override;

protected:
    bool OnFilter(eCGeometryEntity * a_pPosition, eCGeometryEntity * a_pDirection, eCGeometryEntity * a_pCandidate,
                  TSF32 * a_pScore, bCMatrix const * a_pFocusMatrix) override;
};

#endif
