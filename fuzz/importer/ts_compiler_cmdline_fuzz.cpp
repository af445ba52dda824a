// Arbitrary bytes as the program's command line, lower-cased as the launcher
// hands it over, reach the entries of the world compiler, the resource
// compiler and the demo builder in a process without a project: the world
// compiler and the demo builder stop with their error lines (a compiler
// asked for work reports a failure), nothing crashes, and the run stays in a
// folder of its own.
#include <cstddef>
#include <cstdint>
#include <string>

#include "bedrock/kernel/ts_commandline.h"
#include "fuzz/importer/ts_fuzzcompilers.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    g_PrepareFuzzCompilers("compiler_cmdline");
    // A command line is short; longer inputs only slow the search.
    if (a_Size > 4096)
        return 0;
    std::string const strBytes(reinterpret_cast<char const *>(a_pData), a_Size);
    bCString          strLine(strBytes.c_str());
    strLine.ToLower();
    bCCommandLine Line;
    Line.Create(strLine);

    iCSceneCompiler World;
    if (World.ParseCommandLine(Line))
        __builtin_trap();
    if (World.GetRunState() == iECompilerRun_Ok)
        __builtin_trap();

    iCResourceCompiler Resources;
    Resources.ParseCommandLine(Line);

    iCDemoCompiler Demo;
    TSBool const   bDemo = Demo.ParseCommandLine(Line);
    if (bDemo != (Demo.GetRunState() != iECompilerRun_Idle))
        __builtin_trap();
    if (Demo.GetRunState() == iECompilerRun_Ok)
        __builtin_trap();
    return 0;
}
