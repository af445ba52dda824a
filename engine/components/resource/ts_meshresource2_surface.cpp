// eCMeshResource2: the surface tools that read the loaded buffers: lightmap
// charts (UV groups) and their rotation, and random points on the triangles.

#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "bedrock/math/ts_random.h"
#include "engine/components/gfx/ts_gfxdrawrecords.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "engine/components/gfx/ts_gfxvisual.h"
#include "engine/components/resource/ts_meshchannel.h"
#include "engine/components/resource/ts_meshresource2.h"

namespace
{
    typedef eCGfxShared::eSGfxDclElement SElement;

    constexpr TSU8 g_u8UsagePosition = 0;
    constexpr TSU8 g_u8UsageNormal   = 3;
    constexpr TSU8 g_u8UsageTexCoord = 5;
    constexpr TSU8 g_u8UsageTangent  = 6;

    // What makes two vertices one in the weld.
    struct SWeldKey
    {
        // Equal keys become one welded vertex. The tangent and normal fields are filled and
        // compared only when bMatchNormals is set, and one map uses the same flag for all its
        // keys, so equality means the same thing throughout it.
        bCVector  vecPosition;
        bCVector  vecNormal;
        bCVector  vecTangent;
        bCVector2 vecUV;
        bool      bMatchNormals = false;

        bool operator==(SWeldKey const & a_Other) const
        {
            // UVs compare exactly, without a tolerance. A NaN UV makes a key unequal even to
            // itself, so such a vertex gets its own weld number.
            if (!(vecPosition == a_Other.vecPosition) || vecUV[0] != a_Other.vecUV[0] || vecUV[1] != a_Other.vecUV[1])
                return false;
            return !bMatchNormals || (vecNormal == a_Other.vecNormal && vecTangent == a_Other.vecTangent);
        }
    };

    TSU32 FloatBits(TSF32 a_fValue)
    {
        // +0 and -0 compare equal, so they hash alike.
        if (a_fValue == 0.0f)
            return 0;
        TSU32 u32Bits = 0;
        // Copies the bit pattern. A numeric cast would drop the fraction and give 0.25 and 0.75
        // the same value.
        std::memcpy(&u32Bits, &a_fValue, 4);
        return u32Bits;
    }

    // Mixes every compared coordinate, so a flat grid spreads over the
    // buckets (the position rule alone puts a whole row into one bucket).
    struct SWeldHash
    {
        // Hashes only what operator== always compares, so equal keys give equal hashes. Normals
        // and tangents may stay out: keys differing only there collide, and operator== still tells
        // them apart.
        std::size_t operator()(SWeldKey const & a_Key) const
        {
            TSU64 u64Hash = 0x9E3779B97F4A7C15ull;
            auto  Mix     = [&](TSF32 a_fValue)
            {
                u64Hash ^= FloatBits(a_fValue);
                u64Hash *= 0xBF58476D1CE4E5B9ull;
                // A multiply carries changes only towards higher bits. This shift brings them back
                // down, so the low bits also depend on the whole value.
                u64Hash ^= u64Hash >> 31;
            };
            for (TSI32 i = 0; i < 3; ++i)
                Mix(a_Key.vecPosition[i]);
            Mix(a_Key.vecUV[0]);
            Mix(a_Key.vecUV[1]);
            return static_cast<std::size_t>(u64Hash);
        }
    };
} // namespace

