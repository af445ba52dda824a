/*
 * Keeps windows in a tree of parents, children and siblings, and carries each from creation
 * through messages and painting to its end. A message goes through Send, which holds the window
 * meanwhile, to the attached procedure or, without one, to WindowProc. Create sends the creation
 * messages first and links the window to its parent after them; the last release unlinks it, sends
 * the destroy messages and lets its children go. Changes to the links are reported through
 * RKWnd_NoteTreeChange. Paint and placement leave out messages that the procedure is known not to
 * hear, an answer kept in m_u8QuietKnown for as long as that procedure stays.
 */
#include "panelkit/ts_wnd.h"

#include <utility>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_point.h"
#include "panelkit/ts_dc.h"
#include "panelkit/ts_gdiimage.h"
#include "panelkit/ts_module.h"
#include "platform/softgdi/ts_platformservices.h"

// A new window is enabled but hidden, has no parent and has no identifier. The module may be null,
// which is why the methods here test m_pModule before they use it.
CRKWnd::CRKWnd()
    : m_pModule(CRKGuiModule2::GetInstance()), m_u64Serial(0), m_u32ID(RK_NO_CONTROL_ID), m_UserData(0),
      m_pDropTarget(nullptr), m_u32DropState(0), m_pFont(nullptr), m_pParent(nullptr), m_pPrev(nullptr),
      m_pNext(nullptr), m_pFirstChild(nullptr), m_pLastChild(nullptr), m_pMsgProc(nullptr), m_iX(0), m_iY(0),
      m_iWidth(0), m_iHeight(0), m_iClientX(0), m_iClientY(0), m_iClientWidth(0), m_iClientHeight(0), m_u32ExStyle(0),
      m_bEnabled(true), m_bNonClientChild(false), m_bVisible(false), m_bBorder(false), m_bGroup(false), m_bChild(false),
      m_bDestroying(false), m_bCreatorReleased(false)
{
    if (m_pModule)
        m_pModule->RegisterWindow(this);
}

TSU64 g_u64RKWndTreeStamp = 1;

CRKWnd::~CRKWnd()
{
    RKWnd_NoteTreeChange();
    // Normally given up on WM_DESTROY; a procedure that kept WM_DESTROY from
    // the default handling leaves them here.
    if (IRKGuiDropTarget2 * pTarget = std::exchange(m_pDropTarget, nullptr))
        pTarget->Release();
    // The member is cleared before the release, so nothing that the release sets off can find the
    // old pointer here.
    if (IRKGuiFont2 * pFont = std::exchange(m_pFont, nullptr))
        pFont->Release();
    if (m_pModule)
        m_pModule->UnregisterWindow(this);
}

TSU32 CRKWnd::QueryInterface(RKGUID const & a_ID, void ** a_ppOut)
{
    if (a_ppOut && a_ID == IID_IRKGuiWnd2)
        return g_RKAnswerInterface(static_cast<IRKGuiWnd2 *>(this), a_ppOut);
    return CRKUnknown::QueryInterface(a_ID, a_ppOut);
}

// ---------------------------------------------------------------------------
// Creation and destruction
// ---------------------------------------------------------------------------

bool CRKWnd::Create(IRKGuiMsgProc2 * a_pProc, TSU32 a_u32ExStyle, TSWChar const * a_pClassName, TSWChar const * a_pText,
                    TSU32 a_u32Style, TSI32 a_iX, TSI32 a_iY, TSI32 a_iWidth, TSI32 a_iHeight, CRKWnd * a_pParent,
                    TSU32 a_u32ID, void *, LPARAM a_lParam, bool a_bCopyClassLook)
{
    // Create works on a window that is not linked yet and not at its end. After a failure the
    // caller still has its reference and must give it up, as Duplicate does.
    if (m_pParent || m_bDestroying || a_pParent == this)
        return false;
    // A root has depth 0. If the limit were 100, a parent at depth 98 could take a child and one
    // at depth 99 could not.
    if (a_pParent && (a_pParent->IsDestroying() || a_pParent->GetDepth() + 1 >= RK_MAX_WINDOW_DEPTH))
        return false;
    // Handlers of the messages below may release either window; the holds keep both in memory
    // until Create returns.
    CRKWndHold Self(this);
    CRKWndHold Parent(a_pParent);

    m_pMsgProc                 = a_pProc;
    // The kept answers belong to the procedure, so a new one starts with none.
    m_u8QuietKnown             = 0;
    tagUI_CREATESTRUCTW Record = {a_lParam, nullptr, nullptr,    a_pParent, a_iHeight,    a_iWidth,
                                  a_iY,     a_iX,    a_u32Style, a_pText,   a_pClassName, a_u32ExStyle};
    // WM_NCCREATE must be answered with exactly 1 to go on, while WM_CREATE stops the creation
    // only with -1.
    if (!NcCreate(Record))
        return false;
    if (Send(WM_CREATE, 0, reinterpret_cast<LPARAM>(&Record)) == -1)
        return false;
    if (a_pParent)
    {
        // The handlers may have taken the parent apart; and windows made
        // meanwhile below this one (a frame's scroll bars) must stay within
        // the depth limit too.
        if (a_pParent->IsDestroying() || a_pParent->GetDepth() + 1 + GetSubtreeHeight() >= RK_MAX_WINDOW_DEPTH ||
            !a_pParent->LinkChild(this))
            return false;
    }
    // Copies the elements of the object the class keeps for this. A class without one, or the
    // window that is itself that object, leaves the elements as they are.
    if (a_bCopyClassLook && m_pModule)
    {
        CRKWndClass * pClass = m_pModule->FindClass(a_pClassName);
        CRKWnd *      pLook  = pClass ? pClass->GetZuviverid() : nullptr;
        if (pLook && pLook != this)
            CopyLookFrom(pLook);
    }
    // Identifier, title and styles are set only now, so handlers of the two creation messages must
    // read them from the record and not from the window.
    m_u32ID = a_u32ID;
    SetTitle(bCUnicodeString(a_pText));
    ApplyCreateStyle(a_u32Style, a_u32ExStyle);
    // WS_VISIBLE is not set as a flag here: it travels as SWP_SHOWWINDOW, so that the window is
    // shown as part of its first placement.
    TSU32 u32Flags = SWP_FRAMECHANGED | ((a_u32Style & WS_VISIBLE) ? SWP_SHOWWINDOW : 0);
    // The question before the first placement is left out where nothing but
    // the default procedure would hear it or the size limits it asks in
    // turn: that answer leaves the placement as it is.
    bool const bAsk = !ReachesOnlyDefault(WM_WINDOWPOSCHANGING) || !ReachesOnlyDefault(WM_GETMINMAXINFO);
    PlaceWindow(u32Flags, a_pParent, a_iX, a_iY, a_iWidth, a_iHeight, bAsk);
    return true;
}

