/*
 * Copies the admin's options into process-wide settings, then runs each pass of the enabled groups
 * through the reader and the writer, with the optimizer and the optional strippifier between them
 * for meshes. The steps work on shared records instead of passing results as arguments, so the
 * records are reset before and after an import and a process-wide flag keeps a second import out.
 * Create has to run before ImportFile, because it makes every helper but the reader, which is made
 * anew for the file at hand. A failed pass ends the import only while stop on crash is set.
 */
#include "importer/admin/ts_importeradmin.h"

#include "bedrock/kernel/ts_version.h"
#include "engine/app/ts_application.h"
#include "engine/components/scene/core/ts_entitydynamiccontext.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/ts_entityadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/io/physical/ts_virtualfilesystem.h"
#include "game/layers/ts_dynamiclayer.h"
#include "importer/admin/ts_importtrace.h"
#include "importer/readers/ase/ts_asefilereader.h"
#include "importer/readers/sce/ts_scefilereader.h"
#include "importer/writer/ts_masterwriter.h"

namespace
{
    // Hands out a reference so that ImportFile can set and clear the flag; all admins in the
    // process share it.
    TSBool & AdminImportRunning()
    {
        static TSBool s_bRunning = TSFalse;
        return s_bRunning;
    }

    // The library's one version query, made once.
    void AdminQueryVersion()
    {
        static TSBool const s_bQueried = []()
        {
            TSI32 iMajor = 0, iMinor = 0, iBuild = 0, iRevision = 0;
            GetDLLVersion("importer.dll", iMajor, iMinor, iBuild, iRevision);
            return TSTrue;
        }();
        (void)s_bQueried;
    }

    // Takes the pointer by reference to leave it null, so Destroy can run again on an admin whose
    // helpers are already gone: deleting null does nothing.
    template <typename T> void AdminDelete(T *& a_pHelper)
    {
        delete a_pHelper;
        a_pHelper = nullptr;
    }
} // namespace

iCImporterAdmin::iCImporterAdmin()
    : m_strMeshPath("MeshPathDummy"), m_strMaterialPath("MaterialPathDummy"), m_strImagePath("ImagePathDummy")
{
    AdminQueryVersion();
}

// The helper pointers keep their null initialisers, so a copy needs its own Create before it can
// import.
iCImporterAdmin::iCImporterAdmin(iCImporterAdmin const & a_Source)
{
    CopyOptions(a_Source);
}

iCImporterAdmin & iCImporterAdmin::operator=(iCImporterAdmin const & a_Source)
{
    if (this != &a_Source)
        CopyOptions(a_Source);
    return *this;
}

iCImporterAdmin::~iCImporterAdmin()
{
    // A virtual call in a destructor reaches this class's Destroy, not an override, so a derived
    // class has to free its own helpers in its own destructor.
    Destroy();
    m_arrLayerNodes.RemoveAll();
}

// A new option must be added here as well, or copies and assignments leave it out. The world and
// the layer are copied as plain pointers, so both admins then refer to the same objects.
// m_bLayerSavedAfterEntities is left out because each import sets it anew.
void iCImporterAdmin::CopyOptions(iCImporterAdmin const & a_Source)
{
    m_bStopOnCrash                   = a_Source.m_bStopOnCrash;
    m_bEmptyEntitySkip               = a_Source.m_bEmptyEntitySkip;
    m_bStrippifier                   = a_Source.m_bStrippifier;
    m_bMaterialWrite                 = a_Source.m_bMaterialWrite;
    m_bMeshWrite                     = a_Source.m_bMeshWrite;
    m_bGeomEntityWrite               = a_Source.m_bGeomEntityWrite;
    m_bEntityGroupWrite              = a_Source.m_bEntityGroupWrite;
    m_bDynamicEntityWrite            = a_Source.m_bDynamicEntityWrite;
    m_bReplaceOldMaterialFiles       = a_Source.m_bReplaceOldMaterialFiles;
    m_bReplaceOldMeshFiles           = a_Source.m_bReplaceOldMeshFiles;
    m_bCollisionMeshSkip             = a_Source.m_bCollisionMeshSkip;
    m_bAmbientOcclusion              = a_Source.m_bAmbientOcclusion;
    m_bUseCellifier                  = a_Source.m_bUseCellifier;
    m_bPureMatrixCorrectPass         = a_Source.m_bPureMatrixCorrectPass;
    m_bEntityUpdate                  = a_Source.m_bEntityUpdate;
    m_bEntityDelete                  = a_Source.m_bEntityDelete;
    m_bMultipleEntityWriteForLODMesh = a_Source.m_bMultipleEntityWriteForLODMesh;
    m_fShadowSoftness                = a_Source.m_fShadowSoftness;
    m_pfnMeshConvertCallback         = a_Source.m_pfnMeshConvertCallback;
    m_strMeshPath                    = a_Source.m_strMeshPath;
    m_strMaterialPath                = a_Source.m_strMaterialPath;
    m_strImagePath                   = a_Source.m_strImagePath;
    m_pWorld                         = a_Source.m_pWorld;
    m_pDynamicLayer                  = a_Source.m_pDynamicLayer;
    m_arrLayerNodes                  = a_Source.m_arrLayerNodes;
    m_fScaleFactor                   = a_Source.m_fScaleFactor;
}

