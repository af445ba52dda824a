#ifndef TS_D3DXCOMPILEINTERNAL_H_INCLUDED
#define TS_D3DXCOMPILEINTERNAL_H_INCLUDED

// What the stand-in's shader tools share among their sources (inside of the
// stand-in; callers use ts_d3dxcompile.h).

#include "ts_d3dxcompile.h"

#include <string>
#include <vector>

namespace d3d9
{
    // The zero-terminated text in a new buffer.
    HRESULT MakeTextBuffer(std::string const & a_strText, ID3DXBuffer ** a_ppBuffer);
    // The tokens in a new buffer.
    HRESULT MakeCodeBuffer(std::vector<TSU32> const & a_arrCode, ID3DXBuffer ** a_ppBuffer);

    // The preprocessor's output, or its error lines.
    bool PreprocessText(char const * a_pcSource, TSU32 a_u32SourceLength, D3DXMACRO const * a_pDefines,
                        ID3DXInclude * a_pInclude, std::string & a_strText, std::string & a_strErrors);

    // The container compiled from preprocessed text, or error lines appended
    // to a_strErrors.
    bool CompileShaderText(std::string const & a_strText, char const * a_pcEntry, char const * a_pcProfile,
                           std::vector<TSU32> & a_arrCode, std::string & a_strErrors);
    // The same, once a process for each entry, profile and text that
    // compiles: a second call hands back the first one's container.
    bool CompileShaderTextOnce(std::string const & a_strText, char const * a_pcEntry, char const * a_pcProfile,
                               std::vector<TSU32> & a_arrCode, std::string & a_strErrors);

    // A constant table over a well-formed container; D3DXERR_INVALIDDATA
    // otherwise.
    HRESULT CreateConstantTable(TSU32 const * a_pFunction, ID3DXConstantTable ** a_ppTable);
} // namespace d3d9

#endif
