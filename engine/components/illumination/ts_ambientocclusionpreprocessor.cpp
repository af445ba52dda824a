/*
 * Works out how open the space around each surface disk is, from 0 (covered) to 1 (open). Create
 * turns vertices or triangles into disks and sorts them into six octrees by normal. Compute picks
 * the nearby occluder meshes, visits the receiver's disks and, for each, descends the occluders'
 * trees, adding up occlusion in a directional record whose first coefficient gives the factor.
 * Groups, level sets and instances pass these calls on to the meshes they hold. Meshes are created
 * before instances of them and computed before results are read; the disk counter is shared static
 * state.
 */
#include "engine/components/illumination/ts_ambientocclusionpreprocessor.h"

#include "bedrock/kernel/ts_messageadmin.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"

#include <cmath>
#include <cstring>

typedef eCAmbientOcclusionPreprocessor                          eCAOP;
typedef eCAmbientOcclusionPreprocessor::eSOrientedDisk          eSAODisk;
typedef eCAmbientOcclusionPreprocessor::eCAOTreeNode            eCAONode;
typedef eCAmbientOcclusionPreprocessor::bTOcclusionSH           bTAOSH;
typedef eCAmbientOcclusionPreprocessor::eCAOMeshBase            eCAOBase;
typedef eCAmbientOcclusionPreprocessor::eCAOMeshGroup           eCAOGroup;
typedef eCAmbientOcclusionPreprocessor::eCAOMeshLoD             eCAOLoD;
typedef eCAmbientOcclusionPreprocessor::eCAOMeshInstance        eCAOInstance;
typedef eCAmbientOcclusionPreprocessor::eCAOMeshEmitterInstance eCAOEmitterInstance;

// A tree node holding more disks than this is split, until the depth limit is reached.
TSI32 eCAmbientOcclusionPreprocessor::ms_iMaxLeafsPerNode     = 64;
// Added to the openness before clamping in ComputeOcclusion, so a positive value brightens every
// result.
TSF32 eCAmbientOcclusionPreprocessor::ms_fShadowSoftness      = 0.0f;
// Counts kernel evaluations. ComputeTrees and the instance's ComputePass set it back to 0, so it
// covers the latest pass only.
TSI32 eCAmbientOcclusionPreprocessor::ms_iDiskCounter         = 0;
TSU32 eCAmbientOcclusionPreprocessor::ms_u32NumEntities       = 0;
TSU32 eCAmbientOcclusionPreprocessor::ms_u32NumVisualEntities = 0;

TS_IMPLEMENT_PROPERTYOBJECT(eCAmbientOcclusionPreprocessor, bCObjectRefBase)

namespace
{
    TSU16 const g_u16AmbientOcclusionVersion = 1;
    char const  g_pcAOGroupResults[]         = "eCAOMeshGroup::GetResults() - Can't get results from group mesh!";

    void ReportAOImproperUse(char const * a_pcMethod, char const * a_pcMessage)
    {
        g_EmptyDebugOutF("%s: %s", a_pcMethod, a_pcMessage);
    }

    // Deletes every pointer of the array once, even one held twice.
    void DeleteAOMeshesOnce(bTValArray<eCAOBase *> & a_arrMeshes)
    {
        for (TSI32 i = 0; i < a_arrMeshes.GetCount(); ++i)
        {
            eCAOBase * const pMesh = a_arrMeshes[i];
            if (pMesh == nullptr)
                continue;
            // Later copies are nulled before the delete, so they are skipped when the outer loop
            // reaches them. For [A, B, A] the third entry becomes null and A is deleted once.
            for (TSI32 j = i + 1; j < a_arrMeshes.GetCount(); ++j)
                if (a_arrMeshes[j] == pMesh)
                    a_arrMeshes[j] = nullptr;
            delete pMesh;
        }
        a_arrMeshes.RemoveAll();
    }

    TSI32 FindAOMeshFromBack(bTValArray<eCAOBase *> const & a_arrMeshes, eCAOBase const * a_pMesh)
    {
        // Searching from the end returns the last position of a mesh that was added twice; -1
        // means not found.
        for (TSI32 i = a_arrMeshes.GetCount() - 1; i >= 0; --i)
            if (a_arrMeshes[i] == a_pMesh)
                return i;
        return -1;
    }

    TSBool IsAOIndexIn(TSI32 a_iIndex, TSI32 a_iCount)
    {
        return a_iIndex >= 0 && a_iIndex < a_iCount;
    }

    // A disk moved by a matrix: position transformed, normal turned and
    // renormalised.
    eSAODisk TransformAODisk(eSAODisk const & a_Disk, bCMatrix const & a_matTransform)
    {
        // Starting from a copy keeps the area and the stored occlusion; only position and normal
        // are changed.
        eSAODisk Result      = a_Disk;
        Result.m_vecPosition = a_Disk.m_vecPosition.GetTransformed(a_matTransform);
        Result.m_vecNormal   = a_Disk.m_vecNormal.GetTransformedDirection(a_matTransform).GetNormalized();
        return Result;
    }

    // One occluder disk against the receiver (or point); adds its share in
    // its direction unless the record already holds that direction.
    void EvaluateAOKernel(eCAONode::EKernel a_enuKernel, eSAODisk const & a_Receiver, eSAODisk const & a_Occluder,
                          bTAOSH & a_SH)
    {
        // Counted before the early returns, so the counter also includes pairs that contribute
        // nothing.
        ++eCAOP::ms_iDiskCounter;
        bCVector    vecDirection = a_Occluder.m_vecPosition - a_Receiver.m_vecPosition;
        TSF32 const fSquare      = vecDirection.GetSquareMagnitude();
        // Two disks at the same place have no direction between them. This also skips a disk that
        // meets itself in its own tree, and avoids dividing by zero below.
        if (std::fabs(fSquare) < g_fEpsilon)
            return;
        vecDirection.Scale(1.0f / std::sqrt(fSquare));
        TSF32 const fPiArea = g_fPI * a_Occluder.m_fArea;
        TSF32       fFactor = 0.0f;
        if (a_enuKernel == eCAONode::EKernel_Point)
        {
            // The point kernel has no receiver normal, so occluders on any side count. The
            // absolute cosine lets an occluder block with both faces. With an area three times the
            // squared distance and a facing normal, 1 - 1/sqrt(4) gives 0.5.
            TSF32 const fCosE = std::fabs(a_Occluder.m_vecNormal.GetDotProduct(vecDirection));
            fFactor           = (1.0f - 1.0f / std::sqrt(a_Occluder.m_fArea / fSquare + 1.0f)) * fCosE;
        }
        else
        {
            TSF32 fCosR = a_Receiver.m_vecNormal.GetDotProduct(vecDirection);
            // An occluder behind the receiver's plane cannot cover it.
            if (fCosR < 0.0f)
                return;
            // Rounding may push the product of unit vectors slightly above 1.
            if (fCosR > 1.0f)
                fCosR = 1.0f;
            if (a_enuKernel == eCAONode::EKernel_Disk)
            {
                // With a stored area of 1, a squared distance of 1 and both cosines 1, this gives
                // 1 / (1 + 3) = 0.25. The sphere kernel below ignores the occluder's normal and
                // gives 1 / (1 + 2.5), about 0.29.
                TSF32 const fCosE = std::fabs(a_Occluder.m_vecNormal.GetDotProduct(vecDirection));
                fFactor           = fPiArea * fCosE * fCosR / (fPiArea + 3.0f * g_fPI * fSquare);
            }
            else
                fFactor = fPiArea * fCosR / (fPiArea + 2.5f * g_fPI * fSquare);
        }
        // What the record already holds in this direction reduces the new share: a value of 0.25
        // leaves 0.75 of the factor. Overlapping occluders therefore do not simply add up, and the
        // order in which disks are visited can affect the result.
        TSF32 fOpen = 1.0f - bNAmbientOcclusion::Evaluate(a_SH, vecDirection);
        // The evaluated sum may leave the range 0 to 1; without the clamp a share could turn
        // negative or grow.
        fOpen       = fOpen < 0.0f ? 0.0f : (fOpen > 1.0f ? 1.0f : fOpen);
        a_SH.AddDirectionalLight(vecDirection, fFactor * fOpen);
    }

    TSBool IsAONaN(TSF32 a_fValue)
    {
        // NaN is the only float value that differs from itself.
        return a_fValue != a_fValue;
    }
} // namespace

// ---------------------------------------------------------------------------
// Shared helpers of the disk meshes
// ---------------------------------------------------------------------------

TSF32 bNAmbientOcclusion::Evaluate(bTAOSH const & a_SH, bCVector const & a_vecDirection)
{
    // Sums nine coefficients as a plain polynomial of the direction, with one constant, three
    // linear and five quadratic terms; the direction is expected to have unit length. For (0, 0,
    // 1) the result is SH[0] + SH[3] + 2 * SH[7].
    TSF32 const x = a_vecDirection.GetX(), y = a_vecDirection.GetY(), z = a_vecDirection.GetZ();
    return a_SH[0] + a_SH[1] * x + a_SH[2] * y + a_SH[3] * z + a_SH[4] * (x * z) + a_SH[5] * (y * z) +
           a_SH[6] * (x * y) + a_SH[7] * (3.0f * (z * z) - 1.0f) + a_SH[8] * (x * x - y * y);
}