TSBool iCImporterAdmin::Create()
{
    // Frees the helpers of an earlier Create, which the assignments below would otherwise leak.
    // The reader goes too and is not made here, since its type depends on the file's extension:
    // GetReader answers null until an import makes one.
    Destroy();
    m_pOptimizer = new iCOptimizer;
    if (!m_pOptimizer)
        return TSFalse;
    m_pStrippifier = new iCStrippifier;
    if (!m_pStrippifier)
        return TSFalse;
    m_pWriter = new iCMasterWriter;
    return m_pWriter != nullptr;
}

void iCImporterAdmin::Destroy()
{
    AdminDelete(m_pReader);
    AdminDelete(m_pOptimizer);
    AdminDelete(m_pStrippifier);
    AdminDelete(m_pWriter);
}

bTObjArray<bCString> const & iCImporterAdmin::GetListOfEmptyEntites()
{
    // This is the shared list itself, not a copy: the next import empties it, whichever admin runs
    // that import.
    return g_GetEmptyEntityList();
}

TSBool iCImporterAdmin::IsImportRunning()
{
    return AdminImportRunning();
}

TSBool iCImporterAdmin::ImportFile(bCString a_strPath)
{
    // The records the helpers share hold one import: a second one while
    // this runs would overwrite them under it.
    if (AdminImportRunning())
    {
        // Returns ahead of the resets below, which would empty the records of the import that is
        // running.
        g_ImportTrace("iCImporterAdmin::ImportFile - Another import is running, refused: " + a_strPath);
        return TSFalse;
    }
    AdminImportRunning() = TSTrue;
    TSBool const bResult = ImportFileGuarded(a_strPath);
    // What the shared records hold belongs to this import alone (the last
    // mesh's buffers, the scene's lists, the layer's pointers): it goes
    // now, not with the start of the next import, so that a finished import
    // leaves none of it in memory. The list of skipped entities stays for
    // the caller, the reader (and the file's text) with the admin.
    ResetImportSettings();
    ResetImportBuffers();
    ResetOptimizedMesh();
    // Cleared last, so that IsImportRunning still answers true while the shared records are being
    // emptied.
    AdminImportRunning() = TSFalse;
    return bResult;
}

