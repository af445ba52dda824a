// The shader machine's fixed paths for the default material lit by the
// ambient harmonics, the sun through the frame's shadow mask and two point
// lights, its colour from a map and a constant self-illumination (the
// ground and most walls of the sample world), and for the same material lit
// by the harmonics and the sun alone without self-illumination: the
// programs compiled from the sample's effect file with those inputs are
// known, a changed one or another material of the same file is not, and on
// the same inputs a fixed path gives the bits of the general run for every
// sampler set-up, batch size and value. The same for the material's depth
// pass as the shadow maps draw it, and for the sky dome's four cloud and
// absorption layers without the sun behind them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/d3d9/ts_d3dxcompile.h"
#include "platform/d3d9/ts_shadermachine.h"
#include "platform/d3d9/ts_shaderprogram.h"

namespace
{
    using d3d9::SShaderProgram;
    using TDefines = std::vector<std::pair<char const *, char const *>>;

    constexpr TSU32 g_u32A8R8G8B8 = 21; // D3DFMT_A8R8G8B8

    // The material's inputs as the engine declares them for a mesh whose
    // colour comes from a map through its first coordinate set.
    TDefines const g_arrLitDefines = {{"XFX_DIRLIGHT", "true"},
                                      {"XFX_AMBIENTLIGHT", "1"},
                                      {"XFX_PNTLIGHTCOUNT", "2"},
                                      {"XFX_VS_TEX0", "XFX_VS_INPUT_TEX0"},
                                      {"XFX_PS_DIFFUSE", "(tex2D( g_SamplerData[0], XFX_PS_TEX0 )).rgb"},
                                      {"XFX_PS_SELFILLUMINATION", "(g_ShaderData[0]).rgb"}};

    // The same material lit by the ambient harmonics and the sun alone,
    // its colour from the map by the mesh's own first coordinates, without
    // self-illumination.
    TDefines const g_arrSunLitDefines = {{"XFX_DIRLIGHT", "1"},
                                         {"XFX_AMBIENTLIGHT", "1"},
                                         {"XFX_PS_DIFFUSE", "tex2D(g_SamplerData[0], In.vTexCoord).xyz"}};

    // The sky dome's clouds as the engine declares them for a sky of two
    // cloud layers and two absorption layers, each pair one image at two
    // scales and offsets of the dome's coordinates.
    TDefines const g_arrCloudDefines = {
        {"XFX_PS_ABSORBATION", "((tex2D( g_SamplerData[2], XFX_PS_TEX1 )) + (tex2D( g_SamplerData[3], XFX_PS_TEX0 )))"},
        {"XFX_PS_CLOUDS", "((tex2D( g_SamplerData[0], XFX_PS_TEX1 )) + (tex2D( g_SamplerData[1], XFX_PS_TEX0 )))"},
        {"XFX_QUALITY", "2"},
        {"XFX_VS_TEX0", "( XFX_VS_INPUT_TEX0 * g_vShaderData[9].xy )"},
        {"XFX_VS_TEX1", "( ( XFX_VS_INPUT_TEX0 * g_vShaderData[8].xy ) + g_vShaderData[7].xy )"}};

    bool CompileMaterial(SShaderProgram & a_Program, TDefines const & a_arrDefines,
                         char const * a_pcEntry = "PS_Default", char const * a_pcFile = "ts_default_phong.fx",
                         char const * a_pcProfile = "ps_3_0")
    {
        std::ifstream      File(std::string(KALDER_SAMPLE_DATA) + "/common/effects/" + a_pcFile, std::ios::binary);
        std::ostringstream Text;
        Text << File.rdbuf();
        std::string const      strText = Text.str();
        std::vector<D3DXMACRO> arrMacros;
        for (auto const & [pcName, pcValue] : a_arrDefines)
            arrMacros.push_back({pcName, pcValue});
        arrMacros.push_back({nullptr, nullptr});
        ID3DXBuffer * pCode = nullptr;
        if (strText.empty() ||
            FAILED(D3DXCompileShader(strText.data(), static_cast<TSU32>(strText.size()), arrMacros.data(), nullptr,
                                     a_pcEntry, a_pcProfile, 0, &pCode, nullptr, nullptr)))
            return false;
        std::string strError;
        bool const  bRead =
            d3d9::ReadShaderProgram(static_cast<TSU32 const *>(pCode->GetBufferPointer()), a_Program, strError);
        pCode->Release();
        return bRead;
    }

