// Flight paths: the ballistic step (drag, the stop speed, gravity), the
// ballistic aim (the flat trajectory, out of reach, the lead of a moving
// target), the seeking step towards its target, and the bit-for-bit
// comparison.

#include <gtest/gtest.h>

#include <cmath>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/animation2/ts_animation2admin.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/animation2/ts_animationactorfactory.h"
#include "engine/components/resource/ts_motionactorresource2.h"
#include "engine/components/resource/ts_resourcemodule2.h"
#include "engine/components/resource/ts_resourcestream2.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/ts_resourcetesting.h"
#include "game/combat/ts_flightpath.h"
#include "game/world/ts_world.h"
#include "tools/sampleworld/ts_sampleworldwriter.h"
#include "ts_actortesting.h"
#include "ts_gametesting.h"

namespace
{
    // One thirtieth of a second, so thirty steps make one second of flight.
    constexpr TSF32 g_fFlightStep = 0.033333335f;

    // A ballistic path with the parameters given.
    gCFlightPathBallistic FlightBallistic(TSF32 a_fLoss, TSF32 a_fStop, TSF32 a_fGravity)
    {
        gCFlightPathBallistic Path;
        Path.AccessVelocityLoss()         = a_fLoss;
        Path.AccessDeactivationVelocity() = a_fStop;
        Path.AccessGravity()              = a_fGravity;
        return Path;
    }

    // Flies a shot of the direction and speed (no drag) in small steps and
    // answers the nearest it came to the target, in centimetres.
    TSF32 FlightMissDistance(gCFlightPathBallistic & a_Path, bCVector const & a_vecDirection, TSF32 a_fSpeed,
                             bCVector const & a_vecFrom, bCVector const & a_vecTo)
    {
        // The best distance starts at the launch point, so a shot that flies away from the target
        // answers the starting distance, not zero.
        bCVector vecPosition = a_vecFrom;
        bCVector vecVelocity = a_vecDirection * a_fSpeed;
        TSF32    fBest       = (a_vecTo - vecPosition).GetMagnitude();
        // Velocities are in metres per second and positions in centimetres, so a shot at 25 m/s
        // covers about 1.25 cm per step. That is fine enough to sample a 5 cm tolerance. The cap
        // of 20000 steps allows ten seconds of flight, and a step that answers false ends the loop
        // early.
        for (int i = 0; i < 20000 && a_Path.MoveProjectile(vecPosition, vecVelocity, 0.0005f); ++i)
        {
            TSF32 const fDistance = (a_vecTo - vecPosition).GetMagnitude();
            fBest                 = fDistance < fBest ? fDistance : fBest;
        }
        return fBest;
    }
} // namespace

TEST(FlightPath, TheClassesStartWithTheirDesignerDefaultsAndStreamNoOwnBlock)
{
    // The object is made from its class name through the property system, so this also needs the
    // class to be registered there. The values read below are then what construction alone leaves.
    bCObjectBase * pBallistic = bCPropertyObjectTypeBase::QueryNewObject("gCFlightPathBallistic");
    ASSERT_NE(pBallistic, nullptr);
    auto * pPath = static_cast<gCFlightPathBallistic *>(pBallistic);
    EXPECT_EQ(pPath->GetVelocityLoss(), 0.1f);
    EXPECT_EQ(pPath->GetDeactivationVelocity(), 0.01f);
    EXPECT_EQ(pPath->GetGravity(), 9.81f);
    EXPECT_EQ(pPath->GetVersion(), 201);
    bCMemoryStream Own;
    EXPECT_TRUE(pPath->OnWrite(Own));
    EXPECT_EQ(Own.GetSize(), 0u);
    // Destroy clears the parameters to zero and does not bring the defaults back. The object
    // itself stays alive and readable until the delete below.
    pPath->Destroy();
    EXPECT_EQ(pPath->GetVelocityLoss(), 0.0f);
    EXPECT_EQ(pPath->GetGravity(), 0.0f);
    delete pBallistic;

    // The base class is a neutral path: a step succeeds without touching position or velocity, and
    // the aim is refused with the output left alone. The distinct numbers in the vectors make any
    // stray write visible.
    gCFlightPathBase Base;
    bCVector         vecPosition(1.0f, 2.0f, 3.0f);
    bCVector         vecVelocity(4.0f, 5.0f, 6.0f);
    bCVector         vecDirection(7.0f, 8.0f, 9.0f);
    EXPECT_TRUE(Base.MoveProjectile(vecPosition, vecVelocity, g_fFlightStep));
    EXPECT_TRUE(vecPosition == bCVector(1.0f, 2.0f, 3.0f) && vecVelocity == bCVector(4.0f, 5.0f, 6.0f));
    EXPECT_FALSE(Base.FindInitialDirection(vecDirection, 10.0f, vecPosition, vecVelocity, bCVector(0.0f)));
    EXPECT_TRUE(vecDirection == bCVector(7.0f, 8.0f, 9.0f));
}

