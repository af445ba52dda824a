// Scoring candidates of the searching camera.
//
// BM_CameraSolver_Score10k: 10,000 candidate positions scored by 3
// weighted addends of 4 constraints each (view angles, distance to the
// target, distance to the wanted camera, collision with an empty probe
// table: no rays), through gCCSWeightedAddend::Evaluate, as a search space
// scores them.
//
// BM_Baseline_CameraScoreLoop: the same values from flat float arrays in
// one loop: the two angles, the band rule of each, the two distances, the
// 14 probe checks of an empty table, the average and the weight.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "game/camera/ts_cameracollision.h"
#include "game/camera/ts_cameraconstraint.h"
#include "game/camera/ts_camerastate.h"
#include "game/camera/ts_cameratypeconstsolver.h"

namespace
{
    constexpr int   s_iCandidates = 10000;
    constexpr int   s_iAddends    = 3;
    constexpr float s_fPi         = 3.14159265358979f;

    // Candidates circle the Y axis at radius 300 through about 10 radians, with heights cycling
    // from 50 to 149. Number 0 is (0, 50, -300). Their distance to the target at height 100 stays
    // between 300 and about 304, inside the best band of 250 to 320.
    void CandidateAt(int a_i, float & a_fX, float & a_fY, float & a_fZ)
    {
        float const fAngle = static_cast<float>(a_i) * 0.001f;
        a_fX               = 300.0f * std::sin(fAngle);
        a_fY               = 50.0f + static_cast<float>(a_i % 100);
        a_fZ               = -300.0f * std::cos(fAngle);
    }

    struct SSolverBench
    {
        SSolverBench()
        {
            State.Target.TargetSpace.SetToTranslation(bCVector(0.0f, 100.0f, 0.0f));
            State.Target.Distance = 300.0f;
            for (int a = 0; a < s_iAddends; ++a)
            {
                auto * pAddend = static_cast<gCCSWeightedAddend *>(gCCSWeightedAddend::CreateObject());
                // Weights 1, 2 and 3. The baseline computes the same weight from its addend index,
                // so both places have to change together.
                pAddend->SetSolutionWeight(1.0f + static_cast<float>(a));
                auto * pAngles = static_cast<gCCSConstraintCameraAngles *>(gCCSConstraintCameraAngles::CreateObject());
                pAngles->SetCameraMinYaw(0.0f);
                pAngles->SetCameraBestMinYaw(150.0f);
                pAngles->SetCameraBestMaxYaw(175.0f);
                pAngles->SetCameraMaxYaw(180.0f);
                pAngles->SetCameraMinPitch(-90.0f);
                pAngles->SetCameraBestMinPitch(-30.0f);
                pAngles->SetCameraBestMaxPitch(0.0f);
                pAngles->SetCameraMaxPitch(90.0f);
                auto * pTarget =
                    static_cast<gCCSConstraintDistanceToTarget *>(gCCSConstraintDistanceToTarget::CreateObject());
                pTarget->SetMinTargetDistance(0.0f);
                pTarget->SetBestMinTargetDistance(250.0f);
                pTarget->SetBestMaxTargetDistance(320.0f);
                pTarget->SetMaxTargetDistance(1000.0f);
                auto * pWanted =
                    static_cast<gCCSConstraintDistanceToWantedCam *>(gCCSConstraintDistanceToWantedCam::CreateObject());
                pWanted->SetMinWantedCamDistance(0.0f);
                pWanted->SetBestMinWantedCamDistance(0.0f);
                pWanted->SetBestMaxWantedCamDistance(50.0f);
                pWanted->SetMaxWantedCamDistance(2000.0f);
                auto * pCollision =
                    static_cast<gCCSConstraintCameraCollision *>(gCCSConstraintCameraCollision::CreateObject());
                gCCSConstraintBase * const apConstraints[] = {pAngles, pTarget, pWanted, pCollision};
                for (gCCSConstraintBase * pConstraint : apConstraints)
                {
                    // The constraint is updated once, before any scoring, so the target set above
                    // must already be in State. Moving the target later would need another update.
                    pConstraint->UpdateConstraint(State, nullptr, false);
                    pAddend->AccessCSConstraints().Add(pConstraint);
                    // The array is relied on to keep the constraint alive from here on; the
                    // creation reference is given up.
                    pConstraint->ReleaseReference();
                }
                Addends.Add(pAddend);
                pAddend->ReleaseReference();
            }
            for (int i = 0; i < s_iCandidates; ++i)
            {
                float x, y, z;
                CandidateAt(i, x, y, z);
                Candidates.emplace_back(x, y, z);
                // The same position is stored again by component under the same index, so both
                // benchmarks score identical candidates.
                X.push_back(x);
                Y.push_back(y);
                Z.push_back(z);
            }
        }
        gSCameraState                            State;
        bTRefPropertyArray<gCCSWeightedAddend *> Addends;
        std::vector<bCVector>                    Candidates;
        std::vector<float>                       X, Y, Z;
    };

    // Built on the first call and shared by both benchmarks, so neither should alter it. It is
    // never deleted, and its destructor doesn't run at exit.
    SSolverBench & SolverBench()
    {
        static SSolverBench * s_pBench = new SSolverBench;
        return *s_pBench;
    }

    // Cost of a value within a band: 0 between the two best limits, rising linearly to 1 at the
    // outer ones. Outside the band it returns false and leaves a_fOut untouched. With a band of 0
    // to 2000 and a best part of 0 to 50, a distance of 600 gives 550 / 1950, about 0.28. Equal
    // lower limits can't divide by zero, because no accepted x is below the best minimum.
    inline bool BandValue(float x, float fMin, float fMax, float fBestMin, float fBestMax, float & a_fOut)
    {
        if (!(x >= fMin && x <= fMax))
            return false;
        a_fOut = x < fBestMin   ? (fBestMin - x) / (fBestMin - fMin)
                 : x > fBestMax ? (x - fBestMax) / (fMax - fBestMax)
                                : 0.0f;
        return true;
    }

