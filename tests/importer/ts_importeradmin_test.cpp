#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/components/gfx/ts_gfxcontext.h"
#include "engine/components/mesh/ts_mesh_ps.h"
#include "engine/components/resource/ts_collisionmeshresource2.h"
#include "engine/components/scene/core/ts_entitydynamiccontext.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "engine/io/physical/ts_virtualfilesystem.h"
#include "game/layers/ts_dynamiclayer.h"
#include "game/world/ts_sector.h"
#include "importer/admin/ts_importeradmin.h"
#include "importer/admin/ts_importtrace.h"
#include "importer/admin/ts_meshimporter.h"
#include "importer/helpers/ts_optimizer_kept.h"
#include "importer/readers/ase/ts_asefilereader.h"
#include "importer/readers/sce/ts_scefilereader.h"
#include "importer/support/ts_asewriter.h"
#include "importer/support/ts_scewriter.h"
#include "importer/writer/ts_masterwriter.h"
#include "platform/physx/ts_physx.h"
#include "support/ts_scopedenv.h"
#include "tests/bedrock/ts_faultcapture.h"
#include "tests/support/ts_dx9devicesupport.h"
#include "ts_compilertesting.h"

namespace
{
    // Keeps the trace texts of the imports while it lives.
    class CTraceRecorder : public iITraceSink
    {
    public:
        CTraceRecorder() { m_pPrevious = g_SetImportTraceSink(this); }
        ~CTraceRecorder() override { g_SetImportTraceSink(m_pPrevious); }
        void OnTrace(bCString const & a_strText) override { m_arrTexts.push_back(a_strText.GetText()); }
        bool Has(std::string const & a_strPart) const
        {
            for (std::string const & strText : m_arrTexts)
                if (strText.find(a_strPart) != std::string::npos)
                    return true;
            return false;
        }

        std::vector<std::string> m_arrTexts;

    private:
        iITraceSink * m_pPrevious = nullptr;
    };

    class CAdminContext : public eCGfxContextAdmin
    {
    public:
        static void SetDevice(eCAPIDevice * a_pDevice) { ms_pAPIDevice = a_pDevice; }
    };

    class CAdminAllocator : public NxUserAllocator
    {
    public:
        void * mallocDEBUG(size_t a_uSize, char const *, int) override { return std::malloc(a_uSize); }
        void * malloc(size_t a_uSize) override { return std::malloc(a_uSize); }
        void * realloc(void * a_p, size_t a_uSize) override { return std::realloc(a_p, a_uSize); }
        void   free(void * a_p) override { std::free(a_p); }
    };

    NxPhysicsSDK * g_pAdminSDK = nullptr;

    std::vector<eCDynamicEntity *> AdminEntities(gCDynamicLayer * a_pLayer)
    {
        std::vector<eCDynamicEntity *> arrEntities;
        eCEntityDynamicContext *       pContext = a_pLayer ? a_pLayer->GetDynamicContext() : nullptr;
        if (!pContext || !pContext->HasGraph())
            return arrEntities;
        bTPtrArray<eCNode *> arrNodes;
        pContext->GetGraph()->CollectChildrenRecursive(arrNodes);
        for (TSI32 i = 0; i < arrNodes.GetCount(); ++i)
            if (auto * pEntity = dynamic_cast<eCDynamicEntity *>(arrNodes[i]))
                if (!pEntity->IsKilled())
                    arrEntities.push_back(pEntity);
        return arrEntities;
    }

    eCDynamicEntity * AdminEntity(gCDynamicLayer * a_pLayer, char const * a_pcName)
    {
        for (eCDynamicEntity * pEntity : AdminEntities(a_pLayer))
            if (pEntity->GetName() == bCString(a_pcName))
                return pEntity;
        return nullptr;
    }

    class ImporterAdmin : public CCompilerSandbox
    {
    protected:
        void SetUp() override
        {
            m_pDevice = g_MakeDX9Device();
            ASSERT_NE(m_pDevice, nullptr);
            CAdminContext::SetDevice(m_pDevice);
            g_pAdminSDK =
                NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &m_Allocator, nullptr, NxPhysicsSDKDesc(), nullptr);
            ASSERT_NE(g_pAdminSDK, nullptr);
            eCCollisionMeshResource2::SetSDKAccess([]() { return g_pAdminSDK; });
            CCompilerSandbox::SetUp();
            ASSERT_NE(MakeProjectCurrent(), nullptr);
        }
        void TearDown() override
        {
            m_Game.Stop();
            CAdminContext::SetDevice(nullptr);
            g_ReleaseDX9Device(m_pDevice);
            eCCollisionMeshResource2::SetSDKAccess(nullptr);
            if (g_pAdminSDK)
                g_pAdminSDK->release();
            g_pAdminSDK = nullptr;
        }
        // Writes a scene export into the sandbox; its physical path.
        std::string WriteScene(std::string const & a_strName, asewriter::SScene const & a_Scene)
        {
            std::string const strPath = Physical("data/raw/import/" + a_strName);
            std::filesystem::create_directories(std::filesystem::path(strPath).parent_path());
            std::ofstream(strPath, std::ios::binary) << asewriter::Write(a_Scene, false);
            return strPath;
        }
        TSBool Exists(char const * a_pcPath)
        {
            return eCArchiveManager::GetInstance().GetFile(bCString(a_pcPath)).IsValid();
        }

        eCAPIDevice *   m_pDevice = nullptr;
        CAdminAllocator m_Allocator;
    };
} // namespace

