#ifndef TS_AMBIENTOCCLUSIONPREPROCESSOR_H_INCLUDED
#define TS_AMBIENTOCCLUSIONPREPROCESSOR_H_INCLUDED

// eCAmbientOcclusionPreprocessor: offline ambient occlusion for sets of
// meshes, for tools that bake data. Every surface element is an oriented
// disk; a receiver disk's occlusion is the sum of the form-factor-like
// contributions of the disks around it, gathered in a float harmonics record
// so that occluders in one direction are not counted twice. The result is
// 1 − c0 × 2.5 + the shadow softness, clamped to 0..1 (1 fully open).
//
// The geometry is a tree of meshes: disk meshes (per vertex, per triangle,
// custom disks), groups, level-of-detail sets, instances of a shared
// receiver under a transform and emitter instances that only cast occlusion
// (their own result is the harmonics occlusion at their centre). A mesh
// culls the occluders with a sphere test (the other's radius × 4 against
// the distance of the centres minus its own radius) before any disk work;
// disk meshes keep their disks in six orientation buckets, each an octree
// whose inner nodes answer far receivers with one aggregate disk.
//
// The preprocessor owns what is added to it (each pointer deleted once, even
// when added twice); groups own their members when asked to, level-of-detail
// sets always own their levels, instances never own what they refer to.
// Look-ups by index are bounds-checked: null, or false, out of range.

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/math/ts_sphericalharmonics.h"
#include "engine_export.h"

class ENGINE_EXPORT eCAmbientOcclusionPreprocessor : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(eCAmbientOcclusionPreprocessor, bCObjectRefBase)

public:
    struct eSOrientedDisk;
    class eCAOTreeNode;
    class eCAOMeshBase;
    class eCAOMeshReciverBase;
    class eCAOMeshGroup;
    class eCAOMeshLoD;
    class eCAOMeshInstance;
    class eCAOMeshEmitterInstance;
    class eCAOPerVertexMesh;
    template <typename T> class eCAOPerTriangleMeshBase;
    class eCAOPerTriangleMesh;
    class eCAOPerTriangleMesh16;
    class eCAOCustomMesh;

    typedef bTSphericalHarmonics3<TSF32> bTOcclusionSH;

public:
    // Shared by every preprocessor.
    static TSI32 ms_iMaxLeafsPerNode; // 64: a node with more disks splits
    static TSF32 ms_fShadowSoftness;  // 0: added to every occlusion value
    static TSI32 ms_iDiskCounter;     // disk-to-disk evaluations of the last receiver pass
    static TSU32 ms_u32NumEntities;   // statistics nothing updates
    static TSU32 ms_u32NumVisualEntities;

    static TSI32 GetMaxLeafsPerNode() { return ms_iMaxLeafsPerNode; }
    static void  SetMaxLeafsPerNode(TSI32 a_iCount) { ms_iMaxLeafsPerNode = a_iCount; }

public:
    eCAmbientOcclusionPreprocessor()                                                   = default;
    eCAmbientOcclusionPreprocessor(eCAmbientOcclusionPreprocessor const &)             = delete;
    eCAmbientOcclusionPreprocessor & operator=(eCAmbientOcclusionPreprocessor const &) = delete;
    ~eCAmbientOcclusionPreprocessor() override;

public:
    TSU16    GetVersion() const override; // 1
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    // Deletes every receiver and emitter mesh and empties both lists.
    void Destroy() override;
    void Clear();

    void           AddMesh(eCAOMeshBase * a_pMesh);
    void           AddEmitterMesh(eCAOMeshBase * a_pMesh);
    TSI32          GetMeshCount() const { return m_arrMeshes.GetCount(); }
    TSI32          GetEmitterMeshCount() const { return m_arrEmitterMeshes.GetCount(); }
    eCAOMeshBase * GetMeshAt(TSI32 a_iIndex) const;
    eCAOMeshBase * GetEmitterMeshAt(TSI32 a_iIndex) const;
    // Searched from the last entry: the later index of a mesh added twice;
    // -1 when absent.
    TSI32 GetMeshIndex(eCAOMeshBase const * a_pMesh) const;
    TSI32 GetEmitterMeshIndex(eCAOMeshBase const * a_pMesh) const;

    // Every receiver mesh in order computes against itself as the occluder
    // set (so a caller adds one group that holds the whole scene). The
    // emitter list takes no part.
    void Compute();

protected:
    void Invalidate() {}

