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

#include "archivist/ts_physicalfolder.h"
#include "bedrock/math/ts_vector4.h"
#include "bench/engine/ts_benchdx9device.h"
#include "bench/ts_benchscale.h"
#include "engine/app/ts_application.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfxcontext.h"
#include "engine/components/gfx/ts_gfxmixer.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderparticle.h"
#include "engine/components/shadermaterial/objects/version/ts_shaderversionbase.h"
#include "engine/components/shadermaterial/ts_shadermaterialillumination.h"
#include "engine/components/shadermaterial/ts_shadermateriallightlist.h"
#include "engine/core/ts_componenttable.h"
#include "platform/d3d9/ts_d3d9control.h"
#include "winframe/ts_virtualfilesystem.h"

namespace
{
    TSU32 ParticleDraws()
    {
        return 10000u / static_cast<TSU32>(c_iSizeScale);
    }

    class CBenchParticleContexts : public eCGfxContextAdmin
    {
    public:
        static void SetDevice(eCAPIDevice * a_pDevice) { ms_pAPIDevice = a_pDevice; }
    };

    class eCBenchParticleApplication : public eCApplication
    {
    public:
        static void SetInitialised(TSBool a_bInitialised) { ms_bInitialised = a_bInitialised; }
    };

    // The device, the graphics module with its mixer and assistant, the
    // effect files mounted where the archive manager finds them, the admin
    // at 2_0, one particle material and a lit object's records.
    struct SParticleScene
    {
        SParticleScene()
        {
            if (!m_Device.m_pDevice)
                return;
            eCBenchParticleApplication::SetInitialised(TSTrue);
            CBenchParticleContexts::SetDevice(m_Device.m_pDevice);
            m_Device.m_pDevice->GetHandle()->BeginScene();
            m_pGfx = new eCGfxAdmin;
            g_RegisterEngineComponent(*m_pGfx, "eCGfxAdmin");
            m_pGfx->GetAccessToMixer().Create();
            m_pGfx->GetAccessToAssistant().Create();
            m_pcWhy = "the file system did not start";
            if (!m_System.Startup())
                return;
            m_System.CreateVolume(bCString("K4"));
            m_System.CreateDirectoryA(bCString("#K4:/data"));
            if (!m_System.RemountDirectory(bCString("#K4:/data"), bCString(KALDER_SAMPLE_DATA "/common/effects"),
                                           RK_MOUNT_NO_WATCH))
                return;
            // Found by name, as the archive manager looks effect files up.
            m_System.EnableCache(true);
            m_System.RemountDirectory(bCString("#K4:/data"), bCString(KALDER_SAMPLE_DATA "/common/effects"),
                                      RK_MOUNT_NO_WATCH);
            m_pcWhy  = "the first draw did not execute its pass";
            m_pAdmin = new eCShaderMaterialAdmin;
            m_pAdmin->Create();
            m_pAdmin->SetQuality(2);
            m_pAdmin->SetCurrentShaderVersion(eEShaderMaterialVersion_2_0);
            m_pShader = static_cast<eCShaderParticle *>(eCShaderParticle::CreateObject());

            m_List.m_u8HasDirectionalLight  = 1;
            m_List.m_vecDirectionalDiffuse  = bCVector4(0.8f, 0.8f, 0.7f, 1.0f);
            m_List.m_vecDirectionalSpecular = bCVector4(0.5f, 0.5f, 0.5f, 1.0f);
            m_List.m_vecDirectionalVector   = bCVector4(0.0f, 1.0f, 0.0f, 0.0f);
            m_List.m_u8PointLightCount      = 2;
            for (TSI32 i = 0; i < eSShaderMaterialLightList::ms_iPointLightVectorCount; ++i)
            {
                m_List.m_arrPointLights[i]          = bCVector4(static_cast<TSF32>(i), 1.0f, 2.0f, 0.001f);
                m_Illumination.m_arrStaticLights[i] = bCVector4(static_cast<TSF32>(-i), 1.0f, 2.0f, 0.001f);
            }
            m_Illumination.m_pLightList         = &m_List;
            m_Illumination.m_u8StaticLightCount = 2;
            m_Illumination.m_fOutdoorFactor     = 0.75f;

            m_pAdmin->BeginMaterial();
            m_iFirstDraw = Draw();
            m_bReady     = m_iFirstDraw == 1 && !m_pShader->IsFailed();
        }
        ~SParticleScene()
        {
            if (m_pAdmin)
                m_pAdmin->EndMaterial();
            if (m_pShader)
                m_pShader->ReleaseReference();
            eCShaderBase::ResetActives();
            eCShaderVersionBase::ResetConstantCache();
            delete m_pAdmin;
            m_System.UnmountDirectory(bCString("#K4:/data"));
            m_System.RemoveDirectoryA(bCString("#K4:/data"));
            if (m_pGfx)
            {
                m_pGfx->GetAccessToAssistant().Destroy();
                m_pGfx->GetAccessToMixer().Destroy();
            }
            if (m_Device.m_pDevice)
            {
                m_Device.m_pDevice->GetHandle()->EndScene();
                CBenchParticleContexts::SetDevice(nullptr);
            }
            if (m_pGfx)
                m_pGfx->ReleaseReference();
            eCBenchParticleApplication::SetInitialised(TSFalse);
        }
        SParticleScene(SParticleScene const &)             = delete;
        SParticleScene & operator=(SParticleScene const &) = delete;

        // One draw; the number of passes that went.
        TSI32 Draw()
        {
            TSI32 const iPasses = m_pShader->GetPasses(0, &m_Illumination, eEShaderMaterialLightmapCombi(0), false, 0);
            TSI32       iDone   = 0;
            for (TSI32 i = 0; i < iPasses; ++i)
                iDone += m_pShader->ExecutePass(i) ? 1 : 0;
            return iDone;
        }
        bool Ready(benchmark::State & a_State)
        {
            if (!m_bReady)
                a_State.SkipWithError(bCString::GetFormattedString("%s (%i passes)", m_pcWhy, m_iFirstDraw).GetText());
            return m_bReady;
        }

        SBenchDevice                 m_Device;
        CFXVirtualFileSystem &       m_System  = CFXVirtualFileSystem::GetInstance();
        eCGfxAdmin *                 m_pGfx    = nullptr;
        eCShaderMaterialAdmin *      m_pAdmin  = nullptr;
        eCShaderParticle *           m_pShader = nullptr;
        eSShaderMaterialLightList    m_List;
        eSShaderMaterialIllumination m_Illumination;
        char const *                 m_pcWhy      = "no device";
        TSI32                        m_iFirstDraw = 0;
        bool                         m_bReady     = false;
    };

    TSU64 ParticleDeviceCalls()
    {
        TSU64 u64Calls = 0;
        for (TSU32 i = 0; i < static_cast<TSU32>(d3d9::ECall::Count); ++i)
            u64Calls += d3d9::GetCallCount(static_cast<d3d9::ECall>(i));
        return u64Calls;
    }

    void BM_ShaderVersionParticle_Passes10k(benchmark::State & a_State)
    {
        SParticleScene Scene;
        if (!Scene.Ready(a_State))
            return;
        TSU64 u64Passes = 0;
        TSU64 u64Calls  = 0;
        for (auto _ : a_State)
        {
            TSU64 const u64Before = ParticleDeviceCalls();
            for (TSU32 i = 0; i < ParticleDraws(); ++i)
                u64Passes += static_cast<TSU64>(Scene.Draw());
            u64Calls += ParticleDeviceCalls() - u64Before;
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
