#ifndef TS_IMPORTHELPER_H_INCLUDED
#define TS_IMPORTHELPER_H_INCLUDED

// The stages of an import and the records they share. Every stage (a
// reader, the optimizer, the strippifier, the writer) answers the same pass
// protocol: the six Begin operations open a pass group (a reader answers how
// many items of that kind its file holds; the others prepare and their
// answer is ignored), the six Run operations process item i and answer
// false on failure. The stages never pass data through arguments: a reader
// fills the process-wide reader buffers and scene data of the current item,
// the optimizer turns them into the optimized mesh, the writer reads that.
// One import runs at a time per process, on one thread; the records are
// unguarded.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_motion.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/math/ts_vector2.h"
#include "importer_export.h"

class gCWorld;
class gCDynamicLayer;
class eCNode;

// One bit per buffer; the same bit in iSImportMeshBuffers::m_dwChannels
// says that the buffer was filled for the current mesh.
enum iEImportBuffer : TSU32
{
    iEImportBuffer_Corners         = 0x1,
    iEImportBuffer_PositionIndices = 0x2,
    iEImportBuffer_NormalIndices   = 0x4,
    iEImportBuffer_AlphaIndices    = 0x8,
    iEImportBuffer_ShadingIndices  = 0x10,
    iEImportBuffer_ColorIndices    = 0x20,
    iEImportBuffer_Color2Indices   = 0x40,
    iEImportBuffer_UVIndices0      = 0x80,
    iEImportBuffer_UVIndices1      = 0x100,
    iEImportBuffer_UVIndices2      = 0x200,
    iEImportBuffer_UVIndices3      = 0x400,
    iEImportBuffer_UVIndices4      = 0x800,
    iEImportBuffer_UVIndices5      = 0x1000,
    iEImportBuffer_UVIndices6      = 0x2000,
    iEImportBuffer_UVIndices7      = 0x4000,
    iEImportBuffer_MaterialIds     = 0x8000,
    iEImportBuffer_Positions       = 0x10000,
    iEImportBuffer_Normals         = 0x20000,
    iEImportBuffer_Alphas          = 0x40000,
    iEImportBuffer_Shadings        = 0x80000,
    iEImportBuffer_Colors          = 0x100000,
    iEImportBuffer_Colors2         = 0x200000,
    iEImportBuffer_UV0             = 0x400000,
    iEImportBuffer_UV1             = 0x800000,
    iEImportBuffer_UV2             = 0x1000000,
    iEImportBuffer_UV3             = 0x2000000,
    iEImportBuffer_UV4             = 0x4000000,
    iEImportBuffer_UV5             = 0x8000000,
    iEImportBuffer_UV6             = 0x10000000,
    iEImportBuffer_UV7             = 0x20000000,
    iEImportBuffer_ForceDWORD      = 0x7FFFFFFF
};

constexpr TSI32 g_iImportUVSets = 8;

// The raw channels of the current mesh, as a reader left them. A corner is
// one vertex reference of one triangle (corner k belongs to triangle k / 3);
// every index buffer holds, per corner, an index into the value buffer of
// its channel. A value channel counts only with its index channel.
struct IMPORTER_EXPORT iSImportMeshBuffers
{
    bTValArray<TSI32>                m_arrCorners;
    bTValArray<TSI32>                m_arrPositionIndices;
    bTValArray<TSI32>                m_arrNormalIndices;
    bTValArray<TSI32>                m_arrAlphaIndices;
    bTValArray<TSI32>                m_arrShadingIndices;
    bTValArray<TSI32>                m_arrColorIndices;
    bTValArray<TSI32>                m_arrColor2Indices;
    bTValArray<TSI32>                m_arrUVIndices[g_iImportUVSets];
    bTValArray<TSI32>                m_arrMaterialIds;
    bTObjArray<bTValArray<bCVector>> m_arrPositionSets; // set 0 the mesh, then its animation frames
    bTValArray<bCVector>             m_arrNormals;
    bTValArray<TSF32>                m_arrAlphas;
    bTValArray<bCVector>             m_arrShadings;
    bTValArray<TSU32>                m_arrColors;
    bTValArray<TSU32>                m_arrColors2;
    bTValArray<bCVector2>            m_arrUVSets[g_iImportUVSets];

