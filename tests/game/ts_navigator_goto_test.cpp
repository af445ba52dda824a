// The navigator's goto preparation and its reachability checks over a
// compiled map of three zones: A and B joined by a path, C apart in a net
// of its own. The player's gotos, the special targets (a character, offset
// poses) and the statuses of the failures.

#include <cmath>

#include "game/interaction/ts_door_ps.h"
#include "ts_navigatortesting.h"

using NavigatorGoto = CNavigatorGotoTest;

// The empty goto list counts as arrived: FindWay answers bEResult_False, yet the status is idle
// and the destination flag is set. A caller must therefore read the status and not take every
// bEResult_False as a failed goto.
TEST_F(NavigatorGoto, AnEmptyGotoListEndsIdleOnTheDestinationWithoutASearch)
{
    SGotoCharacter const Npc = Character(bCVector(500, 0, 500));
    // Set to running beforehand so that the idle status expected below can only come from a write
    // during the call. bFree starts as TSTrue for the same reason.
    Npc.m_pNavigation->SetGotoStatus(gEGotoStatus_GotoRunning);
    TSBool bFree = TSTrue;
    EXPECT_EQ(m_pNavigator->FindWay(Npc.m_pNavigation, bFree), bEResult_False);
    EXPECT_FALSE(bFree);
    EXPECT_EQ(Npc.m_pNavigation->GetGotoStatus(), gEGotoStatus_GotoIdle);
    EXPECT_TRUE(Npc.m_pNavigation->GetIsOnDestination());
    ASSERT_EQ(Npc.m_pNavigation->GetPassed().GetCount(), 1) << "the start is the character's position";
    EXPECT_EQ(Npc.m_pNavigation->GetPassed()[0], bCVector(500, 0, 500));
    EXPECT_EQ(Npc.m_pNavigation->GetCurrentDestination().GetCount(), 0);
}

// Runs two searches with the same character: a goal in its own zone, which needs no way between
// zones, then one that can only be reached over the path m_pAB.
TEST_F(NavigatorGoto, OneZoneGivesTheGoalAloneAndTwoZonesTheWayBetweenThem)
{
    SGotoCharacter const Npc = Character(bCVector(500, 0, 500));
    GoTo(Npc, bCVector(200, 0, 300));
    // A second goto target is dropped.
    Npc.m_pNavigation->AccessDestination().Add(bCMotion(bCVector(3500, 0, 500), bCQuaternion(0, 0, 0, 1)));
    TSBool bFree = TSFalse;
    ASSERT_EQ(m_pNavigator->FindWay(Npc.m_pNavigation, bFree), bEResult_Ok);
    // Two targets went in and one is left, so FindWay shortens the caller's destination list
    // itself. The remaining search follows the first entry, (200, 0, 300), and not (3500, 0, 500).
    ASSERT_EQ(Npc.m_pNavigation->GetDestination().GetCount(), 1);
    ASSERT_EQ(Npc.m_pNavigation->GetCurrentDestination().GetCount(), 1);
    EXPECT_EQ(Npc.m_pNavigation->GetCurrentDestination()[0], bCVector(200, 0, 300));
    // The identifiers run parallel to the points: entry 0 names the zone that holds point 0.
    EXPECT_EQ(Npc.m_pNavigation->GetCurrentDestinationID()[0], IDOf(m_pA));
    // With start and goal in one net no other net is wanted, which reads as -1. The failure test
    // below expects a real net index here.
    EXPECT_EQ(Npc.m_pNavigation->GetWantedNetIndex(), -1);

    // The first search left one entry in the list. It is removed so that the far goal is not
    // dropped as a second target.
    Npc.m_pNavigation->AccessDestination().RemoveAll();
    GoTo(Npc, bCVector(3500, 0, 500));
    ASSERT_EQ(m_pNavigator->FindWay(Npc.m_pNavigation, bFree), bEResult_Ok);
    bTValArray<bCVector> const & arrPoints = Npc.m_pNavigation->GetCurrentDestination();
    // A way across zones has at least one point before the goal. The exact number is left open,
    // only the last point is fixed: it is the goal itself, unchanged.
    ASSERT_GE(arrPoints.GetCount(), 2);
    EXPECT_EQ(arrPoints[arrPoints.GetCount() - 1], bCVector(3500, 0, 500));
    // Points, path entries and destinations have to stay of equal length, since one index is used
    // for all three. The single goal given to GoTo has been replaced by a destination for each
    // point of the way.
    EXPECT_EQ(Npc.m_pNavigation->GetCurrentNavPath().GetCount(), arrPoints.GetCount());
    EXPECT_EQ(Npc.m_pNavigation->GetDestination().GetCount(), arrPoints.GetCount());
    TSBool bPathUsed = TSFalse;
    // The place of the path within the way is not fixed, so the whole list is searched for m_pAB.
    for (TSI32 i = 0; i < Npc.m_pNavigation->GetCurrentNavPath().GetCount(); ++i)
        bPathUsed = bPathUsed || Npc.m_pNavigation->GetCurrentNavPath()[i] == m_pAB;
    EXPECT_TRUE(bPathUsed);
}

