#ifndef TS_BEAMTREE_H_INCLUDED
#define TS_BEAMTREE_H_INCLUDED

// eCBeamTree: a small binary space partition of planes that describes a
// visible volume: the camera frustum cut down by occluder shadows, or what
// is seen through a chain of portals. A node's missing negative child is an
// OUT leaf, a missing positive child an IN leaf. Queries answer outside (0),
// inside (1) or partly inside (2), conservatively: a branch that touches the
// negative side of any node makes the answer at best partly inside.
//
// Polygons inserted from an eye point grow the tree: an occluder removes its
// shadow (union mode off), a window adds what is seen through it (union mode
// on); with a target tree the visible fragments go into that tree instead.
// Nodes come from a pool of 200; planes from a growable array shared by the
// nodes. When the pool runs out, or a fragment would need more than 40
// corners, the insertion stops: what was inserted stays, so an occluder hides
// less than it could, never more.
//
// eCFrustumEx: a free-standing convex plane set (a frustum, or a beam
// through a polygon) with cull and clip queries. A clip that would need more
// than nine corners keeps the polygon unclipped by that plane (a larger
// polygon, never a smaller one).
//
// Main thread only.

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/math/ts_plane.h"
#include "bedrock/math/ts_vector.h"
#include "engine_export.h"

class bCBox;
class bCFrustum;
class bCMatrix;
class bCSphere;
class bCVector4;

// A plane and the sign code of its normal (bit i set when component i is
// negative), which picks the box corners nearest and farthest along it.
struct eSBeamPlane
{
    bCPlane m_Plane;
    TSU8    m_u8Sign = 0;

    static eSBeamPlane Make(bCPlane const & a_Plane);
    // The signed distances of the box corners least and most along the
    // normal.
    TSF32 GetNearestDistance(bCBox const & a_Box) const;
    TSF32 GetFarthestDistance(bCBox const & a_Box) const;
};

struct eSBeamTreeNode
{
    TSU16            m_u16Plane  = 0;
    eSBeamTreeNode * m_pNegative = nullptr;
    eSBeamTreeNode * m_pPositive = nullptr;
};

// A work polygon: corners and, per corner, the id of the edge that starts
// there (-1: the edge lies on a plane already in the tree).
struct eSOccluderPoly
{
    static constexpr TSI32 ms_iMaxVertices = 40;

    bCVector m_arrVertices[ms_iMaxVertices];
    TSI32    m_arrEdges[ms_iMaxVertices];
    TSI32    m_iCount = 0;
};

struct eSAddPolyInfo
{
    TSI32              m_arrEdgePlanes[eSOccluderPoly::ms_iMaxVertices];
    TSI32              m_iSupportPlane = -1;
    bCPlane            m_SupportPlane;
    bCVector           m_vecEye;
    TSBool             m_bUnion       = TSFalse;
    class eCBeamTree * m_pTarget      = nullptr;
    TSBool             m_bTargetUnion = TSFalse;
    // Set when the pool ran out or a fragment grew too large.
    TSBool m_bStopped = TSFalse;
};

class ENGINE_EXPORT eCBeamTree
{
public:
    enum eECull : TSI32
    {
        eECull_Outside = 0,
        eECull_Inside  = 1,
        eECull_Partial = 2
    };
    static constexpr TSI32 ms_iPoolSize  = 200;
    static constexpr TSF32 ms_fTolerance = 1.0f;

public:
    eCBeamTree();
    eCBeamTree(eCBeamTree const & a_Source);
    eCBeamTree & operator=(eCBeamTree const & a_Source);
    ~eCBeamTree();

public:
    // The view volume of a view-projection matrix (row vectors): near (left
    // out with a_bNoNearPlane), far, left, bottom, right, top, chained.
    void Init(bCMatrix const & a_matViewProjection, TSBool a_bNoNearPlane);
    // The volume a frustum sweeps along a direction.
    void Init(bCFrustum const & a_Frustum, bCVector const & a_vecDirection);
    // Adds the plane with a new root node; the old root becomes its
    // positive child. False when the pool is used up.
    TSBool AddPlane(bCPlane const & a_Plane);

    void AddPoly(bCVector const * a_pVertices, TSI32 a_iCount, bCVector const & a_vecNormal, bCVector const & a_vecEye,
                 bCVector4 const & a_vecZProjection, TSBool a_bUnion, eCBeamTree * a_pTarget, TSBool a_bTargetUnion);
    void AddPoly(bCVector const * a_pVertices, TSI32 const * a_pIndices, TSI32 a_iCount, bCVector const & a_vecNormal,
                 bCVector const & a_vecEye, bCVector4 const & a_vecZProjection, TSBool a_bUnion, eCBeamTree * a_pTarget,
                 TSBool a_bTargetUnion);
    void AddPoly(bCVector const * a_pVertices, TSI32 const * a_pIndices, TSI32 a_iCount, bCPlane const & a_Plane,
                 bCVector const & a_vecEye, TSBool a_bUnion, eCBeamTree * a_pTarget, TSBool a_bTargetUnion);

