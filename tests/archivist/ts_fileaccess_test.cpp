#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "archivist/ts_fileaccess.h"
#include "archivist/ts_filestream.h"
#include "support/ts_threads.h"
#include "ts_testsupport.h"

namespace
{

    // Opens physical files for the file-access thread and records what it was
    // asked, in order. A path ending in "block" holds the thread until
    // Release is called.
    class CFakeHost : public CRKFileAccessHost
    {
    public:
        IRKFileStream2 * OpenForRead(const bCString & a_strPath) override
        {
            Note(std::string("R:") + Leaf(a_strPath));
            CRKPhysicalBufferedFileStream * pStream = g_RKNewObject<CRKPhysicalBufferedFileStream>();
            pStream->AddRef();
            if (!pStream->Open(a_strPath, ERKFileCreate_OpenExisting, ERKFileAccess_Read, 3, 0x80))
            {
                pStream->Release();
                return nullptr;
            }
            return pStream;
        }
        IRKFileStream2 * OpenForWrite(const bCString & a_strPath) override
        {
            Note(std::string("W:") + Leaf(a_strPath));
            if (std::string(a_strPath.GetText()).find("refuse") != std::string::npos)
                return nullptr;
            CRKPhysicalFileStream * pStream = g_RKNewObject<CRKPhysicalFileStream>();
            pStream->AddRef();
            if (!pStream->Open(a_strPath, ERKFileCreate_CreateAlways, ERKFileAccess_Write, 3, 0x80))
            {
                pStream->Release();
                return nullptr;
            }
            return pStream;
        }
        CRKStaticMemoryStream * GetSharedStream() override { return &Shared; }

        void Release()
        {
            std::lock_guard<std::mutex> Guard(Lock);
            bBlocked = false;
            Changed.notify_all();
        }
        bool IsHolding()
        {
            std::lock_guard<std::mutex> Guard(Lock);
            return bHolding;
        }
        std::vector<std::string> Served()
        {
            std::lock_guard<std::mutex> Guard(Lock);
            return Log;
        }

        CRKStaticMemoryStream Shared;

    private:
        static std::string Leaf(const bCString & a_strPath)
        {
            std::string strPath = a_strPath.GetText();
            return strPath.substr(strPath.rfind('/') + 1);
        }
        void Note(const std::string & a_strEntry)
        {
            std::unique_lock<std::mutex> Guard(Lock);
            Log.push_back(a_strEntry);
            if (a_strEntry.size() >= 5 && a_strEntry.compare(a_strEntry.size() - 5, 5, "block") == 0)
            {
                bHolding = true;
                Changed.wait(Guard, [this] { return !bBlocked; });
                bHolding = false;
            }
        }

        std::mutex               Lock;
        std::condition_variable  Changed;
        bool                     bBlocked = true;
        bool                     bHolding = false;
        std::vector<std::string> Log;
    };

    struct SCallbackLog
    {
        std::mutex                    Lock;
        std::vector<std::string>      Paths;
        std::vector<IRKFileStream2 *> Streams;
        std::vector<std::uintptr_t>   UserData;
        std::vector<std::string>      Contents;

        static void OnRead(IRKFileStream2 * a_pStream, std::uintptr_t a_UserData, const bCString & a_strPath)
        {
            SCallbackLog * pLog = reinterpret_cast<SCallbackLog *>(a_UserData);
            std::string    strContent;
            if (a_pStream)
            {
                char  acBuffer[64] = {};
                TSU32 Read         = a_pStream->Read(acBuffer, sizeof(acBuffer));
                strContent.assign(acBuffer, Read);
                a_pStream->SetPosition(0, ERKFileSeek_Begin);
            }
            std::lock_guard<std::mutex> Guard(pLog->Lock);
            pLog->Paths.push_back(a_strPath.GetText());
            pLog->Streams.push_back(a_pStream);
            pLog->UserData.push_back(a_UserData);
            pLog->Contents.push_back(strContent);
        }
        std::size_t Count()
        {
            std::lock_guard<std::mutex> Guard(Lock);
            return Paths.size();
        }
    };

    class RKFileAccess : public ::testing::Test
    {
    protected:
        void SetUp() override { CRKFileAccessManager::GetInstance().SetHost(&Host); }
        void TearDown() override
        {
            Host.Release();
            CRKFileAccessManager::Shutdown();
        }

