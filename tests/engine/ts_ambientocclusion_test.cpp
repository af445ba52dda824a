/*
 * Checks the ambient occlusion preprocessor from its parts up to whole scenes: sorting normals,
 * the disk tree, turning triangles into disks, the value between two disks, and then groups,
 * levels of detail, emitters and instances. Shapes are collected as triangles or single disks,
 * become meshes on the heap, and are computed directly or through a preprocessor. A group made
 * with TSTrue owns its meshes and goes to the preprocessor in turn, while meshes behind an emitter
 * or instance stay with the test. A result of 1 means unoccluded. The shadow softness is a static
 * shared by all tests, so it has to be 0 again whenever a test ends.
 */
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "bedrock/kernel/ts_memorystream.h"
#include "engine/components/illumination/ts_ambientocclusionpreprocessor.h"

namespace
{
    typedef eCAmbientOcclusionPreprocessor                          AOP;
    typedef eCAmbientOcclusionPreprocessor::eSOrientedDisk          AODisk;
    typedef eCAmbientOcclusionPreprocessor::eCAOTreeNode            AONode;
    typedef eCAmbientOcclusionPreprocessor::eCAOMeshGroup           AOGroup;
    typedef eCAmbientOcclusionPreprocessor::eCAOMeshLoD             AOLoD;
    typedef eCAmbientOcclusionPreprocessor::eCAOPerTriangleMesh     AOTriMesh;
    typedef eCAmbientOcclusionPreprocessor::eCAOPerTriangleMesh16   AOTriMesh16;
    typedef eCAmbientOcclusionPreprocessor::eCAOPerVertexMesh       AOVertexMesh;
    typedef eCAmbientOcclusionPreprocessor::eCAOCustomMesh          AOCustomMesh;
    typedef eCAmbientOcclusionPreprocessor::eCAOMeshInstance        AOInstance;
    typedef eCAmbientOcclusionPreprocessor::eCAOMeshEmitterInstance AOEmitter;

    // Triangles given as corner positions with one normal per triangle; the
    // arrays live as long as the mesh reads them.
    struct SAOTriangles
    {
        // Corners are never shared: each triangle appends three positions, three normals and three
        // indices, so index i simply names position i. Joining equal corners is left to the
        // welding in the mesh.
        std::vector<bCVector> m_arrPositions;
        std::vector<bCVector> m_arrNormals;
        std::vector<TSU32>    m_arrIndices;

        void AddTriangle(bCVector const & a_P0, bCVector const & a_P1, bCVector const & a_P2)
        {
            // The order of the factors decides which side is the front. In AddGrid both triangles
            // of a cell get a normal along V × U, so swapping the two axes turns the whole square
            // around.
            bCVector const vecNormal = bCVector::CrossProduct(a_P2 - a_P0, a_P1 - a_P0).GetNormalizedSafe();
            for (bCVector const & P : {a_P0, a_P1, a_P2})
            {
                // Taken before the position is appended, so the size is the index the position is
                // about to get.
                m_arrIndices.push_back(static_cast<TSU32>(m_arrPositions.size()));
                m_arrPositions.push_back(P);
                m_arrNormals.push_back(vecNormal);
            }
        }
        // A square of edge 2·a_fHalf split into a_iCells² cells, each two
        // triangles, spanned by the two axes around a centre.
        void AddGrid(bCVector const & a_vecCentre, bCVector const & a_vecU, bCVector const & a_vecV, TSF32 a_fHalf,
                     TSI32 a_iCells)
        {
            // With a half edge of 1 and 4 cells the step is 0.5, and the cells start at -1, -0.5,
            // 0 and 0.5. The grid holds 2 · 4² = 32 triangles.
            TSF32 const fStep = 2.0f * a_fHalf / static_cast<TSF32>(a_iCells);
            for (TSI32 i = 0; i < a_iCells; ++i)
                for (TSI32 j = 0; j < a_iCells; ++j)
                {
                    TSF32 const    u0 = -a_fHalf + fStep * i, v0 = -a_fHalf + fStep * j;
                    bCVector const P00 = a_vecCentre + a_vecU * u0 + a_vecV * v0;
                    bCVector const P10 = P00 + a_vecU * fStep, P01 = P00 + a_vecV * fStep;
                    bCVector const P11 = P10 + a_vecV * fStep;
                    AddTriangle(P00, P10, P11);
                    AddTriangle(P00, P11, P01);
                }
        }
        // Two perpendicular squares meeting along an edge: a corner that
        // occludes itself.
        void AddCorner(bCVector const & a_vecOrigin)
        {
            // The first square lies in y = 0 and faces +Y, the second lies in z = 0 and faces +Z.
            // Both reach from 0 to 2 from the origin and meet along the X axis with their fronts
            // towards each other, which is what makes them occlude one another. Together they have
            // 64 triangles and 192 vertices.
            AddGrid(a_vecOrigin + bCVector(1.0f, 0.0f, 1.0f), bCVector(1.0f, 0.0f, 0.0f), bCVector(0.0f, 0.0f, 1.0f),
                    1.0f, 4);
            AddGrid(a_vecOrigin + bCVector(1.0f, 1.0f, 0.0f), bCVector(0.0f, 1.0f, 0.0f), bCVector(1.0f, 0.0f, 0.0f),
                    1.0f, 4);
        }
        // The caller owns the mesh and passes it to a group, a set of levels or a smart pointer.
        // The last argument of Create selects a triangle list; the strip test passes TSTrue there.
        AOTriMesh * MakeMesh(bCMatrix const * a_pTransform = nullptr) const
        {
            auto * pMesh = new AOTriMesh;
            pMesh->Create(m_arrIndices.data(), static_cast<TSU32>(m_arrIndices.size()), m_arrPositions.data(),
                          m_arrNormals.data(), static_cast<TSU32>(m_arrPositions.size()), a_pTransform, TSFalse);
            return pMesh;
        }
    };

