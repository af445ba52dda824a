// The combat component and the melee fight AI.
//
// BM_CombatSystem_GetCurrentStyle40x3: GetCurrentStyle of a fighter whose
// species has 40 styles of 3 weapon configurations each, every tenth style
// accepting the empty hands. Baseline: the same walk over a std::vector of
// {left, right, amount} structs.
//
// BM_CombatAIMelee_SelectNextMove: one next-move decision of the melee fight
// AI with moves that all weigh 1 (about twenty candidates in eight lists).
// Baseline: a weighted choice over a fixed std::array of twelve floats with
// one RandCount.
//
// BM_CombatSystem_RequestDelegate200: RequestActiveStatus and then
// DelegateActiveStatus of a fighter among 200 NPCs that attack the same
// target. Baseline: the 200 attacker scores over a std::vector of positions.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_random.h"
#include "bench/game/ts_benchgameenv.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/combat/ts_combatadmin.h"
#include "game/combat/ts_combataimelee.h"
#include "game/combat/ts_combatmove.h"
#include "game/combat/ts_combatspecies.h"
#include "game/combat/ts_combatstyle.h"
#include "game/combat/ts_combatsystem_ps.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/interaction/ts_interactionadmin.h"
#include "game/npc/ts_scriptroutine_ps.h"

namespace
{
    // The benchmarks of the component and the AI work on one SCombatBench: a species registered
    // with the combat admin and two fighters of it, made on first use. SCombatCrowd builds on it,
    // placing 200 NPCs around its target, and also sets the current target of its fighter, so
    // making the crowd changes what later benchmarks find. Moves are tied to styles by names made
    // from their keys, which CombatBenchMoveName produces on both sides. The baselines run the
    // matching arithmetic on plain arrays and vectors.
    constexpr int s_iStyles   = 40;
    constexpr int s_iConfigs  = 3;
    constexpr int s_iNPCs     = 200;
    constexpr int s_iMoveKeys = gECombatMove_Count;

    // Answers the weight question with a constant, so a decision of the fight AI measures the
    // gathering and choosing of candidates and not the weighing done by a real move.
    class CCombatBenchMove : public gCCombatMove
    {
    public:
        TSF32 GetFAIWeight(gCCombatSystem_PS *, gCCombatSystem_PS *, gSFAIMoveDesc &, gSComboData *) override
        {
            return 1.0f;
        }
    };

    bCString CombatBenchMoveName(int a_iKey)
    {
        return bCString::GetFormattedString("Move_%d", a_iKey);
    }

