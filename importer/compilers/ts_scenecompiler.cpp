#include "importer/compilers/ts_scenecompiler.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "bedrock/kernel/ts_commandline.h"
#include "bedrock/kernel/ts_messageadmin.h"
#include "bedrock/math/ts_matrix.h"
#include "engine/app/ts_application.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"
#include "engine/components/scene/core/ts_contextbase.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/components/scene/ts_entityadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/core/ts_engineoptions.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "engine/io/physical/ts_configfile.h"
#include "game/interaction/ts_clock_ps.h"
#include "game/layers/ts_dynamiclayer.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/world/ts_project.h"
#include "game/world/ts_sector.h"
#include "game/world/ts_workspace.h"
#include "game/world/ts_world.h"
#include "importer/compilers/ts_physicalfolders.h"

namespace
{
    // Every CleanWorld of the process adds to it; never reset.
    TSI32 s_iSceneCompilerDeletedEntities = 0;

    // (count - index) / count in percent, for the sector walks that run
    // from the last sector to the first.
    double SceneCompilerPercent(TSI32 a_iIndex, TSI32 a_iCount)
    {
        return a_iCount > 0 ? static_cast<double>(static_cast<TSF32>(a_iCount - a_iIndex) /
                                                  static_cast<TSF32>(a_iCount) * 100.0f)
                            : 0.0;
    }

    eCEntity * SceneCompilerLayerRoot(gCLayerBase * a_pLayer)
    {
        eCContextBase * pContext = a_pLayer ? a_pLayer->GetContext() : nullptr;
        eCNode *        pGraph   = pContext ? pContext->GetGraph() : nullptr;
        return pGraph ? pGraph->QueryEntity() : nullptr;
    }

    void SceneCompilerKillEntities()
    {
        if (eCSceneAdmin * pAdmin = eCSceneAdmin::GetInstance())
            pAdmin->GetAccessToEntityAdmin().KillEntities();
    }

    bCMatrix const & SceneCompilerWorldMatrix(eCEntity * a_pEntity)
    {
        eCGeometryEntity * pGeometry = a_pEntity->QueryGeometryEntity();
        return pGeometry ? pGeometry->GetWorldMatrix() : bCMatrix::GetIdentity();
    }

    TSBool SceneCompilerMatricesAgree(bCMatrix const & a_matA, bCMatrix const & a_matB)
    {
        TSF32 const fLimit = 0.0001f;
        return (a_matA.GetXAxis() - a_matB.GetXAxis()).GetMagnitude() < fLimit &&
               (a_matA.GetYAxis() - a_matB.GetYAxis()).GetMagnitude() < fLimit &&
               (a_matA.GetZAxis() - a_matB.GetZAxis()).GetMagnitude() < fLimit &&
               (a_matA.GetTranslation() - a_matB.GetTranslation()).GetMagnitude() < fLimit;
    }

    // Pre-order over a subtree, without recursion: deep trees must not
    // exhaust the stack.
    template <typename F> void SceneCompilerPreOrder(eCNode * a_pRoot, F && a_Visit)
    {
        std::vector<eCNode *> arrStack;
        if (a_pRoot)
            arrStack.push_back(a_pRoot);
        while (!arrStack.empty())
        {
            eCNode * pNode = arrStack.back();
            arrStack.pop_back();
            if (eCEntity * pEntity = pNode->QueryEntity())
                a_Visit(pEntity);
            std::size_t const uFirst = arrStack.size();
            for (eCNode * pChild = pNode->GetFirstChild(); pChild; pChild = pChild->GetNextNeighbour())
                arrStack.push_back(pChild);
            std::reverse(arrStack.begin() + static_cast<std::ptrdiff_t>(uFirst), arrStack.end());
        }
    }

    // An entity of the duplicate index and the position of its layer in the
    // sweep order.
    struct SDuplicateCandidate
    {
        eCEntity *  m_pEntity;
        std::size_t m_uLayer;
    };

    // The entities of every swept layer by (name, creator): a duplicate test
    // looks at the entities of its own name only, so that a large world is
    // not compared pairwise, and an entity whose name no other shares is
    // tested once instead of once per layer. Entities killed already are
    // left out (they are no candidates and may go at the next deletion).
    class CDuplicateIndex
    {
    public:
        using CCandidates = std::vector<SDuplicateCandidate>;

