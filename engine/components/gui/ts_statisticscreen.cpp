/*
 * Paints and fills the statistics views and drives the screen around them. A static registrar
 * hands the view factories to eCStatistic; when the screen asks a statistic for its view, the
 * result goes into the view panel and the screen deletes it later. A view holds a reference to its
 * control, while controls and navigation list keep plain pointers back to their view or screen,
 * which are cleared before that reference is dropped. User input arrives as window notifications
 * in the list controls, which re-sort rows or call back into the screen. A null m_pFrame is what
 * marks the screen as hidden.
 */
#include "engine/components/gui/ts_statisticscreen.h"

#include "bedrock/kernel/ts_unicodestring.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "panelkit/ts_guidevice.h"
#include "panelkit/ts_listctrl.h"
#include "platform/wintypes/ts_listviewdefs.h"
#include "winframe/ts_controls.h"
#include "winframe/ts_wnd.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCStatisticsStatic, eCGuiStatic2)
{
    TS_PROPERTY_MEMBER(eCStatisticsStatic, m_bDummy, "Dummy");
}
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCStatisticsListCtrl, eCGuiListCtrl2)
{
    TS_PROPERTY_MEMBER(eCStatisticsListCtrl, m_bDummy, "Dummy");
}
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCStatisticListCtrl, eCGuiListCtrl2)
{
    TS_PROPERTY_MEMBER(eCStatisticListCtrl, m_bDummy, "Dummy");
}

namespace
{
    constexpr TSU32 g_u32OwnerDrawStyle = 0x0D;
    constexpr TSU32 g_u32ListStyle      = 0x20;
    constexpr TSU32 g_u32SelectedState  = 2;
    // Negative, so it can't collide with the child positions stored in the other navigation rows,
    // which count from 0.
    constexpr TSI32 g_iParentRowData    = -1;
    constexpr TSU32 g_u32ColumnOrder    = 0x20; // the column's iOrder is valid

    // A row of a list control: the first cell inserts the row, the others
    // are set; every cell carries its data.
    void SetCell(eCGuiListCtrl2 & a_List, TSI32 a_iRow, TSI32 a_iColumn, bCString const & a_strText, LPARAM a_lData)
    {
        // The item only points into this string, so it has to stay alive until the insert or set
        // call has returned.
        bCUnicodeString strText(a_strText.GetText());
        tagUI_LVITEMW   Item{};
        Item.mask     = LVIF_TEXT | LVIF_PARAM;
        Item.iItem    = a_iRow;
        Item.iSubItem = a_iColumn;
        Item.pszText  = const_cast<TSWChar *>(strText.GetText());
        Item.lParam   = a_lData;
        if (a_iColumn == 0)
            a_List.InsertItem(Item);
        else
            a_List.SetItem(Item);
    }

    // The framework list of a list control; null without a window.
    CFXListCtrl * StatisticListOf(eCGuiListCtrl2 const * a_pList)
    {
        return a_pList && a_pList->IsWindow() ? a_pList->GetWndAs<CFXListCtrl>() : nullptr;
    }

    // The statistic's child at a position, null beyond the last.
    eCStatistic * GetChildAt(eCStatistic const * a_pStatistic, LPARAM a_lIndex)
    {
        // The negative check also turns the parent row's marker into null instead of the first
        // child.
        if (!a_pStatistic || a_lIndex < 0)
            return nullptr;
        eCStatistic * pChild = a_pStatistic->GetFirstChild();
        // Index 2 takes two steps along the siblings; with only two children the second step
        // yields null and the loop ends.
        for (LPARAM i = 0; pChild && i < a_lIndex; ++i)
            pChild = pChild->GetNextSibling();
        return pChild;
    }

    // Takes the pointer by reference so the caller's copy becomes null too, which makes a second
    // call harmless.
    template <class T> void ReleaseWindow(T *& a_pWindow)
    {
        if (a_pWindow)
            a_pWindow->ReleaseReference();
        a_pWindow = nullptr;
    }

    void EnableGuiInput(bool a_bEnable)
    {
        if (eCGuiModule2 * pModule = eCGuiModule2::GetInstance())
            pModule->EnableInput(a_bEnable);
    }
} // namespace

// --- statistic nodes: their views -------------------------------------------------------------

namespace
{
    // Builds the view for one statistic; the caller owns the result. The control is created first,
    // so when SetStatistic runs on a list view, both the control and the statistic are there and
    // the columns can be built.
    template <class VIEW> eCStatisticView * MakeView(eCStatistic & a_Statistic, eCGuiWindow2 * a_pParent, void *)
    {
        VIEW * pView = new VIEW;
        pView->Create(a_pParent);
        pView->SetStatistic(&a_Statistic);
        return pView;
    }

