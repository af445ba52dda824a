// The navigator's per-frame step and the final target: a goto walked from
// zone A over the path into zone B, arrival and its limits, the final
// pose's turn, the crossing point at a path's border, invalid points, the
// player's straight goto, where a character stops at its target, the
// choice of a preferred path, and the obstacle evasion with its limits on
// repeated hits; a character with the game's own movement that enters the
// processing range in the middle of its goto.

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/components/physics/admin/ts_physicqueryreport.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "game/interaction/ts_clock_ps.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "game/navigation/admin/ts_navigatorgeometry.h"
#include "game/navigation/propertysetobjects/ts_prefpath_psobj.h"
#include "game/navigation/propertysets/ts_collisioncircle_ps.h"
#include "game/navigation/propertysets/ts_dynamiccollisioncircle_ps.h"
#include "game/navigation/propertysets/ts_negzone_ps.h"
#include "game/world/ts_world.h"
#include "ts_gametesting.h"
#include "ts_navigatortesting.h"

namespace
{
    class NavigatorTravel : public CNavigatorGotoTest
    {
    protected:
        // One frame of a character outside the processing range: the
        // navigation step, then the character placed on its pending goal.
        void Frame(SGotoCharacter const & a_Who)
        {
            m_pNavigator->RunNPCNavigation(a_Who.m_pNavigation, a_Who.m_pMovement, TSFalse);
            // Only a goal that is valid and still open moves the character, so a frame in which
            // the navigator ended the goto, or set no goal, leaves it where it stands.
            if (a_Who.m_pNavigation->GetGoalPoseValid() && !a_Who.m_pNavigation->GetGoalReached())
            {
                bCMotion const & Goal = a_Who.m_pNavigation->GetGoalPose();
                // Rotation and position are both taken from the goal, so a final pose is met
                // exactly, its turn included. That lets the tests compare end positions without a
                // tolerance.
                a_Who.m_pEntity->SetWorldMatrix(bCMatrix(Goal.GetRotation(), Goal.GetPosition()));
                // Plays the movement's part of reporting the arrival. If the goal stayed open, the
                // next step would still be waiting for it and the walk would not get to its next
                // point.
                a_Who.m_pNavigation->SetGoalReached();
            }
        }
        // Sets an absolute heading about the y axis and keeps the position. The matrix starts from
        // identity, so an earlier heading is dropped and calls don't add up: 30 degrees gives
        // 0.5236 radians whatever the character faced before.
        static void Face(SGotoCharacter const & a_Who, TSF32 a_fDegrees)
        {
            bCVector const vecAt = a_Who.m_pEntity->GetWorldPosition();
            bCMatrix       matTurned;
            matTurned.SetIdentity();
            matTurned.RotateAxisY(a_fDegrees * 3.14159265f / 180.0f);
            // Written after the rotation and from the position saved above, so turning can't shift
            // the character.
            matTurned.AccessTranslation() = vecAt;
            a_Who.m_pEntity->SetWorldMatrix(matTurned);
        }
        // Gives a character a dynamic collision circle. The returned pointer is borrowed: once the
        // creator's reference is released, the entity's hold on the property set is what keeps it
        // alive, so it must not outlive the character.
        gCDynamicCollisionCircle_PS * Circle(SGotoCharacter const & a_Who, TSF32 a_fRadius)
        {
            gCDynamicCollisionCircle_PS * const pCircle = new gCDynamicCollisionCircle_PS;
            pCircle->SetRadius(a_fRadius);
            a_Who.m_pEntity->AddPropertySet(pCircle);
            pCircle->ReleaseReference();
            return pCircle;
        }
        // A collision circle of an entity of its own, registered with zone A
        // (the map is compiled again by the caller).
        gCCollisionCircle_PS * ObstacleCircle(bCVector const & a_vecCentre, TSF32 a_fRadius)
        {
            // Offset and radius are arrays with matching entries; one entry in each makes a single
            // circle. Its entity goes into m_arrEntities like the other test entities, and the
            // zone proxy is set before the circle is registered with the map. The tests see the
            // circle in zone A's list only after CompileNavigationScene has run.
            gCCollisionCircle_PS * const pCircle = new gCCollisionCircle_PS;
            pCircle->PostInitializeProperties();
            pCircle->AccessOffset().Add(a_vecCentre);
            pCircle->AccessRadius().Add(a_fRadius);
            m_arrEntities.push_back(g_NavMapAttach(pCircle));
            pCircle->AccessZoneEntityProxies().AddNew().SetEntity(m_pA->GetEntity());
            m_pAdmin->GetNavigationMap().RegisterCollisionCirclePS(pCircle);
            return pCircle;
        }
        // A staircase of overlapping square holes in zone A down the
        // diagonal, seen from the start below: the first two send the
        // stretch to each other's corner and back, then each step to the
        // next one's, so n steps make n + 3 hits in a row and every test
        // after the first hit counts as a repeat. The last corner is the
        // evade point they leave.
        struct SStaircase
        {
            // In order of creation: the holes at 700 and 750 first, then one for each step, so
            // back() is the hole of the last step.
            std::vector<gCNegZone_PS *> m_arrHoles;
            bCVector                    m_vecLastCorner;
        };
        static constexpr TSF32 ms_fStaircaseStartX = 150.0f;
        static constexpr TSF32 ms_fStaircaseStartZ = 850.0f;
        SStaircase             Staircase(TSI32 a_iSteps)
        {
            // Low corners of the squares, the same value for x and z. For 2 steps the list becomes
            // 700, 750, 650, 600. The squares are 100 wide and lie 50 apart, so neighbours overlap
            // and a way round one corner runs into the next hole.
            std::vector<TSF32> arrCorners = {700.0f, 750.0f};
            for (TSI32 k = 1; k <= a_iSteps; ++k)
                arrCorners.push_back(700.0f - 50.0f * static_cast<TSF32>(k));
            SStaircase Result;
            for (TSF32 fCorner : arrCorners)
            {
                gCNegZone_PS * const pHole = new gCNegZone_PS;
                // The stakes run round the square from its low corner. That corner, at (fCorner,
                // fCorner), is the one the evasion picks when it comes from the start at the low x
                // and high z side.
                for (bCVector const & vecStake :
                     {bCVector(fCorner, 0, fCorner), bCVector(fCorner + 100, 0, fCorner),
                      bCVector(fCorner + 100, 0, fCorner + 100), bCVector(fCorner, 0, fCorner + 100)})
                    pHole->AccessPoint().Add(vecStake);
                // The hole needs its entity and its stakes before its object is made, and
                // GetPSObject is read only after CreatePSObject. Registering directly with the
                // zone means that no new compile of the map is needed, so a test can set up and
                // remove staircases between its cases.
                m_arrEntities.push_back(g_NavMapAttach(pHole));
                pHole->OnStakesChanged();
                pHole->CreatePSObject();
                // EXPECT and not ASSERT, because a fatal assertion returns without a value and
                // can't be used in a function that returns one.
                EXPECT_EQ(m_pA->RegisterNegZonePSObject(pHole->GetPSObject()), bEResult_Ok);
                Result.m_arrHoles.push_back(pHole);
            }
            // The list's last entry: 700 - 50 x 4 = 500 for 4 steps, so (500, 0, 500).
            Result.m_vecLastCorner = bCVector(arrCorners.back(), 0, arrCorners.back());
            return Result;
        }
        // Takes the holes out of the zone only; their entities stay in m_arrEntities. Each case
        // must do this before the next builds its own staircase on the same ground, or the old
        // holes would add hits and spoil the count.
        void RemoveStaircase(SStaircase const & a_Staircase)
        {
            for (gCNegZone_PS * pHole : a_Staircase.m_arrHoles)
                m_pA->DeregisterNegZonePSObject(pHole->GetPSObject());
        }
        // A character at the staircase's start on its way to a point beyond
        // the first two holes.
        SGotoCharacter StaircaseWalker()
        {
            // The stretch tested runs from the current target, here the start at (150, 850), to
            // the destination at (930, 720). It reaches x 700 at z of about 758, between 700 and
            // 800, and so enters the first hole, which sets off the chain of hits.
            bCVector const       vecStart(ms_fStaircaseStartX, 0, ms_fStaircaseStartZ);
            SGotoCharacter const Npc = Character(vecStart);
            gCNavigation_PS &    Nav = *Npc.m_pNavigation;
            // Being on the way keeps DetectEvades from asking for a gateway out of a circle first,
            // so it goes straight to the obstacles on the stretch.
            Nav.SetOnTheWay(TSTrue);
            Nav.SetCurrentZoneEntityProxy(eCEntityProxy(m_pA->GetEntity()));
            Nav.SetCurrentTarget(vecStart);
            Nav.AccessDestination().Add(bCMotion(bCVector(930, 0, 720), bCQuaternion(0, 0, 0, 1)));
            return Npc;
        }
    };
} // namespace

