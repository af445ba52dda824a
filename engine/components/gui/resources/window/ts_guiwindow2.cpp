#include "engine/components/gui/resources/window/ts_guiwindow2.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "panelkit/ts_guidevice.h"
#include "panelkit/ts_guimodule.h"
#include "panelkit/ts_listctrl.h"
#include "platform/wintypes/ts_listviewdefs.h"
#include "winframe/ts_controls.h"
#include "winframe/ts_gui.h"
#include "winframe/ts_wnd.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCGuiWindow2, bCObjectRefBase)
{
    TS_PROPERTY_MEMBER(eCGuiWindow2, m_strName, "Name", "Resource", "", bEPropertyType_Default,
                       bCPropertyTypeBase::ms_u8AttributeReadOnly);
    TS_PROPERTY_MEMBER(eCGuiWindow2, m_strToolTip, "ToolTip", "Appearance", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCGuiWindow2, m_bAutoFocus, "AutoFocus", "Appearance", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCGuiWindow2, m_bKeyboardDisabled, "KeyboardDisabled", "Input", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCGuiWindow2, m_enuDock, "Dock", "Layout", "", bEPropertyType_Default, 0)
        .AddEnumValue("eEDock_None", eEDock_None)
        .AddEnumValue("eEDock_Left", eEDock_Left)
        .AddEnumValue("eEDock_Top", eEDock_Top)
        .AddEnumValue("eEDock_Right", eEDock_Right)
        .AddEnumValue("eEDock_Bottom", eEDock_Bottom)
        .AddEnumValue("eEDock_Fill", eEDock_Fill);
    TS_PROPERTY_MEMBER(eCGuiWindow2, m_bAutoSize, "AutoSize", "Layout", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC(eCGuiWindow2, GetAnchorModeProperty, SetAnchorModeProperty, "AnchorMode", "Layout", "",
                     bEPropertyType_Default, 0)
        .AddEnumValue("eEAnchorMode_Default", eEAnchorMode_Default)
        .AddEnumValue("eEAnchorMode_Relative", eEAnchorMode_Relative);
    TS_PROPERTY_MEMBER(eCGuiWindow2, m_bAnchorLeft, "AnchorLeft", "Layout", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCGuiWindow2, m_bAnchorRight, "AnchorRight", "Layout", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCGuiWindow2, m_bAnchorTop, "AnchorTop", "Layout", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCGuiWindow2, m_bAnchorBottom, "AnchorBottom", "Layout", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC(eCGuiWindow2, GetDispatchID, SetDispatchID, "DispatchID", "Resource", "", bEPropertyType_Default,
                     0);
}
TS_IMPLEMENT_PROPERTYOBJECT(eCGuiPanel2, eCGuiWindow2)
TS_IMPLEMENT_PROPERTYOBJECT(eCGuiStatic2, eCGuiWindow2)
TS_IMPLEMENT_PROPERTYOBJECT(eCGuiListCtrl2, eCGuiWindow2)

// The framework wrapper of an engine window: every message goes to the
// engine object first. The list control's wrapper is a list wrapper, so the
// engine list forwards to its operations.
class eCGuiWindow2::CHost : public CFXListCtrl
{
public:
    explicit CHost(eCGuiWindow2 * a_pOwner) : m_pOwner(a_pOwner) {}

    LRESULT WindowProcW(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override
    {
        LRESULT Result = 0;
        // A window with the keyboard switched off swallows key-down and
        // key-up messages before any handler sees them.
        if (m_pOwner && m_pOwner->GetKeyboardDisabled() &&
            (a_u32Message == WM_KEYDOWN || a_u32Message == WM_KEYUP || a_u32Message == WM_SYSKEYDOWN ||
             a_u32Message == WM_SYSKEYUP))
            return 0;
        if (m_pOwner && m_pOwner->OnWndMsg(a_u32Message, a_wParam, a_lParam, &Result))
            return Result;
        return CFXListCtrl::WindowProcW(a_u32Message, a_wParam, a_lParam);
    }

    eCGuiWindow2 * m_pOwner;
};

namespace
{
    CFXListCtrl * AsList(CFXWnd * a_pWnd)
    {
        return static_cast<CFXListCtrl *>(a_pWnd);
    }

    IRKGuiDevice2 * GetGuiDevice()
    {
        CFXGui * pGui = CFXGui::GetInstance();
        return pGui && *pGui ? (*pGui)->GetDevice() : nullptr;
    }
} // namespace

eCGuiWindow2::eCGuiWindow2() : m_pWnd(new CHost(this))
{
    m_enuDock       = eEDock_None;
    m_enuAnchorMode = eEAnchorMode_Default;
}

bEResult eCGuiWindow2::PostInitializeProperties()
{
    m_enuDock           = eEDock_None;
    m_enuAnchorMode     = eEAnchorMode_Default;
    m_bAnchorLeft       = TSTrue;
    m_bAnchorTop        = TSTrue;
    m_bAnchorRight      = TSFalse;
    m_bAnchorBottom     = TSFalse;
    m_bKeyboardDisabled = TSFalse;
    SetDispatchID(0);
    return bCObjectRefBase::PostInitializeProperties();
}

eCGuiWindow2::~eCGuiWindow2()
{
    // The wrapper ends the module window; no message reaches this object
    // any more.
    SetDispatchID(0);
    static_cast<CHost *>(m_pWnd)->m_pOwner = nullptr;
    delete m_pWnd;
    if (m_pFont)
        m_pFont->Release();
}

TSBool eCGuiWindow2::Create(IRKGuiWnd2 * a_pParent, bCPoint const & a_Position, bCString const & a_strName)
{
    if (IsWindow())
        return TSFalse;
    CFXGui * pGui = CFXGui::GetInstance();
    if (!pGui || !*pGui)
        return TSFalse;
    bCUnicodeString const strName(a_strName);
    TSU32                 u32Style = GetCreationStyle() | WS_VISIBLE;
    if (a_pParent)
        u32Style |= WS_CHILD;
    return m_pWnd->CreateWindowExW(0, GetWndClassName(), strName.GetText(), u32Style, a_Position.GetX(),
                                   a_Position.GetY(), 0, 0, CFXWnd::FromHandle(a_pParent), 0, nullptr, 0);
}

TSBool eCGuiWindow2::Create(eCGuiWindow2 * a_pParent, bCPoint const & a_Position, bCString const & a_strName)
{
    return Create(a_pParent ? a_pParent->GetHandle() : nullptr, a_Position, a_strName);
}

void eCGuiWindow2::Destroy()
{
    if (IsWindow())
        m_pWnd->DestroyWindow();
}

eCGuiWindow2 * eCGuiWindow2::FromHandle(IRKGuiWnd2 * a_pWnd)
{
    if (!a_pWnd)
        return nullptr;
    CHost * pHost = dynamic_cast<CHost *>(CFXWnd::FromHandlePermanent(a_pWnd));
    return pHost ? pHost->m_pOwner : nullptr;
}

IRKGuiWnd2 * eCGuiWindow2::GetHandle() const
{
    return m_pWnd->GetSafeHandle();
}

bCPoint eCGuiWindow2::GetSize() const
{
    if (!IsWindow())
        return bCPoint(0, 0);
    bCRect Rect;
    m_pWnd->GetWindowRect(Rect);
    return Rect.GetMagnitude();
}

bCPoint eCGuiWindow2::GetPosition() const
{
    if (!IsWindow())
        return bCPoint(0, 0);
    bCRect Rect;
    m_pWnd->GetWindowRect(Rect);
    bCPoint Position = Rect.GetTopLeft();
    if (CFXWnd * pParent = m_pWnd->GetParent())
        pParent->ScreenToClient(Position);
    return Position;
}

void eCGuiWindow2::SetSize(bCPoint const & a_Size)
{
    if (!IsWindow())
        return;
    bCPoint const Position = GetPosition();
    m_pWnd->MoveWindow(Position.GetX(), Position.GetY(), a_Size.GetX(), a_Size.GetY());
}

void eCGuiWindow2::SetVisible(TSBool a_bVisible)
{
    if (IsWindow())
        m_pWnd->ShowWindow(a_bVisible);
}

TSBool eCGuiWindow2::IsVisible() const
{
    return IsWindow() && m_pWnd->IsWindowVisible();
}

bCRect eCGuiWindow2::GetClientRect() const
{
    bCRect Rect(0, 0, 0, 0);
    if (IsWindow())
        m_pWnd->GetClientRect(Rect);
    return Rect;
}

void eCGuiWindow2::SetFont(bCString const & a_strFont)
{
    m_strFont = a_strFont;
    if (m_pFont)
        m_pFont->Release();
    m_pFont = nullptr;
    if (IRKGuiDevice2 * pDevice = GetGuiDevice())
        m_pFont = pDevice->LoadFontA(a_strFont.GetText(), nullptr);
    if (IsWindow())
        m_pWnd->SetFont(m_pFont);
}

LRESULT eCGuiWindow2::SendMessageW(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) const
{
    return m_pWnd->SendMessageW(a_u32Message, a_wParam, a_lParam);
}

TSBool eCGuiWindow2::OnWndMsg(TSU32 a_u32Message, WPARAM, LPARAM a_lParam, LRESULT * a_pResult)
{
    if (a_u32Message == WM_MOVE || a_u32Message == WM_SIZE)
        UpdateAnchors();
    else if (a_u32Message == WM_MOUSEMOVE && m_bAutoFocus && IsWindow())
        m_pWnd->SetFocus();
    else if (a_u32Message == WM_NOTIFY && a_lParam)
    {
        tagUI_NMHDR *  pHeader = reinterpret_cast<tagUI_NMHDR *>(a_lParam);
        eCGuiWindow2 * pChild  = FromHandle(pHeader->hwndFrom);
        if (pChild && pChild != this)
            return pChild->OnWndNotify(pHeader, a_pResult);
    }
    else if (a_u32Message == WM_DRAWITEM && a_lParam)
    {
        tagDRAWITEMSTRUCT * pRecord = reinterpret_cast<tagDRAWITEMSTRUCT *>(a_lParam);
        eCGuiWindow2 *      pChild  = FromHandle(reinterpret_cast<IRKGuiWnd2 *>(pRecord->hwndItem));
        if (pChild && pChild != this)
            return pChild->OnWndMsg(a_u32Message, 0, a_lParam, a_pResult);
    }
    return TSFalse;
}

TSBool eCGuiWindow2::OnWndNotify(tagUI_NMHDR *, LRESULT *)
{
    return TSFalse;
}

TSWChar const * eCGuiWindow2::GetWndClassName() const
{
    return u"Frame";
}

TSU32 eCGuiWindow2::GetCreationStyle() const
{
    return 0;
}

TSWChar const * eCGuiStatic2::GetWndClassName() const
{
    return u"Static";
}

TSWChar const * eCGuiListCtrl2::GetWndClassName() const
{
    return u"ListCtrl";
}

TSBool eCGuiListCtrl2::SetView(eEListView a_enuView)
{
    return IsWindow() && AsList(GetWnd())->SetView(a_enuView) != 0;
}

TSBool eCGuiListCtrl2::SetItemCount(TSI32 a_iCount, TSI32 a_iFlags)
{
    return IsWindow() && AsList(GetWnd())->SetItemCount(a_iCount, static_cast<TSU32>(a_iFlags));
}

TSI32 eCGuiListCtrl2::GetItemCount() const
{
    return IsWindow() ? AsList(GetWnd())->GetItemCount() : 0;
}

TSBool eCGuiListCtrl2::SetItem(tagUI_LVITEMW & a_Item)
{
    return IsWindow() && AsList(GetWnd())->SetItem(&a_Item);
}

TSI32 eCGuiListCtrl2::InsertItem(tagUI_LVITEMW & a_Item)
{
    return IsWindow() ? AsList(GetWnd())->InsertItem(&a_Item) : -1;
}

TSBool eCGuiListCtrl2::DeleteAllItems()
{
    return IsWindow() && AsList(GetWnd())->DeleteAllItems();
}

TSI32 eCGuiListCtrl2::InsertColumn(TSI32 a_iColumn, tagUI_LVCOLUMNW const & a_Column)
{
    return IsWindow() ? AsList(GetWnd())->InsertColumn(a_iColumn, &a_Column) : -1;
}

TSBool eCGuiListCtrl2::DeleteColumn(TSI32 a_iColumn)
{
    return IsWindow() && AsList(GetWnd())->DeleteColumn(a_iColumn);
}

TSI32 eCGuiListCtrl2::GetColumnCount() const
{
    if (!IsWindow())
        return 0;
    CFXHeaderCtrl * pHeader = AsList(GetWnd())->GetHeaderCtrl();
    return pHeader ? pHeader->GetItemCount() : 0;
}

TSBool eCGuiListCtrl2::SortItemsEx(eFCompare a_pfnCompare, LPARAM a_lSort)
{
    return IsWindow() && AsList(GetWnd())->SortItemsEx(a_pfnCompare, a_lSort);
}

TSI32 eCGuiListCtrl2::GetItemText(TSI32 a_iItem, TSI32 a_iSubItem, TSWChar * a_pBuffer, TSI32 a_iLength) const
{
    if (!a_pBuffer || a_iLength <= 0)
        return 0;
    a_pBuffer[0] = 0;
    if (!IsWindow() || a_iItem < 0 || a_iItem >= GetItemCount())
        return 0;
    tagUI_LVITEMW Item{};
    Item.iSubItem   = a_iSubItem;
    Item.pszText    = a_pBuffer;
    Item.cchTextMax = a_iLength;
    return static_cast<TSI32>(
        SendMessageW(LVM_GETITEMTEXTW, static_cast<WPARAM>(a_iItem), reinterpret_cast<LPARAM>(&Item)));
}

LPARAM eCGuiListCtrl2::GetItemData(TSI32 a_iItem) const
{
    if (!IsWindow() || a_iItem < 0 || a_iItem >= GetItemCount())
        return 0;
    return AsList(GetWnd())->GetItemData(a_iItem, 0);
}
