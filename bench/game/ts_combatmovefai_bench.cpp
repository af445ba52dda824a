// The melee move's answers to the fight AI.
//
// BM_CombatMoveMelee_FAIWeight20: GetFAIWeight of 20 candidate melee moves
// (a raise, a parade or counter phase and a hit phase each) of an idle
// fighter against an opponent whose blow runs, in reach. Each candidate
// asks the opponent's blow whether it lands (the predictive hit test) and
// its own blow whether it would land. Baseline: the same time-line
// arithmetic for the 20 candidates (the blow's time to its hit point, each
// candidate's windows and the comparisons) on plain arrays, without the
// hit tests. Each iteration is one decision of the fight AI (it opens a
// question for the pair, as the melee AI does): the opponent's blow, its
// time line and its test against the fighter are worked out once, and the
// fighter's style, reach and place once for its own candidates' tests.

#include <benchmark/benchmark.h>

#include <vector>

#include "bedrock/math/ts_matrix.h"
#include "bench/game/ts_benchgameenv.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/combat/moves/ts_combatmovemelee.h"
#include "game/combat/ts_combatadmin.h"
#include "game/combat/ts_combatspecies.h"
#include "game/combat/ts_combatstyle.h"
#include "game/combat/ts_combatsystem_ps.h"
#include "game/combat/ts_combatweaponconfig.h"

namespace
{
    constexpr int s_iFAICandidates = 20;

    // A blow that runs without a body: its start only makes the record.
    class CFAIBenchBlow : public gCCombatMoveMelee
    {
    public:
        gSCombatMoveInstance * Start(gCCombatSystem_PS * a_pOwner, gCCombatStyle * a_pStyle, gSComboData *) override
        {
            auto * pRecord           = new gSCombatMoveInstanceMelee;
            pRecord->m_pMove         = this;
            pRecord->m_pCombatSystem = a_pOwner;
            pRecord->m_pStyle        = a_pStyle;
            return pRecord;
        }
    };

    void SetFAIBenchPhases(gCCombatMoveMelee * a_pMove, gECombatPhaseType a_enuDefence, TSF32 a_fShift)
    {
        bTObjArray<gCCombatMoveMeleePhase> arrPhases;
        gECombatPhaseType const            arrTypes[4] = {gECombatPhaseType_Raise, a_enuDefence, gECombatPhaseType_Hit,
                                                          gECombatPhaseType_Recover};
        for (int i = 0; i < 4; ++i)
        {
            gCCombatMoveMeleePhase Phase;
            Phase.AccessPhaseType() = arrTypes[i];
            Phase.SetPhaseBegin(0.15f * static_cast<TSF32>(i) + a_fShift);
            Phase.SetHitPoint(0.15f * static_cast<TSF32>(i) + a_fShift + 0.05f);
            arrPhases.Add(Phase);
        }
        a_pMove->SetPhases(arrPhases);
        a_pMove->SetMoveDuration(0.8f + a_fShift);
    }

    eCDynamicEntity * MakeFAIBenchFighter(bCVector const & a_vecAt, bCVector const & a_vecForward)
    {
        auto * pEntity = new eCDynamicEntity;
        pEntity->Create();
        auto * pCombat = static_cast<gCCombatSystem_PS *>(gCCombatSystem_PS::CreateObject());
        pCombat->SetCombatSpecies(bCString("BenchFAI"));
        pEntity->AddPropertySet(pCombat);
        pCombat->ReleaseReference();
        bCMatrix matWorld;
        matWorld.SetToTranslation(a_vecAt);
        matWorld.ModifyZAxis(a_vecForward);
        pEntity->SetWorldMatrix(matWorld);
        return pEntity;
    }

    // Made once for the process and kept to its end.
    struct SFAIBench
    {
        SFAIBench()
        {
            g_BenchGameEnvironment();
            if (!gCCombatAdmin::GetInstance())
                new gCCombatAdmin; // kept to the end of the process
            auto * pSpecies = static_cast<gCCombatSpecies *>(gCCombatSpecies::CreateObject());
            pSpecies->SetHitSufferRadius(50.0f);
            pSpecies->SetMeleeDistanceRadius(80.0f);
            pStyle = static_cast<gCCombatStyleMelee *>(gCCombatStyleMelee::CreateObject());
            pStyle->SetName(bCString("Blade"));
            pStyle->SetHitRange(200.0f);
            bTObjArray<gCCombatStyleWeaponConfig> arrConfigs;
            gCCombatStyleWeaponConfig             Entry;
            Entry.AccessLeftUseType()  = gEItemUseType_None;
            Entry.AccessRightUseType() = gEItemUseType_None;
            arrConfigs.Add(Entry);
            pStyle->SetWeaponConfigs(arrConfigs);
            pSpecies->AddStyle(pStyle);
            pStyle->ReleaseReference();
            pBlow = new CFAIBenchBlow;
            pBlow->SetName(bCString("BenchBlow"));
            SetFAIBenchPhases(pBlow, gECombatPhaseType_Hoover, 0.0f);
            pSpecies->AddMove(pBlow);
            pBlow->ReleaseReference();
            gECombatPhaseType const arrDefences[3] = {gECombatPhaseType_Parade, gECombatPhaseType_CounterParade,
                                                      gECombatPhaseType_Strafe};
            for (int i = 0; i < s_iFAICandidates; ++i)
            {
                auto * pMove = static_cast<gCCombatMoveMelee *>(gCCombatMoveMelee::CreateObject());
                pMove->SetName(bCString::GetFormattedString("Candidate%d", i));
                SetFAIBenchPhases(pMove, arrDefences[i % 3], 0.01f * static_cast<TSF32>(i));
                pSpecies->AddMove(pMove);
                pMove->ReleaseReference();
                arrCandidates.push_back(pMove);
            }
            gCCombatAdmin::GetInstance()->AddSpecies(pSpecies, bCString("BenchFAI"));
            pSpecies->ReleaseReference();
            pSelf     = static_cast<gCCombatSystem_PS *>(MakeFAIBenchFighter(bCVector(0.0f), bCVector(0.0f, 0.0f, 1.0f))
                                                         ->GetPropertySet(eEPropertySetType_CombatSystem));
            pOpponent = static_cast<gCCombatSystem_PS *>(
                MakeFAIBenchFighter(bCVector(0.0f, 0.0f, 150.0f), bCVector(0.0f, 0.0f, -1.0f))
                    ->GetPropertySet(eEPropertySetType_CombatSystem));
            pOpponent->StartMove(pBlow, pStyle, gECombatMove_Attack);
            if (pOpponent->GetCurrentMoveInstance())
                pOpponent->GetCurrentMoveInstance()->m_fTime = 0.1f;
        }
        gCCombatStyleMelee *             pStyle    = nullptr;
        CFAIBenchBlow *                  pBlow     = nullptr;
        gCCombatSystem_PS *              pSelf     = nullptr;
        gCCombatSystem_PS *              pOpponent = nullptr;
        std::vector<gCCombatMoveMelee *> arrCandidates;
    };

