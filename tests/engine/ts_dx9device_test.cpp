/*
 * Runs the Direct3D 9 device class against a simulated Direct3D whose adapters, failures, device
 * loss and call log are controlled through the d3d9 namespace. Tests of the static side (sInit,
 * the adapter queries, sCreateDevice) use DX9Adapters and call sInit themselves, while tests of a
 * working device use DX9Device and its m_pDevice and m_pD3D. A typical test arranges a state,
 * clears the call log, makes one call on the device and then checks both the result and which
 * Direct3D calls were logged, since a cached or nested call should often log none. The
 * presentation record is static and outlives a device, so the order of cases within a test can
 * matter.
 */
#include <chrono>
#include <cstring>
#include <vector>

#include "platform/d3d9/ts_d3dx9.h"
#include "platform/heap/ts_heap.h"
#include "ts_dx9testing.h"

namespace
{
    // TEST_F takes its first argument both as the fixture class and as the name of the suite, so
    // this alias makes the tests below report under DX9Device.
    typedef DX9DeviceTest DX9Device;

    // --- the Direct3D object and the adapters ---

    class DX9Adapters : public ::testing::Test
    {
    protected:
        // sInit is left to each test, because some arrange adapters or switch Direct3D off
        // beforehand and one makes its first queries without it.
        void SetUp() override { d3d9::ResetSystem(); }
        void TearDown() override
        {
            // The Direct3D object lives until sFinit, so it has to go before the count below;
            // otherwise that object alone would make the count 1. What still counts after this is
            // a reference leaked by the test or by the device.
            eCTestDX9Device::sFinit();
            EXPECT_EQ(d3d9::GetLiveObjectCount(), 0u);
            d3d9::ResetSystem();
        }
    };

    // Covers two ways to have no Direct3D object: sInit was not called yet, and sInit ran while
    // Direct3D was unavailable.
    TEST_F(DX9Adapters, WithoutTheDirect3DObjectEveryQueryFails)
    {
        // The address 1 is a marker that is compared and never dereferenced. Like the 7 below, it
        // shows that a query failing this early leaves the caller's variable as it was.
        eCAPIDevice * pDevice  = reinterpret_cast<eCAPIDevice *>(1);
        TSU32         u32Count = 7;
        EXPECT_EQ(eCTestDX9Device::sCreateDevice(0, g_MakeStartParameters(), &pDevice), bEResult_False);
        EXPECT_EQ(pDevice, reinterpret_cast<eCAPIDevice *>(1));
        EXPECT_EQ(eCTestDX9Device::sGetAdapterCount(&u32Count), bEResult_False);
        EXPECT_EQ(u32Count, 7u);
        d3d9::SetDirect3DAvailable(false);
        eCTestDX9Device::sInit();
        EXPECT_EQ(eCTestDX9Device::sGetModeCount(0, &u32Count), bEResult_False);
    }

    // Follows adapter data from its registration to the three kinds of query. The two adapters
    // differ in name, shader version and memory text, so an answer taken from the wrong index
    // shows up.
    TEST_F(DX9Adapters, AdaptersModesAndDescriptionsComeFromDirect3DAndItsDiagnostics)
    {
        // Removes the adapters already present, so that the two added below get the indices 0 and
        // 1.
        d3d9::ClearAdapters();
        D3DADAPTER_IDENTIFIER9 Id = d3d9::DefaultIdentifier();
        std::strcpy(Id.Description, "first");
        d3d9::AddAdapter(Id, d3d9::DefaultCaps(), "512 MB");
        D3DCAPS9 Caps           = d3d9::DefaultCaps();
        Caps.PixelShaderVersion = D3DPS_VERSION(2, 0);
        std::strcpy(Id.Description, "second");
        d3d9::AddAdapter(Id, Caps, nullptr);
        // The 16-bit mode stands between the two 32-bit ones on purpose: dropping it shifts the
        // index of the mode after it.
        d3d9::AddMode(0, {800, 600, 75, D3DFMT_X8R8G8B8});
        d3d9::AddMode(0, {640, 480, 60, D3DFMT_R5G6B5});
        d3d9::AddMode(0, {1024, 768, 85, D3DFMT_X8R8G8B8});
        eCTestDX9Device::sInit();

        TSU32 u32Count = 0;
        ASSERT_EQ(eCTestDX9Device::sGetAdapterCount(&u32Count), bEResult_Ok);
        EXPECT_EQ(u32Count, 2u);
        ASSERT_EQ(eCTestDX9Device::sGetModeCount(0, &u32Count), bEResult_Ok);
        EXPECT_EQ(u32Count, 2u); // X8R8G8B8 only
        eCGfxShared::eSGfxModeDesc Mode = {};
        // The index counts the modes that were kept: 800x600 is 0, 640x480 is dropped for its
        // format, and 1024x768 becomes 1. Index 2 is therefore already out of range, although
        // three modes were added.
        ASSERT_EQ(eCTestDX9Device::sGetModeDesc(0, 1, &Mode), bEResult_Ok);
        EXPECT_EQ(Mode.m_u32Width, 1024u);
        EXPECT_EQ(Mode.m_u32RefreshRate, 85u);
        // 22 is the numeric value of D3DFMT_X8R8G8B8; the description carries the format as a
        // plain number.
        EXPECT_EQ(Mode.m_u32Format, 22u);
        EXPECT_EQ(eCTestDX9Device::sGetModeDesc(0, 2, &Mode), bEResult_False);
        EXPECT_EQ(eCTestDX9Device::sGetModeDesc(0, 0, nullptr), bEResult_False);

        eCGfxShared::eSGfxAdapterDesc Desc;
        // Filled with a non-zero pattern so that a field the query does not write cannot pass by
        // being zero already.
        std::memset(&Desc, 0xAB, sizeof(Desc));
        ASSERT_EQ(eCTestDX9Device::sGetAdapterDesc(0, &Desc), bEResult_Ok);
        EXPECT_STREQ(Desc.m_acDescription, "first");
        EXPECT_EQ(Desc.m_u32VendorID, Id.VendorId);
        EXPECT_EQ(Desc.m_u32DriverVersionHigh, Id.DriverVersionHighPart);
        EXPECT_EQ(D3DSHADER_VERSION_MAJOR(Desc.m_DeviceCaps.PixelShaderVersion), 3u);
        EXPECT_EQ(Desc.m_DeviceCaps.MaxTextureWidth, d3d9::DefaultCaps().MaxTextureWidth);
        EXPECT_EQ(Desc.m_u32VideoMemory, 512u);
        // Desc still holds the first adapter's 512 MB here, so the zero expected below proves that
        // the memory field is written even when there is no text to read.
        ASSERT_EQ(eCTestDX9Device::sGetAdapterDesc(1, &Desc), bEResult_Ok);
        EXPECT_STREQ(Desc.m_acDescription, "second");
        EXPECT_EQ(D3DSHADER_VERSION_MAJOR(Desc.m_DeviceCaps.PixelShaderVersion), 2u);
        EXPECT_EQ(Desc.m_u32VideoMemory, 0u); // no memory text for this adapter
        EXPECT_EQ(eCTestDX9Device::sGetAdapterDesc(2, &Desc), bEResult_False);
        // Without the diagnostics the query still succeeds and reports a memory size of 0. The 512
        // found earlier for the same adapter is not remembered.
        d3d9::SetDxDiagAvailable(false);
        ASSERT_EQ(eCTestDX9Device::sGetAdapterDesc(0, &Desc), bEResult_Ok);
        EXPECT_EQ(Desc.m_u32VideoMemory, 0u);
    }

