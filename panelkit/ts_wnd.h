#ifndef TS_WND_H_INCLUDED
#define TS_WND_H_INCLUDED

// CRKWnd: the window of the GUI module, one node of the window tree. It has a
// position relative to its parent's client area, a client rectangle inside
// it, a z-order among its siblings (the first child is the front), a text,
// an identifier, a few style flags, an optional host procedure and the
// elements that make its look. Frames and controls derive from it.
//
// A window belongs to the module object that existed when it was made: the
// module knows it as live from construction until its destructor, so window
// pointers in message words and arguments can be checked. Destruction clears
// every module state that names the window (active, focus, hover, capture,
// modal, drag target), drops its posted messages and detaches the device
// contexts made for it, whatever its procedure did with WM_DESTROY.

#include <vector>

#include "bedrock/kernel/ts_unicodestring.h"
#include "panelkit/ts_element.h"
#include "panelkit/ts_guiwnd.h"
#include "panelkit/ts_wndtreestamp.h"

class CRKGuiModule2;
class CRKWndClass;
class CRKDC;
struct SRKScreenPlace;

// What a parent's walk over its children knows of the parent for each
// child's paint: its client area's screen origin, its window rectangle on
// the screen (from GetScreenOrigin), and whether it and every ancestor are
// enabled (IsWindowEnabled).
struct SRKParentPaint
{
    tagPOINT m_ClientOrigin;
    tagRECT  m_Rect;
    bool     m_bEnabled;
};
class bCRect;

// The deepest a window may sit below its root: creation and re-parenting
// that would go deeper fail, so that the walks over the tree (painting,
// cancelling, theme changes, destruction) stay within the stack.
constexpr TSI32 RK_MAX_WINDOW_DEPTH = 256;

// Reads of the module's windows from outside the module: the module exports
// no type information of its windows, which the sanitizers' type checks of
// a member access, a cast or a function's type there would need (gcc checks
// no function types).
#if defined(__clang__)
#define RK_WND_OUTSIDE_READ __attribute__((no_sanitize("vptr", "function")))
#else
#define RK_WND_OUTSIDE_READ __attribute__((no_sanitize("vptr")))
#endif

class CRKWnd : public CRKUnknown, public IRKGuiWnd2
{
public:
    CRKWnd();
    ~CRKWnd() override;

    TSU32 QueryInterface(RKGUID const & a_ID, void ** a_ppOut) override;

    // --- IRKGuiWnd2 ----------------------------------------------------------

