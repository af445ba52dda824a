/*
 * Gives a panelkit window a C++ wrapper: what the window sends to its message procedure arrives at
 * MsgProcW, is looked up in the message maps of the wrapper's class and ends in a typed handler or
 * in the default procedure. The message being handled is kept in the GUI's shared state, from
 * which Default() passes it on, so handlers depend on MsgProcW having filled it. A wrapper holds
 * at most one window, in m_pWnd, and the window map leads back from that window to it; creation,
 * attachment and teardown must change both together. Calls during which the wrapper may be deleted
 * watch it through a CLifeGuard.
 */
#include "winframe/ts_wnd.h"

#include <initializer_list>

#include "panelkit/ts_guidevice.h"
#include "panelkit/ts_guimodule.h"
#include "winframe/ts_controls.h"
#include "winframe/ts_dataexchange.h"
#include "winframe/ts_dc.h"
#include "winframe/ts_gui.h"
#include "winframe/ts_guiinternal.h"
#include "winframe/ts_unknown.h"

namespace
{
    // The message cache: the entry found for a message of a class's map
    // (null where its chain has none: the messages that only the default
    // procedure hears are asked for again and again), in the record chosen
    // by (message XOR map address) AND 0x1FF.
    struct SMsgCacheRecord
    {
        TSU32                     m_u32Message;
        SFXGuiMsgMapEntry const * m_pEntry;
        // Compared together with the message on a look-up, because many pairs of message and map
        // share one record.
        SFXGuiMsgMap const *      m_pMap;
    };
    // Static storage, so the records start zeroed; their null map matches no class map, and an
    // untouched record is never taken for a hit on one.
    SMsgCacheRecord s_arrMsgCache[512];

    // Falls back to GetInstance when no instance pointer is set. The teardown paths (destructor,
    // CutLoose, Detach) ask GetExistingInstance instead and accept null, since a wrapper may be
    // destroyed after the GUI has ended.
    CFXGui * Gui()
    {
        return g_pFXGuiInstance ? g_pFXGuiInstance : CFXGui::GetInstance();
    }

    CFXWnd * Wrap(IRKGuiWnd2 * a_pWnd)
    {
        return CFXWnd::FromHandle(a_pWnd);
    }

    // A message word seen as a window: a wrapper only for a live window.
    CFXWnd * WrapWord(std::uintptr_t a_Word)
    {
        return CFXWnd::FromHandle(reinterpret_cast<IRKGuiWnd2 *>(a_Word));
    }

    // The cast through 16 bits restores the sign: 0xFFF6 becomes -10, not 65526. Coordinates left
    // of or above the origin depend on it.
    TSI32 SignedLow(std::uintptr_t a_Word)
    {
        return static_cast<TSI16>(a_Word & 0xFFFF);
    }

    TSI32 SignedHigh(std::uintptr_t a_Word)
    {
        return static_cast<TSI16>((a_Word >> 16) & 0xFFFF);
    }

    // Unpacks a position from a message's lParam, x in the low word and y in the high one:
    // 0xFFF60014 gives (20, -10).
    bCPoint PointOf(LPARAM a_lParam)
    {
        return bCPoint(SignedLow(static_cast<std::uintptr_t>(a_lParam)),
                       SignedHigh(static_cast<std::uintptr_t>(a_lParam)));
    }
} // namespace

// Marks the calls that must learn whether the wrapper went, or lost its
// window to WM_NCDESTROY, while they ran.
class CFXWnd::CLifeGuard
{
public:
    // Puts its record at the head of the wrapper's guard list and remembers the former head.
    // Guards live on the stack of the calls they watch, so nested calls (a modal loop inside a
    // handler, say) each have their own record and leave in reverse order.
    explicit CLifeGuard(CFXWnd * a_pWnd) : m_pWnd(a_pWnd), m_Guard{a_pWnd->m_pGuards, false, false}
    {
        a_pWnd->m_pGuards = &m_Guard;
    }
    // Takes the record out of the list by restoring the former head. After a deletion m_pWnd
    // points to freed memory, so the list is then left alone.
    ~CLifeGuard()
    {
        if (!m_Guard.m_bDeleted)
            m_pWnd->m_pGuards = m_Guard.m_pNext;
    }
    // The wrapper's list holds the address of m_Guard inside this very object; a copy would
    // restore the list head a second time.
    CLifeGuard(CLifeGuard const &)             = delete;
    CLifeGuard & operator=(CLifeGuard const &) = delete;

    // Once this is true, no member of the wrapper may be read or called; the answer comes from the
    // guard's own record and so stays readable.
    bool IsDeleted() const { return m_Guard.m_bDeleted; }
    bool IsNcDestroyed() const { return m_Guard.m_bNcDestroyed; }

private:
    CFXWnd *   m_pWnd;
    SLifeGuard m_Guard;
};

// --- the map ---------------------------------------------------------------------------------