    // Copies the results into a standard vector, so that tests can compare two meshes with == and
    // keep the values after a mesh is computed again.
    std::vector<TSF32> AOResultsOf(AOP::eCAOMeshBase & a_Mesh)
    {
        bTValArray<TSF32> arrResults;
        a_Mesh.GetResults(arrResults);
        return std::vector<TSF32>(arrResults.GetArray(), arrResults.GetArray() + arrResults.GetCount());
    }

    AODisk AODiskAt(bCVector const & a_vecPosition, bCVector const & a_vecNormal, TSF32 a_fArea)
    {
        AODisk Result;
        Result.m_vecPosition = a_vecPosition;
        Result.m_vecNormal   = a_vecNormal;
        Result.m_fArea       = a_fArea;
        return Result;
    }

    // Wraps a single disk in a mesh, which leaves trees and welding out of the numbers. The caller
    // owns the result.
    AOCustomMesh * AOOneDiskMesh(AODisk const & a_Disk, TSBool a_bEmitterOnly = TSFalse)
    {
        bTValArray<AODisk> arrDisks;
        arrDisks.Add(a_Disk);
        auto * pMesh = new AOCustomMesh;
        pMesh->Create(a_bEmitterOnly, arrDisks);
        return pMesh;
    }

    TSI32 AOChildCount(AONode const & a_Node)
    {
        TSI32 iCount = 0;
        for (TSI32 c = 0; c < 8; ++c)
            iCount += a_Node.GetChild(c) != nullptr ? 1 : 0;
        return iCount;
    }

    // Starts at 1, the unoccluded value. An empty list therefore gives 1 and fails the "less than"
    // checks instead of passing them by accident.
    TSF32 AOMinOf(std::vector<TSF32> const & a_arrValues)
    {
        TSF32 fMin = 1.0f;
        for (TSF32 f : a_arrValues)
            fMin = f < fMin ? f : fMin;
        return fMin;
    }
} // namespace

TEST(AmbientOcclusion, NormalBucketsFollowTheLargestSignedComponent)
{
    // The table fits this rule: X or Y is chosen only if it is strictly greater than both other
    // components, otherwise Z is. X starts at bucket 0, Y at 2 and Z at 4, and a chosen component
    // that is not positive adds 1. So (-0.6, 0, -0.8) picks Y with the value 0 and lands in 3,
    // while in (0, 0, -1) X and Y tie and Z gets it with 4 + 1 = 5.
    struct SCase
    {
        bCVector m_vecNormal;
        TSI32    m_iBucket;
    } const arrCases[] = {
        // Signed, not absolute: a zero component beats negative ones.
        {bCVector(1.0f, 0.0f, 0.0f), 0},   {bCVector(-1.0f, 0.0f, 0.0f), 5},  {bCVector(0.0f, 1.0f, 0.0f), 2},
        {bCVector(0.0f, -1.0f, 0.0f), 5},  {bCVector(0.0f, 0.0f, 1.0f), 4},   {bCVector(0.0f, 0.0f, -1.0f), 5},
        {bCVector(0.6f, 0.8f, 0.0f), 2},   {bCVector(-0.8f, -0.6f, 0.0f), 5}, {bCVector(0.8f, -0.6f, 0.0f), 0},
        {bCVector(-0.6f, 0.0f, -0.8f), 3},
    };
    for (SCase const & Case : arrCases)
        EXPECT_EQ(bNAmbientOcclusion::GetNormalBucket(Case.m_vecNormal), Case.m_iBucket)
            << Case.m_vecNormal.GetX() << " " << Case.m_vecNormal.GetY() << " " << Case.m_vecNormal.GetZ();
}

