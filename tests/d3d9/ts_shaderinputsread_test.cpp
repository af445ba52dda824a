// Which input components a program reads: what each operation takes of its
// sources (by write mask, dot product, lookup, matrix rows and relative
// reads), and on the sample's own pixel programs that a component counted
// as unread changes no output bit when it changes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <random>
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

    // Turns assembler text into code and the code into a program. A failure of either step gives
    // false, and the message in strError is dropped.
    bool Assemble(std::string const & a_strText, SShaderProgram & a_Program)
    {
        ID3DXBuffer * pCode = nullptr;
        if (FAILED(D3DXAssembleShader(a_strText.data(), static_cast<TSU32>(a_strText.size()), nullptr, nullptr, 0,
                                      &pCode, nullptr)))
            return false;
        std::string strError;
        bool const  bRead =
            d3d9::ReadShaderProgram(static_cast<TSU32 const *>(pCode->GetBufferPointer()), a_Program, strError);
        // Released whether or not the read succeeded. The tests use a_Program after this point, so
        // it must not depend on the buffer.
        pCode->Release();
        return bRead;
    }

    // Compiles one pixel entry of a sample effect file as ps_3_0, with the defines as macros and
    // no include handler. A file that cannot be opened shows up as empty text and gives false.
    bool CompileSample(SShaderProgram & a_Program, char const * a_pcFile, char const * a_pcEntry,
                       std::vector<std::pair<char const *, char const *>> const & a_arrDefines)
    {
        std::ifstream      File(std::string(KALDER_SAMPLE_DATA) + "/common/effects/" + a_pcFile, std::ios::binary);
        std::ostringstream Text;
        Text << File.rdbuf();
        std::string const      strText = Text.str();
        std::vector<D3DXMACRO> arrMacros;
        for (auto const & [pcName, pcValue] : a_arrDefines)
            arrMacros.push_back({pcName, pcValue});
        // The null pair ends the macro list; without it the compiler would read on past the
        // vector.
        arrMacros.push_back({nullptr, nullptr});
        ID3DXBuffer * pCode = nullptr;
        if (strText.empty() ||
            FAILED(D3DXCompileShader(strText.data(), static_cast<TSU32>(strText.size()), arrMacros.data(), nullptr,
                                     a_pcEntry, "ps_3_0", 0, &pCode, nullptr, nullptr)))
            return false;
        std::string strError;
        bool const  bRead =
            d3d9::ReadShaderProgram(static_cast<TSU32 const *>(pCode->GetBufferPointer()), a_Program, strError);
        pCode->Release();
        return bRead;
    }
} // namespace

