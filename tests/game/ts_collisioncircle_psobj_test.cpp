// Obstacle circle records: the shape (kept once built, common length of
// centres and radii), point, area and stretch tests, the evade point beside
// the circle, gateways and offset poses, cluster lists, and a zone's walks
// over its circles (tests, clusters, attaching and detaching a moving
// circle, and a record that leaves its zone when it is destroyed).

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bedrock/math/ts_line.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/navigation/propertysetobjects/ts_collisioncircle_psobj.h"
#include "game/navigation/propertysets/ts_navzone_ps.h"
#include "ts_gametesting.h"

// Stands in for an interaction component: a circle whose entity has one
// blocks as an interaction.
class gCTestNavInteraction_PS : public eCEntityPropertySet
{
    // The property set type given here is what marks an entity as having an interaction, which the
    // zone's point test reports through its flag.
    TS_DECLARE_PROPERTYSET(gCTestNavInteraction_PS, eCEntityPropertySet, eEPropertySetType_Interaction)

public:
    TSU16 GetVersion() const override { return 1; }
};

// This stands outside the unnamed namespace, at the same scope as the class it implements.
TS_IMPLEMENT_PROPERTYOBJECT(gCTestNavInteraction_PS, eCEntityPropertySet)

namespace
{
    // A record of circles at the centres with the radii.
    void MakeCircle(gCCollisionCircle_PSObj & a_Circle, std::vector<bCVector> const & a_arrCentres,
                    std::vector<TSF32> const & a_arrRadii, TSF32 a_fScale = 1.0f)
    {
        bTValArray<bCVector> arrCentres;
        for (bCVector const & vecCentre : a_arrCentres)
            arrCentres.Add(vecCentre);
        bTValArray<TSF32> arrRadii;
        for (TSF32 fRadius : a_arrRadii)
            arrRadii.Add(fRadius);
        // Centres and radii are passed on even when their numbers differ; some tests rely on that
        // to build a record with a missing radius. SetRadius applies the scale, so 50 with scale 2
        // is kept as 100.
        a_Circle.SetWorldOffset(arrCentres);
        a_Circle.SetRadius(arrRadii, a_fScale);
    }

    // The pose has no rotation, so its Z axis is (0, 0, 1), and it stands at height 0. The gateway
    // test needs that axis for a pose placed exactly on a centre.
    bCMatrix PoseAt(TSF32 a_fX, TSF32 a_fZ)
    {
        bCMatrix matPose;
        matPose.SetIdentity();
        matPose.AccessTranslation() = bCVector(a_fX, 0.0f, a_fZ);
        return matPose;
    }

    // Height is left out, as in the circle tests themselves, so a gateway's height does not
    // disturb the comparison.
    TSF32 GroundDistance(bCVector const & a_vecA, bCVector const & a_vecB)
    {
        TSF32 const fX = a_vecA.GetX() - a_vecB.GetX();
        TSF32 const fZ = a_vecA.GetZ() - a_vecB.GetZ();
        return std::sqrt(fX * fX + fZ * fZ);
    }
} // namespace

