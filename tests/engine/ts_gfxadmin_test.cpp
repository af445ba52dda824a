/*
 * Checks the graphics admin against a simulated Direct3D 9 whose adapters, modes and availability
 * each test can set, and which counts calls and live objects. Most tests go through Create, then
 * Initialize or a query, and read the result back from the admin, the mixer or the simulated
 * device. The configuration tests write keys to the global layer, let Initialize carry them to the
 * mixer, and clear them again, since the configuration is shared between tests. The statistics
 * tests raise counters on the gauge and compare the text that a page builds from them in Update.
 */
#include "engine/components/gfx/ts_gfxadmin.h"
#include "tests/engine/ts_gfxadmintesting.h"

#include <string>
#include <vector>

#include "engine/components/gfx/ts_gfxstatistic.h"
#include "engine/components/gui/ts_statisticviewgfx.h"
#include "engine/core/ts_configadmin.h"

namespace
{
    // Short name for the scope that holds the graphics enums and records used throughout the
    // tests.
    typedef eCGfxShared     G;
    typedef eCGfxGaugeAdmin GA;

    // The counting functions the statistics pages show.
    class eCCountingGauge : public eCGfxGaugeAdmin
    {
    public:
        using eCGfxGaugeAdmin::sRegisterCubemapLock;
        using eCGfxGaugeAdmin::sRegisterDrawCall;
        using eCGfxGaugeAdmin::sRegisterIndexBufferLock;
        using eCGfxGaugeAdmin::sRegisterRenderStateSwitch;
        using eCGfxGaugeAdmin::sRegisterScreenSwapCall;
        using eCGfxGaugeAdmin::sRegisterTextureLock;
        using eCGfxGaugeAdmin::sRegisterVertexBufferLock;
        using eCGfxGaugeAdmin::sRegisterViewportClearCall;
        using eCGfxGaugeAdmin::sRegisterVolumeLock;
        using eCGfxGaugeAdmin::sRegisterVolumeSwitch;
    };

    // Takes a plain function pointer, which suits the static counting functions without
    // parameters. sRegisterDrawCall takes arguments and is therefore called directly in its row.
    void Repeat(TSU32 a_u32Times, void (*a_pfnCount)())
    {
        for (TSU32 i = 0; i < a_u32Times; ++i)
            a_pfnCount();
    }

    // Copies each text into a std::string, so that a whole page compares with an expected list in
    // one step and by content, not by pointer.
    std::vector<std::string> Lines(eCStatisticText const & a_Page)
    {
        std::vector<std::string> arrLines;
        for (TSI32 i = 0; i < a_Page.GetItemCount(); ++i)
            arrLines.push_back(a_Page.GetItemAt(i).m_strText.GetText());
        return arrLines;
    }

    // The order is tied to the switch in MixerValue, which takes an index into this array: 0 is
    // brightness, 4 is blue gamma. A key added or moved here needs the same change there.
    char const * const s_arrMixerKeys[] = {
        "/Engine/Graphics/Mixer/Brightness", "/Engine/Graphics/Mixer/Contrast",  "/Engine/Graphics/Mixer/GammaRed",
        "/Engine/Graphics/Mixer/GammaGreen", "/Engine/Graphics/Mixer/GammaBlue",
    };
    char const * const s_pcFilterKey = "/Engine/Graphics/TextureFilterMode";

