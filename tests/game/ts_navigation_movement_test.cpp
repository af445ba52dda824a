// The navigation component's movement along the way: the back trail, the
// water scripts of a frame, the zone bookkeeping, the stepped movement and
// the next poses filled from a navigation path.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "ts_gamescripts.h"
#include "ts_gametesting.h"
#include "ts_navadmintesting.h"
#include "ts_navmapentities.h"
#include "ts_testmovement.h"

namespace
{
    class NavigationMovement : public CNavAdminGameTest
    {
    protected:
        void SetUp() override
        {
            CNavAdminGameTest::SetUp();
            if (HasFatalFailure())
                return;
            m_pNavigation = static_cast<gCNavigation_PS *>(gCNavigation_PS::CreateObject());
            m_pMovement   = new CRecordingMovement;
            m_pMovement->SetForwardSpeedMax(400.0f);
            m_pNpc = g_NavMapPlace(m_arrEntities, bCVector(0, 0, 0), {m_pNavigation, m_pMovement});
        }
        void TearDown() override
        {
            for (eCDynamicEntity * pEntity : m_arrEntities)
            {
                pEntity->Destroy();
                pEntity->ReleaseReference();
            }
        }
        void            Place(bCVector const & a_vecAt) { m_pNpc->SetWorldMatrix(g_NavMapPose(a_vecAt)); }
        static bCMatrix g_NavMapPose(bCVector const & a_vecAt)
        {
            bCMatrix matPose;
            matPose.SetIdentity();
            matPose.AccessTranslation() = a_vecAt;
            return matPose;
        }

        gCRecordingScriptAdmin m_Scripts;
        gCNavigation_PS *      m_pNavigation = nullptr;
        CRecordingMovement *   m_pMovement   = nullptr;
        eCDynamicEntity *      m_pNpc        = nullptr;
    };

    // The forward axis of a rotation.
    bCVector NavMoveForward(bCQuaternion const & a_quatRotation)
    {
        bCMatrix matRotation;
        matRotation.SetToRotation(a_quatRotation);
        return matRotation.GetZAxis();
    }
} // namespace

TEST_F(NavigationMovement, TheBackTrailGrowsBySteps25CmAndStartsAtTheLastUseablePosition)
{
    gCNavZone_PS & Zone = g_NavMapAddZone(m_pAdmin->GetNavigationMap(), m_arrEntities, -500, -500, 1000);
    m_pNavigation->SetLastUseableNavPosition(bCVector(-100, 0, 0), Zone.GetEntity()->GetID(), TSFalse);
    m_pNavigation->AccessCurrentZoneEntityProxy().Destroy();
    m_pNavigation->OnProcess();
    auto const & arrTrail = m_pNavigation->GetBackTrail();
    ASSERT_EQ(arrTrail.GetCount(), 2) << "the last useable position, then the character";
    EXPECT_EQ(arrTrail[0].m_Pose.GetPosition(), bCVector(-100, 0, 0));
    bCVector const vecFacing = NavMoveForward(arrTrail[0].m_Pose.GetRotation());
    EXPECT_NEAR(vecFacing.GetX(), 1.0f, 1e-5f) << "facing the character";
    EXPECT_EQ(arrTrail[1].m_Pose.GetPosition(), bCVector(0, 0, 0));
    EXPECT_EQ(arrTrail[1].m_enuMovementMode, m_pMovement->GetMovementMode());
    EXPECT_FALSE(arrTrail[1].m_bFlag);

    // Standing still adds nothing, 20 cm neither, 30 cm one element.
    m_pNavigation->OnProcess();
    Place(bCVector(20, 0, 0));
    m_pNavigation->OnProcess();
    EXPECT_EQ(arrTrail.GetCount(), 2);
    Place(bCVector(0, 0, 30));
    m_pNavigation->OnProcess();
    ASSERT_EQ(arrTrail.GetCount(), 3);
    EXPECT_EQ(arrTrail[2].m_Pose.GetPosition(), bCVector(0, 0, 30));

    // Inside an area an NPC loses its trail the next frame.
    m_pNavigation->AccessCurrentZoneEntityProxy().SetEntity(Zone.GetEntity());
    m_pNavigation->OnProcess();
    EXPECT_EQ(arrTrail.GetCount(), 0);

    // Capped at 600 for characters other than the player.
    m_pNavigation->AccessCurrentZoneEntityProxy().Destroy();
    m_pNavigation->AccessLastUseableNavigationZoneProxy().Destroy();
    for (TSI32 i = 0; i < 650; ++i)
    {
        Place(bCVector(0, 0, 30.0f * i));
        m_pNavigation->UpdateBackTrail();
    }
    ASSERT_EQ(arrTrail.GetCount(), 600);
    EXPECT_EQ(arrTrail[599].m_Pose.GetPosition(), bCVector(0, 0, 30.0f * 649)) << "the newest kept";
}