// The shape is built from centres and radii at the first test and then kept. The steps here change
// the inputs afterwards, or give inputs that allow no shape or just part of one.
TEST(CollisionCircleObject, DefaultsScaledRadiiAndTheShapeKeptOnceBuilt)
{
    gCCollisionCircle_PSObj Circle;
    EXPECT_EQ(Circle.GetWorldOffset().GetCount(), 0);
    EXPECT_EQ(Circle.GetRadius().GetCount(), 0);
    EXPECT_EQ(Circle.GetNavObstacleType(), gENavObstacleType_Obstacle);
    EXPECT_FALSE(Circle.GetNPCCircle());
    EXPECT_TRUE(Circle.GetEnabled());
    EXPECT_FALSE(Circle.IntersectsPoint(bCVector(0, 0, 0), TSFalse)) << "no centre, no shape";

    gCCollisionCircle_PSObj Scaled;
    MakeCircle(Scaled, {bCVector(0, 500, 0)}, {50.0f}, 2.0f);
    EXPECT_FLOAT_EQ(Scaled.GetRadius()[0], 100.0f);
    // Height plays no part; 95 % of the radius is outside the shrunk circle.
    EXPECT_TRUE(Scaled.IntersectsPoint(bCVector(95, -300, 0), TSFalse));
    // With the second argument true the circle is tested at a reduced size, so a point at 95 of
    // 100 falls outside.
    EXPECT_FALSE(Scaled.IntersectsPoint(bCVector(95, -300, 0), TSTrue));
    // TestPoint answers the opposite question to IntersectsPoint: true means the point is free.
    EXPECT_TRUE(Scaled.TestPoint(bCVector(101, 0, 0), TSFalse));

    // New radii after the first test do not reach the shape.
    bTValArray<TSF32> arrSmall;
    arrSmall.Add(10.0f);
    Scaled.SetRadius(arrSmall, 1.0f);
    // The point at 95 is far outside the new radius of 10, so a hit means the shape with radius
    // 100 is still in use.
    EXPECT_TRUE(Scaled.IntersectsPoint(bCVector(95, 0, 0), TSFalse));
    // Destroy drops the kept shape, so changed radii take effect only after it.
    Scaled.Destroy();
    EXPECT_FALSE(Scaled.IntersectsPoint(bCVector(95, 0, 0), TSFalse)) << "rebuilt after Destroy";

    // Three centres: no shape. Two centres with one radius: the one pair.
    gCCollisionCircle_PSObj Three;
    MakeCircle(Three, {bCVector(0, 0, 0), bCVector(10, 0, 0), bCVector(20, 0, 0)}, {50, 50, 50});
    // Even a point on one of the centres misses, because three centres give no shape at all.
    EXPECT_FALSE(Three.IntersectsPoint(bCVector(0, 0, 0), TSFalse));
    gCCollisionCircle_PSObj Short;
    MakeCircle(Short, {bCVector(0, 0, 0), bCVector(300, 0, 0)}, {50});
    EXPECT_TRUE(Short.IntersectsPoint(bCVector(0, 0, 0), TSFalse));
    EXPECT_FALSE(Short.IntersectsPoint(bCVector(150, 0, 0), TSFalse)) << "no hull without the second radius";

    // Two centres: the hull between them counts.
    gCCollisionCircle_PSObj Hull;
    // Both radii are 50, so between the centres the hull reaches 50 to either side: a point at z
    // 20 is inside and one at z 80 is outside.
    MakeCircle(Hull, {bCVector(0, 0, 0), bCVector(300, 0, 0)}, {50, 50});
    EXPECT_TRUE(Hull.IntersectsPoint(bCVector(150, 0, 20), TSFalse));
    EXPECT_FALSE(Hull.IntersectsPoint(bCVector(150, 0, 80), TSFalse));
    EXPECT_TRUE(Hull.Intersects(&Short));
    // The area reaches from its centre at z 120 down to 120 - 80 = 40, below the hull's edge at
    // 50. From z 200 it reaches only 120 and misses.
    EXPECT_TRUE(Hull.IntersectsArea(bCVector(150, 0, 120), 80.0f));
    EXPECT_FALSE(Hull.IntersectsArea(bCVector(150, 0, 200), 80.0f));
    // A record without a shape intersects nothing, although its centres lie within the hull.
    EXPECT_FALSE(Hull.Intersects(&Three));
}

