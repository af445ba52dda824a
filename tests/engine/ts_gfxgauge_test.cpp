/*
 * Checks the counters that the graphics gauge keeps, the hooks that feed them, and its static
 * helpers for names and memory sizes. The modus decides which hooks are installed; the hooks add
 * to one table of values, in which slot 0 holds the modus itself and Reset clears the rest. Modus,
 * hooks and counters belong to the process and not to a gauge object, so the fixture switches off
 * and resets before each test and takes the hooks away afterwards. The name and size helpers need
 * no device and run as plain tables of cases.
 */
#include "engine/components/gfx/ts_gfxgauge.h"
#include "tests/engine/ts_gfxtesting.h"

#include "bedrock/kernel/ts_string.h"
#include "engine/components/gfx/ts_gfxcamera.h"
#include "engine/components/gfx/ts_gfxmixer.h"
#include "engine/components/gfx/ts_gfxrecords.h"

namespace
{
    typedef eCGfxShared     G;
    typedef eCGfxGaugeAdmin GA;

    // The counting functions and the device's memory hooks, reachable.
    class eCTestGauge : public eCGfxGaugeAdmin
    {
    public:
        using eCGfxGaugeAdmin::sRegisterDrawCall;
        using eCGfxGaugeAdmin::sRegisterDxMemoryAlloc;
        using eCGfxGaugeAdmin::sRegisterDxMemoryFree;
    };
    class eCMemoryHooks : public eCDX9Device
    {
    public:
        using eCDX9Device::ms_pRegDxMemoryAlloc;
        using eCDX9Device::ms_pRegDxMemoryFree;
    };

    // Puts the first character into the lowest byte: "DXT1" has the bytes 44 58 54 31 and becomes
    // 0x31545844. The parameter is a reference to five characters, four and the terminator, so a
    // literal of another length does not compile.
    constexpr TSU32 FourCC(char const (&a_acCode)[5])
    {
        return static_cast<TSU32>(a_acCode[0]) | (static_cast<TSU32>(a_acCode[1]) << 8) |
               (static_cast<TSU32>(a_acCode[2]) << 16) | (static_cast<TSU32>(a_acCode[3]) << 24);
    }

    class GfxGaugeTest : public GfxObjectTest
    {
    protected:
        void SetUp() override
        {
            GfxObjectTest::SetUp();
            ASSERT_EQ(m_Gauge.Create(), bEResult_Ok);
            ASSERT_EQ(m_Mixer.Create(), bEResult_Ok);
            // Create clears the counters but keeps the modus, so a modus left over from before has
            // to be switched off here. Reset comes after it and leaves nothing counted during the
            // set-up.
            m_Gauge.SetModus(G::eEGaugeModus_Off);
            m_Gauge.Reset();
        }
        void TearDown() override
        {
            // The hooks are the process's: none stays installed.
            m_Gauge.SetModus(G::eEGaugeModus_Off);
            m_Mixer.Destroy();
            m_Gauge.Destroy();
            GfxObjectTest::TearDown();
        }

        // Takes a copy of the whole table. A test that compares several slots should use one copy,
        // so that they belong to the same moment.
        G::eSGfxGaugeValues Values() const
        {
            G::eSGfxGaugeValues Values;
            m_Gauge.GetValues(Values);
            return Values;
        }
        TSU32 Value(TSU32 a_u32Index) const { return Values().m_arrValues[a_u32Index]; }

        // Every value but the modus is 0.
        void ExpectCountersZero() const
        {
            // Starts at 1, because slot 0 is the modus and Reset keeps that one.
            G::eSGfxGaugeValues const All = Values();
            for (TSU32 i = 1; i < G::eSGfxGaugeValues::ms_u32Count; ++i)
                EXPECT_EQ(All.m_arrValues[i], 0u) << "value " << i;
        }

        // 4 x 4 pixels of one level.
        static G::eSGfxLayersDesc SmallImage()
        {
            // The members not set here keep what the constructor gave them. Tests that need a cube
            // map or a volume change the returned copy.
            G::eSGfxLayersDesc Desc;
            Desc.m_u32Width     = 4;
            Desc.m_u32Height    = 4;
            Desc.m_u32MipLevels = 1;
            Desc.m_enuFormat    = G::eEColorFormat_A8R8G8B8;
            return Desc;
        }