    // Gives each test a global configuration layer in which none of the six keys is set, so that a
    // test sees defaults unless it writes a value itself.
    class GfxAdminConfigTest : public GfxAdminTest
    {
    protected:
        void SetUp() override
        {
            GfxAdminTest::SetUp();
            // The layer comes before RemoveKeys, which works on it. The removal guards against
            // keys that are already in the layer.
            eCConfigAdmin::GetInstance().CreateConfig(eECfgLayer_Global);
            RemoveKeys();
        }
        void TearDown() override
        {
            // The keys go while their layer still exists; the layers are dropped last, after the
            // base fixture has taken down the graphics side.
            RemoveKeys();
            GfxAdminTest::TearDown();
            eCConfigAdmin::GetInstance().DropLayers();
        }
        // Also runs in SetUp and in the middle of tests, so it must cope with keys that were never
        // set.
        static void RemoveKeys()
        {
            for (char const * pcKey : s_arrMixerKeys)
                eCConfigAdmin::GetInstance().RemoveValue(eECfgLayer_Global, pcKey);
            eCConfigAdmin::GetInstance().RemoveValue(eECfgLayer_Global, s_pcFilterKey);
        }
        static TSF32 MixerValue(TSU32 a_u32Key)
        {
            // A value no test configures: a getter that leaves its argument alone shows up as -99
            // instead of passing for the 0 that missing keys should give.
            TSF32 fValue = -99.0f;
            switch (a_u32Key)
            {
            case 0:
                Mixer().GetMasterBrightness(fValue);
                break;
            case 1:
                Mixer().GetMasterContrast(fValue);
                break;
            case 2:
                Mixer().GetMasterRedGamma(fValue);
                break;
            case 3:
                Mixer().GetMasterGreenGamma(fValue);
                break;
            // Index 4 lands here, as would anything larger.
            default:
                Mixer().GetMasterBlueGamma(fValue);
                break;
            }
            return fValue;
        }
    };
} // namespace

// --- contexts ----------------------------------------------------------------------------

TEST_F(GfxAdminTest, ContextsListEveryX8R8G8B8ModeAdapterByAdapter)
{
    // Removes the adapter the fixture starts with, so the indices below begin at 0.
    d3d9::ClearAdapters();
    TSU32 const u32A = d3d9::AddAdapter(Identifier("first"), d3d9::DefaultCaps(), "256 MB");
    d3d9::AddMode(u32A, Mode(640, 480));
    // A mode in another format between two listed ones. It shows that the mode index counts the
    // X8R8G8B8 modes alone: 1024x768 is the third mode added but is expected as mode 1.
    d3d9::AddMode(u32A, Mode(800, 600, D3DFMT_R5G6B5));
    d3d9::AddMode(u32A, Mode(1024, 768));
    // An adapter with nothing to list adds no context yet keeps its number, so the next adapter is
    // expected as 2 and not as 1.
    TSU32 const u32B = d3d9::AddAdapter(Identifier("no desktop modes"), d3d9::DefaultCaps(), "64 MB");
    d3d9::AddMode(u32B, Mode(800, 600, D3DFMT_R5G6B5));
    TSU32 const u32C = d3d9::AddAdapter(Identifier("third"), d3d9::DefaultCaps(), "512 MB");
    d3d9::AddMode(u32C, Mode(1280, 1024));

    EXPECT_EQ(Admin().GetAPIType(), G::eEAPIType_None);
    ASSERT_EQ(Admin().Create(G::eEAPIType_DX9), bEResult_Ok);
    EXPECT_EQ(Admin().GetAPIType(), G::eEAPIType_DX9);
    EXPECT_TRUE(Admin().IsValid());
    struct SExpected
    {
        TSU32        m_u32Adapter, m_u32Mode, m_u32Width;
        char const * m_pcAdapter;
        TSU32        m_u32Memory;
    };
    // Five modes on three adapters leave three contexts. The memory figures are the numbers from
    // the texts given to AddAdapter, "256 MB" becoming 256.
    SExpected const arrExpected[] = {{0, 0, 640, "first", 256}, {0, 1, 1024, "first", 256}, {2, 0, 1280, "third", 512}};
    TSU32           u32Count      = 99;
    ASSERT_EQ(Admin().GetContextCount(u32Count), bEResult_Ok);
    // An ASSERT, because the loop below uses this count to index arrExpected.
    ASSERT_EQ(u32Count, std::size(arrExpected));
    for (TSU32 i = 0; i < u32Count; ++i)
    {
        SCOPED_TRACE(i);
        G::eSGfxContextDesc Context;
        ASSERT_EQ(Admin().EnumContext(i, Context), bEResult_Ok);
        EXPECT_EQ(Context.m_u32Adapter, arrExpected[i].m_u32Adapter);
        EXPECT_EQ(Context.m_u32Mode, arrExpected[i].m_u32Mode);
        EXPECT_EQ(Context.m_ModeDesc.m_u32Width, arrExpected[i].m_u32Width);
        EXPECT_EQ(Context.m_ModeDesc.m_u32RefreshRate, 60u);
        // 22 is the numeric value of D3DFMT_X8R8G8B8.
        EXPECT_EQ(Context.m_ModeDesc.m_u32Format, 22u);
        EXPECT_STREQ(Context.m_AdapterDesc.m_acDescription, arrExpected[i].m_pcAdapter);
        EXPECT_EQ(Context.m_AdapterDesc.m_u32VideoMemory, arrExpected[i].m_u32Memory);
    }

    // At and beyond the count: 0, and the record is left alone.
    for (TSU32 u32Index : {u32Count, u32Count + 1, 0xFFFFFFFFu})
    {
        G::eSGfxContextDesc Untouched;
        // Fills the record with a pattern that is neither zero nor likely data, so that even a
        // zeroing write is noticed. The index 0xFFFFFFFF covers a bounds check that adds one and
        // wraps round to 0.
        std::memset(&Untouched, 0xA5, sizeof(Untouched));
        G::eSGfxContextDesc const Before = Untouched;
        EXPECT_EQ(Admin().EnumContext(u32Index, Untouched), bEResult_False) << u32Index;
        EXPECT_EQ(std::memcmp(&Untouched, &Before, sizeof(Before)), 0) << u32Index;
    }

    // A second creation lists the contexts afresh with the same instance
    // (the render contexts may hold it): no second instance, no record
    // kept twice.
    eCAPIInstance * pInstance = eCTestGfxAdmin::sGetAPIInstance();
    // One more mode makes the expected count 3 + 1 = 4. Had the old records been kept, it would be
    // 3 + 4 = 7.
    d3d9::AddMode(u32C, Mode(1600, 1200));
    ASSERT_EQ(Admin().Create(G::eEAPIType_DX9), bEResult_Ok);
    EXPECT_EQ(eCTestGfxAdmin::sGetAPIInstance(), pInstance);
    Admin().GetContextCount(u32Count);
    EXPECT_EQ(u32Count, std::size(arrExpected) + 1);
}

