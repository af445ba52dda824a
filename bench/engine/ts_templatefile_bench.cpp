// Template files: loading a tree of 2,000 templates by its headers alone
// (the content waits for its first use) against loading it with its content
// at once (the baseline), from a file in a private volume.
//
// Loading 1,000 · 10,000 · 100,000 templates with their content from such a
// file against reading the file's bytes straight from the disk (the same
// file, one read into a buffer).
//
// Spawning and killing 1,000 · 10,000 entities: each a dynamic entity
// attached under one root and made from a template of the two sets, then
// every one killed and deleted by the entity admin. Baseline: as many bare
// dynamic entities attached under a root and deleted with it.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "bedrock/kernel/ts_commandline.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "bench/engine/ts_benchapplication.h"
#include "bench/ts_benchscale.h"
#include "engine/app/ts_application.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/components/scene/ts_entityadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/io/physical/ts_virtualfilesystem.h"
#include "tests/support/ts_headlessmountlist.h"
#include "tests/support/ts_tempfolder.h"

// Two kinds of set, each with a number and a text.
class gCBenchTemplateMesh_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCBenchTemplateMesh_PS, eCEntityPropertySet, eEPropertySetType_Mesh)
public:
    TSI32    m_iCount = 0;
    bCString m_strName;
};
class gCBenchTemplateNpc_PS : public gCBenchTemplateMesh_PS
{
    TS_DECLARE_PROPERTYSET(gCBenchTemplateNpc_PS, gCBenchTemplateMesh_PS, eEPropertySetType_NPC)
};

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCBenchTemplateMesh_PS, eCEntityPropertySet)
{
    TS_PROPERTY_MEMBER(gCBenchTemplateMesh_PS, m_iCount, "Count");
    TS_PROPERTY_MEMBER(gCBenchTemplateMesh_PS, m_strName, "Name");
}
TS_IMPLEMENT_PROPERTYOBJECT(gCBenchTemplateNpc_PS, gCBenchTemplateMesh_PS)

namespace
{
    constexpr TSI32 g_iRecords = 2000 / c_iSizeScale;

    // A volume over a private folder, once per process (the folder goes at
    // its end); the folder's path. The templates need the scene admin: each
    // benchmark holds the engine for its run.
    std::string const & PrepareFolder()
    {
        static std::string const s_strFolder = []
        {
            static CScopedTempFolder const s_Folder("bench_templatefile_");
            std::string const              strFolder = s_Folder.Path();
            std::filesystem::create_directories(strFolder + "/bin");
            std::filesystem::create_directories(strFolder + "/data");
            std::ofstream(strFolder + "/bin/mountlist.ini") << g_HeadlessMountList();
            std::filesystem::path const Previous = std::filesystem::current_path();
            std::filesystem::current_path(strFolder + "/bin");
            eCVirtualFileSystem::GetInstance().Initialize(bCCommandLine(bCString("")));
            std::filesystem::current_path(Previous);
            return strFolder;
        }();
        return s_strFolder;
    }

    // A child template with a mesh set (the given count) and an NPC set.
    eCTemplateEntity * MakeChild(TSI32 a_iCount)
    {
        eCTemplateEntity * const pChild = eCTemplateEntity::CreateNewEntity();
        pChild->SetName(bCString("child"));
        auto * const pMesh = static_cast<gCBenchTemplateMesh_PS *>(gCBenchTemplateMesh_PS::CreateObject());
        pMesh->m_iCount    = a_iCount;
        pMesh->m_strName   = "mesh";
        pChild->AddPropertySet(pMesh);
        pMesh->ReleaseReference();
        auto * const pNpc = static_cast<gCBenchTemplateNpc_PS *>(gCBenchTemplateNpc_PS::CreateObject());
        pNpc->m_strName   = "npc";
        pChild->AddPropertySet(pNpc);
        pNpc->ReleaseReference();
        return pChild;
    }

    // The file of a root with a_iRecords - 1 children, made on first use;
    // its volume path.
    bCString const & PrepareFile(TSI32 a_iRecords)
    {
        static std::map<TSI32, bCString> s_mapPaths;
        auto const                       itFound = s_mapPaths.find(a_iRecords);
        if (itFound != s_mapPaths.end())
            return itFound->second;
        PrepareFolder();
        eCTemplateEntity * const pRoot = eCTemplateEntity::CreateNewEntity();
        pRoot->SetAsHelperParent();
        for (TSI32 i = 1; i < a_iRecords; ++i)
        {
            eCTemplateEntity * const pChild = MakeChild(i);
            pRoot->AttachChild(pChild);
            pChild->ReleaseReference();
        }
        bCString const strPath(("#K4:/data/bench" + std::to_string(a_iRecords) + ".tple").c_str());
        pRoot->Save(strPath);
        pRoot->ReleaseReference();
        return s_mapPaths.emplace(a_iRecords, strPath).first->second;
    }

    void LoadTree(benchmark::State & a_State, TSBool a_bReadAll, TSI32 a_iRecords = g_iRecords)
    {
        eCBenchEngine const Engine;
        bCString const &    strPath = PrepareFile(a_iRecords);
        for (auto _ : a_State)
        {
            eCTemplateEntity * const pRoot = eCTemplateEntity::Load(strPath, a_bReadAll);
            if (!pRoot)
            {
                a_State.SkipWithError("the template file did not load");
                break;
            }
            benchmark::DoNotOptimize(pRoot);
            pRoot->ReleaseReference();
        }
        a_State.SetItemsProcessed(a_State.iterations() * a_iRecords);
    }

