/*
 * Holds the process's link to the GUI module and maps module windows to wrapper objects. CFXGui
 * binds the module and its optional window registry, creates the maps on demand and forwards
 * window calls while a module is bound. CFXWndMap listens to the registry: when a window ends, the
 * notice detaches its wrappers, and a temporary one waits in the retired list until EndMessage or
 * the map's destructor frees it. Teardown runs from the maps to the registry and then the module,
 * because the window map still uses the registry while it goes.
 */
#include "winframe/ts_gui.h"

#include <cstring>

#include "bedrock/kernel/ts_string.h"
#include "corekit/ts_rkunknown.h"
#include "panelkit/ts_guimodule.h"
#include "winframe/ts_controls.h"
#include "winframe/ts_dc.h"
#include "winframe/ts_guiinternal.h"
#include "winframe/ts_unknown.h"
#include "winframe/ts_wnd.h"

CFXGui * g_pFXGuiInstance = nullptr;

namespace
{

    // A temporary wrapper of the kind the window's class asks for, so that
    // callers may take the list's header as a header and a window's scroll
    // bar as a scroll bar.
    CFXWnd * NewTemporaryWrapper(IRKGuiWnd2 * a_pWnd)
    {
        bCString strClass;
        a_pWnd->GetClassNameA(strClass);
        char const * pcClass = strClass.GetText();
        if (std::strcmp(pcClass, "Button") == 0)
            return g_RKNewObject<CFXButton>();
        if (std::strcmp(pcClass, "Edit") == 0)
            return g_RKNewObject<CFXEdit>();
        if (std::strcmp(pcClass, "Header") == 0)
            return g_RKNewObject<CFXHeaderCtrl>();
        if (std::strcmp(pcClass, "ListCtrl") == 0)
            return g_RKNewObject<CFXListCtrl>();
        if (std::strcmp(pcClass, "ProgressBar") == 0)
            return g_RKNewObject<CFXProgressBar>();
        if (std::strcmp(pcClass, "ScrollBar") == 0)
            return g_RKNewObject<CFXScrollBar>();
        if (std::strcmp(pcClass, "TrackBar") == 0)
            return g_RKNewObject<CFXSliderCtrl>();
        if (std::strcmp(pcClass, "Static") == 0)
            return g_RKNewObject<CFXStatic>();
        if (std::strcmp(pcClass, "ToolTip") == 0)
            return g_RKNewObject<CFXToolTipCtrl>();
        // A class name that matches none of the above, compared with case, still gets a usable
        // general wrapper.
        return g_RKNewObject<CFXWnd>();
    }
} // namespace

// --- CFXGui ----------------------------------------------------------------------------------

CFXGui * CFXGui::GetInstance()
{
    if (!g_pFXGuiInstance)
        g_pFXGuiInstance = new CFXGui;
    return g_pFXGuiInstance;
}

CFXGui * CFXGui::GetExistingInstance()
{
    return g_pFXGuiInstance;
}

void CFXGui::DestroyInstance()
{
    delete g_pFXGuiInstance;
    g_pFXGuiInstance = nullptr;
}

CFXGui::CFXGui()
    : m_pModule(nullptr), m_pState(nullptr), m_pDCMap(nullptr), m_pWndMap(nullptr), m_pRegistry(nullptr),
      m_iMessageDepth(0)
{
    m_pModule = RKPanelkit_QueryModule();
    // The state is made even when no module was found, so the maps can still be created; the
    // window map is then unbound.
    m_pState  = new SFXGuiState{nullptr, 0, 0, 0};
    if (m_pModule)
    {
        void * pRegistry = nullptr;
        // The registry is optional. A successful query gives a reference of its own, which Destroy
        // releases separately from the module's.
        if (m_pModule->QueryInterface(IID_IRKGuiWndRegistry2, &pRegistry) == RK_S_OK)
            m_pRegistry = static_cast<IRKGuiWndRegistry2 *>(pRegistry);
    }
}

CFXGui::~CFXGui()
{
    Destroy();
}

