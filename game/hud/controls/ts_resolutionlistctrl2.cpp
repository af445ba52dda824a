/*
 * Fills a list with the display modes a player may choose and carries out the try, keep and
 * go-back steps of changing the mode. Showing the page makes OnPopulate read the modes from the
 * graphics admin, filter and sort them, and write one row each. A row remembers the admin's index
 * of its mode, and ApplySelectedMode uses that index to read the mode again. Before switching it
 * records the mode in effect in m_pPreviousMode, which links the three steps: restoring reads it,
 * keeping discards it.
 */
#include "game/hud/controls/ts_resolutionlistctrl2.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/app/ts_application.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "game/admin/ts_findmodule.h"
#include "game/hud/ts_hudvocabulary.h"
#include "panelkit/ts_guiwnd.h"
#include "panelkit/ts_listctrl.h"
#include "platform/wintypes/ts_listviewdefs.h"
#include "winframe/ts_controls.h"

namespace
{
    // Columns: format, width, text and sub-item.
    constexpr TSU32 s_u32ModeListColumnMask = 0xF;
    // The list style without a column header.
    constexpr TSU32 s_u32ModeListNoHeader = 0x4000;

    // Fills one cell of an existing row. The data value takes effect only when the mask contains
    // LVIF_PARAM; with LVIF_TEXT alone it is ignored. The const_cast is there because the record's
    // text pointer is not const.
    void ModeListSetCell(CFXListCtrl & a_List, TSI32 a_iRow, TSI32 a_iColumn, char const * a_pcText, TSU32 a_u32Mask,
                         LPARAM a_lData)
    {
        tagUI_LVITEMA Item{};
        Item.mask     = a_u32Mask;
        Item.iItem    = a_iRow;
        Item.iSubItem = a_iColumn;
        Item.pszText  = const_cast<char *>(a_pcText);
        Item.lParam   = a_lData;
        a_List.SetItem(&Item);
    }
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT(gCResolutionListCtrl2, eCGuiListCtrl2)

gCResolutionListCtrl2::gCResolutionListCtrl2()  = default;
gCResolutionListCtrl2::~gCResolutionListCtrl2() = default;

void gCResolutionListCtrl2::InitElements()
{
    // The base class goes first, and the list control is asked for only afterwards; without one
    // there is nothing to set up.
    eCGuiListCtrl2::InitElements();
    CFXListCtrl * const pList = GetListCtrl();
    if (!pList)
        return;
    struct SColumn
    {
        char const * m_pcText;
        TSI32        m_iWidth;
        TSI32        m_iFormat;
    };
    // The order is fixed by OnPopulate, which writes the adapter as the row's own text, the
    // resolution to sub-item 1 and the refresh rate to sub-item 2. A column moved here must be
    // moved there too.
    static SColumn const s_arrColumns[] = {{"Adapter", 220, 0}, {"Resolution", 80, 2}, {"Refresh", 50, 0}};
    for (TSI32 i = 0; i < 3; ++i)
    {
        tagUI_LVCOLUMNA Column{};
        Column.mask     = s_u32ModeListColumnMask;
        Column.fmt      = s_arrColumns[i].m_iFormat;
        Column.cx       = s_arrColumns[i].m_iWidth;
        Column.pszText  = const_cast<char *>(s_arrColumns[i].m_pcText);
        Column.iSubItem = i;
        pList->InsertColumn(i, &Column);
    }
    if (IRKGuiWnd2 * pWnd = GetHandle())
        pWnd->ModifyStyle(0, s_u32ModeListNoHeader, 0);
}

TSBool gCResolutionListCtrl2::OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    switch (a_iID)
    {
    // The three mode commands answer true, while the page notification answers false after the
    // rows are rebuilt.
    case gEHudMessage_PageShown:
        OnPopulate();
        return TSFalse;
    case ms_iApplyMode:
        ApplySelectedMode();
        return TSTrue;
    case ms_iRestoreMode:
        RestorePreviousMode();
        return TSTrue;
    case ms_iKeepMode:
        KeepMode();
        return TSTrue;
    default:
        return eCGuiWindow2::OnGameMessage(a_iID, a_iParamA, a_iParamB);
    }
}

