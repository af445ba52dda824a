/*
 * Compiles and assembles short shader texts, then checks the returned code, the error text and the
 * constant table carried in the code. Compile and Assemble pass their buffers to Finish, which
 * copies and releases them, so tests work with plain values; Registers then turns the table into
 * short strings that can be compared. The tests cover register assignment, errors with their
 * lines, version tokens, repeated compiles and what makes two functions differ. The fixture near
 * the end goes one step further: it compiles a source, opens its table on a device and reads back
 * the registers that the setters wrote.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/d3d9/ts_d3dxcompile.h"
#include "ts_d3d9testing.h"

namespace
{
    // Holds copies and no COM pointers, so a result can be kept and compared without releasing
    // anything. m_arrCode is in 32-bit tokens, not bytes.
    struct SCompiled
    {
        HRESULT            m_Result = E_FAIL;
        std::vector<TSU32> m_arrCode;
        std::string        m_strErrors;
    };

    // Takes over both buffers and releases them once their contents are copied. Either pointer may
    // be null, which leaves its field empty.
    SCompiled Finish(HRESULT a_Result, ID3DXBuffer * a_pCode, ID3DXBuffer * a_pErrors)
    {
        SCompiled Compiled;
        Compiled.m_Result = a_Result;
        if (a_pCode)
        {
            TSU32 const * pTokens = static_cast<TSU32 const *>(a_pCode->GetBufferPointer());
            // The buffer's size is in bytes and a token has four.
            Compiled.m_arrCode.assign(pTokens, pTokens + a_pCode->GetBufferSize() / 4);
            a_pCode->Release();
        }
        if (a_pErrors)
        {
            Compiled.m_strErrors = static_cast<char const *>(a_pErrors->GetBufferPointer());
            a_pErrors->Release();
        }
        // These two checks run for every compile and assemble in the tests that use the helpers:
        // success must bring code and no message, failure a message and no code. A warning on a
        // successful compile would therefore fail the test.
        EXPECT_EQ(SUCCEEDED(a_Result), !Compiled.m_arrCode.empty());
        EXPECT_EQ(FAILED(a_Result), !Compiled.m_strErrors.empty());
        return Compiled;
    }

    // The default arguments give the common case of a vs_2_0 vertex shader entered at main. The
    // length is passed along with the text, and no constant table is requested; Registers reads it
    // from the code instead.
    SCompiled Compile(std::string const & a_strSource, char const * a_pcEntry = "main",
                      char const * a_pcProfile = "vs_2_0", D3DXMACRO const * a_pDefines = nullptr,
                      ID3DXInclude * a_pInclude = nullptr)
    {
        ID3DXBuffer * pCode   = nullptr;
        ID3DXBuffer * pErrors = nullptr;
        HRESULT const Result = D3DXCompileShader(a_strSource.data(), static_cast<TSU32>(a_strSource.size()), a_pDefines,
                                                 a_pInclude, a_pcEntry, a_pcProfile, 0, &pCode, &pErrors, nullptr);
        return Finish(Result, pCode, pErrors);
    }

    // Has the same result form as Compile, so assembled code can go through Registers and the
    // version checks too.
    SCompiled Assemble(std::string const & a_strSource)
    {
        ID3DXBuffer * pCode   = nullptr;
        ID3DXBuffer * pErrors = nullptr;
        HRESULT const Result  = D3DXAssembleShader(a_strSource.data(), static_cast<TSU32>(a_strSource.size()), nullptr,
                                                   nullptr, 0, &pCode, &pErrors);
        return Finish(Result, pCode, pErrors);
    }

    // "name set index count" for each constant of the function's table, as
    // in "world c0 4".
    std::vector<std::string> Registers(std::vector<TSU32> const & a_arrCode)
    {
        std::vector<std::string> arrRegisters;
        ID3DXConstantTable *     pTable = nullptr;
        // A function that returns a value cannot use the fatal assertions, so a failure is
        // recorded here and the null check below returns an empty list.
        EXPECT_EQ(D3DXGetShaderConstantTable(a_arrCode.data(), &pTable), D3D_OK);
        if (!pTable)
            return arrRegisters;
        D3DXCONSTANTTABLE_DESC TableDesc{};
        EXPECT_EQ(pTable->GetDesc(&TableDesc), D3D_OK);
        for (TSU32 i = 0; i < TableDesc.Constants; ++i)
        {
            D3DXCONSTANT_DESC Desc{};
            TSU32             u32Count = 0;
            // A null parent selects the top-level constants. The strings come out in the table's
            // order, so the expected lists depend on the order too.
            EXPECT_EQ(pTable->GetConstantDesc(pTable->GetConstant(nullptr, i), &Desc, &u32Count), D3D_OK);
            // The register set serves as an index into "bics": bool 0, int 1, float 2, sampler 3.
            // A float constant at register 5 that takes 3 registers, named normals, reads "normals
            // c5 3".
            arrRegisters.push_back(std::string(Desc.Name) + " " + "bics"[Desc.RegisterSet] +
                                   std::to_string(Desc.RegisterIndex) + " " + std::to_string(Desc.RegisterCount));
        }
        pTable->Release();
        return arrRegisters;
    }

    // A vertex shader that reads every uniform it names.
    std::string UseAll(std::string const & a_strGlobals, std::string const & a_strUses)
    {
        // a_strUses follows directly after "return p", so it must begin with an operator, as in "
        // + used". A global left out of it would not reach the table, because unread uniforms are
        // dropped.
        return a_strGlobals + "\nfloat4 main(float4 p : POSITION) : POSITION\n{\n    return p" + a_strUses + ";\n}\n";
    }
} // namespace

TEST(D3DXCompileShader, AssignsRegistersInDeclarationOrderHonouringExplicitOnes)
{
    struct SCase
    {
        char const *             m_pcName;
        std::string              m_strSource;
        std::vector<std::string> m_arrExpected;
    };
    // Explicit registers are taken first, whatever their place in the text. In the third case m
    // holds c1 to c4 and c holds c0, so a gets c5 and b gets c6. In the fourth, hole sits on c2; m
    // needs four in a row and c0 to c1 is too short, so it goes to c3, while x still fits in c0. A
    // column-major float4x3 takes a register per column, three, and a row-major float3x4 one per
    // row, also three.
    SCase const arrCases[] = {
        {"scalars, vectors and matrices",
         UseAll("float4x4 world; float4 colour; float3x3 normals; float scale;",
                " + mul(p, world) + colour + float4(mul(p.xyz, normals), scale)"),
         {"world c0 4", "colour c4 1", "normals c5 3", "scale c8 1"}},
        {"arrays take their registers times their count",
         UseAll("float4 lights[3]; float4x4 bones[2]; float2 uv;", " + lights[1] + mul(p, bones[1]) + uv.xyxy"),
         {"lights c0 3", "bones c3 8", "uv c11 1"}},
        {"explicit registers are honoured and skipped by the others",
         UseAll("float4 a; float4x4 m : register(c1); float4 b; float4 c : register(c0);", " + a + mul(p, m) + b + c"),
         {"a c5 1", "m c1 4", "b c6 1", "c c0 1"}},
        {"automatic ones fill the lowest free run",
         UseAll("float4 hole : register(c2); float4x4 m; float2 x;", " + hole + mul(p, m) + x.xyxy"),
         {"hole c2 1", "m c3 4", "x c0 1"}},
        {"a row-major matrix takes one register per row",
         UseAll("row_major float3x4 r; float4x3 c;", " + float4(mul(r, p), 1) + float4(mul(p, c), 1)"),
         {"r c0 3", "c c3 3"}},
        {"ints, bools and samplers count in their own sets",
         UseAll("int count; bool lit : register(b3); bool fog; int2 steps[2]; float k;",
                " * count * lit * fog * steps[1].x * k"),
         {"count i0 1", "lit b3 1", "fog b0 1", "steps i1 2", "k c0 1"}},
        {"only the uniforms the entry function reaches, helpers and static initializers included",
         "float4 unused; float4 viaHelper; float4 viaStatic; static float4 derived = viaStatic * 2;\n"
         "float4 Helper(float4 v) { return v + viaHelper; }\n"
         "float4 Other() { return unused; }\n"
         "float4 main(float4 p : POSITION) : POSITION { return Helper(p) + derived; }\n",
         {"viaHelper c0 1", "viaStatic c1 1"}},
        {"a structure uniform the entry does not use is no error",
         UseAll("struct Light { float4 colour; }; Light unusedLight; float4 used;", " + used"),
         {"used c0 1"}},
        {"static and effect-only globals take no registers",
         "static const int N = 2; float4 arr[N * 2]; texture tex; string name = \"x\";\n"
         "sampler2D s = sampler_state { Texture = <tex>; MinFilter = Linear; };\n"
         "float4 main(float4 p : POSITION) : POSITION { return arr[N] + p; }\n"
         "technique T { pass P { VertexShader = compile vs_2_0 main(); } }\n",
         {"arr c0 4"}},
    };
    for (SCase const & Case : arrCases)
    {
        SCompiled const Compiled = Compile(Case.m_strSource);
        // Fatal, because without code Registers would have no container to read.
        ASSERT_EQ(Compiled.m_Result, D3D_OK) << Case.m_pcName << ": " << Compiled.m_strErrors;
        EXPECT_EQ(Registers(Compiled.m_arrCode), Case.m_arrExpected) << Case.m_pcName;
    }

    // Samplers of a pixel shader.
    SCompiled const Pixel = Compile("sampler2D diffuse; samplerCUBE sky : register(s4); sampler2D maps[2];\n"
                                    "float4 main(float2 uv : TEXCOORD0) : COLOR0\n"
                                    "{ return tex2D(diffuse, uv) + texCUBE(sky, uv.xyx) + tex2D(maps[1], uv); }\n",
                                    "main", "ps_2_0");
    ASSERT_EQ(Pixel.m_Result, D3D_OK) << Pixel.m_strErrors;
    // sky keeps s4, and the others fill up from s0. The shader reads maps[1] alone, yet the array
    // takes both s1 and s2.
    EXPECT_EQ(Registers(Pixel.m_arrCode), (std::vector<std::string>{"diffuse s0 1", "sky s4 1", "maps s1 2"}));
}

TEST(D3DXCompileShader, RejectsBadSourceWithLineNumberedErrors)
{
    struct SCase
    {
        char const * m_pcName;
        std::string  m_strSource;
        char const * m_pcProfile;
        std::string  m_strError; // expected within the error text
    };
    // The brackets are balanced, so the depth of 500 is the one thing wrong with this text.
    std::string const strNested =
        "float4 main() : POSITION { return " + std::string(500, '(') + "1" + std::string(500, ')') + "; }";
    SCase const arrCases[] = {
        {"missing semicolon", "float4 a\nfloat4 main() : POSITION { return a; }", "vs_2_0",
         "(source)(2): error: syntax error: ';' expected before 'float4'"},
        {"undeclared name", "float4 main() : POSITION\n{\n    return undeclared;\n}", "vs_2_0",
         "(source)(3): error: undeclared identifier 'undeclared'"},
        {"undeclared function", "float4 main() : POSITION\n{ return Later(); }\nfloat4 Later() { return 0; }", "vs_2_0",
         "(source)(2): error: undeclared identifier 'Later'"},
        {"local used out of its scope", "float4 main() : POSITION\n{\n    { float4 inner = 1; }\n    return inner;\n}",
         "vs_2_0", "(source)(4): error: undeclared identifier 'inner'"},
        {"missing entry point", "float4 other() : POSITION { return 0; }\n", "vs_2_0",
         "error: entry point 'main' not found"},
        {"prototype without a body", "float4 main();\n", "vs_2_0", "entry point 'main' not found"},
        {"unknown profile", "float4 main() : POSITION { return 0; }", "vs_9_9", "unknown profile 'vs_9_9'"},
        {"two uniforms on one register",
         "float4 a : register(c3);\nfloat4x4 b : register(c0);\nfloat4 main() : POSITION { return a + b[0]; }",
         "vs_2_0", "(source)(2): error: register c3 of 'b' is also used by 'a'"},
        {"register beyond the profile", "float4 a : register(c40);\nfloat4 main() : COLOR { return a; }", "ps_2_0",
         "(source)(1): error: 'a' needs 1 c register(s) from 40; the profile has 32"},
        {"array too big for the profile", "float4 a[300];\nfloat4 main() : POSITION { return a[0]; }", "vs_2_0",
         "'a' needs 300 c register(s); the profile has 256"},
        {"register of the wrong kind", "sampler2D s : register(c0);\nfloat4 main() : COLOR { return tex2D(s, 0); }",
         "ps_2_0", "register c0 does not fit 's'"},
        {"array size not constant", "float n;\nfloat4 a[n];\nfloat4 main() : POSITION { return a[0]; }", "vs_2_0",
         "(source)(2): error: array size must be a constant integer"},
        {"structure uniform in use",
         "struct Light { float4 colour; };\nLight light;\nfloat4 main() : POSITION { return light.colour; }", "vs_2_0",
         "(source)(2): error: 'light': structure uniforms are not supported"},
        {"redefinition", "float4 a;\nfloat a;\nfloat4 main() : POSITION { return a; }", "vs_2_0",
         "(source)(2): error: redefinition of 'a'"},
        {"unterminated string", "string s = \"open;\nfloat4 main() : POSITION { return 0; }", "vs_2_0",
         "(source)(1): error: unterminated string"},
        {"stray character", "float4 main() : POSITION { return 0 @ 1; }", "vs_2_0", "unexpected character '@'"},
        {"unexpected end", "float4 main() : POSITION { return 0;", "vs_2_0", "unexpected end of file"},
        {"too deep", strNested, "vs_2_0", "nesting too deep"},
        {"line directive renumbers", "#line 40\nfloat4 main() : POSITION { return nope; }", "vs_2_0",
         "(source)(40): error: undeclared identifier 'nope'"},
        {"preprocessor errors come through", "#if\nfloat4 main() : POSITION { return 0; }\n#endif", "vs_2_0",
         "(source)(1): error:"},
    };
    for (SCase const & Case : arrCases)
    {
        SCompiled const Compiled = Compile(Case.m_strSource, "main", Case.m_pcProfile);
        EXPECT_EQ(Compiled.m_Result, E_FAIL) << Case.m_pcName;
        // The expected text is searched for, not compared whole, so a message may say more than
        // the case names.
        EXPECT_NE(Compiled.m_strErrors.find(Case.m_strError), std::string::npos)
            << Case.m_pcName << ": " << Compiled.m_strErrors;
    }
}

TEST(D3DXCompileShader, TheLexerReportsBadTokensAtTheirLine)
{
    // Comments still count their lines, a comment left open is reported
    // where it starts, and numbers are checked to their last character.
    struct SCase
    {
        char const * m_pcName;
        char const * m_pcSource;
        char const * m_pcError; // expected within the error text
    };
    SCase const arrCases[] = {
        {"lines inside a block comment count", "/* one\ntwo */ float4 main() : POSITION\n{ return nope; }",
         "(source)(3): error: undeclared identifier 'nope'"},
        {"exponent without digits", "float4 main() : POSITION\n{ return 1e; }", "(source)(2): error: malformed number"},
        {"hex without digits", "float4 main() : POSITION\n{ return 0x; }", "(source)(2): error: malformed number"},
        {"letters after a number", "float4 main() : POSITION\n{ return 12abc; }",
         "(source)(2): error: malformed number"},
        {"two suffixes", "float4 main() : POSITION\n{ return 1.0fh; }", "(source)(2): error: malformed number"},
        {"compound operators are one token", "float4 main() : POSITION\n{ float4 a = 1; a <<= 2; return a $ 1; }",
         "(source)(2): error: unexpected character '$'"},
        {"a control character is shown in hex", "float4 main() : POSITION\n{ return \x01; }",
         "(source)(2): error: unexpected character '\\x01'"},
    };
    for (SCase const & Case : arrCases)
    {
        SCompiled const Compiled = Compile(Case.m_pcSource);
        EXPECT_EQ(Compiled.m_Result, E_FAIL) << Case.m_pcName;
        EXPECT_NE(Compiled.m_strErrors.find(Case.m_pcError), std::string::npos)
            << Case.m_pcName << ": " << Compiled.m_strErrors;
    }
}