// Each case places a new character, so neither a status nor a wanted net index can carry over from
// the case before.
TEST_F(NavigatorGoto, FailuresLeaveTheirStatusAndTheGoalsNet)
{
    struct SCase
    {
        char const * m_pcWhat;
        bCVector     m_vecStart;
        bCVector     m_vecGoal;
        gEGotoStatus m_enuStatus;
    };
    // All three starts lie in A, so the goal alone decides the status. The goal that is no number
    // has to be caught apart from the others: comparisons with it are false, and it ends as
    // cancelled and not as outside the area.
    for (SCase const & Case :
         {SCase{"another net", bCVector(500, 0, 500), bCVector(500, 0, 5500), gEGotoStatus_GotoTargetInOtherNet},
          SCase{"a goal outside every area", bCVector(500, 0, 500), bCVector(9000, 0, 9000),
                gEGotoStatus_GotoTargetOutsideArea},
          SCase{"a goal that is no number", bCVector(500, 0, 500), bCVector(std::nanf(""), 0, 500),
                gEGotoStatus_GotoCancelled}})
    {
        SGotoCharacter const Npc = Character(Case.m_vecStart);
        GoTo(Npc, Case.m_vecGoal);
        TSBool bFree = TSFalse;
        EXPECT_EQ(m_pNavigator->FindWay(Npc.m_pNavigation, bFree), bEResult_False) << Case.m_pcWhat;
        EXPECT_EQ(Npc.m_pNavigation->GetGotoStatus(), Case.m_enuStatus) << Case.m_pcWhat;
        if (Case.m_enuStatus == gEGotoStatus_GotoTargetInOtherNet)
        {
            // The goal's net is kept although the goto fails, so a caller can learn which net it
            // would have to reach. The cast brings the zone's index to the signed type, which also
            // has to hold -1.
            EXPECT_EQ(Npc.m_pNavigation->GetWantedNetIndex(), static_cast<TSI32>(m_pC->GetNetIndex()));
        }
    }
    // The first case rests on this: if A and C shared a net, its goal would not lie in another
    // one.
    EXPECT_NE(m_pC->GetNetIndex(), m_pA->GetNetIndex());
}

