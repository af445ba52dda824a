// The shader program's block: writing it, reading it back with every check
// the machine relies on, and the machine's elementary functions.

#include "ts_shaderprogram.h"

#include "ts_d3dxshadercode.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

namespace d3d9
{
    namespace
    {
        // First token of every block. DecodeShaderProgram refuses any other value, so a change of
        // the token layout needs a new number here.
        constexpr TSU32 s_u32Format       = 1;
        // Format, kind, temporaries, literals, inputs, outputs and instructions, one token each,
        // in that order.
        constexpr TSU32 s_u32HeaderTokens = 7;
        // The operation's token, the destination and three sources. An instruction takes all five
        // even when its operation uses fewer operands, so instruction c starts at a fixed place.
        constexpr TSU32 s_u32CodeTokens   = 5;
        // An operand's index field has 12 bits (0 to 4095), so each of at most 4095 literals can
        // be named.
        constexpr TSU32 s_u32MaxLiterals  = 4095;
        // The tag by which ReadShaderProgram finds the block among the function's comments; its
        // low byte is 'C', so the letters read in order in little-endian memory.
        constexpr TSU32 s_u32CodeCode     = 0x45444F43u; // "CODE"

        // Copies the bits instead of converting the value, so that -0 and a NaN's payload survive
        // the trip through the tokens, and without breaking the aliasing rules.
        TSU32 FloatBits(TSF32 a_f)
        {
            TSU32 u32 = 0;
            std::memcpy(&u32, &a_f, 4);
            return u32;
        }

        // The inverse of FloatBits, bit for bit.
        TSF32 BitsFloat(TSU32 a_u32)
        {
            TSF32 f = 0;
            std::memcpy(&f, &a_u32, 4);
            return f;
        }

        // Packs register, usage and usage index into the low three bytes: register 2, usage 5,
        // index 1 gives 0x00010502. The top byte stays zero, which the decoder demands.
        TSU32 Declaration(SShaderDeclaration const & a_Declaration)
        {
            return static_cast<TSU32>(a_Declaration.m_u8Register) | static_cast<TSU32>(a_Declaration.m_u8Usage) << 8 |
                   static_cast<TSU32>(a_Declaration.m_u8UsageIndex) << 16;
        }

        // Registers of each file a non-relative operand may name.
        TSU32 FileSize(SShaderProgram const & a_Program, TSU8 a_u8File)
        {
            // Inputs and outputs get the widest possible file here. The decoder's operand check
            // narrows both to the registers the program declares.
            switch (a_u8File)
            {
            case EShaderFile_Temp:
                return a_Program.m_u32Temps;
            case EShaderFile_Input:
                return g_u32ShaderMaxIO;
            case EShaderFile_Const:
                return g_u32ShaderConstantsF;
            case EShaderFile_Int:
            case EShaderFile_Bool:
                return g_u32ShaderConstantsIB;
            case EShaderFile_Literal:
                return static_cast<TSU32>(a_Program.m_arrLiterals.size());
            case EShaderFile_Output:
                return g_u32ShaderMaxIO;
            // A file without a case of its own counts as a single register, so only index 0 passes
            // the check.
            default:
                return 1;
            }
        }

        // The operand shape of an operation. Both the number of sources and whether a destination
        // is written follow from it, for the decoder and for callers outside.
        enum class EArgs
        {
            None, // no operand
            Dst1,
            Dst2,
            Dst3,
            Src1, // sources only
            Src2
        };

        EArgs ArgsOf(EShaderOp a_enuOp)
        {
            switch (a_enuOp)
            {
            case EShaderOp::Nop:
            case EShaderOp::Else:
            case EShaderOp::EndIf:
            case EShaderOp::EndLoop:
            case EShaderOp::EndRep:
            case EShaderOp::Break:
                return EArgs::None;
            case EShaderOp::Mov:
            case EShaderOp::Mova:
            case EShaderOp::Rcp:
            case EShaderOp::Rsq:
            case EShaderOp::Exp:
            case EShaderOp::Log:
            case EShaderOp::Frc:
            case EShaderOp::SinCos:
            case EShaderOp::Nrm:
            case EShaderOp::Abs:
            case EShaderOp::Sgn:
            case EShaderOp::Floor:
            case EShaderOp::Dsx:
            case EShaderOp::Dsy:
            case EShaderOp::Texld:
            case EShaderOp::Texldl:
            case EShaderOp::Texldb:
            case EShaderOp::Texldp:
                return EArgs::Dst1;
            case EShaderOp::Mad:
            case EShaderOp::Dp2Add:
            case EShaderOp::Cmp:
            case EShaderOp::Lrp:
            case EShaderOp::Texldd:
                return EArgs::Dst3;
            case EShaderOp::Texkill:
            case EShaderOp::IfB:
            case EShaderOp::Loop:
            case EShaderOp::Rep:
                return EArgs::Src1;
            case EShaderOp::IfC:
            case EShaderOp::BreakC:
                return EArgs::Src2;
            // Every operation not listed above takes a destination and two sources: the plain
            // arithmetic pairs such as Add and Mul, the dot products, Pow, Crs and the matrix
            // products. A new operation of another shape needs its own case, or the decoder checks
            // the wrong operands.
            default:
                return EArgs::Dst2;
            }
        }

        // The upper bound matters because a token's file field has four bits and can hold numbers
        // beyond the enumeration.
        bool IsSourceFile(TSU8 a_u8File)
        {
            return a_u8File != EShaderFile_Output && a_u8File < EShaderFile_Count;
        }