TEST(ImporterAdminOptions, DefaultsAndCopiesFollowTheirRules)
{
    iCImporterAdmin Admin;
    EXPECT_TRUE(Admin.GetEnableStopOnCrash());
    EXPECT_TRUE(Admin.GetEnableEmptyEntitySkip());
    EXPECT_FALSE(Admin.GetEnableStrippifier());
    EXPECT_TRUE(Admin.GetEnableMaterialWrite());
    EXPECT_TRUE(Admin.GetEnableMeshWrite());
    EXPECT_TRUE(Admin.GetEnableGeomEntityWrite());
    EXPECT_FALSE(Admin.GetEnableEntityGroupWrite());
    EXPECT_TRUE(Admin.GetEnableDynamicEntityWrite());
    EXPECT_FALSE(Admin.GetEnableReplaceOldMaterialFiles());
    EXPECT_TRUE(Admin.GetEnableReplaceOldMeshFiles());
    EXPECT_FALSE(Admin.GetEnableEntityDelete());
    EXPECT_FLOAT_EQ(Admin.GetAmbientOcclusionShadowSoftnes(), 0.8f);
    bCString strPath;
    Admin.GetMeshPath(strPath);
    EXPECT_STREQ(strPath.GetText(), "MeshPathDummy");
    Admin.GetMaterialPath(strPath);
    EXPECT_STREQ(strPath.GetText(), "MaterialPathDummy");
    Admin.GetImagePath(strPath);
    EXPECT_STREQ(strPath.GetText(), "ImagePathDummy");

    // Both replace switches at once; the answer is the mesh switch.
    Admin.EnableReplaceOldFiles(TSFalse);
    EXPECT_FALSE(Admin.GetEnableReplaceOldMaterialFiles());
    EXPECT_FALSE(Admin.GetEnableReplaceOldFiles());

    ASSERT_TRUE(Admin.Create());
    Admin.SetMeshPath(bCString("#K4:/Data/common/meshes/"));
    Admin.EnableEntityDelete(TSTrue);
    Admin.SetScaleFactor(2.5f);
    iCImporterAdmin Copy(Admin);
    Copy.GetMeshPath(strPath);
    EXPECT_STREQ(strPath.GetText(), "#K4:/Data/common/meshes/");
    EXPECT_TRUE(Copy.GetEnableEntityDelete());
    EXPECT_FLOAT_EQ(Copy.GetScaleFactor(), 2.5f);
    EXPECT_EQ(Copy.GetWriter(), nullptr); // helpers are never shared
    iCImporterAdmin Assigned;
    ASSERT_TRUE(Assigned.Create());
    iCMasterWriter * pOwn = Assigned.GetWriter();
    Assigned              = Admin;
    EXPECT_EQ(Assigned.GetWriter(), pOwn);
    EXPECT_TRUE(Assigned.GetEnableEntityDelete());
}

TEST_F(ImporterAdmin, OnlyTheSixExtensionsAreTakenAndTheReaderFollowsTheKind)
{
    std::string const strAse = WriteScene("Crate.ase", asewriter::MakeCrateScene());
    std::string const strDir = std::filesystem::path(strAse).parent_path().string() + "/";
    struct SCase
    {
        char const * pcName;
        bool         bReader; // a reader was made
        TSI32        iType;
    } const arrCases[] = {
        {"x.Ase", false, 0}, {"x.txt", false, 0}, {"x", false, 0},    {"x.ase", true, 1}, {"x.ASE", true, 1},
        {"x.bse", true, 1},  {"x.BSE", true, 1},  {"x.sce", true, 2}, {"x.SCE", true, 2},
    };
    for (SCase const & Case : arrCases)
    {
        iCImporterAdmin Admin;
        ASSERT_TRUE(Admin.Create());
        // None of these files exists: a known kind makes its reader and then refuses the missing file.
        EXPECT_FALSE(Admin.ImportFile(bCString((strDir + Case.pcName).c_str()))) << Case.pcName;
        EXPECT_EQ(Admin.GetReader() != nullptr, Case.bReader) << Case.pcName;
        if (Admin.GetReader())
        {
            EXPECT_EQ(Admin.GetReader()->GetReaderType(), Case.iType) << Case.pcName;
        }
    }
    // Two imports of different kinds through one admin leave one reader, of the second kind.
    iCImporterAdmin Admin;
    ASSERT_TRUE(Admin.Create());
    Admin.ImportFile(bCString(strAse.c_str()));
    ASSERT_NE(Admin.GetReader(), nullptr);
    EXPECT_EQ(Admin.GetReader()->GetReaderType(), 1);
    Admin.ImportFile(bCString((strDir + "nav.sce").c_str()));
    ASSERT_NE(Admin.GetReader(), nullptr);
    EXPECT_EQ(Admin.GetReader()->GetReaderType(), 2);
    // Without Create there are no helpers to run.
    iCImporterAdmin Bare;
    EXPECT_FALSE(Bare.ImportFile(bCString(strAse.c_str())));
}

