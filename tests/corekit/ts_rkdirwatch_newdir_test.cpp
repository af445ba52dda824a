// Folders that appear inside a watched tree (made there, or moved in from
// outside) must not hide what they hold: entries made before the folder's
// own watch exists are reported as added all the same, parents first.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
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

    // The names of the "added" records, in the order they came.
    TNames AddedNames(const TChanges& a_Changes)
    {
        TNames Names;
        for (const TChange& Change : a_Changes)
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
    void ExpectParentsFirst(const TNames& a_Added)
    {
        std::map<std::string, std::size_t> First;
        for (std::size_t i = 0; i < a_Added.size(); ++i)
            First.emplace(a_Added[i], i);
        for (const auto& [strName, Index] : First) {
            for (std::size_t Cut = strName.find('\\'); Cut != std::string::npos; Cut = strName.find('\\', Cut + 1)) {
                auto It = First.find(strName.substr(0, Cut));
                if (It != First.end()) {
                    EXPECT_LT(It->second, Index) << strName << " came before its folder " << It->first;
                }
            }
        }
    }

    class RKDirectoryWatchNewDirTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            char acRoot[]    = "/tmp/corekit_newdir_XXXXXX";
            char acOutside[] = "/tmp/corekit_outside_XXXXXX";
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
        static void Write(const std::string& a_strPath, const char* a_pcContent)
        {
            int iFd = ::open(a_strPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ASSERT_GE(iFd, 0) << a_strPath;
            ASSERT_EQ(::write(iFd, a_pcContent, std::strlen(a_pcContent)), static_cast<ssize_t>(std::strlen(a_pcContent)));
            ::close(iFd);
        }
        std::string In(const std::string& a_strRelative) const { return m_strRoot + "/" + a_strRelative; }
        std::string Outside(const std::string& a_strRelative) const { return m_strOutside + "/" + a_strRelative; }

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
        TChanges ReadStep(bool a_bSubtree = true, TSU32 a_Filter = s_AllChanges)
        {
            const std::string strDir  = "zz_dir" + std::to_string(m_Step);
            const std::string strFile = "zz_file" + std::to_string(m_Step);
            TChanges          Step;
            auto              Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (std::chrono::steady_clock::now() < Deadline) {
                OVERLAPPED Overlapped{};
                EXPECT_TRUE(g_RKReadDirectoryChanges(m_hDir, m_Buffer.data(), static_cast<TSU32>(m_Buffer.size()), a_bSubtree,
                                                     a_Filter, nullptr, &Overlapped, nullptr));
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

TEST_F(RKDirectoryWatchNewDirTest, NestedFoldersMadeAtOnceReportEveryEntry)
{
    Open();
    // Several trees made as fast as a program can make them: each level is
    // made before the watch has caught up with its parent.
    TNames Expected;
    for (int iTree = 0; iTree < 4; ++iTree) {
        const std::string strTop = "t" + std::to_string(iTree);
        for (const char* pcDir : {"", "/b", "/b/c", "/b/c/d", "/b/c/d/e"}) {
            MakeDir(In(strTop + pcDir));
            Expected.push_back(strTop + pcDir);
        }
        for (const char* pcFile : {"/b/c/d/e/deep.txt", "/b/c/f.txt", "/b/g.txt", "/h.txt"}) {
            Write(In(strTop + pcFile), "data");
            Expected.push_back(strTop + pcFile);
        }
    }
    for (std::string& strName : Expected)
        std::replace(strName.begin(), strName.end(), '/', '\\');
    MarkEnd();

    TChanges Changes = ReadStep();
    TNames   Added   = AddedNames(Changes);
    // Each entry once: what the folder's scan found is not reported again
    // by the watch that came up beside it.
    EXPECT_EQ(Sorted(Added), Sorted(Expected));
    ExpectParentsFirst(Added);
    for (const TChange& Change : Changes)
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
    EXPECT_EQ(Sorted(Added), Sorted({"m", "m\\empty", "m\\sub", "m\\sub\\deeper", "m\\sub\\deeper\\z.bin", "m\\sub\\x.txt",
                                     "m\\y.txt"}));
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
        const char* pcLabel;
        bool        bSubtree;
        TSU32       Filter;
        TNames      Expected;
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
    for (const SCase& Case : Cases) {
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
