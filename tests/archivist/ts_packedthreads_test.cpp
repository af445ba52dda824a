// Packed files read on several threads at once. Stored files open as direct
// streams that read in place from the volume's one file stream; two of them
// read on two threads must each get their own bytes, and decoding or mapping
// other files of the volume meanwhile must not disturb them.

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "archivist/ts_filemapping.h"
#include "archivist/ts_filestream.h"
#include "archivist/ts_module.h"
#include "archivist/ts_packedvolume.h"
#include "ts_testsupport.h"

namespace
{
    constexpr TSU32 s_FileSize = 40000;

    // The two stored files differ in every byte, so a read that takes even
    // one byte of the other file is seen.
    std::vector<TSU8> ContentA()
    {
        return g_MakeBytes(s_FileSize, 3);
    }
    std::vector<TSU8> ContentB()
    {
        std::vector<TSU8> Bytes = ContentA();
        for (TSU8 & Byte : Bytes)
            Byte = static_cast<TSU8>(~Byte);
        return Bytes;
    }
    std::vector<TSU8> ContentC()
    {
        return g_MakeBytes(s_FileSize / 2, 77);
    }

    // What one reading thread saw.
    struct SReadResult
    {
        int         Reads      = 0;
        int         Wrong      = 0;
        std::string FirstWrong = {};
    };

    void Note(SReadResult & a_Result, const std::string & a_strWhat)
    {
        if (a_Result.Wrong++ == 0)
            a_Result.FirstWrong = a_strWhat;
    }

    // Both threads start together, so that their reads overlap.
    void WaitForAll(std::atomic<int> & a_Ready, int a_Count)
    {
        a_Ready.fetch_add(1);
        while (a_Ready.load() < a_Count)
            std::this_thread::yield();
    }

    // Reads the stream in small pieces at pseudo-random places and checks
    // every byte against the file's content.
    void ReadAndCheck(IRKFileStream2 * a_pStream, const std::vector<TSU8> & a_Expected, TSU32 a_Seed, int a_Rounds,
                      std::atomic<int> & a_Ready, int a_Threads, SReadResult & a_Result)
    {
        WaitForAll(a_Ready, a_Threads);
        const TSU32 Size = static_cast<TSU32>(a_Expected.size());
        TSU8        abBuffer[600];
        TSU32       State = a_Seed;
        for (int i = 0; i < a_Rounds; ++i)
        {
            State           = State * 214013u + 2531011u;
            TSU32 Offset    = (State >> 8) % Size;
            State           = State * 214013u + 2531011u;
            TSU32 Count     = 1 + (State >> 8) % sizeof(abBuffer);
            TSU32 Available = Size - Offset;
            TSU32 Expected  = Count < Available ? Count : Available;
            ++a_Result.Reads;
            if (!a_pStream->SetPosition(Offset, ERKFileSeek_Begin))
            {
                Note(a_Result, "seek to " + std::to_string(Offset) + " failed");
                continue;
            }
            TSU32 Read = a_pStream->Read(abBuffer, Count);
            if (Read != Expected)
            {
                Note(a_Result, "read of " + std::to_string(Count) + " at " + std::to_string(Offset) + " gave " +
                                   std::to_string(Read) + " bytes");
            }
            else if (std::memcmp(abBuffer, a_Expected.data() + Offset, Read) != 0)
            {
                Note(a_Result, "read of " + std::to_string(Count) + " at " + std::to_string(Offset) +
                                   " gave another file's bytes");
            }
        }
    }

    // Two reading threads, one stream each.
    void ReadBothConcurrently(IRKFileStream2 * a_pFirst, const std::vector<TSU8> & a_First, IRKFileStream2 * a_pSecond,
                              const std::vector<TSU8> & a_Second, int a_Rounds)
    {
        std::atomic<int> Ready{0};
        SReadResult      FirstResult, SecondResult;
        std::thread      First([&] { ReadAndCheck(a_pFirst, a_First, 11, a_Rounds, Ready, 2, FirstResult); });
        std::thread      Second([&] { ReadAndCheck(a_pSecond, a_Second, 29, a_Rounds, Ready, 2, SecondResult); });
        First.join();
        Second.join();
        EXPECT_EQ(FirstResult.Reads, a_Rounds);
        EXPECT_EQ(SecondResult.Reads, a_Rounds);
        EXPECT_EQ(FirstResult.Wrong, 0) << "first stream: " << FirstResult.FirstWrong;
        EXPECT_EQ(SecondResult.Wrong, 0) << "second stream: " << SecondResult.FirstWrong;
    }

