// The billboard module's frame queue: 2,000 opaque sets of 1 to 4 quads
// over 16 materials queued and drawn, against a stable sort of the same
// keys and a copy of the same quads.
//
// - BM_Billboards_Queue2000: RenderBillboard for each set, then
//   RenderBillboards (sort, packing into batches, one draw per run).
// - BM_Baseline_StableSortBillboardKeys: std::stable_sort of 2,000
//   (material, texture, light set, switch) keys and a memcpy of the quads.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bench/engine/ts_benchdx9device.h"
#include "bench/engine/ts_benchresourcestate.h"
#include "engine/components/environment/ts_billboard.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderbase.h"
#include "engine/components/shadermaterial/objects/version/ts_shaderversionbase.h"

namespace
{
    // Dividing the sets by the materials gives 125 sets for each of the 16 materials, the number
    // that can share one material's run after sorting.
    constexpr TSI32 g_iBillboardBenchSets      = 2000;
    constexpr TSI32 g_iBillboardBenchMaterials = 16;

    // One pass a draw, nothing else.
    class eCBillboardBenchShader : public eCShaderBase
    {
        TS_DECLARE_PROPERTYOBJECT(eCBillboardBenchShader, eCShaderBase)

    public:
        // Adds one pass and reports success for whatever mesh, light or lightmap setting is asked
        // for, so the shader adds next to no cost of its own to the measured draws.
        bool OnGetPasses(bTValArray<eSShaderMaterialPass> & a_arrPasses, TSI32, eSShaderMaterialIllumination *,
                         eEShaderMaterialLightmapCombi, bool, TSU8) override
        {
            a_arrPasses.AddNew();
            return true;
        }
        bool ExecutePass(TSI32) override { return true; }
    };

    // Everything both billboard benchmarks need: device, materials, filled sets and the module
    // that draws them. The baseline builds it too, so that both work on the same sets in the same
    // order.
    struct SBillboardBenchScene
    {
        SBillboardBenchScene()
        {
            // Without a device the constructor stops here. m_pAdmin stays null and m_bReady false,
            // which Ready and the destructor both check.
            if (!m_Device.m_pDevice)
                return;
            // The device has to be in place before the shaders, materials and the admin below are
            // set up; the destructor takes it out again last.
            eCBenchGfxContexts::SetDevice(m_Device.m_pDevice);
            for (eCMaterialResource2 & Material : m_arrMaterials)
            {
                eCBillboardBenchShader * pShader = new eCBillboardBenchShader;
                Material.SetShader(pShader);
                // Gives back the creating reference once the material has the shader, so the scene
                // has no shader to release itself.
                pShader->ReleaseReference();
                // No file stands behind these materials, so their state is set to loaded by hand.
                eCResource2TestAccess::SetState(Material, eEResourceState_Loaded);
            }
            for (TSI32 i = 0; i < g_iBillboardBenchSets; ++i)
            {
                m_arrSets.push_back(std::make_unique<eCBillboard>());
                eCBillboard & Set    = *m_arrSets.back();
                // The quad count cycles 1, 4, 3, 2: i = 1 gives 1 + 7 % 4 = 4 and i = 2 gives 1 +
                // 14 % 4 = 3. That averages 2.5, so the 2,000 sets hold 5,000 quads.
                TSI32 const   iQuads = 1 + (i * 7) % 4;
                Set.SetBillboardCount(iQuads);
                for (TSI32 q = 0; q < iQuads; ++q)
                    Set.SetBillboard(q, bCVector(static_cast<TSF32>(i), static_cast<TSF32>(q), 50.0f),
                                     bCVector2(1.0f, 1.0f), 0.0f);
                // 5 and 16 share no factor, so the index visits the 16 materials in the order 0,
                // 5, 10, 15, 4 and so on before it repeats. Neighbouring sets differ in material,
                // which leaves the sort real work to do.
                Set.SetMaterial(&m_arrMaterials[(i * 5) % g_iBillboardBenchMaterials]);
            }
            m_pAdmin = new eCBillboardAdmin;
            // Both conditions count: the admin may start and still have no visual to draw with,
            // and then the benchmark is skipped.
            m_bReady = m_pAdmin->PostInitialize() == bEResult_Ok && m_pAdmin->GetVisual();
        }
        // Takes things down in the reverse order of use: the admin, which was handed pointers to
        // the sets, goes first, then the sets, which point at the materials, then the materials'
        // data. The device is taken out of the context after that, and m_Device itself goes last
        // of the members.
        ~SBillboardBenchScene()
        {
            if (m_pAdmin)
            {
                m_pAdmin->Shutdown();
                m_pAdmin->ReleaseReference();
            }
            m_arrSets.clear();
            for (eCMaterialResource2 & Material : m_arrMaterials)
                Material.OnUnloadData();
            eCBenchGfxContexts::SetDevice(nullptr);
        }
        bool Ready(benchmark::State & a_State)
        {
            if (!m_bReady)
                a_State.SkipWithError("no device or no billboard buffers");
            return m_bReady;
        }