TEST(AmbientOcclusion, TreeSplitsAboveTheLeafLimit)
{
    // The cases stand on both sides of the limit of 64 disks in a leaf. The last one has the same
    // count as the second but no way to separate its disks.
    struct SCase
    {
        char const * m_pcName;
        TSI32        m_iDisks;
        TSBool       m_bOnePoint;
        TSBool       m_bLeaf;
    } const arrCases[] = {
        {"64 disks stay a leaf", 64, TSFalse, TSTrue},
        {"65 disks split", 65, TSFalse, TSFalse},
        {"a thousand disks split", 1000, TSFalse, TSFalse},
        {"65 disks at one point end at the depth cap", 65, TSTrue, TSFalse},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        bTValArray<AODisk> arrDisks;
        bTValArray<TSI32>  arrIndices;
        TSF32              fArea = 0.0f;
        // The disks fill a lattice of 10 x 10 x 10 points: disk 437 sits at (7, 3, 4). No two
        // share a position, so splitting can part them.
        for (TSI32 i = 0; i < Case.m_iDisks; ++i)
        {
            bCVector const vecPosition = Case.m_bOnePoint
                                             ? bCVector(3.0f, 4.0f, 5.0f)
                                             : bCVector(static_cast<TSF32>(i % 10), static_cast<TSF32>((i / 10) % 10),
                                                        static_cast<TSF32>(i / 100));
            arrDisks.Add(AODiskAt(vecPosition, bCVector(0.0f, 0.0f, 1.0f), 0.5f));
            // The root is given the index of each disk once; a node works on indices into the
            // shared disk array.
            arrIndices.Add(i);
            fArea += 0.5f;
        }
        AONode Root;
        EXPECT_EQ(Root.GetFlags(), 15u) << "a new node: root, leaf, empty, active at depth 0";
        ASSERT_TRUE(Root.Build(&arrDisks, arrIndices));
        EXPECT_TRUE(Root.IsRoot());
        EXPECT_TRUE(Root.IsValid());
        EXPECT_EQ(Root.IsLeaf(), Case.m_bLeaf);
        EXPECT_FALSE(Root.IsEmpty());
        // The aggregate of a node sums the areas below it, 32.5 for 65 disks, whether or not the
        // node was split.
        EXPECT_NEAR(Root.GetAggregate().m_fArea, fArea, 1e-3f);
        if (Case.m_bLeaf)
        {
            EXPECT_EQ(Root.GetLeafIndices().GetCount(), Case.m_iDisks);
            EXPECT_EQ(AOChildCount(Root), 0);
            // The checks below are about children, which a leaf does not have.
            continue;
        }
        EXPECT_GE(AOChildCount(Root), 1);
        EXPECT_LE(AOChildCount(Root), 8);
        // A slot may be null, since an octant without disks has no child.
        for (TSI32 c = 0; c < 8; ++c)
            if (AONode const * pChild = Root.GetChild(c))
            {
                EXPECT_FALSE(pChild->IsRoot());
                EXPECT_FALSE(pChild->IsEmpty()) << "empty children are deleted";
                EXPECT_EQ(pChild->GetDepth(), 1u);
            }
        // With all disks at one point each split passes all 65 on to a single child, so the leaf
        // limit is never met and the depth cap alone ends the recursion. The lattice gets by with
        // fewer than 10 levels.
        if (Case.m_bOnePoint)
            EXPECT_EQ(Root.GetMaxDepth(), AONode::ms_u32MaxDepth) << "disks that cannot be parted stop at the cap";
        else
            EXPECT_LT(Root.GetMaxDepth(), 10u);
    }
}