// The record is taken by value: what a WM_NCCREATE handler writes into it does not reach the one
// that Create passes on with WM_CREATE.
bool CRKWnd::NcCreate(tagUI_CREATESTRUCTW a_Create)
{
    return Send(WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&a_Create)) == 1;
}

bool CRKWnd::ReleaseCreatorReference()
{
    // The creator's reference can be given up once. At the window's end there is none left to
    // give, so a call from a destroy handler does nothing.
    if (m_bCreatorReleased || m_bDestroying)
        return false;
    // Set before the release, since that may end the window and free this object.
    m_bCreatorReleased = true;
    Release();
    return true;
}

void CRKWnd::OnFinalRelease()
{
    // Set first, so that from here on Create refuses this window as a parent and
    // ReleaseCreatorReference leaves the count alone.
    m_bDestroying = true;
    // Messages still go out while the window is taken apart; a count above
    // zero lets them hold the window without ending it a second time. The
    // memory is freed after this returns, whatever the count says.
    AddRef();
    // The window leaves its parent before WM_DESTROY goes out, so handlers of the destroy messages
    // no longer find a parent. OnDetach is the last call that still sees it.
    if (m_pParent)
        m_pParent->UnlinkChild(this);
    Destroy();
}

void CRKWnd::Destroy()
{
    // WM_DESTROY comes while the children are still linked, WM_NCDESTROY after they are gone. The
    // procedure is dropped only after both, or it would miss the second.
    Send(WM_DESTROY, 0, 0);
    NcDestroy();
    m_pMsgProc     = nullptr;
    m_u8QuietKnown = 0;
    if (m_pModule)
        m_pModule->ForgetWindow(this);
}

void CRKWnd::NcDestroy()
{
    // The first child is read anew each time, because detaching or releasing one may run code that
    // changes the list. A child that others still hold lives on without a parent.
    while (CRKWnd * pChild = m_pFirstChild)
    {
        UnlinkChild(pChild);
        pChild->ReleaseCreatorReference();
    }
    Send(WM_NCDESTROY, 0, 0);
}

void CRKWnd::OnDestroy()
{
    // The modes are cancelled first, while the drop target and the font are still there for
    // whoever handles the message.
    SendOrDefault(WM_CANCELMODE, 0, 0);
    SetDropTarget(nullptr);
    SetOwnFont(nullptr);
    EndModal();
}

// The copy has the class, text, style, place, parent and elements of this window, but no
// procedure, no extended style and no identifier. Children are not copied.
IRKGuiWnd2 * CRKWnd::Duplicate(TSI32)
{
    CRKWndClass * pClass = GetWndClass();
    CRKWnd *      pNew   = pClass ? pClass->CreateObject() : nullptr;
    if (!pNew)
        return nullptr;
    bCUnicodeString strClass = pClass->GetNameW();
    bCUnicodeString strText  = GetTitle();
    TSU32           u32Style = GetStyle();
    pNew->AddRef();
    // Keeps the new window in memory through the messages of Create, so that it can still be asked
    // afterwards whether its creator's reference is there.
    CRKWndHold Hold(pNew);
    bool bCreated = pNew->Create(nullptr, 0, strClass.GetText(), strText.GetText(), u32Style, m_iX, m_iY, m_iWidth,
                                 m_iHeight, m_pParent, RK_NO_CONTROL_ID, nullptr, 0, false);
    // The creator's reference must have survived the creation's messages.
    if (bCreated && !pNew->IsCreatorReferenceReleased())
    {
        pNew->CopyLookFrom(this);
        return pNew;
    }
    pNew->ReleaseCreatorReference();
    return nullptr;
}

// ---------------------------------------------------------------------------
// Tree
// ---------------------------------------------------------------------------

