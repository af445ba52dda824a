#include "importer/helpers/ts_optimizer_kept.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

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

    struct SKeptWelds
    {
        std::mutex             Lock;
        std::vector<SKeptWeld> arrWelds; // the most recently used first
    };

    SKeptWelds & KeptWelds()
    {
        static SKeptWelds s_Welds;
        return s_Welds;
    }

    void PutBytes(std::string & a_strKey, void const * a_pData, std::size_t a_uBytes)
    {
        a_strKey.append(static_cast<char const *>(a_pData), a_uBytes);
    }

    template <typename T> void PutValue(std::string & a_strKey, T const & a_Value)
    {
        PutBytes(a_strKey, &a_Value, sizeof(a_Value));
    }

    // A buffer's count, then its values' bytes (the values are plain
    // numbers: vectors of floats, indices, colours).
    template <typename T> void PutArray(std::string & a_strKey, bTValArray<T> const & a_arrValues)
    {
        TSI32 const iCount = a_arrValues.GetCount();
        PutValue(a_strKey, iCount);
        if (iCount > 0)
            PutBytes(a_strKey, a_arrValues.GetArray(), sizeof(T) * static_cast<std::size_t>(iCount));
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
        PutValue(strKey, a_In.m_dwChannels);
        PutValue(strKey, a_In.m_iCornerCount);
        PutValue(strKey, a_In.m_iVertexCount);
        PutValue(strKey, a_In.m_iNormalCount);
        PutValue(strKey, a_In.m_iAlphaCount);
        PutValue(strKey, a_In.m_iShadingCount);
        PutValue(strKey, a_In.m_iColorCount);
        PutValue(strKey, a_In.m_iColor2Count);
        PutBytes(strKey, a_In.m_iUVCount, sizeof(a_In.m_iUVCount));
        PutBytes(strKey, a_In.m_iUVComponents, sizeof(a_In.m_iUVComponents));
        PutArray(strKey, a_In.m_arrCorners);
        PutArray(strKey, a_In.m_arrPositionIndices);
        PutArray(strKey, a_In.m_arrNormalIndices);
        PutArray(strKey, a_In.m_arrAlphaIndices);
        PutArray(strKey, a_In.m_arrShadingIndices);
        PutArray(strKey, a_In.m_arrColorIndices);
        PutArray(strKey, a_In.m_arrColor2Indices);
        for (TSI32 k = 0; k < g_iImportUVSets; ++k)
            PutArray(strKey, a_In.m_arrUVIndices[k]);
        PutArray(strKey, a_In.m_arrMaterialIds);
        PutValue(strKey, a_In.m_arrPositionSets.GetCount());
        for (TSI32 s = 0; s < a_In.m_arrPositionSets.GetCount(); ++s)
            PutArray(strKey, a_In.m_arrPositionSets[s]);
        PutArray(strKey, a_In.m_arrNormals);
        PutArray(strKey, a_In.m_arrAlphas);
        PutArray(strKey, a_In.m_arrShadings);
        PutArray(strKey, a_In.m_arrColors);
        PutArray(strKey, a_In.m_arrColors2);
        for (TSI32 k = 0; k < g_iImportUVSets; ++k)
            PutArray(strKey, a_In.m_arrUVSets[k]);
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
        if (Welds.arrWelds[i].strKey != a_strKey)
            continue;
        // To the front: the fixed meshes of every run stay kept.
        std::rotate(Welds.arrWelds.begin(), Welds.arrWelds.begin() + static_cast<std::ptrdiff_t>(i),
                    Welds.arrWelds.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        a_Out             = Welds.arrWelds.front().Mesh;
        a_In.m_arrCorners = Welds.arrWelds.front().arrCorners;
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
    SKeptWeld Kept;
    Kept.strKey     = std::move(a_strKey);
    Kept.arrCorners = a_In.m_arrCorners;
    Kept.Mesh       = a_Out;
    Welds.arrWelds.insert(Welds.arrWelds.begin(), std::move(Kept));
}

int g_ForgetKeptWelds()
{
    SKeptWelds &                Welds = KeptWelds();
    std::lock_guard<std::mutex> Guard(Welds.Lock);
    int const                   iCount = static_cast<int>(Welds.arrWelds.size());
    Welds.arrWelds.clear();
    return iCount;
}