    bool RunsFixedPath(SShaderProgram const & a_Program)
    {
        return d3d9::CShaderMachine(a_Program).RunsFixedPath();
    }

    // Values that meet the program's edges: zero (a normal or a light
    // vector of no length), signs, a w of zero, infinities and NaN beside
    // plain values in `a_fLow`..`a_fHigh`.
    TSF32 Value(std::mt19937 & a_Random, TSF32 a_fLow, TSF32 a_fHigh, bool a_bEdges)
    {
        static TSF32 const                 arrEdges[] = {0.0f,
                                                         -0.0f,
                                                         1.0f,
                                                         -1.0f,
                                                         1e-30f,
                                                         1e30f,
                                                         -1e30f,
                                                         std::numeric_limits<TSF32>::infinity(),
                                                         -std::numeric_limits<TSF32>::infinity(),
                                                         std::numeric_limits<TSF32>::quiet_NaN()};
        std::uniform_int_distribution<int> Pick(0, 39);
        int const                          iPick = Pick(a_Random);
        if (a_bEdges && iPick < static_cast<int>(std::size(arrEdges)))
            return arrEdges[iPick];
        return std::uniform_real_distribution<TSF32>(a_fLow, a_fHigh)(a_Random);
    }

    // An A8R8G8B8 texture of `a_u32Levels` levels of random texels.
    struct SColourTexture
    {
        std::vector<std::vector<TSU8>> m_arrBits;
        d3d9::SShaderTexture           m_Texture;

        SColourTexture(TSU32 a_u32Width, TSU32 a_u32Height, TSU32 a_u32Levels, std::mt19937 & a_Random)
        {
            m_Texture.m_u32Format = g_u32A8R8G8B8;
            m_Texture.m_u32Levels = a_u32Levels;
            std::uniform_int_distribution<int> Byte(0, 255);
            for (TSU32 l = 0; l < a_u32Levels; ++l)
            {
                TSU32 const w = std::max(1u, a_u32Width >> l), h = std::max(1u, a_u32Height >> l);
                m_arrBits.emplace_back(static_cast<std::size_t>(w) * h * 4);
                for (TSU8 & u8 : m_arrBits.back())
                    u8 = static_cast<TSU8>(Byte(a_Random));
            }
            for (TSU32 l = 0; l < a_u32Levels; ++l)
            {
                TSU32 const w = std::max(1u, a_u32Width >> l), h = std::max(1u, a_u32Height >> l);
                m_Texture.m_arrLevels.push_back({w, h, 1, w * 4, w * h * 4, m_arrBits[l].data()});
            }
        }
    };

    struct SLitCase
    {
        char const * m_pcName;
        TSU32        m_u32MapFilter;  // D3DTEXF_POINT 1, D3DTEXF_LINEAR 2
        TSU32        m_u32MapAddress; // D3DTADDRESS_WRAP 1, CLAMP 3
        TSU32        m_u32MapLevels;  // more than one: the quads' levels of detail choose
        bool         m_bMap;          // without one the colour lookup reads zero
        bool         m_bMask;         // without one the mask lookup reads zero
        bool         m_bEdges;        // the inputs and constants meet infinities, NaN and zeros
        TSU32        m_u32Quads;
        TSU64        m_u64StepLimit;
    };

    // The outputs and kills of two runs on one machine (the second shows
    // anything the first left) with the fixed paths on or off.
    struct SRun
    {
        std::vector<TSF32> m_arrOutputs;
        std::vector<char>  m_arrKilled;
        bool               m_bRanOut = false;
    };

