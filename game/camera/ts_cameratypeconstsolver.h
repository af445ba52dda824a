#ifndef TS_CAMERATYPECONSTSOLVER_H_INCLUDED
#define TS_CAMERATYPECONSTSOLVER_H_INCLUDED

// gCCameraTypeConstSolver: the camera type that searches for its pose.
// Each frame its search spaces propose candidate positions near the
// target; each candidate is scored by the weighted addends (lower is
// better, any constraint may veto it); the best candidate is offset and
// smoothed as every camera type's pose is. A search that finds nothing
// falls back to the reset spaces, the wanted camera or the last pose that
// worked. Which spaces, constraints, weights and curves make a camera is
// data of the camera-type document.
//
// gCCSWeightedAddend: one weighted term of the score: the average of its
// constraints' values (empty entries count in the divisor), passed through
// its transformations in order, times SolutionWeight. A weight of 0 turns
// the term off entirely: it neither scores nor vetoes nor checks.
//
// The solver keeps no state between frames; the camera state record and
// the constraints' caches carry it.

#include "bedrock/container/array/ts_refpropertyarray.h"
#include "game/camera/ts_cameraconstraint.h"
#include "game/camera/ts_camerasearchspace.h"
#include "game/camera/ts_cameratypebase.h"

class GAME_EXPORT gCCSWeightedAddend : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCCSWeightedAddend, bCObjectRefBase)

public:
    gCCSWeightedAddend();
    ~gCCSWeightedAddend() override;

public:
    // Runs every constraint's update for the space (all of them, even after
    // a refusal) and answers whether all accepted. In the target-correction
    // pass an addend without TargetCorrectionEnabled accepts at once, in
    // the regular pass one whose weight is 0.
    TSBool CheckConstraints(gSCameraState & a_State, gCCSSearchSpaceBase * a_pSpace, bool a_bTargetCorrection);
    // With TargetCorrectionEnabled, lets every constraint shorten the
    // target's distance limit. Always true.
    TSBool ApplyTargetCorrection(gSCameraState & a_State, gCCSSearchSpaceBase * a_pSpace);
    // Evaluate for each of the candidates in their order, the candidates
    // not accepted on entry passed over: a veto clears the candidate's flag,
    // the weighted value is written to its entry. Each constraint is asked
    // for all the candidates still accepted before the next constraint.
    void EvaluateCandidates(gSCameraState & a_State, gCCSSearchSpaceBase * a_pSpace, bCVector const * a_pCandidates,
                            TSI32 a_iCount, TSF32 * a_pValues, bool * a_pAccepted);
    // As EvaluateCandidates, with each accepted candidate's weighted value
    // added to its entry of a_pCosts (a search's running sums) in place of
    // written to an entry of its own; an addend whose values are all 0 adds
    // nothing (the sums start at +0, so adding 0 changes no bit of them).
    void AddCandidateValues(gSCameraState & a_State, gCCSSearchSpaceBase * a_pSpace, bCVector const * a_pCandidates,
                            TSI32 a_iCount, TSF32 * a_pCosts, bool * a_pAccepted);
    // The weighted value of one candidate; false when a constraint vetoes it.
    // Inline: a search asks it for every candidate.
    TSBool Evaluate(gSCameraState & a_State, gCCSSearchSpaceBase * a_pSpace, bCVector const & a_vecCandidate,
                    TSF32 & a_fValue)
    {
        a_fValue = 0.0f;
        if (m_fSolutionWeight == 0.0f)
            return TSTrue;
        TSI32 const n = m_arrConstraints.GetCount();
        if (n == 0)
            return TSTrue;
        TSF32 fSum = 0.0f;
        for (TSI32 i = 0; i < n; ++i)
        {
            gCCSConstraintBase * const pConstraint = m_arrConstraints[i];
            if (!pConstraint)
                continue;
            TSF32 fValue = 0.0f;
            if (!pConstraint->EvaluateCandidate(a_State, a_pSpace, a_vecCandidate, fValue))
                return TSFalse;
            fSum += fValue;
        }
        // Empty entries count in the divisor (a division by 1 is exact and
        // left out).
        TSF32 x = n == 1 ? fSum : fSum / static_cast<TSF32>(n);
        for (TSI32 i = 0; i < m_arrTransformations.GetCount(); ++i)
            if (gCCSTransformationBase * const pTransformation = m_arrTransformations[i])
                x = pTransformation->Transform(x);
        a_fValue = m_fSolutionWeight * x;
        return TSTrue;
    }

