#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "engine/core/ts_timer.h"
#include "game/camera/ts_camerastate.h"
#include "game/camera/ts_cameratypebase.h"
#include "game/camera/ts_cameratypeconstsolver.h"
#include "game/camera/ts_cssearchspaces.h"
#include "game/camera/ts_cstransformations.h"
#include "ts_camerasolvertesting.h"

namespace
{
    template <typename T> struct SSpaceHeld
    {
        SSpaceHeld() : p(static_cast<T *>(T::CreateObject())) {}
        ~SSpaceHeld() { p->ReleaseReference(); }
        SSpaceHeld(SSpaceHeld const &)             = delete;
        SSpaceHeld & operator=(SSpaceHeld const &) = delete;
        T *          operator->() const { return p; }
        T *          p;
    };

    struct SSpaceFrameTime
    {
        explicit SSpaceFrameTime(TSF32 a_fSeconds)
        {
            eCTimer & Timer = eCTimer::GetInstance();
            Timer.SetSleep([](TSU32, void *) {}, nullptr);
            Timer.SetFixedFrameTime(a_fSeconds * 1000.0f);
            Timer.Update(TSFalse);
        }
        ~SSpaceFrameTime()
        {
            eCTimer::GetInstance().SetFixedFrameTime(0.0f);
            eCTimer::GetInstance().Restart();
        }
    };

    // A constraint that answers a cost per candidate from a function (a
    // negative cost refuses it) and notes every candidate it was asked for.
    class CCostConstraint : public gCCSConstraintBase
    {
    public:
        TSBool EvaluateCandidate(gSCameraState &, gCCSSearchSpaceBase *, bCVector const & a_vecCandidate,
                                 TSF32 & a_fValue) override
        {
            m_arrCandidates.push_back(a_vecCandidate);
            a_fValue = m_fnCost ? m_fnCost(a_vecCandidate) : 0.0f;
            return a_fValue >= 0.0f ? TSTrue : TSFalse;
        }
        std::function<TSF32(bCVector const &)> m_fnCost;
        std::vector<bCVector>                  m_arrCandidates;
    };

    // One addend of weight 1 over one cost constraint.
    struct SCostAddends
    {
        SCostAddends()
        {
            auto * pAddend =
                g_AddHeld(arrAddends, static_cast<gCCSWeightedAddend *>(gCCSWeightedAddend::CreateObject()));
            pAddend->SetSolutionWeight(1.0f);
            pConstraint = g_AddHeld(pAddend->AccessCSConstraints(), new CCostConstraint);
        }
        bTRefPropertyArray<gCCSWeightedAddend *> arrAddends;
        CCostConstraint *                        pConstraint;
    };

    // An octree that probes all fifteen points with the extend, once.
    void SetFullOctree(gCCSSearchSpaceSlidingOctree & a_Space, TSI32 a_iIterations, TSF32 a_fExtend)
    {
        a_Space.SetActive(true);
        a_Space.SetIterationCount(a_iIterations);
        a_Space.SetStartExtend(a_fExtend);
        a_Space.SetUseAxisDirectionTests(true);
        a_Space.SetUseOctreeDirectionTests(true);
        a_Space.SetUseCenterTest(true);
        a_Space.SetIterationExtendFactor(1.0f);
    }

    gSCameraState IdentityState()
    {
        gSCameraState State;
        State.Frame.Pose.SetIdentity();
        State.Target.TargetSpace.SetIdentity();
        State.Target.Angles.Clear();
        return State;
    }
} // namespace

TEST(CameraSearchSpaces, PropertyTablesAndDefaults)
{
    struct SCase
    {
        bCPropertyObjectTypeBase const * pType;
        std::vector<char const *>        arrNames;
    } const arrCases[] = {
        {&gCCSSearchSpaceSlidingOctree::GetThisType(),
         {"IterationCount", "StartExtend", "ExtendBasedOnFramerate25", "IterationExtendFactor", "IterationOffsetFactor",
          "CameraSpaceOrientedXZ", "CameraSpaceOrientedY", "UseAxisDirectionTests", "UseOctreeDirectionTests",
          "UseCenterTest"}},
        {&gCCSSearchSpaceTargetLine::GetThisType(), {"MinTargetDistance", "MaxTargetDistance", "IterationCount"}},
        {&gCCSTransformationPowered::GetThisType(), {"Exponent"}},
        {&gCCSTransformationSigmoid::GetThisType(), {"Parameter"}},
        {&gCCSTransformationThreshold::GetThisType(), {"Threshold"}},
        {&gCCSTransformationInverse::GetThisType(), {}},
    };
    for (SCase const & Case : arrCases)
    {
        ASSERT_EQ(Case.pType->GetPropertyTypeCount(), static_cast<TSI32>(Case.arrNames.size()))
            << (Case.arrNames.empty() ? "" : Case.arrNames[0]);
        for (size_t i = 0; i < Case.arrNames.size(); ++i)
            EXPECT_STREQ(Case.pType->GetPropertyType(static_cast<TSI32>(i)).GetPropertyName().GetText(),
                         Case.arrNames[i]);
    }
    // The registry makes each class by its name.
    for (char const * pcName :
         {"gCCSSearchSpaceSlidingOctree", "gCCSSearchSpaceTargetLine", "gCCSTransformationInverse",
          "gCCSTransformationPowered", "gCCSTransformationSigmoid", "gCCSTransformationThreshold"})
    {
        bCObjectBase * const pMade = bCPropertyObjectTypeBase::QueryNewObject(pcName);
        ASSERT_NE(pMade, nullptr) << pcName;
        pMade->ReleaseReference();
    }

    SSpaceHeld<gCCSSearchSpaceSlidingOctree> Octree;
    EXPECT_FALSE(Octree->GetActive());
    EXPECT_EQ(Octree->GetIterationCount(), 0);
    EXPECT_EQ(Octree->GetStartExtend(), 0.0f);
    EXPECT_EQ(Octree->GetSpaceType(), 2);
    SSpaceHeld<gCCSSearchSpaceTargetLine> Line;
    EXPECT_FALSE(Line->GetActive());
    EXPECT_EQ(Line->GetSpaceType(), 1);
    // Destroying an octree clears its iterations and extend, nothing else.
    Octree->SetUseCenterTest(true);
    Octree->SetIterationCount(3);
    Octree->SetStartExtend(50.0f);
    Octree->Destroy();
    EXPECT_EQ(Octree->GetIterationCount(), 0);
    EXPECT_EQ(Octree->GetStartExtend(), 0.0f);
    EXPECT_TRUE(Octree->GetUseCenterTest());
}

