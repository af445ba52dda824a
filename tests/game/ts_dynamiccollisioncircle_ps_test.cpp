// The dynamic collision circles of characters: the pose reset, the frame's
// wanted pose with its two-radii clamp, the obstacle record a standing
// character puts into its zone (and takes out again, also when the circle
// is released without Destroy), the evasion of two circles that meet and
// the test of an evasion pose against the zone's obstacles.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/navigation/propertysetobjects/ts_collisioncircle_psobj.h"
#include "game/navigation/propertysets/ts_dynamiccollisioncircle_ps.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "ts_gametesting.h"
#include "ts_navmapentities.h"
#include "ts_testmovement.h"

namespace
{
    // One character: navigation component, recording movement and circle,
    // bound to each other, standing in the zone given.
    struct SDCCCharacter
    {
        eCDynamicEntity *             m_pEntity     = nullptr;
        gCNavigation_PS *             m_pNavigation = nullptr;
        CRecordingMovement *          m_pMovement   = nullptr;
        gCDynamicCollisionCircle_PS * m_pCircle     = nullptr;
    };

    // SetUp opens one square zone for the characters, and Character places them in it. The
    // entities gather in m_arrEntities, which TearDown empties of their references while m_Game is
    // still alive, since members are destroyed after TearDown has run.
    class DynamicCircleNavigation : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // A fatal assertion here skips the test body but not TearDown, which then finds
            // m_arrEntities empty and does nothing.
            ASSERT_EQ(m_Game.Start(), bEResult_Ok);
            m_pAdmin = gCNavigationAdmin::GetInstance();
            ASSERT_NE(m_pAdmin, nullptr);
            m_pZone = &g_NavMapAddZone(m_pAdmin->GetNavigationMap(), m_arrEntities, -1000, -1000, 2000);
        }
        void TearDown() override
        {
            for (eCDynamicEntity * pEntity : m_arrEntities)
            {
                // Destroy comes before the reference is given up, because the pointer may not be
                // used once ReleaseReference has run.
                pEntity->Destroy();
                pEntity->ReleaseReference();
            }
        }

        // Builds a character in the order its circle needs: the radius first, then the entity with
        // its three components, then the links between them and the zone, and the pose reset last.
        // Nothing is processed in between, so the circle has made no obstacle when the character
        // is returned.
        SDCCCharacter Character(bCVector const & a_vecAt, TSF32 a_fRadius)
        {
            SDCCCharacter Result;
            Result.m_pNavigation = new gCNavigation_PS;
            Result.m_pMovement   = new CRecordingMovement;
            Result.m_pCircle     = new gCDynamicCollisionCircle_PS;
            Result.m_pCircle->SetRadius(a_fRadius);
            Result.m_pEntity =
                g_NavMapPlace(m_arrEntities, a_vecAt, {Result.m_pNavigation, Result.m_pMovement, Result.m_pCircle});
            Result.m_pCircle->SetNavigation(Result.m_pNavigation);
            Result.m_pCircle->SetCharacterMovement(Result.m_pMovement);
            // The zone is written into the navigation component by hand, so the circle finds it
            // without any zone search. Destroying this proxy later puts the character outside
            // every zone.
            Result.m_pNavigation->AccessCurrentZoneEntityProxy().SetEntity(m_pZone->GetEntity());
            // The reset takes the position of the owning entity, so it has to follow the
            // placement. Wanted pose and last-frame pose then both start at a_vecAt.
            Result.m_pCircle->ResetPoses();
            return Result;
        }

        CGameSandbox                   m_Game;
        gCNavigationAdmin *            m_pAdmin = nullptr;
        gCNavZone_PS *                 m_pZone  = nullptr;
        std::vector<eCDynamicEntity *> m_arrEntities;
    };

    // The circles of characters the zone lists.
    std::vector<gCCollisionCircle_PSObj *> DCCObstacles(gCNavZone_PS const & a_Zone)
    {
        // Obstacles without an NPC circle are passed over, so a plain stone attached to the zone
        // would not be counted here.
        std::vector<gCCollisionCircle_PSObj *> arrFound;
        for (TSI32 i = 0; i < a_Zone.GetCollisionCirclePSObjects().GetCount(); ++i)
            if (a_Zone.GetCollisionCirclePSObjects()[i]->GetNPCCircle())
                arrFound.push_back(a_Zone.GetCollisionCirclePSObjects()[i]);
        return arrFound;
    }

    // A move direction at the angle (degrees) from +x, turned until the
    // engine's own angle measure gives the angle exactly where it can.
    bCVector DCCMoveAt(TSF32 a_fDegrees)
    {
        // Two candidates start at the rounded radian value and walk apart by one representable
        // float per step. The result has to hit the angle exactly, because the tests sit on the
        // limits 90 and 150, where a last-bit error would move the pair into the neighbouring
        // class.
        TSF32 fUp   = a_fDegrees * 3.14159265f / 180.0f;
        TSF32 fDown = fUp;
        for (TSI32 iStep = 0; iStep < 4000; ++iStep)
        {
            for (TSF32 fTry : {fUp, fDown})
            {
                bCVector const vecTo(std::cos(fTry), 0.0f, std::sin(fTry));
                // The comparison is exact on purpose: it asks the engine's own measure, whose
                // rounding decides the class of the encounter.
                if (bCVector(1, 0, 0).GetAngleDeg(vecTo) == a_fDegrees)
                    return vecTo;
            }
            fUp   = std::nextafter(fUp, 10.0f);
            fDown = std::nextafter(fDown, -10.0f);
        }
        // No candidate matched within 4000 steps, so the plainly rounded direction is returned.
        // For angles such as 120 or 151 that is enough; callers that need the exact value assert
        // it themselves.
        TSF32 const fRadians = a_fDegrees * 3.14159265f / 180.0f;
        return bCVector(std::cos(fRadians), 0.0f, std::sin(fRadians));
    }
} // namespace

