/*
 * Checks the line and triangle list primitives of the editor's iterators: picking them by screen
 * point or world ray, testing them against volumes, and drawing them. A pick goes in as a ray
 * description, and hits come out in a collision description that the first hit creates and the
 * caller must release. Handing the same pair to several primitives is how hits are collected or
 * narrowed to the nearest, because the description carries the distance limit from one call to the
 * next. The render tests read the recorded Direct3D calls and the device states, and check that
 * the world matrix is put back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_ray.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/math/ts_volume.h"
#include "engine/components/editor/ts_collisiondesc.h"
#include "engine/components/editor/ts_iterator.h"
#include "engine/components/editor/ts_iteratorprimitive.h"
#include "engine/components/scene/ts_camerabase.h"
#include "ts_gfxadmintesting.h"

namespace
{
    // A camera on a 200 by 200 screen with identity view and projection: the
    // world point (x, y, z) lies on the screen at (100 + 100x, 100 - 100y)
    // with the depth z, and the depth comes back through the projection
    // unchanged.
    class LineListPick : public testing::Test
    {
    protected:
        void SetUp() override
        {
            m_pCamera = new eCCameraBase;
            m_pCamera->SetScreen(bCRect(0, 0, 200, 200));
            m_pCamera->SetViewMatrix(bCMatrix::GetIdentity());
            m_pCamera->SetProjectionMatrix(bCMatrix::GetIdentity());
        }
        // The camera is reference counted, so it is released and not deleted. SetUp makes a new
        // one for each test.
        void TearDown() override { m_pCamera->ReleaseReference(); }

        // A line across the screen's middle, from x 50 to 150, at the depth.
        static eCIteratorPrimitiveLineList Line(TSF32 a_fDepth)
        {
            eCIteratorPrimitiveLineList Lines;
            bTValArray<bCVector>        arrVertices;
            // On the 200 by 200 screen x = -0.5 becomes 100 - 50 = 50 and x = 0.5 becomes 150,
            // while y = 0 is row 100.
            arrVertices.Add(bCVector(-0.5f, 0.0f, a_fDepth));
            arrVertices.Add(bCVector(0.5f, 0.0f, a_fDepth));
            Lines.SetLineList(arrVertices);
            return Lines;
        }

        // Fills in the camera and the screen point but sets no ray. Mode 0 collects all hits and
        // mode 2, used further down, keeps the nearest.
        eSRayIntersectionDesc Pick(TSI32 a_iX, TSI32 a_iY, TSU32 a_u32Mode = 0) const
        {
            eSRayIntersectionDesc Desc;
            Desc.m_pCamera     = m_pCamera;
            Desc.m_ScreenPoint = bCPoint(a_iX, a_iY);
            Desc.m_HitMode     = a_u32Mode;
            return Desc;
        }

        // A null description gives an empty list, so a miss can be compared in the same way as a
        // hit.
        static std::vector<TSF32> Distances(eCPrimitiveCollisionDesc const * a_pDesc)
        {
            std::vector<TSF32> arrOut;
            if (a_pDesc)
                for (TSI32 i = 0; i < a_pDesc->GetIntersectionDistances().GetCount(); ++i)
                    arrOut.push_back(a_pDesc->GetIntersectionDistances()[i]);
            return arrOut;
        }

        eCCameraBase * m_pCamera = nullptr;
    };
} // namespace

TEST(WeatherZoneBox, HoldsTheTwelveCubeEdgesFaceByFaceThenAlongZInItsColour)
{
    eCPrimitiveWeatherZoneBox const Box(0xffff0000);
    // Vertices are taken in pairs, one pair per edge, so each of the eight corners appears three
    // times. The first four edges run around the face z = -1, the next four around z = 1, and the
    // last four join the two faces.
    TSF32 const arrExpected[24][3] = {{-1, -1, -1}, {1, -1, -1},  {1, -1, -1}, {1, 1, -1},  {1, 1, -1},   {-1, 1, -1},
                                      {-1, 1, -1},  {-1, -1, -1}, {-1, -1, 1}, {1, -1, 1},  {1, -1, 1},   {1, 1, 1},
                                      {1, 1, 1},    {-1, 1, 1},   {-1, 1, 1},  {-1, -1, 1}, {-1, -1, -1}, {-1, -1, 1},
                                      {1, -1, -1},  {1, -1, 1},   {1, 1, -1},  {1, 1, 1},   {-1, 1, -1},  {-1, 1, 1}};
    ASSERT_EQ(Box.GetLineList().GetCount(), 24);
    EXPECT_EQ(Box.GetLineCount(), 12);
    for (TSI32 i = 0; i < 24; ++i)
        EXPECT_EQ(Box.GetLineList()[i], bCVector(arrExpected[i][0], arrExpected[i][1], arrExpected[i][2]))
            << "vertex " << i;
    EXPECT_EQ(Box.GetColor(), 0xffff0000u);

    // A copy is a plain line list with the same lines; destroying it frees
    // them and gives back the white default.
    eCIteratorPrimitiveLineList Copy(Box);
    EXPECT_EQ(Copy.GetLineList().GetCount(), 24);
    Copy.Destroy();
    EXPECT_EQ(Copy.GetLineCount(), 0);
    EXPECT_EQ(Copy.GetColor(), 0xFFFFFFFFu);
}

TEST_F(LineListPick, AScreenPickHitsWithinASquaredDistanceOfThreePixelsOfALine)
{
    bCMatrix matRight;
    // Half a unit is 50 pixels, so the line now covers x from 100 to 200 and the pick at 190 falls
    // on it.
    matRight.SetToTranslation(bCVector(0.5f, 0.0f, 0.0f));
    // Half a pixel down the screen.
    bCMatrix matHalfDown;
    // The screen's y runs downwards, so -0.005 moves the line to row 100.5. A pick at row 102 is
    // then 1.5 pixels away.
    matHalfDown.SetToTranslation(bCVector(0.0f, -0.005f, 0.0f));
    // Two checks combine: the pick must lie in a box 3 pixels wider than the line, and its squared
    // distance from the line must be within 3. The distance is measured to the line's extension,
    // not to its end: x = 152 is 2 pixels past the end, whose square 4 would be too much, and it
    // still hits. The first end itself counts as a miss.
    struct SCase
    {
        char const * m_pcWhat;
        TSI32        m_iX, m_iY;
        bCMatrix     m_matPlace;
        TSBool       m_bHit;
    } const arrCases[] = {
        {"on the line", 100, 100, bCMatrix::GetIdentity(), TSTrue},
        {"1 pixel beside it", 100, 101, bCMatrix::GetIdentity(), TSTrue},
        {"1.5 pixels beside it: 2.25 is within 3", 100, 102, matHalfDown, TSTrue},
        {"2 pixels beside it, inside the 3-pixel box: 4 is beyond 3", 100, 102, bCMatrix::GetIdentity(), TSFalse},
        {"on the first end", 50, 100, bCMatrix::GetIdentity(), TSFalse},
        {"past the far end, still within the 3-pixel box", 152, 100, bCMatrix::GetIdentity(), TSTrue},
        {"past the far end, outside the box", 160, 100, bCMatrix::GetIdentity(), TSFalse},
        {"the line placed half a unit to the right", 190, 100, matRight, TSTrue},
        {"the same point without the placement", 190, 100, bCMatrix::GetIdentity(), TSFalse},
    };
    eCIteratorPrimitiveLineList const Lines = Line(0.3f);
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        // The description is built anew for each case, since a pick may change the distance limit
        // inside it.
        eSRayIntersectionDesc      Desc       = Pick(Case.m_iX, Case.m_iY);
        eCPrimitiveCollisionDesc * pCollision = nullptr;
        EXPECT_EQ(Lines.IntersectsRay(Desc, Case.m_matPlace, &pCollision), Case.m_bHit);
        // The recorded distance is the line's depth at the pick.
        EXPECT_EQ(Distances(pCollision), Case.m_bHit ? std::vector<TSF32>{0.3f} : std::vector<TSF32>{});
        // A miss creates no description, so there is something to release only after a hit.
        if (pCollision)
            pCollision->ReleaseReference();
    }
}

TEST_F(LineListPick, OnlyAScreenPickOfAWholeLineCanHit)
{
    eCIteratorPrimitiveLineList const Lines = Line(0.3f);
    eSRayIntersectionDesc             Trace = Pick(100, 100);
    // The screen point alone is not enough: without a camera it can't be turned into a position,
    // and the line reports no hit even though the point lies on it.
    Trace.m_pCamera                         = nullptr;
    eCPrimitiveCollisionDesc * pCollision   = nullptr;
    EXPECT_FALSE(Lines.IntersectsRay(Trace, bCMatrix::GetIdentity(), &pCollision));

    eCIteratorPrimitiveLineList HalfLine;
    bTValArray<bCVector>        arrOne;
    arrOne.Add(bCVector(0.0f));
    HalfLine.SetLineList(arrOne);
    eSRayIntersectionDesc Desc = Pick(100, 100);
    EXPECT_FALSE(HalfLine.IntersectsRay(Desc, bCMatrix::GetIdentity(), &pCollision));
    // Neither miss may allocate a description. The test has no release at its end and counts on
    // this.
    EXPECT_EQ(pCollision, nullptr);
}

TEST_F(LineListPick, OneDescriptionCollectsAHitPerPrimitiveOrKeepsOnlyTheNearest)
{
    eCIteratorPrimitiveLineList const Near = Line(0.3f);
    eCIteratorPrimitiveLineList const Far  = Line(0.6f);
    // In mode 2 a hit must be nearer than the limit, and then becomes the new limit. Far first:
    // 0.6 is recorded, then 0.3 is below it and replaces it. Near first: the limit is already 0.3,
    // and 0.6 is turned away.
    struct SCase
    {
        char const *                                     m_pcWhat;
        TSU32                                            m_u32Mode;
        std::vector<eCIteratorPrimitiveLineList const *> m_arrOrder;
        std::vector<TSF32>                               m_arrDistances;
        TSF32                                            m_fMaxDistance;
    } const arrCases[] = {
        {"all hits: one distance per primitive", 0, {&Far, &Near}, {0.6f, 0.3f}, g_fPosInfinity},
        {"nearest hit, far first: the near one replaces it", 2, {&Far, &Near}, {0.3f}, 0.3f},
        {"nearest hit, near first: the far one is no hit", 2, {&Near, &Far}, {0.3f}, 0.3f},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        // One description and one collision pointer serve all primitives of a case. Creating them
        // inside the inner loop would lose the limit and the collected distances.
        eSRayIntersectionDesc      Desc       = Pick(100, 100, Case.m_u32Mode);
        eCPrimitiveCollisionDesc * pCollision = nullptr;
        for (eCIteratorPrimitiveLineList const * pLines : Case.m_arrOrder)
            pLines->IntersectsRay(Desc, bCMatrix::GetIdentity(), &pCollision);
        EXPECT_EQ(Distances(pCollision), Case.m_arrDistances);
        // In mode 0 the limit stays infinite, as hits don't narrow it; in mode 2 it ends at the
        // nearest distance.
        EXPECT_EQ(Desc.m_fMaxDistance, Case.m_fMaxDistance);
        ASSERT_NE(pCollision, nullptr);
        pCollision->ReleaseReference();
    }
}

TEST(LineListVolume, AVolumeTouchesTheLinesAsSegmentsUnderTheMatrix)
{
    eCPrimitiveWeatherZoneBox const Box(0xffff0000);
    bCMatrix                        matSmall;
    matSmall.SetToScaling(0.1f);
    // The unit cube's edges are at least √2 = 1.414 from its centre, so a sphere of radius 0.5
    // there touches none. Scaled by 0.1 even the corners are only 0.17 away. The last sphere sits
    // 0.5 beyond an edge's end at z = 1 with radius 0.2: an endless line would touch it, a segment
    // doesn't.
    struct SCase
    {
        char const * m_pcWhat;
        bCSphere     m_Sphere;
        bCMatrix     m_matPlace;
        TSBool       m_bTouched;
    } const arrCases[] = {
        {"a small sphere on an edge", bCSphere(bCVector(1.0f, 1.0f, 0.0f), 0.2f), bCMatrix::GetIdentity(), TSTrue},
        {"a sphere inside, clear of every edge", bCSphere(bCVector(0.0f), 0.5f), bCMatrix::GetIdentity(), TSFalse},
        {"the same sphere around the shrunk cube", bCSphere(bCVector(0.0f), 0.5f), matSmall, TSTrue},
        {"a sphere beyond the end of an edge", bCSphere(bCVector(1.0f, 1.0f, 1.5f), 0.2f), bCMatrix::GetIdentity(),
         TSFalse},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        bTVolume<bCSphere> Volume(Case.m_Sphere);
        EXPECT_EQ(Box.IntersectsVolume(Volume, Case.m_matPlace, TSFalse), Case.m_bTouched);
        // The last argument must make no difference to the answer for these shapes.
        EXPECT_EQ(Box.IntersectsVolume(Volume, Case.m_matPlace, TSTrue), Case.m_bTouched);
    }
}

TEST(PrimitiveCollisionDesc, CopiesCarryTheDistancesButNotTheMaterial)
{
    eCPrimitiveCollisionDesc * const pDesc = new eCPrimitiveCollisionDesc;
    pDesc->Create();
    EXPECT_EQ(pDesc->GetCollisionDescType(), eCCollisionDesc::eECollisionDescType_Primitive);
    bTValArray<TSF32> arrDistances;
    arrDistances.Add(2.0f);
    arrDistances.Add(5.0f);
    pDesc->SetIntersectionDistances(arrDistances);
    // Any non-null pointer stands for a material: it is only handed back.
    eCMaterialResource2 * const pMaterial = reinterpret_cast<eCMaterialResource2 *>(pDesc);
    pDesc->SetIntersectionMaterial(pMaterial);
    EXPECT_EQ(pDesc->GetIntersectionCount(), 2u);
    EXPECT_EQ(pDesc->GetIntersectionMaterial(0), pMaterial);
    // One material covers the whole description. The index is not checked against the two recorded
    // hits, so 7 gives the same pointer.
    EXPECT_EQ(pDesc->GetIntersectionMaterial(7), pMaterial);

    // The point of the query's ray at the hit's distance.
    bCUnitedRay const Ray(bCVector(1.0f, 0.0f, 0.0f), bCVector(0.0f, 0.0f, 2.0f), bCUnitedRay::bERayExtension_Positive);
    // The distance multiplies the ray's direction as given, without normalising it: the start (1,
    // 0, 0) plus 5 × (0, 0, 2) is (1, 0, 10).
    EXPECT_EQ(pDesc->GetWorldIntersectionPoint(Ray, 1), bCVector(1.0f, 0.0f, 10.0f));

    eCPrimitiveCollisionDesc * const pCopy = new eCPrimitiveCollisionDesc(*pDesc);
    EXPECT_EQ(pCopy->GetIntersectionCount(), 2u);
    EXPECT_EQ(pCopy->GetIntersectionDistance(1), 5.0f);
    // The copy starts without a material, so whoever needs one has to set it again.
    EXPECT_EQ(pCopy->GetIntersectionMaterial(0), nullptr);

    // Destroying empties the distances and forgets the material.
    pDesc->Destroy();
    // Destroy clears the contents but not the object, which can still be asked and keeps its
    // reference until the release below.
    EXPECT_EQ(pDesc->GetIntersectionCount(), 0u);
    EXPECT_EQ(pDesc->GetIntersectionMaterial(0), nullptr);
    pCopy->ReleaseReference();
    pDesc->ReleaseReference();
}

namespace
{
    class LineListRender : public GfxAdminTest
    {
    protected:
        // The base fixture has to be set up before the device is created, and Direct3D 9 wants
        // draw calls between BeginScene and EndScene. TearDown goes the other way round and ends
        // the scene while the device still exists.
        void SetUp() override
        {
            GfxAdminTest::SetUp();
            CreateDevice();
            ASSERT_EQ(m_pD3D->BeginScene(), D3D_OK);
        }
        void TearDown() override
        {
            EXPECT_EQ(m_pD3D->EndScene(), D3D_OK);
            GfxAdminTest::TearDown();
        }

        TSU32 State(D3DRENDERSTATETYPE a_enuState) const
        {
            // The starting value matches none of the states expected below, so a query that writes
            // nothing can't pass by accident.
            TSU32 u32Value = 0xDEADBEEF;
            m_pD3D->GetRenderState(a_enuState, &u32Value);
            return u32Value;
        }
    };
} // namespace

TEST_F(LineListRender, TheLinesAreDrawnUnderTheGivenMatrixWithTheGivenAlphaAndTheWorldMatrixIsRestored)
{
    eCPrimitiveWeatherZoneBox Box(0xffff0000);
    bCMatrix                  matBefore;
    // A world matrix other than identity is needed to tell putting the old matrix back from merely
    // resetting it.
    matBefore.SetToTranslation(bCVector(7.0f, 0.0f, 0.0f));
    Mixer().SetWorldMatrix(matBefore);
    bCMatrix matPlace;
    matPlace.SetToScaling(3.0f);

    // Under a given matrix there are two transform calls, one to set it and one to restore the old
    // one. With a null pointer the current world matrix is used and no call is made.
    struct SCase
    {
        char const *     m_pcWhat;
        bCMatrix const * m_pMatrix;
        TSU32            m_u32WorldSets;
    } const arrCases[] = {
        {"under a matrix: set, then put back", &matPlace, 2},
        {"under the current world matrix", nullptr, 0},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        // The log is cleared just before drawing, so the counts below leave out the calls made by
        // setting up the scene and the world matrix.
        d3d9::ClearCalls();
        Box.Render(Case.m_pMatrix, eCGfxShared::eECmpFunc_LessEqual, true, 0x80);
        ASSERT_EQ(d3d9::GetCallCount(d3d9::ECall::DrawPrimitiveUP), 1u);
        for (TSU32 i = 0; i < d3d9::GetCallLogSize(); ++i)
        {
            d3d9::SCallRecord const Record = d3d9::GetCallLogEntry(i);
            if (Record.m_enuCall != d3d9::ECall::DrawPrimitiveUP)
                continue;
            // The box's own twelve lines, placed by the device.
            EXPECT_EQ(Record.m_arrArgs[1], 12u);
            // Argument 1 of DrawPrimitiveUP is the primitive count and argument 2 the vertex
            // pointer. Finding the box's own array there shows that the vertices are not
            // transformed or copied before the call.
            EXPECT_EQ(Record.m_arrArgs[2], reinterpret_cast<std::uintptr_t>(&Box.GetLineList()[0]));
        }
        EXPECT_EQ(d3d9::GetCallCount(d3d9::ECall::SetTransform), Case.m_u32WorldSets);
        // The stored colour with the alpha given, and the depth states given.
        EXPECT_EQ(State(D3DRS_TEXTUREFACTOR), 0x80ff0000u);
        // 4 is D3DCMP_LESSEQUAL. In the colour checked above, the alpha byte 0x80 has taken the
        // place of the stored 0xff and the red is unchanged.
        EXPECT_EQ(State(D3DRS_ZFUNC), 4u);
        EXPECT_EQ(State(D3DRS_ZWRITEENABLE), 1u);
        bCMatrix matAfter;
        Mixer().GetWorldMatrix(matAfter);
        EXPECT_EQ(matAfter, matBefore);
    }

    // Without a whole line nothing is drawn.
    eCIteratorPrimitiveLineList HalfLine;
    bTValArray<bCVector>        arrOne;
    arrOne.Add(bCVector(0.0f));
    HalfLine.SetLineList(arrOne);
    d3d9::ClearCalls();
    HalfLine.Render(&matPlace, eCGfxShared::eECmpFunc_LessEqual, true, 0xFF);
    EXPECT_EQ(d3d9::GetCallCount(d3d9::ECall::DrawPrimitiveUP), 0u);
}

namespace
{
    // Triangles facing the ray along +z from the origin, at the depths, each
    // spanning the z axis.
    bTValArray<bCVector> FacingTriangles(std::vector<TSF32> const & a_arrDepths)
    {
        bTValArray<bCVector> arrVertices;
        // Each triangle has its corners at (-1, -1), (1, -1) and (0, 1), so the z axis passes
        // through its inside, clear of the edges.
        for (TSF32 fZ : a_arrDepths)
        {
            arrVertices.Add(bCVector(-1.0f, -1.0f, fZ));
            arrVertices.Add(bCVector(1.0f, -1.0f, fZ));
            arrVertices.Add(bCVector(0.0f, 1.0f, fZ));
        }
        return arrVertices;
    }

    eSRayIntersectionDesc RayAlongZ(TSU32 a_u32Mode, TSF32 a_fMax = g_fPosInfinity)
    {
        eSRayIntersectionDesc Desc;
        // The direction has length 1 and starts at the origin, so a hit's distance equals the
        // triangle's depth.
        Desc.m_WorldRay = bCUnitedRay(bCVector(0.0f), bCVector(0.0f, 0.0f, 1.0f), bCUnitedRay::bERayExtension_Positive);
        Desc.m_HitMode  = a_u32Mode;
        Desc.m_fMaxDistance = a_fMax;
        // Only the world ray counts: a local ray that would miss is ignored.
        Desc.m_LocalRay = bCUnitedRay(bCVector(100.0f), bCVector(1.0f, 0.0f, 0.0f), bCUnitedRay::bERayExtension_None);
        return Desc;
    }

    // Does the same as the fixture's Distances, for tests that have no fixture: null gives an
    // empty list.
    std::vector<TSF32> RecordedDistances(eCPrimitiveCollisionDesc const * a_pDesc)
    {
        std::vector<TSF32> arrOut;
        if (a_pDesc)
            for (TSI32 i = 0; i < a_pDesc->GetIntersectionDistances().GetCount(); ++i)
                arrOut.push_back(a_pDesc->GetIntersectionDistances()[i]);
        return arrOut;
    }
} // namespace

TEST(TriangleList, ARayRecordsTheNearestTriangleOfTheListInItsOwnSpace)
{
    bCMatrix matBack;
    matBack.SetToTranslation(bCVector(0.0f, 0.0f, 10.0f));
    // A list leaves one distance, its nearest, even in all-hits mode: depths 7, 3 and 5 record
    // just 3. With the placement it is 3 + 10 = 13. In mode 2 the comparison with the limit is
    // strict, so a triangle at 4 is no hit under a limit of 4, while 3 under a limit of 5 hits and
    // lowers the limit to 3.
    struct SCase
    {
        char const *       m_pcWhat;
        std::vector<TSF32> m_arrDepths;
        TSU32              m_u32Mode;
        TSF32              m_fMax;
        bCMatrix           m_matPlace;
        TSBool             m_bHit;
        std::vector<TSF32> m_arrRecorded;
        TSF32              m_fMaxAfter;
    } const arrCases[] = {
        {"all hits: the nearest of the list",
         {7.0f, 3.0f, 5.0f},
         0,
         g_fPosInfinity,
         bCMatrix::GetIdentity(),
         TSTrue,
         {3.0f},
         g_fPosInfinity},
        {"placed 10 further along", {7.0f, 3.0f}, 0, g_fPosInfinity, matBack, TSTrue, {13.0f}, g_fPosInfinity},
        {"nearest hit within the limit lowers it",
         {7.0f, 3.0f},
         2,
         5.0f,
         bCMatrix::GetIdentity(),
         TSTrue,
         {3.0f},
         3.0f},
        {"nearest hit: a triangle at exactly the limit is no better",
         {4.0f},
         2,
         4.0f,
         bCMatrix::GetIdentity(),
         TSFalse,
         {},
         4.0f},
        {"nearest hit beyond the limit", {7.0f}, 2, 5.0f, bCMatrix::GetIdentity(), TSFalse, {}, 5.0f},
        {"behind the ray", {-3.0f}, 0, g_fPosInfinity, bCMatrix::GetIdentity(), TSFalse, {}, g_fPosInfinity},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        eCIteratorPrimitiveTriangleList List;
        List.SetTriangleList(FacingTriangles(Case.m_arrDepths));
        eSRayIntersectionDesc      Desc       = RayAlongZ(Case.m_u32Mode, Case.m_fMax);
        eCPrimitiveCollisionDesc * pCollision = nullptr;
        EXPECT_EQ(List.IntersectsRay(Desc, Case.m_matPlace, &pCollision), Case.m_bHit);
        EXPECT_EQ(RecordedDistances(pCollision), Case.m_arrRecorded);
        EXPECT_EQ(Desc.m_fMaxDistance, Case.m_fMaxAfter);
        if (pCollision)
            pCollision->ReleaseReference();
    }

    // Two lists handed one description in all-hits mode leave one distance
    // each; a list with two vertices holds no triangle and is never hit.
    eCIteratorPrimitiveTriangleList Near, Far, Short;
    Near.SetTriangleList(FacingTriangles({2.0f}));
    Far.SetTriangleList(FacingTriangles({6.0f}));
    bTValArray<bCVector> arrTwo = FacingTriangles({1.0f});
    // Cutting the three vertices down to two leaves less than one triangle.
    arrTwo.SetCount(2);
    Short.SetTriangleList(arrTwo);
    eSRayIntersectionDesc      Desc       = RayAlongZ(0);
    eCPrimitiveCollisionDesc * pCollision = nullptr;
    EXPECT_FALSE(Short.IntersectsRay(Desc, bCMatrix::GetIdentity(), &pCollision));
    EXPECT_EQ(pCollision, nullptr);
    EXPECT_TRUE(Far.IntersectsRay(Desc, bCMatrix::GetIdentity(), &pCollision));
    EXPECT_TRUE(Near.IntersectsRay(Desc, bCMatrix::GetIdentity(), &pCollision));
    // The distances stand in the order of the calls, 6 before 2; they are not sorted by depth.
    EXPECT_EQ(RecordedDistances(pCollision), (std::vector<TSF32>{6.0f, 2.0f}));
    ASSERT_NE(pCollision, nullptr);
    pCollision->ReleaseReference();
}

TEST(IndexedTriangleList, AnIndexPastTheVerticesEndsTheTestWithoutAHit)
{
    // Three triangles over four vertices; the first faces the ray.
    bTValArray<bCVector> arrVertices = FacingTriangles({3.0f});
    arrVertices.Add(bCVector(5.0f, 5.0f, 5.0f));
    // Four vertices allow the indices 0 to 3. In the second case the first triangle would be hit,
    // but the 4 in the third one turns the whole answer into a miss. In the last case five indices
    // make one triangle, and the two 9s left over are never used.
    struct SCase
    {
        char const *       m_pcWhat;
        std::vector<TSU16> m_arrIndices;
        TSBool             m_bHit;
    } const arrCases[] = {
        {"every index inside", {0, 1, 2, 1, 2, 3, 0, 2, 3}, TSTrue},
        {"the third triangle reaches the vertex count", {0, 1, 2, 1, 2, 3, 0, 2, 4}, TSFalse},
        {"a short last triple is no triangle", {0, 1, 2, 9, 9}, TSTrue},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        eCIteratorPrimitiveIndexedTriangleList List;
        List.SetTriangleList(arrVertices);
        bTValArray<TSU16> arrIndices;
        for (TSU16 u16Index : Case.m_arrIndices)
            arrIndices.Add(u16Index);
        List.SetIndexList(arrIndices);
        eSRayIntersectionDesc      Desc       = RayAlongZ(0);
        eCPrimitiveCollisionDesc * pCollision = nullptr;
        EXPECT_EQ(List.IntersectsRay(Desc, bCMatrix::GetIdentity(), &pCollision), Case.m_bHit);
        EXPECT_EQ(pCollision != nullptr, Case.m_bHit);
        if (pCollision)
            pCollision->ReleaseReference();
        bTVolume<bCSphere> Volume(bCSphere(bCVector(0.0f, 0.0f, 3.0f), 0.5f));
        // The volume test follows the same rule about indices as the ray: the sphere sits on the
        // first triangle and is still reported clear when a later index is out of range.
        EXPECT_EQ(List.IntersectsVolume(Volume, bCMatrix::GetIdentity(), TSFalse), Case.m_bHit);

        // A copy carries indices, vertices and colour; destroying frees them.
        List.SetColor(0xFF123456);
        eCIteratorPrimitiveIndexedTriangleList Copy(List);
        // The copy takes the indices as they stand, including those past the vertices and the
        // incomplete last triple.
        EXPECT_EQ(Copy.GetIndexList().GetCount(), static_cast<TSI32>(Case.m_arrIndices.size()));
        EXPECT_EQ(Copy.GetTriangleList().GetCount(), 4);
        EXPECT_EQ(Copy.GetColor(), 0xFF123456u);
        Copy.Destroy();
        EXPECT_EQ(Copy.GetTriangleCount(), 0);
        EXPECT_EQ(Copy.GetTriangleList().GetCount(), 0);
        EXPECT_EQ(Copy.GetColor(), 0xFFFFFFFFu);
    }
}

TEST(TriangleListVolume, TheTrianglesAreTestedInTheWorldUnderTheMatrix)
{
    eCIteratorPrimitiveTriangleList List;
    List.SetTriangleList(FacingTriangles({3.0f, 30.0f}));
    bCMatrix matBack;
    matBack.SetToTranslation(bCVector(0.0f, 0.0f, 10.0f));
    bTVolume<bCSphere> Near(bCSphere(bCVector(0.0f, 0.0f, 3.0f), 0.5f));
    bTVolume<bCSphere> Moved(bCSphere(bCVector(0.0f, 0.0f, 13.0f), 0.5f));
    EXPECT_TRUE(List.IntersectsVolume(Near, bCMatrix::GetIdentity(), TSTrue));
    // The matrix moves the triangles from z = 3 and 30 to 13 and 40. A sphere of radius 0.5 at z =
    // 3 no longer touches them, and one at 13 does, so the volume itself stays in world space.
    EXPECT_FALSE(List.IntersectsVolume(Near, matBack, TSFalse));
    EXPECT_TRUE(List.IntersectsVolume(Moved, matBack, TSFalse));
    eCIteratorPrimitiveTriangleList Empty;
    EXPECT_FALSE(Empty.IntersectsVolume(Near, bCMatrix::GetIdentity(), TSFalse));
}

TEST_F(LineListRender, TriangleListsAreDrawnInTheirColourWithTheGivenAlphaAndNothingWithoutAWholeTriangle)
{
    eCIteratorPrimitiveTriangleList List;
    List.SetTriangleList(FacingTriangles({3.0f, 4.0f}));
    List.SetColor(0xFFFF0000);
    bCMatrix matBefore;
    matBefore.SetToTranslation(bCVector(7.0f, 0.0f, 0.0f));
    Mixer().SetWorldMatrix(matBefore);
    bCMatrix matPlace;
    matPlace.SetToScaling(3.0f);
    d3d9::ClearCalls();
    List.Render(&matPlace, eCGfxShared::eECmpFunc_LessEqual, true, 0x80);
    // Both triangles go out in a single draw call.
    EXPECT_EQ(d3d9::GetCallCount(d3d9::ECall::DrawPrimitiveUP), 1u);
    EXPECT_EQ(State(D3DRS_TEXTUREFACTOR), 0x80ff0000u);
    bCMatrix matAfter;
    Mixer().GetWorldMatrix(matAfter);
    EXPECT_EQ(matAfter, matBefore);

    eCIteratorPrimitiveIndexedTriangleList Indexed;
    Indexed.SetTriangleList(FacingTriangles({3.0f}));
    bTValArray<TSU16> arrIndices;
    for (TSU16 u16Index : {0, 1, 2})
        arrIndices.Add(u16Index);
    Indexed.SetIndexList(arrIndices);
    d3d9::ClearCalls();
    Indexed.Render(nullptr, eCGfxShared::eECmpFunc_LessEqual, false, 0xFF);
    // Indexed lists are drawn through DrawIndexedPrimitiveUP, so their calls are counted under
    // another name than those of plain lists.
    EXPECT_EQ(d3d9::GetCallCount(d3d9::ECall::DrawIndexedPrimitiveUP), 1u);

    // An index past the vertices, or no whole triangle: nothing drawn.
    arrIndices[2] = 3;
    Indexed.SetIndexList(arrIndices);
    bTValArray<bCVector> arrTwo = FacingTriangles({3.0f});
    arrTwo.SetCount(2);
    eCIteratorPrimitiveTriangleList Short;
    Short.SetTriangleList(arrTwo);
    d3d9::ClearCalls();
    Indexed.Render(&matPlace, eCGfxShared::eECmpFunc_LessEqual, true, 0xFF);
    Short.Render(&matPlace, eCGfxShared::eECmpFunc_LessEqual, true, 0xFF);
    // The list holds three vertices, so index 3 is the first one past the end, and the whole draw
    // is dropped. Both counters are checked, as the two lists use different calls.
    EXPECT_EQ(d3d9::GetCallCount(d3d9::ECall::DrawIndexedPrimitiveUP), 0u);
    EXPECT_EQ(d3d9::GetCallCount(d3d9::ECall::DrawPrimitiveUP), 0u);
}
