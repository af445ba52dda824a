// The animation module's frame, its motion look-ups and the wrapper's
// skinning matrices, each against a plain baseline:
// - BM_Animation2Admin_Process: 200 instances of a 60-node actor with 3
//   blended motions each, updated through eCAnimation2Admin::Process and the
//   kit's callback, against the same number of 4x4 products (one per node
//   and instance) in a loop;
// - BM_Animation2Admin_FindMotionIndex / _FindNextMotionIndex over 10,000
//   names against std::lower_bound on a sorted std::vector<std::string>;
// - BM_Wrapper_UpdateRenderMatrices for 66 nodes against memcpy of 66 matrices.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bedrock/math/ts_matrix.h"
#include "engine/components/animation2/ts_animation2admin.h"
#include "engine/components/animation2/wrapper/ts_wrapper_emfx3actorinstance.h"
#include "engine/components/resource/ts_motionactorresource2.h"
#include "platform/emfx/ts_emfx.h"
#include "ts_benchanimation.h"
#include "ts_benchapplication.h"

namespace
{
    constexpr int g_iInstances = 200;
    constexpr int g_iNodes     = 60;
    constexpr int g_iNames     = 10000;

    // The engine's callback with the component's step: each instance moves its motions and matrices.
    class eCBenchCallBack : public AnimKit::ActorUpdateCallBack
    {
    public:
        // Runs once per instance during an update. The work the Process benchmark measures passes
        // through here, as Admin installs this object in the actor manager.
        void OnUpdate(AnimKit::ActorInstance * a_pInstance, float a_fDelta) override
        {
            a_pInstance->UpdateTransformations(a_fDelta, true);
        }
    };

    // Republishes two members of the base class as public, so that CachedAdmin can fill and sort
    // the motion cache directly.
    class eCBenchAnimationAdmin : public eCAnimation2Admin
    {
    public:
        using eCAnimation2Admin::AddCacheItem;
        using eCAnimation2Admin::SortCache;
    };

    // A tree of nodes: each node's parent is the one half its index.
    AnimKit::Actor * MakeActor(int a_iNodes)
    {
        // Node i hangs below node (i - 1) / 2, so nodes 1 and 2 belong to node 0, and node 5 to
        // node 2. A parent has a lower index than its children and is therefore added before them.
        // Only node 0 has no parent, marked by -1. The caller owns the actor and deletes it
        // through AnimKit.
        auto * pActor = AnimKit::New<AnimKit::Actor>(AnimKit::MemoryCategory_Default);
        for (int i = 0; i < a_iNodes; ++i)
            pActor->AddNode(("node" + std::to_string(i)).c_str(), i == 0 ? -1 : (i - 1) / 2,
                            AnimKit::Vec3(i == 0 ? 0.0f : 5.0f, 1.0f, 0.0f),
                            AnimKit::FromAxisAngle(AnimKit::Vec3(0, 0, 1), 0.01f * static_cast<float>(i)));
        // Finalize comes after the last node, when the hierarchy is complete.
        pActor->Finalize();
        return pActor;
    }

    // Builds a motion of one second for a_iNodes nodes. The sub-motions carry the same names as
    // the nodes of MakeActor, and the two naming schemes have to stay equal for them to
    // correspond. The phase makes the motions differ, in the y offset and in the rotation reached
    // at the end.
    AnimKit::SkeletalMotion * MakeMotion(int a_iNodes, float a_fPhase)
    {
        auto * pMotion = AnimKit::New<AnimKit::SkeletalMotion>(AnimKit::MemoryCategory_Default);
        for (int i = 0; i < a_iNodes; ++i)
        {
            AnimKit::SkeletalSubMotion & Sub = pMotion->AddSubMotion(("node" + std::to_string(i)).c_str());
            // The bound is inclusive, giving 31 keys from time 0 to exactly 1, in rising order.
            // With a phase of 0.3, the rotation runs from 0 to 0.3 radians.
            for (int k = 0; k <= 30; ++k)
            {
                float const fTime = static_cast<float>(k) / 30.0f;
                Sub.m_arrPosKeys.push_back(AnimKit::PositionKey{fTime, AnimKit::Vec3(5.0f, fTime + a_fPhase, 0.0f)});
                Sub.m_arrRotKeys.push_back(
                    AnimKit::RotationKey{fTime, AnimKit::FromAxisAngle(AnimKit::Vec3(0, 1, 0), fTime * a_fPhase)});
            }
        }
        pMotion->Finalize();
        return pMotion;
    }

    // Opens the application and creates the shared admin on the first call. The static is a plain
    // pointer, so no destructor runs for the admin at exit. All benchmarks here that need an admin
    // use this one, so whatever a benchmark registers has to be taken out again at its end.
    eCBenchAnimationAdmin & Admin()
    {
        static eCBenchAnimationAdmin * s_pAdmin = []
        {
            eCBenchApplication::Open();
            auto * pAdmin = new eCBenchAnimationAdmin;
            pAdmin->Initialize();
            AnimKit::GetActorManager()->SetCallBack(
                AnimKit::New<eCBenchCallBack>(AnimKit::MemoryCategory_UpdateCallBack));
            return pAdmin;
        }();
        return *s_pAdmin;
    }

