// The mesh weld's sorts (see the header); no comparison tracing under the
// fuzzer: the rows compared are keys the weld computed from the mesh, and
// tracing each comparison of every sort step was most of a weld's time.
#include "importer/helpers/ts_optimizer_order.h"

#include <algorithm>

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

void g_OrderMaterialCorners(std::vector<iSMaterialCorner> & a_arrCorners)
{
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