TEST(FlightPath, ABallisticStepLosesSpeedToDragThenFallsAndMovesAHundredTimesTheVelocity)
{
    gCFlightPathBallistic Path = FlightBallistic(0.1f, 0.0f, 0.0f);
    bCVector              vecPosition(0.0f);
    bCVector              vecVelocity(0.0f, 0.0f, 10.0f);
    // With neither gravity nor a stop speed, drag is the sole influence: each step multiplies the
    // speed by 1 - 0.1 / 30, about 0.99667.
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(Path.MoveProjectile(vecPosition, vecVelocity, g_fFlightStep));
    // (1 - 0.1 / 30)^30: about 9.5 % of the speed goes in a second.
    EXPECT_NEAR(vecVelocity.GetZ(), 10.0 * std::pow(1.0 - 0.1 / 30.0, 30.0), 1e-4);
    // 0.0952 is the continuous loss 1 - e^-0.1. Thirty discrete steps lose about 0.0953, and the
    // tolerance covers the difference.
    EXPECT_NEAR(1.0f - vecVelocity.GetZ() / 10.0f, 0.0952f, 1e-3f);

    // Gravity acts on the slowed velocity, and the step uses the new velocity.
    Path        = FlightBallistic(0.1f, 0.0f, 9.81f);
    // Position and velocity belong to the caller and are changed in place, so both are set afresh
    // for the second flight.
    vecPosition = bCVector(0.0f);
    vecVelocity = bCVector(0.0f, 0.0f, 30.0f);
    ASSERT_TRUE(Path.MoveProjectile(vecPosition, vecVelocity, g_fFlightStep));
    // Forward speed drops from 30 to 29.9, and the fall is about -0.327. The fall carries no drag,
    // because the shot had no vertical speed when drag was applied; with gravity first it would
    // come out near -0.326.
    TSF32 const fForward = 30.0f - 30.0f * 0.1f * g_fFlightStep;
    TSF32 const fDown    = -g_fFlightStep * 9.81f;
    EXPECT_FLOAT_EQ(vecVelocity.GetZ(), fForward);
    EXPECT_FLOAT_EQ(vecVelocity.GetY(), fDown);
    // About 99.67 cm forward and 1.09 cm down. Moving by the old velocity would give 100 cm
    // forward and no drop at all.
    EXPECT_FLOAT_EQ(vecPosition.GetZ(), fForward * 100.0f * g_fFlightStep);
    EXPECT_FLOAT_EQ(vecPosition.GetY(), fDown * 100.0f * g_fFlightStep);
}

