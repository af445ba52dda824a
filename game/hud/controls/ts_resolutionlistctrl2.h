#ifndef TS_RESOLUTIONLISTCTRL2_H_INCLUDED
#define TS_RESOLUTIONLISTCTRL2_H_INCLUDED

// gCResolutionListCtrl2: the display modes of the primary adapter that are
// at least 800 wide and of a common aspect (1.6, 16:9, 1.25, 4:3, each
// within 0.01), as rows "<adapter> | <w>x<h> | <rate> Hz" with the mode's
// enumeration index as item data. Each showing of the window rebuilds the
// rows; the highest refresh rate comes first and, within one rate, the
// widest mode. Modes equal in adapter, rate and width keep the order in
// which the graphics admin lists them.
//
// The menu tries the selected mode with 32846, then keeps it with 32848
// (written to the user configuration) or goes back with 32847 to the mode
// that was in effect before the latest try. After a keep a go-back does
// nothing.

#include <memory>

#include "engine/components/gfx/ts_gfxshared.h"
#include "engine/components/gui/resources/window/ts_guilistctrl2.h"
#include "game_export.h"

// One candidate row while the list is filled.
struct gSDisplayModeEntry
{
    eCGfxShared::eSGfxContextDesc m_Desc;
    TSU32                         m_u32Index;
};

class GAME_EXPORT gCResolutionListCtrl2 : public eCGuiListCtrl2
{
    TS_DECLARE_PROPERTYOBJECT(gCResolutionListCtrl2, eCGuiListCtrl2)

public:
    static constexpr TSI32 ms_iApplyMode   = 0x804E;
    static constexpr TSI32 ms_iRestoreMode = 0x804F;
    static constexpr TSI32 ms_iKeepMode    = 0x8050;

    gCResolutionListCtrl2();
    ~gCResolutionListCtrl2() override;

public:
    void   InitElements() override;
    TSBool OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override;
    void   OnPopulate() override;

    static TSBool IsModeAllowed(eCGfxShared::eSGfxContextDesc const & a_Desc);
    static TSI32  CompareModes(gSDisplayModeEntry const & a_Left, gSDisplayModeEntry const & a_Right);

    void ApplySelectedMode();
    void RestorePreviousMode();
    void KeepMode();

    // The mode before the latest apply; null before the first and after a
    // keep.
    eCGfxShared::eSGfxContextDesc const * GetPreviousMode() const { return m_pPreviousMode.get(); }

private:
    std::unique_ptr<eCGfxShared::eSGfxContextDesc> m_pPreviousMode;
};

#endif