TEST_F(NavigatorGoto, AStartOutsideWithNoPointToGoBackToGives7AndAPlayerWithoutMovement8)
{
    // Outside every area and never inside one: the walk back is wished, but
    // the way has no start.
    SGotoCharacter const Npc = Character(bCVector(-800, 0, 500));
    GoTo(Npc, bCVector(300, 0, 300));
    TSBool bFree = TSFalse;
    EXPECT_EQ(m_pNavigator->FindWay(Npc.m_pNavigation, bFree), bEResult_False);
    // The free flag is set even though the call fails. It tells that a walk back is wished, not
    // that there is a point to walk to, so it must be read together with the result.
    EXPECT_TRUE(bFree);
    EXPECT_EQ(Npc.m_pNavigation->GetGotoStatus(), gEGotoStatus_GotoStartOutsideArea);
    EXPECT_EQ(Npc.m_pNavigation->GetCurrentDestination().GetCount(), 0);

    // The player's straight goto needs its movement.
    gCNavigation_PS * const pNavigation = static_cast<gCNavigation_PS *>(gCNavigation_PS::CreateObject());
    // Built by hand with a navigation property set alone, because Character also supplies a
    // movement. The goto list and the wished target are filled by hand below for the same reason.
    eCDynamicEntity * const pPlayer     = g_NavMapPlace(m_arrEntities, bCVector(100, 0, 500), {pNavigation});
    gCSession::GetInstance()->SetPlayer(eCEntityProxy(pPlayer));
    eCDynamicEntity * const pBarrel = g_NavMapPlace(m_arrEntities, bCVector(600, 0, 500), {});
    pNavigation->AccessDestination().Add(bCMotion(bCVector(600, 0, 500), bCQuaternion(0, 0, 0, 1)));
    pNavigation->SetWishedTargetEntityProxy(eCEntityProxy(pBarrel));
    EXPECT_EQ(m_pNavigator->FindWay(pNavigation, bFree), bEResult_False);
    // A goal outside every area leaves this same status, so the status alone does not tell a
    // missing movement from an unreachable goal.
    EXPECT_EQ(pNavigation->GetGotoStatus(), gEGotoStatus_GotoTargetOutsideArea);
    EXPECT_FALSE(pNavigation->GetOnTheWay());
}

TEST_F(NavigatorGoto, ACharacterOutsideWalksFreelyBackUnlessItsTargetIsThePlayerOutsideToo)
{
    SGotoCharacter const Npc = Character(bCVector(-800, 0, 500));
    // This remembered point inside A is the only difference to the start outside that failed in
    // the test before. It serves as the target of the walk back and as the start of the search.
    Npc.m_pNavigation->SetLastUseableNavPosition(bCVector(100, 0, 500), IDOf(m_pA), TSFalse);
    GoTo(Npc, bCVector(300, 0, 300));
    TSBool bFree = TSFalse;
    EXPECT_EQ(m_pNavigator->FindWay(Npc.m_pNavigation, bFree), bEResult_Ok);
    EXPECT_TRUE(bFree);
    ASSERT_EQ(Npc.m_pNavigation->GetNext().GetCount(), 1);
    EXPECT_EQ(Npc.m_pNavigation->GetNext()[0].GetPosition(), bCVector(100, 0, 500));
    // Both (100, 0, 500) and the goal (300, 0, 300) lie in A, so the way is the goal alone. The
    // walk back is not part of it and stands only in the list of next poses.
    ASSERT_EQ(Npc.m_pNavigation->GetCurrentDestination().GetCount(), 1) << "the way from the last useable point";

    SGotoCharacter const Player = Character(bCVector(-2000, 0, 500));
    gCSession::GetInstance()->SetPlayer(eCEntityProxy(Player.m_pEntity));
    // The character is used again, so what the first goto left is cleared: its destination and the
    // passed points, which begin with the start of a search. The status is set to a known value to
    // show below that the failure does not touch it.
    Npc.m_pNavigation->AccessDestination().RemoveAll();
    Npc.m_pNavigation->AccessPassed().RemoveAll();
    Npc.m_pNavigation->SetGotoStatus(gEGotoStatus_GotoRunning);
    GoTo(Npc, bCVector(-2000, 0, 500), Player.m_pEntity);
    EXPECT_EQ(m_pNavigator->FindWay(Npc.m_pNavigation, bFree), bEResult_False);
    // The first goto left one entry here and the test does not remove it, so the old walk back
    // must be gone by now and cannot be followed by mistake.
    EXPECT_EQ(Npc.m_pNavigation->GetNext().GetCount(), 0);
    EXPECT_EQ(Npc.m_pNavigation->GetGotoStatus(), gEGotoStatus_GotoRunning) << "no status";
}

