#ifndef TS_FOCUSSYSTEM2_H_INCLUDED
#define TS_FOCUSSYSTEM2_H_INCLUDED

// gCFocusSystem2: what the focus module owns: the loaded focus library (the
// collector, indicator and mode maps), the current mode, and the two sorted
// candidate lists with the index of the current one in each (-1, compared
// unsigned: none). Each update empties its list without freeing its storage
// and lets the current mode's collectors fill it anew, with the camera
// admin's camera and the session's player; then the list is sorted best
// first (focus candidates of equal score by the entity's ID, lower
// first). Between updates the lists stay as they are. Main thread only.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "game/focus/ts_focuscandidates.h"
#include "game/focus/ts_focusmaps2.h"
#include "game_export.h"

class GAME_EXPORT gCFocusSystem2
{
public:
    gCFocusSystem2();
    // Clear.
    virtual ~gCFocusSystem2();
    gCFocusSystem2(gCFocusSystem2 const &)             = delete;
    gCFocusSystem2 & operator=(gCFocusSystem2 const &) = delete;

public:
    // Reads the focus library ("compiled_focus", or the raw documents under
    // the focus folder) into the three maps; false when it does not load.
    bool LoadLibrary();
    // The collector, indicator and mode maps cleared, in that order, after
    // the current mode (if any) was deactivated.
    void Clear();

    // A null matrix stands for the identity.
    void UpdateFocus(bCMatrix const * a_pMatrix);
    void UpdateTarget();
    // The same with the context given (the camera and player of a caller
    // that has its own).
    void UpdateFocus(gSFocusContext const & a_Context);
    void UpdateTarget(gSFocusContext const & a_Context);

    eCEntity * GetFocusEntity() const;
    // Frees the focus list's storage; with an entity it is the one focus
    // candidate (score 0).
    void SetFocusEntity(eCEntity * a_pEntity);
    // The current target's position and whether it is valid; without one
    // the player's position (or (0, 0, 0) without a player) and false.
    bool GetTargetPoint(bCVector & a_vecPoint) const;
    // The current candidates, or the empty ones without.
    gSFocusCandidate  GetCurrentFocusCandidate() const;
    gSTargetCandidate GetCurrentTargetCandidate() const;

    // A changed raw document by the index of the file pattern it matched:
    // 0 mode, 1 collector, 2 indicator; others are ignored.
    void OnFileChanged(TSI32 a_iSpecIndex, bCString const & a_strTitle);

    // The context the collectors are asked with.
    static gSFocusContext MakeContext(bCMatrix const * a_pMatrix);

    gCFocusCollectorMap2 &                GetCollectorMap() { return m_Collectors; }
    gCFocusIndicatorMap2 &                GetIndicatorMap() { return m_Indicators; }
    gCFocusModeMap2 &                     GetModeMap() { return m_Modes; }
    bTObjArray<gSFocusCandidate> const &  GetFocusCandidates() const { return m_arrFocusCandidates; }
    bTObjArray<gSTargetCandidate> const & GetTargetCandidates() const { return m_arrTargetCandidates; }
    TSI32                                 GetFocusIndex() const { return m_iFocusIndex; }
    TSI32                                 GetTargetIndex() const { return m_iTargetIndex; }

private:
    // A candidate of a run of equal scores with its entity, resolved once
    // for the run's order.
    struct gSFocusTieKey
    {
        eCEntity const * Entity;
        TSI32            Index;
    };

    TSI32                         m_iTargetIndex = -1;
    TSI32                         m_iFocusIndex  = -1;
    bTObjArray<gSTargetCandidate> m_arrTargetCandidates;
    bTObjArray<gSFocusCandidate>  m_arrFocusCandidates;
    gCFocusModeMap2               m_Modes;
    gCFocusCollectorMap2          m_Collectors;
    gCFocusIndicatorMap2          m_Indicators;
    // Storage the sort keeps from update to update: a key a candidate (the
    // score's order in the high half, the candidate's index in the low) and
    // the keys of one run of ties.
    bTValArray<TSU64>         m_arrSortKeys;
    bTValArray<gSFocusTieKey> m_arrTieKeys;
};

#endif
