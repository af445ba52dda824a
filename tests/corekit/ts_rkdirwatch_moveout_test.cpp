// A folder that leaves the watched tree takes its watches with it: what is
// done inside it afterwards happens outside the tree and must not come back
// as records under the name it had here.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "corekit/ts_rkfile.h"
#include "corekit/ts_rkthread.h"

namespace
{
    using TChange  = std::pair<TSU32, std::string>;
    using TChanges = std::vector<TChange>;
    using TNames   = std::vector<std::string>;

    constexpr TSU32 s_AllChanges = 0x1F;

    // Reads the records laid out like the Windows change records.
    TChanges Parse(const TSU8* a_pBuffer, TSU32 a_Bytes)
    {
        TChanges Changes;
        TSU32    Offset = 0;
        while (Offset + 12 <= a_Bytes) {
            TSU32 Next, Action, NameBytes;
            std::memcpy(&Next, a_pBuffer + Offset, 4);
            std::memcpy(&Action, a_pBuffer + Offset + 4, 4);
            std::memcpy(&NameBytes, a_pBuffer + Offset + 8, 4);
            std::string strName;
            for (TSU32 i = 0; i < NameBytes / 2; ++i) {
                TSWChar c;
                std::memcpy(&c, a_pBuffer + Offset + 12 + 2 * i, 2);
                strName += static_cast<char>(c);
            }
            Changes.emplace_back(Action, strName);
            if (Next == 0)
                break;
            Offset += Next;
        }
        return Changes;
    }

    TNames AddedNames(const TChanges& a_Changes)
    {
        TNames Names;
        for (const TChange& Change : a_Changes)
            if (Change.first == FILE_ACTION_ADDED)
                Names.push_back(Change.second);
        std::sort(Names.begin(), Names.end());
        return Names;
    }

    class RKDirectoryWatchMoveOutTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            char acRoot[]    = "/tmp/corekit_moveout_XXXXXX";
            char acOutside[] = "/tmp/corekit_elsewhere_XXXXXX";
            ASSERT_NE(::mkdtemp(acRoot), nullptr);
            ASSERT_NE(::mkdtemp(acOutside), nullptr);
            m_strRoot    = acRoot;
            m_strOutside = acOutside;
        }
        void TearDown() override
        {
            if (m_hDir && g_RKIsValidFileHandle(m_hDir)) {
                EXPECT_TRUE(g_RKCloseFile(m_hDir));
            }
            if (m_hPort) {
                EXPECT_TRUE(g_RKCloseIoCompletionPort(m_hPort));
            }
            std::string strCommand = "rm -rf '" + m_strRoot + "' '" + m_strOutside + "'";
            [[maybe_unused]] int iIgnored = std::system(strCommand.c_str());
        }

        static void MakeDir(const std::string& a_strPath) { ASSERT_EQ(::mkdir(a_strPath.c_str(), 0755), 0) << a_strPath; }
        static void Write(const std::string& a_strPath, const char* a_pcContent, int a_Flags = O_TRUNC)
        {
            int iFd = ::open(a_strPath.c_str(), O_WRONLY | O_CREAT | a_Flags, 0644);
            ASSERT_GE(iFd, 0) << a_strPath;
            ASSERT_EQ(::write(iFd, a_pcContent, std::strlen(a_pcContent)), static_cast<ssize_t>(std::strlen(a_pcContent)));
            ::close(iFd);
        }
        static void Move(const std::string& a_strFrom, const std::string& a_strTo)
        {
            ASSERT_EQ(::rename(a_strFrom.c_str(), a_strTo.c_str()), 0) << a_strFrom << " -> " << a_strTo;
        }
        std::string In(const std::string& a_strRelative) const { return m_strRoot + "/" + a_strRelative; }
        std::string Outside(const std::string& a_strRelative) const { return m_strOutside + "/" + a_strRelative; }

        // A folder with a subfolder and a file in each, inside the tree.
        void MakeFolder(const std::string& a_strName)
        {
            MakeDir(In(a_strName));
            MakeDir(In(a_strName + "/sub"));
            Write(In(a_strName + "/a.txt"), "a");
            Write(In(a_strName + "/sub/b.txt"), "b");
        }

        // Everything a program might do inside a folder that has left the
        // tree: make, write, rename and delete files and folders, at both
        // levels.
        void ChangeEverything(const std::string& a_strFolder)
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

        void Open()
        {
            m_hDir = g_RKOpenDirectory(m_strRoot.c_str(), true);
            ASSERT_TRUE(g_RKIsValidFileHandle(m_hDir));
            m_hPort = g_RKCreateIoCompletionPort(m_hDir, nullptr, nullptr, 0);
            ASSERT_NE(m_hPort, nullptr);
        }

        // Marks the end of a step: a folder and a file made in the root after
        // everything else. Records come in the order the changes happened, so
        // once one of them is read every record of the step has been read.
        void MarkEnd()
        {
            ++m_Step;
            MakeDir(In("zz_dir" + std::to_string(m_Step)));
            Write(In("zz_file" + std::to_string(m_Step)), "");
        }

        // Reads until a record of the latest end mark arrives (waiting
        // generously for each completion); returns the records before it.
        TChanges ReadStep()
        {
            const std::string strDir  = "zz_dir" + std::to_string(m_Step);
            const std::string strFile = "zz_file" + std::to_string(m_Step);
            TChanges          Step;
            auto              Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (std::chrono::steady_clock::now() < Deadline) {
                OVERLAPPED Overlapped{};
                EXPECT_TRUE(g_RKReadDirectoryChanges(m_hDir, m_Buffer.data(), static_cast<TSU32>(m_Buffer.size()), true,
                                                     s_AllChanges, nullptr, &Overlapped, nullptr));
                TSU32       Bytes = 0;
                void*       pKey  = nullptr;
                OVERLAPPED* pDone = nullptr;
                if (!g_RKGetQueuedCompletionStatus(m_hPort, &Bytes, &pKey, &pDone, 30000)) {
                    ADD_FAILURE() << "no records within 30 s";
                    return Step;
                }
                EXPECT_EQ(Overlapped.Internal, 0u) << "records were lost";
                for (const TChange& Change : Parse(m_Buffer.data(), Bytes)) {
                    if (Change.second == strDir || Change.second == strFile)
                        return Step;
                    if (Change.second.rfind("zz_", 0) != 0)
                        Step.push_back(Change);
                }
            }
            ADD_FAILURE() << "the end mark never came";
            return Step;
        }

        std::string       m_strRoot;
        std::string       m_strOutside;
        void*             m_hDir  = nullptr;
        void*             m_hPort = nullptr;
        int               m_Step  = 0;
        std::vector<TSU8> m_Buffer = std::vector<TSU8>(1 << 20);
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
    for (const TChange& Change : Later)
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
    EXPECT_EQ(AddedNames(ReadStep()), (TNames{"back", "back\\a2.txt", "back\\outside.txt", "back\\sub", "back\\sub\\b.txt",
                                              "back\\sub\\newdir", "back\\sub\\newdir\\deep.txt"}));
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
    for (const TChange& Change : Changes)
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
