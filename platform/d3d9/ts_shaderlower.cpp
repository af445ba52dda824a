// The compiler's lowering: expressions to machine instructions over
// virtual temporaries, functions inlined at their calls, loops unrolled,
// then the temporaries given registers by their live ranges (the code has
// no backward jumps, so a range from first to last use is exact).

#include "ts_shaderlower.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

namespace d3d9
{
    namespace
    {
        // Limits the turns of one loop that Loop lowers. The test there comes after the condition,
        // so a loop of exactly 1024 turns passes and the 1025th turn is the one that throws.
        constexpr TSU32 s_u32MaxUnroll     = 1024;
        // NewTemp hands out indices 0 to 0xFFFE and fails after that, which keeps a virtual index
        // within the TSU16 of an operand.
        constexpr TSU32 s_u32MaxVirtual    = 0xFFFF;
        // Compared with the number of open frames in Call. A call is inlined by lowering the
        // callee's body again, so a function that calls itself would have no end without this
        // limit.
        constexpr TSU32 s_u32MaxInlining   = 64;
        // Emit compares with four times this number, so 24000 instructions may be emitted. That is
        // the count before Simplify, Forward and Propagate take instructions out again.
        constexpr TSU32 s_u32MaxCodeLength = 6000;

        // Carries the first error out of the nested parse and lower calls. LowerShader catches it
        // and turns it into its line and message parameters, so the methods in between need no
        // return codes.
        struct SLowerError
        {
            TSU32       m_u32Line;
            std::string m_strMessage;
        };

        // Bool, Int and Float values all sit in float registers; the base decides what a
        // conversion has to do. Int promises a whole number and Bool promises 0 or 1. Other marks
        // types the parser has to get past but which have no lowering, and it is also put on
        // arrays inside structures and parameters.
        enum class EBase
        {
            Void,
            Bool,
            Int,
            Float,
            Struct,
            Sampler,
            Other
        };

        // The shape and base of a value. Two types are alike for Convert when base, matrix flag,
        // rows and columns agree; structures are compared by name instead.
        struct SLType
        {
            EBase       m_enuBase = EBase::Float;
            // A scalar or vector has one row and its component count in the columns: float3 is 1
            // row by 3 columns. The matrix float4x3 is 4 rows by 3 columns.
            TSU32       m_u32Rows = 1, m_u32Cols = 1;
            // Tells float1x4 from float4, which have the same rows and columns but follow
            // different rules in mul, Swizzle and Convert.
            bool        m_bMatrix = false;
            // The name of the structure type. On a global matrix, Index stores the marker
            // "row_major" here instead; Uniform reads it to choose the register layout.
            std::string m_strStruct;
            TSU8        m_u8SamplerKind = 0;

            bool IsNumeric() const
            {
                return m_enuBase == EBase::Bool || m_enuBase == EBase::Int || m_enuBase == EBase::Float;
            }
            // 16 for a float4x4, which is also the size of m_arrConst and of the local arrays that
            // constants are folded in.
            TSU32 Components() const { return m_u32Rows * m_u32Cols; }
            // float1x1 does not count as a scalar because its matrix flag is set, so Convert does
            // not spread it over a vector.
            bool  IsScalar() const { return IsNumeric() && !m_bMatrix && m_u32Cols == 1; }
        };

        // Columns come before rows, the reverse of the HLSL spelling: float4x3 is
        // Numeric(EBase::Float, 3, 4, true).
        SLType Numeric(EBase a_enuBase, TSU32 a_u32Cols, TSU32 a_u32Rows = 1, bool a_bMatrix = false)
        {
            SLType Type;
            Type.m_enuBase = a_enuBase;
            Type.m_u32Cols = a_u32Cols;
            Type.m_u32Rows = a_u32Rows;
            Type.m_bMatrix = a_bMatrix;
            return Type;
        }

        // Const is a value known while compiling. It is what lets an if be decided and a loop be
        // unrolled, so a variable stays Const as long as constants are assigned to it outside
        // run-time branches. Array is for uniform and sampler arrays, whose elements are resolved
        // in Subscript. Void is the value of a call without a result.
        enum class EKind
        {
            Void,
            Const,
            Reg,
            Struct,
            Array,
            Sampler
        };

        // Describes where data is rather than holding storage: copying an SLValue copies operands
        // and emits no code. A swizzle or a sign change of a Reg value is therefore free, but two
        // values can name the same registers. m_setOwned records which temporaries a variable
        // writes, so that other readers take a copy.
        struct SLValue
        {
            EKind                       m_enuKind = EKind::Void;
            SLType                      m_Type;
            // Component (r, c) is at r * m_u32Cols + c. Integers and bools are kept here as floats
            // too, so whole numbers are exact up to 16777216.
            TSF32                       m_arrConst[16] = {};
            std::vector<SShaderOperand> m_arrRegs; // a row each (a column each when m_bColumns)
            // When set, m_arrRegs[c] is column c and there are m_u32Cols operands. This is how a
            // column-major uniform matrix sits in its registers; Rows turns it into rows where an
            // operation needs them, and transpose only flips this flag.
            bool                        m_bColumns = false;
            // Parallel to m_arrFieldValues: name i belongs to value i, in the order the structure
            // declares its fields.
            std::vector<std::string>    m_arrFieldNames;
            std::vector<SLValue>        m_arrFieldValues;
            // A uniform array: its first register, elements, registers per element.
            SShaderOperand m_Base;
            TSU32          m_u32Count  = 0;
            // The distance between two elements. A float4x3 kept by columns takes 3 registers, so
            // element i starts 3 * i registers after m_Base.
            TSU32          m_u32Stride = 1;
            SLType         m_Element;
            // Passed on to m_bColumns of the element that Subscript picks.
            bool           m_bElementColumns = false;
            // The sampler's register for a Sampler value, and the register of element 0 for an
            // array of samplers.
            TSU8           m_u8Sampler       = 0;

            SLValue * Field(std::string const & a_strName)
            {
                // Gives the first field of that name, or null when there is none. Postfix, Slot
                // and WriteInPlace test for null and raise the error themselves. The pointer leads
                // into this value, so it ends with it.
                for (size_t i = 0; i < m_arrFieldNames.size(); ++i)
                    if (m_arrFieldNames[i] == a_strName)
                        return &m_arrFieldValues[i];
                return nullptr;
            }
        };

        // Copies Components() floats, so a_pfValues has to hold at least that many: 9 for a
        // float3x3. The rest of m_arrConst stays 0.
        SLValue Constant(SLType const & a_Type, TSF32 const * a_pfValues)
        {
            SLValue Value;
            Value.m_enuKind = EKind::Const;
            Value.m_Type    = a_Type;
            std::memcpy(Value.m_arrConst, a_pfValues, sizeof(TSF32) * a_Type.Components());
            return Value;
        }

        // The base matters to the caller: Scalar(1.0f, EBase::Int) in ++ keeps an int sum an int,
        // while the Float default would make Assign truncate the sum on its way back.
        SLValue Scalar(TSF32 a_f, EBase a_enuBase = EBase::Float)
        {
            return Constant(Numeric(a_enuBase, 1), &a_f);
        }

        // Two bits for each position, x in the lowest. SwizzleOf(0, 1, 2, 3) is 0 + 4 + 32 + 192 =
        // 228, every component in its own place; SwizzleOf(1, 1, 1, 1) is 85 or 0x55, y repeated.
        TSU8 SwizzleOf(TSU32 a_u32X, TSU32 a_u32Y, TSU32 a_u32Z, TSU32 a_u32W)
        {
            return static_cast<TSU8>(a_u32X | a_u32Y << 2 | a_u32Z << 4 | a_u32W << 6);
        }

        // Operands alike in every field (their padding aside).
        bool Same(SShaderOperand const & a_Left, SShaderOperand const & a_Right)
        {
            // The relative fields count as well: a constant register read through a0 and the same
            // register read directly have the same file and index but deliver different data.
            return a_Left.m_u8File == a_Right.m_u8File && a_Left.m_u16Index == a_Right.m_u16Index &&
                   a_Left.m_u8Swizzle == a_Right.m_u8Swizzle && a_Left.m_bNegate == a_Right.m_bNegate &&
                   a_Left.m_bAbsolute == a_Right.m_bAbsolute && a_Left.m_bRelative == a_Right.m_bRelative &&
                   a_Left.m_u8RelComp == a_Right.m_u8RelComp && a_Left.m_bRelLoop == a_Right.m_bRelLoop;
        }

        // The register component that position a_u32At reads. With the swizzle 228, position 2
        // gives (228 >> 4) & 3 = 2, which is z.
        TSU32 Comp(SShaderOperand const & a_Operand, TSU32 a_u32At)
        {
            return (a_Operand.m_u8Swizzle >> (2 * a_u32At)) & 3;
        }

        // The operand reading components `a_arr` of `a_Operand` (positions
        // beyond the list repeat its last).
        SShaderOperand Select(SShaderOperand a_Operand, std::vector<TSU32> const & a_arrAt)
        {
            // Swizzles compose here. Selecting {0, 2} from an operand that reads .zyxx gives Comp
            // 2 and Comp 0, then repeats the last one, so the result reads .zxxx. The list must
            // not be empty, as its last entry is looked up by size() - 1.
            TSU32 arrComp[4];
            for (TSU32 i = 0; i < 4; ++i)
                arrComp[i] = Comp(a_Operand, a_arrAt[std::min<size_t>(i, a_arrAt.size() - 1)]);
            a_Operand.m_u8Swizzle = SwizzleOf(arrComp[0], arrComp[1], arrComp[2], arrComp[3]);
            return a_Operand;
        }

        // A field as Index reads it. The semantic stays empty when the source gives none; Input
        // and Output look it up when the structure crosses the shader's edge.
        struct SField
        {
            SLType      m_Type;
            std::string m_strName;
            std::string m_strSemantic;
        };

        struct SParam
        {
            SLType      m_Type;
            std::string m_strName;
            std::string m_strSemantic;
            // A parameter is read-only input by default. A lone `out` clears m_bIn, so Call starts
            // it from zero; `inout` sets both, so Call copies the argument in and the result back.
            bool        m_bOut = false, m_bIn = true, m_bUniform = false;
        };

        // A function is kept as a range of tokens and not as a tree. Call sets the cursor to the
        // body and lowers it again for each call, with the parameters bound to that call's
        // arguments.
        struct SFunction
        {
            SLType              m_Return;
            std::string         m_strSemantic;
            std::vector<SParam> m_arrParams;
            // Stays 0 for a prototype. A real body cannot begin at token 0, since a return type
            // and a name come before it, so a test for non-zero finds the definitions.
            size_t              m_uBody   = 0; // the body's '{'
            size_t              m_uEnd    = 0; // after its '}'
            TSU32               m_u32Line = 0;
        };

        struct SGlobal
        {
            SLType m_Type;
            // Non-zero marks the global as an array. Uniform takes the number of elements from the
            // constant table, so this number is used as a yes or no there.
            TSU32  m_u32Elements = 0;
            bool   m_bStatic     = false;
            size_t m_uInit = 0, m_uInitEnd = 0; // the initializer's tokens, empty for none
            TSU32  m_u32Line = 0;
        };

        // A named local, parameter or static global with the value it currently stands for.
        // Assigning in straight code swaps the value for another description; assigning inside a
        // run-time branch has to write the registers.
        struct SVar
        {
            SLValue m_Value;
            // Assign compares this with the present depth. A variable declared further out than
            // the present branch must keep its registers, because the code after the branch reads
            // the same ones whether or not the branch ran.
            TSU32   m_u32Depth = 0; // the run-time nesting it was declared at
        };

        // A place an assignment writes: a variable, the fields down to the
        // value, and the components selected (empty: all).
        struct SLRef
        {
            // Null when the expression is not a place to assign to. The parsing methods clear it
            // as soon as an operator, a subscript, a cast or parentheses make a computed value out
            // of a variable.
            SVar *                   m_pVar = nullptr;
            // For `s.uv.y = 1` the variable is s, the path is {"uv"} and the components are {1}.
            std::vector<std::string> m_arrPath;
            std::vector<TSU32>       m_arrComps;
        };

        // The state of one function being inlined. Name lookup reads the topmost frame only, so a
        // callee cannot see the locals of its caller, and break, continue and return act on that
        // frame alone.
        struct SFrame
        {
            // Innermost scope last. For a function, scope 0 holds the parameters and scope 1 the
            // outer block of the body, which is the count of 2 that SelectReturns checks for.
            std::vector<std::map<std::string, SVar>> m_arrScopes;
            SLType                                   m_Return;
            // With a flag, registers of its own from the start that each return writes; without
            // one, the value of the single return.
            SLValue                                  m_Result;
            bool                                     m_bHasResult       = false;
            // Stays -1 when Body finds just one return at the top level of the function, which
            // needs no flag because nothing is lowered after it.
            TSI32                                    m_iFlag            = -1;    // the returned flag's temporary
            bool                                     m_bReturned        = false; // surely returned: skip the rest
            // Some lanes may have returned while others go on. Block reacts by putting the rest of
            // its statements under a test of the flag.
            bool                                     m_bMayHaveReturned = false;
            // The run-time depth at which the body began. SelectReturns uses it to see that it is
            // not inside a branch of this function.
            TSU32                                    m_u32Depth         = 0;
            // Unrolled loops: a static break or continue.
            bool  m_bBreak = false, m_bContinue = false;
            TSU32 m_u32LoopDepth = 0; // the run-time depth of the innermost unrolled loop
            // How many loops are being unrolled in this frame. At 0, a break or continue is an
            // error.
            TSU32 m_u32Loops     = 0;
        };

        bool IsAssignOp(std::string const & a_str)
        {
            static char const * const s_arr[] = {"=", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "<<=", ">>="};
            for (char const * pc : s_arr)
                if (a_str == pc)
                    return true;
            return false;
        }

        // Lowers one entry point and is then done. There is no syntax tree: the expression and
        // statement methods parse the tokens and emit instructions in the same pass, over
        // temporaries that are numbered without reuse. The clean-up passes then work on that code,
        // and Allocate maps the temporaries to real registers at the end. The cursor, the frames,
        // the owned set and the run-time depth are shared by nearly all methods, so a method that
        // moves the cursor to replay tokens has to put it back.
        class CLowerer
        {
        public:
            // A version token with 0xFFFF in its upper half is a pixel shader, such as 0xFFFF0300;
            // a vertex shader has 0xFFFE there. The tokens and constants are held by reference and
            // must live as long as this object.
            CLowerer(std::vector<SLexToken> const & a_arrTokens, TSU32 a_u32Version,
                     std::vector<SShaderConstant> const & a_arrConstants, SShaderProgram & a_Program)
                : m_arrTokens(a_arrTokens), m_bPixel((a_u32Version & 0xFFFF0000u) == 0xFFFF0000u),
                  m_arrConstants(a_arrConstants), m_Program(a_Program)
            {
                // Whatever the caller's program held before is dropped, so that literal, input and
                // output indices start at 0 together with the empty maps of this object.
                m_Program          = SShaderProgram();
                m_Program.m_bPixel = m_bPixel;
            }

            // The order matters. Index has to know the structures and functions before Entry
            // lowers anything. Simplify, Forward and Propagate count definitions of virtual
            // temporaries, which stops meaning anything once Allocate reuses registers, so
            // Allocate follows them.
            void Lower(std::string const & a_strEntry)
            {
                Index();
                auto const        it     = m_mapFunctions.find(a_strEntry);
                SFunction const * pEntry = nullptr;
                // Prototypes have no body and are passed over. When several functions of that name
                // have one, the last definition in the source is taken.
                if (it != m_mapFunctions.end())
                    for (SFunction const & Function : it->second)
                        if (Function.m_uBody)
                            pEntry = &Function;
                if (!pEntry)
                    Throw(1, "entry point '" + a_strEntry + "' not found");
                Entry(*pEntry);
                Simplify();
                Forward();
                Propagate();
                Allocate();
                // Runs after the dead code is gone, so an input whose value was loaded but never
                // used does not count as read. Vertex programs keep their full list of inputs.
                if (m_bPixel)
                    DropUnreadInputs();
            }

        private:
            [[noreturn]] void Throw(TSU32 a_u32Line, std::string a_strMessage) const
            {
                throw SLowerError{a_u32Line, std::move(a_strMessage)};
            }
            // Reports the line of the token under the cursor. After a whole expression this can
            // already be a later line, which is why methods that saved a line at their start use
            // Throw with it.
            [[noreturn]] void Fail(std::string a_strMessage) const
            {
                Throw(Current().m_u32Line, std::move(a_strMessage));
            }

            // --- tokens ---

            SLexToken const & Current() const { return m_arrTokens[std::min(m_uPos, m_arrTokens.size() - 1)]; }
            // Clamped like Current: an index past the end reads the last token, so looking one or
            // two tokens ahead needs no bounds test. The token list must not be empty.
            SLexToken const & At(size_t a_u) const { return m_arrTokens[std::min(a_u, m_arrTokens.size() - 1)]; }
            bool              Is(char const * a_pc) const
            {
                // String tokens are ruled out because their text could equal a bracket or a
                // keyword and be mistaken for it.
                return Current().m_enuKind != ELexKind::End && Current().m_enuKind != ELexKind::String &&
                       Current().m_strText == a_pc;
            }
            bool Accept(char const * a_pc)
            {
                if (!Is(a_pc))
                    return false;
                Advance();
                return true;
            }
            void Advance()
            {
                // Stays on the last token instead of leaving the list, so repeated calls at the
                // end keep reading that token.
                if (m_uPos + 1 < m_arrTokens.size())
                    ++m_uPos;
            }
            void Expect(char const * a_pc)
            {
                if (!Accept(a_pc))
                    Fail(std::string("syntax error: '") + a_pc + "' expected");
            }
            std::string Name()
            {
                if (Current().m_enuKind != ELexKind::Ident)
                    Fail("syntax error: a name expected");
                std::string const str = Current().m_strText;
                Advance();
                return str;
            }
            void SkipBalanced(char const * a_pcOpen, char const * a_pcClose)
            {
                // Starts on the opening token, which takes the depth to 1 in the first turn, and
                // leaves the cursor after the matching close: for `{ a { b } c } d` it stops at d.
                // It counts one kind of bracket and ignores the others.
                TSU32 u32Depth = 0;
                do
                {
                    if (Current().m_enuKind == ELexKind::End)
                        Fail("unexpected end of file");
                    if (Is(a_pcOpen))
                        ++u32Depth;
                    else if (Is(a_pcClose))
                        --u32Depth;
                    Advance();
                } while (u32Depth > 0);
            }
            // Skips one statement without lowering it (the checker has read it).
            void SkipStatement()
            {
                // The forms here have to match those of Statement, since both must end at the same
                // token. Besides passing over dead code, this finds the end of a branch or a loop
                // body before it is lowered.
                if (Is("{"))
                    return SkipBalanced("{", "}");
                // An attribute such as [unroll] belongs to the statement after it, so both are
                // skipped as one.
                if (Is("["))
                {
                    SkipBalanced("[", "]");
                    return SkipStatement();
                }
                if (Accept("if"))
                {
                    SkipBalanced("(", ")");
                    SkipStatement();
                    // An else right after the inner statement belongs to this if, so an if with
                    // its else is skipped as one statement.
                    if (Accept("else"))
                        SkipStatement();
                    return;
                }
                if (Accept("for") || Accept("while"))
                {
                    SkipBalanced("(", ")");
                    return SkipStatement();
                }
                if (Accept("do"))
                {
                    SkipStatement();
                    Expect("while");
                    SkipBalanced("(", ")");
                    Expect(";");
                    return;
                }
                // For the remaining statements, a semicolon ends the skip only outside brackets.
                TSU32 u32Depth = 0;
                while (Current().m_enuKind != ELexKind::End)
                {
                    if (Is("(") || Is("{") || Is("["))
                        ++u32Depth;
                    else if (Is(")") || Is("}") || Is("]"))
                        --u32Depth;
                    else if (Is(";") && u32Depth == 0)
                    {
                        Advance();
                        return;
                    }
                    Advance();
                }
            }

            // --- types ---

            bool ScalarBase(std::string const & a_str, EBase & a_enuBase) const
            {
                // The machine works on floats, so uint and dword share the rules of int, and half,
                // double and min16float those of float.
                if (a_str == "bool")
                    a_enuBase = EBase::Bool;
                else if (a_str == "int" || a_str == "uint" || a_str == "dword")
                    a_enuBase = EBase::Int;
                else if (a_str == "float" || a_str == "half" || a_str == "double" || a_str == "min16float")
                    a_enuBase = EBase::Float;
                else
                    return false;
                return true;
            }

            // a_Type is overwritten even when the answer is false, so callers may use it only
            // after true.
            bool TypeName(std::string const & a_str, SLType & a_Type) const
            {
                a_Type = SLType();
                if (a_str == "void")
                {
                    a_Type.m_enuBase = EBase::Void;
                    return true;
                }
                // Structures are found by name, which is why a structure has to be declared before
                // a type refers to it.
                if (m_mapStructs.count(a_str))
                {
                    a_Type.m_enuBase   = EBase::Struct;
                    a_Type.m_strStruct = a_str;
                    return true;
                }
                // A name that merely begins with "sampler" is not a type: a variable called
                // samplerBase gets here too, but the final comparison returns false for it.
                if (a_str.compare(0, 7, "sampler") == 0 || a_str == "SamplerState")
                {
                    a_Type.m_enuBase       = EBase::Sampler;
                    a_Type.m_u8SamplerKind = a_str == "samplerCUBE" ? 1 : a_str == "sampler3D" ? 2 : 0;
                    return a_str == "sampler" || a_str == "sampler1D" || a_str == "sampler2D" || a_str == "sampler3D" ||
                           a_str == "samplerCUBE" || a_str == "SamplerState";
                }
                // These names have to be recognised so that Index can get past effect
                // declarations. Reading such a variable in a shader is refused later.
                static char const * const s_arrOther[] = {"texture",      "Texture",     "texture1D",  "texture2D",
                                                          "texture3D",    "textureCUBE", "string",     "VertexShader",
                                                          "vertexshader", "PixelShader", "pixelshader"};
                for (char const * pc : s_arrOther)
                    if (a_str == pc)
                    {
                        a_Type.m_enuBase = EBase::Other;
                        return true;
                    }
                if (a_str == "vector" || a_str == "matrix")
                {
                    // The bare words stand for float4 and float4x4. ParseType replaces this type
                    // when a size in angle brackets follows.
                    a_Type = Numeric(EBase::Float, 4, a_str == "matrix" ? 4 : 1, a_str == "matrix");
                    return true;
                }
                size_t u = a_str.size();
                // Cuts the size off the name from the back: "float4x3" becomes "float" and "4x3",
                // and "min16float4" becomes "min16float" and "4". The digits inside "min16float"
                // stay, as the scan stops at its final t.
                while (u > 0 && (IsDigit(a_str[u - 1]) || a_str[u - 1] == 'x'))
                    --u;
                EBase enuBase = EBase::Float;
                if (!ScalarBase(a_str.substr(0, u), enuBase))
                    return false;
                std::string const strSuffix = a_str.substr(u);
                // Sizes run from 1 to 4, so float0 and float5 are not types and end up as ordinary
                // names.
                auto const        Dim       = [](char a_c) { return a_c >= '1' && a_c <= '4'; };
                if (strSuffix.empty())
                    a_Type = Numeric(enuBase, 1);
                else if (strSuffix.size() == 1 && Dim(strSuffix[0]))
                    a_Type = Numeric(enuBase, static_cast<TSU32>(strSuffix[0] - '0'));
                else if (strSuffix.size() == 3 && Dim(strSuffix[0]) && strSuffix[1] == 'x' && Dim(strSuffix[2]))
                    a_Type = Numeric(enuBase, static_cast<TSU32>(strSuffix[2] - '0'),
                                     static_cast<TSU32>(strSuffix[0] - '0'), true);
                else
                    return false;
                return true;
            }

            bool IsTypeAt(size_t a_u) const
            {
                // Looks ahead without moving the cursor. That is how Unary tells a cast from
                // parentheses and IsDeclaration tells a declaration from an expression.
                SLType Type;
                return At(a_u).m_enuKind == ELexKind::Ident && TypeName(At(a_u).m_strText, Type);
            }

            SLType ParseType()
            {
                SLType            Type;
                std::string const strWord = Name();
                if (!TypeName(strWord, Type))
                    Fail("'" + strWord + "' is not a type");
                if ((strWord == "vector" || strWord == "matrix") && Accept("<"))
                {
                    EBase enuBase = EBase::Float;
                    if (!ScalarBase(Name(), enuBase))
                        Fail("a scalar type expected");
                    // matrix<float, 4, 3> reads 4 rows into entry 0 and 3 columns into entry 1. A
                    // vector reads one size, which then becomes its column count.
                    TSU32 arrSize[2] = {1, 1};
                    for (TSU32 i = 0; i < (strWord == "matrix" ? 2u : 1u); ++i)
                    {
                        Expect(",");
                        arrSize[i] = static_cast<TSU32>(Current().m_i64Value);
                        Advance();
                    }
                    Expect(">");
                    Type = strWord == "matrix" ? Numeric(enuBase, arrSize[1], arrSize[0], true)
                                               : Numeric(enuBase, arrSize[0]);
                }
                return Type;
            }

            // Words that can stand before a type. They are accepted in any order and number, and
            // IsDeclaration takes one of them as a sure sign of a declaration.
            bool IsModifier(std::string const & a_str) const
            {
                static char const * const s_arr[] = {
                    "uniform",       "extern",  "shared", "const", "static", "volatile", "row_major",
                    "column_major",  "in",      "out",    "inout", "linear", "centroid", "nointerpolation",
                    "noperspective", "precise", "inline"};
                for (char const * pc : s_arr)
                    if (a_str == pc)
                        return true;
                return false;
            }

