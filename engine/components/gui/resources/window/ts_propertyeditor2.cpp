/*
 * Lets a running game's entity be browsed and edited through two panes in one frame. Setting an
 * entity on the frame goes to the list, which keeps a stack of property converters and reports the
 * top one to its parent in a game message. The panel handles that message by building label and
 * edit rows, and a change in the focused edit goes back through the converter into the property.
 * Both panes rely on the list's CheckEntity, which may empty the stack and the rows in the middle
 * of a call, so it has to run before a level is used.
 */
#include "engine/components/gui/resources/window/ts_propertyeditor2.h"

#include <cstdio>

#include "bedrock/propertysystem/converters/ts_propertyconverter_generic.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gui/resources/window/ts_console2.h"
#include "engine/components/gui/resources/window/ts_guiedit2.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "panelkit/ts_guiwnd.h"
#include "panelkit/ts_listctrl.h"
#include "platform/wintypes/ts_listviewdefs.h"
#include "winframe/ts_controls.h"

namespace
{
    // Row height in pixels and also the scroll unit: the panel divides its height by it to get the
    // page size, and the list uses it as tile height.
    constexpr TSI32 s_iPropertyRowHeight = 25;
    // Field mask shared by the call that sets the frame's scroll data and the one that reads it,
    // so both cover the same fields.
    constexpr TSU32 s_u32PropertyScroll  = 23;
    constexpr TSU16 s_u16PropertyChanged = 0x0300;
    constexpr TSU32 s_u32PropertyClose   = 0x0010;
    constexpr TSU32 s_u32PropertyNoClear = 0x20;
    constexpr TSF32 s_fPropertyListWidth = 0.3f;

    TSWChar const * const s_pPropertyNone = u"no properties available.";
    TSWChar const * const s_pPropertyBack = u"..BACK";

    // A child window of the kind under the parent, holding the caller's
    // reference beside the parent's; null (released) when it cannot be
    // made.
    template <class T> T * PropertyMakeChild(eCGuiWindow2 * a_pParent, bCString const & a_strName)
    {
        T * pWindow = new T;
        if (pWindow->Create(a_strName, bCPoint(0, 0), a_pParent->GetHandle()))
            return pWindow;
        pWindow->ReleaseReference();
        return nullptr;
    }

    // Sets up uniform, fixed-size tiles. The tile size itself is missing here because it depends
    // on the pane width; LayoutPanes sets it at every layout.
    void PropertyGridSettings(eCGuiListCtrl2 & a_List)
    {
        bTPropertyContainer<eEListView> enuView;
        enuView = eEListView_UserGrid;
        a_List.SetView(enuView);
        a_List.SetUGNoEmptyCols(TSTrue);
        a_List.SetUGNoWrapNext(TSTrue);
        a_List.SetUGPartialRows(TSFalse);
        a_List.SetUGPartialCols(TSFalse);
        a_List.SetUGNumSubItems(0);
        a_List.SetUGNumSubItemLines(0);
        a_List.SetUGItemBorder(bCRect(0, 0, 0, 0));
        a_List.SetIconSizeSmall(bCPoint(40, 40));
        a_List.SetIconSizeLarge(bCPoint(40, 40));
        bTPropertyContainer<eEListViewIconSize> enuIcon;
        enuIcon = eEListViewIconSize_FixedSize;
        a_List.SetUGIconSizeMode(enuIcon);
        bTPropertyContainer<eEListViewTileSize> enuTile;
        enuTile = eEListViewTileSize_FixedSize;
        a_List.SetTileSizeMode(enuTile);
        a_List.SetUGTileSizeMode(enuTile);
    }

    // The entity's text form: its name, or its identifier while it is not
    // loaded; a name sets the first entity of that name.
    class eCPropertyEditorEntityText
    {
    public:
        static constexpr bool ms_bHasTextForm = true;

        static void ValueToText(eCEntityProxy const & a_Proxy, bCString & a_strText)
        {
            if (eCEntity const * pEntity = a_Proxy.GetEntity())
                a_strText = pEntity->GetName();
            else if (a_Proxy.IsEntityIDValid())
                a_strText = a_Proxy.GetEntityID().GetText();
            else
                a_strText.Clear();
        }
        // Answers true for any text, so the result does not tell whether an entity of that name
        // was found.
        static TSBool TextToValue(bCString const & a_strText, eCEntityProxy & a_Proxy)
        {
            if (a_strText.IsEmpty())
                a_Proxy.Clear();
            else
                a_Proxy.SetEntity(a_strText);
            return TSTrue;
        }
    };

