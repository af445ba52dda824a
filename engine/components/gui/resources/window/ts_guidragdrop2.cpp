/*
 * Connects drag-and-drop callbacks to a GUI window. Source and target objects forward each call to
 * their owner window and give a fixed answer once they have none. Owner and object know each other
 * through plain pointers that hold no reference, so whichever goes first must cut the link: the
 * destructors remove the object from the window's list, and ForgetDragLinks clears the owner in
 * every listed object.
 */
#include "engine/components/gui/resources/window/ts_guidragdrop2.h"

#include <new>

#include "engine/components/gui/resources/window/ts_guiwindow2.h"
#include "panelkit/ts_guimodule.h"
#include "winframe/ts_gui.h"

namespace
{
    // Null while there is no CFXGui instance, so callers have to test the result.
    IRKModulePanelkit * DragDropModule()
    {
        CFXGui * pGui = CFXGui::GetInstance();
        return pGui ? static_cast<IRKModulePanelkit *>(*pGui) : nullptr;
    }
} // namespace

// --- source --------------------------------------------------------------------------------------

eCGuiDropSource2::eCGuiDropSource2(eCGuiWindow2 * a_pOwner) : m_pOwner(a_pOwner)
{
    if (m_pOwner)
        m_pOwner->AddDragLink(this);
}

eCGuiDropSource2::~eCGuiDropSource2()
{
    // Without this the window's list would keep a dangling pointer, which ForgetDragLinks would
    // later write through.
    if (m_pOwner)
        m_pOwner->RemoveDragLink(this);
}

// Builds the object in memory from g_RKAllocObject and returns it with a reference that the caller
// must release; null when the allocation fails.
eCGuiDropSource2 * eCGuiDropSource2::Spawn(eCGuiWindow2 * a_pOwner)
{
    void * pMemory = g_RKAllocObject(sizeof(eCGuiDropSource2));
    if (!pMemory)
        return nullptr;
    eCGuiDropSource2 * pSource = ::new (pMemory) eCGuiDropSource2(a_pOwner);
    pSource->AddRef();
    return pSource;
}

TSU32 eCGuiDropSource2::QueryInterface(RKGUID const & a_ID, void ** a_ppOut)
{
    // The cast selects the interface's own part of the object before its address is handed out. A
    // null output pointer or another identifier is left to the base.
    if (a_ppOut && a_ID == IID_IRKGuiDropSource2)
        return g_RKAnswerInterface(static_cast<IRKGuiDropSource2 *>(this), a_ppOut);
    return CFXUnknown::QueryInterface(a_ID, a_ppOut);
}

bool eCGuiDropSource2::GiveFeedback(TSU32 a_u32Effect)
{
    return m_pOwner ? m_pOwner->OnGiveFeedback(this, a_u32Effect) : true;
}

TSU32 eCGuiDropSource2::QueryContinueDrag(bool a_bEscapePressed, TSU32 a_u32KeyState)
{
    if (m_pOwner)
        return m_pOwner->OnQueryContinueDrag(a_bEscapePressed, a_u32KeyState);
    if (a_u32KeyState & 0x3)
        return 0x00040100;
    return a_bEscapePressed ? 0x00040101 : 0;
}

// --- target --------------------------------------------------------------------------------------

eCGuiDropTarget2::~eCGuiDropTarget2()
{
    // Only the link is cut here; the registration with the module is ended by Detach.
    if (m_pOwner)
        m_pOwner->RemoveDragLink(this);
}

eCGuiDropTarget2 * eCGuiDropTarget2::Spawn(eCGuiWindow2 * a_pWindow)
{
    void * pMemory = g_RKAllocObject(sizeof(eCGuiDropTarget2));
    if (!pMemory)
        return nullptr;
    eCGuiDropTarget2 * pTarget = ::new (pMemory) eCGuiDropTarget2;
    // Taken before Attach hands the object to the module, so a reference taken and dropped during
    // registration cannot destroy it.
    pTarget->AddRef();
    if (!pTarget->Attach(a_pWindow))
    {
        pTarget->Release();
        return nullptr;
    }
    return pTarget;
}