    SFAIBench & FAIBench()
    {
        static SFAIBench * s_pBench = new SFAIBench;
        return *s_pBench;
    }

    void BM_CombatMoveMelee_FAIWeight20(benchmark::State & a_State)
    {
        SFAIBench &   Bench = FAIBench();
        gSFAIMoveDesc Desc;
        Desc.m_fMistakeWeight = 0.25f;
        Desc.m_enuMove        = gECombatMove_Attack;
        if (Bench.pOpponent->GetCurrentMove() != Bench.pBlow ||
            Bench.pBlow->IsHitTarget(Bench.pOpponent, Bench.pSelf->GetGeometryEntity(), 1.0f) !=
                gCCombatMoveMelee::gEHitTargetResult_Hit)
            a_State.SkipWithError("the opponent's blow does not run or would not land");
        for (auto _ : a_State)
        {
            gCCombatMoveMelee::CFAIQuestion const Question(Bench.pSelf, Bench.pOpponent);
            TSF32                                 fSum = 0.0f;
            for (gCCombatMoveMelee * pCandidate : Bench.arrCandidates)
                fSum += pCandidate->GetFAIWeight(Bench.pSelf, Bench.pOpponent, Desc, nullptr);
            benchmark::DoNotOptimize(fSum);
        }
        a_State.SetItemsProcessed(a_State.iterations() * s_iFAICandidates);
    }
    BENCHMARK(BM_CombatMoveMelee_FAIWeight20);

    void BM_Baseline_FAITimeLine20(benchmark::State & a_State)
    {
        // The blow's and the candidates' phases as plain arrays: type,
        // begin and hit point, four phases each, the end of the last at the
        // duration.
        struct SPlainPhase
        {
            int   iType;
            float fBegin;
            float fHit;
        };
        int const                arrDefences[3] = {6, 8, 7};
        std::vector<SPlainPhase> arrPhases;
        for (int i = 0; i <= s_iFAICandidates; ++i)
        {
            float const fShift      = i == 0 ? 0.0f : 0.01f * static_cast<float>(i - 1);
            int const   arrTypes[4] = {1, i == 0 ? 4 : arrDefences[(i - 1) % 3], 3, 5};
            for (int j = 0; j < 4; ++j)
                arrPhases.push_back({arrTypes[j], 0.15f * static_cast<float>(j) + fShift,
                                     0.15f * static_cast<float>(j) + fShift + 0.05f});
        }
        benchmark::DoNotOptimize(arrPhases.data());
        // The first hit phase whose hit point lies ahead of the time.
        auto const NextHit = [&](int a_iMove, float a_fTime)
        {
            for (int j = 0; j < 4; ++j)
            {
                SPlainPhase const & Phase = arrPhases[a_iMove * 4 + j];
                if (Phase.iType == 3 && Phase.fHit > a_fTime)
                    return Phase.fHit - a_fTime;
            }
            return -1.0f;
        };
        for (auto _ : a_State)
        {
            float fSum = 0.0f;
            for (int i = 1; i <= s_iFAICandidates; ++i)
            {
                float const fToHit = NextHit(0, 0.1f);
                float       fBegin = -1.0f;
                float       fEnd   = -1.0f;
                int         iFound = 0;
                for (int const iType : {6, 7, 8, 9})
                {
                    for (int j = 0; j < 4 && !iFound; ++j)
                        if (arrPhases[i * 4 + j].iType == iType)
                        {
                            iFound = iType;
                            fBegin = arrPhases[i * 4 + j].fBegin;
                            fEnd   = j < 3 ? arrPhases[i * 4 + j + 1].fBegin : 0.8f;
                        }
                    if (iFound)
                        break;
                }
                float fParade = 0.0f;
                if (iFound == 7)
                    fParade = fToHit > fBegin + 0.05f ? 1.0f : 0.0f;
                else if (iFound)
                    fParade = fBegin < fToHit && fToHit < fEnd ? 1.0f : 0.0f;
                float const fOwn    = NextHit(i, 0.0f);
                float const fAttack = fOwn > fToHit ? 0.25f : 1.0f;
                fSum += fParade + fAttack;
            }
            benchmark::DoNotOptimize(fSum);
        }
        a_State.SetItemsProcessed(a_State.iterations() * s_iFAICandidates);
    }
    BENCHMARK(BM_Baseline_FAITimeLine20);
} // namespace