        void Add(eCEntity * a_pRoot, std::size_t a_uLayer)
        {
            SceneCompilerPreOrder(a_pRoot,
                                  [this, a_uLayer](eCEntity * a_pEntity)
                                  {
                                      if (!a_pEntity->IsKilled())
                                          m_mapEntities[Key(a_pEntity)].push_back({a_pEntity, a_uLayer});
                                  });
        }
        CCandidates * Find(eCEntity * a_pEntity)
        {
            auto const It = m_mapEntities.find(Key(a_pEntity));
            return It == m_mapEntities.end() ? nullptr : &It->second;
        }
        // Whether a living entity of the layer with a parent has the
        // entity's name, creator and world matrix.
        static TSBool HasDuplicateIn(eCEntity * a_pEntity, CCandidates const & a_arrCandidates, std::size_t a_uLayer)
        {
            bCMatrix const & matEntity = SceneCompilerWorldMatrix(a_pEntity);
            for (SDuplicateCandidate const & Candidate : a_arrCandidates)
                if (Candidate.m_uLayer == a_uLayer && Candidate.m_pEntity != a_pEntity &&
                    !Candidate.m_pEntity->IsKilled() && Candidate.m_pEntity->HasParent() &&
                    SceneCompilerMatricesAgree(matEntity, SceneCompilerWorldMatrix(Candidate.m_pEntity)))
                    return TSTrue;
            return TSFalse;
        }
        // Drops an entity that is about to be deleted (compared by address
        // only: it may be gone already).
        static void Forget(CCandidates & a_arrCandidates, eCEntity const * a_pEntity)
        {
            a_arrCandidates.erase(std::remove_if(a_arrCandidates.begin(), a_arrCandidates.end(),
                                                 [a_pEntity](SDuplicateCandidate const & a_Candidate)
                                                 { return a_Candidate.m_pEntity == a_pEntity; }),
                                  a_arrCandidates.end());
        }

    private:
        static std::string Key(eCEntity * a_pEntity)
        {
            std::string strKey(a_pEntity->GetName().GetText());
            strKey += '\n';
            strKey += std::to_string(reinterpret_cast<std::uintptr_t>(a_pEntity->GetCreator()));
            return strKey;
        }
        std::unordered_map<std::string, CCandidates> m_mapEntities;
    };

    // An entity of the swept layer that shares its name and creator with
    // another one, and the entities it shares them with.
    struct SDuplicateSuspect
    {
        eCEntity *                     m_pEntity;
        CDuplicateIndex::CCandidates * m_pCandidates;
    };
} // namespace

iCSceneCompiler::iCSceneCompiler()
{
    // Before the configuration is loaded this reads the default.
    m_iEntitiesPerLeaf = eSSceneOptions::GetInstance().m_EntitiesPerLeaf.Get();
}

iCSceneCompiler::~iCSceneCompiler() = default;

TSU16 iCSceneCompiler::GetVersion() const
{
    return 1;
}

bEResult iCSceneCompiler::Create()
{
    bCObjectRefBase::Create();
    m_iEntitiesPerLeaf = eSSceneOptions::GetInstance().m_EntitiesPerLeaf.Get();
    return bEResult_Ok;
}

void iCSceneCompiler::Destroy()
{
    m_iEntitiesPerLeaf    = 12;
    m_bCompileSuccessfull = TSTrue;
    bCObjectRefBase::Destroy();
}

TSI32 iCSceneCompiler::GetDeletedEntityCount()
{
    return s_iSceneCompilerDeletedEntities;
}

iECompilerRun iCSceneCompiler::GetRunState() const
{
    if (!m_bAsked)
        return iECompilerRun_Idle;
    return m_bFailed ? iECompilerRun_Failed : iECompilerRun_Ok;
}

