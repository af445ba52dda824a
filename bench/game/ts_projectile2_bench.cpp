// Projectiles and recipes.
//
// BM_Projectile2_Fly1000x300: 1,000 ballistic projectiles on entities of
// their own, each shot and flown 300 sub-steps through OnProcess with a
// fixed frame just above 1/30 s (one sub-step per frame) in an empty
// scene, so every sub-step prepares the iterator and traces its segment.
// Baseline: the same ballistic maths (drag, gravity, the step) in a raw
// loop over float arrays.
//
// BM_Map_GetInfo500: gCMap_PS::GetInfo at a point near the last of 500
// markers whose entities exist (each found by its name). Baseline: the
// nearest of 500 precomputed (u, v) pairs within 0.012 in a raw loop over a
// std::vector.
//
// BM_Recipe_Sort1000: std::sort of 1,000 recipes of mixed categories by
// CompareTo. Baseline: std::sort of the precomputed (category, has spell)
// pairs of the same recipes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_rect.h"
#include "bench/game/ts_benchgameenv.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/core/ts_timer.h"
#include "game/combat/ts_projectile2_ps.h"
#include "game/inventory/ts_map_ps.h"
#include "game/inventory/ts_recipe_ps.h"

namespace
{
    constexpr int   c_iProjectiles       = 1000;
    constexpr int   c_iProjectileSteps   = 300;
    constexpr int   c_iRecipes           = 1000;
    constexpr int   c_iMarkers           = 500;
    // The surplus over 1/30 s is about 0.0007 ms a frame, or 0.2 ms over 300 frames, far less than
    // one more sub-step.
    constexpr TSF32 c_fProjectileFrameMs = 33.334f;

    // Takes the place of the timer's sleep and returns at once, so that waiting for a frame to
    // fill does not enter the measurement.
    void ProjectileBenchNoSleep(TSU32, void *) {}

    void BM_Projectile2_Fly1000x300(benchmark::State & a_State)
    {
        g_BenchGameEnvironment();
        eCTimer::GetInstance().SetSleep(&ProjectileBenchNoSleep, nullptr);
        eCTimer::GetInstance().SetFixedFrameTime(c_fProjectileFrameMs);
        // Update comes after the sleep and frame time are set. It is not called again in this
        // function, so the whole flight runs on this one timer state.
        eCTimer::GetInstance().Update(TSFalse);
        std::vector<eCDynamicEntity *>  arrEntities;
        std::vector<gCProjectile2_PS *> arrProjectiles;
        for (int i = 0; i < c_iProjectiles; ++i)
        {
            auto * pEntity = new eCDynamicEntity;
            pEntity->Create();
            auto * pProjectile = static_cast<gCProjectile2_PS *>(gCProjectile2_PS::CreateObject());
            pEntity->AddPropertySet(pProjectile);
            // The entity now holds the projectile. arrProjectiles keeps plain pointers, which are
            // good only while the entities live.
            pProjectile->ReleaseReference();
            arrEntities.push_back(pEntity);
            arrProjectiles.push_back(pProjectile);
        }
        bCMatrix matStart;
        matStart.SetIdentity();
        TSI64 i64Active = 0;
        for (auto _ : a_State)
        {
            for (int i = 0; i < c_iProjectiles; ++i)
            {
                // Ends the flight left over from the previous iteration before the entity is moved
                // back and shot again. In the first iteration nothing has been shot yet.
                arrProjectiles[static_cast<std::size_t>(i)]->Deactivate();
                // Projectiles start 10 units apart along X at height 100; the last one is at X =
                // 9990. The baseline uses the same starting places.
                matStart.ModifyTranslation(bCVector(static_cast<TSF32>(i) * 10.0f, 100.0f, 0.0f));
                arrEntities[static_cast<std::size_t>(i)]->SetToWorldMatrix(matStart);
                // The start matrix must be in place before the shot, because the shot already
                // moves the projectile by one sub-step.
                arrProjectiles[static_cast<std::size_t>(i)]->Shoot(nullptr);
            }
            // The shot ran the first sub-step.
            for (int iStep = 1; iStep < c_iProjectileSteps; ++iStep)
                for (gCProjectile2_PS * pProjectile : arrProjectiles)
                    pProjectile->OnProcess();
            // The total grows over all iterations and is passed on after the loop, so the flights
            // have a result that is used.
            for (gCProjectile2_PS * pProjectile : arrProjectiles)
                i64Active += pProjectile->IsActive() ? 1 : 0;
        }
        benchmark::DoNotOptimize(i64Active);
        // An item is one sub-step of one projectile: 300,000 per iteration.
        a_State.SetItemsProcessed(a_State.iterations() * c_iProjectiles * c_iProjectileSteps);
        for (eCDynamicEntity * pEntity : arrEntities)
            pEntity->ReleaseReference();
        // The timer is one shared instance. Its frame time and sleep are replaced here so that the
        // benchmark's settings do not stay in force for those that run later.
        eCTimer::GetInstance().SetFixedFrameTime(0.0f);
        eCTimer::GetInstance().SetSleep(nullptr, nullptr);
    }
    BENCHMARK(BM_Projectile2_Fly1000x300);