TEST_F(NavigatorTravel, AGotoIsWalkedPointByPointOverThePathAndEndsIdleOnItsDestination)
{
    SGotoCharacter const Npc = Character(bCVector(200, 0, 500));
    GoTo(Npc, bCVector(3600, 0, 400));
    // The loop below runs only while the status is this one, so it is set by hand before the first
    // frame.
    Npc.m_pNavigation->SetGotoStatus(gEGotoStatus_GotoRunning);
    TSI32 iFrames = 0;
    // The limit of 100 frames turns a goto that never ends into a failed check below instead of a
    // test that hangs.
    for (; iFrames < 100 && Npc.m_pNavigation->GetGotoStatus() == gEGotoStatus_GotoRunning; ++iFrames)
    {
        Frame(Npc);
        // The list of passed points has to stay short however long the walk is, so it is checked
        // after each frame and not only at the end.
        ASSERT_LE(Npc.m_pNavigation->GetPassed().GetCount(), 5) << iFrames;
    }
    EXPECT_LT(iFrames, 100);
    EXPECT_EQ(Npc.m_pNavigation->GetGotoStatus(), gEGotoStatus_GotoIdle);
    EXPECT_TRUE(Npc.m_pNavigation->GetIsOnDestination());
    EXPECT_FALSE(Npc.m_pNavigation->GetOnTheWay());
    EXPECT_EQ(Npc.m_pNavigation->GetDestination().GetCount(), 0);
    EXPECT_EQ(Npc.m_pEntity->GetWorldPosition(), bCVector(3600, 0, 400));
    // The walk began in zone A, so this shows that the current zone was handed on along the way
    // and not just the position.
    EXPECT_EQ(Npc.m_pNavigation->GetCurrentZoneEntityProxy().GetEntity(), m_pB->GetEntity());
}

TEST_F(NavigatorTravel, ArrivalNeedsTheLastPointWithin100AndTheTargetWithin200InHeight)
{
    // One target serves all cases and is moved to the height each case needs. It stands right
    // above the character, so only its height can decide, while the distance to the last point is
    // set apart from it.
    eCDynamicEntity * const pTarget = g_NavMapPlace(m_arrEntities, bCVector(500, 0, 500), {});
    struct SCase
    {
        TSF32        m_fAside;
        TSF32        m_fTargetHeight;
        bool         m_bWithTarget;
        gEGotoStatus m_enuStatus;
        bool         m_bOnDestination;
    };
    // Both limits are exclusive: 99 aside and 199 up arrive, 200 up or 100 aside is too far.
    // Either one alone is enough to fail. The last case leaves the wished target empty, and then
    // the height of 5000 plays no part.
    for (SCase const & Case : {SCase{99, 199, true, gEGotoStatus_GotoIdle, true},
                               SCase{99, 200, true, gEGotoStatus_GotoArrivedTooFar, false},
                               SCase{100, 0, true, gEGotoStatus_GotoArrivedTooFar, false},
                               SCase{99, 5000, false, gEGotoStatus_GotoIdle, true}})
    {
        SGotoCharacter const Npc = Character(bCVector(500, 0, 500));
        pTarget->SetWorldMatrix(g_NavTranslation(500, Case.m_fTargetHeight, 500));
        if (Case.m_bWithTarget)
            Npc.m_pNavigation->SetWishedTargetEntityProxy(eCEntityProxy(pTarget));
        Npc.m_pNavigation->SetOnTheWay(TSTrue);
        Npc.m_pNavigation->SetGotoStatus(gEGotoStatus_GotoRunning);
        // The character stays at (500, 0, 500) and the last point is moved away from it, which
        // gives the distance aside.
        m_pNavigator->RunArrivedAtFinalDestination(Npc.m_pNavigation, bCVector(500 + Case.m_fAside, 0, 500));
        EXPECT_EQ(Npc.m_pNavigation->GetGotoStatus(), Case.m_enuStatus) << Case.m_fAside << " " << Case.m_fTargetHeight;
        EXPECT_EQ(Npc.m_pNavigation->GetIsOnDestination(), Case.m_bOnDestination) << Case.m_fAside;
        EXPECT_FALSE(Npc.m_pNavigation->GetOnTheWay());
        // The reached target takes over the wished one whether the arrival counted or was too far.
        // In the case without a target both are empty and equal as well.
        EXPECT_TRUE(Npc.m_pNavigation->GetReachedTargetEntityProxy() ==
                    Npc.m_pNavigation->GetWishedTargetEntityProxy());
    }
    // After status 2 the arrival is status 5.
    SGotoCharacter const Npc = Character(bCVector(500, 0, 500));
    Npc.m_pNavigation->SetGotoStatus(gEGotoStatus_GotoRunningToSpecialTarget);
    m_pNavigator->RunArrivedAtFinalDestination(Npc.m_pNavigation, bCVector(500, 0, 500));
    EXPECT_EQ(Npc.m_pNavigation->GetGotoStatus(), gEGotoStatus_GotoFree);
}

// ProceedWithStandardTraveling returns true when the pose counts as reached and then takes it out
// of Next. The character already stands on the final position, so the turn alone decides: at 1
// degree the pose is removed, at 2 degrees it stays and the navigator goes on waiting.
TEST_F(NavigatorTravel, TheFinalPoseIsNotReachedWhileTheCharacterTurnsMoreThanOneAndAHalfDegrees)
{
    for (TSF32 fDegrees : {1.0f, 2.0f})
    {
        SGotoCharacter const Npc = Character(bCVector(500, 0, 500));
        Face(Npc, fDegrees);
        bCMotion const Final(bCVector(500, 0, 500), bCQuaternion(0, 0, 0, 1));
        Npc.m_pNavigation->AccessDestination().Add(Final);
        Npc.m_pNavigation->AccessNext().Add(Final);
        Npc.m_pNavigation->SetGoalPose(Final, TSTrue);
        EXPECT_EQ(m_pNavigator->ProceedWithStandardTraveling(Npc.m_pNavigation, Npc.m_pMovement, TSFalse),
                  fDegrees < 1.5f)
            << fDegrees;
        EXPECT_EQ(Npc.m_pNavigation->GetNext().GetCount(), fDegrees < 1.5f ? 0 : 1) << fDegrees;
    }
    // A movement that aligns to a target is not waited for.
    SGotoCharacter const Npc = Character(bCVector(500, 0, 500));
    Face(Npc, 30.0f);
    // The character itself serves as the target; what matters is that the movement has one. With
    // it, even 30 degrees don't hold up the arrival.
    Npc.m_pMovement->m_optAlignmentTarget = Npc.m_pEntity;
    bCMotion const Final(bCVector(500, 0, 500), bCQuaternion(0, 0, 0, 1));
    Npc.m_pNavigation->AccessDestination().Add(Final);
    Npc.m_pNavigation->AccessNext().Add(Final);
    EXPECT_TRUE(m_pNavigator->ProceedWithStandardTraveling(Npc.m_pNavigation, Npc.m_pMovement, TSFalse));
}

// On leaving, the crossing point is kept between 25 and 75 of a border 100 long; on entering, it
// may go almost to the ends, to 0.1. The point is the one on the border nearest to the character,
// then limited: x 40 stays 40, whereas a straight line from (40, -30) to the next point at (50,
// 900) would cross at about 40.3.
TEST_F(NavigatorTravel, TheCrossingPointKeepsOutOfTheBordersOuterQuartersWhenLeavingAPath)
{
    // The border of side A runs from (0, 0, 0) to (100, 0, 0) in the path's space.
    m_pAB->AccessZoneAIntersectionMargin1() = bCVector(0, 0, 0);
    m_pAB->AccessZoneAIntersectionMargin2() = bCVector(100, 0, 0);
    m_pAB->AccessZoneAIntersectionCenter()  = bCVector(50, 0, 0);
    struct SCase
    {
        char const * m_pcWhat;
        TSBool       m_bLeaving;
        TSF32        m_fAt; // the character's x
        TSF32        m_fCrossing;
    };
    for (SCase const & Case :
         {SCase{"leaving, before the border", TSTrue, -50, 25}, SCase{"leaving, past it", TSTrue, 300, 75},
          SCase{"entering, before it", TSFalse, -50, 0.1f}, SCase{"entering, within it", TSFalse, 40, 40}})
    {
        SGotoCharacter const Npc = Character(bCVector(Case.m_fAt, 0, -30));
        gCNavigation_PS &    Nav = *Npc.m_pNavigation;
        Nav.AccessCurrentDestination().Add(bCVector(50, 0, 0));
        Nav.AccessCurrentDestination().Add(bCVector(50, 0, 900));
        // The path entries go with the destinations one by one. The path at the first point means
        // that the walk to it is on the path and leaves it there; the path at the second means
        // that it enters there.
        Nav.AccessCurrentNavPath().Add(Case.m_bLeaving ? m_pAB : nullptr);
        Nav.AccessCurrentNavPath().Add(Case.m_bLeaving ? nullptr : m_pAB);
        Nav.AccessDestination().Add(bCMotion(bCVector(50, 0, 0), bCQuaternion(0, 0, 0, 1)));
        Nav.AccessDestination().Add(bCMotion(bCVector(50, 0, 900), bCQuaternion(0, 0, 0, 1)));
        Nav.AccessNext().Add(bCMotion(bCVector(50, 0, 0), bCQuaternion(0, 0, 0, 1)));
        ASSERT_EQ(m_pNavigator->RunNavPathEnterAndExitCorrection(&Nav, TSTrue), bEResult_Ok) << Case.m_pcWhat;
        EXPECT_NEAR(Nav.GetCurrentDestination()[0].GetX(), Case.m_fCrossing, 1e-3f) << Case.m_pcWhat;
        // The corrected point is held in two lists, as a position in CurrentDestination and as a
        // pose in Destination. Both must move together, or the walk and the area bookkeeping would
        // aim at different points.
        EXPECT_EQ(Nav.GetDestination()[0].GetPosition(), Nav.GetCurrentDestination()[0]) << Case.m_pcWhat;
    }
    // Margins at one point give no border: nothing changes.
    m_pAB->AccessZoneAIntersectionMargin2() = bCVector(0, 0, 0);
    // The centre stays at x 50 while both margins lie at 0, so a correction that worked with such
    // a border of no length would pull the point off 50 and show up below. The call still returns
    // Ok.
    m_pAB->AccessZoneAIntersectionCenter()  = bCVector(50, 0, 0);
    SGotoCharacter const Npc                = Character(bCVector(-50, 0, -30));
    gCNavigation_PS &    Nav                = *Npc.m_pNavigation;
    Nav.AccessCurrentDestination().Add(bCVector(50, 0, 0));
    Nav.AccessCurrentDestination().Add(bCVector(50, 0, 900));
    Nav.AccessCurrentNavPath().Add(m_pAB);
    Nav.AccessCurrentNavPath().Add(nullptr);
    Nav.AccessNext().Add(bCMotion(bCVector(50, 0, 0), bCQuaternion(0, 0, 0, 1)));
    EXPECT_EQ(m_pNavigator->RunNavPathEnterAndExitCorrection(&Nav, TSTrue), bEResult_Ok);
    EXPECT_EQ(Nav.GetCurrentDestination()[0], bCVector(50, 0, 0));
    EXPECT_EQ(Nav.GetNext().GetCount(), 1);
}