TEST(D3DXCompileShader, AcceptsTheLanguageSubset)
{
    // Structures, overloads, loops with attributes, casts, constructors,
    // swizzles, compound assignments and intrinsics. The parser's subset is
    // wider than what lowers to the shader machine (uniform parameters of
    // the entry, arrays in structures): a model-1 profile, which keeps no
    // program, shows what the parser alone accepts; the lowering has tests
    // of its own.
    std::string const strSource = R"(
        struct VS_OUT
        {
            float4 pos : POSITION;
            float2 uv[2] : TEXCOORD0;
        };
        static const float PI = 3.14159f;
        float4x4 matWorldViewProj;
        float Twice(float x) { return x * 2; }
        float2 Twice(float2 x) { return x * 2; }
        VS_OUT main(in float4 pos : POSITION, uniform float bias, out float fog : FOG)
        {
            VS_OUT o = (VS_OUT)0;
            o.pos = mul(pos, matWorldViewProj);
            [unroll] for (int i = 0; i < 2; ++i)
                o.uv[i] = Twice(pos.xy) + (float)i;
            int n = 3, m = n << 1;
            while (n > 0) { n -= 1; if (n == 1) break; else continue; }
            do { m--; } while (m > 0 && !false);
            fog = saturate(length(o.pos.xyz) / PI) + bias;
            o.pos.xyz *= (fog > 0.5 ? 1.0e0 : .5h);
            o.pos = float4(o.pos.xy, vector<float, 2>(D3DCOLORtoUBYTE4(pos).xy));
            return o;
        }
    )";
    SCompiled const   Compiled  = Compile(strSource, "main", "vs_1_1");
    ASSERT_EQ(Compiled.m_Result, D3D_OK) << Compiled.m_strErrors;
    // One constant is expected: PI is static and takes no register, and the entry's uniform
    // parameter bias is not listed either.
    EXPECT_EQ(Registers(Compiled.m_arrCode), (std::vector<std::string>{"matWorldViewProj c0 4"}));
    // The same text with the default profile vs_2_0, which does lower the program and therefore
    // stops at the uniform parameter.
    SCompiled const Lowered = Compile(strSource);
    EXPECT_EQ(Lowered.m_Result, E_FAIL);
    EXPECT_NE(
        Lowered.m_strErrors.find("(source)(11): error: uniform parameters of the entry function cannot be lowered"),
        std::string::npos)
        << Lowered.m_strErrors;
}