        bCString                    Path(const char * a_pcName) { return bCString(Folder.Path(a_pcName).c_str()); }
        CRKLazyBufferedFileStream * OpenRead(const char * a_pcName, SCallbackLog * a_pLog = nullptr)
        {
            SRKAsynFileReadDesc Desc;
            Desc.ReadCallback = a_pLog ? &SCallbackLog::OnRead : nullptr;
            Desc.UserData     = reinterpret_cast<std::uintptr_t>(a_pLog);
            return CRKLazyBufferedFileStream::Create(Path(a_pcName), ERKFileAccess_Read, Desc);
        }
        CRKLazyBufferedFileStream * OpenWrite(const char * a_pcName)
        {
            return CRKLazyBufferedFileStream::Create(Path(a_pcName), ERKFileAccess_Write, SRKAsynFileReadDesc());
        }

        CTempFolder Folder;
        CFakeHost   Host;
    };
} // namespace

TEST_F(RKFileAccess, ReadIsServedOnTheThreadAndReported)
{
    Folder.Write("a.txt", {'h', 'e', 'l', 'l', 'o'});
    SCallbackLog                Log;
    CRKLazyBufferedFileStream * pStream = OpenRead("a.txt", &Log);
    ASSERT_NE(pStream, nullptr);
    Host.Release();
    ASSERT_TRUE(g_WaitFor([&] { return pStream->GetState() == 1; }));
    ASSERT_EQ(Log.Count(), 1u);
    EXPECT_EQ(Log.Streams[0], static_cast<IRKFileStream2 *>(pStream));
    EXPECT_EQ(Log.UserData[0], reinterpret_cast<std::uintptr_t>(&Log));
    EXPECT_EQ(Log.Paths[0], Folder.Path("a.txt"));
    EXPECT_EQ(Log.Contents[0], "hello");
    SRKFileData Data{};
    EXPECT_TRUE(pStream->GetFileInformation(Data));
    EXPECT_EQ(Data.FileSizeLow, 5u);
    char acBuffer[8] = {};
    EXPECT_EQ(pStream->Read(acBuffer, 8), 5u);
    pStream->Release();
}

TEST_F(RKFileAccess, MissingFileReportsANullStream)
{
    SCallbackLog                Log;
    CRKLazyBufferedFileStream * pStream = OpenRead("missing.txt", &Log);
    ASSERT_NE(pStream, nullptr);
    Host.Release();
    ASSERT_TRUE(g_WaitFor([&] { return pStream->GetState() == 1; }));
    ASSERT_EQ(Log.Count(), 1u);
    EXPECT_EQ(Log.Streams[0], nullptr);
    SRKFileData Data{};
    EXPECT_FALSE(pStream->GetFileInformation(Data));
    char c = 0;
    EXPECT_EQ(pStream->Read(&c, 1), 0u);
    EXPECT_EQ(pStream->CreateMapping(ERKFileMapProtection_ReadOnly, 0), nullptr);
    pStream->Release();
}

TEST_F(RKFileAccess, FileInformationWaitsUntilServed)
{
    Folder.Write("x.block", {1, 2, 3});
    CRKLazyBufferedFileStream * pStream = OpenRead("x.block");
    ASSERT_NE(pStream, nullptr);
    ASSERT_TRUE(g_WaitFor([&] { return Host.IsHolding(); }));
    SRKFileData Data{};
    EXPECT_EQ(pStream->GetState(), 0u);
    EXPECT_FALSE(pStream->GetFileInformation(Data));
    Host.Release();
    ASSERT_TRUE(g_WaitFor([&] { return pStream->GetState() == 1; }));
    EXPECT_TRUE(pStream->GetFileInformation(Data));
    EXPECT_EQ(Data.FileSizeLow, 3u);
    pStream->Release();
}

TEST_F(RKFileAccess, WaitingReadsAreServedFirstThenNewestThenTheRest)
{
    // While the thread is busy, A, B and C wait: the first entry is served
    // and the last takes its place, so the order is A, C, B.
    std::vector<CRKLazyBufferedFileStream *> Streams;
    Streams.push_back(OpenRead("x.block"));
    ASSERT_TRUE(g_WaitFor([&] { return Host.IsHolding(); }));
    for (const char * pcName : {"A", "B", "C"})
        Streams.push_back(OpenRead(pcName));
    EXPECT_EQ(CRKFileAccessManager::GetInstance().GetPendingCount(), 3u);
    Host.Release();
    ASSERT_TRUE(g_WaitFor([&] { return Streams.back()->GetState() == 1 && Streams[2]->GetState() == 1; }));
    EXPECT_EQ(Host.Served(), (std::vector<std::string>{"R:x.block", "R:A", "R:C", "R:B"}));
    for (CRKLazyBufferedFileStream * pStream : Streams)
        pStream->Release();
}

