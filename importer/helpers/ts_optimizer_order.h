// The two orders of the mesh weld, kept in a source of their own: each
// orders every corner of a mesh (the records by a comparison sort, n log n
// comparisons per mesh; the sub-material corners mostly by counting, in
// linear time), and that source compiles without comparison tracing under
// the fuzzer (see importer/CMakeLists.txt). The keys are computed by the
// caller once per element; these functions only order them.
#pragma once

#include <cstddef>
#include <vector>

#include "bedrock/kernel/ts_types.h"
#include "importer_export.h"

// One weld record's key is a row of `a_uWidth` values of `a_arrKeys` (row r
// at r × a_uWidth). Orders `a_arrOrder` (record numbers) by their rows,
// value by value ascending, records of equal rows in their given order.
void g_OrderWeldRecords(std::vector<TSI32> & a_arrOrder, std::vector<TSU64> const & a_arrKeys, std::size_t a_uWidth);

// A corner with its welded vertex and its sub-material.
struct iSMaterialCorner
{
    TSI32 m_iCorner;
    TSI32 m_iVertex;
    TSI32 m_iMaterial;
};

// Sorts by sub-material, then vertex, then corner, each ascending. Corners
// given in ascending corner order whose vertex and sub-material values each
// span a range of at most about four per corner are ordered by two counting
// passes; any others by a comparison sort (the same order).
IMPORTER_EXPORT void g_OrderMaterialCorners(std::vector<iSMaterialCorner> & a_arrCorners);