        // A swap through the mixer, a camera execute, a texture made and
        // bound, and a draw from user memory.
        void DoOneOfEach()
        {
            // The camera and the texture are made anew in every call, so repeated rounds do not
            // lean on states cached in an earlier object.
            m_Mixer.SwapScreen(nullptr, nullptr, nullptr);
            eCGfxCamera Camera;
            ASSERT_EQ(Camera.Create(), bEResult_Ok);
            Camera.Execute();
            eCAPITexture * pTexture = nullptr;
            ASSERT_EQ(m_pDevice->CreateTexture(SmallImage(), &pTexture), bEResult_Ok);
            pTexture->SetTexture(0);
            // Empties the stage before the texture is released. Unbinding is not counted as a
            // switch: a round is expected to give 1 and not 2.
            m_pDevice->SetTextureNULL(0);
            pTexture->Release();
            m_pD3D->SetFVF(2);
            // Nine floats are three vertices of three floats, 12 bytes each, which is the stride
            // passed below. One triangle therefore has to count as 1 draw and 3 vertices.
            TSF32 arrVertices[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
            m_pDevice->DrawUP(G::eEPrimitiveType_TriangleList, 1, arrVertices, 12);
        }

        eCTestGauge     m_Gauge;
        eCGfxMixerAdmin m_Mixer;
    };
} // namespace

TEST_F(GfxGaugeTest, EachModusInstallsItsHooksCumulativelyAndZeroRemovesThemAll)
{
    struct SCase
    {
        TSI32 m_iModus;
        bool  m_bSwaps, m_bExecutes, m_bDevice, m_bMemoryHooks;
    };
    // Modus 1 to 3 add swaps, executes and device calls one after the other. Modus 4 counts none
    // of these and installs the memory hooks alone, which 1 to 3 have as well. 7 is stored and
    // reported but installs nothing.
    SCase const arrCases[] = {
        {0, false, false, false, false}, {1, true, false, false, true},
        {2, true, true, false, true},    {3, true, true, true, true},
        {4, false, false, false, true},  {7, false, false, false, false}, // another value is only stored
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_iModus);
        // Every case starts from no hooks. Otherwise modus 7, which changes none, would still run
        // with those of the case before.
        m_Gauge.SetModus(G::eEGaugeModus_Off);
        m_Gauge.Reset();
        ASSERT_EQ(m_Gauge.SetModus(static_cast<G::eEGaugeModus>(Case.m_iModus)), bEResult_Ok);
        G::eEGaugeModus enuModus = G::eEGaugeModus_Off;
        m_Gauge.GetModus(enuModus);
        EXPECT_EQ(enuModus, Case.m_iModus);
        EXPECT_EQ(Value(GA::eEGaugeValue_Modus), static_cast<TSU32>(Case.m_iModus));
        DoOneOfEach();
        EXPECT_EQ(Value(GA::eEGaugeValue_ScreenSwaps), Case.m_bSwaps ? 1u : 0u);
        EXPECT_EQ(Value(GA::eEGaugeValue_CameraExecutes), Case.m_bExecutes ? 1u : 0u);
        EXPECT_EQ(Value(GA::eEGaugeValue_TextureCreates), Case.m_bDevice ? 1u : 0u);
        EXPECT_EQ(Value(GA::eEGaugeValue_TextureSwitches), Case.m_bDevice ? 1u : 0u);
        EXPECT_EQ(Value(GA::eEGaugeValue_DrawCalls), Case.m_bDevice ? 1u : 0u);
        // The slot of a type lies at the total's slot plus the type's number. The sum is formed
        // from plain numbers, since the two enums are unrelated types.
        EXPECT_EQ(
            Value(static_cast<TSU32>(GA::eEGaugeValue_Vertices) + static_cast<TSU32>(G::eEPrimitiveType_TriangleList)),
            Case.m_bDevice ? 3u : 0u);
        EXPECT_EQ(eCMemoryHooks::ms_pRegDxMemoryAlloc != nullptr, Case.m_bMemoryHooks);
        EXPECT_EQ(eCMemoryHooks::ms_pRegDxMemoryFree != nullptr, Case.m_bMemoryHooks);
    }