// Does the import proper; its early returns need no cleanup of the shared records, because
// ImportFile resets them on every result. The answer is false for an unknown extension, a missing
// helper, a file that does not open, or a failed group while stop on crash is set.
TSBool iCImporterAdmin::ImportFileGuarded(bCString const & a_strPath)
{
    g_ImportTrace("iCImporterAdmin::ImportFile - Starting the import process for: " + a_strPath);
    bCString strDrive, strDir, strTitle, strExtension;
    eCVirtualFileSystem::GetInstance().SplitPath(a_strPath, &strDrive, &strDir, &strTitle, &strExtension);

    ResetImportSettings();
    ResetImportBuffers();
    ResetOptimizedMesh();
    ClearEmptyEntityList();
    m_bLayerSavedAfterEntities = TSFalse;

    TSI32  iKind    = 0; // 1 ASE or BSE, 2 SCE
    TSBool bBinary  = TSFalse;
    TSBool bReplace = TSFalse;
    // The extension is compared with its dot, and just the all-lower and all-upper spellings
    // match: "house.Ase" leaves iKind at 0 and the answer is false.
    if (strExtension == ".ase" || strExtension == ".ASE")
        iKind = 1;
    else if (strExtension == ".bse" || strExtension == ".BSE")
    {
        iKind   = 1;
        bBinary = TSTrue;
    }
    else if (strExtension == ".sce" || strExtension == ".SCE")
        iKind = 2;
    if (iKind == 0)
        return TSFalse;
    // The mark may stand anywhere in the title of an ASE or BSE file: "REPLACE_house.ase" sets
    // bReplace, which cuts the import down to the geometry entity group.
    if (iKind == 1)
        bReplace = strTitle.Contains("REPLACE_");

    // The previous import's reader lives until here, so a pointer taken from GetReader goes stale
    // at this point.
    AdminDelete(m_pReader);
    if (iKind == 1)
        m_pReader = new iCASEFileReader;
    else
        m_pReader = new iCSCEFileReader;
    // Without Create the import ends here, before a folder is made or the file is opened. The
    // strippifier has to exist even when its option is off.
    if (!m_pReader || !m_pOptimizer || !m_pStrippifier || !m_pWriter)
        return TSFalse;

    // Gathers the layer's nodes before any pass has written to it. The settings get a copy, which
    // DeleteEntities walks at the end; without a layer the list starts out empty.
    m_arrLayerNodes.RemoveAll();
    if (m_pDynamicLayer)
        if (eCEntityDynamicContext * pContext = m_pDynamicLayer->GetDynamicContext())
            if (pContext->HasGraph())
                pContext->GetGraph()->CollectChildrenRecursive(m_arrLayerNodes);

    // The options are copied by value, so a setter called on the admin while the import runs does
    // not change this record.
    iSImportSettings & Settings = iSImportSettings::GetInstance();
    Settings.m_strMeshPath      = m_strMeshPath;
    Settings.m_strFileName      = strTitle;
    Settings.m_strMaterialPath  = m_strMaterialPath;
    if (eCApplication * pApplication = eCApplication::GetInstance())
    {
        // The file's mesh folder and its "lod" folder: a folder is made
        // with every folder above it, so one call makes both (each folder
        // made walks the volume's path).
        bCString const strFolder = pApplication->GetCompiledMeshPath() + strTitle;
        eCVirtualFileSystem::GetInstance().MakeDir(strFolder + "/lod");
    }
    Settings.m_strImagePath                   = m_strImagePath;
    Settings.m_pWorld                         = m_pWorld;
    Settings.m_pDynamicLayer                  = m_pDynamicLayer;
    Settings.m_arrLayerNodes                  = m_arrLayerNodes;
    Settings.m_fScaleFactor                   = m_fScaleFactor;
    Settings.m_bReplaceOldMaterialFiles       = m_bReplaceOldMaterialFiles;
    Settings.m_bReplaceOldMeshFiles           = m_bReplaceOldMeshFiles;
    Settings.m_bCollisionMeshSkip             = m_bCollisionMeshSkip;
    Settings.m_bPureMatrixCorrectPass         = m_bPureMatrixCorrectPass;
    Settings.m_bEntityUpdate                  = m_bEntityUpdate;
    Settings.m_bMultipleEntityWriteForLODMesh = m_bMultipleEntityWriteForLODMesh;
    Settings.m_pfnMeshConvertCallback         = m_pfnMeshConvertCallback;

    // A file that cannot be opened ends the import here: running its empty
    // groups would answer true and, with entity delete on, remove every
    // entity of the layer and save it.
    if (!m_pReader->OpenFile(a_strPath))
    {
        m_pReader->CloseFile();
        m_pWriter->EndImport();
        m_arrLayerNodes.RemoveAll();
        return TSFalse;
    }
    m_pWriter->BeginImport();

    // Common exit for a failed group. It skips the entity delete and the final save, so a stopped
    // import removes no entity here; a layer save already made by RunAllGeomEntityPasses stands.
    auto const Stop = [&]()
    {
        m_pReader->CloseFile();
        m_pWriter->EndImport();
        m_arrLayerNodes.RemoveAll();
        return TSFalse;
    };
    // Either condition limits the import to geometry entities: the other groups are skipped
    // whatever their write switches say.
    TSBool const bOnlyEntities = bReplace || m_bPureMatrixCorrectPass;
    if (!bOnlyEntities)
    {
        // The group has to stand left of m_bStopOnCrash: with the two swapped, switching stop on
        // crash off would skip the group instead of tolerating its failures. The same order
        // matters in the conditions below.
        if (m_bMaterialWrite && !RunAllMaterialPasses(a_strPath) && m_bStopOnCrash)
            return Stop();
        if (m_bMeshWrite)
        {
            // Splines have no switch of their own and go with the meshes.
            if (!RunAllSplinePasses(a_strPath) && m_bStopOnCrash)
                return Stop();
            if (!RunAllMeshPasses(a_strPath, bBinary) && m_bStopOnCrash)
                return Stop();
        }
    }
    // The matrix correct pass runs this group even when geometry entity write is off.
    if ((m_bGeomEntityWrite || m_bPureMatrixCorrectPass) && !RunAllGeomEntityPasses(a_strPath, bReplace) &&
        m_bStopOnCrash)
        return Stop();
    if (!bOnlyEntities)
    {
        if (m_bEntityGroupWrite && !RunAllEntityGroupPasses(a_strPath) && m_bStopOnCrash)
            return Stop();
        if (m_bDynamicEntityWrite && !RunAllDynamicEntityPasses(a_strPath) && m_bStopOnCrash)
            return Stop();
    }
    m_pReader->CloseFile();
    m_pWriter->EndImport();

    // Has to come before the node lists are emptied: DeleteEntities walks the settings' copy and
    // would find nothing to remove.
    if (m_bEntityDelete)
        DeleteEntities();
    m_arrLayerNodes.RemoveAll();
    iSImportSettings::GetInstance().m_arrLayerNodes.RemoveAll();
    // Saved again for what the later groups and the delete changed; a file
    // still as the save after the entities wrote it is not written twice.
    if ((m_bGeomEntityWrite || m_bPureMatrixCorrectPass) && m_pDynamicLayer)
    {
        // The flag is still false when the geometry group had no passes or its save failed; then
        // the whole layer is saved here.
        if (m_bLayerSavedAfterEntities)
            m_pDynamicLayer->SaveChanged();
        else
            m_pDynamicLayer->Save();
    }
    bTObjArray<bCString> const & arrEmpty = g_GetEmptyEntityList();
    for (TSI32 i = 0; i < arrEmpty.GetCount(); ++i)
        g_ImportTrace("   --- Skipped mesh resource -> " + arrEmpty[i]);
    g_ImportTrace("iCImporterAdmin::ImportFile - Succeeded import process for: " + a_strPath);
    return TSTrue;
}