    // The parameter is the child's index in the current level, or -1 for a line that stands for no
    // property. OnPopulate passes temporary strings, so the text pointer is good only during this
    // call.
    void PropertyInsertItem(eCGuiListCtrl2 & a_List, bCUnicodeString const & a_strText, TSI32 a_iParam)
    {
        tagUI_LVITEMW Item{};
        Item.mask    = LVIF_TEXT | LVIF_PARAM;
        Item.iItem   = -1;
        Item.pszText = const_cast<TSWChar *>(a_strText.GetText());
        Item.lParam  = a_iParam;
        a_List.InsertItem(Item);
    }
} // namespace

// --- the list of levels -------------------------------------------------------------------------

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCPropertiesListCtrl2, eCGuiListCtrl2)
{
    // A live entity of the running game: not kept in documents.
    TS_PROPERTY_FUNC_CONV(eCPropertiesListCtrl2, GetEntityProperty, SetEntity, eCPropertyEditorEntityText, "Entity", "",
                          "", bEPropertyType_Default, bCPropertyTypeBase::ms_u8AttributeNotStreamed);
}

eCPropertiesListCtrl2::eCPropertiesListCtrl2() = default;

eCPropertiesListCtrl2::~eCPropertiesListCtrl2() = default;

TSBool eCPropertiesListCtrl2::IsDocumentChild() const
{
    return TSFalse;
}

// The list stores no pointer to the panel and asks the frame each time. Null is normal while the
// frame is being created, since the list is made before the panel.
eCPropertiesPanel2 * eCPropertiesListCtrl2::GetPanel() const
{
    eCPropertyEditFrame2 * pFrame = dynamic_cast<eCPropertyEditFrame2 *>(GetParent());
    return pFrame ? pFrame->GetPropertiesPanel() : nullptr;
}

// Levels and entity pointer are cleared before anything else is told. OnPopulate calls CheckEntity
// again, and only the empty level array makes that inner call return at once instead of coming
// back here.
void eCPropertiesListCtrl2::DropLevels()
{
    m_arrLevels.RemoveAll();
    m_pShownEntity = nullptr;
    if (eCPropertiesPanel2 * pPanel = GetPanel())
        pPanel->ClearLevel();
    OnPopulate();
}

// Compares addresses only: a reference that now resolves to null, or to another object than the
// one the levels were made for, counts as gone. On false the panel's rows have been released too,
// so callers must not go on with a level or row they got before.
TSBool eCPropertiesListCtrl2::CheckEntity()
{
    if (m_arrLevels.GetCount() == 0 || m_Entity.ResolveEntity() == m_pShownEntity)
        return TSTrue;
    DropLevels();
    return TSFalse;
}

void eCPropertiesListCtrl2::SetEntity(eCEntityProxy const & a_Entity)
{
    if (m_Entity == a_Entity)
        return;
    m_Entity = a_Entity;
    m_arrLevels.RemoveAll();
    eCEntity * pEntity = m_Entity.ResolveEntity();
    // Must be set before OnPopulate, whose CheckEntity would otherwise see a mismatch and drop the
    // level added below.
    m_pShownEntity     = pEntity;
    // The dummy converter presents the entity pointer as a property named "Entity", so the first
    // level is read with the same GetChildCount and GetChild calls as deeper ones.
    m_arrLevels.Add(bCPropertyConverterPtr(new bTPropertyConverterDummy<eCEntity *>(bCString("Entity"), pEntity)));
    OnPopulate();
}

