#ifndef TS_FUZZVOLUME_H_INCLUDED
#define TS_FUZZVOLUME_H_INCLUDED

// The private volume of a fuzz target that reads its input through the
// engine's file system: the target's private folder (ts_fuzzfolder.h) with
// a "bin" folder holding the headless mount list and the data folders
// given, mounted as the game mounts its data, and the fuzz scene ready.
// Call it once per process; it gives the private folder.

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "bedrock/kernel/ts_commandline.h"
#include "engine/io/physical/ts_virtualfilesystem.h"
#include "fuzz/engine/ts_fuzzfolder.h"
#include "fuzz/engine/ts_fuzzscene.h"
#include "tests/support/ts_headlessmountlist.h"

inline std::string g_MountFuzzVolume(char const * a_pcTarget, std::initializer_list<char const *> a_Folders)
{
    std::string const strFolder = g_FuzzFolder(a_pcTarget);
    std::filesystem::create_directories(strFolder + "/bin");
    for (char const * pcFolder : a_Folders)
        std::filesystem::create_directories(strFolder + "/" + pcFolder);
    std::ofstream(strFolder + "/bin/mountlist.ini") << g_HeadlessMountList();
    // The volume is built from the working folder; the run's own paths stay
    // relative to the folder it was started in.
    std::filesystem::path const Previous = std::filesystem::current_path();
    std::filesystem::current_path(strFolder + "/bin");
    eCVirtualFileSystem::GetInstance().Initialize(bCCommandLine(bCString("")));
    std::filesystem::current_path(Previous);
    g_PrepareFuzzScene();
    return strFolder;
}

#endif
