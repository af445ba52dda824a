#ifndef TS_GFXADMINTESTING_H_INCLUDED
#define TS_GFXADMINTESTING_H_INCLUDED

// The graphics module on a fresh Direct3D stand-in for each test: a graphics
// admin of the test's own, made on first use and deleted at the test's end
// (so that it leaves the module registry, and a later test or an application
// started later finds none), an initialised application so that it can be
// found, and helpers that create the device through the render contexts the
// way the application does.

#include <gtest/gtest.h>

#include <cstring>

#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/core/ts_componenttable.h"
#include "engine/core/ts_timer.h"
#include "tests/engine/ts_dx9testing.h"
#include "tests/engine/ts_enginetesting.h"

class eCTestGfxAdmin : public eCGfxAdmin
{
public:
    using eCGfxAdmin::sGetAPIInstance;
};

namespace gfxadmintesting
{
    inline eCTestGfxAdmin *& Slot()
    {
        static eCTestGfxAdmin * s_pAdmin = nullptr;
        return s_pAdmin;
    }
} // namespace gfxadmintesting

// The test's graphics module, made on first use. Every call registers it
// again, since an application shut down during the test set the registry's
// components aside.
inline eCTestGfxAdmin & g_TestGfxAdmin()
{
    eCTestGfxAdmin *& pAdmin = gfxadmintesting::Slot();
    if (!pAdmin)
        pAdmin = new eCTestGfxAdmin;
    g_RegisterEngineComponent(*pAdmin, "eCGfxAdmin");
    return *pAdmin;
}

// Deletes the test's graphics module (it leaves the registry); nothing
// without one.
inline void g_ReleaseTestGfxAdmin()
{
    eCTestGfxAdmin *& pAdmin = gfxadmintesting::Slot();
    if (pAdmin)
        pAdmin->ReleaseReference();
    pAdmin = nullptr;
}

class GfxAdminTest : public ::testing::Test
{
protected:
    typedef eCGfxShared G;

    static eCTestGfxAdmin & Admin() { return g_TestGfxAdmin(); }

    void SetUp() override
    {
        d3d9::ResetSystem();
        eCTestApplication::SetInitialised(TSTrue);
        eCGfxAdmin * pAdmin = &Admin(); // made before it is looked up
        ASSERT_EQ(eCGfxAdmin::GetInstance(), pAdmin);
    }

    void TearDown() override
    {
        Admin().GetAccessToGauge().SetModus(G::eEGaugeModus_Off);
        Admin().Destroy();
        EXPECT_EQ(eCGfxContextAdmin::sGetAPIDevice(), nullptr);
        EXPECT_EQ(eCTestGfxAdmin::sGetAPIInstance(), nullptr);
        // The device, the instance and Direct3D were all given back.
        EXPECT_EQ(d3d9::GetLiveObjectCount(), 0u);
        d3d9::ResetSystem();
        g_ReleaseTestGfxAdmin();
        // Drawing tests run frames on the process's timer: the next test
        // finds it as the application's shut-down leaves it.
        eCTimer::GetInstance().Restart();
    }

    // Create(3), the first context, the device for it, then the gauges and
    // the mixer, as the application's start-up does.
    void CreateDevice(TSU32 a_u32Context = 0)
    {
        ASSERT_EQ(Admin().Create(G::eEAPIType_DX9), bEResult_Ok);
        ASSERT_EQ(Admin().EnumContext(a_u32Context, m_Context), bEResult_Ok);
        ASSERT_EQ(Contexts().Create(m_Context, Window(), G::eEContextCreate_HardwareVertexProcessing, true,
                                    G::eEMultiSample_None, G::eEDepthFormat_D24S8),
                  bEResult_Ok);
        ASSERT_NE(eCGfxContextAdmin::sGetAPIDevice(), nullptr);
        ASSERT_EQ(Admin().GetAccessToGauge().Create(), bEResult_Ok);
        ASSERT_EQ(Admin().GetAccessToMixer().Create(), bEResult_Ok);
        m_pD3D = d3d9::GetLiveDevice();
        ASSERT_NE(m_pD3D, nullptr);
    }

    static HWND                Window() { return reinterpret_cast<HWND>(0x4321); }
    static eCGfxContextAdmin & Contexts() { return Admin().GetAccessToContext(); }
    static eCGfxMixerAdmin &   Mixer() { return Admin().GetAccessToMixer(); }

    TSU32 SamplerState(TSU32 a_u32Sampler, D3DSAMPLERSTATETYPE a_enuState) const
    {
        TSU32 u32Value = 0xDEADBEEF;
        m_pD3D->GetSamplerState(a_u32Sampler, a_enuState, &u32Value);
        return u32Value;
    }

    static D3DDISPLAYMODE Mode(TSU32 a_u32Width, TSU32 a_u32Height, D3DFORMAT a_enuFormat = D3DFMT_X8R8G8B8)
    {
        return D3DDISPLAYMODE{a_u32Width, a_u32Height, 60, a_enuFormat};
    }

    static D3DADAPTER_IDENTIFIER9 Identifier(char const * a_pcDescription)
    {
        D3DADAPTER_IDENTIFIER9 Identifier = d3d9::DefaultIdentifier();
        std::memset(Identifier.Description, 0, sizeof(Identifier.Description));
        std::strncpy(Identifier.Description, a_pcDescription, sizeof(Identifier.Description) - 1);
        return Identifier;
    }

    eCTestApplication   m_App;
    G::eSGfxContextDesc m_Context = {};
    IDirect3DDevice9 *  m_pD3D    = nullptr;
};

#endif
