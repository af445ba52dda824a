#ifndef TS_FUZZSCENE_H_INCLUDED
#define TS_FUZZSCENE_H_INCLUDED

// What the fuzz targets of entity trees stand on: an initialised
// application with a scene admin, so that dynamic entities get their
// identifiers and names and templates can be found; and the files their
// seeds are written to.

#include <cstdio>
#include <string>

#include "bedrock/kernel/ts_memorystream.h"
#include "engine/app/ts_application.h"
#include "engine/app/ts_startupcomponents.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "fuzz/bedrock/ts_fuzzclasses.h"

class eCFuzzApplication : public eCApplication
{
public:
    static void Open() { ms_bInitialised = TSTrue; }
};

// Once per process: the application counts as initialised and the scene
// admin stands.
inline eCSceneAdmin & g_PrepareFuzzScene()
{
    g_PrepareFuzzRun();
    // The engine's start-up components, kept to the end.
    static eCStartupComponents * const s_pComponents = []
    {
        eCStartupComponents * const pComponents = new eCStartupComponents;
        pComponents->CreateEngineComponents();
        eCFuzzApplication::Open();
        return pComponents;
    }();
    (void)s_pComponents;
    return *eCSceneAdmin::GetInstance();
}

inline std::string g_FuzzStreamBytes(bCMemoryStream & a_Stream)
{
    TSU32 const u32Size = static_cast<TSU32>(a_Stream.GetSize());
    a_Stream.SetPosition(0, bEStreamSeekMode_Begin);
    TSU8 const * pBytes = a_Stream.GetBuffer(u32Size);
    return pBytes ? std::string(reinterpret_cast<char const *>(pBytes), u32Size) : std::string();
}

inline void g_WriteFuzzSeed(char const * a_pcFolder, char const * a_pcName, std::string const & a_strBytes)
{
    std::string const strPath = std::string(a_pcFolder) + "/" + a_pcName;
    if (std::FILE * pFile = std::fopen(strPath.c_str(), "wb"))
    {
        std::fwrite(a_strBytes.data(), 1, a_strBytes.size(), pFile);
        std::fclose(pFile);
    }
}

#endif