TEST_F(NavigatorTravel, AnInvalidPointEndsTheGotoWithStatus14)
{
    // NaN makes every ordered comparison false, so distance and range tests alone can't be relied
    // on to stop it. The navigator has to check the point itself.
    TSF32 const fNaN = std::numeric_limits<TSF32>::quiet_NaN();
    for (char const * pcWhere : {"Evade", "Destination"})
    {
        SGotoCharacter const Npc = Character(bCVector(500, 0, 500));
        gCNavigation_PS &    Nav = *Npc.m_pNavigation;
        // One bad component is enough to make the whole point invalid.
        bCVector const       vecBad(fNaN, 0, 0);
        Nav.AccessPassed().Add(bCVector(500, 0, 500));
        Nav.AccessDestination().Add(bCMotion(bCVector(300, 0, 300), bCQuaternion(0, 0, 0, 1)));
        Nav.AccessDestination().Add(bCMotion(bCVector(200, 0, 200), bCQuaternion(0, 0, 0, 1)));
        Nav.AccessCurrentDestination().Add(bCVector(300, 0, 300));
        // The bad point is put in one place at a time. In the evade case the destinations remain
        // good, so the goto can end only because the evade point is checked too.
        if (std::string(pcWhere) == "Evade")
            Nav.AccessEvade().Add(vecBad);
        else
        {
            // Both lists get the bad point, since they describe the same destination and have to
            // agree.
            Nav.AccessDestination()[0].SetPosition(vecBad);
            Nav.AccessCurrentDestination()[0] = vecBad;
        }
        // Only a goto that is running can be cancelled by the step below; one that has already
        // ended is left alone.
        Nav.SetGotoStatus(gEGotoStatus_GotoRunning);
        m_pNavigator->RunNPCNavigation(&Nav, Npc.m_pMovement, TSFalse);
        EXPECT_EQ(Nav.GetGotoStatus(), gEGotoStatus_GotoCancelled) << pcWhere;
        EXPECT_EQ(Nav.GetDestination().GetCount(), 0) << pcWhere;
        EXPECT_FALSE(Nav.GetOnTheWay()) << pcWhere;
    }
}

// Follows the player's goto through three calls: the first starts the straight run, the second
// finds the pose not reached and must leave the status as it is, the third finds it reached and
// ends the goto in that same call.
TEST_F(NavigatorTravel, ThePlayersStraightGotoEndsOnTheFrameItsPoseIsReached)
{
    SGotoCharacter const Player = Character(bCVector(100, 0, 500));
    // The session decides who the player is, so this has to be set before the goto is started.
    gCSession::GetInstance()->SetPlayer(eCEntityProxy(Player.m_pEntity));
    eCDynamicEntity * const pBarrel = g_NavMapPlace(m_arrEntities, bCVector(600, 0, 500), {});
    GoTo(Player, bCVector(600, 0, 500), pBarrel);
    m_pNavigator->RunNPCNavigation(Player.m_pNavigation, Player.m_pMovement, TSTrue);
    ASSERT_EQ(Player.m_pNavigation->GetGotoStatus(), gEGotoStatus_GotoRunningToPlayer);
    // A direction to be taken over at the end: it is set as the next one here and must have become
    // the current one after the arrival.
    Player.m_pNavigation->SetNextAniDirection(gEDirection(4));
    // The movement has not reached the pose yet: nothing changes.
    Player.m_pMovement->m_bGoalReachedLatest = TSFalse;
    m_pNavigator->RunNPCNavigation(Player.m_pNavigation, Player.m_pMovement, TSTrue);
    EXPECT_EQ(Player.m_pNavigation->GetGotoStatus(), gEGotoStatus_GotoRunningToPlayer);
    // The test's movement does not walk; the flags it is asked for are set by hand. Its alignment
    // target is set as well, so the turn is not waited for.
    Player.m_pMovement->m_bGoalReachedLatest  = TSTrue;
    Player.m_pMovement->m_bGoalReachedCurrent = TSTrue;
    Player.m_pMovement->m_optAlignmentTarget  = pBarrel;
    m_pNavigator->RunNPCNavigation(Player.m_pNavigation, Player.m_pMovement, TSTrue);
    EXPECT_EQ(Player.m_pNavigation->GetGotoStatus(), gEGotoStatus_GotoIdle);
    EXPECT_TRUE(Player.m_pNavigation->GetIsOnDestination());
    // The reached pose is gone from Next, so a later step finds nothing more to walk to.
    EXPECT_EQ(Player.m_pNavigation->GetNext().GetCount(), 0);
    EXPECT_EQ(Player.m_pNavigation->GetCurrentAniDirection(), gEDirection(4));
}

// DetectFinalTarget moves the last destination back from the target along the line the character
// comes on. For another character the gap is both radii plus 1, here 30 + 40 + 1 = 71, so 700
// becomes 629. For an entity without a character's circle it is 75, so 700 becomes 625.
TEST_F(NavigatorTravel, ACharacterTargetIsMetTheTwoRadiiAndOneShortAndAPlainOne75Short)
{
    SGotoCharacter const Npc    = Character(bCVector(100, 0, 500));
    SGotoCharacter const Friend = Character(bCVector(700, 0, 500));
    Circle(Npc, 30);
    Circle(Friend, 40);
    Friend.m_pNavigation->SetCurrentZoneEntityProxy(eCEntityProxy(m_pA->GetEntity()));
    struct SCase
    {
        char const * m_pcWhat;
        eCEntity *   m_pTarget;
        bCVector     m_vecAt;
        bCVector     m_vecStop;
    };
    eCDynamicEntity * const pBarrel = g_NavMapPlace(m_arrEntities, bCVector(700, 0, 500), {});
    // Stands on the very spot of the character. There is no direction to step back along, and the
    // destination is expected to stay as it is.
    eCDynamicEntity * const pAbove  = g_NavMapPlace(m_arrEntities, bCVector(100, 0, 500), {});
    for (SCase const & Case :
         {SCase{"a character", Friend.m_pEntity, bCVector(700, 0, 500), bCVector(700 - 71, 0, 500)},
          SCase{"a plain entity", pBarrel, bCVector(700, 0, 500), bCVector(625, 0, 500)},
          SCase{"right below", pAbove, bCVector(100, 0, 500), bCVector(100, 0, 500)}})
    {
        gCNavigation_PS & Nav = *Npc.m_pNavigation;
        // All cases share one character, so the lists and the detected flag are reset first. What
        // the case before left behind would otherwise count as this one's destination or as a
        // target already found.
        Nav.AccessDestination().RemoveAll();
        Nav.AccessNext().RemoveAll();
        Nav.AccessPassed().RemoveAll();
        Nav.AccessPassed().Add(bCVector(100, 0, 500));
        Nav.SetCurrentTarget(bCVector(100, 0, 500));
        Nav.SetFinalTargetDetected(TSFalse);
        GoTo(Npc, Case.m_vecAt, Case.m_pTarget);
        // The target is looked for only on the last leg, and Next holding the last destination is
        // what marks that leg. With Next empty the call returns 0, as the end of the test shows.
        Nav.AccessNext().Add(Nav.GetDestination()[0]);
        EXPECT_EQ(m_pNavigator->DetectFinalTarget(&Nav, TSFalse), 1) << Case.m_pcWhat;
        EXPECT_TRUE(Nav.GetFinalTargetDetected()) << Case.m_pcWhat;
        ASSERT_EQ(Nav.GetDestination().GetCount(), 1) << Case.m_pcWhat;
        EXPECT_NEAR(Nav.GetDestination()[0].GetPosition().GetX(), Case.m_vecStop.GetX(), 1e-3f) << Case.m_pcWhat;
        EXPECT_NEAR(Nav.GetDestination()[0].GetPosition().GetZ(), Case.m_vecStop.GetZ(), 1e-3f) << Case.m_pcWhat;
    }
    // Without a target entity nothing is to be done; before the last leg, 0.
    gCNavigation_PS & Nav = *Npc.m_pNavigation;
    Nav.SetWishedTargetEntityProxy(eCEntityProxy());
    EXPECT_EQ(m_pNavigator->DetectFinalTarget(&Nav, TSFalse), 1);
    Nav.AccessNext().RemoveAll();
    EXPECT_EQ(m_pNavigator->DetectFinalTarget(&Nav, TSFalse), 0);
}