    // The views of the statistics, in place before main.
    struct SViewRegistrar
    {
        SViewRegistrar()
        {
            eCStatistic::SetViewFactory(eEStatisticViewKind_Text, &MakeView<eCStatisticViewText>);
            eCStatistic::SetViewFactory(eEStatisticViewKind_List, &MakeView<eCStatisticViewList>);
        }
    } const s_ViewRegistrar;
} // namespace

// Leaves m_pStatistic alone, because a view only borrows its statistic.
eCStatisticView::~eCStatisticView() = default;

// --- text view ------------------------------------------------------------------------------------

eCStatisticsStatic::eCStatisticsStatic() = default;

// The drawing in OnWndMsg hangs on WM_DRAWITEM, which is meant for owner-drawn controls, hence the
// extra style bits.
TSU32 eCStatisticsStatic::GetCreationStyle() const
{
    return eCGuiStatic2::GetCreationStyle() | g_u32OwnerDrawStyle;
}

// Answers WM_DRAWITEM itself and passes other messages to the base. Without a device or a text
// statistic nothing is painted, yet the message still counts as handled.
TSBool eCStatisticsStatic::OnWndMsg(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult)
{
    if (a_u32Message != WM_DRAWITEM || !a_lParam)
        return eCGuiStatic2::OnWndMsg(a_u32Message, a_wParam, a_lParam, a_pResult);
    tagDRAWITEMSTRUCT const * pRecord = reinterpret_cast<tagDRAWITEMSTRUCT const *>(a_lParam);
    // The record's hDC field carries the toolkit's device object here, hence the cast to an
    // interface pointer.
    IRKGuiDC2 *               pDC     = reinterpret_cast<IRKGuiDC2 *>(pRecord->hDC);
    eCStatisticText *         pText   = m_pView ? dynamic_cast<eCStatisticText *>(m_pView->GetStatistic()) : nullptr;
    if (pDC && pText)
    {
        // The top edge of this rectangle serves as the cursor: it moves down by the height of each
        // painted line.
        bCRect Area(pRecord->rcItem);
        for (TSI32 i = 0, iCount = pText->GetItemCount(); i < iCount; ++i)
        {
            eSStatisticTextItem const & Line = pText->GetItemAt(i);
            tagRECT     Measured{Area.GetLeft() + Line.m_iIndent, Area.GetTop(), Area.GetRight(), Area.GetBottom()};
            TSI32 const iHeight = pDC->CalcTextRectA(GetResolvedFont(), Line.m_strText.GetText(), -1, &Measured, 0, 0);
            if (Area.GetTop() + iHeight > Area.GetBottom())
                break;
            bCRect const Place(Area.GetLeft() + Line.m_iIndent, Area.GetTop(), Area.GetRight(),
                               Area.GetTop() + iHeight);
            pDC->DrawTextA(GetResolvedFont(), &Place, Line.m_strText.GetText(), -1, Line.m_u32Color, 0);
            Area.SetTop(Area.GetTop() + iHeight);
        }
    }
    if (a_pResult)
        *a_pResult = 1;
    return TSTrue;
}

// The control is reference counted and could outlive the view, so its back pointer is cleared
// before the reference is given up.
eCStatisticViewText::~eCStatisticViewText()
{
    if (m_pControl)
        m_pControl->SetView(nullptr);
    ReleaseWindow(m_pControl);
}

// A second call does nothing and keeps the first control with its parent.
void eCStatisticViewText::Create(eCGuiWindow2 * a_pParent)
{
    if (m_pControl)
        return;
    m_pControl = new eCStatisticsStatic;
    // Set before the window is created, so messages arriving during creation already find the
    // view.
    m_pControl->SetView(this);
    m_pControl->Create(a_pParent, bCPoint(0, 0), bCString());
    m_pControl->SetDock(eEDock_Fill);
    m_pControl->SetFont("FNT_SMALL_SHADOW");
    if (a_pParent)
        a_pParent->PerformLayout();
}

// Refreshes only the statistic's lines; the control reads them from the statistic whenever it
// paints.
void eCStatisticViewText::Update()
{
    if (eCStatisticText * pText = dynamic_cast<eCStatisticText *>(m_pStatistic))
        pText->Update();
}

// --- list view ------------------------------------------------------------------------------------

eCStatisticsListCtrl::eCStatisticsListCtrl() = default;