TSI32 bNAmbientOcclusion::GetNormalBucket(bCVector const & a_vecNormal)
{
    // The comparisons are strict, so a tie for the largest component falls through to the z pair.
    // (0.2, 0.9, 0.1) gives bucket 2 and (0.6, 0.6, 0.5) gives 4. Each normal gets exactly one
    // bucket.
    TSF32 const x = a_vecNormal.GetX(), y = a_vecNormal.GetY(), z = a_vecNormal.GetZ();
    if (x > y && x > z)
        return x > 0.0f ? 0 : 1;
    if (y > x && y > z)
        return y > 0.0f ? 2 : 3;
    return z > 0.0f ? 4 : 5;
}

TSF32 bNAmbientOcclusion::GetTriangleArea(bCVector const & a_vecP0, bCVector const & a_vecP1, bCVector const & a_vecP2)
{
    TSF32 const a = (a_vecP0 - a_vecP1).GetMagnitude();
    TSF32 const b = (a_vecP0 - a_vecP2).GetMagnitude();
    TSF32 const c = (a_vecP1 - a_vecP2).GetMagnitude();
    // Heron's formula: sides 3, 4 and 5 give s = 6 and sqrt(6 * 3 * 2 * 1) = 6. For a very thin
    // triangle rounding can make the product negative and the result NaN, so the callers replace
    // NaN by 0.
    TSF32 const s = (a + b + c) / 2.0f;
    return std::sqrt(s * (s - a) * (s - b) * (s - c));
}

void bNAmbientOcclusion::BuildTrees(bTValArray<eSDisk> const & a_arrDisks, eCTree (&a_arrTrees)[6])
{
    // The buckets hold indices, not disks, so each tree refers back to the one disk array.
    bTValArray<TSI32> arrBuckets[6];
    for (TSI32 i = 0; i < a_arrDisks.GetCount(); ++i)
        arrBuckets[GetNormalBucket(a_arrDisks[i].m_vecNormal)].Add(i);
    // Trees with an empty bucket are built too, which clears what an earlier build left in them.
    // Each tree keeps the address of the array, so the array must stay in place and in order as
    // long as the trees are used.
    for (TSI32 k = 5; k >= 0; --k)
        a_arrTrees[k].Build(&a_arrDisks, arrBuckets[k]);
}

void bNAmbientOcclusion::ComputeTrees(eCTree const (&a_arrTrees)[6], eCAOBase & a_Occluders,
                                      bTValArray<eSDisk> & a_arrDisks)
{
    // Reset once before the six trees, so the counter afterwards covers the whole mesh.
    eCAOP::ms_iDiskCounter = 0;
    // The disks must be the array the trees were built from, because the leaves store indices into
    // it. The trees stay constant; only the disks receive their new occlusion.
    for (TSI32 k = 5; k >= 0; --k)
        a_arrTrees[k].Compute(a_Occluders, a_arrDisks);
}

void bNAmbientOcclusion::OccludeTrees(eCTree const (&a_arrTrees)[6], eCTree::EKernel a_enuKernel,
                                      eSDisk const & a_Receiver, bTAOSH & a_SH, bCMatrix const & a_matTransform)
{
    // One record runs through the six trees, so each adds to what the previous ones left.
    for (TSI32 k = 5; k >= 0; --k)
        a_arrTrees[k].Occlude(a_enuKernel, a_Receiver, a_SH, a_matTransform);
}

// ---------------------------------------------------------------------------
// The preprocessor
// ---------------------------------------------------------------------------

eCAmbientOcclusionPreprocessor::~eCAmbientOcclusionPreprocessor()
{
    Destroy();
}

TSU16 eCAmbientOcclusionPreprocessor::GetVersion() const
{
    return g_u16AmbientOcclusionVersion;
}

TSBool eCAmbientOcclusionPreprocessor::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    // The version has to be read to move the stream past it, but its value does not affect the
    // outcome.
    a_Stream.Read(u16Version);
    return TSTrue;
}

TSBool eCAmbientOcclusionPreprocessor::OnWrite(bCOStream & a_Stream)
{
    // Writes the same type that OnRead consumes; the two have to change together.
    a_Stream.Write(g_u16AmbientOcclusionVersion);
    return TSTrue;
}

bEResult eCAmbientOcclusionPreprocessor::Create()
{
    return bEResult_Ok;
}

void eCAmbientOcclusionPreprocessor::Destroy()
{
    // A mesh may sit in both lists: each pointer is deleted once.
    for (TSI32 i = 0; i < m_arrEmitterMeshes.GetCount(); ++i)
        if (FindAOMeshFromBack(m_arrMeshes, m_arrEmitterMeshes[i]) >= 0)
            m_arrEmitterMeshes[i] = nullptr;
    // Runs after the shared pointers were nulled in the emitter list, so the second call deletes
    // only meshes that list alone holds.
    DeleteAOMeshesOnce(m_arrMeshes);
    DeleteAOMeshesOnce(m_arrEmitterMeshes);
}

void eCAmbientOcclusionPreprocessor::Clear()
{
    Destroy();
    Create();
}

void eCAmbientOcclusionPreprocessor::AddMesh(eCAOMeshBase * a_pMesh)
{
    // The list takes ownership: Destroy deletes the mesh. A null entry is accepted, and Compute
    // and Destroy skip it.
    m_arrMeshes.Add(a_pMesh);
}

void eCAmbientOcclusionPreprocessor::AddEmitterMesh(eCAOMeshBase * a_pMesh)
{
    // Owned like the meshes of the main list; the same pointer may be in both.
    m_arrEmitterMeshes.Add(a_pMesh);
}

eCAOBase * eCAmbientOcclusionPreprocessor::GetMeshAt(TSI32 a_iIndex) const
{
    // An index out of range gives null, which a caller cannot tell from a stored null entry.
    return IsAOIndexIn(a_iIndex, m_arrMeshes.GetCount()) ? m_arrMeshes[a_iIndex] : nullptr;
}

eCAOBase * eCAmbientOcclusionPreprocessor::GetEmitterMeshAt(TSI32 a_iIndex) const
{
    return IsAOIndexIn(a_iIndex, m_arrEmitterMeshes.GetCount()) ? m_arrEmitterMeshes[a_iIndex] : nullptr;
}

TSI32 eCAmbientOcclusionPreprocessor::GetMeshIndex(eCAOMeshBase const * a_pMesh) const
{
    return FindAOMeshFromBack(m_arrMeshes, a_pMesh);
}

TSI32 eCAmbientOcclusionPreprocessor::GetEmitterMeshIndex(eCAOMeshBase const * a_pMesh) const
{
    return FindAOMeshFromBack(m_arrEmitterMeshes, a_pMesh);
}

void eCAmbientOcclusionPreprocessor::Compute()
{
    // Each top-level mesh is passed its own self as the set of occluders, so separate entries do
    // not shade one another. Meshes that should do so belong in one group. The emitter list is not
    // visited.
    for (TSI32 i = 0; i < m_arrMeshes.GetCount(); ++i)
        if (m_arrMeshes[i] != nullptr)
            m_arrMeshes[i]->Compute(*m_arrMeshes[i]);
}

// ---------------------------------------------------------------------------
// Tree nodes
// ---------------------------------------------------------------------------

eCAmbientOcclusionPreprocessor::eCAOTreeNode::eCAOTreeNode()
{
    // An invalid box has no extent yet, so the first merged position defines it.
    m_boxBounds.Invalidate();
}

eCAmbientOcclusionPreprocessor::eCAOTreeNode::~eCAOTreeNode()
{
    // A node owns its children, so deleting one removes the whole branch below it.
    for (eCAOTreeNode *& pChild : m_arrChildren)
    {
        delete pChild;
        pChild = nullptr;
    }
}

TSU32 eCAmbientOcclusionPreprocessor::eCAOTreeNode::GetMaxDepth() const
{
    // Starts from the node's own depth, so a leaf answers with that and an inner node with the
    // deepest branch.
    TSU32 u32Depth = GetDepth();
    for (eCAOTreeNode const * pChild : m_arrChildren)
        if (pChild != nullptr)
        {
            TSU32 const u32Child = pChild->GetMaxDepth();
            u32Depth             = u32Child > u32Depth ? u32Child : u32Depth;
        }
    return u32Depth;
}

