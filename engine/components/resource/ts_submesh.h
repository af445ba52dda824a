#ifndef TS_SUBMESH_H_INCLUDED
#define TS_SUBMESH_H_INCLUDED

// eCSubMesh: one material range of a mesh resource: its material (by name
// and resolved), its box, its first index and index count and its first
// vertex and vertex count in the mesh's buffers.
//
// The six properties (MaterialName, Extends, FirstIndex, IndexCount,
// FirstVertex, VertexCount) travel in the mesh's header; naming a material
// looks it up.
//
// Its triangle hierarchy is an octree over the triangle centroids, kept as
// a skip tree in pre-order: each node's value is its first index relative
// to FirstIndex, and the build reorders the sub-mesh's indices so that a
// node's subtree covers the index range [its value, its skip target's
// value). Drawing a node draws that range; the ray and volume tests skip
// whole subtrees by one box test. The hierarchy travels as the sub-mesh's
// class data and is checked when read: a stored tree whose links or values
// do not describe such ranges inside the sub-mesh is dropped (the sub-mesh
// is then drawn and tested whole). A sub-mesh without a hierarchy is drawn
// and tested whole as well.

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/container/ts_skiptree.h"
#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/resource/ts_vertexbufferarray.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderbase.h"
#include "engine_export.h"

class bCMatrix;
class bCTriangle;
class bCVolume;
class eCCollisionDescMesh;
class eCMaterialResource2;
class eCMeshResource2;
class eCTemplateEntityProxy;
template <typename T> class bTObjArray;
struct eSRayIntersectionDesc;

class ENGINE_EXPORT eCSubMesh : public bCObjectBase
{
    TS_DECLARE_PROPERTYOBJECT(eCSubMesh, bCObjectBase)

public:
    typedef bTSkipTree<bCBox, TSU32> bCHierarchy;

    // A node of at least this many indices (50 triangles) is split.
    static constexpr TSU32 ms_u32SplitIndexCount = 150;

    // The build's record of one node.
    struct eSBuildQuadTreeNode
    {
        bCBox m_Box;
        TSU32 m_u32FirstIndex = 0; // relative to FirstIndex
        TSU32 m_u32Children   = 0;
    };

public:
    eCSubMesh();
    eCSubMesh(eCSubMesh const & a_Source);
    eCSubMesh & operator=(eCSubMesh const & a_Source);
    ~eCSubMesh() override;

public:
    eCMaterialResource2 * GetMaterial() const { return m_pMaterial; }
    // Stores the material and names it by its file name (empty for null).
    void             SetMaterial(eCMaterialResource2 * a_pMaterial);
    bCString const & GetMaterialName() const { return m_strMaterialName; }
    void             SetMaterialName(bCString const & a_strName) { m_strMaterialName = a_strName; }
    bCBox const &    GetExtends() const { return m_boxExtends; }
    void             SetExtends(bCBox const & a_boxExtends) { m_boxExtends = a_boxExtends; }
    TSU32            GetFirstIndex() const { return m_u32FirstIndex; }
    void             SetFirstIndex(TSU32 a_u32Value) { m_u32FirstIndex = a_u32Value; }
    TSU32            GetIndexCount() const { return m_u32IndexCount; }
    void             SetIndexCount(TSU32 a_u32Value) { m_u32IndexCount = a_u32Value; }
    TSU32            GetFirstVertex() const { return m_u32FirstVertex; }
    void             SetFirstVertex(TSU32 a_u32Value) { m_u32FirstVertex = a_u32Value; }
    TSU32            GetVertexCount() const { return m_u32VertexCount; }
    void             SetVertexCount(TSU32 a_u32Value) { m_u32VertexCount = a_u32Value; }

    bCHierarchy const & GetHierarchy() const { return m_Hierarchy; }
    bool                HasHierarchy() const { return !m_Hierarchy.IsEmpty(); }

    // The box of the mesh's positions from FirstVertex on, VertexCount of
    // them at most (invalid when there are none).
    void UpdateExtends(eCMeshResource2 const * a_pMesh);
    // Rebuilds the box and the hierarchy, and writes the reordered indices
    // back into the mesh's index buffer. No hierarchy for an invalid box, no
    // indices or a range outside the buffers.
    void UpdateQuadTree(eCMeshResource2 * a_pMesh);

    // True when the sub-mesh's index and vertex ranges lie inside the
    // mesh's buffers (checked before drawing and testing; a range outside
    // them is reported once per call as a data fault).
    bool IsRangeInsideMesh(eCMeshResource2 const * a_pMesh) const;

