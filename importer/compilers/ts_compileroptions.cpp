/*
 * Turns the batch compilers' command-line words into option bits and yes/no answers for the
 * launcher. Lookups by name go through g_HasCompilerOption; g_GetCompileOptions then translates
 * the value it fetched with a word table, and g_IsToolRun probes a second table of switches.
 * Nothing is stored between calls, so the answers depend on the command line passed in alone.
 */
#include "importer/compilers/ts_compileroptions.h"

#include "bedrock/kernel/ts_commandline.h"
#include "bedrock/kernel/ts_string.h"

namespace iNCompilerOption
{
    char const * const g_pcCompileWorld      = "compileworld";
    char const * const g_pcCompileOptions    = "compileoptions";
    char const * const g_pcDeleteCompilation = "deletecompilation";
    char const * const g_pcPackFilePathes    = "packfilepathes";
    char const * const g_pcCompileMaterials  = "compilematerials";
    char const * const g_pcCompileLipSync    = "compilelipsync";
    char const * const g_pcCompileLibrary    = "compilelibrary";
    char const * const g_pcBuildDemo         = "builddemo";
    char const * const g_pcDemoPath          = "demopath";
    char const * const g_pcWorldFile         = "worldfile";
} // namespace iNCompilerOption

namespace
{
    // Pairs one accepted value of "compileoptions" with the stage bit it stands for.
    struct SCompileStageWord
    {
        char const * m_pcWord;
        TSU32        m_u32Bit;
    };

    // A stage can be chosen by word only if it has a row here. Row order carries no meaning,
    // because the words differ and the search ends at the first match.
    SCompileStageWord const s_arrCompileStageWords[] = {
        {"compilestatic", iECompileOptions_CompileStatic},
        {"compressworld", iECompileOptions_CompressWorld},
        {"prefetchworld", iECompileOptions_PrefetchWorld},
        {"compilenavigation", iECompileOptions_CompileNavigation},
        {"compilelightmaps", iECompileOptions_CompileLightmaps},
        {"compilephysicmeshes", iECompileOptions_CompilePhysicMesh},
        {"preparecompilation", iECompileOptions_PrepareCompilation},
        {"compilelightdata", iECompileOptions_CompileLightData},
        {"cleanworld", iECompileOptions_CleanWorld},
    };

    // "compileworld" is not in this list, so that word alone does not count as a tool run, while
    // "compileoptions" does.
    char const * const s_arrToolSwitches[] = {"skipmain",         "compileoptions",    "compilelibrary",
                                              "compilematerials", "compilenavigation", "importanis",
                                              "importimages",     "importsounds",      "builddemo"};
} // namespace

char const * g_GetCompilerRunName(iECompilerRun a_enuRun)
{
    switch (a_enuRun)
    {
    case iECompilerRun_Ok:
        return "ok";
    case iECompilerRun_Failed:
        return "failed";
    // Covers iECompilerRun_Idle and also a value outside the enum, so the result is never null.
    default:
        return "idle";
    }
}

// When the option is missing, a_pValue keeps what it held before; callers rely on that to preset a
// fallback.
TSBool g_HasCompilerOption(bCCommandLine const & a_CommandLine, char const * a_pcName, bCString * a_pValue)
{
    auto const * pNode = a_CommandLine.GetOptions().Find(bCString(a_pcName));
    if (!pNode)
        return TSFalse;
    if (a_pValue)
        *a_pValue = pNode->GetValue();
    return TSTrue;
}

iECompileOptions g_GetCompileOptions(bCCommandLine const & a_CommandLine)
{
    bCString strValue;
    if (!g_HasCompilerOption(a_CommandLine, iNCompilerOption::g_pcCompileOptions, &strValue))
        return iECompileOptions_Default;
    // The value "compilenavigation" gives 0x001 | 0x010 = 0x011. An empty or unknown value matches
    // no row and leaves 0x001, not the default 0x0FE.
    TSU32 u32Options = iECompileOptions_None;
    for (SCompileStageWord const & Word : s_arrCompileStageWords)
    {
        if (strValue.CompareNoCase(bCString(Word.m_pcWord)) != 0)
            continue;
        // Assigned instead of or-ed, which drops the 0x001 start bit.
        if (Word.m_u32Bit == iECompileOptions_CompileStatic)
            u32Options = iECompileOptions_CompileStatic;
        else
            u32Options |= Word.m_u32Bit;
        break;
    }
    return static_cast<iECompileOptions>(u32Options);
}

TSBool g_IsToolRun(bCCommandLine const & a_CommandLine)
{
    for (char const * pcSwitch : s_arrToolSwitches)
        if (g_HasCompilerOption(a_CommandLine, pcSwitch))
            return TSTrue;
    return TSFalse;
}