TSBool eCAmbientOcclusionPreprocessor::eCAOTreeNode::Build(bTValArray<eSOrientedDisk> const * a_pDisks,
                                                           bTValArray<TSI32> const &          a_arrIndices)
{
    // The node keeps this pointer and Occlude reads the disks through it later. The aggregate is
    // cleared first because both branches below add into it, and a node can be built again.
    m_pDisks                  = a_pDisks;
    m_Aggregate.m_fArea       = 0.0f;
    m_Aggregate.m_vecPosition = bCVector(0.0f);
    m_Aggregate.m_vecNormal   = bCVector(0.0f);
    m_arrLeafIndices.RemoveAll();
    bTValArray<eSOrientedDisk> const & arrDisks = *a_pDisks;
    // The root takes the indices as given and derives its box from them; a child was given its box
    // by the parent and keeps only what lies inside.
    if (IsRoot())
    {
        m_arrLeafIndices = a_arrIndices;
        m_boxBounds.Invalidate();
        for (TSI32 i = 0; i < a_arrIndices.GetCount(); ++i)
            m_boxBounds.Merge(arrDisks[a_arrIndices[i]].m_vecPosition);
    }
    else
    {
        // Bounds included: a disk on a shared face goes to every child that
        // holds it.
        for (TSI32 i = 0; i < a_arrIndices.GetCount(); ++i)
            if (m_boxBounds.Contains(arrDisks[a_arrIndices[i]].m_vecPosition))
                m_arrLeafIndices.Add(a_arrIndices[i]);
    }

    // The depth limit ends the splitting when many disks share one position, since no division
    // could separate them.
    if (m_arrLeafIndices.GetCount() > ms_iMaxLeafsPerNode && GetDepth() < ms_u32MaxDepth)
    {
        bCVector const vecMin = m_boxBounds.GetMin();
        bCVector const vecSize(m_boxBounds.GetMax() - vecMin);
        // Half of the longest side becomes the edge of each child, so the children are cubes. A
        // box of 8 by 4 by 2 gives cubes with edge 4, some of which may stay empty.
        TSF32          fHalf = vecSize.GetX();
        fHalf                = vecSize.GetY() > fHalf ? vecSize.GetY() : fHalf;
        fHalf                = vecSize.GetZ() > fHalf ? vecSize.GetZ() : fHalf;
        fHalf *= 0.5f;
        // Written as a negated comparison so that NaN is caught as well. The lower bound gives the
        // cubes some extent even when the disks coincide.
        if (!(fHalf >= 0.000005f))
            fHalf = 0.000005f;
        // The depth sits in the bits above the flags, one more than here. Assigning the whole word
        // also wipes the state of a child kept from an earlier build.
        TSU32 const u32ChildFlags = EFlag_Leaf | EFlag_Empty | EFlag_Active | ((GetDepth() + 1) << EFlag_DepthShift);
        m_u32Flags &= ~static_cast<TSU32>(EFlag_Leaf | EFlag_Empty);
        // The corner and size were copied above, so the box can now be rebuilt from the tighter
        // boxes of the children.
        m_boxBounds.Invalidate();
        bTValArray<TSI32> arrIndices;
        // The swap empties this node's own list: an inner node holds no indices, and the children
        // filter the moved list.
        arrIndices.Swap(m_arrLeafIndices);
        TSI32 iSummed = 0;
        for (TSI32 c = 7; c >= 0; --c)
        {
            // The bits of the child number choose the half on each axis, x in bit 2, y in bit 1
            // and z in bit 0. Number 5 is binary 101: upper x, lower y, upper z.
            TSF32 const fI = static_cast<TSF32>((c >> 2) & 1), fJ = static_cast<TSF32>((c >> 1) & 1),
                        fK = static_cast<TSF32>(c & 1);
            if (m_arrChildren[c] == nullptr)
                m_arrChildren[c] = new eCAOTreeNode;
            eCAOTreeNode & Child = *m_arrChildren[c];
            Child.m_u32Flags     = u32ChildFlags;
            // Flags and box must be set before Build, which reads the depth and filters the
            // indices by this box.
            Child.m_boxBounds    = bCBox(vecMin + bCVector(fHalf * fI, fHalf * fJ, fHalf * fK),
                                         vecMin + bCVector(fHalf * (fI + 1.0f), fHalf * (fJ + 1.0f), fHalf * (fK + 1.0f)));
            Child.Build(a_pDisks, arrIndices);
            // An empty child is removed at once, so the walks in Compute and Occlude need only a
            // null test.
            if (Child.IsEmpty())
            {
                delete m_arrChildren[c];
                m_arrChildren[c] = nullptr;
                continue;
            }
            m_boxBounds.Merge(Child.m_boxBounds);
            // A child without area covers nothing, so it does not pull the average position or
            // normal either.
            if (Child.m_Aggregate.m_fArea > 0.0f)
            {
                m_Aggregate.m_fArea += Child.m_Aggregate.m_fArea;
                m_Aggregate.m_vecPosition += Child.m_Aggregate.m_vecPosition;
                m_Aggregate.m_vecNormal += Child.m_Aggregate.m_vecNormal;
                ++iSummed;
            }
        }
        if (iSummed > 0)
        {
            // Each child counts equally, whatever its number of disks: centres at 0 and 10 give 5,
            // even with 60 disks in one and 5 in the other.
            m_Aggregate.m_vecPosition.Scale(1.0f / static_cast<TSF32>(iSummed));
            m_Aggregate.m_vecNormal.Scale(1.0f / static_cast<TSF32>(iSummed));
            m_Aggregate.m_vecNormal.Normalize();
        }
    }
    else
    {
        // Children may remain from an earlier build with more disks; a leaf must not keep them.
        for (eCAOTreeNode *& pChild : m_arrChildren)
        {
            delete pChild;
            pChild = nullptr;
        }
        m_u32Flags |= EFlag_Leaf;
        if (m_arrLeafIndices.GetCount() == 0)
            m_u32Flags |= EFlag_Empty;
        else
        {
            m_u32Flags &= ~static_cast<TSU32>(EFlag_Empty);
            // Shrinks the box from the child's cube to the disks actually held, and the parent
            // merges this tighter box.
            m_boxBounds.Invalidate();
            for (TSI32 i = 0; i < m_arrLeafIndices.GetCount(); ++i)
            {
                eSOrientedDisk const & Disk = arrDisks[m_arrLeafIndices[i]];
                m_boxBounds.Merge(Disk.m_vecPosition);
                // Areas are summed, so the aggregate covers as much as its disks together;
                // position and normal are averages that do not weigh by area.
                m_Aggregate.m_fArea += Disk.m_fArea;
                m_Aggregate.m_vecPosition += Disk.m_vecPosition;
                m_Aggregate.m_vecNormal += Disk.m_vecNormal;
            }
            m_Aggregate.m_vecPosition.Scale(1.0f / static_cast<TSF32>(m_arrLeafIndices.GetCount()));
            m_Aggregate.m_vecNormal.Normalize();
        }
    }
    // A zero area switches off the shortcut in Occlude, so such a node is opened up instead of
    // spreading NaN into the results.
    if (IsAONaN(m_Aggregate.m_fArea))
        m_Aggregate.m_fArea = 0.0f;
    return TSTrue;
}

void eCAmbientOcclusionPreprocessor::eCAOTreeNode::Compute(eCAOMeshBase &               a_Occluders,
                                                           bTValArray<eSOrientedDisk> & a_arrDisks) const
{
    if (IsEmpty())
        return;
    if (IsLeaf())
    {
        // The leaves supply the indices, and ComputeOcclusion writes the factor into the disk in
        // the array that was passed in.
        for (TSI32 i = 0; i < m_arrLeafIndices.GetCount(); ++i)
            a_Occluders.ComputeOcclusion(a_arrDisks[m_arrLeafIndices[i]]);
        return;
    }
    // Visiting the receivers by tree branch reaches each held disk without a separate list.
    for (TSI32 c = 7; c >= 0; --c)
        if (m_arrChildren[c] != nullptr)
            m_arrChildren[c]->Compute(a_Occluders, a_arrDisks);
}

void eCAmbientOcclusionPreprocessor::eCAOTreeNode::Occlude(EKernel a_enuKernel, eSOrientedDisk const & a_Receiver,
                                                           bTOcclusionSH & a_SH, bCMatrix const & a_matTransform) const
{
    // A tree that was not built has no disk array to read, so it occludes nothing.
    if (!IsActive() || m_pDisks == nullptr)
        return;
    // The tree stays in the mesh's own space. The matrix brings the aggregate into the receiver's
    // space for each query, which lets instances with different matrices share one tree.
    eSOrientedDisk const Aggregate = TransformAODisk(m_Aggregate, a_matTransform);
    TSF32 const          fSquare   = (Aggregate.m_vecPosition - a_Receiver.m_vecPosition).GetSquareMagnitude();
    // A distant node is replaced by its aggregate once the squared distance is at least eight
    // times the stored area. An area of 2 needs a squared distance of 16, so a distance of 4. This
    // saves visiting the branch at some cost in precision.
    if (Aggregate.m_fArea > 0.0f && Aggregate.m_fArea * 8.0f <= fSquare)
    {
        EvaluateAOKernel(a_enuKernel, a_Receiver, Aggregate, a_SH);
        return;
    }
    // Too near for the aggregate: a leaf tests its disks one by one.
    if (IsLeaf())
    {
        bTValArray<eSOrientedDisk> const & arrDisks = *m_pDisks;
        for (TSI32 i = 0; i < m_arrLeafIndices.GetCount(); ++i)
            EvaluateAOKernel(a_enuKernel, a_Receiver, TransformAODisk(arrDisks[m_arrLeafIndices[i]], a_matTransform),
                             a_SH);
        return;
    }
    // An inner node repeats the distance test in each child, so near parts are refined while far
    // ones collapse.
    for (TSI32 c = 7; c >= 0; --c)
        if (m_arrChildren[c] != nullptr)
            m_arrChildren[c]->Occlude(a_enuKernel, a_Receiver, a_SH, a_matTransform);
}

