/*
 * Checks the mesh optimizer's weld from made-up corners to the finished streams, along with the
 * corner ordering, the reuse of kept welds and the command line tool. Most tests fill the global
 * iSImportMeshBuffers through a small reader, call RunMeshPass(0, TSFalse) and look at the global
 * iSOptimizedMesh. Both structures are shared by the whole process, so the fixture resets them
 * before each test and a test must fill the buffers before it runs the pass. Kept welds are a
 * further shared state, emptied explicitly by the test that counts them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

#include "importer/helpers/ts_importhelper.h"
#include "importer/helpers/ts_optimizer_kept.h"
#include "importer/helpers/ts_optimizer_order.h"
#include "importer/inspect/ts_importinspect.h"
#include "importer/support/ts_asewriter.h"
#include "importer/support/ts_bufferreader.h"
#include "importer/support/ts_scewriter.h"
#include "support/ts_tempfolder.h"
#include "tests/bedrock/ts_faultcapture.h"

namespace
{
    // A reader's buffers for a mesh given per corner: a position (and
    // optionally a normal and a texture value) and a sub-material per
    // corner, each value its own entry (index = corner), as a text reader
    // without shared values leaves them.
    class CRawMesh : public CBufferReader
    {
    public:
        // The position count sets the number of corners n. The materials need n entries, while
        // normals and texture values are either empty, which leaves that channel out, or n long,
        // since the loops index them up to n - 1. n should be a multiple of three: 7 corners would
        // begin a mesh of 2 triangles.
        void Set(std::vector<bCVector> const & a_arrPositions, std::vector<bCVector> const & a_arrNormals,
                 std::vector<bCVector2> const & a_arrUVs, std::vector<TSI32> const & a_arrMaterials)
        {
            iSImportMeshBuffers & B = iSImportMeshBuffers::GetInstance();
            TSU32 const           n = static_cast<TSU32>(a_arrPositions.size());
            BeginMesh(n / 3);
            AllocImportBuffer(iEImportBuffer_PositionIndices, n);
            AllocImportBuffer(iEImportBuffer_Positions, n);
            AllocImportBuffer(iEImportBuffer_MaterialIds, n);
            // RunMeshPass goes by these bits as well as by the buffers: a mesh whose sub-material
            // bit is cleared is refused, even with the ids still in place. A channel added to this
            // reader therefore needs its bits here, not just its values.
            B.m_dwChannels |= iEImportBuffer_PositionIndices | iEImportBuffer_Positions | iEImportBuffer_MaterialIds;
            B.m_iVertexCount = static_cast<TSI32>(n);
            for (TSU32 i = 0; i < n; ++i)
            {
                B.m_arrPositionIndices[static_cast<TSI32>(i)] = static_cast<TSI32>(i);
                B.m_arrPositionSets[0][static_cast<TSI32>(i)] = a_arrPositions[i];
                B.m_arrMaterialIds[static_cast<TSI32>(i)]     = a_arrMaterials[i];
            }
            if (!a_arrNormals.empty())
            {
                AllocImportBuffer(iEImportBuffer_NormalIndices, n);
                AllocImportBuffer(iEImportBuffer_Normals, n);
                B.m_dwChannels |= iEImportBuffer_NormalIndices | iEImportBuffer_Normals;
                for (TSU32 i = 0; i < n; ++i)
                {
                    B.m_arrNormalIndices[static_cast<TSI32>(i)] = static_cast<TSI32>(i);
                    B.m_arrNormals[static_cast<TSI32>(i)]       = a_arrNormals[i];
                }
            }
            if (!a_arrUVs.empty())
            {
                AllocImportBuffer(iEImportBuffer_UVIndices0, n);
                AllocImportBuffer(iEImportBuffer_UV0, n);
                B.m_dwChannels |= iEImportBuffer_UVIndices0 | iEImportBuffer_UV0;
                // Texture sets carry their own component count. The weld passes it on to the
                // output, where a test expects the same 2.
                B.m_iUVComponents[0] = 2;
                for (TSU32 i = 0; i < n; ++i)
                {
                    B.m_arrUVIndices[0][static_cast<TSI32>(i)] = static_cast<TSI32>(i);
                    B.m_arrUVSets[0][static_cast<TSI32>(i)]    = a_arrUVs[i];
                }
            }
        }
    };

    // The 12 triangles of a cube (side 2 around the origin), each corner
    // with its face's normal.
    void Cube(std::vector<bCVector> & a_arrPositions, std::vector<bCVector> & a_arrNormals)
    {
        // The bits of a cube corner's number pick its coordinates: bit 0 for x, bit 1 for y, bit 2
        // for z, set for +1 and clear for -1. Corner 5 (binary 101) is (1, -1, 1). Each row walks
        // round one face, and the row of the same place in s_arrNormals is that face's normal, so
        // the two tables must keep the same order.
        static TSI32 const s_arrFaces[6][4]   = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                                 {1, 3, 7, 5}, {3, 2, 6, 7}, {2, 0, 4, 6}};
        static float const s_arrNormals[6][3] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
        auto const         Corner             = [](TSI32 a_i)
        { return bCVector(a_i & 1 ? 1.0f : -1.0f, a_i & 2 ? 1.0f : -1.0f, a_i & 4 ? 1.0f : -1.0f); };
        // A face's four corners become the triangles 0, 1, 2 and 2, 3, 0, which share the
        // diagonal. Six corners a face give 36 in all, with places 0 and 2 of every face pushed
        // twice; those repeats are what can weld even when normals are present.
        for (TSI32 f = 0; f < 6; ++f)
            for (TSI32 k : {0, 1, 2, 2, 3, 0})
            {
                a_arrPositions.push_back(Corner(s_arrFaces[f][k]));
                a_arrNormals.push_back(bCVector(s_arrNormals[f][0], s_arrNormals[f][1], s_arrNormals[f][2]));
            }
    }

    // The reader and the optimizer hold no link to each other here: m_Mesh writes the global
    // import buffers and m_Optimizer reads them. Without the resets a test could see the streams
    // or channels of the one before. Kept welds are not emptied by a call here, so a test that
    // depends on none being kept has to call g_ForgetKeptWelds itself.
    class OptimizerTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetImportBuffers();
            ResetOptimizedMesh();
        }
        CRawMesh    m_Mesh;
        iCOptimizer m_Optimizer;
    };
} // namespace

TEST_F(OptimizerTest, ACubeWeldsToFourVerticesAFaceWithNormalsAndToEightWithout)
{
    std::vector<bCVector> arrPositions, arrNormals;
    Cube(arrPositions, arrNormals);
    std::vector<TSI32> const arrMaterials(36, 0);
    // The pass with normals goes first on purpose of coverage: the second run, on the same
    // globals, must then show a normal count of 0 and no 0x20000 bit, so nothing of the first mesh
    // may linger.
    for (bool bNormals : {true, false})
    {
        m_Mesh.Set(arrPositions, bNormals ? arrNormals : std::vector<bCVector>(), {}, arrMaterials);
        ASSERT_TRUE(m_Optimizer.RunMeshPass(0, TSFalse));
        iSOptimizedMesh const & Out = iSOptimizedMesh::GetInstance();
        // A cube corner belongs to three faces with three different normals, so with normals it
        // stays 3 vertices and 8 * 3 = 24 remain. Without them only the position counts and the 36
        // corners fall to 8. The index count is 36 both times, since welding merges vertices and
        // not triangles.
        EXPECT_EQ(Out.m_iPositionCount, bNormals ? 24 : 8);
        EXPECT_EQ(Out.m_iIndexCount, 36);
        EXPECT_EQ(Out.m_iNormalCount, bNormals ? 24 : 0);
        EXPECT_EQ(Out.m_dwStreams, 0x1u | 0x2u | 0x10000u | (bNormals ? 0x20000u : 0u));
        // Every index names a vertex whose position is the corner's.
        for (TSI32 i = 0; i < 36; ++i)
            EXPECT_EQ(Out.m_arrPositionSets[0][Out.m_arrIndices[i]], arrPositions[static_cast<size_t>(i)]) << i;
        // Vertices are numbered in the order of their first corner.
        EXPECT_EQ(Out.m_arrIndices[0], 0);
        // Corner 1 differs from corner 0 in position, so it opens the second vertex and gets
        // number 1.
        EXPECT_EQ(Out.m_arrIndices[1], 1);
    }
}

TEST_F(OptimizerTest, ValuesDifferingInTheLastBitStayApartAndZeroWeldsWithMinusZero)
{
    std::vector<bCVector> const  arrPositions = {bCVector(0, 0, 0),     bCVector(1, 0, 0), bCVector(0, 1, 0),
                                                 bCVector(-0.0f, 0, 0), bCVector(0, 1, 0), bCVector(1, 1, 0)};
    std::vector<bCVector2> const arrUVs       = {bCVector2(0.5f, 0), bCVector2(1, 0), bCVector2(0, 1),
                                                 bCVector2(0.5f, 0), bCVector2(0, 1), bCVector2(0.25f, 1)};
    m_Mesh.Set(arrPositions, {}, arrUVs, std::vector<TSI32>(6, 0));
    ASSERT_TRUE(m_Optimizer.RunMeshPass(0, TSFalse));
    iSOptimizedMesh const & Out = iSOptimizedMesh::GetInstance();
    // Corner 3 (-0, 0, 0) with the same texture value welds with corner 0;
    // corner 4 with corner 2; corner 5 stays its own.
    EXPECT_EQ(Out.m_iPositionCount, 4);
    // Minus zero and zero have different bits but compare equal, so a weld that hashed or compared
    // raw bytes would fail here with 5 vertices instead of 4.
    EXPECT_EQ(Out.m_arrIndices[3], Out.m_arrIndices[0]);
    EXPECT_EQ(Out.m_arrIndices[4], Out.m_arrIndices[2]);
    EXPECT_EQ(Out.m_iUVComponents[0], 2);
    EXPECT_EQ(Out.m_iUVCount[0], 4);
    std::vector<bCVector2> arrApart = arrUVs;
    // nextafter gives the very next float above 0.5, the smallest change there is. Corner 3 now
    // differs from corner 0 in its texture value alone and takes a vertex of its own, 4 + 1 = 5. A
    // weld with any tolerance would still answer 4.
    arrApart[3]                     = bCVector2(std::nextafter(0.5f, 1.0f), 0);
    m_Mesh.Set(arrPositions, {}, arrApart, std::vector<TSI32>(6, 0));
    ASSERT_TRUE(m_Optimizer.RunMeshPass(0, TSFalse));
    // Out is a reference to the global mesh, so it shows the result of the second pass without
    // being fetched again.
    EXPECT_EQ(Out.m_iPositionCount, 5);
}

TEST_F(OptimizerTest, CornersWeldExactlyWhenEveryValueIsEqualWithNaNsAndSignedZerosAmongThem)
{
    // Values drawn from a small pool, so that many corners agree: signed
    // zeros (one value), two NaNs of other bits (equal to nothing), the
    // infinities and neighbouring numbers. A corner's height is its place
    // in its triangle, so no triangle collapses.
    TSF32 const arrPool[] = {0.0f,
                             -0.0f,
                             std::nanf(""),
                             -std::nanf("7"),
                             1.0f,
                             std::nextafter(1.0f, 2.0f),
                             -1.0f,
                             std::numeric_limits<TSF32>::infinity(),
                             -std::numeric_limits<TSF32>::infinity(),
                             std::numeric_limits<TSF32>::denorm_min()};
    TSU32       u32State  = 12345;
    auto const  Next      = [&]()
    {
        // A fixed start value and unsigned arithmetic, which wraps without undefined behaviour,
        // give the same corners on every run, so a failure can be repeated. The upper 16 bits are
        // used because the low bits of such a generator repeat after short periods.
        u32State = u32State * 1103515245u + 12345u;
        return arrPool[(u32State >> 16) % (sizeof(arrPool) / sizeof(arrPool[0]))];
    };
    std::vector<bCVector>  arrPositions, arrNormals;
    std::vector<bCVector2> arrUVs;
    for (int c = 0; c < 600; ++c)
    {
        // The pool is drawn from sparingly per channel, so that equal
        // corners are common.
        TSF32 const fX = Next();
        // Each corner draws its x from the pool, but the normal draws only in odd triangles and
        // the texture value only in odd runs of seven corners. Corners 0 to 2 thus differ in
        // position alone. All three draws share one state, so adding or moving a draw changes
        // every later corner and with it the vertex counts bounded at the end.
        arrPositions.push_back(bCVector(fX, static_cast<TSF32>(c % 3), 0.0f));
        arrNormals.push_back(bCVector(0.0f, 0.0f, (c / 3) % 2 ? Next() : 0.0f));
        arrUVs.push_back(bCVector2((c / 7) % 2 ? Next() : 1.0f, 0.0f));
    }
    // The expected weld: a corner takes the vertex of the first earlier
    // corner equal to it in every value (== on each float), else a new one.
    auto const Same = [&](size_t a_uLeft, size_t a_uRight)
    {
        // Only the four floats that vary are compared; the others are the same constant in every
        // corner. A component that is made to vary above must be added here too. Float == supplies
        // the rules wanted: 0 equals -0, an infinity equals itself, and a NaN equals nothing, so a
        // corner with a NaN always becomes a new vertex.
        return arrPositions[a_uLeft].GetX() == arrPositions[a_uRight].GetX() &&
               arrPositions[a_uLeft].GetY() == arrPositions[a_uRight].GetY() &&
               arrNormals[a_uLeft].GetZ() == arrNormals[a_uRight].GetZ() &&
               arrUVs[a_uLeft].GetX() == arrUVs[a_uRight].GetX();
    };
    std::vector<TSI32> arrExpected;
    TSI32              iVertices = 0;
    for (size_t c = 0; c < arrPositions.size(); ++c)
    {
        // The search stops at d == c when no earlier corner matches, and the corner then takes the
        // next free number. If corner 3 equals corner 0, d stops at 0 and corner 3 gets
        // arrExpected[0], which is 0. Comparing every pair is slow but plain, which suits a
        // reference for 600 corners.
        size_t d = 0;
        while (d < c && !Same(d, c))
            ++d;
        arrExpected.push_back(d < c ? arrExpected[d] : iVertices++);
    }
    // One sub-material for all corners keeps the expected numbers valid: with several, vertices
    // are grouped by sub-material and no longer numbered purely by their first corner.
    m_Mesh.Set(arrPositions, arrNormals, arrUVs, std::vector<TSI32>(arrPositions.size(), 0));
    ASSERT_TRUE(m_Optimizer.RunMeshPass(0, TSFalse));
    iSOptimizedMesh const & Out = iSOptimizedMesh::GetInstance();
    EXPECT_EQ(Out.m_iPositionCount, iVertices);
    // The indices are compared one by one below, so the count has to stop the test first if it is
    // wrong. 600 also shows that no triangle was dropped.
    ASSERT_EQ(Out.m_arrIndices.GetCount(), static_cast<TSI32>(arrExpected.size()));
    for (size_t c = 0; c < arrExpected.size(); ++c)
        EXPECT_EQ(Out.m_arrIndices[static_cast<TSI32>(c)], arrExpected[c]) << c;
    // Some corners welded and some stayed apart, so both ways were tried.
    EXPECT_LT(iVertices, static_cast<TSI32>(arrExpected.size()) * 3 / 4);
    // With 600 corners the two bounds ask for 21 to 449 vertices. They test the data rather than
    // the weld: a changed pool or draw order that left nearly all corners equal, or nearly all
    // different, would make the comparison above prove little.
    EXPECT_GT(iVertices, 20);
}

TEST_F(OptimizerTest, AVertexSharedBySubMaterialsIsEmittedOncePerSubMaterialLowestFirst)
{
    // Two triangles sharing the edge (1, 0, 0)-(0, 1, 0); the first of
    // sub-material 1, the second of sub-material 0.
    std::vector<bCVector> const arrPositions = {bCVector(0, 0, 0), bCVector(1, 0, 0), bCVector(0, 1, 0),
                                                bCVector(1, 0, 0), bCVector(1, 1, 0), bCVector(0, 1, 0)};
    m_Mesh.Set(arrPositions, {}, {}, {1, 1, 1, 0, 0, 0});
    ASSERT_TRUE(m_Optimizer.RunMeshPass(0, TSFalse));
    iSOptimizedMesh const & Out = iSOptimizedMesh::GetInstance();
    // There are only four different positions, but the two on the shared edge are used by both
    // sub-materials and count twice: 4 + 2 = 6. The vertices then lie in blocks, 0 to 2 for
    // sub-material 0 and 3 to 5 for sub-material 1, although the triangle of sub-material 1 comes
    // first. The indices keep the triangle order, so the entries 3 to 5 are the ones pointing into
    // the first block.
    EXPECT_EQ(Out.m_iPositionCount, 6);
    ASSERT_EQ(Out.m_arrVertexMaterialIds.GetCount(), 6);
    for (TSI32 i = 0; i < 6; ++i)
        EXPECT_EQ(Out.m_arrVertexMaterialIds[i], i < 3 ? 0 : 1) << i;
    // The second triangle's corners are in the first block.
    for (TSI32 i = 3; i < 6; ++i)
        EXPECT_LT(Out.m_arrIndices[i], 3);
}

TEST(OptimizerOrderTest, SubMaterialCornersComeOutInTheOrderOfTheComparisonSortByEitherWay)
{
    // Each case: corners as (corner, vertex, sub-material). The first ones
    // take the counting passes, the last three the comparison sort (corners
    // out of order, vertex numbers or sub-materials spread far).
    struct SCase
    {
        char const *                  m_pcName;
        std::vector<iSMaterialCorner> m_arrCorners;
    };
    // 600 corners over 211 vertex numbers and the sub-materials -2 to 2, so vertices recur and
    // negative keys take part. The corner numbers rise with k, as the counting passes need.
    std::vector<iSMaterialCorner> arrMany;
    for (TSI32 k = 0; k < 600; ++k)
        arrMany.push_back({k, (k * 37) % 211, (k * 7) % 5 - 2});
    // For the two sub-materials case the result, by corner, is 3, 2, 1, 4, 0, 5: sub-material 0
    // first with vertices 1 and 2, then sub-material 1 with vertex 0 (corners 1 and 4) and vertex
    // 2 (corners 0 and 5). The last case holds both ends of the TSI32 range, whose difference does
    // not fit in a TSI32, so a spread worked out in that type would overflow.
    std::vector<SCase> const arrCases = {
        {"one corner", {{0, 0, 0}}},
        {"shared vertices, two sub-materials", {{0, 2, 1}, {1, 0, 1}, {2, 2, 0}, {3, 1, 0}, {4, 0, 1}, {5, 2, 1}}},
        {"negative sub-materials", {{0, 1, -3}, {1, 0, 4}, {2, 1, -3}, {3, 0, -3}, {4, 3, 0}}},
        {"many corners", arrMany},
        {"corners out of order", {{5, 0, 0}, {1, 0, 0}, {3, 1, 0}, {0, 0, 1}}},
        {"vertices spread far", {{0, 2000000, 0}, {1, 3, 0}, {2, 2000000, 0}, {3, 0, 1}}},
        {"sub-materials spread far",
         {{0, 1, std::numeric_limits<TSI32>::max()}, {1, 0, std::numeric_limits<TSI32>::min()}, {2, 1, 0}}},
    };
    for (SCase const & Case : arrCases)
    {
        std::vector<iSMaterialCorner> arrExpected = Case.m_arrCorners;
        std::sort(arrExpected.begin(), arrExpected.end(),
                  [](iSMaterialCorner const & a_Left, iSMaterialCorner const & a_Right)
                  {
                      // Sub-material, then vertex, then corner. The corner numbers within a case
                      // are all different, so no two entries tie and exactly one order is right,
                      // even though std::sort is not stable.
                      return std::tie(a_Left.m_iMaterial, a_Left.m_iVertex, a_Left.m_iCorner) <
                             std::tie(a_Right.m_iMaterial, a_Right.m_iVertex, a_Right.m_iCorner);
                  });
        std::vector<iSMaterialCorner> arrOrdered = Case.m_arrCorners;
        g_OrderMaterialCorners(arrOrdered);
        ASSERT_EQ(arrOrdered.size(), arrExpected.size()) << Case.m_pcName;
        for (std::size_t u = 0; u < arrExpected.size(); ++u)
        {
            EXPECT_EQ(arrOrdered[u].m_iCorner, arrExpected[u].m_iCorner) << Case.m_pcName << " " << u;
            EXPECT_EQ(arrOrdered[u].m_iVertex, arrExpected[u].m_iVertex) << Case.m_pcName << " " << u;
            EXPECT_EQ(arrOrdered[u].m_iMaterial, arrExpected[u].m_iMaterial) << Case.m_pcName << " " << u;
        }
    }
}

TEST_F(OptimizerTest, ATriangleThatCollapsesIsRemovedAndTheOthersKeepTheirOrder)
{
    // Corners 3 and 4 share a position and weld to one vertex, which leaves the middle triangle
    // with two equal indices.
    std::vector<bCVector> const arrPositions = {bCVector(0, 0, 0), bCVector(1, 0, 0), bCVector(0, 1, 0),
                                                bCVector(5, 5, 5), bCVector(5, 5, 5), bCVector(6, 5, 5),
                                                bCVector(0, 0, 0), bCVector(0, 1, 0), bCVector(-1, 0, 0)};
    m_Mesh.Set(arrPositions, {}, {}, std::vector<TSI32>(9, 0));
    ASSERT_TRUE(m_Optimizer.RunMeshPass(0, TSFalse));
    iSOptimizedMesh const & Out = iSOptimizedMesh::GetInstance();
    ASSERT_EQ(Out.m_iIndexCount, 6);
    ASSERT_EQ(Out.m_arrIndices.GetCount(), 6);
    // Of nine indices six remain, so output places 3 to 5 now hold input corners 6 to 8. Place 3
    // must lead to (0, 0, 0) and place 5 to (-1, 0, 0); had the last triangle been moved or the
    // wrong one removed, these positions would differ.
    EXPECT_EQ(Out.m_arrPositionSets[0][Out.m_arrIndices[3]], bCVector(0, 0, 0));
    EXPECT_EQ(Out.m_arrPositionSets[0][Out.m_arrIndices[5]], bCVector(-1, 0, 0));
}

TEST_F(OptimizerTest, EveryPositionSetTakesPartInTheWeld)
{
    std::vector<bCVector> const arrPositions = {bCVector(0, 0, 0), bCVector(1, 0, 0), bCVector(0, 1, 0),
                                                bCVector(0, 0, 0), bCVector(0, 1, 0), bCVector(-1, 0, 0)};
    m_Mesh.Set(arrPositions, {}, {}, std::vector<TSI32>(6, 0));
    iSImportMeshBuffers & B = iSImportMeshBuffers::GetInstance();
    // Sets 1 and 2: the frames; corners 0 and 3 agree in sets 0 and 1, not 2.
    B.m_arrPositionSets.Add(B.m_arrPositionSets[0]);
    B.m_arrPositionSets.Add(B.m_arrPositionSets[0]);
    // Set fills only set 0, so the extra sets are added after it and before the pass. On set 0
    // alone corner 3 would weld with corner 0 and corner 4 with corner 2, leaving 4 vertices; this
    // one change in set 2 keeps corner 3 apart and makes it 5.
    B.m_arrPositionSets[2][3] = bCVector(0, 0, 9);
    ASSERT_TRUE(m_Optimizer.RunMeshPass(0, TSFalse));
    iSOptimizedMesh const & Out = iSOptimizedMesh::GetInstance();
    EXPECT_EQ(Out.m_iPositionCount, 5);
    ASSERT_EQ(Out.m_arrPositionSets.GetCount(), 3);
    EXPECT_NE(Out.m_arrIndices[0], Out.m_arrIndices[3]);
    EXPECT_EQ(Out.m_arrIndices[2], Out.m_arrIndices[4]);
}

TEST_F(OptimizerTest, AMeshWithoutCornersOrSubMaterialsOrWithABadIndexFails)
{
    std::vector<bCVector> const arrPositions = {bCVector(0, 0, 0), bCVector(1, 0, 0), bCVector(0, 1, 0)};
    struct SCase
    {
        char const * m_pcWhat;
        // A plain function pointer is enough because the lambdas capture nothing; each gets the
        // buffers as its argument and spoils one thing in an otherwise good mesh.
        void (*m_pfnSpoil)(iSImportMeshBuffers &);
    } const arrCases[] = {
        {"no corner bit", [](iSImportMeshBuffers & a_B) { a_B.m_dwChannels &= ~0x1u; }},
        {"no sub-material ids", [](iSImportMeshBuffers & a_B) { a_B.m_dwChannels &= ~0x8000u; }},
        {"a position index past the values", [](iSImportMeshBuffers & a_B) { a_B.m_arrPositionIndices[1] = 3; }},
        {"a negative position index", [](iSImportMeshBuffers & a_B) { a_B.m_arrPositionIndices[2] = -1; }},
        {"a corner past the records", [](iSImportMeshBuffers & a_B) { a_B.m_arrCorners[0] = 7; }},
    };
    for (SCase const & Case : arrCases)
    {
        // The mesh is filled afresh for each case, so a refusal comes from that case's change. The
        // mesh has three positions, so index 3 is the first one past the end and -1 tests the
        // lower bound.
        m_Mesh.Set(arrPositions, {}, {}, {0, 0, 0});
        Case.m_pfnSpoil(iSImportMeshBuffers::GetInstance());
        EXPECT_FALSE(m_Optimizer.RunMeshPass(0, TSFalse)) << Case.m_pcWhat;
    }
    // The other passes of the optimizer and the strippifier do nothing.
    iCStrippifier Strippifier;
    EXPECT_EQ(m_Optimizer.BeginMeshPasses(), 0u);
    EXPECT_TRUE(m_Optimizer.RunMaterialPass(0));
    EXPECT_EQ(Strippifier.BeginMeshPasses(), 0u);
    EXPECT_TRUE(Strippifier.RunMeshPass(0, TSFalse));
}

TEST_F(OptimizerTest, AChannelShorterThanThePositionIndicesIsRefusedAndOneAsLongWelds)
{
    // One triangle, corners 0 to 2 on records 0 to 2, and three position
    // indices more (records 3 to 5, named by no corner) on corner 0's
    // position: the weld compares them with record 0 in every channel, so
    // each channel needs a value for all six records.
    std::vector<bCVector> const arrPositions = {bCVector(0, 0, 0), bCVector(1, 0, 0), bCVector(0, 1, 0)};
    struct SCase
    {
        char const * m_pcChannel;
        TSU32        m_u32IndexBit;
        TSU32        m_u32ValueBit;
    } const arrCases[] = {
        {"normal", iEImportBuffer_NormalIndices, iEImportBuffer_Normals},
        {"alpha", iEImportBuffer_AlphaIndices, iEImportBuffer_Alphas},
        {"shading", iEImportBuffer_ShadingIndices, iEImportBuffer_Shadings},
        {"colour", iEImportBuffer_ColorIndices, iEImportBuffer_Colors},
        {"second colour", iEImportBuffer_Color2Indices, iEImportBuffer_Colors2},
        {"texture set 3", iEImportBuffer_UVIndices3, iEImportBuffer_UV3},
    };
    iSImportSceneData::GetInstance().m_strMeshName = "Crate01";
    iSImportMeshBuffers & B                        = iSImportMeshBuffers::GetInstance();
    for (SCase const & Case : arrCases)
        for (TSU32 u32Indices : {3u, 6u})
        {
            // A refused weld must leave both counts at 0, and the run before it, the six-index run
            // of the previous channel, left 3 in each. Without this reset the check could not tell
            // old output from new.
            ResetOptimizedMesh();
            m_Mesh.Set(arrPositions, {}, {}, {0, 0, 0});
            // The buffer is allocated anew for six entries after Set has filled three, so the
            // first three are written again. Entries 3 to 5 are left as allocated, and the test
            // counts on them being zero, which names corner 0's position.
            m_Mesh.AllocImportBuffer(iEImportBuffer_PositionIndices, 6);
            for (TSI32 i = 0; i < 3; ++i)
                B.m_arrPositionIndices[i] = i;
            // Every index entry names the channel's one (zero) value.
            m_Mesh.AllocImportBuffer(static_cast<iEImportBuffer>(Case.m_u32IndexBit), u32Indices);
            m_Mesh.AllocImportBuffer(static_cast<iEImportBuffer>(Case.m_u32ValueBit), 1);
            B.m_dwChannels |= Case.m_u32IndexBit | Case.m_u32ValueBit;
            // Needed by the texture set 3 case only; in the other cases the bits of that set are
            // not among the channels.
            B.m_iUVComponents[3] = 2;
            // Created before the pass so that it is in place when a fault is raised, and anew in
            // each turn: the six-index run expects an empty report right after the three-index run
            // has reported a fault.
            FaultCapture const      Faults;
            TSBool const            bWelded = m_Optimizer.RunMeshPass(0, TSFalse);
            iSOptimizedMesh const & Out     = iSOptimizedMesh::GetInstance();
            std::string const       strWhat = std::string(Case.m_pcChannel) + ", " + std::to_string(u32Indices);
            if (u32Indices < 6)
            {
                EXPECT_FALSE(bWelded) << strWhat;
                EXPECT_EQ(Out.m_iIndexCount, 0) << strWhat;
                EXPECT_EQ(Out.m_iPositionCount, 0) << strWhat;
                // The full text is checked, for instance: mesh "Crate01" not welded: 3 normal
                // indices for 6 position indices. The channel names in the table are thus part of
                // the expected message, as is the mesh name set before the loop.
                std::string const strFault = std::string("mesh \"Crate01\" not welded: 3 ") + Case.m_pcChannel +
                                             " indices for 6 position indices";
                EXPECT_TRUE(Faults.Reported(strFault.c_str())) << strWhat << g_strReport;
                continue;
            }
            // As long as the records: the unnamed records weld or not, and
            // only the triangle's three vertices reach the output.
            ASSERT_TRUE(bWelded) << strWhat << g_strReport;
            EXPECT_EQ(Out.m_iIndexCount, 3) << strWhat;
            EXPECT_EQ(Out.m_iPositionCount, 3) << strWhat;
            EXPECT_NE(Out.m_dwStreams & Case.m_u32ValueBit, 0u) << strWhat;
            EXPECT_EQ(g_strReport, "") << strWhat;
        }
}

TEST_F(OptimizerTest, TheOptimizeCommandWeldsEveryMeshAndAnswersItsExitCodes)
{
    CScopedTempFolder const Folder("kalder_optimize_");
    ASSERT_TRUE(Folder.IsMade());
    std::filesystem::path const Dir      = Folder.Path();
    std::string const           strCrate = (Dir / "crate.ase").string();
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the tool opens the file.
    std::ofstream(strCrate, std::ios::binary) << asewriter::Write(asewriter::MakeCrateScene(), false);
    std::string const strBinary = asewriter::Write(asewriter::MakeCrateScene(), true);
    std::string const strShort  = (Dir / "short.bse").string();
    // Cuts the binary scene 30 bytes after the start of its last binary marker. The marker itself
    // is 18 characters, so 12 bytes of what follows remain: the text before it is whole, but the
    // data behind it ends early, which has to give exit code 3 and not 1.
    std::ofstream(strShort, std::ios::binary) << strBinary.substr(0, strBinary.rfind("*BSE_BINARYSTART->") + 30);
    std::string const strScene = (Dir / "nav.sce").string();
    std::ofstream(strScene, std::ios::binary) << scewriter::Write(scewriter::MakeNavTestScene());
    // The exit codes covered are 0 for success, 1 for a file that is not there, 2 for a wrong
    // command line and 3 for a mesh that cannot be read. The option --mend appears twice because
    // optimize takes it and inspect must refuse it.
    struct SCase
    {
        std::vector<std::string> m_arrArgs;
        int                      m_iExit;
        char const *             m_pcOut;
    } const arrCases[] = {
        {{"optimize", strCrate, "--quiet"}, 0, ": 1 meshes, 36 corners \u2192 24 vertices, 12 triangles"},
        {{"optimize", strCrate, "--items", "--mend", "--quiet"}, 0, "24 vertices, 36 indices, 2 sub-meshes"},
        {{"optimize", strScene, "--quiet"}, 0, ": 9 meshes, "},
        {{"inspect", strScene, "--quiet"}, 0, "8 dynamic entities"},
        {{"optimize", (Dir / "missing.sce").string()}, 1, "not found"},
        {{"optimize", strShort, "--quiet"}, 3, "mesh 0 could not be read"},
        {{"inspect", strCrate, "--mend"}, 2, "unknown option"},
        {{"optimize"}, 2, "optimize needs a file"},
    };
    for (SCase const & Case : arrCases)
    {
        std::ostringstream Out, Err;
        EXPECT_EQ(g_ImportToolMain(Case.m_arrArgs, Out, Err), Case.m_iExit) << Case.m_arrArgs[0];
        // Both streams are searched as one text, so a case checks what is said but not whether it
        // went to the output or the error stream.
        EXPECT_NE((Out.str() + Err.str()).find(Case.m_pcOut), std::string::npos)
            << Case.m_pcOut << " in: " << Out.str() << Err.str();
    }
}

namespace
{
    // Every stream and count of the optimized mesh and the reader's corners,
    // as bytes: two welds that agree here agree in all the writer reads.
    std::string WeldBytes()
    {
        iSOptimizedMesh const &     Out = iSOptimizedMesh::GetInstance();
        iSImportMeshBuffers const & In  = iSImportMeshBuffers::GetInstance();
        std::string                 strBytes;
        auto const                  Put = [&](void const * a_p, std::size_t a_u)
        { strBytes.append(static_cast<char const *>(a_p), a_u); };
        // The count goes in front of the elements, so a value that moved from the end of one array
        // to the start of the next still changes the string. Raw bytes are stricter than ==: 0 and
        // -0 differ here, while a NaN with the same bits agrees. A stream added to the optimized
        // mesh must be added below, or a kept weld could lose it unnoticed.
        auto const Array = [&](auto const & a_arr)
        {
            TSI32 const iCount = a_arr.GetCount();
            Put(&iCount, sizeof(iCount));
            if (iCount > 0)
                Put(a_arr.GetArray(), sizeof(a_arr[0]) * static_cast<std::size_t>(iCount));
        };
        Put(&Out.m_dwStreams, sizeof(Out.m_dwStreams));
        for (TSI32 iCount : {Out.m_iIndexCount, Out.m_iVertexMaterialIdCount, Out.m_iPositionCount, Out.m_iNormalCount,
                             Out.m_iAlphaCount, Out.m_iShadingCount, Out.m_iColorCount, Out.m_iColor2Count})
            Put(&iCount, sizeof(iCount));
        Put(Out.m_iUVCount, sizeof(Out.m_iUVCount));
        Put(Out.m_iUVComponents, sizeof(Out.m_iUVComponents));
        Array(Out.m_arrIndices);
        Array(Out.m_arrVertexMaterialIds);
        for (TSI32 s = 0; s < Out.m_arrPositionSets.GetCount(); ++s)
            Array(Out.m_arrPositionSets[s]);
        Array(Out.m_arrNormals);
        Array(Out.m_arrShadings);
        Array(Out.m_arrAlphas);
        Array(Out.m_arrColors);
        Array(Out.m_arrColors2);
        for (TSI32 k = 0; k < g_iImportUVSets; ++k)
            Array(Out.m_arrUVSets[k]);
        // The reader's corners belong to the input, yet they are compared too, so a weld answered
        // from the kept ones must leave them just as a cold one does.
        Array(In.m_arrCorners);
        return strBytes;
    }
} // namespace

TEST_F(OptimizerTest, AKeptWeldIsTheColdWeldAndAChangedMeshIsWeldedAgain)
{
    std::vector<bCVector> arrPositions, arrNormals;
    Cube(arrPositions, arrNormals);
    std::vector<TSI32> const arrMaterials(36, 0);
    std::vector<bCVector>    arrMoved = arrPositions;
    // One corner a bit apart: it no longer welds with its neighbours.
    arrMoved[7] = bCVector(std::nextafter(arrMoved[7].GetX(), 2.0f), arrMoved[7].GetY(), arrMoved[7].GetZ());
    struct SCase
    {
        char const *                  pcName;
        std::vector<bCVector> const * pPositions;
        std::vector<bCVector> const * pNormals;
    } const arrCases[] = {{"cube with normals", &arrPositions, &arrNormals},
                          {"cube without normals", &arrPositions, nullptr},
                          {"a corner moved", &arrMoved, &arrNormals}};
    // Refills the buffers each time, so every weld starts from the reader's state and not from
    // what the last pass left. EXPECT is used because the ASSERT macros return without a value,
    // which a lambda returning a string does not allow.
    auto const Weld    = [&](SCase const & a_Case)
    {
        m_Mesh.Set(*a_Case.pPositions, a_Case.pNormals ? *a_Case.pNormals : std::vector<bCVector>(), {}, arrMaterials);
        EXPECT_TRUE(m_Optimizer.RunMeshPass(0, TSFalse)) << a_Case.pcName;
        return WeldBytes();
    };
    // Each mesh welded cold, nothing kept before it.
    std::vector<std::string> arrCold;
    for (SCase const & Case : arrCases)
    {
        g_ForgetKeptWelds();
        arrCold.push_back(Weld(Case));
    }
    // These differences give the rounds below their force: if two meshes had equal cold bytes, a
    // kept weld handed out for the wrong mesh would go unseen.
    EXPECT_NE(arrCold[0], arrCold[1]);
    EXPECT_NE(arrCold[0], arrCold[2]);
    // All kept at once, each asked for twice: the same bytes as cold, and the
    // moved corner is welded as its own mesh, not as the kept cube.
    g_ForgetKeptWelds();
    // The first round welds and keeps the three meshes, the second asks for them again while all
    // are kept. g_ForgetKeptWelds returns how many it dropped, and 3 after six welds shows that
    // the second round added no duplicates. It also leaves none kept for the failure check that
    // follows.
    for (int iRound = 0; iRound < 2; ++iRound)
        for (std::size_t i = 0; i < std::size(arrCases); ++i)
            EXPECT_EQ(Weld(arrCases[i]), arrCold[i]) << arrCases[i].pcName << ", round " << iRound;
    EXPECT_EQ(g_ForgetKeptWelds(), 3);
    // A weld that fails is not kept.
    m_Mesh.Set(arrPositions, arrNormals, {}, arrMaterials);
    // The cube has the positions 0 to 35, so 36 is one past the end and the pass refuses the mesh.
    // The 0 below then means that the refused mesh left no entry behind.
    iSImportMeshBuffers::GetInstance().m_arrPositionIndices[4] = 36;
    EXPECT_FALSE(m_Optimizer.RunMeshPass(0, TSFalse));
    EXPECT_EQ(g_ForgetKeptWelds(), 0);
}
