#ifndef TS_FXWND_H_INCLUDED
#define TS_FXWND_H_INCLUDED

// CFXWnd: the framework's wrapper of one window of the GUI module. It owns
// the window it created, attached or subclassed, is that window's message
// procedure (MsgProcW hands each message to the message map, see
// ts_msgmap.h) and offers the window's operations as members that answer
// wrappers instead of module windows. Without a window every operation does
// nothing and answers null, false or 0 (the exceptions are noted).
//
// Life. A wrapper becomes the permanent wrapper of its window by Attach, a
// successful CreateWindowExW or SubclassWindow, and stops being it by Detach,
// UnsubclassWindow, its window's WM_NCDESTROY (after which PostNcDestroy
// runs, which may delete the wrapper) or the window's end (the window map
// clears the wrapper's window). The destructor first takes itself out of the
// window: it stops being the window's procedure and leaves the window map
// (and drop targets made for it stop calling it), and only then asks the
// module to destroy the window; so a window that outlives its wrapper
// (someone else holds a reference) never calls into a freed wrapper.
//
// A wrapper cannot be copied: the copy would own the same window.
//
// Pointers from message words (windows in lParam or wParam) become wrappers
// only when they are live windows of the module; anything else is handed to
// handlers as null.

#include "bedrock/math/ts_point.h"
#include "bedrock/math/ts_rect.h"
#include "panelkit/ts_wndtreestamp.h"
#include "winframe/ts_msgmap.h"

class CFXDataExchange;
class CFXDC;
class CFXScrollBar;
class IRKGuiDataObject2;
class IRKGuiFont2;

class WINFRAME_EXPORT CFXWnd : public CFXCmdTarget, public virtual IRKGuiMsgProc2
{
    RKX_DECLARE_MESSAGE_MAP()

public:
    // Bits of the flags member.
    static constexpr TSU32 ms_u32ModalRunning  = 0x08;
    static constexpr TSU32 ms_u32ModalContinue = 0x10;
    // What RunModalLoop answers when it cannot run.
    static constexpr TSI32 ms_iModalRefused = 32000;

public:
    CFXWnd();
    CFXWnd(CFXWnd const &)             = delete;
    CFXWnd & operator=(CFXWnd const &) = delete;
    ~CFXWnd() override;

    // --- life and attachment -------------------------------------------------------------

    // Creates a window with this wrapper as its procedure; the window is
    // attached at WM_NCCREATE. PreCreateWindow may change the record or
    // refuse. On failure PostNcDestroy has run exactly once (also when the
    // window was attached and then destroyed during its creation) and the
    // answer is false; the wrapper may then be gone, so the caller must not
    // touch it when its PostNcDestroy deletes it.
    bool CreateWindowExW(TSU32 a_u32ExStyle, TSWChar const * a_pClassName, TSWChar const * a_pWindowName,
                         TSU32 a_u32Style, TSI32 a_iX, TSI32 a_iY, TSI32 a_iWidth, TSI32 a_iHeight, CFXWnd * a_pParent,
                         TSI32 a_iID, void * a_pUnused, LPARAM a_lParam);
    bool CreateWnd(TSWChar const * a_pClassName, TSWChar const * a_pWindowName, TSU32 a_u32Style,
                   tagRECT const & a_Rect, CFXWnd * a_pParent, TSU32 a_u32ID);
    // Asks the module to destroy the window; the wrapper is detached when the
    // window then receives WM_NCDESTROY.
    bool DestroyWindow();

    // False for null, for a wrapper that holds another window already, or
    // without a window map; stores the window as this wrapper's.
    bool         Attach(IRKGuiWnd2 * a_pWnd);
    IRKGuiWnd2 * Detach();
    // False when this wrapper has a window, or the window has a message
    // procedure already (both stay unchanged).
    bool         SubclassWindow(IRKGuiWnd2 * a_pWnd);
    bool         SubclassDlgItem(CFXWnd * a_pParent, TSU32 a_u32ID);
    IRKGuiWnd2 * UnsubclassWindow();

    static CFXWnd * FromHandle(IRKGuiWnd2 * a_pWnd);
    static CFXWnd * FromHandlePermanent(IRKGuiWnd2 * a_pWnd);