// ---------------------------------------------------------------------------
// The mesh base
// ---------------------------------------------------------------------------

void eCAmbientOcclusionPreprocessor::eCAOMeshBase::Compute(eCAOMeshBase & a_Occluders)
{
    // A mesh with members passes the same occluders on to each of them, so members of a group can
    // shade one another.
    if (GetMeshCount() > 0)
    {
        for (TSI32 i = 0; i < GetMeshCount(); ++i)
            if (eCAOMeshBase * const pMember = GetMeshAt(i))
                pMember->Compute(a_Occluders);
        return;
    }
    // The group is created as not owning, since it only borrows meshes for this pass and must not
    // delete them when it goes out of scope.
    eCAOMeshGroup Found(TSFalse);
    FindMeshesOfInterest(a_Occluders, Found, 0);
    // With no occluder nearby there is no pass, and the results keep the values they had before.
    if (Found.GetMeshCount() > 0)
        ComputePass(Found);
}

TSF32 eCAmbientOcclusionPreprocessor::eCAOMeshBase::ComputeOcclusion(eSOrientedDisk & a_Disk)
{
    bTOcclusionSH SH;
    // The identity matrix means the disk is already in the space the occluders are compared in;
    // instances move their disks there first.
    ComputeOcclusionFactor(a_Disk, SH, bCMatrix::GetIdentity());
    // Only the constant coefficient counts here. With a softness of 0, a value of 0.2 gives 1 -
    // 0.5 = 0.5, and 0.4 or more gives 0.
    TSF32 fOcclusion    = 1.0f - SH[0] * 2.5f + ms_fShadowSoftness;
    fOcclusion          = fOcclusion < 0.0f ? 0.0f : (fOcclusion > 1.0f ? 1.0f : fOcclusion);
    a_Disk.m_fOcclusion = fOcclusion;
    return fOcclusion;
}

void eCAmbientOcclusionPreprocessor::eCAOMeshBase::FindMeshesOfInterest(eCAOMeshBase &  a_Occluders,
                                                                        eCAOMeshGroup & a_Group, TSU16)
{
    // Occluder groups are taken apart down to single meshes, so each is judged by its own distance
    // rather than by the group's sphere.
    if (a_Occluders.GetMeshCount() > 0)
    {
        for (TSI32 i = 0; i < a_Occluders.GetMeshCount(); ++i)
            if (eCAOMeshBase * const pMember = a_Occluders.GetMeshAt(i))
                FindMeshesOfInterest(*pMember, a_Group, 0);
        return;
    }
    bCSphere Own, Other;
    // A mesh without a valid sphere is left out on either side, because there is nothing to
    // measure the distance with.
    if (!GetMeshSphere(Own) || !a_Occluders.GetMeshSphere(Other))
        return;
    TSF32 const fDistance = (Own.GetPosition() - Other.GetPosition()).GetMagnitude();
    // An occluder counts if four times its radius exceeds the distance from its centre to this
    // mesh's sphere. With radii 2 (own) and 1 (other), a distance of 5 passes as 4 > 3, while 6
    // fails as 4 > 4. Large meshes thus reach further, and a mesh with a positive radius always
    // finds itself.
    if (Other.GetRadius() * 4.0f > fDistance - Own.GetRadius())
        a_Group.AddMesh(&a_Occluders);
}

void eCAmbientOcclusionPreprocessor::eCAOMeshReciverBase::RemapResults(bTValArray<TSF32> const & a_arrPerDisk,
                                                                       bTValArray<TSF32> &       a_arrResults) const
{
    // By default there is one result per disk, in disk order. Meshes whose disks are not their
    // vertices replace this.
    a_arrResults = a_arrPerDisk;
}

// ---------------------------------------------------------------------------
// Groups
// ---------------------------------------------------------------------------

eCAmbientOcclusionPreprocessor::eCAOMeshGroup::~eCAOMeshGroup()
{
    // A group that only collected meshes for a pass leaves them alone.
    if (m_bOwnsMeshes)
        DeleteAOMeshesOnce(m_arrMeshes);
}

void eCAmbientOcclusionPreprocessor::eCAOMeshGroup::ComputePass(eCAOMeshBase & a_Occluders)
{
    // Each member receives occlusion from the same set of occluders.
    for (TSI32 i = 0; i < m_arrMeshes.GetCount(); ++i)
        m_arrMeshes[i]->ComputePass(a_Occluders);
}

void eCAmbientOcclusionPreprocessor::eCAOMeshGroup::ComputeOcclusionFactor(eSOrientedDisk const & a_Disk,
                                                                           bTOcclusionSH &        a_SH,
                                                                           bCMatrix const &       a_matTransform)
{
    // The members add to one record in turn, so each share is already reduced by what earlier
    // members put in that direction.
    for (TSI32 i = m_arrMeshes.GetCount() - 1; i >= 0; --i)
        m_arrMeshes[i]->ComputeOcclusionFactor(a_Disk, a_SH, a_matTransform);
}

void eCAmbientOcclusionPreprocessor::eCAOMeshGroup::ComputeSphereOcclusionFactor(eSOrientedDisk const & a_Disk,
                                                                                 bTOcclusionSH &        a_SH,
                                                                                 bCMatrix const &       a_matTransform)
{
    // Same walk as for the disk factor, but the members use the kernel that ignores the occluder's
    // normal.
    for (TSI32 i = m_arrMeshes.GetCount() - 1; i >= 0; --i)
        m_arrMeshes[i]->ComputeSphereOcclusionFactor(a_Disk, a_SH, a_matTransform);
}

void eCAmbientOcclusionPreprocessor::eCAOMeshGroup::ComputeSHOcclusion(bCVector const & a_vecPoint,
                                                                       bTOcclusionSH &  a_SH,
                                                                       bCMatrix const & a_matTransform)
{
    // Same walk for a point without a normal; an emitter instance starts it to fill its record.
    for (TSI32 i = m_arrMeshes.GetCount() - 1; i >= 0; --i)
        m_arrMeshes[i]->ComputeSHOcclusion(a_vecPoint, a_SH, a_matTransform);
}

void eCAmbientOcclusionPreprocessor::eCAOMeshGroup::GetResults(bTValArray<TSF32> &)
{
    // A group has no disks of its own, so the array is left as it was; results are read from the
    // members.
    ReportAOImproperUse("eCAmbientOcclusionPreprocessor::eCAOMeshGroup::GetResults", g_pcAOGroupResults);
}

eCAOBase * eCAmbientOcclusionPreprocessor::eCAOMeshGroup::GetMeshAt(TSI32 a_iIndex) const
{
    return IsAOIndexIn(a_iIndex, m_arrMeshes.GetCount()) ? m_arrMeshes[a_iIndex] : nullptr;
}

TSBool eCAmbientOcclusionPreprocessor::eCAOMeshGroup::GetMeshSphere(bCSphere & a_Sphere) const
{
    // Starting from an invalid sphere makes the first valid member define it. A group that is
    // empty, or whose members have no sphere, therefore reports false.
    a_Sphere.Invalidate();
    for (TSI32 i = 0; i < m_arrMeshes.GetCount(); ++i)
    {
        bCSphere Member;
        if (m_arrMeshes[i]->GetMeshSphere(Member))
            a_Sphere.Merge(Member);
    }
    return a_Sphere.IsValid();
}

void eCAmbientOcclusionPreprocessor::eCAOMeshGroup::AddMesh(eCAOMeshBase * a_pMesh)
{
    // The loops over the members use the pointers unchecked, so null has to be kept out here.
    if (a_pMesh != nullptr)
        m_arrMeshes.Add(a_pMesh);
}

TSBool eCAmbientOcclusionPreprocessor::eCAOMeshGroup::RemoveMeshAt(TSI32 a_iIndex)
{
    if (!IsAOIndexIn(a_iIndex, m_arrMeshes.GetCount()))
        return TSFalse;
    // The pointer is saved before the entry goes, because it is needed for the search and the
    // delete below.
    eCAOMeshBase * const pMesh = m_arrMeshes[a_iIndex];
    m_arrMeshes.RemoveAt(a_iIndex);
    // A pointer the group still holds elsewhere stays alive for it.
    if (FindAOMeshFromBack(m_arrMeshes, pMesh) < 0)
        delete pMesh;
    return TSTrue;
}

// ---------------------------------------------------------------------------
// Level-of-detail sets
// ---------------------------------------------------------------------------

eCAmbientOcclusionPreprocessor::eCAOMeshLoD::~eCAOMeshLoD()
{
    // Unlike a group, a level set has no borrowing mode: whatever was added is deleted with it.
    DeleteAOMeshesOnce(m_arrLevels);
}

