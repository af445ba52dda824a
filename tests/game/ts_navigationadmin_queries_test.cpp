// The navigation admin's queries: the clearance of a character, the random
// and the nearest walkable point (the ring search and its bounds), the
// ocean and river distances, the camera's ground-plane axes, the free
// player goto distance, the dummy collision switch and the path search's
// answers.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "bedrock/math/ts_random.h"
#include "engine/components/mesh/ts_mesh_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_engineoptions.h"
#include "engine/core/ts_runtimestate.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/navigation/propertysets/ts_dynamiccollisioncircle_ps.h"
#include "game/navigation/propertysets/ts_navoffset_ps.h"
#include "game/navigation/propertysets/ts_waterzone_ps.h"
#include "ts_navadmintesting.h"
#include "ts_navmapentities.h"
#include "ts_navtesting.h"

namespace
{
    // The fixture adds two builders to its base: one compiles a square zone into the admin's map,
    // the other places a character. Both register what they create in m_arrEntities, so the tests
    // work with plain pointers and references.
    class NavigationAdminQueries : public CNavAdminGameTest
    {
    protected:
        // A zone from (x, z) of the side given, compiled into the map.
        gCNavZone_PS & CompiledZone(TSF32 a_fX, TSF32 a_fZ, TSF32 a_fSide)
        {
            gCNavZone_PS & Zone = g_NavMapAddZone(m_pAdmin->GetNavigationMap(), m_arrEntities, a_fX, a_fZ, a_fSide);
            // EXPECT and not ASSERT, because gtest's fatal assertions return without a value and
            // this method returns a reference.
            EXPECT_EQ(m_pAdmin->CompileNavigationScene(TSFalse, bCString(), TSFalse), bEResult_Ok);
            return Zone;
        }
        // The character stands at the origin, and its circle radius is the only thing a test
        // chooses. Queries that take an entity read their clearance from that circle.
        eCDynamicEntity * Walker(TSF32 a_fRadius)
        {
            std::vector<eCEntityPropertySet *>  arrSets;
            gCDynamicCollisionCircle_PS * const pCircle = new gCDynamicCollisionCircle_PS;
            pCircle->SetRadius(a_fRadius);
            return g_NavMapPlace(m_arrEntities, bCVector(0, 0, 0), {pCircle});
        }
    };

    // Distance in the XZ plane. The height is left out, so a point found at another Y still counts
    // as lying on its ring.
    TSF32 NavQueryHorizontal(bCVector const & a_vecA, bCVector const & a_vecB)
    {
        return std::sqrt((a_vecA.GetX() - a_vecB.GetX()) * (a_vecA.GetX() - a_vecB.GetX()) +
                         (a_vecA.GetZ() - a_vecB.GetZ()) * (a_vecA.GetZ() - a_vecB.GetZ()));
    }
} // namespace

// The rule is max(radius + 70, 100). A radius of 20 gives 90 and is raised to 100, while 50 gives
// 120 and stays above the floor.
TEST_F(NavigationAdminQueries, TheClearanceIsTheCircleAndSeventyButAtLeastOneMetre)
{
    // The nav offset only gives the entity some property set, so the query meets an entity without
    // a circle and falls back to radius 30: 30 + 70 = 100.
    eCDynamicEntity * const pBare = g_NavMapPlace(m_arrEntities, bCVector(0, 0, 0), {new gCNavOffset_PS});
    EXPECT_EQ(gCNavigationAdmin::GetClearanceRadius(*pBare), 100.0f) << "30 without a circle";
    EXPECT_EQ(gCNavigationAdmin::GetClearanceRadius(*Walker(20)), 100.0f);
    EXPECT_EQ(gCNavigationAdmin::GetClearanceRadius(*Walker(50)), 120.0f);
}