    IRKGuiWnd2 *     Duplicate(TSI32 a_iUnused) override;
    IRKGuiWnd2 *     GetRoot() override;
    IRKGuiWnd2 *     GetParent() override;
    IRKGuiWnd2 *     GetPrevSibling() override;
    IRKGuiWnd2 *     GetNextSibling() override;
    IRKGuiWnd2 *     GetFirstChild() override;
    IRKGuiWnd2 *     GetLastChild() override;
    IRKGuiWnd2 *     GetFirstSibling() override;
    IRKGuiWnd2 *     GetLastSibling() override;
    IRKGuiWnd2 *     GetDlgItem(TSU32 a_u32ID) override;
    IRKGuiWnd2 *     ChildWindowFromPoint(tagPOINT const & a_Point) override;
    IRKGuiWnd2 *     ChildWindowFromPoint(tagPOINT const & a_Point, TSU32 a_u32Flags) override;
    bool             SetParent(IRKGuiWnd2 * a_pParent) override;
    bool             BringToFront() override;
    bool             SendToBack() override;
    void             GetWindowTextA(bCString & a_strOut) override;
    void             GetWindowTextW(bCUnicodeString & a_strOut) override;
    void             SetWindowTextA(bCString const & a_strText) override;
    void             SetWindowTextW(bCUnicodeString const & a_strText) override;
    TSU32            GetDlgCtrlID() override { return m_u32ID; }
    TSU32            SetDlgCtrlID(TSU32 a_u32ID) override { return m_u32ID = a_u32ID; }
    TSU32            GetStyle() override;
    TSU32            GetExStyle() override { return m_u32ExStyle; }
    TSU32            SetExStyle(TSU32 a_u32ExStyle) override { return m_u32ExStyle = a_u32ExStyle; }
    bool             ModifyStyle(TSU32 a_u32Remove, TSU32 a_u32Add, TSU32 a_u32PositionFlags) override;
    std::uintptr_t   GetUserData() override { return m_UserData; }
    std::uintptr_t   SetUserData(std::uintptr_t a_Data) override;
    bool             IsWindowVisible() override;
    bool             ShowWindow(bool a_bShow) override;
    void             GetClientRect(tagRECT & a_Rect) override;
    void             GetWindowRect(tagRECT & a_Rect) override;
    void             ClientToScreen(tagRECT & a_Rect) override;
    void             ClientToScreen(tagPOINT & a_Point) override;
    void             ClientToWindow(tagRECT & a_Rect) override;
    void             ClientToWindow(tagPOINT & a_Point) override;
    void             ScreenToClient(tagRECT & a_Rect) override;
    void             ScreenToClient(tagPOINT & a_Point) override;
    bool             MoveWindow(TSI32 a_iX, TSI32 a_iY, TSI32 a_iWidth, TSI32 a_iHeight) override;
    bool             SetWindowPos(IRKGuiWnd2 * a_pInsertAfter, TSI32 a_iX, TSI32 a_iY, TSI32 a_iWidth, TSI32 a_iHeight,
                                  TSU32 a_u32Flags) override;
    IRKGuiWnd2 *     GetScrollBar(TSI32 a_iBar) override;
    bool             EnableScrollBar(TSU32 a_u32Bar, TSU32 a_u32Arrows) override;
    bool             ShowScrollBar(TSI32 a_iBar, bool a_bShow) override;
    bool             SetScrollInfo(TSI32 a_iBar, tagUI_SCROLLINFO * a_pInfo) override;
    bool             GetScrollInfo(TSI32 a_iBar, tagUI_SCROLLINFO * a_pInfo) override;
    bool             IsWindowEnabled() override;
    bool             EnableWindow(bool a_bEnable) override;
    IRKGuiWnd2 *     SetActiveWindow() override;
    IRKGuiWnd2 *     SetFocus() override;
    IRKGuiDC2 *      GetDCEx(TSU32 a_u32Flags) override;
    IRKGuiMsgProc2 * GetMsgProc() override { return m_pMsgProc; }
    IRKGuiMsgProc2 * SetMsgProc(IRKGuiMsgProc2 * a_pProc) override
    {
        m_u8QuietKnown = 0;
        if (a_pProc != m_pMsgProc)
            NoteLayoutChange(m_pParent);
        return m_pMsgProc = a_pProc;
    }
    LRESULT          SendMessageW(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;
    bool             PostMessageW(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;
    bool             BeginModal() override;
    void             EndModal() override;
    TSI32            GetElementCount() override;
    IRKGuiElement2 * GetElement(TSU32 a_u32Index) override;
    void             GetClassNameA(bCString & a_strOut) override;
    void             GetClassNameW(bCUnicodeString & a_strOut) override;

    // --- the window's own operations ---------------------------------------------

protected:
    // Unlinks the window from its parent, then Destroy.
    void OnFinalRelease() override;

public:
    virtual bCUnicodeString GetTitle();
    // Replaces the text; no message.
    virtual void SetTitle(bCUnicodeString const & a_strText);
    // Replaces the element array by a copy of the other window's.
    virtual void          CopyLookFrom(CRKWnd * a_pOther);
    virtual bool          Create(IRKGuiMsgProc2 * a_pProc, TSU32 a_u32ExStyle, TSWChar const * a_pClassName,
                                 TSWChar const * a_pText, TSU32 a_u32Style, TSI32 a_iX, TSI32 a_iY, TSI32 a_iWidth,
                                 TSI32 a_iHeight, CRKWnd * a_pParent, TSU32 a_u32ID, void * a_pReserved, LPARAM a_lParam,
                                 bool a_bCopyClassLook);
    virtual void          Destroy();
    virtual void          OnCreate() {}
    virtual void          OnDestroy();
    virtual CRKWndClass * GetWndClass() { return nullptr; }
    virtual void          OnSetCursor(CRKWnd * a_pWnd, TSI32 a_iHitCode, TSU32 a_u32Message);
    virtual bool          InitElements();
    virtual void          InitDefaultLook();
    virtual void          InitCustomLook() {}
    virtual void          OnThemeChanged();
    virtual void          OnAttach() {}
    virtual void          OnDetach() {}
    virtual bool          RouteInput(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult);
    virtual bool          RouteMouseInput(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult);
    virtual bool          RouteKeyInput(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult);
    virtual bool          OnKeyMessage(TSU32, WPARAM, LPARAM) { return false; }
    virtual bool          OnMouseMessage(TSU32, WPARAM, LPARAM) { return false; }
    virtual bool          OnNcMouseMessage(TSU32, WPARAM, LPARAM) { return false; }
    virtual bool          CanActivate() { return !m_bChild; }
    virtual bool          CanFocus();
    virtual void          OnActivate(CRKWnd *, TSU32) {}
    virtual void          OnSetFocus(CRKWnd *) {}
    virtual void          OnKillFocus(CRKWnd *) {}
    // The default procedure: true when handled, the answer then in the result.
    virtual bool  WindowProc(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult);
    virtual bool  NcCreate(tagUI_CREATESTRUCTW a_Create);
    virtual void  NcDestroy();
    virtual void  RecalcClientRect();
    virtual TSI32 HitTest(TSI32 a_iX, TSI32 a_iY);
    virtual bool  OnNcCreate() { return true; }
    virtual void  OnNcDestroy() {}
    virtual void  OnNcCalcSize(tagRECT & a_Rect);
    virtual TSI32 OnNcHitTest(TSI32 a_iX, TSI32 a_iY);
    virtual bool  OnHScroll(TSU32, TSU32, CRKWnd *) { return false; }
    virtual bool  OnVScroll(TSU32, TSU32, CRKWnd *) { return false; }
    virtual void  OnPaint(IRKGuiDC2 * a_pDC);
    virtual void  OnPaintFrame(IRKGuiDC2 * a_pDC);
    // True for a kind whose OnPaintFrame may draw without a border: the
    // frame's paint takes no context for a window that would draw nothing
    // with it. A kind that draws its frame itself answers true.
    virtual bool PaintsOwnFrame() const { return false; }
    virtual void OnPaintBackground(IRKGuiDC2 *) {}
    // Paints the window as its WM_PAINT would (the background, the client
    // area with the children, the frame) without the three paint messages,
    // for a kind whose painting nothing else can hear or see the contexts
    // of; false, having done nothing, where the messages are needed. The
    // parent's walk over its children asks it first and hands it what it
    // knows of the parent, so that no child walks up to the screen again.
    // False here.
    virtual bool PaintWithoutMessages(SRKParentPaint const &) { return false; }
    virtual bool IsTransparent() { return (m_u32ExStyle & WS_EX_TRANSPARENT) != 0; }
    virtual void OnGetMinMaxInfo(tagMINMAXINFO *) {}
    // True for a kind whose own procedure does more with a_u32Message than
    // this base's. Asked only of the messages the module may leave out
    // (WM_WINDOWPOSCHANGING and WM_GETMINMAXINFO before a new window's first
    // placement, which this base's procedure answers without any effect) or
    // may hand to it alone (WM_WINDOWPOSCHANGED and the paint messages,
    // WM_PAINT, WM_ERASEBKGND and WM_NCPAINT) or leave out where nothing
    // else hears them (WM_MOVE and WM_SIZE, which this base's procedure does
    // nothing with); false here. A kind whose WindowProc handles one of
    // these messages itself answers true for it.
    virtual bool HandlesOwnMessage(TSU32) const { return false; }
    virtual void ApplyCreateStyle(TSU32 a_u32Style, TSU32 a_u32ExStyle);
    virtual bool ApplyStyleChange(TSU32 a_u32Style, TSU32 & a_u32PositionFlags);

    // --- services ------------------------------------------------------------------

    // The one positioning routine behind SetWindowPos, MoveWindow and every
    // internal move. The insert-after value is a window of this module or one
    // of HWND_TOP, HWND_BOTTOM, HWND_TOPMOST, HWND_NOTOPMOST.
    bool SetWindowPosition(TSU32 a_u32Flags, IRKGuiWnd2 * a_pInsertAfter, TSI32 a_iX, TSI32 a_iY, TSI32 a_iWidth,
                           TSI32 a_iHeight);
    // The routine after the quiet case; a_bAskFirst sends WM_WINDOWPOSCHANGING
    // before the move (the flags go into the records as given).
    bool PlaceWindow(TSU32 a_u32Flags, IRKGuiWnd2 * a_pInsertAfter, TSI32 a_iX, TSI32 a_iY, TSI32 a_iWidth,
                     TSI32 a_iHeight, bool a_bAskFirst);
    // True for a call of it that would change nothing and send nothing.
    bool IsQuietStay(TSU32 a_u32Flags, TSI32 a_iX, TSI32 a_iY, TSI32 a_iWidth, TSI32 a_iHeight);
    // GetWindowRect followed by the parent's ScreenToClient, in one step.
    void GetRectInParent(tagRECT & a_Rect) const;
    // The deepest window under a point given relative to this window's
    // origin; null outside it. Flags CWP_SKIPINVISIBLE, CWP_SKIPDISABLED,
    // CWP_SKIPTRANSPARENT.
    CRKWnd * WindowFromPointDeep(TSI32 a_iX, TSI32 a_iY, TSU32 a_u32Flags);
    // Moves a rectangle given relative to the window rectangle of one window
    // (null: the root of the other) so that it is relative to the other's.
    static bool MapWindowRect(CRKWnd * a_pFrom, CRKWnd * a_pTo, bCRect * a_pRect);

    // Sends a message: the host procedure's answer when there is one, else
    // the default procedure's (-1 when not handled). The window stays alive
    // until the procedure has returned, even when it gives up its last
    // reference inside.
    LRESULT Send(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam);
    // Send for a message of ProcHears' short list that the module sends on
    // its own (the cancel of the modes): where nothing but the default
    // procedure would hear it, it goes there directly, with the same answer
    // and the same hold.
    LRESULT SendOrDefault(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam);
    // Send for a caller that holds the window already (a walk over the
    // children, the window's own procedure), without a hold of its own.
    LRESULT Dispatch(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam);
    // The default handling of WM_WINDOWPOSCHANGED: WM_MOVE where the window
    // moved, then WM_SIZE where its size changed, each to the window where
    // anything but this base's procedure (which does nothing with them)
    // would hear it.
    void SendMoveSizeReports(tagWINDOWPOS const & a_Pos);
    // True when a_u32Message sent to this window would reach nothing but
    // this base's default procedure: the procedure installed (if any) does
    // not hear it and the kind does not handle it.
    bool ReachesOnlyDefault(TSU32 a_u32Message);
    // Dispatch for the paint messages (WM_PAINT, WM_ERASEBKGND, WM_NCPAINT):
    // where the installed procedure does not hear the message it goes to
    // this window's own procedure directly, as that procedure would have
    // handed it on, and where the kind's procedure does not handle it
    // either (HandlesOwnMessage), to this base's handling of it.
    LRESULT DispatchPaint(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam);
    // The installed procedure's HearsMessage (false without one). Its false
    // answers for the messages the module asks on every move and paint, and
    // for the cancel of the modes at every window's end, are kept while it
    // stays installed.
    bool ProcHears(TSU32 a_u32Message);
    // True when no procedure is installed, or when the installed one is
    // known (from its answers at an earlier paint) to hear none of WM_PAINT,
    // WM_ERASEBKGND and WM_NCPAINT: then the three messages would reach
    // nothing but the kind's own handling, and would ask the procedure
    // nothing either.
    bool PaintMessagesUnheard() const
    {
        return !m_pMsgProc || (m_u8QuietKnown & ms_u8PaintQuietBits) == ms_u8PaintQuietBits;
    }
    // What this window's walk over its children hands each child's paint.
    SRKParentPaint MakeParentPaint();
    // The default procedure with the result preset to -1.
    LRESULT DefaultProc(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam);
    // WM_COMMAND with the code to the parent (or the window itself).
    LRESULT SendCommand(TSU16 a_u16Code);
    // WM_NOTIFY to the parent (or the window itself); a null record means one
    // of the sender's own.
    LRESULT SendNotify(tagUI_NMHDR * a_pRecord, TSI32 a_iCode);
    // The border elements, untinted, state 0 (3 when disabled); the element
    // under the tracked hit code in state 2.
    void PaintBorder(CRKDC * a_pDC, TSI32 a_iTrackedHit);

    // Tree links for the module's walks.
    CRKWnd * GetParentWnd() const { return m_pParent; }
    CRKWnd * GetFirstChildWnd() const { return m_pFirstChild; }
    CRKWnd * GetNextSiblingWnd() const { return m_pNext; }
    CRKWnd * GetPrevSiblingWnd() const { return m_pPrev; }
    CRKWnd * GetLastChildWnd() const { return m_pLastChild; }
    CRKWnd * GetRootWnd();
    // The same links and the user data for a reader outside the module.
    RK_WND_OUTSIDE_READ static CRKWnd *       ParentOf(CRKWnd const * a_pWnd) { return a_pWnd->m_pParent; }
    RK_WND_OUTSIDE_READ static CRKWnd *       FirstChildOf(CRKWnd const * a_pWnd) { return a_pWnd->m_pFirstChild; }
    RK_WND_OUTSIDE_READ static CRKWnd *       NextSiblingOf(CRKWnd const * a_pWnd) { return a_pWnd->m_pNext; }
    RK_WND_OUTSIDE_READ static std::uintptr_t UserDataOf(CRKWnd const * a_pWnd) { return a_pWnd->m_UserData; }
    // The rectangle in the parent's client area (GetRectInParent) and the
    // client area's size (GetClientRect's), for a layout that reads them of
    // every child without a call; the sums wrap as the module's do.
    RK_WND_OUTSIDE_READ static tagRECT RectInParentOf(CRKWnd const * a_pWnd)
    {
        return {a_pWnd->m_iX, a_pWnd->m_iY,
                static_cast<TSI32>(static_cast<TSU32>(a_pWnd->m_iX) + static_cast<TSU32>(a_pWnd->m_iWidth)),
                static_cast<TSI32>(static_cast<TSU32>(a_pWnd->m_iY) + static_cast<TSU32>(a_pWnd->m_iHeight))};
    }
    RK_WND_OUTSIDE_READ static TSI32 ClientWidthOf(CRKWnd const * a_pWnd) { return a_pWnd->m_iClientWidth; }
    RK_WND_OUTSIDE_READ static TSI32 ClientHeightOf(CRKWnd const * a_pWnd) { return a_pWnd->m_iClientHeight; }
    // A window's layout stamp as a parent: a count raised by every change of
    // what the layout of its children reads (a child's rectangle, visibility,
    // style or procedure and its anchors and dock, which the engine notes,
    // and the window's own client size). A layout that keeps what it found
    // compares the stamp. A change of the child the parent's layout is
    // moving (its mover) is the layout's own; every other one raises the
    // count of outside changes too, by which a layout tells that nothing but
    // its own moves ran while it laid out.
    RK_WND_OUTSIDE_READ static TSU64 LayoutStampOf(CRKWnd const * a_pWnd) { return a_pWnd->m_u64LayoutStamp; }
    RK_WND_OUTSIDE_READ static TSU64 LayoutOutsideOf(CRKWnd const * a_pWnd) { return a_pWnd->m_u64LayoutOutside; }
    RK_WND_OUTSIDE_READ static void  NoteLayoutInput(CRKWnd * a_pParent, CRKWnd const * a_pChild)
    {
        if (!a_pParent)
            return;
        ++a_pParent->m_u64LayoutStamp;
        if (!a_pChild || a_pChild != a_pParent->m_pLayoutMover)
            ++a_pParent->m_u64LayoutOutside;
    }
    RK_WND_OUTSIDE_READ static void NoteLayoutChange(CRKWnd * a_pParent) { NoteLayoutInput(a_pParent, nullptr); }
    RK_WND_OUTSIDE_READ static void SetLayoutMoverOf(CRKWnd * a_pParent, CRKWnd const * a_pChild)
    {
        a_pParent->m_pLayoutMover = a_pChild;
    }
    // A child window never activates (the base's CanActivate is false for
    // it and no kind widens it), so a move of it that keeps its rectangle
    // and asks nothing first is a quiet stay.
    RK_WND_OUTSIDE_READ static bool             IsChildWindowOf(CRKWnd const * a_pWnd) { return a_pWnd->m_bChild; }
    RK_WND_OUTSIDE_READ static IRKGuiMsgProc2 * MsgProcOf(CRKWnd const * a_pWnd) { return a_pWnd->m_pMsgProc; }
    // Whether a_pWnd is this window or lies below it.
    bool  IsSelfOrAncestorOf(CRKWnd const * a_pWnd) const;
    TSI32 GetDepth() const;
    // Levels below the window (0 for a window without children).
    TSI32 GetSubtreeHeight() const;

    bool HasVisibleFlag() const { return m_bVisible; }
    bool HasEnabledFlag() const { return m_bEnabled; }
    bool HasBorder() const { return m_bBorder; }
    // WS_CHILD at creation: the window never becomes the active window.
    bool  IsChildStyle() const { return m_bChild; }
    bool  IsNonClientChild() const { return m_bNonClientChild; }
    void  SetNonClientChild(bool a_bSet) { m_bNonClientChild = a_bSet; }
    TSI32 GetX() const { return m_iX; }
    TSI32 GetY() const { return m_iY; }
    TSI32 GetWidth() const { return m_iWidth; }
    TSI32 GetHeight() const { return m_iHeight; }
    // The client area's place in the window (its size: ClientWidthOf and
    // ClientHeightOf).
    TSI32 GetClientX() const { return m_iClientX; }
    TSI32 GetClientY() const { return m_iClientY; }
    // The screen position of the window's origin.
    tagPOINT GetScreenOrigin() const;
    // The screen origin and size of the window (a_bClient: of its client
    // area) and, when a_pParent is not null, the window rectangle of its
    // parent (left as it is without a parent): what GetWindowRect
    // (GetClientRect and ClientToScreen) and the parent's GetWindowRect
    // give, from one walk up to the screen. Written straight into the
    // caller's record (a context's own), so that nothing is copied on from
    // the stack. True when there is a parent.
    bool GetScreenPlace(bool a_bClient, SRKScreenPlace & a_Place, tagRECT * a_pParent) const;
    // Both places of GetScreenPlace (the window's and its client area's)
    // and the parent's rectangle from one walk; the rectangle is left as it
    // is without a parent. True when there is a parent.
    bool GetScreenPlaces(SRKScreenPlace & a_Window, SRKScreenPlace & a_Client, tagRECT & a_Parent) const;
    // An element's nominal width or height; 0 when the window has no such
    // element.
    TSI32 GetElementWidth(TSI32 a_iIndex) const;
    TSI32 GetElementHeight(TSI32 a_iIndex) const;
    // The border widths from elements 0, 2, 4 and 6 (0 where missing).
    TSI32 GetBorderLeft() const;
    TSI32 GetBorderTop() const;
    TSI32 GetBorderRight() const;
    TSI32 GetBorderBottom() const;

    CRKElement * GetElementAt(TSI32 a_iIndex)
    {
        if (a_iIndex < 0 || static_cast<std::size_t>(a_iIndex) >= m_arrElements.size())
            return nullptr;
        return &m_arrElements[static_cast<std::size_t>(a_iIndex)];
    }
    // The window text as this base's GetTitle answers it, without the copy.
    bCUnicodeString const & GetOwnTitle() const { return m_strText; }
    // Every element that has the state gets the tint (ReplaceStateColour).
    void ReplaceStateColours(TSI32 a_iState, bCByteAlphaColor const & a_Colour);
    // The own font, else the nearest ancestor's, else null.
    IRKGuiFont2 * GetFontInEffect() const;
    // Sets the own font (WM_SETFONT).
    void                SetOwnFont(IRKGuiFont2 * a_pFont);
    IRKGuiDropTarget2 * GetDropTarget() const { return m_pDropTarget; }
    void                SetDropTarget(IRKGuiDropTarget2 * a_pTarget);

    CRKGuiModule2 * GetModule() const { return m_pModule; }
    // The module ends before the window: the window stops using it.
    void DetachFromModule() { m_pModule = nullptr; }
    // Distinguishes this window from a later one at the same address.
    TSU64 GetSerial() const { return m_u64Serial; }
    void  SetSerial(TSU64 a_u64Serial) { m_u64Serial = a_u64Serial; }
    // From the final release until the destructor.
    bool IsDestroying() const { return m_bDestroying; }
    // Gives back the creator's reference (DestroyWnd, WM_QUIT, a parent's
    // end): once only, and not while the window is being taken apart, so a
    // second attempt cannot take a reference somebody else holds.
    bool ReleaseCreatorReference();
    bool IsCreatorReferenceReleased() const { return m_bCreatorReleased; }
    // Set on a class's prototype when the class makes it: only such a
    // window can be a class's prototype when it goes.
    bool IsClassPrototype() const { return m_bClassPrototype; }
    void MarkClassPrototype() { m_bClassPrototype = true; }

    // Walks the children, front to back or back to front, holding the current
    // one, so that a child that is destroyed or moved by what the callback
    // sends ends the walk instead of leaving it on freed memory.
    template <class F> void ForEachChild(bool a_bFrontToBack, F a_Func);

protected:
    // Links a child as the front child; false when it already has links or is
    // this window.
    bool LinkChild(CRKWnd * a_pChild);
    // Only for a child in this window's list.
    bool UnlinkChild(CRKWnd * a_pChild);
    // Places the window directly behind another child of the same parent.
    bool PlaceBehind(CRKWnd * a_pAfter);
    // Makes the element array a given size of empty elements.
    void ResetElements(TSI32 a_iCount);
    // Runs a painting hook with a cached context of the given flags.
    void PaintThroughContext(TSU32 a_u32Flags, void (*a_pfnPaint)(CRKWnd *, IRKGuiDC2 *));
    // This base's handling of a paint message (WM_PAINT, WM_ERASEBKGND with
    // its context, WM_NCPAINT), which answers 0.
    void     PaintAsBase(TSU32 a_u32Message, WPARAM a_wParam);
    CRKWnd * LookupWindow(std::uintptr_t a_Value) const;
    bool     Reflect(CRKWnd * a_pTarget, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult);
    void     FillMinMaxInfo(tagMINMAXINFO & a_Info);
    void     CancelMode();

    std::vector<CRKElement> m_arrElements;

private:
    friend class CRKWndHold;

    // The bits of m_u8QuietKnown of WM_PAINT, WM_ERASEBKGND and WM_NCPAINT.
    static constexpr TSU8 ms_u8PaintQuietBits = 0x38;

    // The holds of the calls on the stack share one reference, taken by the
    // first and given back by the last: a message passes the window on
    // through a dozen calls that each hold it, and a reference is an atomic
    // step where the count of holds (the module is used by one thread) is a
    // plain one. The shared reference itself is a plain step of the count
    // too, for the same reason, since a hold is only taken of a counted
    // window; only the last reference's release, which destroys the window,
    // takes the ordinary path.
    void TakeHold()
    {
        if (m_u32Holds++ == 0)
            StepRefCountUnshared(1);
    }
    void GiveHold()
    {
        if (--m_u32Holds != 0)
            return;
        if (GetRefCount() == 1)
            Release();
        else
            StepRefCountUnshared(-1);
    }

    CRKGuiModule2 *     m_pModule;
    TSU64               m_u64Serial;
    TSU32               m_u32ID;
    bCUnicodeString     m_strText;
    std::uintptr_t      m_UserData;
    IRKGuiDropTarget2 * m_pDropTarget;
    TSU32               m_u32DropState;
    // The messages of ProcHears' short list (one bit each) whose false
    // answer is known for m_pMsgProc; cleared when another is installed.
    // (In the room before the next pointer.)
    TSU8             m_u8QuietKnown = 0;
    IRKGuiFont2 *    m_pFont;
    CRKWnd *         m_pParent;
    CRKWnd *         m_pPrev;
    CRKWnd *         m_pNext;
    CRKWnd *         m_pFirstChild;
    CRKWnd *         m_pLastChild; // the back of the children's list, kept by every change of the list
    IRKGuiMsgProc2 * m_pMsgProc;
    TSI32            m_iX;
    TSI32            m_iY;
    TSI32            m_iWidth;
    TSI32            m_iHeight;
    TSI32            m_iClientX;
    TSI32            m_iClientY;
    TSI32            m_iClientWidth;
    TSI32            m_iClientHeight;
    // Beside the client size, which a layout reads with them.
    TSU64          m_u64LayoutStamp   = 1;
    TSU64          m_u64LayoutOutside = 0;
    CRKWnd const * m_pLayoutMover     = nullptr;
    TSU32          m_u32ExStyle;
    bool           m_bEnabled;
    bool           m_bNonClientChild;
    bool           m_bVisible;
    bool           m_bBorder;
    bool           m_bGroup;
    bool           m_bChild;
    bool           m_bDestroying;
    bool           m_bCreatorReleased;
    bool           m_bClassPrototype = false;
    TSU32          m_u32Holds        = 0;
};

// Holds one reference of a window for a while (none for a window nobody
// counts yet, which a release could not give back without destroying it).
class CRKWndHold
{
public:
    explicit CRKWndHold(CRKWnd * a_pWnd = nullptr) : m_pWnd(nullptr) { Reset(a_pWnd); }
    ~CRKWndHold() { Reset(nullptr); }
    CRKWndHold(CRKWndHold const &)             = delete;
    CRKWndHold & operator=(CRKWndHold const &) = delete;

    CRKWnd * Get() const { return m_pWnd; }
    void     Reset(CRKWnd * a_pWnd)
    {
        if (a_pWnd && a_pWnd->GetRefCount() > 0)
            a_pWnd->TakeHold();
        else
            a_pWnd = nullptr;
        CRKWnd * pOld = m_pWnd;
        m_pWnd        = a_pWnd;
        if (pOld)
            pOld->GiveHold();
    }

private:
    CRKWnd * m_pWnd;
};

template <class F> void CRKWnd::ForEachChild(bool a_bFrontToBack, F a_Func)
{
    CRKWndHold Current(a_bFrontToBack ? m_pFirstChild : GetLastChildWnd());
    while (CRKWnd * pChild = Current.Get())
    {
        if (pChild->m_pParent != this)
            break;
        a_Func(pChild);
        if (pChild->m_pParent != this)
            break;
        Current.Reset(a_bFrontToBack ? pChild->m_pNext : pChild->m_pPrev);
    }
}

#endif