    // The outputs of two runs on one machine (the second shows anything
    // the first left) with the fixed paths on and off, expected the same
    // bits with the same kills and the same end of the step budget; the
    // general run's outputs.
    template <std::size_t N>
    std::vector<TSF32> ExpectSameRuns(char const * a_pcName, SShaderProgram const & a_Program,
                                      std::vector<TSF32> const & a_arrConstants,
                                      std::pair<TSU32, d3d9::SShaderSampler> const (&a_arrSamplers)[N],
                                      std::vector<TSF32> const & a_arrInputs, TSU32 a_u32Quads, TSU64 a_u64StepLimit)
    {
        TSU32 const u32Lanes = a_u32Quads * 4;
        SRun        arrRuns[2];
        bool const  bBefore = d3d9::AreShaderFixedPathsOn();
        for (TSU32 m = 0; m < 2; ++m)
        {
            d3d9::SetShaderFixedPaths(m == 0);
            d3d9::CShaderMachine Machine(a_Program);
            EXPECT_EQ(Machine.RunsFixedPath(), m == 0) << a_pcName;
            Machine.SetConstantsF(a_arrConstants.data(), static_cast<TSU32>(a_arrConstants.size() / 4));
            for (auto const & [u32Index, Sampler] : a_arrSamplers)
                Machine.SetSampler(u32Index, Sampler);
            Machine.SetStepLimit(a_u64StepLimit);
            SRun & Run = arrRuns[m];
            Run.m_arrOutputs.assign(static_cast<std::size_t>(u32Lanes) * 4, 7.0f);
            Run.m_arrKilled.assign(u32Lanes, 1);
            for (TSU32 r = 0; r < 2; ++r)
                Machine.RunQuads(a_u32Quads, a_arrInputs.data(), Run.m_arrOutputs.data(), nullptr, nullptr,
                                 reinterpret_cast<bool *>(Run.m_arrKilled.data()));
            Run.m_bRanOut = Machine.RanOutOfSteps();
        }
        d3d9::SetShaderFixedPaths(bBefore);
        SRun const & Known   = arrRuns[0];
        SRun const & General = arrRuns[1];
        EXPECT_EQ(Known.m_bRanOut, General.m_bRanOut) << a_pcName;
        EXPECT_EQ(Known.m_arrKilled, General.m_arrKilled) << a_pcName;
        // Every number the same bits; a NaN matches a NaN (which of two an
        // operation returns follows the compiler's order of its operands).
        auto const Differ = [&](std::size_t i)
        {
            TSF32 const a = Known.m_arrOutputs[i], b = General.m_arrOutputs[i];
            return !(std::isnan(a) && std::isnan(b)) && std::memcmp(&a, &b, sizeof(TSF32)) != 0;
        };
        long iFirst = -1;
        for (std::size_t i = 0; i < Known.m_arrOutputs.size() && iFirst < 0; ++i)
            if (Differ(i))
                iFirst = static_cast<long>(i);
        EXPECT_EQ(iFirst, -1) << a_pcName << ": the first output that differs";
        return General.m_arrOutputs;
    }