TEST_F(RKFileAccess, WriteBehindGoesBeforeWaitingReads)
{
    std::vector<CRKLazyBufferedFileStream *> Streams;
    Streams.push_back(OpenRead("x.block"));
    ASSERT_TRUE(g_WaitFor([&] { return Host.IsHolding(); }));
    Streams.push_back(OpenRead("A"));
    Streams.push_back(OpenRead("B"));
    CRKLazyBufferedFileStream * pWrite = OpenWrite("w.txt");
    ASSERT_NE(pWrite, nullptr);
    EXPECT_EQ(pWrite->Write("data", 4), 4u);
    pWrite->Close();
    EXPECT_EQ(pWrite->GetWriteResult(), ERKAsynWriteResult_Pending);
    Host.Release();
    ASSERT_TRUE(g_WaitFor([&] { return pWrite->GetWriteResult() == ERKAsynWriteResult_Written; }));
    ASSERT_TRUE(g_WaitFor([&] { return Streams[1]->GetState() == 1 && Streams[2]->GetState() == 1; }));
    // The write was put in front; serving it moved the last read (B) forward.
    EXPECT_EQ(Host.Served(), (std::vector<std::string>{"R:x.block", "W:w.txt", "R:B", "R:A"}));
    pWrite->Release();
    for (CRKLazyBufferedFileStream * pStream : Streams)
        pStream->Release();
}

TEST_F(RKFileAccess, OneWriteAtATimeAndDestructionStillSaves)
{
    CRKLazyBufferedFileStream * pFirst = OpenWrite("first.txt");
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(OpenWrite("second.txt"), nullptr); // the shared stream is taken
    EXPECT_EQ(pFirst->Write("abc", 3), 3u);
    Host.Release();
    pFirst->Release(); // no Close: the destructor queues the write
    ASSERT_TRUE(g_WaitFor([&] { return !Host.Shared.IsLockedShared(); }));
    TRef<CRKPhysicalBufferedFileStream> Check;
    ASSERT_TRUE(Check->Open(Path("first.txt"), ERKFileCreate_OpenExisting, ERKFileAccess_Read, 3, 0));
    EXPECT_EQ(Check->GetSize(), 3u);
    // The stream is free again.
    CRKLazyBufferedFileStream * pThird = OpenWrite("third.txt");
    EXPECT_NE(pThird, nullptr);
    if (pThird)
        pThird->Release();
}

TEST_F(RKFileAccess, ReadAndWriteTogetherIsRefused)
{
    EXPECT_EQ(CRKLazyBufferedFileStream::Create(Path("a"), ERKFileAccess_ReadWrite, SRKAsynFileReadDesc()), nullptr);
    EXPECT_EQ(CRKLazyBufferedFileStream::Create(Path("a"), static_cast<ERKFileAccess>(0), SRKAsynFileReadDesc()),
              nullptr);
    EXPECT_EQ(CRKFileAccessManager::GetInstance().GetPendingCount(), 0u);
}

TEST_F(RKFileAccess, FailedWriteIsRecorded)
{
    Host.Release();
    CRKLazyBufferedFileStream * pWrite = OpenWrite("refuse.txt");
    ASSERT_NE(pWrite, nullptr);
    pWrite->Write("x", 1);
    pWrite->Close();
    ASSERT_TRUE(g_WaitFor([&] { return pWrite->GetWriteResult() == ERKAsynWriteResult_Failed; }));
    EXPECT_FALSE(Host.Shared.IsLockedShared());
    pWrite->Release();
}

