#ifndef TS_MESHIMPORTER_H_INCLUDED
#define TS_MESHIMPORTER_H_INCLUDED

// The settings object through which tools import one raw model file into
// compiled meshes and materials and, optionally, into geometry entities of
// a dynamic layer of a sector. Each Process builds a fresh import admin,
// hands it the settings and imports the file by its path as given, which
// the readers resolve through the archive manager (an absolute physical path
// as it stands, any other by its file name among the volume's files).

#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/kernel/ts_string.h"
#include "importer_export.h"

class eCEntity;
class gCDynamicLayer;
class gCSector;

class IMPORTER_EXPORT iCMeshImporter
{
public:
    iCMeshImporter();
    // A default importer: nothing is taken from the argument.
    iCMeshImporter(iCMeshImporter const & a_Source);
    // Copies every field, the created-layers list included.
    iCMeshImporter & operator=(iCMeshImporter const & a_Source);
    virtual ~iCMeshImporter();

    // Frees the created-layers list (the layers stay in their sector) and resets the fields.
    virtual void   Destroy();
    virtual TSBool Create();
    // True; copies nothing.
    virtual TSBool CopyFrom(iCMeshImporter const & a_Source);

    // The database's material and image paths, no collision skip, scale 1.
    void FillStandardValues();
    void FillImportMeshValues();
    void FillImportSceneValues(TSBool a_bReplace);

    TSBool Process();
    TSBool ProcessMeshOnly();

    bCString const & GetImportFilePath() const { return m_strImportFilePath; }
    void             SetImportFilePath(bCString const & a_strPath) { m_strImportFilePath = a_strPath; }
    bCString const & GetLayerName() const { return m_strLayerName; }
    void             SetLayerName(bCString const & a_strName) { m_strLayerName = a_strName; }
    bCString const & GetMeshFilePath() const { return m_strMeshFilePath; }
    void             SetMeshFilePath(bCString const & a_strPath) { m_strMeshFilePath = a_strPath; }
    bCString const & GetMaterialFilePath() const { return m_strMaterialFilePath; }
    void             SetMaterialFilePath(bCString const & a_strPath) { m_strMaterialFilePath = a_strPath; }
    bCString const & GetImageFilePath() const { return m_strImageFilePath; }
    void             SetImageFilePath(bCString const & a_strPath) { m_strImageFilePath = a_strPath; }
    bCString const & GetCellifiedMeshName() const { return m_strCellifiedMeshName; }
    void             SetCellifiedMeshName(bCString const & a_strName) { m_strCellifiedMeshName = a_strName; }
    TSBool           GetMaterialWrite() const { return m_bMaterialWrite; }
    void             SetMaterialWrite(TSBool a_bOn) { m_bMaterialWrite = a_bOn; }
    TSBool           GetMeshWrite() const { return m_bMeshWrite; }
    void             SetMeshWrite(TSBool a_bOn) { m_bMeshWrite = a_bOn; }
    TSBool           GetReplaceOldMeshFiles() const { return m_bReplaceOldMeshFiles; }
    void             SetReplaceOldMeshFiles(TSBool a_bOn) { m_bReplaceOldMeshFiles = a_bOn; }
    TSBool           GetReplaceOldMaterialFiles() const { return m_bReplaceOldMaterialFiles; }
    void             SetReplaceOldMaterialFiles(TSBool a_bOn) { m_bReplaceOldMaterialFiles = a_bOn; }
    TSBool           GetSkipCollisionMeshes() const { return m_bSkipCollisionMeshes; }
    void             SetSkipCollisionMeshes(TSBool a_bOn) { m_bSkipCollisionMeshes = a_bOn; }
    TSBool           GetCalculateAmbientOcclusion() const { return m_bCalculateAmbientOcclusion; }
    void             SetCalculateAmbientOcclusion(TSBool a_bOn) { m_bCalculateAmbientOcclusion = a_bOn; }
    TSBool           GetWriteStaticEntities() const { return m_bWriteStaticEntities; }
    void             SetWriteStaticEntities(TSBool a_bOn) { m_bWriteStaticEntities = a_bOn; }
    // Whether the import also writes the file's dynamic entities (the
    // navigation entities of a navigation scene, made in the world); off
    // by default.
    TSBool     GetWriteDynamicEntities() const { return m_bWriteDynamicEntities; }
    void       SetWriteDynamicEntities(TSBool a_bOn) { m_bWriteDynamicEntities = a_bOn; }
    TSBool     GetCellifierEnabled() const { return m_bCellifierEnabled; }
    void       SetCellifierEnable(TSBool a_bOn) { m_bCellifierEnabled = a_bOn; }
    TSBool     GetFixScaling() const { return m_bFixScaling; }
    void       SetFixScaling(TSBool a_bOn) { m_bFixScaling = a_bOn; }
    TSBool     GetEntityUpdate() const { return m_bEntityUpdate; }
    void       SetEntityUpdate(TSBool a_bOn) { m_bEntityUpdate = a_bOn; }
    TSBool     GetEntityDelete() const { return m_bEntityDelete; }
    void       SetEntityDelete(TSBool a_bOn) { m_bEntityDelete = a_bOn; }
    TSBool     GetMultipleEntityWriteForLODMesh() const { return m_bMultipleEntityWriteForLODMesh; }
    void       SetMultipleEntityWriteForLODMesh(TSBool a_bOn) { m_bMultipleEntityWriteForLODMesh = a_bOn; }
    TSF32      GetAOShadowSoftness() const { return m_fAOShadowSoftness; }
    void       SetAOShadowSoftness(TSF32 a_fValue) { m_fAOShadowSoftness = a_fValue; }
    TSF32      GetScaleFactor() const { return m_fScaleFactor; }
    void       SetScaleFactor(TSF32 a_fValue) { m_fScaleFactor = a_fValue; }
    TSF32      GetCellSize() const { return m_fCellSize; }
    void       SetCellSize(TSF32 a_fValue) { m_fCellSize = a_fValue; }
    gCSector * GetSector() const { return m_pSector; }
    void       SetSector(gCSector * a_pSector) { m_pSector = a_pSector; }