void eCStatisticsListCtrl::InitElements()
{
    eCGuiListCtrl2::InitElements();
    SetFont("fnt_small_shadow");
}

TSU32 eCStatisticsListCtrl::GetCreationStyle() const
{
    return eCGuiListCtrl2::GetCreationStyle() | g_u32ListStyle;
}

// Takes over the caller's rows by swapping, without a copy; the caller is left with the rows shown
// before. A null statistic leaves the order as it came.
void eCStatisticsListCtrl::ShowRows(eCStatisticList * a_pStatistic, bTObjArray<eSStatisticRow> & a_arrRows)
{
    m_arrRows.Swap(a_arrRows);
    if (a_pStatistic)
        a_pStatistic->SortRows(m_arrRows, m_iSortColumn, m_iSortDirection);
    // The loop below inserts rows from index 0, so old rows must be gone first or they would
    // remain behind the new ones.
    if (CFXListCtrl * pList = GetListCtrl())
        pList->DeleteAllItems();
    for (TSI32 iRow = 0; iRow < m_arrRows.GetCount(); ++iRow)
    {
        eSStatisticRow const & Row = m_arrRows[iRow];
        // Relies on m_arrData having at least as many entries as m_arrTexts in the same row.
        for (TSI32 iColumn = 0; iColumn < Row.m_arrTexts.GetCount(); ++iColumn)
            SetCell(*this, iRow, iColumn, Row.m_arrTexts[iColumn], Row.m_arrData[iColumn]);
    }
}

TSBool eCStatisticsListCtrl::OnWndNotify(tagUI_NMHDR * a_pHeader, LRESULT * a_pResult)
{
    if (a_pHeader && a_pHeader->code == LVN_COLUMNCLICK)
    {
        tagUI_NMLISTVIEW const * pRecord = reinterpret_cast<tagUI_NMLISTVIEW const *>(a_pHeader);
        // Starting from 1, the first click gives -1 and the second 1 again, even if the two clicks
        // hit different columns.
        m_iSortDirection                 = -m_iSortDirection;
        m_iSortColumn                    = pRecord->iSubItem;
        bTObjArray<eSStatisticRow> arrRows;
        // ShowRows swaps its argument with m_arrRows, so the rows are moved to a local array first
        // and come back through that swap. Passing the member itself would make both sides the
        // same array.
        arrRows.Swap(m_arrRows);
        ShowRows(m_pView ? dynamic_cast<eCStatisticList *>(m_pView->GetStatistic()) : nullptr, arrRows);
    }
    return eCGuiListCtrl2::OnWndNotify(a_pHeader, a_pResult);
}

eCStatisticViewList::~eCStatisticViewList()
{
    if (m_pControl)
        m_pControl->SetView(nullptr);
    ReleaseWindow(m_pControl);
}

// Columns depend on both the statistic and the control, so they are built here and in Create;
// whichever runs later finds both present.
void eCStatisticViewList::SetStatistic(eCStatistic * a_pStatistic)
{
    eCStatisticView::SetStatistic(a_pStatistic);
    BuildColumns();
}

void eCStatisticViewList::Create(eCGuiWindow2 * a_pParent)
{
    if (m_pControl)
        return;
    m_pControl = new eCStatisticsListCtrl;
    m_pControl->SetView(this);
    m_pControl->Create(a_pParent, bCPoint(0, 0), bCString());
    m_pControl->SetDock(eEDock_Fill);
    // Columns and their clickable header belong to the details mode of a list control.
    if (CFXListCtrl * pList = StatisticListOf(m_pControl))
        pList->SetView(eEListView_Details);
    if (a_pParent)
        a_pParent->PerformLayout();
    BuildColumns();
}

// Replaces all columns with those of the current statistic. Without a window or with a statistic
// that isn't a list, the existing columns stay.
void eCStatisticViewList::BuildColumns()
{
    eCStatisticList * pList    = dynamic_cast<eCStatisticList *>(m_pStatistic);
    CFXListCtrl *     pControl = StatisticListOf(m_pControl);
    if (!pControl || !pList)
        return;
    // Column 0 is removed until the header is empty. The break is needed because a failed deletion
    // leaves the count unchanged and the loop would never end.
    for (CFXHeaderCtrl * pHeader = pControl->GetHeaderCtrl(); pHeader && pHeader->GetItemCount() > 0;)
        if (!pControl->DeleteColumn(0))
            break;
    TSI32 const iCount = pList->GetColumnCount();
    // Also guards the division below against a count of zero.
    if (iCount <= 0)
        return;
    // Integer division: a client width of 500 with 3 columns gives 166 each and leaves 2 pixels
    // over.
    TSI32 const iWidth = m_pControl->GetClientRect().GetWidth() / iCount;
    for (TSI32 i = 0; i < iCount; ++i)
    {
        bCUnicodeString strName(pList->GetColumnName(i).GetText());
        tagUI_LVCOLUMNW Column{};
        Column.mask     = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM | g_u32ColumnOrder;
        Column.fmt      = LVCFMT_LEFT;
        Column.cx       = iWidth;
        Column.pszText  = const_cast<TSWChar *>(strName.GetText());
        Column.iSubItem = i;
        Column.iOrder   = i;
        pControl->InsertColumn(i, &Column);
    }
}