            // --- the index of globals, structures and functions ---

            void Index()
            {
                // One pass over the whole source that emits no code. Functions and initializers
                // are recorded as token positions and lowered when they are used, so an error
                // inside a function nobody calls does not surface here.
                m_uPos = 0;
                while (Current().m_enuKind != ELexKind::End)
                {
                    if (Accept(";"))
                        continue;
                    // Techniques and passes describe how shaders are used and add nothing to the
                    // program, so their optional name, annotation and block are skipped.
                    if (Is("technique") || Is("technique9") || Is("technique10") || Is("technique11") || Is("pass"))
                    {
                        Advance();
                        if (Current().m_enuKind == ELexKind::Ident)
                            Advance();
                        if (Is("<"))
                            SkipBalanced("<", ">");
                        SkipBalanced("{", "}");
                        continue;
                    }
                    if (Is("struct"))
                    {
                        Advance();
                        std::string const   strName = Name();
                        // Collected first and stored after the closing brace, so a structure
                        // cannot have a field of its own type: its name is still unknown to
                        // TypeName.
                        std::vector<SField> arrFields;
                        Expect("{");
                        while (!Accept("}"))
                        {
                            while (Current().m_enuKind == ELexKind::Ident && IsModifier(Current().m_strText))
                                Advance();
                            SLType const Type = ParseType();
                            do
                            {
                                SField Field;
                                Field.m_Type    = Type;
                                Field.m_strName = Name();
                                while (Is("["))
                                {
                                    SkipBalanced("[", "]");
                                    Field.m_Type.m_enuBase = EBase::Other; // arrays in structures are not lowered
                                }
                                if (Accept(":"))
                                    Field.m_strSemantic = Name();
                                arrFields.push_back(Field);
                            } while (Accept(","));
                            Expect(";");
                        }
                        m_mapStructs[strName] = arrFields;
                        while (!Accept(";"))
                            Advance();
                        continue;
                    }
                    // These belong to the whole declaration. Where both layouts are written, the
                    // later word decides.
                    bool bStatic = false, bRowMajor = false;
                    while (Current().m_enuKind == ELexKind::Ident && IsModifier(Current().m_strText))
                    {
                        bStatic   = bStatic || Is("static");
                        bRowMajor = Is("row_major") ? true : Is("column_major") ? false : bRowMajor;
                        Advance();
                    }
                    TSU32 const  u32Line = Current().m_u32Line;
                    SLType const Type    = ParseType();
                    // Only the token after the name separates `float4 f(` from `float4 f;`, so it
                    // is checked before the name is consumed.
                    if (At(m_uPos + 1).m_strText == "(" && At(m_uPos + 1).m_enuKind == ELexKind::Punct)
                    {
                        std::string const strName = Name();
                        SFunction         Function;
                        Function.m_Return  = Type;
                        Function.m_u32Line = u32Line;
                        Expect("(");
                        // `f()` and `f(void)` both mean no parameters. The word void is tested
                        // together with the closing bracket behind it.
                        if (!(Is("void") && At(m_uPos + 1).m_strText == ")") && !Is(")"))
                        {
                            do
                            {
                                SParam Param;
                                // With `in out` the earlier `in` is remembered, so the parameter
                                // stays an input when `out` is read; `out` alone makes it output
                                // only.
                                bool   bInSeen = false;
                                while (Current().m_enuKind == ELexKind::Ident && IsModifier(Current().m_strText))
                                {
                                    if (Is("out"))
                                    {
                                        Param.m_bOut = true;
                                        Param.m_bIn  = bInSeen;
                                    }
                                    if (Is("inout"))
                                        Param.m_bOut = Param.m_bIn = true;
                                    if (Is("in"))
                                        bInSeen = true;
                                    if (Is("uniform"))
                                        Param.m_bUniform = true;
                                    Advance();
                                }
                                Param.m_Type    = ParseType();
                                Param.m_strName = Name();
                                while (Is("["))
                                {
                                    SkipBalanced("[", "]");
                                    Param.m_Type.m_enuBase = EBase::Other;
                                }
                                if (Accept(":"))
                                    Param.m_strSemantic = Name();
                                if (Accept("="))
                                    while (!Is(",") && !Is(")"))
                                        Advance();
                                Function.m_arrParams.push_back(Param);
                            } while (Accept(","));
                        }
                        else
                            Accept("void");
                        Expect(")");
                        if (Accept(":"))
                            Function.m_strSemantic = Name();
                        // A semicolon here makes it a prototype, whose body position stays 0. It
                        // goes into the same overload list as the definition, and the users of
                        // that list pass over entries without a body.
                        if (!Accept(";"))
                        {
                            // Points at the opening brace itself, because Block expects to read
                            // it.
                            Function.m_uBody = m_uPos;
                            SkipBalanced("{", "}");
                            Function.m_uEnd = m_uPos;
                        }
                        m_mapFunctions[strName].push_back(Function);
                        continue;
                    }
                    do
                    {
                        // A new SGlobal for each name: in `float a[4], b;` both share the type and
                        // modifiers, but the array size must not carry over to b.
                        SGlobal Global;
                        Global.m_Type    = Type;
                        Global.m_bStatic = bStatic;
                        Global.m_u32Line = Current().m_u32Line;
                        // The type's name field is free for a matrix, so it serves as the layout
                        // marker that Uniform looks for.
                        if (Type.m_bMatrix && bRowMajor)
                            Global.m_Type.m_strStruct = "row_major";
                        std::string const strName = Name();
                        while (Accept("["))
                        {
                            // Several dimensions multiply: [2][3] gives 6. The max keeps the
                            // result above 0, so that the global is still known to be an array
                            // when the size token carries no number.
                            if (!Is("]"))
                                Global.m_u32Elements = std::max<TSU32>(1, Global.m_u32Elements) *
                                                       static_cast<TSU32>(std::max<TSI64>(1, Current().m_i64Value));
                            while (!Accept("]"))
                                Advance();
                        }
                        while (Accept(":"))
                        {
                            // register and packoffset are passed over, since the registers come
                            // from the constant table handed to the constructor.
                            if (Is("register") || Is("packoffset"))
                            {
                                Advance();
                                SkipBalanced("(", ")");
                            }
                            else
                                Name();
                        }
                        if (Is("<"))
                            SkipBalanced("<", ">");
                        if (Accept("="))
                        {
                            // Only the token range is kept. Uniform lowers it when the global is
                            // first read, so a static that no lowered code reads costs no
                            // instructions.
                            Global.m_uInit = m_uPos;
                            TSU32 u32Depth = 0;
                            while (Current().m_enuKind != ELexKind::End && !(u32Depth == 0 && (Is(",") || Is(";"))))
                            {
                                // In `a = {1, 2}, b` the comma between 1 and 2 is at depth 1 and
                                // does not end the initializer; the one before b is at depth 0 and
                                // does.
                                if (Is("(") || Is("{"))
                                    ++u32Depth;
                                if (Is(")") || Is("}"))
                                    --u32Depth;
                                Advance();
                            }
                            Global.m_uInitEnd = m_uPos;
                        }
                        m_mapGlobals[strName] = Global;
                    } while (Accept(","));
                    Expect(";");
                }
            }

            // --- emission ---

            TSU16 NewTemp()
            {
                // A number is not given out twice. The clean-up passes depend on this: a temporary
                // with one definition holds the same value wherever it is read.
                if (m_u32Virtual >= s_u32MaxVirtual)
                    Fail("the shader needs too many temporaries");
                return static_cast<TSU16>(m_u32Virtual++);
            }

            // For reading. Dst below builds the operand for writing, where m_u8Swizzle is a write
            // mask and not a selection.
            SShaderOperand TempOperand(TSU16 a_u16Temp, TSU8 a_u8Swizzle = g_u8ShaderIdentity)
            {
                SShaderOperand Operand;
                Operand.m_u8File    = EShaderFile_Temp;
                Operand.m_u16Index  = a_u16Temp;
                Operand.m_u8Swizzle = a_u8Swizzle;
                return Operand;
            }

            SShaderOperand Literal(TSF32 const * a_pfValues)
            {
                // The key is the bit pattern and not the float value. This keeps 0.0 and -0.0
                // apart, and it lets a NaN find itself, which comparing floats in an ordered map
                // could not do.
                std::vector<TSU32> arrKey(4);
                std::memcpy(arrKey.data(), a_pfValues, 16);
                auto const     it = m_mapLiterals.find(arrKey);
                SShaderOperand Operand;
                Operand.m_u8File = EShaderFile_Literal;
                if (it != m_mapLiterals.end())
                {
                    Operand.m_u16Index = it->second;
                    return Operand;
                }
                if (m_Program.m_arrLiterals.size() >= 4095)
                    Fail("the shader needs too many literals");
                SShaderLiteral Lit;
                std::memcpy(Lit.m_arrValue, a_pfValues, 16);
                // The index is the size before the push, so map entry and list position agree.
                // Keep the two additions together.
                Operand.m_u16Index    = static_cast<TSU16>(m_Program.m_arrLiterals.size());
                m_mapLiterals[arrKey] = Operand.m_u16Index;
                m_Program.m_arrLiterals.push_back(Lit);
                return Operand;
            }

            // Appends at the end of the program. Fields without a parameter here, such as the
            // comparison, the sampler and the texture kind, are set by the caller on
            // m_arrCode.back() straight afterwards.
            void Emit(EShaderOp a_enuOp, SShaderOperand const & a_Dst, SShaderOperand const & a_Src0 = {},
                      SShaderOperand const & a_Src1 = {}, SShaderOperand const & a_Src2 = {}, bool a_bSaturate = false)
            {
                if (m_Program.m_arrCode.size() >= s_u32MaxCodeLength * 4)
                    Fail("the shader is too long");
                SShaderInstruction Instruction;
                Instruction.m_enuOp     = a_enuOp;
                Instruction.m_Dst       = a_Dst;
                Instruction.m_arrSrc[0] = a_Src0;
                Instruction.m_arrSrc[1] = a_Src1;
                Instruction.m_arrSrc[2] = a_Src2;
                Instruction.m_bSaturate = a_bSaturate;
                m_Program.m_arrCode.push_back(Instruction);
            }

            static SShaderOperand Dst(TSU16 a_u16Temp, TSU8 a_u8Mask = 0xF)
            {
                // The mask has one bit for each component, x lowest: Dst(t, 5) writes x and z and
                // leaves y and w as they were.
                SShaderOperand Operand;
                Operand.m_u8File    = EShaderFile_Temp;
                Operand.m_u16Index  = a_u16Temp;
                Operand.m_u8Swizzle = a_u8Mask;
                return Operand;
            }

            // The operand of register row `a_u32Row` of a numeric value.
            SShaderOperand Src(SLValue const & a_Value, TSU32 a_u32Row = 0)
            {
                if (a_Value.m_enuKind == EKind::Const)
                {
                    // A short constant fills the literal by repeating its last component:
                    // float2(1, 2) becomes 1, 2, 2, 2, and a scalar 5 becomes 5 in all four. A
                    // scalar literal can therefore be read through any swizzle.
                    TSU32 const u32Cols = a_Value.m_Type.m_u32Cols;
                    TSF32       arr[4];
                    for (TSU32 c = 0; c < 4; ++c)
                        arr[c] = a_Value.m_arrConst[a_u32Row * u32Cols + std::min(c, u32Cols - 1)];
                    // Constants are laid out by rows, so the row offset above would pick the wrong
                    // numbers for one marked as columns. transpose moves a constant into registers
                    // for this reason.
                    if (a_Value.m_Type.m_bMatrix && a_Value.m_bColumns)
                        Fail("internal: a constant matrix by columns");
                    return Literal(arr);
                }
                // Also refuses structures, samplers and arrays, whose m_arrRegs has no row to
                // give.
                if (a_Value.m_enuKind != EKind::Reg || a_u32Row >= a_Value.m_arrRegs.size())
                    Fail("a numeric value expected");
                return a_Value.m_arrRegs[a_u32Row];
            }

            // A numeric value whose matrix is kept by rows.
            SLValue Rows(SLValue const & a_Value)
            {
                // Returns anything else unchanged, so callers can use it without asking first.
                if (!a_Value.m_Type.m_bMatrix || !a_Value.m_bColumns)
                    return a_Value;
                SLValue Result;
                Result.m_enuKind = EKind::Reg;
                Result.m_Type    = a_Value.m_Type;
                for (TSU32 r = 0; r < a_Value.m_Type.m_u32Rows; ++r)
                {
                    // Row r collects component r of each column register: t.x from column 0, t.y
                    // from column 1 and so on. A 4x4 matrix costs 16 moves, which is why
                    // VectorMatrix and MatrixVector handle columns directly.
                    TSU16 const u16Temp = NewTemp();
                    for (TSU32 c = 0; c < a_Value.m_Type.m_u32Cols; ++c)
                        Emit(EShaderOp::Mov, Dst(u16Temp, static_cast<TSU8>(1u << c)),
                             Select(a_Value.m_arrRegs[c], {r}));
                    Result.m_arrRegs.push_back(TempOperand(u16Temp));
                }
                return Result;
            }

            // The value as one vector of its type's components (for scalars and vectors).
            TSU32 Width(SLValue const & a_Value) const { return a_Value.m_Type.m_u32Cols; }

            // The registers hold nothing until the caller emits a write to them, and they belong
            // to no variable yet.
            SLValue NewValue(SLType const & a_Type)
            {
                SLValue Value;
                Value.m_enuKind = EKind::Reg;
                Value.m_Type    = a_Type;
                for (TSU32 r = 0; r < (a_Type.m_bMatrix ? a_Type.m_u32Rows : 1u); ++r)
                    Value.m_arrRegs.push_back(TempOperand(NewTemp()));
                return Value;
            }

            // Mask(3) is 7, the components x, y and z.
            static TSU8 Mask(TSU32 a_u32Cols) { return static_cast<TSU8>((1u << a_u32Cols) - 1); }

            // A zero value of a type (structures field by field), in registers of its own.
            SLValue Zero(SLType const & a_Type)
            {
                // Follows the declared field order, and nested structures by recursion, so the
                // result has the same shape that Input builds for that type.
                if (a_Type.m_enuBase == EBase::Struct)
                {
                    SLValue Value;
                    Value.m_enuKind = EKind::Struct;
                    Value.m_Type    = a_Type;
                    for (SField const & Field : m_mapStructs.at(a_Type.m_strStruct))
                    {
                        Value.m_arrFieldNames.push_back(Field.m_strName);
                        Value.m_arrFieldValues.push_back(Zero(Field.m_Type));
                    }
                    return Value;
                }
                // Samplers, textures and fields that were declared as arrays end here, since they
                // have no registers that could be zeroed.
                if (!a_Type.IsNumeric())
                    Fail("a variable of this type cannot be lowered");
                SLValue     Value      = NewValue(a_Type);
                TSF32 const arrZero[4] = {0, 0, 0, 0};
                for (SShaderOperand const & Reg : Value.m_arrRegs)
                    Emit(EShaderOp::Mov, Dst(Reg.m_u16Index), Literal(arrZero));
                // Marked as owned at once, so the variable or function result that receives this
                // value can be written in place without another copy.
                for (SShaderOperand const & Reg : Value.m_arrRegs)
                    m_setOwned.insert(Reg.m_u16Index);
                return Value;
            }

            // Numeric values, converted: scalars spread, longer vectors cut,
            // floats to int truncated, anything to bool 0 or 1.
            SLValue Convert(SLValue const & a_Value, SLType const & a_Type)
            {
                // A structure converts only to the structure of the same name; fields are not
                // compared.
                if (a_Type.m_enuBase == EBase::Struct || a_Value.m_Type.m_enuBase == EBase::Struct)
                {
                    if (a_Type.m_enuBase != a_Value.m_Type.m_enuBase ||
                        a_Type.m_strStruct != a_Value.m_Type.m_strStruct)
                        Fail("cannot convert between a structure and another type");
                    return a_Value;
                }
                if (a_Type.m_enuBase == EBase::Sampler || a_Type.m_enuBase == EBase::Other)
                {
                    if (a_Value.m_enuKind != EKind::Sampler && a_Type.m_enuBase == EBase::Sampler)
                        Fail("a sampler expected");
                    return a_Value;
                }
                if (!a_Value.m_Type.IsNumeric() ||
                    (a_Value.m_enuKind != EKind::Const && a_Value.m_enuKind != EKind::Reg))
                    Fail("a numeric value expected");
                SLValue Value = a_Value;
                // The base first.
                if (a_Type.m_enuBase == EBase::Int && Value.m_Type.m_enuBase == EBase::Float)
                    Value = Truncate(Value);
                else if (a_Type.m_enuBase == EBase::Bool && Value.m_Type.m_enuBase != EBase::Bool)
                    Value = Compare(EShaderOp::Sne, Value, Scalar(0.0f));
                // Going from int or bool to float emits nothing: 3 is already held as 3.0 and true
                // as 1.0, so only the label changes.
                Value.m_Type.m_enuBase = a_Type.m_enuBase;
                SLType const & From    = Value.m_Type;
                if (From.m_bMatrix == a_Type.m_bMatrix && From.m_u32Rows == a_Type.m_u32Rows &&
                    From.m_u32Cols == a_Type.m_u32Cols)
                    return Value;
                if (From.IsScalar())
                {
                    // A scalar spreads over every component.
                    if (Value.m_enuKind == EKind::Const)
                    {
                        // All 16 entries are filled, so the same array serves each target size up
                        // to float4x4.
                        TSF32 arr[16];
                        for (TSF32 & f : arr)
                            f = Value.m_arrConst[0];
                        return Constant(a_Type, arr);
                    }
                    // No instruction here: each row reads the scalar's component through a
                    // repeated swizzle.
                    SLValue Result;
                    Result.m_enuKind = EKind::Reg;
                    Result.m_Type    = a_Type;
                    for (TSU32 r = 0; r < (a_Type.m_bMatrix ? a_Type.m_u32Rows : 1u); ++r)
                        Result.m_arrRegs.push_back(Select(Value.m_arrRegs[0], {0}));
                    return Result;
                }
                if (!From.m_bMatrix && !a_Type.m_bMatrix)
                {
                    // Widening a vector has no rule for the missing components, so it is an error.
                    // Shortening changes just the type: the registers stay and the surplus
                    // components are no longer read.
                    if (a_Type.m_u32Cols > From.m_u32Cols)
                        Fail("cannot convert a vector of " + std::to_string(From.m_u32Cols) + " to one of " +
                             std::to_string(a_Type.m_u32Cols));
                    Value.m_Type = a_Type;
                    return Value;
                }
                if (From.m_bMatrix && a_Type.m_bMatrix && a_Type.m_u32Rows <= From.m_u32Rows &&
                    a_Type.m_u32Cols <= From.m_u32Cols)
                {
                    if (Value.m_enuKind == EKind::Const)
                    {
                        // The numbers must be packed again because their position depends on the
                        // column count: in a cut from 4x4 to 3x3, element (1, 0) moves from index
                        // 4 to index 3.
                        TSF32 arr[16] = {};
                        for (TSU32 r = 0; r < a_Type.m_u32Rows; ++r)
                            for (TSU32 c = 0; c < a_Type.m_u32Cols; ++c)
                                arr[r * a_Type.m_u32Cols + c] = Value.m_arrConst[r * From.m_u32Cols + c];
                        return Constant(a_Type, arr);
                    }
                    // Surplus registers are dropped. When the matrix is kept by columns a register
                    // is a column, so the column count decides how many remain; components beyond
                    // the new size are left unread.
                    Value.m_arrRegs.resize(Value.m_bColumns ? a_Type.m_u32Cols : a_Type.m_u32Rows);
                    Value.m_Type = a_Type;
                    return Value;
                }
                // What is left is a vector against a matrix, or a matrix that would have to grow.
                Fail("cannot convert between these types");
            }

            // --- arithmetic on values ---

            static TSF32 Fold(EShaderOp a_enuOp, TSF32 x, TSF32 y)
            {
                // The compile-time counterpart of the two-source instructions. Apply uses it when
                // both operands are constants, so its results take the place of what the machine
                // would compute.
                switch (a_enuOp)
                {
                case EShaderOp::Add:
                    return x + y;
                case EShaderOp::Sub:
                    return x - y;
                case EShaderOp::Mul:
                    return x * y;
                case EShaderOp::Min:
                    // A comparison with NaN is false, so Min gives y when either side is NaN. Max
                    // below is written to do the same.
                    return x < y ? x : y;
                case EShaderOp::Max:
                    return x >= y ? x : y;
                case EShaderOp::Slt:
                    return x < y ? 1.0f : 0.0f;
                case EShaderOp::Sge:
                    return x >= y ? 1.0f : 0.0f;
                case EShaderOp::Seq:
                    return x == y ? 1.0f : 0.0f;
                case EShaderOp::Sne:
                    return x != y ? 1.0f : 0.0f;
                case EShaderOp::Pow:
                    return ShaderPow(x, y);
                // Apply passes no other two-operand instruction here; an operation added there
                // needs its own case, or its constants fold to 0.
                default:
                    return 0.0f;
                }
            }

            SLType Common(SLValue const & a_Left, SLValue const & a_Right)
            {
                // A scalar takes the shape of the other side; two vectors or two matrices are cut
                // to the smaller one, so float4 with float2 works on 2 components.
                SLType const & l = a_Left.m_Type;
                SLType const & r = a_Right.m_Type;
                if (!l.IsNumeric() || !r.IsNumeric())
                    Fail("a numeric value expected");
                // Float wins over Int and Int over Bool, whichever side it is on.
                EBase const enuBase = l.m_enuBase == EBase::Float || r.m_enuBase == EBase::Float ? EBase::Float
                                      : l.m_enuBase == EBase::Int || r.m_enuBase == EBase::Int   ? EBase::Int
                                                                                                 : EBase::Bool;
                SLType      Type;
                if (l.IsScalar())
                    Type = r;
                else if (r.IsScalar())
                    Type = l;
                else if (l.m_bMatrix != r.m_bMatrix)
                    Fail("a matrix and a vector cannot be combined by component (use mul)");
                else
                    Type = Numeric(EBase::Float, std::min(l.m_u32Cols, r.m_u32Cols), std::min(l.m_u32Rows, r.m_u32Rows),
                                   l.m_bMatrix);
                // Set last because the branches above copy the type of one side together with its
                // base.
                Type.m_enuBase = enuBase;
                return Type;
            }

            // A componentwise operation of one to three operands.
            SLValue Apply(EShaderOp a_enuOp, std::vector<SLValue> a_arrArgs, EBase a_enuResult = EBase::Void,
                          bool a_bSaturate = false)
            {
                // The result type is found across all operands first, then each operand is brought
                // to that shape. A three-operand instruction such as lrp can thus mix a scalar
                // weight with vectors.
                SLType Type = a_arrArgs[0].m_Type;
                for (size_t i = 1; i < a_arrArgs.size(); ++i)
                {
                    // Wraps the type found so far in an empty value, because Common takes values
                    // and looks at nothing but their types.
                    SLValue Probe;
                    Probe.m_Type = Type;
                    Type         = Common(Probe, a_arrArgs[i]);
                }
                if (!Type.IsNumeric())
                    Fail("a numeric value expected");
                bool bConst = true;
                for (SLValue & Arg : a_arrArgs)
                {
                    // Shape changes here but the base does not. The registers hold floats in any
                    // case, so no truncation or comparison is emitted for an int operand beside a
                    // float one.
                    SLType ArgType    = Type;
                    ArgType.m_enuBase = Arg.m_Type.m_enuBase;
                    Arg               = Convert(Arg, ArgType);
                    // Instructions below work register by register, so register r has to mean row
                    // r in each operand.
                    if (Arg.m_Type.m_bMatrix)
                        Arg = Rows(Arg);
                    bConst = bConst && Arg.m_enuKind == EKind::Const;
                }
                // Comparisons pass Bool here. Their operands may be floats, but the answer is 0 or
                // 1, and Truth then takes it without comparing again.
                if (a_enuResult != EBase::Void)
                    Type.m_enuBase = a_enuResult;
                // x * 1 is x.
                if (a_enuOp == EShaderOp::Mul && a_arrArgs.size() == 2 && !a_bSaturate && !bConst)
                    for (size_t i = 0; i < 2; ++i)
                    {
                        SLValue const & One  = a_arrArgs[i];
                        // Looks at the components the type has and no further; the rest of a
                        // shorter constant is 0. The constant operand must be 1 in each of them.
                        bool            bOne = One.m_enuKind == EKind::Const;
                        for (TSU32 k = 0; bOne && k < Type.Components(); ++k)
                            bOne = One.m_arrConst[k] == 1.0f;
                        if (bOne)
                        {
                            // The result shares the other operand's registers. Subscript gains
                            // from this: with one register per element, the offset is the index's
                            // own register.
                            SLValue Other = a_arrArgs[1 - i];
                            Other.m_Type  = Type;
                            return Other;
                        }
                    }
                // Only two-operand work is folded here; pow and operations with one or three
                // operands are emitted even for constants. Loop counters need this folding: 0 + 1
                // must come out as the constant 1 for the next turn's condition to be known.
                if (bConst && a_arrArgs.size() == 2 && !a_bSaturate && a_enuOp != EShaderOp::Pow)
                {
                    TSF32 arr[16];
                    for (TSU32 i = 0; i < Type.Components(); ++i)
                        arr[i] = Fold(a_enuOp, a_arrArgs[0].m_arrConst[i], a_arrArgs[1].m_arrConst[i]);
                    return Constant(Type, arr);
                }
                SLValue Result = NewValue(Type);
                // One instruction for each row: adding two 4x4 matrices takes four adds. The mask
                // keeps unused components of the row unwritten.
                for (TSU32 r = 0; r < Result.m_arrRegs.size(); ++r)
                {
                    SShaderOperand arrSrc[3];
                    for (size_t i = 0; i < a_arrArgs.size(); ++i)
                        arrSrc[i] = Src(a_arrArgs[i], r);
                    Emit(a_enuOp, Dst(Result.m_arrRegs[r].m_u16Index, Mask(Type.m_u32Cols)), arrSrc[0], arrSrc[1],
                         arrSrc[2], a_bSaturate);
                }
                return Result;
            }

