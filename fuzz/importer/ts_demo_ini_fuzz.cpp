// Arbitrary bytes as the demo builder's description: its settings up to the
// output root, nothing created or copied. A root it accepts is not empty,
// not the file system's root, uses "/" only and never climbs out with "..".
#include <cstddef>
#include <cstdint>
#include <string>

#include "bedrock/kernel/ts_commandline.h"
#include "fuzz/importer/ts_fuzzcompilers.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    g_PrepareFuzzCompilers("demo_ini");
    eCConfigFile Ini;
    g_ReadFuzzIni(Ini, a_pData, a_Size);
    static bCCommandLine const s_Line(bCString("-builddemo=demo.ini"));
    CFuzzDemoCompiler          Demo;
    if (!Demo.ReadDemoSettings(Ini, s_Line))
        return 0;
    std::string const strRoot(Demo.GetOutputRoot().GetText());
    if (strRoot.empty() || strRoot == "/" || strRoot.find('\\') != std::string::npos)
        __builtin_trap();
    std::string const strWrapped = "/" + strRoot + "/";
    if (strWrapped.find("/../") != std::string::npos)
        __builtin_trap();
    return 0;
}