TEST(D3DXCompileShader, WritesTheVersionOfTheProfileAndIsDeterministic)
{
    struct SCase
    {
        char const * m_pcProfile;
        TSU32        m_u32Version;
    };
    // The high half tells vertex (0xFFFE) from pixel (0xFFFF) shaders, and the low half holds the
    // major and minor version. The lettered profiles vs_2_a and ps_2_b have no numeric minor
    // version and are written as 2.1, so 0x0201.
    SCase const       arrCases[] = {{"vs_1_1", 0xFFFE0101u}, {"vs_2_0", 0xFFFE0200u}, {"vs_2_a", 0xFFFE0201u},
                                    {"vs_3_0", 0xFFFE0300u}, {"ps_1_1", 0xFFFF0101u}, {"ps_1_4", 0xFFFF0104u},
                                    {"ps_2_0", 0xFFFF0200u}, {"ps_2_b", 0xFFFF0201u}, {"ps_3_0", 0xFFFF0300u}};
    std::string const strSource  = "float4 colour;\nfloat4 main() : COLOR { return colour; }\n";
    for (SCase const & Case : arrCases)
    {
        SCompiled const Compiled = Compile(strSource, "main", Case.m_pcProfile);
        ASSERT_EQ(Compiled.m_Result, D3D_OK) << Case.m_pcProfile;
        EXPECT_EQ(D3DXGetShaderVersion(Compiled.m_arrCode.data()), Case.m_u32Version) << Case.m_pcProfile;
        // The size call counts bytes up to the end of the shader, so equality also shows that
        // nothing trails the code in the buffer.
        EXPECT_EQ(D3DXGetShaderSize(Compiled.m_arrCode.data()), Compiled.m_arrCode.size() * 4) << Case.m_pcProfile;
    }

    // The same text, macros and includes give the same bytes; another text
    // (a changed macro) gives another hash with the same table.
    class CInclude : public ID3DXInclude
    {
    public:
        HRESULT Open(D3DXINCLUDE_TYPE, char const * a_pcName, void const *, void const ** a_ppData,
                     TSU32 * a_pu32Bytes) override
        {
            // Static, because the pointer handed out is read after Open has returned. It also
            // means Close has nothing to free.
            static char const s_acText[] = "float4 fromInclude;\n";
            // Refusing other names makes the test fail if the compiler passes on a name other than
            // the one in the directive.
            if (std::strcmp(a_pcName, "common.h") != 0)
                return E_FAIL;
            *a_ppData    = s_acText;
            *a_pu32Bytes = sizeof(s_acText) - 1;
            return D3D_OK;
        }
        HRESULT Close(void const *) override { return D3D_OK; }
    } Include;
    std::string const strIncluding = "#include \"common.h\"\nfloat4 main() : POSITION { return fromInclude * SCALE; }";
    // The pair of nulls ends the macro list, which is passed without a count.
    D3DXMACRO const   arrTwo[]     = {{"SCALE", "2"}, {nullptr, nullptr}};
    D3DXMACRO const   arrThree[]   = {{"SCALE", "3"}, {nullptr, nullptr}};
    SCompiled const   First        = Compile(strIncluding, "main", "vs_3_0", arrTwo, &Include);
    SCompiled const   Second       = Compile(strIncluding, "main", "vs_3_0", arrTwo, &Include);
    SCompiled const   Other        = Compile(strIncluding, "main", "vs_3_0", arrThree, &Include);
    ASSERT_EQ(First.m_Result, D3D_OK) << First.m_strErrors;
    ASSERT_EQ(Other.m_Result, D3D_OK) << Other.m_strErrors;
    // First and Second come from identical calls, while Other differs in the value of SCALE alone.
    // That value changes the code but not the uniforms, so the tables still agree.
    EXPECT_EQ(First.m_arrCode, Second.m_arrCode);
    EXPECT_NE(First.m_arrCode, Other.m_arrCode);
    EXPECT_EQ(Registers(First.m_arrCode), Registers(Other.m_arrCode));
    EXPECT_EQ(Registers(First.m_arrCode), (std::vector<std::string>{"fromInclude c0 1"}));
    // Without the include handler the include fails, with an error.
    SCompiled const NoInclude = Compile(strIncluding, "main", "vs_3_0", arrTwo);
    EXPECT_EQ(NoInclude.m_Result, E_FAIL);
}