// The obstacle's radius is not the character's own: 35 gives 82.5 and 50 gives 88, while 20 gives
// no obstacle at all. The loop then walks one record through its life: made while standing, kept
// in the next frame, removed by moving, made again and removed by disabling.
TEST_F(DynamicCircleNavigation, AStandingCharacterPutsAnObstacleOfItsRadiusIntoItsZone)
{
    struct SCase
    {
        TSF32 m_fRadius;
        bool  m_bDCCEnabled;
        TSF32 m_fObstacle; // 0: none
    };
    // Earlier characters stay in the same zone until TearDown, so every case has to leave the zone
    // without an obstacle. Otherwise the count of 1 expected by the next case would be wrong.
    for (SCase const & Case : {SCase{20, true, 0}, SCase{35, true, 82.5f}, SCase{50, true, 88}, SCase{50, false, 0}})
    {
        SDCCCharacter Npc = Character(bCVector(100, 7, -50), Case.m_fRadius);
        Npc.m_pCircle->SetDCCEnabled(Case.m_bDCCEnabled);
        // A circle whose collision is switched off reports 0.01 in place of its radius, so the
        // last case makes no obstacle although its radius of 50 would be large enough.
        EXPECT_EQ(Npc.m_pCircle->GetCurrentRadius(), Case.m_bDCCEnabled ? Case.m_fRadius : 0.01f);
        Npc.m_pCircle->CalcNewWantedPose(1.0f);
        std::vector<gCCollisionCircle_PSObj *> const arrObstacles = DCCObstacles(*m_pZone);
        if (Case.m_fObstacle == 0.0f)
        {
            EXPECT_TRUE(arrObstacles.empty()) << Case.m_fRadius;
            EXPECT_EQ(Npc.m_pCircle->GetCollisionCirclePSObject(), nullptr);
            continue;
        }
        ASSERT_EQ(arrObstacles.size(), 1u) << Case.m_fRadius;
        gCCollisionCircle_PSObj const * const pObstacle = arrObstacles[0];
        EXPECT_EQ(pObstacle, Npc.m_pCircle->GetCollisionCirclePSObject());
        EXPECT_EQ(Npc.m_pCircle->GetCollisionCirclePSObjectZone(), m_pZone);
        ASSERT_EQ(pObstacle->GetRadius().GetCount(), 1);
        // The radius is a computed value and is compared with a few units of float tolerance; the
        // copied position and ids below are compared exactly.
        EXPECT_FLOAT_EQ(pObstacle->GetRadius()[0], Case.m_fObstacle);
        EXPECT_EQ(pObstacle->GetEntityID(), Npc.m_pEntity->GetID());
        EXPECT_EQ(pObstacle->GetWorldPositionY(), 7.0f);
        ASSERT_EQ(pObstacle->GetWorldOffset().GetCount(), 1);
        EXPECT_EQ(pObstacle->GetWorldOffset()[0], bCVector(100, 7, -50));
        ASSERT_EQ(pObstacle->GetNavZoneEntityIDs().GetCount(), 1);
        // The record names its zone by entity id, and the circle keeps the zone's pointer as well.
        // Both have to point to the same zone, because the circle needs it to take the record out
        // again.
        EXPECT_EQ(pObstacle->GetNavZoneEntityIDs()[0], m_pZone->GetEntity()->GetID());
        EXPECT_EQ(pObstacle->GetNavObstacleType(), gENavObstacleType_Obstacle);
        EXPECT_TRUE(pObstacle->GetEnabled());

        // The same zone again: the record stays. Moving takes it out.
        Npc.m_pCircle->CalcNewWantedPose(1.0f);
        // The same address is expected, so an unchanged zone and a standing character must not
        // lead to a new record every frame.
        EXPECT_EQ(Npc.m_pCircle->GetCollisionCirclePSObject(), pObstacle);
        Npc.m_pMovement->SetMovementMode(gECharMovementMode_Run);
        // The removal below is meaningful only if the mode really counts as moving, so this
        // premise stops the test when it fails.
        ASSERT_TRUE(Npc.m_pMovement->IsInMovingState());
        Npc.m_pCircle->CalcNewWantedPose(1.0f);
        EXPECT_TRUE(DCCObstacles(*m_pZone).empty());
        EXPECT_EQ(Npc.m_pCircle->GetCollisionCirclePSObject(), nullptr);
        EXPECT_EQ(Npc.m_pCircle->GetCollisionCirclePSObjectZone(), nullptr);
        // Standing again, then disabled: out again.
        Npc.m_pMovement->SetMovementMode(gECharMovementMode_Stand);
        Npc.m_pCircle->CalcNewWantedPose(1.0f);
        ASSERT_EQ(DCCObstacles(*m_pZone).size(), 1u);
        // Disabling acts at once: no further CalcNewWantedPose is called before the zone is
        // checked.
        Npc.m_pCircle->SetEnabled(false);
        EXPECT_TRUE(DCCObstacles(*m_pZone).empty());
    }
}