// clang-format off
RKX_BEGIN_MESSAGE_MAP(CFXWnd, CFXCmdTarget)
    RKX_ON_MESSAGE(WM_NCDESTROY, EFXGuiSig_Void, OnNcDestroy)
    RKX_ON_MESSAGE(WM_DESTROY, EFXGuiSig_Void, OnDestroy)
    RKX_ON_MESSAGE(WM_CANCELMODE, EFXGuiSig_Void, OnCancelMode)
    RKX_ON_MESSAGE(WM_PAINT, EFXGuiSig_Void, OnPaint)
    RKX_ON_MESSAGE(WM_NCPAINT, EFXGuiSig_Void, OnNcPaint)
    RKX_ON_MESSAGE(WM_ERASEBKGND, EFXGuiSig_DC, OnEraseBkGnd)
    RKX_ON_MESSAGE(WM_MOUSEMOVE, EFXGuiSig_FlagsPoint, OnMouseMove)
    RKX_ON_MESSAGE(WM_LBUTTONUP, EFXGuiSig_FlagsPoint, OnLButtonUp)
    RKX_ON_MESSAGE(WM_LBUTTONDOWN, EFXGuiSig_FlagsPoint, OnLButtonDown)
    RKX_ON_MESSAGE(WM_LBUTTONDBLCLK, EFXGuiSig_FlagsPoint, OnLButtonDblClk)
    RKX_ON_MESSAGE(WM_RBUTTONUP, EFXGuiSig_FlagsPoint, OnRButtonUp)
    RKX_ON_MESSAGE(WM_RBUTTONDOWN, EFXGuiSig_FlagsPoint, OnRButtonDown)
    RKX_ON_MESSAGE(WM_RBUTTONDBLCLK, EFXGuiSig_FlagsPoint, OnRButtonDblClk)
    RKX_ON_MESSAGE(WM_MBUTTONUP, EFXGuiSig_FlagsPoint, OnMButtonUp)
    RKX_ON_MESSAGE(WM_MBUTTONDOWN, EFXGuiSig_FlagsPoint, OnMButtonDown)
    RKX_ON_MESSAGE(WM_MBUTTONDBLCLK, EFXGuiSig_FlagsPoint, OnMButtonDblClk)
    RKX_ON_MESSAGE(WM_XBUTTONUP, EFXGuiSig_FlagsPoint, OnXButtonUp)
    RKX_ON_MESSAGE(WM_XBUTTONDOWN, EFXGuiSig_FlagsPoint, OnXButtonDown)
    RKX_ON_MESSAGE(WM_XBUTTONDBLCLK, EFXGuiSig_FlagsPoint, OnXButtonDblClk)
    RKX_ON_MESSAGE(WM_NCMOUSEMOVE, EFXGuiSig_FlagsPoint, OnNcMouseMove)
    RKX_ON_MESSAGE(WM_NCLBUTTONUP, EFXGuiSig_FlagsPoint, OnNcLButtonUp)
    RKX_ON_MESSAGE(WM_NCLBUTTONDOWN, EFXGuiSig_FlagsPoint, OnNcLButtonDown)
    RKX_ON_MESSAGE(WM_NCLBUTTONDBLCLK, EFXGuiSig_FlagsPoint, OnNcLButtonDblClk)
    RKX_ON_MESSAGE(WM_NCRBUTTONUP, EFXGuiSig_FlagsPoint, OnNcRButtonUp)
    RKX_ON_MESSAGE(WM_NCRBUTTONDOWN, EFXGuiSig_FlagsPoint, OnNcRButtonDown)
    RKX_ON_MESSAGE(WM_NCRBUTTONDBLCLK, EFXGuiSig_FlagsPoint, OnNcRButtonDblClk)
    RKX_ON_MESSAGE(WM_NCMBUTTONUP, EFXGuiSig_FlagsPoint, OnNcMButtonUp)
    RKX_ON_MESSAGE(WM_NCMBUTTONDOWN, EFXGuiSig_FlagsPoint, OnNcMButtonDown)
    RKX_ON_MESSAGE(WM_NCMBUTTONDBLCLK, EFXGuiSig_FlagsPoint, OnNcMButtonDblClk)
    RKX_ON_MESSAGE(WM_NCXBUTTONUP, EFXGuiSig_FlagsPoint, OnNcXButtonUp)
    RKX_ON_MESSAGE(WM_NCXBUTTONDOWN, EFXGuiSig_FlagsPoint, OnNcXButtonDown)
    RKX_ON_MESSAGE(WM_NCXBUTTONDBLCLK, EFXGuiSig_FlagsPoint, OnNcXButtonDblClk)
    RKX_ON_MESSAGE(WM_KEYUP, EFXGuiSig_Key, OnKeyUp)
    RKX_ON_MESSAGE(WM_KEYDOWN, EFXGuiSig_Key, OnKeyDown)
    RKX_ON_MESSAGE(WM_SYSKEYUP, EFXGuiSig_Key, OnSysKeyUp)
    RKX_ON_MESSAGE(WM_SYSKEYDOWN, EFXGuiSig_Key, OnSysKeyDown)
    RKX_ON_MESSAGE(WM_MOVE, EFXGuiSig_MoveSize, OnMove)
    RKX_ON_MESSAGE(WM_SIZE, EFXGuiSig_MoveSize, OnSize)
    RKX_ON_MESSAGE(WM_NCCREATE, EFXGuiSig_NcCreate, OnNcCreate)
    RKX_ON_MESSAGE(WM_CREATE, EFXGuiSig_Create, OnCreate)
    RKX_ON_MESSAGE(WM_NCCALCSIZE, EFXGuiSig_CalcSize, OnNcCalcSize)
    RKX_ON_MESSAGE(WM_NCHITTEST, EFXGuiSig_HitTest, OnNcHitTest)
    RKX_ON_MESSAGE(WM_ACTIVATE, EFXGuiSig_Activate, OnActivate)
    RKX_ON_MESSAGE(WM_SETFOCUS, EFXGuiSig_Focus, OnSetFocus)
    RKX_ON_MESSAGE(WM_KILLFOCUS, EFXGuiSig_Focus, OnKillFocus)
    RKX_ON_MESSAGE(WM_GETMINMAXINFO, EFXGuiSig_MinMaxInfo, OnGetMinMaxInfo)
    RKX_ON_MESSAGE(WM_WINDOWPOSCHANGED, EFXGuiSig_WindowPos, OnWindowPosChanged)
    RKX_ON_MESSAGE(WM_WINDOWPOSCHANGING, EFXGuiSig_WindowPos, OnWindowPosChanging)
    RKX_ON_MESSAGE(WM_DRAWITEM, EFXGuiSig_DrawItem, OnDrawItem)
    RKX_ON_MESSAGE(WM_MEASUREITEM, EFXGuiSig_MeasureItem, OnMeasureItem)
    RKX_ON_MESSAGE(WM_MOUSEWHEEL, EFXGuiSig_MouseWheel, OnMouseWheel)
    RKX_ON_MESSAGE(WM_HSCROLL, EFXGuiSig_Scroll, OnHScroll)
    RKX_ON_MESSAGE(WM_VSCROLL, EFXGuiSig_Scroll, OnVScroll)
    RKX_ON_MESSAGE(WM_MOVING, EFXGuiSig_Sizing, OnMoving)
    RKX_ON_MESSAGE(WM_SIZING, EFXGuiSig_Sizing, OnSizing)
RKX_END_MESSAGE_MAP()
// clang-format on

// --- life and attachment ---------------------------------------------------------------------

CFXWnd::CFXWnd() : m_pWnd(nullptr), m_u32Flags(0), m_iModalResult(0), m_pGuards(nullptr) {}

// Tells the running calls that the wrapper goes before anything else is taken down. Because the
// message procedure is cleared before DestroyWnd, the window's last messages do not come back
// here, and neither OnNcDestroy nor PostNcDestroy runs for a window destroyed this way.
CFXWnd::~CFXWnd()
{
    for (SLifeGuard * pGuard = m_pGuards; pGuard; pGuard = pGuard->m_pNext)
        pGuard->m_bDeleted = true;
    CFXDropTarget::ForgetOwner(this);
    // Out of the window first, so that a window that outlives the wrapper
    // never calls it; then the window goes.
    if (IRKGuiWnd2 * pWnd = CutLoose())
        if (CFXGui * pGui = CFXGui::GetExistingInstance())
            pGui->DestroyWnd(pWnd);
}

// Separates wrapper and window on all sides and hands the window back undestroyed. Unlike Detach
// it also clears the message procedure, though just where that is still this wrapper, so that a
// procedure set by someone else survives.
IRKGuiWnd2 * CFXWnd::CutLoose()
{
    IRKGuiWnd2 * pWnd = m_pWnd;
    if (!pWnd)
        return nullptr;
    if (pWnd->GetMsgProc() == static_cast<IRKGuiMsgProc2 *>(this))
        pWnd->SetMsgProc(nullptr);
    // The map entry is removed only if it names this wrapper; another wrapper filed for the same
    // window since then keeps its place.
    if (CFXGui * pGui = CFXGui::GetExistingInstance())
        if (CFXWndMap * pMap = pGui->GetWndMap(); pMap && pMap->LookupPermanent(pWnd) == this)
            pMap->RemoveHandle(pWnd);
    SetHandle(nullptr);
    return pWnd;
}

// Attachment happens inside the GUI call, not after it: the window gets this wrapper as its
// message procedure, WM_NCCREATE reaches MsgProcW, and WindowCreateHook attaches it. On return
// m_pWnd is therefore already set if all went well, and the code below only checks the outcome.
// The unnamed pointer parameter is ignored.
bool CFXWnd::CreateWindowExW(TSU32 a_u32ExStyle, TSWChar const * a_pClassName, TSWChar const * a_pWindowName,
                             TSU32 a_u32Style, TSI32 a_iX, TSI32 a_iY, TSI32 a_iWidth, TSI32 a_iHeight,
                             CFXWnd * a_pParent, TSI32 a_iID, void *, LPARAM a_lParam)
{
    // Collected in a structure so that PreCreateWindow can change any of the values: the GUI call
    // below reads them back from here, not from the parameters.
    tagUI_CREATESTRUCTW Create{};
    Create.lpCreateParams = a_lParam;
    Create.hInstance      = nullptr;
    // The control identifier travels in the menu field, as Windows does for child windows, and is
    // cast back to an integer for the GUI call.
    Create.hMenu          = reinterpret_cast<void *>(static_cast<std::intptr_t>(a_iID));
    Create.hwndParent     = GetSafeHandle(a_pParent);
    Create.cy             = a_iHeight;
    Create.cx             = a_iWidth;
    Create.y              = a_iY;
    Create.x              = a_iX;
    Create.style          = a_u32Style;
    Create.lpszName       = a_pWindowName;
    Create.lpszClass      = a_pClassName;
    Create.dwExStyle      = a_u32ExStyle;
    if (!PreCreateWindow(Create))
    {
        // A refused creation ends like a destroyed window, so that a wrapper which deletes itself
        // in PostNcDestroy does not leak. Nothing of the wrapper may be touched afterwards.
        PostNcDestroy();
        return false;
    }

    // Must stand before the GUI call, since the creation messages run handlers that can destroy
    // the window and, through PostNcDestroy, the wrapper.
    CLifeGuard   Guard(this);
    IRKGuiWnd2 * pWnd = Gui()->CreateWindowExW(this, Create.dwExStyle, Create.lpszClass, Create.lpszName, Create.style,
                                               Create.x, Create.y, Create.cx, Create.cy, Create.hwndParent,
                                               static_cast<TSI32>(reinterpret_cast<std::intptr_t>(Create.hMenu)),
                                               Create.hInstance, Create.lpCreateParams);
    // Ended during its creation: WM_NCDESTROY ran PostNcDestroy already, which
    // may have deleted the wrapper.
    if (Guard.IsDeleted())
        return false;
    // Success needs both a window and its attachment. A window that came back without m_pWnd
    // naming it is given up below.
    if (pWnd && pWnd == m_pWnd)
        return true;
    if (pWnd)
    {
        // A window the wrapper could not take must not keep calling it.
        if (pWnd->GetMsgProc() == static_cast<IRKGuiMsgProc2 *>(this))
            pWnd->SetMsgProc(nullptr);
        Gui()->DestroyWnd(pWnd);
    }
    // Keeps PostNcDestroy to one run for a failed creation: if WM_NCDESTROY came through,
    // OnNcDestroy has called it already.
    if (!Guard.IsNcDestroyed())
        PostNcDestroy();
    return false;
}