// Walks through three states that must not be confused: never created, created with type None, and
// created for DX9 while Direct3D is absent. Create answers Ok in both of the latter, so its result
// does not tell whether there is anything to use; IsValid and the context count do.
TEST_F(GfxAdminTest, WithoutAnInterfaceTheAdminIsCreatedButListsNothingAndRefusesToInitialise)
{
    // Before any creation.
    EXPECT_FALSE(Admin().IsValid());
    EXPECT_EQ(Admin().Initialize(), eEResult_Failed);

    // Type 0 makes no instance and leaves the admin unusable.
    ASSERT_EQ(Admin().Create(G::eEAPIType_None), bEResult_Ok);
    EXPECT_EQ(eCTestGfxAdmin::sGetAPIInstance(), nullptr);
    EXPECT_FALSE(Admin().IsValid());
    EXPECT_EQ(Admin().Initialize(), eEResult_Failed);
    // Ends the creation with type None before the DX9 case starts.
    Admin().Destroy();

    // No Direct3D on the system: created, no contexts; the application's
    // search for a context then fails.
    d3d9::SetDirect3DAvailable(false);
    ASSERT_EQ(Admin().Create(G::eEAPIType_DX9), bEResult_Ok);
    // Starts at 99, so that the 0 below must have been written by the call.
    TSU32 u32Count = 99;
    Admin().GetContextCount(u32Count);
    EXPECT_EQ(u32Count, 0u);
    G::eSGfxContextDesc Context;
    EXPECT_EQ(Admin().EnumContext(0, Context), bEResult_False);
}