// The zone holds plain pointers to the circles' records, so a record that outlived its circle
// would block characters at a place where nobody stands. Both ways out, the destructor and
// Destroy, are checked.
TEST_F(DynamicCircleNavigation, ACircleReleasedWithoutDestroyTakesItsObstacleOutOfTheZone)
{
    SDCCCharacter Npc = Character(bCVector(0, 0, 0), 50);
    {
        // The circle lives on the stack and borrows the other character's navigation component.
        // The end of the block runs its destructor without a call of Destroy.
        gCDynamicCollisionCircle_PS Loose;
        Loose.SetRadius(50.0f);
        Loose.SetNavigation(Npc.m_pNavigation);
        Loose.CreateCollisionCirclePSObject(m_pZone);
        ASSERT_EQ(DCCObstacles(*m_pZone).size(), 1u);
    }
    EXPECT_TRUE(DCCObstacles(*m_pZone).empty()) << "no ghost obstacle";

    // Destroy takes it out as well and forgets the companions.
    Npc.m_pCircle->CalcNewWantedPose(1.0f);
    ASSERT_EQ(DCCObstacles(*m_pZone).size(), 1u);
    // The entity still owns the circle after this call. The two links are null from here on, so
    // later frames cannot reach components that may be gone.
    Npc.m_pCircle->Destroy();
    EXPECT_TRUE(DCCObstacles(*m_pZone).empty());
    EXPECT_EQ(Npc.m_pCircle->GetNavigation(), nullptr);
    EXPECT_EQ(Npc.m_pCircle->GetCharacterMovement(), nullptr);

    // Without a zone or navigation component nothing is made; a zone that
    // could not get a record is still recorded.
    gCDynamicCollisionCircle_PS Alone;
    // The radius is large enough for an obstacle, so the missing navigation component is the sole
    // reason why neither a record nor a zone pointer is set.
    Alone.SetRadius(50.0f);
    Alone.CreateCollisionCirclePSObject(m_pZone);
    EXPECT_EQ(Alone.GetCollisionCirclePSObject(), nullptr);
    EXPECT_EQ(Alone.GetCollisionCirclePSObjectZone(), nullptr) << "stopped before a record";
    EXPECT_TRUE(DCCObstacles(*m_pZone).empty());
}

