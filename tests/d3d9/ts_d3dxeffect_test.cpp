/*
 * Drives an effect compiler and runtime through the D3DX interfaces, from effect text to compiled
 * bytes and on to the states and constants a pass sends. The helper Compile needs no device; its
 * bytes feed the tests that read, damage or load the compiled form. The fixture builds an effect
 * from g_pcEffect on the test device before a test body and expects the last reference to go in
 * TearDown. CRecordingManager takes the device's place as receiver of states, so that calls can be
 * compared by order, number and value. Effects are run in the order Begin, BeginPass,
 * CommitChanges if wanted, EndPass, End. Many expected counts and indices follow from the wording
 * of g_pcEffect, so an edit there has to be carried into the tests that use it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/d3d9/ts_d3dxeffect.h"
#include "platform/d3d9/ts_d3dxeffectdata.h"
#include "ts_d3d9testing.h"

namespace
{
    // An effect that uses every part of the language: parameters with
    // semantics, annotations and initial values, a texture and a sampler of
    // it, two techniques, render states by name and number, and compiled
    // shaders.
    char const * const g_pcEffect = R"(
float4x4 WorldViewProj : WORLDVIEWPROJECTION < string UIName = "wvp"; >;
float4   Tint : DIFFUSE = {1, 0.5, 0.25, 1};
float    Fade < float UIMin = -1.5; int Steps = 3; > = 0.75;
int      Count = 2;
bool     Lit = true;
float4   Weights[3];
texture  BaseMap;
sampler2D BaseSampler = sampler_state { Texture = <BaseMap>; MinFilter = Linear; AddressU = Clamp; };
static float Hidden = 2;

struct VS_OUT { float4 pos : POSITION; float2 uv : TEXCOORD0; };

VS_OUT MainVS(float4 pos : POSITION, float2 uv : TEXCOORD0)
{
    VS_OUT o;
    o.pos = mul(pos, WorldViewProj);
    o.uv  = uv * Fade;
    return o;
}

float4 MainPS(float2 uv : TEXCOORD0) : COLOR
{
    return tex2D(BaseSampler, uv) * Tint;
}

technique Blend < string Group = "fx"; >
{
    pass Base
    {
        AlphaBlendEnable = true;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
        CullMode = None;
        VertexShader = compile vs_2_0 MainVS();
        PixelShader = compile ps_2_0 MainPS();
    }
    pass Glow < float Strength = 2; >
    {
        ZWriteEnable = false;
        ColorWriteEnable = Red | Green | 4;
        FogStart = 10;
        PixelShader = NULL;
    }
}

technique Plain
{
    pass { ZFunc = LessEqual; StencilRef = 0x10; }
}
)";

    // Outcome of both compiler steps together: the result is that of the last step that ran, the
    // text is what the steps reported, joined.
    struct SCompiled
    {
        HRESULT     m_Result = E_FAIL;
        std::string m_strErrors;
    };

    // Takes over the caller's reference: the buffer is released here, so the pointer must not be
    // used afterwards. A null buffer, as when there was nothing to report, gives an empty string.
    std::string TextOf(ID3DXBuffer * a_pBuffer)
    {
        if (!a_pBuffer)
            return std::string();
        // The copy has to be made before Release, because the characters belong to the buffer. It
        // stops at the first zero byte and does not ask for the buffer's size.
        std::string strText(static_cast<char const *>(a_pBuffer->GetBufferPointer()));
        a_pBuffer->Release();
        return strText;
    }

    // The parse and compile of text without a device.
    SCompiled Compile(std::string const & a_strText, std::vector<TSU8> * a_pBytes = nullptr)
    {
        // Two steps run in turn: the first parses the text and hands out a compiler object, the
        // second turns that object into the bytes of the effect. A failure of the first ends the
        // function early with a_pBytes untouched.
        SCompiled             Compiled;
        ID3DXEffectCompiler * pCompiler = nullptr;
        ID3DXBuffer *         pErrors   = nullptr;
        // The size is passed along with the pointer, so a zero byte inside a_strText reaches the
        // parser together with what follows it. The test with a terminator in the middle of the
        // text depends on this.
        Compiled.m_Result = D3DXCreateEffectCompiler(a_strText.c_str(), static_cast<TSU32>(a_strText.size()), nullptr,
                                                     nullptr, 0, &pCompiler, &pErrors);
        Compiled.m_strErrors = TextOf(pErrors);
        if (FAILED(Compiled.m_Result))
        {
            // A refused parse must hand out no compiler object; that is also why the early return
            // has nothing to release.
            EXPECT_EQ(pCompiler, nullptr);
            return Compiled;
        }
        ID3DXBuffer * pEffect = nullptr;
        Compiled.m_Result     = pCompiler->CompileEffect(0, &pEffect, &pErrors);
        // Appended, not assigned, so that messages of the parse stay in front of those of the
        // compile.
        Compiled.m_strErrors += TextOf(pErrors);
        pCompiler->Release();
        // Decided by the buffer and not by the result: if no effect was made, a_pBytes keeps
        // whatever the caller had in it.
        if (pEffect)
        {
            if (a_pBytes)
            {
                TSU8 const * pBytes = static_cast<TSU8 const *>(pEffect->GetBufferPointer());
                // The bytes are copied out because the buffer goes a few lines later. An assign
                // replaces earlier contents, so one vector can be used for several compiles.
                a_pBytes->assign(pBytes, pBytes + pEffect->GetBufferSize());
            }
            pEffect->Release();
        }
        return Compiled;
    }

    // Each text has one mistake and must fail with E_FAIL and a message that holds the expected
    // words. Line numbers count from 1 and name the place where the parser notices the mistake,
    // which may lie after the place where it was made.
    TEST(D3DXEffectCompiler, BadEffectsAreRefusedWithTheLineAndTheReason)
    {
        struct SCase
        {
            char const * m_pcText;
            // Looked up as a part of the whole error text, so an entry that leaves out the
            // "(source)(n)" prefix accepts the message on whatever line it is reported.
            char const * m_pcError;
        };
        SCase const arrCases[] = {
            {"technique T\n{\n pass P { Sideways = 1; }\n}", "(source)(3): error: unknown state 'Sideways'"},
            {"technique T { pass P {\n\n CullMode = Backwards; } }",
             "(source)(3): error: unknown value 'Backwards' for state 'CullMode'"},
            {"float4 Colour;\nfloat Fade;\n", "(source)(3): error: the effect has no technique"},
            {"technique T { pass P {\n ZEnable = true\n } }",
             "(source)(3): error: syntax error: unexpected '}', ';' expected"},
            {"technique T { pass P { ZEnable = true; }",
             "error: syntax error: unexpected end of the effect, 'pass' expected"},
            {"technique Empty\n{\n}", "(source)(1): error: technique 'Empty' has no pass"},
            {"technique T { pass P {\n VertexShader = compile vs_2_0 Missing(); } }",
             "(source)(2): error: undeclared function 'Missing'"},
            {"float4 f() : COLOR { return 0; }\ntechnique T { pass P { VertexShader = compile ps_2_0 f(); } }",
             "(source)(2): error: profile 'ps_2_0' cannot make a vertex shader"},
            {"Widget w;\ntechnique T { pass P { } }", "(source)(1): error: unsupported parameter type 'Widget'"},
            {"float4 c = {1, 2, 3};\ntechnique T { pass P { } }",
             "(source)(1): error: initializer of 'c' has 3 values, 4 expected"},
            {"sampler2D s = sampler_state { Texture = <Nowhere>; };\ntechnique T { pass P { } }",
             "(source)(1): error: undeclared texture 'Nowhere'"},
            {"technique T { pass P { StencilRef = 1.5; } }", "error: state 'StencilRef' takes an integer"},
            {"string s = \"open\ntechnique T { pass P { } }",
             "(source)(1): error: string runs past the end of its line"},
            {"float a;\nfloat a;\ntechnique T { pass P { } }", "(source)(2): error: parameter 'a' declared twice"},
            {"#error stop here\ntechnique T { pass P { } }", "(source)(1): error"},
            {"technique T { pass P { MinFilter = Linear; } }", "error: unknown state 'MinFilter'"},
        };
        for (SCase const & Case : arrCases)
        {
            SCompiled const Compiled = Compile(Case.m_pcText);
            // The exact code is compared, not just FAILED, so a different failure code would break
            // the test too.
            EXPECT_EQ(Compiled.m_Result, E_FAIL) << Case.m_pcText;
            // The failing text and the full messages are printed together, since the loop would
            // otherwise not tell which entry went wrong.
            EXPECT_NE(Compiled.m_strErrors.find(Case.m_pcError), std::string::npos) << Case.m_pcText << "\n---\n"
                                                                                    << Compiled.m_strErrors;
        }
    }

    // Pins the limit on the length of one token from both sides: 65,537 bytes are refused and
    // 65,536 are taken. The quotes of a string count as part of its token.
    TEST(D3DXEffectCompiler, NamesNumbersAndStringsLongerThan64KiBAreRefused)
    {
        struct SCase
        {
            // An owned string here, unlike in the test above, because the long texts are put
            // together at run time.
            std::string  m_strText;
            char const * m_pcError;
        };
        SCase const arrCases[] = {
            {"float4 c;\nfloat " + std::string(65537, 'n') + ";\ntechnique T { pass P { } }",
             "(source)(2): error: a name, number or string longer than 65,536 bytes"},
            {"float4 c;\nstring s = \"" + std::string(65535, 's') + "\";\ntechnique T { pass P { } }",
             "(source)(2): error: a name, number or string longer than 65,536 bytes"},
        };
        for (SCase const & Case : arrCases)
        {
            SCompiled const Compiled = Compile(Case.m_strText);
            // The label is the expected message and not the text, which would put more than 64 KiB
            // into the test's output.
            EXPECT_EQ(Compiled.m_Result, E_FAIL) << Case.m_pcError;
            EXPECT_NE(Compiled.m_strErrors.find(Case.m_pcError), std::string::npos) << Case.m_pcError << "\n---\n"
                                                                                    << Compiled.m_strErrors;
        }
        // The longest token allowed: a string of 65,534 characters and its quotes.
        std::string const strLongest = "string s = \"" + std::string(65534, 's') + "\";\ntechnique T { pass P { } }";
        // 65,534 characters and two quotes make exactly 65,536 bytes, the largest token that still
        // passes.
        SCompiled const   Longest    = Compile(strLongest);
        // The error text is cut to 200 characters in case it repeats the long token. For an empty
        // text substr(0, 200) gives an empty string.
        EXPECT_EQ(Longest.m_Result, D3D_OK) << Longest.m_strErrors.substr(0, 200);
    }

    // Three properties of the compiled bytes are checked on the shared effect, namely their
    // leading tag, their sameness from run to run and their independence of text behind a
    // terminator. Then an error inside a shader function has to fail the whole effect.
    TEST(D3DXEffectCompiler, ShaderErrorsAndAGoodEffectCompile)
    {
        std::vector<TSU8> arrBytes;
        SCompiled const   Good = Compile(g_pcEffect, &arrBytes);
        ASSERT_EQ(Good.m_Result, D3D_OK) << Good.m_strErrors;
        // Must stop the test when it fails, since the comparison below reads four bytes.
        ASSERT_GE(arrBytes.size(), 4u);
        EXPECT_EQ(std::memcmp(arrBytes.data(), "KFX1", 4), 0);

        // The same text always gives the same bytes.
        std::vector<TSU8> arrAgain;
        // Other tests compare whole byte vectors, which makes sense just as long as nothing that
        // varies between runs gets into the output.
        ASSERT_EQ(Compile(g_pcEffect, &arrAgain).m_Result, D3D_OK);
        EXPECT_EQ(arrAgain, arrBytes);

        // Text given with its terminator ends there.
        std::vector<TSU8> arrTerminated;
        // The text is joined as a std::string so that its size counts the zero byte and the words
        // behind it. Those words are no valid effect text, so the compile could not succeed if the
        // parser went on past the zero.
        ASSERT_EQ(Compile(std::string(g_pcEffect) + '\0' + "not effect text", &arrTerminated).m_Result, D3D_OK);
        EXPECT_EQ(arrTerminated, arrBytes);

        // A shader function that does not compile fails the effect, with the
        // shader compiler's line.
        SCompiled const Bad =
            Compile("float4 f() : COLOR\n{\n return Undeclared;\n}\ntechnique T { pass P { PixelShader = compile "
                    "ps_2_0 f(); } }");
        EXPECT_EQ(Bad.m_Result, E_FAIL);
        // The undeclared name stands on the third line of the effect text. The number must be
        // counted from the start of the effect, not from the start of the function.
        EXPECT_NE(Bad.m_strErrors.find("(source)(3): error"), std::string::npos) << Bad.m_strErrors;
    }

    // Checks the reader of the compiled form against its writer: what is read and written again
    // must give the same bytes, and each shorter prefix, an oversized count and a surplus byte at
    // the end must be refused.
    TEST(D3DXEffectFormat, EveryTruncationOrDamageOfACompiledEffectIsRefused)
    {
        std::vector<TSU8> arrBytes;
        ASSERT_EQ(Compile(g_pcEffect, &arrBytes).m_Result, D3D_OK);
        // One Data and one strError serve for all the reads below, so ReadEffect is also called on
        // a structure that an earlier read, good or refused, has already been given.
        d3d9::SEffectData Data;
        std::string       strError;
        // The structure effect's nested member records too.
        std::vector<TSU8> arrStruct;
        // Out holds a member of type In, which puts member records inside member records. The
        // shared effect has no structure parameter and would leave that part of the reader
        // untried.
        ASSERT_EQ(Compile("struct In { float a; };\nstruct Out { In i; float4 b; };\nOut Value;\n"
                          "technique T { pass P { ZEnable = true; } }",
                          &arrStruct)
                      .m_Result,
                  D3D_OK);
        for (std::vector<TSU8> const * pBytes : {&arrStruct, &arrBytes})
        {
            // The undamaged bytes have to be accepted first; without that, the refusals below
            // would prove nothing about the missing bytes.
            ASSERT_TRUE(d3d9::ReadEffect(pBytes->data(), pBytes->size(), Data, strError)) << strError;
            // Holds the reader and the writer together: a field that one of them handles and the
            // other leaves out shows up here as a difference in the bytes.
            EXPECT_EQ(d3d9::WriteEffect(Data), *pBytes);
            // Runs from no bytes at all up to all but the last one, so a cut falls at each
            // position within each field. A reader that checks its remaining size in just some
            // places fails at some uSize, which the message prints.
            for (size_t uSize = 0; uSize < pBytes->size(); ++uSize)
            {
                EXPECT_FALSE(d3d9::ReadEffect(pBytes->data(), uSize, Data, strError)) << uSize;
                EXPECT_FALSE(strError.empty());
            }
        }
        // A count far beyond the bytes is refused before anything is made.
        std::vector<TSU8> arrHuge = arrBytes;
        // These bytes follow directly on the four of the tag "KFX1" and belong to the number of
        // parameters, as the expected message confirms. Moving that field in the format means
        // moving these indices.
        arrHuge[4] = arrHuge[5] = arrHuge[6] = 0xFF;
        EXPECT_FALSE(d3d9::ReadEffect(arrHuge.data(), arrHuge.size(), Data, strError));
        EXPECT_NE(strError.find("bad count of parameters"), std::string::npos) << strError;
        std::vector<TSU8> arrLonger = arrBytes;
        // The reader has to consume its input exactly: one byte left over is an error, just as one
        // byte missing is.
        arrLonger.push_back(0);
        EXPECT_FALSE(d3d9::ReadEffect(arrLonger.data(), arrLonger.size(), Data, strError));
    }

    // Records what an effect asks of its state manager.
    class CRecordingManager : public ID3DXEffectStateManager
    {
    public:
        HRESULT QueryInterface(IID const &, void **) override { return E_NOINTERFACE; }
        // No count is kept and nothing is deleted, because the tests make their managers as local
        // variables. The 1 returned by both calls merely looks like a living object.
        TSU32   AddRef() override { return 1; }
        TSU32   Release() override { return 1; }
        // The calls in this class that the tests do not look at closely log their name alone.
        // Should an effect make one unexpectedly, it still shows up in the log and in its size.
        HRESULT SetTransform(D3DTRANSFORMSTATETYPE, D3DMATRIX const *) override { return Log("SetTransform"); }
        HRESULT SetMaterial(D3DMATERIAL9 const *) override { return Log("SetMaterial"); }
        HRESULT SetLight(TSU32, D3DLIGHT9 const *) override { return Log("SetLight"); }
        HRESULT LightEnable(TSU32, TSI32) override { return Log("LightEnable"); }
        HRESULT SetRenderState(D3DRENDERSTATETYPE a_enuState, TSU32 a_u32Value) override
        {
            // States and values are logged as numbers, without their names: AlphaBlendEnable =
            // true appears as "RS 27=1".
            return Log("RS " + std::to_string(a_enuState) + "=" + std::to_string(a_u32Value));
        }
        HRESULT SetTexture(TSU32 a_u32Stage, IDirect3DBaseTexture9 * a_pTexture) override
        {
            // Logs whether there is a texture, not which one, so the text does not depend on an
            // address that changes from run to run.
            return Log("Texture " + std::to_string(a_u32Stage) + (a_pTexture ? " set" : " null"));
        }
        HRESULT SetTextureStageState(TSU32, D3DTEXTURESTAGESTATETYPE, TSU32) override { return Log("TSS"); }
        HRESULT SetSamplerState(TSU32 a_u32Sampler, D3DSAMPLERSTATETYPE a_enuType, TSU32 a_u32Value) override
        {
            // The form is sampler, state, value: "Sampler 0 6=2" is state 6 of sampler 0 set to 2.
            return Log("Sampler " + std::to_string(a_u32Sampler) + " " + std::to_string(a_enuType) + "=" +
                       std::to_string(a_u32Value));
        }
        HRESULT SetNPatchMode(TSF32) override { return Log("NPatch"); }
        HRESULT SetFVF(TSU32) override { return Log("FVF"); }
        HRESULT SetVertexShader(IDirect3DVertexShader9 * a_pShader) override
        {
            return Log(a_pShader ? "VS set" : "VS null");
        }
        HRESULT SetVertexShaderConstantF(TSU32 a_u32Register, TSF32 const * a_pfData, TSU32 a_u32Count) override
        {
            // Float constants of both shader kinds go through Constants, which tells them apart by
            // the first letter of this name.
            return Constants("VSF", a_u32Register, a_pfData, a_u32Count);
        }
        HRESULT SetVertexShaderConstantI(TSU32 a_u32Register, TSI32 const * a_piData, TSU32 a_u32Count) override
        {
            // An integer register holds four values, so a count of 1 copies four numbers. Each
            // call replaces the former contents, and the register number is kept in the log alone.
            m_arrVertexI.assign(a_piData, a_piData + 4 * a_u32Count);
            return Log("VSI " + std::to_string(a_u32Register) + "x" + std::to_string(a_u32Count));
        }
        HRESULT SetVertexShaderConstantB(TSU32 a_u32Register, TSI32 const * a_piData, TSU32 a_u32Count) override
        {
            // A bool register holds one value and not four, so the count is used as it is.
            // Multiplying it by 4 as above would read past the caller's data.
            m_arrVertexB.assign(a_piData, a_piData + a_u32Count);
            return Log("VSB " + std::to_string(a_u32Register) + "x" + std::to_string(a_u32Count));
        }
        HRESULT SetPixelShader(IDirect3DPixelShader9 * a_pShader) override
        {
            return Log(a_pShader ? "PS set" : "PS null");
        }
        HRESULT SetPixelShaderConstantF(TSU32 a_u32Register, TSF32 const * a_pfData, TSU32 a_u32Count) override
        {
            return Constants("PSF", a_u32Register, a_pfData, a_u32Count);
        }
        HRESULT SetPixelShaderConstantI(TSU32 a_u32Register, TSI32 const *, TSU32 a_u32Count) override
        {
            // For pixel shaders the integer and bool values are not kept, just the first register
            // and the count.
            return Log("PSI " + std::to_string(a_u32Register) + "x" + std::to_string(a_u32Count));
        }
        HRESULT SetPixelShaderConstantB(TSU32 a_u32Register, TSI32 const *, TSU32 a_u32Count) override
        {
            return Log("PSB " + std::to_string(a_u32Register) + "x" + std::to_string(a_u32Count));
        }

        // Calls in the order they came. Nothing here empties it; a test clears it before the step
        // it wants to look at.
        std::vector<std::string> m_arrLog;
        // The values last sent to each float register, by register, and the
        // last int and bool registers sent.
        std::vector<std::vector<TSF32>> m_arrVertexF = std::vector<std::vector<TSF32>>(256);
        // Empty until the first call of its kind, so a comparison with expected values also fails
        // if the call was never made.
        std::vector<TSI32>              m_arrVertexI;
        std::vector<TSI32>              m_arrVertexB;

    private:
        // Takes each call and reports success, so the effect goes on as it would with a device
        // that accepts everything.
        HRESULT Log(std::string a_strCall)
        {
            m_arrLog.push_back(std::move(a_strCall));
            return D3D_OK;
        }
        // Splits a block of registers into single ones: with first register 5 and count 2, floats
        // 0 to 3 go to m_arrVertexF[5] and floats 4 to 7 to m_arrVertexF[6]. The log still gets
        // one entry for the call, "VSF 5x2".
        HRESULT Constants(char const * a_pcName, TSU32 a_u32Register, TSF32 const * a_pfData, TSU32 a_u32Count)
        {
            // Values are kept for "VSF" and not for "PSF", since both kinds number their registers
            // from 0 and would overwrite each other in one table. The loop stops at the table's
            // 256 entries, so a register beyond them is logged but not stored.
            if (a_pcName[0] == 'V')
                for (TSU32 r = 0; r < a_u32Count && a_u32Register + r < m_arrVertexF.size(); ++r)
                    m_arrVertexF[a_u32Register + r].assign(a_pfData + 4 * r, a_pfData + 4 * r + 4);
            return Log(std::string(a_pcName) + " " + std::to_string(a_u32Register) + "x" + std::to_string(a_u32Count));
        }
    };

    // Compares whole entries and ignores their position, for calls whose order a test leaves open.
    // "RS 2=1" would not be found through "RS 22=1".
    bool Contains(std::vector<std::string> const & a_arrLog, std::string const & a_strCall)
    {
        for (std::string const & strCall : a_arrLog)
            if (strCall == a_strCall)
                return true;
        return false;
    }

    // Adds an effect made from g_pcEffect to the device that the base fixture provides. The effect
    // is made after the base's SetUp and released before the base's TearDown, so the device is
    // there for its whole life.
    class D3DXEffectTest : public D3D9Test
    {
    protected:
        void SetUp() override
        {
            D3D9Test::SetUp();
            ID3DXBuffer * pErrors = nullptr;
            // The length comes from strlen and so leaves out the terminating zero. The assertion
            // ends SetUp on failure, and googletest then skips the test body, so tests need not
            // check m_pEffect.
            ASSERT_EQ(D3DXCreateEffect(m_pDevice, g_pcEffect, static_cast<TSU32>(std::strlen(g_pcEffect)), nullptr,
                                       nullptr, 0, nullptr, &m_pEffect, &pErrors),
                      D3D_OK)
                << TextOf(pErrors);
        }
        void TearDown() override
        {
            // Null when SetUp failed, as TearDown runs in that case too, or when a test released
            // the effect itself and could not make a new one.
            if (m_pEffect)
            {
                // The count must reach 0 here, so a test body that keeps an extra reference to the
                // effect fails at this line.
                EXPECT_EQ(m_pEffect->Release(), 0u);
            }
            D3D9Test::TearDown();
        }

        // Looks among the top parameters of m_pEffect and gives null for an unknown name. The
        // handle belongs to this effect; other effects in a test need their own lookup.
        D3DXHANDLE Parameter(char const * a_pcName) { return m_pEffect->GetParameterByName(nullptr, a_pcName); }

        ID3DXEffect * m_pEffect = nullptr;
    };

    // Walks everything the effect tells about itself and checks that lookups by index, by name and
    // by semantic give the same handle for the same thing.
    TEST_F(D3DXEffectTest, DescriptionsOfTheEffectItsParametersTechniquesAndPasses)
    {
        D3DXEFFECT_DESC Effect = {};
        ASSERT_EQ(m_pEffect->GetDesc(&Effect), D3D_OK);
        EXPECT_EQ(Effect.Parameters, 8u); // the static global is none
        EXPECT_EQ(Effect.Techniques, 2u);
        // MainVS and MainPS.
        EXPECT_EQ(Effect.Functions, 2u);

        struct SCase
        {
            char const *        m_pcName;
            // Null means that the parameter must report a null semantic, not an empty string.
            char const *        m_pcSemantic;
            D3DXPARAMETER_CLASS m_enuClass;
            D3DXPARAMETER_TYPE  m_enuType;
            // Elements is 0 for what is not an array. Bytes cover the whole parameter: 4 rows of 4
            // floats of 4 bytes make 64, and three float4 weights make 3 * 16 = 48. The texture
            // and the sampler report 4 each.
            TSU32               m_u32Rows, m_u32Columns, m_u32Elements, m_u32Annotations, m_u32Bytes;
        };
        // In the order of declaration in the effect text, because the position in this table is
        // used as the parameter index below.
        SCase const arrCases[] = {
            {"WorldViewProj", "WORLDVIEWPROJECTION", D3DXPC_MATRIX_COLUMNS, D3DXPT_FLOAT, 4, 4, 0, 1, 64},
            {"Tint", "DIFFUSE", D3DXPC_VECTOR, D3DXPT_FLOAT, 1, 4, 0, 0, 16},
            {"Fade", nullptr, D3DXPC_SCALAR, D3DXPT_FLOAT, 1, 1, 0, 2, 4},
            {"Count", nullptr, D3DXPC_SCALAR, D3DXPT_INT, 1, 1, 0, 0, 4},
            {"Lit", nullptr, D3DXPC_SCALAR, D3DXPT_BOOL, 1, 1, 0, 0, 4},
            {"Weights", nullptr, D3DXPC_VECTOR, D3DXPT_FLOAT, 1, 4, 3, 0, 48},
            {"BaseMap", nullptr, D3DXPC_OBJECT, D3DXPT_TEXTURE, 1, 1, 0, 0, 4},
            {"BaseSampler", nullptr, D3DXPC_OBJECT, D3DXPT_SAMPLER2D, 1, 1, 0, 0, 4},
        };
        for (TSU32 i = 0; i < 8; ++i)
        {
            SCase const &      Case = arrCases[i];
            // Found by index here and compared further down with the lookups by semantic and by
            // name, so all of them must agree on one handle.
            D3DXHANDLE const   h    = m_pEffect->GetParameter(nullptr, i);
            D3DXPARAMETER_DESC Desc = {};
            ASSERT_EQ(m_pEffect->GetParameterDesc(h, &Desc), D3D_OK) << i;
            EXPECT_STREQ(Desc.Name, Case.m_pcName);
            if (Case.m_pcSemantic)
            {
                EXPECT_STREQ(Desc.Semantic, Case.m_pcSemantic);
                EXPECT_EQ(m_pEffect->GetParameterBySemantic(nullptr, Case.m_pcSemantic), h);
            }
            else
                EXPECT_EQ(Desc.Semantic, nullptr) << Case.m_pcName;
            EXPECT_EQ(Desc.Class, Case.m_enuClass) << Case.m_pcName;
            EXPECT_EQ(Desc.Type, Case.m_enuType) << Case.m_pcName;
            EXPECT_EQ(Desc.Rows, Case.m_u32Rows) << Case.m_pcName;
            EXPECT_EQ(Desc.Columns, Case.m_u32Columns) << Case.m_pcName;
            EXPECT_EQ(Desc.Elements, Case.m_u32Elements) << Case.m_pcName;
            EXPECT_EQ(Desc.Annotations, Case.m_u32Annotations) << Case.m_pcName;
            EXPECT_EQ(Desc.Bytes, Case.m_u32Bytes) << Case.m_pcName;
            EXPECT_EQ(m_pEffect->GetParameterByName(nullptr, Case.m_pcName), h);
        }
        // The first index past the end gives null and does not fail in another way.
        EXPECT_EQ(m_pEffect->GetParameter(nullptr, 8), nullptr);
        EXPECT_EQ(m_pEffect->GetParameterByName(nullptr, "Hidden"), nullptr);

        // Annotations of parameters, techniques and passes, with their values.
        D3DXHANDLE const hUIMin = m_pEffect->GetAnnotationByName(Parameter("Fade"), "UIMin");
        TSF32            fMin   = 0;
        ASSERT_EQ(m_pEffect->GetFloatArray(hUIMin, &fMin, 1), D3D_OK);
        EXPECT_EQ(fMin, -1.5f);
        TSI32 iSteps = 0;
        // Annotations count from 0 in the order written, so index 1 of Fade is Steps, behind
        // UIMin.
        ASSERT_EQ(m_pEffect->GetIntArray(m_pEffect->GetAnnotation(Parameter("Fade"), 1), &iSteps, 1), D3D_OK);
        EXPECT_EQ(iSteps, 3);
        char const * pcText = nullptr;
        ASSERT_EQ(m_pEffect->GetString(m_pEffect->GetAnnotation(Parameter("WorldViewProj"), 0), &pcText), D3D_OK);
        EXPECT_STREQ(pcText, "wvp");
        // An annotation takes no value.
        EXPECT_EQ(m_pEffect->SetFloatArray(hUIMin, &fMin, 1), D3DERR_INVALIDCALL);

        D3DXHANDLE const   hBlend    = m_pEffect->GetTechniqueByName("Blend");
        D3DXTECHNIQUE_DESC Technique = {};
        ASSERT_EQ(m_pEffect->GetTechniqueDesc(hBlend, &Technique), D3D_OK);
        EXPECT_STREQ(Technique.Name, "Blend");
        EXPECT_EQ(Technique.Passes, 2u);
        EXPECT_EQ(Technique.Annotations, 1u);
        // Techniques too are numbered as written, which later tests use when they take technique 0
        // for Blend and 1 for Plain.
        EXPECT_EQ(m_pEffect->GetTechnique(0), hBlend);
        ASSERT_EQ(m_pEffect->GetString(m_pEffect->GetAnnotationByName(hBlend, "Group"), &pcText), D3D_OK);
        EXPECT_STREQ(pcText, "fx");

        D3DXPASS_DESC Pass = {};
        ASSERT_EQ(m_pEffect->GetPassDesc(m_pEffect->GetPass(hBlend, 0), &Pass), D3D_OK);
        EXPECT_STREQ(Pass.Name, "Base");
        // Stops the test on null, because the version calls below read from these pointers.
        ASSERT_NE(Pass.pVertexShaderFunction, nullptr);
        ASSERT_NE(Pass.pPixelShaderFunction, nullptr);
        // The upper half of a version token tells the kind, 0xFFFE for a vertex and 0xFFFF for a
        // pixel shader; the lower half 0x0200 is version 2.0, as the compile statements ask for.
        EXPECT_EQ(D3DXGetShaderVersion(Pass.pVertexShaderFunction), 0xFFFE0200u);
        EXPECT_EQ(D3DXGetShaderVersion(Pass.pPixelShaderFunction), 0xFFFF0200u);
        D3DXHANDLE const hGlow = m_pEffect->GetPassByName(hBlend, "Glow");
        ASSERT_EQ(m_pEffect->GetPassDesc(hGlow, &Pass), D3D_OK);
        EXPECT_EQ(Pass.Annotations, 1u);
        // Pass still held the pixel shader of Base, so a null here shows that GetPassDesc wrote
        // the field and did not skip it for "PixelShader = NULL".
        EXPECT_EQ(Pass.pPixelShaderFunction, nullptr);
        EXPECT_EQ(m_pEffect->GetPass(hBlend, 2), nullptr);

        // MainVS reads the matrix. Count is declared but read by no shader or state, and the
        // technique Plain sets states without a shader, so both give false below.
        EXPECT_TRUE(m_pEffect->IsParameterUsed(Parameter("WorldViewProj"), hBlend));
        EXPECT_TRUE(m_pEffect->IsParameterUsed(Parameter("BaseMap"), hBlend)); // through its sampler
        EXPECT_FALSE(m_pEffect->IsParameterUsed(Parameter("Count"), hBlend));
        EXPECT_FALSE(m_pEffect->IsParameterUsed(Parameter("WorldViewProj"), m_pEffect->GetTechnique(1)));
        EXPECT_EQ(m_pEffect->ValidateTechnique(hBlend), D3D_OK);
    }

    // Covers the setters and getters of numbers: conversion between types, exact sizes, the layout
    // of matrices, and the counts and kinds that are refused.
    TEST_F(D3DXEffectTest, ValuesConvertAndKeepTheirSize)
    {
        // Initial values.
        TSF32 arrTint[4] = {};
        ASSERT_EQ(m_pEffect->GetFloatArray(Parameter("Tint"), arrTint, 4), D3D_OK);
        EXPECT_EQ(arrTint[1], 0.5f);
        TSI32 iLit = 0;
        ASSERT_EQ(m_pEffect->GetBoolArray(Parameter("Lit"), &iLit, 1), D3D_OK);
        EXPECT_EQ(iLit, 1);

        // Between the types of the parameter and the call.
        TSF32 const fCount = 7.9f;
        ASSERT_EQ(m_pEffect->SetFloatArray(Parameter("Count"), &fCount, 1), D3D_OK);
        TSI32 iCount = 0;
        ASSERT_EQ(m_pEffect->GetIntArray(Parameter("Count"), &iCount, 1), D3D_OK);
        // The fraction is cut off, not rounded: 7.9 becomes 7 and not 8.
        EXPECT_EQ(iCount, 7);
        // An int keeps every bit of its 32 (a float would not).
        TSI32 const iLarge = 16777217;
        // 16777217 is 2^24 + 1, the first whole number a 32-bit float cannot hold; on a way
        // through float it would come back as 16777216.
        ASSERT_EQ(m_pEffect->SetIntArray(Parameter("Count"), &iLarge, 1), D3D_OK);
        ASSERT_EQ(m_pEffect->GetIntArray(Parameter("Count"), &iCount, 1), D3D_OK);
        EXPECT_EQ(iCount, iLarge);
        TSI32 const iFive = 5;
        ASSERT_EQ(m_pEffect->SetIntArray(Parameter("Lit"), &iFive, 1), D3D_OK);
        ASSERT_EQ(m_pEffect->GetIntArray(Parameter("Lit"), &iLit, 1), D3D_OK);
        // A bool parameter stores truth and not the number: 5 goes in and 1 comes out, even when
        // read as an integer.
        EXPECT_EQ(iLit, 1);

        // SetValue: the parameter's size or D3DX_DEFAULT.
        TSF32 const arrValue[4] = {9, 8, 7, 6};
        // Tint is a float4 of 16 bytes. A size of 12 is refused and not taken as its first three
        // components.
        EXPECT_EQ(m_pEffect->SetValue(Parameter("Tint"), arrValue, 12), D3DERR_INVALIDCALL);
        EXPECT_EQ(m_pEffect->SetValue(Parameter("Tint"), arrValue, 16), D3D_OK);
        TSF32 const arrOther[4] = {1, 2, 3, 4};
        // D3DX_DEFAULT stands for the parameter's own size, here 16, so all four values are
        // copied. The 4 read back below as the last component confirms it.
        EXPECT_EQ(m_pEffect->SetValue(Parameter("Tint"), arrOther, D3DX_DEFAULT), D3D_OK);
        TSF32 arrRead[4] = {};
        // A short read is refused in the same way as a short write.
        EXPECT_EQ(m_pEffect->GetValue(Parameter("Tint"), arrRead, 8), D3DERR_INVALIDCALL);
        ASSERT_EQ(m_pEffect->GetValue(Parameter("Tint"), arrRead, 16), D3D_OK);
        EXPECT_EQ(arrRead[3], 4.0f);

        // Matrices row by row; the transposed forms swap rows and columns.
        D3DMATRIX Matrix = {};
        // Each element spells its own place: 21 is row 2, column 1. A mix-up of rows and columns
        // can then be read off the wrong number.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                Matrix.m[r][c] = static_cast<TSF32>(10 * r + c);
        ASSERT_EQ(m_pEffect->SetMatrixArray(Parameter("WorldViewProj"), &Matrix, 1), D3D_OK);
        D3DMATRIX Read = {};
        ASSERT_EQ(m_pEffect->GetMatrixTransposeArray(Parameter("WorldViewProj"), &Read, 1), D3D_OK);
        // Place [1][2] of the transposed form holds what was set at [2][1], which is 10 * 2 + 1 =
        // 21.
        EXPECT_EQ(Read.m[1][2], 21.0f);
        EXPECT_EQ(Read.m[2][1], 12.0f);

        // Vectors of an array, and the limits of counts and kinds.
        TSF32 const arrVectors[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        // Fills the first two of the three weights and leaves the third alone.
        ASSERT_EQ(m_pEffect->SetVectorArray(Parameter("Weights"), arrVectors, 2), D3D_OK);
        TSF32 arrWeights[12] = {};
        ASSERT_EQ(m_pEffect->GetFloatArray(Parameter("Weights"), arrWeights, 12), D3D_OK);
        // Index 5 is the second component of the second weight, so 6. Index 8 starts the third
        // weight, which was not set and keeps its initial zero.
        EXPECT_EQ(arrWeights[5], 6.0f);
        EXPECT_EQ(arrWeights[8], 0.0f);
        // Four vectors do not fit into three elements. arrVectors holds just two, so the count has
        // to be refused before the values are read.
        EXPECT_EQ(m_pEffect->SetVectorArray(Parameter("Weights"), arrVectors, 4), D3DERR_INVALIDCALL);
        // A call must suit the kind of the parameter: no matrix into a vector, no vector into a
        // matrix, and no floats into a texture.
        EXPECT_EQ(m_pEffect->SetMatrixArray(Parameter("Tint"), &Matrix, 1), D3DERR_INVALIDCALL);
        EXPECT_EQ(m_pEffect->SetVectorArray(Parameter("WorldViewProj"), arrVectors, 1), D3DERR_INVALIDCALL);
        EXPECT_EQ(m_pEffect->SetFloatArray(Parameter("Tint"), arrVectors, 5), D3DERR_INVALIDCALL);
        EXPECT_EQ(m_pEffect->SetFloatArray(Parameter("BaseMap"), arrVectors, 1), D3DERR_INVALIDCALL);
    }

    // Wrong handles and calls at the wrong time must give D3DERR_INVALIDCALL and leave the effect
    // usable, which the complete Begin to End at the bottom shows.
    TEST_F(D3DXEffectTest, NullAndForeignHandlesAndCallsOutOfOrderAreRefused)
    {
        // A handle of another effect is not this one's.
        ID3DXEffect * pOther = nullptr;
        // Made from the same text, so its Tint has the same name, type and size. Whose handle it
        // is remains the one difference, and that alone must be enough for a refusal.
        ASSERT_EQ(D3DXCreateEffect(m_pDevice, g_pcEffect, static_cast<TSU32>(std::strlen(g_pcEffect)), nullptr, nullptr,
                                   0, nullptr, &pOther, nullptr),
                  D3D_OK);
        D3DXHANDLE const   hForeign    = pOther->GetParameterByName(nullptr, "Tint");
        TSF32 const        arrValue[4] = {};
        D3DXPARAMETER_DESC Desc        = {};
        struct SCase
        {
            char const * m_pcWhat;
            HRESULT      m_Result;
        };
        // The calls run while this array is being filled, from top to bottom, and all of them
        // before the first Begin. The loop afterwards just compares stored results. A plain string
        // compiles as a handle because D3DXHANDLE is a character pointer type, and the third entry
        // checks that "Tint" is not looked up as a name.
        SCase const arrCases[] = {
            {"SetValue null", m_pEffect->SetValue(nullptr, arrValue, 16)},
            {"SetValue foreign", m_pEffect->SetValue(hForeign, arrValue, 16)},
            {"SetValue a name", m_pEffect->SetValue("Tint", arrValue, 16)},
            {"SetFloatArray null", m_pEffect->SetFloatArray(nullptr, arrValue, 1)},
            {"GetParameterDesc null", m_pEffect->GetParameterDesc(nullptr, &Desc)},
            {"SetTexture on a number", m_pEffect->SetTexture(Parameter("Tint"), nullptr)},
            {"SetTechnique null", m_pEffect->SetTechnique(nullptr)},
            {"SetTechnique a parameter", m_pEffect->SetTechnique(Parameter("Tint"))},
            {"BeginPass before Begin", m_pEffect->BeginPass(0)},
            {"CommitChanges without a pass", m_pEffect->CommitChanges()},
            {"EndPass without a pass", m_pEffect->EndPass()},
            {"End before Begin", m_pEffect->End()},
        };
        for (SCase const & Case : arrCases)
            EXPECT_EQ(Case.m_Result, D3DERR_INVALIDCALL) << Case.m_pcWhat;
        // Released after the table is filled, since hForeign has to belong to a living effect for
        // the check to mean something.
        EXPECT_EQ(pOther->Release(), 0u);

        TSU32 u32Passes = 0;
        ASSERT_EQ(m_pEffect->Begin(&u32Passes, D3DXFX_DONOTSAVESTATE), D3D_OK);
        // No technique was chosen successfully, so the effect begins with its first, Blend, which
        // has two passes; Plain would give 1.
        EXPECT_EQ(u32Passes, 2u);
        // Begin does not nest. The refused call must not disturb the one that is active, as the
        // steps below go on from it.
        EXPECT_EQ(m_pEffect->Begin(&u32Passes, 0), D3DERR_INVALIDCALL);
        EXPECT_EQ(m_pEffect->BeginPass(2), D3DERR_INVALIDCALL); // beyond the passes
        // The technique is fixed between Begin and End, even for a valid handle of this effect.
        EXPECT_EQ(m_pEffect->SetTechnique(m_pEffect->GetTechnique(1)), D3DERR_INVALIDCALL);
        ASSERT_EQ(m_pEffect->BeginPass(1), D3D_OK);
        EXPECT_EQ(m_pEffect->BeginPass(0), D3DERR_INVALIDCALL); // one pass at a time
        EXPECT_EQ(m_pEffect->End(), D3DERR_INVALIDCALL);        // the pass is still open
        // Still succeeds after the refused BeginPass and End, so neither of those closed or
        // replaced the open pass.
        EXPECT_EQ(m_pEffect->EndPass(), D3D_OK);
        EXPECT_EQ(m_pEffect->End(), D3D_OK);
    }

    // Runs both passes twice on the real test device, first with saving and then without. The
    // order matters: the first round has to put the device back for the second to start from the
    // same state, while the second leaves its states behind.
    TEST_F(D3DXEffectTest, APassSetsItsStatesAndEndPutsThemBackUnlessToldNotToSave)
    {
        TSU32 u32Blend = 0, u32Cull = 0;
        m_pDevice->GetRenderState(D3DRS_ALPHABLENDENABLE, &u32Blend);
        m_pDevice->GetRenderState(D3DRS_CULLMODE, &u32Cull);
        // The pass sets this state to 1, so it has to start at 0; otherwise a restored state and
        // one left behind would look alike.
        ASSERT_EQ(u32Blend, 0u);

        for (TSU32 u32Flags : {0u, D3DXFX_DONOTSAVESTATE})
        {
            // The number of passes is optional, and null is passed for it.
            ASSERT_EQ(m_pEffect->Begin(nullptr, u32Flags), D3D_OK);
            ASSERT_EQ(m_pEffect->BeginPass(0), D3D_OK);
            TSU32 u32Value = 0;
            m_pDevice->GetRenderState(D3DRS_ALPHABLENDENABLE, &u32Value);
            EXPECT_EQ(u32Value, 1u);
            m_pDevice->GetRenderState(D3DRS_SRCBLEND, &u32Value);
            EXPECT_EQ(u32Value, static_cast<TSU32>(D3DBLEND_SRCALPHA));
            m_pDevice->GetRenderState(D3DRS_CULLMODE, &u32Value);
            EXPECT_EQ(u32Value, static_cast<TSU32>(D3DCULL_NONE));
            IDirect3DVertexShader9 * pShader = nullptr;
            m_pDevice->GetVertexShader(&pShader);
            EXPECT_NE(pShader, nullptr);
            // GetVertexShader adds a reference for the caller, which has to be given back, or the
            // shader would outlive its effect.
            if (pShader)
                pShader->Release();
            ASSERT_EQ(m_pEffect->EndPass(), D3D_OK);
            ASSERT_EQ(m_pEffect->BeginPass(1), D3D_OK);
            m_pDevice->GetRenderState(D3DRS_COLORWRITEENABLE, &u32Value);
            // Red | Green | 4 is 1 | 2 | 4 = 7, so names and numbers can be mixed in one state
            // value.
            EXPECT_EQ(u32Value, 7u);
            m_pDevice->GetRenderState(D3DRS_FOGSTART, &u32Value);
            // Render states travel as 32-bit integers, and FogStart is a float whose bits are
            // stored in one. The text says 10 without a point, so the compiler has to turn it into
            // 10.0f before storing; the raw integer 10 would read as a tiny fraction.
            TSF32 fStart = 0;
            std::memcpy(&fStart, &u32Value, 4);
            EXPECT_EQ(fStart, 10.0f);
            ASSERT_EQ(m_pEffect->EndPass(), D3D_OK);
            ASSERT_EQ(m_pEffect->End(), D3D_OK);

            m_pDevice->GetRenderState(D3DRS_ALPHABLENDENABLE, &u32Value);
            // With flag 0, End brings back the former 0. With D3DXFX_DONOTSAVESTATE the 1 set by
            // the first pass stays.
            EXPECT_EQ(u32Value, u32Flags ? 1u : 0u) << u32Flags;
            m_pDevice->GetRenderState(D3DRS_CULLMODE, &u32Value);
            EXPECT_EQ(u32Value, u32Flags ? static_cast<TSU32>(D3DCULL_NONE) : u32Cull) << u32Flags;
            m_pDevice->GetVertexShader(&pShader);
            // Null is expected exactly when the state was saved, as no vertex shader was set
            // before the first round. The second pass names no vertex shader, so without saving
            // the one of the first pass remains.
            EXPECT_EQ(pShader == nullptr, u32Flags == 0) << u32Flags;
            if (pShader)
                pShader->Release();
        }
        // The second round left shaders on the device. They are taken off so that the device does
        // not hold on to the effect's shaders when TearDown releases both.
        m_pDevice->SetVertexShader(nullptr);
        m_pDevice->SetPixelShader(nullptr);
    }

    // Follows one effect through BeginPass and a series of commits and looks at the manager's log
    // after each step. The steps build on each other: what is still waiting to be sent depends on
    // what was set and committed before.
    TEST_F(D3DXEffectTest, ThroughAStateManagerConstantsGoOnceAndCommitsSendOnlyWhatChanged)
    {
        CRecordingManager Manager;
        ASSERT_EQ(m_pEffect->SetStateManager(&Manager), D3D_OK);
        IDirect3DTexture9 * pTexture = nullptr;
        ASSERT_EQ(m_pDevice->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pTexture, nullptr), D3D_OK);
        ASSERT_EQ(m_pEffect->SetTexture(Parameter("BaseMap"), pTexture), D3D_OK);
        D3DMATRIX Matrix = {};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                Matrix.m[r][c] = static_cast<TSF32>(10 * r + c);
        ASSERT_EQ(m_pEffect->SetMatrixArray(Parameter("WorldViewProj"), &Matrix, 1), D3D_OK);
        // Making the device, the effect and the texture may have caused calls already; counting
        // starts afresh so that zero below speaks of the pass alone.
        d3d9::ClearCalls();

        ASSERT_EQ(m_pEffect->Begin(nullptr, D3DXFX_DONOTSAVESTATE), D3D_OK);
        ASSERT_EQ(m_pEffect->BeginPass(0), D3D_OK);
        // Everything went to the manager, nothing to the device.
        EXPECT_EQ(d3d9::GetCallCount(d3d9::ECall::SetRenderState), 0u);
        EXPECT_EQ(d3d9::GetCallCount(d3d9::ECall::SetVertexShaderConstantF), 0u);
        // A reference and not a copy, so it also shows entries added later.
        std::vector<std::string> const & arrLog = Manager.m_arrLog;
        // The fixed indices below need at least six entries.
        ASSERT_GE(arrLog.size(), 6u);
        // The states in the order written, then the shaders.
        EXPECT_EQ(arrLog[0], "RS 27=1");
        // States 19, 20 and 22 are the source blend, the destination blend and the cull mode; the
        // values are those of SrcAlpha, InvSrcAlpha and None.
        EXPECT_EQ(arrLog[1], "RS 19=5");
        EXPECT_EQ(arrLog[2], "RS 20=6");
        EXPECT_EQ(arrLog[3], "RS 22=1");
        EXPECT_EQ(arrLog[4], "VS set");
        EXPECT_EQ(arrLog[5], "PS set");
        // Where textures and sampler states come among the remaining calls is left open, so they
        // are searched for and not indexed.
        EXPECT_TRUE(Contains(arrLog, "Texture 0 set"));
        EXPECT_TRUE(Contains(arrLog, "Sampler 0 6=2")); // MinFilter = Linear
        EXPECT_TRUE(Contains(arrLog, "Sampler 0 1=3")); // AddressU = Clamp
        // The column-major matrix goes a column per register.
        ID3DXConstantTable * pTable = nullptr;
        D3DXPASS_DESC        Pass   = {};
        ASSERT_EQ(m_pEffect->GetPassDesc(m_pEffect->GetPass(m_pEffect->GetTechnique(0), 0), &Pass), D3D_OK);
        ASSERT_EQ(D3DXGetShaderConstantTable(Pass.pVertexShaderFunction, &pTable), D3D_OK);
        D3DXCONSTANT_DESC Constant = {};
        // Goes in as the room for descriptions, here one, and the call may write back how many it
        // found; it therefore has to be a variable.
        TSU32             u32One   = 1;
        // The register is asked from the shader's own constant table, because the shader compiler
        // assigns it and may choose differently after a change.
        ASSERT_EQ(pTable->GetConstantDesc(pTable->GetConstantByName(nullptr, "WorldViewProj"), &Constant, &u32One),
                  D3D_OK);
        pTable->Release();
        EXPECT_EQ(Constant.RegisterCount, 4u);
        // Column 1 of the matrix, one value from each row: 10 * r + 1 for r from 0 to 3. It is
        // expected in the second of the four registers.
        std::vector<TSF32> const arrColumn = {1, 11, 21, 31};
        EXPECT_EQ(Manager.m_arrVertexF[Constant.RegisterIndex + 1], arrColumn);

        // A commit sends only the parameters set since.
        Manager.m_arrLog.clear();
        // Nothing was set after BeginPass, which had sent everything already, so this commit must
        // make no call at all.
        ASSERT_EQ(m_pEffect->CommitChanges(), D3D_OK);
        EXPECT_TRUE(Manager.m_arrLog.empty());
        TSF32 const fFade = 0.25f;
        ASSERT_EQ(m_pEffect->SetFloatArray(Parameter("Fade"), &fFade, 1), D3D_OK);
        ASSERT_EQ(m_pEffect->CommitChanges(), D3D_OK);
        // Exactly one call: neither the matrix nor the texture may be sent along with Fade.
        ASSERT_EQ(Manager.m_arrLog.size(), 1u);
        // rfind from position 0 asks whether the entry starts with "VSF ". The register behind it
        // is left open, as the shader compiler picks it.
        EXPECT_EQ(Manager.m_arrLog[0].rfind("VSF ", 0), 0u) << Manager.m_arrLog[0];
        // A parameter set twice goes once, with its last value; the commit
        // after it sends nothing again.
        Manager.m_arrLog.clear();
        // Set to null and back to the same texture before the commit. A "Texture 0 null" in the
        // log would mean that the first value was sent although it had been replaced.
        ASSERT_EQ(m_pEffect->SetTexture(Parameter("BaseMap"), nullptr), D3D_OK);
        ASSERT_EQ(m_pEffect->SetTexture(Parameter("BaseMap"), pTexture), D3D_OK);
        ASSERT_EQ(m_pEffect->CommitChanges(), D3D_OK);
        EXPECT_EQ(Manager.m_arrLog, std::vector<std::string>{"Texture 0 set"});
        Manager.m_arrLog.clear();
        ASSERT_EQ(m_pEffect->CommitChanges(), D3D_OK);
        EXPECT_TRUE(Manager.m_arrLog.empty());
        ASSERT_EQ(m_pEffect->EndPass(), D3D_OK);
        // Each pass commits through its own shaders: the second has none, so
        // the value set there waits for the first pass, begun again, which
        // sends everything its shaders read.
        ASSERT_EQ(m_pEffect->BeginPass(1), D3D_OK);
        // Removes the states that BeginPass has just sent for the second pass, so that just the
        // commit is looked at.
        Manager.m_arrLog.clear();
        ASSERT_EQ(m_pEffect->SetFloatArray(Parameter("Fade"), &fFade, 1), D3D_OK);
        ASSERT_EQ(m_pEffect->CommitChanges(), D3D_OK);
        EXPECT_TRUE(Manager.m_arrLog.empty());
        ASSERT_EQ(m_pEffect->EndPass(), D3D_OK);
        ASSERT_EQ(m_pEffect->BeginPass(0), D3D_OK);
        // BaseMap was not set again since its last commit, yet it is sent, since a pass that
        // begins cannot rely on what an earlier one left.
        EXPECT_TRUE(Contains(Manager.m_arrLog, "Texture 0 set"));
        Manager.m_arrLog.clear();
        // Fade already is 0.25, and the commit below still sends it once. Setting a parameter
        // marks it as changed without comparing the values.
        ASSERT_EQ(m_pEffect->SetFloatArray(Parameter("Fade"), &fFade, 1), D3D_OK);
        ASSERT_EQ(m_pEffect->CommitChanges(), D3D_OK);
        ASSERT_EQ(Manager.m_arrLog.size(), 1u);
        EXPECT_EQ(Manager.m_arrLog[0].rfind("VSF ", 0), 0u) << Manager.m_arrLog[0];
        ASSERT_EQ(m_pEffect->EndPass(), D3D_OK);
        ASSERT_EQ(m_pEffect->End(), D3D_OK);
        // The effect keeps a reference to the texture. It must be dropped here, or the Release
        // below would not return 0.
        ASSERT_EQ(m_pEffect->SetTexture(Parameter("BaseMap"), nullptr), D3D_OK);
        EXPECT_EQ(pTexture->Release(), 0u);
    }

    // Uses an effect of its own to check how each kind of parameter is spread over registers. The
    // expected registers come from the shader's constant table and the expected values from what
    // was set or, for Pair and Flags, from the initial values in the text.
    TEST_F(D3DXEffectTest, RegistersTakeRowsColumnsIntsAndBoolsAsTheConstantTableSays)
    {
        // MainVS reads all six parameters, so that each of them gets registers. Pairs and Flags
        // are read at index 1 to make their second elements count.
        char const * const pcText  = R"(
row_major float4x4 RowMatrix;
float3x3 Small;
int2 Pair = {3, 4};
bool Flags[2] = {true, false};
float3 Odd;
float2 Pairs[2];
float4 MainVS(float4 p : POSITION) : POSITION
{
    float4 r = mul(p, RowMatrix);
    r.xyz = r.xyz + mul(p.xyz, Small) + Odd;
    r.xy = r.xy + Pairs[1];
    if (Flags[1])
        r.x = r.x + Pair.y;
    return r;
}
technique T { pass P { VertexShader = compile vs_3_0 MainVS(); } }
)";
        ID3DXEffect *      pEffect = nullptr;
        ID3DXBuffer *      pErrors = nullptr;
        ASSERT_EQ(D3DXCreateEffect(m_pDevice, pcText, static_cast<TSU32>(std::strlen(pcText)), nullptr, nullptr, 0,
                                   nullptr, &pEffect, &pErrors),
                  D3D_OK)
            << TextOf(pErrors);
        CRecordingManager Manager;
        pEffect->SetStateManager(&Manager);
        D3DMATRIX Matrix = {};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                Matrix.m[r][c] = static_cast<TSF32>(10 * r + c);
        ASSERT_EQ(pEffect->SetMatrixArray(pEffect->GetParameterByName(nullptr, "RowMatrix"), &Matrix, 1), D3D_OK);
        // Small is 3x3 but is set from a full 4x4 matrix. The upper left 3x3 part is used, so 3,
        // 13, 23 and the whole last row must not turn up.
        ASSERT_EQ(pEffect->SetMatrixArray(pEffect->GetParameterByName(nullptr, "Small"), &Matrix, 1), D3D_OK);
        // A negative zero, a denormal and the largest float keep their bits.
        TSF32 const arrOdd[3] = {-0.0f, 1e-40f, 3.4028235e38f};
        ASSERT_EQ(pEffect->SetFloatArray(pEffect->GetParameterByName(nullptr, "Odd"), arrOdd, 3), D3D_OK);
        // Two floats per element without padding: Pairs[0] is {1, 2} and Pairs[1] is {5, 6}.
        TSF32 const arrPairs[4] = {1, 2, 5, 6};
        ASSERT_EQ(pEffect->SetFloatArray(pEffect->GetParameterByName(nullptr, "Pairs"), arrPairs, 4), D3D_OK);
        ASSERT_EQ(pEffect->Begin(nullptr, D3DXFX_DONOTSAVESTATE), D3D_OK);
        ASSERT_EQ(pEffect->BeginPass(0), D3D_OK);

        D3DXPASS_DESC Pass = {};
        ASSERT_EQ(pEffect->GetPassDesc(pEffect->GetPass(pEffect->GetTechnique(0), 0), &Pass), D3D_OK);
        ID3DXConstantTable * pTable = nullptr;
        ASSERT_EQ(D3DXGetShaderConstantTable(Pass.pVertexShaderFunction, &pTable), D3D_OK);
        // Gives the first register of a parameter. It uses pTable, so it can be called until the
        // table is released near the end of the test.
        auto const Register = [&](char const * a_pcName)
        {
            D3DXCONSTANT_DESC Desc   = {};
            TSU32             u32One = 1;
            pTable->GetConstantDesc(pTable->GetConstantByName(nullptr, a_pcName), &Desc, &u32One);
            return Desc.RegisterIndex;
        };
        // A row-major matrix a row per register, a column-major 3x3 a
        // column of three per register.
        std::vector<TSF32> const arrRow = {20, 21, 22, 23};
        // The register at offset 2 holds the third row as it was set, 10 * 2 + c for c from 0 to
        // 3. Sent by columns it would be 2, 12, 22, 32.
        EXPECT_EQ(Manager.m_arrVertexF[Register("RowMatrix") + 2], arrRow);
        std::vector<TSF32> const arrColumn = {1, 11, 21, 0};
        // Column 1 of the 3x3 part is 1, 11, 21. The fourth place is filled with 0 and not with
        // the 31 of the larger matrix.
        EXPECT_EQ(Manager.m_arrVertexF[Register("Small") + 1], arrColumn);
        // A vector a register with what it lacks 0; an array an element per
        // register.
        auto const Bits = [](std::vector<TSF32> const & a_arrValues)
        {
            // Comparing floats with == would take -0.0 for 0.0, so the values are compared as
            // 32-bit patterns.
            std::vector<TSU32> arrBits(a_arrValues.size());
            // An empty vector may give a null pointer, which memcpy does not accept even for a
            // size of 0.
            if (!a_arrValues.empty())
                std::memcpy(arrBits.data(), a_arrValues.data(), 4 * a_arrValues.size());
            return arrBits;
        };
        EXPECT_EQ(Bits(Manager.m_arrVertexF[Register("Odd")]), Bits({-0.0f, 1e-40f, 3.4028235e38f, 0.0f}));
        std::vector<TSF32> const arrSecond = {5, 6, 0, 0};
        // Second element in the second register, with its two missing places 0. Packed tightly,
        // both elements would have shared one register.
        EXPECT_EQ(Manager.m_arrVertexF[Register("Pairs") + 1], arrSecond);
        std::vector<TSI32> const arrPair = {3, 4, 0, 0};
        // Equality of the whole vector also shows that one integer register was sent, not more.
        // The test sets neither Pair nor Flags, so these are the initial values of the text.
        EXPECT_EQ(Manager.m_arrVertexI, arrPair);
        std::vector<TSI32> const arrFlags = {1, 0};
        EXPECT_EQ(Manager.m_arrVertexB, arrFlags);
        pTable->Release();
        ASSERT_EQ(pEffect->EndPass(), D3D_OK);
        ASSERT_EQ(pEffect->End(), D3D_OK);
        EXPECT_EQ(pEffect->Release(), 0u);
    }

    // D3DXCreateEffect takes text and compiled bytes through the same arguments and tells them
    // apart by their content. Both a whole and a cut compiled form are tried.
    TEST_F(D3DXEffectTest, TheCompiledFormMakesTheSameEffectAndDamagedDataIsRefused)
    {
        std::vector<TSU8> arrBytes;
        ASSERT_EQ(Compile(g_pcEffect, &arrBytes).m_Result, D3D_OK);
        ID3DXEffect * pCompiled = nullptr;
        ASSERT_EQ(D3DXCreateEffect(m_pDevice, arrBytes.data(), static_cast<TSU32>(arrBytes.size()), nullptr, nullptr, 0,
                                   nullptr, &pCompiled, nullptr),
                  D3D_OK);
        D3DXEFFECT_DESC Desc = {};
        ASSERT_EQ(pCompiled->GetDesc(&Desc), D3D_OK);
        EXPECT_EQ(Desc.Parameters, 8u);
        TSF32 fFade = 0;
        ASSERT_EQ(pCompiled->GetFloatArray(pCompiled->GetParameterByName(nullptr, "Fade"), &fFade, 1), D3D_OK);
        // The initial value from the text survives the compiled form.
        EXPECT_EQ(fFade, 0.75f);
        EXPECT_EQ(pCompiled->ValidateTechnique(pCompiled->GetTechnique(0)), D3D_OK);
        EXPECT_EQ(pCompiled->Release(), 0u);

        // Keeps the front half and with it the leading tag, so the data is still recognised as a
        // compiled effect and refused as a damaged one, not parsed as text.
        arrBytes.resize(arrBytes.size() / 2);
        ID3DXBuffer * pErrors = nullptr;
        EXPECT_EQ(D3DXCreateEffect(m_pDevice, arrBytes.data(), static_cast<TSU32>(arrBytes.size()), nullptr, nullptr, 0,
                                   nullptr, &pCompiled, &pErrors),
                  D3DXERR_INVALIDDATA);
        // The variable still held the address of the released effect, so null shows that a failed
        // creation clears the caller's pointer.
        EXPECT_EQ(pCompiled, nullptr);
        // Errors in compiled data have no source line; their text starts with this prefix in place
        // of "(source)(n)".
        EXPECT_EQ(TextOf(pErrors).rfind("(compiled effect): error: ", 0), 0u);
    }

    TEST_F(D3DXEffectTest, ATechniqueWhoseShadersTheDeviceCannotRunIsInvalid)
    {
        // A device without pixel shader 3.0 takes the effect, but not its
        // ps_3_0 pass.
        char const * const pcText = "float4 f() : COLOR { return 1; }\n"
                                    "technique T { pass P { PixelShader = compile ps_3_0 f(); } }";
        // The fixture's effect and device are replaced by ones of lesser ability. The effect goes
        // first because it was made on that device, and both pointers are set to null so that
        // TearDown does not release them again if a step below fails.
        m_pEffect->Release();
        m_pEffect = nullptr;
        m_pDevice->Release();
        m_pDevice               = nullptr;
        D3DCAPS9 Caps           = d3d9::DefaultCaps();
        Caps.PixelShaderVersion = D3DPS_VERSION(2, 0);
        // The adapter has to be replaced before CreateDevice, for the new device to get the
        // lowered pixel shader version 2.0.
        d3d9::ClearAdapters();
        d3d9::AddAdapter(d3d9::DefaultIdentifier(), Caps, "256 MB");
        ASSERT_EQ(m_pDirect3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                            &m_Parameters, &m_pDevice),
                  D3D_OK);
        // Creation succeeds although the shader cannot run. The new effect is stored in m_pEffect,
        // so TearDown releases it like the usual one.
        ASSERT_EQ(D3DXCreateEffect(m_pDevice, pcText, static_cast<TSU32>(std::strlen(pcText)), nullptr, nullptr, 0,
                                   nullptr, &m_pEffect, nullptr),
                  D3D_OK);
        EXPECT_EQ(m_pEffect->ValidateTechnique(m_pEffect->GetTechnique(0)), E_FAIL);
        ASSERT_EQ(m_pEffect->Begin(nullptr, 0), D3D_OK);
        // Begin is still allowed, and the failure comes with the pass that needs the shader. The
        // pass then does not count as open, so End succeeds without an EndPass.
        EXPECT_EQ(m_pEffect->BeginPass(0), E_FAIL);
        EXPECT_EQ(m_pEffect->End(), D3D_OK);
    }

    // A structure parameter: its members are parameters of their own,
    // reached through its handle, with their initial zeros and the values
    // set; the shaders keep the structure's type, and the compiled form
    // brings the members back.
    TEST_F(D3DXEffectTest, AStructureParameterHoldsItsMembersAsParametersOfItsHandle)
    {
        // Lamp mixes a vector, a number, an array, a string and an inner structure. MainVS reads
        // Fade and not Lamp, so the test can tell used from unused parameters.
        char const * const pcText = R"(
struct Falloff { float Near; float Far; };
struct Light { float4 Colour : DIFFUSE; float Range; float3 Offsets[2]; string Label; Falloff Ends; };
struct VS_OUT { float4 pos : POSITION; };
Light Lamp : LAMP < string UIName = "lamp"; >;
float Fade = 1;
VS_OUT MainVS(float4 p : POSITION) { VS_OUT o; o.pos = p * Fade; return o; }
technique T { pass P { VertexShader = compile vs_2_0 MainVS(); } }
)";
        std::vector<TSU8>  arrBytes;
        SCompiled const    Compiled = Compile(pcText, &arrBytes);
        ASSERT_EQ(Compiled.m_Result, D3D_OK) << Compiled.m_strErrors;
        // The same checks run on the effect made from text and on the one made from its compiled
        // bytes, so a member lost in either way shows up; the trace names the form.
        for (int iForm = 0; iForm < 2; ++iForm)
        {
            SCOPED_TRACE(iForm ? "compiled form" : "text");
            ID3DXEffect * pEffect = nullptr;
            ID3DXBuffer * pErrors = nullptr;
            void const *  pData   = iForm ? static_cast<void const *>(arrBytes.data()) : pcText;
            TSU32 const u32Size = iForm ? static_cast<TSU32>(arrBytes.size()) : static_cast<TSU32>(std::strlen(pcText));
            ASSERT_EQ(D3DXCreateEffect(m_pDevice, pData, u32Size, nullptr, nullptr, 0, nullptr, &pEffect, &pErrors),
                      D3D_OK)
                << TextOf(pErrors);
            D3DXHANDLE const   hLamp = pEffect->GetParameterByName(nullptr, "Lamp");
            D3DXPARAMETER_DESC Desc  = {};
            ASSERT_EQ(pEffect->GetParameterDesc(hLamp, &Desc), D3D_OK);
            EXPECT_EQ(Desc.Class, D3DXPC_STRUCT);
            EXPECT_EQ(Desc.Type, D3DXPT_VOID);
            // Direct members only: Ends counts as one, and its Near and Far are not added.
            EXPECT_EQ(Desc.StructMembers, 5u);
            EXPECT_STREQ(Desc.Semantic, "LAMP");
            EXPECT_EQ(Desc.Annotations, 1u);
            // Colour takes 16 bytes, Range 4, the two float3 offsets 2 * 12 = 24, the string 4 and
            // the two floats of Ends 8, together 56.
            EXPECT_EQ(Desc.Bytes, 16u + 4u + 24u + 4u + 8u) << "the members' bytes";
            EXPECT_EQ(pEffect->GetParameter(hLamp, 5), nullptr);
            EXPECT_EQ(pEffect->GetParameterByName(nullptr, "Range"), nullptr) << "members are not top parameters";
            EXPECT_EQ(pEffect->GetParameter(pEffect->GetParameterByName(nullptr, "Fade"), 0), nullptr)
                << "a number has no members";
            // The semantic is written DIFFUSE in the structure and asked for in small letters, so
            // the search has to ignore case.
            EXPECT_EQ(pEffect->GetParameterBySemantic(hLamp, "diffuse"), pEffect->GetParameter(hLamp, 0));

            struct SMember
            {
                // Position within Lamp, in the order the members are declared.
                TSU32        m_u32Index;
                char const * m_pcName;
                TSU32        m_u32Class;
                TSU32        m_u32Elements;
                TSU32        m_u32Members;
            };
            SMember const arrMembers[] = {
                {0, "Colour", D3DXPC_VECTOR, 0, 0},  {1, "Range", D3DXPC_SCALAR, 0, 0},
                {2, "Offsets", D3DXPC_VECTOR, 2, 0}, {3, "Label", D3DXPC_OBJECT, 0, 0},
                {4, "Ends", D3DXPC_STRUCT, 0, 2},
            };
            for (SMember const & Member : arrMembers)
            {
                D3DXHANDLE const hMember = pEffect->GetParameter(hLamp, Member.m_u32Index);
                ASSERT_EQ(pEffect->GetParameterDesc(hMember, &Desc), D3D_OK) << Member.m_pcName;
                EXPECT_STREQ(Desc.Name, Member.m_pcName);
                EXPECT_EQ(Desc.Class, Member.m_u32Class) << Member.m_pcName;
                EXPECT_EQ(Desc.Elements, Member.m_u32Elements) << Member.m_pcName;
                EXPECT_EQ(Desc.StructMembers, Member.m_u32Members) << Member.m_pcName;
                // A name is looked up inside the structure when its handle is given, and gives the
                // same handle as the index.
                EXPECT_EQ(pEffect->GetParameterByName(hLamp, Member.m_pcName), hMember);
            }

            // Values: zeros at first, then what is set; the whole structure
            // has no value of its own.
            D3DXHANDLE const hRange = pEffect->GetParameterByName(hLamp, "Range");
            // Starts at -1 so that the 0 expected below must have been written by the call.
            TSF32            fRange = -1;
            ASSERT_EQ(pEffect->GetFloatArray(hRange, &fRange, 1), D3D_OK);
            EXPECT_EQ(fRange, 0.0f);
            TSF32 const fSet = 12.5f;
            ASSERT_EQ(pEffect->SetValue(hRange, &fSet, 4), D3D_OK);
            ASSERT_EQ(pEffect->GetValue(hRange, &fRange, 4), D3D_OK);
            EXPECT_EQ(fRange, 12.5f);
            // A member of an inner structure is reached one level at a time: first Ends in Lamp,
            // then Far in Ends.
            D3DXHANDLE const hFar = pEffect->GetParameterByName(pEffect->GetParameterByName(hLamp, "Ends"), "Far");
            ASSERT_EQ(pEffect->SetFloatArray(hFar, &fSet, 1), D3D_OK);
            TSU8 arrWhole[64] = {};
            EXPECT_EQ(pEffect->GetValue(hLamp, arrWhole, sizeof(arrWhole)), D3DERR_INVALIDCALL);

            // The shaders still read the effect's other parameters.
            EXPECT_EQ(pEffect->ValidateTechnique(pEffect->GetTechnique(0)), D3D_OK);
            EXPECT_TRUE(
                pEffect->IsParameterUsed(pEffect->GetParameterByName(nullptr, "Fade"), pEffect->GetTechnique(0)));
            EXPECT_FALSE(pEffect->IsParameterUsed(hLamp, pEffect->GetTechnique(0)));
            EXPECT_EQ(pEffect->Release(), 0u);
        }
    }

    // What a structure parameter cannot be, and hostile nesting that must
    // stay small.
    TEST(D3DXEffectCompiler, StructureParametersRefuseWhatTheyCannotHold)
    {
        // Starts with a line break, so the technique lands on a line of its own behind each case
        // and the line numbers of the case stay as written.
        std::string const strTechnique = "\ntechnique T { pass P { ZEnable = true; } }";
        struct SCase
        {
            char const * m_pcText;
            char const * m_pcError; // null: compiles
        };
        // A texture or an unknown type inside a structure matters when a parameter is made of it.
        // A static variable is no parameter, so the sixth entry compiles, and the last one
        // declares no variable at all. A member declared twice is refused even without a
        // parameter.
        SCase const arrCases[] = {
            {"struct S { float a; };\nS Value = {1};",
             "(source)(2): error: a structure parameter takes no initializer"},
            {"struct S { float a; };\nS Values[2];",
             "(source)(2): error: an array of structures cannot be a parameter"},
            {"struct S { texture t; };\nS Value;", "(source)(2): error: structure 'S' cannot be a parameter"},
            {"struct S { Unknown u; };\nS Value;", "(source)(2): error: structure 'S' cannot be a parameter"},
            {"struct S { float a; float a; };", "(source)(1): error: member 'a' declared twice"},
            {"struct S { texture t; };\nstatic S Value;", nullptr},
            {"struct S { float4 p : POSITION; };", nullptr},
        };
        for (SCase const & Case : arrCases)
        {
            SCompiled const Compiled = Compile(Case.m_pcText + strTechnique);
            if (!Case.m_pcError)
            {
                EXPECT_EQ(Compiled.m_Result, D3D_OK) << Case.m_pcText << ": " << Compiled.m_strErrors;
                continue;
            }
            EXPECT_TRUE(FAILED(Compiled.m_Result)) << Case.m_pcText;
            EXPECT_NE(Compiled.m_strErrors.find(Case.m_pcError), std::string::npos)
                << Case.m_pcText << ": " << Compiled.m_strErrors;
        }

        // Each structure holds two of the one before: without a bound the
        // thirtieth would copy a billion values.
        std::string strNested = "struct S0 { float a; float b; };\n";
        // The number of floats doubles with each step: S0 has 2, S1 has 4, and Sn has 2 to the
        // power n + 1. S29 would hold 2^30, that is 1,073,741,824, from a text of about thirty
        // lines.
        for (int i = 1; i < 30; ++i)
            strNested += "struct S" + std::to_string(i) + " { S" + std::to_string(i - 1) + " a; S" +
                         std::to_string(i - 1) + " b; };\n";
        SCompiled const Shaders = Compile(strNested + strTechnique);
        EXPECT_EQ(Shaders.m_Result, D3D_OK) << "the shaders may declare them: " << Shaders.m_strErrors;
        // The one difference from the compile above is the parameter of type S29, so its refusal
        // comes from the parameter and not from the declarations.
        SCompiled const Parameter = Compile(strNested + "S29 Deep;" + strTechnique);
        EXPECT_NE(Parameter.m_strErrors.find("structure 'S29' cannot be a parameter"), std::string::npos)
            << Parameter.m_strErrors;
        // S7 holds 2^8 = 256 floats and has to be accepted. This keeps the bound from being drawn
        // so tight that moderate nesting fails.
        SCompiled const Fits = Compile(strNested + "S7 Eight;" + strTechnique);
        EXPECT_EQ(Fits.m_Result, D3D_OK) << "256 values, 7 deep: " << Fits.m_strErrors;
    }
} // namespace