    // A volume holding a.bin and b.bin stored plain and c.bin compressed,
    // built through the module and mounted at #K4:/data.
    class CMountedVolume
    {
    public:
        CMountedVolume()
        {
            m_pModule = RKArchivist_QueryModule();
            if (!m_pModule)
                return;
            std::string        strPak  = m_Folder.Path("threads.pak");
            IRKPackedVolume2 * pVolume = m_pModule->CreatePackFile();
            if (!pVolume)
                return;
            bool bBuilt = pVolume->AddFile("a.bin", m_Folder.Write("a.src", ContentA()).c_str(), 0, 0, 0) &&
                          pVolume->AddFile("b.bin", m_Folder.Write("b.src", ContentB()).c_str(), 0, 0, 0) &&
                          pVolume->AddFile("c.bin", m_Folder.Write("c.src", ContentC()).c_str(), 0, 0, 2) &&
                          pVolume->Save(strPak.c_str(), SRKPackOptions());
            pVolume->Release();
            m_bMounted = bBuilt && m_pModule->CreateVolume("K4") && m_pModule->CreateDirectoryA("#K4:/data") &&
                         m_pModule->MountPackFile("#K4:/data", strPak.c_str(), 0);
        }
        ~CMountedVolume()
        {
            if (!m_pModule)
                return;
            m_pModule->UnmountPackFiles("#K4:/data");
            m_pModule->RemoveVolume("K4");
            m_pModule->Release();
        }
        CMountedVolume(const CMountedVolume &)             = delete;
        CMountedVolume & operator=(const CMountedVolume &) = delete;

        bool IsMounted() const { return m_bMounted; }

        // Opened as any caller opens a file; one reference for the caller.
        IRKFileStream2 * Open(const char * a_pcName) const
        {
            std::string strPath = std::string("#K4:/data/") + a_pcName;
            return m_pModule->CreateFileA(strPath.c_str(), ERKFileCreate_OpenExisting, ERKFileAccess_Read, 1, 0,
                                          nullptr);
        }

    private:
        CTempFolder          m_Folder;
        IRKModuleArchivist * m_pModule  = nullptr;
        bool                 m_bMounted = false;
    };

    // Releases a stream when the test leaves.
    struct SStreamRef
    {
        explicit SStreamRef(IRKFileStream2 * a_pStream) : pStream(a_pStream) {}
        ~SStreamRef()
        {
            if (pStream)
                pStream->Release();
        }
        SStreamRef(const SStreamRef &)                 = delete;
        SStreamRef &     operator=(const SStreamRef &) = delete;
        IRKFileStream2 * pStream;
    };
} // namespace

TEST(RKPackedThreadTest, DirectStreamsOfOneVolumeReadOnTwoThreadsKeepTheirBytes)
{
    CMountedVolume Volume;
    ASSERT_TRUE(Volume.IsMounted());
    SStreamRef A(Volume.Open("a.bin"));
    SStreamRef B(Volume.Open("b.bin"));
    ASSERT_NE(A.pStream, nullptr);
    ASSERT_NE(B.pStream, nullptr);
    // Both are read in place from the same volume file stream.
    auto * pDirectA = dynamic_cast<CRKPackedDirectFileStream *>(A.pStream);
    auto * pDirectB = dynamic_cast<CRKPackedDirectFileStream *>(B.pStream);
    ASSERT_NE(pDirectA, nullptr);
    ASSERT_NE(pDirectB, nullptr);
    ASSERT_NE(pDirectA->GetVolumeStream(), nullptr);
    EXPECT_EQ(pDirectA->GetVolumeStream(), pDirectB->GetVolumeStream());

    ReadBothConcurrently(A.pStream, ContentA(), B.pStream, ContentB(), 20000);

    // Each stream still reads its whole file from the start afterwards.
    std::vector<TSU8> Whole(s_FileSize + 1);
    ASSERT_TRUE(A.pStream->SetPosition(0, ERKFileSeek_Begin));
    ASSERT_EQ(A.pStream->Read(Whole.data(), s_FileSize + 1), s_FileSize);
    Whole.resize(s_FileSize);
    EXPECT_EQ(Whole, ContentA());
}

TEST(RKPackedThreadTest, DirectStreamsOverAMemoryVolumeStreamReadOnTwoThreads)
{
    // The volume stream need not be a file: a memory stream holding a few
    // bytes of header, a.bin and b.bin serves the direct streams the same way.
    std::vector<TSU8> Volume(48, 0xEE);
    std::vector<TSU8> A = ContentA(), B = ContentB();
    Volume.insert(Volume.end(), A.begin(), A.end());
    Volume.insert(Volume.end(), B.begin(), B.end());
    TRef<CRKMemoryStream> VolumeStream;
    ASSERT_EQ(VolumeStream->Write(Volume.data(), static_cast<TSU32>(Volume.size())), Volume.size());
    TRef<CFakePackedFile>           FileA(VolumeStream.Get(), 48, s_FileSize, s_FileSize);
    TRef<CFakePackedFile>           FileB(VolumeStream.Get(), 48 + s_FileSize, s_FileSize, s_FileSize);
    TRef<CRKPackedDirectFileStream> StreamA;
    TRef<CRKPackedDirectFileStream> StreamB;
    ASSERT_TRUE(StreamA->Open(FileA.Get(), ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0));
    ASSERT_TRUE(StreamB->Open(FileB.Get(), ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0));

    ReadBothConcurrently(StreamA.Get(), A, StreamB.Get(), B, 20000);
}