TEST_F(ImporterAdmin, AnAseImportWritesMaterialsMeshesAndEntitiesAndTracesItsStartAndEnd)
{
    CTestWorld World({"Sector_A"});
    ASSERT_TRUE(World.IsActivated());
    gCDynamicLayer * pLayer = World.Layer("Sector_A");
    ASSERT_NE(pLayer, nullptr);
    std::string const strFile = WriteScene("Crate.ase", asewriter::MakeCrateScene());

    CTraceRecorder  Trace;
    iCImporterAdmin Admin;
    ASSERT_TRUE(Admin.Create());
    Admin.SetWorld(&World.World());
    Admin.SetDynamicLayer(pLayer);
    ASSERT_TRUE(Admin.ImportFile(bCString(strFile.c_str())));
    EXPECT_TRUE(Trace.Has("iCImporterAdmin::ImportFile - Starting the import process for: " + strFile));
    EXPECT_TRUE(Trace.Has("iCImporterAdmin::ImportFile - Succeeded import process for: " + strFile));
    EXPECT_TRUE(Exists("#K4:/Data/common/meshes/Crate/Crate._xmsh"));
    EXPECT_TRUE(Exists("#K4:/Data/common/materials/Crate_Side._xmat"));
    // The file's mesh folder comes with its folder for the levels of detail.
    EXPECT_TRUE(std::filesystem::is_directory(Physical("data/common/meshes/Crate/lod")));
    EXPECT_TRUE(Exists("#K4:/Data/common/materials/Crate_Lid._xmat"));
    eCDynamicEntity * pCrate = AdminEntity(pLayer, "Crate");
    ASSERT_NE(pCrate, nullptr);
    auto * pMesh = static_cast<eCMesh_PS *>(pCrate->GetPropertySet(eEPropertySetType_Mesh));
    ASSERT_NE(pMesh, nullptr);
    EXPECT_TRUE(pCrate->GetPropertySet(eEPropertySetType_Illuminated) != nullptr);
    EXPECT_TRUE(pCrate->GetEntityFlags().Has(eSEntityFlags::ms_u32ForceOutdoor));

    // A second import with entity update re-equips the entity of the same name.
    ASSERT_TRUE(Admin.ImportFile(bCString(strFile.c_str())));
    TSI32 iCrates = 0;
    for (eCDynamicEntity * pEntity : AdminEntities(pLayer))
        iCrates += pEntity->GetName() == bCString("Crate") ? 1 : 0;
    EXPECT_EQ(iCrates, 1);
}

TEST_F(ImporterAdmin, AFinishedImportLeavesNothingInTheSharedRecords)
{
    // What the readers, the optimizer and the writer share holds one import:
    // once ImportFile returns, true or false, none of it is left (no mesh
    // buffers or scene lists kept in memory, no pointer to the layer), and
    // only the list of skipped entities stays for the caller.
    CTestWorld World({"Sector_A"});
    ASSERT_TRUE(World.IsActivated());
    std::string const strAse = WriteScene("Crate.ase", asewriter::MakeCrateScene());
    std::string const strSce = Physical("data/raw/import/NavTest.sce");
    std::ofstream(strSce, std::ios::binary) << scewriter::Write(scewriter::MakeNavTestScene());
    // Two imports that succeed, and a missing file, refused after the
    // settings were filled.
    struct SCase
    {
        std::string strFile;
        bool        bResult;
    } const arrCases[] = {{strAse, true}, {strSce, true}, {strAse + ".missing.ase", false}};
    for (SCase const & Case : arrCases)
    {
        iCImporterAdmin Admin;
        ASSERT_TRUE(Admin.Create());
        Admin.SetWorld(&World.World());
        Admin.SetDynamicLayer(World.Layer("Sector_A"));
        EXPECT_EQ(Admin.ImportFile(bCString(Case.strFile.c_str())) != 0, Case.bResult) << Case.strFile;
        iSImportSettings const &    Settings  = iSImportSettings::GetInstance();
        iSImportMeshBuffers const & Buffers   = iSImportMeshBuffers::GetInstance();
        iSImportSceneData const &   Scene     = iSImportSceneData::GetInstance();
        iSOptimizedMesh const &     Optimized = iSOptimizedMesh::GetInstance();
        EXPECT_EQ(Settings.m_pWorld, nullptr) << Case.strFile;
        EXPECT_EQ(Settings.m_pDynamicLayer, nullptr) << Case.strFile;
        EXPECT_TRUE(Settings.m_strFileName.IsEmpty()) << Case.strFile;
        EXPECT_EQ(Settings.m_arrImportedEntityNames.GetCount(), 0) << Case.strFile;
        EXPECT_EQ(Buffers.m_dwChannels, 0u) << Case.strFile;
        EXPECT_EQ(Buffers.m_arrCorners.GetCount(), 0) << Case.strFile;
        EXPECT_EQ(Buffers.m_arrPositionSets.GetCount(), 0) << Case.strFile;
        EXPECT_EQ(Scene.m_arrMaterialLists.GetCount(), 0) << Case.strFile;
        EXPECT_EQ(Scene.m_arrZones.GetCount(), 0) << Case.strFile;
        EXPECT_TRUE(Scene.m_strMeshName.IsEmpty()) << Case.strFile;
        EXPECT_EQ(Optimized.m_arrIndices.GetCount(), 0) << Case.strFile;
        EXPECT_EQ(Optimized.m_arrPositionSets.GetCount(), 0) << Case.strFile;
        // The reader stays with its admin until the next import or Destroy.
        EXPECT_NE(Admin.GetReader(), nullptr) << Case.strFile;
    }
}

