#ifndef TS_PANELKIT_MODULE_H_INCLUDED
#define TS_PANELKIT_MODULE_H_INCLUDED

// The GUI module object: the one object of the process behind
// RKPanelkit_QueryModule. It owns the desktop, the current device, the
// device-context pool, the class table with the classes' prototype windows,
// the module-wide window state (active, focus, hover, capture and modal
// windows, pointer position, cursor, show counter), the posted-message queue
// and the drag state.
//
// It also keeps the registry of live windows: every window pointer that
// arrives in an argument or a message word is looked up there, so that
// garbage, windows that are gone and windows of another module object count
// as no window. Posted messages carry the window's serial number as well, so
// that a message posted to a window that is destroyed before delivery is
// dropped even when a new window takes the old address.

#include <cstddef>
#include <vector>

#include "panelkit/ts_dc.h"
#include "panelkit/ts_guimodule.h"
#include "panelkit/ts_wndclass.h"

class CRKWnd;
class CRKDesktop;

class CRKGuiModule2 : public CRKUnknown, public IRKModulePanelkit, public IRKGuiWndRegistry2
{
public:
    // The module object of the process; null before the first query and
    // after the last release.
    static CRKGuiModule2 * GetInstance();

    // Registers the classes and creates their prototypes.
    CRKGuiModule2();
    ~CRKGuiModule2() override;

    // Creates the desktop; false when that fails.
    bool Init();

    TSU32 QueryInterface(RKGUID const & a_ID, void ** a_ppOut) override;

    // --- IRKModulePanelkit -------------------------------------------------------

    void            LoadDefaultLooks(TSI32 a_iKind) override;
    TSI32           GetFirstClassPosition() override;
    bool            GetNextClassName(TSI32 & a_iPosition, bCUnicodeString & a_strName) override;
    IRKGuiWnd2 *    GetClassWindow(TSWChar const * a_pClassName) override;
    IRKGuiWnd2 *    GetDesktopWindow() override;
    IRKGuiWnd2 *    GetFocusWindow() override;
    IRKGuiWnd2 *    GetActiveWindow() override;
    IRKGuiWnd2 *    CreateWindowExW(IRKGuiMsgProc2 * a_pProc, TSU32 a_u32ExStyle, TSWChar const * a_pClassName,
                                    TSWChar const * a_pText, TSU32 a_u32Style, TSI32 a_iX, TSI32 a_iY, TSI32 a_iWidth,
                                    TSI32 a_iHeight, IRKGuiWnd2 * a_pParent, TSI32 a_iID, void * a_pUnused,
                                    LPARAM a_lCreateParam) override;
    bool            DestroyWnd(IRKGuiWnd2 * a_pWnd) override;
    bool            PostMessageW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;
    LRESULT         SendMessageW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;
    LRESULT         DefMsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;
    bool            ProcessMessage(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult) override;
    void            Update(TSF32 a_fElapsedSeconds) override;
    bool            Draw(IRKGuiWnd2 * a_pWnd) override;
    IRKGuiDevice2 * GetDevice() override { return m_pDevice; }
    bool            SetDevice(IRKGuiDevice2 * a_pDevice) override;
    bool            CreateGdiDevice(RKGUID const & a_ID, IRKGuiGdiDevice ** a_ppOut) override;
    IRKGuiDC2 *     GetDCEx(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Flags) override;
    bool            RegisterDragDrop(IRKGuiWnd2 * a_pWnd, IRKGuiDropTarget2 * a_pTarget) override;
    bool            RevokeDragDrop(IRKGuiWnd2 * a_pWnd) override;
    TSU32           DoDragDrop(IRKGuiDataObject2 * a_pData, IRKGuiDropSource2 * a_pSource, TSU32 a_u32Allowed,
                               TSU32 * a_pEffect) override;
    bool            IsDragging() override;
    void            CancelDragDrop() override;
    IRKGuiCursor2 * GetDragCursor() override { return m_Drag.m_pCursor; }
    IRKGuiCursor2 * SetDragCursor(IRKGuiCursor2 * a_pCursor) override;
    IRKGuiCursor2 * GetCursor() override { return m_pCursor; }
    IRKGuiCursor2 * SetCursor(IRKGuiCursor2 * a_pCursor) override;
    bool            GetCursorPos(tagPOINT & a_Point) override;
    bool            SetCursorPos(TSI32 a_iX, TSI32 a_iY) override;
    TSI32           ShowCursor(bool a_bShow) override;

