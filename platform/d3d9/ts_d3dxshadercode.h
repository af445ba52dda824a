#ifndef TS_D3DXSHADERCODE_H_INCLUDED
#define TS_D3DXSHADERCODE_H_INCLUDED

// The byte-code container of the stand-in's shader compiler:
//
//   version token     0xFFFE0000 | major << 8 | minor (vertex), 0xFFFF…. (pixel)
//   comment "CTAB"    the constant table (below)
//   comment "HASH"    a 64-bit hash of the source (two tokens): the compiler
//                     hashes the code its entry function reaches, the
//                     assembler the whole text
//   comment "CODE"    the executable program (ts_shaderprogram.h), when the
//                     shader has one
//   end token         0x0000FFFF
//
// A comment is the token 0x0000FFFE | n << 16 followed by n tokens, the
// first of them its four-character code. The constant table, counted from
// the token after "CTAB": u32 count, then per constant u32 name offset (from
// the table's start), u16 register set, u16 register index, u16 register
// count, u16 class, u16 type, u16 rows, u16 columns, u16 elements; then the
// zero-terminated names, the whole padded with zeros to a token.

#include "platform/wintypes/ts_wintypes.h"

#include "d3d9_export.h"

#include <string>
#include <vector>

namespace d3d9
{
    enum EShaderRegisterSet : TSU16
    {
        EShaderRegisterSet_Bool    = 0,
        EShaderRegisterSet_Int4    = 1,
        EShaderRegisterSet_Float4  = 2,
        EShaderRegisterSet_Sampler = 3
    };

    struct SShaderConstant
    {
        std::string m_strName;
        TSU16       m_u16RegisterSet   = EShaderRegisterSet_Float4;
        TSU16       m_u16RegisterIndex = 0;
        TSU16       m_u16RegisterCount = 0;
        TSU16       m_u16Class         = 0;
        TSU16       m_u16Type          = 0;
        TSU16       m_u16Rows          = 0;
        TSU16       m_u16Columns       = 0;
        TSU16       m_u16Elements      = 0;
    };

    inline constexpr TSU32 s_u32ShaderEndToken = 0x0000FFFFu;

    // The container for a version token, constants and source hash, and the
    // program's block when one is given (its body, at most 32,766 tokens).
    D3D9_EXPORT std::vector<TSU32> BuildShaderCode(TSU32                                a_u32Version,
                                                   std::vector<SShaderConstant> const & a_arrConstants,
                                                   TSU64                                a_u64SourceHash,
                                                   std::vector<TSU32> const *           a_pProgram = nullptr);

    // The longest body a comment holds.
    inline constexpr TSU32 g_u32MaxCommentBody = 0x7FFE;

    // The tokens of a shader function up to and including its end token,
    // comments skipped whole; 0 when there is no version token of either kind,
    // a comment runs past a_u32MaxTokens or no end comes within it.
    D3D9_EXPORT TSU32 CountShaderTokens(TSU32 const * a_pFunction, TSU32 a_u32MaxTokens);

    // The body of the first comment with the four-character code
    // `a_u32Code` ("CTAB" as the little-endian token 0x42415443) in a
    // well-formed function: its first token after the code and its length in
    // tokens; null when there is none.
    D3D9_EXPORT TSU32 const * FindShaderComment(TSU32 const * a_pFunction, TSU32 a_u32Code, TSU32 & a_u32Tokens);

    // The constant table of a container; false when the function has none or
    // its table does not fit inside its comment (names included).
    D3D9_EXPORT bool ReadShaderConstants(TSU32 const * a_pFunction, std::vector<SShaderConstant> & a_arrConstants);

    // The FNV-1a hash the container records of its source.
    D3D9_EXPORT TSU64 HashShaderSource(char const * a_pcText, size_t a_Length);
} // namespace d3d9

#endif