TEST_F(ImporterAdmin, TheProgressNamesEachGroupWithItsItemsAndEachMeshAsItIsRead)
{
    // Keeps the progress as "<group> <items>" and "mesh <i>/<n> <name>".
    class CProgressRecorder : public CTraceRecorder
    {
    public:
        void OnPassGroup(char const * a_pcGroup, TSU32 a_u32Items) override
        {
            m_arrProgress.push_back(std::string(a_pcGroup) + " " + std::to_string(a_u32Items));
        }
        void OnMeshPass(TSU32 a_u32Index, TSU32 a_u32Count, bCString const & a_strName) override
        {
            std::string const strName(a_strName.GetText());
            m_arrProgress.push_back("mesh " + std::to_string(a_u32Index) + "/" + std::to_string(a_u32Count) + " " +
                                    strName.substr(strName.find_last_of('/') + 1));
        }
        std::vector<std::string> m_arrProgress;
    };
    CTestWorld World({"Sector_A"});
    ASSERT_TRUE(World.IsActivated());
    std::string const strFile = WriteScene("Crate.ase", asewriter::MakeCrateScene());
    CProgressRecorder Progress;
    iCImporterAdmin   Admin;
    ASSERT_TRUE(Admin.Create());
    Admin.SetWorld(&World.World());
    Admin.SetDynamicLayer(World.Layer("Sector_A"));
    ASSERT_TRUE(Admin.ImportFile(bCString(strFile.c_str())));
    // Groups without items say nothing (no splines, entity groups or dynamic entities here).
    EXPECT_EQ(Progress.m_arrProgress,
              (std::vector<std::string>{"materials 2", "meshes 1", "mesh 0/1 Crate", "geometry entities 1"}));
    // A missing file reports no group.
    Progress.m_arrProgress.clear();
    EXPECT_FALSE(Admin.ImportFile(bCString((strFile + ".missing.ase").c_str())));
    EXPECT_TRUE(Progress.m_arrProgress.empty());
}

TEST_F(ImporterAdmin, AMissingFileWithEntityDeleteLeavesTheLayerAndItsFilesAlone)
{
    CTestWorld World({"Sector_A"});
    ASSERT_TRUE(World.IsActivated());
    gCDynamicLayer * pLayer = World.Layer("Sector_A");
    ASSERT_NE(pLayer, nullptr);
    eCDynamicEntity * pKeep = pLayer->CreateDynamicEntity();
    ASSERT_NE(pKeep, nullptr);
    pKeep->SetName(bCString("Keep"));
    std::string const strDir = Physical("data/raw/import/");
    std::filesystem::create_directories(strDir);

    CTraceRecorder  Trace;
    iCImporterAdmin Admin;
    ASSERT_TRUE(Admin.Create());
    Admin.SetWorld(&World.World());
    Admin.SetDynamicLayer(pLayer);
    Admin.EnableEntityDelete(TSTrue);
    for (char const * pcName : {"missing.ase", "missing.sce"})
    {
        EXPECT_FALSE(Admin.ImportFile(bCString((strDir + pcName).c_str()))) << pcName;
        EXPECT_NE(AdminEntity(pLayer, "Keep"), nullptr) << pcName;
        EXPECT_FALSE(Trace.Has("Succeeded import process")) << pcName;
    }
    // A file without the identification line is refused the same way.
    std::ofstream(strDir + "plain.ase") << "no export here\n";
    EXPECT_FALSE(Admin.ImportFile(bCString((strDir + "plain.ase").c_str())));
    EXPECT_NE(AdminEntity(pLayer, "Keep"), nullptr);
}

TEST_F(ImporterAdmin, EntityDeleteRemovesWhatTheImportNoLongerMadeAndKeepsItsChildrenInOrder)
{
    CTestWorld World({"Sector_A"});
    ASSERT_TRUE(World.IsActivated());
    gCDynamicLayer * pLayer = World.Layer("Sector_A");
    ASSERT_NE(pLayer, nullptr);
    // "Gone" is not in the file; its children are, and the import updates them.
    eCDynamicEntity * pOld = pLayer->CreateDynamicEntity();
    ASSERT_NE(pOld, nullptr);
    pOld->SetName(bCString("Gone"));
    eCNode * pParent = pOld->GetParent();
    ASSERT_NE(pParent, nullptr);
    for (char const * pcChild : {"Table", "Barrel"})
    {
        eCDynamicEntity * pChild = pLayer->CreateDynamicEntity();
        ASSERT_NE(pChild, nullptr);
        pChild->SetName(bCString(pcChild));
        ASSERT_TRUE(pOld->AttachChild(pChild)); // moved below the old entity
    }
    std::string const strFile = WriteScene("Props.ase", asewriter::MakePropsScene());
    iCImporterAdmin   Admin;
    ASSERT_TRUE(Admin.Create());
    Admin.SetWorld(&World.World());
    Admin.SetDynamicLayer(pLayer);
    Admin.EnableEntityDelete(TSTrue);
    ASSERT_TRUE(Admin.ImportFile(bCString(strFile.c_str())));
    EXPECT_EQ(AdminEntity(pLayer, "Gone"), nullptr);
    // The children are the former parent's now, Table still before Barrel.
    std::vector<std::string> arrOrder;
    for (eCNode * pNode = pParent->GetFirstChild(); pNode; pNode = pNode->GetNextNeighbour())
        if (auto * pEntity = dynamic_cast<eCDynamicEntity *>(pNode))
            if (!pEntity->IsKilled() &&
                (pEntity->GetName() == bCString("Table") || pEntity->GetName() == bCString("Barrel")))
                arrOrder.push_back(pEntity->GetName().GetText());
    EXPECT_EQ(arrOrder, (std::vector<std::string>{"Table", "Barrel"}));
    // The collision object made a collision mesh and no entity.
    EXPECT_TRUE(Exists("#K4:/Data/common/physics/Barrel_COL._xcom"));
    EXPECT_EQ(AdminEntity(pLayer, "Barrel_COL"), nullptr);
}

