/*
 * Decides which points, boxes, spheres and polygon parts lie inside a visible volume described by
 * planes. The tree class arranges planes as nodes: a missing positive child means inside, a
 * missing negative child means outside. Init starts the tree as a chain of frustum planes, the
 * AddPoly overloads then push a polygon down to the leaves and hang its beam there, and the Cull
 * and Clip calls walk the result. Nodes come from a fixed pool and refer to plane records by
 * index, so both must stay in step. The second class holds a flat list of planes that bounds one
 * convex volume and needs no tree walk.
 */
#include "engine/components/visibility/ts_beamtree.h"

#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_frustum.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/math/ts_vector4.h"

namespace
{
    // Adds or subtracts one matrix column to or from column 3, giving the plane where that clip
    // coordinate equals minus or plus w, with its front towards the inside. With an identity
    // matrix, column 0 and sign +1 the result is (1, 0, 0, 1), so x = -1 lies on the plane and x =
    // 0 in front of it.
    bCPlane PlaneOfColumns(bCMatrix const & a_matM, TSI32 a_iColumn, TSF32 a_fSign)
    {
        bCPlane Plane(a_matM(0, 3) + a_fSign * a_matM(0, a_iColumn), a_matM(1, 3) + a_fSign * a_matM(1, a_iColumn),
                      a_matM(2, 3) + a_fSign * a_matM(2, a_iColumn), a_matM(3, 3) + a_fSign * a_matM(3, a_iColumn));
        // Sphere radii and the split tolerance are compared with plane distances, which are true
        // lengths only for a unit normal.
        Plane.Normalize();
        return Plane;
    }

    TSF32 Depth(bCVector const & a_vecPoint, bCVector4 const & a_vecZ)
    {
        return a_vecPoint.GetX() * a_vecZ.GetX() + a_vecPoint.GetY() * a_vecZ.GetY() +
               a_vecPoint.GetZ() * a_vecZ.GetZ() + a_vecZ.GetW();
    }

    // Finds where the edge from A to B crosses a plane, given the signed distances of both ends.
    // The distances must lie on different sides, or the divisor can become zero. Distances 3 and
    // -1 give 3 / 4, so the point lies three quarters of the way to B.
    bCVector Meet(bCVector const & a_vecA, TSF32 a_fA, bCVector const & a_vecB, TSF32 a_fB)
    {
        return a_vecA + (a_vecB - a_vecA) * (a_fA / (a_fA - a_fB));
    }

    enum ESide : TSI32
    {
        // Covers the whole tolerance band around the plane, not just distance zero, so corners
        // that nearly touch it do not produce sliver parts.
        ESide_On,
        ESide_Front,
        ESide_Behind
    };

    // Splits a work polygon by a plane with the tree's tolerance. A part
    // that would need more corners than a work polygon holds fails the split.
    TSBool SplitPoly(eSOccluderPoly const & a_Poly, bCPlane const & a_Plane, eSOccluderPoly & a_Positive,
                     eSOccluderPoly & a_Negative)
    {
        // Both results are emptied first because several returns below fill only one of them or
        // neither. When the split fails they may hold half-built polygons, so a caller must not
        // use them then.
        a_Positive.m_iCount = a_Negative.m_iCount = 0;
        TSI32 const n                             = a_Poly.m_iCount;
        if (n < 3)
            return TSTrue;
        TSF32  afDistance[eSOccluderPoly::ms_iMaxVertices];
        ESide  aenuSide[eSOccluderPoly::ms_iMaxVertices];
        TSBool bFront = TSFalse, bBehind = TSFalse;
        for (TSI32 k = 0; k < n; ++k)
        {
            afDistance[k] = a_Plane.ClassifyPoint(a_Poly.m_arrVertices[k]);
            aenuSide[k]   = afDistance[k] > eCBeamTree::ms_fTolerance
                                ? ESide_Front
                                : (afDistance[k] < -eCBeamTree::ms_fTolerance ? ESide_Behind : ESide_On);
            bFront |= aenuSide[k] == ESide_Front;
            bBehind |= aenuSide[k] == ESide_Behind;
        }
        // Nothing lies behind, so the polygon is passed on whole with its edge labels. Corners on
        // the plane do not count as a crossing.
        if (bFront && !bBehind)
        {
            a_Positive = a_Poly;
            return TSTrue;
        }
        if (bBehind && !bFront)
        {
            a_Negative = a_Poly;
            return TSTrue;
        }
        if (!bFront && !bBehind)
            return TSTrue; // on the plane: to neither side
        // One loop builds both parts, with the roles of kept and dropped side swapped in the
        // second pass.
        for (TSI32 iPart = 0; iPart < 2; ++iPart)
        {
            ESide const      enuKeep = iPart == 0 ? ESide_Front : ESide_Behind;
            ESide const      enuDrop = iPart == 0 ? ESide_Behind : ESide_Front;
            eSOccluderPoly & Out     = iPart == 0 ? a_Positive : a_Negative;
            // Label i belongs to the edge from corner i to the next corner. A label of -1 marks an
            // edge that was made by a cut and is no edge of the source polygon.
            auto             Add     = [&Out](bCVector const & a_vec, TSI32 a_iEdge)
            {
                if (Out.m_iCount >= eSOccluderPoly::ms_iMaxVertices)
                    return TSFalse;
                Out.m_arrVertices[Out.m_iCount] = a_vec;
                Out.m_arrEdges[Out.m_iCount++]  = a_iEdge;
                return TSTrue;
            };
            // For a square with distances 1, 1, -1, -1 and labels 0 to 3, the front pass emits
            // corner 0 with label 0, corner 1 with label 1, a crossing with label -1, and a
            // crossing on the last edge with label 3. Four corners result, and only the edge along
            // the plane has lost its label.
            for (TSI32 k = 0; k < n; ++k)
            {
                TSI32 const k1 = (k + 1) % n;
                if (aenuSide[k] != enuDrop)
                {
                    // The edge leaves the kept side when it crosses into the
                    // dropped one; from an on-plane corner it runs along the
                    // plane.
                    TSI32 iEdge = a_Poly.m_arrEdges[k];
                    if (aenuSide[k] == ESide_On && (aenuSide[k1] == enuDrop || aenuSide[k1] == ESide_On))
                        iEdge = -1;
                    if (!Add(a_Poly.m_arrVertices[k], iEdge))
                        return TSFalse;
                    if (aenuSide[k] == enuKeep && aenuSide[k1] == enuDrop &&
                        !Add(Meet(a_Poly.m_arrVertices[k], afDistance[k], a_Poly.m_arrVertices[k1], afDistance[k1]),
                             -1))
                        return TSFalse;
                }
                else if (aenuSide[k1] == enuKeep &&
                         !Add(Meet(a_Poly.m_arrVertices[k], afDistance[k], a_Poly.m_arrVertices[k1], afDistance[k1]),
                              a_Poly.m_arrEdges[k]))
                    return TSFalse;
            }
            // Fewer than three corners enclose no area. Callers test the count against zero, so
            // the remains must be cleared here.
            if (Out.m_iCount < 3)
                Out.m_iCount = 0;
        }
        return TSTrue;
    }
} // namespace

