// Reads arbitrary bytes as decal data; the first byte picks the reader:
// even, a decal component's own block (then cached in without a decal
// admin, bounded and cached out, and what it kept must write and read back
// the same bytes); odd, a polygon of 3 to 9 corners and a projection box
// from the following floats, clipped by the box's six planes and added to
// a decal: the clipper never gives more corners than it holds, every
// corner it keeps lies inside the box (within rounding) when the input was
// finite, and the decal's indices name its own vertices.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_frustum.h"
#include "engine/components/particles/ts_decal.h"
#include "engine/components/particles/ts_decal_ps.h"
#include "fuzz/bedrock/ts_fuzzclasses.h"

namespace
{
    class eCFuzzDecal : public eCDecal
    {
    public:
        using eCDecal::AddPolygon;
        using eCDecal::ClipPolygon;
    };

    std::vector<TSU8> DecalFuzzBytes(bCMemoryStream & a_Stream)
    {
        TSU32 const u32Size = static_cast<TSU32>(a_Stream.GetSize());
        a_Stream.SetPosition(0, bEStreamSeekMode_Begin);
        TSU8 const * pBytes = a_Stream.GetBuffer(u32Size);
        return pBytes ? std::vector<TSU8>(pBytes, pBytes + u32Size) : std::vector<TSU8>();
    }

    void FuzzDecalBlock(bCMemoryStream & a_Stream)
    {
        eCDecal_PS * pSet = static_cast<eCDecal_PS *>(eCDecal_PS::CreateObject());
        pSet->PostInitializeProperties();
        if (pSet->OnRead(a_Stream))
        {
            pSet->OnCacheIn();
            bCBox Box;
            pSet->GetBoundary(Box, TSFalse);
            pSet->OnCacheOut();
            if (pSet->GetDecals().GetCount() != 0)
                std::abort();
            bCMemoryStream Written;
            pSet->OnWrite(Written);
            Written.SetPosition(0, bEStreamSeekMode_Begin);
            eCDecal_PS * pAgain = static_cast<eCDecal_PS *>(eCDecal_PS::CreateObject());
            if (!pAgain->OnRead(Written))
                std::abort();
            bCMemoryStream Again;
            pAgain->OnWrite(Again);
            if (DecalFuzzBytes(Again) != DecalFuzzBytes(Written))
                std::abort();
            pAgain->ReleaseReference();
        }
        pSet->ReleaseReference();
    }

    void FuzzDecalClip(std::uint8_t const * a_pData, std::size_t a_uSize)
    {
        std::vector<TSF32> arrFloats(a_uSize / 4);
        if (!arrFloats.empty())
            std::memcpy(arrFloats.data(), a_pData, arrFloats.size() * 4);
        std::size_t uNext    = 0;
        auto        Next     = [&]() { return uNext < arrFloats.size() ? arrFloats[uNext++] : 0.5f; };
        TSI32 const iCorners = 3 + static_cast<TSI32>(a_uSize % 7);
        bool        bFinite  = true;
        auto        Finite   = [&](TSF32 a_f)
        {
            bFinite = bFinite && std::isfinite(a_f) && std::fabs(a_f) < 1e6f;
            return a_f;
        };
        eCDecal::eSClipPolygon Polygon;
        for (TSI32 i = 0; i < iCorners; ++i)
        {
            Polygon.m_arrPositions[i] = bCVector(Finite(Next()), Finite(Next()), Finite(Next()));
            Polygon.m_arrNormals[i]   = bCVector(0.0f, 1.0f, 0.0f);
            Polygon.m_arrTangents[i]  = bCVector(1.0f, 0.0f, 0.0f);
            Polygon.m_arrLightmap[i]  = bCVector2(0.0f, 0.0f);
            Polygon.m_arrAlphas[i]    = Next();
        }
        bCVector const vecAt(Finite(Next()), Finite(Next()), Finite(Next()));
        bCVector const vecSize(std::fabs(Finite(Next())), std::fabs(Finite(Next())), std::fabs(Finite(Next())));
        bCFrustum      Volume;
        eCDecal::GetBoxPlanes(vecAt, bCVector(0.0f, -1.0f, 0.0f), bCVector(1.0f, 0.0f, 0.0f), vecSize, Volume);
        TSI32 const iKept = eCFuzzDecal::ClipPolygon(Volume, iCorners, Polygon, Polygon);
        if (iKept < 0 || iKept > eCDecal::ms_iMaxPlaneClipVertices)
            std::abort();
        if (bFinite)
            for (TSI32 i = 0; i < iKept; ++i)
            {
                bCVector const vecD = Polygon.m_arrPositions[i] - vecAt;
                TSF32 const    fTol = 1e-3f * (1.0f + vecSize.GetMagnitude() + vecAt.GetMagnitude());
                if (std::fabs(vecD.GetX()) > vecSize.GetX() * 0.5f + fTol ||
                    std::fabs(vecD.GetY()) > vecSize.GetZ() * 0.5f + fTol ||
                    std::fabs(vecD.GetZ()) > vecSize.GetY() * 0.5f + fTol)
                    std::abort();
            }
        eCFuzzDecal Decal;
        Decal.AddPolygon(iKept, Polygon);
        for (TSI32 k = 0; k < Decal.GetIndices().GetCount(); ++k)
            if (Decal.GetIndices()[k] >= Decal.GetVertices().GetCount())
                std::abort();
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_uSize)
{
    g_PrepareFuzzRun();
    if (!a_uSize)
        return 0;
    if (a_pData[0] % 2)
    {
        FuzzDecalClip(a_pData + 1, a_uSize - 1);
        return 0;
    }
    bCMemoryStream Stream;
    if (a_uSize > 1)
        Stream.Write(a_pData + 1, static_cast<TSU32>(a_uSize - 1));
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    FuzzDecalBlock(Stream);
    return 0;
}
