/*
 * Builds occluders from small meshes and checks their welded vertices, triangles, edges and
 * shapes, the silhouette polygons they give for a view, their stored bytes, their portals and
 * their reaction to a moving entity. A test view fixes the camera and the answers of the frustum
 * filter, so that the geometry decides what AddOccluder returns. An occluder is first built, or
 * read and cached in, and then asked with AddOccluder, which appends to the caller's arrays. A
 * test releases the occluders it made with NewOccluder itself; the one attached to an entity is
 * left to that entity.
 */
#include <algorithm>
#include <cstring>
#include <set>
#include <tuple>

#include "bedrock/math/ts_frustum.h"
#include "ts_portaltesting.h"

namespace
{
    typedef eCOccluder_PS::eSTriangle STriangle;

    // A camera at the position looking at the target, with the answers of
    // the frustum filter a test sets.
    class eCTestView : public eIOccluderView
    {
    public:
        // The direction is the normalized way from camera to target, so the two points must
        // differ; a camera placed on its target would have no direction.
        eCTestView(bCVector const & a_vecCamera, bCVector const & a_vecTarget)
            : m_vecCamera(a_vecCamera), m_vecDirection((a_vecTarget - a_vecCamera).GetNormalized())
        {
        }
        // Both filter answers ignore the sphere they are asked about, so one setting holds for
        // every shape of the occluder.
        TSF32     CalculateAreaFactor(bCSphere const &) const override { return m_fAreaFactor; }
        TSI32     CullCamera(bCSphere const &) const override { return m_iCull; }
        bCVector  GetCameraPosition() const override { return m_vecCamera; }
        // The dot product of x, y, z with a point plus w gives the same depth as Depth below. A
        // camera at (5, 5, 100) looking straight down has the direction (0, 0, -1) and w = 100, so
        // a point at z = 10 gets -10 + 100 = 90.
        bCVector4 GetCameraZProjection() const override
        {
            return bCVector4(m_vecDirection.GetX(), m_vecDirection.GetY(), m_vecDirection.GetZ(),
                             -m_vecDirection.GetDotProduct(m_vecCamera));
        }
        TSF32 Depth(bCVector const & a_vecPoint) const
        {
            return (a_vecPoint - m_vecCamera).GetDotProduct(m_vecDirection);
        }

        TSF32    m_fAreaFactor = 1.0f;
        // The default lets shapes through: the cull cases further down expect a polygon for 1 and
        // 2 and none for 0.
        TSI32    m_iCull       = 1;
        bCVector m_vecCamera;
        bCVector m_vecDirection;
    };

    // A tuple brings the ordering that std::set needs. The coordinates are compared exactly, which
    // works because the box corners are whole numbers.
    typedef std::tuple<TSF32, TSF32, TSF32> SPoint;
    SPoint                                  Key(bCVector const & a_vecPoint)
    {
        return SPoint(a_vecPoint.GetX(), a_vecPoint.GetY(), a_vecPoint.GetZ());
    }

    STestMesh BoxMesh(bCBox const & a_Box)
    {
        STestMesh Mesh;
        Mesh.AddBox(a_Box);
        Mesh.EndSubMesh();
        return Mesh;
    }

    // The new object comes with a reference that belongs to the caller, so each test ends with
    // ReleaseReference for it.
    eCOccluder_PS * NewOccluder()
    {
        return static_cast<eCOccluder_PS *>(eCOccluder_PS::CreateObject());
    }

    // Overwrites four bytes in place without changing the length; memcpy is used because the
    // offsets into a stream need not be aligned. The offset plus four has to stay inside the
    // string.
    void PutU32(std::string & a_strBytes, std::size_t a_Offset, TSU32 a_u32Value)
    {
        std::memcpy(&a_strBytes[a_Offset], &a_u32Value, sizeof(a_u32Value));
    }
} // namespace

using OccluderTest = PortalTest;