TEST(CameraSearchSpaces, InactiveSpacesProposeNothing)
{
    gSCameraState State = IdentityState();
    State.Frame.Pose.SetToTranslation(bCVector(10.0f, 20.0f, 30.0f));
    SCostAddends                             Addends;
    SSpaceHeld<gCCSSearchSpaceSlidingOctree> Octree;
    SetFullOctree(*Octree.p, 1, 100.0f);
    Octree->SetActive(false);
    SSpaceHeld<gCCSSearchSpaceTargetLine> Line;
    Line->SetIterationCount(3);
    Line->SetMinTargetDistance(100.0f);
    Line->SetMaxTargetDistance(300.0f);
    gCCSSearchSpaceBase * const arrSpaces[] = {Octree.p, Line.p};
    for (gCCSSearchSpaceBase * pSpace : arrSpaces)
    {
        gSCSCandidate Result;
        EXPECT_FALSE(pSpace->FindBestPosition(State, Addends.arrAddends, Result));
        EXPECT_FALSE(pSpace->GetResetPosition(State, Result));
        g_ExpectNear(pSpace->GetCenter(State), bCVector(0.0f, 0.0f, 0.0f), 0.0f);
        g_ExpectNear(pSpace->GetDirectionOffset(State, 1, 10.0f), bCVector(0.0f, 0.0f, 0.0f), 0.0f);
    }
    EXPECT_TRUE(Addends.pConstraint->m_arrCandidates.empty());
}

TEST(CameraSearchSpaces, TheOctreeProbesAxesThenDiagonalsThenTheCentre)
{
    gSCameraState                            State = IdentityState();
    SCostAddends                             Addends;
    SSpaceHeld<gCCSSearchSpaceSlidingOctree> Octree;
    SetFullOctree(*Octree.p, 1, 100.0f);
    gSCSCandidate Result;
    ASSERT_TRUE(Octree->FindBestPosition(State, Addends.arrAddends, Result));
    TSF32 const                   d           = 100.0f * 0.57735f;
    std::vector<bCVector> const   arrExpected = {{0, 0, 100}, {0, 0, -100}, {0, 100, 0},  {0, -100, 0}, {-100, 0, 0},
                                                 {100, 0, 0}, {-d, d, d},   {d, d, d},    {-d, -d, d},  {d, -d, d},
                                                 {-d, d, -d}, {d, d, -d},   {-d, -d, -d}, {d, -d, -d},  {0, 0, 0}};
    std::vector<bCVector> const & arrProbes   = Addends.pConstraint->m_arrCandidates;
    ASSERT_EQ(arrProbes.size(), arrExpected.size());
    for (size_t i = 0; i < arrProbes.size(); ++i)
        g_ExpectNear(arrProbes[i], arrExpected[i], 1e-3f);
    // Every probe costs 0: the last one made (the centre) wins the ties.
    g_ExpectNear(Result.Position, bCVector(0.0f, 0.0f, 0.0f), 0.0f);
    EXPECT_EQ(Result.Score, 0.0f);

    // The diagonal factor is the single-precision 0.57735, not 1/sqrt(3).
    EXPECT_EQ(gCCSSearchSpaceSlidingOctree::GetDirection(7).GetX(), 0.57735f);
    // Past the table, zero even with an extra length.
    g_ExpectNear(Octree->GetDirectionOffset(State, 14, 10.0f), bCVector(0.0f, 0.0f, 0.0f), 0.0f);
    // Inside it, lengthened along itself.
    g_ExpectNear(Octree->GetDirectionOffset(State, 2, 10.0f), bCVector(0.0f, 110.0f, 0.0f));
    g_ExpectNear(Octree->GetCenter(State), bCVector(0.0f, 0.0f, 0.0f), 0.0f);
}