// Kills the dynamic entities of the layer whose names are not among the imported ones. The name
// alone decides, so an old entity survives when the import used its name. The search is linear:
// 2000 entities against 3000 names can take up to 6,000,000 comparisons.
void iCImporterAdmin::DeleteEntities()
{
    // The settings' copy of the layer's nodes: the writer takes out the
    // entities it let go.
    bTObjArray<bCString> const & arrNames = iSImportSettings::GetInstance().m_arrImportedEntityNames;
    bTPtrArray<eCNode *> const & arrNodes = iSImportSettings::GetInstance().m_arrLayerNodes;
    for (TSI32 i = 0; i < arrNodes.GetCount(); ++i)
    {
        // Nodes that are not dynamic entities give null and are left alone.
        auto * pEntity = dynamic_cast<eCDynamicEntity *>(arrNodes[i]);
        if (!pEntity)
            continue;
        TSBool bImported = TSFalse;
        for (TSI32 n = 0; n < arrNames.GetCount() && !bImported; ++n)
            bImported = arrNames[n] == pEntity->GetName();
        if (bImported)
            continue;
        // The children are moved out before the kill, since one of them may be an entity the
        // import did produce. If P holds E and E holds A and B, then A and B end up under P and E
        // is killed without children.
        eCNode * pParent = pEntity->GetParent();
        // Each child moves to the entity's parent in child order (a move
        // keeps the child alive; a bare detach could release it).
        while (eCNode * pChild = pEntity->GetFirstChild())
        {
            // Without a parent, or when the parent does not take the child, the child is detached.
            // The loop asks for the first child each turn, so it ends once every child has left.
            if (!pParent || !pParent->AttachChild(pChild))
                pEntity->DetachChild(pChild);
        }
        pEntity->Kill();
    }
    // Called once after the loop, when the walk over the plain pointers in arrNodes is finished.
    if (eCSceneAdmin * pScene = eCSceneAdmin::GetInstance())
        pScene->GetAccessToEntityAdmin().KillEntities();
}

