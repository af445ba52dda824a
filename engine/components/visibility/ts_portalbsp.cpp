/*
 * Turns a triangle hull into a binary tree of planes and answers from it whether a point lies
 * inside and which parts of the hull a frustum holds. The non-negative side of a plane counts as
 * inside throughout. Build fills a root with polygons and BuildNode divides them until the sets
 * are convex; Contains then walks one path down, while CollectPolygons clips the stored polygons
 * and feeds both Intersects and ComputePortalRect. Write and Read carry the same tree through a
 * stream, back child before front child.
 */
#include "engine/components/visibility/ts_portalbsp.h"

#include <cmath>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_frustum.h"

namespace
{
    // A convex polygon of nine corners cut by six planes has at most
    // fifteen; the work record has room to spare.
    constexpr TSI32 g_iWorkVertices = 32;
    // A build deeper than this makes the rest a leaf: only a degenerate hull
    // gets there, and the point test stays conservative.
    constexpr TSI32 g_iMaxBuildDepth = 1024;

    struct SWork
    {
        bCPlane  m_Plane;
        bCVector m_arrVertices[g_iWorkVertices];
        TSI32    m_iCount = 0;

        // A corner past the capacity is dropped silently, so callers must stay within the work
        // record's size.
        void Add(bCVector const & a_vecPoint)
        {
            if (m_iCount < g_iWorkVertices)
                m_arrVertices[m_iCount++] = a_vecPoint;
        }
    };

    void ToWork(eCPortalBSP::eSPolygon const & a_Polygon, SWork & a_Work)
    {
        a_Work.m_Plane  = a_Polygon.m_Plane;
        a_Work.m_iCount = 0;
        for (TSI32 i = 0; i < a_Polygon.m_iCount; ++i)
            a_Work.Add(a_Polygon.m_arrVertices[i]);
    }

    // Appends the work polygon as records of at most nine corners: one
    // record when it fits, else a fan around its first corner.
    void Emit(SWork const & a_Work, bTObjArray<eCPortalBSP::eSPolygon> & a_arrOut)
    {
        if (a_Work.m_iCount < 3)
            return;
        TSI32 const iLast  = a_Work.m_iCount - 1;
        TSI32       iStart = 1;
        // Consecutive records share a corner, so the fan has no gap. With fifteen corners the
        // first record takes 0 and 1 to 8, which is nine corners, and the second takes 0 and 8 to
        // 14, which is eight.
        while (iStart < iLast)
        {
            TSI32 const              iEnd             = iStart + (eCPortalBSP::ms_iMaxVertices - 2) < iLast
                                                            ? iStart + (eCPortalBSP::ms_iMaxVertices - 2)
                                                            : iLast;
            eCPortalBSP::eSPolygon & Polygon          = a_arrOut.AddNew();
            Polygon.m_Plane                           = a_Work.m_Plane;
            Polygon.m_iCount                          = 0;
            Polygon.m_arrVertices[Polygon.m_iCount++] = a_Work.m_arrVertices[0];
            for (TSI32 i = iStart; i <= iEnd; ++i)
                Polygon.m_arrVertices[Polygon.m_iCount++] = a_Work.m_arrVertices[i];
            iStart = iEnd;
        }
    }

    // Finds where the line through both points crosses the plane, from their signed distances.
    // With A at 3 and B at -1 the step is 3 / 4, so the result lies three quarters of the way to
    // B. The plane distance cancels in the denominator; when that is zero, A itself is returned.
    bCVector Meet(bCVector const & a_vecA, bCVector const & a_vecB, bCPlane const & a_Plane)
    {
        bCVector const & vecN  = a_Plane.GetNormal();
        TSF32 const      fA    = vecN.GetDotProduct(a_vecA);
        TSF32 const      fB    = vecN.GetDotProduct(a_vecB);
        TSF32 const      fDen  = fA - fB;
        TSF32 const      fStep = fDen != 0.0f ? (fA + a_Plane.GetDistance()) / fDen : 0.0f;
        return a_vecA + (a_vecB - a_vecA) * fStep;
    }

