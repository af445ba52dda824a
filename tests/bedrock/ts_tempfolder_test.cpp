// The tests' own folders and process state: two folders made at once with
// one prefix (in one process or in two) never share a file, a folder a run
// left behind is never the next run's, the folder lies under $TMPDIR and
// goes with everything in it; the environment and the current folder are
// given back as they were.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/ts_scopedenv.h"
#include "support/ts_tempfolder.h"

namespace
{
    constexpr char const * s_pcPrefix = "kalder_tempfolder_test_";

    std::string ReadText(std::string const & a_strPath)
    {
        std::ifstream     File(a_strPath);
        std::stringstream Text;
        Text << File.rdbuf();
        return Text.str();
    }

    bool IsFolder(std::string const & a_strPath)
    {
        std::error_code Error;
        return std::filesystem::is_directory(a_strPath, Error);
    }

    // Reads a line from the pipe, up to its end of line.
    std::string ReadLine(int a_iFd)
    {
        std::string strLine;
        char        c = 0;
        while (::read(a_iFd, &c, 1) == 1 && c != '\n')
            strLine += c;
        return strLine;
    }

    void WriteLine(int a_iFd, std::string const & a_strLine)
    {
        std::string const        strLine  = a_strLine + "\n";
        [[maybe_unused]] ssize_t iWritten = ::write(a_iFd, strLine.data(), strLine.size());
    }
} // namespace

TEST(ScopedTempFolder, TwoFoldersOfOnePrefixInOneProcessKeepTheirFilesApartAndGoWithEverythingInThem)
{
    std::string strFirstPath;
    std::string strSecondPath;
    {
        CScopedTempFolder First(s_pcPrefix);
        CScopedTempFolder Second(s_pcPrefix);
        ASSERT_TRUE(First.IsMade());
        ASSERT_TRUE(Second.IsMade());
        strFirstPath  = First.Path();
        strSecondPath = Second.Path();
        EXPECT_NE(strFirstPath, strSecondPath);
        std::ofstream(First.Path("state.txt")) << "first";
        std::ofstream(Second.Path("state.txt")) << "second";
        EXPECT_EQ(ReadText(First.Path("state.txt")), "first");
        EXPECT_EQ(ReadText(Second.Path("state.txt")), "second");

        // A deep tree with a read-only file and a read-only file's folder
        // left writable (as a synced workspace is) goes whole.
        std::filesystem::create_directories(First.Path("a/b/c"));
        std::ofstream(First.Path("a/b/c/locked.txt")) << "x";
        ASSERT_EQ(::chmod(First.Path("a/b/c/locked.txt").c_str(), 0444), 0);
        First.Remove();
        EXPECT_FALSE(IsFolder(strFirstPath));
        EXPECT_FALSE(First.IsMade());
        EXPECT_EQ(ReadText(Second.Path("state.txt")), "second") << "the other folder is untouched";
    }
    EXPECT_FALSE(IsFolder(strSecondPath)) << "removed when the object went";
}

