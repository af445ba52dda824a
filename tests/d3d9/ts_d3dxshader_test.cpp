/*
 * Feeds short shader texts to D3DXPreprocessShader and compares the text or the error message that
 * comes back. Most tests go through Preprocess, which copies the two output buffers into strings,
 * releases them and checks that success brings text and failure brings errors. Words then reduces
 * the text to its non-empty lines, except where the exact line breaks are what is tested.
 * CTableInclude stands in for the file system and keeps a balance of opens and closes that has to
 * return to zero, after failed runs too.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/d3d9/ts_d3d9control.h"
#include "platform/d3d9/ts_d3dx9.h"

namespace
{
    // Serves files from a table and counts what it opened and closed.
    class CTableInclude : public ID3DXInclude
    {
    public:
        // The data handed out points into the string held by m_mapFiles, so an entry must stay
        // unchanged until the preprocessor has closed it.
        HRESULT Open(D3DXINCLUDE_TYPE a_enuType, char const * a_pcFileName, void const *, void const ** a_ppData,
                     TSU32 * a_pu32Bytes) override
        {
            // Recorded before the lookup, so a name that is not found is listed too. The opening
            // delimiter in front tells the two include forms apart.
            m_arrOpened.push_back(std::string(a_enuType == D3DXINC_SYSTEM ? "<" : "\"") + a_pcFileName);
            auto const it = m_mapFiles.find(a_pcFileName);
            if (it == m_mapFiles.end())
                return E_FAIL;
            *a_ppData    = it->second.data();
            *a_pu32Bytes = static_cast<TSU32>(it->second.size());
            ++m_iOpen;
            return D3D_OK;
        }
        HRESULT Close(void const *) override
        {
            --m_iOpen;
            return D3D_OK;
        }

        std::map<std::string, std::string> m_mapFiles;
        std::vector<std::string>           m_arrOpened;
        // Zero when each successful Open has been matched by one Close, negative after a surplus
        // Close.
        int                                m_iOpen = 0;
    };

    struct SResult
    {
        HRESULT     m_Result;
        std::string m_strText;
        std::string m_strErrors;
    };

    // Runs the preprocessor and checks in passing that exactly one of the two buffers comes back.
    // These expectations do not stop the caller, which still gets the result to examine.
    SResult Preprocess(std::string const & a_strSource, ID3DXInclude * a_pInclude = nullptr,
                       D3DXMACRO const * a_pDefines = nullptr)
    {
        ID3DXBuffer * pText   = nullptr;
        ID3DXBuffer * pErrors = nullptr;
        SResult       Result;
        Result.m_Result = D3DXPreprocessShader(a_strSource.data(), static_cast<TSU32>(a_strSource.size()), a_pDefines,
                                               a_pInclude, &pText, &pErrors);
        if (pText)
        {
            char const * pcText = static_cast<char const *>(pText->GetBufferPointer());
            // Zero-terminated, the terminator counted in the size.
            EXPECT_EQ(pcText[pText->GetBufferSize() - 1], '\0');
            // The copy ends at the first zero byte and has to be made before Release gives the
            // buffer up.
            Result.m_strText = pcText;
            pText->Release();
        }
        if (pErrors)
        {
            Result.m_strErrors = static_cast<char const *>(pErrors->GetBufferPointer());
            pErrors->Release();
        }
        // Only the pointer value is compared with null here; the buffer itself may already be
        // gone.
        EXPECT_EQ(SUCCEEDED(Result.m_Result), pText != nullptr);
        // A successful run that still returns an error buffer fails here, so warnings are not
        // accepted either.
        EXPECT_EQ(SUCCEEDED(Result.m_Result), pErrors == nullptr);
        return Result;
    }

    // The non-empty lines of a text, spaces collapsed.
    std::vector<std::string> Words(std::string const & a_strText)
    {
        std::vector<std::string> arrLines;
        std::string              strLine;
        // The added newline flushes a last line that has none of its own. Tabs count as spaces, so
        // a, space, tab, space, b gives "a b".
        for (char const c : a_strText + "\n")
        {
            if (c == '\n')
            {
                while (!strLine.empty() && strLine.back() == ' ')
                    strLine.pop_back();
                if (!strLine.empty())
                    arrLines.push_back(strLine);
                strLine.clear();
            }
            else if (c != ' ' && c != '\t')
                strLine += c;
            else if (!strLine.empty() && strLine.back() != ' ')
                strLine += ' ';
        }
        return arrLines;
    }

    TEST(D3DXPreprocess, ConditionalsDefinedAndIntegerExpressionsPickTheirBranch)
    {
        struct SCase
        {
            char const * m_pcCondition;
            bool         m_bTaken;
        };
        // With A as 3, A * 2 + 1 is 7 and A << 2 is 12; 010 is octal, so it equals 8; the
        // undefined name UNKNOWN counts as 0; FN(2) becomes (2 + 3), which is 5.
        SCase const arrCases[] = {
            {"#if 1", true},
            {"#if 0", false},
            {"#if defined(A)", true},
            {"#if defined B", false},
            {"#if !defined(B) && A == 3", true},
            {"#if A * 2 + 1 == 7 && (A << 2) == 12", true},
            {"#if 0x10 == 16 && 010 == 8 && 5u == 5", true},
            {"#if -1 < 0 && ~0 == -1 && 7 % 4 == 3 && 7 / 2 == 3", true},
            {"#if UNKNOWN", false},
            {"#if A > 2 ? 1 : 0", true},
            {"#if (1 | 2) == 3 && (6 & 3) == 2 && (5 ^ 1) == 4", true},
            {"#if 1 >= 2 || 2 <= 1 || 1 != 1", false},
            {"#ifdef A", true},
            {"#ifndef A", false},
            {"#if FN(2) == 5", true},
        };
        for (SCase const & Case : arrCases)
        {
            std::string const strSource =
                std::string("#define A 3\n#define FN(x) (x + A)\n") + Case.m_pcCondition + "\nyes\n#else\nno\n#endif\n";
            SResult const Result = Preprocess(strSource);
            ASSERT_EQ(Result.m_Result, D3D_OK) << Case.m_pcCondition << "\n" << Result.m_strErrors;
            EXPECT_EQ(Words(Result.m_strText), std::vector<std::string>{Case.m_bTaken ? "yes" : "no"})
                << Case.m_pcCondition;
        }

        // #elif takes the first true branch only, nested blocks inside a
        // skipped branch are skipped whole.
        SResult const Result = Preprocess("#if 0\n#if 1\na\n#endif\n#elif 1\nb\n#elif 1\nc\n#else\nd\n#endif\n");
        // The inner #endif must not close the outer #if, or the #elif after it would have no open
        // block and the run would fail.
        ASSERT_EQ(Result.m_Result, D3D_OK) << Result.m_strErrors;
        EXPECT_EQ(Words(Result.m_strText), std::vector<std::string>{"b"});
    }

    TEST(D3DXPreprocess, MacrosExpandObjectAndFunctionLikeWithStringizingAndPasting)
    {
        // The pair of null pointers ends the list. FLAG has a name without a value and is expected
        // to expand to 1.
        D3DXMACRO const arrDefines[] = {{"FROM_RECORD", "float4"}, {"FLAG", nullptr}, {nullptr, nullptr}};
        SResult const   Result       = Preprocess("#define SQ(x) ((x) * (x))\n"
                                                          "#define CAT(a, b) a##b\n"
                                                          "#define STR(s) #s\n"
                                                          "#define SELF SELF + 1\n"
                                                          "#define NOARGS() 7\n"
                                                          "FROM_RECORD v = SQ(a + 1);\n"
                                                          "CAT(tex, 2D) FLAG STR(hi \"there\")\n"
                                                          "SELF SQ NOARGS() \"SQ(1)\" 1SQ\n"
                                                          "#undef SQ\n"
                                                          "SQ(2)\n",
                                                  nullptr, arrDefines);
        ASSERT_EQ(Result.m_Result, D3D_OK) << Result.m_strErrors;
        // SELF is not expanded again inside its own replacement, SQ without an argument list stays
        // a plain name, and neither the string nor the number-like token 1SQ is searched for
        // macros. Stringizing puts a backslash before the inner quotes.
        EXPECT_EQ(Words(Result.m_strText),
                  (std::vector<std::string>{"float4 v = ((a + 1) * (a + 1));", "tex2D 1 \"hi \\\"there\\\"\"",
                                            "SELF + 1 SQ 7 \"SQ(1)\" 1SQ", "SQ(2)"}));
    }

    TEST(D3DXPreprocess, LinesKeepTheirNumbersThroughCommentsDirectivesAndContinuations)
    {
        SResult const Result = Preprocess("a /* one\ntwo */ b\n#define X \\\n  5\n// note\nX\n");
        ASSERT_EQ(Result.m_Result, D3D_OK) << Result.m_strErrors;
        // Line 1 holds "a b", lines 2 to 4 are empty, the comment of line 5
        // is one space, line 6 holds "5".
        EXPECT_EQ(Result.m_strText, "a   b\n\n\n\n \n5\n");
    }

    TEST(D3DXPreprocess, IncludesComeFromTheHandlerAsWrittenAndEachOpenIsClosed)
    {
        CTableInclude Include;
        Include.m_mapFiles["common.fxh"]     = "#define SCALE 2\nfloat common;\n#include <inner/deep.fxh>\n";
        Include.m_mapFiles["inner/deep.fxh"] = "float deep;\n";
        Include.m_mapFiles["self.fxh"]       = "#include \"self.fxh\"\n";
        SResult const Result                 = Preprocess("#include \"common.fxh\"\nfloat x = SCALE;\n", &Include);
        ASSERT_EQ(Result.m_Result, D3D_OK) << Result.m_strErrors;
        EXPECT_EQ(Words(Result.m_strText), (std::vector<std::string>{"float common;", "float deep;", "float x = 2;"}));
        // The nested name arrives exactly as written, with no directory of the including file put
        // in front, and the outer file is opened first.
        EXPECT_EQ(Include.m_arrOpened, (std::vector<std::string>{"\"common.fxh", "<inner/deep.fxh"}));
        EXPECT_EQ(Include.m_iOpen, 0);

        // A missing file, a file that includes itself, no handler at all.
        SResult const Missing = Preprocess("\n#include \"gone.fxh\"\n", &Include);
        EXPECT_EQ(Missing.m_Result, E_FAIL);
        EXPECT_EQ(Missing.m_strErrors, "(source)(2): error: cannot open include file: gone.fxh\n");
        SResult const Recursive = Preprocess("#include \"self.fxh\"\n", &Include);
        EXPECT_EQ(Recursive.m_Result, E_FAIL);
        EXPECT_NE(Recursive.m_strErrors.find("self.fxh(1): error: #include nested too deeply"), std::string::npos)
            << Recursive.m_strErrors;
        // Every level opened before the nesting limit struck must be closed again although the run
        // failed. The failed Open of gone.fxh was not counted.
        EXPECT_EQ(Include.m_iOpen, 0);
        EXPECT_EQ(Preprocess("#include \"common.fxh\"\n").m_Result, E_FAIL);
    }

    TEST(D3DXPreprocess, BadTextFailsWithALineNumberedMessage)
    {
        struct SCase
        {
            char const * m_pcSource;
            char const * m_pcError;
        };
        SCase const arrCases[] = {
            {"#if 1\n", "(source)(1): error: unterminated conditional directive"},
            {"x\n#endif\n", "(source)(2): error: #endif without #if"},
            {"#if 1\n#else\n#else\n#endif\n", "(source)(3): error: #else after #else"},
            {"#if 1 / 0\n#endif\n", "(source)(1): error: division by zero in #if expression"},
            {"#if (1\n#endif\n", "(source)(1): error: missing ')' in #if expression"},
            {"#if\n#endif\n", "(source)(1): error: #if expression ends early"},
            {"#if 1 2\n#endif\n", "(source)(1): error: unexpected '2' in #if expression"},
            {"#if 0x\n#endif\n", "(source)(1): error: bad number in #if expression"},
            {"#error stop here\n", "(source)(1): error: #error stop here"},
            {"#bogus\n", "(source)(1): error: unknown directive #bogus"},
            {"#define F(a, b) a\nF(1)\n", "(source)(2): error: macro F takes 2 arguments, 1 given"},
            {"#define F(a) a\nF(1\n", "(source)(2): error: unterminated argument list of macro F"},
            {"#define 5\n", "(source)(1): error: #define without a macro name"},
            {"#define F(a,) a\n", "(source)(1): error: bad parameter list of macro F"},
            {"#include nothing\n", "(source)(1): error: #include expects \"file\" or <file>"},
        };
        for (SCase const & Case : arrCases)
        {
            SResult const Result = Preprocess(Case.m_pcSource);
            EXPECT_EQ(Result.m_Result, E_FAIL) << Case.m_pcSource;
            // Exact equality also demands a single message: the run has to stop at the first error
            // instead of adding follow-up ones.
            EXPECT_EQ(Result.m_strErrors, std::string(Case.m_pcError) + "\n") << Case.m_pcSource;
        }
        // Skipped text may hold anything.
        EXPECT_EQ(Preprocess("#if 0\n#bogus\n#error no\n#endif\n").m_Result, D3D_OK);
    }

    TEST(D3DXPreprocess, RunawayTextIsStoppedByItsLimits)
    {
        // Each level doubles the text: 2^40 copies if nothing stopped it.
        std::string strSource = "#define M0 xxxxxxxxxxxxxxxx\n";
        // M1 is two copies of M0, M2 four, and so on, so M40 would be 2^40 times 16 characters
        // from a source of only 42 lines.
        for (int i = 1; i <= 40; ++i)
            strSource +=
                "#define M" + std::to_string(i) + " M" + std::to_string(i - 1) + " M" + std::to_string(i - 1) + "\n";
        strSource += "M40\n";
        SResult const Doubling = Preprocess(strSource);
        EXPECT_EQ(Doubling.m_Result, E_FAIL);
        EXPECT_NE(Doubling.m_strErrors.find("exceeds its limit"), std::string::npos) << Doubling.m_strErrors;

        SResult const Deep = Preprocess("#if " + std::string(100000, '(') + "1\n#endif\n");
        EXPECT_EQ(Deep.m_Result, E_FAIL);
        // The text lacks its closing parentheses as well, so only the wording shows that the
        // nesting limit was what stopped it.
        EXPECT_NE(Deep.m_strErrors.find("nested too deeply"), std::string::npos);
    }

    TEST(D3DXPreprocess, NullArgumentsAreRefused)
    {
        ID3DXBuffer * pText = nullptr;
        EXPECT_EQ(D3DXPreprocessShader("x", 1, nullptr, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL);
        // A null source is an error only together with a length above zero; the call below with
        // length 0 succeeds.
        EXPECT_EQ(D3DXPreprocessShader(nullptr, 4, nullptr, nullptr, &pText, nullptr), D3DERR_INVALIDCALL);
        EXPECT_EQ(pText, nullptr);
        // Empty text is fine and gives empty text.
        ASSERT_EQ(D3DXPreprocessShader(nullptr, 0, nullptr, nullptr, &pText, nullptr), D3D_OK);
        ASSERT_NE(pText, nullptr);
        EXPECT_EQ(pText->GetBufferSize(), 1u);
        pText->Release();
    }
} // namespace
