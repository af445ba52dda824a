#ifndef TS_COMPILEROPTIONS_H_INCLUDED
#define TS_COMPILEROPTIONS_H_INCLUDED

// The command-line words of the batch compilers. The launcher lower-cases the
// whole command line, so the names are looked up as written here. Each
// compiler reads its own options; the launcher reads the tool switches.
//
// The compile-option value of the world compiler: absent "compileoptions"
// gives 0x0FE; present, it starts as 0x001 and the one stage word its whole
// value names (ignoring case; lists are not split) adds its bit, except
// "compilestatic", which makes the value exactly 0x002.
//
// Each compiler also tells the launcher how its run went: idle (no option of
// its own was given), ok, or failed (it was asked and its entry reported an
// error).

#include "bedrock/kernel/ts_types.h"
#include "importer_export.h"

class bCCommandLine;
class bCString;

namespace iNCompilerOption
{
    // World compiler.
    IMPORTER_EXPORT extern char const * const g_pcCompileWorld;
    IMPORTER_EXPORT extern char const * const g_pcCompileOptions;
    IMPORTER_EXPORT extern char const * const g_pcDeleteCompilation;
    IMPORTER_EXPORT extern char const * const g_pcPackFilePathes;
    // Resource compiler.
    IMPORTER_EXPORT extern char const * const g_pcCompileMaterials;
    IMPORTER_EXPORT extern char const * const g_pcCompileLipSync;
    IMPORTER_EXPORT extern char const * const g_pcCompileLibrary;
    // Demo builder.
    IMPORTER_EXPORT extern char const * const g_pcBuildDemo;
    IMPORTER_EXPORT extern char const * const g_pcDemoPath;
    IMPORTER_EXPORT extern char const * const g_pcWorldFile;
} // namespace iNCompilerOption

enum iECompileOptions : TSU32
{
    iECompileOptions_None               = 0x001,
    iECompileOptions_CompileStatic      = 0x002,
    iECompileOptions_CompressWorld      = 0x004,
    iECompileOptions_PrefetchWorld      = 0x008,
    iECompileOptions_CompileNavigation  = 0x010,
    iECompileOptions_CompileLightmaps   = 0x020,
    iECompileOptions_CompilePhysicMesh  = 0x040,
    iECompileOptions_PrepareCompilation = 0x080,
    iECompileOptions_CompileLightData   = 0x100,
    iECompileOptions_CleanWorld         = 0x200,
    iECompileOptions_Default            = 0x0FE
};

enum iECompilerRun : TSI32
{
    iECompilerRun_Idle   = 0,
    iECompilerRun_Ok     = 1,
    iECompilerRun_Failed = 2
};

// "idle", "ok" or "failed".
IMPORTER_EXPORT char const * g_GetCompilerRunName(iECompilerRun a_enuRun);

// Whether the option is on the command line; its value in a_pValue when given.
IMPORTER_EXPORT TSBool g_HasCompilerOption(bCCommandLine const & a_CommandLine, char const * a_pcName,
                                           bCString * a_pValue = nullptr);

// The world compiler's compile-option value of the command line.
IMPORTER_EXPORT iECompileOptions g_GetCompileOptions(bCCommandLine const & a_CommandLine);

// Whether the command line holds one of the launcher's tool switches (the
// run then ends after the compilers instead of starting the game).
IMPORTER_EXPORT TSBool g_IsToolRun(bCCommandLine const & a_CommandLine);

#endif
