#include "engine/components/gfx/ts_gfxvisual.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <thread>
#include <unordered_map>
#include <vector>

#include "bedrock/kernel/ts_wrappers.h"
#include "engine/components/gfx/ts_gfxattach.h"
#include "engine/components/gfx/ts_gfxshader.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"

namespace
{
    void ReportImproperUsage(char const * a_pcMethod, char const * a_pcHint)
    {
        char acText[256];
        std::snprintf(acText, sizeof(acText), "The method %s detected an improper usage! \nHint:%s ", a_pcMethod,
                      a_pcHint);
        g_OutputDebugString(acText);
    }

    char const * const g_pcStreamHint = "a_u32StreamNumber >= TS_MAX_STREAMNUMBER !!!";
} // namespace

// --- visual --------------------------------------------------------------------------------

eCGfxVisual::eCGfxVisual()
{
    SetDefaults();
}

eCGfxVisual::eCGfxVisual(eCGfxVisual const & a_Source) : eCGfxObject()
{
    SetDefaults();
    CopyConstructFrom(a_Source);
}

eCGfxVisual::~eCGfxVisual()
{
    Destroy();
}

void eCGfxVisual::SetDefaults()
{
    m_enuRenderMode  = G::eERenderMode_Solid;
    m_enuCullingMode = G::eECullingMode_None;
    m_enuDepthTest   = G::eECmpFunc_LessEqual;
    m_enuDepthWrite  = G::eEWrite_On;
}

bEResult eCGfxVisual::Create()
{
    if (IsValid())
        return bEResult_Ok;
    bEResult const enuResult = eCGfxObject::Create();
    if (m_pAPIDevice && !m_pPrimitive)
        m_pAPIDevice->CreatePrimititve(&m_pPrimitive);
    return enuResult;
}

bEResult eCGfxVisual::AttachVertexData(TSU32 a_u32StreamNumber, eCGfxVertexData * a_pData)
{
    if (a_u32StreamNumber >= TS_MAX_STREAMNUMBER)
    {
        ReportImproperUsage("eCGfxVisual::AttachVertexData", g_pcStreamHint);
        return bEResult_False;
    }
    if (m_arrVertexData[a_u32StreamNumber] == a_pData)
        return bEResult_Ok;
    g_GfxAttach(m_arrVertexData[a_u32StreamNumber], a_pData);
    if (m_pPrimitive)
    {
        eCAPIVertexData * pBuffer = nullptr;
        if (a_pData)
            a_pData->GetVertexData(pBuffer);
        m_pPrimitive->SetStream(a_u32StreamNumber, pBuffer);
    }
    return bEResult_Ok;
}

bEResult eCGfxVisual::GetAttachedVertexData(TSU32 a_u32StreamNumber, eCGfxVertexData *& a_pData) const
{
    if (a_u32StreamNumber >= TS_MAX_STREAMNUMBER)
    {
        ReportImproperUsage("eCGfxVisual::GetAttachedVertexData", g_pcStreamHint);
        return bEResult_False;
    }
    a_pData = m_arrVertexData[a_u32StreamNumber];
    return bEResult_Ok;
}

bEResult eCGfxVisual::AttachVertexDecl(eCGfxVertexDecl * a_pDecl)
{
    if (m_pDecl == a_pDecl)
        return bEResult_Ok;
    g_GfxAttach(m_pDecl, a_pDecl);
    if (m_pPrimitive)
        m_pPrimitive->SetVertexDecl(a_pDecl ? a_pDecl->GetHandle() : nullptr);
    return bEResult_Ok;
}

bEResult eCGfxVisual::GetAttachedVertexDecl(eCGfxVertexDecl *& a_pDecl) const
{
    a_pDecl = m_pDecl;
    return bEResult_Ok;
}

bEResult eCGfxVisual::AttachIndexData(eCGfxIndexData * a_pData)
{
    if (m_pIndexData == a_pData)
        return bEResult_Ok;
    g_GfxAttach(m_pIndexData, a_pData);
    if (m_pPrimitive)
    {
        eCAPIIndexData * pBuffer = nullptr;
        if (a_pData)
            a_pData->GetIndexData(pBuffer);
        m_pPrimitive->SetIndexData(pBuffer);
    }
    return bEResult_Ok;
}

bEResult eCGfxVisual::GetAttachedIndexData(eCGfxIndexData *& a_pData) const
{
    a_pData = m_pIndexData;
    return bEResult_Ok;
}