// First brings the gauge, the assistant, the instance and the device into a state that differs
// from the one after Shutdown. Without that, the checks at the end would also hold for a shutdown
// that did nothing.
TEST_F(GfxAdminTest, ShutdownDestroysTheSubAdminsAndReleasesTheInstanceAndTheDevice)
{
    CreateDevice();
    Admin().GetAccessToGauge().SetModus(G::eEGaugeModus_Device);
    ASSERT_EQ(Admin().GetAccessToAssistant().Create(), bEResult_Ok);
    EXPECT_TRUE(Admin().GetAccessToAssistant().IsValid());
    EXPECT_EQ(Admin().PostInitialize(), bEResult_Ok);
    EXPECT_EQ(Admin().Shutdown(), bEResult_Ok);
    EXPECT_FALSE(Admin().GetAccessToAssistant().IsValid());
    EXPECT_EQ(eCGfxContextAdmin::sGetAPIDevice(), nullptr);
    EXPECT_EQ(eCTestGfxAdmin::sGetAPIInstance(), nullptr);
    EXPECT_EQ(Admin().GetAPIType(), G::eEAPIType_None);
    EXPECT_FALSE(Admin().IsValid());
    TSU32 u32Count = 99;
    Admin().GetContextCount(u32Count);
    EXPECT_EQ(u32Count, 0u);
    // Starts from the modus set before the shutdown, so Off has to come from the gauge.
    G::eEGaugeModus enuModus = G::eEGaugeModus_Device;
    Admin().GetAccessToGauge().GetModus(enuModus);
    EXPECT_EQ(enuModus, G::eEGaugeModus_Off);
    // The admin is back where it was before Create: Initialize needs a new creation first.
    EXPECT_EQ(Admin().Initialize(), eEResult_Failed);
    // Every mixer operation that needs a device now answers 0.
    EXPECT_EQ(Mixer().BeginScene(), bEResult_False);
    // Counts the objects of the simulated Direct3D, so a reference still held by the admin or one
    // of its parts shows here even if its own pointer was cleared.
    EXPECT_EQ(d3d9::GetLiveObjectCount(), 0u);
}

// --- the static adapter queries ------------------------------------------------------------

TEST_F(GfxAdminTest, AdapterQueriesWithoutTheEngineUseATemporaryDirect3D)
{
    d3d9::ClearAdapters();
    D3DCAPS9 Caps           = d3d9::DefaultCaps();
    // Makes the second adapter differ from the first in shader version as well as in memory, so
    // that a description taken from the wrong adapter is caught.
    Caps.PixelShaderVersion = D3DPS_VERSION(2, 0);
    d3d9::AddAdapter(Identifier("three"), d3d9::DefaultCaps(), "512 MB");
    d3d9::AddAdapter(Identifier("two"), Caps, "128 MB");

    TSU32 u32Count = 0;
    EXPECT_EQ(eCGfxAdmin::sGetAdapterCount(u32Count), bEResult_Ok);
    EXPECT_EQ(u32Count, 2u);

    struct SCase
    {
        TSU32        m_u32Adapter;
        char const * m_pcDescription;
        TSU32        m_u32PixelShaderMajor;
        TSU32        m_u32Memory;
    };
    // The last row asks for an index one past the end. The query still answers Ok, so the zeroed
    // record is the one sign that the adapter does not exist.
    SCase const arrCases[] = {
        {0, "three", 3, 512}, {1, "two", 2, 128}, {2, "", 0, 0}, // no such adapter: zeroed
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_u32Adapter);
        G::eSGfxAdapterDesc Desc;
        // Without this fill, the zeros expected for the missing adapter might merely be what the
        // memory held before.
        std::memset(&Desc, 0xA5, sizeof(Desc));
        EXPECT_EQ(eCGfxAdmin::sEnumAdapterDesc(Case.m_u32Adapter, Desc), bEResult_Ok);
        EXPECT_STREQ(Desc.m_acDescription, Case.m_pcDescription);
        // The major version sits in bits 8 to 15: D3DPS_VERSION(2, 0) is 0xFFFF0200, which shifted
        // and masked gives 2.
        EXPECT_EQ((Desc.m_DeviceCaps.PixelShaderVersion >> 8) & 0xFF, Case.m_u32PixelShaderMajor);
        EXPECT_EQ(Desc.m_u32VideoMemory, Case.m_u32Memory);
    }
    // Each query made and released its own Direct3D object.
    EXPECT_EQ(d3d9::GetCallCount(d3d9::ECall::Direct3DCreate9), 4u);
    EXPECT_EQ(d3d9::GetLiveObjectCount(), 0u);

    // Without the diagnostics the video memory stays 0.
    d3d9::SetDxDiagAvailable(false);
    G::eSGfxAdapterDesc Desc;
    eCGfxAdmin::sEnumAdapterDesc(0, Desc);
    EXPECT_STREQ(Desc.m_acDescription, "three");
    EXPECT_EQ(Desc.m_u32VideoMemory, 0u);
}

