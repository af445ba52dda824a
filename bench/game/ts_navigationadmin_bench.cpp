// The navigation admin's frame and its dynamic navigation.
//
// BM_NavigationAdmin_Process: one frame (Process) with 300 characters in the
// processing range and 3,000 out of it, each with a recording movement and
// a pending goal far away, through the least path search: the routine
// search, the path search of the 300, the stepped movement of 20 (its caps)
// and the ageing of the rest, the circles of the 300. Baseline: a plain
// loop calling one empty virtual function per character.
//
// BM_NavigationAdmin_RunDynamicNavigation: 200 characters with circles in
// range in one zone, 3 m apart so that no two overlap: each circle's new
// wanted pose and the pair checks, no corrections. Baseline: a plain O(n²)
// loop of horizontal distance tests over two float arrays.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/game/ts_benchgameenv.h"
#include "bench/ts_benchscale.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/navigation/propertysets/ts_dynamiccollisioncircle_ps.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "tests/game/ts_navmapentities.h"
#include "tests/game/ts_testmovement.h"

namespace
{
    constexpr int s_iInRange  = 300 / c_iSizeScale;
    constexpr int s_iOutRange = 3000 / c_iSizeScale;
    constexpr int s_iCircles  = 200 / c_iSizeScale;

    gCNavigationAdmin & BenchAdmin()
    {
        static gCNavigationAdmin * s_pAdmin = []
        {
            g_BenchGameEnvironment();
            gCNavigationAdmin * const pAdmin = new gCNavigationAdmin;
            pAdmin->Create();
            return pAdmin;
        }();
        return *s_pAdmin;
    }

    struct SNavAdminBenchWorld
    {
        explicit SNavAdminBenchWorld(int a_iInRange, int a_iOutRange, bool a_bCircles)
        {
            gCNavigationAdmin & Admin = BenchAdmin();
            for (int i = 0; i < a_iInRange + a_iOutRange; ++i)
            {
                bool const              bIn          = i < a_iInRange;
                gCNavigation_PS * const pNavigation  = static_cast<gCNavigation_PS *>(gCNavigation_PS::CreateObject());
                CRecordingMovement * const pMovement = new CRecordingMovement;
                pMovement->SetForwardSpeedMax(400.0f);
                pMovement->m_bProcessing = bIn;
                bCVector const vecAt(300.0f * (i % 100), 0.0f, 300.0f * (i / 100));
                if (a_bCircles)
                {
                    gCDynamicCollisionCircle_PS * const pCircle = new gCDynamicCollisionCircle_PS;
                    pCircle->SetRadius(40.0f);
                    g_NavMapPlace(arrEntities, vecAt, {pNavigation, pMovement, pCircle});
                }
                else
                    g_NavMapPlace(arrEntities, vecAt, {pNavigation, pMovement});
                pNavigation->SetGoalPose(bCMotion(vecAt + bCVector(0, 0, 100000), bCQuaternion(0, 0, 0, 1)), TSFalse);
                pNavigation->SetWishedMovementMode(gECharMovementMode_Run);
                if (bIn)
                {
                    pNavigation->SetIsInProcessingRange(TSTrue);
                    pNavigation->SetIsFloorDetectionFailed(TSFalse);
                    Admin.RegisterNavigationPSInROI(pNavigation);
                    pNavigation->GetDCC();
                    arrInRange.push_back(pNavigation);
                }
                arrX.push_back(vecAt.GetX());
                arrZ.push_back(vecAt.GetZ());
            }
        }
        ~SNavAdminBenchWorld()
        {
            for (gCNavigation_PS * pNavigation : arrInRange)
                BenchAdmin().DeregisterNavigationPSInROI(pNavigation);
            for (eCDynamicEntity * pEntity : arrEntities)
            {
                pEntity->Destroy();
                pEntity->ReleaseReference();
            }
        }
        std::vector<eCDynamicEntity *> arrEntities;
        std::vector<gCNavigation_PS *> arrInRange;
        std::vector<float>             arrX, arrZ;
    };

    struct CBenchCharacter
    {
        virtual ~CBenchCharacter() = default;
        virtual void Step() {}
    };
} // namespace

static void BM_NavigationAdmin_Process(benchmark::State & a_State)
{
    SNavAdminBenchWorld World(s_iInRange, s_iOutRange, false);
    gCNavigationAdmin & Admin = BenchAdmin();
    for (auto _ : a_State)
        Admin.Process();
}
BENCHMARK(BM_NavigationAdmin_Process)->Unit(benchmark::kMicrosecond);

static void BM_Baseline_EmptyVirtualPerCharacter(benchmark::State & a_State)
{
    std::vector<CBenchCharacter *> arrCharacters;
    for (int i = 0; i < s_iInRange + s_iOutRange; ++i)
        arrCharacters.push_back(new CBenchCharacter);
    for (auto _ : a_State)
        for (CBenchCharacter * pCharacter : arrCharacters)
        {
            benchmark::DoNotOptimize(pCharacter);
            pCharacter->Step();
        }
    for (CBenchCharacter * pCharacter : arrCharacters)
        delete pCharacter;
}
BENCHMARK(BM_Baseline_EmptyVirtualPerCharacter)->Unit(benchmark::kMicrosecond);

static void BM_NavigationAdmin_RunDynamicNavigation(benchmark::State & a_State)
{
    SNavAdminBenchWorld World(s_iCircles, 0, true);
    gCNavigationAdmin & Admin = BenchAdmin();
    for (auto _ : a_State)
        Admin.RunDynamicNavigation();
}
BENCHMARK(BM_NavigationAdmin_RunDynamicNavigation)->Unit(benchmark::kMicrosecond);

static void BM_Baseline_PairDistances(benchmark::State & a_State)
{
    std::vector<float> arrX, arrZ;
    for (int i = 0; i < s_iCircles; ++i)
    {
        arrX.push_back(300.0f * (i % 100));
        arrZ.push_back(300.0f * (i / 100));
    }
    for (auto _ : a_State)
    {
        int iOverlaps = 0;
        for (int i = 0; i < s_iCircles; ++i)
            for (int j = 0; j < i; ++j)
            {
                float const fX = arrX[i] - arrX[j], fZ = arrZ[i] - arrZ[j];
                iOverlaps += fX * fX + fZ * fZ < 80.0f * 80.0f ? 1 : 0;
            }
        benchmark::DoNotOptimize(iOverlaps);
    }
}
BENCHMARK(BM_Baseline_PairDistances)->Unit(benchmark::kMicrosecond);
