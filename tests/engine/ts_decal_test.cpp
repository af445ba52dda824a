// Decals: the plane clipper, the mesh clipper's back-face test and its
// defaults for streams a mesh lacks, the box and projector forms cut from
// an entity's mesh, the admin's list and queue order, and its ray
// projection in a scene of floor meshes.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_frustum.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_ray.h"
#include "bedrock/math/ts_vector2.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/app/ts_startupcomponents.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "engine/components/illumination/ts_illuminated_ps.h"
#include "engine/components/mesh/ts_mesh_ps.h"
#include "engine/components/particles/ts_decal.h"
#include "engine/components/particles/ts_decal_ps.h"
#include "engine/components/particles/ts_decaladmin.h"
#include "engine/components/resource/ts_imageresource2.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/resource/ts_resourcemodule2.h"
#include "engine/components/scene/core/ts_entitydynamiccontext.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/components/shadermaterial/objects/version/ts_shaderversionbase.h"
#include "engine/components/shadermaterial/ts_shadermaterialillumination.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_frustumelementitem.h"
#include "engine/core/ts_timer.h"
#include "tests/engine/ts_enginetesting.h"
#include "tests/engine/ts_gfxtesting.h"
#include "tests/engine/ts_meshpstesting.h"
#include "tests/engine/ts_meshtesting.h"
#include "tests/engine/ts_resourcetesting.h"
#include "ts_geometrytesting.h"
#include "winframe/ts_testfolder.h"
#include "winframe/ts_virtualfilesystem.h"

namespace
{
    // The using declarations make the protected clipping steps callable, so the tests can drive a
    // single stage (one plane, six planes, one polygon, a candidate list) without an entity or a
    // mesh. The class adds no state and overrides nothing, so the code under test is the decal's
    // own.
    class eCTestDecal : public eCDecal
    {
    public:
        using eCDecal::AddPolygon;
        using eCDecal::ClipMesh;
        using eCDecal::ClipPolygon;
        using eCDecal::ClipPolygonAgainstPlane;
        using eCDecal::Create;
    };

    // Opens up the admin's add and remove, so that the list test can pass in decals without
    // geometry. In the render tests the same list is filled by the decals themselves when a create
    // succeeds.
    class eCTestDecalAdmin : public eCDecalAdmin
    {
    public:
        using eCDecalAdmin::AddDecal;
        using eCDecalAdmin::RemoveDecal;
    };

    // Fills the first n slots of a fixed-size polygon; the caller passes n on as the count, and no
    // bound is checked here. The lightmap coordinate copies the corner's x and z, so a test can
    // tell whether attributes were blended with the same factor as the position: after a cut at x
    // = 0 the lightmap x must be 0 too.
    eCDecal::eSClipPolygon DecalPolygon(std::vector<bCVector> const & a_arrPoints, TSF32 a_fAlpha = 1.0f)
    {
        eCDecal::eSClipPolygon Polygon;
        for (size_t i = 0; i < a_arrPoints.size(); ++i)
        {
            Polygon.m_arrPositions[i] = a_arrPoints[i];
            Polygon.m_arrNormals[i]   = bCVector(0.0f, 1.0f, 0.0f);
            Polygon.m_arrTangents[i]  = bCVector(1.0f, 0.0f, 0.0f);
            Polygon.m_arrLightmap[i]  = bCVector2(a_arrPoints[i].GetX(), a_arrPoints[i].GetZ());
            Polygon.m_arrAlphas[i]    = a_fAlpha;
        }
        return Polygon;
    }

    // The unit box around the origin looking down: facing (0, -1, 0), side
    // (1, 0, 0), so c = facing x side = (0, 0, 1).
    bCFrustum DecalBox(bCVector const & a_vecSize = bCVector(2.0f, 2.0f, 2.0f))
    {
        // The sizes are full extents: 2 along the side, c and the facing puts the six faces at -1
        // and 1. The volume comes back with its planes' positive side towards the inside.
        bCFrustum Volume;
        eCDecal::GetBoxPlanes(bCVector(0.0f, 0.0f, 0.0f), bCVector(0.0f, -1.0f, 0.0f), bCVector(1.0f, 0.0f, 0.0f),
                              a_vecSize, Volume);
        return Volume;
    }
} // namespace

// Cuts each polygon by one plane and compares the corners in order, not only as a set. The walk
// begins with the edge from the last corner to the first. In the case with one corner out, the
// edge (1, 0, 2) to (-1, 0, 0) therefore gives its crossing (0, 0, 1) first, then (0, 0, 0) from
// the next edge, then the two corners kept.
TEST(DecalClipping, APlaneKeepsTheInsidePartOfEveryEdge)
{
    // The plane x >= 0.
    bCPlane const Plane(1.0f, 0.0f, 0.0f, 0.0f);
    struct Case
    {
        char const *          pcName;
        std::vector<bCVector> arrIn;
        std::vector<bCVector> arrOut;
    };
    std::vector<Case> const arrCases = {
        {"inside", {{1, 0, 0}, {2, 0, 0}, {1, 0, 1}}, {{1, 0, 0}, {2, 0, 0}, {1, 0, 1}}},
        // A vertex on the plane counts as inside.
        {"a vertex on the plane", {{0, 0, 0}, {2, 0, 0}, {1, 0, 1}}, {{0, 0, 0}, {2, 0, 0}, {1, 0, 1}}},
        {"all on the plane", {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}}},
        {"all outside", {{-1, 0, 0}, {-2, 0, 0}, {-1, 0, 1}}, {}},
        // One corner out: a quad, starting where the edge into the corner
        // leaves the plane.
        {"one corner out", {{-1, 0, 0}, {1, 0, 0}, {1, 0, 2}}, {{0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {1, 0, 2}}},
        // Two corners out: a smaller triangle.
        {"two corners out", {{-1, 0, 0}, {1, 0, 0}, {-1, 0, 2}}, {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}},
    };
    for (Case const & C : arrCases)
    {
        // All corners share the alpha 0.5, so a crossing must have it as well, whatever its blend
        // factor is. An alpha that is left out of the blend, or only copied for kept corners,
        // shows up on the new corners.
        eCDecal::eSClipPolygon const In = DecalPolygon(C.arrIn, 0.5f);
        eCDecal::eSClipPolygon       Out;
        TSI32 const iCount = eCTestDecal::ClipPolygonAgainstPlane(Plane, static_cast<TSI32>(C.arrIn.size()), In, Out);
        // The count has to be asserted before the loop, since the loop indexes the expected
        // corners with it.
        ASSERT_EQ(iCount, static_cast<TSI32>(C.arrOut.size())) << C.pcName;
        for (TSI32 i = 0; i < iCount; ++i)
        {
            for (TSI32 a = 0; a < 3; ++a)
                EXPECT_NEAR(Out.m_arrPositions[i][a], C.arrOut[i][a], 1e-6f) << C.pcName << " vertex " << i;
            // Attributes blend with the position.
            EXPECT_NEAR(Out.m_arrLightmap[i].GetX(), C.arrOut[i].GetX(), 1e-6f) << C.pcName << " vertex " << i;
            EXPECT_NEAR(Out.m_arrAlphas[i], 0.5f, 1e-6f) << C.pcName;
        }
    }
    // More than the clipper holds is refused.
    eCDecal::eSClipPolygon In = DecalPolygon({{1, 0, 0}, {2, 0, 0}, {1, 0, 1}});
    eCDecal::eSClipPolygon Out;
    // Only three corners are filled here, but the count is one above the limit. The clipper has to
    // refuse on the count alone, before it touches a corner, and return 0, the same answer it
    // gives for an empty polygon.
    EXPECT_EQ(eCTestDecal::ClipPolygonAgainstPlane(Plane, eCDecal::ms_iMaxPlaneClipVertices + 1, In, Out), 0);
    EXPECT_EQ(eCTestDecal::ClipPolygonAgainstPlane(Plane, 0, In, Out), 0);
}

TEST(DecalClipping, TheBoxPlanesAndTheSixPlaneClipInPlace)
{
    // Box at (10, 20, 30), 4 wide along the side, 6 along c, 2 deep.
    bCFrustum      Volume;
    bCVector const vecAt(10.0f, 20.0f, 30.0f);
    // The size is given as (side, c, depth) and halved around the centre. With (4, 6, 2) at (10,
    // 20, 30) the faces lie at x 8 and 12, z 27 and 33, y 19 and 21, which is where the cases
    // below place their points.
    eCDecal::GetBoxPlanes(vecAt, bCVector(0.0f, -1.0f, 0.0f), bCVector(1.0f, 0.0f, 0.0f), bCVector(4.0f, 6.0f, 2.0f),
                          Volume);
    struct Case
    {
        bCVector vecPoint;
        bool     bInside;
    };
    std::vector<Case> const arrCases = {
        {vecAt, true},
        {vecAt + bCVector(2.0f, 0.0f, 0.0f), true},   // on the side face
        {vecAt + bCVector(2.01f, 0.0f, 0.0f), false}, // past it
        {vecAt + bCVector(0.0f, 0.0f, 3.0f), true},   // on the c face
        {vecAt + bCVector(0.0f, 0.0f, -3.01f), false},
        {vecAt + bCVector(0.0f, 1.0f, 0.0f), true}, // on the back face
        {vecAt + bCVector(0.0f, -1.01f, 0.0f), false},
    };
    for (Case const & C : arrCases)
    {
        // A point is inside when its signed distance is zero or more for all six planes. The
        // comparison takes no tolerance: the face points are made of small whole numbers, which
        // floats hold exactly, so a point on a face must give exactly 0 and count as inside.
        bool bInside = true;
        for (TSI32 k = 0; k < 6; ++k)
        {
            bCPlane const & Plane = Volume.GetClippingPlane(k);
            bInside = bInside && Plane.GetNormal().GetDotProduct(C.vecPoint) + Plane.GetDistance() >= 0.0f;
        }
        EXPECT_EQ(bInside, C.bInside) << C.vecPoint.GetX() << " " << C.vecPoint.GetY() << " " << C.vecPoint.GetZ();
    }
    // A big triangle clipped by all six planes in place: its part inside
    // the 2 x 2 square of the unit box.
    bCFrustum const        Box     = DecalBox();
    // The triangle is still 6 units wide at z = 1, so it covers the whole 2 x 2 square and the cut
    // must have at least the square's four corners. The same object is passed as input and output,
    // which the clipper has to allow.
    eCDecal::eSClipPolygon Polygon = DecalPolygon({{-5, 0, -5}, {5, 0, -5}, {0, 0, 10}});
    TSI32 const            iCount  = eCTestDecal::ClipPolygon(Box, 3, Polygon, Polygon);
    ASSERT_GE(iCount, 4);
    ASSERT_LE(iCount, eCDecal::ms_iMaxClipVertices);
    // Only x and z are checked; the triangle lies flat at y = 0, halfway between the box's top and
    // bottom faces.
    for (TSI32 i = 0; i < iCount; ++i)
    {
        EXPECT_LE(std::abs(Polygon.m_arrPositions[i].GetX()), 1.0f + 1e-5f) << i;
        EXPECT_LE(std::abs(Polygon.m_arrPositions[i].GetZ()), 1.0f + 1e-5f) << i;
    }
    // A triangle outside the box leaves nothing.
    eCDecal::eSClipPolygon Far = DecalPolygon({{5, 0, 5}, {6, 0, 5}, {5, 0, 6}});
    EXPECT_EQ(eCTestDecal::ClipPolygon(Box, 3, Far, Far), 0);
}