TEST_F(NavigationAdminQueries, TheNearestPointIsSoughtRingByRingUpToTheRadius)
{
    // The zone begins 150 cm east of the centre: ring 100 misses it, ring
    // 200 finds it with its first probe (between 0 and 0.628 rad).
    CompiledZone(150, -2000, 4000);
    eCDynamicEntity * const pNpc = Walker(20);
    bCVector const          vecCentre(0, 0, 0);
    // A fixed seed makes the probe angles repeatable. At the largest first angle the probe on ring
    // 200 lies at x = 200 * cos(0.628), about 161.8, which is still past the zone's edge at 150.
    bCMersenneTwister::SetSeed(7);
    struct SCase
    {
        TSF32        m_fMaxRadius;
        bool         m_bFound;
        char const * m_pcWhat;
    };
    // Rings lie 100 cm apart, so 199 stops after ring 100 and 250 still includes ring 200. A
    // negative radius and NaN find nothing, and infinity has to stop at the first hit.
    for (SCase const & Case :
         {SCase{0, false, "the centre only"}, SCase{199, false, "rings 0 and 100"}, SCase{250, true, "rings 0 to 200"},
          SCase{-1, false, "negative"}, SCase{NAN, false, "no number"},
          SCase{std::numeric_limits<TSF32>::infinity(), true, "infinite: found all the same"}})
    {
        bCVector const vecFound = m_pAdmin->GetNearestNavigationPoint(*pNpc, vecCentre, Case.m_fMaxRadius);
        if (!Case.m_bFound)
        {
            // The zero vector means "nothing found". It equals the centre here, but the origin
            // lies outside the zone and so cannot be a real find.
            EXPECT_EQ(vecFound, bCVector(0.0f)) << Case.m_pcWhat;
            continue;
        }
        EXPECT_NEAR(NavQueryHorizontal(vecFound, vecCentre), 200.0f, 1e-2f) << Case.m_pcWhat;
        EXPECT_GE(vecFound.GetX(), 150.0f) << Case.m_pcWhat;
    }
    // Far from every area an infinite radius ends at the ring cap.
    EXPECT_EQ(
        m_pAdmin->GetNearestNavigationPoint(*pNpc, bCVector(0, 0, 1.0e9f), std::numeric_limits<TSF32>::infinity()),
        bCVector(0.0f));
}

TEST_F(NavigationAdminQueries, ARandomPointLiesAtTheRadiusInTheCentresArea)
{
    // The zone spans -1000 to 1000 on both axes. From the centre (100, 100) a radius of 300
    // reaches 400 at most, so each direction stays inside.
    CompiledZone(-1000, -1000, 2000);
    eCDynamicEntity * const pNpc = Walker(20);
    bCMersenneTwister::SetSeed(11);
    for (TSI32 i = 0; i < 20; ++i)
    {
        bCVector const vecFound = m_pAdmin->GetRandomNavigationPoint(*pNpc, bCVector(100, 0, 100), 300);
        // The origin lies about 141 cm from the centre, so at radius 300 a zero vector can only be
        // the failure answer.
        ASSERT_FALSE(vecFound == bCVector(0.0f));
        EXPECT_NEAR(NavQueryHorizontal(vecFound, bCVector(100, 0, 100)), 300.0f, 1e-2f);
    }
    // Radius 0: the centre itself, one try.
    EXPECT_EQ(m_pAdmin->GetRandomNavigationPoint(*pNpc, bCVector(100, 0, 100), 0), bCVector(100, 0, 100));
    // A centre outside every area draws no random number.
    bCMersenneTwister::SetSeed(3);
    // Remembers the first number after seed 3. The generator is then seeded again and the query
    // run; a draw inside the query would shift the sequence, and the last comparison would fail.
    TSU32 const u32First = bCMersenneTwister::GetInstance().RandU32();
    bCMersenneTwister::SetSeed(3);
    EXPECT_EQ(m_pAdmin->GetRandomNavigationPoint(*pNpc, bCVector(5000, 0, 0), 300), bCVector(0.0f));
    EXPECT_EQ(bCMersenneTwister::GetInstance().RandU32(), u32First);
}

