#ifndef TS_SHADERLOWER_H_INCLUDED
#define TS_SHADERLOWER_H_INCLUDED

// The compiler's lowering to the shader machine (inside of the stand-in): the
// tokens of text the compiler has already checked, its entry function and the
// registers it gave the uniforms, to a program.
//
// Every function is inlined where it is called; a loop unrolls (its
// condition must come out constant at every turn, at most 1024 turns); an
// if whose condition is constant takes its one branch, any other runs on
// the machine's per-lane if/else. Values known while compiling are folded
// with the machine's own arithmetic, so that folding never changes a
// result. What cannot be lowered (an intrinsic or construct the machine has
// no code for, a break under a run-time condition, a run-time index where
// the profile has no relative addressing) is an error of its line.

#include "ts_d3dxlexer.h"
#include "ts_d3dxshadercode.h"
#include "ts_shaderprogram.h"

#include <string>
#include <vector>

namespace d3d9
{
    bool LowerShader(std::vector<SLexToken> const & a_arrTokens, std::string const & a_strEntry, TSU32 a_u32Version,
                     std::vector<SShaderConstant> const & a_arrConstants, SShaderProgram & a_Program,
                     TSU32 & a_u32ErrorLine, std::string & a_strError);
} // namespace d3d9

#endif