// A process compiles a text for an entry and profile once and hands the
// container back after: a call that differs in any of them (or in what an
// include brings) gets its own, and a failure fails every time.
TEST(D3DXCompileShader, HandsBackAContainerOnlyForTheSameEntryProfileAndText)
{
    // Answers any file name with the current m_pcText, so a test can change what "part.h" brings
    // while the source text stays the same. The text is not owned and must outlive the compile
    // that reads it.
    class CInclude : public ID3DXInclude
    {
    public:
        char const * m_pcText = "";
        HRESULT Open(D3DXINCLUDE_TYPE, char const *, void const *, void const ** a_ppData, TSU32 * a_pu32Bytes) override
        {
            *a_ppData    = m_pcText;
            *a_pu32Bytes = static_cast<TSU32>(std::strlen(m_pcText));
            return D3D_OK;
        }
        HRESULT Close(void const *) override { return D3D_OK; }
    } Include;
    // Both entries read tint, which is declared in the include alone, so the include's text
    // decides the register in either of them.
    std::string const strSource = "#include \"part.h\"\nfloat4 first() : COLOR { return tint; }\n"
                                  "float4 second() : COLOR { return tint * 2; }\n";
    Include.m_pcText            = "float4 tint;\n";
    SCompiled const First       = Compile(strSource, "first", "ps_2_0", nullptr, &Include);
    ASSERT_EQ(First.m_Result, D3D_OK) << First.m_strErrors;
    // Equal tokens are what can be seen from here; the check does not show whether the text was
    // compiled again.
    EXPECT_EQ(Compile(strSource, "first", "ps_2_0", nullptr, &Include).m_arrCode, First.m_arrCode);
    // The other entry, the other profile, and the same source whose include
    // now places the tint in another register.
    SCompiled const Second  = Compile(strSource, "second", "ps_2_0", nullptr, &Include);
    // This call and the one for Second have to run before the include text changes below, so that
    // each differs from First in one respect only.
    SCompiled const Version = Compile(strSource, "first", "ps_3_0", nullptr, &Include);
    Include.m_pcText        = "float4 tint : register(c3);\n";
    SCompiled const Moved   = Compile(strSource, "first", "ps_2_0", nullptr, &Include);
    // The loop takes pointers so that the three results are not copied into the list.
    for (SCompiled const * pOther : {&Second, &Version, &Moved})
    {
        ASSERT_EQ(pOther->m_Result, D3D_OK) << pOther->m_strErrors;
        EXPECT_NE(pOther->m_arrCode, First.m_arrCode);
    }
    EXPECT_EQ(D3DXGetShaderVersion(Version.m_arrCode.data()), 0xFFFF0300u);
    EXPECT_EQ(Registers(First.m_arrCode), (std::vector<std::string>{"tint c0 1"}));
    // The register proves that the new include text was used: an answer found by the source text
    // alone would still say c0.
    EXPECT_EQ(Registers(Moved.m_arrCode), (std::vector<std::string>{"tint c3 1"}));
    // An entry the text does not have fails with its error, again.
    for (int i = 0; i < 2; ++i)
    {
        SCompiled const Missing = Compile(strSource, "third", "ps_2_0", nullptr, &Include);
        EXPECT_EQ(Missing.m_Result, E_FAIL);
        EXPECT_NE(Missing.m_strErrors.find("third"), std::string::npos) << Missing.m_strErrors;
    }
}

