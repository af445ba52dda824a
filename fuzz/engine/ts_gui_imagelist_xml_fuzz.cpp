// Reads arbitrary bytes as a raw image list (".ximl") through the bitmap
// cache, with every image kind. Whatever loads must be an image list whose
// images all name it as their list, and must write back and draw without
// a fault.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bedrock/kernel/ts_xmlparser.h"
#include "engine/components/gui/resources/ts_guibitmapcache2.h"
#include "engine/components/gui/resources/ts_guiimagelist2.h"
#include "fuzz/bedrock/ts_fuzzclasses.h"
#include "fuzz/engine/ts_fuzzvolume.h"

namespace
{
    char const * const g_pcTarget = "gui_imagelist_xml";

    // The list's file, known to the file-name cache from the mount on.
    std::string const & ListFile()
    {
        static std::string const s_strFile = []
        {
            g_PrepareFuzzRun();
            std::string const strFolder = g_FuzzFolder(g_pcTarget) + "/data/raw/panelkit/imagelists";
            std::filesystem::create_directories(strFolder);
            std::ofstream(strFolder + "/Fuzz.ximl") << "<ImageList/>";
            g_MountFuzzVolume(g_pcTarget, {"data/raw/panelkit/imagelists"});
            return strFolder + "/Fuzz.ximl";
        }();
        return s_strFile;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    std::FILE * pFile = std::fopen(ListFile().c_str(), "wb");
    if (!pFile)
        return 0;
    if (a_Size)
        std::fwrite(a_pData, 1, a_Size, pFile);
    std::fclose(pFile);

    eCGuiBitmapCache2 Cache;
    eCGuiImageList2 * pList = Cache.LoadRawImageList("fuzz");
    if (!pList)
        return 0;
    for (TSI32 i = 0; i < pList->GetImageCount(); ++i)
    {
        eCGuiImage2 * pImage = pList->GetImage(i);
        if (!pImage || pImage->GetImageList() != pList)
            __builtin_trap();
        tagRECT Rect;
        pList->GetImageRect(i, Rect);
        pImage->GetSourceOnTexture(&Rect);
    }
    bCXMLParserNode Root;
    pList->Serialize(&Root);
    if (Cache.AddImageList(pList, eEGuiCache_Permanent))
        Cache.RemoveImageList(pList);
    pList->Release();
    return 0;
}
