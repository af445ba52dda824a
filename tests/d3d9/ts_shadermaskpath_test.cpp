// The shader machine's fixed paths for the screen-space shadow mask's pixel
// programs (one split's map, one split's map with the terrain's variance
// map, and the variance map alone): the programs compiled from the sample's effect file are
// known, a changed one is not, and on the same inputs the fixed path gives
// the bits of the general run (the same program with a trailing nop, which
// the machine does not know) for every sampler set-up, batch size and value.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/d3d9/ts_d3dxcompile.h"
#include "platform/d3d9/ts_shadermachine.h"
#include "platform/d3d9/ts_shaderprogram.h"

namespace
{
    using d3d9::SShaderProgram;

    constexpr TSU32 g_u32R32F    = 114; // D3DFMT_R32F
    constexpr TSU32 g_u32G32R32F = 115; // D3DFMT_G32R32F

    // A mask program: its entry point, the constants it reads (fewer than
    // 12: one tap, without the taps' offsets; 5: no split, the variance
    // matrix and the light's scale), and the samplers of the split's map,
    // the scene depth and the variance map (-1: none).
    struct SMaskProgram
    {
        char const * m_pcEntry;
        TSU32        m_u32Constants;
        int          m_iShadow, m_iDepth, m_iVariance;
    };
    constexpr SMaskProgram g_arrMaskPrograms[] = {
        {"DSSMPS", 12, 0, 1, -1}, {"SSMPS", 15, 0, 2, 1}, {"SSMLowPS", 11, 0, 2, 1}, {"VSSMPS", 5, -1, 1, 0}};

    bool CompileMask(SShaderProgram & a_Program, char const * a_pcEntry)
    {
        std::ifstream      File(std::string(KALDER_SAMPLE_DATA) + "/common/effects/post_SSM.fx", std::ios::binary);
        std::ostringstream Text;
        Text << File.rdbuf();
        std::string const strText = Text.str();
        ID3DXBuffer *     pCode   = nullptr;
        if (strText.empty() || FAILED(D3DXCompileShader(strText.data(), static_cast<TSU32>(strText.size()), nullptr,
                                                        nullptr, a_pcEntry, "ps_2_0", 0, &pCode, nullptr, nullptr)))
            return false;
        std::string strError;
        bool const  bRead =
            d3d9::ReadShaderProgram(static_cast<TSU32 const *>(pCode->GetBufferPointer()), a_Program, strError);
        pCode->Release();
        return bRead;
    }

    // A float texture of `a_u32Levels` levels and `a_u32Channels` (1 or 2)
    // channels whose texels come from `a_Next`.
    struct SFloatTexture
    {
        std::vector<std::vector<TSF32>> m_arrTexels;
        d3d9::SShaderTexture            m_Texture;

        template <class TNext>
        SFloatTexture(TSU32 a_u32Width, TSU32 a_u32Height, TSU32 a_u32Levels, TNext a_Next, TSU32 a_u32Channels = 1)
        {
            m_Texture.m_u32Format = a_u32Channels == 2 ? g_u32G32R32F : g_u32R32F;
            m_Texture.m_u32Levels = a_u32Levels;
            for (TSU32 l = 0; l < a_u32Levels; ++l)
            {
                TSU32 const w = std::max(1u, a_u32Width >> l), h = std::max(1u, a_u32Height >> l);
                m_arrTexels.emplace_back(static_cast<std::size_t>(w) * h * a_u32Channels);
                for (TSF32 & fTexel : m_arrTexels.back())
                    fTexel = a_Next();
            }
            for (TSU32 l = 0; l < a_u32Levels; ++l)
            {
                TSU32 const w = std::max(1u, a_u32Width >> l), h = std::max(1u, a_u32Height >> l);
                m_Texture.m_arrLevels.push_back({w, h, 1, w * 4 * a_u32Channels, w * h * 4 * a_u32Channels,
                                                 reinterpret_cast<TSU8 const *>(m_arrTexels[l].data())});
            }
        }
    };