        bool IsDestinationFile(TSU8 a_u8File)
        {
            return a_u8File == EShaderFile_Temp || a_u8File == EShaderFile_Output || a_u8File == EShaderFile_Address;
        }
    } // namespace

    // Fills a mask per input register, bit c for component c, of what the program can read. It
    // errs towards too much: branches count as taken, and an operation without a rule of its own
    // counts as reading all four positions. A component left clear is therefore one that no
    // instruction reads.
    void ShaderInputsRead(SShaderProgram const & a_Program, TSU8 (&a_arrRead)[g_u32ShaderMaxIO])
    {
        std::fill(std::begin(a_arrRead), std::end(a_arrRead), TSU8{0});
        for (SShaderInstruction const & I : a_Program.m_arrCode)
        {
            // A destination keeps its write mask in the low four bits of its swizzle byte.
            // Operations without a destination count as using all four components.
            TSU8 const u8Mask = ShaderHasDestination(I.m_enuOp) ? I.m_Dst.m_u8Swizzle & 0xF : 0xF;
            for (TSU32 k = 0; k < ShaderSourceCount(I.m_enuOp) && k < 3; ++k)
            {
                SShaderOperand const & Source = I.m_arrSrc[k];
                if (Source.m_u8File != EShaderFile_Input)
                    continue;
                // The register is known only when the program runs, so all registers are marked
                // whole. Nothing later could add to that, hence the early return.
                if (Source.m_bRelative)
                {
                    std::fill(std::begin(a_arrRead), std::end(a_arrRead), TSU8{0xF});
                    return;
                }
                // The source's positions the operation takes.
                TSU8 u8Positions = 0xF;
                // Positions are counted after the swizzle: bit 0 is the first component the
                // operation sees, whichever register component that is. The loop at the end
                // translates them.
                switch (I.m_enuOp)
                {
                // Component by component: result component c needs only position c of each source,
                // so components masked out of the destination are not read.
                case EShaderOp::Mov:
                case EShaderOp::Mova:
                case EShaderOp::Add:
                case EShaderOp::Sub:
                case EShaderOp::Mul:
                case EShaderOp::Mad:
                case EShaderOp::Min:
                case EShaderOp::Max:
                case EShaderOp::Frc:
                case EShaderOp::Slt:
                case EShaderOp::Sge:
                case EShaderOp::Seq:
                case EShaderOp::Sne:
                case EShaderOp::Cmp:
                case EShaderOp::Lrp:
                case EShaderOp::Abs:
                case EShaderOp::Sgn:
                case EShaderOp::Floor:
                    u8Positions = u8Mask;
                    break;
                // Scalar operations take the first position alone, whatever they write.
                case EShaderOp::Rcp:
                case EShaderOp::Rsq:
                case EShaderOp::Exp:
                case EShaderOp::Log:
                case EShaderOp::Pow:
                case EShaderOp::SinCos:
                    u8Positions = 0x1;
                    break;
                case EShaderOp::Dp2Add:
                    // The first two sources form a two-component dot product; the third is the
                    // single number added to it.
                    u8Positions = k == 2 ? 0x1 : 0x3;
                    break;
                case EShaderOp::Dp3:
                case EShaderOp::Crs:
                    u8Positions = 0x7;
                    break;
                case EShaderOp::Nrm:
                    // The length needs x, y and z whatever is written; w is read only when the
                    // result's w is.
                    u8Positions = static_cast<TSU8>(0x7 | (u8Mask & 0x8));
                    break;
                default:
                    break;
                }
                // A matrix's second source names its first row: the rows
                // after it are read whole.
                bool const  bMatrix = k == 1 && I.m_enuOp >= EShaderOp::M4x4 && I.m_enuOp <= EShaderOp::M3x2;
                // Rows the product takes: four for M4x4 and M3x4, two for M3x2, three for the
                // others. The decoder holds the same table for its range check, and the two must
                // agree.
                TSU32 const u32Rows = I.m_enuOp == EShaderOp::M4x4 || I.m_enuOp == EShaderOp::M3x4 ? 4
                                      : I.m_enuOp == EShaderOp::M3x2                               ? 2
                                                                                                   : 3;
                // Starts at the second row, as the first goes the general way below. The bound
                // keeps the writes inside the caller's array even for a program that has not
                // passed the decoder.
                for (TSU32 r = 1; bMatrix && r < u32Rows && Source.m_u16Index + r < g_u32ShaderMaxIO; ++r)
                    a_arrRead[Source.m_u16Index + r] = 0xF;
                // The operand's index can be larger than the array, so it is checked before it is
                // used.
                if (Source.m_u16Index >= g_u32ShaderMaxIO)
                    continue;
                // Each position takes two swizzle bits that name the register's component. For mov
                // r0.x, v1.wzyx the swizzle is 0x1B and only position 0 is used; its bits are 3,
                // so v1 gets mask 0x8, the w component.
                for (TSU32 c = 0; c < 4; ++c)
                    if (u8Positions & (1u << c))
                        a_arrRead[Source.m_u16Index] = static_cast<TSU8>(a_arrRead[Source.m_u16Index] |
                                                                         (1u << ((Source.m_u8Swizzle >> (2 * c)) & 3)));
            }
        }
    }

