// Incremental constant upload: 10,000 ExecuteShaderConstants over 8
// materials taken in turn, each with 2 of its registers changed since it
// last went (one of its 19 allocated vertex registers, one of its 7 pixel
// registers), the admin's global blocks (31 vertex, 6 pixel registers)
// unchanged; through the mixer onto the Direct3D stand-in, which counts the
// uploads. Baseline: memcpy of what a naive upload would send each time,
// the material's two pools and the admin's two blocks in full (20 + 8 + 31
// + 6 registers of 16 bytes).

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bedrock/math/ts_vector4.h"
#include "bench/engine/ts_benchdx9device.h"
#include "engine/app/ts_application.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfxcontext.h"
#include "engine/components/gfx/ts_gfxmixer.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderbase.h"
#include "engine/core/ts_componenttable.h"
#include "platform/d3d9/ts_d3d9control.h"

namespace
{
    TSU32 const g_u32Executes  = 10000;
    TSU32 const g_u32Materials = 8;

    class CBenchConstantContexts : public eCGfxContextAdmin
    {
    public:
        static void SetDevice(eCAPIDevice * a_pDevice) { ms_pAPIDevice = a_pDevice; }
    };

    class eCBenchConstantShader : public eCShaderBase
    {
    };

    // The modules are found through the registry once the application
    // counts as initialised.
    class eCBenchConstantApplication : public eCApplication
    {
    public:
        static void SetInitialised(TSBool a_bInitialised) { ms_bInitialised = a_bInitialised; }
    };

    // The device current for the mixer, the graphics module registered so
    // the register blocks find the mixer, the shader-material admin and
    // eight materials with their pools allocated as the default material's.
    struct SMaterials
    {
        SMaterials()
        {
            if (!m_Device.m_pDevice)
                return;
            eCBenchConstantApplication::SetInitialised(TSTrue);
            CBenchConstantContexts::SetDevice(m_Device.m_pDevice);
            m_Device.m_pDevice->GetHandle()->BeginScene();
            m_pGfx = new eCGfxAdmin;
            g_RegisterEngineComponent(*m_pGfx, "eCGfxAdmin");
            m_pGfx->GetAccessToMixer().Create();
            m_pAdmin = new eCShaderMaterialAdmin;
            m_pAdmin->Create();
            for (TSU32 m = 0; m < g_u32Materials; ++m)
            {
                eCBenchConstantShader * pShader = new eCBenchConstantShader;
                pShader->GetVertexShaderConstantPool().Create(bCString("g_vShaderData"), 232, 20, 0);
                pShader->GetPixelShaderConstantPool().Create(bCString("g_ShaderData"), 6, 8, 0);
                pShader->GetVertexShaderConstantPool().AllocRegisters(19);
                pShader->GetPixelShaderConstantPool().AllocRegisters(7);
                m_arrShaders.push_back(pShader);
            }
        }
        ~SMaterials()
        {
            for (eCShaderBase * pShader : m_arrShaders)
                pShader->ReleaseReference();
            eCShaderBase::ResetActives();
            delete m_pAdmin;
            if (m_pGfx)
                m_pGfx->GetAccessToMixer().Destroy();
            if (m_Device.m_pDevice)
            {
                m_Device.m_pDevice->GetHandle()->EndScene();
                CBenchConstantContexts::SetDevice(nullptr);
            }
            // The graphics module lets go of the current device when it
            // goes; the device is the benchmark's own, released after it.
            if (m_pGfx)
                m_pGfx->ReleaseReference();
            eCBenchConstantApplication::SetInitialised(TSFalse);
        }
        SMaterials(SMaterials const &)             = delete;
        SMaterials & operator=(SMaterials const &) = delete;

        SBenchDevice                m_Device;
        eCGfxAdmin *                m_pGfx   = nullptr;
        eCShaderMaterialAdmin *     m_pAdmin = nullptr;
        std::vector<eCShaderBase *> m_arrShaders;
    };

    TSU64 Uploads()
    {
        return d3d9::GetCallCount(d3d9::ECall::SetVertexShaderConstantF) +
               d3d9::GetCallCount(d3d9::ECall::SetPixelShaderConstantF);
    }

    void BM_ShaderBase_ExecuteShaderConstants10k(benchmark::State & a_State)
    {
        SMaterials Materials;
        if (!Materials.m_Device.m_pDevice)
        {
            a_State.SkipWithError("no device");
            return;
        }
        TSU64 u64Uploads = 0;
        for (auto _ : a_State)
        {
            TSU64 const u64Before = Uploads();
            for (TSU32 i = 0; i < g_u32Executes; ++i)
            {
                eCShaderBase * pShader = Materials.m_arrShaders[i % g_u32Materials];
                TSF32 const    fValue  = static_cast<TSF32>(i);
                pShader->GetVertexShaderConstantPool().SetRegister(232 + i % 19,
                                                                   bCVector4(fValue, fValue, fValue, fValue));
                pShader->GetPixelShaderConstantPool().SetRegister(6 + i % 7, bCVector4(fValue, 0.0f, 0.0f, 1.0f));
                pShader->ExecuteShaderConstants(0);
            }
            u64Uploads += Uploads() - u64Before;
        }
        a_State.counters["uploads/execute"] =
            static_cast<double>(u64Uploads) / (static_cast<double>(a_State.iterations()) * g_u32Executes);
        a_State.SetItemsProcessed(static_cast<std::int64_t>(a_State.iterations()) * g_u32Executes);
    }
    BENCHMARK(BM_ShaderBase_ExecuteShaderConstants10k);

    void BM_Baseline_MemcpyFullConstantBlocks10k(benchmark::State & a_State)
    {
        TSU32 const            u32Registers = 20 + 8 + 31 + 6;
        std::vector<bCVector4> arrSource(u32Registers * g_u32Materials, bCVector4(1.0f, 2.0f, 3.0f, 4.0f));
        std::vector<bCVector4> arrDevice(u32Registers);
        for (auto _ : a_State)
        {
            for (TSU32 i = 0; i < g_u32Executes; ++i)
            {
                bCVector4 * pSource = &arrSource[(i % g_u32Materials) * u32Registers];
                pSource[i % 19][0]  = static_cast<TSF32>(i);
                std::memcpy(arrDevice.data(), pSource, u32Registers * sizeof(bCVector4));
                benchmark::DoNotOptimize(arrDevice.data());
            }
            benchmark::ClobberMemory();
        }
        a_State.SetItemsProcessed(static_cast<std::int64_t>(a_State.iterations()) * g_u32Executes);
    }
    BENCHMARK(BM_Baseline_MemcpyFullConstantBlocks10k);
} // namespace
