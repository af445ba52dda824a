// The default material's pass loop: 10,000 draws of one default material,
// each GetPasses with a directional light and four point lights (the two
// of the object's light set and its two own lights, all the records hold)
// and ExecutePass of every pass it gives (two: three point lights with the
// directional light, then one additive), with the lighting constants'
// cache on; the variants are compiled from the sample project's effect
// file before the timing. Through the mixer onto the Direct3D stand-in.
// Baseline: a memcpy of the 24 lighting registers for every pass.

#include <benchmark/benchmark.h>

#include "bench/engine/ts_benchmaterialpasses.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderdefault.h"

namespace
{
    TSU32 Draws()
    {
        return 10000u / static_cast<TSU32>(c_iSizeScale);
    }

    void BM_ShaderVersionDefault_PassLoop10k(benchmark::State & a_State)
    {
        g_BenchMaterialPasses<eCShaderDefault>(a_State, eEShaderMaterialVersion_3_0, 2, Draws());
    }
    BENCHMARK(BM_ShaderVersionDefault_PassLoop10k)->Unit(benchmark::kMillisecond);

    void BM_Baseline_MemcpyLightingRegisters10k(benchmark::State & a_State)
    {
        g_BenchMemcpyRegisters(a_State, 24, Draws() * 2);
        a_State.SetItemsProcessed(static_cast<std::int64_t>(a_State.iterations()) * Draws());
    }
    BENCHMARK(BM_Baseline_MemcpyLightingRegisters10k)->Unit(benchmark::kMillisecond);
} // namespace