    // The species "Bench" in the combat admin, two fighters of it 300 apart.
    struct SCombatBench
    {
        SCombatBench()
        {
            g_BenchGameEnvironment();
            if (!gCCombatAdmin::GetInstance())
                new gCCombatAdmin; // kept to the end of the process
            auto * pSpecies = static_cast<gCCombatSpecies *>(gCCombatSpecies::CreateObject());
            pSpecies->SetHitSufferRadius(0.0f);
            // Starts at 1, so key 0 gets no move; the keys passed to CombatBenchMoveName below
            // must lie in 1 to s_iMoveKeys - 1 to name a move that exists.
            for (int iKey = 1; iKey < s_iMoveKeys; ++iKey)
            {
                auto * pMove = new CCombatBenchMove;
                pMove->SetName(CombatBenchMoveName(iKey));
                pSpecies->AddMove(pMove);
                pMove->ReleaseReference();
            }
            pSpecies->SetJumpBack(CombatBenchMoveName(24));
            pSpecies->SetStrafeLeft(CombatBenchMoveName(36));
            pSpecies->SetStrafeRight(CombatBenchMoveName(37));
            for (int iStyle = 0; iStyle < s_iStyles; ++iStyle)
            {
                auto * pStyle = static_cast<gCCombatStyleMelee *>(gCCombatStyleMelee::CreateObject());
                pStyle->SetName(bCString::GetFormattedString("Style_%d", iStyle));
                bTObjArray<gCCombatStyleWeaponConfig> arrConfigs;
                for (int iConfig = 0; iConfig < s_iConfigs; ++iConfig)
                {
                    gCCombatStyleWeaponConfig Entry;
                    // True for the third configuration of the styles 0, 10, 20 and 30; all others
                    // ask for Shield and 1H. Empty hands thus fit 4 of the 40 styles, and in those
                    // only the last of the three configurations.
                    bool const                bEmpty = iStyle % 10 == 0 && iConfig == s_iConfigs - 1;
                    Entry.AccessLeftUseType()        = bEmpty ? gEItemUseType_None : gEItemUseType_Shield;
                    Entry.AccessRightUseType()       = bEmpty ? gEItemUseType_None : gEItemUseType_1H;
                    arrConfigs.Add(Entry);
                }
                pStyle->SetWeaponConfigs(arrConfigs);
                pStyle->SetAttack(CombatBenchMoveName(1));
                pStyle->SetAttackSec(CombatBenchMoveName(2));
                pStyle->SetAttackLeft(CombatBenchMoveName(4));
                pStyle->SetAttackRight(CombatBenchMoveName(5));
                pStyle->SetCounterParade(CombatBenchMoveName(9));
                pStyle->SetParade(CombatBenchMoveName(10));
                pStyle->SetMoveWait(CombatBenchMoveName(17));
                pStyle->SetMoveGoTo(CombatBenchMoveName(18));
                pStyle->SetMoveStormTo(CombatBenchMoveName(19));
                pStyle->SetMoveGoFwd(CombatBenchMoveName(20));
                pStyle->SetMoveGoBack(CombatBenchMoveName(21));
                pStyle->SetMoveGoLeft(CombatBenchMoveName(22));
                pStyle->SetMoveGoRight(CombatBenchMoveName(23));
                // Names the fight AI that is added to the species only after the styles; the name
                // must be the same in both places.
                pStyle->SetActiveFightAI(bCString("Melee"));
                pSpecies->AddStyle(pStyle);
                pStyle->ReleaseReference();
            }
            pAI = static_cast<gCCombatAIMelee *>(gCCombatAIMelee::CreateObject());
            pAI->SetName(bCString("Melee"));
            pSpecies->AddFightAI(pAI);
            pAI->ReleaseReference();
            gCCombatAdmin::GetInstance()->AddSpecies(pSpecies, bCString("Bench"));
            pSpecies->ReleaseReference();
            // The fighters come last: their combat component names the species Bench, which is
            // registered by now.
            pFighter = MakeFighter(bCVector(0.0f, 0.0f, 0.0f), pFighterCombat);
            pTarget  = MakeFighter(bCVector(0.0f, 0.0f, 300.0f), pTargetCombat);
        }
        // Shared with SCombatCrowd. The combat component comes back through a_pCombat as a
        // borrowed pointer, since its creation reference is released once the entity has it; the
        // entity itself is not deleted here.
        static eCDynamicEntity * MakeFighter(bCVector const & a_vecPosition, gCCombatSystem_PS *& a_pCombat)
        {
            auto * pEntity = new eCDynamicEntity;
            pEntity->Create();
            a_pCombat = static_cast<gCCombatSystem_PS *>(gCCombatSystem_PS::CreateObject());
            a_pCombat->SetCombatSpecies(bCString("Bench"));
            pEntity->AddPropertySet(a_pCombat);
            a_pCombat->ReleaseReference();
            bCMatrix matWorld;
            matWorld.SetToTranslation(a_vecPosition);
            pEntity->SetWorldMatrix(matWorld);
            return pEntity;
        }
        gCCombatAIMelee *   pAI            = nullptr;
        eCDynamicEntity *   pFighter       = nullptr;
        eCDynamicEntity *   pTarget        = nullptr;
        gCCombatSystem_PS * pFighterCombat = nullptr;
        gCCombatSystem_PS * pTargetCombat  = nullptr;
    };

    // The fighters and the AI stay for the whole process, so state that one benchmark leaves in
    // them is met by the next.
    SCombatBench & CombatBench()
    {
        static SCombatBench * s_pBench = new SCombatBench;
        return *s_pBench;
    }

    void BM_CombatSystem_GetCurrentStyle40x3(benchmark::State & a_State)
    {
        SCombatBench & Bench = CombatBench();
        // Without a style the loop would time a search that ends in nothing, so this is reported
        // as an error before the timing.
        if (!Bench.pFighterCombat->GetCurrentStyle())
            a_State.SkipWithError("no style");
        for (auto _ : a_State)
            benchmark::DoNotOptimize(Bench.pFighterCombat->GetCurrentStyle());
    }
    BENCHMARK(BM_CombatSystem_GetCurrentStyle40x3);

