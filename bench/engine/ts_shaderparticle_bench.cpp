// The particle material's passes: 10,000 draws of one particle material,
// each GetPasses with the ambient light, a directional light and four point
// lights (the two of the object's light set and its two own lights, all the
// records hold) and ExecutePass of its one pass, which writes the lighting
// registers of the shared set every time (particles keep no cache); the
// variants are compiled from the sample project's effect file before the
// timing. Through the mixer onto the Direct3D stand-in. Baseline: a memcpy
// of the set's 30 registers for every pass.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/engine/ts_benchmaterialpasses.h"
#include "bench/ts_benchscale.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderparticle.h"

namespace
{
    TSU32 ParticleDraws()
    {
        return 10000u / static_cast<TSU32>(c_iSizeScale);
    }

    void BM_ShaderVersionParticle_Passes10k(benchmark::State & a_State)
    {
        SBenchMaterialPassScene<eCShaderParticle> Scene(eEShaderMaterialVersion_2_0, 1);
        if (!Scene.Ready(a_State))
            return;
        TSU64 u64Passes = 0;
        TSU64 u64Calls  = 0;
        for (auto _ : a_State)
        {
            TSU64 const u64Before = g_BenchDeviceCalls();
            for (TSU32 i = 0; i < ParticleDraws(); ++i)
                u64Passes += static_cast<TSU64>(Scene.Draw());
            u64Calls += g_BenchDeviceCalls() - u64Before;
        }
        double const dDraws             = static_cast<double>(a_State.iterations()) * ParticleDraws();
        a_State.counters["passes/draw"] = static_cast<double>(u64Passes) / dDraws;
        a_State.counters["calls/pass"]  = static_cast<double>(u64Calls) / static_cast<double>(u64Passes);
        a_State.SetItemsProcessed(static_cast<std::int64_t>(dDraws));
    }
    BENCHMARK(BM_ShaderVersionParticle_Passes10k)->Unit(benchmark::kMillisecond);

    void BM_Baseline_MemcpyParticleRegisters10k(benchmark::State & a_State)
    {
        TSU32 const            u32Registers = 30;
        std::vector<bCVector4> arrSource(u32Registers, bCVector4(1.0f, 2.0f, 3.0f, 4.0f));
        std::vector<bCVector4> arrDevice(u32Registers);
        for (auto _ : a_State)
        {
            for (TSU32 i = 0; i < ParticleDraws(); ++i)
            {
                arrSource[i % u32Registers][0] = static_cast<TSF32>(i);
                std::memcpy(arrDevice.data(), arrSource.data(), u32Registers * sizeof(bCVector4));
                benchmark::DoNotOptimize(arrDevice.data());
            }
            benchmark::ClobberMemory();
        }
        a_State.SetItemsProcessed(static_cast<std::int64_t>(a_State.iterations()) * ParticleDraws());
    }
    BENCHMARK(BM_Baseline_MemcpyParticleRegisters10k)->Unit(benchmark::kMillisecond);
} // namespace
