// Drag and drop between the module's windows: drop targets, the modal drag
// loop of DoDragDrop and the input that moves a drag along.
//
// Every callback (targets, the source, the device's modal step) may end the
// drag, start another one, revoke targets or destroy windows. So each step
// holds what it calls, and acts on its outcome only while the drag it began
// with (known by its serial number) still runs.

#include <utility>

#include "bedrock/math/ts_point.h"
#include "panelkit/ts_gdidevice.h"
#include "panelkit/ts_module.h"
#include "panelkit/ts_wnd.h"
#include "platform/softgdi/ts_platformservices.h"

namespace
{
    // Holds one reference of a counted interface for a while.
    template <class T> class CHold
    {
    public:
        explicit CHold(T * a_pObject) : m_pObject(a_pObject)
        {
            if (m_pObject)
                m_pObject->AddRef();
        }
        ~CHold()
        {
            if (m_pObject)
                m_pObject->Release();
        }
        CHold(CHold const &)             = delete;
        CHold & operator=(CHold const &) = delete;
        T *     Get() const { return m_pObject; }

    private:
        T * m_pObject;
    };
} // namespace

bool CRKGuiModule2::RegisterDragDrop(IRKGuiWnd2 * a_pWnd, IRKGuiDropTarget2 * a_pTarget)
{
    CRKWnd * pWnd = LookupWindow(a_pWnd);
    if (!pWnd)
        return false;
    pWnd->SetDropTarget(a_pTarget);
    return true;
}

bool CRKGuiModule2::RevokeDragDrop(IRKGuiWnd2 * a_pWnd)
{
    return RegisterDragDrop(a_pWnd, nullptr);
}

bool CRKGuiModule2::IsDragging()
{
    return m_Drag.m_pSource && m_Drag.m_pData;
}

bool CRKGuiModule2::IsDragRunning(TSU64 a_u64Serial) const
{
    return m_Drag.m_pSource && m_Drag.m_pData && m_Drag.m_u64Serial == a_u64Serial;
}

void CRKGuiModule2::CancelDragDrop()
{
    EndDrag(E_UNEXPECTED);
}

void CRKGuiModule2::EndDrag(TSU32 a_u32Result)
{
    m_Drag.m_u32Result = a_u32Result;
    if (SDragCall * pCall = std::exchange(m_Drag.m_pCall, nullptr))
    {
        pCall->m_u32Result = a_u32Result;
        pCall->m_u32Effect = m_Drag.m_u32Effect;
    }
    if (IRKGuiDataObject2 * pData = std::exchange(m_Drag.m_pData, nullptr))
        pData->Release();
    if (IRKGuiDropSource2 * pSource = std::exchange(m_Drag.m_pSource, nullptr))
        pSource->Release();
    SetDragCursor(nullptr);
}

bool CRKGuiModule2::CanRunModal(IRKGuiDevice2 * a_pDevice)
{
    // The module's own device steps through the host's message pump; without
    // one its modal step does nothing and the loop could never end.
    if (dynamic_cast<CRKGdiDevice *>(a_pDevice))
        return g_GetPlatformServices().HasMessagePump();
    return a_pDevice != nullptr;
}

TSU32 CRKGuiModule2::DoDragDrop(IRKGuiDataObject2 * a_pData, IRKGuiDropSource2 * a_pSource, TSU32 a_u32Allowed,
                                TSU32 * a_pEffect)
{
    // A start that is refused answers as refused, not with an earlier drag's
    // outcome, and leaves a running drag alone.
    if (IsDragging() || !a_pData || !a_pSource || !CanRunModal(m_pDevice))
    {
        if (a_pEffect)
            *a_pEffect = DROPEFFECT_NONE;
        return E_UNEXPECTED;
    }
    // The module stays while its loop runs, whatever the host releases.
    CHold<CRKGuiModule2> Self(this);
    a_pData->AddRef();
    a_pSource->AddRef();
    SDragCall Call;
    m_Drag.m_pSource   = a_pSource;
    m_Drag.m_pData     = a_pData;
    m_Drag.m_u32Effect = a_u32Allowed;
    m_Drag.m_u32Result = 0;
    m_Drag.m_pTarget   = nullptr;
    m_Drag.m_LastPoint = {0, 0};
    m_Drag.m_pCall     = &Call;
    TSU64 u64Serial    = ++m_Drag.m_u64Serial;

    while (IsDragRunning(u64Serial))
    {
        CHold<IRKGuiDevice2> Device(m_pDevice);
        if (!CanRunModal(Device.Get()))
        {
            // The device went away under the loop: nothing can end the drag
            // any more, so it ends here as refused.
            EndDrag(E_UNEXPECTED);
            break;
        }
        Device.Get()->DoModal();
    }
    if (a_pEffect)
        *a_pEffect = Call.m_u32Effect;
    return Call.m_u32Result;
}

// ---------------------------------------------------------------------------
// Calls on targets and the source
// ---------------------------------------------------------------------------

template <class F> void CRKGuiModule2::CallDropTarget(CRKWnd * a_pWnd, F a_Call)
{
    if (!IsDragging() || !a_pWnd || !a_pWnd->GetDropTarget())
        return;
    TSU64                    u64Serial = m_Drag.m_u64Serial;
    CRKWndHold               Wnd(a_pWnd);
    CHold<IRKGuiDropTarget2> Target(a_pWnd->GetDropTarget());
    if (!a_Call(Target.Get(), u64Serial) && IsDragRunning(u64Serial))
        EndDrag(E_UNEXPECTED);
}

