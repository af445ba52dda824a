// The aim move's frame.
//
// BM_CombatMoveAim_Update200: one Update of the aim of each of 200 archers
// (each with its combat component, animation component and actor): the
// working view built from the record, the speed factor asked of its script
// for the stretch, the raise and the shot power, the stretch and angle
// scripts with their records, the archer's blends and the fight-AI check.
// Baseline: the same arithmetic for 200 archers on plain floats (the three
// script answers are constants), without any look-up.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bench/engine/ts_benchanimation.h"
#include "bench/game/ts_benchgameenv.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/ts_entityadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "game/combat/moves/ts_combatmoveaim.h"
#include "game/combat/moves/ts_combatmovescriptargs.h"
#include "game/combat/ts_combatsystem_ps.h"
#include "game/script/ts_scriptadmin.h"
#include "game/script/ts_scriptregistry.h"
#include "platform/emfx/ts_emfx.h"

namespace
{
    constexpr int s_iArchers = 200;

    // The answer is a percentage: the baseline divides its own 50 by 100 and gets a factor of 0.5.
    // The noinline attribute keeps this a real function to be called.
    __attribute__((noinline)) std::intptr_t BenchAim_Speed(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return 50;
    }
    // The last argument carries the address of the argument record as an integer. The result goes
    // back through that record, not through the return value.
    __attribute__((noinline)) std::intptr_t BenchAim_Stretch(gCScriptProcessingUnit *, void *, void *,
                                                             std::intptr_t a_iArgs)
    {
        auto * pArgs = reinterpret_cast<gSCombatMoveAimStretchArgs *>(a_iArgs);
        pArgs->m_fStretch *= 0.9f;
        return 0;
    }
    __attribute__((noinline)) std::intptr_t BenchAim_Angle(gCScriptProcessingUnit *, void *, void *,
                                                           std::intptr_t a_iArgs)
    {
        auto * pArgs    = reinterpret_cast<gSCombatMoveAimAngleArgs *>(a_iArgs);
        pArgs->m_fAngle = pArgs->m_fTime * 10.0f - 20.0f;
        return 0;
    }

    // The cast accepts any function pointer, so the compiler can't check the signature. A function
    // passed here must have the parameters and return type with which the script system calls it.
    template <typename F> gSScriptRegistryEntry BenchAimEntry(char const * a_pcName, F a_pfnFunction)
    {
        gSScriptRegistryEntry Result;
        Result.m_strName     = a_pcName;
        Result.m_pfnFunction = reinterpret_cast<gFScriptRegistryFunction>(a_pfnFunction);
        return Result;
    }

