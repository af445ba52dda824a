#ifndef TS_FUZZCOMPILERS_H_INCLUDED
#define TS_FUZZCOMPILERS_H_INCLUDED

// What the compilers' fuzz targets stand on: the engine's components in a
// process without a project, run from a private folder of the target's own
// (so that whatever a compiler might write lands there), and the compilers
// with the operations the targets call opened.

#include <cstddef>
#include <cstdint>
#include <unistd.h>

#include "bedrock/kernel/ts_memorystream.h"
#include "engine/io/physical/ts_configfile.h"
#include "fuzz/engine/ts_fuzzfolder.h"
#include "fuzz/engine/ts_fuzzscene.h"
#include "importer/compilers/ts_democompiler.h"
#include "importer/compilers/ts_resourcecompiler.h"
#include "importer/compilers/ts_scenecompiler.h"

class CFuzzSceneCompiler : public iCSceneCompiler
{
public:
    using iCSceneCompiler::ListPackFilePathes;
    using iCSceneCompiler::ReadExcludedSectors;
};

class CFuzzDemoCompiler : public iCDemoCompiler
{
public:
    using iCDemoCompiler::ReadDemoSettings;
};

inline void g_PrepareFuzzCompilers(char const * a_pcTarget)
{
    static bool const s_bPrepared = [a_pcTarget]
    {
        std::string const & strFolder = g_FuzzFolder(a_pcTarget);
        if (::chdir(strFolder.c_str()) != 0)
            __builtin_trap();
        g_PrepareFuzzScene();
        return true;
    }();
    (void)s_bPrepared;
}

// The bytes as an ini file read through the engine's ini reader.
inline void g_ReadFuzzIni(eCConfigFile & a_Ini, std::uint8_t const * a_pData, std::size_t a_Size)
{
    bCMemoryStream Stream;
    if (a_Size > 0)
        Stream.Write(a_pData, static_cast<TSU32>(a_Size));
    Stream.Seek(0, bEStreamSeekMode_Begin);
    a_Ini.ReadFile(Stream);
}

#endif
