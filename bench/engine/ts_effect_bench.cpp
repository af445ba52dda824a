// Per-draw effect use on the Direct3D stand-in: 100,000 draws of one pass,
// each setting a parameter and then the same pass number again, so that
// `SetPassNumber` commits; baseline the same draws alternating between the
// technique's two passes, so that each one ends a pass and begins another.
// Both go through the device's effect state manager and caches.

#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/engine/ts_benchdx9device.h"
#include "engine/components/gfx/dx9/ts_dx9effect.h"
#include "engine/components/gfx/ts_gfxeffect.h"

namespace
{
    constexpr TSU32 g_u32Draws = 100000;

    // Both passes compile the same two shaders and differ in their render states, so switching
    // between them changes blending and depth writes. Their order here gives the pass numbers 0
    // and 1 used by Draws(), and "Tint" is looked up by name.
    char const * const g_pcEffect = R"(
float4x4 WorldViewProj;
float4   Tint = {1, 1, 1, 1};

float4 MainVS(float4 pos : POSITION) : POSITION
{
    return mul(pos, WorldViewProj);
}

float4 MainPS() : COLOR
{
    return Tint;
}

technique Draw
{
    pass First
    {
        AlphaBlendEnable = true;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
        ZWriteEnable = false;
        VertexShader = compile vs_2_0 MainVS();
        PixelShader = compile ps_2_0 MainPS();
    }
    pass Second
    {
        AlphaBlendEnable = false;
        ZWriteEnable = true;
        CullMode = CW;
        VertexShader = compile vs_2_0 MainVS();
        PixelShader = compile ps_2_0 MainPS();
    }
}
)";

    // An effect made on the bench device, with its technique open.
    struct SOpenEffect
    {
        // On failure m_pEffect stays null, which callers must test and which turns the destructor
        // into a no-op. A null device takes the same way out.
        explicit SOpenEffect(eCDX9Device * a_pDevice) : m_pDevice(a_pDevice)
        {
            eCAPIEffect * pEffect = nullptr;
            if (!a_pDevice ||
                a_pDevice->CreateEffect(g_pcEffect, static_cast<TSU32>(std::strlen(g_pcEffect)), &pEffect) != 1)
            {
                // A failed call may still have handed out an object, which is released here
                // because the destructor will not see it.
                if (pEffect)
                    pEffect->Release();
                return;
            }
            m_pEffect = static_cast<eCDX9Effect *>(pEffect);
            eSGfxTechniqueDesc Technique;
            m_pEffect->GetTechniqueDescription(0, Technique);
            // May be null when the name is not found; the technique is opened all the same, so
            // Draws() tests this handle separately.
            m_pTint = m_pEffect->GetParameterByName("Tint");
            m_pEffect->SetTechnique(Technique.m_pHandle);
            m_pEffect->BeginTechnique();
        }
        ~SOpenEffect()
        {
            if (!m_pEffect)
                return;
            // Undoes the constructor in reverse: the technique is closed, the device's cached
            // shaders are cleared, and only then is the effect's reference given up.
            m_pEffect->EndTechnique();
            m_pDevice->SetCachedVertexShader(nullptr);
            m_pDevice->SetCachedPixelShader(nullptr);
            m_pEffect->Release();
        }
        // A copy would end the technique and release the effect a second time.
        SOpenEffect(SOpenEffect const &)             = delete;
        SOpenEffect & operator=(SOpenEffect const &) = delete;

        // Borrowed, never released here, so the device must outlive this object.
        eCDX9Device * m_pDevice = nullptr;
        eCDX9Effect * m_pEffect = nullptr;
        void *        m_pTint   = nullptr;
    };

    // The mask picks the pass of each draw: 0 gives 0, 0, 0, ... and 1 gives 0, 1, 0, 1, ...
    void Draws(benchmark::State & a_State, TSU32 a_u32PassMask)
    {
        // Declared before the effect, so it is destroyed after it.
        SBenchDevice Device;
        SOpenEffect  Effect(Device.m_pDevice);
        if (!Effect.m_pEffect || !Effect.m_pTint)
        {
            a_State.SkipWithError("no effect");
            return;
        }
        TSF32 arrTint[4] = {1, 1, 1, 1};
        for (auto _ : a_State)
        {
            for (TSU32 i = 0; i < g_u32Draws; ++i)
            {
                // Runs through 0 to 255 and wraps, so each draw sets a value different from the
                // last one and the parameter has really changed.
                arrTint[0] = static_cast<TSF32>(i & 0xFF);
                Effect.m_pEffect->SetFloatArray(Effect.m_pTint, arrTint, 4);
                benchmark::DoNotOptimize(Effect.m_pEffect->SetPassNumber(i & a_u32PassMask));
            }
        }
        // The rate is draws per second, inverted to seconds per draw: an iteration of 10 ms gives
        // 10 ms / 100,000 = 100 ns, printed as 100n.
        a_State.counters["ns_per_draw"] =
            benchmark::Counter(static_cast<double>(g_u32Draws),
                               benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }

    void BM_Effect_CommitCurrentPass(benchmark::State & a_State)
    {
        Draws(a_State, 0);
    }
    BENCHMARK(BM_Effect_CommitCurrentPass)->Unit(benchmark::kMillisecond);

    void BM_Baseline_Effect_SwitchPasses(benchmark::State & a_State)
    {
        Draws(a_State, 1);
    }
    BENCHMARK(BM_Baseline_Effect_SwitchPasses)->Unit(benchmark::kMillisecond);
} // namespace
