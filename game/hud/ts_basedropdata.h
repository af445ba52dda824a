#ifndef TS_BASEDROPDATA_H_INCLUDED
#define TS_BASEDROPDATA_H_INCLUDED

// gCBaseDropData: the payload that names one inventory stack (its index in
// the owner's inventory and the owner) and the window that sent it, made by
// the quick slots, the equipment slots and the inventory list for a drag or
// a tooltip. Four payloads derive from it; the info and skill payloads stand
// beside it. A payload is counted once whichever interface reaches it; the
// factory hands out the first reference. The window pointer is not owned
// (pages live for the run); the owner is held by reference, so a payload
// never keeps an entity alive.

#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game/hud/ts_dropdatakind.h"
#include "winframe/ts_unknown.h"

class eCGuiWindow2;
class eCEntity;

class GAME_EXPORT gCBaseDropData : public CFXUnknown, public IRKGuiDataObject2
{
public:
    gCBaseDropData();
    gCBaseDropData(TSI32 a_iStackIndex, eCGuiWindow2 * a_pSender, eCEntityProxy const & a_StackOwner);
    gCBaseDropData(gCBaseDropData const & a_Source);
    gCBaseDropData & operator=(gCBaseDropData const & a_Source);
    ~gCBaseDropData() override;

    // One object with one reference for the caller.
    static gCBaseDropData * Spawn(TSI32 a_iStackIndex, eCGuiWindow2 * a_pSender, eCEntityProxy const & a_StackOwner);
    // The payload behind the interface when it is this payload or one of
    // the classes derived from it; null for anything else.
    static gCBaseDropData * FromDataObject(IRKGuiDataObject2 * a_pData);

    TSU32 AddRef() override;
    TSU32 Release() override;
    // The data-object and the root identifiers answer this object.
    TSU32 QueryInterface(RKGUID const & a_ID, void ** a_ppOut) override;

    virtual gEDropDataKind GetDropDataKind() const;

    eCGuiWindow2 * GetSender() const { return m_pSender; }
    void           SetSender(eCGuiWindow2 * a_pSender) { m_pSender = a_pSender; }
    TSI32          GetStackIndex() const { return m_iStackIndex; }
    void           SetStackIndex(TSI32 a_iStackIndex) { m_iStackIndex = a_iStackIndex; }
    eCEntityProxy  GetStackOwner() const { return m_StackOwner; }
    void           SetStackOwner(eCEntityProxy const & a_StackOwner) { m_StackOwner = a_StackOwner; }

private:
    eCGuiWindow2 * m_pSender;
    TSI32          m_iStackIndex;
    eCEntityProxy  m_StackOwner;
};

#endif
