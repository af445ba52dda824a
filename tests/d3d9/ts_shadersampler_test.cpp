// Texture sampling of the shader machine over the stand-in's textures:
// addressing modes and filters against hand-computed texels, mip selection
// with its states, the sRGB read, every surface format, cube faces and
// volume slices, and a pixel program whose quad picks its mip level.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/d3d9/ts_d3dxcompile.h"
#include "platform/d3d9/ts_d3dximage.h"
#include "platform/d3d9/ts_shadermachine.h"
#include "platform/d3d9/ts_shaderprogram.h"
#include "tests/d3d9/ts_d3d9testing.h"

namespace
{
    using VFloat4 = std::vector<TSF32>;

    // A pixel program assembled from its text and read as the machine runs
    // it; a failure says which of the two refused it.
    ::testing::AssertionResult AssembleProgram(std::string const & a_strText, d3d9::SShaderProgram & a_Program)
    {
        ID3DXBuffer * pCode = nullptr;
        if (D3DXAssembleShader(a_strText.c_str(), static_cast<TSU32>(a_strText.size()), nullptr, nullptr, 0, &pCode,
                               nullptr) != D3D_OK)
            return ::testing::AssertionFailure() << "the text does not assemble";
        std::string strError;
        bool const  bRead =
            d3d9::ReadShaderProgram(static_cast<TSU32 const *>(pCode->GetBufferPointer()), a_Program, strError);
        pCode->Release();
        if (!bRead)
            return ::testing::AssertionFailure() << "the program is refused: " << strError;
        return ::testing::AssertionSuccess();
    }

    class ShaderSamplerTest : public D3D9Test
    {
    protected:
        // A 2D texture in A8R8G8B8 whose texel (x, y) of level l has red x,
        // green y, blue l and alpha 255 (as bytes).
        IDirect3DTexture9 * Grid(TSU32 a_u32Side, TSU32 a_u32Levels)
        {
            IDirect3DTexture9 * pTexture = nullptr;
            EXPECT_EQ(m_pDevice->CreateTexture(a_u32Side, a_u32Side, a_u32Levels, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                               &pTexture, nullptr),
                      D3D_OK);
            for (TSU32 l = 0; l < a_u32Levels; ++l)
            {
                D3DLOCKED_RECT Locked{};
                EXPECT_EQ(pTexture->LockRect(l, &Locked, nullptr, 0), D3D_OK);
                TSU32 const u32Side = std::max<TSU32>(1, a_u32Side >> l);
                for (TSU32 y = 0; y < u32Side; ++y)
                    for (TSU32 x = 0; x < u32Side; ++x)
                    {
                        TSU8 * p = static_cast<TSU8 *>(Locked.pBits) + y * static_cast<TSU32>(Locked.Pitch) + 4 * x;
                        p[0]     = static_cast<TSU8>(l);
                        p[1]     = static_cast<TSU8>(y);
                        p[2]     = static_cast<TSU8>(x);
                        p[3]     = 255;
                    }
                pTexture->UnlockRect(l);
            }
            return pTexture;
        }

        static VFloat4 Sample(d3d9::SShaderSampler const & a_Sampler, TSF32 a_fU, TSF32 a_fV, TSF32 a_fLod = 0.0f,
                              TSF32 a_fW = 0.0f)
        {
            TSF32 const arrCoord[4] = {a_fU, a_fV, a_fW, 0};
            TSF32       arrColor[4];
            d3d9::SampleShaderTexture(a_Sampler, arrCoord, a_fLod, arrColor);
            return VFloat4(arrColor, arrColor + 4);
        }

        // A pixel program that outputs what its texture gives at t0.
        static bool TexturePassProgram(d3d9::SShaderProgram & a_Program)
        {
            return static_cast<bool>(
                AssembleProgram("ps_2_0\ndcl t0.xy\ndcl_2d s0\ntexld r0, t0, s0\nmov oC0, r0\n", a_Program));
        }

        // Texel bytes as the sampler returns them: (x, y, level) / 255.
        static VFloat4 Texel(TSF32 a_fX, TSF32 a_fY, TSF32 a_fLevel = 0)
        {
            return {a_fX / 255.0f, a_fY / 255.0f, a_fLevel / 255.0f, 1.0f};
        }
    };

    TEST_F(ShaderSamplerTest, AddressingModesAndFiltersGiveTheHandComputedTexels)
    {
        IDirect3DTexture9 *  pTexture = Grid(4, 1);
        d3d9::SShaderTexture Texture;
        ASSERT_TRUE(d3d9::MakeShaderTexture(pTexture, Texture));
        d3d9::SShaderSampler Sampler;
        Sampler.m_pTexture     = &Texture;
        Sampler.m_arrStates[4] = 0x80FF4020u; // border: alpha 0x80, red 0xFF, green 0x40, blue 0x20
        struct SCase
        {
            char const * m_pcName;
            TSU32        m_u32Address;
            TSU32        m_u32Filter;
            TSF32        m_fU, m_fV;
            VFloat4      m_arrExpected;
        };
        VFloat4 const Border     = {1.0f, 64.0f / 255.0f, 32.0f / 255.0f, 128.0f / 255.0f};
        SCase const   arrCases[] = {
              {"point at a centre", 1, 1, 0.375f, 0.625f, Texel(1, 2)},
              {"point at the far edge", 1, 1, 0.99f, 0.0f, Texel(3, 0)},
              {"wrap", 1, 1, 1.125f, -0.125f, Texel(0, 3)},
              {"mirror", 2, 1, 1.125f, -0.125f, Texel(3, 0)},
              {"clamp", 3, 1, 1.5f, -2.0f, Texel(3, 0)},
              {"border", 4, 1, 1.5f, 0.5f, Border},
              {"border inside", 4, 1, 0.125f, 0.125f, Texel(0, 0)},
              {"mirror once", 5, 1, -0.125f, 1.375f, Texel(0, 3)},
              // Linear: halfway between texels 1 and 2 of row 1.
              {"linear between two texels", 3, 2, 0.5f, 0.375f, Texel(1.5f, 1)},
              {"linear at a centre is the texel", 3, 2, 0.625f, 0.875f, Texel(2, 3)},
              // u = 0 lies halfway between texel 3 (wrapped) and texel 0.
              {"linear wraps across the edge", 1, 2, 0.0f, 0.125f, Texel(1.5f, 0)},
              {"linear clamps at the edge", 3, 2, 0.0f, 0.125f, Texel(0, 0)},
              {"linear into the border",
               4,
               2,
               0.0f,
               0.125f,
               {0.5f * 0.0f + 0.5f * 1.0f, 0.5f * 0.0f + 0.5f * (64.0f / 255.0f), 0.5f * 0.0f + 0.5f * (32.0f / 255.0f),
                0.5f * 1.0f + 0.5f * (128.0f / 255.0f)}},
        };
        for (SCase const & Case : arrCases)
        {
            Sampler.m_arrStates[1] = Sampler.m_arrStates[2] = Case.m_u32Address;
            Sampler.m_arrStates[5] = Sampler.m_arrStates[6] = Case.m_u32Filter;
            VFloat4 const Color                             = Sample(Sampler, Case.m_fU, Case.m_fV);
            for (size_t c = 0; c < 4; ++c)
                EXPECT_NEAR(Color[c], Case.m_arrExpected[c], 1e-6f) << Case.m_pcName << " component " << c;
        }
        pTexture->Release();
    }