    // The archers, made once for the process and kept to its end.
    struct SAimBench
    {
        // Each early return leaves bReady false, so a failed set-up ends in a skipped benchmark
        // and not in a measurement of half-built archers.
        SAimBench()
        {
            // Must come first, because the scene admin looked up next is one of the components it
            // creates.
            g_BenchGameEnvironment();
            // Scripts run while entities are processed, as in a game: with
            // processing off the admin would answer 0 without calling them.
            if (eCSceneAdmin * pScene = eCSceneAdmin::GetInstance())
                pScene->GetAccessToEntityAdmin().EnableProcessing(TSTrue);
            // The new object is reached through GetInstance afterwards, which is why the result is
            // looked up and tested again.
            if (!gCScriptAdmin::GetInstance())
                new gCScriptAdmin;
            gCScriptAdmin * pScripts = gCScriptAdmin::GetInstance();
            if (!pScripts)
                return;
            // These names are the link to the move: the SetScript calls below use the same
            // strings, and the functions are registered before any of them is looked up.
            Registry.m_arrScripts.Add(BenchAimEntry("BenchAim_Speed", &BenchAim_Speed));
            Registry.m_arrScripts.Add(BenchAimEntry("BenchAim_Stretch", &BenchAim_Stretch));
            Registry.m_arrScripts.Add(BenchAimEntry("BenchAim_Angle", &BenchAim_Angle));
            DLL.m_strFileName = "bench_aim";
            pScripts->RegisterScriptDLL(DLL, Registry);
            // Another benchmark in the process may have started the system already. It has to be
            // running before the actor is created.
            if (!AnimKit::IsSystemStarted())
                AnimKit::SystemStart();
            pActor = AnimKit::New<AnimKit::Actor>(AnimKit::MemoryCategory_Default);
            pActor->SetName("BenchArcher");
            pActor->AddNode("Bone_0", -1, AnimKit::Vec3(0.0f, 0.0f, 0.0f));
            pActor->AddNode("Bone_1", 0, AnimKit::Vec3(10.0f, 0.0f, 0.0f));
            pActor->Finalize();
            AnimKit::GetActorManager()->RegisterActor(pActor, 1);

            pAim = static_cast<gCCombatMoveAim *>(gCCombatMoveAim::CreateObject());
            // The baseline repeats these ranges as plain numbers: 0.5 + 1.0 * factor, 0.2 + 0.4 *
            // factor and (angle + 60) / 120. With the factor at 0.5, the stretch lasts 1.0 and the
            // raise 0.4.
            pAim->AccessStretchDuration().SetMinMax(0.5f, 1.5f);
            pAim->AccessRaiseDuration().SetMinMax(0.2f, 0.6f);
            pAim->AccessElevationAngle().SetMinMax(-60.0f, 60.0f);
            pAim->AccessOnGetSpeedFactor().SetScript(bCString("BenchAim_Speed"));
            pAim->AccessOnCalcAimStretch().SetScript(bCString("BenchAim_Stretch"));
            pAim->AccessOnCalcAimAngle().SetScript(bCString("BenchAim_Angle"));
            if (!pAim->GetOnGetSpeedFactor().IsScriptValid() || !pAim->GetOnCalcAimAngle().IsScriptValid())
                return;
            for (int i = 0; i < s_iArchers; ++i)
            {
                auto * pEntity = new eCDynamicEntity;
                pEntity->Create();
                auto * pCombat = static_cast<gCCombatSystem_PS *>(gCCombatSystem_PS::CreateObject());
                pEntity->AddPropertySet(pCombat);
                pCombat->ReleaseReference();
                auto * pAnimation = new eCAnimation_PS;
                pAnimation->PostInitializeProperties();
                pAnimation->Create();
                pEntity->AddPropertySet(pAnimation);
                pAnimation->ReleaseReference();
                AnimKit::ActorInstance * pInstance = AnimKit::GetActorManager()->CreateActorInstance(pActor, 1);
                AnimKit::GetActorManager()->SetEnabledInUpdateList(pInstance, false);
                eCWrapperTestAccess::Attach(pAnimation->GetActorWrapper(), nullptr, pInstance);
                // Start comes last for each archer, once its combat component, animation component
                // and actor instance are in place.
                gSCombatMoveInstance * pRecord = pAim->Start(pCombat, nullptr, nullptr);
                // One missing record gives up the whole set-up, so a benchmark that runs has all
                // 200 archers and its item count is right.
                if (!pRecord)
                    return;
                arrRecords.push_back(pRecord);
            }
            // The angle script answers 10 t - 20 degrees: at t = 1 the blend
            // of the range -60..60 is 50 / 120 (0.5 is the angle left alone).
            auto * pFirst   = gCCombatMoveAim::GetAimInstance(arrRecords.front());
            pFirst->m_fTime = 1.0f;
            pAim->Update(pFirst);
            // The only place that sets bReady. An untouched blend of 0.5 misses the expected
            // 0.4167 by far more than the tolerance, so this proves that the angle script really
            // ran.
            bReady = std::abs(pFirst->m_fElevationBlend - 50.0f / 120.0f) < 1e-5f;
        }
        // SkipWithError only marks the run as failed and doesn't leave the benchmark function, so
        // the caller has to return when this is false.
        bool Ready(benchmark::State & a_State)
        {
            if (!bReady)
                a_State.SkipWithError("no script admin, no bound scripts, no record or the scripts not run");
            return bReady;
        }
        gSScriptRegistry                    Registry{};
        gSScriptDLL                         DLL;
        AnimKit::Actor *                    pActor = nullptr;
        gCCombatMoveAim *                   pAim   = nullptr;
        std::vector<gSCombatMoveInstance *> arrRecords;
        bool                                bReady = false;
    };