TSBool iCImporterAdmin::RunAllMaterialPasses(bCString a_strPath)
{
    TSU32 const u32Count = m_pReader->BeginMaterialPasses();
    if (u32Count == 0)
        return TSTrue;
    g_ImportPassGroup("materials", u32Count);
    m_pWriter->BeginMaterialPasses();
    // Reader and writer take turns on the same index. With three materials and a failed read of
    // material 1, stop on crash off still writes 0 and 2 and answers true; with it on, the group
    // ends after material 1 and the pool save below is not reached.
    for (TSU32 i = 0; i < u32Count; ++i)
    {
        char const * pcFailure = nullptr;
        if (!m_pReader->RunMaterialPass(i))
            pcFailure = "iCImporterAdmin::RunAllMaterialPasses - Failed on running the FileReader pass ! (";
        else if (!m_pWriter->RunMaterialPass(i))
            pcFailure = "iCImporterAdmin::RunAllMaterialPasses - Failed on running the Writer pass ! (";
        if (!pcFailure)
            continue;
        g_ImportTrace(pcFailure + a_strPath + ")");
        if (m_bStopOnCrash)
            return TSFalse;
    }
    if (eCShaderMaterialAdmin * pAdmin = eCShaderMaterialAdmin::GetInstance())
        pAdmin->SaveShaderPool();
    return TSTrue;
}

TSBool iCImporterAdmin::RunAllSplinePasses(bCString a_strPath)
{
    TSU32 const u32Count = m_pReader->BeginSplinePasses();
    if (u32Count == 0)
        return TSTrue;
    g_ImportPassGroup("splines", u32Count);
    m_pWriter->BeginSplinePasses();
    for (TSU32 i = 0; i < u32Count; ++i)
    {
        // Stays null while both steps succeed; a failed read leaves the writer's step out, so the
        // writer does not run on a spline that was not read.
        char const * pcFailure = nullptr;
        if (!m_pReader->RunSplinePass(i))
            pcFailure = "iCImporterAdmin::RunSplinePass - Failed on running the FileReader pass ! (";
        else if (!m_pWriter->RunSplinePass(i))
            pcFailure = "iCImporterAdmin::RunSplinePass - Failed on running the Writer pass ! (";
        if (!pcFailure)
            continue;
        g_ImportTrace(pcFailure + a_strPath + ")");
        if (m_bStopOnCrash)
            return TSFalse;
    }
    return TSTrue;
}

TSBool iCImporterAdmin::RunAllMeshPasses(bCString a_strPath, TSBool a_bBinary)
{
    TSU32 const u32Count = m_pReader->BeginMeshPasses();
    if (u32Count == 0)
        return TSTrue;
    g_ImportPassGroup("meshes", u32Count);
    m_pOptimizer->BeginMeshPasses();
    m_pWriter->BeginMeshPasses();
    // The same switch guards the strippifier's pass in the loop, so its begin and its passes go
    // together.
    if (m_bStrippifier)
        m_pStrippifier->BeginMeshPasses();
    for (TSU32 i = 0; i < u32Count; ++i)
    {
        char const * pcFailure = nullptr;
        TSBool const bRead     = m_pReader->RunMeshPass(i, a_bBinary);
        // Comes after the read because the name is taken from the shared scene data, and before
        // the result is judged, so a mesh that fails is reported too.
        g_ImportMeshPass(i, u32Count, iSImportSceneData::GetInstance().m_strMeshName);
        // The first step that fails ends the chain for this mesh. A read can answer true and still
        // leave no channel in the shared buffers; that case is caught before the optimizer sees
        // them.
        if (!bRead)
            pcFailure = "iCImporterAdmin::RunAllMeshPasses - Failed on running the FileReader pass ! (";
        else if (iSImportMeshBuffers::GetInstance().m_dwChannels == 0)
            pcFailure = "iCImporterAdmin::RunAllMeshPasses - Failed on importing mesh (illegal format?) ! (";
        else if (!m_pOptimizer->RunMeshPass(i, a_bBinary))
            pcFailure = "iCImporterAdmin::RunAllMeshPasses - Failed on running the Optimizer pass ! (";
        else if (m_bStrippifier && !m_pStrippifier->RunMeshPass(i, a_bBinary))
            pcFailure = "iCImporterAdmin::RunAllMeshPasses - Failed on running the Strippifier pass ! (";
        else if (!m_pWriter->RunMeshPass(i, a_bBinary))
            pcFailure = "iCImporterAdmin::RunAllMeshPasses - Failed on running the Writer pass ! (";
        if (!pcFailure)
            continue;
        g_ImportTrace(pcFailure + a_strPath + ")");
        if (m_bStopOnCrash)
            return TSFalse;
    }
    return TSTrue;
}