// The two queries treat their output differently when Direct3D is missing, although both answer
// Ok. The count is left as it was, so a caller has to set it beforehand, while the description is
// overwritten with zeros.
TEST_F(GfxAdminTest, WithoutDirect3DTheQueriesStillAnswerOneWithNothingToReport)
{
    // The application's hardware check catches this through the pixel
    // shader version 0 of the zeroed description.
    d3d9::SetDirect3DAvailable(false);
    TSU32 u32Count = 77;
    EXPECT_EQ(eCGfxAdmin::sGetAdapterCount(u32Count), bEResult_Ok);
    EXPECT_EQ(u32Count, 77u);
    G::eSGfxAdapterDesc Desc;
    std::memset(&Desc, 0xA5, sizeof(Desc));
    EXPECT_EQ(eCGfxAdmin::sEnumAdapterDesc(0, Desc), bEResult_Ok);
    G::eSGfxAdapterDesc Zero;
    std::memset(&Zero, 0, sizeof(Zero));
    // Compares all bytes of the record, so a field that kept the 0xA5 pattern fails the test even
    // if no check names it.
    EXPECT_EQ(std::memcmp(&Desc, &Zero, sizeof(Zero)), 0);
    EXPECT_EQ(Desc.m_DeviceCaps.PixelShaderVersion, 0u);
}

// Once the admin has an instance, the static queries must use it and not make a Direct3D object of
// their own, unlike in the tests above.
TEST_F(GfxAdminTest, AdapterQueriesAskTheEnginesInstanceOnceItExists)
{
    ASSERT_EQ(Admin().Create(G::eEAPIType_DX9), bEResult_Ok);
    // Taken after Create, which makes an object itself; from here on the number must not change.
    TSU64 const u64Creates = d3d9::GetCallCount(d3d9::ECall::Direct3DCreate9);
    // Added after the contexts were listed and still expected in the answers, so the queries must
    // ask the instance afresh. With the fixture's own adapter the count is 2, and the new one has
    // index 1.
    d3d9::AddAdapter(Identifier("added"), d3d9::DefaultCaps(), "32 MB");
    TSU32 u32Count = 0;
    EXPECT_EQ(eCGfxAdmin::sGetAdapterCount(u32Count), bEResult_Ok);
    EXPECT_EQ(u32Count, 2u);
    G::eSGfxAdapterDesc Desc;
    EXPECT_EQ(eCGfxAdmin::sEnumAdapterDesc(1, Desc), bEResult_Ok);
    EXPECT_STREQ(Desc.m_acDescription, "added");
    EXPECT_EQ(Desc.m_u32VideoMemory, 32u);
    EXPECT_EQ(d3d9::GetCallCount(d3d9::ECall::Direct3DCreate9), u64Creates);
}

// --- configuration -------------------------------------------------------------------------