// --- plane records -----------------------------------------------------------------------------

eSBeamPlane eSBeamPlane::Make(bCPlane const & a_Plane)
{
    // Stores one bit per negative normal component, 1 for x, 2 for y and 4 for z, so box tests can
    // pick corners without looking at the normal again. A normal of (-0.6, 0, -0.8) gives 1 | 4 =
    // 5. The code goes stale if the plane is changed without calling this again.
    eSBeamPlane      Record;
    bCVector const & vecN = a_Plane.GetNormal();
    Record.m_Plane        = a_Plane;
    Record.m_u8Sign =
        static_cast<TSU8>((vecN.GetX() < 0.0f ? 1 : 0) | (vecN.GetY() < 0.0f ? 2 : 0) | (vecN.GetZ() < 0.0f ? 4 : 0));
    return Record;
}

namespace
{
    // n·p + D in the order of bCPlane::ClassifyPoint (the same bits), here
    // where the box test runs it for every plane a walk reaches.
    TSF32 PlaneDistance(bCPlane const & a_Plane, TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ)
    {
        bCVector const & vecN = a_Plane.GetNormal();
        return vecN.GetX() * a_fX + vecN.GetY() * a_fY + vecN.GetZ() * a_fZ + a_Plane.GetDistance();
    }

    // The distances of the box corners least and most along the normal of
    // the sign code.
    void CornerDistances(eSBeamPlane const & a_Plane, bCBox const & a_Box, TSF32 & a_fNearest, TSF32 & a_fFarthest)
    {
        // Two corners are enough to place the whole box: it is behind the plane if the farthest
        // distance is negative and in front if the nearest is positive. For the plane x = 0 with
        // normal (1, 0, 0) and a box from x = -1 to 2, the distances are -1 and 2; with normal
        // (-1, 0, 0) the corners swap and give -2 and 1.
        bCVector const & vecMin = a_Box.GetMin();
        bCVector const & vecMax = a_Box.GetMax();
        TSU8 const       u8Sign = a_Plane.m_u8Sign;
        TSF32 const      fNearX = (u8Sign & 1) ? vecMax.GetX() : vecMin.GetX();
        TSF32 const      fFarX  = (u8Sign & 1) ? vecMin.GetX() : vecMax.GetX();
        TSF32 const      fNearY = (u8Sign & 2) ? vecMax.GetY() : vecMin.GetY();
        TSF32 const      fFarY  = (u8Sign & 2) ? vecMin.GetY() : vecMax.GetY();
        TSF32 const      fNearZ = (u8Sign & 4) ? vecMax.GetZ() : vecMin.GetZ();
        TSF32 const      fFarZ  = (u8Sign & 4) ? vecMin.GetZ() : vecMax.GetZ();
        a_fNearest              = PlaneDistance(a_Plane.m_Plane, fNearX, fNearY, fNearZ);
        a_fFarthest             = PlaneDistance(a_Plane.m_Plane, fFarX, fFarY, fFarZ);
    }
} // namespace

// The result is signed: a negative value means at least one corner is behind the plane.
TSF32 eSBeamPlane::GetNearestDistance(bCBox const & a_Box) const
{
    TSF32 fNearest = 0.0f, fFarthest = 0.0f;
    CornerDistances(*this, a_Box, fNearest, fFarthest);
    return fNearest;
}

// A negative result means the whole box is behind the plane.
TSF32 eSBeamPlane::GetFarthestDistance(bCBox const & a_Box) const
{
    TSF32 fNearest = 0.0f, fFarthest = 0.0f;
    CornerDistances(*this, a_Box, fNearest, fFarthest);
    return fFarthest;
}

// --- beam tree ---------------------------------------------------------------------------------

