// Arbitrary bytes as a scene export or a navigation scene through the whole
// import (ImportFile: reader, optimizer and writer), into a layer of the
// sample village on a copy of the sample project. The first byte picks the
// kind (".ase", ".bse" or ".sce"), the rest is the file. No crash; an
// import that answers false leaves the layer's saved files as they were.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <unistd.h>

#include "bedrock/kernel/ts_wrappers.h"
#include "engine/app/ts_application.h"
#include "game/layers/ts_dynamiclayer.h"
#include "game/world/ts_project.h"
#include "game/world/ts_sector.h"
#include "game/world/ts_workspace.h"
#include "game/world/ts_world.h"
#include "importer/admin/ts_importeradmin.h"
#include "importer/inspect/ts_importcommand.h"

namespace
{
    TSI32 ImportFuzzBox(void *, char const *, char const *, TSU32 a_u32Style)
    {
        return g_GetDefaultMessageBoxAnswer(a_u32Style);
    }

    struct SImportFuzzWorld
    {
        iCImportSession       m_Session;
        gCWorld *             m_pWorld = nullptr;
        gCDynamicLayer *      m_pLayer = nullptr;
        std::filesystem::path m_LayerDir;
    };

    SImportFuzzWorld * g_pImportFuzzWorld = nullptr;

    // The copy of the project goes when the fuzzer ends.
    std::filesystem::path & ImportFuzzRoot()
    {
        static std::filesystem::path s_Root;
        return s_Root;
    }

    void RemoveImportFuzzRoot()
    {
        std::error_code Error;
        std::filesystem::remove_all(ImportFuzzRoot(), Error);
    }

    // Where the copy of the project lies: in memory (/dev/shm) where the
    // system has it, as the file targets' private folders do. Every input
    // replaces the layer's, the meshes' and the materials' files through a
    // rename, and on a disk's file system each such rename waited for the
    // data to reach the disk: most of an input's time under a busy disk.
    std::filesystem::path ImportFuzzScratch()
    {
        std::error_code Error;
        return std::filesystem::is_directory("/dev/shm", Error) ? std::filesystem::path("/dev/shm")
                                                                : std::filesystem::temp_directory_path();
    }

    std::string ImportFuzzRead(std::filesystem::path const & a_Path)
    {
        std::ifstream File(a_Path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
    }
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    g_SetMessageBoxSink(bSMessageBoxSink{&ImportFuzzBox, nullptr});
    std::error_code             Error;
    std::filesystem::path const Root =
        ImportFuzzScratch() / ("kalder_fuzz_import_file_" + std::to_string(static_cast<long>(::getpid())));
    std::filesystem::remove_all(Root, Error);
    ImportFuzzRoot() = Root;
    std::atexit(&RemoveImportFuzzRoot);
    std::filesystem::create_directories(Root / "run", Error);
    // The inputs lie outside the data: the import reads them by their path.
    std::filesystem::create_directories(Root / "in", Error);
    std::filesystem::copy(KALDER_SAMPLE_DATA, Root / "data", std::filesystem::copy_options::recursive, Error);
    ::setenv("XDG_RUNTIME_DIR", (Root / "run").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (Root / "home").c_str(), 1);
    std::filesystem::current_path(Root / "data", Error);
    auto *      pWorld = new SImportFuzzWorld;
    std::string strError;
    if (!pWorld->m_Session.Start("", strError))
        __builtin_trap();
    gCWorkspace * pWorkspace = gCWorkspace::GetInstance();
    gCProject *   pProject   = pWorkspace ? pWorkspace->GetProject(bCString("Projects")) : nullptr;
    if (!pProject)
        __builtin_trap();
    pProject->MakeCurrent();
    pWorld->m_pWorld = pProject->GetWorld(bCString("World"));
    if (!pWorld->m_pWorld || !pWorld->m_pWorld->Activate())
        __builtin_trap();
    gCSector * pSector = pWorld->m_pWorld->GetSector(bCString("World_Village"));
    pWorld->m_pLayer = pSector ? pSector->InsertNewDynamicLayer(bCString("Fuzz_Layer"), gEEntityType_Dynamic) : nullptr;
    if (!pWorld->m_pLayer || !pWorld->m_pLayer->Save())
        __builtin_trap();
    pWorld->m_LayerDir = std::filesystem::path(pSector->GetFileDir().GetText());
    g_pImportFuzzWorld = pWorld;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    SImportFuzzWorld * pWorld = g_pImportFuzzWorld;
    if (!pWorld || a_Size == 0)
        return 0;
    char const * const          arrNames[] = {"fuzz_import.ase", "fuzz_import.bse", "fuzz_import.sce"};
    std::filesystem::path const Input      = ImportFuzzRoot() / "in" / arrNames[a_pData[0] % 3];
    {
        std::ofstream File(Input, std::ios::binary | std::ios::trunc);
        File.write(reinterpret_cast<char const *>(a_pData + 1), static_cast<std::streamsize>(a_Size - 1));
    }
    std::filesystem::path const Entities    = pWorld->m_LayerDir / "Fuzz_Layer.lrent";
    std::filesystem::path const Data        = pWorld->m_LayerDir / "Fuzz_Layer.lrdyn";
    std::string const           strEntities = ImportFuzzRead(Entities);
    std::string const           strData     = ImportFuzzRead(Data);

    iCImporterAdmin Admin;
    Admin.Create();
    if (eCApplication * pApp = eCApplication::GetInstance())
        Admin.SetMeshPath(pApp->GetCompiledMeshPath());
    Admin.SetMaterialPath(bCString("#K4:/Data/common/materials/"));
    Admin.SetImagePath(bCString("#K4:/Data/common/images/"));
    Admin.SetWorld(pWorld->m_pWorld);
    Admin.SetDynamicLayer(pWorld->m_pLayer);
    Admin.EnableReplaceOldMaterialFiles(TSTrue);
    // The groups after the geometry entities stay off: the layer is saved
    // once that group is through, so a later failure would follow a save.
    Admin.EnableDynamicEntityWrite(TSFalse);
    Admin.EnableEntityGroupWrite(TSFalse);
    Admin.EnableEntityDelete(TSTrue);
    if (!Admin.ImportFile(bCString(Input.c_str())) &&
        (ImportFuzzRead(Entities) != strEntities || ImportFuzzRead(Data) != strData))
        __builtin_trap();
    return 0;
}