TEST(CameraSearchSpaces, TheOctreeSlidesScalesAndFollowsItsSwitches)
{
    // The cost is the distance to a goal far ahead and to the right.
    bCVector const goal(1000.0f, 0.0f, 1000.0f);
    auto const     Distance = [goal](bCVector const & a_vecPoint) { return (a_vecPoint - goal).GetMagnitude(); };
    struct SCase
    {
        char const * pcName;
        TSF32        fOffsetFactor;
        TSF32        fExtendFactor;
        bool         bAxes, bDiagonals, bCentre, bFramerate;
        TSF32        fFrameTime;
        bool         bFound;
        bCVector     vecBest;
        size_t       uProbes;
    } const arrCases[] = {
        // Without moving the centre every iteration probes the same star;
        // the two diagonals ahead and to the right tie, the later wins.
        {"fixed centre", 0.0f, 1.0f, true, true, true, false, 0.04f, true, bCVector(57.735f, -57.735f, 57.735f), 45},
        // Recentred on the best: the diagonals walk three steps.
        {"recentred", 1.0f, 1.0f, false, true, false, false, 0.04f, true, bCVector(173.205f, -57.735f, 173.205f), 24},
        // Halved each iteration: 100, 50, 25 along the diagonals.
        {"shrinking", 1.0f, 0.5f, false, true, false, false, 0.04f, true, bCVector(101.036f, -14.434f, 101.036f), 24},
        // At 50 frames a second the extend is half the stored one.
        {"50 fps", 0.0f, 1.0f, false, true, false, true, 0.02f, true, bCVector(28.8675f, -28.8675f, 28.8675f), 24},
        {"no tests", 1.0f, 1.0f, false, false, false, false, 0.04f, false, bCVector(0.0f, 0.0f, 0.0f), 0},
    };
    for (SCase const & Case : arrCases)
    {
        SSpaceFrameTime const                    Clock(Case.fFrameTime);
        gSCameraState                            State = IdentityState();
        SCostAddends                             Addends;
        SSpaceHeld<gCCSSearchSpaceSlidingOctree> Octree;
        SetFullOctree(*Octree.p, 3, 100.0f);
        Octree->SetIterationOffsetFactor(Case.fOffsetFactor);
        Octree->SetIterationExtendFactor(Case.fExtendFactor);
        Octree->SetUseAxisDirectionTests(Case.bAxes);
        Octree->SetUseOctreeDirectionTests(Case.bDiagonals);
        Octree->SetUseCenterTest(Case.bCentre);
        Octree->SetExtendBasedOnFramerate25(Case.bFramerate);
        Addends.pConstraint->m_fnCost = Distance;
        gSCSCandidate Result;
        EXPECT_EQ(Octree->FindBestPosition(State, Addends.arrAddends, Result) != TSFalse, Case.bFound) << Case.pcName;
        EXPECT_EQ(Addends.pConstraint->m_arrCandidates.size(), Case.uProbes) << Case.pcName;
        if (Case.bFound)
        {
            g_ExpectNear(Result.Position, Case.vecBest, 2e-2f);
            EXPECT_NEAR(Result.Score, Distance(Case.vecBest), 2e-2f) << Case.pcName;
        }
    }
}

TEST(CameraSearchSpaces, RefusedProbesAreSkippedAndTheOffsetsTurnWithTheCamera)
{
    // Candidates with x < 0 are refused; of the rest the lowest y wins.
    gSCameraState                            State = IdentityState();
    SCostAddends                             Addends;
    SSpaceHeld<gCCSSearchSpaceSlidingOctree> Octree;
    SetFullOctree(*Octree.p, 1, 100.0f);
    Addends.pConstraint->m_fnCost = [](bCVector const & a_vecPoint)
    { return a_vecPoint.GetX() < 0.0f ? -1.0f : a_vecPoint.GetY() + 1000.0f; };
    gSCSCandidate Result;
    ASSERT_TRUE(Octree->FindBestPosition(State, Addends.arrAddends, Result));
    TSF32 const d = 100.0f * 0.57735f;
    // (0, -100, 0) beats the diagonal (d, -d, d) and (d, -d, -d).
    g_ExpectNear(Result.Position, bCVector(0.0f, -100.0f, 0.0f));
    EXPECT_NEAR(Result.Score, 900.0f, 1e-3f);
    // The refused probes were asked for and passed over.
    EXPECT_EQ(Addends.pConstraint->m_arrCandidates.size(), 15u);
    (void)d;

    // A camera turned 90 degrees to the right and pitched down 30: with
    // both switches the forward probe lies along the camera's view; with
    // the heading alone it stays level.
    TSF32 const fCos = std::cos(30.0f * g_fDegToRad);
    TSF32 const fSin = std::sin(30.0f * g_fDegToRad);
    bCMatrix    matPose;
    matPose.SetIdentity();
    matPose.ModifyXAxis(bCVector(0.0f, 0.0f, -1.0f));
    matPose.ModifyYAxis(bCVector(fSin, fCos, 0.0f));
    matPose.ModifyZAxis(bCVector(fCos, -fSin, 0.0f));
    State.Frame.Pose = matPose;
    Octree->SetCameraSpaceOrientedXZ(true);
    Octree->SetCameraSpaceOrientedY(true);
    g_ExpectNear(Octree->GetDirectionOffset(State, 0, 0.0f), matPose.GetZAxis() * 100.0f);
    g_ExpectNear(Octree->GetDirectionOffset(State, 5, 0.0f), matPose.GetXAxis() * 100.0f);
    Octree->SetCameraSpaceOrientedY(false);
    bCVector vecLevel = matPose.GetZAxis();
    vecLevel.SetY(0.0f);
    vecLevel.Normalize();
    g_ExpectNear(Octree->GetDirectionOffset(State, 0, 0.0f), vecLevel * 100.0f);
    g_ExpectNear(Octree->GetDirectionOffset(State, 2, 0.0f), bCVector(0.0f, 100.0f, 0.0f));
}

