/*
 * Checks how a constraint-based camera solver chooses a pose, and the weighted addends that score
 * and veto its candidates. Scripted constraints, transformations and search spaces return preset
 * answers and count their calls, so a test can prove both what was chosen and which steps ran.
 * Most of the control flow under test is the same: spaces are checked for usability, usable ones
 * are searched, the lowest score wins, and fallbacks apply when nothing was found. The later tests
 * drive whole frame updates and write the solver through the property stream and back. Frame
 * updates read a global timer, so a test that runs them must first hold a fixed frame time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "bedrock/ts_faultcapture.h"
#include "engine/core/ts_timer.h"
#include "game/camera/ts_cameracollision.h"
#include "game/camera/ts_cameraocclusion.h"
#include "game/camera/ts_camerastate.h"
#include "game/camera/ts_cameratypeconstsolver.h"
#include "ts_camerasolvertesting.h"

namespace
{
    // Owns the one reference that CreateObject hands out and gives it back at scope end. Copying
    // is deleted because two holders of the same pointer would release that reference twice.
    template <typename T> struct SSolverHeld
    {
        SSolverHeld() : p(static_cast<T *>(T::CreateObject())) {}
        ~SSolverHeld() { p->ReleaseReference(); }
        SSolverHeld(SSolverHeld const &)             = delete;
        SSolverHeld & operator=(SSolverHeld const &) = delete;
        T *           operator->() const { return p; }
        T *           p;
    };

    // Pins the global timer to a known frame length while in scope. The timer is a singleton that
    // outlives the test, so the destructor clears the fixed time and restarts it; otherwise later
    // tests would inherit this frame length.
    struct SSolverFrameTime
    {
        explicit SSolverFrameTime(TSF32 a_fSeconds)
        {
            eCTimer & Timer = eCTimer::GetInstance();
            // An empty sleep callback keeps the fixed-rate update from really waiting.
            Timer.SetSleep([](TSU32, void *) {}, nullptr);
            // The argument is in seconds and the timer takes milliseconds: 0.05 becomes 50. The
            // Update that follows makes this length current before the test body runs.
            Timer.SetFixedFrameTime(a_fSeconds * 1000.0f);
            Timer.Update(TSFalse);
        }
        ~SSolverFrameTime()
        {
            eCTimer::GetInstance().SetFixedFrameTime(0.0f);
            eCTimer::GetInstance().Restart();
        }
    };

    // Appends a new addend to the solver and returns it for further set-up. Callers use the
    // pointer without releasing it. The weight has to be given because a fresh addend has weight 0
    // and would take no part in scoring or checks.
    gCCSWeightedAddend * AddSolverAddend(gCCameraTypeConstSolver & a_Solver, TSF32 a_fWeight)
    {
        auto * pAddend = g_AddHeld(a_Solver.AccessCSWeightedAddends(),
                                   static_cast<gCCSWeightedAddend *>(gCCSWeightedAddend::CreateObject()));
        pAddend->SetSolutionWeight(a_fWeight);
        return pAddend;
    }

    // Appends a constraint that reports a_fValue as its score. Its accept flags, correction and
    // call counters are left at their defaults for the test to change.
    CScriptedConstraint * AddSolverConstraint(gCCSWeightedAddend & a_Addend, TSF32 a_fValue)
    {
        auto * pConstraint    = g_AddHeld(a_Addend.AccessCSConstraints(), new CScriptedConstraint);
        pConstraint->m_fValue = a_fValue;
        return pConstraint;
    }

    // Works for the regular and the reset spaces alike, as the caller passes the array. An empty
    // candidate list gives a space that still counts as usable but finds no pose, which is how
    // tests reach the fallbacks.
    CScriptedSpace * AddSolverSpace(bTRefPropertyArray<gCCSSearchSpaceBase *> & a_arrSpaces,
                                    std::vector<bCVector> const &               a_arrCandidates)
    {
        auto * pSpace           = g_AddHeld(a_arrSpaces, new CScriptedSpace);
        pSpace->m_arrCandidates = a_arrCandidates;
        return pSpace;
    }
} // namespace

TEST(CameraSolver, DocumentLayoutAndDefaults)
{
    bCPropertyObjectTypeBase const & Solver = gCCameraTypeConstSolver::GetThisType();
    TSI32 const                      iBase  = 0;
    // Must stop the test on a mismatch, since the loop below indexes properties 0 to 3.
    ASSERT_EQ(Solver.GetPropertyTypeCount(), 4) << "after the camera type's own";
    char const * const arrSolver[] = {"UseWantedCameraAsFallback", "CSWeightedAddends", "CSSearchSpaces",
                                      "CSResetSpaces"};
    for (TSI32 i = 0; i < 4; ++i)
    {
        EXPECT_STREQ(Solver.GetPropertyType(iBase + i).GetPropertyName().GetText(), arrSolver[i]);
    }
    // The value type name is compared as text, including the word "class" and the pointer star, so
    // a different spelling of the element type fails here even if the array behaves the same.
    EXPECT_STREQ(Solver.GetPropertyType(iBase + 1).GetValueTypeName().GetText(),
                 "bTRefPropertyArray<class gCCSWeightedAddend *>");
    EXPECT_STREQ(Solver.GetPropertyType(iBase + 2).GetValueTypeName().GetText(),
                 "bTRefPropertyArray<class gCCSSearchSpaceBase *>");
    bCPropertyObjectTypeBase const & Addend      = gCCSWeightedAddend::GetThisType();
    char const * const               arrAddend[] = {"SolutionWeight", "TargetCorrectionEnabled", "CSConstraints",
                                                    "CSTransformations"};
    ASSERT_EQ(Addend.GetPropertyTypeCount(), 4);
    for (TSI32 i = 0; i < 4; ++i)
    {
        EXPECT_STREQ(Addend.GetPropertyType(i).GetPropertyName().GetText(), arrAddend[i]);
    }
    EXPECT_STREQ(Addend.GetPropertyType(3).GetValueTypeName().GetText(),
                 "bTRefPropertyArray<class gCCSTransformationBase *>");

    SSolverHeld<gCCameraTypeConstSolver> Type;
    EXPECT_FALSE(Type->GetUseWantedCameraAsFallback());
    EXPECT_EQ(Type->GetCSWeightedAddends().GetCount(), 0);
    SSolverHeld<gCCSWeightedAddend> Term;
    // Weight 0 switches an addend off altogether, so a newly created one has no effect until a
    // weight is set.
    EXPECT_EQ(Term->GetSolutionWeight(), 0.0f);
    EXPECT_FALSE(Term->GetTargetCorrectionEnabled());
    // The class registry makes a solver by its name.
    bCObjectBase * pMade = bCPropertyObjectTypeBase::QueryNewObject("gCCameraTypeConstSolver");
    ASSERT_NE(pMade, nullptr);
    EXPECT_TRUE(pMade->IsKindOf(&gCCameraTypeBase::GetThisType()));
    // QueryNewObject returns a plain pointer with no holder around it, so the reference is
    // released by hand.
    pMade->ReleaseReference();
}

TEST(CameraSolver, AddendAveragesOverEveryEntryThenTransformsInOrder)
{
    SSolverHeld<gCCSWeightedAddend> Addend;
    gSCameraState                   State;
    // Starts at a value no evaluation here produces, so the 0 expected below proves that Evaluate
    // wrote its result even with no constraints.
    TSF32                           fValue = -1.0f;
    // No constraints: nothing added.
    Addend->SetSolutionWeight(2.0f);
    ASSERT_TRUE(Addend->Evaluate(State, nullptr, bCVector(0.0f, 0.0f, 0.0f), fValue));
    EXPECT_EQ(fValue, 0.0f);

    AddSolverConstraint(*Addend.p, 0.3f);
    Addend->AccessCSConstraints().Add(nullptr);
    AddSolverConstraint(*Addend.p, 0.6f);
    // (0.3 + 0.6) / 3, with the empty entry counted.
    ASSERT_TRUE(Addend->Evaluate(State, nullptr, bCVector(0.0f, 0.0f, 0.0f), fValue));
    // The mean is 0.9 / 3 = 0.3, and weight 2 makes it 0.6. Skipping the empty entry would give
    // 0.9 / 2 = 0.45 and a result of 0.9.
    EXPECT_FLOAT_EQ(fValue, 2.0f * 0.3f);

    auto * pDouble = g_AddHeld(Addend->AccessCSTransformations(), new CScaledTransformation(2.0f, 0.0f));
    Addend->AccessCSTransformations().Add(nullptr);
    auto * pShift = g_AddHeld(Addend->AccessCSTransformations(), new CScaledTransformation(1.0f, 1.0f));
    ASSERT_TRUE(Addend->Evaluate(State, nullptr, bCVector(0.0f, 0.0f, 0.0f), fValue));
    // The mean 0.3 is doubled to 0.6, then shifted to 1.6, and the weight comes last: 3.2. With
    // the two transformations swapped it would be (0.3 + 1) * 2 = 2.6, weighted 5.2, so the result
    // pins the order.
    EXPECT_FLOAT_EQ(fValue, 2.0f * (0.3f * 2.0f + 1.0f));
    ASSERT_EQ(pDouble->m_arrInputs.size(), 1u);
    // The second transformation receives the output of the first, not the raw mean, and sees it
    // before the weight is applied. The empty entry between them passes the value on unchanged.
    EXPECT_FLOAT_EQ(pShift->m_arrInputs[0], 0.6f);

    // Any constraint vetoes; with weight 0 the addend neither scores, vetoes
    // nor checks.
    auto * pVeto              = AddSolverConstraint(*Addend.p, 5.0f);
    pVeto->m_bAcceptCandidate = false;
    pVeto->m_bAcceptUpdate    = false;
    EXPECT_FALSE(Addend->Evaluate(State, nullptr, bCVector(0.0f, 0.0f, 0.0f), fValue));
    EXPECT_FALSE(Addend->CheckConstraints(State, nullptr, false));
    // One update comes from the single CheckConstraints call; Evaluate asks for a score and does
    // not update constraints.
    EXPECT_EQ(pVeto->m_iUpdates, 1);
    Addend->SetSolutionWeight(0.0f);
    // Earlier Evaluate calls have already raised this counter, so its present value is kept and
    // compared rather than expecting 0.
    TSI32 const iEvaluations = pVeto->m_iEvaluations;
    ASSERT_TRUE(Addend->Evaluate(State, nullptr, bCVector(0.0f, 0.0f, 0.0f), fValue));
    EXPECT_EQ(fValue, 0.0f);
    EXPECT_EQ(pVeto->m_iEvaluations, iEvaluations);
    EXPECT_TRUE(Addend->CheckConstraints(State, nullptr, false));
    EXPECT_EQ(pVeto->m_iUpdates, 1);
}

// An addend has two separate passes, chosen by the last argument of CheckConstraints: the regular
// check and the target correction. The regular one runs whatever the switch says; the correction
// one does nothing and succeeds while TargetCorrectionEnabled is off.
TEST(CameraSolver, ChecksAskEveryConstraintAndTheCorrectionPassNeedsItsSwitch)
{
    SSolverHeld<gCCSWeightedAddend> Addend;
    Addend->SetSolutionWeight(1.0f);
    auto * pFirst           = AddSolverConstraint(*Addend.p, 0.0f);
    auto * pSecond          = AddSolverConstraint(*Addend.p, 0.0f);
    pFirst->m_bAcceptUpdate = false;
    pFirst->m_fCorrection   = 120.0f;
    gSCameraState State;
    EXPECT_FALSE(Addend->CheckConstraints(State, nullptr, false));
    // Stopping at the first refusal would leave later constraints with stale state for this frame,
    // so the refusal is remembered and the loop goes on.
    EXPECT_EQ(pSecond->m_iUpdates, 1) << "the second is updated after the first refused";

    EXPECT_TRUE(Addend->CheckConstraints(State, nullptr, true));
    EXPECT_EQ(pFirst->m_iCorrectionUpdates, 0);
    Addend->ApplyTargetCorrection(State, nullptr);
    EXPECT_EQ(pFirst->m_iCorrections, 0);
    Addend->SetTargetCorrectionEnabled(true);
    // With the switch on, the same refusal from the first constraint counts in the correction pass
    // too, and again the second one is still asked.
    EXPECT_FALSE(Addend->CheckConstraints(State, nullptr, true));
    EXPECT_EQ(pSecond->m_iCorrectionUpdates, 1);
    EXPECT_TRUE(Addend->ApplyTargetCorrection(State, nullptr));
    EXPECT_EQ(pSecond->m_iCorrections, 1);
    // The limit comes from the first constraint. The second, which has no correction set, runs
    // after it and leaves the 120 in place.
    EXPECT_EQ(State.Target.DistanceLimit, 120.0f);
}

TEST(CameraSolver, UsableSpacesAndPreparationOfTheRegularSpaces)
{
    SSolverHeld<gCCameraTypeConstSolver> Solver;
    gCCSWeightedAddend * const           pAddend = AddSolverAddend(*Solver.p, 1.0f);
    pAddend->SetTargetCorrectionEnabled(true);
    CScriptedConstraint * const pConstraint = AddSolverConstraint(*pAddend, 0.0f);
    pConstraint->m_fCorrection              = 150.0f;
    gSCameraState State;
    // An empty array entry reaches this check as null and has to be turned down, not dereferenced.
    EXPECT_FALSE(Solver->IsSearchSpaceUsable(State, nullptr));
    CScriptedSpace * const pSpace = AddSolverSpace(Solver->AccessCSSearchSpaces(), {});
    // Usability rests on the space's active flag and on the addends' constraints. Having no
    // candidates does not make a space unusable.
    EXPECT_TRUE(Solver->IsSearchSpaceUsable(State, pSpace));
    pSpace->SetActive(false);
    EXPECT_FALSE(Solver->IsSearchSpaceUsable(State, pSpace));
    pSpace->SetActive(true);
    pConstraint->m_bAcceptUpdate = false;
    EXPECT_FALSE(Solver->IsSearchSpaceUsable(State, pSpace));
    pConstraint->m_bAcceptUpdate = true;

    // The correction pass covers the active regular spaces only.
    AddSolverSpace(Solver->AccessCSSearchSpaces(), {})->SetActive(false);
    Solver->AccessCSSearchSpaces().Add(nullptr);
    AddSolverSpace(Solver->AccessCSResetSpaces(), {});
    // Cleared so that the count below belongs to PrepareSearchSpaces alone and not to the
    // usability checks above.
    pConstraint->m_iCorrectionUpdates = 0;
    Solver->PrepareSearchSpaces(State);
    // There are four entries by now: an active regular space, an inactive one, an empty one and an
    // active reset space. A count of 1 shows that just the first of them triggered the pass.
    EXPECT_EQ(pConstraint->m_iCorrectionUpdates, 1);
    EXPECT_EQ(pConstraint->m_iCorrections, 1);
    EXPECT_EQ(State.Target.DistanceLimit, 150.0f);
}

TEST(CameraSolver, ZeroDistanceSkipsTheSearchAndKeepsClearOfObstacles)
{
    for (bool bWall : {false, true})
    {
        SCameraScene Scene;
        if (bWall)
            Scene->AddWall(bCVector(0.0f, 0.0f, -0.5f), bCVector(0.0f, 0.0f, 1.0f));
        SSolverHeld<gCCameraTypeConstSolver> Solver;
        // The candidate lies far from any expected result, so a search that ran by mistake would
        // show in the pose as well as in the counter.
        CScriptedSpace * const pSpace = AddSolverSpace(Solver->AccessCSSearchSpaces(), {bCVector(9.0f, 9.0f, 9.0f)});
        gSCameraState          State;
        State.Type = Solver.p;
        // Distance 0 puts the wanted camera exactly on the target, which leaves no offset to
        // search along.
        g_PlaceTarget(State, bCVector(0.0f, 100.0f, 0.0f), 0.0f);
        bCVector vecPosition(0.0f, 0.0f, 0.0f);
        bCVector vecLookAt(0.0f, 0.0f, 0.0f);
        ASSERT_TRUE(Solver->SolveCameraPose(State, vecPosition, vecLookAt, false));
        EXPECT_EQ(pSpace->m_iSearches, 0);
        ASSERT_EQ(Scene->m_arrRays.size(), 1u);
        EXPECT_EQ(Scene->m_arrRays[0].Flags, 0x101u);
        g_ExpectNear(Scene->m_arrRays[0].Origin, bCVector(0.0f, 100.0f, 0.0f));
        // One unit behind the wanted position (which lies on the target)...
        g_ExpectNear(Scene->m_arrRays[0].Ray, bCVector(0.0f, 0.0f, -1.0f));
        if (!bWall)
        {
            g_ExpectNear(vecPosition, bCVector(0.0f, 100.0f, -1.0f));
            continue;
        }
        // ...or pulled to 5 before the obstacle the ray meets, the view
        // direction kept.
        g_ExpectNear(vecPosition, bCVector(0.0f, 100.0f, 4.5f));
        // The look-at point moves along with the camera, to z 5.5. Left at the target, it would
        // lie behind the camera and turn the view round.
        g_ExpectNear(vecLookAt - vecPosition, bCVector(0.0f, 0.0f, 1.0f));
    }
}

TEST(CameraSolver, TheFirstSpaceWinsTiesAndALaterOneNeedsALowerScore)
{
    SSolverHeld<gCCameraTypeConstSolver> Solver;
    gSCameraState                        State;
    State.Type = Solver.p;
    g_PlaceTarget(State, bCVector(0.0f, 0.0f, 0.0f), 300.0f);
    // The x coordinate serves as a label: 1 means the first space won, 2 the second. With no
    // addends yet, the scores differ only by the spaces' bias.
    CScriptedSpace * const pFirst = AddSolverSpace(Solver->AccessCSSearchSpaces(), {bCVector(1.0f, 0.0f, -300.0f)});
    Solver->AccessCSSearchSpaces().Add(nullptr);
    CScriptedSpace * const pSecond = AddSolverSpace(Solver->AccessCSSearchSpaces(), {bCVector(2.0f, 0.0f, -300.0f)});
    bCVector               vecPosition(0.0f, 0.0f, 0.0f);
    bCVector               vecLookAt(0.0f, 0.0f, 0.0f);
    ASSERT_TRUE(Solver->SolveCameraPose(State, vecPosition, vecLookAt, false));
    EXPECT_EQ(vecPosition.GetX(), 1.0f);
    // A candidate from the first space does not end the search; later spaces are still tried
    // because they may score lower.
    EXPECT_EQ(pSecond->m_iSearches, 1);
    pSecond->m_fScoreBias = -0.5f;
    ASSERT_TRUE(Solver->SolveCameraPose(State, vecPosition, vecLookAt, false));
    EXPECT_EQ(vecPosition.GetX(), 2.0f);

    // A weight-0 addend whose constraint vetoes everything changes nothing.
    gCCSWeightedAddend * const  pAddend = AddSolverAddend(*Solver.p, 0.0f);
    CScriptedConstraint * const pVeto   = AddSolverConstraint(*pAddend, 0.0f);
    pVeto->m_bAcceptUpdate              = false;
    pVeto->m_bAcceptCandidate           = false;
    ASSERT_TRUE(Solver->SolveCameraPose(State, vecPosition, vecLookAt, false));
    EXPECT_EQ(vecPosition.GetX(), 2.0f);
    // With weight it makes both spaces unusable: the regular search fails
    // and keeps the pose it was given.
    pAddend->SetSolutionWeight(1.0f);
    vecPosition = bCVector(7.0f, 7.0f, 7.0f);
    EXPECT_FALSE(Solver->SolveCameraPose(State, vecPosition, vecLookAt, false));
    g_ExpectNear(vecPosition, bCVector(7.0f, 7.0f, 7.0f), 0.0f);
    // The three successful solves searched it once each, including the one with the weight-0 veto.
    // The failed fourth solve did not reach it.
    EXPECT_EQ(pFirst->m_iSearches, 3) << "unusable spaces are not searched";
}

TEST(CameraSolver, FallbacksOfTheRegularAndTheResetSearch)
{
    SSolverHeld<gCCameraTypeConstSolver> Solver;
    gSCameraState                        State;
    State.Type = Solver.p;
    g_PlaceTarget(State, bCVector(0.0f, 0.0f, 0.0f), 300.0f);
    // The target is at the origin and the distance is 300, which puts the wanted camera at z -300.
    bCVector const vecWanted(0.0f, 0.0f, -300.0f);
    bCVector       vecPosition(5.0f, 5.0f, 5.0f);
    bCVector       vecLookAt(0.0f, 0.0f, 0.0f);
    // Nothing to search: the regular search fails, the wanted camera is
    // the answer once it is the fall-back.
    EXPECT_FALSE(Solver->SolveCameraPose(State, vecPosition, vecLookAt, false));
    EXPECT_FALSE(Solver->SolveCameraPose(State, vecPosition, vecLookAt, true));
    Solver->SetUseWantedCameraAsFallback(true);
    ASSERT_TRUE(Solver->SolveCameraPose(State, vecPosition, vecLookAt, false));
    g_ExpectNear(vecPosition, vecWanted);
    g_ExpectNear(vecLookAt, bCVector(0.0f, 0.0f, 0.0f));
    Solver->SetUseWantedCameraAsFallback(false);

    // The reset search falls back on its first space's reset position.
    CScriptedSpace * const pReset = AddSolverSpace(Solver->AccessCSResetSpaces(), {});
    // It stays inactive for the rest of the test, so the position taken from it below shows that
    // the reset fallback does not require a usable space.
    pReset->SetActive(false);
    EXPECT_FALSE(Solver->SolveCameraPose(State, vecPosition, vecLookAt, true));
    pReset->m_bHasReset        = true;
    pReset->m_vecResetPosition = bCVector(10.0f, 20.0f, -250.0f);
    ASSERT_TRUE(Solver->SolveCameraPose(State, vecPosition, vecLookAt, true));
    g_ExpectNear(vecPosition, bCVector(10.0f, 20.0f, -250.0f));

    // A jump (switched, reset pending, jumping on start) takes the wanted
    // camera in the reset search even when a space found a candidate, and
    // fails the regular search.
    AddSolverSpace(Solver->AccessCSSearchSpaces(), {bCVector(3.0f, 0.0f, -300.0f)});
    AddSolverSpace(Solver->AccessCSResetSpaces(), {bCVector(4.0f, 0.0f, -300.0f)});
    // All three conditions must hold for a jump. The wanted-camera fallback was switched off
    // above, so the wanted pose below can come from the jump alone.
    Solver->SetCamJumpOnStart(true);
    State.Target.CameraChanged = true;
    State.Target.ResetPending  = true;
    ASSERT_TRUE(Solver->SolveCameraPose(State, vecPosition, vecLookAt, true));
    g_ExpectNear(vecPosition, vecWanted);
    vecPosition = bCVector(5.0f, 5.0f, 5.0f);
    EXPECT_FALSE(Solver->SolveCameraPose(State, vecPosition, vecLookAt, false));
    g_ExpectNear(vecPosition, bCVector(5.0f, 5.0f, 5.0f), 0.0f);
    // Clearing one of the three conditions is enough to end the jump. The reset search then takes
    // the candidate at x 4, ahead of the first space's reset position at x 10, which is used just
    // when no candidate was found.
    State.Target.CameraChanged = false;
    ASSERT_TRUE(Solver->SolveCameraPose(State, vecPosition, vecLookAt, true));
    EXPECT_EQ(vecPosition.GetX(), 4.0f);
}

TEST(CameraSolver, TestCameraReportsWithoutMovingAnything)
{
    SSolverHeld<gCCameraTypeConstSolver> Solver;
    gSCameraState                        State;
    State.Type = Solver.p;
    g_PlaceTarget(State, bCVector(0.0f, 50.0f, 0.0f), 300.0f);
    // A recognisable frame pose, different from each candidate, so that any write to it by
    // TestCamera shows at the end.
    State.Frame.Pose.SetToTranslation(bCVector(1.0f, 2.0f, 3.0f));
    EXPECT_FALSE(Solver->TestCamera(State, nullptr, nullptr));
    AddSolverSpace(Solver->AccessCSSearchSpaces(), {bCVector(6.0f, 0.0f, -300.0f)});
    AddSolverSpace(Solver->AccessCSSearchSpaces(), {bCVector(8.0f, 0.0f, -300.0f)})->m_fScoreBias = 1.0f;
    // Both output pointers may be null when the caller needs just the yes or no.
    EXPECT_TRUE(Solver->TestCamera(State, nullptr, nullptr));
    bCVector vecPosition(0.0f, 0.0f, 0.0f);
    bCVector vecLookAt(0.0f, 0.0f, 0.0f);
    ASSERT_TRUE(Solver->TestCamera(State, &vecPosition, &vecLookAt));
    g_ExpectNear(vecPosition, bCVector(6.0f, 0.0f, -300.0f), 0.0f);
    g_ExpectNear(vecLookAt, bCVector(0.0f, 50.0f, 0.0f), 0.0f);
    g_ExpectNear(State.Frame.Pose.GetTranslation(), bCVector(1.0f, 2.0f, 3.0f), 0.0f);
}

TEST(CameraSolver, UpdateWithoutASolutionStaysAtTheLastPoseAndResetsTheFrame)
{
    // Declared first, so it is destroyed last: the timer keeps its fixed step until the state and
    // the solver are gone.
    SSolverFrameTime const               Time(0.05f);
    SSolverHeld<gCCameraTypeConstSolver> Solver;
    gSCameraState                        State;
    State.SetCameraType(bCString("cam_normal"), Solver.p, true, true);
    g_PlaceTarget(State, bCVector(0.0f, 0.0f, 0.0f), 300.0f);
    // An inactive regular and reset space and no wanted-camera fall-back.
    AddSolverSpace(Solver->AccessCSSearchSpaces(), {bCVector(1.0f, 0.0f, -300.0f)})->SetActive(false);
    AddSolverSpace(Solver->AccessCSResetSpaces(), {bCVector(1.0f, 0.0f, -300.0f)})->SetActive(false);
    State.Frame.LastPose.SetToTranslation(bCVector(40.0f, 50.0f, 60.0f));
    State.Frame.MoveVelocity      = bCVector(1.0f, 1.0f, 1.0f);
    State.Frame.FieldOfView       = 70.0f;
    State.Frame.CurrentFocalRange = bCVector(1.0f, 2.0f, 3.0f);
    State.Frame.JumpClock         = 3.0f;
    // Finding no pose is not a failed update. The call returns true and the camera is put at
    // LastPose.
    ASSERT_TRUE(Solver->UpdateCamera(State, true));
    g_ExpectNear(State.Frame.Pose.GetTranslation(), bCVector(40.0f, 50.0f, 60.0f));
    // Movement is dropped and the jump clock goes from 3 to 1000, while the field of view and
    // focal range keep the values set above.
    g_ExpectNear(State.Frame.MoveVelocity, bCVector(0.0f, 0.0f, 0.0f), 0.0f);
    EXPECT_EQ(State.Frame.JumpClock, 1000.0f);
    EXPECT_EQ(State.Frame.FieldOfView, 70.0f);
    g_ExpectNear(State.Frame.CurrentFocalRange, bCVector(1.0f, 2.0f, 3.0f), 0.0f);

    // The wanted camera as fall-back: a reset places it at once, and the
    // pose in force before a regular update becomes the last pose.
    Solver->SetUseWantedCameraAsFallback(true);
    State.Target.ResetPending = true;
    ASSERT_TRUE(Solver->UpdateCamera(State, true));
    g_ExpectNear(State.Frame.Pose.GetTranslation(), bCVector(0.0f, 0.0f, -300.0f));
    State.Target.ResetPending = false;
    // A copy, because the next update overwrites Frame.Pose.
    bCMatrix const matBefore  = State.Frame.Pose;
    ASSERT_TRUE(Solver->UpdateCamera(State, true));
    EXPECT_TRUE(State.Frame.LastPose == matBefore);
}

// The name test ignores case and finds the word anywhere in the name, but needs all of it:
// "cam_nautilu" is one letter short. The near clip is then chosen from that answer, the distance
// and whether the camera was pushed.
TEST(CameraSolver, NautilusCamerasAndTheNearClip)
{
    struct SName
    {
        char const * pcName;
        bool         bNautilus;
    } const arrNames[] = {{"cam_nautilus", true}, {"CAM_NAUTILUS_x", true}, {"my_Cam_Nautilus2", true},
                          {"cam_normal", false},  {"cam_nautilu", false},   {"", false}};
    for (SName const & Name : arrNames)
    {
        EXPECT_EQ(gCCameraTypeConstSolver::IsNautilusCamera(bCString(Name.pcName)), Name.bNautilus) << Name.pcName;
    }
    struct SCase
    {
        bool  bNautilus;
        TSF32 fDistance;
        bool  bPushed;
        // A clip of -1 with blend 0 is the result when no special near clip applies. For a
        // Nautilus camera the distance decides, with 60 already outside, and being pushed does not
        // matter there; for other cameras being pushed decides, even at distance 10.
        TSF32 fClip, fBlend;
    } const arrCases[] = {{true, 59.0f, false, 1.0f, 1.0f},
                          {true, 60.0f, true, -1.0f, 0.0f},
                          {true, 200.0f, false, -1.0f, 0.0f},
                          {false, 10.0f, true, 5.0f, 1.0f},
                          {false, 10.0f, false, -1.0f, 0.0f}};
    for (SCase const & Case : arrCases)
    {
        // No case expects a clip of 0, so a call that left the output untouched would fail.
        TSF32 fClip  = 0.0f;
        TSF32 fBlend = 0.0f;
        gCCameraTypeConstSolver::ChooseNearClip(Case.bNautilus, Case.fDistance, Case.bPushed, fClip, fBlend);
        EXPECT_EQ(fClip, Case.fClip);
        EXPECT_EQ(fBlend, Case.fBlend);
    }
}

TEST(CameraSolver, DocumentStreamsEveryPartAndKeepsEmptyEntries)
{
    SSolverHeld<gCCameraTypeConstSolver> Solver;
    Solver->SetUseWantedCameraAsFallback(true);
    gCCSWeightedAddend * const pAddend = AddSolverAddend(*Solver.p, 0.75f);
    pAddend->SetTargetCorrectionEnabled(true);
    auto * pCollision =
        g_AddHeld(pAddend->AccessCSConstraints(),
                  static_cast<gCCSConstraintCameraCollision *>(gCCSConstraintCameraCollision::CreateObject()));
    pCollision->SetFarMaxBadCollisionDistance(42.0f);
    // The empty entry takes index 1, so the constraints added after it are read back at 2 to 5.
    // Dropping it on write or read would shift them all.
    pAddend->AccessCSConstraints().Add(nullptr);
    g_AddHeld(pAddend->AccessCSConstraints(),
              static_cast<gCCSConstraintTargetOcclusion *>(gCCSConstraintTargetOcclusion::CreateObject()));
    g_AddHeld(pAddend->AccessCSConstraints(),
              static_cast<gCCSConstraintCameraAngles *>(gCCSConstraintCameraAngles::CreateObject()));
    g_AddHeld(pAddend->AccessCSConstraints(),
              static_cast<gCCSConstraintDistanceToTarget *>(gCCSConstraintDistanceToTarget::CreateObject()));
    g_AddHeld(pAddend->AccessCSConstraints(),
              static_cast<gCCSConstraintDistanceToWantedCam *>(gCCSConstraintDistanceToWantedCam::CreateObject()));
    g_AddHeld(pAddend->AccessCSTransformations(),
              static_cast<gCCSTransformationBase *>(gCCSTransformationBase::CreateObject()));
    auto * pSpace = g_AddHeld(Solver->AccessCSResetSpaces(),
                              static_cast<gCCSSearchSpaceBase *>(gCCSSearchSpaceBase::CreateObject()));
    pSpace->SetActive(true);

    bCMemoryStream Stream;
    bCPropertyObjectTypeBase::WriteObject(Stream, Solver.p);
    // Writing leaves the position at the end of the data; reading has to start from the first
    // byte.
    Stream.Seek(0, bEStreamSeekMode_Begin);
    bCObjectBase * const pRead = bCPropertyObjectTypeBase::ReadObject(Stream);
    ASSERT_NE(pRead, nullptr);
    ASSERT_TRUE(pRead->IsKindOf(&gCCameraTypeConstSolver::GetThisType()));
    auto * const pCopy = static_cast<gCCameraTypeConstSolver *>(pRead);
    EXPECT_TRUE(pCopy->GetUseWantedCameraAsFallback());
    ASSERT_EQ(pCopy->GetCSWeightedAddends().GetCount(), 1);
    gCCSWeightedAddend const * const pTerm = pCopy->GetCSWeightedAddends()[0];
    // Exact comparison is sound here because 0.75 and 42 have exact binary forms and streaming
    // does no arithmetic on them.
    EXPECT_EQ(pTerm->GetSolutionWeight(), 0.75f);
    EXPECT_TRUE(pTerm->GetTargetCorrectionEnabled());
    ASSERT_EQ(pTerm->GetCSConstraints().GetCount(), 6);
    EXPECT_EQ(pTerm->GetCSConstraints()[1], nullptr);
    ASSERT_TRUE(pTerm->GetCSConstraints()[0]->IsKindOf(&gCCSConstraintCameraCollision::GetThisType()));
    EXPECT_EQ(
        static_cast<gCCSConstraintCameraCollision *>(pTerm->GetCSConstraints()[0])->GetFarMaxBadCollisionDistance(),
        42.0f);
    EXPECT_TRUE(pTerm->GetCSConstraints()[2]->IsKindOf(&gCCSConstraintTargetOcclusion::GetThisType()));
    EXPECT_TRUE(pTerm->GetCSConstraints()[5]->IsKindOf(&gCCSConstraintDistanceToWantedCam::GetThisType()));
    // Index 3 is the camera angles constraint. The test did not set this flag, so it checks that a
    // default survives the round trip.
    EXPECT_TRUE(pTerm->GetCSConstraints()[3]->GetUpdateOnAction());
    EXPECT_EQ(pTerm->GetCSTransformations().GetCount(), 1);
    EXPECT_EQ(pCopy->GetCSSearchSpaces().GetCount(), 0);
    ASSERT_EQ(pCopy->GetCSResetSpaces().GetCount(), 1);
    EXPECT_TRUE(pCopy->GetCSResetSpaces()[0]->GetActive());
    // Last, since pCopy, pTerm and the elements read above are all reached through this object.
    pRead->ReleaseReference();
}

TEST(CameraSolver, ABadArrayCountFailsThatArraysReadWithAReport)
{
    SSolverHeld<gCCameraTypeConstSolver> Solver;
    // Set to differ from its default of false, so finding it true later proves it was read from
    // the patched stream.
    Solver->SetUseWantedCameraAsFallback(true);
    AddSolverSpace(Solver->AccessCSResetSpaces(), {});
    bCMemoryStream Stream;
    bCPropertyObjectTypeBase::WriteObject(Stream, Solver.p);
    TSU32 const u32Size = static_cast<TSU32>(Stream.GetSize());
    Stream.Seek(0, bEStreamSeekMode_Begin);
    TSU8 const *            pBytes = Stream.GetBuffer(u32Size);
    // Kept as an unchanged master copy; each count below is patched into a fresh duplicate.
    std::vector<TSU8> const arrBytes(pBytes, pBytes + u32Size);
    // The reset spaces' count (1), then the element's version and present
    // flag: the only array of the document with an element.
    TSU8 const arrPattern[] = {1, 0, 0, 0, 1, 0, 1};
    auto const itCount = std::search(arrBytes.begin(), arrBytes.end(), std::begin(arrPattern), std::end(arrPattern));
    ASSERT_NE(itCount, arrBytes.end());
    // As a signed 32-bit number the first is -1 and the second the largest possible value. The
    // third, 65536, looks plausible but is far more than the one element the stream holds.
    for (TSU32 u32Count : {0xFFFFFFFFu, 0x7FFFFFFFu, 0x00010000u})
    {
        std::vector<TSU8> arrPatched(arrBytes);
        std::size_t const uAt = static_cast<std::size_t>(itCount - arrBytes.begin());
        // Writes the count lowest byte first, matching the 1, 0, 0, 0 found above: 0x00010000
        // becomes 0, 0, 1, 0.
        for (int b = 0; b < 4; ++b)
            arrPatched[uAt + b] = static_cast<TSU8>(u32Count >> (8 * b));
        bCMemoryStream Patched;
        Patched.Write(arrPatched.data(), static_cast<TSU32>(arrPatched.size()));
        Patched.Seek(0, bEStreamSeekMode_Begin);
        // Has to exist before the read so that it catches the report, and is new for each count so
        // that an earlier report cannot satisfy the check.
        FaultCapture         Capture;
        bCObjectBase * const pRead = bCPropertyObjectTypeBase::ReadObject(Patched);
        ASSERT_NE(pRead, nullptr) << u32Count;
        auto * const pCopy = static_cast<gCCameraTypeConstSolver *>(pRead);
        // The array stays empty; the rest of the document is read.
        EXPECT_EQ(pCopy->GetCSResetSpaces().GetCount(), 0) << u32Count;
        EXPECT_TRUE(pCopy->GetUseWantedCameraAsFallback());
        EXPECT_TRUE(Capture.Reported("CSResetSpaces")) << g_strReport;
        pRead->ReleaseReference();
    }
}

TEST(CameraSolver, TheCorrectionPassComesBeforeTheDistanceStep)
{
    SSolverFrameTime const               Time(0.05f);
    SSolverHeld<gCCameraTypeConstSolver> Solver;
    Solver->SetUseWantedCameraAsFallback(true);
    // Well above both 300 and 150, so this limit does not decide the result.
    Solver->SetCamTargetMaxDistance(1000.0f);
    gCCSWeightedAddend * const pAddend = AddSolverAddend(*Solver.p, 1.0f);
    pAddend->SetTargetCorrectionEnabled(true);
    CScriptedConstraint * const pConstraint = AddSolverConstraint(*pAddend, 0.0f);
    pConstraint->m_fCorrection              = 150.0f;
    pConstraint->m_bImmediate               = true;
    // Needed although it finds nothing: the correction pass runs for active regular spaces, so
    // without one the limit would not be applied.
    AddSolverSpace(Solver->AccessCSSearchSpaces(), {});
    gSCameraState State;
    State.SetCameraType(bCString("cam_normal"), Solver.p, true, true);
    g_PlaceTarget(State, bCVector(0.0f, 0.0f, 0.0f), 300.0f);
    ASSERT_TRUE(Solver->UpdateCamera(State, true));
    EXPECT_EQ(pConstraint->m_iCorrections, 1);
    // The immediate limit puts the distance at once at the correction, and
    // the search (its space has no candidate) falls back on the wanted
    // camera there.
    EXPECT_EQ(State.Target.Distance, 150.0f);
    // The target is at the origin, so distance 150 gives z -150. If the distance step ran before
    // the correction, this first frame would still use the placed distance of 300.
    EXPECT_NEAR(State.Frame.WantedPosition.GetZ(), -150.0f, 1e-3f);
}