    // --- creation and the presentation record ---

    TEST_F(DX9Adapters, ThePresentationRecordFollowsTheCreationTable)
    {
        // One sInit serves all the cases. Each case creates and releases its own device, while the
        // static presentation record carries over from one to the next.
        eCTestDX9Device::sInit();
        // One row of the creation table: the window mode and sample count asked for, then the
        // sample type and swap effect the record must hold afterwards.
        struct SCase
        {
            bool                m_bWindowed;
            TSU32               m_u32MultiSample;
            D3DMULTISAMPLE_TYPE m_enuSamples;
            D3DSWAPEFFECT       m_enuSwap;
        };
        // Full screen with 1 or more than 16 samples keeps the count the
        // record already holds (4 from the case before).
        SCase const arrCases[] = {
            {true, 4, D3DMULTISAMPLE_NONE, D3DSWAPEFFECT_COPY},
            {false, 0, D3DMULTISAMPLE_NONE, D3DSWAPEFFECT_FLIP},
            {false, 4, D3DMULTISAMPLE_4_SAMPLES, D3DSWAPEFFECT_DISCARD},
            {false, 1, D3DMULTISAMPLE_4_SAMPLES, D3DSWAPEFFECT_DISCARD},
            {false, 17, D3DMULTISAMPLE_4_SAMPLES, D3DSWAPEFFECT_DISCARD},
            {false, 16, D3DMULTISAMPLE_16_SAMPLES, D3DSWAPEFFECT_DISCARD},
        };
        // The cases must run in the order of the table. The rows asking for 1 and 17 samples
        // expect 4 because the row before them left 4 in the static record; run alone, they would
        // find another value.
        for (SCase const & Case : arrCases)
        {
            eCAPIDevice * pDevice = nullptr;
            ASSERT_EQ(eCTestDX9Device::sCreateDevice(
                          0, g_MakeStartParameters(Case.m_bWindowed, Case.m_u32MultiSample, 800, 600), &pDevice),
                      bEResult_Ok)
                << Case.m_u32MultiSample;
            D3DPRESENT_PARAMETERS const & Record = eCTestDX9Device::ms_PresentationParameters;
            EXPECT_EQ(Record.MultiSampleType, Case.m_enuSamples) << Case.m_bWindowed << " " << Case.m_u32MultiSample;
            EXPECT_EQ(Record.SwapEffect, Case.m_enuSwap) << Case.m_bWindowed << " " << Case.m_u32MultiSample;
            // Direct3D 9 demands a refresh rate of 0 for a windowed device, so the 60 of the start
            // parameters may reach the record in full screen only.
            EXPECT_EQ(Record.FullScreen_RefreshRateInHz, Case.m_bWindowed ? 0u : 60u);
            EXPECT_EQ(Record.PresentationInterval, D3DPRESENT_INTERVAL_IMMEDIATE);
            EXPECT_EQ(Record.BackBufferCount, 1u);
            EXPECT_EQ(Record.BackBufferWidth, 800u);
            EXPECT_EQ(Record.EnableAutoDepthStencil, 1);
            EXPECT_EQ(Record.AutoDepthStencilFormat, D3DFMT_D24S8);
            EXPECT_EQ(Record.hDeviceWindow, reinterpret_cast<HWND>(0x1234));
            // A count of 0 shows that creation handed out the sole reference, so the device is
            // gone before the next case creates another.
            EXPECT_EQ(pDevice->Release(), 0u);
        }
    }

    // Fails the creation at two depths: first Direct3D refuses its device, then Direct3D delivers
    // one but the memory for the wrapping object is refused.
    TEST_F(DX9Adapters, AFailedCreationGivesZeroAndNoDevice)
    {
        eCTestDX9Device::sInit();
        d3d9::FailNext(d3d9::ECall::D3D_CreateDevice, D3DERR_NOTAVAILABLE);
        eCAPIDevice * pDevice = nullptr;
        EXPECT_EQ(eCTestDX9Device::sCreateDevice(0, g_MakeStartParameters(), &pDevice), bEResult_False);
        EXPECT_EQ(pDevice, nullptr);

        // The device object itself cannot be allocated: no success, no
        // device, and the Direct3D device is given back.
        hpSetFailureHook([](std::size_t a_Size, void *) { return a_Size >= sizeof(eCDX9Device) ? 1 : 0; }, nullptr);
        // The marker shows that a creation which gets this far writes null to the caller's
        // pointer. That differs from the call without a Direct3D object, which leaves the pointer
        // alone.
        pDevice            = reinterpret_cast<eCAPIDevice *>(1);
        // The result is stored rather than checked in place, so that the hook is removed before
        // the test macros run. The hook refuses every request of at least the size of eCDX9Device,
        // whoever makes it.
        bEResult enuResult = eCTestDX9Device::sCreateDevice(0, g_MakeStartParameters(), &pDevice);
        hpSetFailureHook(nullptr, nullptr);
        EXPECT_EQ(enuResult, bEResult_False);
        EXPECT_EQ(pDevice, nullptr);
        // Direct3D had already created its device when the allocation failed, so the failure path
        // has to release it; a device still alive here would be a leak.
        EXPECT_EQ(d3d9::GetLiveDevice(), nullptr);
    }

    // The default font and the effect pool are optional: when Direct3D cannot create them, the
    // device is still delivered with null in their place.
    TEST_F(DX9Adapters, MissingDefaultObjectsAreSkipped)
    {
        eCTestDX9Device::sInit();
        d3d9::FailNext(d3d9::ECall::D3DXCreateFont, E_OUTOFMEMORY);
        d3d9::FailNext(d3d9::ECall::D3DXCreateEffectPool, E_OUTOFMEMORY);
        eCAPIDevice * pDevice = nullptr;
        ASSERT_EQ(eCTestDX9Device::sCreateDevice(0, g_MakeStartParameters(), &pDevice), bEResult_Ok);
        eCDX9Device * pDX9 = eCTestDX9Device::Of(pDevice);
        EXPECT_EQ(pDX9->GetDefaultFont(), nullptr);
        EXPECT_EQ(pDX9->GetEffectPool(), nullptr);
        EXPECT_NE(pDX9->GetDefaultSprite(), nullptr);
        // Losing the device and then allowing a reset puts it in the state from which Reset can
        // succeed. Reset tells the default objects about loss and restore, so it has to step over
        // the null font here.
        d3d9::LoseDevice();
        d3d9::AllowReset();
        EXPECT_EQ(pDX9->Reset(), bEResult_Ok);
        EXPECT_EQ(pDevice->Release(), 0u);
    }

