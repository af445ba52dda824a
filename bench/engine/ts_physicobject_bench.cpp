// The physic object's actor build for an entity with a rigid body and eight
// collision shapes (three boxes, three capsules, two spheres), built and
// released, against the stand-in's createActor and releaseActor with the
// same descriptor prepared once. The difference is the engine's cost of
// reading the components and making the descriptions.
//
// The state buffer: 10,000 mixed commands recorded while a frame step holds
// the scene, then executed as the next step does, against applying the same
// 10,000 changes directly to the stand-in's actor.

#include <benchmark/benchmark.h>

#include <memory>
#include <thread>
#include <vector>

#include "bedrock/kernel/ts_criticalsection.h"
#include "bench/engine/ts_benchphysics.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"
#include "engine/components/physics/ts_physicobject.h"
#include "engine/components/physics/ts_physicobjectstatebuffer.h"
#include "engine/components/physics/ts_rigidbody_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/core/ts_timer.h"
#include "platform/physx/ts_physx.h"
#include "platform/physx/ts_physxcontrol.h"

namespace
{
    // The commands cycle through four kinds, so 10,000 of them hold 2,500 of each. Both state
    // buffer benchmarks loop to this count, which keeps their times comparable.
    constexpr int g_iCommands = 10000;

    // A dynamic entity with a rigid body and eight shapes.
    eCDynamicEntity * NewShapedEntity()
    {
        // The caller owns the returned entity and gives it back with ReleaseReference. No physic
        // object is made here, so the caller chooses when the actor is built.
        eCDynamicEntity * const pEntity = new eCDynamicEntity;
        pEntity->Create();
        auto * const pShapes = static_cast<eCCollisionShape_PS *>(eCCollisionShape_PS::CreateObject());
        pEntity->AddPropertySet(pShapes);
        // This drops the reference that came with CreateObject. The shapes are still added through
        // pShapes below, so the code relies on the entity holding its own reference by now.
        pShapes->ReleaseReference();
        // The boxes run along x at 0, 30 and 60, the capsules along y at the same offsets, and the
        // spheres along z at 0 and 30. The first of each kind sits at the entity's origin.
        for (int i = 0; i < 3; ++i)
            pShapes->AddShape(eECollisionShapeType_Box, eEShapeGroup_Dynamic, bCVector(TSF32(i) * 30.0f, 0, 0),
                              bCVector(10.0f));
        for (int i = 0; i < 3; ++i)
            pShapes->AddShape(eECollisionShapeType_Capsule, eEShapeGroup_Dynamic, bCVector(0, TSF32(i) * 30.0f, 0),
                              bCVector(5, 20, 0));
        for (int i = 0; i < 2; ++i)
            pShapes->AddShape(eECollisionShapeType_Sphere, eEShapeGroup_Dynamic, bCVector(0, 0, TSF32(i) * 30.0f),
                              bCVector(8, 0, 0));
        auto * const pBody = static_cast<eCRigidBody_PS *>(eCRigidBody_PS::CreateObject());
        pEntity->AddPropertySet(pBody);
        pBody->ReleaseReference();
        return pEntity;
    }

    // The entity's shapes as SDK descriptions, made once.
    struct SPrepared
    {
        // Owns the descriptions; m_Actor holds plain pointers to them and to m_Body, so all three
        // members must live as long as m_Actor is used.
        std::vector<std::unique_ptr<NxShapeDesc>> m_arrShapes;
        NxBodyDesc                                m_Body;
        NxActorDesc                               m_Actor;
    };

    // Fills a_Prepared in place. Do not copy or move it afterwards, because m_Actor.body points
    // into the same struct. Call it once for a fresh struct, since a second call would push the
    // shapes again.
    void Prepare(eCDynamicEntity & a_Entity, SPrepared & a_Prepared)
    {
        auto * const pShapes =
            static_cast<eCCollisionShape_PS *>(a_Entity.GetPropertySet(eEPropertySetType_CollisionShape));
        for (eCCollisionShape * pShape : pShapes->GetShapes())
        {
            a_Prepared.m_arrShapes.emplace_back(eCPhysicObject::NewShapeDesc(*pShape, a_Entity, false));
            // The pushed pointer stays good when the vector grows: growth moves the unique_ptrs,
            // not the descriptions they point to.
            a_Prepared.m_Actor.pushShape(a_Prepared.m_arrShapes.back().get());
        }
        a_Prepared.m_Body.mass     = 10.0f;
        a_Prepared.m_Actor.body    = &a_Prepared.m_Body;
        // With a density of zero the SDK takes the mass from the body description, here 10,
        // instead of working it out from the shapes' volumes.
        a_Prepared.m_Actor.density = 0.0f;
    }
} // namespace