    // Sources are filled from m_arrSrc[0] on, so the count is also the end of the operands worth
    // reading; those after it carry no meaning for the operation.
    TSU32 ShaderSourceCount(EShaderOp a_enuOp)
    {
        EArgs const enuArgs = ArgsOf(a_enuOp);
        return enuArgs == EArgs::Dst1 || enuArgs == EArgs::Src1   ? 1
               : enuArgs == EArgs::Dst2 || enuArgs == EArgs::Src2 ? 2
               : enuArgs == EArgs::Dst3                           ? 3
                                                                  : 0;
    }

    bool ShaderHasDestination(EShaderOp a_enuOp)
    {
        EArgs const enuArgs = ArgsOf(a_enuOp);
        return enuArgs == EArgs::Dst1 || enuArgs == EArgs::Dst2 || enuArgs == EArgs::Dst3;
    }

    // Layout from bit 0 up: file 4 bits, index 12, swizzle 8, then negate, absolute and relative,
    // the relative component 2 bits, and the loop flag at bit 29. Index 5 with swizzle 0xE4 (xyzw)
    // gives 0x00E40050 plus the file. An index above 4095 loses its high bits. Bits 30 and 31 stay
    // clear, as the decoder demands.
    TSU32 SShaderOperand::Encode() const
    {
        return static_cast<TSU32>(m_u8File & 0xF) | static_cast<TSU32>(m_u16Index & 0xFFF) << 4 |
               static_cast<TSU32>(m_u8Swizzle) << 16 | (m_bNegate ? 1u << 24 : 0) | (m_bAbsolute ? 1u << 25 : 0) |
               (m_bRelative ? 1u << 26 : 0) | static_cast<TSU32>(m_u8RelComp & 3) << 27 | (m_bRelLoop ? 1u << 29 : 0);
    }

    // Takes every bit pattern and judges nothing: bits 30 and 31 are dropped silently, so
    // DecodeShaderProgram tests them on the raw token first.
    SShaderOperand SShaderOperand::Decode(TSU32 a_u32Token)
    {
        SShaderOperand Operand;
        Operand.m_u8File    = static_cast<TSU8>(a_u32Token & 0xF);
        Operand.m_u16Index  = static_cast<TSU16>((a_u32Token >> 4) & 0xFFF);
        Operand.m_u8Swizzle = static_cast<TSU8>(a_u32Token >> 16);
        Operand.m_bNegate   = (a_u32Token >> 24) & 1;
        Operand.m_bAbsolute = (a_u32Token >> 25) & 1;
        Operand.m_bRelative = (a_u32Token >> 26) & 1;
        Operand.m_u8RelComp = static_cast<TSU8>((a_u32Token >> 27) & 3);
        Operand.m_bRelLoop  = (a_u32Token >> 29) & 1;
        return Operand;
    }

    // One past the highest declared register, not the number of declarations: inputs in registers
    // 0 and 3 give 4. Zero when nothing is declared. Gaps between declared registers thus count as
    // part of the file.
    TSU32 SShaderProgram::InputRegisters() const
    {
        TSU32 u32Count = 0;
        for (SShaderDeclaration const & Input : m_arrInputs)
            u32Count = std::max<TSU32>(u32Count, Input.m_u8Register + 1u);
        return u32Count;
    }

    // Counts like InputRegisters; the decoder takes it as the limit for destinations in the output
    // file.
    TSU32 SShaderProgram::OutputRegisters() const
    {
        TSU32 u32Count = 0;
        for (SShaderDeclaration const & Output : m_arrOutputs)
            u32Count = std::max<TSU32>(u32Count, Output.m_u8Register + 1u);
        return u32Count;
    }

    // Returns the register, not the place in the list, or -1 when no input has this usage and
    // index. The first match wins if a pair is declared twice.
    TSI32 SShaderProgram::FindInput(TSU8 a_u8Usage, TSU8 a_u8UsageIndex) const
    {
        for (SShaderDeclaration const & Input : m_arrInputs)
            if (Input.m_u8Usage == a_u8Usage && Input.m_u8UsageIndex == a_u8UsageIndex)
                return Input.m_u8Register;
        return -1;
    }

    TSI32 SShaderProgram::FindOutput(TSU8 a_u8Usage, TSU8 a_u8UsageIndex) const
    {
        for (SShaderDeclaration const & Output : m_arrOutputs)
            if (Output.m_u8Usage == a_u8Usage && Output.m_u8UsageIndex == a_u8UsageIndex)
                return Output.m_u8Register;
        return -1;
    }

