// The player of a new game on the sample world, in the application's own
// frames: the window system's key and mouse input reaches the action admin,
// and the player's own movement component walks it over the physics
// scene's ground (the sample's ground box and boxes the tests add), steps
// up, falls off an edge and lands, and falls where there is no ground.

#include <gtest/gtest.h>

#include <cmath>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_capsule.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_ray.h"
#include "engine/components/editor/ts_collisiondesc.h"
#include "engine/components/mover/ts_mover_ps.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"
#include "engine/components/resource/ts_resourcemodule2.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/components/scene/ts_prefetchadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/components/scene/ts_sceneiterator.h"
#include "engine/core/ts_inputadmin.h"
#include "engine/core/ts_timer.h"
#include "game/hud/ts_guientityrenderer.h"
#include "game/hud/ts_hudfilemanager.h"
#include "game/input/ts_actionadmin.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "game/session/ts_session.h"
#include "game/stategraph/ts_stategraph_ps.h"
#include "game/stategraph/ts_stategraphactionscript.h"
#include "game/world/ts_world.h"
#include "platform/winsys/ts_winsys.h"
#include "tools/sampleworld/ts_sampleworldwriter.h"
#include "ts_gamescripts.h"
#include "ts_gametesting.h"

namespace
{
    constexpr UINT  g_uGroundScanW    = 0x11;
    constexpr UINT  g_uGroundScanE    = 0x12;
    constexpr UINT  g_uGroundScanS    = 0x1F;
    constexpr UINT  g_uGroundScanD    = 0x20;
    constexpr TSU32 g_u32GroundStepMs = 20;

    TSU32 s_u32GroundClock = 1000;
    TSU32 GroundClock(void *)
    {
        return s_u32GroundClock;
    }
    void NoSleep(TSU32, void *) {}