void eCPropertiesListCtrl2::OnPopulate()
{
    // The answer can be ignored: after a drop there are no levels, and the branch below shows the
    // text for that.
    CheckEntity();
    SetItemCount(0, 0);
    if (m_arrLevels.GetCount() == 0)
    {
        PropertyInsertItem(*this, bCUnicodeString(s_pPropertyNone), -1);
        return;
    }
    // Also present on the entity's own level, where activating it does nothing.
    PropertyInsertItem(*this, bCUnicodeString(s_pPropertyBack), -1);
    bCPropertyConverterPtr Level  = m_arrLevels[m_arrLevels.GetCount() - 1];
    TSI32 const            iCount = Level->GetChildCount();
    // Children without properties of their own get no item, so item position and child index
    // differ. If only children 1 and 3 of four can be entered, the items carry -1, 1 and 3.
    for (TSI32 i = 0; i < iCount; ++i)
    {
        bCPropertyConverterPtr Child = Level->GetChild(i);
        if (Child.IsValid() && Child->GetChildCount() > 0)
            PropertyInsertItem(*this, bCUnicodeString(Child->GetPropertyName() + ".."), i);
    }
    // Passes the address of a local pointer, valid only until this call returns. A receiver has to
    // copy the pointer, as the panel's SetLevel does, and not keep the address.
    if (eCGuiWindow2 * pParent = GetParent())
        pParent->SendGameMessage(eEConsoleGameMessage_ShowProperties, reinterpret_cast<std::intptr_t>(&Level), 0);
}

void eCPropertiesListCtrl2::OnItemActivate(tagUI_NMHDR * a_pHeader)
{
    CFXListCtrl * pList = GetListCtrl();
    if (!a_pHeader || !pList)
        return;
    if (!CheckEntity())
    {
        // The entity went: the list says so.
        OnPopulate();
        return;
    }
    TSI32 const iItem  = reinterpret_cast<tagUI_NMLISTVIEW const *>(a_pHeader)->iItem;
    // No item (a negative index) also gives -1 and so acts like the back line.
    TSI32 const iParam = iItem >= 0 ? static_cast<TSI32>(pList->GetItemData(iItem, 0)) : -1;
    if (iParam >= 0 && m_arrLevels.GetCount() > 0)
    {
        // The child is fetched and tested again, because its properties may have changed since the
        // list was filled.
        bCPropertyConverterPtr Child = m_arrLevels[m_arrLevels.GetCount() - 1]->GetChild(iParam);
        if (!Child.IsValid() || Child->GetChildCount() <= 0)
            return;
        m_arrLevels.Add(Child);
        OnPopulate();
    }
    else if (iParam < 0 && m_arrLevels.GetCount() > 1)
    {
        // The first level is never removed here: from three levels this leaves two, while with one
        // level the condition above fails.
        m_arrLevels.RemoveAt(m_arrLevels.GetCount() - 1);
        OnPopulate();
    }
}

TSBool eCPropertiesListCtrl2::OnWndNotify(tagUI_NMHDR * a_pHeader, LRESULT * a_pResult)
{
    if (a_pHeader && a_pHeader->code == LVN_ITEMACTIVATE)
        OnItemActivate(a_pHeader);
    return eCGuiListCtrl2::OnWndNotify(a_pHeader, a_pResult);
}

// --- the panel of rows --------------------------------------------------------------------------

TS_IMPLEMENT_PROPERTYOBJECT(eCPropertiesPanel2, eCGuiPanel2)

eCPropertiesPanel2::eCPropertiesPanel2() = default;

eCPropertiesPanel2::~eCPropertiesPanel2()
{
    ReleaseRows();
}

TSBool eCPropertiesPanel2::IsDocumentChild() const
{
    return TSFalse;
}

void eCPropertiesPanel2::ReleaseRows()
{
    // The rows are moved out first, so a LayoutRows or OnWndCmd that arrives while the windows are
    // being deleted finds an empty array and not half-deleted rows. The reference taken at
    // creation keeps each object alive through DeleteWindow and is given back after it.
    std::vector<SRow> arrRows;
    arrRows.swap(m_arrRows);
    for (SRow const & Row : arrRows)
    {
        Row.m_pLabel->DeleteWindow();
        Row.m_pLabel->ReleaseReference();
        Row.m_pEdit->DeleteWindow();
        Row.m_pEdit->ReleaseReference();
    }
}

// Without a frame or list there is nothing to ask and the answer is true. When it is false, the
// list has already called ClearLevel on this panel, so m_Level and the rows are empty.
TSBool eCPropertiesPanel2::IsEntityAlive()
{
    eCPropertyEditFrame2 *  pFrame = dynamic_cast<eCPropertyEditFrame2 *>(GetParent());
    eCPropertiesListCtrl2 * pList  = pFrame ? pFrame->GetPropertiesList() : nullptr;
    return !pList || pList->CheckEntity();
}