// Twelve triangles have 36 sides. In a closed mesh two triangles share each side, which leaves 18
// edges: the 12 edges of the box and one diagonal on each of its 6 faces.
TEST_F(OccluderTest, AClosedBoxBuildsOneWeldedConvexShapeWithEveryEdgeShared)
{
    eCOccluder_PS * pOccluder = NewOccluder();
    ASSERT_TRUE(pOccluder->BuildFromMesh(BoxMesh(g_Box(0, 0, 0, 10, 10, 10)).m_Data, g_Translation(100, 0, 0)));
    EXPECT_EQ(pOccluder->GetVertices().GetCount(), 8);
    EXPECT_EQ(pOccluder->GetTriangles().GetCount(), 12);
    // These two counts are asserted and not just expected, because the code below indexes 18 edges
    // and shape 0.
    ASSERT_EQ(pOccluder->GetEdges().GetCount(), 18);
    ASSERT_EQ(pOccluder->GetShapes().GetCount(), 1);
    for (TSI32 i = 0; i < pOccluder->GetVertices().GetCount(); ++i)
        EXPECT_GE(pOccluder->GetVertices()[i].GetX(), 100.0f) << "vertices are in world space";
    for (TSI32 e = 0; e < 18; ++e)
    {
        eCOccluder_PS::eSEdge const & Edge = pOccluder->GetEdges()[e];
        // A negative second triangle marks an edge with one neighbour. It has to be ruled out
        // before the value is used as an index.
        ASSERT_GE(Edge.m_iSecond, 0);
        // The edge runs start->end in its first triangle, end->start in the
        // second.
        STriangle const & First  = pOccluder->GetTriangles()[Edge.m_iFirst];
        STriangle const & Second = pOccluder->GetTriangles()[Edge.m_iSecond];
        TSI32             k1 = 0, k2 = 0;
        // Finds which side of the triangle edge e is. Side k runs from corner k to corner (k + 1)
        // % 3, so side 2 leads back to corner 0.
        while (First.m_arrEdges[k1] != static_cast<TSU32>(e))
            ++k1;
        while (Second.m_arrEdges[k2] != static_cast<TSU32>(e))
            ++k2;
        EXPECT_EQ(First.m_arrVertices[k1], Edge.m_u32Start);
        EXPECT_EQ(First.m_arrVertices[(k1 + 1) % 3], Edge.m_u32End);
        EXPECT_EQ(Second.m_arrVertices[k2], Edge.m_u32End);
        EXPECT_EQ(Second.m_arrVertices[(k2 + 1) % 3], Edge.m_u32Start);
    }
    // Normals (p1 - p2) x (p0 - p2) of an outward-wound mesh point inwards;
    // areas are half a face each.
    for (TSI32 t = 0; t < 12; ++t)
    {
        STriangle const & Triangle    = pOccluder->GetTriangles()[t];
        // The box was moved by 100 along x, so its centre lies at (105, 5, 5). A positive dot
        // product with the way to the centre means that the normal points into the box.
        bCVector const    vecToCentre = bCVector(105, 5, 5) - pOccluder->GetVertices()[Triangle.m_arrVertices[0]];
        EXPECT_GT(vecToCentre.GetDotProduct(Triangle.m_vecNormal), 0.0f) << t;
        EXPECT_NEAR(Triangle.m_vecNormal.GetMagnitude(), 1.0f, 1e-5f);
        EXPECT_FLOAT_EQ(Triangle.m_fArea, 50.0f);
    }
    eCOccluder_PS::eSShape const & Shape = pOccluder->GetShapes()[0];
    EXPECT_EQ(Shape.m_u32TriangleCount, 12u);
    EXPECT_EQ(Shape.m_u32EdgeCount, 18u);
    for (TSI32 i = 0; i < 8; ++i)
        EXPECT_LE((pOccluder->GetVertices()[i] - Shape.m_Sphere.GetPosition()).GetMagnitude(),
                  Shape.m_Sphere.GetRadius() + 1e-3f);
    pOccluder->ReleaseReference();
}

