/*
 * Lets a slider choose among display modes, each position being an index into m_arrModes.
 * InitElements fills that list with the modes IsModeAllowed accepts and sorts it from small to
 * large. The refresh message later fits the slider's range to the list and moves it to the mode in
 * use, so the list must be filled before that message arrives. This code does not switch the mode
 * itself.
 */
#include "game/hud/controls/ts_resolutiontrackbar2.h"

#include <algorithm>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "game/admin/ts_findmodule.h"
#include "game/hud/controls/ts_optionsettings.h"

namespace
{
    // Direct3D's A8R8G8B8 and X8R8G8B8.
    constexpr TSU32 s_u32ModeBarFormatA8R8G8B8 = 21;
    constexpr TSU32 s_u32ModeBarFormatX8R8G8B8 = 22;

    eCGfxShared::eSGfxContextDesc ModeBarCurrent(eCGfxAdmin & a_Admin)
    {
        eCGfxShared::eSGfxContextDesc Current{};
        a_Admin.GetAccessToContext().GetContextDescription(Current);
        return Current;
    }

    // Compares width, then height, refresh rate and format, each deciding only when those before
    // it are equal: 1280x720 comes before 1280x1024, and 60 Hz before 75 Hz at the same size.
    // Equal modes answer false both ways, as std::stable_sort requires.
    bool ModeBarLess(eCGfxShared::eSGfxContextDesc const & a_Left, eCGfxShared::eSGfxContextDesc const & a_Right)
    {
        eCGfxShared::eSGfxModeDesc const & L = a_Left.m_ModeDesc;
        eCGfxShared::eSGfxModeDesc const & R = a_Right.m_ModeDesc;
        if (L.m_u32Width != R.m_u32Width)
            return L.m_u32Width < R.m_u32Width;
        if (L.m_u32Height != R.m_u32Height)
            return L.m_u32Height < R.m_u32Height;
        if (L.m_u32RefreshRate != R.m_u32RefreshRate)
            return L.m_u32RefreshRate < R.m_u32RefreshRate;
        return static_cast<TSI32>(L.m_u32Format) < static_cast<TSI32>(R.m_u32Format);
    }
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT(gCResolutionTrackbar2, eCGuiTrackBar2)

gCResolutionTrackbar2::gCResolutionTrackbar2()  = default;
gCResolutionTrackbar2::~gCResolutionTrackbar2() = default;

void gCResolutionTrackbar2::InitElements()
{
    eCGuiTrackBar2::InitElements();
    // A window made again starts from an empty list rather than listing
    // every mode a second time.
    m_arrModes.clear();
    eCGfxAdmin * pAdmin = g_FindModule<eCGfxAdmin>();
    if (!pAdmin)
        return;
    TSU32 u32Count = 0;
    pAdmin->GetContextCount(u32Count);
    for (TSU32 i = 0; i < u32Count; ++i)
    {
        eCGfxShared::eSGfxContextDesc Desc{};
        if (pAdmin->EnumContext(i, Desc) == bEResult_Ok && IsModeAllowed(Desc))
            m_arrModes.push_back(Desc);
    }
    // Sorting comes after the whole list is filled, because slider positions are indices into the
    // final order.
    SortModes(m_arrModes);
}

void gCResolutionTrackbar2::SortModes(std::vector<eCGfxShared::eSGfxContextDesc> & a_arrModes)
{
    std::stable_sort(a_arrModes.begin(), a_arrModes.end(), ModeBarLess);
}

TSBool gCResolutionTrackbar2::IsModeAllowed(eCGfxShared::eSGfxContextDesc const & a_Desc) const
{
    eCGfxAdmin * pAdmin = g_FindModule<eCGfxAdmin>();
    if (!pAdmin)
        return TSFalse;
    eCGfxShared::eSGfxContextDesc const Current = ModeBarCurrent(*pAdmin);
    eCGfxShared::eSGfxModeDesc const &  Mode    = a_Desc.m_ModeDesc;
    // Only modes of the adapter now in use are offered, whatever its number, so the filter depends
    // on the context that is current when the list is built.
    if (a_Desc.m_u32Adapter != Current.m_u32Adapter)
        return TSFalse;
    if (Mode.m_u32Format != s_u32ModeBarFormatA8R8G8B8 && Mode.m_u32Format != s_u32ModeBarFormatX8R8G8B8)
        return TSFalse;
    if (Mode.m_u32Width < 800 || Mode.m_u32Width > 1280 || Mode.m_u32Height < 600 || Mode.m_u32Height > 1024)
        return TSFalse;
    if (Mode.m_u32RefreshRate < 60 || Mode.m_u32RefreshRate > 85)
        return TSFalse;
    TSF32 const fWidth  = static_cast<TSF32>(Mode.m_u32Width);
    TSF32 const fHeight = static_cast<TSF32>(Mode.m_u32Height);
    // Multiplying crosswise avoids division, and numbers this small are exact as floats, so plain
    // equality works. 1280x800 passes as 16:10 with 12800 on both sides; 1280x1024 fails all
    // three, the first with 3840 against 4096.
    return fWidth * 3.0f == fHeight * 4.0f || fWidth * 9.0f == fHeight * 16.0f || fWidth * 10.0f == fHeight * 16.0f;
}

TSI32 gCResolutionTrackbar2::GetCurrentModeIndex() const
{
    eCGfxAdmin * pAdmin = g_FindModule<eCGfxAdmin>();
    if (!pAdmin)
        return -1;
    eCGfxShared::eSGfxContextDesc const Current = ModeBarCurrent(*pAdmin);
    // Modes are matched by adapter and mode number, not by size. A current mode that the filter
    // left out, such as one 1920 wide, is not found and gives -1.
    for (std::size_t i = 0; i < m_arrModes.size(); ++i)
        if (m_arrModes[i].m_u32Adapter == Current.m_u32Adapter && m_arrModes[i].m_u32Mode == Current.m_u32Mode)
            return static_cast<TSI32>(i);
    return -1;
}

TSBool gCResolutionTrackbar2::OnGameMessage(TSI32 a_iID, std::intptr_t, std::intptr_t)
{
    if (a_iID != g_iOptionSettingsRefresh)
        return TSFalse;
    SetRangeMin(0);
    // Positions run from 0, so six modes give a range of 0 to 5. The range is set before the
    // position, which is an index within it.
    SetRangeMax(static_cast<TSI32>(m_arrModes.size()) - 1);
    SetPos(GetCurrentModeIndex());
    return TSFalse;
}

LRESULT gCResolutionTrackbar2::MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    // Messages that g_IsOptionScroll recognises end here with 1 and do not reach the base track
    // bar; all others do.
    if (g_IsOptionScroll(a_u32Message))
        return 1;
    return eCGuiTrackBar2::MsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
}
