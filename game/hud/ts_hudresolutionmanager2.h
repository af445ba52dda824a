#ifndef TS_HUDRESOLUTIONMANAGER2_H_INCLUDED
#define TS_HUDRESOLUTIONMANAGER2_H_INCLUDED

// gCHudResolutionManager2: the display resolutions the video options offer,
// each with its refresh rates, the player's selection among them, and the
// switch to it that the player then keeps or takes back. The list is built
// once, at first use, from the primary adapter's modes of the graphics
// admin; modes that appear later are not offered until Shutdown (the HUD
// module's) lets the next use build it again. Main thread only.

#include <vector>

#include "bedrock/math/ts_point.h"
#include "engine/components/gfx/ts_gfxshared.h"
#include "game_export.h"

class GAME_EXPORT gCHudResolutionManager2
{
public:
    struct SResolution
    {
        bCPoint m_Size{0, 0};
        // Ascending, without duplicates, never empty.
        std::vector<TSU32> m_arrRefreshRates;
    };

public:
    static gCHudResolutionManager2 & GetInstance();

    // Empties the list and forgets selection and pending change.
    void Shutdown();

    TSI32 GetNumResolutions();
    // (0, 0) for an index out of range.
    bCPoint GetResolution(TSI32 a_iIndex);
    // 0 for an index out of range.
    TSI32 GetNumRefreshRates(TSI32 a_iIndex);
    // 0 when either index is out of range.
    TSU32 GetRefreshRate(TSI32 a_iIndex, TSI32 a_iRate);

    // Not chosen yet (-1): the current display mode's entry (0 when it is
    // not offered) becomes the selection.
    TSI32 GetSelectedResolution();
    // Not chosen yet: the current display rate's position in the selected
    // entry, 0 when it is not there.
    TSI32 GetSelectedRefreshRate();
    // Keeps the selected rate in hertz when the new entry offers it; a
    // negative index selects the current display mode.
    void SelectResolution(TSI32 a_iIndex);
    void SelectRefreshRate(TSI32 a_iRate);

    // Switches the display to the selection: false while a change is
    // pending, for no or an invalid selection (also a rate index out of the
    // entry's range) and when the selection is the current mode.
    bool ApplyResolution();
    // Keeps a pending change: the current resolution goes to the user
    // configuration.
    void AcceptResolution();
    // Takes a pending change back to the mode before it; the selection
    // follows the restored mode.
    void RevertResolution();

    bool IsPending() const { return m_bPending; }

private:
    gCHudResolutionManager2() = default;

    SResolution * FindResolution(TSI32 a_iIndex);
    TSI32         FindCurrentResolution();
    TSI32         FindCurrentRefreshRate(TSI32 a_iIndex);
    static int    CompareResolutions(void * a_pContext, void const * a_pA, void const * a_pB);
    void          BuildResolutions();

private:
    std::vector<SResolution>      m_arrResolutions;
    TSI32                         m_iSelectedResolution  = -1;
    TSI32                         m_iSelectedRefreshRate = -1;
    bool                          m_bPending             = false;
    eCGfxShared::eSGfxContextDesc m_PreviousMode{};
};

#endif