    IRKGuiWnd2 * GetSafeHandle() const { return m_pWnd; }
    bool         IsWindow() const { return m_pWnd != nullptr; }
    // The null-safe forms: null and false for a null wrapper.
    static IRKGuiWnd2 * GetSafeHandle(CFXWnd const * a_pWrapper) { return a_pWrapper ? a_pWrapper->m_pWnd : nullptr; }
    static bool         IsWindow(CFXWnd const * a_pWrapper) { return a_pWrapper && a_pWrapper->m_pWnd; }
                        operator IRKGuiWnd2 *() const { return m_pWnd; }
    IRKGuiWnd2 *        operator->() const { return m_pWnd; }

    // --- overridables ---------------------------------------------------------------------

    // True; a derived class may change the record or refuse.
    virtual bool PreCreateWindow(tagUI_CREATESTRUCTW & a_Create);
    // Nothing; runs last for WM_NCDESTROY and after a failed creation. A
    // derived class may delete itself here.
    virtual void PostNcDestroy();
    virtual void PreSubclassWindow();
    virtual void DoDataExchange(CFXDataExchange * a_pDX);
    // No drop is accepted: false. Called by CFXDropTarget.
    virtual bool OnDrop(IRKGuiDataObject2 * a_pData, TSU32 a_u32KeyState, tagPOINT a_Point, TSU32 * a_pEffect);
    virtual bool OnDragEnter(IRKGuiDataObject2 * a_pData, TSU32 a_u32KeyState, tagPOINT a_Point, TSU32 * a_pEffect);
    virtual bool OnDragOver(TSU32 a_u32KeyState, tagPOINT a_Point, TSU32 * a_pEffect);
    virtual bool OnDragLeave();

    // --- messages --------------------------------------------------------------------------

    // The module calls it for every message of the window.
    LRESULT MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;
    // True when an entry of the class's message map below this base's
    // handles the message (this base's own handlers hand every message to
    // the default procedure). Together with WM_COMMAND and WM_NOTIFY, which
    // go by the command routing, it is all the wrapper hears of a message
    // unless its class overrides WindowProcW, OnWndMsg or DefWindowProcW: a
    // class that knows it does not may answer HearsMessage with it.
    bool MapHandlesMessage(TSU32 a_u32Message) const;
    // OnWndMsg, else DefWindowProcW.
    virtual LRESULT WindowProcW(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam);
    // The module's default procedure for the window.
    virtual LRESULT DefWindowProcW(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam);
    // The message of the GUI state again, to DefWindowProcW.
    LRESULT Default();
    // True when handled; the answer then goes through a_pResult.
    virtual bool OnWndMsg(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult);
    // What this base's WindowProcW answers to a message that this base's own
    // map entry hands to the default procedure with an answer made of that
    // alone (moved, sized, created and destroyed, the client area's and the
    // placement's questions), where no entry of the class's map below this
    // base handles it: the GUI state's message goes to DefWindowProcW (the
    // class's, as from the entry's Default()) and a_lResult gets the entry's
    // answer. False, with nothing called, for any other message. A class
    // that keeps this base's WindowProcW and OnWndMsg may answer a message by
    // it in place of WindowProcW: the same calls reach the default procedure,
    // in the same order, without the map's look-up and the handler's call.
    bool AnswerByOwnDefault(TSU32 a_u32Message, LRESULT & a_lResult);
    // The parts of it for a class that keeps what its map handles: the
    // message's place among those messages (0 to 8; -1 for any other), and
    // the answer for a message of that place that no map below this base
    // handles (MapHandlesMessage false).
    static TSI32 OwnDefaultIndex(TSU32 a_u32Message)
    {
        switch (a_u32Message)
        {
        case WM_MOVE:
            return 0;
        case WM_SIZE:
            return 1;
        case WM_DESTROY:
            return 2;
        case WM_NCCALCSIZE:
            return 3;
        case WM_WINDOWPOSCHANGED:
            return 4;
        case WM_WINDOWPOSCHANGING:
            return 5;
        case WM_GETMINMAXINFO:
            return 6;
        case WM_CREATE:
            return ms_iOwnCreate;
        case WM_NCCREATE:
            return ms_iOwnNcCreate;
        default:
            return -1;
        }
    }
    LRESULT AnswerOwnDefault(TSI32 a_iOwn);
    // A bit by its place for each of those messages that no map below this
    // base handles.
    TSU32        OwnDefaultsUnmapped() const;
    virtual bool OnCommand(WPARAM a_wParam, LPARAM a_lParam);
    // The sender of the header is asked its identifier; a header without a
    // live sender is not handled.
    virtual bool OnNotify(WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult);
    // For WM_NCCREATE: attaches the window.
    void WindowCreateHook(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam);

    // --- forwarders ----------------------------------------------------------------------------