// Turns the rectangle's edges into a position and a size: left 10, top 20, right 110, bottom 70
// become a window at (10, 20) of 100 by 50. No extended style and no creation parameter are
// passed.
bool CFXWnd::CreateWnd(TSWChar const * a_pClassName, TSWChar const * a_pWindowName, TSU32 a_u32Style,
                       tagRECT const & a_Rect, CFXWnd * a_pParent, TSU32 a_u32ID)
{
    return CreateWindowExW(0, a_pClassName, a_pWindowName, a_u32Style, a_Rect.left, a_Rect.top,
                           a_Rect.right - a_Rect.left, a_Rect.bottom - a_Rect.top, a_pParent,
                           static_cast<TSI32>(a_u32ID), nullptr, 0);
}

// The window is destroyed through the GUI; for an attached window that has this wrapper as its
// message procedure, the wrapper lets go of it in OnNcDestroy, and it may be deleted by the time
// this returns.
bool CFXWnd::DestroyWindow()
{
    return m_pWnd && Gui()->DestroyWnd(m_pWnd);
}

// Records the pair on both sides but leaves the window's message procedure as it is, so attaching
// alone does not route messages here; SubclassWindow does that. Refuses null, a window the GUI
// does not know and a wrapper that already holds one. WM_NCCREATE handling relies on it during
// creation.
bool CFXWnd::Attach(IRKGuiWnd2 * a_pWnd)
{
    if (!a_pWnd || m_pWnd)
        return false;
    CFXGui *    pGui = Gui();
    CFXWndMap * pMap = pGui->GetWndMap();
    if (!pMap || !pGui->IsWindow(a_pWnd))
        return false;
    SetHandle(a_pWnd);
    pMap->SetPermanent(a_pWnd, this);
    return true;
}

// Undoes Attach and returns the window, which lives on. The message procedure is not cleared: if
// it is still this wrapper, later messages reach MsgProcW, no longer match m_pWnd and go to the
// default procedure.
IRKGuiWnd2 * CFXWnd::Detach()
{
    IRKGuiWnd2 * pWnd = m_pWnd;
    if (!pWnd)
        return nullptr;
    if (CFXGui * pGui = CFXGui::GetExistingInstance())
        if (CFXWndMap * pMap = pGui->GetWndMap(); pMap && pMap->LookupPermanent(pWnd) == this)
            pMap->RemoveHandle(pWnd);
    SetHandle(nullptr);
    return pWnd;
}

// Takes over an existing window: handle, message procedure and map entry are set together. Refused
// if this wrapper already holds a window, or if the window is not live or already has a message
// procedure, which would otherwise be lost. Null is a special case: PreSubclassWindow runs and the
// answer is true, with no window held.
bool CFXWnd::SubclassWindow(IRKGuiWnd2 * a_pWnd)
{
    if (m_pWnd)
        return false;
    CFXGui * pGui = Gui();
    if (a_pWnd && (!pGui->IsWindow(a_pWnd) || a_pWnd->GetMsgProc()))
        return false;
    // Runs before the handle is set, so an override finds m_pWnd still null.
    PreSubclassWindow();
    if (!a_pWnd)
        return true;
    SetHandle(a_pWnd);
    a_pWnd->SetMsgProc(this);
    CFXWndMap * pMap = pGui->GetWndMap();
    if (!pMap)
    {
        // Without a window map the pair cannot be filed, so both earlier steps are taken back and
        // the window is left with no procedure, as it was found.
        a_pWnd->SetMsgProc(nullptr);
        SetHandle(nullptr);
        return false;
    }
    pMap->SetPermanent(a_pWnd, this);
    return true;
}

// Needs a parent that holds a window. If GetDlgItem answers null, the result is that of
// SubclassWindow for null: true, but without a window, so a caller that needs the control must
// check the handle.
bool CFXWnd::SubclassDlgItem(CFXWnd * a_pParent, TSU32 a_u32ID)
{
    if (!GetSafeHandle(a_pParent) || m_pWnd)
        return false;
    return SubclassWindow(a_pParent->m_pWnd->GetDlgItem(a_u32ID));
}

// The message procedure is cleared while m_pWnd still names the window; Detach then drops the
// handle and the map entry.
IRKGuiWnd2 * CFXWnd::UnsubclassWindow()
{
    if (!m_pWnd)
        return nullptr;
    m_pWnd->SetMsgProc(nullptr);
    return Detach();
}

CFXWnd * CFXWnd::FromHandle(IRKGuiWnd2 * a_pWnd)
{
    CFXWndMap * pMap = Gui()->GetWndMap();
    return pMap ? pMap->FromHandle(a_pWnd) : nullptr;
}

// Asks only for a wrapper filed through SetPermanent, as Attach and SubclassWindow do, and so
// answers null where no such wrapper exists.
CFXWnd * CFXWnd::FromHandlePermanent(IRKGuiWnd2 * a_pWnd)
{
    CFXWndMap * pMap = Gui()->GetWndMap();
    return pMap ? pMap->LookupPermanent(a_pWnd) : nullptr;
}

// --- overridables ----------------------------------------------------------------------------

bool CFXWnd::PreCreateWindow(tagUI_CREATESTRUCTW &)
{
    // An override may change the creation values or answer false to stop the creation;
    // CreateWindowExW then calls PostNcDestroy and fails.
    return true;
}

// The last call a wrapper gets for its window, after WM_NCDESTROY or a failed creation. An
// override may delete the wrapper here, because the callers touch none of its members afterwards.
void CFXWnd::PostNcDestroy() {}

void CFXWnd::PreSubclassWindow() {}

// Overrides move values between controls and members here; UpdateData supplies the exchange object
// and its direction.
void CFXWnd::DoDataExchange(CFXDataExchange *) {}

bool CFXWnd::OnDrop(IRKGuiDataObject2 *, TSU32, tagPOINT, TSU32 *)
{
    return false;
}

bool CFXWnd::OnDragEnter(IRKGuiDataObject2 *, TSU32, tagPOINT, TSU32 *)
{
    return false;
}

bool CFXWnd::OnDragOver(TSU32, tagPOINT, TSU32 *)
{
    return false;
}

bool CFXWnd::OnDragLeave()
{
    return false;
}

// --- messages --------------------------------------------------------------------------------

LRESULT CFXWnd::MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    CFXGui *      pGui   = Gui();
    SFXGuiState * pState = pGui->GetState();
    // Without the shared state Default() would have no message to pass on, so handlers are skipped
    // altogether.
    if (!pState)
        return pGui->DefMsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
    // Messages nest: a handler that sends a message comes through here again. The outer message is
    // kept on the stack and put back afterwards, so that a Default() called after the nested send
    // still passes on the outer message and not the inner one.
    SFXGuiState const Saved = *pState;
    *pState                 = {a_pWnd, a_u32Message, a_wParam, a_lParam};
    // Paired with EndMessage below; the pair is closed only if the same GUI instance is still
    // there.
    pGui->BeginMessage();

    // Attaches before the comparison with m_pWnd below. Otherwise WM_NCCREATE would find no window
    // held and go past the wrapper's own handler.
    if (a_u32Message == WM_NCCREATE)
        WindowCreateHook(a_pWnd, a_u32Message, a_wParam, a_lParam);
    // The wrapper may be gone after this call: nothing of it is used below.
    LRESULT const lResult = a_pWnd && a_pWnd == m_pWnd ? WindowProcW(a_u32Message, a_wParam, a_lParam)
                                                       : pGui->DefMsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);

    // A handler may have ended the framework's GUI instance.
    if (CFXGui * pNow = g_pFXGuiInstance; pNow == pGui && pNow->GetState())
    {
        *pNow->GetState() = Saved;
        pNow->EndMessage();
    }
    return lResult;
}