TEST(FlightPath, ABallisticShotStopsInMidAirOnceItsSquaredSpeedIsNotAboveTheStopSpeed)
{
    struct SCase
    {
        // The speed is squared before it is compared with the parameter: 0.09 gives 0.0081, which
        // is not above 0.01, while 0.11 gives 0.0121, which is.
        TSF32 m_fSpeed;
        bool  m_bMoves;
    };
    // The default 0.01 stops a shot at 0.1 m/s or less.
    SCase const arrCases[] = {{0.09f, false}, {0.0f, false}, {0.11f, true}, {20.0f, true}};
    for (SCase const & Case : arrCases)
    {
        // Gravity stays on to pin the order of the step. From rest, one step of gravity alone
        // would give about 0.327 m/s, squared 0.107 and so above the limit; the shot at speed 0 is
        // still refused, so the check has to come before gravity.
        gCFlightPathBallistic Path = FlightBallistic(0.0f, 0.01f, 9.81f);
        bCVector              vecPosition(5.0f, 6.0f, 7.0f);
        bCVector              vecVelocity(0.0f, 0.0f, Case.m_fSpeed);
        EXPECT_EQ(Path.MoveProjectile(vecPosition, vecVelocity, g_fFlightStep) != 0, Case.m_bMoves) << Case.m_fSpeed;
        if (!Case.m_bMoves)
        {
            EXPECT_TRUE(vecPosition == bCVector(5.0f, 6.0f, 7.0f)) << "a stopped shot is not moved";
        }
    }
}

TEST(FlightPath, TheBallisticAimFindsTheFlatTrajectoryAndRefusesWhatItCannotReach)
{
    // Each shot starts at the origin and the target stands still, so no lead enters these results.
    bCVector const vecFrom(0.0f, 0.0f, 0.0f);
    bCVector const vecStill(0.0f);
    struct SCase
    {
        char const * m_pcWhat;
        TSF32        m_fLoss, m_fGravity, m_fSpeed;
        bCVector     m_vecTo;
        bool         m_bFound;
    };
    // At 10 m/s and a gravity of 10 the flat range is v * v / g = 10 m, or 1000 cm. The limit
    // itself counts as out of reach, hence false at 1000 and 1100 but true at 900. The drag case
    // lies well inside that range at 500 cm, so its refusal comes from the drag.
    SCase const arrCases[] = {
        {"with drag", 0.1f, 10.0f, 10.0f, bCVector(500.0f, 0.0f, 0.0f), false},
        {"straight above", 0.0f, 10.0f, 10.0f, bCVector(0.0f, 500.0f, 0.0f), false},
        {"exactly at the maximum range", 0.0f, 10.0f, 10.0f, bCVector(1000.0f, 0.0f, 0.0f), false},
        {"beyond the range", 0.0f, 10.0f, 10.0f, bCVector(0.0f, 0.0f, 1100.0f), false},
        {"inside the range", 0.0f, 10.0f, 10.0f, bCVector(0.0f, 0.0f, 900.0f), true},
        {"above and ahead", 0.0f, 9.81f, 25.0f, bCVector(1500.0f, 300.0f, 800.0f), true},
        {"below and ahead", 0.0f, 9.81f, 25.0f, bCVector(-1200.0f, -400.0f, 300.0f), true},
        {"a speed of 0 without gravity", 0.0f, 0.0f, 0.0f, bCVector(100.0f, 0.0f, 0.0f), false},
        {"a speed that is not finite", 0.0f, 0.0f, NAN, bCVector(100.0f, 0.0f, 0.0f), false},
    };
    for (SCase const & Case : arrCases)
    {
        // A stop speed of 0 keeps the check flight below from being ended by slowness near the top
        // of its arc.
        gCFlightPathBallistic Path = FlightBallistic(Case.m_fLoss, 0.0f, Case.m_fGravity);
        // The starting vector is about 13.9 long, so the unit length check cannot pass unless the
        // aim has written its result.
        bCVector              vecDirection(7.0f, 8.0f, 9.0f);
        bool const            bFound =
            Path.FindInitialDirection(vecDirection, Case.m_fSpeed, vecFrom, Case.m_vecTo, vecStill) != 0;
        EXPECT_EQ(bFound, Case.m_bFound) << Case.m_pcWhat;
        if (!bFound)
            continue;
        // The direction must have unit length because the launch multiplies it by the speed.
        EXPECT_NEAR(vecDirection.GetMagnitude(), 1.0f, 1e-5f) << Case.m_pcWhat;
        // The same path object flies the shot it aimed, so aim and step are checked against each
        // other under the same gravity.
        EXPECT_LT(FlightMissDistance(Path, vecDirection, Case.m_fSpeed, vecFrom, Case.m_vecTo), 5.0f)
            << Case.m_pcWhat << ": the shot passes the target";
    }
    // Of the two angles that reach the target the flat one is taken.
    gCFlightPathBallistic Path = FlightBallistic(0.0f, 0.0f, 10.0f);
    // For 900 cm the angles satisfy sin(2a) = 10 * 9 / 100 = 0.9, which gives about 32 and 58
    // degrees. The vertical part is the sine of the angle, about 0.53 or 0.85, and the bound at
    // 0.707 separates the two.
    bCVector              vecDirection;
    ASSERT_TRUE(Path.FindInitialDirection(vecDirection, 10.0f, vecFrom, bCVector(0.0f, 0.0f, 900.0f), vecStill));
    EXPECT_GT(vecDirection.GetY(), 0.0f);
    EXPECT_LT(vecDirection.GetY(), std::sin(g_fPIDiv4)) << "below 45 degrees";
}