    // Values that meet the program's edges: the map's borders, the split's
    // start, zero, the clamp of w, signs, infinities and NaN beside plain
    // values in `a_fLow`..`a_fHigh`.
    TSF32 Value(std::mt19937 & a_Random, TSF32 a_fLow, TSF32 a_fHigh)
    {
        static TSF32 const                 arrEdges[] = {0.0f,
                                                         1.0f,
                                                         -0.0f,
                                                         0.5f,
                                                         0.0001f,
                                                         -1.0f,
                                                         1e-30f,
                                                         1e30f,
                                                         -1e30f,
                                                         std::numeric_limits<TSF32>::infinity(),
                                                         std::numeric_limits<TSF32>::quiet_NaN()};
        std::uniform_int_distribution<int> Pick(0, 15);
        int const                          iPick = Pick(a_Random);
        if (iPick < static_cast<int>(std::size(arrEdges)) && Pick(a_Random) < 3)
            return arrEdges[iPick];
        return std::uniform_real_distribution<TSF32>(a_fLow, a_fHigh)(a_Random);
    }

    struct SMaskCase
    {
        char const * m_pcName;
        TSU32        m_u32ShadowFilter;  // D3DTEXF_POINT 1, D3DTEXF_LINEAR 2
        TSU32        m_u32ShadowAddress; // D3DTADDRESS_WRAP 1, CLAMP 3, BORDER 4
        TSU32        m_u32DepthLevels;   // more than one with a linear mip filter: the general run only
        bool         m_bShadowTexture;   // without one the lookups read zero: the general run only
        bool         m_bTameMatrix;      // a matrix that lands most points inside the map
        TSU32        m_u32Quads;
        TSU64        m_u64StepLimit;
        bool         m_bVarianceTexture = true;  // without one the second program runs by the general run
        bool         m_bLitMap          = false; // the split's map lights every point: the variance map's light decides
    };

