/*
 * Keeps a visual box for each entity passed to Apply, hung under one root entity. m_arrPairs holds
 * the entity and dummy pairs in the order they were made, and m_mapPairs gives an entity's index
 * in that array, so both must change together. Apply adds a pair, the UpdateCollection calls move
 * boxes after their entities, and the two removal methods cut the visual's back pointers before
 * anything is killed. The pairs are raw pointers, so an entity has to be removed before it is
 * destroyed.
 */
#include "game/navigation/dummycollector/ts_dummycollectorentity.h"

#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/navigation/dummycollector/ts_dummymatrix.h"
#include "game/navigation/dummycollector/ts_dummyvisual_ps.h"
#include "game/world/ts_world.h"

namespace
{
    // A killed entity counts as none, even while the proxy still resolves to it.
    eCDynamicEntity * DummyEntityLive(eCEntityProxy const & a_Proxy)
    {
        eCEntity * const pEntity = a_Proxy.GetEntity();
        if (!pEntity || pEntity->IsKilled())
            return nullptr;
        return pEntity->QueryDynamicEntity();
    }

    void DummyEntityForget(eCDynamicEntity & a_Dummy)
    {
        if (eCEntityPropertySet * pSet = a_Dummy.GetPropertySet(eEPropertySetType_EntityDummyVisual))
        {
            gCDummyVisualBase_PS * const pVisual = static_cast<gCDummyVisualBase_PS *>(pSet);
            pVisual->SetVisCollector(nullptr);
            pVisual->SetVisGameEntity(nullptr);
        }
    }
} // namespace

gCDummyCollectorEntity::gCDummyCollectorEntity(eCDynamicEntity * a_pRoot) : gCDummyCollectorBase(a_pRoot)
{
    EnsureRoot();
}

gCDummyCollectorEntity::~gCDummyCollectorEntity() = default;

eCDynamicEntity * gCDummyCollectorEntity::EnsureRoot()
{
    return EnsureChildRoot(m_Root, "gCDummyCollectorEntity_Root");
}

// Scales first, then turns, then places, so the box is sized along its own axes. An entity at (10,
// 0, 20) gets its box at (10, 100, 20). These are world values set as a local matrix, so they
// agree only while the root has an identity world matrix.
bCMatrix gCDummyCollectorEntity::DummyMatrix(eCDynamicEntity const & a_Entity) const
{
    bCMatrix matRotation            = a_Entity.GetWorldMatrix().GetPureRotation();
    matRotation.AccessTranslation() = bCVector(0.0f, 0.0f, 0.0f);
    bCMatrix const matScaled = g_DummyThen(g_DummyScaling(m_fDummyScale, m_fDummyScale, m_fDummyScale), matRotation);
    return g_DummyAt(matScaled, a_Entity.GetWorldPosition() + bCVector(0.0f, 100.0f, 0.0f));
}

bEResult gCDummyCollectorEntity::Collect(eCDynamicEntity &)
{
    return bEResult_Ok;
}

bEResult gCDummyCollectorEntity::Collect(bCBox const &)
{
    return bEResult_Ok;
}