    // --- IRKGuiWndRegistry2 --------------------------------------------------------------

    bool IsWindow(IRKGuiWnd2 * a_pWnd) override { return LookupWindow(a_pWnd) != nullptr; }
    bool AddWndListener(IRKGuiWndListener2 * a_pListener) override;
    bool RemoveWndListener(IRKGuiWndListener2 * a_pListener) override;

    // --- live windows ------------------------------------------------------------------

    void RegisterWindow(CRKWnd * a_pWnd);
    // The window leaves the module: it is no longer live, and no module state
    // names it any more.
    void UnregisterWindow(CRKWnd * a_pWnd);
    // The live window behind a window interface pointer (or the same value
    // in a message word); null for anything else.
    CRKWnd * LookupWindow(void const * a_pValue) const;
    CRKWnd * LookupWindow(IRKGuiWnd2 * a_pWnd) const;
    void     ForgetLookup() const
    {
        m_pLastKey = nullptr;
        m_pLastWnd = nullptr;
    }
    // A destroyed window's traces: the module state that names it and the
    // device contexts made for it.
    void ForgetWindow(CRKWnd * a_pWnd);
    // The live device context at that address, or null.
    CRKDC *     LookupDC(void const * a_pValue) const { return m_DCPool.Lookup(a_pValue); }
    CRKDCPool & GetDCPool() { return m_DCPool; }

    // --- window state --------------------------------------------------------------------

    CRKDesktop * GetDesktop() const { return m_pDesktop; }
    CRKWnd *     GetActive() const { return m_pActive; }
    CRKWnd *     GetFocus() const { return m_pFocus; }
    CRKWnd *     GetHover() const { return m_pHover; }
    CRKWnd *     GetCapture() const { return m_pCapture; }
    CRKWnd *     GetModal() const { return m_pModal; }
    void         SetActive(CRKWnd * a_pWnd) { m_pActive = a_pWnd; }
    void         SetFocusWnd(CRKWnd * a_pWnd) { m_pFocus = a_pWnd; }
    void         SetHover(CRKWnd * a_pWnd) { m_pHover = a_pWnd; }
    void         SetCapture(CRKWnd * a_pWnd) { m_pCapture = a_pWnd; }
    void         SetModal(CRKWnd * a_pWnd) { m_pModal = a_pWnd; }
    TSI32        GetShowCount() const { return m_iShowCount; }

    // --- drag and drop ---------------------------------------------------------------------

    CRKWnd * GetDragTarget() const { return m_Drag.m_pTarget; }
    tagPOINT GetDragPoint() const { return m_Drag.m_LastPoint; }
    // A mouse message that window W would handle while a drag runs: moves
    // the drag over the windows under the pointer and asks the source on
    // button presses. True when the drag still runs afterwards (the message
    // is consumed).
    bool DragMouseInput(CRKWnd * a_pWnd, TSU32 a_u32Message, LPARAM a_lParam);
    // A key message while a drag runs: Escape asks the source whether to go
    // on. True when the drag still runs afterwards (the key is swallowed).
    bool DragKeyInput(TSU32 a_u32Message, WPARAM a_wParam);

    // Queues a message; a null window is kept and skipped at delivery.
    void Post(CRKWnd * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam);
    // Delivers what is queued; messages posted meanwhile wait for the next
    // delivery.
    void  DeliverPosted();
    TSI32 GetPostedCount() const { return static_cast<TSI32>(m_arrPosted.size()); }

    // A context of the window: pooled with DCX_CACHE, else new; one
    // reference for the caller; null when it cannot be set up.
    CRKDC * MakeDC(CRKWnd * a_pWnd, TSU32 a_u32Flags);