// The wanted pose moves towards the goal by speed times frame time, stays on the ground plane, and
// may lie at most 2 x 50 = 100 from the last frame's pose. The movement component is a recorder
// whose goal and velocity fields the test writes directly.
TEST_F(DynamicCircleNavigation, TheWantedPoseFollowsTheGoalAtMostTwoRadiiFromLastFrame)
{
    SDCCCharacter        Npc      = Character(bCVector(0, 0, 0), 50);
    CRecordingMovement & Movement = *Npc.m_pMovement;
    // Running keeps the character from putting its obstacle into the zone, so the frames below
    // deal with the pose alone.
    Movement.SetMovementMode(gECharMovementMode_Run);

    // No goal (zero positions): the wanted pose stays, the last-frame pose
    // follows it.
    Npc.m_pCircle->SetWantedPose(bCMotion(bCVector(5, 0, 5), bCQuaternion(0, 0, 0, 1)));
    Npc.m_pCircle->CalcNewWantedPose(1.0f);
    EXPECT_EQ(Npc.m_pCircle->GetWantedPose().GetPosition(), bCVector(5, 0, 5));
    EXPECT_EQ(Npc.m_pCircle->GetLastFramePose().GetPosition(), bCVector(5, 0, 5));

    struct SCase
    {
        char const * m_pcWhat;
        bool         m_bReached;
        bCVector     m_vecCurrent, m_vecLatest, m_vecVelocity;
        bCVector     m_vecWanted;
    };
    // With a frame of 1 second the first case steps 1000 and is cut to 100. In the second the
    // velocity (30, 0, 40) has length 50, and the pose moves 50 along x: the length counts, the
    // direction comes from the goal. The third stops at the goal 60 away instead of running 1000
    // past it. The fourth reaches its goal with a velocity of zero.
    for (SCase const & Case : {SCase{"far goal: clamped to two radii", false, bCVector(500, 30, 0),
                                     bCVector(500, 30, 0), bCVector(0, 0, 1000), bCVector(100, 0, 0)},
                               SCase{"a step of the animation speed", false, bCVector(500, 0, 0), bCVector(500, 0, 0),
                                     bCVector(30, 0, 40), bCVector(50, 0, 0)},
                               SCase{"current goal reached: the latest counts", false, bCVector(0.05f, 0, 0),
                                     bCVector(0, 0, 60), bCVector(0, 0, 1000), bCVector(0, 0, 60)},
                               SCase{"goal reached: the latest goal at once", true, bCVector(10, 0, 0),
                                     bCVector(0, 40, -80), bCVector(0, 0, 0), bCVector(0, 0, -80)}})
    {
        // Both poses return to the owner at the origin, so the limit of 100 is measured from there
        // and not from the result of the case before.
        Npc.m_pCircle->ResetPoses();
        Movement.m_bGoalReachedLatest = Case.m_bReached;
        Movement.m_vecGoal            = Case.m_vecCurrent;
        Movement.m_vecCurGoal         = Case.m_vecCurrent;
        Movement.m_vecLatestGoal      = Case.m_vecLatest;
        Movement.m_vecAniVelocity     = Case.m_vecVelocity;
        Npc.m_pCircle->CalcNewWantedPose(1.0f);
        bCVector const & vecWanted = Npc.m_pCircle->GetWantedPose().GetPosition();
        EXPECT_NEAR(vecWanted.GetX(), Case.m_vecWanted.GetX(), 1e-3f) << Case.m_pcWhat;
        EXPECT_NEAR(vecWanted.GetY(), Case.m_vecWanted.GetY(), 1e-3f) << Case.m_pcWhat;
        EXPECT_NEAR(vecWanted.GetZ(), Case.m_vecWanted.GetZ(), 1e-3f) << Case.m_pcWhat;
    }
}