// Tells whether a class derived from CFXWnd maps the message itself. The walk stops at CFXWnd's
// own map, whose entries do no more than call Default(). WM_COMMAND and WM_NOTIFY count as handled
// because they go through the virtual OnCommand and OnNotify, which the maps do not show.
bool CFXWnd::MapHandlesMessage(TSU32 a_u32Message) const
{
    if (a_u32Message == WM_COMMAND || a_u32Message == WM_NOTIFY)
        return true;
    SFXGuiMsgMap const * const pOwn = CFXWnd::GetThisMessageMap();
    for (SFXGuiMsgMap const * pChain = GetMessageMap(); pChain && pChain != pOwn && pChain->m_pfnGetBaseMap;
         pChain                      = pChain->m_pfnGetBaseMap())
        for (SFXGuiMsgMapEntry const * pEntry = pChain->m_pEntries; pEntry->m_u32Sig != EFXGuiSig_End; ++pEntry)
            if (pEntry->m_u32Message == a_u32Message && pEntry->m_u32Code == 0 && pEntry->m_u32FirstID == 0)
                return true;
    return false;
}

void CFXWnd::WindowCreateHook(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM, LPARAM)
{
    if (a_u32Message == WM_NCCREATE)
        Attach(a_pWnd);
}

// The default procedure runs only for messages that were not handled. That also protects a wrapper
// deleted in OnNcDestroy: its message counts as handled, so no member is used after it.
LRESULT CFXWnd::WindowProcW(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    LRESULT lResult = 0;
    if (!OnWndMsg(a_u32Message, a_wParam, a_lParam, &lResult))
        lResult = DefWindowProcW(a_u32Message, a_wParam, a_lParam);
    return lResult;
}

LRESULT CFXWnd::DefWindowProcW(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    return Gui()->DefMsgProcW(m_pWnd, a_u32Message, a_wParam, a_lParam);
}

// Sends on the message as it arrived, from the shared state, with this wrapper's window. New
// values a handler gave its own parameters are not seen; to pass changed ones, call DefWindowProcW
// directly. Outside of message handling the state does not describe a message meant for this
// window.
LRESULT CFXWnd::Default()
{
    SFXGuiState const * pState = Gui()->GetState();
    if (!pState)
        return 0;
    return DefWindowProcW(pState->m_u32Message, pState->m_wParam, pState->m_lParam);
}

// Splits the command word into identifier and notification code: 0x00010064 is code 1 from control
// 100. The answer is whether OnCmdMsg found a handler.
bool CFXWnd::OnCommand(WPARAM a_wParam, LPARAM)
{
    return OnCmdMsg(static_cast<TSU32>(a_wParam & 0xFFFF), static_cast<TSI32>((a_wParam >> 16) & 0xFFFF), nullptr,
                    nullptr);
}

bool CFXWnd::OnNotify(WPARAM, LPARAM a_lParam, LRESULT * a_pResult)
{
    tagUI_NMHDR * pHeader = reinterpret_cast<tagUI_NMHDR *>(a_lParam);
    if (!pHeader)
        return false;
    // The identifier is asked of the sender, so a sender that is not a live
    // window (a stale or made-up header) is not handled.
    IRKGuiWnd2 * pSender = pHeader->hwndFrom;
    if (!Gui()->IsWindow(pSender))
        return false;
    // Lets a notification handler reach both the header and the place for its result, through the
    // one extra pointer OnCmdMsg carries.
    SFXGuiNotifyRecord Record{a_pResult, pHeader};
    // Puts the message number above the 16-bit code, so that a notification cannot be confused
    // with a command of the same code. With the Windows value 0x4E for WM_NOTIFY, code 5 becomes
    // 0x004E0005, and a negative code -2 becomes 0x004EFFFE.
    TSU32 const        u32Code = (static_cast<TSU32>(WM_NOTIFY) << 16) | (static_cast<TSU32>(pHeader->code) & 0xFFFF);
    return OnCmdMsg(pSender->GetDlgCtrlID(), static_cast<TSI32>(u32Code), &Record, nullptr);
}

// Routes commands and notifications through their virtuals and everything else through the maps.
// False means not handled, and a_pResult is then left untouched. After the handler has run, only
// locals and a_pResult are used, since the wrapper may have been deleted.
bool CFXWnd::OnWndMsg(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult)
{
    LRESULT lResult = 0;
    if (a_u32Message == WM_COMMAND)
    {
        if (!OnCommand(a_wParam, a_lParam))
            return false;
        // A handled command answers 1; OnCommand has no result of its own to pass back.
        lResult = 1;
    }
    else if (a_u32Message == WM_NOTIFY)
    {
        // Checked before the virtual call, so overrides of OnNotify get a header with a sender.
        tagUI_NMHDR const * pHeader = reinterpret_cast<tagUI_NMHDR const *>(a_lParam);
        if (!pHeader || !pHeader->hwndFrom)
            return false;
        if (!OnNotify(a_wParam, a_lParam, &lResult))
            return false;
    }
    else
    {
        SFXGuiMsgMapEntry const * pFound = FindWndMsgEntry(a_u32Message);
        if (!pFound || !DispatchWndMsg(pFound, a_wParam, a_lParam, lResult))
            return false;
    }
    if (a_pResult)
        *a_pResult = lResult;
    return true;
}

// Looks in the cache first, then walks the maps from the class towards its bases, so the nearest
// entry wins. Message 0x005 with a map address ending in 0x1A0 uses record 0x1A5, that is 421.
// Pairs that fall on the same record replace each other, which costs a new walk but no wrong
// answer. Entries are kept by address, so maps must stay in place and unchanged once used.
SFXGuiMsgMapEntry const * CFXWnd::FindWndMsgEntry(TSU32 a_u32Message) const
{
    SFXGuiMsgMap const * pMap = GetMessageMap();
    SMsgCacheRecord &    Record =
        s_arrMsgCache[(a_u32Message ^ static_cast<TSU32>(reinterpret_cast<std::uintptr_t>(pMap))) & 0x1FF];
    if (Record.m_u32Message == a_u32Message && Record.m_pMap == pMap)
        return Record.m_pEntry;
    SFXGuiMsgMapEntry const * pFound = nullptr;
    // A map without a base function ends the walk, and its own entries are not searched.
    for (SFXGuiMsgMap const * pChain = pMap; pChain && pChain->m_pfnGetBaseMap && !pFound;
         pChain                      = pChain->m_pfnGetBaseMap())
        for (SFXGuiMsgMapEntry const * pEntry = pChain->m_pEntries; pEntry->m_u32Sig != EFXGuiSig_End; ++pEntry)
            if (pEntry->m_u32Message == a_u32Message && pEntry->m_u32Code == 0 && pEntry->m_u32FirstID == 0)
            {
                                     // Code and first identifier must be 0 as well, which sets
                                     // plain window messages apart from command and notification
                                     // entries.
                                     pFound = pEntry;
                                     break;
            }
    // Filed under the class's own map, the key of the look-up, so that
    // inherited handlers, and their absence, are found again at once.
    if (pMap)
        Record = {a_u32Message, pFound, pMap};
    return pFound;
}

// Answers a message as CFXWnd's own entry would, without look-up and dispatch. False, with
// a_lResult unchanged, if the message is not one of this group (negative index) or a derived class
// maps it; the caller must then take the normal way.
bool CFXWnd::AnswerByOwnDefault(TSU32 a_u32Message, LRESULT & a_lResult)
{
    TSI32 const iOwn = OwnDefaultIndex(a_u32Message);
    // An entry of a map below this base's handles it otherwise.
    if (iOwn < 0 || MapHandlesMessage(a_u32Message))
        return false;
    a_lResult = AnswerOwnDefault(iOwn);
    return true;
}