    void BM_TemplateFile_LoadHeaders2000(benchmark::State & a_State)
    {
        LoadTree(a_State, TSFalse);
    }
    BENCHMARK(BM_TemplateFile_LoadHeaders2000)->Unit(benchmark::kMillisecond);

    void BM_Baseline_TemplateFile_LoadReadAll2000(benchmark::State & a_State)
    {
        LoadTree(a_State, TSTrue);
    }
    BENCHMARK(BM_Baseline_TemplateFile_LoadReadAll2000)->Unit(benchmark::kMillisecond);

    // The benchmarks' argument is the size in a Release tree.
    TSI32 Scaled(benchmark::State const & a_State)
    {
        return static_cast<TSI32>(a_State.range(0)) / c_iSizeScale;
    }

    void BM_TemplateFile_LoadAll(benchmark::State & a_State)
    {
        LoadTree(a_State, TSTrue, Scaled(a_State));
    }
    BENCHMARK(BM_TemplateFile_LoadAll)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

    void BM_Baseline_TemplateFile_ReadBytes(benchmark::State & a_State)
    {
        eCBenchEngine const Engine;
        TSI32 const         iRecords = Scaled(a_State);
        bCString const &    strFile  = PrepareFile(iRecords);
        std::string const   strPath  = PrepareFolder() + "/data/" + (strFile.GetText() + 10); // after "#K4:/data/"
        std::error_code     Error;
        auto const          u64Size = std::filesystem::file_size(strPath, Error);
        if (Error || u64Size == 0)
        {
            a_State.SkipWithError("the template file is not on the disk");
            return;
        }
        std::vector<char> arrBytes(static_cast<std::size_t>(u64Size));
        for (auto _ : a_State)
        {
            int const iFile = ::open(strPath.c_str(), O_RDONLY);
            if (iFile < 0 || ::read(iFile, arrBytes.data(), arrBytes.size()) != static_cast<ssize_t>(arrBytes.size()))
                a_State.SkipWithError("the template file could not be read");
            if (iFile >= 0)
                ::close(iFile);
            benchmark::DoNotOptimize(arrBytes.data());
        }
        a_State.SetItemsProcessed(a_State.iterations() * iRecords);
        a_State.counters["bytes"] = static_cast<double>(arrBytes.size());
    }
    BENCHMARK(BM_Baseline_TemplateFile_ReadBytes)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

    // Spawned as the game spawns: a new entity goes under its parent first
    // and is then made from the template (which places it and updates the
    // boxes upwards); every one is killed and KillEntities deletes them, from
    // the last killed, each removal updating the parent's box. At 1,000 and
    // 10,000 children of one root, so that the two times give the exponent.
    void BM_Template_SpawnKill(benchmark::State & a_State)
    {
        eCBenchEngine const Engine;
        PrepareFolder();
        TSI32 const              iSpawned  = Scaled(a_State);
        eCEntityAdmin &          Admin     = eCSceneAdmin::GetInstance()->GetAccessToEntityAdmin();
        eCTemplateEntity * const pTemplate = MakeChild(7);
        eCDynamicEntity * const  pRoot     = new eCDynamicEntity;
        pRoot->Create();
        for (auto _ : a_State)
        {
            for (TSI32 i = 0; i < iSpawned; ++i)
            {
                eCDynamicEntity * const pEntity = new eCDynamicEntity;
                pEntity->Create();
                pRoot->AttachChild(pEntity);
                pEntity->ReleaseReference();
                if (!pEntity->CreateFromTemplate(*pTemplate))
                    a_State.SkipWithError("an entity was not made from the template");
            }
            // Killing only marks: the children leave the root in KillEntities.
            for (eCNode * pChild = pRoot->GetFirstChild(); pChild; pChild = pChild->GetNextNeighbour())
                pChild->QueryEntity()->Kill();
            Admin.KillEntities();
            if (pRoot->GetFirstChild())
            {
                a_State.SkipWithError("killed entities stayed in the scene");
                break;
            }
        }
        pRoot->ReleaseReference();
        pTemplate->ReleaseReference();
        a_State.SetItemsProcessed(a_State.iterations() * iSpawned);
    }
    BENCHMARK(BM_Template_SpawnKill)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

    void BM_Baseline_BareEntities(benchmark::State & a_State)
    {
        eCBenchEngine const Engine;
        PrepareFolder();
        TSI32 const iSpawned = Scaled(a_State);
        for (auto _ : a_State)
        {
            eCDynamicEntity * const pRoot = new eCDynamicEntity;
            pRoot->Create();
            for (TSI32 i = 0; i < iSpawned; ++i)
            {
                eCDynamicEntity * const pEntity = new eCDynamicEntity;
                pEntity->Create();
                pRoot->AttachChild(pEntity);
                pEntity->ReleaseReference();
            }
            pRoot->ReleaseReference();
        }
        a_State.SetItemsProcessed(a_State.iterations() * iSpawned);
    }
    BENCHMARK(BM_Baseline_BareEntities)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
} // namespace
