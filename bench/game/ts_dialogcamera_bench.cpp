// The dialogue camera's rating on a role change.
//
// BM_DialogCamera_RateCameras: one RateCameras of the dialogue camera state
// over a library of 3 configurations, each with far, medium, near and
// closeup shots for both roles, every one of which solves and sees both
// heads: both variants (plain and mirrored) walk every configuration and
// every size, 48 shot tests with their view tests (six rays each) on a
// physics scene without shapes.
//
// BM_Baseline_DialogShotTests: the same shot tests (the names, target
// spaces and variants one rating makes, in its order) called directly on
// the camera admin, with the ignore lists built once.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench/game/ts_benchgameenv.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/camera/admin/ts_cameraadmin.h"
#include "game/camera/ts_cameratypebase.h"
#include "game/camera/ts_dialogcamerastate.h"

namespace
{
    struct SDialogShotCall
    {
        bCString strName;
        bCMatrix matSpace;
        bool     bMirrored = false;
    };

    // A shot that solves at a set place and, while recording, notes each
    // test it answers.
    class CDialogBenchShot : public gCCameraTypeBase
    {
    public:
        TSBool TestCamera(gSCameraState & a_State, bCVector * a_pPosition, bCVector * a_pLookAt) override
        {
            if (m_pCalls)
                m_pCalls->push_back({GetFileTitleA(), a_State.Target.TargetSpace, a_State.Target.Mirrored});
            if (a_pPosition)
                *a_pPosition = a_State.Target.TargetSpace.GetTranslation() + bCVector(120.0f, 40.0f, -250.0f);
            if (a_pLookAt)
                *a_pLookAt = a_State.Target.TargetSpace.GetTranslation();
            return TSTrue;
        }
        std::vector<SDialogShotCall> * m_pCalls = nullptr;
    };

    struct SDialogBench
    {
        SDialogBench()
        {
            g_BenchGameEnvironment();
            char const * const arrRoles[] = {"npc", "player"};
            char const * const arrSizes[] = {"far", "medium", "near", "closeup"};
            for (int c = 1; c <= 3; ++c)
                for (char const * pcRole : arrRoles)
                    for (char const * pcSize : arrSizes)
                    {
                        char acName[64];
                        std::snprintf(acName, sizeof(acName), "cam_dialog_%s_%d_%s", pcRole, c, pcSize);
                        auto * pShot = new CDialogBenchShot;
                        pShot->SetFileTitleA(bCString(acName));
                        Admin.GetCameraTypes().Add(pShot);
                        arrShots.push_back(pShot);
                    }
            pNpc    = MakeActor("Bench_Dialog_Npc", bCVector(0.0f, 0.0f, 300.0f));
            pPlayer = MakeActor("Bench_Dialog_Player", bCVector(0.0f, 0.0f, 0.0f));
            matSpace.SetToTranslation(bCVector(0.0f, 170.0f, 150.0f));
            gSDialogCameraState & Dialogue = Admin.AccessDialogue();
            Dialogue.Speaker.SetEntity(pNpc);
            Dialogue.Listener.SetEntity(pPlayer);
        }
        ~SDialogBench()
        {
            Admin.AccessDialogue().Speaker.SetEntity(nullptr);
            Admin.AccessDialogue().Listener.SetEntity(nullptr);
            for (CDialogBenchShot * pShot : arrShots)
                pShot->ReleaseReference();
            pNpc->ReleaseReference();
            pPlayer->ReleaseReference();
        }
        SDialogBench(SDialogBench const &)             = delete;
        SDialogBench & operator=(SDialogBench const &) = delete;

        static eCDynamicEntity * MakeActor(char const * a_pcName, bCVector const & a_vecPlace)
        {
            auto * pActor = new eCDynamicEntity;
            pActor->Create();
            pActor->SetName(bCString(a_pcName));
            pActor->SetWorldPosition(a_vecPlace);
            return pActor;
        }

        // The shot tests of one rating, in its order.
        std::vector<SDialogShotCall> RecordCalls()
        {
            std::vector<SDialogShotCall> arrCalls;
            for (CDialogBenchShot * pShot : arrShots)
                pShot->m_pCalls = &arrCalls;
            Admin.AccessDialogue().RateCameras(&Admin, matSpace, false);
            for (CDialogBenchShot * pShot : arrShots)
                pShot->m_pCalls = nullptr;
            return arrCalls;
        }

        gCCameraAdmin                   Admin;
        std::vector<CDialogBenchShot *> arrShots;
        eCDynamicEntity *               pNpc    = nullptr;
        eCDynamicEntity *               pPlayer = nullptr;
        bCMatrix                        matSpace;
    };
} // namespace

static void BM_DialogCamera_RateCameras(benchmark::State & a_State)
{
    SDialogBench          Bench;
    std::size_t const     uCalls   = Bench.RecordCalls().size();
    gSDialogCameraState & Dialogue = Bench.Admin.AccessDialogue();
    for (auto _ : a_State)
    {
        benchmark::DoNotOptimize(Dialogue.RateCameras(&Bench.Admin, Bench.matSpace, false));
        benchmark::DoNotOptimize(Dialogue.NpcCameras.GetCount());
    }
    a_State.counters["shot_tests"] = static_cast<double>(uCalls);
}
BENCHMARK(BM_DialogCamera_RateCameras);

static void BM_Baseline_DialogShotTests(benchmark::State & a_State)
{
    SDialogBench                       Bench;
    std::vector<SDialogShotCall> const arrCalls = Bench.RecordCalls();
    bTObjArray<eCEntityProxy>          arrNpc;
    bTObjArray<eCEntityProxy>          arrBoth;
    eCEntityProxy                      Npc;
    eCEntityProxy                      Player;
    Npc.SetEntity(Bench.pNpc);
    Player.SetEntity(Bench.pPlayer);
    arrNpc.Add(Npc);
    arrBoth.Add(Npc);
    arrBoth.Add(Player);
    for (auto _ : a_State)
        for (SDialogShotCall const & Call : arrCalls)
        {
            bCVector vecCamera(0.0f, 0.0f, 0.0f);
            bCVector vecLookAt(0.0f, 0.0f, 0.0f);
            benchmark::DoNotOptimize(Bench.Admin.TestCurrentCameraByName(
                Call.strName, Call.matSpace, arrNpc, arrBoth, 300.0f, Call.bMirrored, &vecCamera, &vecLookAt));
            benchmark::DoNotOptimize(vecCamera);
        }
    a_State.counters["shot_tests"] = static_cast<double>(arrCalls.size());
}
BENCHMARK(BM_Baseline_DialogShotTests);