    void ExpectSameBits(SLitCase const & a_Case, SShaderProgram const & a_Program, TSU32 a_u32Seed)
    {
        std::mt19937         Random(a_u32Seed);
        SColourTexture const Map(8, 8, a_Case.m_u32MapLevels, Random);
        SColourTexture const Mask(48, 40, 1, Random);

        // The constants: the harmonics, the sun and the lights about the
        // sizes the sample world gives them, the screen's scale and offset
        // that put the clip space's points on the mask.
        std::vector<TSF32> arrConstants(4 * 64);
        for (TSF32 & f : arrConstants)
            f = Value(Random, -1.0f, 1.0f, a_Case.m_bEdges);
        TSF32 const arrScreen[4] = {0.5f, -0.5f, 0.5f, 0.5f};
        std::memcpy(&arrConstants[4 * 1], arrScreen, sizeof(arrScreen));
        for (TSU32 const u32Light : {25u, 29u})
        {
            for (TSU32 c = 0; c < 3; ++c)
                arrConstants[4 * u32Light + c] = Value(Random, -4.0f, 4.0f, a_Case.m_bEdges);
            arrConstants[4 * u32Light + 3] = Value(Random, 0.0f, 0.1f, a_Case.m_bEdges);
        }
        d3d9::SShaderSampler MapSampler, MaskSampler;
        MapSampler.m_pTexture     = a_Case.m_bMap ? &Map.m_Texture : nullptr;
        MapSampler.m_arrStates[1] = MapSampler.m_arrStates[2] = a_Case.m_u32MapAddress;
        MapSampler.m_arrStates[5] = MapSampler.m_arrStates[6] = a_Case.m_u32MapFilter;
        MapSampler.m_arrStates[7]                             = a_Case.m_u32MapLevels > 1 ? 2 : 0; // the mip filter
        MaskSampler.m_pTexture                                = a_Case.m_bMask ? &Mask.m_Texture : nullptr;
        MaskSampler.m_arrStates[1] = MaskSampler.m_arrStates[2] = 3; // clamped, by point

        // Inputs: the normal, the map's coordinates, the object's data
        // (alpha in w), the world position, the clip position (v3 in both
        // forms, its w above zero but at the edges).
        TSU32 const        u32Lanes     = a_Case.m_u32Quads * 4;
        TSU32 const        u32Registers = a_Program.InputRegisters();
        std::vector<TSF32> arrInputs(static_cast<std::size_t>(u32Lanes) * u32Registers * 4);
        for (std::size_t i = 0; i < arrInputs.size(); ++i)
        {
            TSU32 const u32Register = static_cast<TSU32>(i / 4 % u32Registers), c = static_cast<TSU32>(i % 4);
            bool const  bClipW = u32Register == 3 && c == 3;
            arrInputs[i] =
                bClipW ? Value(Random, 0.5f, 2.0f, a_Case.m_bEdges) : Value(Random, -3.0f, 3.0f, a_Case.m_bEdges);
        }
        std::pair<TSU32, d3d9::SShaderSampler> const arrSamplers[] = {{0, MaskSampler}, {9, MapSampler}};
        std::vector<TSF32> const arrGeneral = ExpectSameRuns(a_Case.m_pcName, a_Program, arrConstants, arrSamplers,
                                                             arrInputs, a_Case.m_u32Quads, a_Case.m_u64StepLimit);
        // The plain inputs through a map and the mask give varied colours,
        // or the comparison proves little (some lanes lie in no light and
        // show the self-illumination alone).
        if (!a_Case.m_bEdges && a_Case.m_bMap && a_Case.m_bMask && a_Case.m_u64StepLimit > 100)
        {
            std::set<TSF32> setReds;
            for (std::size_t l = 0; l < u32Lanes; ++l)
                setReds.insert(arrGeneral[4 * l]);
            EXPECT_GT(setReds.size(), u32Lanes / 4) << a_Case.m_pcName;
        }
    }
} // namespace