TEST(DecalClipping, ACornerFarOutsideTheBoxLeavesEveryKeptCornerInside)
{
    // A box at (0.5, 0.5, 0.5), 0.5 each way, and a polygon with one corner
    // hundreds of thousands of units away: the crossings next to that
    // corner must still lie on the box's faces.
    bCFrustum      Volume;
    bCVector const vecAt(0.5f, 0.5f, 0.5f);
    eCDecal::GetBoxPlanes(vecAt, bCVector(0.0f, -1.0f, 0.0f), bCVector(1.0f, 0.0f, 0.0f), bCVector(0.5f, 0.5f, 0.5f),
                          Volume);
    // The fuzzer's polygon: the crossing next to the corner 824,468 away
    // once landed 0.006 outside the box.
    std::vector<bCVector> const arrPoints = {{-0.50390625f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f},
                                             {0.0f, 0.0f, 0.0f},         {0.855469167f, 0.0f, 0.0f},
                                             {824468.5625f, 0.0f, 0.5f}, {0.5f, 0.5f, 0.5f}};
    // The last corner is the box's centre and the only one inside; the others lie at y = 0, below
    // the box's floor at 0.25. The list also holds a repeated corner, an edge of no length. A
    // float near 824,468 moves in steps of 0.0625, so a crossing worked out from that end can miss
    // the face by far more than the 1e-6 allowed below.
    eCDecal::eSClipPolygon      Polygon   = DecalPolygon(arrPoints);
    TSI32 const iCount = eCTestDecal::ClipPolygon(Volume, static_cast<TSI32>(arrPoints.size()), Polygon, Polygon);
    // A polygon with area must remain, otherwise the loop would have nothing to check and the test
    // would pass on an empty result.
    ASSERT_GE(iCount, 3);
    for (TSI32 i = 0; i < iCount; ++i)
    {
        bCVector const vecD = Polygon.m_arrPositions[i] - vecAt;
        EXPECT_LE(std::abs(vecD.GetX()), 0.25f + 1e-6f) << i;
        EXPECT_LE(std::abs(vecD.GetY()), 0.25f + 1e-6f) << i;
        EXPECT_LE(std::abs(vecD.GetZ()), 0.25f + 1e-6f) << i;
    }
}

TEST(DecalClipping, PolygonsBecomeFansAndTheVertexLimitHolds)
{
    // Each polygon appends its own vertices, shared with no other polygon, and is cut into a fan
    // around its first one. The quad gives 0 1 2 and 0 2 3; the next polygon starts at base 4 and
    // gives 4 5 6. Indices are relative to the decal's vertex array, not to the polygon.
    eCTestDecal                  Decal;
    eCDecal::eSClipPolygon const Quad = DecalPolygon({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, 0.5f);
    ASSERT_TRUE(Decal.AddPolygon(4, Quad));
    // The same corners with a count of 3: only the first three are taken, the fourth is ignored.
    ASSERT_TRUE(Decal.AddPolygon(3, Quad));
    std::vector<TSU16> arrIndices;
    for (TSI32 i = 0; i < Decal.GetIndices().GetCount(); ++i)
        arrIndices.push_back(Decal.GetIndices()[i]);
    EXPECT_EQ(arrIndices, (std::vector<TSU16>{0, 1, 2, 0, 2, 3, 4, 5, 6}));
    ASSERT_EQ(Decal.GetVertices().GetCount(), 7);
    // The alpha goes into colour 1's alpha byte: 0.5 -> 127.
    EXPECT_EQ(Decal.GetVertices()[0].m_u32Color1, 0x7F000000u);
    // Alphas outside 0..1 are clamped.
    eCDecal::eSClipPolygon Bright = DecalPolygon({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}, 3.0f);
    // The two polygons before hold seven vertices, so this one's corners are vertices 7 to 9. The
    // alpha 3 must end up as 255 and the alpha -2 as 0; without the clamp the values would not fit
    // into the byte.
    Bright.m_arrAlphas[1]         = -2.0f;
    ASSERT_TRUE(Decal.AddPolygon(3, Bright));
    EXPECT_EQ(Decal.GetVertices()[7].m_u32Color1, 0xFF000000u);
    EXPECT_EQ(Decal.GetVertices()[8].m_u32Color1, 0x00000000u);
    // Fewer than three points add nothing.
    EXPECT_FALSE(Decal.AddPolygon(2, Quad));
    EXPECT_EQ(Decal.GetVertices().GetCount(), 10);

    // A decal never passes 65,535 vertices: 16,383 quads fill 65,532, one
    // more quad would pass, a triangle still fits.
    eCTestDecal Full;
    // The indices are 16 bits wide, which is where the limit comes from. 16,383 * 4 = 65,532
    // vertices; four more would make 65,536, three more give exactly 65,535 with 65,534 as the
    // highest index.
    for (TSI32 i = 0; i < 16383; ++i)
        ASSERT_TRUE(Full.AddPolygon(4, Quad));
    EXPECT_FALSE(Full.AddPolygon(4, Quad));
    EXPECT_TRUE(Full.AddPolygon(3, Quad));
    EXPECT_EQ(Full.GetVertices().GetCount(), 65535);
    // The last fan's base is the last vertex block's first vertex.
    EXPECT_EQ(Full.GetIndices()[Full.GetIndices().GetCount() - 3], 65532);
}

TEST(DecalMaterial, MaterialAndTextureClearEachOther)
{
    // The two resources are declared before the decal, so the decal is destroyed first and never
    // outlives what it points to.
    eCMaterialResource2 Material;
    eCImageResource2    Image;
    eCDecal             Decal;
    Decal.SetTexture(&Image);
    EXPECT_EQ(Decal.GetMaterialOrTexture(), &Image);
    Decal.SetMaterial(&Material);
    EXPECT_EQ(Decal.GetTexture(), nullptr);
    EXPECT_EQ(Decal.GetMaterialOrTexture(), &Material);
    // Null leaves the other as it is.
    Decal.SetTexture(nullptr);
    EXPECT_EQ(Decal.GetMaterial(), &Material);
    // The combined setter sorts the resource into the right slot by its type and then clears the
    // other, just as the two separate setters do.
    Decal.SetMaterialOrTexture(&Image);
    EXPECT_EQ(Decal.GetMaterial(), nullptr);
    EXPECT_EQ(Decal.GetTexture(), &Image);
    Decal.SetMaterialOrTexture(&Material);
    EXPECT_EQ(Decal.GetMaterial(), &Material);
    EXPECT_EQ(Decal.GetTexture(), nullptr);
    // None of the calls above touch the alpha or the dynamic flag, so these are the values a new
    // decal starts with: fully opaque and static.
    EXPECT_EQ(Decal.GetAlpha(), 1.0f);
    EXPECT_FALSE(Decal.IsDynamic());
}

namespace
{
    // A dynamic entity registers with the scene admin, so references to
    // it resolve; the dynamic flag is set by each test.
    class eCDecalTestEntity : public eCDynamicEntity
    {
    };

    // Selects which streams a test mesh carries besides its positions. With every flag left false
    // the mesh has positions only, which is what most tests use.
    struct SDecalMeshStreams
    {
        bool bNormals  = false;
        bool bTangents = false;
        bool bLightmap = false;
        bool bColors   = false;
    };

    // Positions (and the streams asked for) in one stream; normals (0, 1,
    // 0), tangents (0, 0, 1), lightmap coordinates (x, z), colour set 1
    // with alpha 0x40.
    SMeshBlock DecalMeshBlock(std::vector<bCVector> const & a_arrPositions, std::vector<TSU32> const & a_arrIndices,
                              SDecalMeshStreams const & a_Streams)
    {
        // The elements are laid out one after the other in stream 0, with the running offset
        // growing by 12 for three floats, 8 for two and 4 for a colour. With all streams on, the
        // offsets are 0, 12, 24, 36 and 44 and the stride is 48. The vertex loop below has to
        // write the streams in this same order, or each reader would pick up its neighbour's
        // bytes.
        SMeshBlock Block;
        TSU16      u16Offset = 0;
        Block.arrElements.push_back({0, u16Offset, 2, 0, 0, 0});
        u16Offset += 12;
        if (a_Streams.bNormals)
        {
            Block.arrElements.push_back({0, u16Offset, 2, 0, 3, 0});
            u16Offset += 12;
        }
        if (a_Streams.bTangents)
        {
            Block.arrElements.push_back({0, u16Offset, 2, 0, 6, 0});
            u16Offset += 12;
        }
        if (a_Streams.bLightmap)
        {
            Block.arrElements.push_back({0, u16Offset, 1, 0, 5, 6});
            u16Offset += 8;
        }
        if (a_Streams.bColors)
        {
            Block.arrElements.push_back({0, u16Offset, 4, 0, 10, 1});
            u16Offset += 4;
        }
        // After the last element the offset equals the size of one vertex, as there is no padding
        // between or behind the streams.
        Block.au32Strides[0] = u16Offset;
        for (bCVector const & vecAt : a_arrPositions)
        {
            for (TSI32 k = 0; k < 3; ++k)
                SMeshBlock::PutF32(Block.astrStreams[0], vecAt[k]);
            if (a_Streams.bNormals)
                for (TSF32 f : {0.0f, 1.0f, 0.0f})
                    SMeshBlock::PutF32(Block.astrStreams[0], f);
            if (a_Streams.bTangents)
                for (TSF32 f : {0.0f, 0.0f, 1.0f})
                    SMeshBlock::PutF32(Block.astrStreams[0], f);
            if (a_Streams.bLightmap)
            {
                SMeshBlock::PutF32(Block.astrStreams[0], vecAt.GetX());
                SMeshBlock::PutF32(Block.astrStreams[0], vecAt.GetZ());
            }
            // The three lower bytes are not zero on purpose: a decal that took over more than the
            // alpha would show them in its own colour.
            if (a_Streams.bColors)
                SMeshBlock::PutU32(Block.astrStreams[0], 0x40123456u);
        }
        Block.u32IndexFormat = 102;
        for (TSU32 u32Index : a_arrIndices)
            SMeshBlock::PutU32(Block.strIndices, u32Index);
        return Block;
    }

    // The first table starts the scene admin alone, so the geometry tests run with no decal admin
    // to register at; the second adds the decal admin behind the scene admin. MakeComponents
    // passes the number of entries by hand, so a new entry here needs a new count there.
    eSStartupComponent const g_arrDecalScene[]      = {{"eCSceneAdmin", &eCSceneAdmin::CreateObject}};
    eSStartupComponent const g_arrDecalSceneAdmin[] = {{"eCSceneAdmin", &eCSceneAdmin::CreateObject},
                                                       {"eCDecalAdmin", &eCDecalAdmin::CreateObject}};

    // Owns every mesh and entity its helpers hand out; tests get borrowed pointers and free
    // nothing themselves. Decals are not held here, so they should be locals of the test and gone
    // before TearDown takes their owners away.
    class DecalMesh : public GfxObjectTest
    {
    protected:
        void SetUp() override
        {
            GfxObjectTest::SetUp();
            // Owners resolve through the scene admin.
            m_pApplication = std::make_unique<eCTestApplication>();
            eCTestApplication::SetInitialised(TSTrue);
            MakeComponents(false);
        }
        // The scene admin, and the decal admin when asked for.
        void MakeComponents(bool a_bDecalAdmin)
        {
            // The old components are taken down before the new ones are made, so the derived
            // fixture can swap the set after the base SetUp. It must be called before any entity
            // is added, since entities register with the scene admin that is destroyed here.
            m_Components.Destroy();
            if (a_bDecalAdmin)
                m_Components.Create(g_arrDecalSceneAdmin, 2);
            else
                m_Components.Create(g_arrDecalScene, 1);
            ASSERT_NE(eCSceneAdmin::GetInstance(), nullptr);
        }
        // Takes things down in reverse order of use: first the entities, whose mesh sets point at
        // the meshes, then the meshes, then the scene admin the entities were registered with, and
        // the application last.
        void TearDown() override
        {
            for (eCDecalTestEntity * pEntity : m_arrEntities)
            {
                pEntity->Kill();
                pEntity->ReleaseReference();
            }
            for (eCMeshResource2 * pMesh : m_arrMeshes)
            {
                // LoadMesh set the state by hand, so it is also put back by hand after the data is
                // unloaded and before the mesh is deleted.
                pMesh->OnUnloadData();
                eCResource2TestAccess::SetState(*pMesh, eEResourceState_Unloaded);
                delete pMesh;
            }
            m_Components.Destroy();
            m_pApplication.reset();
            GfxObjectTest::TearDown();
        }
        eCMeshResource2 * LoadMesh(std::vector<bCVector> const & a_arrPositions,
                                   std::vector<TSU32> const &    a_arrIndices,
                                   SDecalMeshStreams const &     a_Streams = SDecalMeshStreams())
        {
            // The mesh does not get its arrays directly: they are written as a data block and read
            // back through the resource's own reader, so the decal sees streams as a loaded file
            // would give them. Writing leaves the stream at its end, hence the seek back to the
            // start.
            std::string const strBlock = DecalMeshBlock(a_arrPositions, a_arrIndices, a_Streams).Version2();
            bCMemoryStream    Stream;
            Stream.Write(strBlock.data(), static_cast<TSU32>(strBlock.size()));
            Stream.Seek(0, bEStreamSeekMode_Begin);
            eCMeshResource2 * pMesh = new eCMeshResource2;
            // Stored before the read is checked, so that TearDown frees the mesh even when the
            // block is refused.
            m_arrMeshes.push_back(pMesh);
            EXPECT_TRUE(pMesh->ReadDataBlock(Stream, eCMeshResource2::GetClassDataRevision(), bCString("decal._xmsh")));
            eCResource2TestAccess::SetState(*pMesh, eEResourceState_Loaded);
            // One sub-mesh spans all indices and vertices. Its ranges have to be complete before
            // UpdateSubMeshes, as a large mesh has its triangle hierarchy after that call.
            eCSubMesh & SubMesh = pMesh->AccessSubMeshes().AddNew();
            SubMesh.SetFirstIndex(0);
            SubMesh.SetIndexCount(static_cast<TSU32>(a_arrIndices.size()));
            SubMesh.SetFirstVertex(0);
            SubMesh.SetVertexCount(static_cast<TSU32>(a_arrPositions.size()));
            pMesh->UpdateSubMeshes();
            return pMesh;
        }
        // A null matrix stands for the identity, a null mesh gives an entity with a mesh set that
        // has no level of detail. The dynamic flag is written in both cases, so a static owner is
        // really static although its class is the dynamic entity.
        eCDecalTestEntity * AddEntity(eCMeshResource2 * a_pMesh, bCMatrix const * a_pWorld = nullptr,
                                      bool a_bEnableDecals = true, bool a_bDynamic = false)
        {
            eCDecalTestEntity * pEntity = new eCDecalTestEntity;
            pEntity->Create();
            bCMatrix matWorld;
            matWorld.SetIdentity();
            pEntity->SetWorldMatrix(a_pWorld ? *a_pWorld : matWorld);
            pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32Dynamic, a_bDynamic ? TSTrue : TSFalse);
            eCMesh_PS * pSet = new eCMesh_PS;
            pSet->PostInitializeProperties();
            pSet->SetEnableDecals(a_bEnableDecals ? TSTrue : TSFalse);
            if (a_pMesh)
                eCMesh_PSTestAccess::SetLoDs(*pSet, {a_pMesh});
            EXPECT_TRUE(pEntity->AddPropertySet(pSet));
            // Gives up the reference from new; from here on the entity that took the set keeps it
            // alive.
            pSet->ReleaseReference();
            m_arrEntities.push_back(pEntity);
            return pEntity;
        }

        std::unique_ptr<eCTestApplication> m_pApplication;
        eCStartupComponents                m_Components;
        std::vector<eCMeshResource2 *>     m_arrMeshes;
        std::vector<eCDecalTestEntity *>   m_arrEntities;
    };

    // A floor triangle facing up (+y) inside the unit box.
    std::vector<bCVector> const g_arrFloorTriangle = {{-0.5f, 0, -0.5f}, {0, 0, 0.5f}, {0.5f, 0, -0.5f}};
} // namespace