TEST_F(RKFileAccess, StoppingWritesQueuedSavesAndFailsQueuedReads)
{
    Folder.Write("x.block", {1});
    Folder.Write("A", {1});
    SCallbackLog                Log;
    CRKLazyBufferedFileStream * pBusy = OpenRead("x.block", &Log);
    ASSERT_TRUE(g_WaitFor([&] { return Host.IsHolding(); }));
    CRKLazyBufferedFileStream * pA     = OpenRead("A", &Log);
    CRKLazyBufferedFileStream * pWrite = OpenWrite("w.txt");
    ASSERT_NE(pWrite, nullptr);
    pWrite->Write("kept", 4);
    pWrite->Close();
    CRKFileAccessManager & Manager = CRKFileAccessManager::GetInstance();
    std::thread            Stopper([] { CRKFileAccessManager::Shutdown(); });
    // The request in hand is finished; then the queued save is written and
    // the queued read fails.
    EXPECT_TRUE(g_WaitFor([&] { return Manager.IsStopping(); }));
    Host.Release();
    Stopper.join();
    EXPECT_FALSE(CRKFileAccessManager::IsRunning());
    EXPECT_EQ(Host.Served(), (std::vector<std::string>{"R:x.block", "W:w.txt"}));
    EXPECT_EQ(pWrite->GetWriteResult(), ERKAsynWriteResult_Written);
    EXPECT_EQ(Folder.Read("w.txt"), "kept");
    ASSERT_EQ(Log.Count(), 2u);
    EXPECT_NE(Log.Streams[0], nullptr);
    EXPECT_EQ(Log.Paths[1], Folder.Path("A"));
    EXPECT_EQ(Log.Streams[1], nullptr);
    EXPECT_EQ(pA->GetState(), 1u);
    EXPECT_FALSE(Host.Shared.IsLockedShared());
    for (CRKLazyBufferedFileStream * pStream : {pBusy, pA, pWrite})
        pStream->Release();
}

namespace
{
    struct SReentry
    {
        CRKLazyBufferedFileStream * pInner = nullptr;
        bCString                    strNext;
        SCallbackLog                Log;
    };

    void OpenAnotherFromTheCallback(IRKFileStream2 *, std::uintptr_t a_UserData, const bCString &)
    {
        SReentry *          pReentry = reinterpret_cast<SReentry *>(a_UserData);
        SRKAsynFileReadDesc Desc;
        Desc.ReadCallback = &SCallbackLog::OnRead;
        Desc.UserData     = reinterpret_cast<std::uintptr_t>(&pReentry->Log);
        pReentry->pInner  = CRKLazyBufferedFileStream::Create(pReentry->strNext, ERKFileAccess_Read, Desc);
    }
} // namespace

TEST_F(RKFileAccess, CallbackMayOpenAnotherRequest)
{
    Folder.Write("one", {'1'});
    Folder.Write("two", {'2'});
    Host.Release();
    SReentry Reentry;
    Reentry.strNext = Path("two");
    SRKAsynFileReadDesc Desc;
    Desc.ReadCallback                  = &OpenAnotherFromTheCallback;
    Desc.UserData                      = reinterpret_cast<std::uintptr_t>(&Reentry);
    CRKLazyBufferedFileStream * pOuter = CRKLazyBufferedFileStream::Create(Path("one"), ERKFileAccess_Read, Desc);
    ASSERT_NE(pOuter, nullptr);
    ASSERT_TRUE(g_WaitFor([&] { return Reentry.Log.Count() == 1; }));
    EXPECT_EQ(Reentry.Log.Contents[0], "2");
    ASSERT_TRUE(g_WaitFor([&] { return Reentry.pInner && Reentry.pInner->GetState() == 1; }));
    Reentry.pInner->Release();
    pOuter->Release();
}

TEST_F(RKFileAccess, ShutdownFromACallbackOfItsThreadDoesNotWaitForItself)
{
    // The callback shuts file access down on the file-access thread itself:
    // the thread cannot be joined there, so it ends on its own after the
    // request in hand, and the next request starts a new one.
    Folder.Write("a", {7});
    struct SStopper
    {
        std::atomic<bool> bStopped{false};
        static void       OnRead(IRKFileStream2 *, std::uintptr_t a_UserData, const bCString &)
        {
            CRKFileAccessManager::Shutdown();
            reinterpret_cast<SStopper *>(a_UserData)->bStopped = true;
        }
    } Stopper;
    SRKAsynFileReadDesc Desc;
    Desc.ReadCallback                  = &SStopper::OnRead;
    Desc.UserData                      = reinterpret_cast<std::uintptr_t>(&Stopper);
    CRKLazyBufferedFileStream * pFirst = CRKLazyBufferedFileStream::Create(Path("a"), ERKFileAccess_Read, Desc);
    ASSERT_NE(pFirst, nullptr);
    ASSERT_TRUE(g_WaitFor([&] { return Stopper.bStopped.load() && pFirst->GetState() == 1; }));
    EXPECT_FALSE(CRKFileAccessManager::IsRunning());
    pFirst->Release();

    CRKFileAccessManager::GetInstance().SetHost(&Host);
    SCallbackLog                Log;
    CRKLazyBufferedFileStream * pSecond = OpenRead("a", &Log);
    ASSERT_TRUE(g_WaitFor([&] { return Log.Count() == 1; }));
    EXPECT_EQ(Log.Contents[0], std::string(1, '\x07'));
    pSecond->Release();
}