    TSU32 m_dwChannels                     = 0;
    TSI32 m_iCornerCount                   = 0;
    TSI32 m_iVertexCount                   = 0;
    TSI32 m_iNormalCount                   = 0;
    TSI32 m_iAlphaCount                    = 0;
    TSI32 m_iShadingCount                  = 0;
    TSI32 m_iColorCount                    = 0;
    TSI32 m_iColor2Count                   = 0;
    TSI32 m_iUVCount[g_iImportUVSets]      = {};
    TSI32 m_iUVComponents[g_iImportUVSets] = {};

    static iSImportMeshBuffers & GetInstance();
};

// Stream bits of iSOptimizedMesh::m_dwStreams besides the value channels
// (which reuse the numbers of iEImportBuffer).
constexpr TSU32 g_u32OptimizedStream_Indices           = 0x1;
constexpr TSU32 g_u32OptimizedStream_VertexMaterialIds = 0x2;

// The welded, indexed vertex set of the current mesh (the optimizer's).
struct IMPORTER_EXPORT iSOptimizedMesh
{
    TSU32                            m_dwStreams   = 0;
    TSI32                            m_iIndexCount = 0;
    bTValArray<TSI32>                m_arrIndices;
    bTValArray<TSI32>                m_arrVertexMaterialIds;
    bTObjArray<bTValArray<bCVector>> m_arrPositionSets;
    bTValArray<bCVector>             m_arrNormals;
    bTValArray<bCVector>             m_arrShadings;
    bTValArray<TSF32>                m_arrAlphas;
    bTValArray<TSU32>                m_arrColors;
    bTValArray<TSU32>                m_arrColors2;
    bTValArray<bCVector2>            m_arrUVSets[g_iImportUVSets];
    TSI32                            m_iVertexMaterialIdCount         = 0;
    TSI32                            m_iPositionCount                 = 0;
    TSI32                            m_iNormalCount                   = 0;
    TSI32                            m_iAlphaCount                    = 0;
    TSI32                            m_iShadingCount                  = 0;
    TSI32                            m_iColorCount                    = 0;
    TSI32                            m_iColor2Count                   = 0;
    TSI32                            m_iUVCount[g_iImportUVSets]      = {};
    TSI32                            m_iUVComponents[g_iImportUVSets] = {};

    static iSOptimizedMesh & GetInstance();
};

typedef void (*iFMeshConvertCallback)(bCString const &);

// What the admin's options ask of this import; read by readers and writer.
struct IMPORTER_EXPORT iSImportSettings
{
    bCString              m_strMeshPath;
    bCString              m_strMaterialPath;
    bCString              m_strImagePath;
    bCString              m_strFileName; // the imported file's title
    gCWorld *             m_pWorld        = nullptr;
    gCDynamicLayer *      m_pDynamicLayer = nullptr;
    bTPtrArray<eCNode *>  m_arrLayerNodes;
    bTObjArray<bCString>  m_arrImportedEntityNames;
    TSF32                 m_fScaleFactor                   = 1.0f;
    TSBool                m_bReplaceOldMeshFiles           = TSTrue;
    TSBool                m_bEntityUpdate                  = TSTrue;
    TSBool                m_bReplaceOldMaterialFiles       = TSFalse;
    TSBool                m_bPureMatrixCorrectPass         = TSFalse;
    TSBool                m_bCollisionMeshSkip             = TSFalse;
    TSBool                m_bMultipleEntityWriteForLODMesh = TSFalse;
    iFMeshConvertCallback m_pfnMeshConvertCallback         = nullptr;

    static iSImportSettings & GetInstance();
};

// One map slot of a material: its texture-coordinate set, its image (empty:
// unused) and its tiling and offset.
struct IMPORTER_EXPORT iSImportMaterialMap
{
    TSI32    m_iChannel = 0;
    bCString m_strPath;
    bCMatrix m_matTransform = bCMatrix::GetIdentity();
};

// One sub-material of the file. Map slots 0 to 3 are diffuse layers, 4 and
// 5 bump, 6 and 7 shininess.
struct IMPORTER_EXPORT iSImportMaterial
{
    iSImportMaterial();

    bCString            m_strName;
    TSBool              m_bSpecular = TSFalse;
    bCVector            m_vecDiffuse;
    bCVector            m_vecAmbient;
    bCVector            m_vecSpecular;
    TSF32               m_fShininess        = 0.0f;
    TSBool              m_bOpacityMap       = TSFalse;
    TSBool              m_bSimpleLayers     = TSTrue;
    TSBool              m_bAlphaTest        = TSFalse;
    TSBool              m_bShininessMapPair = TSFalse;
    TSBool              m_bBumpMapPair      = TSFalse;
    TSBool              m_bReserved         = TSFalse;
    TSBool              m_bSpecularMap      = TSFalse;
    TSBool              m_bUseLightmaps     = TSTrue;
    iSImportMaterialMap m_arrMaps[8];
    TSU8                m_byPhysicMaterial   = 0;
    TSBool              m_bIgnoredByTraceRay = TSFalse;
    TSBool              m_bDisableCollision  = TSFalse;
    TSBool              m_bDisableResponse   = TSFalse;
};