    // --- members and destruction ---

    TEST_F(DX9Device, StartsWithTwoReferencesOnEachDefaultObjectAndOnlyTheStencilMaster)
    {
        // AddRef returns the new count, so 3 means the device held two references before the call.
        // The Release that follows puts the count back, which the destruction of the device relies
        // on.
        EXPECT_EQ(m_pDevice->GetDefaultFont()->AddRef(), 3u);
        m_pDevice->GetDefaultFont()->Release();
        EXPECT_EQ(m_pDevice->GetDefaultSprite()->AddRef(), 3u);
        m_pDevice->GetDefaultSprite()->Release();
        EXPECT_EQ(m_pDevice->GetEffectPool()->AddRef(), 3u);
        m_pDevice->GetEffectPool()->Release();

        // Starts from a value other than the expected one, so the check also proves that the call
        // wrote an answer. The mode value 9 and the true in bFog below serve the same purpose.
        eCGfxShared::eEMasterStencil enuStencil = eCGfxShared::eEMasterStencil_None;
        ASSERT_EQ(m_pDevice->GetMasterStencilTesting(&enuStencil, nullptr), bEResult_Ok);
        EXPECT_EQ(enuStencil, eCGfxShared::eEMasterStencil_Off); // master set, stencil test off
        eCGfxShared::eEMasterRenderMode enuMode = static_cast<eCGfxShared::eEMasterRenderMode>(9);
        ASSERT_EQ(m_pDevice->GetMasterRenderMode(&enuMode), bEResult_Ok);
        EXPECT_EQ(enuMode, 0);
        bool bFog = true;
        ASSERT_EQ(m_pDevice->GetMasterFogging(&bFog), bEResult_Ok);
        EXPECT_FALSE(bFog);
        EXPECT_FALSE(eCTestDX9Device::InScene(*m_pDevice));
    }

    // Checks the reference count from both sides: one Release too few would leave objects alive,
    // one too many would destroy the font that the test still holds.
    TEST_F(DX9Device, DestructionReleasesExactlyTheReferencesTheDeviceHolds)
    {
        // Someone else holds the default font: it must outlive the device.
        ID3DXFont * pFont = m_pDevice->GetDefaultFont();
        // The font now has three references, two of the device and one of the test. After the
        // device gives back its two, the test's own Release must return 0.
        pFont->AddRef();
        void * pHandle = nullptr;
        // The query is deliberately not destroyed by the test. The final count of 1 shows that the
        // device releases the queries still open when it goes.
        ASSERT_EQ(m_pDevice->CreateOcclusionQuery(pHandle), bEResult_Ok);
        EXPECT_EQ(m_pDevice->Release(), 0u);
        // The pointer dangles after the last Release, so the fixture's member is cleared.
        m_pDevice = nullptr;
        // The device must tell the font about the loss exactly once while it is being destroyed,
        // even though it holds two references to it.
        EXPECT_EQ(d3d9::GetLostDeviceCalls(pFont), 1u);
        EXPECT_GT(d3d9::GetLiveObjectCount(), 0u);
        EXPECT_EQ(pFont->Release(), 0u);
        EXPECT_EQ(d3d9::GetLiveObjectCount(), 1u); // the Direct3D object, until sFinit
    }

    // --- loss, reset and mode switches ---

    TEST_F(DX9Device, TheResetQuestionsReadTheCooperativeLevel)
    {
        // Pairs a function that moves the simulated device into a state with the answers the three
        // questions must give in that state.
        struct SCase
        {
            char const * m_pcState;
            void (*m_pfnSetUp)();
            bool m_bNecessary;
            bool m_bNeeded;
            bool m_bNotReset;
        };
        // The states build on each other: the last row allows a reset of the device that the row
        // before it lost. Note that IsResetNecessary is true for a healthy device and false while
        // the device is lost, so its answer does not mean that something is wrong; IsResetNeeded
        // is the one that is false on a healthy device.
        SCase const arrCases[] = {
            {"healthy", [] {}, true, false, false},
            {"lost", [] { d3d9::LoseDevice(); }, false, true, false},
            {"not reset", [] { d3d9::AllowReset(); }, true, true, true},
        };
        for (SCase const & Case : arrCases)
        {
            Case.m_pfnSetUp();
            // Each answer starts as the opposite of what is expected, so a question that returns
            // success without writing fails the test.
            bool bNecessary = !Case.m_bNecessary, bNeeded = !Case.m_bNeeded, bNotReset = !Case.m_bNotReset;
            ASSERT_EQ(m_pDevice->IsResetNecessary(&bNecessary), bEResult_Ok);
            ASSERT_EQ(m_pDevice->IsResetNeeded(&bNeeded), bEResult_Ok);
            ASSERT_EQ(m_pDevice->IsDeviceNotReset(&bNotReset), bEResult_Ok);
            EXPECT_EQ(bNecessary, Case.m_bNecessary) << Case.m_pcState;
            EXPECT_EQ(bNeeded, Case.m_bNeeded) << Case.m_pcState;
            EXPECT_EQ(bNotReset, Case.m_bNotReset) << Case.m_pcState;
        }
        EXPECT_EQ(m_pDevice->IsResetNeeded(nullptr), bEResult_False);
    }

    // A wrapper of a font or sprite that notes the order of the calls.
    std::vector<std::string> g_arrWrapperCalls;

    // Keeps the name as a bare pointer, so the text must outlive the object; the tests pass string
    // literals. Entries go into the shared list above, which a test has to clear before the step
    // it wants to observe.
    class CWrapper : public eCDX9DeviceResource
    {
    public:
        explicit CWrapper(char const * a_pcName) : m_pcName(a_pcName) {}
        bEResult OnLostDevice() override
        {
            g_arrWrapperCalls.push_back(std::string(m_pcName) + ":lost");
            return bEResult_Ok;
        }
        bEResult OnResetDevice() override
        {
            g_arrWrapperCalls.push_back(std::string(m_pcName) + ":reset");
            return bEResult_Ok;
        }

    private:
        char const * m_pcName;
    };