void eCPropertiesPanel2::SetLevel(bCPropertyConverterPtr const & a_Level)
{
    m_Level = a_Level;
    OnPopulate();
}

void eCPropertiesPanel2::ClearLevel()
{
    // Emptied before OnPopulate, which then skips the entity check and does not call back into the
    // list that is just dropping its levels.
    m_Level = bCPropertyConverterPtr();
    OnPopulate();
}

TSBool eCPropertiesPanel2::OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    if (a_iID != eEConsoleGameMessage_ShowProperties)
        return eCGuiPanel2::OnGameMessage(a_iID, a_iParamA, a_iParamB);
    bCPropertyConverterPtr const * pLevel = reinterpret_cast<bCPropertyConverterPtr const *>(a_iParamA);
    // The same converter instance keeps the present rows, so a list that fills itself again does
    // not destroy the field being typed in.
    if (pLevel && pLevel->IsValid() && pLevel->GetInstance() != m_Level.GetInstance())
        SetLevel(*pLevel);
    return TSTrue;
}

void eCPropertiesPanel2::OnPopulate()
{
    ReleaseRows();
    // On a dead entity the check has already run this method once through ClearLevel, with an
    // empty level, so scroll range and layout are up to date.
    if (m_Level.IsValid() && !IsEntityAlive())
        return;
    TSI32 const iHalf  = GetClientRect().GetWidth() / 2;
    TSI32 const iCount = m_Level.IsValid() ? m_Level->GetChildCount() : 0;
    char        acName[32];
    for (TSI32 i = 0; i < iCount; ++i)
    {
        bCPropertyConverterPtr Child = m_Level->GetChild(i);
        if (!Child.IsValid() || Child->IsReadOnly())
            continue;
        std::snprintf(acName, sizeof(acName), "Static_%d", static_cast<int>(i));
        eCGuiStatic2 * pLabel = PropertyMakeChild<eCGuiStatic2>(this, bCString(acName));
        std::snprintf(acName, sizeof(acName), "Edit_%d", static_cast<int>(i));
        eCGuiEdit2 * pEdit = PropertyMakeChild<eCGuiEdit2>(this, bCString(acName));
        // A row needs both windows, since ReleaseRows, LayoutRows and OnWndCmd use the two
        // pointers untested. If one is missing, the other is deleted and the property gets no row.
        if (!pLabel || !pEdit)
        {
            for (eCGuiWindow2 * pWindow : {static_cast<eCGuiWindow2 *>(pLabel), static_cast<eCGuiWindow2 *>(pEdit)})
                if (pWindow)
                {
                    pWindow->DeleteWindow();
                    pWindow->ReleaseReference();
                }
            continue;
        }
        pLabel->SetVisible(TSTrue);
        pLabel->SetSize(bCPoint(iHalf, s_iPropertyRowHeight));
        pLabel->SetText(bCUnicodeString(Child->GetPropertyName()));
        pLabel->SetImgBackground(bCString());
        bCString strValue;
        Child->GetValueAsString(strValue);
        pEdit->SetVisible(TSTrue);
        pEdit->SetSize(bCPoint(iHalf, s_iPropertyRowHeight));
        pEdit->SetText(bCUnicodeString(strValue));
        pEdit->SetImgBackground(bCString("Con_Background_Edit"));
        pEdit->SetImgSelection(bCString("Con_Selection_Edit"));
        // Stores the child index, not the row number: with child 1 read-only, children 0 and 2
        // become rows 0 and 1. Adding the row last also means a change reported by the SetText
        // above cannot be matched to it and written back.
        m_arrRows.push_back({i, pLabel, pEdit});
    }
    if (eCGuiFrame2 * pFrame = dynamic_cast<eCGuiFrame2 *>(GetParent()))
    {
        // The range counts rows and is at least 1 to 1, even without any. The page is the number
        // of rows that fit, held between 0 and the row count: a height of 200 fits 8, so 20 rows
        // give page 8 and 5 rows give page 5.
        TSI32 const      iMax = m_arrRows.empty() ? 1 : static_cast<TSI32>(m_arrRows.size());
        TSI32 const      iFit = GetClientRect().GetHeight() / s_iPropertyRowHeight;
        tagUI_SCROLLINFO Info{};
        Info.cbSize    = sizeof(Info);
        Info.fMask     = s_u32PropertyScroll;
        Info.nMin      = 1;
        Info.nMax      = iMax;
        Info.nPage     = static_cast<TSU32>(iFit < iMax ? (iFit < 0 ? 0 : iFit) : iMax);
        Info.nPos      = 0;
        Info.nTrackPos = 0;
        pFrame->SetScrollInfo(SB_VERT, &Info);
    }
    LayoutRows();
}