TEST_F(DecalMesh, TheBackFaceTestAndTheThreshold)
{
    // Triangles in the box with their unit normals; the decal faces -y.
    struct Case
    {
        char const *          pcName;
        std::vector<bCVector> arrCorners;
        TSF32                 fThreshold;
        bool                  bKept;
    };
    // Tilted about x by an angle whose cosine is 0.2 or 0.3.
    auto Tilted = [](TSF32 a_fCos)
    {
        // The normal is (0, cos, sin).
        TSF32 const fSin = std::sqrt(1.0f - a_fCos * a_fCos);
        // The cross product of the edges from the first corner is (0, cos / 2, sin / 2), so the
        // cosine against straight up is the argument itself. For 0.3 the sine is about 0.954 and
        // the middle corner lies at (0, -0.477, 0.15), well inside the box, so no clipping
        // interferes.
        return std::vector<bCVector>{{-0.5f, 0, 0}, {0, -fSin * 0.5f, a_fCos * 0.5f}, {0.5f, 0, 0}};
    };
    std::vector<Case> const arrCases = {
        {"facing the projector", g_arrFloorTriangle, 0.25f, true},
        {"facing away", {g_arrFloorTriangle[0], g_arrFloorTriangle[2], g_arrFloorTriangle[1]}, 0.0f, false},
        {"edge-on", {{-0.5f, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}}, -1.0f, false},
        {"degenerate", {{-0.5f, 0, 0}, {0, 0, 0}, {0.5f, 0, 0}}, -1.0f, false},
        {"cosine 0.3 over 0.25", Tilted(0.3f), 0.25f, true},
        {"cosine 0.2 under 0.25", Tilted(0.2f), 0.25f, false},
    };
    for (Case const & C : arrCases)
    {
        eCMeshResource2 *   pMesh   = LoadMesh(C.arrCorners, {0, 1, 2});
        eCDecalTestEntity * pEntity = AddEntity(pMesh);
        eCTestDecal         Decal;
        bool const          bMade = Decal.Create(bCVector(0.0f, 0.0f, 0.0f), bCVector(0.0f, -1.0f, 0.0f),
                                                 bCVector(1.0f, 0.0f, 0.0f), bCVector(2.0f, 2.0f, 2.0f), pEntity, C.fThreshold);
        // Create reports whether any geometry came out, so the return value and the vertex count
        // must agree in every case.
        EXPECT_EQ(bMade, C.bKept) << C.pcName;
        EXPECT_EQ(Decal.GetVertices().GetCount() > 0, C.bKept) << C.pcName;
    }
}

TEST_F(DecalMesh, DefaultsForStreamsTheMeshLacks)
{
    struct Case
    {
        char const *      pcName;
        SDecalMeshStreams Streams;
        bCVector          vecNormal;
        bCVector          vecTangent;
        bCVector2         vecLightmap; // of the first corner
        // The expected value repeats the float arithmetic instead of naming 0x40000000: 64 / 255 *
        // 255 may land just below 64, and the cast drops the fraction. A mesh without colours
        // counts as alpha 1, hence 0xFF.
        TSU32             u32Color1;
    };
    std::vector<Case> const arrCases = {
        // Facing (0, -1, 0) and the side (1, 0, 0) stand in.
        {"no streams", {}, {0, -1, 0}, {1, 0, 0}, {0, 0}, 0xFF000000u},
        // Colour 1 keeps the alpha byte only: 0x40 / 255, back to a byte.
        {"every stream",
         {true, true, true, true},
         {0, 1, 0},
         {0, 0, 1},
         {-0.5f, -0.5f},
         static_cast<TSU32>(static_cast<TSF32>(0x40) / 255.0f * 255.0f) << 24},
    };
    for (Case const & C : arrCases)
    {
        eCMeshResource2 *   pMesh   = LoadMesh(g_arrFloorTriangle, {0, 1, 2}, C.Streams);
        eCDecalTestEntity * pEntity = AddEntity(pMesh);
        eCTestDecal         Decal;
        ASSERT_TRUE(Decal.Create(bCVector(0.0f, 0.0f, 0.0f), bCVector(0.0f, -1.0f, 0.0f), bCVector(1.0f, 0.0f, 0.0f),
                                 bCVector(2.0f, 2.0f, 2.0f), pEntity, 0.25f))
            << C.pcName;
        // One triangle inside: its three vertices and one triangle.
        ASSERT_EQ(Decal.GetVertices().GetCount(), 3) << C.pcName;
        ASSERT_EQ(Decal.GetIndices().GetCount(), 3) << C.pcName;
        // The triangle lies wholly inside the box, so it comes through uncut and vertex 0 is still
        // the mesh's first corner at (-0.5, 0, -0.5). That is why the lightmap case expects (-0.5,
        // -0.5).
        eCDecal::eSDecalVertex const & Vertex = Decal.GetVertices()[0];
        for (TSI32 a = 0; a < 3; ++a)
        {
            EXPECT_NEAR(Vertex.m_vecNormal[a], C.vecNormal[a], 1e-6f) << C.pcName;
            EXPECT_NEAR(Vertex.m_vecTangent[a], C.vecTangent[a], 1e-6f) << C.pcName;
        }
        EXPECT_NEAR(Vertex.m_vecLightmapCoord.GetX(), C.vecLightmap.GetX(), 1e-6f) << C.pcName;
        EXPECT_NEAR(Vertex.m_vecLightmapCoord.GetY(), C.vecLightmap.GetY(), 1e-6f) << C.pcName;
        EXPECT_EQ(Vertex.m_u32Color1, C.u32Color1) << C.pcName;
        EXPECT_EQ(Vertex.m_u32Color0, eCDecal::ms_u32CreatedColor) << C.pcName;
    }
}

TEST_F(DecalMesh, TextureCoordinatesOfTheBoxForm)
{
    // A floor quad of 4 x 4 around (10, 0, 0), the box 2 x 2 there: the
    // decal is the box's square.
    std::vector<bCVector> const arrQuad = {{8, 0, -2}, {8, 0, 2}, {12, 0, 2}, {12, 0, -2}};
    eCMeshResource2 *           pMesh   = LoadMesh(arrQuad, {0, 1, 2, 0, 2, 3});
    eCDecalTestEntity *         pEntity = AddEntity(pMesh);
    struct Case
    {
        char const * pcName;
        bCVector2    vecOffset;
        bCVector2    vecScale;
        TSF32        fMinU, fMaxU, fMinV, fMaxV;
    };
    // The box's square first maps to 0..1 on both axes, then becomes offset + scale * value. With
    // offset 0.5 and scale 0.5 the u range is 0.5 to 1.0, while v keeps the full range.
    std::vector<Case> const arrCases = {
        {"whole image", {0, 0}, {1, 1}, 0.0f, 1.0f, 0.0f, 1.0f},
        {"right half", {0.5f, 0}, {0.5f, 1}, 0.5f, 1.0f, 0.0f, 1.0f},
    };
    for (Case const & C : arrCases)
    {
        eCTestDecal Decal;
        ASSERT_TRUE(Decal.Create(bCVector(10.0f, 0.0f, 0.0f), bCVector(0.0f, -1.0f, 0.0f), bCVector(1.0f, 0.0f, 0.0f),
                                 bCVector(2.0f, 2.0f, 2.0f), C.vecOffset, C.vecScale, pEntity, 0.25f))
            << C.pcName;
        // The start values lie outside every expected range, so the first vertex replaces them,
        // and a decal without vertices fails the comparisons below.
        TSF32 fMinU = 9, fMaxU = -9, fMinV = 9, fMaxV = -9;
        for (TSI32 i = 0; i < Decal.GetVertices().GetCount(); ++i)
        {
            bCVector2 const & vecUV = Decal.GetVertices()[i].m_vecTexCoord;
            fMinU                   = std::min(fMinU, vecUV.GetX());
            fMaxU                   = std::max(fMaxU, vecUV.GetX());
            fMinV                   = std::min(fMinV, vecUV.GetY());
            fMaxV                   = std::max(fMaxV, vecUV.GetY());
            EXPECT_LE(std::abs(Decal.GetVertices()[i].m_vecPosition.GetX() - 10.0f), 1.0f + 1e-5f) << C.pcName;
        }
        EXPECT_NEAR(fMinU, C.fMinU, 1e-5f) << C.pcName;
        EXPECT_NEAR(fMaxU, C.fMaxU, 1e-5f) << C.pcName;
        EXPECT_NEAR(fMinV, C.fMinV, 1e-5f) << C.pcName;
        EXPECT_NEAR(fMaxV, C.fMaxV, 1e-5f) << C.pcName;
    }
}

