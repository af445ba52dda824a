/*
 * Solves a camera pose by scoring candidate positions: weighted addends turn their constraints'
 * values into a cost, search spaces look for the candidate with the lowest score, and the camera
 * type compares the spaces' winners. UpdateCamera drives a frame: target corrections and target
 * distance come first, then the ordinary search, then the reset search if a reset is pending or
 * the ordinary one fails. An ordinary result is smoothed from the current pose, while a reset
 * result is a jump that clears the motion history. Constraints have to be updated for a space
 * before that space is searched, which IsSearchSpaceUsable does on the way. The state record
 * carries the target, the frame's pose and the lens between these steps.
 */
#include "game/camera/ts_cameratypeconstsolver.h"

#include <algorithm>
#include <string>

#include "bedrock/math/ts_rect.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/physics/admin/ts_physicqueryreport.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/physics/collision/ts_collisionshape.h"
#include "game/camera/admin/ts_cameraadmin.h"
#include "game/camera/ts_camerastate.h"

namespace
{
    // An array of objects reads and writes its elements, never text: its
    // text is its count.
    template <typename A> struct SSolverArrayText
    {
        // An array with three entries gives "Array[3]"; null entries count too if the array counts
        // them.
        static void ValueToText(A const & a_arrValue, bCString & a_strText)
        {
            a_strText = "Array[";
            a_strText += bCString(std::to_string(a_arrValue.GetCount()).c_str());
            a_strText += "]";
        }
        // Refuses text and leaves the array as it was, so the count written above cannot be read
        // back as content.
        static TSBool TextToValue(bCString const &, A &) { return TSFalse; }
    };

    // The zero-distance camera is pulled this far in front of an obstacle
    // between the target and it.
    TSF32 const s_fSolverObstacleGap = 5.0f;
    TSU32 const s_u32SolverRayFlags  = 0x101;
} // namespace

