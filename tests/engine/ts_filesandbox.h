#ifndef TS_ENGINE_FILESANDBOX_H_INCLUDED
#define TS_ENGINE_FILESANDBOX_H_INCLUDED

// A private data tree for one test of the engine's file layer: a temporary
// folder holding the program's working folder "bin" (the current directory
// while the sandbox lives), the data root above it, and the user's folders
// (HOME and the XDG folders point inside it). Everything is removed at the
// end. A sandbox that built the engine's volume (Mount) shuts it down again
// at its end, so that the next test of the process builds its own, and shuts
// the localisation admin down first: its tables came from that volume.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <utility>
#include <vector>

#include "archivist/ts_packedvolume.h"
#include "archivist/ts_packformat.h"
#include "bedrock/kernel/ts_commandline.h"
#include "bedrock/kernel/ts_string.h"
#include "engine/io/physical/ts_locadmin2.h"
#include "engine/io/physical/ts_virtualfilesystem.h"
#include "support/ts_headlessmountlist.h"
#include "support/ts_scopedenv.h"
#include "support/ts_tempfolder.h"
#include "winframe/ts_virtualfilesystem.h"

class CEngineFileSandbox
{
public:
    CEngineFileSandbox()
    {
        m_strRoot = g_MakeTempFolder("engine_files_");
        std::filesystem::create_directories(m_strRoot + "/bin");
        std::filesystem::create_directories(m_strRoot + "/home");
        char acCurrent[4096] = {};
        if (::getcwd(acCurrent, sizeof(acCurrent)))
            m_strPreviousFolder = acCurrent;
        [[maybe_unused]] int iIgnored = ::chdir((m_strRoot + "/bin").c_str());
        ::setenv("HOME", (m_strRoot + "/home").c_str(), 1);
        ::setenv("XDG_DOCUMENTS_DIR", (m_strRoot + "/home/Documents").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (m_strRoot + "/home/config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (m_strRoot + "/home/local").c_str(), 1);
    }
    ~CEngineFileSandbox()
    {
        // A test that started the file system itself, not through Mount,
        // leaves it shut too.
        eCLocAdmin2::Shutdown();
        if (m_bMounted || !eCVirtualFileSystem::GetInstance().GetVirtualRootPath().IsEmpty())
            eCVirtualFileSystem::GetInstance().Shutdown();
        if (!m_strPreviousFolder.empty())
        {
            [[maybe_unused]] int iIgnored = ::chdir(m_strPreviousFolder.c_str());
        }
        if (!m_strRoot.empty())
        {
            std::error_code Error;
            std::filesystem::remove_all(m_strRoot, Error);
        }
    }
    CEngineFileSandbox(CEngineFileSandbox const &)             = delete;
    CEngineFileSandbox & operator=(CEngineFileSandbox const &) = delete;

    // A path below the sandbox's root ("bin/mountlist.ini", "data/ini").
    std::string Path(std::string const & a_strRelative) const { return m_strRoot + "/" + a_strRelative; }
    bCString    PathText(std::string const & a_strRelative) const { return bCString(Path(a_strRelative).c_str()); }
    std::string Root() const { return m_strRoot; }

    void MakeFolder(std::string const & a_strRelative) const
    {
        std::filesystem::create_directories(Path(a_strRelative));
    }
    // Writes the file, making its folders.
    void Write(std::string const & a_strRelative, std::string const & a_strContent) const
    {
        std::filesystem::path const File(Path(a_strRelative));
        std::filesystem::create_directories(File.parent_path());
        std::ofstream Out(File, std::ios::binary | std::ios::trunc);
        Out << a_strContent;
    }
    std::string Read(std::string const & a_strRelative) const
    {
        std::ifstream In(Path(a_strRelative), std::ios::binary);
        if (!In)
            return "<missing>";
        return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
    }
    bool Exists(std::string const & a_strRelative) const { return std::filesystem::exists(Path(a_strRelative)); }

    // A packed volume holding the files (name in the volume, content).
    bool WritePack(std::string const &                                      a_strRelative,
                   std::vector<std::pair<std::string, std::string>> const & a_arrFiles) const
    {
        IRKPackedVolume2 * pBuilder = CFXVirtualFileSystem::GetInstance().CreatePackFile();
        if (!pBuilder)
            return false;
        bool bOk = true;
        for (auto const & File : a_arrFiles)
        {
            std::string const strSource = "packsources/" + std::to_string(m_iPackSources++);
            Write(strSource, File.second);
            bOk = pBuilder->AddFile(bCString(File.first.c_str()), PathText(strSource), 0, 0, 0) && bOk;
        }
        std::filesystem::create_directories(std::filesystem::path(Path(a_strRelative)).parent_path());
        bOk = pBuilder->Save(PathText(a_strRelative), SRKPackOptions()) && bOk;
        pBuilder->Release();
        return bOk;
    }

    // Writes the mount list into the working folder and builds the volume
    // from it, with the extra command-line options given.
    bool Mount(std::string const & a_strMountList, std::string const & a_strOptions = "") const
    {
        Write("bin/mountlist.ini", a_strMountList);
        m_bMounted = true;
        return eCVirtualFileSystem::GetInstance().Initialize(bCCommandLine(bCString(a_strOptions.c_str())));
    }

    // A mount list that hangs the sandbox's "data" folder, unwatched, at
    // #K4:/data (and nothing else).
    static std::string DataMountList() { return g_HeadlessMountList(); }

private:
    // The user's folders as they were, given back after the sandbox's end.
    CScopedEnvironment m_Environment{"HOME", "XDG_DOCUMENTS_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME"};
    std::string        m_strRoot;
    std::string        m_strPreviousFolder;
    mutable int        m_iPackSources = 0;
    mutable bool       m_bMounted     = false;
};

#endif