bEResult eCGfxVisual::AttachShader(eCGfxShader * a_pShader)
{
    g_GfxAttach(m_pShader, a_pShader);
    return bEResult_Ok;
}

bEResult eCGfxVisual::GetAttachedShader(eCGfxShader *& a_pShader) const
{
    a_pShader = m_pShader;
    return bEResult_Ok;
}

bEResult eCGfxVisual::EnableFVF(TSU32 a_u32FVF)
{
    return m_pPrimitive && m_pPrimitive->SetFVF(a_u32FVF) ? bEResult_Ok : bEResult_False;
}

bEResult eCGfxVisual::DisableFVF()
{
    return m_pPrimitive && m_pPrimitive->SetVertexDecl(m_pDecl ? m_pDecl->GetHandle() : nullptr) ? bEResult_Ok
                                                                                                 : bEResult_False;
}

bool eCGfxVisual::SetStreamOffset(TSU32 a_u32Stream, TSU32 a_u32Offset)
{
    return a_u32Stream < TS_MAX_STREAMNUMBER && m_pPrimitive && m_pPrimitive->SetStreamOffset(a_u32Stream, a_u32Offset);
}

TSU32 eCGfxVisual::GetStreamOffset(TSU32 a_u32Stream) const
{
    return a_u32Stream < TS_MAX_STREAMNUMBER && m_pPrimitive ? m_pPrimitive->GetStreamOffset(a_u32Stream) : 0;
}

bool eCGfxVisual::SetStreamStride(TSU32 a_u32Stream, TSU32 a_u32Stride)
{
    return a_u32Stream < TS_MAX_STREAMNUMBER && m_pPrimitive && m_pPrimitive->SetStreamStride(a_u32Stream, a_u32Stride);
}

TSU32 eCGfxVisual::GetStreamStride(TSU32 a_u32Stream) const
{
    return a_u32Stream < TS_MAX_STREAMNUMBER && m_pPrimitive ? m_pPrimitive->GetStreamStride(a_u32Stream) : 0;
}

bool eCGfxVisual::SetStreamSourceFrequency(TSU32 a_u32Stream, TSU32 a_u32Frequency)
{
    return a_u32Stream < TS_MAX_STREAMNUMBER && m_pPrimitive &&
           m_pPrimitive->SetStreamSrcFrequency(a_u32Stream, a_u32Frequency);
}

TSU32 eCGfxVisual::GetStreamSourceFrequency(TSU32 a_u32Stream) const
{
    return a_u32Stream < TS_MAX_STREAMNUMBER && m_pPrimitive ? m_pPrimitive->GetStreamSrcFrequency(a_u32Stream) : 0;
}

bool eCGfxVisual::EnableStream(TSU32 a_u32Stream, bool a_bEnable)
{
    return a_u32Stream < TS_MAX_STREAMNUMBER && m_pPrimitive && m_pPrimitive->EnableStream(a_u32Stream, a_bEnable);
}

bool eCGfxVisual::IsStreamEnabled(TSU32 a_u32Stream) const
{
    return a_u32Stream < TS_MAX_STREAMNUMBER && m_pPrimitive && m_pPrimitive->IsStreamEnabled(a_u32Stream);
}

bEResult eCGfxVisual::SetDrawCallDescription(G::eSGfxDrawCallDesc const & a_Desc)
{
    AccessDrawCallDescription() = a_Desc;
    return bEResult_Ok;
}

bEResult eCGfxVisual::GetDrawCallDescription(G::eSGfxDrawCallDesc & a_Desc) const
{
    a_Desc = m_pPrimitive ? m_pPrimitive->GetDrawCallDescription() : m_DrawCall;
    return bEResult_Ok;
}

eCGfxShared::eSGfxDrawCallDesc & eCGfxVisual::AccessDrawCallDescription()
{
    return m_pPrimitive ? m_pPrimitive->GetDrawCallDescription() : m_DrawCall;
}

#define TS_GFX_VISUAL_STATE(NAME, TYPE, MEMBER)                                                                        \
    bEResult eCGfxVisual::Set##NAME(TYPE a_Value)                                                                      \
    {                                                                                                                  \
        MEMBER = a_Value;                                                                                              \
        return bEResult_Ok;                                                                                            \
    }                                                                                                                  \
    bEResult eCGfxVisual::Get##NAME(TYPE & a_Value) const                                                              \
    {                                                                                                                  \
        a_Value = MEMBER;                                                                                              \
        return bEResult_Ok;                                                                                            \
    }