// Above 150 degrees between the two directions both circles give way; from 150 downwards one does.
// The number of circles with a corrected pose is what tells the classes apart here, so 120 and 90
// look the same to this test.
TEST_F(DynamicCircleNavigation, TheAngleOfTheMovesDecidesWhoGivesWay)
{
    struct SCase
    {
        TSF32        m_fAngle;
        int          m_iGivingWay; // circles with a corrected pose
        char const * m_pcWhat;
    };
    for (SCase const & Case :
         {SCase{180, 2, "head on"}, SCase{151, 2, "frontal"}, SCase{150, 1, "exactly 150: standard"},
          SCase{120, 1, "standard"}, SCase{90, 1, "exactly 90: overtaking"}})
    {
        // The centres are 60 apart and the radii add up to 80, so the two circles already overlap
        // when the encounter is worked out.
        SDCCCharacter  A        = Character(bCVector(0, 0, 0), 40);
        SDCCCharacter  B        = Character(bCVector(60, 0, 0), 40);
        bCVector const vecMoveB = DCCMoveAt(Case.m_fAngle);
        if (Case.m_fAngle == 150.0f || Case.m_fAngle == 90.0f)
        {
            // Guards the limit cases against the fallback in DCCMoveAt: with a rounded direction
            // the case could pass or fail for the wrong class.
            ASSERT_EQ(bCVector(1, 0, 0).GetAngleDeg(vecMoveB), Case.m_fAngle) << Case.m_pcWhat;
        }
        A.m_pCircle->CalcMoveInterPose(bCVector(1, 0, 0), B.m_pCircle, vecMoveB, TSFalse, TSFalse, TSFalse);
        int const iGivingWay = (A.m_pCircle->GetCorrectedPose().GetCount() > 0 ? 1 : 0) +
                               (B.m_pCircle->GetCorrectedPose().GetCount() > 0 ? 1 : 0);
        EXPECT_EQ(iGivingWay, Case.m_iGivingWay) << Case.m_pcWhat;
        for (gCDynamicCollisionCircle_PS * pCircle : {A.m_pCircle, B.m_pCircle})
            pCircle->AccessCorrectedPose().RemoveAll();
    }

    // Head on, each steps beside the other at 1.25 x the two radii from the
    // other's reference position: the first (B, on the tie) beside A, then
    // A beside B's new pose.
    SDCCCharacter A = Character(bCVector(0, 0, 0), 40);
    SDCCCharacter B = Character(bCVector(60, 0, 0), 40);
    A.m_pCircle->CalcMoveInterPose(bCVector(1, 0, 0), B.m_pCircle, bCVector(-1, 0, 0), TSFalse, TSFalse, TSFalse);
    ASSERT_EQ(A.m_pCircle->GetCorrectedPose().GetCount(), 1);
    ASSERT_EQ(B.m_pCircle->GetCorrectedPose().GetCount(), 1);
    // 1.25 x (40 + 40) = 100. B lands 100 beside A's position (0, 0, 0), and A then lands 100
    // beside B's new pose (0, 0, 100), which gives (100, 0, 100).
    EXPECT_EQ(B.m_pCircle->GetCorrectedPose()[0].GetPosition(), bCVector(0, 0, 100));
    EXPECT_EQ(A.m_pCircle->GetCorrectedPose()[0].GetPosition(), bCVector(100, 0, 100));
}

