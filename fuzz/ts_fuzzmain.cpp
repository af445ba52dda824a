// The entry points libFuzzer calls, for an executable that holds several
// fuzz targets. The target is named by -target=<name> (taken out of the
// arguments before libFuzzer reads them) or else by the name the program
// was started by, fuzz_<name> (the links the build makes). The choice is
// also put in KALDER_FUZZ_TARGET, which the processes libFuzzer starts for
// -fork and -jobs inherit. Without a known target the run ends at once with
// the list of the executable's targets.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fuzz/ts_fuzzmain.h"

namespace
{
    SKalderFuzzTarget const * s_pFuzzTarget = nullptr;

    SKalderFuzzTarget const * FindFuzzTarget(char const * a_pcName)
    {
        for (std::size_t i = 0; i < g_uKalderFuzzTargets; ++i)
            if (std::strcmp(g_arrKalderFuzzTargets[i].pcName, a_pcName) == 0)
                return &g_arrKalderFuzzTargets[i];
        return nullptr;
    }

    // The target an argument names (-target=<name>); the argument leaves the list.
    char const * TakeTargetArgument(int * a_pArgc, char *** a_pArgv)
    {
        static char const s_acFlag[] = "-target=";
        char **           ppArgv     = *a_pArgv;
        for (int i = 1; i < *a_pArgc; ++i)
        {
            if (std::strncmp(ppArgv[i], s_acFlag, sizeof(s_acFlag) - 1) != 0)
                continue;
            char const * pcName = ppArgv[i] + sizeof(s_acFlag) - 1;
            for (int j = i; j + 1 < *a_pArgc; ++j)
                ppArgv[j] = ppArgv[j + 1];
            --*a_pArgc;
            ppArgv[*a_pArgc] = nullptr;
            return pcName;
        }
        return nullptr;
    }

    // fuzz_<name> from the path the program was started by.
    char const * LinkName(char const * a_pcProgram)
    {
        char const * pcBase = std::strrchr(a_pcProgram, '/');
        pcBase              = pcBase ? pcBase + 1 : a_pcProgram;
        return std::strncmp(pcBase, "fuzz_", 5) == 0 ? pcBase + 5 : nullptr;
    }
} // namespace

extern "C" int LLVMFuzzerInitialize(int * a_pArgc, char *** a_pArgv)
{
    char const * pcName = TakeTargetArgument(a_pArgc, a_pArgv);
    if (!pcName && *a_pArgc > 0)
        pcName = LinkName((*a_pArgv)[0]);
    if (!pcName)
        pcName = std::getenv("KALDER_FUZZ_TARGET");
    s_pFuzzTarget = pcName ? FindFuzzTarget(pcName) : nullptr;
    if (!s_pFuzzTarget)
    {
        std::fprintf(stderr, "%s: no fuzz target named%s%s; run fuzz_<name> or give -target=<name>, one of:\n",
                     *a_pArgc > 0 ? (*a_pArgv)[0] : "fuzzers", pcName ? " " : "", pcName ? pcName : "");
        for (std::size_t i = 0; i < g_uKalderFuzzTargets; ++i)
            std::fprintf(stderr, "  %s\n", g_arrKalderFuzzTargets[i].pcName);
        std::exit(2);
    }
    setenv("KALDER_FUZZ_TARGET", s_pFuzzTarget->pcName, 1);
    return s_pFuzzTarget->pfnInitialize ? s_pFuzzTarget->pfnInitialize(a_pArgc, a_pArgv) : 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    return s_pFuzzTarget->pfnTestOneInput(a_pData, a_Size);
}