std::uintptr_t CRKWnd::SetUserData(std::uintptr_t a_Data)
{
    if (m_UserData != a_Data)
        RKWnd_NoteTreeChange();
    // Answers with the value just stored, not with the one before it.
    return m_UserData = a_Data;
}

bool CRKWnd::LinkChild(CRKWnd * a_pChild)
{
    // A child must be out of every list. Its m_pPrev is therefore null already and is not written
    // below.
    if (!a_pChild || a_pChild == this || a_pChild->m_pParent || a_pChild->m_pPrev || a_pChild->m_pNext)
        return false;
    a_pChild->m_pParent = this;
    // The new child becomes the first, which is the front of the order that BringToFront and
    // SendToBack change. No reference is counted for the link; a window that ends takes itself out
    // in OnFinalRelease.
    a_pChild->m_pNext   = m_pFirstChild;
    if (m_pFirstChild)
        m_pFirstChild->m_pPrev = a_pChild;
    else
        m_pLastChild = a_pChild;
    m_pFirstChild = a_pChild;
    RKWnd_NoteTreeChange();
    // Called once the links are complete, so OnAttach sees the finished tree.
    a_pChild->OnAttach();
    return true;
}

bool CRKWnd::UnlinkChild(CRKWnd * a_pChild)
{
    if (!a_pChild || a_pChild->m_pParent != this)
        return false;
    a_pChild->OnDetach();
    // OnDetach may have done anything; unlink only what is still linked here.
    if (a_pChild->m_pParent != this)
        return false;
    if (a_pChild->m_pPrev)
        a_pChild->m_pPrev->m_pNext = a_pChild->m_pNext;
    if (a_pChild->m_pNext)
        a_pChild->m_pNext->m_pPrev = a_pChild->m_pPrev;
    if (m_pFirstChild == a_pChild)
        m_pFirstChild = a_pChild->m_pNext;
    if (m_pLastChild == a_pChild)
        m_pLastChild = a_pChild->m_pPrev;
    // All three must be null again, or LinkChild would refuse the window later.
    a_pChild->m_pParent = nullptr;
    a_pChild->m_pPrev   = nullptr;
    a_pChild->m_pNext   = nullptr;
    RKWnd_NoteTreeChange();
    return true;
}

bool CRKWnd::BringToFront()
{
    CRKWnd * pParent = m_pParent;
    if (!pParent)
        return false;
    if (pParent->m_pFirstChild == this)
        return true;
    // m_pPrev needs no test: a window that is not the first has one before it. From A, B, C,
    // bringing C to the front gives C, A, B.
    m_pPrev->m_pNext = m_pNext;
    if (m_pNext)
        m_pNext->m_pPrev = m_pPrev;
    else
        pParent->m_pLastChild = m_pPrev;
    m_pPrev                         = nullptr;
    m_pNext                         = pParent->m_pFirstChild;
    pParent->m_pFirstChild->m_pPrev = this;
    pParent->m_pFirstChild          = this;
    RKWnd_NoteTreeChange();
    return true;
}

bool CRKWnd::SendToBack()
{
    CRKWnd * pParent = m_pParent;
    if (!pParent)
        return false;
    if (!m_pNext)
        return true;
    // The last window is not this one, since m_pNext was just found set. From A, B, C, sending A
    // to the back gives B, C, A.
    CRKWnd * pLast = pParent->m_pLastChild;
    if (m_pPrev)
        m_pPrev->m_pNext = m_pNext;
    else
        pParent->m_pFirstChild = m_pNext;
    m_pNext->m_pPrev      = m_pPrev;
    pLast->m_pNext        = this;
    m_pPrev               = pLast;
    m_pNext               = nullptr;
    pParent->m_pLastChild = this;
    RKWnd_NoteTreeChange();
    return true;
}

// Works between windows of one parent only. In A, B, C, D, placing A behind C gives B, C, A, D.
bool CRKWnd::PlaceBehind(CRKWnd * a_pAfter)
{
    if (!a_pAfter || a_pAfter == this || !m_pParent || a_pAfter->m_pParent != m_pParent)
        return false;
    if (m_pPrev == a_pAfter)
        return true;
    // Out of the list ...
    if (m_pPrev)
        m_pPrev->m_pNext = m_pNext;
    else
        m_pParent->m_pFirstChild = m_pNext;
    if (m_pNext)
        m_pNext->m_pPrev = m_pPrev;
    else
        m_pParent->m_pLastChild = m_pPrev;
    // ... and in again directly behind a_pAfter.
    m_pPrev = a_pAfter;
    m_pNext = a_pAfter->m_pNext;
    if (m_pNext)
        m_pNext->m_pPrev = this;
    else
        m_pParent->m_pLastChild = this;
    a_pAfter->m_pNext = this;
    RKWnd_NoteTreeChange();
    return true;
}

CRKWnd * CRKWnd::GetRootWnd()
{
    CRKWnd * pWnd = this;
    while (pWnd->m_pParent)
        pWnd = pWnd->m_pParent;
    return pWnd;
}

bool CRKWnd::IsSelfOrAncestorOf(CRKWnd const * a_pWnd) const
{
    // The walk starts at the window itself, so a window counts as its own ancestor here. Null
    // gives false.
    for (; a_pWnd; a_pWnd = a_pWnd->m_pParent)
        if (a_pWnd == this)
            return true;
    return false;
}