// The directions (1, 0, 0) and (1, 0, 0.2) are about 11 degrees apart, so this is an overtaking.
// With no pose accepted, the one giving way is slowed for 1 second instead.
TEST_F(DynamicCircleNavigation, AnOvertakenPoseThatFailsSlowsTheOneGivingWay)
{
    SDCCCharacter A = Character(bCVector(0, 0, 0), 40);
    SDCCCharacter B = Character(bCVector(60, 0, 0), 40);
    // Outside every area no pose passes.
    A.m_pNavigation->AccessCurrentZoneEntityProxy().Destroy();
    B.m_pNavigation->AccessCurrentZoneEntityProxy().Destroy();
    A.m_pCircle->CalcMoveInterPose(bCVector(1, 0, 0), B.m_pCircle, bCVector(1, 0, 0.2f), TSFalse, TSFalse, TSFalse);
    EXPECT_EQ(A.m_pCircle->GetCorrectedPose().GetCount() + B.m_pCircle->GetCorrectedPose().GetCount(), 0);
    auto const arrSlowA = A.m_pMovement->Commands("SetHalfSpeedTimer");
    auto const arrSlowB = B.m_pMovement->Commands("SetHalfSpeedTimer");
    ASSERT_EQ(arrSlowA.size() + arrSlowB.size(), 1u) << "only the one giving way";
    // Which of the two gives way is left open; the list that holds the one command is picked.
    EXPECT_EQ((arrSlowA.empty() ? arrSlowB : arrSlowA)[0].m_fValue, 1.0f);
}