void eCStatisticViewList::Update()
{
    if (!m_pControl)
        return;
    eCStatisticList * pList = dynamic_cast<eCStatisticList *>(m_pStatistic);
    // Without a list statistic the table is emptied, so no stale rows remain visible.
    if (!pList)
    {
        if (CFXListCtrl * pControl = StatisticListOf(m_pControl))
            pControl->DeleteAllItems();
        return;
    }
    bTObjArray<eSStatisticRow> arrRows;
    pList->BuildRows(arrRows);
    // Afterwards arrRows holds the previous rows, which are freed on return.
    m_pControl->ShowRows(pList, arrRows);
}

// --- navigation list -----------------------------------------------------------------------------

eCStatisticListCtrl::eCStatisticListCtrl() = default;

void eCStatisticListCtrl::InitElements()
{
    eCGuiListCtrl2::InitElements();
    SetFont("fnt_small_shadow");
}

// Turns a row back into a statistic through its cell data. Selection previews the row's statistic,
// activation moves through the tree; the base class sees the notification in either case.
TSBool eCStatisticListCtrl::OnWndNotify(tagUI_NMHDR * a_pHeader, LRESULT * a_pResult)
{
    if (a_pHeader && m_pScreen && (a_pHeader->code == LVN_ITEMACTIVATE || a_pHeader->code == LVN_ITEMCHANGED))
    {
        tagUI_NMLISTVIEW const * pRecord = reinterpret_cast<tagUI_NMLISTVIEW const *>(a_pHeader);
        CFXListCtrl *            pList   = GetListCtrl();
        LPARAM const             lData   = pList ? pList->GetItemData(pRecord->iItem, 0) : 0;
        eCStatistic *            pActive = m_pScreen->GetActiveStatistic();
        // For the first row this is the active statistic itself, which is right for a selection;
        // activation replaces it with the parent below.
        eCStatistic *            pTarget = lData == g_iParentRowData ? pActive : GetChildAt(pActive, lData);
        if (a_pHeader->code == LVN_ITEMACTIVATE)
        {
            // At the root the parent is null, so activating the first row there changes nothing.
            if (lData == g_iParentRowData)
                pTarget = pActive ? pActive->GetParent() : nullptr;
            if (pTarget && pRecord->iItem >= 0)
                m_pScreen->SetActiveStatistic(pTarget);
        }
        else if ((pRecord->uNewState & g_u32SelectedState) && pRecord->iItem >= 0 && pTarget)
            m_pScreen->ActivateView(pTarget);
    }
    return eCGuiListCtrl2::OnWndNotify(a_pHeader, a_pResult);
}

// --- screen ---------------------------------------------------------------------------------------

eCStatisticScreen::~eCStatisticScreen()
{
    Destroy();
}

// Unlike Hide, this also forgets the active statistic, so a later Show starts with an empty list
// until one is set.
void eCStatisticScreen::Destroy()
{
    if (IsShown())
        Hide();
    DeleteActiveView();
    m_pActiveStatistic = nullptr;
}

// Neither deletes nor releases anything. IsShown is false afterwards, so a following Destroy finds
// nothing left to hide or delete.
void eCStatisticScreen::Invalidate()
{
    m_pActiveStatistic = nullptr;
    m_pActiveView      = nullptr;
    m_pFrame           = nullptr;
    m_pNavigation      = nullptr;
    m_pPanel           = nullptr;
}