TEST(FlightPath, AMovingTargetIsAimedAtOnceMoreWhereTheFirstSolutionsFlightTimeTakesIt)
{
    bCVector const vecFrom(0.0f);
    bCVector const vecTo(0.0f, 0.0f, 1000.0f);
    bCVector const vecMoving(200.0f, 0.0f, 0.0f); // world units per second
    // Without gravity the flight time is the distance over the speed.
    gCFlightPathBallistic Straight = FlightBallistic(0.0f, 0.0f, 0.0f);
    bCVector              vecDirection;
    ASSERT_TRUE(Straight.FindInitialDirection(vecDirection, 10.0f, vecFrom, vecTo, bCVector(0.0f)));
    EXPECT_TRUE(vecDirection == bCVector(0.0f, 0.0f, 1.0f));
    ASSERT_TRUE(Straight.FindInitialDirection(vecDirection, 10.0f, vecFrom, vecTo, vecMoving));
    // The target drifts 200 cm in that second, so the aim goes to (200, 0, 1000), about (0.196, 0,
    // 0.981) as a unit vector. That point is 1019.8 cm away and would take slightly longer to
    // reach, but the time is not refined again.
    bCVector const vecLead = (vecTo + vecMoving * 1.0f).GetNormalized(); // 1000 cm at 10 m/s: one second
    EXPECT_NEAR(vecDirection.GetX(), vecLead.GetX(), 1e-6f);
    EXPECT_NEAR(vecDirection.GetZ(), vecLead.GetZ(), 1e-6f);

    // With gravity the lead uses the later time at which the first solution
    // passes the target's height.
    gCFlightPathBallistic Path = FlightBallistic(0.0f, 0.0f, 9.81f);
    bCVector              vecStillAim;
    ASSERT_TRUE(Path.FindInitialDirection(vecStillAim, 20.0f, vecFrom, vecTo, bCVector(0.0f)));
    // The aim for the standing target supplies the climb speed, about 2.47 m/s here. Launch and
    // target share one height, so both terms of the time are equal and add up to 2 * fUp / 9.81,
    // about 0.50 s, a lead of roughly 101 cm.
    TSF32 const fUp   = vecStillAim.GetY() * 20.0f;
    TSF32 const fTime = fUp / 9.81f + std::sqrt(fUp * fUp / (9.81f * 9.81f));
    bCVector    vecExpected;
    // The expected aim comes from the same function, given the target already moved by hand and a
    // target velocity of zero. A match therefore means one correction and no further iteration.
    ASSERT_TRUE(Path.FindInitialDirection(vecExpected, 20.0f, vecFrom, vecTo + vecMoving * fTime, bCVector(0.0f)));
    ASSERT_TRUE(Path.FindInitialDirection(vecDirection, 20.0f, vecFrom, vecTo, vecMoving));
    // Guards against a lead that is silently ignored, which would simply repeat the first aim.
    EXPECT_FALSE(vecDirection == vecStillAim);
    EXPECT_NEAR(vecDirection.GetX(), vecExpected.GetX(), 1e-5f);
    EXPECT_NEAR(vecDirection.GetY(), vecExpected.GetY(), 1e-5f);
    EXPECT_NEAR(vecDirection.GetZ(), vecExpected.GetZ(), 1e-5f);
}

