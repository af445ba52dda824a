// Skinned drawing's two paths that scale with the data, against plain baselines:
// - BM_HardRenderActor_FillBuffers_50000: filling the GPU form of a
//   50,000-vertex skinned mesh (four influences a vertex, one sub-mesh of 66
//   bones) against memcpy of 50,000 x 72 bytes;
// - BM_HardRenderActor_ChooseMorphTargets_64: choosing the three heaviest
//   of 64 morph targets against std::partial_sort of the 64 weights for the
//   top three.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/components/animation2/ts_animation_hardrenderactor2.h"
#include "platform/emfx/ts_emfx.h"

namespace
{
    constexpr std::uint32_t g_u32SkinVertices = 50000;
    constexpr std::uint32_t g_u32SkinBones    = 66;
    constexpr std::uint32_t g_u32SkinTargets  = 64;

    // The result is a chain of 66 bones under one mesh whose vertices all carry four influences.
    // Nothing in it is random, so every run fills the same buffers. Finalize comes last, once the
    // nodes and the mesh are in place.
    AnimKit::Actor * MakeSkinnedActor()
    {
        auto * pActor = AnimKit::New<AnimKit::Actor>(AnimKit::MemoryCategory_Default);
        // Each bone's parent is the one before it: bone 0 gets parent -1 and is the root, bone 5
        // hangs below bone 4. Every bone but the root sits 3 units along x from its parent.
        for (std::uint32_t n = 0; n < g_u32SkinBones; ++n)
            pActor->AddNode(("bone" + std::to_string(n)).c_str(), static_cast<std::int32_t>(n) - 1,
                            AnimKit::Vec3(n == 0 ? 0.0f : 3.0f, 0.0f, 0.0f));
        auto * pMesh               = AnimKit::New<AnimKit::Mesh>(AnimKit::MemoryCategory_Default);
        pMesh->m_u32NumOrgVertices = g_u32SkinVertices;
        AnimKit::SubMesh Sub;
        Sub.m_u32NumVertices = g_u32SkinVertices;
        for (std::uint32_t v = 0; v < g_u32SkinVertices; ++v)
        {
            // The vertices form a grid 100 wide. The second division is an integer one, so vertex
            // 250 lies at (50, 2, 0).
            pMesh->m_arrPositions.push_back(
                AnimKit::Vec3(static_cast<float>(v % 100), static_cast<float>(v / 100), 0.0f));
            pMesh->m_arrNormals.push_back(AnimKit::Vec3(0.0f, 0.0f, 1.0f));
            pMesh->m_arrTangents.push_back(AnimKit::Vec4{1.0f, 0.0f, 0.0f, 1.0f});
            pMesh->m_arrUVs.push_back(0.5f);
            pMesh->m_arrUVs.push_back(0.5f);
            // Every vertex is its own original vertex, which is why the original count above
            // equals the vertex count.
            pMesh->m_arrOrgVertices.push_back(v);
            AnimKit::SkinInfluence aFour[4];
            // The four weights of 0.25 sum to 1, and steps of 17 keep the four bones distinct
            // modulo 66. Vertex 60 gets bones 60, 11, 28 and 45.
            for (std::uint32_t k = 0; k < 4; ++k)
                aFour[k] = AnimKit::SkinInfluence{0.25f, (v + 17 * k) % g_u32SkinBones};
            pMesh->AddInfluences(aFour, 4);
        }
        // Triangles share no vertices. The bound t + 2 stops at t = 49995, which gives 16,666
        // triangles and 49,998 indices; the last two vertices belong to no triangle.
        for (std::uint32_t t = 0; t + 2 < g_u32SkinVertices; t += 3)
            for (std::uint32_t i = 0; i < 3; ++i)
                pMesh->m_arrIndices.push_back(t + i);
        // The index count is read from the mesh, so this has to follow the loop that fills the
        // indices.
        Sub.m_u32NumIndices = static_cast<std::uint32_t>(pMesh->m_arrIndices.size());
        // The bone list is the identity: entry b names node b, and all 66 nodes used by the
        // influences are in it.
        for (std::uint32_t b = 0; b < g_u32SkinBones; ++b)
            Sub.m_arrBones.push_back(b);
        pMesh->m_arrSubMeshes.push_back(Sub);
        pActor->SetMesh(0, 0, pMesh);
        pActor->Finalize();
        return pActor;
    }

