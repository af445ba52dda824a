// A folder that leaves the watched tree takes its watches with it: what is
// done inside it afterwards happens outside the tree and must not come back
// as records under the name it had here.

#include <algorithm>
#include <string>
#include <vector>

#include "corekit/ts_rkdirwatchtesting.h"

namespace
{
    TNames AddedNames(const TChanges & a_Changes)
    {
        TNames Names;
        for (const TChange & Change : a_Changes)
            if (Change.first == FILE_ACTION_ADDED)
                Names.push_back(Change.second);
        std::sort(Names.begin(), Names.end());
        return Names;
    }

    class RKDirectoryWatchMoveOutTest : public CRKWatchedTreeTest
    {
    protected:
        // A folder with a subfolder and a file in each, inside the tree.
        void MakeFolder(const std::string & a_strName)
        {
            MakeDir(In(a_strName));
            MakeDir(In(a_strName + "/sub"));
            Write(In(a_strName + "/a.txt"), "a");
            Write(In(a_strName + "/sub/b.txt"), "b");
        }

        // Everything a program might do inside a folder that has left the
        // tree: make, write, rename and delete files and folders, at both
        // levels.
        void ChangeEverything(const std::string & a_strFolder)
        {
            Write(a_strFolder + "/outside.txt", "o");
            Write(a_strFolder + "/a.txt", "more", O_APPEND);
            ASSERT_EQ(::chmod((a_strFolder + "/a.txt").c_str(), 0600), 0);
            Move(a_strFolder + "/a.txt", a_strFolder + "/a2.txt");
            Write(a_strFolder + "/sub/inner.txt", "i");
            Write(a_strFolder + "/sub/b.txt", "more", O_APPEND);
            MakeDir(a_strFolder + "/sub/newdir");
            Write(a_strFolder + "/sub/newdir/deep.txt", "d");
            ASSERT_EQ(::unlink((a_strFolder + "/sub/inner.txt").c_str()), 0);
        }
    };
} // namespace

TEST_F(RKDirectoryWatchMoveOutTest, ChangesInsideAFolderMovedOutAreNotReported)
{
    MakeFolder("d");
    // Shares the moved folder's name as a prefix but stays in the tree.
    MakeDir(In("dd"));
    Open();

    Move(In("d"), Outside("d"));
    ChangeEverything(Outside("d"));
    MarkEnd();
    EXPECT_EQ(ReadStep(), (TChanges{{FILE_ACTION_REMOVED, "d"}}));

    // Still nothing on a later step, when the watches' last words have
    // been read as well; the folder beside it is still watched.
    Write(Outside("d/later.txt"), "l");
    Write(Outside("d/sub/later.txt"), "l");
    Write(In("dd/x.txt"), "x");
    MarkEnd();
    TChanges Later = ReadStep();
    EXPECT_EQ(AddedNames(Later), TNames{"dd\\x.txt"});
    for (const TChange & Change : Later)
        EXPECT_EQ(Change.second, "dd\\x.txt") << Change.first;
}

TEST_F(RKDirectoryWatchMoveOutTest, AFolderMovedOutAndBackIsWatchedAgain)
{
    MakeFolder("d");
    Open();

    Move(In("d"), Outside("d"));
    ChangeEverything(Outside("d"));
    MarkEnd();
    EXPECT_EQ(ReadStep(), (TChanges{{FILE_ACTION_REMOVED, "d"}}));

    // Back in under another name: what it holds now is reported once, and
    // its folders are watched again under the new name.
    Move(Outside("d"), In("back"));
    MarkEnd();
    EXPECT_EQ(AddedNames(ReadStep()), (TNames{"back", "back\\a2.txt", "back\\outside.txt", "back\\sub",
                                              "back\\sub\\b.txt", "back\\sub\\newdir", "back\\sub\\newdir\\deep.txt"}));
    Write(In("back/sub/newdir/after.txt"), "a");
    Write(In("back/after.txt"), "a");
    MarkEnd();
    EXPECT_EQ(AddedNames(ReadStep()), (TNames{"back\\after.txt", "back\\sub\\newdir\\after.txt"}));
}

TEST_F(RKDirectoryWatchMoveOutTest, AFolderBelowTheTopMovedOutLeavesItsParentWatched)
{
    MakeDir(In("p"));
    MakeFolder("p/d");
    Open();

    Move(In("p/d"), Outside("d"));
    ChangeEverything(Outside("d"));
    Write(In("p/kept.txt"), "k");
    MarkEnd();
    TChanges Changes = ReadStep();
    ASSERT_FALSE(Changes.empty());
    EXPECT_EQ(Changes.front(), (TChange{FILE_ACTION_REMOVED, "p\\d"}));
    for (const TChange & Change : Changes)
        EXPECT_TRUE(Change.second == "p\\d" || Change.second == "p\\kept.txt") << Change.first << " " << Change.second;
    EXPECT_EQ(AddedNames(Changes), TNames{"p\\kept.txt"});

    // A folder made under the old name is a new folder, watched as usual.
    MakeDir(In("p/d"));
    Write(In("p/d/new.txt"), "n");
    MarkEnd();
    EXPECT_EQ(AddedNames(ReadStep()), (TNames{"p\\d", "p\\d\\new.txt"}));
    Write(Outside("d/sub/again.txt"), "g");
    Write(In("p/d/second.txt"), "s");
    MarkEnd();
    EXPECT_EQ(AddedNames(ReadStep()), TNames{"p\\d\\second.txt"});
}