// Sets one bit for each of the nine listed messages that no derived map handles. For a class that
// maps only WM_SIZE among them, the bit of WM_SIZE is clear and the other eight are set.
TSU32 CFXWnd::OwnDefaultsUnmapped() const
{
    TSU32 u32Bits = 0;
    for (TSU32 u32Message : {WM_MOVE, WM_SIZE, WM_DESTROY, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_WINDOWPOSCHANGING,
                             WM_GETMINMAXINFO, WM_CREATE, WM_NCCREATE})
        if (!MapHandlesMessage(u32Message))
            u32Bits |= 1u << OwnDefaultIndex(u32Message);
    return u32Bits;
}

LRESULT CFXWnd::AnswerOwnDefault(TSI32 a_iOwn)
{
    // The handlers of this base's own entries for these messages call
    // Default() and answer 0, its value cut to 32 bits (the creation), or
    // whether it is not 0 (the creation's first message), by their
    // signatures (DispatchWndMsg).
    LRESULT const lDefault = Default();
    if (a_iOwn == ms_iOwnCreate)
        return static_cast<TSI32>(lDefault);
    if (a_iOwn == ms_iOwnNcCreate)
        return lDefault != 0 ? 1 : 0;
    return 0;
}

// Unpacks the two message words according to the entry's signature and calls the handler. The
// signature decides the type the stored member pointer is cast back to, so an entry must name the
// one its handler really has. False is left for signatures unknown here.
bool CFXWnd::DispatchWndMsg(SFXGuiMsgMapEntry const * a_pEntry, WPARAM a_wParam, LPARAM a_lParam, LRESULT & a_lResult)
{
    // The maps store handlers as members of CFXCmdTarget, so the call is made through that base.
    CFXCmdTarget * pThis = this;
    FXGuiPmf const pfn   = a_pEntry->m_pfnHandler;
    std::uintptr_t wWord = a_wParam;
    std::uintptr_t lWord = static_cast<std::uintptr_t>(a_lParam);
    // Set first, so that handlers without a return value answer 0.
    a_lResult            = 0;
    switch (a_pEntry->m_u32Sig)
    {
    case EFXGuiSig_Void:
        (pThis->*g_FXGetHandler<EFXGuiSig_Void>(pfn))();
        return true;
    case EFXGuiSig_DC:
        (pThis->*g_FXGetHandler<EFXGuiSig_DC>(pfn))(CFXDC::FromHandle(reinterpret_cast<IRKGuiDC2 *>(wWord)));
        return true;
    case EFXGuiSig_FlagsPoint:
        (pThis->*g_FXGetHandler<EFXGuiSig_FlagsPoint>(pfn))(static_cast<TSU32>(wWord), PointOf(a_lParam));
        return true;
    // The low word of lParam goes in before the high one: 0x00500001 arrives as 1 and 0x50.
    case EFXGuiSig_Key:
        (pThis->*g_FXGetHandler<EFXGuiSig_Key>(pfn))(static_cast<TSU32>(wWord), static_cast<TSU32>(lWord & 0xFFFF),
                                                     static_cast<TSU32>((lWord >> 16) & 0xFFFF));
        return true;
    case EFXGuiSig_MoveSize:
        (pThis->*g_FXGetHandler<EFXGuiSig_MoveSize>(pfn))(static_cast<TSU32>(wWord), SignedLow(lWord),
                                                          SignedHigh(lWord));
        return true;
    // The handler's bool becomes 1 or 0.
    case EFXGuiSig_NcCreate:
        a_lResult =
            (pThis->*g_FXGetHandler<EFXGuiSig_NcCreate>(pfn))(reinterpret_cast<tagUI_CREATESTRUCTW *>(lWord)) ? 1 : 0;
        return true;
    case EFXGuiSig_Create:
        a_lResult = (pThis->*g_FXGetHandler<EFXGuiSig_Create>(pfn))(reinterpret_cast<tagUI_CREATESTRUCTW *>(lWord));
        return true;
    case EFXGuiSig_CalcSize:
        (pThis->*g_FXGetHandler<EFXGuiSig_CalcSize>(pfn))(reinterpret_cast<tagRECT *>(lWord));
        return true;
    case EFXGuiSig_HitTest:
        a_lResult = (pThis->*g_FXGetHandler<EFXGuiSig_HitTest>(pfn))(PointOf(a_lParam));
        return true;
    // The other window is wrapped through WrapWord, so the handler may get null; the same holds
    // for the focus messages.
    case EFXGuiSig_Activate:
        (pThis->*g_FXGetHandler<EFXGuiSig_Activate>(pfn))(static_cast<TSU32>(wWord), WrapWord(lWord));
        return true;
    case EFXGuiSig_Focus:
        (pThis->*g_FXGetHandler<EFXGuiSig_Focus>(pfn))(WrapWord(wWord));
        return true;
    case EFXGuiSig_MinMaxInfo:
        (pThis->*g_FXGetHandler<EFXGuiSig_MinMaxInfo>(pfn))(reinterpret_cast<tagMINMAXINFO *>(lWord));
        return true;
    case EFXGuiSig_WindowPos:
        (pThis->*g_FXGetHandler<EFXGuiSig_WindowPos>(pfn))(reinterpret_cast<tagWINDOWPOS *>(lWord));
        return true;
    case EFXGuiSig_DrawItem:
        (pThis->*g_FXGetHandler<EFXGuiSig_DrawItem>(pfn))(static_cast<TSU32>(wWord),
                                                          reinterpret_cast<tagDRAWITEMSTRUCT *>(lWord));
        return true;
    case EFXGuiSig_MeasureItem:
        (pThis->*g_FXGetHandler<EFXGuiSig_MeasureItem>(pfn))(static_cast<TSU32>(wWord),
                                                             reinterpret_cast<tagMEASUREITEMSTRUCT *>(lWord));
        return true;
    case EFXGuiSig_MouseWheel:
        a_lResult = (pThis->*g_FXGetHandler<EFXGuiSig_MouseWheel>(pfn))(static_cast<TSU32>(wWord & 0xFFFF),
                                                                        static_cast<TSI32>((wWord >> 16) & 0xFFFF),
                                                                        PointOf(a_lParam))
                        ? 1
                        : 0;
        return true;
    // The position has just 16 signed bits here: 40000 would arrive as -25536. For longer ranges
    // the handler must read the position through GetScrollInfo.
    case EFXGuiSig_Scroll:
        (pThis->*g_FXGetHandler<EFXGuiSig_Scroll>(pfn))(SignedLow(wWord), SignedHigh(wWord),
                                                        g_FXWndCast<CFXScrollBar>(WrapWord(lWord)));
        return true;
    case EFXGuiSig_Sizing:
        (pThis->*g_FXGetHandler<EFXGuiSig_Sizing>(pfn))(static_cast<TSU32>(wWord), reinterpret_cast<tagRECT *>(lWord));
        // The handler may have changed the rectangle in place; 1 says the message was processed,
        // as Windows expects for moving and sizing.
        a_lResult = 1;
        return true;
    default:
        // An entry made by hand with a signature of no window message is no
        // handler: the message goes on to the default procedure.
        return false;
    }
}

// --- CFXWnd's own handlers -------------------------------------------------------------------

void CFXWnd::OnNcDestroy()
{
    // The order matters: Default() needs the window still held, Detach then lets it go, and the
    // guards are marked before PostNcDestroy because that may delete the wrapper and m_pGuards
    // with it.
    Default();
    Detach();
    for (SLifeGuard * pGuard = m_pGuards; pGuard; pGuard = pGuard->m_pNext)
        pGuard->m_bNcDestroyed = true;
    // Must stay the last statement, for the same reason.
    PostNcDestroy();
}

void CFXWnd::OnDestroy()
{
    // The value of Default() is dropped here and in the other void handlers; DispatchWndMsg fixes
    // their answer by signature.
    Default();
}

void CFXWnd::OnCancelMode()
{
    Default();
}

void CFXWnd::OnPaint()
{
    Default();
}

void CFXWnd::OnNcPaint()
{
    Default();
}

void CFXWnd::OnEraseBkGnd(CFXDC *)
{
    Default();
}

