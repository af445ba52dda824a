// The rag-doll's frame: eCControllerPhysX::Update of 100 rag-dolls of 20
// bodies each (bodies read back into a 20-node skeleton, the sleep samples
// and damping), against the same number of 4x4 matrix copies (100 x 20).

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/components/animation2/ts_controllerphysx.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "platform/emfx/ts_emfx.h"
#include "platform/physx/ts_nxu.h"
#include "ts_benchapplication.h"

namespace
{
    constexpr int g_iRagDolls      = 100;
    constexpr int g_iRagDollBodies = 20;

    // The scene has an owner here, but the raw pointers do not: whatever MakeRagDolls returns has
    // to go through FreeRagDolls, even when it was only partly filled.
    struct SRagDollBench
    {
        std::unique_ptr<eCPhysicsScene>  m_pScene;
        AnimKit::Actor *                 m_pActor      = nullptr;
        NXU::NxuPhysicsCollection *      m_pCollection = nullptr;
        std::vector<eCControllerPhysX *> m_arrRagDolls;
    };

    // A chain of 20 nodes 10 cm apart and a collection of one box per node,
    // without gravity; 100 instances of it, each with its rag-doll started.
    SRagDollBench * MakeRagDolls()
    {
        auto * pBench = new SRagDollBench;
        eCBenchApplication::Open();
        pBench->m_pScene.reset(new eCPhysicsScene);
        pBench->m_pScene->Initialize();
        // Without a physics scene, or with another scene as the current instance, the bench goes
        // back with no actor and no rag-dolls. The caller recognises this by the empty list.
        if (!pBench->m_pScene->GetScene() || eCPhysicsScene::GetInstance() != pBench->m_pScene.get())
            return pBench;
        if (!AnimKit::IsSystemStarted())
            AnimKit::SystemStart();
        pBench->m_pActor          = AnimKit::New<AnimKit::Actor>(AnimKit::MemoryCategory_Default);
        std::string strCollection = "<collection>";
        for (int n = 0; n < g_iRagDollBodies; ++n)
        {
            std::string const strName = "node" + std::to_string(n);
            // Node n hangs on node n - 1, and node 0 gets the parent -1 as the root. Offsets are
            // relative to the parent, while the poses in the collection are absolute and in units
            // a hundred times larger: node 3 lies at 3 * 10 = 30 and its box at 0.3. Both sides
            // use strName, so each box carries the name of its node.
            pBench->m_pActor->AddNode(strName.c_str(), n - 1, AnimKit::Vec3(n == 0 ? 0.0f : 10.0f, 0.0f, 0.0f));
            strCollection += "<actor name=\"" + strName + "\" pose=\"1 0 0 0 1 0 0 0 1 " + std::to_string(0.1 * n) +
                             " 0 0\"><body flags=\"1\"/><box dimensions=\"0.04 0.04 0.04\"/></actor>";
        }
        strCollection += "</collection>";
        pBench->m_pActor->Finalize();
        AnimKit::GetActorManager()->RegisterActor(pBench->m_pActor, 1);
        pBench->m_pCollection = NXU::loadCollection("bench", NXU::FT_XML, strCollection.data(), strCollection.size());
        for (int r = 0; r < g_iRagDolls; ++r)
        {
            AnimKit::ActorInstance * pInstance = AnimKit::GetActorManager()->CreateActorInstance(pBench->m_pActor, 1);
            auto *                   pRagDoll =
                AnimKit::New<eCControllerPhysX>(AnimKit::MemoryCategory_Default, pInstance, nullptr, 1.0f);
            // The controller joins its instance before Init makes its bodies from the collection;
            // all instances share the one collection.
            pInstance->AddController(pRagDoll);
            pRagDoll->Init(pBench->m_pCollection, 0.0f);
            pBench->m_arrRagDolls.push_back(pRagDoll);
        }
        return pBench;
    }

    // Takes the rag-dolls' instances out of the kit's update list and ends
    // their scene: the benchmarks after this one update every listed
    // instance and start physics scenes of their own.
    void FreeRagDolls(SRagDollBench * a_pBench)
    {
        // Null when the kit was never started, as after an early return from MakeRagDolls; then
        // the steps that need the manager are left out.
        AnimKit::ActorManager * pManager = AnimKit::IsSystemStarted() ? AnimKit::GetActorManager() : nullptr;
        for (eCControllerPhysX * pRagDoll : a_pBench->m_arrRagDolls)
        {
            // Fetched before Release, because the rag-doll must not be asked for anything
            // afterwards.
            AnimKit::ActorInstance * pInstance = pRagDoll->GetActorInstance();
            pRagDoll->Release();
            if (pManager && pInstance)
                pManager->DestroyActorInstance(pInstance);
        }
        // The actor goes after the instances made from it, and leaves the manager's list before it
        // is deleted.
        if (pManager && a_pBench->m_pActor)
            pManager->UnregisterActor(a_pBench->m_pActor);
        if (a_pBench->m_pActor)
            AnimKit::Delete(a_pBench->m_pActor);
        if (a_pBench->m_pCollection)
            NXU::releaseCollection(a_pBench->m_pCollection);
        // The scene is shut down last, once the rag-dolls with bodies in it have been released.
        if (a_pBench->m_pScene)
            a_pBench->m_pScene->Shutdown();
        delete a_pBench;
    }

    void BM_ControllerPhysX_Update100RagDolls(benchmark::State & a_State)
    {
        SRagDollBench * const pBench = MakeRagDolls();
        // The size is tested first, so element 0 is read only when it exists. One rag-doll's
        // bodies stand for all, since every one comes from the same collection.
        if (pBench->m_arrRagDolls.size() != static_cast<std::size_t>(g_iRagDolls) ||
            pBench->m_arrRagDolls[0]->GetBodies().size() != static_cast<std::size_t>(g_iRagDollBodies))
        {
            a_State.SkipWithError("the rag-dolls could not be made");
            FreeRagDolls(pBench);
            return;
        }
        // One iteration is one frame at 60 Hz for all rag-dolls, 2,000 bodies in total.
        for (auto _ : a_State)
            for (eCControllerPhysX * pRagDoll : pBench->m_arrRagDolls)
                pRagDoll->Update(1.0f / 60.0f);
        FreeRagDolls(pBench);
    }
    BENCHMARK(BM_ControllerPhysX_Update100RagDolls);

    void BM_Baseline_MatrixCopies100x20(benchmark::State & a_State)
    {
        std::vector<AnimKit::Mat44> arrFrom(g_iRagDolls * g_iRagDollBodies), arrTo(arrFrom.size());
        for (auto _ : a_State)
        {
            for (std::size_t i = 0; i < arrFrom.size(); ++i)
                std::memcpy(&arrTo[i], &arrFrom[i], sizeof(AnimKit::Mat44));
            // Makes the compiler treat the copied matrices as read, so the copies cannot be
            // optimised away.
            benchmark::ClobberMemory();
        }
    }
    BENCHMARK(BM_Baseline_MatrixCopies100x20);
} // namespace
