#ifndef TS_MESHRESOURCE2_H_INCLUDED
#define TS_MESHRESOURCE2_H_INCLUDED

// eCMeshResource2: the resource kind of static triangle geometry. Its header
// holds the sub-meshes (material ranges), the name of its lightmaps and its
// box; its data is one graphics visual with a vertex declaration, up to three
// vertex streams and one index buffer. Compiled extension "._xmsh", data
// revision "MS02"; blocks of the older revision "MS01" are still read. Meshes
// are never imported from raw files, only saved from a mesh built in memory.
//
// Loading checks the whole data block once before anything is drawn from
// it: the declaration must end within its 16 slots, every element must lie
// inside its stream's stride, stream and index sizes must fit the stride,
// the index format and the bytes that remain, every index must name a
// vertex of the streams and every sub-mesh range must lie inside the
// buffers. A block that fails any check is reported as a data fault naming
// the file and loads nothing. The buffers are filled through writable locks;
// saving locks them read-only.
//
// Drawing (the normal, depth and radiosity passes and the queued render
// instances) and the lightmap tools are the mesh's too; see the methods below.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_vector2.h"
#include "engine/components/resource/ts_resource2.h"
#include "engine/components/resource/ts_submesh.h"
#include "engine/components/resource/ts_vertexbufferarray.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderbase.h"

class bCTriangle;
class bCVolume;
class eCCollisionDesc;
class eCGfxVisual;
class eCImageResource2;
struct eSRayIntersectionDesc;

class ENGINE_EXPORT eCMeshResource2 : public eCResource2
{
    TS_DECLARE_PROPERTYOBJECT(eCMeshResource2, eCResource2)

public:
    static TSU32    GetClassDataRevision() { return MakeRevision('M', 'S', '0', '2'); }
    static TSU32    GetClassDataRevisionV1() { return MakeRevision('M', 'S', '0', '1'); }
    static bCString GetClassCompiledExt() { return bCString("._xmsh"); }

    // The size of the mesh description record that heads a data block.
    static constexpr TSU32 ms_u32RecordSize = 204;
    // The declaration slots of the record, the end element included.
    static constexpr TSU32 ms_u32ElementSlots = 16;
    // The source frequency of the instance stream 3: instance data, one per instance.
    static constexpr TSU32 ms_u32InstanceStreamFrequency = 0x80000001u;

    // What instanced drawing compares of an illumination record: records
    // with equal identity, pass argument, byte argument and scale share a
    // batch, and a record with a light count not 0 ends its batch.
    struct eSIlluminationKeys
    {
        TSU64 m_u64Identity        = 0;
        TSF32 m_fScale             = 1.0f;
        TSU32 m_au32LightCounts[2] = {};
    };

    // One queued copy to draw (see AddRenderInstance), with the keys of its
    // illumination as they were when it was queued: sorting and batching
    // read them here, not from each copy's record again.
    struct eSRenderInstance
    {
        bCMatrix                       m_matWorld;
        TSI32                          m_iPassArgument  = 0;
        eSShaderMaterialIllumination * m_pIllumination  = nullptr;
        TSU8                           m_u8ByteArgument = 0;
        // The copy writes its depth in the mesh's batched depth pass
        // (RenderZPassInstances) in place of a depth draw of its own.
        bool               m_bDepth = false;
        eSIlluminationKeys m_Keys;
    };
    typedef void (*eFIlluminationKeys)(eSShaderMaterialIllumination const * a_pIllumination,
                                       eSIlluminationKeys &                 a_Keys);
    // The keys of a record as the materials read it: records lit alike
    // share a batch, so the copies of a batch, which the material lights
    // with the last record's illumination, are drawn as each would be
    // alone. Lit alike are records of one light list (the identity) and
    // one outdoor factor (the scale) with no lighting of their own; a
    // record with its own static lights, static harmonics or its
    // directional light switched off is its own identity (its address),
    // so that only copies of that one record share its batch. The light
    // counts are its directional switch and its static light count.
    static void ReadIlluminationKeys(eSShaderMaterialIllumination const * a_pIllumination, eSIlluminationKeys & a_Keys);
    // Tests name another reader; null restores ReadIlluminationKeys.
    static void SetIlluminationKeyReader(eFIlluminationKeys a_pfnReader);