            // A scalar operation (rcp, rsq, exp, log, pow, sincos) per component.
            SLValue PerComponent(EShaderOp a_enuOp, SLValue const & a_Value, SLValue const * a_pSecond = nullptr)
            {
                // These instructions take a single component, so a float3 becomes three
                // instructions with the masks 1, 2 and 4, each reading the matching component. All
                // of them write one result register.
                SLValue X = a_Value;
                if (!X.m_Type.IsNumeric() || X.m_Type.m_bMatrix)
                    Fail("a scalar or vector expected");
                SLValue Y;
                if (a_pSecond)
                {
                    // Brings both operands to one shape, so pow(float3, float) reads the same
                    // exponent three times.
                    SLType const Type = Common(X, *a_pSecond);
                    X                 = Convert(X, Type);
                    Y                 = Convert(*a_pSecond, Type);
                }
                X.m_Type.m_enuBase = EBase::Float;
                SLValue Result     = NewValue(X.m_Type);
                for (TSU32 c = 0; c < X.m_Type.m_u32Cols; ++c)
                {
                    SShaderOperand const A = Select(Src(X), {c});
                    SShaderOperand const B = a_pSecond ? Select(Src(Y), {c}) : SShaderOperand();
                    Emit(a_enuOp, Dst(Result.m_arrRegs[0].m_u16Index, static_cast<TSU8>(1u << c)), A, B);
                }
                return Result;
            }

            SLValue Compare(EShaderOp a_enuOp, SLValue const & a_Left, SLValue const & a_Right)
            {
                return Apply(a_enuOp, {a_Left, a_Right}, EBase::Bool);
            }

            SLValue Negate(SLValue const & a_Value)
            {
                // A constant changes sign here, without an instruction.
                if (a_Value.m_enuKind == EKind::Const)
                {
                    SLValue Value = a_Value;
                    for (TSF32 & f : Value.m_arrConst)
                        f = -f;
                    return Value;
                }
                SLValue Value = Convert(a_Value, a_Value.m_Type);
                if (Value.m_enuKind != EKind::Reg)
                    Fail("a numeric value expected");
                // The negative of true is -1, which is no longer a valid Bool, and Truth would
                // otherwise trust it to be 0 or 1.
                if (Value.m_Type.m_enuBase == EBase::Bool)
                    Value.m_Type.m_enuBase = EBase::Int;
                for (SShaderOperand & Reg : Value.m_arrRegs)
                {
                    // Uses the operand's sign modifier, which acts after the absolute value: x
                    // becomes -x and |x| becomes -|x| for free. An operand that already reads -|x|
                    // is subtracted from 0 instead.
                    if (Reg.m_bAbsolute && !Reg.m_bNegate)
                        Reg.m_bNegate = true;
                    else if (Reg.m_bAbsolute)
                        return Apply(EShaderOp::Sub, {Scalar(0.0f), a_Value});
                    else
                        Reg.m_bNegate = !Reg.m_bNegate;
                }
                return Value;
            }

            SLValue Absolute(SLValue const & a_Value)
            {
                if (a_Value.m_enuKind == EKind::Const)
                {
                    SLValue Value = a_Value;
                    for (TSF32 & f : Value.m_arrConst)
                        f = std::fabs(f);
                    return Value;
                }
                SLValue Value = a_Value;
                for (SShaderOperand & Reg : Value.m_arrRegs)
                {
                    // The sign is dropped because |-x| equals |x|; left in place, it would turn
                    // the result into -|x|.
                    Reg.m_bNegate   = false;
                    Reg.m_bAbsolute = true;
                }
                return Value;
            }

            SLValue Truncate(SLValue const & a_Value)
            {
                if (a_Value.m_enuKind == EKind::Const)
                {
                    SLValue Value = a_Value;
                    // Toward zero for both signs: 2.7 gives 2 and -2.7 gives -2.
                    for (TSF32 & f : Value.m_arrConst)
                        f = std::trunc(f);
                    return Value;
                }
                // |x| - frc(|x|), with x's sign.
                SLValue const A = Absolute(a_Value);
                // For -2.7: A is 2.7, F is 0.7 and T is 2. The cmp then sees -2.7 < 0 and takes
                // the negated T, which is -2. Taking frc of the absolute value is what makes this
                // round toward zero and not down.
                SLValue const F = Apply(EShaderOp::Frc, {A});
                SLValue const T = Apply(EShaderOp::Sub, {A, F});
                return Apply(EShaderOp::Cmp, {a_Value, T, Negate(T)});
            }

            // 0 or 1 for any numeric value: whether it is not 0.
            SLValue Truth(SLValue const & a_Value)
            {
                // A Bool value is already 0 or 1, so no comparison is spent on it.
                if (a_Value.m_Type.m_enuBase == EBase::Bool)
                    return a_Value;
                return Compare(EShaderOp::Sne, a_Value, Scalar(0.0f));
            }

            SLValue Select3(SLValue const & a_Condition, SLValue const & a_Then, SLValue const & a_Else)
            {
                SLValue const Condition = Truth(a_Condition);
                // With a constant condition the answer is one of the two values itself. Code for
                // the other side was emitted when it was evaluated; Simplify removes what nothing
                // reads.
                if (Condition.m_enuKind == EKind::Const && Condition.m_Type.IsScalar())
                    return Condition.m_arrConst[0] != 0.0f ? a_Then : a_Else;
                // cmp picks its second source where the first is >= 0: -c is 0 where c is false.
                SLValue Result          = Apply(EShaderOp::Cmp, {Negate(Condition), a_Else, a_Then});
                // The result takes its base from the two choices, not from the condition that took
                // part in the cmp.
                Result.m_Type.m_enuBase = Common(a_Then, a_Else).m_enuBase;
                return Result;
            }

            SLValue Dot(SLValue const & a_Left, SLValue const & a_Right)
            {
                SLType const Type = Common(a_Left, a_Right);
                if (Type.m_bMatrix)
                    Fail("dot takes vectors");
                // Two vectors of different length are cut to the shorter one, so a float4 with a
                // float3 uses dp3.
                SLValue const L = Convert(a_Left, Type), R = Convert(a_Right, Type);
                TSU32 const   n = Type.m_u32Cols;
                // The dot product of two scalars is their product.
                if (n == 1)
                    return Apply(EShaderOp::Mul, {L, R});
                // The answer is written to x alone, as the mask of 1 shows; readers that want more
                // components spread it through Convert.
                SLValue     Result     = NewValue(Numeric(EBase::Float, 1));
                TSF32 const arrZero[4] = {0, 0, 0, 0};
                // The two-component instruction adds a third source to the product, so a literal 0
                // makes it a plain dot product.
                if (n == 2)
                    Emit(EShaderOp::Dp2Add, Dst(Result.m_arrRegs[0].m_u16Index, 1), Src(L), Src(R), Literal(arrZero));
                else
                    Emit(n == 3 ? EShaderOp::Dp3 : EShaderOp::Dp4, Dst(Result.m_arrRegs[0].m_u16Index, 1), Src(L),
                         Src(R));
                return Result;
            }

            SLValue Multiply(SLValue const & a_Left, SLValue const & a_Right)
            {
                SLType const & L = a_Left.m_Type;
                SLType const & R = a_Right.m_Type;
                if (!L.IsNumeric() || !R.IsNumeric())
                    Fail("mul takes numeric values");
                // As soon as one side is a scalar, mul is a componentwise product, for a matrix
                // too. Two vectors give their dot product.
                if (L.IsScalar() || R.IsScalar() || (!L.m_bMatrix && !R.m_bMatrix))
                {
                    if (!L.m_bMatrix && !R.m_bMatrix && !L.IsScalar() && !R.IsScalar())
                        return Dot(a_Left, a_Right);
                    return Apply(EShaderOp::Mul, {a_Left, a_Right});
                }
                // A vector on the left counts as a row and on the right as a column, so mul(v, M)
                // and mul(M, v) go different ways.
                if (!L.m_bMatrix)
                    return VectorMatrix(a_Left, a_Right);
                if (!R.m_bMatrix)
                    return MatrixVector(a_Left, a_Right);
                // Matrix by matrix: each row of the left through the right.
                SLValue const Left = Rows(a_Left);
                SLValue       Result;
                Result.m_enuKind = EKind::Reg;
                Result.m_Type    = Numeric(EBase::Float, R.m_u32Cols, L.m_u32Rows, true);
                // Row r of the product is row r of the left times the whole right matrix. A 2x3 by
                // a 3x4 takes two such products of four components each.
                for (TSU32 r = 0; r < L.m_u32Rows; ++r)
                {
                    SLValue Row;
                    // m_arrConst is laid out by rows, so row r starts r * columns floats in.
                    if (Left.m_enuKind == EKind::Const)
                        Row = Constant(Numeric(EBase::Float, L.m_u32Cols), Left.m_arrConst + r * L.m_u32Cols);
                    else
                    {
                        Row.m_enuKind = EKind::Reg;
                        Row.m_Type    = Numeric(EBase::Float, L.m_u32Cols);
                        Row.m_arrRegs = {Left.m_arrRegs[r]};
                    }
                    SLValue const Product = VectorMatrix(Row, a_Right);
                    Result.m_arrRegs.push_back(Src(Product));
                }
                return Result;
            }

            // The matrix's register `a_u32At` as a vector value.
            SLValue MatrixReg(SLValue const & a_Matrix, TSU32 a_u32At, TSU32 a_u32Width)
            {
                // The width also sets where the row starts, so a constant matrix has to be asked
                // for with its full column count.
                if (a_Matrix.m_enuKind == EKind::Const)
                    return Constant(Numeric(EBase::Float, a_u32Width), a_Matrix.m_arrConst + a_u32At * a_u32Width);
                SLValue Value;
                Value.m_enuKind = EKind::Reg;
                Value.m_Type    = Numeric(EBase::Float, a_u32Width);
                Value.m_arrRegs = {a_Matrix.m_arrRegs[a_u32At]};
                return Value;
            }

            // Row vector times matrix (R x C): C components.
            SLValue VectorMatrix(SLValue const & a_Vector, SLValue const & a_Matrix)
            {
                // The vector is brought to one component per matrix row: float4 against a 3x3
                // loses w, and a float3 against a 4x4 is an error in Convert.
                SLType const & M = a_Matrix.m_Type;
                SLValue const  V = Convert(a_Vector, Numeric(EBase::Float, M.m_u32Rows));
                if (a_Matrix.m_enuKind == EKind::Reg && a_Matrix.m_bColumns)
                {
                    // Each component the dot product with a column; consecutive
                    // constant registers take one matrix instruction.
                    bool bRun = M.m_u32Rows >= 3 && (M.m_u32Cols >= 2) && V.m_enuKind == EKind::Reg;
                    // The matrix instructions are given the first register and read the following
                    // ones by themselves. They fit only when the columns lie in a row in the
                    // constant file, unswizzled, unsigned and not relative to a0.
                    for (TSU32 c = 0; c < M.m_u32Cols && bRun; ++c)
                    {
                        SShaderOperand const & Reg = a_Matrix.m_arrRegs[c];
                        bRun                       = Reg.m_u8File == EShaderFile_Const && !Reg.m_bRelative &&
                               Reg.m_u8Swizzle == g_u8ShaderIdentity && !Reg.m_bNegate && !Reg.m_bAbsolute &&
                               Reg.m_u16Index == a_Matrix.m_arrRegs[0].m_u16Index + c;
                    }
                    // The first digit in the name is the vector's width and the second the number
                    // of registers. There is no form for 4 rows by 2 columns, so Nop remains and
                    // the dot products below do that case.
                    EShaderOp enuOp = EShaderOp::Nop;
                    if (bRun)
                        enuOp = M.m_u32Rows == 4 ? (M.m_u32Cols == 4   ? EShaderOp::M4x4
                                                    : M.m_u32Cols == 3 ? EShaderOp::M4x3
                                                                       : EShaderOp::Nop)
                                                 : (M.m_u32Cols == 4   ? EShaderOp::M3x4
                                                    : M.m_u32Cols == 3 ? EShaderOp::M3x3
                                                                       : EShaderOp::M3x2);
                    SLValue Result = NewValue(Numeric(EBase::Float, M.m_u32Cols));
                    if (enuOp != EShaderOp::Nop)
                    {
                        Emit(enuOp, Dst(Result.m_arrRegs[0].m_u16Index, Mask(M.m_u32Cols)), Src(V),
                             a_Matrix.m_arrRegs[0]);
                        return Result;
                    }
                    // One dot product for each column, moved into its component. Forward later
                    // lets the dot product write the component itself where nothing stands in the
                    // way.
                    for (TSU32 c = 0; c < M.m_u32Cols; ++c)
                    {
                        SLValue const D = Dot(V, MatrixReg(a_Matrix, c, M.m_u32Rows));
                        Emit(EShaderOp::Mov, Dst(Result.m_arrRegs[0].m_u16Index, static_cast<TSU8>(1u << c)), Src(D));
                    }
                    return Result;
                }
                // By rows: the sum of v_i times row i.
                SLValue Sum;
                for (TSU32 r = 0; r < M.m_u32Rows; ++r)
                {
                    // Component r of the vector scales row r: one mul, then a mad for each further
                    // row. For three rows this is v.x * row0 + v.y * row1 + v.z * row2 in three
                    // instructions.
                    SLValue const Row = MatrixReg(Rows(a_Matrix), r, M.m_u32Cols);
                    SLValue const Vi  = Component(V, r);
                    Sum = r == 0 ? Apply(EShaderOp::Mul, {Row, Vi}) : Apply(EShaderOp::Mad, {Row, Vi, Sum});
                }
                Sum.m_Type = Numeric(EBase::Float, M.m_u32Cols);
                return Sum;
            }

            // Matrix (R x C) times column vector: R components.
            SLValue MatrixVector(SLValue const & a_Matrix, SLValue const & a_Vector)
            {
                SLType const & M = a_Matrix.m_Type;
                SLValue const  V = Convert(a_Vector, Numeric(EBase::Float, M.m_u32Cols));
                if (a_Matrix.m_enuKind == EKind::Reg && a_Matrix.m_bColumns)
                {
                    // The mirror of the row case above: each component of the vector scales a
                    // column, and the sum is the result.
                    SLValue Sum;
                    for (TSU32 c = 0; c < M.m_u32Cols; ++c)
                    {
                        SLValue const Col = MatrixReg(a_Matrix, c, M.m_u32Rows);
                        SLValue const Vc  = Component(V, c);
                        Sum = c == 0 ? Apply(EShaderOp::Mul, {Col, Vc}) : Apply(EShaderOp::Mad, {Col, Vc, Sum});
                    }
                    return Sum;
                }
                SLValue const Matrix = Rows(a_Matrix);
                // By rows, each result component is the dot product of a row with the vector.
                SLValue       Result = NewValue(Numeric(EBase::Float, M.m_u32Rows));
                for (TSU32 r = 0; r < M.m_u32Rows; ++r)
                {
                    SLValue const D = Dot(MatrixReg(Matrix, r, M.m_u32Cols), V);
                    Emit(EShaderOp::Mov, Dst(Result.m_arrRegs[0].m_u16Index, static_cast<TSU8>(1u << r)), Src(D));
                }
                return Result;
            }

            SLValue Component(SLValue const & a_Value, TSU32 a_u32At) { return Swizzle(a_Value, {a_u32At}); }

            SLValue Swizzle(SLValue const & a_Value, std::vector<TSU32> const & a_arrAt)
            {
                // A matrix has to go through Subscript first, which picks a row as a vector.
                if (!a_Value.m_Type.IsNumeric() || a_Value.m_Type.m_bMatrix)
                    Fail("a swizzle takes a scalar or vector");
                for (TSU32 const u : a_arrAt)
                    if (u >= a_Value.m_Type.m_u32Cols)
                        Fail("the swizzle reads past the value's components");
                SLType Type    = a_Value.m_Type;
                Type.m_u32Cols = static_cast<TSU32>(a_arrAt.size());
                // A constant stays a constant, so a component of a known vector can still decide
                // an if or a loop.
                if (a_Value.m_enuKind == EKind::Const)
                {
                    TSF32 arr[4];
                    for (size_t i = 0; i < a_arrAt.size(); ++i)
                        arr[i] = a_Value.m_arrConst[a_arrAt[i]];
                    return Constant(Type, arr);
                }
                SLValue Value;
                Value.m_enuKind = EKind::Reg;
                Value.m_Type    = Type;
                // No instruction: the selection is folded into the operand's swizzle. The result
                // reads the same register as the source value.
                Value.m_arrRegs = {Select(a_Value.m_arrRegs[0], a_arrAt)};
                return Value;
            }

            // --- variables ---

            SFrame & Frame() { return m_arrFrames.back(); }

            SVar * FindVar(std::string const & a_strName)
            {
                // Searches from the innermost scope outward and then the statics already lowered,
                // so a local hides a global of the same name. On null, Primary goes on to Uniform.
                auto & arrScopes = Frame().m_arrScopes;
                for (auto it = arrScopes.rbegin(); it != arrScopes.rend(); ++it)
                {
                    auto const itVar = it->find(a_strName);
                    if (itVar != it->end())
                        return &itVar->second;
                }
                auto const itStatic = m_mapStatics.find(a_strName);
                return itStatic != m_mapStatics.end() ? &itStatic->second : nullptr;
            }

            // A swizzled or negated read of an owned register counts as well, because a later
            // write to the register would change it. IsOwned asks the stricter question whether
            // the value can itself be written.
            bool RefersToOwned(SLValue const & a_Value) const
            {
                if (a_Value.m_enuKind == EKind::Struct)
                {
                    for (SLValue const & Field : a_Value.m_arrFieldValues)
                        if (RefersToOwned(Field))
                            return true;
                    return false;
                }
                if (a_Value.m_enuKind != EKind::Reg)
                    return false;
                for (SShaderOperand const & Reg : a_Value.m_arrRegs)
                    if (Reg.m_u8File == EShaderFile_Temp && m_setOwned.count(Reg.m_u16Index))
                        return true;
                return false;
            }

            // A copy in registers of its own, owned by the caller.
            SLValue Own(SLValue const & a_Value)
            {
                if (a_Value.m_enuKind == EKind::Struct)
                {
                    // A structure is copied field by field, each into registers of its own.
                    SLValue Value = a_Value;
                    for (SLValue & Field : Value.m_arrFieldValues)
                        Field = Own(Field);
                    return Value;
                }
                // Samplers, uniform arrays and the void value name nothing that could be written,
                // so they are passed through as they are.
                if (a_Value.m_enuKind != EKind::Const && a_Value.m_enuKind != EKind::Reg)
                    return a_Value;
                // Variables keep a matrix by rows, so a uniform matrix kept by columns is turned
                // here once, before the copy.
                SLValue const Source = Rows(a_Value);
                SLValue       Value  = NewValue(a_Value.m_Type);
                for (size_t r = 0; r < Value.m_arrRegs.size(); ++r)
                {
                    Emit(EShaderOp::Mov, Dst(Value.m_arrRegs[r].m_u16Index), Src(Source, static_cast<TSU32>(r)));
                    m_setOwned.insert(Value.m_arrRegs[r].m_u16Index);
                }
                return Value;
            }

            // True when the value can be written in place: whole temporaries, in plain order and
            // without sign or absolute modifiers, that are marked as owned. A matrix kept by
            // columns fails, since WriteInPlace writes rows.
            bool IsOwned(SLValue const & a_Value) const
            {
                if (a_Value.m_enuKind != EKind::Reg || a_Value.m_bColumns)
                    return false;
                for (SShaderOperand const & Reg : a_Value.m_arrRegs)
                    if (Reg.m_u8File != EShaderFile_Temp || Reg.m_u8Swizzle != g_u8ShaderIdentity || Reg.m_bNegate ||
                        Reg.m_bAbsolute || !m_setOwned.count(Reg.m_u16Index))
                        return false;
                return true;
            }

            // Emits nothing and leaves the contents in place. It only takes the registers out of
            // the owned set, so that the next variable bound to this value can take them over
            // without a move.
            void Release(SLValue const & a_Value)
            {
                if (a_Value.m_enuKind == EKind::Struct)
                    for (SLValue const & Field : a_Value.m_arrFieldValues)
                        Release(Field);
                if (a_Value.m_enuKind == EKind::Reg && IsOwned(a_Value))
                    for (SShaderOperand const & Reg : a_Value.m_arrRegs)
                        m_setOwned.erase(Reg.m_u16Index);
            }

            // Makes a variable's value registers of its own (before a branch writes it).
            void Materialize(SLValue & a_Value)
            {
                // Replaces constants, uniform reads and swizzled reads by registers, because a
                // branch can only change a register. The copies are emitted at once, so this has
                // to happen before the branch opens.
                if (a_Value.m_enuKind == EKind::Struct)
                {
                    for (SLValue & Field : a_Value.m_arrFieldValues)
                        Materialize(Field);
                    return;
                }
                if ((a_Value.m_enuKind == EKind::Const || a_Value.m_enuKind == EKind::Reg) && !IsOwned(a_Value))
                    a_Value = Own(a_Value);
            }

            // A value bound to a variable: a copy where it reads another's registers.
            SLValue Bindable(SLValue const & a_Value)
            {
                // A register that a variable may write later has to be copied, or both names would
                // change together.
                if (RefersToOwned(a_Value))
                    return Own(a_Value);
                if (a_Value.m_enuKind == EKind::Struct)
                {
                    SLValue Value = a_Value;
                    for (SLValue & Field : Value.m_arrFieldValues)
                        Field = Bindable(Field);
                    return Value;
                }
                if (a_Value.m_enuKind == EKind::Reg && !a_Value.m_bColumns)
                {
                    // Whole temporaries that no variable owns, such as the result of an add, are
                    // taken over without a move. Constants, uniforms and swizzled reads stay
                    // descriptions until a component write or a branch asks for registers.
                    bool bFresh = true;
                    for (SShaderOperand const & Reg : a_Value.m_arrRegs)
                        bFresh = bFresh && Reg.m_u8File == EShaderFile_Temp && Reg.m_u8Swizzle == g_u8ShaderIdentity &&
                                 !Reg.m_bNegate && !Reg.m_bAbsolute;
                    if (bFresh)
                        for (SShaderOperand const & Reg : a_Value.m_arrRegs)
                            m_setOwned.insert(Reg.m_u16Index);
                }
                return a_Value;
            }

            SLValue * Slot(SLRef const & a_Ref)
            {
                // Walks down from the variable through the field names, and gives back the
                // variable's own value for an empty path.
                SLValue * pValue = &a_Ref.m_pVar->m_Value;
                for (std::string const & strField : a_Ref.m_arrPath)
                {
                    pValue = pValue->Field(strField);
                    if (!pValue)
                        Fail("no field '" + strField + "'");
                }
                return pValue;
            }

            void Assign(SLRef const & a_Ref, SLValue const & a_Value)
            {
                SLValue * const pSlot    = Slot(a_Ref);
                // True inside a run-time branch that the variable was declared outside of. Its
                // registers must then be written and not exchanged, because lanes that skip the
                // branch go on reading them.
                bool const      bInPlace = a_Ref.m_pVar->m_u32Depth < m_u32Depth;
                if (a_Ref.m_arrComps.empty())
                {
                    SLValue const Value = Convert(a_Value, pSlot->m_Type);
                    if (!bInPlace)
                    {
                        // Released before binding, so that a value reading the variable's own old
                        // registers is not copied: `v = v.zyx` only changes the description of v.
                        Release(*pSlot);
                        *pSlot = Bindable(Value);
                        return;
                    }
                    WriteInPlace(*pSlot, Value);
                    return;
                }
                // Components: into registers of the variable's own.
                if (!IsOwned(*pSlot))
                {
                    // Taking a copy here would run for just the lanes inside the branch and leave
                    // the others without a value. Prepare should have done it before the branch,
                    // so this reports an internal error.
                    if (bInPlace)
                        Fail("internal: a branch writes a variable it was not prepared for");
                    *pSlot = Own(*pSlot);
                }
                TSU32 const    n          = static_cast<TSU32>(a_Ref.m_arrComps.size());
                // One value component for each selected one: a scalar spreads, so `v.xy = 0`
                // writes both.
                SLValue        Value      = Convert(a_Value, Numeric(pSlot->m_Type.m_enuBase, n));
                SShaderOperand Source     = Src(Value);
                TSU32          arrComp[4] = {0, 0, 0, 0};
                TSU8           u8Mask     = 0;
                for (TSU32 i = 0; i < n; ++i)
                {
                    // Turns the list around, from which component is written to what it reads. For
                    // `v.zx = a.xy` the components are {2, 0}: z reads a.x and x reads a.y, so the
                    // mask is 5 and the swizzle begins with y.
                    arrComp[a_Ref.m_arrComps[i]] = Comp(Source, i);
                    u8Mask                       = static_cast<TSU8>(u8Mask | 1u << a_Ref.m_arrComps[i]);
                }
                Source.m_u8Swizzle = SwizzleOf(arrComp[0], arrComp[1], arrComp[2], arrComp[3]);
                Emit(EShaderOp::Mov, Dst(pSlot->m_arrRegs[0].m_u16Index, u8Mask), Source);
            }

