// The particle material's passes: 10,000 draws of one particle material,
// each GetPasses with the ambient light, a directional light and four point
// lights (the two of the object's light set and its two own lights, all the
// records hold) and ExecutePass of its one pass, which writes the lighting
// registers of the shared set every time (particles keep no cache); the
// variants are compiled from the sample project's effect file before the
// timing. Through the mixer onto the Direct3D stand-in. Baseline: a memcpy
// of the set's 30 registers for every pass.

#include <benchmark/benchmark.h>

#include "bench/engine/ts_benchmaterialpasses.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderparticle.h"

namespace
{
    TSU32 ParticleDraws()
    {
        return 10000u / static_cast<TSU32>(c_iSizeScale);
    }

    void BM_ShaderVersionParticle_Passes10k(benchmark::State & a_State)
    {
        g_BenchMaterialPasses<eCShaderParticle>(a_State, eEShaderMaterialVersion_2_0, 1, ParticleDraws());
    }
    BENCHMARK(BM_ShaderVersionParticle_Passes10k)->Unit(benchmark::kMillisecond);

    void BM_Baseline_MemcpyParticleRegisters10k(benchmark::State & a_State)
    {
        g_BenchMemcpyRegisters(a_State, 30, ParticleDraws());
        a_State.SetItemsProcessed(static_cast<std::int64_t>(a_State.iterations()) * ParticleDraws());
    }
    BENCHMARK(BM_Baseline_MemcpyParticleRegisters10k)->Unit(benchmark::kMillisecond);
} // namespace
