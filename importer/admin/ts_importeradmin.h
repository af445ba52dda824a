#ifndef TS_IMPORTERADMIN_H_INCLUDED
#define TS_IMPORTERADMIN_H_INCLUDED

// Drives the import of one raw scene file: a reader chosen by the file's
// extension, the optimizer, the strippifier and the master writer run
// through the pass groups in a fixed order (materials, splines, meshes,
// geometry entities, entity groups, dynamic entities). Afterwards the
// entities of the target layer that the import no longer produced can be
// deleted, and the layer is saved. The helpers share process-wide records,
// so one import runs at a time per process: a second ImportFile while one
// runs is refused.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/kernel/ts_string.h"
#include "importer/helpers/ts_importhelper.h"

class iCMasterWriter;

class IMPORTER_EXPORT iCImporterAdmin
{
public:
    iCImporterAdmin();
    // Options, paths, world, layer, callback, node list and scale; no helpers.
    iCImporterAdmin(iCImporterAdmin const & a_Source);
    // The same; the admin keeps its own helpers.
    iCImporterAdmin & operator=(iCImporterAdmin const & a_Source);
    virtual ~iCImporterAdmin();

    // Destroy, then the optimizer, the strippifier and the writer.
    virtual TSBool Create();
    // The reader, optimizer, strippifier and writer go, in that order.
    virtual void Destroy();

    // Imports the file; when it ends, true or false, the shared records are
    // empty again (the skipped entities' list and the reader stay).
    TSBool ImportFile(bCString a_strPath);

    void   EnableStopOnCrash(TSBool a_bOn) { m_bStopOnCrash = a_bOn; }
    TSBool GetEnableStopOnCrash() const { return m_bStopOnCrash; }
    void   EnableEmptyEntitySkip(TSBool a_bOn) { m_bEmptyEntitySkip = a_bOn; }
    TSBool GetEnableEmptyEntitySkip() const { return m_bEmptyEntitySkip; }
    void   EnableStrippifier(TSBool a_bOn) { m_bStrippifier = a_bOn; }
    TSBool GetEnableStrippifier() const { return m_bStrippifier; }
    void   EnableMaterialWrite(TSBool a_bOn) { m_bMaterialWrite = a_bOn; }
    TSBool GetEnableMaterialWrite() const { return m_bMaterialWrite; }
    void   EnableMeshWrite(TSBool a_bOn) { m_bMeshWrite = a_bOn; }
    TSBool GetEnableMeshWrite() const { return m_bMeshWrite; }
    void   EnableGeomEntityWrite(TSBool a_bOn) { m_bGeomEntityWrite = a_bOn; }
    TSBool GetEnableGeomEntityWrite() const { return m_bGeomEntityWrite; }
    void   EnableEntityGroupWrite(TSBool a_bOn) { m_bEntityGroupWrite = a_bOn; }
    TSBool GetEnableEntityGroupWrite() const { return m_bEntityGroupWrite; }
    void   EnableDynamicEntityWrite(TSBool a_bOn) { m_bDynamicEntityWrite = a_bOn; }
    TSBool GetEnableDynamicEntityWrite() const { return m_bDynamicEntityWrite; }
    void   EnableReplaceOldMaterialFiles(TSBool a_bOn) { m_bReplaceOldMaterialFiles = a_bOn; }
    TSBool GetEnableReplaceOldMaterialFiles() const { return m_bReplaceOldMaterialFiles; }
    void   EnableReplaceOldMeshFiles(TSBool a_bOn) { m_bReplaceOldMeshFiles = a_bOn; }
    TSBool GetEnableReplaceOldMeshFiles() const { return m_bReplaceOldMeshFiles; }
    // Both replace switches; the answer is the mesh switch.
    void   EnableReplaceOldFiles(TSBool a_bOn) { m_bReplaceOldMaterialFiles = m_bReplaceOldMeshFiles = a_bOn; }
    TSBool GetEnableReplaceOldFiles() const { return m_bReplaceOldMeshFiles; }
    void   EnableCollisionMeshSkip(TSBool a_bOn) { m_bCollisionMeshSkip = a_bOn; }
    TSBool GetEnableCollisionMeshSkip() const { return m_bCollisionMeshSkip; }
    void   EnableAmbientOcclusion(TSBool a_bOn) { m_bAmbientOcclusion = a_bOn; }
    TSBool GetEnableAmbientOcclusion() const { return m_bAmbientOcclusion; }
    void   EnableUseCellifier(TSBool a_bOn) { m_bUseCellifier = a_bOn; }
    TSBool GetUseCellifier() const { return m_bUseCellifier; }
    void   EnablePureMatrixCorrectPass(TSBool a_bOn) { m_bPureMatrixCorrectPass = a_bOn; }
    TSBool GetPureMatrixCorrectPass() const { return m_bPureMatrixCorrectPass; }
    void   EnableEntityUpdate(TSBool a_bOn) { m_bEntityUpdate = a_bOn; }
    TSBool GetEnableEntityUpdate() const { return m_bEntityUpdate; }
    void   EnableEntityDelete(TSBool a_bOn) { m_bEntityDelete = a_bOn; }
    TSBool GetEnableEntityDelete() const { return m_bEntityDelete; }
    void   EnableMultipleEntityWriteForLODMesh(TSBool a_bOn) { m_bMultipleEntityWriteForLODMesh = a_bOn; }
    TSBool GetEnableMultipleEntityWriteForLODMesh() const { return m_bMultipleEntityWriteForLODMesh; }
    void   SetAmbientOcclusionShadowSoftnes(TSF32 a_fValue) { m_fShadowSoftness = a_fValue; }
    TSF32  GetAmbientOcclusionShadowSoftnes() const { return m_fShadowSoftness; }
    void   SetMeshConvertCallback(iFMeshConvertCallback a_pfnCallback) { m_pfnMeshConvertCallback = a_pfnCallback; }
    iFMeshConvertCallback GetMeshConvertCallback() const { return m_pfnMeshConvertCallback; }
    void                  SetMeshPath(bCString a_strPath) { m_strMeshPath = a_strPath; }
    void                  GetMeshPath(bCString & a_strPath) const { a_strPath = m_strMeshPath; }
    void                  SetMaterialPath(bCString a_strPath) { m_strMaterialPath = a_strPath; }
    void                  GetMaterialPath(bCString & a_strPath) const { a_strPath = m_strMaterialPath; }
    void                  SetImagePath(bCString a_strPath) { m_strImagePath = a_strPath; }
    void                  GetImagePath(bCString & a_strPath) const { a_strPath = m_strImagePath; }
    void                  SetWorld(gCWorld * a_pWorld) { m_pWorld = a_pWorld; }
    void                  GetWorld(gCWorld *& a_pWorld) const { a_pWorld = m_pWorld; }
    void                  SetDynamicLayer(gCDynamicLayer * a_pLayer) { m_pDynamicLayer = a_pLayer; }
    void                  GetDynamicLayer(gCDynamicLayer *& a_pLayer) const { a_pLayer = m_pDynamicLayer; }
    void                  SetScaleFactor(TSF32 a_fFactor) { m_fScaleFactor = a_fFactor; }
    TSF32                 GetScaleFactor() const { return m_fScaleFactor; }

