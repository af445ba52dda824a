// Folders that appear inside a watched tree (made there, or moved in from
// outside) must not hide what they hold: entries made before the folder's
// own watch exists are reported as added all the same, parents first.

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "corekit/ts_rkdirwatchtesting.h"

namespace
{
    // The names of the "added" records, in the order they came.
    TNames AddedNames(const TChanges & a_Changes)
    {
        TNames Names;
        for (const TChange & Change : a_Changes)
            if (Change.first == FILE_ACTION_ADDED)
                Names.push_back(Change.second);
        return Names;
    }

    TNames Sorted(TNames a_Names)
    {
        std::sort(a_Names.begin(), a_Names.end());
        return a_Names;
    }

    // Every folder on the way to a name was reported before the name.
    void ExpectParentsFirst(const TNames & a_Added)
    {
        std::map<std::string, std::size_t> First;
        for (std::size_t i = 0; i < a_Added.size(); ++i)
            First.emplace(a_Added[i], i);
        for (const auto & [strName, Index] : First)
        {
            for (std::size_t Cut = strName.find('\\'); Cut != std::string::npos; Cut = strName.find('\\', Cut + 1))
            {
                auto It = First.find(strName.substr(0, Cut));
                if (It != First.end())
                {
                    EXPECT_LT(It->second, Index) << strName << " came before its folder " << It->first;
                }
            }
        }
    }

    class RKDirectoryWatchNewDirTest : public CRKWatchedTreeTest
    {
    };
} // namespace

TEST_F(RKDirectoryWatchNewDirTest, NestedFoldersMadeAtOnceReportEveryEntry)
{
    Open();
    // Several trees made as fast as a program can make them: each level is
    // made before the watch has caught up with its parent.
    TNames Expected;
    for (int iTree = 0; iTree < 4; ++iTree)
    {
        const std::string strTop = "t" + std::to_string(iTree);
        for (const char * pcDir : {"", "/b", "/b/c", "/b/c/d", "/b/c/d/e"})
        {
            MakeDir(In(strTop + pcDir));
            Expected.push_back(strTop + pcDir);
        }
        for (const char * pcFile : {"/b/c/d/e/deep.txt", "/b/c/f.txt", "/b/g.txt", "/h.txt"})
        {
            Write(In(strTop + pcFile), "data");
            Expected.push_back(strTop + pcFile);
        }
    }
    for (std::string & strName : Expected)
        std::replace(strName.begin(), strName.end(), '/', '\\');
    MarkEnd();

    TChanges Changes = ReadStep();
    TNames   Added   = AddedNames(Changes);
    // Each entry once: what the folder's scan found is not reported again
    // by the watch that came up beside it.
    EXPECT_EQ(Sorted(Added), Sorted(Expected));
    ExpectParentsFirst(Added);
    for (const TChange & Change : Changes)
        EXPECT_TRUE(Change.first == FILE_ACTION_ADDED || Change.first == FILE_ACTION_MODIFIED)
            << Change.first << " " << Change.second;

    // The scanned folders are watched as well.
    Write(In("t0/b/c/d/e/later.txt"), "x");
    MarkEnd();
    EXPECT_EQ(AddedNames(ReadStep()), TNames{"t0\\b\\c\\d\\e\\later.txt"});
}

TEST_F(RKDirectoryWatchNewDirTest, FolderMovedInReportsWhatItHolds)
{
    MakeDir(Outside("m"));
    MakeDir(Outside("m/sub"));
    MakeDir(Outside("m/sub/deeper"));
    MakeDir(Outside("m/empty"));
    Write(Outside("m/y.txt"), "y");
    Write(Outside("m/sub/x.txt"), "x");
    Write(Outside("m/sub/deeper/z.bin"), "z");
    Open();

    ASSERT_EQ(::rename(Outside("m").c_str(), In("m").c_str()), 0);
    MarkEnd();
    TChanges Changes = ReadStep();
    TNames   Added   = AddedNames(Changes);
    EXPECT_EQ(Sorted(Added), Sorted({"m", "m\\empty", "m\\sub", "m\\sub\\deeper", "m\\sub\\deeper\\z.bin",
                                     "m\\sub\\x.txt", "m\\y.txt"}));
    ASSERT_FALSE(Added.empty());
    EXPECT_EQ(Added.front(), "m");
    ExpectParentsFirst(Added);
    // Nothing moved inside it, nothing was modified: only additions.
    EXPECT_EQ(Changes.size(), Added.size());

    // Its folders are watched from now on.
    Write(In("m/sub/deeper/new.txt"), "n");
    MarkEnd();
    EXPECT_EQ(AddedNames(ReadStep()), TNames{"m\\sub\\deeper\\new.txt"});

    // A rename inside the tree stays one rename: what the folder holds was
    // reported already and is not reported again.
    ASSERT_EQ(::rename(In("m").c_str(), In("n").c_str()), 0);
    MarkEnd();
    EXPECT_EQ(ReadStep(), (TChanges{{FILE_ACTION_RENAMED_OLD_NAME, "m"}, {FILE_ACTION_RENAMED_NEW_NAME, "n"}}));
    // The watches follow the new name.
    Write(In("n/sub/after.txt"), "a");
    MarkEnd();
    EXPECT_EQ(AddedNames(ReadStep()), TNames{"n\\sub\\after.txt"});
}

TEST_F(RKDirectoryWatchNewDirTest, ScannedEntriesObeyFilterAndSubtree)
{
    struct SCase
    {
        const char * pcLabel;
        bool         bSubtree;
        TSU32        Filter;
        TNames       Expected;
    };
    const SCase Cases[] = {
        {"everything", true, s_AllChanges, {"m", "m\\sub", "m\\sub\\x.txt", "m\\y.txt"}},
        {"file names only", true, FILE_NOTIFY_CHANGE_FILE_NAME, {"m\\sub\\x.txt", "m\\y.txt"}},
        {"folder names only", true, FILE_NOTIFY_CHANGE_DIR_NAME, {"m", "m\\sub"}},
        {"no subtree", false, s_AllChanges, {"m"}},
        {"writes only", true, FILE_NOTIFY_CHANGE_LAST_WRITE, {}},
    };
    Open();
    int iRound = 0;
    for (const SCase & Case : Cases)
    {
        SCOPED_TRACE(Case.pcLabel);
        const std::string strSource = "m" + std::to_string(iRound++);
        MakeDir(Outside(strSource));
        MakeDir(Outside(strSource + "/sub"));
        Write(Outside(strSource + "/y.txt"), "y");
        Write(Outside(strSource + "/sub/x.txt"), "x");
        ASSERT_EQ(::rename(Outside(strSource).c_str(), In("m").c_str()), 0);
        MarkEnd();
        TNames Added = AddedNames(ReadStep(Case.bSubtree, Case.Filter));
        EXPECT_EQ(Sorted(Added), Sorted(Case.Expected));
        ExpectParentsFirst(Added);
        // Out again for the next round.
        ASSERT_EQ(::rename(In("m").c_str(), Outside("gone" + std::to_string(iRound)).c_str()), 0);
    }
}