TEST(D3DXCompileShader, TheFunctionDependsOnlyOnTheCodeTheEntryReaches)
{
    // A helper the entry does not call, the uniform only it reads and a
    // structure nobody names may change freely; what the
    // entry reaches (its own body, a called function, a used global and the
    // structure it returns) may not.
    std::string const strSource = "struct VS_OUT { float4 pos : POSITION; float4 col : COLOR0; };\n"
                                  "struct UNUSED_T { float4 x; UNUSED_FIELD };\n"
                                  "float4 used : register(c2);\n"
                                  "float4 onlyHelper : register(c5);\n"
                                  "static const float scale = SCALE;\n"
                                  "float4 Helper() { return onlyHelper * HELPER; } // a note\n"
                                  "float4 Shade(float4 v) { return v * scale + SHADE; }\n"
                                  "VS_OUT main(float4 p : POSITION)\n"
                                  "{ VS_OUT o; o.pos = p; o.col = Shade(used); return o; }\n";
    // m_arrMacros holds the text put in for SCALE, HELPER, SHADE and UNUSED_FIELD, so each case
    // changes one place of the same source. m_bSame says whether the code must equal the base
    // build's.
    struct SCase
    {
        char const *                                     m_pcWhat;
        std::vector<std::pair<std::string, std::string>> m_arrMacros;
        bool                                             m_bSame;
    };
    // With these values UNUSED_T becomes a structure of x and y, and Helper multiplies by 1.0f.
    // The cases are compared with the code this set produces.
    std::vector<std::pair<std::string, std::string>> const arrBase = {
        {"SCALE", "2.0f"}, {"HELPER", "1.0f"}, {"SHADE", "0.0f"}, {"UNUSED_FIELD", "float y;"}};
    // Returns the base list with one value replaced. The name must be one of the four: any other
    // returns the base unchanged, and a case that expects the same code would then pass without
    // testing anything.
    auto const With = [&](char const * a_pcName, char const * a_pcValue)
    {
        std::vector<std::pair<std::string, std::string>> arrMacros = arrBase;
        for (auto & Macro : arrMacros)
            if (Macro.first == a_pcName)
                Macro.second = a_pcValue;
        return arrMacros;
    };
    SCase const arrCases[] = {
        {"the same text", arrBase, true},
        {"the unreached helper's body", With("HELPER", "4.0f"), true},
        {"an unnamed structure's field", With("UNUSED_FIELD", "float z; float w;"), true},
        {"a called function's body", With("SHADE", "1.0f"), false},
        {"a used static global's value", With("SCALE", "3.0f"), false},
    };
    // D3DXMACRO stores pointers only. The strings belong to a_arrMacros, which stays alive until
    // the compile returns.
    auto const Build = [&](std::vector<std::pair<std::string, std::string>> const & a_arrMacros)
    {
        std::vector<D3DXMACRO> arrDefines;
        for (auto const & Macro : a_arrMacros)
            arrDefines.push_back({Macro.first.c_str(), Macro.second.c_str()});
        arrDefines.push_back({nullptr, nullptr});
        return Compile(strSource, "main", "vs_3_0", arrDefines.data());
    };
    SCompiled const Base = Build(arrBase);
    ASSERT_EQ(Base.m_Result, D3D_OK) << Base.m_strErrors;
    // used is the one uniform that main reaches, through Shade's argument. onlyHelper has an
    // explicit register and is still left out, because Helper is not called.
    EXPECT_EQ(Registers(Base.m_arrCode), (std::vector<std::string>{"used c2 1"})) << "the helper's uniform is stripped";
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        SCompiled const Compiled = Build(Case.m_arrMacros);
        ASSERT_EQ(Compiled.m_Result, D3D_OK) << Compiled.m_strErrors;
        // Compared as a bool against m_bSame, so one line covers the cases that must match and
        // those that must differ.
        EXPECT_EQ(Compiled.m_arrCode == Base.m_arrCode, Case.m_bSame);
    }
    // The structure the entry returns is part of its code.
    std::string strChanged = strSource;
    // 20 is the length of "float4 col : COLOR0;". Only the field's type changes; main's own text
    // stays as it was.
    strChanged.replace(strChanged.find("float4 col : COLOR0;"), 20, "float3 col : COLOR0;");
    std::vector<D3DXMACRO> arrDefines;
    // Built again by hand because Build compiles strSource, and the changed text needs the same
    // macros.
    for (auto const & Macro : arrBase)
        arrDefines.push_back({Macro.first.c_str(), Macro.second.c_str()});
    arrDefines.push_back({nullptr, nullptr});
    SCompiled const Changed = Compile(strChanged, "main", "vs_3_0", arrDefines.data());
    ASSERT_EQ(Changed.m_Result, D3D_OK) << Changed.m_strErrors;
    EXPECT_NE(Changed.m_arrCode, Base.m_arrCode);
    // Another entry of the same text is another function.
    SCompiled const OtherEntry = Compile(strSource + "VS_OUT main2(float4 p : POSITION)\n"
                                                     "{ VS_OUT o; o.pos = p; o.col = Shade(used); return o; }\n",
                                         "main2", "vs_3_0", arrDefines.data());
    ASSERT_EQ(OtherEntry.m_Result, D3D_OK) << OtherEntry.m_strErrors;
    EXPECT_NE(OtherEntry.m_arrCode, Base.m_arrCode);
}

// A constant expression wraps to 32 bits, also where its operands are the
// largest literal the lexer keeps (2^32 - 1, whose square overflowed the
// fold's 64-bit arithmetic): the array sizes below are the wrapped values.
TEST(D3DXCompileShader, ConstantExpressionsOfTheLargestLiteralsWrapTo32Bits)
{
    // The size expression is pasted into the brackets of "float4 a[...]", and the register count
    // in the table then shows what it came to.
    struct SCase
    {
        char const * m_pcSize;
        char const * m_pcRegisters;
    };
    // (2^32 - 1) squared is 2^64 - 2^33 + 1, whose low 32 bits are 1. 99999999999 is above the
    // largest literal and is held at 2^32 - 1, so its square is again 1 and the sum 3. Twice
    // 4294967295 plus 4 is 2^33 + 2, which wraps to 2, and 2 - 4294967295 is -4294967293, which
    // wraps to 3.
    SCase const arrCases[] = {
        {"0xFFFFFFFF * 0xFFFFFFFF", "a c0 1"},
        {"99999999999 * 99999999999 + 2", "a c0 3"},
        {"4294967295 + 4294967295 + 4", "a c0 2"},
        {"2 - 4294967295", "a c0 3"},
    };
    for (SCase const & Case : arrCases)
    {
        SCompiled const Compiled =
            Compile(UseAll(std::string("float4 a[") + Case.m_pcSize + "];", " + a[0]"), "main", "vs_2_0");
        ASSERT_EQ(Compiled.m_Result, D3D_OK) << Case.m_pcSize << ": " << Compiled.m_strErrors;
        EXPECT_EQ(Registers(Compiled.m_arrCode), std::vector<std::string>{Case.m_pcRegisters}) << Case.m_pcSize;
    }
}

TEST(D3DXCompileShader, HandsOutTheConstantTableOnRequest)
{
    std::string const    strSource = "float4 a; float4 main() : POSITION { return a; }";
    ID3DXBuffer *        pCode     = nullptr;
    ID3DXConstantTable * pTable    = nullptr;
    // Passes null for the error buffer and a pointer for the table, the reverse of what Compile
    // does.
    ASSERT_EQ(D3DXCompileShader(strSource.data(), static_cast<TSU32>(strSource.size()), nullptr, nullptr, "main",
                                "vs_2_0", 0, &pCode, nullptr, &pTable),
              D3D_OK);
    ASSERT_NE(pTable, nullptr);
    D3DXCONSTANT_DESC Desc{};
    TSU32             u32Count = 0;
    // The handle comes from the table by name, and the description must lead back to the same
    // name.
    ASSERT_EQ(pTable->GetConstantDesc(pTable->GetConstantByName(nullptr, "a"), &Desc, &u32Count), D3D_OK);
    EXPECT_STREQ(Desc.Name, "a");
    pTable->Release();
    pCode->Release();
    // Arguments the call cannot work with.
    EXPECT_EQ(D3DXCompileShader(strSource.data(), static_cast<TSU32>(strSource.size()), nullptr, nullptr, nullptr,
                                "vs_2_0", 0, &pCode, nullptr, nullptr),
              D3DERR_INVALIDCALL);
    // pCode still held the released buffer's address, so null here means that the refused call
    // reset it.
    EXPECT_EQ(pCode, nullptr);
}

TEST(D3DXGetShaderConstantTable, RefusesWhatIsNoWellFormedContainer)
{
    SCompiled const Compiled = Compile("float4 a; float4 main() : POSITION { return a; }");
    ASSERT_EQ(Compiled.m_Result, D3D_OK);
    std::vector<TSU32> const & arrGood = Compiled.m_arrCode;

    // A copy of the good container in which one field is changed: the rows of the first constant
    // become 9, where a matrix has at most 4. The mask keeps the low half of that token, so the
    // rest of the container stays as compiled.
    std::vector<TSU32> arrBadRows(arrGood);
    // The table's first entry: rows live in the high half of its fourth token.
    arrBadRows[2 + 1 + 1 + 3]             = (arrBadRows[2 + 1 + 1 + 3] & 0xFFFFu) | (9u << 16);
    // The first list starts with a token that marks neither a vertex nor a pixel shader. The
    // second has a proper version and end token but carries no table between them.
    std::vector<TSU32> const arrNoVersion = {0x12345678u, 0x0000FFFFu};
    std::vector<TSU32> const arrNoTable   = {0xFFFE0200u, 0x0000FFFFu};

    for (std::vector<TSU32> const * pCode :
         std::vector<std::vector<TSU32> const *>{&arrNoVersion, &arrNoTable, &arrBadRows})
    {
        // Starts from a made-up non-null value, so the check for null below proves that the
        // failing call wrote to the pointer. It is not dereferenced.
        ID3DXConstantTable * pTable = reinterpret_cast<ID3DXConstantTable *>(1);
        EXPECT_EQ(D3DXGetShaderConstantTable(pCode->data(), &pTable), D3DXERR_INVALIDDATA);
        EXPECT_EQ(pTable, nullptr);
    }
    ID3DXConstantTable * pTable = nullptr;
    // A null function is a bad argument and gets another code than a container with bad contents.
    EXPECT_EQ(D3DXGetShaderConstantTable(nullptr, &pTable), D3DERR_INVALIDCALL);
}