TEST_F(GfxAdminConfigTest, TheFilterModeChoosesAnisotropicOnlyFromOneToFour)
{
    // The sampler states checked below are set on a device, so it has to exist before Initialize.
    CreateDevice();
    struct SCase
    {
        TSI32 m_iMode;
        TSI32 m_iFilter;
        TSU32 m_u32Anisotropy;
    };
    // Within 1 to 4 the anisotropy is two to the power of the mode: 1 gives 2, 3 gives 8, 4 gives
    // 16. The rows -1, 0 and 5 lie just outside and at the ends, and fall back to linear with 1.
    SCase const arrCases[] = {
        {-1, G::eETexFilter_Linear, 1},     {0, G::eETexFilter_Linear, 1},       {1, G::eETexFilter_Anisotropic, 2},
        {3, G::eETexFilter_Anisotropic, 8}, {4, G::eETexFilter_Anisotropic, 16}, {5, G::eETexFilter_Linear, 1},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_iMode);
        ASSERT_TRUE(eCConfigAdmin::GetInstance().SetValue(eECfgLayer_Global, s_pcFilterKey, Case.m_iMode));
        ASSERT_EQ(Admin().Initialize(), bEResult_Ok);
        G::eETexFilter enuFilter = G::eETexFilter_None;
        TSI32          iLevel    = -99;
        Mixer().GetUserTextureFilter(enuFilter, iLevel);
        EXPECT_EQ(enuFilter, Case.m_iFilter);
        // The level is the configured number as it stands, even where the mode is out of range: -1
        // and 5 come back unchanged.
        EXPECT_EQ(iLevel, Case.m_iMode);
        // Sampler 15 is the last of the sixteen pixel samplers in Direct3D 9, so a loop that stops
        // early is caught.
        EXPECT_EQ(SamplerState(15, D3DSAMP_MAXANISOTROPY), Case.m_u32Anisotropy);
    }
    // The default mode is 4.
    RemoveKeys();
    ASSERT_EQ(Admin().Initialize(), bEResult_Ok);
    G::eETexFilter enuFilter = G::eETexFilter_None;
    TSI32          iLevel    = -99;
    Mixer().GetUserTextureFilter(enuFilter, iLevel);
    EXPECT_EQ(enuFilter, G::eETexFilter_Anisotropic);
    EXPECT_EQ(iLevel, 4);
}

TEST_F(GfxAdminConfigTest, TheMixerKeysGoToTheMasterValuesAndMissingOnesApplyZero)
{
    CreateDevice();
    // The values run from 0.125 to 0.625 in steps of 0.125. They are all different, so two swapped
    // keys show, and they are exact in binary, so EXPECT_EQ is enough.
    for (TSU32 i = 0; i < std::size(s_arrMixerKeys); ++i)
        ASSERT_TRUE(eCConfigAdmin::GetInstance().SetValue(eECfgLayer_Global, s_arrMixerKeys[i], 0.125f * (i + 1)));
    ASSERT_EQ(Admin().Initialize(), bEResult_Ok);
    for (TSU32 i = 0; i < std::size(s_arrMixerKeys); ++i)
        EXPECT_EQ(MixerValue(i), 0.125f * (i + 1)) << s_arrMixerKeys[i];

    // The mixer still holds the values from above. Initialize must overwrite them with 0 and not
    // skip the missing keys.
    RemoveKeys();
    ASSERT_EQ(Admin().Initialize(), bEResult_Ok);
    for (TSU32 i = 0; i < std::size(s_arrMixerKeys); ++i)
        EXPECT_EQ(MixerValue(i), 0.0f) << s_arrMixerKeys[i];
    // All zero: the identity ramp.
    G::eSGfxGammaRamp Ramp;
    ASSERT_EQ(Mixer().GetMasterGammaRamp(Ramp), bEResult_Ok);
    // The identity ramp spreads 0 to 255 over 16 bits, so entry i is i * 257: entry 1 is 257 and
    // entry 255 is 65535, or 0xFFFF.
    EXPECT_EQ(Ramp.m_arrRed[1], 257u);
    EXPECT_EQ(Ramp.m_arrBlue[255], 0xFFFFu);
}

// Initialize must fail before it touches the mixer or the device. The key is set to 1, which would
// give anisotropic filtering at level 1 if it were applied.
TEST_F(GfxAdminConfigTest, NothingIsAppliedBeforeTheAdminIsCreated)
{
    ASSERT_TRUE(eCConfigAdmin::GetInstance().SetValue(eECfgLayer_Global, s_pcFilterKey, 1));
    // Remembered instead of assumed to be 0, so the check does not depend on what the fixture did
    // before.
    TSU64 const u64Samplers = d3d9::GetCallCount(d3d9::ECall::SetSamplerState);
    EXPECT_EQ(Admin().Initialize(), eEResult_Failed);
    G::eETexFilter enuFilter = G::eETexFilter_None;
    TSI32          iLevel    = -99;
    Mixer().GetUserTextureFilter(enuFilter, iLevel);
    // Linear at level 0 is the mixer's starting state; None and -99 in the locals prove that the
    // getter wrote it.
    EXPECT_EQ(enuFilter, G::eETexFilter_Linear);
    EXPECT_EQ(iLevel, 0);
    EXPECT_EQ(d3d9::GetCallCount(d3d9::ECall::SetSamplerState), u64Samplers);
}

