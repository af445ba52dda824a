// Reads arbitrary bytes as a raw cursor document (".xcur") through the
// cursor cache. Whatever loads must be a cursor that answers its rectangle,
// draws without a fault, writes back and goes into and out of the cache.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bedrock/kernel/ts_xmlparser.h"
#include "engine/components/gui/resources/cursor/ts_guicursorcache2.h"
#include "fuzz/bedrock/ts_fuzzclasses.h"
#include "fuzz/engine/ts_fuzzvolume.h"

namespace
{
    char const * const g_pcTarget = "guicursor_xml";

    // The cursor's file, known to the file-name cache from the mount on.
    std::string const & CursorFile()
    {
        static std::string const s_strFile = []
        {
            g_PrepareFuzzRun();
            std::string const strFolder = g_FuzzFolder(g_pcTarget) + "/data/raw/panelkit/cursors";
            std::filesystem::create_directories(strFolder);
            std::ofstream(strFolder + "/Fuzz.xcur") << "<Cursor/>";
            g_MountFuzzVolume(g_pcTarget, {"data/raw/panelkit/cursors"});
            return strFolder + "/Fuzz.xcur";
        }();
        return s_strFile;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    std::FILE * pFile = std::fopen(CursorFile().c_str(), "wb");
    if (!pFile)
        return 0;
    if (a_Size)
        std::fwrite(a_pData, 1, a_Size, pFile);
    std::fclose(pFile);

    eCGuiCursorCache2 Cache;
    eCGuiCursor2 *    pCursor = Cache.LoadCursor("fuzz", eEGuiCache_None);
    if (!pCursor)
        return 0;
    tagRECT Rect = {0, 0, 0, 0};
    if (!pCursor->GetCursorRect(Rect))
        __builtin_trap();
    pCursor->Draw(nullptr, tagPOINT{0, 0}, 0xFFFFFFFF, 0);
    bCXMLParserNode Root;
    pCursor->Serialize(&Root);
    if (Cache.AddCursor(pCursor, eEGuiCache_Permanent))
        Cache.UnloadCursor(pCursor);
    pCursor->Release();
    return 0;
}