// gCCSWeightedAddend

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCSWeightedAddend, bCObjectRefBase)
{
    TS_PROPERTY_MEMBER(gCCSWeightedAddend, m_fSolutionWeight, "SolutionWeight", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCSWeightedAddend, m_bTargetCorrectionEnabled, "TargetCorrectionEnabled", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(gCCSWeightedAddend, m_arrConstraints,
                            SSolverArrayText<bTRefPropertyArray<gCCSConstraintBase *>>, "CSConstraints");
    TS_PROPERTY_MEMBER_CONV(gCCSWeightedAddend, m_arrTransformations,
                            SSolverArrayText<bTRefPropertyArray<gCCSTransformationBase *>>, "CSTransformations");
}

gCCSWeightedAddend::gCCSWeightedAddend() = default;

gCCSWeightedAddend::~gCCSWeightedAddend()
{
    m_arrConstraints.RemoveAll();
    m_arrTransformations.RemoveAll();
}

// Updates the constraints for one space in one of two modes. The correction mode is governed by
// the correction switch, the scoring mode by the weight; an addend that takes no part in the mode
// answers true, so it cannot rule out a space.
TSBool gCCSWeightedAddend::CheckConstraints(gSCameraState & a_State, gCCSSearchSpaceBase * a_pSpace,
                                            bool a_bTargetCorrection)
{
    if (a_bTargetCorrection ? !m_bTargetCorrectionEnabled : m_fSolutionWeight == 0.0f)
        return TSTrue;
    // The loop goes on after a failure, so the later constraints are updated for this space as
    // well and none is left with what it prepared for another space.
    bool bAll = true;
    for (TSI32 i = 0; i < m_arrConstraints.GetCount(); ++i)
        if (gCCSConstraintBase * const pConstraint = m_arrConstraints[i])
            if (!pConstraint->UpdateConstraint(a_State, a_pSpace, a_bTargetCorrection))
                bAll = false;
    return bAll;
}

// The constraints' own answers are not looked at and the result is true in each case. Call it
// after CheckConstraints in correction mode has succeeded for the same space, as
// PrepareSearchSpaces does.
TSBool gCCSWeightedAddend::ApplyTargetCorrection(gSCameraState & a_State, gCCSSearchSpaceBase * a_pSpace)
{
    if (!m_bTargetCorrectionEnabled)
        return TSTrue;
    for (TSI32 i = 0; i < m_arrConstraints.GetCount(); ++i)
        if (gCCSConstraintBase * const pConstraint = m_arrConstraints[i])
            pConstraint->ApplyTargetCorrection(a_State, a_pSpace);
    return TSTrue;
}

namespace
{
    // The candidates an addend sums at once.
    constexpr TSI32 s_iMaxBatch = 16;
} // namespace

// Cost of a candidate: the constraints' sum divided by the number of array entries, passed through
// the transformations, times the weight. With weight 2 and constraints giving 3 and 5, the mean is
// 4 and the cost 8; if the second entry were null, it would be 3 / 2 * 2 = 3. Vetoes go through
// a_pAccepted, and a vetoed candidate's output is not written again.
template <bool t_bAdd>
void gCCSWeightedAddend::ScoreCandidates(gSCameraState & a_State, gCCSSearchSpaceBase * a_pSpace,
                                         bCVector const * a_pCandidates, TSI32 a_iCount, TSF32 * a_pOut,
                                         bool * a_pAccepted)
{
    // Written values start at 0, so that a candidate vetoed on the way
    // reads 0.
    if (!t_bAdd)
        for (TSI32 i = 0; i < a_iCount; ++i)
            if (a_pAccepted[i])
                a_pOut[i] = 0.0f;
    TSI32 const n = m_arrConstraints.GetCount();
    // Leaves before any constraint is asked, so an addend of weight 0 can neither add cost nor
    // veto. This matches CheckConstraints, which does not update the constraints of such an addend
    // in scoring mode.
    if (m_fSolutionWeight == 0.0f || n == 0)
        return;
    TSI32 const iTransformations = m_arrTransformations.GetCount();
    TSF32 const fWeight          = m_fSolutionWeight;
    TSF32 const fCount           = static_cast<TSF32>(n);
    // Added to the search's sums without transformations, the first
    // constraint writes its values straight into the sums: the value it
    // gives and 0 plus that value differ only for -0, which then stays a
    // zero of one sign or the other through the division and the weight,
    // and adds nothing to a search's sum, which starts at +0 and so is
    // never -0. A transformation may tell the zeros apart, and written
    // values are read as they are, so both keep the sum from 0.
    bool const bDirect = t_bAdd && iTransformations == 0;
    // The template flag settles adding or overwriting at compile time, so the inner loops carry no
    // test for it.
    auto const Put     = [](TSF32 & a_fOut, TSF32 a_fValue)
    {
        if constexpr (t_bAdd)
            a_fOut += a_fValue;
        else
            a_fOut = a_fValue;
    };
    // The sums in each candidate's constraint order, as Evaluate adds them.
    TSF32 arrSums[s_iMaxBatch];
    TSF32 arrValues[s_iMaxBatch];
    for (TSI32 iFirst = 0; iFirst < a_iCount; iFirst += s_iMaxBatch)
    {
        // The last batch may be short: 20 candidates run as 16 and then 4. The accepted flags and
        // outputs are shifted by the same offset as the candidates, so index i means the same
        // candidate in all of them.
        TSI32 const iCount    = std::min(a_iCount - iFirst, s_iMaxBatch);
        bool *      pAccepted = a_pAccepted + iFirst;
        TSF32 *     pOut      = a_pOut + iFirst;
        // Whole arrays, a few vector stores, where a variable count made a
        // string store with its start-up cost.
        for (TSF32 & fSum : arrSums)
            fSum = 0.0f;
        // Set again for each batch, because arrSums has just been cleared and the shortcut only
        // holds for the first constraint written into it.
        bool bFirst = bDirect;
        for (TSI32 c = 0; c < n; ++c)
        {
            gCCSConstraintBase * const pConstraint = m_arrConstraints[c];
            if (!pConstraint)
                continue;
            if (bFirst)
            {
                // Cleared only once a constraint that exists has been reached, so leading null
                // entries do not use up the shortcut.
                bFirst = false;
                pConstraint->EvaluateCandidates(a_State, a_pSpace, a_pCandidates + iFirst, iCount, arrSums, pAccepted);
                continue;
            }
            // Cleared before each constraint, so that a slot it leaves unwritten counts as 0 and
            // not as the previous constraint's value.
            for (TSF32 & fValue : arrValues)
                fValue = 0.0f;
            // The accepted flags are shared by the whole batch, so a veto from one constraint is
            // visible to the ones after it.
            pConstraint->EvaluateCandidates(a_State, a_pSpace, a_pCandidates + iFirst, iCount, arrValues, pAccepted);
            for (TSI32 i = 0; i < iCount; ++i)
                if (pAccepted[i])
                    arrSums[i] += arrValues[i];
        }
        // Empty entries count in the divisor (a division by 1 is exact and
        // left out). The common shapes have loops of their own.
        if (iTransformations == 0 && n == 1)
        {
            for (TSI32 i = 0; i < iCount; ++i)
                if (pAccepted[i])
                    Put(pOut[i], fWeight * arrSums[i]);
            continue;
        }
        if (iTransformations == 0)
        {
            for (TSI32 i = 0; i < iCount; ++i)
                if (pAccepted[i])
                    Put(pOut[i], fWeight * (arrSums[i] / fCount));
            continue;
        }
        for (TSI32 i = 0; i < iCount; ++i)
        {
            if (!pAccepted[i])
                continue;
            // The transformations see the mean, not the sum, and run in array order; the weight
            // comes last and so scales the transformed value.
            TSF32 x = n == 1 ? arrSums[i] : arrSums[i] / fCount;
            for (TSI32 t = 0; t < iTransformations; ++t)
                if (gCCSTransformationBase * const pTransformation = m_arrTransformations[t])
                    x = pTransformation->Transform(x);
            Put(pOut[i], fWeight * x);
        }
    }
}

// Overwrites: accepted entries are set to 0 first and then receive this addend's cost alone.
void gCCSWeightedAddend::EvaluateCandidates(gSCameraState & a_State, gCCSSearchSpaceBase * a_pSpace,
                                            bCVector const * a_pCandidates, TSI32 a_iCount, TSF32 * a_pValues,
                                            bool * a_pAccepted)
{
    ScoreCandidates<false>(a_State, a_pSpace, a_pCandidates, a_iCount, a_pValues, a_pAccepted);
}

// Accumulates: the costs must already hold the caller's running sums, and an addend that
// contributes nothing leaves them unchanged.
void gCCSWeightedAddend::AddCandidateValues(gSCameraState & a_State, gCCSSearchSpaceBase * a_pSpace,
                                            bCVector const * a_pCandidates, TSI32 a_iCount, TSF32 * a_pCosts,
                                            bool * a_pAccepted)
{
    ScoreCandidates<true>(a_State, a_pSpace, a_pCandidates, a_iCount, a_pCosts, a_pAccepted);
}

// gCCameraTypeConstSolver

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCameraTypeConstSolver, gCCameraTypeBase)
{
    TS_PROPERTY_MEMBER(gCCameraTypeConstSolver, m_bUseWantedCameraAsFallback, "UseWantedCameraAsFallback", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(gCCameraTypeConstSolver, m_arrAddends,
                            SSolverArrayText<bTRefPropertyArray<gCCSWeightedAddend *>>, "CSWeightedAddends");
    TS_PROPERTY_MEMBER_CONV(gCCameraTypeConstSolver, m_arrSearchSpaces,
                            SSolverArrayText<bTRefPropertyArray<gCCSSearchSpaceBase *>>, "CSSearchSpaces");
    TS_PROPERTY_MEMBER_CONV(gCCameraTypeConstSolver, m_arrResetSpaces,
                            SSolverArrayText<bTRefPropertyArray<gCCSSearchSpaceBase *>>, "CSResetSpaces");
}

gCCameraTypeConstSolver::gCCameraTypeConstSolver() = default;

gCCameraTypeConstSolver::~gCCameraTypeConstSolver()
{
    m_arrAddends.RemoveAll();
    m_arrSearchSpaces.RemoveAll();
    m_arrResetSpaces.RemoveAll();
}

void gCCameraTypeConstSolver::SetUseWantedCameraAsFallback(bool const & a_bUse)
{
    NotifyPropertyValueChangedEnterEx("UseWantedCameraAsFallback", TSFalse);
    m_bUseWantedCameraAsFallback = a_bUse;
    NotifyPropertyValueChangedExitEx("UseWantedCameraAsFallback", TSFalse);
}

// Matches the text anywhere in the name and in any case, so "Cam_Nautilus_Close" counts as well.
bool gCCameraTypeConstSolver::IsNautilusCamera(bCString const & a_strName)
{
    bCString strLower(a_strName);
    strLower.ToLower();
    return strLower.Contains("cam_nautilus") != TSFalse;
}

// A nautilus camera goes by distance alone and ignores a_bPushed: at 45 from the target it gets
// near clip 1 and blend 1, at exactly 60 it gets -1 and 0. Other cameras ignore the distance and
// get 5 with blend 1 when pushed, otherwise -1 and 0.
void gCCameraTypeConstSolver::ChooseNearClip(bool a_bNautilus, TSF32 a_fTargetDistance, bool a_bPushed,
                                             TSF32 & a_fNearClip, TSF32 & a_fBlend)
{
    bool const bNear = a_bNautilus ? a_fTargetDistance < 60.0f : a_bPushed;
    a_fNearClip      = bNear ? (a_bNautilus ? 1.0f : 5.0f) : -1.0f;
    a_fBlend         = bNear ? 1.0f : 0.0f;
}

// More than a query: it runs the constraints' update for this space, so call it right before
// FindBestPosition on the same space. Without addends an active space is usable.
TSBool gCCameraTypeConstSolver::IsSearchSpaceUsable(gSCameraState & a_State, gCCSSearchSpaceBase * a_pSpace)
{
    if (!a_pSpace || !a_pSpace->GetActive())
        return TSFalse;
    // No early exit here either: the remaining addends still get their constraints updated after
    // one has failed.
    bool bAll = true;
    for (TSI32 i = 0; i < m_arrAddends.GetCount(); ++i)
        if (gCCSWeightedAddend * const pAddend = m_arrAddends[i])
            if (!pAddend->CheckConstraints(a_State, a_pSpace, false))
                bAll = false;
    return bAll;
}

// The correction pass, run before the target distance is updated and the pose is solved. It visits
// the active ordinary spaces only, not the reset spaces, and an addend corrects only if all its
// constraints accept the space.
void gCCameraTypeConstSolver::PrepareSearchSpaces(gSCameraState & a_State)
{
    for (TSI32 s = 0; s < m_arrSearchSpaces.GetCount(); ++s)
    {
        gCCSSearchSpaceBase * const pSpace = m_arrSearchSpaces[s];
        if (!pSpace || !pSpace->GetActive())
            continue;
        for (TSI32 i = 0; i < m_arrAddends.GetCount(); ++i)
            if (gCCSWeightedAddend * const pAddend = m_arrAddends[i])
                if (pAddend->CheckConstraints(a_State, pSpace, true))
                    pAddend->ApplyTargetCorrection(a_State, pSpace);
    }
}

// Finds the pose for this frame without smoothing it. The position and look-at arguments are
// written only on success, so after a false answer the caller still has its own values, though the
// state may have been changed by the calls made here.
TSBool gCCameraTypeConstSolver::SolveCameraPose(gSCameraState & a_State, bCVector & a_vecPosition,
                                                bCVector & a_vecLookAt, bool a_bResetSearch)
{
    gSCameraTargetData & Target = a_State.Target;
    bCVector             vecWanted;
    bCVector             vecWantedLookAt;
    Target.ComputeWantedCamera(vecWanted, vecWantedLookAt, &a_State);

    // At distance 0 no search space is consulted, in ordinary and reset searches alike.
    if (Target.Distance == 0.0f)
    {
        // On the target: one unit behind the wanted point, looking one unit
        // beyond the look-at point, kept in front of what lies between the
        // target and the camera.
        bCVector vecDir = vecWantedLookAt - vecWanted;
        // If both wanted points coincide there is no direction to normalize, so the current view
        // axis stands in.
        if (vecDir.GetSquareMagnitude() == 0.0f)
            vecDir = a_State.Frame.Pose.GetZAxis();
        vecDir.Normalize();
        bCVector vecPosition = vecWanted - vecDir;
        bCVector vecLookAt   = vecWantedLookAt + vecDir;
        ApplyTargetOffset(a_State, vecPosition, vecLookAt, true);
        bCVector const vecTarget = Target.TargetSpace.GetTranslation();
        bCVector const vecRay    = vecPosition - vecTarget;
        if (eCPhysicsScene * const pScene = eCPhysicsScene::GetInstance())
        {
            pScene->SetQueryFilterCallback(nullptr);
            if (vecRay.GetSquareMagnitude() > 0.0f &&
                pScene->TraceRayNearestHit(vecTarget, vecRay, nullptr, s_u32SolverRayFlags, nullptr,
                                           static_cast<eEPropertySetType>(0), static_cast<eEShapeGroup>(0)) &&
                pScene->GetQueryReport())
            {
                // A hit 200 from the target places the camera 195 from it along the ray.
                TSF32 const    fDistance = pScene->GetQueryReport()->m_fDistance - s_fSolverObstacleGap;
                bCVector const vecPulled = vecTarget + vecRay.GetNormalized() * fDistance;
                // Worked out before vecPosition is replaced: the look-at point moves by the same
                // amount as the camera, which keeps the view direction.
                vecLookAt                = vecPulled + (vecLookAt - vecPosition);
                vecPosition              = vecPulled;
            }
        }
        a_vecPosition = vecPosition;
        a_vecLookAt   = vecLookAt;
        return TSTrue;
    }

    // The two searches use separate lists of spaces but score with the same addends.
    bTRefPropertyArray<gCCSSearchSpaceBase *> & arrSpaces = a_bResetSearch ? m_arrResetSpaces : m_arrSearchSpaces;
    bool                                        bFound    = false;
    // This start value is not compared with any score, since bFound lets the first candidate
    // through.
    TSF32                                       fBest     = -1.0f;
    bCVector                                    vecPosition(a_vecPosition);
    bCVector                                    vecLookAt(a_vecLookAt);
    for (TSI32 i = 0; i < arrSpaces.GetCount(); ++i)
    {
        gCCSSearchSpaceBase * const pSpace = arrSpaces[i];
        if (!pSpace || !IsSearchSpaceUsable(a_State, pSpace))
            continue;
        gSCSCandidate Candidate;
        if (!pSpace->FindBestPosition(a_State, m_arrAddends, Candidate))
            continue;
        // A later space wins only with a strictly lower score.
        if (!bFound || Candidate.Score < fBest)
        {
            bFound      = true;
            fBest       = Candidate.Score;
            vecPosition = Candidate.Position;
            vecLookAt   = Candidate.LookAt;
        }
    }

    // A switch to a type that jumps on start sets aside even a pose that was found.
    bool const bJump = Target.CameraChanged && Target.ResetPending && GetCamJumpOnStart();
    if (!bFound || bJump)
    {
        // The wanted camera is taken when the type allows it as a fallback, or when a reset search
        // is jumping. Otherwise an ordinary search fails here, and a reset search asks its first
        // space for a reset position without checking that the space is active.
        if (m_bUseWantedCameraAsFallback || (a_bResetSearch && bJump))
        {
            vecPosition = vecWanted;
            vecLookAt   = vecWantedLookAt;
        }
        else if (!a_bResetSearch || arrSpaces.GetCount() == 0 || !arrSpaces[0])
        {
            return TSFalse;
        }
        else
        {
            gSCSCandidate Candidate;
            if (!arrSpaces[0]->GetResetPosition(a_State, Candidate))
                return TSFalse;
            vecPosition = Candidate.Position;
            vecLookAt   = Candidate.LookAt;
        }
    }
    // Applied to found, fallback and reset poses alike; unlike the zero-distance case, the offset
    // is not asked for immediately.
    ApplyTargetOffset(a_State, vecPosition, vecLookAt, false);
    a_vecPosition = vecPosition;
    a_vecLookAt   = vecLookAt;
    return TSTrue;
}

// Searches the ordinary spaces only, with no fallback, additional offset or smoothing, so its pose
// can differ from the one UpdateCamera shows. Either output may be null, and both stay untouched
// if nothing is found. The constraints are still updated on the way.
TSBool gCCameraTypeConstSolver::TestCamera(gSCameraState & a_State, bCVector * a_pPosition, bCVector * a_pLookAt)
{
    bool  bFound = false;
    TSF32 fBest  = -1.0f;
    for (TSI32 i = 0; i < m_arrSearchSpaces.GetCount(); ++i)
    {
        gCCSSearchSpaceBase * const pSpace = m_arrSearchSpaces[i];
        if (!pSpace || !IsSearchSpaceUsable(a_State, pSpace))
            continue;
        gSCSCandidate Candidate;
        if (!pSpace->FindBestPosition(a_State, m_arrAddends, Candidate))
            continue;
        // On equal scores the earlier space keeps its place, the same rule as in SolveCameraPose.
        if (bFound && !(fBest > Candidate.Score))
            continue;
        bFound = true;
        fBest  = Candidate.Score;
        if (a_pPosition)
            *a_pPosition = Candidate.Position;
        if (a_pLookAt)
            *a_pLookAt = Candidate.LookAt;
    }
    return bFound ? TSTrue : TSFalse;
}

// Answers true even if no pose was solved; the camera then returns to its last pose.
TSBool gCCameraTypeConstSolver::UpdateCamera(gSCameraState & a_State, bool a_bFullStep)
{
    if (a_bFullStep)
        UpdateOverlayEffect(a_State);
    // Corrections and distance come before the solve, because SolveCameraPose derives the wanted
    // camera from the target and branches on its distance.
    PrepareSearchSpaces(a_State);
    UpdateTargetDistance(a_State.Target);

    gSCameraFrameData & Frame = a_State.Frame;
    bCVector            vecPosition(Frame.Pose.GetTranslation());
    bCVector            vecLookAt(vecPosition + Frame.Pose.GetZAxis());
    bool                bSolved = false;
    // A pending reset skips the ordinary search. If that search runs and fails, the reset search
    // below is tried in the same update.
    if (!a_State.Target.ResetPending && SolveCameraPose(a_State, vecPosition, vecLookAt, false))
    {
        // Stored before smoothing, so LastPose is the pose the frame began with; the failure
        // branch below falls back on it.
        Frame.LastPose = Frame.Pose;
        // The points go in as wanted and come back as reached, so the steps below work with where
        // the camera really is.
        SmoothCameraMotion(vecPosition, vecLookAt, a_State, a_bFullStep);
        bSolved = true;
    }
    else
    {
        if (SolveCameraPose(a_State, vecPosition, vecLookAt, true))
        {
            Frame.LastPose = Frame.Pose;
            bSolved        = true;
        }
        else
        {
            // Both searches failed: rebuild the points from LastPose, and do so before
            // Frame.Reset() clears the record.
            vecPosition = Frame.LastPose.GetTranslation();
            vecLookAt   = vecPosition + Frame.LastPose.GetZAxis();
        }
        // The camera jumps: no motion history survives, but the lens does.
        TSF32 const    fFieldOfView = Frame.FieldOfView;
        bCVector const vecFocal     = Frame.CurrentFocalRange;
        Frame.Reset();
        Frame.FieldOfView       = fFieldOfView;
        Frame.CurrentFocalRange = vecFocal;
    }
    Frame.ApplyToMainCamera(vecPosition, vecLookAt);

    gCCameraAdmin * const pAdmin    = gCCameraAdmin::GetInstance();
    // The admin's current camera name decides; the state's own name is used only when there is no
    // admin.
    bool const            bNautilus = IsNautilusCamera(pAdmin ? pAdmin->GetCurrentCameraName() : a_State.Name);
    // An unsolved pose is not probed and counts as not pushed. A nautilus camera can still get its
    // close near clip then, as that depends on distance.
    bool const            bPushed =
        bSolved && Frame.TestNearObstruction(vecPosition, vecLookAt, bCRect(-50, 30, 50, -30), a_State, bNautilus);
    TSF32 fNearClip = -1.0f;
    TSF32 fBlend    = 0.0f;
    ChooseNearClip(bNautilus, (vecPosition - a_State.Target.TargetSpace.GetTranslation()).GetMagnitude(), bPushed,
                   fNearClip, fBlend);
    // Set on each update, also with -1 and 0, so a close near clip from an earlier frame does not
    // stay once its cause is gone.
    g_SetMainCameraNearClip(fNearClip, fBlend);
    return TSTrue;
}