    TEST_F(ShaderSamplerTest, MipLevelsFollowTheLevelOfDetailTheFilterTheBiasAndTheMaxLevel)
    {
        IDirect3DTexture9 *  pTexture = Grid(8, 4);
        d3d9::SShaderTexture Texture;
        ASSERT_TRUE(d3d9::MakeShaderTexture(pTexture, Texture));
        d3d9::SShaderSampler Sampler;
        Sampler.m_pTexture = &Texture;
        TSF32 const fOne   = 1.0f;
        TSU32       u32One = 0;
        std::memcpy(&u32One, &fOne, 4);
        struct SCase
        {
            char const * m_pcName;
            TSU32        m_u32Mip, m_u32MaxLevel, m_u32Bias;
            TSF32        m_fLod;
            TSF32        m_fLevel; // the blue channel: the level read (blended)
        };
        SCase const arrCases[] = {
            {"no mip filter reads the top level", 0, 0, 0, 2.0f, 0},
            {"point rounds to the nearest level", 1, 0, 0, 1.6f, 2},
            {"point below half stays", 1, 0, 0, 1.4f, 1},
            {"beyond the chain reads the last level", 1, 0, 0, 9.0f, 3},
            {"linear blends two levels", 2, 0, 0, 1.25f, 1.25f},
            {"magnified reads the top level", 2, 0, 0, -3.0f, 0},
            {"the max mip level is the first level read", 1, 2, 0, 0.5f, 2},
            {"the bias moves the level", 1, 0, u32One, 0.25f, 1},
        };
        for (SCase const & Case : arrCases)
        {
            Sampler.m_arrStates[7] = Case.m_u32Mip;
            Sampler.m_arrStates[9] = Case.m_u32MaxLevel;
            Sampler.m_arrStates[8] = Case.m_u32Bias;
            // Texel (0, 0) of every level: only the level shows.
            VFloat4 const Color = Sample(Sampler, 0.01f, 0.01f, Case.m_fLod);
            EXPECT_NEAR(Color[2] * 255.0f, Case.m_fLevel, 1e-4f) << Case.m_pcName;
        }
        pTexture->Release();
    }

    TEST_F(ShaderSamplerTest, TheSrgbStateReadsTheColourLinear)
    {
        IDirect3DTexture9 * pTexture = nullptr;
        ASSERT_EQ(m_pDevice->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pTexture, nullptr), D3D_OK);
        D3DLOCKED_RECT Locked{};
        ASSERT_EQ(pTexture->LockRect(0, &Locked, nullptr, 0), D3D_OK);
        TSU8 const arrTexel[4] = {10, 128, 255, 128}; // B, G, R, A
        std::memcpy(Locked.pBits, arrTexel, 4);
        pTexture->UnlockRect(0);
        d3d9::SShaderTexture Texture;
        ASSERT_TRUE(d3d9::MakeShaderTexture(pTexture, Texture));
        d3d9::SShaderSampler Sampler;
        Sampler.m_pTexture      = &Texture;
        Sampler.m_arrStates[11] = 1;
        VFloat4 const Color     = Sample(Sampler, 0.5f, 0.5f);
        auto const Linear = [](TSF32 c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
        EXPECT_NEAR(Color[0], 1.0f, 1e-6f);
        EXPECT_NEAR(Color[1], Linear(128.0f / 255.0f), 2e-6f);
        EXPECT_NEAR(Color[2], Linear(10.0f / 255.0f), 1e-6f);
        EXPECT_NEAR(Color[3], 128.0f / 255.0f, 1e-6f); // alpha stays
        pTexture->Release();
    }

    TEST_F(ShaderSamplerTest, EverySurfaceFormatReadsItsTexel)
    {
        auto const H = [](TSF32 f) { return d3d9::image::FloatToHalf(f); };
        struct SCase
        {
            char const *      m_pcName;
            D3DFORMAT         m_enuFormat;
            std::vector<TSU8> m_arrBytes; // texel (0, 0), or its block
            VFloat4           m_arrExpected;
        };
        auto const Bytes16 = [](std::vector<TSU16> const & a_arr)
        {
            std::vector<TSU8> arr(a_arr.size() * 2);
            std::memcpy(arr.data(), a_arr.data(), arr.size());
            return arr;
        };
        auto const Bytes32 = [](std::vector<TSF32> const & a_arr)
        {
            std::vector<TSU8> arr(a_arr.size() * 4);
            std::memcpy(arr.data(), a_arr.data(), arr.size());
            return arr;
        };
        // A DXT1 colour block: red and blue ends, every index 0 (red).
        std::vector<TSU8> const arrDxtColour = {0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0};
        std::vector<TSU8>       arrDxt3      = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        arrDxt3.insert(arrDxt3.end(), arrDxtColour.begin(), arrDxtColour.end());
        std::vector<TSU8> arrDxt5 = {0xFF, 0x00, 0, 0, 0, 0, 0, 0};
        arrDxt5.insert(arrDxt5.end(), arrDxtColour.begin(), arrDxtColour.end());
        TSF32 const b          = 1.0f / 255.0f;
        SCase const arrCases[] = {
            {"A8R8G8B8", D3DFMT_A8R8G8B8, {0x00, 0x80, 0xFF, 0x40}, {1.0f, 128 * b, 0.0f, 64 * b}},
            {"X8R8G8B8", D3DFMT_X8R8G8B8, {0x00, 0x80, 0xFF, 0x40}, {1.0f, 128 * b, 0.0f, 1.0f}},
            {"R5G6B5", D3DFMT_R5G6B5, Bytes16({0x07E0}), {0, 1, 0, 1}},
            {"A1R5G5B5", D3DFMT_A1R5G5B5, Bytes16({0x801F}), {0, 0, 1, 1}},
            {"A4R4G4B4", D3DFMT_A4R4G4B4, Bytes16({0xF0F0}), {0, 1, 0, 1}},
            {"A8", D3DFMT_A8, {0x80}, {0, 0, 0, 128 * b}},
            {"L8", D3DFMT_L8, {0x40}, {64 * b, 64 * b, 64 * b, 1}},
            {"A8L8", D3DFMT_A8L8, {0x40, 0x80}, {64 * b, 64 * b, 64 * b, 128 * b}},
            {"DXT1", D3DFMT_DXT1, arrDxtColour, {1, 0, 0, 1}},
            {"DXT2", D3DFMT_DXT2, arrDxt3, {1, 0, 0, 1}},
            {"DXT3", D3DFMT_DXT3, arrDxt3, {1, 0, 0, 1}},
            {"DXT4", D3DFMT_DXT4, arrDxt5, {1, 0, 0, 1}},
            {"DXT5", D3DFMT_DXT5, arrDxt5, {1, 0, 0, 1}},
            {"R16F", D3DFMT_R16F, Bytes16({H(1.5f)}), {1.5f, 1, 1, 1}},
            {"R32F", D3DFMT_R32F, Bytes32({2.5f}), {2.5f, 1, 1, 1}},
            {"G16R16F", D3DFMT_G16R16F, Bytes16({H(0.5f), H(0.25f)}), {0.5f, 0.25f, 1, 1}},
            {"A16B16G16R16F",
             D3DFMT_A16B16G16R16F,
             Bytes16({H(0.5f), H(-1.0f), H(2.0f), H(0.25f)}),
             {0.5f, -1.0f, 2.0f, 0.25f}},
            {"A32B32G32R32F", D3DFMT_A32B32G32R32F, Bytes32({0.1f, 0.2f, 0.3f, 0.4f}), {0.1f, 0.2f, 0.3f, 0.4f}},
        };
        for (SCase const & Case : arrCases)
        {
            IDirect3DTexture9 * pTexture = nullptr;
            ASSERT_EQ(m_pDevice->CreateTexture(4, 4, 1, 0, Case.m_enuFormat, D3DPOOL_MANAGED, &pTexture, nullptr),
                      D3D_OK)
                << Case.m_pcName;
            D3DLOCKED_RECT Locked{};
            ASSERT_EQ(pTexture->LockRect(0, &Locked, nullptr, 0), D3D_OK) << Case.m_pcName;
            std::memcpy(Locked.pBits, Case.m_arrBytes.data(), Case.m_arrBytes.size());
            pTexture->UnlockRect(0);
            d3d9::SShaderTexture Texture;
            ASSERT_TRUE(d3d9::MakeShaderTexture(pTexture, Texture)) << Case.m_pcName;
            d3d9::SShaderSampler Sampler;
            Sampler.m_pTexture  = &Texture;
            VFloat4 const Color = Sample(Sampler, 0.1f, 0.1f);
            for (size_t c = 0; c < 4; ++c)
                EXPECT_NEAR(Color[c], Case.m_arrExpected[c], 1e-6f) << Case.m_pcName << " component " << c;
            pTexture->Release();
        }
    }