TEST_F(DecalMesh, StaticDecalsMoveToWorldSpaceAndDynamicOnesStayLocal)
{
    bCMatrix matWorld;
    matWorld.SetIdentity();
    // Both entities stand at x = 100 and the decal is made there in world space. The first corner
    // at -0.5 therefore reads 100 - 0.5 = 99.5 on the static owner, and stays -0.5 on the dynamic
    // one, which may move later.
    matWorld.AccessTranslation() = bCVector(100.0f, 0.0f, 0.0f);
    eCMeshResource2 * pMesh      = LoadMesh(g_arrFloorTriangle, {0, 1, 2});
    struct Case
    {
        char const * pcName;
        bool         bDynamic;
        TSF32        fFirstX; // the first corner's x
    };
    std::vector<Case> const arrCases = {{"static", false, 99.5f}, {"dynamic", true, -0.5f}};
    for (Case const & C : arrCases)
    {
        eCDecalTestEntity * pEntity = AddEntity(pMesh, &matWorld, true, C.bDynamic);
        eCTestDecal         Decal;
        ASSERT_TRUE(Decal.Create(bCVector(100.0f, 0.0f, 0.0f), bCVector(0.0f, -1.0f, 0.0f), bCVector(1.0f, 0.0f, 0.0f),
                                 bCVector(2.0f, 2.0f, 2.0f), pEntity, 0.25f))
            << C.pcName;
        EXPECT_EQ(Decal.IsDynamic(), C.bDynamic) << C.pcName;
        EXPECT_EQ(Decal.GetOwner(), pEntity) << C.pcName;
        ASSERT_EQ(Decal.GetVertices().GetCount(), 3) << C.pcName;
        EXPECT_NEAR(Decal.GetVertices()[0].m_vecPosition.GetX(), C.fFirstX, 1e-4f) << C.pcName;
        // Texture coordinates alike in both frames: the corner (-0.5, -0.5)
        // of the box's 2 x 2 square is at (0.25, 0.25).
        EXPECT_NEAR(Decal.GetVertices()[0].m_vecTexCoord.GetX(), 0.25f, 1e-5f) << C.pcName;
        EXPECT_NEAR(Decal.GetVertices()[0].m_vecTexCoord.GetY(), 0.25f, 1e-5f) << C.pcName;
    }
}

TEST_F(DecalMesh, NoDecalWithoutASuitableMesh)
{
    eCMeshResource2 * pMesh = LoadMesh(g_arrFloorTriangle, {0, 1, 2});
    eCMeshResource2 * pGone = LoadMesh(g_arrFloorTriangle, {0, 1, 2});
    // This mesh has its full data, and only its state says that it failed. The decal must go by
    // the state, not by whether triangles can be read.
    eCResource2TestAccess::SetState(*pGone, eEResourceState_Failed);
    struct Case
    {
        char const *        pcName;
        eCDecalTestEntity * pEntity;
        bCVector            vecSize;
    };
    std::vector<Case> const arrCases = {
        {"decals disabled", AddEntity(pMesh, nullptr, false), {2, 2, 2}},
        {"no mesh", AddEntity(nullptr), {2, 2, 2}},
        {"a failed mesh", AddEntity(pGone), {2, 2, 2}},
        {"no owner", nullptr, {2, 2, 2}},
        {"box of no width", AddEntity(pMesh), {0, 2, 2}},
        {"box of negative height", AddEntity(pMesh), {2, -1, 2}},
        {"box beside the mesh", AddEntity(pMesh), {0.1f, 0.1f, 0.1f}},
    };
    for (Case const & C : arrCases)
    {
        eCTestDecal Decal;
        // The box beside the mesh lies at x 5.
        bCVector const vecAt = C.vecSize.GetX() < 1.0f && C.vecSize.GetX() > 0.0f ? bCVector(5.0f, 0.0f, 0.0f)
                                                                                  : bCVector(0.0f, 0.0f, 0.0f);
        EXPECT_FALSE(
            Decal.Create(vecAt, bCVector(0.0f, -1.0f, 0.0f), bCVector(1.0f, 0.0f, 0.0f), C.vecSize, C.pEntity, 0.25f))
            << C.pcName;
        EXPECT_EQ(Decal.GetVertices().GetCount(), 0) << C.pcName;
        EXPECT_EQ(Decal.GetIndices().GetCount(), 0) << C.pcName;
    }
    // A failed create empties a decal that had geometry.
    eCTestDecal Decal;
    ASSERT_TRUE(Decal.Create(bCVector(0.0f, 0.0f, 0.0f), bCVector(0.0f, -1.0f, 0.0f), bCVector(1.0f, 0.0f, 0.0f),
                             bCVector(2.0f, 2.0f, 2.0f), AddEntity(pMesh), 0.25f));
    // The entity made in the call before is the last one in the list. The new box spans x 8 to 10
    // and meets nothing; the geometry of the first create has to go as well, or the decal would
    // keep showing the old place.
    EXPECT_FALSE(Decal.Create(bCVector(9.0f, 0.0f, 0.0f), bCVector(0.0f, -1.0f, 0.0f), bCVector(1.0f, 0.0f, 0.0f),
                              bCVector(2.0f, 2.0f, 2.0f), m_arrEntities.back(), 0.25f));
    EXPECT_EQ(Decal.GetVertices().GetCount(), 0);
    EXPECT_EQ(Decal.GetIndices().GetCount(), 0);
}

TEST_F(DecalMesh, TrianglesNamingMissingVerticesAreSkipped)
{
    // A candidate list naming vertex 7 of a three-vertex mesh in its second
    // and third triangles, and ending in an incomplete triangle (11
    // indices: three triangles are read).
    eCMeshResource2 *     pMesh = LoadMesh(g_arrFloorTriangle, {0, 1, 2});
    // Calls the mesh clipper directly with a hand-made candidate list, which a real mesh would not
    // produce. The source names only the positions; the other streams stay unset and fall back to
    // their defaults. The positions have to stay locked for as long as the clipper reads them.
    eCDecal::eSMeshSource Source;
    Source.m_Positions = pMesh->GetPositionData(true);
    ASSERT_TRUE(Source.m_Positions.Lock());
    std::vector<TSU32> const arrCandidates = {0, 1, 2, 0, 1, 7, 7, 1, 2, 0, 1};
    eCTestDecal              Decal;
    Decal.ClipMesh(DecalBox(), arrCandidates.data(), static_cast<TSU32>(arrCandidates.size()), Source, 0.25f);
    Source.m_Positions.UnLock();
    // Only the first triangle is left: the other two complete ones name vertex 7, and the trailing
    // 0, 1 lacks its third corner. A skipped triangle must not leave single vertices behind
    // either, hence exactly 3.
    EXPECT_EQ(Decal.GetVertices().GetCount(), 3);
    EXPECT_EQ(Decal.GetIndices().GetCount(), 3);
}

TEST_F(DecalMesh, AGridThroughItsHierarchyGivesTheCellsInTheBox)
{
    // A 40 x 40 floor grid of unit cells around the origin (hierarchy
    // nodes split above 50 triangles); the box 3 x 3 at (0.5, 0, 0.5)
    // covers exactly 9 whole cells: 18 triangles of 3 vertices.
    std::vector<bCVector> arrPositions;
    std::vector<TSU32>    arrIndices;
    TSI32 const           iCells = 40;
    for (TSI32 z = 0; z <= iCells; ++z)
        for (TSI32 x = 0; x <= iCells; ++x)
            arrPositions.push_back(
                bCVector(static_cast<TSF32>(x - iCells / 2), 0.0f, static_cast<TSF32>(z - iCells / 2)));
    for (TSI32 z = 0; z < iCells; ++z)
        for (TSI32 x = 0; x < iCells; ++x)
        {
            // A row has 41 vertices, so v + iCells + 1 is the vertex one row further. Each cell
            // gives two triangles facing up, 3,200 in all.
            TSU32 const v = static_cast<TSU32>(z * (iCells + 1) + x);
            arrIndices.insert(arrIndices.end(), {v, v + iCells + 1, v + 1, v + 1, v + iCells + 1, v + iCells + 2});
        }
    eCMeshResource2 * pMesh = LoadMesh(arrPositions, arrIndices);
    // Without this check the test could pass on a plain walk over all triangles and say nothing
    // about the hierarchy.
    ASSERT_TRUE(pMesh->GetSubMeshes()[0].HasHierarchy());
    eCDecalTestEntity * pEntity = AddEntity(pMesh);
    eCTestDecal         Decal;
    // The box spans -1 to 2 in x and z, and its faces run exactly along cell borders. That makes
    // the expected area a whole number, but also lets the neighbouring cells touch the box.
    ASSERT_TRUE(Decal.Create(bCVector(0.5f, 0.0f, 0.5f), bCVector(0.0f, -1.0f, 0.0f), bCVector(1.0f, 0.0f, 0.0f),
                             bCVector(3.0f, 3.0f, 2.0f), pEntity, 0.25f));
    // Cells touching the box's faces leave zero-area slivers; the area is
    // the box's.
    EXPECT_GE(Decal.GetIndices().GetCount(), 18 * 3);
    TSF32 fArea = 0.0f;
    for (TSI32 t = 0; t + 2 < Decal.GetIndices().GetCount(); t += 3)
    {
        bCVector const & a = Decal.GetVertices()[Decal.GetIndices()[t]].m_vecPosition;
        bCVector const & b = Decal.GetVertices()[Decal.GetIndices()[t + 1]].m_vecPosition;
        bCVector const & c = Decal.GetVertices()[Decal.GetIndices()[t + 2]].m_vecPosition;
        // Half the length of the cross product is a triangle's area. Slivers add nothing, so the
        // sum is 3 * 3 = 9 however many there are, while a cell that is missing or taken twice
        // would shift it by a whole unit.
        fArea += 0.5f * bCVector::CrossProduct(b - a, c - a).GetMagnitude();
    }
    EXPECT_NEAR(fArea, 9.0f, 1e-3f);
}

TEST_F(DecalMesh, TheProjectorFormMapsTheCubeOntoTheImage)
{
    // A projector looking down at (0, 0, 0): its space's x is world x, its
    // y world z, its z world -y; scaled so the cube spans 2 x 2 x 2 world
    // units around the origin.
    bCMatrix matProjector;
    matProjector.SetIdentity();
    matProjector.AccessXAxis()  = bCVector(1.0f, 0.0f, 0.0f);
    matProjector.AccessYAxis()  = bCVector(0.0f, 0.0f, -1.0f);
    matProjector.AccessZAxis()  = bCVector(0.0f, 1.0f, 0.0f);
    eCMeshResource2 *   pMesh   = LoadMesh(g_arrFloorTriangle, {0, 1, 2});
    eCDecalTestEntity * pEntity = AddEntity(pMesh);
    eCTestDecal         Decal;
    ASSERT_TRUE(Decal.Create(matProjector, pEntity, 0.25f));
    ASSERT_EQ(Decal.GetVertices().GetCount(), 3);
    for (TSI32 i = 0; i < 3; ++i)
    {
        eCDecal::eSDecalVertex const & Vertex = Decal.GetVertices()[i];
        // A copy, because Transform changes the vector in place. In the projector's space the cube
        // runs from -1 to 1 on each axis; u grows with x and v falls with y. A point at x = -0.5,
        // y = 0.5 therefore has the coordinates (0.25, 0.25).
        bCVector                       vecAt  = Vertex.m_vecPosition;
        vecAt.Transform(matProjector);
        EXPECT_NEAR(Vertex.m_vecTexCoord.GetX(), 0.5f * vecAt.GetX() + 0.5f, 1e-5f) << i;
        EXPECT_NEAR(Vertex.m_vecTexCoord.GetY(), 0.5f - 0.5f * vecAt.GetY(), 1e-5f) << i;
        EXPECT_EQ(Vertex.m_u32Color0, eCDecal::ms_u32CreatedColor);
    }
}

TEST_F(DecalMesh, ACopyHoldsTheGeometryAndALightmappedMeshIsKept)
{
    eCMeshResource2 * pMesh     = LoadMesh(g_arrFloorTriangle, {0, 1, 2});
    // The name has to be there before the decal is made, as the decal picks up the lightmapped
    // mesh during Create.
    pMesh->AccessLightmapName() = "floor_lightmap";
    eCTestDecal Decal;
    ASSERT_TRUE(Decal.Create(bCVector(0.0f, 0.0f, 0.0f), bCVector(0.0f, -1.0f, 0.0f), bCVector(1.0f, 0.0f, 0.0f),
                             bCVector(2.0f, 2.0f, 2.0f), AddEntity(pMesh), 0.25f));
    EXPECT_EQ(Decal.GetLightmapMesh(), pMesh);
    Decal.SetAlpha(0.25f);
    eCDecal const Copy(Decal);
    EXPECT_EQ(Copy.GetVertices().GetCount(), 3);
    EXPECT_EQ(Copy.GetIndices().GetCount(), 3);
    EXPECT_EQ(Copy.GetLightmapMesh(), pMesh);
    EXPECT_EQ(Copy.GetOwner(), m_arrEntities.back());
    EXPECT_EQ(Copy.GetAlpha(), 0.25f);
    // The copy has a vertex array of its own, so that remaking or deleting one decal leaves the
    // other's geometry alone.
    EXPECT_NE(&Copy.GetVertices()[0], &Decal.GetVertices()[0]);
}