// Gives a test a compiled shader with its constant table open on a real device. The order is
// SetUp, then a new m_strSource if the test wants one, then a single Open; a second Open would
// overwrite m_pTable without releasing the first table.
class D3DXConstantTableTest : public D3D9Test
{
protected:
    void SetUp() override
    {
        D3D9Test::SetUp();
        // In declaration order this gives world c0 to c3, rows c4 to c7, dir c8 and lights c9 to
        // c11, then flags b0 and b1, steps i0, diffuse s0 and maps s1 and s2. The tests below use
        // these numbers directly. Each uniform has to stay in use in main, or it drops out of the
        // table and the numbers move.
        m_strSource = "float4x4 world; row_major float4x4 rows; float3 dir; float4 lights[3];\n"
                      "bool flags[2]; int2 steps; sampler2D diffuse; sampler2D maps[2];\n"
                      "float4 main(float2 uv : TEXCOORD0) : COLOR0\n"
                      "{ return mul(float4(uv, 0, 1), world) + mul(rows, uv.xyxy) + dir.xyzz + lights[2]\n"
                      "  * flags[1] * steps.y + tex2D(diffuse, uv) + tex2D(maps[1], uv); }\n";
    }

    // A failed assertion here ends Open alone and leaves m_pTable null, while the calling test
    // goes on.
    void Open(char const * a_pcProfile)
    {
        SCompiled const Compiled = Compile(m_strSource, "main", a_pcProfile);
        ASSERT_EQ(Compiled.m_Result, D3D_OK) << Compiled.m_strErrors;
        m_arrCode = Compiled.m_arrCode;
        ASSERT_EQ(D3DXGetShaderConstantTable(m_arrCode.data(), &m_pTable), D3D_OK);
    }

    void TearDown() override
    {
        if (m_pTable)
        {
            // The count must reach 0, which shows that neither the setters nor the handles left a
            // reference behind. It is done before the base class's TearDown.
            EXPECT_EQ(m_pTable->Release(), 0u);
        }
        D3D9Test::TearDown();
    }

    // Gives null for a name the table does not have. Open must have run first.
    D3DXHANDLE Handle(char const * a_pcName) { return m_pTable->GetConstantByName(nullptr, a_pcName); }

    // Reads back what the device holds, four floats to a register, so a result of PixelF(9, 2)
    // covers c9 and c10.
    std::vector<TSF32> PixelF(TSU32 a_u32Start, TSU32 a_u32Count)
    {
        std::vector<TSF32> arrValues(a_u32Count * 4);
        EXPECT_EQ(m_pDevice->GetPixelShaderConstantF(a_u32Start, arrValues.data(), a_u32Count), D3D_OK);
        return arrValues;
    }

    std::string          m_strSource;
    std::vector<TSU32>   m_arrCode;
    ID3DXConstantTable * m_pTable = nullptr;
};

TEST_F(D3DXConstantTableTest, DescribesConstantsAndElements)
{
    Open("ps_3_0");
    D3DXCONSTANTTABLE_DESC TableDesc{};
    ASSERT_EQ(m_pTable->GetDesc(&TableDesc), D3D_OK);
    EXPECT_EQ(TableDesc.Version, 0xFFFF0300u);
    // world, rows, dir, lights, flags, steps, diffuse and maps.
    EXPECT_EQ(TableDesc.Constants, 8u);

    struct SExpected
    {
        char const *        m_pcName;
        TSU32               m_u32Element; // ~0u: the whole constant
        D3DXREGISTER_SET    m_enuSet;
        TSU32               m_u32Index;
        TSU32               m_u32Count;
        D3DXPARAMETER_CLASS m_enuClass;
        D3DXPARAMETER_TYPE  m_enuType;
        TSU32               m_u32Rows;
        TSU32               m_u32Columns;
        TSU32               m_u32Elements;
        TSU32               m_u32Bytes;
    };
    // Bytes count the values an application supplies, not the registers they fill: dir is three
    // floats and so 12 bytes, though it takes a whole register. An element is described as a
    // constant of its own: lights[2] starts at 9 + 2 = 11, takes one register and reports one
    // element of 16 bytes.
    SExpected const arrExpected[] = {
        {"world", ~0u, D3DXRS_FLOAT4, 0, 4, D3DXPC_MATRIX_COLUMNS, D3DXPT_FLOAT, 4, 4, 1, 64},
        {"rows", ~0u, D3DXRS_FLOAT4, 4, 4, D3DXPC_MATRIX_ROWS, D3DXPT_FLOAT, 4, 4, 1, 64},
        {"dir", ~0u, D3DXRS_FLOAT4, 8, 1, D3DXPC_VECTOR, D3DXPT_FLOAT, 1, 3, 1, 12},
        {"lights", ~0u, D3DXRS_FLOAT4, 9, 3, D3DXPC_VECTOR, D3DXPT_FLOAT, 1, 4, 3, 48},
        {"lights", 2, D3DXRS_FLOAT4, 11, 1, D3DXPC_VECTOR, D3DXPT_FLOAT, 1, 4, 1, 16},
        {"flags", ~0u, D3DXRS_BOOL, 0, 2, D3DXPC_SCALAR, D3DXPT_BOOL, 1, 1, 2, 8},
        {"flags", 1, D3DXRS_BOOL, 1, 1, D3DXPC_SCALAR, D3DXPT_BOOL, 1, 1, 1, 4},
        {"steps", ~0u, D3DXRS_INT4, 0, 1, D3DXPC_VECTOR, D3DXPT_INT, 1, 2, 1, 8},
        {"diffuse", ~0u, D3DXRS_SAMPLER, 0, 1, D3DXPC_OBJECT, D3DXPT_SAMPLER2D, 1, 1, 1, 4},
        {"maps", 1, D3DXRS_SAMPLER, 2, 1, D3DXPC_OBJECT, D3DXPT_SAMPLER2D, 1, 1, 1, 4},
    };
    for (SExpected const & Expected : arrExpected)
    {
        D3DXHANDLE hConstant = Handle(Expected.m_pcName);
        ASSERT_NE(hConstant, nullptr) << Expected.m_pcName;
        if (Expected.m_u32Element != ~0u)
            hConstant = m_pTable->GetConstantElement(hConstant, Expected.m_u32Element);
        ASSERT_NE(hConstant, nullptr) << Expected.m_pcName;
        D3DXCONSTANT_DESC Desc{};
        TSU32             u32Count = 0;
        ASSERT_EQ(m_pTable->GetConstantDesc(hConstant, &Desc, &u32Count), D3D_OK);
        EXPECT_EQ(u32Count, 1u);
        // An element keeps the name of its array, with no index added.
        EXPECT_STREQ(Desc.Name, Expected.m_pcName);
        EXPECT_EQ(Desc.RegisterSet, Expected.m_enuSet) << Expected.m_pcName;
        EXPECT_EQ(Desc.RegisterIndex, Expected.m_u32Index) << Expected.m_pcName;
        EXPECT_EQ(Desc.RegisterCount, Expected.m_u32Count) << Expected.m_pcName;
        EXPECT_EQ(Desc.Class, Expected.m_enuClass) << Expected.m_pcName;
        EXPECT_EQ(Desc.Type, Expected.m_enuType) << Expected.m_pcName;
        EXPECT_EQ(Desc.Rows, Expected.m_u32Rows) << Expected.m_pcName;
        EXPECT_EQ(Desc.Columns, Expected.m_u32Columns) << Expected.m_pcName;
        EXPECT_EQ(Desc.Elements, Expected.m_u32Elements) << Expected.m_pcName;
        EXPECT_EQ(Desc.Bytes, Expected.m_u32Bytes) << Expected.m_pcName;
    }

    // Samplers answer with their s register; other constants do not.
    EXPECT_EQ(m_pTable->GetSamplerIndex(Handle("diffuse")), 0u);
    // maps begins at s1, so its second element answers s2.
    EXPECT_EQ(m_pTable->GetSamplerIndex(m_pTable->GetConstantElement(Handle("maps"), 1)), 2u);
    EXPECT_EQ(m_pTable->GetSamplerIndex(Handle("dir")), 0xFFFFFFFFu);

    // Handles: out of range, members, unknown names and foreign pointers.
    EXPECT_EQ(m_pTable->GetConstant(nullptr, 8), nullptr);
    EXPECT_EQ(m_pTable->GetConstant(Handle("dir"), 0), nullptr);
    EXPECT_EQ(m_pTable->GetConstantByName(nullptr, "missing"), nullptr);
    EXPECT_EQ(m_pTable->GetConstantElement(Handle("lights"), 3), nullptr);
    // A constant that is no array counts as its own single element: index 0 returns the same
    // handle and index 1 null.
    EXPECT_EQ(m_pTable->GetConstantElement(Handle("dir"), 0), Handle("dir"));
    EXPECT_EQ(m_pTable->GetConstantElement(Handle("dir"), 1), nullptr);
    D3DXCONSTANT_DESC Desc{};
    TSU32             u32Count = 0;
    // D3DXHANDLE is a string pointer, so a plain name compiles as an argument. This table accepts
    // only the handles it gave out, and refuses the name as well as a pointer one past a real
    // handle.
    EXPECT_EQ(m_pTable->GetConstantDesc("dir", &Desc, &u32Count), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_pTable->GetConstantDesc(Handle("dir") + 1, &Desc, &u32Count), D3DERR_INVALIDCALL);
    TSF32 const arrOne[4] = {1, 1, 1, 1};
    EXPECT_EQ(m_pTable->SetVector(m_pDevice, "dir", arrOne), D3DERR_INVALIDCALL);
}