TSI32 CRKWnd::GetDepth() const
{
    TSI32 iDepth = 0;
    for (CRKWnd const * pWnd = m_pParent; pWnd; pWnd = pWnd->m_pParent)
        ++iDepth;
    return iDepth;
}

namespace
{
    // Turns the class pointer into the interface pointer through the language's own conversion,
    // which keeps null as null.
    IRKGuiWnd2 * Iface(CRKWnd * a_pWnd)
    {
        return a_pWnd;
    }
} // namespace

IRKGuiWnd2 * CRKWnd::GetRoot()
{
    return GetRootWnd();
}

IRKGuiWnd2 * CRKWnd::GetParent()
{
    return Iface(m_pParent);
}

IRKGuiWnd2 * CRKWnd::GetPrevSibling()
{
    return Iface(m_pPrev);
}

IRKGuiWnd2 * CRKWnd::GetNextSibling()
{
    return Iface(m_pNext);
}

IRKGuiWnd2 * CRKWnd::GetFirstChild()
{
    return Iface(m_pFirstChild);
}

IRKGuiWnd2 * CRKWnd::GetLastChild()
{
    return Iface(GetLastChildWnd());
}

IRKGuiWnd2 * CRKWnd::GetFirstSibling()
{
    CRKWnd * pWnd = this;
    while (pWnd->m_pPrev)
        pWnd = pWnd->m_pPrev;
    return pWnd;
}

IRKGuiWnd2 * CRKWnd::GetLastSibling()
{
    CRKWnd * pWnd = this;
    while (pWnd->m_pNext)
        pWnd = pWnd->m_pNext;
    return pWnd;
}

IRKGuiWnd2 * CRKWnd::GetDlgItem(TSU32 a_u32ID)
{
    // Windows without an identifier carry this value, so a search for it would find the first of
    // them.
    if (a_u32ID == RK_NO_CONTROL_ID)
        return nullptr;
    // Looks at direct children only, from the front. Where two share an identifier, the one nearer
    // the front is found.
    for (CRKWnd * pChild = m_pFirstChild; pChild; pChild = pChild->m_pNext)
        if (pChild->GetDlgCtrlID() == a_u32ID)
            return pChild;
    return nullptr;
}

CRKWnd * CRKWnd::LookupWindow(std::uintptr_t a_Value) const
{
    // The number is only a key to look up; it is not followed as a pointer here.
    return m_pModule ? m_pModule->LookupWindow(reinterpret_cast<void const *>(a_Value)) : nullptr;
}

// ---------------------------------------------------------------------------
// Text, identifiers, styles
// ---------------------------------------------------------------------------

bCUnicodeString CRKWnd::GetTitle()
{
    return m_strText;
}

void CRKWnd::SetTitle(bCUnicodeString const & a_strText)
{
    m_strText = a_strText;
}

void CRKWnd::GetWindowTextA(bCString & a_strOut)
{
    a_strOut.SetUnicodeText(GetTitle());
}

void CRKWnd::GetWindowTextW(bCUnicodeString & a_strOut)
{
    a_strOut = GetTitle();
}

void CRKWnd::SetWindowTextA(bCString const & a_strText)
{
    bCUnicodeString strText;
    strText.SetAnsiText(a_strText);
    SetTitle(strText);
}

void CRKWnd::SetWindowTextW(bCUnicodeString const & a_strText)
{
    SetTitle(a_strText);
}

void CRKWnd::GetClassNameA(bCString & a_strOut)
{
    CRKWndClass * pClass = GetWndClass();
    a_strOut             = pClass ? pClass->GetName() : bCString("Generic");
}

void CRKWnd::GetClassNameW(bCUnicodeString & a_strOut)
{
    bCString strName;
    // Goes through the ANSI version, so both share the same fallback name.
    GetClassNameA(strName);
    a_strOut.SetAnsiText(strName);
}

// The style is not stored as a word but put together from flags. These four bits are what
// ModifyStyle compares when this version answers.
TSU32 CRKWnd::GetStyle()
{
    return (m_bEnabled ? 0 : WS_DISABLED) | (m_bVisible ? WS_VISIBLE : 0) | (m_bBorder ? WS_BORDER : 0) |
           (m_bGroup ? WS_GROUP : 0);
}

void CRKWnd::ApplyCreateStyle(TSU32 a_u32Style, TSU32 a_u32ExStyle)
{
    m_bBorder    = (a_u32Style & WS_BORDER) != 0;
    m_bChild     = (a_u32Style & WS_CHILD) != 0;
    m_u32ExStyle = a_u32ExStyle;
}