TEST(ScopedTempFolder, TwoProcessesAtOnceDoNotSeeEachOthersFilesAndAFolderLeftBehindIsNeverReused)
{
    // The child makes its folder while the parent holds its own, writes the
    // file the parent writes too, and ends the way a crashed run ends:
    // without removing anything.
    int arrToParent[2];
    int arrToChild[2];
    ASSERT_EQ(::pipe(arrToParent), 0);
    ASSERT_EQ(::pipe(arrToChild), 0);
    CScopedTempFolder const Parent(s_pcPrefix);
    ASSERT_TRUE(Parent.IsMade());
    std::ofstream(Parent.Path("state.txt")) << "parent";
    pid_t const iChild = ::fork();
    ASSERT_GE(iChild, 0);
    if (iChild == 0)
    {
        ::close(arrToParent[0]);
        ::close(arrToChild[1]);
        std::string const strFolder = g_MakeTempFolder(s_pcPrefix);
        std::ofstream(strFolder + "/state.txt") << "child";
        // What the child sees of the file in its folder, then its folder.
        WriteLine(arrToParent[1], ReadText(strFolder + "/state.txt"));
        WriteLine(arrToParent[1], strFolder);
        // Stays until the parent has looked at both folders.
        ReadLine(arrToChild[0]);
        ::_exit(0);
    }
    ::close(arrToParent[1]);
    ::close(arrToChild[0]);
    std::string const strChildSaw    = ReadLine(arrToParent[0]);
    std::string const strChildFolder = ReadLine(arrToParent[0]);
    // Both folders are looked at while the child still runs.
    EXPECT_FALSE(strChildFolder.empty()) << "the child made no folder";
    EXPECT_NE(strChildFolder, Parent.Path());
    EXPECT_EQ(strChildSaw, "child");
    EXPECT_EQ(ReadText(Parent.Path("state.txt")), "parent") << "the child's write did not reach the parent's file";
    EXPECT_EQ(ReadText(strChildFolder + "/state.txt"), "child");
    WriteLine(arrToChild[1], "done");
    ::close(arrToChild[1]);
    ::close(arrToParent[0]);
    int iStatus = -1;
    ASSERT_EQ(::waitpid(iChild, &iStatus, 0), iChild);
    EXPECT_TRUE(WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0);
    ASSERT_FALSE(strChildFolder.empty());
    // The folder the child left is removed whatever the checks below find.
    struct SRemove
    {
        std::string strPath;
        ~SRemove()
        {
            std::error_code Error;
            std::filesystem::remove_all(strPath, Error);
        }
    } const Left{strChildFolder};

    // The child's folder is still there (nothing removed it); a new run's
    // folder of the same prefix is another one, and empty.
    ASSERT_TRUE(IsFolder(strChildFolder));
    CScopedTempFolder const Next(s_pcPrefix);
    ASSERT_TRUE(Next.IsMade());
    EXPECT_NE(Next.Path(), strChildFolder);
    EXPECT_TRUE(std::filesystem::is_empty(Next.Path()));
}

TEST(ScopedTempFolder, TheFolderLiesUnderTmpdirAndAFolderThatCannotBeMadeIsEmpty)
{
    CScopedTempFolder const Root(s_pcPrefix);
    ASSERT_TRUE(Root.IsMade());
    {
        CScopedEnvironment const Environment{"TMPDIR"};
        ::setenv("TMPDIR", Root.Path().c_str(), 1);
        EXPECT_EQ(g_TempRoot(), Root.Path());
        CScopedTempFolder const Below("below_");
        ASSERT_TRUE(Below.IsMade());
        EXPECT_EQ(std::filesystem::path(Below.Path()).parent_path().string(), Root.Path());
        EXPECT_EQ(std::filesystem::path(Below.Path()).filename().string().rfind("below_", 0), 0U);

        // A temporary folder that does not exist: no folder, and nothing to
        // remove (the empty path never names a folder above).
        ::setenv("TMPDIR", Root.Path("missing").c_str(), 1);
        CScopedTempFolder Missing("none_");
        EXPECT_FALSE(Missing.IsMade());
        EXPECT_EQ(Missing.Path(), "");
        Missing.Remove();
        EXPECT_TRUE(IsFolder(Root.Path())) << "the failed folder's removal took nothing";

        ::setenv("TMPDIR", "", 1);
        EXPECT_EQ(g_TempRoot(), "/tmp") << "an empty TMPDIR is no folder";
    }
}

TEST(ScopedEnvironment, VariablesAndTheCurrentFolderAreGivenBackAsTheyWere)
{
    CScopedTempFolder const Folder(s_pcPrefix);
    ASSERT_TRUE(Folder.IsMade());
    char const * const pcSet   = "KALDER_SCOPEDENV_TEST_SET";
    char const * const pcUnset = "KALDER_SCOPEDENV_TEST_UNSET";
    ::setenv(pcSet, "before", 1);
    ::unsetenv(pcUnset);
    std::string const strBefore = std::filesystem::current_path().string();
    {
        CScopedEnvironment const   Environment{pcSet, pcUnset};
        CScopedCurrentFolder const Current;
        EXPECT_EQ(Current.Previous(), strBefore);
        ::unsetenv(pcSet);
        ::setenv(pcUnset, "made", 1);
        ASSERT_EQ(::chdir(Folder.Path().c_str()), 0);
    }
    ASSERT_NE(std::getenv(pcSet), nullptr);
    EXPECT_STREQ(std::getenv(pcSet), "before");
    EXPECT_EQ(std::getenv(pcUnset), nullptr) << "a variable that was unset is unset again";
    EXPECT_EQ(std::filesystem::current_path().string(), strBefore);
    ::unsetenv(pcSet);
}