// The distance used throughout is 40 + 40 + 20 = 100, measured from the other character at (100,
// 0, 0). The side chosen is stored in the navigation component, so a later call keeps or turns it.
TEST_F(DynamicCircleNavigation, StandAsideRemembersItsSideAndTheMirrorTurnsIt)
{
    SDCCCharacter A = Character(bCVector(0, 0, 0), 40);
    SDCCCharacter B = Character(bCVector(100, 0, 0), 40);
    // Stand aside without a target, moving towards the other: the side
    // with (direction x -G).y below 0 (+1), A = (dir.z, 0, -dir.x).
    bCMotion const Pose =
        A.m_pCircle->CalcPreferedStandInterPose(bCVector(1, 0, 0), B.m_pCircle, nullptr, nullptr, TSFalse);
    // This is a reference into the navigation component, so the checks further down see what the
    // later calls write.
    gCNavigation_PS::gSObstacleEvadeSwitch const & Switch = A.m_pNavigation->GetNPCEvadeSwitch();
    EXPECT_EQ(Switch.m_ObstacleID, B.m_pEntity->GetID());
    bool const bSide = Switch.m_bSwitch;
    // R = 100; G = unit((-1, 0, 0) + A).
    bCVector const vecA = bSide ? bCVector(0, 0, -1) : bCVector(0, 0, 1);
    // The unit vector is (-0.707, 0, 0.707) or its mirror, so the pose lies near (29.3, 0, 70.7)
    // or (29.3, 0, -70.7). The alternatives 1 and 2 lie at z 100 on the two sides.
    bCVector const vecG = (bCVector(-1, 0, 0) + vecA).GetNormalized();
    EXPECT_NEAR(Pose.GetPosition().GetX(), 100 + vecG.GetX() * 100, 1e-3f);
    EXPECT_NEAR(Pose.GetPosition().GetZ(), vecG.GetZ() * 100, 1e-3f);
    EXPECT_NEAR(A.m_pCircle->GetAltStandPose(1).GetPosition().GetZ(), vecA.GetZ() * 100, 1e-3f);
    EXPECT_NEAR(A.m_pCircle->GetAltStandPose(2).GetPosition().GetZ(), -vecA.GetZ() * 100, 1e-3f);

    // An index other than 0, 1, 2 gives pose 0 unchanged; 0 mirrors it
    // across the other, r + r_other + 20 from it, and turns the side.
    bCMotion const Unchanged = A.m_pCircle->CalcAltStandInterPose(B.m_pCircle, 3);
    EXPECT_EQ(Unchanged.GetPosition(), Pose.GetPosition());
    EXPECT_EQ(Switch.m_bSwitch, bSide);
    bCMotion const Mirrored = A.m_pCircle->CalcAltStandInterPose(B.m_pCircle, 0);
    EXPECT_NEAR(Mirrored.GetPosition().GetX(), 100.0f, 1e-3f);
    EXPECT_NEAR(std::fabs(Mirrored.GetPosition().GetZ()), 100.0f, 1e-3f);
    // A negative product means that the two z values have opposite signs, whichever side was
    // chosen first.
    EXPECT_LT(Mirrored.GetPosition().GetZ() * Pose.GetPosition().GetZ(), 0.0f) << "the other side";
    EXPECT_EQ(Switch.m_bSwitch, !bSide);

    // A remembered side for another character is forgotten.
    SDCCCharacter C = Character(bCVector(0, 0, 100), 40);
    A.m_pCircle->CalcPreferedStandInterPose(bCVector(0, 0, 1), C.m_pCircle, nullptr, nullptr, TSTrue);
    // The stored id becomes invalid; it does not change to that of the new character.
    EXPECT_FALSE(Switch.m_ObstacleID.IsValid());
}

// The pose is accepted when it lies inside the zone, off the obstacles, and the straight way to it
// crosses none. That way starts at the last passed point if it is near enough, otherwise at the
// character.
TEST_F(DynamicCircleNavigation, AnEvasionPoseWhoseWayCrossesAnObstacleIsRejected)
{
    SDCCCharacter           Npc = Character(bCVector(0, 0, 0), 40);
    gCCollisionCircle_PSObj Stone;
    bTValArray<bCVector>    arrCentres;
    arrCentres.Add(bCVector(50, 0, 0));
    Stone.SetWorldOffset(arrCentres);
    bTValArray<TSF32> arrRadii;
    arrRadii.Add(30.0f);
    Stone.SetRadius(arrRadii, 1.0f);
    // The zone stores the address of this local object, so it has to be detached before the
    // function ends.
    m_pZone->DynAttachCollisionCirclePSObj(&Stone);

    struct SCase
    {
        char const * m_pcWhat;
        bool         m_bPassed;
        bCVector     m_vecPassed;
        bCVector     m_vecPose;
        bool         m_bKept;
    };
    // The stone covers x from 20 to 80. The ways "beside it" and "round it" keep 50 from its
    // centre, more than its radius of 30. The passed point (100, 0, -200) is about 224 away and
    // counts. From (0, 0, -300) the way would miss the centre by about 47 and be accepted, so the
    // rejection shows that the start was the character.
    for (SCase const & Case :
         {SCase{"through the stone", false, bCVector(0, 0, 0), bCVector(100, 0, 0), false},
          SCase{"beside it", false, bCVector(0, 0, 0), bCVector(0, 0, 100), true},
          SCase{"from a passed point round it", true, bCVector(100, 0, -200), bCVector(100, 0, 0), true},
          SCase{"a passed point 300 cm away does not count", true, bCVector(0, 0, -300), bCVector(100, 0, 0), false},
          SCase{"on the stone", false, bCVector(0, 0, 0), bCVector(50, 0, 10), false},
          SCase{"outside the zone", false, bCVector(0, 0, 0), bCVector(0, 0, 1500), false}})
    {
        // A passed point left by the case before would change where the way starts.
        Npc.m_pNavigation->AccessPassed().RemoveAll();
        if (Case.m_bPassed)
            Npc.m_pNavigation->AccessPassed().Add(Case.m_vecPassed);
        bCMotion Pose(Case.m_vecPose, bCQuaternion(0, 0, 0, 1));
        EXPECT_EQ(Npc.m_pCircle->TestNewInterPose(Pose, TSFalse), Case.m_bKept) << Case.m_pcWhat;
    }
    m_pZone->DynDeattachCollisionCirclePSObj(&Stone);

    // Without a navigation component nothing is kept.
    gCDynamicCollisionCircle_PS Alone;
    bCMotion                    Pose(bCVector(0, 0, 100), bCQuaternion(0, 0, 0, 1));
    // The same pose was accepted in the case "beside it", so the missing navigation component
    // alone causes the rejection.
    EXPECT_FALSE(Alone.TestNewInterPose(Pose, TSFalse));
}