// An addend asked for many candidates at once gives each the veto and the
// value, bit for bit, that it gives one candidate at a time: over a
// distance band, a constraint that refuses some candidates, an empty entry
// (counted in the divisor) and a transformation, past the batch of sixteen;
// a candidate refused on entry is not asked again.
TEST(CameraSearchSpaces, AnAddendScoresABatchAsItScoresEachCandidate)
{
    gSCameraState State = IdentityState();
    State.Target.TargetSpace.SetToTranslation(bCVector(10.0f, 170.0f, -20.0f));
    SSpaceHeld<gCCSSearchSpaceSlidingOctree> Octree;
    bTRefPropertyArray<gCCSWeightedAddend *> arrAddends;
    auto * pAddend = g_AddHeld(arrAddends, static_cast<gCCSWeightedAddend *>(gCCSWeightedAddend::CreateObject()));
    pAddend->SetSolutionWeight(2.5f);
    auto * pDistance =
        g_AddHeld(pAddend->AccessCSConstraints(),
                  static_cast<gCCSConstraintDistanceToTarget *>(gCCSConstraintDistanceToTarget::CreateObject()));
    pDistance->SetMinTargetDistance(50.0f);
    pDistance->SetBestMinTargetDistance(200.0f);
    pDistance->SetBestMaxTargetDistance(300.0f);
    pDistance->SetMaxTargetDistance(700.0f);
    auto * pCost    = g_AddHeld(pAddend->AccessCSConstraints(), new CCostConstraint);
    pCost->m_fnCost = [](bCVector const & a_vecPoint)
    { return a_vecPoint.GetX() > 400.0f ? -1.0f : 0.1f * a_vecPoint.GetY() / 7.0f; };
    g_AddHeld(pAddend->AccessCSConstraints(), static_cast<gCCSConstraintBase *>(nullptr));
    g_AddHeld(pAddend->AccessCSTransformations(), new CScaledTransformation(0.3f, 0.7f));
    // The cost constraint's update refuses (the base's answer); the band
    // takes the target all the same.
    pAddend->CheckConstraints(State, Octree.p, false);
    g_ExpectNear(pDistance->GetTargetPosition(), bCVector(10.0f, 170.0f, -20.0f), 0.0f);

    std::vector<bCVector> arrCandidates;
    for (TSI32 i = 0; i < 21; ++i)
        arrCandidates.push_back(bCVector(-60.0f + 37.3f * i, 170.0f + 11.1f * (i % 5), -20.0f - 19.7f * i));
    TSI32 const iCount = static_cast<TSI32>(arrCandidates.size());
    // One at a time.
    std::vector<TSF32> arrOne(arrCandidates.size(), 0.0f);
    std::vector<bool>  arrOneAccepted(arrCandidates.size(), false);
    for (TSI32 i = 0; i < iCount; ++i)
        arrOneAccepted[i] = pAddend->Evaluate(State, Octree.p, arrCandidates[i], arrOne[i]) != TSFalse;
    // At once, the fourth refused on entry.
    pCost->m_arrCandidates.clear();
    TSF32 arrValues[21] = {};
    bool  arrAccepted[21];
    for (bool & bAccepted : arrAccepted)
        bAccepted = true;
    arrAccepted[3] = false;
    pAddend->EvaluateCandidates(State, Octree.p, arrCandidates.data(), iCount, arrValues, arrAccepted);
    TSI32 iVetoed = 0;
    for (TSI32 i = 0; i < iCount; ++i)
    {
        bool const bExpected = i != 3 && arrOneAccepted[i];
        EXPECT_EQ(arrAccepted[i], bExpected) << i;
        if (bExpected)
            EXPECT_EQ(std::memcmp(&arrValues[i], &arrOne[i], sizeof(TSF32)), 0)
                << i << ": " << arrValues[i] << " against " << arrOne[i];
        iVetoed += arrOneAccepted[i] ? 0 : 1;
    }
    // Both constraints refuse some and accept some.
    EXPECT_GT(iVetoed, 2);
    EXPECT_LT(iVetoed, iCount - 5);
    // The refusing constraint was asked only for what the band let through,
    // never for the candidate refused on entry.
    for (bCVector const & vecAsked : pCost->m_arrCandidates)
        EXPECT_FALSE(vecAsked.GetX() == arrCandidates[3].GetX() && vecAsked.GetZ() == arrCandidates[3].GetZ());

    // The octree with the band constraint finds the very point and score the
    // same band gives through a constraint asked one candidate at a time.
    SetFullOctree(*Octree.p, 3, 80.0f);
    Octree->SetIterationOffsetFactor(1.0f);
    Octree->SetIterationExtendFactor(0.5f);
    State.Frame.Pose.SetToTranslation(bCVector(30.0f, 140.0f, -260.0f));
    bTRefPropertyArray<gCCSWeightedAddend *> arrBand;
    auto * pBand = g_AddHeld(arrBand, static_cast<gCCSWeightedAddend *>(gCCSWeightedAddend::CreateObject()));
    pBand->SetSolutionWeight(1.0f);
    pBand->AccessCSConstraints().Add(pDistance);
    SCostAddends   OneByOne;
    bCVector const vecTarget       = State.Target.TargetSpace.GetTranslation();
    OneByOne.pConstraint->m_fnCost = [vecTarget](bCVector const & a_vecPoint)
    {
        TSF32 fValue = 0.0f;
        return g_CameraBandValue((a_vecPoint - vecTarget).GetMagnitude(), 50.0f, 700.0f, 200.0f, 300.0f, fValue)
                   ? fValue
                   : -1.0f;
    };
    gSCSCandidate Batch;
    gSCSCandidate Single;
    ASSERT_TRUE(Octree->FindBestPosition(State, arrBand, Batch));
    ASSERT_TRUE(Octree->FindBestPosition(State, OneByOne.arrAddends, Single));
    EXPECT_EQ(std::memcmp(&Batch.Position, &Single.Position, sizeof(bCVector)), 0);
    EXPECT_EQ(std::memcmp(&Batch.Score, &Single.Score, sizeof(TSF32)), 0);
    EXPECT_EQ(OneByOne.pConstraint->m_arrCandidates.size(), 45u);
}