TEST_F(NavigatorGoto, ThePlayerWalksStraightToAnEntityWithoutOffsetAndStops75Short)
{
    SGotoCharacter const Player = Character(bCVector(100, 0, 500));
    // The session decides who is the player. Without this line the character would be handled like
    // any other and get a search instead of the straight goto.
    gCSession::GetInstance()->SetPlayer(eCEntityProxy(Player.m_pEntity));
    eCDynamicEntity * const pBarrel = g_NavMapPlace(m_arrEntities, bCVector(600, 0, 500), {});
    GoTo(Player, bCVector(600, 0, 500), pBarrel);
    TSBool bFree = TSTrue;
    ASSERT_EQ(m_pNavigator->FindWay(Player.m_pNavigation, bFree), bEResult_Ok);
    EXPECT_FALSE(bFree);
    EXPECT_EQ(Player.m_pNavigation->GetGotoStatus(), gEGotoStatus_GotoRunningToPlayer);
    EXPECT_EQ(Player.m_pNavigation->GetCurrentDestination().GetCount(), 0) << "no search";
    ASSERT_EQ(Player.m_pNavigation->GetNext().GetCount(), 1);
    ASSERT_EQ(Player.m_pNavigation->GetDestination().GetCount(), 1);
    bCMotion const & Goal = Player.m_pNavigation->GetNext()[0];
    // Start and target differ only in x, by 500. Stopping 75 before the target at 600 gives 600 -
    // 75 = 525, with z unchanged.
    EXPECT_NEAR(Goal.GetPosition().GetX(), 525.0f, 1e-3f);
    EXPECT_NEAR(Goal.GetPosition().GetZ(), 500.0f, 1e-3f);
    // The next pose and the destination have to be the same pose, as there is no way between them.
    // The old destination at the barrel itself has been overwritten.
    EXPECT_TRUE(Player.m_pNavigation->GetDestination()[0] == Goal);
    // Facing the target: the pose's forward axis is +x.
    bCVector const vecForward = Goal.GetRotation().GetMatrix().GetZAxis();
    EXPECT_NEAR(vecForward.GetX(), 1.0f, 1e-4f);
    EXPECT_TRUE(Player.m_pNavigation->GetOnTheWay());
    EXPECT_TRUE(Player.m_pNavigation->GetHasFinalTarget());
    EXPECT_EQ(Player.m_pNavigation->GetCurrentTarget(), Goal.GetPosition());
    // FindWay hands the goal to the movement itself, exactly once and as the same pose, so a
    // caller does not have to send it again.
    auto const arrGoals = Player.m_pMovement->Commands("SetGoalPose");
    ASSERT_EQ(arrGoals.size(), 1u);
    EXPECT_TRUE(arrGoals[0].m_Pose == Goal);

    // Exactly above the target: 75 behind the player's forward axis, its own facing.
    SGotoCharacter const Above = Character(bCVector(600, 300, 500));
    // The new character has to replace the first one as the session's player before its goto.
    gCSession::GetInstance()->SetPlayer(eCEntityProxy(Above.m_pEntity));
    GoTo(Above, bCVector(600, 0, 500), pBarrel);
    ASSERT_EQ(m_pNavigator->FindWay(Above.m_pNavigation, bFree), bEResult_Ok);
    // Seen from above there is no direction between player and target, so the forward axis, here
    // +z, stands in for it: 500 - 75 = 425. The height is the target's 0 and not the player's 300.
    EXPECT_EQ(Above.m_pNavigation->GetNext()[0].GetPosition(), bCVector(600, 0, 425));
}