TEST(AmbientOcclusion, TrianglesOfListsAndStrips)
{
    // Four corners of a planar quad (z = 0), each vertex its own normal up.
    bCVector const arrPositions[] = {bCVector(0.0f, 0.0f, 0.0f), bCVector(1.0f, 0.0f, 0.0f), bCVector(0.0f, 1.0f, 0.0f),
                                     bCVector(1.0f, 1.0f, 0.0f), bCVector(2.0f, 0.0f, 0.0f), bCVector(2.0f, 1.0f, 0.0f),
                                     bCVector(3.0f, 0.0f, 0.0f)};
    bCVector const arrNormals[7]  = {bCVector(0.0f, 0.0f, 1.0f), bCVector(0.0f, 0.0f, 1.0f), bCVector(0.0f, 0.0f, 1.0f),
                                     bCVector(0.0f, 0.0f, 1.0f), bCVector(0.0f, 0.0f, 1.0f), bCVector(0.0f, 0.0f, 1.0f),
                                     bCVector(0.0f, 0.0f, 1.0f)};
    {
        SCOPED_TRACE("a list of 7 indices has 2 triangles");
        // The first six indices form the two halves of the unit square. The seventh does not
        // complete a triangle and is dropped, because 7 / 3 gives 2.
        TSU32 const arrIndices[] = {0, 1, 2, 1, 3, 2, 4};
        AOTriMesh   Mesh;
        Mesh.Create(arrIndices, 7, arrPositions, arrNormals, 7, nullptr, TSFalse);
        EXPECT_EQ(Mesh.GetDiskArray().GetCount(), 2);
        AOVertexMesh Vertex;
        Vertex.Create(arrIndices, 7, arrPositions, arrNormals, 7, nullptr, TSFalse);
        ASSERT_EQ(Vertex.GetDiskArray().GetCount(), 7) << "one disk per vertex";
        // Vertex 1 and 2 belong to both triangles (area 0.5 each), vertex 4 to none.
        EXPECT_NEAR(Vertex.GetDiskArray()[1].m_fArea, (0.5f / 3.0f * 2.0f) / g_fPI, 1e-6f);
        // Each triangle gives a third of its area to each of its corners, and the sum is stored
        // divided by pi. Vertex 0 has one triangle, 0.5 / 3 / pi or about 0.053; vertex 1 has two
        // and gets about 0.106. Vertex 4 is named only by the dropped index and keeps an area of
        // 0, but still has its disk.
        EXPECT_NEAR(Vertex.GetDiskArray()[0].m_fArea, (0.5f / 3.0f) / g_fPI, 1e-6f);
        EXPECT_EQ(Vertex.GetDiskArray()[4].m_fArea, 0.0f);
    }
    {
        SCOPED_TRACE("a strip of 4 indices: 2 triangles turning opposite ways");
        // The strip reads as the triangles 0, 1, 2 and 1, 2, 3. Every second triangle of a strip
        // runs the other way round, and the disks keep that turn.
        TSU16 const arrIndices[] = {0, 1, 2, 3};
        AOTriMesh16 Mesh;
        Mesh.Create(arrIndices, 4, arrPositions, arrNormals, 4, nullptr, TSTrue);
        ASSERT_EQ(Mesh.GetDiskArray().GetCount(), 2);
        bCVector const vecFirst  = Mesh.GetDiskArray()[0].m_vecNormal;
        bCVector const vecSecond = Mesh.GetDiskArray()[1].m_vecNormal;
        // The input normals all point up, yet the two disk normals are opposite. The normal of a
        // triangle disk thus comes from the corner positions and not from the vertex normals.
        EXPECT_NEAR(vecFirst.GetDotProduct(vecSecond), -1.0f, 1e-6f);
        EXPECT_NEAR(std::fabs(vecFirst.GetZ()), 1.0f, 1e-6f);
    }
}

TEST(AmbientOcclusion, WeldingKeepsCornersApartFromSixtyDegrees)
{
    // Six corners lie on four distinct points. Both corners at (1, 0, 0) have the same normal and
    // are joined in each case, so the count depends on the origin alone: 4 when its two corners
    // are joined, 5 when they stay apart. The limit itself, 60 degrees, already keeps them apart.
    struct SCase
    {
        TSF32 m_fDegrees;
        TSI32 m_iWelded;
    } const arrCases[] = {{0.0f, 4}, {45.0f, 4}, {59.0f, 4}, {60.0f, 5}, {90.0f, 5}, {180.0f, 5}};
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_fDegrees);
        // Two triangles sharing the corner (0, 0, 0) and the edge to (1, 0, 0)
        // with different normals at the shared origin only.
        TSF32 const    fAngle = Case.m_fDegrees * g_fDegToRad;
        bCVector const vecUp(0.0f, 0.0f, 1.0f);
        bCVector const vecTurned(std::sin(fAngle), 0.0f, std::cos(fAngle));
        bCVector const arrPositions[] = {bCVector(0.0f, 0.0f, 0.0f), bCVector(1.0f, 0.0f, 0.0f),
                                         bCVector(0.0f, 1.0f, 0.0f), bCVector(0.0f, 0.0f, 0.0f),
                                         bCVector(1.0f, 0.0f, 0.0f), bCVector(0.0f, -1.0f, 0.0f)};
        bCVector const arrNormals[]   = {vecUp, vecUp, vecUp, vecTurned, vecUp, vecUp};
        // No index is used twice, so a count below 6 can come from the welding alone.
        TSU32 const    arrIndices[]   = {0, 1, 2, 3, 4, 5};
        AOTriMesh      Mesh;
        Mesh.Create(arrIndices, 6, arrPositions, arrNormals, 6, nullptr, TSFalse);
        EXPECT_EQ(Mesh.GetWeldedVertexCount(), Case.m_iWelded);
    }
}

