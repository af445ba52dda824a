// The effect filter's per-technique uploads (40 records, 20 of them
// engine-valued, and 4 attached inputs) against 40 plain uploads of the
// same bytes into the stand-in effect; and the record factory over a
// 200-parameter effect against the stand-in's own walk over the parameter
// descriptions.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/engine/ts_benchdx9device.h"
#include "engine/app/ts_application.h"
#include "engine/components/environment/ts_weatheradmin.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfxcontext.h"
#include "engine/components/gfx/ts_gfxeffect.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/imagefilter/ts_imageeffectparam.h"
#include "engine/components/imagefilter/ts_imagefilteradmin.h"
#include "engine/components/imagefilter/ts_imagefiltereffect.h"
#include "engine/components/imagefilter/ts_imagefiltertexture.h"
#include "engine/core/ts_componenttable.h"

namespace
{
    class CBenchEffectFilterContexts : public eCGfxContextAdmin
    {
    public:
        static void SetDevice(eCAPIDevice * a_pDevice) { ms_pAPIDevice = a_pDevice; }
    };

    class eCBenchEffectFilterApplication : public eCApplication
    {
    public:
        static void SetInitialised(TSBool a_bInitialised) { ms_bInitialised = a_bInitialised; }
    };

    // 20 plain float4 records, 10 "TIME" and 10 "BLOOMTHRESHOLD" records and
    // four inputs, all read by the one technique.
    std::string EffectFilterBenchText()
    {
        // strText collects the declarations and strSum the shader body. What is declared is also
        // added to vSum, so that the compiled technique really reads it.
        std::string strText, strSum = "float4 vSum = 0;\n";
        for (int i = 0; i < 20; ++i)
        {
            strText += "float4 Plain" + std::to_string(i) + " = {1, 2, 3, 4};\n";
            strSum += "vSum += Plain" + std::to_string(i) + ";\n";
        }
        for (int i = 0; i < 20; ++i)
        {
            // Engine0 to Engine9 carry TIME, Engine10 to Engine19 BLOOMTHRESHOLD. With the 20
            // plain ones they make up the 40 records the benchmarks check for; the textures below
            // count as inputs instead.
            strText += "float Engine" + std::to_string(i) + (i < 10 ? " : TIME;\n" : " : BLOOMTHRESHOLD;\n");
            strSum += "vSum += Engine" + std::to_string(i) + ";\n";
        }
        for (int i = 0; i < 4; ++i)
        {
            std::string const strIndex = std::to_string(i);
            strText += "texture Input" + strIndex + " : TEXTURE" + strIndex + ";\nsampler2D Sampler" + strIndex +
                       " = sampler_state { Texture = <Input" + strIndex + ">; };\n";
            strSum += "vSum += tex2D(Sampler" + strIndex + ", uv);\n";
        }
        // The 20 float4 and 20 float constants take a register apiece, 40 in all. That is more
        // than the 32 float constant registers of ps_2_0, so a lower profile would not compile
        // this shader.
        return strText + "float4 MainPS(float2 uv : TEXCOORD0) : COLOR\n{\n" + strSum +
               "return vSum;\n}\ntechnique Main { pass P0 { PixelShader = compile ps_3_0 MainPS(); } }\n";
    }

    std::string EffectFilterBenchText200()
    {
        std::string strText, strSum = "float4 vSum = 0;\n";
        for (int i = 0; i < 200; ++i)
        {
            strText += "float4 P" + std::to_string(i) + " = {1, 0, 0, 1};\n";
            // The shader reads only P0 to P7, which keeps it small enough for ps_2_0. The other
            // 192 are still parameters of the effect, and it is the full 200 that the benchmarks
            // walk over.
            if (i < 8)
                strSum += "vSum += P" + std::to_string(i) + ";\n";
        }
        return strText + "float4 MainPS() : COLOR\n{\n" + strSum +
               "return vSum;\n}\ntechnique Main { pass P0 { PixelShader = compile ps_2_0 MainPS(); } }\n";
    }

