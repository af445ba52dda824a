#ifndef TS_DX9TESTING_H_INCLUDED
#define TS_DX9TESTING_H_INCLUDED

// A Direct3D 9 device of the engine on a fresh stand-in for each test, the
// protected statics of the device made reachable, a capture of the debug
// output, and a recorder for the statistics hooks.

#include <gtest/gtest.h>

#include <string>

#include "bedrock/kernel/ts_wrappers.h"
#include "engine/components/gfx/dx9/ts_dx9device.h"
#include "platform/d3d9/ts_d3d9control.h"
#include "support/ts_dx9devicesupport.h"

// The devices the tests make are plain eCDX9Device objects; their protected
// operations are reached through pointers to members named here.
class eCTestDX9Device : public eCDX9Device
{
public:
    using eCDX9Device::eCDX9Device;
    using eCDX9Device::ms_PresentationParameters;
    using eCDX9Device::sCreateDevice;
    using eCDX9Device::sFinit;
    using eCDX9Device::sGetAdapterCount;
    using eCDX9Device::sGetAdapterDesc;
    using eCDX9Device::sGetModeCount;
    using eCDX9Device::sGetModeDesc;
    using eCDX9Device::sInit;

    static eCDX9Device * Of(eCAPIDevice * a_pDevice) { return static_cast<eCDX9Device *>(a_pDevice); }

    static bool InScene(eCDX9Device & a_Device) { return (a_Device.*(&eCTestDX9Device::IsInBeginScene))(); }
    static void AddFont(eCDX9Device & a_Device, eCDX9DeviceResource * a_pFont)
    {
        (a_Device.*(&eCTestDX9Device::AddFontWrapper))(a_pFont);
    }
    static void AddSprite(eCDX9Device & a_Device, eCDX9DeviceResource * a_pSprite)
    {
        (a_Device.*(&eCTestDX9Device::AddSpriteWrapper))(a_pSprite);
    }
    static void RemoveFont(eCDX9Device & a_Device, eCDX9DeviceResource * a_pFont)
    {
        (a_Device.*(&eCTestDX9Device::RemoveFontWrapper))(a_pFont);
    }
    static void RemoveSprite(eCDX9Device & a_Device, eCDX9DeviceResource * a_pSprite)
    {
        (a_Device.*(&eCTestDX9Device::RemoveSpriteWrapper))(a_pSprite);
    }
};

// Keeps what reaches the debug output while it lives.
class CDebugCapture
{
public:
    CDebugCapture() { m_Old = g_SetDebugOutputSink(bSDebugOutputSink{&CDebugCapture::Write, this}); }
    ~CDebugCapture() { g_SetDebugOutputSink(m_Old); }
    std::string const & Text() const { return m_strText; }

private:
    static void Write(void * a_pContext, char const * a_pcText)
    {
        static_cast<CDebugCapture *>(a_pContext)->m_strText += a_pcText;
    }

    bSDebugOutputSink m_Old;
    std::string       m_strText;
};

// Counts the calls of a statistics hook.
inline TSU32 g_u32HookCalls = 0;
inline void  g_CountHook()
{
    ++g_u32HookCalls;
}

class DX9DeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pDevice = g_MakeDX9Device();
        ASSERT_NE(m_pDevice, nullptr);
        m_pD3D         = m_pDevice->GetHandle();
        g_u32HookCalls = 0;
        d3d9::ClearCalls();
    }

    void TearDown() override
    {
        if (m_pDevice)
        {
            // The hooks are the process's: none stays installed.
            m_pDevice->SetRenderStateActCallback(nullptr);
            m_pDevice->SetSamplerStateActCallback(nullptr);
            m_pDevice->SetTextureStageStateActCallback(nullptr);
            m_pDevice->SetRenderTargetActCallback(nullptr);
            EXPECT_EQ(m_pDevice->Release(), 0u);
        }
        eCTestDX9Device::sFinit();
        // The device gave back every Direct3D object it held.
        EXPECT_EQ(d3d9::GetLiveObjectCount(), 0u);
        eCDX9Device::sSetQueryWaitLimit(2000);
        d3d9::ResetSystem();
    }

    TSU64 Calls(d3d9::ECall a_enuCall) const { return d3d9::GetCallCount(a_enuCall); }

    TSU32 DeviceRenderState(D3DRENDERSTATETYPE a_enuState) const
    {
        TSU32 u32Value = 0xDEADBEEF;
        m_pD3D->GetRenderState(a_enuState, &u32Value);
        return u32Value;
    }

    eCDX9Device *      m_pDevice = nullptr;
    IDirect3DDevice9 * m_pD3D    = nullptr;
};

#endif