namespace
{
    // A transformation that tells the zeros apart: -0 becomes 2, anything
    // else stays.
    class CZeroSignTransformation : public gCCSTransformationBase
    {
    public:
        TSF32 Transform(TSF32 a_fValue) override
        {
            return a_fValue == 0.0f && std::signbit(a_fValue) ? 2.0f : a_fValue;
        }
    };

    // The sliding octree's search written out with every candidate scored
    // one by one through each addend's Evaluate: the probes in their
    // order, the sum of the addends' values (a refusal vetoes the
    // candidate), the later of equal costs kept.
    bool OneByOneOctreeSearch(gSCameraState & a_State, gCCSSearchSpaceSlidingOctree & a_Space,
                              bTRefPropertyArray<gCCSWeightedAddend *> & a_arrAddends, gSCSCandidate & a_Result)
    {
        bCVector vecCenter = a_State.Frame.Pose.GetTranslation();
        TSF32    fExtend   = a_Space.GetStartExtend();
        bCVector vecBest   = vecCenter;
        TSF32    fBest     = -1.0f;
        bool     bFound    = false;
        for (TSI32 iIteration = 0; iIteration < a_Space.GetIterationCount(); ++iIteration)
        {
            std::vector<bCVector> arrProbes;
            for (TSI32 i = 0; i < 14; ++i)
                if (i < 6 ? a_Space.GetUseAxisDirectionTests() : a_Space.GetUseOctreeDirectionTests())
                    arrProbes.push_back(vecCenter + gCCSSearchSpaceSlidingOctree::GetDirection(i) * fExtend);
            if (a_Space.GetUseCenterTest())
                arrProbes.push_back(vecCenter);
            for (bCVector const & vecProbe : arrProbes)
            {
                TSF32 fCost     = 0.0f;
                bool  bAccepted = true;
                for (TSI32 a = 0; a < a_arrAddends.GetCount() && bAccepted; ++a)
                {
                    if (!a_arrAddends[a])
                        continue;
                    TSF32 fValue = 0.0f;
                    bAccepted    = a_arrAddends[a]->Evaluate(a_State, &a_Space, vecProbe, fValue) != TSFalse;
                    fCost += fValue;
                }
                if (!bAccepted || (fBest != -1.0f && fBest < fCost))
                    continue;
                vecBest = vecProbe;
                fBest   = fCost;
                bFound  = true;
            }
            vecCenter = vecCenter + (vecBest - vecCenter) * a_Space.GetIterationOffsetFactor();
            fExtend   = fExtend * a_Space.GetIterationExtendFactor();
        }
        if (!bFound)
            return false;
        a_Result.Position = vecBest;
        a_Result.LookAt   = a_State.Target.TargetSpace.GetTranslation();
        a_Result.Score    = fBest;
        return true;
    }
} // namespace