    bCString        GetWindowTextA() const;
    bCUnicodeString GetWindowTextW() const;
    void            GetWindowTextA(bCString & a_strOut) const { a_strOut = GetWindowTextA(); }
    void            GetWindowTextW(bCUnicodeString & a_strOut) const { a_strOut = GetWindowTextW(); }
    void            SetWindowTextA(bCString const & a_strText);
    void            SetWindowTextW(bCUnicodeString const & a_strText);
    // 0xFFFF without a window.
    TSU32 GetDlgCtrlID() const;
    void  SetDlgCtrlID(TSU32 a_u32ID);
    // Pointer-wide: the window keeps a pointer-sized value.
    void * GetUserData() const;
    void   SetUserData(void * a_pData);

    CFXWnd * GetRoot() const;
    CFXWnd * GetParent() const;
    CFXWnd * GetPrevSibling() const;
    CFXWnd * GetNextSibling() const;
    CFXWnd * GetFirstChild() const;
    CFXWnd * GetLastChild() const;
    CFXWnd * GetFirstSibling() const;
    CFXWnd * GetLastSibling() const;
    CFXWnd * GetDlgItem(TSU32 a_u32ID) const;
    CFXWnd * ChildWindowFromPoint(bCPoint const & a_Point) const;
    CFXWnd * ChildWindowFromPoint(bCPoint const & a_Point, TSU32 a_u32Flags) const;
    bool     BringToFront();
    bool     SendToBack();
    bool     IsWindowEnabled() const;
    bool     EnableWindow(bool a_bEnable);
    // The previous active or focus window.
    CFXWnd * SetActiveWindow();
    CFXWnd * SetFocus();
    bool     IsWindowVisible() const;
    bool     ShowWindow(bool a_bShow);
    void     GetClientRect(bCRect & a_Rect) const;
    void     GetWindowRect(bCRect & a_Rect) const;
    void     ClientToScreen(bCPoint & a_Point) const;
    void     ClientToScreen(bCRect & a_Rect) const;
    void     ClientToWindow(bCPoint & a_Point) const;
    void     ClientToWindow(bCRect & a_Rect) const;
    void     ScreenToClient(bCPoint & a_Point) const;
    void     ScreenToClient(bCRect & a_Rect) const;
    bool     MoveWindow(TSI32 a_iX, TSI32 a_iY, TSI32 a_iWidth, TSI32 a_iHeight);
    bool     SetWindowPos(CFXWnd * a_pInsertAfter, TSI32 a_iX, TSI32 a_iY, TSI32 a_iWidth, TSI32 a_iHeight,
                          TSU32 a_u32Flags);
    // Null when the bar is not a scroll bar.
    CFXScrollBar * GetScrollBar(TSI32 a_iBar) const;
    bool           GetScrollInfo(TSI32 a_iBar, tagUI_SCROLLINFO * a_pInfo) const;
    bool           SetScrollInfo(TSI32 a_iBar, tagUI_SCROLLINFO * a_pInfo);
    bool           EnableScrollBar(TSU32 a_u32Bar, TSU32 a_u32Arrows);
    bool           ShowScrollBar(TSI32 a_iBar, bool a_bShow);
    TSU32          GetStyle() const;
    bool           ModifyStyle(TSU32 a_u32Remove, TSU32 a_u32Add, TSU32 a_u32PositionFlags);
    TSU32          GetExStyle() const;
    // 0 without a window (or module).
    LRESULT SendMessageW(TSU32 a_u32Message, WPARAM a_wParam = 0, LPARAM a_lParam = 0) const;
    void    PostMessageW(TSU32 a_u32Message, WPARAM a_wParam = 0, LPARAM a_lParam = 0) const;
    // 0 without a window or parent.
    LRESULT       SendParentMessageW(TSU32 a_u32Message, WPARAM a_wParam = 0, LPARAM a_lParam = 0) const;
    IRKGuiFont2 * GetFont() const;
    void          SetFont(IRKGuiFont2 * a_pFont);
    // A context of the window (always with DCX_CACHE); give it back with
    // ReleaseDC.
    CFXDC * GetDCEx(TSU32 a_u32Flags) const;
    CFXDC * GetDC() const;
    CFXDC * GetWindowDC() const;
    // Releases the wrapped context's reference; the wrapper keeps its
    // pointer. False for null.
    bool ReleaseDC(CFXDC * a_pDC) const;

    // --- own logic ------------------------------------------------------------------------------