TEST_F(OccluderTest, OpenAndNonConvexMeshesLeaveNoDataAndSeparateBoxesBecomeShapes)
{
    STestMesh Open = BoxMesh(g_Box(0, 0, 0, 10, 10, 10));
    // Taking the last three indices removes one triangle and so opens the box. The sub-mesh's own
    // count must shrink by the same three, or it would reach past the end of the index array.
    for (TSI32 i = 0; i < 3; ++i)
        Open.m_Data.m_arrIndices.RemoveAt(Open.m_Data.m_arrIndices.GetCount() - 1);
    Open.m_Data.m_arrSubMeshes[0].m_u32IndexCount -= 3;
    // Two closed boxes in separate sub-meshes match no edge across them.
    STestMesh Split;
    // The two quads have the same four corners in opposite winding, so each outline edge of one
    // has its reverse in the other. The sub-mesh boundary between them is what keeps these edges
    // from being paired.
    Split.AddQuad(bCVector(0, 0, 0), bCVector(0, 1, 0), bCVector(1, 1, 0), bCVector(1, 0, 0));
    Split.EndSubMesh();
    Split.AddQuad(bCVector(0, 0, 0), bCVector(1, 0, 0), bCVector(1, 1, 0), bCVector(0, 1, 0));
    Split.EndSubMesh();
    STestMesh Two;
    // Both boxes go into one sub-mesh and touch nowhere, so the split into two shapes has to come
    // from the triangles' connections and not from the sub-meshes.
    Two.AddBox(g_Box(0, 0, 0, 10, 10, 10));
    Two.AddBox(g_Box(50, 0, 0, 60, 10, 10));
    Two.EndSubMesh();

    struct SCase
    {
        char const * m_pcName;
        STestMesh    m_Mesh;
        TSI32        m_iShapes; // 0: no data
    };
    SCase const arrCases[] = {
        {"open box", Open, 0},
        {"L shape", g_CellMesh({{0, 0}, {1, 0}, {0, 1}}, 10.0f), 0},
        {"two faces in two sub-meshes", Split, 0},
        {"one cell", g_CellMesh({{0, 0}}, 10.0f), 1},
        {"two boxes", Two, 2},
    };
    for (SCase const & Case : arrCases)
    {
        eCOccluder_PS * pOccluder = NewOccluder();
        // The result tells whether a shape was built, so a refused mesh returns false and must
        // also leave the arrays empty.
        EXPECT_EQ(pOccluder->BuildFromMesh(Case.m_Mesh.m_Data, bCMatrix::GetIdentity()), Case.m_iShapes > 0)
            << Case.m_pcName;
        EXPECT_EQ(pOccluder->GetShapes().GetCount(), Case.m_iShapes) << Case.m_pcName;
        if (Case.m_iShapes == 0)
        {
            EXPECT_EQ(pOccluder->GetVertices().GetCount(), 0) << Case.m_pcName;
            EXPECT_EQ(pOccluder->GetTriangles().GetCount(), 0) << Case.m_pcName;
            EXPECT_EQ(pOccluder->GetEdges().GetCount(), 0) << Case.m_pcName;
        }
        // Triangles descend by shape; each shape's triangles and edges are
        // its own contiguous ranges.
        for (TSI32 s = 0; s < pOccluder->GetShapes().GetCount(); ++s)
        {
            eCOccluder_PS::eSShape const & Shape = pOccluder->GetShapes()[s];
            EXPECT_EQ(Shape.m_u32TriangleCount, 12u) << Case.m_pcName;
            EXPECT_EQ(Shape.m_u32EdgeCount, 18u) << Case.m_pcName;
            // With two shapes, shape 0 starts at triangle (2 - 1 - 0) * 12 = 12 and shape 1 at
            // triangle 0.
            EXPECT_EQ(Shape.m_u32FirstTriangle, static_cast<TSU32>(pOccluder->GetShapes().GetCount() - 1 - s) * 12u);
            for (TSU32 t = 0; t < Shape.m_u32TriangleCount; ++t)
                EXPECT_EQ(pOccluder->GetTriangles()[static_cast<TSI32>(Shape.m_u32FirstTriangle + t)].m_iShape, s);
            for (TSU32 e = 0; e < Shape.m_u32EdgeCount; ++e)
                EXPECT_EQ(pOccluder->GetEdges()[static_cast<TSI32>(Shape.m_u32FirstEdge + e)].m_iShape, s);
        }
        eCTestView const           View(bCVector(30, 40, 50), bCVector(5, 5, 5));
        bTValArray<eSOccluderDesc> arrDescs;
        bTValArray<TSU32>          arrIndices;
        // The call succeeds for an occluder without data too; it then adds no description.
        EXPECT_TRUE(pOccluder->AddOccluder(View, arrDescs, arrIndices));
        EXPECT_EQ(arrDescs.GetCount(), Case.m_iShapes) << Case.m_pcName;
        pOccluder->ReleaseReference();
    }
}