    // The device, the graphics module, a weather and an effect filter over
    // the given effect text, its inputs fed by texture filters.
    struct SEffectFilterScene
    {
        explicit SEffectFilterScene(std::string const & a_strText)
        {
            if (!m_Device.m_pDevice)
                return;
            eCBenchEffectFilterApplication::SetInitialised(TSTrue);
            CBenchEffectFilterContexts::SetDevice(m_Device.m_pDevice);
            m_pGfx = new eCGfxAdmin;
            g_RegisterEngineComponent(*m_pGfx, "eCGfxAdmin");
            m_pAdmin = new eCImageFilterAdmin;
            // The weather instance is a member of this scene, so the destructor has to clear the
            // pointer before m_Weather is destroyed.
            eCWeatherAdmin::SetInstance(&m_Weather);
            m_pEffect = new eCGfxEffect;
            // An effect that does not compile leaves m_pFilter null but m_pEffect set. The
            // benchmarks test m_pFilter before using it, and the destructor releases the two
            // independently.
            if (m_pEffect->Create(a_strText.data(), static_cast<TSU32>(a_strText.size())) != bEResult_Ok)
                return;
            m_pFilter = static_cast<eCImageFilterEffect *>(eCImageFilterEffect::CreateObject());
            // Has to come before the loop below, which asks the filter for its input count: the
            // inputs follow from the textures the effect declares.
            m_pFilter->SetEffect(m_pEffect);
            eCGfxShared::eSGfxLayersDesc Desc;
            Desc.m_u32Width     = 8;
            Desc.m_u32Height    = 8;
            Desc.m_u32MipLevels = 1;
            Desc.m_enuFormat    = eCGfxShared::eEColorFormat_A8R8G8B8;
            Desc.m_enuPool      = eCGfxShared::eEPoolType_Managed;
            for (TSI32 i = 0; i < m_pFilter->GetInputCount(); ++i)
            {
                eCGfxImageData * pImage = new eCGfxImageData;
                pImage->Create(Desc);
                auto * pSource = static_cast<eCImageFilterTexture *>(eCImageFilterTexture::CreateObject());
                pSource->SetTexture(pImage);
                // The creation reference is dropped once pSource has the image, whereas the
                // reference to pSource itself is kept in m_arrSources until the destructor.
                pImage->ReleaseReference();
                m_pFilter->SetInputAt(i, pSource, 0);
                m_arrSources.push_back(pSource);
            }
        }
        ~SEffectFilterScene()
        {
            if (m_pFilter)
            {
                // The teardown goes from user to used: links first, then the filter, its sources
                // and the effect, and after those the weather, the admin and the graphics module.
                m_pFilter->DisconnectAllInputs();
                m_pFilter->ReleaseReference();
            }
            for (eCImageFilterTexture * pSource : m_arrSources)
            {
                pSource->SetTexture(nullptr);
                pSource->ReleaseReference();
            }
            if (m_pEffect)
                m_pEffect->ReleaseReference();
            eCWeatherAdmin::SetInstance(nullptr);
            if (m_pAdmin)
            {
                m_pAdmin->Shutdown();
                m_pAdmin->ReleaseReference();
            }
            // Cleared before the graphics module is released, because the device belongs to
            // m_Device and is not the module's to tear down.
            CBenchEffectFilterContexts::SetDevice(nullptr);
            if (m_pGfx)
                m_pGfx->ReleaseReference();
            eCBenchEffectFilterApplication::SetInitialised(TSFalse);
        }
        SEffectFilterScene(SEffectFilterScene const &)             = delete;
        SEffectFilterScene & operator=(SEffectFilterScene const &) = delete;

        // Members are destroyed in reverse order of declaration, so the device outlives m_Weather
        // and goes last.
        SBenchDevice                        m_Device;
        eCGfxAdmin *                        m_pGfx   = nullptr;
        eCImageFilterAdmin *                m_pAdmin = nullptr;
        eCWeatherAdmin                      m_Weather;
        eCGfxEffect *                       m_pEffect = nullptr;
        eCImageFilterEffect *               m_pFilter = nullptr;
        std::vector<eCImageFilterTexture *> m_arrSources;
    };