eCBeamTree::eCBeamTree() : m_pRoot(nullptr), m_u32NodeCount(0) {}

// Nodes hold pointers into their own tree's pool, so a member-by-member copy would leave this tree
// pointing into the source. CopyFrom translates them.
eCBeamTree::eCBeamTree(eCBeamTree const & a_Source) : m_pRoot(nullptr), m_u32NodeCount(0)
{
    CopyFrom(a_Source);
}

eCBeamTree & eCBeamTree::operator=(eCBeamTree const & a_Source)
{
    if (this != &a_Source)
        CopyFrom(a_Source);
    return *this;
}

eCBeamTree::~eCBeamTree() = default;

// Pool entries keep their old contents, which does no harm because CreateNode resets each one as
// it hands it out. With no root, the Cull calls answer outside.
void eCBeamTree::Clear()
{
    m_pRoot        = nullptr;
    m_u32NodeCount = 0;
    m_arrPlanes.RemoveAll();
}

void eCBeamTree::CopyFrom(eCBeamTree const & a_Source)
{
    if (this == &a_Source)
        return;
    m_arrPlanes    = a_Source.m_arrPlanes;
    m_u32NodeCount = a_Source.m_u32NodeCount;
    // Turns a source pointer into its pool index and takes the address of the same entry here: a
    // link to source entry 3 becomes a link to entry 3 of this pool. Null stays null, which keeps
    // the leaves as they were.
    auto Map       = [this, &a_Source](eSBeamTreeNode const * a_pNode) -> eSBeamTreeNode *
    { return a_pNode ? &m_arrPool[a_pNode - a_Source.m_arrPool] : nullptr; };
    for (TSU32 i = 0; i < m_u32NodeCount; ++i)
    {
        m_arrPool[i].m_u16Plane  = a_Source.m_arrPool[i].m_u16Plane;
        m_arrPool[i].m_pNegative = Map(a_Source.m_arrPool[i].m_pNegative);
        m_arrPool[i].m_pPositive = Map(a_Source.m_arrPool[i].m_pPositive);
    }
    m_pRoot = Map(a_Source.m_pRoot);
}

// Hands out pool entries in order and returns null once the pool is full. Single nodes are not
// given back, so callers have to handle null.
eSBeamTreeNode * eCBeamTree::CreateNode()
{
    if (m_u32NodeCount >= static_cast<TSU32>(ms_iPoolSize))
        return nullptr;
    eSBeamTreeNode * pNode = &m_arrPool[m_u32NodeCount++];
    pNode->m_u16Plane      = 0;
    pNode->m_pNegative     = nullptr;
    pNode->m_pPositive     = nullptr;
    return pNode;
}

// Returns the index of the new record. Nodes store it as 16 bits, so the number of records has to
// stay within that range.
TSI32 eCBeamTree::AddPlaneRecord(bCPlane const & a_Plane)
{
    m_arrPlanes.Add(eSBeamPlane::Make(a_Plane));
    return m_arrPlanes.GetCount() - 1;
}

// Puts the new node above the current root and makes the old tree its positive child, so the plane
// added last is tested first. The node is taken before the record is written, so a full pool
// leaves the plane list unchanged.
TSBool eCBeamTree::AddPlane(bCPlane const & a_Plane)
{
    eSBeamTreeNode * pNode = CreateNode();
    if (!pNode)
        return TSFalse;
    pNode->m_u16Plane  = static_cast<TSU16>(AddPlaneRecord(a_Plane));
    pNode->m_pPositive = m_pRoot;
    m_pRoot            = pNode;
    return TSTrue;
}

// Replaces the whole tree, including beams added earlier, with a chain of five or six planes. A
// point must be in front of all of them to reach the inside leaf at the end.
void eCBeamTree::Init(bCMatrix const & a_matViewProjection, TSBool a_bNoNearPlane)
{
    Clear();
    bCPlane aPlanes[6];
    TSI32   iCount = 0;
    if (!a_bNoNearPlane)
        aPlanes[iCount++] = PlaneOfColumns(a_matViewProjection, 2, 1.0f); // near
    aPlanes[iCount++] = PlaneOfColumns(a_matViewProjection, 2, -1.0f);    // far
    aPlanes[iCount++] = PlaneOfColumns(a_matViewProjection, 0, 1.0f);     // left
    aPlanes[iCount++] = PlaneOfColumns(a_matViewProjection, 1, 1.0f);     // bottom
    aPlanes[iCount++] = PlaneOfColumns(a_matViewProjection, 0, -1.0f);    // right
    aPlanes[iCount++] = PlaneOfColumns(a_matViewProjection, 1, -1.0f);    // top
    // The first plane is the root; each node's positive child is the next.
    for (TSI32 i = iCount - 1; i >= 0; --i)
        AddPlane(aPlanes[i]);
    // AddPlane adds records in reverse: keep them in the plane order too.
    for (TSI32 i = 0; i < iCount; ++i)
        m_arrPlanes[i] = eSBeamPlane::Make(aPlanes[i]);
    // Nodes still carry the reversed indices from AddPlane; with six planes the root has index 5.
    // Since the records were just rewritten in plane order, the nodes are renumbered from the root
    // down, so the root gets 0. Doing only one of the two steps would pair nodes with the wrong
    // planes.
    eSBeamTreeNode * pNode = m_pRoot;
    for (TSI32 i = 0; pNode; ++i, pNode = pNode->m_pPositive)
        pNode->m_u16Plane = static_cast<TSU16>(i);
}

