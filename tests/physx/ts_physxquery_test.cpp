// Ray casts, sweeps and overlaps: configurations whose answers are exact.

#include <cmath>

#include "ts_physxtesthelp.h"

using namespace physxtest;

namespace
{
    // Adds one-call builders for static spheres and capsules to the scene fixture. The actor
    // descriptions name no body, which is what makes the actors static, so queries limited to
    // dynamic shapes must pass them over. The descriptions are locals linked by address (the actor
    // description points at the shape description), so both have to stay in scope until
    // createActor returns.
    class PhysXQuery : public CSceneTest
    {
    protected:
        NxActor * StaticSphere(NxVec3 const & pos, NxReal r)
        {
            NxSphereShapeDesc s;
            s.radius = r;
            NxActorDesc a;
            a.globalPose.t = pos;
            a.pushShape(&s);
            return m_pScene->createActor(a);
        }
        // h is the distance between the centres of the two caps, not the full height: r = 0.5 and
        // h = 2 give a shape 3 m tall along y, from 1.5 below pos to 1.5 above it.
        NxActor * StaticCapsule(NxVec3 const & pos, NxReal r, NxReal h)
        {
            NxCapsuleShapeDesc s;
            s.radius = r, s.height = h;
            NxActorDesc a;
            a.globalPose.t = pos;
            a.pushShape(&s);
            return m_pScene->createActor(a);
        }
    };

    // Keeps the hits in the order the scene reports them, so a test can check that order as well
    // as the number.
    class CAllHits : public NxUserRaycastReport
    {
    public:
        bool onHit(NxRaycastHit const & hit) override
        {
            m_arrHits.push_back(hit);
            // True asks for further hits; false would end the query after the first one.
            return true;
        }
        std::vector<NxRaycastHit> m_arrHits;
    };

    // Sweep hits arrive in batches of n, so each batch is appended and the total is the size of
    // the vector.
    class CSweepHits : public NxUserEntityReport<NxSweepQueryHit>
    {
    public:
        bool onEvent(NxU32 n, NxSweepQueryHit * hits) override
        {
            m_arrHits.insert(m_arrHits.end(), hits, hits + n);
            return true;
        }
        std::vector<NxSweepQueryHit> m_arrHits;
    };
} // namespace

TEST_F(PhysXQuery, ARayOntoTheMeshHitsAtHalfItsLengthWithTheTriangleIndex)
{
    NxActor *    pMesh = StaticMesh(MakePlane(*m_pSDK, 10));
    NxRaycastHit Hit;
    // Over the second triangle (x < z side of the diagonal).
    NxShape * p =
        m_pScene->raycastClosestShape(NxRay(NxVec3(-2, 2, 3), NxVec3(0, -1, 0)), NX_ALL_SHAPES, Hit, 0xFFFFFFFF, 4.0f);
    ASSERT_EQ(p, pMesh->getShapes()[0]);
    // The ray starts 2 m above the plane and may run 4 m, so the fraction is 2 / 4, which floats
    // hold exactly; hence no tolerance.
    EXPECT_EQ(Hit.distance / 4.0f, 0.5f);
    EXPECT_EQ(Hit.worldImpact, NxVec3(-2, 0, 3));
    EXPECT_NEAR(Hit.worldNormal.y, 1.0f, 1e-6f);
    EXPECT_EQ(Hit.faceID, 1u);
    // The same drop on the other side of the diagonal (x > z) has to name the other triangle.
    m_pScene->raycastClosestShape(NxRay(NxVec3(2, 2, -3), NxVec3(0, -1, 0)), NX_ALL_SHAPES, Hit);
    EXPECT_EQ(Hit.faceID, 0u);
    // Too short, and the wrong kind of shape.
    EXPECT_FALSE(m_pScene->raycastAnyShape(NxRay(NxVec3(0, 2, 0), NxVec3(0, -1, 0)), NX_ALL_SHAPES, 0xFFFFFFFF, 1.9f));
    EXPECT_FALSE(m_pScene->raycastAnyShape(NxRay(NxVec3(0, 2, 0), NxVec3(0, -1, 0)), NX_DYNAMIC_SHAPES));
    // This ray comes down at x = z = 0, on the diagonal the two triangles share, so it also shows
    // that a ray cannot slip through between them.
    EXPECT_TRUE(m_pScene->raycastAnyShape(NxRay(NxVec3(0, 2, 0), NxVec3(0, -1, 0)), NX_STATIC_SHAPES));
}