// Makes handlers that ignore their unpacked arguments: Default() sends on the original words from
// the shared state.
#define TS_DEFAULT_POINT_HANDLER(NAME)                                                                                 \
    void CFXWnd::NAME(TSU32, bCPoint)                                                                                  \
    {                                                                                                                  \
        Default();                                                                                                     \
    }
TS_DEFAULT_POINT_HANDLER(OnMouseMove)
TS_DEFAULT_POINT_HANDLER(OnLButtonUp)
TS_DEFAULT_POINT_HANDLER(OnLButtonDown)
TS_DEFAULT_POINT_HANDLER(OnLButtonDblClk)
TS_DEFAULT_POINT_HANDLER(OnRButtonUp)
TS_DEFAULT_POINT_HANDLER(OnRButtonDown)
TS_DEFAULT_POINT_HANDLER(OnRButtonDblClk)
TS_DEFAULT_POINT_HANDLER(OnMButtonUp)
TS_DEFAULT_POINT_HANDLER(OnMButtonDown)
TS_DEFAULT_POINT_HANDLER(OnMButtonDblClk)
TS_DEFAULT_POINT_HANDLER(OnXButtonUp)
TS_DEFAULT_POINT_HANDLER(OnXButtonDown)
TS_DEFAULT_POINT_HANDLER(OnXButtonDblClk)
TS_DEFAULT_POINT_HANDLER(OnNcMouseMove)
TS_DEFAULT_POINT_HANDLER(OnNcLButtonUp)
TS_DEFAULT_POINT_HANDLER(OnNcLButtonDown)
TS_DEFAULT_POINT_HANDLER(OnNcLButtonDblClk)
TS_DEFAULT_POINT_HANDLER(OnNcRButtonUp)
TS_DEFAULT_POINT_HANDLER(OnNcRButtonDown)
TS_DEFAULT_POINT_HANDLER(OnNcRButtonDblClk)
TS_DEFAULT_POINT_HANDLER(OnNcMButtonUp)
TS_DEFAULT_POINT_HANDLER(OnNcMButtonDown)
TS_DEFAULT_POINT_HANDLER(OnNcMButtonDblClk)
TS_DEFAULT_POINT_HANDLER(OnNcXButtonUp)
TS_DEFAULT_POINT_HANDLER(OnNcXButtonDown)
TS_DEFAULT_POINT_HANDLER(OnNcXButtonDblClk)
#undef TS_DEFAULT_POINT_HANDLER

#define TS_DEFAULT_KEY_HANDLER(NAME)                                                                                   \
    void CFXWnd::NAME(TSU32, TSU32, TSU32)                                                                             \
    {                                                                                                                  \
        Default();                                                                                                     \
    }
TS_DEFAULT_KEY_HANDLER(OnKeyUp)
TS_DEFAULT_KEY_HANDLER(OnKeyDown)
TS_DEFAULT_KEY_HANDLER(OnSysKeyUp)
TS_DEFAULT_KEY_HANDLER(OnSysKeyDown)
#undef TS_DEFAULT_KEY_HANDLER

void CFXWnd::OnMove(TSU32, TSI32, TSI32)
{
    Default();
}

void CFXWnd::OnSize(TSU32, TSI32, TSI32)
{
    Default();
}

bool CFXWnd::OnNcCreate(tagUI_CREATESTRUCTW *)
{
    // The default procedure's answer decides whether the window's creation goes on; an override
    // that does not call it must answer true itself.
    return Default() != 0;
}

TSI32 CFXWnd::OnCreate(tagUI_CREATESTRUCTW *)
{
    // Passes the default procedure's value back to the creation. By the Windows convention -1
    // refuses the window.
    return static_cast<TSI32>(Default());
}

void CFXWnd::OnNcCalcSize(tagRECT *)
{
    Default();
}

TSI32 CFXWnd::OnNcHitTest(bCPoint)
{
    return static_cast<TSI32>(Default());
}

void CFXWnd::OnActivate(TSU32, CFXWnd *)
{
    Default();
}

void CFXWnd::OnSetFocus(CFXWnd *)
{
    Default();
}

void CFXWnd::OnKillFocus(CFXWnd *)
{
    Default();
}

void CFXWnd::OnGetMinMaxInfo(tagMINMAXINFO *)
{
    Default();
}

void CFXWnd::OnWindowPosChanged(tagWINDOWPOS *)
{
    Default();
}

void CFXWnd::OnWindowPosChanging(tagWINDOWPOS *)
{
    Default();
}

void CFXWnd::OnDrawItem(TSU32, tagDRAWITEMSTRUCT *)
{
    Default();
}

void CFXWnd::OnMeasureItem(TSU32, tagMEASUREITEMSTRUCT *)
{
    Default();
}

bool CFXWnd::OnMouseWheel(TSU32, TSI32, bCPoint)
{
    return Default() != 0;
}

void CFXWnd::OnHScroll(TSU32, TSI32, CFXScrollBar *)
{
    Default();
}

void CFXWnd::OnVScroll(TSU32, TSI32, CFXScrollBar *)
{
    Default();
}

void CFXWnd::OnMoving(TSU32, tagRECT *)
{
    Default();
}

void CFXWnd::OnSizing(TSU32, tagRECT *)
{
    Default();
}

// --- forwarders ------------------------------------------------------------------------------

bCString CFXWnd::GetWindowTextA() const
{
    // Without a window the text comes back as a default-made string.
    bCString strText;
    if (m_pWnd)
        m_pWnd->GetWindowTextA(strText);
    return strText;
}

bCUnicodeString CFXWnd::GetWindowTextW() const
{
    bCUnicodeString strText;
    if (m_pWnd)
        m_pWnd->GetWindowTextW(strText);
    return strText;
}

void CFXWnd::SetWindowTextA(bCString const & a_strText)
{
    if (m_pWnd)
        m_pWnd->SetWindowTextA(a_strText);
}

void CFXWnd::SetWindowTextW(bCUnicodeString const & a_strText)
{
    if (m_pWnd)
        m_pWnd->SetWindowTextW(a_strText);
}

TSU32 CFXWnd::GetDlgCtrlID() const
{
    // Without a window the answer is 0xFFFF and not 0, so it does not look like a control whose
    // identifier is 0.
    return m_pWnd ? m_pWnd->GetDlgCtrlID() : 0xFFFF;
}

void CFXWnd::SetDlgCtrlID(TSU32 a_u32ID)
{
    if (m_pWnd)
        m_pWnd->SetDlgCtrlID(a_u32ID);
}

void * CFXWnd::GetUserData() const
{
    return m_pWnd ? reinterpret_cast<void *>(m_pWnd->GetUserData()) : nullptr;
}

void CFXWnd::SetUserData(void * a_pData)
{
    if (m_pWnd)
        m_pWnd->SetUserData(reinterpret_cast<std::uintptr_t>(a_pData));
}

// Makes the queries for related windows, which share their name with the window's own method. Each
// answers null without a window; otherwise the result goes through FromHandle.
#define TS_WRAPPED_QUERY(NAME)                                                                                         \
    CFXWnd * CFXWnd::NAME() const                                                                                      \
    {                                                                                                                  \
        return m_pWnd ? Wrap(m_pWnd->NAME()) : nullptr;                                                                \
    }
TS_WRAPPED_QUERY(GetRoot)
TS_WRAPPED_QUERY(GetParent)
TS_WRAPPED_QUERY(GetPrevSibling)
TS_WRAPPED_QUERY(GetNextSibling)
TS_WRAPPED_QUERY(GetFirstChild)
TS_WRAPPED_QUERY(GetLastChild)
TS_WRAPPED_QUERY(GetFirstSibling)
TS_WRAPPED_QUERY(GetLastSibling)
#undef TS_WRAPPED_QUERY

CFXWnd * CFXWnd::GetDlgItem(TSU32 a_u32ID) const
{
    return m_pWnd ? Wrap(m_pWnd->GetDlgItem(a_u32ID)) : nullptr;
}

CFXWnd * CFXWnd::ChildWindowFromPoint(bCPoint const & a_Point) const
{
    return m_pWnd ? Wrap(m_pWnd->ChildWindowFromPoint(tagPOINT{a_Point.GetX(), a_Point.GetY()})) : nullptr;
}