// --- statistics ----------------------------------------------------------------------------

TEST_F(GfxAdminTest, TheGfxPageHasThreeChildPagesOfTheOtherKinds)
{
    // The caller owns the page and deletes it at the end of the test.
    eCStatistic * pPage = Admin().CreateStatistics();
    ASSERT_NE(pPage, nullptr);
    EXPECT_STREQ(pPage->GetTitle().GetText(), "Gfx");
    EXPECT_EQ(static_cast<eCStatisticGfxAdmin *>(pPage)->GetKind(), eCStatisticGfxAdmin::eEKind_Drawing);
    // Each child is put first as it is added: the last added leads.
    std::vector<std::pair<std::string, TSI32>> arrChildren;
    for (eCStatistic * pChild = pPage->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
    {
        arrChildren.emplace_back(pChild->GetTitle().GetText(), static_cast<eCStatisticGfxAdmin *>(pChild)->GetKind());
        EXPECT_EQ(pChild->GetFirstChild(), nullptr);
    }
    // Read backwards, this is the order in which the children were added: Locks, Switches,
    // Executes, with kinds 1, 2 and 3.
    EXPECT_EQ(arrChildren,
              (std::vector<std::pair<std::string, TSI32>>{{"Executes", 3}, {"Switches", 2}, {"Locks", 1}}));
    delete pPage;
}

TEST_F(GfxAdminTest, EachPageListsItsCountersSinceTheLastUpdate)
{
    eCGfxGaugeAdmin & Gauge = Admin().GetAccessToGauge();
    // Clears whatever was counted earlier, so the first row starts from zero.
    Gauge.Reset();
    struct SCase
    {
        TSI32 m_iKind;
        void (*m_pfnCount)();
        std::vector<std::string> m_arrLines;
    };
    // Each row raises counters by different amounts, so that a line showing its neighbour's
    // counter is caught. Counters that are not raised are still listed, with 0.
    SCase const arrCases[] = {
        {0,
         [] { eCCountingGauge::sRegisterDrawCall(30, 10, G::eEPrimitiveType_TriangleList); },
         {"Drawing:", "DrawCalls: 1", "Primitives: 10", "Vertices: 30"}},
        {1,
         []
         {
             // The numbers 1 to 5 follow the order of the lines on the page.
             Repeat(1, &eCCountingGauge::sRegisterVertexBufferLock);
             Repeat(2, &eCCountingGauge::sRegisterIndexBufferLock);
             Repeat(3, &eCCountingGauge::sRegisterTextureLock);
             Repeat(4, &eCCountingGauge::sRegisterCubemapLock);
             Repeat(5, &eCCountingGauge::sRegisterVolumeLock);
         },
         {"Locks:", "VertexBuffer: 1", "IndexBuffer: 2", "Textures: 3", "CubeTextures: 4", "VolumeTextures: 5"}},
        {2,
         []
         {
             // Two of the twelve switch counters are raised; the other ten must stay at 0.
             Repeat(6, &eCCountingGauge::sRegisterVolumeSwitch);
             Repeat(7, &eCCountingGauge::sRegisterRenderStateSwitch);
         },
         {"Switches:", "Textures: 0", "CubeTextures: 0", "VolumeTextures: 6", "VertexBuffers: 0", "IndexBuffers: 0",
          "VertexShader: 0", "PixelShader: 0", "RenderTargets: 0", "RenderStates: 7", "TextureStages: 0",
          "SamplerStates: 0", "Effects: 0"}},
        {3,
         []
         {
             Repeat(2, &eCCountingGauge::sRegisterScreenSwapCall);
             Repeat(9, &eCCountingGauge::sRegisterViewportClearCall);
         },
         {"Executes:", "SwapScreen: 2", "ClearViewPort: 9", "Cameras: 0", "CameraStates: 0", "Visuals: 0", "Fogs: 0",
          "Fonts: 0", "VertexData: 0", "IndexData: 0", "VertexDecl: 0"}},
        {4, [] { eCCountingGauge::sRegisterScreenSwapCall(); }, {}}, // an unknown kind lists nothing
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_iKind);
        // A new page for each row, but one gauge for all of them, so the counts have to be taken
        // by Update before the next row begins.
        eCStatisticGfxAdmin Page("page", Case.m_iKind, Gauge);
        Case.m_pfnCount();
        Page.Update();
        EXPECT_EQ(Lines(Page), Case.m_arrLines);
        for (TSI32 i = 0; i < Page.GetItemCount(); ++i)
        {
            eSStatisticTextItem const & Item = Page.GetItemAt(i);
            // Item 0 is the heading, with its own colour and no indent; the counter lines share
            // the other colour and an indent of 20.
            EXPECT_EQ(Item.m_u32Color, i == 0 ? 0xFFFFFFFFu : 0xFFFFFF00u) << i;
            EXPECT_EQ(Item.m_iIndent, i == 0 ? 0 : 20) << i;
        }
        // The update took the counts: the next one shows zeros.
        Page.Update();
        // Starts at 1 because the heading ends in a colon with no number. From "Textures: 0" the
        // part from the colon on is ": 0". For the unknown kind the page is empty and the loop
        // does not run.
        for (TSI32 i = 1; i < Page.GetItemCount(); ++i)
            EXPECT_EQ(std::string(Page.GetItemAt(i).m_strText.GetText())
                          .substr(std::string(Page.GetItemAt(i).m_strText.GetText()).find(':')),
                      ": 0");
    }
}