TEST_F(ImporterAdmin, TheGuardRefusesASecondImportWhileOneRuns)
{
    // The nested import is started from the mesh convert callback, which
    // the writer calls while the first import runs.
    static TSBool      s_bNested = TSTrue;
    static std::string s_strFile;
    s_strFile = WriteScene("Crate.ase", asewriter::MakeCrateScene());
    iCImporterAdmin Admin;
    ASSERT_TRUE(Admin.Create());
    Admin.EnableGeomEntityWrite(TSFalse);
    Admin.SetMeshConvertCallback(
        [](bCString const &)
        {
            iCImporterAdmin Nested;
            Nested.Create();
            s_bNested = Nested.ImportFile(bCString(s_strFile.c_str()));
        });
    EXPECT_FALSE(iCImporterAdmin::IsImportRunning());
    ASSERT_TRUE(Admin.ImportFile(bCString(s_strFile.c_str())));
    EXPECT_FALSE(s_bNested);
    EXPECT_FALSE(iCImporterAdmin::IsImportRunning());
    // The first import was not disturbed: its mesh is there.
    EXPECT_TRUE(Exists("#K4:/Data/common/meshes/Crate/Crate._xmsh"));
}

TEST_F(ImporterAdmin, AReplaceImportRunsOnlyTheGeometryGroupAndSkipsWhatHasNoCompiledMesh)
{
    CTestWorld World({"Sector_A"});
    ASSERT_TRUE(World.IsActivated());
    gCDynamicLayer * pLayer = World.Layer("Sector_A");
    ASSERT_NE(pLayer, nullptr);
    std::string const strFile = WriteScene("REPLACE_Props.ase", asewriter::MakePropsScene());
    iCImporterAdmin   Admin;
    ASSERT_TRUE(Admin.Create());
    Admin.SetWorld(&World.World());
    Admin.SetDynamicLayer(pLayer);
    ASSERT_TRUE(Admin.ImportFile(bCString(strFile.c_str())));
    // No material or mesh group ran.
    EXPECT_FALSE(Exists("#K4:/Data/common/materials/Stone_Wall._xmat"));
    EXPECT_FALSE(Exists("#K4:/Data/common/meshes/REPLACE_Props/Barrel._xmsh"));
    EXPECT_EQ(AdminEntity(pLayer, "Barrel"), nullptr);
    // The file's one group has no compiled mesh: listed as empty, no entity made for it.
    EXPECT_EQ(iCImporterAdmin::GetListOfEmptyEntites().GetCount(), 1);
    EXPECT_TRUE(AdminEntities(pLayer).size() <= 1u); // at most the layer's unnamed first entity
}

TEST_F(ImporterAdmin, TheMeshImporterRefusesWithoutItsPathsAndReadsThePathItIsGiven)
{
    iCMeshImporter Importer;
    EXPECT_TRUE(Importer.Create());
    EXPECT_FALSE(Importer.Process()); // no import file path
    Importer.SetImportFilePath(bCString("x.ase"));
    EXPECT_FALSE(Importer.Process()); // no mesh file path
    Importer.SetMeshFilePath(bCString("#K4:/Data/common/meshes/"));
    EXPECT_FALSE(Importer.Process()); // static entities without a layer name and sector

    // The file lies in the working folder, but the paths given name no file
    // of the volume: a bare name the volume does not know, a virtual path,
    // and a physical one in another folder. Each is a fault and no mesh.
    std::string const strFile = WriteScene("Crate.ase", asewriter::MakeCrateScene());
    {
        // The working folder is the process's again when the block ends.
        CScopedCurrentFolder const Current;
        std::filesystem::current_path(std::filesystem::path(strFile).parent_path());
        std::string const strElsewhere =
            (std::filesystem::path(strFile).parent_path().parent_path() / "Crate.ase").string();
        for (std::string const & strPath :
             {std::string("Crate.ase"), std::string("#K4:/Somewhere/Else/Crate.ase"), strElsewhere})
        {
            FaultCapture Faults;
            Importer.SetImportFilePath(bCString(strPath.c_str()));
            Importer.FillImportMeshValues();
            EXPECT_FALSE(Importer.ProcessMeshOnly()) << strPath;
            EXPECT_TRUE(Faults.Reported(("iCASEFileReader: import file \"" + strPath + "\" is not there").c_str()))
                << strPath << g_strReport;
            EXPECT_FALSE(Exists("#K4:/Data/common/meshes/Crate/Crate._xmsh")) << strPath;
        }
    }

    // The file's own path, from any working folder: converted.
    Importer.SetImportFilePath(bCString(strFile.c_str()));
    Importer.FillImportMeshValues();
    EXPECT_TRUE(Importer.ProcessMeshOnly());
    EXPECT_TRUE(Exists("#K4:/Data/common/meshes/Crate/Crate._xmsh"));

    // Copy construction gives the defaults, assignment copies everything.
    Importer.SetLayerName(bCString("Props"));
    Importer.SetCellSize(100.0f);
    iCMeshImporter Copy(Importer);
    EXPECT_TRUE(Copy.GetLayerName().IsEmpty());
    EXPECT_FLOAT_EQ(Copy.GetCellSize(), 5000.0f);
    EXPECT_FALSE(Copy.GetCellifiedMeshName().IsEmpty());
    iCMeshImporter Assigned;
    Assigned = Importer;
    EXPECT_STREQ(Assigned.GetLayerName().GetText(), "Props");
    EXPECT_FLOAT_EQ(Assigned.GetCellSize(), 100.0f);
    EXPECT_TRUE(Assigned.CopyFrom(Copy));
    EXPECT_STREQ(Assigned.GetLayerName().GetText(), "Props"); // CopyFrom copies nothing
}