TEST_F(D3DXConstantTableTest, SettersWriteTheShaderKindsRegisters)
{
    Open("ps_3_0");
    // Filled row by row with 1 to 16: the first row is 1, 2, 3, 4 and the first column 1, 5, 9,
    // 13. A register read back shows at once which of the two it holds.
    D3DMATRIX Matrix{};
    for (int i = 0; i < 16; ++i)
        Matrix.m[i / 4][i % 4] = static_cast<TSF32>(i + 1);

    // A column-major matrix keeps a column per register; a row-major one a
    // row; the transposing setter swaps them.
    ASSERT_EQ(m_pTable->SetMatrix(m_pDevice, Handle("world"), &Matrix), D3D_OK);
    ASSERT_EQ(m_pTable->SetMatrix(m_pDevice, Handle("rows"), &Matrix), D3D_OK);
    EXPECT_EQ(PixelF(0, 1), (std::vector<TSF32>{1, 5, 9, 13}));
    EXPECT_EQ(PixelF(4, 1), (std::vector<TSF32>{1, 2, 3, 4}));
    ASSERT_EQ(m_pTable->SetMatrixTranspose(m_pDevice, Handle("world"), &Matrix), D3D_OK);
    EXPECT_EQ(PixelF(0, 2), (std::vector<TSF32>{1, 2, 3, 4, 5, 6, 7, 8}));

    // A vector's unused components are written as 0; fewer values write
    // the elements they reach; more are cut at the constant's end.
    TSF32 const arrVector[4] = {7, 8, 9, 10};
    ASSERT_EQ(m_pTable->SetVector(m_pDevice, Handle("dir"), arrVector), D3D_OK);
    EXPECT_EQ(PixelF(8, 1), (std::vector<TSF32>{7, 8, 9, 0}));
    // Taken before the write because lights[2], the last four of these twelve floats, must come
    // out unchanged.
    std::vector<TSF32> const arrBefore  = PixelF(9, 3);
    TSF32 const              arrFive[5] = {1, 2, 3, 4, 5};
    // Five floats fill lights[0] and reach one component into lights[1], whose other three become
    // 0. lights[2] is not reached.
    ASSERT_EQ(m_pTable->SetFloatArray(m_pDevice, Handle("lights"), arrFive, 5), D3D_OK);
    EXPECT_EQ(PixelF(9, 2), (std::vector<TSF32>{1, 2, 3, 4, 5, 0, 0, 0}));
    EXPECT_EQ(PixelF(11, 1), (std::vector<TSF32>(arrBefore.begin() + 8, arrBefore.end())));
    std::vector<TSF32> arrMany(40, 6.0f);
    // The handle is that of the last element, so 4 of the 40 values fit. c12 lies behind the array
    // and has to stay 0.
    ASSERT_EQ(m_pTable->SetFloatArray(m_pDevice, m_pTable->GetConstantElement(Handle("lights"), 2), arrMany.data(), 40),
              D3D_OK);
    EXPECT_EQ(PixelF(11, 2), (std::vector<TSF32>{6, 6, 6, 6, 0, 0, 0, 0}));

    // Values are converted to the constant's type: bools in b registers,
    // ints (rounded towards zero) in i registers.
    TSI32 const arrFlags[2] = {0, 42};
    ASSERT_EQ(m_pTable->SetBoolArray(m_pDevice, Handle("flags"), arrFlags, 2), D3D_OK);
    // Starts at -1, which neither expected value equals, so the read from the device is what fills
    // it.
    TSI32 arrBools[2] = {-1, -1};
    ASSERT_EQ(m_pDevice->GetPixelShaderConstantB(0, arrBools, 2), D3D_OK);
    EXPECT_EQ(arrBools[0], 0);
    EXPECT_EQ(arrBools[1], 1);
    TSF32 const arrSteps[2] = {2.75f, -3.5f};
    ASSERT_EQ(m_pTable->SetFloatArray(m_pDevice, Handle("steps"), arrSteps, 2), D3D_OK);
    TSI32 arrInts[4] = {};
    ASSERT_EQ(m_pDevice->GetPixelShaderConstantI(0, arrInts, 1), D3D_OK);
    // 2.75 becomes 2 and -3.5 becomes -3, where rounding down would give -4. The two components
    // that int2 lacks are 0.
    EXPECT_EQ(std::vector<TSI32>(arrInts, arrInts + 4), (std::vector<TSI32>{2, -3, 0, 0}));
    TSI32 const iRaw[2] = {5, 6};
    // SetValue takes raw memory already in the constant's own type, here two ints, and its size is
    // in bytes.
    ASSERT_EQ(m_pTable->SetValue(m_pDevice, Handle("steps"), iRaw, sizeof(iRaw)), D3D_OK);
    ASSERT_EQ(m_pDevice->GetPixelShaderConstantI(0, arrInts, 1), D3D_OK);
    EXPECT_EQ(std::vector<TSI32>(arrInts, arrInts + 4), (std::vector<TSI32>{5, 6, 0, 0}));

    // What does not fit the constant's kind is refused and writes nothing.
    TSF32 const fOne = 1;
    // In turn: a number for a sampler, a vector for a matrix, a matrix for a vector, and no
    // device.
    EXPECT_EQ(m_pTable->SetFloat(m_pDevice, Handle("diffuse"), fOne), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_pTable->SetVector(m_pDevice, Handle("world"), arrVector), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_pTable->SetMatrix(m_pDevice, Handle("dir"), &Matrix), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_pTable->SetFloat(nullptr, Handle("dir"), fOne), D3DERR_INVALIDCALL);
    // dir was the target of two refused calls and still has the value set earlier.
    EXPECT_EQ(PixelF(8, 1), (std::vector<TSF32>{7, 8, 9, 0}));
    // Nothing reached the vertex shader's registers.
    std::vector<TSF32> arrVertex(4 * 12, -1.0f);
    // Twelve registers cover c0 to c11, the whole range the pixel shader's float constants use.
    // The -1 fill makes sure that the zeros come from the device.
    ASSERT_EQ(m_pDevice->GetVertexShaderConstantF(0, arrVertex.data(), 12), D3D_OK);
    EXPECT_EQ(arrVertex, std::vector<TSF32>(4 * 12, 0.0f));
}

