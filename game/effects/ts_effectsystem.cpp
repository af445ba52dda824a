#include "game/effects/ts_effectsystem.h"

#include <cstdint>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/math/ts_matrix.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/io/archivesystem/ts_docarchive.h"
#include "game/admin/ts_gameoptions.h"
#include "game/effects/ts_effect.h"
#include "game/session/ts_session.h"

char const * const g_ppszEffectQualities[4] = {"Low", "Medium", "High", nullptr};

namespace
{
    bCString EffectKey(bCString const & a_strName)
    {
        bCString strKey = a_strName;
        strKey.ToLower();
        return strKey;
    }
} // namespace

gCEffectSystem::gCEffectSystem() = default;

gCEffectSystem::~gCEffectSystem()
{
    Destroy();
}

gCEffectCommandSequence2 * gCEffectSystem::FindSequence(bCString const & a_strName) const
{
    if (a_strName.IsEmpty())
        return nullptr;
    return m_mapItems.Find(EffectKey(a_strName));
}

// --- starting and stopping ------------------------------------------------------------

void * gCEffectSystem::StartEffect(bCString const & a_strName, eCEntity * a_pTarget, eCEntity * a_pOwner,
                                   bCMatrix const * a_pMatrix, TSBool a_bPermanent)
{
    gCEffectCommandSequence2 * pSequence = FindSequence(a_strName);
    if (!pSequence)
        return nullptr;
    gCSession *       pSession = gCSession::GetInstance();
    eCDynamicEntity * pPlayer  = pSession ? pSession->GetPlayer() : nullptr;
    if (pSequence->GetPlayerOnly() && a_pTarget != pPlayer)
        return nullptr;
    TSF32 const fDistance = pSequence->GetDistToPlayer();
    if (fDistance >= 0.0f && pPlayer && a_pTarget && !a_bPermanent)
    {
        eCGeometryEntity * pPlace = a_pTarget->QueryGeometryEntity();
        if (pPlace && (pPlayer->GetWorldPosition() - pPlace->GetWorldPosition()).GetMagnitude() > fDistance)
            return nullptr;
    }
    auto * pEffect = new gCEffect;
    pEffect->SetCommandSequence(pSequence);
    // A serial: odd, so no handle is ever null or an aligned address.
    void * pHandle = reinterpret_cast<void *>(static_cast<std::uintptr_t>(m_u64NextSerial * 2 + 1));
    ++m_u64NextSerial;
    pEffect->SetHandle(pHandle);
    m_arrRunningEffects.Add(pEffect);
    BeginBusy(pEffect);
    pEffect->Start(a_pTarget, a_pOwner, a_pMatrix ? *a_pMatrix : bCMatrix::GetIdentity(), a_bPermanent);
    EndBusy(pEffect);
    return pHandle;
}

TSI32 gCEffectSystem::FindRunning(void * a_pHandle) const
{
    if (!a_pHandle)
        return -1;
    for (TSI32 i = m_arrRunningEffects.GetCount(); i-- > 0;)
        if (m_arrRunningEffects[i] && m_arrRunningEffects[i]->GetHandle() == a_pHandle)
            return i;
    return -1;
}

gCEffect * gCEffectSystem::GetEffect(void * a_pHandle) const
{
    TSI32 const iIndex = FindRunning(a_pHandle);
    return iIndex < 0 ? nullptr : m_arrRunningEffects[iIndex];
}

TSBool gCEffectSystem::StopEffect(void * a_pHandle, TSBool a_bDecay)
{
    TSI32 const iIndex = FindRunning(a_pHandle);
    if (iIndex < 0)
        return TSFalse;
    gCEffect * pEffect = m_arrRunningEffects[iIndex];
    // Off the list first: whatever the stop sets off no longer finds it.
    Retire(iIndex);
    BeginBusy(pEffect);
    pEffect->Stop(a_bDecay);
    pEffect->m_bRetired = TSTrue;
    EndBusy(pEffect);
    return TSTrue;
}

TSBool gCEffectSystem::IsEffectValid(void * a_pHandle)
{
    return FindRunning(a_pHandle) >= 0;
}

TSBool gCEffectSystem::IsEffectFinished(void * a_pHandle)
{
    TSI32 const iIndex = FindRunning(a_pHandle);
    return iIndex < 0 || m_arrRunningEffects[iIndex]->IsFinished();
}

// --- the effects' lives ---------------------------------------------------------------