    // Keeps the part on the non-negative side of the plane, without
    // tolerance.
    void Clip(SWork const & a_In, bCPlane const & a_Plane, SWork & a_Out)
    {
        a_Out.m_Plane  = a_In.m_Plane;
        a_Out.m_iCount = 0;
        for (TSI32 k = 0; k < a_In.m_iCount; ++k)
        {
            bCVector const & vecV = a_In.m_arrVertices[k];
            bCVector const & vecW = a_In.m_arrVertices[(k + 1) % a_In.m_iCount];
            TSBool const     bVIn = a_Plane.ClassifyPoint(vecV) >= 0.0f;
            TSBool const     bWIn = a_Plane.ClassifyPoint(vecW) >= 0.0f;
            if (bVIn)
                a_Out.Add(vecV);
            if (bVIn != bWIn)
                a_Out.Add(Meet(vecV, vecW, a_Plane));
        }
        // Fewer than three corners enclose no area; a count of zero also ends the clipping loop in
        // Collect.
        if (a_Out.m_iCount < 3)
            a_Out.m_iCount = 0;
    }

    void BuildNode(eCPortalBSP::eSNode & a_Node, TSI32 a_iDepth);

    // Picks the polygon whose plane best divides the set, or -1 when no plane has anything behind
    // or across it. In that case the set is convex, or empty, and becomes a leaf. Each pass
    // compares all pairs, so the cost grows with the square of the count.
    TSI32 ChooseSplitter(bTObjArray<eCPortalBSP::eSPolygon> const & a_arrPolygons)
    {
        TSI32 const iCount     = a_arrPolygons.GetCount();
        TSF32       fThreshold = 0.8f;
        for (;;)
        {
            TSI32  iBest         = -1;
            TSI32  iBestSpanning = 1000000;
            TSF32  fBestRatio    = 0.0f;
            TSBool bDivides      = TSFalse;
            for (TSI32 c = 0; c < iCount; ++c)
            {
                bCPlane const & Plane  = a_arrPolygons[c].m_Plane;
                TSI32           iFront = 0, iBack = 0, iSpanning = 0;
                for (TSI32 i = 0; i < iCount; ++i)
                {
                    if (i == c)
                        continue;
                    switch (eCPortalBSP::Classify(a_arrPolygons[i], Plane))
                    {
                    case eCPortalBSP::EClass_Front:
                        ++iFront;
                        break;
                    case eCPortalBSP::EClass_Back:
                        ++iBack;
                        break;
                    default:
                        ++iSpanning;
                        break;
                    }
                }
                // With everything else in front, this plane separates nothing. Skipping it also
                // keeps the larger side of the ratio below from being zero.
                if (iBack + iSpanning == 0)
                    continue;
                bDivides           = TSTrue;
                // Spanning polygons count on both sides because a cut leaves a part in each. Six
                // in front, two behind and one spanning give 7 and 3, a ratio of about 0.43:
                // refused at the threshold 0.8, accepted at 0.4.
                TSF32 const fF     = static_cast<TSF32>(iFront + iSpanning);
                TSF32 const fB     = static_cast<TSF32>(iBack + iSpanning);
                TSF32 const fRatio = fF < fB ? fF / fB : fB / fF;
                if (fRatio < fThreshold)
                    continue;
                // Among candidates that are balanced enough, fewer cuts win first. Once one that
                // cuts nothing is chosen, better balance no longer replaces it.
                if (iSpanning < iBestSpanning)
                {
                    iBest         = c;
                    iBestSpanning = iSpanning;
                    fBestRatio    = fRatio;
                }
                else if (iBestSpanning != 0 && fRatio > fBestRatio)
                {
                    iBest         = c;
                    iBestSpanning = 1;
                    fBestRatio    = fRatio;
                }
            }
            if (!bDivides)
                return -1;
            if (iBest >= 0)
                return iBest;
            // Some plane divides the set but none is balanced enough, so the demand is halved.
            // Dropping to exactly zero guarantees an end, because every dividing candidate then
            // passes.
            fThreshold *= 0.5f;
            if (fThreshold < g_fEpsilon)
                fThreshold = 0.0f;
        }
    }