// Builds the volume of points that can reach the frustum by moving along the direction, so it is
// open on the side the direction comes from. For a box-shaped frustum and direction (0, 0, -1),
// only the face with normal (0, 0, 1) is kept, and its four edges supply the side planes.
void eCBeamTree::Init(bCFrustum const & a_Frustum, bCVector const & a_vecDirection)
{
    // Each row names two clipping planes and the two frustum vertices of the edge they share. The
    // vertex order matters, since it decides which way the side plane below faces.
    static TSI32 const s_arrEdges[12][4] = {{0, 5, 2, 0}, {0, 3, 0, 4}, {0, 4, 4, 6}, {0, 2, 6, 2},
                                            {1, 5, 1, 3}, {1, 2, 3, 7}, {1, 4, 7, 5}, {1, 3, 5, 1},
                                            {3, 5, 0, 1}, {3, 4, 5, 4}, {2, 5, 3, 2}, {2, 4, 6, 7}};
    Clear();
    // Room for the upper bound: six faces plus one plane for each of the twelve edges.
    bCPlane aPlanes[6 + 12];
    TSI32   iCount  = 0;
    TSU32   u32Mask = 0;
    // Moving along the direction takes a point ever further behind such a plane, so being behind
    // it is final. Planes facing along the direction, or parallel to it, are left out because the
    // edge planes take over there.
    for (TSI32 i = 0; i < 6; ++i)
        if (a_Frustum.GetClippingPlane(i).GetNormal().GetDotProduct(a_vecDirection) < 0.0f)
        {
            aPlanes[iCount++] = a_Frustum.GetClippingPlane(i);
            u32Mask |= 1u << i;
        }
    for (TSI32 const * pEdge : s_arrEdges)
    {
        // Only an edge between a kept and a dropped face lies on the outline seen along the
        // direction. Other edges add no boundary.
        TSBool const bA = (u32Mask >> pEdge[0]) & 1, bB = (u32Mask >> pEdge[1]) & 1;
        if (bA == bB)
            continue;
        bCVector const vecV1 = a_Frustum.GetVertex(pEdge[2]);
        bCVector       vecE  = a_Frustum.GetVertex(pEdge[3]) - vecV1;
        vecE.Normalize();
        // The table orders the edge for the case where its first plane is the kept one. In the
        // other case the edge is reversed, so the normal still points into the volume.
        if (!bA)
            vecE = vecE * -1.0f;
        // The normal is perpendicular to both the edge and the direction, so the plane contains
        // the edge and extends along the direction.
        bCVector const vecN = a_vecDirection.GetCrossProduct(vecE);
        aPlanes[iCount++]   = bCPlane(vecN.GetX(), vecN.GetY(), vecN.GetZ(), -vecN.GetDotProduct(vecV1));
    }
    for (TSI32 i = iCount - 1; i >= 0; --i)
        AddPlane(aPlanes[i]);
    for (TSI32 i = 0; i < iCount; ++i)
        m_arrPlanes[i] = eSBeamPlane::Make(aPlanes[i]);
    // The indices were handed out in reverse here too, so the chain is renumbered to match the
    // rewritten records.
    eSBeamTreeNode * pNode = m_pRoot;
    for (TSI32 i = 0; pNode; ++i, pNode = pNode->m_pPositive)
        pNode->m_u16Plane = static_cast<TSU16>(i);
}

// Returns TSTrue for a point inside the visible volume and TSFalse for one outside or for an empty
// tree. Each step overwrites the result, so the last plane tested before a missing child decides.
// A point exactly on a plane goes to the front.
TSBool eCBeamTree::Cull(bCVector const & a_vecPoint) const
{
    TSBool                 bResult = TSFalse;
    eSBeamTreeNode const * pNode   = m_pRoot;
    while (pNode)
    {
        if (m_arrPlanes[pNode->m_u16Plane].m_Plane.ClassifyPoint(a_vecPoint) < 0.0f)
        {
            bResult = TSFalse;
            pNode   = pNode->m_pNegative;
        }
        else
        {
            bResult = TSTrue;
            pNode   = pNode->m_pPositive;
        }
    }
    return bResult;
}

namespace
{
    // The stack walk shared by the box and the sphere test; a_fnSides tells
    // for a plane whether the volume reaches behind and in front of it.
    template <class F> eCBeamTree::eECull CullWalk(eSBeamTreeNode const * a_pRoot, F && a_fnSides)
    {
        if (!a_pRoot)
            return eCBeamTree::eECull_Outside;
        // Each node is linked from one place and pushed at most once, so the pool size bounds the
        // stack.
        eSBeamTreeNode const * apStack[eCBeamTree::ms_iPoolSize + 1];
        TSI32                  iTop     = 0;
        TSBool                 bPartial = TSFalse;
        apStack[iTop++]                 = a_pRoot;
        while (iTop > 0)
        {
            eSBeamTreeNode const * pNode   = apStack[--iTop];
            TSBool                 bBehind = TSFalse, bFront = TSFalse;
            a_fnSides(pNode->m_u16Plane, bBehind, bFront);
            // Reaching behind any plane rules out a plain inside answer, even if the negative
            // subtree later leads to an inside leaf.
            if (bBehind)
            {
                bPartial = TSTrue;
                if (pNode->m_pNegative)
                    apStack[iTop++] = pNode->m_pNegative;
                else if (!bFront && iTop == 0)
                    return eCBeamTree::eECull_Outside;
            }
            if (bFront)
            {
                // An inside leaf proves that some of the volume may be visible, so with a part
                // already behind a plane the answer cannot change any more. Without one the stack
                // is empty here and the walk ends as inside. A box crossing only the third plane
                // of a six-plane chain sets the partial flag there, continues in front, and
                // returns partial at the sixth node.
                if (pNode->m_pPositive)
                    apStack[iTop++] = pNode->m_pPositive;
                else if (bPartial)
                    return eCBeamTree::eECull_Partial;
            }
        }
        return bPartial ? eCBeamTree::eECull_Partial : eCBeamTree::eECull_Inside;
    }
} // namespace