    void BM_Animation2Admin_Process(benchmark::State & a_State)
    {
        // The local variable hides the function of the same name, hence the leading :: in the
        // call.
        eCBenchAnimationAdmin & Admin  = ::Admin();
        AnimKit::Actor *        pActor = MakeActor(g_iNodes);
        // The actor is registered before instances of it are created through the factory.
        eCAnimationActorFactory::RegisterMasterActor(pActor);
        std::vector<AnimKit::SkeletalMotion *> arrMotions = {MakeMotion(g_iNodes, 0.3f), MakeMotion(g_iNodes, 0.7f),
                                                             MakeMotion(g_iNodes, 1.1f)};
        std::vector<AnimKit::ActorInstance *>  arrInstances;
        for (int i = 0; i < g_iInstances; ++i)
        {
            AnimKit::ActorInstance * pInstance = Admin.GetActorFactory()->CreateActorInstance(pActor, 1);
            for (int m = 0; m < 3; ++m)
            {
                // A new record for each motion. The three differ in priority, 1 to 3, and share a
                // target weight of 0.5 without a blend-in time, so they are meant to be mixed from
                // the first frame.
                AnimKit::PlayBackInfo Info;
                Info.m_fBlendInTime  = 0.0f;
                Info.m_u32Priority   = static_cast<std::uint32_t>(m + 1);
                Info.m_fTargetWeight = 0.5f;
                pInstance->GetMotionSystem().PlayMotion(arrMotions[static_cast<std::size_t>(m)], &Info);
            }
            arrInstances.push_back(pInstance);
        }
        for (auto _ : a_State)
            Admin.Process();
        // Taken down in the reverse order of use: the instances play the motions and refer to the
        // actor, so they go first. The admin outlives this function, which may be called again
        // with another iteration count; instances left behind would add to the next measurement.
        for (AnimKit::ActorInstance *& pInstance : arrInstances)
            Admin.GetActorFactory()->ReleaseActorInstance(pInstance);
        AnimKit::GetActorManager()->UnregisterActor(pActor);
        for (AnimKit::SkeletalMotion * pMotion : arrMotions)
            AnimKit::Delete(pMotion);
        AnimKit::Delete(pActor);
    }
    BENCHMARK(BM_Animation2Admin_Process);

    void BM_Baseline_MatrixProducts(benchmark::State & a_State)
    {
        std::vector<bCMatrix> arrLocal(g_iNodes), arrWorld(g_iNodes);
        for (int i = 0; i < g_iNodes; ++i)
        {
            arrLocal[static_cast<std::size_t>(i)].SetIdentity();
            // Gives each local matrix a different value, so the factors are not all plain
            // identities.
            arrLocal[static_cast<std::size_t>(i)].AccessElement(3, 0) = static_cast<TSF32>(i);
        }
        for (auto _ : a_State)
            for (int k = 0; k < g_iInstances; ++k)
            {
                // The root has no parent, so its world matrix is a copy. That leaves 59 products
                // per instance, or 11,800 per iteration for 200 instances.
                arrWorld[0] = arrLocal[0];
                // Ascending order matters: node 5 reads the world matrix of node 2, which has to
                // be finished by then. The parent formula is the one MakeActor uses.
                for (int i = 1; i < g_iNodes; ++i)
                    arrWorld[static_cast<std::size_t>(i)].SetToProduct(arrWorld[static_cast<std::size_t>((i - 1) / 2)],
                                                                       arrLocal[static_cast<std::size_t>(i)]);
                benchmark::DoNotOptimize(arrWorld.data());
            }
    }
    BENCHMARK(BM_Baseline_MatrixProducts);

    // Builds the names once and shares them between the admin's cache and the baseline, so both
    // search the same set.
    std::vector<std::string> const & SortedNames()
    {
        static std::vector<std::string> const s_arrNames = []
        {
            std::vector<std::string> arrNames;
            for (int i = 0; i < g_iNames; ++i)
            {
                char acName[64];
                // Even indices give names such as hu_fight_00000_motion, odd ones
                // hu_walk_00001_motion. The padding to five digits makes text order agree with
                // number order within each group.
                std::snprintf(acName, sizeof(acName), "hu_%s_%05d_motion", i % 2 ? "walk" : "fight", i);
                arrNames.emplace_back(acName);
            }
            // std::lower_bound requires this order. It puts the 5,000 fight names ahead of the
            // 5,000 walk names.
            std::sort(arrNames.begin(), arrNames.end());
            return arrNames;
        }();
        return s_arrNames;
    }

    eCBenchAnimationAdmin & CachedAdmin()
    {
        // The static initializer serves as a run-once guard. Without it, each call of a look-up
        // benchmark would add all 10,000 names again.
        static bool s_bFilled = []
        {
            for (std::string const & strName : SortedNames())
                Admin().AddCacheItem(nullptr, bCString(strName.c_str()), 0);
            // Sorted once after the last insertion, before any look-up uses the cache.
            Admin().SortCache();
            return true;
        }();
        (void)s_bFilled;
        return Admin();
    }

