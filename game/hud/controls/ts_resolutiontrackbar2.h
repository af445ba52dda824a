#ifndef TS_RESOLUTIONTRACKBAR2_H_INCLUDED
#define TS_RESOLUTIONTRACKBAR2_H_INCLUDED

// gCResolutionTrackbar2: where the current display mode stands among the
// modes the game offers, as a thumb over a sorted list. The list is built
// when the window is created (each creation starts it afresh): modes of the
// current adapter in 32-bit colour (formats 21 and 22), 800 to 1280 wide,
// 600 to 1024 high, 60 to 85 Hz and exactly 4:3, 16:9 or 16:10, sorted by
// width, height, rate and format. The settings refresh spans the list and
// puts the thumb on the current mode (-1 when it is not listed). Moving the
// thumb changes nothing.

#include <vector>

#include "engine/components/gfx/ts_gfxshared.h"
#include "engine/components/gui/resources/window/ts_guitrackbar2.h"
#include "game_export.h"

class GAME_EXPORT gCResolutionTrackbar2 : public eCGuiTrackBar2
{
    TS_DECLARE_PROPERTYOBJECT(gCResolutionTrackbar2, eCGuiTrackBar2)

public:
    gCResolutionTrackbar2();
    ~gCResolutionTrackbar2() override;

public:
    void    InitElements() override;
    TSBool  OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override;
    LRESULT MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;

    TSBool IsModeAllowed(eCGfxShared::eSGfxContextDesc const & a_Desc) const;
    TSI32  GetCurrentModeIndex() const;
    // The list's order: width, height, refresh rate (unsigned), then pixel
    // format (signed); records equal in all four keep their order.
    static void SortModes(std::vector<eCGfxShared::eSGfxContextDesc> & a_arrModes);

    std::vector<eCGfxShared::eSGfxContextDesc> const & GetModes() const { return m_arrModes; }

private:
    std::vector<eCGfxShared::eSGfxContextDesc> m_arrModes;
};

#endif
