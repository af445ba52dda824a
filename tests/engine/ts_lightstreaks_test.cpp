// Light streaks: the outlines of a mesh's open boundary, their order and
// their normals, the component's properties and change reactions, and its
// stream block with damaged counts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "engine/components/gfx/ts_gfxvisual.h"
#include "engine/components/particles/ts_lightstreaks_ps.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "tests/engine/ts_gfxadmintesting.h"
#include "tests/engine/ts_gfxtesting.h"
#include "tests/engine/ts_meshtesting.h"

namespace
{
    // The normals may be left empty; extraction then works the normal out from the outline.
    struct SStreakMesh
    {
        std::vector<bCVector> m_arrPositions;
        std::vector<bCVector> m_arrNormals;
        std::vector<TSU32>    m_arrIndices;
    };

    // Vertex i of a mesh lies at (i, 0, i * i) unless given.
    SStreakMesh MakeStreakMesh(TSU32 a_u32Vertices, std::vector<TSU32> a_arrIndices, bool a_bNormals = true)
    {
        // x carries the vertex number, which StreakLoops reads back. With z = i * i the points lie
        // on a parabola, so no three of them are in one line and every triangle has a proper
        // normal.
        SStreakMesh Mesh;
        for (TSU32 i = 0; i < a_u32Vertices; ++i)
        {
            TSF32 const f = static_cast<TSF32>(i);
            Mesh.m_arrPositions.push_back(bCVector(f, 0.0f, f * f));
            // The length of 2 is deliberate: a result of length 1 can only come from normalising.
            if (a_bNormals)
                Mesh.m_arrNormals.push_back(bCVector(0.0f, 2.0f, 0.0f));
        }
        Mesh.m_arrIndices = std::move(a_arrIndices);
        return Mesh;
    }

    // The loops as vertex numbers (the positions' x), the closing copy
    // left out after checking it.
    std::vector<std::vector<int>> StreakLoops(bTObjArray<eSLightStreakPoly> const & a_arrPolys)
    {
        std::vector<std::vector<int>> arrLoops;
        for (TSI32 k = 0; k < a_arrPolys.GetCount(); ++k)
        {
            bTValArray<bCVector> const & arrPoints = a_arrPolys[k].m_arrPoints;
            std::vector<int>             arrLoop;
            // Written as p + 1 < count, the loop leaves out the last point and does nothing for an
            // empty polygon.
            for (TSI32 p = 0; p + 1 < arrPoints.GetCount(); ++p)
                arrLoop.push_back(static_cast<int>(arrPoints[p].GetX()));
            // The count is tested first, so the last element is not read from an empty array.
            EXPECT_TRUE(arrPoints.GetCount() >= 2 && arrPoints[arrPoints.GetCount() - 1] == arrPoints[0])
                << "loop " << k << " ends with a copy of its first point";
            arrLoops.push_back(arrLoop);
        }
        return arrLoops;
    }
} // namespace

TEST(LightStreakOutlines, BoundaryLoopsFollowTheEdgeMapsBucketOrder)
{
    struct Case
    {
        char const *                  pcName;
        SStreakMesh                   Mesh;
        std::vector<std::vector<int>> arrLoops;
    };
    // An edge belongs to the boundary when exactly one triangle uses it. In the tetrahedron each
    // of the six edges is used twice, so nothing is left. The order of the loops and the vertex
    // each starts with are part of what is expected, so a change in how edges are stored or walked
    // shows up here.
    std::vector<Case> const arrCases = {
        {"closed tetrahedron", MakeStreakMesh(4, {0, 1, 2, 0, 3, 1, 0, 2, 3, 1, 3, 2}), {}},
        {"one triangle", MakeStreakMesh(3, {0, 1, 2}), {{0, 1, 2}}},
        // The shared diagonal 0-2 is no boundary edge.
        {"quad", MakeStreakMesh(4, {0, 1, 2, 0, 2, 3}), {{0, 1, 2, 3}}},
        {"two quads", MakeStreakMesh(8, {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}), {{0, 1, 2, 3}, {4, 5, 6, 7}}},
        // Edge 0-1 is used three times: no boundary edge. Vertices 0 and 1
        // keep three boundary edges each, so the second chain cannot return
        // to its start and ends at vertex 0.
        {"triple edge", MakeStreakMesh(5, {0, 1, 2, 0, 1, 3, 0, 1, 4}), {{1, 4, 0, 2}, {1, 3, 0}}},
        // A triangle naming a vertex the mesh lacks is left out.
        {"index out of range", MakeStreakMesh(3, {0, 1, 2, 0, 1, 9}), {{0, 1, 2}}},
        {"incomplete triangle", MakeStreakMesh(3, {0, 1, 2, 0, 1}), {{0, 1, 2}}},
        {"no triangles", MakeStreakMesh(3, {}), {}},
    };
    // The cases with bad indices also guard the edge counts. If the triangle 0, 1, 9 added its
    // edge 0-1, that edge would be used twice, drop out of the boundary and break the loop 0, 1,
    // 2. The same holds for the two indices left over in the incomplete triangle.
    for (Case const & C : arrCases)
    {
        bTObjArray<eSLightStreakPoly> arrPolys;
        // An empty result is still a success; false is kept for meshes that are refused.
        ASSERT_TRUE(eCLightStreaks_PS::ExtractLightStreakPolys(C.Mesh.m_arrPositions, C.Mesh.m_arrNormals,
                                                               C.Mesh.m_arrIndices, arrPolys))
            << C.pcName;
        EXPECT_EQ(StreakLoops(arrPolys), C.arrLoops) << C.pcName;
    }
}

