/*
 * Runs four stream classes through opening, reading, writing and seeking: a physical stream that
 * works on a system handle, a buffered one that loads the file when opened, and two for packed
 * files, reading decoded content from memory or stored bytes straight from the volume. The packed
 * streams open on a fake node whose sizes, codes and volume offset decide whether Open accepts it.
 * Refused opens are often followed by a good one on the same stream, to show that a failure leaves
 * nothing held. Seeking from the end differs between the classes: the physical stream adds the
 * offset, the buffered ones subtract it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "archivist/ts_filemapping.h"
#include "archivist/ts_filestream.h"
#include "ts_testsupport.h"

TEST(RKPhysicalFileStream, OpenReadWriteSeek)
{
    CTempFolder                 Folder;
    TRef<CRKPhysicalFileStream> Stream;
    bCString                    strPath(Folder.Path("file.bin").c_str());
    // The file does not exist yet, so this fails and leaves the stream closed; otherwise the next
    // Open would be refused as a second one.
    EXPECT_FALSE(Stream->Open(strPath, ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0));
    ASSERT_TRUE(Stream->Open(strPath, ERKFileCreate_CreateAlways, ERKFileAccess_ReadWrite, 0, 0));
    EXPECT_FALSE(Stream->Open(strPath, ERKFileCreate_CreateAlways, ERKFileAccess_ReadWrite, 0, 0)); // already open
    EXPECT_EQ(Stream->Write("0123456789", 10), 10u);
    // The physical stream passes the origin to the system: 2 from the end is 12.
    ASSERT_TRUE(Stream->SetPosition(2, ERKFileSeek_End));
    TSI64 iPos = 0;
    ASSERT_TRUE(Stream->GetPosition(iPos));
    EXPECT_EQ(iPos, 12);
    // 3 is none of the known origins and must be refused before it reaches the system.
    EXPECT_FALSE(Stream->SetPosition(0, static_cast<ERKFileSeek>(3)));
    // 10 - 4 is position 6, so a read of 8 gets the 4 bytes left. The buffer was zeroed, which
    // ends the string after them.
    ASSERT_TRUE(Stream->SetPosition(-4, ERKFileSeek_End));
    char acBuffer[8] = {};
    EXPECT_EQ(Stream->Read(acBuffer, 8), 4u);
    EXPECT_STREQ(acBuffer, "6789");
    SRKFileData Data{};
    ASSERT_TRUE(Stream->GetFileInformation(Data));
    // Still 10: moving to position 12 without writing there did not lengthen the file.
    EXPECT_EQ(Data.FileSizeLow, 10u);
    EXPECT_TRUE(Stream->Close());
    // Without a handle the stream reports failure, as false or as 0 bytes, instead of going to the
    // system with a stale one.
    EXPECT_FALSE(Stream->Close());
    EXPECT_EQ(Stream->Read(acBuffer, 1), 0u);
    EXPECT_EQ(Stream->Write("x", 1), 0u);
    EXPECT_FALSE(Stream->GetFileInformation(Data));

    // Attach takes a handle only while none is held.
    void * hFile = g_RKCreateFile(strPath.GetText(), ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0, nullptr);
    ASSERT_TRUE(Stream->Attach(hFile));
    EXPECT_FALSE(Stream->Attach(hFile));
    EXPECT_EQ(Stream->Read(acBuffer, 2), 2u);
    TRef<CRKPhysicalFileStream> Other;
    // Other holds no handle, so the refusal here is due to the value alone.
    EXPECT_FALSE(Other->Attach(RK_INVALID_HANDLE_VALUE));
}

TEST(RKPhysicalFileStream, ANameWithANulInsideIsRefused)
{
    CTempFolder Folder;
    Folder.Write("real.bin", {1, 2, 3});
    // Cut at the NUL, this name would be the path of real.bin, which exists. An Open that passed
    // it on as a plain C string would therefore succeed on the wrong file.
    std::string strName = Folder.Path("real.bin") + std::string(1, '\0') + "other";
    bCString    strPath(strName.c_str(), static_cast<TSI32>(strName.size()));
    // Makes sure the string class kept the part after the NUL; without that the opens below would
    // be testing an ordinary name.
    ASSERT_EQ(strPath.GetLength(), static_cast<TSI32>(strName.size()));
    TRef<CRKPhysicalFileStream> Stream;
    EXPECT_FALSE(Stream->Open(strPath, ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0));
    TRef<CRKPhysicalBufferedFileStream> Buffered;
    EXPECT_FALSE(Buffered->Open(strPath, ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0));
}

TEST(RKPhysicalBufferedFileStream, ReadsTheWholeFileAtOpen)
{
    CTempFolder                         Folder;
    std::vector<TSU8>                   Content = g_MakeBytes(300000);
    bCString                            strPath(Folder.Write("data.bin", Content).c_str());
    TRef<CRKPhysicalBufferedFileStream> Stream;
    // A stream that lives from a copy in memory can only read a file that is already there. The
    // rows ask for write access or for a mode that may create the file.
    struct
    {
        ERKFileCreate Create;
        ERKFileAccess Access;
    } const Refused[] = {{ERKFileCreate_OpenExisting, ERKFileAccess_ReadWrite},
                         {ERKFileCreate_OpenExisting, ERKFileAccess_Write},
                         {ERKFileCreate_OpenAlways, ERKFileAccess_Read},
                         {ERKFileCreate_CreateAlways, ERKFileAccess_Read}};
    for (const auto & Case : Refused)
        EXPECT_FALSE(Stream->Open(strPath, Case.Create, Case.Access, 0, 0)) << Case.Create << "/" << Case.Access;
    // The refused opens above must not have left the stream open, or this one would fail.
    ASSERT_TRUE(Stream->Open(strPath, ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0));
    EXPECT_EQ(Stream->GetSize(), Content.size());

    // The file changes on disk: the stream keeps what it read.
    Folder.Write("data.bin", {1, 2, 3});
    // Ten bytes more than the content, so the read has to clamp: it returns 300000, not the 300010
    // asked for.
    std::vector<TSU8> Read(Content.size() + 10);
    EXPECT_EQ(Stream->Read(Read.data(), static_cast<TSU32>(Read.size())), Content.size());
    Read.resize(Content.size());
    EXPECT_EQ(Read, Content);
    EXPECT_EQ(Stream->Read(Read.data(), 1), 0u);
    EXPECT_EQ(Stream->Write("x", 1), 0u);

    // Counts back from the end, giving 300000 - 2 = 299998. The same call on the physical stream
    // would go to 300002.
    ASSERT_TRUE(Stream->SetPosition(2, ERKFileSeek_End));
    TSI64 iPos = 0;
    Stream->GetPosition(iPos);
    EXPECT_EQ(iPos, static_cast<TSI64>(Content.size() - 2));
    // Valid positions run from 0 to the size, both included. 0x100000000 must be compared in full,
    // since its low 32 bits are 0 and would pass as the start of the file.
    EXPECT_FALSE(Stream->SetPosition(static_cast<TSI64>(Content.size()) + 1, ERKFileSeek_Begin));
    EXPECT_FALSE(Stream->SetPosition(-1, ERKFileSeek_Begin));
    EXPECT_FALSE(Stream->SetPosition(0x100000000LL, ERKFileSeek_Begin));
    // Read again because a refused seek has to leave the position where it was.
    Stream->GetPosition(iPos);
    EXPECT_EQ(iPos, static_cast<TSI64>(Content.size() - 2));
    SRKFileData Data{};
    ASSERT_TRUE(Stream->GetFileInformation(Data));
    EXPECT_TRUE(Stream->Close());
    // Closing also lets go of the content held in memory.
    EXPECT_EQ(Stream->GetMemoryStream(), nullptr);
}

TEST(RKPhysicalBufferedFileStream, EmptyAndMissingFiles)
{
    CTempFolder                         Folder;
    bCString                            strEmpty(Folder.Write("empty.bin", {}).c_str());
    TRef<CRKPhysicalBufferedFileStream> Stream;
    // An empty file is a valid one to open here and simply has nothing to read. The packed
    // buffered stream, in contrast, refuses a record of size 0.
    ASSERT_TRUE(Stream->Open(strEmpty, ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0));
    char c;
    EXPECT_EQ(Stream->Read(&c, 1), 0u);
    TRef<CRKPhysicalBufferedFileStream> Missing;
    EXPECT_FALSE(
        Missing->Open(bCString(Folder.Path("none").c_str()), ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0));
}

TEST(RKPhysicalBufferedFileStream, RefusesFilesOf2GiBAndMore)
{
    CTempFolder Folder;
    std::string strPath = Folder.Write("huge.bin", {});
    // A sparse file: no disk space is used.
    ASSERT_EQ(::truncate(strPath.c_str(), 0x80000000LL), 0);
    TRef<CRKPhysicalBufferedFileStream> Stream;
    // 0x80000000 is one more than the largest signed 32-bit number, so the file is refused by its
    // size, and no memory stream stays behind.
    EXPECT_FALSE(Stream->Open(bCString(strPath.c_str()), ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0));
    EXPECT_EQ(Stream->GetMemoryStream(), nullptr);
    // The handle was given back: the stream can open another file.
    std::string strSmall = Folder.Write("small.bin", {1, 2, 3});
    EXPECT_TRUE(Stream->Open(bCString(strSmall.c_str()), ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0));
}

TEST(RKPackedBufferedFileStream, OpensOnTheDecodedContent)
{
    // Stored size 20, decoded size 8: the two differ so that the test can tell which of them the
    // stream goes by.
    TRef<CFakePackedFile> File(nullptr, 0, 20, 8);
    File->Content = {'p', 'a', 'c', 'k', 'e', 'd', '!', '!'};
    TRef<CRKPackedBufferedFileStream> Stream;
    EXPECT_FALSE(Stream->Open(nullptr, ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0));
    EXPECT_FALSE(Stream->Open(File.Get(), ERKFileCreate_OpenExisting, ERKFileAccess_ReadWrite, 0, 0));
    EXPECT_FALSE(Stream->Open(File.Get(), ERKFileCreate_OpenAlways, ERKFileAccess_Read, 0, 0));
    // The arguments are checked before the content is loaded, so the three refusals cost no
    // decoding.
    EXPECT_EQ(File->Loads, 0);
    ASSERT_TRUE(Stream->Open(File.Get(), ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0));
    EXPECT_EQ(File->GetRefCount(), 2u); // the stream holds the node
    char acBuffer[16] = {};
    // 6 of the 8 bytes, then the 2 that are left although 6 were asked for.
    EXPECT_EQ(Stream->Read(acBuffer, 6), 6u);
    EXPECT_EQ(Stream->Read(acBuffer + 6, 6), 2u);
    EXPECT_STREQ(acBuffer, "packed!!");
    EXPECT_EQ(Stream->Write("x", 1), 0u);
    // 2 back from the end of 8 is position 6, where 2 bytes remain.
    ASSERT_TRUE(Stream->SetPosition(2, ERKFileSeek_End));
    EXPECT_EQ(Stream->Read(acBuffer, 16), 2u);
    EXPECT_FALSE(Stream->SetPosition(9, ERKFileSeek_Begin));

    SRKFileData Data{};
    ASSERT_TRUE(Stream->GetFileInformation(Data));
    // The decoded size is reported, because that is what a caller can read; the stored 20 does not
    // show.
    EXPECT_EQ(Data.FileSizeLow, 8u);
    EXPECT_EQ(Data.Attributes, 0x20020u);
    EXPECT_EQ(Data.LastWriteTime.HighDateTime, 6u);
}

TEST(RKPackedBufferedFileStream, ContentOfTheWrongLengthFailsTheOpen)
{
    TRef<CFakePackedFile> File(nullptr, 0, 8, 8);
    // The record promises 8 decoded bytes and the load delivers 3. Accepting that would let the
    // stream claim bytes it does not have.
    File->Content = {1, 2, 3};
    TRef<CRKPackedBufferedFileStream> Stream;
    EXPECT_FALSE(Stream->Open(File.Get(), ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0));
    // A failed open has to give back the reference it took on the node, or the node would outlive
    // its last user.
    EXPECT_EQ(File->GetRefCount(), 1u);
    File->FailLoad = true;
    EXPECT_FALSE(Stream->Open(File.Get(), ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0));
    TRef<CFakePackedFile> Empty(nullptr, 0, 0, 0);
    EXPECT_FALSE(Stream->Open(Empty.Get(), ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0));
    // A decoded size of 0 is refused from the record alone, without a load.
    EXPECT_EQ(Empty->Loads, 0);
}

namespace
{
    // A volume file: 37 bytes ahead of the packed file's 100 bytes, 11 after.
    struct SVolume
    {
        SVolume()
        {
            // 37 + 100 + 11 = 148. The bytes on both sides belong to no packed file here, so a
            // read that forgets the start offset or runs past the end shows up as wrong data or a
            // wrong count.
            Bytes = g_MakeBytes(148, 9);
            Path  = Folder.Write("volume.pak", Bytes);
            Stream->Open(bCString(Path.c_str()), ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0);
        }
        // Members are destroyed in reverse order, so the stream declared last lets go of the
        // volume file before the folder object is destroyed. Keep Folder first.
        CTempFolder                 Folder;
        std::vector<TSU8>           Bytes;
        std::string                 Path;
        TRef<CRKPhysicalFileStream> Stream;
    };
} // namespace

TEST(RKPackedDirectFileStream, ReadsInPlaceAndClampsAtTheSize)
{
    SVolume                         Volume;
    TRef<CFakePackedFile>           File(Volume.Stream.Get(), 37, 100, 100);
    TRef<CRKPackedDirectFileStream> Stream;
    ASSERT_TRUE(Stream->Open(File.Get(), ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0));
    std::vector<TSU8> Buffer(100);
    EXPECT_EQ(Stream->Read(Buffer.data(), 10), 10u);
    EXPECT_EQ(std::memcmp(Buffer.data(), Volume.Bytes.data() + 37, 10), 0);
    // 5 of the 100 bytes are left at 95. The volume has 11 more after them, so the clamp must come
    // from the packed size and not from the end of the volume file.
    ASSERT_TRUE(Stream->SetPosition(95, ERKFileSeek_Begin));
    EXPECT_EQ(Stream->Read(Buffer.data(), 100), 5u);
    EXPECT_EQ(std::memcmp(Buffer.data(), Volume.Bytes.data() + 37 + 95, 5), 0);
    EXPECT_EQ(Stream->Read(Buffer.data(), 100), 0u);
    // Position 100, just behind the last byte, is allowed and reads nothing; 101 is out of range.
    EXPECT_FALSE(Stream->SetPosition(101, ERKFileSeek_Begin));
    EXPECT_TRUE(Stream->SetPosition(100, ERKFileSeek_Begin));
    EXPECT_EQ(Stream->Write("x", 1), 0u);
    EXPECT_EQ(Volume.Stream->GetRefCount(), 3u); // test, node and stream
}

TEST(RKPackedDirectFileStream, OnlyPlainStoredFilesOpen)
{
    SVolume Volume;
    // Reading in place works only if the stored bytes are the content: equal sizes that are not 0,
    // no encryption code, no compression code and a volume to read from. The third row keeps the
    // sizes equal so that the compression code alone must cause the refusal.
    struct
    {
        TSU32        Stored, Decoded, Encryption, Compression;
        bool         WithVolume;
        const char * What;
    } const Cases[] = {
        {100, 120, 0, 2, true, "compressed"},
        {100, 100, 1, 0, true, "scrambled"},
        {100, 100, 0, 2, true, "compression code with equal sizes"},
        {90, 100, 0, 0, true, "sizes differ"},
        {0, 0, 0, 0, true, "empty"},
        {100, 100, 0, 0, false, "no volume"},
    };
    for (const auto & Case : Cases)
    {
        // A new node for each row, all at offset 37, so no state passes from one case to the next.
        TRef<CFakePackedFile> File(Case.WithVolume ? Volume.Stream.Get() : nullptr, 37, Case.Stored, Case.Decoded,
                                   Case.Encryption, Case.Compression);
        TRef<CRKPackedDirectFileStream> Stream;
        EXPECT_FALSE(Stream->Open(File.Get(), ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0)) << Case.What;
    }
    TRef<CFakePackedFile>           File(Volume.Stream.Get(), 37, 100, 100);
    TRef<CRKPackedDirectFileStream> Stream;
    EXPECT_FALSE(Stream->Open(File.Get(), ERKFileCreate_OpenExisting, ERKFileAccess_Write, 0, 0));
    EXPECT_TRUE(Stream->Open(File.Get(), ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0));
    // Reopening releases what was held before.
    EXPECT_TRUE(Stream->Open(File.Get(), ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0));
    // Two opens succeeded, yet there is one reference beyond the test's own: the second open
    // dropped the first one's.
    EXPECT_EQ(File->GetRefCount(), 2u);
}

TEST(RKPackedDirectFileStream, AVolumeShorterThanTheRecordGivesShortReads)
{
    SVolume Volume;
    // The record claims bytes beyond the end of the volume file.
    TRef<CFakePackedFile>           File(Volume.Stream.Get(), 120, 100, 100);
    TRef<CRKPackedDirectFileStream> Stream;
    // Open succeeds although the record does not fit: the shortage shows only when reading.
    ASSERT_TRUE(Stream->Open(File.Get(), ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0));
    std::vector<TSU8> Buffer(100);
    // The volume has 148 bytes and the record starts at 120, so 148 - 120 = 28 come back, followed
    // by 0.
    EXPECT_EQ(Stream->Read(Buffer.data(), 100), 28u);
    EXPECT_EQ(Stream->Read(Buffer.data(), 100), 0u);
}