    // Writes the block in exactly the order DecodeShaderProgram reads it: header, literals,
    // inputs, outputs, code. It checks nothing, so a program out of range is found out only on
    // decoding. Jump targets are not written, since the decoder rebuilds them from the nesting.
    std::vector<TSU32> EncodeShaderProgram(SShaderProgram const & a_Program)
    {
        std::vector<TSU32> arrTokens;
        arrTokens.push_back(s_u32Format);
        arrTokens.push_back(a_Program.m_bPixel ? 1u : 0u);
        arrTokens.push_back(a_Program.m_u32Temps);
        arrTokens.push_back(static_cast<TSU32>(a_Program.m_arrLiterals.size()));
        arrTokens.push_back(static_cast<TSU32>(a_Program.m_arrInputs.size()));
        arrTokens.push_back(static_cast<TSU32>(a_Program.m_arrOutputs.size()));
        arrTokens.push_back(static_cast<TSU32>(a_Program.m_arrCode.size()));
        for (SShaderLiteral const & Literal : a_Program.m_arrLiterals)
            for (TSF32 const f : Literal.m_arrValue)
                arrTokens.push_back(FloatBits(f));
        for (SShaderDeclaration const & Input : a_Program.m_arrInputs)
            arrTokens.push_back(Declaration(Input));
        for (SShaderDeclaration const & Output : a_Program.m_arrOutputs)
            arrTokens.push_back(Declaration(Output));
        for (SShaderInstruction const & Instruction : a_Program.m_arrCode)
        {
            // Operation in bits 0 to 7, saturate at 8, comparison 9 to 11, sampler 16 to 19,
            // texture kind 20 and 21. The rest stay zero and match the decoder's mask 0xFFC0F000;
            // a new field must be taken out of that mask too.
            arrTokens.push_back(static_cast<TSU32>(Instruction.m_enuOp) | (Instruction.m_bSaturate ? 1u << 8 : 0) |
                                static_cast<TSU32>(Instruction.m_u8Compare & 7) << 9 |
                                static_cast<TSU32>(Instruction.m_u8Sampler & 0xF) << 16 |
                                static_cast<TSU32>(Instruction.m_u8TexKind & 3) << 20);
            arrTokens.push_back(Instruction.m_Dst.Encode());
            // All three sources are written, used or not, to keep the instruction at its fixed
            // size.
            for (SShaderOperand const & Source : Instruction.m_arrSrc)
                arrTokens.push_back(Source.Encode());
        }
        return arrTokens;
    }