    class GroundMovement : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_EQ(m_Game.Start(""), bEResult_Ok);
            // Every frame is 20 ms of the test's clock; nothing sleeps.
            eCTimer::GetInstance().SetClock(&GroundClock, nullptr);
            eCTimer::GetInstance().SetSleep(&NoSleep, nullptr);
            eCTimer::GetInstance().SetFixedFrameTime(static_cast<TSF32>(g_u32GroundStepMs));
            // Every resource loads the moment it is asked for, as in the
            // program's fixed-step runs: a read on the file system's thread
            // would end at whatever frame the machine's load lets it, and
            // the frames counted below would run out first on a busy one.
            if (eCResourceModule2 * pResources = eCResourceModule2::GetInstance())
                pResources->SetImmediateMode(true);
            ASSERT_TRUE(g_WriteSampleWorld());
            ASSERT_NE(m_Game.App().StartWorld(bCString("Projects"), bCString("K4_Startup")), nullptr);
            m_pSession = gCSession::GetInstance();
            ASSERT_NE(m_pSession, nullptr);
            // The front end's new game: "World" is loaded, and the frames
            // run on through the loading screen until the game runs.
            m_pSession->StartGame();
            gCHUDFileManager::GetInstance().OnProcessEvent();
            ASSERT_STREQ(gCWorld::GetCurrentWorld()->GetFileBaseName().GetText(), "World");
            ASSERT_EQ(m_Game.App().GetRequestedAppState(), static_cast<TSU32>(eCRuntimeState::eEAppState_Loading));
            Frames(1);
            for (TSI32 i = 0; i < 500 && m_Game.App().GetAppState() != 0; ++i)
                Frames(1);
            ASSERT_EQ(m_Game.App().GetAppState(), 0u) << "the game runs";
            m_pPlayer = m_pSession->GetPlayer();
            ASSERT_NE(m_pPlayer, nullptr);
            m_pMovement =
                dynamic_cast<gCCharacterMovement_PS *>(m_pPlayer->GetPropertySet(eEPropertySetType_CharacterMovement));
            ASSERT_NE(m_pMovement, nullptr);
            eCPhysicsScene * pScene = eCPhysicsScene::GetInstance();
            ASSERT_NE(pScene, nullptr);
            ASSERT_NE(pScene->GetScene(), nullptr) << "the headless game has its physics";
            m_pGround = eCSceneAdmin::GetInstance()->GetEntityByName(bCString(g_pcSampleGroundName));
            ASSERT_NE(m_pGround, nullptr);
            Frames(2);
        }
        void TearDown() override
        {
            if (m_pSession)
                m_pSession->Stop();
            if (eCResourceModule2 * pResources = eCResourceModule2::GetInstance())
                pResources->SetImmediateMode(false);
            m_Game.Stop();
            eCTimer::GetInstance().SetFixedFrameTime(0.0f);
            eCTimer::GetInstance().SetSleep(nullptr, nullptr);
            eCTimer::GetInstance().SetClock(nullptr, nullptr);
        }
        // The application's frames, each 20 ms of the clock, with the input
        // the window system queued handed to the input admin first.
        void Frames(TSI32 a_iCount)
        {
            for (TSI32 i = 0; i < a_iCount; ++i)
            {
                MSG Msg;
                while (PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE))
                    eCInputAdmin::GetInstance()->OnHandleMessage(Msg.message, Msg.wParam, Msg.lParam);
                s_u32GroundClock += g_u32GroundStepMs;
                m_Game.App().OnIdle(0, 0);
            }
        }
        void Place(bCVector const & a_vecAt)
        {
            bCMatrix matPose;
            matPose.SetIdentity();
            matPose.AccessTranslation() = a_vecAt;
            m_pPlayer->SetWorldMatrix(matPose);
            m_pMovement->MarkSpatialStateAsUninited(TSFalse);
        }
        // A static box of the given half sizes whose top is at the height,
        // centred at x and z.
        eCDynamicEntity * AddBox(char const * a_pcName, TSF32 a_fX, TSF32 a_fTop, TSF32 a_fZ,
                                 bCVector const & a_vecHalf, eEShapeGroup a_enuGroup = eEShapeGroup_Static)
        {
            eCDynamicEntity * pBox = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
            EXPECT_NE(pBox, nullptr);
            if (!pBox)
                return nullptr;
            pBox->SetName(bCString(a_pcName));
            bCMatrix matPose;
            matPose.SetIdentity();
            matPose.AccessTranslation() = bCVector(a_fX, a_fTop - a_vecHalf.GetY(), a_fZ);
            pBox->SetWorldMatrix(matPose);
            auto * pShapes         = static_cast<eCCollisionShape_PS *>(eCCollisionShape_PS::CreateObject());
            pShapes->AccessGroup() = eECollisionGroup_Static;
            pShapes->AddShape(eECollisionShapeType_Box, a_enuGroup, bCVector(0.0f, 0.0f, 0.0f), a_vecHalf);
            EXPECT_TRUE(pBox->AddPropertySet(pShapes));
            pShapes->ReleaseReference();
            pBox->CreatePhysicObject();
            return pBox;
        }
        bCVector Position() const { return m_pPlayer->GetWorldPosition(); }

        CGameSandbox             m_Game;
        gCRecordingScriptAdmin   m_Scripts;
        gCSession *              m_pSession  = nullptr;
        eCDynamicEntity *        m_pPlayer   = nullptr;
        gCCharacterMovement_PS * m_pMovement = nullptr;
        eCEntity *               m_pGround   = nullptr;
    };
} // namespace

namespace
{
    eCEntity * g_pGroundTraceIgnored = nullptr;

    bool GroundTraceNotThePlayer(eCEntity * a_pEntity, eCIterator &)
    {
        return a_pEntity != g_pGroundTraceIgnored;
    }
} // namespace

