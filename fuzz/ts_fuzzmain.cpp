// The entry points libFuzzer calls, for an executable that holds several
// fuzz targets. The target is named by -target=<name> (taken out of the
// arguments before libFuzzer reads them) or else by the name the program
// was started by, fuzz_<name> (the links the build makes). The choice is
// also put in KALDER_FUZZ_TARGET, which the processes libFuzzer starts for
// -fork and -jobs inherit. Without a known target the run ends at once with
// the list of the executable's targets.
//
// libFuzzer's entropic schedule is off unless the command line sets
// -entropic: for every input it counts each feature the input covered in a
// table of 2^21 counters, and for a target whose inputs cover many edges
// (the HUD's window library, the window reader, an entity stream) those
// scattered counts cost more than the input itself (61 against 496 inputs
// a second for the binary window reader, 98 against 225 for the entity
// stream). The plain schedule picks inputs by the features they found.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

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

    // The arguments with -entropic=0 added unless one sets -entropic.
    void AddScheduleArgument(int * a_pArgc, char *** a_pArgv)
    {
        static char const s_acFlag[] = "-entropic=";
        for (int i = 1; i < *a_pArgc; ++i)
            if (std::strncmp((*a_pArgv)[i], s_acFlag, sizeof(s_acFlag) - 1) == 0)
                return;
        static char                s_acPlain[] = "-entropic=0";
        static std::vector<char *> s_arrArgs;
        s_arrArgs.assign(*a_pArgv, *a_pArgv + *a_pArgc);
        // After the program's name: libFuzzer reads every flag wherever it
        // stands, and the first argument that is no flag may be a corpus.
        s_arrArgs.insert(s_arrArgs.begin() + (*a_pArgc > 0 ? 1 : 0), s_acPlain);
        s_arrArgs.push_back(nullptr);
        *a_pArgv = s_arrArgs.data();
        *a_pArgc = static_cast<int>(s_arrArgs.size()) - 1;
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
    AddScheduleArgument(a_pArgc, a_pArgv);
    return s_pFuzzTarget->pfnInitialize ? s_pFuzzTarget->pfnInitialize(a_pArgc, a_pArgv) : 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    return s_pFuzzTarget->pfnTestOneInput(a_pData, a_Size);
}