bool CRKWnd::ApplyStyleChange(TSU32 a_u32Style, TSU32 & a_u32PositionFlags)
{
    bool bChanged = false;
    bool bBorder  = (a_u32Style & WS_BORDER) != 0;
    if (bBorder != m_bBorder)
    {
        m_bBorder = bBorder;
        a_u32PositionFlags |= SWP_FRAMECHANGED;
        bChanged = true;
    }
    bool bGroup = (a_u32Style & WS_GROUP) != 0;
    if (bGroup != m_bGroup)
    {
        m_bGroup = bGroup;
        bChanged = true;
    }
    bool bDisabled = (a_u32Style & WS_DISABLED) != 0;
    // The two flags have opposite senses, so equal values mean a change: an enabled window (true)
    // with WS_DISABLED asked for (true) has to be disabled.
    if (bDisabled == m_bEnabled)
    {
        EnableWindow(!bDisabled);
        bChanged = true;
    }
    bool bVisible = (a_u32Style & WS_VISIBLE) != 0;
    if (bVisible != m_bVisible)
    {
        // Visibility is only asked for here. The caller must hand the flags on to
        // SetWindowPosition, as ModifyStyle does, for the window to be shown or hidden.
        a_u32PositionFlags |= bVisible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW;
        bChanged = true;
    }
    return bChanged;
}

bool CRKWnd::ModifyStyle(TSU32 a_u32Remove, TSU32 a_u32Add, TSU32 a_u32PositionFlags)
{
    TSU32 u32Old = GetStyle();
    // Bits are removed first and then added, so a bit named in both ends up set.
    TSU32 u32New = (u32Old & ~a_u32Remove) | a_u32Add;
    if (u32New == u32Old)
        return false;
    CRKWndHold  Self(this);
    WPARAM      wStyleIndex = static_cast<WPARAM>(static_cast<std::intptr_t>(GWL_STYLE));
    STYLESTRUCT Change      = {u32Old, u32New};
    Send(WM_STYLECHANGING, wStyleIndex, reinterpret_cast<LPARAM>(&Change));
    // A handler of WM_STYLECHANGING may have changed the new style in the record, so it is read
    // back before use.
    u32New              = Change.styleNew;
    TSU32      u32Flags = a_u32PositionFlags;
    bool const bApplied = ApplyStyleChange(u32New, u32Flags);
    // A kind's own style bits may change even where the base's do not.
    NoteLayoutChange(m_pParent);
    if (!bApplied)
        return false;
    // Size, place and order are all left alone by these flags; the call is there for the frame and
    // for showing or hiding.
    SetWindowPosition(u32Flags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSENDCHANGING, nullptr,
                      m_iX, m_iY, m_iWidth, m_iHeight);
    // Filled in again, because the first message's handler may have written into either field.
    Change = {u32Old, u32New};
    Send(WM_STYLECHANGED, wStyleIndex, reinterpret_cast<LPARAM>(&Change));
    return true;
}

bool CRKWnd::IsWindowVisible()
{
    for (CRKWnd * pWnd = this; pWnd; pWnd = pWnd->m_pParent)
        if (!pWnd->m_bVisible)
            return false;
    return true;
}

bool CRKWnd::IsWindowEnabled()
{
    for (CRKWnd * pWnd = this; pWnd; pWnd = pWnd->m_pParent)
        if (!pWnd->m_bEnabled)
            return false;
    return true;
}

bool CRKWnd::ShowWindow(bool a_bShow)
{
    bool bOld = m_bVisible;
    if (bOld == a_bShow)
        return bOld;
    CRKWndHold Self(this);
    // Where nothing but the default procedure would hear the notice (every
    // new window gets one as it is first shown), it goes there directly.
    if (ReachesOnlyDefault(WM_SHOWWINDOW))
        WindowProc(WM_SHOWWINDOW, a_bShow ? 1 : 0, 0, nullptr);
    else
        Send(WM_SHOWWINDOW, a_bShow ? 1 : 0, 0);
    // The flag turns after WM_SHOWWINDOW, so handlers of that message still see the old
    // visibility.
    m_bVisible = a_bShow;
    NoteLayoutChange(m_pParent);
    if (!a_bShow)
        Send(WM_CANCELMODE, 0, 0);
    return bOld;
}

bool CRKWnd::EnableWindow(bool a_bEnable)
{
    bool bOld = m_bEnabled;
    if (bOld == a_bEnable)
        return bOld;
    CRKWndHold Self(this);
    // A window being disabled cancels its modes while it still counts as enabled; WM_ENABLE
    // follows when the new state is in place.
    if (!a_bEnable)
        Send(WM_CANCELMODE, 0, 0);
    m_bEnabled = a_bEnable;
    Send(WM_ENABLE, a_bEnable ? 1 : 0, 0);
    return bOld;
}

bool CRKWnd::CanFocus()
{
    return IsWindowEnabled() && IsWindowVisible();
}

// ---------------------------------------------------------------------------
// Fonts, drop target, elements
// ---------------------------------------------------------------------------

IRKGuiFont2 * CRKWnd::GetFontInEffect() const
{
    // The window's own font comes first, then that of the nearest ancestor that has one. No
    // reference is added for the caller.
    for (CRKWnd const * pWnd = this; pWnd; pWnd = pWnd->m_pParent)
        if (pWnd->m_pFont)
            return pWnd->m_pFont;
    return nullptr;
}

void CRKWnd::SetOwnFont(IRKGuiFont2 * a_pFont)
{
    if (a_pFont == m_pFont)
        return;
    g_RKExchange(m_pFont, a_pFont);
    // A child without a font of its own uses this window's, as GetFontInEffect shows, so its
    // client area may change too. Children with their own font are passed over.
    ForEachChild(true,
                 [](CRKWnd * a_pChild)
                 {
                     if (!a_pChild->m_pFont)
                         a_pChild->RecalcClientRect();
                 });
    RecalcClientRect();
}