// The scene query of the running game: once the entities around the start
// are cached in (a frame with a camera does that; the headless test has
// none), a nearest-hit trace with the exact test, straight down from above
// the player's start, meets the sample's ground (its collision box's top,
// y 0).
TEST_F(GroundMovement, ATraceStraightDownFromAboveThePlayersStartFindsTheGround)
{
    bCVector const    vecStart = m_pPlayer->GetWorldPosition();
    eCPrefetchAdmin & Prefetch = eCSceneAdmin::GetInstance()->GetPrefetchAdmin();
    Prefetch.CacheEntities(vecStart, 0, TSTrue, TSTrue);
    ASSERT_NE(Prefetch.GetSceneTreeID(m_pGround->QueryGeometryEntity()), 0xFFFFFFFFu) << "the ground is cached in";
    bCVector const vecAbove = vecStart + bCVector(0.0f, 1000.0f, 0.0f);
    eCIterator     Iterator;
    g_pGroundTraceIgnored = m_pPlayer;
    Iterator.EnableEntityFilter(true, &GroundTraceNotThePlayer);
    bCUnitedRay const Ray(vecAbove, bCVector(0.0f, -1.0f, 0.0f), bCUnitedRay::bERayExtension_Positive);
    ASSERT_TRUE(Iterator.TraceRayNearestHit(Ray, static_cast<eIterator::eEHitSubType>(47), nullptr, 3.4028235e38f));
    g_pGroundTraceIgnored = nullptr;
    ASSERT_EQ(Iterator.GetIteratorReportCount(), 1);
    EXPECT_EQ(Iterator.AccessIteratorReportAtIndex(0).GetCollisionEntity(), m_pGround);
    eCCollisionDesc * const pDesc = Iterator.AccessIteratorReportAtIndex(0).GetCollisionPSReport();
    ASSERT_NE(pDesc, nullptr);
    auto * const pHit = static_cast<eCGeometryCollisionDesc *>(pDesc);
    ASSERT_GE(pHit->GetIntersectionCount(), 1u);
    EXPECT_NEAR(pHit->GetWorldIntersectionPoint(Ray, 0).GetY(), 0.0f, 0.5f);
}

TEST_F(GroundMovement, ThePlayerWalksAKnownDistanceOverTheGroundTurnsAndStops)
{
    bCVector const vecStart = Position();
    EXPECT_NEAR(vecStart.GetY(), 0.0f, 0.01f) << "stands on the ground's top";
    EXPECT_EQ(m_pMovement->GetFloorEntity(), m_pGround);
    EXPECT_FALSE(m_pMovement->IsFalling());
    TSF32 fDistance = -1.0f;
    ASSERT_TRUE(m_pMovement->GetDistToGround(vecStart + bCVector(0.0f, 75.0f, 0.0f), fDistance, TSTrue));
    EXPECT_NEAR(fDistance, 75.0f, 0.01f) << "the ray's distance down to the box";

    // W held for 50 frames of 20 ms: the press frame and every held frame
    // move 8 cm at the default 400 cm/s.
    winsys::PostKeyDown(nullptr, 'W', g_uGroundScanW);
    Frames(50);
    EXPECT_NEAR(Position().GetZ() - vecStart.GetZ(), 400.0f, 0.05f);
    EXPECT_NEAR(Position().GetX(), vecStart.GetX(), 0.01f);
    EXPECT_NEAR(Position().GetY(), 0.0f, 0.01f);
    EXPECT_EQ(m_pMovement->GetMovementMode(), gECharMovementMode_Run);
    winsys::PostKeyUp(nullptr, 'W', g_uGroundScanW);
    Frames(5);
    bCVector const vecStopped = Position();
    EXPECT_EQ(m_pMovement->GetMovementMode(), gECharMovementMode_Stand);

    // E held for 25 frames turns right by 90 degrees; W then walks along +X.
    winsys::PostKeyDown(nullptr, 'E', g_uGroundScanE);
    Frames(25);
    winsys::PostKeyUp(nullptr, 'E', g_uGroundScanE);
    Frames(1);
    EXPECT_NEAR(m_pMovement->GetYaw(), 90.0f, 0.01f);
    winsys::PostKeyDown(nullptr, 'W', g_uGroundScanW);
    Frames(25);
    winsys::PostKeyUp(nullptr, 'W', g_uGroundScanW);
    Frames(5);
    EXPECT_NEAR(Position().GetX() - vecStopped.GetX(), 200.0f, 0.05f);
    EXPECT_NEAR(Position().GetZ(), vecStopped.GetZ(), 0.05f);
    // The mouse: 360 units to the left turn back by 90 degrees.
    winsys::PostRawMouse(nullptr, -360, 0);
    Frames(1);
    EXPECT_NEAR(m_pMovement->GetYaw(), 0.0f, 0.01f);
    bCVector const vecStill = Position();
    Frames(10);
    EXPECT_NEAR(Position().GetX(), vecStill.GetX(), 1e-3f) << "nothing held: no step";
    EXPECT_NEAR(Position().GetZ(), vecStill.GetZ(), 1e-3f);
}