TEST(DecalAdmin, TheListRefusesDoublesAndAbsentDecals)
{
    // The list holds bare pointers and owns nothing: the decals here live on the stack. A decal
    // may be in it once; adding it again, or removing one that is not there, returns false and
    // leaves the list as it is.
    eCTestDecalAdmin Admin;
    eCDecal          A, B, C;
    EXPECT_TRUE(Admin.AddDecal(&A));
    EXPECT_TRUE(Admin.AddDecal(&B));
    EXPECT_TRUE(Admin.AddDecal(&C));
    EXPECT_FALSE(Admin.AddDecal(&B));
    ASSERT_EQ(Admin.GetDecals().GetCount(), 3);
    EXPECT_TRUE(Admin.RemoveDecal(&B));
    EXPECT_FALSE(Admin.RemoveDecal(&B));
    ASSERT_EQ(Admin.GetDecals().GetCount(), 2);
    // The later entries move down.
    EXPECT_EQ(Admin.GetDecals()[0], &A);
    EXPECT_EQ(Admin.GetDecals()[1], &C);
    // Empties the list while the three decals still exist.
    EXPECT_TRUE(Admin.ClearDecals());
    EXPECT_EQ(Admin.GetDecals().GetCount(), 0);
}

TEST(DecalAdmin, TheQueueOrderIsAStrictWeakOrder)
{
    // Decals over a few materials, textures and lightmap meshes, owners
    // with each combination of the two lighting flags.
    eCMaterialResource2                   aMaterials[2];
    eCImageResource2                      aImages[2];
    std::vector<std::unique_ptr<eCDecal>> arrDecals;
    // A fixed seed, and the raw output taken modulo instead of a distribution: the generator's
    // sequence is laid down by the standard, so a failure comes back the same on every run.
    std::mt19937                          Random(7);
    for (TSI32 i = 0; i < 24; ++i)
    {
        arrDecals.push_back(std::make_unique<eCDecal>());
        // Kinds 0 and 1 get a material, 2 and 3 a texture, and 4 neither, so the order also has to
        // place decals without any resource.
        TSI32 const iKind = static_cast<TSI32>(Random() % 5);
        if (iKind < 2)
            arrDecals.back()->SetMaterial(&aMaterials[iKind]);
        else if (iKind < 4)
            arrDecals.back()->SetTexture(&aImages[iKind - 2]);
    }
    // The four records cover no lighting, static lights only, static SH only, and both. The count
    // is 1 in one record and 2 in another.
    eSShaderMaterialIllumination aIllumination[4];
    aIllumination[1].m_u8StaticLightCount = 1;
    aIllumination[2].m_bHasStaticSH       = TSTrue;
    aIllumination[3].m_u8StaticLightCount = 2;
    aIllumination[3].m_bHasStaticSH       = TSTrue;
    std::vector<eCDecalAdmin::eSRenderQueueEntry> arrQueue;
    // There are at most 24 * 4 = 96 different pairs of decal and record, so 200 entries are
    // certain to contain equal ones, which the checks on equivalence need.
    for (size_t i = 0; i < 200; ++i)
        arrQueue.push_back({arrDecals[Random() % arrDecals.size()].get(), &aIllumination[Random() % 4]});
    // Turns the three-way result of the comparison into the less-than that std::sort takes.
    auto Less = [](eCDecalAdmin::eSRenderQueueEntry const & a_A, eCDecalAdmin::eSRenderQueueEntry const & a_B)
    { return eCDecalAdmin::SortRenderQueue(&a_A, &a_B) < 0; };
    for (auto const & A : arrQueue)
    {
        EXPECT_FALSE(Less(A, A));
        for (auto const & B : arrQueue)
        {
            // Swapping the arguments must swap the sign and keep a zero. Only the sign is
            // compared, since the size of the result carries no meaning.
            int const iAB = eCDecalAdmin::SortRenderQueue(&A, &B);
            int const iBA = eCDecalAdmin::SortRenderQueue(&B, &A);
            ASSERT_EQ(iAB<0, iBA> 0);
            ASSERT_EQ(iAB == 0, iBA == 0);
        }
    }
    // Transitivity of the order and of equivalence over sampled triples.
    for (TSI32 n = 0; n < 20000; ++n)
    {
        auto const & A = arrQueue[Random() % arrQueue.size()];
        auto const & B = arrQueue[Random() % arrQueue.size()];
        auto const & C = arrQueue[Random() % arrQueue.size()];
        if (Less(A, B) && Less(B, C))
        {
            ASSERT_TRUE(Less(A, C));
        }
        bool const bAB = !Less(A, B) && !Less(B, A);
        bool const bBC = !Less(B, C) && !Less(C, B);
        if (bAB && bBC)
        {
            ASSERT_TRUE(!Less(A, C) && !Less(C, A));
        }
    }
    // Sorted, equal materials, textures and lighting keys follow each other.
    std::sort(arrQueue.begin(), arrQueue.end(), Less);
    for (size_t i = 1; i < arrQueue.size(); ++i)
        EXPECT_LE(eCDecalAdmin::SortRenderQueue(&arrQueue[i - 1], &arrQueue[i]), 0) << i;
}

namespace
{
    // A material shader answering one pass per draw, keeping the lightmap
    // state and the illumination each draw asked with.
    class eCDecalTestShader : public eCShaderBase
    {
        TS_DECLARE_PROPERTYOBJECT(eCDecalTestShader, eCShaderBase)

    public:
        bool OnGetPasses(bTValArray<eSShaderMaterialPass> & a_arrPasses, TSI32,
                         eSShaderMaterialIllumination * a_pIllumination, eEShaderMaterialLightmapCombi a_enuLightmap,
                         bool, TSU8) override
        {
            a_arrPasses.AddNew();
            m_arrIlluminations.push_back(a_pIllumination);
            m_arrLightmaps.push_back(static_cast<TSI32>(a_enuLightmap));
            return true;
        }
        bool ExecutePass(TSI32) override { return true; }

        std::vector<eSShaderMaterialIllumination *> m_arrIlluminations;
        std::vector<TSI32>                          m_arrLightmaps;
    };

    class DecalRender : public DecalMesh
    {
    protected:
        void SetUp() override
        {
            DecalMesh::SetUp();
            // The base fixture started the scene admin alone; here the set is rebuilt with the
            // decal admin, before any entity exists. PostInitialize is called by hand, and it must
            // have run before anything is drawn.
            MakeComponents(true);
            m_pAdmin = eCDecalAdmin::GetInstance();
            ASSERT_NE(m_pAdmin, nullptr);
            ASSERT_EQ(m_pAdmin->PostInitialize(), bEResult_Ok);
            m_pShader = new eCDecalTestShader;
            m_Material.SetShader(m_pShader);
            // The material holds the shader from here on. The raw pointer stays valid for the
            // tests until TearDown unloads the material.
            m_pShader->ReleaseReference();
            eCResource2TestAccess::SetState(m_Material, eEResourceState_Loaded);
        }
        void TearDown() override
        {
            // The decals go first, while their owners, the material and the admin they are
            // registered with still exist. Next the entities let go of the illumination components
            // before these are released, so no element item is left with a dangling pointer. The
            // admin is shut down before the base class destroys it; one test has already shut it
            // down itself, so a second call has to do no harm.
            for (eCDecal * pDecal : m_arrDecals)
                delete pDecal;
            for (eCDecalTestEntity * pEntity : m_arrEntities)
                pEntity->GetFrustumElementItem().SetIlluminationPS(nullptr);
            for (eCIlluminated_PS * pIlluminated : m_arrIlluminated)
                pIlluminated->ReleaseReference();
            if (m_pAdmin)
                m_pAdmin->Shutdown();
            m_Material.OnUnloadData();
            DecalMesh::TearDown();
        }
        // An entity over a floor quad of a_iCells x 1 unit cells at x, with
        // an illumination component; a_u8StaticLights of its own.
        eCDecalTestEntity * AddLitEntity(eCMeshResource2 * a_pMesh, TSU8 a_u8StaticLights = 0)
        {
            eCDecalTestEntity * pEntity = AddEntity(a_pMesh);
            // The fixture keeps the reference from new until TearDown, so the component outlives
            // its use by the entity, and tests can hand the last one to a second entity.
            m_arrIlluminated.push_back(new eCIlluminated_PS);
            m_arrIlluminated.back()->GetShaderMaterialIllumination().m_u8StaticLightCount = a_u8StaticLights;
            pEntity->GetFrustumElementItem().SetIlluminationPS(m_arrIlluminated.back());
            return pEntity;
        }
        // A decal of the whole floor under the box 2 x 2 at the origin.
        eCDecal * AddDecal(eCDecalTestEntity * a_pEntity, TSF32 a_fAlpha = 1.0f)
        {
            // The fixture owns the decal. A test that deletes one early must also take it out of
            // m_arrDecals, or TearDown would delete it a second time. The box only reaches
            // entities at the origin.
            eCDecal * pDecal = new eCDecal;
            m_arrDecals.push_back(pDecal);
            EXPECT_TRUE(pDecal->Create(bCVector(0.0f, 0.0f, 0.0f), bCVector(0.0f, -1.0f, 0.0f),
                                       bCVector(1.0f, 0.0f, 0.0f), bCVector(2.0f, 2.0f, 2.0f), a_pEntity, 0.25f));
            pDecal->SetMaterial(&m_Material);
            pDecal->SetAlpha(a_fAlpha);
            return pDecal;
        }
        // Counts since the last ClearCalls, so tests clear right before the render they measure.
        TSU64 Draws() const { return Calls(d3d9::ECall::DrawIndexedPrimitive); }