void eCAmbientOcclusionPreprocessor::eCAOMeshLoD::Compute(eCAOMeshBase & a_Occluders)
{
    // Each level gets its own selection of occluders, so a level is shaded by the matching levels
    // of other sets and not by its own coarser or finer versions.
    for (TSI32 i = 0; i < m_arrLevels.GetCount(); ++i)
    {
        eCAOMeshGroup Found(TSFalse);
        // The level number is capped so that it cannot wrap to a small one when narrowed to 16
        // bits.
        FindMeshesOfInterest(a_Occluders, Found, static_cast<TSU16>(i > 0xFFFF ? 0xFFFF : i));
        if (Found.GetMeshCount() > 0)
            m_arrLevels[i]->ComputePass(Found);
    }
}

void eCAmbientOcclusionPreprocessor::eCAOMeshLoD::ComputeOcclusionFactor(eSOrientedDisk const & a_Disk,
                                                                         bTOcclusionSH &        a_SH,
                                                                         bCMatrix const &       a_matTransform)
{
    // When the set itself is asked to occlude, only its first level answers; using more than one
    // would count the same object repeatedly. An empty set adds nothing.
    if (m_arrLevels.GetCount() > 0)
        m_arrLevels[0]->ComputeOcclusionFactor(a_Disk, a_SH, a_matTransform);
}

void eCAmbientOcclusionPreprocessor::eCAOMeshLoD::ComputeSphereOcclusionFactor(eSOrientedDisk const & a_Disk,
                                                                               bTOcclusionSH &        a_SH,
                                                                               bCMatrix const &       a_matTransform)
{
    // First level only, as for the disk factor.
    if (m_arrLevels.GetCount() > 0)
        m_arrLevels[0]->ComputeSphereOcclusionFactor(a_Disk, a_SH, a_matTransform);
}

void eCAmbientOcclusionPreprocessor::eCAOMeshLoD::ComputeSHOcclusion(bCVector const & a_vecPoint, bTOcclusionSH & a_SH,
                                                                     bCMatrix const & a_matTransform)
{
    // First level only here as well, so the three queries see the same geometry.
    if (m_arrLevels.GetCount() > 0)
        m_arrLevels[0]->ComputeSHOcclusion(a_vecPoint, a_SH, a_matTransform);
}

void eCAmbientOcclusionPreprocessor::eCAOMeshLoD::GetResults(bTValArray<TSF32> &)
{
    // Results belong to the single levels, so the array is not touched.
    ReportAOImproperUse("eCAmbientOcclusionPreprocessor::eCAOMeshLoD::GetResults",
                        "eCAOMeshLoD::GetResults() - Can't get results from lod mesh!");
}

TSBool eCAmbientOcclusionPreprocessor::eCAOMeshLoD::GetMeshSphere(bCSphere & a_Sphere) const
{
    a_Sphere.Invalidate();
    // The sphere covers every level that has one, so the choice of occluders uses the same sphere
    // for each level.
    for (TSI32 i = 0; i < m_arrLevels.GetCount(); ++i)
    {
        bCSphere Level;
        if (m_arrLevels[i]->GetMeshSphere(Level))
            a_Sphere.Merge(Level);
    }
    return a_Sphere.IsValid();
}

void eCAmbientOcclusionPreprocessor::eCAOMeshLoD::FindMeshesOfInterest(eCAOMeshBase &  a_Occluders,
                                                                       eCAOMeshGroup & a_Group, TSU16 a_u16Level)
{
    if (eCAOMeshLoD * const pOther = a_Occluders.AsLoD())
    {
        // A set without levels has nothing to offer.
        TSI32 const iCount = pOther->GetLoDMeshCount();
        if (iCount == 0)
            return;
        // A set with fewer levels offers its last one: level 3 asked of a set with two levels uses
        // index 1.
        TSI32 const iLevel = a_u16Level < iCount ? a_u16Level : iCount - 1;
        // Called again with the chosen level, which may itself be a group or another set.
        FindMeshesOfInterest(*pOther->m_arrLevels[iLevel], a_Group, a_u16Level);
        return;
    }
    // For other occluders the base rule applies. It passes 0 on to the members of a group, so the
    // level number is not kept below a group.
    eCAOMeshBase::FindMeshesOfInterest(a_Occluders, a_Group, a_u16Level);
}

eCAOBase * eCAmbientOcclusionPreprocessor::eCAOMeshLoD::GetLoDMeshAt(TSI32 a_iIndex) const
{
    return IsAOIndexIn(a_iIndex, m_arrLevels.GetCount()) ? m_arrLevels[a_iIndex] : nullptr;
}

void eCAmbientOcclusionPreprocessor::eCAOMeshLoD::AddLoDMesh(eCAOMeshBase * a_pMesh)
{
    // The levels are used without a null test elsewhere, so null is refused here.
    if (a_pMesh != nullptr)
        m_arrLevels.Add(a_pMesh);
}

TSBool eCAmbientOcclusionPreprocessor::eCAOMeshLoD::RemoveLoDMeshAt(TSI32 a_iIndex)
{
    if (!IsAOIndexIn(a_iIndex, m_arrLevels.GetCount()))
        return TSFalse;
    eCAOMeshBase * const pMesh = m_arrLevels[a_iIndex];
    m_arrLevels.RemoveAt(a_iIndex);
    // Deleted only when no other level refers to the same mesh.
    if (FindAOMeshFromBack(m_arrLevels, pMesh) < 0)
        delete pMesh;
    return TSTrue;
}

// ---------------------------------------------------------------------------
// Instances
// ---------------------------------------------------------------------------

eCAmbientOcclusionPreprocessor::eCAOMeshInstance::eCAOMeshInstance(bCMatrix const &      a_matTransform,
                                                                   eCAOMeshReciverBase * a_pReceiver)
    : m_pReceiver(a_pReceiver), m_matTransform(a_matTransform), m_matInverse(a_matTransform.GetInverted())
{
    if (m_pReceiver != nullptr)
    {
        // Sized from the receiver's disks at this moment, so the receiver has to be created first;
        // otherwise the list is empty and ComputePass has nothing to fill. The values are 0 until
        // a pass has run.
        m_arrResults.SetCountExact(m_pReceiver->GetDiskArray().GetCount());
        for (TSI32 i = 0; i < m_arrResults.GetCount(); ++i)
            m_arrResults[i] = 0.0f;
    }
}

void eCAmbientOcclusionPreprocessor::eCAOMeshInstance::ComputePass(eCAOMeshBase & a_Occluders)
{
    ms_iDiskCounter = 0;
    if (m_pReceiver == nullptr)
        return;
    bTValArray<eSOrientedDisk> const & arrDisks = m_pReceiver->GetDiskArray();
    // The smaller count keeps both arrays in range if the receiver was created again with another
    // number of disks.
    TSI32 const iCount = arrDisks.GetCount() < m_arrResults.GetCount() ? arrDisks.GetCount() : m_arrResults.GetCount();
    for (TSI32 i = 0; i < iCount; ++i)
    {
        // Works on a moved copy, so the receiver's disks keep their own space and several
        // instances may share one receiver. The factor is stored in the instance, not in the disk.
        eSOrientedDisk Moved = TransformAODisk(arrDisks[i], m_matTransform);
        m_arrResults[i]      = a_Occluders.ComputeOcclusion(Moved);
    }
}

void eCAmbientOcclusionPreprocessor::eCAOMeshInstance::ComputeOcclusionFactor(eSOrientedDisk const & a_Disk,
                                                                              bTOcclusionSH & a_SH, bCMatrix const &)
{
    // The instance uses its own matrix and ignores the one passed in, so matrices of nested
    // instances are not combined.
    if (m_pReceiver != nullptr)
        m_pReceiver->ComputeOcclusionFactor(a_Disk, a_SH, m_matTransform);
}

void eCAmbientOcclusionPreprocessor::eCAOMeshInstance::ComputeSphereOcclusionFactor(eSOrientedDisk const & a_Disk,
                                                                                    bTOcclusionSH &        a_SH,
                                                                                    bCMatrix const &)
{
    // Passes the instance's own matrix, as in ComputeOcclusionFactor.
    if (m_pReceiver != nullptr)
        m_pReceiver->ComputeSphereOcclusionFactor(a_Disk, a_SH, m_matTransform);
}

void eCAmbientOcclusionPreprocessor::eCAOMeshInstance::ComputeSHOcclusion(bCVector const & a_vecPoint,
                                                                          bTOcclusionSH &  a_SH, bCMatrix const &)
{
    // The point stays as given; the occluders are moved to it by the instance's matrix.
    if (m_pReceiver != nullptr)
        m_pReceiver->ComputeSHOcclusion(a_vecPoint, a_SH, m_matTransform);
}

void eCAmbientOcclusionPreprocessor::eCAOMeshInstance::GetResults(bTValArray<TSF32> & a_arrResults)
{
    if (m_pReceiver != nullptr)
        m_pReceiver->RemapResults(m_arrResults, a_arrResults);
    else
        a_arrResults = m_arrResults;
}

TSBool eCAmbientOcclusionPreprocessor::eCAOMeshInstance::GetMeshSphere(bCSphere & a_Sphere) const
{
    // The receiver's sphere is in its own space and has to be moved before distances to other
    // meshes make sense.
    if (m_pReceiver == nullptr || !m_pReceiver->GetMeshSphere(a_Sphere))
        return TSFalse;
    a_Sphere.Transform(m_matTransform);
    return TSTrue;
}