TSBool gCResolutionListCtrl2::IsModeAllowed(eCGfxShared::eSGfxContextDesc const & a_Desc)
{
    if (a_Desc.m_u32Adapter != 0 || a_Desc.m_ModeDesc.m_u32Width < 800)
        return TSFalse;
    // Both sides are converted first, because whole-number division would turn 1280 by 1024 into
    // 1. The margin admits sizes that only come close to an aspect: 1366x768 is about 1.779 and
    // passes as 16:9, whereas 1280x768 is about 1.667 and matches none.
    TSF32 const fRatio =
        static_cast<TSF32>(a_Desc.m_ModeDesc.m_u32Width) / static_cast<TSF32>(a_Desc.m_ModeDesc.m_u32Height);
    static TSF32 const s_arrRatios[] = {1.6f, 16.0f / 9.0f, 1.25f, 4.0f / 3.0f};
    for (TSF32 fKnown : s_arrRatios)
        if (std::fabs(fRatio - fKnown) < 0.01f)
            return TSTrue;
    return TSFalse;
}

// Returns a negative number when the left mode sorts first. Adapters are compared with the sides
// swapped, so the higher adapter number sorts first; rate and width ascend. 60 Hz therefore sorts
// before 75 Hz, and OnPopulate turns this order round when it inserts the rows.
TSI32 gCResolutionListCtrl2::CompareModes(gSDisplayModeEntry const & a_Left, gSDisplayModeEntry const & a_Right)
{
    auto const Compare = [](TSU32 a_u32Left, TSU32 a_u32Right) -> TSI32 {
        return a_u32Left < a_u32Right ? -1 : a_u32Left > a_u32Right ? 1 : 0;
    };
    if (TSI32 const iAdapter = Compare(a_Right.m_Desc.m_u32Adapter, a_Left.m_Desc.m_u32Adapter))
        return iAdapter;
    if (TSI32 const iRate =
            Compare(a_Left.m_Desc.m_ModeDesc.m_u32RefreshRate, a_Right.m_Desc.m_ModeDesc.m_u32RefreshRate))
        return iRate;
    return Compare(a_Left.m_Desc.m_ModeDesc.m_u32Width, a_Right.m_Desc.m_ModeDesc.m_u32Width);
}

void gCResolutionListCtrl2::OnPopulate()
{
    eCGfxAdmin * pAdmin = g_FindModule<eCGfxAdmin>();
    if (!pAdmin)
        return;
    TSU32 u32Count = 0;
    pAdmin->GetContextCount(u32Count);
    std::vector<gSDisplayModeEntry> arrEntries;
    for (TSU32 i = 0; i < u32Count; ++i)
    {
        gSDisplayModeEntry Entry{};
        if (pAdmin->EnumContext(i, Entry.m_Desc) != bEResult_Ok)
            continue;
        // The admin's own index is stored, not the place in the vector, because filtering and
        // sorting change the latter and ApplySelectedMode needs the former for EnumContext.
        Entry.m_u32Index = i;
        if (IsModeAllowed(Entry.m_Desc))
            arrEntries.push_back(Entry);
    }
    // Stable: modes equal in the three keys keep the admin's order.
    std::stable_sort(arrEntries.begin(), arrEntries.end(),
                     [](gSDisplayModeEntry const & a_Left, gSDisplayModeEntry const & a_Right)
                     { return CompareModes(a_Left, a_Right) < 0; });
    CFXListCtrl * const pList = GetListCtrl();
    if (!pList)
        return;
    // Every showing of the page comes through here, so without this the rows would pile up.
    pList->DeleteAllItems();
    TSI32 iPosition = 0;
    for (gSDisplayModeEntry const & Entry : arrEntries)
    {
        // The driver's text may come without its end within the record.
        char acAdapter[sizeof(Entry.m_Desc.m_AdapterDesc.m_acDescription) + 1] = {};
        std::snprintf(acAdapter, sizeof(acAdapter), "%.*s",
                      static_cast<int>(sizeof(Entry.m_Desc.m_AdapterDesc.m_acDescription)),
                      Entry.m_Desc.m_AdapterDesc.m_acDescription);
        tagUI_LVITEMA Item{};
        Item.mask        = LVIF_TEXT | LVIF_PARAM;
        Item.iItem       = iPosition;
        Item.pszText     = acAdapter;
        Item.lParam      = static_cast<LPARAM>(Entry.m_u32Index);
        TSI32 const iRow = pList->InsertItem(&Item);
        if (iRow < 0)
            continue;
        // The first row goes in at 0 and InsertItem answers 0, so the position stays 0 and each
        // mode is put above the ones before it. The sorted vector thus appears upside down: 60 Hz
        // goes in first and ends below 75 Hz.
        iPosition = iRow;
        char acText[48];
        std::snprintf(acText, sizeof(acText), "%dx%d", static_cast<int>(Entry.m_Desc.m_ModeDesc.m_u32Width),
                      static_cast<int>(Entry.m_Desc.m_ModeDesc.m_u32Height));
        ModeListSetCell(*pList, iRow, 1, acText, LVIF_TEXT | LVIF_PARAM, static_cast<LPARAM>(Entry.m_u32Index));
        std::snprintf(acText, sizeof(acText), "%d Hz", static_cast<int>(Entry.m_Desc.m_ModeDesc.m_u32RefreshRate));
        ModeListSetCell(*pList, iRow, 2, acText, LVIF_TEXT, 0);
    }
}