eCBeamTree::eECull eCBeamTree::Cull(bCBox const & a_Box) const
{
    return CullWalk(m_pRoot,
                    [this, &a_Box](TSU16 a_u16Plane, TSBool & a_bBehind, TSBool & a_bFront)
                    {
                        TSF32 fNearest = 0.0f, fFarthest = 0.0f;
                        CornerDistances(m_arrPlanes[a_u16Plane], a_Box, fNearest, fFarthest);
                        // Strict comparisons keep a box that merely touches a plane on one side:
                        // distances 0 and 3 count as in front only.
                        a_bBehind = fNearest < 0.0f;
                        a_bFront  = fFarthest > 0.0f;
                    });
}

// Returns TSTrue when the result is settled. TSFalse means a plane cuts or touches the box;
// a_enuResult is then left unwritten and the caller needs the full box test.
TSBool eCBeamTree::CullOneSided(bCBox const & a_Box, eECull & a_enuResult) const
{
    // The walk of Cull(box) where every node sends the box one way: wholly
    // behind a plane it goes on behind it (an OUT leaf there answers
    // outside at once, the stack being empty), wholly in front in front of
    // it (an IN leaf ends the walk).
    TSBool                 bPartial = TSFalse;
    eSBeamTreeNode const * pNode    = m_pRoot;
    if (!pNode)
    {
        a_enuResult = eECull_Outside;
        return TSTrue;
    }
    while (pNode)
    {
        TSF32 fNearest = 0.0f, fFarthest = 0.0f;
        CornerDistances(m_arrPlanes[pNode->m_u16Plane], a_Box, fNearest, fFarthest);
        if (fFarthest < 0.0f)
        {
            // Matches the stack walk: once the box has gone behind a plane, even an inside leaf
            // further down yields partial.
            bPartial = TSTrue;
            if (!pNode->m_pNegative)
            {
                a_enuResult = eECull_Outside;
                return TSTrue;
            }
            pNode = pNode->m_pNegative;
        }
        else if (fNearest > 0.0f)
        {
            if (!pNode->m_pPositive)
                break;
            pNode = pNode->m_pPositive;
        }
        else
            return TSFalse;
    }
    a_enuResult = bPartial ? eECull_Partial : eECull_Inside;
    return TSTrue;
}

eCBeamTree::eECull eCBeamTree::Cull(bCSphere const & a_Sphere) const
{
    return CullWalk(m_pRoot,
                    [this, &a_Sphere](TSU16 a_u16Plane, TSBool & a_bBehind, TSBool & a_bFront)
                    {
                        TSF32 const fDistance = m_arrPlanes[a_u16Plane].m_Plane.ClassifyPoint(a_Sphere.GetPosition());
                        // Touching counts for both sides here, unlike in the box test. A sphere
                        // with distance 2 and radius 2 is in front and also behind, so it comes
                        // out as partial.
                        a_bBehind             = fDistance - a_Sphere.GetRadius() <= 0.0f;
                        a_bFront              = fDistance + a_Sphere.GetRadius() >= 0.0f;
                    });
}

// Starts one polygon's descent with fresh shared state. The value -1 marks an edge whose plane has
// no record yet. Passing the address of the root link lets the descent fill an empty tree as well.
void eCBeamTree::Insert(eSOccluderPoly const & a_Poly, bCPlane const & a_Support, bCVector const & a_vecEye,
                        TSBool a_bUnion, eCBeamTree * a_pTarget, TSBool a_bTargetUnion)
{
    eSAddPolyInfo Info;
    for (TSI32 & iPlane : Info.m_arrEdgePlanes)
        iPlane = -1;
    Info.m_SupportPlane = a_Support;
    Info.m_vecEye       = a_vecEye;
    Info.m_bUnion       = a_bUnion;
    Info.m_pTarget      = a_pTarget;
    Info.m_bTargetUnion = a_bTargetUnion;
    AddPoly(&m_pRoot, a_Poly, Info);
}

void eCBeamTree::AddPoly(bCVector const * a_pVertices, TSI32 a_iCount, bCVector const & a_vecNormal,
                         bCVector const & a_vecEye, bCVector4 const & a_vecZProjection, TSBool a_bUnion,
                         eCBeamTree * a_pTarget, TSBool a_bTargetUnion)
{
    AddPoly(a_pVertices, nullptr, a_iCount, a_vecNormal, a_vecEye, a_vecZProjection, a_bUnion, a_pTarget,
            a_bTargetUnion);
}