TEST_F(NavigationAdminQueries, OceanAndRiverDistancesMeasureFromTheSurfacesOfTheirMeshes)
{
    // Places one water surface at the origin. The ocean and the rivers below differ only in mesh
    // name and corners, so the mesh name decides which query measures a surface.
    auto const Water = [&](char const * a_pcMesh, bTValArray<bCVector> const & a_arrCorners)
    {
        eCMesh_PS * const      pMesh  = new eCMesh_PS;
        gCWaterZone_PS * const pWater = new gCWaterZone_PS;
        pWater->PostInitializeProperties();
        pWater->CreateNewWaterSubZone(a_arrCorners);
        g_NavMapPlace(m_arrEntities, bCVector(0, 0, 0), {pMesh, pWater});
        pMesh->SetMeshFileName(bCString(a_pcMesh));
        return pWater;
    };
    // Starts at 0 so that the infinity expected below proves the query writes it even when there
    // is no water.
    TSF32 fHorizontal = 0.0f;
    EXPECT_EQ(m_pAdmin->GetDistanceToOcean(bCVector(0, 0, 0), fHorizontal), std::numeric_limits<TSF32>::infinity());
    EXPECT_EQ(fHorizontal, std::numeric_limits<TSF32>::infinity());
    Water("Sea_OCEANMESH_01.xmsh", g_NavMapSquare(-100, -100, 200));
    EXPECT_EQ(m_pAdmin->GetDistanceToOcean(bCVector(0, 0, 0), fHorizontal), 0.0f) << "at the centre";
    EXPECT_EQ(fHorizontal, 0.0f);
    // The surface counts as a circle round the mean of its corners. The square of side 200 has its
    // corners at (±100, ±100), so the radius is about 141.42. Inside it both distances are 0, not
    // negative.
    TSF32 const fRadius = std::sqrt(20000.0f);
    // In numbers: 500.90 - 141.42 = 359.48 in space and 358.58 in the plane.
    EXPECT_NEAR(m_pAdmin->GetDistanceToOcean(bCVector(500, 30, 0), fHorizontal),
                std::sqrt(500.0f * 500.0f + 30.0f * 30.0f) - fRadius, 1e-2f)
        << "the 3D distance beyond the radius";
    EXPECT_NEAR(fHorizontal, 500.0f - fRadius, 1e-2f);

    Water("Brook_Rivermesh_A.xmsh", g_NavMapSquare(1000, 0, 100));
    EXPECT_EQ(m_pAdmin->GetDistanceToRiver(bCVector(1050, 0, 50)), 0.0f);
    // The river's answer is relative to the radius, not in centimetres. The square's centre is
    // (1050, 50) and its radius about 70.71; a point 1.25 radii away, 17.7 cm beyond the edge,
    // answers 1.
    EXPECT_NEAR(m_pAdmin->GetDistanceToRiver(bCVector(1050, 0, 50 + 1.25f * std::sqrt(5000.0f))), 1.0f, 1e-3f);
    // Far outside the surface the answer is infinity, not a large ratio.
    EXPECT_EQ(m_pAdmin->GetDistanceToRiver(bCVector(3000, 0, 0)), std::numeric_limits<TSF32>::infinity());
    // A river surface of one point has no radius: skipped, no 0 / 0.
    Water("Brook_Rivermesh_B.xmsh", g_NavList<bCVector>({bCVector(5000, 0, 0)}));
    EXPECT_EQ(m_pAdmin->GetDistanceToRiver(bCVector(5000, 0, 0)), std::numeric_limits<TSF32>::infinity());
}