TEST(CollisionCircleObject, StretchTests)
{
    gCCollisionCircle_PSObj Circle;
    MakeCircle(Circle, {bCVector(0, 0, 0)}, {100});
    TSF32 fDistance = 0.0f;
    // Missing the circle: the evade point is the end, the distance the
    // ground length less 1.
    EXPECT_FALSE(
        Circle.IntersectsStretch(bCStretch(bCVector(-300, 40, 200), bCVector(300, -40, 200)), fDistance, TSFalse));
    // The ground length from x -300 to 300 is 600, less 1 is 599. The ends differ by 80 in height,
    // which would give about 605 if height counted.
    EXPECT_FLOAT_EQ(fDistance, 599.0f);
    EXPECT_FLOAT_EQ(Circle.GetEvade().GetX(), 300.0f);
    // The evade point is two-dimensional, and its Y holds the world's Z, here the 200 of the end
    // point.
    EXPECT_FLOAT_EQ(Circle.GetEvade().GetY(), 200.0f);
    // Like TestPoint, this is true when the way is clear.
    EXPECT_TRUE(Circle.TestStretch(bCStretch(bCVector(-300, 0, 200), bCVector(300, 0, 200)), TSFalse));

    struct Case
    {
        char const * pcWhat;
        bCVector     vecStart, vecEnd;
        bool         bHit;
    };
    // The rim lies at 100. "Wholly inside" crosses no rim and must still hit, "passing beside"
    // keeps 150 away, and "stopping short" ends at -200 although its line would go on through the
    // circle.
    Case const arrCases[] = {
        {"through the middle", bCVector(-300, 0, 0), bCVector(300, 0, 0), true},
        {"ending inside", bCVector(-300, 0, 0), bCVector(0, 0, 10), true},
        {"starting inside, leaving", bCVector(0, 0, 10), bCVector(300, 0, 10), true},
        {"wholly inside", bCVector(-10, 0, 0), bCVector(10, 0, 0), true},
        {"passing beside", bCVector(-300, 0, 150), bCVector(300, 0, 150), false},
        {"stopping short", bCVector(-300, 0, 0), bCVector(-200, 0, 0), false},
    };
    for (Case const & Row : arrCases)
        EXPECT_EQ(bool(Circle.IntersectsStretch(bCStretch(Row.vecStart, Row.vecEnd), fDistance, TSFalse)), Row.bHit)
            << Row.pcWhat;

    gCCollisionCircle_PSObj Nothing;
    // With no centres there is no shape, so a stretch that runs straight through the origin
    // misses.
    EXPECT_FALSE(Nothing.IntersectsStretch(bCStretch(bCVector(-300, 0, 0), bCVector(300, 0, 0)), fDistance, TSFalse));
}

TEST(CollisionCircleObject, EvasionHeadsForAPointBesideTheCircleOnTheAskedSide)
{
    gCCollisionCircle_PSObj Circle;
    MakeCircle(Circle, {bCVector(0, 0, 0)}, {100});
    // Side 1 shifts the centre to (0, 0, -50) and aims at (300, 0, -100):
    // the evade point lies beside the circle on the negative Z side.
    EXPECT_EQ(Circle.CalculateEvade(bCStretch(bCVector(-300, 0, 0), bCVector(300, 0, 0)), 1.0f, 0), bEResult_Ok);
    // The point is copied, because the next CalculateEvade on the same record replaces it.
    bCVector2 const vecLeft = Circle.GetEvade();
    EXPECT_LT(vecLeft.GetY(), 0.0f);
    // A clear way would give the aim itself as the evade point, so the test rules out exactly that
    // pair.
    EXPECT_FALSE(vecLeft.GetX() == 300.0f && vecLeft.GetY() == -100.0f) << "the way to the aim touches the circle";
    // The other side mirrors it; an index past the only centre means 0.
    EXPECT_EQ(Circle.CalculateEvade(bCStretch(bCVector(-300, 0, 0), bCVector(300, 0, 0)), -1.0f, 1), bEResult_Ok);
    // The sides differ in the sign of Z alone; the small tolerance allows for rounding.
    EXPECT_NEAR(Circle.GetEvade().GetY(), -vecLeft.GetY(), 1e-3f);
    EXPECT_NEAR(Circle.GetEvade().GetX(), vecLeft.GetX(), 1e-3f);

    gCCollisionCircle_PSObj Nothing;
    // The result is Ok even without a circle, so it does not tell whether an evade point was
    // worked out.
    EXPECT_EQ(Nothing.CalculateEvade(bCStretch(bCVector(-300, 0, 0), bCVector(300, 0, 0)), 1.0f, 0), bEResult_Ok);
}

