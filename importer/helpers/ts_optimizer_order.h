// The two orders of the mesh weld, kept in a source of their own: each is a
// sort of every corner of a mesh, so its comparisons run n log n times per
// mesh, and that source compiles without comparison tracing under the
// fuzzer (see importer/CMakeLists.txt). The keys are computed by the caller
// once per element; these functions only order them.
#pragma once

#include <cstddef>
#include <vector>

#include "bedrock/kernel/ts_types.h"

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

// Sorts by sub-material, then vertex, then corner, each ascending.
void g_OrderMaterialCorners(std::vector<iSMaterialCorner> & a_arrCorners);