void CRKWnd::SetDropTarget(IRKGuiDropTarget2 * a_pTarget)
{
    g_RKExchange(m_pDropTarget, a_pTarget);
    // The state belonged to the drag over the former target and means nothing to the new one.
    m_u32DropState = 0;
}

TSI32 CRKWnd::GetElementCount()
{
    return static_cast<TSI32>(m_arrElements.size());
}

IRKGuiElement2 * CRKWnd::GetElement(TSU32 a_u32Index)
{
    // The index is unsigned, so a negative number from a caller becomes a huge one and gets null.
    return a_u32Index < m_arrElements.size() ? &m_arrElements[a_u32Index] : nullptr;
}

void CRKWnd::ResetElements(TSI32 a_iCount)
{
    // Cleared before resizing, so that no element keeps its former settings. Pointers got from
    // GetElement are invalid afterwards, and a_iCount must not be negative.
    m_arrElements.clear();
    m_arrElements.resize(static_cast<std::size_t>(a_iCount));
}

void CRKWnd::ReplaceStateColours(TSI32 a_iState, bCByteAlphaColor const & a_Colour)
{
    for (CRKElement & Element : m_arrElements)
        Element.ReplaceStateColour(a_iState, a_Colour);
}

void CRKWnd::CopyLookFrom(CRKWnd * a_pOther)
{
    if (a_pOther && &a_pOther->m_arrElements != &m_arrElements)
        m_arrElements = a_pOther->m_arrElements;
}

bool CRKWnd::InitElements()
{
    // The eight elements run clockwise round the frame: 0 is the left side, 1 the top left corner,
    // 2 the top, and so on to 7 at the bottom left. PaintBorder and the four border sizes below
    // rely on this order.
    ResetElements(8);
    PlatformServices & Services = g_GetPlatformServices();
    for (CRKElement & Element : m_arrElements)
        Element.SetSize(Services.GetSystemMetrics(SM_CXBORDER), Services.GetSystemMetrics(SM_CYBORDER));
    return true;
}

void CRKWnd::InitDefaultLook()
{
    for (TSI32 iIndex = 0; iIndex < 8; ++iIndex)
        if (CRKElement * pElement = GetElementAt(iIndex))
            SetElementFrameRect(*pElement, COLOR_WINDOWFRAME);
}

TSI32 CRKWnd::GetElementWidth(TSI32 a_iIndex) const
{
    // An index without an element has size 0, so a window with no elements has a border of no
    // thickness.
    if (a_iIndex < 0 || a_iIndex >= static_cast<TSI32>(m_arrElements.size()))
        return 0;
    return m_arrElements[static_cast<std::size_t>(a_iIndex)].GetWidth();
}

TSI32 CRKWnd::GetElementHeight(TSI32 a_iIndex) const
{
    if (a_iIndex < 0 || a_iIndex >= static_cast<TSI32>(m_arrElements.size()))
        return 0;
    return m_arrElements[static_cast<std::size_t>(a_iIndex)].GetHeight();
}

TSI32 CRKWnd::GetBorderLeft() const
{
    return GetElementWidth(0);
}

TSI32 CRKWnd::GetBorderTop() const
{
    return GetElementHeight(2);
}

TSI32 CRKWnd::GetBorderRight() const
{
    return GetElementWidth(4);
}

TSI32 CRKWnd::GetBorderBottom() const
{
    return GetElementHeight(6);
}

// ---------------------------------------------------------------------------
// Messages and painting
// ---------------------------------------------------------------------------

LRESULT CRKWnd::Send(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    // A handler may release the last other reference; the hold keeps the window until Dispatch has
    // returned.
    CRKWndHold Self(this);
    return Dispatch(a_u32Message, a_wParam, a_lParam);
}

LRESULT CRKWnd::SendOrDefault(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    CRKWndHold Self(this);
    if (!ReachesOnlyDefault(a_u32Message))
        return Dispatch(a_u32Message, a_wParam, a_lParam);
    // This stays the answer where WindowProc does not write one.
    LRESULT lResult = -1;
    WindowProc(a_u32Message, a_wParam, a_lParam, &lResult);
    return lResult;
}

LRESULT CRKWnd::Dispatch(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    // An attached procedure takes the place of WindowProc altogether. If it wants the default
    // handling it has to ask for it through DefaultProc.
    if (IRKGuiMsgProc2 * pProc = m_pMsgProc)
        return pProc->MsgProcW(this, a_u32Message, a_wParam, a_lParam);
    LRESULT lResult = -1;
    WindowProc(a_u32Message, a_wParam, a_lParam, &lResult);
    return lResult;
}

namespace
{
    // The messages whose quiet answer a window keeps: those asked of every
    // window on each move, each change of size and each paint, and the
    // cancel of the modes at every window's end. -1 for any other.
    constexpr TSI32 QuietBit(TSU32 a_u32Message)
    {
        // The numbers are bit places in m_u8QuietKnown. 0 to 7 fill its eight bits, so a further
        // message needs a wider member.
        switch (a_u32Message)
        {
        case WM_WINDOWPOSCHANGING:
            return 0;
        case WM_GETMINMAXINFO:
            return 1;
        case WM_WINDOWPOSCHANGED:
            return 2;
        case WM_PAINT:
            return 3;
        case WM_ERASEBKGND:
            return 4;
        case WM_NCPAINT:
            return 5;
        case WM_NCCALCSIZE:
            return 6;
        case WM_CANCELMODE:
            return 7;
        default:
            return -1;
        }
    }
} // namespace