// The octree's search, whose addends add their values for a whole
// iteration at once, ends on the very point and score (bit for bit) that
// scoring every candidate one by one gives: with one band constraint, with
// constraints that give -0 (before and after the band, under a negative
// weight, through a transformation that tells it from +0), empty entries,
// an addend of weight 0 and one without constraints, with some of the
// probe groups switched off, and with every candidate refused.
TEST(CameraSearchSpaces, TheOctreeFindsWhatScoringEachCandidateFinds)
{
    bCVector const vecTarget(10.0f, 170.0f, -20.0f);
    // Refuses some points, gives -0 for others (accepted: -0 is not
    // negative) and a cost for the rest; notes how many -0 it gave.
    TSI32      iNegativeZeros = 0;
    auto const SignedZeroCost = [&iNegativeZeros](bCVector const & a_vecPoint)
    {
        TSI32 const iCell = static_cast<TSI32>(std::floor(a_vecPoint.GetX() / 7.0f));
        if (a_vecPoint.GetZ() > -150.0f)
            return -1.0f;
        if (iCell % 3 == 0)
        {
            ++iNegativeZeros;
            return -0.0f;
        }
        return 0.01f * a_vecPoint.GetY() / 3.0f;
    };
    auto const RefuseAll = [](bCVector const &) { return -1.0f; };
    enum EConstraint
    {
        Band,
        Cost,
        Refusing,
        Empty
    };
    struct SAddend
    {
        TSF32                    fWeight;
        std::vector<EConstraint> arrConstraints;
        bool                     bZeroSign;
    };
    struct SCase
    {
        char const *         strName;
        std::vector<SAddend> arrAddends;
        bool                 bAxes, bCorners, bCenter;
        bool                 bFound;
        bool                 bZeros;
    };
    std::vector<SCase> const arrCases = {
        {"one band", {{1.0f, {Band}, false}}, true, true, true, true, false},
        {"band then signed zeros", {{1.5f, {Band, Cost}, false}}, true, true, true, true, true},
        {"signed zeros first, an empty entry",
         {{-0.5f, {Cost, Empty}, false}, {2.0f, {Band}, false}},
         true,
         true,
         true,
         true,
         true},
        {"signed zeros through a transformation", {{1.0f, {Cost}, true}}, true, true, true, true, true},
        {"weight 0 and no constraints",
         {{0.0f, {Cost}, false}, {1.0f, {}, false}, {1.0f, {Band}, false}},
         true,
         true,
         true,
         true,
         false},
        {"diagonals and centre", {{1.0f, {Cost}, false}}, false, true, true, true, true},
        {"axes alone", {{1.0f, {Band, Cost}, false}}, true, false, false, true, true},
        {"all refused", {{1.0f, {Band, Refusing}, false}}, true, true, true, false, false},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.strName);
        gSCameraState State = IdentityState();
        State.Target.TargetSpace.SetToTranslation(vecTarget);
        State.Frame.Pose.SetToTranslation(bCVector(30.0f, 140.0f, -260.0f));
        SSpaceHeld<gCCSSearchSpaceSlidingOctree> Octree;
        SetFullOctree(*Octree.p, 3, 80.0f);
        Octree->SetIterationOffsetFactor(1.0f);
        Octree->SetIterationExtendFactor(0.5f);
        Octree->SetUseAxisDirectionTests(Case.bAxes);
        Octree->SetUseOctreeDirectionTests(Case.bCorners);
        Octree->SetUseCenterTest(Case.bCenter);
        bTRefPropertyArray<gCCSWeightedAddend *> arrAddends;
        for (SAddend const & Addend : Case.arrAddends)
        {
            auto * pAddend =
                g_AddHeld(arrAddends, static_cast<gCCSWeightedAddend *>(gCCSWeightedAddend::CreateObject()));
            pAddend->SetSolutionWeight(Addend.fWeight);
            for (EConstraint const eConstraint : Addend.arrConstraints)
            {
                if (eConstraint == Band)
                {
                    auto * pDistance = g_AddHeld(
                        pAddend->AccessCSConstraints(),
                        static_cast<gCCSConstraintDistanceToTarget *>(gCCSConstraintDistanceToTarget::CreateObject()));
                    pDistance->SetMinTargetDistance(50.0f);
                    pDistance->SetBestMinTargetDistance(200.0f);
                    pDistance->SetBestMaxTargetDistance(300.0f);
                    pDistance->SetMaxTargetDistance(700.0f);
                }
                else if (eConstraint == Empty)
                    g_AddHeld(pAddend->AccessCSConstraints(), static_cast<gCCSConstraintBase *>(nullptr));
                else
                    g_AddHeld(pAddend->AccessCSConstraints(), new CCostConstraint)->m_fnCost =
                        eConstraint == Cost ? std::function<TSF32(bCVector const &)>(SignedZeroCost) : RefuseAll;
            }
            if (Addend.bZeroSign)
                g_AddHeld(pAddend->AccessCSTransformations(), new CZeroSignTransformation);
            pAddend->CheckConstraints(State, Octree.p, false);
        }
        iNegativeZeros = 0;
        gSCSCandidate Expected;
        bool const    bExpected = OneByOneOctreeSearch(State, *Octree.p, arrAddends, Expected);
        ASSERT_EQ(bExpected, Case.bFound);
        EXPECT_EQ(iNegativeZeros > 0, Case.bZeros);
        gSCSCandidate Found;
        ASSERT_EQ(Octree->FindBestPosition(State, arrAddends, Found) != TSFalse, bExpected);
        if (!bExpected)
            continue;
        EXPECT_EQ(std::memcmp(&Found.Position, &Expected.Position, sizeof(bCVector)), 0)
            << Found.Position.GetX() << " " << Found.Position.GetY() << " " << Found.Position.GetZ() << " against "
            << Expected.Position.GetX() << " " << Expected.Position.GetY() << " " << Expected.Position.GetZ();
        EXPECT_EQ(std::memcmp(&Found.Score, &Expected.Score, sizeof(TSF32)), 0)
            << Found.Score << " against " << Expected.Score;
        g_ExpectNear(Found.LookAt, vecTarget, 0.0f);
    }
}