    // Divides the node's polygons by the chosen plane, recurses, and then builds the sphere from
    // the bottom up, so that it encloses the polygons of the whole subtree. An inner node keeps
    // just its splitter; a leaf keeps its full set.
    void BuildNode(eCPortalBSP::eSNode & a_Node, TSI32 a_iDepth)
    {
        a_Node.m_Sphere.Invalidate();
        TSI32 const iSplitter = a_iDepth < g_iMaxBuildDepth ? ChooseSplitter(a_Node.m_arrPolygons) : -1;
        if (iSplitter < 0)
            a_Node.m_bLeaf = TSTrue;
        else
        {
            a_Node.m_bLeaf = TSFalse;
            a_Node.m_Plane = a_Node.m_arrPolygons[iSplitter].m_Plane;
            bTObjArray<eCPortalBSP::eSPolygon> arrFront, arrBack;
            for (TSI32 i = a_Node.m_arrPolygons.GetCount() - 1; i >= 0; --i)
            {
                if (i == iSplitter)
                    continue;
                eCPortalBSP::Split(a_Node.m_arrPolygons[i], a_Node.m_Plane, arrFront, arrBack);
            }
            // Copied before the list is emptied, as a reference into it would not survive.
            eCPortalBSP::eSPolygon const Splitter = a_Node.m_arrPolygons[iSplitter];
            a_Node.m_arrPolygons.RemoveAll();
            a_Node.m_arrPolygons.Add(Splitter);
            // An empty side gets no child. Contains reads a missing back child as outside and a
            // missing front child as inside.
            if (arrBack.GetCount() > 0)
            {
                a_Node.m_pBack = new eCPortalBSP::eSNode;
                a_Node.m_pBack->m_arrPolygons.Swap(arrBack);
                BuildNode(*a_Node.m_pBack, a_iDepth + 1);
                a_Node.m_Sphere.Merge(a_Node.m_pBack->m_Sphere);
            }
            if (arrFront.GetCount() > 0)
            {
                a_Node.m_pFront = new eCPortalBSP::eSNode;
                a_Node.m_pFront->m_arrPolygons.Swap(arrFront);
                BuildNode(*a_Node.m_pFront, a_iDepth + 1);
                a_Node.m_Sphere.Merge(a_Node.m_pFront->m_Sphere);
            }
        }
        for (TSI32 i = 0; i < a_Node.m_arrPolygons.GetCount(); ++i)
        {
            eCPortalBSP::eSPolygon const & Polygon = a_Node.m_arrPolygons[i];
            for (TSI32 k = 0; k < Polygon.m_iCount; ++k)
                a_Node.m_Sphere.Merge(Polygon.m_arrVertices[k]);
        }
    }

    // Clips the node's own polygons against the six planes of the volume, then descends into the
    // sides that the volume reaches. The output holds pieces, so one wall may appear as several
    // polygons.
    void Collect(eCPortalBSP::eSNode const & a_Node, bCFrustum const & a_Volume,
                 bTObjArray<eCPortalBSP::eSPolygon> & a_arrOut)
    {
        SWork Work[2];
        for (TSI32 i = 0; i < a_Node.m_arrPolygons.GetCount(); ++i)
        {
            ToWork(a_Node.m_arrPolygons[i], Work[0]);
            TSI32 iCurrent = 0;
            // The two records take turns as input and output, and iCurrent names the one with the
            // latest result. Clipping stops early once nothing is left, and Emit then adds
            // nothing.
            for (TSI32 j = 0; j < 6 && Work[iCurrent].m_iCount > 0; ++j)
            {
                Clip(Work[iCurrent], a_Volume.GetClippingPlane(j), Work[1 - iCurrent]);
                iCurrent = 1 - iCurrent;
            }
            Emit(Work[iCurrent], a_arrOut);
        }
        if (a_Node.m_bLeaf)
            return;
        TSBool bBehind = TSFalse, bInFront = TSFalse;
        // The volume is convex, so when its eight corners lie on one side of the plane all of it
        // does, and the other subtree can be skipped. A corner exactly on the plane counts as in
        // front, as it does in Contains.
        for (TSI32 k = 0; k < 8; ++k)
        {
            if (a_Node.m_Plane.ClassifyPoint(a_Volume.GetVertex(k)) < 0.0f)
                bBehind = TSTrue;
            else
                bInFront = TSTrue;
        }
        if (bBehind && a_Node.m_pBack)
            Collect(*a_Node.m_pBack, a_Volume, a_arrOut);
        if (bInFront && a_Node.m_pFront)
            Collect(*a_Node.m_pFront, a_Volume, a_arrOut);
    }