static void BM_PhysicObject_BuildActor8Shapes(benchmark::State & a_State)
{
    SBenchPhysics          Physics;
    eCPhysicsScene * const pScene = Physics.m_pScene;
    if (!pScene)
    {
        a_State.SkipWithError("no physics scene");
        return;
    }
    // The entity and its property sets are made once, outside the loop, so their construction does
    // not count towards the actor build.
    eCDynamicEntity * const pEntity = NewShapedEntity();
    for (auto _ : a_State)
    {
        pEntity->CreatePhysicObject();
        benchmark::DoNotOptimize(pEntity->GetPhysicObject()->GetActor());
        pEntity->DestroyPhysicObject();
        // Released actors go at the next frame step; let them go now.
        pScene->SimulateOnce();
    }
    // Physics was declared first, so it is torn down after this release, when the function
    // returns.
    pEntity->ReleaseReference();
}
BENCHMARK(BM_PhysicObject_BuildActor8Shapes)->Unit(benchmark::kMicrosecond);

static void BM_Baseline_CreateActor8Shapes(benchmark::State & a_State)
{
    SBenchPhysics          Physics;
    eCPhysicsScene * const pScene = Physics.m_pScene;
    if (!pScene)
    {
        a_State.SkipWithError("no physics scene");
        return;
    }
    // This entity serves as the source of the descriptions and never gets a physic object of its
    // own.
    eCDynamicEntity * const pEntity = NewShapedEntity();
    SPrepared               Prepared;
    Prepare(*pEntity, Prepared);
    NxScene & Scene = *pScene->GetScene();
    for (auto _ : a_State)
    {
        NxActor * const pActor = Scene.createActor(Prepared.m_Actor);
        benchmark::DoNotOptimize(pActor);
        // createActor returns null when it fails, and releaseActor takes a reference, so the
        // pointer must be checked before it is dereferenced.
        if (pActor)
            Scene.releaseActor(*pActor);
        // The build benchmark also steps the scene once per iteration inside the timed part, so
        // this cost is the same on both sides and drops out of the difference.
        pScene->SimulateOnce();
    }
    pEntity->ReleaseReference();
}
BENCHMARK(BM_Baseline_CreateActor8Shapes)->Unit(benchmark::kMicrosecond);

namespace
{
    // An entity in the processing range with a free dynamic actor.
    eCDynamicEntity * NewLiveBody()
    {
        eCDynamicEntity * const pEntity = NewShapedEntity();
        // The flag is set before the physic object is created and processed. ReleaseLiveBody goes
        // the other way: it clears the flag, destroys the physic object and then drops the
        // reference.
        pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32InProcessingRange, TSTrue);
        pEntity->CreatePhysicObject();
        pEntity->GetPhysicObject()->Process();
        return pEntity;
    }

    void ReleaseLiveBody(eCDynamicEntity * a_pEntity)
    {
        a_pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32InProcessingRange, TSFalse);
        a_pEntity->DestroyPhysicObject();
        a_pEntity->ReleaseReference();
    }

    // The i-th of the mixed commands: a position, a velocity, a force and a
    // body flag in turn.
    void Command(eCPhysicObjectStateBuffer & a_Buffer, int a_i)
    {
        // The value repeats every 100 commands. As 100 is a multiple of 4, one kind always sees
        // the same 25 values: positions get 0, 4, 8 up to 96.
        TSF32 const f = TSF32(a_i % 100);
        switch (a_i % 4)
        {
        case 0:
            a_Buffer.SetPosition(bCVector(f, 100.0f, 0.0f));
            break;
        case 1:
            a_Buffer.SetLinearVelocity(bCVector(0.0f, f, 0.0f));
            break;
        case 2:
            a_Buffer.AddForce(bCVector(f, 0.0f, 0.0f), eEForceMode_Force);
            break;
        default:
            a_Buffer.AddBodyFlag(eERigidbody_Flag_DISABLE_GRAVITY);
            break;
        }
    }

    // Mirrors Command case by case; a change to one needs the same change in the other, or the two
    // benchmarks no longer do equal work.
    void Direct(NxActor & a_Actor, int a_i)
    {
        // The engine counts in centimetres and the SDK in metres, hence the factor 0.01. For a_i =
        // 40, Command sets the position (40, 100, 0) and this sets (0.4, 1, 0).
        NxReal const f = NxReal(a_i % 100) * 0.01f;
        switch (a_i % 4)
        {
        case 0:
            a_Actor.setGlobalPosition(NxVec3(f, 1.0f, 0.0f));
            break;
        case 1:
            a_Actor.setLinearVelocity(NxVec3(0.0f, f, 0.0f));
            break;
        case 2:
            // The last argument wakes the actor if it is asleep.
            a_Actor.addForce(NxVec3(f, 0.0f, 0.0f), NX_FORCE, true);
            break;
        default:
            a_Actor.raiseBodyFlag(NX_BF_DISABLE_GRAVITY);
            break;
        }
    }
} // namespace