// Both methods place points 10 units beyond a rim. A gateway is where a pose leaves the circle; an
// offset pose stands outside the circle and can be asked to face it.
TEST(CollisionCircleObject, GatewaysAndOffsetPosesLieTenUnitsOutside)
{
    gCCollisionCircle_PSObj Circle;
    MakeCircle(Circle, {bCVector(0, 0, 0)}, {100});
    // The gateway takes its height from this value and not from the centre, which lies at 0.
    Circle.SetWorldPositionY(35.0f);
    bCVector vecPoint;
    ASSERT_TRUE(Circle.DetectCollisionCircleGateway(PoseAt(200, 0), vecPoint, 0));
    // The pose lies along +X from the centre, so the way out follows that axis to 100 + 10 = 110.
    EXPECT_FLOAT_EQ(vecPoint.GetX(), 110.0f);
    EXPECT_FLOAT_EQ(vecPoint.GetY(), 35.0f);
    EXPECT_NEAR(vecPoint.GetZ(), 0.0f, 1e-4f);
    // Sides -1 and 1 turn the way out by an eighth of a turn either way.
    bCVector vecLeft, vecRight;
    ASSERT_TRUE(Circle.DetectCollisionCircleGateway(PoseAt(200, 0), vecLeft, -1));
    ASSERT_TRUE(Circle.DetectCollisionCircleGateway(PoseAt(200, 0), vecRight, 1));
    for (bCVector const & vecTurned : {vecLeft, vecRight})
    {
        // An eighth of a turn splits the 110 evenly over both axes, about 77.8 on each. The sign
        // of Z is left open here, and the check after the loop requires the two to be opposite.
        EXPECT_NEAR(vecTurned.GetX(), 110.0f * std::sqrt(0.5f), 1e-3f);
        EXPECT_NEAR(std::fabs(vecTurned.GetZ()), 110.0f * std::sqrt(0.5f), 1e-3f);
    }
    EXPECT_NEAR(vecLeft.GetZ(), -vecRight.GetZ(), 1e-3f);
    // A pose on the centre leaves backwards along its own Z axis.
    ASSERT_TRUE(Circle.DetectCollisionCircleGateway(PoseAt(0, 0), vecPoint, 0));
    // There is no direction from the centre to a pose standing on it. The unrotated pose has its Z
    // axis along +Z, so backwards ends at -110.
    EXPECT_NEAR(vecPoint.GetZ(), -110.0f, 1e-3f);

    // Two circles: the ends at their own radius, the middle at the blend.
    gCCollisionCircle_PSObj Hull;
    // The radii differ so that the result shows which part of the hull was used.
    MakeCircle(Hull, {bCVector(0, 0, 0), bCVector(400, 0, 0)}, {50, 150});
    ASSERT_TRUE(Hull.DetectCollisionCircleGateway(PoseAt(200, 300), vecPoint, 0));
    EXPECT_NEAR(vecPoint.GetX(), 200.0f, 1e-3f);
    // Side 0 takes the middle at x 200, where the blended radius is (50 + 150) / 2 = 100, and adds
    // 10.
    EXPECT_NEAR(vecPoint.GetZ(), 110.0f, 1e-3f);
    ASSERT_TRUE(Hull.DetectCollisionCircleGateway(PoseAt(200, -300), vecPoint, 1));
    EXPECT_NEAR(vecPoint.GetX(), 400.0f, 1e-3f);
    // Side 1 takes the second circle: 150 + 10 = 160, towards negative Z because the pose stands
    // there.
    EXPECT_NEAR(vecPoint.GetZ(), -160.0f, 1e-3f);
    ASSERT_TRUE(Hull.DetectCollisionCircleGateway(PoseAt(200, 300), vecPoint, -1));
    EXPECT_NEAR(vecPoint.GetX(), 0.0f, 1e-3f);
    // Side -1 takes the first circle: 50 + 10 = 60, on the pose's positive side.
    EXPECT_NEAR(vecPoint.GetZ(), 60.0f, 1e-3f);

    gCCollisionCircle_PSObj Nothing;
    EXPECT_FALSE(Nothing.DetectCollisionCircleGateway(PoseAt(200, 0), vecPoint, 0));

    bTValArray<bCMotion> arrPoses;
    // With the last argument true the first point sets the direction, and with false the second
    // point does. The poses are appended to the list, so the counts below build on one another.
    Circle.AddCollisionCircleOffset(arrPoses, bCVector(0, 0, 300), bCVector(0, 0, 0), TSTrue);
    ASSERT_EQ(arrPoses.GetCount(), 1);
    EXPECT_NEAR(arrPoses[0].GetPosition().GetZ(), 110.0f, 1e-3f);
    // The height is 0, although the record's own height was set to 35 for the gateways.
    EXPECT_FLOAT_EQ(arrPoses[0].GetPosition().GetY(), 0.0f);
    // Facing the circle: the pose's Z axis points back at the centre.
    bCMatrix matFacing;
    // The rotation is turned into a matrix so that its axes can be read directly.
    matFacing.SetToRotation(arrPoses[0].GetRotation());
    EXPECT_NEAR(matFacing.GetZAxis().GetZ(), -1.0f, 1e-3f);
    EXPECT_NEAR(matFacing.GetYAxis().GetY(), 1.0f, 1e-3f);
    // The other point inside the circle adds nothing; outside it is used.
    Circle.AddCollisionCircleOffset(arrPoses, bCVector(0, 0, 300), bCVector(10, 0, 0), TSFalse);
    EXPECT_EQ(arrPoses.GetCount(), 1);
    Circle.AddCollisionCircleOffset(arrPoses, bCVector(0, 0, 300), bCVector(-500, 0, 0), TSFalse);
    ASSERT_EQ(arrPoses.GetCount(), 2);
    // The second point lies along -X from the centre, so the pose stands 110 out on that side.
    EXPECT_NEAR(arrPoses[1].GetPosition().GetX(), -110.0f, 1e-3f);
}