bool CRKWnd::ProcHears(TSU32 a_u32Message)
{
    // Ties the mask to the numbers of QuietBit: places 3, 4 and 5 give 8 + 16 + 32 = 56.
    // Renumbering one without the other stops the build.
    static_assert(ms_u8PaintQuietBits ==
                      (1u << QuietBit(WM_PAINT) | 1u << QuietBit(WM_ERASEBKGND) | 1u << QuietBit(WM_NCPAINT)),
                  "the paint messages' bits of the quiet answers");
    IRKGuiMsgProc2 * const pProc = m_pMsgProc;
    if (!pProc)
        return false;
    TSI32 const iBit = QuietBit(a_u32Message);
    // A message without a bit is put to the procedure each time.
    if (iBit < 0)
        return pProc->HearsMessage(this, a_u32Message);
    TSU8 const u8Bit = static_cast<TSU8>(1u << iBit);
    if (m_u8QuietKnown & u8Bit)
        return false;
    // Only a false answer is kept: a procedure that hears a message (or
    // cannot tell yet, before its window is attached) is asked again.
    if (pProc->HearsMessage(this, a_u32Message))
        return true;
    // Holds until Create or Destroy clears it along with the procedure. Other code that changes
    // m_pMsgProc must clear it as well, or the new procedure would miss messages.
    m_u8QuietKnown = static_cast<TSU8>(m_u8QuietKnown | u8Bit);
    return false;
}

bool CRKWnd::ReachesOnlyDefault(TSU32 a_u32Message)
{
    // Both must stay out of it: the window's kind, which may handle the message in its own
    // WindowProc, and the attached procedure.
    if (HandlesOwnMessage(a_u32Message))
        return false;
    return !ProcHears(a_u32Message);
}

LRESULT CRKWnd::DispatchPaint(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    // ProcHears answers false without a procedure, so the pointer needs no test here. Unlike Send,
    // this takes no hold; the caller must keep the window alive through the call.
    if (ProcHears(a_u32Message))
        return m_pMsgProc->MsgProcW(this, a_u32Message, a_wParam, a_lParam);
    // The kind's procedure would hand it on to this base's: the walk through
    // the procedures (two calls and their switches a message for most kinds)
    // is left out.
    if (!HandlesOwnMessage(a_u32Message))
    {
        PaintAsBase(a_u32Message, a_wParam);
        return 0;
    }
    LRESULT lResult = -1;
    WindowProc(a_u32Message, a_wParam, a_lParam, &lResult);
    return lResult;
}

LRESULT CRKWnd::DefaultProc(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    CRKWndHold Self(this);
    LRESULT    lResult = -1;
    // Goes past m_pMsgProc on purpose: a procedure calls this from inside its own handling and
    // would otherwise be called again without end.
    WindowProc(a_u32Message, a_wParam, a_lParam, &lResult);
    return lResult;
}

LRESULT CRKWnd::SendMessageW(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    return Send(a_u32Message, a_wParam, a_lParam);
}

bool CRKWnd::PostMessageW(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    if (!m_pModule)
        return false;
    // The true that follows says that the module was given the message, not that anyone has
    // handled it.
    m_pModule->Post(this, a_u32Message, a_wParam, a_lParam);
    return true;
}

LRESULT CRKWnd::SendCommand(TSU16 a_u16Code)
{
    // A window without a parent gets its own command.
    CRKWnd * pTarget = m_pParent ? m_pParent : this;
    // The low word carries only 16 bits of the identifier: 0x12345 with code 2 gives 0x00022345.
    // The pointer is cast to the interface before it becomes a number, since the receiver turns it
    // back into exactly that type.
    return pTarget->Send(WM_COMMAND, MAKEWPARAM(m_u32ID & 0xFFFF, a_u16Code),
                         reinterpret_cast<LPARAM>(static_cast<IRKGuiWnd2 *>(this)));
}

LRESULT CRKWnd::SendNotify(tagUI_NMHDR * a_pRecord, TSI32 a_iCode)
{
    tagUI_NMHDR Own;
    // Without a record a bare header on the stack serves. It ends with this call, so a receiver
    // must not keep its address.
    if (!a_pRecord)
        a_pRecord = &Own;
    a_pRecord->hwndFrom = this;
    a_pRecord->idFrom   = m_u32ID;
    a_pRecord->code     = a_iCode;
    CRKWnd * pTarget    = m_pParent ? m_pParent : this;
    return pTarget->Send(WM_NOTIFY, m_u32ID, reinterpret_cast<LPARAM>(a_pRecord));
}

IRKGuiDC2 * CRKWnd::GetDCEx(TSU32 a_u32Flags)
{
    return m_pModule ? m_pModule->MakeDC(this, a_u32Flags) : nullptr;
}

