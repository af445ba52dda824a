/*
 * Checks the Direct3D 9 entry object through its public interface while the d3d9 control functions
 * change what it reports: availability, adapters, modes, format answers and injected failures.
 * That control state is global, so the fixture resets it before and after each test. A test sets
 * the state it needs, calls the interface, then compares results, call counts or log entries.
 * Whatever a test creates it must also release, because the fixture counts live objects before the
 * final reset.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/d3d9/ts_d3d9.h"
#include "platform/d3d9/ts_d3d9control.h"

namespace
{
    class D3D9System : public ::testing::Test
    {
    protected:
        void SetUp() override { d3d9::ResetSystem(); }
        void TearDown() override
        {
            // The count is read before the reset, so a missing Release is reported under the test
            // that caused it. EXPECT does not stop the function, so the reset still runs and the
            // next test starts from defaults.
            EXPECT_EQ(d3d9::GetLiveObjectCount(), 0u);
            d3d9::ResetSystem();
        }
    };

    TEST_F(D3D9System, TheObjectExistsOnlyForSdk32AndWhileDirect3DIsThere)
    {
        // One below D3D_SDK_VERSION (32) is refused with a null pointer although Direct3D is
        // available at this point.
        EXPECT_EQ(Direct3DCreate9(31), nullptr);
        d3d9::SetDirect3DAvailable(false);
        EXPECT_EQ(Direct3DCreate9(D3D_SDK_VERSION), nullptr);
        d3d9::SetDirect3DAvailable(true);
        IDirect3D9 * pDirect3D = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(pDirect3D, nullptr);
        // AddRef and Release both return the new count: creation gives 1, AddRef makes it 2, and
        // the two releases answer 1 and 0.
        EXPECT_EQ(pDirect3D->AddRef(), 2u);
        EXPECT_EQ(pDirect3D->Release(), 1u);
        EXPECT_EQ(pDirect3D->Release(), 0u);
        // The wrong version, the unavailable system and the success make three, so refused
        // creations are counted as well.
        EXPECT_EQ(d3d9::GetCallCount(d3d9::ECall::Direct3DCreate9), 3u);
    }

    TEST_F(D3D9System, TheDefaultAdapterHasFourDesktopModesAndPixelShader3)
    {
        IDirect3D9 * pDirect3D = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(pDirect3D, nullptr);
        EXPECT_EQ(pDirect3D->GetAdapterCount(), 1u);
        ASSERT_EQ(pDirect3D->GetAdapterModeCount(0, D3DFMT_X8R8G8B8), 4u);
        EXPECT_EQ(pDirect3D->GetAdapterModeCount(0, D3DFMT_R5G6B5), 1u);
        // Adapter 1 does not exist. The method returns a count and no error code, so a bad ordinal
        // shows up as 0 modes.
        EXPECT_EQ(pDirect3D->GetAdapterModeCount(1, D3DFMT_X8R8G8B8), 0u);
        D3DDISPLAYMODE Mode = {};
        ASSERT_EQ(pDirect3D->EnumAdapterModes(0, D3DFMT_X8R8G8B8, 2, &Mode), D3D_OK);
        EXPECT_EQ(Mode.Width, 1024u);
        EXPECT_EQ(Mode.Height, 768u);
        EXPECT_EQ(Mode.RefreshRate, 60u);
        EXPECT_EQ(Mode.Format, D3DFMT_X8R8G8B8);
        // Four modes have the indices 0 to 3, so 4 is the first one out of range.
        EXPECT_EQ(pDirect3D->EnumAdapterModes(0, D3DFMT_X8R8G8B8, 4, &Mode), D3DERR_INVALIDCALL);
        // Exactly one invalid call is expected, which means the mode count asked of the missing
        // adapter above is not recorded as one.
        EXPECT_EQ(d3d9::GetInvalidCallCount(), 1u);

        D3DADAPTER_IDENTIFIER9 Id;
        ASSERT_EQ(pDirect3D->GetAdapterIdentifier(0, 0, &Id), D3D_OK);
        EXPECT_STREQ(Id.Description, "Kalder Direct3D 9 stand-in adapter");
        D3DCAPS9 Caps;
        ASSERT_EQ(pDirect3D->GetDeviceCaps(0, D3DDEVTYPE_HAL, &Caps), D3D_OK);
        EXPECT_EQ(D3DSHADER_VERSION_MAJOR(Caps.PixelShaderVersion), 3u);
        EXPECT_EQ(Caps.DeviceType, D3DDEVTYPE_HAL);
        // Two different refusals: an existing adapter without the asked device type is "not
        // available", while an ordinal that does not exist is an invalid call.
        EXPECT_EQ(pDirect3D->GetDeviceCaps(0, D3DDEVTYPE_REF, &Caps), D3DERR_NOTAVAILABLE);
        EXPECT_EQ(pDirect3D->GetDeviceCaps(3, D3DDEVTYPE_HAL, &Caps), D3DERR_INVALIDCALL);
        pDirect3D->Release();
    }

    TEST_F(D3D9System, AdaptersAndModesAreConfigurable)
    {
        // The default adapter must go first, otherwise the two added below would not get the
        // ordinals 0 and 1.
        d3d9::ClearAdapters();
        D3DCAPS9 Caps             = d3d9::DefaultCaps();
        Caps.PixelShaderVersion   = D3DPS_VERSION(2, 0);
        D3DADAPTER_IDENTIFIER9 Id = d3d9::DefaultIdentifier();
        std::strcpy(Id.Description, "second");
        EXPECT_EQ(d3d9::AddAdapter(d3d9::DefaultIdentifier(), d3d9::DefaultCaps(), "128 MB"), 0u);
        EXPECT_EQ(d3d9::AddAdapter(Id, Caps, nullptr), 1u);
        // Width, height, refresh rate and format, in the order of D3DDISPLAYMODE. Only adapter 1
        // gets a mode, so adapter 0 must report none: an added adapter starts with an empty mode
        // list.
        d3d9::AddMode(1, {320, 200, 70, D3DFMT_X8R8G8B8});

        IDirect3D9 * pDirect3D = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(pDirect3D, nullptr);
        EXPECT_EQ(pDirect3D->GetAdapterCount(), 2u);
        EXPECT_EQ(pDirect3D->GetAdapterModeCount(0, D3DFMT_X8R8G8B8), 0u);
        EXPECT_EQ(pDirect3D->GetAdapterModeCount(1, D3DFMT_X8R8G8B8), 1u);
        D3DCAPS9 Read;
        ASSERT_EQ(pDirect3D->GetDeviceCaps(1, D3DDEVTYPE_HAL, &Read), D3D_OK);
        EXPECT_EQ(D3DSHADER_VERSION_MAJOR(Read.PixelShaderVersion), 2u);
        // The test never sets AdapterOrdinal in the caps it hands over, yet they must read back
        // with the number of their adapter.
        EXPECT_EQ(Read.AdapterOrdinal, 1u);
        pDirect3D->Release();
    }

    TEST_F(D3D9System, AnInjectedFailureHitsTheNamedCallsOnly)
    {
        IDirect3D9 * pDirect3D = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(pDirect3D, nullptr);
        // Two failures are armed, so the first two CreateDevice calls below fail and the third
        // goes through without any further control call.
        d3d9::FailNext(d3d9::ECall::D3D_CreateDevice, E_OUTOFMEMORY, 2);
        D3DPRESENT_PARAMETERS Parameters = {};
        Parameters.Windowed              = 1;
        Parameters.SwapEffect            = D3DSWAPEFFECT_COPY;
        // With a start value that is no real device, the comparison with GetLiveDevice below holds
        // only if the successful call wrote the pointer.
        IDirect3DDevice9 * pDevice       = reinterpret_cast<IDirect3DDevice9 *>(1);
        EXPECT_EQ(pDirect3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &Parameters, &pDevice), E_OUTOFMEMORY);
        EXPECT_EQ(pDirect3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &Parameters, &pDevice), E_OUTOFMEMORY);
        // This has to be an ASSERT: after a failure here pDevice could not be used, and the code
        // below calls Release on it.
        ASSERT_EQ(pDirect3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &Parameters, &pDevice), D3D_OK);
        // A windowed device without sizes takes a default back buffer.
        EXPECT_EQ(Parameters.BackBufferWidth, 640u);
        // The format was left at zero, so CreateDevice must write the values it chose back into
        // the caller's record.
        EXPECT_EQ(Parameters.BackBufferFormat, D3DFMT_X8R8G8B8);
        EXPECT_EQ(d3d9::GetLiveDevice(), pDevice);
        EXPECT_EQ(pDevice->Release(), 0u);
        EXPECT_EQ(d3d9::GetLiveDevice(), nullptr);
        pDirect3D->Release();
    }

    // Failures armed for several calls at once each last their own count,
    // whichever runs out first, and arming a call again replaces its count
    // (0 disarms it).
    TEST_F(D3D9System, InjectedFailuresOfSeveralCallsRunOutEachOnItsOwn)
    {
        IDirect3D9 * pDirect3D = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(pDirect3D, nullptr);
        d3d9::FailNext(d3d9::ECall::D3D_GetAdapterModeCount, E_OUTOFMEMORY, 1);
        d3d9::FailNext(d3d9::ECall::D3D_GetAdapterDisplayMode, E_FAIL, 3);
        // Replaces the 3 by a 2, so the display mode calls below fail, fail and succeed. If the
        // counts were added up to 5, the third call would still fail.
        d3d9::FailNext(d3d9::ECall::D3D_GetAdapterDisplayMode, E_FAIL, 2);
        d3d9::FailNext(d3d9::ECall::D3D_EnumAdapterModes, E_FAIL, 4);
        d3d9::FailNext(d3d9::ECall::D3D_EnumAdapterModes, E_FAIL, 0);
        D3DDISPLAYMODE Mode        = {};
        auto           DisplayMode = [&] { return pDirect3D->GetAdapterDisplayMode(0, &Mode); };
        EXPECT_EQ(pDirect3D->EnumAdapterModes(0, D3DFMT_X8R8G8B8, 0, &Mode), D3D_OK);
        // The mode count's failure is used up between the first and second display mode failure,
        // which shows that one call running out does not disturb another that is still armed.
        EXPECT_EQ(DisplayMode(), E_FAIL);
        // The mode count's one failure answers 0 modes.
        EXPECT_EQ(pDirect3D->GetAdapterModeCount(0, D3DFMT_X8R8G8B8), 0u);
        EXPECT_EQ(pDirect3D->GetAdapterModeCount(0, D3DFMT_X8R8G8B8), 4u);
        EXPECT_EQ(DisplayMode(), E_FAIL);
        EXPECT_EQ(DisplayMode(), D3D_OK);
        // Log entries are numbered from the oldest, so size - 1 is the newest. It holds the
        // display mode success and size - 2 the injected failure before it, so the log keeps the
        // result the caller saw.
        d3d9::SCallRecord const Last = d3d9::GetCallLogEntry(d3d9::GetCallLogSize() - 1);
        EXPECT_EQ(Last.m_enuCall, d3d9::ECall::D3D_GetAdapterDisplayMode);
        EXPECT_EQ(Last.m_Result, D3D_OK);
        EXPECT_EQ(d3d9::GetCallLogEntry(d3d9::GetCallLogSize() - 2).m_Result, E_FAIL);
        pDirect3D->Release();
    }

    TEST_F(D3D9System, BadPresentationRecordsAreRefused)
    {
        IDirect3D9 * pDirect3D = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(pDirect3D, nullptr);
        struct SCase
        {
            // Added to each expectation's message, since all cases share the same lines and a
            // failure would not tell them apart.
            char const * m_pcName;
            // A plain function pointer, so the lambdas in the table must not capture anything.
            void (*m_pfnBreak)(D3DPRESENT_PARAMETERS &);
        };
        // Each entry spoils a record that is otherwise acceptable. The first must also switch off
        // windowed mode, because a windowed device may leave the format unknown and gets a
        // default. Multisampling clashes with the copy swap effect, as Direct3D 9 allows it only
        // with discard.
        SCase const arrCases[] = {
            {"full screen without format",
             [](D3DPRESENT_PARAMETERS & p) { p.Windowed = 0, p.BackBufferFormat = D3DFMT_UNKNOWN; }},
            {"depth format as back buffer", [](D3DPRESENT_PARAMETERS & p) { p.BackBufferFormat = D3DFMT_D16; }},
            {"multisampling with copy",
             [](D3DPRESENT_PARAMETERS & p) { p.MultiSampleType = D3DMULTISAMPLE_4_SAMPLES; }},
            {"swap effect 4", [](D3DPRESENT_PARAMETERS & p) { p.SwapEffect = static_cast<D3DSWAPEFFECT>(4); }},
            {"colour format as depth", [](D3DPRESENT_PARAMETERS & p) { p.AutoDepthStencilFormat = D3DFMT_X8R8G8B8; }},
            {"huge back buffer", [](D3DPRESENT_PARAMETERS & p) { p.BackBufferWidth = 100000; }},
        };
        for (SCase const & Case : arrCases)
        {
            // Built anew for every case. A field spoiled by an earlier case would otherwise stay
            // in the record, and later cases would be refused for the wrong reason.
            D3DPRESENT_PARAMETERS Parameters  = {};
            Parameters.BackBufferWidth        = 32;
            Parameters.BackBufferHeight       = 32;
            Parameters.BackBufferFormat       = D3DFMT_X8R8G8B8;
            Parameters.Windowed               = 1;
            Parameters.SwapEffect             = D3DSWAPEFFECT_COPY;
            Parameters.EnableAutoDepthStencil = 1;
            Parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
            Case.m_pfnBreak(Parameters);
            IDirect3DDevice9 * pDevice = nullptr;
            EXPECT_EQ(pDirect3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &Parameters, &pDevice), D3DERR_INVALIDCALL)
                << Case.m_pcName;
            EXPECT_EQ(pDevice, nullptr) << Case.m_pcName;
        }
        pDirect3D->Release();
    }

    TEST_F(D3D9System, TheCallLogKeepsTheNewestCallsInOrder)
    {
        IDirect3D9 * pDirect3D = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(pDirect3D, nullptr);
        // Drops the record of Direct3DCreate9, so the loop's calls are the only ones the indices
        // and counts below have to deal with.
        d3d9::ClearCalls();
        // The loop number is passed as the format to mark each call. Ten calls more than the log
        // can hold push out those marked 0 to 9, leaving 10 as the oldest and capacity + 9 as the
        // newest.
        for (TSU32 i = 0; i < d3d9::g_u32CallLogCapacity + 10; ++i)
            pDirect3D->GetAdapterModeCount(0, static_cast<D3DFORMAT>(i));
        ASSERT_EQ(d3d9::GetCallLogSize(), d3d9::g_u32CallLogCapacity);
        d3d9::SCallRecord const First = d3d9::GetCallLogEntry(0);
        EXPECT_EQ(First.m_enuCall, d3d9::ECall::D3D_GetAdapterModeCount);
        // Arguments are logged in call order without the object, so index 1 is the format and
        // index 0 the adapter.
        EXPECT_EQ(First.m_arrArgs[1], 10u);
        EXPECT_EQ(d3d9::GetCallLogEntry(d3d9::g_u32CallLogCapacity - 1).m_arrArgs[1], d3d9::g_u32CallLogCapacity + 9);
        // An index one past the end answers a record marked Count, which names no call.
        EXPECT_EQ(d3d9::GetCallLogEntry(d3d9::g_u32CallLogCapacity).m_enuCall, d3d9::ECall::Count);
        // The totals are kept apart from the log, so the ten records pushed out still count.
        EXPECT_EQ(d3d9::GetCallCount(d3d9::ECall::D3D_GetAdapterModeCount), d3d9::g_u32CallLogCapacity + 10u);
        EXPECT_STREQ(d3d9::GetCallName(d3d9::ECall::D3D_GetAdapterModeCount), "D3D_GetAdapterModeCount");
        EXPECT_STREQ(d3d9::GetCallName(d3d9::ECall::Count), "?");
        pDirect3D->Release();
    }

    TEST_F(D3D9System, FormatAnswersOverrideTheLayoutPerFormatAndResourceTypeUntilReset)
    {
        IDirect3D9 * pDirect3D = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(pDirect3D, nullptr);
        D3DFORMAT const enuDF24 = static_cast<D3DFORMAT>(0x34324644); // "DF24"
        // Fixes adapter, device type and display format, so the checks below differ only in usage,
        // resource type and format.
        auto const      Check   = [&](TSU32 a_u32Usage, D3DRESOURCETYPE a_enuType, D3DFORMAT a_enuFormat) {
            return pDirect3D->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, a_u32Usage, a_enuType, a_enuFormat);
        };
        // These two are the answers before any override. Each is the opposite of what an override
        // sets below, so a change can be seen.
        EXPECT_EQ(Check(D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, D3DFMT_R32F), D3D_OK);
        EXPECT_EQ(Check(D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_TEXTURE, enuDF24), D3DERR_NOTAVAILABLE);

        // An answer belongs to a pair of format and resource type: refusing R32F for cube textures
        // must leave it allowed for plain ones.
        d3d9::SetFormatAnswer(D3DFMT_R32F, D3DRTYPE_CUBETEXTURE, false);
        d3d9::SetFormatAnswer(enuDF24, D3DRTYPE_TEXTURE, true);
        EXPECT_EQ(Check(D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, D3DFMT_R32F), D3D_OK) << "another type";
        EXPECT_EQ(Check(D3DUSAGE_RENDERTARGET, D3DRTYPE_CUBETEXTURE, D3DFMT_R32F), D3DERR_NOTAVAILABLE);
        EXPECT_EQ(Check(D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_TEXTURE, enuDF24), D3D_OK);
        d3d9::SetFormatAnswer(enuDF24, D3DRTYPE_TEXTURE, false);
        EXPECT_EQ(Check(D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_TEXTURE, enuDF24), D3DERR_NOTAVAILABLE) << "replaced";

        // The object stays in use across the reset, so it must look up the overrides at each call
        // and not keep a copy from its creation.
        d3d9::ResetSystem();
        EXPECT_EQ(Check(D3DUSAGE_RENDERTARGET, D3DRTYPE_CUBETEXTURE, D3DFMT_R32F), D3D_OK);
        pDirect3D->Release();
    }
} // namespace
