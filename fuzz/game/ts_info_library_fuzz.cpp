// Loads arbitrary bytes as the compiled info library ("compiled_infos.bin")
// through the info system's Load: whatever the archive's headers and the
// documents say, loading succeeds, the library holds infos only, each named
// after its file title, and every info it holds writes its compiled form.
//
// The file lives in a private volume (a mounted "data" folder). The seeds
// are libraries the writer itself makes; they are written into the folder
// named by KALDER_INFO_LIBRARY_SEEDS when that is set:
//
//   KALDER_INFO_LIBRARY_SEEDS=fuzz/corpus/info_library build/test/bin/fuzz_info_library -runs=0
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "engine/io/archivesystem/ts_docarchive.h"
#include "fuzz/engine/ts_fuzzvolume.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infosystem.h"

namespace
{
    // The volume over the private folder, once per process.
    std::string const & Prepare()
    {
        static std::string const s_strFolder = g_MountFuzzVolume("info_library", {"data/compiled/library"});
        return s_strFolder;
    }

    std::string LibraryPath()
    {
        return Prepare() + "/data/compiled/library/compiled_infos.bin";
    }

    void WriteSeeds(char const * a_pcFolder)
    {
        // A library the archive itself builds from three raw infos.
        for (int i = 0; i < 3; ++i)
        {
            auto * pInfo = static_cast<gCInfo *>(gCInfo::CreateObject());
            pInfo->SetOwner(bCString("Trader"));
            pInfo->InsertComSeqItem(gEInfoCommand_Say);
            pInfo->SaveRawAs(bCString::GetFormattedString("Info_Seed%d", i), gCInfo::GetClassRawPath());
            pInfo->ReleaseReference();
        }
        eSDocArchiveConfig Config;
        Config.m_strCompiledFolder = "#K4:/data/compiled/library/";
        Config.m_strCompiledName   = "compiled_infos";
        Config.m_strCompiledExt    = ".bin";
        Config.m_strRawFolder      = gCInfo::GetClassRawPath();
        Config.m_arrRawExts.Add(gCInfo::GetClassRawExt());
        eCDocArchive Archive;
        Archive.Create(Config);
        if (!Archive.ImportRaw() || Archive.GetDocuments().GetCount() != 3 || !Archive.WriteBinary())
            std::fprintf(stderr, "fuzz_info_library: the seed library was not written (%d documents)\n",
                         static_cast<int>(Archive.GetDocuments().GetCount()));
        std::ifstream     In(LibraryPath(), std::ios::binary);
        std::string const strBytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
        g_WriteFuzzSeed(a_pcFolder, "three", strBytes);
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    std::string const strPath  = LibraryPath();
    static bool const s_bSeeds = []
    {
        if (char const * pcFolder = std::getenv("KALDER_INFO_LIBRARY_SEEDS"))
            WriteSeeds(pcFolder);
        return true;
    }();
    (void)s_bSeeds;
    {
        std::ofstream Out(strPath, std::ios::binary | std::ios::trunc);
        Out.write(reinterpret_cast<char const *>(a_pData), static_cast<std::streamsize>(a_Size));
    }
    gCInfoSystem System;
    if (!System.Load())
        std::abort();
    for (gCInfo * pInfo : System.GetAllInfos())
    {
        if (!pInfo || !pInfo->IsKindOf(&gCInfo::GetThisType()) || pInfo->GetName() != pInfo->GetFileTitleA())
            std::abort();
        bCMemoryStream Stream;
        bCAccessorPropertyObject(static_cast<bCObjectBase *>(pInfo)).Write(Stream);
        if (Stream.IsWriteFailed())
            std::abort();
    }
    return 0;
}
