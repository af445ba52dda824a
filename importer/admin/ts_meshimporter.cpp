/*
 * Holds the settings for importing one model file and turns them into a configured
 * iCImporterAdmin. Process checks the settings, finds or creates the target layer in the sector,
 * passes layer, paths and switches to the admin and then calls ImportFile. ProcessMeshOnly goes
 * the same way with no layer and with entity writing off. The admin lives for one call, while the
 * settings stay until Invalidate resets them or a Fill method overwrites some. Layers made by
 * Process are noted in m_arrCreatedLayers, which does not own them.
 */
#include "importer/admin/ts_meshimporter.h"

#include "bedrock/kernel/ts_guid.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "engine/components/mesh/ts_mesh_ps.h"
#include "engine/components/scene/core/ts_entitydynamiccontext.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "game/layers/ts_dynamiclayer.h"
#include "game/world/ts_database.h"
#include "game/world/ts_sector.h"
#include "game/world/ts_workspace.h"
#include "game/world/ts_world.h"
#include "importer/admin/ts_importeradmin.h"

namespace
{
    constexpr TSU32 g_u32ImporterErrorBox   = 0x10;
    constexpr TSU32 g_u32ImporterWarningBox = 0x30;
} // namespace

iCMeshImporter::iCMeshImporter()
{
    Invalidate();
    Destroy();
}

iCMeshImporter::iCMeshImporter(iCMeshImporter const &) : iCMeshImporter() {}

iCMeshImporter & iCMeshImporter::operator=(iCMeshImporter const & a_Source)
{
    if (this == &a_Source)
        return *this;
    m_strImportFilePath              = a_Source.m_strImportFilePath;
    m_strLayerName                   = a_Source.m_strLayerName;
    m_strMeshFilePath                = a_Source.m_strMeshFilePath;
    m_strMaterialFilePath            = a_Source.m_strMaterialFilePath;
    m_strImageFilePath               = a_Source.m_strImageFilePath;
    m_strCellifiedMeshName           = a_Source.m_strCellifiedMeshName;
    m_bMaterialWrite                 = a_Source.m_bMaterialWrite;
    m_bMeshWrite                     = a_Source.m_bMeshWrite;
    m_bReplaceOldMeshFiles           = a_Source.m_bReplaceOldMeshFiles;
    m_bReplaceOldMaterialFiles       = a_Source.m_bReplaceOldMaterialFiles;
    m_bSkipCollisionMeshes           = a_Source.m_bSkipCollisionMeshes;
    m_bCalculateAmbientOcclusion     = a_Source.m_bCalculateAmbientOcclusion;
    m_bWriteStaticEntities           = a_Source.m_bWriteStaticEntities;
    m_bWriteDynamicEntities          = a_Source.m_bWriteDynamicEntities;
    m_bCellifierEnabled              = a_Source.m_bCellifierEnabled;
    m_bFixScaling                    = a_Source.m_bFixScaling;
    m_bEntityUpdate                  = a_Source.m_bEntityUpdate;
    m_bEntityDelete                  = a_Source.m_bEntityDelete;
    m_bMultipleEntityWriteForLODMesh = a_Source.m_bMultipleEntityWriteForLODMesh;
    m_fAOShadowSoftness              = a_Source.m_fAOShadowSoftness;
    m_fScaleFactor                   = a_Source.m_fScaleFactor;
    m_fCellSize                      = a_Source.m_fCellSize;
    // Pointers are copied as they are: both importers then refer to the same sector and the same
    // created layers.
    m_pSector                        = a_Source.m_pSector;
    m_arrCreatedLayers               = a_Source.m_arrCreatedLayers;
    return *this;
}

iCMeshImporter::~iCMeshImporter()
{
    m_arrCreatedLayers.RemoveAll();
    Invalidate();
}

void iCMeshImporter::Destroy()
{
    m_arrCreatedLayers.RemoveAll();
    Invalidate();
}

// Resets the object and does nothing more, so paths, layer name, sector and switches have to be
// set after this call.
TSBool iCMeshImporter::Create()
{
    Destroy();
    return TSTrue;
}

