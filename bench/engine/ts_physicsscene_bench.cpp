// The physics scene's frame: Simulate over a scene of 300 dynamic boxes on a
// ground box, two fixed steps of 1/64 s per 31.25 ms frame (both exact in
// binary, so every frame takes exactly two), against the stand-in's own
// simulate, flush and polled fetch of the same two steps on the same scene.
// The difference is the engine's per-frame cost around the steps (the
// lock, the accumulator, the fetch loop and the statistics; the boxes are
// raw actors without entities, so there is nothing to place between steps).

#include <benchmark/benchmark.h>

#include <memory>
#include <thread>

#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/core/ts_timer.h"
#include "platform/physx/ts_physx.h"

namespace
{
    constexpr int   g_iBodies = 300;
    constexpr TSF32 g_fStep   = 1.0f / 64.0f;

    // A started physics scene with the ground and the boxes, a step of
    // 1/64 s and a frame of 31.25 ms.
    std::unique_ptr<eCPhysicsScene> MakeScene()
    {
        std::unique_ptr<eCPhysicsScene> pScene(new eCPhysicsScene);
        pScene->Initialize();
        if (!pScene->GetScene())
            return nullptr;
        eCTimer::GetInstance().SetMinFPS(10);
        pScene->SetSimulationFPS(64.0f);
        NxBoxShapeDesc Ground;
        Ground.dimensions = NxVec3(30, 0.5f, 30);
        NxActorDesc GroundActor;
        GroundActor.pushShape(&Ground);
        pScene->CreateActor(GroundActor);
        for (int i = 0; i < g_iBodies; ++i)
        {
            NxBoxShapeDesc Box;
            Box.dimensions = NxVec3(0.5f);
            NxBodyDesc  Body;
            NxActorDesc Actor;
            Actor.globalPose.t = NxVec3(NxReal(i % 20) * 1.5f - 15.0f, 1.0f + NxReal(i / 100) * 1.2f,
                                        NxReal((i / 20) % 5) * 1.5f - 4.0f);
            Actor.body         = &Body;
            Actor.density      = 1;
            Actor.pushShape(&Box);
            pScene->CreateActor(Actor);
        }
        eCTimer & Timer = eCTimer::GetInstance();
        Timer.SetFixedFrameTime(0);
        Timer.SetFixedFrameTimeSingleStep(31.25f);
        Timer.Update(TSFalse);
        return pScene;
    }
} // namespace

static void BM_PhysicsScene_SimulateFrame300Bodies(benchmark::State & a_State)
{
    std::unique_ptr<eCPhysicsScene> pScene = MakeScene();
    if (!pScene)
    {
        a_State.SkipWithError("no physics scene");
        return;
    }
    for (auto _ : a_State)
        pScene->Simulate(TSFalse);
    pScene->Shutdown();
}
BENCHMARK(BM_PhysicsScene_SimulateFrame300Bodies)->Unit(benchmark::kMicrosecond)->UseRealTime();

static void BM_Baseline_PhysXSimulateFetch300Bodies(benchmark::State & a_State)
{
    std::unique_ptr<eCPhysicsScene> pScene = MakeScene();
    if (!pScene)
    {
        a_State.SkipWithError("no physics scene");
        return;
    }
    NxScene & Scene = *pScene->GetScene();
    for (auto _ : a_State)
        for (int i = 0; i < 2; ++i)
        {
            Scene.simulate(g_fStep);
            Scene.flushStream();
            while (!Scene.fetchResults(NX_RIGID_BODY_FINISHED, false))
                std::this_thread::yield();
        }
    pScene->Shutdown();
}
BENCHMARK(BM_Baseline_PhysXSimulateFetch300Bodies)->Unit(benchmark::kMicrosecond)->UseRealTime();