    // Reads a block and accepts it only if every check holds. On failure it returns false with the
    // reason in a_strError and an empty program; on success a_strError is left as it was. The
    // sizes are settled first, so the later reads need no bounds checks, and then one pass over
    // the code checks the operands and links the control flow.
    bool DecodeShaderProgram(TSU32 const * a_pTokens, TSU32 a_u32Tokens, SShaderProgram & a_Program,
                             std::string & a_strError)
    {
        a_Program       = SShaderProgram();
        // Empties the program on each failure, so that a caller never sees one half read.
        auto const Fail = [&](std::string a_strWhy)
        {
            a_strError = std::move(a_strWhy);
            a_Program  = SShaderProgram();
            return false;
        };
        // The seven header tokens must be there before any of them is read.
        if (!a_pTokens || a_u32Tokens < s_u32HeaderTokens)
            return Fail("the program's header is cut short");
        if (a_pTokens[0] != s_u32Format)
            return Fail("unknown program format " + std::to_string(a_pTokens[0]));
        if (a_pTokens[1] > 1)
            return Fail("unknown program kind");
        TSU32 const u32Temps = a_pTokens[2], u32Literals = a_pTokens[3], u32Inputs = a_pTokens[4],
                    u32Outputs = a_pTokens[5], u32Code = a_pTokens[6];
        // The instruction count is not bounded here; the size comparison below does that.
        if (u32Temps > g_u32ShaderMaxTemps || u32Literals > s_u32MaxLiterals || u32Inputs > g_u32ShaderMaxIO ||
            u32Outputs > g_u32ShaderMaxIO)
            return Fail("the program's register counts are out of range");
        // Within 32 bits: every count is bounded above, the code by the tokens.
        TSU64 const u64Need = s_u32HeaderTokens + 4ull * u32Literals + u32Inputs + u32Outputs +
                              static_cast<TSU64>(u32Code) * s_u32CodeTokens;
        // The size must match exactly, so a block neither ends early nor carries extra tokens: 2
        // literals, 1 input, 1 output and 3 instructions need 7 + 8 + 1 + 1 + 15 = 32. The sum is
        // in 64 bits because five times a large instruction count could wrap in 32 and pass. Only
        // after this may the code array be sized from the count.
        if (u64Need != a_u32Tokens)
            return Fail("the program's size does not match its counts");
        a_Program.m_bPixel   = a_pTokens[1] == 1;
        a_Program.m_u32Temps = u32Temps;
        TSU32 const * p      = a_pTokens + s_u32HeaderTokens;
        a_Program.m_arrLiterals.resize(u32Literals);
        for (SShaderLiteral & Literal : a_Program.m_arrLiterals)
            for (TSF32 & f : Literal.m_arrValue)
                f = BitsFloat(*p++);
        // Inputs and outputs lie back to back in the same form; the position alone tells which
        // list an entry belongs to.
        for (TSU32 i = 0; i < u32Inputs + u32Outputs; ++i)
        {
            TSU32 const        u32Token = *p++;
            SShaderDeclaration Declaration;
            Declaration.m_u8Register   = static_cast<TSU8>(u32Token);
            Declaration.m_u8Usage      = static_cast<TSU8>(u32Token >> 8);
            Declaration.m_u8UsageIndex = static_cast<TSU8>(u32Token >> 16);
            if ((u32Token >> 24) != 0 || Declaration.m_u8Register >= g_u32ShaderMaxIO)
                return Fail("a declaration names a register outside its file");
            (i < u32Inputs ? a_Program.m_arrInputs : a_Program.m_arrOutputs).push_back(Declaration);
        }
        // Taken only now that both lists are complete, because the operand check below uses them
        // as the sizes of the two files.
        TSU32 const u32InputRegisters  = a_Program.InputRegisters();
        TSU32 const u32OutputRegisters = a_Program.OutputRegisters();

        // A block still open: the operation that opened its current part, and where it stands, so
        // that the instruction closing it can fill in its jump.
        struct SOpen
        {
            EShaderOp m_enuOp;
            TSU32     m_u32At;
        };
        std::vector<SOpen> arrOpen;
        // Open loops alone, apart from the depth of arrOpen, so that a break inside an if inside a
        // loop is accepted.
        TSU32              u32Loops = 0;
        // Sized once before the pass: the loop holds a reference to the current instruction while
        // it writes jumps into earlier ones, which a growing array would invalidate.
        a_Program.m_arrCode.resize(u32Code);
        for (TSU32 c = 0; c < u32Code; ++c, p += s_u32CodeTokens)
        {
            SShaderInstruction & Instruction = a_Program.m_arrCode[c];
            std::string const    strAt       = "instruction " + std::to_string(c) + ": ";
            TSU32 const          u32Op       = p[0];
            // Checked on the raw token, before the cast, so that m_enuOp holds a listed operation
            // from here on. The mask covers the bits the encoder leaves zero, and of the two-bit
            // texture kind the value 3 is refused.
            if ((u32Op & 0xFF) >= static_cast<TSU32>(EShaderOp::Count) || (u32Op & 0xFFC0F000u) != 0 ||
                ((u32Op >> 20) & 3) == 3)
                return Fail(strAt + "unknown operation");
            Instruction.m_enuOp     = static_cast<EShaderOp>(u32Op & 0xFF);
            Instruction.m_bSaturate = (u32Op >> 8) & 1;
            Instruction.m_u8Compare = static_cast<TSU8>((u32Op >> 9) & 7);
            Instruction.m_u8Sampler = static_cast<TSU8>((u32Op >> 16) & 0xF);
            Instruction.m_u8TexKind = static_cast<TSU8>((u32Op >> 20) & 3);
            EArgs const enuArgs     = ArgsOf(Instruction.m_enuOp);
            TSU32 const u32Sources  = enuArgs == EArgs::Dst1 || enuArgs == EArgs::Src1   ? 1
                                      : enuArgs == EArgs::Dst2 || enuArgs == EArgs::Src2 ? 2
                                      : enuArgs == EArgs::Dst3                           ? 3
                                                                                         : 0;
            bool const  bDst        = enuArgs == EArgs::Dst1 || enuArgs == EArgs::Dst2 || enuArgs == EArgs::Dst3;
            // Three bits hold 0 to 7, but only 1 to 6 name a comparison. Other operations may
            // carry any value here, as it is not checked for them.
            if ((Instruction.m_enuOp == EShaderOp::IfC || Instruction.m_enuOp == EShaderOp::BreakC) &&
                (Instruction.m_u8Compare == 0 || Instruction.m_u8Compare == 7))
                return Fail(strAt + "unknown comparison");
            auto const Check = [&](SShaderOperand const & a_Operand, bool a_bDestination) -> bool
            {
                TSU8 const u8File = a_Operand.m_u8File;
                if (a_bDestination ? !IsDestinationFile(u8File) : !IsSourceFile(u8File))
                    return false;
                // A destination is a plain register: no modifiers, no relative index, and only the
                // four mask bits in its swizzle byte.
                if (a_bDestination && (a_Operand.m_bNegate || a_Operand.m_bAbsolute || a_Operand.m_bRelative ||
                                       (a_Operand.m_u8Swizzle & 0xF0) != 0))
                    return false;
                // The constant, input and output files are addressed
                // relatively (by a0 or aL), no other.
                if (a_Operand.m_bRelative && u8File != EShaderFile_Const && u8File != EShaderFile_Input &&
                    u8File != EShaderFile_Output)
                    return false;
                // The final index is not known until the program runs, so there is nothing to
                // compare here; keeping such a read within its file falls to the machine.
                if (a_Operand.m_bRelative)
                    return true;
                // Inputs and outputs are held to the declared registers instead of the file's
                // maximum: with inputs in registers 0 to 2, a read of register 3 is refused.
                TSU32 u32Size = FileSize(a_Program, u8File);
                if (u8File == EShaderFile_Input)
                    u32Size = u32InputRegisters;
                if (u8File == EShaderFile_Output)
                    u32Size = u32OutputRegisters;
                return a_Operand.m_u16Index < u32Size;
            };
            // Covers the operands the operation does not use as well, since all four tokens are
            // decoded below.
            for (TSU32 t = 1; t < s_u32CodeTokens; ++t)
                if (p[t] >> 30)
                    return Fail(strAt + "an operand token has bits no field uses");
            Instruction.m_Dst = SShaderOperand::Decode(p[1]);
            for (TSU32 s = 0; s < 3; ++s)
                Instruction.m_arrSrc[s] = SShaderOperand::Decode(p[2 + s]);
            // An empty write mask is refused too, so an instruction with a destination writes at
            // least one component.
            if (bDst && (!Check(Instruction.m_Dst, true) || (Instruction.m_Dst.m_u8Swizzle & 0xF) == 0))
                return Fail(strAt + "the destination is not a writable register");
            // Compares two truths, which rules out both cases at once: another operation writing
            // the address register, and mova writing anything else.
            if (bDst && (Instruction.m_Dst.m_u8File == EShaderFile_Address) != (Instruction.m_enuOp == EShaderOp::Mova))
                return Fail(strAt + "only mova writes the address register");
            for (TSU32 s = 0; s < u32Sources; ++s)
                if (!Check(Instruction.m_arrSrc[s], false))
                    return Fail(strAt + "source " + std::to_string(s) + " is not a readable register");
            EShaderOp const enuOp = Instruction.m_enuOp;
            // This range test, like the one in ShaderInputsRead, needs the five matrix operations
            // to stay next to each other in the enumeration, M4x4 first and M3x2 last.
            if (enuOp >= EShaderOp::M4x4 && enuOp <= EShaderOp::M3x2)
            {
                // The matrix takes registers from src1 on.
                SShaderOperand const & Matrix  = Instruction.m_arrSrc[1];
                TSU32 const            u32Rows = enuOp == EShaderOp::M4x4 || enuOp == EShaderOp::M3x4 ? 4
                                                 : enuOp == EShaderOp::M3x2                           ? 2
                                                                                                      : 3;
                // The operand check covered the first row only; the last must fit as well. Inputs
                // are measured apart, against the declared registers: with four of them, a
                // three-row matrix at register 2 would need 2 + 3 = 5 and is refused.
                if (!Matrix.m_bRelative && Matrix.m_u16Index + u32Rows > FileSize(a_Program, Matrix.m_u8File) &&
                    Matrix.m_u8File != EShaderFile_Input)
                    return Fail(strAt + "the matrix runs past its file");
                if (Matrix.m_u8File == EShaderFile_Input && !Matrix.m_bRelative &&
                    Matrix.m_u16Index + u32Rows > u32InputRegisters)
                    return Fail(strAt + "the matrix runs past its file");
            }
            TSU8 const u8First = Instruction.m_arrSrc[0].m_u8File;
            // The count comes from an integer register or a literal, named directly; a relative
            // index is refused here even though the general operand check lets some files have
            // one.
            if ((enuOp == EShaderOp::Loop || enuOp == EShaderOp::Rep) &&
                ((u8First != EShaderFile_Int && u8First != EShaderFile_Literal) || Instruction.m_arrSrc[0].m_bRelative))
                return Fail(strAt + "a loop counts with an integer register");
            if (enuOp == EShaderOp::IfB && ((u8First != EShaderFile_Bool && u8First != EShaderFile_Literal) ||
                                            Instruction.m_arrSrc[0].m_bRelative))
                return Fail(strAt + "if takes a bool register");
            if (enuOp >= EShaderOp::Texld && enuOp <= EShaderOp::Texldd && Instruction.m_u8TexKind > 2)
                return Fail(strAt + "unknown sampler kind");
            // Control flow: matched and nested.
            switch (enuOp)
            {
            case EShaderOp::IfB:
            case EShaderOp::IfC:
            case EShaderOp::Loop:
            case EShaderOp::Rep:
                // Ifs and loops share this limit, so the depth of open blocks never exceeds
                // g_u32ShaderMaxNesting.
                if (arrOpen.size() >= g_u32ShaderMaxNesting)
                    return Fail(strAt + "control flow nests too deep");
                if (enuOp == EShaderOp::Loop || enuOp == EShaderOp::Rep)
                    ++u32Loops;
                arrOpen.push_back({enuOp, c});
                break;
            case EShaderOp::Else:
            {
                if (arrOpen.empty() ||
                    (arrOpen.back().m_enuOp != EShaderOp::IfB && arrOpen.back().m_enuOp != EShaderOp::IfC))
                    return Fail(strAt + "else without if");
                // The if jumps to its else, and the else takes its place as the open part, so that
                // endif fills in the else's jump instead. With if at 2, else at 5 and endif at 8,
                // instruction 2 gets 5 and instruction 5 gets 8. A second else then finds an else
                // open and fails.
                a_Program.m_arrCode[arrOpen.back().m_u32At].m_u32Jump = c;
                arrOpen.back()                                        = {EShaderOp::Else, c};
                break;
            }
            case EShaderOp::EndIf:
                if (arrOpen.empty() ||
                    (arrOpen.back().m_enuOp != EShaderOp::IfB && arrOpen.back().m_enuOp != EShaderOp::IfC &&
                     arrOpen.back().m_enuOp != EShaderOp::Else))
                    return Fail(strAt + "endif without if");
                // Fills in the jump of the else if there was one, otherwise that of the if itself.
                a_Program.m_arrCode[arrOpen.back().m_u32At].m_u32Jump = c;
                arrOpen.pop_back();
                break;
            case EShaderOp::EndLoop:
            case EShaderOp::EndRep:
            {
                EShaderOp const enuOpen = enuOp == EShaderOp::EndLoop ? EShaderOp::Loop : EShaderOp::Rep;
                if (arrOpen.empty() || arrOpen.back().m_enuOp != enuOpen)
                    return Fail(strAt + (enuOp == EShaderOp::EndLoop ? "endloop without loop" : "endrep without rep"));
                // Both ends learn of each other: with loop at 3 and endloop at 7, instruction 3
                // gets 7 as its way out and instruction 7 gets 3 as its way back.
                a_Program.m_arrCode[arrOpen.back().m_u32At].m_u32Jump = c;
                Instruction.m_u32Jump                                 = arrOpen.back().m_u32At;
                arrOpen.pop_back();
                --u32Loops;
                break;
            }
            case EShaderOp::Break:
            case EShaderOp::BreakC:
                // Only checks that some loop is open, at whatever depth of ifs; no jump is
                // recorded for a break here.
                if (u32Loops == 0)
                    return Fail(strAt + "break outside a loop");
                break;
            default:
                break;
            }
            // Stands after the switch, so the count already includes a loop this instruction opens
            // and no longer one it closes. The flag is tested on all three sources, whether the
            // operation uses them or not.
            if ((Instruction.m_arrSrc[0].m_bRelLoop || Instruction.m_arrSrc[1].m_bRelLoop ||
                 Instruction.m_arrSrc[2].m_bRelLoop) &&
                u32Loops == 0)
                return Fail(strAt + "aL is read outside a loop");
        }
        // A block left open would have an instruction whose jump was never filled in.
        if (!arrOpen.empty())
            return Fail("control flow is not closed at the end");
        return true;
    }