TEST(CameraSearchSpaces, TheTargetLineHalvesItsSegment)
{
    // The target at the origin looking along +Z: the segment runs behind it
    // from 100 (N) to 500 (F).
    gSCameraState State = IdentityState();
    auto const    Line  = [](TSI32 a_iIterations)
    {
        auto * pLine = static_cast<gCCSSearchSpaceTargetLine *>(gCCSSearchSpaceTargetLine::CreateObject());
        pLine->SetActive(true);
        pLine->SetMinTargetDistance(100.0f);
        pLine->SetMaxTargetDistance(500.0f);
        pLine->SetIterationCount(a_iIterations);
        return pLine;
    };
    gCCSSearchSpaceTargetLine * const pLine = Line(4);
    g_ExpectNear(pLine->GetCenter(State), bCVector(0.0f, 0.0f, -100.0f));
    g_ExpectNear(pLine->GetDirectionOffset(State, 1, 50.0f), bCVector(0.0f, 0.0f, -450.0f));
    g_ExpectNear(pLine->GetDirectionOffset(State, 0, 50.0f), bCVector(0.0f, 0.0f, 0.0f), 0.0f);
    gSCSCandidate Reset;
    ASSERT_TRUE(pLine->GetResetPosition(State, Reset));
    g_ExpectNear(Reset.Position, bCVector(0.0f, 0.0f, -100.0f));
    EXPECT_EQ(Reset.Score, 0.0f);

    struct SCase
    {
        char const *       pcName;
        TSF32              fGoalZ; // the cost is the distance to this point on the line
        std::vector<TSF32> arrProbes;
        TSF32              fBest;
    } const arrCases[] = {
        // Mid 300, then N wins: the next probes go towards F only (200,
        // then 150, which wins and frees both sides again: 125 and 175).
        {"near end", -130.0f, {-300, -100, -500, -200, -150, -125, -175}, -125.0f},
        // F wins the first iteration: probes beyond F are skipped.
        {"far end", -600.0f, {-300, -100, -500, -400, -450, -475}, -500.0f},
        {"inside", -330.0f, {-300, -100, -500, -200, -400, -250, -350, -325, -375}, -325.0f},
    };
    for (SCase const & Case : arrCases)
    {
        SCostAddends Addends;
        Addends.pConstraint->m_fnCost = [&](bCVector const & a_vecPoint)
        { return std::fabs(a_vecPoint.GetZ() - Case.fGoalZ); };
        gSCSCandidate Result;
        ASSERT_TRUE(pLine->FindBestPosition(State, Addends.arrAddends, Result)) << Case.pcName;
        std::vector<TSF32> arrProbes;
        for (bCVector const & vecProbe : Addends.pConstraint->m_arrCandidates)
            arrProbes.push_back(vecProbe.GetZ());
        EXPECT_EQ(arrProbes, Case.arrProbes) << Case.pcName;
        EXPECT_EQ(Result.Position.GetZ(), Case.fBest) << Case.pcName;
        g_ExpectNear(Result.LookAt, bCVector(0.0f, 0.0f, 0.0f), 0.0f);
    }
    pLine->ReleaseReference();

    // No iterations: nothing searched.
    gCCSSearchSpaceTargetLine * const pIdle = Line(0);
    SCostAddends                      Idle;
    gSCSCandidate                     Result;
    EXPECT_FALSE(pIdle->FindBestPosition(State, Idle.arrAddends, Result));
    pIdle->ReleaseReference();
}

TEST(CameraSearchSpaces, TheTargetLineFollowsTheAnglesTheMirrorAndAFixedRotation)
{
    gSCameraState State = IdentityState();
    State.Target.Angles.SetYaw(90.0f);
    SSpaceHeld<gCCSSearchSpaceTargetLine> Line;
    Line->SetActive(true);
    Line->SetMinTargetDistance(100.0f);
    Line->SetMaxTargetDistance(200.0f);
    bCMatrix matYaw;
    matYaw.SetToRotationAxisY(90.0f * g_fDegToRad);
    bCVector const vecTurned = matYaw.GetZAxis();
    g_ExpectNear(Line->GetCenter(State), vecTurned * -100.0f);
    // Mirrored: the yaw's sign flips, the camera stands on the other side.
    State.Target.Mirrored = true;
    bCMatrix matMirrored;
    matMirrored.SetToRotationAxisY(-90.0f * g_fDegToRad);
    g_ExpectNear(Line->GetCenter(State), matMirrored.GetZAxis() * -100.0f);
    EXPECT_NEAR(Line->GetCenter(State).GetX(), -(vecTurned * -100.0f).GetX(), 1e-3f);
    State.Target.Mirrored = false;

    // A type with a fixed rotation: its angles replace the target's.
    SSpaceHeld<gCCameraTypeBase> Type;
    Type->SetFixTargetRotation(true);
    Type->SetFixTargetRotationPitch(45.0f);
    Type->SetFixTargetRotationYaw(0.0f);
    State.Type                       = Type.p;
    State.Target.FixRotationDistance = -1.0f;
    bCMatrix matPitch;
    matPitch.SetToRotationAxisX(45.0f * g_fDegToRad);
    g_ExpectNear(Line->GetCenter(State), matPitch.GetZAxis() * -100.0f);
}