    // The point on three planes; false when they have no single common point.
    TSBool Intersect(bCPlane const & a_P0, bCPlane const & a_P1, bCPlane const & a_P2, bCVector & a_vecOut)
    {
        bCVector const & vecN0 = a_P0.GetNormal();
        bCVector const & vecN1 = a_P1.GetNormal();
        bCVector const & vecN2 = a_P2.GetNormal();
        bCVector const   vec12 = vecN1.GetCrossProduct(vecN2);
        TSF32 const      fDet  = vecN0.GetDotProduct(vec12);
        // Written as a negated comparison so that a NaN determinant is refused along with
        // near-parallel planes.
        if (!(std::fabs(fDet) > g_fEpsilon))
            return TSFalse;
        bCVector const vecSum = vec12 * -a_P0.GetDistance() + vecN2.GetCrossProduct(vecN0) * -a_P1.GetDistance() +
                                vecN0.GetCrossProduct(vecN1) * -a_P2.GetDistance();
        a_vecOut = vecSum * (1.0f / fDet);
        return std::isfinite(a_vecOut.GetX()) && std::isfinite(a_vecOut.GetY()) && std::isfinite(a_vecOut.GetZ());
    }

    // The order of the fields is the contract with ReadNode and ReadBody, so a change here must be
    // matched there. A presence flag precedes each child, which lets a node have just one.
    void WriteNode(eCPortalBSP::eSNode const & a_Node, bCOStream & a_Stream)
    {
        a_Stream.Write(eCPortalBSP::ms_u32NodeMagic);
        a_Stream.Write(eCPortalBSP::ms_u16NodeVersion);
        a_Node.m_Plane >> a_Stream;
        a_Node.m_Sphere >> a_Stream;
        a_Stream.Write(static_cast<TSU8>(1));
        a_Stream.Write(static_cast<TSU32>(a_Node.m_arrPolygons.GetCount()));
        for (TSI32 i = 0; i < a_Node.m_arrPolygons.GetCount(); ++i)
        {
            eCPortalBSP::eSPolygon const & Polygon = a_Node.m_arrPolygons[i];
            Polygon.m_Plane >> a_Stream;
            // The whole corner array is written, unused slots included, so every polygon record
            // has the same size whatever its count.
            for (bCVector const & vecCorner : Polygon.m_arrVertices)
                vecCorner >> a_Stream;
            a_Stream.Write(Polygon.m_iCount);
        }
        a_Stream.Write(static_cast<bool>(a_Node.m_bLeaf));
        a_Stream.Write(a_Node.m_pBack != nullptr);
        if (a_Node.m_pBack)
            WriteNode(*a_Node.m_pBack, a_Stream);
        a_Stream.Write(a_Node.m_pFront != nullptr);
        if (a_Node.m_pFront)
            WriteNode(*a_Node.m_pFront, a_Stream);
    }