    // One chart of the lightmap coordinates (see BuildUVGroups).
    struct eSLightmapUVGroup
    {
        bTValArray<TSU32> m_arrTriangles; // triangle numbers: index position / 3
        bCVector2         m_vecUVMin;
        bCVector2         m_vecUVMax;
        TSF32             m_fScale = 1.0f; // average world length per unit of UV length
    };

public:
    eCMeshResource2();
    eCMeshResource2(eCMeshResource2 const & a_Source);
    eCMeshResource2 & operator=(eCMeshResource2 const & a_Source);
    ~eCMeshResource2() override;

public:
    bCString          GetCompiledExt() const override { return GetClassCompiledExt(); }
    TSU32             GetDataRevision() const override { return GetClassDataRevision(); }
    eCMeshResource2 * QueryMesh() override { return this; }
    bool              OnImportData(eCResourceInputStream2 & a_Raw, eCResourceOutputStream2 & a_Out) override;
    bool              OnLoadData(eCResourceInputStream2 & a_Data) override;
    void              OnSaveData(eCResourceOutputStream2 & a_Out) override;
    void              OnPrefetchData(TSI32 a_iParam) override;
    void              OnUnloadData() override;
    void              GetDependencies(bTObjArray<bCString> & a_arrFiles, bTObjArray<bCString> & a_arrMoreFiles,
                                      bTObjArray<eCTemplateEntityProxy> & a_arrTemplates) override;
    TSBool            OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;
    bEResult          PostInitializeProperties() override;

public:
    // OnLoadData's reader over any stream: the block of that revision (MS02
    // or MS01) becomes the visual. False, with a fault report naming the
    // source and the stream failed, for a block that is cut or inconsistent;
    // false without a report when there is no graphics device to build on.
    bool ReadDataBlock(bCIStream & a_Stream, TSU32 a_u32Revision, bCString const & a_strSource);
    // OnSaveData's writer: false (nothing written) when the visual cannot be
    // described or locked, with what is missing in `a_ppcRefusal` when given.
    // OnSaveData reports a refusal naming the file and marks the data stream
    // failed, so the save fails and the file on disk stays as it was.
    bool WriteDataBlock(bCOStream & a_Stream, char const ** a_ppcRefusal = nullptr) const;

    // The setters send the property-change notifications around the assignment.
    bTObjArray<eCSubMesh> const & GetSubMeshes() const { return m_arrSubMeshes; }
    bTObjArray<eCSubMesh> &       AccessSubMeshes() { return m_arrSubMeshes; }
    void                          SetSubMeshes(bTObjArray<eCSubMesh> const & a_arrSubMeshes);
    bCString const &              GetLightmapName() const { return m_strLightmapName; }
    bCString &                    AccessLightmapName() { return m_strLightmapName; }
    void                          SetLightmapName(bCString const & a_strName);
    bCBox const &                 GetBoundary() const { return m_boxBoundary; }
    bCBox &                       AccessBoundary() { return m_boxBoundary; }
    void                          SetBoundary(bCBox const & a_boxBoundary);

    eCGfxVisual * GetVisual() const { return m_pVisual; }
    // Takes a reference on the new visual and releases the old one;
    // instancing follows the new visual's declaration.
    void SetVisual(eCGfxVisual * a_pVisual);
    bool IsInstancingEnabled() const { return m_bInstancingEnabled; }
    // The lightmap image of slot 0 or 1 (null when none is named).
    eCImageResource2 * GetLightmap(TSI32 a_iSlot) const;
    // The vertices the streams hold (the smallest stream's count), 0 without a visual.
    TSU32 GetVertexCount() const;
    // Recomputes each sub-mesh's box and hierarchy, then the boundary from
    // the boxes (no notification).
    void UpdateSubMeshes();