TEST(RKPackedThreadTest, DecodingAndMappingBesideDirectReadsLeaveEveryFileItsBytes)
{
    CMountedVolume Volume;
    ASSERT_TRUE(Volume.IsMounted());
    SStreamRef A(Volume.Open("a.bin"));
    SStreamRef B(Volume.Open("b.bin"));
    ASSERT_NE(dynamic_cast<CRKPackedDirectFileStream *>(A.pStream), nullptr);
    ASSERT_NE(dynamic_cast<CRKPackedDirectFileStream *>(B.pStream), nullptr);

    const std::vector<TSU8> ExpectedA = ContentA(), ExpectedB = ContentB(), ExpectedC = ContentC();
    constexpr int           s_Rounds = 200;
    std::atomic<int>        Ready{0};
    SReadResult             DirectResult, OtherResult;
    std::thread Direct([&] { ReadAndCheck(A.pStream, ExpectedA, 5, 40 * s_Rounds, Ready, 2, DirectResult); });
    std::thread Other(
        [&]
        {
            WaitForAll(Ready, 2);
            std::vector<TSU8> Buffer(ExpectedC.size() + 1);
            for (int i = 0; i < s_Rounds; ++i)
            {
                ++OtherResult.Reads;
                // The compressed file is decoded from the volume file at open.
                IRKFileStream2 * pC = Volume.Open("c.bin");
                if (!pC)
                {
                    Note(OtherResult, "c.bin did not open");
                    continue;
                }
                TSU32 Read = pC->Read(Buffer.data(), static_cast<TSU32>(Buffer.size()));
                if (Read != ExpectedC.size() || std::memcmp(Buffer.data(), ExpectedC.data(), Read) != 0)
                    Note(OtherResult, "c.bin decoded wrong");
                pC->Release();
                // b.bin is viewed through a mapping of the volume file.
                IRKFileMapping2 * pMapping = B.pStream->CreateMapping(ERKFileMapProtection_ReadOnly, 0);
                if (!pMapping)
                {
                    Note(OtherResult, "b.bin could not be mapped");
                    continue;
                }
                TSU32  Offset = static_cast<TSU32>(i * 197) % (s_FileSize - 100);
                void * pView  = nullptr;
                void * pData  = nullptr;
                if (!pMapping->MapAlignedView(FILE_MAP_READ, Offset, 100, &pView, &pData))
                    Note(OtherResult, "view of b.bin failed");
                else
                {
                    if (std::memcmp(pData, ExpectedB.data() + Offset, 100) != 0)
                        Note(OtherResult, "view of b.bin shows other bytes");
                    pMapping->UnmapView(pView);
                }
                pMapping->Release();
            }
        });
    Direct.join();
    Other.join();
    EXPECT_EQ(DirectResult.Wrong, 0) << DirectResult.FirstWrong;
    EXPECT_EQ(OtherResult.Reads, s_Rounds);
    EXPECT_EQ(OtherResult.Wrong, 0) << OtherResult.FirstWrong;
}

TEST(RKPhysicalFileStreamReadAt, ReadsAtTheOffsetAndLeavesTheFilePointer)
{
    CTempFolder                 Folder;
    const std::vector<TSU8>     Bytes = g_MakeBytes(1000, 5);
    TRef<CRKPhysicalFileStream> Stream;
    std::vector<TSU8>           Buffer(64);
    EXPECT_EQ(Stream->ReadAt(0, Buffer.data(), 10), 0u); // nothing open
    ASSERT_TRUE(Stream->Open(bCString(Folder.Write("f.bin", Bytes).c_str()), ERKFileCreate_OpenExisting,
                             ERKFileAccess_Read, 0, 0));
    ASSERT_TRUE(Stream->SetPosition(7, ERKFileSeek_Begin));

    EXPECT_EQ(Stream->ReadAt(500, Buffer.data(), 64), 64u);
    EXPECT_EQ(std::memcmp(Buffer.data(), Bytes.data() + 500, 64), 0);
    EXPECT_EQ(Stream->ReadAt(990, Buffer.data(), 64), 10u); // short at the end
    EXPECT_EQ(std::memcmp(Buffer.data(), Bytes.data() + 990, 10), 0);
    EXPECT_EQ(Stream->ReadAt(1000, Buffer.data(), 64), 0u);
    EXPECT_EQ(Stream->ReadAt(0x7FFFFFFFFFFFFFF0ull, Buffer.data(), 64), 0u); // the offset would overflow

    // The file pointer is where the seek left it.
    TSI64 iPosition = -1;
    ASSERT_TRUE(Stream->GetPosition(iPosition));
    EXPECT_EQ(iPosition, 7);
    EXPECT_EQ(Stream->Read(Buffer.data(), 3), 3u);
    EXPECT_EQ(std::memcmp(Buffer.data(), Bytes.data() + 7, 3), 0);
}
