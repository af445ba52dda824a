#ifndef TS_SUBMESH_H_INCLUDED
#define TS_SUBMESH_H_INCLUDED

// eCSubMesh: one material range of a mesh resource: its material (by name
// and resolved), its box, its first index and index count and its first
// vertex and vertex count in the mesh's buffers.
//
// The six properties (MaterialName, Extends, FirstIndex, IndexCount,
// FirstVertex, VertexCount) travel in the mesh's header; naming a material
// looks it up. The sub-mesh's own further work (its triangle hierarchy and
// its class data, ray and volume tests) belongs to the sub-mesh itself;
// until that exists a sub-mesh has no hierarchy beyond its whole range and
// draws that range with its material's passes.

#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderbase.h"
#include "engine_export.h"

class bCMatrix;
class eCMaterialResource2;
class eCMeshResource2;
class eCTemplateEntityProxy;
template <typename T> class bTObjArray;

class ENGINE_EXPORT eCSubMesh : public bCObjectBase
{
    TS_DECLARE_PROPERTYOBJECT(eCSubMesh, bCObjectBase)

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

    // Draws the sub-mesh's range of the mesh's visual with every pass of its
    // material: the material is requested lazily; unless instanced, the
    // shader gets the matrix and alpha of instance slot 0. False when nothing
    // could be drawn (no visual, no loaded material with a shader).
    bool Render(eCMeshResource2 const * a_pMesh, TSU32 a_u32Node, TSI32 a_iPassArgument,
                eEShaderMaterialLightmapCombi a_enuCombination, eSShaderMaterialIllumination * a_pIllumination,
                TSF32 const * a_pfAlpha, bCMatrix const * a_pWorld, bool a_bInstanced, TSU8 a_u8Byte);
    // Adds the material's file name.
    void GetDependencies(bTObjArray<bCString> & a_arrFiles, bTObjArray<bCString> & a_arrMoreFiles,
                         bTObjArray<eCTemplateEntityProxy> & a_arrTemplates);

    bEResult PostInitializeProperties() override;
    TSBool   OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;

private:
    bCString              m_strMaterialName;
    bCBox                 m_boxExtends     = bCBox(bCVector(0.0f), bCVector(0.0f));
    TSU32                 m_u32FirstIndex  = 0;
    TSU32                 m_u32IndexCount  = 0;
    TSU32                 m_u32FirstVertex = 0;
    TSU32                 m_u32VertexCount = 0;
    eCMaterialResource2 * m_pMaterial      = nullptr;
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
