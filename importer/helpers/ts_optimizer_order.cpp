// The mesh weld's grouping and order (see the header); no comparison tracing
// under the fuzzer: the rows compared are keys the weld computed from the
// mesh, and tracing each comparison of every sort step was most of a weld's
// time.
#include "importer/helpers/ts_optimizer_order.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
    // A float's key: one key per value, so that equal keys are equal values
    // (0.0 and -0.0 are one value), ordered as the value descending, NaNs
    // after every number by their bits; a NaN, which equals nothing, is the
    // only key with bit 32 set.
    // A number's key fits the lower 32 bits (its bits made to order as
    // unsigned values, then reversed), a NaN's sets bit 32.
    TSU64 DescendingKey(TSF32 a_fValue)
    {
        TSU32 u32Bits;
        std::memcpy(&u32Bits, &a_fValue, sizeof(u32Bits));
        if (std::isnan(a_fValue))
            return (TSU64{1} << 32) | static_cast<TSU32>(~u32Bits);
        if (a_fValue == 0.0f)
            u32Bits = 0;
        TSU32 const u32Ascending = (u32Bits & 0x80000000u) ? ~u32Bits : (u32Bits | 0x80000000u);
        return static_cast<TSU32>(~u32Ascending);
    }

    // A row's hash: every value mixed in (the rows are a weld's keys, so
    // neighbouring rows differ in few bits).
    TSU64 RowHash(TSU64 const * a_pRow, std::size_t a_uWidth)
    {
        TSU64 u64Hash = 0x9E3779B97F4A7C15ull ^ a_uWidth;
        for (std::size_t u = 0; u < a_uWidth; ++u)
        {
            TSU64 u64Value = a_pRow[u] + 0x9E3779B97F4A7C15ull + (u64Hash << 6) + (u64Hash >> 2);
            u64Value ^= u64Value >> 30;
            u64Value *= 0xBF58476D1CE4E5B9ull;
            u64Value ^= u64Value >> 27;
            u64Hash ^= u64Value;
        }
        return u64Hash;
    }
} // namespace

std::vector<TSI32> g_GroupWeldRecords(std::vector<TSU64> const & a_arrKeys, std::size_t a_uWidth, TSI32 a_iRecords)
{
    std::vector<TSI32> arrRepresentative(static_cast<std::size_t>(a_iRecords > 0 ? a_iRecords : 0));
    if (a_iRecords <= 0)
        return arrRepresentative;
    // Open addressing over the first record of each row seen, at most half
    // full; the records are visited in ascending order, so the first of a
    // row is its smallest.
    std::size_t uSlots = 2;
    while (uSlots < 2 * static_cast<std::size_t>(a_iRecords))
        uSlots *= 2;
    std::vector<TSI32> arrSlots(uSlots, -1);
    TSU64 const *      pKeys = a_arrKeys.data();
    for (TSI32 r = 0; r < a_iRecords; ++r)
    {
        TSU64 const * pRow = pKeys + static_cast<std::size_t>(r) * a_uWidth;
        // A NaN's key sets bit 32, and a NaN equals nothing: its record
        // stays alone.
        if (std::any_of(pRow, pRow + a_uWidth, [](TSU64 a_u64Key) { return (a_u64Key >> 32) != 0; }))
        {
            arrRepresentative[static_cast<std::size_t>(r)] = r;
            continue;
        }
        std::size_t uSlot = static_cast<std::size_t>(RowHash(pRow, a_uWidth)) & (uSlots - 1);
        for (;; uSlot = (uSlot + 1) & (uSlots - 1))
        {
            TSI32 const iKept = arrSlots[uSlot];
            if (iKept < 0)
            {
                arrSlots[uSlot]                                = r;
                arrRepresentative[static_cast<std::size_t>(r)] = r;
                break;
            }
            if (std::equal(pRow, pRow + a_uWidth, pKeys + static_cast<std::size_t>(iKept) * a_uWidth))
            {
                arrRepresentative[static_cast<std::size_t>(r)] = iKept;
                break;
            }
        }
    }
    return arrRepresentative;
}

namespace
{
    // Counting a value range larger than this per corner costs more than the
    // comparison sort it replaces.
    constexpr TSI64 g_i64MaxRangePerCorner = 4;
    constexpr TSI64 g_i64MaxRangeSlack     = 1024;

    bool SmallRange(TSI32 a_iLow, TSI32 a_iHigh, std::size_t a_uCount)
    {
        return static_cast<TSI64>(a_iHigh) - a_iLow <
               g_i64MaxRangePerCorner * static_cast<TSI64>(a_uCount) + g_i64MaxRangeSlack;
    }