TEST(ShaderMaterialPath, TheLitMaterialsAreKnownAndAChangedOneIsNot)
{
    SShaderProgram SunLit;
    ASSERT_TRUE(CompileMaterial(SunLit, g_arrSunLitDefines));
    EXPECT_TRUE(RunsFixedPath(SunLit));
    SShaderProgram Lit;
    ASSERT_TRUE(CompileMaterial(Lit, g_arrLitDefines));
    EXPECT_TRUE(RunsFixedPath(Lit));
    // The depth pass of the shadow maps is known; the scene's (its depth
    // over the far clip where the camera gives one) and the variance
    // map's are not.
    SShaderProgram Depth;
    ASSERT_TRUE(CompileMaterial(Depth, {}, "PS_DefaultZPass"));
    EXPECT_TRUE(RunsFixedPath(Depth));
    for (char const * pcDefine : {"XFX_ZPASS", "XFX_VARIANCESHADOWMAP"})
    {
        SShaderProgram Other;
        ASSERT_TRUE(CompileMaterial(Other, {{pcDefine, "1"}}, "PS_DefaultZPass")) << pcDefine;
        EXPECT_FALSE(RunsFixedPath(Other)) << pcDefine;
    }

    // Another register for the same constant is still the program.
    SShaderProgram Moved = Lit;
    for (d3d9::SShaderInstruction & I : Moved.m_arrCode)
        for (d3d9::SShaderOperand & Source : I.m_arrSrc)
            if (Source.m_u8File == d3d9::EShaderFile_Const)
                Source.m_u16Index = static_cast<TSU16>(Source.m_u16Index + 7);
    EXPECT_TRUE(RunsFixedPath(Moved));

    // Anything else is not: a literal, a swizzle, an operation, a
    // saturation, a sampler, a write mask, a negation, one more
    // instruction, one less, a vertex program.
    std::vector<SShaderProgram> arrChanged(10, Lit);
    arrChanged[0].m_arrLiterals[0].m_arrValue[1]         = 0.5f;
    arrChanged[1].m_arrCode[4].m_arrSrc[1].m_u8Swizzle   = 0x55;
    arrChanged[2].m_arrCode[10].m_enuOp                  = d3d9::EShaderOp::Sub;
    arrChanged[3].m_arrCode[36].m_bSaturate              = true;
    arrChanged[4].m_arrCode[1].m_u8Sampler               = 3;
    arrChanged[5].m_arrCode[0].m_Dst.m_u8Swizzle         = 0x0F;
    arrChanged[6].m_arrCode.back().m_arrSrc[0].m_bNegate = true;
    arrChanged[7].m_arrCode.push_back({});
    arrChanged[8].m_arrCode.pop_back();
    arrChanged[9].m_bPixel = false;
    for (std::size_t i = 0; i < arrChanged.size(); ++i)
        EXPECT_FALSE(RunsFixedPath(arrChanged[i])) << i;

    // Other materials of the same file: one point light, none but with the
    // self-illumination, the sun without the mask, a colour without a map.
    std::vector<TDefines> arrOthers(4, g_arrLitDefines);
    arrOthers[0][2].second = "1";
    arrOthers[1][2].second = "0";
    arrOthers[2].push_back({"XFX_DIRLIGHTSHADOWS", "false"});
    arrOthers[3][4].second = "(g_ShaderData[1]).rgb";
    for (std::size_t i = 0; i < arrOthers.size(); ++i)
    {
        SShaderProgram Other;
        ASSERT_TRUE(CompileMaterial(Other, arrOthers[i])) << i;
        EXPECT_FALSE(RunsFixedPath(Other)) << i;
    }

    // With the fixed paths switched off no machine takes it.
    bool const bBefore = d3d9::AreShaderFixedPathsOn();
    d3d9::SetShaderFixedPaths(false);
    EXPECT_FALSE(d3d9::AreShaderFixedPathsOn());
    EXPECT_FALSE(RunsFixedPath(Lit));
    d3d9::SetShaderFixedPaths(bBefore);
}

