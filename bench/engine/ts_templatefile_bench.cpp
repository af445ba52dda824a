// Template files: loading a tree of 2,000 templates by its headers alone
// (the content waits for its first use) against loading it with its content
// at once (the baseline), from a file in a private volume.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "bedrock/kernel/ts_commandline.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "bench/engine/ts_benchapplication.h"
#include "bench/ts_benchscale.h"
#include "engine/app/ts_application.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/io/physical/ts_virtualfilesystem.h"
#include "tests/support/ts_headlessmountlist.h"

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

    // A volume over a private folder, the scene admin, and the file of a
    // root with g_iRecords - 1 children of two sets each; once per process.
    bCString const & PrepareFile()
    {
        static bCString const s_strPath = []
        {
            static char       s_acFolder[] = "/tmp/bench_templatefile_XXXXXX";
            std::string const strFolder    = ::mkdtemp(s_acFolder) ? s_acFolder : "/tmp";
            if (strFolder != "/tmp")
                std::atexit(
                    []
                    {
                        std::error_code Error;
                        std::filesystem::remove_all(s_acFolder, Error);
                    });
            std::filesystem::create_directories(strFolder + "/bin");
            std::filesystem::create_directories(strFolder + "/data");
            std::ofstream(strFolder + "/bin/mountlist.ini") << g_HeadlessMountList();
            std::filesystem::path const Previous = std::filesystem::current_path();
            std::filesystem::current_path(strFolder + "/bin");
            eCVirtualFileSystem::GetInstance().Initialize(bCCommandLine(bCString("")));
            std::filesystem::current_path(Previous);
            eCBenchApplication::OpenScene();

            eCTemplateEntity * const pRoot = eCTemplateEntity::CreateNewEntity();
            pRoot->SetAsHelperParent();
            for (TSI32 i = 1; i < g_iRecords; ++i)
            {
                eCTemplateEntity * const pChild = eCTemplateEntity::CreateNewEntity();
                pChild->SetName(bCString("child"));
                auto * const pMesh = static_cast<gCBenchTemplateMesh_PS *>(gCBenchTemplateMesh_PS::CreateObject());
                pMesh->m_iCount    = i;
                pMesh->m_strName   = "mesh";
                pChild->AddPropertySet(pMesh);
                pMesh->ReleaseReference();
                auto * const pNpc = static_cast<gCBenchTemplateNpc_PS *>(gCBenchTemplateNpc_PS::CreateObject());
                pNpc->m_strName   = "npc";
                pChild->AddPropertySet(pNpc);
                pNpc->ReleaseReference();
                pRoot->AttachChild(pChild);
                pChild->ReleaseReference();
            }
            bCString const strPath("#K4:/data/bench.tple");
            pRoot->Save(strPath);
            pRoot->ReleaseReference();
            return strPath;
        }();
        return s_strPath;
    }

    void LoadTree(benchmark::State & a_State, TSBool a_bReadAll)
    {
        bCString const & strPath = PrepareFile();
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
        a_State.SetItemsProcessed(a_State.iterations() * g_iRecords);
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
} // namespace