    // The part both layouts share: plane, sphere, polygons and the leaf flag.
    TSBool ReadBody(eCPortalBSP::eSNode & a_Node, bCIStream & a_Stream)
    {
        a_Node.m_Plane << a_Stream;
        a_Node.m_Sphere << a_Stream;
        TSU8  u8Format = 0;
        TSU32 u32Count = 0;
        a_Stream.Read(u8Format);
        a_Stream.Read(u32Count);
        // Each polygon is read before it is kept: a count larger than the
        // stream ends at its first short read, without a large allocation.
        for (TSU32 i = 0; i < u32Count && !a_Stream.IsFailed(); ++i)
        {
            eCPortalBSP::eSPolygon Polygon;
            Polygon.m_Plane << a_Stream;
            for (bCVector & vecCorner : Polygon.m_arrVertices)
                vecCorner << a_Stream;
            a_Stream.Read(Polygon.m_iCount);
            // The count later bounds loops over the fixed corner array, so a value outside its
            // range must not enter the tree.
            if (a_Stream.IsFailed() || Polygon.m_iCount < 0 || Polygon.m_iCount > eCPortalBSP::ms_iMaxVertices)
                return TSFalse;
            a_Node.m_arrPolygons.Add(Polygon);
        }
        bool bLeaf = false;
        a_Stream.Read(bLeaf);
        a_Node.m_bLeaf = bLeaf;
        return !a_Stream.IsFailed();
    }

    // Reads a node and its children recursively, with the depth limited so that stream data cannot
    // exhaust the stack. The new node is linked through the reference before its contents are
    // read; after a failure the partial tree therefore hangs from the root, where Read can free
    // it.
    TSBool ReadNode(eCPortalBSP::eSNode *& a_pNode, bCIStream & a_Stream, TSI32 a_iDepth)
    {
        if (a_iDepth >= eCPortalBSP::ms_iMaxDepth)
            return TSFalse;
        a_pNode       = new eCPortalBSP::eSNode;
        TSU32 u32Head = 0;
        a_Stream.Read(u32Head);
        if (a_Stream.IsFailed())
            return TSFalse;
        if (u32Head == eCPortalBSP::ms_u32NodeMagic)
        {
            TSU16 u16Version = 0;
            a_Stream.Read(u16Version);
            if (u16Version != eCPortalBSP::ms_u16NodeVersion || !ReadBody(*a_pNode, a_Stream))
                return TSFalse;
            bool bBack = false;
            a_Stream.Read(bBack);
            if (bBack && !ReadNode(a_pNode->m_pBack, a_Stream, a_iDepth + 1))
                return TSFalse;
            bool bFront = false;
            a_Stream.Read(bFront);
            if (bFront && !ReadNode(a_pNode->m_pFront, a_Stream, a_iDepth + 1))
                return TSFalse;
            return !a_Stream.IsFailed();
        }
        // The older layout has no magic: the four bytes were its plane's.
        bCIOStream * pSeekable = a_Stream.AsSeekable();
        // Those bytes must be read again as the start of the plane, so the older layout needs a
        // stream that can seek back.
        if (!pSeekable || !pSeekable->Seek(-4, bEStreamSeekMode_Current) || !ReadBody(*a_pNode, a_Stream))
            return TSFalse;
        // This layout has no presence flags: a leaf ends here, and any other node is followed by
        // both children.
        if (a_pNode->m_bLeaf)
            return TSTrue;
        return ReadNode(a_pNode->m_pBack, a_Stream, a_iDepth + 1) &&
               ReadNode(a_pNode->m_pFront, a_Stream, a_iDepth + 1);
    }
} // namespace

eCPortalBSP::eSNode::eSNode() : m_pBack(nullptr), m_pFront(nullptr), m_Plane(0, 0, 0, 0), m_bLeaf(TSFalse)
{
    m_Sphere.Invalidate();
}

// A node owns its children, so deleting the root frees the whole tree recursively.
eCPortalBSP::eSNode::~eSNode()
{
    delete m_pBack;
    delete m_pFront;
}

eCPortalBSP::eCPortalBSP() : m_pRoot(nullptr), m_pOwner(nullptr) {}

eCPortalBSP::~eCPortalBSP()
{
    Clear();
}

