#ifndef TS_GUIDRAGDROP2_H_INCLUDED
#define TS_GUIDRAGDROP2_H_INCLUDED

// The engine's two participants of the GUI module's drag and drop: the drop
// source of a drag an engine window starts (also the drag's payload, so a
// drop target can find the dragging window through it), and the drop target
// that makes one engine window accept drops. Both only forward to the drag
// hooks of their owner window; without an owner they answer true (and the
// source applies the default continue rule). A window that goes leaves the
// sources and targets it spawned without owner, so a drag that outlives it
// never reaches a window that is gone.

#include "engine_export.h"
#include "panelkit/ts_guidevice.h"
#include "winframe/ts_unknown.h"

class eCGuiWindow2;

class ENGINE_EXPORT eCGuiDropSource2 : public CFXUnknown, public IRKGuiDropSource2, public IRKGuiDataObject2
{
public:
    explicit eCGuiDropSource2(eCGuiWindow2 * a_pOwner);
    eCGuiDropSource2(eCGuiDropSource2 const &)             = delete;
    eCGuiDropSource2 & operator=(eCGuiDropSource2 const &) = delete;
    ~eCGuiDropSource2() override;

    // A new source for the owner (may be null) with one reference for the
    // caller; null without memory.
    static eCGuiDropSource2 * Spawn(eCGuiWindow2 * a_pOwner);

    TSU32 AddRef() override { return CFXUnknown::AddRef(); }
    TSU32 Release() override { return CFXUnknown::Release(); }
    // The drop-source identifier; the payload interface is reached by
    // conversion, not by query.
    TSU32 QueryInterface(RKGUID const & a_ID, void ** a_ppOut) override;

    bool  GiveFeedback(TSU32 a_u32Effect) override;
    TSU32 QueryContinueDrag(bool a_bEscapePressed, TSU32 a_u32KeyState) override;

    eCGuiWindow2 * GetOwner() const { return m_pOwner; }

private:
    friend class eCGuiWindow2;
    eCGuiWindow2 * m_pOwner;
};

class ENGINE_EXPORT eCGuiDropTarget2 : public CFXUnknown, public IRKGuiDropTarget2
{
public:
    eCGuiDropTarget2(eCGuiDropTarget2 const &)             = delete;
    eCGuiDropTarget2 & operator=(eCGuiDropTarget2 const &) = delete;
    ~eCGuiDropTarget2() override;

    // A new target registered for the window's module window, with one
    // reference for the caller; null when the window has none (nothing is
    // registered then) or without memory.
    static eCGuiDropTarget2 * Spawn(eCGuiWindow2 * a_pWindow);

    TSU32 AddRef() override { return CFXUnknown::AddRef(); }
    TSU32 Release() override { return CFXUnknown::Release(); }
    TSU32 QueryInterface(RKGUID const & a_ID, void ** a_ppOut) override;

    bool DragEnter(IRKGuiDataObject2 * a_pData, TSU32 a_u32KeyState, tagPOINT a_Point, TSU32 * a_pEffect) override;
    bool DragOver(TSU32 a_u32KeyState, tagPOINT a_Point, TSU32 * a_pEffect) override;
    bool DragLeave() override;
    bool Drop(IRKGuiDataObject2 * a_pData, TSU32 a_u32KeyState, tagPOINT a_Point, TSU32 * a_pEffect) override;

    eCGuiWindow2 * GetOwner() const { return m_pOwner; }

private:
    friend class eCGuiWindow2;
    eCGuiDropTarget2() = default;
    bool Attach(eCGuiWindow2 * a_pWindow);
    void Detach();

    eCGuiWindow2 * m_pOwner = nullptr;
};

#endif