void CFXGui::Destroy()
{
    // The window map goes first: its destructor removes its listener from the registry and may ask
    // it about windows, so the registry and module must still be held. Each pointer is cleared
    // afterwards, which makes a second Destroy harmless, such as the one from the destructor after
    // an explicit call.
    delete m_pWndMap;
    m_pWndMap = nullptr;
    delete m_pDCMap;
    m_pDCMap = nullptr;
    delete m_pState;
    m_pState = nullptr;
    if (m_pRegistry)
        m_pRegistry->Release();
    m_pRegistry = nullptr;
    if (m_pModule)
        m_pModule->Release();
    m_pModule = nullptr;
}

CFXDCMap * CFXGui::GetDCMap()
{
    // The state doubles as the sign that Destroy has not run. Without this test, a late request
    // would build a new map after the teardown.
    if (!m_pDCMap && m_pState)
        m_pDCMap = new CFXDCMap;
    return m_pDCMap;
}

CFXWndMap * CFXGui::GetWndMap()
{
    if (!m_pWndMap && m_pState)
        m_pWndMap = new CFXWndMap(m_pRegistry);
    return m_pWndMap;
}

bool CFXGui::IsWindow(IRKGuiWnd2 * a_pWnd) const
{
    if (!m_pModule || !a_pWnd)
        return false;
    // Without a registry there is nothing to check against, so the answer rests on the pointer
    // being non-null.
    return m_pRegistry ? m_pRegistry->IsWindow(a_pWnd) : true;
}

IRKGuiWnd2 * CFXGui::GetDesktopWindow() const
{
    return m_pModule ? m_pModule->GetDesktopWindow() : nullptr;
}

IRKGuiWnd2 * CFXGui::GetFocusWindow() const
{
    return m_pModule ? m_pModule->GetFocusWindow() : nullptr;
}

IRKGuiWnd2 * CFXGui::GetActiveWindow() const
{
    return m_pModule ? m_pModule->GetActiveWindow() : nullptr;
}

IRKGuiWnd2 * CFXGui::CreateWindowExW(IRKGuiMsgProc2 * a_pProc, TSU32 a_u32ExStyle, TSWChar const * a_pClassName,
                                     TSWChar const * a_pWindowName, TSU32 a_u32Style, TSI32 a_iX, TSI32 a_iY,
                                     TSI32 a_iWidth, TSI32 a_iHeight, IRKGuiWnd2 * a_pParent, TSI32 a_iID,
                                     void * a_pUnused, LPARAM a_lParam) const
{
    if (!m_pModule)
        return nullptr;
    return m_pModule->CreateWindowExW(a_pProc, a_u32ExStyle, a_pClassName, a_pWindowName, a_u32Style, a_iX, a_iY,
                                      a_iWidth, a_iHeight, a_pParent, a_iID, a_pUnused, a_lParam);
}

bool CFXGui::DestroyWnd(IRKGuiWnd2 * a_pWnd) const
{
    return m_pModule && a_pWnd && m_pModule->DestroyWnd(a_pWnd);
}

LRESULT CFXGui::SendMessageW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) const
{
    if (!m_pModule || !a_pWnd)
        return 0;
    return m_pModule->SendMessageW(a_pWnd, a_u32Message, a_wParam, a_lParam);
}

LRESULT CFXGui::DefMsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) const
{
    if (!m_pModule || !a_pWnd)
        return 0;
    return m_pModule->DefMsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
}

// --- CFXWndMap -------------------------------------------------------------------------------

class CFXWndMap::CListener : public IRKGuiWndListener2
{
public:
    explicit CListener(CFXWndMap * a_pMap) : m_pMap(a_pMap) {}
    virtual ~CListener() = default;
    // Passes the notice on to the map that created this listener; the map removes the listener
    // from the registry before deleting it.
    void OnWndDestroyed(IRKGuiWnd2 * a_pWnd) override { m_pMap->OnWndDestroyed(a_pWnd); }

private:
    CFXWndMap * m_pMap;
};

CFXWndMap::CFXWndMap() : CFXWndMap(nullptr) {}

CFXWndMap::CFXWndMap(IRKGuiWndRegistry2 * a_pRegistry) : m_pRegistry(a_pRegistry), m_pListener(nullptr)
{
    if (m_pRegistry)
    {
        m_pListener = new CListener(this);
        m_pRegistry->AddWndListener(m_pListener);
    }
}

