// The lightmap preprocessor's incremental file and the geometry buffer of a
// page: what a later run reads back instead of preparing and rasterising
// again.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
// Set where the compiler knows per-function targets and the processor query, so the eight-lane row
// visit can be built without raising the instruction set of the whole file. Whether it runs is
// decided at run time.
#define KALDER_LIGHTMAPFILE_AVX2 1
#endif

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/illumination/ts_lightmappreprocessor.h"
#include "engine/components/resource/ts_resourcemodule2.h"
#include "engine/components/resource/ts_vertexbufferarray.h"
#include "engine/io/archivesystem/ts_archivefile.h"
#include "engine/io/archivesystem/ts_archivemanager.h"

namespace
{
    constexpr char const * g_pcLightmapFileSource = "engine/components/illumination/ts_lightmapfile";
    // Caps on what a file may announce, beyond the bytes it holds.
    constexpr TSU32 g_u32LightmapFileMaxRecords  = 65535;
    // This cap also keeps the casts from the file's unsigned counts to the arrays' signed ones in
    // range.
    constexpr TSU32 g_u32LightmapFileMaxVertices = 16u * 1024u * 1024u;
    // The smallest records, for the count checks against the bytes left.
    constexpr TSI64 g_i64LightmapFileMeshBytes  = 2 + 2 + 4 + 4 + 64 + 24 + 1 + 1 + 1 + 4 + 4;
    // Version, size, free pixels, name, two flags, geometry offset and size, and entry count: 26
    // bytes with two for the name. The geometry itself counts as nothing, since a page may be
    // stored without it.
    constexpr TSI64 g_i64LightmapFilePageBytes  = 2 + 4 + 4 + 2 + 1 + 1 + 4 + 4 + 4;
    // Version, triangle count, scale, the four UV bounds and the world box make 49 bytes for a
    // chart without triangles. It has to follow WriteMesh whenever a chart gains a field.
    constexpr TSI64 g_i64LightmapFileChartBytes = 1 + 4 + 4 + 16 + 24;
    constexpr TSI64 g_i64LightmapFileEntryBytes = 1 + 4 + 2;
    // The distance each texel starts with in FillGBuffer. A triangle takes a texel only at this
    // distance or less, so a texel farther out in weight units stays without a winner.
    constexpr TSF32 g_fLightmapFileNoDistance   = 100.0f;
    // Room for a stored image's header beyond its texels, for sizing the
    // geometry stream once.
    constexpr TSU32 g_u32LightmapFileImageHeaderRoom = 256;

    void LightmapFileReport(bCString const & a_strText)
    {
        // The line passed is the one of this call, the same for every message, so each text has to
        // name the method it comes from.
        bCErrorAdmin::GetInstance().CallFaultError(a_strText.GetText(), g_pcLightmapFileSource, __LINE__);
    }

    // The callers name T explicitly, which fixes the width in the file whatever type the argument
    // has; a changed argument type then cannot shift the fields behind it.
    template <typename T> void LightmapFilePut(eCArchiveFile & a_File, T a_Value)
    {
        TSU8 arrBytes[sizeof(T)];
        std::memcpy(arrBytes, &a_Value, sizeof(T)); // the platform is little-endian
        a_File.Write(arrBytes, TSU32(sizeof(T)));
    }

    // A count the stream may hold: at most the cap and the bytes left over
    // the smallest record; otherwise the stream is marked failed.
    TSBool LightmapFileCountFits(eCArchiveFile & a_File, TSU32 a_u32Count, TSI64 a_i64RecordBytes, TSU32 a_u32Cap)
    {
        // The product is formed in 64 bits, so a huge count cannot wrap around to a small one.
        // Three charts of 49 bytes need 147 bytes left in the file. Checking before the arrays are
        // sized keeps a damaged count from asking for memory the file could never fill.
        if (a_File.IsFailed() || a_u32Count > a_u32Cap ||
            TSI64(a_u32Count) * a_i64RecordBytes > a_File.GetRemainingSize())
        {
            // Marking the stream, not just answering false, stops the reading loops further out as
            // well, because they test IsFailed before each record.
            a_File.SetFailed();
            return TSFalse;
        }
        return TSTrue;
    }

    TSBool LightmapFileIsSafeName(bCString const & a_strName)
    {
        // Lightmap names become part of a path in GetIncimentalLightmapFile. A null or empty name,
        // a separator of either kind or two dots in a row is refused: "Page_0" passes, "a/b" and
        // "a..b" do not.
        char const * const pcName = a_strName.GetText();
        return pcName && *pcName && !std::strchr(pcName, '/') && !std::strchr(pcName, '\\') &&
               !std::strstr(pcName, "..");
    }

    bCString LightmapFileMeshName(eCLightmapPreprocessor::eSLightmapMesh const & a_Mesh)
    {
        // The file name is the key that links a page entry to its mesh across a save and a load. A
        // mesh without a resource gives the empty name.
        return a_Mesh.m_pMesh ? a_Mesh.m_pMesh->GetFileName() : bCString();
    }

    // trunc((n + 1) × 511.5) per axis in 10 bits, the two top bits given.
    TSU32 LightmapFilePackDirection(bCVector const & a_vec, TSU32 a_u32Top)
    {
        // The component is expected in [-1, 1]: -1 gives 0, 0 gives 511 and 1 gives 1023. The mask
        // keeps a value outside that range from spilling into the neighbouring channel.
        auto const Channel = [](TSF32 a_f) { return TSU32(TSI32((a_f + 1.0f) * 511.5f)) & 0x3FFu; };
        return Channel(a_vec.GetX()) | (Channel(a_vec.GetY()) << 10) | (Channel(a_vec.GetZ()) << 20) |
               ((a_u32Top & 3u) << 30);
    }

    bCVector LightmapFileBlend(bCVector const (&a_arrV)[3], TSF32 a_fW0, TSF32 a_fW1, TSF32 a_fW2)
    {
        // With weights that add up to 1 this gives the point they describe inside the triangle.
        // The sums run from left to right, and the four-lane blend in FillGBuffer repeats that
        // order to get the same bits.
        return bCVector(a_arrV[0].GetX() * a_fW0 + a_arrV[1].GetX() * a_fW1 + a_arrV[2].GetX() * a_fW2,
                        a_arrV[0].GetY() * a_fW0 + a_arrV[1].GetY() * a_fW1 + a_arrV[2].GetY() * a_fW2,
                        a_arrV[0].GetZ() * a_fW0 + a_arrV[1].GetZ() * a_fW1 + a_arrV[2].GetZ() * a_fW2);
    }

    // The weights of the texel centre (a_fX, a_fY) in the triangle of
    // texel-space corners a_p0, a_p1, a_p2 of doubled signed area a_fArea.
    void LightmapFileWeights(bCVector2 const & a_p0, bCVector2 const & a_p1, bCVector2 const & a_p2, TSF32 a_fArea,
                             TSF32 a_fX, TSF32 a_fY, TSF32 & a_fW0, TSF32 & a_fW1, TSF32 & a_fW2)
    {
        // Each weight is the doubled area the texel spans with the two other corners, over the
        // whole area. For corners (0, 0), (4, 0), (0, 4) the area is 16, and the centre (0.5, 0.5)
        // gets 0.75, 0.125 and 0.125. The sign of the area cancels out, so either winding works.
        // The vector versions copy the order of the operands; a change here has to be made there
        // too.
        a_fW0 = ((a_p2.GetY() - a_fY) * (a_p1.GetX() - a_fX) - (a_p1.GetY() - a_fY) * (a_p2.GetX() - a_fX)) / a_fArea;
        a_fW1 = ((a_p0.GetY() - a_fY) * (a_p2.GetX() - a_fX) - (a_p2.GetY() - a_fY) * (a_p0.GetX() - a_fX)) / a_fArea;
        a_fW2 = ((a_p1.GetY() - a_fY) * (a_p0.GetX() - a_fX) - (a_p1.GetX() - a_fX) * (a_p0.GetY() - a_fY)) / a_fArea;
    }

    // How far the texel centre lies outside the triangle: the sum of the
    // weights' distances from [0, 1], 0 inside.
    [[maybe_unused]] TSF32 LightmapFileOutside(bCVector2 const & a_p0, bCVector2 const & a_p1, bCVector2 const & a_p2,
                                               TSF32 a_fArea, TSF32 a_fX, TSF32 a_fY)
    {
        // Weights of 1.25, -0.25 and 0 give 0.25 + 0.25 + 0 = 0.5. The scalar row visit is the one
        // caller, so a build with SSE2 leaves this function unused.
        TSF32 fW0 = 0.0f, fW1 = 0.0f, fW2 = 0.0f;
        LightmapFileWeights(a_p0, a_p1, a_p2, a_fArea, a_fX, a_fY, fW0, fW1, fW2);
        // Both candidates are computed before the choice, which leaves
        // the loops that call this free of branches.
        TSF32 fD = 0.0f;
        for (TSF32 w : {fW0, fW1, fW2})
        {
            TSF32 const fOver = w - 1.0f, fUnder = -w;
            bool const  bOver = w > 1.0f, bUnder = w < 0.0f;
            fD += bOver ? fOver : (bUnder ? fUnder : 0.0f);
        }
        return fD;
    }

