// The compiler's lowering on the sample project's effects: every entry under
// the definitions the materials compile it with, then the programs run on
// chosen inputs against the same formula in plain C++. The formulas keep the
// program's order of operations (x / y is x * (1 / y), normalize multiplies
// by 1 / sqrt of the dot product, lerp(a, b, t) is t * (b - a) + a), so the
// results are equal to the last bit; sines use the machine's own function.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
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
    using VFloat4  = std::vector<TSF32>;
    using VDefines = std::vector<std::pair<std::string, std::string>>;

    std::string LowerEffectText(char const * a_pcFile)
    {
        // The file is opened in binary mode so its line endings reach the compiler unchanged. A
        // path that cannot be opened raises nothing here: the stream copies no characters and the
        // caller gets an empty string, so the failure has to surface in the caller's compile
        // check.
        std::ifstream      File(std::string(KALDER_SAMPLE_DATA) + "/common/effects/" + a_pcFile, std::ios::binary);
        std::ostringstream Text;
        Text << File.rdbuf();
        return Text.str();
    }

    // The program of a compiled entry, or the errors.
    bool LowerCompile(std::string const & a_strText, char const * a_pcEntry, char const * a_pcProfile,
                      VDefines const & a_arrDefines, SShaderProgram & a_Program, std::string & a_strErrors)
    {
        // The macro entries hold bare pointers into the strings of a_arrDefines. They stay valid
        // because the caller's list outlives the compile call and is not changed during it.
        std::vector<D3DXMACRO> arrMacros;
        for (auto const & Define : a_arrDefines)
            arrMacros.push_back({Define.first.c_str(), Define.second.c_str()});
        // D3DX takes no count for the macro list; it stops at the entry whose name is null.
        // Without this entry it would read past the end of the vector.
        arrMacros.push_back({nullptr, nullptr});
        ID3DXBuffer * pCode   = nullptr;
        ID3DXBuffer * pErrors = nullptr;
        HRESULT const Result =
            D3DXCompileShader(a_strText.data(), static_cast<TSU32>(a_strText.size()), arrMacros.data(), nullptr,
                              a_pcEntry, a_pcProfile, 0, &pCode, &pErrors, nullptr);
        // Clearing first means the caller reads messages of this call alone, even when the same
        // string serves several compiles in one test. Text can also be present after a successful
        // compile, so the return value decides, not an empty string.
        a_strErrors.clear();
        if (pErrors)
        {
            // The error buffer holds null-terminated text, so it can be assigned as a C string. It
            // is copied before the release because the pointer belongs to the buffer.
            a_strErrors = static_cast<char const *>(pErrors->GetBufferPointer());
            pErrors->Release();
        }
        // pCode is dereferenced only past this point, since a failed compile delivers no code
        // buffer.
        if (FAILED(Result))
            return false;
        // A compile counts as good only if the bytecode can also be read back into a_Program. The
        // reader works on memory owned by pCode, so the release has to come after it.
        bool const bRead =
            d3d9::ReadShaderProgram(static_cast<TSU32 const *>(pCode->GetBufferPointer()), a_Program, a_strErrors);
        pCode->Release();
        return bRead;
    }

    // One vertex, or one quad whose four pixels get the same inputs.
    class CLowerRun
    {
    public:
        // Inputs are laid out for four lanes, the pixels of one quad: a program with three input
        // registers gets 4 * 3 * 4 = 48 floats. The minimum of one register keeps the arrays
        // non-empty for a program without inputs. Everything starts at zero, so an input or
        // constant a test does not set reads as zero. The program is held by reference and has to
        // outlive this object.
        explicit CLowerRun(SShaderProgram const & a_Program)
            : m_Program(a_Program), m_arrConstants(256 * 4, 0.0f),
              m_arrInputs(4 * std::max<TSU32>(1, a_Program.InputRegisters()) * 4, 0.0f)
        {
        }

        void Constant(TSU32 a_u32Register, VFloat4 const & a_arrValue)
        {
            // All four components are read, so a_arrValue must hold at least four floats, and the
            // register must be below 256. Neither is checked.
            for (size_t c = 0; c < 4; ++c)
                m_arrConstants[a_u32Register * 4 + c] = a_arrValue[c];
        }

        // False when the program does not read the input.
        bool Input(TSU8 a_u8Usage, TSU8 a_u8Index, VFloat4 const & a_arrValue)
        {
            // The register is looked up by usage and index because the compiler, not the test,
            // decides where an input lands. Tests assert on the result to prove that the program
            // really reads the value they set.
            TSI32 const iRegister = m_Program.FindInput(a_u8Usage, a_u8Index);
            if (iRegister < 0)
                return false;
            // Registers are stored lane by lane: with three input registers, register 1 of lane 2
            // starts at float (2 * 3 + 1) * 4 = 28. A value with fewer than four components leaves
            // the rest of the register as it was, which is zero on a fresh run. A vertex program
            // is run on lane 0 alone, so the other three copies then have no effect.
            TSU32 const u32Inputs = m_Program.InputRegisters();
            for (TSU32 l = 0; l < 4; ++l)
                for (size_t c = 0; c < a_arrValue.size(); ++c)
                    m_arrInputs[(l * u32Inputs + static_cast<TSU32>(iRegister)) * 4 + c] = a_arrValue[c];
            return true;
        }

        // The texture sampler a_u32Index reads (none: no texture).
        void Sampler(TSU32 a_u32Index, d3d9::SShaderTexture const * a_pTexture)
        {
            // The list only ever grows, so setting sampler 0 after sampler 2 keeps both, and slots
            // skipped over hold a default sampler. The texture is kept as a pointer and must stay
            // alive until Run has returned.
            m_arrSamplers.resize(std::max<size_t>(m_arrSamplers.size(), a_u32Index + 1));
            m_arrSamplers[a_u32Index].m_pTexture = a_pTexture;
        }

        void Run()
        {
            // A new machine is built for every run, so nothing carries over from an earlier one.
            // Constants, samplers and inputs are handed over here, which is why they must be set
            // before Run.
            d3d9::CShaderMachine Machine(m_Program);
            Machine.SetConstantsF(m_arrConstants.data(), 256);
            for (size_t s = 0; s < m_arrSamplers.size(); ++s)
                Machine.SetSampler(static_cast<TSU32>(s), m_arrSamplers[s]);
            // The fill value makes an unwritten component visible: a result the machine never
            // stored compares as -99 instead of as a plausible zero.
            m_arrOutputs.assign(4 * std::max<TSU32>(1, m_Program.OutputRegisters()) * 4, -99.0f);
            // The count differs in meaning between the two calls: one quad covers all four lanes
            // of the input array, one vertex just the first.
            if (m_Program.m_bPixel)
                Machine.RunQuads(1, m_arrInputs.data(), m_arrOutputs.data());
            else
                Machine.RunVertices(1, m_arrInputs.data(), m_arrOutputs.data());
        }

        VFloat4 Output(TSU8 a_u8Usage, TSU8 a_u8Index, size_t a_uCount = 4) const
        {
            // An output the program does not have comes back as an empty vector, so comparing it
            // with an expected value fails without reading outside the array. Tests that index the
            // result should check its size first.
            TSI32 const iRegister = m_Program.FindOutput(a_u8Usage, a_u8Index);
            if (iRegister < 0)
                return {};
            // Lane 0 starts at the front of the array, so the register number alone gives the
            // offset. Run must have been called before, as the output array is empty until then.
            // a_uCount trims components a program need not write: two for a texture coordinate,
            // for example.
            auto const itBegin = m_arrOutputs.begin() + iRegister * 4;
            return VFloat4(itBegin, itBegin + static_cast<std::ptrdiff_t>(a_uCount));
        }

    private:
        SShaderProgram const &            m_Program;
        std::vector<TSF32>                m_arrConstants;
        std::vector<TSF32>                m_arrInputs;
        std::vector<TSF32>                m_arrOutputs;
        std::vector<d3d9::SShaderSampler> m_arrSamplers;
    };

    constexpr TSU8 s_u8Pos = d3d9::EShaderUsage_Position, s_u8Tex = d3d9::EShaderUsage_TexCoord,
                   s_u8Col = d3d9::EShaderUsage_Color, s_u8Nrm = d3d9::EShaderUsage_Normal;

    // The formulas' operations, in the machine's order.
    TSF32 Dp3(VFloat4 const & a, VFloat4 const & b)
    {
        // The products are added strictly from left to right. Float addition is not associative,
        // so another grouping could change the last bit and break the exact comparisons in the
        // tests.
        TSF32 s = a[0] * b[0];
        s       = s + a[1] * b[1];
        return s + a[2] * b[2];
    }
    TSF32 Dp4(VFloat4 const & a, VFloat4 const & b)
    {
        // Both vectors need a fourth component here, while Dp3 also accepts vectors of three.
        return Dp3(a, b) + a[3] * b[3];
    }
    TSF32 Sat(TSF32 f)
    {
        // The comparisons are arranged so that a NaN fails the first one and becomes 0.
        return f > 0.0f ? (f < 1.0f ? f : 1.0f) : 0.0f;
    }
    VFloat4 Nrm(VFloat4 const & v)
    {
        // The reciprocal root comes from the d3d9 code's own function instead of the standard
        // library, so its rounding is the same as in the code under test.
        TSF32 const f = d3d9::ShaderRsq(Dp3(v, v));
        return {v[0] * f, v[1] * f, v[2] * f};
    }
    VFloat4 Sub3(VFloat4 const & a, VFloat4 const & b)
    {
        return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    }
    VFloat4 Neg(VFloat4 const & a)
    {
        // A three-component vector gets a zero w, so the result can always be passed to Constant,
        // which reads four.
        return {-a[0], -a[1], -a[2], a.size() > 3 ? -a[3] : 0.0f};
    }
    // The clip position: the world point through the view-projection's columns c0-c3.
    VFloat4 Clip(VFloat4 const & a_World, std::vector<VFloat4> const & a_arrColumns)
    {
        return {Dp4(a_World, a_arrColumns[0]), Dp4(a_World, a_arrColumns[1]), Dp4(a_World, a_arrColumns[2]),
                Dp4(a_World, a_arrColumns[3])};
    }

    // The columns all differ, so taking a wrong one changes the clip position. The last column
    // yields w = z + 5, which is not 1 for most points: a world z of 2.6 gives w = 7.6.
    std::vector<VFloat4> const s_arrViewProj = {
        {1.5f, 0.0f, 0.25f, 0.0f}, {0.0f, 2.0f, -0.5f, 0.125f}, {0.5f, 0.0f, 1.0f, 3.0f}, {0.0f, 0.0f, 1.0f, 5.0f}};

    TEST(ShaderLower, EveryEntryOfTheSampleEffectsCompilesUnderTheMaterialsDefinitions)
    {
        VDefines const arrTex0 = {{"XFX_VS_TEX0", "XFX_VS_INPUT_TEX0"}};
        struct SCase
        {
            char const * m_pcFile;
            char const * m_pcEntry;
            char const * m_pcProfile;
            VDefines     m_arrDefines;
        };
        std::vector<SCase> arrCases;
        // Adds the cross product of entries and define sets for one file. Five entries with five
        // sets make 25 cases, so the first loop below adds 50 for its two files. A set goes to
        // vertex and pixel entries alike.
        auto const Add = [&](char const * a_pcFile, std::vector<std::pair<char const *, char const *>> a_arrEntries,
                             std::vector<VDefines> const & a_arrSets)
        {
            for (auto const & Entry : a_arrEntries)
                for (VDefines const & Set : a_arrSets)
                    arrCases.push_back({a_pcFile, Entry.first, Entry.second, Set});
        };
        // The value of a define is HLSL source that the preprocessor pastes into the effect. The
        // texture lookup is therefore compiled as part of the entry, the way a material's own
        // expression would be.
        VDefines const arrDiffuse = {{"XFX_VS_TEX0", "XFX_VS_INPUT_TEX0"},
                                     {"XFX_PS_DIFFUSE", "(tex2D( g_SamplerData[0], XFX_PS_TEX0 )).rgb"}};
        for (char const * pcFile : {"ts_default_phong.fx", "ts_default_leafs.fx"})
            Add(pcFile,
                {{"VS_Default", "vs_3_0"},
                 {"PS_Default", "ps_3_0"},
                 {"VS_DefaultZPass", "vs_3_0"},
                 {"PS_DefaultZPass", "ps_3_0"},
                 {"PS_DefaultRadiosityPass", "ps_3_0"}},
                {{},
                 {{"XFX_AMBIENTLIGHT", "1"}, {"XFX_DIRLIGHT", "1"}, {"XFX_PNTLIGHTCOUNT", "3"}},
                 {{"XFX_PNTLIGHTCOUNT", "1"}, {"XFX_DISABLELIGHTING", "1"}},
                 {{"XFX_PNTLIGHTCOUNT", "2"}, {"XFX_VARIANCESHADOWMAP", "1"}, {"XFX_RADIOSITY_FINALGATHER", "1"}},
                 // The leaf material has no texture interpolators: its inputs are constants.
                 std::string(pcFile) == "ts_default_phong.fx" ? arrDiffuse
                                                              : VDefines{{"XFX_PS_DIFFUSE", "(g_ShaderData[1]).rgb"}}});
        // Seven sets for two vertex entries, 14 cases: the skinned, vegetation and tree variants,
        // each reaching vertex code that the plain sets above do not select.
        Add("ts_default_phong.fx", {{"VS_Default", "vs_3_0"}, {"VS_DefaultZPass", "vs_3_0"}},
            {{{"XFX_SKINNED", "1"}},
             {{"XFX_SKINNED", "1"}, {"XFX_VS_TEX0", "XFX_VS_INPUT_TEX0"}, {"XFX_VS_TEX1", "XFX_VS_INPUT_TEX1"}},
             {{"XFX_VEGETATION", "true"}},
             {{"XFX_VEGETATION", "true"}, {"XFX_VS_TEX0", "XFX_VS_INPUT_TEX0"}, {"XFX_DIRLIGHT", "1"}},
             // Tree geometry drawn in batches: branches and fronds, leaf cards, leaf meshes.
             {{"XFX_ST_BRANCH", "true"}, {"XFX_VS_TEX0", "XFX_VS_INPUT_TEX0"}},
             {{"XFX_ST_LEAFCARDS", "true"}, {"XFX_DIRLIGHT", "1"}},
             {{"XFX_ST_LEAFMESH", "true"}}});
        // The braces nest as list of sets, set, define: this is one set with two defines, not two
        // sets with one each.
        Add("ts_default_phong.fx", {{"PS_Default", "ps_3_0"}},
            {{{"XFX_VS_TEX0", "XFX_VS_INPUT_TEX0"},
              {"XFX_PS_SELFILLUMINATION", "(tex2D( g_SamplerData[1], XFX_PS_TEX0 )).rgb"}}});
        Add("ts_default_indicator.fx", {{"VS_Default", "vs_2_0"}, {"PS_Default", "ps_2_0"}},
            {{},
             {{"XFX_INDICATOR_DEPTH", "1"}},
             {{"XFX_INDICATOR_AMBIENTOCCLUSION", "1"}, {"XFX_INSTANCED", "1"}},
             {{"XFX_INDICATOR_DIRLIGHTSHADOWS", "1"}, {"XFX_ST_BILLBOARDS_VERT1", "1"}},
             {{"XFX_INDICATOR_LIGHTMAPS", "1"}, {"XFX_LIGHTMAP", "1"}, {"XFX_ST_BILLBOARDS_VERT2", "1"}},
             {{"XFX_INDICATOR_MISC", "1"}}});
        // The second set replaces the texture coordinate by an expression on the input struct, and
        // the pixel's result by one on the interpolated coordinate. A macro's value need not be a
        // single name.
        Add("ts_default_preview.fx", {{"VS_Default", "vs_2_0"}, {"PS_Default", "ps_2_0"}},
            {{}, {{"XFX_PS_PREVIEW", "float4( In.vTex0, 0.0f, 1.0f )"}, {"XFX_VS_TEX0", "In.vTexCoord * 2.0f"}}});
        Add("ts_lightstreaks_2_0.fx", {{"VS", "vs_2_0"}, {"PS", "ps_2_0"}},
            {{},
             {{"XFX_DIRECTIONALLIGHT", "true"}},
             {{"XFX_DIRECTIONALLIGHT", "true"}, {"XFX_RANDOMFADE", "true"}},
             {{"XFX_PNTLIGHT", "true"}, {"XFX_RANDOMFADE", "true"}, {"XFX_PS_DIFFUSE", "(XFX_PS_VERTEXCOLOR).rgb"}},
             arrDiffuse});
        // Five light counts times two fog settings give ten sets, and the texture-only set added
        // after the loop makes eleven. With both entries that is 22 cases.
        std::vector<VDefines> arrParticle;
        for (char const * pcCount : {"0", "1", "2", "3", "4"})
            for (char const * pcFog : {"true", "false"})
                arrParticle.push_back({{"XFX_AMBIENTLIGHT", "true"},
                                       {"XFX_DIRLIGHT", "true"},
                                       {"XFX_PNTLIGHTCOUNT", pcCount},
                                       {"XFX_FOG", pcFog},
                                       {"XFX_PS_DIFFUSE", "(XFX_PS_VERTEXCOLOR)"},
                                       {"XFX_PS_REFRACT", "(g_ShaderData[0])"}});
        arrParticle.push_back(arrTex0);
        Add("ts_particle_2_0.fx", {{"VS", "vs_2_0"}, {"PS", "ps_2_0"}}, arrParticle);
        Add("ts_skydome_2_0.fx", {{"VS", "vs_2_0"}, {"PS", "ps_2_0"}},
            {{},
             {{"XFX_SUN_OCCLUSION_BILLBOARD", "1"}},
             {{"XFX_SUN_OCCLUSION_BILLBOARD", "1"},
              {"XFX_VS_TEX0", "XFX_VS_INPUT_TEX0"},
              {"XFX_PS_CLOUDS", "(tex2D( g_SamplerData[0], XFX_PS_TEX0 )).a"},
              {"XFX_PS_ABSORBATION", "(g_ShaderData[2])"}}});
        // The table comes to 119 compiles. The checks are EXPECT, so one broken combination does
        // not hide the others.
        for (SCase const & Case : arrCases)
        {
            SShaderProgram Program;
            std::string    strErrors;
            // The failure message spells out file, entry and every define, because the case's
            // place in the table says nothing about what was compiled.
            std::string    strName = std::string(Case.m_pcFile) + " " + Case.m_pcEntry;
            for (auto const & Define : Case.m_arrDefines)
                strName += " " + Define.first + "=" + Define.second;
            EXPECT_TRUE(LowerCompile(LowerEffectText(Case.m_pcFile), Case.m_pcEntry, Case.m_pcProfile,
                                     Case.m_arrDefines, Program, strErrors))
                << strName << ": " << strErrors;
            // A successful compile that yields no instructions would otherwise pass unnoticed.
            EXPECT_FALSE(Program.m_arrCode.empty()) << strName;
        }
    }

    TEST(ShaderLower, ThePhongPixelIsLitByTheAmbientTheDirectionalAndThreePointLights)
    {
        SShaderProgram Program;
        std::string    strErrors;
        ASSERT_TRUE(LowerCompile(LowerEffectText("ts_default_phong.fx"), "PS_Default", "ps_3_0",
                                 {{"XFX_AMBIENTLIGHT", "1"}, {"XFX_DIRLIGHT", "1"}, {"XFX_PNTLIGHTCOUNT", "3"}},
                                 Program, strErrors))
            << strErrors;
        // N is not of unit length (its squared length is 0.94), so the result is right only if the
        // pixel normalizes it. D carries the opacity in w, which comes out as alpha at the end,
        // and P is the surface point the light vectors start from.
        VFloat4 const N = {0.3f, 0.9f, -0.2f}, D = {0, 0, 0, 0.75f}, P = {1.0f, 2.0f, 3.0f};
        // The ambient block: per channel the linear terms with the constant
        // one in w, then the quadratic terms, then the nx^2 - ny^2 term; the
        // ambient colour register (c14) is set to show it is not added.
        VFloat4 const Ambient = {0.1f, 0.15f, 0.2f, 0};
        VFloat4 const SH[7]   = {{0.05f, 0.02f, 0.01f, 0.3f},   {-0.04f, 0.03f, 0.02f, 0.25f},
                                 {0.01f, -0.06f, 0.05f, 0.35f}, {0.02f, 0.01f, -0.03f, 0.04f},
                                 {0.01f, 0.02f, 0.03f, -0.02f}, {-0.01f, 0.04f, 0.02f, 0.01f},
                                 {0.03f, -0.02f, 0.05f, 0}};
        // The directional light's vector as its light list holds it: towards
        // the light (a face turned to it is lit, one turned away is not).
        VFloat4 const        DirDiffuse = {0.8f, 0.7f, 0.6f, 0}, DirVector = {0.3f, 0.8f, -0.5f, 0};
        // Two entries per light: 2 * i is the position with the inverse squared range in w, 2 * i
        // + 1 the diffuse colour. The three lights lie within range of P and in front of the
        // surface, so each one adds to the result.
        std::vector<VFloat4> arrLights; // (position, 1 / range^2), diffuse
        for (int i = 0; i < 3; ++i)
        {
            TSF32 const f = static_cast<TSF32>(i);
            arrLights.push_back({1.5f + f, 4.0f - f, 2.0f * f, 0.02f + 0.01f * f});
            arrLights.push_back({0.9f - 0.2f * f, 0.4f + 0.1f * f, 0.3f, 0});
        }
        // The frame's shadow mask at the pixel (sampler 0, one texel): the
        // sun's light is scaled by its brightest channel, so a point light's
        // cell (one channel) leaves it whole and the sun's own shadow (every
        // channel) dims it.
        struct SMask
        {
            // The bytes are in memory order, blue first and alpha last. Alpha is 255 in every mask
            // and does not count towards the brightest channel: the black mask expects 0.
            TSU8 m_arrBGRA[4];
            TSU8 m_u8Brightest;
        };
        for (SMask const & Mask : {SMask{{255, 255, 255, 255}, 255}, SMask{{0, 51, 102, 255}, 102},
                                   SMask{{255, 0, 255, 255}, 255}, SMask{{0, 0, 0, 255}, 0}})
        {
            SCOPED_TRACE(static_cast<int>(Mask.m_u8Brightest));
            // The level points at the mask's own bytes and the texture is passed on by pointer, so
            // all three are kept alive for the whole iteration.
            d3d9::SShaderTextureLevel Level;
            Level.m_u32Width = Level.m_u32Height = 1;
            Level.m_u32RowPitch = Level.m_u32SlicePitch = 4;
            Level.m_pBits                               = Mask.m_arrBGRA;
            d3d9::SShaderTexture Texture;
            Texture.m_u32Format = 21; // A8R8G8B8
            Texture.m_u32Levels = 1;
            Texture.m_arrLevels.push_back(Level);
            CLowerRun Run(Program);
            // Each input is asserted: if lowering dropped one as unused, the test stops here
            // instead of comparing a result that never depended on it.
            ASSERT_TRUE(Run.Input(s_u8Tex, 0, N));
            ASSERT_TRUE(Run.Input(s_u8Tex, 2, D));
            ASSERT_TRUE(Run.Input(s_u8Tex, 3, P));
            ASSERT_TRUE(Run.Input(s_u8Tex, 6, VFloat4{0.2f, -0.4f, 0.5f, 1.0f}));
            Run.Constant(1, VFloat4{0.5f, -0.5f, 0.5f, 0.5f});
            Run.Sampler(0, &Texture);
            Run.Constant(14, Ambient);
            for (TSU32 i = 0; i < 7; ++i)
                Run.Constant(15 + i, SH[i]);
            Run.Constant(22, DirDiffuse);
            Run.Constant(24, DirVector);
            // Each light takes a block of four registers, of which the first two are set: position
            // in c25 + 4i and diffuse in c26 + 4i. The third light therefore sits in c33 and c34.
            for (TSU32 i = 0; i < 3; ++i)
            {
                Run.Constant(25 + 4 * i, arrLights[2 * i]);
                Run.Constant(26 + 4 * i, arrLights[2 * i + 1]);
            }
            Run.Run();

            VFloat4 const n = Nrm(N);
            // The parentheses matter: they make three zero floats, while braces would make a
            // single element of value 3.
            VFloat4       Light(3);
            VFloat4 const Linear    = {n[0], n[1], n[2], 1.0f};
            VFloat4 const Quadratic = {n[0] * n[1], n[1] * n[2], n[2] * n[2], n[2] * n[0]};
            TSF32 const   fCross    = n[0] * n[0] - n[1] * n[1];
            // The sum of the harmonics is clamped at zero before any other light is added.
            // Clamping at the end instead would let a negative ambient value eat into the sun and
            // the point lights.
            for (int c = 0; c < 3; ++c)
                Light[c] = std::max(Dp4(SH[c], Linear) + Dp4(SH[c + 3], Quadratic) + SH[6][c] * fCross, 0.0f);
            // The mask scales the directional light alone; the point lights below are added in
            // full. A brightest byte of 102 gives a factor of 102 / 255 = 0.4, and the black mask
            // removes the sun entirely.
            TSF32 const fDir = Sat(Dp3(n, DirVector)) * static_cast<TSF32>(Mask.m_u8Brightest / 255.0);
            // Guards the test's own data: with a normal turned away from the light the sun's term
            // would be zero, and the mask would have nothing to show.
            EXPECT_GT(Sat(Dp3(n, DirVector)), 0.5f) << "the normal faces the light";
            for (int c = 0; c < 3; ++c)
                Light[c] = Light[c] + DirDiffuse[c] * fDir;
            // The falloff is linear in the squared distance and reaches zero at the range. For the
            // first light, P to the light is (0.5, 2, -3), so the squared distance is 13.25 and
            // the falloff 1 - 13.25 * 0.02 = 0.735. The Lambert term needs a normalized vector,
            // while the falloff needs the raw one.
            for (int i = 0; i < 3; ++i)
            {
                VFloat4 const & L        = arrLights[2 * i];
                VFloat4 const   ToLight  = Sub3(L, P);
                TSF32 const     fFalloff = Sat(1.0f - Dp3(ToLight, ToLight) * L[3]);
                TSF32 const     fLambert = Sat(Dp3(n, Nrm(ToLight)));
                for (int c = 0; c < 3; ++c)
                    Light[c] = Light[c] + arrLights[2 * i + 1][c] * fFalloff * fLambert;
            }
            // With no diffuse define the surface colour is a grey of 0.5, hence the factor on the
            // light. The colour is compared with a tolerance, while alpha has to match exactly
            // because it is passed through from D.w.
            VFloat4 const Out = Run.Output(s_u8Col, 0);
            ASSERT_EQ(Out.size(), 4u);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(Out[c], 0.5f * Light[c], 1e-5f) << c;
            EXPECT_EQ(Out[3], 0.75f);
        }
    }

    // Both default materials light a surface with the harmonics evaluated
    // for its normal, a channel below zero counting as no light.
    TEST(ShaderLower, TheDefaultMaterialsTakeTheirAmbientLightFromTheHarmonicsForTheirNormal)
    {
        // A sky from above: more light on top than below, and red that only
        // reaches faces turned to +X.
        VFloat4 const SH[7] = {{0.6f, 0.1f, 0.0f, 0.2f}, {0.0f, 0.3f, 0.0f, 0.4f}, {0.0f, 0.2f, 0.0f, 0.5f},
                               {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.1f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f},
                               {0.05f, 0.0f, 0.0f, 0}};
        struct SCase
        {
            char const * m_pcWhat;
            VFloat4      m_Normal;
        };
        // Facing up, red is 0.1 + 0.2 - 0.05 = 0.25, the last term being SH[6] times nx^2 - ny^2 =
        // -1. Facing -X it is -0.6 + 0.2 + 0.05 = -0.35, which has to be clamped to black. The
        // slanted normal is the one case with a z part, so it alone exercises the quadratic terms:
        // green gains 0.1 * 0.64.
        SCase const arrCases[] = {
            {"facing up", {0.0f, 1.0f, 0.0f}},
            {"facing down", {0.0f, -1.0f, 0.0f}},
            {"facing -X: no red", {-1.0f, 0.0f, 0.0f}},
            {"at a slant", {0.6f, 0.0f, 0.8f}},
        };
        // Both effects are run against the same expected values and the same registers, so a
        // change to the ambient code of one that is not made in the other fails here.
        for (char const * pcFile : {"ts_default_phong.fx", "ts_default_leafs.fx"})
        {
            SShaderProgram Program;
            std::string    strErrors;
            ASSERT_TRUE(LowerCompile(LowerEffectText(pcFile), "PS_Default", "ps_3_0", {{"XFX_AMBIENTLIGHT", "1"}},
                                     Program, strErrors))
                << pcFile << ": " << strErrors;
            for (SCase const & Case : arrCases)
            {
                CLowerRun Run(Program);
                ASSERT_TRUE(Run.Input(s_u8Tex, 0, Case.m_Normal));
                ASSERT_TRUE(Run.Input(s_u8Tex, 2, {0, 0, 0, 1.0f}));
                for (TSU32 i = 0; i < 7; ++i)
                    Run.Constant(15 + i, SH[i]);
                Run.Run();
                VFloat4 const & n         = Case.m_Normal;
                VFloat4 const   Linear    = {n[0], n[1], n[2], 1.0f};
                VFloat4 const   Quadratic = {n[0] * n[1], n[1] * n[2], n[2] * n[2], n[2] * n[0]};
                VFloat4         Expected(4);
                // The factor 0.5 is the grey surface again. No directional or point light is
                // compiled in, so the ambient term is the whole of the light.
                for (int c = 0; c < 3; ++c)
                    Expected[c] = 0.5f * std::max(Dp4(SH[c], Linear) + Dp4(SH[c + 3], Quadratic) +
                                                      SH[6][c] * (n[0] * n[0] - n[1] * n[1]),
                                                  0.0f);
                Expected[3]          = 1.0f;
                VFloat4 const Output = Run.Output(s_u8Col, 0);
                for (int c = 0; c < 4; ++c)
                    EXPECT_NEAR(Output[c], Expected[c], 1e-6f) << pcFile << ", " << Case.m_pcWhat << ", channel " << c;
            }
        }
    }

    TEST(ShaderLower, ThePhongVertexGoesThroughTheInstanceMatrixAndTheViewProjection)
    {
        SShaderProgram Program;
        std::string    strErrors;
        ASSERT_TRUE(
            LowerCompile(LowerEffectText("ts_default_phong.fx"), "VS_Default", "vs_3_0", {}, Program, strErrors))
            << strErrors;
        VFloat4 const Pos = {1.0f, -2.0f, 0.5f, 1.0f}, Normal = {0, 1, 0}, Uv = {0.25f, 0.75f};
        // Data goes to c32 and the rows to c33 to c35, each row holding its translation in w. The
        // first row turns Pos into 1 - 1 + 0 + 10 = 10, and the full world point is (10, -5.875,
        // 2.6).
        VFloat4 const Data = {1, 2, 3, 0.5f}, Row0 = {1, 0.5f, 0, 10}, Row1 = {0, 1, 0.25f, -4}, Row2 = {0.1f, 0, 1, 2};
        CLowerRun     Run(Program);
        ASSERT_TRUE(Run.Input(s_u8Pos, 0, Pos));
        ASSERT_TRUE(Run.Input(s_u8Nrm, 0, Normal));
        ASSERT_TRUE(Run.Input(s_u8Tex, 0, Uv));
        for (TSU32 i = 0; i < 4; ++i)
            Run.Constant(i, s_arrViewProj[i]);
        Run.Constant(32, Data);
        Run.Constant(33, Row0);
        Run.Constant(34, Row1);
        Run.Constant(35, Row2);
        Run.Run();
        VFloat4 const World = {Dp4(Pos, Row0), Dp4(Pos, Row1), Dp4(Pos, Row2), 1.0f};
        EXPECT_EQ(Run.Output(s_u8Pos, 0), Clip(World, s_arrViewProj));
        // The normal is expected back unchanged. Sent through the rows it would come out as (0.5,
        // 1, 0), so this also fixes that the unskinned vertex does not apply the instance matrix
        // to it.
        EXPECT_EQ(Run.Output(s_u8Tex, 0, 3), Normal);
        EXPECT_EQ(Run.Output(s_u8Tex, 1, 2), Uv);
        EXPECT_EQ(Run.Output(s_u8Tex, 2), Data);
        // The world point is written with three components that matter, so the fourth is left out
        // of the comparison.
        EXPECT_EQ(Run.Output(s_u8Tex, 3, 3), (VFloat4{World[0], World[1], World[2]}));
    }

    // A material whose diffuse is the vertex colour (the decals' and the
    // imported vertex-coloured meshes') draws the colour the vertex carries,
    // and only such a material reads it.
    TEST(ShaderLower, TheVertexColourReachesThePhongPixelOfAMaterialThatReadsIt)
    {
        SShaderProgram Vertex;
        std::string    strErrors;
        ASSERT_TRUE(LowerCompile(LowerEffectText("ts_default_phong.fx"), "VS_Default", "vs_3_0", {}, Vertex, strErrors))
            << strErrors;
        // Only the colour is set on the vertex; its position, normal and constants stay zero, as
        // the colour must not depend on them.
        VFloat4 const Colour = {0.25f, 0.5f, 0.75f, 1.0f};
        CLowerRun     VertexRun(Vertex);
        ASSERT_TRUE(VertexRun.Input(s_u8Col, 0, Colour));
        VertexRun.Run();
        EXPECT_EQ(VertexRun.Output(s_u8Col, 0), Colour);

        // The constant (0.5, 1, 0, 1) times the colour gives (0.125, 0.5, 0). Alpha is 0.5 in
        // every case because it comes from the w of texture coordinate 2, not from the diffuse
        // expression.
        struct SCase
        {
            char const * m_pcWhat;
            VDefines     m_arrDefines;
            VFloat4      m_Expected;
        } const arrCases[] = {
            {"the vertex colour", {{"XFX_PS_DIFFUSE", "(XFX_PS_VERTEXCOLOR).rgb"}}, {0.25f, 0.5f, 0.75f, 0.5f}},
            {"the constant times the vertex colour",
             {{"XFX_PS_DIFFUSE", "(g_ShaderData[0] * XFX_PS_VERTEXCOLOR).rgb"}},
             {0.125f, 0.5f, 0.0f, 0.5f}},
            {"no diffuse: grey", {}, {0.5f, 0.5f, 0.5f, 0.5f}},
        };
        for (SCase const & Case : arrCases)
        {
            // A copy is extended, so the case's own list stays empty for the grey material and can
            // still tell below whether a diffuse was given. With lighting disabled the output is
            // the surface colour itself.
            VDefines arrDefines = Case.m_arrDefines;
            arrDefines.push_back({"XFX_DISABLELIGHTING", "1"});
            SShaderProgram Pixel;
            ASSERT_TRUE(LowerCompile(LowerEffectText("ts_default_phong.fx"), "PS_Default", "ps_3_0", arrDefines, Pixel,
                                     strErrors))
                << Case.m_pcWhat << ": " << strErrors;
            CLowerRun Run(Pixel);
            // Input returns whether the program reads the colour, so this also checks that the
            // grey material has no colour input at all. The two calls after it ignore the result,
            // since an unlit program need not read those inputs.
            EXPECT_EQ(Run.Input(s_u8Col, 0, Colour), !Case.m_arrDefines.empty()) << Case.m_pcWhat;
            Run.Input(s_u8Tex, 0, {0, 0, 1});
            Run.Input(s_u8Tex, 2, {0, 0, 0, 0.5f});
            Run.Constant(6, {0.5f, 1.0f, 0.0f, 1.0f}); // g_ShaderData[0]
            Run.Run();
            EXPECT_EQ(Run.Output(s_u8Col, 0), Case.m_Expected) << Case.m_pcWhat;
        }
    }

    TEST(ShaderLower, ASkinnedVertexSumsFourBonesAndABoneOutsideThePaletteAddsNothing)
    {
        SShaderProgram Program;
        std::string    strErrors;
        ASSERT_TRUE(LowerCompile(LowerEffectText("ts_default_phong.fx"), "VS_Default", "vs_3_0", {{"XFX_SKINNED", "1"}},
                                 Program, strErrors))
            << strErrors;
        VFloat4 const Pos = {0.5f, 1.5f, -1.0f, 1.0f}, Normal = {0.0f, 0.6f, 0.8f};
        // Index 65 is the last bone of the 66 in the palette and 255 lies outside it. The weights
        // are not rescaled, so the stray bone's share of 0.1 is simply lost.
        VFloat4 const Weights = {0.4f, 0.3f, 0.2f, 0.1f}, Indices = {0.0f, 2.0f, 65.0f, 255.0f};
        CLowerRun     Run(Program);
        ASSERT_TRUE(Run.Input(s_u8Pos, 0, Pos));
        ASSERT_TRUE(Run.Input(d3d9::EShaderUsage_BlendWeight, 0, Weights));
        ASSERT_TRUE(Run.Input(d3d9::EShaderUsage_BlendIndices, 0, Indices));
        ASSERT_TRUE(Run.Input(s_u8Nrm, 0, Normal));
        for (TSU32 i = 0; i < 4; ++i)
            Run.Constant(i, s_arrViewProj[i]);
        // Bone b's rows in c33 + 3b, each its own.
        auto const BoneRow = [](TSU32 a_u32Bone, TSU32 a_u32Row)
        {
            // Every bone and row gets different numbers, so fetching a neighbour's row changes the
            // result. Bone 2, row 1 is (1.02, 0.46, 0.1, 1.5).
            TSF32 const b = static_cast<TSF32>(a_u32Bone), r = static_cast<TSF32>(a_u32Row);
            return VFloat4{1.0f + 0.01f * b, 0.5f * r - 0.02f * b, r == 2 ? 1.0f : 0.1f, 0.25f * b + r};
        };
        // Three rows per bone from c33 put the last row of bone 65 in c230, so the whole palette
        // fits into the 256 constants.
        for (TSU32 b = 0; b < 66; ++b)
            for (TSU32 r = 0; r < 3; ++r)
                if (33 + 3 * b + r < 256)
                    Run.Constant(33 + 3 * b + r, BoneRow(b, r));
        Run.Run();
        // Used for both positions and normals: a w of 1 applies the bones' translation and a w of
        // 0 leaves it out.
        auto const Skin = [&](VFloat4 const & a_Value)
        {
            VFloat4 Sum(3, 0.0f);
            for (int k = 0; k < 4; ++k)
            {
                TSU32 const u32Bone = static_cast<TSU32>(Indices[k]);
                // The bone's result starts at zero and stays there for an index of 66 or more, so
                // that bone adds nothing.
                VFloat4     Bone(3, 0.0f);
                if (u32Bone < 66)
                    for (TSU32 r = 0; r < 3; ++r)
                        Bone[r] = Dp4(a_Value, BoneRow(u32Bone, r));
                // The first share starts the sum and the others are added in index order, because
                // the comparison is exact and the order of float additions can change the last
                // bit.
                for (int c = 0; c < 3; ++c)
                    Sum[c] = k == 0 ? Weights[k] * Bone[c] : Sum[c] + Weights[k] * Bone[c];
            }
            return Sum;
        };
        VFloat4 const World = Skin({Pos[0], Pos[1], Pos[2], 1.0f});
        EXPECT_EQ(Run.Output(s_u8Pos, 0), Clip({World[0], World[1], World[2], 1.0f}, s_arrViewProj));
        // The skinned normal is compared as summed, without normalizing. Unlike the unskinned
        // vertex, this one does turn the normal by its matrices.
        EXPECT_EQ(Run.Output(s_u8Tex, 0, 3), Skin({Normal[0], Normal[1], Normal[2], 0.0f}));
        EXPECT_EQ(Run.Output(s_u8Tex, 3, 3), World);
    }

    TEST(ShaderLower, AParticleCornerIsLitPerVertexAndItsPixelFogged)
    {
        std::string const strText = LowerEffectText("ts_particle_2_0.fx");
        SShaderProgram    Vertex, Pixel;
        std::string       strErrors;
        ASSERT_TRUE(LowerCompile(strText, "VS", "vs_2_0",
                                 {{"XFX_AMBIENTLIGHT", "true"}, {"XFX_DIRLIGHT", "true"}, {"XFX_PNTLIGHTCOUNT", "2"}},
                                 Vertex, strErrors))
            << strErrors;
        ASSERT_TRUE(LowerCompile(strText, "PS", "ps_2_0", {{"XFX_FOG", "true"}}, Pixel, strErrors)) << strErrors;
        VFloat4 const Pos = {-0.5f, 0.5f, 0.0f, 1.0f}, Colour = {0.9f, 0.6f, 0.3f, 0.8f};
        VFloat4 const Row0 = {1, 0, 0, 3}, Row1 = {0, 1, 0, 1}, Row2 = {0, 0, 1, -2}, Alpha = {0, 0, 0, 0.5f};
        VFloat4 const Fog = {0, 0.01f, 0, 0}, Camera = {0, 1, 5, 0}, Dir = {0.2f, 0.25f, 0.3f, 0};
        // Only the constant terms are non-zero, so the ambient light is (0.1, 0.2, 0.3) whatever
        // direction it would be evaluated for.
        VFloat4 const SH[3]     = {{0, 0, 0, 0.1f}, {0, 0, 0, 0.2f}, {0, 0, 0, 0.3f}};
        VFloat4 const Lights[4] = {{3, 2, -1, 0.05f}, {1, 0.5f, 0.25f, 0}, {2, 1, -3, 0.1f}, {0.5f, 0.5f, 1, 0}};
        CLowerRun     Run(Vertex);
        ASSERT_TRUE(Run.Input(s_u8Pos, 0, Pos));
        ASSERT_TRUE(Run.Input(s_u8Col, 0, Colour));
        for (TSU32 i = 0; i < 4; ++i)
            Run.Constant(i, s_arrViewProj[i]);
        Run.Constant(11, Camera);
        Run.Constant(30, Fog);
        Run.Constant(31, Row0);
        Run.Constant(32, Row1);
        Run.Constant(33, Row2);
        Run.Constant(34, Alpha);
        for (TSU32 i = 0; i < 3; ++i)
            Run.Constant(35 + i, SH[i]);
        Run.Constant(42, Dir);
        for (TSU32 i = 0; i < 2; ++i)
        {
            Run.Constant(45 + 4 * i, Lights[2 * i]);
            Run.Constant(46 + 4 * i, Lights[2 * i + 1]);
        }
        Run.Run();
        // The corner lands at (2.5, 1.5, -2), which both lights and the fog distance are measured
        // from.
        VFloat4 const World   = {Dp4(Pos, Row0), Dp4(Pos, Row1), Dp4(Pos, Row2), 1.0f};
        VFloat4 const ClipPos = Clip(World, s_arrViewProj);
        VFloat4       Light   = {SH[0][3], SH[1][3], SH[2][3]};
        // The directional light is added whole, with no angle term; the point lights below
        // likewise have a falloff but no Lambert factor.
        for (int c = 0; c < 3; ++c)
            Light[c] = Light[c] + Dir[c];
        for (int i = 0; i < 2; ++i)
        {
            VFloat4 const ToLight = Sub3(Lights[2 * i], World);
            // Both lights are at a squared distance of 1.5 from the corner, giving 1 - 1.5 * 0.05
            // = 0.925 for the first and 0.85 for the second.
            TSF32 const   fReach  = Sat(1.0f - Dp3(ToLight, ToLight) * Lights[2 * i][3]);
            for (int c = 0; c < 3; ++c)
                Light[c] = Light[c] + Lights[2 * i + 1][c] * fReach;
        }
        VFloat4 const ToCamera  = Sub3(World, Camera);
        // The length is taken as the reciprocal of the reciprocal root, not as a square root,
        // since the two can differ in the last bit.
        TSF32 const   fDistance = 1.0f / d3d9::ShaderRsq(Dp3(ToCamera, ToCamera));
        EXPECT_EQ(Run.Output(s_u8Pos, 0), ClipPos);
        // Red comes to 0.9 * 1.65 = 1.485. Values above 1 are expected to leave the vertex stage
        // unclamped and are fed to the pixel below in the same way.
        VFloat4 const VertexColour = {Colour[0] * Light[0], Colour[1] * Light[1], Colour[2] * Light[2],
                                      Colour[3] * Alpha[3]};
        EXPECT_EQ(Run.Output(s_u8Col, 0), VertexColour);
        // The fog factor is clip z times the fog's y: 2.25 * 0.01 = 0.0225. The distance to the
        // camera travels next to it in y.
        VFloat4 const Data = {Sat(ClipPos[2] * Fog[1]), fDistance, 0.0f, 1.0f};
        EXPECT_EQ(Run.Output(s_u8Tex, 0), Data);

        // The pixel: the colour towards the fog colour by the fog factor.
        CLowerRun     PixelRun(Pixel);
        VFloat4 const FogColour = {0.5f, 0.6f, 0.7f, 1.0f};
        ASSERT_TRUE(PixelRun.Input(s_u8Col, 0, VertexColour));
        ASSERT_TRUE(PixelRun.Input(s_u8Tex, 0, Data));
        PixelRun.Constant(3, FogColour);
        PixelRun.Run();
        // Starting from a copy keeps the alpha as it was; fog changes the three colour channels
        // alone.
        VFloat4 Expected = VertexColour;
        for (int c = 0; c < 3; ++c)
            Expected[c] = Data[0] * (FogColour[c] - VertexColour[c]) + VertexColour[c];
        EXPECT_EQ(PixelRun.Output(s_u8Col, 0), Expected);

        // The same pixel written in assembly computes the same bits.
        ID3DXBuffer * pCode    = nullptr;
        // lrp computes t0.x * (c3 - v0) + v0 on xyz, and alpha is moved separately so that fog
        // leaves it alone. The length passed below drops the literal's closing null.
        char const    acText[] = "ps_2_0\ndcl v0\ndcl t0\nlrp r0.xyz, t0.x, c3, v0\nmov r0.w, v0.w\nmov oC0, r0\n";
        ASSERT_EQ(D3DXAssembleShader(acText, sizeof(acText) - 1, nullptr, nullptr, 0, &pCode, nullptr), D3D_OK);
        SShaderProgram Twin;
        ASSERT_TRUE(d3d9::ReadShaderProgram(static_cast<TSU32 const *>(pCode->GetBufferPointer()), Twin, strErrors));
        pCode->Release();
        CLowerRun TwinRun(Twin);
        ASSERT_TRUE(TwinRun.Input(s_u8Col, 0, VertexColour));
        ASSERT_TRUE(TwinRun.Input(s_u8Tex, 0, Data));
        TwinRun.Constant(3, FogColour);
        TwinRun.Run();
        // Comparing the two programs with each other separates a lowering error from a machine
        // error: if both match here but miss the formula, the machine or the formula is at fault.
        EXPECT_EQ(TwinRun.Output(s_u8Col, 0), PixelRun.Output(s_u8Col, 0));
    }

    // The sky dome's grid holds only positions, x and y from -1 to 1 on
    // z = 1, and is drawn with the camera's own view and projection: the
    // grid is the screen at the far plane, and each point shows the sky in
    // the direction the camera sees through it (the inverse projection,
    // c4-c7, and the inverse view, c8-c10). The colours: c31 the sun's
    // light direction, c32 its colour, c33 the sky's, c34 the haze's. The
    // clouds show fully well above the horizon and not at all on it.
    TEST(ShaderLower, TheSkyDomeCoversTheScreenAtTheFarPlaneInTheColourOfTheDirectionSeen)
    {
        SShaderProgram Program;
        std::string    strErrors;
        ASSERT_TRUE(LowerCompile(LowerEffectText("ts_skydome_2_0.fx"), "VS", "vs_2_0", {}, Program, strErrors))
            << strErrors;
        // A projection of 1.5 across and 2 up from 10 to 10,000, inverted:
        // the columns of its inverse.
        TSF32 const   fNear = 10.0f, fDepth = 10000.0f / (10000.0f - fNear);
        VFloat4 const InvProjection[4] = {
            {1.0f / 1.5f, 0, 0, 0}, {0, 0.5f, 0, 0}, {0, 0, 0, 1}, {0, 0, -1.0f / (fDepth * fNear), 1.0f / fNear}};
        VFloat4 const Sky = {0.2f, 0.3f, 0.6f, 1}, Haze = {0.9f, 0.7f, 0.4f, 1}, SunColour = {1.0f, 0.5f, 0.25f, 1};
        // This points towards the sun, while c31 takes the direction its light travels, so it is
        // negated when it is set.
        VFloat4 const ToSun = {0, 0, -1, 0};
        struct SCase
        {
            char const * m_pcWhat;
            VFloat4      m_Right, m_Up, m_Ahead; // the camera's axes in the world
            // The expected colours ignore the eye: the case far from the origin repeats the one
            // before it with another eye and must give the same result.
            VFloat4      m_Eye;
            VFloat4      m_Screen;         // the grid point
            // A negative red marks a case without exact colours, which is then compared loosely
            // with the sky's colour.
            VFloat4      m_Colour;         // rgb and the sun's share
            TSF32        m_fClouds = 0.0f; // how much of the clouds shows
        } const arrCases[] = {
            {"straight up: the sky",
             {1, 0, 0},
             {0, 0, 1},
             {0, 1, 0},
             {0, 0, 0},
             {0, 0, 1, 1},
             {0.2f, 0.3f, 0.6f, 0},
             1.0f},
            {"level, away from the sun: the haze",
             {0, 0, -1},
             {0, 1, 0},
             {1, 0, 0},
             {0, 0, 0},
             {0, 0, 1, 1},
             {0.9f, 0.7f, 0.4f, 0}},
            {"level, into the sun: the sun",
             {-1, 0, 0},
             {0, 1, 0},
             {0, 0, -1},
             {0, 0, 0},
             {0, 0, 1, 1},
             {1.0f, 0.5f, 0.25f, 1}},
            {"the same far from the world's origin",
             {-1, 0, 0},
             {0, 1, 0},
             {0, 0, -1},
             {2500, 300, -4000},
             {0, 0, 1, 1},
             {1.0f, 0.5f, 0.25f, 1}},
            {"a corner of the screen looking up: the sky",
             {1, 0, 0},
             {0, 0, 1},
             {0, 1, 0},
             {100, -20, 3000},
             {-1, 1, 1, 1},
             {-1, 0, 0, 0},
             1.0f},
        };
        for (SCase const & Case : arrCases)
        {
            SCOPED_TRACE(Case.m_pcWhat);
            CLowerRun Run(Program);
            ASSERT_TRUE(Run.Input(s_u8Pos, 0, Case.m_Screen));
            EXPECT_FALSE(Run.Input(s_u8Nrm, 0, {0, 1, 0})) << "the grid's vertices hold a position alone";
            // The view-projection in c0 to c3 is set to values that would move the grid point, so
            // the position check below also proves that it is not applied.
            for (TSU32 i = 0; i < 4; ++i)
            {
                Run.Constant(i, s_arrViewProj[i]);
                Run.Constant(4 + i, InvProjection[i]);
            }
            // The inverse view's columns: its rows are the camera's axes
            // and then the eye.
            for (TSU32 k = 0; k < 3; ++k)
                Run.Constant(8 + k, {Case.m_Right[k], Case.m_Up[k], Case.m_Ahead[k], Case.m_Eye[k]});
            Run.Constant(31, Neg(ToSun));
            Run.Constant(32, SunColour);
            Run.Constant(33, Sky);
            Run.Constant(34, Haze);
            Run.Run();
            EXPECT_EQ(Run.Output(s_u8Pos, 0), (VFloat4{Case.m_Screen[0], Case.m_Screen[1], 1.0f, 1.0f}))
                << "the grid point, at the far plane";
            VFloat4 const Colour = Run.Output(s_u8Tex, 0);
            ASSERT_EQ(Colour.size(), 4u);
            VFloat4 const Clouds = Run.Output(s_u8Tex, 1);
            ASSERT_EQ(Clouds.size(), 4u);
            EXPECT_NEAR(Clouds[2], Case.m_fClouds, 1e-5f) << "the clouds' share";
            // The corner (-1, 1) unprojects to about (-0.667, 0.5, 1) in view space, which this
            // camera turns into the world direction (-0.667, 1, 0.5). That is well above the
            // horizon but not straight up, hence the wider tolerance.
            if (Case.m_Colour[0] < 0.0f)
            {
                // Up and a little aside, away from the sun: nearly the sky.
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(Colour[c], Sky[c], 0.02f) << "channel " << c;
                EXPECT_EQ(Colour[3], 0.0f);
                continue;
            }
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(Colour[c], Case.m_Colour[c], 1e-5f) << "channel " << c;
        }

        // The pixel stage: the direction's colour, under the clouds of the
        // weather's thickness (pixel c6.w) where the layers are dense, as
        // much of them as shows there; the magenta error image of a layer
        // without an image is no cloud. The clouds darken by half the least
        // cloud around them (the absorption image's four sides); a missing
        // absorption image (magenta) darkens nothing.
        struct SCloudCase
        {
            // The clouds are blended over the sky by thickness times share. Dense and fully shown,
            // red is 0.2 + 0.5 * (0.8 - 0.2) = 0.5; half shown it is 0.2 + 0.25 * 0.6 = 0.35. With
            // one side at 0.5 the least cloud is 0.5, so the cloud colour is darkened to 0.75 of
            // itself and red becomes 0.2 + 0.5 * (0.6 - 0.2) = 0.4.
            char const * m_pcWhat;
            char const * m_pcClouds;
            TSF32        m_fShows;
            char const * m_pcAround; // null: no absorption input
            VFloat4      m_Colour;
        } const arrClouds[] = {
            {"no cloud image", "float4(1, 0, 1, 1)", 1.0f, nullptr, {0.2f, 0.3f, 0.6f, 1}},
            {"a dense grey layer", "float4(1, 1, 1, 1)", 1.0f, nullptr, {0.5f, 0.5f, 0.6f, 1}},
            {"a clear layer", "float4(0, 0, 0, 1)", 1.0f, nullptr, {0.2f, 0.3f, 0.6f, 1}},
            {"a dense layer, half shown", "float4(1, 1, 1, 1)", 0.5f, nullptr, {0.35f, 0.4f, 0.6f, 1}},
            {"a dense layer on the horizon", "float4(1, 1, 1, 1)", 0.0f, nullptr, {0.2f, 0.3f, 0.6f, 1}},
            {"no absorption image", "float4(1, 1, 1, 1)", 1.0f, "float4(1, 0, 1, 1)", {0.5f, 0.5f, 0.6f, 1}},
            {"cloud all around", "float4(1, 1, 1, 1)", 1.0f, "float4(1, 1, 1, 1)", {0.3f, 0.325f, 0.45f, 1}},
            {"one clearer side", "float4(1, 1, 1, 1)", 1.0f, "float4(1, 1, 0.5f, 1)", {0.4f, 0.4125f, 0.525f, 1}},
        };
        for (SCloudCase const & Case : arrClouds)
        {
            SCOPED_TRACE(Case.m_pcWhat);
            SShaderProgram Pixel;
            // The cloud and absorption images are replaced by constant expressions, so each case
            // is a compile of its own and needs no textures.
            VDefines       arrDefines = {{"XFX_PS_CLOUDS", Case.m_pcClouds}};
            // A null leaves the define out altogether, which selects the program without
            // absorption; an empty define would still count as defined.
            if (Case.m_pcAround)
                arrDefines.push_back({"XFX_PS_ABSORBATION", Case.m_pcAround});
            ASSERT_TRUE(
                LowerCompile(LowerEffectText("ts_skydome_2_0.fx"), "PS", "ps_2_0", arrDefines, Pixel, strErrors))
                << strErrors;
            CLowerRun Run(Pixel);
            ASSERT_TRUE(Run.Input(s_u8Tex, 0, Sky));
            // The share of the clouds is read from z, the component in which the vertex stage
            // writes it.
            ASSERT_TRUE(Run.Input(s_u8Tex, 1, {0.0f, 0.0f, Case.m_fShows, 0.0f}));
            // Clouds of (0.8, 0.7, 0.6) at half thickness.
            Run.Constant(6, {0.8f, 0.7f, 0.6f, 0.5f});
            Run.Run();
            VFloat4 const Colour = Run.Output(s_u8Col, 0);
            ASSERT_EQ(Colour.size(), 4u);
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(Colour[c], Case.m_Colour[c], 1e-5f) << "channel " << c;
        }
    }

    TEST(ShaderLower, DepthPassesDivideByWAndLightStreaksFadeBySine)
    {
        std::string const strPhong = LowerEffectText("ts_default_phong.fx");
        for (bool const bVariance : {false, true})
        {
            SShaderProgram Program;
            std::string    strErrors;
            VDefines       arrDefines;
            if (bVariance)
                arrDefines.push_back({"XFX_VARIANCESHADOWMAP", "1"});
            ASSERT_TRUE(LowerCompile(strPhong, "PS_DefaultZPass", "ps_3_0", arrDefines, Program, strErrors))
                << strErrors;
            CLowerRun Run(Program);
            ASSERT_TRUE(Run.Input(s_u8Tex, 0, {0, 0, 3.0f, 7.0f}));
            Run.Run();
            // Written as a product with the reciprocal, since 3 / 7 computed directly may round
            // differently. The variance variant stores the depth and its square; the plain one
            // repeats the depth in all three channels.
            TSF32 const fDepth = 3.0f * (1.0f / 7.0f);
            EXPECT_EQ(Run.Output(s_u8Col, 0),
                      bVariance ? (VFloat4{fDepth, fDepth * fDepth, 0, 1}) : (VFloat4{fDepth, fDepth, fDepth, 1}))
                << bVariance;
        }

        SShaderProgram Streaks;
        std::string    strErrors;
        ASSERT_TRUE(LowerCompile(LowerEffectText("ts_lightstreaks_2_0.fx"), "VS", "vs_2_0",
                                 {{"XFX_PNTLIGHT", "true"}, {"XFX_RANDOMFADE", "true"}}, Streaks, strErrors))
            << strErrors;
        VFloat4 const Pos = {1, 2, 3, 1}, Colour = {0.5f, 0.25f, 1.0f, 0.75f}, Uv = {0.5f, 0.125f};
        // Light 1 away in x and z gives a squared distance of 2 and a reach of 1 - 2 * 0.2 = 0.6.
        // Wave holds the frequency in x and the phase in y.
        VFloat4 const Light = {2, 2, 2, 0.2f}, Diffuse = {1, 0.5f, 0.25f, 0}, Wave = {3.0f, 0.7f, 0, 0};
        CLowerRun     Run(Streaks);
        ASSERT_TRUE(Run.Input(s_u8Pos, 0, Pos));
        ASSERT_TRUE(Run.Input(s_u8Col, 0, Colour));
        ASSERT_TRUE(Run.Input(s_u8Tex, 0, Uv));
        for (TSU32 i = 0; i < 4; ++i)
            Run.Constant(i, s_arrViewProj[i]);
        // Identity rows leave the world point equal to the vertex position, which keeps the light
        // and fade arithmetic easy to follow.
        Run.Constant(31, {1, 0, 0, 0});
        Run.Constant(32, {0, 1, 0, 0});
        Run.Constant(33, {0, 0, 1, 0});
        Run.Constant(37, Light);
        Run.Constant(38, Diffuse);
        Run.Constant(42, Wave);
        Run.Run();
        VFloat4 const World   = {Dp4(Pos, {1, 0, 0, 0}), Dp4(Pos, {0, 1, 0, 0}), Dp4(Pos, {0, 0, 1, 0}), 1.0f};
        VFloat4 const ToLight = Sub3(Light, World);
        TSF32 const   fReach  = Sat(1.0f - Dp3(ToLight, ToLight) * Light[3]);
        // The sine is mapped from -1..1 to 0..1 and scales alpha alone. Here its argument is 0.7 +
        // 0.125 * 3 = 1.075.
        TSF32 const   fFade   = 0.5f + 0.5f * d3d9::ShaderSin(Wave[1] + Uv[1] * Wave[0]);
        // The diffuse is multiplied by the reach before the vertex colour. The brackets keep that
        // grouping, because multiplying in another order may round differently.
        EXPECT_EQ(Run.Output(s_u8Col, 0), (VFloat4{Colour[0] * (Diffuse[0] * fReach), Colour[1] * (Diffuse[1] * fReach),
                                                   Colour[2] * (Diffuse[2] * fReach), Colour[3] * fFade}));
        EXPECT_EQ(Run.Output(s_u8Tex, 0, 2), Uv);
    }

    TEST(ShaderLower, WhatTheMachineCannotRunIsAnErrorOfItsLine)
    {
        struct SCase
        {
            char const * m_pcName;
            char const * m_pcProfile;
            char const * m_pcSource;
            char const * m_pcError;
        };
        // Lines in the messages count from 1 within the source text: in the first case the call to
        // asin stands on the third line. The last case expects no position, since its message is
        // matched by the text alone.
        SCase const arrCases[] = {
            {"an intrinsic without code", "vs_2_0",
             "float4 main(float4 p : POSITION) : POSITION\n{\n return asin(p);\n}",
             "(source)(3): error: intrinsic 'asin' cannot be lowered"},
            {"a loop that does not unroll", "vs_2_0",
             "float4 n;\nfloat4 main(float4 p : POSITION) : POSITION\n{\n for (int i = 0; i < n.x; ++i) p += 1;\n "
             "return p;\n}",
             "(source)(4): error: the loop cannot be unrolled"},
            {"a run-time index in a pixel shader", "ps_2_0",
             "float4 a[4];\nfloat4 main(float4 t : TEXCOORD0) : COLOR\n{\n return a[(int)t.x];\n}",
             "(source)(4): error: a run-time index into a uniform array cannot be lowered in a pixel shader"},
            {"a break under a run-time condition", "vs_2_0",
             "float4 main(float4 p : POSITION) : POSITION\n{\n for (int i = 0; i < 4; ++i)\n {\n if (p.x > 0) break;\n "
             "p += 1;\n }\n return p;\n}",
             "(source)(5): error: a break or continue under a run-time condition cannot be lowered"},
            {"an unknown semantic", "vs_2_0", "float4 main(float4 p : WIBBLE) : POSITION\n{\n return p;\n}",
             "input semantic 'WIBBLE' cannot be lowered"},
        };
        for (SCase const & Case : arrCases)
        {
            SShaderProgram Program;
            std::string    strErrors;
            EXPECT_FALSE(LowerCompile(Case.m_pcSource, "main", Case.m_pcProfile, {}, Program, strErrors))
                << Case.m_pcName;
            // The expected text is searched for within the errors, so further messages around it
            // do not fail the case.
            EXPECT_NE(strErrors.find(Case.m_pcError), std::string::npos) << Case.m_pcName << ": " << strErrors;
        }
    }

    TEST(ShaderLower, LoopsUnrollBranchesRunPerLaneAndFunctionsReturnEarly)
    {
        // Each vertex's x picks its path; the loop's counter indexes the constants.
        std::string const strSource = "float4 k[4];\n"
                                      "float Pick(float x) { if (x > 1) return 10; if (x > 0) return 20; return 30; }\n"
                                      "float4 main(float4 p : POSITION) : POSITION\n"
                                      "{\n"
                                      " float4 s = 0;\n"
                                      " for (int i = 0; i < 4; i++) { if (i == 3) break; s += k[i]; }\n"
                                      " float f = Pick(p.x);\n"
                                      " if (p.x < 0) s.y = -1; else { s.z = f; }\n"
                                      " return float4(s.x, s.y, s.z, f);\n"
                                      "}\n";
        SShaderProgram    Program;
        std::string       strErrors;
        ASSERT_TRUE(LowerCompile(strSource, "main", "vs_2_0", {}, Program, strErrors)) << strErrors;
        // The machine is driven directly because CLowerRun runs a single vertex, while this test
        // needs three that take different paths in one call.
        d3d9::CShaderMachine Machine(Program);
        // The first three constants sum to (111, 222, 333, 444). The loop must stop before the
        // fourth, which would make x 1111. Its break depends on the counter alone and so can be
        // decided while unrolling.
        TSF32 const          arrK[] = {1, 2, 3, 4, 10, 20, 30, 40, 100, 200, 300, 400, 1000, 2000, 3000, 4000};
        Machine.SetConstantsF(arrK, 4);
        TSU32 const        u32In = Program.InputRegisters(), u32Out = Program.OutputRegisters();
        // Vertices are stored one after another with all their registers, four floats each, which
        // is the offset both the input loop and Out compute.
        std::vector<TSF32> arrIn(3 * u32In * 4, 0.0f), arrOut(3 * u32Out * 4, 0.0f);
        // 2 returns from the first test in Pick with 10, 0.5 from the second with 20, and -1 falls
        // through to 30.
        TSF32 const        arrX[] = {2.0f, 0.5f, -1.0f};
        for (TSU32 v = 0; v < 3; ++v)
            arrIn[(v * u32In + static_cast<TSU32>(Program.FindInput(s_u8Pos, 0))) * 4] = arrX[v];
        Machine.RunVertices(3, arrIn.data(), arrOut.data());
        TSI32 const iPos = Program.FindOutput(s_u8Pos, 0);
        auto const  Out  = [&](TSU32 v)
        { return VFloat4(&arrOut[(v * u32Out + iPos) * 4], &arrOut[(v * u32Out + iPos) * 4] + 4); };
        // The first two vertices take the else branch, which puts the picked value in z. The third
        // takes the other branch, so y becomes -1 and z keeps its sum of 333. A branch leaking
        // into another lane would show up in one of these.
        EXPECT_EQ(Out(0), (VFloat4{111, 222, 10, 10}));
        EXPECT_EQ(Out(1), (VFloat4{111, 222, 20, 20}));
        EXPECT_EQ(Out(2), (VFloat4{111, -1, 333, 30}));
    }
} // namespace