CFXWnd * CFXWnd::ChildWindowFromPoint(bCPoint const & a_Point, TSU32 a_u32Flags) const
{
    return m_pWnd ? Wrap(m_pWnd->ChildWindowFromPoint(tagPOINT{a_Point.GetX(), a_Point.GetY()}, a_u32Flags)) : nullptr;
}

bool CFXWnd::BringToFront()
{
    return m_pWnd && m_pWnd->BringToFront();
}

bool CFXWnd::SendToBack()
{
    return m_pWnd && m_pWnd->SendToBack();
}

bool CFXWnd::IsWindowEnabled() const
{
    return m_pWnd && m_pWnd->IsWindowEnabled();
}

bool CFXWnd::EnableWindow(bool a_bEnable)
{
    return m_pWnd && m_pWnd->EnableWindow(a_bEnable);
}

CFXWnd * CFXWnd::SetActiveWindow()
{
    return m_pWnd ? Wrap(m_pWnd->SetActiveWindow()) : nullptr;
}

CFXWnd * CFXWnd::SetFocus()
{
    return m_pWnd ? Wrap(m_pWnd->SetFocus()) : nullptr;
}

bool CFXWnd::IsWindowVisible() const
{
    return m_pWnd && m_pWnd->IsWindowVisible();
}

bool CFXWnd::ShowWindow(bool a_bShow)
{
    return m_pWnd && m_pWnd->ShowWindow(a_bShow);
}

void CFXWnd::GetClientRect(bCRect & a_Rect) const
{
    if (m_pWnd)
        m_pWnd->GetClientRect(a_Rect);
}

void CFXWnd::GetWindowRect(bCRect & a_Rect) const
{
    if (m_pWnd)
        m_pWnd->GetWindowRect(a_Rect);
}

void CFXWnd::ClientToScreen(bCPoint & a_Point) const
{
    if (m_pWnd)
        m_pWnd->ClientToScreen(a_Point);
}

void CFXWnd::ClientToScreen(bCRect & a_Rect) const
{
    // The cast picks the rectangle overload instead of the point one; the caller's rectangle is
    // converted in place. The other rectangle conversions do the same.
    if (m_pWnd)
        m_pWnd->ClientToScreen(static_cast<tagRECT &>(a_Rect));
}

void CFXWnd::ClientToWindow(bCPoint & a_Point) const
{
    if (m_pWnd)
        m_pWnd->ClientToWindow(a_Point);
}

void CFXWnd::ClientToWindow(bCRect & a_Rect) const
{
    if (m_pWnd)
        m_pWnd->ClientToWindow(static_cast<tagRECT &>(a_Rect));
}

void CFXWnd::ScreenToClient(bCPoint & a_Point) const
{
    if (m_pWnd)
        m_pWnd->ScreenToClient(a_Point);
}

void CFXWnd::ScreenToClient(bCRect & a_Rect) const
{
    if (m_pWnd)
        m_pWnd->ScreenToClient(static_cast<tagRECT &>(a_Rect));
}

bool CFXWnd::MoveWindow(TSI32 a_iX, TSI32 a_iY, TSI32 a_iWidth, TSI32 a_iHeight)
{
    return m_pWnd && m_pWnd->MoveWindow(a_iX, a_iY, a_iWidth, a_iHeight);
}

bool CFXWnd::SetWindowPos(CFXWnd * a_pInsertAfter, TSI32 a_iX, TSI32 a_iY, TSI32 a_iWidth, TSI32 a_iHeight,
                          TSU32 a_u32Flags)
{
    // The wrapper to insert after is turned into its window handle; SetPosition and SetSize pass
    // null here together with SWP_NOZORDER.
    return m_pWnd && m_pWnd->SetWindowPos(GetSafeHandle(a_pInsertAfter), a_iX, a_iY, a_iWidth, a_iHeight, a_u32Flags);
}

CFXScrollBar * CFXWnd::GetScrollBar(TSI32 a_iBar) const
{
    return m_pWnd ? g_FXWndCast<CFXScrollBar>(Wrap(m_pWnd->GetScrollBar(a_iBar))) : nullptr;
}

bool CFXWnd::GetScrollInfo(TSI32 a_iBar, tagUI_SCROLLINFO * a_pInfo) const
{
    return m_pWnd && m_pWnd->GetScrollInfo(a_iBar, a_pInfo);
}

bool CFXWnd::SetScrollInfo(TSI32 a_iBar, tagUI_SCROLLINFO * a_pInfo)
{
    return m_pWnd && m_pWnd->SetScrollInfo(a_iBar, a_pInfo);
}

bool CFXWnd::EnableScrollBar(TSU32 a_u32Bar, TSU32 a_u32Arrows)
{
    return m_pWnd && m_pWnd->EnableScrollBar(a_u32Bar, a_u32Arrows);
}

bool CFXWnd::ShowScrollBar(TSI32 a_iBar, bool a_bShow)
{
    return m_pWnd && m_pWnd->ShowScrollBar(a_iBar, a_bShow);
}

TSU32 CFXWnd::GetStyle() const
{
    return m_pWnd ? m_pWnd->GetStyle() : 0;
}

bool CFXWnd::ModifyStyle(TSU32 a_u32Remove, TSU32 a_u32Add, TSU32 a_u32PositionFlags)
{
    return m_pWnd && m_pWnd->ModifyStyle(a_u32Remove, a_u32Add, a_u32PositionFlags);
}

TSU32 CFXWnd::GetExStyle() const
{
    return m_pWnd ? m_pWnd->GetExStyle() : 0;
}

LRESULT CFXWnd::SendMessageW(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) const
{
    // m_pWnd is handed on even when null, unlike in the forwarders above; the GUI decides what
    // that means.
    return Gui()->SendMessageW(m_pWnd, a_u32Message, a_wParam, a_lParam);
}

void CFXWnd::PostMessageW(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) const
{
    // CFXGui converts to its module pointer. Without a module the message is dropped, and the
    // caller is not told.
    if (IRKModulePanelkit * pModule = *Gui())
        pModule->PostMessageW(m_pWnd, a_u32Message, a_wParam, a_lParam);
}

// Goes to the direct parent; 0 without a window or a parent, which cannot be told from a handler's
// answer of 0.
LRESULT CFXWnd::SendParentMessageW(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) const
{
    IRKGuiWnd2 * pParent = m_pWnd ? m_pWnd->GetParent() : nullptr;
    return pParent ? Gui()->SendMessageW(pParent, a_u32Message, a_wParam, a_lParam) : 0;
}

IRKGuiFont2 * CFXWnd::GetFont() const
{
    // Asked by message and not by a direct call, so a control that handles WM_GETFONT answers for
    // itself. SetFont goes the same way.
    return m_pWnd ? reinterpret_cast<IRKGuiFont2 *>(m_pWnd->SendMessageW(WM_GETFONT, 0, 0)) : nullptr;
}

void CFXWnd::SetFont(IRKGuiFont2 * a_pFont)
{
    if (m_pWnd)
        m_pWnd->SendMessageW(WM_SETFONT, reinterpret_cast<WPARAM>(a_pFont), 0);
}

// DCX_CACHE is added whatever the caller passes. The device context obtained here is to be given
// back through ReleaseDC.
CFXDC * CFXWnd::GetDCEx(TSU32 a_u32Flags) const
{
    return m_pWnd ? CFXDC::FromHandle(m_pWnd->GetDCEx(a_u32Flags | DCX_CACHE)) : nullptr;
}

CFXDC * CFXWnd::GetDC() const
{
    return GetDCEx(DCX_CACHE);
}

CFXDC * CFXWnd::GetWindowDC() const
{
    return GetDCEx(DCX_CACHE | DCX_WINDOW);
}

bool CFXWnd::ReleaseDC(CFXDC * a_pDC) const
{
    if (!a_pDC)
        return false;
    // Drops one reference of the underlying device context; the wrapper object itself is not
    // deleted. The answer is true even if the wrapper holds no context, and this window is not
    // consulted.
    if (IRKGuiDC2 * pDC = a_pDC->GetSafeHandle())
        pDC->Release();
    return true;
}

// --- own logic -------------------------------------------------------------------------------

CFXWnd * CFXWnd::GetDesktopWindow()
{
    return Wrap(Gui()->GetDesktopWindow());
}

CFXWnd * CFXWnd::GetActiveWindow()
{
    return Wrap(Gui()->GetActiveWindow());
}

