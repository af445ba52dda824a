#ifndef TS_D3DXCOMPILE_H_INCLUDED
#define TS_D3DXCOMPILE_H_INCLUDED

// The shader compiler and assembler of the stand-in, and the constant table
// of a compiled shader. Our own declaration of the subset in use.
//
// The compiler runs the preprocessor (D3DXPreprocessShader), then parses the
// subset of the shading language the engine's shaders use:
//
//   - global declarations: uniforms of the types bool, int, int2-4, float,
//     float2-4, floatRxC (R, C in 1-4, e.g. float3x3, float4x4), half and
//     double as float, sampler, sampler1D, sampler2D, sampler3D, samplerCUBE,
//     and, for effect text, texture, string, VertexShader and PixelShader
//     (never in the constant table), with the storage words uniform, extern, shared,
//     const, static (static globals are not uniforms), the packing words
//     row_major and column_major, arrays of a constant size, an explicit
//     `: register(cN)` (or sN, bN, iN), annotations `<...>`, an initializer
//     (an expression, `{...}` or `sampler_state {...}`);
//   - struct definitions, typedef-free (a uniform of a structure type is
//     refused when the entry function uses it); functions with parameters (in, out,
//     inout, uniform), semantics on parameters, fields and results;
//   - statements: blocks, declarations, expressions, if/else, for, while,
//     do/while, return, break, continue, discard; the attributes [unroll],
//     [loop], [branch], [flatten];
//   - expressions of C with constructors (float4(...)), casts, swizzles and
//     members, indexing, calls of the shader's functions and of the
//     intrinsics;
//   - technique and pass blocks of effect text are skipped whole, so that an
//     effect's text can be compiled for one of its functions.
//
// Every name an expression uses must be declared before it (a local, a
// parameter, a global, a function or an intrinsic); the entry function must
// exist. Errors go to the error buffer as lines
// "(source)(line): error: message"; line numbers are those of the
// preprocessed text, which keeps the lines of the source (a `#line N` in the
// text renumbers from there on).
//
// Registers go to the global uniforms in declaration order, each set
// counting on its own: float values take c registers, ints i registers,
// bools b registers, samplers s registers. A matrix takes one register per
// column (per row when row_major); an array takes its element's registers
// times its count. An explicit register is honoured and skipped by the
// automatic assignment; two uniforms on one register are an error. The
// automatic assignment uses the lowest registers free at the uniform's turn.
//
// The compiled function is the container of ts_d3dxshadercode.h; for the
// profiles of models 2.0 and 3.0 it ends with the program the shader
// machine runs (ts_shaderlower.h: what cannot be lowered is an error with
// its line, as a syntax error is):
//
//   version token     0xFFFE0000 | major << 8 | minor for a vertex shader,
//                     0xFFFF0000 | ... for a pixel shader: vs_1_1 0x0101,
//                     vs_2_0 0x0200, vs_2_a 0x0201, vs_3_0 0x0300, ps_1_1 to
//                     ps_1_4 0x0101 to 0x0104, ps_2_0 0x0200, ps_2_a and
//                     ps_2_b 0x0201, ps_3_0 0x0300
//   comment "CTAB"    the constant table: u32 count, then per constant
//                     (five tokens) u32 name offset from the table's start,
//                     u16 register set, u16 register index, u16 register
//                     count, u16 class, u16 type, u16 rows, u16 columns, u16
//                     elements (0 when not an array); then the zero-ended
//                     names, padded with zeros to a whole token
//   comment "HASH"    FNV-1a 64-bit hash (low token first) of the code the
//                     entry function reaches: its name and the tokens of
//                     the global declarations it uses, directly or through
//                     the functions it calls, and of the structures they
//                     name. Unreached helpers, unused uniforms, white space
//                     and comments take no part, so two texts that differ
//                     only there compile to the same bytes.
//   comment "CODE"    the program (ts_shaderprogram.h), models 2.0 and 3.0
//   end token         0x0000FFFF
//
// A comment is the token 0x0000FFFE | n << 16 followed by its n tokens, the
// first of them the four-character code (little-endian "CTAB"). The same
// source, macros and profile always give the same bytes.

#include "d3d9_export.h"
#include "platform/wintypes/ts_wintypes.h"
#include "ts_d3dx9.h"

// A constant (or effect parameter) handle; null for none.
typedef char const * D3DXHANDLE;

enum D3DXREGISTER_SET : TSU32
{
    D3DXRS_BOOL    = 0,
    D3DXRS_INT4    = 1,
    D3DXRS_FLOAT4  = 2,
    D3DXRS_SAMPLER = 3
};

