#ifndef TS_COLLISIONMESHRESOURCE2_H_INCLUDED
#define TS_COLLISIONMESHRESOURCE2_H_INCLUDED

// eCCollisionMeshResource2: cooked collision geometry ("._xcom", revision
// "CM00"): SDK triangle meshes or convex meshes made from the data block
// when the data is loaded, the boundary of the whole mesh, one boundary per
// part and one material record per part.
//
// Data block (little-endian): u32 triangle-mesh count and the cooked
// triangle meshes, u32 convex-mesh count and the cooked convex meshes, u32
// material count and 4 bytes per record (material number, bits 0-4 taken;
// then one byte each whose low bit is "ignored by ray casts", "collision
// disabled", "response disabled"). OnSaveData writes all three sections, so
// a file this class writes reads back.
//
// Loading needs the physics SDK, which the physics scene hands in through
// SetSDKAccess (this layer does not know the scene). Without an SDK
// (physics disabled or absent) a load succeeds with nothing in it. A mesh
// the SDK cannot create, a count the data cannot hold (or above 65,535), or
// material records beyond the data fail the load with a fault report: a
// file read only in part is a broken file.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/resource/ts_resource2.h"

class NxConvexMesh;
class NxPhysicsSDK;
class NxTriangleMesh;

// One part's physics material: bits 0-4 the shape material (an eEShapeMaterial
// value; 23-31 name none), bit 5 ignored by
// ray casts, bit 6 collision disabled, bit 7 response disabled.
struct eSPhysicMaterialInfos
{
    TSU8 m_u8Bits;

    TSU8   GetMaterial() const { return m_u8Bits & 0x1F; }
    TSBool IsIgnoredByTraceRay() const { return (m_u8Bits >> 5) & 1; }
    TSBool IsCollisionDisabled() const { return (m_u8Bits >> 6) & 1; }
    TSBool IsResponseDisabled() const { return (m_u8Bits >> 7) & 1; }
    // Packs the four bytes of a record (only the bits named above are taken).
    static eSPhysicMaterialInfos FromRecord(TSU8 a_u8Material, TSU8 a_u8Ignored, TSU8 a_u8NoCollision,
                                            TSU8 a_u8NoResponse);
};

class ENGINE_EXPORT eCCollisionMeshResource2 : public eCResource2
{
    TS_DECLARE_PROPERTYOBJECT(eCCollisionMeshResource2, eCResource2)

public:
    static TSU32    GetClassDataRevision() { return MakeRevision('C', 'M', '0', '0'); }
    static bCString GetClassCompiledExt() { return bCString("._xcom"); }
    // Who answers the physics SDK (null: none); the physics scene sets it.
    typedef NxPhysicsSDK * (*eFSDKAccess)();
    static void           SetSDKAccess(eFSDKAccess a_pfnAccess);
    static NxPhysicsSDK * GetSDK();

public:
    eCCollisionMeshResource2();
    // Copies the base resource, the properties and the three lists (the
    // pointers, not the SDK meshes).
    eCCollisionMeshResource2 & operator=(eCCollisionMeshResource2 const & a_Source);
    ~eCCollisionMeshResource2() override;

public:
    bCString                   GetCompiledExt() const override { return GetClassCompiledExt(); }
    TSU32                      GetDataRevision() const override { return GetClassDataRevision(); }
    eCCollisionMeshResource2 * QueryCollisionMesh() override { return this; }
    bool OnImportData(eCResourceInputStream2 & a_Raw, eCResourceOutputStream2 & a_Out) override; // false
    bool OnLoadData(eCResourceInputStream2 & a_Data) override;
    void OnSaveData(eCResourceOutputStream2 & a_Out) override;
    // Releases every SDK mesh and frees the lists; the boundaries stay.
    void OnUnloadData() override;

    // The data block from any stream (OnLoadData's work); see above.
    bool ReadData(bCIStream & a_Data);
    void WriteData(bCOStream & a_Out) const;

    TSBool                    GetIsConvex() const { return m_bIsConvex; }
    TSBool &                  AccessIsConvex() { return m_bIsConvex; }
    void                      SetIsConvex(TSBool const & a_bConvex);
    bCBox const &             GetBoundary() const { return m_boxBoundary; }
    bCBox &                   AccessBoundary() { return m_boxBoundary; }
    void                      SetBoundary(bCBox const & a_Box);
    bTObjArray<bCBox> const & GetSubBoundaries() const { return m_arrSubBoundaries; }
    bTObjArray<bCBox> &       AccessSubBoundaries() { return m_arrSubBoundaries; }
    void                      SetSubBoundaries(bTObjArray<bCBox> const & a_arrBoxes);

    int GetNumTriangleMeshes() const;
    int GetNumConvexMeshes() const;
    // Null outside 0 ... count - 1.
    NxTriangleMesh * GetTriangleMesh(int a_iIndex) const;
    NxConvexMesh *   GetConvexMesh(int a_iIndex) const;
    // Leaves the box alone outside the list.
    void GetIndexedBoundary(bCBox & a_Box, TSU16 a_u16Index) const;
    // False outside the list.
    bool  GetIndexedMaterial(eSPhysicMaterialInfos & a_Material, TSU16 a_u16Index) const;
    TSI32 GetNumMaterials() const { return m_arrMaterials.GetCount(); }

    // Collision geometry from a render mesh's loaded buffers (positions
    // x 0.01, centimetres to metres, welded, cooked through the SDK): the
    // whole mesh as one part (a_bSingle; the boundary becomes the mesh's),
    // or one part per sub-mesh (its vertex range, its indices less its first
    // vertex; the sub-mesh's extents and the part's sub-boundary become the
    // box of its vertices). Every part gets one material record, a zero one,
    // unless a_pMaterials is given, which then replaces the records. It
    // replaces what the resource held. False when physics is disabled, the
    // mesh is missing, failed or has no buffers, a range lies outside the
    // buffers or cooking fails (the resource's data is then unloaded). Its
    // texts go to the debug output.
    bool CreateFromMesh(eCMeshResource2 * a_pMesh, bool a_bConvex, bool a_bSingle,
                        bTValArray<eSPhysicMaterialInfos> * a_pMaterials);

protected:
    // Welds bit-identical positions (a 1,031-bucket table keyed on the sum
    // of the three coordinates' bit patterns; 0.0 and -0.0 differ; the first
    // occurrence keeps its index) and remaps the indices; false for an index
    // outside the positions.
    static bool WeldPositions(bTValArray<bCVector> & a_arrPositions, bTValArray<TSU32> & a_arrIndices);
    // WeldPositions, then ComputeNovodexMesh.
    bool ComputeMesh(bTValArray<bCVector> & a_arrPositions, bTValArray<TSU32> & a_arrIndices, bool a_bConvex);
    // Cooks one mesh (metres) through the SDK and appends it to its list.
    bool ComputeNovodexMesh(bTValArray<bCVector> const & a_arrPositions, bTValArray<TSU32> const & a_arrIndices,
                            bool a_bConvex);

private:
    struct SLists;

    TSBool                            m_bIsConvex;
    bCBox                             m_boxBoundary;
    bTObjArray<bCBox>                 m_arrSubBoundaries;
    SLists *                          m_pLists; // the SDK meshes
    bTValArray<eSPhysicMaterialInfos> m_arrMaterials;
};

#endif