    // Walks through a whole successful Reset: the order of the notifications, the recreated
    // queries, handles that stay valid, and caches that match the device again.
    TEST_F(DX9Device, AResetLosesAndRestoresInOrderAndKeepsOcclusionHandles)
    {
        // The wrappers live on the stack while the device keeps their addresses, so they must be
        // removed from the device before the test ends.
        CWrapper Font1("font1"), Font2("font2"), Sprite("sprite");
        eCTestDX9Device::AddFont(*m_pDevice, &Font1);
        eCTestDX9Device::AddFont(*m_pDevice, &Font2);
        // The second registration must change nothing; font1 appears once in each half of the
        // expected order.
        eCTestDX9Device::AddFont(*m_pDevice, &Font1); // already there
        eCTestDX9Device::AddSprite(*m_pDevice, &Sprite);
        void *pFirst = nullptr, *pSecond = nullptr, *pThird = nullptr;
        ASSERT_EQ(m_pDevice->CreateOcclusionQuery(pFirst), bEResult_Ok);
        ASSERT_EQ(m_pDevice->CreateOcclusionQuery(pSecond), bEResult_Ok);
        ASSERT_EQ(m_pDevice->CreateOcclusionQuery(pThird), bEResult_Ok);
        // Leaves a gap between two live queries. It lets the test tell a freed slot from a live
        // one after the reset.
        ASSERT_EQ(m_pDevice->DestroyOcclusionQuery(pSecond), bEResult_Ok);
        // Puts wireframe into the cache. The reset returns Direct3D to solid filling, so a cache
        // that was not refilled would still say wireframe, and the change to solid near the end
        // would then send a call.
        ASSERT_EQ(m_pDevice->SetRenderMode(eCGfxShared::eERenderMode_Wireframe), bEResult_Ok);

        d3d9::LoseDevice();
        d3d9::AllowReset();
        g_arrWrapperCalls.clear();
        d3d9::ClearCalls();
        ASSERT_EQ(m_pDevice->Reset(), bEResult_Ok);
        // Sprites are told first, then fonts; the restore goes fonts first.
        std::vector<std::string> const arrExpected = {"sprite:lost", "font1:lost",  "font2:lost",
                                                      "font1:reset", "font2:reset", "sprite:reset"};
        EXPECT_EQ(g_arrWrapperCalls, arrExpected);
        EXPECT_EQ(d3d9::GetLostDeviceCalls(m_pDevice->GetDefaultSprite()), 1u);
        EXPECT_EQ(d3d9::GetResetDeviceCalls(m_pDevice->GetDefaultFont()), 1u);
        // Two live queries made anew, the event query too; the freed slot
        // stays free.
        EXPECT_EQ(Calls(d3d9::ECall::CreateQuery), 3u);
        // The new query takes the freed slot, so its handle equals the destroyed one. Handles
        // therefore name slots rather than Direct3D queries, which is why they survive a reset
        // that replaces the queries.
        void * pAgain = nullptr;
        ASSERT_EQ(m_pDevice->CreateOcclusionQuery(pAgain), bEResult_Ok);
        EXPECT_EQ(pAgain, pSecond);
        // The old handles work with their new queries.
        d3d9::SetOcclusionPixelCount(42);
        ASSERT_EQ(m_pDevice->BeginOcclusionTest(pThird), bEResult_Ok);
        ASSERT_EQ(m_pDevice->EndOcclusionTest(pThird), bEResult_Ok);
        TSU32 u32Pixels = 0;
        ASSERT_EQ(m_pDevice->GetOcclusionTestInfo(pThird, u32Pixels, true), bEResult_Ok);
        EXPECT_EQ(u32Pixels, 42u);
        // The caches were refilled from the reset device.
        d3d9::ClearCalls();
        ASSERT_EQ(m_pDevice->SetRenderMode(eCGfxShared::eERenderMode_Solid), bEResult_Ok);
        EXPECT_EQ(Calls(d3d9::ECall::SetRenderState), 0u);
        eCTestDX9Device::RemoveFont(*m_pDevice, &Font1);
        // Removing a wrapper that is no longer registered must do no harm.
        eCTestDX9Device::RemoveFont(*m_pDevice, &Font1);
        eCTestDX9Device::RemoveFont(*m_pDevice, &Font2);
        eCTestDX9Device::RemoveSprite(*m_pDevice, &Sprite);
    }

    // The refill after a reset asks only for the states Direct3D knows: 103
    // render states and 13 states of each of the 16 samplers, none refused.
    TEST_F(DX9Device, AResetAsksOnlyForStatesThePlatformKnows)
    {
        // A state changed behind the cache's back is read back after the
        // reset, the highest code of both kinds included.
        ASSERT_EQ(m_pD3D->SetRenderState(D3DRS_BLENDOPALPHA, 4), D3D_OK);
        // Sampler 15 is the last of the 16, and D3DSAMP_DMAPOFFSET is the last of the 13 sampler
        // states.
        ASSERT_EQ(m_pD3D->SetSamplerState(15, D3DSAMP_DMAPOFFSET, 7), D3D_OK);
        d3d9::LoseDevice();
        d3d9::AllowReset();
        d3d9::ClearCalls();
        ASSERT_EQ(m_pDevice->Reset(), bEResult_Ok);
        // The simulation counts refused calls, so a refill that ran over gaps in the numbering of
        // the states would show here even if it ignored the errors.
        EXPECT_EQ(d3d9::GetInvalidCallCount(), 0u);
        EXPECT_EQ(Calls(d3d9::ECall::GetRenderState), 103u);
        EXPECT_EQ(Calls(d3d9::ECall::GetSamplerState), 16u * 13u);
        TSU32 u32Value = 0;
        // The cached value is compared with what the device reports now and not with the 4 set
        // above, because a Direct3D reset puts the render states back to their defaults.
        ASSERT_EQ(m_pDevice->GetCachedRenderState(D3DRS_BLENDOPALPHA, &u32Value), D3D_OK);
        TSU32 u32Expected = 0;
        ASSERT_EQ(m_pD3D->GetRenderState(D3DRS_BLENDOPALPHA, &u32Expected), D3D_OK);
        EXPECT_EQ(u32Value, u32Expected);
    }

    // Follows a Reset that comes too early: it fails, leaves the device usable enough to be asked
    // again, and a later Reset completes the work.
    TEST_F(DX9Device, AResetWhileStillLostFailsRefreshesTheCachesAndTriesAgainLater)
    {
        void * pHandle = nullptr;
        ASSERT_EQ(m_pDevice->CreateOcclusionQuery(pHandle), bEResult_Ok);
        // A state changed behind the cache's back.
        ASSERT_EQ(m_pD3D->SetRenderState(D3DRS_FILLMODE, D3DFILL_POINT), D3D_OK);
        // AllowReset is not called yet, so the device stays lost and Direct3D refuses the reset
        // below.
        d3d9::LoseDevice();
        EXPECT_EQ(m_pDevice->Reset(), bEResult_False);
        // The cache was refreshed: point mode is known and not sent again.
        d3d9::ClearCalls();
        ASSERT_EQ(m_pDevice->SetRenderMode(eCGfxShared::eERenderMode_Point), bEResult_Ok);
        EXPECT_EQ(Calls(d3d9::ECall::SetRenderState), 0u);
        // Fonts stay lost, queries keep the lost mark and no event query
        // paces the frames.
        EXPECT_EQ(d3d9::GetResetDeviceCalls(m_pDevice->GetDefaultFont()), 0u);
        EXPECT_EQ(m_pDevice->BeginOcclusionTest(pHandle), bEResult_False);
        // The 5 must survive: a query marked as lost gives no pixel count, and the caller's
        // variable stays untouched.
        TSU32 u32Pixels = 5;
        EXPECT_EQ(m_pDevice->GetOcclusionTestInfo(pHandle, u32Pixels, false), bEResult_False);
        EXPECT_EQ(u32Pixels, 5u);
        ASSERT_EQ(m_pDevice->SwapScreen(nullptr, nullptr, nullptr), bEResult_False); // lost: Present fails
        d3d9::ClearCalls();
        ASSERT_EQ(m_pDevice->BeginScene(), bEResult_Ok);
        // BeginScene is where the event query is polled. After the failed reset there is none, so
        // the scene must open without a single poll rather than fail or wait.
        EXPECT_EQ(Calls(d3d9::ECall::Query_GetData), 0u);
        ASSERT_EQ(m_pDevice->EndScene(), bEResult_Ok);

        d3d9::AllowReset();
        ASSERT_EQ(m_pDevice->Reset(), bEResult_Ok);
        // The count is 1 over both attempts, so fonts are restored by the successful Reset alone.
        EXPECT_EQ(d3d9::GetResetDeviceCalls(m_pDevice->GetDefaultFont()), 1u);
        // This handle was created before the loss and works again after the second Reset, without
        // the caller creating a new query.
        EXPECT_EQ(m_pDevice->BeginOcclusionTest(pHandle), bEResult_Ok);
        EXPECT_EQ(m_pDevice->EndOcclusionTest(pHandle), bEResult_Ok);
        EXPECT_EQ(m_pDevice->DestroyOcclusionQuery(pHandle), bEResult_Ok);
    }

