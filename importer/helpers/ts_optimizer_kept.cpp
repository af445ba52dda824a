#include "importer/helpers/ts_optimizer_kept.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "importer/helpers/ts_keybytes.h"

namespace
{
    // Eight meshes: the four fixed ones of a navigation scene and a few of
    // the file's own, which come and go with the files.
    constexpr std::size_t g_uKeptWelds = 8;
    // A mesh whose buffers pass 2 MiB is welded every time (the keep stays
    // small beside the meshes it saves a weld of).
    constexpr std::size_t g_uKeptKeyBytes = 2u << 20;

    struct SKeptWeld
    {
        std::string       strKey;
        bTValArray<TSI32> arrCorners;
        iSOptimizedMesh   Mesh;
    };

    // Held by pointer: moving a kept weld to the front moves pointers, not
    // meshes.
    struct SKeptWelds
    {
        std::mutex                              Lock;
        std::vector<std::unique_ptr<SKeptWeld>> arrWelds; // the most recently used first
    };

    SKeptWelds & KeptWelds()
    {
        static SKeptWelds s_Welds;
        return s_Welds;
    }

    std::string KeyOf(iSImportMeshBuffers const & a_In)
    {
        std::size_t uBytes = 0;
        auto const  Count  = [&](auto const & a_arrValues)
        { uBytes += 4 + sizeof(a_arrValues[0]) * static_cast<std::size_t>(a_arrValues.GetCount()); };
        Count(a_In.m_arrCorners);
        Count(a_In.m_arrPositionIndices);
        for (TSI32 s = 0; s < a_In.m_arrPositionSets.GetCount(); ++s)
            Count(a_In.m_arrPositionSets[s]);
        std::string strKey;
        // Past the bound no key is made: the caller welds and keeps nothing.
        if (uBytes > g_uKeptKeyBytes)
            return strKey;
        strKey.reserve(2 * uBytes + 256);
        g_KeyValue(strKey, a_In.m_dwChannels);
        g_KeyValue(strKey, a_In.m_iCornerCount);
        g_KeyValue(strKey, a_In.m_iVertexCount);
        g_KeyValue(strKey, a_In.m_iNormalCount);
        g_KeyValue(strKey, a_In.m_iAlphaCount);
        g_KeyValue(strKey, a_In.m_iShadingCount);
        g_KeyValue(strKey, a_In.m_iColorCount);
        g_KeyValue(strKey, a_In.m_iColor2Count);
        g_KeyBytes(strKey, a_In.m_iUVCount, sizeof(a_In.m_iUVCount));
        g_KeyBytes(strKey, a_In.m_iUVComponents, sizeof(a_In.m_iUVComponents));
        g_KeyArray(strKey, a_In.m_arrCorners);
        g_KeyArray(strKey, a_In.m_arrPositionIndices);
        g_KeyArray(strKey, a_In.m_arrNormalIndices);
        g_KeyArray(strKey, a_In.m_arrAlphaIndices);
        g_KeyArray(strKey, a_In.m_arrShadingIndices);
        g_KeyArray(strKey, a_In.m_arrColorIndices);
        g_KeyArray(strKey, a_In.m_arrColor2Indices);
        for (TSI32 k = 0; k < g_iImportUVSets; ++k)
            g_KeyArray(strKey, a_In.m_arrUVIndices[k]);
        g_KeyArray(strKey, a_In.m_arrMaterialIds);
        g_KeyValue(strKey, a_In.m_arrPositionSets.GetCount());
        for (TSI32 s = 0; s < a_In.m_arrPositionSets.GetCount(); ++s)
            g_KeyArray(strKey, a_In.m_arrPositionSets[s]);
        g_KeyArray(strKey, a_In.m_arrNormals);
        g_KeyArray(strKey, a_In.m_arrAlphas);
        g_KeyArray(strKey, a_In.m_arrShadings);
        g_KeyArray(strKey, a_In.m_arrColors);
        g_KeyArray(strKey, a_In.m_arrColors2);
        for (TSI32 k = 0; k < g_iImportUVSets; ++k)
            g_KeyArray(strKey, a_In.m_arrUVSets[k]);
        return strKey.size() > g_uKeptKeyBytes ? std::string() : strKey;
    }
} // namespace

bool g_FindKeptWeld(iSImportMeshBuffers & a_In, iSOptimizedMesh & a_Out, std::string & a_strKey)
{
    a_strKey = KeyOf(a_In);
    if (a_strKey.empty())
        return false;
    SKeptWelds &                Welds = KeptWelds();
    std::lock_guard<std::mutex> Guard(Welds.Lock);
    for (std::size_t i = 0; i < Welds.arrWelds.size(); ++i)
    {
        if (Welds.arrWelds[i]->strKey != a_strKey)
            continue;
        // To the front: the fixed meshes of every run stay kept.
        std::rotate(Welds.arrWelds.begin(), Welds.arrWelds.begin() + static_cast<std::ptrdiff_t>(i),
                    Welds.arrWelds.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        a_Out             = Welds.arrWelds.front()->Mesh;
        a_In.m_arrCorners = Welds.arrWelds.front()->arrCorners;
        return true;
    }
    return false;
}

void g_KeepWeld(std::string && a_strKey, iSImportMeshBuffers const & a_In, iSOptimizedMesh const & a_Out)
{
    if (a_strKey.empty())
        return;
    SKeptWelds &                Welds = KeptWelds();
    std::lock_guard<std::mutex> Guard(Welds.Lock);
    if (Welds.arrWelds.size() >= g_uKeptWelds)
        Welds.arrWelds.pop_back();
    auto pKept        = std::make_unique<SKeptWeld>();
    pKept->strKey     = std::move(a_strKey);
    pKept->arrCorners = a_In.m_arrCorners;
    pKept->Mesh       = a_Out;
    Welds.arrWelds.insert(Welds.arrWelds.begin(), std::move(pKept));
}

int g_ForgetKeptWelds()
{
    SKeptWelds &                Welds = KeptWelds();
    std::lock_guard<std::mutex> Guard(Welds.Lock);
    int const                   iCount = static_cast<int>(Welds.arrWelds.size());
    Welds.arrWelds.clear();
    return iCount;
}