// The expected loops follow from the faces the camera sees. From a corner three faces are visible,
// and the nearest corner (10, 10, 10) and the hidden (0, 0, 0) drop out, which leaves six. From
// above one face gives four corners, and from along an edge two faces give six.
TEST_F(OccluderTest, TheSilhouetteOfABoxIsOneLoopAlongItsEdgesWithAPlaneThroughTheFarthestCorner)
{
    typedef std::set<SPoint> SCorners;
    auto                     Corners = [](std::initializer_list<SPoint> a_Points) { return SCorners(a_Points); };
    struct SCase
    {
        char const * m_pcName;
        bCVector     m_vecCamera;
        SCorners     m_setLoop; // empty: no polygon
    };
    SCase const arrCases[] = {
        {"from a corner", bCVector(40, 50, 60),
         Corners({{10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 10, 10}, {0, 0, 10}, {10, 0, 10}})},
        {"from above", bCVector(5, 5, 100), Corners({{0, 0, 10}, {10, 0, 10}, {10, 10, 10}, {0, 10, 10}})},
        {"from along an edge", bCVector(5, 100, 100),
         Corners({{0, 0, 10}, {10, 0, 10}, {10, 10, 10}, {10, 10, 0}, {0, 10, 0}, {0, 10, 10}})},
        {"from inside", bCVector(5, 5, 5), SCorners()},
    };
    eCOccluder_PS * pOccluder = NewOccluder();
    ASSERT_TRUE(pOccluder->BuildFromMesh(BoxMesh(g_Box(0, 0, 0, 10, 10, 10)).m_Data, bCMatrix::GetIdentity()));
    bTValArray<bCVector> const & arrVertices = pOccluder->GetVertices();
    for (SCase const & Case : arrCases)
    {
        // The target lies one below the box centre, so that the camera of the inside case, which
        // sits exactly in the centre, still has a direction.
        eCTestView const           View(Case.m_vecCamera, bCVector(5, 5, 4));
        bTValArray<eSOccluderDesc> arrDescs;
        bTValArray<TSU32>          arrIndices;
        // With one index already present, the new loop has to start at position 1, and the reads
        // below add that offset.
        arrIndices.Add(77); // the caller's earlier indices stay
        ASSERT_TRUE(pOccluder->AddOccluder(View, arrDescs, arrIndices));
        if (Case.m_setLoop.empty())
        {
            EXPECT_EQ(arrDescs.GetCount(), 0) << Case.m_pcName;
            EXPECT_EQ(arrIndices.GetCount(), 1) << Case.m_pcName;
            continue;
        }
        ASSERT_EQ(arrDescs.GetCount(), 1) << Case.m_pcName;
        eSOccluderDesc const & Desc = arrDescs[0];
        // The description points into the occluder's own vertex array and holds no copy, so it is
        // usable as long as that array stays as it is.
        EXPECT_EQ(Desc.m_pVertices, &arrVertices[0]);
        EXPECT_EQ(Desc.m_u32FirstIndex, 1u) << Case.m_pcName;
        // The loop length equals the size of a set of distinct corners, so together with the set
        // comparison below no corner can occur twice.
        ASSERT_EQ(Desc.m_u32IndexCount, Case.m_setLoop.size()) << Case.m_pcName;
        ASSERT_EQ(arrIndices.GetCount(), static_cast<TSI32>(1 + Desc.m_u32IndexCount));
        SCorners setLoop;
        TSF32    fFarthest = 0.0f;
        for (TSU32 i = 0; i < Desc.m_u32IndexCount; ++i)
        {
            bCVector const & vecHere = arrVertices[arrIndices[static_cast<TSI32>(1 + i)]];
            // The modulo closes the loop: the last corner is followed by the first.
            bCVector const & vecNext = arrVertices[arrIndices[static_cast<TSI32>(1 + (i + 1) % Desc.m_u32IndexCount)]];
            setLoop.insert(Key(vecHere));
            fFarthest = std::max(fFarthest, View.Depth(vecHere));
            // Consecutive corners are the ends of one box edge.
            bCVector const vecStep = vecNext - vecHere;
            // A step along a box edge changes one coordinate. A step over a face diagonal would
            // change two, which would show that an inner edge was taken for a silhouette edge.
            TSI32 const    iAxes   = (vecStep.GetX() != 0) + (vecStep.GetY() != 0) + (vecStep.GetZ() != 0);
            EXPECT_EQ(iAxes, 1) << Case.m_pcName << " step " << i;
        }
        EXPECT_EQ(setLoop, Case.m_setLoop) << Case.m_pcName;
        // The priority is the depth of the farthest loop corner. From above, the four corners at z
        // = 10 are seen from z = 100, which gives 90.
        EXPECT_NEAR(Desc.m_fPriority, fFarthest, 1e-3f) << Case.m_pcName;
        // The plane faces the camera, so nothing between camera and box
        // lies behind it, and passes through a farthest corner.
        EXPECT_GT(Desc.m_Plane.ClassifyPoint(Case.m_vecCamera), 0.0f) << Case.m_pcName;
        // Several corners can share the greatest depth, as the four do from above, so it is enough
        // that the plane passes through one of them.
        TSBool bThroughFarthest = TSFalse;
        for (TSU32 i = 0; i < Desc.m_u32IndexCount; ++i)
        {
            bCVector const & vecCorner = arrVertices[arrIndices[static_cast<TSI32>(1 + i)]];
            if (std::abs(View.Depth(vecCorner) - fFarthest) < 1e-3f &&
                std::abs(Desc.m_Plane.ClassifyPoint(vecCorner)) < 1e-3f)
                bThroughFarthest = TSTrue;
        }
        EXPECT_TRUE(bThroughFarthest) << Case.m_pcName;
    }
    pOccluder->ReleaseReference();
}

