// Arbitrary bytes as "Compilation.ini": the world compiler's pack list and
// its excluded sector fragments read from them. A malformed file follows the
// ini reader's rules; every fragment comes out non-empty and lower case.
#include <cstddef>
#include <cstdint>

#include "fuzz/importer/ts_fuzzcompilers.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    g_PrepareFuzzCompilers("compilation_ini");
    eCConfigFile Ini;
    g_ReadFuzzIni(Ini, a_pData, a_Size);
    CFuzzSceneCompiler::ListPackFilePathes(Ini);
    bTObjArray<bCString> arrFragments;
    CFuzzSceneCompiler::ReadExcludedSectors(Ini, arrFragments);
    for (TSI32 i = 0; i < arrFragments.GetCount(); ++i)
    {
        bCString strLower = arrFragments[i];
        strLower.ToLower();
        if (arrFragments[i].IsEmpty() || !(strLower == arrFragments[i]))
            __builtin_trap();
    }
    return 0;
}
