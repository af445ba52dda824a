/*
 * Ties each stack payload's lifetime to its entry in the drop-data table. The constructors enter
 * the object's data-object interface address and the destructor removes it, so FromDataObject can
 * get from a bare interface pointer back to the payload while it lives. Reference counting is left
 * to CFXUnknown, whichever base the caller came through.
 */
#include "game/hud/ts_basedropdata.h"

#include "engine/components/gui/resources/window/ts_scripteventargs.h"

gCBaseDropData::gCBaseDropData() : gCBaseDropData(-1, nullptr, eCEntityProxy()) {}

gCBaseDropData::gCBaseDropData(TSI32 a_iStackIndex, eCGuiWindow2 * a_pSender, eCEntityProxy const & a_StackOwner)
    : m_pSender(a_pSender), m_iStackIndex(a_iStackIndex), m_StackOwner(a_StackOwner)
{
    // The interface address is the key, and with two bases it can differ from this. The root is
    // stored untyped, so it must be exactly the gCBaseDropData pointer that FromDataObject casts
    // back to.
    gCDropDataTable::Enter(static_cast<IRKGuiDataObject2 *>(this), this, gEDropDataFamily_Stack);
}

gCBaseDropData::gCBaseDropData(gCBaseDropData const & a_Source)
    : CFXUnknown(a_Source), IRKGuiDataObject2(), m_pSender(a_Source.m_pSender), m_iStackIndex(a_Source.m_iStackIndex),
      m_StackOwner(a_Source.m_StackOwner)
{
    gCDropDataTable::Enter(static_cast<IRKGuiDataObject2 *>(this), this, gEDropDataFamily_Stack);
}

gCBaseDropData & gCBaseDropData::operator=(gCBaseDropData const & a_Source)
{
    // Assignment leaves the table alone: the object keeps its address, so its entry stays right.
    if (this != &a_Source)
    {
        m_pSender     = a_Source.m_pSender;
        m_iStackIndex = a_Source.m_iStackIndex;
        m_StackOwner  = a_Source.m_StackOwner;
    }
    return *this;
}

gCBaseDropData::~gCBaseDropData()
{
    gCDropDataTable::Leave(static_cast<IRKGuiDataObject2 *>(this));
}

gCBaseDropData * gCBaseDropData::Spawn(TSI32 a_iStackIndex, eCGuiWindow2 * a_pSender,
                                       eCEntityProxy const & a_StackOwner)
{
    return g_SpawnDropData<gCBaseDropData>(a_iStackIndex, a_pSender, a_StackOwner);
}

gCBaseDropData * gCBaseDropData::FromDataObject(IRKGuiDataObject2 * a_pData)
{
    return static_cast<gCBaseDropData *>(gCDropDataTable::Find(a_pData, gEDropDataFamily_Stack));
}

TSU32 gCBaseDropData::AddRef()
{
    return CFXUnknown::AddRef();
}

TSU32 gCBaseDropData::Release()
{
    return CFXUnknown::Release();
}

TSU32 gCBaseDropData::QueryInterface(RKGUID const & a_ID, void ** a_ppOut)
{
    if (a_ppOut && a_ID == IID_IRKGuiDataObject2)
        return g_RKAnswerInterface(static_cast<IRKGuiDataObject2 *>(this), a_ppOut);
    return CFXUnknown::QueryInterface(a_ID, a_ppOut);
}

gEDropDataKind gCBaseDropData::GetDropDataKind() const
{
    return gEDropDataKind_Base;
}