TEST_F(NavigatorGoto, ThePlayersSpecialGotoNeedsThePoseWithinAbout75DegreesOfItsSide)
{
    SGotoCharacter const Player = Character(bCVector(0, 0, 0));
    gCSession::GetInstance()->SetPlayer(eCEntityProxy(Player.m_pEntity));
    // The pose lies on the target's +x side; the player stands at the angle
    // given from it, 300 away.
    eCDynamicEntity * const pChest = OffsetTarget(bCVector(500, 0, 500), {bCVector(100, 0, 0)});
    struct SCase
    {
        TSF32 m_fDegrees;
        bool  m_bSpecial;
    };
    // 74 and 76 enclose the limit closely without testing the limit itself, where rounding could
    // decide.
    for (SCase const & Case : {SCase{0, true}, SCase{74, true}, SCase{76, false}, SCase{180, false}})
    {
        TSF32 const fRadians = Case.m_fDegrees * 3.14159265f / 180.0f;
        // The angle is measured at the target and not at the pose. For 74 degrees the player
        // stands at about (583, 0, 788), for 76 at about (573, 0, 791).
        Player.m_pEntity->SetWorldMatrix(
            g_NavTranslation(500 + 300 * std::cos(fRadians), 0, 500 + 300 * std::sin(fRadians)));
        Player.m_pNavigation->SetWishedTargetEntityProxy(eCEntityProxy(pChest));
        EXPECT_EQ(m_pNavigator->DetectSpecialPlayerGoto(Player.m_pNavigation), Case.m_bSpecial) << Case.m_fDegrees;
    }
    // Without an offset: always; with two poses or a circle: never.
    Player.m_pNavigation->SetWishedTargetEntityProxy(eCEntityProxy(g_NavMapPlace(m_arrEntities, bCVector(0.0f), {})));
    EXPECT_TRUE(m_pNavigator->DetectSpecialPlayerGoto(Player.m_pNavigation));
    Player.m_pNavigation->SetWishedTargetEntityProxy(
        eCEntityProxy(OffsetTarget(bCVector(500, 0, 500), {bCVector(100, 0, 0), bCVector(-100, 0, 0)})));
    // The player still stands at (200, 0, 500) from the last case, and the second pose at (400, 0,
    // 500) lies straight towards it. The angle would fit, so it is the number of poses that rules
    // the goto out.
    EXPECT_FALSE(m_pNavigator->DetectSpecialPlayerGoto(Player.m_pNavigation));
}

// The walker stands inside A and only its target is outside. The target's remembered position then
// takes the place of the goal given to GoTo, in the destination as well as in the way.
TEST_F(NavigatorGoto, ATargetCharacterOutsideTheAreaIsSoughtAtItsLastUseablePosition)
{
    SGotoCharacter const Npc    = Character(bCVector(500, 0, 500));
    SGotoCharacter const Friend = Character(bCVector(-900, 0, 500));
    Friend.m_pNavigation->SetLastUseableNavPosition(bCVector(50, 0, 450), IDOf(m_pA), TSFalse);
    GoTo(Npc, bCVector(-900, 0, 500), Friend.m_pEntity);
    TSBool bFree = TSFalse;
    ASSERT_EQ(m_pNavigator->FindWay(Npc.m_pNavigation, bFree), bEResult_Ok);
    EXPECT_EQ(Npc.m_pNavigation->GetGotoStatus(), gEGotoStatus_GotoRunningToSpecialTarget);
    ASSERT_EQ(Npc.m_pNavigation->GetDestination().GetCount(), 1);
    EXPECT_EQ(Npc.m_pNavigation->GetDestination()[0].GetPosition(), bCVector(50, 0, 450));
    EXPECT_TRUE(Npc.m_pNavigation->GetFinalTargetDetected());
    ASSERT_EQ(Npc.m_pNavigation->GetCurrentDestination().GetCount(), 1);
    // The replaced goal lies in A like the start, so the way is again a single point.
    EXPECT_EQ(Npc.m_pNavigation->GetCurrentDestination()[0], bCVector(50, 0, 450));
}