    void ExpectSameBits(SMaskProgram const & a_Mask, SMaskCase const & a_Case, SShaderProgram const & a_Known,
                        SShaderProgram const & a_General, TSU32 a_u32Seed)
    {
        std::mt19937        Random(a_u32Seed);
        auto                Depth    = [&] { return Value(Random, 0.0f, 90.0f); };
        auto                MapDepth = [&] { return a_Case.m_bLitMap ? 1e30f : Value(Random, 0.0f, 1.0f); };
        SFloatTexture const DepthTexture(37, 29, a_Case.m_u32DepthLevels, Depth);
        SFloatTexture const ShadowTexture(64, 48, 1, MapDepth);
        // Moments: a mean about the map's depths and a second moment about
        // its square, some below it (the variance's clamp).
        bool bMean  = false;
        auto Moment = [&]
        {
            bMean = !bMean;
            return bMean ? Value(Random, 0.0f, 1.0f) : Value(Random, 0.0f, 1.05f);
        };
        SFloatTexture const VarianceTexture(40, 36, 1, Moment, 2);

        std::vector<TSF32> arrConstants(4 * 64);
        for (TSF32 & f : arrConstants)
            f = Value(Random, -2.0f, 2.0f);
        if (a_Case.m_bTameMatrix)
        {
            // The constants by the order the program reads them: the
            // matrix's rows, the bias, three offsets, the dither, the
            // fade's scale and offset, the split's start; a matrix that
            // puts the points near the map's middle at depths about the
            // map's, so that both lit and shaded lanes come out.
            std::vector<TSU32> arrOrder;
            for (d3d9::SShaderInstruction const & I : a_Known.m_arrCode)
                for (TSU32 k = 0; k < d3d9::ShaderSourceCount(I.m_enuOp); ++k)
                    if (I.m_arrSrc[k].m_u8File == d3d9::EShaderFile_Const)
                        arrOrder.push_back(I.m_arrSrc[k].m_u16Index);
            EXPECT_EQ(arrOrder.size(), a_Mask.m_u32Constants);
            std::array<TSF32, 4> const arrTame[15] = {{0.01f, 0, 0, 0},
                                                      {0, -0.01f, 0, 0},
                                                      {0, 0, 0.011f, 0},
                                                      {0.5f, 0.5f, 0.2f, 1},
                                                      {0.0002f, 0, 0, 0},
                                                      {-0.02f, -0.02f, 0.02f, 0.02f},
                                                      {-0.02f, -0.02f, 0.02f, 0.02f},
                                                      {-0.02f, -0.02f, 0.02f, 0.02f},
                                                      {0.004f, 0, 0, 0},
                                                      {-0.01f, 0.3f, 0, 0},
                                                      {-0.01f, 0.3f, 0, 0},
                                                      a_Mask.m_iVariance < 0 ? std::array<TSF32, 4>{10.0f, 0, 0, 0}
                                                                             : std::array<TSF32, 4>{0.011f, 0, 0, 0},
                                                      {0, -0.011f, 0, 0},
                                                      {0, 0, 0.01f, 0},
                                                      {0.5f, 0.5f, 0.2f, 1}};
            // The form of one tap reads no taps' offsets; the variance map
            // alone reads its matrix and then a scale of exactly 1, so that
            // a lit point reads 1 as in the others.
            std::size_t const uSkip = a_Mask.m_u32Constants < 12 ? 4 : 0;
            if (a_Mask.m_iShadow < 0)
                for (std::size_t k = 0; k < arrOrder.size(); ++k)
                    for (TSU32 c = 0; c < 4; ++c)
                    {
                        TSF32 const fJitter = std::uniform_real_distribution<TSF32>(0.95f, 1.05f)(Random);
                        arrConstants[4 * arrOrder[k] + c] =
                            k < 4 ? arrTame[11 + k][c] * fJitter : (c == 0 ? 1.0f : 0.0f);
                    }
            for (std::size_t k = 0; k < arrOrder.size() && k + (k < 5 ? 0 : uSkip) < 15 && a_Mask.m_iShadow >= 0; ++k)
                for (TSU32 c = 0; c < 4; ++c)
                {
                    TSF32 const fJitter               = std::uniform_real_distribution<TSF32>(0.95f, 1.05f)(Random);
                    arrConstants[4 * arrOrder[k] + c] = arrTame[k + (k < 5 ? 0 : uSkip)][c] * fJitter;
                }
        }
        d3d9::SShaderSampler DepthSampler, ShadowSampler, VarianceSampler;
        DepthSampler.m_pTexture      = &DepthTexture.m_Texture;
        DepthSampler.m_arrStates[7]  = a_Case.m_u32DepthLevels > 1 ? 2 : 0; // the mip filter
        ShadowSampler.m_pTexture     = a_Case.m_bShadowTexture ? &ShadowTexture.m_Texture : nullptr;
        ShadowSampler.m_arrStates[1] = ShadowSampler.m_arrStates[2] = a_Case.m_u32ShadowAddress;
        ShadowSampler.m_arrStates[4]                                = 0x80FF4020u; // the border colour
        ShadowSampler.m_arrStates[5] = ShadowSampler.m_arrStates[6] = a_Case.m_u32ShadowFilter;
        VarianceSampler.m_pTexture     = a_Case.m_bVarianceTexture ? &VarianceTexture.m_Texture : nullptr;
        VarianceSampler.m_arrStates[1] = VarianceSampler.m_arrStates[2] = 3; // clamped
        VarianceSampler.m_arrStates[5] = VarianceSampler.m_arrStates[6] = 2; // linear

        TSU32 const        u32Lanes = a_Case.m_u32Quads * 4;
        std::vector<TSF32> arrInputs(static_cast<std::size_t>(u32Lanes) * 4);
        for (TSF32 & f : arrInputs)
            f = Value(Random, -0.1f, 1.1f);
        std::vector<TSF32>     arrKnown(arrInputs.size(), 7.0f), arrGeneral(arrInputs.size(), 7.0f);
        std::vector<char>      arrKilledKnown(u32Lanes, 1), arrKilledGeneral(u32Lanes, 1);
        bool                   bRanOut[2]     = {};
        SShaderProgram const * arrPrograms[2] = {&a_Known, &a_General};
        std::vector<TSF32> *   arrOutputs[2]  = {&arrKnown, &arrGeneral};
        std::vector<char> *    arrKilled[2]   = {&arrKilledKnown, &arrKilledGeneral};
        for (TSU32 m = 0; m < 2; ++m)
        {
            d3d9::CShaderMachine Machine(*arrPrograms[m]);
            EXPECT_EQ(Machine.RunsFixedPath(), m == 0) << a_Case.m_pcName;
            Machine.SetConstantsF(arrConstants.data(), 64);
            if (a_Mask.m_iShadow >= 0)
                Machine.SetSampler(static_cast<TSU32>(a_Mask.m_iShadow), ShadowSampler);
            Machine.SetSampler(static_cast<TSU32>(a_Mask.m_iDepth), DepthSampler);
            if (a_Mask.m_iVariance >= 0)
                Machine.SetSampler(static_cast<TSU32>(a_Mask.m_iVariance), VarianceSampler);
            Machine.SetStepLimit(a_Case.m_u64StepLimit);
            // Two runs on one machine: the second shows anything the first left.
            for (TSU32 r = 0; r < 2; ++r)
                Machine.RunQuads(a_Case.m_u32Quads, arrInputs.data(), arrOutputs[m]->data(), nullptr, nullptr,
                                 reinterpret_cast<bool *>(arrKilled[m]->data()));
            bRanOut[m] = Machine.RanOutOfSteps();
        }
        EXPECT_EQ(bRanOut[0], bRanOut[1]) << a_Case.m_pcName;
        EXPECT_EQ(arrKilledKnown, arrKilledGeneral) << a_Case.m_pcName;
        // Every number the same bits. Which of two NaNs an operation
        // returns follows the order in which the compiler puts its operands
        // (it swaps them freely, in the general run as well), so a NaN's
        // sign is no result of the program: a NaN matches a NaN.
        auto const Differ = [&](std::size_t i)
        {
            if (std::isnan(arrKnown[i]) && std::isnan(arrGeneral[i]))
                return false;
            return std::memcmp(&arrKnown[i], &arrGeneral[i], sizeof(TSF32)) != 0;
        };
        TSU32 u32Differ = 0, u32Lit = 0, u32Shaded = 0;
        for (std::size_t i = 0; i < arrKnown.size(); ++i)
        {
            u32Differ += Differ(i) ? 1 : 0;
            if (i % 4 == 0)
                (arrGeneral[i] == 1.0f ? u32Lit : u32Shaded) += 1;
        }
        EXPECT_EQ(u32Differ, 0u) << a_Case.m_pcName << ": the first lane that differs is "
                                 << [&]
        {
            for (std::size_t i = 0; i < arrKnown.size(); ++i)
                if (Differ(i))
                    return static_cast<long>(i);
            return -1L;
        }();
        // The inputs reach both kinds of result, or the comparison proves little.
        if (a_Case.m_bTameMatrix && a_Case.m_bShadowTexture && a_Case.m_u64StepLimit > 100)
        {
            EXPECT_GT(u32Lit, 0u) << a_Case.m_pcName;
            if (!a_Case.m_bLitMap || a_Mask.m_iVariance >= 0)
                EXPECT_GT(u32Shaded, 0u) << a_Case.m_pcName;
        }
    }
} // namespace

