// The per-frame search of the searching camera.
//
// BM_CameraSearch_SlidingOctree: one FindBestPosition of a sliding octree
// of 3 iterations with all 15 probes (45 candidates), the extend halved
// and the centre moved onto the best each iteration, scored by one
// weighted addend of one distance-to-target constraint.
//
// BM_Baseline_CameraSearchLoop: the same 45 candidate vectors made in a
// raw loop from the same table, each given the same distance band value,
// and their minimum with the same tie rule.

#include <benchmark/benchmark.h>

#include <cmath>

#include "game/camera/ts_cameraconstraint.h"
#include "game/camera/ts_camerastate.h"
#include "game/camera/ts_cameratypeconstsolver.h"
#include "game/camera/ts_cssearchspaces.h"

namespace
{
    // Owns everything one search needs. The octree is a raw pointer held by its creation
    // reference, which the destructor gives back, while the addend and its constraint are left to
    // the arrays they are added to.
    struct SSearchBench
    {
        SSearchBench()
        {
            State.Frame.Pose.SetToTranslation(bCVector(30.0f, 140.0f, -260.0f));
            // The start pose is about 263.4 from this target: the offset is (30, -30, -260). That
            // lies inside the 50 to 800 band but short of 300, so the search begins with a valid
            // position that it can still improve.
            State.Target.TargetSpace.SetToTranslation(bCVector(0.0f, 170.0f, 0.0f));
            auto * pAddend = static_cast<gCCSWeightedAddend *>(gCCSWeightedAddend::CreateObject());
            pAddend->SetSolutionWeight(1.0f);
            auto * pDistance =
                static_cast<gCCSConstraintDistanceToTarget *>(gCCSConstraintDistanceToTarget::CreateObject());
            pDistance->SetMinTargetDistance(50.0f);
            pDistance->SetBestMinTargetDistance(300.0f);
            // Best minimum and best maximum are equal, so only a distance of exactly 300 costs
            // nothing. The baseline's cost formula has no flat part for the same reason.
            pDistance->SetBestMaxTargetDistance(300.0f);
            pDistance->SetMaxTargetDistance(800.0f);
            pDistance->SetUpdateOnAction(true);
            pAddend->AccessCSConstraints().Add(pDistance);
            pDistance->ReleaseReference();
            Addends.Add(pAddend);
            pAddend->ReleaseReference();
            Octree = static_cast<gCCSSearchSpaceSlidingOctree *>(gCCSSearchSpaceSlidingOctree::CreateObject());
            Octree->SetActive(true);
            Octree->SetIterationCount(3);
            Octree->SetStartExtend(40.0f);
            Octree->SetIterationExtendFactor(0.5f);
            Octree->SetIterationOffsetFactor(1.0f);
            Octree->SetUseAxisDirectionTests(true);
            Octree->SetUseOctreeDirectionTests(true);
            Octree->SetUseCenterTest(true);
            // The constraint keeps the target position from its update.
            pAddend->CheckConstraints(State, Octree, false);
        }
        ~SSearchBench() { Octree->ReleaseReference(); }
        // A copy would hold the same octree pointer and release that one reference a second time.
        SSearchBench(SSearchBench const &)             = delete;
        SSearchBench & operator=(SSearchBench const &) = delete;

        gSCameraState                            State;
        bTRefPropertyArray<gCCSWeightedAddend *> Addends;
        gCCSSearchSpaceSlidingOctree *           Octree = nullptr;
    };
} // namespace

static void BM_CameraSearch_SlidingOctree(benchmark::State & a_State)
{
    SSearchBench Bench;
    for (auto _ : a_State)
    {
        // A new candidate for each pass, so that no result of the pass before is handed in.
        gSCSCandidate Result;
        benchmark::DoNotOptimize(Bench.Octree->FindBestPosition(Bench.State, Bench.Addends, Result));
        benchmark::DoNotOptimize(Result);
    }
    // 45 is 3 iterations of 15 probes. It is written by hand and has to follow the iteration count
    // and the probe switches set in the constructor.
    a_State.SetItemsProcessed(a_State.iterations() * 45);
}
BENCHMARK(BM_CameraSearch_SlidingOctree);

static void BM_Baseline_CameraSearchLoop(benchmark::State & a_State)
{
    // 1 / sqrt(3), which gives the diagonal directions length 1, like the axis directions.
    float const d           = 0.57735f;
    // Six axis directions, eight diagonals and the centre. The order matters when costs are equal,
    // because the later entry wins; the centre comes last.
    float const arrDir[][3] = {{0, 0, 1},   {0, 0, -1}, {0, 1, 0},    {0, -1, 0},  {-1, 0, 0},
                               {1, 0, 0},   {-d, d, d}, {d, d, d},    {-d, -d, d}, {d, -d, d},
                               {-d, d, -d}, {d, d, -d}, {-d, -d, -d}, {d, -d, -d}, {0, 0, 0}};
    float const fTargetX = 0.0f, fTargetY = 170.0f, fTargetZ = 0.0f;
    for (auto _ : a_State)
    {
        float fCx = 30.0f, fCy = 140.0f, fCz = -260.0f;
        // Makes the start value opaque to the compiler, which could otherwise work out the search
        // from constants ahead of time.
        benchmark::DoNotOptimize(fCx);
        float fExtend = 40.0f;
        // -1 means that nothing has been accepted yet. Real costs are zero or more, so they can't
        // be mistaken for it. The value is kept across the three iterations.
        float fBest   = -1.0f;
        float fBx = fCx, fBy = fCy, fBz = fCz;
        for (int iIteration = 0; iIteration < 3; ++iIteration)
        {
            for (auto const & Dir : arrDir)
            {
                float const fX = fCx + Dir[0] * fExtend, fY = fCy + Dir[1] * fExtend, fZ = fCz + Dir[2] * fExtend;
                float const fDx = fX - fTargetX, fDy = fY - fTargetY, fDz = fZ - fTargetZ;
                float const fDistance = std::sqrt(fDx * fDx + fDy * fDy + fDz * fDz);
                if (!(fDistance >= 50.0f && fDistance <= 800.0f))
                    continue;
                // The divisors are the widths of the two slopes, 300 - 50 and 800 - 300. The start
                // position at 263.4 costs 0.146. The probe 40 along -Z is at 303.0, costs 0.006
                // and wins the first iteration.
                float const fCost = fDistance < 300.0f ? (300.0f - fDistance) / 250.0f : (fDistance - 300.0f) / 500.0f;
                // Only a strictly better earlier cost rejects the candidate, so an equal one
                // replaces it.
                if (fBest != -1.0f && fBest < fCost)
                    continue;
                fBest = fCost;
                fBx   = fX;
                fBy   = fY;
                fBz   = fZ;
            }
            // The full step puts the centre on the best position, matching the offset factor of 1
            // given to the octree. If no candidate was accepted, the difference is zero and the
            // centre stays.
            fCx += (fBx - fCx);
            fCy += (fBy - fCy);
            fCz += (fBz - fCz);
            fExtend *= 0.5f;
        }
        benchmark::DoNotOptimize(fBest);
        benchmark::DoNotOptimize(fBx);
        benchmark::DoNotOptimize(fBy);
        benchmark::DoNotOptimize(fBz);
    }
    a_State.SetItemsProcessed(a_State.iterations() * 45);
}
BENCHMARK(BM_Baseline_CameraSearchLoop);
