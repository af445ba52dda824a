// Reads a compiled navigation map file from arbitrary bytes into a small
// registered world. Whatever the counts and indices say, the reader must
// stay inside the bytes, allocate no more than they can hold and refuse what
// it cannot read, leaving the map and its objects as they were: a refused
// file changes nothing the writer would write.
//
// The seeds are files of an empty world and of the small world, an old
// version and a truncated file, written into the folder named by
// KALDER_NAVMAP_READ_SEEDS when that is set:
//
//   KALDER_NAVMAP_READ_SEEDS=fuzz/corpus/navmap_read build/test/bin/fuzz_navmap_read -runs=0
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bedrock/kernel/ts_wrappers.h"
#include "fuzz/game/ts_navmapfuzzworld.h"

namespace
{
    TSI32 QuietBox(void *, char const *, char const *, TSU32)
    {
        return IDIGNORE;
    }
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    g_PrepareFuzzScene();
    g_SetMessageBoxSink(bSMessageBoxSink{&QuietBox, nullptr});
    if (char const * pcFolder = std::getenv("KALDER_NAVMAP_READ_SEEDS"))
        g_WriteNavMapSeeds(pcFolder, g_NavMapFuzzWorld());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    CNavMapFuzzWorld & Small     = g_NavMapFuzzWorld();
    std::string const  strBefore = Small.Written();
    TSBool const       bFlag     = Small.Map().IsRunningWithCompiledData();
    g_ReadNavMapArchive(a_pData, a_Size,
                        [&](eCArchiveFile & a_File)
                        {
                            if (Small.Compiler().ReadListsFrom(a_File) != bEResult_Ok &&
                                (Small.Written() != strBefore || Small.Map().IsRunningWithCompiledData() != bFlag))
                                std::abort(); // a refused file changed the map
                        });
    // Whatever was read, the map answers its look-ups.
    bCPropertyID Area;
    bool         bIsPath = false;
    Small.Map().GetZone(bCVector(500, 0, 500), Area, bIsPath, false, false, -1.0f);
    return 0;
}