TS_GFX_VISUAL_STATE(RenderMode, G::eERenderMode, m_enuRenderMode)
TS_GFX_VISUAL_STATE(CullingMode, G::eECullingMode, m_enuCullingMode)
TS_GFX_VISUAL_STATE(DepthTesting, G::eECmpFunc, m_enuDepthTest)
TS_GFX_VISUAL_STATE(DepthWrite, G::eEWrite, m_enuDepthWrite)
#undef TS_GFX_VISUAL_STATE

bEResult eCGfxVisual::Execute()
{
    if (!m_pAPIDevice)
        return bEResult_False;
    m_pAPIDevice->SetVisualStates(m_enuRenderMode, m_enuCullingMode, m_enuDepthTest, m_enuDepthWrite);
    if (m_pShader)
        m_pShader->Execute();
    if (m_pPrimitive)
        m_pPrimitive->Execute();
    return bEResult_Ok;
}

void eCGfxVisual::Invalidate()
{
    eCGfxObject::Invalidate();
    SetDefaults();
    for (eCGfxVertexData *& pData : m_arrVertexData)
        pData = nullptr;
    m_pDecl      = nullptr;
    m_pIndexData = nullptr;
    m_pShader    = nullptr;
    m_pPrimitive = nullptr;
    m_DrawCall   = G::eSGfxDrawCallDesc();
}

void eCGfxVisual::Destroy()
{
    for (eCGfxVertexData *& pData : m_arrVertexData)
        g_GfxDetach(pData);
    g_GfxDetach(m_pDecl);
    g_GfxDetach(m_pIndexData);
    g_GfxDetach(m_pShader);
    delete m_pPrimitive;
    m_pPrimitive = nullptr;
    Invalidate();
    eCGfxObject::Destroy();
}

// --- visual collection ---------------------------------------------------------------------

namespace
{
    struct SInstance
    {
        void *                     m_pUser;
        eFGfxBatchInstanceCallback m_pfnCallback;
    };

    struct SEntry
    {
        eCGfxVisual *          m_pVisual;
        TSI32                  m_iSortValue;
        TSI32                  m_iIndex;
        std::uintptr_t         m_Handle;
        std::vector<SInstance> m_arrInstances;
    };

    TSI32 CompareValues(TSI32 a_iFirst, TSI32 a_iSecond)
    {
        return a_iFirst < a_iSecond ? -1 : (a_iFirst > a_iSecond ? 1 : 0);
    }

    // Addresses compare through std::less: a difference of two pointers
    // squeezed into an int would give wrong signs.
    TSI32 CompareAddresses(void const * a_pFirst, void const * a_pSecond)
    {
        std::less<void const *> const Less;
        return Less(a_pFirst, a_pSecond) ? -1 : (Less(a_pSecond, a_pFirst) ? 1 : 0);
    }
} // namespace

struct eCGfxVisualCollection::eSData
{
    std::vector<SEntry *>                        m_arrEntries;
    std::vector<SEntry *>                        m_arrPending;
    std::vector<bool>                            m_arrMask;
    std::unordered_map<std::uintptr_t, SEntry *> m_mapHandles;
    std::uintptr_t                               m_NextHandle = 1;
    std::thread::id                              m_Thread     = std::this_thread::get_id();
    bool                                         m_bInBatch   = false;
    bool                                         m_bSorted    = false;

    bool IsOwnThread(char const * a_pcMethod) const
    {
        if (m_Thread == std::this_thread::get_id())
            return true;
        ReportImproperUsage(a_pcMethod, "a visual collection is used on the thread that created it only !!!");
        return false;
    }

    SEntry * Find(void * a_pHandle) const
    {
        auto const It = m_mapHandles.find(reinterpret_cast<std::uintptr_t>(a_pHandle));
        return It == m_mapHandles.end() ? nullptr : It->second;
    }

    // Takes the entry out of the array (searched from the end) and frees it.
    void Delete(SEntry * a_pEntry)
    {
        auto const It = std::find(m_arrEntries.rbegin(), m_arrEntries.rend(), a_pEntry);
        if (It != m_arrEntries.rend())
            m_arrEntries.erase(std::next(It).base());
        m_mapHandles.erase(a_pEntry->m_Handle);
        if (a_pEntry->m_pVisual)
            a_pEntry->m_pVisual->ReleaseReference();
        delete a_pEntry;
        m_bSorted = false;
    }

