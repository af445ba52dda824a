// The mesh weld's sorts (see the header); no comparison tracing under the
// fuzzer: the rows compared are keys the weld computed from the mesh, and
// tracing each comparison of every sort step was most of a weld's time.
#include "importer/helpers/ts_optimizer_order.h"

#include <algorithm>
#include <cstdint>

void g_OrderWeldRecords(std::vector<TSI32> & a_arrOrder, std::vector<TSU64> const & a_arrKeys, std::size_t a_uWidth)
{
    TSU64 const * const pKeys = a_arrKeys.data();
    std::stable_sort(a_arrOrder.begin(), a_arrOrder.end(),
                     [pKeys, a_uWidth](TSI32 a_iLeft, TSI32 a_iRight)
                     {
                         TSU64 const * pLeft  = pKeys + static_cast<std::size_t>(a_iLeft) * a_uWidth;
                         TSU64 const * pRight = pKeys + static_cast<std::size_t>(a_iRight) * a_uWidth;
                         for (std::size_t u = 0; u < a_uWidth; ++u)
                             if (pLeft[u] != pRight[u])
                                 return pLeft[u] < pRight[u];
                         return false;
                     });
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