CFXWnd * CFXWnd::GetFocus()
{
    return Wrap(Gui()->GetFocusWindow());
}

// Descends from the desktop, asking each window for its child at the point until none is found,
// and so answers the deepest one. Invisible, disabled and transparent children are passed over;
// where no child is hit at all, the desktop window is the answer.
CFXWnd * CFXWnd::WindowFromPoint(bCPoint const & a_Point)
{
    IRKGuiWnd2 *   pWnd = Gui()->GetDesktopWindow();
    tagPOINT const Point{a_Point.GetX(), a_Point.GetY()};
    while (pWnd)
    {
        IRKGuiWnd2 * pChild =
            pWnd->ChildWindowFromPoint(Point, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED | CWP_SKIPTRANSPARENT);
        // A window that answers itself would hold the walk forever.
        if (!pChild || pChild == pWnd)
            break;
        pWnd = pChild;
    }
    return Wrap(pWnd);
}

bool CFXWnd::IsChild(CFXWnd const * a_pOther) const
{
    IRKGuiWnd2 * pOther = GetSafeHandle(a_pOther);
    // Only direct children count: a grandchild answers false. The comparison is made on windows,
    // so it does not matter which wrapper names them.
    return m_pWnd && pOther && pOther->GetParent() == m_pWnd;
}

bool CFXWnd::IsActiveWindow() const
{
    // Compares wrappers and not windows, so it is true only if FromHandle gives back this very
    // object for the active window. HasFocus works the same way.
    return GetActiveWindow() == this;
}

bool CFXWnd::HasFocus() const
{
    return GetFocus() == this;
}

bool CFXWnd::HasStyle(TSU32 a_u32Bits) const
{
    // All the bits asked for must be set: style 6 asked for bits 3 gives 2 and so false. A mask of
    // 0 is always true.
    return (GetStyle() & a_u32Bits) == a_u32Bits;
}

bool CFXWnd::HasExStyle(TSU32 a_u32Bits) const
{
    return (GetExStyle() & a_u32Bits) == a_u32Bits;
}

bool CFXWnd::EnableStyle(TSU32 a_u32Bits, bool a_bOn)
{
    // The same bits go either to the add or to the remove side: switching on passes remove 0,
    // switching off passes add 0.
    return ModifyStyle(a_bOn ? 0 : a_u32Bits, a_bOn ? a_u32Bits : 0, 0);
}

bool CFXWnd::ModifyExStyle(TSU32 a_u32Remove, TSU32 a_u32Add, TSU32)
{
    if (!m_pWnd)
        return false;
    // Adds first and removes second, so a bit named in both is cleared. From 5, adding 2 and
    // removing 1 gives 7 and then 6. The position flags are ignored, unlike in ModifyStyle.
    m_pWnd->SetExStyle((m_pWnd->GetExStyle() | a_u32Add) & ~a_u32Remove);
    return true;
}

bool CFXWnd::EnableExStyle(TSU32 a_u32Bits, bool a_bOn)
{
    return a_bOn ? ModifyExStyle(0, a_u32Bits, 0) : ModifyExStyle(a_u32Bits, 0, 0);
}

bool CFXWnd::CenterWindow()
{
    IRKGuiWnd2 * pParent = m_pWnd ? m_pWnd->GetParent() : nullptr;
    if (!pParent)
        return false;
    tagRECT ParentRect{}, ClientRect{};
    pParent->GetWindowRect(ParentRect);
    m_pWnd->GetClientRect(ClientRect);
    // Half of the space left over between the parent's window size and this window's client size.
    // A parent of 800 by 600 and a client area of 200 by 100 give (300, 250). The parent's own
    // origin is not added, so the result is relative to the parent; a window wider than its parent
    // gets a negative x.
    TSI32 const iX = ((ParentRect.right - ParentRect.left) - (ClientRect.right - ClientRect.left)) / 2;
    TSI32 const iY = ((ParentRect.bottom - ParentRect.top) - (ClientRect.bottom - ClientRect.top)) / 2;
    // The zero width and height are placeholders: SWP_NOSIZE makes the call ignore them.
    return m_pWnd->SetWindowPos(nullptr, iX, iY, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bCPoint CFXWnd::GetPosition() const
{
    if (!m_pWnd)
        return bCPoint(0, 0);
    tagRECT Rect{};
    m_pWnd->GetWindowRect(Rect);
    // With a parent the screen position becomes one in the parent's client area: a window at (150,
    // 120) whose parent's client area begins at (100, 100) answers (50, 20). Without a parent it
    // stays a screen position.
    if (IRKGuiWnd2 * pParent = m_pWnd->GetParent())
        pParent->ScreenToClient(Rect);
    return bCPoint(Rect.left, Rect.top);
}

bCPoint CFXWnd::GetSize() const
{
    if (!m_pWnd)
        return bCPoint(0, 0);
    tagRECT Rect{};
    m_pWnd->GetWindowRect(Rect);
    // The outer size, frame included, taken from the window rectangle and not from the client
    // area.
    return bCPoint(Rect.right - Rect.left, Rect.bottom - Rect.top);
}

void CFXWnd::SetPosition(bCPoint const & a_Position)
{
    SetWindowPos(nullptr, a_Position.GetX(), a_Position.GetY(), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CFXWnd::SetSize(bCPoint const & a_Size)
{
    SetWindowPos(nullptr, 0, 0, a_Size.GetX(), a_Size.GetY(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CFXWnd::OffsetWindow(TSI32 a_iX, TSI32 a_iY)
{
    // Reads the position in the parent's coordinates and writes it back shifted, so a move by (5,
    // -3) from (50, 20) ends at (55, 17).
    bCPoint const Position = GetPosition();
    SetPosition(bCPoint(Position.GetX() + a_iX, Position.GetY() + a_iY));
}

// The exchange object lives for this one call, and a_bSave gives its direction. The result is true
// whatever the override of DoDataExchange found, so it says nothing about the values.
bool CFXWnd::UpdateData(bool a_bSave)
{
    CFXDataExchange DX(this, a_bSave);
    DoDataExchange(&DX);
    return true;
}

// Runs device steps until EndModalLoop clears the continue flag, the window or the wrapper goes,
// or the GUI is ending. A wrapper runs one loop at a time; a second call, or one without a window,
// gets ms_iModalRefused at once. The unnamed argument is ignored.
TSI32 CFXWnd::RunModalLoop(TSU32)
{
    if (!m_pWnd || (m_u32Flags & ms_u32ModalRunning))
        return ms_iModalRefused;
    m_u32Flags |= ms_u32ModalRunning | ms_u32ModalContinue;
    m_pWnd->BeginModal();
    CLifeGuard Guard(this);
    while (m_u32Flags & ms_u32ModalContinue)
    {
        // The window ended during the last step: nothing is left to wait for.
        if (!m_pWnd)
            break;
        // Fetched anew for every step, because a handler run by the last step may have ended the
        // GUI or its device.
        IRKModulePanelkit * pModule = *Gui();
        IRKGuiDevice2 *     pDevice = pModule ? pModule->GetDevice() : nullptr;
        CFXGui const *      pGui    = CFXGui::GetExistingInstance();
        if (!pDevice || (pGui && pGui->IsEndingModals()))
        {
            m_u32Flags &= ~ms_u32ModalContinue;
            m_iModalResult = ms_iModalRefused;
            break;
        }
        // Handlers run inside this step, so anything may have happened when it returns. The
        // deletion check has to come before the loop condition, which reads a member.
        pDevice->DoModal();
        // The wrapper itself went during the step.
        if (Guard.IsDeleted())
            return ms_iModalRefused;
    }
    // Matches BeginModal; a window that has gone in the meantime is skipped.
    if (m_pWnd)
        m_pWnd->EndModal();
    m_u32Flags &= ~(ms_u32ModalRunning | ms_u32ModalContinue);
    return m_iModalResult;
}

void CFXWnd::EndModalLoop(TSI32 a_iResult)
{
    // Only clears the flag; the loop sees it when the current device step returns, so code after
    // this call still runs with the window in place. A call made before the loop starts does not
    // stop it, since RunModalLoop sets the flag again.
    m_u32Flags &= ~ms_u32ModalContinue;
    m_iModalResult = a_iResult;
}