// With a circle the zone offers a pose 10 outside the rim, on the character's side. The small one
// gives 40 + 10 = 50, less than 75, so the stop moves out to 500 + 75 = 575. The large one gives
// 100 + 10 = 110, which is kept: 200 + 110 = 310. A character 20 from the small centre is inside
// it and gets no such pose; the stop then lies 75 before the target as seen from the last passed
// point, at 625.
TEST_F(NavigatorTravel, APlainTargetInsideACircleIsMetAtThePoseTheZoneAddsAtLeast75Short)
{
    gCCollisionCircle_PS * const pSmall = ObstacleCircle(bCVector(700, 0, 500), 40.0f);
    gCCollisionCircle_PS * const pLarge = ObstacleCircle(bCVector(400, 0, 200), 100.0f);
    ASSERT_EQ(m_pAdmin->CompileNavigationScene(TSFalse, bCString(), TSFalse), bEResult_Ok);
    // Makes sure that the compile assigned both circles to the zone. If one were missing, its
    // target would be treated as a plain one and the numbers below would mean something else.
    ASSERT_EQ(m_pA->GetCollisionCirclePSObjects().GetCount(), 2);
    struct SCase
    {
        char const *           m_pcWhat;
        gCCollisionCircle_PS * m_pTarget;
        bCVector               m_vecCharacter;
        bCVector               m_vecStop;
        bCVector               m_vecForward;
    };
    // The last passed point lies west of both; the character stands north of
    // the circle, where the zone puts its pose 10 outside the rim.
    for (SCase const & Case :
         {SCase{"50 from the target: moved to 75", pSmall, bCVector(700, 0, 900), bCVector(700, 0, 575),
                bCVector(0, 0, -1)},
          SCase{"110 from the target: kept", pLarge, bCVector(400, 0, 600), bCVector(400, 0, 310), bCVector(0, 0, -1)},
          SCase{"the character inside: 75 short from the last passed point", pSmall, bCVector(700, 0, 520),
                bCVector(625, 0, 500), bCVector(1, 0, 0)}})
    {
        SGotoCharacter const Npc = Character(Case.m_vecCharacter);
        gCNavigation_PS &    Nav = *Npc.m_pNavigation;
        Nav.SetOnTheWay(TSTrue);
        Nav.SetCurrentZoneEntityProxy(eCEntityProxy(m_pA->GetEntity()));
        Nav.AccessPassed().Add(bCVector(100, 0, 500));
        Nav.SetCurrentTarget(bCVector(100, 0, 500));
        // The circle's centre is the goto's position and its own entity the target, which puts the
        // target inside a circle.
        GoTo(Npc, Case.m_pTarget->GetOffset()[0], Case.m_pTarget->GetEntity());
        Nav.AccessNext().Add(Nav.GetDestination()[0]);
        EXPECT_EQ(m_pNavigator->DetectFinalTarget(&Nav, TSFalse), 1) << Case.m_pcWhat;
        ASSERT_EQ(Nav.GetDestination().GetCount(), 1) << Case.m_pcWhat;
        bCMotion const & Stop = Nav.GetDestination()[0];
        EXPECT_NEAR(g_NavFlatDistance(Stop.GetPosition(), Case.m_vecStop), 0.0f, 1e-2f) << Case.m_pcWhat;
        ASSERT_EQ(Nav.GetCurrentDestination().GetCount(), 1) << Case.m_pcWhat;
        // The moved stop must be in the position list too, or the character would still walk to
        // the old point.
        EXPECT_EQ(Nav.GetCurrentDestination()[0], Stop.GetPosition()) << Case.m_pcWhat;
        // The z axis is the forward direction. A character coming from higher z has to face -z,
        // one coming from the west +x, so in each case it looks at the target.
        bCVector const vecForward = bCMatrix(Stop.GetRotation(), Stop.GetPosition()).GetZAxis();
        EXPECT_NEAR(vecForward.GetX(), Case.m_vecForward.GetX(), 1e-3f) << Case.m_pcWhat;
        EXPECT_NEAR(vecForward.GetZ(), Case.m_vecForward.GetZ(), 1e-3f) << Case.m_pcWhat;
    }
}

// RunPreferredPath compares the use values of the zone's paths. A negative value rules a path out,
// the least of the others wins, an equal one found later does not replace it, and the path in use
// is passed over. The order in which the paths are registered is therefore part of the test.
TEST_F(NavigatorTravel, TheLeastUsablePreferredPathIsTakenTheFirstOnEqualValuesNeverTheOneJustLeft)
{
    // Paths from x 200 to 800 beside a walk along z 500 from x 100 to 900:
    // the use value is the detour to the path and back, 2 x 141 at z 600
    // and 2 x 224 at z 700; a path of one point is never usable.
    auto const Path = [](TSF32 a_fZ, TSI32 a_iPoints)
    {
        auto                 pPath = std::make_unique<gCPrefPath_PSObj>();
        bTValArray<bCVector> arrPoints;
        bTValArray<TSF32>    arrRadii;
        for (TSI32 i = 0; i < a_iPoints; ++i)
        {
            arrPoints.Add(bCVector(200.0f + 600.0f * static_cast<TSF32>(i), 0, a_fZ));
            arrRadii.Add(50.0f);
        }
        pPath->SetWorldPoint(arrPoints);
        pPath->SetPointRadius(arrRadii);
        // The rough circle round the path: its centre lies midway at x 500, and 400 covers the end
        // points, 300 away, together with their radius of 50.
        pPath->SetWorldRadiusOffset(bCVector(500, 0, a_fZ));
        pPath->SetRadius(400.0f);
        return pPath;
    };
    // The unusable path comes first and the farther one second, so taking whatever is found first
    // would fail. The two equal paths come last, to show which of them wins. The array owns the
    // paths; the zone gets plain pointers only.
    std::unique_ptr<gCPrefPath_PSObj> const arrPaths[] = {Path(600, 1), Path(700, 2), Path(600, 2), Path(600, 2)};
    gCPrefPath_PSObj * const                pPoint     = arrPaths[0].get();
    gCPrefPath_PSObj * const                pFar       = arrPaths[1].get();
    gCPrefPath_PSObj * const                pNear      = arrPaths[2].get();
    gCPrefPath_PSObj * const                pTwin      = arrPaths[3].get();
    for (auto const & pPath : arrPaths)
        ASSERT_EQ(m_pA->RegisterPrefPathPSObject(pPath.get()), bEResult_Ok);

    SGotoCharacter const Npc = Character(bCVector(100, 0, 500));
    gCNavigation_PS &    Nav = *Npc.m_pNavigation;
    Nav.SetOnTheWay(TSTrue);
    Nav.SetCurrentZoneEntityProxy(eCEntityProxy(m_pA->GetEntity()));
    Nav.AccessPassed().Add(bCVector(100, 0, 500));
    Nav.SetCurrentTarget(bCVector(100, 0, 500));
    GoTo(Npc, bCVector(900, 0, 500));
    // A copy, because the steps below change the navigation's lists and each run has to start from
    // the same goal again.
    bCMotion const Goal = Nav.GetDestination()[0];
    // Starts each run from the same state: the goal alone in Next and the given path as the one in
    // use. It returns the path in use afterwards. Without emptying Next, the entry and exit poses
    // of the run before would still be in it.
    auto const     Run  = [&](gCPrefPath_PSObj * a_pInUse, TSBool a_bAgain)
    {
        Nav.AccessNext().RemoveAll();
        Nav.AccessNext().Add(Goal);
        Nav.SetPreferredPathPSObject(a_pInUse);
        EXPECT_EQ(m_pNavigator->RunPreferredPath(&Nav, a_bAgain), bEResult_Ok);
        return Nav.GetPreferredPathPSObject();
    };
    // The use value is measured for the walk to the pose in Next, so the goal has to be there
    // before the values are asked for directly.
    Nav.AccessNext().Add(Goal);
    ASSERT_GE(Nav.TestPreferredPathUse(pNear), 0.0f);
    EXPECT_LT(Nav.TestPreferredPathUse(pNear), Nav.TestPreferredPathUse(pFar));
    EXPECT_EQ(Nav.TestPreferredPathUse(pNear), Nav.TestPreferredPathUse(pTwin));
    EXPECT_LT(Nav.TestPreferredPathUse(pPoint), 0.0f);

    EXPECT_EQ(Run(nullptr, TSFalse), pNear) << "the least value, the first of two equal ones";
    // The walk is then led along it: the entry is the next pose, the exit
    // the first.
    ASSERT_GE(Nav.GetNext().GetCount(), 2);
    EXPECT_TRUE(pNear->ContainsPosition(Nav.GetNext()[Nav.GetNext().GetCount() - 1].GetPosition()));
    EXPECT_TRUE(pNear->ContainsPosition(Nav.GetNext()[0].GetPosition()));
    // Near and twin have the same value, so passing over the one in use leads to the other and
    // back again. The farther path is not taken in either run.
    EXPECT_EQ(Run(pNear, TSFalse), pTwin) << "the one just left is not taken again";
    EXPECT_EQ(Run(pTwin, TSFalse), pNear);
    EXPECT_EQ(Run(nullptr, TSTrue), nullptr) << "asked again, none is chosen";
    ASSERT_EQ(Nav.GetNext().GetCount(), 1);
    // With no path chosen, the goal must be the only pose left, so the walk goes straight on.
    EXPECT_EQ(Nav.GetNext()[0].GetPosition(), Goal.GetPosition());

    // The zone must let go of its pointers before the array destroys the paths at the end of the
    // test.
    for (auto const & pPath : arrPaths)
        m_pA->DeregisterPrefPathPSObject(pPath.get());
}