// Maps z * 100 + x + y * 10 to a bucket. Position (1, 2, 3) gives 321, which with 100 buckets is
// bucket 21. BuildUVGroups does not use this; its map hashes with SWeldHash.
TSU32 eCMeshResource2::GetWeldBucket(bCVector const & a_vecPosition, TSU32 a_u32Buckets)
{
    if (a_u32Buckets == 0)
        return 0;
    TSF64 const dValue = static_cast<TSF64>(a_vecPosition[2] * 100.0f + (a_vecPosition[0] + a_vecPosition[1] * 10.0f));
    // Non-finite values and values past the 64-bit range have no truncation: bucket 0.
    if (!std::isfinite(dValue) || dValue >= 9223372036854775807.0 || dValue <= -9223372036854775808.0)
        return 0;
    // Truncates towards zero, then keeps the low 32 bits. The step through the signed type
    // matters, because converting a negative floating value straight to unsigned is undefined. For
    // example, -1.5 becomes -1, then 4294967295, and with 100 buckets lands in 95.
    TSU32 const u32Low = static_cast<TSU32>(static_cast<TSU64>(static_cast<TSI64>(dValue)));
    return u32Low % a_u32Buckets;
}

// Splits the mesh into charts. Vertices with the same position and UV are welded, and triangles
// joined by at least one welded corner, directly or through others, form one group. Two triangles
// with six separate vertices still join if a corner matches, while a UV seam keeps them apart. The
// early returns leave a_arrGroups as it was.
void eCMeshResource2::BuildUVGroups(bTObjArray<eSLightmapUVGroup> & a_arrGroups, TSI32 a_iUVChannel,
                                    bool a_bMatchNormals) const
{
    // Checked before the narrowing cast below, which would turn channel 256 into channel 0.
    if (a_iUVChannel < 0 || a_iUVChannel > 255)
        return;
    eCMeshChannel const UVs(m_pVisual, g_u8UsageTexCoord, static_cast<TSU8>(a_iUVChannel), 2);
    if (!UVs.IsValid() || UVs.GetCount() == 0)
        return;
    eCMeshChannel const Positions(m_pVisual, g_u8UsagePosition, 0, 3);
    if (!Positions.IsValid())
        return;
    // The smaller count keeps every vertex number readable in both channels. The indices read
    // below subscript arrWeld directly, so they have to stay under this count as well.
    TSU32 const u32Vertices = UVs.GetCount() < Positions.GetCount() ? UVs.GetCount() : Positions.GetCount();
    std::unique_ptr<eCMeshChannel> pNormals, pTangents;
    if (a_bMatchNormals)
    {
        pNormals  = std::make_unique<eCMeshChannel>(m_pVisual, g_u8UsageNormal, 0, 3);
        pTangents = std::make_unique<eCMeshChannel>(m_pVisual, g_u8UsageTangent, 0, 3);
    }
    std::vector<TSU32> const arrIndices = g_ReadMeshIndices(m_pVisual, u32Vertices);

    // 1. Weld: numbers in order of first appearance.
    std::vector<TSU32>                             arrWeld(u32Vertices);
    std::unordered_map<SWeldKey, TSU32, SWeldHash> mapKeys;
    mapKeys.reserve(u32Vertices);
    for (TSU32 i = 0; i < u32Vertices; ++i)
    {
        SWeldKey Key;
        Key.bMatchNormals = a_bMatchNormals;
        Key.vecPosition   = Positions.Vector(i);
        Key.vecUV         = UVs.Vector2(i);
        if (a_bMatchNormals)
        {
            // A vertex without a normal or tangent gets zero, so all such vertices agree here and
            // position and UV decide the weld.
            Key.vecNormal  = pNormals->IsValid() && i < pNormals->GetCount() ? pNormals->Vector(i) : bCVector(0.0f);
            Key.vecTangent = pTangents->IsValid() && i < pTangents->GetCount() ? pTangents->Vector(i) : bCVector(0.0f);
        }
        // The new number is the map size before insertion, and a known key keeps its stored
        // number. Keys A, B, A, C therefore yield 0, 1, 0, 2, with no gaps.
        auto const Found = mapKeys.try_emplace(Key, static_cast<TSU32>(mapKeys.size()));
        arrWeld[i]       = Found.first->second;
    }
    TSU32 const u32Welded    = static_cast<TSU32>(mapKeys.size());
    TSU32 const u32Triangles = static_cast<TSU32>(arrIndices.size() / 3);

    // 3. The triangles of each welded vertex, as one flat list.
    std::vector<TSU32> arrStart(u32Welded + 1, 0), arrTriangles(3 * static_cast<std::size_t>(u32Triangles));
    // Counts go one slot up, so the running sum below turns arrStart[w] into the start of w's run
    // and arrStart[w + 1] into its end. Triangles (0,1,2) and (2,1,3) give counts 1, 2, 2, 1 and
    // starts 0, 1, 3, 5, 6.
    for (TSU32 i = 0; i < 3 * u32Triangles; ++i)
        ++arrStart[arrWeld[arrIndices[i]] + 1];
    for (TSU32 i = 0; i < u32Welded; ++i)
        arrStart[i + 1] += arrStart[i];
    {
        // Write positions advance in a copy, since the walk below still needs the original starts.
        // A triangle with two corners welded together is listed twice in that run, which the group
        // check absorbs.
        std::vector<TSU32> arrFill(arrStart.begin(), arrStart.end() - 1);
        for (TSU32 i = 0; i < 3 * u32Triangles; ++i)
            arrTriangles[arrFill[arrWeld[arrIndices[i]]]++] = i / 3;
    }

    // 4. Groups: connected components over shared welded corners.
    constexpr TSU32    u32Unassigned = 0xFFFFFFFFu;
    // An explicit stack replaces recursion, whose depth would grow with the size of a chart.
    std::vector<TSU32> arrGroupOf(u32Triangles, u32Unassigned), arrStack;
    TSU32              u32Groups = 0;
    for (TSU32 t = 0; t < u32Triangles; ++t)
    {
        if (arrGroupOf[t] != u32Unassigned)
            continue;
        arrStack.push_back(t);
        while (!arrStack.empty())
        {
            TSU32 const u = arrStack.back();
            arrStack.pop_back();
            // A triangle is marked when popped, not when pushed, so several neighbours may have
            // pushed it in the meantime. Later copies are dropped here.
            if (arrGroupOf[u] != u32Unassigned)
                continue;
            arrGroupOf[u] = u32Groups;
            for (TSU32 c = 0; c < 3; ++c)
            {
                TSU32 const w = arrWeld[arrIndices[3 * u + c]];
                for (TSU32 k = arrStart[w]; k < arrStart[w + 1]; ++k)
                    if (arrGroupOf[arrTriangles[k]] == u32Unassigned)
                        arrStack.push_back(arrTriangles[k]);
            }
        }
        ++u32Groups;
    }

    // 5, 6. The groups' triangles and UV boxes.
    a_arrGroups.RemoveAll();
    a_arrGroups.SetCount(static_cast<TSI32>(u32Groups));
    for (TSU32 g = 0; g < u32Groups; ++g)
    {
        a_arrGroups[g].m_arrTriangles.RemoveAll();
        // The inverted infinite box lets the first corner set both bounds. Each group holds at
        // least the triangle that started it.
        a_arrGroups[g].m_vecUVMin[0] = a_arrGroups[g].m_vecUVMin[1] = HUGE_VALF;
        a_arrGroups[g].m_vecUVMax[0] = a_arrGroups[g].m_vecUVMax[1] = -HUGE_VALF;
    }
    for (TSU32 t = 0; t < u32Triangles; ++t)
    {
        eSLightmapUVGroup & Group = a_arrGroups[arrGroupOf[t]];
        Group.m_arrTriangles.Add(t);
        for (TSU32 c = 0; c < 3; ++c)
        {
            bCVector2 const vecUV = UVs.Vector2(arrIndices[3 * t + c]);
            for (TSI32 k = 0; k < 2; ++k)
            {
                Group.m_vecUVMin[k] = vecUV[k] < Group.m_vecUVMin[k] ? vecUV[k] : Group.m_vecUVMin[k];
                Group.m_vecUVMax[k] = vecUV[k] > Group.m_vecUVMax[k] ? vecUV[k] : Group.m_vecUVMax[k];
            }
        }
    }

    // 7. Scale from every third triangle of each group.
    for (TSU32 g = 0; g < u32Groups; ++g)
    {
        eSLightmapUVGroup & Group = a_arrGroups[g];
        TSF64               dSum  = 0.0;
        TSU32               n     = 0;
        // Entry 0 is always sampled, so even a one-triangle group is measured; seven triangles use
        // entries 0, 3 and 6.
        for (TSI32 e = 0; e < Group.m_arrTriangles.GetCount(); e += 3)
        {
            TSU32 const     t  = Group.m_arrTriangles[e];
            bCVector const  P0 = Positions.Vector(arrIndices[3 * t]);
            bCVector2 const T0 = UVs.Vector2(arrIndices[3 * t]);
            for (TSU32 c = 1; c < 3; ++c)
            {
                bCVector const  P  = Positions.Vector(arrIndices[3 * t + c]) - P0;
                bCVector2 const Tc = UVs.Vector2(arrIndices[3 * t + c]);
                TSF32 const     du = Tc[0] - T0[0], dv = Tc[1] - T0[1];
                TSF32 const     fP = P.GetSquareMagnitude(), fT = du * du + dv * dv;
                // An edge of zero length in space or in UV has no usable ratio and would divide by
                // zero or drag the mean down. An edge 2 units long spanning 0.5 in UV contributes
                // 4. If no edge qualifies, the scale falls back to 1.
                if (fP > 0.0f && fT > 0.0f)
                {
                    dSum += std::sqrt(static_cast<TSF64>(fP)) / std::sqrt(static_cast<TSF64>(fT));
                    ++n;
                }
            }
        }
        Group.m_fScale = n ? static_cast<TSF32>(dSum / n) : 1.0f;
    }
}