    void DeleteAll()
    {
        for (SEntry * pEntry : m_arrEntries)
        {
            if (pEntry->m_pVisual)
                pEntry->m_pVisual->ReleaseReference();
            delete pEntry;
        }
        m_arrEntries.clear();
        m_arrPending.clear();
        m_arrMask.clear();
        m_mapHandles.clear();
    }
};

eCGfxVisualCollection::eCGfxVisualCollection() : m_pData(new eSData) {}

eCGfxVisualCollection::~eCGfxVisualCollection()
{
    m_pData->DeleteAll();
    delete m_pData;
}

bEResult eCGfxVisualCollection::Create()
{
    m_pData->m_Thread = std::this_thread::get_id();
    return bCObjectRefBase::Create();
}

void eCGfxVisualCollection::Invalidate()
{
    eCGfxObject::Invalidate();
    m_pData->m_arrMask.clear();
    m_pData->m_bInBatch = false;
    m_pData->m_bSorted  = false;
}

void eCGfxVisualCollection::Destroy()
{
    m_pData->DeleteAll();
    Invalidate();
    eCGfxObject::Destroy();
}

void * eCGfxVisualCollection::AddVisual(eCGfxVisual * a_pVisual, TSI32 a_iSortValue)
{
    if (!m_pData->IsOwnThread("eCGfxVisualCollection::AddVisual"))
        return nullptr;
    SEntry * pEntry = new SEntry{a_pVisual, a_iSortValue, -1, m_pData->m_NextHandle++, {}};
    if (a_pVisual)
        a_pVisual->AddReference();
    m_pData->m_arrEntries.push_back(pEntry);
    m_pData->m_mapHandles.emplace(pEntry->m_Handle, pEntry);
    if (m_pData->m_bInBatch)
    {
        m_pData->m_arrMask.resize(m_pData->m_arrEntries.size(), false);
        pEntry->m_iIndex = static_cast<TSI32>(m_pData->m_arrEntries.size() - 1);
    }
    m_pData->m_bSorted = false;
    return reinterpret_cast<void *>(pEntry->m_Handle);
}

bEResult eCGfxVisualCollection::RemoveVisual(void * a_pEntry)
{
    if (!m_pData->IsOwnThread("eCGfxVisualCollection::RemoveVisual"))
        return bEResult_False;
    SEntry * pEntry = m_pData->Find(a_pEntry);
    if (!pEntry)
        return bEResult_False;
    if (m_pData->m_bInBatch)
    {
        if (std::find(m_pData->m_arrPending.begin(), m_pData->m_arrPending.end(), pEntry) ==
            m_pData->m_arrPending.end())
            m_pData->m_arrPending.push_back(pEntry);
        m_pData->m_bSorted = false;
    }
    else
        m_pData->Delete(pEntry);
    return bEResult_Ok;
}

TSI32 eCGfxVisualCollection::SortVisuals(void const * a_pFirst, void const * a_pSecond)
{
    SEntry const * pFirst   = *static_cast<SEntry * const *>(a_pFirst);
    SEntry const * pSecond  = *static_cast<SEntry * const *>(a_pSecond);
    eCGfxShader *  pShaderA = nullptr;
    eCGfxShader *  pShaderB = nullptr;
    if (pFirst->m_pVisual)
        pFirst->m_pVisual->GetAttachedShader(pShaderA);
    if (pSecond->m_pVisual)
        pSecond->m_pVisual->GetAttachedShader(pShaderB);
    if (pFirst->m_pVisual == pSecond->m_pVisual || pShaderA == pShaderB)
        return CompareValues(pFirst->m_iSortValue, pSecond->m_iSortValue);
    if (!pShaderA || !pShaderB)
        return pShaderA ? 1 : -1;
    eCGfxEffect *   pEffectA   = nullptr;
    eCGfxEffect *   pEffectB   = nullptr;
    eCGfxMaterial * pMaterialA = nullptr;
    eCGfxMaterial * pMaterialB = nullptr;
    pShaderA->GetAttachedFirstEffect(pEffectA);
    pShaderB->GetAttachedFirstEffect(pEffectB);
    if (TSI32 const iOrder = CompareAddresses(pEffectA, pEffectB))
        return iOrder;
    pShaderA->GetAttachedSecondEffect(pEffectA);
    pShaderB->GetAttachedSecondEffect(pEffectB);
    if (TSI32 const iOrder = CompareAddresses(pEffectA, pEffectB))
        return iOrder;
    pShaderA->GetAttachedMaterial(pMaterialA);
    pShaderB->GetAttachedMaterial(pMaterialB);
    if (TSI32 const iOrder = CompareAddresses(pMaterialA, pMaterialB))
        return iOrder;
    return CompareValues(pFirst->m_iSortValue, pSecond->m_iSortValue);
}