TEST_F(NavigatorTravel, AnOffsetWhosePosesAllLieOutsideEndsTheGotoWith14)
{
    SGotoCharacter const Npc = Character(bCVector(500, 0, 500));
    Npc.m_pNavigation->SetCurrentZoneEntityProxy(eCEntityProxy(m_pA->GetEntity()));
    // The target stands in A, its poses outside of it.
    eCDynamicEntity * const pBench = OffsetTarget(bCVector(900, 0, 500), {bCVector(300, 0, 0), bCVector(400, 0, 0)});
    GoTo(Npc, bCVector(900, 0, 500), pBench);
    Npc.m_pNavigation->SetGotoStatus(gEGotoStatus_GotoRunning);
    // One frame is enough: the poses are checked while the goto is prepared, so it ends before the
    // character has walked anywhere.
    Frame(Npc);
    EXPECT_EQ(Npc.m_pNavigation->GetGotoStatus(), gEGotoStatus_GotoCancelled);
    EXPECT_EQ(Npc.m_pNavigation->GetDestination().GetCount(), 0);

    // One pose inside: it becomes the final target, turned to face the target.
    SGotoCharacter const Sitter = Character(bCVector(500, 0, 500));
    Sitter.m_pNavigation->SetCurrentZoneEntityProxy(eCEntityProxy(m_pA->GetEntity()));
    // The first offset again lies outside, at x 1200. The second gives 900 - 100 = 800, inside the
    // zone, so the choice can't simply be the first in the list.
    eCDynamicEntity * const pChair = OffsetTarget(bCVector(900, 0, 500), {bCVector(300, 0, 0), bCVector(-100, 0, 0)});
    GoTo(Sitter, bCVector(900, 0, 500), pChair);
    Sitter.m_pNavigation->SetGotoStatus(gEGotoStatus_GotoRunning);
    Frame(Sitter);
    ASSERT_EQ(Sitter.m_pNavigation->GetDestination().GetCount(), 1);
    EXPECT_EQ(Sitter.m_pNavigation->GetDestination()[0].GetPosition(), bCVector(800, 0, 500));
    // A pose outside the zone doesn't end the goto as long as another one can be used.
    EXPECT_EQ(Sitter.m_pNavigation->GetGotoStatus(), gEGotoStatus_GotoRunning);
}

// RemoveCurrentDestination drops the first entry of the lists that describe the way and, from the
// dropped entry's ID, sets the area the character is now in. The two calls walk through the border
// from A onto the path and the one from the path into B.
TEST_F(NavigatorTravel, AReachedDestinationAnnouncesTheAreaEnteredAndTheOneLeft)
{
    SGotoCharacter const Npc = Character(bCVector(500, 0, 500));
    gCNavigation_PS &    Nav = *Npc.m_pNavigation;
    Nav.SetCurrentZoneEntityProxy(eCEntityProxy(m_pA->GetEntity()));
    Nav.AccessDestination().Add(bCMotion(bCVector(900, 0, 500), bCQuaternion(0, 0, 0, 1)));
    Nav.AccessDestination().Add(bCMotion(bCVector(2800, 0, 500), bCQuaternion(0, 0, 0, 1)));
    Nav.AccessCurrentDestination().Add(bCVector(900, 0, 500));
    Nav.AccessCurrentDestination().Add(bCVector(3100, 0, 500));
    // The ID names the area entered at a point, the path entry the path walked to get there. The
    // first point is reached inside the zone, so its path is null; the second is reached over AB.
    Nav.AccessCurrentDestinationID().Add(m_pAB->GetEntity()->GetID());
    Nav.AccessCurrentDestinationID().Add(m_pB->GetEntity()->GetID());
    Nav.AccessCurrentNavPath().Add(nullptr);
    Nav.AccessCurrentNavPath().Add(m_pAB);
    // A value other than -1, so that the reset by the removal can be seen. A stake kept from the
    // area just left would mean nothing in the next one.
    Nav.SetLastNegZoneStake(3);
    m_pNavigator->RemoveCurrentDestination(&Nav);
    // The path entered, then walked on: its entity is the current area.
    EXPECT_EQ(Nav.GetCurrentZoneEntityProxy().GetEntity(), m_pAB->GetEntity());
    EXPECT_EQ(Nav.GetLastZoneEntityProxy().GetEntity(), m_pAB->GetEntity());
    EXPECT_EQ(Nav.GetDestination().GetCount(), 1);
    EXPECT_EQ(Nav.GetCurrentNavPath().GetCount(), 1);
    EXPECT_EQ(Nav.GetLastNegZoneStake(), -1);
    m_pNavigator->RemoveCurrentDestination(&Nav);
    EXPECT_EQ(Nav.GetCurrentZoneEntityProxy().GetEntity(), m_pB->GetEntity());
    // The last area stays the path when B is entered, which tells where the character came from.
    EXPECT_EQ(Nav.GetLastZoneEntityProxy().GetEntity(), m_pAB->GetEntity());
}

TEST_F(NavigatorTravel, AStretchThatLeavesTheZoneAndComesBackGetsAnEvadePointAndNoEndPointNone)
{
    // A zone shaped like a U, open to the north between x 6300 and 6700.
    gCNavZone_PS * const pU = new gCNavZone_PS;
    pU->PostInitializeProperties();
    for (bCVector const & vecStake :
         {bCVector(6000, 0, 0), bCVector(7000, 0, 0), bCVector(7000, 0, 1000), bCVector(6700, 0, 1000),
          bCVector(6700, 0, 300), bCVector(6300, 0, 300), bCVector(6300, 0, 1000), bCVector(6000, 0, 1000)})
        pU->AccessPoint().Add(vecStake);
    m_arrEntities.push_back(g_NavMapAttach(pU));
    pU->OnStakesChanged();
    SGotoCharacter const Npc = Character(bCVector(6150, 0, 800));
    gCNavigation_PS &    Nav = *Npc.m_pNavigation;
    Nav.SetOnTheWay(TSTrue);
    Nav.SetCurrentZoneEntityProxy(eCEntityProxy(pU->GetEntity()));
    // The stretch starts here, in the western arm, and the third argument gives its end for a walk
    // that has no destination yet.
    Nav.SetCurrentTarget(bCVector(6150, 0, 800));
    // Neither a destination nor a way point: nothing to evade.
    EXPECT_EQ(m_pNavigator->DetectEvades(&Nav, nullptr, nullptr, TSTrue), bEResult_Ok);
    EXPECT_EQ(Nav.GetEvade().GetCount(), 0);
    // Within the western arm: nothing either.
    bCVector const vecInside(6150, 0, 100);
    EXPECT_EQ(m_pNavigator->DetectEvades(&Nav, nullptr, &vecInside, TSTrue), bEResult_Ok);
    EXPECT_EQ(Nav.GetEvade().GetCount(), 0);
    // Across the gap to the eastern arm: one point inside the zone, the zone
    // remembered as the obstacle.
    bCVector const vecAcross(6850, 0, 800);
    // At z 800 this line is outside between x 6300 and 6700. The call returns Ok as in the cases
    // before; only the evade point tells that something was found.
    EXPECT_EQ(m_pNavigator->DetectEvades(&Nav, nullptr, &vecAcross, TSTrue), bEResult_Ok);
    ASSERT_EQ(Nav.GetEvade().GetCount(), 1);
    // The point must lie in the zone itself, or the way round the gap would lead out of it again.
    EXPECT_TRUE(pU->Test3DPointInZone(Nav.GetEvade()[0], TSTrue));
    EXPECT_EQ(Nav.GetLastObstacleID(), pU->GetEntity()->GetID());
}

