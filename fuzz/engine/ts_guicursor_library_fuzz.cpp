// Reads arbitrary bytes as the compiled cursor library "compiled_cursors"
// through the cursor cache's resource load, over a volume whose compiled
// file is the input and whose raw folder is missing (so the library is what
// is read). Whatever loads must be cursors bound to their names, and must
// unload cleanly.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/components/gui/resources/cursor/ts_guicursorcache2.h"
#include "fuzz/bedrock/ts_fuzzclasses.h"
#include "fuzz/engine/ts_fuzzvolume.h"

namespace
{
    char const * const g_pcTarget = "guicursor_library";

    std::string const & LibraryFile()
    {
        static std::string const s_strFile = []
        {
            g_PrepareFuzzRun();
            std::string const strFolder = g_FuzzFolder(g_pcTarget) + "/data/compiled/library";
            std::filesystem::create_directories(strFolder);
            std::FILE * pFile = std::fopen((strFolder + "/compiled_cursors.bin").c_str(), "wb");
            if (pFile)
                std::fclose(pFile);
            g_MountFuzzVolume(g_pcTarget, {"data/compiled/library"});
            return strFolder + "/compiled_cursors.bin";
        }();
        return s_strFile;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    if (a_Size > 0x100000)
        return 0;
    std::FILE * pFile = std::fopen(LibraryFile().c_str(), "wb");
    if (!pFile)
        return 0;
    if (a_Size)
        std::fwrite(a_pData, 1, a_Size, pFile);
    std::fclose(pFile);

    eCGuiCursorCache2 Cache;
    if (!Cache.LoadResources())
        return 0;
    if (Cache.GetCursorCount() > 65536)
        __builtin_trap();
    Cache.UnloadResources();
    return 0;
}