    // --- views of the buffers ------------------------------------------------------------

    // Declaration usages of the channels the mesh reads.
    static constexpr TSU8 ms_u8UsagePosition = 0;
    static constexpr TSU8 ms_u8UsageNormal   = 3;
    static constexpr TSU8 ms_u8UsageTexCoord = 5;
    static constexpr TSU8 ms_u8UsageTangent  = 6;
    // The texture-coordinate set of the lightmap coordinates.
    static constexpr TSU8 ms_u8LightmapUVSet = 6;

    // A view of the first declared element with that usage and usage index
    // (the end element excluded); an invalid view without a visual, a
    // declaration or a match.
    eCVertexBufferArray            GetVertexData(TSU8 a_u8Usage, TSU8 a_u8UsageIndex, bool a_bReadOnly) const;
    eTVertexBufferArray<bCVector>  GetPositionData(bool a_bReadOnly) const;
    eTVertexBufferArray<bCVector>  GetNormalData(bool a_bReadOnly) const;
    eTVertexBufferArray<bCVector>  GetTangentData(bool a_bReadOnly) const;
    eTVertexBufferArray<bCVector2> GetUVData(TSI32 a_iIndex, bool a_bReadOnly) const;
    eTVertexBufferArray<bCVector2> GetLightmapUVData(bool a_bReadOnly) const;
    // The visual's indices; an empty view without a visual or index data.
    eTIndexBufferArray<TSU32> GetIndexData(bool a_bReadOnly) const;

    // --- ray and volume tests -------------------------------------------------------------

    // The sub-meshes in order on the description's local ray; in first-hit
    // mode up to the first sub-mesh hit. The hit record (a mesh collision
    // description naming this mesh) goes to a_ppOut when given; true when
    // there is one. False without a visual.
    bool IntersectsRay(eSRayIntersectionDesc & a_Desc, bCMatrix const & a_matWorld, eCCollisionDesc ** a_ppOut) const;
    // The OR of the sub-meshes' volume tests (a_bStopAtFirst: true at the
    // first sub-mesh hit). False without a visual.
    bool IntersectsVolume(bCVolume const & a_Volume, bCMatrix const & a_matWorld, bTValArray<bCTriangle> * a_pTriangles,
                          bool a_bStopAtFirst) const;

    // --- drawing -------------------------------------------------------------------------