    void BM_Baseline_BallisticFloatArrays1000x300(benchmark::State & a_State)
    {
        // Projectile i owns the three floats from i * 3 on, in the order X, Y, Z.
        std::vector<float> arrPosition(c_iProjectiles * 3);
        std::vector<float> arrVelocity(c_iProjectiles * 3);
        float const        fStep = 0.033333335f;
        for (auto _ : a_State)
        {
            // Position and velocity are reset in each iteration; otherwise later iterations would
            // go on with slowed, fallen projectiles.
            for (int i = 0; i < c_iProjectiles; ++i)
            {
                arrPosition[i * 3 + 0] = static_cast<float>(i) * 10.0f;
                arrPosition[i * 3 + 1] = 100.0f;
                arrPosition[i * 3 + 2] = 0.0f;
                arrVelocity[i * 3 + 0] = 0.0f;
                arrVelocity[i * 3 + 1] = 0.0f;
                arrVelocity[i * 3 + 2] = 20.0f;
            }
            // Starts at 0, not 1, because no shot has done a step beforehand; both benchmarks thus
            // do 300 steps.
            for (int iStep = 0; iStep < c_iProjectileSteps; ++iStep)
                for (int i = 0; i < c_iProjectiles; ++i)
                {
                    float * pV = &arrVelocity[static_cast<std::size_t>(i) * 3];
                    float * pP = &arrPosition[static_cast<std::size_t>(i) * 3];
                    // Drag takes 0.1 / 30 of each component per step, so the first step turns 20
                    // into about 19.933.
                    for (int k = 0; k < 3; ++k)
                        pV[k] -= pV[k] * 0.1f * fStep;
                    // Below a speed of 0.1 a projectile would rest. Here Z speed only falls from
                    // 20 to about 7.3 in 300 steps, so the branch is not taken and just its test
                    // costs time.
                    if (pV[0] * pV[0] + pV[1] * pV[1] + pV[2] * pV[2] <= 0.01f)
                        continue;
                    pV[1] -= fStep * 9.81f;
                    // The factor 100 turns speed into position units. In the first step Z grows by
                    // about 66.4, and Y falls by about 1.09 because gravity was applied just
                    // before.
                    for (int k = 0; k < 3; ++k)
                        pP[k] += pV[k] * 100.0f * fStep;
                }
            benchmark::DoNotOptimize(arrPosition.data());
        }
        a_State.SetItemsProcessed(a_State.iterations() * c_iProjectiles * c_iProjectileSteps);
    }
    BENCHMARK(BM_Baseline_BallisticFloatArrays1000x300);

    // Marker i's entity stands at X = 1 + 1.9 i, Z = 500 on a 1000 by 1000 map.
    TSF32 MapBenchX(int a_i)
    {
        // The last marker, 499, stands at X = 949.1, still inside the map's width of 1000.
        return 1.0f + 1.9f * static_cast<TSF32>(a_i);
    }

    void BM_Map_GetInfo500(benchmark::State & a_State)
    {
        g_BenchGameEnvironment();
        std::vector<eCDynamicEntity *> arrEntities;
        auto *                         pMap = static_cast<gCMap_PS *>(gCMap_PS::CreateObject());
        // The corners span 0 to 1000 on both axes, so a marker's u is X / 1000, and Z = 500 gives
        // v = 0.5.
        pMap->SetMapTopLeft(bCVector2(0.0f, 1000.0f));
        pMap->SetMapBottomRight(bCVector2(1000.0f, 0.0f));
        bCMatrix matPlace;
        matPlace.SetIdentity();
        for (int i = 0; i < c_iMarkers; ++i)
        {
            auto * pEntity = new eCDynamicEntity;
            pEntity->Create();
            bCString const strName = bCString::GetFormattedString("Bench_Marker_%d", i);
            pEntity->SetName(strName);
            matPlace.ModifyTranslation(bCVector(MapBenchX(i), 0.0f, 500.0f));
            pEntity->SetToWorldMatrix(matPlace);
            // The marker gets the very name its entity was given; the lookup by name depends on
            // the two matching.
            pMap->InsertEntity(strName, bCString());
            arrEntities.push_back(pEntity);
        }
        bCRect const Rect(0, 0, 512, 512);
        // The query is at u = 0.9501, 0.001 beyond the last marker. Markers are 0.0019 apart, so
        // six of them lie within 0.012, and the nearest has to be chosen among them.
        TSF32 const  fU = MapBenchX(c_iMarkers - 1) / 1000.0f + 0.001f;
        for (auto _ : a_State)
        {
            bCUnicodeString strText = pMap->GetInfo(fU, 0.5f, Rect);
            benchmark::DoNotOptimize(strText);
        }
        a_State.SetItemsProcessed(a_State.iterations() * c_iMarkers);
        pMap->ReleaseReference();
        for (eCDynamicEntity * pEntity : arrEntities)
            pEntity->ReleaseReference();
    }
    BENCHMARK(BM_Map_GetInfo500);

