/*
 * Keeps the process-wide state of an import: mesh buffers, optimized mesh, settings, scene data
 * and a list of entity names. Each lives in an object made on first use, and the reset functions
 * assign a fresh value to it, so references handed out earlier stay valid but see the cleared
 * contents. File readers size and fill the buffers, and the last living reader frees them on
 * destruction; the optimized mesh is cleared with an optimizer instead. Nothing here is locked.
 */
#include "importer/helpers/ts_importhelper.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <type_traits>

#include "bedrock/math/ts_quaternion.h"

namespace
{
    // A plain counter, so readers have to be created and destroyed on one thread.
    TSI32 s_iLiveReaders = 0;

    // Zero position and the unit rotation. Needed after every fresh construction of the scene
    // data, in the accessor as well as in the reset.
    void ClearMotion(bCMotion & a_Motion)
    {
        a_Motion.AccessPosition() = bCVector(0.0f, 0.0f, 0.0f);
        a_Motion.AccessRotation() = bCQuaternion(0.0f, 0.0f, 0.0f, 1.0f);
    }

    // Frees what the readers fill: the mesh buffers, the material lists and
    // the zones.
    void FreeReaderBuffers()
    {
        // Narrower than ResetImportBuffers: the other scene data, such as the two NPC motions,
        // outlives the readers.
        iSImportMeshBuffers & Buffers = iSImportMeshBuffers::GetInstance();
        Buffers                       = iSImportMeshBuffers();
        iSImportSceneData & Scene     = iSImportSceneData::GetInstance();
        Scene.m_arrMaterialLists.RemoveAll();
        Scene.m_arrZones.RemoveAll();
    }
} // namespace

iSImportMeshBuffers & iSImportMeshBuffers::GetInstance()
{
    // Held by pointer and not destroyed at program exit, so a reader that is itself a static
    // object can still reach the buffers in its destructor. The other accessors follow the same
    // pattern.
    static iSImportMeshBuffers * s_pBuffers = new iSImportMeshBuffers;
    return *s_pBuffers;
}

iSOptimizedMesh & iSOptimizedMesh::GetInstance()
{
    static iSOptimizedMesh * s_pMesh = new iSOptimizedMesh;
    return *s_pMesh;
}

iSImportSettings & iSImportSettings::GetInstance()
{
    static iSImportSettings * s_pSettings = new iSImportSettings;
    return *s_pSettings;
}

iSImportSceneData & iSImportSceneData::GetInstance()
{
    // The initialiser runs once, so the motions are set before the first caller sees the object.
    static iSImportSceneData * s_pScene = []
    {
        auto * pScene = new iSImportSceneData;
        ClearMotion(pScene->m_motNPCStart);
        ClearMotion(pScene->m_motNPCDestination);
        return pScene;
    }();
    return *s_pScene;
}

bTObjArray<bCString> & g_GetEmptyEntityList()
{
    static bTObjArray<bCString> * s_pList = new bTObjArray<bCString>;
    return *s_pList;
}

iSImportMaterial::iSImportMaterial()
    : m_vecDiffuse(1.0f, 1.0f, 1.0f), m_vecAmbient(1.0f, 1.0f, 1.0f), m_vecSpecular(0.0f, 0.0f, 0.0f)
{
    // One entry per map slot, in slot order: slot 3 gets channel 2. Table and loop limit must
    // change together with the number of maps.
    static TSI32 const s_arrChannels[8] = {0, 1, 1, 2, 0, 1, 0, 1};
    for (TSI32 i = 0; i < 8; ++i)
        m_arrMaps[i].m_iChannel = s_arrChannels[i];
}

TSBool ResetImportSettings()
{
    iSImportSettings::GetInstance() = iSImportSettings();
    return TSTrue;
}

TSBool ResetImportBuffers()
{
    iSImportMeshBuffers::GetInstance() = iSImportMeshBuffers();
    iSImportSceneData & Scene          = iSImportSceneData::GetInstance();
    Scene                              = iSImportSceneData();
    // The assignment above replaced the motions too, so they are set again just as on first use.
    ClearMotion(Scene.m_motNPCStart);
    ClearMotion(Scene.m_motNPCDestination);
    return TSTrue;
}

TSBool ResetOptimizedMesh()
{
    iSOptimizedMesh::GetInstance() = iSOptimizedMesh();
    return TSTrue;
}

TSBool ClearEmptyEntityList()
{
    g_GetEmptyEntityList().RemoveAll();
    return TSTrue;
}

// ---------------------------------------------------------------------------

iCBaseHelper::~iCBaseHelper() = default;

iCBaseFileReader::iCBaseFileReader()
{
    ++s_iLiveReaders;
}

iCBaseFileReader::~iCBaseFileReader()
{
    // Whatever the readers produced must be used while at least one of them is alive. With two
    // readers, destroying the first frees nothing.
    if (--s_iLiveReaders == 0)
        FreeReaderBuffers();
}

TSI32 iCBaseFileReader::GetLiveReaderCount()
{
    return s_iLiveReaders;
}