// First both characters want to stay where they are, 110 apart with radii of 40 and 40, so nothing
// overlaps and nothing is corrected. Then the walker's destination is 10 from the stander's
// centre, well inside its circle, so it can't be reached and the walker gives up.
TEST_F(NavigatorTravel, TwoStandersStayAndAWalkerWhoseLastDestinationIsTakenStopsWith6)
{
    SGotoCharacter const                Walker   = Character(bCVector(500, 0, 500));
    SGotoCharacter const                Stander  = Character(bCVector(610, 0, 500));
    gCDynamicCollisionCircle_PS * const pWalker  = Circle(Walker, 40);
    gCDynamicCollisionCircle_PS * const pStander = Circle(Stander, 40);
    // The pair is judged by its wanted poses, so both have to be set before the call, even for a
    // character that only stands.
    pWalker->SetWantedPose(bCMotion(bCVector(500, 0, 500), bCQuaternion(0, 0, 0, 1)));
    pStander->SetWantedPose(bCMotion(bCVector(610, 0, 500), bCQuaternion(0, 0, 0, 1)));
    Walker.m_pNavigation->SetGotoStatus(gEGotoStatus_GotoRunning);
    m_pNavigator->CorrectDCCPositions(m_pAdmin, 0, Walker.m_pNavigation, pWalker, Stander.m_pNavigation, pStander);
    EXPECT_EQ(pWalker->GetCorrectedPose().GetCount(), 0);
    EXPECT_EQ(pStander->GetCorrectedPose().GetCount(), 0);
    EXPECT_EQ(Walker.m_pNavigation->GetGotoStatus(), gEGotoStatus_GotoRunning);

    // On its way to a point 10 from the stander: it stops.
    Walker.m_pNavigation->SetOnTheWay(TSTrue);
    Walker.m_pNavigation->SetFinalTargetDetected(TSTrue);
    Walker.m_pNavigation->AccessDestination().Add(bCMotion(bCVector(600, 0, 500), bCQuaternion(0, 0, 0, 1)));
    // A step of 20 leaves the centres 90 apart, more than the 80 of both radii. The walker is
    // stopped because its destination is taken, not because it has run into the stander.
    pWalker->SetWantedPose(bCMotion(bCVector(520, 0, 500), bCQuaternion(0, 0, 0, 1)));
    m_pNavigator->CorrectDCCPositions(m_pAdmin, 0, Walker.m_pNavigation, pWalker, Stander.m_pNavigation, pStander);
    EXPECT_EQ(Walker.m_pNavigation->GetGotoStatus(), gEGotoStatus_GotoBlockedAtTarget);
    // Setting the status alone would leave the movement running to its last goal, so it has to be
    // told to stop, and just once.
    EXPECT_EQ(Walker.m_pMovement->Commands("StopMovement").size(), 1u);
    EXPECT_FALSE(Walker.m_pNavigation->GetOnTheWay());
}

TEST_F(NavigatorTravel, TheArrivalIsStampedByTheWorldClockOfTheWorldThatIsLoaded)
{
    // Uses a new character each time and gives it a stamp that no case expects. If the arrival
    // wrote nothing, 12345 would remain and each comparison would fail.
    auto const Arrive = [&]()
    {
        SGotoCharacter const Npc = Character(bCVector(500, 0, 500));
        Npc.m_pNavigation->SetIsOnDestinationTimeStamp(12345);
        m_pNavigator->RunArrivedAtFinalDestination(Npc.m_pNavigation, bCVector(500, 0, 500));
        return Npc.m_pNavigation->GetIsOnDestinationTimeStamp();
    };
    {
        // The block ends this world before the next check, which needs a time without any world.
        CTestWorld World;
        ASSERT_TRUE(World.IsActivated());
        auto * pClock =
            static_cast<gCClock_PS *>(World.World().GetWorldEntity()->GetPropertySet(eEPropertySetType_Clock));
        ASSERT_NE(pClock, nullptr);
        pClock->SetHour(6);
        EXPECT_EQ(Arrive(), pClock->GetTimeStampInSeconds());
        // Shows that hour 6 gives a stamp other than 0. Otherwise it could not be told from the 0
        // written when there is no clock.
        EXPECT_NE(Arrive(), 0u);
    }
    EXPECT_EQ(Arrive(), 0u) << "the world is gone";
    // Another world's clock is found again by its name.
    CTestWorld Other({"Sector_B"}, "OtherWorld");
    auto * pClock = static_cast<gCClock_PS *>(Other.World().GetWorldEntity()->GetPropertySet(eEPropertySetType_Clock));
    ASSERT_NE(pClock, nullptr);
    pClock->SetHour(9);
    EXPECT_EQ(Arrive(), pClock->GetTimeStampInSeconds());
}

TEST_F(NavigatorTravel, ACharacterInsideACircleAndNotYetOnItsWayLeavesByTheGatewayFirst)
{
    gCCollisionCircle_PS * const pCircle = ObstacleCircle(bCVector(500, 0, 500), 60.0f);
    ASSERT_EQ(m_pAdmin->CompileNavigationScene(TSFalse, bCString(), TSFalse), bEResult_Ok);
    ASSERT_EQ(m_pA->GetCollisionCirclePSObjects().GetCount(), 1);

    SGotoCharacter const Npc = Character(bCVector(500, 0, 500));
    gCNavigation_PS &    Nav = *Npc.m_pNavigation;
    Nav.SetCurrentZoneEntityProxy(eCEntityProxy(m_pA->GetEntity()));
    Nav.SetCurrentTarget(bCVector(500, 0, 500));
    Nav.AccessDestination().Add(bCMotion(bCVector(800, 0, 800), bCQuaternion(0, 0, 0, 1)));
    // Set to some valid entity beforehand, so that the check for an invalid ID below shows it was
    // cleared and not just never set.
    Nav.SetLastObstacleID(m_pB->GetEntity()->GetID());
    bCVector     vecGateway;
    // The expected point comes from the zone itself, asked with the same pose, so the test doesn't
    // depend on where on the rim the gateway lies.
    TSBool const bGateway = m_pA->DetectCollisionCircleGateway(Npc.m_pEntity->GetWorldMatrix(), vecGateway, 0);
    ASSERT_TRUE(bGateway);
    EXPECT_EQ(m_pNavigator->DetectEvades(&Nav, nullptr, nullptr, TSTrue), bEResult_Ok);
    ASSERT_EQ(Nav.GetEvade().GetCount(), 1);
    EXPECT_EQ(Nav.GetEvade()[0], vecGateway);
    EXPECT_FALSE(Nav.GetLastObstacleID().IsValid()) << "no obstacle was evaded";

    // On its way the gateway is not asked for: the circle is an obstacle.
    Nav.AccessEvade().RemoveAll();
    Nav.SetOnTheWay(TSTrue);
    // The stretch now starts outside the circle at x 300 and ends at x 700, right through the
    // centre at 500. The character itself still stands in the circle, which no longer matters once
    // it is on its way.
    Nav.SetCurrentTarget(bCVector(300, 0, 500));
    Nav.AccessDestination()[0].SetPosition(bCVector(700, 0, 500));
    EXPECT_EQ(m_pNavigator->DetectEvades(&Nav, nullptr, nullptr, TSTrue), bEResult_Ok);
    ASSERT_EQ(Nav.GetEvade().GetCount(), 1);
    EXPECT_EQ(Nav.GetLastObstacleID(), pCircle->GetEntity()->GetID());
    // The radius is 60; the small allowance is for rounding when the point lies right on the rim.
    EXPECT_GE(g_NavFlatDistance(Nav.GetEvade()[0], bCVector(500, 0, 500)), 60.0f - 1e-3f) << "not inside the circle";
}

TEST_F(NavigatorTravel, AClusterThatAlmostSurroundsTheEndIsEvadedNoFurtherThan100FromTheStart)
{
    // Eight touching circles on a ring round the end, open away from the start.
    bCVector const vecEnd(700, 0, 500);
    for (TSI32 k = 0; k < 8; ++k)
    {
        // The angles go from 45 to 315 degrees in steps of 270 / 7, about 38.6. On a ring of 80
        // neighbouring centres are then about 53 apart, less than the 80 of two radii, so they
        // form one cluster. Between the last and the first it is about 113, which leaves the
        // opening on the far side, towards +x.
        TSF32 const fAngle = (45.0f + static_cast<TSF32>(k) * 270.0f / 7.0f) * 3.14159265f / 180.0f;
        ObstacleCircle(vecEnd + bCVector(80.0f * std::cos(fAngle), 0, 80.0f * std::sin(fAngle)), 40.0f);
    }
    ASSERT_EQ(m_pAdmin->CompileNavigationScene(TSFalse, bCString(), TSFalse), bEResult_Ok);
    ASSERT_EQ(m_pA->GetCollisionCirclePSObjects().GetCount(), 8);

    SGotoCharacter const Npc = Character(bCVector(100, 0, 500));
    gCNavigation_PS &    Nav = *Npc.m_pNavigation;
    Nav.SetOnTheWay(TSTrue);
    Nav.SetCurrentZoneEntityProxy(eCEntityProxy(m_pA->GetEntity()));
    Nav.SetCurrentTarget(bCVector(100, 0, 500));
    Nav.AccessDestination().Add(bCMotion(vecEnd, bCQuaternion(0, 0, 0, 1)));
    EXPECT_EQ(m_pNavigator->DetectEvades(&Nav, nullptr, nullptr, TSTrue), bEResult_Ok);
    ASSERT_EQ(Nav.GetEvade().GetCount(), 1);
    // The end is 600 away and the way round the ring would be long, but the evade point is cut off
    // at 100 from the start. The character goes there first and looks again.
    EXPECT_NEAR(g_NavFlatDistance(Nav.GetEvade()[0], bCVector(100, 0, 500)), 100.0f, 1e-2f);
    EXPECT_TRUE(Nav.GetLastObstacleID().IsValid());
    // The side taken is remembered for the cluster.
    EXPECT_TRUE(Nav.GetObstacleEvadeSwitch().m_ObstacleID.IsValid());
}