TEST_F(NavigationMovement, DivingAndLeavingInTwoFramesRunsEnterThenLeaveNeverTheWaterScript)
{
    m_pNavigation->AccessOnEnterWater() = bCString("Water_Dive");
    m_pNavigation->AccessOnWater()      = bCString("Water_Swim");
    m_pNavigation->AccessOnLeaveWater() = bCString("Water_Surface");
    m_pNavigation->SetUnderWaterDepth(-30.7f);
    m_pNavigation->OnProcess();
    ASSERT_EQ(m_Scripts.m_arrCalls.size(), 2u) << "nothing else that frame";
    EXPECT_EQ(m_Scripts.m_arrCalls[0].strName, "CheckAutoLootWater");
    EXPECT_EQ(m_Scripts.m_arrCalls[0].iParam, -30);
    EXPECT_EQ(m_Scripts.m_arrCalls[0].pSelf, m_pNpc);
    EXPECT_EQ(m_Scripts.m_arrCalls[1].strName, "Water_Dive");
    EXPECT_TRUE(m_pNavigation->GetHasWaterContact());
    m_pNavigation->SetUnderWaterDepth(0.0f);
    m_pNavigation->OnProcess();
    ASSERT_EQ(m_Scripts.m_arrCalls.size(), 3u);
    EXPECT_EQ(m_Scripts.m_arrCalls[2].strName, "Water_Surface");
    EXPECT_TRUE(m_Scripts.Calls("Water_Swim").empty());
    EXPECT_FALSE(m_pNavigation->GetHasWaterContact());
    // Staying under: the water script each frame.
    m_pNavigation->SetUnderWaterDepth(-5.0f);
    m_pNavigation->OnProcess();
    m_pNavigation->OnProcess();
    EXPECT_EQ(m_Scripts.Calls("Water_Swim").size(), 1u);
}

TEST_F(NavigationMovement, TheSteppedMovementSnapsStepsAndFacesItsGoal)
{
    bCQuaternion const quatTurned(0.0f, 0.7071068f, 0.0f, 0.7071068f);
    m_pNavigation->SetWishedMovementMode(gECharMovementMode_Run);
    EXPECT_FALSE(m_pNavigation->RunSimpleMovement()) << "no goal";
    // Time 0 and a goal farther than the snap: placed at once, turned.
    m_pNavigation->SetGoalPose(bCMotion(bCVector(0, 0, 500), quatTurned), TSFalse);
    EXPECT_TRUE(m_pNavigation->RunSimpleMovement());
    EXPECT_EQ(m_pNpc->GetWorldPosition(), bCVector(0, 0, 500));
    EXPECT_TRUE(m_pNavigation->GetGoalReached());
    // A step short of the goal: on the straight line, facing it.
    Place(bCVector(0, 0, 0));
    m_pNavigation->SetGoalPose(bCMotion(bCVector(1000, 0, 0), quatTurned), TSFalse);
    // The time for a step of 300 cm: speed of the mode x "ForwardSpeedMax"
    // x the time waited.
    TSF32 const fTime = 300.0f / (m_pMovement->GetSpeedByMode(gECharMovementMode_Run) * 400.0f);
    m_pNavigation->UpdateSimpleMovementTime(fTime, TSFalse);
    TSF32 const fStep = 300.0f;
    EXPECT_TRUE(m_pNavigation->RunSimpleMovement());
    EXPECT_NEAR(m_pNpc->GetWorldPosition().GetX(), fStep, 0.1f);
    EXPECT_NEAR(m_pNpc->GetWorldMatrix().GetZAxis().GetX(), 1.0f, 1e-5f) << "facing the goal";
    EXPECT_FALSE(m_pNavigation->GetGoalReached());
    EXPECT_EQ(m_pNavigation->GetSimpleMovementTime(), 0.0f);
    // Within a step: reached exactly, with the goal's rotation.
    m_pNavigation->UpdateSimpleMovementTime(100.0f, TSFalse);
    EXPECT_TRUE(m_pNavigation->RunSimpleMovement());
    EXPECT_EQ(m_pNpc->GetWorldPosition(), bCVector(1000, 0, 0));
    EXPECT_TRUE(m_pNavigation->GetGoalReached());
    // In the processing range nothing moves.
    m_pNavigation->SetGoalPose(bCMotion(bCVector(0, 0, 0), quatTurned), TSFalse);
    m_pNavigation->SetIsInProcessingRange(TSTrue);
    EXPECT_TRUE(m_pNavigation->RunSimpleMovement());
    EXPECT_EQ(m_pNpc->GetWorldPosition(), bCVector(1000, 0, 0));
}