TEST_F(OccluderTest, SmallOrCulledShapesEmitNothingAndDebugLoopsAreDrawn)
{
    eCOccluder_PS * pOccluder = NewOccluder();
    ASSERT_TRUE(pOccluder->BuildFromMesh(BoxMesh(g_Box(0, 0, 0, 10, 10, 10)).m_Data, bCMatrix::GetIdentity()));
    struct SCase
    {
        TSF32 m_fAreaFactor;
        TSI32 m_iCull;
        TSI32 m_iDescs;
    };
    // An area factor of 0.4 is the lowest that still gives a polygon, as the pair 0.39 and 0.4
    // shows. A cull answer of 0 rejects the shape even at full area, while 2 passes like 1.
    SCase const arrCases[] = {{0.39f, 1, 0}, {0.4f, 1, 1}, {1.0f, 0, 0}, {1.0f, 2, 1}};
    for (SCase const & Case : arrCases)
    {
        eCTestView View(bCVector(40, 50, 60), bCVector(5, 5, 5));
        View.m_fAreaFactor = Case.m_fAreaFactor;
        View.m_iCull       = Case.m_iCull;
        bTValArray<eSOccluderDesc> arrDescs;
        bTValArray<TSU32>          arrIndices;
        pOccluder->AddOccluder(View, arrDescs, arrIndices);
        EXPECT_EQ(arrDescs.GetCount(), Case.m_iDescs) << Case.m_fAreaFactor << " " << Case.m_iCull;
    }

    // With occluder rendering on, the loop goes into the debug list and is
    // drawn as closed red lines, once.
    eCRecordingDebugSink       Sink;
    eCTestView const           View(bCVector(40, 50, 60), bCVector(5, 5, 5));
    bTValArray<eSOccluderDesc> arrDescs;
    bTValArray<TSU32>          arrIndices;
    pOccluder->AddOccluder(View, arrDescs, arrIndices);
    EXPECT_EQ(pOccluder->GetDebugLoops().GetCount(), 0);
    m_pAdmin->EnableRenderOccluder(TSTrue);
    pOccluder->AddOccluder(View, arrDescs, arrIndices);
    ASSERT_EQ(pOccluder->GetDebugLoops().GetCount(), 1);
    EXPECT_EQ(pOccluder->GetDebugLoops()[0].m_u32Count, 6u);
    // The call before the switch already put six indices into the array, so the loop that was
    // recorded for drawing is the second one, at positions 6 to 11.
    for (TSI32 i = 0; i < 6; ++i)
        EXPECT_EQ(pOccluder->GetDebugIndices()[i], arrIndices[6 + i]);
    pOccluder->OnRenderDebug();
    ASSERT_EQ(Sink.m_arrCalls.size(), 2u); // the world matrix, the lines
    eCRecordingDebugSink::SCall const & Lines = Sink.m_arrCalls[1];
    EXPECT_EQ(Sink.m_arrCalls[0].m_strKind, "world identity");
    EXPECT_EQ(Lines.m_u32Colour, 0xFFFF0000u);
    // Six edges are drawn as separate pairs of points, which makes twelve. The last pair ends at
    // the loop's first corner.
    ASSERT_EQ(Lines.m_arrPoints.size(), 12u);
    EXPECT_EQ(Lines.m_arrPoints[11], pOccluder->GetVertices()[arrIndices[6]]);
    // Drawing empties the debug list, so the second OnRenderDebug sends nothing and the sink keeps
    // its two calls.
    EXPECT_EQ(pOccluder->GetDebugLoops().GetCount(), 0);
    pOccluder->OnRenderDebug();
    EXPECT_EQ(Sink.m_arrCalls.size(), 2u);
    pOccluder->ReleaseReference();
}