    // The formats read straight from their bytes give the codec's values
    // at every texel of a row, not only the first (a texel's place is its
    // size times its column).
    TEST_F(ShaderSamplerTest, TheStraightReadsGiveTheCodecsTexelsAlongARow)
    {
        D3DFORMAT const arrFormats[] = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A8,           D3DFMT_L8,
                                        D3DFMT_R32F,     D3DFMT_G32R32F,  D3DFMT_A32B32G32R32F};
        for (D3DFORMAT const enuFormat : arrFormats)
        {
            IDirect3DTexture9 * pTexture = nullptr;
            ASSERT_EQ(m_pDevice->CreateTexture(4, 2, 1, 0, enuFormat, D3DPOOL_MANAGED, &pTexture, nullptr), D3D_OK)
                << enuFormat;
            D3DLOCKED_RECT Locked{};
            ASSERT_EQ(pTexture->LockRect(0, &Locked, nullptr, 0), D3D_OK) << enuFormat;
            TSU32 u32Block = 0, u32Edge = 0;
            ASSERT_TRUE(d3d9::image::GetLayout(enuFormat, u32Block, u32Edge)) << enuFormat;
            // Every texel of its own: bytes counting up, or for a float
            // format floats counting up.
            auto * const pBits = static_cast<TSU8 *>(Locked.pBits);
            for (TSU32 y = 0; y < 2; ++y)
                for (TSU32 i = 0; i < 4 * u32Block; ++i)
                    pBits[y * static_cast<TSU32>(Locked.Pitch) + i] = static_cast<TSU8>(17 * y + 3 * i + 1);
            bool const bFloat = u32Block >= 4 && enuFormat != D3DFMT_A8R8G8B8 && enuFormat != D3DFMT_X8R8G8B8;
            for (TSU32 y = 0; bFloat && y < 2; ++y)
                for (TSU32 i = 0; i < u32Block; ++i)
                {
                    TSF32 const f = 0.25f * static_cast<TSF32>(y * 16 + i) - 1.0f;
                    std::memcpy(pBits + y * static_cast<TSU32>(Locked.Pitch) + 4 * i, &f, 4);
                }
            std::vector<TSF32> arrCodec(4 * 4 * 2);
            ASSERT_TRUE(
                d3d9::image::DecodeArea(enuFormat, pBits, static_cast<TSU32>(Locked.Pitch), 4, 2, arrCodec.data()))
                << enuFormat;
            pTexture->UnlockRect(0);
            d3d9::SShaderTexture Texture;
            ASSERT_TRUE(d3d9::MakeShaderTexture(pTexture, Texture)) << enuFormat;
            for (TSU32 y = 0; y < 2; ++y)
                for (TSU32 x = 0; x < 4; ++x)
                {
                    TSF32 arrColor[4];
                    d3d9::FetchShaderTexel(Texture, 0, 0, x, y, 0, arrColor);
                    for (TSU32 c = 0; c < 4; ++c)
                        EXPECT_EQ(arrColor[c], arrCodec[4 * (y * 4 + x) + c])
                            << "format " << enuFormat << " texel (" << x << ", " << y << ") component " << c;
                }
            pTexture->Release();
        }
    }

    TEST_F(ShaderSamplerTest, ACubeDirectionPicksItsFaceAndAVolumeItsSlice)
    {
        IDirect3DCubeTexture9 * pCube = nullptr;
        ASSERT_EQ(m_pDevice->CreateCubeTexture(2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pCube, nullptr), D3D_OK);
        for (TSU32 f = 0; f < 6; ++f)
        {
            D3DLOCKED_RECT Locked{};
            ASSERT_EQ(pCube->LockRect(static_cast<D3DCUBEMAP_FACES>(f), 0, &Locked, nullptr, 0), D3D_OK);
            for (TSU32 y = 0; y < 2; ++y)
                for (TSU32 x = 0; x < 2; ++x)
                {
                    TSU8 * p = static_cast<TSU8 *>(Locked.pBits) + y * static_cast<TSU32>(Locked.Pitch) + 4 * x;
                    p[0]     = static_cast<TSU8>(x + 2 * y); // blue: the texel
                    p[1]     = 0;
                    p[2]     = static_cast<TSU8>(10 * f); // red: the face
                    p[3]     = 255;
                }
            pCube->UnlockRect(static_cast<D3DCUBEMAP_FACES>(f), 0);
        }
        d3d9::SShaderTexture Cube;
        ASSERT_TRUE(d3d9::MakeShaderTexture(pCube, Cube));
        d3d9::SShaderSampler Sampler;
        Sampler.m_pTexture = &Cube;
        struct SCase
        {
            TSF32 m_arrDirection[3];
            TSF32 m_fFace, m_fTexel;
        };
        // +x: s = -z, t = -y; -y: s = x, t = -z; +z: s = x, t = -y.
        SCase const arrCases[] = {{{1, 0.5f, 0.5f}, 0, 0},  {{-1, -0.5f, 0.5f}, 1, 3}, {{0.5f, 1, 0.5f}, 2, 3},
                                  {{0.5f, -1, 0.5f}, 3, 1}, {{-0.5f, 0.5f, 1}, 4, 0},  {{0.5f, -0.5f, -1}, 5, 2}};
        for (SCase const & Case : arrCases)
        {
            TSF32 arrColor[4];
            d3d9::SampleShaderTexture(Sampler, Case.m_arrDirection, 0.0f, arrColor);
            EXPECT_FLOAT_EQ(arrColor[0] * 255.0f, 10.0f * Case.m_fFace) << Case.m_fFace;
            EXPECT_FLOAT_EQ(arrColor[2] * 255.0f, Case.m_fTexel) << Case.m_fFace;
        }
        pCube->Release();

        IDirect3DVolumeTexture9 * pVolume = nullptr;
        ASSERT_EQ(m_pDevice->CreateVolumeTexture(2, 2, 4, 1, 0, D3DFMT_L8, D3DPOOL_MANAGED, &pVolume, nullptr), D3D_OK);
        D3DLOCKED_BOX Box{};
        ASSERT_EQ(pVolume->LockBox(0, &Box, nullptr, 0), D3D_OK);
        for (TSU32 z = 0; z < 4; ++z)
            std::memset(static_cast<TSU8 *>(Box.pBits) + z * static_cast<TSU32>(Box.SlicePitch),
                        static_cast<int>(50 * z), static_cast<size_t>(Box.SlicePitch));
        pVolume->UnlockBox(0);
        d3d9::SShaderTexture Volume;
        ASSERT_TRUE(d3d9::MakeShaderTexture(pVolume, Volume));
        Sampler.m_pTexture = &Volume;
        EXPECT_FLOAT_EQ(Sample(Sampler, 0.5f, 0.5f, 0.0f, 0.6f)[0] * 255.0f, 100.0f); // slice 2
        Sampler.m_arrStates[5] = 2;                                                   // linear between slices 1 and 2
        EXPECT_NEAR(Sample(Sampler, 0.25f, 0.25f, 0.0f, 0.5f)[0] * 255.0f, 75.0f, 1e-4f);
        pVolume->Release();
    }

    // A compressed texture of sixteen different blocks, read texel by texel
    // in an order that jumps between blocks, plain and through the sRGB
    // curve, gives the codec's texels (and their curve) every time, and a
    // block whose bytes change is read anew.
    TEST_F(ShaderSamplerTest, CompressedBlocksReadTheirOwnTexelsPlainAndSrgbAfterAChange)
    {
        IDirect3DTexture9 * pTexture = nullptr;
        ASSERT_EQ(m_pDevice->CreateTexture(16, 16, 1, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &pTexture, nullptr), D3D_OK);
        auto const Fill = [&](TSU32 a_u32Salt)
        {
            D3DLOCKED_RECT Locked{};
            ASSERT_EQ(pTexture->LockRect(0, &Locked, nullptr, 0), D3D_OK);
            auto * const pBits = static_cast<TSU8 *>(Locked.pBits);
            for (TSU32 by = 0; by < 4; ++by)
                for (TSU32 bx = 0; bx < 4; ++bx)
                {
                    TSU8 * p = pBits + by * static_cast<TSU32>(Locked.Pitch) + 8 * bx;
                    for (TSU32 i = 0; i < 8; ++i)
                        p[i] = static_cast<TSU8>(37 * (4 * by + bx) + 11 * i + a_u32Salt);
                }
            pTexture->UnlockRect(0);
        };
        auto const Linear = [](TSF32 c)
        { return c <= 0.04045f ? c / 12.92f : d3d9::ShaderPow((c + 0.055f) / 1.055f, 2.4f); };
        for (TSU32 u32Salt : {0u, 5u})
        {
            Fill(u32Salt);
            D3DLOCKED_RECT Locked{};
            ASSERT_EQ(pTexture->LockRect(0, &Locked, nullptr, D3DLOCK_READONLY), D3D_OK);
            std::vector<TSF32> arrCodec(16 * 16 * 4);
            ASSERT_TRUE(d3d9::image::DecodeArea(D3DFMT_DXT1, static_cast<TSU8 const *>(Locked.pBits),
                                                static_cast<TSU32>(Locked.Pitch), 16, 16, arrCodec.data()));
            pTexture->UnlockRect(0);
            d3d9::SShaderTexture Texture;
            ASSERT_TRUE(d3d9::MakeShaderTexture(pTexture, Texture));
            d3d9::SShaderSampler Sampler;
            Sampler.m_pTexture = &Texture;
            for (bool bSrgb : {false, true, false})
            {
                Sampler.m_arrStates[11] = bSrgb ? 1 : 0;
                for (TSU32 k = 0; k < 256; ++k)
                {
                    TSU32 const   t = (k * 97) % 256; // every texel once, blocks apart
                    TSU32 const   x = t % 16, y = t / 16;
                    VFloat4 const Color =
                        Sample(Sampler, (static_cast<TSF32>(x) + 0.5f) / 16.0f, (static_cast<TSF32>(y) + 0.5f) / 16.0f);
                    for (TSU32 c = 0; c < 4; ++c)
                    {
                        TSF32 const fCodec = arrCodec[4 * (y * 16 + x) + c];
                        EXPECT_EQ(Color[c], bSrgb && c < 3 ? Linear(fCodec) : fCodec)
                            << "salt " << u32Salt << " sRGB " << bSrgb << " texel (" << x << ", " << y << ") component "
                            << c;
                    }
                }
            }
        }
        pTexture->Release();
    }

    // The machine skips the level of detail only where it cannot change the
    // texels read: with one level and a point magnifier beside a linear
    // minifier, a pixel quad stepping many texels still reads linearly.
    TEST_F(ShaderSamplerTest, OneLevelReadsByTheLevelOfDetailWhenItsFiltersDiffer)
    {
        IDirect3DTexture9 *  pTexture = Grid(8, 1);
        d3d9::SShaderTexture Texture;
        ASSERT_TRUE(d3d9::MakeShaderTexture(pTexture, Texture));
        d3d9::SShaderProgram Program;
        ASSERT_TRUE(TexturePassProgram(Program));
        struct SCase
        {
            TSU32 m_u32Mag, m_u32Min;
            TSF32 m_fStep;     // texels between neighbours
            TSF32 m_fExpected; // red of the quad's first pixel, in texels
        };
        // The first pixel stands on the corner of texels 0 and 1: point reads
        // texel 1 (the coordinate 1/8 floors there), linear blends 0 and 1.
        SCase const arrCases[] = {
            {1, 2, 4.0f, 0.5f},  // minified: the linear minifier
            {1, 2, 0.25f, 1.0f}, // magnified: the point magnifier
            {2, 2, 4.0f, 0.5f},  // one filter: linear at any step
            {1, 1, 4.0f, 1.0f},  // one filter: point at any step
        };
        for (SCase const & Case : arrCases)
        {
            d3d9::SShaderSampler Sampler;
            Sampler.m_pTexture     = &Texture;
            Sampler.m_arrStates[5] = Case.m_u32Mag;
            Sampler.m_arrStates[6] = Case.m_u32Min;
            EXPECT_EQ(d3d9::ShaderSampleReadsLod(Sampler), Case.m_u32Mag != Case.m_u32Min);
            d3d9::CShaderMachine Machine(Program);
            Machine.SetSampler(0, Sampler);
            TSF32 const u = 1.0f / 8.0f, d = Case.m_fStep / 8.0f;
            TSF32 const arrIn[] = {u, u, 0, 0, u + d, u, 0, 0, u, u + d, 0, 0, u + d, u + d, 0, 0};
            TSF32       arrOut[16];
            Machine.RunQuads(1, arrIn, arrOut);
            EXPECT_FLOAT_EQ(arrOut[0] * 255.0f, Case.m_fExpected)
                << "mag " << Case.m_u32Mag << " min " << Case.m_u32Min << " step " << Case.m_fStep;
        }
        pTexture->Release();
    }

    TEST_F(ShaderSamplerTest, APixelQuadPicksTheMipLevelByItsDerivatives)
    {
        IDirect3DTexture9 *  pTexture = Grid(8, 4);
        d3d9::SShaderTexture Texture;
        ASSERT_TRUE(d3d9::MakeShaderTexture(pTexture, Texture));
        d3d9::SShaderSampler Sampler;
        Sampler.m_pTexture     = &Texture;
        Sampler.m_arrStates[7] = 1; // point mip filter
        d3d9::SShaderProgram Program;
        ASSERT_TRUE(TexturePassProgram(Program));
        d3d9::CShaderMachine Machine(Program);
        Machine.SetSampler(0, Sampler);
        // A step of s texels between neighbours reads level log2(s).
        for (TSU32 u32Level = 0; u32Level < 4; ++u32Level)
        {
            TSF32 const fStep   = static_cast<TSF32>(1u << u32Level) / 8.0f;
            TSF32 const arrIn[] = {0, 0, 0, 0, fStep, 0, 0, 0, 0, fStep, 0, 0, fStep, fStep, 0, 0};
            TSF32       arrOut[16];
            Machine.RunQuads(1, arrIn, arrOut);
            EXPECT_FLOAT_EQ(arrOut[2] * 255.0f, static_cast<TSF32>(u32Level)) << u32Level;
        }
        pTexture->Release();
    }

    TEST_F(ShaderSamplerTest, EveryLaneOfEveryQuadReadsTheLevelOfItsQuadAndItsOwnBias)
    {
        // Quads whose neighbours lie 1, 2, 4 and 8 texels apart (levels 0
        // to 3 of a 16 x 16 texture of five levels), one after another in a
        // batch; with texldb each lane adds its own bias (w) to its quad's
        // level. Blue is the level read, in every lane.
        IDirect3DTexture9 *  pTexture = Grid(16, 5);
        d3d9::SShaderTexture Texture;
        ASSERT_TRUE(d3d9::MakeShaderTexture(pTexture, Texture));
        d3d9::SShaderSampler Sampler;
        Sampler.m_pTexture     = &Texture;
        Sampler.m_arrStates[7] = 1; // point mip filter
        for (bool const bBias : {false, true})
        {
            SCOPED_TRACE(bBias ? "texldb" : "texld");
            std::string const strText = std::string("ps_2_0\ndcl t0\ndcl_2d s0\n") +
                                        (bBias ? "texldb r0, t0, s0\n" : "texld r0, t0, s0\n") + "mov oC0, r0\n";
            d3d9::SShaderProgram Program;
            ASSERT_TRUE(AssembleProgram(strText, Program));
            d3d9::CShaderMachine Machine(Program);
            Machine.SetSampler(0, Sampler);
            TSF32 const        arrBias[4] = {0.0f, 1.0f, 2.0f, -1.0f};
            std::vector<TSF32> arrIn;
            for (TSU32 q = 0; q < 4; ++q)
            {
                TSF32 const d = static_cast<TSF32>(1u << q) / 16.0f;
                for (TSU32 l = 0; l < 4; ++l)
                    arrIn.insert(arrIn.end(), {(l & 1) ? d : 0.0f, (l & 2) ? d : 0.0f, 0.0f, arrBias[l]});
            }
            TSF32 arrOut[16 * 4];
            Machine.RunQuads(4, arrIn.data(), arrOut);
            for (TSU32 q = 0; q < 4; ++q)
                for (TSU32 l = 0; l < 4; ++l)
                {
                    TSI32 const iLevel =
                        std::clamp(static_cast<TSI32>(q) + (bBias ? static_cast<TSI32>(arrBias[l]) : 0), 0, 4);
                    EXPECT_FLOAT_EQ(arrOut[4 * (4 * q + l) + 2] * 255.0f, static_cast<TSF32>(iLevel))
                        << "quad " << q << " lane " << l;
                }
        }
        pTexture->Release();
    }

    TEST_F(ShaderSamplerTest, ALookupRepeatedReadsWhatItsCoordinateHoldsThen)
    {
        // Two lookups of one coordinate may share what they read, but only
        // while nothing changes it: each program's last lookup lands in oC0
        // and must be the texel at the coordinate it holds by then. The
        // point sampler reads texel (x, y) of a 16 x 16 grid as (x, y) / 255;
        // s1 reads the same texture bilinearly.
        IDirect3DTexture9 *  pTexture = Grid(16, 1);
        d3d9::SShaderTexture Texture;
        ASSERT_TRUE(d3d9::MakeShaderTexture(pTexture, Texture));
        d3d9::SShaderSampler Point, Linear;
        Point.m_pTexture = Linear.m_pTexture = &Texture;
        Point.m_arrStates[5] = Point.m_arrStates[6] = 1;   // point
        Linear.m_arrStates[5] = Linear.m_arrStates[6] = 2; // linear
        // c0 moves the coordinate by two texels right and one down.
        TSF32 const arrConstants[4] = {2.0f / 16.0f, 1.0f / 16.0f, 0.0f, 0.0f};
        struct SCase
        {
            char const * m_pName;
            char const * m_pCode;
            TSF32        m_fMovedX, m_fMovedY; // the last lookup's place, in texels from t0's
            bool         m_bLinear;
            bool         m_bAtColour = false;
        };
        SCase const arrCases[] = {
            {"the same coordinate", "texld r0, v0, s0\ntexld r1, v0, s0\n", 0, 0, false},
            {"a saturated first", "texld_sat r0, v0, s0\ntexld r1, v0, s0\n", 0, 0, false},
            {"moved between", "mov r2, v0\ntexld r0, r2, s0\nadd r2, r2, c0\ntexld r1, r2, s0\n", 2, 1, false},
            {"moved by a part", "mov r2, v0\ntexld r0, r2, s0\nadd r2.y, r2.y, c0.y\ntexld r1, r2, s0\n", 0, 1, false},
            {"another sampler", "texld r0, v0, s0\ntexld r1, v0, s1\n", 0, 0, true},
            // The first lookup's colour becomes the coordinate: the second
            // reads at the colour's (x, y) / 255, near the corner.
            {"the first's own result", "mov r2, v0\ntexld r2, r2, s0\ntexld r1, r2, s0\n", 0, 0, false, true},
            {"moved in a loop", "mov r2, v0\ntexld r0, r2, s0\nrep i0\ntexld r1, r2, s0\nadd r2, r2, c0\nendrep\n", 4,
             2, false},
        };
        for (SCase const & Case : arrCases)
        {
            SCOPED_TRACE(Case.m_pName);
            std::string const strText = std::string("ps_3_0\ndefi i0, 3, 0, 0, 0\ndcl_texcoord0 v0\ndcl_2d s0\n"
                                                    "dcl_2d s1\n") +
                                        Case.m_pCode + "mov oC0, r1\n";
            d3d9::SShaderProgram Program;
            ASSERT_TRUE(AssembleProgram(strText, Program));
            d3d9::CShaderMachine Machine(Program);
            Machine.SetConstantsF(arrConstants, 1);
            Machine.SetSampler(0, Point);
            Machine.SetSampler(1, Linear);
            // Two quads a batch apart in texels, off the texel centres.
            std::vector<TSF32> arrIn;
            for (TSU32 l = 0; l < 8; ++l)
                arrIn.insert(arrIn.end(), {(1.3f + 2.0f * static_cast<TSF32>(l) + 0.25f) / 16.0f,
                                           (3.0f + static_cast<TSF32>(l & 3) + 0.7f) / 16.0f, 0.0f, 0.0f});
            TSF32 arrOut[8 * 4];
            Machine.RunQuads(2, arrIn.data(), arrOut);
            for (TSU32 l = 0; l < 8; ++l)
            {
                TSF32 const fU = arrIn[4 * l] + Case.m_fMovedX / 16.0f, fV = arrIn[4 * l + 1] + Case.m_fMovedY / 16.0f;
                VFloat4     Expected = Sample(Case.m_bLinear ? Linear : Point, fU, fV);
                if (Case.m_bAtColour)
                    Expected = Sample(Point, Expected[0], Expected[1]);
                EXPECT_EQ(VFloat4(arrOut + 4 * l, arrOut + 4 * l + 4), Expected) << "lane " << l;
            }
        }
        pTexture->Release();
    }

    // A texture of the lanes' tests: its format, bytes a texel, size.
    struct SLanesTextureCase
    {
        D3DFORMAT m_enuFormat;
        TSU32     m_u32Bytes, m_u32W, m_u32H;
    };

    // The lanes' coordinates: every pair of the spots, w zero.
    void AddSpotPairs(std::vector<TSF32> const & a_arrSpots, std::vector<TSF32> & a_arrU, std::vector<TSF32> & a_arrV,
                      std::vector<TSF32> & a_arrW)
    {
        for (TSF32 const u : a_arrSpots)
            for (TSF32 const v : a_arrSpots)
            {
                a_arrU.push_back(u);
                a_arrV.push_back(v);
                a_arrW.push_back(0.0f);
            }
    }

    // The case's texture with its levels' bytes varied (a float map's
    // depths finite), each row padded; the bytes live in a_arrBits.
    void FillVariedLevels(SLanesTextureCase const & a_Case, TSU32 a_u32Levels, std::vector<TSU8> * a_arrBits,
                          d3d9::SShaderTexture & a_Texture)
    {
        a_Texture.m_u32Format = a_Case.m_enuFormat;
        a_Texture.m_u32Levels = a_u32Levels;
        for (TSU32 l = 0; l < a_u32Levels; ++l)
        {
            TSU32 const u32W = std::max(a_Case.m_u32W >> l, 1u), u32H = std::max(a_Case.m_u32H >> l, 1u);
            TSU32 const u32Pitch = u32W * a_Case.m_u32Bytes + 4;
            a_arrBits[l].resize(static_cast<std::size_t>(u32Pitch) * u32H);
            for (std::size_t i = 0; i < a_arrBits[l].size(); ++i)
                a_arrBits[l][i] = static_cast<TSU8>(i * 53u + 17u * l + 5u);
            if (a_Case.m_enuFormat == D3DFMT_R32F || a_Case.m_enuFormat == D3DFMT_G32R32F ||
                a_Case.m_enuFormat == D3DFMT_A32B32G32R32F)
                for (std::size_t i = 3; i < a_arrBits[l].size(); i += 4)
                    a_arrBits[l][i] = 0x3F; // finite depths
            a_Texture.m_arrLevels.push_back({u32W, u32H, 1, u32Pitch, u32Pitch * u32H, a_arrBits[l].data()});
        }
    }

    TEST(ShaderSamplerLanes, ManyLanesAtOnceReadWhatEachLaneReadsAlone)
    {
        // Textures of the formats the lanes read straight (8-bit colour,
        // floats of one, two and four channels, the depth formats) and one
        // through its codec, of a power-of-two and of an uneven size, with
        // two levels; samplers over the filters, the
        // addressing modes, the sRGB read and a positive bias (which makes
        // the minifier and the mip filter count); coordinates inside,
        // outside, on texel edges, huge and not a number. Every lane's
        // colour is bit for bit the one lookup's of that lane.
        SLanesTextureCase const arrTextures[] = {
            {D3DFMT_A8R8G8B8, 4, 16, 8}, {D3DFMT_X8R8G8B8, 4, 5, 3}, {D3DFMT_R32F, 4, 8, 8},
            {D3DFMT_R32F, 4, 7, 6},      {D3DFMT_R32F, 4, 32, 4},    {D3DFMT_L8, 1, 4, 4},
            {D3DFMT_G32R32F, 8, 8, 4},   {D3DFMT_G32R32F, 8, 5, 3},  {D3DFMT_A32B32G32R32F, 16, 4, 8},
            {D3DFMT_D24S8, 4, 16, 8},    {D3DFMT_D24X8, 4, 5, 6},    {D3DFMT_D16, 2, 8, 4},
            {D3DFMT_D15S1, 2, 4, 4},     {D3DFMT_D32, 4, 8, 8}};
        std::vector<TSF32>       arrU, arrV, arrW;
        std::vector<TSF32> const arrSpots = {0.0f, 0.03125f, 0.1f,    0.5f,  0.77f,  0.999f,
                                             1.0f, 1.25f,    -0.3f,   -2.7f, 3.0e9f, -3.0e9f,
                                             NAN,  0.0625f,  0.4375f, 0.21f, 0.66f,  1.0f / 3.0f};
        AddSpotPairs(arrSpots, arrU, arrV, arrW);
        TSU32 const u32Lanes = static_cast<TSU32>(arrU.size());
        for (SLanesTextureCase const & Case : arrTextures)
        {
            // Two levels, their bytes varied.
            std::vector<TSU8>    arrBits[2];
            d3d9::SShaderTexture Texture;
            FillVariedLevels(Case, 2, arrBits, Texture);
            for (TSU32 u32Filter = 1; u32Filter <= 2; ++u32Filter)
                for (TSU32 u32Mode = 1; u32Mode <= 5; ++u32Mode)
                    for (TSU32 u32Variant = 0; u32Variant < 4; ++u32Variant)
                    {
                        d3d9::SShaderSampler Sampler;
                        Sampler.m_pTexture      = &Texture;
                        Sampler.m_arrStates[1]  = u32Mode;
                        Sampler.m_arrStates[2]  = u32Variant == 1 ? 3 : u32Mode; // v clamped in one
                        Sampler.m_arrStates[4]  = 0x80402010u;                   // border
                        Sampler.m_arrStates[5]  = u32Filter;
                        Sampler.m_arrStates[6]  = 3 - u32Filter;
                        Sampler.m_arrStates[7]  = u32Variant == 2 ? 2 : 0;       // linear mips
                        Sampler.m_arrStates[11] = u32Variant == 1 ? 1 : 0;       // sRGB
                        TSF32 const fBias       = u32Variant >= 2 ? 0.5f : 0.0f; // 3: the minifier alone
                        std::memcpy(&Sampler.m_arrStates[8], &fBias, 4);
                        SCOPED_TRACE(testing::Message()
                                     << "format " << Case.m_enuFormat << " " << Case.m_u32W << "x" << Case.m_u32H
                                     << " filter " << u32Filter << " mode " << u32Mode << " variant " << u32Variant);
                        // All lanes in one call, and in calls of a lane, of
                        // one fewer and one more than a group of 64, and of the
                        // rest: a lane read twice, skipped or read from another
                        // group's place would differ.
                        for (bool const bSplit : {false, true})
                        {
                            SCOPED_TRACE(bSplit ? "split" : "whole");
                            std::vector<TSF32> arrColour[4];
                            for (TSU32 c = 0; c < 4; ++c)
                                arrColour[c].assign(u32Lanes, -7.0f);
                            std::vector<TSU32> arrCounts = {u32Lanes};
                            if (bSplit)
                                arrCounts = {1, 63, 64, 65, u32Lanes - 193};
                            TSU32 u32First = 0;
                            for (TSU32 const u32Count : arrCounts)
                            {
                                TSF32 * const arrRows[4] = {
                                    arrColour[0].data() + u32First, arrColour[1].data() + u32First,
                                    arrColour[2].data() + u32First, arrColour[3].data() + u32First};
                                TSF32 const * const arrCoord[3] = {arrU.data() + u32First, arrV.data() + u32First,
                                                                   arrW.data() + u32First};
                                d3d9::SampleWholeShaderTextureLanes(Sampler, arrCoord, u32Count, arrRows);
                                u32First += u32Count;
                            }
                            ASSERT_EQ(u32First, u32Lanes);
                            TSU32 u32Differ = 0, u32Distinct = 0;
                            for (TSU32 l = 0; l < u32Lanes; ++l)
                            {
                                TSF32 const arrAt[3] = {arrU[l], arrV[l], arrW[l]};
                                TSF32       arrAlone[4];
                                d3d9::SampleWholeShaderTexture(Sampler, arrAt, 0.0f, arrAlone);
                                for (TSU32 c = 0; c < 4; ++c)
                                    if (std::memcmp(&arrAlone[c], &arrColour[c][l], 4) != 0)
                                        ++u32Differ;
                                if (arrColour[0][l] != arrColour[0][0])
                                    ++u32Distinct;
                            }
                            EXPECT_EQ(u32Differ, 0u);
                            // The lanes do read different texels.
                            EXPECT_GT(u32Distinct, 0u);
                        }
                    }
        }
    }

    TEST(ShaderSamplerLanes, LanesAtOneLevelOfDetailReadWhatEachLaneReadsAlone)
    {
        // A quad's lanes sampled together at its level of detail: textures of
        // three levels (8-bit colour of a power-of-two size and of an uneven
        // one, and one through its codec), every addressing mode, the three
        // mip filters, the sRGB read, and levels of detail below, between
        // and beyond the levels and not a number. Bit for bit what one
        // lookup of each lane gives.
        SLanesTextureCase const arrTextures[] = {
            {D3DFMT_A8R8G8B8, 4, 16, 8}, {D3DFMT_X8R8G8B8, 4, 5, 12}, {D3DFMT_L8, 1, 8, 8}};
        std::vector<TSF32> const arrSpots = {0.0f, 0.1f, 0.5f, 0.77f, 0.999f, 1.25f, -0.3f, -2.7f, NAN, 0.4375f, 0.21f};
        std::vector<TSF32>       arrU, arrV, arrW;
        AddSpotPairs(arrSpots, arrU, arrV, arrW);
        TSU32 const u32Lanes  = static_cast<TSU32>(arrU.size());
        TSF32 const arrLods[] = {-1.0f, 0.0f, 0.3f, 0.5f, 1.0f, 1.7f, 6.0f, NAN};
        for (SLanesTextureCase const & Case : arrTextures)
        {
            std::vector<TSU8>    arrBits[3];
            d3d9::SShaderTexture Texture;
            FillVariedLevels(Case, 3, arrBits, Texture);
            for (TSU32 u32Mode = 1; u32Mode <= 5; ++u32Mode)
                for (TSU32 u32Mip = 0; u32Mip <= 2; ++u32Mip)
                    for (TSU32 u32Variant = 0; u32Variant < 3; ++u32Variant)
                        for (TSF32 const fLod : arrLods)
                        {
                            d3d9::SShaderSampler Sampler;
                            Sampler.m_pTexture      = &Texture;
                            Sampler.m_arrStates[1]  = u32Mode;
                            Sampler.m_arrStates[2]  = u32Variant == 1 ? 3 : u32Mode;
                            Sampler.m_arrStates[4]  = 0x80402010u;
                            Sampler.m_arrStates[5]  = u32Variant == 2 ? 1 : 2; // point magnifier in one
                            Sampler.m_arrStates[6]  = 2;
                            Sampler.m_arrStates[7]  = u32Mip;
                            Sampler.m_arrStates[9]  = u32Variant == 2 ? 1 : 0; // the top level kept out
                            Sampler.m_arrStates[11] = u32Variant == 1 ? 1 : 0;
                            SCOPED_TRACE(testing::Message()
                                         << "format " << Case.m_enuFormat << " mode " << u32Mode << " mip " << u32Mip
                                         << " variant " << u32Variant << " lod " << fLod);
                            std::vector<TSF32> arrColour[4];
                            for (TSU32 c = 0; c < 4; ++c)
                                arrColour[c].assign(u32Lanes, -7.0f);
                            // Calls of a quad's four lanes, the last one short.
                            for (TSU32 u32First = 0; u32First < u32Lanes; u32First += 4)
                            {
                                TSF32 * const arrRows[4] = {
                                    arrColour[0].data() + u32First, arrColour[1].data() + u32First,
                                    arrColour[2].data() + u32First, arrColour[3].data() + u32First};
                                TSF32 const * const arrCoord[3] = {arrU.data() + u32First, arrV.data() + u32First,
                                                                   arrW.data() + u32First};
                                d3d9::SampleWholeShaderTextureLanesAt(Sampler, arrCoord,
                                                                      std::min(4u, u32Lanes - u32First), fLod, arrRows);
                            }
                            TSU32 u32Differ = 0;
                            for (TSU32 l = 0; l < u32Lanes; ++l)
                            {
                                TSF32 const arrAt[3] = {arrU[l], arrV[l], arrW[l]};
                                TSF32       arrAlone[4];
                                d3d9::SampleWholeShaderTexture(Sampler, arrAt, fLod, arrAlone);
                                for (TSU32 c = 0; c < 4; ++c)
                                    if (std::memcmp(&arrAlone[c], &arrColour[c][l], 4) != 0)
                                        ++u32Differ;
                            }
                            EXPECT_EQ(u32Differ, 0u);
                        }
        }
    }
    TEST(ShaderSamplerLanes, QuadsOfTheirOwnLevelsOfDetailReadWhatEachLaneReadsAlone)
    {
        // A batch of quads, each at its own level of detail, sampled in one
        // call (the quads whose levels of detail choose alike read
        // together): runs of equal levels of detail, levels of detail that
        // differ but choose the same level, neighbours that choose another
        // level, blend or filter, a level of detail that is not a number,
        // and a short last quad. Bit for bit what one lookup of each lane
        // gives.
        SLanesTextureCase const arrTextures[] = {
            {D3DFMT_A8R8G8B8, 4, 16, 8}, {D3DFMT_X8R8G8B8, 4, 5, 12}, {D3DFMT_L8, 1, 8, 8}};
        std::vector<TSF32> const arrSpots = {0.0f, 0.1f, 0.5f, 0.77f, 1.25f, -0.3f, NAN, 0.21f};
        std::vector<TSF32>       arrU, arrV, arrW;
        AddSpotPairs(arrSpots, arrU, arrV, arrW);
        // 64 lanes: a full batch; 62: the last quad short.
        TSF32 const arrQuadLods[16] = {-1.0f, -0.5f, -0.5f, 0.3f,  0.35f, 0.3f, 1.7f, 1.7f,
                                       6.0f,  9.0f,  NAN,   -3.0f, 0.0f,  0.5f, 0.5f, 2.2f};
        for (SLanesTextureCase const & Case : arrTextures)
        {
            std::vector<TSU8>    arrBits[3];
            d3d9::SShaderTexture Texture;
            FillVariedLevels(Case, 3, arrBits, Texture);
            for (TSU32 u32Mip = 0; u32Mip <= 2; ++u32Mip)
                for (TSU32 u32Variant = 0; u32Variant < 3; ++u32Variant)
                    for (TSU32 const u32Lanes : {64u, 62u, 3u})
                    {
                        d3d9::SShaderSampler Sampler;
                        Sampler.m_pTexture      = &Texture;
                        Sampler.m_arrStates[1]  = u32Variant == 1 ? 3 : 1;
                        Sampler.m_arrStates[2]  = 1;
                        Sampler.m_arrStates[5]  = u32Variant == 2 ? 1 : 2; // point magnifier in one
                        Sampler.m_arrStates[6]  = 2;
                        Sampler.m_arrStates[7]  = u32Mip;
                        Sampler.m_arrStates[9]  = u32Variant == 2 ? 1 : 0;
                        Sampler.m_arrStates[11] = u32Variant == 1 ? 1 : 0;
                        SCOPED_TRACE(testing::Message() << "format " << Case.m_enuFormat << " mip " << u32Mip
                                                        << " variant " << u32Variant << " lanes " << u32Lanes);
                        std::vector<TSF32> arrColour[4];
                        for (TSU32 c = 0; c < 4; ++c)
                            arrColour[c].assign(u32Lanes, -7.0f);
                        TSF32 * const       arrRows[4] = {arrColour[0].data(), arrColour[1].data(), arrColour[2].data(),
                                                          arrColour[3].data()};
                        TSF32 const * const arrCoord[3] = {arrU.data(), arrV.data(), arrW.data()};
                        d3d9::SampleWholeShaderTextureQuads(Sampler, arrCoord, u32Lanes, arrQuadLods, arrRows);
                        TSU32 u32Differ = 0;
                        for (TSU32 l = 0; l < u32Lanes; ++l)
                        {
                            TSF32 const arrAt[3] = {arrU[l], arrV[l], arrW[l]};
                            TSF32       arrAlone[4];
                            d3d9::SampleWholeShaderTexture(Sampler, arrAt, arrQuadLods[l / 4], arrAlone);
                            for (TSU32 c = 0; c < 4; ++c)
                                if (std::memcmp(&arrAlone[c], &arrColour[c][l], 4) != 0)
                                    ++u32Differ;
                        }
                        EXPECT_EQ(u32Differ, 0u);
                    }
        }
    }

    TEST(ShaderSamplerLanes, TheWideAndTheScalarBilinearCornersGiveTheSameBits)
    {
        // The bilinear lookups of many lanes, eight lanes' corners at a time
        // and one lane at a time: 8-bit textures with alpha and without
        // (128 x 128 among them) and float ones of one, two and four
        // channels, wrapped and clamped, plain and sRGB (which the wide
        // loops leave to the lane loop), over random coordinates inside and
        // beyond the texture and a few that are huge or not a number; calls
        // of a full group, of a group and a short rest, and of fewer lanes
        // than the wide loop takes. Each lane's colour is the same bits
        // both ways and the one lookup's.
        SLanesTextureCase const               arrTextures[] = {{D3DFMT_A8R8G8B8, 4, 128, 128},
                                                               {D3DFMT_X8R8G8B8, 4, 32, 16},
                                                               {D3DFMT_R32F, 4, 64, 32},
                                                               {D3DFMT_G32R32F, 8, 32, 32},
                                                               {D3DFMT_A32B32G32R32F, 16, 16, 8}};
        std::mt19937                          Random(11);
        std::uniform_real_distribution<TSF32> Coord(-0.5f, 1.5f);
        std::vector<TSF32>                    arrU, arrV, arrW;
        for (TSU32 l = 0; l < 192; ++l)
        {
            arrU.push_back(Coord(Random));
            arrV.push_back(Coord(Random));
            arrW.push_back(0.0f);
        }
        for (TSF32 const f : {NAN, 3.0e9f, -3.0e9f, 0.0f, 1.0f, 0.5f / 128.0f})
        {
            arrU.push_back(f);
            arrV.push_back(0.25f);
            arrW.push_back(0.0f);
        }
        TSU32 const u32Lanes    = static_cast<TSU32>(arrU.size());
        bool const  bWideBefore = d3d9::IsShaderWideSampling();
        auto const  Read        = [&](d3d9::SShaderSampler const & a_Sampler, bool a_bWide)
        {
            d3d9::SetShaderWideSampling(a_bWide);
            if (!a_bWide)
                EXPECT_FALSE(d3d9::IsShaderWideSampling());
            std::vector<TSF32> arrColour[4];
            for (TSU32 c = 0; c < 4; ++c)
                arrColour[c].assign(u32Lanes, -7.0f);
            // 198 lanes in calls of 64, 61, 7, 57 and 9.
            TSU32 u32First = 0;
            for (TSU32 const u32Count : {64u, 61u, 7u, 57u, 9u})
            {
                TSF32 * const       arrRows[4]  = {arrColour[0].data() + u32First, arrColour[1].data() + u32First,
                                                   arrColour[2].data() + u32First, arrColour[3].data() + u32First};
                TSF32 const * const arrCoord[3] = {arrU.data() + u32First, arrV.data() + u32First,
                                                   arrW.data() + u32First};
                d3d9::SampleWholeShaderTextureLanes(a_Sampler, arrCoord, u32Count, arrRows);
                u32First += u32Count;
            }
            EXPECT_EQ(u32First, u32Lanes);
            return std::vector<std::vector<TSF32>>(arrColour, arrColour + 4);
        };
        for (SLanesTextureCase const & Case : arrTextures)
        {
            std::vector<TSU8>    arrBits[1];
            d3d9::SShaderTexture Texture;
            FillVariedLevels(Case, 1, arrBits, Texture);
            for (TSU32 const u32Mode : {1u, 3u})
                for (bool const bSrgb : {false, true})
                {
                    SCOPED_TRACE(testing::Message()
                                 << "format " << Case.m_enuFormat << " mode " << u32Mode << (bSrgb ? " sRGB" : ""));
                    d3d9::SShaderSampler Sampler;
                    Sampler.m_pTexture                              = &Texture;
                    Sampler.m_arrStates[1]                          = u32Mode;
                    Sampler.m_arrStates[2]                          = u32Mode;
                    Sampler.m_arrStates[5]                          = 2;
                    Sampler.m_arrStates[6]                          = 2;
                    Sampler.m_arrStates[7]                          = 2; // mipmapped states over one level
                    Sampler.m_arrStates[11]                         = bSrgb ? 1 : 0;
                    std::vector<std::vector<TSF32>> const arrWide   = Read(Sampler, true);
                    std::vector<std::vector<TSF32>> const arrScalar = Read(Sampler, false);
                    // The reds of the texels themselves, read by point.
                    d3d9::SShaderSampler Point = Sampler;
                    Point.m_arrStates[5] = Point.m_arrStates[6] = 1;
                    std::set<TSF32> setTexels;
                    for (TSU32 y = 0; y < Case.m_u32H; ++y)
                        for (TSU32 x = 0; x < Case.m_u32W; ++x)
                        {
                            TSF32 const arrAt[3] = {(x + 0.5f) / Case.m_u32W, (y + 0.5f) / Case.m_u32H, 0.0f};
                            TSF32       arrTexel[4];
                            d3d9::SampleWholeShaderTexture(Point, arrAt, 0.0f, arrTexel);
                            setTexels.insert(arrTexel[0]);
                        }
                    TSU32 u32Differ = 0, u32Alone = 0, u32Blended = 0;
                    for (TSU32 l = 0; l < u32Lanes; ++l)
                    {
                        TSF32 const arrAt[3] = {arrU[l], arrV[l], arrW[l]};
                        TSF32       arrOne[4];
                        d3d9::SampleWholeShaderTexture(Sampler, arrAt, 0.0f, arrOne);
                        for (TSU32 c = 0; c < 4; ++c)
                        {
                            u32Differ += std::memcmp(&arrWide[c][l], &arrScalar[c][l], 4) != 0;
                            u32Alone += std::memcmp(&arrOne[c], &arrWide[c][l], 4) != 0;
                        }
                        // A red no texel has: the corners were weighed,
                        // not one texel read.
                        u32Blended += setTexels.count(arrWide[0][l]) == 0;
                    }
                    EXPECT_EQ(u32Differ, 0u);
                    EXPECT_EQ(u32Alone, 0u);
                    EXPECT_GT(u32Blended, u32Lanes / 2);
                }
        }
        d3d9::SetShaderWideSampling(bWideBefore);
    }
} // namespace