TEST(CameraTransformations, ValuesOfEveryShape)
{
    SSpaceHeld<gCCSTransformationBase>      Identity;
    SSpaceHeld<gCCSTransformationInverse>   Inverse;
    SSpaceHeld<gCCSTransformationPowered>   Powered;
    SSpaceHeld<gCCSTransformationThreshold> Threshold;
    SSpaceHeld<gCCSTransformationSigmoid>   Sigmoid;
    struct SCase
    {
        char const *             pcName;
        gCCSTransformationBase * pShape;
        TSF32                    fParameter;
        TSF32                    fIn;
        TSF32                    fOut;
        TSF32                    fTolerance;
    } const arrCases[] = {
        {"identity", Identity.p, 0.0f, -3.5f, -3.5f, 0.0f},
        {"inverse", Inverse.p, 0.0f, 0.25f, 0.75f, 0.0f},
        {"inverse", Inverse.p, 0.0f, 1.0f, 0.0f, 0.0f},
        {"inverse", Inverse.p, 0.0f, 1.5f, -0.5f, 0.0f},
        {"square", Powered.p, 2.0f, 3.0f, 9.0f, 0.0f},
        {"root", Powered.p, 0.5f, 4.0f, 2.0f, 0.0f},
        {"exponent 0", Powered.p, 0.0f, 7.0f, 1.0f, 0.0f},
        {"exponent 0 of 0", Powered.p, 0.0f, 0.0f, 1.0f, 0.0f},
        {"threshold equal", Threshold.p, 0.5f, 0.5f, 0.0f, 0.0f},
        {"threshold above", Threshold.p, 0.5f, 0.5001f, 1.0f, 0.0f},
        {"sigmoid 4 at 0", Sigmoid.p, 4.0f, 0.0f, 0.0f, 1e-6f},
        {"sigmoid 4 at 0.25", Sigmoid.p, 4.0f, 0.25f, 0.105f, 1e-3f},
        {"sigmoid 4 at 0.5", Sigmoid.p, 4.0f, 0.5f, 0.5f, 1e-6f},
        {"sigmoid 4 at 0.75", Sigmoid.p, 4.0f, 0.75f, 0.895f, 1e-3f},
        {"sigmoid 4 at 1", Sigmoid.p, 4.0f, 1.0f, 1.0f, 1e-6f},
        {"sigmoid 4 at 1.5", Sigmoid.p, 4.0f, 1.5f, 1.0183f, 1e-4f},
        {"sigmoid 4 at -0.5", Sigmoid.p, 4.0f, -0.5f, -0.0183f, 1e-4f},
        {"sigmoid -4 at 0.25", Sigmoid.p, -4.0f, 0.25f, 0.105f, 1e-3f},
        {"sigmoid 10 at 0.25", Sigmoid.p, 10.0f, 0.25f, 0.0066f, 1e-4f},
        {"sigmoid 10 at 0.75", Sigmoid.p, 10.0f, 0.75f, 0.9934f, 1e-4f},
        // Without steepness the curve is the straight line, not 0/0.
        {"sigmoid 0", Sigmoid.p, 0.0f, 0.3f, 0.3f, 0.0f},
        {"sigmoid 0 outside", Sigmoid.p, 0.0f, 2.0f, 2.0f, 0.0f},
    };
    for (SCase const & Case : arrCases)
    {
        Powered->SetExponent(Case.fParameter);
        Threshold->SetThreshold(Case.fParameter);
        Sigmoid->SetParameter(Case.fParameter);
        TSF32 const fOut = Case.pShape->Transform(Case.fIn);
        EXPECT_FALSE(std::isnan(fOut)) << Case.pcName;
        if (Case.fTolerance == 0.0f)
            EXPECT_EQ(fOut, Case.fOut) << Case.pcName;
        else
            EXPECT_NEAR(fOut, Case.fOut, Case.fTolerance) << Case.pcName;
    }

    // An addend applies its transformations in list order: squared, then
    // the threshold 0.5: 0.6 -> 0.36 -> 0.
    gSCameraState                   State = IdentityState();
    SSpaceHeld<gCCSWeightedAddend>  Addend;
    SSpaceHeld<gCCSSearchSpaceBase> Space;
    Addend->SetSolutionWeight(1.0f);
    auto * pConstraint    = g_AddHeld(Addend->AccessCSConstraints(), new CScriptedConstraint);
    pConstraint->m_fValue = 0.6f;
    g_AddHeld(Addend->AccessCSTransformations(), new gCCSTransformationPowered)->SetExponent(2.0f);
    g_AddHeld(Addend->AccessCSTransformations(), new gCCSTransformationThreshold)->SetThreshold(0.5f);
    TSF32 fValue = -1.0f;
    ASSERT_TRUE(Addend->Evaluate(State, Space.p, bCVector(0.0f, 0.0f, 0.0f), fValue));
    EXPECT_EQ(fValue, 0.0f);
    Addend->AccessCSTransformations().RemoveAt(1);
    ASSERT_TRUE(Addend->Evaluate(State, Space.p, bCVector(0.0f, 0.0f, 0.0f), fValue));
    EXPECT_NEAR(fValue, 0.36f, 1e-6f);
}