    static CFXWnd * GetDesktopWindow();
    static CFXWnd * GetActiveWindow();
    static CFXWnd * GetFocus();
    // The deepest window under the point, from the desktop down.
    static CFXWnd * WindowFromPoint(bCPoint const & a_Point);
    // Direct children only.
    bool IsChild(CFXWnd const * a_pOther) const;
    bool IsActiveWindow() const;
    bool HasFocus() const;
    // All bits set; without a window true only for no bits.
    bool HasStyle(TSU32 a_u32Bits) const;
    bool HasExStyle(TSU32 a_u32Bits) const;
    bool EnableStyle(TSU32 a_u32Bits, bool a_bOn);
    bool ModifyExStyle(TSU32 a_u32Remove, TSU32 a_u32Add, TSU32 a_u32Unused);
    bool EnableExStyle(TSU32 a_u32Bits, bool a_bOn);
    // Centres the window in its parent's window rectangle.
    bool CenterWindow();
    // The top-left corner, relative to the parent's client area when there
    // is a parent.
    bCPoint GetPosition() const;
    bCPoint GetSize() const;
    void    SetPosition(bCPoint const & a_Position);
    void    SetSize(bCPoint const & a_Size);
    void    OffsetWindow(TSI32 a_iX, TSI32 a_iY);
    // Runs DoDataExchange in the direction given; true.
    bool UpdateData(bool a_bSave);

    // Runs the host's message steps (the device's DoModal) with the window
    // modal until EndModalLoop. Answers ms_iModalRefused at once without a
    // window or while a modal loop of this wrapper runs, and when the device
    // goes. Ends by itself, with the result set so far, when the window ends
    // during a step.
    TSI32 RunModalLoop(TSU32 a_u32Unused = 0);
    void  EndModalLoop(TSI32 a_iResult);
    bool  ContinueModal() const { return (m_u32Flags & ms_u32ModalContinue) != 0; }
    TSU32 GetFlags() const { return m_u32Flags; }

protected:
    // The handlers of CFXWnd's own map: each hands its message to the
    // default procedure (Default()).
    void  OnNcDestroy(); // Default, Detach, PostNcDestroy
    void  OnDestroy();
    void  OnCancelMode();
    void  OnPaint();
    void  OnNcPaint();
    void  OnEraseBkGnd(CFXDC * a_pDC);
    void  OnMouseMove(TSU32 a_u32Flags, bCPoint a_Point);
    void  OnLButtonUp(TSU32 a_u32Flags, bCPoint a_Point);
    void  OnLButtonDown(TSU32 a_u32Flags, bCPoint a_Point);
    void  OnLButtonDblClk(TSU32 a_u32Flags, bCPoint a_Point);
    void  OnRButtonUp(TSU32 a_u32Flags, bCPoint a_Point);
    void  OnRButtonDown(TSU32 a_u32Flags, bCPoint a_Point);
    void  OnRButtonDblClk(TSU32 a_u32Flags, bCPoint a_Point);
    void  OnMButtonUp(TSU32 a_u32Flags, bCPoint a_Point);
    void  OnMButtonDown(TSU32 a_u32Flags, bCPoint a_Point);
    void  OnMButtonDblClk(TSU32 a_u32Flags, bCPoint a_Point);
    void  OnXButtonUp(TSU32 a_u32Flags, bCPoint a_Point);
    void  OnXButtonDown(TSU32 a_u32Flags, bCPoint a_Point);
    void  OnXButtonDblClk(TSU32 a_u32Flags, bCPoint a_Point);
    void  OnNcMouseMove(TSU32 a_u32Flags, bCPoint a_Point);
    void  OnNcLButtonUp(TSU32 a_u32Flags, bCPoint a_Point);
    void  OnNcLButtonDown(TSU32 a_u32Flags, bCPoint a_Point);
    void  OnNcLButtonDblClk(TSU32 a_u32Flags, bCPoint a_Point);
    void  OnNcRButtonUp(TSU32 a_u32Flags, bCPoint a_Point);
    void  OnNcRButtonDown(TSU32 a_u32Flags, bCPoint a_Point);
    void  OnNcRButtonDblClk(TSU32 a_u32Flags, bCPoint a_Point);
    void  OnNcMButtonUp(TSU32 a_u32Flags, bCPoint a_Point);
    void  OnNcMButtonDown(TSU32 a_u32Flags, bCPoint a_Point);
    void  OnNcMButtonDblClk(TSU32 a_u32Flags, bCPoint a_Point);
    void  OnNcXButtonUp(TSU32 a_u32Flags, bCPoint a_Point);
    void  OnNcXButtonDown(TSU32 a_u32Flags, bCPoint a_Point);
    void  OnNcXButtonDblClk(TSU32 a_u32Flags, bCPoint a_Point);
    void  OnKeyUp(TSU32 a_u32Key, TSU32 a_u32Repeat, TSU32 a_u32Flags);
    void  OnKeyDown(TSU32 a_u32Key, TSU32 a_u32Repeat, TSU32 a_u32Flags);
    void  OnSysKeyUp(TSU32 a_u32Key, TSU32 a_u32Repeat, TSU32 a_u32Flags);
    void  OnSysKeyDown(TSU32 a_u32Key, TSU32 a_u32Repeat, TSU32 a_u32Flags);
    void  OnMove(TSU32 a_u32Type, TSI32 a_iX, TSI32 a_iY);
    void  OnSize(TSU32 a_u32Type, TSI32 a_iWidth, TSI32 a_iHeight);
    bool  OnNcCreate(tagUI_CREATESTRUCTW * a_pCreate); // true when Default() is not 0
    TSI32 OnCreate(tagUI_CREATESTRUCTW * a_pCreate);
    void  OnNcCalcSize(tagRECT * a_pRect);
    TSI32 OnNcHitTest(bCPoint a_Point);
    void  OnActivate(TSU32 a_u32State, CFXWnd * a_pOther);
    void  OnSetFocus(CFXWnd * a_pOld);
    void  OnKillFocus(CFXWnd * a_pNew);
    void  OnGetMinMaxInfo(tagMINMAXINFO * a_pInfo);
    void  OnWindowPosChanged(tagWINDOWPOS * a_pPos);
    void  OnWindowPosChanging(tagWINDOWPOS * a_pPos);
    void  OnDrawItem(TSU32 a_u32ID, tagDRAWITEMSTRUCT * a_pItem);
    void  OnMeasureItem(TSU32 a_u32ID, tagMEASUREITEMSTRUCT * a_pItem);
    bool  OnMouseWheel(TSU32 a_u32Flags, TSI32 a_iDelta, bCPoint a_Point); // true when Default() is not 0
    void  OnHScroll(TSU32 a_u32Code, TSI32 a_iPosition, CFXScrollBar * a_pBar);
    void  OnVScroll(TSU32 a_u32Code, TSI32 a_iPosition, CFXScrollBar * a_pBar);
    void  OnMoving(TSU32 a_u32Edge, tagRECT * a_pRect);
    void  OnSizing(TSU32 a_u32Edge, tagRECT * a_pRect);

private:
    friend class CFXWndMap;