TSBool iCSceneCompiler::ParseCommandLine(bCCommandLine const & a_CommandLine)
{
    using namespace iNCompilerOption;
    m_bAsked =
        g_HasCompilerOption(a_CommandLine, g_pcPackFilePathes) || g_HasCompilerOption(a_CommandLine, g_pcCompileWorld);
    m_bFailed = TSFalse;
    if (!gCProject::GetCurrentProject())
    {
        TS_SILENTLOG_ERR("No project found. Parsing commandline for scenecompiler aborted !");
        m_bFailed = m_bAsked;
        return TSFalse;
    }
    if (g_HasCompilerOption(a_CommandLine, g_pcPackFilePathes))
    {
        TS_SILENTLOG_OUT("packing filepathcache...");
        eCConfigFile Ini;
        Ini.ReadFile(bCString("Compilation.ini"));
        ListPackFilePathes(Ini);
        TS_SILENTLOG_OUT("Filepathcache saved !");
        return TSTrue;
    }
    bCString strWorld;
    if (!g_HasCompilerOption(a_CommandLine, g_pcCompileWorld, &strWorld))
        return TSFalse;
    iECompileOptions const enuOptions = g_GetCompileOptions(a_CommandLine);
    TSBool const           bDelete    = g_HasCompilerOption(a_CommandLine, g_pcDeleteCompilation);
    gCWorkspace *          pWorkspace = gCWorkspace::GetInstance();
    gCProject *            pProject   = pWorkspace ? pWorkspace->GetProject(bCString("Projects")) : nullptr;
    if (!pProject)
    {
        TS_SILENTLOG_ERR("The project \"Projects\" was not found: world %s not compiled", strWorld.GetText());
        m_bFailed = TSTrue;
        return TSFalse;
    }
    pProject->Load();
    bEResult const enuResult = CompileWorld(strWorld, enuOptions, bDelete);
    if (enuResult != bEResult_Ok)
    {
        TS_SILENTLOG_ERR("Compiling world '%s' failed (result %d)", strWorld.GetText(), static_cast<int>(enuResult));
        m_bFailed = TSTrue;
    }
    return TSTrue;
}

bEResult iCSceneCompiler::CompileWorld(bCString const & a_strWorldName, iECompileOptions a_enuOptions, TSBool)
{
    if (a_strWorldName.IsEmpty())
        return static_cast<bEResult>(3);
    TS_SILENTLOG_OUT("Prepare to compile active world: %s...", a_strWorldName.GetText());
    gCSector::EnableSectorSpeedup(TSFalse);
    gCProject * pProject = gCProject::GetCurrentProject();
    if (!pProject)
        return static_cast<bEResult>(0);
    gCWorld * pWorld = pProject->GetWorld(a_strWorldName);
    if (!pWorld)
        return static_cast<bEResult>(3);
    eCApplication * pApp    = eCApplication::GetInstance();
    auto            Compile = [pApp](TSBool a_bOn)
    {
        if (pApp)
            pApp->SetIntoCompilingState(a_bOn);
    };
    TSU32 const u32Options = a_enuOptions;
    if (u32Options & iECompileOptions_PrepareCompilation)
    {
        Compile(TSTrue);
        TS_SILENTLOG_OUT("Activating world...");
        gCSector::EnableSectorActivation(TSFalse);
        pWorld->Activate();
        PrepareCompilation(pWorld);
        gCSector::EnableSectorActivation(TSTrue);
        return bEResult_Ok;
    }
    TS_SILENTLOG_OUT("Activating world: %s", a_strWorldName.GetText());
    Compile(TSTrue);
    pWorld->Activate();
    if (u32Options & iECompileOptions_CompileNavigation)
    {
        Compile(TSTrue);
        bCString strFolder;
        eCArchiveManager::GetInstance().SplitPath(pWorld->GetFilePath(), &strFolder, nullptr, nullptr);
        TS_SILENTLOG_OUT("Compiling navigation secene...");
        if (gCNavigationAdmin * pNavigation = gCNavigationAdmin::GetInstance())
            pNavigation->CompileNavigationScene(TSTrue, strFolder, TSFalse);
        TS_SILENTLOG_OUT("Compiling navigation secene finished !");
    }
    for (TSU32 u32Light :
         {static_cast<TSU32>(iECompileOptions_CompileLightmaps), static_cast<TSU32>(iECompileOptions_CompileLightData)})
        if (u32Options & u32Light)
        {
            Compile(TSFalse);
            if (pApp)
                pApp->GetCurrentCamera();
        }
    if (u32Options & iECompileOptions_CompilePhysicMesh)
    {
        Compile(TSFalse);
        CompilePhysicMeshes(pWorld);
    }
    pProject->Save();
    return bEResult_Ok;
}