// With n steps there are n + 3 hits and the test after them is repeat n + 3. 7 steps make repeat
// 10, which still succeeds; 8 make repeat 11, which fails. The stretch left after 4 steps is
// tested as repeat 7 and still finds the circle; after 5 steps it is repeat 8, circles are no
// longer looked at, and the last corner stands.
TEST_F(NavigatorTravel, RepeatedHitsStopTheEvasionOfCirclesAfter7AndFailItAfter10)
{
    // A circle lies across the stretch to the end of the staircase of 4 or 5
    // steps.
    gCCollisionCircle_PS * const pCircle = ObstacleCircle(bCVector(231, 0, 756), 30.0f);
    // Once for all cases: the circle stays while the staircases come and go.
    ASSERT_EQ(m_pAdmin->CompileNavigationScene(TSFalse, bCString(), TSFalse), bEResult_Ok);
    struct SCase
    {
        char const * m_pcWhat;
        TSI32        m_iSteps;
        bEResult     m_enuResult;
        TSBool       m_bCircle;
    };
    for (SCase const & Case :
         {SCase{"10 repeats", 7, bEResult_Ok, TSFalse}, SCase{"11 repeats", 8, bEResult_False, TSFalse},
          SCase{"the circle at 7", 4, bEResult_Ok, TSTrue}, SCase{"the circle at 8", 5, bEResult_Ok, TSFalse}})
    {
        SStaircase const     Steps = Staircase(Case.m_iSteps);
        SGotoCharacter const Npc   = StaircaseWalker();
        gCNavigation_PS &    Nav   = *Npc.m_pNavigation;
        EXPECT_EQ(m_pNavigator->DetectEvades(&Nav, nullptr, nullptr, TSTrue), Case.m_enuResult) << Case.m_pcWhat;
        // A failed evasion must not leave a half-made point behind, since the character would walk
        // to it.
        if (Case.m_enuResult == bEResult_False)
            EXPECT_EQ(Nav.GetEvade().GetCount(), 0) << Case.m_pcWhat;
        else if (Case.m_bCircle)
            EXPECT_EQ(Nav.GetLastObstacleID(), pCircle->GetEntity()->GetID()) << Case.m_pcWhat;
        else
        {
            // The corner of the last step, its hole the obstacle.
            ASSERT_EQ(Nav.GetEvade().GetCount(), 1) << Case.m_pcWhat;
            // Compared exactly, because the corner is one of the hole's stakes and is taken over
            // unchanged.
            EXPECT_EQ(Nav.GetEvade()[0], Steps.m_vecLastCorner) << Case.m_pcWhat;
            EXPECT_EQ(Nav.GetLastObstacleID(), Steps.m_arrHoles.back()->GetEntity()->GetID()) << Case.m_pcWhat;
        }
        RemoveStaircase(Steps);
    }
}

TEST_F(NavigatorTravel, AfterMoreThan5RepeatsTheNextCircleIsWalkedRoundOnTheOtherSide)
{
    // A cluster of two circles across the stretch to the end of the
    // staircase of 1 or 2 steps; the side it is passed on leads the stretch
    // over a small circle of its own for each (Y for 1 step, X for 2).
    ObstacleCircle(bCVector(240, 0, 806), 30.0f);
    ObstacleCircle(bCVector(285, 0, 775), 30.0f);
    gCCollisionCircle_PS * const pX = ObstacleCircle(bCVector(194.6f, 0, 809.9f), 10.0f);
    gCCollisionCircle_PS * const pY = ObstacleCircle(bCVector(209.0f, 0, 839.7f), 10.0f);
    // The four circles stay for both parts; only the staircase, and with it the number of repeats
    // used up before the cluster, changes.
    ASSERT_EQ(m_pAdmin->CompileNavigationScene(TSFalse, bCString(), TSFalse), bEResult_Ok);

    // 1 step: the cluster at the 4th repeat, Y at the 5th with no side
    // wished, so no side is remembered.
    SStaircase           Steps = Staircase(1);
    SGotoCharacter const One   = StaircaseWalker();
    EXPECT_EQ(m_pNavigator->DetectEvades(One.m_pNavigation, nullptr, nullptr, TSTrue), bEResult_Ok);
    EXPECT_EQ(One.m_pNavigation->GetLastObstacleID(), pY->GetEntity()->GetID());
    EXPECT_FALSE(One.m_pNavigation->GetObstacleEvadeSwitch().m_ObstacleID.IsValid());
    RemoveStaircase(Steps);

    // 2 steps: the cluster at the 5th repeat on the positive side, X at the
    // 6th on the other, which is remembered for it.
    Steps                    = Staircase(2);
    // A new character, since what the first remembered about obstacles and sides would influence
    // this one.
    SGotoCharacter const Two = StaircaseWalker();
    EXPECT_EQ(m_pNavigator->DetectEvades(Two.m_pNavigation, nullptr, nullptr, TSTrue), bEResult_Ok);
    EXPECT_EQ(Two.m_pNavigation->GetLastObstacleID(), pX->GetEntity()->GetID());
    EXPECT_EQ(Two.m_pNavigation->GetObstacleEvadeSwitch().m_ObstacleID, pX->GetEntity()->GetID());
    EXPECT_FALSE(Two.m_pNavigation->GetObstacleEvadeSwitch().m_bSwitch) << "the negative side";
    RemoveStaircase(Steps);
}

// Out of points means that neither Destination nor Next holds anything while the status still says
// running. The same step gives three results, depending on who walks and on the status before;
// only the run to a special target counts as an arrival.
TEST_F(NavigatorTravel, AGotoOutOfPointsEndsWith13Or5ForThePlayerAnd14ForOthers)
{
    SGotoCharacter const Player = Character(bCVector(500, 0, 500));
    gCSession::GetInstance()->SetPlayer(eCEntityProxy(Player.m_pEntity));
    struct SCase
    {
        char const * m_pcWhat;
        bool         m_bPlayer;
        gEGotoStatus m_enuBefore;
        gEGotoStatus m_enuAfter;
        bool         m_bOnDestination;
    };
    for (SCase const & Case :
         {SCase{"the player", true, gEGotoStatus_GotoRunning, gEGotoStatus_GotoNoTarget, false},
          SCase{"the player after 2", true, gEGotoStatus_GotoRunningToSpecialTarget, gEGotoStatus_GotoFree, true},
          SCase{"another character", false, gEGotoStatus_GotoRunning, gEGotoStatus_GotoCancelled, false}})
    {
        // There is one player in the session, so its two cases share a character; the other case
        // gets a new one. The lists, the flag for being on the way and the status are therefore
        // set again each time.
        SGotoCharacter const Who = Case.m_bPlayer ? Player : Character(bCVector(500, 0, 500));
        Who.m_pNavigation->AccessDestination().RemoveAll();
        Who.m_pNavigation->AccessNext().RemoveAll();
        Who.m_pNavigation->SetOnTheWay(TSFalse);
        Who.m_pNavigation->SetGotoStatus(Case.m_enuBefore);
        m_pNavigator->RunNPCNavigation(Who.m_pNavigation, Who.m_pMovement, TSFalse);
        EXPECT_EQ(Who.m_pNavigation->GetGotoStatus(), Case.m_enuAfter) << Case.m_pcWhat;
        EXPECT_EQ(Who.m_pNavigation->GetIsOnDestination(), Case.m_bOnDestination) << Case.m_pcWhat;
    }
    // A goto that ended is left alone.
    SGotoCharacter const Idle = Character(bCVector(500, 0, 500));
    Idle.m_pNavigation->SetGotoStatus(gEGotoStatus_GotoIdle);
    m_pNavigator->RunNPCNavigation(Idle.m_pNavigation, Idle.m_pMovement, TSFalse);
    EXPECT_EQ(Idle.m_pNavigation->GetGotoStatus(), gEGotoStatus_GotoIdle);
}

TEST_F(NavigatorTravel, ADoorClosingOnThePathAheadMakesTheGotoSeekItsWayAgain)
{
    eCDynamicEntity * const pDoor = g_NavMapPlace(m_arrEntities, bCVector(2000, 0, 500), {});
    m_pAB->SetDoorEntity(pDoor, bCVector(2000, 0, 500));
    // The door has to be matched to a segment of the path, or closing it would have no place on
    // the way to block.
    ASSERT_GE(m_pAB->GetDoorSegment(), 0);
    // The same walk twice: the open door shows that the set-up itself doesn't stop the goto, so
    // what happens in the second pass is due to the closed door.
    for (TSBool bOpen : {TSTrue, TSFalse})
    {
        m_pAB->SetOpenStatus(bOpen);
        SGotoCharacter const Npc = Character(bCVector(1200, 0, 500));
        gCNavigation_PS &    Nav = *Npc.m_pNavigation;
        Nav.SetGotoStatus(gEGotoStatus_GotoRunning);
        Nav.SetOnTheWay(TSTrue);
        // An open goal 300 ahead, so the character is in the middle of a leg. The door at x 2000
        // is still in front of it and must be noticed now, not on reaching the next point.
        Nav.SetGoalPose(bCMotion(bCVector(1500, 0, 500), bCQuaternion(0, 0, 0, 1)), TSFalse);
        Nav.AccessDestination().Add(bCMotion(bCVector(2800, 0, 500), bCQuaternion(0, 0, 0, 1)));
        Nav.AccessDestination().Add(bCMotion(bCVector(3600, 0, 400), bCQuaternion(0, 0, 0, 1)));
        Nav.AccessCurrentDestination().Add(bCVector(2800, 0, 500));
        Nav.AccessCurrentDestination().Add(bCVector(3600, 0, 400));
        // The first leg, to the far end at x 2800, leads over the path. This entry is how the
        // navigator knows which path's door concerns the walk.
        Nav.AccessCurrentNavPath().Add(m_pAB);
        Nav.AccessCurrentNavPath().Add(nullptr);
        m_pNavigator->RunNPCNavigation(&Nav, Npc.m_pMovement, TSFalse);
        if (bOpen)
        {
            EXPECT_EQ(Nav.GetGotoStatus(), gEGotoStatus_GotoRunning);
            EXPECT_TRUE(Nav.GetOnTheWay()) << "walking on";
            EXPECT_EQ(Nav.GetDestination().GetCount(), 2);
            continue;
        }
        // Prepared again from where it stands: the closed path gives no way.
        EXPECT_EQ(Nav.GetGotoStatus(), gEGotoStatus_GotoNoWay);
        EXPECT_FALSE(Nav.GetOnTheWay());
        // The new search starts from the character's position in mid-path and not from the last
        // point it had passed.
        EXPECT_EQ(Nav.GetPassed()[0], bCVector(1200, 0, 500));
    }
}