TEST(FlightPath, PathsCompareTheirClassAndEveryParameterBitForBit)
{
    gCFlightPathBallistic A = FlightBallistic(0.1f, 0.01f, 9.81f);
    gCFlightPathBallistic B = A;
    EXPECT_TRUE(A == B);
    // A single differing parameter is enough to make two paths unequal.
    B.AccessGravity() = 9.8f;
    EXPECT_FALSE(A == B);
    // Bits, not values: -0 differs from 0, and a NaN equals the same NaN.
    A = FlightBallistic(0.0f, 0.0f, 0.0f);
    B = FlightBallistic(-0.0f, 0.0f, 0.0f);
    EXPECT_FALSE(A == B);
    // An ordinary float comparison would call a NaN unequal even to its own copy, so this passes
    // only with a comparison of the bits.
    A.AccessGravity() = NAN;
    B                 = A;
    EXPECT_TRUE(A == B);
    gCFlightPathBase Base;
    EXPECT_FALSE(Base == A) << "another class";
    gCFlightPathSeeking Seeking;
    gCFlightPathSeeking Other;
    EXPECT_TRUE(Seeking == Other);
}

namespace
{
    // A seeking path reads the position of a live entity, so these tests need a running game with
    // a world. The fixture provides one, plus a target placed on the X axis, at right angles to
    // the shots, which start along Z.
    class FlightPathSeeking : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The order matters: the game must run before the sample world is written, and the
            // world must exist before it is started by name. A fatal failure here keeps the test
            // body from running.
            ASSERT_EQ(m_Game.Start(""), bEResult_Ok);
            ASSERT_TRUE(g_WriteSampleWorld());
            ASSERT_NE(m_Game.App().StartWorld(bCString("Projects"), bCString("K4_Startup")), nullptr);
            m_pTarget = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
            ASSERT_NE(m_pTarget, nullptr);
            bCMatrix matPlace;
            matPlace.SetIdentity();
            matPlace.ModifyTranslation(bCVector(1000.0f, 0.0f, 0.0f));
            m_pTarget->SetToWorldMatrix(matPlace);
        }

        CGameSandbox      m_Game;
        eCDynamicEntity * m_pTarget = nullptr;
    };
} // namespace