// Derives the supporting plane from the normal and one corner, then hands over to the overload
// that takes a plane. With a_pIndices null the vertices are read in sequence.
void eCBeamTree::AddPoly(bCVector const * a_pVertices, TSI32 const * a_pIndices, TSI32 a_iCount,
                         bCVector const & a_vecNormal, bCVector const & a_vecEye, bCVector4 const & a_vecZProjection,
                         TSBool a_bUnion, eCBeamTree * a_pTarget, TSBool a_bTargetUnion)
{
    if (!a_pVertices || a_iCount < 3)
        return;
    TSI32 const n      = a_iCount < eSOccluderPoly::ms_iMaxVertices ? a_iCount : eSOccluderPoly::ms_iMaxVertices;
    TSI32       iFront = 0;
    // Picks the last corner with positive depth, not the deepest one, and falls back to corner 0
    // when there is none. Depths 2, -1, 5, -3 select corner 2.
    for (TSI32 i = 0; i < n; ++i)
        if (Depth(a_pVertices[a_pIndices ? a_pIndices[i] : i], a_vecZProjection) > 0.0f)
            iFront = i;
    bCVector const & vecP = a_pVertices[a_pIndices ? a_pIndices[iFront] : iFront];
    bCPlane Support(a_vecNormal.GetX(), a_vecNormal.GetY(), a_vecNormal.GetZ(), -a_vecNormal.GetDotProduct(vecP));
    Support.Normalize();
    AddPoly(a_pVertices, a_pIndices, a_iCount, Support, a_vecEye, a_bUnion, a_pTarget, a_bTargetUnion);
}

void eCBeamTree::AddPoly(bCVector const * a_pVertices, TSI32 const * a_pIndices, TSI32 a_iCount,
                         bCPlane const & a_Plane, bCVector const & a_vecEye, TSBool a_bUnion, eCBeamTree * a_pTarget,
                         TSBool a_bTargetUnion)
{
    if (!a_pVertices || a_iCount < 3)
        return;
    eSOccluderPoly Poly;
    // Corners beyond the capacity of a work polygon are dropped. The cap also keeps the edge
    // labels within the range of the edge plane table.
    Poly.m_iCount = a_iCount < eSOccluderPoly::ms_iMaxVertices ? a_iCount : eSOccluderPoly::ms_iMaxVertices;
    for (TSI32 i = 0; i < Poly.m_iCount; ++i)
    {
        Poly.m_arrVertices[i] = a_pVertices[a_pIndices ? a_pIndices[i] : i];
        Poly.m_arrEdges[i]    = i;
    }
    Insert(Poly, a_Plane, a_vecEye, a_bUnion, a_pTarget, a_bTargetUnion);
}

// Takes the address of a link rather than a node, so that a missing child can be replaced in place
// when a fragment arrives there.
void eCBeamTree::AddPoly(eSBeamTreeNode ** a_ppSlot, eSOccluderPoly const & a_Poly, eSAddPolyInfo & a_Info)
{
    if (a_Poly.m_iCount < 3 || a_Info.m_bStopped)
        return;
    if (eSBeamTreeNode * pNode = *a_ppSlot)
    {
        eSOccluderPoly Positive, Negative;
        if (!SplitPoly(a_Poly, m_arrPlanes[pNode->m_u16Plane].m_Plane, Positive, Negative))
        {
            a_Info.m_bStopped = TSTrue;
            return;
        }
        // In union mode a fragment may enter a missing negative child, so beams grow from outside
        // leaves and parts already inside are discarded. Otherwise it is the reverse: beams are
        // carved into inside leaves and parts already outside are discarded.
        if (Negative.m_iCount > 0 && (pNode->m_pNegative || a_Info.m_bUnion))
            AddPoly(&pNode->m_pNegative, Negative, a_Info);
        if (Positive.m_iCount > 0 && (pNode->m_pPositive || !a_Info.m_bUnion))
            AddPoly(&pNode->m_pPositive, Positive, a_Info);
        return;
    }
    // With a target, this tree only acts as a filter and gains no nodes; the fragments that reach
    // a leaf go into the other tree. Their edges are renumbered because cut edges carry -1 and
    // would get no plane, leaving the target's beam open on those sides.
    if (a_Info.m_pTarget)
    {
        eSOccluderPoly Fragment = a_Poly;
        for (TSI32 i = 0; i < Fragment.m_iCount; ++i)
            Fragment.m_arrEdges[i] = i;
        a_Info.m_pTarget->Insert(Fragment, a_Info.m_SupportPlane, a_Info.m_vecEye, a_Info.m_bTargetUnion, nullptr,
                                 TSFalse);
        return;
    }
    // The fragment's beam: one node per edge with a plane through the eye,
    // then the supporting plane, linked on the side the mode keeps.
    eSBeamTreeNode ** ppLink = a_ppSlot;
    // Extends the chain by one node. In union mode a point must be in front of all the beam's
    // planes to get inside; otherwise it must be behind all of them to be outside. A full pool
    // stops the remaining fragments too, while nodes already linked stay. An uncut triangle takes
    // four nodes: three edges and the support.
    auto              Link   = [this, &ppLink, &a_Info](TSI32 a_iPlane)
    {
        eSBeamTreeNode * pNode = CreateNode();
        if (!pNode)
        {
            a_Info.m_bStopped = TSTrue;
            return TSFalse;
        }
        pNode->m_u16Plane = static_cast<TSU16>(a_iPlane);
        *ppLink           = pNode;
        ppLink            = a_Info.m_bUnion ? &pNode->m_pPositive : &pNode->m_pNegative;
        return TSTrue;
    };
    TSI32 const n = a_Poly.m_iCount;
    for (TSI32 i = 0; i < n; ++i)
    {
        TSI32 const iEdge = a_Poly.m_arrEdges[i];
        // An edge made by a cut lies on a plane that is already tested higher up in the tree, so
        // it needs no node.
        if (iEdge < 0 || iEdge >= eSOccluderPoly::ms_iMaxVertices)
            continue;
        // Cutting does not move an edge off its line, so all fragments of a polygon share one
        // plane record per source edge.
        if (a_Info.m_arrEdgePlanes[iEdge] < 0)
        {
            bCVector const & vecV = a_Poly.m_arrVertices[i];
            bCVector const & vecW = a_Poly.m_arrVertices[(i + 1) % n];
            // The normal is perpendicular to the triangle of eye and edge. The order of the
            // corners decides on which side of the plane the beam lies.
            bCVector         vecN = (vecV - a_Info.m_vecEye).GetCrossProduct(vecW - vecV);
            // When the eye is in line with the edge the cross product is close to zero, and
            // normalizing it would divide by almost nothing.
            if (vecN.GetSquareMagnitude() > g_fEpsilon)
                vecN.Normalize();
            a_Info.m_arrEdgePlanes[iEdge] =
                AddPlaneRecord(bCPlane(vecN.GetX(), vecN.GetY(), vecN.GetZ(), -vecN.GetDotProduct(a_Info.m_vecEye)));
        }
        if (!Link(a_Info.m_arrEdgePlanes[iEdge]))
            return;
    }
    if (a_Info.m_iSupportPlane < 0)
        a_Info.m_iSupportPlane = AddPlaneRecord(a_Info.m_SupportPlane);
    // The support comes last, so a point is tested against it only after passing all the side
    // planes. Nothing follows, hence the result is not checked.
    Link(a_Info.m_iSupportPlane);
}