    // The texels a_iX0 to a_iX1 of a row, four at a time by the arithmetic
    // of the scalar weights and outside distance (the same operations in
    // the same order on each lane, so every distance is the same to the
    // bit); the row's scratch starts at the texel a_iBase. The last four may
    // reach up to three texels beyond a_iX1: the rows leave that room, and
    // those lanes are loaded and stored back unchanged. Four texels that
    // are all inside a triangle already are passed over: a texel at
    // distance 0 keeps its winner.
    void LightmapFileVisitRow(bCVector2 const & a_p0, bCVector2 const & a_p1, bCVector2 const & a_p2, TSF32 a_fArea,
                              TSF32 a_fY, TSI32 a_iX0, TSI32 a_iX1, TSI32 a_iBase, TSF32 * a_pDistances,
                              TSU32 * a_pWinners, TSU32 a_u32Triangle)
    {
#if defined(__SSE2__)
        __m128 const  vecArea  = _mm_set1_ps(a_fArea);
        __m128 const  vecZero  = _mm_setzero_ps();
        __m128 const  vecOne   = _mm_set1_ps(1.0f);
        // Negative zero has only the sign bit set, so the exclusive or with it below negates a
        // weight.
        __m128 const  vecSign  = _mm_set1_ps(-0.0f);
        __m128 const  vecHalf  = _mm_set1_ps(0.5f);
        __m128 const  vecP0X   = _mm_set1_ps(a_p0.GetX());
        __m128 const  vecP1X   = _mm_set1_ps(a_p1.GetX());
        __m128 const  vecP2X   = _mm_set1_ps(a_p2.GetX());
        // The row's Y is the same for all its texels, so the vertical differences are taken once
        // here and only the horizontal ones per group of four.
        __m128 const  vecP0Y   = _mm_set1_ps(a_p0.GetY() - a_fY);
        __m128 const  vecP1Y   = _mm_set1_ps(a_p1.GetY() - a_fY);
        __m128 const  vecP2Y   = _mm_set1_ps(a_p2.GetY() - a_fY);
        __m128i const vecIndex = _mm_set1_epi32(TSI32(a_u32Triangle));
        __m128i const vecLast  = _mm_set1_epi32(a_iX1);
        // Gives the distance of one weight from [0, 1] on each lane. The two masks exclude each
        // other, so the or at the end merely picks one of the candidates, or 0 when the weight
        // lies inside.
        auto const    Outside  = [&](__m128 a_vecW)
        {
            __m128 const vecOver  = _mm_sub_ps(a_vecW, vecOne);
            __m128 const vecUnder = _mm_xor_ps(a_vecW, vecSign);
            __m128 const bOver    = _mm_cmpgt_ps(a_vecW, vecOne);
            __m128 const bUnder   = _mm_andnot_ps(bOver, _mm_cmplt_ps(a_vecW, vecZero));
            return _mm_or_ps(_mm_and_ps(bOver, vecOver), _mm_and_ps(bUnder, vecUnder));
        };
        for (TSI32 x = a_iX0; x <= a_iX1; x += 4)
        {
            TSF32 * const pDistances = a_pDistances + (x - a_iBase);
            TSU32 * const pWinners   = a_pWinners + (x - a_iBase);
            __m128 const  vecBest    = _mm_loadu_ps(pDistances);
            // A lane at distance 0 is closed for good: the first triangle that contains a texel
            // keeps it, whatever comes later.
            __m128 const  bOpen      = _mm_cmpneq_ps(vecBest, vecZero);
            if (_mm_movemask_ps(bOpen) == 0)
                continue;
            __m128i const vecXI  = _mm_setr_epi32(x, x + 1, x + 2, x + 3);
            // Weights are taken at texel centres, hence the half added to the column; the caller
            // has already added it to the row.
            __m128 const  vecX   = _mm_add_ps(_mm_cvtepi32_ps(vecXI), vecHalf);
            __m128 const  vecDX0 = _mm_sub_ps(vecP0X, vecX);
            __m128 const  vecDX1 = _mm_sub_ps(vecP1X, vecX);
            __m128 const  vecDX2 = _mm_sub_ps(vecP2X, vecX);
            __m128 const  vecW0 =
                _mm_div_ps(_mm_sub_ps(_mm_mul_ps(vecP2Y, vecDX1), _mm_mul_ps(vecP1Y, vecDX2)), vecArea);
            __m128 const vecW1 =
                _mm_div_ps(_mm_sub_ps(_mm_mul_ps(vecP0Y, vecDX2), _mm_mul_ps(vecP2Y, vecDX0)), vecArea);
            __m128 const vecW2 =
                _mm_div_ps(_mm_sub_ps(_mm_mul_ps(vecP1Y, vecDX0), _mm_mul_ps(vecDX1, vecP0Y)), vecArea);
            // The sum starts from zero and adds the weights in the order 0, 1, 2, as the scalar
            // loop does. Another grouping could change the last bit and with it the choice between
            // two close triangles.
            __m128 const vecD =
                _mm_add_ps(_mm_add_ps(_mm_add_ps(vecZero, Outside(vecW0)), Outside(vecW1)), Outside(vecW2));
            // True for the lanes up to a_iX1. For columns 10 to 12 the group covers 10 to 13, and
            // lane 13 fails the test, so its stored distance and winner go back as they were.
            __m128 const vecInRow = _mm_castsi128_ps(_mm_cmpgt_epi32(_mm_add_epi32(vecLast, _mm_set1_epi32(1)), vecXI));
            // An equal distance takes the texel too, so among triangles that all miss it the last
            // one visited wins. A distance that is not a number fails the comparison and takes
            // nothing.
            __m128 const bTake    = _mm_and_ps(_mm_and_ps(bOpen, vecInRow), _mm_cmple_ps(vecD, vecBest));
            // SSE2 has no blend instruction, so the choice is made with masks: the new value where
            // the lane is taken, the old one elsewhere.
            _mm_storeu_ps(pDistances, _mm_or_ps(_mm_and_ps(bTake, vecD), _mm_andnot_ps(bTake, vecBest)));
            __m128i const vecWinners = _mm_loadu_si128(reinterpret_cast<__m128i const *>(pWinners));
            __m128i const bTakeI     = _mm_castps_si128(bTake);
            _mm_storeu_si128(reinterpret_cast<__m128i *>(pWinners),
                             _mm_or_si128(_mm_and_si128(bTakeI, vecIndex), _mm_andnot_si128(bTakeI, vecWinners)));
        }
#else
        for (TSI32 x = a_iX0; x <= a_iX1; ++x)
        {
            TSF32 &     fBest     = a_pDistances[x - a_iBase];
            TSU32 &     u32Winner = a_pWinners[x - a_iBase];
            TSF32 const d         = LightmapFileOutside(a_p0, a_p1, a_p2, a_fArea, TSF32(x) + 0.5f, a_fY);
            // The plain and evaluates both sides, which keeps the loop free of branches. The two
            // conditions are those of the vector version: the texel is still open, and this
            // triangle is at least as near.
            bool const  bTake     = (fBest != 0.0f) & (d <= fBest);
            fBest                 = bTake ? d : fBest;
            u32Winner             = bTake ? a_u32Triangle : u32Winner;
        }
#endif
    }

#if defined(KALDER_LIGHTMAPFILE_AVX2)
    // The row visit eight texels at a time where the processor has AVX2:
    // the same operations in the same order on each lane as the four-lane
    // visit, so every distance and winner is the same; the last eight may
    // reach up to seven texels beyond a_iX1.
    __attribute__((target("avx2"))) void LightmapFileVisitRow8(bCVector2 const & a_p0, bCVector2 const & a_p1,
                                                               bCVector2 const & a_p2, TSF32 a_fArea, TSF32 a_fY,
                                                               TSI32 a_iX0, TSI32 a_iX1, TSI32 a_iBase,
                                                               TSF32 * a_pDistances, TSU32 * a_pWinners,
                                                               TSU32 a_u32Triangle)
    {
        __m256 const  vecArea  = _mm256_set1_ps(a_fArea);
        __m256 const  vecZero  = _mm256_setzero_ps();
        __m256 const  vecOne   = _mm256_set1_ps(1.0f);
        __m256 const  vecSign  = _mm256_set1_ps(-0.0f);
        __m256 const  vecHalf  = _mm256_set1_ps(0.5f);
        __m256 const  vecP0X   = _mm256_set1_ps(a_p0.GetX());
        __m256 const  vecP1X   = _mm256_set1_ps(a_p1.GetX());
        __m256 const  vecP2X   = _mm256_set1_ps(a_p2.GetX());
        __m256 const  vecP0Y   = _mm256_set1_ps(a_p0.GetY() - a_fY);
        __m256 const  vecP1Y   = _mm256_set1_ps(a_p1.GetY() - a_fY);
        __m256 const  vecP2Y   = _mm256_set1_ps(a_p2.GetY() - a_fY);
        __m256i const vecIndex = _mm256_set1_epi32(TSI32(a_u32Triangle));
        // One past the last column, so that a plain greater-than gives the lanes still in the row;
        // the instruction set has no integer less-or-equal.
        __m256i const vecEnd   = _mm256_set1_epi32(a_iX1 + 1);
        // The lambda is a function of its own and does not take over the target of the enclosing
        // one, so it needs the attribute itself to use these instructions.
        auto const    Outside  = [&](__m256 a_vecW) __attribute__((target("avx2")))
        {
            __m256 const vecOver  = _mm256_sub_ps(a_vecW, vecOne);
            __m256 const vecUnder = _mm256_xor_ps(a_vecW, vecSign);
            __m256 const bOver    = _mm256_cmp_ps(a_vecW, vecOne, _CMP_GT_OS);
            __m256 const bUnder   = _mm256_andnot_ps(bOver, _mm256_cmp_ps(a_vecW, vecZero, _CMP_LT_OS));
            return _mm256_or_ps(_mm256_and_ps(bOver, vecOver), _mm256_and_ps(bUnder, vecUnder));
        };
        for (TSI32 x = a_iX0; x <= a_iX1; x += 8)
        {
            TSF32 * const pDistances = a_pDistances + (x - a_iBase);
            TSU32 * const pWinners   = a_pWinners + (x - a_iBase);
            __m256 const  vecBest    = _mm256_loadu_ps(pDistances);
            // This predicate treats unordered values as unequal, as the four-lane comparison does,
            // so both visits agree on which lanes are open.
            __m256 const  bOpen      = _mm256_cmp_ps(vecBest, vecZero, _CMP_NEQ_UQ);
            if (_mm256_movemask_ps(bOpen) == 0)
                continue;
            __m256i const vecXI  = _mm256_add_epi32(_mm256_set1_epi32(x), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
            __m256 const  vecX   = _mm256_add_ps(_mm256_cvtepi32_ps(vecXI), vecHalf);
            __m256 const  vecDX0 = _mm256_sub_ps(vecP0X, vecX);
            __m256 const  vecDX1 = _mm256_sub_ps(vecP1X, vecX);
            __m256 const  vecDX2 = _mm256_sub_ps(vecP2X, vecX);
            __m256 const  vecW0 =
                _mm256_div_ps(_mm256_sub_ps(_mm256_mul_ps(vecP2Y, vecDX1), _mm256_mul_ps(vecP1Y, vecDX2)), vecArea);
            __m256 const vecW1 =
                _mm256_div_ps(_mm256_sub_ps(_mm256_mul_ps(vecP0Y, vecDX2), _mm256_mul_ps(vecP2Y, vecDX0)), vecArea);
            __m256 const vecW2 =
                _mm256_div_ps(_mm256_sub_ps(_mm256_mul_ps(vecP1Y, vecDX0), _mm256_mul_ps(vecDX1, vecP0Y)), vecArea);
            __m256 const vecD =
                _mm256_add_ps(_mm256_add_ps(_mm256_add_ps(vecZero, Outside(vecW0)), Outside(vecW1)), Outside(vecW2));
            __m256 const vecInRow = _mm256_castsi256_ps(_mm256_cmpgt_epi32(vecEnd, vecXI));
            __m256 const bTake =
                _mm256_and_ps(_mm256_and_ps(bOpen, vecInRow), _mm256_cmp_ps(vecD, vecBest, _CMP_LE_OS));
            _mm256_storeu_ps(pDistances, _mm256_blendv_ps(vecBest, vecD, bTake));
            // The winners are integers handled as floats only to use the float blend. Loading,
            // blending and storing move the bits without arithmetic, so the indices arrive intact.
            __m256 const vecWinners = _mm256_loadu_ps(reinterpret_cast<TSF32 const *>(pWinners));
            _mm256_storeu_ps(reinterpret_cast<TSF32 *>(pWinners),
                             _mm256_blendv_ps(vecWinners, _mm256_castsi256_ps(vecIndex), bTake));
        }
    }

    TSBool LightmapFileHasAVX2()
    {
        // The processor is asked once, at the first call; a local static is initialised once even
        // when several threads arrive together.
        static TSBool const s_bAVX2 = __builtin_cpu_supports("avx2") != 0;
        return s_bAVX2;
    }
#endif
    // Switched by AllowWideRowVisits and read once per page in FillGBuffer. Turning it off selects
    // the four-lane or scalar visit and changes the speed, not the result.
    std::atomic<bool> g_bLightmapFileWideVisits{true};

    // The unit vector; a zero vector stays zero.
    bCVector LightmapFileUnit(bCVector const & a_vec)
    {
        TSF32 const fLength =
            std::sqrt(a_vec.GetX() * a_vec.GetX() + a_vec.GetY() * a_vec.GetY() + a_vec.GetZ() * a_vec.GetZ());
        // Written as a negated comparison so that a length that is not a number lands here as well
        // and gives the zero vector. The packed blend in FillGBuffer has to treat such lengths the
        // same way.
        if (!(fLength > 0.0f))
            return bCVector(0.0f, 0.0f, 0.0f);
        return bCVector(a_vec.GetX() / fLength, a_vec.GetY() / fLength, a_vec.GetZ() / fLength);
    }

    // A managed image of one level.
    eCGfxShared::eSGfxLayersDesc LightmapFileImageDesc(TSU32 a_u32Width, TSU32 a_u32Height,
                                                       eCGfxShared::eEColorFormat a_enuFormat)
    {
        eCGfxShared::eSGfxLayersDesc Desc;
        Desc.m_u32Width     = a_u32Width;
        Desc.m_u32Height    = a_u32Height;
        Desc.m_u32MipLevels = 1;
        Desc.m_u32Usage     = 0;
        Desc.m_enuFormat    = a_enuFormat;
        Desc.m_enuPool      = eCGfxShared::eEPoolType_Managed;
        return Desc;
    }

    eCGfxImageData * LightmapFileTexture(TSU32 a_u32Width, TSU32 a_u32Height, eCGfxShared::eEColorFormat a_enuFormat)
    {
        // The returned image carries one reference, which the caller has to release; on failure it
        // is released here and null comes back.
        eCGfxImageData * const pImage = new eCGfxImageData;
        if (pImage->Create(LightmapFileImageDesc(a_u32Width, a_u32Height, a_enuFormat)) != bEResult_Ok)
        {
            pImage->ReleaseReference();
            return nullptr;
        }
        return pImage;
    }

    // A square image of that side with one level, no depth and no faces:
    // what the rasteriser writes a page into.
    bool LightmapFileIsPageSized(eCGfxShared::eSGfxLayersDesc const & a_Desc, TSU32 a_u32Size)
    {
        return a_Desc.m_u32Width == a_u32Size && a_Desc.m_u32Height == a_u32Size && a_Desc.m_u32Depth == 0 &&
               a_Desc.m_u8CubeMap == 0 && a_Desc.m_u32MipLevels == 1;
    }

    // A geometry image as the rasteriser writes it and the renderer reads
    // it: page-sized, of its format.
    bool LightmapFileIsGeometryImage(eCGfxImageData const & a_Image, TSU32 a_u32Size,
                                     eCGfxShared::eEColorFormat a_enuFormat)
    {
        eCGfxShared::eSGfxLayersDesc const & Desc = a_Image.GetLayersDescription();
        return LightmapFileIsPageSized(Desc, a_u32Size) && Desc.m_enuFormat == a_enuFormat;
    }

    // An image that came from a damaged incremental file in another size or
    // format is made a geometry image again in place (the effects that read
    // it keep it); false when that fails.
    bool LightmapFileFitImage(eCGfxImageData & a_Image, TSU32 a_u32Size, eCGfxShared::eEColorFormat a_enuFormat)
    {
        // Create runs only when the image does not match already, so in the usual case the texels
        // of the last page survive this call. That matters for the mesh id image, where uncovered
        // texels are not cleared.
        return LightmapFileIsGeometryImage(a_Image, a_u32Size, a_enuFormat) ||
               a_Image.Create(LightmapFileImageDesc(a_u32Size, a_u32Size, a_enuFormat)) == bEResult_Ok;
    }

    // The formats of the position, normal, tangent and mesh id images.
    constexpr eCGfxShared::eEColorFormat g_arrLightmapFileGeometryFormats[4] = {
        eCGfxShared::eEColorFormat_A32B32G32R32F, eCGfxShared::eEColorFormat_A2B10G10R10,
        eCGfxShared::eEColorFormat_A2B10G10R10, eCGfxShared::eEColorFormat_L8};
} // namespace

// --- the incremental file -----------------------------------------------------------------

eCArchiveFile eCLightmapPreprocessor::GetIncimentalLightmapFile(eSLightmap & a_Lightmap, TSBool a_bCreate)
{
    // Without a folder or with a refused name the returned file is a default one, which
    // ReadGBuffer recognises with IsValid.
    bCString const strFolder = GetLightmapFolder();
    eCArchiveFile  File;
    if (strFolder.IsEmpty() || !LightmapFileIsSafeName(a_Lightmap.m_strName))
        return File;
    bCString const     strPath = strFolder + "Temp/" + a_Lightmap.m_strName + ".xilmf";
    eCArchiveManager & Manager = eCArchiveManager::GetInstance();
    // The lookup alone is not enough: the manager may answer with a file that does not exist yet.
    // In that case it is created or, for a caller that only reads, replaced by a default file.
    if (Manager.GetFile(strPath, File) && File.Exists())
        return File;
    if (a_bCreate)
        Manager.CreateFileA(strPath, File);
    else
        File = eCArchiveFile();
    return File;
}

// Writes version, name, meshes and then pages. The meshes have to come first, because ReadImage
// resolves the mesh names of its entries among the meshes already read. The fields have no tags,
// so every change here needs the same change in ReadLightMap.
TSBool eCLightmapPreprocessor::WriteLightMap(eCArchiveFile & a_File, eSLightmap & a_Lightmap)
{
    if (eCResourceModule2 * const pModule = eCResourceModule2::GetInstance())
        pModule->Process();
    // Nothing is written before the preparation has succeeded, so a failure here leaves the file
    // as it was handed in.
    if (!PrepareLightMap(a_Lightmap))
        return TSFalse;
    bCString const strText = bCString("Write file \"") + a_File.GetFileName() + "\"";
    TSI32 const    iMeshes = a_Lightmap.m_arrMeshes.GetCount();
    TSI32 const    iPages  = a_Lightmap.m_arrImages.GetCount();
    // Meshes and pages share one progress scale: with 10 meshes and 2 pages, the pages report
    // steps 10 and 11 of 12. The answer to the final step is the result of the method.
    TSI32 const    iTotal  = iMeshes + iPages;
    LightmapFilePut<TSU16>(a_File, 1);
    a_File.Write(a_Lightmap.m_strName);
    LightmapFilePut<TSU32>(a_File, TSU32(iMeshes));
    for (TSI32 i = 0; i < iMeshes; ++i)
    {
        UpdateStep(i, iTotal, strText);
        WriteMesh(a_File, a_Lightmap.m_arrMeshes[i]);
    }
    LightmapFilePut<TSU32>(a_File, TSU32(iPages));
    for (TSI32 j = 0; j < iPages; ++j)
    {
        UpdateStep(iMeshes + j, iTotal, strText);
        WriteImage(a_File, a_Lightmap.m_arrImages[j], a_Lightmap);
    }
    return UpdateStep(iTotal, iTotal, strText);
}

// Field order is the whole format here, and ReadMesh mirrors it line by line. The resource itself
// is not stored, only its name; its vertices and indices come from the loaded mesh again.
void eCLightmapPreprocessor::WriteMesh(eCArchiveFile & a_File, eSLightmapMesh & a_Mesh)
{
    LightmapFilePut<TSU16>(a_File, 1);
    a_File.Write(LightmapFileMeshName(a_Mesh));
    LightmapFilePut<TSU32>(a_File, TSU32(a_Mesh.m_arrLightmapUVs.GetCount()));
    for (TSI32 v = 0; v < a_Mesh.m_arrLightmapUVs.GetCount(); ++v)
    {
        LightmapFilePut<TSF32>(a_File, a_Mesh.m_arrLightmapUVs[v].GetX());
        LightmapFilePut<TSF32>(a_File, a_Mesh.m_arrLightmapUVs[v].GetY());
    }
    LightmapFilePut<TSF32>(a_File, a_Mesh.m_fDensity);
    a_Mesh.m_matWorld >> a_File;
    a_Mesh.m_boxWorld >> a_File;
    LightmapFilePut<TSU8>(a_File, a_Mesh.m_bRadiosity ? 1 : 0);
    LightmapFilePut<TSU8>(a_File, a_Mesh.m_bSplit ? 1 : 0);
    // This byte stands in front of the bitmap list, not of each bitmap; every bitmap that follows
    // is its fixed 24-byte description without pixels.
    LightmapFilePut<TSU8>(a_File, 1);
    LightmapFilePut<TSU32>(a_File, TSU32(a_Mesh.m_arrBitmaps.GetCount()));
    for (TSI32 b = 0; b < a_Mesh.m_arrBitmaps.GetCount(); ++b)
        a_Mesh.m_arrBitmaps[b] >> a_File;
    // Chart c belongs to bitmap c, and the bitmap holds its place in the page. The number of
    // charts therefore has to equal the number of bitmaps, or ReadMesh refuses the file.
    LightmapFilePut<TSU32>(a_File, TSU32(a_Mesh.m_arrCharts.GetCount()));
    for (TSI32 c = 0; c < a_Mesh.m_arrCharts.GetCount(); ++c)
    {
        eSLightmapChart const & Chart = a_Mesh.m_arrCharts[c];
        LightmapFilePut<TSU8>(a_File, 1);
        LightmapFilePut<TSU32>(a_File, TSU32(Chart.m_arrTriangles.GetCount()));
        for (TSI32 t = 0; t < Chart.m_arrTriangles.GetCount(); ++t)
            LightmapFilePut<TSU32>(a_File, TSU32(Chart.m_arrTriangles[t]));
        LightmapFilePut<TSF32>(a_File, Chart.m_fScale);
        // The upper UV corner is written before the lower one; ReadMesh relies on this order when
        // it splits its five floats.
        LightmapFilePut<TSF32>(a_File, Chart.m_vecUVMax.GetX());
        LightmapFilePut<TSF32>(a_File, Chart.m_vecUVMax.GetY());
        LightmapFilePut<TSF32>(a_File, Chart.m_vecUVMin.GetX());
        LightmapFilePut<TSF32>(a_File, Chart.m_vecUVMin.GetY());
        Chart.m_boxWorld >> a_File;
    }
}

// Rasterises the page and stores the result inside its record, along with the absolute position,
// so that ReadGBuffer can later fetch one page's geometry without parsing the rest of the file.
void eCLightmapPreprocessor::WriteImage(eCArchiveFile & a_File, eSLightmapImage & a_Image, eSLightmap &)
{
    LightmapFilePut<TSU16>(a_File, 1);
    LightmapFilePut<TSI32>(a_File, a_Image.m_iSize);
    LightmapFilePut<TSI32>(a_File, a_Image.m_iFreePixels);
    a_File.Write(a_Image.m_strName);
    LightmapFilePut<TSU8>(a_File, a_Image.m_bClosed ? 1 : 0);
    LightmapFilePut<TSU8>(a_File, a_Image.m_bRadiosity ? 1 : 0);
    bCMemoryStream Geometry;
    // The result is judged by the stream: when nothing could be stored it is empty, the size below
    // becomes 0, and ReadGBuffer rasterises that page again when it is wanted.
    FillGBuffer(a_Image, Geometry);
    // The offset is that of the geometry's first byte, which follows the two 4-byte fields about
    // to be written. At position 1000 the fields fill 1000 to 1007 and the geometry starts at
    // 1008. A field added between them would have to be counted here.
    a_Image.m_u32GeometryOffset = TSU32(a_File.GetPosition() + 8);
    a_Image.m_u32GeometrySize   = TSU32(Geometry.GetSize());
    LightmapFilePut<TSU32>(a_File, a_Image.m_u32GeometryOffset);
    LightmapFilePut<TSU32>(a_File, a_Image.m_u32GeometrySize);
    // FillGBuffer may leave the position at the end of the stream, and GetBuffer hands out bytes
    // from the current position.
    Geometry.SetPosition(0, bEStreamSeekMode_Begin);
    if (a_Image.m_u32GeometrySize > 0)
        a_File.Write(Geometry.GetBuffer(a_Image.m_u32GeometrySize), a_Image.m_u32GeometrySize);
    LightmapFilePut<TSU32>(a_File, TSU32(a_Image.m_arrEntries.GetCount()));
    for (TSI32 e = 0; e < a_Image.m_arrEntries.GetCount(); ++e)
    {
        eSLightmapImageEntry const & Entry = a_Image.m_arrEntries[e];
        LightmapFilePut<TSU8>(a_File, 1);
        LightmapFilePut<TSU32>(a_File, TSU32(Entry.m_arrCharts.GetCount()));
        for (TSI32 c = 0; c < Entry.m_arrCharts.GetCount(); ++c)
            LightmapFilePut<TSU16>(a_File, Entry.m_arrCharts[c]);
        // The mesh is stored by name, since its place in memory means nothing to a later run; its
        // chart indices before this refer to that mesh's own chart list.
        a_File.Write(LightmapFileMeshName(*Entry.m_pMesh));
    }
}

TSBool eCLightmapPreprocessor::ReadLightMap(eCArchiveFile & a_File, eSLightmap & a_Lightmap)
{
    // The resources known before the load are remembered before the meshes are removed, so that
    // ReadMesh can reuse them by file name instead of asking for the mesh again.
    m_arrReadCandidates.clear();
    for (TSI32 m = 0; m < a_Lightmap.m_arrMeshes.GetCount(); ++m)
        m_arrReadCandidates.push_back(a_Lightmap.m_arrMeshes[m].m_pMesh);
    // Page entries point into the mesh array, so the pages go before the meshes they refer to.
    a_Lightmap.m_arrImages.RemoveAll();
    a_Lightmap.m_arrMeshes.RemoveAll();
    TSU16    u16Version = 0;
    bCString strName;
    a_File.Read(u16Version);
    a_File.Read(strName);
    // The name from the file is taken over only when it could serve as a file name. Otherwise the
    // stream is marked failed and the damage handling at the end applies.
    if (!a_File.IsFailed() && LightmapFileIsSafeName(strName))
        a_Lightmap.m_strName = strName;
    else
        a_File.SetFailed();
    bCString const strText = bCString("Load file \"") + a_File.GetFileName() + "\"";
    UpdateStep(0, 2, strText);
    TSU32 u32Meshes = 0;
    a_File.Read(u32Meshes);
    if (!LightmapFileCountFits(a_File, u32Meshes, g_i64LightmapFileMeshBytes, g_u32LightmapFileMaxRecords))
        u32Meshes = 0;
    for (TSU32 i = 0; i < u32Meshes && !a_File.IsFailed(); ++i)
    {
        eSLightmapMesh & Mesh = a_Lightmap.m_arrMeshes.AddNew();
        // A mesh whose resource is not loaded has nothing to be rendered
        // into or saved to: it is dropped, and its page entries with it.
        if (!ReadMesh(a_File, Mesh))
            a_Lightmap.m_arrMeshes.RemoveAt(a_Lightmap.m_arrMeshes.GetCount() - 1);
    }
    UpdateStep(1, 2, strText);
    TSU32 u32Pages = 0;
    a_File.Read(u32Pages);
    if (!LightmapFileCountFits(a_File, u32Pages, g_i64LightmapFilePageBytes, g_u32LightmapFileMaxRecords))
        u32Pages = 0;
    // The mesh array is complete by now and does not grow any more. ReadImage stores pointers to
    // its elements, and adding a mesh later could move them.
    for (TSU32 j = 0; j < u32Pages && !a_File.IsFailed(); ++j)
        ReadImage(a_File, a_Lightmap.m_arrImages.AddNew(), a_Lightmap);
    TSBool const bGoOn = UpdateStep(2, 2, strText);
    // The list served this load only and holds bare pointers, so it is emptied before any return.
    m_arrReadCandidates.clear();
    // Each failure on the way has ended up as a failed stream, so this one test covers them all. A
    // half-read lightmap is never kept: both arrays are emptied before false is returned.
    if (a_File.IsFailed())
    {
        LightmapFileReport(bCString("eCLightmapPreprocessor::ReadLightMap - the file \"") + a_File.GetFileName() +
                           "\" is damaged");
        a_Lightmap.m_arrImages.RemoveAll();
        a_Lightmap.m_arrMeshes.RemoveAll();
        return TSFalse;
    }
    return bGoOn;
}

// Returns true only for a complete record whose resource is there. A missing resource alone does
// not fail the stream, so the load goes on without this mesh; damaged data marks it failed and
// ends the load.
TSBool eCLightmapPreprocessor::ReadMesh(eCArchiveFile & a_File, eSLightmapMesh & a_Mesh)
{
    TSU16    u16Version = 0;
    bCString strFile;
    a_File.Read(u16Version);
    a_File.Read(strFile);
    // The resources given before the run first, then the loaded meshes.
    a_Mesh.m_pMesh = nullptr;
    for (eCMeshResource2 * pGiven : m_arrReadCandidates)
        if (pGiven && pGiven->GetFileName() == strFile)
        {
            a_Mesh.m_pMesh = pGiven;
            break;
        }
    if (!a_Mesh.m_pMesh && !strFile.IsEmpty())
        a_Mesh.m_pMesh = eCResource2::GetMesh(strFile);
    TSU32 u32Coordinates = 0;
    a_File.Read(u32Coordinates);
    // A coordinate takes two floats, hence 8 bytes each: 1000 coordinates need 8000 bytes left
    // before the array is sized.
    if (!LightmapFileCountFits(a_File, u32Coordinates, 8, g_u32LightmapFileMaxVertices))
        return TSFalse;
    a_Mesh.m_arrLightmapUVs.SetCount(TSI32(u32Coordinates));
    for (TSU32 v = 0; v < u32Coordinates; ++v)
    {
        TSF32 fX = 0.0f, fY = 0.0f;
        a_File.Read(fX);
        a_File.Read(fY);
        a_Mesh.m_arrLightmapUVs[TSI32(v)] = bCVector2(fX, fY);
    }
    a_File.Read(a_Mesh.m_fDensity);
    a_Mesh.m_matWorld << a_File;
    a_Mesh.m_boxWorld << a_File;
    TSU8 u8Radiosity = 0, u8Split = 0, u8BitmapVersion = 0;
    a_File.Read(u8Radiosity);
    a_File.Read(u8Split);
    a_File.Read(u8BitmapVersion);
    a_Mesh.m_bRadiosity = u8Radiosity != 0;
    a_Mesh.m_bSplit     = u8Split != 0;
    TSU32 u32Bitmaps    = 0;
    a_File.Read(u32Bitmaps);
    // The 24 is the stream form of a bitmap: five integers and one float of 4 bytes each.
    if (!LightmapFileCountFits(a_File, u32Bitmaps, 24, g_u32LightmapFileMaxRecords))
        return TSFalse;
    a_Mesh.m_arrBitmaps.RemoveAll();
    a_Mesh.m_arrBitmaps.SetCount(TSI32(u32Bitmaps));
    for (TSU32 b = 0; b < u32Bitmaps; ++b)
    {
        eCLightmapBitmap & Bitmap = a_Mesh.m_arrBitmaps[TSI32(b)];
        // Reading changes the description only; the bitmap stays without pixels. On a failed read
        // it keeps its initial sizes of 0, which the check below refuses too.
        Bitmap << a_File;
        // A chart's bitmap holds its border at least and fits a page.
        if (Bitmap.GetWidth() < 1 || Bitmap.GetHeight() < 1 || Bitmap.GetWidth() > m_iTextureSize ||
            Bitmap.GetHeight() > m_iTextureSize || Bitmap.GetLayerCount() < 1 || Bitmap.GetLayerCount() > 3)
            a_File.SetFailed();
    }
    TSU32 u32Charts = 0;
    a_File.Read(u32Charts);
    // FillGBuffer uses one index for a chart and its bitmap without checking the bitmap array, so
    // unequal counts have to end the load here.
    if (!LightmapFileCountFits(a_File, u32Charts, g_i64LightmapFileChartBytes, g_u32LightmapFileMaxRecords) ||
        u32Charts != u32Bitmaps)
    {
        a_File.SetFailed();
        return TSFalse;
    }
    // Three indices make a triangle, so 3000 indices allow triangle numbers 0 to 999. Without a
    // resource there is nothing to compare with, and the check below is left out; the mesh is
    // dropped in that case.
    TSU32 const u32Triangles = a_Mesh.m_pMesh ? a_Mesh.m_pMesh->GetIndexData(true).GetCount() / 3 : 0;
    a_Mesh.m_arrCharts.RemoveAll();
    a_Mesh.m_arrCharts.SetCount(TSI32(u32Charts));
    for (TSU32 c = 0; c < u32Charts && !a_File.IsFailed(); ++c)
    {
        eSLightmapChart & Chart    = a_Mesh.m_arrCharts[TSI32(c)];
        TSU8              u8Chart  = 0;
        TSU32             u32Count = 0;
        a_File.Read(u8Chart);
        a_File.Read(u32Count);
        // Each triangle number takes 4 bytes. The count is checked again for every chart, since
        // the bytes left shrink as the charts are read.
        if (!LightmapFileCountFits(a_File, u32Count, 4, g_u32LightmapFileMaxVertices))
            return TSFalse;
        Chart.m_arrTriangles.SetCount(TSI32(u32Count));
        for (TSU32 t = 0; t < u32Count; ++t)
        {
            TSU32 u32Triangle = 0;
            a_File.Read(u32Triangle);
            // A triangle the mesh does not have: the file belongs to another
            // state of the mesh.
            if (a_Mesh.m_pMesh && u32Triangle >= u32Triangles)
                a_File.SetFailed();
            Chart.m_arrTriangles[TSI32(t)] = TSI32(u32Triangle);
        }
        TSF32 arrCorners[5] = {};
        // The five floats are, in file order, the scale, the upper UV corner and the lower UV
        // corner, as WriteMesh puts them.
        for (TSF32 & f : arrCorners)
            a_File.Read(f);
        Chart.m_fScale   = arrCorners[0];
        Chart.m_vecUVMax = bCVector2(arrCorners[1], arrCorners[2]);
        Chart.m_vecUVMin = bCVector2(arrCorners[3], arrCorners[4]);
        Chart.m_boxWorld << a_File;
    }
    if (!a_Mesh.m_pMesh && !a_File.IsFailed())
        LightmapFileReport(bCString("eCLightmapPreprocessor::ReadMesh - the mesh \"") + strFile +
                           "\" is not loaded: it is left out");
    return a_Mesh.m_pMesh != nullptr && !a_File.IsFailed();
}

void eCLightmapPreprocessor::ReadImage(eCArchiveFile & a_File, eSLightmapImage & a_Image, eSLightmap & a_Lightmap)
{
    a_Image.m_arrEntries.RemoveAll();
    TSU16 u16Version = 0;
    TSU8  u8Closed = 0, u8Radiosity = 0;
    a_File.Read(u16Version);
    a_File.Read(a_Image.m_iSize);
    a_File.Read(a_Image.m_iFreePixels);
    a_File.Read(a_Image.m_strName);
    a_File.Read(u8Closed);
    a_File.Read(u8Radiosity);
    a_Image.m_bClosed    = u8Closed != 0;
    a_Image.m_bRadiosity = u8Radiosity != 0;
    a_Image.m_bTemporary = a_Image.m_bClosed || m_bLightmapPacking;
    // The rasteriser's images have a side of m_iTextureSize, so a page larger than that is
    // refused. The page name has to pass the same test as the lightmap's.
    if (a_Image.m_iSize < 1 || a_Image.m_iSize > m_iTextureSize || !LightmapFileIsSafeName(a_Image.m_strName))
        a_File.SetFailed();
    a_File.Read(a_Image.m_u32GeometryOffset);
    a_File.Read(a_Image.m_u32GeometrySize);
    // The stored size is compared with what is left before it is used as a distance to skip;
    // otherwise the seek could land beyond the end.
    if (a_File.IsFailed() || TSI64(a_Image.m_u32GeometrySize) > a_File.GetRemainingSize())
    {
        a_File.SetFailed();
        return;
    }
    // The geometry is passed over, not loaded. Offset and size remain in the page, and ReadGBuffer
    // fetches the block when the page is needed.
    a_File.Seek(TSI64(a_Image.m_u32GeometrySize), bEStreamSeekMode_Current);
    TSU32 u32Entries = 0;
    a_File.Read(u32Entries);
    if (!LightmapFileCountFits(a_File, u32Entries, g_i64LightmapFileEntryBytes, g_u32LightmapFileMaxRecords))
        return;
    for (TSU32 e = 0; e < u32Entries && !a_File.IsFailed(); ++e)
    {
        eSLightmapImageEntry & Entry    = a_Image.m_arrEntries.AddNew();
        TSU8                   u8Entry  = 0;
        TSU32                  u32Count = 0;
        a_File.Read(u8Entry);
        a_File.Read(u32Count);
        if (!LightmapFileCountFits(a_File, u32Count, 2, g_u32LightmapFileMaxRecords))
            return;
        Entry.m_arrCharts.SetCount(TSI32(u32Count));
        for (TSU32 c = 0; c < u32Count; ++c)
            a_File.Read(Entry.m_arrCharts[TSI32(c)]);
        bCString strMesh;
        a_File.Read(strMesh);
        // The search ends at the first mesh of that name. Meshes left out by ReadLightMap are not
        // in the list, so their entries find nothing and are dropped below.
        for (TSI32 m = 0; m < a_Lightmap.m_arrMeshes.GetCount() && !Entry.m_pMesh; ++m)
            if (LightmapFileMeshName(a_Lightmap.m_arrMeshes[m]) == strMesh)
                Entry.m_pMesh = &a_Lightmap.m_arrMeshes[m];
        TSBool bCharts = Entry.m_pMesh != nullptr;
        // Chart numbers are checked against the mesh now, since the rasteriser and others index
        // with them later. With 5 charts, 0 to 4 are accepted, and a single 5 drops the whole
        // entry.
        for (TSI32 c = 0; c < Entry.m_arrCharts.GetCount() && bCharts; ++c)
            bCharts = Entry.m_arrCharts[c] < Entry.m_pMesh->m_arrCharts.GetCount();
        if (!bCharts)
        {
            LightmapFileReport(bCString("eCLightmapPreprocessor::ReadImage - an entry of the page \"") +
                               a_Image.m_strName + "\" for the mesh \"" + strMesh +
                               (Entry.m_pMesh ? "\" names charts the mesh does not have: it is dropped"
                                              : "\" has no mesh: it is dropped"));
            // Only this entry goes: the stream is not marked failed, so the rest of the page and
            // the file stay usable.
            a_Image.m_arrEntries.RemoveAt(a_Image.m_arrEntries.GetCount() - 1);
        }
    }
}

// --- the geometry buffer ------------------------------------------------------------------

TSBool eCLightmapPreprocessor::CreateGBuffer()
{
    // The position image stands for all five: a creation that fails releases every image and sets
    // each pointer to null, so either all exist or none does.
    if (m_pPositionTexture)
        return TSTrue;
    typedef eCGfxShared G;
    TSU32 const         u32T = TSU32(m_iTextureSize);
    m_pPositionTexture       = LightmapFileTexture(u32T, u32T, g_arrLightmapFileGeometryFormats[0]);
    m_pNormalTexture         = LightmapFileTexture(u32T, u32T, g_arrLightmapFileGeometryFormats[1]);
    m_pTangentTexture        = LightmapFileTexture(u32T, u32T, g_arrLightmapFileGeometryFormats[2]);
    m_pMeshIDTexture         = LightmapFileTexture(u32T, u32T, g_arrLightmapFileGeometryFormats[3]);
    m_pMeshIDRamp            = LightmapFileTexture(256, 1, G::eEColorFormat_L8);
    if (!m_pPositionTexture || !m_pNormalTexture || !m_pTangentTexture || !m_pMeshIDTexture || !m_pMeshIDRamp)
    {
        LightmapFileReport(bCString("eCLightmapPreprocessor::CreateGBuffer - the geometry textures could not be made"));
        // Some images may have been made before one failed. They are released here, and the null
        // pointers let a later call start over.
        for (eCGfxImageData ** ppImage :
             {&m_pPositionTexture, &m_pNormalTexture, &m_pTangentTexture, &m_pMeshIDTexture, &m_pMeshIDRamp})
        {
            if (*ppImage)
                (*ppImage)->ReleaseReference();
            *ppImage = nullptr;
        }
        return TSFalse;
    }
    G::eSGfxLockedRect Locked;
    if (m_pMeshIDRamp->LockRect(G::eECubeMapFace_None, 0, &Locked, nullptr, 0) == bEResult_Ok && Locked.m_pBits)
    {
        // The ramp maps a position to its own value: texel 0 holds 0, texel 200 holds 200. It is a
        // single row, so the pitch plays no part.
        TSU8 * const pRamp = static_cast<TSU8 *>(Locked.m_pBits);
        for (TSU32 i = 0; i < 256; ++i)
            pRamp[i] = TSU8(i);
        m_pMeshIDRamp->UnlockRect(G::eECubeMapFace_None, 0);
    }
    return TSTrue;
}

void eCLightmapPreprocessor::AllowWideRowVisits(TSBool a_bAllow)
{
    // Relaxed order is enough, since the flag protects no other data; a page that is being
    // rasterised keeps the choice it read at its start.
    g_bLightmapFileWideVisits.store(a_bAllow, std::memory_order_relaxed);
}

namespace
{
    // Bytes per texel in the order of g_arrLightmapFileGeometryFormats: position, normal, tangent,
    // mesh id. Both tables and the arrImages lists use the same index, so they have to be kept in
    // step.
    constexpr TSU32 g_arrLightmapFileTexelBytes[4] = {16, 4, 4, 1};
}

// Tells whether an image can be written as a known header followed by its bare rows. This takes
// two pages to learn: the first call tests a small image and answers false, the page is then saved
// the ordinary way and NoteGBufferStoredForm keeps its header, and from the next page on the
// answer is true.
TSBool eCLightmapPreprocessor::LearnGBufferStoredForm(TSI32 a_iImage)
{
    typedef eCGfxShared    G;
    eCGfxImageData * const arrImages[4]   = {m_pPositionTexture, m_pNormalTexture, m_pTangentTexture, m_pMeshIDTexture};
    eSGBufferStoredForm &  Form           = m_arrGBufferStoredForms[a_iImage];
    G::eSGfxLayersDesc const & Desc       = arrImages[a_iImage]->GetLayersDescription();
    TSU32 const                arrDesc[5] = {Desc.m_u32Width, Desc.m_u32Height, Desc.m_u32Depth, Desc.m_u32MipLevels,
                                             TSU32(Desc.m_enuFormat)};
    // The image still has the description examined last time, so the earlier finding holds. True
    // also needs the header, which is known only after one ordinary save.
    if (std::equal(arrDesc, arrDesc + 5, Form.m_arrDesc))
        return Form.m_bRowsAsTheyAre && !Form.m_arrHeader.empty();
    // The description is remembered before the test runs, so a format that fails it is not tested
    // again for each page; any change of size or format starts afresh.
    std::copy(arrDesc, arrDesc + 5, Form.m_arrDesc);
    Form.m_bRowsAsTheyAre = TSFalse;
    Form.m_arrHeader.clear();
    // Only the page-sized images the rasteriser fills are written so.
    if (!LightmapFileIsPageSized(Desc, TSU32(m_iTextureSize)))
        return TSFalse;
    // A small image of the format, of odd width and height, saved with a
    // pattern that differs from byte to byte.
    TSU32 const            u32Width = 5, u32Height = 3;
    std::size_t const      uRow   = std::size_t(u32Width) * g_arrLightmapFileTexelBytes[a_iImage];
    std::size_t const      uBytes = uRow * u32Height;
    eCGfxImageData * const pProbe = LightmapFileTexture(u32Width, u32Height, Desc.m_enuFormat);
    if (!pProbe)
        return TSFalse;
    std::vector<TSU8> arrPattern(uBytes);
    // Taking the top byte of a 32-bit product scatters the values, so swapped channels, flipped
    // rows or shifted bytes show up as a difference. A constant or slowly changing pattern could
    // hide them.
    for (std::size_t u = 0; u < uBytes; ++u)
        arrPattern[u] = TSU8(((u + 1) * 0x9E3779B1u) >> 24);
    G::eSGfxLockedRect Locked;
    // The format is compared as well, since an image that was made in another format would say
    // nothing about the one asked for.
    TSBool bFilled = pProbe->LockRect(G::eECubeMapFace_None, 0, &Locked, nullptr, 0) == bEResult_Ok && Locked.m_pBits &&
                     pProbe->GetLayersDescription().m_enuFormat == Desc.m_enuFormat;
    // The rows are copied one by one because the locked memory may have a pitch larger than the
    // row.
    if (bFilled)
        for (std::size_t y = 0; y < u32Height; ++y)
            std::memcpy(static_cast<TSU8 *>(Locked.m_pBits) + y * std::size_t(Locked.m_iPitch),
                        arrPattern.data() + y * uRow, uRow);
    if (pProbe->IsLocked())
        pProbe->UnlockRect(G::eECubeMapFace_None, 0);
    bCMemoryStream Stored;
    // Whatever exceeds the texel bytes is taken for the header. For the position format the texels
    // are 5 × 16 × 3 = 240 bytes, so 241 to 496 bytes are accepted.
    if (bFilled && pProbe->SaveToStream(Stored) && Stored.GetSize() > TSI64(uBytes) &&
        Stored.GetSize() - TSI64(uBytes) <= TSI64(g_u32LightmapFileImageHeaderRoom))
    {
        TSI64 const i64Header = Stored.GetSize() - TSI64(uBytes);
        Stored.SetPosition(0, bEStreamSeekMode_Begin);
        TSU8 const * const pStored = Stored.GetBuffer(TSU32(Stored.GetSize()));
        // The texels have to stand unchanged at the very end of the stored form; only then may the
        // rows of a page be copied behind a header.
        Form.m_bRowsAsTheyAre      = pStored && std::memcmp(pStored + i64Header, arrPattern.data(), uBytes) == 0;
    }
    pProbe->ReleaseReference();
    // False even after a successful test: the header of the small image describes the small size,
    // and the one for a page is still to come.
    return TSFalse;
}

void eCLightmapPreprocessor::NoteGBufferStoredForm(TSI32 a_iImage, TSU8 const * a_pStored, TSU64 a_u64Size)
{
    typedef eCGfxShared    G;
    eCGfxImageData * const arrImages[4] = {m_pPositionTexture, m_pNormalTexture, m_pTangentTexture, m_pMeshIDTexture};
    eSGBufferStoredForm &  Form         = m_arrGBufferStoredForms[a_iImage];
    eCGfxImageData &       Image        = *arrImages[a_iImage];
    std::size_t const      uRow         = std::size_t(m_iTextureSize) * g_arrLightmapFileTexelBytes[a_iImage];
    std::size_t const      uHeight      = std::size_t(m_iTextureSize);
    // Goes on only when the test image was stored with plain rows, no header is kept yet, and the
    // saved page is longer than its texels by at most the room given to a header.
    if (!Form.m_bRowsAsTheyAre || !Form.m_arrHeader.empty() || !a_pStored || a_u64Size <= uRow * uHeight ||
        a_u64Size - uRow * uHeight > g_u32LightmapFileImageHeaderRoom)
        return;
    std::size_t const  uHeader = std::size_t(a_u64Size - uRow * uHeight);
    G::eSGfxLockedRect Locked;
    if (Image.LockRect(G::eECubeMapFace_None, 0, &Locked, nullptr, 0) == bEResult_Ok && Locked.m_pBits)
    {
        TSBool bRows = TSTrue;
        // The finding from the small image is confirmed on the real page, row by row against the
        // locked texels. A single row that differs leaves the header empty, and the ordinary save
        // stays in use.
        for (std::size_t y = 0; y < uHeight && bRows; ++y)
            bRows =
                std::memcmp(a_pStored + uHeader + y * uRow,
                            static_cast<TSU8 const *>(Locked.m_pBits) + y * std::size_t(Locked.m_iPitch), uRow) == 0;
        if (bRows)
            Form.m_arrHeader.assign(a_pStored, a_pStored + uHeader);
    }
    if (Image.IsLocked())
        Image.UnlockRect(G::eECubeMapFace_None, 0);
}

// Rasterises one page into the four geometry images and puts their stored form into the stream.
// The stream holds, for each image in turn, an 8-byte size and that many bytes, which ReadGBuffer
// takes apart again. False means the images could not be provided; a page that could not be locked
// or stored gives true with an empty stream.
TSBool eCLightmapPreprocessor::FillGBuffer(eSLightmapImage & a_Image, bCMemoryStream & a_Stream)
{
    typedef eCGfxShared G;
    if (eCResourceModule2 * const pModule = eCResourceModule2::GetInstance())
        pModule->Process();
    // Emptied before the first possible return, so a caller never finds the geometry of an earlier
    // page in it.
    a_Stream.Clear();
    if (!CreateGBuffer())
        return TSFalse;
    eCGfxImageData * const arrImages[4] = {m_pPositionTexture, m_pNormalTexture, m_pTangentTexture, m_pMeshIDTexture};
    for (TSI32 i = 0; i < 4; ++i)
        if (!LightmapFileFitImage(*arrImages[i], TSU32(m_iTextureSize), g_arrLightmapFileGeometryFormats[i]))
        {
            LightmapFileReport(bCString("eCLightmapPreprocessor::FillGBuffer - the geometry textures of the page \"") +
                               a_Image.m_strName + "\" could not be made page-sized");
            return TSFalse;
        }
    TSBool bRows = TSTrue;
    // The call stands on the left of the and so that it runs for each image. With the operands
    // swapped, the first false would keep the remaining images from being examined.
    for (TSI32 i = 0; i < 4; ++i)
        bRows = LearnGBufferStoredForm(i) && bRows;
    G::eSGfxLockedRect arrLocked[4];
    TSBool             bLocked = TSTrue;
    // Stops locking at the first failure. The images locked until then are found with IsLocked
    // below and released.
    for (TSI32 i = 0; i < 4; ++i)
        bLocked = bLocked &&
                  arrImages[i]->LockRect(G::eECubeMapFace_None, 0, &arrLocked[i], nullptr, 0) == bEResult_Ok &&
                  arrLocked[i].m_pBits;
    TSI32 const iT = m_iTextureSize;
    if (bLocked)
    {
        // Pass one finds each texel's winner: the first triangle whose
        // weights are all in [0, 1], else the smallest outside distance (the
        // later triangle on ties). Pass two blends each winner's texel once
        // and clears the rest (their mesh id stays as it was). Nothing is
        // drawn beyond a chart's bitmap, so the scratch covers only the
        // rectangle around the page's bitmaps, each of its rows with room for
        // seven lanes beyond its end; every texel outside it is uncovered.
        TSU32 const                      u32NoTriangle = 0xFFFFFFFFu;
        std::vector<eSGBufferTriangle> & arrTriangles  = m_arrGBufferTriangles;
        // The rectangle starts inside out, so the first visible bitmap sets all four sides through
        // the minimum and maximum below.
        TSI32                            iRX0 = iT, iRY0 = iT, iRX1 = -1, iRY1 = -1;
        for (TSI32 k = 0; k < a_Image.m_arrEntries.GetCount(); ++k)
        {
            eSLightmapImageEntry const & Entry = a_Image.m_arrEntries[k];
            eSLightmapMesh const &       Mesh  = *Entry.m_pMesh;
            if (!Mesh.m_pMesh)
                continue;
            for (TSI32 ci = 0; ci < Entry.m_arrCharts.GetCount(); ++ci)
            {
                TSI32 const c = Entry.m_arrCharts[ci];
                if (c >= Mesh.m_arrCharts.GetCount())
                    continue;
                eCLightmapBitmap const & Bitmap = Mesh.m_arrBitmaps[c];
                TSI32 const              iBX0   = std::max(Bitmap.GetOffsetX(), 0);
                // A bitmap is clipped to the page: an unplaced one of width 10 at offset -1 covers
                // columns 0 to 8. The second loop over the charts clips in the same way, so
                // nothing is drawn outside the rectangle found here.
                TSI32 const              iBY0   = std::max(Bitmap.GetOffsetY(), 0);
                TSI32 const              iBX1   = std::min(Bitmap.GetOffsetX() + Bitmap.GetWidth(), iT) - 1;
                TSI32 const              iBY1   = std::min(Bitmap.GetOffsetY() + Bitmap.GetHeight(), iT) - 1;
                if (iBX0 > iBX1 || iBY0 > iBY1)
                    continue;
                iRX0 = std::min(iRX0, iBX0);
                iRY0 = std::min(iRY0, iBY0);
                iRX1 = std::max(iRX1, iBX1);
                iRY1 = std::max(iRY1, iBY1);
            }
        }
        // No bitmap lies in the page. These values make a scratch of 0 rows, and every row of the
        // page then counts as lying below the rectangle and is cleared.
        if (iRX0 > iRX1)
            iRX0 = iRY0 = 0, iRX1 = iRY1 = -1;
#if defined(KALDER_LIGHTMAPFILE_AVX2)
        TSBool const bAVX2 = LightmapFileHasAVX2() && g_bLightmapFileWideVisits.load(std::memory_order_relaxed);
#endif
        // The last group of eight begins at the latest at the last column and ends seven beyond
        // it. A rectangle from 10 to 12 has 3 columns and a stride of 10, so even that group stays
        // in its own row.
        std::size_t const uStride  = std::size_t(iRX1 - iRX0 + 1) + 7;
        std::size_t const uScratch = uStride * std::size_t(iRY1 - iRY0 + 1);
        // The scratch arrays and the triangle list are members, so their memory is reused from
        // page to page; assign still resets every element to "no triangle yet".
        m_arrGBufferDistances.assign(uScratch, g_fLightmapFileNoDistance);
        m_arrGBufferWinners.assign(uScratch, u32NoTriangle);
        arrTriangles.clear();
        TSF32 const fT = TSF32(iT);
        for (TSI32 k = 0; k < a_Image.m_arrEntries.GetCount(); ++k)
        {
            eSLightmapImageEntry const & Entry = a_Image.m_arrEntries[k];
            eSLightmapMesh const &       Mesh  = *Entry.m_pMesh;
            if (!Mesh.m_pMesh)
                continue;
            eCMeshResource2 & Resource = *Mesh.m_pMesh;
            // The data is requested before the arrays below are taken from the resource.
            Resource.RequestData(eEResourceLoadMode_Direct);
            eTIndexBufferArray<TSU32> const     Indices = Resource.GetIndexData(true);
            eTVertexBufferArray<bCVector> const Positions(
                Resource.GetVertexData(eCMeshResource2::ms_u8UsagePosition, 0, true));
            eTVertexBufferArray<bCVector> const Normals(
                Resource.GetVertexData(eCMeshResource2::ms_u8UsageNormal, 0, true));
            eTVertexBufferArray<bCVector> const Tangents(
                Resource.GetVertexData(eCMeshResource2::ms_u8UsageTangent, 0, true));
            eTVertexBufferArray<TSU32> const Colours(Resource.GetVertexData(10, 0, true));
            TSU32 const                      u32UVs = TSU32(Mesh.m_arrLightmapUVs.GetCount());
            // The reciprocal of the mesh's density goes into the fourth component of every
            // position texel of this mesh.
            TSF32 const                      fW     = 1.0f / Mesh.m_fDensity;
            // Every vertex a triangle names lies below the UV count.
            if (m_arrGBufferVertexStamps.size() < u32UVs)
            {
                m_arrGBufferVertexStamps.resize(u32UVs, 0u);
                m_arrGBufferVertices.resize(u32UVs);
            }
            // A new stamp for each entry makes the whole cache stale at once, which is needed
            // because the next mesh has another world matrix. When the counter wraps to 0, old
            // stamps could match again, so they are all cleared and counting restarts at 1.
            if (++m_u32GBufferVertexStamp == 0)
            {
                std::fill(m_arrGBufferVertexStamps.begin(), m_arrGBufferVertexStamps.end(), 0u);
                m_u32GBufferVertexStamp = 1;
            }
            TSU32 const u32Stamp = m_u32GBufferVertexStamp;
            for (TSI32 ci = 0; ci < Entry.m_arrCharts.GetCount(); ++ci)
            {
                TSI32 const c = Entry.m_arrCharts[ci];
                if (c >= Mesh.m_arrCharts.GetCount())
                    continue;
                eSLightmapChart const &  Chart  = Mesh.m_arrCharts[c];
                eCLightmapBitmap const & Bitmap = Mesh.m_arrBitmaps[c];
                TSI32 const              iBX0   = std::max(Bitmap.GetOffsetX(), 0);
                TSI32 const              iBY0   = std::max(Bitmap.GetOffsetY(), 0);
                TSI32 const              iBX1   = std::min(Bitmap.GetOffsetX() + Bitmap.GetWidth(), iT) - 1;
                TSI32 const              iBY1   = std::min(Bitmap.GetOffsetY() + Bitmap.GetHeight(), iT) - 1;
                for (TSI32 ti = 0; ti < Chart.m_arrTriangles.GetCount(); ++ti)
                {
                    TSU32 const u32Triangle = TSU32(Chart.m_arrTriangles[ti]);
                    // The last of the triangle's three indices has to exist: with 300 indices
                    // triangle 99 reads 297 to 299 and passes, while 100 is skipped. The sum is
                    // formed in std::size_t so that a large number cannot wrap.
                    if (std::size_t(u32Triangle) * 3 + 2 >= Indices.GetCount())
                        continue;
                    TSU32  arrV[3];
                    TSBool bValid = TSTrue;
                    for (TSU32 j = 0; j < 3; ++j)
                    {
                        arrV[j] = Indices[u32Triangle * 3 + j];
                        // A vertex beyond the UV list would index both the coordinates and the
                        // cache out of range, so the triangle is left out.
                        bValid  = bValid && arrV[j] < u32UVs;
                    }
                    if (!bValid)
                        continue;
                    // Lightmap coordinates span the page from 0 to 1; multiplied by its side they
                    // become texels, so 0.25 on a page of 1024 is 256.
                    bCVector2 const p0    = Mesh.m_arrLightmapUVs[TSI32(arrV[0])] * fT;
                    bCVector2 const p1    = Mesh.m_arrLightmapUVs[TSI32(arrV[1])] * fT;
                    bCVector2 const p2    = Mesh.m_arrLightmapUVs[TSI32(arrV[2])] * fT;
                    TSF32 const     fMinX = std::min({p0.GetX(), p1.GetX(), p2.GetX()});
                    TSF32 const     fMaxX = std::max({p0.GetX(), p1.GetX(), p2.GetX()});
                    TSF32 const     fMinY = std::min({p0.GetY(), p1.GetY(), p2.GetY()});
                    TSF32 const     fMaxY = std::max({p0.GetY(), p1.GetY(), p2.GetY()});
                    // An infinite or undefined coordinate has to be sorted out before the clamp
                    // and the conversion to integers, neither of which can make sense of it.
                    if (!std::isfinite(fMinX) || !std::isfinite(fMaxX) || !std::isfinite(fMinY) ||
                        !std::isfinite(fMaxY))
                        continue;
                    // Within the page (and beyond the bitmap nothing is
                    // drawn), so the conversions below cannot overflow.
                    TSF32 const fLo = -2.0f, fHi = fT + 2.0f;
                    // One texel is added on each side so that texels just outside a triangle can
                    // still take it as the nearest one: 10.3 to 12.6 becomes columns 9 to 14. This
                    // fills the rim of a chart, where centres miss every triangle.
                    TSI32 const x0 = TSI32(std::floor(std::clamp(fMinX, fLo, fHi))) - 1;
                    TSI32 const x1 = TSI32(std::ceil(std::clamp(fMaxX, fLo, fHi))) + 1;
                    TSI32 const y0 = TSI32(std::floor(std::clamp(fMinY, fLo, fHi))) - 1;
                    TSI32 const y1 = TSI32(std::ceil(std::clamp(fMaxY, fLo, fHi))) + 1;
                    // A triangle whose box misses its own bitmap can win no texel; leaving it out
                    // here spares the list and the vertex transforms.
                    if (x1 < Bitmap.GetOffsetX() || x0 >= Bitmap.GetOffsetX() + Bitmap.GetWidth() ||
                        y1 < Bitmap.GetOffsetY() || y0 >= Bitmap.GetOffsetY() + Bitmap.GetHeight())
                        continue;
                    // Twice the signed area, positive or negative with the winding. It is the
                    // divisor of all weights, so nearly flat triangles are dropped by the next
                    // test.
                    TSF32 const fA = (p2.GetY() - p0.GetY()) * (p1.GetX() - p0.GetX()) -
                                     (p1.GetY() - p0.GetY()) * (p2.GetX() - p0.GetX());
                    if (fA > -g_fEpsilon && fA < g_fEpsilon)
                        continue;
                    // Position and directions are affine and linear in the
                    // weights: the vertices are taken to the world once.
                    eSGBufferTriangle & Triangle = arrTriangles.emplace_back();
                    Triangle.m_arrUV[0]          = p0;
                    Triangle.m_arrUV[1]          = p1;
                    Triangle.m_arrUV[2]          = p2;
                    Triangle.m_fArea             = fA;
                    Triangle.m_fTexelWeight      = fW;
                    // The id is the place of the entry in the page, cut to the one byte a texel of
                    // the mesh id image can hold.
                    Triangle.m_u32MeshID         = TSU32(k) & 0xFFu;
                    for (TSU32 j = 0; j < 3; ++j)
                    {
                        eSGBufferVertex & Vertex = m_arrGBufferVertices[arrV[j]];
                        // Neighbouring triangles share vertices, so each vertex is transformed at
                        // its first use in this entry and copied from the cache afterwards.
                        // Positions take the full matrix, normals and tangents go through
                        // TransformDirection.
                        if (m_arrGBufferVertexStamps[arrV[j]] != u32Stamp)
                        {
                            m_arrGBufferVertexStamps[arrV[j]] = u32Stamp;
                            Vertex.m_vecPosition              = Positions.Get(arrV[j]).GetTransformed(Mesh.m_matWorld);
                            Vertex.m_vecNormal                = Normals.Get(arrV[j]);
                            Vertex.m_vecNormal.TransformDirection(Mesh.m_matWorld);
                            Vertex.m_vecTangent = Tangents.Get(arrV[j]);
                            Vertex.m_vecTangent.TransformDirection(Mesh.m_matWorld);
                        }
                        Triangle.m_arrPosition[j] = Vertex.m_vecPosition;
                        Triangle.m_arrNormal[j]   = Vertex.m_vecNormal;
                        Triangle.m_arrTangent[j]  = Vertex.m_vecTangent;
                    }
                    // The colour of the triangle's first vertex decides for the whole triangle:
                    // when its bits 16 to 23 are all 0 the two top bits of the normal are set,
                    // otherwise, or without colours, they are 0. For 0xFF00FFFF the result is 3.
                    Triangle.m_u32NormalTop =
                        (Colours.GetCount() > arrV[0] && ((Colours.Get(arrV[0]) >> 16) & 0xFFu) == 0) ? 3u : 0u;
                    TSU32 const u32Index = TSU32(arrTriangles.size() - 1);
                    // The box of the triangle is cut to its bitmap, so a chart cannot spill into a
                    // neighbour packed beside it.
                    TSI32 const iX0 = std::max(x0, iBX0), iX1 = std::min(x1, iBX1);
                    for (TSI32 y = std::max(y0, iBY0); y <= std::min(y1, iBY1); ++y)
                    {
                        // Scratch rows count from the top of the rectangle, columns from iRX0; a
                        // page row of 40 with the rectangle starting at 32 is scratch row 8.
                        std::size_t const uRow = std::size_t(y - iRY0) * uStride;
#if defined(KALDER_LIGHTMAPFILE_AVX2)
                        if (bAVX2)
                        {
                            LightmapFileVisitRow8(p0, p1, p2, fA, TSF32(y) + 0.5f, iX0, iX1, iRX0,
                                                  m_arrGBufferDistances.data() + uRow,
                                                  m_arrGBufferWinners.data() + uRow, u32Index);
                            continue;
                        }
#endif
                        LightmapFileVisitRow(p0, p1, p2, fA, TSF32(y) + 0.5f, iX0, iX1, iRX0,
                                             m_arrGBufferDistances.data() + uRow, m_arrGBufferWinners.data() + uRow,
                                             u32Index);
                    }
                }
            }
        }
        // A texel's blend: the weights of its centre in its winner, the
        // position, normal and tangent from them, the directions made unit
        // and packed; a texel without a winner is cleared.
        auto const BlendOne = [&](TSU32 a_u32Winner, TSI32 a_iX, TSF32 a_fY, TSF32 * a_pPosition, TSU32 * a_pNormal,
                                  TSU32 * a_pTangent, TSU8 * a_pMeshID)
        {
            // Distances and directions play no part without a winner. The zeros overwrite what the
            // last page left in the image.
            if (a_u32Winner == u32NoTriangle)
            {
                std::memset(a_pPosition + 4 * a_iX, 0, 16);
                a_pNormal[a_iX]  = 0;
                a_pTangent[a_iX] = 0;
                return;
            }
            eSGBufferTriangle const & Triangle = arrTriangles[a_u32Winner];
            TSF32                     w0 = 0.0f, w1 = 0.0f, w2 = 0.0f;
            // The weights are computed again for the winner only, which is cheaper than keeping
            // three of them for each texel in the first pass. For a texel just outside they leave
            // [0, 1] slightly, and the blend extends the triangle's plane.
            LightmapFileWeights(Triangle.m_arrUV[0], Triangle.m_arrUV[1], Triangle.m_arrUV[2], Triangle.m_fArea,
                                TSF32(a_iX) + 0.5f, a_fY, w0, w1, w2);
            bCVector const vecPosition = LightmapFileBlend(Triangle.m_arrPosition, w0, w1, w2);
            a_pPosition[4 * a_iX]      = vecPosition.GetX();
            a_pPosition[4 * a_iX + 1]  = vecPosition.GetY();
            a_pPosition[4 * a_iX + 2]  = vecPosition.GetZ();
            a_pPosition[4 * a_iX + 3]  = Triangle.m_fTexelWeight;
            a_pNormal[a_iX]            = LightmapFilePackDirection(
                           LightmapFileUnit(LightmapFileBlend(Triangle.m_arrNormal, w0, w1, w2)), Triangle.m_u32NormalTop);
            a_pTangent[a_iX] =
                LightmapFilePackDirection(LightmapFileUnit(LightmapFileBlend(Triangle.m_arrTangent, w0, w1, w2)), 3u);
            a_pMeshID[a_iX] = TSU8(Triangle.m_u32MeshID);
        };
#if defined(__SSE2__)
        // Four texels that all have a winner at once, each lane by the same
        // operations in the same order as the texel's own blend (so every
        // stored value is the same to the bit); the winners' fields are
        // gathered four floats at a time and transposed.
        static_assert(sizeof(bCVector2) == 8 && sizeof(bCVector) == 12, "packed vectors");
        // The gathering below reads the triangle as a run of floats, so these checks pin the
        // layout it counts on: a field inserted or moved in the structure stops the build instead
        // of mixing up the values.
        static_assert(offsetof(eSGBufferTriangle, m_arrUV) == 0 && offsetof(eSGBufferTriangle, m_fArea) == 24,
                      "the corners and the area lead");
        static_assert(offsetof(eSGBufferTriangle, m_arrNormal) == offsetof(eSGBufferTriangle, m_arrPosition) + 36 &&
                          offsetof(eSGBufferTriangle, m_arrTangent) == offsetof(eSGBufferTriangle, m_arrNormal) + 36 &&
                          offsetof(eSGBufferTriangle, m_fTexelWeight) == offsetof(eSGBufferTriangle, m_arrTangent) + 36,
                      "the vertices' fields and the texel weight follow each other");
        // The place of the vertex data, counted in floats. From there 28 follow each other: nine
        // each for positions, normals and tangents, then the texel weight at index 27.
        std::size_t const uVertexFloats = offsetof(eSGBufferTriangle, m_arrPosition) / 4;
        auto const        BlendFour     = [&](TSU32 const * a_pWinners, TSI32 a_iX, TSF32 a_fY, TSF32 * a_pPosition,
                                   TSU32 * a_pNormal, TSU32 * a_pTangent, TSU8 * a_pMeshID)
        {
            eSGBufferTriangle const * const arrT[4] = {&arrTriangles[a_pWinners[0]], &arrTriangles[a_pWinners[1]],
                                                       &arrTriangles[a_pWinners[2]], &arrTriangles[a_pWinners[3]]};
            // Fields a_uFirst to a_uFirst + 3 (in floats) of the four winners,
            // one vector per field.
            auto const Gather = [&](std::size_t a_uFirst, __m128 * a_pFields)
            {
                __m128 r0 = _mm_loadu_ps(reinterpret_cast<TSF32 const *>(arrT[0]) + a_uFirst);
                __m128 r1 = _mm_loadu_ps(reinterpret_cast<TSF32 const *>(arrT[1]) + a_uFirst);
                __m128 r2 = _mm_loadu_ps(reinterpret_cast<TSF32 const *>(arrT[2]) + a_uFirst);
                __m128 r3 = _mm_loadu_ps(reinterpret_cast<TSF32 const *>(arrT[3]) + a_uFirst);
                // Before the transposition each register holds four fields of one winner,
                // afterwards one field of all four winners, which is the form the lane arithmetic
                // needs.
                _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
                a_pFields[0] = r0;
                a_pFields[1] = r1;
                a_pFields[2] = r2;
                a_pFields[3] = r3;
            };
            __m128 arrCorner[8], arrVertex[28];
            Gather(0, arrCorner);
            // Brings the third corner into 4 and 5 and the area into 6. The float in 7 is loaded
            // along with them and not used.
            Gather(4, arrCorner + 4);
            for (std::size_t f = 0; f < 28; f += 4)
                Gather(uVertexFloats + f, arrVertex + f);
            __m128 const vecX =
                _mm_add_ps(_mm_cvtepi32_ps(_mm_setr_epi32(a_iX, a_iX + 1, a_iX + 2, a_iX + 3)), _mm_set1_ps(0.5f));
            __m128 const vecY    = _mm_set1_ps(a_fY);
            __m128 const vecArea = arrCorner[6];
            __m128 const vecDX0  = _mm_sub_ps(arrCorner[0], vecX);
            __m128 const vecDY0  = _mm_sub_ps(arrCorner[1], vecY);
            __m128 const vecDX1  = _mm_sub_ps(arrCorner[2], vecX);
            __m128 const vecDY1  = _mm_sub_ps(arrCorner[3], vecY);
            __m128 const vecDX2  = _mm_sub_ps(arrCorner[4], vecX);
            __m128 const vecDY2  = _mm_sub_ps(arrCorner[5], vecY);
            __m128 const vecW0 =
                _mm_div_ps(_mm_sub_ps(_mm_mul_ps(vecDY2, vecDX1), _mm_mul_ps(vecDY1, vecDX2)), vecArea);
            __m128 const vecW1 =
                _mm_div_ps(_mm_sub_ps(_mm_mul_ps(vecDY0, vecDX2), _mm_mul_ps(vecDY2, vecDX0)), vecArea);
            __m128 const vecW2 =
                _mm_div_ps(_mm_sub_ps(_mm_mul_ps(vecDY1, vecDX0), _mm_mul_ps(vecDX1, vecDY0)), vecArea);
            // Component a_uC of the blend of the vertex field starting at a_uField.
            auto const Blend = [&](std::size_t a_uField, std::size_t a_uC)
            {
                // The three vertices of a field lie three floats apart, so component 1 of the
                // normals, which start at 9, comes from 10, 13 and 16. The additions are grouped
                // as in LightmapFileBlend.
                return _mm_add_ps(_mm_add_ps(_mm_mul_ps(arrVertex[a_uField + a_uC], vecW0),
                                             _mm_mul_ps(arrVertex[a_uField + 3 + a_uC], vecW1)),
                                  _mm_mul_ps(arrVertex[a_uField + 6 + a_uC], vecW2));
            };
            // The unit direction of the blend, packed (a zero or undefined
            // length gives the zero vector's channels).
            auto const Pack = [&](std::size_t a_uField, __m128i a_vecTop)
            {
                __m128 const vecBX = Blend(a_uField, 0), vecBY = Blend(a_uField, 1), vecBZ = Blend(a_uField, 2);
                __m128 const vecLength = _mm_sqrt_ps(_mm_add_ps(
                    _mm_add_ps(_mm_mul_ps(vecBX, vecBX), _mm_mul_ps(vecBY, vecBY)), _mm_mul_ps(vecBZ, vecBZ)));
                // The comparison is false for 0 and for an undefined length, and masking the
                // quotient then gives 0, as LightmapFileUnit does. The component is then packed as
                // 511.
                __m128 const bLength   = _mm_cmpgt_ps(vecLength, _mm_setzero_ps());
                auto const   Channel   = [&](__m128 a_vecC)
                {
                    __m128 const vecUnit = _mm_and_ps(bLength, _mm_div_ps(a_vecC, vecLength));
                    return _mm_and_si128(
                        _mm_cvttps_epi32(_mm_mul_ps(_mm_add_ps(vecUnit, _mm_set1_ps(1.0f)), _mm_set1_ps(511.5f))),
                        _mm_set1_epi32(0x3FF));
                };
                return _mm_or_si128(_mm_or_si128(Channel(vecBX), _mm_slli_epi32(Channel(vecBY), 10)),
                                    _mm_or_si128(_mm_slli_epi32(Channel(vecBZ), 20),
                                                 _mm_slli_epi32(_mm_and_si128(a_vecTop, _mm_set1_epi32(3)), 30)));
            };
            __m128 vecPX = Blend(0, 0), vecPY = Blend(0, 1), vecPZ = Blend(0, 2), vecPW = arrVertex[27];
            // The blend leaves one component per register, but the image wants X, Y, Z and weight
            // together for each texel, so the block is turned back before it is stored.
            _MM_TRANSPOSE4_PS(vecPX, vecPY, vecPZ, vecPW);
            _mm_storeu_ps(a_pPosition + 4 * a_iX, vecPX);
            _mm_storeu_ps(a_pPosition + 4 * a_iX + 4, vecPY);
            _mm_storeu_ps(a_pPosition + 4 * a_iX + 8, vecPZ);
            _mm_storeu_ps(a_pPosition + 4 * a_iX + 12, vecPW);
            __m128i const vecTop = _mm_setr_epi32(TSI32(arrT[0]->m_u32NormalTop), TSI32(arrT[1]->m_u32NormalTop),
                                                  TSI32(arrT[2]->m_u32NormalTop), TSI32(arrT[3]->m_u32NormalTop));
            // The offsets 9 and 18 are the normals and tangents within the gathered fields.
            // Tangents always get both top bits, as in the texel-by-texel version.
            _mm_storeu_si128(reinterpret_cast<__m128i *>(a_pNormal + a_iX), Pack(9, vecTop));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(a_pTangent + a_iX), Pack(18, _mm_set1_epi32(3)));
            for (TSI32 i = 0; i < 4; ++i)
                a_pMeshID[a_iX + i] = TSU8(arrT[i]->m_u32MeshID);
        };
#endif
        // Where the images are stored as a header and their rows, the stream
        // is sized once and each row is copied into it as soon as it is
        // blended, while it is still in the cache.
        TSU32 const(&arrBytes)[4] = g_arrLightmapFileTexelBytes;
        // These stay null when the stored form is not known or the stream cannot be sized.
        // StoreRow then copies nothing, and one of the two paths after the loops handles the
        // stream.
        TSU8 * arrRows[4]         = {nullptr, nullptr, nullptr, nullptr};
        if (bRows)
        {
            TSU64 u64Total = 0;
            // Each image takes 8 bytes for its size, its header and its texels. For a side of 1024
            // the texels alone are 25 bytes each, 26214400 in all. The sum is kept in 64 bits
            // because the check below has to see the true value.
            for (TSI32 i = 0; i < 4; ++i)
                u64Total += 8 + m_arrGBufferStoredForms[i].m_arrHeader.size() + TSU64(iT) * TSU64(iT) * arrBytes[i];
            TSU8 * pOut = u64Total < 0x7FFFFFFFu ? a_Stream.AccessBuffer(TSU32(u64Total)) : nullptr;
            for (TSI32 i = 0; i < 4 && pOut; ++i)
            {
                std::vector<TSU8> const & arrHeader = m_arrGBufferStoredForms[i].m_arrHeader;
                TSU64 const               u64Size   = arrHeader.size() + TSU64(iT) * TSU64(iT) * arrBytes[i];
                // The size counts header and rows but not these 8 bytes, which is how ReadGBuffer
                // reads it. It is copied bytewise because the place behind another image need not
                // be aligned.
                std::memcpy(pOut, &u64Size, 8);
                std::memcpy(pOut + 8, arrHeader.data(), arrHeader.size());
                arrRows[i] = pOut + 8 + arrHeader.size();
                pOut       = arrRows[i] + std::size_t(iT) * std::size_t(iT) * arrBytes[i];
            }
        }
        auto const StoreRow = [&](TSI32 a_iY)
        {
            // The four row pointers are set together, so testing the first is enough. Stored rows
            // follow each other without gaps, while the locked rows lie a pitch apart.
            for (TSI32 i = 0; i < 4 && arrRows[0]; ++i)
            {
                std::size_t const uRow = std::size_t(iT) * arrBytes[i];
                std::memcpy(arrRows[i] + std::size_t(a_iY) * uRow,
                            static_cast<TSU8 const *>(arrLocked[i].m_pBits) +
                                std::size_t(a_iY) * std::size_t(arrLocked[i].m_iPitch),
                            uRow);
            }
        };
        // Every row of the page is visited, covered or not, because each one has to be cleared or
        // blended and then stored; a skipped row would leave old texels in the image and undefined
        // bytes in the stream.
        for (TSI32 y = 0; y < iT; ++y)
        {
            TSF32 * const pPosition = reinterpret_cast<TSF32 *>(static_cast<TSU8 *>(arrLocked[0].m_pBits) +
                                                                std::size_t(y) * std::size_t(arrLocked[0].m_iPitch));
            TSU32 * const pNormal   = reinterpret_cast<TSU32 *>(static_cast<TSU8 *>(arrLocked[1].m_pBits) +
                                                              std::size_t(y) * std::size_t(arrLocked[1].m_iPitch));
            TSU32 * const pTangent  = reinterpret_cast<TSU32 *>(static_cast<TSU8 *>(arrLocked[2].m_pBits) +
                                                               std::size_t(y) * std::size_t(arrLocked[2].m_iPitch));
            TSU8 * const  pMeshID =
                static_cast<TSU8 *>(arrLocked[3].m_pBits) + std::size_t(y) * std::size_t(arrLocked[3].m_iPitch);
            // Clears the columns from a_iX0 to a_iX1 in three images and leaves the mesh id alone.
            // An empty range, as on the left of a rectangle that starts at column 0, does nothing.
            auto const Clear = [&](TSI32 a_iX0, TSI32 a_iX1)
            {
                if (a_iX0 > a_iX1)
                    return;
                std::size_t const uCount = std::size_t(a_iX1 - a_iX0 + 1);
                std::memset(pPosition + 4 * a_iX0, 0, 16 * uCount);
                std::memset(pNormal + a_iX0, 0, 4 * uCount);
                std::memset(pTangent + a_iX0, 0, 4 * uCount);
            };
            if (y < iRY0 || y > iRY1)
            {
                Clear(0, iT - 1);
                StoreRow(y);
                continue;
            }
            Clear(0, iRX0 - 1);
            Clear(iRX1 + 1, iT - 1);
            TSU32 const * const pWinners = m_arrGBufferWinners.data() + std::size_t(y - iRY0) * uStride;
            TSF32 const         qy       = TSF32(y) + 0.5f;
            TSI32               x        = iRX0;
#if defined(__SSE2__)
            // Groups of four stay inside the rectangle: columns 10 to 16 give one group, 10 to 13,
            // and the loop after it takes 14 to 16. A group with an uncovered texel goes one by
            // one, since BlendFour would use the marker as an index.
            for (; x + 3 <= iRX1; x += 4)
            {
                TSU32 const * const pFour = pWinners + (x - iRX0);
                if (pFour[0] != u32NoTriangle && pFour[1] != u32NoTriangle && pFour[2] != u32NoTriangle &&
                    pFour[3] != u32NoTriangle)
                    BlendFour(pFour, x, qy, pPosition, pNormal, pTangent, pMeshID);
                else
                    for (TSI32 i = 0; i < 4; ++i)
                        BlendOne(pFour[i], x + i, qy, pPosition, pNormal, pTangent, pMeshID);
            }
#endif
            for (; x <= iRX1; ++x)
                BlendOne(pWinners[x - iRX0], x, qy, pPosition, pNormal, pTangent, pMeshID);
            // The row is complete only here, after the group loop and its remainder, so it is
            // copied no earlier.
            StoreRow(y);
        }
    }
    // The stream was filled while blending, so no image has to be saved. An empty stream at this
    // point means it could not be sized.
    if (bLocked && bRows)
    {
        for (TSI32 i = 0; i < 4; ++i)
            arrImages[i]->UnlockRect(G::eECubeMapFace_None, 0);
        if (a_Stream.GetSize() == 0)
        {
            LightmapFileReport(bCString("eCLightmapPreprocessor::FillGBuffer - the geometry of the page \"") +
                               a_Image.m_strName + "\" is too large to be stored");
            a_Stream.Clear();
        }
        return TSTrue;
    }
    // The images are released before saving; after a failed lock only some of them are held, hence
    // the question to each.
    for (TSI32 i = 0; i < 4; ++i)
        if (arrImages[i]->IsLocked())
            arrImages[i]->UnlockRect(G::eECubeMapFace_None, 0);
    // Nothing was drawn in this case. The stream is still empty from the start, so WriteImage
    // stores a size of 0.
    if (!bLocked)
    {
        LightmapFileReport(bCString("eCLightmapPreprocessor::FillGBuffer - the geometry textures of the page \"") +
                           a_Image.m_strName + "\" could not be locked");
        return TSTrue;
    }
    // Each image is saved straight onto the end of the stream behind its
    // byte count: the stream's block is sized once for the four texel blocks
    // and their headers (no growing copies of tens of megabytes) and each
    // image's count is what it added.
    TSU64 u64Estimate = 0;
    // The headers are not known on this path, so each is given its full room of 256 bytes. For a
    // side of 1024 this asks for 26215456 bytes.
    for (TSU32 u32Bytes : {16u, 4u, 4u, 1u})
        u64Estimate += 8 + g_u32LightmapFileImageHeaderRoom + TSU64(iT) * TSU64(iT) * u32Bytes;
    if (u64Estimate >= 0x7FFFFFFFu || !a_Stream.AccessBuffer(TSU32(u64Estimate)))
    {
        LightmapFileReport(bCString("eCLightmapPreprocessor::FillGBuffer - the geometry of the page \"") +
                           a_Image.m_strName + "\" is too large to be stored");
        a_Stream.Clear();
        return TSTrue;
    }
    // The block was asked for its room only. Its count goes back to 0, so that the first image is
    // saved at the start and sizes measured below are those really written.
    a_Stream.SetCount(0);
    for (TSI32 i = 0; i < 4; ++i)
    {
        TSI64 const i64Count = a_Stream.GetSize();
        // The size is not known before the image is saved, so a 0 holds its place. It stays 0 when
        // saving fails, and ReadGBuffer refuses such an image.
        TSU64       u64Size  = 0;
        a_Stream.SetPosition(i64Count, bEStreamSeekMode_Begin);
        if (a_Stream.Write(&u64Size, 8) != 8)
            break;
        if (arrImages[i]->SaveToStream(a_Stream))
        {
            // What the stream grew by since i64Count, less the 8 bytes of the size field: from 100
            // to 1108 makes 1000.
            u64Size = TSU64(a_Stream.GetSize() - i64Count - 8);
            if (bLocked)
            {
                a_Stream.SetPosition(i64Count + 8, bEStreamSeekMode_Begin);
                // The saved bytes are compared with the image and their header is kept, which lets
                // the next page take the faster way.
                NoteGBufferStoredForm(i, a_Stream.GetBuffer(TSU32(u64Size)), u64Size);
            }
        }
        // Goes back to fill in the real size. The next round sets the position to the end of the
        // stream itself, so this step back does no harm.
        a_Stream.SetPosition(i64Count, bEStreamSeekMode_Begin);
        a_Stream.Write(&u64Size, 8);
    }
    // Four size fields alone take 32 bytes, so a shorter stream cannot hold all four images and is
    // emptied.
    if (a_Stream.GetSize() < 32)
    {
        LightmapFileReport(bCString("eCLightmapPreprocessor::FillGBuffer - the geometry of the page \"") +
                           a_Image.m_strName + "\" is too large to be stored");
        a_Stream.Clear();
        return TSTrue;
    }
    a_Stream.SetPosition(a_Stream.GetSize(), bEStreamSeekMode_Begin);
    return TSTrue;
}