    CRKWndClassTable & GetClassTable() { return m_Classes; }
    CRKWndClass *      FindClass(TSWChar const * a_pName) const;

private:
    struct SPosted
    {
        CRKWnd * m_pWnd;
        TSU64    m_u64Serial;
        TSU32    m_u32Message;
        WPARAM   m_wParam;
        LPARAM   m_lParam;
    };

    // Where the DoDragDrop call running a drag finds its drag's outcome, so
    // that a drag started after it (from a handler) cannot answer for it.
    struct SDragCall
    {
        TSU32 m_u32Result = 0;
        TSU32 m_u32Effect = 0;
    };

    struct SDragState
    {
        IRKGuiDropSource2 * m_pSource   = nullptr;
        IRKGuiDataObject2 * m_pData     = nullptr;
        TSU32               m_u32Effect = 0;
        TSU32               m_u32Result = 0;
        CRKWnd *            m_pTarget   = nullptr;
        tagPOINT            m_LastPoint = {0, 0};
        IRKGuiCursor2 *     m_pCursor   = nullptr;
        TSU64               m_u64Serial = 0; // counts the drags started
        SDragCall *         m_pCall     = nullptr;
    };
    // Ends the drag with a result.
    void EndDrag(TSU32 a_u32Result);
    // Whether the drag of that serial still runs.
    bool IsDragRunning(TSU64 a_u64Serial) const;
    // The calls on a window's drop target (nothing without a drag, a window
    // or a target); a refusal ends the drag with E_UNEXPECTED.
    template <class F> void CallDropTarget(CRKWnd * a_pWnd, F a_Call);
    void                    DragEnterOn(CRKWnd * a_pWnd);
    void                    DragOverOn(CRKWnd * a_pWnd);
    void                    DragLeaveOn(CRKWnd * a_pWnd);
    void                    QueryContinueDrag(bool a_bEscape, TSU32 a_u32KeyState);
    void                    DropOn(CRKWnd * a_pWnd, TSU32 a_u32KeyState);
    // Whether the device can run the drag's modal loop.
    static bool CanRunModal(IRKGuiDevice2 * a_pDevice);

    CRKDesktop *    m_pDesktop;
    IRKGuiDevice2 * m_pDevice;
    CRKDCPool       m_DCPool;

    CRKWndClassTable m_Classes;

    CRKWnd *        m_pActive;
    CRKWnd *        m_pFocus;
    CRKWnd *        m_pHover;
    CRKWnd *        m_pCapture;
    CRKWnd *        m_pModal;
    tagPOINT        m_CursorPos;
    IRKGuiCursor2 * m_pCursor;
    TSI32           m_iShowCount;

    std::vector<SPosted> m_arrPosted;
    std::vector<SPosted> m_arrSpare; // storage of the previous delivery
    SDragState           m_Drag;

    // The live windows by their interface address: open addressing over a
    // table of a power of two, so that a look-up reads one slot of a
    // contiguous array where a map's node lay anywhere in the heap (the
    // default procedure looks up every message's window).
    class CWindowIndex
    {
    public:
        CRKWnd * Find(void const * a_pKey) const;
        void     Set(void const * a_pKey, CRKWnd * a_pWnd);
        // False when the key was not there.
        bool                    Erase(void const * a_pKey);
        void                    Clear();
        template <class F> void ForEach(F a_Func) const
        {
            for (SSlot const & Slot : m_arrSlots)
                if (Slot.m_pKey)
                    a_Func(Slot.m_pWnd);
        }

    private:
        struct SSlot
        {
            void const * m_pKey = nullptr;
            CRKWnd *     m_pWnd = nullptr;
        };
        std::size_t Home(void const * a_pKey) const;
        // The slot of the key, or the empty slot where it would go.
        std::size_t Probe(void const * a_pKey) const;

        std::vector<SSlot> m_arrSlots;
        std::size_t        m_uCount = 0;
    };
    CWindowIndex m_mapWindows;
    // The last window LookupWindow found, forgotten whenever the map changes.
    mutable void const *              m_pLastKey = nullptr;
    mutable CRKWnd *                  m_pLastWnd = nullptr;
    std::vector<IRKGuiWndListener2 *> m_arrWndListeners;
    TSU64                             m_u64NextSerial;
};

#endif