TEST_F(PhysXQuery, RaysAgainstSpheresBoxesAndCapsulesAreAnalytic)
{
    // The three shapes stand 10 m apart in x, so each ray below can meet only the one it is meant
    // for.
    StaticSphere(NxVec3(0, 0, 5), 0.5f);
    StaticBox(NxVec3(10, 0, 5), NxVec3(1, 2, 0.5f));
    StaticCapsule(NxVec3(20, 0, 5), 0.5f, 2.0f);
    // Worked by hand. Sphere, 0.3 off axis: half the chord is sqrt(0.25 - 0.09) = 0.4, so the
    // distance is 5 - 0.4 = 4.6 and the normal (0, 0.3, -0.4) / 0.5. Box top: the half height is
    // 2, so 5 - 2 = 3. Capsule cap: its centre is at y = 1 and its top at 1.5, so 4 - 1.5 = 2.5.
    struct SCase
    {
        char const * m_pcName;
        // Directions have unit length, so the distances are in metres along the ray.
        NxVec3       m_vecOrigin, m_vecDir;
        NxReal       m_fDistance;
        NxVec3       m_vecNormal;
    } const arrCases[] = {
        {"sphere, 0.3 off axis", {0, 0.3f, 0}, {0, 0, 1}, 4.6f, {0, 0.6f, -0.8f}},
        {"sphere, from above", {0, 3, 5}, {0, -1, 0}, 2.5f, {0, 1, 0}},
        {"box face", {10.5f, 1.5f, 0}, {0, 0, 1}, 4.5f, {0, 0, -1}},
        {"box top", {9.5f, 5, 5.25f}, {0, -1, 0}, 3.0f, {0, 1, 0}},
        {"capsule side", {20, 0.7f, 0}, {0, 0, 1}, 4.5f, {0, 0, -1}},
        {"capsule cap", {20, 4, 5}, {0, -1, 0}, 2.5f, {0, 1, 0}},
    };
    for (SCase const & c : arrCases)
    {
        SCOPED_TRACE(c.m_pcName);
        NxRaycastHit Hit;
        // A miss ends the test here, since the checks below would otherwise read a hit that was
        // never filled in.
        ASSERT_NE(m_pScene->raycastClosestShape(NxRay(c.m_vecOrigin, c.m_vecDir), NX_ALL_SHAPES, Hit), nullptr);
        EXPECT_NEAR(Hit.distance, c.m_fDistance, 2e-6f);
        EXPECT_NEAR(Hit.worldNormal.x, c.m_vecNormal.x, 2e-6f);
        EXPECT_NEAR(Hit.worldNormal.y, c.m_vecNormal.y, 2e-6f);
        EXPECT_NEAR(Hit.worldNormal.z, c.m_vecNormal.z, 2e-6f);
    }
    // Past the capsule's cap and beside the box: nothing.
    EXPECT_FALSE(m_pScene->raycastAnyShape(NxRay(NxVec3(20, 1.6f, 0), NxVec3(0, 0, 1)), NX_ALL_SHAPES));
    // The capsule ends at y = 1.5 and the box at x = 11; both rays miss by 0.1.
    EXPECT_FALSE(m_pScene->raycastAnyShape(NxRay(NxVec3(11.1f, 0, 0), NxVec3(0, 0, 1)), NX_ALL_SHAPES));
}