void gCEffectSystem::Retire(TSI32 a_iIndex)
{
    // Inside a pass the entry leaves a hole that the pass's end closes with
    // all the others at once: many effects ending in one frame then cost one
    // move of the list, where each removal moved every later entry.
    if (m_bInPass)
    {
        m_arrRunningEffects[a_iIndex] = nullptr;
        m_bHoles                      = TSTrue;
        return;
    }
    m_arrRunningEffects.RemoveAt(a_iIndex);
}

void gCEffectSystem::CloseHoles()
{
    // In place and in order: the list's order is the order of the passes
    // and of the effects a caller reads.
    TSI32 const iCount    = m_arrRunningEffects.GetCount();
    gCEffect ** ppEffects = m_arrRunningEffects.GetArray();
    TSI32       iKept     = 0;
    for (TSI32 i = 0; i < iCount; ++i)
        if (ppEffects[i])
            ppEffects[iKept++] = ppEffects[i];
    m_arrRunningEffects.SetCount(iKept);
    m_bHoles = TSFalse;
}

void gCEffectSystem::Free(gCEffect * a_pEffect)
{
    if (a_pEffect->m_iBusy > 0)
    {
        a_pEffect->m_bRetired = TSTrue;
        return;
    }
    delete a_pEffect;
}

void gCEffectSystem::BeginBusy(gCEffect * a_pEffect)
{
    ++a_pEffect->m_iBusy;
}

void gCEffectSystem::EndBusy(gCEffect * a_pEffect)
{
    if (--a_pEffect->m_iBusy == 0 && a_pEffect->m_bRetired)
        delete a_pEffect;
}

void gCEffectSystem::Process(TSF32 a_fSeconds)
{
    // A pass inside a pass (a command processing the system) does nothing.
    if (m_bInPass)
        return;
    m_bInPass  = TSTrue;
    m_iPassEnd = m_arrRunningEffects.GetCount();
    for (m_iPassIndex = 0; m_iPassIndex < m_iPassEnd; ++m_iPassIndex)
    {
        gCEffect * pEffect = m_arrRunningEffects[m_iPassIndex];
        if (!pEffect)
            continue;
        // The pass is bound by the memory of the effects and their records,
        // each its own block: the effect eight ahead and the records of the
        // one three ahead are asked for while this one runs.
        if (m_iPassIndex + 8 < m_iPassEnd)
            if (gCEffect const * const pAhead = m_arrRunningEffects[m_iPassIndex + 8])
                __builtin_prefetch(pAhead);
        if (m_iPassIndex + 3 < m_iPassEnd)
            if (gCEffect const * const pNext = m_arrRunningEffects[m_iPassIndex + 3])
            {
                char const * const pRecords = reinterpret_cast<char const *>(pNext->m_arrInstances.GetArray());
                TSI32 const        iBytes =
                    pNext->m_arrInstances.GetCount() * static_cast<TSI32>(sizeof(gSEffectCommandInstance));
                for (TSI32 iByte = 0; iByte < iBytes; iByte += 64)
                    __builtin_prefetch(pRecords + iByte);
            }
        // BeginBusy and EndBusy written out: the pass brackets every effect
        // with them, and a call between exported functions goes through the
        // procedure table.
        ++pEffect->m_iBusy;
        TSBool const bAlive = pEffect->Process(a_fSeconds);
        // An effect that ended leaves the list, unless it left it meanwhile
        // (stopped by a command); one that lives on needs no look.
        if (!bAlive && m_iPassIndex < m_arrRunningEffects.GetCount() && m_arrRunningEffects[m_iPassIndex] == pEffect)
        {
            Retire(m_iPassIndex);
            pEffect->m_bRetired = TSTrue;
        }
        if (--pEffect->m_iBusy == 0 && pEffect->m_bRetired)
            delete pEffect;
    }
    m_bInPass    = TSFalse;
    m_iPassIndex = -1;
    m_iPassEnd   = 0;
    if (m_bHoles)
        CloseHoles();
}

void gCEffectSystem::DeleteAllEffects()
{
    bTValArray<gCEffect *> arrEffects;
    arrEffects.Swap(m_arrRunningEffects);
    // A pass that is running ends with the effects it had.
    if (m_bInPass)
        m_iPassIndex = m_iPassEnd;
    m_iPassEnd = 0;
    // The pass's holes went with the list.
    m_bHoles = TSFalse;
    for (TSI32 i = 0; i < arrEffects.GetCount(); ++i)
        if (arrEffects[i])
            Free(arrEffects[i]);
}

void gCEffectSystem::Destroy()
{
    DeleteAllEffects();
    m_mapItems.RemoveAll();
    m_enuQuality = gEEffectQuality_High;
}