            void WriteInPlace(SLValue & a_Slot, SLValue const & a_Value)
            {
                if (a_Slot.m_enuKind == EKind::Struct)
                {
                    // Fields are paired by name and written one after the other, down into nested
                    // structures.
                    for (size_t i = 0; i < a_Slot.m_arrFieldNames.size(); ++i)
                    {
                        SLValue const * pSource = const_cast<SLValue &>(a_Value).Field(a_Slot.m_arrFieldNames[i]);
                        if (!pSource)
                            Fail("internal: a structure without its field");
                        WriteInPlace(a_Slot.m_arrFieldValues[i], *pSource);
                    }
                    return;
                }
                if (!IsOwned(a_Slot))
                    Fail("internal: a branch writes a variable it was not prepared for");
                // A matrix kept by columns is first gathered into new registers, so that the moves
                // below go row to row.
                SLValue const Source = Rows(a_Value);
                for (size_t r = 0; r < a_Slot.m_arrRegs.size(); ++r)
                    Emit(EShaderOp::Mov, Dst(a_Slot.m_arrRegs[r].m_u16Index), Src(Source, static_cast<TSU32>(r)));
            }

            // The names the tokens [a_uBegin, a_uEnd) may assign: before an
            // assignment or ++/--, after ++/--, or passed bare to a call.
            std::set<std::string> Assigned(size_t a_uBegin, size_t a_uEnd) const
            {
                // Works on the token text and errs on the side of too many names. A name too many
                // costs a copy before the branch; a name missed makes Assign stop with an internal
                // error.
                std::set<std::string> setNames;
                for (size_t t = a_uBegin; t < a_uEnd; ++t)
                {
                    if (At(t).m_enuKind != ELexKind::Ident)
                        continue;
                    // Steps over fields and subscripts to the operator behind them, so for
                    // `s.uv[0] = x` the name found is s.
                    size_t u = t + 1;
                    while (u < a_uEnd)
                    {
                        if (At(u).m_strText == "." && u + 1 < a_uEnd)
                            u += 2;
                        else if (At(u).m_strText == "[")
                        {
                            TSU32 d = 0;
                            do
                            {
                                if (At(u).m_strText == "[")
                                    ++d;
                                else if (At(u).m_strText == "]")
                                    --d;
                                ++u;
                            } while (d > 0 && u < a_uEnd);
                        }
                        else
                            break;
                    }
                    std::string const & strNext = At(u).m_strText;
                    std::string const & strPrev = t > 0 ? At(t - 1).m_strText : std::string();
                    // A bare name between brackets or commas, as in `f(x, y)`, might be an out
                    // argument. The called function is not looked at here, so x and y both count.
                    if (IsAssignOp(strNext) || strNext == "++" || strNext == "--" || strPrev == "++" ||
                        strPrev == "--" || ((strPrev == "(" || strPrev == ",") && (strNext == ")" || strNext == ",")))
                        setNames.insert(At(t).m_strText);
                }
                return setNames;
            }

            // Before a run-time branch over [a_uBegin, a_uEnd): the variables it may
            // write get registers of their own, and the functions it calls are
            // read for the statics they may write.
            void Prepare(size_t a_uBegin, size_t a_uEnd)
            {
                // FindVar returns null for uniforms, functions and names declared inside the
                // branch itself; those need no preparation.
                for (std::string const & strName : Assigned(a_uBegin, a_uEnd))
                    if (SVar * pVar = FindVar(strName))
                        Materialize(pVar->m_Value);
            }

            // --- the entry ---

            bool Semantic(std::string const & a_strSemantic, TSU8 & a_u8Usage, TSU8 & a_u8Index) const
            {
                // Semantics are compared in upper case, so "TexCoord0" and "TEXCOORD0" are the
                // same.
                std::string strUpper;
                for (char const c : a_strSemantic)
                    strUpper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
                size_t u = strUpper.size();
                while (u > 0 && IsDigit(strUpper[u - 1]))
                    --u;
                std::string const strBase = strUpper.substr(0, u);
                // The number at the end is the index, 0 when there is none: "TEXCOORD3" gives the
                // base TEXCOORD with index 3, and "COLOR" gives index 0.
                a_u8Index = static_cast<TSU8>(u < strUpper.size() ? std::atoi(strUpper.c_str() + u) : 0);
                // The SV_ spellings map to the same usages as the older names, so SV_TARGET1 and
                // COLOR1 mean the same output.
                static struct
                {
                    char const * m_pcName;
                    TSU8         m_u8Usage;
                } const s_arr[] = {{"POSITION", EShaderUsage_Position},
                                   {"SV_POSITION", EShaderUsage_Position},
                                   {"BLENDWEIGHT", EShaderUsage_BlendWeight},
                                   {"BLENDINDICES", EShaderUsage_BlendIndices},
                                   {"NORMAL", EShaderUsage_Normal},
                                   {"PSIZE", EShaderUsage_PointSize},
                                   {"TEXCOORD", EShaderUsage_TexCoord},
                                   {"TANGENT", EShaderUsage_Tangent},
                                   {"BINORMAL", EShaderUsage_Binormal},
                                   {"COLOR", EShaderUsage_Color},
                                   {"SV_TARGET", EShaderUsage_Color},
                                   {"FOG", EShaderUsage_Fog},
                                   {"DEPTH", EShaderUsage_Depth},
                                   {"SV_DEPTH", EShaderUsage_Depth}};
                for (auto const & Entry : s_arr)
                    if (strBase == Entry.m_pcName)
                    {
                        a_u8Usage = Entry.m_u8Usage;
                        return true;
                    }
                return false;
            }

            // An input of the entry: registers by semantic, declared in order.
            SLValue Input(SLType const & a_Type, std::string const & a_strSemantic, TSU32 a_u32Line)
            {
                if (a_Type.m_enuBase == EBase::Struct)
                {
                    // Each field brings its own semantic; one written on the whole parameter is
                    // not used for a structure.
                    SLValue Value;
                    Value.m_enuKind = EKind::Struct;
                    Value.m_Type    = a_Type;
                    for (SField const & Field : m_mapStructs.at(a_Type.m_strStruct))
                    {
                        Value.m_arrFieldNames.push_back(Field.m_strName);
                        Value.m_arrFieldValues.push_back(Input(Field.m_Type, Field.m_strSemantic, a_u32Line));
                    }
                    return Value;
                }
                if (!a_Type.IsNumeric())
                    Throw(a_u32Line, "an input of this type cannot be lowered");
                SLValue Value;
                Value.m_enuKind = EKind::Reg;
                Value.m_Type    = a_Type;
                std::string strUpper;
                for (char const c : a_strSemantic)
                    strUpper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
                SShaderOperand Operand;
                // These two have register files of their own, so they take no input register and
                // no declaration.
                if (m_bPixel && (strUpper == "VFACE" || strUpper == "VPOS"))
                {
                    Operand.m_u8File = strUpper == "VFACE" ? EShaderFile_Face : EShaderFile_Position;
                    Value.m_arrRegs  = {Operand};
                    return Value;
                }
                TSU8 u8Usage = 0, u8Index = 0;
                if (!Semantic(a_strSemantic, u8Usage, u8Index))
                    Throw(a_u32Line, "input semantic '" + a_strSemantic + "' cannot be lowered");
                // A matrix takes one register for each row with rising semantic indices: a
                // float4x4 at TEXCOORD4 fills TEXCOORD4 to TEXCOORD7.
                TSU32 const u32Regs = a_Type.m_bMatrix ? a_Type.m_u32Rows : 1;
                for (TSU32 r = 0; r < u32Regs; ++r)
                {
                    // Two parameters or fields with the same usage and index share one register
                    // instead of declaring it twice.
                    TSI32 iRegister = m_Program.FindInput(u8Usage, static_cast<TSU8>(u8Index + r));
                    if (iRegister < 0)
                    {
                        iRegister = static_cast<TSI32>(m_Program.m_arrInputs.size());
                        if (iRegister >= static_cast<TSI32>(g_u32ShaderMaxIO))
                            Throw(a_u32Line, "too many inputs");
                        m_Program.m_arrInputs.push_back(
                            {static_cast<TSU8>(iRegister), u8Usage, static_cast<TSU8>(u8Index + r)});
                    }
                    Operand.m_u8File   = EShaderFile_Input;
                    Operand.m_u16Index = static_cast<TSU16>(iRegister);
                    Value.m_arrRegs.push_back(Operand);
                }
                return Value;
            }

            void Output(SLValue const & a_Value, std::string const & a_strSemantic, TSU32 a_u32Line)
            {
                if (a_Value.m_enuKind == EKind::Struct)
                {
                    auto const & arrFields = m_mapStructs.at(a_Value.m_Type.m_strStruct);
                    // Goes through the declared fields and looks each one up by name, so outputs
                    // are numbered in the order of the structure.
                    for (SField const & Field : arrFields)
                        Output(*const_cast<SLValue &>(a_Value).Field(Field.m_strName), Field.m_strSemantic, a_u32Line);
                    return;
                }
                if (a_Value.m_enuKind == EKind::Void)
                    return;
                TSU8 u8Usage = 0, u8Index = 0;
                if (!Semantic(a_strSemantic, u8Usage, u8Index))
                    Throw(a_u32Line, "output semantic '" + a_strSemantic + "' cannot be lowered");
                // An output register holds a row, so a matrix kept by columns is turned first.
                SLValue const Value   = Rows(a_Value);
                TSU32 const   u32Regs = Value.m_Type.m_bMatrix ? Value.m_Type.m_u32Rows : 1;
                for (TSU32 r = 0; r < u32Regs; ++r)
                {
                    // An output written twice under one semantic keeps its register; the later
                    // move wins.
                    TSI32 iRegister = m_Program.FindOutput(u8Usage, static_cast<TSU8>(u8Index + r));
                    if (iRegister < 0)
                    {
                        iRegister = static_cast<TSI32>(m_Program.m_arrOutputs.size());
                        if (iRegister >= static_cast<TSI32>(g_u32ShaderMaxIO))
                            Throw(a_u32Line, "too many outputs");
                        m_Program.m_arrOutputs.push_back(
                            {static_cast<TSU8>(iRegister), u8Usage, static_cast<TSU8>(u8Index + r)});
                    }
                    SShaderOperand Dst;
                    Dst.m_u8File    = EShaderFile_Output;
                    Dst.m_u16Index  = static_cast<TSU16>(iRegister);
                    // Writes as many components as the type has: a float3 result gets the mask 7
                    // and leaves w unwritten.
                    Dst.m_u8Swizzle = Mask(Value.m_Type.m_u32Cols);
                    Emit(EShaderOp::Mov, Dst, Src(Value, r));
                }
            }

            void Entry(SFunction const & a_Function)
            {
                // The entry is lowered like a called function, except that its parameters come
                // from input registers and its results go to output registers after the body.
                m_arrFrames.emplace_back();
                Frame().m_arrScopes.emplace_back();
                Frame().m_Return = a_Function.m_Return;
                std::vector<std::pair<SParam, SVar *>> arrOuts;
                for (SParam const & Param : a_Function.m_arrParams)
                {
                    // The value of such a parameter would come from an effect's compile statement,
                    // which is not part of what is lowered here.
                    if (Param.m_bUniform)
                        Throw(a_Function.m_u32Line, "uniform parameters of the entry function cannot be lowered");
                    SVar Var;
                    Var.m_Value  = Param.m_bOut ? Zero(Param.m_Type)
                                                : Input(Param.m_Type, Param.m_strSemantic, a_Function.m_u32Line);
                    SVar & Bound = Frame().m_arrScopes.back()[Param.m_strName] = Var;
                    if (Param.m_bOut)
                        arrOuts.emplace_back(Param, &Bound);
                }
                // Block has removed the body's scopes when this returns, but the scope with the
                // parameters remains, and the outputs below read it.
                Body(a_Function);
                SFrame & Done = Frame();
                // The return value goes first and the out parameters follow in their order, which
                // also fixes the numbering of the output registers.
                if (a_Function.m_Return.m_enuBase != EBase::Void)
                {
                    if (!Done.m_bHasResult)
                        Throw(a_Function.m_u32Line, "the entry function does not return a value");
                    Output(Done.m_Result, a_Function.m_strSemantic, a_Function.m_u32Line);
                }
                for (auto const & Out : arrOuts)
                    Output(Out.second->m_Value, Out.first.m_strSemantic, a_Function.m_u32Line);
            }

            size_t CountReturns(SFunction const & a_Function, bool & a_bNested) const
            {
                size_t uCount  = 0;
                a_bNested      = false;
                TSU32 u32Depth = 0;
                // Counts from the opening brace, so statements directly in the body stand at depth
                // 1.
                for (size_t t = a_Function.m_uBody; t < a_Function.m_uEnd; ++t)
                {
                    std::string const & str = At(t).m_strText;
                    if (str == "{")
                        ++u32Depth;
                    else if (str == "}")
                        --u32Depth;
                    else if (str == "return" && At(t).m_enuKind == ELexKind::Ident)
                    {
                        ++uCount;
                        std::string const & strPrev = At(t - 1).m_strText;
                        // A return directly in the body follows a semicolon or a brace. In `if (c)
                        // return a;` the token before it is a closing bracket, so it counts as
                        // nested although no brace surrounds it.
                        if (u32Depth != 1 || !(strPrev == ";" || strPrev == "{" || strPrev == "}"))
                            a_bNested = true;
                    }
                }
                return uCount;
            }

            // The function's body in the current frame (its parameters bound).
            void Body(SFunction const & a_Function)
            {
                bool         bNested  = false;
                size_t const uReturns = CountReturns(a_Function, bNested);
                SFrame &     F        = Frame();
                F.m_u32Depth          = m_u32Depth;
                // With several returns, or one under a condition or loop, lanes can leave at
                // different places. Each return then writes the same result registers and sets the
                // flag to 1. A single return at the top level needs neither.
                if (uReturns > 1 || bNested)
                {
                    TSF32 const arrZero[4] = {0, 0, 0, 0};
                    F.m_iFlag              = NewTemp();
                    // Cleared before the body, so that lanes which reach no return read 0.
                    Emit(EShaderOp::Mov, Dst(static_cast<TSU16>(F.m_iFlag), 1), Literal(arrZero));
                    if (a_Function.m_Return.m_enuBase != EBase::Void)
                    {
                        // Gives the result registers of its own now, at the depth of the call, so
                        // returns inside branches can write them in place.
                        F.m_Result     = Zero(a_Function.m_Return);
                        F.m_bHasResult = true;
                    }
                }
                // The body is somewhere else in the token list. The cursor comes back afterwards
                // so that parsing goes on after the call.
                size_t const uSaved = m_uPos;
                m_uPos              = a_Function.m_uBody;
                Block();
                m_uPos = uSaved;
            }

            SLValue Call(std::string const & a_strName, std::vector<SLValue> const & a_arrArgs,
                         std::vector<SLRef> const & a_arrRefs, TSU32 a_u32Line)
            {
                // Picks the overload, binds the parameters in a new frame, lowers the body in
                // place of the call and then hands out values and result back to the caller.
                auto const &      arrOverloads = m_mapFunctions.at(a_strName);
                SFunction const * pBest        = nullptr;
                TSU32             u32Best      = 0;
                for (SFunction const & Function : arrOverloads)
                {
                    if (!Function.m_uBody || Function.m_arrParams.size() != a_arrArgs.size())
                        continue;
                    // A candidate begins at 1, so a function with the right number of parameters
                    // is usable even when its arguments need conversion. Each parameter of the
                    // same type adds 2: for a float3 argument, f(float) scores 1 and f(float3)
                    // scores 3.
                    TSU32 u32Score = 1;
                    for (size_t i = 0; i < a_arrArgs.size(); ++i)
                    {
                        SLType const & P = Function.m_arrParams[i].m_Type;
                        SLType const & A = a_arrArgs[i].m_Type;
                        if (P.m_enuBase == A.m_enuBase && P.m_u32Cols == A.m_u32Cols && P.m_u32Rows == A.m_u32Rows &&
                            P.m_strStruct == A.m_strStruct)
                            u32Score += 2;
                        else if (P.m_enuBase == EBase::Struct || A.m_enuBase == EBase::Struct)
                            u32Score = 0;
                    }
                    // A strict comparison, so the earlier definition in the source wins a tie.
                    if (u32Score > u32Best)
                    {
                        u32Best = u32Score;
                        pBest   = &Function;
                    }
                }
                if (!pBest)
                    Throw(a_u32Line, "no overload of '" + a_strName + "' takes these arguments");
                if (m_arrFrames.size() > s_u32MaxInlining)
                    Throw(a_u32Line, "calls nest too deep (recursion cannot be lowered)");
                SFunction const & Function = *pBest;
                SFrame            NewFrame;
                NewFrame.m_arrScopes.emplace_back();
                NewFrame.m_Return = Function.m_Return;
                std::vector<std::pair<size_t, std::string>> arrOuts;
                for (size_t i = 0; i < a_arrArgs.size(); ++i)
                {
                    SParam const & Param = Function.m_arrParams[i];
                    SVar           Var;
                    Var.m_u32Depth = m_u32Depth;
                    if (Param.m_bOut)
                    {
                        if (!a_arrRefs[i].m_pVar)
                            Throw(a_u32Line, "an out argument must be a variable");
                        // An inout parameter starts from a copy of the argument and an out
                        // parameter from zero. In both cases the body works on registers apart
                        // from the caller's variable until the call is over.
                        Var.m_Value = Param.m_bIn ? Own(Convert(a_arrArgs[i], Param.m_Type)) : Zero(Param.m_Type);
                        arrOuts.emplace_back(i, Param.m_strName);
                    }
                    else
                        Var.m_Value = Convert(a_arrArgs[i], Param.m_Type);
                    NewFrame.m_arrScopes.back()[Param.m_strName] = Var;
                }
                m_arrFrames.push_back(std::move(NewFrame));
                Body(Function);
                SFrame Done = std::move(m_arrFrames.back());
                m_arrFrames.pop_back();
                // Runs after the callee's frame is gone, in the order of the parameters, so when
                // one variable is passed to two out parameters the later one decides its value.
                for (auto const & Out : arrOuts)
                    Assign(a_arrRefs[Out.first], Done.m_arrScopes.front().at(Out.second).m_Value);
                for (auto const & Scope : Done.m_arrScopes)
                    for (auto const & Var : Scope)
                        Release(Var.second.m_Value);
                if (Function.m_Return.m_enuBase == EBase::Void)
                    return SLValue();
                if (!Done.m_bHasResult)
                    Throw(a_u32Line, "'" + a_strName + "' does not return a value");
                // Gives up ownership of the result registers, so the variable that receives the
                // result can take them over without a move.
                Release(Done.m_Result);
                return Done.m_Result;
            }

            // --- statements ---

            // Whether what follows in the current function is skipped.
            bool Skipping() const
            {
                // These three flags are known while compiling: in the present stretch of code, no
                // lane goes on to the next statement.
                SFrame const & F = m_arrFrames.back();
                return F.m_bReturned || F.m_bBreak || F.m_bContinue;
            }

            void Block()
            {
                Expect("{");
                Frame().m_arrScopes.emplace_back();
                // Counts the run-time tests this block has opened around its own remaining
                // statements; all of them are closed at its end.
                TSU32 u32Wrapped = 0;
                while (!Accept("}"))
                {
                    if (Current().m_enuKind == ELexKind::End)
                        Fail("unexpected end of file");
                    // Dead statements are still read to find the closing brace, but not lowered.
                    if (Skipping())
                    {
                        SkipStatement();
                        continue;
                    }
                    // Remembered so that the test below reacts only to a statement that brought in
                    // a new conditional return.
                    bool const bBefore = Frame().m_bMayHaveReturned;
                    Statement();
                    // When the block ends here or has surely returned, nothing remains to protect,
                    // so no test is opened.
                    if (!bBefore && Frame().m_bMayHaveReturned && !Frame().m_bReturned && !Is("}"))
                    {
                        // A return under a run-time condition: the rest runs
                        // where the function has not returned.
                        size_t const uSaved = m_uPos;
                        size_t       uEnd   = m_uPos;
                        {
                            // Starts at 1 because the cursor is already inside this block; the
                            // search ends after the block's own closing brace.
                            TSU32 d = 1;
                            while (uEnd < m_arrTokens.size() && d > 0)
                            {
                                if (At(uEnd).m_strText == "{")
                                    ++d;
                                else if (At(uEnd).m_strText == "}")
                                    --d;
                                ++uEnd;
                            }
                        }
                        // The remaining statements turn into a branch, so the variables they write
                        // need registers before the test is emitted.
                        Prepare(uSaved, uEnd);
                        TSF32 const arrZero[4] = {0, 0, 0, 0};
                        EmitIf(EShaderCompare_Equal, TempOperand(static_cast<TSU16>(Frame().m_iFlag), 0),
                               Literal(arrZero));
                        ++m_u32Depth;
                        ++u32Wrapped;
                        // Cleared so that another conditional return further down opens a test of
                        // its own inside this one.
                        Frame().m_bMayHaveReturned = false;
                    }
                }
                for (TSU32 i = 0; i < u32Wrapped; ++i)
                {
                    Emit(EShaderOp::EndIf, {});
                    --m_u32Depth;
                }
                // The blocks around this one have to protect their remaining statements too, so
                // the information is passed outward.
                if (u32Wrapped)
                    Frame().m_bMayHaveReturned = true;
                // The registers of this scope's variables may be taken over by other values from
                // here on.
                for (auto const & Var : Frame().m_arrScopes.back())
                    Release(Var.second.m_Value);
                Frame().m_arrScopes.pop_back();
            }

            void EmitIf(TSU8 a_u8Compare, SShaderOperand const & a_Left, SShaderOperand const & a_Right)
            {
                // The machine has a fixed nesting depth, and the count runs across inlined calls.
                // Going past it is reported as an error of the shader.
                if (m_u32Depth + 1 >= g_u32ShaderMaxNesting)
                    Fail("branches nest too deep");
                Emit(EShaderOp::IfC, {}, a_Left, a_Right);
                // Emit has no parameter for the comparison, so it is filled in on the instruction
                // just appended.
                m_Program.m_arrCode.back().m_u8Compare = a_u8Compare;
            }

            void Statement()
            {
                if (Is("{"))
                    return Block();
                if (Accept(";"))
                    return;
                if (Is("["))
                {
                    // Attributes such as [branch] or [unroll] are hints and do not change how the
                    // statement is lowered.
                    SkipBalanced("[", "]");
                    return Statement();
                }
                TSU32 const u32Line = Current().m_u32Line;
                if (Accept("if"))
                {
                    Expect("(");
                    SLValue const Condition = Truth(Expression());
                    Expect(")");
                    // A condition known while compiling emits no branch. The side not taken is
                    // skipped and not lowered, so it may contain things that could not be.
                    if (Condition.m_enuKind == EKind::Const)
                    {
                        bool const bTrue = Condition.m_arrConst[0] != 0.0f;
                        if (bTrue)
                            Statement();
                        else
                            SkipStatement();
                        if (Accept("else"))
                        {
                            if (bTrue)
                                SkipStatement();
                            else
                                Statement();
                        }
                        return;
                    }
                    // Handles the common form of two returns without a branch. When it says false
                    // it has put the cursor back, so the ordinary path below can start from the
                    // same place.
                    if (SelectReturns(Condition))
                        return;
                    // The tokens of both branches are passed over once to learn their extent, then
                    // the cursor returns and they are lowered.
                    size_t const uBegin = m_uPos;
                    SkipStatement();
                    if (Accept("else"))
                        SkipStatement();
                    size_t const uEnd = m_uPos;
                    m_uPos            = uBegin;
                    // Must come before the test is emitted: a copy made inside the branch would be
                    // missing for the lanes that do not enter it.
                    Prepare(uBegin, uEnd);
                    TSF32 const arrZero[4] = {0, 0, 0, 0};
                    // Only the first component of the condition decides.
                    EmitIf(EShaderCompare_NotEqual, Select(Src(Condition), {0}), Literal(arrZero));
                    ++m_u32Depth;
                    Branch();
                    if (Accept("else"))
                    {
                        Emit(EShaderOp::Else, {});
                        Branch();
                    }
                    --m_u32Depth;
                    Emit(EShaderOp::EndIf, {});
                    return;
                }
                if (Is("for") || Is("while") || Is("do"))
                    return Loop();
                if (Accept("return"))
                {
                    SLValue Value;
                    if (!Is(";"))
                        Value = Expression();
                    Expect(";");
                    Return(Value, u32Line);
                    return;
                }
                if (Accept("break") || Accept("continue"))
                {
                    // Looks back at the word that was just accepted, since both words share this
                    // path.
                    bool const bBreak = At(m_uPos - 1).m_strText == "break";
                    Expect(";");
                    SFrame & F = Frame();
                    if (F.m_u32Loops == 0)
                        Throw(u32Line, "break and continue need a loop");
                    // The unrolled turns are one straight sequence without a jump to leave by, so
                    // lanes cannot part ways in the middle of a loop.
                    if (m_u32Depth > F.m_u32LoopDepth)
                        Throw(u32Line, "a break or continue under a run-time condition cannot be lowered");
                    (bBreak ? F.m_bBreak : F.m_bContinue) = true;
                    return;
                }
                if (Accept("discard"))
                {
                    Expect(";");
                    if (!m_bPixel)
                        Throw(u32Line, "discard is for pixel shaders");
                    // texkill drops a pixel for a negative component, so four times -1 drops it
                    // without regard to any other value.
                    TSF32 const arrMinus[4] = {-1, -1, -1, -1};
                    Emit(EShaderOp::Texkill, {}, Literal(arrMinus));
                    return;
                }
                // Tested before the expression, because a declaration and a constructor call both
                // begin with a type name.
                if (IsDeclaration())
                    return Declaration();
                Expression();
                Expect(";");
            }