TEST_F(NavigationMovement, APathWalkedDownItsPointsFacesAlongThePath)
{
    gCNavPath_PS & Path = g_NavMapAddPath(
        m_pAdmin->GetNavigationMap(), m_arrEntities,
        {bCVector(0, 0, 0), bCVector(1000, 0, 0), bCVector(2000, 0, 0), bCVector(3000, 0, 0), bCVector(4000, 0, 0)},
        200, nullptr, nullptr);
    bCVector const vecFrom(3500, 0, 60), vecTo(500, 0, -30);
    bCMatrix       matWorld;
    TSI32          iStart = -1, iEnd = -1;
    ASSERT_TRUE(Path.UseNavigationPath(vecFrom, vecTo, matWorld, iStart, iEnd));
    ASSERT_GT(iStart, iEnd) << "down the points";
    ASSERT_GE(iEnd, 0);
    EXPECT_FALSE(m_pNavigation->FillNextForNavigationPath(vecFrom, vecTo)) << "no path";
    m_pNavigation->SetNavigationPath(&Path);
    ASSERT_TRUE(m_pNavigation->FillNextForNavigationPath(vecFrom, vecTo));
    auto const & arrNext = m_pNavigation->GetNext();
    ASSERT_EQ(arrNext.GetCount(), iStart - iEnd + 2);
    bCMotion const & First = arrNext[arrNext.GetCount() - 1];
    EXPECT_EQ(First.GetPosition(), bCVector(1000.0f * iStart, 0, 0));
    bCVector const vecFacing = NavMoveForward(First.GetRotation());
    EXPECT_NEAR(vecFacing.GetX(), -1.0f, 1e-5f) << "along the path, not from the start";
    EXPECT_EQ(arrNext[0].GetPosition(), vecTo) << "the target last";
}