bEResult eCGfxVisualCollection::BeginBatch()
{
    if (!m_pData->IsOwnThread("eCGfxVisualCollection::BeginBatch"))
        return bEResult_False;
    std::vector<SEntry *> & arrEntries = m_pData->m_arrEntries;
    // A batch begun again drops the instances of the one it replaces, so
    // that none is drawn in a later batch.
    if (m_pData->m_bInBatch)
        for (SEntry * pEntry : arrEntries)
            pEntry->m_arrInstances.clear();
    if (!arrEntries.empty())
    {
        if (!m_pData->m_bSorted)
        {
            std::sort(arrEntries.begin(), arrEntries.end(),
                      [](SEntry * a_pFirst, SEntry * a_pSecond) { return SortVisuals(&a_pFirst, &a_pSecond) < 0; });
            for (std::size_t i = 0; i < arrEntries.size(); ++i)
                arrEntries[i]->m_iIndex = static_cast<TSI32>(i);
            m_pData->m_bSorted = true;
        }
        m_pData->m_arrMask.assign(arrEntries.size(), false);
    }
    m_pData->m_bInBatch = true;
    return bEResult_Ok;
}

bEResult eCGfxVisualCollection::BatchInstance(void * a_pEntry, void * a_pUser, eFGfxBatchInstanceCallback a_pfnCallback)
{
    if (!m_pData->IsOwnThread("eCGfxVisualCollection::BatchInstance"))
        return bEResult_False;
    SEntry * pEntry = m_pData->Find(a_pEntry);
    if (!pEntry || !m_pData->m_bInBatch || pEntry->m_iIndex < 0 ||
        static_cast<std::size_t>(pEntry->m_iIndex) >= m_pData->m_arrMask.size())
        return bEResult_False;
    pEntry->m_arrInstances.push_back(SInstance{a_pUser, a_pfnCallback});
    m_pData->m_arrMask[static_cast<std::size_t>(pEntry->m_iIndex)] = true;
    return bEResult_Ok;
}

bEResult eCGfxVisualCollection::EndBatch()
{
    if (!m_pData->IsOwnThread("eCGfxVisualCollection::EndBatch"))
        return bEResult_False;
    // Entries a callback adds land behind the ones walked here, and the
    // walk re-reads the array, so growing it does no harm.
    std::size_t const u32Count = std::min(m_pData->m_arrEntries.size(), m_pData->m_arrMask.size());
    for (std::size_t i = 0; i < u32Count; ++i)
    {
        if (!m_pData->m_arrMask[i])
            continue;
        SEntry *               pEntry = m_pData->m_arrEntries[i];
        std::vector<SInstance> arrInstances;
        arrInstances.swap(pEntry->m_arrInstances);
        for (SInstance const & Instance : arrInstances)
        {
            if (Instance.m_pfnCallback && Instance.m_pfnCallback(Instance.m_pUser, pEntry->m_pVisual) != 0)
                continue;
            if (pEntry->m_pVisual)
                pEntry->m_pVisual->Execute();
        }
        m_pData->m_arrEntries[i]->m_arrInstances.clear();
    }
    std::vector<SEntry *> arrPending;
    arrPending.swap(m_pData->m_arrPending);
    for (SEntry * pEntry : arrPending)
        m_pData->Delete(pEntry);
    m_pData->m_arrMask.assign(m_pData->m_arrMask.size(), false);
    m_pData->m_bInBatch = false;
    return bEResult_Ok;
}

void eCGfxVisualCollection::SortingNeedsUpdate()
{
    m_pData->m_bSorted = false;
}

TSU32 eCGfxVisualCollection::GetEntryCount() const
{
    return static_cast<TSU32>(m_pData->m_arrEntries.size());
}

bool eCGfxVisualCollection::IsInBatch() const
{
    return m_pData->m_bInBatch;
}
