// Movers, each against a plain baseline in the same run:
// - BM_Interpolator_EvaluateIncreasing1000Keys: 10,000 evaluations at
//   increasing times over 1,000 linear position keys, the cached segment
//   finding each one in a step, against std::upper_bound on the key times
//   (and the same blend of the two keys) per evaluation;
// - BM_Mover_Process1000TwoBlendedAnimations: one frame of 1,000 movers on
//   dynamic entities, each playing two linear animations (positions and
//   rotations) that blend at weight 0.5, against 1,000 plain 4x4 matrix
//   compositions.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_quaternion.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/mover/ts_interpolator.h"
#include "engine/components/mover/ts_mover_ps.h"
#include "engine/components/mover/ts_moveranimationkeyframed.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/core/ts_timer.h"

namespace
{
    constexpr int c_iMoverKeys        = 1000;
    constexpr int c_iMoverEvaluations = 10000;
    constexpr int c_iMovers           = 1000;

    // Installed as the timer's sleep hook for the mover benchmark. The body is empty, so a wait
    // that goes through it costs no time.
    void MoverBenchNoSleep(TSU32, void *) {}

    // Keys lie at the whole times 0 to 999. X repeats 0 to 6, so neighbouring keys differ; key 8,
    // for one, has X = 1. The upper-bound baseline builds the same times and values by hand, so a
    // change here has to be made there too.
    bCLinearPositionInterpolator MoverBenchKeys()
    {
        bCLinearPositionInterpolator Position;
        for (int i = 0; i < c_iMoverKeys; ++i)
            Position.SetKey(static_cast<TSF32>(i), bCVector(static_cast<TSF32>(i % 7), static_cast<TSF32>(i), 0.0f));
        return Position;
    }

    void BM_Interpolator_EvaluateIncreasing1000Keys(benchmark::State & a_State)
    {
        bCLinearPositionInterpolator Position = MoverBenchKeys();
        // 999 / 10,000 gives a step of 0.0999, about ten evaluations to a segment. The last time
        // is 9,999 * 0.0999 = 998.9001, short of the last key at 999.
        TSF32 const                  fStep    = static_cast<TSF32>(c_iMoverKeys - 1) / c_iMoverEvaluations;
        for (auto _ : a_State)
        {
            TSF32 fSum = 0.0f;
            for (int i = 0; i < c_iMoverEvaluations; ++i)
            {
                // The interpolator outlives the pass, so the first SetTime of the next pass goes
                // back from about 998.9 to 0, the one backward jump in 10,000 evaluations.
                Position.SetTime(static_cast<TSF32>(i) * fStep);
                fSum += Position.GetValue().GetX();
            }
            benchmark::DoNotOptimize(fSum);
        }
        a_State.SetItemsProcessed(a_State.iterations() * c_iMoverEvaluations);
    }
    BENCHMARK(BM_Interpolator_EvaluateIncreasing1000Keys);

    void BM_Baseline_UpperBoundEvaluate1000Keys(benchmark::State & a_State)
    {
        std::vector<TSF32>    arrTimes;
        std::vector<bCVector> arrValues;
        for (int i = 0; i < c_iMoverKeys; ++i)
        {
            arrTimes.push_back(static_cast<TSF32>(i));
            arrValues.push_back(bCVector(static_cast<TSF32>(i % 7), static_cast<TSF32>(i), 0.0f));
        }
        TSF32 const fStep = static_cast<TSF32>(c_iMoverKeys - 1) / c_iMoverEvaluations;
        for (auto _ : a_State)
        {
            TSF32 fSum = 0.0f;
            for (int i = 0; i < c_iMoverEvaluations; ++i)
            {
                TSF32 const fTime = static_cast<TSF32>(i) * fStep;
                // Finds the first key later than the time, so a time exactly on a key starts that
                // key's segment. For i = 25 the time is 2.4975: uNext is 3, uAt is 2, fT is
                // 0.4975, and X blends from 2 and 3 to 2.4975.
                auto const  It    = std::upper_bound(arrTimes.begin(), arrTimes.end(), fTime);
                std::size_t uNext = static_cast<std::size_t>(It - arrTimes.begin());
                // The two clamps keep uAt and uNext inside the arrays for a time before the first
                // key or from the last key on. The times used here, 0 to 998.9001, need neither.
                if (uNext == 0)
                    uNext = 1;
                if (uNext >= arrTimes.size())
                    uNext = arrTimes.size() - 1;
                std::size_t const uAt = uNext - 1;
                TSF32 const       fT  = (fTime - arrTimes[uAt]) / (arrTimes[uNext] - arrTimes[uAt]);
                fSum += (arrValues[uAt] * (1.0f - fT) + arrValues[uNext] * fT).GetX();
            }
            benchmark::DoNotOptimize(fSum);
        }
        a_State.SetItemsProcessed(a_State.iterations() * c_iMoverEvaluations);
    }
    BENCHMARK(BM_Baseline_UpperBoundEvaluate1000Keys);