    // Direct3D 9 refuses a reset while resources in device memory are alive. The depth buffer
    // belongs to the application, so the device cannot release it on its own, and Reset fails
    // until the caller has done so.
    TEST_F(DX9Device, AResetWaitsUntilTheApplicationGaveUpItsDeviceMemory)
    {
        void * pDepth = nullptr;
        ASSERT_EQ(m_pDevice->CreateDepthBuffer(16, 16, eCGfxShared::eEDepthFormat_D24S8, &pDepth), bEResult_Ok);
        d3d9::LoseDevice();
        d3d9::AllowReset();
        EXPECT_EQ(m_pDevice->Reset(), bEResult_False);
        ASSERT_EQ(m_pDevice->DestroyDepthBuffer(pDepth), bEResult_Ok);
        // The earlier refusal must not stick: once the buffer is gone, the same call succeeds.
        EXPECT_EQ(m_pDevice->Reset(), bEResult_Ok);
        EXPECT_EQ(m_pDevice->DestroyDepthBuffer(nullptr), bEResult_False);
    }

    // The order differs from that of Reset. Here fonts come before sprites in both halves, whereas
    // Reset tells sprites first about the loss and restores them last.
    TEST_F(DX9Device, AModeSwitchTellsFontsFirstAndFetchesTheNewSurfaces)
    {
        CWrapper Font("font"), Sprite("sprite");
        eCTestDX9Device::AddFont(*m_pDevice, &Font);
        eCTestDX9Device::AddSprite(*m_pDevice, &Sprite);
        void *pOldBack = nullptr, *pOldDepth = nullptr;
        // The old back buffer address is kept for comparison alone; the surface behind it is
        // replaced by the switch and must not be used afterwards.
        ASSERT_EQ(m_pDevice->GetBackBuffer(&pOldBack, &pOldDepth), bEResult_Ok);
        g_arrWrapperCalls.clear();
        eCAPIDevice::eSAPIModeParameters const Mode = {true, 0, 320, 200, 60, D3DFMT_X8R8G8B8, D3DFMT_D24S8};
        ASSERT_EQ(m_pDevice->ToggleNewMode(Mode), bEResult_Ok);
        std::vector<std::string> const arrExpected = {"font:lost", "sprite:lost", "font:reset", "sprite:reset"};
        EXPECT_EQ(g_arrWrapperCalls, arrExpected);
        void *pBack = nullptr, *pDepth = nullptr;
        ASSERT_EQ(m_pDevice->GetBackBuffer(&pBack, &pDepth), bEResult_Ok);
        EXPECT_NE(pBack, pOldBack);
        D3DSURFACE_DESC Desc;
        ASSERT_EQ(static_cast<IDirect3DSurface9 *>(pBack)->GetDesc(&Desc), D3D_OK);
        EXPECT_EQ(Desc.Width, 320u);
        EXPECT_EQ(Desc.Height, 200u);
        IDirect3DSurface9 * pDeviceDepth = nullptr;
        // GetDepthStencilSurface adds a reference for the caller, hence the Release below; a
        // reference kept here would hold the surface alive. GetBackBuffer of the device class
        // needs no such Release in these tests.
        ASSERT_EQ(m_pD3D->GetDepthStencilSurface(&pDeviceDepth), D3D_OK);
        EXPECT_EQ(pDeviceDepth, pDepth);
        pDeviceDepth->Release();
        // The mode parameters carry no window, so the one given at creation has to stay in the
        // record.
        EXPECT_EQ(eCTestDX9Device::ms_PresentationParameters.hDeviceWindow, reinterpret_cast<HWND>(0x1234));
        // A mode the stand-in refuses fails and leaves the device to be reset.
        eCAPIDevice::eSAPIModeParameters const Bad = {true, 0, 100000, 200, 60, D3DFMT_X8R8G8B8, D3DFMT_D24S8};
        EXPECT_EQ(m_pDevice->ToggleNewMode(Bad), bEResult_False);
        eCTestDX9Device::RemoveFont(*m_pDevice, &Font);
        eCTestDX9Device::RemoveSprite(*m_pDevice, &Sprite);
    }

