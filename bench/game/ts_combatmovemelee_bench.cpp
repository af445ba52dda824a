// The melee move's phase time line.
//
// BM_CombatMoveMelee_TimeLine: GetMoveByAniTime and GetNextHitPointPhase of
// a move of 9 phases (three of them with a fixed duration), 1,000,000
// queries at times spread over the move. Baseline: a linear scan over 9
// floats summing the same durations up to the phase that holds the time.
//
// BM_CombatMoveMelee_HitTargets500: the hit point of a blow among 500
// fighters listed with the interaction admin, one of them in reach (the
// attacker holds no weapon, so the blow deals nothing). Baseline: 500
// distance computations over a std::vector of positions.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bedrock/math/ts_matrix.h"
#include "bench/game/ts_benchgameenv.h"
#include "bench/ts_benchscale.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/combat/moves/ts_combatmovemelee.h"
#include "game/combat/ts_combatadmin.h"
#include "game/combat/ts_combatspecies.h"
#include "game/combat/ts_combatstyle.h"
#include "game/combat/ts_combatsystem_ps.h"
#include "game/combat/ts_combatweaponconfig.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/interaction/ts_interactionadmin.h"

namespace
{
    // Two benchmark pairs share one nine-phase move from MakeNinePhaseMove: the time-line pair
    // queries it on its own, while the hit pair adds it to a species and tests it against a crowd
    // of fighters. The fighters, the record of the running blow and the crowd's positions live in
    // one SHitBench, which HitBench makes on first use, outside the timed loops. The distance
    // baseline reads the positions stored there, so both sides of that pair work on the same
    // layout.
    constexpr int s_iTimeLineQueries = 1000000 / c_iSizeScale;

    // The caller gets the reference made by CreateObject and must release it: the time-line
    // benchmark does so at its end, SHitBench once the species has the move. Phase i begins at 0.2
    // * i with its hit point 0.1 later, so the hit phase at index 2 begins at 0.4 and strikes at
    // 0.5.
    gCCombatMoveMelee * MakeNinePhaseMove()
    {
        auto *                  pMove       = static_cast<gCCombatMoveMelee *>(gCCombatMoveMelee::CreateObject());
        // The order matters beyond this method: SHitBench's record names the hit phase by index 2,
        // and the scan baseline places its three odd durations at the indices 2, 3 and 8.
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
                // Steps of 0.001 from 0 to 1.799, then again from 0, so that each time stays below
                // the move's duration of 1.8.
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
        // The compiler must take the array contents as unknown from here on, or it could fold the
        // scan into constants.
        benchmark::DoNotOptimize(arrBegins.data());
        benchmark::DoNotOptimize(arrDurations.data());
        for (auto _ : a_State)
        {
            float fSum = 0.0f;
            for (int i = 0; i < s_iTimeLineQueries; ++i)
            {
                float const fTime = static_cast<float>(i % 1800) * 0.001f;
                float       fMove = 0.0f;
                // The begins ascend, so the scan ends at the first phase that has not begun. The
                // phase that holds the time counts with its whole duration: at 0.5 the begins 0,
                // 0.2 and 0.4 pass and the sum is 0.2 + 0.2 + 0.1 = 0.5.
                for (int j = 0; j < 9 && arrBegins[j] <= fTime; ++j)
                    fMove += arrDurations[j];
                fSum += fMove;
            }
            benchmark::DoNotOptimize(fSum);
        }
        a_State.SetItemsProcessed(a_State.iterations() * s_iTimeLineQueries);
    }
    BENCHMARK(BM_Baseline_NineFloatScan)->Unit(benchmark::kMillisecond);

    constexpr int s_iHitFighters = 500;

    // Gives back an entity whose combat component names the species BenchMelee; SHitBench adds
    // that species to the admin before the first call. The component's creation reference is
    // released once the entity has it, so the entity keeps it alive from then on.
    eCDynamicEntity * MakeHitBenchFighter(bCVector const & a_vecAt, bCVector const & a_vecForward)
    {
        auto * pEntity = new eCDynamicEntity;
        pEntity->Create();
        auto * pCombat = static_cast<gCCombatSystem_PS *>(gCCombatSystem_PS::CreateObject());
        pCombat->SetCombatSpecies(bCString("BenchMelee"));
        pEntity->AddPropertySet(pCombat);
        pCombat->ReleaseReference();
        bCMatrix matWorld;
        matWorld.SetToTranslation(a_vecAt);
        matWorld.ModifyZAxis(a_vecForward);
        pEntity->SetWorldMatrix(matWorld);
        return pEntity;
    }