TEST(ShaderInputsRead, EachOperationTakesWhatItUsesOfItsSources)
{
    // A pixel program of four texture coordinate inputs around one
    // instruction, and the components it reads of v0 to v3.
    struct SCase
    {
        char const * m_pcCode;
        // One mask for each of v0 to v3: x is bit 0, y bit 1, z bit 2, w bit 3.
        TSU8         m_arrRead[4];
    };
    // The mask follows the swizzle of the components written: mov r0.xy, v0.wzyx takes w and z,
    // 0x8 + 0x4 = 0xC. A dp3 takes three source components whatever it writes, so v1.wwww gives
    // 0x8, and dp4 with v0.xxyy gives 0x3. The matrix form m3x3 names v1 but reads three rows, v1
    // to v3. Some operations are counted as the whole register: dsx r0.x, v2 gives 0xF although
    // only x is written.
    SCase const arrCases[] = {
        {"mov oC0, c0", {0, 0, 0, 0}},
        {"mov r0.x, v0.y\nmov oC0, r0", {0x2, 0, 0, 0}},
        {"mov r0.xy, v0.wzyx\nmov oC0, r0", {0xC, 0, 0, 0}},
        {"mul r0.x, v0.y, v1.z\nmov oC0, r0", {0x2, 0x4, 0, 0}},
        {"mad r0.yz, v0, v1.x, v2\nmov oC0, r0", {0x6, 0x1, 0x6, 0}},
        {"cmp r0.w, v0, v1, v2.x\nmov oC0, r0", {0x8, 0x8, 0x1, 0}},
        {"dp3 r0, v0, v1.wwww\nmov oC0, r0", {0x7, 0x8, 0, 0}},
        {"dp4 r0, v0.xxyy, v1\nmov oC0, r0", {0x3, 0xF, 0, 0}},
        {"dp2add r0.x, v0, v1, v2.w\nmov oC0, r0", {0x3, 0x3, 0x8, 0}},
        {"rcp r0, v0.z\nmov oC0, r0", {0x4, 0, 0, 0}},
        {"pow r0, v0.y, v1.w\nmov oC0, r0", {0x2, 0x8, 0, 0}},
        {"nrm r0.xyz, v0\nmov oC0, r0", {0x7, 0, 0, 0}},
        {"nrm r0, v0\nmov oC0, r0", {0xF, 0, 0, 0}},
        {"crs r0.xyz, v0, v1\nmov oC0, r0", {0x7, 0x7, 0, 0}},
        {"texld r0, v0, s0\nmov oC0, r0", {0xF, 0, 0, 0}},
        {"texldp r0, v1.xyyy, s0\nmov oC0, r0", {0, 0x3, 0, 0}},
        {"dsx r0.x, v2\nmov oC0, r0", {0, 0, 0xF, 0}},
        {"texkill v3.xz\nmov oC0, c0", {0, 0, 0, 0x5}},
        {"m3x3 r0.xyz, c0, v1\nmov oC0, r0", {0, 0xF, 0xF, 0xF}},
        {"if_gt v2.y, c0.x\nmov r0, c1\nelse\nmov r0, c2\nendif\nmov oC0, r0", {0, 0, 0x2, 0}},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcCode);
        std::string const strText = std::string("ps_3_0\ndcl_texcoord0 v0\ndcl_texcoord1 v1\ndcl_texcoord2 "
                                                "v2\ndcl_texcoord3 v3\ndcl_2d s0\n") +
                                    Case.m_pcCode + "\n";
        SShaderProgram Program;
        ASSERT_TRUE(Assemble(strText, Program));
        TSU8 arrRead[d3d9::g_u32ShaderMaxIO];
        // The filler 0x55 is a value that no case expects, so an entry the function leaves
        // unwritten is caught.
        std::memset(arrRead, 0x55, sizeof(arrRead));
        d3d9::ShaderInputsRead(Program, arrRead);
        for (TSU32 r = 0; r < 4; ++r)
            EXPECT_EQ(arrRead[r], Case.m_arrRead[r]) << "v" << r;
        // Registers beyond the four declared ones have to be set to 0, not left alone.
        for (TSU32 r = 4; r < d3d9::g_u32ShaderMaxIO; ++r)
            EXPECT_EQ(arrRead[r], 0) << "v" << r;
    }

    // A relative read may read any component of any register.
    SShaderProgram Relative;
    // The loop runs twice with aL at 0 and 1, so only v0.y and v1.y are really read. The answer
    // does not follow the loop values: all components of all registers are expected as read.
    ASSERT_TRUE(Assemble("ps_3_0\ndcl_texcoord0 v0\ndcl_texcoord1 v1\ndefi i0, 2, 0, 1, 0\nmov r0, c0\n"
                         "loop aL, i0\nadd r0.x, r0, v[aL].y\nendloop\nmov oC0, r0\n",
                         Relative));
    TSU8 arrRead[d3d9::g_u32ShaderMaxIO];
    d3d9::ShaderInputsRead(Relative, arrRead);
    for (TSU32 r = 0; r < d3d9::g_u32ShaderMaxIO; ++r)
        EXPECT_EQ(arrRead[r], 0xF) << "v" << r;
}