void iCSceneCompiler::PrepareCompilation(gCWorld * a_pWorld)
{
    if (!a_pWorld)
        return;
    TSI32 const iCount = a_pWorld->GetSectorCount();
    TS_SILENTLOG_OUT("Prepare compilation for compiled projects folder. World: %s", a_pWorld->GetFileName().GetText());
    TS_SILENTLOG_OUT("We have found %d active sectors. Preparing...", iCount);
    for (TSI32 i = iCount - 1; i >= 0; --i)
    {
        gCSector * pSector = a_pWorld->GetSectorAt(i);
        if (!pSector)
            continue;
        TS_SILENTLOG_OUT("%d out %d prepared (%.2f) -> Sector: %s", iCount - i, iCount, SceneCompilerPercent(i, iCount),
                         pSector->GetFileName().GetText());
        for (TSI32 j = pSector->GetDynamicLayerCount() - 1; j >= 0; --j)
        {
            gCDynamicLayer * pLayer = pSector->GetDynamicLayerAt(j);
            if (!pLayer || !pLayer->IsValid())
                continue;
            pLayer->Load();
            SceneCompilerKillEntities();
            pLayer->Save();
            pLayer->ReleaseData();
        }
    }
}

TSBool iCSceneCompiler::CompilePhysicMeshes(gCWorld * a_pWorld)
{
    if (!a_pWorld)
        return TSFalse;
    TS_SILENTLOG_OUT("Compiling physicmeshes, World:%s", a_pWorld->GetFileName().GetText());
    if (!a_pWorld->IsActive())
    {
        TS_SILENTLOG_ERR("World is not active, can\xB4t compile physicmeshes: %s", a_pWorld->GetFileName().GetText());
        return TSFalse;
    }
    TSI32 const iCount = a_pWorld->GetSectorCount();
    TS_SILENTLOG_OUT("Compiling physicmeshes for %d sectors...", iCount);
    for (TSI32 i = iCount - 1; i >= 0; --i)
    {
        gCSector * pSector = a_pWorld->GetSectorAt(i);
        if (!pSector)
            continue;
        TS_SILENTLOG_OUT("%d out %d compiled (%.2f) -> %s", iCount - i, iCount, SceneCompilerPercent(i, iCount),
                         pSector->GetFileName().GetText());
        for (TSI32 j = pSector->GetDynamicLayerCount() - 1; j >= 0; --j)
            CompilePhysicEntityRecursive(SceneCompilerLayerRoot(pSector->GetDynamicLayerAt(j)));
    }
    TS_SILENTLOG_OUT("Compiling physicmeshes successfully finished !");
    return TSTrue;
}

TSBool iCSceneCompiler::CompilePhysicEntityRecursive(eCEntity * a_pEntity)
{
    if (!a_pEntity)
        return TSFalse;
    std::vector<eCNode *> arrStack{a_pEntity};
    while (!arrStack.empty())
    {
        eCNode * pNode = arrStack.back();
        arrStack.pop_back();
        eCEntity * pEntity = pNode->QueryEntity();
        auto *     pShape =
            pEntity ? dynamic_cast<eCCollisionShape_PS *>(pEntity->GetPropertySet(eEPropertySetType_CollisionShape))
                        : nullptr;
        if (pShape && pShape->HasScalableMesh())
            if (eCGeometryEntity * pGeometry = pEntity->QueryGeometryEntity())
            {
                pGeometry->CreatePhysicObject();
                pGeometry->DestroyPhysicObject();
            }
        std::size_t const uFirst = arrStack.size();
        for (eCNode * pChild = pNode->GetFirstChild(); pChild; pChild = pChild->GetNextNeighbour())
            arrStack.push_back(pChild);
        std::reverse(arrStack.begin() + static_cast<std::ptrdiff_t>(uFirst), arrStack.end());
    }
    return TSTrue;
}