TEST_F(NavigatorGoto, AnOffsetPoseOutsideIsReplacedByTheFirstInsideAndOneAtTheStartEndsTheGoto)
{
    SGotoCharacter const Npc = Character(bCVector(500, 0, 500));
    // The target stands outside; its second pose lies in A.
    eCDynamicEntity * const pBench =
        OffsetTarget(bCVector(-300, 0, 500), {bCVector(-100, 0, 0), bCVector(400, 0, 0), bCVector(500, 0, 0)});
    // In the world the three poses lie at x = -400, 100 and 200. The last two are both in A, and
    // the one at 200 is nearer to the character at 500, yet 100 is expected: the order of the
    // poses decides, not the distance.
    GoTo(Npc, bCVector(-300, 0, 500), pBench);
    TSBool bFree = TSFalse;
    ASSERT_EQ(m_pNavigator->FindWay(Npc.m_pNavigation, bFree), bEResult_Ok);
    EXPECT_EQ(Npc.m_pNavigation->GetDestination()[0].GetPosition(), bCVector(100, 0, 500));
    EXPECT_EQ(Npc.m_pNavigation->GetCurrentDestination()[0], bCVector(100, 0, 500));

    // All poses outside, the first of them where the search would start (the
    // last useable position of a character outside): status 0, or 5 after
    // status 2.
    for (gEGotoStatus enuBefore : {gEGotoStatus_GotoRunning, gEGotoStatus_GotoRunningToSpecialTarget})
    {
        SGotoCharacter const Sitter = Character(bCVector(-200, 0, 500));
        // The remembered point is the character's own place, outside the area although it is given
        // with A's identifier. The stool's pose lies at -300 + 100 = -200, the same point, so
        // start and goal coincide.
        Sitter.m_pNavigation->SetLastUseableNavPosition(bCVector(-200, 0, 500), IDOf(m_pA), TSFalse);
        eCDynamicEntity * const pStool = OffsetTarget(bCVector(-300, 0, 500), {bCVector(100, 0, 0)});
        GoTo(Sitter, bCVector(-300, 0, 500), pStool);
        // Set after GoTo so that this is the status FindWay finds. The status after arrival
        // depends on it.
        Sitter.m_pNavigation->SetGotoStatus(enuBefore);
        EXPECT_EQ(m_pNavigator->FindWay(Sitter.m_pNavigation, bFree), bEResult_False);
        EXPECT_EQ(Sitter.m_pNavigation->GetGotoStatus(),
                  enuBefore == gEGotoStatus_GotoRunning ? gEGotoStatus_GotoIdle : gEGotoStatus_GotoFree);
        // Arrival is reported through this flag in both rounds, although the result is
        // bEResult_False and the statuses differ.
        EXPECT_TRUE(Sitter.m_pNavigation->GetIsOnDestination());
    }
}

TEST_F(NavigatorGoto, CanGotoAcrossAreasNeedsOneNetAndStrictlyAWay)
{
    SGotoCharacter const Npc       = Character(bCVector(500, 0, 500));
    // Has to come before the cases: the strict one from A to B would fail over a path of limited
    // height.
    m_pAB->AccessUnlimitedHeight() = TSTrue;
    struct SCase
    {
        char const * m_pcWhat;
        bCVector     m_vecTarget;
        TSBool       m_bStrict;
        TSBool       m_bCan;
    };
    // Strictness makes no difference within one zone, where no path is needed. Across zones the
    // plain question is answered by the net, the strict one needs a usable path as well.
    for (SCase const & Case : {SCase{"the same point", bCVector(500, 0, 500), TSTrue, TSTrue},
                               SCase{"the same zone", bCVector(100, 0, 100), TSTrue, TSTrue},
                               SCase{"one net", bCVector(3500, 0, 500), TSFalse, TSTrue},
                               SCase{"one net, a way", bCVector(3500, 0, 500), TSTrue, TSTrue},
                               SCase{"another net", bCVector(500, 0, 5500), TSFalse, TSFalse},
                               SCase{"outside", bCVector(9000, 0, 0), TSFalse, TSFalse}})
        EXPECT_EQ(m_pNavigator->CanGoto(*Npc.m_pEntity, Case.m_vecTarget, nullptr, TSFalse, Case.m_bStrict, TSFalse),
                  Case.m_bCan)
            << Case.m_pcWhat;
    // Strictly, a limited path (not of unlimited height) is no way.
    m_pAB->AccessUnlimitedHeight() = TSFalse;
    EXPECT_TRUE(m_pNavigator->CanGoto(*Npc.m_pEntity, bCVector(3500, 0, 500), nullptr, TSFalse, TSFalse, TSFalse));
    // Only the strict flag differs from the call before, so the path's height limit is what turns
    // the answer.
    EXPECT_FALSE(m_pNavigator->CanGoto(*Npc.m_pEntity, bCVector(3500, 0, 500), nullptr, TSFalse, TSTrue, TSFalse));
    // The admin forwards its questions; an evade point must lie in the area.
    EXPECT_TRUE(m_pAdmin->CanEvade(*Npc.m_pEntity, bCVector(700, 0, 500), TSTrue));
    // The two evade points differ only in the sign of x: 700 lies in the area, -700 outside it.
    EXPECT_FALSE(m_pAdmin->CanEvade(*Npc.m_pEntity, bCVector(-700, 0, 500), TSTrue));
}