void gCResolutionListCtrl2::ApplySelectedMode()
{
    CFXListCtrl * const pList = GetListCtrl();
    if (!pList)
        return;
    // A negative mark means no row was selected. This and the checks that follow all come before
    // m_pPreviousMode is touched, so a try that cannot start leaves the recorded mode as it was.
    TSI32 const iSelected = pList->GetSelectionMark();
    if (iSelected < 0)
        return;
    TSU32 const  u32Index = static_cast<TSU32>(pList->GetItemData(iSelected, 0));
    eCGfxAdmin * pAdmin   = g_FindModule<eCGfxAdmin>();
    if (!pAdmin)
        return;
    eCGfxShared::eSGfxContextDesc Context{};
    if (pAdmin->EnumContext(u32Index, Context) != bEResult_Ok)
        return;
    eCApplication * pApp = eCApplication::GetInstance();
    if (!pApp)
        return;
    // Allocated on the first try and reused by later ones until KeepMode frees it.
    if (!m_pPreviousMode)
        m_pPreviousMode = std::make_unique<eCGfxShared::eSGfxContextDesc>();
    // Recorded before the switch, since afterwards the application may already describe the new
    // mode. Each try overwrites the record: going from 1024x768 to 1280x1024 and then to 1600x1200
    // leaves 1280x1024 as the mode to return to.
    eCApplication::eSResolution const & Current  = pApp->GetResolutionDesc();
    *m_pPreviousMode                             = eCGfxShared::eSGfxContextDesc{};
    m_pPreviousMode->m_u32Adapter                = Current.m_u32Adapter;
    m_pPreviousMode->m_ModeDesc.m_u32Width       = Current.m_u32Width;
    m_pPreviousMode->m_ModeDesc.m_u32Height      = Current.m_u32Height;
    m_pPreviousMode->m_ModeDesc.m_u32RefreshRate = Current.m_u32RefreshRate;
    m_pPreviousMode->m_ModeDesc.m_u32Format      = Current.m_u32Format;
    pApp->SetResolutionEx(Context.m_u32Adapter, Context.m_ModeDesc.m_u32Width, Context.m_ModeDesc.m_u32Height,
                          Context.m_ModeDesc.m_u32RefreshRate, pApp->GetWindowMode());
}

void gCResolutionListCtrl2::RestorePreviousMode()
{
    eCApplication * pApp = eCApplication::GetInstance();
    // Null before the first try and after a keep, in which case nothing changes. The record
    // survives a restore, so a second one asks for the same mode again. The window mode is the
    // present one, as it is not part of the record.
    if (!m_pPreviousMode || !pApp)
        return;
    pApp->SetResolutionEx(m_pPreviousMode->m_u32Adapter, m_pPreviousMode->m_ModeDesc.m_u32Width,
                          m_pPreviousMode->m_ModeDesc.m_u32Height, m_pPreviousMode->m_ModeDesc.m_u32RefreshRate,
                          pApp->GetWindowMode());
}

void gCResolutionListCtrl2::KeepMode()
{
    if (eCApplication * pApp = eCApplication::GetInstance())
        pApp->SaveUserResolution();
    // Dropped even when there is no application to save through; from here on a restore has no
    // effect until the next try.
    m_pPreviousMode.reset();
}