void iCSceneCompiler::CleanWorld(gCWorld * a_pWorld)
{
    if (!a_pWorld)
        return;
    TSI32 const iCount = a_pWorld->GetSectorCount();
    TS_SILENTLOG_OUT("Cleaning world: %s", a_pWorld->GetFileName().GetText());
    TS_SILENTLOG_OUT("Cleaning up %d sectors...", iCount);
    // Every layer with a root, in the order a layer is swept against them
    // (sectors, and their layers, from the last to the first); the layers
    // are swept in that order too.
    std::vector<std::pair<gCDynamicLayer *, eCEntity *>> arrLayers;
    for (TSI32 k = iCount - 1; k >= 0; --k)
        if (gCSector * pSector = a_pWorld->GetSectorAt(k))
            for (TSI32 m = pSector->GetDynamicLayerCount() - 1; m >= 0; --m)
            {
                gCDynamicLayer * pLayer = pSector->GetDynamicLayerAt(m);
                if (eCEntity * pRoot = SceneCompilerLayerRoot(pLayer))
                    arrLayers.emplace_back(pLayer, pRoot);
            }
    CDuplicateIndex Index;
    for (std::size_t q = 0; q < arrLayers.size(); ++q)
        Index.Add(arrLayers[q].second, q);

    for (TSI32 i = iCount - 1; i >= 0; --i)
    {
        gCSector * pSector = a_pWorld->GetSectorAt(i);
        if (!pSector)
            continue;
        TS_SILENTLOG_OUT("%d out %d sectors cleaned (%.2f) -> %s", iCount - i, iCount, SceneCompilerPercent(i, iCount),
                         pSector->GetFileName().GetText());
        for (TSI32 j = pSector->GetDynamicLayerCount() - 1; j >= 0; --j)
        {
            gCDynamicLayer * pLayer = pSector->GetDynamicLayerAt(j);
            eCEntity *       pRoot  = SceneCompilerLayerRoot(pLayer);
            if (!pRoot)
                continue;
            // Only an entity that shares its name and creator with another
            // can be a duplicate; each is tested against every layer in
            // turn, and killed (and counted) in each whose entities hold
            // its double, as a sweep of the layer against each would.
            std::vector<SDuplicateSuspect> arrSuspects;
            SceneCompilerPreOrder(
                pRoot,
                [&Index, &arrSuspects](eCEntity * a_pEntity)
                {
                    if (!a_pEntity->HasParent() ||
                        SceneCompilerWorldMatrix(a_pEntity).GetTranslation().GetSquareMagnitude() == 0.0f)
                        return;
                    CDuplicateIndex::CCandidates * pCandidates = Index.Find(a_pEntity);
                    if (pCandidates && (pCandidates->size() > 1 ||
                                        (pCandidates->size() == 1 && pCandidates->front().m_pEntity != a_pEntity)))
                        arrSuspects.push_back({a_pEntity, pCandidates});
                });
            std::vector<SDuplicateSuspect> arrKilled;
            for (std::size_t q = 0; q < arrLayers.size() && !arrSuspects.empty(); ++q)
                for (SDuplicateSuspect const & Suspect : arrSuspects)
                    if (CDuplicateIndex::HasDuplicateIn(Suspect.m_pEntity, *Suspect.m_pCandidates, q) &&
                        !Suspect.m_pEntity->GetFirstChild())
                    {
                        if (!Suspect.m_pEntity->IsKilled())
                            arrKilled.push_back(Suspect);
                        Suspect.m_pEntity->Kill();
                        ++s_iSceneCompilerDeletedEntities;
                    }
            SceneCompilerKillEntities();
            for (SDuplicateSuspect const & Killed : arrKilled)
                CDuplicateIndex::Forget(*Killed.m_pCandidates, Killed.m_pEntity);
            pLayer->Save();
        }
    }
    TS_SILENTLOG_OUT("Cleaning world successfully finished ! Deleted: %d entities.", s_iSceneCompilerDeletedEntities);
}

void iCSceneCompiler::CompileForStatic(gCWorld * a_pWorld)
{
    if (!a_pWorld)
        return;
    TS_SILENTLOG_OUT("Searching for dynamic entities which can be converted into static and hybrid entities...");
    TS_SILENTLOG_OUT("Searching World_MCP entity...");
    eCSceneAdmin * pScene = eCSceneAdmin::GetInstance();
    eCEntity *     pMCP   = pScene ? pScene->GetEntityByName(bCString("World_MCP")) : nullptr;
    if (pMCP)
    {
        if (auto * pClock = dynamic_cast<gCClock_PS *>(pMCP->GetPropertySet(eEPropertySetType_Clock)))
            pClock->SetFactor(12.0f);
        else
            TS_SILENTLOG_ERR("warning: gCClock_PS was not found in World_MCP !. Clock dependend functions can\xB4t be "
                             "executed in game runtime.");
    }
    else
        TS_SILENTLOG_ERR("warning: World_MCP was not found in world: %s. World can\xB4t be started !",
                         a_pWorld->GetFileName().GetText());
    TSI32 const iCount = a_pWorld->GetSectorCount();
    TS_SILENTLOG_OUT("World: %s has %d sectors active ! Compiling...", a_pWorld->GetFileBaseName().GetText(), iCount);
    for (TSI32 i = iCount - 1; i >= 0; --i)
    {
        gCSector * pSector = a_pWorld->GetSectorAt(i);
        if (!pSector)
            continue;
        pSector->Save();
        TS_SILENTLOG_OUT("%d out %d prepared (%.2f) -> Sector: %s (Stat:  Scanned entities: %d, compiled to "
                         "static:%d, hybrid %d and removed: %d)",
                         iCount - i, iCount, SceneCompilerPercent(i, iCount), pSector->GetFileName().GetText(), 0, 0, 0,
                         0);
    }
    TS_SILENTLOG_OUT("Complete World: %s was scanned. Summary: %d entities, compiled to: %d static, %d hybrid and %d "
                     "removed entities (%d dynamic entities left) !",
                     a_pWorld->GetFileName().GetText(), 0, 0, 0, 0, 0);
}