    void BM_Baseline_StyleConfigVector40x3(benchmark::State & a_State)
    {
        struct SConfig
        {
            int iLeft, iRight, iAmount;
        };
        std::vector<std::vector<SConfig>> arrStyles(s_iStyles);
        for (int iStyle = 0; iStyle < s_iStyles; ++iStyle)
            for (int iConfig = 0; iConfig < s_iConfigs; ++iConfig)
            {
                bool const bEmpty = iStyle % 10 == 0 && iConfig == s_iConfigs - 1;
                // The codes only need to tell the cases apart: 0 for an empty hand, 1 and 2 for
                // what the other configurations ask on the left and on the right.
                arrStyles[iStyle].push_back({bEmpty ? 0 : 1, bEmpty ? 0 : 2, 0});
            }
        int iLeft = 0, iRight = 0;
        // Hides the two zeros from the compiler, which could otherwise work out the chosen style
        // ahead of the loop.
        benchmark::DoNotOptimize(iLeft);
        benchmark::DoNotOptimize(iRight);
        for (auto _ : a_State)
        {
            int iBest = -1, iChosen = -1;
            // Goes from the last style to the first. With all amounts 0, style 30 is taken first,
            // since 0 > -1, and 20, 10 and 0 cannot replace it because a tie does not win; the
            // walk still visits all 40 styles.
            for (int iStyle = s_iStyles - 1; iStyle >= 0; --iStyle)
                for (SConfig const & Config : arrStyles[iStyle])
                    if (Config.iLeft == iLeft && Config.iRight == iRight)
                    {
                        if (Config.iAmount > iBest)
                        {
                            iBest   = Config.iAmount;
                            iChosen = iStyle;
                        }
                        // One fitting configuration settles a style, so the rest of its list is
                        // not looked at.
                        break;
                    }
            benchmark::DoNotOptimize(iChosen);
        }
    }
    BENCHMARK(BM_Baseline_StyleConfigVector40x3);

    void BM_CombatAIMelee_SelectNextMove(benchmark::State & a_State)
    {
        SCombatBench & Bench = CombatBench();
        // The benchmark library may call this function several times to find its iteration count;
        // seeding in here lets each call start with the same series of random numbers.
        bCMersenneTwister::SetSeed(5);
        if (Bench.pAI->SelectNextMove(Bench.pFighterCombat, Bench.pTarget, gECombatMove_None) == gECombatMove_None)
            a_State.SkipWithError("no decision");
        for (auto _ : a_State)
            benchmark::DoNotOptimize(Bench.pAI->SelectNextMove(Bench.pFighterCombat, Bench.pTarget, gECombatMove_None));
    }
    BENCHMARK(BM_CombatAIMelee_SelectNextMove);

    void BM_Baseline_TwelveWeightsPick(benchmark::State & a_State)
    {
        std::array<float, 12> arrWeights = {0.2f, 0.0f, 0.01f, 0.01f, 0.04f, 0.04f, 0.3f, 0.3f, 0.3f, 0.5f, 1.0f, 0.2f};
        benchmark::DoNotOptimize(arrWeights.data());
        bCMersenneTwister & Random = bCMersenneTwister::GetInstance();
        for (auto _ : a_State)
        {
            float fTotal = 0.0f;
            for (float fWeight : arrWeights)
                fTotal += fWeight;
            float fRest   = Random.RandCount(fTotal);
            int   iChosen = 0;
            // Takes each weight off the drawn rest until one covers it. A rest of 0.25 loses 0.2,
            // 0.01 and 0.01, and the 0.04 at index 4 covers the 0.03 that is left. Zero weights
            // are stepped over, so even a rest of 0 cannot pick one; if rounding leaves a rest
            // beyond the last weight, index 0 stays.
            for (int i = 0; i < 12; ++i)
            {
                if (arrWeights[i] == 0.0f)
                    continue;
                if (arrWeights[i] >= fRest)
                {
                    iChosen = i;
                    break;
                }
                fRest -= arrWeights[i];
            }
            benchmark::DoNotOptimize(iChosen);
        }
    }
    BENCHMARK(BM_Baseline_TwelveWeightsPick);