TEST(ShaderMaskPath, TheMaskProgramsAreKnownAndAChangedOneIsNot)
{
    for (SMaskProgram const & Program : g_arrMaskPrograms)
    {
        SCOPED_TRACE(Program.m_pcEntry);
        SShaderProgram Mask;
        ASSERT_TRUE(CompileMask(Mask, Program.m_pcEntry));
        EXPECT_TRUE(d3d9::CShaderMachine(Mask).RunsFixedPath());

        // Another register for the same constant is still the program.
        SShaderProgram Moved = Mask;
        for (d3d9::SShaderInstruction & I : Moved.m_arrCode)
            for (d3d9::SShaderOperand & Source : I.m_arrSrc)
                if (Source.m_u8File == d3d9::EShaderFile_Const)
                    Source.m_u16Index = static_cast<TSU16>(Source.m_u16Index + 20);
        EXPECT_TRUE(d3d9::CShaderMachine(Moved).RunsFixedPath());

        // Anything else is not: a literal, a swizzle, an operation, a
        // saturation, a sampler, a write mask, a negation, one more
        // instruction, one less, a vertex program.
        std::vector<SShaderProgram> arrChanged(10, Mask);
        arrChanged[0].m_arrLiterals[3].m_arrValue[2]         = 0.5f;
        arrChanged[1].m_arrCode[1].m_arrSrc[0].m_u8Swizzle   = 0x55;
        arrChanged[2].m_arrCode[2].m_enuOp                   = d3d9::EShaderOp::Add;
        arrChanged[3].m_arrCode[2].m_bSaturate               = true;
        arrChanged[4].m_arrCode[0].m_u8Sampler               = 3;
        arrChanged[5].m_arrCode[1].m_Dst.m_u8Swizzle         = 0x03;
        arrChanged[6].m_arrCode.back().m_arrSrc[0].m_bNegate = true;
        arrChanged[7].m_arrCode.push_back({});
        arrChanged[8].m_arrCode.pop_back();
        arrChanged[9].m_bPixel = false;
        for (std::size_t i = 0; i < arrChanged.size(); ++i)
            EXPECT_FALSE(d3d9::CShaderMachine(arrChanged[i]).RunsFixedPath()) << i;
    }
}