// Separates two outcomes of a bad stream. Bytes that end too early make OnRead fail, while a
// complete stream with contradictory indices is read to its end and then dropped. Both leave the
// arrays empty for OnCacheIn to fill.
TEST_F(OccluderTest, TheStreamReadsBackAndDataThatDoesNotHoldTogetherIsRebuiltFromTheMesh)
{
    m_Meshes.Add("rock", BoxMesh(g_Box(0, 0, 0, 10, 10, 10)));
    eCOccluder_PS * pOccluder = NewOccluder();
    pOccluder->SetMeshFileName(bCString("rock"));
    pOccluder->CreateOccluder();
    ASSERT_EQ(pOccluder->GetShapes().GetCount(), 1);
    bCMemoryStream Stream;
    ASSERT_TRUE(pOccluder->OnWrite(Stream));
    std::string const strBytes = g_StreamBytes(Stream);
    // version, box, then the arrays behind their format byte and count.
    std::size_t const Shapes    = 4 + 24 + 5;
    // Each of these offsets names the first element of an array, behind its five header bytes, so
    // an array's count sits four bytes before it. The values are 33 for the shapes, 70 for the
    // vertices, 171 for the triangles, 704 for the edges and 1064 for the cell part.
    std::size_t const Vertices  = Shapes + 32 + 5;
    std::size_t const Triangles = Vertices + 8 * 12 + 5;
    std::size_t const Edges     = Triangles + 12 * 44 + 5;
    std::size_t const Cell      = Edges + 18 * 20;
    ASSERT_EQ(strBytes.size(), Cell + 9);
    EXPECT_EQ(strBytes.substr(Cell), ByteBuilder().U32(3).U8(1).U32(0).Get());

    // Works on a copy, so each case differs from the written bytes in one value.
    auto Patched = [&strBytes](std::size_t a_Offset, TSU32 a_u32Value)
    {
        std::string strCopy = strBytes;
        PutU32(strCopy, a_Offset, a_u32Value);
        return strCopy;
    };
    eCOccluder_PS::eSEdge const & Edge0 = pOccluder->GetEdges()[0];
    struct SCase
    {
        char const * m_pcName;
        std::string  m_strBytes;
        TSBool       m_bRead;
        TSBool       m_bKept;
    };
    // Takes the vertices and triangles with their headers from the new stream but carries a single
    // 16-byte record where the edges stand. It must be consumed completely, yet none of it is
    // kept.
    std::string const strVersion2 = ByteBuilder()
                                        .U32(2)
                                        .Raw(strBytes.substr(4, 24))
                                        .U32(0)
                                        .Raw(strBytes.substr(Vertices - 5, Edges - 5 - (Vertices - 5)))
                                        .U8(1)
                                        .U32(1)
                                        .Raw(std::string(16, '\0'))
                                        .Raw(strBytes.substr(Cell))
                                        .Get();
    // The patched values lie just past the valid range: vertex 8 of 8, edge 18 of 18, shape 1 of
    // 1, 13 triangles of 12. A first edge of 1 with 18 edges to follow would end at 19.
    SCase const arrCases[] = {
        {"as written", strBytes, TSTrue, TSTrue},
        {"version 2", strVersion2, TSTrue, TSFalse},
        {"version 1: cell part only", ByteBuilder().U32(1).Raw(strBytes.substr(Cell)).Get(), TSTrue, TSFalse},
        {"triangle vertex out of range", Patched(Triangles + 4, 8), TSTrue, TSFalse},
        {"triangle edge out of range", Patched(Triangles + 16, 18), TSTrue, TSFalse},
        {"triangle shape out of range", Patched(Triangles, 1), TSTrue, TSFalse},
        {"edge second triangle is its first", Patched(Edges + 12, static_cast<TSU32>(Edge0.m_iFirst)), TSTrue, TSFalse},
        {"edge runs between other vertices", Patched(Edges, (Edge0.m_u32Start + 1) % 8), TSTrue, TSFalse},
        {"edge without second triangle", Patched(Edges + 12, 0xFFFFFFFFu), TSTrue, TSFalse},
        {"shape triangles past the end", Patched(Shapes + 20, 13), TSTrue, TSFalse},
        {"shape edges past the end", Patched(Shapes + 24, 1), TSTrue, TSFalse},
        {"vertex count beyond the bytes", Patched(Vertices - 4, 0x10000000), TSFalse, TSFalse},
        {"edges cut short", strBytes.substr(0, Edges + 50), TSFalse, TSFalse},
    };
    for (SCase const & Case : arrCases)
    {
        eCOccluder_PS * pRead = NewOccluder();
        bCMemoryStream  In;
        g_FillStream(In, Case.m_strBytes);
        EXPECT_EQ(pRead->OnRead(In), Case.m_bRead) << Case.m_pcName;
        EXPECT_EQ(pRead->GetShapes().GetCount(), Case.m_bKept ? 1 : 0) << Case.m_pcName;
        EXPECT_EQ(pRead->GetVertices().GetCount(), Case.m_bKept ? 8 : 0) << Case.m_pcName;
        EXPECT_EQ(pRead->GetEdges().GetCount(), Case.m_bKept ? 18 : 0) << Case.m_pcName;
        if (Case.m_bRead)
        {
            // A dropped stream must still be consumed to its last byte, so that whatever follows
            // it in a larger file is read from the right place.
            EXPECT_EQ(In.GetRemainingSize(), 0) << Case.m_pcName;
        }
        // Cache-in rebuilds what was dropped.
        pRead->SetMeshFileName(bCString("rock"));
        pRead->OnCacheIn();
        EXPECT_EQ(pRead->GetShapes().GetCount(), 1) << Case.m_pcName;
        if (Case.m_bKept)
        {
            // Data that was kept must write the very bytes it was read from, also after the
            // cache-in.
            bCMemoryStream Again;
            pRead->OnWrite(Again);
            EXPECT_EQ(g_StreamBytes(Again), strBytes) << Case.m_pcName;
        }
        pRead->ReleaseReference();
    }
    pOccluder->ReleaseReference();
}