// Collects the parts that end at outside leaves if a_bOccluded is set, or at inside leaves if not.
// a_iCount is shared by the whole recursion and serves as both write position and limit. The node
// must not be null; the caller and the child checks below ensure that.
void eCBeamTree::ClipNode(eSBeamTreeNode const * a_pNode, eSOccluderPoly const & a_Poly, eSOccluderPoly * a_pOut,
                          TSI32 a_iMaxOut, TSI32 & a_iCount, TSBool a_bOccluded) const
{
    if (a_Poly.m_iCount < 3 || a_iCount >= a_iMaxOut)
        return;
    eSOccluderPoly Positive, Negative;
    if (!SplitPoly(a_Poly, m_arrPlanes[a_pNode->m_u16Plane].m_Plane, Positive, Negative))
        return;
    if (Negative.m_iCount > 0)
    {
        if (a_pNode->m_pNegative)
            ClipNode(a_pNode->m_pNegative, Negative, a_pOut, a_iMaxOut, a_iCount, a_bOccluded);
        else if (a_bOccluded && a_iCount < a_iMaxOut)
            a_pOut[a_iCount++] = Negative;
    }
    if (Positive.m_iCount > 0)
    {
        if (a_pNode->m_pPositive)
            ClipNode(a_pNode->m_pPositive, Positive, a_pOut, a_iMaxOut, a_iCount, a_bOccluded);
        else if (!a_bOccluded && a_iCount < a_iMaxOut)
            a_pOut[a_iCount++] = Positive;
    }
}

// Returns the number of parts written, at most a_iMaxOut. An empty tree or a polygon with fewer
// than three corners gives 0. The tree itself is not changed.
TSI32 eCBeamTree::Clip(bCVector const * a_pVertices, TSI32 a_iCount, eSOccluderPoly * a_pOut, TSI32 a_iMaxOut,
                       bCVector const &, TSBool a_bOccludedParts) const
{
    if (!m_pRoot || !a_pVertices || !a_pOut || a_iCount < 3)
        return 0;
    eSOccluderPoly Poly;
    Poly.m_iCount = a_iCount < eSOccluderPoly::ms_iMaxVertices ? a_iCount : eSOccluderPoly::ms_iMaxVertices;
    for (TSI32 i = 0; i < Poly.m_iCount; ++i)
    {
        Poly.m_arrVertices[i] = a_pVertices[i];
        Poly.m_arrEdges[i]    = i;
    }
    TSI32 iCount = 0;
    ClipNode(m_pRoot, Poly, a_pOut, a_iMaxOut, iCount, a_bOccludedParts);
    return iCount;
}

// Measures the box corner farthest in front of record 0, which the matrix Init makes the near
// plane when it keeps one. This relies on the record order set up there. Without planes the result
// is 0.
TSF32 eCBeamTree::GetDistanceToNearPlane(bCBox const & a_Box) const
{
    return m_arrPlanes.GetCount() > 0 ? m_arrPlanes[0].GetFarthestDistance(a_Box) : 0.0f;
}

// --- free-standing plane set -----------------------------------------------------------------

void eCFrustumEx::SetFrustum(bCFrustum const & a_Frustum)
{
    m_arrPlanes.RemoveAll();
    for (TSI32 i = 0; i < 6; ++i)
        m_arrPlanes.Add(eSBeamPlane::Make(a_Frustum.GetClippingPlane(i)));
}