TEST_F(ImporterAdmin, TheMeshImporterReusesALayerByNameAndListsTheLayersItMade)
{
    CTestWorld World({"Sector_A"});
    ASSERT_TRUE(World.IsActivated());
    gCSector * pSector = World.Sector("Sector_A");
    ASSERT_NE(pSector, nullptr);
    std::string const strFile = WriteScene("Crate.ase", asewriter::MakeCrateScene());
    iCMeshImporter    Importer;
    Importer.Create();
    Importer.SetImportFilePath(bCString(strFile.c_str()));
    Importer.FillImportSceneValues(TSTrue);
    Importer.SetMeshFilePath(bCString("#K4:/Data/common/meshes/"));
    Importer.SetSector(pSector);
    Importer.SetEntityUpdate(TSFalse);
    Importer.SetLayerName(bCString("Props_A"));
    TSBool const bFirst = Importer.Process();
    Importer.SetLayerName(bCString("Props_B"));
    TSBool const bSecond = Importer.Process();
    Importer.SetEntityUpdate(TSTrue);
    TSI32 const  iLayers = pSector->GetDynamicLayerCount();
    TSBool const bThird  = Importer.Process(); // the existing layer of that name
    EXPECT_TRUE(bFirst);
    EXPECT_TRUE(bSecond);
    EXPECT_TRUE(bThird);
    ASSERT_EQ(Importer.GetCreatedLayers().GetCount(), 2);
    EXPECT_EQ(pSector->GetDynamicLayerCount(), iLayers);
    gCDynamicLayer * pB = pSector->GetDynamicLayer(bCString("Props_B"));
    ASSERT_NE(pB, nullptr);
    EXPECT_EQ(Importer.GetCreatedLayers()[1], pB);
    EXPECT_NE(AdminEntity(pB, "Crate"), nullptr);
    EXPECT_STREQ(pB->GetOriginImportName().GetText(), strFile.c_str());
}

TEST_F(ImporterAdmin, TheMeshImporterWritesANavigationScenesEntitiesOnlyWhenAsked)
{
    CTestWorld World({"Sector_A"});
    ASSERT_TRUE(World.IsActivated());
    gCSector * pSector = World.Sector("Sector_A");
    ASSERT_NE(pSector, nullptr);
    std::string const strFile = Physical("data/raw/import/NavTest.sce");
    std::filesystem::create_directories(std::filesystem::path(strFile).parent_path());
    std::ofstream(strFile, std::ios::binary) << scewriter::Write(scewriter::MakeNavTestScene());
    // The world makes navigation entities in its system layer.
    auto const Zones = [&]()
    {
        TSI32 iZones = 0;
        for (eCDynamicEntity * pEntity : AdminEntities(World.World().GetSystemLayer()))
            iZones += pEntity->GetPropertySet(eEPropertySetType_NavZone) ? 1 : 0;
        return iZones;
    };
    TSI32 const iBefore = Zones();
    struct SCase
    {
        TSBool       bWrite;
        char const * pcLayer;
        bool         bZones;
    } const arrCases[] = {{TSFalse, "Nav_Off", false}, {TSTrue, "Nav_On", true}};
    for (SCase const & Case : arrCases)
    {
        iCMeshImporter Importer;
        Importer.Create();
        EXPECT_FALSE(Importer.GetWriteDynamicEntities()); // off unless asked
        Importer.SetImportFilePath(bCString(strFile.c_str()));
        Importer.FillImportSceneValues(TSFalse);
        Importer.SetMeshFilePath(bCString("#K4:/Data/common/meshes/"));
        Importer.SetSector(pSector);
        Importer.SetLayerName(bCString(Case.pcLayer));
        Importer.SetWriteDynamicEntities(Case.bWrite);
        iCMeshImporter Assigned;
        Assigned = Importer;
        EXPECT_EQ(Assigned.GetWriteDynamicEntities(), Case.bWrite) << Case.pcLayer;
        TSI32 const iZones = Zones();
        EXPECT_TRUE(Importer.Process()) << Case.pcLayer;
        EXPECT_EQ(Zones() > iZones, Case.bZones) << Case.pcLayer;
    }
    EXPECT_GT(Zones(), iBefore);
}