TEST_F(OccluderTest, AnOccluderPortalIntoARoomFacesOutOfIt)
{
    eCPortalRoom_PS * pRoom     = NewRoom("hall", g_Box(0, 0, 0, 10, 10, 10));
    eCOccluder_PS *   pOccluder = NewOccluder();
    eCOccluder_PS *   pOther    = NewOccluder();
    // The door box reaches from x = 9 to 11 and so straddles the room's wall at x = 10.
    bCFrustum const   Door(g_Box(9, 2, 0, 11, 6, 8));
    pOccluder->AddPortalTo(Door, pOther); // no room: nothing
    EXPECT_EQ(pOccluder->GetPortals().GetCount(), 0);
    pOccluder->AddPortalTo(Door, pRoom);
    pRoom->AddPortalTo(Door, pOccluder);
    ASSERT_EQ(pOccluder->GetPortals().GetCount(), 1);
    ASSERT_EQ(pRoom->GetPortals().GetCount(), 1);
    eCPortalBSP::eSPortalRect const & Out = pOccluder->GetPortals()[0].GetPortalRect();
    eCPortalBSP::eSPortalRect const & In  = pRoom->GetPortals()[0].GetPortalRect();
    // The same rectangle is listed in the opposite order on the two sides, which turns its winding
    // round and with it the normal.
    for (TSI32 i = 0; i < 4; ++i)
        EXPECT_EQ(Out.m_arrCorners[i], In.m_arrCorners[3 - i]);
    EXPECT_EQ(Out.m_vecNormal, -In.m_vecNormal);
    EXPECT_EQ(pOccluder->GetPortals()[0].GetCell(), pRoom);
    EXPECT_FLOAT_EQ(pOccluder->GetPortals()[0].GetArea(), pRoom->GetPortals()[0].GetArea());
    EXPECT_EQ(m_pAdmin->GetOccluders().GetCount(), 2);
    // Releasing the room must also remove the occluder's portal into it; otherwise the occluder
    // would keep a cell that no longer exists.
    pRoom->ReleaseReference();
    EXPECT_EQ(pOccluder->GetPortals().GetCount(), 0);
    pOccluder->ReleaseReference();
    pOther->ReleaseReference();
}

