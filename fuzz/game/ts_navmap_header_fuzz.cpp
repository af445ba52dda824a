// Reads the header of a compiled navigation map file from arbitrary bytes,
// as the stale check of a world start does: it must stay inside the bytes
// and answer, never crash. The seeds are those of navmap_read, written into
// the folder named by KALDER_NAVMAP_HEADER_SEEDS when that is set:
//
//   KALDER_NAVMAP_HEADER_SEEDS=fuzz/corpus/navmap_header build/test/bin/fuzz_navmap_header -runs=0
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/game/ts_navmapfuzzworld.h"

namespace
{
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    g_PrepareFuzzScene();
    if (char const * pcFolder = std::getenv("KALDER_NAVMAP_HEADER_SEEDS"))
        g_WriteNavMapSeeds(pcFolder, g_NavMapFuzzWorld());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    CNavMapFuzzWorld & Small = g_NavMapFuzzWorld();
    g_ReadNavMapArchive(a_pData, a_Size,
                        [&](eCArchiveFile & a_File)
                        { (void)Small.Compiler().RecompilationNeededFor(a_File, bCDateTime()); });
    return 0;
}