    // The same slopes at half height, so that yaw and pitch together add at most 1. There is no
    // range check here; the caller must reject angles outside the limits first. A yaw of 75 gives
    // 0.5 * 75 / 150 = 0.25.
    inline float HalfPart(float x, float fMin, float fMax, float fBestMin, float fBestMax)
    {
        return x < fBestMin   ? 0.5f * (fBestMin - x) / (fBestMin - fMin)
               : x > fBestMax ? 0.5f * (x - fBestMax) / (fMax - fBestMax)
                              : 0.0f;
    }
} // namespace

static void BM_CameraSolver_Score10k(benchmark::State & a_State)
{
    SSolverBench & Bench = SolverBench();
    for (auto _ : a_State)
    {
        float fBest = -1.0f;
        for (bCVector const & vecCandidate : Bench.Candidates)
        {
            float fTotal  = 0.0f;
            bool  bVetoed = false;
            for (int a = 0; a < Bench.Addends.GetCount() && !bVetoed; ++a)
            {
                float fValue = 0.0f;
                // A false answer vetoes the candidate and ends the addend loop. The partial total
                // is then never compared with the best.
                bVetoed      = !Bench.Addends[a]->Evaluate(Bench.State, nullptr, vecCandidate, fValue);
                fTotal += fValue;
            }
            // A negative best means no candidate has been accepted. On equal totals the earlier
            // candidate stays.
            if (!bVetoed && (fBest < 0.0f || fTotal < fBest))
                fBest = fTotal;
        }
        benchmark::DoNotOptimize(fBest);
    }
    a_State.SetItemsProcessed(a_State.iterations() * s_iCandidates);
}
BENCHMARK(BM_CameraSolver_Score10k);

static void BM_Baseline_CameraScoreLoop(benchmark::State & a_State)
{
    SSolverBench & Bench = SolverBench();
    float const    tx = 0.0f, ty = 100.0f, tz = 0.0f;
    // The wanted camera stands 300 from the target along -Z, the same 300 set as the target
    // distance in the fixture.
    float const    wx = 0.0f, wy = 100.0f, wz = -300.0f;
    float          arrFree[14];
    for (float & f : arrFree)
        f = -1.0f;
    // Hides the array's contents from the compiler, which could otherwise see that every entry is
    // negative and drop the 14 checks below.
    benchmark::DoNotOptimize(arrFree);
    for (auto _ : a_State)
    {
        float fBest = -1.0f;
        for (int i = 0; i < s_iCandidates; ++i)
        {
            float const x = Bench.X[i], y = Bench.Y[i], z = Bench.Z[i];
            float       fTotal  = 0.0f;
            bool        bVetoed = false;
            for (int a = 0; a < s_iAddends && !bVetoed; ++a)
            {
                float const dx = tx - x, dy = ty - y, dz = tz - z;
                float const fLength = std::sqrt(dx * dx + dy * dy + dz * dz);
                // A candidate exactly on the target has no direction. The zero factor avoids a
                // division by zero and makes both angles come out as 90 - 90 or 180 - 90 degrees.
                float const fInv    = fLength > 0.0f ? 1.0f / fLength : 0.0f;
                // Rounding can push the cosine slightly past 1, where acos gives NaN, hence the
                // clamp. Candidate 0 has dz = 300 and a length of 304.1, so its yaw is about
                // 170.5, and its pitch on the next line is about 9.5.
                float const fYaw    = 180.0f - std::acos(std::fmax(-1.0f, std::fmin(1.0f, dz * fInv))) * 180.0f / s_fPi;
                float const fPitch  = 90.0f - std::acos(std::fmax(-1.0f, std::fmin(1.0f, dy * fInv))) * 180.0f / s_fPi;
                // Written as a negated test, so that a NaN angle is rejected as well.
                if (!(fYaw >= 0.0f && fYaw <= 180.0f && fPitch >= -90.0f && fPitch <= 90.0f))
                {
                    bVetoed = true;
                    break;
                }
                float fSum =
                    HalfPart(fYaw, 0.0f, 180.0f, 150.0f, 175.0f) + HalfPart(fPitch, -90.0f, 90.0f, -30.0f, 0.0f);
                float fValue = 0.0f;
                if (!BandValue(fLength, 0.0f, 1000.0f, 250.0f, 320.0f, fValue))
                {
                    bVetoed = true;
                    break;
                }
                fSum += fValue;
                float const ex = x - wx, ey = y - wy, ez = z - wz;
                if (!BandValue(std::sqrt(ex * ex + ey * ey + ez * ez), 0.0f, 2000.0f, 0.0f, 50.0f, fValue))
                {
                    bVetoed = true;
                    break;
                }
                fSum += fValue;
                for (float fFree : arrFree)
                    if (fFree >= 0.0f)
                        fSum += fFree;
                // The divisor is the number of constraints per addend. For candidate 0 only the
                // pitch costs anything, 0.5 * 9.46 / 90 = 0.053; a quarter of that times the
                // weights 1 + 2 + 3 gives a total of about 0.079.
                fTotal += (1.0f + static_cast<float>(a)) * (fSum / 4.0f);
            }
            if (!bVetoed && (fBest < 0.0f || fTotal < fBest))
                fBest = fTotal;
        }
        benchmark::DoNotOptimize(fBest);
    }
    a_State.SetItemsProcessed(a_State.iterations() * s_iCandidates);
}
BENCHMARK(BM_Baseline_CameraScoreLoop);