TSBool iCMeshImporter::CopyFrom(iCMeshImporter const &)
{
    return TSTrue;
}

// Sets the same defaults as the member initialisers in the header, so the two must be kept in
// step. The created-layers list is left alone; Destroy empties it.
void iCMeshImporter::Invalidate()
{
    m_strImportFilePath.Clear();
    m_strLayerName.Clear();
    m_strMeshFilePath.Clear();
    m_strMaterialFilePath.Clear();
    m_strImageFilePath.Clear();
    // A new GUID at each reset gives importers different default names; operator= copies the name
    // instead.
    bCGuid Guid;
    Guid.Generate();
    m_strCellifiedMeshName           = Guid.GetText();
    m_bMaterialWrite                 = TSTrue;
    m_bMeshWrite                     = TSTrue;
    m_bReplaceOldMeshFiles           = TSTrue;
    m_bReplaceOldMaterialFiles       = TSFalse;
    m_bSkipCollisionMeshes           = TSFalse;
    m_bCalculateAmbientOcclusion     = TSFalse;
    m_bWriteStaticEntities           = TSTrue;
    m_bWriteDynamicEntities          = TSFalse;
    m_bCellifierEnabled              = TSFalse;
    m_bFixScaling                    = TSFalse;
    m_bEntityUpdate                  = TSTrue;
    m_bEntityDelete                  = TSFalse;
    m_bMultipleEntityWriteForLODMesh = TSFalse;
    m_fAOShadowSoftness              = 0.8f;
    m_fScaleFactor                   = 1.0f;
    m_fCellSize                      = 5000.0f;
    m_pSector                        = nullptr;
}

// Without a workspace or a current database the two paths keep the values they had. The mesh path
// is not filled here, and Process refuses to run while it is empty.
void iCMeshImporter::FillStandardValues()
{
    gCWorkspace * pWorkspace = gCWorkspace::GetInstance();
    gCDatabase *  pDatabase  = pWorkspace ? pWorkspace->GetCurrentDatabase() : nullptr;
    if (pDatabase)
    {
        m_strMaterialFilePath = pDatabase->GetMaterialPath();
        m_strImageFilePath    = pDatabase->GetImagePath();
    }
    m_bSkipCollisionMeshes = TSFalse;
    m_fScaleFactor         = 1.0f;
}

// Leaves m_bWriteStaticEntities as it is, and its default is on: Process then still asks for a
// layer name and a sector.
void iCMeshImporter::FillImportMeshValues()
{
    FillStandardValues();
    m_bReplaceOldMeshFiles     = TSTrue;
    m_bReplaceOldMaterialFiles = TSTrue;
    m_bMeshWrite               = TSTrue;
    m_bMaterialWrite           = TSTrue;
}

// Switches static entities on, so the caller still has to set a layer name and a sector.
// a_bReplace governs meshes and materials together.
void iCMeshImporter::FillImportSceneValues(TSBool a_bReplace)
{
    FillStandardValues();
    m_bWriteStaticEntities     = TSTrue;
    m_bReplaceOldMeshFiles     = a_bReplace;
    m_bReplaceOldMaterialFiles = a_bReplace;
    m_bMeshWrite               = TSTrue;
    m_bMaterialWrite           = TSTrue;
}