private:
    bTValArray<eCAOMeshBase *> m_arrMeshes;
    bTValArray<eCAOMeshBase *> m_arrEmitterMeshes;
};

// One surface element: area of a disk built from triangles is the
// triangle area divided by pi; occlusion is the result of the last pass.
struct eCAmbientOcclusionPreprocessor::eSOrientedDisk
{
    bCVector m_vecPosition = bCVector(0.0f);
    bCVector m_vecNormal   = bCVector(0.0f);
    TSF32    m_fArea       = 0.0f;
    TSF32    m_fOcclusion  = 0.0f;
};

// One octree node over the indices of a disk array. Flags: bit 0 root, bit 1
// leaf, bit 2 empty, bit 3 active, bits 4..31 the depth; a new node is 15.
// Inner nodes carry the aggregate of their children with a positive area;
// splitting stops at depth 256 (disks at one point end there as a leaf).
class ENGINE_EXPORT eCAmbientOcclusionPreprocessor::eCAOTreeNode
{
public:
    enum : TSU32
    {
        EFlag_Root       = 1,
        EFlag_Leaf       = 2,
        EFlag_Empty      = 4,
        EFlag_Active     = 8,
        EFlag_DepthShift = 4,
    };
    static constexpr TSU32 ms_u32MaxDepth = 256;

public:
    eCAOTreeNode();
    eCAOTreeNode(eCAOTreeNode const &)             = delete;
    eCAOTreeNode & operator=(eCAOTreeNode const &) = delete;
    ~eCAOTreeNode();

public:
    // Always true.
    TSBool Build(bTValArray<eSOrientedDisk> const * a_pDisks, bTValArray<TSI32> const & a_arrIndices);

    TSBool                    IsValid() const { return m_pDisks != nullptr && m_boxBounds.IsValid(); }
    TSBool                    IsRoot() const { return (m_u32Flags & EFlag_Root) != 0; }
    TSBool                    IsLeaf() const { return (m_u32Flags & EFlag_Leaf) != 0; }
    TSBool                    IsEmpty() const { return (m_u32Flags & EFlag_Empty) != 0; }
    TSBool                    IsActive() const { return (m_u32Flags & EFlag_Active) != 0; }
    TSU32                     GetDepth() const { return m_u32Flags >> EFlag_DepthShift; }
    TSU32                     GetFlags() const { return m_u32Flags; }
    bTValArray<TSI32> const & GetLeafIndices() const { return m_arrLeafIndices; }
    bCBox const &             GetBoundingBox() const { return m_boxBounds; }
    eSOrientedDisk const &    GetAggregate() const { return m_Aggregate; }
    eCAOTreeNode const *      GetChild(TSI32 a_iIndex) const { return m_arrChildren[a_iIndex]; }
    // The largest depth of any node below (0 for a leaf root).
    TSU32 GetMaxDepth() const;

    // Every disk of the non-empty leaves, children 7 down to 0, calls
    // the occluders' ComputeOcclusion, which stores its occlusion.
    void Compute(eCAOMeshBase & a_Occluders, bTValArray<eSOrientedDisk> & a_arrDisks) const;

    enum EKernel
    {
        EKernel_Disk,
        EKernel_Sphere,
        EKernel_Point,
    };
    // The occluder side: aggregates answer receivers far enough away
    // (area × 8 ≤ squared distance), near ones walk down to the disks.
    void Occlude(EKernel a_enuKernel, eSOrientedDisk const & a_Receiver, bTOcclusionSH & a_SH,
                 bCMatrix const & a_matTransform) const;

private:
    eSOrientedDisk                     m_Aggregate;
    bCBox                              m_boxBounds;
    eCAOTreeNode *                     m_arrChildren[8] = {};
    bTValArray<eSOrientedDisk> const * m_pDisks         = nullptr;
    bTValArray<TSI32>                  m_arrLeafIndices;
    TSU32                              m_u32Flags = 15;
};

