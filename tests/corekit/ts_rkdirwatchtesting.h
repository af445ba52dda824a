#ifndef TS_RKDIRWATCHTESTING_H_INCLUDED
#define TS_RKDIRWATCHTESTING_H_INCLUDED

// What the directory-watch tests share: the parser of the Windows-style
// change records, and a fixture with a watched temporary tree, a folder
// outside it, and a sleep-free way to read the records of one step.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "corekit/ts_rkfile.h"
#include "corekit/ts_rkthread.h"
#include "support/ts_tempfolder.h"

using TChange  = std::pair<TSU32, std::string>;
using TChanges = std::vector<TChange>;
using TNames   = std::vector<std::string>;

constexpr TSU32 s_AllChanges = 0x1F;

// Reads the records laid out like the Windows change records.
inline TChanges g_ParseChangeRecords(const TSU8 * a_pBuffer, TSU32 a_Bytes)
{
    TChanges Changes;
    TSU32    Offset = 0;
    while (Offset + 12 <= a_Bytes)
    {
        TSU32 Next, Action, NameBytes;
        std::memcpy(&Next, a_pBuffer + Offset, 4);
        std::memcpy(&Action, a_pBuffer + Offset + 4, 4);
        std::memcpy(&NameBytes, a_pBuffer + Offset + 8, 4);
        std::string strName;
        for (TSU32 i = 0; i < NameBytes / 2; ++i)
        {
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

// A watched temporary tree and a temporary folder outside it.
class CRKWatchedTreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_RootFolder.IsMade());
        ASSERT_TRUE(m_OutsideFolder.IsMade());
        m_strRoot    = m_RootFolder.Path();
        m_strOutside = m_OutsideFolder.Path();
    }
    void TearDown() override
    {
        if (m_hDir && g_RKIsValidFileHandle(m_hDir))
        {
            EXPECT_TRUE(g_RKCloseFile(m_hDir));
        }
        if (m_hPort)
        {
            EXPECT_TRUE(g_RKCloseIoCompletionPort(m_hPort));
        }
    }

    static void MakeDir(const std::string & a_strPath) { ASSERT_EQ(::mkdir(a_strPath.c_str(), 0755), 0) << a_strPath; }
    static void Write(const std::string & a_strPath, const char * a_pcContent, int a_Flags = O_TRUNC)
    {
        int iFd = ::open(a_strPath.c_str(), O_WRONLY | O_CREAT | a_Flags, 0644);
        ASSERT_GE(iFd, 0) << a_strPath;
        ASSERT_EQ(::write(iFd, a_pcContent, std::strlen(a_pcContent)), static_cast<ssize_t>(std::strlen(a_pcContent)));
        ::close(iFd);
    }
    static void Move(const std::string & a_strFrom, const std::string & a_strTo)
    {
        ASSERT_EQ(::rename(a_strFrom.c_str(), a_strTo.c_str()), 0) << a_strFrom << " -> " << a_strTo;
    }
    std::string In(const std::string & a_strRelative) const { return m_strRoot + "/" + a_strRelative; }
    std::string Outside(const std::string & a_strRelative) const { return m_strOutside + "/" + a_strRelative; }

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
        while (std::chrono::steady_clock::now() < Deadline)
        {
            OVERLAPPED Overlapped{};
            EXPECT_TRUE(g_RKReadDirectoryChanges(m_hDir, m_Buffer.data(), static_cast<TSU32>(m_Buffer.size()),
                                                 a_bSubtree, a_Filter, nullptr, &Overlapped, nullptr));
            TSU32        Bytes = 0;
            void *       pKey  = nullptr;
            OVERLAPPED * pDone = nullptr;
            if (!g_RKGetQueuedCompletionStatus(m_hPort, &Bytes, &pKey, &pDone, 30000))
            {
                ADD_FAILURE() << "no records within 30 s";
                return Step;
            }
            EXPECT_EQ(Overlapped.Internal, 0u) << "records were lost";
            for (const TChange & Change : g_ParseChangeRecords(m_Buffer.data(), Bytes))
            {
                if (Change.second == strDir || Change.second == strFile)
                    return Step;
                if (Change.second.rfind("zz_", 0) != 0)
                    Step.push_back(Change);
            }
        }
        ADD_FAILURE() << "the end mark never came";
        return Step;
    }

    CScopedTempFolder m_RootFolder{"corekit_watched_"};
    CScopedTempFolder m_OutsideFolder{"corekit_outside_"};
    std::string       m_strRoot;
    std::string       m_strOutside;
    void *            m_hDir   = nullptr;
    void *            m_hPort  = nullptr;
    int               m_Step   = 0;
    std::vector<TSU8> m_Buffer = std::vector<TSU8>(1 << 20);
};

#endif