    // Finds the program's block in a comment of a compiled shader function and decodes it. As with
    // the decoder, failure leaves an empty program and a reason.
    bool ReadShaderProgram(TSU32 const * a_pFunction, SShaderProgram & a_Program, std::string & a_strError)
    {
        TSU32               u32Tokens = 0;
        TSU32 const * const pBody     = FindShaderComment(a_pFunction, s_u32CodeCode, u32Tokens);
        if (!pBody)
        {
            a_Program  = SShaderProgram();
            a_strError = "the function holds no program";
            return false;
        }
        if (!DecodeShaderProgram(pBody, u32Tokens, a_Program, a_strError))
            return false;
        // The program's kind must be the version token's.
        bool const bPixel = (a_pFunction[0] & 0xFFFF0000u) == 0xFFFF0000u;
        // A Direct3D version token has 0xFFFF in its high half for a pixel shader and 0xFFFE for a
        // vertex shader. A block of the other kind is refused even though it decoded well.
        if (bPixel != a_Program.m_bPixel)
        {
            a_Program  = SShaderProgram();
            a_strError = "the program's kind is not the function's";
            return false;
        }
        return true;
    }

    // --- elementary functions ---

    TSF32 ShaderExp2(TSF32 a_fValue)
    {
        // Comes first because NaN fails both comparisons below and would reach the conversion to
        // int, which is undefined for it.
        if (std::isnan(a_fValue))
            return a_fValue;
        // 2^128 is just past the largest float.
        if (a_fValue >= 128.0f)
            return std::numeric_limits<TSF32>::infinity();
        // Below 2^-150 the result is less than half the smallest denormal, 2^-149, and rounds to
        // zero. Down to that limit ldexp yields the denormals.
        if (a_fValue < -150.0f)
            return 0.0f;
        // 2^x = 2^n * 2^f with n the nearest integer and |f| <= 1/2; the
        // series of e^(f ln 2) to the eighth power is exact to the float.
        TSF32 const fN = std::nearbyint(a_fValue);
        // The factor is ln 2. For 3.25, n is 3 and f is 0.25, so the series takes 0.1733 and gives
        // about 1.1892, and times 2^3 that is about 9.514.
        TSF32 const fF = (a_fValue - fN) * 0.693147180559945f;
        // Horner's scheme from 1/8! down to 1/0!. The order of the operations fixes the last bits
        // of the result, so regrouping them would change it.
        TSF32       fP = 1.0f / 40320.0f;
        fP             = fP * fF + 1.0f / 5040.0f;
        fP             = fP * fF + 1.0f / 720.0f;
        fP             = fP * fF + 1.0f / 120.0f;
        fP             = fP * fF + 1.0f / 24.0f;
        fP             = fP * fF + 1.0f / 6.0f;
        fP             = fP * fF + 0.5f;
        fP             = fP * fF + 1.0f;
        fP             = fP * fF + 1.0f;
        // Scales by ldexp, not by a float power of two: for 127.9, n is 128 and 2^128 is no float,
        // while 0.933 * 2^128 still is one.
        return std::ldexp(fP, static_cast<int>(fN));
    }