TEST(AmbientOcclusion, DegenerateTriangleHasNoAreaAndANormalAlongX)
{
    // Three points on one line: the cross product of the edges is zero, so there is no direction
    // to normalize and the disk falls back to (1, 0, 0).
    bCVector const arrPositions[] = {bCVector(0.0f, 0.0f, 0.0f), bCVector(1.0f, 1.0f, 1.0f),
                                     bCVector(2.0f, 2.0f, 2.0f)};
    bCVector const arrNormals[] = {bCVector(0.0f, 0.0f, 1.0f), bCVector(0.0f, 0.0f, 1.0f), bCVector(0.0f, 0.0f, 1.0f)};
    TSU32 const    arrIndices[] = {0, 1, 2};
    AOTriMesh      Mesh;
    Mesh.Create(arrIndices, 3, arrPositions, arrNormals, 3, nullptr, TSFalse);
    ASSERT_EQ(Mesh.GetDiskArray().GetCount(), 1);
    AODisk const & Result = Mesh.GetDiskArray()[0];
    EXPECT_EQ(Result.m_fArea, 0.0f);
    EXPECT_EQ(Result.m_vecNormal, bCVector(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(Mesh.GetTree(0).GetLeafIndices().GetCount(), 1) << "the normal (1, 0, 0) sorts into bucket 0";
    // A zero-area occluder takes nothing from a receiver in front of it.
    AODisk Receiver = AODiskAt(bCVector(1.0f, 1.0f, 2.0f), bCVector(0.0f, 0.0f, -1.0f), 0.0f);
    // The receiver stands one unit from the middle of the triangle and looks straight towards it.
    // The comparison is exact, so even a tiny share from the empty disk would show.
    EXPECT_EQ(Mesh.ComputeOcclusion(Receiver), 1.0f);
}

TEST(AmbientOcclusion, DiskKernelTakesOnlyWhatLiesInFront)
{
    // One occluder of area 1 at the origin facing +z; receivers around it.
    std::unique_ptr<AOCustomMesh> pOccluder(AOOneDiskMesh(AODiskAt(bCVector(0.0f), bCVector(0.0f, 0.0f, 1.0f), 1.0f)));
    // Pi times the occluder's area, which is 1 here.
    TSF32 const                   fPiA = g_fPI;
    // The expected value is 1 - 2.5 · (pi·A / (pi·A + 3·pi·d²)) · 4/17. At distance 1 the fraction
    // is 1/4, which gives about 0.853; at distance 2 it is 1/13, which gives about 0.955. The
    // other rows must give exactly no occlusion: a receiver that faces away, one at distance 0,
    // where no direction exists, and one lying in the plane of the occluder.
    struct SCase
    {
        char const * m_pcName;
        AODisk       m_Receiver;
        TSF32        m_fOcclusion;
    } const arrCases[] = {
        {"facing it at distance 1", AODiskAt(bCVector(0.0f, 0.0f, 1.0f), bCVector(0.0f, 0.0f, -1.0f), 1.0f),
         1.0f - 2.5f * (fPiA / (fPiA + 3.0f * g_fPI)) * (4.0f / 17.0f)},
        {"facing it at distance 2", AODiskAt(bCVector(0.0f, 0.0f, 2.0f), bCVector(0.0f, 0.0f, -1.0f), 1.0f),
         1.0f - 2.5f * (fPiA / (fPiA + 12.0f * g_fPI)) * (4.0f / 17.0f)},
        {"turned away (behind its own plane)", AODiskAt(bCVector(0.0f, 0.0f, 1.0f), bCVector(0.0f, 0.0f, 1.0f), 1.0f),
         1.0f},
        {"at the occluder's own position", AODiskAt(bCVector(0.0f), bCVector(0.0f, 0.0f, 1.0f), 1.0f), 1.0f},
        {"edge-on to it", AODiskAt(bCVector(1.0f, 0.0f, 0.0f), bCVector(-1.0f, 0.0f, 0.0f), 1.0f), 1.0f},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        // A copy, because ComputeOcclusion writes the result into the disk it is given and the
        // table is read again below.
        AODisk Receiver = Case.m_Receiver;
        EXPECT_NEAR(pOccluder->ComputeOcclusion(Receiver), Case.m_fOcclusion, 1e-6f);
        EXPECT_NEAR(Receiver.m_fOcclusion, Case.m_fOcclusion, 1e-6f) << "stored on the disk";
    }
    // The softness lifts every value before the clamp.
    AOP::ms_fShadowSoftness = 0.1f;
    AODisk Facing           = arrCases[0].m_Receiver;
    // About 0.853 + 0.1 = 0.953, still below 1, so the whole offset shows. The open receiver below
    // would reach 1.1 and is cut to 1.
    EXPECT_NEAR(pOccluder->ComputeOcclusion(Facing), arrCases[0].m_fOcclusion + 0.1f, 1e-6f);
    AODisk Open = arrCases[2].m_Receiver;
    EXPECT_EQ(pOccluder->ComputeOcclusion(Open), 1.0f) << "clamped";
    // The value is static and would otherwise shift the results of the tests that run after this
    // one.
    AOP::ms_fShadowSoftness = 0.0f;
}

TEST(AmbientOcclusion, FarMeshesOccludeOnlyThemselves)
{
    SAOTriangles Near, Far;
    Near.AddCorner(bCVector(0.0f));
    Far.AddCorner(bCVector(1000.0f, 0.0f, 0.0f));
    AOP    Preprocessor;
    // The group owns both meshes and the preprocessor takes the group, so the raw pointers stay
    // usable until the preprocessor goes and the test deletes nothing.
    auto * pScene = new AOGroup(TSTrue);
    auto * pNear  = Near.MakeMesh();
    auto * pFar   = Far.MakeMesh();
    pScene->AddMesh(pNear);
    pScene->AddMesh(pFar);
    Preprocessor.AddMesh(pScene);

    // Made without ownership: it only lists meshes of the scene, and an owning group would delete
    // them a second time at the end of the test.
    AOGroup Found(TSFalse);
    pNear->FindMeshesOfInterest(*pScene, Found, 0);
    ASSERT_EQ(Found.GetMeshCount(), 1);
    EXPECT_EQ(Found.GetMeshAt(0), pNear) << "a mesh with a radius finds itself, and not the far one";

    Preprocessor.Compute();
    std::vector<TSF32> const arrNear = AOResultsOf(*pNear);
    std::vector<TSF32> const arrFar  = AOResultsOf(*pFar);
    ASSERT_EQ(arrNear.size(), Near.m_arrPositions.size()) << "one value per input vertex";
    EXPECT_LT(AOMinOf(arrNear), 0.95f) << "the corner occludes itself";

    // The same corner alone gives the same values: the far one took no part.
    std::unique_ptr<AOTriMesh> pAlone(Near.MakeMesh());
    // Computing a mesh against itself is the reference for a scene in which nothing else is near
    // enough.
    pAlone->Compute(*pAlone);
    // Compared exactly: a contribution from the far mesh, however small, would change a value.
    EXPECT_EQ(AOResultsOf(*pAlone), arrNear);
    ASSERT_EQ(arrFar.size(), arrNear.size());
    // A tolerance is needed here, because around x = 1000 the positions are rounded more coarsely
    // than at the origin.
    for (std::size_t i = 0; i < arrNear.size(); ++i)
        EXPECT_NEAR(arrFar[i], arrNear[i], 1e-4f) << "the far copy, occluded by itself alike, vertex " << i;
}

TEST(AmbientOcclusion, LevelsOfDetailMeetTheOccludersLevel)
{
    // Three levels of one corner against a set of two levels beside it.
    SAOTriangles Shape;
    Shape.AddCorner(bCVector(0.0f));
    SAOTriangles Other;
    Other.AddCorner(bCVector(0.0f, 0.0f, 2.0f));
    AOLoD Receiver;
    // The three levels share one shape, so differences between them can come only from the
    // occluder level each one is paired with.
    for (TSI32 i = 0; i < 3; ++i)
        Receiver.AddLoDMesh(Shape.MakeMesh());
    AOLoD             Occluder;
    // The pointers are kept to tell the two levels apart by address, as their shapes are equal.
    AOTriMesh * const pLevel0 = Other.MakeMesh();
    AOTriMesh * const pLevel1 = Other.MakeMesh();
    Occluder.AddLoDMesh(pLevel0);
    Occluder.AddLoDMesh(pLevel1);

    struct SCase
    {
        TSU16                     m_u16Level;
        AOP::eCAOMeshBase const * m_pDirect;
    } const arrCases[] = {{0, pLevel0}, {1, pLevel1}, {2, pLevel1}};
    // Must not own its member: the occluder lives on the stack.
    AOGroup Scene(TSFalse);
    Scene.AddMesh(&Occluder);
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_u16Level);
        // A new group for each case, since the search adds to the group it is given and the count
        // of 1 would not hold for a second search.
        AOGroup Direct(TSFalse);
        Receiver.FindMeshesOfInterest(Occluder, Direct, Case.m_u16Level);
        ASSERT_EQ(Direct.GetMeshCount(), 1);
        EXPECT_EQ(Direct.GetMeshAt(0), Case.m_pDirect) << "level min(level, 1) of the occluder";
        AOGroup InGroup(TSFalse);
        Receiver.FindMeshesOfInterest(Scene, InGroup, Case.m_u16Level);
        ASSERT_EQ(InGroup.GetMeshCount(), 1);
        EXPECT_EQ(InGroup.GetMeshAt(0), pLevel0) << "inside a group the occluder is used at level 0";
    }

    // Compute: level 2 against the occluder's level 1 only. Level 1 sees
    // the occluder's level 1 as well and level 0 its level 0: all equal
    // shapes, so all levels agree; a missing level 1 changes level 1 and 2.
    Receiver.Compute(Occluder);
    std::vector<TSF32> const   arrLevel2 = AOResultsOf(*Receiver.GetLoDMeshAt(2));
    std::unique_ptr<AOTriMesh> pExpected(Shape.MakeMesh());
    // A single pass against level 1 on a fresh mesh of the same shape gives the expected values.
    // The comparison is exact, so a further pass that changed anything would be seen.
    pExpected->ComputePass(*pLevel1);
    EXPECT_EQ(arrLevel2, AOResultsOf(*pExpected));
    EXPECT_LT(AOMinOf(arrLevel2), 0.99f) << "the occluder beside it reaches it";

    // An occluder set without levels offers nothing.
    AOLoD   Empty;
    AOGroup None(TSFalse);
    Receiver.FindMeshesOfInterest(Empty, None, 1);
    // With no levels there is nothing to fall back to, and the search must add nothing, not even a
    // null entry.
    EXPECT_EQ(None.GetMeshCount(), 0);
    bTValArray<TSF32> arrNothing;
    Receiver.GetResults(arrNothing);
    EXPECT_EQ(arrNothing.GetCount(), 0) << "a set of levels has no results of its own";
}