    void BM_Animation2Admin_FindMotionIndex(benchmark::State & a_State)
    {
        eCBenchAnimationAdmin & Admin = CachedAdmin();
        std::vector<bCString>   arrKeys;
        // Every 37th name gives 271 keys spread over the whole range. They are converted to
        // bCString ahead of the timed loop, and one iteration looks up all of them, so the
        // reported time is for 271 searches.
        for (std::size_t i = 0; i < SortedNames().size(); i += 37)
            arrKeys.emplace_back(SortedNames()[i].c_str());
        for (auto _ : a_State)
            for (bCString const & strKey : arrKeys)
                benchmark::DoNotOptimize(Admin.FindMotionIndex(strKey));
    }
    BENCHMARK(BM_Animation2Admin_FindMotionIndex);

    void BM_Animation2Admin_FindNextMotionIndex(benchmark::State & a_State)
    {
        eCBenchAnimationAdmin & Admin = CachedAdmin();
        std::vector<bCString>   arrKeys;
        // Ten characters cut the names to prefixes: hu_fight_00000_motion becomes hu_fight_0 and
        // hu_walk_00001_motion becomes hu_walk_00. Many keys are therefore equal, and each prefix
        // fits a whole run of names.
        for (std::size_t i = 0; i < SortedNames().size(); i += 37)
            arrKeys.emplace_back(SortedNames()[i].substr(0, 10).c_str());
        // Each search starts again from index 0 rather than continuing from the previous hit.
        for (auto _ : a_State)
            for (bCString const & strKey : arrKeys)
                benchmark::DoNotOptimize(Admin.FindNextMotionIndex(0, strKey));
    }
    BENCHMARK(BM_Animation2Admin_FindNextMotionIndex);

    void BM_Baseline_LowerBoundStrings(benchmark::State & a_State)
    {
        std::vector<std::string> const & arrNames = SortedNames();
        std::vector<std::string>         arrKeys;
        // The same step of 37 as in the admin's look-ups, so an iteration covers the same 271
        // names.
        for (std::size_t i = 0; i < arrNames.size(); i += 37)
            arrKeys.push_back(arrNames[i]);
        // A binary search over 10,000 names takes about 14 string comparisons per key.
        for (auto _ : a_State)
            for (std::string const & strKey : arrKeys)
                benchmark::DoNotOptimize(std::lower_bound(arrNames.begin(), arrNames.end(), strKey));
    }
    BENCHMARK(BM_Baseline_LowerBoundStrings);

    void BM_Wrapper_UpdateRenderMatrices(benchmark::State & a_State)
    {
        eCBenchAnimationAdmin & Admin  = ::Admin();
        // The node count equals the number of matrices that the memcpy baseline copies; change
        // both together.
        AnimKit::Actor *        pActor = MakeActor(66);
        eCAnimationActorFactory::RegisterMasterActor(pActor);
        eCMotionActorResource2 Resource;
        eCWrapperTestAccess::SetActor(Resource, pActor);
        AnimKit::ActorInstance * pInstance = Admin.GetActorFactory()->CreateActorInstance(pActor, 1);
        // One update before the loop gives the instance its matrices. The loop then measures the
        // wrapper alone, without moving any motion.
        pInstance->UpdateTransformations(0.0f, true);
        eCWrapper_emfx3ActorInstance Wrapper;
        eCWrapperTestAccess::Attach(Wrapper, &Resource, pInstance);
        TSU32 u32Stamp = 0;
        // The stamp rises before each call, so no two successive calls pass the same value.
        for (auto _ : a_State)
            benchmark::DoNotOptimize(Wrapper.UpdateRenderMatrices(++u32Stamp));
        // The wrapper and the resource are locals that live until the function returns, longer
        // than the instance and the actor. Their pointers are cleared first, so that their
        // destructors do not meet deleted objects.
        eCWrapperTestAccess::Attach(Wrapper, nullptr, nullptr);
        eCWrapperTestAccess::SetActor(Resource, nullptr);
        Admin.GetActorFactory()->ReleaseActorInstance(pInstance);
        AnimKit::GetActorManager()->UnregisterActor(pActor);
        AnimKit::Delete(pActor);
    }
    BENCHMARK(BM_Wrapper_UpdateRenderMatrices);

    void BM_Baseline_Memcpy66Matrices(benchmark::State & a_State)
    {
        std::vector<bCMatrix> arrFrom(66), arrTo(66);
        for (auto _ : a_State)
        {
            // Copies the matrices as raw bytes, the least work that moving 66 of them can take.
            std::memcpy(static_cast<void *>(arrTo.data()), arrFrom.data(), 66 * sizeof(bCMatrix));
            benchmark::DoNotOptimize(arrTo.data());
        }
    }
    BENCHMARK(BM_Baseline_Memcpy66Matrices);
} // namespace
