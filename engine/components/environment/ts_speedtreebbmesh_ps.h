#ifndef TS_SPEEDTREEBBMESH_PS_H_INCLUDED
#define TS_SPEEDTREEBBMESH_PS_H_INCLUDED

// eCSpeedTreeBBMesh_PS: the entity component that holds the one mesh in
// which every far tree of the world is a camera-facing quad
// ("MeshFileName", "MaxSubMeshTriangles" 1000), with the billboard
// texture-coordinate table of all tree models and the sub-mesh records
// (trees, first table entry, entry count) that say which entries a
// sub-mesh's shader needs.
//
// Stream, after the property values: u16 version 1 (any version read);
// u8 1, u32 n, n x 16 bytes of the table; u8 1, u32 m, m x 12 bytes of the
// sub-mesh records; then the base's data. A count that the bytes left
// cannot hold stops the read (the stream marked failed, that table and the
// rest empty).
//
// UploadTexCoords(sub-mesh) gives the sub-mesh material's default shader
// its billboard registers: 0 to 4 the five constants (0, 0, 2 pi, 255),
// (1, 0, 84, 171), (1, 1, 0, 0), (0, 1, 0, 0), (2, 2, 2, 1), from 5 the
// record's entries. A record whose entries run past the table, or that
// counts more than 195, is clamped to what the table and the registers
// hold. The build's grouping of trees into sub-meshes, the trees'
// azimuths and the draw walk's rule for a culled node are here; building
// the mesh's buffers and material and the render context's walk are not
// here yet. Main thread only.

#include <vector>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_vector4.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/components/scene/propertysets/ts_propertysetaccessors.h"
#include "engine_export.h"

class eCMeshResource2;

class ENGINE_EXPORT eCSpeedTreeBBMesh_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(eCSpeedTreeBBMesh_PS, eCEntityPropertySet, eEPropertySetType_SpeedTreeBBMesh)

public:
    struct eSSubMesh
    {
        TSU32 m_u32Trees = 0;
        TSU32 m_u32First = 0; // the first entry of the table
        TSU32 m_u32Count = 0;
    };
    static_assert(sizeof(eSSubMesh) == 12, "the sub-mesh record");

    // Table entries a sub-mesh's shader holds after the five constants.
    static constexpr TSU32 ms_u32MaxEntries = 195;

    // The entries a record may upload: from its first, at most its count,
    // none beyond the table or the registers.
    static void GetUploadRange(eSSubMesh const & a_Record, TSU32 a_u32TableSize, TSU32 & a_u32First,
                               TSU32 & a_u32Count);

    // The build's sub-mesh records for the trees in their model order: per
    // tree whether it starts another model and its model's image count. The
    // first tree opens the first record; a new model that would take the
    // open record beyond 195 entries opens the next one, which starts
    // where the open one's entries end.
    static void PlanSubMeshes(std::vector<bool> const & a_arrNewModel, std::vector<TSU32> const & a_arrImages,
                              std::vector<eSSubMesh> & a_arrRecords);
    // A tree's azimuth for its billboard vertices: brought into 0..2 pi,
    // then 2 pi less it.
    static TSF32 BillboardAzimuth(TSF32 a_fAzimuth);
    // What the draw's walk does with a node the camera's filter culled
    // (0 outside, 1 inside, 2 partly): skip it with its subtree, emit its
    // run (a node without children, one fully inside, one partly inside
    // whose run holds fewer than MaxSubMeshTriangles x 3 indices), or
    // descend into it.
    enum eENodeStep : TSI32
    {
        eENodeStep_Skip    = 0,
        eENodeStep_Emit    = 1,
        eENodeStep_Descend = 2
    };
    static eENodeStep StepNode(TSI32 a_iCullStatus, bool a_bLeaf, TSU32 a_u32Indices, TSI32 a_iMaxSubMeshTriangles);

public:
    eCSpeedTreeBBMesh_PS();
    eCSpeedTreeBBMesh_PS(eCSpeedTreeBBMesh_PS const &)             = delete;
    eCSpeedTreeBBMesh_PS & operator=(eCSpeedTreeBBMesh_PS const &) = delete;
    ~eCSpeedTreeBBMesh_PS() override;

public:
    bCString GetMeshFileName() const { return m_strMeshFileName; }
    // The mesh of the name from the resource cache (none for an empty name).
    void SetMeshFileName(bCString const & a_strName);
    TS_PROPERTYSET_ACCESSORS(TSI32, MaxSubMeshTriangles, m_iMaxSubMeshTriangles)

    eCMeshResource2 *              GetMesh() const { return m_pMesh; }
    std::vector<bCVector4> const & GetTexCoords() const { return m_arrTexCoords; }
    std::vector<bCVector4> &       AccessTexCoords() { return m_arrTexCoords; }
    std::vector<eSSubMesh> const & GetSubMeshes() const { return m_arrSubMeshes; }
    std::vector<eSSubMesh> &       AccessSubMeshes() { return m_arrSubMeshes; }
    // False without mesh sub-meshes, without the sub-mesh or its record, or
    // when its material's shader is no default shader.
    bool UploadTexCoords(TSU32 a_u32SubMesh) const;

public:
    TSU16    GetVersion() const override; // 1
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    void     Destroy() override;
    bEResult PostInitializeProperties() override;
    TSBool   IsVisual() const override;         // true
    TSBool   IsEditorRelevant() const override; // true
    void     GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrFiles,
                             bTObjArray<eCTemplateEntityProxy> & a_arrTemplates) override;
    // Empty, merged with the mesh's box when the mesh exists.
    void         GetBoundary(bCBox & a_Box, TSBool a_bWorld) override;
    virtual bool ConvertFrom(eCSpeedTreeBBMesh_PS const & a_Source); // false

private:
    bCString               m_strMeshFileName;
    TSI32                  m_iMaxSubMeshTriangles = 1000;
    eCMeshResource2 *      m_pMesh                = nullptr;
    std::vector<bCVector4> m_arrTexCoords;
    std::vector<eSSubMesh> m_arrSubMeshes;
};

#endif