TEST(AmbientOcclusion, EmitterInAClosedBoxIsNotOccludedByItself)
{
    // A closed box of edge 4 around the origin, all six sides receivers.
    SAOTriangles   Box;
    bCVector const X(1.0f, 0.0f, 0.0f), Y(0.0f, 1.0f, 0.0f), Z(0.0f, 0.0f, 1.0f);
    // The two axes are given in an order that makes V × U point to the centre on each side. At x =
    // 2 they are Y and Z, so the normal is Z × Y = -X; the opposite side swaps them. With outward
    // normals the box would not face the emitter at all.
    Box.AddGrid(X * 2.0f, Y, Z, 2.0f, 4);
    Box.AddGrid(X * -2.0f, Z, Y, 2.0f, 4);
    Box.AddGrid(Y * 2.0f, Z, X, 2.0f, 4);
    Box.AddGrid(Y * -2.0f, X, Z, 2.0f, 4);
    Box.AddGrid(Z * 2.0f, X, Y, 2.0f, 4);
    Box.AddGrid(Z * -2.0f, Y, X, 2.0f, 4);
    AOP                           Preprocessor;
    auto * const                  pScene = new AOGroup(TSTrue);
    AOTriMesh * const             pBox   = Box.MakeMesh();
    // The emitter only refers to this mesh, so the test keeps ownership. Its one disk sits at the
    // origin, in the middle of the box.
    std::unique_ptr<AOCustomMesh> pSmall(AOOneDiskMesh(AODiskAt(bCVector(0.0f), Z, 0.5f), TSTrue));
    auto * const                  pEmitter = new AOEmitter(bCMatrix::GetIdentity(), pSmall.get());
    pScene->AddMesh(pBox);
    pScene->AddMesh(pEmitter);
    Preprocessor.AddMesh(pScene);
    Preprocessor.Compute();

    EXPECT_TRUE(pEmitter->IsEnabled());
    // Shows that the box reached the emitter; without this, two empty results would agree below
    // and prove nothing.
    EXPECT_GT(pEmitter->GetResult()[0], 0.0f);
    AOP::bTOcclusionSH FromBox;
    // Asks the box alone for its occlusion at the emitter's position. Equal coefficients mean that
    // the emitter's own disk, which is in the same scene, added nothing.
    pBox->ComputeSHOcclusion(bCVector(0.0f), FromBox, bCMatrix::GetIdentity());
    for (TSI32 i = 0; i < 9; ++i)
        EXPECT_FLOAT_EQ(pEmitter->GetResult()[i], FromBox[i]) << "only the box, coefficient " << i;
    bTValArray<TSF32> arrNothing;
    // The values of an emitter are read through GetResult; the list of values per vertex stays
    // empty.
    pEmitter->GetResults(arrNothing);
    EXPECT_EQ(arrNothing.GetCount(), 0);
}