            // `if (c) return A; return B; }` closing a function's body, with
            // A and B free of assignments, kills and calls of the shader's
            // functions: the result is c ? A : B, both computed for every
            // lane, without a branch.
            bool SelectReturns(SLValue const & a_Condition)
            {
                SFrame & F = Frame();
                if (!Is("return") || F.m_iFlag < 0 || F.m_bMayHaveReturned || m_u32Depth != F.m_u32Depth ||
                    F.m_arrScopes.size() != 2 || F.m_u32Loops != 0 || !F.m_Return.IsNumeric())
                    return false;
                size_t const uFirst = m_uPos;
                SkipStatement();
                bool bShape = Is("return");
                // After the second return, the closing brace must be the end of the body; with
                // statements left over the form does not fit.
                if (bShape)
                {
                    SkipStatement();
                    bShape = Is("}");
                }
                size_t const uEnd = m_uPos;
                m_uPos            = uFirst;
                // Both expressions will run for every lane, so neither may have an effect that one
                // side alone should have.
                for (size_t t = uFirst; t < uEnd && bShape; ++t)
                {
                    SLexToken const & Token = At(t);
                    if ((Token.m_enuKind == ELexKind::Punct &&
                         (IsAssignOp(Token.m_strText) || Token.m_strText == "++" || Token.m_strText == "--")) ||
                        (Token.m_enuKind == ELexKind::Ident &&
                         (Token.m_strText == "clip" || Token.m_strText == "discard" ||
                          m_mapFunctions.count(Token.m_strText))))
                        bShape = false;
                }
                if (!bShape)
                    return false;
                Expect("return");
                SLValue const Then = Convert(Expression(), F.m_Return);
                Expect(";");
                Expect("return");
                SLValue const Else = Convert(Expression(), F.m_Return);
                Expect(";");
                SFrame & G = Frame();
                // The zeroed registers prepared by Body are given up for the new value. Their
                // moves are then read by nothing, and Simplify removes them.
                Release(G.m_Result);
                G.m_Result     = Bindable(Select3(a_Condition, Then, Else));
                G.m_bHasResult = true;
                G.m_bReturned  = true;
                return true;
            }

            // A branch of a run-time if: flags of the frame set inside stay there.
            void Branch()
            {
                SFrame &   F         = Frame();
                bool const bReturned = F.m_bReturned;
                Statement();
                if (F.m_bReturned && !bReturned)
                {
                    F.m_bReturned        = false;
                    F.m_bMayHaveReturned = true;
                }
            }

            void Return(SLValue const & a_Value, TSU32 a_u32Line)
            {
                SFrame & F = Frame();
                // The value was lowered by Statement before this call; here it is checked,
                // converted and stored.
                if (F.m_Return.m_enuBase != EBase::Void && a_Value.m_enuKind == EKind::Void)
                    Throw(a_u32Line, "the function must return a value");
                SLValue const Value = F.m_Return.m_enuBase == EBase::Void ? SLValue() : Convert(a_Value, F.m_Return);
                if (F.m_iFlag < 0)
                {
                    // The one return, at the end of the body.
                    F.m_Result     = Value.m_enuKind == EKind::Void ? Value : Bindable(Value);
                    F.m_bHasResult = Value.m_enuKind != EKind::Void;
                    F.m_bReturned  = true;
                    return;
                }
                // All returns write the same registers, so the caller finds the value there
                // whichever return a lane took.
                if (Value.m_enuKind != EKind::Void)
                    WriteInPlace(F.m_Result, Value);
                TSF32 const arrOne[4] = {1, 1, 1, 1};
                Emit(EShaderOp::Mov, Dst(static_cast<TSU16>(F.m_iFlag), 1), Literal(arrOne));
                // Certain for the present stretch of code only. For a return inside a branch, the
                // lanes outside it are covered by m_bMayHaveReturned and the flag.
                F.m_bReturned = true;
            }

            void Loop()
            {
                TSU32 const u32Line = Current().m_u32Line;
                SFrame &    F       = Frame();
                // Holds the loop variable, which is visible in the condition, step and body but
                // not after the loop.
                F.m_arrScopes.emplace_back();
                size_t uCondition = 0, uStep = 0, uBody = 0, uEnd = 0;
                bool   bDo = false;
                if (Accept("for"))
                {
                    Expect("(");
                    if (IsDeclaration())
                        Declaration();
                    else
                    {
                        if (!Is(";"))
                            Expression();
                        Expect(";");
                    }
                    // Condition, step and body are remembered as token positions. The loop is
                    // unrolled by moving the cursor to them in turn and lowering the same tokens
                    // again.
                    uCondition = m_uPos;
                    while (!Is(";"))
                        SkipExpressionToken();
                    Advance();
                    uStep = m_uPos;
                    while (!Is(")"))
                        SkipExpressionToken();
                    Advance();
                }
                else if (Accept("while"))
                {
                    Expect("(");
                    uCondition = m_uPos;
                    // Steps back onto the opening bracket, which SkipBalanced needs to start its
                    // count.
                    m_uPos--;
                    SkipBalanced("(", ")");
                }
                else
                {
                    Expect("do");
                    bDo = true;
                }
                uBody = m_uPos;
                // Finds the end of the body without lowering it. The first turn has to check the
                // condition first, and the end is needed to go on after the loop.
                SkipStatement();
                if (bDo)
                {
                    Expect("while");
                    Expect("(");
                    uCondition = m_uPos;
                    m_uPos--;
                    SkipBalanced("(", ")");
                    Expect(";");
                }
                uEnd                          = m_uPos;
                TSU32 const u32SavedLoopDepth = F.m_u32LoopDepth;
                // The depth at which break and continue are allowed; Statement refuses them in any
                // deeper run-time branch.
                F.m_u32LoopDepth              = m_u32Depth;
                ++F.m_u32Loops;
                for (TSU32 u32Turn = 0;; ++u32Turn)
                {
                    // A do loop runs its body once before the condition is looked at.
                    if (!bDo || u32Turn > 0)
                    {
                        m_uPos = uCondition;
                        if (!Is(";") && !Is(")"))
                        {
                            SLValue const Condition = Truth(Expression());
                            // The condition has to fold to a constant, which it does while the
                            // counter is changed outside run-time branches. For `int i = 0; i < 3;
                            // ++i`, i is the constant 0, 1, 2 and then 3, where 3 < 3 gives 0 and
                            // ends the loop after three copies of the body.
                            if (Condition.m_enuKind != EKind::Const)
                                Throw(u32Line, "the loop cannot be unrolled: its condition is not constant");
                            if (Condition.m_arrConst[0] == 0.0f)
                                break;
                        }
                        else
                            Throw(u32Line, "the loop cannot be unrolled: it has no condition");
                    }
                    if (u32Turn >= s_u32MaxUnroll)
                        Throw(u32Line, "the loop cannot be unrolled: more than 1024 turns");
                    m_uPos = uBody;
                    Statement();
                    // Fetched again because a call in the body pushes onto m_arrFrames, which can
                    // move the frames in memory.
                    SFrame & G    = Frame();
                    G.m_bContinue = false;
                    // A break or a certain return ends the unrolling before the step is lowered; a
                    // continue was cleared just above and goes on to the step.
                    if (G.m_bBreak || G.m_bReturned)
                        break;
                    // Stays 0 for while and do loops, which have no step.
                    if (uStep)
                    {
                        m_uPos = uStep;
                        if (!Is(")"))
                            Expression();
                    }
                }
                SFrame & G       = Frame();
                // The break ended this loop only; a loop around it must not see the flag. A
                // certain return is left set, so the code after the loop is skipped.
                G.m_bBreak       = false;
                G.m_u32LoopDepth = u32SavedLoopDepth;
                --G.m_u32Loops;
                for (auto const & Var : G.m_arrScopes.back())
                    Release(Var.second.m_Value);
                G.m_arrScopes.pop_back();
                // The cursor is still at the condition, step or body of the last turn, so it is
                // set behind the whole loop.
                m_uPos = uEnd;
            }

            void SkipExpressionToken()
            {
                if (Current().m_enuKind == ELexKind::End)
                    Fail("unexpected end of file");
                // Brackets are passed over as a unit, so that the ) of a call inside the loop
                // header is not taken for the end of the header.
                if (Is("("))
                    SkipBalanced("(", ")");
                else
                    Advance();
            }

            bool IsDeclaration() const
            {
                if (Current().m_enuKind != ELexKind::Ident)
                    return false;
                if (IsModifier(Current().m_strText) || Current().m_strText == "struct")
                    return true;
                if (!IsTypeAt(m_uPos))
                    return false;
                // `float3 v` and `vector<float, 3> v` are declarations; `float3(1, 2, 3)` has a
                // bracket after the type and is an expression.
                SLexToken const & Next = At(m_uPos + 1);
                return Next.m_enuKind == ELexKind::Ident ||
                       (Next.m_enuKind == ELexKind::Punct && Next.m_strText == "<");
            }

            void Declaration()
            {
                // Modifiers such as const and static have no effect on a local here.
                while (Current().m_enuKind == ELexKind::Ident && IsModifier(Current().m_strText))
                    Advance();
                if (Is("struct"))
                    Fail("local structure definitions cannot be lowered");
                SLType const Type = ParseType();
                do
                {
                    TSU32 const       u32Line = Current().m_u32Line;
                    std::string const strName = Name();
                    if (Is("["))
                        Throw(u32Line, "local arrays cannot be lowered");
                    if (Accept(":"))
                        Name();
                    SVar Var;
                    // Lets Assign see later whether a write happens deeper than the declaration.
                    Var.m_u32Depth = m_u32Depth;
                    if (Accept("="))
                    {
                        if (Is("{"))
                            Throw(u32Line, "initializer lists cannot be lowered");
                        // Converted to the declared type first, so `int i = 2.7` holds 2. A
                        // constant stays a constant, which is what keeps a loop counter known.
                        Var.m_Value = Bindable(Convert(Assignment(), Type));
                    }
                    else
                        Var.m_Value = Zero(Type);
                    // A second declaration of a name in the same scope replaces the first, whose
                    // registers are released. In an unrolled loop, a braced body opens a new scope
                    // each turn, so its locals start afresh.
                    auto &     Scope = Frame().m_arrScopes.back();
                    auto const it    = Scope.find(strName);
                    if (it != Scope.end())
                        Release(it->second.m_Value);
                    Scope[strName] = Var;
                } while (Accept(","));
                Expect(";");
            }

            // --- expressions ---

            SLValue Expression()
            {
                // The parts of a comma expression are lowered in order for their effects; the last
                // one gives the value.
                SLValue Value = Assignment();
                while (Accept(","))
                    Value = Assignment();
                return Value;
            }

            SLValue Assignment()
            {
                size_t const uStart = m_uPos;
                SLRef        Ref;
                // The left side is parsed as an ordinary expression that also reports the place it
                // names, since it is not known yet whether an assignment follows.
                SLValue      Left = Conditional(&Ref);
                if (Current().m_enuKind == ELexKind::Punct && IsAssignOp(Current().m_strText))
                {
                    std::string const strOp   = Current().m_strText;
                    TSU32 const       u32Line = Current().m_u32Line;
                    Advance();
                    if (!Ref.m_pVar)
                        Throw(u32Line, "the left of '" + strOp + "' cannot be assigned");
                    // Calls itself for the right side, so `a = b = c` assigns b first and then
                    // gives a the value that b holds.
                    SLValue Right = Assignment();
                    // Taking the last character off the operator leaves the binary one: "+="
                    // becomes "+" and "<<=" becomes "<<".
                    if (strOp != "=")
                        Right = BinaryOp(strOp.substr(0, strOp.size() - 1), Left, Right, u32Line);
                    Assign(Ref, Right);
                    // The value the assignment leaves: what the place holds now.
                    return Read(Ref);
                }
                (void)uStart;
                return Left;
            }

            SLValue Read(SLRef const & a_Ref)
            {
                // Read from the variable again and not from the assigned value, so conversion and
                // component selection are included.
                SLValue const & Value = *Slot(a_Ref);
                if (a_Ref.m_arrComps.empty())
                    return Value;
                return Swizzle(Value, a_Ref.m_arrComps);
            }

            SLValue Conditional(SLRef * a_pRef)
            {
                SLValue Condition = Binary(0, a_pRef);
                if (!Accept("?"))
                    return Condition;
                // The result of ?: is a computed value, so it cannot be assigned even if the
                // condition was a bare variable.
                if (a_pRef)
                    a_pRef->m_pVar = nullptr;
                // Both choices are lowered before the selection, so assignments and calls inside
                // them take effect whatever the condition says.
                SLValue const Then = Assignment();
                Expect(":");
                SLValue const Else = Assignment();
                SLType const  Type = Common(Then, Else);
                return Select3(Condition, Convert(Then, Type), Convert(Else, Type));
            }

            static TSI32 Precedence(std::string const & a_strOp)
            {
                // A higher level binds tighter. -1 for anything else, such as ")", "?" or "=", is
                // what ends the loop in Binary.
                static struct
                {
                    char const * m_pcOp;
                    TSI32        m_iLevel;
                } const s_arr[] = {{"||", 1}, {"&&", 2}, {"|", 3}, {"^", 4},  {"&", 5},  {"==", 6},
                                   {"!=", 6}, {"<", 7},  {">", 7}, {"<=", 7}, {">=", 7}, {"<<", 8},
                                   {">>", 8}, {"+", 9},  {"-", 9}, {"*", 10}, {"/", 10}, {"%", 10}};
                for (auto const & Op : s_arr)
                    if (a_strOp == Op.m_pcOp)
                        return Op.m_iLevel;
                return -1;
            }

            SLValue Binary(TSI32 a_iLevel, SLRef * a_pRef)
            {
                SLValue Left = Unary(a_pRef);
                for (;;)
                {
                    if (Current().m_enuKind != ELexKind::Punct)
                        return Left;
                    std::string const strOp   = Current().m_strText;
                    TSI32 const       iLevel  = Precedence(strOp);
                    TSU32 const       u32Line = Current().m_u32Line;
                    // Stops at an operator that binds no tighter than the caller's. In `a - b - c`
                    // the inner call for b stops at the second minus, so a - b is formed first. In
                    // `a + b * c` the inner call goes on at the star, so the product is formed
                    // first.
                    if (iLevel < 0 || iLevel <= a_iLevel)
                        return Left;
                    Advance();
                    if (a_pRef)
                        a_pRef->m_pVar = nullptr;
                    SLValue const Right = Binary(iLevel, nullptr);
                    Left                = BinaryOp(strOp, Left, Right, u32Line);
                }
            }

            SLValue Divide(SLValue const & a_Left, SLValue const & a_Right, TSU32 a_u32Line)
            {
                // Three cases: constant integers are divided now, run-time integers are refused,
                // and floats become a product with the reciprocal.
                SLType const Type = Common(a_Left, a_Right);
                if (Type.m_enuBase != EBase::Float)
                {
                    if (a_Left.m_enuKind == EKind::Const && a_Right.m_enuKind == EKind::Const)
                    {
                        SLValue const L = Convert(a_Left, Type), R = Convert(a_Right, Type);
                        TSF32         arr[16];
                        for (TSU32 i = 0; i < Type.Components(); ++i)
                        {
                            if (R.m_arrConst[i] == 0.0f)
                                Throw(a_u32Line, "division by zero");
                            // Integer division cuts toward zero: 7 / 2 is 3 and -7 / 2 is -3.
                            arr[i] = std::trunc(L.m_arrConst[i] / R.m_arrConst[i]);
                        }
                        return Constant(Type, arr);
                    }
                    Throw(a_u32Line, "a run-time integer division cannot be lowered");
                }
                // x / y as x * (1 / y), the machine's way.
                SLValue       Reciprocal;
                SLValue const R = Convert(a_Right, Numeric(EBase::Float, a_Right.m_Type.m_u32Cols,
                                                           a_Right.m_Type.m_u32Rows, a_Right.m_Type.m_bMatrix));
                if (R.m_enuKind == EKind::Const)
                {
                    // Inverts all 16 entries, including those beyond the type's components; they
                    // turn infinite from 0 and are not read.
                    Reciprocal = R;
                    for (TSF32 & f : Reciprocal.m_arrConst)
                        f = 1.0f / f;
                }
                else
                {
                    if (R.m_Type.m_bMatrix)
                        Throw(a_u32Line, "division by a matrix cannot be lowered");
                    Reciprocal = PerComponent(EShaderOp::Rcp, R);
                }
                return Apply(EShaderOp::Mul, {a_Left, Reciprocal});
            }

            SLValue Modulo(SLValue const & a_Left, SLValue const & a_Right, TSU32 a_u32Line)
            {
                // The same three cases as in Divide.
                SLType const Type = Common(a_Left, a_Right);
                if (Type.m_enuBase != EBase::Float)
                {
                    if (a_Left.m_enuKind == EKind::Const && a_Right.m_enuKind == EKind::Const)
                    {
                        SLValue const L = Convert(a_Left, Type), R = Convert(a_Right, Type);
                        TSF32         arr[16];
                        for (TSU32 i = 0; i < Type.Components(); ++i)
                        {
                            if (R.m_arrConst[i] == 0.0f)
                                Throw(a_u32Line, "division by zero");
                            // The remainder takes the sign of the left side: -7 % 3 is -1, which
                            // fits the division that cuts toward zero.
                            arr[i] = std::fmod(L.m_arrConst[i], R.m_arrConst[i]);
                        }
                        return Constant(Type, arr);
                    }
                    Throw(a_u32Line, "a run-time integer remainder cannot be lowered");
                }
                // x - y * trunc(x / y)
                SLValue const Quotient = Truncate(Divide(a_Left, a_Right, a_u32Line));
                // For 7.5 and 2 the quotient 3.75 is cut to 3, which leaves 7.5 - 6 = 1.5.
                return Apply(EShaderOp::Sub, {a_Left, Apply(EShaderOp::Mul, {a_Right, Quotient})});
            }

            SLValue BinaryOp(std::string const & a_strOp, SLValue const & a_Left, SLValue const & a_Right,
                             TSU32 a_u32Line)
            {
                // The operands have been lowered already; this picks the instruction, or the
                // folding, for one operator.
                if (a_strOp == "+")
                {
                    SLValue const Sum = Apply(EShaderOp::Add, {a_Left, a_Right});
                    // A run-time scalar plus a constant integer: kept for array
                    // indices, which take the constant into the register.
                    for (TSU32 i = 0; i < 2; ++i)
                    {
                        // Both orders are tried, so `i + 2` and `2 + i` are found. The entry is
                        // filed under the register of the sum and holds the register of i, the
                        // constant 2 and the code position, from which Subscript can see whether i
                        // was written since.
                        SLValue const & K = i == 0 ? a_Left : a_Right;
                        SLValue const & X = i == 0 ? a_Right : a_Left;
                        if (K.m_enuKind == EKind::Const && K.m_Type.IsScalar() && X.m_enuKind == EKind::Reg &&
                            X.m_Type.IsScalar() && Sum.m_enuKind == EKind::Reg &&
                            K.m_arrConst[0] == std::floor(K.m_arrConst[0]) && std::fabs(K.m_arrConst[0]) < 4096.0f)
                            m_mapAffine[Sum.m_arrRegs[0].m_u16Index] = {Select(X.m_arrRegs[0], {0}),
                                                                        static_cast<TSI32>(K.m_arrConst[0]),
                                                                        m_Program.m_arrCode.size()};
                    }
                    return Sum;
                }
                if (a_strOp == "-")
                    return Apply(EShaderOp::Sub, {a_Left, a_Right});
                if (a_strOp == "*")
                    return Apply(EShaderOp::Mul, {a_Left, a_Right});
                if (a_strOp == "/")
                    return Divide(a_Left, a_Right, a_u32Line);
                if (a_strOp == "%")
                    return Modulo(a_Left, a_Right, a_u32Line);
                if (a_strOp == "<")
                    return Compare(EShaderOp::Slt, a_Left, a_Right);
                // There is no instruction for "greater", so the operands change places: a > b is b
                // < a, and a <= b is b >= a.
                if (a_strOp == ">")
                    return Compare(EShaderOp::Slt, a_Right, a_Left);
                if (a_strOp == "<=")
                    return Compare(EShaderOp::Sge, a_Right, a_Left);
                if (a_strOp == ">=")
                    return Compare(EShaderOp::Sge, a_Left, a_Right);
                if (a_strOp == "==")
                    return Compare(EShaderOp::Seq, a_Left, a_Right);
                if (a_strOp == "!=")
                    return Compare(EShaderOp::Sne, a_Left, a_Right);
                if (a_strOp == "&&")
                {
                    // On values of 0 and 1 the product is "and". Both sides have been evaluated by
                    // now, so the right side is not skipped when the left is false.
                    SLValue Result          = Apply(EShaderOp::Mul, {Truth(a_Left), Truth(a_Right)});
                    Result.m_Type.m_enuBase = EBase::Bool;
                    return Result;
                }
                if (a_strOp == "||")
                {
                    // The larger of two values of 0 or 1 is "or".
                    SLValue Result          = Apply(EShaderOp::Max, {Truth(a_Left), Truth(a_Right)});
                    Result.m_Type.m_enuBase = EBase::Bool;
                    return Result;
                }
                // Bitwise operators: only on integers known while compiling.
                if (a_Left.m_enuKind == EKind::Const && a_Right.m_enuKind == EKind::Const && a_Left.m_Type.IsScalar() &&
                    a_Right.m_Type.IsScalar() && a_Left.m_Type.m_enuBase != EBase::Float &&
                    a_Right.m_Type.m_enuBase != EBase::Float)
                {
                    // Constants are kept as floats, so they go to integers for the bit operation
                    // and back again afterwards. Shifts outside 0 to 31 give 0.
                    TSI64 const l = static_cast<TSI64>(a_Left.m_arrConst[0]);
                    TSI64 const r = static_cast<TSI64>(a_Right.m_arrConst[0]);
                    TSI64       v = 0;
                    if (a_strOp == "&")
                        v = l & r;
                    else if (a_strOp == "|")
                        v = l | r;
                    else if (a_strOp == "^")
                        v = l ^ r;
                    else if (a_strOp == "<<")
                        v = r >= 0 && r < 32 ? static_cast<TSI64>(static_cast<TSI32>(static_cast<TSU32>(l) << r)) : 0;
                    else if (a_strOp == ">>")
                        v = r >= 0 && r < 32 ? (l >> r) : 0;
                    return Scalar(static_cast<TSF32>(v), EBase::Int);
                }
                Throw(a_u32Line, "operator '" + a_strOp + "' on run-time values cannot be lowered");
            }

            SLValue Unary(SLRef * a_pRef)
            {
                // Kept from before the operand is read, so that an error names the line of the
                // operator.
                TSU32 const u32Line = Current().m_u32Line;
                if (Current().m_enuKind == ELexKind::Punct)
                {
                    if (Accept("-"))
                    {
                        // A negated variable is a computed value; without this reset, `-x = 1`
                        // would assign to x.
                        if (a_pRef)
                            a_pRef->m_pVar = nullptr;
                        return Negate(Unary(nullptr));
                    }
                    if (Accept("+"))
                    {
                        if (a_pRef)
                            a_pRef->m_pVar = nullptr;
                        return Unary(nullptr);
                    }
                    if (Accept("!"))
                    {
                        if (a_pRef)
                            a_pRef->m_pVar = nullptr;
                        // !x is computed as x == 0, which gives a Bool for a number as well.
                        return Compare(EShaderOp::Seq, Unary(nullptr), Scalar(0.0f));
                    }
                    if (Is("++") || Is("--"))
                    {
                        bool const bUp = Is("++");
                        Advance();
                        SLRef   Ref;
                        SLValue Value = Unary(&Ref);
                        if (!Ref.m_pVar)
                            Throw(u32Line, "'++' and '--' need a variable");
                        // The 1 has the base Int, so an int variable stays an int and is not
                        // truncated on the way back.
                        Assign(Ref, Apply(bUp ? EShaderOp::Add : EShaderOp::Sub, {Value, Scalar(1.0f, EBase::Int)}));
                        if (a_pRef)
                            a_pRef->m_pVar = nullptr;
                        // The prefix form gives the variable's new value, read after the
                        // assignment.
                        return Read(Ref);
                    }
                    if (Accept("~"))
                        Throw(u32Line, "operator '~' cannot be lowered");
                    // A cast: (type) value.
                    if (Is("(") && IsTypeAt(m_uPos + 1) && !m_mapFunctions.count(At(m_uPos + 1).m_strText))
                    {
                        // A type after the bracket may also begin a constructor. In `(float3(1, 2,
                        // 3))` no closing bracket follows the type, so the cursor returns and
                        // Postfix reads it as a bracketed expression.
                        size_t const uSaved = m_uPos;
                        Advance();
                        SLType const Type = ParseType();
                        if (Accept(")"))
                        {
                            if (a_pRef)
                                a_pRef->m_pVar = nullptr;
                            SLValue const Value = Unary(nullptr);
                            return Cast(Value, Type, u32Line);
                        }
                        m_uPos = uSaved;
                    }
                }
                return Postfix(a_pRef);
            }