TEST_F(GroundMovement, ThePlayerStepsUpOntoABoxFallsOffAHighOneAndFallsWithoutGround)
{
    bCVector const vecStart = Position();
    // A 30 cm step 100 cm ahead (within the 50 cm step height).
    eCDynamicEntity * pStep =
        AddBox("Test_Step", vecStart.GetX(), 30.0f, vecStart.GetZ() + 200.0f, bCVector(100.0f, 15.0f, 100.0f));
    ASSERT_NE(pStep, nullptr);
    winsys::PostKeyDown(nullptr, 'W', g_uGroundScanW);
    Frames(25);
    winsys::PostKeyUp(nullptr, 'W', g_uGroundScanW);
    Frames(1);
    EXPECT_NEAR(Position().GetZ() - vecStart.GetZ(), 200.0f, 0.05f);
    EXPECT_NEAR(Position().GetY(), 30.0f, 0.01f) << "stepped up";
    EXPECT_EQ(m_pMovement->GetFloorEntity(), pStep);
    EXPECT_FALSE(m_pMovement->IsFalling());

    // On a 2 m high box, walking off its far edge: a fall of 2 m onto the
    // ground, which ends running.
    eCDynamicEntity * pHigh =
        AddBox("Test_High", vecStart.GetX(), 200.0f, vecStart.GetZ() + 1000.0f, bCVector(100.0f, 100.0f, 100.0f));
    ASSERT_NE(pHigh, nullptr);
    Place(bCVector(vecStart.GetX(), 200.0f, vecStart.GetZ() + 1000.0f));
    Frames(2);
    EXPECT_NEAR(Position().GetY(), 200.0f, 0.01f);
    EXPECT_EQ(m_pMovement->GetFloorEntity(), pHigh);
    m_pMovement->ResetFallDistance();
    winsys::PostKeyDown(nullptr, 'W', g_uGroundScanW);
    TSBool bFell = TSFalse;
    for (TSI32 i = 0; i < 100 && !bFell; ++i)
    {
        Frames(1);
        bFell = m_pMovement->IsFalling();
    }
    EXPECT_TRUE(bFell) << "no ground within the step below the edge";
    winsys::PostKeyUp(nullptr, 'W', g_uGroundScanW);
    Frames(100);
    EXPECT_FALSE(m_pMovement->IsFalling());
    EXPECT_NEAR(Position().GetY(), 0.0f, 0.01f) << "landed on the ground, never below it";
    EXPECT_NEAR(m_pMovement->GetFallDistance(), 200.0f, 0.05f);
    EXPECT_EQ(m_pMovement->GetFloorEntity(), m_pGround);
    EXPECT_TRUE(m_Scripts.Calls("OnMovementModeChanged").size() >= 2u);

    // Beyond the ground's edge nothing is below: the player falls on.
    Place(bCVector(g_fSampleGroundHalfSize + 500.0f, 0.0f, 0.0f));
    Frames(10);
    EXPECT_TRUE(m_pMovement->IsFalling());
    EXPECT_LT(Position().GetY(), -1.0f);
    EXPECT_EQ(m_pMovement->GetFloorEntity(), nullptr);
    TSF32 fDistance = 0.0f;
    EXPECT_FALSE(m_pMovement->GetDistToGround(Position(), fDistance, TSTrue));
    EXPECT_LT(m_pMovement->GetDistanceToGround(), 0.0f);
}

