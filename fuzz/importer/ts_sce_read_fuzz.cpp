// Arbitrary bytes as a navigation scene ("x.sce"): every pass of a fresh
// reader over all its items. Counts the text cannot hold fail before
// anything is made; a missing field fails its pass.
#include <cstddef>
#include <cstdint>

#include "fuzz/importer/ts_fuzzimport.h"
#include "importer/readers/sce/ts_scefilereader.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    std::string const strPath = g_WriteFuzzImportFile(a_pData, a_Size, ".sce");
    ResetImportSettings();
    ResetImportBuffers();
    iCSCEFileReader Reader;
    if (!Reader.OpenFile(bCString(strPath.c_str())))
        return 0;
    for (TSU32 i = 0, n = Reader.BeginMaterialPasses(); i < n; ++i)
        Reader.RunMaterialPass(i);
    for (TSU32 i = 0, n = Reader.BeginMeshPasses(); i < n; ++i)
        Reader.RunMeshPass(i, TSFalse);
    for (TSU32 i = 0, n = Reader.BeginGeomEntityPasses(TSFalse); i < n; ++i)
        Reader.RunGeomEntityPass(i, TSFalse);
    for (TSU32 i = 0, n = Reader.BeginDynamicEntityPasses(); i < n; ++i)
        Reader.RunDynamicEntityPass(i);
    return 0;
}
