// The collision constraint's water test in a running game: the navigation
// admin's water zones cut the target correction at the water surface.

#include <gtest/gtest.h>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/camera/ts_cameracollision.h"
#include "game/camera/ts_camerastate.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/navigation/propertysets/ts_waterzone_ps.h"
#include "ts_camerasolvertesting.h"
#include "ts_gametesting.h"
#include "ts_navtesting.h"

// Updates the collision constraint with a correction asked for, first without and then with the
// water switch, above a pond that the target line crosses. The line leaves the target at height
// 100 and drops 0.8 per unit, so it meets height 0 after 125 units, at z = 90 - 0.6 x 125 = 15,
// which is inside the pond's square.
TEST(CameraCollisionWater, TheCorrectionStopsAtTheWaterSurface)
{
    CGameSandbox Game;
    // Has to be set before Start, so that the game's physics scene is the plane scene whose rays
    // are counted below. No wall is added to it, which leaves the water as the one thing that can
    // cut the line.
    Game.App().m_pfnCreatePhysicsScene = &CCameraPlaneScene::Make;
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    ASSERT_NE(gCNavigationAdmin::GetInstance(), nullptr);
    // A pond of 1 m by 1 m whose surface lies at height 0.
    eCDynamicEntity * const pPond = new eCDynamicEntity;
    pPond->Create();
    auto * const pZone = static_cast<gCWaterZone_PS *>(bCPropertyObjectTypeBase::QueryNewObject("gCWaterZone_PS"));
    ASSERT_EQ(pZone->CreateNewWaterSubZone(g_NavList<bCVector>(
                  {bCVector(0, 0, 0), bCVector(100, 0, 0), bCVector(100, 0, 100), bCVector(0, 0, 100)})),
              bEResult_Ok);
    ASSERT_TRUE(pPond->AddPropertySet(pZone));

    // The line falls backwards from a target 1 m above the pond.
    bCVector const vecAxis(0.0f, -0.8f, -0.6f);
    bCVector const vecTarget(50.0f, 100.0f, 90.0f);
    for (bool bWater : {false, true})
    {
        auto * const pSpace     = new CScriptedSpace;
        pSpace->m_iKind         = 1;
        pSpace->m_vecCenter     = vecTarget + vecAxis * 100.0f;
        pSpace->m_arrOffsets[1] = vecAxis * 300.0f;
        auto * const pCollision =
            static_cast<gCCSConstraintCameraCollision *>(gCCSConstraintCameraCollision::CreateObject());
        pCollision->SetWaterShapeCollision(bWater);
        pCollision->SetFarMinBadCollisionDistance(20.0f);
        pCollision->SetFarMaxBadCollisionDistance(50.0f);
        // A new state in each pass keeps a distance limit of the first pass out of the second.
        gSCameraState State;
        g_PlaceTarget(State, vecTarget, 250.0f);
        State.Target.WantedDistance = 300.0f;
        State.Frame.WantedPosition  = vecTarget + vecAxis * 250.0f;
        ASSERT_TRUE(pCollision->UpdateConstraint(State, pSpace, true));
        if (bWater)
        {
            // The probe 100 along the line, lowered by 25, is 5 under the
            // surface: (0 + 25 - 100) / -0.8 from the target.
            EXPECT_NEAR(pCollision->GetCorrection(), 93.75f, 1e-2f);
            EXPECT_TRUE(pCollision->IsCorrectionImmediate()) << "the camera is farther than the surface";
            pCollision->ApplyTargetCorrection(State, pSpace);
            EXPECT_NEAR(State.Target.DistanceLimit, 93.75f, 1e-2f);
            EXPECT_TRUE(State.Target.DistanceLimitImmediate);
        }
        else
        {
            EXPECT_EQ(pCollision->GetCorrection(), -1.0f);
        }
        ASSERT_NE(CCameraPlaneScene::ms_pMade, nullptr);
        // The ray list is not cleared between the passes, so the counts add up: two rays in the
        // dry pass and two more in the wet one. The water test itself casts none, and swapping the
        // passes would break this expectation.
        EXPECT_EQ(CCameraPlaneScene::ms_pMade->m_arrRays.size(), bWater ? 4u : 2u);
        pCollision->ReleaseReference();
        pSpace->ReleaseReference();
    }
    ASSERT_TRUE(pPond->RemovePropertySet(pZone));
    pZone->ReleaseReference();
    pPond->Destroy();
    pPond->ReleaseReference();
    Game.Stop();
    // The pointer is static and outlives this test, so it is reset for whatever runs next.
    CCameraPlaneScene::ms_pMade = nullptr;
}