void iCSceneCompiler::SaveWorld(gCWorld * a_pWorld)
{
    if (!a_pWorld)
        return;
    for (TSI32 i = a_pWorld->GetSectorCount() - 1; i >= 0; --i)
    {
        gCSector * pSector = a_pWorld->GetSectorAt(i);
        if (!pSector)
            continue;
        for (TSI32 j = pSector->GetDynamicLayerCount() - 1; j >= 0; --j)
            if (gCDynamicLayer * pLayer = pSector->GetDynamicLayerAt(j))
                pLayer->Save();
        pSector->Save();
    }
    a_pWorld->Save();
}

TSBool iCSceneCompiler::PrefetchWorld(gCWorld *, eCCameraBase &)
{
    return TSTrue;
}

TSBool iCSceneCompiler::CompileLightmaps(gCWorld *, eCCameraBase &)
{
    return TSTrue;
}

TSBool iCSceneCompiler::DeletePhysicalDir(bCString const & a_strPath)
{
    return g_DeletePhysicalFolderBelowRoot(a_strPath);
}

TSBool iCSceneCompiler::CopyPhysicalDir(bCString const & a_strSource, bCString const & a_strTarget)
{
    return g_CopyPhysicalFolderBelowRoot(a_strSource, a_strTarget);
}

void iCSceneCompiler::ListPackFilePathes(eCConfigFile & a_Ini)
{
    bTObjArray<eCConfigFile::eSConfigValue> arrEntries;
    a_Ini.GetSectionBlock(bCString("PackFilePathes"), arrEntries);
    TS_SILENTLOG_OUT("adding %d to filepathcache.", arrEntries.GetCount());
    for (TSI32 i = 0; i < arrEntries.GetCount(); ++i)
    {
        bCString strKey = arrEntries[i].m_pKey ? *arrEntries[i].m_pKey : bCString();
        strKey.ToLower();
        TS_SILENTLOG_OUT("filepathcache added directory: %s...", strKey.GetText());
    }
}

void iCSceneCompiler::ReadExcludedSectors(bTObjArray<bCString> & a_arrFragments)
{
    eCConfigFile Ini;
    Ini.ReadFile(bCString("Compilation.ini"));
    ReadExcludedSectors(Ini, a_arrFragments);
}

void iCSceneCompiler::ReadExcludedSectors(eCConfigFile & a_Ini, bTObjArray<bCString> & a_arrFragments)
{
    a_arrFragments.RemoveAll();
    bTObjArray<eCConfigFile::eSConfigValue> arrEntries;
    a_Ini.GetSectionBlock(bCString("ExcludeSectors"), arrEntries);
    for (TSI32 i = 0; i < arrEntries.GetCount(); ++i)
    {
        if (!arrEntries[i].m_pKey || arrEntries[i].m_pKey->IsEmpty())
            continue;
        bCString strFragment = *arrEntries[i].m_pKey;
        strFragment.ToLower();
        a_arrFragments.Add(strFragment);
    }
}

TSBool iCSceneCompiler::IsExcludedSector(gCSector const & a_Sector, bTObjArray<bCString> const & a_arrFragments)
{
    bCString strName = a_Sector.GetFileBaseName();
    strName.ToLower();
    for (TSI32 i = 0; i < a_arrFragments.GetCount(); ++i)
        if (strName.Contains(a_arrFragments[i].GetText()))
            return TSTrue;
    return TSFalse;
}
