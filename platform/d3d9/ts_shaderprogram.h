#ifndef TS_SHADERPROGRAM_H_INCLUDED
#define TS_SHADERPROGRAM_H_INCLUDED

// The executable program of the stand-in's shaders: what the compiler and
// the assembler write into the "CODE" comment of a byte-code container and
// what the shader machine (ts_shadermachine.h) runs. It is a four-wide
// register machine with the semantics of shader models 2.0 and 3.0.
//
// The block's body, counted from the token after "CODE":
//
//   u32 format (1), u32 kind (0 vertex, 1 pixel),
//   u32 temporaries, u32 literals, u32 inputs, u32 outputs, u32 instructions,
//   per literal four float tokens (the program's own constants, as `def`),
//   per input and per output one token: register | usage << 8 | usage index << 16,
//   per instruction five tokens: the operation token, the destination, three sources.
//
// The operation token: bits 0-7 the operation, bit 8 saturation, bits 9-11
// the comparison (ifc, breakc), bits 16-19 the sampler, bits 20-21 the
// sampler's kind (0 2D, 1 cube, 2 volume). A register token: bits 0-3 the
// file, bits 4-15 the index, bits 16-23 the swizzle of a source (two bits a
// component, x first) or the write mask of a destination (bits 16-19),
// bit 24 negation, bit 25 absolute value, bit 26 relative addressing (index
// plus a0 or aL), bits 27-28 the component of a0, bit 29 aL instead of a0;
// bits 30-31 are zero.
//
// The decoder refuses a block that is cut short, names an unknown operation
// or file, reads a register outside its file (relative reads are bounded at
// run time instead: outside the file they read zero), writes a read-only
// file, or has control flow that does not nest (if/else/endif,
// loop/endloop, rep/endrep, break outside a loop, more than 32 levels).

#include "platform/wintypes/ts_wintypes.h"

#include "d3d9_export.h"

#include <string>
#include <vector>

namespace d3d9
{
    enum class EShaderOp : TSU8
    {
        Nop,
        Mov,
        Mova, // a0 = the source rounded to the nearest integer, halves away from zero
        Add,
        Sub,
        Mul,
        Mad,    // src0 * src1 + src2, two roundings
        Dp2Add, // src0.x * src1.x + src0.y * src1.y + src2.x
        Dp3,
        Dp4,
        Rcp, // 1 / src.x, replicated
        Rsq, // 1 / sqrt(|src.x|), replicated
        Exp, // 2^src.x, replicated
        Log, // log2(|src.x|), replicated
        Pow, // 2^(src1.x * log2(|src0.x|)), replicated
        Min,
        Max,
        Frc,    // src - floor(src)
        SinCos, // dst.x = cos(src.x), dst.y = sin(src.x)
        Slt,    // 1 where src0 < src1, else 0
        Sge,
        Seq,
        Sne,
        Cmp, // src0 >= 0 ? src1 : src2
        Lrp, // src0 * (src1 - src2) + src2
        Nrm, // src.xyz * rsq(dp3(src, src)), w the same factor times src.w
        Crs, // cross product of xyz
        Abs,
        Sgn,   // -1, 0 or 1
        Floor, // round down
        M4x4,  // dst.i = dp4(src0, register src1 + i), i < 4
        M4x3,
        M3x4,
        M3x3,
        M3x2,
        Texld,   // sample at src0 (LOD from the quad's derivatives)
        Texldl,  // LOD src0.w
        Texldb,  // bias src0.w
        Texldp,  // src0 / src0.w
        Texldd,  // explicit gradients src1 (x), src2 (y)
        Texkill, // a lane with any component of src0 below 0 is killed
        Dsx,
        Dsy,
        IfB, // if bool register src0
        IfC, // if src0.x <comparison> src1.x
        Else,
        EndIf,
        Loop, // loop aL over integer register src0 (count x, start y, step z)
        EndLoop,
        Rep, // repeat src0.x times (integer register)
        EndRep,
        Break,
        BreakC, // break where src0.x <comparison> src1.x
        Count
    };

    // The comparisons of IfC and BreakC.
    enum EShaderCompare : TSU8
    {
        EShaderCompare_Greater      = 1,
        EShaderCompare_Equal        = 2,
        EShaderCompare_GreaterEqual = 3,
        EShaderCompare_Less         = 4,
        EShaderCompare_NotEqual     = 5,
        EShaderCompare_LessEqual    = 6
    };

    enum EShaderFile : TSU8
    {
        EShaderFile_Temp     = 0,  // r
        EShaderFile_Input    = 1,  // v
        EShaderFile_Const    = 2,  // c, 256 registers
        EShaderFile_Int      = 3,  // i, 16
        EShaderFile_Bool     = 4,  // b, 16
        EShaderFile_Literal  = 5,  // the program's own constants
        EShaderFile_Address  = 6,  // a0
        EShaderFile_LoopReg  = 7,  // aL
        EShaderFile_Output   = 8,  // o (by the output declarations)
        EShaderFile_Face     = 9,  // vFace: +1 front, -1 back
        EShaderFile_Position = 10, // vPos: the pixel's centre in the target
        EShaderFile_Count
    };

