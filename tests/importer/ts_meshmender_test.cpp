/*
 * Runs small hand-built meshes through eCMeshMender::Mend and checks the tangent frames it writes,
 * the vertices it copies and the index and mapping arrays it returns. V builds a corner, Mend (the
 * helper) calls the mender on its own copies of the arrays, and the tests compare the SMended that
 * comes back. Most meshes are chosen so that the tangents can be worked out by hand from how U and
 * V grow with position. The last test calls the mender directly, because the helper expects
 * success.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "importer/mender/ts_meshmender.h"

namespace
{
    typedef eCMeshMender::Vertex Vertex;

    // The normal is +Z and tangent and binormal start at zero, so a nonzero frame in a result was
    // written by the mender.
    Vertex V(float a_fX, float a_fY, float a_fZ, float a_fU, float a_fV)
    {
        Vertex Out;
        Out.m_vecPosition = D3DXVECTOR3(a_fX, a_fY, a_fZ);
        Out.m_vecNormal   = D3DXVECTOR3(0.0f, 0.0f, 1.0f);
        Out.m_fU          = a_fU;
        Out.m_fV          = a_fV;
        Out.m_vecTangent  = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
        Out.m_vecBinormal = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
        return Out;
    }

    // Mend changes the arrays in place. m_arrMapping holds, for each resulting vertex, the number
    // of the input vertex it came from, so a copy maps back to its source.
    struct SMended
    {
        std::vector<Vertex>        m_arrVertices;
        std::vector<std::uint32_t> m_arrIndices;
        std::vector<std::uint32_t> m_arrMapping;
    };

    // The writer's call: normals 0.0, tangents 0.6, binormals 0.0, area
    // weight 1, every option off unless asked.
    SMended Mend(std::vector<Vertex> a_arrVertices, std::vector<std::uint32_t> a_arrIndices,
                 eCMeshMender::ExistingSplitOption  a_enuSplits = eCMeshMender::DONT_RESPECT_SPLITS,
                 eCMeshMender::CylindricalFixOption a_enuFix    = eCMeshMender::DONT_FIX_CYLINDRICAL,
                 float                              a_fTangents = 0.6f)
    {
        // The parameters are taken by value and moved in, so a caller can pass the same arrays to
        // several runs.
        SMended      Out{std::move(a_arrVertices), std::move(a_arrIndices), {}};
        eCMeshMender Mender;
        // EXPECT rather than ASSERT: the fatal form returns without a value and does not compile
        // in a function that returns one.
        EXPECT_TRUE(Mender.Mend(Out.m_arrVertices, Out.m_arrIndices, Out.m_arrMapping, 0.0f, a_fTangents, 0.0f, 1.0f,
                                eCMeshMender::DONT_CALCULATE_NORMALS, a_enuSplits, a_enuFix));
        return Out;
    }

    void ExpectVector(D3DXVECTOR3 const & a_vec, float a_fX, float a_fY, float a_fZ)
    {
        EXPECT_NEAR(a_vec.x, a_fX, 1e-5f);
        EXPECT_NEAR(a_vec.y, a_fY, 1e-5f);
        EXPECT_NEAR(a_vec.z, a_fZ, 1e-5f);
    }
} // namespace

// U equals x and V equals y on both triangles, so each yields tangent (1, 0, 0) and binormal (0,
// 1, 0). They form one group, and the mapping stays the identity.
TEST(MeshMender, TwoTrianglesOfOneMappingShareTheirVerticesWithoutCopies)
{
    SMended const Out =
        Mend({V(0, 0, 0, 0, 0), V(1, 0, 0, 1, 0), V(1, 1, 0, 1, 1), V(0, 1, 0, 0, 1)}, {0, 1, 2, 0, 2, 3});
    ASSERT_EQ(Out.m_arrVertices.size(), 4u);
    EXPECT_EQ(Out.m_arrMapping, (std::vector<std::uint32_t>{0, 1, 2, 3}));
    EXPECT_EQ(Out.m_arrIndices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
    for (Vertex const & Vtx : Out.m_arrVertices)
    {
        ExpectVector(Vtx.m_vecTangent, 1, 0, 0);
        ExpectVector(Vtx.m_vecBinormal, 0, 1, 0);
    }
}

TEST(MeshMender, AtATextureSeamBothVerticesGetTheGroupTangentWithoutCopies)
{
    // The shared edge (1,0)-(1,1) appears twice, with other texture values
    // on the second triangle: one position, two vertices.
    SMended const Out = Mend(
        {V(0, 0, 0, 0, 0), V(1, 0, 0, 1, 0), V(1, 1, 0, 1, 1), V(1, 0, 0, 0, 0), V(2, 0, 0, 1, 0), V(1, 1, 0, 0, 1)},
        {0, 1, 2, 3, 4, 5});
    EXPECT_EQ(Out.m_arrVertices.size(), 6u);
    // Vertices 1 and 3 both lie at (1, 0, 0) with U 1 and 0, yet U grows along +x in both
    // triangles, so their tangents agree.
    ExpectVector(Out.m_arrVertices[1].m_vecTangent, 1, 0, 0);
    ExpectVector(Out.m_arrVertices[3].m_vecTangent, 1, 0, 0);
}

TEST(MeshMender, ACreaseBetweenTangentsCopiesTheSharedVerticesForTheSecondGroup)
{
    // Two triangles on one edge, mapped with opposite U: their tangents
    // point apart (dot -1, below 0.6).
    SMended const Out =
        Mend({V(0, 0, 0, 0, 0), V(1, 0, 0, 1, 0), V(1, 1, 0, 1, 1), V(0, 1, 0, 2, 1)}, {0, 1, 2, 0, 2, 3});
    // The shared vertices 0 and 2 are copied once each for the second group.
    ASSERT_EQ(Out.m_arrVertices.size(), 6u);
    // Copies are appended: vertex 4 comes from 0 and vertex 5 from 2, while the first four keep
    // their numbers.
    EXPECT_EQ(Out.m_arrMapping, (std::vector<std::uint32_t>{0, 1, 2, 3, 0, 2}));
    EXPECT_EQ(Out.m_arrIndices.size(), 6u);
    EXPECT_EQ(Out.m_arrIndices[0], 0u);
    EXPECT_EQ(Out.m_arrIndices[2], 2u);
    // The second triangle must have moved to the copies. Its first corner is no longer 0 but maps
    // to 0, which leaves only vertex 4; likewise its second corner can only be 5.
    EXPECT_NE(Out.m_arrIndices[3], 0u);
    EXPECT_NE(Out.m_arrIndices[4], 2u);
    EXPECT_EQ(Out.m_arrMapping[Out.m_arrIndices[3]], 0u);
    EXPECT_EQ(Out.m_arrMapping[Out.m_arrIndices[4]], 2u);
    // With every tangent smoothable (threshold -1) nothing is copied.
    SMended const Smooth =
        Mend({V(0, 0, 0, 0, 0), V(1, 0, 0, 1, 0), V(1, 1, 0, 1, 1), V(0, 1, 0, 2, 1)}, {0, 1, 2, 0, 2, 3},
             eCMeshMender::DONT_RESPECT_SPLITS, eCMeshMender::DONT_FIX_CYLINDRICAL, -1.0f);
    EXPECT_EQ(Smooth.m_arrVertices.size(), 4u);
}

TEST(MeshMender, DegenerateTextureCoordinatesUseTheFactorOne)
{
    // All three texture values equal: d = 0, so factor 1: tangent and
    // binormal are zero, the frame collapses and falls back to N × axis.
    SMended const Out = Mend({V(0, 0, 0, 0.5f, 0.5f), V(1, 0, 0, 0.5f, 0.5f), V(0, 1, 0, 0.5f, 0.5f)}, {0, 1, 2});
    // N = (0, 0, 1): N.y > N.x is false, so the axis is (0, 1, 0):
    // tangent = N × (0, 1, 0) = (-1, 0, 0), binormal = N × tangent.
    ExpectVector(Out.m_arrVertices[0].m_vecTangent, -1, 0, 0);
    ExpectVector(Out.m_arrVertices[0].m_vecBinormal, 0, -1, 0);
}

TEST(MeshMender, ACollapsedFrameWithNormalYAboveXTakesTheXAxis)
{
    std::vector<Vertex> arrVertices = {V(0, 0, 0, 0.5f, 0.5f), V(1, 0, 0, 0.5f, 0.5f), V(0, 0, 1, 0.5f, 0.5f)};
    // Replaces the +Z normal from V. With N = (0, 1, 0), N.y > N.x holds and the X axis is taken;
    // the Y axis would be parallel to N and give a zero cross product.
    for (Vertex & Vtx : arrVertices)
        Vtx.m_vecNormal = D3DXVECTOR3(0.0f, 1.0f, 0.0f);
    SMended const Out = Mend(arrVertices, {0, 1, 2});
    // N × (1, 0, 0) = (0, 0, -1).
    ExpectVector(Out.m_arrVertices[0].m_vecTangent, 0, 0, -1);
}

TEST(MeshMender, WithSplitsRespectedTrianglesOnlyShareByIndex)
{
    // Two triangles on the edge (0,0,0)-(1,1,0), which the second reaches
    // through a split copy (vertex 3) of vertex 2: by position they are
    // neighbours and smooth together; by index they are not, so the second
    // group at (0,0,0) needs a copy of vertex 0.
    std::vector<Vertex> const arrVertices = {V(0, 0, 0, 0, 0), V(1, 0, 0, 1, 0), V(1, 1, 0, 1, 1), V(1, 1, 0, 1, 1),
                                             V(0, 1, 0, 0, 1)};
    std::vector<std::uint32_t> const arrIndices = {0, 1, 2, 0, 3, 4};
    SMended const                    Plain      = Mend(arrVertices, arrIndices);
    // Both triangles have tangent (1, 0, 0), so joined by position they make one group and the
    // five vertices are enough.
    EXPECT_EQ(Plain.m_arrVertices.size(), 5u);
    SMended const Respect = Mend(arrVertices, arrIndices, eCMeshMender::RESPECT_SPLITS);
    ASSERT_EQ(Respect.m_arrVertices.size(), 6u);
    EXPECT_EQ(Respect.m_arrMapping.back(), 0u);
    // The copy of vertex 0 is appended as number 5 and replaces the first corner of the second
    // triangle; the first triangle keeps the original.
    EXPECT_EQ(Respect.m_arrIndices[3], 5u);
}

TEST(MeshMender, TheWrappingFixCopiesTheCornerOnTheOtherSideOfTheSeam)
{
    // U 0.05 lies 0.9 away from 0.95, across the wrap. The corner is copied with U 0.05 + 1 = 1.05
    // as vertex 3, and the index is redirected to it, so the triangle spans 0.9 to 1.05.
    SMended const Out = Mend({V(0, 0, 0, 0.95f, 0), V(1, 0, 0, 0.05f, 0), V(0, 1, 0, 0.9f, 1)}, {0, 1, 2},
                             eCMeshMender::DONT_RESPECT_SPLITS, eCMeshMender::FIX_CYLINDRICAL);
    ASSERT_GE(Out.m_arrVertices.size(), 4u);
    EXPECT_EQ(Out.m_arrIndices[1], 3u);
    EXPECT_FLOAT_EQ(Out.m_arrVertices[3].m_fU, 1.05f);
    ASSERT_GE(Out.m_arrMapping.size(), 4u);
    EXPECT_EQ(Out.m_arrMapping[3], 1u);
    EXPECT_EQ(Out.m_arrIndices.size(), 3u);
}

TEST(MeshMender, AFanOfAHundredThousandTrianglesAtOnePositionIsGroupedWithoutDeepCalls)
{
    // Vertex 0 belongs to every triangle, so a grouping that called itself once per neighbour
    // could go 100000 calls deep.
    constexpr std::uint32_t    uTriangles = 100000;
    std::vector<Vertex>        arrVertices;
    std::vector<std::uint32_t> arrIndices;
    arrVertices.push_back(V(0, 0, 0, 0.5f, 0.5f));
    for (std::uint32_t i = 0; i <= uTriangles; ++i)
    {
        float const fAngle = 6.2831853f * static_cast<float>(i) / static_cast<float>(uTriangles);
        arrVertices.push_back(
            V(std::cos(fAngle), std::sin(fAngle), 0, 0.5f + 0.5f * std::cos(fAngle), 0.5f + 0.5f * std::sin(fAngle)));
    }
    // Triangle i uses rim vertices 1 + i and 2 + i. The last one needs number 100001, which is why
    // the loop above runs to uTriangles inclusive.
    for (std::uint32_t i = 0; i < uTriangles; ++i)
    {
        arrIndices.push_back(0);
        arrIndices.push_back(1 + i);
        arrIndices.push_back(2 + i);
    }
    SMended const Out = Mend(arrVertices, arrIndices);
    EXPECT_EQ(Out.m_arrIndices.size(), arrIndices.size());
    EXPECT_GE(Out.m_arrVertices.size(), arrVertices.size());
    ExpectVector(Out.m_arrVertices[0].m_vecTangent, 1, 0, 0);
}

TEST(MeshMender, AnIndexOutsideTheVerticesChangesNothing)
{
    std::vector<Vertex>        arrVertices = {V(0, 0, 0, 0, 0), V(1, 0, 0, 1, 0), V(0, 1, 0, 0, 1)};
    // Three vertices allow indices 0 to 2, so 3 is the first value out of range.
    std::vector<std::uint32_t> arrIndices  = {0, 1, 3};
    std::vector<std::uint32_t> arrMapping;
    eCMeshMender               Mender;
    EXPECT_FALSE(Mender.Mend(arrVertices, arrIndices, arrMapping, 0.0f, 0.6f, 0.0f, 1.0f,
                             eCMeshMender::DONT_CALCULATE_NORMALS, eCMeshMender::DONT_RESPECT_SPLITS));
    EXPECT_TRUE(arrMapping.empty());
    EXPECT_EQ(arrIndices, (std::vector<std::uint32_t>{0, 1, 3}));
}