void gCEffectSystem::Invalidate()
{
    m_enuQuality = gEEffectQuality_High;
}

// --- configuration, prefetching, dependencies -----------------------------------------

void gCEffectSystem::ApplyConfiguration()
{
    bCString const strQuality = gSEffectOptions::GetInstance().m_Quality.Get();
    for (TSI32 i = 0; g_ppszEffectQualities[i]; ++i)
        if (strQuality.CompareNoCase(g_ppszEffectQualities[i]) == 0)
        {
            m_enuQuality = static_cast<gEEffectQuality>(i);
            return;
        }
}

TSBool gCEffectSystem::PrefetchEffect(bCString const & a_strName)
{
    gCEffectCommandSequence2 * pSequence = FindSequence(a_strName);
    if (!pSequence)
        return TSTrue;
    TSBool bReady = TSTrue;
    for (TSI32 i = 0; i < pSequence->GetItemCount(); ++i)
        if (gCEffectCommand * pCommand = pSequence->GetItem(i))
            if (!pCommand->Prefetch())
                bReady = TSFalse;
    return bReady;
}

void gCEffectSystem::GetEffectDependencies(bCString const & a_strName, bTObjArray<bCString> & a_arrResources,
                                           bTObjArray<bCString> &              a_arrNames,
                                           bTObjArray<eCTemplateEntityProxy> & a_arrTemplates)
{
    gCEffectCommandSequence2 * pSequence = FindSequence(a_strName);
    if (!pSequence)
        return;
    for (TSI32 i = 0; i < pSequence->GetItemCount(); ++i)
        if (gCEffectCommand * pCommand = pSequence->GetItem(i))
            pCommand->GetDependencies(a_arrResources, a_arrNames, a_arrTemplates);
}

// --- the library ----------------------------------------------------------------------

TSBool gCEffectSystem::ReadEffects()
{
    eSDocArchiveConfig Config;
    Config.m_strCompiledFolder = "#K4:/data/compiled/library/";
    Config.m_strCompiledName   = "compiled_effects";
    Config.m_strCompiledExt    = ".bin";
    Config.m_strRawFolder      = gCEffectCommandSequence2::GetClassRawPath();
    Config.m_arrRawExts.Add(gCEffectCommandSequence2::GetClassRawExt());
    eCDocArchive Archive;
    Archive.Create(Config);
    if (!Archive.Load())
        return TSFalse;
    m_mapItems.RemoveAll();
    bTRefPropertyArray<eCDocObject *> const & arrDocuments = Archive.GetDocuments();
    // From the last: a key already taken is a later document's.
    for (TSI32 i = arrDocuments.GetCount(); i-- > 0;)
    {
        eCDocObject * pDocument = arrDocuments[i];
        if (!pDocument || !pDocument->IsKindOf(&gCEffectCommandSequence2::GetThisType()))
            continue;
        bCString const strKey = pDocument->GetFileKey();
        if (strKey.IsEmpty() || m_mapItems.Find(strKey))
            continue;
        m_mapItems.Add(static_cast<gCEffectCommandSequence2 *>(pDocument));
    }
    return TSTrue;
}

gCEffectCommandSequence2 * gCEffectSystem::LoadRawEffect(bCString const & a_strName, TSBool a_bReload)
{
    bCString const strKey = EffectKey(a_strName);
    if (gCEffectCommandSequence2 * pStored = m_mapItems.Find(strKey))
    {
        if (!a_bReload)
            return pStored;
        m_mapItems.Remove(strKey);
    }
    gCEffectCommandSequence2 * pLoaded =
        gCEffectCommandSequence2::LoadRaw(a_strName + gCEffectCommandSequence2::GetClassRawExt());
    if (!pLoaded)
        return nullptr;
    bCString const strLoadedKey = pLoaded->GetFileKey();
    if (strLoadedKey.IsEmpty() || m_mapItems.Find(strLoadedKey) || !m_mapItems.Add(pLoaded))
    {
        pLoaded->ReleaseReference();
        return nullptr;
    }
    pLoaded->ReleaseReference();
    return pLoaded;
}

TSBool gCEffectSystem::SaveRawEffect(bCString const & a_strName)
{
    gCEffectCommandSequence2 * pSequence = FindSequence(a_strName);
    return pSequence && pSequence->SaveRaw();
}

TSBool gCEffectSystem::SaveRawEffectAs(bCString const & a_strName, bCString const & a_strFolder)
{
    gCEffectCommandSequence2 * pSequence = FindSequence(a_strName);
    return pSequence && pSequence->SaveRawAs(pSequence->GetFileTitleA(), a_strFolder);
}
