/*
 * Checks the answers and the bookkeeping of the frustum filter against numbers worked out by hand.
 * The fixture binds one filter to a camera at the origin and installs cull counters, so a case can
 * check both the verdict and the stage that gave it. The integer verdicts read 0 for outside, 1
 * for wholly inside and 2 for straddling. The filter keeps the state of its last
 * UpdateFrameDependencies call, so tests that need another camera or portal culling simply call it
 * again. The last test reaches the same culls through the view that occluders use.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "engine/components/visibility/ts_frustumfilter.h"
#include "ts_portaltesting.h"
#include "ts_visibilitytesting.h"

namespace
{
    // The expected values below are derived from these two depths: the depth scale, the place of
    // the near plane and the rows at z = 1000 and z = 1100. Changing either one means working the
    // tables out again.
    constexpr TSF32 g_fNear = 10.0f;
    constexpr TSF32 g_fFar  = 1000.0f;

    // A filter set up from a camera at the origin looking along +Z, the
    // cull counters installed.
    class FrustumFilterTest : public testing::Test
    {
    protected:
        // The camera has to exist before UpdateFrameDependencies, which takes the view from it.
        // TSFalse asks for the full set of six planes; one test switches to TSTrue for portal
        // culling.
        void SetUp() override
        {
            m_pCamera = g_NewViewCamera(bCVector(0.0f), g_fNear, g_fFar);
            m_Filter.Create();
            m_Filter.UpdateFrameDependencies(*m_pCamera, TSFalse);
            eCFrustumFilter::SetCullStatistics(&m_Counts);
        }
        // The counters are installed through a static call and point into this fixture, so they
        // are taken out before the fixture goes away. Otherwise a filter in a later test would
        // count into a dead object. The filter lets go of the camera before the camera's reference
        // is released.
        void TearDown() override
        {
            eCFrustumFilter::SetCullStatistics(nullptr);
            m_Filter.Destroy();
            m_pCamera->ReleaseReference();
        }
        // The counters as one text, so a case shows every one at once.
        std::string Counts() const
        {
            // For example, "1 0 0 0 1" means that one object was tested and that the box test
            // against the frustum rejected it.
            return std::to_string(m_Counts.m_u32Tested) + " " + std::to_string(m_Counts.m_u32CameraSphereCulled) + " " +
                   std::to_string(m_Counts.m_u32DistanceCulled) + " " +
                   std::to_string(m_Counts.m_u32FrustumSphereCulled) + " " +
                   std::to_string(m_Counts.m_u32FrustumBoxCulled);
        }

        eCCameraBase *   m_pCamera = nullptr;
        eCFrustumFilter  m_Filter;
        eSCullStatistics m_Counts;
    };

    // The depth the view-projection's near plane lies at.
    TSF32 NearPlaneDepth()
    {
        // This is the depth z at which f * (z - n) / (f - n) equals -z, which is nearer to the eye
        // than the clip depth n itself. With n = 10 and f = 1000 it is 10000 / 1990, about 5.03,
        // so tests must not assume a near plane at 10.
        return g_fNear * g_fFar / (2.0f * g_fFar - g_fNear);
    }
} // namespace

TEST_F(FrustumFilterTest, TheFrameSetUpTakesTheCameraAndEnclosesTheViewVolume)
{
    EXPECT_EQ(m_Filter.GetCamera(), m_pCamera);
    // The far cull distance lies a fixed 1500 beyond the far clip depth, here 2500.
    EXPECT_FLOAT_EQ(m_Filter.GetFarCullDistance(), g_fFar + 1500.0f);
    EXPECT_FLOAT_EQ(m_Filter.GetNearClipDepth(), g_fNear);
    // The scale maps the far clip depth to the largest 24-bit value: 16777215 / 1000 = 16777.215
    // for each unit of depth.
    EXPECT_FLOAT_EQ(m_Filter.GetDepthScale(), 16777215.0f / g_fFar);
    // The addresses are compared, not the contents: the filter refers to the camera's own
    // matrices, so the camera must outlive the use of these pointers.
    EXPECT_EQ(m_Filter.GetViewMatrix(), &m_pCamera->GetViewMatrix());
    EXPECT_EQ(m_Filter.GetProjectionMatrix(), &m_pCamera->GetProjectionMatrix());
    EXPECT_FLOAT_EQ(m_Filter.GetViewDirection().GetZ(), 1.0f);
    EXPECT_FALSE(m_Filter.IsCullingDisabled());

    // Every corner of the view volume lies in the sphere, and the sphere in
    // its box.
    bCSphere const & Sphere = m_Filter.GetFrustumSphere();
    for (TSI32 i = 0; i < 8; ++i)
    {
        bCVector const vecCorner = m_Filter.GetFrustum().GetVertex(i);
        // The factor of 1.0001 leaves room for rounding, as corners may lie exactly on the surface
        // of the sphere.
        EXPECT_LE((vecCorner - Sphere.GetPosition()).GetMagnitude(), Sphere.GetRadius() * 1.0001f) << i;
    }
    EXPECT_FLOAT_EQ(m_Filter.GetFrustumSphereBox().GetMax().GetX() - Sphere.GetPosition().GetX(), Sphere.GetRadius());
    EXPECT_FLOAT_EQ(Sphere.GetPosition().GetZ() - m_Filter.GetFrustumSphereBox().GetMin().GetZ(), Sphere.GetRadius());

    // The planes are normalised: the near plane's distance is the depth
    // beyond it, read at the box's nearest corner.
    EXPECT_NEAR(m_Filter.GetNearPlaneDistance(g_Cube(bCVector(3.0f, -2.0f, 50.0f), 5.0f)), 45.0f - NearPlaneDepth(),
                1e-3f);
    // The priority is the squared distance from the camera to the centre of the box, 3 * 3 + 4 * 4
    // = 25. The cube's half size of 7 plays no part in it.
    EXPECT_FLOAT_EQ(m_Filter.GetOCPriority(g_Cube(bCVector(3.0f, 4.0f, 0.0f), 7.0f)), 25.0f);
}

TEST_F(FrustumFilterTest, PortalCullingLeavesTheNearPlaneOutOfTheBeamTree)
{
    // Between the eye and the near plane.
    bCVector const vecClose(0.0f, 0.0f, 1.0f);
    // With all six planes the point at depth 1 is rejected, because the near plane lies at about
    // 5.03. Without the near plane only the four sides and the far plane remain, and the same
    // point is in view.
    EXPECT_EQ(m_Filter.GetBeamTree().GetPlaneCount(), 6);
    EXPECT_FALSE(m_Filter.CullFrustum(vecClose));
    m_Filter.UpdateFrameDependencies(*m_pCamera, TSTrue);
    EXPECT_EQ(m_Filter.GetBeamTree().GetPlaneCount(), 5);
    EXPECT_TRUE(m_Filter.CullFrustum(vecClose));
    // The point test still asks the frustum sphere first.
    EXPECT_FALSE(m_Filter.CullFrustum(bCVector(0.0f, 0.0f, -5000.0f)));
}

TEST_F(FrustumFilterTest, CullCameraTestsSphereDistanceAndBeamInTurn)
{
    // The case beyond the far plane must reach the beam tree.
    ASSERT_TRUE(m_Filter.CullCameraSphere(g_CubeSphere(bCVector(0, 0, 1100), 10.0f)));
    struct SCase
    {
        char const * m_pcWhat;
        bCVector     m_vecCenter;
        // The range is measured from the camera to the object's sphere, and zero or less switches
        // the test off. An object at distance 500 is culled at range 300, straddles at 500 and is
        // inside at 600.
        TSF32        m_fRange;
        // A straddle in either the range test or the beam makes the whole answer 2. In the row
        // with range 707 both happen, as the centre is sqrt(500 * 500 + 500 * 500), about 707.1,
        // away and lies on the left plane; the answer is still 2.
        TSI32        m_iExpected;
        char const * m_pcCounts; // tested, camera sphere, distance, frustum sphere, frustum box
    } const arrCases[] = {
        {"inside, no range", bCVector(0, 0, 500), 0.0f, 1, "1 0 0 0 0"},
        {"on the left plane", bCVector(-500, 0, 500), 0.0f, 2, "1 0 0 0 0"},
        {"beyond the far plane, in the sphere", bCVector(0, 0, 1100), 0.0f, 0, "1 0 0 0 1"},
        {"far beyond the sphere", bCVector(0, 0, 10000), 0.0f, 0, "1 1 0 0 0"},
        {"beyond its view range", bCVector(0, 0, 500), 300.0f, 0, "1 0 1 0 0"},
        {"straddling its view range, inside the beam", bCVector(0, 0, 500), 500.0f, 2, "1 0 0 0 0"},
        {"within its view range", bCVector(0, 0, 500), 600.0f, 1, "1 0 0 0 0"},
        {"straddling range and plane", bCVector(-500, 0, 500), 707.0f, 2, "1 0 0 0 0"},
        {"negative view range: no distance test", bCVector(0, 0, 500), -300.0f, 1, "1 0 0 0 0"},
    };
    for (SCase const & Case : arrCases)
    {
        // The counters add up across calls, so each row starts from zero. The combined call counts
        // as one tested object however many stages it passes.
        m_Counts = eSCullStatistics();
        EXPECT_EQ(
            m_Filter.CullCamera(g_Cube(Case.m_vecCenter, 10.0f), g_CubeSphere(Case.m_vecCenter, 10.0f), Case.m_fRange),
            Case.m_iExpected)
            << Case.m_pcWhat;
        EXPECT_EQ(Counts(), Case.m_pcCounts) << Case.m_pcWhat;
    }
}

TEST_F(FrustumFilterTest, TheSphereAndBoxFormsCountTheirOwnCulls)
{
    struct SCase
    {
        char const * m_pcWhat;
        bCVector     m_vecCenter;
        TSI32        m_iSphere;
        TSI32        m_iBox;
        // Both calls add to the same counters, hence the 2 in front. At z = 1100 the sphere form
        // and the box form each raise their own frustum counter, while at x = 5000 both stop at
        // the camera sphere and raise that one twice.
        char const * m_pcCounts; // both calls together
    } const arrCases[] = {
        {"inside", bCVector(0, 0, 500), 1, 1, "2 0 0 0 0"},
        {"partly inside", bCVector(0, 0, 1000), 2, 2, "2 0 0 0 0"},
        {"beyond the far plane", bCVector(0, 0, 1100), 0, 0, "2 0 0 1 1"},
        {"beyond the sphere", bCVector(5000, 0, 500), 0, 0, "2 2 0 0 0"},
    };
    for (SCase const & Case : arrCases)
    {
        m_Counts = eSCullStatistics();
        EXPECT_EQ(m_Filter.CullCamera(g_CubeSphere(Case.m_vecCenter, 10.0f)), Case.m_iSphere) << Case.m_pcWhat;
        EXPECT_EQ(m_Filter.CullCamera(g_Cube(Case.m_vecCenter, 10.0f)), Case.m_iBox) << Case.m_pcWhat;
        EXPECT_EQ(Counts(), Case.m_pcCounts) << Case.m_pcWhat;
    }
    // Without installed counters nothing is counted and nothing breaks.
    eCFrustumFilter::SetCullStatistics(nullptr);
    EXPECT_EQ(m_Filter.CullCamera(g_CubeSphere(bCVector(0, 0, -300), 10.0f)), 0);
    EXPECT_EQ(eCFrustumFilter::GetCullStatistics(), nullptr);
}

// A sphere is inside when distance + radius does not exceed the range, and outside when distance -
// radius exceeds it. With radius 10 and range 200, a centre at 190 just fits (200), 210 still
// touches (200) and 211 is out (201).
TEST_F(FrustumFilterTest, TheDistanceTestAnswersInsideOnlyForSpheresWhollyInRange)
{
    struct SCase
    {
        bCVector m_vecCenter;
        // The radius of 300 around the eye makes distance - radius negative. The sphere surrounds
        // the camera and must come out as straddling, not as culled. The last row lies on the Y
        // axis and shows that the distance counts in every direction, not only in depth.
        TSF32    m_fRadius;
        TSF32    m_fRange;
        TSI32    m_iExpected;
    } const arrCases[] = {
        {bCVector(0, 0, 100), 10.0f, 200.0f, 1}, {bCVector(0, 0, 190), 10.0f, 200.0f, 1},
        {bCVector(0, 0, 195), 10.0f, 200.0f, 2}, {bCVector(0, 0, 210), 10.0f, 200.0f, 2},
        {bCVector(0, 0, 211), 10.0f, 200.0f, 0}, {bCVector(0, 0, 0), 300.0f, 200.0f, 2},
        {bCVector(0, 150, 0), 10.0f, 100.0f, 0},
    };
    for (SCase const & Case : arrCases)
        EXPECT_EQ(m_Filter.CullCameraDistance(bCSphere(Case.m_vecCenter, Case.m_fRadius), Case.m_fRange),
                  Case.m_iExpected)
            << Case.m_vecCenter.GetY() << " " << Case.m_vecCenter.GetZ() << " " << Case.m_fRadius;
}

TEST_F(FrustumFilterTest, DepthSortValuesAre24BitFractionsOfTheFarClipDepthClamped)
{
    TSF32 const fNaN = std::numeric_limits<TSF32>::quiet_NaN();
    struct SCase
    {
        char const * m_pcWhat;
        bCVector     m_vecPoint;
        // The bias is taken off the depth before scaling. A point at 500 with bias 250 gives 250 *
        // 16777.215, about 4194303.
        TSF32        m_fBias;
        TSU32        m_u32Expected;
    } const arrCases[] = {
        {"half way", bCVector(7, -3, 500), 0.0f, 8388607},
        {"a sphere's nearest point", bCVector(0, 0, 500), 250.0f, 4194303},
        {"at the eye", bCVector(0, 0, 0), 0.0f, 0},
        {"behind the eye", bCVector(0, 0, -50), 0.0f, 0},
        {"bias beyond the point", bCVector(0, 0, 50), 100.0f, 0},
        {"at the far plane", bCVector(0, 0, 1000), 0.0f, 0xFFFFFF},
        {"beyond the far plane", bCVector(0, 0, 1.0e9f), 0.0f, 0xFFFFFF},
        {"not a number", bCVector(0, 0, fNaN), 0.0f, 0},
    };
    for (SCase const & Case : arrCases)
    {
        TSU32 const u32Value = m_Filter.CalcDepthSortValue(Case.m_vecPoint, Case.m_fBias);
        // The exact bound matters besides the near comparison below, which would let a result of
        // 0x1000000 pass although it no longer fits 24 bits.
        EXPECT_LE(u32Value, 0xFFFFFFu) << Case.m_pcWhat;
        EXPECT_NEAR(static_cast<double>(u32Value), static_cast<double>(Case.m_u32Expected), 1.0) << Case.m_pcWhat;
    }
    // The depth is measured from the camera, not from the origin.
    eCCameraBase * pMoved = g_NewViewCamera(bCVector(0.0f, 0.0f, 400.0f), g_fNear, g_fFar);
    // From z = 400, the point at 900 has depth 500 and gives the half-way value again, while the
    // point at 300 is now behind the eye and clamps to 0.
    m_Filter.UpdateFrameDependencies(*pMoved, TSFalse);
    EXPECT_NEAR(static_cast<double>(m_Filter.CalcDepthSortValue(bCVector(0, 0, 900), 0.0f)), 8388607.0, 1.0);
    EXPECT_EQ(m_Filter.CalcDepthSortValue(bCVector(0, 0, 300), 0.0f), 0u);
    pMoved->ReleaseReference();
}

TEST_F(FrustumFilterTest, TheAreaFactorIsTheSpheresScreenShareClampedToOne)
{
    TSF32 const fPi = std::numbers::pi_v<TSF32>;
    struct SCase
    {
        char const * m_pcWhat;
        bCSphere     m_Sphere;
        // The share is pi * (radius / depth)^2: radius 10 at depth 100 gives pi * 0.01. Moving the
        // sphere 300 to the side changes nothing, since depth is used and not distance. Radius 100
        // at depth 10 would give pi * 100 and is clamped to 1; a sphere behind the eye also counts
        // as 1.
        TSF32        m_fExpected;
    } const arrCases[] = {
        {"small and far", bCSphere(bCVector(0, 0, 100), 10.0f), fPi * 0.01f},
        {"off the axis: the depth counts", bCSphere(bCVector(300, 0, 100), 10.0f), fPi * 0.01f},
        {"large and near", bCSphere(bCVector(0, 0, 10), 100.0f), 1.0f},
        {"behind the eye", bCSphere(bCVector(0, 0, -100), 10.0f), 1.0f},
        {"a point", bCSphere(bCVector(0, 0, 100), 0.0f), 0.0f},
    };
    for (SCase const & Case : arrCases)
        EXPECT_NEAR(m_Filter.CalculateAreaFactor(Case.m_Sphere), Case.m_fExpected, 1e-5f) << Case.m_pcWhat;
}

TEST_F(FrustumFilterTest, AFarClipDepthOfZeroCullsNothingAndGivesDepthZero)
{
    // Zero and negative far depths take the same path. Dividing by them would give an infinite or
    // negative depth scale, so the scale is expected to be 0 and every depth value with it.
    for (TSF32 fFar : {0.0f, -100.0f})
    {
        eCCameraBase * pCamera = g_NewViewCamera(bCVector(0.0f), 0.0f, fFar);
        pCamera->SetClipDepth(bCVector2(g_fNear, fFar));
        m_Filter.UpdateFrameDependencies(*pCamera, TSFalse);
        EXPECT_TRUE(m_Filter.IsCullingDisabled()) << fFar;
        EXPECT_EQ(m_Filter.GetDepthScale(), 0.0f) << fFar;
        EXPECT_EQ(m_Filter.CalcDepthSortValue(bCVector(0, 0, 500), 0.0f), 0u) << fFar;
        EXPECT_EQ(m_Filter.CalcDepthSortValue(bCVector(0, 0, 1.0e9f), 0.0f), 0u) << fFar;
        // Everywhere is in view, behind the eye as well; the view range still
        // applies.
        for (bCVector const & vecCenter : {bCVector(0, 0, 500), bCVector(0, 0, -500), bCVector(1.0e6f, 0, 0)})
        {
            EXPECT_EQ(m_Filter.CullCamera(g_Cube(vecCenter, 10.0f), g_CubeSphere(vecCenter, 10.0f), 0.0f), 1);
            EXPECT_EQ(m_Filter.CullCamera(g_CubeSphere(vecCenter, 10.0f)), 1);
            EXPECT_EQ(m_Filter.CullCamera(g_Cube(vecCenter, 10.0f)), 1);
            EXPECT_TRUE(m_Filter.CullFrustum(vecCenter));
        }
        // The object at distance 500 is beyond the range of 100, so the range test has to run even
        // while frustum culling is off.
        EXPECT_EQ(
            m_Filter.CullCamera(g_Cube(bCVector(0, 0, 500), 10.0f), g_CubeSphere(bCVector(0, 0, 500), 10.0f), 100.0f),
            0);
        // Walks through portals and the world query start from a beam that
        // holds all of space.
        EXPECT_FALSE(m_Filter.GetBeamTree().IsEmpty());
        EXPECT_EQ(m_Filter.GetBeamTree().Cull(g_Cube(bCVector(0, 0, -500), 10.0f)), eCBeamTree::eECull_Inside);
        pCamera->ReleaseReference();
    }
    // A sound camera culls again.
    m_Filter.UpdateFrameDependencies(*m_pCamera, TSFalse);
    EXPECT_FALSE(m_Filter.IsCullingDisabled());
    EXPECT_EQ(m_Filter.CullCamera(g_CubeSphere(bCVector(0, 0, -500), 10.0f)), 0);
}

TEST_F(FrustumFilterTest, CreateAndDestroyForgetTheCamera)
{
    m_Filter.Destroy();
    EXPECT_EQ(m_Filter.GetCamera(), nullptr);
    EXPECT_TRUE(m_Filter.GetBeamTree().IsEmpty());
    EXPECT_EQ(m_Filter.GetDepthScale(), 0.0f);
    // An empty beam tree sees nothing.
    EXPECT_EQ(m_Filter.CullFrustum(g_Cube(bCVector(0, 0, 500), 10.0f)), eCBeamTree::eECull_Outside);
}

// The occluders reach the filter through its view: a box in front of the
// camera gives occlusion polygons, the same box behind the camera none.
class FrustumFilterOccluderTest : public PortalTest
{
};

TEST_F(FrustumFilterOccluderTest, OccludersAskTheFiltersCullsThroughItsView)
{
    eCCameraBase *  pCamera = g_NewViewCamera(bCVector(0.0f), g_fNear, g_fFar);
    eCFrustumFilter Filter;
    Filter.UpdateFrameDependencies(*pCamera, TSFalse);
    eIOccluderView const & View = Filter.GetOccluderView();
    EXPECT_EQ(View.GetCameraPosition().GetZ(), 0.0f);
    EXPECT_EQ(View.GetCameraZProjection().GetZ(), Filter.GetCameraZProj().GetZ());
    // The calls through the view must give the filter's own answers; this sphere lies behind the
    // camera and is rejected.
    EXPECT_EQ(View.CullCamera(g_CubeSphere(bCVector(0, 0, -300), 10.0f)), 0);
    EXPECT_EQ(View.CalculateAreaFactor(bCSphere(bCVector(0, 0, 100), 10.0f)),
              Filter.CalculateAreaFactor(bCSphere(bCVector(0, 0, 100), 10.0f)));

    for (TSF32 fZ : {150.0f, -150.0f})
    {
        STestMesh Mesh;
        // The box spans z = 100 to 200 in the first pass and z = -200 to -100 in the second.
        Mesh.AddBox(g_Box(-50, -50, fZ - 50, 50, 50, fZ + 50));
        Mesh.EndSubMesh();
        eCOccluder_PS * pOccluder = static_cast<eCOccluder_PS *>(eCOccluder_PS::CreateObject());
        ASSERT_TRUE(pOccluder->BuildFromMesh(Mesh.m_Data, bCMatrix::GetIdentity()));
        bTValArray<eSOccluderDesc> arrDescs;
        bTValArray<TSU32>          arrIndices;
        // AddOccluder succeeds in both passes, so its return value doesn't tell whether anything
        // was added. Only the descriptor count does: 1 in front of the camera, 0 behind it.
        EXPECT_TRUE(pOccluder->AddOccluder(View, arrDescs, arrIndices));
        EXPECT_EQ(arrDescs.GetCount(), fZ > 0.0f ? 1 : 0) << fZ;
        pOccluder->ReleaseReference();
    }
    pCamera->ReleaseReference();
}