void CRKGuiModule2::DragEnterOn(CRKWnd * a_pWnd)
{
    CallDropTarget(a_pWnd,
                   [this](IRKGuiDropTarget2 * a_pTarget, TSU64 a_u64Serial)
                   {
                       CHold<IRKGuiDataObject2> Data(m_Drag.m_pData);
                       CHold<IRKGuiDropSource2> Source(m_Drag.m_pSource);
                       bool bAccepted = a_pTarget->DragEnter(Data.Get(), 0, m_Drag.m_LastPoint, &m_Drag.m_u32Effect);
                       // A drag ended meanwhile asks its source nothing more.
                       if (!IsDragRunning(a_u64Serial))
                           return true;
                       return bAccepted && Source.Get()->GiveFeedback(m_Drag.m_u32Effect);
                   });
}

void CRKGuiModule2::DragOverOn(CRKWnd * a_pWnd)
{
    CallDropTarget(a_pWnd, [this](IRKGuiDropTarget2 * a_pTarget, TSU64)
                   { return a_pTarget->DragOver(0, m_Drag.m_LastPoint, &m_Drag.m_u32Effect); });
}

void CRKGuiModule2::DragLeaveOn(CRKWnd * a_pWnd)
{
    CallDropTarget(a_pWnd, [](IRKGuiDropTarget2 * a_pTarget, TSU64) { return a_pTarget->DragLeave(); });
}

void CRKGuiModule2::QueryContinueDrag(bool a_bEscape, TSU32 a_u32KeyState)
{
    if (!IsDragging())
        return;
    TSU64                    u64Serial = m_Drag.m_u64Serial;
    CHold<IRKGuiDropSource2> Source(m_Drag.m_pSource);
    TSU32                    u32Answer = Source.Get()->QueryContinueDrag(a_bEscape, a_u32KeyState);
    if (!IsDragRunning(u64Serial))
        return;
    if (u32Answer == 0)
        return;
    if (u32Answer == DRAGDROP_S_DROP && m_Drag.m_pTarget)
        DropOn(m_Drag.m_pTarget, a_u32KeyState);
    else if (u32Answer == DRAGDROP_S_CANCEL)
        EndDrag(DRAGDROP_S_CANCEL);
    else
        EndDrag(E_UNEXPECTED);
}

void CRKGuiModule2::DropOn(CRKWnd * a_pWnd, TSU32 a_u32KeyState)
{
    IRKGuiDropTarget2 * pTarget = a_pWnd->GetDropTarget();
    if (!pTarget)
    {
        EndDrag(E_UNEXPECTED);
        return;
    }
    TSU64                    u64Serial = m_Drag.m_u64Serial;
    CRKWndHold               Wnd(a_pWnd);
    CHold<IRKGuiDropTarget2> Target(pTarget);
    CHold<IRKGuiDataObject2> Data(m_Drag.m_pData);
    // The capture is off while the target takes the drop; it comes back
    // afterwards unless the target changed it, and only to a window that
    // still lives.
    CRKWndHold Capture(m_pCapture);
    m_pCapture = nullptr;
    SetDragCursor(nullptr);
    bool bDropped = Target.Get()->Drop(Data.Get(), a_u32KeyState, m_Drag.m_LastPoint, &m_Drag.m_u32Effect);
    if (IsDragRunning(u64Serial))
        EndDrag(bDropped ? DRAGDROP_S_DROP : DRAGDROP_S_CANCEL);
    CRKWnd * pRemembered = Capture.Get();
    if (m_pCapture != pRemembered && pRemembered && LookupWindow(static_cast<IRKGuiWnd2 *>(pRemembered)) &&
        !pRemembered->IsDestroying())
        m_pCapture = pRemembered;
}

// ---------------------------------------------------------------------------
// Input
// ---------------------------------------------------------------------------

bool CRKGuiModule2::DragMouseInput(CRKWnd * a_pWnd, TSU32 a_u32Message, LPARAM a_lParam)
{
    if (!IsDragging() || !a_pWnd)
        return false;
    CRKWndHold Wnd(a_pWnd);
    TSI32      iX     = GET_X_LPARAM(a_lParam);
    TSI32      iY     = GET_Y_LPARAM(a_lParam);
    CRKWnd *   pRoot  = a_pWnd->GetRootWnd();
    tagPOINT   Origin = pRoot->GetScreenOrigin();
    CRKWnd *   pUnder = pRoot->WindowFromPointDeep(bCPoint::WrapSub(iX, Origin.x), bCPoint::WrapSub(iY, Origin.y),
                                                   CWP_SKIPINVISIBLE | CWP_SKIPDISABLED | CWP_SKIPTRANSPARENT);
    switch (a_u32Message)
    {
    case WM_MOUSEMOVE:
    {
        CRKWndHold Previous(m_Drag.m_pTarget);
        CRKWndHold Under(pUnder);
        m_Drag.m_pTarget = pUnder;
        if (pUnder)
            m_Drag.m_LastPoint = {iX, iY};
        if (pUnder == Previous.Get())
            DragOverOn(pUnder);
        else
        {
            DragLeaveOn(Previous.Get());
            DragEnterOn(pUnder);
        }
        break;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        QueryContinueDrag(false, MK_LBUTTON);
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        QueryContinueDrag(false, MK_RBUTTON);
        break;
    default:
        break;
    }
    return IsDragging();
}

bool CRKGuiModule2::DragKeyInput(TSU32 a_u32Message, WPARAM a_wParam)
{
    if (!IsDragging())
        return false;
    if (a_u32Message == WM_KEYDOWN && a_wParam == VK_ESCAPE)
        QueryContinueDrag(true, 0);
    return IsDragging();
}