    // Modus 0 after 3 takes every hook away again; the counters stay.
    m_Gauge.SetModus(G::eEGaugeModus_Device);
    // Clears the counters but leaves modus 3 active, so the next round counts 1 of each. The round
    // after switching off adds nothing: 2 would mean a hook stayed, 0 that switching off cleared
    // the counters.
    m_Gauge.Reset();
    DoOneOfEach();
    m_Gauge.SetModus(G::eEGaugeModus_Off);
    DoOneOfEach();
    EXPECT_EQ(Value(GA::eEGaugeValue_CameraExecutes), 1u);
    EXPECT_EQ(Value(GA::eEGaugeValue_DrawCalls), 1u);
    EXPECT_EQ(Value(GA::eEGaugeValue_ScreenSwaps), 1u);
    EXPECT_EQ(eCMemoryHooks::ms_pRegDxMemoryAlloc, nullptr);
}

TEST_F(GfxGaugeTest, TextureCubeMapAndVolumeSwitchesCountOnlyInTheirOwnSlot)
{
    m_Gauge.SetModus(G::eEGaugeModus_Device);
    G::eSGfxLayersDesc Desc     = SmallImage();
    eCAPITexture *     pTexture = nullptr;
    ASSERT_EQ(m_pDevice->CreateTexture(Desc, &pTexture), bEResult_Ok);
    // One description serves all three kinds in turn. The cube flag has to be cleared again before
    // the depth is set, or the volume would be described as a cube map as well.
    Desc.m_u8CubeMap     = 1;
    eCAPICubeMap * pCube = nullptr;
    ASSERT_EQ(m_pDevice->CreateCubeMap(Desc, &pCube), bEResult_Ok);
    Desc.m_u8CubeMap      = 0;
    Desc.m_u32Depth       = 4;
    eCAPIVolume * pVolume = nullptr;
    ASSERT_EQ(m_pDevice->CreateVolume(Desc, &pVolume), bEResult_Ok);
    EXPECT_EQ(Value(GA::eEGaugeValue_TextureCreates), 1u);
    EXPECT_EQ(Value(GA::eEGaugeValue_CubemapCreates), 1u);
    EXPECT_EQ(Value(GA::eEGaugeValue_VolumeCreates), 1u);

    struct SCase
    {
        char const *          m_pcName;
        std::function<void()> m_fnSwitch;
        TSU32                 m_u32Slot;
    };
    // Each resource goes to a stage of its own, so no binding replaces another one.
    SCase const arrCases[] = {
        {"texture", [&] { pTexture->SetTexture(1); }, GA::eEGaugeValue_TextureSwitches},
        {"cube map", [&] { pCube->SetCubeMap(2); }, GA::eEGaugeValue_CubemapSwitches},
        {"volume", [&] { pVolume->SetVolume(3); }, GA::eEGaugeValue_VolumeSwitches},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        // Clears the three creations and the switch of the previous case, so that exactly one slot
        // can hold a 1.
        m_Gauge.Reset();
        Case.m_fnSwitch();
        G::eSGfxGaugeValues const All = Values();
        for (TSU32 u32Slot :
             {GA::eEGaugeValue_TextureSwitches, GA::eEGaugeValue_CubemapSwitches, GA::eEGaugeValue_VolumeSwitches})
            EXPECT_EQ(All.m_arrValues[u32Slot], u32Slot == Case.m_u32Slot ? 1u : 0u) << "slot " << u32Slot;
    }
    // The stages are emptied before the resources are released, so the device no longer refers to
    // them when they go.
    for (TSU32 s = 1; s <= 3; ++s)
        m_pDevice->SetTextureNULL(s);
    pVolume->Release();
    pCube->Release();
    pTexture->Release();
}

