#ifndef TS_GFXTESTING_H_INCLUDED
#define TS_GFXTESTING_H_INCLUDED

// Graphics objects on a Direct3D 9 device of the engine over a fresh
// stand-in, made the current device of the render contexts. The device
// records what graphics objects ask of its programs (whose table belongs to
// the shader back end) and answers them with handles of its own.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/components/gfx/dx9/ts_dx9device.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/core/ts_timer.h"
#include "tests/engine/ts_dx9testing.h"

class eCTestContextAdmin : public eCGfxContextAdmin
{
public:
    static void SetDevice(eCAPIDevice * a_pDevice) { ms_pAPIDevice = a_pDevice; }
};

class eCRecordingDX9Device : public eCTestDX9Device
{
public:
    using eCTestDX9Device::eCTestDX9Device;

    // A device over a Direct3D device made by the stand-in; a test's own
    // subclass may answer more operations itself.
    template <typename TDevice = eCRecordingDX9Device> static TDevice * Make()
    {
        sInit();
        // A plain device fills the presentation record the way the engine
        // does; its Direct3D twin is made from that record.
        eSAPIStartParameters const Parameters = g_MakeStartParameters();
        eCAPIDevice *              pPlain     = nullptr;
        if (!sCreateDevice(0, Parameters, &pPlain) || !pPlain)
            return nullptr;
        pPlain->Release();
        IDirect3DDevice9 * pDevice = nullptr;
        if (FAILED(ms_p3DBase->CreateDevice(0, D3DDEVTYPE_HAL, Parameters.m_hWindow, Parameters.m_u32BehaviourFlags,
                                            &ms_PresentationParameters, &pDevice)))
            return nullptr;
        return new TDevice(pDevice);
    }

    bEResult CreateVertexProgram(void *, void * a_pCode, TSU32 * a_pu32Program, bool) override
    {
        m_arrCalls.push_back("CreateVertexProgram");
        *a_pu32Program = a_pCode ? ++m_u32NextProgram : 0;
        return a_pCode ? bEResult_Ok : bEResult_False;
    }
    bEResult DestroyVertexProgram(TSU32 a_u32Program) override
    {
        m_arrCalls.push_back("DestroyVertexProgram " + std::to_string(a_u32Program));
        return bEResult_Ok;
    }
    bEResult SetVertexProgramRegisterF(TSU32 a_u32Start, TSF32 const * a_pfValues, TSU32 a_u32Count) override
    {
        m_arrCalls.push_back("VSF " + std::to_string(a_u32Start) + " " + std::to_string(a_u32Count) + " " +
                             std::to_string(static_cast<int>(a_pfValues[0])));
        return bEResult_Ok;
    }
    bEResult SetVertexProgram(TSU32 a_u32Program, bool, bool) override
    {
        m_arrCalls.push_back("VS " + std::to_string(a_u32Program));
        return bEResult_Ok;
    }
    bEResult CreatePixelProgram(void * a_pCode, TSU32 * a_pu32Program) override
    {
        m_arrCalls.push_back("CreatePixelProgram");
        *a_pu32Program = a_pCode ? ++m_u32NextProgram : 0;
        return a_pCode ? bEResult_Ok : bEResult_False;
    }
    bEResult DestroyPixelProgram(TSU32 a_u32Program) override
    {
        m_arrCalls.push_back("DestroyPixelProgram " + std::to_string(a_u32Program));
        return bEResult_Ok;
    }
    bEResult SetPixelProgramRegisterF(TSU32 a_u32Start, TSF32 const * a_pfValues, TSU32 a_u32Count) override
    {
        m_arrCalls.push_back("PSF " + std::to_string(a_u32Start) + " " + std::to_string(a_u32Count) + " " +
                             std::to_string(static_cast<int>(a_pfValues[0])));
        return bEResult_Ok;
    }
    bEResult SetPixelProgram(TSU32 a_u32Program) override
    {
        m_arrCalls.push_back("PS " + std::to_string(a_u32Program));
        return bEResult_Ok;
    }