CFXWndMap::~CFXWndMap()
{
    // Unregistering comes first, so that no notice from the registry reaches the map while its
    // entries are being taken apart.
    if (m_pRegistry)
        m_pRegistry->RemoveWndListener(m_pListener);
    delete m_pListener;
    // Temporary wrappers never own their windows: cleared first, so that
    // their destructors destroy nothing.
    DeleteTemporary(
        [](IRKGuiWnd2 *, CFXWnd * a_pWrapper)
        {
            a_pWrapper->SetHandle(nullptr);
            g_RKDeleteObject(a_pWrapper);
        });
    // Wrappers retired earlier are no longer in the temporary map, so the step above did not free
    // them.
    DeleteRetired();
    IRKGuiWndRegistry2 * pRegistry = m_pRegistry;
    RemovePermanent(
        [pRegistry](IRKGuiWnd2 * a_pWnd, CFXWnd * a_pWrapper)
        {
            // The wrapper may have let go of this window or taken another since the entry was
            // made; its present window must then stay untouched.
            if (a_pWrapper->m_pWnd != a_pWnd)
                return;
            // A window that lives on must not call a wrapper that outlives
            // the map without its window.
            if (!pRegistry || pRegistry->IsWindow(a_pWnd))
                if (a_pWnd->GetMsgProc() == static_cast<IRKGuiMsgProc2 *>(a_pWrapper))
                    a_pWnd->SetMsgProc(nullptr);
            a_pWrapper->SetHandle(nullptr);
        });
}

CFXWnd * CFXWndMap::FromHandle(IRKGuiWnd2 * a_pWnd)
{
    if (!a_pWnd)
        return nullptr;
    // The permanent wrapper takes precedence, so a temporary one made before an attach no longer
    // answers for the window.
    if (CFXWnd * pWrapper = LookupPermanent(a_pWnd))
        return pWrapper;
    if (CFXWnd * pWrapper = LookupTemporary(a_pWnd))
    {
        // A caller may have detached it: it serves its window again.
        pWrapper->SetHandle(a_pWnd);
        return pWrapper;
    }
    // Only live windows get wrappers: a stale or made-up pointer from a
    // message word must not become a wrapper that calls into it.
    if (m_pRegistry && !m_pRegistry->IsWindow(a_pWnd))
        return nullptr;
    CFXWnd * pWrapper = NewTemporaryWrapper(a_pWnd);
    pWrapper->SetHandle(a_pWnd);
    // Entering the wrapper makes later calls for this window return the same object, and lets the
    // end of the window find it.
    SetTemporary(a_pWnd, pWrapper);
    return pWrapper;
}

void CFXWndMap::DeleteRetired()
{
    // A wrapper's destructor may end windows and so retire more wrappers.
    while (!m_arrRetired.IsEmpty())
    {
        // The wrapper leaves the list before it is deleted. Its destructor may add entries, and
        // removing the last one afterwards could then drop a new wrapper instead. With A and B
        // waiting, B goes first; if that retires C, C goes before A.
        CFXWnd * pWrapper = m_arrRetired.GetLast();
        m_arrRetired.RemoveAt(m_arrRetired.GetCount() - 1);
        g_RKDeleteObject(pWrapper);
    }
}

void CFXWndMap::OnWndDestroyed(IRKGuiWnd2 * a_pWnd)
{
    CFXDropTarget::ForgetWindow(a_pWnd);
    if (CFXWnd * pWrapper = LookupPermanent(a_pWnd))
    {
        // Attached without being the window's procedure, it heard no
        // WM_NCDESTROY: it must not destroy whatever comes next at the address.
        if (pWrapper->m_pWnd == a_pWnd)
            pWrapper->SetHandle(nullptr);
        // The entry goes even when the wrapper has already moved to another window. The wrapper
        // itself is not freed, since it belongs to its owner.
        RemoveHandle(a_pWnd);
    }
    // A window can have both kinds of wrapper, if it was attached after a temporary one was made,
    // so this is checked in either case.
    if (CFXWnd * pWrapper = LookupTemporary(a_pWnd))
    {
        pWrapper->SetHandle(nullptr);
        RemoveTemporary(a_pWnd);
        // Deleting it here could pull the object from under a handler that is still using it. It
        // is parked instead, and EndMessage frees it once the message depth is back to 0.
        m_arrRetired.Add(pWrapper);
    }
}
