// The collision-shape event filter over a touch of 64 shape pairs, each of
// one patch of two points, the group on the last shape and the material on
// the first: both walks run over every shape, patch and point of the
// contact stream (BM_StateGraphFilter_CollisionShape64). Baseline: the same
// two walks over a std::vector of 64 pairs of (group, material, patches,
// points) (BM_Baseline_ShapePairWalk64).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/components/physics/admin/ts_contactiterator.h"
#include "game/stategraph/ts_stategrapheventfilter.h"
#include "platform/physx/ts_physx.h"
#include "platform/physx/ts_physxcontrol.h"

namespace
{
    // Times the collision-shape filter on a contact stream written word by word, so no simulation
    // step is needed. The setup creates real shapes in a PhysX scene, puts their addresses into
    // the stream and hands an iterator over it to each FilterEvent call. The stream holds raw
    // shape pointers, so the scene has to live until the loop is done. The baseline puts its
    // matches at the same two positions of a plain vector and shares the pair count.
    constexpr int s_iFilterPairs = 64;

    // Sends the SDK's memory requests to the C heap. The SDK is given its address, so the object
    // must outlive the SDK.
    class CSGFilterBenchAllocator : public NxUserAllocator
    {
    public:
        void * mallocDEBUG(size_t a_uSize, char const *, int) override { return std::malloc(a_uSize); }
        void * malloc(size_t a_uSize) override { return std::malloc(a_uSize); }
        void * realloc(void * a_pBlock, size_t a_uSize) override { return std::realloc(a_pBlock, a_uSize); }
        void   free(void * a_pBlock) override { std::free(a_pBlock); }
    };

    void BM_StateGraphFilter_CollisionShape64(benchmark::State & a_State)
    {
        PhysXTest_Reset();
        PhysXTest_RunSynchronously(true);
        CSGFilterBenchAllocator Allocator;
        NxPhysicsSDK *          pSDK =
            NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &Allocator, nullptr, NxPhysicsSDKDesc(), nullptr);
        if (!pSDK)
        {
            a_State.SkipWithError("no physics SDK");
            return;
        }
        NxScene * pScene = pSDK->createScene(NxSceneDesc());
        // Only the addresses matter: they become the actors' userData and, cast, the entity
        // pointers given to FilterEvent, so the two sides compare equal.
        int       iSelf = 0, iOther = 0;
        // Creates an actor with a single sphere and returns that sphere; index 0 is valid because
        // exactly one shape is pushed.
        auto      Shape = [&](void * a_pEntity, int a_iGroup, int a_iMaterial)
        {
            NxSphereShapeDesc Sphere;
            Sphere.radius = 0.5f;
            NxActorDesc Actor;
            Actor.pushShape(&Sphere);
            NxActor * pActor = pScene->createActor(Actor);
            pActor->userData = a_pEntity;
            NxShape * pShape = pActor->getShapes()[0];
            pShape->setGroup(static_cast<NxCollisionGroup>(a_iGroup));
            // Index 0 is PhysX's default material, so the engine's values are stored one higher: 0
            // becomes 1.
            pShape->setMaterial(static_cast<NxMaterialIndex>(a_iMaterial + 1));
            return pShape;
        };
        NxShape *          pSelf = Shape(&iSelf, eEShapeGroup_Dynamic, eEShapeMaterial_Metal);
        std::vector<NxU32> arrStream;
        auto               Put        = [&](NxU32 a_u32Word) { arrStream.push_back(a_u32Word); };
        auto               PutPointer = [&](void const * a_pPointer)
        {
            // Widening to 64 bits first keeps the shift by 32 defined where pointers have 32 bits.
            // The low word goes first: 0x512345678 is written as 0x12345678, then 0x5.
            std::uint64_t const u64 = reinterpret_cast<std::uintptr_t>(a_pPointer);
            Put(NxU32(u64));
            Put(NxU32(u64 >> 32));
        };
        Put(NxU32(s_iFilterPairs));
        for (int i = 0; i < s_iFilterPairs; ++i)
        {
            // Pair 63 alone has the door group and pair 0 alone has wood, so no single pair meets
            // both criteria.
            int const iGroup    = i == s_iFilterPairs - 1 ? eEShapeGroup_Door : eEShapeGroup_Static;
            int const iMaterial = i == 0 ? eEShapeMaterial_Wood : eEShapeMaterial_Stone;
            PutPointer(pSelf);
            PutPointer(Shape(&iOther, iGroup, iMaterial));
            // A pair takes 17 words: four for the pointers, the patch count, three zeros, the
            // point count and eight zeros. With the leading pair count the stream is 1 + 64 * 17 =
            // 1089 words long.
            Put(1);
            for (int k = 0; k < 3; ++k)
                Put(0);
            Put(2);
            for (int k = 0; k < 8; ++k)
                Put(0);
        }
        NxContactPair Pair;
        // Taken after the last Put, since a growing vector may move its storage and leave this
        // pointer dangling.
        Pair.stream = arrStream.data();
        eCContactIterator                     Contacts(Pair);
        gCStateGraphEventFilterCollisionShape Filter;
        Filter.AccessGroup()    = eEShapeGroup_Door;
        Filter.AccessMaterial() = eEShapeMaterial_Wood;
        auto * pSelfEntity      = reinterpret_cast<eCEntity *>(&iSelf);
        auto * pOtherEntity     = reinterpret_cast<eCEntity *>(&iOther);
        for (auto _ : a_State)
            benchmark::DoNotOptimize(
                Filter.FilterEvent(gEStateGraphEventType_Touch, pSelfEntity, pOtherEntity, &Contacts));
        // The scene goes before the SDK that created it, and the shapes named in the stream go
        // with it.
        pSDK->releaseScene(*pScene);
        pSDK->release();
        PhysXTest_Reset();
    }
    BENCHMARK(BM_StateGraphFilter_CollisionShape64);

    struct SSGBenchPair
    {
        int iGroup;
        int iMaterial;
        int iPatches;
        int iPoints;
    };

    void BM_Baseline_ShapePairWalk64(benchmark::State & a_State)
    {
        std::vector<SSGBenchPair> arrPairs;
        // Pair 0 is {1, 1, 1, 2}, pair 63 is {20, 4, 1, 2} and those between are {1, 4, 1, 2}.
        for (int i = 0; i < s_iFilterPairs; ++i)
            arrPairs.push_back({i == s_iFilterPairs - 1 ? 20 : 1, i == 0 ? 1 : 4, 1, 2});
        benchmark::DoNotOptimize(arrPairs.data());
        // Goes on after a match, so each walk counts all 64 * 2 = 128 points wherever the match
        // lies.
        auto Walk = [&arrPairs](auto a_fnMatches)
        {
            bool bFound  = false;
            int  iPoints = 0;
            for (SSGBenchPair const & Pair : arrPairs)
            {
                if (a_fnMatches(Pair))
                    bFound = true;
                for (int p = 0; p < Pair.iPatches; ++p)
                    for (int k = 0; k < Pair.iPoints; ++k)
                        benchmark::DoNotOptimize(++iPoints);
            }
            return bFound;
        };
        for (auto _ : a_State)
        {
            // The second walk runs because the first one finds group 20 in the last pair; an
            // iteration therefore counts 256 points.
            bool const bPass = Walk([](SSGBenchPair const & a_Pair) { return a_Pair.iGroup == 20; }) &&
                               Walk([](SSGBenchPair const & a_Pair) { return a_Pair.iMaterial == 1; });
            benchmark::DoNotOptimize(bPass);
        }
    }
    BENCHMARK(BM_Baseline_ShapePairWalk64);
} // namespace