class ENGINE_EXPORT eCAmbientOcclusionPreprocessor::eCAOMeshBase
{
public:
    eCAOMeshBase()                                 = default;
    eCAOMeshBase(eCAOMeshBase const &)             = delete;
    eCAOMeshBase & operator=(eCAOMeshBase const &) = delete;
    virtual ~eCAOMeshBase()                        = default;

public:
    // A container passes the call to each member; any other mesh collects
    // the occluders that matter (level 0) and computes its pass with them.
    virtual void Compute(eCAOMeshBase & a_Occluders);
    virtual void ComputePass(eCAOMeshBase & a_Occluders) = 0;
    // 1 − c0 × 2.5 + softness, clamped, of this mesh as occluder; stored as
    // the disk's occlusion.
    virtual TSF32          ComputeOcclusion(eSOrientedDisk & a_Disk);
    virtual void           ComputeOcclusionFactor(eSOrientedDisk const & a_Disk, bTOcclusionSH & a_SH,
                                                  bCMatrix const & a_matTransform)       = 0;
    virtual void           ComputeSphereOcclusionFactor(eSOrientedDisk const & a_Disk, bTOcclusionSH & a_SH,
                                                        bCMatrix const & a_matTransform) = 0;
    virtual void           ComputeSHOcclusion(bCVector const & a_vecPoint, bTOcclusionSH & a_SH,
                                              bCMatrix const & a_matTransform)           = 0;
    virtual void           GetResults(bTValArray<TSF32> & a_arrResults)                  = 0;
    virtual TSI32          GetMeshCount() const { return 0; }
    virtual eCAOMeshBase * GetMeshAt(TSI32) const { return nullptr; }
    // False when the mesh has no sphere (nothing in it).
    virtual TSBool GetMeshSphere(bCSphere & a_Sphere) const = 0;
    // Adds the occluders (or a container's members, at level 0) whose
    // sphere radius × 4 exceeds the distance of the centres minus this
    // mesh's radius; a mesh with a positive radius finds itself.
    virtual void FindMeshesOfInterest(eCAOMeshBase & a_Occluders, eCAOMeshGroup & a_Group, TSU16 a_u16Level);
    // The level-of-detail set this is, or null (the search continues at one
    // of its levels).
    virtual eCAOMeshLoD * AsLoD() { return nullptr; }
};

class ENGINE_EXPORT eCAmbientOcclusionPreprocessor::eCAOMeshReciverBase : public eCAOMeshBase
{
public:
    virtual bTValArray<eSOrientedDisk> & GetDiskArray() = 0;
    // Turns one value per disk into the mesh's per-vertex results; the
    // plain form copies them.
    virtual void RemapResults(bTValArray<TSF32> const & a_arrPerDisk, bTValArray<TSF32> & a_arrResults) const;
};

class ENGINE_EXPORT eCAmbientOcclusionPreprocessor::eCAOMeshGroup : public eCAOMeshBase
{
public:
    explicit eCAOMeshGroup(TSBool a_bOwnsMeshes = TSTrue) : m_bOwnsMeshes(a_bOwnsMeshes) {}
    ~eCAOMeshGroup() override;

public:
    void           ComputePass(eCAOMeshBase & a_Occluders) override;
    void           ComputeOcclusionFactor(eSOrientedDisk const & a_Disk, bTOcclusionSH & a_SH,
                                          bCMatrix const & a_matTransform) override;
    void           ComputeSphereOcclusionFactor(eSOrientedDisk const & a_Disk, bTOcclusionSH & a_SH,
                                                bCMatrix const & a_matTransform) override;
    void           ComputeSHOcclusion(bCVector const & a_vecPoint, bTOcclusionSH & a_SH,
                                      bCMatrix const & a_matTransform) override;
    void           GetResults(bTValArray<TSF32> & a_arrResults) override; // improper: nothing
    TSI32          GetMeshCount() const override { return m_arrMeshes.GetCount(); }
    eCAOMeshBase * GetMeshAt(TSI32 a_iIndex) const override;
    TSBool         GetMeshSphere(bCSphere & a_Sphere) const override;

    void AddMesh(eCAOMeshBase * a_pMesh);
    // Deletes that member (also in a group that does not own its members)
    // and closes the gap; false out of range.
    TSBool RemoveMeshAt(TSI32 a_iIndex);
    TSBool OwnsMeshes() const { return m_bOwnsMeshes; }

private:
    bTValArray<eCAOMeshBase *> m_arrMeshes;
    TSBool                     m_bOwnsMeshes;
};