eCAmbientOcclusionPreprocessor::eCAOMeshEmitterInstance::eCAOMeshEmitterInstance(bCMatrix const & a_matTransform,
                                                                                 eCAOMeshBase *   a_pMesh)
    : m_pMesh(a_pMesh), m_matTransform(a_matTransform), m_matInverse(a_matTransform.GetInverted())
{
}

void eCAmbientOcclusionPreprocessor::eCAOMeshEmitterInstance::ComputePass(eCAOMeshBase & a_Occluders)
{
    // Switched off during its own pass, so that the emitter is not counted as an occluder of
    // itself when the occluders include it.
    m_bEnabled = TSFalse;
    m_Result.Clear();
    bCSphere Sphere;
    // An emitter is sampled once, at the moved centre of its sphere, and keeps the whole
    // directional record instead of one factor. Without a mesh or a valid sphere the record stays
    // cleared.
    if (m_pMesh != nullptr && m_pMesh->GetMeshSphere(Sphere))
        a_Occluders.ComputeSHOcclusion(Sphere.GetPosition().GetTransformed(m_matTransform), m_Result,
                                       bCMatrix::GetIdentity());
    // Reached on every path, so the emitter occludes others again after its pass.
    m_bEnabled = TSTrue;
}

void eCAmbientOcclusionPreprocessor::eCAOMeshEmitterInstance::ComputeOcclusionFactor(eSOrientedDisk const & a_Disk,
                                                                                     bTOcclusionSH &        a_SH,
                                                                                     bCMatrix const &)
{
    // The flag is false only while this instance gathers its own record.
    if (m_bEnabled && m_pMesh != nullptr)
        m_pMesh->ComputeOcclusionFactor(a_Disk, a_SH, m_matTransform);
}

void eCAmbientOcclusionPreprocessor::eCAOMeshEmitterInstance::ComputeSphereOcclusionFactor(
    eSOrientedDisk const & a_Disk, bTOcclusionSH & a_SH, bCMatrix const &)
{
    // Needs the same test as the disk query, since either kernel could reach the emitter during
    // its own pass.
    if (m_bEnabled && m_pMesh != nullptr)
        m_pMesh->ComputeSphereOcclusionFactor(a_Disk, a_SH, m_matTransform);
}

void eCAmbientOcclusionPreprocessor::eCAOMeshEmitterInstance::ComputeSHOcclusion(bCVector const & a_vecPoint,
                                                                                 bTOcclusionSH & a_SH, bCMatrix const &)
{
    // This is the query that ComputePass itself sends out, so it is the one that would come back
    // to this instance.
    if (m_bEnabled && m_pMesh != nullptr)
        m_pMesh->ComputeSHOcclusion(a_vecPoint, a_SH, m_matTransform);
}

void eCAmbientOcclusionPreprocessor::eCAOMeshEmitterInstance::GetResults(bTValArray<TSF32> &)
{
    // The outcome of an emitter is its directional record, which does not fit a list of factors;
    // the array is left unchanged.
    ReportAOImproperUse("eCAmbientOcclusionPreprocessor::eCAOMeshEmitterInstance::GetResults", g_pcAOGroupResults);
}

TSBool eCAmbientOcclusionPreprocessor::eCAOMeshEmitterInstance::GetMeshSphere(bCSphere & a_Sphere) const
{
    if (m_pMesh == nullptr || !m_pMesh->GetMeshSphere(a_Sphere))
        return TSFalse;
    // Moves the sphere from the mesh's space to the instance's place, as the other instance type
    // does.
    a_Sphere.Transform(m_matTransform);
    return TSTrue;
}

// ---------------------------------------------------------------------------
// Disk meshes
// ---------------------------------------------------------------------------

namespace
{
    // Triangle count and corner k of triangle t of a list or a strip.
    TSU32 AOTriangleCount(TSU32 a_u32IndexCount, TSBool a_bStrip)
    {
        // Six indices make four triangles as a strip and two as a list. The test for 3 keeps the
        // unsigned subtraction from wrapping, and leftover indices of a list are dropped.
        if (a_bStrip)
            return a_u32IndexCount >= 3 ? a_u32IndexCount - 2 : 0;
        return a_u32IndexCount / 3;
    }
    TSU32 AOCornerIndex(TSU32 a_u32Triangle, TSU32 a_u32Corner, TSBool a_bStrip)
    {
        // Neighbours in a strip share two corners: corner 1 of triangle 2 is index 3 in a strip
        // and index 7 in a list.
        return a_bStrip ? a_u32Triangle + a_u32Corner : 3 * a_u32Triangle + a_u32Corner;
    }
    TSU32 AOFloatBits(TSF32 a_fValue)
    {
        TSU32 u32Bits = 0;
        // Copying the bytes reads the bit pattern without breaking the aliasing rules.
        std::memcpy(&u32Bits, &a_fValue, sizeof(u32Bits));
        return u32Bits;
    }
    eSAODisk MakeAOOccluderPoint(bCVector const & a_vecPoint)
    {
        eSAODisk Point;
        // Only the position is set, because the point kernel does not read the receiver's normal
        // or area.
        Point.m_vecPosition = a_vecPoint;
        return Point;
    }
} // namespace

bCSphere eCAmbientOcclusionPreprocessor::eCAOPerVertexMesh::InvalidSphere()
{
    bCSphere Sphere;
    // Gives an empty sphere as a value, so that it can be used where a sphere has to be
    // initialised.
    Sphere.Invalidate();
    return Sphere;
}

void eCAmbientOcclusionPreprocessor::eCAOPerVertexMesh::Create(TSU32 const * a_pIndices, TSU32 a_u32IndexCount,
                                                               bCVector const * a_pPositions,
                                                               bCVector const * a_pNormals, TSU32 a_u32VertexCount,
                                                               bCMatrix const * a_pTransform, TSBool a_bStrip)
{
    // The input pointers are stored, not the data, so the mesh does not own the arrays it was made
    // from.
    m_pIndices       = a_pIndices;
    // A null array turns its count into 0, so the loops below do not run and no pointer needs a
    // further test.
    m_u32IndexCount  = a_pIndices != nullptr ? a_u32IndexCount : 0;
    m_pPositions     = a_pPositions;
    m_pNormals       = a_pNormals;
    m_u32VertexCount = a_pPositions != nullptr && a_pNormals != nullptr ? a_u32VertexCount : 0;
    m_bStrip         = a_bStrip;
    m_matTransform   = a_pTransform != nullptr ? *a_pTransform : bCMatrix::GetIdentity();
    m_Sphere.Invalidate();
    m_arrDisks.RemoveAll();
    // One disk is made per vertex, in vertex order. The corner indices can therefore address the
    // disks directly, and results need no remapping.
    for (TSU32 v = 0; v < m_u32VertexCount; ++v)
    {
        eSOrientedDisk Disk;
        Disk.m_vecPosition = a_pPositions[v];
        Disk.m_vecNormal   = a_pNormals[v];
        if (a_pTransform != nullptr)
        {
            Disk.m_vecPosition = Disk.m_vecPosition.GetTransformed(m_matTransform);
            // Normals are renormalised because a scaling matrix changes their length, and the
            // kernels take dot products as cosines.
            Disk.m_vecNormal   = Disk.m_vecNormal.GetTransformedDirection(m_matTransform).GetNormalized();
        }
        m_Sphere.Merge(Disk.m_vecPosition);
        m_arrDisks.Add(Disk);
    }
    TSU32 const u32Triangles = AOTriangleCount(m_u32IndexCount, a_bStrip);
    for (TSU32 t = 0; t < u32Triangles; ++t)
    {
        TSU32  arrCorners[3];
        TSBool bInside = TSTrue;
        for (TSU32 k = 0; k < 3; ++k)
        {
            arrCorners[k] = a_pIndices[AOCornerIndex(t, k, a_bStrip)];
            bInside       = bInside && arrCorners[k] < m_u32VertexCount;
        }
        // A triangle with any corner outside the vertex array is dropped whole, so no disk
        // receives part of it.
        if (!bInside)
            continue;
        // Each corner takes a third of the triangle, so a vertex gathers its share from each
        // triangle around it. An area of 6 gives 2 to each corner. The input positions are used,
        // before the transform.
        TSF32 const fThird =
            bNAmbientOcclusion::GetTriangleArea(a_pPositions[arrCorners[0]], a_pPositions[arrCorners[1]],
                                                a_pPositions[arrCorners[2]]) /
            3.0f;
        for (TSU32 k = 0; k < 3; ++k)
            m_arrDisks[static_cast<TSI32>(arrCorners[k])].m_fArea += fThird;
    }
    for (TSI32 i = 0; i < m_arrDisks.GetCount(); ++i)
    {
        TSF32 & fArea = m_arrDisks[i].m_fArea;
        // Stored as area over pi, the squared radius of a round disk of that size; the kernels
        // multiply by pi again. A vertex left out of the triangles keeps an area of 0 and occludes
        // nothing.
        fArea /= g_fPI;
        if (IsAONaN(fArea))
            fArea = 0.0f;
    }
    // Has to come last, since the tree nodes sum the areas while they are built.
    bNAmbientOcclusion::BuildTrees(m_arrDisks, m_arrTrees);
}