// Brings the page's geometry into the four images, from the file when it is intact and by
// rasterising otherwise. The caller gets the images filled either way and learns of the difference
// only through the reported message.
TSBool eCLightmapPreprocessor::ReadGBuffer(eSLightmapImage & a_Image, eSLightmap & a_Lightmap)
{
    if (!CreateGBuffer())
        return TSFalse;
    eCArchiveFile File  = GetIncimentalLightmapFile(a_Lightmap, TSFalse);
    TSBool        bRead = TSFalse;
    if (File.IsValid() && File.Open(bEArchiveFileAccessMode_Read, TSTrue))
    {
        bCMemoryStream Geometry;
        // The end of the block is computed in 64 bits, so large damaged values cannot wrap to a
        // small sum. The size of 0 that WriteImage stores for a page without geometry is refused
        // here as well.
        if (TSU64(a_Image.m_u32GeometryOffset) + TSU64(a_Image.m_u32GeometrySize) <= File.GetFileSize() &&
            a_Image.m_u32GeometrySize > 0 && File.Seek(TSI64(a_Image.m_u32GeometryOffset), bEStreamSeekMode_Begin))
        {
            TSU8 * const pBytes = Geometry.AccessBuffer(a_Image.m_u32GeometrySize);
            if (pBytes && File.Read(pBytes, a_Image.m_u32GeometrySize) == a_Image.m_u32GeometrySize)
            {
                Geometry.SetPosition(0, bEStreamSeekMode_Begin);
                bRead = TSTrue;
                for (eCGfxImageData * pImage :
                     {m_pPositionTexture, m_pNormalTexture, m_pTangentTexture, m_pMeshIDTexture})
                {
                    TSU64 u64Size = 0;
                    // Each image is announced by its 8-byte size. A size of 0 or one beyond the
                    // remaining bytes ends the reading, so the cast to 32 bits below cannot cut
                    // anything off.
                    if (Geometry.Read(&u64Size, 8) != 8 || u64Size == 0 || u64Size > TSU64(Geometry.GetRemainingSize()))
                    {
                        bRead = TSFalse;
                        break;
                    }
                    TSU8 const * const pImageBytes = Geometry.GetBuffer(TSU32(u64Size));
                    bRead =
                        pImageBytes && pImage->CreateImageFromMemoryExt(eCGfxShared::eEPoolType_Managed, 1, pImageBytes,
                                                                        TSU32(u64Size), 0) == bEResult_Ok;
                    if (!bRead)
                        break;
                }
                // A stored image of another size or format than the page's
                // is damaged: the page is rasterised again (which makes the
                // images page-sized first).
                eCGfxImageData * const arrRead[4] = {m_pPositionTexture, m_pNormalTexture, m_pTangentTexture,
                                                     m_pMeshIDTexture};
                // Checked only after all four are read, because an image made from memory takes
                // the size and format of what was stored, and the effects depend on those of
                // g_arrLightmapFileGeometryFormats.
                for (TSI32 i = 0; i < 4 && bRead; ++i)
                    bRead = LightmapFileIsGeometryImage(*arrRead[i], TSU32(m_iTextureSize),
                                                        g_arrLightmapFileGeometryFormats[i]);
            }
        }
        // Closed on success and on failure alike, before the page may be rasterised again.
        File.Close();
    }
    if (bRead)
        return TSTrue;
    // The stored geometry is missing or damaged: the page is rasterised
    // again.
    LightmapFileReport(bCString("eCLightmapPreprocessor::ReadGBuffer - the geometry of the page \"") +
                       a_Image.m_strName + "\" is not in the incremental file: it is rasterised again");
    // Only the images are wanted here, so the stream is dropped and the file keeps its old
    // content; a later run that finds it unchanged rasterises the page again too.
    bCMemoryStream Scratch;
    return FillGBuffer(a_Image, Scratch);
}