void eCStatisticScreen::Show()
{
    // The windows are built only when there is no frame; calling Show while shown just makes the
    // frame visible and enables input again.
    if (!m_pFrame)
    {
        m_pFrame = new eCGuiFrame2;
        if (!m_pFrame->Create(static_cast<IRKGuiWnd2 *>(nullptr), bCPoint(0, 0), bCString()))
        {
            // No GUI module: nothing to show.
            ReleaseWindow(m_pFrame);
            return;
        }
        m_pFrame->SetDock(eEDock_Fill);
        if (CFXWnd * pDesktop = CFXWnd::GetDesktopWindow())
        {
            bCRect Desktop;
            pDesktop->GetWindowRect(Desktop);
            m_pFrame->SetSize(Desktop.GetMagnitude());
        }

        m_pPanel = new eCGuiPanel2;
        m_pPanel->Create(m_pFrame, bCPoint(0, 0), bCString());
        m_pPanel->SetDock(eEDock_Fill);

        m_pNavigation = new eCStatisticListCtrl;
        m_pNavigation->SetScreen(this);
        m_pNavigation->Create(m_pFrame, bCPoint(0, 0), bCString());
        m_pNavigation->SetSize(bCPoint(ms_iNavigationWidth, m_pFrame->GetClientRect().GetHeight()));
        m_pNavigation->SetDock(eEDock_Left);
        CFXListCtrl * pNavigation = StatisticListOf(m_pNavigation);
        if (pNavigation)
            pNavigation->SetView(eEListView_Details);
        bCUnicodeString strTitle("Statistic");
        tagUI_LVCOLUMNW Column{};
        Column.mask    = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
        Column.fmt     = LVCFMT_LEFT;
        Column.cx      = ms_iNavigationWidth;
        Column.pszText = const_cast<TSWChar *>(strTitle.GetText());
        if (pNavigation)
            pNavigation->InsertColumn(0, &Column);

        m_pFrame->PerformLayout();
        // Comes after panel and navigation list exist, since it parents the view to the one and
        // fills the other. It restores the statistic remembered from before; null gives an empty
        // list and no view.
        SetActiveStatistic(m_pActiveStatistic);
    }
    m_pFrame->SetVisible(TSTrue);
    EnableGuiInput(true);
}

// Input is switched off even if no frame exists. The view goes first because its control sits in
// the panel, then the child windows, and the frame last.
void eCStatisticScreen::Hide()
{
    EnableGuiInput(false);
    if (!m_pFrame)
        return;
    DeleteActiveView();
    if (m_pNavigation)
        m_pNavigation->SetScreen(nullptr);
    ReleaseWindow(m_pNavigation);
    ReleaseWindow(m_pPanel);
    ReleaseWindow(m_pFrame);
}

void eCStatisticScreen::Update()
{
    if (m_pActiveView)
        m_pActiveView->Update();
}

void eCStatisticScreen::DeleteActiveView()
{
    delete m_pActiveView;
    m_pActiveView = nullptr;
}

// Overwrites m_pActiveView without deleting it, so callers run DeleteActiveView first. The IsShown
// test ensures there is a panel to serve as parent.
void eCStatisticScreen::CreateActiveView(eCStatistic * a_pStatistic)
{
    if (IsShown() && a_pStatistic)
        m_pActiveView = a_pStatistic->CreateView(m_pPanel);
}

// While hidden this only stores the pointer, and Show applies it later. While shown it replaces
// the view and refills the navigation list.
void eCStatisticScreen::SetActiveStatistic(eCStatistic * a_pStatistic)
{
    m_pActiveStatistic = a_pStatistic;
    DeleteActiveView();
    CreateActiveView(a_pStatistic);
    if (!m_pNavigation)
        return;
    if (CFXListCtrl * pNavigation = StatisticListOf(m_pNavigation))
        pNavigation->DeleteAllItems();
    if (!a_pStatistic)
        return;
    bCString strTitle = a_pStatistic->GetTitle();
    if (a_pStatistic->GetParent())
        strTitle = bCString(".. ") + strTitle;
    SetCell(*m_pNavigation, 0, 0, strTitle, g_iParentRowData);
    TSI32 iRow = 1;
    for (eCStatistic * pChild = a_pStatistic->GetFirstChild(); pChild; pChild = pChild->GetNextSibling(), ++iRow)
    {
        bCString strChild = pChild->GetTitle();
        if (pChild->GetFirstChild())
            strChild += " ..";
        // Stores the child's position, one less than its row: children A and B land in rows 1 and
        // 2 with data 0 and 1, which GetChildAt resolves on a click.
        SetCell(*m_pNavigation, iRow, 0, strChild, iRow - 1);
    }
}

// Changes only the view. The active statistic and the list stay as they are, so the positions
// stored in the rows keep pointing at the right children; null leaves the panel empty.
void eCStatisticScreen::ActivateView(eCStatistic * a_pStatistic)
{
    DeleteActiveView();
    CreateActiveView(a_pStatistic);
}