        // Declared first, so it is made before the materials and destroyed after them. Keep it at
        // the top.
        SBenchDevice                              m_Device;
        eCMaterialResource2                       m_arrMaterials[g_iBillboardBenchMaterials];
        std::vector<std::unique_ptr<eCBillboard>> m_arrSets;
        eCBillboardAdmin *                        m_pAdmin = nullptr;
        bool                                      m_bReady = false;
    };

    void BM_Billboards_Queue2000(benchmark::State & a_State)
    {
        SBillboardBenchScene Scene;
        if (!Scene.Ready(a_State))
            return;
        for (auto _ : a_State)
        {
            // The sets are queued anew in every iteration, so the measured time covers queueing as
            // well as sorting, packing and drawing.
            for (auto const & pSet : Scene.m_arrSets)
                Scene.m_pAdmin->RenderBillboard(pSet.get(), nullptr, eEShaderMaterialBlendMode_Normal, 0, false, 1.0f);
            benchmark::DoNotOptimize(Scene.m_pAdmin->RenderBillboards());
        }
        // Read once after the loop, so it is the count of the last RenderBillboards and not a sum
        // over the iterations.
        a_State.counters["draws"] = static_cast<double>(Scene.m_pAdmin->GetLastDrawCount());
    }
    BENCHMARK(BM_Billboards_Queue2000)->Unit(benchmark::kMicrosecond);

    void BM_Baseline_StableSortBillboardKeys(benchmark::State & a_State)
    {
        SBillboardBenchScene Scene;
        if (!Scene.Ready(a_State))
            return;
        // Four words compared in order, with the set carried along. The scene gives its sets a
        // material and nothing else for the key, so the last three words are 0 here and the first
        // one decides.
        struct SKey
        {
            std::uintptr_t m_arrKey[4];
            eCBillboard *  m_pSet;
        };
        std::vector<SKey> arrKeys;
        TSI32             iQuads = 0;
        for (auto const & pSet : Scene.m_arrSets)
        {
            arrKeys.push_back({{reinterpret_cast<std::uintptr_t>(pSet->GetMaterial()), 0, 0, 0}, pSet.get()});
            iQuads += pSet->GetBillboardCount();
        }
        // Sized once for the quads of all sets, so the copies below fill it exactly and the loop
        // does not allocate for it.
        std::vector<eCBillboard::eSBillboardMesh> arrOut(static_cast<size_t>(iQuads));
        std::vector<SKey>                         arrWork;
        for (auto _ : a_State)
        {
            // Starts again from the unsorted keys; without this, later iterations would sort a
            // sorted array. The copy is part of the measured time, but reuses the memory of the
            // first one.
            arrWork = arrKeys;
            std::stable_sort(arrWork.begin(), arrWork.end(),
                             [](SKey const & a_A, SKey const & a_B) {
                                 return std::lexicographical_compare(a_A.m_arrKey, a_A.m_arrKey + 4, a_B.m_arrKey,
                                                                     a_B.m_arrKey + 4);
                             });
            // Running position in quads, not bytes. Material 0 has the sets 0, 16, 32 and so on,
            // with 1 quad each, so its 125 sets fill places 0 to 124; the sets of material 1 (13,
            // 29 and so on) have 4 quads each and move it on by 4.
            size_t uAt = 0;
            for (SKey const & Key : arrWork)
            {
                size_t const uCount = static_cast<size_t>(Key.m_pSet->GetBillboardCount());
                std::memcpy(static_cast<void *>(&arrOut[uAt]), &Key.m_pSet->GetMeshes()[0],
                            uCount * sizeof(eCBillboard::eSBillboardMesh));
                uAt += uCount;
            }
            benchmark::DoNotOptimize(arrOut.data());
        }
    }
    BENCHMARK(BM_Baseline_StableSortBillboardKeys)->Unit(benchmark::kMicrosecond);
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT(eCBillboardBenchShader, eCShaderBase)