TEST(CollisionCircleObject, ClusterListsPerZone)
{
    bCPropertyID ZoneA, ZoneB;
    ASSERT_TRUE(ZoneA.CreateRandom());
    ASSERT_TRUE(ZoneB.CreateRandom());
    gCCollisionCircle_PSObj Circle, Other;
    // The two getters treat a missing list differently: Access gives null, while Get gives a
    // shared empty list that can be read without a check.
    EXPECT_EQ(Circle.AccessClusteredCollisionCirclePSObj(ZoneA), nullptr);
    EXPECT_EQ(&Circle.GetClusteredCollisionCirclePSObj(ZoneA), &gCCollisionCircle_PSObj::s_arrDummyCollisionCircle);
    Circle.AddAndAccessClusteredCollisionCirclePSObj(ZoneA).Add(&Other);
    // The second call finds the list made by the first, and adding the same record again is not
    // filtered: the count becomes 2.
    Circle.AddAndAccessClusteredCollisionCirclePSObj(ZoneA).Add(&Other);
    ASSERT_NE(Circle.AccessClusteredCollisionCirclePSObj(ZoneA), nullptr);
    EXPECT_EQ(Circle.GetClusteredCollisionCirclePSObj(ZoneA).GetCount(), 2);
    EXPECT_EQ(Circle.GetClusteredCollisionCirclePSObj(ZoneB).GetCount(), 0);
    // The empty list is shared between records, so adding to it would make circles appear in zones
    // that have none.
    EXPECT_EQ(gCCollisionCircle_PSObj::s_arrDummyCollisionCircle.GetCount(), 0);
}