namespace
{
    // A physics scene whose only ground is the plane y = 0: a ray down that
    // starts above it and reaches it hits it.
    class CNavRangeFloorScene : public eCPhysicsScene
    {
    public:
        // Has the form of the application's creation hook, so the address of this function can be
        // set there in SetUp.
        static bCObjectBase * Make()
        {
            auto * pScene = new CNavRangeFloorScene;
            pScene->BindPOType();
            return pScene;
        }
        TSBool TraceRayNearestHit(bCVector const & a_vecOrigin, bCVector const & a_vecRay, eCGeometryEntity const *,
                                  TSU32, eCGeometryEntity const *, eEPropertySetType, eEShapeGroup) override
        {
            // A start below the plane or an end above it is a miss, and so is a call without a
            // report, as there would be nowhere to write the hit. From y 40 with a ray of -100 the
            // end is at -60, which gives a hit at distance 40.
            if (!GetQueryReport() || a_vecOrigin.GetY() < 0.0f || a_vecOrigin.GetY() + a_vecRay.GetY() > 0.0f)
                return TSFalse;
            // The height of the start is the distance only for a ray straight down. The hit names
            // no entity, as the plane belongs to none.
            GetQueryReport()->m_fDistance = a_vecOrigin.GetY();
            GetQueryReport()->m_pEntity   = nullptr;
            return TSTrue;
        }
    };

    // The travel fixture with a ground to stand on, for tests in which the game's own movement and
    // the height correction take part instead of the Frame helper.
    class NavigatorRangeEntry : public NavigatorTravel
    {
    protected:
        void SetUp() override
        {
            // Must come before the base set-up, so that a physics scene created in there is
            // already the one with the floor.
            m_Game.App().m_pfnCreatePhysicsScene = &CNavRangeFloorScene::Make;
            NavigatorTravel::SetUp();
        }
    };
} // namespace

// The whole frame of an ordinary NPC with the game's own movement that
// enters the processing range, a little above the ground, in the middle of
// a goto: the admin, the navigation's processor and the movement's step, in
// that order. Its height is corrected on the first frame and never again,
// so the admin navigates it fully and the goto ends on its destination.
TEST_F(NavigatorRangeEntry, ACharacterEnteringTheRangeIsPutOnTheGroundOnceAndWalksItsGotoToTheEnd)
{
    gCNavigation_PS * const        pNavigation = static_cast<gCNavigation_PS *>(gCNavigation_PS::CreateObject());
    gCCharacterMovement_PS * const pMovement   = new gCCharacterMovement_PS;
    pMovement->PostInitializeProperties();
    eCDynamicEntity * const pEntity = g_NavMapPlace(m_arrEntities, bCVector(200, 40, 500), {pNavigation, pMovement});
    EXPECT_TRUE(pMovement->GetMovementIsSelfControled());
    // A movement that held the height would keep the correction from putting the character on the
    // ground, and the first frame could not succeed.
    EXPECT_FALSE(pMovement->IsFloorFixed()) << "on the ground nothing holds its height";
    pNavigation->SetCurrentZoneEntityProxy(eCEntityProxy(m_pA->GetEntity()));
    // Its entry into zone A is not this test's matter.
    pNavigation->SetZoneEntryPending(TSFalse);
    // The goto as the script side starts it.
    bCVector const vecGoal(700, 0, 300);
    // Reset comes first because it clears the navigation's state; the passed point, the status and
    // the destination are filled in after it.
    pNavigation->Reset(TSFalse, TSTrue, TSTrue);
    pNavigation->AccessPassed().InsertAt(0, pEntity->GetWorldPosition());
    pNavigation->SetCurrentTarget(pEntity->GetWorldPosition());
    pNavigation->SetGotoStatus(gEGotoStatus_GotoRunning);
    pNavigation->AccessDestination().Add(bCMotion(vecGoal, bCQuaternion(0, 0, 0, 1)));

    pNavigation->OnEnterProcessingRange();
    ASSERT_TRUE(pNavigation->GetIsInProcessingRange());
    // The flag is up from the entry until the height has been corrected, so it marks work still to
    // be done. The loop below expects it down after the first frame.
    EXPECT_TRUE(pNavigation->GetIsFloorDetectionFailed());
    TSI32 iFrames = 0;
    for (; iFrames < 200 && pNavigation->GetGotoStatus() == gEGotoStatus_GotoRunning; ++iFrames)
    {
        m_pAdmin->Process();
        pNavigation->OnProcess();
        // Checked after the processor in each frame: were it to come up again, the character would
        // be put on the ground again and not be navigated in full.
        ASSERT_FALSE(pNavigation->GetIsFloorDetectionFailed()) << "frame " << iFrames;
        if (iFrames == 0)
        {
            // From y 40 down to the plane at 0. Checked before the movement's first step, so x and
            // z must be unchanged.
            EXPECT_EQ(pEntity->GetWorldPosition(), bCVector(200, 0, 500)) << "put onto the ground";
        }
        pMovement->Step(0.05f);
    }
    EXPECT_LT(iFrames, 200);
    EXPECT_EQ(pNavigation->GetGotoStatus(), gEGotoStatus_GotoIdle);
    EXPECT_TRUE(pNavigation->GetIsOnDestination());
    EXPECT_EQ(pNavigation->GetDestination().GetCount(), 0);
    // The movement walks in steps of its own and ends within its goal radius, so the position is
    // not exact here as it is with Frame.
    EXPECT_LT((pEntity->GetWorldPosition() - vecGoal).GetMagnitude(), gCCharacterMovement_PS::ms_fGoalRadius);
    // Standing on its destination it stays there, navigated in full.
    for (TSI32 i = 0; i < 5; ++i)
    {
        m_pAdmin->Process();
        pNavigation->OnProcess();
        pMovement->Step(0.05f);
    }
    EXPECT_FALSE(pNavigation->GetIsFloorDetectionFailed());
    EXPECT_TRUE(pNavigation->GetIsOnDestination());
}

// What the navigation's height correction asks of the movement: it owns
// the character's placing except as a rag-doll, and holds the height only
// while a move of its own carries it off the ground.
TEST_F(NavigatorRangeEntry, TheMovementHoldsTheHeightOnlyInItsOwnMovesOffTheGround)
{
    gCCharacterMovement_PS * const pMovement = new gCCharacterMovement_PS;
    pMovement->PostInitializeProperties();
    // The movement is placed without a navigation: its answers about height and control must
    // depend on its own state alone.
    g_NavMapPlace(m_arrEntities, bCVector(200, 0, 500), {pMovement});
    EXPECT_FALSE(pMovement->IsFloorFixed());
    pMovement->SetMovementMode(gECharMovementMode_Levitate);
    EXPECT_TRUE(pMovement->IsFloorFixed()) << "levitating";
    EXPECT_TRUE(pMovement->GetMovementIsSelfControled());
    // Back to standing, so that the height held in the next check can come only from the lift and
    // not from the levitation before.
    pMovement->SetMovementMode(gECharMovementMode_Stand);
    EXPECT_TRUE(pMovement->LiftUpToMinHeightAndMoveFwd(100.0f, 50.0f, 0.0f, TSTrue));
    EXPECT_TRUE(pMovement->IsFloorFixed()) << "lifted";
    // Two steps are enough for this lift to run out. It has to be over before the jump starts, or
    // the jump's own hold on the height would not be shown.
    pMovement->Step(0.05f);
    pMovement->Step(0.05f);
    EXPECT_FALSE(pMovement->IsLifting());
    EXPECT_FALSE(pMovement->IsFloorFixed()) << "the lift ended";
    bTValArray<bCMotion> arrJump;
    arrJump.Add(bCMotion(bCVector(300, 0, 500), bCQuaternion(0, 0, 0, 1)));
    ASSERT_TRUE(pMovement->ActivateFreeNavigationJump(arrJump));
    EXPECT_TRUE(pMovement->IsFloorFixed()) << "in a free-navigation jump";
    // Set while the jump is still under way, so the rag-doll has to win over a move that would
    // otherwise place the character itself.
    pMovement->SetMovementMode(gECharMovementMode_RagDoll);
    EXPECT_FALSE(pMovement->GetMovementIsSelfControled()) << "the simulation moves a rag-doll";
}
