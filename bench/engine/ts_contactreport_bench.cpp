// The scene's contact reports: 1,024 dynamic entities (a rigid body and a
// collision-shape component each, a 1 m box) resting on one static ground,
// the actor groups asking for a report of every touching pair, so that each
// step hands 1,024 contact pairs to the engine, which delivers each as an
// OnIntersect message to its dynamic entity (and through it to the entity's
// components). Against the stand-in's own step and fetch of the same scene
// with a contact report that does nothing: the difference is the engine's
// cost of turning contact pairs into messages.

#include <benchmark/benchmark.h>

#include <thread>
#include <vector>

#include "bench/engine/ts_benchphysics.h"
#include "platform/physx/ts_physx.h"
#include "platform/physx/ts_physxcontrol.h"

namespace
{
    NxU32 ContactBenchReports()
    {
        PhysXTestCounters Counters;
        PhysXTest_GetCounters(&Counters);
        return Counters.contactReports;
    }

    constexpr int   g_iContactBenchSide  = 32; // 32 x 32 boxes
    constexpr TSF32 g_fContactBenchStep  = 1.0f / 64.0f;
    constexpr TSI32 g_iContactBenchGroup = eECollisionGroup_Dynamic;

    class eCContactBenchIgnoringReport : public NxUserContactReport
    {
    public:
        void onContactNotify(NxContactPair &, NxU32) override {}
    };

    // The scene with the ground and the resting boxes; empty when physics
    // cannot start.
    struct SContactBenchScene
    {
        SBenchPhysics                  m_Physics; // goes last
        eCPhysicsScene *               m_pScene        = nullptr;
        NxActor *                      m_pGround       = nullptr;
        eCBenchGeometry *              m_pGroundEntity = nullptr;
        std::vector<eCDynamicEntity *> m_arrEntities;

        SContactBenchScene()
        {
            m_pScene = m_Physics.m_pScene;
            if (!m_pScene)
                return;
            NxScene & Scene = *m_pScene->GetScene();
            // The ground: a static actor of a plain geometry entity, group 1.
            m_pGroundEntity = new eCBenchGeometry;
            m_pGroundEntity->Create();
            NxBoxShapeDesc Ground;
            Ground.dimensions  = NxVec3(70.0f, 0.5f, 70.0f);
            Ground.localPose.t = NxVec3(0.0f, -0.5f, 0.0f);
            NxActorDesc GroundActor;
            GroundActor.userData = m_pGroundEntity;
            GroundActor.group    = NxActorGroup(eECollisionGroup_Static);
            GroundActor.pushShape(&Ground);
            m_pGround = m_pScene->CreateActor(GroundActor);
            Scene.setActorGroupPairFlags(NxActorGroup(g_iContactBenchGroup), NxActorGroup(eECollisionGroup_Static),
                                         NX_NOTIFY_ON_TOUCH);
            for (int i = 0; i < g_iContactBenchSide * g_iContactBenchSide; ++i)
            {
                eCRigidBody_PS *        pBody = nullptr;
                eCDynamicEntity * const pEntity =
                    g_BenchNewBoxBody(bCVector(TSF32(i % g_iContactBenchSide) * 400.0f - 6200.0f, 50.0f,
                                               TSF32(i / g_iContactBenchSide) * 400.0f - 6200.0f),
                                      static_cast<eECollisionGroup>(g_iContactBenchGroup), pBody);
                g_BenchBringIntoRange(*pEntity);
                m_arrEntities.push_back(pEntity);
            }
            // Settle: the boxes touch the ground from here on.
            for (int i = 0; i < 4; ++i)
                Step();
        }
        ~SContactBenchScene()
        {
            for (eCDynamicEntity * pEntity : m_arrEntities)
                g_BenchReleaseBody(pEntity);
            if (m_pScene && m_pGround)
                m_pScene->ReleaseActor(*m_pGround);
            if (m_pScene)
                m_pScene->GetScene()->setActorGroupPairFlags(NxActorGroup(g_iContactBenchGroup),
                                                             NxActorGroup(eECollisionGroup_Static), 0);
            if (m_pGroundEntity)
                m_pGroundEntity->ReleaseReference();
        }
        // One step, fetched by polling; the reports run inside the fetch.
        void Step()
        {
            NxScene & Scene = *m_pScene->GetScene();
            Scene.simulate(g_fContactBenchStep);
            Scene.flushStream();
            while (!Scene.fetchResults(NX_RIGID_BODY_FINISHED, false))
                std::this_thread::yield();
        }
    };
} // namespace

static void BM_ContactReport_Deliver1024PairsAsMessages(benchmark::State & a_State)
{
    SContactBenchScene Scene;
    if (!Scene.m_pScene)
    {
        a_State.SkipWithError("no physics scene");
        return;
    }
    NxU32 const u32Before = ContactBenchReports();
    for (auto _ : a_State)
        Scene.Step();
    // The pairs each step handed over (1,024 when every box touches).
    a_State.counters["pairs"] =
        benchmark::Counter(TSF64(ContactBenchReports() - u32Before) / TSF64(a_State.iterations()));
}
BENCHMARK(BM_ContactReport_Deliver1024PairsAsMessages)->Unit(benchmark::kMicrosecond)->UseRealTime();

static void BM_Baseline_PhysXStepWithEmptyContactReport(benchmark::State & a_State)
{
    SContactBenchScene Scene;
    if (!Scene.m_pScene)
    {
        a_State.SkipWithError("no physics scene");
        return;
    }
    NxScene &                    SDKScene = *Scene.m_pScene->GetScene();
    NxUserContactReport * const  pEngine  = SDKScene.getUserContactReport();
    eCContactBenchIgnoringReport Ignoring;
    SDKScene.setUserContactReport(&Ignoring);
    NxU32 const u32Before = ContactBenchReports();
    for (auto _ : a_State)
        Scene.Step();
    a_State.counters["pairs"] =
        benchmark::Counter(TSF64(ContactBenchReports() - u32Before) / TSF64(a_State.iterations()));
    SDKScene.setUserContactReport(pEngine);
}
BENCHMARK(BM_Baseline_PhysXStepWithEmptyContactReport)->Unit(benchmark::kMicrosecond)->UseRealTime();
