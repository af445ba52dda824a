#ifndef TS_BENCHMATERIALPASSES_H_INCLUDED
#define TS_BENCHMATERIALPASSES_H_INCLUDED

// The scene of the material pass-loop benchmarks: a device on the Direct3D
// stand-in, the graphics module with its mixer and assistant, the sample
// project's effect files mounted where the archive manager finds them, the
// material admin at high quality and one material of a class with a lit
// object's records (a directional light and four point lights, the two of
// the object's light set and its two own), so that a benchmark times its
// draws.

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
#include "engine/components/shadermaterial/objects/shader/ts_shaderbase.h"
#include "engine/components/shadermaterial/objects/version/ts_shaderversionbase.h"
#include "engine/components/shadermaterial/ts_shadermaterialillumination.h"
#include "engine/components/shadermaterial/ts_shadermateriallightlist.h"
#include "engine/core/ts_componenttable.h"
#include "platform/d3d9/ts_d3d9control.h"
#include "winframe/ts_virtualfilesystem.h"

class CBenchMaterialContexts : public eCGfxContextAdmin
{
public:
    static void SetDevice(eCAPIDevice * a_pDevice) { ms_pAPIDevice = a_pDevice; }
};

class eCBenchMaterialApplication : public eCApplication
{
public:
    static void SetInitialised(TSBool a_bInitialised) { ms_bInitialised = a_bInitialised; }
};

// The device, the graphics module with its mixer and assistant, the
// effect files mounted where the archive manager finds them, the admin
// at a_enuVersion, one material of the class T and a lit object's
// records. Ready when the first draw executed a_iPasses passes.
template <typename T> struct SBenchMaterialPassScene
{
    SBenchMaterialPassScene(eEShaderMaterialVersion a_enuVersion, TSI32 a_iPasses)
    {
        if (!m_Device.m_pDevice)
            return;
        eCBenchMaterialApplication::SetInitialised(TSTrue);
        CBenchMaterialContexts::SetDevice(m_Device.m_pDevice);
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
        m_pcWhy  = "the first draw did not execute every pass";
        m_pAdmin = new eCShaderMaterialAdmin;
        m_pAdmin->Create();
        m_pAdmin->SetQuality(2);
        m_pAdmin->SetCurrentShaderVersion(a_enuVersion);
        m_pShader = static_cast<T *>(T::CreateObject());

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
        m_bReady     = m_iFirstDraw == a_iPasses && !m_pShader->IsFailed();
    }
    ~SBenchMaterialPassScene()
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
            CBenchMaterialContexts::SetDevice(nullptr);
        }
        if (m_pGfx)
            m_pGfx->ReleaseReference();
        eCBenchMaterialApplication::SetInitialised(TSFalse);
    }
    SBenchMaterialPassScene(SBenchMaterialPassScene const &)             = delete;
    SBenchMaterialPassScene & operator=(SBenchMaterialPassScene const &) = delete;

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
    T *                          m_pShader = nullptr;
    eSShaderMaterialLightList    m_List;
    eSShaderMaterialIllumination m_Illumination;
    char const *                 m_pcWhy      = "no device";
    TSI32                        m_iFirstDraw = 0;
    bool                         m_bReady     = false;
};

inline TSU64 g_BenchDeviceCalls()
{
    TSU64 u64Calls = 0;
    for (TSU32 i = 0; i < static_cast<TSU32>(d3d9::ECall::Count); ++i)
        u64Calls += d3d9::GetCallCount(static_cast<d3d9::ECall>(i));
    return u64Calls;
}

// a_u32Draws draws of one material of the class T at a_enuVersion, every
// pass each gives executed; counts the passes a draw and the calls that
// reach the stand-in a pass.
template <typename T>
void g_BenchMaterialPasses(benchmark::State & a_State, eEShaderMaterialVersion a_enuVersion, TSI32 a_iPasses,
                           TSU32 a_u32Draws)
{
    SBenchMaterialPassScene<T> Scene(a_enuVersion, a_iPasses);
    if (!Scene.Ready(a_State))
        return;
    TSU64 u64Passes = 0;
    TSU64 u64Calls  = 0;
    for (auto _ : a_State)
    {
        TSU64 const u64Before = g_BenchDeviceCalls();
        for (TSU32 i = 0; i < a_u32Draws; ++i)
            u64Passes += static_cast<TSU64>(Scene.Draw());
        u64Calls += g_BenchDeviceCalls() - u64Before;
    }
    double const dDraws             = static_cast<double>(a_State.iterations()) * a_u32Draws;
    a_State.counters["passes/draw"] = static_cast<double>(u64Passes) / dDraws;
    a_State.counters["calls/pass"]  = static_cast<double>(u64Calls) / static_cast<double>(u64Passes);
    a_State.SetItemsProcessed(static_cast<std::int64_t>(dDraws));
}

// The baseline: a_u32Copies memcpy of a_u32Registers registers, one
// register changed before each.
inline void g_BenchMemcpyRegisters(benchmark::State & a_State, TSU32 a_u32Registers, TSU32 a_u32Copies)
{
    std::vector<bCVector4> arrSource(a_u32Registers, bCVector4(1.0f, 2.0f, 3.0f, 4.0f));
    std::vector<bCVector4> arrDevice(a_u32Registers);
    for (auto _ : a_State)
    {
        for (TSU32 i = 0; i < a_u32Copies; ++i)
        {
            arrSource[i % a_u32Registers][0] = static_cast<TSF32>(i);
            std::memcpy(arrDevice.data(), arrSource.data(), a_u32Registers * sizeof(bCVector4));
            benchmark::DoNotOptimize(arrDevice.data());
        }
        benchmark::ClobberMemory();
    }
}

#endif