TEST(ShaderMaskPath, TheFixedPathGivesTheGeneralRunsBits)
{
    // Point and linear maps wrapped, clamped and bordered; a full batch and
    // batches cut short; the general run for a mipmapped depth, a missing
    // map, a missing variance map (read by the second program only) and a
    // step limit the program does not fit in; a split's map that lights
    // everything, so that the variance map's light is what shows.
    SMaskCase const arrCases[] = {
        {"point, wrap", 1, 1, 1, true, false, 16, 1u << 22},
        {"point, clamp, partial batch", 1, 3, 1, true, true, 37, 1u << 22},
        {"linear, border", 2, 4, 1, true, true, 23, 1u << 22},
        {"linear, clamp, one quad", 2, 3, 1, true, false, 1, 1u << 22},
        {"mipmapped depth", 1, 3, 3, true, true, 20, 1u << 22},
        {"no map", 1, 3, 1, false, true, 20, 1u << 22},
        {"no variance map", 1, 3, 1, true, true, 20, 1u << 22, false},
        {"lit split, linear, border", 2, 4, 1, true, true, 31, 1u << 22, true, true},
        {"step limit", 1, 3, 1, true, true, 20, 30},
    };
    TSU32 u32Seed = 11;
    for (SMaskProgram const & Program : g_arrMaskPrograms)
    {
        SCOPED_TRACE(Program.m_pcEntry);
        SShaderProgram Mask;
        ASSERT_TRUE(CompileMask(Mask, Program.m_pcEntry));
        SShaderProgram General = Mask;
        General.m_arrCode.push_back({}); // a nop: the same results by the general run
        for (SMaskCase const & Case : arrCases)
            for (TSU32 t = 0; t < 4; ++t)
                ExpectSameBits(Program, Case, Mask, General, ++u32Seed);
    }
}
