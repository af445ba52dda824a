#ifndef TS_FXGUI_H_INCLUDED
#define TS_FXGUI_H_INCLUDED

// CFXGui: the framework's one way into the GUI module. The first
// GetInstance binds the module (RKPanelkit_QueryModule) and keeps one
// reference until Destroy; beside it lives the per-process GUI state of the
// framework: the message being handled, the map from module windows to their
// CFXWnd wrappers and the map from device contexts to their CFXDC wrappers.
// Without a module (none to be had, or after Destroy) every forwarder answers
// null, false or 0.
//
// The instance is made on the first GetInstance and never destroyed by a
// static destructor: DestroyInstance is the explicit end, as for every
// registry of the system (the next GetInstance binds the module again).
//
// The state record always describes the message the innermost running
// CFXWnd::MsgProcW handles; it is saved and restored around each message, so
// that a handler that sends another message finds its own message again
// afterwards (CFXWnd::Default re-sends it).
//
// CFXWndMap keeps the wrappers by window: permanent wrappers (windows that a
// wrapper owns: attached, created or subclassed) and temporary ones, made on
// demand for windows that have none and never owning them. Both maps keep 43
// buckets hashed by the window's address / 16, with a look-up index once they
// grow. A map bound to the module's window registry keeps only live windows:
// when a window ends, its permanent wrapper loses the window (and its entry)
// and its temporary wrapper leaves the map and becomes inert (no window); so
// a later window at the same address gets a wrapper of its own, and the map
// holds no more entries than there are windows. An inert temporary wrapper
// stays valid until the outermost message the framework handles returns (or
// until the map goes), so a pointer taken while handling a message can be
// used to the end of it. Windows that are not live windows of the module get
// no temporary wrapper at all.

#include "bedrock/container/array/ts_ptrarray.h"
#include "platform/wintypes/ts_wintypes.h"
#include "winframe/ts_handlemap.h"
#include "winframe_export.h"

class IRKModulePanelkit;
class IRKGuiWnd2;
class IRKGuiMsgProc2;
class IRKGuiWndRegistry2;
class CFXDCMap;
class CFXWnd;
class CFXWndMap;

// The message being handled.
struct SFXGuiState
{
    IRKGuiWnd2 * m_pWnd;
    TSU32        m_u32Message;
    WPARAM       m_wParam;
    LPARAM       m_lParam;
};

class WINFRAME_EXPORT CFXGui
{
public:
    static CFXGui * GetInstance();
    // The instance when there is one, without making it: for the ends of
    // wrappers, which must not bind the module again after DestroyInstance.
    static CFXGui * GetExistingInstance();
    // Destroys the instance of the process; nothing when there is none.
    static void DestroyInstance();

    // Binds the module; a test may make instances of its own.
    CFXGui();
    ~CFXGui();
    // The maps own their wrappers: a copy would free them twice.
    CFXGui(CFXGui const &)             = delete;
    CFXGui & operator=(CFXGui const &) = delete;

    // Deletes the window map (its temporary wrappers with it; the permanent
    // ones are cut loose from their windows), the DC map and the state, and
    // drops the module.
    void Destroy();

    SFXGuiState * GetState() const { return m_pState; }
    // Made on the first request; null after Destroy.
    CFXDCMap *  GetDCMap();
    CFXWndMap * GetWndMap();

                        operator IRKModulePanelkit *() const { return m_pModule; }
    IRKModulePanelkit * operator->() const { return m_pModule; }

    // Whether the pointer is a live window of the module (false without a
    // module; every non-null pointer when the module keeps no registry).
    bool IsWindow(IRKGuiWnd2 * a_pWnd) const;