// Bounds the volume by the polygon's own plane and one plane per edge through the eye. The edge
// normals equal those in the tree's beams, since both factors of the cross product are negated.
// a_bFlip turns only the edge planes, and a_vecNormal is used at the length given.
void eCFrustumEx::SetFrustum(bCVector const * a_pPoints, TSI32 a_iCount, bCVector const & a_vecNormal,
                             bCVector const & a_vecEye, TSBool a_bFlip)
{
    m_arrPlanes.RemoveAll();
    // The old planes are gone by now, so a call without points leaves an empty set, which the Cull
    // calls treat as outside.
    if (!a_pPoints || a_iCount <= 0)
        return;
    m_arrPlanes.Add(eSBeamPlane::Make(
        bCPlane(a_vecNormal.GetX(), a_vecNormal.GetY(), a_vecNormal.GetZ(), -a_vecNormal.GetDotProduct(a_pPoints[0]))));
    for (TSI32 i = 0; i < a_iCount; ++i)
    {
        bCVector const & vecP = a_pPoints[i];
        bCVector const & vecQ = a_pPoints[(i + 1) % a_iCount];
        bCVector         vecN = (a_vecEye - vecP).GetCrossProduct(vecP - vecQ);
        if (a_bFlip)
            vecN = vecN * -1.0f;
        bCPlane Plane(vecN.GetX(), vecN.GetY(), vecN.GetZ(), -vecN.GetDotProduct(vecP));
        Plane.Normalize();
        m_arrPlanes.Add(eSBeamPlane::Make(Plane));
    }
}

// TSTrue means inside. One plane with the point behind it is enough to reject, and a point on a
// plane still counts as inside.
TSBool eCFrustumEx::Cull(bCVector const & a_vecPoint) const
{
    if (m_arrPlanes.GetCount() == 0)
        return TSFalse;
    for (TSI32 i = 0; i < m_arrPlanes.GetCount(); ++i)
        if (m_arrPlanes[i].m_Plane.ClassifyPoint(a_vecPoint) < 0.0f)
            return TSFalse;
    return TSTrue;
}

eCFrustumEx::eECull eCFrustumEx::Cull(bCSphere const & a_Sphere) const
{
    if (m_arrPlanes.GetCount() == 0)
        return eECull_Outside;
    eECull enuResult = eECull_Inside;
    for (TSI32 i = 0; i < m_arrPlanes.GetCount(); ++i)
    {
        TSF32 const fDistance = m_arrPlanes[i].m_Plane.ClassifyPoint(a_Sphere.GetPosition());
        // The volume is convex, so lying wholly behind any one plane settles the answer.
        if (fDistance < -a_Sphere.GetRadius())
            return eECull_Outside;
        if (fDistance < a_Sphere.GetRadius() && fDistance > -a_Sphere.GetRadius())
            enuResult = eECull_Partial;
    }
    return enuResult;
}

eCFrustumEx::eECull eCFrustumEx::Cull(bCBox const & a_Box) const
{
    if (m_arrPlanes.GetCount() == 0)
        return eECull_Outside;
    eECull enuResult = eECull_Inside;
    for (TSI32 i = 0; i < m_arrPlanes.GetCount(); ++i)
    {
        if (m_arrPlanes[i].GetFarthestDistance(a_Box) < 0.0f)
            return eECull_Outside;
        // Partial is only provisional: the loop goes on because a later plane may still have the
        // whole box behind it.
        if (m_arrPlanes[i].GetNearestDistance(a_Box) < 0.0f)
            enuResult = eECull_Partial;
    }
    return enuResult;
}

// Keeps the part of the polygon in front of the plane, including corners exactly on it. A triangle
// with distances 1, 1, -1 yields two kept corners and two crossings, so four corners.
void eCFrustumEx::ClipToPlane(eSPoly const & a_Poly, bCPlane const & a_Plane, eSPoly & a_Out)
{
    eSPoly      Result;
    TSI32 const n = a_Poly.m_iCount;
    for (TSI32 k = 0; k < n; ++k)
    {
        bCVector const & vecV = a_Poly.m_arrVertices[k];
        bCVector const & vecW = a_Poly.m_arrVertices[(k + 1) % n];
        TSF32 const      fV   = a_Plane.ClassifyPoint(vecV);
        TSF32 const      fW   = a_Plane.ClassifyPoint(vecW);
        // Counts what this edge will add, 0 to 2 corners, before anything is written, so the array
        // cannot overflow.
        TSI32 const      iAdd = (fV >= 0.0f ? 1 : 0) + ((fV >= 0.0f) != (fW >= 0.0f) ? 1 : 0);
        if (Result.m_iCount + iAdd > eSPoly::ms_iMaxVertices)
        {
            // No room for the clipped corners: the polygon stays whole.
            a_Out = a_Poly;
            return;
        }
        if (fV >= 0.0f)
            Result.m_arrVertices[Result.m_iCount++] = vecV;
        if ((fV >= 0.0f) != (fW >= 0.0f))
            Result.m_arrVertices[Result.m_iCount++] = Meet(vecV, fV, vecW, fW);
    }
    if (Result.m_iCount < 3)
        Result.m_iCount = 0;
    a_Out = Result;
}

// Clips against each plane in turn, feeding one result into the next. a_Out is written only on
// success; when nothing remains or there are no planes, it stays untouched and the result is
// TSFalse.
TSBool eCFrustumEx::Clip(eSPoly const & a_Poly, eSPoly & a_Out) const
{
    if (m_arrPlanes.GetCount() == 0)
        return TSFalse;
    eSPoly Work = a_Poly;
    for (TSI32 i = 0; i < m_arrPlanes.GetCount(); ++i)
    {
        eSPoly Next;
        ClipToPlane(Work, m_arrPlanes[i].m_Plane, Next);
        if (Next.m_iCount == 0)
            return TSFalse;
        Work = Next;
    }
    a_Out = Work;
    return TSTrue;
}