    // 200 NPCs that attack the bench target, listed with the interaction admin.
    struct SCombatCrowd
    {
        SCombatCrowd()
        {
            SCombatBench & Bench = CombatBench();
            for (int i = 0; i < s_iNPCs; ++i)
            {
                gCCombatSystem_PS * pCombat = nullptr;
                // Places the NPCs 1.8 degrees apart on a circle of radius 500 around the target,
                // which stands at z = 300.
                TSF32 const         fAngle  = 6.2831853f * static_cast<TSF32>(i) / s_iNPCs;
                eCDynamicEntity *   pNPC    = SCombatBench::MakeFighter(
                         bCVector(std::sin(fAngle) * 500.0f, 0.0f, 300.0f + std::cos(fAngle) * 500.0f), pCombat);
                auto * pRoutine = static_cast<gCScriptRoutine_PS *>(gCScriptRoutine_PS::CreateObject());
                pNPC->AddPropertySet(pRoutine);
                pRoutine->ReleaseReference();
                pRoutine->SetAIMode(gEAIMode_Attack);
                auto * pInteraction           = static_cast<gCInteraction_PS *>(gCInteraction_PS::CreateObject());
                pInteraction->AccessUseType() = gEInteractionUseType_NPC;
                pNPC->AddPropertySet(pInteraction);
                pInteraction->ReleaseReference();
                gCInteractionAdmin::GetInstance().AddInteractionInROI(pInteraction);
                pCombat->SetCurrentTarget(Bench.pTarget);
                // Read back from the entity, so the baseline scores the place the entity really
                // has.
                arrPositions.push_back(pNPC->GetWorldPosition());
            }
            // The bench's own fighter joins in, so 201 fighters have this target while the
            // baseline scores the 200 of the crowd.
            Bench.pFighterCombat->SetCurrentTarget(Bench.pTarget);
        }
        std::vector<bCVector> arrPositions;
    };

    SCombatCrowd & CombatCrowd()
    {
        static SCombatCrowd * s_pCrowd = new SCombatCrowd;
        return *s_pCrowd;
    }

    void BM_CombatSystem_RequestDelegate200(benchmark::State & a_State)
    {
        // Called only for its effect: the crowd must stand before the first request.
        CombatCrowd();
        SCombatBench & Bench = CombatBench();
        for (auto _ : a_State)
        {
            // Takes away whichever attacker the iteration before left with the target, so each
            // request starts from the same state.
            Bench.pTargetCombat->SetActiveAttacker(eCEntityProxy());
            benchmark::DoNotOptimize(Bench.pFighterCombat->RequestActiveStatus());
            benchmark::DoNotOptimize(Bench.pFighterCombat->DelegateActiveStatus());
        }
    }
    BENCHMARK(BM_CombatSystem_RequestDelegate200);

    void BM_Baseline_AttackerScores200(benchmark::State & a_State)
    {
        std::vector<bCVector> const & arrPositions = CombatCrowd().arrPositions;
        bCVector const                vecTarget(0.0f, 0.0f, 300.0f);
        bCVector const                vecForward(0.0f, 0.0f, 1.0f);
        for (auto _ : a_State)
        {
            float fBest = -1.0f;
            int   iBest = -1;
            for (int i = 0; i < static_cast<int>(arrPositions.size()); ++i)
            {
                bCVector const vecTo     = vecTarget - arrPositions[i];
                float const    fDistance = vecTo.GetMagnitude();
                // An attacker on the target's own spot would divide by zero, so its dot product
                // counts as 0; on this circle the distance is about 500.
                float const    fDot      = fDistance > 0.0f ? vecForward.GetDotProduct(vecTo) / fDistance : 0.0f;
                // At a distance of 500 the second part is 0.2 * 0.875 = 0.175 for all. From index
                // 100, at z = -200, the way to the target runs straight along vecForward, which
                // gives 0.8 + 0.175 = 0.975, the best score; index 0, at z = 800, has a dot
                // product of -1, cut to 0, and gets 0.175.
                float const    fScore    = 0.8f * (fDot > 0.0f ? fDot : 0.0f) + 0.2f * (1.0f - fDistance / 4000.0f);
                if (fScore > fBest)
                {
                    fBest = fScore;
                    iBest = i;
                }
            }
            benchmark::DoNotOptimize(iBest);
        }
    }
    BENCHMARK(BM_Baseline_AttackerScores200);
} // namespace
