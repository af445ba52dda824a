// Reads arbitrary bytes as a raw image collection (".ximc") through the
// bitmap cache. Whatever loads must be a collection of image lists that
// answers every index without a fault, and must write back and go into
// and out of the cache.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bedrock/kernel/ts_xmlparser.h"
#include "engine/components/gui/resources/ts_guibitmapcache2.h"
#include "engine/components/gui/resources/ts_guiimagecollection2.h"
#include "engine/components/gui/resources/ts_guiimagelist2.h"
#include "fuzz/bedrock/ts_fuzzclasses.h"
#include "fuzz/engine/ts_fuzzvolume.h"

namespace
{
    char const * const g_pcTarget = "gui_imagecollection_xml";

    // The collection's file, known to the file-name cache from the mount on.
    std::string const & CollectionFile()
    {
        static std::string const s_strFile = []
        {
            g_PrepareFuzzRun();
            std::string const strFolder = g_FuzzFolder(g_pcTarget) + "/data/raw/panelkit/imagelists";
            std::filesystem::create_directories(strFolder);
            std::ofstream(strFolder + "/Fuzz.ximc") << "<ImageCollection/>";
            g_MountFuzzVolume(g_pcTarget, {"data/raw/panelkit/imagelists"});
            return strFolder + "/Fuzz.ximc";
        }();
        return s_strFile;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    std::FILE * pFile = std::fopen(CollectionFile().c_str(), "wb");
    if (!pFile)
        return 0;
    if (a_Size)
        std::fwrite(a_pData, 1, a_Size, pFile);
    std::fclose(pFile);

    eCGuiBitmapCache2       Cache;
    eCGuiImageCollection2 * pCollection = Cache.LoadImageCollection("fuzz", eEGuiCache_None);
    if (!pCollection)
        return 0;
    for (TSI32 i = 0; i < pCollection->GetLayerCount(); ++i)
        if (!pCollection->GetLayer(i))
            __builtin_trap();
    TSI32 const iImages = pCollection->GetImageCount();
    for (TSI32 i = -1; i <= iImages; ++i)
    {
        tagUI_IMAGEINFO Info{};
        if (pCollection->GetImageInfo(i, &Info) != (i >= 0 && i < iImages))
            __builtin_trap();
    }
    bCXMLParserNode Root;
    pCollection->Serialize(&Root);
    if (Cache.AddImageCollection(pCollection, eEGuiCache_Permanent))
        Cache.RemoveImageCollection(pCollection);
    pCollection->Release();
    return 0;
}
