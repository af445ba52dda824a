#include "engine/components/scene/ts_entityadmin.h"

#include "engine/components/scene/entity/ts_entity2.h"

eCEntityAdmin::eCEntityAdmin() = default;

eCEntityAdmin::~eCEntityAdmin() = default;

void eCEntityAdmin::AddKilledEntity(eCEntity * a_pEntity)
{
    if (a_pEntity)
        m_arrKilled.Add(a_pEntity);
}

void eCEntityAdmin::RemoveEarlyKilledEntity(eCEntity * a_pEntity)
{
    if (!a_pEntity || !a_pEntity->IsKilled())
        return;
    TSI32 const iIndex = m_arrKilled.Find(a_pEntity);
    if (iIndex < 0)
        return;
    m_arrKilled[iIndex] = m_arrKilled[m_arrKilled.GetCount() - 1];
    m_arrKilled.SetCount(m_arrKilled.GetCount() - 1);
}

void eCEntityAdmin::NotifyDeleteEntities(eCEntity * a_pEntity)
{
    if (!a_pEntity)
        return;
    for (TSI32 i = 0; i < m_arrCallbacks.GetCount(); ++i)
        m_arrCallbacks[i](a_pEntity);
    RemoveEarlyKilledEntity(a_pEntity);
    eCNode * const pParent = a_pEntity->GetParent();
    if (!pParent)
        return;
    a_pEntity->RemoveFromParent();
    if (eCEntity * pParentEntity = pParent->QueryEntity())
        pParentEntity->UpdateBoundary();
}

void eCEntityAdmin::KillEntities()
{
    for (TSI32 i = m_arrKilled.GetCount() - 1; i >= 0; --i)
        if (i < m_arrKilled.GetCount())
            NotifyDeleteEntities(m_arrKilled[i]);
    m_arrKilled.RemoveAll();
}

void eCEntityAdmin::SetKilledEntityCallback(eFKilledEntityCallback a_pfnCallback, TSBool a_bRemove)
{
    TSI32 const iIndex = m_arrCallbacks.Find(a_pfnCallback);
    if (a_bRemove)
    {
        if (iIndex >= 0)
            m_arrCallbacks.RemoveAt(iIndex);
    }
    else if (iIndex < 0 && a_pfnCallback)
        m_arrCallbacks.Add(a_pfnCallback);
}