            SLValue Cast(SLValue const & a_Value, SLType const & a_Type, TSU32 a_u32Line)
            {
                // Between types that are not numeric, a cast is accepted only when it changes
                // nothing.
                if (!a_Type.IsNumeric() || !a_Value.m_Type.IsNumeric())
                {
                    if (a_Type.m_enuBase == a_Value.m_Type.m_enuBase &&
                        a_Type.m_strStruct == a_Value.m_Type.m_strStruct)
                        return a_Value;
                    Throw(a_u32Line, "this cast cannot be lowered");
                }
                // A cast may also shorten a vector or spread a scalar.
                SLValue Value = a_Value;
                if (!a_Value.m_Type.IsScalar() && !a_Type.m_bMatrix && !a_Value.m_Type.m_bMatrix &&
                    a_Type.m_u32Cols < a_Value.m_Type.m_u32Cols)
                    Value.m_Type.m_u32Cols = a_Type.m_u32Cols;
                return Convert(Value, a_Type);
            }

            SLValue Postfix(SLRef * a_pRef)
            {
                SLValue Value = Primary(a_pRef);
                // Applies members, subscripts and ++ or -- from left to right, each to the value
                // the one before it left.
                for (;;)
                {
                    TSU32 const u32Line = Current().m_u32Line;
                    if (Accept("."))
                    {
                        std::string const strMember = Name();
                        if (Value.m_enuKind == EKind::Struct)
                        {
                            SLValue * pField = Value.Field(strMember);
                            if (!pField)
                                Throw(u32Line,
                                      "'" + strMember + "' is not a field of '" + Value.m_Type.m_strStruct + "'");
                            // The place grows along with the value. Once components have been
                            // selected there is no field below them.
                            if (a_pRef && a_pRef->m_pVar && a_pRef->m_arrComps.empty())
                                a_pRef->m_arrPath.push_back(strMember);
                            // Copied first because pField points into Value, which the next line
                            // overwrites.
                            SLValue const Field = *pField;
                            Value               = Field;
                            continue;
                        }
                        std::vector<TSU32> arrComps;
                        // One to four component letters on a scalar or vector. Matrix members are
                        // not lowered, so they are refused here.
                        bool               bValid = strMember.size() <= 4 && !Value.m_Type.m_bMatrix;
                        for (char const c : strMember)
                        {
                            char const * pcXyzw = std::strchr("xyzw", c);
                            char const * pcRgba = std::strchr("rgba", c);
                            if (!pcXyzw && !pcRgba)
                                bValid = false;
                            else
                                arrComps.push_back(static_cast<TSU32>(pcXyzw ? pcXyzw - "xyzw" : pcRgba - "rgba"));
                        }
                        if (!bValid)
                            Throw(u32Line, "'." + strMember + "' cannot be lowered");
                        if (a_pRef && a_pRef->m_pVar)
                        {
                            if (!a_pRef->m_arrComps.empty())
                            {
                                // A swizzle of a swizzle is translated back to components of the
                                // variable. For `v.zyx.x` the earlier list is {2, 1, 0} and the
                                // new one {0}, so the place becomes {2}, which is v.z.
                                std::vector<TSU32> arrNested;
                                for (TSU32 const u : arrComps)
                                {
                                    if (u >= a_pRef->m_arrComps.size())
                                        Throw(u32Line, "the swizzle reads past the value's components");
                                    arrNested.push_back(a_pRef->m_arrComps[u]);
                                }
                                arrComps           = arrNested;
                                // Read from the variable itself, because the translated components
                                // count from it and not from the value already swizzled.
                                Value              = Swizzle(*Slot(*a_pRef), arrComps);
                                a_pRef->m_arrComps = arrComps;
                                continue;
                            }
                            a_pRef->m_arrComps = arrComps;
                        }
                        Value = Swizzle(Value, arrComps);
                        continue;
                    }
                    if (Accept("["))
                    {
                        SLValue const Index = Expression();
                        Expect("]");
                        // A subscripted value is not a place, so assigning to `v[0]` is reported
                        // as an error by Assignment.
                        if (a_pRef)
                            a_pRef->m_pVar = nullptr;
                        Value = Subscript(Value, Index, u32Line);
                        continue;
                    }
                    if (Is("++") || Is("--"))
                    {
                        bool const bUp = Is("++");
                        Advance();
                        if (!a_pRef || !a_pRef->m_pVar)
                            Throw(u32Line, "'++' and '--' need a variable");
                        // The old value must be copied before the variable changes, because a
                        // write in place would alter the registers Value refers to.
                        SLValue const Old = Bindable(Own(Value));
                        Assign(*a_pRef,
                               Apply(bUp ? EShaderOp::Add : EShaderOp::Sub, {Value, Scalar(1.0f, EBase::Int)}));
                        a_pRef->m_pVar = nullptr;
                        Release(Old);
                        // The postfix form gives the value from before the change, and it is not a
                        // place to assign to.
                        Value = Old;
                        continue;
                    }
                    return Value;
                }
            }

            SLValue Subscript(SLValue const & a_Value, SLValue const & a_Index, TSU32 a_u32Line)
            {
                // Four cases: a uniform array by constant or by run-time index, a row of a matrix,
                // and a component of a vector.
                if (!a_Index.m_Type.IsScalar())
                    Throw(a_u32Line, "an index must be a scalar");
                if (a_Value.m_enuKind == EKind::Array)
                {
                    SLValue Element;
                    Element.m_Type = a_Value.m_Element;
                    if (a_Index.m_enuKind == EKind::Const)
                    {
                        TSI64 const i64Index = static_cast<TSI64>(a_Index.m_arrConst[0]);
                        // A constant index is checked here against the element count that came
                        // from the constant table.
                        if (i64Index < 0 || i64Index >= static_cast<TSI64>(a_Value.m_u32Count))
                            Throw(a_u32Line, "array index " + std::to_string(i64Index) + " out of range");
                        if (a_Value.m_Element.m_enuBase == EBase::Sampler)
                        {
                            Element.m_enuKind   = EKind::Sampler;
                            // Samplers of an array have consecutive registers, so the index is
                            // added to the first one.
                            Element.m_u8Sampler = static_cast<TSU8>(a_Value.m_u8Sampler + i64Index);
                            return Element;
                        }
                        Element.m_enuKind  = EKind::Reg;
                        Element.m_bColumns = a_Value.m_bElementColumns;
                        // Element 2 of an array with 3 registers per element that begins at
                        // register 10 reads the registers 16, 17 and 18.
                        for (TSU32 r = 0; r < a_Value.m_u32Stride; ++r)
                        {
                            SShaderOperand Reg = a_Value.m_Base;
                            Reg.m_u16Index = static_cast<TSU16>(Reg.m_u16Index + i64Index * a_Value.m_u32Stride + r);
                            Element.m_arrRegs.push_back(Reg);
                        }
                        return Element;
                    }
                    // The sampler is a number inside the instruction, so it must be known while
                    // compiling.
                    if (a_Value.m_Element.m_enuBase == EBase::Sampler)
                        Throw(a_u32Line, "a sampler array needs a constant index");
                    if (m_bPixel)
                        Throw(a_u32Line, "a run-time index into a uniform array cannot be lowered in a pixel shader");
                    // a0 holds the element's first register from the array's
                    // start; a constant part of the index moves the register.
                    SLValue Index  = Convert(a_Index, Numeric(EBase::Float, 1));
                    TSI32   iShift = 0;
                    if (Index.m_enuKind == EKind::Reg && Index.m_arrRegs[0].m_u8File == EShaderFile_Temp &&
                        !Index.m_arrRegs[0].m_bNegate && !Index.m_arrRegs[0].m_bAbsolute)
                    {
                        // The index may be a sum such as i + 2. Then a0 is loaded from i alone and
                        // the constant goes into the register number, so `a[i]`, `a[i + 1]` and
                        // `a[i + 2]` can share one load. Once i has been written since the sum,
                        // its register no longer holds the value the sum was made from.
                        auto const itAffine = m_mapAffine.find(Index.m_arrRegs[0].m_u16Index);
                        if (itAffine != m_mapAffine.end() &&
                            Unwritten(itAffine->second.m_Source, itAffine->second.m_uAt))
                        {
                            // The register number is unsigned and limited, so the shifted start
                            // has to stay at 0 or above and the element has to end within the
                            // range. Otherwise the sum itself is used as the index.
                            TSI64 const i64Base =
                                static_cast<TSI64>(a_Value.m_Base.m_u16Index) +
                                static_cast<TSI64>(itAffine->second.m_iConstant) * a_Value.m_u32Stride;
                            if (i64Base >= 0 && i64Base + a_Value.m_u32Stride <= 4095)
                            {
                                // With 3 registers per element, i + 2 gives a shift of 6 registers
                                // while a0 holds i * 3.
                                iShift = itAffine->second.m_iConstant * static_cast<TSI32>(a_Value.m_u32Stride);
                                Index.m_arrRegs = {itAffine->second.m_Source};
                            }
                        }
                    }
                    SLValue const Offset =
                        Apply(EShaderOp::Mul, {Index, Scalar(static_cast<TSF32>(a_Value.m_u32Stride))});
                    // a0 counts registers and not elements, so the index has been multiplied by
                    // the stride. Its first component is loaded.
                    SShaderOperand const Source = Select(Src(Offset), {0});
                    // The address register still holding this index is not loaded again.
                    bool const bLoaded =
                        m_bA0 && Same(m_A0, Source) && Unwritten(Source, m_uA0At) && StraightSince(m_uA0At);
                    // Offset is a new temporary for each subscript with a stride above 1, so the
                    // test finds a match just where the product was dropped for a stride of 1.
                    // Equal loads with other strides are removed by Simplify, once the equal
                    // products have been merged.
                    if (!bLoaded)
                    {
                        SShaderOperand Address;
                        Address.m_u8File    = EShaderFile_Address;
                        // Only a0.x is loaded, and the reads below use component 0 of it.
                        Address.m_u8Swizzle = 1;
                        Emit(EShaderOp::Mova, Address, Source);
                        m_bA0   = true;
                        m_A0    = Source;
                        // The position after the load. Unwritten and StraightSince look at the
                        // code from here on to decide whether a0 can still be trusted to match the
                        // source.
                        m_uA0At = m_Program.m_arrCode.size();
                    }
                    Element.m_enuKind  = EKind::Reg;
                    Element.m_bColumns = a_Value.m_bElementColumns;
                    for (TSU32 r = 0; r < a_Value.m_u32Stride; ++r)
                    {
                        // Each register of the element is read as base plus shift plus r, with a0
                        // added by the machine.
                        SShaderOperand Reg = a_Value.m_Base;
                        Reg.m_u16Index     = static_cast<TSU16>(Reg.m_u16Index + iShift + static_cast<TSI32>(r));
                        Reg.m_bRelative    = true;
                        Reg.m_u8RelComp    = 0;
                        Element.m_arrRegs.push_back(Reg);
                    }
                    // Read it now, before another index moves a0.
                    return Own(Element);
                }
                // Vectors and matrices are not in indexable registers here, so their index must be
                // constant.
                if (a_Index.m_enuKind != EKind::Const)
                    Throw(a_u32Line, "a run-time index into a vector or matrix cannot be lowered");
                TSI64 const    i64Index = static_cast<TSI64>(a_Index.m_arrConst[0]);
                SLType const & Type     = a_Value.m_Type;
                if (Type.m_bMatrix)
                {
                    // One index on a matrix picks a row, whatever its layout in the registers:
                    // m[1] of a float4x3 is a float3.
                    if (i64Index < 0 || i64Index >= static_cast<TSI64>(Type.m_u32Rows))
                        Throw(a_u32Line, "row index out of range");
                    SLValue const Matrix = Rows(a_Value);
                    return MatrixReg(Matrix, static_cast<TSU32>(i64Index), Type.m_u32Cols);
                }
                if (Type.IsNumeric())
                {
                    if (i64Index < 0 || i64Index >= static_cast<TSI64>(Type.m_u32Cols))
                        Throw(a_u32Line, "component index out of range");
                    return Component(a_Value, static_cast<TSU32>(i64Index));
                }
                Throw(a_u32Line, "this value cannot be indexed");
            }

            std::vector<SLValue> Arguments(std::vector<SLRef> * a_parrRefs = nullptr)
            {
                // The references run parallel to the arguments: entry i of both lists belongs to
                // argument i, and the variable is null where the argument is not a plain place.
                std::vector<SLValue> arrArgs;
                Expect("(");
                if (Accept(")"))
                    return arrArgs;
                do
                {
                    SLRef Ref;
                    arrArgs.push_back(Assignment(a_parrRefs ? &Ref : nullptr));
                    if (a_parrRefs)
                        a_parrRefs->push_back(Ref);
                } while (Accept(","));
                Expect(")");
                return arrArgs;
            }

            // An assignment expression that also reports the place it names.
            SLValue Assignment(SLRef * a_pRef)
            {
                // Without a reference to fill, an argument is an ordinary assignment expression.
                // With one, an assignment is refused, because its place and its value could not
                // both be handed on.
                if (!a_pRef)
                    return Assignment();
                SLValue Value = Conditional(a_pRef);
                if (Current().m_enuKind == ELexKind::Punct && IsAssignOp(Current().m_strText))
                    Fail("an assignment cannot be an argument");
                return Value;
            }

            SLValue Construct(SLType const & a_Type, std::vector<SLValue> const & a_arrArgs, TSU32 a_u32Line)
            {
                if (!a_Type.IsNumeric())
                    Throw(a_u32Line, "this constructor cannot be lowered");
                // A single scalar fills the whole type, so float3(0) is allowed although it brings
                // one component and not three.
                if (a_arrArgs.size() == 1 && a_arrArgs[0].m_Type.IsScalar())
                    return Convert(a_arrArgs[0], a_Type);
                // The components of every argument in order.
                std::vector<std::pair<SLValue, TSU32>> arrComps; // a value and its component
                for (SLValue const & Arg : a_arrArgs)
                {
                    if (!Arg.m_Type.IsNumeric())
                        Throw(a_u32Line, "a constructor takes numeric values");
                    SLValue const Rowed   = Rows(Arg);
                    TSU32 const   u32Rows = Arg.m_Type.m_bMatrix ? Arg.m_Type.m_u32Rows : 1;
                    for (TSU32 r = 0; r < u32Rows; ++r)
                    {
                        SLValue const Row = Arg.m_Type.m_bMatrix ? MatrixReg(Rowed, r, Arg.m_Type.m_u32Cols) : Rowed;
                        for (TSU32 c = 0; c < Row.m_Type.m_u32Cols; ++c)
                            arrComps.emplace_back(Row, c);
                    }
                }
                // Otherwise the count has to match exactly: float4(v.xy, 1) brings 3 of 4
                // components and is an error.
                if (arrComps.size() != a_Type.Components())
                    Throw(a_u32Line, "the constructor needs " + std::to_string(a_Type.Components()) +
                                         " components, not " + std::to_string(arrComps.size()));
                bool bConst = true;
                for (auto const & C : arrComps)
                    bConst = bConst && C.first.m_enuKind == EKind::Const;
                // Stays a constant when every component is one, so a constructor of constants
                // needs no moves.
                if (bConst)
                {
                    TSF32 arr[16];
                    for (size_t i = 0; i < arrComps.size(); ++i)
                    {
                        SLValue const Converted =
                            Convert(Component(arrComps[i].first, arrComps[i].second), Numeric(a_Type.m_enuBase, 1));
                        arr[i] = Converted.m_arrConst[0];
                    }
                    return Constant(a_Type, arr);
                }
                SLValue     Result  = NewValue(a_Type);
                // The components are taken row by row: entry r * columns + c of the list goes to
                // row r, component c.
                TSU32 const u32Cols = a_Type.m_u32Cols;
                for (TSU32 r = 0; r < Result.m_arrRegs.size(); ++r)
                {
                    // Runs of components from one value take one move.
                    TSU32 c = 0;
                    while (c < u32Cols)
                    {
                        auto const & First  = arrComps[r * u32Cols + c];
                        // For float4(v.xyz, 1) the first run takes three components of v in one
                        // move with the mask 7, and the literal follows in a second move with the
                        // mask 8. A run ends at the row's last column, because the next component
                        // goes to another register.
                        TSU32        u32Run = 1;
                        while (c + u32Run < u32Cols &&
                               arrComps[r * u32Cols + c + u32Run].first.m_enuKind == First.first.m_enuKind &&
                               First.first.m_enuKind == EKind::Reg &&
                               Same(arrComps[r * u32Cols + c + u32Run].first.m_arrRegs[0], First.first.m_arrRegs[0]))
                            ++u32Run;
                        SShaderOperand Source =
                            First.first.m_enuKind == EKind::Const
                                ? Src(Convert(Component(First.first, First.second), Numeric(a_Type.m_enuBase, 1)))
                                : Src(First.first);
                        TSU32 arrComp[4] = {0, 0, 0, 0};
                        TSU8  u8Mask     = 0;
                        for (TSU32 k = 0; k < u32Run; ++k)
                        {
                            TSU32 const u32From = First.first.m_enuKind == EKind::Const
                                                      ? 0
                                                      : Comp(Source, arrComps[r * u32Cols + c + k].second);
                            arrComp[c + k]      = u32From;
                            u8Mask              = static_cast<TSU8>(u8Mask | 1u << (c + k));
                        }
                        if (First.first.m_enuKind == EKind::Const)
                            for (TSU32 k = 0; k < u32Run; ++k)
                                arrComp[c + k] = Comp(Source, 0);
                        // Each written position has its source component by now; positions outside
                        // the mask read x and have no effect.
                        Source.m_u8Swizzle = SwizzleOf(arrComp[0], arrComp[1], arrComp[2], arrComp[3]);
                        Emit(EShaderOp::Mov, Dst(Result.m_arrRegs[r].m_u16Index, u8Mask), Source);
                        c += u32Run;
                    }
                }
                return Result;
            }

            SLValue Primary(SLRef * a_pRef)
            {
                // A copy of the token, since the cursor moves on while its text is still needed.
                SLexToken const Token   = Current();
                TSU32 const     u32Line = Token.m_u32Line;
                if (Token.m_enuKind == ELexKind::Number)
                {
                    Advance();
                    // Integers and floats differ from here on: 7 / 2 is divided as integers and
                    // 7.0 / 2 is not.
                    if (Token.m_bInteger)
                        return Scalar(static_cast<TSF32>(Token.m_i64Value), EBase::Int);
                    std::string strNumber = Token.m_strText;
                    while (!strNumber.empty() && std::strchr("fFhHlL", strNumber.back()))
                        strNumber.pop_back();
                    return Scalar(std::strtof(strNumber.c_str(), nullptr));
                }
                if (Accept("("))
                {
                    SLValue const Value = Expression();
                    Expect(")");
                    // An expression in brackets gives a value and not a place, even for a single
                    // variable.
                    if (a_pRef)
                        a_pRef->m_pVar = nullptr;
                    return Value;
                }
                if (Token.m_enuKind != ELexKind::Ident)
                    Throw(u32Line, "syntax error: unexpected '" + Token.m_strText + "'");
                if (Token.m_strText == "true" || Token.m_strText == "false")
                {
                    Advance();
                    return Scalar(Token.m_strText == "true" ? 1.0f : 0.0f, EBase::Bool);
                }
                // A structure's name is left out because structures have no constructor form; it
                // goes on as an ordinary name.
                if (IsTypeAt(m_uPos) && !m_mapStructs.count(Token.m_strText))
                {
                    SLType const Type = ParseType();
                    return Construct(Type, Arguments(), u32Line);
                }
                Advance();
                std::string const & strName = Token.m_strText;
                if (Is("("))
                {
                    // A function of the shader comes before an intrinsic of the same name, and a
                    // variable of that name hides the function.
                    if (m_mapFunctions.count(strName) && !FindVar(strName))
                    {
                        std::vector<SLRef>         arrRefs;
                        std::vector<SLValue> const arrArgs = Arguments(&arrRefs);
                        return Call(strName, arrArgs, arrRefs, u32Line);
                    }
                    std::vector<SLRef>         arrRefs;
                    std::vector<SLValue> const arrArgs = Arguments(&arrRefs);
                    return Intrinsic(strName, arrArgs, arrRefs, u32Line);
                }
                // Reports the variable as the place and gives back its present value; Postfix may
                // narrow both.
                if (SVar * pVar = FindVar(strName))
                {
                    if (a_pRef)
                        a_pRef->m_pVar = pVar;
                    return pVar->m_Value;
                }
                return Uniform(strName, u32Line);
            }

            SLValue Uniform(std::string const & a_strName, TSU32 a_u32Line)
            {
                // Reached when no local and no static already lowered has the name, so this is a
                // uniform or the first read of a static.
                auto const itGlobal = m_mapGlobals.find(a_strName);
                if (itGlobal == m_mapGlobals.end())
                    Throw(a_u32Line, "undeclared identifier '" + a_strName + "'");
                SGlobal const & Global = itGlobal->second;
                if (Global.m_bStatic)
                {
                    // A static global: its initializer once, then a variable.
                    if (Global.m_u32Elements)
                        Throw(a_u32Line, "static arrays cannot be lowered");
                    SVar Var;
                    Var.m_u32Depth = 0;
                    if (Global.m_uInit && Global.m_uInit != Global.m_uInitEnd)
                    {
                        // The initializer would be computed only by the lanes in the branch, while
                        // the code after it expects the variable to hold for all of them.
                        if (m_u32Depth > 0)
                            Throw(a_u32Line, "a static global first read under a run-time condition cannot be lowered");
                        size_t const uSaved = m_uPos;
                        m_uPos              = Global.m_uInit;
                        // An empty frame on top, so that the initializer cannot see the locals of
                        // the function that happens to read the global first.
                        m_arrFrames.emplace_back();
                        Frame().m_arrScopes.emplace_back();
                        SLValue const Value = Convert(Assignment(), Global.m_Type);
                        m_arrFrames.pop_back();
                        m_uPos      = uSaved;
                        Var.m_Value = Bindable(Value);
                    }
                    else
                        Var.m_Value = Zero(Global.m_Type);
                    // Stored so that FindVar finds it from now on. The initializer is thus lowered
                    // once, and later writes to the global are kept.
                    return (m_mapStatics[a_strName] = Var).m_Value;
                }
                // The registers come from the constant table and not from the source. A name
                // missing from it has no register to read.
                SShaderConstant const * pConstant = nullptr;
                for (SShaderConstant const & Constant : m_arrConstants)
                    if (Constant.m_strName == a_strName)
                        pConstant = &Constant;
                if (!pConstant)
                    Throw(a_u32Line, "'" + a_strName + "' cannot be read here");
                SLType const & Type = Global.m_Type;
                SLValue        Value;
                Value.m_Type = Type;
                if (Type.m_enuBase == EBase::Sampler)
                {
                    if (Global.m_u32Elements)
                    {
                        Value.m_enuKind   = EKind::Array;
                        Value.m_Element   = Type;
                        // For samplers, the register count is the number of elements.
                        Value.m_u32Count  = pConstant->m_u16RegisterCount;
                        Value.m_u8Sampler = static_cast<TSU8>(pConstant->m_u16RegisterIndex);
                        return Value;
                    }
                    Value.m_enuKind   = EKind::Sampler;
                    Value.m_u8Sampler = static_cast<TSU8>(pConstant->m_u16RegisterIndex);
                    return Value;
                }
                if (!Type.IsNumeric())
                    Throw(a_u32Line, "'" + a_strName + "' cannot be lowered");
                SShaderOperand Base;
                // The file follows the register set in the table, so a bool or int uniform can be
                // read from its own kind of register or from the float constants.
                Base.m_u8File         = pConstant->m_u16RegisterSet == EShaderRegisterSet_Bool   ? EShaderFile_Bool
                                        : pConstant->m_u16RegisterSet == EShaderRegisterSet_Int4 ? EShaderFile_Int
                                                                                                 : EShaderFile_Const;
                Base.m_u16Index       = pConstant->m_u16RegisterIndex;
                bool const  bRowMajor = Global.m_Type.m_strStruct == "row_major";
                bool const  bColumns  = Type.m_bMatrix && !bRowMajor;
                // Registers for one element. By columns a float4x3 takes 3, one for each column;
                // by rows it takes 4.
                TSU32 const u32Stride = !Type.m_bMatrix ? 1 : bColumns ? Type.m_u32Cols : Type.m_u32Rows;
                SLType      Element   = Type;
                // Removes the layout marker, which the overload choice in Call would otherwise
                // count as a difference between two equal matrix types.
                Element.m_strStruct.clear();
                if (Base.m_u8File == EShaderFile_Bool && (Type.m_u32Cols > 1 || Type.m_bMatrix))
                    Throw(a_u32Line, "bool vectors in bool registers cannot be lowered");
                // The table knows the elements, whatever expression sized the array.
                TSU32 const u32Elements =
                    Global.m_u32Elements ? pConstant->m_u16RegisterCount / std::max<TSU32>(1, u32Stride) : 0;
                // With 60 registers and a stride of 3 the array has 20 elements. For something
                // that is not an array the count is 0 and the plain registers are used below.
                if (u32Elements)
                {
                    Value.m_enuKind         = EKind::Array;
                    Value.m_Base            = Base;
                    Value.m_u32Count        = u32Elements;
                    Value.m_u32Stride       = u32Stride;
                    Value.m_Element         = Element;
                    Value.m_bElementColumns = bColumns;
                    return Value;
                }
                Value.m_enuKind  = EKind::Reg;
                Value.m_Type     = Element;
                Value.m_bColumns = bColumns;
                for (TSU32 r = 0; r < u32Stride; ++r)
                {
                    // No code is emitted. The value names the constant registers themselves, and
                    // instructions read them directly.
                    SShaderOperand Reg = Base;
                    Reg.m_u16Index     = static_cast<TSU16>(Base.m_u16Index + r);
                    Value.m_arrRegs.push_back(Reg);
                }
                return Value;
            }

