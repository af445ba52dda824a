// The shader compiler of the stand-in: a parser for the shading language
// subset of ts_d3dxcompile.h that checks names and the entry function,
// assigns registers to the uniforms the entry function reaches and writes
// the byte-code container. The constant table and the assembler are in
// ts_d3dxconstants.cpp.

#include "ts_d3dxcompile.h"

#include "ts_d3d9device.h"
#include "ts_d3dxcompileinternal.h"
#include "ts_d3dxlexer.h"
#include "ts_d3dxshadercode.h"
#include "ts_shaderlower.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace d3d9
{
    namespace
    {
        // Nesting of statements and expressions; deeper text is refused
        // rather than allowed to exhaust the stack.
        constexpr TSU32 s_u32MaxNesting = 200;
        // Array elements of one uniform (the container keeps 16 bits).
        constexpr TSI64 s_i64MaxElements = 0xFFFF;

        // Tokens come from the shared lexer, with comments, directives,
        // operators and checked numbers; strings keep their quotes.
        using ETok   = ELexKind;
        using SToken = SLexToken;
        constexpr TSU32 s_u32LexFlags =
            ELexFlag_Comments | ELexFlag_Directives | ELexFlag_Operators | ELexFlag_StrictNumbers;

        // A failure of the compilation: the line and the message.
        struct SCompileError
        {
            TSU32       m_u32Line;
            std::string m_strMessage;
        };

        // Every refusal in the compiler ends here. The exception is a plain struct with no
        // standard base class, so a handler for std::exception would not catch it;
        // CompileShaderText catches it by its own type and turns it into one line of error text.
        // Being noreturn, the function lets callers such as Primary and Unexpected end without a
        // return value.
        [[noreturn]] void Throw(TSU32 a_u32Line, std::string a_strMessage)
        {
            throw SCompileError{a_u32Line, std::move(a_strMessage)};
        }

        // --- types ------------------------------------------------------------------

        enum class EBase
        {
            Void,
            Bool,
            // The unsigned names uint and dword also map to this base, as half and double map to
            // Float. The choice of register set and the folding of constants look only at the
            // base, so these spellings behave alike from here on.
            Int,
            Float,
            Sampler,
            Texture,
            String,
            Shader,
            Struct
        };

        // The shape of a type. A plain float has one row, one column and neither flag; float3 sets
        // m_bVector with 3 columns; float4x3 sets m_bMatrix with 4 rows and 3 columns. The flags
        // are needed beside the sizes because float1 is a vector and float1x1 a matrix although
        // both hold one component.
        struct SType
        {
            EBase              m_enuBase    = EBase::Void;
            TSU32              m_u32Rows    = 1;
            TSU32              m_u32Columns = 1;
            bool               m_bMatrix    = false;
            bool               m_bVector    = false;
            // Has a meaning for object types only, where it keeps the exact kind, such as a 2D or
            // a cube sampler, that Describe writes into the constant. A numeric type leaves the
            // default.
            D3DXPARAMETER_TYPE m_enuSampler = D3DXPT_SAMPLER;
        };

        // The scalar base of a numeric type name ("float", "int", ...).
        bool ScalarBase(std::string const & a_strName, EBase & a_enuBase)
        {
            static struct
            {
                char const * m_pcName;
                EBase        m_enuBase;
            } const s_arrScalars[] = {{"bool", EBase::Bool},    {"int", EBase::Int},         {"uint", EBase::Int},
                                      {"dword", EBase::Int},    {"half", EBase::Float},      {"float", EBase::Float},
                                      {"double", EBase::Float}, {"min16float", EBase::Float}};
            // The match is exact, so the caller must cut off any size first: float4 is not found
            // here, float is. On a miss a_enuBase keeps its old value.
            for (auto const & Scalar : s_arrScalars)
                if (a_strName == Scalar.m_pcName)
                {
                    a_enuBase = Scalar.m_enuBase;
                    return true;
                }
            return false;
        }

        // A built-in type named by one word: float, float3, float4x4, int2,
        // sampler2D, texture, string, VertexShader, ...
        bool BuiltinType(std::string const & a_strName, SType & a_Type)
        {
            // The result starts from the defaults, so nothing of the caller's old type survives.
            // It is meaningful only when the function returns true: for float5 the base is already
            // set to Float by the time the suffix is refused.
            a_Type = SType();
            if (a_strName == "void")
                return true;
            static struct
            {
                char const *       m_pcName;
                EBase              m_enuBase;
                D3DXPARAMETER_TYPE m_enuType;
            } const s_arrObjects[] = {{"sampler", EBase::Sampler, D3DXPT_SAMPLER},
                                      {"sampler1D", EBase::Sampler, D3DXPT_SAMPLER1D},
                                      {"sampler2D", EBase::Sampler, D3DXPT_SAMPLER2D},
                                      {"sampler3D", EBase::Sampler, D3DXPT_SAMPLER3D},
                                      {"samplerCUBE", EBase::Sampler, D3DXPT_SAMPLERCUBE},
                                      {"texture", EBase::Texture, D3DXPT_TEXTURE},
                                      {"Texture", EBase::Texture, D3DXPT_TEXTURE},
                                      {"texture1D", EBase::Texture, D3DXPT_TEXTURE1D},
                                      {"texture2D", EBase::Texture, D3DXPT_TEXTURE2D},
                                      {"texture3D", EBase::Texture, D3DXPT_TEXTURE3D},
                                      {"textureCUBE", EBase::Texture, D3DXPT_TEXTURECUBE},
                                      {"string", EBase::String, D3DXPT_STRING},
                                      {"VertexShader", EBase::Shader, D3DXPT_VERTEXSHADER},
                                      {"vertexshader", EBase::Shader, D3DXPT_VERTEXSHADER},
                                      {"PixelShader", EBase::Shader, D3DXPT_PIXELSHADER},
                                      {"pixelshader", EBase::Shader, D3DXPT_PIXELSHADER}};
            for (auto const & Object : s_arrObjects)
                if (a_strName == Object.m_pcName)
                {
                    a_Type.m_enuBase    = Object.m_enuBase;
                    a_Type.m_enuSampler = Object.m_enuType;
                    return true;
                }
            // Without template arguments these words mean four floats and a 4 by 4 float matrix.
            // AcceptType writes other sizes and another base over them when a list in angle
            // brackets follows.
            if (a_strName == "vector" || a_strName == "matrix")
            {
                a_Type.m_enuBase    = EBase::Float;
                a_Type.m_bVector    = a_strName == "vector";
                a_Type.m_bMatrix    = !a_Type.m_bVector;
                a_Type.m_u32Rows    = a_Type.m_bMatrix ? 4 : 1;
                a_Type.m_u32Columns = 4;
                return true;
            }
            // A scalar name, then nothing, N, or NxM (each 1-4).
            size_t uDigits = a_strName.size();
            // Walks back over the size at the end of the word. For float4x3 it stops after float
            // and leaves the suffix 4x3; for min16float it stops at once, since the word ends in a
            // letter, so the digits inside the name do no harm.
            while (uDigits > 0 && (IsDigit(a_strName[uDigits - 1]) || a_strName[uDigits - 1] == 'x'))
                --uDigits;
            if (!ScalarBase(a_strName.substr(0, uDigits), a_Type.m_enuBase))
                return false;
            std::string const strSuffix = a_strName.substr(uDigits);
            auto const        Dimension = [](char a_c) { return a_c >= '1' && a_c <= '4'; };
            if (strSuffix.empty())
                return true;
            if (strSuffix.size() == 1 && Dimension(strSuffix[0]))
            {
                a_Type.m_bVector    = true;
                a_Type.m_u32Columns = static_cast<TSU32>(strSuffix[0] - '0');
                return true;
            }
            // The first digit counts rows and the second columns, so float4x3 has 4 rows and 3
            // columns. Any other suffix is no type: float5 and float12 fall through to the final
            // return and may still be names of the program's own.
            if (strSuffix.size() == 3 && Dimension(strSuffix[0]) && strSuffix[1] == 'x' && Dimension(strSuffix[2]))
            {
                a_Type.m_bMatrix    = true;
                a_Type.m_u32Rows    = static_cast<TSU32>(strSuffix[0] - '0');
                a_Type.m_u32Columns = static_cast<TSU32>(strSuffix[2] - '0');
                return true;
            }
            return false;
        }

        // These words are consumed by Modifiers before a type and, through IsReserved, cannot be
        // used as names. Three of them have an effect there: static, row_major and column_major.
        bool IsModifier(std::string const & a_strWord)
        {
            static char const * const s_arrModifiers[] = {
                "uniform",       "extern",  "shared", "const", "static", "volatile", "row_major",
                "column_major",  "in",      "out",    "inout", "linear", "centroid", "nointerpolation",
                "noperspective", "precise", "inline"};
            for (char const * pcModifier : s_arrModifiers)
                if (a_strWord == pcModifier)
                    return true;
            return false;
        }

        // Intrinsics are accepted by name alone; the number and the types of their arguments are
        // not looked at. The same list keeps a program from declaring a function under one of
        // these names.
        bool IsIntrinsic(std::string const & a_strName)
        {
            // Sorted, for the binary search.
            static char const * const s_arrIntrinsics[] = {"D3DCOLORtoUBYTE4",
                                                           "abs",
                                                           "acos",
                                                           "all",
                                                           "any",
                                                           "asfloat",
                                                           "asin",
                                                           "asint",
                                                           "asuint",
                                                           "atan",
                                                           "atan2",
                                                           "ceil",
                                                           "clamp",
                                                           "clip",
                                                           "cos",
                                                           "cosh",
                                                           "cross",
                                                           "ddx",
                                                           "ddy",
                                                           "degrees",
                                                           "determinant",
                                                           "distance",
                                                           "dot",
                                                           "exp",
                                                           "exp2",
                                                           "faceforward",
                                                           "floor",
                                                           "fmod",
                                                           "frac",
                                                           "frexp",
                                                           "fwidth",
                                                           "isfinite",
                                                           "isinf",
                                                           "isnan",
                                                           "ldexp",
                                                           "length",
                                                           "lerp",
                                                           "lit",
                                                           "log",
                                                           "log10",
                                                           "log2",
                                                           "max",
                                                           "min",
                                                           "modf",
                                                           "mul",
                                                           "noise",
                                                           "normalize",
                                                           "pow",
                                                           "radians",
                                                           "reflect",
                                                           "refract",
                                                           "round",
                                                           "rsqrt",
                                                           "saturate",
                                                           "sign",
                                                           "sin",
                                                           "sincos",
                                                           "sinh",
                                                           "smoothstep",
                                                           "sqrt",
                                                           "step",
                                                           "tan",
                                                           "tanh",
                                                           "tex1D",
                                                           "tex1Dbias",
                                                           "tex1Dgrad",
                                                           "tex1Dlod",
                                                           "tex1Dproj",
                                                           "tex2D",
                                                           "tex2Dbias",
                                                           "tex2Dgrad",
                                                           "tex2Dlod",
                                                           "tex2Dproj",
                                                           "tex3D",
                                                           "tex3Dbias",
                                                           "tex3Dgrad",
                                                           "tex3Dlod",
                                                           "tex3Dproj",
                                                           "texCUBE",
                                                           "texCUBEbias",
                                                           "texCUBEgrad",
                                                           "texCUBElod",
                                                           "texCUBEproj",
                                                           "transpose",
                                                           "trunc"};
            // The comparison is by bytes, so capitals sort before small letters and digits before
            // both: tex3Dproj stands before texCUBE. An entry added out of order could be missed
            // by the search, and calls to it would then be reported as undeclared. The search
            // gives the first entry that is not less than the name, so equality is still tested
            // afterwards.
            auto const it = std::lower_bound(std::begin(s_arrIntrinsics), std::end(s_arrIntrinsics), a_strName,
                                             [](char const * a_pcLeft, std::string const & a_strRight)
                                             { return std::strcmp(a_pcLeft, a_strRight.c_str()) < 0; });
            return it != std::end(s_arrIntrinsics) && a_strName == *it;
        }

        // Words that ExpectName refuses as a name. Type words such as float are not among them,
        // which is what allows AcceptType to read the scalar type inside angle brackets through
        // ExpectName.
        bool IsReserved(std::string const & a_strWord)
        {
            static char const * const s_arrReserved[] = {
                "if",       "else",          "for",     "while",   "do",     "return",    "break",
                "continue", "discard",       "struct",  "true",    "false",  "technique", "pass",
                "register", "sampler_state", "compile", "typedef", "switch", "case"};
            for (char const * pcWord : s_arrReserved)
                if (a_strWord == pcWord)
                    return true;
            return IsModifier(a_strWord);
        }

        // --- the parser ---------------------------------------------------------------

        struct SUniform
        {
            std::string m_strName;
            SType       m_Type;
            // The product of all dimensions: an array declared [2][3] has 6 elements.
            TSU32       m_u32Elements = 0; // 0: not an array
            bool        m_bRowMajor   = false;
            // When set, it also puts the uniform in the first pass of AssignRegisters, ahead of
            // those that take whatever is free.
            char        m_cRegister   = 0; // explicit register set letter, 0 for none
            // Has a meaning only when m_cRegister is set. Register reads at most five digits, so
            // the value stays below 100000; whether the profile has such a register is decided
            // later, in AssignRegisters.
            TSU32       m_u32Register = 0;
            TSU32       m_u32Line     = 0;
        };

        // An expression's constant integer value, when it has one.
        struct SValue
        {
            // False means the value is not known while parsing, which is normal and no error. Only
            // ArraySize insists on a constant. Integer and boolean values can be constant; a
            // literal with a fraction is not.
            bool  m_bConstant = false;
            TSI64 m_i64Value  = 0;
        };

        // A parser of one pass that builds no tree. While it checks the text it records which
        // names exist, which name uses which others, the uniforms, and the token range of each
        // global declaration. Parse must run first and to its end; Reached, UsedUniforms and
        // ReachedCodeHash then answer from these records and change nothing. After a thrown error
        // the object is left half way and is not to be queried.
        class CCompiler
        {
        public:
            // The tokens must end with an End token. The parser stops on it, and Current would
            // have nothing to return for an empty list.
            explicit CCompiler(std::vector<SToken> a_arrTokens) : m_arrTokens(std::move(a_arrTokens)) {}

            void Parse()
            {
                // Since it is a single pass, a name has to be declared before it is used. A
                // function called above its body needs a prototype first.
                while (Current().m_enuKind != ETok::End)
                    Global();
            }

            // The functions and globals the entry function reaches, itself
            // included; an error when it has no body.
            std::set<std::string> Reached(std::string const & a_strEntry) const
            {
                // A name that is in the map with the value false has been seen only as a
                // prototype. That is refused like an unknown one, and as there is no body to point
                // at, the error carries the line of the last token.
                auto const itEntry = m_mapFunctions.find(a_strEntry);
                if (itEntry == m_mapFunctions.end() || !itEntry->second)
                    Throw(m_arrTokens.back().m_u32Line, "entry point '" + a_strEntry + "' not found");
                std::set<std::string>    setReached{a_strEntry};
                std::vector<std::string> arrOpen{a_strEntry};
                while (!arrOpen.empty())
                {
                    // Copied, since pop_back would destroy the string a reference points to.
                    std::string const strName = arrOpen.back();
                    arrOpen.pop_back();
                    // Only functions with bodies and globals with initializers that use something
                    // have an entry. Overloads share one name and so one set of uses: reaching one
                    // of them reaches whatever any of them uses.
                    auto const itUses = m_mapUses.find(strName);
                    if (itUses == m_mapUses.end())
                        continue;
                    for (std::string const & strUsed : itUses->second)
                        if (setReached.insert(strUsed).second)
                            arrOpen.push_back(strUsed);
                }
                return setReached;
            }

            // A hash of the code the entry function reaches: the entry's
            // name, then the tokens of every global declaration that
            // declares a reached function or global, and of every structure
            // such code names (and the structures those name), in text order.
            // White space, comments and unreached declarations take no part,
            // so sources that differ only there give the same function.
            TSU64 ReachedCodeHash(std::string const & a_strEntry) const
            {
                std::set<std::string> const setReached = Reached(a_strEntry);
                std::vector<bool>           arrTaken(m_arrItems.size(), false);
                std::vector<size_t>         arrOpen;
                // The first round takes the declarations of reached functions and variables. Names
                // of structures are passed over here, because a structure is taken only when the
                // text of a taken declaration names it. The break keeps a declaration with several
                // reached names, such as float a, b; from being queued twice.
                for (size_t i = 0; i < m_arrItems.size(); ++i)
                    for (std::string const & strName : m_arrItems[i].m_arrNames)
                        if (!m_mapStructs.count(strName) && setReached.count(strName))
                        {
                            arrTaken[i] = true;
                            arrOpen.push_back(i);
                            break;
                        }
                std::set<std::string> setStructs;
                while (!arrOpen.empty())
                {
                    SItem const & Item = m_arrItems[arrOpen.back()];
                    arrOpen.pop_back();
                    for (size_t t = Item.m_uBegin; t < Item.m_uEnd; ++t)
                    {
                        SToken const & Token = m_arrTokens[t];
                        // Each structure name is looked up once: a second meeting fails the
                        // insertion and is skipped. The comparison is by spelling, so a variable
                        // or field spelled like a structure also brings the structure in, which
                        // can only add text to the hash.
                        if (Token.m_enuKind != ETok::Ident || !m_mapStructs.count(Token.m_strText) ||
                            !setStructs.insert(Token.m_strText).second)
                            continue;
                        // The declaration that brings in a structure is scanned in its turn, which
                        // finds the structures its fields name. For a function using A, where A
                        // has a field of type B, the function queues A's declaration and that one
                        // queues B's.
                        for (size_t i = 0; i < m_arrItems.size(); ++i)
                            if (!arrTaken[i] &&
                                std::find(m_arrItems[i].m_arrNames.begin(), m_arrItems[i].m_arrNames.end(),
                                          Token.m_strText) != m_arrItems[i].m_arrNames.end())
                            {
                                arrTaken[i] = true;
                                arrOpen.push_back(i);
                            }
                    }
                }
                // The entry name comes first because two entries can reach the same declarations,
                // for example when each calls the other. Their token text would then be equal,
                // though the functions differ.
                std::string strCode = a_strEntry;
                strCode += '\n';
                // Goes over the declarations by index, not in the order they were found, so the
                // hash depends on the text order and not on the path the search took.
                for (size_t i = 0; i < m_arrItems.size(); ++i)
                    if (arrTaken[i])
                        for (size_t t = m_arrItems[i].m_uBegin; t < m_arrItems[i].m_uEnd; ++t)
                        {
                            strCode += m_arrTokens[t].m_strText;
                            // Without a separator, neighbouring tokens could run together and
                            // different code could give the same text: the tokens a and b would
                            // read like the single token ab.
                            strCode += ' ';
                        }
                return HashShaderSource(strCode.data(), strCode.size());
            }

            // The uniforms the entry function reaches, in declaration order.
            std::vector<SUniform> UsedUniforms(std::string const & a_strEntry) const
            {
                std::set<std::string> const setReached = Reached(a_strEntry);
                std::vector<SUniform>       arrUsed;
                // m_arrUniforms is filled as the text is parsed, so this order is the declaration
                // order, and it decides which uniform gets the lower registers in AssignRegisters.
                // Uniforms that are not reached take no register at all.
                for (SUniform const & Uniform : m_arrUniforms)
                    if (setReached.count(Uniform.m_strName))
                    {
                        // Kept in the text for other functions, refused only
                        // when this one needs it.
                        if (Uniform.m_Type.m_enuBase == EBase::Struct)
                            Throw(Uniform.m_u32Line,
                                  "'" + Uniform.m_strName + "': structure uniforms are not supported");
                        arrUsed.push_back(Uniform);
                    }
                return arrUsed;
            }

        private:
            // --- tokens ---

            SToken const & Current() const { return m_arrTokens[m_uPos]; }
            // Clamped to the last token, so looking past the end of the text gives End and not an
            // index out of range.
            SToken const & Ahead(size_t a_uAhead) const
            {
                return m_arrTokens[std::min(m_uPos + a_uAhead, m_arrTokens.size() - 1)];
            }
            // Compares the spelling whatever the kind, so it serves words and operators alike.
            // Operators are compared whole: on the token += a test for + is false. End and string
            // tokens match nothing.
            bool Is(char const * a_pcText) const
            {
                return Current().m_enuKind != ETok::End && Current().m_enuKind != ETok::String &&
                       Current().m_strText == a_pcText;
            }
            bool Accept(char const * a_pcText)
            {
                if (!Is(a_pcText))
                    return false;
                Advance();
                return true;
            }
            // Stays on the last token and does not run past it. A loop that only advances must
            // therefore test for End itself, as SkipBalanced and Initializer do.
            void Advance()
            {
                if (m_uPos + 1 < m_arrTokens.size())
                    ++m_uPos;
            }
            [[noreturn]] void Unexpected() const
            {
                SToken const & Token = Current();
                if (Token.m_enuKind == ETok::End)
                    Throw(Token.m_u32Line, "unexpected end of file");
                Throw(Token.m_u32Line, "syntax error: unexpected '" + Token.m_strText + "'");
            }
            void Expect(char const * a_pcText)
            {
                if (!Accept(a_pcText))
                {
                    SToken const & Token = Current();
                    Throw(Token.m_u32Line,
                          std::string("syntax error: '") + a_pcText + "' expected before '" +
                              (Token.m_enuKind == ETok::End ? std::string("end of file") : Token.m_strText) + "'");
                }
            }
            std::string ExpectName()
            {
                // The reference stays valid after Advance, because the token list is not altered
                // while parsing; only the position moves.
                SToken const & Token = Current();
                if (Token.m_enuKind != ETok::Ident || IsReserved(Token.m_strText))
                    Unexpected();
                Advance();
                return Token.m_strText;
            }

            // Skips a bracketed run that opens at the current token,
            // brackets of the same kind nested.
            void SkipBalanced(char const * a_pcOpen, char const * a_pcClose)
            {
                // Remembered so that an unclosed bracket is reported where it opens; the End token
                // would only give the last line of the text.
                TSU32 const u32Line  = Current().m_u32Line;
                TSU32       u32Depth = 0;
                // The test is at the bottom because the depth is still 0 on the opening bracket.
                // For {a{b}c} the depth goes 1, 2, 1, 0, and the parser ends just behind the last
                // brace. The text between is neither parsed nor checked for names.
                do
                {
                    if (Current().m_enuKind == ETok::End)
                        Throw(u32Line, std::string("'") + a_pcOpen + "' is not closed");
                    if (Is(a_pcOpen))
                        ++u32Depth;
                    else if (Is(a_pcClose))
                        --u32Depth;
                    Advance();
                } while (u32Depth > 0);
            }

            // Counts the depth of the recursive functions for as long as one of them runs. Blocks,
            // statements, assignments, unary operands and braced initializers take a level each,
            // so one pair of parentheses in an expression costs two: one in Assignment and one in
            // Unary. Every recursive cycle of the parser has to pass through a function that holds
            // one of these, or the limit would not bound the stack.
            class CNesting
            {
            public:
                explicit CNesting(CCompiler & a_Compiler) : m_Compiler(a_Compiler)
                {
                    // When this throws, the destructor does not run and the count stays one too
                    // high. That has no effect, since the error ends the whole compilation and the
                    // parser goes with it.
                    if (++m_Compiler.m_u32Nesting > s_u32MaxNesting)
                        Throw(m_Compiler.Current().m_u32Line, "nesting too deep");
                }
                ~CNesting() { --m_Compiler.m_u32Nesting; }
                CNesting(CNesting const &)             = delete;
                CNesting & operator=(CNesting const &) = delete;

            private:
                CCompiler & m_Compiler;
            };

            // --- names ---

            bool IsTypeName(SToken const & a_Token, SType & a_Type) const
            {
                if (a_Token.m_enuKind != ETok::Ident)
                    return false;
                if (BuiltinType(a_Token.m_strText, a_Type))
                    return true;
                auto const it = m_mapStructs.find(a_Token.m_strText);
                if (it == m_mapStructs.end())
                    return false;
                // A structure type carries no name and no fields. That is why Postfix accepts any
                // name after a dot, and why Describe is not given structures: UsedUniforms refuses
                // them before.
                a_Type           = SType();
                a_Type.m_enuBase = EBase::Struct;
                return true;
            }

            // A type at the current token: one word, or vector<T, N> and
            // matrix<T, R, C>.
            bool AcceptType(SType & a_Type)
            {
                if (!IsTypeName(Current(), a_Type))
                    return false;
                // Kept before advancing, since the word decides below whether one or two
                // dimensions follow.
                std::string const strWord = Current().m_strText;
                Advance();
                if ((strWord == "vector" || strWord == "matrix") && Accept("<"))
                {
                    std::string const strScalar = ExpectName();
                    if (!ScalarBase(strScalar, a_Type.m_enuBase))
                        Throw(Current().m_u32Line, "'" + strScalar + "' is not a scalar type");
                    // For matrix<float, 3, 4> the first round sets 3 rows and the second 4
                    // columns; for vector<int, 2> the only round sets 2 columns and the rows stay
                    // 1. The vector or matrix flag was already set by BuiltinType.
                    a_Type.m_u32Rows = 1;
                    for (TSU32 i = 0; i < (strWord == "matrix" ? 2u : 1u); ++i)
                    {
                        Expect(",");
                        SToken const & Size = Current();
                        if (Size.m_enuKind != ETok::Number || !Size.m_bInteger || Size.m_i64Value < 1 ||
                            Size.m_i64Value > 4)
                            Throw(Size.m_u32Line, "a dimension must be 1 to 4");
                        Advance();
                        if (strWord == "matrix" && i == 0)
                            a_Type.m_u32Rows = static_cast<TSU32>(Size.m_i64Value);
                        else
                            a_Type.m_u32Columns = static_cast<TSU32>(Size.m_i64Value);
                    }
                    Expect(">");
                }
                return true;
            }

            // Goes from the innermost scope outwards. Only the yes or no matters, because a local
            // has no recorded type or value. At global scope the list is empty and the answer is
            // no.
            bool IsLocal(std::string const & a_strName) const
            {
                for (auto it = m_arrScopes.rbegin(); it != m_arrScopes.rend(); ++it)
                    if (it->count(a_strName))
                        return true;
                return false;
            }

            void Declare(std::string const & a_strName, TSU32 a_u32Line)
            {
                // An empty scope list is how the whole parser recognises global scope. Globals
                // must differ from each other, from functions and from structures; a local only
                // has to be new in its own scope, so it may hide a global or an outer local.
                if (m_arrScopes.empty())
                {
                    if (m_setGlobals.count(a_strName) || m_mapFunctions.count(a_strName) ||
                        m_mapStructs.count(a_strName))
                        Throw(a_u32Line, "redefinition of '" + a_strName + "'");
                    m_setGlobals.insert(a_strName);
                    // Also noted for the declaration being parsed, so that ReachedCodeHash can
                    // later find the tokens that belong to the name.
                    m_arrItemNames.push_back(a_strName);
                    return;
                }
                if (!m_arrScopes.back().insert(a_strName).second)
                    Throw(a_u32Line, "redefinition of '" + a_strName + "'");
            }

            // A use of a global variable or function by what is being parsed
            // (a function body or a global's initializer).
            void Use(std::string const & a_strName)
            {
                // Uses are stored under the user's name and are followed only by Reached. Several
                // uses of one name collapse in the set.
                if (!m_strUser.empty())
                    m_mapUses[m_strUser].insert(a_strName);
            }

            // --- globals ---

            void Global()
            {
                if (Accept(";"))
                    return;
                // Technique and pass blocks are effect text. They are skipped as balanced
                // brackets, leave no declaration behind and so have no part in the hash or in the
                // names.
                if (Is("technique") || Is("technique9") || Is("technique10") || Is("technique11") || Is("pass"))
                {
                    Advance();
                    if (Current().m_enuKind == ETok::Ident)
                        Advance();
                    if (Is("<"))
                        SkipBalanced("<", ">");
                    if (!Is("{"))
                        Unexpected();
                    SkipBalanced("{", "}");
                    return;
                }
                // Each global declaration is kept with the names it declares,
                // so that the code hash can take only what the entry reaches.
                SItem Item;
                // Set after the checks above, so the range starts at the declaration's first
                // token, modifiers included. The end is exclusive: it is the position of the first
                // token that Declaration did not consume.
                Item.m_uBegin = m_uPos;
                m_arrItemNames.clear();
                Declaration();
                Item.m_uEnd     = m_uPos;
                Item.m_arrNames = std::move(m_arrItemNames);
                // A vector that was moved from has no guaranteed content, so it is emptied before
                // the next declaration adds to it.
                m_arrItemNames.clear();
                m_arrItems.push_back(std::move(Item));
            }

            // A structure (with names of its type after it), or modifiers, a
            // type and then a function (at global scope) or names.
            void Declaration()
            {
                if (Is("struct"))
                {
                    SType Type;
                    Struct(Type);
                    // Without a semicolon, names follow the closing brace, as in struct S { float
                    // x; } s; and this one declaration then declares both S and s.
                    if (!Accept(";"))
                        Declarators(Type, false, false);
                    return;
                }
                bool  bStatic = false, bRowMajor = false;
                SType Type;
                Modifiers(bStatic, bRowMajor);
                ExpectType(Type);
                // The type has been consumed, so the current token is the name and the one after
                // it tells the cases apart: float4 f( starts a function, float4 f; or float4 f[ a
                // variable. Inside a body the scope list is not empty, so functions cannot be
                // nested.
                if (m_arrScopes.empty() && Ahead(1).m_enuKind == ETok::Punct && Ahead(1).m_strText == "(")
                {
                    Function(Type);
                    return;
                }
                Declarators(Type, bStatic, bRowMajor);
            }

            // A type, or an error naming the word that is none.
            void ExpectType(SType & a_Type)
            {
                if (AcceptType(a_Type))
                    return;
                // A misspelt type, as in flaot4 x, looks like an ordinary name, so it is reported
                // as undeclared. Anything else, such as an operator, becomes a syntax error.
                if (Current().m_enuKind == ETok::Ident && !IsReserved(Current().m_strText))
                    Throw(Current().m_u32Line, "undeclared identifier '" + Current().m_strText + "'");
                Unexpected();
            }

            void Modifiers(bool & a_bStatic, bool & a_bRowMajor)
            {
                // Modifiers may come in any order and repeat. Of row_major and column_major the
                // last one counts, and with neither the caller's false stays, which means
                // column-major.
                while (Current().m_enuKind == ETok::Ident && IsModifier(Current().m_strText))
                {
                    if (Is("static"))
                        a_bStatic = true;
                    if (Is("row_major"))
                        a_bRowMajor = true;
                    if (Is("column_major"))
                        a_bRowMajor = false;
                    Advance();
                }
            }

            void Struct(SType & a_Type)
            {
                Expect("struct");
                TSU32 const       u32Line = Current().m_u32Line;
                std::string const strName = ExpectName();
                Declare(strName, u32Line);
                // Declare has checked the name against all other globals and noted it for the
                // hash. It is then taken out again, so that m_setGlobals holds variables only;
                // later clashes with the structure are found through m_mapStructs.
                if (m_arrScopes.empty())
                    m_setGlobals.erase(strName);
                // Entered before the fields are read. The map serves as a set: its value is always
                // true, and the tests look only at whether the name is there.
                m_mapStructs[strName] = true;
                Expect("{");
                // Needed only to find a field named twice. It is dropped at the end, as nothing
                // later asks for the fields.
                std::set<std::string> setFields;
                while (!Accept("}"))
                {
                    bool  bStatic = false, bRowMajor = false;
                    SType Field;
                    Modifiers(bStatic, bRowMajor);
                    ExpectType(Field);
                    do
                    {
                        TSU32 const       u32FieldLine = Current().m_u32Line;
                        std::string const strField     = ExpectName();
                        if (!setFields.insert(strField).second)
                            Throw(u32FieldLine, "redefinition of '" + strField + "'");
                        while (Accept("["))
                        {
                            ArraySize();
                            Expect("]");
                        }
                        if (Accept(":"))
                            ExpectName();
                    } while (Accept(","));
                    Expect(";");
                }
                a_Type           = SType();
                a_Type.m_enuBase = EBase::Struct;
            }

            TSU32 ArraySize()
            {
                TSU32 const  u32Line = Current().m_u32Line;
                // Parsed as an assignment expression, so named constants and arithmetic work:
                // after static const int N = 4; the size N * 2 gives 8. A size that uses a
                // uniform, a local or a float is not constant and is refused.
                SValue const Size    = Assignment();
                if (!Size.m_bConstant)
                    Throw(u32Line, "array size must be a constant integer");
                // Zero must be kept out for the callers too: an element count of 0 stands for a
                // variable that is no array, and Declarators uses 0 for no dimension read so far.
                if (Size.m_i64Value < 1 || Size.m_i64Value > s_i64MaxElements)
                    Throw(u32Line, "array size out of range");
                return static_cast<TSU32>(Size.m_i64Value);
            }

            // Names declared with one type, each with its arrays, semantic or
            // register, annotations and initializer.
            void Declarators(SType const & a_Type, bool a_bStatic, bool a_bRowMajor)
            {
                bool const bGlobal = m_arrScopes.empty();
                do
                {
                    SUniform Uniform;
                    Uniform.m_u32Line   = Current().m_u32Line;
                    Uniform.m_strName   = ExpectName();
                    Uniform.m_Type      = a_Type;
                    Uniform.m_bRowMajor = a_bRowMajor;
                    bool  bUnsized      = false;
                    TSI64 i64Elements   = 0;
                    while (Accept("["))
                    {
                        if (Accept("]"))
                        {
                            bUnsized = true;
                            continue;
                        }
                        TSI64 const i64Size = ArraySize();
                        // Dimensions multiply: [2][3] gives 2 and then 6. The check after each
                        // step keeps the product small, so the next factor of at most 65535 cannot
                        // overflow 64 bits, and the final conversion to 32 bits loses nothing.
                        i64Elements         = i64Elements ? i64Elements * i64Size : i64Size;
                        if (i64Elements > s_i64MaxElements)
                            Throw(Uniform.m_u32Line, "array size out of range");
                        Expect("]");
                    }
                    Uniform.m_u32Elements = static_cast<TSU32>(i64Elements);
                    // A loop, because a semantic and a register may both be given, one after the
                    // other, as in float4 c : COLOR : register(c3).
                    while (Accept(":"))
                    {
                        if (Accept("register"))
                            Register(Uniform, bGlobal);
                        else if (Accept("packoffset"))
                            SkipBalanced("(", ")");
                        else
                            ExpectName();
                    }
                    if (bGlobal && Is("<"))
                        SkipBalanced("<", ">");
                    // Comes before the initializer is parsed, so the name is already known there,
                    // and it is in scope for the names that follow in the same declaration.
                    Declare(Uniform.m_strName, Uniform.m_u32Line);
                    SValue Value;
                    if (Accept("="))
                    {
                        // A global's initializer records its uses under the global's own name.
                        // With static float4 s = u; a function that uses s therefore also reaches
                        // the uniform u. For a local the user stays the enclosing function. The
                        // old user is restored in both cases.
                        std::string const strOuterUser = m_strUser;
                        if (bGlobal)
                            m_strUser = Uniform.m_strName;
                        Value     = Initializer();
                        m_strUser = strOuterUser;
                    }
                    else if (bUnsized)
                        Throw(Uniform.m_u32Line, "array of no size needs an initializer");
                    if (bGlobal)
                    {
                        if (a_bStatic)
                        {
                            // Only scalar integers of static globals are remembered, because their
                            // value is fixed by the text. A global without static goes to
                            // AddUniform even when it is const, and its value is then not used in
                            // constant expressions.
                            if (Value.m_bConstant && a_Type.m_enuBase == EBase::Int && !a_Type.m_bVector &&
                                !a_Type.m_bMatrix)
                                m_mapConstants[Uniform.m_strName] = Value.m_i64Value;
                        }
                        else
                            AddUniform(Uniform);
                    }
                } while (Accept(","));
                Expect(";");
            }

            void Register(SUniform & a_Uniform, bool a_bGlobal)
            {
                Expect("(");
                // An optional profile before the register: register(ps_2_0, s0).
                if (Ahead(1).m_enuKind == ETok::Punct && Ahead(1).m_strText == ",")
                {
                    ExpectName();
                    Expect(",");
                }
                SToken const & Token = Current();
                if (!a_bGlobal)
                    Throw(Token.m_u32Line, "a register is for global variables only");
                std::string const & strText = Token.m_strText;
                // One letter for the set and one to five digits. This length keeps the number
                // within 32 bits without a check for overflow: the largest possible is 99999. For
                // s12 the loop computes 1 and then 12.
                bool bValid = Token.m_enuKind == ETok::Ident && strText.size() >= 2 && strText.size() <= 6 &&
                              std::strchr("cbis", strText[0]);
                TSU32 u32Index = 0;
                for (size_t i = 1; bValid && i < strText.size(); ++i)
                {
                    bValid   = IsDigit(strText[i]);
                    u32Index = u32Index * 10 + static_cast<TSU32>(strText[i] - '0');
                }
                if (!bValid)
                    Throw(Token.m_u32Line, "invalid register '" + strText + "'");
                a_Uniform.m_cRegister   = strText[0];
                a_Uniform.m_u32Register = u32Index;
                Advance();
                Expect(")");
            }

            void AddUniform(SUniform const & a_Uniform)
            {
                EBase const enuBase = a_Uniform.m_Type.m_enuBase;
                if (enuBase == EBase::Void)
                    Throw(a_Uniform.m_u32Line, "'" + a_Uniform.m_strName + "': a variable cannot be void");
                // Textures, strings and shader objects take no register, so they are not recorded
                // as uniforms. Their names stay declared, so expressions may still mention them.
                if (enuBase == EBase::Texture || enuBase == EBase::String || enuBase == EBase::Shader)
                    return;
                if (a_Uniform.m_cRegister)
                {
                    char const c     = a_Uniform.m_cRegister;
                    // A sampler fits only s. Every other type fits c, whatever its base; i takes
                    // only integers and b only booleans. The check runs for each global, even for
                    // one that the entry function does not reach.
                    bool const bFits = enuBase == EBase::Sampler ? c == 's'
                                                                 : c == 'c' || (c == 'i' && enuBase == EBase::Int) ||
                                                                       (c == 'b' && enuBase == EBase::Bool);
                    if (!bFits)
                        Throw(a_Uniform.m_u32Line, std::string("register ") + c +
                                                       std::to_string(a_Uniform.m_u32Register) + " does not fit '" +
                                                       a_Uniform.m_strName + "'");
                }
                m_arrUniforms.push_back(a_Uniform);
            }

            SValue Initializer()
            {
                if (Is("sampler_state") || Is("compile"))
                {
                    // Effect text: the sampler's states or a compiled shader,
                    // kept by the effect, not by this function's constants.
                    if (Accept("sampler_state"))
                    {
                        if (!Is("{"))
                            Unexpected();
                        SkipBalanced("{", "}");
                    }
                    else
                        while (!Is(";") && !Is(",") && Current().m_enuKind != ETok::End)
                        {
                            if (Is("("))
                                SkipBalanced("(", ")");
                            else
                                Advance();
                        }
                    return SValue();
                }
                if (Is("{"))
                {
                    CNesting const Nesting(*this);
                    Advance();
                    // Takes lists within lists and a comma before the closing brace. The elements
                    // are parsed for the names they use; neither their number nor their types are
                    // compared with the declaration, and the list as a whole has no constant
                    // value.
                    while (!Accept("}"))
                    {
                        Initializer();
                        if (!Accept(","))
                        {
                            Expect("}");
                            break;
                        }
                    }
                    return SValue();
                }
                return Assignment();
            }

            void Function(SType const & a_Return)
            {
                (void)a_Return;
                TSU32 const       u32Line = Current().m_u32Line;
                std::string const strName = ExpectName();
                // Other functions are not in this test, so a second declaration of the same
                // function name passes as an overload or a prototype.
                if (m_setGlobals.count(strName) || m_mapStructs.count(strName) || IsIntrinsic(strName))
                    Throw(u32Line, "redefinition of '" + strName + "'");
                // Overloads and prototypes share the name.
                bool & bDefined = m_mapFunctions[strName];
                m_arrItemNames.push_back(strName);
                Expect("(");
                // The parameters get a scope of their own, in which two of the same name are
                // refused. The body opens another one inside it, so a local there may reuse a
                // parameter's name. Each way out of the function, prototype or body, has to remove
                // this scope, or the parser would go on as if it were still inside a function.
                m_arrScopes.emplace_back();
                // An empty list can be written () or (void). The second token is looked at because
                // void alone could also begin an ordinary parameter.
                if (!(Is("void") && Ahead(1).m_strText == ")") && !Is(")"))
                {
                    do
                    {
                        bool  bStatic = false, bRowMajor = false;
                        SType Parameter;
                        Modifiers(bStatic, bRowMajor);
                        ExpectType(Parameter);
                        TSU32 const       u32ParameterLine = Current().m_u32Line;
                        std::string const strParameter     = ExpectName();
                        while (Accept("["))
                        {
                            ArraySize();
                            Expect("]");
                        }
                        if (Accept(":"))
                            ExpectName();
                        if (Accept("="))
                            Assignment();
                        Declare(strParameter, u32ParameterLine);
                    } while (Accept(","));
                }
                else
                    Accept("void");
                Expect(")");
                if (Accept(":"))
                    ExpectName();
                if (Accept(";"))
                {
                    m_arrScopes.pop_back();
                    return;
                }
                if (!Is("{"))
                    Unexpected();
                bDefined  = true;
                // From here to the end of the body each global or function that Primary meets is
                // recorded as used by this name.
                m_strUser = strName;
                Block();
                m_strUser.clear();
                m_arrScopes.pop_back();
            }

            // --- statements ---

            void Block()
            {
                CNesting const Nesting(*this);
                Expect("{");
                // Entered and left by hand. An error thrown in between leaves the scope on the
                // list, which has no effect because the compilation ends with it.
                m_arrScopes.emplace_back();
                while (!Accept("}"))
                {
                    if (Current().m_enuKind == ETok::End)
                        Unexpected();
                    Statement();
                }
                m_arrScopes.pop_back();
            }

            bool IsDeclarationStart() const
            {
                if (Current().m_enuKind != ETok::Ident)
                    return false;
                if (IsModifier(Current().m_strText) || Current().m_strText == "struct")
                    return true;
                SType Type;
                if (!IsTypeName(Current(), Type))
                    return false;
                // A type word can also begin an expression. In float3 v the next token is a name,
                // so it is a declaration; in float3(1, 0, 0) it is a parenthesis, and the
                // statement is parsed as an expression.
                SToken const & Next = Ahead(1);
                return Next.m_enuKind == ETok::Ident || (Next.m_enuKind == ETok::Punct && Next.m_strText == "<");
            }

            // Tries the forms by their first token, with the plain expression last. A reserved
            // word that has no branch here, such as switch, gets as far as Primary and is refused
            // there as a syntax error. Conditions and bodies are only checked: each branch is
            // parsed, so names used in any of them count as used by the function.
            void Statement()
            {
                CNesting const Nesting(*this);
                if (Is("{"))
                {
                    Block();
                    return;
                }
                if (Accept(";"))
                    return;
                if (Is("["))
                {
                    // [unroll], [loop], [unroll(4)], ...
                    Advance();
                    ExpectName();
                    if (Accept("("))
                    {
                        Expression();
                        Expect(")");
                    }
                    Expect("]");
                    Statement();
                    return;
                }
                if (Accept("if"))
                {
                    Condition();
                    Statement();
                    if (Accept("else"))
                        Statement();
                    return;
                }
                if (Accept("while"))
                {
                    Condition();
                    Statement();
                    return;
                }
                if (Accept("do"))
                {
                    Statement();
                    Expect("while");
                    Condition();
                    Expect(";");
                    return;
                }
                if (Accept("for"))
                {
                    Expect("(");
                    // The loop has a scope of its own around the header and the body, so a
                    // variable declared in the header ends with the loop, and the next loop may
                    // declare i again.
                    m_arrScopes.emplace_back();
                    if (IsDeclarationStart())
                        Declaration();
                    else
                    {
                        if (!Is(";"))
                            Expression();
                        Expect(";");
                    }
                    if (!Is(";"))
                        Expression();
                    Expect(";");
                    if (!Is(")"))
                        Expression();
                    Expect(")");
                    Statement();
                    m_arrScopes.pop_back();
                    return;
                }
                if (Accept("return"))
                {
                    if (!Is(";"))
                        Expression();
                    Expect(";");
                    return;
                }
                if (Accept("break") || Accept("continue") || Accept("discard"))
                {
                    Expect(";");
                    return;
                }
                if (IsDeclarationStart())
                {
                    Declaration();
                    return;
                }
                Expression();
                Expect(";");
            }

            void Condition()
            {
                Expect("(");
                Expression();
                Expect(")");
            }

            // --- expressions ---

            SValue Expression()
            {
                // The value of a comma expression is that of its last part. Lists in which the
                // comma separates items, such as arguments and initializers, therefore call
                // Assignment and not this function.
                SValue Value = Assignment();
                while (Accept(","))
                    Value = Assignment();
                return Value;
            }

            SValue Assignment()
            {
                CNesting const            Nesting(*this);
                SValue const              Left          = Conditional();
                static char const * const s_arrAssign[] = {
                    "=", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "<<=", ">>="};
                // The right side is parsed by the same function, which makes a = b = c group from
                // the right. An assignment has no constant value even when its right side has one.
                for (char const * pcAssign : s_arrAssign)
                    if (Accept(pcAssign))
                    {
                        Assignment();
                        return SValue();
                    }
                return Left;
            }

            SValue Conditional()
            {
                SValue const Condition = Binary(0);
                if (!Accept("?"))
                    return Condition;
                // Both branches are always parsed, so the names in each count as used whichever
                // would be chosen. A constant comes out only when all three parts are constant:
                // with N equal to 3, N > 2 ? 4 : 8 gives 4.
                SValue const Then = Expression();
                Expect(":");
                SValue const Else = Assignment();
                if (Condition.m_bConstant && Then.m_bConstant && Else.m_bConstant)
                    return Condition.m_i64Value ? Then : Else;
                return SValue();
            }

            static SValue Fold(std::string const & a_strOperator, SValue const & a_Left, SValue const & a_Right)
            {
                // Both sides must be known, also for && and ||: 0 && x is not treated as constant
                // although its result does not depend on x.
                if (!a_Left.m_bConstant || !a_Right.m_bConstant)
                    return SValue();
                TSI64 const l = a_Left.m_i64Value, r = a_Right.m_i64Value;
                // Results wrap to 32 bits. An operand may be a literal the
                // lexer saturated at 2^32 - 1, whose square overflows 64
                // signed bits: sums, differences and products are taken
                // modulo 2^64, which leaves the same low 32 bits.
                auto const Make = [](TSI64 a_i64Value) {
                    // Cuts to 32 bits and reads them as a signed number. 2147483647 + 1 becomes
                    // -2147483648, and the literal 4294967295 becomes -1 as soon as an operator is
                    // applied to it.
                    return SValue{true, static_cast<TSI64>(static_cast<TSI32>(static_cast<TSU32>(a_i64Value)))};
                };
                TSU64 const ul = static_cast<TSU64>(l), ur = static_cast<TSU64>(r);
                if (a_strOperator == "+")
                    return Make(static_cast<TSI64>(ul + ur));
                if (a_strOperator == "-")
                    return Make(static_cast<TSI64>(ul - ur));
                if (a_strOperator == "*")
                    return Make(static_cast<TSI64>(ul * ur));
                if (a_strOperator == "/" || a_strOperator == "%")
                {
                    // A division by zero gives no constant in place of a fault in the compiler
                    // itself. It becomes an error only where a constant is required, as in an
                    // array size.
                    if (r == 0)
                        return SValue();
                    return Make(a_strOperator == "/" ? l / r : l % r);
                }
                if (a_strOperator == "<<" || a_strOperator == ">>")
                {
                    // A shift by 32 or more, or by a negative count, has no value here and is left
                    // unfolded. The left shift goes through the unsigned type because shifting a
                    // negative signed number is not defined in every version of the language.
                    if (r < 0 || r > 31)
                        return SValue();
                    return Make(a_strOperator == "<<" ? static_cast<TSI64>(static_cast<TSU64>(l) << r) : l >> r);
                }
                if (a_strOperator == "&")
                    return Make(l & r);
                if (a_strOperator == "|")
                    return Make(l | r);
                if (a_strOperator == "^")
                    return Make(l ^ r);
                if (a_strOperator == "&&")
                    return Make(l && r);
                if (a_strOperator == "||")
                    return Make(l || r);
                if (a_strOperator == "==")
                    return Make(l == r);
                if (a_strOperator == "!=")
                    return Make(l != r);
                if (a_strOperator == "<")
                    return Make(l < r);
                if (a_strOperator == ">")
                    return Make(l > r);
                if (a_strOperator == "<=")
                    return Make(l <= r);
                // What is left is >=. An operator added to the table in Binary without a branch
                // above would be computed as this comparison.
                return Make(l >= r);
            }

            SValue Binary(TSU32 a_u32Level)
            {
                // From the loosest operator to the tightest. In 2 + 3 * 4 the level of + reads 2,
                // then asks the next level for its right side and gets 12, so the result is 14.
                // Rows with fewer than four operators are filled with null pointers, which the
                // search has to step over.
                static char const * const s_arrLevels[][4] = {
                    {"||"},       {"&&"},     {"|"},          {"^"}, {"&"}, {"==", "!="}, {"<", ">", "<=", ">="},
                    {"<<", ">>"}, {"+", "-"}, {"*", "/", "%"}};
                constexpr TSU32 u32Levels = sizeof(s_arrLevels) / sizeof(s_arrLevels[0]);
                if (a_u32Level == u32Levels)
                    return Unary();
                SValue Value = Binary(a_u32Level + 1);
                for (;;)
                {
                    char const * pcFound = nullptr;
                    for (char const * pcOperator : s_arrLevels[a_u32Level])
                        if (pcOperator && Is(pcOperator))
                            pcFound = pcOperator;
                    if (!pcFound || Current().m_enuKind != ETok::Punct)
                        return Value;
                    Advance();
                    // The result becomes the left side of the next round, so operators of one
                    // level group from the left: 10 - 4 - 3 is 6 - 3 and gives 3.
                    Value = Fold(pcFound, Value, Binary(a_u32Level + 1));
                }
            }

            SValue Unary()
            {
                CNesting const Nesting(*this);
                if (Current().m_enuKind == ETok::Punct)
                {
                    if (Accept("-"))
                    {
                        SValue const Value = Unary();
                        // Negation is folded as 0 - x, and the complement below as -1 ^ x, so both
                        // wrap to 32 bits like the binary operators. For example ~5 gives -6.
                        return Fold("-", SValue{true, 0}, Value);
                    }
                    if (Accept("+"))
                        return Unary();
                    if (Accept("!"))
                    {
                        SValue const Value = Unary();
                        return Value.m_bConstant ? SValue{true, Value.m_i64Value == 0} : SValue();
                    }
                    if (Accept("~"))
                    {
                        SValue const Value = Unary();
                        return Fold("^", SValue{true, -1}, Value);
                    }
                    if (Accept("++") || Accept("--"))
                    {
                        Unary();
                        return SValue();
                    }
                    SType Type;
                    // A parenthesis followed by a type may be a cast or just a parenthesised
                    // constructor. In (float3)v the closing parenthesis comes right after the
                    // type; in (float3(1, 0, 0)) it does not.
                    if (Is("(") && IsTypeName(Ahead(1), Type))
                    {
                        // A cast: (type) or (type[N]) before an operand.
                        size_t const uStart = m_uPos;
                        Advance();
                        AcceptType(Type);
                        while (Accept("["))
                        {
                            ArraySize();
                            Expect("]");
                        }
                        if (Accept(")"))
                        {
                            SValue const Value = Unary();
                            // Only a cast to a scalar integer keeps a constant, so (int)4 is still
                            // 4 and usable as an array size, while (float)4 is not.
                            return Type.m_enuBase == EBase::Int && !Type.m_bVector && !Type.m_bMatrix ? Value
                                                                                                      : SValue();
                        }
                        // It was no cast: parsing starts again at the opening parenthesis, and
                        // Primary reads it as a grouped expression.
                        m_uPos = uStart;
                    }
                }
                return Postfix(Primary());
            }

            SValue Postfix(SValue a_Value)
            {
                // Suffixes can follow each other in any number, as in a[1].xyz. Any of them makes
                // the value unknown, because array contents, components and changed variables are
                // not tracked.
                for (;;)
                {
                    if (Accept("."))
                    {
                        // A swizzle or a field; a method call takes arguments.
                        ExpectName();
                        if (Is("("))
                            Arguments();
                        a_Value = SValue();
                    }
                    else if (Accept("["))
                    {
                        Expression();
                        Expect("]");
                        a_Value = SValue();
                    }
                    else if (Accept("++") || Accept("--"))
                        a_Value = SValue();
                    else
                        return a_Value;
                }
            }

            void Arguments()
            {
                Expect("(");
                if (Accept(")"))
                    return;
                do
                    Assignment();
                while (Accept(","));
                Expect(")");
            }

            SValue Primary()
            {
                SToken const Token = Current();
                if (Token.m_enuKind == ETok::Number)
                {
                    Advance();
                    // The literal is passed on as the lexer gave it, not cut to 32 bits; that
                    // happens in Fold when an operator is applied.
                    return Token.m_bInteger ? SValue{true, Token.m_i64Value} : SValue();
                }
                if (Token.m_enuKind == ETok::String)
                {
                    Advance();
                    return SValue();
                }
                if (Accept("("))
                {
                    SValue const Value = Expression();
                    Expect(")");
                    return Value;
                }
                if (Token.m_enuKind != ETok::Ident)
                    Unexpected();
                if (Token.m_strText == "true" || Token.m_strText == "false")
                {
                    Advance();
                    return SValue{true, Token.m_strText == "true"};
                }
                SType Type;
                // Asked before the reserved words and the variables, so a type word in an
                // expression always starts a constructor and needs its parenthesis.
                if (IsTypeName(Token, Type))
                {
                    // A constructor: float4(...), or vector<float, 3>(...).
                    AcceptType(Type);
                    if (!Is("("))
                        Unexpected();
                    Arguments();
                    return SValue();
                }
                if (IsReserved(Token.m_strText))
                    Unexpected();
                Advance();
                std::string const & strName = Token.m_strText;
                // The order of the lookups gives the hiding rules. A local called color is found
                // first and returns without a call to Use, so a uniform of the same name is not
                // reached through it and takes no register. The value of a local is unknown, even
                // when it was declared const.
                if (IsLocal(strName))
                    return SValue();
                if (m_setGlobals.count(strName))
                {
                    Use(strName);
                    auto const it = m_mapConstants.find(strName);
                    // Found only for static scalar integers with a constant initializer. The use
                    // has been recorded all the same, so the constant's declaration takes part in
                    // the code hash.
                    return it != m_mapConstants.end() ? SValue{true, it->second} : SValue();
                }
                if (m_mapFunctions.count(strName) || IsIntrinsic(strName))
                {
                    // A function name without arguments has no meaning as a value. Only the
                    // program's own functions are recorded as used; intrinsics have no declaration
                    // that could be reached.
                    if (!Is("("))
                        Throw(Token.m_u32Line, "'" + strName + "' is a function: arguments expected");
                    if (m_mapFunctions.count(strName))
                        Use(strName);
                    Arguments();
                    return SValue();
                }
                Throw(Token.m_u32Line, "undeclared identifier '" + strName + "'");
            }

            // Must stay unaltered after construction: m_arrItems holds indices into it, and the
            // parsing functions hold references to its elements across calls.
            std::vector<SToken>                          m_arrTokens;
            size_t                                       m_uPos       = 0;
            TSU32                                        m_u32Nesting = 0;
            // The open scopes, innermost last. Empty means global scope, which Declare,
            // Declaration and Declarators rely on, so each scope that is added must be removed
            // again.
            std::vector<std::set<std::string>>           m_arrScopes;
            std::set<std::string>                        m_setGlobals;
            // Values of the static scalar integers that the text fixes, for use in constant
            // expressions. A name that is missing here is simply not constant.
            std::map<std::string, TSI64>                 m_mapConstants;
            std::map<std::string, bool>                  m_mapStructs;
            std::map<std::string, bool>                  m_mapFunctions; // name: has a body
            // For each function and each global with an initializer, the globals and functions it
            // names. These are the edges that Reached follows.
            std::map<std::string, std::set<std::string>> m_mapUses;
            // Whose uses are being recorded; empty when nobody's are.
            std::string                                  m_strUser;
            std::vector<SUniform>                        m_arrUniforms;
            // The global declarations in text order: their tokens and names.
            struct SItem
            {
                size_t                   m_uBegin = 0;
                size_t                   m_uEnd   = 0;
                std::vector<std::string> m_arrNames;
            };
            std::vector<SItem>       m_arrItems;
            // Collects the names of the declaration that is being parsed and is handed to its item
            // at the end of Global.
            std::vector<std::string> m_arrItemNames;
        };

        // --- registers ------------------------------------------------------------------

        struct SProfile
        {
            char const * m_pcName;
            // The version word that opens the shader code: 0xFFFE in the upper half for vertex and
            // 0xFFFF for pixel shaders, then the major and the minor version in a byte each.
            // ps_2_a and ps_2_b share one word, so the container does not tell them apart.
            TSU32        m_u32Version;
            TSU32        m_u32FloatRegisters;
            TSU32        m_u32Samplers;
        };

        SProfile const * FindProfile(char const * a_pcName)
        {
            static SProfile const s_arrProfiles[] = {
                {"vs_1_1", 0xFFFE0101u, 96, 0},  {"vs_2_0", 0xFFFE0200u, 256, 0}, {"vs_2_a", 0xFFFE0201u, 256, 0},
                {"vs_3_0", 0xFFFE0300u, 256, 4}, {"ps_1_1", 0xFFFF0101u, 8, 4},   {"ps_1_2", 0xFFFF0102u, 8, 4},
                {"ps_1_3", 0xFFFF0103u, 8, 4},   {"ps_1_4", 0xFFFF0104u, 8, 6},   {"ps_2_0", 0xFFFF0200u, 32, 16},
                {"ps_2_a", 0xFFFF0201u, 32, 16}, {"ps_2_b", 0xFFFF0201u, 32, 16}, {"ps_3_0", 0xFFFF0300u, 224, 16}};
            if (!a_pcName)
                return nullptr;
            // The names are compared exactly, so PS_3_0 in capitals is an unknown profile.
            for (SProfile const & Profile : s_arrProfiles)
                if (std::strcmp(Profile.m_pcName, a_pcName) == 0)
                    return &Profile;
            return nullptr;
        }

        // Indexed by the register set of a constant. The letters here and the limits in
        // AssignRegisters must stand in the order of the EShaderRegisterSet values.
        char const s_arrSetLetters[] = {'b', 'i', 'c', 's'};

        // The constant of a uniform, its register set and count filled in.
        SShaderConstant Describe(SUniform const & a_Uniform)
        {
            SShaderConstant Constant;
            Constant.m_strName        = a_Uniform.m_strName;
            // Stays 0 for a variable that is no array, while the count of registers below treats
            // it as one element. Declarators has limited it to 65535, so the conversion loses
            // nothing.
            Constant.m_u16Elements    = static_cast<TSU16>(a_Uniform.m_u32Elements);
            TSU32 const   u32Elements = std::max<TSU32>(1, a_Uniform.m_u32Elements);
            SType const & Type        = a_Uniform.m_Type;
            // A sampler takes one register per element and has no shape of its own, so it leaves
            // before the numeric part.
            if (Type.m_enuBase == EBase::Sampler)
            {
                Constant.m_u16RegisterSet   = EShaderRegisterSet_Sampler;
                Constant.m_u16Class         = D3DXPC_OBJECT;
                Constant.m_u16Type          = static_cast<TSU16>(Type.m_enuSampler);
                Constant.m_u16Rows          = 1;
                Constant.m_u16Columns       = 1;
                Constant.m_u16RegisterCount = static_cast<TSU16>(u32Elements);
                return Constant;
            }
            Constant.m_u16Rows    = static_cast<TSU16>(Type.m_u32Rows);
            Constant.m_u16Columns = static_cast<TSU16>(Type.m_u32Columns);
            Constant.m_u16Type    = static_cast<TSU16>(Type.m_enuBase == EBase::Bool  ? D3DXPT_BOOL
                                                       : Type.m_enuBase == EBase::Int ? D3DXPT_INT
                                                                                      : D3DXPT_FLOAT);
            Constant.m_u16Class =
                static_cast<TSU16>(Type.m_bMatrix ? (a_Uniform.m_bRowMajor ? D3DXPC_MATRIX_ROWS : D3DXPC_MATRIX_COLUMNS)
                                   : Type.m_bVector ? D3DXPC_VECTOR
                                                    : D3DXPC_SCALAR);
            // An explicit register decides the set before the type does: an integer declared with
            // register(c4) lives among the float registers, while its type is still recorded as
            // integer. Without one, the base of the type chooses.
            char const cSet           = a_Uniform.m_cRegister           ? a_Uniform.m_cRegister
                                        : Type.m_enuBase == EBase::Bool ? 'b'
                                        : Type.m_enuBase == EBase::Int  ? 'i'
                                                                        : 'c';
            Constant.m_u16RegisterSet = cSet == 'b'   ? EShaderRegisterSet_Bool
                                        : cSet == 'i' ? EShaderRegisterSet_Int4
                                                      : EShaderRegisterSet_Float4;
            // A bool register holds a single component, so bool2x2 takes 4. In the other sets a
            // register holds a row or a column: float4x3 takes 3 registers column-major and 4 when
            // declared row_major, and a scalar or vector takes 1 for each element, so float3 a[5]
            // takes 5.
            TSU32 const u32PerElement = cSet == 'b'             ? Type.m_u32Rows * Type.m_u32Columns
                                        : !Type.m_bMatrix       ? 1
                                        : a_Uniform.m_bRowMajor ? Type.m_u32Rows
                                                                : Type.m_u32Columns;
            // At most 0xFFFF elements of at most 16 registers: kept within 32
            // bits, cut to the container's 16 bits only after the limit check.
            Constant.m_u16RegisterCount = static_cast<TSU16>(std::min<TSU32>(u32PerElement * u32Elements, 0xFFFF));
            return Constant;
        }

        // Registers for the constants: explicit ones first, then the lowest
        // free run for each other constant in declaration order.
        void AssignRegisters(SProfile const & a_Profile, std::vector<SUniform> const & a_arrUniforms,
                             std::vector<SShaderConstant> & a_arrConstants)
        {
            // Sixteen bool and sixteen integer registers for each profile; the other two limits
            // come from the profile table. A limit of 0, as for samplers in vs_2_0, makes any
            // reached uniform of that set an error.
            TSU32 const              arrLimits[] = {16, 16, a_Profile.m_u32FloatRegisters, a_Profile.m_u32Samplers};
            // For each set, the name of the uniform that holds each register. An empty string
            // marks a free one, and the name of the holder goes into the message when two collide.
            std::vector<std::string> arrOwners[4];
            for (TSU32 s = 0; s < 4; ++s)
                arrOwners[s].resize(arrLimits[s]);
            // Always throws, so the code after a call can rely on the condition that was checked.
            auto const Fail =
                [&](SUniform const & a_Uniform, SShaderConstant const & a_Constant, std::string const & a_strWhy)
            {
                Throw(a_Uniform.m_u32Line,
                      "'" + a_Uniform.m_strName + "' needs " + std::to_string(a_Constant.m_u16RegisterCount) + " " +
                          s_arrSetLetters[a_Constant.m_u16RegisterSet] + " register(s)" + a_strWhy);
            };
            a_arrConstants.clear();
            for (SUniform const & Uniform : a_arrUniforms)
                a_arrConstants.push_back(Describe(Uniform));
            // Two passes, so that a uniform without a register cannot take one that a later
            // declaration asks for. With float4 a; float4 b : register(c0); b gets c0 and a gets
            // c1, although a comes first.
            for (bool const bExplicit : {true, false})
            {
                for (size_t u = 0; u < a_arrUniforms.size(); ++u)
                {
                    SUniform const &  Uniform  = a_arrUniforms[u];
                    SShaderConstant & Constant = a_arrConstants[u];
                    if ((Uniform.m_cRegister != 0) != bExplicit)
                        continue;
                    std::vector<std::string> & arrSet   = arrOwners[Constant.m_u16RegisterSet];
                    TSU32 const                u32Count = Constant.m_u16RegisterCount;
                    TSU32 const                u32Limit = static_cast<TSU32>(arrSet.size());
                    // Must stay ahead of the check for explicit registers, which subtracts the
                    // count from the limit in unsigned arithmetic and would wrap round if the
                    // count were larger.
                    if (u32Count > u32Limit)
                        Fail(Uniform, Constant, "; the profile has " + std::to_string(u32Limit));
                    TSU32 u32Start = 0;
                    if (bExplicit)
                    {
                        u32Start = Uniform.m_u32Register;
                        // Written as a subtraction from the limit. With 32 registers and a count
                        // of 4, c28 is the last start that passes and c29 is refused.
                        if (u32Start > u32Limit - u32Count)
                            Fail(Uniform, Constant,
                                 " from " + std::to_string(u32Start) + "; the profile has " + std::to_string(u32Limit));
                        for (TSU32 r = u32Start; r < u32Start + u32Count; ++r)
                            if (!arrSet[r].empty())
                                Throw(Uniform.m_u32Line, std::string("register ") +
                                                             s_arrSetLetters[Constant.m_u16RegisterSet] +
                                                             std::to_string(r) + " of '" + Uniform.m_strName +
                                                             "' is also used by '" + arrSet[r] + "'");
                    }
                    else
                    {
                        TSU32 u32Run = 0;
                        // Looks for the first run of free registers that is long enough. When a
                        // taken register ends a run, every start up to and including it would
                        // contain it, so the search goes on just behind. With c0 and c2 taken and
                        // 2 registers needed, the start moves from 0 to 1, finds c1 free, meets
                        // c2, moves to 3 and settles on c3 and c4.
                        for (u32Start = 0; u32Start + u32Run < u32Limit && u32Run < u32Count;)
                            if (arrSet[u32Start + u32Run].empty())
                                ++u32Run;
                            else
                            {
                                u32Start += u32Run + 1;
                                u32Run = 0;
                            }
                        // The loop also ends when the remaining registers are too few, so a short
                        // run here means the set has no gap of this size. The total of free
                        // registers may still be larger than the count.
                        if (u32Run < u32Count)
                            Fail(Uniform, Constant, "; no run of them is free");
                    }
                    for (TSU32 r = u32Start; r < u32Start + u32Count; ++r)
                        arrSet[r] = Uniform.m_strName;
                    Constant.m_u16RegisterIndex = static_cast<TSU16>(u32Start);
                }
            }
        }

        std::string ErrorLine(TSU32 a_u32Line, std::string const & a_strMessage)
        {
            // Each message ends with a newline, so several can be appended to one text.
            return "(source)(" + std::to_string(a_u32Line) + "): error: " + a_strMessage + "\n";
        }
    } // namespace

    bool CompileShaderText(std::string const & a_strText, char const * a_pcEntry, char const * a_pcProfile,
                           std::vector<TSU32> & a_arrCode, std::string & a_strErrors)
    {
        // Cleared at the start, so a failed compilation leaves no code of an earlier one behind.
        // The errors, on the other hand, are appended to what the caller already has.
        a_arrCode.clear();
        SProfile const * const pProfile = FindProfile(a_pcProfile);
        if (!pProfile)
        {
            a_strErrors += ErrorLine(1, std::string("unknown profile '") + (a_pcProfile ? a_pcProfile : "") + "'");
            return false;
        }
        try
        {
            std::vector<SToken> arrTokens = LexShaderTextOrThrow<SCompileError>(a_strText, s_u32LexFlags);
            // The parser gets a copy of the tokens, because LowerShader reads the same list again
            // further down.
            CCompiler           Compiler(arrTokens);
            Compiler.Parse();
            std::string const            strEntry = a_pcEntry ? a_pcEntry : "";
            std::vector<SShaderConstant> arrConstants;
            // Needs the finished parse, since reaching the uniforms depends on all uses being
            // recorded. An entry that does not exist and registers that do not fit are both thrown
            // from here, before any code is built.
            AssignRegisters(*pProfile, Compiler.UsedUniforms(strEntry), arrConstants);
            TSU64 const u64Hash = Compiler.ReachedCodeHash(strEntry);
            // Models 2.0 and 3.0 run on the shader machine; the older
            // profiles keep the container without a program.
            if (((pProfile->m_u32Version >> 8) & 0xFF) < 2)
            {
                a_arrCode = BuildShaderCode(pProfile->m_u32Version, arrConstants, u64Hash);
                return true;
            }
            SShaderProgram Program;
            TSU32          u32Line = 0;
            std::string    strWhy;
            if (!LowerShader(arrTokens, strEntry, pProfile->m_u32Version, arrConstants, Program, u32Line, strWhy))
                Throw(u32Line, strWhy);
            std::vector<TSU32> const arrProgram = EncodeShaderProgram(Program);
            if (arrProgram.size() > g_u32MaxCommentBody)
                Throw(1, "the program is too long for its block");
            a_arrCode = BuildShaderCode(pProfile->m_u32Version, arrConstants, u64Hash, &arrProgram);
            return true;
        }
        catch (SCompileError const & Error)
        {
            // Only the compiler's own errors are turned into text. Other exceptions, such as
            // running out of memory, pass through to the caller.
            a_strErrors += ErrorLine(Error.m_u32Line, Error.m_strMessage);
            return false;
        }
    }

    namespace
    {
        // The containers compiled in this process, by entry, profile and
        // preprocessed text: an effect file that several objects load, and
        // each pass of it that names the same entry, compiles the same text
        // again, and a compilation is a function of these three alone. Only
        // what compiled is kept, up to a bound, so a process that compiles
        // ever new text keeps its memory.
        class CCompiledShaders
        {
        public:
            // Copies the code out while the lock is held, so the caller works on its own copy and
            // other threads may add entries meanwhile.
            bool Find(std::string const & a_strKey, std::vector<TSU32> & a_arrCode)
            {
                std::lock_guard<std::mutex> Lock(m_Mutex);
                auto const                  it = m_mapCode.find(a_strKey);
                if (it == m_mapCode.end())
                    return false;
                a_arrCode = it->second;
                return true;
            }
            void Keep(std::string a_strKey, std::vector<TSU32> const & a_arrCode)
            {
                std::lock_guard<std::mutex> Lock(m_Mutex);
                // When the bound is reached, nothing is removed: the entries already kept stay,
                // and further shaders are compiled each time. If two threads compiled the same key
                // at once, emplace leaves the first entry in place.
                if (m_mapCode.size() < s_uMostKept)
                    m_mapCode.emplace(std::move(a_strKey), a_arrCode);
            }

        private:
            static constexpr std::size_t                        s_uMostKept = 1024;
            std::mutex                                          m_Mutex;
            std::unordered_map<std::string, std::vector<TSU32>> m_mapCode;
        };

        CCompiledShaders & CompiledShaders()
        {
            // Made on first use; the language guarantees that this happens once even when several
            // threads arrive together.
            static CCompiledShaders s_Shaders;
            return s_Shaders;
        }
    } // namespace

    bool CompileShaderTextOnce(std::string const & a_strText, char const * a_pcEntry, char const * a_pcProfile,
                               std::vector<TSU32> & a_arrCode, std::string & a_strErrors)
    {
        std::string strKey = a_pcEntry ? a_pcEntry : "";
        // The zero characters mark where the parts end. Without them entry ab with profile c and
        // entry a with profile bc would start the key alike. The first two parts are read as C
        // strings and so cannot contain a zero, and the text comes last, where it needs no end
        // mark.
        strKey += '\0';
        strKey += a_pcProfile ? a_pcProfile : "";
        strKey += '\0';
        strKey += a_strText;
        if (CompiledShaders().Find(strKey, a_arrCode))
            return true;
        // Compiled without holding the lock, so a long compilation does not hold up other threads;
        // at worst two of them do the same work. A failure is not kept, which means the same
        // faulty text is compiled again and gives its error messages each time.
        if (!CompileShaderText(a_strText, a_pcEntry, a_pcProfile, a_arrCode, a_strErrors))
            return false;
        CompiledShaders().Keep(std::move(strKey), a_arrCode);
        return true;
    }
} // namespace d3d9