// The pointer is reset because the queries, Write and a second Clear all test or delete it.
void eCPortalBSP::Clear()
{
    delete m_pRoot;
    m_pRoot = nullptr;
}

// Corners within the tolerance of the plane count for neither side, so a polygon that merely
// touches it is not treated as spanning.
eCPortalBSP::EClass eCPortalBSP::Classify(eSPolygon const & a_Polygon, bCPlane const & a_Plane)
{
    TSI32 iFront = 0, iBack = 0;
    for (TSI32 i = 0; i < a_Polygon.m_iCount; ++i)
    {
        TSF32 const fDistance = a_Plane.ClassifyPoint(a_Polygon.m_arrVertices[i]);
        if (fDistance > ms_fTolerance)
            ++iFront;
        else if (fDistance < -ms_fTolerance)
            ++iBack;
    }
    if (iFront > 0 && iBack > 0)
        return EClass_Spanning;
    if (iFront > 0)
        return EClass_Front;
    if (iBack > 0)
        return EClass_Back;
    // All corners lie on the plane, so the facing decides: only a normal almost exactly opposite,
    // with a dot product near -1, goes to the back. Coplanar walls that face the same way thus
    // stay in front.
    return a_Polygon.m_Plane.GetNormal().GetDotProduct(a_Plane.GetNormal()) > g_fEpsilon - 1.0f ? EClass_Front
                                                                                                : EClass_Back;
}

// Appends the polygon, or its two parts, to the lists. Pieces with fewer than three corners are
// dropped.
void eCPortalBSP::Split(eSPolygon const & a_Polygon, bCPlane const & a_Plane, bTObjArray<eSPolygon> & a_arrFront,
                        bTObjArray<eSPolygon> & a_arrBack)
{
    EClass const enuClass = Classify(a_Polygon, a_Plane);
    if (enuClass == EClass_Front)
    {
        if (a_Polygon.m_iCount >= 3)
            a_arrFront.Add(a_Polygon);
        return;
    }
    if (enuClass == EClass_Back)
    {
        if (a_Polygon.m_iCount >= 3)
            a_arrBack.Add(a_Polygon);
        return;
    }
    SWork Front, Back;
    Front.m_Plane = Back.m_Plane = a_Polygon.m_Plane;
    TSI32 const iCount           = a_Polygon.m_iCount;
    // Each step adds the end corner of the edge, preceded by the crossing if the edge passes
    // through the plane. For a triangle with distances 2, -2, -2, well outside the tolerance, the
    // front gets two crossings and the first corner, and the back gets two crossings and the other
    // two corners.
    for (TSI32 k = 0; k < iCount; ++k)
    {
        bCVector const & vecA = a_Polygon.m_arrVertices[k];
        bCVector const & vecB = a_Polygon.m_arrVertices[(k + 1) % iCount];
        TSF32 const      fA   = a_Plane.ClassifyPoint(vecA);
        TSF32 const      fB   = a_Plane.ClassifyPoint(vecB);
        if (fB < -ms_fTolerance)
        {
            if (fA > ms_fTolerance)
            {
                // Both parts receive the same computed point, so no gap opens along the cut.
                bCVector const vecMeet = Meet(vecA, vecB, a_Plane);
                Front.Add(vecMeet);
                Back.Add(vecMeet);
            }
            Back.Add(vecB);
        }
        else if (fB > ms_fTolerance)
        {
            if (fA < -ms_fTolerance)
            {
                bCVector const vecMeet = Meet(vecA, vecB, a_Plane);
                Front.Add(vecMeet);
                Back.Add(vecMeet);
            }
            Front.Add(vecB);
        }
        else
        {
            // A corner on the plane belongs to both parts and itself serves as the cut point, so
            // no crossing is computed for its edges.
            Front.Add(vecB);
            Back.Add(vecB);
        }
    }
    // A cut can push a part past one record: nine corners with one cut off leave eight plus two
    // crossings, and Emit stores these ten as records of nine and three.
    Emit(Front, a_arrFront);
    Emit(Back, a_arrBack);
}

