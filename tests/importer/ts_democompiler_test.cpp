/*
 * Checks the demo compiler first through two pure path helpers, which need no game, and then
 * through ParseCommandLine, which runs a build from a command line. The build tests share a
 * sandbox whose game is already running with the sample project written. A test that adds an ini
 * file therefore stops and starts the game again before it names that file in -builddemo. Results
 * are read from three places: the run state, the captured output and error text, and the files
 * found below the output folder.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "game/world/ts_database.h"
#include "ts_compilertesting.h"
#include "winframe/ts_virtualfilesystem.h"

namespace
{
    using DemoCompiler = CCompilerSandbox;
} // namespace

// An empty root stands for a refused folder. The refusal looks at whole path elements:
// "out/../../etc" holds ".." as an element and gives "", while "..b" in "a/..b/c" is an ordinary
// name and passes.
TEST(DemoCompilerPaths, TheOutputRootUsesForwardSlashesWithoutATrailingOne)
{
    struct SCase
    {
        char const * m_pcFolder;
        char const * m_pcRoot;
    } const arrCases[] = {
        {"c:\\out\\demo\\", "c:/out/demo"},
        {"demo", "demo"},
        {"/tmp/out/", "/tmp/out"}, // a text only: an absolute folder keeps its root
        {"out//", "out"},
        {"out/../../etc", ""},
        {"..", ""},
        {"a/..b/c", "a/..b/c"},
    };
    for (SCase const & Case : arrCases)
        EXPECT_STREQ(iCDemoCompiler::MakeOutputRoot(bCString(Case.m_pcFolder)).GetText(), Case.m_pcRoot)
            << Case.m_pcFolder;
}

// With a '*' before the '#', the text from the '#' up to the extension is dropped: "Tex*#2.dds"
// loses "#2" and becomes "Tex*.dds". In "a.b*#c" the only dot stands before the '#', so there is
// no extension to put back and "a.b*" remains.
TEST(DemoCompilerPaths, AWildcardEntryWithAHashKeepsTheNameAndTheExtension)
{
    struct SCase
    {
        char const * m_pcEntry;
        char const * m_pcCut;
    } const arrCases[] = {
        {"Tex*#2.dds", "Tex*.dds"}, {"Tex*#2", "Tex*"}, {"Tex#2.dds", "Tex#2.dds"}, // no wildcard: as written
        {"Tex*.dds", "Tex*.dds"},   {"a.b*#c", "a.b*"},
    };
    for (SCase const & Case : arrCases)
        EXPECT_STREQ(iCDemoCompiler::CutWildcardEntry(bCString(Case.m_pcEntry)).GetText(), Case.m_pcCut)
            << Case.m_pcEntry;
}

TEST_F(DemoCompiler, TheEntryRefusesWhatItCannotBuild)
{
    m_Game.Files().Write("data/ini/demo_noworld.ini", "[Demo]\nOutput=x\n");
    // The bare name is found among the files of the start.
    m_Game.Stop();
    ASSERT_EQ(m_Game.Start(), bEResult_Ok);
    // The process id keeps test processes that run at the same time out of each other's output
    // folder.
    std::string const strOut = ::testing::TempDir() + "kalder_demo_" + std::to_string(::getpid());
    struct SCase
    {
        std::string   m_strLine;
        // Null marks a line that is not meant for this compiler: ParseCommandLine returns false
        // and the run stays idle.
        char const *  m_pcError;
        iECompilerRun m_enuRun;
    } const arrCases[] = {
        {"", nullptr, iECompilerRun_Idle},
        {"-builddemo=nosuch.ini", "Can't build demo. Output directoy required!", iECompilerRun_Failed},
        {"-builddemo=nosuch.ini -demopath=" + strOut + " -worldfile=nosuchworld",
         "Warning: can't compile demo: 'nosuchworld'. Not found in list ! ", iECompilerRun_Failed},
        {"-builddemo=nosuch.ini -demopath=" + Physical("data/demo"), "lies inside the data folder",
         iECompilerRun_Failed},
        {"-builddemo=nosuch.ini -demopath=" + strOut + "/../x", "refused", iECompilerRun_Failed},
    };
    for (SCase const & Case : arrCases)
    {
        // A new compiler for each row, so that the run state of one row can't carry over into the
        // next.
        CTestDemoCompiler   Compiler;
        TSBool              bResult = TSFalse;
        bCCommandLine const Line(bCString(Case.m_strLine.c_str()));
        SCompilerLog const  Log = g_CaptureCompilerLog([&]() { bResult = Compiler.ParseCommandLine(Line); });
        // The return value tells whether the line was taken up, not whether the build succeeded:
        // the refused rows return true and end as failed.
        EXPECT_EQ(bResult != TSFalse, Case.m_pcError != nullptr) << Case.m_strLine;
        if (Case.m_pcError)
        {
            EXPECT_NE(Log.m_strErr.find(Case.m_pcError), std::string::npos) << Case.m_strLine << Log.m_strErr;
        }
        EXPECT_EQ(Compiler.GetRunState(), Case.m_enuRun) << Case.m_strLine;
    }
    // The refusal has to come before any folder is made, or the data tree would now hold an empty
    // demo folder.
    EXPECT_FALSE(m_Game.Files().Exists("data/demo"));
    std::filesystem::remove_all(strOut);
}

TEST_F(DemoCompiler, TheDemoHoldsTheWorldsFilesAndAnAbsoluteRootIsMade)
{
    // Neither "a" nor "b" nor their base exists after the removal below, so the compiler has to
    // make several levels of an absolute path.
    std::string const strOut = ::testing::TempDir() + "kalder_demo_build_" + std::to_string(::getpid()) + "/a/b";
    std::filesystem::remove_all(::testing::TempDir() + "kalder_demo_build_" + std::to_string(::getpid()));
    m_Game.Files().Write("data/ini/demo_test.ini", "[Demo]\nWorld=World\nOverwriteExistingFiles=false\n");
    m_Game.Stop();
    ASSERT_EQ(m_Game.Start(), bEResult_Ok);
    // Both runs write to the same folder: the first finds it empty, the second meets the files the
    // first one left.
    for (int iRun = 0; iRun < 2; ++iRun)
    {
        CTestDemoCompiler   Compiler;
        bCCommandLine const Line(bCString(("-builddemo=demo_test.ini -demopath=" + strOut).c_str()));
        SCompilerLog const  Log = g_CaptureCompilerLog([&]() { EXPECT_TRUE(Compiler.ParseCommandLine(Line)); });
        EXPECT_STREQ(Compiler.GetOutputRoot().GetText(), strOut.c_str());
        EXPECT_FALSE(Compiler.GetOverwriteExistingFiles());
        for (char const * pcFile : {"data/common/projects/Projects.prj", "data/common/projects/World/World.wrl",
                                    "data/common/projects/World/World_Village_Dynamic.lrdyn"})
            EXPECT_TRUE(std::filesystem::exists(strOut + "/" + pcFile)) << pcFile << Log.m_strOut << Log.m_strErr;
        EXPECT_NE(Log.m_strOut.find("\nDemo build finished. Processed "), std::string::npos);
        if (iRun == 0)
        {
            EXPECT_EQ(Compiler.GetRunState(), iECompilerRun_Ok) << Log.m_strErr;
            EXPECT_NE(Log.m_strOut.find("Copy file: " + strOut + "/data/common/projects/World/World.wrl ... [ok]"),
                      std::string::npos);
        }
        else
        {
            // Overwrite off: every existing target logs a failure and stays.
            EXPECT_NE(Log.m_strErr.find("Copy file: " + strOut + "/data/common/projects/World/World.wrl ... [failed]"),
                      std::string::npos)
                << Log.m_strErr;
            // One failed copy is enough to fail the run, yet the build goes on to its closing line
            // and ParseCommandLine still returns true.
            EXPECT_EQ(Compiler.GetRunState(), iECompilerRun_Failed);
        }
    }
    std::filesystem::remove_all(::testing::TempDir() + "kalder_demo_build_" + std::to_string(::getpid()));
}

TEST_F(DemoCompiler, LinksInACopiedFolderAreLeftOutSoALinkToAParentEnds)
{
    m_Game.Files().Write("data/ini/demo_links.ini", "[Demo]\nWorld=World\nOverwriteExistingFiles=false\n");
    m_Game.Stop();
    ASSERT_EQ(m_Game.Start(), bEResult_Ok);
    // The template folder is copied with its sub-folders. Beside a file of
    // its own, a sub-folder holds a link back to its parent, one to itself
    // and one to that file. (They are made after the start: the volume's
    // file-name cache would walk them as well.)
    bCString strTemplates;
    ASSERT_TRUE(CFXVirtualFileSystem::GetInstance().VirtualToPhysicalPath(gCDatabase::GetTemplatePath(), strTemplates));
    std::string strFolder = strTemplates.GetText();
    // On a POSIX system std::filesystem takes a backslash as part of a name, so the path must have
    // forward slashes before it is split or extended.
    std::replace(strFolder.begin(), strFolder.end(), '\\', '/');
    std::filesystem::path const Nested = std::filesystem::path(strFolder) / "nested";
    std::filesystem::create_directories(Nested);
    std::ofstream(Nested / "kept.tpl") << "x";
    // A relative link target is resolved from the folder that holds the link, so ".." leads to the
    // template folder and "." to "nested" itself.
    std::filesystem::create_directory_symlink("..", Nested / "up");
    std::filesystem::create_directory_symlink(".", Nested / "here");
    std::filesystem::create_symlink("kept.tpl", Nested / "alias.tpl");
    ASSERT_TRUE(std::filesystem::is_regular_file(Nested / "kept.tpl")) << Nested;

    std::string const strBase = ::testing::TempDir() + "kalder_demo_links_" + std::to_string(::getpid());
    std::filesystem::remove_all(strBase);
    CTestDemoCompiler   Compiler;
    bCCommandLine const Line(bCString(("-builddemo=demo_links.ini -demopath=" + strBase).c_str()));
    SCompilerLog const  Log = g_CaptureCompilerLog([&]() { EXPECT_TRUE(Compiler.ParseCommandLine(Line)); });
    // Overwrite off: a file reached a second time through a link fails its
    // copy and so the run.
    EXPECT_EQ(Compiler.GetRunState(), iECompilerRun_Ok) << Log.m_strErr;
    std::vector<std::string> arrCopied;
    std::error_code          Error;
    // With the error code, a missing output folder gives an empty walk instead of an exception,
    // and the comparison below then reports it. The walk doesn't follow directory links, so it
    // ends even if one was copied, and that link would show up as an extra name.
    for (auto const & Entry : std::filesystem::recursive_directory_iterator(strBase, Error))
        if (Entry.path().parent_path().filename() == "nested")
            arrCopied.push_back(Entry.path().filename().string());
    EXPECT_EQ(arrCopied, std::vector<std::string>{"kept.tpl"}) << Nested << "\n" << Log.m_strOut;
    // Each link has its line.
    std::set<std::string> setSkipped;
    std::istringstream    Lines(Log.m_strOut);
    // Only lines that begin with the prefix count, and the text after the last '/' is the link's
    // name, so a path ending in "nested/up" yields "up". The set makes the order in which the
    // folder was read irrelevant.
    for (std::string strLine; std::getline(Lines, strLine);)
        if (strLine.rfind("Skip link: ", 0) == 0)
            setSkipped.insert(strLine.substr(strLine.rfind('/') + 1));
    EXPECT_EQ(setSkipped, (std::set<std::string>{"alias.tpl", "here", "up"})) << Log.m_strOut;
    std::filesystem::remove_all(strBase);
    // Removes the links themselves and not what they point to, so the template folder above stays.
    std::filesystem::remove_all(Nested);
}