void eCPropertiesPanel2::LayoutRows()
{
    TSI32 iPosition = 0;
    // The scroll bar belongs to the frame, so the position is read from there at each layout. This
    // class has no scroll handler of its own; a new position takes effect with the next paint or
    // size.
    if (eCGuiFrame2 * pFrame = dynamic_cast<eCGuiFrame2 *>(GetParent()))
    {
        tagUI_SCROLLINFO Info{};
        Info.cbSize = sizeof(Info);
        Info.fMask  = s_u32PropertyScroll;
        if (pFrame->GetScrollInfo(SB_VERT, &Info))
            iPosition = Info.nPos;
    }
    TSI32 const iHalf = GetClientRect().GetWidth() / 2;
    for (std::size_t k = 0; k < m_arrRows.size(); ++k)
    {
        SRow const & Row = m_arrRows[k];
        // Positions count from 1: at position 1 row 0 lies at y 0; at position 3 it lies at -50,
        // above the visible area, and row 2 is at 0.
        TSI32 const  iY  = s_iPropertyRowHeight * (static_cast<TSI32>(k) + 1 - iPosition);
        Row.m_pLabel->SetPosition(bCPoint(0, iY));
        Row.m_pLabel->SetSize(bCPoint(iHalf, s_iPropertyRowHeight));
        // Uses the label's actual width, so the label has to be sized first.
        Row.m_pEdit->SetPosition(bCPoint(Row.m_pLabel->GetSize().GetX(), iY));
        Row.m_pEdit->SetSize(bCPoint(iHalf, s_iPropertyRowHeight));
    }
}

TSBool eCPropertiesPanel2::OnWndCmd(TSU16 a_u16Code)
{
    // The level is tested again after IsEntityAlive because that call can empty it.
    if (a_u16Code == s_u16PropertyChanged && m_Level.IsValid() && IsEntityAlive() && m_Level.IsValid())
    {
        for (SRow const & Row : m_arrRows)
        {
            // The command code does not say which field changed, so the focused one is taken. A
            // text set by code in a field without focus is not written to the property.
            if (!Row.m_pEdit->HasFocus())
                continue;
            bCPropertyConverterPtr Child = m_Level->GetChild(Row.m_iIndex);
            // A text the property does not take leaves it as it was.
            if (Child.IsValid())
                Child->SetValueFromString(bCString(Row.m_pEdit->GetText()));
        }
    }
    return eCGuiPanel2::OnWndCmd(a_u16Code);
}

LRESULT eCPropertiesPanel2::MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    if (a_u32Message == WM_SIZE)
    {
        LayoutRows();
        return 0;
    }
    // Rows are moved before the base class paints, which is how they follow the frame's scroll
    // position.
    if (a_u32Message == WM_PAINT)
        LayoutRows();
    return eCGuiPanel2::MsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
}

// --- the frame ----------------------------------------------------------------------------------

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCPropertyEditFrame2, eCGuiFrame2)
{
    TS_PROPERTY_FUNC_CONV(eCPropertyEditFrame2, GetEntity, SetEntity, eCPropertyEditorEntityText, "Entity", "", "",
                          bEPropertyType_Default, bCPropertyTypeBase::ms_u8AttributeNotStreamed);
}

eCPropertyEditFrame2::eCPropertyEditFrame2() = default;

// Gives back the references received from PropertyMakeChild; either pointer may be null if its
// pane could not be made.
eCPropertyEditFrame2::~eCPropertyEditFrame2()
{
    if (m_pList)
        m_pList->ReleaseReference();
    if (m_pPanel)
        m_pPanel->ReleaseReference();
}