// Walls: the player's body (the sample's capsule) walking into boxes on
// open ground away from the village stops a gap short of what it meets,
// slides along it at a slant, and steps onto what its step height climbs.
// Each case stands on its own patch of ground, 10 m from the last; the
// distances are the body's radius and the gap from the box's face.
TEST_F(GroundMovement, TheWalkerStopsAtWallsSlidesAlongThemAndStepsUpWhatItCan)
{
    auto * pOwnShapes =
        dynamic_cast<eCCollisionShape_PS *>(m_pPlayer->GetPropertySet(eEPropertySetType_CollisionShape));
    ASSERT_NE(pOwnShapes, nullptr);
    ASSERT_GE(pOwnShapes->GetNumShapes(), 1u);
    eCCollisionShape * pBody = pOwnShapes->GetShapeAtIndex(0);
    ASSERT_NE(pBody, nullptr);
    ASSERT_EQ(pBody->GetShapeType(), eECollisionShapeType_Capsule);
    ASSERT_EQ(pBody->GetGroup(), eEShapeGroup_Movement);
    TSF32 const fGap    = gCCharacterMovement_PS::ms_fWallGap;
    TSF32 const fRadius = pBody->GetCapsule().GetRadius();
    TSF32 const fReach  = fRadius + fGap;
    ASSERT_GT(fRadius, 20.0f);
    eCPhysicsScene * pScene = eCPhysicsScene::GetInstance();
    ASSERT_TRUE(pScene->GetGroupsCanCollide(eEShapeGroup_Movement, eEShapeGroup_Static));
    ASSERT_FALSE(pScene->GetGroupsCanCollide(eEShapeGroup_Movement, eEShapeGroup_Camera_Obstacle))
        << "the scene has the default table";
    TSF32 const fStep = m_pMovement->GetStepHeight();
    ASSERT_GT(fStep, 20.0f);
    // 50 frames of 8 cm (the default 400 cm/s) straight, 5.66 cm a frame on
    // each axis diagonally.
    TSF32 const fStraight = 400.0f;
    TSF32 const fDiagonal = 400.0f * 0.70710678f;

    struct SBox
    {
        TSF32        m_fX, m_fBottom, m_fTop, m_fZ; // the centre's x and z from the start
        bCVector     m_vecHalfXZ;                   // the half sizes across (its y unused)
        eEShapeGroup m_enuGroup;
    };
    enum EKeys
    {
        EKeys_Forward,
        EKeys_ForwardRight,
        EKeys_Backward
    };
    struct SCase
    {
        char const * m_pcWhat;
        SBox         m_arrBoxes[2];
        TSI32        m_iBoxes;
        TSBool       m_bCollisionOff; // the boxes' collision switched off (an opened barrier)
        EKeys        m_enuKeys;
        TSI32        m_iFrames;
        TSF32        m_fDX, m_fDZ, m_fY; // where the player ends, from the start
    };
    // A wall 2 m high across the way, its near face 2 m ahead.
    SBox const Across = {0.0f, 0.0f, 200.0f, 225.0f, bCVector(600.0f, 0.0f, 25.0f), eEShapeGroup_Static};
    // A wall along the way on the right, its face 1.5 m to the right.
    SBox const Right = {175.0f, 0.0f, 200.0f, 0.0f, bCVector(25.0f, 0.0f, 600.0f), eEShapeGroup_Static};
    // A panel hung from 60 cm up (above the step height, so the ground ray
    // under the body never meets it), across the way 2 m ahead.
    SBox const Hung     = {0.0f, 60.0f, 200.0f, 225.0f, bCVector(600.0f, 0.0f, 25.0f), eEShapeGroup_Static};
    SBox       Ignored  = Hung;
    Ignored.m_enuGroup  = eEShapeGroup_Camera_Obstacle;
    SBox const LowStep  = {0.0f, 0.0f, fStep - 10.0f, 300.0f, bCVector(600.0f, 0.0f, 100.0f), eEShapeGroup_Static};
    SBox const HighStep = {0.0f, 0.0f, fStep + 10.0f, 300.0f, bCVector(600.0f, 0.0f, 100.0f), eEShapeGroup_Static};
    // The body's round foot, swept from the step height up, meets the high
    // step's edge 10 cm above its lowest point: that far short of the face.
    TSF32 const fOverEdge = std::sqrt(fRadius * fRadius - (fRadius - 10.0f) * (fRadius - 10.0f));
    // A wall whose face the body already stands in by 20 cm.
    SBox const Touching = {
        0.0f, 0.0f, 200.0f, fRadius - 20.0f + 25.0f, bCVector(600.0f, 0.0f, 25.0f), eEShapeGroup_Static};
    // A hung block round the whole body above the step height, 1 m on every
    // side of its centre.
    SBox const  Around     = {0.0f, 60.0f, 250.0f, 0.0f, bCVector(100.0f, 0.0f, 100.0f), eEShapeGroup_Static};
    SCase const arrCases[] = {
        {"head on", {Across}, 1, TSFalse, EKeys_Forward, 50, 0.0f, 200.0f - fReach, 0.0f},
        {"at a slant: slides along", {Across}, 1, TSFalse, EKeys_ForwardRight, 50, fDiagonal, 200.0f - fReach, 0.0f},
        {"into a corner", {Across, Right}, 2, TSFalse, EKeys_ForwardRight, 50, 150.0f - fReach, 200.0f - fReach, 0.0f},
        {"a hung wall", {Hung}, 1, TSFalse, EKeys_Forward, 50, 0.0f, 200.0f - fReach, 0.0f},
        {"a hung wall whose collision is off", {Hung}, 1, TSTrue, EKeys_Forward, 50, 0.0f, fStraight, 0.0f},
        {"a group the body does not collide with", {Ignored}, 1, TSFalse, EKeys_Forward, 50, 0.0f, fStraight, 0.0f},
        {"a step within the step height", {LowStep}, 1, TSFalse, EKeys_Forward, 50, 0.0f, fStraight, fStep - 10.0f},
        {"a step above the step height",
         {HighStep},
         1,
         TSFalse,
         EKeys_Forward,
         50,
         0.0f,
         200.0f - fOverEdge - fGap,
         0.0f},
        {"standing in a wall, walking away", {Touching}, 1, TSFalse, EKeys_Backward, 50, 0.0f, -fStraight, 0.0f},
        {"standing in a wall, walking on into it: pushed out",
         {Touching},
         1,
         TSFalse,
         EKeys_Forward,
         50,
         0.0f,
         -20.0f - fGap,
         0.0f},
        {"inside a block: pushed out the way it came",
         {Around},
         1,
         TSFalse,
         EKeys_Forward,
         200,
         0.0f,
         -100.0f - fReach,
         0.0f},
    };
    TSI32 iPatch = 0;
    for (SCase const & Case : arrCases)
    {
        bCVector const vecStart(-4000.0f + 1000.0f * static_cast<TSF32>(iPatch % 4), 0.0f,
                                3200.0f - 1000.0f * static_cast<TSF32>(iPatch / 4));
        ++iPatch;
        Place(vecStart);
        Frames(2);
        ASSERT_NEAR(Position().GetY(), 0.0f, 0.01f) << Case.m_pcWhat << ": open ground";
        ASSERT_NEAR(m_pMovement->GetYaw(), 0.0f, 0.01f) << Case.m_pcWhat;
        eCDynamicEntity * arrMade[2] = {};
        for (TSI32 i = 0; i < Case.m_iBoxes; ++i)
        {
            SBox const &   Box    = Case.m_arrBoxes[i];
            TSF32 const    fHalfY = (Box.m_fTop - Box.m_fBottom) * 0.5f;
            bCVector const vecHalf(Box.m_vecHalfXZ.GetX(), fHalfY, Box.m_vecHalfXZ.GetZ());
            arrMade[i] = AddBox("Test_Wall", vecStart.GetX() + Box.m_fX, Box.m_fTop, vecStart.GetZ() + Box.m_fZ,
                                vecHalf, Box.m_enuGroup);
            ASSERT_NE(arrMade[i], nullptr) << Case.m_pcWhat;
            if (Case.m_bCollisionOff)
            {
                // As the barrier's script does to an opened one, round
                // which the game has the processing range.
                arrMade[i]->EnterProcessingRange();
                arrMade[i]->EnableCollision(TSFalse);
            }
        }
        Frames(1);
        UINT const uScan = Case.m_enuKeys == EKeys_Backward ? g_uGroundScanS : g_uGroundScanW;
        UINT const uKey  = Case.m_enuKeys == EKeys_Backward ? 'S' : 'W';
        winsys::PostKeyDown(nullptr, uKey, uScan);
        if (Case.m_enuKeys == EKeys_ForwardRight)
            winsys::PostKeyDown(nullptr, 'D', g_uGroundScanD);
        Frames(Case.m_iFrames);
        winsys::PostKeyUp(nullptr, uKey, uScan);
        if (Case.m_enuKeys == EKeys_ForwardRight)
            winsys::PostKeyUp(nullptr, 'D', g_uGroundScanD);
        Frames(2);
        bCVector const vecEnd = Position();
        ASSERT_TRUE(std::isfinite(vecEnd.GetX()) && std::isfinite(vecEnd.GetY()) && std::isfinite(vecEnd.GetZ()))
            << Case.m_pcWhat;
        EXPECT_NEAR(vecEnd.GetX() - vecStart.GetX(), Case.m_fDX, 0.1f) << Case.m_pcWhat;
        EXPECT_NEAR(vecEnd.GetZ() - vecStart.GetZ(), Case.m_fDZ, 0.1f) << Case.m_pcWhat;
        EXPECT_NEAR(vecEnd.GetY(), Case.m_fY, 0.01f) << Case.m_pcWhat;
        EXPECT_FALSE(m_pMovement->IsFalling()) << Case.m_pcWhat;
        // Out of the way of the next case.
        for (eCDynamicEntity * pMade : arrMade)
            if (pMade)
                pMade->EnableCollision(TSFalse);
    }
}