// Starts a mesh with three corners per face, numbered in order: 2 faces give the corners 0 to 5.
// The channel flags are set back to corners alone, which drops the flags of the previous mesh; the
// other buffers are not touched.
TSBool iCBaseFileReader::BeginMesh(TSU32 a_u32FaceCount)
{
    iSImportMeshBuffers & Buffers  = iSImportMeshBuffers::GetInstance();
    TSI32 const           iCorners = static_cast<TSI32>(a_u32FaceCount * 3u);
    Buffers.m_dwChannels           = iEImportBuffer_Corners;
    Buffers.m_iCornerCount         = iCorners;
    Buffers.m_arrCorners.RemoveAll();
    Buffers.m_arrCorners.SetCountExact(iCorners);
    std::iota(Buffers.m_arrCorners.GetArray(), Buffers.m_arrCorners.GetArray() + Buffers.m_arrCorners.GetCount(), 0);
    return TSTrue;
}

namespace
{
    // A buffer of that many zero values (integers, floats and vectors of
    // floats: all bits clear). Set with one memset: an element loop was
    // traced comparison by comparison under the fuzzer, over every buffer of
    // every mesh an import reads.
    template <typename T> void Fresh(bTValArray<T> & a_arrBuffer, TSU32 a_u32Count)
    {
        // Writing raw bytes over the elements is only valid for types without constructors or
        // ownership of their own.
        static_assert(std::is_trivially_copyable<T>::value, "a buffer of plain values");
        a_arrBuffer.RemoveAll();
        a_arrBuffer.SetCountExact(static_cast<TSI32>(a_u32Count));
        // An empty buffer may have no array behind it, so it is not passed to memset.
        if (a_arrBuffer.GetCount() > 0)
            std::memset(static_cast<void *>(a_arrBuffer.GetArray()), 0,
                        static_cast<std::size_t>(a_arrBuffer.GetCount()) * sizeof(T));
    }
} // namespace

// Sizes and zeroes the one buffer the value names. The value is compared as a whole, not tested as
// a mask, so one call serves one buffer. The channel flags are left to the caller, and an unknown
// value changes nothing and still returns true.
TSBool iCBaseFileReader::AllocImportBuffer(iEImportBuffer a_enuBuffer, TSU32 a_u32Count)
{
    iSImportMeshBuffers & B = iSImportMeshBuffers::GetInstance();
    TSU32 const           u = static_cast<TSU32>(a_enuBuffer);
    for (TSI32 k = 0; k < g_iImportUVSets; ++k)
    {
        // UV sets take consecutive bits from their base flag: set 2 is the base shifted left by
        // two. They are matched here, so the switch needs no case per set.
        if (u == (static_cast<TSU32>(iEImportBuffer_UVIndices0) << k))
        {
            Fresh(B.m_arrUVIndices[k], a_u32Count);
            return TSTrue;
        }
        if (u == (static_cast<TSU32>(iEImportBuffer_UV0) << k))
        {
            Fresh(B.m_arrUVSets[k], a_u32Count);
            return TSTrue;
        }
    }
    switch (u)
    {
    case iEImportBuffer_Corners:
        // Leaves all corners at zero, unlike BeginMesh, which numbers them.
        Fresh(B.m_arrCorners, a_u32Count);
        break;
    case iEImportBuffer_PositionIndices:
        Fresh(B.m_arrPositionIndices, a_u32Count);
        break;
    case iEImportBuffer_NormalIndices:
        Fresh(B.m_arrNormalIndices, a_u32Count);
        break;
    case iEImportBuffer_AlphaIndices:
        Fresh(B.m_arrAlphaIndices, a_u32Count);
        break;
    case iEImportBuffer_ShadingIndices:
        Fresh(B.m_arrShadingIndices, a_u32Count);
        break;
    case iEImportBuffer_ColorIndices:
        Fresh(B.m_arrColorIndices, a_u32Count);
        break;
    case iEImportBuffer_Color2Indices:
        Fresh(B.m_arrColor2Indices, a_u32Count);
        break;
    case iEImportBuffer_MaterialIds:
        Fresh(B.m_arrMaterialIds, a_u32Count);
        break;
    case iEImportBuffer_Positions:
        // Earlier position sets are dropped, so exactly one remains, of the requested size.
        B.m_arrPositionSets.RemoveAll();
        Fresh(B.m_arrPositionSets.AddNew(), a_u32Count);
        break;
    case iEImportBuffer_Normals:
        Fresh(B.m_arrNormals, a_u32Count);
        break;
    case iEImportBuffer_Alphas:
        Fresh(B.m_arrAlphas, a_u32Count);
        break;
    case iEImportBuffer_Shadings:
        Fresh(B.m_arrShadings, a_u32Count);
        break;
    case iEImportBuffer_Colors:
        Fresh(B.m_arrColors, a_u32Count);
        break;
    case iEImportBuffer_Colors2:
        Fresh(B.m_arrColors2, a_u32Count);
        break;
    default:
        break;
    }
    return TSTrue;
}

// ---------------------------------------------------------------------------

iCOptimizer::~iCOptimizer()
{
    // The result has to be taken before the optimizer goes. Unlike the readers, optimizers are not
    // counted, so the end of any one of them clears the shared mesh.
    ResetOptimizedMesh();
}

iCStrippifier::~iCStrippifier() = default;

iCBaseWriter::~iCBaseWriter() = default;