    // View and projection, fog and stencil are recorded, then passed on to
    // the device unless it is told to refuse them.
    bEResult SetViewAndProjectionMatrices(bCMatrix const * a_pView, bCMatrix const * a_pProjection) override
    {
        m_arrCalls.push_back("ViewProjection");
        return m_bRefuseStates ? bEResult_False : eCTestDX9Device::SetViewAndProjectionMatrices(a_pView, a_pProjection);
    }
    bEResult SetFog(G::eSGfxFogData & a_Fog) override
    {
        m_arrCalls.push_back("Fog");
        return m_bRefuseStates ? bEResult_False : eCTestDX9Device::SetFog(a_Fog);
    }
    bEResult SetStencilTesting(G::eEStencil a_enuStencil, G::eSGfxStencilData const & a_Data) override
    {
        m_arrCalls.push_back("Stencil " + std::to_string(a_enuStencil));
        return m_bRefuseStates ? bEResult_False : eCTestDX9Device::SetStencilTesting(a_enuStencil, a_Data);
    }

    // Hands out the effect the test set up (one more reference to it).
    bEResult CreateEffect(void const * a_pData, TSU32, eCAPIEffect ** a_ppEffect) override
    {
        m_arrCalls.push_back("CreateEffect");
        *a_ppEffect = nullptr;
        if (!m_pNextEffect || !a_pData)
            return bEResult_False;
        m_pNextEffect->AddRef();
        *a_ppEffect = m_pNextEffect;
        return bEResult_Ok;
    }

    // Hands out a shader of the test's maker, or none without one.
    bEResult CreateHLSLShader(eCAPIHLSLShader ** a_ppShader) override
    {
        m_arrCalls.push_back("CreateHLSLShader");
        *a_ppShader = m_fnMakeShader ? m_fnMakeShader() : nullptr;
        return *a_ppShader ? bEResult_Ok : bEResult_False;
    }

    std::vector<std::string>           m_arrCalls;
    std::function<eCAPIHLSLShader *()> m_fnMakeShader;
    eCAPIEffect *                      m_pNextEffect    = nullptr;
    TSU32                              m_u32NextProgram = 0;
    bool                               m_bRefuseStates  = false;
};

class GfxObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        d3d9::ResetSystem();
        m_pDevice = MakeDevice();
        ASSERT_NE(m_pDevice, nullptr);
        m_pD3D = m_pDevice->GetHandle();
        eCTestContextAdmin::SetDevice(m_pDevice);
        // Draws are taken inside a scene only.
        m_pD3D->BeginScene();
        d3d9::ClearCalls();
    }

    void TearDown() override
    {
        eCTestContextAdmin::SetDevice(nullptr);
        m_pD3D->EndScene();
        m_pDevice->SetDrawCallback(nullptr);
        EXPECT_EQ(m_pDevice->Release(), 0u);
        eCTestDX9Device::sFinit();
        // Every Direct3D object the graphics objects made was given back.
        EXPECT_EQ(d3d9::GetLiveObjectCount(), 0u);
        d3d9::ResetSystem();
        // The objects count their frames on the process's timer: the next
        // test finds it as the application's shut-down leaves it.
        eCTimer::GetInstance().Restart();
    }

    virtual eCRecordingDX9Device * MakeDevice() { return eCRecordingDX9Device::Make(); }

    TSU64 Calls(d3d9::ECall a_enuCall) const { return d3d9::GetCallCount(a_enuCall); }

    // The names of the logged stand-in calls, oldest first.
    std::vector<std::string> CallNames() const
    {
        std::vector<std::string> arrNames;
        for (TSU32 i = 0; i < d3d9::GetCallLogSize(); ++i)
            arrNames.push_back(d3d9::GetCallName(d3d9::GetCallLogEntry(i).m_enuCall));
        return arrNames;
    }

    eCRecordingDX9Device * m_pDevice = nullptr;
    IDirect3DDevice9 *     m_pD3D    = nullptr;
};

// A 4 x 4 image of one level on the current device: a texture, or a cube
// map.
inline eCGfxImageData * g_MakeTestImage(bool a_bCubeMap = false)
{
    eCGfxImageData *             pImage = new eCGfxImageData;
    eCGfxShared::eSGfxLayersDesc Desc;
    Desc.m_u32Width     = 4;
    Desc.m_u32Height    = 4;
    Desc.m_u32MipLevels = 1;
    Desc.m_enuFormat    = eCGfxShared::eEColorFormat_A8R8G8B8;
    Desc.m_u8CubeMap    = a_bCubeMap ? 1 : 0;
    EXPECT_EQ(pImage->Create(Desc), bEResult_Ok);
    return pImage;
}

#endif