    void BM_HardRenderActor_FillBuffers_50000(benchmark::State & a_State)
    {
        // The library may call this function several times while it settles on an iteration count.
        // The static keeps the costly build to one, outside the timed loop.
        static AnimKit::Actor * const                           s_pActor = MakeSkinnedActor();
        std::vector<eCAnimation_HardRenderActor2::eSHardVertex> arrVertices(g_u32SkinVertices);
        // FillBuffers gets bare pointers, so both arrays must already have room for every vertex
        // and index of the mesh.
        std::vector<TSU32> arrIndices(s_pActor->GetLod(0).m_pMesh->GetNumIndices());
        for (auto _ : a_State)
        {
            // The hook is made anew in each iteration, so its construction and destruction are
            // part of the measured time.
            eCAnimation_HardRenderActor2 Hook;
            benchmark::DoNotOptimize(Hook.FillBuffers(arrVertices.data(), arrIndices.data(), *s_pActor, 0));
            benchmark::ClobberMemory();
        }
    }
    BENCHMARK(BM_HardRenderActor_FillBuffers_50000);

    void BM_Baseline_Memcpy50000HardVertices(benchmark::State & a_State)
    {
        std::vector<unsigned char> arrFrom(g_u32SkinVertices * 72, 1), arrTo(g_u32SkinVertices * 72);
        for (auto _ : a_State)
        {
            std::memcpy(arrTo.data(), arrFrom.data(), arrTo.size());
            benchmark::ClobberMemory();
        }
    }
    BENCHMARK(BM_Baseline_Memcpy50000HardVertices);

    std::vector<TSF32> SkinMorphWeights()
    {
        std::vector<TSF32> arrWeights(g_u32SkinTargets);
        // 37 is odd, so t * 37 modulo 64 takes each value from 0 to 63 once and no two weights
        // tie. Target 1 gets 37/64, and the three heaviest are targets 19, 38 and 57 with 63/64,
        // 62/64 and 61/64.
        for (std::uint32_t t = 0; t < g_u32SkinTargets; ++t)
            arrWeights[t] = static_cast<TSF32>((t * 37u) % 64u) / 64.0f;
        return arrWeights;
    }

    void BM_HardRenderActor_ChooseMorphTargets_64(benchmark::State & a_State)
    {
        std::vector<TSF32> const arrWeights = SkinMorphWeights();
        for (auto _ : a_State)
        {
            TSU32 au32Target[3];
            TSF32 afWeight[3];
            eCAnimation_HardRenderActor2::ChooseMorphTargets(arrWeights.data(), g_u32SkinTargets, au32Target, afWeight);
            benchmark::DoNotOptimize(au32Target);
            benchmark::DoNotOptimize(afWeight);
        }
    }
    BENCHMARK(BM_HardRenderActor_ChooseMorphTargets_64);

    void BM_Baseline_PartialSortTopThreeOf64(benchmark::State & a_State)
    {
        std::vector<TSF32> const arrWeights = SkinMorphWeights();
        std::vector<TSF32>       arrWork(g_u32SkinTargets);
        for (auto _ : a_State)
        {
            // partial_sort reorders its input, so each iteration starts from a fresh copy;
            // otherwise later ones would sort an array already led by its top three. The copy is
            // timed, and the result holds weights without their target indices.
            std::copy(arrWeights.begin(), arrWeights.end(), arrWork.begin());
            std::partial_sort(arrWork.begin(), arrWork.begin() + 3, arrWork.end(), std::greater<TSF32>());
            benchmark::DoNotOptimize(arrWork.data());
        }
    }
    BENCHMARK(BM_Baseline_PartialSortTopThreeOf64);
} // namespace