// Success is returned even when no world, root or dummy could be had; GetEntityDummy then still
// gives null.
bEResult gCDummyCollectorEntity::Apply(eCDynamicEntity & a_Entity)
{
    eCDynamicEntity * const pRoot = EnsureRoot();
    if (m_mapPairs.count(&a_Entity))
        return bEResult_Ok;
    gCWorld * const pWorld = gCWorld::GetCurrentWorld();
    if (!pWorld || !pRoot)
        return bEResult_Ok;
    eCDynamicEntity * const pDummy = pWorld->CreateTempDynamicEntity(bCString("gCEntityDummyVisual_PS"));
    if (!pDummy)
        return bEResult_Ok;
    pDummy->SetName(bCString("DummyEntity"));
    pRoot->AttachChild(pDummy);
    pDummy->SetLocalMatrix(DummyMatrix(a_Entity));
    pDummy->UpdateAll(TSFalse);
    if (eCEntityPropertySet * pSet = pDummy->GetPropertySet(eEPropertySetType_EntityDummyVisual))
    {
        gCEntityDummyVisual_PS * const pVisual = static_cast<gCEntityDummyVisual_PS *>(pSet);
        TSBool const                   bLabel  = a_Entity.HasPropertySet(eEPropertySetType_AIHelper_Label);
        pVisual->Setup(bCString(bLabel ? "EditSupporter_'BOX'_'RED'._xmsh" : "EditSupporter_'BOX'_'BLUE'._xmsh"),
                       bCString());
        pDummy->SetViewRange(4000.0f);
        pVisual->SetVisGameEntity(&a_Entity);
        pVisual->SetVisCollector(this);
    }
    // The index is the array's size before the push: with three pairs stored, the new one gets 3.
    // Swapping these two lines would put it one too high.
    m_mapPairs.emplace(&a_Entity, static_cast<TSI32>(m_arrPairs.size()));
    m_arrPairs.push_back(SPair{&a_Entity, pDummy});
    return bEResult_Ok;
}

bEResult gCDummyCollectorEntity::Apply(bCBox const &)
{
    return bEResult_Ok;
}

bEResult gCDummyCollectorEntity::Apply()
{
    return bEResult_Ok;
}

bEResult gCDummyCollectorEntity::UpdateCollection(eCDynamicEntity & a_Entity)
{
    if (eCDynamicEntity * pDummy = GetEntityDummy(a_Entity))
        pDummy->SetLocalMatrix(DummyMatrix(a_Entity));
    return bEResult_Ok;
}

bEResult gCDummyCollectorEntity::UpdateCollection()
{
    for (SPair const & Pair : m_arrPairs)
        Pair.m_pDummy->SetLocalMatrix(DummyMatrix(*Pair.m_pEntity));
    return bEResult_Ok;
}

bEResult gCDummyCollectorEntity::ClearCollection()
{
    // The visuals drop their pointers to this collector and to the entities first; after that only
    // the root is killed, not each dummy by itself.
    for (SPair const & Pair : m_arrPairs)
        DummyEntityForget(*Pair.m_pDummy);
    if (eCDynamicEntity * pRoot = DummyEntityLive(m_Root))
        pRoot->Kill();
    m_Root.Clear();
    m_arrPairs.clear();
    m_mapPairs.clear();
    return bEResult_Ok;
}

bEResult gCDummyCollectorEntity::RemoveFromCollection(eCDynamicEntity & a_Entity)
{
    auto const it = m_mapPairs.find(&a_Entity);
    if (it == m_mapPairs.end())
        return bEResult_False;
    TSI32 const iIndex = it->second;
    SPair const Pair   = m_arrPairs[static_cast<std::size_t>(iIndex)];
    DummyEntityForget(*Pair.m_pDummy);
    Pair.m_pDummy->Kill();
    m_arrPairs.erase(m_arrPairs.begin() + iIndex);
    m_mapPairs.erase(it);
    // Erasing closes the gap in the array, so higher indices move down by one. Removing index 1 of
    // four leaves 0, and turns 2 into 1 and 3 into 2.
    for (auto & Entry : m_mapPairs)
        if (Entry.second > iIndex)
            --Entry.second;
    return bEResult_Ok;
}

TSU32 gCDummyCollectorEntity::GetReferencedEntitiesCount() const
{
    return static_cast<TSU32>(m_arrPairs.size());
}

eCDynamicEntity * gCDummyCollectorEntity::GetReferencedEntityAt(TSU32 a_u32Index) const
{
    return a_u32Index < m_arrPairs.size() ? m_arrPairs[a_u32Index].m_pEntity : nullptr;
}

eCDynamicEntity * gCDummyCollectorEntity::GetEntityDummy(eCDynamicEntity const & a_Entity) const
{
    auto const it = m_mapPairs.find(&a_Entity);
    return it == m_mapPairs.end() ? nullptr : m_arrPairs[static_cast<std::size_t>(it->second)].m_pDummy;
}