// Turns each group to its tightest box, writes scaled UVs per vertex to a_arrUVs and updates the
// group's box and scale. The groups' triangle numbers must refer to this mesh's index order, as
// BuildUVGroups produces them. An unusable channel leaves a_arrUVs empty and the groups unchanged.
void eCMeshResource2::RotateUVGroups(bTValArray<bCVector2> & a_arrUVs, bTObjArray<eSLightmapUVGroup> & a_arrGroups,
                                     TSF32 a_fScale, TSI32 a_iUVChannel) const
{
    a_arrUVs.RemoveAll();
    if (a_iUVChannel < 0 || a_iUVChannel > 255)
        return;
    eCMeshChannel const UVs(m_pVisual, g_u8UsageTexCoord, static_cast<TSU8>(a_iUVChannel), 2);
    if (!UVs.IsValid())
        return;
    TSU32 const u32Vertices = UVs.GetCount();
    a_arrUVs.SetCount(static_cast<TSI32>(u32Vertices));
    // Starting from the channel's own values means vertices that no group reaches keep their UVs,
    // neither turned nor scaled.
    for (TSU32 i = 0; i < u32Vertices; ++i)
        a_arrUVs[i] = UVs.Vector2(i);
    std::vector<TSU32> const arrIndices = g_ReadMeshIndices(m_pVisual, u32Vertices);
    // Shared by all groups, hence declared outside the loop: a vertex used by two groups is
    // transformed once, by the earlier one.
    std::vector<bool>        arrDone(u32Vertices, false);
    TSU32 const              u32Triangles = static_cast<TSU32>(arrIndices.size() / 3);

    for (TSI32 g = 0; g < a_arrGroups.GetCount(); ++g)
    {
        eSLightmapUVGroup & Group = a_arrGroups[g];
        // a. The angle whose box is smallest, the first winning ties.
        TSF32 fBestArea = HUGE_VALF, fBestWidth = 0.0f, fBestHeight = 0.0f, fBestAngle = 0.0f;
        // Whole degrees from 0 to 89 suffice, because a further quarter turn only swaps width and
        // height and leaves the area the same.
        for (TSI32 k = 0; k < 90; ++k)
        {
            TSF32 const fAngle = static_cast<TSF32>(k) * 3.14159265358979f / 180.0f;
            TSF32 const c = std::cos(fAngle), s = std::sin(fAngle);
            TSF32       afMin[2] = {HUGE_VALF, HUGE_VALF}, afMax[2] = {-HUGE_VALF, -HUGE_VALF};
            for (TSI32 e = 0; e < Group.m_arrTriangles.GetCount(); ++e)
            {
                TSU32 const t = Group.m_arrTriangles[e];
                if (t >= u32Triangles)
                    continue;
                for (TSU32 v = 0; v < 3; ++v)
                {
                    bCVector2 const vecUV = UVs.Vector2(arrIndices[3 * t + v]);
                    TSF32 const     x = vecUV[0] * c - vecUV[1] * s, y = vecUV[0] * s + vecUV[1] * c;
                    afMin[0] = x < afMin[0] ? x : afMin[0];
                    afMax[0] = x > afMax[0] ? x : afMax[0];
                    afMin[1] = y < afMin[1] ? y : afMin[1];
                    afMax[1] = y > afMax[1] ? y : afMax[1];
                }
            }
            // For a group without usable triangles both extents are minus infinity and the area is
            // plus infinity. That never beats the start value, so the angle stays 0.
            TSF32 const fArea = (afMax[0] - afMin[0]) * (afMax[1] - afMin[1]);
            if (fArea < fBestArea)
            {
                fBestArea   = fArea;
                fBestAngle  = fAngle;
                fBestWidth  = afMax[0] - afMin[0];
                fBestHeight = afMax[1] - afMin[1];
            }
        }
        // b. Wider than tall.
        if (fBestWidth < fBestHeight)
            fBestAngle += 3.14159265358979f / 2.0f;
        // c. Turn, scale and write each corner the first group reaches.
        TSF32 const fScale = Group.m_fScale * a_fScale;
        // Computed after the possible quarter turn, so the final angle is the one applied.
        TSF32 const c = std::cos(fBestAngle), s = std::sin(fBestAngle);
        TSF32       afMin[2] = {HUGE_VALF, HUGE_VALF}, afMax[2] = {-HUGE_VALF, -HUGE_VALF};
        for (TSI32 e = 0; e < Group.m_arrTriangles.GetCount(); ++e)
        {
            TSU32 const t = Group.m_arrTriangles[e];
            if (t >= u32Triangles)
                continue;
            for (TSU32 v = 0; v < 3; ++v)
            {
                TSU32 const u32Vertex = arrIndices[3 * t + v];
                // A skipped corner also stays out of the box, which covers just the corners
                // written by this group.
                if (arrDone[u32Vertex])
                    continue;
                arrDone[u32Vertex]    = true;
                bCVector2 const vecUV = UVs.Vector2(u32Vertex);
                bCVector2       vecOut;
                vecOut[0]           = (vecUV[0] * c - vecUV[1] * s) * fScale;
                vecOut[1]           = (vecUV[0] * s + vecUV[1] * c) * fScale;
                a_arrUVs[u32Vertex] = vecOut;
                for (TSI32 k = 0; k < 2; ++k)
                {
                    afMin[k] = vecOut[k] < afMin[k] ? vecOut[k] : afMin[k];
                    afMax[k] = vecOut[k] > afMax[k] ? vecOut[k] : afMax[k];
                }
            }
        }
        // d.
        Group.m_vecUVMin[0] = afMin[0];
        Group.m_vecUVMin[1] = afMin[1];
        Group.m_vecUVMax[0] = afMax[0];
        Group.m_vecUVMax[1] = afMax[1];
        // The scale is now part of the written UVs, so leaving the old factor here would apply it
        // twice.
        Group.m_fScale      = 1.0f;
    }
}

