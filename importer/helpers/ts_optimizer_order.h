// The mesh weld's record keys, their grouping and the order of its corners,
// kept in a source of their own: each looks at every corner of a mesh (the records
// grouped through a hash of their keys, the sub-material corners mostly
// ordered by counting, both in linear time), and that source compiles
// without comparison tracing under the fuzzer (see importer/CMakeLists.txt).
// The keys are computed once per element, by the two functions below (a
// loop over every value of every record); the others only group and order
// them.
#pragma once

#include <cstddef>
#include <vector>

#include "bedrock/kernel/ts_types.h"
#include "importer_export.h"

// Fill the columns from `a_uColumn` on of the `a_iRecords` rows of
// `a_arrKeys` (rows `a_uWidth` wide, the vector large enough): the keys of a float
// channel's record r, whose `a_iFloats` values start at r × a_iFloats of the
// stream (a key per value, equal keys for equal values, 0.0 and -0.0 one
// value, ordered as the values descending; a NaN's key sets bit 32), or of a
// colour channel's record (the larger colour first).
void g_PutWeldFloatKeys(std::vector<TSU64> & a_arrKeys, std::size_t a_uWidth, std::size_t a_uColumn,
                        TSF32 const * a_pStream, TSI32 a_iRecords, TSI32 a_iFloats);
void g_PutWeldColorKeys(std::vector<TSU64> & a_arrKeys, std::size_t a_uWidth, std::size_t a_uColumn,
                        TSU32 const * a_pStream, TSI32 a_iRecords);

// One weld record's key is a row of `a_uWidth` values of `a_arrKeys` (row r
// at r × a_uWidth; a float's key sets bit 32 for a NaN). Answers, for each
// of the `a_iRecords` records, the smallest record of equal row (itself for
// a row with a NaN, which equals nothing), in expected linear time.
std::vector<TSI32> g_GroupWeldRecords(std::vector<TSU64> const & a_arrKeys, std::size_t a_uWidth, TSI32 a_iRecords);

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