void eCAmbientOcclusionPreprocessor::eCAOPerVertexMesh::ComputePass(eCAOMeshBase & a_Occluders)
{
    // Reads occluders from outside and writes the factors into this mesh's own disks.
    bNAmbientOcclusion::ComputeTrees(m_arrTrees, a_Occluders, m_arrDisks);
}

void eCAmbientOcclusionPreprocessor::eCAOPerVertexMesh::ComputeOcclusionFactor(eSOrientedDisk const & a_Disk,
                                                                               bTOcclusionSH &        a_SH,
                                                                               bCMatrix const &       a_matTransform)
{
    // The trees of this mesh act as the occluder here, and the disk passed in is the receiver.
    bNAmbientOcclusion::OccludeTrees(m_arrTrees, eCAOTreeNode::EKernel_Disk, a_Disk, a_SH, a_matTransform);
}

void eCAmbientOcclusionPreprocessor::eCAOPerVertexMesh::ComputeSphereOcclusionFactor(eSOrientedDisk const & a_Disk,
                                                                                     bTOcclusionSH &        a_SH,
                                                                                     bCMatrix const & a_matTransform)
{
    bNAmbientOcclusion::OccludeTrees(m_arrTrees, eCAOTreeNode::EKernel_Sphere, a_Disk, a_SH, a_matTransform);
}

void eCAmbientOcclusionPreprocessor::eCAOPerVertexMesh::ComputeSHOcclusion(bCVector const & a_vecPoint,
                                                                           bTOcclusionSH &  a_SH,
                                                                           bCMatrix const & a_matTransform)
{
    bNAmbientOcclusion::OccludeTrees(m_arrTrees, eCAOTreeNode::EKernel_Point, MakeAOOccluderPoint(a_vecPoint), a_SH,
                                     a_matTransform);
}

void eCAmbientOcclusionPreprocessor::eCAOPerVertexMesh::GetResults(bTValArray<TSF32> & a_arrResults)
{
    // Results come in vertex order, because disk i stands for vertex i.
    a_arrResults.SetCountExact(m_arrDisks.GetCount());
    for (TSI32 i = 0; i < m_arrDisks.GetCount(); ++i)
        a_arrResults[i] = m_arrDisks[i].m_fOcclusion;
}

TSBool eCAmbientOcclusionPreprocessor::eCAOPerVertexMesh::GetMeshSphere(bCSphere & a_Sphere) const
{
    // The sphere is copied even when it is invalid, so the return value has to be checked.
    a_Sphere = m_Sphere;
    return m_Sphere.IsValid();
}

template <typename T>
void eCAmbientOcclusionPreprocessor::eCAOPerTriangleMeshBase<T>::Create(T const * a_pIndices, TSU32 a_u32IndexCount,
                                                                        bCVector const * a_pPositions,
                                                                        bCVector const * a_pNormals,
                                                                        TSU32            a_u32VertexCount,
                                                                        bCMatrix const * a_pTransform, TSBool a_bStrip)
{
    m_pIndices       = a_pIndices;
    m_u32IndexCount  = a_pIndices != nullptr ? a_u32IndexCount : 0;
    m_pPositions     = a_pPositions;
    m_pNormals       = a_pNormals;
    m_u32VertexCount = a_pPositions != nullptr && a_pNormals != nullptr ? a_u32VertexCount : 0;
    m_bStrip         = a_bStrip;
    m_matTransform   = a_pTransform != nullptr ? *a_pTransform : bCMatrix::GetIdentity();
    m_Sphere.Invalidate();
    // The map leads from each input vertex to its welded vertex. Entries that keep the unused mark
    // belong to vertices no accepted triangle refers to.
    m_arrVertexMap.SetCountExact(static_cast<TSI32>(m_u32VertexCount));
    for (TSI32 v = 0; v < m_arrVertexMap.GetCount(); ++v)
        m_arrVertexMap[v] = ms_u32Unused;
    m_arrCorners.RemoveAll();
    m_arrWeldedPositions.RemoveAll();
    m_arrWeldedNormals.RemoveAll();
    m_arrDisks.RemoveAll();

    // Weld: a fixed hash over the coordinates' bit patterns; equal positions
    // with normals less than 60° apart are one vertex.
    bTValArray<TSU32> arrBuckets[ms_u32HashBuckets];
    TSU32 const       u32Triangles = AOTriangleCount(m_u32IndexCount, a_bStrip);
    for (TSU32 t = 0; t < u32Triangles; ++t)
    {
        TSU32  arrInput[3];
        TSBool bInside = TSTrue;
        for (TSU32 k = 0; k < 3; ++k)
        {
            arrInput[k] = static_cast<TSU32>(a_pIndices[AOCornerIndex(t, k, a_bStrip)]);
            bInside     = bInside && arrInput[k] < m_u32VertexCount;
        }
        // Skipped triangles add no corners, so corners and disks are numbered by accepted
        // triangles and not by input triangles.
        if (!bInside)
            continue;
        for (TSU32 k = 0; k < 3; ++k)
        {
            bCVector const & vecPosition = a_pPositions[arrInput[k]];
            bCVector const & vecNormal   = a_pNormals[arrInput[k]];
            // The unsigned sum may wrap, which does no harm. Different positions can land in the
            // same bucket, so the comparison below still decides.
            TSU32 const      u32Bucket =
                (AOFloatBits(vecPosition.GetX()) + AOFloatBits(vecPosition.GetY()) + AOFloatBits(vecPosition.GetZ())) %
                ms_u32HashBuckets;
            bTValArray<TSU32> & arrBucket = arrBuckets[u32Bucket];
            TSU32               u32Welded = ms_u32Unused;
            for (TSI32 b = 0; b < arrBucket.GetCount(); ++b)
            {
                TSU32 const u32Candidate = arrBucket[b];
                // The angle test keeps hard edges apart: two faces meeting at 90 degrees share a
                // position, but their normals have a dot product of 0, so they are not smoothed
                // together. The limit of 0.5 assumes unit normals.
                if (m_arrWeldedPositions[static_cast<TSI32>(u32Candidate)] == vecPosition &&
                    m_arrWeldedNormals[static_cast<TSI32>(u32Candidate)].GetDotProduct(vecNormal) > 0.5f)
                {
                    u32Welded = u32Candidate;
                    break;
                }
            }
            // Without a match the vertex starts a new welded entry with its own position and
            // normal; later matches do not change them. Only new entries need to extend the
            // sphere.
            if (u32Welded == ms_u32Unused)
            {
                u32Welded = static_cast<TSU32>(m_arrWeldedPositions.GetCount());
                m_arrWeldedPositions.Add(vecPosition);
                m_arrWeldedNormals.Add(vecNormal);
                arrBucket.Add(u32Welded);
                m_Sphere.Merge(vecPosition);
            }
            // Exactly three corners are added per accepted triangle; the loop below and
            // RemapResults depend on this grouping.
            m_arrCorners.Add(u32Welded);
            m_arrVertexMap[static_cast<TSI32>(arrInput[k])] = u32Welded;
        }
    }

    // Each group of three corners gives exactly one disk, even for a triangle without area. Disk n
    // therefore belongs to corners 3n to 3n + 2, and dropping one would shift the results after
    // it.
    for (TSI32 c = 0; c + 2 < m_arrCorners.GetCount(); c += 3)
    {
        bCVector const & P0 = m_arrWeldedPositions[static_cast<TSI32>(m_arrCorners[c])];
        bCVector const & P1 = m_arrWeldedPositions[static_cast<TSI32>(m_arrCorners[c + 1])];
        bCVector const & P2 = m_arrWeldedPositions[static_cast<TSI32>(m_arrCorners[c + 2])];
        eSOrientedDisk   Disk;
        Disk.m_fArea = bNAmbientOcclusion::GetTriangleArea(P0, P1, P2) / g_fPI;
        // Covers thin triangles whose area came out as NaN; such a disk still receives occlusion
        // but casts none.
        if (IsAONaN(Disk.m_fArea))
            Disk.m_fArea = 0.0f;
        Disk.m_vecPosition = (P0 + P1 + P2) * 0.33333334f;
        // The order of the operands decides which side the disk faces, and the disk and sphere
        // kernels ignore occluders behind a receiver.
        Disk.m_vecNormal   = bCVector::CrossProduct(P2 - P0, P1 - P0);
        if (a_pTransform != nullptr)
        {
            Disk.m_vecPosition = Disk.m_vecPosition.GetTransformed(m_matTransform);
            Disk.m_vecNormal   = Disk.m_vecNormal.GetTransformedDirection(m_matTransform);
        }
        // A triangle without area has a cross product of zero length, hence the safe variant here.
        Disk.m_vecNormal.NormalizeSafe();
        m_arrDisks.Add(Disk);
    }
    // The sphere was gathered from untransformed positions, while the disks above were already
    // moved, so it has to follow them. An empty sphere is left as it is.
    if (m_Sphere.IsValid())
        m_Sphere.Transform(m_matTransform);
    bNAmbientOcclusion::BuildTrees(m_arrDisks, m_arrTrees);
}