    // A stable counting pass: a_arrFrom into a_arrTo by the field's value.
    template <typename FValue>
    void CountingPass(std::vector<iSMaterialCorner> const & a_arrFrom, std::vector<iSMaterialCorner> & a_arrTo,
                      TSI32 a_iLow, TSI32 a_iHigh, FValue a_fnValue, std::vector<std::size_t> & a_arrSlots)
    {
        a_arrSlots.assign(static_cast<std::size_t>(static_cast<TSI64>(a_iHigh) - a_iLow) + 2, 0);
        for (iSMaterialCorner const & Corner : a_arrFrom)
            ++a_arrSlots[static_cast<std::size_t>(static_cast<TSI64>(a_fnValue(Corner)) - a_iLow) + 1];
        for (std::size_t u = 1; u < a_arrSlots.size(); ++u)
            a_arrSlots[u] += a_arrSlots[u - 1];
        for (iSMaterialCorner const & Corner : a_arrFrom)
            a_arrTo[a_arrSlots[static_cast<std::size_t>(static_cast<TSI64>(a_fnValue(Corner)) - a_iLow)]++] = Corner;
    }
} // namespace

void g_OrderMaterialCorners(std::vector<iSMaterialCorner> & a_arrCorners)
{
    if (a_arrCorners.size() < 2)
        return;
    // The weld hands the corners over in their own order, with vertex
    // numbers below the corner count and a few sub-materials: two stable
    // counting passes (by vertex, then by sub-material) give the order in
    // linear time. Any other input takes the comparison sort.
    bool  bCornerOrder = true;
    TSI32 iVertexLow = a_arrCorners[0].m_iVertex, iVertexHigh = iVertexLow;
    TSI32 iMaterialLow = a_arrCorners[0].m_iMaterial, iMaterialHigh = iMaterialLow;
    for (std::size_t u = 0; u < a_arrCorners.size(); ++u)
    {
        iSMaterialCorner const & Corner = a_arrCorners[u];
        if (u > 0 && !(a_arrCorners[u - 1].m_iCorner < Corner.m_iCorner))
            bCornerOrder = false;
        iVertexLow    = std::min(iVertexLow, Corner.m_iVertex);
        iVertexHigh   = std::max(iVertexHigh, Corner.m_iVertex);
        iMaterialLow  = std::min(iMaterialLow, Corner.m_iMaterial);
        iMaterialHigh = std::max(iMaterialHigh, Corner.m_iMaterial);
    }
    if (bCornerOrder && SmallRange(iVertexLow, iVertexHigh, a_arrCorners.size()) &&
        SmallRange(iMaterialLow, iMaterialHigh, a_arrCorners.size()))
    {
        std::vector<iSMaterialCorner> arrByVertex(a_arrCorners.size());
        std::vector<std::size_t>      arrSlots;
        CountingPass(
            a_arrCorners, arrByVertex, iVertexLow, iVertexHigh,
            [](iSMaterialCorner const & a_Corner) { return a_Corner.m_iVertex; }, arrSlots);
        CountingPass(
            arrByVertex, a_arrCorners, iMaterialLow, iMaterialHigh,
            [](iSMaterialCorner const & a_Corner) { return a_Corner.m_iMaterial; }, arrSlots);
        return;
    }
    std::sort(a_arrCorners.begin(), a_arrCorners.end(),
              [](iSMaterialCorner const & a_Left, iSMaterialCorner const & a_Right)
              {
                  if (a_Left.m_iMaterial != a_Right.m_iMaterial)
                      return a_Left.m_iMaterial < a_Right.m_iMaterial;
                  if (a_Left.m_iVertex != a_Right.m_iVertex)
                      return a_Left.m_iVertex < a_Right.m_iVertex;
                  return a_Left.m_iCorner < a_Right.m_iCorner;
              });
}

void g_PutWeldFloatKeys(std::vector<TSU64> & a_arrKeys, std::size_t a_uWidth, std::size_t a_uColumn,
                        TSF32 const * a_pStream, TSI32 a_iRecords, TSI32 a_iFloats)
{
    for (TSI32 r = 0; r < a_iRecords; ++r)
    {
        TSU64 * const       pKey   = a_arrKeys.data() + static_cast<std::size_t>(r) * a_uWidth + a_uColumn;
        TSF32 const * const pValue = a_pStream + static_cast<std::size_t>(r) * static_cast<std::size_t>(a_iFloats);
        for (TSI32 f = 0; f < a_iFloats; ++f)
            pKey[f] = DescendingKey(pValue[f]);
    }
}

void g_PutWeldColorKeys(std::vector<TSU64> & a_arrKeys, std::size_t a_uWidth, std::size_t a_uColumn,
                        TSU32 const * a_pStream, TSI32 a_iRecords)
{
    // The larger colour first.
    for (TSI32 r = 0; r < a_iRecords; ++r)
        a_arrKeys[static_cast<std::size_t>(r) * a_uWidth + a_uColumn] = static_cast<TSU32>(~a_pStream[r]);
}
