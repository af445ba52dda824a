#include "game/hud/controls/ts_dialoglistctrl2.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/gui/resources/window/ts_guitooltipctrl2.h"
#include "game/hud/ts_hudvocabulary.h"
#include "game/hud/ts_infodropdata.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infomodule.h"
#include "game/infos/ts_infosystem.h"
#include "panelkit/ts_listctrl.h"
#include "winframe/ts_controls.h"

namespace
{
    constexpr TSI32 s_iDialogListItemActivate = -114;
    // A column as wide as the list; counts that keep the scroll position.
    constexpr TSI32 s_iDialogListAutoWidth  = -2;
    constexpr TSU32 s_u32DialogListNoScroll = 2;
    // Report view without a column header.
    constexpr TSU32 s_u32DialogListStyles = 0x4001;
    // Rows: text and item data; the tooltip reads the item data only.
    constexpr TSU32 s_u32DialogListRowMask   = 5;
    constexpr TSU32 s_u32DialogListParamMask = 4;
    // The vertical bar: position, the bar kept while nothing scrolls.
    constexpr TSI32 s_iDialogListVertical    = 1;
    constexpr TSU32 s_u32DialogListScrollTop = 12;
    // Move only: no size, no z-order, no activation, not the owner's order.
    constexpr TSU32 s_u32DialogListTipMove = 0x415;
    constexpr TSI32 s_iDialogListTipGap    = 4;

    gCInfoSystem * DialogListInfoSystem()
    {
        gCInfoModule * pModule = gCInfoModule::GetInstance();
        return pModule ? pModule->GetSystem() : nullptr;
    }
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT(gCDialogListCtrl2, eCGuiListCtrl2)

gCDialogListCtrl2::gCDialogListCtrl2()  = default;
gCDialogListCtrl2::~gCDialogListCtrl2() = default;

void gCDialogListCtrl2::InitElements()
{
    eCGuiListCtrl2::InitElements();
    CFXListCtrl * pList = GetListCtrl();
    if (!pList)
        return;
    // A list read from a document without columns gets its one column, so
    // that its rows show.
    tagUI_LVCOLUMNW Existing{};
    if (!pList->GetColumn(0, &Existing))
    {
        tagUI_LVCOLUMNW Column{};
        pList->InsertColumn(0, &Column);
    }
    pList->SetColumnWidth(0, s_iDialogListAutoWidth);
    pList->SetItemCount(0, s_u32DialogListNoScroll);
    pList->ModifyStyle(0, s_u32DialogListStyles, 0);
}

TSBool gCDialogListCtrl2::OnGameMessage(TSI32 a_iID, std::intptr_t, std::intptr_t)
{
    if (a_iID == gEHudMessage_PageShown)
        OnPopulate();
    return TSFalse;
}

void gCDialogListCtrl2::OnPopulate()
{
    gCInfoSystem * pSystem = DialogListInfoSystem();
    CFXListCtrl *  pList   = GetListCtrl();
    if (!pSystem || !pList)
        return;
    int const iCount = pSystem->GetAvailableInfoCount();
    if (!pSystem->IsRunning() || iCount < 1)
    {
        pList->SetItemCount(0, s_u32DialogListNoScroll);
        return;
    }
    pList->SetItemCount(iCount, s_u32DialogListNoScroll);
    TSI32 iRow = 0;
    for (int i = 0; i < iCount; ++i)
    {
        gCInfo * pInfo = pSystem->GetAvailableInfo(i);
        if (!pInfo || !pSystem->IsDialogInfo(*pInfo))
            continue;
        bCUnicodeString strText = pInfo->GetDialogDescription(nullptr);
        tagUI_LVITEMW   Item{};
        Item.mask     = s_u32DialogListRowMask;
        Item.iItem    = iRow;
        Item.iSubItem = 0;
        Item.pszText  = strText.GetText();
        Item.lParam   = reinterpret_cast<LPARAM>(pInfo);
        pList->SetItem(&Item);
        ++iRow;
    }
    pList->SetItemCount(iRow, s_u32DialogListNoScroll);
    // The window document sizes the list after its elements were made (at
    // the control's first size), so the one column is fitted again to span
    // the list as it stands now.
    pList->SetColumnWidth(0, s_iDialogListAutoWidth);
    pList->SetSelectionMark(-1);
    pList->SetFocus();
    if (pList->IsWindow())
    {
        tagUI_SCROLLINFO Scroll{};
        Scroll.cbSize = 28;
        Scroll.fMask  = s_u32DialogListScrollTop;
        Scroll.nPos   = 0;
        pList->SetScrollInfo(s_iDialogListVertical, &Scroll);
    }
}

TSBool gCDialogListCtrl2::OnWndNotify(tagUI_NMHDR * a_pHeader, LRESULT * a_pResult)
{
    if (a_pHeader && a_pHeader->code == s_iDialogListItemActivate)
    {
        auto const *   pRecord = reinterpret_cast<tagUI_NMLISTVIEW const *>(a_pHeader);
        gCInfoSystem * pSystem = DialogListInfoSystem();
        if (pSystem && pRecord->lParam)
            pSystem->ExecuteDialogInfo(reinterpret_cast<gCInfo *>(pRecord->lParam));
    }
    return eCGuiListCtrl2::OnWndNotify(a_pHeader, a_pResult);
}

void gCDialogListCtrl2::OnTrackToolTip(eCGuiToolTipCtrl2 * a_pToolTip, TSBool & a_bShow)
{
    IRKGuiWnd2 * pList = GetHandle();
    IRKGuiWnd2 * pTip  = a_pToolTip ? a_pToolTip->GetHandle() : nullptr;
    if (pList && pTip)
    {
        tagRECT List{0, 0, 0, 0};
        tagRECT Tip{0, 0, 0, 0};
        pList->GetWindowRect(List);
        pTip->GetWindowRect(Tip);
        TSI32 const iX = List.left + ((List.right - List.left) / 2 - (Tip.right - Tip.left) / 2);
        TSI32 const iY = List.top - (Tip.bottom - Tip.top) - s_iDialogListTipGap;
        pTip->SetWindowPos(nullptr, iX, iY, 0, 0, s_u32DialogListTipMove);
    }
    a_bShow = TSFalse;
}

IRKGuiDataObject2 * gCDialogListCtrl2::CreateToolTipData()
{
    CFXListCtrl * pList = GetListCtrl();
    TSI32 const   iHot  = pList ? pList->GetHotItem() : -1;
    if (iHot < 0)
        return nullptr;
    tagUI_LVITEMW Item{};
    Item.mask     = s_u32DialogListParamMask;
    Item.iItem    = iHot;
    Item.iSubItem = 0;
    if (!pList->GetItem(&Item))
        return nullptr;
    gCInfoDropData * pData = gCInfoDropData::Spawn(reinterpret_cast<gCInfo const *>(Item.lParam));
    return pData ? static_cast<IRKGuiDataObject2 *>(pData) : nullptr;
}