    // Binds the lightmaps for the following draws: 1 when bound, 0 when
    // there are none or one is not yet loaded.
    eEShaderMaterialLightmapCombi BindLightmaps(eEResourceLoadMode a_enuMode);
    // Every sub-mesh (a_iSubMesh < 0) or one; false without a visual.
    bool Render(bCMatrix const * a_pWorld, TSI32 a_iSubMesh, TSU32 a_u32Node, TSI32 a_iPassArgument,
                eSShaderMaterialIllumination * a_pIllumination, TSF32 const * a_pfAlpha, TSU8 a_u8ByteArgument);
    // The depth-only pass; consecutive opaque sub-meshes become one draw.
    bool RenderZPass(bCMatrix const * a_pWorld, TSI32 a_iSubMesh, TSU32 a_u32Node, bool a_bFlag);
    // The light preprocessor's pass: pass > 0 binds "<lightmap name>_Rad<pass - 1>.dds".
    bool RenderRadiosityPass(bCMatrix const & a_matWorld, TSI32 a_iPass, TSI32 a_iSubMesh, TSU32 a_u32Node,
                             eSShaderMaterialIllumination * a_pIllumination = nullptr);
    // Queues one copy (a loaded mesh and an illumination needed); with
    // a_bDepth the copy's depth is written by RenderZPassInstances.
    void AddRenderInstance(bCMatrix const & a_matWorld, TSI32 a_iPassArgument,
                           eSShaderMaterialIllumination * a_pIllumination, TSU8 a_u8ByteArgument,
                           bool a_bDepth = false);
    void SortRenderInstances();
    void ExecuteRenderInstances(TSU32 a_u32SubMesh);
    // True when every sub-mesh's depth pass can draw copies in batches: each
    // loaded shader is opaque or masked (a blended one writes no depth),
    // HasInstancedSpecialPass, and holds more than one copy a draw.
    bool CanBatchDepthPass() const;
    // The depth-only pass of the queued copies that take it, in queue order
    // and in batches of the least capacity of the sub-meshes' shaders: per
    // batch the sub-meshes as RenderZPass draws them for all sub-meshes
    // (consecutive opaque ones merged, a masked one alone), each draw with
    // the batch's matrices in the instance slots of the shader that draws,
    // ExecuteSpecialPass(true) and streams 0-2 repeated once a copy. A draw
    // whose instanced pass cannot be set up draws its copies one by one
    // with the plain pass, as RenderZPass would, until that pass fails too.
    // False without loaded data or a visual.
    bool RenderZPassInstances();
    // The time stamp of the frame whose batched depth operation was queued
    // (0 after the queue was started again).
    TSU32 GetDepthInstancesTimeStamp() const { return m_u32DepthInstancesTimeStamp; }
    void  SetDepthInstancesTimeStamp(TSU32 a_u32Stamp) { m_u32DepthInstancesTimeStamp = a_u32Stamp; }
    // Empties the queue. Its room stays for the next frame's copies, which
    // are about as many (unloading the data frees it).
    void                     ClearRenderInstances();
    TSU32                    GetRenderInstanceCount() const { return m_arrRenderInstances.GetCount(); }
    eSRenderInstance const & GetRenderInstance(TSU32 a_u32Index) const { return m_arrRenderInstances[a_u32Index]; }
    TSU32                    GetRenderInstancesTimeStamp() const { return m_u32RenderInstancesTimeStamp; }
    void SetRenderInstancesTimeStamp(TSU32 a_u32Stamp) { m_u32RenderInstancesTimeStamp = a_u32Stamp; }

    // --- surface tools ----------------------------------------------------------------------

    // Splits the triangles into charts of the UV channel: triangles that
    // share a welded vertex (equal position and UV, and with a_bMatchNormals
    // equal normal and tangent) form one chart.
    void BuildUVGroups(bTObjArray<eSLightmapUVGroup> & a_arrGroups, TSI32 a_iUVChannel, bool a_bMatchNormals) const;
    // Turns each chart to its smallest box and gives all one texel density.
    void RotateUVGroups(bTValArray<bCVector2> & a_arrUVs, bTObjArray<eSLightmapUVGroup> & a_arrGroups, TSF32 a_fScale,
                        TSI32 a_iUVChannel) const;
    // Random points on the triangles; with a direction, at most one per
    // triangle facing it within the tolerance. The number written.
    TSI32 GetRandomPointsOnMesh(bCVector * a_pPoints, TSI32 a_iCount, bCVector * a_pDirection,
                                TSF32 a_fTolerance) const;
    // The weld map's bucket of a position among a_u32Buckets: defined for
    // every value, non-finite ones included.
    static TSU32 GetWeldBucket(bCVector const & a_vecPosition, TSU32 a_u32Buckets);

private:
    friend class eCMeshResource2TestAccess;

    void ClearLightmaps();
    void ReleaseVisual();

private:
    bTObjArray<eCSubMesh>        m_arrSubMeshes;
    bCString                     m_strLightmapName;
    bCBox                        m_boxBoundary                 = bCBox(bCVector(0.0f), bCVector(0.0f));
    eCGfxVisual *                m_pVisual                     = nullptr;
    eCImageResource2 *           m_arrLightmaps[2]             = {};
    bool                         m_bInstancingEnabled          = false;
    TSU32                        m_u32RenderInstancesTimeStamp = 0;
    TSU32                        m_u32DepthInstancesTimeStamp  = 0;
    bTValArray<eSRenderInstance> m_arrRenderInstances;
};

#endif
