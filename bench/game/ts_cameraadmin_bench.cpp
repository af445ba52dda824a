// The camera admin's reset frame.
//
// BM_CameraAdmin_ResetFrame: gCCameraAdmin::Process with a reset pending
// and a 5 ms frame, so the frame runs 50 iterations of the target step
// (UpdateCameraActions) and the camera update (the base type's UpdateCamera
// with its near-plane probe), then the camera effects, the camera entity and
// the audio listener. The probe finds no entity in its coarse box, so each
// iteration asks the physics scene once.
//
// BM_Baseline_CameraProbeCalls: the same 50 coarse-box collections issued
// directly on the physics scene, with the oriented box each iteration builds.

#include <benchmark/benchmark.h>

#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix3.h"
#include "bedrock/math/ts_orientedbox.h"
#include "bench/game/ts_benchgameenv.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/core/ts_timer.h"
#include "game/camera/admin/ts_cameraadmin.h"

namespace
{
    constexpr int s_iIterations = 50;

    void SetBenchFrameTime()
    {
        eCTimer & Timer = eCTimer::GetInstance();
        Timer.SetSleep([](TSU32, void *) {}, nullptr);
        Timer.SetFixedFrameTime(5.0f);
        Timer.Update(TSFalse);
    }

    struct SCameraBench
    {
        SCameraBench()
        {
            g_BenchGameEnvironment();
            SetBenchFrameTime();
            gCCameraTypeBase * pType = static_cast<gCCameraTypeBase *>(gCCameraTypeBase::CreateObject());
            pType->SetFileTitleA(bCString("cam_normal"));
            pType->SetCamTargetMinDistance(200.0f);
            pType->SetCamTargetMaxDistance(500.0f);
            pType->SetCamMoveSpeedMax(2000.0f);
            pType->SetCamMoveAcceleration(4000.0f);
            pType->SetCamMoveDecceleration(4000.0f);
            pType->SetCamRotationSpeedMax(360.0f);
            pType->SetCamRotationAcceleration(720.0f);
            pType->SetCamRotationDecceleration(720.0f);
            Admin.GetCameraTypes().Add(pType);
            pType->ReleaseReference();
            Admin.SetCurrentCameraByName(bCString("cam_normal"), false, false);
            bCMatrix matSpace;
            matSpace.SetToTranslation(bCVector(0.0f, 170.0f, 300.0f));
            Admin.SetCameraTargetSpace(matSpace);
        }
        gCCameraAdmin Admin;
    };
} // namespace

static void BM_CameraAdmin_ResetFrame(benchmark::State & a_State)
{
    SCameraBench Bench;
    for (auto _ : a_State)
    {
        Bench.Admin.ResetCurrentCamera();
        Bench.Admin.Process();
        benchmark::DoNotOptimize(Bench.Admin.GetCameraPose());
    }
    a_State.SetItemsProcessed(a_State.iterations() * s_iIterations);
}
BENCHMARK(BM_CameraAdmin_ResetFrame);

static void BM_Baseline_CameraProbeCalls(benchmark::State & a_State)
{
    SCameraBench           Bench;
    eCPhysicsScene * const pScene = eCPhysicsScene::GetInstance();
    bCVector const  arrRows[3] = {bCVector(1.0f, 0.0f, 0.0f), bCVector(0.0f, 1.0f, 0.0f), bCVector(0.0f, 0.0f, 1.0f)};
    bCMatrix3 const matBasis(arrRows);
    for (auto _ : a_State)
    {
        for (int i = 0; i < s_iIterations; ++i)
        {
            bCOrientedBox Box(bCBox(bCVector(-50.0f, -30.0f, -75.0f), bCVector(50.0f, 30.0f, 0.0f)), matBasis);
            Box.SetCenter(Box.GetCenter() + bCVector(0.0f, 170.0f, 70.0f + static_cast<TSF32>(i)));
            bool const bHit = pScene && pScene->CollectEntitiesInOBB(Box, TSFalse, nullptr, nullptr, 3, TSTrue,
                                                                     static_cast<eEPropertySetType>(0), 0);
            benchmark::DoNotOptimize(bHit);
        }
    }
    a_State.SetItemsProcessed(a_State.iterations() * s_iIterations);
}
BENCHMARK(BM_Baseline_CameraProbeCalls);