// Returns the number of points written; a_pPoints needs room for a_iCount. Without a direction,
// triangles are drawn with repeats and without regard to area. With one, each triangle gives at
// most one point, so the result may fall short of a_iCount.
TSI32 eCMeshResource2::GetRandomPointsOnMesh(bCVector * a_pPoints, TSI32 a_iCount, bCVector * a_pDirection,
                                             TSF32 a_fTolerance) const
{
    if (!m_pVisual || !a_pPoints)
        return 0;
    eCMeshChannel const Positions(m_pVisual, g_u8UsagePosition, 0, 3);
    if (!Positions.IsValid())
        return 0;
    std::vector<TSU32> const arrIndices = g_ReadMeshIndices(m_pVisual, Positions.GetCount());
    if (arrIndices.size() < 3)
        return 0;
    TSU32 const         u32Triangles = static_cast<TSU32>(arrIndices.size() / 3);
    bCMersenneTwister & Random       = bCMersenneTwister::GetInstance();
    auto                PointOn      = [&](TSU32 t)
    {
        bCVector const V0 = Positions.Vector(arrIndices[3 * t]);
        // One factor shrinks both edges from V0, giving a segment parallel to the opposite edge,
        // and a second draw slides along it. For corners (0,0,0), (4,0,0), (0,4,0) and two draws
        // of 0.5, e1 is (2,0,0), c is (-1,1,0) and the point is (1,1,0).
        TSF32 const    a  = Random.RandF();
        bCVector const e1 = (Positions.Vector(arrIndices[3 * t + 1]) - V0) * a;
        bCVector const e2 = (Positions.Vector(arrIndices[3 * t + 2]) - V0) * a;
        bCVector const c  = (e2 - e1) * Random.RandF();
        return V0 + e1 + c;
    };
    if (!a_pDirection)
    {
        for (TSI32 i = 0; i < a_iCount; ++i)
            a_pPoints[i] = PointOn(Random.RandCount(u32Triangles));
        return a_iCount > 0 ? a_iCount : 0;
    }
    TSF32 fLimit = 1.0f - a_fTolerance;
    // The limit is the cosine a normal must exceed, given a unit-length direction, which is not
    // normalised here. A tolerance of 0.2 gives 0.8, about 37 degrees.
    fLimit       = fLimit < 0.0f ? 0.0f : (fLimit > 1.0f ? 1.0f : fLimit);
    // A tolerance of 1 or more ends here with no points. The negated test also stops a NaN
    // tolerance, which passes through the clamp.
    if (!(fLimit > g_fEpsilon))
        return 0;
    std::vector<TSU32> arrCandidates(u32Triangles);
    for (TSU32 t = 0; t < u32Triangles; ++t)
        arrCandidates[t] = t;
    TSI32 iWritten = 0;
    while (iWritten < a_iCount && !arrCandidates.empty())
    {
        TSU32 const k    = Random.RandCount(static_cast<TSU32>(arrCandidates.size()));
        TSU32 const t    = arrCandidates[k];
        // The last candidate fills the gap, so removal costs no shifting. Each triangle is drawn
        // at most once whether it matches or not, which guarantees that the loop ends.
        arrCandidates[k] = arrCandidates.back();
        arrCandidates.pop_back();
        bCVector const V0        = Positions.Vector(arrIndices[3 * t]);
        bCVector       vecNormal = bCVector::CrossProduct(Positions.Vector(arrIndices[3 * t + 1]) - V0,
                                                          Positions.Vector(arrIndices[3 * t + 2]) - V0);
        TSF32 const    fLength   = vecNormal.GetMagnitude();
        // A degenerate triangle has no normal, and its zero length must not reach the division
        // below. The negated form rejects NaN too.
        if (!(fLength > 0.0f))
            continue;
        vecNormal = vecNormal * (1.0f / fLength);
        if (vecNormal.GetDotProduct(*a_pDirection) > fLimit)
            a_pPoints[iWritten++] = PointOn(t);
    }
    return iWritten;
}