TEST(LightStreakOutlines, CentreNormalAndTheVertexLimit)
{
    // One triangle: the centre is the mean of its corners; the normals are
    // summed and normalised.
    SStreakMesh                   Triangle = MakeStreakMesh(3, {0, 1, 2});
    bTObjArray<eSLightStreakPoly> arrPolys;
    ASSERT_TRUE(eCLightStreaks_PS::ExtractLightStreakPolys(Triangle.m_arrPositions, Triangle.m_arrNormals,
                                                           Triangle.m_arrIndices, arrPolys));
    ASSERT_EQ(arrPolys.GetCount(), 1);
    // Three corners and the closing copy.
    EXPECT_EQ(arrPolys[0].m_arrPoints.GetCount(), 4);
    EXPECT_NEAR(arrPolys[0].m_vecCenter.GetX(), 1.0f, 1e-6f);
    // The z values are 0, 1 and 4, and their mean is 5/3. The closing copy must not count: with it
    // the x mean would be 3/4 instead of 1.
    EXPECT_NEAR(arrPolys[0].m_vecCenter.GetZ(), 5.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(arrPolys[0].m_vecNormal.GetY(), 1.0f, 1e-6f);

    // Without normals the loop takes its outline's: the corners (0, 0, 0),
    // (1, 0, 1), (2, 0, 4) in this order turn about -y; a loop along a line
    // has none and takes +y.
    struct Case
    {
        char const *          pcName;
        std::vector<bCVector> arrPositions;
        bCVector              vecNormal;
    };
    // For the first case the cross product of (1, 0, 1) and (2, 0, 4) has y = 1 * 2 - 1 * 4 = -2,
    // hence -y. In the second case the cross product is zero and cannot be normalised, which is
    // why a fixed direction is needed.
    std::vector<Case> const arrCases = {
        {"turning", {bCVector(0, 0, 0), bCVector(1, 0, 1), bCVector(2, 0, 4)}, bCVector(0, -1, 0)},
        {"along a line", {bCVector(0, 0, 0), bCVector(1, 0, 0), bCVector(2, 0, 0)}, bCVector(0, 1, 0)},
    };
    for (Case const & C : arrCases)
    {
        // The same array goes into every call and still holds one polygon afterwards, so the
        // result replaces the old content and is not added to it.
        ASSERT_TRUE(eCLightStreaks_PS::ExtractLightStreakPolys(C.arrPositions, {}, {0, 1, 2}, arrPolys)) << C.pcName;
        ASSERT_EQ(arrPolys.GetCount(), 1) << C.pcName;
        for (TSI32 a = 0; a < 3; ++a)
            EXPECT_NEAR(arrPolys[0].m_vecNormal[a], C.vecNormal[a], 1e-6f) << C.pcName << " axis " << a;
    }

    // 65,535 vertices are taken; one more gives no polygons and leaves the
    // array as it was.
    std::vector<bCVector> arrMany(65535, bCVector(0.0f, 0.0f, 0.0f));
    // Only three corners need distinct places. Vertex 65534, the highest index of the accepted
    // mesh, stays at the origin and is used together with 0 and 1.
    arrMany[1] = bCVector(1.0f, 0.0f, 0.0f);
    arrMany[2] = bCVector(0.0f, 0.0f, 1.0f);
    EXPECT_TRUE(eCLightStreaks_PS::ExtractLightStreakPolys(arrMany, {}, {0, 1, 65534}, arrPolys));
    EXPECT_EQ(arrPolys.GetCount(), 1);
    arrMany.push_back(bCVector(0.0f, 0.0f, 0.0f));
    // The triangle 0, 1, 2 is a proper one, so only the number of vertices can be the reason for
    // the refusal.
    EXPECT_FALSE(eCLightStreaks_PS::ExtractLightStreakPolys(arrMany, {}, {0, 1, 2}, arrPolys));
    // The one polygon is still that of the accepted call.
    EXPECT_EQ(arrPolys.GetCount(), 1);
}

namespace
{
    class eCTestLightStreaks : public eCLightStreaks_PS
    {
    public:
        using eCLightStreaks_PS::CreateLightStreakPolys;
    };

    void WriteStreakTestVector(bCMemoryStream & a_Stream, TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ)
    {
        // Three floats without padding, 12 bytes written in one go.
        TSF32 const arrXYZ[3] = {a_fX, a_fY, a_fZ};
        a_Stream.Write(arrXYZ, sizeof(arrXYZ));
    }

    // A block of one polygon of two points and a box; a_u32Polys and
    // a_u32Points are what it announces.
    void WriteBlock(bCMemoryStream & a_Stream, TSU16 a_u16Version, TSU32 a_u32Polys, TSU32 a_u32Points, bool a_bBox)
    {
        // The layout is a 16-bit version, a 32-bit polygon count, then for the polygon its normal,
        // centre, one byte, a 32-bit point count and the points, and last the two corners of the
        // box. With the box that makes 2 + 4 + 12 + 12 + 1 + 4 + 24 + 24 = 83 bytes, and 59
        // without it.
        a_Stream.Write(a_u16Version);
        a_Stream.Write(a_u32Polys);
        WriteStreakTestVector(a_Stream, 0.0f, 1.0f, 0.0f);
        WriteStreakTestVector(a_Stream, 0.5f, 0.0f, 0.0f);
        // The cast keeps this field one byte wide. A wider value would shift everything after it.
        a_Stream.Write(static_cast<TSU8>(1));
        // The announced count may differ from the two points that follow; that is how the damaged
        // blocks are made.
        a_Stream.Write(a_u32Points);
        WriteStreakTestVector(a_Stream, 0.0f, 0.0f, 0.0f);
        WriteStreakTestVector(a_Stream, 1.0f, 0.0f, 0.0f);
        if (a_bBox)
        {
            WriteStreakTestVector(a_Stream, -1.0f, -2.0f, -3.0f);
            WriteStreakTestVector(a_Stream, 4.0f, 5.0f, 6.0f);
        }
    }

    std::vector<TSU8> StreakBlockBytes(bCMemoryStream & a_Stream)
    {
        TSU32 const u32Size = static_cast<TSU32>(a_Stream.GetSize());
        // After writing, the stream stands at its end, so it is set back before the bytes are
        // fetched.
        a_Stream.SetPosition(0, bEStreamSeekMode_Begin);
        TSU8 const * pBytes = a_Stream.GetBuffer(u32Size);
        // The bytes are copied into a vector of their own, so two streams can be compared as a
        // whole.
        return pBytes ? std::vector<TSU8>(pBytes, pBytes + u32Size) : std::vector<TSU8>();
    }
} // namespace

TEST(LightStreaksBlock, ReadsAnyVersionAndWritesItBackAsVersionOne)
{
    bCMemoryStream Stream;
    // Version 7 is not the version the component writes, yet the rest of the block is read in the
    // same way.
    WriteBlock(Stream, 7, 1, 2, true);
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    eCLightStreaks_PS Streaks;
    ASSERT_TRUE(Streaks.OnRead(Stream));
    ASSERT_EQ(Streaks.GetLightStreakPolys().GetCount(), 1);
    // The two points come back as they were stored; reading adds no closing copy.
    EXPECT_EQ(Streaks.GetLightStreakPolys()[0].m_arrPoints.GetCount(), 2);
    EXPECT_EQ(Streaks.GetLightStreakPolys()[0].m_vecCenter, bCVector(0.5f, 0.0f, 0.0f));
    bCBox Box;
    Streaks.GetBoundary(Box, TSFalse);
    EXPECT_EQ(Box.GetMin(), bCVector(-1.0f, -2.0f, -3.0f));
    EXPECT_EQ(Box.GetMax(), bCVector(4.0f, 5.0f, 6.0f));

    bCMemoryStream Written;
    ASSERT_TRUE(Streaks.OnWrite(Written));
    bCMemoryStream Expected;
    WriteBlock(Expected, 1, 1, 2, true);
    // Comparing bytes covers the field order, the widths, the counts and the box at once. Only the
    // version differs from what was read.
    EXPECT_EQ(StreakBlockBytes(Written), StreakBlockBytes(Expected));

    // A copy holds polygons of its own.
    eCLightStreaks_PS Copy(Streaks);
    ASSERT_EQ(Copy.GetLightStreakPolys().GetCount(), 1);
    // Different addresses show that the points were copied. If the copy shared them, changing or
    // destroying one component would affect the other.
    EXPECT_NE(&Copy.GetLightStreakPolys()[0].m_arrPoints[0], &Streaks.GetLightStreakPolys()[0].m_arrPoints[0]);
    Copy.GetBoundary(Box, TSFalse);
    EXPECT_EQ(Box.GetMax(), bCVector(4.0f, 5.0f, 6.0f));
}

TEST(LightStreaksBlock, ACountTheBytesCannotHoldFailsTheBlockAndLeavesNoPolygons)
{
    struct Case
    {
        char const * pcName;
        TSU32        u32Polys;
        TSU32        u32Points;
        bool         bBox;
    };
    // 1000 points would take 12,000 bytes where only 48 are left, the two points and the box. In
    // the case without a box the polygon itself is complete, and the block fails all the same.
    Case const arrCases[] = {
        {"more polygons than bytes", 1000, 2, true},
        {"polygons above the cap", 70000, 2, true},
        {"more points than bytes", 1, 1000, true},
        {"points above the cap", 1, 0xFFFFFFFFu, true},
        {"no box", 1, 2, false},
    };
    for (Case const & C : arrCases)
    {
        // A component that held polygons before.
        bCMemoryStream Good;
        WriteBlock(Good, 1, 1, 2, true);
        Good.SetPosition(0, bEStreamSeekMode_Begin);
        eCLightStreaks_PS Streaks;
        // The polygon read here has to vanish too: a failed read leaves neither the old content
        // nor the part it had read before the failure.
        ASSERT_TRUE(Streaks.OnRead(Good));

        bCMemoryStream Stream;
        WriteBlock(Stream, 1, C.u32Polys, C.u32Points, C.bBox);
        Stream.SetPosition(0, bEStreamSeekMode_Begin);
        EXPECT_FALSE(Streaks.OnRead(Stream)) << C.pcName;
        EXPECT_EQ(Streaks.GetLightStreakPolys().GetCount(), 0) << C.pcName;
    }
}

TEST(LightStreaksComponent, DefaultsAndTheReactionsToChanges)
{
    // The component is reference counted, so the test gives up its reference at the end and does
    // not delete the object.
    eCTestLightStreaks * pStreaks = new eCTestLightStreaks;
    pStreaks->PostInitializeProperties();
    EXPECT_EQ(pStreaks->GetPropertySetType(), eEPropertySetType_LightStreaks);
    EXPECT_EQ(pStreaks->GetVersion(), 1);
    EXPECT_EQ(pStreaks->GetMaxLenght(), 200.0f);
    EXPECT_EQ(pStreaks->GetMinLenght(), 100.0f);
    EXPECT_EQ(pStreaks->GetInnerConeScale(), 0.5f);
    EXPECT_EQ(pStreaks->GetInnerLenghtScale(), 0.8f);
    EXPECT_EQ(pStreaks->GetOuterConeScale(), 1.1f);
    EXPECT_TRUE(pStreaks->IsVisual());
    // The names are matched as text, so the spelling "Lenght" belongs to the interface and has to
    // stay as it is.
    for (char const * pcName : {"Mesh", "MaxLenght", "MinLenght", "MaterialResource", "InnerConeScale",
                                "InnerLenghtScale", "OuterConeScale", "SupportPointLights"})
        EXPECT_NE(eCLightStreaks_PS::GetThisType().FindPropertyTemplate(bCString(pcName)), nullptr) << pcName;

    bCMemoryStream Stream;
    WriteBlock(Stream, 1, 1, 2, true);
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    // Gives the component one polygon and a known box, so that the changes below have something to
    // keep or to lose.
    ASSERT_TRUE(pStreaks->OnRead(Stream));

    // A length or a scale drops what the draws are built from; the
    // polygons stay. So does a mesh name read from a stream.
    TSU32 u32Drops = pStreaks->GetBufferDropCount();
    pStreaks->SetMaxLenght(50.0f);
    pStreaks->SetInnerConeScale(0.25f);
    // TSTrue marks the change as one that comes from a stream. Such a mesh name does not reload
    // the mesh, so the polygons already present survive it.
    pStreaks->NotifyPropertyValueChangedExitEx("Mesh", TSTrue);
    // Three changes, three drops, one for each. The counter is compared with its value before,
    // since earlier steps may have raised it.
    EXPECT_EQ(pStreaks->GetBufferDropCount(), u32Drops + 3);
    EXPECT_EQ(pStreaks->GetLightStreakPolys().GetCount(), 1);

    // A mesh that cannot be loaded: the line goes to the silent output,
    // the polygons are gone and the boundary stays.
    std::vector<std::string>         arrHeard;
    // A lambda without captures can serve as a plain function pointer, so the list travels as the
    // context argument.
    bSEmptyDebugOutputListener const Listener = {
        [](void * a_pContext, TSI32, char const * a_pcText)
        { static_cast<std::vector<std::string> *>(a_pContext)->push_back(a_pcText); },
        &arrHeard};
    bSEmptyDebugOutputListener const Old = g_SetEmptyDebugOutputListener(Listener);
    pStreaks->SetMesh(bCMeshResourceString(bCString("no_such_mesh")));
    // The old listener goes back right after the call, because the new one points at a local list
    // that ends with this test.
    g_SetEmptyDebugOutputListener(Old);
    EXPECT_EQ(arrHeard,
              (std::vector<std::string>{
                  "eCLightStreaks_PS::CreateLightStreakPolys - Could not load mesh resource 'no_such_mesh'!"}));
    // In contrast to the stream case above, setting the mesh extracts the polygons anew, and a
    // failed load leaves none.
    EXPECT_EQ(pStreaks->GetLightStreakPolys().GetCount(), 0);
    bCBox Box;
    pStreaks->GetBoundary(Box, TSFalse);
    EXPECT_EQ(Box.GetMax(), bCVector(4.0f, 5.0f, 6.0f));

    // A material that does not exist clears the material.
    pStreaks->SetMaterialResource(bCString("no_such_material"));
    EXPECT_EQ(pStreaks->GetMaterial(), nullptr);
    pStreaks->ReleaseReference();
}

// --- the strips ---------------------------------------------------------------------------------

namespace
{
    // A block of polygons with the given point counts: point p of polygon k
    // at (p + 1, k, 0), normal (0, 1, 0), centre at the origin.
    void WriteStreakPolygons(bCMemoryStream & a_Stream, std::vector<TSU32> const & a_arrCounts)
    {
        // The same layout as in WriteBlock, with any number of polygons and a fixed box that does
        // not depend on the points.
        a_Stream.Write(static_cast<TSU16>(1));
        a_Stream.Write(static_cast<TSU32>(a_arrCounts.size()));
        for (size_t k = 0; k < a_arrCounts.size(); ++k)
        {
            WriteStreakTestVector(a_Stream, 0.0f, 1.0f, 0.0f);
            WriteStreakTestVector(a_Stream, 0.0f, 0.0f, 0.0f);
            a_Stream.Write(static_cast<TSU8>(1));
            a_Stream.Write(a_arrCounts[k]);
            // x starts at 1, so no point lies on the centre. A point at the origin would not move
            // when it is scaled about it, and the cone scales could not be checked. The outline is
            // not closed here.
            for (TSU32 p = 0; p < a_arrCounts[k]; ++p)
                WriteStreakTestVector(a_Stream, static_cast<TSF32>(p + 1), static_cast<TSF32>(k), 0.0f);
        }
        WriteStreakTestVector(a_Stream, -1.0f, -1.0f, -1.0f);
        WriteStreakTestVector(a_Stream, 1.0f, 1.0f, 1.0f);
    }

    class LightStreaksDrawing : public GfxAdminTest
    {
    protected:
        void SetUp() override
        {
            GfxAdminTest::SetUp();
            // The buffers are created on a device, so one has to exist before a test calls
            // CreateBuffers.
            CreateDevice();
        }

        // A component holding polygons of the given point counts, with its
        // default lengths and scales.
        eCLightStreaks_PS * NewStreaks(std::vector<TSU32> const & a_arrCounts)
        {
            // The caller takes over the one reference and has to release it.
            eCLightStreaks_PS * pStreaks = new eCLightStreaks_PS;
            pStreaks->PostInitializeProperties();
            bCMemoryStream Stream;
            WriteStreakPolygons(Stream, a_arrCounts);
            Stream.SetPosition(0, bEStreamSeekMode_Begin);
            EXPECT_TRUE(pStreaks->OnRead(Stream));
            return pStreaks;
        }

        static std::vector<TSU16> Indices(eCLightStreaks_PS & a_Streaks)
        {
            eCGfxShared::eSGfxIndexBufDesc Desc;
            a_Streaks.GetIndexData()->GetBufferDescription(Desc);
            TSU8 * pBytes = nullptr;
            EXPECT_EQ(a_Streaks.GetIndexData()->LockBuffer(0, 0, 0, &pBytes), bEResult_Ok);
            TSU16 const *      pIndices = reinterpret_cast<TSU16 const *>(pBytes);
            // The description gives the size in bytes, and an index takes two. The copy is made
            // while the buffer is locked, as the pointer is not to be used after unlocking.
            std::vector<TSU16> arrIndices(pIndices, pIndices + Desc.m_u32Size / 2);
            a_Streaks.GetIndexData()->UnlockBuffer();
            return arrIndices;
        }
        static std::vector<eSLightStreakVertex> Vertices(eCLightStreaks_PS & a_Streaks)
        {
            eCGfxShared::eSGfxVertexBufDesc Desc;
            a_Streaks.GetVertexData()->GetBufferDescription(Desc);
            TSU8 * pBytes = nullptr;
            EXPECT_EQ(a_Streaks.GetVertexData()->LockBuffer(0, 0, 0, &pBytes), bEResult_Ok);
            eSLightStreakVertex const *      pVertices = reinterpret_cast<eSLightStreakVertex const *>(pBytes);
            // The count comes from the stride of 44 bytes while the pointer steps by the size of
            // the struct, so both have to stay equal or the copy runs wrong.
            std::vector<eSLightStreakVertex> arrVertices(pVertices, pVertices + Desc.m_u32Size / 44);
            a_Streaks.GetVertexData()->UnlockBuffer();
            return arrVertices;
        }
    };
} // namespace

TEST_F(LightStreaksDrawing, EachPolygonIsOneStripOfBothBandsJoinedByFourDegenerateIndices)
{
    struct Case
    {
        char const *       pcName;
        std::vector<TSU32> arrCounts;
        TSU32              u32Vertices;
        TSU32              u32Indices;
    };
    // A polygon of m points gives 4m vertices, a near and a far one per point in each of two
    // bands, and 4m + 4 indices, the four being the bridge between the bands. Four points make 16
    // and 20. Four and five make 16 + 20 = 36 vertices and 20 + 4 + 24 = 48 indices, with another
    // bridge between the polygons.
    std::vector<Case> const arrCases = {
        {"a triangle's outline", {4}, 16, 20},
        {"four and five points", {4, 5}, 36, 48},
        {"a point alone makes no band", {1, 4}, 16, 20},
    };
    for (Case const & C : arrCases)
    {
        eCLightStreaks_PS * pStreaks = NewStreaks(C.arrCounts);
        ASSERT_TRUE(pStreaks->CreateBuffers()) << C.pcName;
        eCGfxShared::eSGfxVertexBufDesc VertexDesc;
        pStreaks->GetVertexData()->GetBufferDescription(VertexDesc);
        EXPECT_EQ(VertexDesc.m_u32Size, C.u32Vertices * 44) << C.pcName;
        EXPECT_EQ(VertexDesc.m_u32Stride, 44u) << C.pcName;
        EXPECT_EQ(VertexDesc.m_u32Usage, 8u) << C.pcName;
        EXPECT_EQ(VertexDesc.m_enuPool, eCGfxShared::eEPoolType_Managed) << C.pcName;
        eCGfxShared::eSGfxIndexBufDesc IndexDesc;
        pStreaks->GetIndexData()->GetBufferDescription(IndexDesc);
        EXPECT_EQ(IndexDesc.m_u32Size, C.u32Indices * 2) << C.pcName;
        EXPECT_EQ(IndexDesc.m_u32Format, 101u) << C.pcName;
        eCGfxShared::eSGfxDrawCallDesc DrawCall;
        pStreaks->GetVisual()->GetDrawCallDescription(DrawCall);
        EXPECT_EQ(DrawCall.m_enuPrimitiveType, eCGfxShared::eEPrimitiveType_TriangleStrip) << C.pcName;
        // In a strip every index after the first two adds a triangle, degenerate ones included: 20
        // indices give 18.
        EXPECT_EQ(DrawCall.m_u32PrimitiveCount, C.u32Indices - 2) << C.pcName;
        EXPECT_EQ(DrawCall.m_u32VertexCount, C.u32Vertices) << C.pcName;
        // Starts with a value other than the expected one, so a call that writes nothing cannot
        // pass.
        eCGfxShared::eECullingMode enuCulling = eCGfxShared::eECullingMode_None;
        pStreaks->GetVisual()->GetCullingMode(enuCulling);
        EXPECT_EQ(enuCulling, eCGfxShared::eECullingMode_CW) << C.pcName;
        std::vector<TSU16> const arrIndices = Indices(*pStreaks);
        // Outer band 0 ... 2m - 1, the bridge, the inner band.
        EXPECT_EQ(arrIndices[7], 7u) << C.pcName;
        // The bridge repeats vertices, so the triangles across the gap, such as 7, 7, 8 and 8, 8,
        // 9, have no area and draw nothing.
        EXPECT_EQ((std::vector<TSU16>(arrIndices.begin() + 8, arrIndices.begin() + 12)),
                  (std::vector<TSU16>{7, 8, 8, 9}))
            << C.pcName;
        // The inner band starts at position 12. A strip turns every second triangle round, so with
        // culling on a band has to start at an even position to face the same way as the first; a
        // bridge of three or five indices would break this.
        EXPECT_EQ(arrIndices[12], 8u) << C.pcName;
        // Only here does a second polygon follow at position 20. With the counts 1 and 4 the
        // single point adds nothing, and the strip ends there.
        if (C.arrCounts.size() == 2 && C.arrCounts[0] == 4)
        {
            EXPECT_EQ((std::vector<TSU16>(arrIndices.begin() + 20, arrIndices.begin() + 24)),
                      (std::vector<TSU16>{15, 16, 16, 17}))
                << "the bridge to the second polygon";
        }
        pStreaks->ReleaseReference();
    }
}

TEST_F(LightStreaksDrawing, TheBandsReachOutAndInFromTheOutlineWithTheirLengthsAndPhase)
{
    eCLightStreaks_PS * pStreaks = NewStreaks({5});
    ASSERT_TRUE(pStreaks->CreateBuffers());
    std::vector<eSLightStreakVertex> const arrVertices = Vertices(*pStreaks);
    // Five points, four vertices each: 0 to 9 are the outer band and 10 to 19 the inner one. Even
    // numbers are near vertices on the outline, odd ones the far vertices beside them.
    ASSERT_EQ(arrVertices.size(), 20u);
    eSLightStreakVertex const & Near = arrVertices[0];
    eSLightStreakVertex const & Far  = arrVertices[1];
    EXPECT_EQ(Near.m_u32Color, 0xFFFFFFFFu);
    // The same white with an alpha of 0, so the streak fades out towards its far end.
    EXPECT_EQ(Far.m_u32Color, 0x00FFFFFFu);
    EXPECT_EQ(Near.m_arrPosition[0], 1.0f);
    EXPECT_NEAR(Far.m_arrPosition[0], 1.1f, 1e-6f) << "the outer far ring: OuterConeScale about the centre";
    EXPECT_EQ(Near.m_arrTexCoord[1], 0.0f);
    EXPECT_EQ(Far.m_arrTexCoord[1], 1.0f);
    EXPECT_EQ(Near.m_arrNormal[1], 1.0f);
    EXPECT_EQ(Near.m_arrNormal[3], 0.0f);
    // The fourth component of the normal carries the length, 0 at the near end. It may lie
    // anywhere between the minimum and the maximum, so the test bounds it and then uses the value
    // found for the inner band.
    TSF32 const fLength = Far.m_arrNormal[3];
    EXPECT_GE(fLength, 100.0f);
    EXPECT_LE(fLength, 200.0f);
    EXPECT_GE(Near.m_fPhase, 0.0f);
    EXPECT_LE(Near.m_fPhase, 3.1416f);
    // u alternates from point to point; with five points the inner band,
    // which walks the points backwards, starts with u = 1.
    EXPECT_EQ(arrVertices[2].m_arrTexCoord[0], 1.0f);
    EXPECT_EQ(arrVertices[10].m_arrTexCoord[0], 1.0f);
    EXPECT_EQ(arrVertices[10].m_arrPosition[0], 5.0f);
    // The inner band begins at the last point, x = 5, and 5 * 0.5 = 2.5.
    EXPECT_NEAR(arrVertices[11].m_arrPosition[0], 2.5f, 1e-6f) << "the inner far ring: InnerConeScale";
    EXPECT_NEAR(arrVertices[11].m_arrNormal[3], fLength * 0.8f, 1e-3f);
    for (eSLightStreakVertex const & Vertex : arrVertices)
        EXPECT_EQ(Vertex.m_fPhase, Near.m_fPhase);

    // A length drops the buffers; the next build draws new ones.
    pStreaks->SetMaxLenght(300.0f);
    // Only the buffers go. The visual stays, and CreateBuffers can be called again at once.
    EXPECT_EQ(pStreaks->GetVertexData(), nullptr);
    EXPECT_NE(pStreaks->GetVisual(), nullptr);
    ASSERT_TRUE(pStreaks->CreateBuffers());
    pStreaks->ReleaseReference();
}

TEST_F(LightStreaksDrawing, NoPolygonsOrTooManyVerticesBuildNothing)
{
    eCLightStreaks_PS * pEmpty = NewStreaks({});
    // With nothing to draw, the build answers false and leaves no empty buffer behind.
    EXPECT_FALSE(pEmpty->CreateBuffers());
    EXPECT_EQ(pEmpty->GetVertexData(), nullptr);
    pEmpty->ReleaseReference();

    // 16,384 points make 65,536 vertices, the most 16-bit indices address;
    // one more point is refused with one trace line.
    eCLightStreaks_PS * pFull = NewStreaks({16384});
    // 16,384 * 4 = 65,536 vertices, so the highest index is 65,535, the last value that fits 16
    // bits.
    EXPECT_TRUE(pFull->CreateBuffers());
    pFull->ReleaseReference();
    // The counter is shared by all components and may already have been raised, so only the
    // difference is checked.
    TSI32 const         iReports = eCLightStreaks_PS::GetOversizeReports();
    eCLightStreaks_PS * pOver    = NewStreaks({16384, 1, 1});
    EXPECT_TRUE(pOver->CreateBuffers()) << "points alone add nothing";
    pOver->ReleaseReference();
    pOver = NewStreaks({16383, 2});
    // 16,383 * 4 + 2 * 4 = 65,540 vertices. Each polygon would fit by itself, so the limit is on
    // the sum.
    EXPECT_FALSE(pOver->CreateBuffers());
    EXPECT_EQ(pOver->GetVertexData(), nullptr);
    EXPECT_EQ(eCLightStreaks_PS::GetOversizeReports(), iReports + 1);
    pOver->ReleaseReference();
}

// --- from a mesh resource ---------------------------------------------------------------------

namespace
{
    // Opens the step that takes a loaded mesh, so the test can hand one over without going through
    // a resource name.
    class eCMeshLightStreaks : public eCLightStreaks_PS
    {
    public:
        using eCLightStreaks_PS::CreateLightStreakPolys;
    };

    class LightStreaksMesh : public GfxObjectTest
    {
    protected:
        // Writes the block into a memory stream and goes back to its start, because reading begins
        // at the current position. The result is returned so that the test can stop on a failure.
        bool Load(eCMeshResource2 & a_Mesh, SMeshBlock const & a_Block)
        {
            std::string const strBlock = a_Block.Version2();
            bCMemoryStream    Stream;
            Stream.Write(strBlock.data(), static_cast<TSU32>(strBlock.size()));
            Stream.Seek(0, bEStreamSeekMode_Begin);
            return a_Mesh.ReadDataBlock(Stream, eCMeshResource2::GetClassDataRevision(), bCString("streaks._xmsh"));
        }
    };
} // namespace

TEST_F(LightStreaksMesh, TheOutlineIsReadThroughTheMeshsPositionAndIndexViews)
{
    // A quad in the xz plane, without a normal stream.
    std::vector<TSF32> const arrPositions = {0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1};
    std::vector<TSF32> const arrUVs(8, 0.0f);
    eCMeshResource2          Mesh;
    // The two triangles share the edge 0-2, which therefore drops out and leaves the four outer
    // edges as one loop.
    ASSERT_TRUE(Load(Mesh, SMeshBlock::Triangles(arrPositions, arrUVs, {0, 1, 2, 0, 2, 3})));
    eCMeshLightStreaks Streaks;
    Streaks.CreateLightStreakPolys(&Mesh);
    ASSERT_EQ(Streaks.GetLightStreakPolys().GetCount(), 1);
    eSLightStreakPoly const & Poly = Streaks.GetLightStreakPolys()[0];
    ASSERT_EQ(Poly.m_arrPoints.GetCount(), 5);
    EXPECT_EQ(Poly.m_arrPoints[1], bCVector(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(Poly.m_arrPoints[4], Poly.m_arrPoints[0]);
    // The mean of 0, 1, 1 and 0. Counting the closing copy would give 0.4.
    EXPECT_NEAR(Poly.m_vecCenter.GetX(), 0.5f, 1e-6f);
    EXPECT_NEAR(Poly.m_vecCenter.GetZ(), 0.5f, 1e-6f);
    // The outline 0, 1, 2, 3 turns about -y.
    EXPECT_NEAR(Poly.m_vecNormal.GetY(), -1.0f, 1e-6f);
}