bool eCGuiDropTarget2::Attach(eCGuiWindow2 * a_pWindow)
{
    IRKModulePanelkit * pModule = DragDropModule();
    // The tests run left to right, so the handle is read only from an existing window.
    // Registration comes before any change of owner: if it fails, the previous owner and link
    // remain.
    if (!a_pWindow || !a_pWindow->IsWindow() || !pModule ||
        !pModule->RegisterDragDrop(a_pWindow->GetHandle(), static_cast<IRKGuiDropTarget2 *>(this)))
        return false;
    // Removing before adding keeps a single entry when the target is attached to the same window
    // again.
    if (m_pOwner)
        m_pOwner->RemoveDragLink(this);
    m_pOwner = a_pWindow;
    m_pOwner->AddDragLink(this);
    return true;
}

void eCGuiDropTarget2::Detach()
{
    // Makes a second Detach, or one after ForgetDragLinks, do nothing.
    if (!m_pOwner)
        return;
    // Needs the owner's handle, so it precedes the clearing below. If the module or the window is
    // already gone, revoking is skipped but the link is still cut.
    if (IRKModulePanelkit * pModule = DragDropModule(); pModule && m_pOwner->IsWindow())
        pModule->RevokeDragDrop(m_pOwner->GetHandle());
    m_pOwner->RemoveDragLink(this);
    m_pOwner = nullptr;
}

TSU32 eCGuiDropTarget2::QueryInterface(RKGUID const & a_ID, void ** a_ppOut)
{
    if (a_ppOut && a_ID == IID_IRKGuiDropTarget2)
        return g_RKAnswerInterface(static_cast<IRKGuiDropTarget2 *>(this), a_ppOut);
    return CFXUnknown::QueryInterface(a_ID, a_ppOut);
}

bool eCGuiDropTarget2::DragEnter(IRKGuiDataObject2 * a_pData, TSU32 a_u32KeyState, tagPOINT a_Point, TSU32 * a_pEffect)
{
    // Without an owner the effect is not written and keeps the caller's value; the same holds for
    // DragOver and Drop.
    return m_pOwner ? m_pOwner->OnDragEnter(a_pData, a_u32KeyState, a_Point, a_pEffect) : true;
}

bool eCGuiDropTarget2::DragOver(TSU32 a_u32KeyState, tagPOINT a_Point, TSU32 * a_pEffect)
{
    return m_pOwner ? m_pOwner->OnDragOver(a_u32KeyState, a_Point, a_pEffect) : true;
}

bool eCGuiDropTarget2::DragLeave()
{
    return m_pOwner ? m_pOwner->OnDragLeave() : true;
}

bool eCGuiDropTarget2::Drop(IRKGuiDataObject2 * a_pData, TSU32 a_u32KeyState, tagPOINT a_Point, TSU32 * a_pEffect)
{
    return m_pOwner ? m_pOwner->OnDrop(a_pData, a_u32KeyState, a_Point, a_pEffect) : true;
}

// --- the window's links ----------------------------------------------------------------------------

void eCGuiWindow2::AddDragLink(eCGuiDropSource2 * a_pSource)
{
    // Stores the bare pointer without taking a reference, so the list does not keep the source
    // alive.
    m_arrDropSources.Add(a_pSource);
}

void eCGuiWindow2::AddDragLink(eCGuiDropTarget2 * a_pTarget)
{
    m_arrDropTargets.Add(a_pTarget);
}

void eCGuiWindow2::RemoveDragLink(eCGuiDropSource2 * a_pSource)
{
    m_arrDropSources.Remove(a_pSource);
}

void eCGuiWindow2::RemoveDragLink(eCGuiDropTarget2 * a_pTarget)
{
    m_arrDropTargets.Remove(a_pTarget);
}

// Clears the owners first and empties the lists afterwards. RemoveDragLink is not used, as it
// would change a list while it is being walked. Afterwards the objects' destructors find no owner
// and leave the window alone.
void eCGuiWindow2::ForgetDragLinks()
{
    for (eCGuiDropSource2 * pSource : m_arrDropSources)
        pSource->m_pOwner = nullptr;
    for (eCGuiDropTarget2 * pTarget : m_arrDropTargets)
        pTarget->m_pOwner = nullptr;
    m_arrDropSources.RemoveAll();
    m_arrDropTargets.RemoveAll();
}