TEST(AmbientOcclusion, InstanceComputesItsReceiverWhereItStands)
{
    SAOTriangles Shape;
    Shape.AddCorner(bCVector(0.0f));
    std::unique_ptr<AOTriMesh> pShared(Shape.MakeMesh());
    // The shared mesh stays at the origin, and the matrix places the instance 500 units along X.
    bCMatrix                   matMoved = bCMatrix::GetIdentity();
    matMoved.AccessTranslation()        = bCVector(500.0f, 0.0f, 0.0f);
    AOP    Preprocessor;
    // The instance is the only mesh in the scene, so whatever occludes it is its own corner.
    auto * pScene    = new AOGroup(TSTrue);
    auto * pInstance = new AOInstance(matMoved, pShared.get());
    pScene->AddMesh(pInstance);
    Preprocessor.AddMesh(pScene);
    Preprocessor.Compute();

    // The reference is the same corner in its own place, computed against itself. A pure
    // translation must not change the occlusion.
    pShared->Compute(*pShared);
    std::vector<TSF32> const arrShared   = AOResultsOf(*pShared);
    std::vector<TSF32> const arrInstance = AOResultsOf(*pInstance);
    ASSERT_EQ(arrInstance.size(), arrShared.size()) << "per vertex, through the receiver's welding";
    // Positions near x = 500 are rounded differently, so the values agree within a tolerance and
    // not bit for bit.
    for (std::size_t i = 0; i < arrShared.size(); ++i)
        EXPECT_NEAR(arrInstance[i], arrShared[i], 1e-4f) << "vertex " << i;
    bCSphere Sphere, Shared;
    ASSERT_TRUE(pInstance->GetMeshSphere(Sphere));
    ASSERT_TRUE(pShared->GetMeshSphere(Shared));
    // The bounding sphere is given in the world: its centre moves with the matrix, and its radius
    // stays because the matrix does not scale.
    EXPECT_NEAR(Sphere.GetPosition().GetX(), Shared.GetPosition().GetX() + 500.0f, 1e-3f);
    EXPECT_NEAR(Sphere.GetRadius(), Shared.GetRadius(), 1e-3f);
}