class ENGINE_EXPORT eCAmbientOcclusionPreprocessor::eCAOMeshLoD : public eCAOMeshBase
{
public:
    explicit eCAOMeshLoD(TSBool = TSTrue) {}
    ~eCAOMeshLoD() override;

public:
    // Level i computes against the occluders found at level i.
    void Compute(eCAOMeshBase & a_Occluders) override;
    void ComputePass(eCAOMeshBase &) override {}
    // Level 0 only.
    void   ComputeOcclusionFactor(eSOrientedDisk const & a_Disk, bTOcclusionSH & a_SH,
                                  bCMatrix const & a_matTransform) override;
    void   ComputeSphereOcclusionFactor(eSOrientedDisk const & a_Disk, bTOcclusionSH & a_SH,
                                        bCMatrix const & a_matTransform) override;
    void   ComputeSHOcclusion(bCVector const & a_vecPoint, bTOcclusionSH & a_SH,
                              bCMatrix const & a_matTransform) override;
    void   GetResults(bTValArray<TSF32> & a_arrResults) override; // improper: nothing
    TSBool GetMeshSphere(bCSphere & a_Sphere) const override;
    // Another level-of-detail set is searched at its level min(level, n − 1);
    // one without levels contributes nothing.
    void          FindMeshesOfInterest(eCAOMeshBase & a_Occluders, eCAOMeshGroup & a_Group, TSU16 a_u16Level) override;
    eCAOMeshLoD * AsLoD() override { return this; }

    TSI32          GetLoDMeshCount() const { return m_arrLevels.GetCount(); }
    eCAOMeshBase * GetLoDMeshAt(TSI32 a_iIndex) const;
    void           AddLoDMesh(eCAOMeshBase * a_pMesh);
    TSBool         RemoveLoDMeshAt(TSI32 a_iIndex);

private:
    bTValArray<eCAOMeshBase *> m_arrLevels;
};

class ENGINE_EXPORT eCAmbientOcclusionPreprocessor::eCAOMeshInstance : public eCAOMeshBase
{
public:
    // The receiver must be created already: the results are sized to its
    // disks now.
    eCAOMeshInstance(bCMatrix const & a_matTransform, eCAOMeshReciverBase * a_pReceiver);

public:
    void   ComputePass(eCAOMeshBase & a_Occluders) override;
    void   ComputeOcclusionFactor(eSOrientedDisk const & a_Disk, bTOcclusionSH & a_SH,
                                  bCMatrix const & a_matTransform) override;
    void   ComputeSphereOcclusionFactor(eSOrientedDisk const & a_Disk, bTOcclusionSH & a_SH,
                                        bCMatrix const & a_matTransform) override;
    void   ComputeSHOcclusion(bCVector const & a_vecPoint, bTOcclusionSH & a_SH,
                              bCMatrix const & a_matTransform) override;
    void   GetResults(bTValArray<TSF32> & a_arrResults) override;
    TSBool GetMeshSphere(bCSphere & a_Sphere) const override;

private:
    eCAOMeshReciverBase * m_pReceiver;
    bTValArray<TSF32>     m_arrResults;
    bCMatrix              m_matTransform;
    bCMatrix              m_matInverse;
};

class ENGINE_EXPORT eCAmbientOcclusionPreprocessor::eCAOMeshEmitterInstance : public eCAOMeshBase
{
public:
    eCAOMeshEmitterInstance(bCMatrix const & a_matTransform, eCAOMeshBase * a_pMesh);

public:
    // The harmonics occlusion at the mesh's centre, with this instance
    // switched off meanwhile so that it never occludes itself.
    void   ComputePass(eCAOMeshBase & a_Occluders) override;
    void   ComputeOcclusionFactor(eSOrientedDisk const & a_Disk, bTOcclusionSH & a_SH,
                                  bCMatrix const & a_matTransform) override;
    void   ComputeSphereOcclusionFactor(eSOrientedDisk const & a_Disk, bTOcclusionSH & a_SH,
                                        bCMatrix const & a_matTransform) override;
    void   ComputeSHOcclusion(bCVector const & a_vecPoint, bTOcclusionSH & a_SH,
                              bCMatrix const & a_matTransform) override;
    void   GetResults(bTValArray<TSF32> & a_arrResults) override; // improper: nothing
    TSBool GetMeshSphere(bCSphere & a_Sphere) const override;

    bTOcclusionSH const & GetResult() const { return m_Result; }
    TSBool                IsEnabled() const { return m_bEnabled; }

private:
    eCAOMeshBase * m_pMesh;
    bTOcclusionSH  m_Result;
    bCMatrix       m_matTransform;
    bCMatrix       m_matInverse;
    TSBool         m_bEnabled = TSTrue;
};

// What the disk meshes share: six orientation trees over their disks, the
// receiver pass and the occluder walk.
namespace bNAmbientOcclusion
{
    typedef eCAmbientOcclusionPreprocessor::eSOrientedDisk eSDisk;
    typedef eCAmbientOcclusionPreprocessor::eCAOTreeNode   eCTree;