    // The fighters, made once for the process and kept to its end.
    struct SHitBench
    {
        SHitBench()
        {
            g_BenchGameEnvironment();
            if (!gCCombatAdmin::GetInstance())
                new gCCombatAdmin; // kept to the end of the process
            auto * pSpecies = static_cast<gCCombatSpecies *>(gCCombatSpecies::CreateObject());
            pSpecies->SetHitSufferRadius(50.0f);
            pSpecies->SetMeleeDistanceRadius(80.0f);
            pStyle = static_cast<gCCombatStyleMelee *>(gCCombatStyleMelee::CreateObject());
            pStyle->SetName(bCString("Blade"));
            // The range of 100 and the suffer radius of 50 add up to the 150 that the distance
            // baseline compares with. The fighter at 140 lies inside, the ring at 2000 far
            // outside.
            pStyle->SetHitRange(100.0f);
            bTObjArray<gCCombatStyleWeaponConfig> arrConfigs;
            gCCombatStyleWeaponConfig             Entry;
            // No item in either hand, which fits the fighters here since none is given an item;
            // the benchmark checks that the attacker really gets this style.
            Entry.AccessLeftUseType()  = gEItemUseType_None;
            Entry.AccessRightUseType() = gEItemUseType_None;
            arrConfigs.Add(Entry);
            pStyle->SetWeaponConfigs(arrConfigs);
            pSpecies->AddStyle(pStyle);
            // pStyle and pMove stay as plain pointers after their release; they hold only as long
            // as the species keeps the objects.
            pStyle->ReleaseReference();
            pMove = MakeNinePhaseMove();
            pMove->SetName(bCString("BenchBlow"));
            pSpecies->AddMove(pMove);
            pMove->ReleaseReference();
            gCCombatAdmin::GetInstance()->AddSpecies(pSpecies, bCString("BenchMelee"));
            pSpecies->ReleaseReference();
            pAttacker = MakeHitBenchFighter(bCVector(0.0f), bCVector(0.0f, 0.0f, 1.0f));
            pAttackerCombat =
                static_cast<gCCombatSystem_PS *>(pAttacker->GetPropertySet(eEPropertySetType_CombatSystem));
            for (int i = 0; i < s_iHitFighters; ++i)
            {
                // One in reach ahead; the others on a wide ring around.
                TSF32 const       fAngle       = 0.0126f * static_cast<TSF32>(i);
                // Index 250 takes the place ahead; the step of 0.0126 carries the others up to 499
                // * 0.0126 = 6.29, about one full turn.
                bCVector const    vecAt        = i == s_iHitFighters / 2
                                                     ? bCVector(0.0f, 0.0f, 140.0f)
                                                     : bCVector(std::sin(fAngle) * 2000.0f, 0.0f, std::cos(fAngle) * 2000.0f);
                eCDynamicEntity * pEntity      = MakeHitBenchFighter(vecAt, bCVector(0.0f, 0.0f, -1.0f));
                auto *            pInteraction = static_cast<gCInteraction_PS *>(gCInteraction_PS::CreateObject());
                pInteraction->AccessUseType()  = gEInteractionUseType_NPC;
                pEntity->AddPropertySet(pInteraction);
                pInteraction->ReleaseReference();
                gCInteractionAdmin::GetInstance().AddInteractionInROI(pInteraction);
                arrPositions.push_back(vecAt);
            }
            // Filled by hand, without starting the move on the attacker; HitTargets gets this same
            // record in each iteration.
            Record.m_pMove         = pMove;
            Record.m_pCombatSystem = pAttackerCombat;
            Record.m_pStyle        = pStyle;
            Record.m_iPhaseIndex   = 2; // the hit phase
        }
        gCCombatMoveMelee *       pMove           = nullptr;
        gCCombatStyleMelee *      pStyle          = nullptr;
        eCDynamicEntity *         pAttacker       = nullptr;
        gCCombatSystem_PS *       pAttackerCombat = nullptr;
        gSCombatMoveInstanceMelee Record;
        std::vector<bCVector>     arrPositions;
    };

    // The object is never deleted, so no destructor of it runs while the process ends.
    SHitBench & HitBench()
    {
        static SHitBench * s_pBench = new SHitBench;
        return *s_pBench;
    }

    void BM_CombatMoveMelee_HitTargets500(benchmark::State & a_State)
    {
        SHitBench & Bench = HitBench();
        // Checked once before the timing: after SkipWithError the loop below does not run, so a
        // broken setup shows as an error and not as a fast result. The iterator has a first
        // fighter to give because HitBench has listed its 500 by now.
        if (Bench.pAttackerCombat->GetCurrentStyle() != Bench.pStyle ||
            Bench.pMove->IsHitTarget(Bench.pAttackerCombat, 2,
                                     static_cast<eCGeometryEntity *>(
                                         (*gCInteractionAdmin::gCIterator(gEInteractionUseType_NPC))->GetEntity()),
                                     0.0f, bCVector(0.0f)) == gCCombatMoveMelee::gEHitTargetResult_None)
            a_State.SkipWithError("no melee style or no listed fighter");
        for (auto _ : a_State)
            benchmark::DoNotOptimize(Bench.pMove->HitTargets(&Bench.Record));
        a_State.SetItemsProcessed(a_State.iterations() * s_iHitFighters);
    }
    BENCHMARK(BM_CombatMoveMelee_HitTargets500);

    void BM_Baseline_Distances500(benchmark::State & a_State)
    {
        SHitBench & Bench = HitBench();
        for (auto _ : a_State)
        {
            int iInReach = 0;
            for (bCVector const & vecAt : Bench.arrPositions)
            {
                // The attacker stands at the origin and all heights are 0, so x and z of a
                // position already are its offset and y can be left out.
                TSF32 const fX = vecAt.GetX();
                TSF32 const fZ = vecAt.GetZ();
                iInReach += std::sqrt(fX * fX + fZ * fZ) <= 150.0f ? 1 : 0;
            }
            benchmark::DoNotOptimize(iInReach);
        }
        a_State.SetItemsProcessed(a_State.iterations() * s_iHitFighters);
    }
    BENCHMARK(BM_Baseline_Distances500);
} // namespace