TEST_F(NavigationMovement, TheZoneLookUpFollowsTheCharacterAndRemembersEachNet)
{
    gCNavZone_PS & Zone = g_NavMapAddZone(m_pAdmin->GetNavigationMap(), m_arrEntities, -500, -500, 1000);
    ASSERT_EQ(m_pAdmin->CompileNavigationScene(TSFalse, bCString(), TSFalse), bEResult_Ok);
    EXPECT_EQ(m_pNavigation->GetCurrentZoneEntityProxy().GetEntity(), Zone.GetEntity()) << "placed by the compile";
    Place(bCVector(3000, 0, 0));
    TSI32 const iPassed = m_pNavigation->GetPassed().GetCount();
    m_pNavigation->UpdateZoneIDs(TSTrue);
    EXPECT_EQ(m_pNavigation->GetCurrentZoneEntityProxy().GetEntity(), nullptr);
    EXPECT_EQ(m_pNavigation->GetLastZoneEntityProxy().GetEntity(), Zone.GetEntity());
    ASSERT_EQ(m_pNavigation->GetPassed().GetCount(), iPassed + 1);
    EXPECT_EQ(m_pNavigation->GetPassed()[0], bCVector(3000, 0, 0));
    Place(bCVector(100, 0, 100));
    m_pNavigation->UpdateZoneIDs(TSFalse);
    EXPECT_EQ(m_pNavigation->GetCurrentZoneEntityProxy().GetEntity(), Zone.GetEntity());
    EXPECT_EQ(m_pNavigation->GetLastUseableNavPosition(), bCVector(100, 0, 100));
    ASSERT_EQ(m_pNavigation->GetVisitedNavClusters().GetCount(), 1);
    EXPECT_EQ(m_pNavigation->GetVisitedNavClusters()[0].m_vecPosition, bCVector(100, 0, 100));
    Place(bCVector(200, 0, 100));
    m_pNavigation->UpdateZoneIDs(TSFalse);
    ASSERT_EQ(m_pNavigation->GetVisitedNavClusters().GetCount(), 1) << "one element a net";
    EXPECT_EQ(m_pNavigation->GetVisitedNavClusters()[0].m_vecPosition, bCVector(200, 0, 100));
}

TEST_F(NavigationMovement, AStrandedCharacterIsPlacedBackAtItsLastUseablePosition)
{
    gCNavZone_PS & Zone           = g_NavMapAddZone(m_pAdmin->GetNavigationMap(), m_arrEntities, -500, -500, 1000);
    m_pMovement->m_bSelfControl   = TSTrue;
    m_pMovement->m_bFloorFixedNow = TSFalse;
    m_pNavigation->SetLastUseableNavPosition(bCVector(100, 0, 100), Zone.GetEntity()->GetID(), TSFalse);
    m_pNavigation->AccessCurrentZoneEntityProxy().Destroy();
    struct SCase
    {
        char const * m_pcWhat;
        bCVector     m_vecAt;
        bool         m_bPlaced;
    };
    for (SCase const & Case :
         {SCase{"within 10 cm", bCVector(105, 50, 103), false}, SCase{"10 cm away", bCVector(110, 0, 100), true},
          SCase{"1 m above", bCVector(100, 100, 100), true}})
    {
        m_pNpc->SetWorldMatrix(bCMatrix(bCQuaternion(0.0f, 0.7071068f, 0.0f, 0.7071068f), Case.m_vecAt));
        m_pMovement->m_arrCommands.clear();
        EXPECT_EQ(m_pNavigation->RunNPCTeleportToNavArea(-1), Case.m_bPlaced) << Case.m_pcWhat;
        if (!Case.m_bPlaced)
            continue;
        EXPECT_EQ(m_pNpc->GetWorldPosition(), bCVector(100, 0, 100)) << Case.m_pcWhat;
        EXPECT_NEAR(m_pNpc->GetWorldMatrix().GetZAxis().GetZ(), 1.0f, 1e-6f) << "no turn";
        EXPECT_EQ(m_pMovement->Commands("StopMovement").size(), 1u) << Case.m_pcWhat;
    }
    // Not while the character has a goto or stands in an area, and not
    // without a game.
    m_pNpc->SetWorldMatrix(bCMatrix(bCQuaternion(0, 0, 0, 1), bCVector(400, 0, 0)));
    m_pNavigation->AccessDestination().Add(bCMotion(bCVector(0, 0, 0), bCQuaternion(0, 0, 0, 1)));
    EXPECT_FALSE(m_pNavigation->RunNPCTeleportToNavArea(-1));
    m_pNavigation->AccessDestination().RemoveAll();
    m_pNavigation->AccessCurrentZoneEntityProxy().SetEntity(Zone.GetEntity());
    EXPECT_FALSE(m_pNavigation->RunNPCTeleportToNavArea(-1));
    m_pNavigation->AccessCurrentZoneEntityProxy().Destroy();
    m_Game.App().SetMode(gCTestGameApp::EMode::Edit);
    EXPECT_FALSE(m_pNavigation->RunNPCTeleportToNavArea(-1));
    EXPECT_EQ(m_pNpc->GetWorldPosition(), bCVector(400, 0, 0));
}