TEST_F(GfxGaugeTest, ADrawCountsInTheTotalsAndInTheSlotsOfItsType)
{
    // 30 vertices in 10 primitives. The modus is off, yet the draw counts: the modus decides
    // whether the hook is called, not whether the function counts.
    eCTestGauge::sRegisterDrawCall(30, 10, G::eEPrimitiveType_TriangleList);
    G::eSGfxGaugeValues const All = Values();
    for (TSU32 i = 1; i < G::eSGfxGaugeValues::ms_u32Count; ++i)
    {
        TSU32 u32Expected = 0;
        // Each total is followed by six slots for the types: 45 for draws, 52 for primitives, 59
        // for vertices. The triangle list has the number 4, so its slots are 49, 56 and 63. The
        // plain numbers pin this layout, and moving a value in the enum fails here.
        if (i == 45 || i == 49)
            u32Expected = 1;
        else if (i == 52 || i == 56)
            u32Expected = 10;
        else if (i == 59 || i == 63)
            u32Expected = 30;
        EXPECT_EQ(All.m_arrValues[i], u32Expected) << "value " << i;
    }
    // The static getter reads the same total without a gauge object.
    EXPECT_EQ(GA::GetDrawCalls(), 1u);

    // A type outside 1 to 6 would land in a neighbouring total: it counts in
    // the totals only.
    m_Gauge.Reset();
    // Unchecked, type 7 would add its draw to slot 45 + 7 = 52, the total of the primitives, and
    // type 0 to slot 45 itself, counting it twice. With both kept out of the type slots the totals
    // are 2 draws, 1 + 1 primitives and 3 + 3 vertices.
    eCTestGauge::sRegisterDrawCall(3, 1, static_cast<G::eEPrimitiveType>(7));
    eCTestGauge::sRegisterDrawCall(3, 1, static_cast<G::eEPrimitiveType>(0));
    EXPECT_EQ(Value(GA::eEGaugeValue_DrawCalls), 2u);
    EXPECT_EQ(Value(GA::eEGaugeValue_Primitives), 2u);
    EXPECT_EQ(Value(GA::eEGaugeValue_Vertices), 6u);
    for (TSU32 u32Type = 1; u32Type <= 6; ++u32Type)
        for (TSU32 u32Total : {GA::eEGaugeValue_DrawCalls, GA::eEGaugeValue_Primitives, GA::eEGaugeValue_Vertices})
            EXPECT_EQ(Value(u32Total + u32Type), 0u) << u32Total + u32Type;
}

TEST_F(GfxGaugeTest, ResetAndCreateClearTheCountersButKeepTheModus)
{
    m_Gauge.SetModus(G::eEGaugeModus_Device);
    DoOneOfEach();
    // The memory functions are called directly, so Reset also has to clear whatever they leave in
    // the table.
    eCTestGauge::sRegisterDxMemoryAlloc(0, 1, 2, 3, 4, 5, 6, 7, 8, "x");
    eCTestGauge::sRegisterDxMemoryFree(0, 1);
    // Makes sure that something was counted; otherwise the zeros after Reset would prove nothing.
    EXPECT_GT(Value(GA::eEGaugeValue_RenderStateSwitches) + Value(GA::eEGaugeValue_DrawCalls), 0u);
    EXPECT_EQ(m_Gauge.Reset(), bEResult_Ok);
    EXPECT_EQ(Value(GA::eEGaugeValue_Modus), 3u);
    ExpectCountersZero();

    // Destroy drops the modus; a new Create clears the counters, installs
    // nothing and leaves the modus.
    DoOneOfEach();
    m_Gauge.Destroy();
    EXPECT_EQ(Value(GA::eEGaugeValue_Modus), 0u);
    ExpectCountersZero();
    // The modus can be set while the gauge is destroyed, and the hooks count then too. This gives
    // the following Create something to clear.
    m_Gauge.SetModus(G::eEGaugeModus_Frame);
    DoOneOfEach();
    // Comes after SetModus to show that Create leaves the modus at 1. It also puts the gauge back
    // into the state that TearDown destroys.
    ASSERT_EQ(m_Gauge.Create(), bEResult_Ok);
    EXPECT_EQ(Value(GA::eEGaugeValue_Modus), 1u);
    ExpectCountersZero();
}