TEST_F(FlightPathSeeking, ASeekingStepTurnsFullyTowardsTheTargetKeepingItsSpeedAndStopsWithoutOne)
{
    // A new path has no target; its step answers false and leaves the position alone.
    gCFlightPathSeeking Path;
    bCVector            vecPosition(0.0f, 0.0f, 0.0f);
    bCVector            vecVelocity(0.0f, 0.0f, 10.0f);
    EXPECT_FALSE(Path.MoveProjectile(vecPosition, vecVelocity, g_fFlightStep)) << "no target";
    EXPECT_TRUE(vecPosition == bCVector(0.0f));

    eCEntityProxy Target;
    Target.SetEntity(m_pTarget);
    Path.SetTargetEntity(Target);
    // The centre is read before the step and serves as the expected aim. The shot starts at the
    // origin, so the direction to the target is this position normalised.
    bCVector const vecAim = m_pTarget->GetWorldNodeSphere().GetPosition();
    ASSERT_TRUE(Path.MoveProjectile(vecPosition, vecVelocity, g_fFlightStep));
    bCVector const vecToward = (vecAim - bCVector(0.0f)).GetNormalizedSafe();
    EXPECT_NEAR(vecVelocity.GetMagnitude(), 10.0f, 1e-5f) << "the speed stays";
    // The velocity pointed along Z, so matching the full direction after one step rules out a
    // gradual turn.
    EXPECT_NEAR(vecVelocity.GetX(), vecToward.GetX() * 10.0f, 1e-5f);
    EXPECT_NEAR(vecVelocity.GetZ(), vecToward.GetZ() * 10.0f, 1e-5f);
    EXPECT_NEAR(vecPosition.GetX(), vecVelocity.GetX() * 100.0f * g_fFlightStep, 1e-4f);

    bCVector vecDirection;
    // The initial direction is the straight line between the two points passed in: (0, 300, 400)
    // over its length 500 gives (0, 0.6, 0.8). The speed of 0 and the target's velocity do not
    // change it, and neither does the target entity, which lies along X.
    EXPECT_TRUE(
        Path.FindInitialDirection(vecDirection, 0.0f, bCVector(0.0f), bCVector(0.0f, 300.0f, 400.0f), bCVector(50.0f)));
    EXPECT_NEAR(vecDirection.GetY(), 0.6f, 1e-6f);
    EXPECT_NEAR(vecDirection.GetZ(), 0.8f, 1e-6f);

    // Destroy drops the target, so the path is back in the state in which a step is refused.
    Path.Destroy();
    EXPECT_FALSE(Path.GetTargetEntity().IsEntityIDValid());
    EXPECT_FALSE(Path.MoveProjectile(vecPosition, vecVelocity, g_fFlightStep));
}