    bTPtrArray<gCDynamicLayer *> const & GetCreatedLayers() const { return m_arrCreatedLayers; }

protected:
    void Invalidate();
    // A clone of the parent below it, named, with a new mesh property set;
    // null for a template entity.
    eCEntity * CreateVisualEntity(eCEntity * a_pParent, bCString const & a_strName, TSBool a_bStripPropertySets);
    // The entity (unless it is the root) and everything below it, in child order.
    TSBool CollectCellEntities(eCEntity * a_pEntity, bTPtrArray<eCEntity *> & a_arrEntities);

private:
    bCString                     m_strImportFilePath;
    bCString                     m_strLayerName;
    bCString                     m_strMeshFilePath;
    bCString                     m_strMaterialFilePath;
    bCString                     m_strImageFilePath;
    bCString                     m_strCellifiedMeshName;
    TSBool                       m_bMaterialWrite                 = TSTrue;
    TSBool                       m_bMeshWrite                     = TSTrue;
    TSBool                       m_bReplaceOldMeshFiles           = TSTrue;
    TSBool                       m_bReplaceOldMaterialFiles       = TSFalse;
    TSBool                       m_bSkipCollisionMeshes           = TSFalse;
    TSBool                       m_bCalculateAmbientOcclusion     = TSFalse;
    TSBool                       m_bWriteStaticEntities           = TSTrue;
    TSBool                       m_bWriteDynamicEntities          = TSFalse;
    TSBool                       m_bCellifierEnabled              = TSFalse;
    TSBool                       m_bFixScaling                    = TSFalse;
    TSBool                       m_bEntityUpdate                  = TSTrue;
    TSBool                       m_bEntityDelete                  = TSFalse;
    TSBool                       m_bMultipleEntityWriteForLODMesh = TSFalse;
    TSF32                        m_fAOShadowSoftness              = 0.8f;
    TSF32                        m_fScaleFactor                   = 1.0f;
    TSF32                        m_fCellSize                      = 5000.0f;
    gCSector *                   m_pSector                        = nullptr;
    bTPtrArray<gCDynamicLayer *> m_arrCreatedLayers;
};

#endif
