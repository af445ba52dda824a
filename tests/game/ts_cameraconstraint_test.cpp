/*
 * Checks how the camera solver's constraints gather data, score candidate positions and shorten
 * the target distance. A test fills a camera state, lets UpdateConstraint read it and cast its
 * rays, then asks EvaluateCandidate for a verdict: false is a veto, true comes with a penalty that
 * is 0 at best. With the correction flag set, the update finds a distance instead, which
 * ApplyTargetCorrection folds into the target's distance limit. The plane scene stands in for
 * physics and records the queries, so the tests check the rays as well as the results. Evaluation
 * works on what the last update stored, so the order of these calls matters, except where a test
 * writes the entries by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "game/camera/ts_cameracollision.h"
#include "game/camera/ts_cameraconstraint.h"
#include "game/camera/ts_cameraocclusion.h"
#include "game/camera/ts_camerasearchspace.h"
#include "game/camera/ts_camerastate.h"
#include "game/camera/ts_cameratypebase.h"
#include "ts_camerasolvertesting.h"

namespace
{
    // One counted reference to a new object of the class, released at the
    // end of the scope.
    template <typename T> struct SConstraintHeld
    {
        // CreateObject hands back the base type, hence the cast. The object arrives with one
        // reference, which this holder takes over without adding another.
        SConstraintHeld() : p(static_cast<T *>(T::CreateObject())) {}
        // Takes over the reference that a plain new gives, so the caller must not release the
        // object as well.
        explicit SConstraintHeld(T * a_p) : p(a_p) {}
        // There is no null check, so a holder must always be given an object.
        ~SConstraintHeld() { p->ReleaseReference(); }
        // A copy would release the single reference a second time, so copying is ruled out.
        SConstraintHeld(SConstraintHeld const &)             = delete;
        SConstraintHeld & operator=(SConstraintHeld const &) = delete;
        T *               operator->() const { return p; }
        T *               p;
    };

    // Compares names and their order with the type's property table. The count is asserted first
    // because the loop indexes a_arrNames by the type's count; a mismatch leaves this helper
    // before it can read past the list. The assertion ends only the helper, and the calling test
    // goes on.
    void ExpectConstraintPropertyNames(bCPropertyObjectTypeBase const &  a_Type,
                                       std::vector<char const *> const & a_arrNames)
    {
        ASSERT_EQ(a_Type.GetPropertyTypeCount(), static_cast<TSI32>(a_arrNames.size()));
        for (TSI32 i = 0; i < a_Type.GetPropertyTypeCount(); ++i)
        {
            EXPECT_STREQ(a_Type.GetPropertyType(i).GetPropertyName().GetText(), a_arrNames[i]) << i;
        }
    }
} // namespace

TEST(CameraSearchBases, BaseAnswersNothingAndTheIdentity)
{
    SConstraintHeld<gCCSSearchSpaceBase> Space;
    EXPECT_FALSE(Space->GetActive()) << "a new space is inactive until its document says otherwise";
    gSCameraState                            State;
    // The list stays empty: the base has to refuse even with no addends to weigh.
    bTRefPropertyArray<gCCSWeightedAddend *> arrAddends;
    gSCSCandidate                            Candidate;
    EXPECT_FALSE(Space->FindBestPosition(State, arrAddends, Candidate));
    EXPECT_FALSE(Space->GetResetPosition(State, Candidate));
    g_ExpectNear(Space->GetCenter(State), bCVector(0.0f, 0.0f, 0.0f), 0.0f);
    g_ExpectNear(Space->GetDirectionOffset(State, 1, 50.0f), bCVector(0.0f, 0.0f, 0.0f), 0.0f);
    EXPECT_EQ(Space->GetSpaceType(), 0);
    // A fresh candidate carries no score.
    g_ExpectNear(Candidate.Position, bCVector(0.0f, 0.0f, 0.0f), 0.0f);
    g_ExpectNear(Candidate.LookAt, bCVector(0.0f, 0.0f, 0.0f), 0.0f);
    // A score of -1 marks a candidate that nobody has rated; the penalties in these tests start at
    // 0, so the two can't be confused.
    EXPECT_EQ(Candidate.Score, -1.0f);

    SConstraintHeld<gCCSTransformationBase> Identity;
    // The samples include a negative value and values above 1, so a clamp to the range 0 to 1
    // would show up.
    for (TSF32 f : {-2.5f, 0.0f, 0.3f, 7.0f})
    {
        EXPECT_EQ(Identity->Transform(f), f);
    }
    ExpectConstraintPropertyNames(gCCSSearchSpaceBase::GetThisType(), {"Active"});
    EXPECT_EQ(gCCSTransformationBase::GetThisType().GetPropertyTypeCount(), 0);
}

// The arguments after x are minimum, maximum, best minimum and best maximum. The value is 0 inside
// the best band and grows linearly to 1 at either outer limit: 150 gives (200 - 150) / (200 - 100)
// = 0.5 and 400 gives (400 - 300) / (500 - 300) = 0.5. The outer limits themselves are still
// accepted.
TEST(CameraConstraint, BandValueLimitsAreInclusive)
{
    struct SCase
    {
        TSF32 x;
        bool  bAccepted;
        // NAN compares false with everything, so it is rejected only if the function accepts on a
        // passed range test. A rewrite that rejects on x < minimum or x > maximum would let it
        // through.
        TSF32 fValue;
    } const arrCases[] = {{99.9f, false, 0.0f},  {100.0f, true, 1.0f}, {150.0f, true, 0.5f}, {200.0f, true, 0.0f},
                          {250.0f, true, 0.0f},  {300.0f, true, 0.0f}, {400.0f, true, 0.5f}, {500.0f, true, 1.0f},
                          {500.1f, false, 0.0f}, {NAN, false, 0.0f}};
    for (SCase const & Case : arrCases)
    {
        // The preset lies outside the range of valid results, so an accepted case that leaves the
        // value unwritten fails. For a rejected case the value is not looked at.
        TSF32 fValue = -7.0f;
        EXPECT_EQ(g_CameraBandValue(Case.x, 100.0f, 500.0f, 200.0f, 300.0f, fValue) != TSFalse, Case.bAccepted)
            << Case.x;
        if (Case.bAccepted)
        {
            EXPECT_EQ(fValue, Case.fValue) << Case.x;
        }
    }
}

TEST(CameraConstraint, BaseAndPropertyLayout)
{
    SConstraintHeld<gCCSConstraintBase> Base;
    EXPECT_TRUE(Base->GetUpdateOnAction());
    gSCameraState State;
    TSF32         fValue = 0.0f;
    // The base refuses every call, and a null space is fine for it. A derived constraint that
    // forgets to override one of these methods therefore reports failure instead of a made-up
    // value.
    EXPECT_FALSE(Base->UpdateConstraint(State, nullptr, false));
    EXPECT_FALSE(Base->ResetConstraint());
    EXPECT_FALSE(Base->EvaluateCandidate(State, nullptr, bCVector(0.0f, 0.0f, 0.0f), fValue));
    EXPECT_FALSE(Base->ApplyTargetCorrection(State, nullptr));

    // The table of a type holds its own properties only. UpdateOnAction appears here and in none
    // of the lists below, although the derived constraints inherit its setter.
    ExpectConstraintPropertyNames(gCCSConstraintBase::GetThisType(), {"UpdateOnAction"});
    ExpectConstraintPropertyNames(gCCSConstraintCameraAngles::GetThisType(),
                                  {"RelativeToTargetSpace", "CameraBestMinYaw", "CameraBestMaxYaw", "CameraMinYaw",
                                   "CameraMaxYaw", "CameraBestMinPitch", "CameraBestMaxPitch", "CameraMinPitch",
                                   "CameraMaxPitch"});
    ExpectConstraintPropertyNames(
        gCCSConstraintDistanceToTarget::GetThisType(),
        {"BestMinTargetDistance", "BestMaxTargetDistance", "MinTargetDistance", "MaxTargetDistance"});
    ExpectConstraintPropertyNames(gCCSConstraintDistanceToWantedCam::GetThisType(),
                                  {"BestMinWantedCamDistance", "BestMaxWantedCamDistance", "MinWantedCamDistance",
                                   "MaxWantedCamDistance", "RespectTargetDistance"});
    ExpectConstraintPropertyNames(
        gCCSConstraintCameraCollision::GetThisType(),
        {"CharacterCollision", "ItemCollision", "DynamicShapeCollision", "StaticShapeCollision", "WaterShapeCollision",
         "CameraObstacleCollision", "FarMinBadCollisionDistance", "FarMaxBadCollisionDistance",
         "NearMinBadCollisionDistance", "NearMaxBadCollisionDistance", "NearAreaBlendMin", "NearAreaBlendMax"});
    ExpectConstraintPropertyNames(
        gCCSConstraintTargetOcclusion::GetThisType(),
        {"CharacterOcclusion", "ItemOcclusion", "DynamicShapeOcclusion", "StaticShapeOcclusion", "WaterShapeOcclusion",
         "CameraObstacleOcclusion", "TestDirectionSpreading", "TestDirectionJitter", "TargetOcclusionCenterHeight",
         "TargetOcclusionCenterWidth", "TargetOcclusionCenterShiftX", "TargetOcclusionCenterShiftY",
         "MinBadTargetOcclusionForCorrection", "MinBadTargetOcclusion", "MaxBadTargetOcclusion"});
}

TEST(CameraConstraint, AnglesScoreHalfPerAxisAndVetoBeyondTheLimits)
{
    // The limits are chosen so that each axis has a wide and a narrow side, for example 30 degrees
    // of yaw below the best band but only 10 above it. Swapped limits would then change the
    // results.
    SConstraintHeld<gCCSConstraintCameraAngles> Angles;
    Angles->SetCameraMinYaw(90.0f);
    Angles->SetCameraBestMinYaw(120.0f);
    Angles->SetCameraBestMaxYaw(170.0f);
    Angles->SetCameraMaxYaw(180.0f);
    Angles->SetCameraMinPitch(-90.0f);
    Angles->SetCameraBestMinPitch(-30.0f);
    Angles->SetCameraBestMaxPitch(10.0f);
    Angles->SetCameraMaxPitch(20.0f);
    gSCameraState State;
    g_PlaceTarget(State, bCVector(10.0f, 20.0f, 30.0f), 100.0f);
    ASSERT_TRUE(Angles->UpdateConstraint(State, nullptr, false));
    // The update takes a copy of the target's position out of the state, which is exact and so
    // compared without tolerance.
    g_ExpectNear(Angles->GetTargetPosition(), bCVector(10.0f, 20.0f, 30.0f), 0.0f);

    // Offsets of the candidate from the target: behind is yaw 180, beside
    // yaw 90, above pitch -90, level pitch 0.
    struct SCase
    {
        // Each axis gives a band value from 0 to 1 and counts for half. Straight behind, yaw 180
        // gives (180 - 170) / 10 = 1 and pitch 0 lies in its best band, so the sum is 0.5.
        // Straight above, both axes are at their minimum and the sum is 1. One axis outside its
        // limits vetoes the candidate whatever the other says. The zero offset has no direction,
        // yet it has to give a finite 0.5.
        bCVector vecOffset;
        bool     bAccepted;
        TSF32    fValue;
    } const arrCases[] = {
        {bCVector(0.0f, 0.0f, -100.0f), true, 0.5f}, // yaw at its maximum, pitch in the band
        {bCVector(0.0f, 100.0f, 0.0f), true, 1.0f},  // both at their minimum
        {bCVector(100.0f, 0.0f, 0.0f), true, 0.5f},  // yaw at its minimum
        {bCVector(0.0f, 0.0f, 0.0f), true, 0.5f},    // on the target: both angles 90
        {bCVector(0.0f, 0.0f, 100.0f), false, 0.0f}, // in front: yaw 0
        {bCVector(0.0f, -100.0f, 0.0f), false, 0.0f} // below: pitch 90
    };
    for (SCase const & Case : arrCases)
    {
        TSF32 fValue = -1.0f;
        EXPECT_EQ(Angles->EvaluateCandidate(State, nullptr, State.Target.TargetSpace.GetTranslation() + Case.vecOffset,
                                            fValue) != TSFalse,
                  Case.bAccepted);
        if (Case.bAccepted)
        {
            EXPECT_NEAR(fValue, Case.fValue, 1e-5f);
        }
    }
    // RelativeToTargetSpace is stored and changes nothing: a turned target
    // space still measures against the world axes.
    Angles->SetRelativeToTargetSpace(true);
    // Setting the rotation is followed by putting the translation back, so the target stands where
    // it stood and only its orientation differs. The candidate is 100 behind along the world's z
    // axis, which is yaw 180 and 0.5. Measured in the turned space the yaw would move off 180 and
    // the value would fall below 0.5.
    State.Target.TargetSpace.SetToRotationAxisY(1.0f);
    State.Target.TargetSpace.ModifyTranslation(bCVector(10.0f, 20.0f, 30.0f));
    Angles->UpdateConstraint(State, nullptr, false);
    TSF32 fValue = 0.0f;
    ASSERT_TRUE(Angles->EvaluateCandidate(State, nullptr, bCVector(10.0f, 20.0f, -70.0f), fValue));
    EXPECT_NEAR(fValue, 0.5f, 1e-5f);

    Angles->SetUpdateOnAction(false);
    // With the switch off, the ordinary update reports false, although the limits and the state
    // are the ones that worked before.
    EXPECT_FALSE(Angles->UpdateConstraint(State, nullptr, false));
}

TEST(CameraConstraint, DistancesToTheTargetAndTheWantedCamera)
{
    SConstraintHeld<gCCSConstraintDistanceToTarget> ToTarget;
    ToTarget->SetMinTargetDistance(100.0f);
    ToTarget->SetBestMinTargetDistance(200.0f);
    ToTarget->SetBestMaxTargetDistance(300.0f);
    ToTarget->SetMaxTargetDistance(500.0f);
    gSCameraState State;
    // The target stands at height 100 and the candidates below share that height, so a candidate's
    // x is its exact distance. That is why the values can be compared without tolerance.
    g_PlaceTarget(State, bCVector(0.0f, 100.0f, 0.0f), 300.0f);
    ASSERT_TRUE(ToTarget->UpdateConstraint(State, nullptr, false));
    struct SCase
    {
        TSF32 fDistance;
        bool  bAccepted;
        TSF32 fValue;
    } const arrTarget[] = {{99.0f, false, 0.0f}, {100.0f, true, 1.0f}, {200.0f, true, 0.0f},
                           {400.0f, true, 0.5f}, {500.0f, true, 1.0f}, {501.0f, false, 0.0f}};
    for (SCase const & Case : arrTarget)
    {
        TSF32 fValue = -1.0f;
        EXPECT_EQ(ToTarget->EvaluateCandidate(State, nullptr, bCVector(Case.fDistance, 100.0f, 0.0f), fValue) !=
                      TSFalse,
                  Case.bAccepted)
            << Case.fDistance;
        if (Case.bAccepted)
        {
            EXPECT_EQ(fValue, Case.fValue) << Case.fDistance;
        }
    }

    // The wanted camera stands 300 behind the target along +Z.
    SConstraintHeld<gCCSConstraintDistanceToWantedCam> ToWanted;
    ToWanted->SetMinWantedCamDistance(10.0f);
    ToWanted->SetBestMinWantedCamDistance(20.0f);
    ToWanted->SetBestMaxWantedCamDistance(50.0f);
    ToWanted->SetMaxWantedCamDistance(100.0f);
    ASSERT_TRUE(ToWanted->UpdateConstraint(State, nullptr, false));
    g_ExpectNear(ToWanted->GetWantedPosition(), bCVector(0.0f, 100.0f, -300.0f));
    // The distance here is measured from the wanted camera, not from the target. A candidate
    // exactly on the wanted position is vetoed, because 0 is below the minimum of 10. At 75 the
    // value is (75 - 50) / (100 - 50) = 0.5.
    SCase const arrWanted[] = {{0.0f, false, 0.0f}, {10.0f, true, 1.0f},  {30.0f, true, 0.0f},
                               {75.0f, true, 0.5f}, {100.0f, true, 1.0f}, {120.0f, false, 0.0f}};
    for (SCase const & Case : arrWanted)
    {
        TSF32 fValue = -1.0f;
        // The candidates move straight away from the target, so their distance to the wanted
        // camera is the case's number.
        EXPECT_EQ(ToWanted->EvaluateCandidate(State, nullptr, bCVector(0.0f, 100.0f, -300.0f - Case.fDistance),
                                              fValue) != TSFalse,
                  Case.bAccepted)
            << Case.fDistance;
        if (Case.bAccepted)
        {
            EXPECT_NEAR(fValue, Case.fValue, 1e-4f) << Case.fDistance;
        }
    }
    // RespectTargetDistance is stored and changes nothing.
    ToWanted->SetRespectTargetDistance(true);
    TSF32 fValue = -1.0f;
    // This is 75 from the wanted camera and 375 from the target; the result is the same 0.5 as in
    // the table above.
    ASSERT_TRUE(ToWanted->EvaluateCandidate(State, nullptr, bCVector(0.0f, 100.0f, -375.0f), fValue));
    EXPECT_NEAR(fValue, 0.5f, 1e-4f);

    // A type with a fixed rotation turns the wanted camera, and the target
    // record keeps its own angles.
    SConstraintHeld<gCCameraTypeBase> Type;
    Type->SetFixTargetRotation(true);
    Type->SetFixTargetRotationYaw(90.0f);
    State.Type                       = Type.p;
    State.Target.FixRotationDistance = -1.0f;
    State.Target.Angles.SetYaw(5.0f);
    ASSERT_TRUE(ToWanted->UpdateConstraint(State, nullptr, false));
    // The update has to work out the turned position without writing the fixed yaw of 90 back into
    // the state, where the yaw of 5 must survive.
    EXPECT_EQ(State.Target.Angles.GetYaw(), 5.0f);
    bCVector const vecWanted = ToWanted->GetWantedPosition();
    EXPECT_NEAR(vecWanted.GetZ(), 0.0f, 1e-3f);
    // A quarter turn moves the wanted camera from behind the target to its side, still 300 away.
    // The absolute value leaves open which side that is.
    EXPECT_NEAR(std::fabs(vecWanted.GetX()), 300.0f, 1e-3f);
}

TEST(CameraCollision, RayFlagsFollowTheSwitches)
{
    struct SCase
    {
        // Each switch is tried alone and then all together, which shows that they act
        // independently. Four of them add a bit when on: static 0x1, dynamic 0x2, water 0x8000 and
        // obstacle 0x4000. The other two work the other way round: turning items on removes 0x10,
        // and turning characters on removes 0x8 and adds 0x20000. The base masks of the two
        // constraints differ by 0x20 only.
        bool  bCharacter, bItem, bDynamic, bStatic, bWater, bObstacle;
        TSU32 u32Collision;
        TSU32 u32Occlusion;
    } const arrCases[] = {
        {false, false, false, false, false, false, 0x124 | 0x10 | 0x8, 0x104 | 0x10 | 0x8},
        {false, false, false, true, false, false, 0x125 | 0x10 | 0x8, 0x105 | 0x10 | 0x8},
        {false, false, false, false, true, false, 0x124 | 0x8000 | 0x10 | 0x8, 0x104 | 0x8000 | 0x10 | 0x8},
        {false, false, true, false, false, false, 0x124 | 0x2 | 0x10 | 0x8, 0x104 | 0x2 | 0x10 | 0x8},
        {false, true, false, false, false, false, 0x124 | 0x8, 0x104 | 0x8},
        {true, false, false, false, false, false, 0x124 | 0x10 | 0x20000, 0x104 | 0x10 | 0x20000},
        {false, false, false, false, false, true, 0x124 | 0x10 | 0x8 | 0x4000, 0x104 | 0x10 | 0x8 | 0x4000},
        {true, true, true, true, true, true, 0x125 | 0x8000 | 0x2 | 0x20000 | 0x4000,
         0x105 | 0x8000 | 0x2 | 0x20000 | 0x4000},
    };
    for (SCase const & Case : arrCases)
    {
        SConstraintHeld<gCCSConstraintCameraCollision> Collision;
        // All six switches are written in every case, so the result doesn't depend on their
        // defaults.
        Collision->SetCharacterCollision(Case.bCharacter);
        Collision->SetItemCollision(Case.bItem);
        Collision->SetDynamicShapeCollision(Case.bDynamic);
        Collision->SetStaticShapeCollision(Case.bStatic);
        Collision->SetWaterShapeCollision(Case.bWater);
        Collision->SetCameraObstacleCollision(Case.bObstacle);
        EXPECT_EQ(Collision->GetRayFlags(), Case.u32Collision);
        SConstraintHeld<gCCSConstraintTargetOcclusion> Occlusion;
        Occlusion->SetCharacterOcclusion(Case.bCharacter);
        Occlusion->SetItemOcclusion(Case.bItem);
        Occlusion->SetDynamicShapeOcclusion(Case.bDynamic);
        Occlusion->SetStaticShapeOcclusion(Case.bStatic);
        Occlusion->SetWaterShapeOcclusion(Case.bWater);
        Occlusion->SetCameraObstacleOcclusion(Case.bObstacle);
        EXPECT_EQ(Occlusion->GetRayFlags(), Case.u32Occlusion);
    }
}

namespace
{
    // Collision limits: veto within 20, penalty within 50, far values only.
    void SetCollisionLimits(gCCSConstraintCameraCollision & a_Collision)
    {
        a_Collision.SetFarMinBadCollisionDistance(20.0f);
        a_Collision.SetFarMaxBadCollisionDistance(50.0f);
        a_Collision.SetNearMinBadCollisionDistance(5.0f);
        a_Collision.SetNearMaxBadCollisionDistance(10.0f);
        // The blend's maximum lies below its minimum, which turns the blend off, so the near
        // limits above have no effect. They are still set to values of their own, so that using
        // them by mistake would change a result.
        a_Collision.SetNearAreaBlendMin(500.0f);
        a_Collision.SetNearAreaBlendMax(100.0f);
    }

    TSBool EvaluateConstraint(gCCSConstraintBase & a_Constraint, gSCameraState & a_State,
                              gCCSSearchSpaceBase * a_pSpace, bCVector const & a_vecCandidate, TSF32 & a_fValue)
    {
        // Since penalties are never negative in these tests, the preset exposes an evaluation that
        // returns true without writing its value.
        a_fValue = -1.0f;
        return a_Constraint.EvaluateCandidate(a_State, a_pSpace, a_vecCandidate, a_fValue);
    }
} // namespace

TEST(CameraCollision, OctreeProbesAndTheirEvaluation)
{
    SCameraScene Scene;
    // A wall ahead at z = 110 and a marked ceiling at y = 100.
    Scene->AddWall(bCVector(0.0f, 0.0f, 110.0f), bCVector(0.0f, 0.0f, -1.0f));
    // The last argument marks the wall. A marked surface shortens a probe by far more than an
    // unmarked one, as the upward probe below shows.
    Scene->AddWall(bCVector(0.0f, 100.0f, 0.0f), bCVector(0.0f, -1.0f, 0.0f), 1);
    SConstraintHeld<CScriptedSpace> Space(new CScriptedSpace);
    g_SetOctreeOffsets(*Space.p, 100.0f);
    SConstraintHeld<gCCSConstraintCameraCollision> Collision;
    SetCollisionLimits(*Collision.p);
    gSCameraState State;
    g_PlaceTarget(State, bCVector(0.0f, 0.0f, -300.0f), 300.0f);
    ASSERT_TRUE(Collision->UpdateConstraint(State, Space.p, false));

    // One ray for each of the 14 offsets. Each is 100 long plus the 20 of the far minimum bad
    // distance, so a wall just past an offset is still seen: the one at 110 is.
    ASSERT_EQ(Scene->m_arrRays.size(), 14u);
    for (CCameraPlaneScene::SRay const & Ray : Scene->m_arrRays)
    {
        EXPECT_EQ(Ray.Flags, Collision->GetRayFlags());
        EXPECT_NEAR(Ray.Ray.GetMagnitude(), 120.0f, 1e-3f) << "the extra length is the far minimum bad distance";
        EXPECT_FALSE(Ray.FilterSet);
    }
    EXPECT_EQ(Collision->GetProbe(0).Free, 110.0f) << "the forward probe keeps its distance";
    g_ExpectNear(Collision->GetProbe(0).Normal, bCVector(0.0f, 0.0f, -1.0f));
    // Straight up into a marked ceiling: 100 - (1.5 + 0.1) x 50.
    EXPECT_NEAR(Collision->GetProbe(2).Free, 20.0f, 1e-4f);
    for (TSI32 i : {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13})
    {
        // A free distance of -1 means that the probe met nothing within its 120. It is not a
        // distance and must not be used as one.
        EXPECT_EQ(Collision->GetProbe(i).Free, -1.0f) << i;
    }
    g_ExpectNear(Collision->GetProbe(1).Direction, bCVector(0.0f, 0.0f, -1.0f));

    // Far values only (the blend's maximum is not above its minimum).
    struct SCase
    {
        // The distance left to an obstacle runs through the far band of 20 to 50: the penalty is
        // (50 - left) / 30, and less than 20 is a veto. At z = 70 the wall leaves 40, which gives
        // (50 - 40) / 30 = 1/3. The upward probe, which gave 1 at the centre, adds nothing to this
        // sideways move.
        bCVector vecCandidate;
        bool     bAccepted;
        TSF32    fValue;
    } const arrCases[] = {
        {bCVector(0.0f, 0.0f, 0.0f), true, 1.0f},      // the ceiling 20 above: (50 - 20) / 30
        {bCVector(0.0f, 0.0f, 70.0f), true, 1.0f / 3}, // 40 before the wall
        {bCVector(0.0f, 0.0f, 95.0f), false, 0.0f},    // 15 before the wall
        {bCVector(0.0f, 0.0f, -70.0f), true, 0.0f},    // moving away from both
        {bCVector(0.0f, 0.0f, 200.0f), false, 0.0f},   // beyond the wall
    };
    for (SCase const & Case : arrCases)
    {
        TSF32 fValue = 0.0f;
        EXPECT_EQ(EvaluateConstraint(*Collision.p, State, Space.p, Case.vecCandidate, fValue) != TSFalse,
                  Case.bAccepted)
            << Case.vecCandidate.GetZ();
        if (Case.bAccepted)
        {
            EXPECT_NEAR(fValue, Case.fValue, 1e-5f) << Case.vecCandidate.GetZ();
        }
    }
    // With a real blend range the near values apply close to the target:
    // 40 before the wall is then beyond the near maximum bad distance.
    Collision->SetNearAreaBlendMin(0.0f);
    Collision->SetNearAreaBlendMax(1000.0f);
    TSF32 fValue = 0.0f;
    // No update comes before this call. The blend range and the near limits are read during
    // evaluation and apply to the probes cast earlier, so the same candidate drops from 1/3 to 0.
    ASSERT_TRUE(EvaluateConstraint(*Collision.p, State, Space.p, bCVector(0.0f, 0.0f, 70.0f), fValue));
    EXPECT_EQ(fValue, 0.0f);
}

TEST(CameraCollision, LineSpaceProbesBackwardAndSweepsWhenCrowded)
{
    for (bool bCrowded : {false, true})
    {
        SCameraScene Scene;
        Scene->AddWall(bCVector(0.0f, 0.0f, -300.0f), bCVector(0.0f, 0.0f, 1.0f));
        // Says whether the scene reports something close by. That answer alone decides if the
        // sweep is made; its result is prepared in both passes, so the uncrowded pass proves that
        // it isn't asked for.
        Scene->m_bCrowded       = bCrowded;
        Scene->m_bSweepHit      = true;
        Scene->m_fSweepDistance = 30.0f;
        SConstraintHeld<CScriptedSpace> Space(new CScriptedSpace);
        Space->m_iKind         = 1;
        Space->m_vecCenter     = bCVector(0.0f, 0.0f, -100.0f);
        Space->m_arrOffsets[1] = bCVector(0.0f, 0.0f, -300.0f);
        SConstraintHeld<gCCSConstraintCameraCollision> Collision;
        SetCollisionLimits(*Collision.p);
        gSCameraState State;
        g_PlaceTarget(State, bCVector(0.0f, 0.0f, 0.0f), 250.0f);
        // The line runs from z = -100 to z = -400. The x and y of this position lie off the line
        // and must vanish when it is projected, leaving z = -250.
        State.Frame.WantedPosition = bCVector(50.0f, 10.0f, -250.0f);
        ASSERT_TRUE(Collision->UpdateConstraint(State, Space.p, false));

        // The probes start at the line's point nearest the wanted camera
        // (in x and z) and reach to the line's end plus the extra length.
        g_ExpectNear(Collision->GetProbeOrigin(), bCVector(0.0f, 0.0f, -250.0f));
        // The line's end at -400 plus the extra 20 is -420, which is 170 beyond the probe origin
        // at -250.
        g_ExpectNear(Collision->GetFarVector(), bCVector(0.0f, 0.0f, -170.0f));
        ASSERT_EQ(Scene->m_arrCollections.size(), 1u);
        EXPECT_EQ(Scene->m_arrCollectionFlags[0], 3u);
        ASSERT_EQ(Scene->m_arrRays.size(), 1u);
        EXPECT_EQ(Scene->m_arrRays[0].Flags, Collision->GetRayFlags() | 0x200);
        g_ExpectNear(Scene->m_arrRays[0].Ray, bCVector(0.0f, 0.0f, -170.0f));
        EXPECT_NEAR(Collision->GetProbe(1).Free, 45.0f, 1e-4f) << "50 less a tenth of the far maximum";
        ASSERT_EQ(Scene->m_arrSweeps.size(), bCrowded ? 1u : 0u);
        for (TSI32 i = 10; i < 14; ++i)
        {
            // The sweep hits at 30 and loses the same tenth of 50 as the ray, which leaves 25. The
            // one result goes into all four entries from 10 to 13; without a sweep they stay at
            // -1.
            EXPECT_NEAR(Collision->GetProbe(i).Free, bCrowded ? 25.0f : -1.0f, 1e-4f) << i;
        }
        if (bCrowded)
        {
            EXPECT_EQ(Scene->m_arrSweeps[0].GroupCount, 1);
            EXPECT_EQ(Scene->m_arrSweeps[0].FirstGroup, 1);
            g_ExpectNear(Scene->m_arrSweeps[0].Motion, bCVector(0.0f, 0.0f, -170.0f));
        }

        // Zero bad distances on these probes: beyond the free distance is
        // vetoed, before it nothing is added.
        TSF32 fValue = 0.0f;
        // Counted from the origin at -250, this candidate is 60 along, beyond the ray's 45. The
        // next one is 20 along and inside both limits. The last is 35 along, which passes the
        // ray's 45 but not the sweep's 25, so only the crowded pass refuses it.
        EXPECT_FALSE(EvaluateConstraint(*Collision.p, State, Space.p, bCVector(0.0f, 0.0f, -310.0f), fValue));
        ASSERT_TRUE(EvaluateConstraint(*Collision.p, State, Space.p, bCVector(0.0f, 0.0f, -270.0f), fValue));
        EXPECT_EQ(fValue, 0.0f);
        EXPECT_EQ(EvaluateConstraint(*Collision.p, State, Space.p, bCVector(0.0f, 0.0f, -285.0f), fValue) != TSFalse,
                  !bCrowded)
            << "the sweep's 25 stops it first";
    }

    // After a camera switch the wanted camera comes from the target alone.
    SCameraScene                    Scene;
    SConstraintHeld<CScriptedSpace> Space(new CScriptedSpace);
    Space->m_iKind         = 1;
    Space->m_vecCenter     = bCVector(0.0f, 0.0f, -100.0f);
    Space->m_arrOffsets[1] = bCVector(0.0f, 0.0f, -300.0f);
    SConstraintHeld<gCCSConstraintCameraCollision> Collision;
    SetCollisionLimits(*Collision.p);
    gSCameraState State;
    g_PlaceTarget(State, bCVector(0.0f, 0.0f, 0.0f), 200.0f);
    // Both this -350 and the -200 that follows from the target's distance lie within the line, so
    // the expected origin can't come from clamping to an end. It shows which source was used.
    State.Frame.WantedPosition = bCVector(0.0f, 0.0f, -350.0f);
    State.Target.CameraChanged = true;
    ASSERT_TRUE(Collision->UpdateConstraint(State, Space.p, false));
    g_ExpectNear(Collision->GetProbeOrigin(), bCVector(0.0f, 0.0f, -200.0f));
}

TEST(CameraCollision, TargetCorrectionShortensTheDistanceLimit)
{
    SCameraScene Scene;
    Scene->AddWall(bCVector(0.0f, 0.0f, -350.0f), bCVector(0.0f, 0.0f, 1.0f));
    SConstraintHeld<CScriptedSpace> Space(new CScriptedSpace);
    Space->m_iKind         = 1;
    Space->m_vecCenter     = bCVector(0.0f, 0.0f, -100.0f);
    Space->m_arrOffsets[1] = bCVector(0.0f, 0.0f, -300.0f);
    SConstraintHeld<gCCSConstraintCameraCollision> Collision;
    SetCollisionLimits(*Collision.p);
    gSCameraState State;
    g_PlaceTarget(State, bCVector(0.0f, 0.0f, 0.0f), 250.0f);
    State.Frame.WantedPosition = bCVector(0.0f, 0.0f, -250.0f);
    ASSERT_TRUE(Collision->UpdateConstraint(State, Space.p, true));

    // Uncrowded: ray 0 back from beyond the corridor start, ray 1 out along
    // twice the line.
    ASSERT_EQ(Scene->m_arrRays.size(), 2u);
    // The wanted camera is at -250, and the two rays start 50 to either side of it. Ray 0 comes
    // back from -300 to -250. Ray 1 starts at -200, from where the line's end with its extra 20 is
    // 220 away, and twice that is 440.
    g_ExpectNear(Scene->m_arrRays[0].Origin, bCVector(0.0f, 0.0f, -300.0f));
    g_ExpectNear(Scene->m_arrRays[0].Ray, bCVector(0.0f, 0.0f, 50.0f));
    g_ExpectNear(Scene->m_arrRays[1].Origin, bCVector(0.0f, 0.0f, -200.0f));
    g_ExpectNear(Scene->m_arrRays[1].Ray, bCVector(0.0f, 0.0f, -440.0f));
    EXPECT_EQ(Scene->m_arrRays[1].Flags, Collision->GetRayFlags() | 0x200);
    // The wall lies 350 behind the target; the rule takes a tenth of 50.
    EXPECT_NEAR(Collision->GetCorrection(), 345.0f, 1e-3f);
    // The camera is 250 from the target and the cut is at 345, so it is still on the free side and
    // needs no jump.
    EXPECT_FALSE(Collision->IsCorrectionImmediate());

    struct SCase
    {
        // A limit of -1 means none is set, so the correction goes in as it is. Otherwise the
        // shorter distance wins: 400 becomes 345, while 300 stays. A limit already marked
        // immediate is left alone even if it is longer, because this correction isn't immediate.
        TSF32 fLimit;
        bool  bImmediate;
        TSF32 fExpected;
    } const arrCases[] = {
        {-1.0f, false, 345.0f}, {400.0f, false, 345.0f}, {300.0f, false, 300.0f}, {400.0f, true, 400.0f}};
    for (SCase const & Case : arrCases)
    {
        State.Target.DistanceLimit          = Case.fLimit;
        State.Target.DistanceLimitImmediate = Case.bImmediate;
        // One update serves all the cases. Applying the correction doesn't use it up.
        EXPECT_TRUE(Collision->ApplyTargetCorrection(State, Space.p));
        EXPECT_NEAR(State.Target.DistanceLimit, Case.fExpected, 1e-3f) << Case.fLimit;
        EXPECT_EQ(State.Target.DistanceLimitImmediate, Case.bImmediate);
    }
    // Crowded, every one of the 14 rays is cast.
    Scene->m_arrRays.clear();
    // The list was emptied just before, so the count below holds the crowded update alone and not
    // the two earlier rays.
    Scene->m_bCrowded = true;
    Collision->UpdateConstraint(State, Space.p, true);
    EXPECT_EQ(Scene->m_arrRays.size(), 14u);
}

TEST(CameraCollision, OtherSpaceKindsGetNoWorkAndNoValue)
{
    SCameraScene Scene;
    Scene->AddWall(bCVector(0.0f, 0.0f, 10.0f), bCVector(0.0f, 0.0f, -1.0f));
    // These kinds are neither the octree nor the line. The wall stands only 10 away, so a single
    // probe cast by mistake would find it.
    for (TSI32 iKind : {0, 3})
    {
        SConstraintHeld<CScriptedSpace> Space(new CScriptedSpace);
        Space->m_iKind = iKind;
        g_SetOctreeOffsets(*Space.p, 100.0f);
        SConstraintHeld<gCCSConstraintCameraCollision> Collision;
        SConstraintHeld<gCCSConstraintTargetOcclusion> Occlusion;
        SetCollisionLimits(*Collision.p);
        gSCameraState State;
        for (bool bCorrection : {false, true})
        {
            EXPECT_TRUE(Collision->UpdateConstraint(State, Space.p, bCorrection));
            EXPECT_TRUE(Occlusion->UpdateConstraint(State, Space.p, bCorrection));
        }
        // A null space is accepted in the same way: the update succeeds and casts nothing.
        EXPECT_TRUE(Collision->UpdateConstraint(State, nullptr, false));
        EXPECT_TRUE(Scene->m_arrRays.empty());
        TSF32 fValue = 0.0f;
        EXPECT_TRUE(EvaluateConstraint(*Collision.p, State, Space.p, bCVector(0.0f, 0.0f, 0.0f), fValue));
        // The helper preset the value to -1, so the 0 was really written. An unsupported space
        // costs a candidate nothing and vetoes nothing.
        EXPECT_EQ(fValue, 0.0f);
        EXPECT_TRUE(EvaluateConstraint(*Occlusion.p, State, Space.p, bCVector(0.0f, 0.0f, 0.0f), fValue));
        EXPECT_EQ(fValue, 0.0f);
        // The switch is looked at before the kind of space; otherwise this would succeed like the
        // updates above.
        Collision->SetUpdateOnAction(false);
        EXPECT_FALSE(Collision->UpdateConstraint(State, Space.p, false));
    }
}

namespace
{
    // A target line from 100 to 400 behind a target at the origin.
    CScriptedSpace * NewOcclusionLineSpace()
    {
        // The caller gets the object's only reference and has to release it; the tests pass it
        // straight to a holder.
        auto * pSpace           = new CScriptedSpace;
        pSpace->m_iKind         = 1;
        pSpace->m_vecCenter     = bCVector(0.0f, 0.0f, -100.0f);
        pSpace->m_arrOffsets[1] = bCVector(0.0f, 0.0f, -300.0f);
        return pSpace;
    }

    // Height and width spread the starting points of the fan around the target, 50 up and down and
    // 30 to the sides. a_fMin and a_fMax are the summed hit weights at which the near and the far
    // distance are set.
    void SetOcclusionShape(gCCSConstraintTargetOcclusion & a_Occlusion, TSF32 a_fMin, TSF32 a_fMax)
    {
        a_Occlusion.SetTargetOcclusionCenterHeight(50.0f);
        a_Occlusion.SetTargetOcclusionCenterWidth(30.0f);
        a_Occlusion.SetMinBadTargetOcclusion(a_fMin);
        a_Occlusion.SetMaxBadTargetOcclusion(a_fMax);
    }
} // namespace

TEST(CameraOcclusion, LineFanAccumulatesTheWeightsOfItsHits)
{
    // Every ray of the fan meets a wall 200 behind the target; the weights
    // of the 13 rays add up to 0.95.
    struct SCase
    {
        // The near distance is where the summed weight of the hits reaches the minimum, the far
        // distance where it reaches the maximum. All rays hit at 200, so the sum jumps from 0 to
        // 0.95 there: 0.96 is out of reach, while 0.3 and 0.8 are both passed at once and give 200
        // twice.
        TSF32 fMin, fMax;
        TSF32 fNear, fFar;
    } const arrCases[] = {
        {0.96f, 2.0f, -1.0f, -1.0f}, // the hitting weight stays below the minimum
        {0.5f, 2.0f, 200.0f, 99.0f}, // a near distance without a far one
        {0.3f, 0.8f, 200.0f, 200.0f},
    };
    for (SCase const & Case : arrCases)
    {
        SCameraScene Scene;
        Scene->AddWall(bCVector(0.0f, 0.0f, -200.0f), bCVector(0.0f, 0.0f, 1.0f));
        SConstraintHeld<CScriptedSpace>                Space(NewOcclusionLineSpace());
        SConstraintHeld<gCCSConstraintTargetOcclusion> Occlusion;
        SetOcclusionShape(*Occlusion.p, Case.fMin, Case.fMax);
        gSCameraState State;
        g_PlaceTarget(State, bCVector(0.0f, 0.0f, 0.0f), 250.0f);
        ASSERT_TRUE(Occlusion->UpdateConstraint(State, Space.p, false));
        ASSERT_EQ(Scene->m_arrRays.size(), 13u);
        EXPECT_EQ(Scene->m_arrRays[0].Flags, Occlusion->GetRayFlags());
        // The fan's rays start around the target: up, down and to the sides.
        g_ExpectNear(Scene->m_arrRays[0].Origin, bCVector(0.0f, 0.0f, 0.0f));
        g_ExpectNear(Scene->m_arrRays[1].Origin, bCVector(0.0f, 50.0f, 0.0f));
        g_ExpectNear(Scene->m_arrRays[2].Origin, bCVector(0.0f, -50.0f, 0.0f));
        EXPECT_NEAR(std::fabs(Scene->m_arrRays[3].Origin.GetX()), 30.0f, 1e-4f);
        g_ExpectNear(Scene->m_arrRays[0].Ray, bCVector(0.0f, 0.0f, -400.0f));
        EXPECT_EQ(Occlusion->GetDirection(1).Near, Case.fNear);
        EXPECT_EQ(Occlusion->GetDirection(1).Far, Case.fFar);
        if (Case.fNear < 0.0f)
        {
            // The candidate is far behind the wall and still costs nothing, since too little
            // weight was hit to count as an occlusion.
            TSF32 fValue = -1.0f;
            ASSERT_TRUE(EvaluateConstraint(*Occlusion.p, State, Space.p, bCVector(0.0f, 0.0f, -390.0f), fValue));
            EXPECT_EQ(fValue, 0.0f);
        }

        // The same target and space cast no new fan; a moved target does.
        Occlusion->UpdateConstraint(State, Space.p, false);
        EXPECT_EQ(Scene->m_arrRays.size(), 13u);
        // The target's position is unchanged. The new distance alone is enough to make the stored
        // fan stale, and 13 more rays are cast.
        State.Target.Distance = 260.0f;
        Occlusion->UpdateConstraint(State, Space.p, false);
        EXPECT_EQ(Scene->m_arrRays.size(), 26u);
    }
}

TEST(CameraOcclusion, LineEvaluationRule)
{
    SConstraintHeld<CScriptedSpace>                Space(NewOcclusionLineSpace());
    SConstraintHeld<gCCSConstraintTargetOcclusion> Occlusion;
    gSCameraState                                  State;
    struct SCase
    {
        // No scene and no update are needed here, because the entry is written by hand. Between
        // near and far the value is (L - near) / (far - near + 1), so 200 gives 100 / 201. Up to
        // and including near it is 0. Reaching far is already a veto, unlike the distance bands,
        // which accept their outer limit. A far of -1 means unknown, whereas 99 is a real
        // distance, and 250 lies beyond it.
        TSF32 fNear, fFar, fLength;
        bool  bAccepted;
        TSF32 fValue;
    } const arrCases[] = {
        {-1.0f, -1.0f, 200.0f, true, 0.0f},    {100.0f, 300.0f, 200.0f, true, 100.0f / 201.0f},
        {100.0f, 300.0f, 300.0f, false, 0.0f}, {100.0f, 300.0f, 50.0f, true, 0.0f},
        {100.0f, 300.0f, 100.0f, true, 0.0f},  {100.0f, -1.0f, 200.0f, true, 0.5f},
        {200.0f, 99.0f, 250.0f, false, 0.0f},
    };
    for (SCase const & Case : arrCases)
    {
        gCCSConstraintTargetOcclusion::SDirection & Entry = Occlusion->AccessDirection(1);
        Entry.Near                                        = Case.fNear;
        Entry.Far                                         = Case.fFar;
        // The candidate shares the origin's height of 10, so its distance from this origin is
        // exactly fLength. Measured from the target instead, the length would be slightly greater.
        Entry.Origin                                      = bCVector(0.0f, 10.0f, 0.0f);
        TSF32 fValue                                      = -1.0f;
        EXPECT_EQ(EvaluateConstraint(*Occlusion.p, State, Space.p, bCVector(0.0f, 10.0f, -Case.fLength), fValue) !=
                      TSFalse,
                  Case.bAccepted)
            << Case.fNear << " " << Case.fFar << " " << Case.fLength;
        if (Case.bAccepted)
        {
            EXPECT_NEAR(fValue, Case.fValue, 1e-6f);
        }
    }
}

TEST(CameraOcclusion, OctreeDirectionsAndTheirBlend)
{
    SCameraScene Scene;
    Scene->AddWall(bCVector(0.0f, 0.0f, -100.0f), bCVector(0.0f, 0.0f, 1.0f));
    SConstraintHeld<CScriptedSpace> Space(new CScriptedSpace);
    // Puts the centre 300 behind the target, so the wall at -100 stands between the target and the
    // space.
    Space->m_vecCenter = bCVector(0.0f, 0.0f, -300.0f);
    g_SetOctreeOffsets(*Space.p, 100.0f);
    SConstraintHeld<gCCSConstraintTargetOcclusion> Occlusion;
    SetOcclusionShape(*Occlusion.p, 0.5f, 2.0f);
    gSCameraState State;
    g_PlaceTarget(State, bCVector(0.0f, 0.0f, 0.0f), 300.0f);
    ASSERT_TRUE(Occlusion->UpdateConstraint(State, Space.p, false));
    // Nine rays towards each of nine probe points.
    EXPECT_EQ(Scene->m_arrRays.size(), 81u);
    // Every ray hits (1.1 in sum) but none reaches the maximum: the far
    // distance is the probe point's distance plus 200.
    EXPECT_NEAR(Occlusion->GetDirection(1).Far, 600.0f, 1e-3f);
    // Entry 1 aims at the point 400 behind the target, hence 400 + 200 = 600 above. This point is
    // 100 to the side and 300 back, about 316.2 away, and gets about 516.2.
    EXPECT_NEAR(Occlusion->GetDirection(4).Far, std::sqrt(100.0f * 100.0f + 300.0f * 300.0f) + 200.0f, 1e-2f);
    for (TSI32 i : {1, 2, 3, 4, 5, 10, 11, 12, 13})
    {
        EXPECT_GT(Occlusion->GetDirection(i).Near, 0.0f) << i;
    }
    // The remaining five entries get no rays and keep -1, which agrees with the 81 rays counted
    // above.
    for (TSI32 i : {0, 6, 7, 8, 9})
    {
        EXPECT_EQ(Occlusion->GetDirection(i).Near, -1.0f) << i;
    }
    g_ExpectNear(Occlusion->GetDirection(1).Direction, bCVector(0.0f, 0.0f, -1.0f), 1e-2f);

    // The blend, on hand-set entries: the candidate's direction from the
    // origin of entry 1 picks the nearest side, rise and diagonal entries.
    struct SEntry
    {
        // Only entries 1 and 5 carry the values under test. The others hold a near of 10 and a far
        // of 20, so short that any weight given to them would shift the results or cause a veto at
        // the lengths used here.
        TSI32    iEntry;
        bCVector vecDirection;
        TSF32    fNear, fFar;
    } const arrEntries[] = {
        {1, bCVector(0.0f, 0.0f, -1.0f), 300.0f, -1.0f}, {2, bCVector(0.0f, 1.0f, 0.0f), 10.0f, 20.0f},
        {3, bCVector(0.0f, -1.0f, 0.0f), 10.0f, 20.0f},  {4, bCVector(-1.0f, 0.0f, 0.0f), 10.0f, 20.0f},
        {5, bCVector(1.0f, 0.0f, 0.0f), 100.0f, 500.0f}, {10, bCVector(0.0f, 1.0f, 0.0f), 10.0f, 20.0f},
        {11, bCVector(0.0f, 1.0f, 0.0f), 10.0f, 20.0f},  {12, bCVector(0.0f, 1.0f, 0.0f), 10.0f, 20.0f},
        {13, bCVector(0.0f, 1.0f, 0.0f), 10.0f, 20.0f},
    };
    for (SEntry const & Row : arrEntries)
    {
        gCCSConstraintTargetOcclusion::SDirection & Entry = Occlusion->AccessDirection(Row.iEntry);
        Entry.Direction                                   = Row.vecDirection;
        Entry.Near                                        = Row.fNear;
        Entry.Far                                         = Row.fFar;
        Entry.Origin                                      = bCVector(0.0f, 0.0f, 0.0f);
    }
    TSF32 fValue = 0.0f;
    // Exactly along entry 1: its values alone (far unknown counts as L + 1).
    ASSERT_TRUE(EvaluateConstraint(*Occlusion.p, State, Space.p, bCVector(0.0f, 0.0f, -350.0f), fValue));
    // The length is 350, so the unknown far becomes 351 and the value is (350 - 300) / (351 - 300
    // + 1) = 50 / 52.
    EXPECT_NEAR(fValue, 50.0f / 52.0f, 1e-4f);
    // Exactly along entry 5: vetoed beyond its far distance.
    EXPECT_FALSE(EvaluateConstraint(*Occlusion.p, State, Space.p, bCVector(600.0f, 0.0f, 0.0f), fValue));
    // Half way between 5 and 1: their mean.
    TSF32 const h = 250.0f / std::sqrt(2.0f);
    ASSERT_TRUE(EvaluateConstraint(*Occlusion.p, State, Space.p, bCVector(h, 0.0f, -h), fValue));
    // The length is 250 and both entries weigh one half. Near becomes (300 + 100) / 2 = 200. The
    // unknown far of entry 1 counts as 251, so far becomes (500 + 251) / 2 = 375.5. The value is
    // 50 / 176.5, about 0.283. Near and far are blended first and the rule is applied once, which
    // is not the same as averaging two values.
    EXPECT_NEAR(fValue, 50.0f / (0.5f * (500.0f + 251.0f) - 200.0f + 1.0f), 1e-3f);
}

TEST(CameraOcclusion, TargetCorrectionCutsWhereTheWeightReachesItsLimit)
{
    SCameraScene Scene;
    Scene->AddWall(bCVector(0.0f, 0.0f, -200.0f), bCVector(0.0f, 0.0f, 1.0f));
    SConstraintHeld<CScriptedSpace>                Space(NewOcclusionLineSpace());
    SConstraintHeld<gCCSConstraintTargetOcclusion> Occlusion;
    SetOcclusionShape(*Occlusion.p, 0.3f, 0.8f);
    gSCameraState State;
    g_PlaceTarget(State, bCVector(0.0f, 0.0f, 0.0f), 250.0f);
    for (TSF32 fLimit : {0.8f, 0.99f})
    {
        Occlusion->SetMinBadTargetOcclusionForCorrection(fLimit);
        ASSERT_TRUE(Occlusion->UpdateConstraint(State, Space.p, true));
        // 0.95 is the weight of the whole fan, so a limit of 0.99 can't be reached. This second
        // pass also shows that a correction found earlier is wiped back to -1 and not kept. The
        // 200 is the plain hit distance, without the margin that the collision constraint takes
        // off.
        EXPECT_EQ(Occlusion->GetCorrection(), fLimit < 0.95f ? 200.0f : -1.0f);
    }
    Occlusion->SetMinBadTargetOcclusionForCorrection(0.5f);
    // The loop above ended with no correction, so another update has to bring the 200 back before
    // it can be applied.
    Occlusion->UpdateConstraint(State, Space.p, true);
    struct SCase
    {
        // The same rule as for the collision constraint: -1 is no limit, the shorter distance
        // wins, and a limit already marked immediate stays as it is.
        TSF32 fLimit;
        bool  bImmediate;
        TSF32 fExpected;
    } const arrCases[] = {
        {-1.0f, false, 200.0f}, {300.0f, false, 200.0f}, {150.0f, false, 150.0f}, {300.0f, true, 300.0f}};
    for (SCase const & Case : arrCases)
    {
        State.Target.DistanceLimit          = Case.fLimit;
        State.Target.DistanceLimitImmediate = Case.bImmediate;
        EXPECT_TRUE(Occlusion->ApplyTargetCorrection(State, Space.p));
        EXPECT_EQ(State.Target.DistanceLimit, Case.fExpected);
    }
    // The line update right after the correction reuses its fan.
    State.Target.DistanceLimit          = -1.0f;
    // The last case left a limit of 300 marked as immediate. Both fields are cleared, so the next
    // update sees a target without a limit.
    State.Target.DistanceLimitImmediate = false;
    size_t const uRays                  = Scene->m_arrRays.size();
    Occlusion->UpdateConstraint(State, Space.p, false);
    EXPECT_EQ(Scene->m_arrRays.size(), uRays);
    EXPECT_EQ(Occlusion->GetDirection(1).Near, 200.0f);
}

TEST(CameraCollision, ASteepCeilingCutsTheCorrectionAndMakesItImmediate)
{
    // The line rises backwards at 0.8 (up) and -0.6 (back); a marked
    // ceiling 240 up meets the outward ray 300 along the line.
    bCVector const vecAxis(0.0f, 0.8f, -0.6f);
    // The two distances lie on either side of the corrected 220. At 250 the camera is already past
    // the cut and has to come in at once; at 200 it is still in front of it.
    for (TSF32 fDistance : {250.0f, 200.0f})
    {
        SCameraScene Scene;
        // The line gains 0.8 in height per unit, so it reaches 240 after 240 / 0.8 = 300 units.
        Scene->AddWall(bCVector(0.0f, 240.0f, 0.0f), bCVector(0.0f, -1.0f, 0.0f), 1);
        SConstraintHeld<CScriptedSpace> Space(new CScriptedSpace);
        Space->m_iKind         = 1;
        Space->m_vecCenter     = vecAxis * 100.0f;
        Space->m_arrOffsets[1] = vecAxis * 300.0f;
        SConstraintHeld<gCCSConstraintCameraCollision> Collision;
        SetCollisionLimits(*Collision.p);
        gSCameraState State;
        g_PlaceTarget(State, bCVector(0.0f, 0.0f, 0.0f), fDistance);
        // The wanted position is 250 along the line in both passes. Only the target's distance
        // differs, so that is what decides whether the correction is immediate.
        State.Frame.WantedPosition = vecAxis * 250.0f;
        ASSERT_TRUE(Collision->UpdateConstraint(State, Space.p, true));
        // 300 less (1.5 + 0.1) x 50.
        EXPECT_NEAR(Collision->GetCorrection(), 220.0f, 1e-2f);
        bool const bImmediate = fDistance > 220.0f;
        EXPECT_EQ(Collision->IsCorrectionImmediate(), bImmediate) << fDistance;
        State.Target.DistanceLimit = 300.0f;
        Collision->ApplyTargetCorrection(State, Space.p);
        EXPECT_NEAR(State.Target.DistanceLimit, 220.0f, 1e-2f);
        // Applying the correction passes its immediate mark on to the target along with the
        // shorter limit.
        EXPECT_EQ(State.Target.DistanceLimitImmediate, bImmediate);
    }
}
