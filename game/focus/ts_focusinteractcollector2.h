#ifndef TS_FOCUSINTERACTCOLLECTOR2_H_INCLUDED
#define TS_FOCUSINTERACTCOLLECTOR2_H_INCLUDED

// gCFocusInteractCollector2: the focus collector. It walks every listed
// interaction component, drops those that cannot be focused (focus priority
// None, no entity, the player, the camera, rendering or picking off, an
// invisible item or one in an inventory slot), and lets its filters rate the
// others in order: a failed exclusive filter drops the candidate, the
// others' scores add up, and a candidate stays when the sum is above 0.
// Each filter rates with the entities its Source names; a filter whose pair
// lacks an entity (no camera, no player) drops the candidate, so a game
// without a camera or player finds no focus rather than failing. The
// filters are stored inside the collector's document by class name.

#include "bedrock/container/array/ts_refpropertyarray.h"
#include "game/focus/ts_focuscollector2.h"
#include "game/focus/ts_focusfilter2.h"

class gCInteraction_PS;

class GAME_EXPORT gCFocusInteractCollector2 : public gCFocusCollector2
{
    TS_DECLARE_PROPERTYOBJECT(gCFocusInteractCollector2, gCFocusCollector2)

public:
    static constexpr TSU32 ms_u32NeededFlags = 0x2 | 0x80;

    gCFocusInteractCollector2();
    ~gCFocusInteractCollector2() override;

public:
    void CollectFocus(gSFocusContext const & a_Context, bTObjArray<gSFocusCandidate> & a_arrCandidates) override;
    // Runs the filters on one component; true (and the score written) when
    // it is a candidate.
    virtual bool RateCandidate(gSFocusContext const & a_Context, gCInteraction_PS * a_pInteraction, TSF32 & a_fScore);

    bTRefPropertyArray<gCFocusInteractFilter2 *> &       AccessFilters() { return m_arrFilters; }
    bTRefPropertyArray<gCFocusInteractFilter2 *> const & GetFilters() const { return m_arrFilters; }

private:
    bTRefPropertyArray<gCFocusInteractFilter2 *> m_arrFilters;
};

#endif