    TSBool Cull(bCVector const & a_vecPoint) const;
    eECull Cull(bCSphere const & a_Sphere) const;
    eECull Cull(bCBox const & a_Box) const;
    // The answer Cull(box) gives every box that lies inside a_Box (each Min
    // no more than its Max) when a_Box lies wholly on one side of every
    // plane the walk reaches (its corners' distances all below 0 or all
    // above): each such box then walks the same single path. False, and
    // a_enuResult untouched, when a_Box reaches or crosses a plane.
    TSBool CullOneSided(bCBox const & a_Box, eECull & a_enuResult) const;

    // The fragments of the polygon that reach IN leaves (or, with
    // a_bOccludedParts, OUT leaves); at most a_iMaxOut; their number.
    TSI32 Clip(bCVector const * a_pVertices, TSI32 a_iCount, eSOccluderPoly * a_pOut, TSI32 a_iMaxOut,
               bCVector const & a_vecEye, TSBool a_bOccludedParts) const;
    // The signed distance of the box's farthest corner from the first plane;
    // 0 without planes.
    TSF32 GetDistanceToNearPlane(bCBox const & a_Box) const;

    void   CopyFrom(eCBeamTree const & a_Source);
    void   Clear();
    TSBool IsEmpty() const { return m_pRoot == nullptr; }
    TSBool IsValid() const { return m_arrPlanes.GetCount() > 3; }

    TSI32                  GetPlaneCount() const { return m_arrPlanes.GetCount(); }
    eSBeamPlane const &    GetPlane(TSI32 a_iIndex) const { return m_arrPlanes[a_iIndex]; }
    TSU32                  GetNodeCount() const { return m_u32NodeCount; }
    eSBeamTreeNode const * GetRoot() const { return m_pRoot; }

private:
    eSBeamTreeNode * CreateNode();
    TSI32            AddPlaneRecord(bCPlane const & a_Plane);
    void             AddPoly(eSBeamTreeNode ** a_ppSlot, eSOccluderPoly const & a_Poly, eSAddPolyInfo & a_Info);
    void Insert(eSOccluderPoly const & a_Poly, bCPlane const & a_Support, bCVector const & a_vecEye, TSBool a_bUnion,
                eCBeamTree * a_pTarget, TSBool a_bTargetUnion);
    void ClipNode(eSBeamTreeNode const * a_pNode, eSOccluderPoly const & a_Poly, eSOccluderPoly * a_pOut,
                  TSI32 a_iMaxOut, TSI32 & a_iCount, TSBool a_bOccluded) const;

    eSBeamTreeNode *        m_pRoot;
    eSBeamTreeNode          m_arrPool[ms_iPoolSize];
    TSU32                   m_u32NodeCount;
    bTValArray<eSBeamPlane> m_arrPlanes;
};

class ENGINE_EXPORT eCFrustumEx
{
public:
    enum eECull : TSI32
    {
        eECull_Outside = 0,
        eECull_Inside  = 1,
        eECull_Partial = 2
    };

    struct eSPoly
    {
        static constexpr TSI32 ms_iMaxVertices = 9;
        bCVector               m_arrVertices[ms_iMaxVertices];
        TSI32                  m_iCount = 0;
    };

public:
    void SetFrustum(bCFrustum const & a_Frustum);
    void SetFrustum(eCFrustumEx const & a_Source) { m_arrPlanes = a_Source.m_arrPlanes; }
    // The polygon's plane, then one plane through the eye and each edge.
    void SetFrustum(bCVector const * a_pPoints, TSI32 a_iCount, bCVector const & a_vecNormal, bCVector const & a_vecEye,
                    TSBool a_bFlip);
    void Clear() { m_arrPlanes.RemoveAll(); }

    TSBool Cull(bCVector const & a_vecPoint) const;
    eECull Cull(bCSphere const & a_Sphere) const;
    eECull Cull(bCBox const & a_Box) const;

    // Keeps the part on the non-negative side.
    static void ClipToPlane(eSPoly const & a_Poly, bCPlane const & a_Plane, eSPoly & a_Out);
    // Clips against every plane; false (a_Out untouched) without planes or
    // when nothing is left.
    TSBool Clip(eSPoly const & a_Poly, eSPoly & a_Out) const;

    TSI32               GetPlaneCount() const { return m_arrPlanes.GetCount(); }
    eSBeamPlane const & GetPlane(TSI32 a_iIndex) const { return m_arrPlanes[a_iIndex]; }

private:
    bTValArray<eSBeamPlane> m_arrPlanes;
};

#endif