        eCDecalAdmin *                  m_pAdmin  = nullptr;
        eCDecalTestShader *             m_pShader = nullptr;
        eCMaterialResource2             m_Material;
        std::vector<eCDecal *>          m_arrDecals;
        std::vector<eCIlluminated_PS *> m_arrIlluminated;
    };
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT(eCDecalTestShader, eCShaderBase)

TEST_F(DecalRender, DecalsRegisterWhileTheyHaveGeometryAndTheSlotIsInstalled)
{
    EXPECT_NE(eCFrustumDatabase::GetRenderModules().m_pfnRenderDecals, nullptr);
    EXPECT_NE(m_pAdmin->GetDefaultShader(), nullptr);
    EXPECT_NE(m_pAdmin->GetVisual(), nullptr);
    eCMeshResource2 * pMesh  = LoadMesh(g_arrFloorTriangle, {0, 1, 2});
    eCDecal *         pDecal = AddDecal(AddLitEntity(pMesh));
    ASSERT_EQ(m_pAdmin->GetDecals().GetCount(), 1);
    EXPECT_EQ(m_pAdmin->GetDecals()[0], pDecal);
    // A copy is not registered; a failed create leaves the list.
    eCDecal const Copy(*pDecal);
    EXPECT_EQ(m_pAdmin->GetDecals().GetCount(), 1);
    EXPECT_FALSE(pDecal->Create(bCVector(9.0f, 0.0f, 0.0f), bCVector(0.0f, -1.0f, 0.0f), bCVector(1.0f, 0.0f, 0.0f),
                                bCVector(2.0f, 2.0f, 2.0f), m_arrEntities.back(), 0.25f));
    EXPECT_EQ(m_pAdmin->GetDecals().GetCount(), 0);
    // The owner form of the admin's projection ignores offset and scale.
    bTValArray<eCDecal *> arrMade;
    // The first corner lies at 0.25 of the box's square. Had the offset 0.5 and the scale 0.1 been
    // applied, its u would be 0.5 + 0.1 * 0.25 = 0.525; the check below expects the plain 0.25.
    EXPECT_TRUE(m_pAdmin->CreateDecals(arrMade, bCVector(0.0f, 0.0f, 0.0f), bCVector(0.0f, -1.0f, 0.0f),
                                       bCVector(1.0f, 0.0f, 0.0f), bCVector(2.0f, 2.0f, 2.0f), bCVector2(0.5f, 0.5f),
                                       bCVector2(0.1f, 0.1f), &m_Material, m_arrEntities.back(), false, 0.25f));
    ASSERT_EQ(arrMade.GetCount(), 1);
    // The caller owns the decals the admin makes, so this one is handed to the fixture to be
    // deleted.
    m_arrDecals.push_back(arrMade[0]);
    EXPECT_EQ(arrMade[0]->GetMaterial(), &m_Material);
    EXPECT_NEAR(arrMade[0]->GetVertices()[0].m_vecTexCoord.GetX(), 0.25f, 1e-5f);
    EXPECT_EQ(m_pAdmin->GetDecals().GetCount(), 1);
    // Shut down, the slot is cleared.
    m_pAdmin->Shutdown();
    EXPECT_EQ(eCFrustumDatabase::GetRenderModules().m_pfnRenderDecals, nullptr);
    EXPECT_EQ(m_pAdmin->GetVisual(), nullptr);
}

TEST_F(DecalRender, MergeableDecalsShareADrawAndIsolatingOnesDrawAlone)
{
    eCMeshResource2 * pMesh    = LoadMesh(g_arrFloorTriangle, {0, 1, 2});
    eCMeshResource2 * pLit     = LoadMesh(g_arrFloorTriangle, {0, 1, 2});
    pLit->AccessLightmapName() = "floor_lightmap";
    struct Case
    {
        char const *      pcName;
        eCMeshResource2 * pMesh;
        TSU8              u8StaticLights;
        TSU64             u64Draws;
    };
    std::vector<Case> const arrCases = {
        {"mergeable", pMesh, 0, 1},
        {"with a lightmap", pLit, 0, 2},
        {"with static lights of their own", pMesh, 1, 2},
    };
    for (Case const & C : arrCases)
    {
        // Both owners share one illumination record.
        eCDecalTestEntity * pFirst  = AddLitEntity(C.pMesh, C.u8StaticLights);
        // The second owner gets the first one's illumination component instead of its own. The
        // pair then differs in nothing that could split it, and the number of draws depends only
        // on the lightmap or the static light count of the case.
        eCDecalTestEntity * pSecond = AddEntity(C.pMesh);
        pSecond->GetFrustumElementItem().SetIlluminationPS(m_arrIlluminated.back());
        AddDecal(pFirst);
        AddDecal(pSecond);
        d3d9::ClearCalls();
        EXPECT_TRUE(m_pAdmin->RenderDecals(nullptr)) << C.pcName;
        EXPECT_EQ(Draws(), C.u64Draws) << C.pcName;
        // The admin's own counter must match the calls that reached the device.
        EXPECT_EQ(m_pAdmin->GetLastDrawCount(), C.u64Draws) << C.pcName;
        // Deleting the decals also takes them off the admin's list, so the next case draws its own
        // pair only. The entities stay until TearDown, which does not matter without decals on
        // them.
        for (eCDecal * pDecal : m_arrDecals)
            delete pDecal;
        m_arrDecals.clear();
    }
}

TEST_F(DecalRender, NothingToDrawAndDecalsWithoutIllumination)
{
    d3d9::ClearCalls();
    EXPECT_TRUE(m_pAdmin->RenderDecals(nullptr));
    EXPECT_EQ(Draws(), 0u);
    // An owner without an illumination component is not drawn.
    eCMeshResource2 * pMesh = LoadMesh(g_arrFloorTriangle, {0, 1, 2});
    // This decal stays registered for the rest of the test. The single draw at the end therefore
    // also shows that it is still skipped beside one that can be drawn.
    AddDecal(AddEntity(pMesh));
    EXPECT_TRUE(m_pAdmin->RenderDecals(nullptr));
    EXPECT_EQ(Draws(), 0u);
    // A database whose last frame did not see the owner draws nothing.
    AddDecal(AddLitEntity(pMesh));
    eCFrustumDatabase Database;
    Database.Create();
    // A made database's stamp is not the one an unseen item holds.
    ASSERT_NE(Database.GetCurrentTimeStamp(), 0u);
    // With a database, an owner counts as visible only if its element item carries the current
    // time stamp. The null call after it leaves that check out and draws the same decal, which
    // proves that visibility alone held it back.
    EXPECT_TRUE(m_pAdmin->RenderDecals(&Database));
    EXPECT_EQ(Draws(), 0u);
    EXPECT_TRUE(m_pAdmin->RenderDecals(nullptr));
    EXPECT_EQ(Draws(), 1u);
    Database.Destroy();
}

TEST_F(DecalRender, TheBuffersCapacityAndTheColourOfTranslucentDecals)
{
    // Decals of n vertices: quads of a floor strip cut whole by the box.
    auto Strip = [&](TSI32 a_iQuads)
    {
        std::vector<bCVector> arrPositions;
        std::vector<TSU32>    arrIndices;
        for (TSI32 q = 0; q < a_iQuads; ++q)
        {
            TSF32 const x = -0.9f + 1.8f * static_cast<TSF32>(q) / static_cast<TSF32>(a_iQuads);
            TSF32 const w = 1.8f / static_cast<TSF32>(a_iQuads);
            TSU32 const v = static_cast<TSU32>(arrPositions.size());
            arrPositions.insert(arrPositions.end(), {{x, 0, -0.5f}, {x, 0, 0.5f}, {x + w, 0, 0.5f}, {x + w, 0, -0.5f}});
            arrIndices.insert(arrIndices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
        }
        return LoadMesh(arrPositions, arrIndices);
    };
    // Each triangle is its own polygon: 6 vertices and 6 indices per quad.
    eCDecal * pFull = AddDecal(AddLitEntity(Strip(1000)));
    ASSERT_EQ(pFull->GetVertices().GetCount(), 6000);
    ASSERT_EQ(pFull->GetIndices().GetCount(), 6000);
    eCDecal * pSmall = AddDecal(AddLitEntity(Strip(1)), 0.5f);
    d3d9::ClearCalls();
    EXPECT_TRUE(m_pAdmin->RenderDecals(nullptr));
    // The full decal does not fit beside the small one: two batches.
    EXPECT_EQ(Draws(), 2u);

    // 6,001 vertices are never drawn.
    delete pFull;
    m_arrDecals.erase(std::find(m_arrDecals.begin(), m_arrDecals.end(), pFull));
    delete pSmall;
    m_arrDecals.erase(std::find(m_arrDecals.begin(), m_arrDecals.end(), pSmall));
    eCMeshResource2 *      pOver   = Strip(1000);
    eCDecalTestEntity *    pOwner  = AddLitEntity(pOver);
    eCDecal *              pTooBig = AddDecal(pOwner);
    // Three corners in one point: AddPolygon goes by the number of corners, not by the area. A fan
    // has at least three, so 6,003 is the first count above 6,000 that can be reached from a full
    // decal. Such a decal fits no batch even alone and is left out, while the render still reports
    // success.
    eCDecal::eSClipPolygon Extra;
    for (TSI32 i = 0; i < 3; ++i)
    {
        Extra.m_arrPositions[i] = bCVector(0.0f);
        Extra.m_arrAlphas[i]    = 1.0f;
    }
    static_cast<eCTestDecal *>(pTooBig)->AddPolygon(3, Extra);
    ASSERT_EQ(pTooBig->GetVertices().GetCount(), 6003);
    d3d9::ClearCalls();
    EXPECT_TRUE(m_pAdmin->RenderDecals(nullptr));
    EXPECT_EQ(Draws(), 0u);

    // A translucent static decal is drawn white with its alpha: 0.5 gives
    // 0x7FFFFFFF; an opaque one keeps its colour.
    delete pTooBig;
    m_arrDecals.erase(std::find(m_arrDecals.begin(), m_arrDecals.end(), pTooBig));
    struct Case
    {
        TSF32 fAlpha;
        TSU32 u32Color;
    };
    // The alpha goes into the top byte over white: 0.5 gives 127 or 0x7F, and -1 is clamped to 0
    // and gives 0x00FFFFFF. Only an alpha below 1 replaces the colour the decal was created with.
    for (Case const & C : {Case{0.5f, 0x7FFFFFFFu}, Case{1.0f, eCDecal::ms_u32CreatedColor}, Case{-1.0f, 0x00FFFFFFu}})
    {
        eCDecal * pDecal = AddDecal(AddLitEntity(Strip(1)), C.fAlpha);
        EXPECT_TRUE(m_pAdmin->RenderDecals(nullptr));
        TSU8 * pBytes = nullptr;
        // Reads back what the render wrote. There is a single decal, so its first vertex lies at
        // the start of the buffer. The vertex is copied out before the unlock, after which the
        // pointer must not be used.
        ASSERT_EQ(m_pAdmin->GetVertexData()->LockBuffer(0, 0, 0, &pBytes), bEResult_Ok);
        ASSERT_NE(pBytes, nullptr);
        eCDecal::eSDecalVertex Vertex;
        std::memcpy(static_cast<void *>(&Vertex), pBytes, sizeof(Vertex));
        m_pAdmin->GetVertexData()->UnlockBuffer();
        EXPECT_EQ(Vertex.m_u32Color0, C.u32Color) << C.fAlpha;
        delete pDecal;
        m_arrDecals.pop_back();
    }
}

TEST_F(DecalRender, DynamicDecalsAreCarriedByTheOwnersMatrix)
{
    // A dynamic decal keeps its vertices in the owner's space and is carried
    // into the world at each draw: every written vertex equals its own
    // vertex by the vector transforms of the owner's matrix, bit for bit,
    // with an affine matrix and with a projective one (whose points divide).
    bCMatrix matAffine;
    matAffine.SetToRotationAxisY(0.7f);
    matAffine.AccessTranslation() = bCVector(3.25f, 1.5f, -2.0f);
    bCMatrix matProjective        = matAffine;
    matProjective(0, 3)           = 0.125f;
    matProjective(2, 3)           = -0.25f;
    struct Case
    {
        char const * pcName;
        bCMatrix     matWorld;
    };
    for (Case const & C : {Case{"affine", matAffine}, Case{"projective", matProjective}})
    {
        // The owner is made with the identity matrix, so the decal at the origin meets its mesh;
        // it is moved only afterwards. A decal that had stored world positions, or had kept the
        // matrix from its creation, would fail the comparison.
        eCDecalTestEntity * pOwner = AddEntity(LoadMesh(g_arrFloorTriangle, {0, 1, 2}), nullptr, true, true);
        m_arrIlluminated.push_back(new eCIlluminated_PS);
        pOwner->GetFrustumElementItem().SetIlluminationPS(m_arrIlluminated.back());
        eCDecal * pDecal = AddDecal(pOwner, 0.5f);
        ASSERT_TRUE(pDecal->IsDynamic()) << C.pcName;
        TSI32 const iCount = pDecal->GetVertices().GetCount();
        ASSERT_GT(iCount, 0) << C.pcName;
        pOwner->SetWorldMatrix(C.matWorld);
        EXPECT_TRUE(m_pAdmin->RenderDecals(nullptr)) << C.pcName;
        TSU8 * pBytes = nullptr;
        ASSERT_EQ(m_pAdmin->GetVertexData()->LockBuffer(0, 0, 0, &pBytes), bEResult_Ok);
        ASSERT_NE(pBytes, nullptr);
        // Taken from the entity and not from the case, so that the expected values use the very
        // matrix the admin reads.
        bCMatrix const & matWorld = pOwner->GetWorldMatrix();
        for (TSI32 v = 0; v < iCount; ++v)
        {
            eCDecal::eSDecalVertex Written;
            std::memcpy(static_cast<void *>(&Written), pBytes + static_cast<size_t>(v) * sizeof(Written),
                        sizeof(Written));
            eCDecal::eSDecalVertex Expected = pDecal->GetVertices()[v];
            // The position takes the whole transform, with the translation and the division of a
            // projective matrix; normal and tangent are directions and take only the rotating
            // part. All are compared with EXPECT_EQ and no tolerance, so the render has to do the
            // same arithmetic in the same order.
            Expected.m_vecPosition.Transform(matWorld);
            Expected.m_vecNormal.TransformDirection(matWorld);
            Expected.m_vecTangent.TransformDirection(matWorld);
            for (TSI32 i = 0; i < 3; ++i)
            {
                EXPECT_EQ(Written.m_vecPosition[i], Expected.m_vecPosition[i]) << C.pcName << " vertex " << v;
                EXPECT_EQ(Written.m_vecNormal[i], Expected.m_vecNormal[i]) << C.pcName << " vertex " << v;
                EXPECT_EQ(Written.m_vecTangent[i], Expected.m_vecTangent[i]) << C.pcName << " vertex " << v;
            }
            EXPECT_EQ(Written.m_u32Color0, 0x7FFFFFFFu) << C.pcName << " vertex " << v;
            EXPECT_EQ(Written.m_u32Color1, Expected.m_u32Color1) << C.pcName << " vertex " << v;
            EXPECT_EQ(Written.m_vecTexCoord.GetX(), Expected.m_vecTexCoord.GetX()) << C.pcName << " vertex " << v;
            EXPECT_EQ(Written.m_vecTexCoord.GetY(), Expected.m_vecTexCoord.GetY()) << C.pcName << " vertex " << v;
        }
        // The world position differs from the stored one: the carry was done.
        EXPECT_NE(pDecal->GetVertices()[0].m_vecPosition.GetX(),
                  reinterpret_cast<eCDecal::eSDecalVertex const *>(pBytes)->m_vecPosition.GetX())
            << C.pcName;
        m_pAdmin->GetVertexData()->UnlockBuffer();
        delete pDecal;
        m_arrDecals.pop_back();
    }
}

// ---------------------------------------------------------------------------
// The ray projection in a scene of floor meshes
// ---------------------------------------------------------------------------

namespace
{
    // The recording device the meshes' buffers are made on.
    struct SProjectionDevice
    {
        SProjectionDevice()
        {
            d3d9::ResetSystem();
            m_pDevice = eCRecordingDX9Device::Make();
            eCTestContextAdmin::SetDevice(m_pDevice);
        }
        ~SProjectionDevice()
        {
            eCTestContextAdmin::SetDevice(nullptr);
            if (m_pDevice)
            {
                EXPECT_EQ(m_pDevice->Release(), 0u);
            }
            eCTestDX9Device::sFinit();
            d3d9::ResetSystem();
        }
        eCRecordingDX9Device * m_pDevice = nullptr;
    };

    // One context whose root holds floor entities: squares of 4 x 4 cells
    // facing up, each a mesh of its own.
    class DecalProjectionTest : public DynamicTest
    {
    protected:
        void SetUp() override
        {
            DynamicTest::SetUp();
            m_pDevice  = std::make_unique<SProjectionDevice>();
            m_pContext = static_cast<eCEntityDynamicContext *>(eCEntityDynamicContext::CreateObject());
            m_pContext->Create();
            m_pRoot = NewEntity("root");
            m_pContext->SetGraph(m_pRoot);
            // The context holds the root through its graph and the fixture gives up its own
            // reference; m_pRoot is only borrowed and ends with the context.
            m_pRoot->ReleaseReference();
        }
        void TearDown() override
        {
            // The leaves refer to the floor entities, so they leave the scene tree before the
            // context destroys those. The meshes follow once no entity uses them, and the device
            // goes last, because its destructor checks that no buffer holds it any more.
            for (TSI32 iLeaf : m_arrLeaves)
                Tree().Remove(iLeaf);
            Tree().ProcessRecomputeQueue();
            m_pContext->Destroy();
            m_pContext->ReleaseReference();
            for (auto & pMesh : m_arrMeshes)
            {
                pMesh->OnUnloadData();
                eCResource2TestAccess::SetState(*pMesh, eEResourceState_Unloaded);
            }
            m_arrMeshes.clear();
            m_pDevice.reset();
            DynamicTest::TearDown();
        }

        static eCPrefetchAdmin::eCSceneTree & Tree()
        {
            return eCSceneAdmin::GetInstance()->GetPrefetchAdmin().AccessSceneTree();
        }

        // A floor of a_fSide units square with its corner at (x, y, z),
        // four cells a side, its front facing up.
        eCDynamicEntity * AddFloor(char const * a_pcName, bCVector const & a_vecCorner, TSF32 a_fSide)
        {
            // Four cells a side give 25 vertices and 32 triangles; the cell width follows the
            // side, for example 100 units for a floor of 400.
            TSU32 const        n = 4;
            std::vector<TSF32> arrPositions;
            std::vector<TSU32> arrIndices;
            for (TSU32 z = 0; z <= n; ++z)
                for (TSU32 x = 0; x <= n; ++x)
                    arrPositions.insert(arrPositions.end(),
                                        {a_fSide * TSF32(x) / TSF32(n), 0.0f, a_fSide * TSF32(z) / TSF32(n)});
            for (TSU32 z = 0; z < n; ++z)
                for (TSU32 x = 0; x < n; ++x)
                {
                    TSU32 const v = z * (n + 1) + x;
                    arrIndices.insert(arrIndices.end(), {v, v + 1, v + n + 1, v + 1, v + n + 2, v + n + 1});
                }
            // Two zeros per vertex, 50 values for 25 vertices. The block builder takes a texture
            // coordinate for each vertex, but no test reads it.
            std::vector<TSF32> arrUVs(arrPositions.size() / 3 * 2, 0.0f);
            std::string const  strBlock = SMeshBlock::Triangles(arrPositions, arrUVs, arrIndices).Version2();
            bCMemoryStream     Stream;
            Stream.Write(strBlock.data(), static_cast<TSU32>(strBlock.size()));
            Stream.Seek(0, bEStreamSeekMode_Begin);
            m_arrMeshes.push_back(std::make_unique<eCMeshResource2>());
            eCMeshResource2 & Mesh = *m_arrMeshes.back();
            EXPECT_TRUE(Mesh.ReadDataBlock(Stream, eCMeshResource2::GetClassDataRevision(), bCString("floor._xmsh")));
            eCSubMesh & SubMesh = Mesh.AccessSubMeshes().AddNew();
            SubMesh.SetFirstIndex(0);
            SubMesh.SetIndexCount(static_cast<TSU32>(arrIndices.size()));
            SubMesh.SetFirstVertex(0);
            SubMesh.SetVertexCount(Mesh.GetVertexCount());
            Mesh.UpdateSubMeshes();
            // Set by hand, since the mesh did not come through the normal load. The floor is flat,
            // so the box gets one unit above and below to have a volume; the entity's node
            // boundary further down is the same box.
            Mesh.AccessBoundary() = bCBox(bCVector(0.0f, -1.0f, 0.0f), bCVector(a_fSide, 1.0f, a_fSide));
            eCResource2TestAccess::SetState(Mesh, eEResourceState_Loaded);

            eCDynamicEntity * const pFloor = NewEntity(a_pcName);
            m_pRoot->AttachChild(pFloor);
            pFloor->ReleaseReference();
            pFloor->SetLocalMatrix(g_Translation(a_vecCorner.GetX(), a_vecCorner.GetY(), a_vecCorner.GetZ()));
            eCMesh_PS * pSet = new eCMesh_PS;
            pSet->PostInitializeProperties();
            eCMesh_PSTestAccess::SetLoDs(*pSet, {&Mesh});
            EXPECT_TRUE(pFloor->AddPropertySet(pSet));
            pSet->ReleaseReference();
            pFloor->SetLocalNodeBoundary(bCBox(bCVector(0.0f, -1.0f, 0.0f), bCVector(a_fSide, 1.0f, a_fSide)));
            // The order matters: the local matrix and boundary are set, then brought into world
            // space by the update, and only then is the world sphere read for the tree. Read
            // earlier, the leaf would lie where the entity was before it was placed.
            m_pContext->OnUpdateInternals();
            m_pRoot->UpdateAll(TSTrue);
            eCPrefetchAdmin::eSSceneTreeObject Object;
            Object.m_pEntity = pFloor;
            m_arrLeaves.push_back(Tree().Add(pFloor->GetWorldNodeSphere(), Object));
            // Works off both of the tree's queues at once, as no frame runs here that would do it
            // before the ray is cast.
            Tree().ProcessRecomputeQueue();
            Tree().ProcessIntegrationQueue();
            return pFloor;
        }

        std::unique_ptr<SProjectionDevice>            m_pDevice;
        eCEntityDynamicContext *                      m_pContext = nullptr;
        eCDynamicEntity *                             m_pRoot    = nullptr;
        std::vector<std::unique_ptr<eCMeshResource2>> m_arrMeshes;
        std::vector<TSI32>                            m_arrLeaves;
    };
} // namespace

TEST_F(DecalProjectionTest, TheNearestFloorTheRayMeetsTakesTheDecalAtTheHit)
{
    // A wide floor at height 0 and a smaller one above part of it.
    eCDynamicEntity * const pLow  = AddFloor("low", bCVector(-200.0f, 0.0f, -200.0f), 400.0f);
    // The upper floor spans -200 to 0 in x and z, the lower one -200 to 200. At (-100, -100) the
    // ray meets both, at (100, 100) only the lower one.
    eCDynamicEntity * const pHigh = AddFloor("high", bCVector(-200.0f, 50.0f, -200.0f), 200.0f);
    eCDecalAdmin            Admin;

    struct SCase
    {
        char const *      m_pcWhat;
        bCVector          m_vecFrom;
        bCVector          m_vecDirection;
        eCDynamicEntity * m_pOwner; // null: no decal
        TSF32             m_fHeight;
    };
    SCase const arrCases[] = {
        {"down onto both: the upper one is nearer", bCVector(-100.0f, 200.0f, -100.0f), bCVector(0.0f, -1.0f, 0.0f),
         pHigh, 50.0f},
        {"down beside the upper one: the lower floor", bCVector(100.0f, 200.0f, 100.0f), bCVector(0.0f, -1.0f, 0.0f),
         pLow, 0.0f},
        {"down outside every floor", bCVector(1000.0f, 200.0f, 1000.0f), bCVector(0.0f, -1.0f, 0.0f), nullptr, 0.0f},
        {"up from below: the floors face away", bCVector(100.0f, -100.0f, 100.0f), bCVector(0.0f, 1.0f, 0.0f), nullptr,
         0.0f},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        bTValArray<eCDecal *> arrDecals;
        // The second point lies just one unit along the ray, yet the floors are 150 and 200 units
        // away from the start. It gives the direction and does not end the ray.
        bCRay const           Ray(Case.m_vecFrom, Case.m_vecFrom + Case.m_vecDirection);
        bool const bMade = Admin.CreateDecals(arrDecals, Ray, bCVector(20.0f, 20.0f, 20.0f), bCVector2(0.0f, 0.0f),
                                              bCVector2(1.0f, 1.0f), nullptr, true, 0.25f);
        EXPECT_EQ(bMade, Case.m_pOwner != nullptr);
        // One decal at most, also where the ray passes through both floors: only the nearest hit
        // gets it.
        ASSERT_EQ(arrDecals.GetCount(), bMade ? 1 : 0);
        if (!bMade)
            continue;
        eCDecal const * pDecal = arrDecals[0];
        EXPECT_EQ(pDecal->GetOwner(), Case.m_pOwner);
        ASSERT_GT(pDecal->GetVertices().GetCount(), 0);
        // Every vertex on the floor, within the decal's half size of the hit
        // (a decal on a dynamic entity keeps its owner's local coordinates).
        for (TSI32 v = 0; v < pDecal->GetVertices().GetCount(); ++v)
        {
            bCVector const & vecStored = pDecal->GetVertices()[v].m_vecPosition;
            // The floors may be dynamic, and then the vertices are stored relative to their
            // corner. They are taken to world space here, so that one check against the hit point
            // serves both kinds.
            bCVector const   vecAt =
                pDecal->IsDynamic() ? vecStored.GetTransformed(Case.m_pOwner->GetWorldMatrix()) : vecStored;
            EXPECT_NEAR(vecAt.GetY(), Case.m_fHeight, 1e-3f) << v;
            EXPECT_LE(std::fabs(vecAt.GetX() - Case.m_vecFrom.GetX()), 10.0f + 1e-3f) << v;
            EXPECT_LE(std::fabs(vecAt.GetZ() - Case.m_vecFrom.GetZ()), 10.0f + 1e-3f) << v;
        }
        // The admin made the decal, but the caller owns it; it has to go before the local admin
        // does.
        delete arrDecals[0];
    }
}

namespace
{
    // The floors of the projection scene, the resource module serving a
    // compiled image from a mounted data folder, and frames of a fixed
    // length: a decal component builds real decals from the image and ages
    // them frame by frame.
    class DecalAgingTest : public DecalProjectionTest
    {
    protected:
        void SetUp() override
        {
            DecalProjectionTest::SetUp();
            // A fatal failure inside the base SetUp only returns from that function, so it has to
            // be asked for here before building on a fixture that is half made.
            if (HasFatalFailure())
                return;
            ::mkdir(m_Folder.Path("data").GetText(), 0755);
            ASSERT_TRUE(m_System.Startup());
            m_System.CreateVolume(bCString("K4"));
            m_System.CreateDirectoryA(bCString("#K4:/data"));
            ASSERT_TRUE(m_System.RemountDirectory(bCString("#K4:/data"), m_Folder.Path("data"), RK_MOUNT_NO_WATCH));
            m_System.EnableCache(true);
            // Set only once the mount has succeeded, so that TearDown undoes no mount that was
            // never made.
            m_bMounted = true;
            eCImageResource2        Image;
            eCResourceOutputStream2 Data;
            // Any bytes will do as the image's content: the tests compare the resource pointer and
            // never look at pixels. The component asks for scorch.dds, and the resource module
            // finds the compiled scorch._ximg for it.
            std::string const       strBytes(16, 'x');
            Data.Write(strBytes.data(), static_cast<TSU32>(strBytes.size()));
            ASSERT_TRUE(
                eCResource2TestAccess::Save(Image, bCString("#K4:/data/scorch._ximg"), "", SRKFileTime{}, Data));
            m_pResources = eCResourceModule2::GetInstance();
            ASSERT_NE(m_pResources, nullptr);
            ASSERT_EQ(m_pResources->Initialize(), bEResult_Ok);
            ASSERT_NE(eCDecalAdmin::GetInstance(), nullptr);
            // With a sleep that does nothing and a fixed frame time, every frame counts as 500 ms
            // without any waiting. Ages then depend only on the number of frames.
            eCTimer::GetInstance().SetSleep([](TSU32, void *) {}, nullptr);
            eCTimer::GetInstance().SetFixedFrameTime(500.0f);
        }
        void TearDown() override
        {
            // The timer is shared by the whole process, so later tests must get it back without
            // the fixed time and the empty sleep. The resource module is shut down before the
            // folder it reads from is unmounted.
            eCTimer::GetInstance().SetFixedFrameTime(0.0f);
            eCTimer::GetInstance().SetSleep(nullptr, nullptr);
            if (m_pResources)
                m_pResources->Shutdown();
            if (m_bMounted)
            {
                m_System.UnmountDirectory(bCString("#K4:/data"));
                m_System.RemoveDirectoryA(bCString("#K4:/data"));
            }
            DecalProjectionTest::TearDown();
        }

        // A decal entity at the origin over the floor, facing up, with the
        // decal component reading the image; the entity is attached to the
        // root, which holds it.
        eCDecal_PS * AddDecalEntity(TSF32 a_fFadeIn, TSF32 a_fLife, TSF32 a_fFadeOut, bool a_bTemporary)
        {
            // The root holds the entity and the entity holds the component, so the returned
            // pointer is borrowed. The times are in seconds and have to be set before OnCacheIn,
            // which builds the decals.
            eCDynamicEntity * const pEntity = NewEntity("decal");
            m_pRoot->AttachChild(pEntity);
            pEntity->ReleaseReference();
            pEntity->SetLocalMatrix(g_Translation(0.0f, 0.0f, 0.0f));
            pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32Temporary, a_bTemporary ? TSTrue : TSFalse);
            eCDecal_PS * pSet             = static_cast<eCDecal_PS *>(eCDecal_PS::CreateObject());
            pSet->AccessImageOrMaterial() = bCString("scorch.dds");
            pSet->AccessFadeInTime()      = a_fFadeIn;
            pSet->AccessLifeTime()        = a_fLife;
            pSet->AccessFadeOutTime()     = a_fFadeOut;
            // The floors are dynamic entities.
            pSet->AccessCreateOnDynamicEntities() = TSTrue;
            EXPECT_TRUE(pEntity->AddPropertySet(pSet));
            pSet->ReleaseReference();
            // The entity needs its world matrix before OnCacheIn, because the projection starts
            // from there.
            m_pRoot->UpdateAll(TSTrue);
            pSet->OnCacheIn();
            return pSet;
        }

        // One frame of the fixed length for the component.
        static void Frame(eCDecal_PS & a_Set)
        {
            eCTimer & Timer = eCTimer::GetInstance();
            // The timer has to move on before the component is processed, as the component ages by
            // the timer's frame time. Two calls therefore make it one second older.
            Timer.IncreaseMasterFrameCounter();
            Timer.Update(TSFalse);
            a_Set.OnProcess();
        }

        static bool AdminHolds(eCDecal const * a_pDecal)
        {
            bTValArray<eCDecal *> const & arrDecals = eCDecalAdmin::GetInstance()->GetDecals();
            for (TSI32 i = 0; i < arrDecals.GetCount(); ++i)
                if (arrDecals[i] == a_pDecal)
                    return true;
            return false;
        }

        CWFTestFolder          m_Folder;
        CFXVirtualFileSystem & m_System     = CFXVirtualFileSystem::GetInstance();
        bool                   m_bMounted   = false;
        eCResourceModule2 *    m_pResources = nullptr;
    };
} // namespace

TEST_F(DecalAgingTest, RealDecalsFadeInHoldFadeOutAndGoAtTheEndOfTheirLife)
{
    AddFloor("floor", bCVector(-200.0f, 0.0f, -200.0f), 400.0f);
    eCDecal_PS * const  pSet   = AddDecalEntity(2.0f, 10.0f, 3.0f, false);
    eCResource2 * const pImage = eCResource2::GetResource(bCString("scorch.dds"));
    ASSERT_NE(pImage, nullptr);
    ASSERT_GT(pSet->GetDecals().GetCount(), 0);
    // Remembers which decals were built. Comparing the pointers in each case shows that the same
    // ones are faded, not replaced by new ones every frame.
    std::vector<eCDecal const *> arrBuilt;
    for (TSI32 i = 0; i < pSet->GetDecals().GetCount(); ++i)
    {
        eCDecal const * pDecal = pSet->GetDecals()[i];
        arrBuilt.push_back(pDecal);
        EXPECT_EQ(static_cast<eCResource2 *>(pDecal->GetTexture()), pImage);
        EXPECT_GT(pDecal->GetVertices().GetCount(), 0);
        EXPECT_TRUE(AdminHolds(pDecal));
    }

    // Frames of half a second: the age each case is checked at, and the
    // alpha every decal has then.
    struct SCase
    {
        TSF32 m_fAge;
        TSF32 m_fAlpha;
    };
    // The fade-in gives age / 2, so 0.25 at 0.5 s. The fade-out lies at the end of the life, from
    // 10 - 3 = 7 s on, with (10 - age) / 3: 0.5 at 8.5 s and 1/6 at 9.5 s. Age 7 is still fully
    // opaque.
    SCase const arrCases[] = {
        {0.5f, 0.25f}, {1.0f, 0.5f}, {2.0f, 1.0f}, {7.0f, 1.0f}, {8.5f, 0.5f}, {9.5f, 1.0f / 6.0f},
    };
    for (SCase const & Case : arrCases)
    {
        // Bounded, so that an age that stands still fails instead of hanging.
        for (TSI32 iFrames = 0; iFrames < 100 && pSet->GetAge() < Case.m_fAge - 0.25f; ++iFrames)
            Frame(*pSet);
        SCOPED_TRACE(testing::Message() << "age " << pSet->GetAge());
        ASSERT_NEAR(pSet->GetAge(), Case.m_fAge, 1e-4f);
        ASSERT_EQ(pSet->GetDecals().GetCount(), static_cast<TSI32>(arrBuilt.size()));
        EXPECT_NEAR(pSet->GetCurrentAlpha(), Case.m_fAlpha, 1e-5f);
        for (TSI32 i = 0; i < pSet->GetDecals().GetCount(); ++i)
        {
            EXPECT_EQ(pSet->GetDecals()[i], arrBuilt[static_cast<size_t>(i)]);
            EXPECT_NEAR(pSet->GetDecals()[i]->GetAlpha(), Case.m_fAlpha, 1e-5f) << i;
        }
    }
    // The frame that reaches the life takes the decals away and starts the
    // component afresh; no decal comes back on the frames after.
    Frame(*pSet);
    EXPECT_EQ(pSet->GetDecals().GetCount(), 0);
    EXPECT_EQ(pSet->GetAge(), 0.0f);
    EXPECT_EQ(pSet->GetCurrentAlpha(), 1.0f);
    Frame(*pSet);
    EXPECT_EQ(pSet->GetDecals().GetCount(), 0);
    EXPECT_EQ(eCDecalAdmin::GetInstance()->GetDecals().GetCount(), 0);
    // The entity is no temporary one: it stays.
    EXPECT_FALSE(pSet->GetEntity()->IsKilled());
}

TEST_F(DecalAgingTest, ADecayFadesRealDecalsOutFromTheirAgeAndATemporaryEntityGoesWithThem)
{
    AddFloor("floor", bCVector(-200.0f, 0.0f, -200.0f), 400.0f);
    struct SCase
    {
        char const * m_pcWhat;
        TSF32        m_fFadeOut;
        bool         m_bTemporary;
        TSI32        m_iFramesToGo; // frames after the decay until the decals are gone
    };
    SCase const arrCases[] = {
        {"a fade-out of 2 s from the age of 1 s", 2.0f, false, 4},
        {"a temporary entity is killed once its decals are gone", 2.0f, true, 4},
        {"without a fade-out the decals go at once", 0.0f, false, 0},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        // A life of 0 sets no end: the decals are still there after the two frames below and go
        // only because of the decay. The entity of an earlier case stays under the root, but has
        // no decals left that could disturb the next one.
        eCDecal_PS * const pSet = AddDecalEntity(0.0f, 0.0f, Case.m_fFadeOut, Case.m_bTemporary);
        ASSERT_GT(pSet->GetDecals().GetCount(), 0);
        Frame(*pSet);
        Frame(*pSet);
        ASSERT_NEAR(pSet->GetAge(), 1.0f, 1e-4f);
        pSet->Decay();
        // Without a fade-out the decay finishes inside the call, with no further frame. The
        // continue also keeps this case away from the division by the fade-out time below.
        if (Case.m_iFramesToGo == 0)
        {
            EXPECT_EQ(pSet->GetDecals().GetCount(), 0);
            EXPECT_EQ(pSet->GetDecayState(), eEDecayState_Decayed);
            continue;
        }
        EXPECT_EQ(pSet->GetDecayState(), eEDecayState_Decaying);
        // The decay turns the endless life into one that ends a fade-out from now: age 1 + 2 = 3
        // s. At half a second a frame that is four frames.
        EXPECT_NEAR(pSet->GetLifeTime(), 1.0f + Case.m_fFadeOut, 1e-4f);
        for (TSI32 iFrame = 1; iFrame < Case.m_iFramesToGo; ++iFrame)
        {
            Frame(*pSet);
            ASSERT_GT(pSet->GetDecals().GetCount(), 0) << iFrame;
            // The fade-out runs from the decay: 1 - elapsed / fade-out.
            TSF32 const fAlpha = 1.0f - 0.5f * static_cast<TSF32>(iFrame) / Case.m_fFadeOut;
            EXPECT_NEAR(pSet->GetDecals()[0]->GetAlpha(), fAlpha, 1e-5f) << iFrame;
            EXPECT_FALSE(pSet->GetEntity()->IsKilled()) << iFrame;
        }
        Frame(*pSet);
        EXPECT_EQ(pSet->GetDecals().GetCount(), 0);
        EXPECT_EQ(pSet->GetDecayState(), eEDecayState_Decayed);
        EXPECT_EQ(pSet->GetEntity()->IsKilled(), Case.m_bTemporary);
    }
    // All cases together leave nothing registered, so the component has also taken its decals off
    // the admin's list.
    EXPECT_EQ(eCDecalAdmin::GetInstance()->GetDecals().GetCount(), 0);
}