// The steps build on one another: the same records go through cluster building, the walks,
// attaching and deleting, so the order of the blocks matters.
TEST(CollisionCircleObject, AZoneTestsItsCirclesBuildsClustersAndLetsAMovingCircleComeAndGo)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(""), bEResult_Ok);
    eCDynamicEntity * const pEntity = new eCDynamicEntity;
    pEntity->Create();
    bCPropertyID ZoneID;
    ASSERT_TRUE(ZoneID.CreateRandom());
    pEntity->SetID(ZoneID);
    gCNavZone_PS * const pZone = new gCNavZone_PS;
    pZone->PostInitializeProperties();
    // The zone is a square from -1000 to 1000, and the circles used below lie well inside it.
    for (bCVector const & vecStake :
         {bCVector(-1000, 0, -1000), bCVector(1000, 0, -1000), bCVector(1000, 0, 1000), bCVector(-1000, 0, 1000)})
        pZone->AccessPoint().Add(vecStake);
    ASSERT_TRUE(pEntity->AddPropertySet(pZone));
    pZone->ReleaseReference();

    // A and B overlap, C stands apart; D is disabled over A.
    gCCollisionCircle_PSObj * const pA = new gCCollisionCircle_PSObj;
    gCCollisionCircle_PSObj * const pB = new gCCollisionCircle_PSObj;
    gCCollisionCircle_PSObj * const pC = new gCCollisionCircle_PSObj;
    gCCollisionCircle_PSObj * const pD = new gCCollisionCircle_PSObj;
    // A and B are 150 apart with radii adding up to 200, so they overlap. C is 450 from B and
    // stands clear. D with radius 300 covers A and would also touch B.
    MakeCircle(*pA, {bCVector(0, 0, 0)}, {100});
    MakeCircle(*pB, {bCVector(150, 0, 0)}, {100});
    MakeCircle(*pC, {bCVector(600, 0, 0)}, {100});
    MakeCircle(*pD, {bCVector(0, 0, 0)}, {300});
    pD->SetEnabled(TSFalse);
    for (gCCollisionCircle_PSObj * pCircle : {pA, pB, pC, pD})
        ASSERT_EQ(pZone->RegisterCollisionCirclePSObject(pCircle), bEResult_Ok);

    EXPECT_EQ(pZone->BuildClusterLists(), bEResult_Ok);
    // A record is not listed in its own cluster, so the overlapping pair has one entry each.
    ASSERT_EQ(pA->GetClusteredCollisionCirclePSObj(ZoneID).GetCount(), 1);
    EXPECT_EQ(pA->GetClusteredCollisionCirclePSObj(ZoneID)[0], pB);
    ASSERT_EQ(pB->GetClusteredCollisionCirclePSObj(ZoneID).GetCount(), 1);
    EXPECT_EQ(pB->GetClusteredCollisionCirclePSObj(ZoneID)[0], pA);
    EXPECT_EQ(pC->GetClusteredCollisionCirclePSObj(ZoneID).GetCount(), 0);
    EXPECT_EQ(pD->GetClusteredCollisionCirclePSObj(ZoneID).GetCount(), 0) << "disabled circles join no cluster";

    // The walks skip the disabled circle and, on request, characters'.
    EXPECT_FALSE(pZone->TestPointAgainstCollCircles(bCVector(600, 0, 0), TSFalse, nullptr, TSFalse));
    // The point is 250 from the origin, inside D alone, and D is disabled, so it counts as free.
    EXPECT_TRUE(pZone->TestPointAgainstCollCircles(bCVector(0, 0, 250), TSFalse, nullptr, TSFalse));
    // The flag starts true so that the false below shows that the walk wrote it.
    TSBool bInteraction = TSTrue;
    EXPECT_FALSE(pZone->TestPointAgainstCollCircles(bCVector(0, 0, 0), TSFalse, &bInteraction, TSFalse));
    EXPECT_FALSE(bInteraction) << "a circle without an entity is no interaction";
    {
        eCDynamicEntity * const pUser = new eCDynamicEntity;
        pUser->Create();
        bCPropertyID UserID;
        ASSERT_TRUE(UserID.CreateRandom());
        pUser->SetID(UserID);
        // The circle is tied to its entity by identifier alone, which is how the walk gets from a
        // hit to the entity's components.
        pA->SetEntityID(UserID);
        bInteraction = TSTrue;
        EXPECT_FALSE(pZone->TestPointAgainstCollCircles(bCVector(0, 0, 0), TSFalse, &bInteraction, TSFalse));
        EXPECT_FALSE(bInteraction) << "an entity without an interaction";
        gCTestNavInteraction_PS * const pUse = new gCTestNavInteraction_PS;
        ASSERT_TRUE(pUser->AddPropertySet(pUse));
        pUse->ReleaseReference();
        EXPECT_FALSE(pZone->TestPointAgainstCollCircles(bCVector(0, 0, 0), TSFalse, &bInteraction, TSFalse));
        // The flag was false after the call before, so the walk has set it because the entity now
        // has an interaction component.
        EXPECT_TRUE(bInteraction);
        EXPECT_TRUE(pZone->TestPointAgainstCollCircles(bCVector(0, 0, 250), TSFalse, &bInteraction, TSFalse));
        EXPECT_TRUE(bInteraction) << "a point no circle holds leaves the flag alone";
        // The identifier is cleared before the entity goes, so A does not keep naming an entity
        // that no longer exists.
        pA->SetEntityID(bCPropertyID());
        pUser->Destroy();
        pUser->ReleaseReference();
    }
    pC->SetNPCCircle(TSTrue);
    EXPECT_TRUE(pZone->TestPointAgainstCollCircles(bCVector(600, 0, 0), TSFalse, nullptr, TSTrue));
    // The stretch has its midpoint at (600, 0, 0), right on C's centre. The last argument decides
    // whether characters' circles are skipped, so the same stretch is blocked here and clear in
    // the next check.
    EXPECT_FALSE(pZone->TestStretchAgainstCollCircles(bCStretch(bCVector(500, 0, -500), bCVector(700, 0, 500)), TSFalse,
                                                      TSFalse));
    EXPECT_TRUE(pZone->TestStretchAgainstCollCircles(bCStretch(bCVector(500, 0, -500), bCVector(700, 0, 500)), TSFalse,
                                                     TSTrue));

    // A gateway out of A inside the zone; the character's circle gives no
    // offset poses, an obstacle does.
    bCVector vecGate;
    EXPECT_TRUE(pZone->DetectCollisionCircleGateway(PoseAt(0, -50), vecGate, 0));
    // The pose stands 50 from A's centre, inside it, and the way out ends at 100 + 10.
    EXPECT_NEAR(GroundDistance(vecGate, bCVector(0, 0, 0)), 110.0f, 1e-3f);
    bTValArray<bCMotion> arrPoses;
    // The first point lies inside C, which has been marked as a character's circle above.
    pZone->AddCollisionCircleOffset(arrPoses, bCVector(600, 0, 10), bCVector(0, 0, 900), TSTrue);
    EXPECT_EQ(arrPoses.GetCount(), 0);
    // This point is 10 from A's centre and 160 from B's, so A is the one enabled circle that holds
    // it and one pose is added.
    pZone->AddCollisionCircleOffset(arrPoses, bCVector(-10, 0, 0), bCVector(0, 0, 900), TSTrue);
    EXPECT_EQ(arrPoses.GetCount(), 1);

    // A moving circle over A and B joins both clusters and the list, and
    // leaves all three again.
    gCCollisionCircle_PSObj * const pMoving = new gCCollisionCircle_PSObj;
    // The centre is about 90 from both A's and B's centres, less than 40 + 100, so it overlaps
    // both. C is more than 500 away.
    MakeCircle(*pMoving, {bCVector(75, 0, 50)}, {40});
    pMoving->SetNPCCircle(TSTrue);
    pZone->DynAttachCollisionCirclePSObj(pMoving);
    EXPECT_EQ(pZone->GetCollisionCirclePSObjects().GetCount(), 5);
    // Attaching does not skip disabled circles, unlike BuildClusterLists, which left D out.
    EXPECT_EQ(pMoving->GetClusteredCollisionCirclePSObj(ZoneID).GetCount(), 3) << "A, B and the disabled D";
    // The link is made both ways: A now lists B and the moving circle.
    EXPECT_EQ(pA->GetClusteredCollisionCirclePSObj(ZoneID).GetCount(), 2);
    pZone->DynDeattachCollisionCirclePSObj(pMoving);
    EXPECT_EQ(pZone->GetCollisionCirclePSObjects().GetCount(), 4);
    // Detaching takes out just the moving circle's entries, and the link between A and B remains.
    EXPECT_EQ(pA->GetClusteredCollisionCirclePSObj(ZoneID).GetCount(), 1);
    EXPECT_EQ(pB->GetClusteredCollisionCirclePSObj(ZoneID).GetCount(), 1);

    // A record deleted while listed leaves the zone and every cluster there.
    pZone->DynAttachCollisionCirclePSObj(pMoving);
    // No detach comes first: the deletion itself has to clear the zone's list and the clusters, or
    // they would keep pointers to a record that is gone.
    delete pMoving;
    EXPECT_EQ(pZone->GetCollisionCirclePSObjects().GetCount(), 4);
    EXPECT_EQ(pA->GetClusteredCollisionCirclePSObj(ZoneID).GetCount(), 1);
    EXPECT_TRUE(pZone->TestPointAgainstCollCircles(bCVector(75, 0, 130), TSFalse, nullptr, TSFalse));
    delete pB;
    ASSERT_EQ(pZone->GetCollisionCirclePSObjects().GetCount(), 3);
    // A's one neighbour was B, so its list for this zone is empty after B is deleted.
    EXPECT_EQ(pA->GetClusteredCollisionCirclePSObj(ZoneID).GetCount(), 0);

    for (gCCollisionCircle_PSObj * pCircle : {pA, pC, pD})
        delete pCircle;
    // The zone outlives its records here, and its list must have emptied itself before the entity
    // is destroyed.
    EXPECT_EQ(pZone->GetCollisionCirclePSObjects().GetCount(), 0);
    pEntity->Destroy();
    pEntity->ReleaseReference();
}