TSBool iCImporterAdmin::RunAllGeomEntityPasses(bCString, TSBool a_bReplace)
{
    TSU32 const u32Count = m_pReader->BeginGeomEntityPasses(a_bReplace);
    if (u32Count == 0)
        return TSTrue;
    g_ImportPassGroup("geometry entities", u32Count);
    m_pWriter->BeginGeomEntityPasses(a_bReplace);
    // When the read fails, the || already decides and the writer's pass is not run; with stop on
    // crash off the loop then goes on to the next entity.
    for (TSU32 i = 0; i < u32Count; ++i)
        if ((!m_pReader->RunGeomEntityPass(i, a_bReplace) || !m_pWriter->RunGeomEntityPass(i, a_bReplace)) &&
            m_bStopOnCrash)
            return TSFalse;
    // The finish step stands left of the && so that it runs whether or not stop on crash is set.
    if (!m_pWriter->FinishGeomEntityPasses(a_bReplace) && m_bStopOnCrash)
        return TSFalse;
    // Saving here puts the geometry entities into the layer's file before the later groups run, so
    // a stop in one of those does not lose them.
    if (m_pDynamicLayer)
        m_bLayerSavedAfterEntities = m_pDynamicLayer->Save();
    return TSTrue;
}

TSBool iCImporterAdmin::RunAllEntityGroupPasses(bCString)
{
    TSU32 const u32Count = m_pReader->BeginEntityGroupPasses();
    if (u32Count == 0)
        return TSTrue;
    g_ImportPassGroup("entity groups", u32Count);
    m_pWriter->BeginEntityGroupPasses();
    // Works like the geometry entity loop: a failed read skips the write, and the group goes on
    // unless stop on crash is set.
    for (TSU32 i = 0; i < u32Count; ++i)
        if ((!m_pReader->RunEntityGroupPass(i) || !m_pWriter->RunEntityGroupPass(i)) && m_bStopOnCrash)
            return TSFalse;
    return TSTrue;
}

TSBool iCImporterAdmin::RunAllDynamicEntityPasses(bCString a_strPath)
{
    TSU32 const u32Count = m_pReader->BeginDynamicEntityPasses();
    if (u32Count == 0)
        return TSTrue;
    g_ImportPassGroup("dynamic entities", u32Count);
    m_pWriter->BeginDynamicEntityPasses();
    // When the geometry group has already saved the layer, changes made to it here come after that
    // save; the SaveChanged at the end of ImportFileGuarded is there for them.
    for (TSU32 i = 0; i < u32Count; ++i)
    {
        char const * pcFailure = nullptr;
        if (!m_pReader->RunDynamicEntityPass(i))
            pcFailure = "iCImporterAdmin::RunAllDynamicEntityPasses - Failed on running the FileReader pass ! (";
        else if (!m_pWriter->RunDynamicEntityPass(i))
            pcFailure = "iCImporterAdmin::RunAllDynamicEntityPasses - Failed on running the Writer pass ! (";
        if (!pcFailure)
            continue;
        g_ImportTrace(pcFailure + a_strPath + ")");
        if (m_bStopOnCrash)
            return TSFalse;
    }
    return TSTrue;
}
