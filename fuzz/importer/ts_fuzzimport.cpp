#include "fuzz/importer/ts_fuzzimport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "bedrock/kernel/ts_enginedialogs.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "importer/readers/ase/ts_asefilereader.h"

namespace
{
    TSI32 SilentBox(void *, char const *, char const *, TSU32 a_u32Style)
    {
        return g_GetDefaultMessageBoxAnswer(a_u32Style);
    }
} // namespace

namespace
{
    // A folder of the process's own, made once, in memory (/dev/shm) where
    // the system has it: a disk's file system flushes a file truncated and
    // written again when it is closed, which cost more than the read. It
    // goes, with the files, at exit. Making it also keeps the dialog
    // library loaded for the run, which every fault report of a damaged
    // file passes through.
    std::filesystem::path const & FuzzImportFolder()
    {
        static std::filesystem::path const s_Folder = []
        {
            bCEngineDialogs::GetDialogHandle().AddReference();
            std::error_code Error;
            bool const      bMemory = std::filesystem::is_directory("/dev/shm", Error);
            std::string     strTemplate =
                (bMemory ? std::string("/dev/shm") : std::filesystem::temp_directory_path().string()) +
                "/kalder_fuzz_import_XXXXXX";
            if (!::mkdtemp(strTemplate.data()))
                return std::filesystem::temp_directory_path();
            static std::string s_strMade = strTemplate;
            std::atexit(
                []
                {
                    std::error_code Ignored;
                    std::filesystem::remove_all(s_strMade, Ignored);
                });
            return std::filesystem::path(strTemplate);
        }();
        return s_Folder;
    }
} // namespace

std::string g_WriteFuzzImportFile(std::uint8_t const * a_pData, std::size_t a_Size, char const * a_pcExtension)
{
    std::filesystem::path const Path =
        FuzzImportFolder() / ("kalder_fuzz_import_" + std::to_string(::getpid()) + a_pcExtension);
    std::ofstream File(Path, std::ios::binary | std::ios::trunc);
    File.write(reinterpret_cast<char const *>(a_pData), static_cast<std::streamsize>(a_Size));
    return Path.string();
}

void g_RunFuzzImportPasses(std::string const & a_strPath, bool a_bBinary)
{
    g_SetMessageBoxSink(bSMessageBoxSink{&SilentBox, nullptr});
    ResetImportSettings();
    ResetImportBuffers();
    iCASEFileReader Reader;
    if (!Reader.OpenFile(bCString(a_strPath.c_str())))
        return;
    for (TSU32 i = 0, n = Reader.BeginMaterialPasses(); i < n; ++i)
        Reader.RunMaterialPass(i);
    for (TSU32 i = 0, n = Reader.BeginSplinePasses(); i < n; ++i)
        Reader.RunSplinePass(i);
    for (TSU32 i = 0, n = Reader.BeginMeshPasses(); i < n; ++i)
        Reader.RunMeshPass(i, a_bBinary);
    for (TSBool bReplace : {TSFalse, TSTrue})
        for (TSU32 i = 0, n = Reader.BeginGeomEntityPasses(bReplace); i < n; ++i)
            Reader.RunGeomEntityPass(i, bReplace);
    for (TSU32 i = 0, n = Reader.BeginEntityGroupPasses(); i < n; ++i)
        Reader.RunEntityGroupPass(i);
    for (TSU32 i = 0, n = Reader.BeginDynamicEntityPasses(); i < n; ++i)
        Reader.RunDynamicEntityPass(i);
}