TEST_F(GfxAdminTest, AGraphicsViewCountsEverythingWhileOpenAndRestoresTheModusItFound)
{
    eCGfxGaugeAdmin & Gauge = Admin().GetAccessToGauge();
    // Reads the gauge anew at each call, so the checks see the modus of that moment.
    auto              Modus = [&]
    {
        G::eEGaugeModus enuModus = G::eEGaugeModus_Off;
        Gauge.GetModus(enuModus);
        return enuModus;
    };
    // Device is among the modi found on purpose: there the view changes nothing on opening and
    // must not switch to Off on closing.
    for (G::eEGaugeModus enuFound : {G::eEGaugeModus_Frame, G::eEGaugeModus_Device, G::eEGaugeModus_Off})
    {
        SCOPED_TRACE(enuFound);
        Gauge.SetModus(enuFound);
        {
            eCStatisticViewGfx Outer(Gauge);
            EXPECT_EQ(Modus(), G::eEGaugeModus_Device);
            {
                // The inner view finds Device, set by the outer one, and puts Device back when it
                // closes. Counting therefore goes on until the outer view ends and restores the
                // modus found first.
                eCStatisticViewGfx Inner(Gauge);
                EXPECT_EQ(Modus(), G::eEGaugeModus_Device);
            }
            EXPECT_EQ(Modus(), G::eEGaugeModus_Device);
        }
        EXPECT_EQ(Modus(), enuFound);
    }

    // The view a page makes for the browser is such a view, showing the page.
    Gauge.SetModus(G::eEGaugeModus_Frame);
    // Declared before the view and destroyed after it, so the statistic the view points to stays
    // valid for the view's whole life.
    eCStatisticGfxAdmin Page("Gfx", eCStatisticGfxAdmin::eEKind_Drawing, Gauge);
    eCStatisticView *   pView = Page.CreateView(nullptr);
    ASSERT_NE(dynamic_cast<eCStatisticViewGfx *>(pView), nullptr);
    EXPECT_EQ(pView->GetStatistic(), &Page);
    EXPECT_EQ(Modus(), G::eEGaugeModus_Device);
    // The view belongs to the caller, and it is its destructor that puts Frame back.
    delete pView;
    EXPECT_EQ(Modus(), G::eEGaugeModus_Frame);
}