// Three events bring the poses back to the owner: entering the processing range, the end of a
// read, and joining an entity. Foreign positions are written first, so a reset that did nothing
// would be noticed.
TEST_F(DynamicCircleNavigation, PosesResetToTheOwnerOnArrivalEntryAndRead)
{
    SDCCCharacter Npc = Character(bCVector(10, 20, 30), 40);
    Npc.m_pCircle->SetWantedPose(bCMotion(bCVector(1, 2, 3), bCQuaternion(0, 0, 0, 1)));
    Npc.m_pCircle->AccessCorrectedPose().Add(bCMotion(bCVector(4, 5, 6), bCQuaternion(0, 0, 0, 1)));
    Npc.m_pCircle->OnEnterProcessingRange();
    EXPECT_EQ(Npc.m_pCircle->GetWantedPose().GetPosition(), bCVector(10, 20, 30));
    EXPECT_EQ(Npc.m_pCircle->GetLastFramePose().GetPosition(), bCVector(10, 20, 30));
    // Corrected poses belong to an encounter at the old place and are dropped, not moved.
    EXPECT_EQ(Npc.m_pCircle->GetCorrectedPose().GetCount(), 0);
    Npc.m_pCircle->SetWantedPose(bCMotion(bCVector(1, 2, 3), bCQuaternion(0, 0, 0, 1)));
    Npc.m_pCircle->OnPostRead();
    EXPECT_EQ(Npc.m_pCircle->GetWantedPose().GetPosition(), bCVector(10, 20, 30));

    // A circle that arrives on an entity starts at it.
    gCDynamicCollisionCircle_PS * const pLate = new gCDynamicCollisionCircle_PS;
    SDCCCharacter                       Other = Character(bCVector(-40, 0, 70), 40);
    // The old circle leaves before the new one joins, so the entity has one circle at a time.
    // Other.m_pCircle is not used after this.
    ASSERT_TRUE(Other.m_pEntity->RemovePropertySet(Other.m_pCircle));
    ASSERT_TRUE(Other.m_pEntity->AddPropertySet(pLate));
    // Gives up the reference from new; the entity's own reference keeps pLate alive for the check
    // below.
    pLate->ReleaseReference();
    // ResetPoses was not called by the test for this circle, so the position can only come from
    // joining the entity.
    EXPECT_EQ(pLate->GetWantedPose().GetPosition(), bCVector(-40, 0, 70));
}