    static bTObjArray<bCString> const & GetListOfEmptyEntites();
    // Whether an import runs in this process now.
    static TSBool IsImportRunning();

    iCBaseFileReader * GetReader() const { return m_pReader; }
    iCMasterWriter *   GetWriter() const { return m_pWriter; }

protected:
    TSBool RunAllMaterialPasses(bCString a_strPath);
    TSBool RunAllSplinePasses(bCString a_strPath);
    TSBool RunAllMeshPasses(bCString a_strPath, TSBool a_bBinary);
    TSBool RunAllGeomEntityPasses(bCString a_strPath, TSBool a_bReplace);
    TSBool RunAllEntityGroupPasses(bCString a_strPath);
    TSBool RunAllDynamicEntityPasses(bCString a_strPath);

private:
    TSBool ImportFileGuarded(bCString const & a_strPath);
    void   CopyOptions(iCImporterAdmin const & a_Source);
    void   DeleteEntities();

    iCBaseFileReader *    m_pReader                        = nullptr;
    iCOptimizer *         m_pOptimizer                     = nullptr;
    iCStrippifier *       m_pStrippifier                   = nullptr;
    iCMasterWriter *      m_pWriter                        = nullptr;
    TSBool                m_bStopOnCrash                   = TSTrue;
    TSBool                m_bEmptyEntitySkip               = TSTrue;
    TSBool                m_bStrippifier                   = TSFalse;
    TSBool                m_bMaterialWrite                 = TSTrue;
    TSBool                m_bMeshWrite                     = TSTrue;
    TSBool                m_bGeomEntityWrite               = TSTrue;
    TSBool                m_bEntityGroupWrite              = TSFalse;
    TSBool                m_bDynamicEntityWrite            = TSTrue;
    TSBool                m_bReplaceOldMaterialFiles       = TSFalse;
    TSBool                m_bReplaceOldMeshFiles           = TSTrue;
    TSBool                m_bCollisionMeshSkip             = TSFalse;
    TSBool                m_bAmbientOcclusion              = TSTrue;
    TSBool                m_bUseCellifier                  = TSFalse;
    TSBool                m_bPureMatrixCorrectPass         = TSFalse;
    TSBool                m_bEntityUpdate                  = TSTrue;
    TSBool                m_bEntityDelete                  = TSFalse;
    TSBool                m_bMultipleEntityWriteForLODMesh = TSFalse;
    TSF32                 m_fShadowSoftness                = 0.8f;
    iFMeshConvertCallback m_pfnMeshConvertCallback         = nullptr;
    bCString              m_strMeshPath;
    bCString              m_strMaterialPath;
    bCString              m_strImagePath;
    gCWorld *             m_pWorld        = nullptr;
    gCDynamicLayer *      m_pDynamicLayer = nullptr;
    bTPtrArray<eCNode *>  m_arrLayerNodes;
    TSF32                 m_fScaleFactor = 1.0f;
    // The layer was saved after this import's geometry entities.
    TSBool m_bLayerSavedAfterEntities = TSFalse;
};

#endif