public:
    TS_CAMERACONSTRAINT_PROPERTY(TSF32, SolutionWeight, m_fSolutionWeight)
    TS_CAMERACONSTRAINT_PROPERTY(bool, TargetCorrectionEnabled, m_bTargetCorrectionEnabled)
    TS_CAMERACONSTRAINT_PROPERTY(bTRefPropertyArray<gCCSConstraintBase *>, CSConstraints, m_arrConstraints)
    TS_CAMERACONSTRAINT_PROPERTY(bTRefPropertyArray<gCCSTransformationBase *>, CSTransformations, m_arrTransformations)

private:
    // The two above: the values written (false) or added to the entries (true).
    template <bool t_bAdd>
    void ScoreCandidates(gSCameraState & a_State, gCCSSearchSpaceBase * a_pSpace, bCVector const * a_pCandidates,
                         TSI32 a_iCount, TSF32 * a_pOut, bool * a_pAccepted);

    TSF32                                        m_fSolutionWeight          = 0.0f;
    bool                                         m_bTargetCorrectionEnabled = false;
    bTRefPropertyArray<gCCSConstraintBase *>     m_arrConstraints;
    bTRefPropertyArray<gCCSTransformationBase *> m_arrTransformations;
};
TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCCSWeightedAddend)

class GAME_EXPORT gCCameraTypeConstSolver : public gCCameraTypeBase
{
    TS_DECLARE_PROPERTYOBJECT(gCCameraTypeConstSolver, gCCameraTypeBase)

public:
    gCCameraTypeConstSolver();
    ~gCCameraTypeConstSolver() override;

public:
    // The frame: the target corrections, the distance step, the regular
    // search (smoothed) or the reset search (a jump, the frame record
    // reset), the pose on the main camera, the near-plane probe and the
    // near clip. Always true.
    TSBool UpdateCamera(gSCameraState & a_State, bool a_bFullStep) override;
    // One regular search without moving anything: the best pose goes to the
    // outputs that are not null; true when a candidate was found.
    TSBool TestCamera(gSCameraState & a_State, bCVector * a_pPosition, bCVector * a_pLookAt) override;

public:
    // False for no space or an inactive one; otherwise true when every
    // addend accepts the space (every addend is asked).
    TSBool IsSearchSpaceUsable(gSCameraState & a_State, gCCSSearchSpaceBase * a_pSpace);
    // The target-correction pass over the active regular spaces.
    void PrepareSearchSpaces(gSCameraState & a_State);
    // One search with its fall-backs; the position and look-at point keep
    // their values when the answer is false.
    TSBool SolveCameraPose(gSCameraState & a_State, bCVector & a_vecPosition, bCVector & a_vecLookAt,
                           bool a_bResetSearch);

public:
    // Whether a camera name names an underwater camera ("cam_nautilus" in
    // any letter case, anywhere in the name).
    static bool IsNautilusCamera(bCString const & a_strName);
    // The near clip the frame asks for: value and blend of
    // g_SetMainCameraNearClip.
    static void ChooseNearClip(bool a_bNautilus, TSF32 a_fTargetDistance, bool a_bPushed, TSF32 & a_fNearClip,
                               TSF32 & a_fBlend);

public:
    bool const & GetUseWantedCameraAsFallback() const { return m_bUseWantedCameraAsFallback; }
    void         SetUseWantedCameraAsFallback(bool const & a_bUse);
    bTRefPropertyArray<gCCSWeightedAddend *> &        AccessCSWeightedAddends() { return m_arrAddends; }
    bTRefPropertyArray<gCCSWeightedAddend *> const &  GetCSWeightedAddends() const { return m_arrAddends; }
    bTRefPropertyArray<gCCSSearchSpaceBase *> &       AccessCSSearchSpaces() { return m_arrSearchSpaces; }
    bTRefPropertyArray<gCCSSearchSpaceBase *> const & GetCSSearchSpaces() const { return m_arrSearchSpaces; }
    bTRefPropertyArray<gCCSSearchSpaceBase *> &       AccessCSResetSpaces() { return m_arrResetSpaces; }
    bTRefPropertyArray<gCCSSearchSpaceBase *> const & GetCSResetSpaces() const { return m_arrResetSpaces; }

private:
    bool                                      m_bUseWantedCameraAsFallback = false;
    bTRefPropertyArray<gCCSWeightedAddend *>  m_arrAddends;
    bTRefPropertyArray<gCCSSearchSpaceBase *> m_arrSearchSpaces;
    bTRefPropertyArray<gCCSSearchSpaceBase *> m_arrResetSpaces;
};

#endif