    // 0/1 for ±x, 2/3 for ±y, 4/5 for ±z, by the largest signed component.
    ENGINE_EXPORT TSI32 GetNormalBucket(bCVector const & a_vecNormal);
    ENGINE_EXPORT void  BuildTrees(bTValArray<eSDisk> const & a_arrDisks, eCTree (&a_arrTrees)[6]);
    ENGINE_EXPORT void  ComputeTrees(eCTree const (&a_arrTrees)[6],
                                     eCAmbientOcclusionPreprocessor::eCAOMeshBase & a_Occluders,
                                     bTValArray<eSDisk> &                           a_arrDisks);
    ENGINE_EXPORT void  OccludeTrees(eCTree const (&a_arrTrees)[6], eCTree::EKernel a_enuKernel,
                                     eSDisk const & a_Receiver, eCAmbientOcclusionPreprocessor::bTOcclusionSH & a_SH,
                                     bCMatrix const & a_matTransform);
    // Heron's formula on the edge lengths; NaN for a degenerate triangle.
    ENGINE_EXPORT TSF32 GetTriangleArea(bCVector const & a_vecP0, bCVector const & a_vecP1, bCVector const & a_vecP2);
    // The value of the harmonics record in a unit direction.
    ENGINE_EXPORT TSF32 Evaluate(eCAmbientOcclusionPreprocessor::bTOcclusionSH const & a_SH,
                                 bCVector const &                                      a_vecDirection);
} // namespace bNAmbientOcclusion

class ENGINE_EXPORT eCAmbientOcclusionPreprocessor::eCAOPerVertexMesh : public eCAOMeshReciverBase
{
public:
    eCAOPerVertexMesh() = default;

public:
    // One disk per vertex; each triangle gives a third of its area to each of
    // its corners. Indices at or past the vertex count are skipped.
    void Create(TSU32 const * a_pIndices, TSU32 a_u32IndexCount, bCVector const * a_pPositions,
                bCVector const * a_pNormals, TSU32 a_u32VertexCount, bCMatrix const * a_pTransform, TSBool a_bStrip);

    void                         ComputePass(eCAOMeshBase & a_Occluders) override;
    void                         ComputeOcclusionFactor(eSOrientedDisk const & a_Disk, bTOcclusionSH & a_SH,
                                                        bCMatrix const & a_matTransform) override;
    void                         ComputeSphereOcclusionFactor(eSOrientedDisk const & a_Disk, bTOcclusionSH & a_SH,
                                                              bCMatrix const & a_matTransform) override;
    void                         ComputeSHOcclusion(bCVector const & a_vecPoint, bTOcclusionSH & a_SH,
                                                    bCMatrix const & a_matTransform) override;
    void                         GetResults(bTValArray<TSF32> & a_arrResults) override;
    TSBool                       GetMeshSphere(bCSphere & a_Sphere) const override;
    bTValArray<eSOrientedDisk> & GetDiskArray() override { return m_arrDisks; }
    eCAOTreeNode const &         GetTree(TSI32 a_iBucket) const { return m_arrTrees[a_iBucket]; }

private:
    TSU32                      m_u32IndexCount  = 0;
    TSU32                      m_u32VertexCount = 0;
    TSU32 const *              m_pIndices       = nullptr;
    bCVector const *           m_pPositions     = nullptr;
    bCVector const *           m_pNormals       = nullptr;
    bTValArray<eSOrientedDisk> m_arrDisks;
    eCAOTreeNode               m_arrTrees[6];
    TSBool                     m_bStrip = TSFalse;
    bCSphere                   m_Sphere = InvalidSphere();
    bCMatrix                   m_matTransform;

    static bCSphere InvalidSphere();
    friend class eCAOCustomMesh;
    template <typename T> friend class eCAOPerTriangleMeshBase;
};

// One disk per triangle over corners welded by position and normal (equal
// positions, normals less than 60° apart); results go back per vertex.
template <typename T>
class ENGINE_EXPORT eCAmbientOcclusionPreprocessor::eCAOPerTriangleMeshBase : public eCAOMeshReciverBase
{
public:
    eCAOPerTriangleMeshBase() = default;

public:
    void Create(T const * a_pIndices, TSU32 a_u32IndexCount, bCVector const * a_pPositions, bCVector const * a_pNormals,
                TSU32 a_u32VertexCount, bCMatrix const * a_pTransform, TSBool a_bStrip);