// Returns false before it touches the sector when a needed path, layer name or sector is missing.
// The later failures also show a message box.
TSBool iCMeshImporter::Process()
{
    if (m_strImportFilePath.IsEmpty() || m_strMeshFilePath.IsEmpty())
        return TSFalse;
    if (m_bWriteStaticEntities && (m_strLayerName.IsEmpty() || !m_pSector))
        return TSFalse;
    iCImporterAdmin Admin;
    Admin.Create();
    // Stays null when updating is off, when there is no sector or when the lookup by name finds
    // nothing.
    gCDynamicLayer * pFound = nullptr;
    if (m_bEntityUpdate && m_pSector)
    {
        pFound = m_pSector->GetDynamicLayer(m_strLayerName);
        Admin.SetDynamicLayer(pFound);
    }
    // The check at the top guarantees m_pSector here, because m_bWriteStaticEntities is set. Fix
    // scaling gets an existing layer further down, so none is made for it.
    if (!pFound && m_bWriteStaticEntities && !m_bFixScaling)
    {
        gCDynamicLayer * pLayer = m_pSector->InsertNewDynamicLayer(m_strLayerName, gEEntityType_Dynamic);
        if (!pLayer)
        {
            bCString const strText = "Failed to create geometry layer '" + m_strLayerName +
                                     "', aborting import process. Can't create file because the same file already "
                                     "exists elsewhere and is readonly.";
            g_MessageBox(nullptr, strText.GetText(), "Importer", g_u32ImporterErrorBox);
            return TSFalse;
        }
        // Noted before the import runs, so GetCreatedLayers lists the layer even when ImportFile
        // fails later.
        m_arrCreatedLayers.Add(pLayer);
        pLayer->SetOriginImportName(m_strImportFilePath);
        if (eCEntityDynamicContext * pContext = pLayer->GetDynamicContext())
            if (eCNode * pRoot = pContext->GetGraph())
                pRoot->RemoveAllChildren();
    }
    Admin.SetMeshPath(m_strMeshFilePath);
    Admin.SetMaterialPath(m_strMaterialFilePath);
    Admin.SetImagePath(m_strImageFilePath);
    // A layer found above has already been given to the admin. Otherwise fix scaling takes the
    // existing layer by name, which matters when updating is off and no lookup was made; static
    // writing takes the layer just created; in other cases the admin gets null.
    if (!pFound)
    {
        gCDynamicLayer * pLayer = nullptr;
        if (m_bFixScaling)
            pLayer = m_pSector ? m_pSector->GetDynamicLayer(m_strLayerName) : nullptr;
        else if (m_bWriteStaticEntities && m_arrCreatedLayers.GetCount() > 0)
            pLayer = m_arrCreatedLayers[m_arrCreatedLayers.GetCount() - 1];
        Admin.SetDynamicLayer(pLayer);
    }
    Admin.SetWorld(gCWorld::GetCurrentWorld());
    Admin.SetScaleFactor(m_fScaleFactor);
    Admin.EnableEmptyEntitySkip(TSTrue);
    Admin.EnableMaterialWrite(m_bMaterialWrite);
    Admin.EnableMeshWrite(m_bMeshWrite);
    Admin.EnableGeomEntityWrite(m_bWriteStaticEntities);
    Admin.EnableDynamicEntityWrite(m_bWriteDynamicEntities);
    Admin.EnableEntityGroupWrite(TSFalse);
    Admin.EnableStrippifier(TSFalse);
    Admin.EnableReplaceOldMaterialFiles(m_bReplaceOldMaterialFiles);
    Admin.EnableReplaceOldMeshFiles(m_bReplaceOldMeshFiles);
    Admin.EnableCollisionMeshSkip(m_bSkipCollisionMeshes);
    Admin.EnableAmbientOcclusion(m_bCalculateAmbientOcclusion);
    Admin.SetAmbientOcclusionShadowSoftnes(m_fAOShadowSoftness);
    Admin.EnableUseCellifier(m_bCellifierEnabled);
    Admin.EnablePureMatrixCorrectPass(m_bFixScaling);
    Admin.EnableEntityUpdate(m_bEntityUpdate);
    Admin.EnableEntityDelete(m_bEntityDelete);
    Admin.EnableMultipleEntityWriteForLODMesh(m_bMultipleEntityWriteForLODMesh);
    // The settings have to be complete by now: ImportFile does the work, and Admin is gone when
    // Process returns.
    if (!Admin.ImportFile(m_strImportFilePath))
    {
        g_MessageBox(nullptr, "An Error was occured check error log for more details !", "Meshimporter",
                     g_u32ImporterWarningBox);
        return TSFalse;
    }
    return TSTrue;
}

