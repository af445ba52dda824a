/*
 * Collects killed entities during the frame and deletes them in one later pass, and moves the
 * scene's processing range to the camera. AddKilledEntity fills m_arrKilled; KillEntities swaps
 * that list into m_arrWorking and hands its entries to NotifyDeleteEntities, which runs the
 * callbacks, unlists the entity and detaches it from its parent. Both lists share the counts in
 * m_pListed, so code that adds or removes an entry must adjust its count too. OnProcess arrives
 * separately, through the registered m_Processor.
 */
#include "engine/components/scene/ts_entityadmin.h"

#include "bedrock/kernel/ts_profiler.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/scene/ts_prefetchadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/core/ts_runtimestate.h"

#include <unordered_map>

struct eCEntityAdmin::SListed
{
    // Keyed by address alone; the pointer is not followed here. A count that reaches zero is
    // erased, so a missing key means the entity is on neither list.
    std::unordered_map<eCEntity const *, TSU32> m_mapCounts;
};

void eCEntityAdmin::CProcessor::OnProcess()
{
    if (m_pAdmin)
        m_pAdmin->OnProcess();
}

eCEntityAdmin::eCEntityAdmin()
    : m_Statistics(), m_bProcessingEnabled(TSFalse), m_bKilling(TSFalse), m_pListed(new SListed)
{
    g_RaiseRunSwitchChanges();
    m_Processor.m_pAdmin    = this;
    eCProcessor & Processor = eCProcessor::GetInstance();
    if (m_Processor.IsRegistered())
        Processor.Unregister(&m_Processor);
    Processor.Register(&m_Processor);
}

eCEntityAdmin::~eCEntityAdmin()
{
    // Cut first: a processing call that still arrives finds no admin and does nothing.
    m_Processor.m_pAdmin = nullptr;
    eCProcessor::GetInstance().Unregister(&m_Processor);
    delete m_pListed;
}

bEResult eCEntityAdmin::Create()
{
    Invalidate();
    return bEResult_Ok;
}

void eCEntityAdmin::Invalidate()
{
    m_Statistics         = eSEntityStatistics();
    m_bProcessingEnabled = TSFalse;
    g_RaiseRunSwitchChanges();
    m_arrCallbacks.RemoveAll();
}

void eCEntityAdmin::Destroy()
{
    // The waiting entities are only forgotten here, not deleted.
    ForgetAll(m_arrKilled);
    Invalidate();
}

// ---------------------------------------------------------------------------
// Killed entities
// ---------------------------------------------------------------------------

TSBool eCEntityAdmin::RemoveLast(bTPtrArray<eCEntity *> & a_arrList, eCEntity * a_pEntity)
{
    auto const itCount = m_pListed->m_mapCounts.find(a_pEntity);
    if (itCount == m_pListed->m_mapCounts.end())
        return TSFalse;
    // The last occurrence, searched from the end: KillEntities works the
    // list off from its end, so the entity it deletes is found at once.
    TSI32 iIndex = a_arrList.GetCount() - 1;
    while (iIndex >= 0 && a_arrList[iIndex] != a_pEntity)
        --iIndex;
    // The count covers both lists, so a counted entity can be missing from this one. The count
    // then stays as it is, and the caller can try the other list.
    if (iIndex < 0)
        return TSFalse;
    // Fills the gap without shifting: taking A out of [A, B, C] leaves [C, B].
    a_arrList[iIndex] = a_arrList.GetLast();
    a_arrList.SetCount(a_arrList.GetCount() - 1);
    if (--itCount->second == 0)
        m_pListed->m_mapCounts.erase(itCount);
    return TSTrue;
}

void eCEntityAdmin::ForgetAll(bTPtrArray<eCEntity *> & a_arrList)
{
    for (TSI32 i = 0; i < a_arrList.GetCount(); ++i)
    {
        auto const itCount = m_pListed->m_mapCounts.find(a_arrList[i]);
        if (itCount != m_pListed->m_mapCounts.end() && --itCount->second == 0)
            m_pListed->m_mapCounts.erase(itCount);
    }
    a_arrList.RemoveAll();
}

void eCEntityAdmin::AddKilledEntity(eCEntity * a_pEntity)
{
    if (!a_pEntity)
        return;
    m_arrKilled.Add(a_pEntity);
    ++m_pListed->m_mapCounts[a_pEntity];
    // Counted per call; an entity that leaves the list early is not subtracted again.
    ++m_Statistics.m_u32KilledLastFrame;
}

void eCEntityAdmin::RemoveEarlyKilledEntity(eCEntity * a_pEntity)
{
    if (!a_pEntity || !a_pEntity->IsKilled())
        return;
    // An entity is on one list at most: the one being worked off or the
    // one that collects the kills for the next call.
    if (!RemoveLast(m_arrKilled, a_pEntity))
        RemoveLast(m_arrWorking, a_pEntity);
}

void eCEntityAdmin::NotifyDeleteEntities(eCEntity * a_pEntity)
{
    if (!a_pEntity)
        return;
    // A callback may register or remove callbacks: the count is read anew.
    for (TSI32 i = 0; i < m_arrCallbacks.GetCount(); ++i)
        m_arrCallbacks[i](a_pEntity);
    RemoveEarlyKilledEntity(a_pEntity);
    // Read before the detach, which can delete the entity; after it only the parent is touched. An
    // entity without a parent is not deleted here.
    eCNode * const pParent = a_pEntity->GetParent();
    if (!pParent)
        return;
    a_pEntity->RemoveFromParent();
    if (eCEntity * pParentEntity = pParent->QueryEntity())
        pParentEntity->UpdateBoundary();
}

void eCEntityAdmin::KillEntities()
{
    if (m_bKilling)
        return;
    m_bKilling = TSTrue;
    // With [A, B, C], if deleting C also takes A out, [B] remains: index 1 is passed over and
    // index 0 reaches B.
    m_arrWorking.Swap(m_arrKilled);
    // Each entity leaves the list as it goes, and a deletion may take
    // others out: an index that fell outside the list is passed over.
    for (TSI32 i = m_arrWorking.GetCount() - 1; i >= 0; --i)
        if (i < m_arrWorking.GetCount())
            NotifyDeleteEntities(m_arrWorking[i]);
    // Clears entries that stayed, such as an entity no longer marked killed, which
    // RemoveEarlyKilledEntity leaves alone.
    ForgetAll(m_arrWorking);
    m_bKilling = TSFalse;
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

// ---------------------------------------------------------------------------
// Per frame
// ---------------------------------------------------------------------------

void eCEntityAdmin::OnProcess()
{
    // Reset before the camera test, so frames without a camera clear the figures too.
    m_Statistics.m_u32KilledLastFrame = 0;
    m_Statistics.m_u64Process         = 0;
    m_Statistics.m_u64Collect         = 0;
    eCRuntimeState * const pRuntime   = eCRuntimeState::GetInstance();
    eCSceneAdmin * const   pScene     = eCSceneAdmin::GetInstance();
    eCCameraBase * const   pCamera    = pRuntime ? pRuntime->GetCurrentCamera() : nullptr;
    if (!pCamera || !pScene)
        return;
    pScene->GetPrefetchAdmin().UpdateProcessingRange(pCamera->GetPosition());
    m_Statistics.m_u64Collect += static_cast<TSU64>(bCProfileManager::GetLastTiming());
}
