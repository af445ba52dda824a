// The welds the optimizer keeps for the process. A weld is a function of
// the reader's buffers alone, and an import may read the same mesh on every
// run (a navigation scene's four prototype meshes are the same in every
// file), so a mesh whose buffers are byte for byte those of a kept weld
// takes the kept result instead of welding again. Only a weld that
// succeeded is kept; a few are kept, the most recently used first.
#pragma once

#include <string>

#include "importer/helpers/ts_importhelper.h"

// The key of the buffers (every buffer's count and bytes, every count and
// the channel bits) into a_strKey; when a kept weld has that key, the
// optimized mesh and the renumbered corners take its result and the answer
// is true.
IMPORTER_EXPORT bool g_FindKeptWeld(iSImportMeshBuffers & a_In, iSOptimizedMesh & a_Out, std::string & a_strKey);

// Keeps the weld of the buffers whose key is a_strKey (as g_FindKeptWeld
// made it, before the weld): the optimized mesh and the corners as the
// weld left them. A key larger than the keep's bound is not kept.
IMPORTER_EXPORT void g_KeepWeld(std::string && a_strKey, iSImportMeshBuffers const & a_In,
                                iSOptimizedMesh const & a_Out);

// Forgets every kept weld; answers how many there were.
IMPORTER_EXPORT int g_ForgetKeptWelds();