    IRKGuiWnd2 * GetDesktopWindow() const;
    IRKGuiWnd2 * GetFocusWindow() const;
    IRKGuiWnd2 * GetActiveWindow() const;
    IRKGuiWnd2 * CreateWindowExW(IRKGuiMsgProc2 * a_pProc, TSU32 a_u32ExStyle, TSWChar const * a_pClassName,
                                 TSWChar const * a_pWindowName, TSU32 a_u32Style, TSI32 a_iX, TSI32 a_iY,
                                 TSI32 a_iWidth, TSI32 a_iHeight, IRKGuiWnd2 * a_pParent, TSI32 a_iID, void * a_pUnused,
                                 LPARAM a_lParam) const;
    bool         DestroyWnd(IRKGuiWnd2 * a_pWnd) const;
    // 0 without a module or window.
    LRESULT SendMessageW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) const;
    LRESULT DefMsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) const;

    // Around each message of CFXWnd::MsgProcW: when the outermost one ends,
    // the inert temporary wrappers are freed.
    void  BeginMessage() { ++m_iMessageDepth; }
    void  EndMessage(); // inline, below CFXWndMap
    TSI32 GetMessageDepth() const { return m_iMessageDepth; }

    // Set once the program is ending: every modal loop then ends at its
    // next step with the refused result instead of waiting for an answer
    // that can no longer come.
    void SetEndingModals(bool a_bEnding) { m_bEndingModals = a_bEnding; }
    bool IsEndingModals() const { return m_bEndingModals; }

private:
    IRKModulePanelkit *  m_pModule;
    SFXGuiState *        m_pState;
    CFXDCMap *           m_pDCMap;
    CFXWndMap *          m_pWndMap;
    IRKGuiWndRegistry2 * m_pRegistry;
    TSI32                m_iMessageDepth;
    bool                 m_bEndingModals = false;
};

class WINFRAME_EXPORT CFXWndMap : private TFXHandleMap<IRKGuiWnd2, CFXWnd>
{
    using Maps = TFXHandleMap<IRKGuiWnd2, CFXWnd>;

public:
    // Unbound: windows are not checked and never reported ended.
    CFXWndMap();
    // Bound to the module's registry (null: unbound).
    explicit CFXWndMap(IRKGuiWndRegistry2 * a_pRegistry);
    // Deletes the temporary wrappers and cuts the permanent ones loose: each
    // loses its window, and a window whose procedure is its wrapper gets none.
    ~CFXWndMap();
    CFXWndMap(CFXWndMap const &)             = delete;
    CFXWndMap & operator=(CFXWndMap const &) = delete;

    // Null for null and (bound) for anything but a live window; else the
    // permanent wrapper, the temporary one, or a new temporary wrapper whose
    // class follows the window's class ("Button" a CFXButton, "ListCtrl" a
    // CFXListCtrl, ... any other a CFXWnd).
    CFXWnd * FromHandle(IRKGuiWnd2 * a_pWnd);
    using Maps::GetPermanentCount;
    using Maps::GetTemporaryCount;
    using Maps::LookupPermanent;
    using Maps::LookupTemporary;
    // Ignored for a null window; inserts or replaces.
    using Maps::SetPermanent;
    // The permanent entry only; ignored for null.
    using Maps::RemoveHandle;
    // Temporary wrappers whose window ended, not yet freed.
    TSI32 GetRetiredCount() const { return m_arrRetired.GetCount(); }
    void  DeleteRetired();

    // The window ended (the module's notice): see above.
    void OnWndDestroyed(IRKGuiWnd2 * a_pWnd);

private:
    class CListener;

    bTPtrArray<CFXWnd *> m_arrRetired;
    IRKGuiWndRegistry2 * m_pRegistry;
    CListener *          m_pListener;
};

// Called on every message: only the end of the outermost one with wrappers
// waiting leaves the header.
inline void CFXGui::EndMessage()
{
    if (--m_iMessageDepth > 0)
        return;
    m_iMessageDepth = 0;
    if (m_pWndMap && m_pWndMap->GetRetiredCount() > 0)
        m_pWndMap->DeleteRetired();
}

#endif