TEST_F(GroundMovement, TheCeilingIsTheNearestSurfaceAboveTheCharacter)
{
    bCVector const vecStart = Position();
    EXPECT_NEAR(m_pMovement->GetCeilingY(), vecStart.GetY() + gCCharacterMovement_PS::ms_fGroundRayLength, 0.01f)
        << "nothing above";
    // A slab whose underside is 2.5 m up, over the player; the player itself
    // is no ceiling.
    ASSERT_NE(AddBox("Test_Slab", vecStart.GetX(), 260.0f, vecStart.GetZ(), bCVector(100.0f, 5.0f, 100.0f)), nullptr);
    EXPECT_NEAR(m_pMovement->GetCeilingY(), 250.0f, 0.01f);
    EXPECT_NEAR(m_pMovement->GetFloorY(), 0.0f, 0.01f) << "the floor below it is the ground";
}

TEST_F(GroundMovement, OnlyAClimbableEntityOffersALedge)
{
    bCVector const vecStart = Position();
    // A 1 m block from 40 cm ahead: higher than a step, low enough to climb.
    eCDynamicEntity * pBlock =
        AddBox("Test_Block", vecStart.GetX(), 100.0f, vecStart.GetZ() + 90.0f, bCVector(100.0f, 50.0f, 50.0f));
    ASSERT_NE(pBlock, nullptr);
    auto * pShapes = dynamic_cast<eCCollisionShape_PS *>(pBlock->GetPropertySet(eEPropertySetType_CollisionShape));
    ASSERT_NE(pShapes, nullptr);
    eCTemplateEntity * pTemplate = eCTemplateEntity::CreateNewEntity();
    ASSERT_NE(pTemplate, nullptr);
    // Level geometry (made from no template) is climbable; an object of a
    // template only when its shapes say so.
    struct SCase
    {
        char const * m_pcWhat;
        TSBool       m_bFromTemplate;
        TSBool       m_bMarked;
        gEClimbMode  m_enuMode;
    } const arrCases[] = {
        {"level geometry", TSFalse, TSFalse, gEClimbMode_Standard1},
        {"an object not marked", TSTrue, TSFalse, gEClimbMode_None},
        {"an object marked climbable", TSTrue, TSTrue, gEClimbMode_Standard1},
    };
    for (SCase const & Case : arrCases)
    {
        pBlock->SetCreator(Case.m_bFromTemplate ? pTemplate : nullptr);
        pShapes->SetIsClimbable(Case.m_bMarked);
        EXPECT_EQ(m_pMovement->DetectClimbMode(gEDirection_Forward), Case.m_enuMode) << Case.m_pcWhat;
        EXPECT_EQ(m_pMovement->GetLastCTRClimbEdgeDetected(), Case.m_enuMode != gEClimbMode_None) << Case.m_pcWhat;
        if (Case.m_enuMode != gEClimbMode_None)
        {
            EXPECT_NEAR(m_pMovement->GetLastClimbTestReport().m_vecClimbPosition.GetY(), 100.0f, 0.01f);
            EXPECT_GE(m_pMovement->GetLastClimbTestReport().m_vecClimbPosition.GetZ(), vecStart.GetZ() + 40.0f);
        }
    }
    // Behind the character there is only the ground.
    EXPECT_EQ(m_pMovement->DetectClimbMode(gEDirection_Backward), gEClimbMode_None);
    pBlock->SetCreator(nullptr);
    pTemplate->ReleaseReference();
}