// A target whose skeleton has the spine bone is aimed at that bone, not at
// the centre of its node's sphere; a skeleton without it keeps the centre.
TEST_F(FlightPathSeeking, ATargetWithTheSpineBoneIsAimedAtTheBone)
{
    eCResourceModule2 * pResources = eCResourceModule2::GetInstance();
    ASSERT_NE(pResources, nullptr);
    ASSERT_NE(eCAnimation2Admin::GetInstance(), nullptr);
    ASSERT_TRUE(AnimKit::IsSystemStarted());
    pResources->SetImmediateMode(true);
    // The two skeletons differ in the name of their second bone alone. The second name is a near
    // miss, so a match on just the beginning of the name would show up as a wrong aim.
    struct SSkeleton
    {
        char const * m_pcActor;
        char const * m_pcBone;
    } const arrSkeletons[] = {{"seek_spine", "Bone_Spine_Spine_1"}, {"seek_other", "Bone_Spine_Spine_2"}};
    for (SSkeleton const & Skeleton : arrSkeletons)
    {
        auto * pActor = AnimKit::New<AnimKit::Actor>(AnimKit::MemoryCategory_Default);
        pActor->AddNode("Bone_Root", -1, AnimKit::Vec3(0.0f, 0.0f, 0.0f));
        // The bone hangs off node 0, the root, 120 units up, which sets it apart from the entity's
        // origin.
        pActor->AddNode(Skeleton.m_pcBone, 0, AnimKit::Vec3(0.0f, 120.0f, 0.0f));
        ASSERT_TRUE(pActor->Finalize());
        // The actor is turned into bytes of its own before it is deleted, so the resource below is
        // saved from this copy.
        std::vector<TSU8> const arrBytes = g_ActorDataBlock(*pActor);
        AnimKit::Delete(pActor);
        eCMotionActorResource2 Resource;
        eCResource2TestAccess::SetName(Resource, Skeleton.m_pcActor);
        eCResourceOutputStream2 Data;
        Data.Write(arrBytes.data(), static_cast<TSU32>(arrBytes.size()));
        ASSERT_TRUE(eCResource2TestAccess::Save(
            Resource, bCString("#K4:/data/compiled/") + Skeleton.m_pcActor + "._xmac", "", SRKFileTime{}, Data));
    }
    // The actor files were written after the game had started, so the directory is mounted again
    // before the first lookup by name.
    ASSERT_TRUE(CFXVirtualFileSystem::GetInstance().RemountDirectory(
        bCString("#K4:/data/compiled"), m_Game.Files().PathText("data/compiled"), RK_MOUNT_NO_WATCH));

    for (SSkeleton const & Skeleton : arrSkeletons)
    {
        bool const        bSpine  = std::string(Skeleton.m_pcBone) == "Bone_Spine_Spine_1";
        eCDynamicEntity * pTarget = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
        ASSERT_NE(pTarget, nullptr);
        pTarget->SetWorldPosition(bCVector(1000.0f, 0.0f, 0.0f));
        auto * pAnimation = new eCAnimation_PS;
        pAnimation->PostInitializeProperties();
        pAnimation->Create();
        pAnimation->SetResourceFilePath(bCString(Skeleton.m_pcActor));
        ASSERT_TRUE(pTarget->AddPropertySet(pAnimation));
        // Gives up the creating reference once the entity has taken the property set; the pointer
        // is still used below while the entity holds it.
        pAnimation->ReleaseReference();
        // The actor is loaded directly and registered as a master actor before the property set
        // requests its resources, so the animation can find it by then.
        eCMotionActorResource2 * pActor = eCResource2::GetMotionActor(bCString(Skeleton.m_pcActor));
        ASSERT_NE(pActor, nullptr);
        ASSERT_EQ(pActor->RequestData(eEResourceLoadMode_Direct), eEResourceState_Loaded);
        eCAnimationActorFactory::RegisterMasterActor(pActor->GetActor());
        ASSERT_TRUE(pAnimation->RequestResources());
        // Processes once with no time elapsed before the bone matrix is read.
        pAnimation->Process(0.0f, TSTrue);

        bCMatrix       matBone;
        TSBool const   bHasBone = pAnimation->GetBoneMatrix(bCString("Bone_Spine_Spine_1"), matBone);
        // The matrix is used just for the skeleton that has the bone; the other one expects the
        // centre of the sphere, as in the test above.
        bCVector const vecAim   = bSpine ? matBone.GetTranslation() : pTarget->GetWorldNodeSphere().GetPosition();
        ASSERT_EQ(bHasBone != TSFalse, bSpine) << Skeleton.m_pcActor;
        if (bSpine)
        {
            // Without this gap both aims would coincide, and the test could not tell the bone from
            // the centre.
            ASSERT_GT((vecAim - pTarget->GetWorldNodeSphere().GetPosition()).GetMagnitude(), 1.0f)
                << "the bone lies away from the centre";
        }

        gCFlightPathSeeking Path;
        eCEntityProxy       Target;
        Target.SetEntity(pTarget);
        Path.SetTargetEntity(Target);
        bCVector vecPosition(0.0f, 0.0f, 0.0f);
        bCVector vecVelocity(0.0f, 0.0f, 10.0f);
        ASSERT_TRUE(Path.MoveProjectile(vecPosition, vecVelocity, g_fFlightStep));
        // The shot starts at the origin, so the aim point itself gives the direction, scaled to
        // the unchanged speed of 10.
        bCVector const vecToward = vecAim.GetNormalizedSafe() * 10.0f;
        EXPECT_NEAR(vecVelocity.GetX(), vecToward.GetX(), 1e-4f) << Skeleton.m_pcActor;
        EXPECT_NEAR(vecVelocity.GetY(), vecToward.GetY(), 1e-4f) << Skeleton.m_pcActor;
        EXPECT_NEAR(vecVelocity.GetZ(), vecToward.GetZ(), 1e-4f) << Skeleton.m_pcActor;
        pAnimation->ReleaseResources();
    }
    // The resource module is a shared instance, so the immediate mode switched on above is taken
    // back at the end.
    pResources->SetImmediateMode(false);
}