            // --- intrinsics ---

            void Arity(std::string const & a_strName, std::vector<SLValue> const & a_arrArgs, size_t a_uCount,
                       TSU32 a_u32Line)
            {
                // Samplers pass this check, because the intrinsics that take numbers fail later in
                // Convert when they are given one.
                if (a_arrArgs.size() != a_uCount)
                    Throw(a_u32Line, "'" + a_strName + "' takes " + std::to_string(a_uCount) + " argument(s)");
                for (SLValue const & Arg : a_arrArgs)
                    if (Arg.m_enuKind != EKind::Sampler && !Arg.m_Type.IsNumeric())
                        Throw(a_u32Line, "'" + a_strName + "' takes numeric values");
            }

            SLValue Floats(SLValue const & a_Value)
            {
                // Changes the label and not the registers, so int arguments of an intrinsic cost
                // nothing.
                SLType Type    = a_Value.m_Type;
                Type.m_enuBase = EBase::Float;
                return Convert(a_Value, Type);
            }

            SLValue Texture(std::string const & a_strName, std::vector<SLValue> const & a_arrArgs, TSU32 a_u32Line)
            {
                if (a_arrArgs.empty() || a_arrArgs[0].m_enuKind != EKind::Sampler)
                    Throw(a_u32Line, "'" + a_strName + "' takes a sampler first");
                // The name is taken apart behind "tex": "tex2Dlod" leaves "2Dlod", then "lod". The
                // first part gives the kind and the number of coordinates, the rest the
                // instruction.
                std::string strSuffix = a_strName.substr(3);
                TSU8        u8Kind    = 0;
                TSU32       u32Coords = 2;
                if (strSuffix.compare(0, 2, "1D") == 0)
                {
                    u32Coords = 1;
                    strSuffix = strSuffix.substr(2);
                }
                else if (strSuffix.compare(0, 2, "2D") == 0)
                    strSuffix = strSuffix.substr(2);
                else if (strSuffix.compare(0, 2, "3D") == 0)
                {
                    u8Kind    = 2;
                    u32Coords = 3;
                    strSuffix = strSuffix.substr(2);
                }
                else if (strSuffix.compare(0, 4, "CUBE") == 0)
                {
                    // The kinds use the same numbers as TypeName gives its samplers: 1 for cube, 2
                    // for 3D and 0 for the others.
                    u8Kind    = 1;
                    u32Coords = 3;
                    strSuffix = strSuffix.substr(4);
                }
                EShaderOp enuOp = EShaderOp::Texld;
                // The sampler and the coordinates; the grad form adds the two derivatives.
                size_t    uArgs = 2;
                if (strSuffix == "lod")
                    enuOp = EShaderOp::Texldl;
                else if (strSuffix == "bias")
                    enuOp = EShaderOp::Texldb;
                else if (strSuffix == "proj")
                    enuOp = EShaderOp::Texldp;
                else if (strSuffix == "grad")
                {
                    enuOp = EShaderOp::Texldd;
                    uArgs = 4;
                }
                else if (!strSuffix.empty())
                    Throw(a_u32Line, "'" + a_strName + "' cannot be lowered");
                if (a_arrArgs.size() != uArgs)
                    Throw(a_u32Line, "'" + a_strName + "' takes " + std::to_string(uArgs) + " arguments");
                // These three read an extra number from the fourth coordinate: the level, the bias
                // or the divisor. They need a float4 even for a 2D texture.
                bool const bFour =
                    enuOp == EShaderOp::Texldl || enuOp == EShaderOp::Texldb || enuOp == EShaderOp::Texldp;
                TSU32 const u32Need = bFour ? 4 : u32Coords;
                SLValue     Coord   = Floats(a_arrArgs[1]);
                if (!Coord.m_Type.IsNumeric() || Coord.m_Type.m_bMatrix || Coord.m_Type.m_u32Cols < u32Need)
                {
                    if (!(Coord.m_Type.IsScalar() && u32Need == 1))
                        Throw(a_u32Line, "'" + a_strName + "' needs " + std::to_string(u32Need) + " coordinates");
                }
                // A 1D lookup reads a 2D texture's first row.
                if (u32Coords == 1 && !bFour)
                    Coord = Construct(Numeric(EBase::Float, 2),
                                      {Convert(Coord, Numeric(EBase::Float, 1)), Scalar(0.0f)}, a_u32Line);
                // A lookup delivers four components whatever the texture holds; the shader selects
                // from them afterwards.
                SLValue        Result    = NewValue(Numeric(EBase::Float, 4));
                SShaderOperand arrSrc[3] = {Src(Coord), {}, {}};
                if (enuOp == EShaderOp::Texldd)
                {
                    arrSrc[1] = Src(Floats(a_arrArgs[2]));
                    arrSrc[2] = Src(Floats(a_arrArgs[3]));
                }
                Emit(enuOp, Dst(Result.m_arrRegs[0].m_u16Index), arrSrc[0], arrSrc[1], arrSrc[2]);
                // Sampler and kind are fields of the instruction and not operands. Match in
                // Simplify does not compare them, which is one reason lookups are not merged
                // there.
                m_Program.m_arrCode.back().m_u8Sampler = a_arrArgs[0].m_u8Sampler;
                m_Program.m_arrCode.back().m_u8TexKind = u8Kind;
                return Result;
            }

            SLValue Length(SLValue const & a_Value)
            {
                // sqrt(d) as 1 / rsq(d).
                SLValue const D = Dot(a_Value, a_Value);
                // The sqrt intrinsic is built the same way; there is no square root instruction in
                // use here.
                return PerComponent(EShaderOp::Rcp, PerComponent(EShaderOp::Rsq, D));
            }

            SLValue Normalize(SLValue const & a_Value, TSU32 a_u32Line)
            {
                SLValue const V = Floats(a_Value);
                if (V.m_Type.m_bMatrix || V.m_Type.IsScalar())
                    Throw(a_u32Line, "normalize takes a vector");
                // The machine's nrm works on three components, so float3 gets the one instruction.
                if (V.m_Type.m_u32Cols == 3)
                {
                    SLValue Result = NewValue(V.m_Type);
                    Emit(EShaderOp::Nrm, Dst(Result.m_arrRegs[0].m_u16Index, 7), Src(V));
                    return Result;
                }
                // Other lengths are multiplied by the reciprocal square root of the dot product
                // with themselves.
                SLValue const Factor = PerComponent(EShaderOp::Rsq, Dot(V, V));
                return Apply(EShaderOp::Mul, {V, Factor});
            }

            SLValue Intrinsic(std::string const & a_strName, std::vector<SLValue> const & a,
                              std::vector<SLRef> const & a_arrRefs, TSU32 a_u32Line)
            {
                // A plain chain of name tests, with the error for unknown names at the end. Most
                // branches check the argument count first, since they index into a without looking
                // at its size.
                std::string const & n    = a_strName;
                auto const          Need = [&](size_t a_u) { Arity(n, a, a_u, a_u32Line); };
                if (n.compare(0, 3, "tex") == 0)
                    return Texture(n, a, a_u32Line);
                if (n == "abs")
                {
                    Need(1);
                    return Absolute(a[0]);
                }
                if (n == "saturate")
                {
                    Need(1);
                    // A move with the saturate modifier, which limits each component to 0 to 1.
                    // Forward can later fold it into the instruction that computed the value.
                    return Apply(EShaderOp::Mov, {Floats(a[0])}, EBase::Void, true);
                }
                if (n == "min" || n == "max")
                {
                    Need(2);
                    return Apply(n == "min" ? EShaderOp::Min : EShaderOp::Max, {a[0], a[1]});
                }
                if (n == "clamp")
                {
                    Need(3);
                    // The upper limit is applied last, so it wins when the lower limit is larger.
                    return Apply(EShaderOp::Min, {Apply(EShaderOp::Max, {a[0], a[1]}), a[2]});
                }
                if (n == "lerp")
                {
                    Need(3);
                    // a + t (b - a): lrp t, b, a.
                    return Apply(EShaderOp::Lrp, {Floats(a[2]), Floats(a[1]), Floats(a[0])});
                }
                if (n == "dot")
                {
                    Need(2);
                    return Dot(Floats(a[0]), Floats(a[1]));
                }
                if (n == "mul")
                {
                    Need(2);
                    return Multiply(Floats(a[0]), Floats(a[1]));
                }
                if (n == "cross")
                {
                    Need(2);
                    // Longer vectors are cut to three components; shorter ones are an error in
                    // Convert.
                    SLValue const L = Convert(a[0], Numeric(EBase::Float, 3)),
                                  R = Convert(a[1], Numeric(EBase::Float, 3));
                    SLValue Result  = NewValue(Numeric(EBase::Float, 3));
                    Emit(EShaderOp::Crs, Dst(Result.m_arrRegs[0].m_u16Index, 7), Src(L), Src(R));
                    return Result;
                }
                if (n == "normalize")
                {
                    Need(1);
                    return Normalize(a[0], a_u32Line);
                }
                if (n == "length")
                {
                    Need(1);
                    return Length(Floats(a[0]));
                }
                if (n == "distance")
                {
                    Need(2);
                    return Length(Apply(EShaderOp::Sub, {Floats(a[0]), Floats(a[1])}));
                }
                if (n == "rsqrt" || n == "rcp" || n == "exp2" || n == "log2")
                {
                    Need(1);
                    return PerComponent(n == "rsqrt"  ? EShaderOp::Rsq
                                        : n == "rcp"  ? EShaderOp::Rcp
                                        : n == "exp2" ? EShaderOp::Exp
                                                      : EShaderOp::Log,
                                        Floats(a[0]));
                }
                if (n == "sqrt")
                {
                    Need(1);
                    return PerComponent(EShaderOp::Rcp, PerComponent(EShaderOp::Rsq, Floats(a[0])));
                }
                if (n == "exp")
                {
                    Need(1);
                    // exp is base 2 on the machine, so e^x is taken as 2^(x * log2(e)), with
                    // log2(e) = 1.4427.
                    return PerComponent(EShaderOp::Exp, Apply(EShaderOp::Mul, {Floats(a[0]), Scalar(1.44269504f)}));
                }
                if (n == "log" || n == "log10")
                {
                    Need(1);
                    // log is base 2 as well. Multiplying by ln 2 = 0.6931 gives the natural
                    // logarithm and by log10 2 = 0.3010 the decimal one: for 8 the machine gives
                    // 3, and 3 * 0.3010 is 0.903.
                    return Apply(EShaderOp::Mul, {PerComponent(EShaderOp::Log, Floats(a[0])),
                                                  Scalar(n == "log" ? 0.693147181f : 0.301029996f)});
                }
                if (n == "pow")
                {
                    Need(2);
                    SLValue const Exponent = Floats(a[1]);
                    return PerComponent(EShaderOp::Pow, Floats(a[0]), &Exponent);
                }
                if (n == "frac")
                {
                    Need(1);
                    return Apply(EShaderOp::Frc, {Floats(a[0])});
                }
                if (n == "floor")
                {
                    Need(1);
                    return Apply(EShaderOp::Floor, {Floats(a[0])});
                }
                if (n == "ceil")
                {
                    Need(1);
                    // ceil is floor mirrored: 2.3 becomes -2.3, floor gives -3 and the sign change
                    // gives 3.
                    return Negate(Apply(EShaderOp::Floor, {Negate(Floats(a[0]))}));
                }
                if (n == "round")
                {
                    Need(1);
                    // Halves go up: 2.5 gives 3 and -2.5 gives -2.
                    return Apply(EShaderOp::Floor, {Apply(EShaderOp::Add, {Floats(a[0]), Scalar(0.5f)})});
                }
                if (n == "trunc")
                {
                    Need(1);
                    return Truncate(Floats(a[0]));
                }
                if (n == "sign")
                {
                    Need(1);
                    return Apply(EShaderOp::Sgn, {a[0]});
                }
                if (n == "step")
                {
                    Need(2);
                    // step(edge, x) is x >= edge, so the arguments are swapped. The result is
                    // labelled as a float because the intrinsic returns 0.0 or 1.0.
                    SLValue Result          = Compare(EShaderOp::Sge, a[1], a[0]);
                    Result.m_Type.m_enuBase = EBase::Float;
                    return Result;
                }
                if (n == "smoothstep")
                {
                    Need(3);
                    // t = saturate((x - a) / (b - a)), then t * t * (3 - 2t). For t = 0.5 this is
                    // 0.25 * 2 = 0.5.
                    SLValue const T = Apply(EShaderOp::Mov,
                                            {Divide(Apply(EShaderOp::Sub, {Floats(a[2]), Floats(a[0])}),
                                                    Apply(EShaderOp::Sub, {Floats(a[1]), Floats(a[0])}), a_u32Line)},
                                            EBase::Void, true);
                    SLValue const Shape =
                        Apply(EShaderOp::Sub, {Scalar(3.0f), Apply(EShaderOp::Mul, {Scalar(2.0f), T})});
                    return Apply(EShaderOp::Mul, {Apply(EShaderOp::Mul, {T, T}), Shape});
                }
                if (n == "sin" || n == "cos" || n == "tan")
                {
                    Need(1);
                    SLValue const X = Floats(a[0]);
                    if (X.m_Type.m_bMatrix)
                        Throw(a_u32Line, "'" + n + "' of a matrix cannot be lowered");
                    // One sincos instruction for each component gives the cosine in x and the sine
                    // in y of a pair; 0x55 reads y and 0x00 reads x. Both vectors are filled
                    // whichever is wanted, and Simplify removes the moves nobody reads.
                    SLValue Sin = NewValue(X.m_Type), Cos = NewValue(X.m_Type);
                    for (TSU32 c = 0; c < X.m_Type.m_u32Cols; ++c)
                    {
                        TSU16 const u16Pair = NewTemp();
                        Emit(EShaderOp::SinCos, Dst(u16Pair, 3), Select(Src(X), {c}));
                        Emit(EShaderOp::Mov, Dst(Sin.m_arrRegs[0].m_u16Index, static_cast<TSU8>(1u << c)),
                             TempOperand(u16Pair, 0x55));
                        Emit(EShaderOp::Mov, Dst(Cos.m_arrRegs[0].m_u16Index, static_cast<TSU8>(1u << c)),
                             TempOperand(u16Pair, 0x00));
                    }
                    if (n == "sin")
                        return Sin;
                    if (n == "cos")
                        return Cos;
                    return Divide(Sin, Cos, a_u32Line);
                }
                if (n == "sincos")
                {
                    if (a.size() != 3 || !a_arrRefs[1].m_pVar || !a_arrRefs[2].m_pVar)
                        Throw(a_u32Line, "'sincos' takes a value and two variables");
                    // Written by way of the two single intrinsics. Each emits its own sincos
                    // instruction, and Simplify can merge them when the angle has not changed in
                    // between.
                    Assign(a_arrRefs[1], Intrinsic("sin", {a[0]}, {SLRef()}, a_u32Line));
                    Assign(a_arrRefs[2], Intrinsic("cos", {a[0]}, {SLRef()}, a_u32Line));
                    return SLValue();
                }
                if (n == "reflect")
                {
                    Need(2);
                    // i - 2 dot(n, i) n
                    SLValue const I = Floats(a[0]), N = Floats(a[1]);
                    SLValue const D = Apply(EShaderOp::Mul, {Dot(N, I), Scalar(2.0f)});
                    return Apply(EShaderOp::Sub, {I, Apply(EShaderOp::Mul, {D, N})});
                }
                if (n == "faceforward")
                {
                    Need(3);
                    SLValue const D = Dot(Floats(a[2]), Floats(a[1]));
                    // Keeps the normal when dot(ng, i) is negative and turns it around otherwise.
                    return Select3(Compare(EShaderOp::Slt, D, Scalar(0.0f)), Floats(a[0]), Negate(Floats(a[0])));
                }
                if (n == "radians" || n == "degrees")
                {
                    Need(1);
                    return Apply(EShaderOp::Mul, {Floats(a[0]), Scalar(n == "radians" ? 0.0174532925f : 57.2957795f)});
                }
                if (n == "ddx" || n == "ddy" || n == "fwidth")
                {
                    Need(1);
                    if (!m_bPixel)
                        Throw(a_u32Line, "'" + n + "' is for pixel shaders");
                    if (n != "fwidth")
                        return Apply(n == "ddx" ? EShaderOp::Dsx : EShaderOp::Dsy, {Floats(a[0])});
                    // The sum of the absolute changes in both screen directions; the absolute
                    // values are operand modifiers and cost nothing extra.
                    return Apply(EShaderOp::Add, {Absolute(Apply(EShaderOp::Dsx, {Floats(a[0])})),
                                                  Absolute(Apply(EShaderOp::Dsy, {Floats(a[0])}))});
                }
                if (n == "clip")
                {
                    Need(1);
                    if (!m_bPixel)
                        Throw(a_u32Line, "clip is for pixel shaders");
                    Emit(EShaderOp::Texkill, {},
                         Src(Convert(Floats(a[0]), Numeric(EBase::Float, a[0].m_Type.m_u32Cols))));
                    return SLValue();
                }
                if (n == "any" || n == "all")
                {
                    Need(1);
                    // On values of 0 and 1, "any" is the largest component and "all" is the
                    // product, built up one component at a time. For (1, 0, 1) the first gives 1
                    // and the second 0.
                    SLValue const T      = Truth(a[0]);
                    SLValue       Result = T.m_Type.IsScalar() ? T : Component(T, 0);
                    for (TSU32 c = 1; c < T.m_Type.m_u32Cols; ++c)
                        Result = Apply(n == "any" ? EShaderOp::Max : EShaderOp::Mul, {Result, Component(T, c)});
                    Result.m_Type.m_enuBase = EBase::Bool;
                    return Result;
                }
                if (n == "fmod")
                {
                    Need(2);
                    return Modulo(Floats(a[0]), Floats(a[1]), a_u32Line);
                }
                if (n == "transpose")
                {
                    Need(1);
                    if (!a[0].m_Type.m_bMatrix)
                        Throw(a_u32Line, "transpose takes a matrix");
                    // No moves for a matrix in registers: rows and columns change places in the
                    // type, and what was a row register now counts as a column. Constants are
                    // stored by rows alone, so they go into registers first.
                    SLValue Value = a[0].m_enuKind == EKind::Const ? Own(a[0]) : a[0];
                    std::swap(Value.m_Type.m_u32Rows, Value.m_Type.m_u32Cols);
                    Value.m_bColumns = !Value.m_bColumns;
                    return Value;
                }
                if (n == "D3DCOLORtoUBYTE4")
                {
                    Need(1);
                    // The swizzle exchanges red and blue. The factor lies just above 255, so that
                    // 1.0 still gives 255 after the truncation, while 0.5 gives 127.
                    SLValue const V = Convert(a[0], Numeric(EBase::Float, 4));
                    return Truncate(Apply(EShaderOp::Mul, {Swizzle(V, {2, 1, 0, 3}), Scalar(255.001953f)}));
                }
                Throw(a_u32Line, "intrinsic '" + n + "' cannot be lowered");
            }

            // Whether no instruction from `a_uFrom` on writes the operand's temporary.
            bool Unwritten(SShaderOperand const & a_Operand, size_t a_uFrom) const
            {
                // Inputs, constants and literals are not written by the program and count as
                // unchanged. The address register is reported as changed, because loads of it are
                // not tracked here.
                if (a_Operand.m_u8File != EShaderFile_Temp)
                    return a_Operand.m_u8File != EShaderFile_Address;
                for (size_t i = a_uFrom; i < m_Program.m_arrCode.size(); ++i)
                {
                    // A write to any component counts, even one that the operand does not read.
                    SShaderInstruction const & I = m_Program.m_arrCode[i];
                    if (ShaderHasDestination(I.m_enuOp) && I.m_Dst.m_u8File == EShaderFile_Temp &&
                        I.m_Dst.m_u16Index == a_Operand.m_u16Index)
                        return false;
                }
                return true;
            }

            // Whether the code from `a_uFrom` on has no control flow.
            bool StraightSince(size_t a_uFrom) const
            {
                // StraightBetween leaves out its first position, so one is taken off to include
                // a_uFrom itself.
                return StraightBetween(a_uFrom - 1, m_Program.m_arrCode.size());
            }

            bool StraightBetween(size_t a_uFrom, size_t a_uTo) const
            {
                // Looks strictly between the two positions. The test relies on the control flow
                // instructions lying next to each other in the enumeration, from IfB to BreakC.
                for (size_t i = a_uFrom + 1; i < a_uTo; ++i)
                {
                    EShaderOp const enuOp = m_Program.m_arrCode[i].m_enuOp;
                    if (enuOp >= EShaderOp::IfB && enuOp <= EShaderOp::BreakC)
                        return false;
                }
                return true;
            }