// The timed parts are the recording and the execution. Setting the timer, starting the stepping
// thread and joining it happen while timing is paused.
static void BM_PhysicObjectStateBuffer_Record10000AndExecute(benchmark::State & a_State)
{
    SBenchPhysics          Physics;
    eCPhysicsScene * const pScene = Physics.m_pScene;
    if (!pScene)
    {
        a_State.SkipWithError("no physics scene");
        return;
    }
    eCDynamicEntity * const     pEntity = NewLiveBody();
    eCPhysicObjectStateBuffer & Buffer  = pEntity->GetPhysicObject()->GetBuffer();
    eCTimer &                   Timer   = eCTimer::GetInstance();
    for (auto _ : a_State)
    {
        // A frame step held by the SDK keeps the scene locked.
        a_State.PauseTiming();
        Timer.SetFixedFrameTime(0);
        Timer.SetFixedFrameTimeSingleStep(20.0f);
        Timer.Update(TSFalse);
        // The hold must be on before the thread starts, or the step could finish before any
        // command is recorded.
        PhysXTest_HoldStep(true);
        std::thread Stepper([pScene] { pScene->SimulateOnce(); });
        // Starting the thread does not mean that the step has begun, so wait until the scene
        // reports its lock before issuing the first command.
        while (!pScene->IsLocked())
            std::this_thread::yield();
        a_State.ResumeTiming();
        for (int i = 0; i < g_iCommands; ++i)
            Command(Buffer, i);
        a_State.PauseTiming();
        // The hold is lifted before the join; the other way round, join would wait for a step that
        // cannot end.
        PhysXTest_HoldStep(false);
        Stepper.join();
        a_State.ResumeTiming();
        // The stepping thread has been joined, so its step no longer holds the scene here. Taking
        // and releasing the lock is part of the measured time.
        bCCriticalSection & Lock = eCPhysicsScene::GetCriticalSection();
        Lock.Acquire();
        eCPhysicObject::ExecuteBuffers();
        Lock.Release();
    }
    ReleaseLiveBody(pEntity);
}
BENCHMARK(BM_PhysicObjectStateBuffer_Record10000AndExecute)->Unit(benchmark::kMicrosecond);

static void BM_Baseline_ApplyDirectly10000(benchmark::State & a_State)
{
    SBenchPhysics          Physics;
    eCPhysicsScene * const pScene = Physics.m_pScene;
    if (!pScene)
    {
        a_State.SkipWithError("no physics scene");
        return;
    }
    eCDynamicEntity * const pEntity = NewLiveBody();
    // Fetched once, so the loop times the SDK calls alone. The reference must not be used after
    // ReleaseLiveBody, which destroys the physic object.
    NxActor &               Actor   = *pEntity->GetPhysicObject()->GetActor();
    for (auto _ : a_State)
        for (int i = 0; i < g_iCommands; ++i)
            Direct(Actor, i);
    ReleaseLiveBody(pEntity);
}
BENCHMARK(BM_Baseline_ApplyDirectly10000)->Unit(benchmark::kMicrosecond);