TEST_F(OccluderTest, AnAttachedOccluderRebuildsItsWorldDataWhenItsEntityMoves)
{
    m_Meshes.Add("rock", BoxMesh(g_Box(0, 0, 0, 10, 10, 10)));
    eCDynamicEntity * pEntity   = NewEntity("rock");
    eCOccluder_PS *   pOccluder = g_AttachCell<eCOccluder_PS>(*pEntity);
    pOccluder->SetMeshFileName(bCString("rock"));
    pEntity->SetWorldMatrix(g_Translation(100, 0, 0));
    ASSERT_EQ(pOccluder->GetShapes().GetCount(), 1);
    bCBox boxWorld;
    // Merging needs an invalid box to start from, or the origin or the earlier position would be
    // included in the result.
    boxWorld.Invalidate();
    for (TSI32 i = 0; i < pOccluder->GetVertices().GetCount(); ++i)
        boxWorld.Merge(pOccluder->GetVertices()[i]);
    EXPECT_EQ(boxWorld, g_Box(100, 0, 0, 110, 10, 10));
    bCBox boxBoundary;
    pOccluder->GetBoundary(boxBoundary, TSTrue);
    EXPECT_EQ(boxBoundary, g_Box(0, 0, 0, 10, 10, 10)) << "the boundary stays in mesh space";

    // The second matrix replaces the first. The x range returns to 0 to 10, which shows that the
    // vertices are made afresh from the mesh and not moved on from their last place.
    pEntity->SetWorldMatrix(g_Translation(0, 200, 0));
    boxWorld.Invalidate();
    for (TSI32 i = 0; i < pOccluder->GetVertices().GetCount(); ++i)
        boxWorld.Merge(pOccluder->GetVertices()[i]);
    EXPECT_EQ(boxWorld, g_Box(0, 200, 0, 10, 210, 10));

    pEntity->ReleaseReference();
}
