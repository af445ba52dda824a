// The per-frame time of the animated texture-coordinate sources: SetTime
// of 1,000 timed elements (scrollers, oscillators and rotators in turn,
// each holding its registers in a vertex pool of its own), as the admin
// hands every timed element the frame's time. Baseline: 1,000 × (std::sin
// + std::floor) in the same run.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/ts_benchscale.h"
#include "engine/components/shadermaterial/admin/ts_shaderconstantpool.h"
#include "engine/components/shadermaterial/admin/ts_shadersamplerpool.h"
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrcoscillator.h"
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrcrotator.h"
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrcscroller.h"

namespace
{
    TSU32 TimedElements()
    {
        return 1000u / static_cast<TSU32>(c_iSizeScale);
    }

    struct STimedSources
    {
        STimedSources()
        {
            for (TSU32 i = 0; i < TimedElements(); ++i)
            {
                eCTexCoordSrcBase * pSource = nullptr;
                switch (i % 3)
                {
                case 0:
                    pSource = static_cast<eCTexCoordSrcBase *>(eCTexCoordSrcScroller::CreateObject());
                    break;
                case 1:
                    pSource = static_cast<eCTexCoordSrcBase *>(eCTexCoordSrcOscillator::CreateObject());
                    break;
                default:
                    pSource = static_cast<eCTexCoordSrcBase *>(eCTexCoordSrcRotator::CreateObject());
                    break;
                }
                m_arrPools.emplace_back(new eCShaderConstantPool(eCShaderConstantRegisters::EKind_Vertex));
                m_arrPools.back()->Create(bCString("g_vShaderData"), 232, 20, 0);
                pSource->UpdateShaderConstants(*m_arrPools.back(), m_Pixel, m_Samplers);
                m_arrSources.push_back(pSource);
            }
        }
        ~STimedSources()
        {
            for (eCTexCoordSrcBase * pSource : m_arrSources)
                pSource->ReleaseReference();
            for (eCShaderConstantPool * pPool : m_arrPools)
                delete pPool;
        }
        STimedSources(STimedSources const &)             = delete;
        STimedSources & operator=(STimedSources const &) = delete;

        std::vector<eCTexCoordSrcBase *>    m_arrSources;
        std::vector<eCShaderConstantPool *> m_arrPools;
        eCShaderConstantPool                m_Pixel{eCShaderConstantRegisters::EKind_Pixel};
        eCShaderSamplerPool                 m_Samplers;
    };

    void BM_TexCoordSrc_SetTime1000(benchmark::State & a_State)
    {
        STimedSources Sources;
        TSF32         fSeconds = 0.0f;
        for (auto _ : a_State)
        {
            fSeconds += 0.016f;
            for (eCTexCoordSrcBase * pSource : Sources.m_arrSources)
                pSource->SetTime(fSeconds);
            benchmark::DoNotOptimize(Sources.m_arrPools.front()->GetRegister(232));
        }
        a_State.SetItemsProcessed(static_cast<std::int64_t>(a_State.iterations()) * TimedElements());
    }
    BENCHMARK(BM_TexCoordSrc_SetTime1000)->Unit(benchmark::kMicrosecond);

    void BM_Baseline_SinFloor1000(benchmark::State & a_State)
    {
        std::vector<float> arrOut(TimedElements());
        float              fSeconds = 0.0f;
        for (auto _ : a_State)
        {
            fSeconds += 0.016f;
            for (TSU32 i = 0; i < TimedElements(); ++i)
                arrOut[i] = std::sin(fSeconds * static_cast<float>(i)) + std::floor(fSeconds + static_cast<float>(i));
            benchmark::DoNotOptimize(arrOut.data());
        }
        a_State.SetItemsProcessed(static_cast<std::int64_t>(a_State.iterations()) * TimedElements());
    }
    BENCHMARK(BM_Baseline_SinFloor1000)->Unit(benchmark::kMicrosecond);
} // namespace