TEST(GfxGaugeNames, UsagesJoinTheirNamesInAFixedOrder)
{
    struct SCase
    {
        TSU32        m_u32Usage;
        char const * m_pcName;
    };
    // 0x3FB is the sum of the nine known bits, 0x1, 0x2 and 0x8 to 0x200; bit 0x4 has no name. An
    // unknown bit gives "UnknownUsage" only when no known one is set: 0x10 with 0x4 is plain
    // "SoftwareProcessing". No bits at all give "-".
    SCase const arrCases[] = {
        {0, "-"},
        {0x4, "UnknownUsage"},
        {0x400, "UnknownUsage"},
        {0x1, "RenderTarget"},
        {0x3, "RenderTarget/DepthStencil"},
        {0x208, "WriteOnly/Dynamic"},
        {0x3FB, "RenderTarget/DepthStencil/WriteOnly/SoftwareProcessing/DoNotClip/Points/RTPatches/NPatches/Dynamic"},
        {0x10 | 0x4, "SoftwareProcessing"},
    };
    // The name comes back as a temporary string object that lives until the comparison is done.
    // The pointer from GetText must not be kept beyond that.
    for (SCase const & Case : arrCases)
        EXPECT_STREQ(GA::GetNameFromUsage(Case.m_u32Usage).GetText(), Case.m_pcName) << Case.m_u32Usage;
}

TEST(GfxGaugeNames, FormatsAndShaderVersionsByMemoryType)
{
    struct SCase
    {
        TSI32        m_iType;
        TSU32        m_u32Value;
        char const * m_pcName;
    };
    // The memory type decides how the number is read: 1025 is unknown as a texture format and
    // "PS_1_4" as a shader version. Between vertex and pixel shader the value decides and not the
    // type, so type 4 with the value 1 is "PS" and both shader types agree on 1025.
    SCase const arrCases[] = {
        {0, 21, "A8R8G8B8"},
        {1, 117, "CxV8U8"},
        {2, 101, "INDEX16"},
        {3, 100, "VERTEXDATA"},
        {0, FourCC("DXT5"), "DXT5"},
        {0, FourCC("UYVY"), "UYVY"},
        {0, FourCC("NULL"), "NULL"},
        {0, 1025, "Unknown format"}, // a shader version is no format
        {0, 37, "Unknown format"},
        {4, 1025, "PS_1_4"},
        {5, 1025, "PS_1_4"},
        {4, 0, "VS"},
        {4, 1, "PS"},
        {4, 1024, "VS_3_0"},
        {5, 2049, "PS_3_0"},
        {4, 21, "Unknown format"}, // a format is no shader version
        {4, 1280, "Unknown format"},
    };
    for (SCase const & Case : arrCases)
        EXPECT_STREQ(GA::GetNameFromFormat(static_cast<G::eEGraphicMemoryType>(Case.m_iType), Case.m_u32Value),
                     Case.m_pcName)
            << Case.m_iType << " " << Case.m_u32Value;
}

TEST(GfxGaugeSizes, BitsPerPixelOfFormats)
{
    struct SCase
    {
        TSU32 m_u32Format;
        TSU32 m_u32Bits;
    };
    // For block formats this is the average over a block of 4 x 4 pixels: DXT1 has 4 bits, 16 x 4
    // = 64 bits or 8 bytes per block, and DXT3 with 8 bits has 16 bytes. 0 stands for formats
    // without a known size, so callers have to expect it.
    SCase const arrCases[] = {
        {20, 24},
        {FourCC("DF24"), 24},
        {21, 32},
        {102, 32},
        {FourCC("RGBG"), 32},
        {23, 16},
        {117, 16},
        {FourCC("DF16"), 16},
        {41, 8},
        {52, 8},
        {FourCC("DXT3"), 8},
        {36, 64},
        {115, 64},
        {116, 128},
        {FourCC("DXT1"), 4},
        {FourCC("MET1"), 0},
        // Packed video formats: two pixels in 32 bits.
        {FourCC("YUY2"), 16},
        {FourCC("UYVY"), 16},
        // Depth formats have their size too.
        {80, 16},
        {75, 32},
        {100, 0},
        {FourCC("NULL"), 0},
        {0, 0},
        {0xFFFFFFFF, 0},
    };
    for (SCase const & Case : arrCases)
        EXPECT_EQ(GA::GetSizeFromFormat(Case.m_u32Format), Case.m_u32Bits) << Case.m_u32Format;
}