    void BM_Baseline_NearestUVPair500(benchmark::State & a_State)
    {
        std::vector<std::pair<float, float>> arrMarkers;
        for (int i = 0; i < c_iMarkers; ++i)
            arrMarkers.emplace_back(MapBenchX(i) / 1000.0f, 0.5f);
        float const fU = MapBenchX(c_iMarkers - 1) / 1000.0f + 0.001f;
        for (auto _ : a_State)
        {
            // Any start value above 0.012 works: the first marker in reach then always replaces
            // it. An iBest of -1 means none was in reach.
            float fBest = 1.0f;
            int   iBest = -1;
            for (int i = 0; i < c_iMarkers; ++i)
            {
                float const fDU = fU - arrMarkers[static_cast<std::size_t>(i)].first;
                float const fDV = 0.5f - arrMarkers[static_cast<std::size_t>(i)].second;
                float const fD  = std::sqrt(fDU * fDU + fDV * fDV);
                // The strict comparison keeps the earlier marker when two are equally near.
                if (fD <= 0.012f && fD < fBest)
                {
                    fBest = fD;
                    iBest = i;
                }
            }
            benchmark::DoNotOptimize(iBest);
        }
        a_State.SetItemsProcessed(a_State.iterations() * c_iMarkers);
    }
    BENCHMARK(BM_Baseline_NearestUVPair500);

    TSI32 RecipeBenchCategory(int a_i)
    {
        // 7919 leaves 10 when divided by 11, so the categories run -1, 9, 8, down to 0 and then
        // repeat. Each occurs 90 or 91 times in 1,000.
        return (a_i * 7919) % 11 - 1; // -1 to 9, mixed
    }

    void BM_Recipe_Sort1000(benchmark::State & a_State)
    {
        g_BenchGameEnvironment();
        std::vector<gCRecipe_PS *> arrRecipes;
        for (int i = 0; i < c_iRecipes; ++i)
        {
            auto * pRecipe         = static_cast<gCRecipe_PS *>(gCRecipe_PS::CreateObject());
            // Only the category is set, so the sort meets many recipes that differ in nothing set
            // here.
            pRecipe->AccessCraft() = static_cast<gERecipeCategory>(RecipeBenchCategory(i));
            arrRecipes.push_back(pRecipe);
        }
        std::vector<gCRecipe_PS *> arrSorted;
        for (auto _ : a_State)
        {
            // Each iteration sorts a copy in the original mixed order; sorting the same list again
            // would measure sorted input. The copy is timed too.
            arrSorted = arrRecipes;
            // CompareTo has to give a consistent order, with equal recipes not below zero either
            // way round, as std::sort requires.
            std::sort(arrSorted.begin(), arrSorted.end(),
                      [](gCRecipe_PS const * a_pA, gCRecipe_PS const * a_pB) { return a_pA->CompareTo(*a_pB) < 0; });
            benchmark::DoNotOptimize(arrSorted.data());
        }
        a_State.SetItemsProcessed(a_State.iterations() * c_iRecipes);
        // References are released through arrRecipes; arrSorted holds the same pointers without
        // owning them.
        for (gCRecipe_PS * pRecipe : arrRecipes)
            pRecipe->ReleaseReference();
    }
    BENCHMARK(BM_Recipe_Sort1000);

    void BM_Baseline_SortCategorySpellPairs1000(benchmark::State & a_State)
    {
        std::vector<std::pair<int, bool>> arrKeys;
        // The second half of each pair is false throughout, so the category alone decides the
        // order.
        for (int i = 0; i < c_iRecipes; ++i)
            arrKeys.emplace_back(RecipeBenchCategory(i), false);
        std::vector<std::pair<int, bool>> arrSorted;
        for (auto _ : a_State)
        {
            arrSorted = arrKeys;
            // Pairs compare by category first and look at the flag only when categories are equal.
            std::sort(arrSorted.begin(), arrSorted.end());
            benchmark::DoNotOptimize(arrSorted.data());
        }
        a_State.SetItemsProcessed(a_State.iterations() * c_iRecipes);
    }
    BENCHMARK(BM_Baseline_SortCategorySpellPairs1000);
} // namespace