TEST(ShaderMaterialPath, TheFixedPathGivesTheGeneralRunsBits)
{
    // A map wrapped and clamped, by point and bilinear, of one level and
    // mipmapped (each quad's level of detail then chooses); no map, no
    // mask; a full batch, batches cut short and one quad; inputs and
    // constants at infinities, NaN and zeros; step limits the materials
    // and then the depth pass do not fit in. The depth pass reads none of
    // the samplers.
    SLitCase const arrCases[] = {
        {"linear, wrap", 2, 1, 1, true, true, false, 16, 1u << 22},
        {"point, clamp, partial batch", 1, 3, 1, true, true, false, 37, 1u << 22},
        {"linear, mipmapped, one quad", 2, 1, 4, true, true, false, 1, 1u << 22},
        {"linear, mipmapped, two batches", 2, 3, 4, true, true, false, 29, 1u << 22},
        {"edges", 2, 1, 1, true, true, true, 40, 1u << 22},
        {"no map", 2, 1, 1, false, true, false, 20, 1u << 22},
        {"no mask", 2, 1, 1, true, false, false, 20, 1u << 22},
        {"step limit", 2, 1, 1, true, true, false, 20, 30},
        {"step limit of three", 2, 1, 1, true, true, false, 20, 3},
    };
    TSU32                                           u32Seed       = 5;
    std::pair<TDefines const *, char const *> const arrPrograms[] = {
        {&g_arrLitDefines, "PS_Default"}, {&g_arrSunLitDefines, "PS_Default"}, {nullptr, "PS_DefaultZPass"}};
    for (auto const & [pDefines, pcEntry] : arrPrograms)
    {
        SShaderProgram Lit;
        ASSERT_TRUE(CompileMaterial(Lit, pDefines ? *pDefines : TDefines{}, pcEntry));
        SCOPED_TRACE(Lit.m_arrCode.size());
        for (SLitCase const & Case : arrCases)
            for (TSU32 t = 0; t < 4; ++t)
                ExpectSameBits(Case, Lit, ++u32Seed);
    }
}

namespace
{
    struct SCloudCase
    {
        char const * m_pcName;
        TSU32        m_u32Filter;  // of every layer: D3DTEXF_POINT 1, D3DTEXF_LINEAR 2
        TSU32        m_u32Address; // D3DTADDRESS_WRAP 1, CLAMP 3
        TSU32        m_u32Levels;  // more than one: the quads' levels of detail choose
        TSU32        m_u32Missing; // a layer (0-3) without an image, which reads zero; 4: none missing
        bool         m_bEdges;     // the inputs and constants meet infinities, NaN and zeros
        TSU32        m_u32Quads;
        TSU64        m_u64StepLimit;
    };

    void ExpectSameCloudBits(SCloudCase const & a_Case, SShaderProgram const & a_Program, TSU32 a_u32Seed)
    {
        std::mt19937 Random(a_u32Seed);
        // The four layers of different sizes, so that a lookup through the
        // wrong sampler shows.
        SColourTexture const arrLayers[4] = {{16, 16, a_Case.m_u32Levels, Random},
                                             {8, 16, a_Case.m_u32Levels, Random},
                                             {16, 8, a_Case.m_u32Levels, Random},
                                             {12, 12, a_Case.m_u32Levels, Random}};
        std::vector<TSF32>   arrConstants(4 * 64);
        for (TSF32 & f : arrConstants)
            f = Value(Random, 0.0f, 1.0f, a_Case.m_bEdges);
        std::pair<TSU32, d3d9::SShaderSampler> arrSamplers[4];
        for (TSU32 s = 0; s < 4; ++s)
        {
            d3d9::SShaderSampler & Sampler = arrSamplers[s].second;
            arrSamplers[s].first           = 9 + s;
            Sampler.m_pTexture             = s == a_Case.m_u32Missing ? nullptr : &arrLayers[s].m_Texture;
            Sampler.m_arrStates[1] = Sampler.m_arrStates[2] = a_Case.m_u32Address;
            Sampler.m_arrStates[5] = Sampler.m_arrStates[6] = a_Case.m_u32Filter;
            Sampler.m_arrStates[7]                          = a_Case.m_u32Levels > 1 ? 2 : 0;
        }
        // Inputs: the sky's colour, the dome's fade (in z), the layers' two
        // coordinate sets, every component random (the lookups read all).
        TSU32 const        u32Lanes = a_Case.m_u32Quads * 4;
        std::vector<TSF32> arrInputs(static_cast<std::size_t>(u32Lanes) * a_Program.InputRegisters() * 4);
        for (TSF32 & f : arrInputs)
            f = Value(Random, -2.0f, 2.0f, a_Case.m_bEdges);
        std::vector<TSF32> const arrGeneral = ExpectSameRuns(a_Case.m_pcName, a_Program, arrConstants, arrSamplers,
                                                             arrInputs, a_Case.m_u32Quads, a_Case.m_u64StepLimit);
        // The plain inputs give varied colours, or the comparison proves
        // little.
        if (!a_Case.m_bEdges && a_Case.m_u64StepLimit > 100)
        {
            std::set<TSF32> setReds;
            for (std::size_t l = 0; l < u32Lanes; ++l)
                setReds.insert(arrGeneral[4 * l]);
            EXPECT_GT(setReds.size(), u32Lanes / 2) << a_Case.m_pcName;
        }
    }
} // namespace

