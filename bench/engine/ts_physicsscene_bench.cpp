// The physics scene's frame: Simulate over a scene of 300 dynamic boxes on a
// ground box, two fixed steps of 1/64 s per 31.25 ms frame (both exact in
// binary, so every frame takes exactly two), against the stand-in's own
// simulate, flush and polled fetch of the same two steps on the same scene.
// The difference is the engine's per-frame cost around the steps (the
// lock, the accumulator, the fetch loop and the statistics; the boxes are
// raw actors without entities, so there is nothing to place between steps).
//
// The same frame over 300 dynamic entities, each with a rigid body and a box
// shape, gliding without gravity so that none falls asleep: two steps, each
// saving the bodies' step poses, then every entity placed between its last
// two steps; against the stand-in's own two simulate, flush and fetch calls
// on the same scene. The difference is the engine's per-frame overhead.

#include <benchmark/benchmark.h>

#include <memory>
#include <thread>
#include <vector>

#include "bench/engine/ts_benchphysics.h"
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

namespace
{
    // The engine's physics scene with 300 gliding dynamic entities (a rigid
    // body and a 1 m box each, 2 m/s along z, no gravity or damping), a
    // step of 1/64 s and a frame of 31.25 ms; empty when physics cannot
    // start.
    struct SEntityScene
    {
        SBenchPhysics                  m_Physics; // goes last
        eCPhysicsScene *               m_pScene = nullptr;
        std::vector<eCDynamicEntity *> m_arrEntities;

        SEntityScene()
        {
            m_pScene = m_Physics.m_pScene;
            if (!m_pScene)
                return;
            eCTimer::GetInstance().SetMinFPS(10);
            m_pScene->SetSimulationFPS(64.0f);
            for (int i = 0; i < g_iBodies; ++i)
            {
                eCRigidBody_PS *        pBody   = nullptr;
                eCDynamicEntity * const pEntity = g_BenchNewBoxBody(
                    bCVector(TSF32(i % 20) * 300.0f, TSF32(i / 20) * 300.0f, 0.0f), eECollisionGroup_Dynamic, pBody);
                pBody->AccessBodyFlag()      = static_cast<eERigidbody_Flag>(NX_BF_DISABLE_GRAVITY);
                pBody->AccessLinearDamping() = 0.0f; // glides on at one speed
                g_BenchBringIntoRange(*pEntity);
                // Set once the body is live: a body built outside the game
                // starts frozen, which takes its velocity.
                pBody->SetLinearVelocity(bCVector(0.0f, 0.0f, 200.0f));
                m_pScene->AddDynamicEntity(pEntity);
                m_arrEntities.push_back(pEntity);
            }
            eCTimer & Timer = eCTimer::GetInstance();
            Timer.SetFixedFrameTime(0);
            Timer.SetFixedFrameTimeSingleStep(31.25f);
            Timer.Update(TSFalse);
        }
        ~SEntityScene()
        {
            for (eCDynamicEntity * pEntity : m_arrEntities)
            {
                if (m_pScene)
                    m_pScene->RemoveDynamicEntity(pEntity);
                g_BenchReleaseBody(pEntity);
            }
            if (m_pScene)
                m_pScene->SimulateOnce();
        }
    };
} // namespace

static void BM_PhysicsScene_SimulateFrame300Entities(benchmark::State & a_State)
{
    SEntityScene Scene;
    if (!Scene.m_pScene)
    {
        a_State.SkipWithError("no physics scene");
        return;
    }
    TSF32 const fStart = Scene.m_arrEntities.front()->GetWorldPosition().GetZ();
    for (auto _ : a_State)
        Scene.m_pScene->Simulate(TSFalse);
    // The entities glide and are placed: 2 m/s for 31.25 ms a frame.
    a_State.counters["cm_per_frame"] = benchmark::Counter(
        (Scene.m_arrEntities.front()->GetWorldPosition().GetZ() - fStart) / TSF32(a_State.iterations()));
}
BENCHMARK(BM_PhysicsScene_SimulateFrame300Entities)->Unit(benchmark::kMicrosecond)->UseRealTime();

static void BM_Baseline_PhysXSimulateFetch300Entities(benchmark::State & a_State)
{
    SEntityScene Scene;
    if (!Scene.m_pScene)
    {
        a_State.SkipWithError("no physics scene");
        return;
    }
    NxScene & SDKScene = *Scene.m_pScene->GetScene();
    for (auto _ : a_State)
        for (int i = 0; i < 2; ++i)
        {
            SDKScene.simulate(g_fStep);
            SDKScene.flushStream();
            while (!SDKScene.fetchResults(NX_RIGID_BODY_FINISHED, false))
                std::this_thread::yield();
        }
}
BENCHMARK(BM_Baseline_PhysXSimulateFetch300Entities)->Unit(benchmark::kMicrosecond)->UseRealTime();