// The sample world's lever, as its files give it: its puller's state graph
// triggers it once a quarter of a second into the game, the lever's follow state throws it to
// "On", and its trigger action lights the lamp; the lever's save record
// names "On". The lit lamp starts its effect, swings and fades.
TEST_F(GroundMovement, TheSampleLeverIsThrownByItsPullerAndLightsTheLamp)
{
    auto GraphOf = [](char const * a_pcName) -> gCStateGraph_PS *
    {
        eCEntity * pEntity = eCSceneAdmin::GetInstance()->GetEntityByName(bCString(a_pcName));
        if (!pEntity)
            return nullptr;
        eCEntityPropertySet * pSet = pEntity->GetPropertySet(eEPropertySetType_StateGraph);
        return pSet && pSet->IsKindOf(&gCStateGraph_PS::GetThisType()) ? static_cast<gCStateGraph_PS *>(pSet) : nullptr;
    };
    gCStateGraph_PS * pLever = GraphOf("Sample_Lever");
    gCStateGraph_PS * pLamp  = GraphOf("Sample_LeverLamp");
    ASSERT_NE(pLever, nullptr);
    ASSERT_NE(pLamp, nullptr);
    ASSERT_NE(GraphOf("Sample_LeverPuller"), nullptr);
    // The frames of the loading screen and the game's start cached the
    // three in round the camera, as drawn frames do, though this test draws
    // none: the puller has long thrown the lever by now.
    for (char const * pcName : {"Sample_Lever", "Sample_LeverLamp", "Sample_LeverPuller"})
        EXPECT_TRUE(eCSceneAdmin::GetInstance()->GetEntityByName(bCString(pcName))->IsInProcessingRange()) << pcName;
    Frames(40);
    EXPECT_STREQ(pLever->GetCurrentStateName().GetText(), "On");
    EXPECT_STREQ(pLamp->GetCurrentStateName().GetText(), "Lit");
    bCMemoryStream Record;
    ASSERT_EQ(pLever->WriteSaveGame(Record), bEResult_Ok);
    bCMemoryStream Expected;
    Expected.Write(bCString("On"));
    EXPECT_EQ(Record.GetSize(), Expected.GetSize());

    // The lit lamp: its effect started; its swing on the mover has run to
    // its end and its alpha faded to one half, the lamp still rendered.
    eCEntity * pLampEntity = eCSceneAdmin::GetInstance()->GetEntityByName(bCString("Sample_LeverLamp"));
    ASSERT_NE(pLampEntity, nullptr);
    eCEntityPropertySet * pMoverSet = pLampEntity->GetPropertySet(eEPropertySetType_Mover);
    ASSERT_TRUE(pMoverSet && pMoverSet->IsKindOf(&eCMover_PS::GetThisType()));
    eCMover_PS *           pMover = static_cast<eCMover_PS *>(pMoverSet);
    eCMoverAnimationBase * pSwing = pMover->GetAnimation(bCString("Swing"));
    ASSERT_NE(pSwing, nullptr);
    gCStateGraphState * pLit = pLamp->GetCurrentState();
    ASSERT_NE(pLit, nullptr);
    ASSERT_GE(pLit->GetActionCount(), 1);
    ASSERT_TRUE(pLit->GetActionAt(0)->IsKindOf(&gCStateGraphActionStartEffect::GetThisType()));
    EXPECT_TRUE(static_cast<gCStateGraphActionStartEffect *>(pLit->GetActionAt(0))->IsEffectStarted());
    eCGeometryEntity * pLampShape = pLampEntity->QueryGeometryEntity();
    ASSERT_NE(pLampShape, nullptr);
    Frames(60);
    EXPECT_TRUE(pSwing->HasReachedEnd());
    EXPECT_GE(pSwing->GetElapsedTime(), 1.0f);
    EXPECT_FLOAT_EQ(pLampShape->GetRenderAlphaValue(), 0.5f);
    EXPECT_TRUE(pLampShape->IsRenderingEnabled());

    // The debug key's switch on: the lamp's label waits in the entity
    // renderer's queue.
    gCGUIEntityRenderer * pRenderer = gCGUIEntityRenderer::GetInstance();
    pRenderer->BeginFrame();
    gCStateGraph_PS::SetRenderDebug(TSTrue);
    pLamp->OnRenderDebug();
    gCStateGraph_PS::SetRenderDebug(TSFalse);
    ASSERT_EQ(pRenderer->GetQueuedMessages().size(), 1u);
    EXPECT_TRUE(pRenderer->GetQueuedMessages()[0].m_strText == bCUnicodeString("State: Lit"));
    EXPECT_EQ(pRenderer->GetQueuedMessages()[0].m_pEntity, pLampEntity);
    pRenderer->BeginFrame();
}