TEST(ShaderInputsRead, AComponentCountedUnreadChangesNoResult)
{
    // The sample's pixel programs that the frame draws most: the default
    // material in three forms, the shadow mask, the sky and the bloom's
    // passes; each run on the same inputs twice, the components counted
    // as unread different (NaN the second time), by the general run and
    // by the fixed paths.
    struct SProgram
    {
        char const *                                       m_pcFile;
        char const *                                       m_pcEntry;
        std::vector<std::pair<char const *, char const *>> m_arrDefines;
    };
    std::vector<SProgram> const arrPrograms = {
        {"ts_default_phong.fx",
         "PS_Default",
         {{"XFX_DIRLIGHT", "true"},
          {"XFX_AMBIENTLIGHT", "1"},
          {"XFX_PNTLIGHTCOUNT", "2"},
          {"XFX_VS_TEX0", "XFX_VS_INPUT_TEX0"},
          {"XFX_PS_DIFFUSE", "(tex2D( g_SamplerData[0], XFX_PS_TEX0 )).rgb"},
          {"XFX_PS_SELFILLUMINATION", "(g_ShaderData[0]).rgb"}}},
        {"ts_default_phong.fx",
         "PS_Default",
         {{"XFX_DIRLIGHT", "1"},
          {"XFX_AMBIENTLIGHT", "1"},
          {"XFX_PS_DIFFUSE", "tex2D(g_SamplerData[0], In.vTexCoord).xyz"}}},
        {"ts_default_phong.fx",
         "PS_Default",
         {{"XFX_PNTLIGHTCOUNT", "1"}, {"XFX_PS_DIFFUSE", "XFX_PS_VERTEXCOLOR.rgb"}}},
        {"post_SSM.fx", "DSSMPS", {}},
        {"ts_skydome_2_0.fx", "PS", {{"XFX_SUN_OCCLUSION_BILLBOARD", "1"}}},
        {"post_bloom.fx", "BrightPassPS", {}},
        {"post_bloom.fx", "BlurPS", {}},
    };
    // A 2D map of float texels for every sampler.
    std::vector<TSF32>                    arrTexels(16 * 16 * 4);
    // The fixed seed makes a failure repeatable.
    std::mt19937                          Random(7);
    std::uniform_real_distribution<TSF32> Unit(0.0f, 1.0f), Wide(-2.0f, 2.0f);
    for (TSF32 & f : arrTexels)
        f = Unit(Random);
    d3d9::SShaderTexture Texture;
    Texture.m_u32Format = 116; // D3DFMT_A32B32G32R32F
    Texture.m_u32Levels = 1;
    // A texel is four floats, 16 bytes: a row is 16 * 16 = 256 bytes and the level 4096. Only a
    // pointer is stored, so arrTexels must outlive each run.
    Texture.m_arrLevels.push_back({16, 16, 1, 16 * 16, 16 * 16 * 16, reinterpret_cast<TSU8 const *>(arrTexels.data())});
    d3d9::SShaderSampler Sampler;
    Sampler.m_pTexture     = &Texture;
    Sampler.m_arrStates[5] = Sampler.m_arrStates[6] = 2; // bilinear
    std::vector<TSF32> arrConstants(4 * 256);
    for (TSF32 & f : arrConstants)
        f = Wide(Random);
    // The switch lies outside any machine and outlasts this test, so its value is kept to be put
    // back at the end.
    bool const bBefore = d3d9::AreShaderFixedPathsOn();
    for (SProgram const & P : arrPrograms)
    {
        SCOPED_TRACE(std::string(P.m_pcFile) + " " + P.m_pcEntry);
        SShaderProgram Program;
        ASSERT_TRUE(CompileSample(Program, P.m_pcFile, P.m_pcEntry, P.m_arrDefines));
        TSU8 arrRead[d3d9::g_u32ShaderMaxIO];
        d3d9::ShaderInputsRead(Program, arrRead);
        TSU32 const        u32Registers = Program.InputRegisters(), u32Quads = 24, u32Lanes = 4 * u32Quads;
        // Ordered by lane, then register, then component, with 24 quads of 4 lanes giving 96
        // lanes.
        std::vector<TSF32> arrInputs(static_cast<std::size_t>(u32Lanes) * u32Registers * 4);
        for (TSF32 & f : arrInputs)
            f = Wide(Random);
        std::vector<TSF32> arrChanged = arrInputs;
        TSU32              u32Unread  = 0;
        for (std::size_t i = 0; i < arrChanged.size(); ++i)
        {
            // With 3 registers, i = 29 gives i / 4 = 7, so register 1 of lane 2, and component 29
            // % 4 = 1, which is y.
            TSU32 const r = static_cast<TSU32>(i / 4 % u32Registers), c = static_cast<TSU32>(i % 4);
            if (!(arrRead[r] & (1u << c)))
            {
                // Odd lanes get NaN, even lanes a number between -200 and 200, so each quad holds
                // both kinds. NaN spreads through arithmetic, while a large number can also flip a
                // comparison.
                arrChanged[i] = (i / 4 / u32Registers) % 2 ? std::nanf("") : Wide(Random) * 100.0f;
                ++u32Unread;
            }
        }
        for (bool const bFixed : {false, true})
        {
            // Set before the machine is built, so that building and running see the same setting.
            d3d9::SetShaderFixedPaths(bFixed);
            std::vector<TSF32> arrOut[2];
            // Held as char because a vector of bool packs its bits and has no bool array to hand
            // to RunQuads.
            std::vector<char>  arrKilled[2];
            for (TSU32 m = 0; m < 2; ++m)
            {
                // A new machine for each run, so that no register left from the first can reach
                // the second; the inputs are the only difference.
                d3d9::CShaderMachine Machine(Program);
                Machine.SetConstantsF(arrConstants.data(), 256);
                for (TSU32 s = 0; s < d3d9::g_u32ShaderSamplers; ++s)
                    Machine.SetSampler(s, Sampler);
                // At least one output register is allotted, so the buffers are not empty even if
                // the program reports none.
                TSU32 const u32Out = std::max(1u, Program.OutputRegisters());
                arrOut[m].assign(static_cast<std::size_t>(u32Lanes) * u32Out * 4, 0.0f);
                arrKilled[m].assign(u32Lanes, 0);
                Machine.RunQuads(u32Quads, (m == 0 ? arrInputs : arrChanged).data(), arrOut[m].data(), nullptr, nullptr,
                                 reinterpret_cast<bool *>(arrKilled[m].data()));
            }
            EXPECT_EQ(arrKilled[0], arrKilled[1]);
            long iFirst = -1;
            // Two NaNs count as equal whatever their bits. All other values are compared bit for
            // bit, so 0.0 and -0.0 differ, and the search stops at the first mismatch.
            for (std::size_t i = 0; i < arrOut[0].size() && iFirst < 0; ++i)
                if (!(std::isnan(arrOut[0][i]) && std::isnan(arrOut[1][i])) &&
                    std::memcmp(&arrOut[0][i], &arrOut[1][i], sizeof(TSF32)) != 0)
                    iFirst = static_cast<long>(i);
            EXPECT_EQ(iFirst, -1) << (bFixed ? "fixed paths" : "general run") << ": the first output that differs";
        }
        // The materials leave some of their inputs unread, or the check
        // proves little.
        if (std::string(P.m_pcFile) == "ts_default_phong.fx")
            EXPECT_GT(u32Unread, 0u);
    }
    d3d9::SetShaderFixedPaths(bBefore);
}
