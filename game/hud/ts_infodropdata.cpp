/*
 * Makes a reference-counted payload that carries one info pointer and can be recognised from a
 * bare data-object pointer. Construction enters the object in gCDropDataTable under the info
 * family and destruction takes it out, so FromDataObject looks the pointer up before it casts.
 */
#include "game/hud/ts_infodropdata.h"

#include "engine/components/gui/resources/window/ts_scripteventargs.h"

gCInfoDropData::gCInfoDropData(gCInfo const * a_pInfo) : m_pInfo(a_pInfo)
{
    // With two base classes, the IRKGuiDataObject2 part can have another address than this; Enter
    // and Leave must use the same one.
    gCDropDataTable::Enter(static_cast<IRKGuiDataObject2 *>(this), this, gEDropDataFamily_Info);
}

gCInfoDropData::gCInfoDropData(gCInfoDropData const & a_Source)
    : CFXUnknown(a_Source), IRKGuiDataObject2(), m_pInfo(a_Source.m_pInfo)
{
    // A copy has its own address and so needs its own entry.
    gCDropDataTable::Enter(static_cast<IRKGuiDataObject2 *>(this), this, gEDropDataFamily_Info);
}

gCInfoDropData & gCInfoDropData::operator=(gCInfoDropData const & a_Source)
{
    // Both objects keep their addresses, so the table stays untouched.
    CFXUnknown::operator=(a_Source);
    m_pInfo = a_Source.m_pInfo;
    return *this;
}

gCInfoDropData::~gCInfoDropData()
{
    gCDropDataTable::Leave(static_cast<IRKGuiDataObject2 *>(this));
}

gCInfoDropData * gCInfoDropData::Spawn(gCInfo const * a_pInfo)
{
    return g_SpawnDropData<gCInfoDropData>(a_pInfo);
}

gCInfoDropData * gCInfoDropData::FromDataObject(IRKGuiDataObject2 * a_pData)
{
    return static_cast<gCInfoDropData *>(gCDropDataTable::Find(a_pData, gEDropDataFamily_Info));
}

TSU32 gCInfoDropData::AddRef()
{
    return CFXUnknown::AddRef();
}

TSU32 gCInfoDropData::Release()
{
    return CFXUnknown::Release();
}

TSU32 gCInfoDropData::QueryInterface(RKGUID const & a_ID, void ** a_ppOut)
{
    if (a_ppOut && a_ID == IID_IRKGuiDataObject2)
        return g_RKAnswerInterface(static_cast<IRKGuiDataObject2 *>(this), a_ppOut);
    return CFXUnknown::QueryInterface(a_ID, a_ppOut);
}

gEDropDataKind gCInfoDropData::GetDropDataKind() const
{
    return gEDropDataKind_Info;
}