TEST_F(NavigatorGoto, ThePlayerTakesAOnePoseOffsetAsItsGoalAndADoorsNearestPoseDirectly)
{
    // The player at x = 200 and the pose at x = 600 are on opposite sides of the chest at 500.
    // That is 180 degrees, far over the limit for the straight goto.
    SGotoCharacter const Player = Character(bCVector(200, 0, 500));
    gCSession::GetInstance()->SetPlayer(eCEntityProxy(Player.m_pEntity));
    // One pose on the far side of a chest: no straight goto, the pose is the goal.
    eCDynamicEntity * const pChest = OffsetTarget(bCVector(500, 0, 500), {bCVector(100, 0, 0)});
    auto * const pOffset           = static_cast<gCNavOffset_PS *>(pChest->GetPropertySet(eEPropertySetType_NavOffset));
    // Directions belong to poses by index, so this one is for the only pose and is expected back
    // unchanged.
    pOffset->AccessAniDirection().Add(gEDirection_Right);
    GoTo(Player, bCVector(500, 0, 500), pChest);
    TSBool bFree = TSFalse;
    ASSERT_EQ(m_pNavigator->FindWay(Player.m_pNavigation, bFree), bEResult_Ok);
    EXPECT_EQ(Player.m_pNavigation->GetDestination()[0].GetPosition(), bCVector(600, 0, 500));
    EXPECT_EQ(Player.m_pNavigation->GetNextAniDirection(), gEDirection_Right);
    EXPECT_TRUE(Player.m_pNavigation->GetHasFinalTarget());
    // The pose's own facing (forward +z) turned by 3.14 about the vertical.
    EXPECT_NEAR(Player.m_pNavigation->GetDestination()[0].GetRotation().GetMatrix().GetZAxis().GetZ(), -1.0f, 1e-2f);
    EXPECT_NE(Player.m_pNavigation->GetGotoStatus(), gEGotoStatus_GotoRunningToPlayer) << "a search, no straight goto";

    // A door with two poses: the nearer is walked to at once; the first
    // direction 3 turns into 4 for a pose without its own.
    gCNavOffset_PS * const pDoorOffset = new gCNavOffset_PS;
    pDoorOffset->AccessOffsetPose().Add(bCMotion(bCVector(-100, 0, 0), bCQuaternion(0, 0, 0, 1)));
    pDoorOffset->AccessOffsetPose().Add(bCMotion(bCVector(100, 0, 0), bCQuaternion(0, 0, 0, 1)));
    pDoorOffset->AccessAniDirection().Add(gEDirection_Left);
    // The door property set makes the difference: two poses on another target rule the direct goto
    // out.
    eCDynamicEntity * const pDoor = g_NavMapPlace(m_arrEntities, bCVector(800, 0, 500), {pDoorOffset, new gCDoor_PS});
    // What the chest's goto left is cleared before the same player is moved and sent to the door.
    Player.m_pNavigation->AccessDestination().RemoveAll();
    Player.m_pNavigation->AccessPassed().RemoveAll();
    Player.m_pEntity->SetWorldMatrix(g_NavTranslation(950, 0, 500));
    GoTo(Player, bCVector(800, 0, 500), pDoor);
    ASSERT_EQ(m_pNavigator->FindWay(Player.m_pNavigation, bFree), bEResult_Ok);
    EXPECT_EQ(Player.m_pNavigation->GetGotoStatus(), gEGotoStatus_GotoRunningToPlayer);
    ASSERT_EQ(Player.m_pNavigation->GetDestination().GetCount(), 1);
    // The poses lie at x = 700 and 900, which is 250 and 50 away from the player at 950, so the
    // second is taken. The goal is the pose itself; stopping 75 short of the door would have given
    // 875.
    EXPECT_EQ(Player.m_pNavigation->GetDestination()[0].GetPosition(), bCVector(900, 0, 500));
    // Only the first pose has a direction, left. The second one takes that entry and turns it
    // round to right.
    EXPECT_EQ(Player.m_pNavigation->GetNextAniDirection(), gEDirection_Right);
}