// Needs only the import path. Sector and layer name are not used, and a failure is reported by the
// return value without a message box.
TSBool iCMeshImporter::ProcessMeshOnly()
{
    if (m_strImportFilePath.IsEmpty())
        return TSFalse;
    iCImporterAdmin Admin;
    Admin.Create();
    // The paths as Process gives them, where they are set; the admin's
    // placeholders otherwise.
    if (!m_strMeshFilePath.IsEmpty())
        Admin.SetMeshPath(m_strMeshFilePath);
    if (!m_strMaterialFilePath.IsEmpty())
        Admin.SetMaterialPath(m_strMaterialFilePath);
    if (!m_strImageFilePath.IsEmpty())
        Admin.SetImagePath(m_strImageFilePath);
    // The null layer belongs with the entity switches turned off below: the admin gets no place
    // for entities and is told to write none.
    Admin.SetDynamicLayer(nullptr);
    Admin.SetWorld(gCWorld::GetCurrentWorld());
    Admin.SetScaleFactor(m_fScaleFactor);
    Admin.EnableEmptyEntitySkip(TSTrue);
    Admin.EnableMaterialWrite(m_bMaterialWrite);
    Admin.EnableMeshWrite(m_bMeshWrite);
    Admin.EnableGeomEntityWrite(TSFalse);
    Admin.EnableDynamicEntityWrite(TSFalse);
    Admin.EnableEntityGroupWrite(TSFalse);
    Admin.EnableStrippifier(TSFalse);
    Admin.EnableReplaceOldMaterialFiles(m_bReplaceOldMaterialFiles);
    Admin.EnableReplaceOldMeshFiles(m_bReplaceOldMeshFiles);
    Admin.EnableCollisionMeshSkip(m_bSkipCollisionMeshes);
    Admin.EnableAmbientOcclusion(m_bCalculateAmbientOcclusion);
    Admin.SetAmbientOcclusionShadowSoftnes(m_fAOShadowSoftness);
    Admin.EnablePureMatrixCorrectPass(m_bFixScaling);
    Admin.EnableEntityUpdate(TSFalse);
    Admin.EnableEntityDelete(TSFalse);
    Admin.EnableMultipleEntityWriteForLODMesh(TSFalse);
    return Admin.ImportFile(m_strImportFilePath);
}

// The clone is attached to the parent first and then changed in place. A null parent or a failed
// clone also gives null.
eCEntity * iCMeshImporter::CreateVisualEntity(eCEntity * a_pParent, bCString const & a_strName,
                                              TSBool a_bStripPropertySets)
{
    if (!a_pParent || dynamic_cast<eCTemplateEntity *>(a_pParent))
        return nullptr;
    auto * pClone = dynamic_cast<eCEntity *>(a_pParent->Clone());
    if (!pClone)
        return nullptr;
    a_pParent->AttachChild(pClone);
    if (a_bStripPropertySets)
        pClone->RemoveAllPropertySets();
    if (auto * pMesh = static_cast<eCMesh_PS *>(eCMesh_PS::CreateObject()))
    {
        pClone->AddPropertySet(pMesh);
        // Drops the reference that came from CreateObject; the code relies on the clone holding
        // its own by now.
        pMesh->ReleaseReference();
    }
    if (auto * pGeometry = dynamic_cast<eCGeometryEntity *>(pClone))
        pGeometry->SetName(a_strName);
    // Comes last so that the update runs with the new property set and the name in place.
    pClone->UpdateAll(TSFalse);
    return pClone;
}

TSBool iCMeshImporter::CollectCellEntities(eCEntity * a_pEntity, bTPtrArray<eCEntity *> & a_arrEntities)
{
    if (!a_pEntity)
        return TSFalse;
    // This test leaves out a root. A root with children A and C, where A has the child B, gives A,
    // B, C.
    if (a_pEntity->GetParent())
        a_arrEntities.Add(a_pEntity);
    // A child that is not an eCEntity is cast to null. The call returns false for it, that result
    // is ignored, and nothing below such a child is collected.
    for (eCNode * pChild = a_pEntity->GetFirstChild(); pChild; pChild = pChild->GetNextNeighbour())
        CollectCellEntities(dynamic_cast<eCEntity *>(pChild), a_arrEntities);
    return TSTrue;
}
