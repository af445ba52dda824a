// The melee move's phase time line.
//
// BM_CombatMoveMelee_TimeLine: GetMoveByAniTime and GetNextHitPointPhase of
// a move of 9 phases (three of them with a fixed duration), 1,000,000
// queries at times spread over the move. Baseline: a linear scan over 9
// floats summing the same durations up to the phase that holds the time.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/ts_benchscale.h"
#include "game/combat/moves/ts_combatmovemelee.h"

namespace
{
    constexpr int s_iTimeLineQueries = 1000000 / c_iSizeScale;

    gCCombatMoveMelee * MakeNinePhaseMove()
    {
        auto *                  pMove       = static_cast<gCCombatMoveMelee *>(gCCombatMoveMelee::CreateObject());
        gECombatPhaseType const arrTypes[9] = {
            gECombatPhaseType_Raise,   gECombatPhaseType_PowerRaise,    gECombatPhaseType_Hit,
            gECombatPhaseType_Recover, gECombatPhaseType_Hoover,        gECombatPhaseType_Parade,
            gECombatPhaseType_Strafe,  gECombatPhaseType_CounterParade, gECombatPhaseType_CounterAttack};
        bTObjArray<gCCombatMoveMeleePhase> arrPhases;
        for (int i = 0; i < 9; ++i)
        {
            gCCombatMoveMeleePhase Phase;
            Phase.AccessPhaseType() = arrTypes[i];
            Phase.SetPhaseBegin(0.2f * static_cast<TSF32>(i));
            Phase.SetHitPoint(0.2f * static_cast<TSF32>(i) + 0.1f);
            arrPhases.Add(Phase);
        }
        pMove->SetPhases(arrPhases);
        pMove->SetMoveDuration(1.8f);
        pMove->SetPhaseDurationHit(0.1f);
        pMove->SetPhaseDurationRecover(0.3f);
        pMove->SetPhaseDurationCounterAttack(0.15f);
        return pMove;
    }

    void BM_CombatMoveMelee_TimeLine(benchmark::State & a_State)
    {
        gCCombatMoveMelee * pMove = MakeNinePhaseMove();
        for (auto _ : a_State)
        {
            TSF32 fSum = 0.0f;
            for (int i = 0; i < s_iTimeLineQueries; ++i)
            {
                TSF32 const fTime = static_cast<TSF32>(i % 1800) * 0.001f;
                fSum += pMove->GetMoveByAniTime(fTime);
                TSF32 fToHit = 0.0f;
                fSum += static_cast<TSF32>(pMove->GetNextHitPointPhase(fToHit, fTime)) + fToHit;
            }
            benchmark::DoNotOptimize(fSum);
        }
        a_State.SetItemsProcessed(a_State.iterations() * s_iTimeLineQueries);
        pMove->ReleaseReference();
    }
    BENCHMARK(BM_CombatMoveMelee_TimeLine)->Unit(benchmark::kMillisecond);

    void BM_Baseline_NineFloatScan(benchmark::State & a_State)
    {
        std::vector<float> arrBegins(9);
        std::vector<float> arrDurations(9);
        for (int i = 0; i < 9; ++i)
        {
            arrBegins[i]    = 0.2f * static_cast<float>(i);
            arrDurations[i] = i == 2 ? 0.1f : (i == 3 ? 0.3f : (i == 8 ? 0.15f : 0.2f));
        }
        benchmark::DoNotOptimize(arrBegins.data());
        benchmark::DoNotOptimize(arrDurations.data());
        for (auto _ : a_State)
        {
            float fSum = 0.0f;
            for (int i = 0; i < s_iTimeLineQueries; ++i)
            {
                float const fTime = static_cast<float>(i % 1800) * 0.001f;
                float       fMove = 0.0f;
                for (int j = 0; j < 9 && arrBegins[j] <= fTime; ++j)
                    fMove += arrDurations[j];
                fSum += fMove;
            }
            benchmark::DoNotOptimize(fSum);
        }
        a_State.SetItemsProcessed(a_State.iterations() * s_iTimeLineQueries);
    }
    BENCHMARK(BM_Baseline_NineFloatScan)->Unit(benchmark::kMillisecond);
} // namespace