    TSF32 ShaderLog2(TSF32 a_fValue)
    {
        // The sign is dropped, so a negative value has the logarithm of its magnitude. ShaderPow
        // inherits this.
        TSF32 const fX = std::fabs(a_fValue);
        if (std::isnan(fX))
            return fX;
        if (fX == 0.0f)
            return -std::numeric_limits<TSF32>::infinity();
        if (std::isinf(fX))
            return fX;
        // frexp's split into [0.5, 1) and a power of two, read off the bits
        // of a normal number (the hot path of every mip level and power).
        int   iExponent = 0;
        TSF32 fM        = 0.0f;
        TSU32 u32Bits   = 0;
        std::memcpy(&u32Bits, &fX, 4);
        // A zero exponent field means a denormal (zero is already gone), which has no implied
        // leading bit; frexp normalizes those.
        if ((u32Bits >> 23) != 0)
        {
            // 126 instead of the usual bias of 127, because the mantissa is taken in [0.5, 1). For
            // 8.0 the field is 130, which gives exponent 4 and mantissa 0.5.
            iExponent             = static_cast<int>(u32Bits >> 23) - 126;
            TSU32 const u32Mantle = (u32Bits & 0x007FFFFFu) | (126u << 23);
            std::memcpy(&fM, &u32Mantle, 4);
        }
        else
            fM = std::frexp(fX, &iExponent);
        // Moves the mantissa to about [0.707, 1.414), centred on 1, where the series converges
        // fast. It also makes powers of two exact: 8.0 becomes 1.0 with exponent 3, t is 0 and the
        // result is exactly 3.
        if (fM < 0.70710678f)
        {
            fM *= 2.0f;
            --iExponent;
        }
        // ln m = 2 atanh(t) with t = (m - 1) / (m + 1), |t| < 0.172.
        TSF32 const fT  = (fM - 1.0f) / (fM + 1.0f);
        TSF32 const fT2 = fT * fT;
        // The series 1 + t^2/3 + t^4/5 and on to t^10/11, from the highest term down.
        TSF32       fS  = 1.0f / 11.0f;
        fS              = fS * fT2 + 1.0f / 9.0f;
        fS              = fS * fT2 + 1.0f / 7.0f;
        fS              = fS * fT2 + 1.0f / 5.0f;
        fS              = fS * fT2 + 1.0f / 3.0f;
        fS              = fS * fT2 + 1.0f;
        TSF32 const fLn = 2.0f * fT * fS;
        // The last factor is 1 / ln 2, which turns the natural logarithm into base 2.
        return static_cast<TSF32>(iExponent) + fLn * 1.44269504088896f;
    }

