/*
 * Runs the directory watch against a real temporary folder: each test changes files with plain
 * system calls and checks the records the watch returns. Most of the traffic takes the overlapped
 * path, where a directory handle is bound to a completion port, a read is issued, a completion is
 * taken from the port and the filled buffer is parsed. One test reads synchronously instead,
 * without a port. Completions can split or join records, so checks wait for a number of records
 * and not for a number of reads.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "corekit/ts_rkdirwatchtesting.h"
#include "corekit/ts_rkfile.h"
#include "corekit/ts_rkthread.h"
#include "support/ts_tempfolder.h"

namespace
{
    class RKDirectoryWatchTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // A fatal failure here keeps the test body from running, so no test works with an
            // empty root path.
            ASSERT_TRUE(m_Folder.IsMade());
            m_strRoot = m_Folder.Path();
        }
        std::string Path(const char * a_pcName) const { return m_strRoot + "/" + a_pcName; }
        void        Touch(const char * a_pcName, const char * a_pcContent = "")
        {
            // Creating and then closing the file are separate changes to the watch, so one call
            // can yield an added record followed by modified ones.
            int iFd = ::open(Path(a_pcName).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ASSERT_GE(iFd, 0);
            ASSERT_EQ(::write(iFd, a_pcContent, std::strlen(a_pcContent)),
                      static_cast<ssize_t>(std::strlen(a_pcContent)));
            ::close(iFd);
        }

        CScopedTempFolder m_Folder{"corekit_watch_"};
        std::string       m_strRoot;
    };
} // namespace

TEST_F(RKDirectoryWatchTest, ChangesCompleteThroughThePort)
{
    void * hDir = g_RKOpenDirectory(m_strRoot.c_str(), true);
    ASSERT_TRUE(g_RKIsValidFileHandle(hDir));
    // Only the address of iKey matters: it is the completion key, and each completion must hand
    // the same pointer back.
    int    iKey  = 0;
    void * hPort = g_RKCreateIoCompletionPort(hDir, nullptr, &iKey, 0);
    ASSERT_NE(hPort, nullptr);

    std::vector<TSU8> Buffer(65536);
    OVERLAPPED        Overlapped{};
    // Gathers records until at least a_Wanted have come. It may return more, when one completion
    // carries several, or fewer, when 5 seconds pass without one; callers therefore check the size
    // before they index.
    auto              ReadAll = [&](std::size_t a_Wanted)
    {
        TChanges All;
        while (All.size() < a_Wanted)
        {
            // One read yields one completion, so every turn issues a new read. Buffer and
            // Overlapped are reused, which works because the previous read has completed by then.
            EXPECT_TRUE(g_RKReadDirectoryChanges(hDir, Buffer.data(), static_cast<TSU32>(Buffer.size()), true,
                                                 s_AllChanges, nullptr, &Overlapped, nullptr));
            TSU32        Bytes = 0;
            void *       pKey  = nullptr;
            OVERLAPPED * pDone = nullptr;
            if (!g_RKGetQueuedCompletionStatus(hPort, &Bytes, &pKey, &pDone, 5000))
                break;
            EXPECT_EQ(pKey, &iKey);
            EXPECT_EQ(pDone, &Overlapped);
            TChanges Some = g_ParseChangeRecords(Buffer.data(), Bytes);
            All.insert(All.end(), Some.begin(), Some.end());
        }
        return All;
    };

    Touch("a.txt");
    TChanges Changes = ReadAll(1);
    ASSERT_FALSE(Changes.empty());
    EXPECT_EQ(Changes[0], (std::pair<TSU32, std::string>{FILE_ACTION_ADDED, "a.txt"}));
    // Closing the written file reports a change too, in the same read or the
    // next; it is taken here, so that the rename's read holds the rename.
    bool bCreatedModified = false;
    // If the first read held both added and modified, nothing more is awaited; if it held only
    // added, the modified record is fetched below.
    for (const auto & Change : Changes)
        bCreatedModified |= Change == std::pair<TSU32, std::string>{FILE_ACTION_MODIFIED, "a.txt"};
    if (!bCreatedModified)
    {
        Changes = ReadAll(1);
        ASSERT_FALSE(Changes.empty());
        EXPECT_EQ(Changes[0], (std::pair<TSU32, std::string>{FILE_ACTION_MODIFIED, "a.txt"}));
    }

    ASSERT_EQ(::rename(Path("a.txt").c_str(), Path("b.txt").c_str()), 0);
    // A rename makes two records, old name then new name, which may arrive in separate
    // completions; asking for 2 waits for both.
    Changes = ReadAll(2);
    ASSERT_GE(Changes.size(), 2u);
    EXPECT_EQ(Changes[0], (std::pair<TSU32, std::string>{FILE_ACTION_RENAMED_OLD_NAME, "a.txt"}));
    EXPECT_EQ(Changes[1], (std::pair<TSU32, std::string>{FILE_ACTION_RENAMED_NEW_NAME, "b.txt"}));

    // Folders made after the watch started are watched too; names use '\'.
    ASSERT_EQ(::mkdir(Path("sub").c_str(), 0755), 0);
    // The folder's own record is taken before a file is made in it, so the next read starts with
    // the file.
    Changes = ReadAll(1);
    ASSERT_FALSE(Changes.empty());
    EXPECT_EQ(Changes[0], (std::pair<TSU32, std::string>{FILE_ACTION_ADDED, "sub"}));
    Touch("sub/deep.txt", "x");
    Changes = ReadAll(1);
    ASSERT_FALSE(Changes.empty());
    EXPECT_EQ(Changes[0], (std::pair<TSU32, std::string>{FILE_ACTION_ADDED, "sub\\deep.txt"}));
    bool bModified = false;
    for (const auto & Change : Changes)
        bModified |= Change == std::pair<TSU32, std::string>{FILE_ACTION_MODIFIED, "sub\\deep.txt"};
    if (!bModified)
    {
        Changes = ReadAll(1);
        ASSERT_FALSE(Changes.empty());
        EXPECT_EQ(Changes[0].first, FILE_ACTION_MODIFIED);
    }

    ASSERT_EQ(::unlink(Path("b.txt").c_str()), 0);
    Changes = ReadAll(1);
    ASSERT_FALSE(Changes.empty());
    // The last record is checked because one left from writing sub\deep.txt may precede the
    // removal.
    EXPECT_EQ(Changes.back(), (std::pair<TSU32, std::string>{FILE_ACTION_REMOVED, "b.txt"}));

    EXPECT_TRUE(g_RKCloseFile(hDir));
    EXPECT_TRUE(g_RKCloseIoCompletionPort(hPort));
}

TEST_F(RKDirectoryWatchTest, SynchronousReadAndFilters)
{
    ASSERT_EQ(::mkdir(Path("sub").c_str(), 0755), 0);
    void * hDir = g_RKOpenDirectory(m_strRoot.c_str(), false);
    ASSERT_TRUE(g_RKIsValidFileHandle(hDir));
    // Without the subtree only the folder's own entries count; a filter
    // without directory names hides the folder made here.
    Touch("sub/hidden.txt");
    ASSERT_EQ(::mkdir(Path("newdir").c_str(), 0755), 0);
    // Made last of the three, yet expected as the first record, since the other two are filtered
    // out.
    Touch("top.txt");
    std::vector<TSU8> Buffer(4096);
    TSU32             Bytes = 0;
    // Without an OVERLAPPED the byte count comes back through Bytes directly.
    ASSERT_TRUE(g_RKReadDirectoryChanges(hDir, Buffer.data(), static_cast<TSU32>(Buffer.size()), false,
                                         FILE_NOTIFY_CHANGE_FILE_NAME, &Bytes, nullptr, nullptr));
    TChanges Changes = g_ParseChangeRecords(Buffer.data(), Bytes);
    ASSERT_FALSE(Changes.empty());
    EXPECT_EQ(Changes[0], (std::pair<TSU32, std::string>{FILE_ACTION_ADDED, "top.txt"}));
    for (const auto & Change : Changes)
        EXPECT_EQ(Change.second, "top.txt");
    EXPECT_TRUE(g_RKCloseFile(hDir));
}

TEST_F(RKDirectoryWatchTest, BadArgumentsFail)
{
    EXPECT_FALSE(g_RKIsValidFileHandle(g_RKOpenDirectory(Path("missing").c_str(), true)));
    Touch("file");
    EXPECT_FALSE(g_RKIsValidFileHandle(g_RKOpenDirectory(Path("file").c_str(), true)));
    TSU8       Buffer[64];
    OVERLAPPED Overlapped{};
    EXPECT_FALSE(g_RKReadDirectoryChanges(RK_INVALID_HANDLE_VALUE, Buffer, sizeof(Buffer), true, s_AllChanges, nullptr,
                                          &Overlapped, nullptr));
    void * hDir = g_RKOpenDirectory(m_strRoot.c_str(), true);
    ASSERT_TRUE(g_RKIsValidFileHandle(hDir));
    // The refused call leaves no read pending: the next one on this handle is accepted.
    EXPECT_FALSE(g_RKReadDirectoryChanges(hDir, nullptr, 0, true, s_AllChanges, nullptr, &Overlapped, nullptr));
    // A second read while one is pending is refused.
    EXPECT_TRUE(
        g_RKReadDirectoryChanges(hDir, Buffer, sizeof(Buffer), true, s_AllChanges, nullptr, &Overlapped, nullptr));
    EXPECT_FALSE(
        g_RKReadDirectoryChanges(hDir, Buffer, sizeof(Buffer), true, s_AllChanges, nullptr, &Overlapped, nullptr));
    // Closing must succeed with a read still pending; Buffer and Overlapped are still in scope
    // here.
    EXPECT_TRUE(g_RKCloseFile(hDir));
}

TEST_F(RKDirectoryWatchTest, ChangesThatDoNotFitAreSignalledAsLost)
{
    void * hDir = g_RKOpenDirectory(m_strRoot.c_str(), true);
    ASSERT_TRUE(g_RKIsValidFileHandle(hDir));
    void * hPort = g_RKCreateIoCompletionPort(hDir, nullptr, nullptr, 0);
    ASSERT_NE(hPort, nullptr);
    // One record of this name needs 12 + 2 * 20 bytes: more than the buffer.
    TSU8       Buffer[32];
    OVERLAPPED Overlapped{};
    ASSERT_TRUE(
        g_RKReadDirectoryChanges(hDir, Buffer, sizeof(Buffer), true, s_AllChanges, nullptr, &Overlapped, nullptr));
    Touch("a_rather_long_name.x");
    // Starts at a nonzero value so that the 0 checked below must have been written by the call.
    TSU32        Bytes = 99;
    OVERLAPPED * pDone = nullptr;
    // Lost records do not make the wait fail: the completion arrives normally, with no bytes.
    ASSERT_TRUE(g_RKGetQueuedCompletionStatus(hPort, &Bytes, nullptr, &pDone, 5000));
    EXPECT_EQ(pDone, &Overlapped);
    EXPECT_EQ(Bytes, 0u);
    // Told apart from the empty packet that stops a reader: the status says
    // the folder must be read again.
    EXPECT_EQ(Overlapped.Internal, RK_STATUS_NOTIFY_ENUM_DIR);
    EXPECT_TRUE(g_RKCloseFile(hDir));
    EXPECT_TRUE(g_RKCloseIoCompletionPort(hPort));
}