    SAimBench & AimBench()
    {
        static SAimBench * s_pBench = new SAimBench;
        return *s_pBench;
    }

    void BM_CombatMoveAim_Update200(benchmark::State & a_State)
    {
        SAimBench & Bench = AimBench();
        if (!Bench.Ready(a_State))
            return;
        TSF32 fTime = 0.0f;
        for (auto _ : a_State)
        {
            // Time climbs in steps of 0.016 until it has passed 2, then restarts at 0. The run
            // therefore covers frames during the raise, during the stretch and after both have
            // finished.
            fTime = fTime > 2.0f ? 0.0f : fTime + 0.016f;
            for (gSCombatMoveInstance * pRecord : Bench.arrRecords)
            {
                // Time is set by hand before each Update, so all archers are at the same moment of
                // the move, as in the baseline.
                pRecord->m_fTime = fTime;
                benchmark::DoNotOptimize(Bench.pAim->Update(pRecord));
            }
        }
        a_State.SetItemsProcessed(a_State.iterations() * s_iArchers);
    }
    BENCHMARK(BM_CombatMoveAim_Update200);

    struct SPlainArcher
    {
        float fTime = 0.0f, fBlend = 0.5f, fRelaxed = 0.0f, fStretched = 0.0f, fPlay = 0.0f;
    };

    void BM_Baseline_PlainAimArithmetic200(benchmark::State & a_State)
    {
        std::vector<SPlainArcher> arrArchers(s_iArchers);
        // Volatile forces a fresh read for each archer, so the compiler can't fold the factor and
        // the durations into constants.
        float volatile fPercent = 50.0f;
        float fTime             = 0.0f;
        for (auto _ : a_State)
        {
            fTime = fTime > 2.0f ? 0.0f : fTime + 0.016f;
            for (SPlainArcher & Archer : arrArchers)
            {
                Archer.fTime          = fTime;
                float const fFactor   = std::clamp(fPercent / 100.0f, 0.0f, 1.0f);
                float const fStretchD = 0.5f + 1.0f * fFactor;
                // A zero duration counts as finished. The ratio isn't clamped yet, because the
                // script's 0.9 applies first: at time 1.05 it gives 0.945, where clamping first
                // would give 0.9.
                float       fStretch  = fStretchD != 0.0f ? fTime / fStretchD : 1.0f;
                fStretch *= 0.9f;
                float const fPower  = std::clamp(fStretchD != 0.0f ? fTime / fStretchD : 1.0f, 0.0f, 1.0f);
                // The power term adds zero to the angle; it is the only use of fPower.
                float const fAngle  = fTime * 10.0f - 20.0f + fPower * 0.0f;
                float const fBlend  = (fAngle + 60.0f) / 120.0f;
                float const fRaiseD = 0.2f + 0.4f * fFactor;
                float const fRaise  = std::clamp(fRaiseD != 0.0f ? fTime / fRaiseD : 1.0f, 0.0f, 1.0f);
                Archer.fBlend       = std::clamp(fBlend, 0.0f, 1.0f);
                Archer.fRelaxed     = std::clamp(fRaise, 1e-5f, 1.0f);
                // The stretched weight is limited by the raise. At time 0.2 the raise is 0.5 and
                // the stretch 0.18, which gives 0.09. The lower limit of 1e-5 keeps both weights
                // above zero even at time 0.
                Archer.fStretched   = std::clamp(fRaise * std::clamp(fStretch, 0.0f, 1.0f), 1e-5f, 1.0f);
                Archer.fPlay        = 1.0f - Archer.fBlend;
            }
            // Exposes the array's address to the optimiser, so the results stored in it count as
            // used.
            benchmark::DoNotOptimize(arrArchers.data());
        }
        a_State.SetItemsProcessed(a_State.iterations() * s_iArchers);
    }
    BENCHMARK(BM_Baseline_PlainAimArithmetic200);
} // namespace
