#ifndef TS_SHADERASSEMBLE_H_INCLUDED
#define TS_SHADERASSEMBLE_H_INCLUDED

// The assembler's lowering to the shader machine (inside of the stand-in):
// the instruction lines of a shader of model 2.0 or 3.0, comments and the
// version line taken off, to a program. What the machine cannot run (an
// unknown instruction, predicates, subroutines) is an error of its line.

#include "ts_shaderprogram.h"

#include <string>
#include <vector>

namespace d3d9
{
    struct SAssemblyLine
    {
        TSU32       m_u32Line = 0;
        std::string m_strText;
    };

    bool AssembleShaderProgram(TSU32 a_u32Version, std::vector<SAssemblyLine> const & a_arrLines,
                               SShaderProgram & a_Program, TSU32 & a_u32ErrorLine, std::string & a_strError);
} // namespace d3d9

#endif