enum D3DXPARAMETER_CLASS : TSU32
{
    D3DXPC_SCALAR         = 0,
    D3DXPC_VECTOR         = 1,
    D3DXPC_MATRIX_ROWS    = 2,
    D3DXPC_MATRIX_COLUMNS = 3,
    D3DXPC_OBJECT         = 4,
    D3DXPC_STRUCT         = 5
};

enum D3DXPARAMETER_TYPE : TSU32
{
    D3DXPT_VOID         = 0,
    D3DXPT_BOOL         = 1,
    D3DXPT_INT          = 2,
    D3DXPT_FLOAT        = 3,
    D3DXPT_STRING       = 4,
    D3DXPT_TEXTURE      = 5,
    D3DXPT_TEXTURE1D    = 6,
    D3DXPT_TEXTURE2D    = 7,
    D3DXPT_TEXTURE3D    = 8,
    D3DXPT_TEXTURECUBE  = 9,
    D3DXPT_SAMPLER      = 10,
    D3DXPT_SAMPLER1D    = 11,
    D3DXPT_SAMPLER2D    = 12,
    D3DXPT_SAMPLER3D    = 13,
    D3DXPT_SAMPLERCUBE  = 14,
    D3DXPT_PIXELSHADER  = 15,
    D3DXPT_VERTEXSHADER = 16
};

struct D3DXCONSTANTTABLE_DESC
{
    char const * Creator;
    TSU32        Version; // the shader's version token
    TSU32        Constants;
};

struct D3DXCONSTANT_DESC
{
    char const *        Name; // owned by the table
    D3DXREGISTER_SET    RegisterSet;
    TSU32               RegisterIndex;
    TSU32               RegisterCount;
    D3DXPARAMETER_CLASS Class;
    D3DXPARAMETER_TYPE  Type;
    TSU32               Rows;
    TSU32               Columns;
    TSU32               Elements; // 1 for a single value
    TSU32               StructMembers;
    TSU32               Bytes;        // of all elements, 4 per component (samplers 4)
    void const *        DefaultValue; // always null: the container keeps no defaults
};

// The constant table of a compiled shader. Its buffer is the table comment's
// body as stored in the function. Handles are the table's own (from
// GetConstant, GetConstantByName or GetConstantElement); any other pointer is
// refused. A handle of a whole array starts at its first element.
//
// The setters write the registers of the device's vertex or pixel shader
// constants, as the table's version token says: a register is written whole,
// the components the constant does not use set to 0. A value is converted to
// the constant's type (a bool is 1 for any non-zero value, a float written to
// an int is rounded towards zero). A matrix constant takes its element's
// rows and columns from the top-left of a 4x4 matrix (row-major, as in
// D3DMATRIX); a column-major constant keeps a column in a register. Fewer
// values than the constant holds write the elements they reach (what an
// element lacks as 0); more are cut at its end. A sampler takes no values (D3DERR_INVALIDCALL), nor does a
// matrix through the vector setters or a scalar or vector through the matrix
// setters.
struct ID3DXConstantTable : ID3DXBuffer
{
    virtual HRESULT GetDesc(D3DXCONSTANTTABLE_DESC * a_pDesc) = 0;
    // One description (`*a_pu32Count` set to 1); a null description asks for
    // the count only.
    virtual HRESULT GetConstantDesc(D3DXHANDLE a_hConstant, D3DXCONSTANT_DESC * a_pDesc, TSU32 * a_pu32Count) = 0;
    // The s register of a sampler; 0xFFFFFFFF for anything else.
    virtual TSU32 GetSamplerIndex(D3DXHANDLE a_hConstant) = 0;
    // The constant `a_u32Index` of the table (parent null); constants have no
    // members, so a parent gives null.
    virtual D3DXHANDLE GetConstant(D3DXHANDLE a_hParent, TSU32 a_u32Index)            = 0;
    virtual D3DXHANDLE GetConstantByName(D3DXHANDLE a_hParent, char const * a_pcName) = 0;
    // Element `a_u32Index` of an array; index 0 of a single value is itself.
    virtual D3DXHANDLE GetConstantElement(D3DXHANDLE a_hConstant, TSU32 a_u32Index) = 0;