    namespace
    {
        // x reduced to [-pi/4, pi/4] and its quadrant.
        TSF32 Reduce(TSF32 a_fValue, int & a_iQuadrant)
        {
            // Counts quarter turns by multiplying with 2/pi. For 2.0 that is 1.273, so fK is 1,
            // the rest about 0.4292 and the quadrant 1.
            TSF32 const fK = std::nearbyint(a_fValue * 0.636619772367581f);
            // pi/2 in three parts, each exact in its products with fK.
            TSF32 fR    = a_fValue - fK * 1.5703125f;
            // The largest part goes first and each step is rounded on its own; one subtraction of
            // a single float pi/2 would lose the low bits that matter once the rest is small.
            fR          = fR - fK * 4.8351287841796875e-4f;
            fR          = fR - fK * 3.13855227e-7f;
            // The remainder is taken while still a float, since fK can be too large for an int.
            // fmod keeps the sign, so the result lies in -3 to 3 and negatives are lifted: -1
            // becomes quadrant 3.
            a_iQuadrant = static_cast<int>(std::fmod(fK, 4.0f));
            if (a_iQuadrant < 0)
                a_iQuadrant += 4;
            return fR;
        }

        // The sine's series up to r^9, for the reduced range only. The leading r is added last, so
        // a small angle keeps its precision.
        TSF32 SinPoly(TSF32 a_fR)
        {
            TSF32 const fR2 = a_fR * a_fR;
            TSF32       fP  = 2.7557319e-6f;
            fP              = fP * fR2 - 1.9841270e-4f;
            fP              = fP * fR2 + 8.3333333e-3f;
            fP              = fP * fR2 - 1.6666667e-1f;
            return a_fR + a_fR * fR2 * fP;
        }

        // The cosine's series up to r^10, for the same range, with the leading 1 added last.
        TSF32 CosPoly(TSF32 a_fR)
        {
            TSF32 const fR2 = a_fR * a_fR;
            TSF32       fP  = -2.7557319e-7f;
            fP              = fP * fR2 + 2.4801587e-5f;
            fP              = fP * fR2 - 1.3888889e-3f;
            fP              = fP * fR2 + 4.1666667e-2f;
            fP              = fP * fR2 - 0.5f;
            return 1.0f + fR2 * fP;
        }
    } // namespace

    TSF32 ShaderSin(TSF32 a_fValue)
    {
        // Infinity and NaN have no quadrant, and a conversion of NaN to int would be undefined, so
        // they are answered before the reduction.
        if (!std::isfinite(a_fValue))
            return std::numeric_limits<TSF32>::quiet_NaN();
        int         iQuadrant = 0;
        TSF32 const fR        = Reduce(a_fValue, iQuadrant);
        // The sine of r plus k quarter turns is sin r, cos r, -sin r, -cos r for k from 0 to 3.
        // For 2.0 this is cos(0.4292), about 0.9093.
        switch (iQuadrant)
        {
        case 0:
            return SinPoly(fR);
        case 1:
            return CosPoly(fR);
        case 2:
            return -SinPoly(fR);
        // Quadrant 3, the only one left, as Reduce returns 0 to 3.
        default:
            return -CosPoly(fR);
        }
    }

    TSF32 ShaderCos(TSF32 a_fValue)
    {
        if (!std::isfinite(a_fValue))
            return std::numeric_limits<TSF32>::quiet_NaN();
        int         iQuadrant = 0;
        TSF32 const fR        = Reduce(a_fValue, iQuadrant);
        // The sine's table moved on by one quarter turn: for 2.0, quadrant 1, the result is
        // -sin(0.4292), about -0.4161.
        switch (iQuadrant)
        {
        case 0:
            return CosPoly(fR);
        case 1:
            return -SinPoly(fR);
        case 2:
            return -CosPoly(fR);
        default:
            return SinPoly(fR);
        }
    }

    // Works on the magnitude, so -4 gives 0.5. Zero of either sign gives positive infinity, and
    // infinity gives zero.
    TSF32 ShaderRsq(TSF32 a_fValue)
    {
        return 1.0f / std::sqrt(std::fabs(a_fValue));
    }

    // Goes through the base's logarithm, so its sign is lost: -2 to the power 3 is exp2(3 * 1) =
    // 8. A zero base has logarithm minus infinity, which gives 0 for a positive exponent, infinity
    // for a negative one and NaN for an exponent of zero.
    TSF32 ShaderPow(TSF32 a_fBase, TSF32 a_fExponent)
    {
        return ShaderExp2(a_fExponent * ShaderLog2(a_fBase));
    }
} // namespace d3d9