    void BM_EffectFilter_SetResetParams40(benchmark::State & a_State)
    {
        SEffectFilterScene Scene(EffectFilterBenchText());
        // The null test comes first because the scene may have stopped early. With other counts
        // the time would describe different work from the 40 records and 4 inputs, so the run ends
        // with an error.
        if (!Scene.m_pFilter || Scene.m_pFilter->GetParameterCount() != 40 || Scene.m_pFilter->GetInputCount() != 4)
        {
            a_State.SkipWithError("no effect filter of 40 records and 4 inputs");
            return;
        }
        for (auto _ : a_State)
        {
            // Timed as a pair, so that a round's set is followed by its reset before the next
            // round begins.
            benchmark::DoNotOptimize(Scene.m_pFilter->OnSetParams());
            benchmark::DoNotOptimize(Scene.m_pFilter->OnResetParams());
        }
    }
    BENCHMARK(BM_EffectFilter_SetResetParams40);

    void BM_Baseline_Memcpy40Params(benchmark::State & a_State)
    {
        SEffectFilterScene Scene(EffectFilterBenchText());
        if (!Scene.m_pFilter || Scene.m_pFilter->GetParameterCount() != 40)
        {
            a_State.SkipWithError("no effect filter of 40 records");
            return;
        }
        std::vector<void *> arrHandles;
        std::vector<TSU32>  arrSizes;
        for (TSI32 i = 0; i < Scene.m_pFilter->GetParameterCount(); ++i)
        {
            // Handles and sizes are gathered before the loop, which leaves only the
            // SetImmParameter calls in the timing.
            eSGfxParameterDesc const & Desc = Scene.m_pFilter->GetParameterAt(i)->m_Desc;
            arrHandles.push_back(Desc.m_pHandle);
            // Relies on the records keeping the order of the effect text: indices 0 to 19 are
            // float4 (16 bytes), the rest single floats (4 bytes), which makes 20 * 16 + 20 * 4 =
            // 400 bytes a round.
            arrSizes.push_back(i < 20 ? 16u : 4u);
        }
        // One buffer serves both sizes; a 4-byte upload takes just the first float.
        TSF32 arrBytes[4] = {1.0f, 2.0f, 3.0f, 4.0f};
        for (auto _ : a_State)
            for (size_t i = 0; i < arrHandles.size(); ++i)
                benchmark::DoNotOptimize(Scene.m_pEffect->SetImmParameter(arrHandles[i], arrBytes, arrSizes[i]));
    }
    BENCHMARK(BM_Baseline_Memcpy40Params);

    void BM_EffectFilter_CreateEffectParam200(benchmark::State & a_State)
    {
        SEffectFilterScene Scene(EffectFilterBenchText200());
        if (!Scene.m_pFilter || Scene.m_pFilter->GetParameterCount() != 200)
        {
            a_State.SkipWithError("no effect filter of 200 records");
            return;
        }
        // An iteration covers 200 descriptions, 200 creations and 200 deletions. The baseline
        // below repeats the description part alone, so the difference is the cost of the factory
        // and its allocations.
        for (auto _ : a_State)
            for (TSU32 i = 0; i < 200; ++i)
            {
                eSGfxParameterDesc Desc;
                Scene.m_pEffect->GetParameterDescription(i, Desc, nullptr);
                eSImageEffectParam * pParam = eCImageFilterEffect::CreateEffectParam(Desc, Scene.m_pFilter);
                benchmark::DoNotOptimize(pParam);
                // The record belongs to the caller of the factory; without the delete, memory
                // would grow by 200 records a round.
                delete pParam;
            }
    }
    BENCHMARK(BM_EffectFilter_CreateEffectParam200);

    void BM_Baseline_ParameterDescriptionWalk200(benchmark::State & a_State)
    {
        SEffectFilterScene Scene(EffectFilterBenchText200());
        // A null filter covers both a missing device and an effect that did not compile. The walk
        // itself then uses only m_pEffect.
        if (!Scene.m_pFilter)
        {
            a_State.SkipWithError("no effect");
            return;
        }
        for (auto _ : a_State)
            for (TSU32 i = 0; i < 200; ++i)
            {
                eSGfxParameterDesc Desc;
                benchmark::DoNotOptimize(Scene.m_pEffect->GetParameterDescription(i, Desc, nullptr));
            }
    }
    BENCHMARK(BM_Baseline_ParameterDescriptionWalk200);
} // namespace