// Replaces any earlier tree. One or two indices left over at the end are ignored, as are triangles
// with an index out of range. The result is true even when nothing was kept; the root is then an
// empty leaf and Contains answers false.
TSBool eCPortalBSP::Build(bCVector const * a_pPositions, TSI32 a_iPositionCount, bTValArray<TSU32> const & a_arrIndices)
{
    Clear();
    m_pRoot = new eSNode;
    if (a_pPositions)
        for (TSI32 t = 0; t + 2 < a_arrIndices.GetCount(); t += 3)
        {
            TSU32 const u32I0 = a_arrIndices[t], u32I1 = a_arrIndices[t + 1], u32I2 = a_arrIndices[t + 2];
            // A negative count becomes zero here; converted directly it would turn into a huge
            // unsigned limit.
            TSU32 const u32Limit = a_iPositionCount > 0 ? static_cast<TSU32>(a_iPositionCount) : 0u;
            if (u32I0 >= u32Limit || u32I1 >= u32Limit || u32I2 >= u32Limit)
                continue;
            // The corners are taken in reverse order, which turns the plane to face the opposite
            // way from the triangle's own winding. The tests in this tree rely on that facing,
            // since they take the non-negative side as inside.
            bCVector const & vecQ0 = a_pPositions[u32I2];
            bCVector const & vecQ1 = a_pPositions[u32I1];
            bCVector const & vecQ2 = a_pPositions[u32I0];
            // Collinear or coincident corners span no plane.
            bCVector const vecCross = (vecQ1 - vecQ0).GetCrossProduct(vecQ2 - vecQ1);
            // The negated comparison also refuses NaN, and the second test refuses a magnitude
            // that overflowed.
            if (!(vecCross.GetSquareMagnitude() > 0.0f) || !std::isfinite(vecCross.GetSquareMagnitude()))
                continue;
            eSPolygon Polygon;
            Polygon.m_Plane = bCPlane(vecQ0, vecQ1, vecQ2);
            // Unit normals let the tolerance act as a distance and let dot products be compared as
            // cosines.
            Polygon.m_Plane.Normalize();
            Polygon.m_arrVertices[0] = vecQ0;
            Polygon.m_arrVertices[1] = vecQ1;
            Polygon.m_arrVertices[2] = vecQ2;
            Polygon.m_iCount         = 3;
            m_pRoot->m_arrPolygons.Add(Polygon);
        }
    BuildNode(*m_pRoot, 0);
    return TSTrue;
}

// Follows a single path down the tree, after a cheap rejection by the root sphere. A point on a
// plane counts as in front, so points on the hull itself are held to be inside.
TSBool eCPortalBSP::Contains(bCVector const & a_vecPoint) const
{
    // A root without polygons has no sphere and holds nothing.
    if (!m_pRoot || !m_pRoot->m_Sphere.IsValid() || !m_pRoot->m_Sphere.Contains(a_vecPoint))
        return TSFalse;
    eSNode const * pNode = m_pRoot;
    for (;;)
    {
        if (pNode->m_bLeaf)
        {
            // The leaf's polygons form a convex set, so the point is inside when it is behind none
            // of their planes.
            for (TSI32 i = 0; i < pNode->m_arrPolygons.GetCount(); ++i)
                if (pNode->m_arrPolygons[i].m_Plane.ClassifyPoint(a_vecPoint) < 0.0f)
                    return TSFalse;
            return TSTrue;
        }
        if (pNode->m_Plane.ClassifyPoint(a_vecPoint) < 0.0f)
        {
            if (!pNode->m_pBack)
                return TSFalse;
            pNode = pNode->m_pBack;
        }
        else
        {
            if (!pNode->m_pFront)
                return TSTrue;
            pNode = pNode->m_pFront;
        }
    }
}

