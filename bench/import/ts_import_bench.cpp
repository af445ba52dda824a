// The import's own costs: the mesh build and the whole import of a file.
// They run the engine and the game as the import tool does, on a copy of
// the sample project in a folder of their own (made once per process), so
// they live in an executable of their own.
//
// BM_MasterWriter_BuildMesh/<n>: the writer's build of one optimized mesh
// of about n vertices (positions, normals, two texture sets; the build
// mends it for its tangents, interleaves it, saves the compiled mesh and
// loads it again). Baseline BM_Baseline_CopyInterleaved/<n>: memcpy of the
// same number of interleaved vertex bytes (60 a vertex).
//
// BM_Import_AseGrid/<n>: ImportFile of a generated text export of one grid
// mesh of about n triangles, reader through writer, saving into the copy.
// Baseline BM_Baseline_AseMeshPass/<n>: the reader's mesh pass alone over
// the same file. BM_Import_AseGridMeshPasses/<n>: the reader and the
// optimizer alone (the writer's share is the rest of the import).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "bench/ts_benchscale.h"
#include "engine/app/ts_application.h"
#include "engine/io/physical/ts_virtualfilesystem.h"
#include "game/world/ts_project.h"
#include "game/world/ts_workspace.h"
#include "importer/admin/ts_importeradmin.h"
#include "importer/helpers/ts_importhelper.h"
#include "importer/inspect/ts_importcommand.h"
#include "importer/readers/ase/ts_asefilereader.h"
#include "importer/support/ts_asewriter.h"
#include "importer/writer/ts_masterwriter.h"
#include "support/ts_scopedenv.h"
#include "support/ts_tempfolder.h"

namespace
{
    // The engine on a copy of the sample project, the project current; the
    // benchmarks run in the copy's data folder.
    struct SImportBenchEnvironment
    {
        SImportBenchEnvironment()
        {
            std::error_code Error;
            m_Root = m_Folder.Path();
            std::filesystem::create_directories(m_Root / "run", Error);
            std::filesystem::copy(KALDER_SAMPLE_DATA, m_Root / "data", std::filesystem::copy_options::recursive, Error);
            ::setenv("XDG_RUNTIME_DIR", (m_Root / "run").c_str(), 1);
            ::setenv("XDG_DATA_HOME", (m_Root / "home").c_str(), 1);
            std::filesystem::current_path(m_Root / "data", Error);
            std::string strError;
            m_bStarted = m_Session.Start("", strError);
            if (gCWorkspace * pWorkspace = gCWorkspace::GetInstance())
                if (gCProject * pProject = pWorkspace->GetProject(bCString("Projects")))
                    pProject->MakeCurrent();
        }
        ~SImportBenchEnvironment() { m_Session.Stop(); }

        // Made first and gone last: the folder goes once the current folder
        // and the variables are the process's again.
        CScopedTempFolder const    m_Folder{"kalder_import_bench_"};
        CScopedEnvironment const   m_Environment{"XDG_RUNTIME_DIR", "XDG_DATA_HOME"};
        CScopedCurrentFolder const m_Previous;
        std::filesystem::path      m_Root;
        iCImportSession            m_Session;
        bool                       m_bStarted = false;
    };

    SImportBenchEnvironment & ImportBenchEnvironment()
    {
        static SImportBenchEnvironment s_Environment;
        return s_Environment;
    }

    // A grid of about a_iTriangles triangles with one material and two
    // texture sets, written as a text export into the working folder; its
    // full path (the readers find any other name among the volume's files,
    // listed before the file was written).
    std::string WriteImportBenchGrid(int a_iTriangles)
    {
        int iSide = 1;
        while (2 * iSide * iSide < a_iTriangles)
            ++iSide;
        asewriter::SScene    Scene;
        asewriter::SMaterial Material;
        Material.m_strName = "Bench_Grid";
        asewriter::SMap Diffuse;
        Diffuse.m_strName   = "Bench_Grid_Diffuse";
        Diffuse.m_strBitmap = "maps/Bench_Grid.tga";
        Material.m_arrMaps.push_back(Diffuse);
        Scene.m_arrMaterials.push_back(Material);
        asewriter::SMesh & Mesh       = Scene.AddMesh("BenchGrid");
        Mesh                          = asewriter::MakeGrid("BenchGrid", iSide, iSide);
        asewriter::STexChannel Second = Mesh.m_arrTexChannels[0];
        Second.m_iChannel             = 2;
        Mesh.m_arrTexChannels.push_back(Second);
        std::string const strName = "BenchGrid" + std::to_string(a_iTriangles) + ".ase";
        std::ofstream(strName, std::ios::binary) << asewriter::Write(Scene, false);
        return std::filesystem::absolute(strName).string();
    }

    // The admin as the mesh importer fills it for a mesh import.
    void FillImportBenchAdmin(iCImporterAdmin & a_Admin)
    {
        a_Admin.Create();
        if (eCApplication * pApp = eCApplication::GetInstance())
            a_Admin.SetMeshPath(pApp->GetCompiledMeshPath());
        a_Admin.SetMaterialPath(bCString("#K4:/Data/common/materials/"));
        a_Admin.SetImagePath(bCString("#K4:/Data/common/images/"));
        a_Admin.EnableGeomEntityWrite(TSFalse);
        a_Admin.EnableDynamicEntityWrite(TSFalse);
        a_Admin.EnableReplaceOldMaterialFiles(TSTrue);
    }