TSBool eCPropertyEditFrame2::PreCreateWindowW(tagUI_CREATESTRUCTW & a_Record)
{
    // Cleared before the base class gets the record; the other extended style bits pass unchanged.
    a_Record.dwExStyle &= ~s_u32PropertyNoClear;
    return eCGuiFrame2::PreCreateWindowW(a_Record);
}

TSBool eCPropertyEditFrame2::Create(bCString const & a_strName, bCPoint const & a_Position, IRKGuiWnd2 * a_pParent)
{
    if (!eCGuiFrame2::Create(a_strName, a_Position, a_pParent))
        return TSFalse;
    // A pane that exists already is kept, so its reference is not overwritten. One that cannot be
    // made stays null and Create still succeeds, which is why callers need IsValid and the code
    // below tests each pane.
    if (!m_pList)
        m_pList = PropertyMakeChild<eCPropertiesListCtrl2>(this, bCString("PropertyBrowser"));
    if (!m_pPanel)
        m_pPanel = PropertyMakeChild<eCPropertiesPanel2>(this, bCString("EditPanel"));

    SetBorder(TSTrue);
    SetCaption(TSTrue);
    SetSysMenu(TSTrue);
    SetMinimizeBox(TSFalse);
    SetMaximizeBox(TSFalse);
    // This bar scrolls the panel's rows; OnPopulate and LayoutRows of the panel reach it through
    // their parent.
    SetVerticalScrollBar(TSTrue);
    SetImgClose(bCString("image 495"));
    SetImgCaption(bCString("con_caption"));
    SetImgBackground(bCString("con_background"));
    if (m_pList)
    {
        m_pList->SetVisible(TSTrue);
        PropertyGridSettings(*m_pList);
        m_pList->SetImgBackground(bCString());
    }
    if (m_pPanel)
    {
        m_pPanel->SetVisible(TSTrue);
        m_pPanel->SetText(bCUnicodeString());
        m_pPanel->SetImgBackground(bCString());
    }
    // Comes last, when both panes and the grid mode are in place to receive their sizes.
    LayoutPanes();
    return TSTrue;
}

TSBool eCPropertyEditFrame2::IsValid() const
{
    return m_pList && m_pPanel;
}

// Can run before the panes exist, for instance on a size message during creation, so window and
// panes are each tested.
void eCPropertyEditFrame2::LayoutPanes()
{
    if (!IsWindow())
        return;
    bCRect const Client = GetClientRect();
    TSI32 const  iWidth = Client.GetWidth(), iHeight = Client.GetHeight();
    // A client width of 600 gives the list 180 and the panel the remaining 420.
    TSI32 const  iList = static_cast<TSI32>(static_cast<TSF32>(iWidth) * s_fPropertyListWidth);
    if (m_pList)
    {
        m_pList->SetPosition(bCPoint(0, 0));
        m_pList->SetSize(bCPoint(iList, iHeight));
        m_pList->SetUGTileSize(bCPoint(iList - 16, s_iPropertyRowHeight));
    }
    if (m_pPanel)
    {
        m_pPanel->SetPosition(bCPoint(iList, 0));
        // Height is cut to whole rows, then by 5 more: 510 becomes 510 - 10 - 5 = 495.
        m_pPanel->SetSize(bCPoint(iWidth - iList, iHeight - iHeight % s_iPropertyRowHeight - 5));
    }
}

LRESULT eCPropertyEditFrame2::MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    if (a_u32Message == WM_SIZE)
    {
        LayoutPanes();
        return 0;
    }
    // The base class does not see this message. Entity, levels and rows stay as they are while the
    // frame is hidden.
    if (a_u32Message == s_u32PropertyClose)
    {
        // Closing only hides: the console keeps its editor.
        SetVisible(TSFalse);
        return 0;
    }
    return eCGuiFrame2::MsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
}

// The frame stores no entity itself. Without a list the call has no effect, and GetEntity answers
// an empty proxy.
void eCPropertyEditFrame2::SetEntity(eCEntityProxy const & a_Entity)
{
    if (m_pList)
        m_pList->SetEntity(a_Entity);
}

eCEntityProxy eCPropertyEditFrame2::GetEntity() const
{
    return m_pList ? m_pList->GetEntity() : eCEntityProxy();
}