    virtual HRESULT SetValue(IDirect3DDevice9 * a_pDevice, D3DXHANDLE a_hConstant, void const * a_pData,
                             TSU32 a_u32Bytes)                                                     = 0;
    virtual HRESULT SetBool(IDirect3DDevice9 * a_pDevice, D3DXHANDLE a_hConstant, TSI32 a_iValue)  = 0;
    virtual HRESULT SetBoolArray(IDirect3DDevice9 * a_pDevice, D3DXHANDLE a_hConstant, TSI32 const * a_piValues,
                                 TSU32 a_u32Count)                                                 = 0;
    virtual HRESULT SetInt(IDirect3DDevice9 * a_pDevice, D3DXHANDLE a_hConstant, TSI32 a_iValue)   = 0;
    virtual HRESULT SetIntArray(IDirect3DDevice9 * a_pDevice, D3DXHANDLE a_hConstant, TSI32 const * a_piValues,
                                TSU32 a_u32Count)                                                  = 0;
    virtual HRESULT SetFloat(IDirect3DDevice9 * a_pDevice, D3DXHANDLE a_hConstant, TSF32 a_fValue) = 0;
    virtual HRESULT SetFloatArray(IDirect3DDevice9 * a_pDevice, D3DXHANDLE a_hConstant, TSF32 const * a_pfValues,
                                  TSU32 a_u32Count)                                                = 0;
    // Vectors are four floats each; one fills one element's components.
    virtual HRESULT SetVector(IDirect3DDevice9 * a_pDevice, D3DXHANDLE a_hConstant, TSF32 const * a_pfVector4)   = 0;
    virtual HRESULT SetVectorArray(IDirect3DDevice9 * a_pDevice, D3DXHANDLE a_hConstant, TSF32 const * a_pfVectors4,
                                   TSU32 a_u32Count)                                                             = 0;
    virtual HRESULT SetMatrix(IDirect3DDevice9 * a_pDevice, D3DXHANDLE a_hConstant, D3DMATRIX const * a_pMatrix) = 0;
    virtual HRESULT SetMatrixArray(IDirect3DDevice9 * a_pDevice, D3DXHANDLE a_hConstant, D3DMATRIX const * a_pMatrices,
                                   TSU32 a_u32Count)                                                             = 0;
    virtual HRESULT SetMatrixPointerArray(IDirect3DDevice9 * a_pDevice, D3DXHANDLE a_hConstant,
                                          D3DMATRIX const * const * a_ppMatrices, TSU32 a_u32Count)              = 0;
    virtual HRESULT SetMatrixTranspose(IDirect3DDevice9 * a_pDevice, D3DXHANDLE a_hConstant,
                                       D3DMATRIX const * a_pMatrix)                                              = 0;
    virtual HRESULT SetMatrixTransposeArray(IDirect3DDevice9 * a_pDevice, D3DXHANDLE a_hConstant,
                                            D3DMATRIX const * a_pMatrices, TSU32 a_u32Count)                     = 0;
    virtual HRESULT SetMatrixTransposePointerArray(IDirect3DDevice9 * a_pDevice, D3DXHANDLE a_hConstant,
                                                   D3DMATRIX const * const * a_ppMatrices, TSU32 a_u32Count)     = 0;
};

// Compiles `a_pcFunctionName` of the source for the profile ("vs_2_0",
// "ps_3_0", ...; the profiles of the version token list above). The flags
// are taken and not used. On success the function in `*a_ppShader` and,
// when asked for, its constant table; on failure E_FAIL, no function, and
// the errors in `*a_ppErrors` when asked for (preprocessor errors included).
// An unknown profile or a missing entry function is a failure with an error
// line too.
extern "C" D3D9_EXPORT HRESULT D3DXCompileShader(char const * a_pcSource, TSU32 a_u32SourceLength,
                                                 D3DXMACRO const * a_pDefines, ID3DXInclude * a_pInclude,
                                                 char const * a_pcFunctionName, char const * a_pcProfile,
                                                 TSU32 a_u32Flags, ID3DXBuffer ** a_ppShader, ID3DXBuffer ** a_ppErrors,
                                                 ID3DXConstantTable ** a_ppConstantTable);

// The constant table of a compiled function; D3DXERR_INVALIDDATA when the
// function is not a well-formed container or has no table.
extern "C" D3D9_EXPORT HRESULT D3DXGetShaderConstantTable(TSU32 const *         a_pFunction,
                                                          ID3DXConstantTable ** a_ppConstantTable);

// Assembles shader assembly text: after the preprocessor, the first line
// that is not empty must be a version line (vs_1_1, vs.2.0, ps_1_4, ps.3.0,
// ...); each further line must be an instruction (a name, then operands
// separated by commas: registers with modifiers, swizzles and masks, or
// numbers). The function is the container with the version token, an empty
// constant table and the hash, and for models 2.0 and 3.0 the program of
// the instructions (ts_shaderassemble.h; an instruction the machine cannot
// run is an error of its line). Errors as for the compiler.
extern "C" D3D9_EXPORT HRESULT D3DXAssembleShader(char const * a_pcSource, TSU32 a_u32SourceLength,
                                                  D3DXMACRO const * a_pDefines, ID3DXInclude * a_pInclude,
                                                  TSU32 a_u32Flags, ID3DXBuffer ** a_ppShader,
                                                  ID3DXBuffer ** a_ppErrors);

#endif