    // The usages of inputs and outputs (the vertex declaration's values).
    enum EShaderUsage : TSU8
    {
        EShaderUsage_Position     = 0,
        EShaderUsage_BlendWeight  = 1,
        EShaderUsage_BlendIndices = 2,
        EShaderUsage_Normal       = 3,
        EShaderUsage_PointSize    = 4,
        EShaderUsage_TexCoord     = 5,
        EShaderUsage_Tangent      = 6,
        EShaderUsage_Binormal     = 7,
        EShaderUsage_Color        = 10,
        EShaderUsage_Fog          = 11,
        EShaderUsage_Depth        = 12
    };

    inline constexpr TSU32 g_u32ShaderConstantsF  = 256;
    inline constexpr TSU32 g_u32ShaderConstantsIB = 16;
    inline constexpr TSU32 g_u32ShaderSamplers    = 16;
    inline constexpr TSU32 g_u32ShaderMaxTemps    = 4095;
    inline constexpr TSU32 g_u32ShaderMaxIO       = 32;
    inline constexpr TSU32 g_u32ShaderMaxNesting  = 32;
    inline constexpr TSU8  g_u8ShaderIdentity     = 0xE4; // .xyzw

    struct D3D9_EXPORT SShaderOperand
    {
        TSU8  m_u8File    = EShaderFile_Temp;
        TSU16 m_u16Index  = 0;
        TSU8  m_u8Swizzle = g_u8ShaderIdentity; // a destination's write mask in the low four bits
        bool  m_bNegate   = false;
        bool  m_bAbsolute = false;
        bool  m_bRelative = false;
        TSU8  m_u8RelComp = 0;
        bool  m_bRelLoop  = false;

        TSU32                 Encode() const;
        static SShaderOperand Decode(TSU32 a_u32Token);
    };

    struct SShaderInstruction
    {
        EShaderOp      m_enuOp     = EShaderOp::Nop;
        bool           m_bSaturate = false;
        TSU8           m_u8Compare = 0;
        TSU8           m_u8Sampler = 0;
        TSU8           m_u8TexKind = 0; // 0 2D, 1 cube, 2 volume
        SShaderOperand m_Dst;
        SShaderOperand m_arrSrc[3];
        // Set by the decoder: the matching else/endif of an if, the endif of
        // an else, the end of a loop or rep, the start of its body for an end.
        TSU32 m_u32Jump = 0;
    };

    struct SShaderDeclaration
    {
        TSU8 m_u8Register   = 0;
        TSU8 m_u8Usage      = 0;
        TSU8 m_u8UsageIndex = 0;
    };

    struct SShaderLiteral
    {
        TSF32 m_arrValue[4] = {0, 0, 0, 0};
    };

    struct D3D9_EXPORT SShaderProgram
    {
        bool                            m_bPixel   = false;
        TSU32                           m_u32Temps = 0;
        std::vector<SShaderLiteral>     m_arrLiterals;
        std::vector<SShaderDeclaration> m_arrInputs;
        std::vector<SShaderDeclaration> m_arrOutputs;
        std::vector<SShaderInstruction> m_arrCode;

        // Registers of the input and output files: one more than the
        // highest declared.
        TSU32 InputRegisters() const;
        TSU32 OutputRegisters() const;
        // The register of a declared input or output, -1 when none.
        TSI32 FindInput(TSU8 a_u8Usage, TSU8 a_u8UsageIndex) const;
        TSI32 FindOutput(TSU8 a_u8Usage, TSU8 a_u8UsageIndex) const;
    };

    // The sources an operation reads (0 to 3) and whether it writes a
    // destination.
    D3D9_EXPORT TSU32 ShaderSourceCount(EShaderOp a_enuOp);
    D3D9_EXPORT bool  ShaderHasDestination(EShaderOp a_enuOp);

    // Which components of each input register the program can read (bit c
    // for component c of register r in a_arrRead[r]): a component it never
    // reads changes none of its results. Counted by what each operation
    // takes of its sources (a per-component one only the components its
    // write mask keeps, a dot product its own, a lookup, a matrix or a
    // relative read every one it names).
    D3D9_EXPORT void ShaderInputsRead(SShaderProgram const & a_Program, TSU8 (&a_arrRead)[g_u32ShaderMaxIO]);

    // The block's body for a program.
    D3D9_EXPORT std::vector<TSU32> EncodeShaderProgram(SShaderProgram const & a_Program);
    // A program from a block's body; false with the reason for malformed code.
    D3D9_EXPORT bool DecodeShaderProgram(TSU32 const * a_pTokens, TSU32 a_u32Tokens, SShaderProgram & a_Program,
                                         std::string & a_strError);
    // The program of a container's "CODE" block; false when it has none or the
    // block is malformed.
    D3D9_EXPORT bool ReadShaderProgram(TSU32 const * a_pFunction, SShaderProgram & a_Program, std::string & a_strError);

    // The machine's own elementary functions: single precision, made of
    // additions and multiplications in a fixed order, so that they give the
    // same bits on every host (the C library's may not).
    D3D9_EXPORT TSF32 ShaderExp2(TSF32 a_fValue);
    D3D9_EXPORT TSF32 ShaderLog2(TSF32 a_fValue); // of |x|; -inf for 0
    D3D9_EXPORT TSF32 ShaderSin(TSF32 a_fValue);
    D3D9_EXPORT TSF32 ShaderCos(TSF32 a_fValue);
    D3D9_EXPORT TSF32 ShaderRsq(TSF32 a_fValue); // 1 / sqrt(|x|)
    D3D9_EXPORT TSF32 ShaderPow(TSF32 a_fBase, TSF32 a_fExponent);
} // namespace d3d9

#endif