    // What a reset and a mode switch unbind, in their orders.
    TEST_F(DX9Device, ResetAndModeSwitchUnbindTheCachedObjectsInTheirOrders)
    {
        IDirect3DIndexBuffer9 *  pIndices        = nullptr;
        IDirect3DVertexBuffer9 * pVertices       = nullptr;
        IDirect3DTexture9 *      pTexture        = nullptr;
        IDirect3DVertexShader9 * pVertex         = nullptr;
        IDirect3DPixelShader9 *  pPixel          = nullptr;
        // The shortest shader the test needs: the version token followed directly by the end
        // token.
        TSU32 const              arrVertexCode[] = {D3DVS_VERSION(3, 0), 0x0000FFFF};
        TSU32 const              arrPixelCode[]  = {D3DPS_VERSION(3, 0), 0x0000FFFF};
        // These resources are in the managed pool, which Direct3D keeps across a reset. In the
        // default pool they would make the Reset below fail.
        ASSERT_EQ(m_pD3D->CreateIndexBuffer(12, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &pIndices, nullptr), D3D_OK);
        ASSERT_EQ(m_pD3D->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, &pVertices, nullptr), D3D_OK);
        ASSERT_EQ(m_pD3D->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pTexture, nullptr), D3D_OK);
        ASSERT_EQ(m_pD3D->CreateVertexShader(arrVertexCode, &pVertex), D3D_OK);
        ASSERT_EQ(m_pD3D->CreatePixelShader(arrPixelCode, &pPixel), D3D_OK);
        // Binds through the cached setters, since the device unbinds what its cache knows. Stream
        // 2 and sampler 12 are used so that an unbinding which handles slot 0 alone is noticed.
        auto Bind = [&]
        {
            ASSERT_EQ(m_pDevice->SetCachedIndices(pIndices), D3D_OK);
            ASSERT_EQ(m_pDevice->SetCachedStreamSource(2, pVertices, 0, 16), D3D_OK);
            ASSERT_EQ(m_pDevice->SetCachedTexture(12, pTexture), D3D_OK);
            ASSERT_EQ(m_pDevice->SetCachedVertexShader(pVertex), D3D_OK);
            ASSERT_EQ(m_pDevice->SetCachedPixelShader(pPixel), D3D_OK);
        };
        // Reduces the call log to the kinds of the unbinding calls, in order. It stops at the
        // Direct3D Reset, so whatever is set again afterwards does not count.
        auto Unbinds = []
        {
            std::vector<d3d9::ECall> arrCalls;
            for (TSU32 i = 0; i < d3d9::GetCallLogSize(); ++i)
            {
                d3d9::SCallRecord const Record = d3d9::GetCallLogEntry(i);
                if (Record.m_enuCall == d3d9::ECall::Reset)
                    break;
                if (Record.m_enuCall == d3d9::ECall::SetIndices || Record.m_enuCall == d3d9::ECall::SetStreamSource ||
                    Record.m_enuCall == d3d9::ECall::SetTexture || Record.m_enuCall == d3d9::ECall::SetVertexShader ||
                    Record.m_enuCall == d3d9::ECall::SetPixelShader)
                    arrCalls.push_back(Record.m_enuCall);
            }
            return arrCalls;
        };
        using d3d9::ECall;
        Bind();
        d3d9::ClearCalls();
        ASSERT_EQ(m_pDevice->Reset(), bEResult_Ok);
        // Each kind appears once, so empty slots cause no call. Reset clears the shaders before
        // the stream and the texture; the mode switch below clears them last.
        EXPECT_EQ(Unbinds(), (std::vector<ECall>{ECall::SetIndices, ECall::SetVertexShader, ECall::SetPixelShader,
                                                 ECall::SetStreamSource, ECall::SetTexture}));
        // The reset has emptied the cache, so everything must be bound again, or the mode switch
        // would have nothing to unbind.
        Bind();
        d3d9::ClearCalls();
        eCAPIDevice::eSAPIModeParameters const Mode = {true, 0, 64, 32, 60, D3DFMT_X8R8G8B8, D3DFMT_D24S8};
        ASSERT_EQ(m_pDevice->ToggleNewMode(Mode), bEResult_Ok);
        EXPECT_EQ(Unbinds(), (std::vector<ECall>{ECall::SetIndices, ECall::SetStreamSource, ECall::SetTexture,
                                                 ECall::SetVertexShader, ECall::SetPixelShader}));
        // Gives back the references the test got when it created the objects. After the unbinding,
        // the device should hold none.
        for (IUnknown * pObject : std::initializer_list<IUnknown *>{pIndices, pVertices, pTexture, pVertex, pPixel})
            pObject->Release();
    }

    // --- scenes and presentation ---

    TEST_F(DX9Device, OnlyTheOutermostSceneBracketReachesDirect3D)
    {
        EXPECT_EQ(m_pDevice->BeginScene(), bEResult_Ok);
        EXPECT_EQ(m_pDevice->BeginScene(), bEResult_Ok);
        // Two brackets are open at this point, but one BeginScene has reached Direct3D. The first
        // EndScene below merely lowers the depth, the second reaches Direct3D, and the third finds
        // the depth at 0 and does nothing.
        EXPECT_TRUE(eCTestDX9Device::InScene(*m_pDevice));
        EXPECT_EQ(m_pDevice->EndScene(), bEResult_Ok);
        EXPECT_EQ(m_pDevice->EndScene(), bEResult_Ok);
        EXPECT_EQ(m_pDevice->EndScene(), bEResult_Ok); // harmless
        EXPECT_FALSE(eCTestDX9Device::InScene(*m_pDevice));
        EXPECT_EQ(Calls(d3d9::ECall::BeginScene), 1u);
        EXPECT_EQ(Calls(d3d9::ECall::EndScene), 1u);
        EXPECT_EQ(d3d9::GetInvalidCallCount(), 0u);
        // A failed Direct3D bracket leaves the depth alone.
        d3d9::FailNext(d3d9::ECall::BeginScene, E_FAIL);
        // The depth must stay at 0 after the failure. If it rose, the next BeginScene would count
        // as nested and never reach Direct3D.
        EXPECT_EQ(m_pDevice->BeginScene(), bEResult_False);
        EXPECT_FALSE(eCTestDX9Device::InScene(*m_pDevice));
    }

    // Keeps the processor from running ahead of the hardware: the first BeginScene after a
    // presentation issues an event query and polls it until the hardware has caught up.
    TEST_F(DX9Device, TheFirstSceneAfterAPresentationWaitsForTheHardware)
    {
        bCRect const Area(1, 2, 30, 20);
        d3d9::SetEventQueryNotYet(3);
        ASSERT_EQ(m_pDevice->SwapScreen(reinterpret_cast<HWND>(0x77), &Area, nullptr), bEResult_Ok);
        d3d9::SCallRecord const Present = d3d9::GetCallLogEntry(d3d9::GetCallLogSize() - 2); // then GetBackBuffer
        ASSERT_EQ(Present.m_enuCall, d3d9::ECall::Present);
        // The arguments follow the order of Direct3D's Present: source rectangle, destination
        // rectangle, window. The null destination arrives as 0, and the window given here replaces
        // the default one.
        EXPECT_EQ(Present.m_arrArgs[1], 0u);
        EXPECT_EQ(Present.m_arrArgs[2], 0x77u);
        EXPECT_NE(Present.m_arrArgs[0], 0u); // the source rectangle was passed
        EXPECT_EQ(d3d9::GetPresentCount(), 1u);
        d3d9::ClearCalls();
        ASSERT_EQ(m_pDevice->BeginScene(), bEResult_Ok);
        // With three "not yet" answers the query is issued once and polled 3 + 1 = 4 times.
        EXPECT_EQ(Calls(d3d9::ECall::Query_Issue), 1u);
        EXPECT_EQ(Calls(d3d9::ECall::Query_GetData), 4u); // three "not yet", then done
        ASSERT_EQ(m_pDevice->EndScene(), bEResult_Ok);
        // Only the first scene after a presentation waits.
        ASSERT_EQ(m_pDevice->BeginScene(), bEResult_Ok);
        // The log was not cleared in between, so a count still at 1 means that the second scene
        // issued nothing.
        EXPECT_EQ(Calls(d3d9::ECall::Query_Issue), 1u);
        ASSERT_EQ(m_pDevice->EndScene(), bEResult_Ok);
    }

    // The wait is bounded: when the limit runs out, BeginScene gives up waiting and opens the
    // scene with success.
    TEST_F(DX9Device, HardwareThatNeverFinishesDoesNotHangTheSceneStart)
    {
        eCDX9Device::sSetQueryWaitLimit(30);
        d3d9::SetEventQueryNotYet(0xFFFFFFFFu);
        ASSERT_EQ(m_pDevice->SwapScreen(nullptr, nullptr, nullptr), bEResult_Ok);
        auto const Start = std::chrono::steady_clock::now();
        EXPECT_EQ(m_pDevice->BeginScene(), bEResult_Ok);
        auto const Elapsed = std::chrono::steady_clock::now() - Start;
        // The lower bound proves that the wait ran for its full 30 milliseconds instead of being
        // skipped. The upper bound is wide, so that a slow machine does not fail the test while a
        // hang does.
        EXPECT_GE(Elapsed, std::chrono::milliseconds(30));
        EXPECT_LT(Elapsed, std::chrono::seconds(10));
        EXPECT_EQ(m_pDevice->EndScene(), bEResult_Ok);
    }

    // --- viewport, scissor, clearing ---

    TEST_F(DX9Device, ViewportsOfNoWidthOrHeightBecome32Pixels)
    {
        // Gives a rectangle and the size the viewport must end up with on the device.
        struct SCase
        {
            bCRect m_Rect;
            TSU32  m_u32Width;
            TSU32  m_u32Height;
        };
        // The rectangles are left, top, right, bottom: (2, 3, 42, 23) is 42 - 2 = 40 wide and 23 -
        // 3 = 20 high. Width and height are replaced separately, so (2, 0, 2, 20) becomes 32 wide
        // but stays 20 high.
        SCase const arrCases[] = {
            {bCRect(2, 3, 42, 23), 40, 20},
            {bCRect(2, 0, 2, 20), 32, 20},
            {bCRect(2, 0, 42, 0), 40, 32},
            {bCRect(0, 0, 0, 0), 32, 32},
        };
        for (SCase const & Case : arrCases)
        {
            eCGfxShared::eSGfxViewport const Viewport = {Case.m_Rect, 0.25f, 0.75f};
            ASSERT_EQ(m_pDevice->SetViewport(Viewport), bEResult_Ok);
            D3DVIEWPORT9 Device;
            ASSERT_EQ(m_pD3D->GetViewport(&Device), D3D_OK);
            EXPECT_EQ(Device.X, static_cast<TSU32>(Case.m_Rect.GetLeft()));
            EXPECT_EQ(Device.Width, Case.m_u32Width);
            EXPECT_EQ(Device.Height, Case.m_u32Height);
            EXPECT_EQ(Device.MinZ, 0.25f);
            eCGfxShared::eSGfxViewport Back = {};
            ASSERT_EQ(m_pDevice->GetViewport(Back), bEResult_Ok);
            // The way back turns the size into a rectangle again, so an empty one returns
            // enlarged: for (2, 0, 2, 20) the right edge is 2 + 32 = 34 and not 2.
            EXPECT_EQ(Back.m_Rect.GetRight(), Case.m_Rect.GetLeft() + static_cast<TSI32>(Case.m_u32Width));
            EXPECT_EQ(Back.m_fMaxZ, 0.75f);
        }
        // Beyond the back buffer: Direct3D refuses, and so does the device.
        eCGfxShared::eSGfxViewport const Outside = {bCRect(0, 0, 100, 10), 0.0f, 1.0f};
        EXPECT_EQ(m_pDevice->SetViewport(Outside), bEResult_False);
    }

    TEST_F(DX9Device, ClearFlagsScissorAndClippingReachTheDevice)
    {
        ASSERT_EQ(m_pDevice->ClearViewport(static_cast<eCGfxShared::eEViewportClear>(1 | 2 | 4), 0xFF102030u, 1.0f, 7),
                  bEResult_Ok);
        // Takes the last entry of the log, so it has to be read before any other call reaches
        // Direct3D.
        d3d9::SCallRecord const Clear = d3d9::GetCallLogEntry(d3d9::GetCallLogSize() - 1);
        EXPECT_EQ(Clear.m_enuCall, d3d9::ECall::Clear);
        // The flags 1, 2 and 4 arrive combined as 7. The 7 checked at index 3 is another value,
        // the stencil value passed last in the call.
        EXPECT_EQ(Clear.m_arrArgs[0], 7u);
        EXPECT_EQ(Clear.m_arrArgs[1], 0xFF102030u);
        EXPECT_EQ(Clear.m_arrArgs[3], 7u);
        // 8 contains none of the three flags, and the call fails instead of clearing nothing with
        // success.
        EXPECT_EQ(m_pDevice->ClearViewport(static_cast<eCGfxShared::eEViewportClear>(8), 0, 1.0f, 0), bEResult_False);

        ASSERT_EQ(m_pDevice->SetScissor(bCRect(1, 2, 3, 4)), bEResult_Ok);
        bCRect Scissor;
        ASSERT_EQ(m_pDevice->GetScissor(Scissor), bEResult_Ok);
        EXPECT_EQ(Scissor.GetBottom(), 4);
        // Setting the rectangle does not switch the scissor test on; that takes EnableScissor.
        EXPECT_FALSE(m_pDevice->IsScissorEnabled());
        ASSERT_EQ(m_pDevice->EnableScissor(true), bEResult_Ok);
        EXPECT_TRUE(m_pDevice->IsScissorEnabled());
        EXPECT_EQ(DeviceRenderState(D3DRS_SCISSORTESTENABLE), 1u);
        // Starts as false because the expected answer is true: clipping is on by default in
        // Direct3D.
        bool bClipping = false;
        ASSERT_EQ(m_pDevice->GetClippingEnables(bClipping), bEResult_Ok);
        EXPECT_TRUE(bClipping);
        ASSERT_EQ(m_pDevice->EnableClipping(false), bEResult_Ok);
        EXPECT_EQ(DeviceRenderState(D3DRS_CLIPPING), 0u);
    }

    // --- render targets ---

    TEST_F(DX9Device, SwitchingTargetsUnbindsEverySamplerFirst)
    {
        // A texture must not be sampled while it is the render target. The test therefore binds
        // the same texture to two samplers and then makes its surface the target.
        IDirect3DTexture9 * pTexture = nullptr;
        ASSERT_EQ(
            m_pD3D->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &pTexture, nullptr),
            D3D_OK);
        IDirect3DSurface9 * pTarget = nullptr;
        ASSERT_EQ(pTexture->GetSurfaceLevel(0, &pTarget), D3D_OK);
        ASSERT_EQ(m_pDevice->SetCachedTexture(3, pTexture), D3D_OK);
        ASSERT_EQ(m_pDevice->SetCachedTexture(15, pTexture), D3D_OK);
        // The hook counts the accepted switches: 1 after the first, and 2 after the later
        // SetRenderTarget. The call with index -1 in between is refused and adds nothing.
        m_pDevice->SetRenderTargetActCallback(&g_CountHook);
        d3d9::ClearCalls();
        ASSERT_EQ(m_pDevice->SetRenderTargetAt(pTarget, 0), bEResult_Ok);
        EXPECT_EQ(g_u32HookCalls, 1u);
        EXPECT_EQ(Calls(d3d9::ECall::SetTexture), 2u); // only the bound samplers
        // Starts with the texture so that the null expected below must have been written by
        // GetTexture.
        IDirect3DBaseTexture9 * pBound = pTexture;
        ASSERT_EQ(m_pD3D->GetTexture(15, &pBound), D3D_OK);
        EXPECT_EQ(pBound, nullptr);
        void *pCurrent = nullptr, *pDepth = nullptr;
        ASSERT_EQ(m_pDevice->GetRenderTargetAt(&pCurrent, 0), bEResult_Ok);
        EXPECT_EQ(pCurrent, pTarget);
        // An index without a target is no error: the call succeeds and gives null.
        ASSERT_EQ(m_pDevice->GetRenderTargetAt(&pCurrent, 1), bEResult_Ok);
        EXPECT_EQ(pCurrent, nullptr);
        EXPECT_EQ(m_pDevice->SetRenderTargetAt(pTarget, -1), bEResult_False);

        void *pBack = nullptr, *pOwnDepth = nullptr;
        ASSERT_EQ(m_pDevice->GetBackBuffer(&pBack, &pOwnDepth), bEResult_Ok);
        // A null depth surface means rendering without one, and GetRenderTarget then reports null
        // as well.
        ASSERT_EQ(m_pDevice->SetRenderTarget(pBack, nullptr), bEResult_Ok);
        EXPECT_EQ(g_u32HookCalls, 2u);
        ASSERT_EQ(m_pDevice->GetRenderTarget(&pCurrent, &pDepth), bEResult_Ok);
        EXPECT_EQ(pCurrent, pBack);
        EXPECT_EQ(pDepth, nullptr);
        // A depth surface is no colour target: the second call is not made.
        EXPECT_EQ(m_pDevice->SetRenderTarget(pOwnDepth, pOwnDepth), bEResult_False);
        // Puts the device's own surfaces back before the test gives up the texture that served as
        // target.
        ASSERT_EQ(m_pDevice->SetRenderTarget(pBack, pOwnDepth), bEResult_Ok);
        pTarget->Release();
        pTexture->Release();
    }

    // --- auxiliary buffers and the rest ---

    TEST_F(DX9Device, AuxiliaryBuffersMethodSupportAndVertexSizes)
    {
        // The buffer is an opaque handle; its memory and size are obtained through GetAuxBuffer.
        void * pBuffer = nullptr;
        ASSERT_EQ(m_pDevice->CreateAuxBuffer(24, &pBuffer), bEResult_Ok);
        void * pData   = nullptr;
        TSU32  u32Size = 0;
        ASSERT_EQ(m_pDevice->GetAuxBuffer(pBuffer, &pData, &u32Size), bEResult_Ok);
        EXPECT_EQ(u32Size, 24u);
        EXPECT_NE(pData, nullptr);
        EXPECT_EQ(m_pDevice->DestroyAuxBuffer(pBuffer), bEResult_Ok);
        EXPECT_EQ(m_pDevice->DestroyAuxBuffer(nullptr), bEResult_False);
        EXPECT_EQ(m_pDevice->GetAuxBuffer(nullptr, &pData, &u32Size), bEResult_False);

        eCGfxShared::eSGfxAssistantMethods Methods;
        // All flags start as false, so each one found true below was set by the call.
        std::memset(&Methods, 0, sizeof(Methods));
        ASSERT_EQ(m_pDevice->GetMethodSupport(&Methods), bEResult_Ok);
        for (bool bSupported : Methods.m_arrSupported)
            EXPECT_TRUE(bSupported);
        ASSERT_EQ(m_pDevice->GetFVFSize(D3DFVF_XYZ | D3DFVF_DIFFUSE, &u32Size), bEResult_Ok);
        // A position is three floats, 12 bytes, and the diffuse colour adds 4, which makes 16.
        EXPECT_EQ(u32Size, 16u);
    }

    TEST_F(DX9Device, AnEffectWithoutDataAndADrawWithoutVerticesFail)
    {
        // An effect without data fails, and goes out all the same for the
        // caller to release, as every factory's object does.
        eCAPIEffect * pEffect = nullptr;
        EXPECT_EQ(m_pDevice->CreateEffect(nullptr, 0, &pEffect), bEResult_False);
        ASSERT_NE(pEffect, nullptr);
        pEffect->Release();
        // The vertices come straight from the caller's memory here, so a null pointer has to be
        // refused before anything is drawn.
        EXPECT_EQ(m_pDevice->DrawUP(eCGfxShared::eEPrimitiveType_TriangleList, 1, nullptr, 16), bEResult_False);
    }

    // Builds the object around a null Direct3D device and checks that each call reports failure
    // without touching the null pointer. The object is on the stack, so its destructor runs in
    // that state too.
    TEST(DX9DeviceWithoutDirect3D, EveryOperationFails)
    {
        // This test has no fixture, so it resets the simulated system itself.
        d3d9::ResetSystem();
        eCTestDX9Device            Device(nullptr);
        bool                       bAnswer  = false;
        eCGfxShared::eSGfxViewport Viewport = {};
        void *                     pHandle  = nullptr;
        TSU32                      u32Count = 3;
        EXPECT_EQ(Device.Reset(), bEResult_False);
        EXPECT_EQ(Device.IsResetNeeded(&bAnswer), bEResult_False);
        EXPECT_EQ(Device.BeginScene(), bEResult_False);
        EXPECT_EQ(Device.EndScene(), bEResult_False);
        EXPECT_EQ(Device.SwapScreen(nullptr, nullptr, nullptr), bEResult_False);
        EXPECT_EQ(Device.SetViewport(Viewport), bEResult_False);
        EXPECT_EQ(Device.SetRenderMode(eCGfxShared::eERenderMode_Solid), bEResult_False);
        EXPECT_EQ(Device.SetMasterRenderMode(static_cast<eCGfxShared::eEMasterRenderMode>(2)), bEResult_False);
        EXPECT_EQ(Device.SetLighting(true), bEResult_False);
        EXPECT_EQ(Device.SetTextureNULL(0), bEResult_False);
        EXPECT_EQ(Device.CreateOcclusionQuery(pHandle), bEResult_False);
        // The handle 1 points to nothing valid. The call has to fail on the absent device before
        // it looks at the handle, and it leaves the count at 3.
        EXPECT_EQ(Device.GetOcclusionTestInfo(reinterpret_cast<void *>(1), u32Count, false), bEResult_False);
        EXPECT_EQ(u32Count, 3u);
        // The cached setters return Direct3D's own codes, so the failure is D3DERR_INVALIDCALL
        // here and not bEResult_False.
        EXPECT_EQ(Device.SetCachedRenderState(D3DRS_FILLMODE, 2), D3DERR_INVALIDCALL);
        // The result of these two is not checked; the point is that they can be called without a
        // device and return normally.
        Device.BeginRenderStateBlock();
        Device.EndRenderStateBlock();
        EXPECT_FALSE(Device.IsScissorEnabled());
    }
} // namespace