TEST_F(NavigationAdminQueries, TheCameraAxesTheGotoDistanceAndTheDummySwitch)
{
    // The start value 9 is no valid axis, so a vector left unwritten fails the checks below.
    bCVector vecRight(9.0f), vecForward(9.0f);
    m_pAdmin->GetLocalXZCameraVectors(vecRight, vecForward);
    if (!eCRuntimeState::sGetCurrentCamera())
    {
        EXPECT_EQ(vecForward, bCVector(0, 0, 1)) << "no camera";
        EXPECT_EQ(vecRight, bCVector(1, 0, 0));
    }
    // These hold with or without a camera: forward is a flat unit vector, and right is forward
    // turned a quarter in the plane. Forward (0, 0, 1) gives right (1, 0, 0).
    EXPECT_NEAR(vecForward.GetMagnitude(), 1.0f, 1e-5f);
    EXPECT_EQ(vecForward.GetY(), 0.0f);
    EXPECT_EQ(vecRight, bCVector(vecForward.GetZ(), 0.0f, -vecForward.GetX()));

    EXPECT_EQ(m_pAdmin->GetMaxFreePlayerGotoDistance(TSFalse), 4000u);
    eTCfgOption<TSF32> const & Range = eSSceneOptions::GetInstance().m_EntityROI;
    struct SCase
    {
        TSF32 m_fValue;
        TSU32 m_u32Distance;
    };
    // The float option becomes an unsigned whole number: the fraction is cut off, negative values
    // and NaN give 0, and 6.0e9 is held at the 32-bit maximum. A plain cast of such out-of-range
    // values is undefined in C++.
    for (SCase const & Case : {SCase{2500.9f, 2500}, SCase{-5.0f, 0}, SCase{NAN, 0}, SCase{6.0e9f, 0xFFFFFFFFu}})
    {
        ASSERT_TRUE(Range.Set(eECfgLayer_Override, Case.m_fValue));
        EXPECT_EQ(m_pAdmin->GetMaxFreePlayerGotoDistance(TSFalse), Case.m_u32Distance) << Case.m_fValue;
    }
    // Puts back the 4000 that the first check read, since the options object is shared.
    ASSERT_TRUE(Range.Set(eECfgLayer_Override, 4000.0f));

    gCNavigationMap & Map = m_pAdmin->GetNavigationMap();
    Map.SetRunningWithCompiledData(TSTrue);
    EXPECT_TRUE(m_pAdmin->UsePSObjectsForDummyColl());
    // The compiled-data flag stays set here, so the refusal comes from the mode alone.
    m_Game.App().SetMode(gCTestGameApp::EMode::EditorPlaying);
    EXPECT_FALSE(m_pAdmin->UsePSObjectsForDummyColl()) << "never while the editor runs";
    // Back in game mode, the next refusal can only come from the cleared flag.
    m_Game.App().SetMode(gCTestGameApp::EMode::Game);
    Map.SetRunningWithCompiledData(TSFalse);
    EXPECT_FALSE(m_pAdmin->UsePSObjectsForDummyColl());

    // Without a compiled map only the own position is reached.
    eCDynamicEntity * const pNpc = Walker(20);
    EXPECT_FALSE(m_pAdmin->CanGoto(*pNpc, bCVector(100, 0, 0), TSFalse, TSFalse));
    EXPECT_TRUE(m_pAdmin->CanGoto(*pNpc, *pNpc, TSFalse, TSFalse, TSFalse));
    EXPECT_FALSE(m_pAdmin->CanEvade(*pNpc, bCVector(100, 0, 0), TSFalse));
}

TEST_F(NavigationAdminQueries, TheAreaOfAnIdentifierAndTheZoneOfAnEntity)
{
    gCNavZone_PS & Zone  = CompiledZone(-500, -500, 1000);
    gCNavZone_PS * pZone = nullptr;
    // A non-null start value that is never dereferenced. The nullptr expected below shows that
    // GetNavArea clears the output for the kind of area it did not find.
    gCNavPath_PS * pPath = reinterpret_cast<gCNavPath_PS *>(&Zone);
    EXPECT_EQ(m_pAdmin->GetNavArea(Zone.GetEntity()->GetID(), pZone, pPath), bEResult_Ok);
    EXPECT_EQ(pZone, &Zone);
    EXPECT_EQ(pPath, nullptr);
    eCDynamicEntity * const pNpc = Walker(20);
    eCEntityProxy           Found;
    // Starts as true, so the false expected below must have been written by GetZone.
    bool                    bIsPath = true;
    EXPECT_EQ(m_pAdmin->GetZone(*pNpc, Found, bIsPath, TSTrue), bEResult_Ok);
    EXPECT_EQ(Found.GetEntity(), Zone.GetEntity());
    EXPECT_FALSE(bIsPath);
    // Outside every area the map's answer names no entity.
    bCPropertyID Outside;
    // The return value is left unchecked. What counts is the identifier, which is resolved through
    // a proxy below.
    m_pAdmin->GetZone(bCVector(5000, 0, 0), Outside, bIsPath, TSTrue);
    eCEntityProxy OutsideProxy;
    OutsideProxy.SetEntity(Outside);
    EXPECT_EQ(OutsideProxy.GetEntity(), nullptr);
}
