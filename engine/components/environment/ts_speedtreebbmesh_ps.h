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
// hold.
//
// CreateBillboardMesh (an editor operation) builds the mesh from a list of
// tree entities: the trees sorted by their resource, the table filled with
// every model's images, one quad of four 64-byte vertices per tree, the
// sub-meshes grouped at most 195 entries each (more than 255 sub-meshes
// fail the build: the draw value keeps a sub-mesh in 8 bits), the
// billboard material found or made, and the mesh saved under the
// application's compiled-mesh path; without such a path (a game or test
// run) the component keeps the mesh and the made material in memory.
// Diagnostics go to the discarding output (SetDiagnosticCapture for
// tests). The render context (eCRenderContextSpeedTreeBB) draws the
// mesh's visible nodes. Main thread only.

#include <vector>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_vector4.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/components/scene/propertysets/ts_propertysetaccessors.h"
#include "engine_export.h"

class eCGeometryEntity;
class eCMaterialResource2;
class eCMeshResource2;
class eCRenderContext;
template <typename T> class bTValArray;
enum eEResourceLoadMode : TSI32;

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
    // Sub-meshes a mesh may hold: the draw value keeps one in 8 bits, and
    // 255 there would mean all of them.
    static constexpr TSU32 ms_u32MaxSubMeshes = 255;

    // One corner of a tree's quad, as the billboard shader reads it.
    struct eSBillboardVertex
    {
        TSF32 m_arrPosition[4]; // the tree's position, the corner number
        TSF32 m_arrCorner[2];   // corner x width, corner y height
        TSF32 m_arrImages[4];   // first register, images, azimuth, 2 pi / images
        TSF32 m_arrFade[3];     // fade start, fade length, 0.15
        TSF32 m_arrUp[3];       // the tree's up axis
    };
    static_assert(sizeof(eSBillboardVertex) == 64, "the billboard vertex");

    using FDiagnostic = void (*)(char const * a_pcText);
    // Null restores the discarding output.
    static void SetDiagnosticCapture(FDiagnostic a_pfnCapture);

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

    eCMeshResource2 * GetMesh() const { return m_pMesh; }
    eCMeshResource2 * GetMeshResource() const { return m_pMesh; }
    // The mesh's data requested in that mode; null without a mesh.
    eCMeshResource2 * LoadMesh(eEResourceLoadMode a_enuMode);
    void              SetTexCoords(std::vector<bCVector4> const & a_arrTexCoords) { m_arrTexCoords = a_arrTexCoords; }
    // Builds, saves and takes the mesh of the trees (entities with a tree
    // component); the name is not used. False, with no mesh, for an empty
    // list, a tree without component or instance, a failed buffer, no
    // material or more than 255 sub-meshes.
    bool                           CreateBillboardMesh(bCString const & a_strName, bCString const & a_strMeshFileName,
                                                       bTValArray<eCGeometryEntity *> & a_arrTrees);
    std::vector<bCVector4> const & GetTexCoords() const { return m_arrTexCoords; }
    std::vector<bCVector4> &       AccessTexCoords() { return m_arrTexCoords; }
    std::vector<eSSubMesh> const & GetSubMeshes() const { return m_arrSubMeshes; }
    std::vector<eSSubMesh> &       AccessSubMeshes() { return m_arrSubMeshes; }
    // False without mesh sub-meshes, without the sub-mesh or its record, or
    // when its material's shader is no default shader.
    bool UploadTexCoords(TSU32 a_u32SubMesh) const;

public:
    TSU16             GetVersion() const override; // 1
    TSBool            OnRead(bCIStream & a_Stream) override;
    TSBool            OnWrite(bCOStream & a_Stream) override;
    bEResult          Create() override;
    void              Destroy() override;
    bEResult          PostInitializeProperties() override;
    TSBool            IsVisual() const override; // true
    eCRenderContext * CreateRenderContext() override;
    TSBool            IsEditorRelevant() const override; // true
    void              GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrFiles,
                                      bTObjArray<eCTemplateEntityProxy> & a_arrTemplates) override;
    // Empty, merged with the mesh's box when the mesh exists.
    void         GetBoundary(bCBox & a_Box, TSBool a_bWorld) override;
    virtual bool ConvertFrom(eCSpeedTreeBBMesh_PS const & a_Source); // false

private:
    void ForgetMesh();

    bCString               m_strMeshFileName;
    TSI32                  m_iMaxSubMeshTriangles = 1000;
    eCMeshResource2 *      m_pMesh                = nullptr;
    std::vector<bCVector4> m_arrTexCoords;
    std::vector<eSSubMesh> m_arrSubMeshes;
    // What a build keeps when it could not save: its mesh and material.
    eCMeshResource2 *     m_pOwnedMesh     = nullptr;
    eCMaterialResource2 * m_pOwnedMaterial = nullptr;
};

#endif