void eCPortalBSP::CollectPolygons(bCFrustum const & a_Volume, bTObjArray<eSPolygon> & a_arrOut) const
{
    a_arrOut.RemoveAll();
    if (m_pRoot)
        Collect(*m_pRoot, a_Volume, a_arrOut);
}

// True when some piece of the hull surface lies in the volume. A volume that floats wholly inside
// the hull without reaching a wall therefore gives false.
TSBool eCPortalBSP::Intersects(bCFrustum const & a_Volume) const
{
    bTObjArray<eSPolygon> arrParts;
    CollectPolygons(a_Volume, arrParts);
    return arrParts.GetCount() > 0;
}

// Finds the hull piece that best faces along one of the frustum's planes and cuts its plane with
// the four planes around that one. The corners thus span the frustum's cross-section, which can be
// larger than the piece itself. The output is written only on success.
TSBool eCPortalBSP::ComputePortalRect(bCFrustum const & a_Volume, eSPortalRect & a_Rect) const
{
    // Each row omits the chosen plane and its partner (0 with 1, 2 with 3, 4 with 5) and
    // alternates between the other two pairs, so that neighbours in the row meet in an edge. Row 0
    // is 2, 5, 3, 4. The rows of two partners run in opposite directions.
    static TSI32 const    s_arrCycles[6][4] = {{2, 5, 3, 4}, {2, 4, 3, 5}, {0, 4, 1, 5},
                                               {0, 5, 1, 4}, {2, 0, 3, 1}, {2, 1, 3, 0}};
    bTObjArray<eSPolygon> arrParts;
    CollectPolygons(a_Volume, arrParts);
    // About the cosine of 45 degrees: a piece turned further away from every plane gives no
    // rectangle. On equal values the first match stays.
    TSF32 fBest    = 0.707f;
    TSI32 iPolygon = -1;
    TSI32 iFace    = -1;
    for (TSI32 p = 0; p < arrParts.GetCount(); ++p)
        for (TSI32 j = 0; j < 6; ++j)
        {
            TSF32 const fDot = arrParts[p].m_Plane.GetNormal().GetDotProduct(a_Volume.GetClippingPlane(j).GetNormal());
            if (fDot > fBest)
            {
                fBest    = fDot;
                iPolygon = p;
                iFace    = j;
            }
        }
    if (iPolygon < 0)
        return TSFalse;
    bCPlane const & Hull   = arrParts[iPolygon].m_Plane;
    TSI32 const *   pCycle = s_arrCycles[iFace];
    eSPortalRect    Rect;
    for (TSI32 k = 0; k < 4; ++k)
        if (!Intersect(Hull, a_Volume.GetClippingPlane(pCycle[k]), a_Volume.GetClippingPlane(pCycle[(k + 1) % 4]),
                       Rect.m_arrCorners[k]))
            return TSFalse;
    Rect.m_vecNormal = Hull.GetNormal();
    a_Rect           = Rect;
    return TSTrue;
}

// A coarse test: the sphere surrounds the hull, so a hit does not prove that the box touches the
// hull. Without a tree the answer is false.
TSBool eCPortalBSP::IntersectsSphere(bCBox const & a_Box) const
{
    return m_pRoot && m_pRoot->m_Sphere.Intersects(a_Box);
}

void eCPortalBSP::Write(bCOStream & a_Stream) const
{
    a_Stream.Write(m_pRoot != nullptr);
    if (m_pRoot)
        WriteNode(*m_pRoot, a_Stream);
}

// The old tree goes first, so a failed read leaves the object empty rather than with stale data. A
// stream that marks the tree as absent is a successful read.
TSBool eCPortalBSP::Read(bCIStream & a_Stream)
{
    Clear();
    bool bPresent = false;
    a_Stream.Read(bPresent);
    if (a_Stream.IsFailed())
        return TSFalse;
    if (!bPresent)
        return TSTrue;
    // A failed node read can leave a partly built tree behind, which must be freed before
    // returning.
    if (!ReadNode(m_pRoot, a_Stream, 0))
    {
        Clear();
        return TSFalse;
    }
    return TSTrue;
}