    // The query's local ray against the triangles: hit mode 1 answers at the
    // first hit, hit mode 2 keeps the nearest hit only (updating the query's
    // distance), other modes record every hit. The hit record is created in
    // *a_ppHit when there is none. True when a record exists at the end.
    bool IntersectsRay(eCMeshResource2 const * a_pMesh, eSRayIntersectionDesc & a_Desc, bCMatrix const & a_matWorld,
                       eCCollisionDescMesh ** a_ppHit, TSI32 a_iSubMeshIndex) const;
    // The volume (in the mesh's space) against the triangles; with
    // a_bFirstHit true at the first triangle hit. The triangle list is not
    // filled.
    bool IntersectsVolume(eCMeshResource2 const * a_pMesh, bCVolume const & a_Volume, bCMatrix const & a_matWorld,
                          bTValArray<bCTriangle> * a_pTriangles, bool a_bFirstHit) const;

    // The sub-mesh's bytes: the object and its hierarchy's nodes.
    TSU32 GetMemoryFootprint() const;

    // Draws the sub-mesh's range of the mesh's visual (node 0: the whole
    // sub-mesh; another node: that node's subtree) with every pass of its
    // material: the material is requested lazily; unless instanced, the
    // shader gets the matrix and alpha of instance slot 0. False when nothing
    // could be drawn (no visual, no loaded material with a shader, a node
    // outside the hierarchy or a range outside the buffers).
    bool Render(eCMeshResource2 const * a_pMesh, TSU32 a_u32Node, TSI32 a_iPassArgument,
                eEShaderMaterialLightmapCombi a_enuCombination, eSShaderMaterialIllumination * a_pIllumination,
                TSF32 const * a_pfAlpha, bCMatrix const * a_pWorld, bool a_bInstanced, TSU8 a_u8Byte);
    // Adds the material's file name.
    void GetDependencies(bTObjArray<bCString> & a_arrFiles, bTObjArray<bCString> & a_arrMoreFiles,
                         bTObjArray<eCTemplateEntityProxy> & a_arrTemplates);

    bEResult PostInitializeProperties() override;
    TSBool   OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;
    // Material, name and hierarchy dropped, then the base.
    void Destroy() override;
    // Takes the other's material; the copy has no hierarchy until rebuilt.
    TSBool OnCopyFrom(bCObjectBase const & a_Source) override;
    // Class data: u16 201, u32 node count n (0: none), n × (box, u32 value,
    // u32 skip distance).
    TSBool OnRead(bCIStream & a_Stream) override;
    TSBool OnWrite(bCOStream & a_Stream) override;

    // The hierarchy as stored; false (and no hierarchy) when the links or
    // values do not describe nested index ranges inside the sub-mesh.
    bool SetHierarchy(bTValArray<eSBuildQuadTreeNode> const & a_arrNodes, bTValArray<TSU32> const & a_arrSkips);

private:
    TSU32 CreateHierarchyRecursive(bTValArray<eSBuildQuadTreeNode> & a_arrNodes, TSU32 a_u32First, TSU32 * a_pIndices,
                                   eTVertexBufferArray<bCVector> const & a_Positions, TSU32 a_u32Count,
                                   bCBox const & a_Box, TSU32 a_u32Depth);

private:
    bCString              m_strMaterialName;
    bCBox                 m_boxExtends     = bCBox(bCVector(0.0f), bCVector(0.0f));
    TSU32                 m_u32FirstIndex  = 0;
    TSU32                 m_u32IndexCount  = 0;
    TSU32                 m_u32FirstVertex = 0;
    TSU32                 m_u32VertexCount = 0;
    eCMaterialResource2 * m_pMaterial      = nullptr;
    bCHierarchy           m_Hierarchy;
};

TS_DECLARE_PROPERTY_CLASS_TYPENAME(eCSubMesh)

// A sub-mesh as text (the XML form of a mesh's list): "first index; index
// count; first vertex; vertex count; material name".
template <> class bTPropertyTypeConverter<eCSubMesh>
{
public:
    static constexpr bool ms_bHasTextForm = true;

    ENGINE_EXPORT static void   ValueToText(eCSubMesh const & a_Value, bCString & a_strText);
    ENGINE_EXPORT static TSBool TextToValue(bCString const & a_strText, eCSubMesh & a_Value);
};

#endif