// A named outline read from the file.
struct IMPORTER_EXPORT iSImportZone
{
    bCString             m_strName;
    bTValArray<bCVector> m_arrPoints;
};

// The scene side of the current item, as the readers' passes left it.
struct IMPORTER_EXPORT iSImportSceneData
{
    bTObjArray<bTObjArray<iSImportMaterial>> m_arrMaterialLists;
    TSI32                                    m_iMaterialList       = -1;
    TSI32                                    m_iSubMaterial        = -1;
    TSI32                                    m_iLastStoredMaterial = -1;
    TSI32                                    m_iStoredSubMaterials = -1;
    bTObjArray<iSImportZone>                 m_arrZones;
    bCString                                 m_strMeshName;
    bCString                                 m_strGeomEntityMeshName;
    bCMatrix                                 m_matObjectWorld    = bCMatrix(0.0f);
    TSBool                                   m_bNavOffsetPending = TSFalse;
    bTValArray<bCMatrix>                     m_arrNavOffsetPoses;
    TSBool                                   m_bNavOffsetCircle = TSFalse;
    bTValArray<TSI32>                        m_arrNavOffsetValues;
    bTValArray<bCMatrix>                     m_arrInteractSlotOffsets;
    TSU32                                    m_eNavEntityKind   = 0;
    bCMatrix                                 m_matNavEntityPose = bCMatrix(0.0f);
    bCString                                 m_strNavEntityMesh;
    bCMotion                                 m_motNPCStart;
    bCMotion                                 m_motNPCDestination;
    bTValArray<bCVector>                     m_arrNavZonePoints;
    TSF32                                    m_fNavZoneRadius           = 0.0f;
    TSBool                                   m_bNavZoneCounterClockwise = TSFalse;
    bCString                                 m_strNavZoneName;
    bTValArray<bCVector>                     m_arrNegZonePoints;
    TSF32                                    m_fNegZoneRadius           = 0.0f;
    TSBool                                   m_bNegZoneCounterClockwise = TSFalse;
    bCString                                 m_strNegZoneParent;
    bTValArray<bCVector>                     m_arrNegCircleOffsets;
    bTValArray<TSF32>                        m_arrNegCircleRadii;
    bCString                                 m_strNegCircleParent;
    bTValArray<bCVector>                     m_arrNavPathPoints;
    bTValArray<TSF32>                        m_arrNavPathRadii;
    bCString                                 m_strNavPathFromZone;
    bCString                                 m_strNavPathToZone;
    bTValArray<bCVector>                     m_arrPrefPathPoints;
    bTValArray<TSF32>                        m_arrPrefPathRadii;
    TSF32                                    m_fPrefPathExtent = 0.0f;
    bCString                                 m_strPrefPathFromZone;

    static iSImportSceneData & GetInstance();
};

// The names of the entities the writer skipped for having no geometry.
IMPORTER_EXPORT bTObjArray<bCString> & g_GetEmptyEntityList();

// The four process-wide resets, which an import runs in this order.
IMPORTER_EXPORT TSBool ResetImportSettings();
IMPORTER_EXPORT TSBool ResetImportBuffers();
IMPORTER_EXPORT TSBool ResetOptimizedMesh();
IMPORTER_EXPORT TSBool ClearEmptyEntityList();

class IMPORTER_EXPORT iCBaseHelper
{
public:
    virtual TSU32  BeginMaterialPasses()                                  = 0;
    virtual TSU32  BeginSplinePasses()                                    = 0;
    virtual TSU32  BeginMeshPasses()                                      = 0;
    virtual TSU32  BeginGeomEntityPasses(TSBool a_bReplace)               = 0;
    virtual TSU32  BeginEntityGroupPasses()                               = 0;
    virtual TSU32  BeginDynamicEntityPasses()                             = 0;
    virtual TSBool RunMaterialPass(TSU32 a_u32Index)                      = 0;
    virtual TSBool RunSplinePass(TSU32 a_u32Index)                        = 0;
    virtual TSBool RunMeshPass(TSU32 a_u32Index, TSBool a_bBinary)        = 0;
    virtual TSBool RunGeomEntityPass(TSU32 a_u32Index, TSBool a_bReplace) = 0;
    virtual TSBool RunEntityGroupPass(TSU32 a_u32Index)                   = 0;
    virtual TSBool RunDynamicEntityPass(TSU32 a_u32Index)                 = 0;
    virtual ~iCBaseHelper();
};

