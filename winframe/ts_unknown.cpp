/*
 * Carries drag and drop events from the GUI module to window wrappers without leaving a pointer to
 * a dead one behind. The constructor links a target into one global list and then registers it;
 * the destructor unlinks it and revokes what it still holds. ForgetOwner and ForgetWindow walk
 * that list and clear the pointers that the events and the destructor test. The list is changed
 * without a lock, so these calls must not overlap on different threads.
 */
#include "winframe/ts_unknown.h"

#include "panelkit/ts_guimodule.h"
#include "winframe/ts_gui.h"
#include "winframe/ts_wnd.h"

namespace
{
    // Every drop target alive, so that the end of a wrapper or of a window
    // reaches the targets that name it.
    CFXDropTarget * s_pFirstLive = nullptr;
} // namespace

CFXUnknown::~CFXUnknown() = default;

CFXDropTarget::CFXDropTarget(CFXWnd * a_pOwner)
    : m_pOwner(a_pOwner), m_pRegisteredWnd(nullptr), m_pPrevLive(nullptr), m_pNextLive(s_pFirstLive)
{
    if (s_pFirstLive)
        s_pFirstLive->m_pPrevLive = this;
    s_pFirstLive = this;

    IRKGuiWnd2 *        pWnd    = CFXWnd::GetSafeHandle(a_pOwner);
    IRKModulePanelkit * pModule = *CFXGui::GetInstance();
    if (!pModule)
        return;
    // This registration replaces whatever the window had: the target it
    // replaces is released inside the call and must not revoke this one.
    if (pWnd)
        ForgetWindow(pWnd);
    // The module is asked even with a null window, but no window is recorded then, so the
    // destructor has nothing to revoke.
    if (pModule->RegisterDragDrop(pWnd, this) && pWnd)
        m_pRegisteredWnd = pWnd;
}

CFXDropTarget::~CFXDropTarget()
{
    if (m_pPrevLive)
        m_pPrevLive->m_pNextLive = m_pNextLive;
    else
        s_pFirstLive = m_pNextLive;
    if (m_pNextLive)
        m_pNextLive->m_pPrevLive = m_pPrevLive;

    // The GUI object may be gone before the last target; nothing is revoked then.
    if (m_pRegisteredWnd)
        if (CFXGui * pGui = CFXGui::GetExistingInstance(); pGui && pGui->IsWindow(m_pRegisteredWnd))
            (*pGui)->RevokeDragDrop(m_pRegisteredWnd);
}

CFXDropTarget * CFXDropTarget::Spawn(CFXWnd * a_pOwner)
{
    CFXDropTarget * pTarget = g_RKNewObject<CFXDropTarget>(a_pOwner);
    pTarget->AddRef();
    return pTarget;
}

TSU32 CFXDropTarget::QueryInterface(RKGUID const & a_ID, void ** a_ppOut)
{
    if (a_ppOut && a_ID == IID_IRKGuiDropTarget2)
        return g_RKAnswerInterface(static_cast<IRKGuiDropTarget2 *>(this), a_ppOut);
    return CFXUnknown::QueryInterface(a_ID, a_ppOut);
}

// Without an owner the event is refused and *a_pEffect stays as the caller set it.
bool CFXDropTarget::DragEnter(IRKGuiDataObject2 * a_pData, TSU32 a_u32KeyState, tagPOINT a_Point, TSU32 * a_pEffect)
{
    return m_pOwner && m_pOwner->OnDragEnter(a_pData, a_u32KeyState, a_Point, a_pEffect);
}

bool CFXDropTarget::DragOver(TSU32 a_u32KeyState, tagPOINT a_Point, TSU32 * a_pEffect)
{
    return m_pOwner && m_pOwner->OnDragOver(a_u32KeyState, a_Point, a_pEffect);
}

bool CFXDropTarget::DragLeave()
{
    return m_pOwner && m_pOwner->OnDragLeave();
}

bool CFXDropTarget::Drop(IRKGuiDataObject2 * a_pData, TSU32 a_u32KeyState, tagPOINT a_Point, TSU32 * a_pEffect)
{
    return m_pOwner && m_pOwner->OnDrop(a_pData, a_u32KeyState, a_Point, a_pEffect);
}

void CFXDropTarget::ForgetOwner(CFXWnd * a_pOwner)
{
    // The walk goes on after a match, since one owner may have several targets alive.
    for (CFXDropTarget * pTarget = s_pFirstLive; pTarget; pTarget = pTarget->m_pNextLive)
        if (pTarget->m_pOwner == a_pOwner)
            pTarget->m_pOwner = nullptr;
}

void CFXDropTarget::ForgetWindow(IRKGuiWnd2 * a_pWnd)
{
    for (CFXDropTarget * pTarget = s_pFirstLive; pTarget; pTarget = pTarget->m_pNextLive)
        if (pTarget->m_pRegisteredWnd == a_pWnd)
            pTarget->m_pRegisteredWnd = nullptr;
}