TEST(ShaderMaterialPath, TheCloudLayersAreKnownAndOtherSkiesAreNot)
{
    SShaderProgram Clouds;
    ASSERT_TRUE(CompileMaterial(Clouds, g_arrCloudDefines, "PS", "ts_skydome_2_0.fx", "ps_2_0"));
    EXPECT_TRUE(RunsFixedPath(Clouds));
    // Not the sky with the sun behind the clouds, with one cloud layer,
    // without the absorption, nor the program with one operation or one
    // sampler changed.
    std::vector<TDefines> arrOthers(3, g_arrCloudDefines);
    arrOthers[0].push_back({"XFX_SUN_OCCLUSION_BILLBOARD", "1"});
    arrOthers[1][1].second = "tex2D( g_SamplerData[0], XFX_PS_TEX1 )";
    arrOthers[2].erase(arrOthers[2].begin());
    for (std::size_t i = 0; i < arrOthers.size(); ++i)
    {
        SShaderProgram Other;
        ASSERT_TRUE(CompileMaterial(Other, arrOthers[i], "PS", "ts_skydome_2_0.fx", "ps_2_0")) << i;
        EXPECT_FALSE(RunsFixedPath(Other)) << i;
    }
    std::vector<SShaderProgram> arrChanged(3, Clouds);
    arrChanged[0].m_arrCode[9].m_enuOp     = d3d9::EShaderOp::Max;
    arrChanged[1].m_arrCode[6].m_u8Sampler = 11;
    arrChanged[2].m_arrCode[2].m_bSaturate = false;
    for (std::size_t i = 0; i < arrChanged.size(); ++i)
        EXPECT_FALSE(RunsFixedPath(arrChanged[i])) << i;
}

TEST(ShaderMaterialPath, TheCloudLayersGiveTheGeneralRunsBits)
{
    // Layers bilinear and by point, wrapped and clamped, of one level and
    // mipmapped; each layer in turn without an image; a full batch,
    // batches cut short and one quad; inputs and constants at infinities,
    // NaN and zeros; step limits the program does not fit in.
    SCloudCase const arrCases[] = {
        {"linear, wrap", 2, 1, 1, 4, false, 16, 1u << 22},
        {"point, clamp, partial batch", 1, 3, 1, 4, false, 37, 1u << 22},
        {"linear, mipmapped, one quad", 2, 1, 4, 4, false, 1, 1u << 22},
        {"linear, mipmapped, two batches", 2, 3, 4, 4, false, 29, 1u << 22},
        {"no first cloud layer", 2, 1, 1, 0, false, 16, 1u << 22},
        {"no second cloud layer", 2, 1, 1, 1, false, 16, 1u << 22},
        {"no first absorption layer", 2, 1, 1, 2, false, 16, 1u << 22},
        {"no second absorption layer", 2, 1, 1, 3, false, 16, 1u << 22},
        {"edges", 2, 1, 1, 4, true, 40, 1u << 22},
        {"step limit", 2, 1, 1, 4, false, 20, 10},
        {"step limit of one", 2, 1, 1, 4, false, 20, 1},
    };
    SShaderProgram Clouds;
    ASSERT_TRUE(CompileMaterial(Clouds, g_arrCloudDefines, "PS", "ts_skydome_2_0.fx", "ps_2_0"));
    TSU32 u32Seed = 101;
    for (SCloudCase const & Case : arrCases)
        for (TSU32 t = 0; t < 4; ++t)
            ExpectSameCloudBits(Case, Clouds, ++u32Seed);
}