template <typename T>
void eCAmbientOcclusionPreprocessor::eCAOPerTriangleMeshBase<T>::ComputePass(eCAOMeshBase & a_Occluders)
{
    // The disks receiving occlusion are triangles here; values per vertex come only later, from
    // GetResults.
    bNAmbientOcclusion::ComputeTrees(m_arrTrees, a_Occluders, m_arrDisks);
}

template <typename T>
void eCAmbientOcclusionPreprocessor::eCAOPerTriangleMeshBase<T>::ComputeOcclusionFactor(eSOrientedDisk const & a_Disk,
                                                                                        bTOcclusionSH &        a_SH,
                                                                                        bCMatrix const & a_matTransform)
{
    bNAmbientOcclusion::OccludeTrees(m_arrTrees, eCAOTreeNode::EKernel_Disk, a_Disk, a_SH, a_matTransform);
}

template <typename T>
void eCAmbientOcclusionPreprocessor::eCAOPerTriangleMeshBase<T>::ComputeSphereOcclusionFactor(
    eSOrientedDisk const & a_Disk, bTOcclusionSH & a_SH, bCMatrix const & a_matTransform)
{
    bNAmbientOcclusion::OccludeTrees(m_arrTrees, eCAOTreeNode::EKernel_Sphere, a_Disk, a_SH, a_matTransform);
}

template <typename T>
void eCAmbientOcclusionPreprocessor::eCAOPerTriangleMeshBase<T>::ComputeSHOcclusion(bCVector const & a_vecPoint,
                                                                                    bTOcclusionSH &  a_SH,
                                                                                    bCMatrix const & a_matTransform)
{
    bNAmbientOcclusion::OccludeTrees(m_arrTrees, eCAOTreeNode::EKernel_Point, MakeAOOccluderPoint(a_vecPoint), a_SH,
                                     a_matTransform);
}

template <typename T>
void eCAmbientOcclusionPreprocessor::eCAOPerTriangleMeshBase<T>::GetResults(bTValArray<TSF32> & a_arrResults)
{
    // Uses the mesh's own disks; the overload below takes another array with the same triangle
    // order.
    GetResults(m_arrDisks, a_arrResults);
}

template <typename T>
void eCAmbientOcclusionPreprocessor::eCAOPerTriangleMeshBase<T>::GetResults(
    bTValArray<eSOrientedDisk> const & a_arrDisks, bTValArray<TSF32> & a_arrResults) const
{
    bTValArray<TSF32> arrPerDisk;
    arrPerDisk.SetCountExact(a_arrDisks.GetCount());
    for (TSI32 i = 0; i < a_arrDisks.GetCount(); ++i)
        arrPerDisk[i] = a_arrDisks[i].m_fOcclusion;
    // Picks out the factors first, since the remapping works on plain values and so also serves
    // instances that store their own.
    RemapResults(arrPerDisk, a_arrResults);
}

template <typename T>
void eCAmbientOcclusionPreprocessor::eCAOPerTriangleMeshBase<T>::RemapResults(bTValArray<TSF32> const & a_arrPerDisk,
                                                                              bTValArray<TSF32> & a_arrResults) const
{
    // Spreads each triangle's factor to its welded vertices, averages there, and then copies the
    // averages to the input vertices.
    TSI32 const       iWelded = m_arrWeldedPositions.GetCount();
    bTValArray<TSF32> arrSums;
    bTValArray<TSI32> arrCounts;
    arrSums.SetCountExact(iWelded);
    arrCounts.SetCountExact(iWelded);
    for (TSI32 w = 0; w < iWelded; ++w)
    {
        arrSums[w]   = 0.0f;
        arrCounts[w] = 0;
    }
    for (TSI32 c = 0; c < m_arrCorners.GetCount(); ++c)
    {
        // Three corners per disk: corner 7 belongs to triangle 2.
        TSI32 const iTriangle = c / 3;
        // Stops when fewer values than triangles were passed in; vertices beyond that point
        // average what they have.
        if (iTriangle >= a_arrPerDisk.GetCount())
            break;
        TSI32 const iVertex = static_cast<TSI32>(m_arrCorners[c]);
        arrSums[iVertex] += a_arrPerDisk[iTriangle];
        ++arrCounts[iVertex];
    }
    // Two triangles with 0.4 and 0.8 at a shared vertex give 0.6. The test leaves single values
    // alone and avoids dividing by a count of 0.
    for (TSI32 w = 0; w < iWelded; ++w)
        if (arrCounts[w] > 1)
            arrSums[w] /= static_cast<TSF32>(arrCounts[w]);
    a_arrResults.SetCountExact(m_arrVertexMap.GetCount());
    // Input vertices that were welded together read the same sum, which gives a smooth result
    // across duplicated vertices. A vertex without a triangle counts as fully open.
    for (TSI32 v = 0; v < m_arrVertexMap.GetCount(); ++v)
        a_arrResults[v] = m_arrVertexMap[v] == ms_u32Unused ? 1.0f : arrSums[static_cast<TSI32>(m_arrVertexMap[v])];
}

template <typename T>
TSBool eCAmbientOcclusionPreprocessor::eCAOPerTriangleMeshBase<T>::GetMeshSphere(bCSphere & a_Sphere) const
{
    a_Sphere = m_Sphere;
    return m_Sphere.IsValid();
}

// The template's bodies are in this source file, so the two index types have to be instantiated
// here for other sources to link against them.
template class eCAmbientOcclusionPreprocessor::eCAOPerTriangleMeshBase<TSU32>;
template class eCAmbientOcclusionPreprocessor::eCAOPerTriangleMeshBase<TSU16>;

void eCAmbientOcclusionPreprocessor::eCAOCustomMesh::Create(TSBool                     a_bEmitterOnly,
                                                            bTValArray<eSOrientedDisk> a_arrDisks)
{
    // The array arrives by value and is moved into the member, so the trees built below refer to
    // the mesh's own copy and not to the caller's array.
    m_arrDisks     = static_cast<bTValArray<eSOrientedDisk> &&>(a_arrDisks);
    m_bEmitterOnly = a_bEmitterOnly;
    m_Sphere.Invalidate();
    // Positions are taken as supplied, without a matrix; areas and normals are not adjusted
    // either.
    for (TSI32 i = 0; i < m_arrDisks.GetCount(); ++i)
        m_Sphere.Merge(m_arrDisks[i].m_vecPosition);
    bNAmbientOcclusion::BuildTrees(m_arrDisks, m_arrTrees);
}

void eCAmbientOcclusionPreprocessor::eCAOCustomMesh::ComputePass(eCAOMeshBase & a_Occluders)
{
    // An emitter-only mesh still shades others through its trees, but its own disks keep the
    // occlusion values they were supplied with.
    if (!m_bEmitterOnly)
        bNAmbientOcclusion::ComputeTrees(m_arrTrees, a_Occluders, m_arrDisks);
}

void eCAmbientOcclusionPreprocessor::eCAOCustomMesh::ComputeOcclusionFactor(eSOrientedDisk const & a_Disk,
                                                                            bTOcclusionSH &        a_SH,
                                                                            bCMatrix const &       a_matTransform)
{
    // Not limited by the emitter-only flag, which concerns receiving alone.
    bNAmbientOcclusion::OccludeTrees(m_arrTrees, eCAOTreeNode::EKernel_Disk, a_Disk, a_SH, a_matTransform);
}

void eCAmbientOcclusionPreprocessor::eCAOCustomMesh::ComputeSphereOcclusionFactor(eSOrientedDisk const & a_Disk,
                                                                                  bTOcclusionSH &        a_SH,
                                                                                  bCMatrix const &       a_matTransform)
{
    bNAmbientOcclusion::OccludeTrees(m_arrTrees, eCAOTreeNode::EKernel_Sphere, a_Disk, a_SH, a_matTransform);
}

void eCAmbientOcclusionPreprocessor::eCAOCustomMesh::ComputeSHOcclusion(bCVector const & a_vecPoint,
                                                                        bTOcclusionSH &  a_SH,
                                                                        bCMatrix const & a_matTransform)
{
    // The point is wrapped as a receiver disk because the trees take one for each kernel.
    bNAmbientOcclusion::OccludeTrees(m_arrTrees, eCAOTreeNode::EKernel_Point, MakeAOOccluderPoint(a_vecPoint), a_SH,
                                     a_matTransform);
}

void eCAmbientOcclusionPreprocessor::eCAOCustomMesh::GetResults(bTValArray<TSF32> & a_arrResults)
{
    // One value per disk, in the order in which the disks were handed to Create.
    a_arrResults.SetCountExact(m_arrDisks.GetCount());
    for (TSI32 i = 0; i < m_arrDisks.GetCount(); ++i)
        a_arrResults[i] = m_arrDisks[i].m_fOcclusion;
}

TSBool eCAmbientOcclusionPreprocessor::eCAOCustomMesh::GetMeshSphere(bCSphere & a_Sphere) const
{
    a_Sphere = m_Sphere;
    // False for a mesh without disks, which keeps it out of the search for nearby occluders.
    return m_Sphere.IsValid();
}