    static constexpr TSI32 ms_iOwnCreate   = 7;
    static constexpr TSI32 ms_iOwnNcCreate = 8;

    // The window the wrapper stands for; a change moves the tree's stamp
    // on, since the walks that keep what they read from the tree read it
    // through the wrappers.
    void SetHandle(IRKGuiWnd2 * a_pWnd)
    {
        if (m_pWnd == a_pWnd)
            return;
        m_pWnd = a_pWnd;
        RKWnd_NoteTreeChange();
    }

    // Marks on the stack of the calls that must learn whether the wrapper
    // went (or lost its window to WM_NCDESTROY) while they ran.
    struct SLifeGuard
    {
        SLifeGuard * m_pNext;
        bool         m_bDeleted;
        bool         m_bNcDestroyed;
    };
    class CLifeGuard;

    // Cuts the wrapper out of its window: no longer its procedure or its map
    // entry; answers the former window.
    IRKGuiWnd2 * CutLoose();
    // The entry of the class's map chain that handles a window message
    // (null for none), as OnWndMsg finds it.
    SFXGuiMsgMapEntry const * FindWndMsgEntry(TSU32 a_u32Message) const;
    // Calls a window-message handler by its signature; false for an entry
    // whose signature is no window message's.
    bool DispatchWndMsg(SFXGuiMsgMapEntry const * a_pEntry, WPARAM a_wParam, LPARAM a_lParam, LRESULT & a_lResult);

    IRKGuiWnd2 * m_pWnd;
    TSU32        m_u32Flags;
    TSI32        m_iModalResult;
    SLifeGuard * m_pGuards;
};

// The wrapper as one of its derived classes, or null when it is not one.
template <class T> T * g_FXWndCast(CFXWnd * a_pWrapper)
{
    return dynamic_cast<T *>(a_pWrapper);
}

#endif