    // The reader's material and mesh passes and the optimizer over the file;
    // the optimized mesh into a_pMesh when one is given (the optimizer
    // resets the shared one when it goes).
    bool ReadAndOptimize(std::string const & a_strFile, bool a_bOptimize, iSOptimizedMesh * a_pMesh = nullptr)
    {
        ResetImportSettings();
        ResetImportBuffers();
        ResetOptimizedMesh();
        iSImportSettings::GetInstance().m_strFileName = bCString("BenchGrid");
        iCASEFileReader Reader;
        if (!Reader.OpenFile(bCString(a_strFile.c_str())))
            return false;
        for (TSU32 i = 0, n = Reader.BeginMaterialPasses(); i < n; ++i)
            Reader.RunMaterialPass(i);
        bool        bDone = Reader.BeginMeshPasses() == 1;
        iCOptimizer Optimizer;
        Optimizer.BeginMeshPasses();
        bDone = bDone && Reader.RunMeshPass(0, TSFalse);
        if (bDone && a_bOptimize)
            bDone = Optimizer.RunMeshPass(0, TSFalse);
        if (bDone && a_pMesh)
            *a_pMesh = iSOptimizedMesh::GetInstance();
        Reader.CloseFile();
        return bDone;
    }
} // namespace

static void BM_MasterWriter_BuildMesh(benchmark::State & a_State)
{
    SImportBenchEnvironment & Environment = ImportBenchEnvironment();
    // About n vertices: the grid's side squared.
    int const         iVertices = static_cast<int>(a_State.range(0)) / c_iSizeScale;
    std::string const strFile   = WriteImportBenchGrid(2 * iVertices);
    iSOptimizedMesh   Optimized;
    if (!Environment.m_bStarted || !ReadAndOptimize(strFile, true, &Optimized))
    {
        a_State.SkipWithError("the engine or the mesh did not start");
        return;
    }
    iSImportSettings & Settings = iSImportSettings::GetInstance();
    // The compiled meshes' folder of the file, as the admin makes it.
    if (eCApplication * pApp = eCApplication::GetInstance())
    {
        Settings.m_strMeshPath = pApp->GetCompiledMeshPath();
        eCVirtualFileSystem::GetInstance().MakeDir(pApp->GetCompiledMeshPath() + Settings.m_strFileName);
    }
    Settings.m_strMaterialPath      = bCString("#K4:/Data/common/materials/");
    Settings.m_bReplaceOldMeshFiles = TSTrue;
    iCMasterWriter Writer;
    Writer.BeginImport();
    Writer.BeginMeshPasses();
    for (auto _ : a_State)
    {
        a_State.PauseTiming();
        iSOptimizedMesh::GetInstance() = Optimized;
        a_State.ResumeTiming();
        if (!Writer.BuildMesh())
        {
            a_State.SkipWithError("the build failed");
            break;
        }
    }
    a_State.counters["vertices"] = static_cast<double>(Optimized.m_iPositionCount);
}
BENCHMARK(BM_MasterWriter_BuildMesh)->Arg(100000)->Unit(benchmark::kMillisecond);

static void BM_Baseline_CopyInterleaved(benchmark::State & a_State)
{
    std::size_t const       uBytes = static_cast<std::size_t>(a_State.range(0) / c_iSizeScale) * 60u;
    std::vector<char> const arrFrom(uBytes, 1);
    std::vector<char>       arrTo(uBytes);
    for (auto _ : a_State)
    {
        std::memcpy(arrTo.data(), arrFrom.data(), uBytes);
        benchmark::DoNotOptimize(arrTo.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Baseline_CopyInterleaved)->Arg(100000)->Unit(benchmark::kMillisecond);

static void BM_Import_AseGrid(benchmark::State & a_State)
{
    SImportBenchEnvironment & Environment = ImportBenchEnvironment();
    std::string const         strFile     = WriteImportBenchGrid(static_cast<int>(a_State.range(0)) / c_iSizeScale);
    if (!Environment.m_bStarted)
    {
        a_State.SkipWithError("the engine did not start");
        return;
    }
    for (auto _ : a_State)
    {
        iCImporterAdmin Admin;
        FillImportBenchAdmin(Admin);
        if (!Admin.ImportFile(bCString(strFile.c_str())))
        {
            a_State.SkipWithError("the import failed");
            break;
        }
    }
}
BENCHMARK(BM_Import_AseGrid)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);

// The reader's mesh pass alone (bOptimize false) or with the optimizer.
static void ImportBenchPasses(benchmark::State & a_State, bool a_bOptimize)
{
    SImportBenchEnvironment & Environment = ImportBenchEnvironment();
    std::string const         strFile     = WriteImportBenchGrid(static_cast<int>(a_State.range(0)) / c_iSizeScale);
    if (!Environment.m_bStarted)
    {
        a_State.SkipWithError("the engine did not start");
        return;
    }
    for (auto _ : a_State)
        if (!ReadAndOptimize(strFile, a_bOptimize))
        {
            a_State.SkipWithError("the read failed");
            break;
        }
}

static void BM_Baseline_AseMeshPass(benchmark::State & a_State)
{
    ImportBenchPasses(a_State, false);
}
BENCHMARK(BM_Baseline_AseMeshPass)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);

static void BM_Import_AseGridMeshPasses(benchmark::State & a_State)
{
    ImportBenchPasses(a_State, true);
}
BENCHMARK(BM_Import_AseGridMeshPasses)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);