namespace
{
    // Every file under the folder, by its path below it, with its bytes.
    std::map<std::string, std::string> FilesBelow(std::string const & a_strRoot)
    {
        std::map<std::string, std::string> mapFiles;
        for (auto const & Entry : std::filesystem::recursive_directory_iterator(a_strRoot))
            if (Entry.is_regular_file())
            {
                std::ifstream File(Entry.path(), std::ios::binary);
                mapFiles[std::filesystem::relative(Entry.path(), a_strRoot).string()] =
                    std::string(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
            }
        return mapFiles;
    }
} // namespace

TEST_F(ImporterAdmin, ANavigationSceneImportedWithItsKeptWeldsWritesWhatAColdImportWrites)
{
    CTestWorld World({"Sector_A"});
    ASSERT_TRUE(World.IsActivated());
    gCSector * pSector = World.Sector("Sector_A");
    ASSERT_NE(pSector, nullptr);
    std::string const strFile = Physical("data/raw/import/NavTest.sce");
    std::filesystem::create_directories(std::filesystem::path(strFile).parent_path());
    std::ofstream(strFile, std::ios::binary) << scewriter::Write(scewriter::MakeNavTestScene());
    auto const Import = [&](bool a_bCold)
    {
        if (a_bCold)
            g_ForgetKeptWelds();
        // What the last import wrote goes first: a file it did not write
        // again cannot pass for one written right.
        std::error_code Error;
        std::filesystem::remove_all(Physical("data/common/meshes/NavTest"), Error);
        for (auto const & Entry : std::filesystem::directory_iterator(Physical("data/common/materials")))
            if (Entry.path().filename().string().rfind("NavProto_SCE_", 0) == 0)
                std::filesystem::remove(Entry.path(), Error);
        iCMeshImporter Importer;
        Importer.Create();
        Importer.SetImportFilePath(bCString(strFile.c_str()));
        Importer.FillImportSceneValues(TSFalse);
        Importer.SetMeshFilePath(bCString("#K4:/Data/common/meshes/"));
        Importer.SetSector(pSector);
        Importer.SetLayerName(bCString("Nav_Kept"));
        Importer.SetReplaceOldMeshFiles(TSTrue);
        Importer.SetReplaceOldMaterialFiles(TSTrue);
        EXPECT_TRUE(Importer.Process());
        return FilesBelow(Physical("data"));
    };
    // The warm import (the welds kept) writes the files the cold one wrote,
    // each mesh byte for byte but for its header's time stamp (bytes 24 to
    // 31); the materials hold ids made new on every run, so of them only the
    // sizes are compared.
    auto const mapCold = Import(true);
    auto const mapWarm = Import(false);
    EXPECT_GE(g_ForgetKeptWelds(), 4); // the four prototype meshes at least
    ASSERT_EQ(mapWarm.size(), mapCold.size());
    TSI32 iMeshes = 0;
    for (auto const & [strPath, strCold] : mapCold)
    {
        auto const itWarm = mapWarm.find(strPath);
        ASSERT_NE(itWarm, mapWarm.end()) << strPath;
        std::string const & strWarm = itWarm->second;
        ASSERT_EQ(strWarm.size(), strCold.size()) << strPath;
        if (strPath.find("._xmsh") == std::string::npos)
            continue;
        iMeshes += strPath.rfind("common/meshes/NavTest/", 0) == 0 ? 1 : 0;
        for (std::size_t i = 0; i < strCold.size(); ++i)
            if (i < 24 || i >= 32)
                ASSERT_EQ(strWarm[i], strCold[i]) << strPath << " at byte " << i;
    }
    EXPECT_EQ(iMeshes, 9); // the prototypes, the zones, the rock and the paths
}

TEST_F(ImporterAdmin, AKeptMaterialFileStaysUntilItsRecordTheShaderPoolOrTheFileOnDiskChanges)
{
    CTestWorld World({"Sector_A"});
    ASSERT_TRUE(World.IsActivated());
    gCDynamicLayer * pLayer = World.Layer("Sector_A");
    ASSERT_NE(pLayer, nullptr);
    asewriter::SScene Scene   = asewriter::MakeCrateScene();
    std::string const strFile = WriteScene("Crate.ase", Scene);
    std::string const strSide = Physical("data/common/materials/Crate_Side._xmat");
    std::string const strLid  = Physical("data/common/materials/Crate_Lid._xmat");
    auto const        Read    = [](std::string const & a_strPath)
    {
        std::ifstream File(a_strPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
    };
    auto const Import = [&]()
    {
        iCImporterAdmin Admin;
        EXPECT_TRUE(Admin.Create());
        Admin.SetWorld(&World.World());
        Admin.SetDynamicLayer(pLayer);
        Admin.EnableReplaceOldMaterialFiles(TSTrue);
        EXPECT_TRUE(Admin.ImportFile(bCString(strFile.c_str())));
        return std::make_pair(Read(strSide), Read(strLid));
    };
    // Every build gives its shader elements new ids, so a file of the same
    // bytes was not built again.
    g_ForgetKeptMaterialFiles();
    auto const Cold = Import();
    ASSERT_GT(Cold.first.size(), 40u);
    ASSERT_GT(Cold.second.size(), 40u);
    EXPECT_EQ(Import(), Cold) << "kept: the cold import's files as they were";

    // A file changed on disk and a file removed are built and written again.
    std::string strDamaged = Cold.first;
    strDamaged[strDamaged.size() / 2] ^= 0x5A;
    std::ofstream(strSide, std::ios::binary | std::ios::trunc) << strDamaged;
    std::filesystem::remove(strLid);
    auto const Mended = Import();
    EXPECT_EQ(Mended.first.size(), Cold.first.size());
    EXPECT_NE(Mended.first, strDamaged);
    EXPECT_NE(Mended.first, Cold.first) << "built again";
    EXPECT_EQ(Mended.second.size(), Cold.second.size());
    EXPECT_NE(Mended.second, Cold.second) << "built again";
    EXPECT_EQ(Import(), Mended);

    // A changed record builds its file again, the other stays.
    Scene.m_arrMaterials[0].m_arrSubMaterials[0].m_vecDiffuse = {0.2f, 0.6f, 0.4f};
    WriteScene("Crate.ase", Scene);
    auto const Changed = Import();
    EXPECT_NE(Changed.first, Mended.first);
    EXPECT_EQ(Changed.second, Mended.second);

    // Shader pools read again (a quality change and back) may lack the kept
    // files' variants: both are built again.
    eCShaderMaterialAdmin * pShaders = eCShaderMaterialAdmin::GetInstance();
    ASSERT_NE(pShaders, nullptr);
    TSI32 const iQuality = pShaders->GetQuality();
    pShaders->SetQuality(iQuality == 0 ? 1 : 0);
    pShaders->SetQuality(iQuality);
    auto const Reread = Import();
    EXPECT_NE(Reread.first, Changed.first);
    EXPECT_NE(Reread.second, Changed.second);
    EXPECT_EQ(g_ForgetKeptMaterialFiles(), 2);
}

namespace
{
    // The meshes the import reports as converted, in order.
    std::vector<std::string> & ConvertedMeshes()
    {
        static std::vector<std::string> s_arrNames;
        return s_arrNames;
    }
} // namespace

TEST_F(ImporterAdmin, AKeptMeshFileStaysUntilItsMeshOrTheFileOnDiskChanges)
{
    CTestWorld World({"Sector_A"});
    ASSERT_TRUE(World.IsActivated());
    gCDynamicLayer * pLayer = World.Layer("Sector_A");
    ASSERT_NE(pLayer, nullptr);
    asewriter::SScene Scene   = asewriter::MakeCrateScene();
    std::string const strFile = WriteScene("Crate.ase", Scene);
    std::string const strMesh = Physical("data/common/meshes/Crate/Crate._xmsh");
    auto const        Import  = [&]()
    {
        ConvertedMeshes().clear();
        iCImporterAdmin Admin;
        EXPECT_TRUE(Admin.Create());
        Admin.SetWorld(&World.World());
        Admin.SetDynamicLayer(pLayer);
        Admin.SetMeshConvertCallback([](bCString const & a_strName)
                                     { ConvertedMeshes().push_back(a_strName.GetText()); });
        EXPECT_TRUE(Admin.ImportFile(bCString(strFile.c_str())));
        std::ifstream File(strMesh, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
    };
    // Bytes 24 to 31 are the header's time stamp: a file written again has
    // a new one.
    auto const Body = [](std::string a_strBytes)
    {
        if (a_strBytes.size() >= 32)
            a_strBytes.replace(24, 8, 8, '\0');
        return a_strBytes;
    };
    g_ForgetKeptMeshFiles();
    std::string const strCold = Import();
    ASSERT_GT(strCold.size(), 40u);
    std::vector<std::string> const arrConverted = ConvertedMeshes();
    EXPECT_EQ(arrConverted, std::vector<std::string>{"Crate._xmsh"});
    EXPECT_EQ(Import(), strCold) << "kept: not written again";
    EXPECT_EQ(ConvertedMeshes(), arrConverted) << "and still reported";
    EXPECT_NE(AdminEntity(pLayer, "Crate"), nullptr);

    // A file changed on disk is written again, as a cold build writes it.
    std::string strDamaged = strCold;
    strDamaged[strDamaged.size() / 2] ^= 0x5A;
    std::ofstream(strMesh, std::ios::binary | std::ios::trunc) << strDamaged;
    std::string const strMended = Import();
    EXPECT_NE(strMended, strCold) << "written again";
    EXPECT_EQ(Body(strMended), Body(strCold));

    // A moved vertex builds the mesh again; the first mesh again is the
    // cold build's file.
    asewriter::SScene Moved = Scene;
    for (asewriter::SObject & Object : Moved.m_arrObjects)
        if (Object.m_enuKind == asewriter::SObject::EKind_Mesh && !Object.m_Mesh.m_arrVertices.empty())
            Object.m_Mesh.m_arrVertices[0][0] += 0.25f;
    WriteScene("Crate.ase", Moved);
    std::string const strMoved = Import();
    EXPECT_EQ(strMoved.size(), strCold.size());
    EXPECT_NE(Body(strMoved), Body(strCold));
    WriteScene("Crate.ase", Scene);
    std::string const strAgain = Import();
    EXPECT_EQ(Body(strAgain), Body(strCold));

    // The check reads the kept path's own file: a file of the same name
    // and bytes in another folder does not stand in for it once it is
    // removed, and the mesh is written again.
    eCVirtualFileSystem & Files = eCVirtualFileSystem::GetInstance();
    ASSERT_TRUE(Files.MakeDir("#K4:/Data/common/meshes/Other"));
    ASSERT_TRUE(
        Files.CopyFileA("#K4:/Data/common/meshes/Crate/Crate._xmsh", "#K4:/Data/common/meshes/Other/Crate._xmsh"));
    ASSERT_TRUE(Files.DeleteFileA("#K4:/Data/common/meshes/Crate/Crate._xmsh"));
    EXPECT_EQ(Body(Import()), Body(strCold)) << "written again";
    EXPECT_EQ(g_ForgetKeptMeshFiles(), 1);
}

TEST_F(ImporterAdmin, MeshConversionWritesMeshesWithoutMaterialsWhenAskedTo)
{
    // From another folder than the working one.
    std::string const    strFile = WriteScene("Crate.ase", asewriter::MakeCrateScene());
    iCResourceCompiler   Compiler;
    bTObjArray<bCString> arrFiles;
    arrFiles.Add(bCString(strFile.c_str()));
    TSBool const bResult = Compiler.ConvertMeshes(arrFiles, TSFalse, TSTrue);
    EXPECT_TRUE(bResult);
    // The conversion names the compiled-mesh path itself: the meshes are written.
    EXPECT_TRUE(Exists("#K4:/Data/common/meshes/Crate/Crate._xmsh"));
    EXPECT_FALSE(Exists("#K4:/Data/common/materials/Crate_Side._xmat"));
}

TEST_F(ImporterAdmin, AMeshConversionOfAFileThatIsNotThereFailsWithAFault)
{
    // The second file is missing; the first is converted all the same.
    std::string const    strFile    = WriteScene("Crate.ase", asewriter::MakeCrateScene());
    std::string const    strMissing = (std::filesystem::path(strFile).parent_path() / "Barrel.ase").string();
    iCResourceCompiler   Compiler;
    bTObjArray<bCString> arrFiles;
    arrFiles.Add(bCString(strFile.c_str()));
    arrFiles.Add(bCString(strMissing.c_str()));
    FaultCapture Faults;
    EXPECT_FALSE(Compiler.ConvertMeshes(arrFiles, TSFalse, TSTrue));
    EXPECT_TRUE(Faults.Reported(("import file \"" + strMissing + "\" is not there").c_str())) << g_strReport;
    EXPECT_TRUE(Exists("#K4:/Data/common/meshes/Crate/Crate._xmsh"));
    EXPECT_FALSE(Exists("#K4:/Data/common/meshes/Barrel/Barrel._xmsh"));
}