using namespace d3d9;

extern "C" HRESULT D3DXCompileShader(char const * a_pcSource, TSU32 a_u32SourceLength, D3DXMACRO const * a_pDefines,
                                     ID3DXInclude * a_pInclude, char const * a_pcFunctionName, char const * a_pcProfile,
                                     TSU32, ID3DXBuffer ** a_ppShader, ID3DXBuffer ** a_ppErrors,
                                     ID3DXConstantTable ** a_ppConstantTable)
{
    CCall Call(ECall::D3DXCompileShader, a_u32SourceLength);
    if (Call.Injected())
        return Call.Done(Call.Injection());
    // The results are cleared before the arguments are checked, so a caller who passed valid
    // pointers finds null in them after a refused call or a failed compilation.
    if (a_ppShader)
        *a_ppShader = nullptr;
    if (a_ppErrors)
        *a_ppErrors = nullptr;
    if (a_ppConstantTable)
        *a_ppConstantTable = nullptr;
    // The error buffer and the constant table are optional, the shader is not. A null source is
    // accepted only with a length of 0.
    if (!a_ppShader || (!a_pcSource && a_u32SourceLength) || !a_pcFunctionName || !a_pcProfile)
        return Call.Invalid();
    std::string strText;
    std::string strErrors;
    if (!PreprocessText(a_pcSource, a_u32SourceLength, a_pDefines, a_pInclude, strText, strErrors))
    {
        // The message buffer is made only when the caller asked for one; without it, the failure
        // code is all that is returned.
        if (a_ppErrors)
            MakeTextBuffer(strErrors, a_ppErrors);
        return Call.Done(E_FAIL);
    }
    std::vector<TSU32> arrCode;
    if (!CompileShaderTextOnce(strText, a_pcFunctionName, a_pcProfile, arrCode, strErrors))
    {
        if (a_ppErrors)
            MakeTextBuffer(strErrors, a_ppErrors);
        return Call.Done(E_FAIL);
    }
    HRESULT const Result = MakeCodeBuffer(arrCode, a_ppShader);
    if (FAILED(Result))
        return Call.Done(Result);
    if (a_ppConstantTable)
    {
        // The table is read back from the finished code and not from the compiler's list of
        // uniforms. It therefore works the same when the code came from the cache and nothing was
        // parsed in this call.
        HRESULT const TableResult = CreateConstantTable(arrCode.data(), a_ppConstantTable);
        // A call that fails must not leave a shader the caller might not release, so the buffer
        // made above is given back and the pointer cleared.
        if (FAILED(TableResult))
        {
            (*a_ppShader)->Release();
            *a_ppShader = nullptr;
            return Call.Done(TableResult);
        }
    }
    return Call.Done(D3D_OK);
}