void CRKWnd::PaintThroughContext(TSU32 a_u32Flags, void (*a_pfnPaint)(CRKWnd *, IRKGuiDC2 *))
{
    if (!m_pModule)
        return;
    // A context of the pool straight from it: what the module's MakeDC
    // does for the cache flag.
    CRKDC * const pDC = (a_u32Flags & DCX_CACHE) ? m_pModule->GetDCPool().Take(this, m_pModule, a_u32Flags)
                                                 : m_pModule->MakeDC(this, a_u32Flags);
    if (pDC)
    {
        a_pfnPaint(this, pDC);
        // A context of the pool (the cache flag) goes back without the
        // atomic step; a plain one is released.
        if (a_u32Flags & DCX_CACHE)
            static_cast<CRKCachedDC *>(pDC)->ReleaseTakenRef();
        else
            pDC->Release();
    }
}

SRKParentPaint CRKWnd::MakeParentPaint()
{
    auto           Add    = &bCPoint::WrapAdd;
    tagPOINT const Origin = GetScreenOrigin();
    // First the client area's origin on the screen, then the whole window's rectangle. With the
    // origin at (100, 50), the client area at (3, 20) and a size of 200 by 80, these are (103, 70)
    // and {100, 50, 300, 130}.
    return {{Add(Origin.x, m_iClientX), Add(Origin.y, m_iClientY)},
            {Origin.x, Origin.y, Add(Origin.x, m_iWidth), Add(Origin.y, m_iHeight)},
            CRKWnd::IsWindowEnabled()};
}

void CRKWnd::OnPaint(IRKGuiDC2 *)
{
    // This window's screen places and enabled state, walked once for all
    // its children: a quiet paint of a child without children sends
    // nothing, so nothing can move or disable this window meanwhile; after
    // any other paint they are walked again.
    SRKParentPaint Parent = MakeParentPaint();
    ForEachChild(false,
                 [this, &Parent](CRKWnd * a_pChild)
                 {
                     if (!a_pChild->m_bVisible || a_pChild->m_bNonClientChild)
                         return;
                     // Read before the paint, since painting may add or remove children.
                     bool const bLeaf = !a_pChild->m_pFirstChild;
                     if (a_pChild->PaintWithoutMessages(Parent))
                     {
                         if (bLeaf)
                             return;
                     }
                     else
                         a_pChild->DispatchPaint(WM_PAINT, 0, 0);
                     Parent = MakeParentPaint();
                 });
}

void CRKWnd::OnPaintFrame(IRKGuiDC2 * a_pDC)
{
    // HTNOWHERE matches no part of the table in PaintBorder, so no part is drawn as tracked.
    if (m_bBorder)
        PaintBorder(g_RKAsDC(a_pDC), HTNOWHERE);
}

void CRKWnd::PaintBorder(CRKDC * a_pDC, TSI32 a_iTrackedHit)
{
    if (!a_pDC)
        return;
    TSI32 W = m_iWidth, H = m_iHeight;
    TSI32 L = GetBorderLeft(), T = GetBorderTop(), R = GetBorderRight(), B = GetBorderBottom();
    struct SPart
    {
        TSI32 m_iElement;
        TSI32 m_iHit;
        TSI32 m_iX, m_iY, m_iWidth, m_iHeight;
    };
    auto        Sub      = &bCPoint::WrapSub;
    // The corners take their full size and the sides fill what is left between them. For 100 by 40
    // with borders of 2, the top runs from 2 with a width of 96, and the left side from 2 with a
    // height of 36.
    SPart const aParts[] = {
        {1, HTTOPLEFT, 0, 0, L, T},
        {2, HTTOP, L, 0, Sub(Sub(W, L), R), T},
        {3, HTTOPRIGHT, Sub(W, R), 0, R, T},
        {7, HTBOTTOMLEFT, 0, Sub(H, B), L, B},
        {6, HTBOTTOM, L, Sub(H, B), Sub(Sub(W, L), R), B},
        {5, HTBOTTOMRIGHT, Sub(W, R), Sub(H, B), R, B},
        {0, HTLEFT, 0, T, L, Sub(Sub(H, B), T)},
        {4, HTRIGHT, Sub(W, R), T, R, Sub(Sub(H, B), T)},
    };
    // State 3 is for a disabled window and 0 otherwise. The part under the tracked hit gets state
    // 2 in either case.
    TSI32 iState = m_bEnabled ? 0 : 3;
    for (SPart const & Part : aParts)
        if (CRKElement * pElement = GetElementAt(Part.m_iElement))
            a_pDC->DrawElementRect(pElement, Part.m_iHit == a_iTrackedHit ? 2 : iState, Part.m_iX, Part.m_iY,
                                   Part.m_iWidth, Part.m_iHeight, RK_UNTINTED);
}

// ---------------------------------------------------------------------------
// Scroll bars: a plain window has none.
// ---------------------------------------------------------------------------

IRKGuiWnd2 * CRKWnd::GetScrollBar(TSI32)
{
    return nullptr;
}

bool CRKWnd::EnableScrollBar(TSU32, TSU32)
{
    return false;
}

bool CRKWnd::ShowScrollBar(TSI32, bool)
{
    return false;
}

bool CRKWnd::SetScrollInfo(TSI32, tagUI_SCROLLINFO *)
{
    return false;
}

bool CRKWnd::GetScrollInfo(TSI32, tagUI_SCROLLINFO *)
{
    // The record is not touched, so its fields keep what the caller put there.
    return false;
}