    // The caller owns one reference to the result and has to release it. The eight keys run from
    // time 0 to 7, and each rotation has unit length because sin² + cos² = 1.
    eCMoverAnimationLinear * MoverBenchAnimation(char const * a_pcName, TSF32 a_fSpeed)
    {
        auto * pAnimation = static_cast<eCMoverAnimationLinear *>(eCMoverAnimationLinear::CreateObject());
        pAnimation->PostInitializeProperties();
        pAnimation->AccessName()         = a_pcName;
        pAnimation->AccessLoopCount()    = -1;
        pAnimation->AccessSpeed()        = a_fSpeed;
        pAnimation->AccessTargetWeight() = 0.5f;
        for (int i = 0; i < 8; ++i)
        {
            TSF32 const fTime = static_cast<TSF32>(i);
            pAnimation->AccessPosition().SetKey(fTime, bCVector(fTime * 10.0f, 0.0f, fTime));
            pAnimation->AccessRotation().SetKey(
                fTime, bCQuaternion(0.0f, 0.0f, std::sin(fTime * 0.1f), std::cos(fTime * 0.1f)));
        }
        return pAnimation;
    }

    void BM_Mover_Process1000TwoBlendedAnimations(benchmark::State & a_State)
    {
        // The hook goes in before Update, so that a wait in it is already free. The timed loop
        // does not update the timer, so each pass runs on the same frame time.
        eCTimer::GetInstance().SetSleep(&MoverBenchNoSleep, nullptr);
        eCTimer::GetInstance().SetFixedFrameTime(16.0f);
        eCTimer::GetInstance().Update(TSFalse);
        std::vector<eCDynamicEntity *> arrEntities;
        std::vector<eCMover_PS *>      arrMovers;
        for (int i = 0; i < c_iMovers; ++i)
        {
            auto * pEntity = new eCDynamicEntity;
            pEntity->Create();
            auto * pMover = static_cast<eCMover_PS *>(eCMover_PS::CreateObject());
            pEntity->AddPropertySet(pMover);
            // The entity now keeps the mover alive; the raw pointer in arrMovers is good only
            // until the entity is released after the loop.
            pMover->ReleaseReference();
            for (char const * pcName : {"a", "b"})
            {
                eCMoverAnimationLinear * pAnimation = MoverBenchAnimation(pcName, pcName[0] == 'a' ? 1.0f : 0.5f);
                pMover->AddAnimation(pAnimation);
                pAnimation->ReleaseReference();
                // Started by name, so the animation has to be added to the mover first.
                pMover->StartAnimation(bCString(pcName));
            }
            arrEntities.push_back(pEntity);
            arrMovers.push_back(pMover);
        }
        for (auto _ : a_State)
            for (eCMover_PS * pMover : arrMovers)
                pMover->OnProcess();
        a_State.SetItemsProcessed(a_State.iterations() * c_iMovers);
        for (eCDynamicEntity * pEntity : arrEntities)
            pEntity->ReleaseReference();
        // The timer is shared by the whole process, so the fixed frame time and the hook are taken
        // back for whatever runs next.
        eCTimer::GetInstance().SetFixedFrameTime(0.0f);
        eCTimer::GetInstance().SetSleep(nullptr, nullptr);
    }
    BENCHMARK(BM_Mover_Process1000TwoBlendedAnimations);

    void BM_Baseline_ComposeMatrices1000(benchmark::State & a_State)
    {
        std::vector<bCMatrix> arrBase(c_iMovers);
        std::vector<bCMatrix> arrOut(c_iMovers);
        bCMatrix              matMotion;
        matMotion.SetToRotationAxisZ(0.3f);
        matMotion.ModifyTranslation(bCVector(1.0f, 2.0f, 3.0f));
        for (int i = 0; i < c_iMovers; ++i)
        {
            arrBase[static_cast<std::size_t>(i)].SetToRotationAxisY(0.001f * static_cast<TSF32>(i));
            arrBase[static_cast<std::size_t>(i)].ModifyTranslation(bCVector(static_cast<TSF32>(i), 0.0f, 0.0f));
        }
        for (auto _ : a_State)
        {
            for (int i = 0; i < c_iMovers; ++i)
            {
                // Works on a copy, so that each pass composes the same input instead of piling the
                // motion up in arrBase.
                bCMatrix matLocal = arrBase[static_cast<std::size_t>(i)];
                matLocal *= matMotion;
                arrOut[static_cast<std::size_t>(i)] = matLocal;
            }
            benchmark::DoNotOptimize(arrOut.data());
        }
        a_State.SetItemsProcessed(a_State.iterations() * c_iMovers);
    }
    BENCHMARK(BM_Baseline_ComposeMatrices1000);
} // namespace