TEST_F(D3DXConstantTableTest, AVertexShadersTableWritesVertexRegistersAndMatrixArrays)
{
    // Has to be replaced before Open, which compiles whatever m_strSource holds. Each bone is
    // column-major with three columns, so bones[0] takes c10 to c12 and bones[1] c13 to c15.
    m_strSource = "float4x3 bones[2] : register(c10);\n"
                  "float4 main(float4 p : POSITION) : POSITION { return float4(mul(p, bones[1]), 1); }\n";
    Open("vs_2_0");
    D3DMATRIX arrMatrices[2]{};
    for (int m = 0; m < 2; ++m)
        for (int i = 0; i < 16; ++i)
            arrMatrices[m].m[i / 4][i % 4] = static_cast<TSF32>(100 * m + i);
    // The pointers are in reverse order, so the values from 100 up must land in bones[0]. That
    // shows the list's order is followed, not the order in memory.
    D3DMATRIX const * arrPointers[2] = {&arrMatrices[1], &arrMatrices[0]};
    ASSERT_EQ(m_pTable->SetMatrixPointerArray(m_pDevice, Handle("bones"), arrPointers, 2), D3D_OK);
    std::vector<TSF32> arrValues(4 * 6);
    ASSERT_EQ(m_pDevice->GetVertexShaderConstantF(10, arrValues.data(), 6), D3D_OK);
    // Three columns of four rows each, the first matrix given first.
    EXPECT_EQ(arrValues, (std::vector<TSF32>{100, 104, 108, 112, 101, 105, 109, 113, 102, 106, 110, 114,
                                             0,   4,   8,   12,  1,   5,   9,   13,  2,   6,   10,  14}));
    // Two matrices are offered from the last element on, and one fits. Transposed, its three
    // registers hold the rows 0 to 3, 4 to 7 and 8 to 11 of arrMatrices[0]; the fourth row has no
    // register.
    ASSERT_EQ(
        m_pTable->SetMatrixTransposeArray(m_pDevice, m_pTable->GetConstantElement(Handle("bones"), 1), arrMatrices, 2),
        D3D_OK);
    ASSERT_EQ(m_pDevice->GetVertexShaderConstantF(13, arrValues.data(), 3), D3D_OK);
    // The read filled 3 registers, so only the first 12 floats are new; the rest are left from the
    // read before.
    EXPECT_EQ(std::vector<TSF32>(arrValues.begin(), arrValues.begin() + 12),
              (std::vector<TSF32>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST(D3DXAssembleShader, NeedsAVersionLineFirst)
{
    struct SCase
    {
        char const * m_pcName;
        char const * m_pcSource;
        TSU32        m_u32Version; // 0: refused
        char const * m_pcError;
    };
    SCase const arrCases[] = {
        {"vertex shader", "// comment\nvs_2_0\ndcl_position v0\nm4x4 oPos, v0, c0\nmov oD0, c4.xyzw ; tail\n",
         0xFFFE0200u, nullptr},
        {"dotted version and modifiers", "ps.1.4\ntexld r0, t0\n+mov_sat r1.rgb, -r0_bx2\nmul r0, 1-r0, c[a0.x + 2]\n",
         0xFFFF0104u, nullptr},
        {"extended version", "\n\nps_2_x\ndef c0, 1.0, -0.5, .25, 0\n", 0xFFFF0201u, nullptr},
        {"no version", "mov oPos, v0\n", 0, "(source)(1): error: a version line"},
        {"empty text", "", 0, "(source)(1): error: the text has no version line"},
        {"second version", "vs_1_1\nvs_2_0\n", 0, "(source)(2): error: a second version line"},
        {"bad operand", "vs_3_0\nmov r0, $x\n", 0, "(source)(2): error: invalid operand '$x'"},
        {"empty operand", "vs_3_0\nmov r0, , r1\n", 0, "(source)(2): error: invalid operand ''"},
        {"not an instruction", "vs_3_0\n42 r0\n", 0, "(source)(2): error: instruction expected"},
    };
    for (SCase const & Case : arrCases)
    {
        SCompiled const Assembled = Assemble(Case.m_pcSource);
        // Zero marks the refused cases. m_pcError is null for the accepted ones, so it may be used
        // in the other branch alone.
        if (Case.m_u32Version)
        {
            ASSERT_EQ(Assembled.m_Result, D3D_OK) << Case.m_pcName << ": " << Assembled.m_strErrors;
            EXPECT_EQ(D3DXGetShaderVersion(Assembled.m_arrCode.data()), Case.m_u32Version) << Case.m_pcName;
            // Registers also expects the table to open, so assembled code must carry one even
            // though it lists no constants. Code with no table at all is refused, as tested above.
            EXPECT_EQ(Registers(Assembled.m_arrCode), std::vector<std::string>()) << Case.m_pcName;
        }
        else
        {
            EXPECT_EQ(Assembled.m_Result, E_FAIL) << Case.m_pcName;
            EXPECT_NE(Assembled.m_strErrors.find(Case.m_pcError), std::string::npos)
                << Case.m_pcName << ": " << Assembled.m_strErrors;
        }
    }
}