TEST(AmbientOcclusion, PreprocessorListsAndStreamForm)
{
    AOP    Preprocessor;
    auto * pMesh  = AOOneDiskMesh(AODiskAt(bCVector(0.0f), bCVector(0.0f, 0.0f, 1.0f), 1.0f));
    auto * pOther = AOOneDiskMesh(AODiskAt(bCVector(1.0f), bCVector(0.0f, 0.0f, 1.0f), 1.0f));
    Preprocessor.AddMesh(pMesh);
    Preprocessor.AddMesh(pOther);
    // The list accepts the same mesh twice. pMesh now stands at 0 and 2, and pOther at 1 as well
    // as at 0 among the emitter meshes.
    Preprocessor.AddMesh(pMesh);
    Preprocessor.AddEmitterMesh(pOther);
    EXPECT_EQ(Preprocessor.GetMeshIndex(pMesh), 2) << "the later of two";
    EXPECT_EQ(Preprocessor.GetMeshIndex(nullptr), -1);
    EXPECT_EQ(Preprocessor.GetEmitterMeshIndex(pOther), 0);
    EXPECT_EQ(Preprocessor.GetMeshAt(1), pOther);
    // The list has three entries, so 3 is the first index past the end. Indices outside the range
    // on either side give null.
    EXPECT_EQ(Preprocessor.GetMeshAt(3), nullptr);
    EXPECT_EQ(Preprocessor.GetMeshAt(-1), nullptr);
    EXPECT_EQ(Preprocessor.GetEmitterMeshAt(1), nullptr);
    EXPECT_EQ(Preprocessor.GetVersion(), 1);

    bCMemoryStream Stream;
    EXPECT_TRUE(Preprocessor.OnWrite(Stream));
    // Two bytes are written while three meshes are listed, so the stream form does not carry the
    // meshes.
    ASSERT_EQ(Stream.GetSize(), 2u);
    // Writing leaves the position at the end; without going back there would be nothing to read.
    Stream.Seek(0, bEStreamSeekMode_Begin);
    EXPECT_TRUE(Preprocessor.OnRead(Stream));

    // Each pointer is deleted once, though held three times (ASan watches).
    Preprocessor.Clear();
    // Both lists are empty after Clear, and pMesh and pOther are no longer valid.
    EXPECT_EQ(Preprocessor.GetMeshCount(), 0);
    EXPECT_EQ(Preprocessor.GetEmitterMeshCount(), 0);

    AOGroup Group(TSFalse);
    Group.AddMesh(AOOneDiskMesh(AODiskAt(bCVector(0.0f), bCVector(0.0f, 0.0f, 1.0f), 1.0f)));
    // The wrong indices are tried while the member is still there, so the refusal comes from the
    // index and not from an empty group.
    EXPECT_FALSE(Group.RemoveMeshAt(1));
    EXPECT_FALSE(Group.RemoveMeshAt(-1));
    EXPECT_TRUE(Group.RemoveMeshAt(0)) << "deletes its member even in a group that does not own it";
    EXPECT_EQ(Group.GetMeshCount(), 0);
    EXPECT_EQ(Group.GetMeshAt(0), nullptr);
    bTValArray<TSF32> arrNothing;
    // A group has no values of its own; they are read from its meshes.
    Group.GetResults(arrNothing);
    EXPECT_EQ(arrNothing.GetCount(), 0);
}
