#ifndef TS_FXUNKNOWN_H_INCLUDED
#define TS_FXUNKNOWN_H_INCLUDED

// CFXUnknown: the framework's reference-counted base for objects that cross
// into the GUI module (drag data, drop sources, drop targets, event
// arguments); the framework's counted base under the framework's name. The
// count starts at 0; the last Release runs OnFinalRelease and the destructor
// and gives the memory back to the memory administrator, so such objects are
// made with g_RKNewObject. QueryInterface answers IRKUnknown only. A copy is
// a new object: it starts with no references of its own, and an assignment
// leaves the count alone, so no object ever inherits another one's
// references.
//
// CFXDropTarget registers its owner's window with the module's drag and drop
// when it is made and hands each drop event to the owner's OnDragEnter,
// OnDragOver, OnDragLeave and OnDrop. The module holds a reference of a
// registered target, so a target lives at least as long as its registration;
// the registration ends with the window, a revoke, or when another target
// registers for the same window. The destructor revokes the registration
// only while the window it was made for still lives and no later framework
// target registered for it, so it never takes another target's registration
// (nor one of a later window at the same address). A target whose owner wrapper went
// answers false to every event, as one made without owner does. Drop targets
// are not copied.

#include "corekit/ts_rkunknown.h"
#include "panelkit/ts_guidevice.h"
#include "winframe_export.h"

class CFXWnd;
class IRKGuiWnd2;

class WINFRAME_EXPORT CFXUnknown : public CRKUnknown
{
public:
    CFXUnknown() = default;
    CFXUnknown(CFXUnknown const &) : CRKUnknown() {}
    CFXUnknown & operator=(CFXUnknown const &) { return *this; }
    ~CFXUnknown() override;
};

class WINFRAME_EXPORT CFXDropTarget : public CFXUnknown, public IRKGuiDropTarget2
{
public:
    explicit CFXDropTarget(CFXWnd * a_pOwner);
    CFXDropTarget(CFXDropTarget const &)             = delete;
    CFXDropTarget & operator=(CFXDropTarget const &) = delete;
    ~CFXDropTarget() override;

    // A new target for the owner with one reference for the caller.
    static CFXDropTarget * Spawn(CFXWnd * a_pOwner);

    TSU32 QueryInterface(RKGUID const & a_ID, void ** a_ppOut) override;

    bool DragEnter(IRKGuiDataObject2 * a_pData, TSU32 a_u32KeyState, tagPOINT a_Point, TSU32 * a_pEffect) override;
    bool DragOver(TSU32 a_u32KeyState, tagPOINT a_Point, TSU32 * a_pEffect) override;
    bool DragLeave() override;
    bool Drop(IRKGuiDataObject2 * a_pData, TSU32 a_u32KeyState, tagPOINT a_Point, TSU32 * a_pEffect) override;

    CFXWnd * GetOwner() const { return m_pOwner; }
    // The window this target's registration stands for; null once it ended.
    IRKGuiWnd2 * GetRegisteredWnd() const { return m_pRegisteredWnd; }

    // The framework's notices: a wrapper went, a window ended.
    static void ForgetOwner(CFXWnd * a_pOwner);
    static void ForgetWindow(IRKGuiWnd2 * a_pWnd);

private:
    CFXWnd *        m_pOwner;
    IRKGuiWnd2 *    m_pRegisteredWnd;
    CFXDropTarget * m_pPrevLive;
    CFXDropTarget * m_pNextLive;
};

#endif