            // Straight-line clean-up of the lowered code: an instruction equal
            // to an earlier one of its run (same operation and sources, none
            // written since) reuses that one's result; a load of the address
            // register with what it already holds goes; and results nothing
            // reads go, until none is left.
            void Simplify()
            {
                // Works in place: an instruction that is no longer wanted is overwritten with an
                // empty one, so positions stay valid during the passes, and the empty ones are
                // erased at the end.
                std::vector<SShaderInstruction> & arrCode = m_Program.m_arrCode;
                auto const                        IsTemp  = [&](SShaderOperand const & a_Operand)
                { return a_Operand.m_u8File == EShaderFile_Temp && a_Operand.m_u16Index < m_u32Virtual; };
                auto const IsFlow = [](EShaderOp a_enuOp)
                { return a_enuOp >= EShaderOp::IfB && a_enuOp <= EShaderOp::BreakC; };
                // A temporary written exactly once has the same value in all its readers. This is
                // the condition for merging; variables written in parts or inside branches have
                // more definitions and are left alone.
                std::vector<TSU32> arrDefs(m_u32Virtual, 0);
                for (SShaderInstruction const & I : arrCode)
                    if (ShaderHasDestination(I.m_enuOp) && IsTemp(I.m_Dst))
                        ++arrDefs[I.m_Dst.m_u16Index];
                // Equal instructions within a run without control flow, or
                // after one at the top level (which ran for every lane); a
                // window of the latest keeps this linear.
                constexpr size_t    s_uWindow = 96;
                // Leads from a removed temporary to the one that holds the same value, or -1.
                std::vector<TSI32>  arrRename(m_u32Virtual, -1);
                // Positions of merge candidates outside all branches, which have run for every
                // lane and can serve later runs too.
                std::vector<size_t> arrTop;
                // The first position after the latest control flow instruction. Instructions from
                // here on run for the same lanes as the present one.
                size_t              uRun     = 0;
                TSU32               u32Depth = 0;
                // Loads of a0: their count so far, whether each was for every lane.
                TSU32              u32Gen = 0;
                std::vector<bool>  arrGenTop;
                // The number of the a0 load that was in force at each instruction, so that two
                // relative reads can be compared.
                std::vector<TSU32> arrGen(arrCode.size(), 0);
                bool               bHeld = false;
                SShaderOperand     Held;
                TSU32              u32HeldDepth = 0;
                size_t             uHeldRun     = 0;
                auto const         Match        = [&](SShaderInstruction const & a_I, size_t a_j)
                {
                    // Decides whether the earlier instruction a_j already computed what a_I
                    // computes.
                    SShaderInstruction const & E         = arrCode[a_j];
                    bool                       bRelative = false;
                    for (TSU32 k = 0; k < ShaderSourceCount(a_I.m_enuOp); ++k)
                        bRelative = bRelative || a_I.m_arrSrc[k].m_bRelative;
                    // Relative reads are equal only under the same load of a0. When the earlier
                    // one lies before this run, that load must also have been made outside all
                    // branches.
                    if (bRelative && (arrGen[a_j] != u32Gen || (a_j < uRun && !arrGenTop[u32Gen - 1])))
                        return false;
                    // The write mask has to match too: readers of the merged temporary need
                    // exactly the components that its own instruction wrote.
                    if (E.m_enuOp != a_I.m_enuOp || E.m_bSaturate != a_I.m_bSaturate || !IsTemp(E.m_Dst) ||
                        arrDefs[E.m_Dst.m_u16Index] != 1 || E.m_Dst.m_u8Swizzle != a_I.m_Dst.m_u8Swizzle)
                        return false;
                    for (TSU32 k = 0; k < ShaderSourceCount(a_I.m_enuOp); ++k)
                        if (!Same(E.m_arrSrc[k], a_I.m_arrSrc[k]) ||
                            (IsTemp(a_I.m_arrSrc[k]) && arrDefs[a_I.m_arrSrc[k].m_u16Index] != 1))
                            return false;
                    return true;
                };
                for (size_t i = 0; i < arrCode.size(); ++i)
                {
                    SShaderInstruction & I = arrCode[i];
                    // Sources are renamed before the comparison, so merges carry on: when t5 was
                    // merged into t2, an instruction reading t5 now equals an earlier one that
                    // reads t2.
                    for (TSU32 k = 0; k < ShaderSourceCount(I.m_enuOp); ++k)
                        if (IsTemp(I.m_arrSrc[k]) && arrRename[I.m_arrSrc[k].m_u16Index] >= 0)
                            I.m_arrSrc[k].m_u16Index = static_cast<TSU16>(arrRename[I.m_arrSrc[k].m_u16Index]);
                    if (IsFlow(I.m_enuOp))
                    {
                        // Any control flow ends the run, else and endif included, since the set of
                        // lanes changes there.
                        uRun = i + 1;
                        if (I.m_enuOp == EShaderOp::IfB || I.m_enuOp == EShaderOp::IfC ||
                            I.m_enuOp == EShaderOp::Loop || I.m_enuOp == EShaderOp::Rep)
                            ++u32Depth;
                        else if ((I.m_enuOp == EShaderOp::EndIf || I.m_enuOp == EShaderOp::EndLoop ||
                                  I.m_enuOp == EShaderOp::EndRep) &&
                                 u32Depth > 0)
                            --u32Depth;
                        continue;
                    }
                    if (I.m_enuOp == EShaderOp::Mova)
                    {
                        // a0 loaded again with what it holds (loaded for every
                        // lane, or in this run) is not loaded.
                        bool const bHolds = bHeld && Same(Held, I.m_arrSrc[0]) && (I.m_Dst.m_u8Swizzle & 0xF) == 1 &&
                                            (u32HeldDepth == 0 || uHeldRun == uRun);
                        if (bHolds)
                        {
                            // The load goes, and the count of loads stays, so relative reads on
                            // both sides of it can still be merged.
                            I = SShaderInstruction();
                            continue;
                        }
                        // The source is remembered only if it is a temporary with one definition,
                        // because then it cannot change while a0 is held.
                        bHeld = (I.m_Dst.m_u8Swizzle & 0xF) == 1 && IsTemp(I.m_arrSrc[0]) &&
                                arrDefs[I.m_arrSrc[0].m_u16Index] == 1;
                        Held         = I.m_arrSrc[0];
                        u32HeldDepth = u32Depth;
                        uHeldRun     = uRun;
                        ++u32Gen;
                        arrGenTop.push_back(u32Depth == 0);
                        continue;
                    }
                    arrGen[i]        = u32Gen;
                    // Matches by value only what depends on nothing but the compared fields: one
                    // definition, a temporary as destination and no texture lookup. The matrix
                    // instructions are left out as well.
                    bool const bPure = ShaderHasDestination(I.m_enuOp) && IsTemp(I.m_Dst) &&
                                       arrDefs[I.m_Dst.m_u16Index] == 1 && I.m_enuOp != EShaderOp::Mova &&
                                       !(I.m_enuOp >= EShaderOp::Texld && I.m_enuOp <= EShaderOp::Texldd) &&
                                       !(I.m_enuOp >= EShaderOp::M4x4 && I.m_enuOp <= EShaderOp::M3x2);
                    if (!bPure)
                        continue;
                    // A relative read is equal only under the same load of a0.
                    bool bRelative = false, bLoop = false;
                    for (TSU32 k = 0; k < ShaderSourceCount(I.m_enuOp); ++k)
                    {
                        bRelative = bRelative || I.m_arrSrc[k].m_bRelative;
                        bLoop     = bLoop || I.m_arrSrc[k].m_bRelLoop;
                    }
                    // Addresses through a loop counter are not followed, and a relative read
                    // before any load has no load to compare.
                    if (bLoop || (bRelative && u32Gen == 0))
                        continue;
                    TSI64 iFound = -1;
                    // First the present run, no more than 96 instructions back; then the latest 96
                    // candidates from outside the branches that lie before the run.
                    for (size_t j = std::max(uRun, i > s_uWindow ? i - s_uWindow : 0); j < i && iFound < 0; ++j)
                        if (Match(I, j))
                            iFound = static_cast<TSI64>(j);
                    for (size_t t = arrTop.size() > s_uWindow ? arrTop.size() - s_uWindow : 0;
                         t < arrTop.size() && iFound < 0; ++t)
                        if (arrTop[t] < uRun && Match(I, arrTop[t]))
                            iFound = static_cast<TSI64>(arrTop[t]);
                    if (iFound >= 0)
                    {
                        // Later readers are redirected as the pass reaches them. All readers
                        // follow the definition, since the code has no backward jump.
                        arrRename[I.m_Dst.m_u16Index] = arrCode[static_cast<size_t>(iFound)].m_Dst.m_u16Index;
                        I                             = SShaderInstruction();
                    }
                    else if (u32Depth == 0)
                        arrTop.push_back(i);
                }
                // Results nothing reads.
                for (bool bChanged = true; bChanged;)
                {
                    // Removing an instruction also removes its reads, which can leave an earlier
                    // result without a reader, so this repeats until a pass changes nothing.
                    bChanged = false;
                    // The code has no backward jump: a write after a
                    // temporary's last read is read by nothing.
                    std::vector<TSI64> arrLastRead(m_u32Virtual, -1);
                    for (size_t i = 0; i < arrCode.size(); ++i)
                        for (TSU32 k = 0; k < ShaderSourceCount(arrCode[i].m_enuOp); ++k)
                            if (IsTemp(arrCode[i].m_arrSrc[k]))
                                arrLastRead[arrCode[i].m_arrSrc[k].m_u16Index] = static_cast<TSI64>(i);
                    for (size_t i = 0; i < arrCode.size(); ++i)
                    {
                        SShaderInstruction & I = arrCode[i];
                        // Instructions without a destination, such as texkill and the control
                        // flow, stay, as do writes to outputs and to a0, since none of these has a
                        // temporary to test.
                        if (I.m_enuOp != EShaderOp::Nop && ShaderHasDestination(I.m_enuOp) && IsTemp(I.m_Dst) &&
                            arrLastRead[I.m_Dst.m_u16Index] < static_cast<TSI64>(i) &&
                            !(I.m_enuOp >= EShaderOp::M4x4 && I.m_enuOp <= EShaderOp::M3x2))
                        {
                            I        = SShaderInstruction();
                            bChanged = true;
                        }
                    }
                }
                // Empty instructions are closed up only now, when no recorded position is used any
                // more.
                arrCode.erase(std::remove_if(arrCode.begin(), arrCode.end(),
                                             [](SShaderInstruction const & a_I)
                                             { return a_I.m_enuOp == EShaderOp::Nop; }),
                              arrCode.end());
            }

            // A whole move into a temporary read once, straight after, is
            // dropped and its reader reads the moved source itself (a
            // relative read only while a0 holds the same).
            void Propagate()
            {
                // Mainly for the copies that Own makes: reading a uniform or an array element
                // directly saves the move and the temporary.
                std::vector<SShaderInstruction> & arrCode = m_Program.m_arrCode;
                std::vector<TSU32>                arrDefs(m_u32Virtual, 0), arrUses(m_u32Virtual, 0);
                std::vector<size_t>               arrUseAt(m_u32Virtual, 0);
                // Counts reads by operand, so an instruction that reads a temporary twice counts
                // as two uses and the move before it is kept.
                for (size_t i = 0; i < arrCode.size(); ++i)
                {
                    SShaderInstruction const & I = arrCode[i];
                    if (ShaderHasDestination(I.m_enuOp) && I.m_Dst.m_u8File == EShaderFile_Temp &&
                        I.m_Dst.m_u16Index < m_u32Virtual)
                        ++arrDefs[I.m_Dst.m_u16Index];
                    for (TSU32 k = 0; k < ShaderSourceCount(I.m_enuOp); ++k)
                        if (I.m_arrSrc[k].m_u8File == EShaderFile_Temp && I.m_arrSrc[k].m_u16Index < m_u32Virtual)
                        {
                            ++arrUses[I.m_arrSrc[k].m_u16Index];
                            arrUseAt[I.m_arrSrc[k].m_u16Index] = i;
                        }
                }
                for (size_t i = 0; i < arrCode.size(); ++i)
                {
                    SShaderInstruction & Move = arrCode[i];
                    SShaderOperand const From = Move.m_arrSrc[0];
                    TSU16 const          u16T = Move.m_Dst.m_u16Index;
                    // The move has to be plain: all four components in their own places, with no
                    // sign, absolute value or saturation. The reader can then keep its own swizzle
                    // and modifiers and change nothing but the register.
                    if (Move.m_enuOp != EShaderOp::Mov || Move.m_bSaturate || Move.m_Dst.m_u8File != EShaderFile_Temp ||
                        u16T >= m_u32Virtual || (Move.m_Dst.m_u8Swizzle & 0xF) != 0xF || arrDefs[u16T] != 1 ||
                        arrUses[u16T] != 1 || From.m_u8Swizzle != g_u8ShaderIdentity || From.m_bNegate ||
                        From.m_bAbsolute || From.m_bRelLoop)
                        continue;
                    // With a single use, the recorded position is the place of that reader. It
                    // must follow the move without control flow in between.
                    size_t const uUse = arrUseAt[u16T];
                    if (uUse <= i || !StraightBetween(i, uUse))
                        continue;
                    SShaderInstruction & Use = arrCode[uUse];
                    if (Use.m_enuOp >= EShaderOp::M4x4 && Use.m_enuOp <= EShaderOp::M3x2)
                        continue;
                    bool bSafe = true;
                    for (size_t k = i + 1; k < uUse && bSafe; ++k)
                    {
                        SShaderInstruction const & I = arrCode[k];
                        // A relative source depends on a0 at the time of reading, so a load in
                        // between would make the reader fetch another register.
                        if (From.m_bRelative && I.m_enuOp == EShaderOp::Mova)
                            bSafe = false;
                        // The reader comes later than the move did, so the source must still hold
                        // the same value there.
                        if (From.m_u8File == EShaderFile_Temp && ShaderHasDestination(I.m_enuOp) &&
                            I.m_Dst.m_u8File == EShaderFile_Temp && I.m_Dst.m_u16Index == From.m_u16Index)
                            bSafe = false;
                    }
                    if (!bSafe)
                        continue;
                    for (TSU32 k = 0; k < ShaderSourceCount(Use.m_enuOp); ++k)
                    {
                        SShaderOperand & Source = Use.m_arrSrc[k];
                        if (Source.m_u8File != EShaderFile_Temp || Source.m_u16Index != u16T)
                            continue;
                        // File, index and relative addressing come from the moved source;
                        // selection, sign and absolute value come from the reader.
                        SShaderOperand Read = From;
                        Read.m_u8Swizzle    = Source.m_u8Swizzle;
                        Read.m_bNegate      = Source.m_bNegate;
                        Read.m_bAbsolute    = Source.m_bAbsolute;
                        Source              = Read;
                    }
                    // The pass goes forward, so chains collapse at once: after `b = a` has taken
                    // over the source of `a = c2`, it is itself a move from c2 that can be passed
                    // on to its reader.
                    Move = SShaderInstruction();
                }
                arrCode.erase(std::remove_if(arrCode.begin(), arrCode.end(),
                                             [](SShaderInstruction const & a_I)
                                             { return a_I.m_enuOp == EShaderOp::Nop; }),
                              arrCode.end());
            }

            // Moves of a value computed just before into place: the
            // instruction that computed it writes the place itself when the
            // value has no other reader (a replicated scalar result, or
            // components in their own positions).
            void Forward()
            {
                // The opposite direction to Propagate: there the reader takes over the source,
                // here the producer takes over the destination. Typical cases are dot products
                // gathered into a vector and results moved to an output register.
                std::vector<SShaderInstruction> & arrCode = m_Program.m_arrCode;
                std::vector<TSU32>                arrDefs(m_u32Virtual, 0), arrUses(m_u32Virtual, 0);
                std::vector<size_t>               arrDefAt(m_u32Virtual, 0);
                // A value can be redirected only if it has one producer and one reader, so both
                // are counted over the whole program first.
                for (size_t i = 0; i < arrCode.size(); ++i)
                {
                    SShaderInstruction const & I = arrCode[i];
                    if (ShaderHasDestination(I.m_enuOp) && I.m_Dst.m_u8File == EShaderFile_Temp &&
                        I.m_Dst.m_u16Index < m_u32Virtual)
                    {
                        ++arrDefs[I.m_Dst.m_u16Index];
                        arrDefAt[I.m_Dst.m_u16Index] = i;
                    }
                    for (TSU32 k = 0; k < ShaderSourceCount(I.m_enuOp); ++k)
                        if (I.m_arrSrc[k].m_u8File == EShaderFile_Temp && I.m_arrSrc[k].m_u16Index < m_u32Virtual)
                            ++arrUses[I.m_arrSrc[k].m_u16Index];
                }
                for (size_t i = 0; i < arrCode.size(); ++i)
                {
                    SShaderInstruction &   Move = arrCode[i];
                    SShaderOperand const & From = Move.m_arrSrc[0];
                    if (Move.m_enuOp != EShaderOp::Mov || From.m_u8File != EShaderFile_Temp || From.m_bNegate ||
                        From.m_bAbsolute || From.m_bRelative || From.m_u16Index >= m_u32Virtual ||
                        arrDefs[From.m_u16Index] != 1 || arrUses[From.m_u16Index] != 1 || Move.m_Dst.m_bRelative)
                        continue;
                    size_t const uDef = arrDefAt[From.m_u16Index];
                    if (uDef >= i)
                        continue;
                    SShaderInstruction & Def     = arrCode[uDef];
                    EShaderOp const      enuOp   = Def.m_enuOp;
                    // These write one number to each component of their mask, so the result can go
                    // to whichever components the move wrote, whatever the move selected: `dp3
                    // t.x` and `mov o.z, t.x` become `dp3 o.z`.
                    bool const           bScalar = enuOp == EShaderOp::Dp3 || enuOp == EShaderOp::Dp4 ||
                                         enuOp == EShaderOp::Dp2Add || enuOp == EShaderOp::Rcp ||
                                         enuOp == EShaderOp::Rsq || enuOp == EShaderOp::Exp ||
                                         enuOp == EShaderOp::Log || enuOp == EShaderOp::Pow;
                    // These compute each component from the same component of their sources, so a
                    // component cannot change its place.
                    bool const bComponentwise =
                        enuOp == EShaderOp::Add || enuOp == EShaderOp::Sub || enuOp == EShaderOp::Mul ||
                        enuOp == EShaderOp::Mad || enuOp == EShaderOp::Min || enuOp == EShaderOp::Max ||
                        enuOp == EShaderOp::Lrp || enuOp == EShaderOp::Cmp || enuOp == EShaderOp::Mov ||
                        enuOp == EShaderOp::Frc || enuOp == EShaderOp::Floor;
                    TSU8 const u8Mask = Move.m_Dst.m_u8Swizzle & 0xF;
                    bool       bFits  = bScalar;
                    if (!bScalar && bComponentwise)
                    {
                        // Every component moved from its own position, and computed.
                        bFits = true;
                        for (TSU32 c = 0; c < 4; ++c)
                            if ((u8Mask & (1u << c)) && (Comp(From, c) != c || !(Def.m_Dst.m_u8Swizzle & (1u << c))))
                                bFits = false;
                    }
                    if (!bFits || !StraightBetween(uDef, i))
                        continue;
                    // The place must not be read or written in between.
                    bool bFree = true;
                    for (size_t k = uDef + 1; k < i && bFree; ++k)
                    {
                        SShaderInstruction const & I = arrCode[k];
                        // The producer now writes earlier than the move did. An instruction in
                        // between that reads the place would see the new value too early, and one
                        // that writes it would overwrite the result.
                        if (ShaderHasDestination(I.m_enuOp) && I.m_Dst.m_u8File == Move.m_Dst.m_u8File &&
                            I.m_Dst.m_u16Index == Move.m_Dst.m_u16Index)
                            bFree = false;
                        for (TSU32 k2 = 0; k2 < ShaderSourceCount(I.m_enuOp); ++k2)
                            if (I.m_arrSrc[k2].m_u8File == Move.m_Dst.m_u8File &&
                                (I.m_arrSrc[k2].m_u16Index == Move.m_Dst.m_u16Index || I.m_arrSrc[k2].m_bRelative))
                                bFree = false;
                    }
                    if (!bFree)
                        continue;
                    // The destination is taken over with its mask, so the producer computes just
                    // the components the move wanted.
                    Def.m_Dst       = Move.m_Dst;
                    // Saturation of either one has to remain, since clamping the moved value is
                    // the same as clamping the result.
                    Def.m_bSaturate = Def.m_bSaturate || Move.m_bSaturate;
                    Move            = SShaderInstruction();
                }
                arrCode.erase(std::remove_if(arrCode.begin(), arrCode.end(),
                                             [](SShaderInstruction const & a_I)
                                             { return a_I.m_enuOp == EShaderOp::Nop; }),
                              arrCode.end());
            }

            // --- registers ---

            // Gives the virtual temporaries registers by their live ranges.
            // A pixel program declares only the inputs its code reads, so the
            // rasteriser interpolates nothing a material never uses (an entry
            // whose struct carries the vertex colour for the materials that
            // want it costs the others nothing).
            void DropUnreadInputs()
            {
                // Entry i tells whether some instruction reads input i. The inputs were numbered
                // from 0 without gaps, so the register number is also the position in the list.
                std::vector<bool> arrRead(m_Program.m_arrInputs.size(), false);
                for (SShaderInstruction const & Instruction : m_Program.m_arrCode)
                    for (SShaderOperand const & Src : Instruction.m_arrSrc)
                        if (Src.m_u8File == EShaderFile_Input && Src.m_u16Index < arrRead.size())
                        {
                            // An input read by relative address keeps them all.
                            if (Src.m_bRelative)
                                return;
                            arrRead[Src.m_u16Index] = true;
                        }
                std::vector<TSU16>              arrNew(arrRead.size(), 0);
                std::vector<SShaderDeclaration> arrKept;
                for (size_t i = 0; i < arrRead.size(); ++i)
                    if (arrRead[i])
                    {
                        // Kept inputs close up in their old order: with 0 and 2 read out of three,
                        // input 2 becomes 1. The entry for a dropped input stays 0 and is not
                        // looked up, because no source names it.
                        arrNew[i]               = static_cast<TSU16>(arrKept.size());
                        SShaderDeclaration Kept = m_Program.m_arrInputs[i];
                        Kept.m_u8Register       = static_cast<TSU8>(arrKept.size());
                        arrKept.push_back(Kept);
                    }
                if (arrKept.size() == arrRead.size())
                    return;
                // Declarations and sources have to be renumbered together, or the code would read
                // other inputs than before.
                for (SShaderInstruction & Instruction : m_Program.m_arrCode)
                    for (SShaderOperand & Src : Instruction.m_arrSrc)
                        if (Src.m_u8File == EShaderFile_Input && Src.m_u16Index < arrNew.size())
                            Src.m_u16Index = arrNew[Src.m_u16Index];
                m_Program.m_arrInputs = std::move(arrKept);
            }

            void Allocate()
            {
                // Hands out registers in order of first use. A range covers the whole register
                // from first to last mention, including any stretch where it holds nothing of use.
                std::vector<SShaderInstruction> & arrCode = m_Program.m_arrCode;
                std::vector<TSI64>                arrFirst(m_u32Virtual, -1), arrLast(m_u32Virtual, -1);
                auto const                        Touch = [&](SShaderOperand const & a_Operand, size_t a_uAt)
                {
                    if (a_Operand.m_u8File != EShaderFile_Temp || a_Operand.m_u16Index >= m_u32Virtual)
                        return;
                    if (arrFirst[a_Operand.m_u16Index] < 0)
                        arrFirst[a_Operand.m_u16Index] = static_cast<TSI64>(a_uAt);
                    arrLast[a_Operand.m_u16Index] = static_cast<TSI64>(a_uAt);
                };
                for (size_t i = 0; i < arrCode.size(); ++i)
                {
                    // Reads and writes both extend the range, so a temporary that is written and
                    // not read still gets a register for that moment.
                    Touch(arrCode[i].m_Dst, i);
                    for (SShaderOperand const & Source : arrCode[i].m_arrSrc)
                        Touch(Source, i);
                }
                // By start; a register frees after the range's last instruction.
                std::vector<TSU32> arrOrder;
                for (TSU32 t = 0; t < m_u32Virtual; ++t)
                    if (arrFirst[t] >= 0)
                        arrOrder.push_back(t);
                std::sort(arrOrder.begin(), arrOrder.end(),
                          [&](TSU32 a_l, TSU32 a_r) { return arrFirst[a_l] < arrFirst[a_r]; });
                std::vector<TSU16>          arrPhysical(m_u32Virtual, 0);
                std::vector<TSU16>          arrFree;
                std::multimap<TSI64, TSU16> mapBusy; // last use -> register
                TSU32                       u32Registers = 0;
                for (TSU32 const t : arrOrder)
                {
                    // A register becomes free only when its range ended before this instruction.
                    // With the ranges 0 to 3 and 3 to 6 the two share instruction 3 and get
                    // different registers; a range that begins at 4 can reuse the first.
                    while (!mapBusy.empty() && mapBusy.begin()->first < arrFirst[t])
                    {
                        arrFree.push_back(mapBusy.begin()->second);
                        mapBusy.erase(mapBusy.begin());
                    }
                    TSU16 u16Register = 0;
                    if (!arrFree.empty())
                    {
                        // Sorted downward so that the lowest free number is at the back, which
                        // keeps the registers packed from 0.
                        std::sort(arrFree.begin(), arrFree.end(), std::greater<TSU16>());
                        u16Register = arrFree.back();
                        arrFree.pop_back();
                    }
                    else
                    {
                        // All ranges alive at this point overlap and none can be put elsewhere, so
                        // the shader is refused.
                        if (u32Registers >= g_u32ShaderMaxTemps)
                            Throw(1, "the shader needs too many registers");
                        u16Register = static_cast<TSU16>(u32Registers++);
                    }
                    arrPhysical[t] = u16Register;
                    mapBusy.emplace(arrLast[t], u16Register);
                }
                // The renaming is done in one go, after all ranges have a register, because the
                // ranges were measured on the virtual numbers.
                for (SShaderInstruction & Instruction : arrCode)
                {
                    if (Instruction.m_Dst.m_u8File == EShaderFile_Temp && Instruction.m_Dst.m_u16Index < m_u32Virtual)
                        Instruction.m_Dst.m_u16Index = arrPhysical[Instruction.m_Dst.m_u16Index];
                    for (SShaderOperand & Source : Instruction.m_arrSrc)
                        if (Source.m_u8File == EShaderFile_Temp && Source.m_u16Index < m_u32Virtual)
                            Source.m_u16Index = arrPhysical[Source.m_u16Index];
                }
                // The count of registers used, which is also the highest number plus one, since
                // new ones are taken in order.
                m_Program.m_u32Temps = u32Registers;
            }

            std::vector<SLexToken> const &                m_arrTokens;
            // The one cursor over the tokens. Body, Loop, Statement and Uniform move it to replay
            // code and set it again afterwards.
            size_t                                        m_uPos = 0;
            bool                                          m_bPixel;
            std::vector<SShaderConstant> const &          m_arrConstants;
            SShaderProgram &                              m_Program;
            std::map<std::string, std::vector<SField>>    m_mapStructs;
            std::map<std::string, std::vector<SFunction>> m_mapFunctions;
            std::map<std::string, SGlobal>                m_mapGlobals;
            // Static globals that have been read at least once. They stay for the whole entry and
            // are shared by all inlined functions.
            std::map<std::string, SVar>                   m_mapStatics;
            // The functions being inlined, the current one last. The vector can move its elements
            // when a call pushes another frame.
            std::vector<SFrame>                           m_arrFrames;
            // From the bits of a literal to its index in the program, so that each literal is
            // stored once.
            std::map<std::vector<TSU32>, TSU16>           m_mapLiterals;
            // Virtual temporaries that variables hold and may write in place. RefersToOwned makes
            // other readers take a copy, IsOwned allows a direct write, and Release takes the
            // entries out again.
            std::set<TSU16>                               m_setOwned;
            // The next free virtual temporary. The passes also use it as the size of their tables,
            // so it must not grow once they have begun.
            TSU32                                         m_u32Virtual = 0;
            // Notes that a sum is a run-time scalar plus a whole constant, for array indices.
            struct SAffine
            {
                SShaderOperand m_Source;
                TSI32          m_iConstant = 0;
                // The length of the code when the sum was made. The note holds while no
                // instruction from there on writes m_Source.
                size_t         m_uAt       = 0;
            };
            std::map<TSU16, SAffine> m_mapAffine;
            // What the last load of a0 took as its source, and where. The entries mean something
            // only while m_bA0 is set.
            bool                     m_bA0 = false;
            SShaderOperand           m_A0;
            size_t                   m_uA0At    = 0;
            // How many run-time branches surround the code being emitted, counted across inlined
            // calls. A variable with a smaller depth than this has to be written in place.
            TSU32                    m_u32Depth = 0;
        };
    } // namespace

    bool LowerShader(std::vector<SLexToken> const & a_arrTokens, std::string const & a_strEntry, TSU32 a_u32Version,
                     std::vector<SShaderConstant> const & a_arrConstants, SShaderProgram & a_Program,
                     TSU32 & a_u32ErrorLine, std::string & a_strError)
    {
        // Errors of the shader arrive here as exceptions, so whatever was half lowered is unwound
        // together with the object.
        try
        {
            CLowerer Lowerer(a_arrTokens, a_u32Version, a_arrConstants, a_Program);
            Lowerer.Lower(a_strEntry);
        }
        catch (SLowerError const & Error)
        {
            a_u32ErrorLine = Error.m_u32Line;
            a_strError     = Error.m_strMessage;
            // On an error the caller gets an empty program and not the part that was lowered
            // before it.
            a_Program      = SShaderProgram();
            return false;
        }
        // A self-check: the program is encoded to tokens and decoded again into a scratch program.
        // A failure means the lowering produced something its own format does not accept, so it is
        // marked as internal and not blamed on a line of the shader.
        std::vector<TSU32> const arrTokens = EncodeShaderProgram(a_Program);
        SShaderProgram           Decoded;
        if (!DecodeShaderProgram(arrTokens.data(), static_cast<TSU32>(arrTokens.size()), Decoded, a_strError))
        {
            a_u32ErrorLine = 1;
            a_strError     = "internal: " + a_strError;
            return false;
        }
        return true;
    }
} // namespace d3d9