TEST_F(PhysXQuery, AllShapesComeNearestFirstAndGroupsTriggersAndTheOptOutFlagFilter)
{
    // Created farthest first (z = 10, 8, 6, 4), so a nearest-first answer cannot simply be the
    // order of creation.
    for (int i = 0; i < 4; ++i)
        StaticBox(NxVec3(0, 0, NxReal(10 - 2 * i)), NxVec3(0.5f));
    // The trigger and the opted-out box both lie on the ray in front of the four others, so either
    // would raise the count and shift the first distance if it were not filtered.
    NxActor * pTrigger = StaticBox(NxVec3(0, 0, 1), NxVec3(0.25f), NX_TRIGGER_ENABLE);
    NxActor * pHidden  = StaticBox(NxVec3(0, 0, 3), NxVec3(0.25f), NX_SF_DISABLE_RAYCASTING);
    (void)pTrigger, (void)pHidden;
    CAllHits    All;
    NxRay const Ray(NxVec3(0, 0, -1), NxVec3(0, 0, 1));
    // From z = -1 the nearest front face, at z = 3.5, is 4.5 away; the others follow 2 m apart.
    EXPECT_EQ(m_pScene->raycastAllShapes(Ray, All, NX_ALL_SHAPES), 4u);
    ASSERT_EQ(All.m_arrHits.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(All.m_arrHits[i].distance, 4.5f + 2.0f * NxReal(i));
    // Group 2 only: none of the boxes is in it.
    m_pScene->getActors()[2]->getShapes()[0]->setGroup(2);
    CAllHits Group2;
    // The mask holds one bit per group, so 1 << 2 selects group 2 alone. One box has just been
    // moved there and the rest are still in group 0, hence a single hit.
    EXPECT_EQ(m_pScene->raycastAllShapes(Ray, Group2, NX_ALL_SHAPES, 1u << 2), 1u);
    // A group number of 32 or more is refused.
    m_pScene->getActors()[1]->getShapes()[0]->setGroup(40);
    // The refused call leaves the old group, 0, in place. A 32-bit mask would have no bit for
    // group 40.
    EXPECT_EQ(m_pScene->getActors()[1]->getShapes()[0]->getGroup(), 0);
}

TEST_F(PhysXQuery, ACapsuleSweepOntoTheMeshStopsAtTheExactFraction)
{
    NxActor * pMesh = StaticMesh(MakePlane(*m_pSDK, 10));
    // Its lowest point 0.42 above the plane, moved 1 m down.
    NxCapsule const c(NxVec3(0, 0.92f, 0), NxVec3(0, 1.92f, 0), 0.5f);
    NxSweepQueryHit Hit;
    CSweepHits      Report;
    ASSERT_EQ(m_pScene->linearCapsuleSweep(c, NxVec3(0, -1, 0), NX_SF_STATICS | NX_SF_DYNAMICS, this, 1, &Hit, &Report),
              1u);
    // t is a fraction of the motion, not a distance; the two agree here because the motion is 1 m
    // long.
    EXPECT_NEAR(Hit.t, 0.42f, 1e-4f);
    EXPECT_EQ(Hit.hitShape, pMesh->getShapes()[0]);
    // The pointer given to the sweep comes back in the hit; the fixture's own address serves as a
    // recognisable value.
    EXPECT_EQ(Hit.userData, this);
    EXPECT_EQ(Report.m_arrHits.size(), 1u);
    // Dynamic shapes only, or too short a move: nothing.
    EXPECT_EQ(m_pScene->linearCapsuleSweep(c, NxVec3(0, -1, 0), NX_SF_DYNAMICS, nullptr, 1, &Hit, nullptr), 0u);
    // A move of 0.4 ends 0.02 short of the plane.
    EXPECT_EQ(m_pScene->linearCapsuleSweep(c, NxVec3(0, -0.4f, 0), NX_SF_STATICS, nullptr, 1, &Hit, nullptr), 0u);
    // A box swept onto it.
    NxBox const Box(NxVec3(3, 1, 3), NxVec3(0.5f), NxMat33());
    // The box's underside is at 1 - 0.5 = 0.5, and 0.5 of a 2 m motion is t = 0.25.
    ASSERT_EQ(m_pScene->linearOBBSweep(Box, NxVec3(0, -2, 0), NX_SF_STATICS, nullptr, 1, &Hit, nullptr), 1u);
    EXPECT_NEAR(Hit.t, 0.25f, 1e-3f);
}

TEST_F(PhysXQuery, OverlapsAreExactOrBoundsOnlyAsAsked)
{
    NxActor * pSphere = StaticSphere(NxVec3(0, 0, 0), 1.0f);
    // A small sphere in the corner of the big one's bounds but outside it.
    NxSphere const Corner(NxVec3(0.9f, 0.9f, 0.9f), 0.1f);
    NxShape *      arrShapes[4];
    // The last argument chooses the test: false compares bounds only, true the real shapes. The
    // small sphere's bounds start at 0.8, inside the big one's, which end at 1; but the centres
    // are 0.9 * sqrt(3) = 1.56 apart, more than the radii's sum of 1.1.
    EXPECT_EQ(m_pScene->overlapSphereShapes(Corner, NX_ALL_SHAPES, 4, arrShapes, nullptr, 0xFFFFFFFF, false), 1u);
    EXPECT_EQ(arrShapes[0], pSphere->getShapes()[0]);
    EXPECT_EQ(m_pScene->overlapSphereShapes(Corner, NX_ALL_SHAPES, 4, arrShapes, nullptr, 0xFFFFFFFF, true), 0u);
    EXPECT_FALSE(m_pScene->checkOverlapSphere(Corner));
    // The pairs from here on lie just either side of contact with the unit sphere. This one
    // reaches in to x = 0.95; the capsule at y = 1.2 stops at 1.1, and the boxes' undersides are
    // at 0.9 and 1.1.
    EXPECT_TRUE(m_pScene->checkOverlapSphere(NxSphere(NxVec3(1.05f, 0, 0), 0.1f)));
    EXPECT_TRUE(m_pScene->checkOverlapCapsule(NxCapsule(NxVec3(-3, 0.5f, 0), NxVec3(3, 0.5f, 0), 0.1f)));
    EXPECT_FALSE(m_pScene->checkOverlapCapsule(NxCapsule(NxVec3(-3, 1.2f, 0), NxVec3(3, 1.2f, 0), 0.1f)));
    EXPECT_TRUE(m_pScene->checkOverlapOBB(NxBox(NxVec3(0, 1.4f, 0), NxVec3(0.5f), NxMat33())));
    EXPECT_FALSE(m_pScene->checkOverlapOBB(NxBox(NxVec3(0, 1.6f, 0), NxVec3(0.5f), NxMat33())));
    NxBounds3 b;
    b.include(NxVec3(0.5f, 0.5f, 0.5f)), b.include(NxVec3(2, 2, 2));
    // The nearest corner, (0.5, 0.5, 0.5), is 0.87 from the centre and so inside the sphere.
    EXPECT_TRUE(m_pScene->checkOverlapAABB(b));
    EXPECT_FALSE(m_pScene->checkOverlapSphere(Corner, NX_DYNAMIC_SHAPES));
    // NaN input finds nothing.
    EXPECT_FALSE(m_pScene->checkOverlapSphere(NxSphere(NxVec3(std::nanf(""), 0, 0), 1)));
}

TEST_F(PhysXQuery, OverlapListingsStopAtTheirRoom)
{
    for (int i = 0; i < 10; ++i)
        StaticBox(NxVec3(NxReal(i), 0, 0), NxVec3(0.25f));
    NxShape * arrShapes[3];
    NxBounds3 b;
    b.include(NxVec3(-1, -1, -1)), b.include(NxVec3(20, 1, 1));
    // The bounds take in all ten boxes but the array holds three. The result counts the entries
    // written, not the shapes found.
    EXPECT_EQ(m_pScene->overlapAABBShapes(b, NX_ALL_SHAPES, 3, arrShapes, nullptr, 0xFFFFFFFF, true), 3u);
    // In creation order.
    EXPECT_EQ(arrShapes[0], m_pScene->getActors()[0]->getShapes()[0]);
    EXPECT_EQ(arrShapes[2], m_pScene->getActors()[2]->getShapes()[0]);
}

TEST_F(PhysXQuery, ShapesAnswerTheirWorldGeometry)
{
    NxActor *        pCapsule = StaticCapsule(NxVec3(1, 2, 3), 0.5f, 2.0f);
    NxCapsuleShape * c        = pCapsule->getShapes()[0]->asCapsule();
    ASSERT_NE(c, nullptr);
    NxCapsule World;
    c->getWorldCapsule(World);
    // Centre y = 2 with half the height, 1, either way; p0 is the lower end. The world bounds
    // below add the radius to this segment.
    EXPECT_EQ(World.p0, NxVec3(1, 1, 3));
    EXPECT_EQ(World.p1, NxVec3(1, 3, 3));
    EXPECT_EQ(pCapsule->getShapes()[0]->asBox(), nullptr);
    NxBounds3 b;
    c->getWorldBounds(b);
    EXPECT_NEAR(b.min.y, 0.5f, 1e-5f);
    EXPECT_NEAR(b.max.x, 1.5f, 1e-5f);
    NxActor *             pMesh = StaticMesh(MakePlane(*m_pSDK, 10, 1));
    NxTriangleMeshShape * m     = pMesh->getShapes()[0]->asTriangleMesh();
    ASSERT_NE(m, nullptr);
    NxBounds3 Query;
    Query.include(NxVec3(4, 0, -6)), Query.include(NxVec3(5, 2, -5));
    NxU32 arrTriangles[4];
    // The square lies wholly on the x > z side, over triangle 0 alone; triangle 1 is listed too
    // because only bounds are compared.
    ASSERT_EQ(m->overlapAABBTriangles(Query, arrTriangles, 4), 2u); // both triangles' bounds span the square
    NxVec3 a, bb, cc;
    EXPECT_TRUE(m->getTriangle(0, a, bb, cc));
    EXPECT_EQ(a, NxVec3(-10, 1, -10));
    // The mesh has two triangles, so 2 is the first index out of range, and it is answered with
    // false.
    EXPECT_FALSE(m->getTriangle(2, a, bb, cc));
}

TEST_F(PhysXQuery, CapsuleAndBoxSweepsOntoABoxStopAtTheExactFraction)
{
    // A 4 x 1 x 4 m box, its top face at y = 0.5, rotated a quarter turn
    // about y in some cases (a box's answer must not depend on its frame).
    NxReal const fRoot2 = std::sqrt(2.0f);
    // Quaternions are given as x, y, z, w with the sine and cosine of half the angle: 45 degrees
    // for the quarter turn, 22.5 for the eighth.
    NxQuat const QuarterY(0, std::sqrt(0.5f), 0, std::sqrt(0.5f));
    NxQuat const EighthZ(0, 0, std::sin(0.3926990817f), std::cos(0.3926990817f));
    // Fractions are the gap divided by the motion's length. Side face: 3.1 - 2 - 0.5 = 0.6 of 2 m
    // gives 0.3. Top edge: the capsule's lower end is sqrt(2) from the edge, less the radius 0.5,
    // over a motion of 2 * sqrt(2). Box on its edge: it reaches 0.5 * sqrt(2) below its centre,
    // which starts 1.5 above the top face.
    struct SCase
    {
        char const * m_pcName;
        bool         m_bCapsule;
        NxVec3       m_vecFrom; // capsule: the lower end of a vertical 1 m segment; box: the centre
        NxQuat       m_Rot;     // the swept box's rotation
        NxVec3       m_vecMotion;
        // The target is square in x and z, so a quarter turn maps it onto itself and the expected
        // answer stays the same.
        bool         m_bTurnTarget;
        NxReal       m_fT; // -1: no hit
        NxVec3       m_vecNormal;
    } const arrCases[] = {
        {"a capsule dropped onto the top face", true, NxVec3(0.3f, 1.42f, -0.7f), NxQuat(), NxVec3(0, -1, 0), false,
         0.42f, NxVec3(0, 1, 0)},
        {"the same onto the turned box", true, NxVec3(0.3f, 1.42f, -0.7f), NxQuat(), NxVec3(0, -1, 0), true, 0.42f,
         NxVec3(0, 1, 0)},
        {"a capsule moved into a side face", true, NxVec3(3.1f, 0, 0), NxQuat(), NxVec3(-2, 0, 0), false, 0.3f,
         NxVec3(1, 0, 0)},
        {"a capsule onto the top edge at 45 degrees", true, NxVec3(3, 1.5f, 0), NxQuat(), NxVec3(-2, -2, 0), false,
         (fRoot2 - 0.5f) / (2 * fRoot2), NxVec3(1 / fRoot2, 1 / fRoot2, 0)},
        {"a capsule passing beside it", true, NxVec3(2.6f, 0, 0), NxQuat(), NxVec3(0, 0, 5), false, -1, NxVec3()},
        {"a capsule already touching it", true, NxVec3(0, 0.8f, 0), NxQuat(), NxVec3(0, -1, 0), false, 0, NxVec3()},
        {"a box dropped onto the top face", false, NxVec3(0.5f, 1.6f, 0.5f), NxQuat(), NxVec3(0, -2, 0), false, 0.3f,
         NxVec3(0, 1, 0)},
        {"the same onto the turned box", false, NxVec3(0.5f, 1.6f, 0.5f), NxQuat(), NxVec3(0, -2, 0), true, 0.3f,
         NxVec3(0, 1, 0)},
        {"a box turned a quarter about y", false, NxVec3(0, 2, 0), QuarterY, NxVec3(0, -2, 0), false, 0.5f,
         NxVec3(0, 1, 0)},
        {"a box standing on an edge (an eighth turn about z)", false, NxVec3(0, 2, 0), EighthZ, NxVec3(0, -2, 0), false,
         (1.5f - 0.5f * fRoot2) / 2, NxVec3(0, 1, 0)},
        {"a box passing over it", false, NxVec3(0, 1.01f, 0), NxQuat(), NxVec3(5, 0, 0), false, -1, NxVec3()},
    };
    for (SCase const & c : arrCases)
    {
        SCOPED_TRACE(c.m_pcName);
        NxBoxShapeDesc Shape;
        Shape.dimensions = NxVec3(2, 0.5f, 2);
        NxActorDesc Actor;
        if (c.m_bTurnTarget)
            Actor.globalPose.M = NxMat33(QuarterY);
        Actor.pushShape(&Shape);
        NxActor * pBox = m_pScene->createActor(Actor);
        ASSERT_NE(pBox, nullptr);
        NxSweepQueryHit Hit;
        NxU32           n = 0;
        if (c.m_bCapsule)
            n = m_pScene->linearCapsuleSweep(NxCapsule(c.m_vecFrom, c.m_vecFrom + NxVec3(0, 1, 0), 0.5f), c.m_vecMotion,
                                             NX_SF_STATICS, nullptr, 1, &Hit, nullptr);
        else
            n = m_pScene->linearOBBSweep(NxBox(c.m_vecFrom, NxVec3(0.5f), NxMat33(c.m_Rot)), c.m_vecMotion,
                                         NX_SF_STATICS, nullptr, 1, &Hit, nullptr);
        // The sign of m_fT picks the checks: negative expects no hit, 0 a hit whose normal is not
        // compared, and positive a hit with its normal.
        if (c.m_fT < 0)
            EXPECT_EQ(n, 0u);
        else
        {
            ASSERT_EQ(n, 1u);
            EXPECT_FLOAT_EQ(Hit.t, c.m_fT);
            EXPECT_EQ(Hit.hitShape, pBox->getShapes()[0]);
            if (c.m_fT > 0)
            {
                EXPECT_NEAR(Hit.normal.x, c.m_vecNormal.x, 1e-5f);
                EXPECT_NEAR(Hit.normal.y, c.m_vecNormal.y, 1e-5f);
                EXPECT_NEAR(Hit.normal.z, c.m_vecNormal.z, 1e-5f);
            }
        }
        // Each case builds its own target, so the old one has to go; otherwise the next sweep
        // would find two boxes in the same place.
        m_pScene->releaseActor(*pBox);
    }
}

// A capsule that starts in a box: the sweep meets it at once (t 0), and its
// normal tells the way out that a walker standing in the box is pushed
// along: from the box towards the capsule's axis, or against the motion
// when the axis itself is in the box; whichever way the capsule moves.
TEST_F(PhysXQuery, ACapsuleSweepStartingInABoxMeetsItAtOnceWithTheWayOut)
{
    // The side face is at x = 2 and the capsule reaches 2.3 - 0.5 = 1.8, hence 0.2 in; its normal
    // stays +x for all three motions. In the last case the axis at x = 0.5 runs through the box,
    // so the normal is the reversed motion, scaled to unit length: (0, 0, 2) gives (0, 0, -1).
    struct SCase
    {
        char const * m_pcName;
        NxVec3       m_vecFrom; // the lower end of a vertical 1 m segment, radius 0.5
        NxVec3       m_vecMotion;
        NxVec3       m_vecNormal;
    } const arrCases[] = {
        {"standing 0.2 in the side face, moving in", NxVec3(2.3f, -0.5f, 0), NxVec3(-1, 0, 0), NxVec3(1, 0, 0)},
        {"standing 0.2 in the side face, moving out", NxVec3(2.3f, -0.5f, 0), NxVec3(1, 0, 0), NxVec3(1, 0, 0)},
        {"standing 0.2 in the side face, moving along it", NxVec3(2.3f, -0.5f, 0), NxVec3(0, 0, 1), NxVec3(1, 0, 0)},
        {"the axis in the box", NxVec3(0.5f, -0.4f, 0), NxVec3(0, 0, 2), NxVec3(0, 0, -1)},
    };
    NxBoxShapeDesc Shape;
    Shape.dimensions = NxVec3(2, 0.5f, 2);
    NxActorDesc Actor;
    Actor.pushShape(&Shape);
    // One box serves all the cases, as a sweep only asks a question and moves nothing.
    NxActor * pBox = m_pScene->createActor(Actor);
    ASSERT_NE(pBox, nullptr);
    for (SCase const & c : arrCases)
    {
        SCOPED_TRACE(c.m_pcName);
        NxSweepQueryHit Hit;
        NxU32 const     n = m_pScene->linearCapsuleSweep(NxCapsule(c.m_vecFrom, c.m_vecFrom + NxVec3(0, 1, 0), 0.5f),
                                                         c.m_vecMotion, NX_SF_STATICS, nullptr, 1, &Hit, nullptr);
        ASSERT_EQ(n, 1u);
        // Compared exactly: a start in overlap has to give 0 itself, not a small fraction.
        EXPECT_EQ(Hit.t, 0.0f);
        EXPECT_EQ(Hit.hitShape, pBox->getShapes()[0]);
        EXPECT_NEAR(Hit.normal.x, c.m_vecNormal.x, 1e-5f);
        EXPECT_NEAR(Hit.normal.y, c.m_vecNormal.y, 1e-5f);
        EXPECT_NEAR(Hit.normal.z, c.m_vecNormal.z, 1e-5f);
    }
    m_pScene->releaseActor(*pBox);
}