// A reader of one file format. Readers share the reader buffers: while one
// lives they hold the last item read; the last reader to go frees them.
class IMPORTER_EXPORT iCBaseFileReader : public iCBaseHelper
{
public:
    iCBaseFileReader();
    ~iCBaseFileReader() override;
    virtual TSBool OpenFile(bCString const & a_strPath) = 0;
    virtual TSBool CloseFile()                          = 0;

    // 0 here, 1 for the ASE/BSE reader, 2 for the SCE reader.
    TSI32 GetReaderType() const { return m_iReaderType; }
    // Starts a mesh of that many triangles: the corners 0 ... 3F - 1, each
    // referring to itself, and no channel but the corners.
    TSBool BeginMesh(TSU32 a_u32FaceCount);
    // The named buffer anew with that many zeroed elements (positions: one
    // set). A code that names no buffer changes nothing.
    TSBool AllocImportBuffer(iEImportBuffer a_enuBuffer, TSU32 a_u32Count);

    static TSI32 GetLiveReaderCount();

protected:
    TSI32 m_iReaderType = 0;
};

// The optimizer: its mesh pass welds the raw corners of the mesh a reader
// just read into the indexed vertices of iSOptimizedMesh (corners that agree
// exactly in every channel become one vertex, split again by sub-material,
// ordered by sub-material; collapsed triangles removed). It fails without
// the corner channel or the sub-material ids, and on an index outside its
// value buffer; its destructor resets the optimized mesh.
class IMPORTER_EXPORT iCOptimizer : public iCBaseHelper
{
public:
    TSU32  BeginMaterialPasses() override { return 0; }
    TSU32  BeginSplinePasses() override { return 0; }
    TSU32  BeginMeshPasses() override { return 0; }
    TSU32  BeginGeomEntityPasses(TSBool) override { return 0; }
    TSU32  BeginEntityGroupPasses() override { return 0; }
    TSU32  BeginDynamicEntityPasses() override { return 0; }
    TSBool RunMaterialPass(TSU32) override { return TSTrue; }
    TSBool RunSplinePass(TSU32) override { return TSTrue; }
    TSBool RunMeshPass(TSU32 a_u32Index, TSBool a_bBinary) override;
    TSBool RunGeomEntityPass(TSU32, TSBool) override { return TSTrue; }
    TSBool RunEntityGroupPass(TSU32) override { return TSTrue; }
    TSBool RunDynamicEntityPass(TSU32) override { return TSTrue; }
    ~iCOptimizer() override;
};

// The strippifier: opens no group and changes nothing.
class IMPORTER_EXPORT iCStrippifier : public iCBaseHelper
{
public:
    TSU32  BeginMaterialPasses() override { return 0; }
    TSU32  BeginSplinePasses() override { return 0; }
    TSU32  BeginMeshPasses() override { return 0; }
    TSU32  BeginGeomEntityPasses(TSBool) override { return 0; }
    TSU32  BeginEntityGroupPasses() override { return 0; }
    TSU32  BeginDynamicEntityPasses() override { return 0; }
    TSBool RunMaterialPass(TSU32) override { return TSTrue; }
    TSBool RunSplinePass(TSU32) override { return TSTrue; }
    TSBool RunMeshPass(TSU32, TSBool) override { return TSTrue; }
    TSBool RunGeomEntityPass(TSU32, TSBool) override { return TSTrue; }
    TSBool RunEntityGroupPass(TSU32) override { return TSTrue; }
    TSBool RunDynamicEntityPass(TSU32) override { return TSTrue; }
    ~iCStrippifier() override;
};

// A writer: the end of the pass protocol, with the import's own frame.
class IMPORTER_EXPORT iCBaseWriter : public iCBaseHelper
{
public:
    ~iCBaseWriter() override;
    virtual TSBool BeginImport()                             = 0;
    virtual TSBool EndImport()                               = 0;
    virtual TSBool FinishGeomEntityPasses(TSBool a_bReplace) = 0;
};

#endif