TEST(GfxGaugeSizes, MipChainsAreSummedIn64BitsWithEveryLevelAtLeastOnePixel)
{
    struct SCase
    {
        TSI32 m_iType;
        TSU32 m_u32Width, m_u32Height, m_u32Levels, m_u32Format;
        TSU64 m_u64Bytes;
    };
    // The 43704 bytes are 32768 + 8192 + 2048 + 512 + 128 + 32 for the levels from 256 to 8
    // pixels, then 8 for each of the last three. DXT5 blocks are twice as large, and so is the
    // sum. A width or a level count of 0 gives 0 bytes: the minimum of one pixel holds for halved
    // sides, not for an empty image.
    SCase const arrCases[] = {
        // The last three DXT1 levels (4x4, 2x2, 1x1) are one block each.
        {0, 256, 256, 9, FourCC("DXT1"), 43704},
        {0, 256, 256, 9, FourCC("DXT5"), 2 * 43704},
        {0, 4, 4, 3, 21, 64 + 16 + 4},
        // The chain ends after 1 x 1 however many levels are asked for.
        {0, 4, 4, 10, 21, 64 + 16 + 4},
        // A side that has reached 1 stays 1 while the other halves: 256 x 1
        // has nine levels, 256 + 128 + ... + 1 pixels, and so has 1 x 256.
        {0, 256, 1, 9, 21, 4 * (256 + 128 + 64 + 32 + 16 + 8 + 4 + 2 + 1)},
        {0, 1, 256, 9, 21, 4 * (256 + 128 + 64 + 32 + 16 + 8 + 4 + 2 + 1)},
        {0, 256, 1, 20, 21, 4 * (256 + 128 + 64 + 32 + 16 + 8 + 4 + 2 + 1)},
        {1, 1, 64, 7, 50, 64 + 32 + 16 + 8 + 4 + 2 + 1},
        {0, 8, 2, 4, 21, 4 * (16 + 4 + 2 + 1)},
        // DXT levels below one 4 x 4 block each way still count one block
        // per level: 16 x 4 is 4 x 1 blocks, 8 x 2 two, 4 x 1, 2 x 1 and
        // 1 x 1 one each; 1 x 16 likewise.
        {0, 16, 4, 5, FourCC("DXT1"), 8 * (4 + 2 + 1 + 1 + 1)},
        {0, 1, 16, 5, FourCC("DXT1"), 8 * (4 + 2 + 1 + 1 + 1)},
        {0, 16, 4, 9, FourCC("DXT5"), 16 * (4 + 2 + 1 + 1 + 1)},
        {0, 2, 1, 2, FourCC("DXT3"), 16 + 16},
        // A packed video format: 16 bits per pixel.
        {0, 4, 4, 2, FourCC("YUY2"), 32 + 8},
        // 16384 x 16384 of 128 bits is 4 GiB: no 32-bit wrap to 0.
        {0, 16384, 16384, 1, 116, TSU64(1) << 32},
        {0, 65536, 65536, 2, 21, (TSU64(1) << 34) + (TSU64(1) << 32)},
        {0, 0, 16, 5, 21, 0},
        {0, 16, 16, 0, 21, 0},
        // Buffers and shaders: the width is already the byte size.
        {2, 1000, 0, 0, 0, 1000},
        {5, 4096, 7, 3, 21, 4096},
    };
    // The message names type, size and levels but not the format, so of two cases that differ in
    // the format alone, the expected byte count tells which one failed.
    for (SCase const & Case : arrCases)
        EXPECT_EQ(GA::GetTotalSizeWithMipmaps(static_cast<G::eEGraphicMemoryType>(Case.m_iType), Case.m_u32Width,
                                              Case.m_u32Height, Case.m_u32Levels, Case.m_u32Format),
                  Case.m_u64Bytes)
            << Case.m_iType << " " << Case.m_u32Width << "x" << Case.m_u32Height << " " << Case.m_u32Levels;
}