    void ComputePass(eCAOMeshBase & a_Occluders) override;
    void ComputeOcclusionFactor(eSOrientedDisk const & a_Disk, bTOcclusionSH & a_SH,
                                bCMatrix const & a_matTransform) override;
    void ComputeSphereOcclusionFactor(eSOrientedDisk const & a_Disk, bTOcclusionSH & a_SH,
                                      bCMatrix const & a_matTransform) override;
    void ComputeSHOcclusion(bCVector const & a_vecPoint, bTOcclusionSH & a_SH,
                            bCMatrix const & a_matTransform) override;
    // One value per input vertex: the mean of the triangles at its welded
    // vertex (a vertex no triangle uses gets 1, open).
    void   GetResults(bTValArray<TSF32> & a_arrResults) override;
    void   GetResults(bTValArray<eSOrientedDisk> const & a_arrDisks, bTValArray<TSF32> & a_arrResults) const;
    void   RemapResults(bTValArray<TSF32> const & a_arrPerDisk, bTValArray<TSF32> & a_arrResults) const override;
    TSBool GetMeshSphere(bCSphere & a_Sphere) const override;
    bTValArray<eSOrientedDisk> & GetDiskArray() override { return m_arrDisks; }
    eCAOTreeNode const &         GetTree(TSI32 a_iBucket) const { return m_arrTrees[a_iBucket]; }
    TSI32                        GetWeldedVertexCount() const { return m_arrWeldedPositions.GetCount(); }

private:
    static constexpr TSU32 ms_u32HashBuckets = 1279;
    static constexpr TSU32 ms_u32Unused      = 0xFFFFFFFFu;

    TSU32                      m_u32IndexCount  = 0;
    TSU32                      m_u32VertexCount = 0;
    T const *                  m_pIndices       = nullptr;
    bCVector const *           m_pPositions     = nullptr;
    bCVector const *           m_pNormals       = nullptr;
    bTValArray<TSU32>          m_arrVertexMap; // welded index of each input vertex
    bTValArray<TSU32>          m_arrCorners;   // welded index of each triangle corner
    bTValArray<bCVector>       m_arrWeldedPositions;
    bTValArray<bCVector>       m_arrWeldedNormals;
    bTValArray<eSOrientedDisk> m_arrDisks;
    eCAOTreeNode               m_arrTrees[6];
    TSBool                     m_bStrip = TSFalse;
    bCSphere                   m_Sphere = eCAOPerVertexMesh::InvalidSphere();
    bCMatrix                   m_matTransform;
};

class ENGINE_EXPORT eCAmbientOcclusionPreprocessor::eCAOPerTriangleMesh
    : public eCAmbientOcclusionPreprocessor::eCAOPerTriangleMeshBase<TSU32>
{
};

class ENGINE_EXPORT eCAmbientOcclusionPreprocessor::eCAOPerTriangleMesh16
    : public eCAmbientOcclusionPreprocessor::eCAOPerTriangleMeshBase<TSU16>
{
};

// Disks given as they are (areas taken as given); an emitter-only mesh
// skips its own pass and keeps its disks' occlusion.
class ENGINE_EXPORT eCAmbientOcclusionPreprocessor::eCAOCustomMesh : public eCAOMeshBase
{
public:
    eCAOCustomMesh() = default;

public:
    virtual void Create(TSBool a_bEmitterOnly, bTValArray<eSOrientedDisk> a_arrDisks);

    void   ComputePass(eCAOMeshBase & a_Occluders) override;
    void   ComputeOcclusionFactor(eSOrientedDisk const & a_Disk, bTOcclusionSH & a_SH,
                                  bCMatrix const & a_matTransform) override;
    void   ComputeSphereOcclusionFactor(eSOrientedDisk const & a_Disk, bTOcclusionSH & a_SH,
                                        bCMatrix const & a_matTransform) override;
    void   ComputeSHOcclusion(bCVector const & a_vecPoint, bTOcclusionSH & a_SH,
                              bCMatrix const & a_matTransform) override;
    void   GetResults(bTValArray<TSF32> & a_arrResults) override;
    TSBool GetMeshSphere(bCSphere & a_Sphere) const override;

    bTValArray<eSOrientedDisk> const & GetDisks() const { return m_arrDisks; }
    eCAOTreeNode const &               GetTree(TSI32 a_iBucket) const { return m_arrTrees[a_iBucket]; }

private:
    bTValArray<eSOrientedDisk> m_arrDisks;
    eCAOTreeNode               m_arrTrees[6];
    TSBool                     m_bEmitterOnly = TSFalse;
    bCSphere                   m_Sphere       = eCAOPerVertexMesh::InvalidSphere();
};

#endif
