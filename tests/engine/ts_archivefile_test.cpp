/*
 * Builds archive files in memory and on disk and checks that the archive class writes and reads
 * exactly the bytes of the layout. The helpers at the top assemble an expected archive by hand: a
 * 14-byte header, a body in which strings appear as 16-bit indices, and a trailer holding the
 * string table. The tests write through eCArchiveFile, close it, which completes the archive, and
 * compare the stream with that hand-built form, or feed it hand-built bytes to read.
 * gCArchiveProbe supplies property records, whose names and type names go through the same string
 * table. Without a header, the same calls store and read strings in full, as a 16-bit length and
 * the text. The last tests cover refusals at the format's limits, damaged input and the different
 * ways of opening a file.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../bedrock/ts_faultcapture.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/io/archivesystem/ts_archivefile.h"
#include "engine/io/archivesystem/ts_archivefileformat.h"
#include "support/ts_datafaulttesting.h"
#include "ts_filesandbox.h"
#include "winframe/ts_memorystream.h"
#include "winframe/ts_virtualfilesystem.h"

#include "archivist/ts_filestream.h"

// Numbers whose values a property frame holds as raw bytes, and a string.
class gCArchiveProbe : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCArchiveProbe, bCObjectRefBase)
public:
    // The zero initialisers matter: a record that leaves a property out must leave its member at
    // this value, which the record holding only "Scale" checks through m_iCount.
    TSI32    m_iCount = 0;
    TSF32    m_fScale = 0;
    TSF64    m_dSpan  = 0;
    bCString m_strName;
};

// The order of registration is the order of the entries in a written record: Count, Scale, Name,
// Span, not the order in which the members are declared. The hand-built record in the property
// name test follows it, so moving a line here changes the expected bytes there.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCArchiveProbe, bCObjectRefBase)
{
    TS_PROPERTY_MEMBER(gCArchiveProbe, m_iCount, "Count");
    TS_PROPERTY_MEMBER(gCArchiveProbe, m_fScale, "Scale");
    TS_PROPERTY_MEMBER(gCArchiveProbe, m_strName, "Name");
    TS_PROPERTY_MEMBER(gCArchiveProbe, m_dSpan, "Span");
}

namespace
{
    using Bytes = std::vector<TSU8>;

    void Put16(Bytes & a_arrOut, TSU32 a_u32Value)
    {
        // Low byte first, and the casts drop everything above 16 bits: 0x1234 becomes 34 12.
        // Callers have to pass values that fit.
        a_arrOut.push_back(static_cast<TSU8>(a_u32Value));
        a_arrOut.push_back(static_cast<TSU8>(a_u32Value >> 8));
    }
    void Put32(Bytes & a_arrOut, TSU32 a_u32Value)
    {
        // The low half goes first, so the whole number is little-endian: 0xC0DE7A11 becomes 11 7A
        // DE C0.
        Put16(a_arrOut, a_u32Value & 0xFFFF);
        Put16(a_arrOut, a_u32Value >> 16);
    }
    void PutText(Bytes & a_arrOut, std::string const & a_strText)
    {
        a_arrOut.insert(a_arrOut.end(), a_strText.begin(), a_strText.end());
    }
    void PutString(Bytes & a_arrOut, std::string const & a_strText)
    {
        // The length is 16 bits wide and there is no terminating zero, so "old" takes five bytes:
        // 3, 0 and its three letters.
        Put16(a_arrOut, static_cast<TSU32>(a_strText.size()));
        PutText(a_arrOut, a_strText);
    }

    // An archive built field by field from the documented layout.
    Bytes MakeArchive(Bytes const & a_arrBody, std::vector<std::string> const & a_arrStrings)
    {
        Bytes arrFile;
        PutText(arrFile, "TESSLFLE");
        Put16(arrFile, 1);
        // The trailer's offset, counted from the start of the file: 14 header bytes (8 magic, 2
        // for the number 1, 4 for this field) plus the body. It stands at byte 10, where the
        // damage test patches it. A body of 6 bytes gives 20.
        Put32(arrFile, static_cast<TSU32>(14 + a_arrBody.size()));
        arrFile.insert(arrFile.end(), a_arrBody.begin(), a_arrBody.end());
        // The trailer starts here with its guard, followed by one byte and the string count, 9
        // bytes before the first string. A string's position in the list is the index the body
        // uses for it.
        Put32(arrFile, 0xC0DE7A11);
        arrFile.push_back(1);
        Put32(arrFile, static_cast<TSU32>(a_arrStrings.size()));
        for (std::string const & strText : a_arrStrings)
            PutString(arrFile, strText);
        return arrFile;
    }

    Bytes Content(CFXMemoryStream const & a_Stream)
    {
        // Returns a copy, so the result outlives the stream; the property name test returns the
        // content of a stream local to its lambda.
        return Bytes(a_Stream.GetData(), a_Stream.GetData() + a_Stream.GetSize());
    }
} // namespace

TEST(ArchiveFile, StringsAreStoredOnceAndWrittenAsIndicesInFirstWriteOrder)
{
    // Declared outside the writer's block, so the stream outlives the archive file that writes to
    // it and can be opened again below.
    CFXMemoryStream Stream;
    {
        eCArchiveFile File;
        ASSERT_TRUE(File.OpenFromStream(Stream, bEArchiveFileAccessMode_Write));
        EXPECT_FALSE(File.IsInLegacyMode());
        File << bCString("abc") << bCString("def") << bCString("abc");
        EXPECT_TRUE(File.Close());
    }
    // Three writes give three 16-bit indices, 0, 1 and 0: the second "abc" finds its entry from
    // the first write and adds nothing to the table.
    EXPECT_EQ(Content(Stream), MakeArchive({0, 0, 1, 0, 0, 0}, {"abc", "def"}));

    eCArchiveFile File;
    ASSERT_TRUE(File.OpenFromStream(Stream, bEArchiveFileAccessMode_Read));
    // The body begins straight after the 14-byte header. The table at the far end of the file has
    // been loaded by then, so the indices can be resolved as they are read.
    EXPECT_EQ(File.GetPosition(), 14);
    bCString strA, strB, strC;
    File >> strA >> strB >> strC;
    EXPECT_FALSE(File.IsFailed());
    EXPECT_STREQ(strA.GetText(), "abc");
    EXPECT_STREQ(strB.GetText(), "def");
    EXPECT_STREQ(strC.GetText(), "abc");
}

TEST(ArchiveFile, AnEmptyArchiveIsTheHeaderAndAnEmptyTrailer)
{
    CFXMemoryStream Stream;
    eCArchiveFile   File;
    ASSERT_TRUE(File.OpenFromStream(Stream, bEArchiveFileAccessMode_ReadWrite));
    EXPECT_TRUE(File.Close());
    // 14 bytes of header and 9 of trailer: guard 4, one byte, string count 4. With no body the
    // trailer's offset is 14, the first byte after the header.
    EXPECT_EQ(Stream.GetSize(), 23u);
    EXPECT_EQ(Content(Stream), MakeArchive({}, {}));
    TSU32 u32Offset = 0;
    std::memcpy(&u32Offset, Stream.GetData() + 10, 4);
    EXPECT_EQ(u32Offset, 14u);
}

TEST(ArchiveFile, AFileWithoutTheMagicIsReadPlainFromItsFirstByte)
{
    // 2 + 3 + 4 = 9 bytes, fewer than a header has. The open must accept that and go back to byte
    // 0 after looking for the magic, or the string's length would be lost.
    Bytes arrPlain;
    PutString(arrPlain, "old");
    Put32(arrPlain, 77);
    CFXMemoryStream Stream(arrPlain.data(), static_cast<TSU32>(arrPlain.size()));
    eCArchiveFile   File;
    ASSERT_TRUE(File.OpenFromStream(Stream, bEArchiveFileAccessMode_Read));
    EXPECT_TRUE(File.IsInLegacyMode());
    EXPECT_EQ(File.GetPosition(), 0);
    bCString strText;
    TSU32    u32Value = 0;
    File >> strText >> u32Value;
    EXPECT_FALSE(File.IsFailed());
    EXPECT_STREQ(strText.GetText(), "old");
    EXPECT_EQ(u32Value, 77u);
}

TEST(ArchiveFile, WithoutHeaderProcessingTheHeaderBytesAreData)
{
    Bytes           arrFile = MakeArchive({5, 0}, {"x"});
    CFXMemoryStream Stream(arrFile.data(), static_cast<TSU32>(arrFile.size()));
    eCArchiveFile   File;
    // The third argument turns header processing off. The file is a valid archive, yet it opens in
    // legacy mode at byte 0 and the magic comes back as ordinary data.
    ASSERT_TRUE(File.OpenFromStream(Stream, bEArchiveFileAccessMode_Read, TSFalse));
    EXPECT_TRUE(File.IsInLegacyMode());
    char acMagic[8] = {};
    EXPECT_EQ(File.Read(acMagic, 8), 8u);
    EXPECT_EQ(std::string(acMagic, 8), "TESSLFLE");

    // A write without header processing writes exactly what is given.
    CFXMemoryStream Plain;
    eCArchiveFile   Writer;
    ASSERT_TRUE(Writer.OpenFromStream(Plain, bEArchiveFileAccessMode_Write, TSFalse));
    Writer << bCString("ab");
    EXPECT_TRUE(Writer.Close());
    // Neither header nor trailer, and the string is written in full: a length of 2 and its two
    // letters.
    EXPECT_EQ(Content(Plain), (Bytes{2, 0, 'a', 'b'}));
}

TEST(ArchiveFile, SeekModes)
{
    Bytes           arrFile = MakeArchive({1, 2, 3, 4}, {});
    CFXMemoryStream Stream(arrFile.data(), static_cast<TSU32>(arrFile.size()));
    eCArchiveFile   File;
    ASSERT_TRUE(File.OpenFromStream(Stream, bEArchiveFileAccessMode_ReadExisting));
    EXPECT_TRUE(File.Seek(0, bEStreamSeekMode_End));
    // The end is that of the whole file, trailer included: 14 + 4 + 9 = 27, not the end of the
    // body at 18.
    EXPECT_EQ(File.GetPosition(), static_cast<TSI64>(arrFile.size()));
    EXPECT_TRUE(File.Seek(16, bEStreamSeekMode_Begin));
    EXPECT_TRUE(File.Seek(-1, bEStreamSeekMode_Current));
    EXPECT_EQ(File.GetPosition(), 15);
    // A seek mode outside the known ones is refused and must leave the position where it was, at
    // 15.
    EXPECT_FALSE(File.Seek(0, static_cast<bEStreamSeekMode>(3)));
    EXPECT_EQ(File.GetPosition(), 15);
}

// The archive file moves bytes through a block of its own. Records that
// cross its boundaries, size fields patched behind their data (as property
// frames do), a long run that bypasses the block and seeks back into bytes
// already passed on must give exactly the bytes written field by field, and
// read back the same, with re-reads of earlier records in between. A
// caller's stream is left at the archive file's position when it closes.
TEST(ArchiveFile, RecordsAcrossItsBlocksGiveTheFieldByFieldBytes)
{
    // Small enough that the 16-bit record number does not wrap. Together the records take 227949
    // bytes, and the long run adds 100000.
    constexpr TSU32 c_u32Records = 12000;
    constexpr TSU32 c_u32LongRun = 100000; // longer than a block
    // Between 0 and 22 bytes of payload, so records are 8 to 30 bytes long and their fields fall
    // at shifting offsets against the block boundaries.
    auto const      Payload      = [](TSU32 a_u32Record) { return a_u32Record % 23; };
    // Only 100 different texts, s0 to s99, first met in that order by records 0 to 99. The table
    // index of a record's text is therefore its number modulo 100, which the expected body relies
    // on.
    auto const      Text = [](TSU32 a_u32Record) { return std::string("s").append(std::to_string(a_u32Record % 100)); };
    Bytes           arrBody;
    std::vector<std::string> arrStrings;
    std::vector<TSI64>       arrStarts;
    CFXMemoryStream          Stream;
    {
        eCArchiveFile File;
        ASSERT_TRUE(File.OpenFromStream(Stream, bEArchiveFileAccessMode_Write));
        for (TSU32 i = 0; i < c_u32Records; ++i)
        {
            TSI64 const i64Start = File.GetPosition();
            arrStarts.push_back(i64Start);
            // The size is written as 0 to hold its place, since the payload's end is not known
            // yet. It is patched below by seeking back to the record's start.
            File << static_cast<TSU32>(0) << static_cast<TSU16>(i) << bCString(Text(i).c_str());
            for (TSU32 j = 0; j < Payload(i); ++j)
                File << static_cast<TSU8>(i + j);
            TSI64 const i64End = File.GetPosition();
            ASSERT_TRUE(File.Seek(i64Start, bEStreamSeekMode_Begin));
            // The size counts its own 4 bytes as well: record 5 has 4 + 2 + 2 + 5 = 13.
            File << static_cast<TSU32>(i64End - i64Start);
            // Back to the end by the end and, now and then, from the end.
            ASSERT_TRUE(i % 1000 == 7 ? File.Seek(0, bEStreamSeekMode_End) : File.Seek(i64End, bEStreamSeekMode_Begin));
            // Both ways of going back must land on the same byte. For the seek from the end that
            // holds only if bytes still gathered in the block count towards the file's length.
            ASSERT_EQ(File.GetPosition(), i64End);
            if (i == c_u32Records / 2)
            {
                // Written after record 6000 is complete, so no record's size includes it. The
                // expected body and the reader below have to place the run at the same point.
                Bytes const arrRun(c_u32LongRun, 0xA5);
                ASSERT_EQ(File.Write(arrRun.data(), c_u32LongRun), c_u32LongRun);
            }
        }
        EXPECT_TRUE(File.Close());
        // After closing a writer the position is behind the trailer, which is the stream's end.
        TSI64 i64Position = -1;
        ASSERT_TRUE(Stream.GetPosition(i64Position));
        EXPECT_EQ(i64Position, static_cast<TSI64>(Stream.GetSize()));
    }
    for (TSU32 i = 0; i < c_u32Records; ++i)
    {
        // The expected bytes are made without any seeking: the size is computed from the payload
        // and written once, 4 for itself, 2 for the number and 2 for the text's index.
        Put32(arrBody, 4 + 2 + 2 + Payload(i));
        Put16(arrBody, i & 0xFFFF);
        Put16(arrBody, i % 100);
        if (i < 100)
            arrStrings.push_back(Text(i));
        for (TSU32 j = 0; j < Payload(i); ++j)
            arrBody.push_back(static_cast<TSU8>(i + j));
        if (i == c_u32Records / 2)
            arrBody.insert(arrBody.end(), c_u32LongRun, 0xA5);
    }
    ASSERT_EQ(Content(Stream), MakeArchive(arrBody, arrStrings));

    eCArchiveFile Reader;
    ASSERT_TRUE(Reader.OpenFromStream(Stream, bEArchiveFileAccessMode_Read));
    // Has to return void, because a failing ASSERT_* leaves the function it stands in with a plain
    // return. The record's number is printed with the size check to find the spot.
    auto const ReadRecord = [&Reader, &Payload, &Text](TSU32 a_u32Record)
    {
        TSU32    u32Size   = 0;
        TSU16    u16Number = 0;
        bCString strText;
        Reader >> u32Size >> u16Number >> strText;
        ASSERT_EQ(u32Size, 8 + Payload(a_u32Record)) << a_u32Record;
        ASSERT_EQ(u16Number, a_u32Record & 0xFFFF);
        ASSERT_STREQ(strText.GetText(), Text(a_u32Record).c_str());
        for (TSU32 j = 0; j < Payload(a_u32Record); ++j)
        {
            TSU8 u8Byte = 0;
            Reader >> u8Byte;
            ASSERT_EQ(u8Byte, static_cast<TSU8>(a_u32Record + j));
        }
    };
    for (TSU32 i = 0; i < c_u32Records; ++i)
    {
        // The reader's position must match the one the writer noted before each record, so blocks
        // read ahead must not show in GetPosition.
        ASSERT_EQ(Reader.GetPosition(), arrStarts[i]);
        ReadRecord(i);
        if (i == c_u32Records / 2)
        {
            // Takes the run out in one read, longer than a block, and leaves the reader at the
            // start of record 6001.
            Bytes arrRun(c_u32LongRun);
            ASSERT_EQ(Reader.Read(arrRun.data(), c_u32LongRun), c_u32LongRun);
            ASSERT_EQ(arrRun, Bytes(c_u32LongRun, 0xA5));
        }
        if (i % 997 == 0 && i > 0)
        {
            // An earlier record again, then on from where the reader was.
            TSI64 const i64Here = Reader.GetPosition();
            // Goes back far enough to leave the bytes at hand: at i = 997 record 332 is read
            // again, at i = 11964 record 3988. The saved position then lets the loop continue with
            // record i + 1.
            ASSERT_TRUE(Reader.Seek(arrStarts[i / 3], bEStreamSeekMode_Begin));
            ReadRecord(i / 3);
            ASSERT_TRUE(Reader.Seek(i64Here, bEStreamSeekMode_Begin));
        }
    }
    EXPECT_FALSE(Reader.IsFailed());
    // The reader stops at the end of the body, with the 499-byte trailer still ahead. The close
    // must bring the caller's stream back to this point, even where a block was read beyond it.
    TSI64 const i64Stop = Reader.GetPosition();
    EXPECT_TRUE(Reader.Close());
    TSI64 i64Position = -1;
    ASSERT_TRUE(Stream.GetPosition(i64Position));
    EXPECT_EQ(i64Position, i64Stop);
}

// A file open for writing also reads: values written, read back after a
// seek into the bytes still gathered, overwritten in the middle, read again
// and extended at the end give the bytes of the last writes, and the reader
// sees each value as it stood when it read it.
TEST(ArchiveFile, ReadsAndWritesInOneOpenFileSeeTheSameBytes)
{
    CFXMemoryStream Stream;
    {
        eCArchiveFile File;
        ASSERT_TRUE(File.OpenFromStream(Stream, bEArchiveFileAccessMode_ReadWrite));
        // Offsets below are relative to the body: the first number at 0, the 16-bit one at 4, the
        // flag at 6 and the last number at 7, 11 bytes in all.
        TSI64 const i64Body = File.GetPosition();
        File << static_cast<TSU32>(0x11111111) << static_cast<TSU16>(0x2222) << true << static_cast<TSU32>(0x33333333);
        ASSERT_TRUE(File.Seek(i64Body, bEStreamSeekMode_Begin));
        TSU32 u32First = 0;
        TSU16 u16      = 0;
        // Reads 6 bytes that may not have reached the stream yet and leaves the position on the
        // flag, which the next write replaces.
        File >> u32First >> u16;
        EXPECT_EQ(u32First, 0x11111111u);
        EXPECT_EQ(u16, 0x2222);
        // Write where the reader stands, then read on past it.
        File << false;
        TSU32 u32Last = 0;
        // The write moved the shared position from 6 to 7, so this read takes the last number
        // whole. A separate position for reading or a stale block would give other bytes.
        File >> u32Last;
        EXPECT_EQ(u32Last, 0x33333333u);
        EXPECT_EQ(File.GetPosition(), i64Body + 11);
        ASSERT_TRUE(File.Seek(i64Body + 6, bEStreamSeekMode_Begin));
        bool bFlag = true;
        File >> bFlag;
        EXPECT_FALSE(bFlag);
        // Until the close there is no trailer, so the end is the end of the body at offset 11, and
        // the next write extends the body.
        ASSERT_TRUE(File.Seek(0, bEStreamSeekMode_End));
        File << static_cast<TSU16>(0x4444);
        EXPECT_FALSE(File.IsFailed());
        EXPECT_TRUE(File.Close());
    }
    // The flag appears once, with its later value: overwriting replaces the byte and inserts
    // nothing.
    Bytes arrBody;
    Put32(arrBody, 0x11111111);
    Put16(arrBody, 0x2222);
    arrBody.push_back(0);
    Put32(arrBody, 0x33333333);
    Put16(arrBody, 0x4444);
    EXPECT_EQ(Content(Stream), MakeArchive(arrBody, {}));
}

// Property objects written through an archive file without header (plain
// strings) give the bytes a memory stream gets, with the numbers' frames
// falling at every offset of the archive's blocks, and read back the same.
TEST(ArchiveFile, PropertyObjectsGiveTheMemoryStreamsBytesAcrossItsBlocks)
{
    constexpr TSI32 c_iObjects = 6000;
    // Derives every value from the index alone, so the reading loop can rebuild the expected
    // object instead of keeping 6000 of them. Names of 0 to 12 letters vary the length of the
    // records and shift the numbers that follow.
    auto const      Fill       = [](gCArchiveProbe & a_Probe, TSI32 a_i)
    {
        a_Probe.m_iCount  = a_i * 7 - 3;
        a_Probe.m_fScale  = static_cast<TSF32>(a_i) / 8.0f;
        a_Probe.m_dSpan   = a_i * 1.0e-3;
        a_Probe.m_strName = bCString(std::string(static_cast<std::size_t>(a_i % 13), 'n').c_str());
    };
    bCMemoryStream  Plain;
    CFXMemoryStream Stream;
    {
        eCArchiveFile Writer;
        // Header processing is off because the two outputs are compared byte for byte. With a
        // string table the archive would hold indices where the memory stream holds the text.
        ASSERT_TRUE(Writer.OpenFromStream(Stream, bEArchiveFileAccessMode_Write, TSFalse));
        for (TSI32 i = 0; i < c_iObjects; ++i)
        {
            gCArchiveProbe Probe;
            Fill(Probe, i);
            bCPropertyObjectTypeBase::WriteObject(Plain, &Probe);
            bCPropertyObjectTypeBase::WriteObject(Writer, &Probe);
        }
        EXPECT_TRUE(Writer.Close());
    }
    // Guards the test's purpose: more than 262144 bytes, about 44 per object, are needed for the
    // frames to cross blocks often. A smaller probe or count could pass without testing that.
    ASSERT_GT(Stream.GetSize(), 4u * 64 * 1024);
    // Checked before the comparison, since the memcmp below takes its length from the archive's
    // stream and reads that many bytes from both.
    ASSERT_EQ(static_cast<TSI64>(Stream.GetSize()), Plain.GetSize());
    Plain.SetPosition(0, bEStreamSeekMode_Begin);
    TSU8 const * const pPlain = Plain.GetBuffer(Stream.GetSize());
    ASSERT_NE(pPlain, nullptr);
    ASSERT_EQ(std::memcmp(Stream.GetData(), pPlain, Stream.GetSize()), 0);

    eCArchiveFile Reader;
    ASSERT_TRUE(Reader.OpenFromStream(Stream, bEArchiveFileAccessMode_Read, TSFalse));
    for (TSI32 i = 0; i < c_iObjects; ++i)
    {
        gCArchiveProbe Expected, Probe;
        Fill(Expected, i);
        ASSERT_TRUE(bCPropertyObjectTypeBase::ReadObject(Reader, Probe)) << i;
        ASSERT_EQ(Probe.m_iCount, Expected.m_iCount) << i;
        ASSERT_EQ(Probe.m_fScale, Expected.m_fScale) << i;
        ASSERT_EQ(Probe.m_dSpan, Expected.m_dSpan) << i;
        ASSERT_EQ(Probe.m_strName, Expected.m_strName) << i;
    }
    EXPECT_FALSE(Reader.IsFailed());
    // Nothing may be left over: without header and trailer the last object ends where the stream
    // does.
    EXPECT_EQ(Reader.GetRemainingSize(), 0);
}

// A writer keeps the table indices an archive gave the property names and
// type names; the next archive gives them other indices, and every object
// record holds those of its own archive's table.
TEST(ArchiveFile, PropertyNamesAreWrittenAtTheIndicesOfEachArchivesOwnTable)
{
    gCArchiveProbe Probe;
    Probe.m_iCount    = 5;
    Probe.m_fScale    = 0.5f;
    Probe.m_dSpan     = 2.0;
    Probe.m_strName   = "probe";
    // Asks the property system for the type name instead of spelling it out, so the expected table
    // holds whatever name the writer stores for that property.
    auto const TypeOf = [](char const * a_pcName)
    { return std::string(gCArchiveProbe::GetThisType().FindPropertyTemplate(bCString(a_pcName))->GetValueTypeName()); };

    // The archive as the layout gives it: the strings written first, then
    // the probe's record twice, each string at the index of its first use.
    auto const Expected = [&](std::vector<std::string> const & a_arrFirst)
    {
        std::vector<std::string> arrTable;
        // Looks a string up and, when it is new, appends it, so the order of the calls decides the
        // indices. It has to be called in the order in which the writer meets the strings. With
        // nothing written first the class name gets 0 and "Count" 1; after "x", "y" and "Count"
        // the class name gets 3 and "Count" keeps 2.
        auto const               Index = [&arrTable](std::string const & a_strText) -> TSU32
        {
            for (std::size_t i = 0; i < arrTable.size(); ++i)
                if (arrTable[i] == a_strText)
                    return static_cast<TSU32>(i);
            arrTable.push_back(a_strText);
            return static_cast<TSU32>(arrTable.size() - 1);
        };
        Bytes arrBody;
        for (std::string const & strFirst : a_arrFirst)
            Put16(arrBody, Index(strFirst));
        // The second record repeats the first byte for byte, because by then every string has its
        // index and the table no longer grows.
        for (int iRecord = 0; iRecord < 2; ++iRecord)
        {
            Put16(arrBody, 1);
            arrBody.push_back(1);
            Put16(arrBody, Index("gCArchiveProbe"));
            Put16(arrBody, 1);
            arrBody.push_back(0);
            Put16(arrBody, 1);
            // The entries are collected apart, since their total size goes in front of them in the
            // body. For this probe it is 6 + 14 + 14 + 12 + 18 + 2 = 66 bytes.
            Bytes arrData;
            Put16(arrData, 201);
            // The number of property entries that follow; the hand-made record with only "Scale"
            // has 1 here.
            Put32(arrData, 4);
            // One entry: the indices of the name and of its type, a 16-bit 30, the value's size in
            // bytes and the value. Name and type are looked up in separate statements, which fixes
            // their order in the table.
            auto const Entry = [&](char const * a_pcName, TSU32 a_u32Size, Bytes const & a_arrValue)
            {
                Put16(arrData, Index(a_pcName));
                Put16(arrData, Index(TypeOf(a_pcName)));
                Put16(arrData, 30);
                Put32(arrData, a_u32Size);
                arrData.insert(arrData.end(), a_arrValue.begin(), a_arrValue.end());
            };
            TSU32 u32Scale = 0;
            // Copies the bit pattern to get at the float's bytes: 0.5f is 0x3F000000 and is stored
            // as 00 00 00 3F.
            std::memcpy(&u32Scale, &Probe.m_fScale, 4);
            TSU8 abSpan[8];
            std::memcpy(abSpan, &Probe.m_dSpan, 8);
            Entry("Count", 4, {5, 0, 0, 0});
            Entry("Scale", 4, {TSU8(u32Scale), TSU8(u32Scale >> 8), TSU8(u32Scale >> 16), TSU8(u32Scale >> 24)});
            // The value's string enters the table after the name and its type.
            Put16(arrData, Index("Name"));
            Put16(arrData, Index(TypeOf("Name")));
            Put16(arrData, 30);
            // The value's size is 2, not the text's length, because in an archive with a table a
            // string value is just its index.
            Put32(arrData, 2);
            Put16(arrData, Index("probe"));
            Entry("Span", 8, Bytes(abSpan, abSpan + 8));
            Put16(arrData, 1); // the extra data of bCObjectRefBase
            Put16(arrBody, 201);
            Put32(arrBody, static_cast<TSU32>(arrData.size()));
            arrBody.insert(arrBody.end(), arrData.begin(), arrData.end());
        }
        return MakeArchive(arrBody, arrTable);
    };
    // Each call makes a new archive with a new table, while the property type stays the same. It
    // uses EXPECT_* because ASSERT_* needs a function returning void and this one returns the
    // bytes.
    auto const Write = [&](std::vector<std::string> const & a_arrFirst)
    {
        CFXMemoryStream Stream;
        eCArchiveFile   Writer;
        EXPECT_TRUE(Writer.OpenFromStream(Stream, bEArchiveFileAccessMode_Write));
        for (std::string const & strFirst : a_arrFirst)
            Writer.Write(bCString(strFirst.c_str()));
        bCPropertyObjectTypeBase::WriteObject(Writer, &Probe);
        bCPropertyObjectTypeBase::WriteObject(Writer, &Probe);
        EXPECT_TRUE(Writer.Close());
        return Content(Stream);
    };
    // Neighbouring entries put the property names at different indices, and two of the orders come
    // back later. An index remembered from the archive before would therefore show up as a wrong
    // byte.
    std::vector<std::string> const arrOrders[] = {
        {}, {"Span", TypeOf("Span"), "Name"}, {"x", "y", "Count"}, {}, {"Span", TypeOf("Span"), "Name"}};
    for (std::vector<std::string> const & arrFirst : arrOrders)
        EXPECT_EQ(Write(arrFirst), Expected(arrFirst)) << arrFirst.size() << " strings first";
}

// A reader keeps the table indices it matched property names at; a later
// archive puts the same names at other indices and must be read by its own.
TEST(ArchiveFile, PropertyNamesAreMatchedInEachArchivesOwnTable)
{
    auto const Write =
        [](CFXMemoryStream & a_Stream, char const * a_pcFirst, char const * a_pcSecond, TSI32 a_iCount, TSF32 a_fScale)
    {
        eCArchiveFile Writer;
        ASSERT_TRUE(Writer.OpenFromStream(a_Stream, bEArchiveFileAccessMode_Write));
        // The two names enter the table in this order, ahead of the object's.
        Writer.Write(bCString(a_pcFirst));
        Writer.Write(bCString(a_pcSecond));
        gCArchiveProbe Probe;
        Probe.m_iCount  = a_iCount;
        Probe.m_fScale  = a_fScale;
        Probe.m_strName = "probe";
        bCPropertyObjectTypeBase::WriteObject(Writer, &Probe);
        EXPECT_TRUE(Writer.Close());
    };
    // The same two names at swapped indices: "Count" is 0 and "Scale" 1 in the first archive, the
    // other way round in the second. The differing values show which archive a result came from.
    CFXMemoryStream CountFirst, ScaleFirst;
    Write(CountFirst, "Count", "Scale", 11, 1.5f);
    Write(ScaleFirst, "Scale", "Count", 22, 2.5f);

    auto const Read =
        [](CFXMemoryStream & a_Stream, char const * a_pcFirst, TSI32 a_iCount, TSF32 a_fScale, TSU32 & a_u32Serial)
    {
        eCArchiveFile Reader;
        ASSERT_TRUE(Reader.OpenFromStream(a_Stream, bEArchiveFileAccessMode_Read));
        // Also fetches the serial that goes with the table, which is compared between archives
        // once all three are read.
        ASSERT_NE(Reader.GetStringTable(a_u32Serial), nullptr);
        bCString strBuffer;
        EXPECT_EQ(Reader.ReadStringRef(strBuffer), bCString(a_pcFirst));
        // Skips the second name, so that the reader stands at the start of the object's record.
        Reader.ReadStringRef(strBuffer);
        gCArchiveProbe Probe;
        ASSERT_TRUE(bCPropertyObjectTypeBase::ReadObject(Reader, Probe));
        EXPECT_EQ(Probe.m_iCount, a_iCount) << a_pcFirst;
        EXPECT_EQ(Probe.m_fScale, a_fScale) << a_pcFirst;
        EXPECT_EQ(Probe.m_strName, bCString("probe")) << a_pcFirst;
        EXPECT_FALSE(Reader.IsFailed());
    };
    TSU32 arrSerials[3] = {};
    Read(CountFirst, "Count", 11, 1.5f, arrSerials[0]);
    Read(ScaleFirst, "Scale", 22, 2.5f, arrSerials[1]);
    // The first archive is opened again after the second, so its indices have to be matched anew.
    // The serial must differ from that of the table read just before.
    Read(CountFirst, "Count", 11, 1.5f, arrSerials[2]);
    EXPECT_NE(arrSerials[0], arrSerials[1]);
    EXPECT_NE(arrSerials[1], arrSerials[2]);
    // An archive whose record holds only "Scale", at the index "Count" had
    // in the first: the index alone must not take it for "Count".
    bCString const strFloat = gCArchiveProbe::GetThisType().FindPropertyTemplate(bCString("Scale"))->GetValueTypeName();
    Bytes          arrData;
    Put16(arrData, 201);
    Put32(arrData, 1);
    // The indices in this record refer to the table passed to MakeArchive below: "Scale" 0,
    // "Count" 1, the class name 2 and the type name 3. The two lists have to be changed together.
    Put16(arrData, 0); // "Scale"
    Put16(arrData, 3); // its type name
    Put16(arrData, 30);
    Put32(arrData, 4);
    TSF32 const fScale  = 3.5f;
    TSU32       u32Bits = 0;
    std::memcpy(&u32Bits, &fScale, 4);
    // The float's bits go through Put32 as an integer, which gives the same little-endian bytes as
    // the writer.
    Put32(arrData, u32Bits);
    Put16(arrData, 1); // the extra data of bCObjectRefBase
    Bytes arrBody;
    Put16(arrBody, 1);
    arrBody.push_back(1);
    Put16(arrBody, 2); // the class name
    Put16(arrBody, 1);
    arrBody.push_back(0);
    Put16(arrBody, 1);
    Put16(arrBody, 201);
    Put32(arrBody, static_cast<TSU32>(arrData.size()));
    arrBody.insert(arrBody.end(), arrData.begin(), arrData.end());
    Bytes           arrFile = MakeArchive(arrBody, {"Scale", "Count", "gCArchiveProbe", strFloat.GetText()});
    CFXMemoryStream Crafted(arrFile.data(), static_cast<TSU32>(arrFile.size()));
    eCArchiveFile   Reader;
    ASSERT_TRUE(Reader.OpenFromStream(Crafted, bEArchiveFileAccessMode_Read));
    gCArchiveProbe Probe;
    ASSERT_TRUE(bCPropertyObjectTypeBase::ReadObject(Reader, Probe));
    EXPECT_EQ(Probe.m_fScale, 3.5f);
    // The record does not mention "Count", so the member must keep its initial 0. Any other value
    // would mean that the bytes of "Scale" had been taken for it.
    EXPECT_EQ(Probe.m_iCount, 0);
    EXPECT_FALSE(Reader.IsFailed());

    // Starts at 1 so that the 0 afterwards proves the call set it: a file that is not open has no
    // table and reports serial 0.
    TSU32         u32Serial = 1;
    eCArchiveFile Closed;
    EXPECT_EQ(Closed.GetStringTable(u32Serial), nullptr);
    EXPECT_EQ(u32Serial, 0u);
}

TEST(ArchiveFile, OpenRefusesAnEmptyPathAndUnknownModes)
{
    eCArchiveFile File;
    EXPECT_FALSE(File.Open(bEArchiveFileAccessMode_Read));
    // Setting a path that cannot be opened moves the test on from the empty path to an unknown
    // mode and to a file that does not exist. None of the refusals may leave the file open.
    File.Create(bCString("/nonexistent/folder/file.bin"));
    EXPECT_FALSE(File.Open(static_cast<bEArchiveFileAccessMode>(4)));
    EXPECT_FALSE(File.Open(bEArchiveFileAccessMode_Read));
    EXPECT_FALSE(File.IsOpen());
    CFXMemoryStream Stream;
    EXPECT_FALSE(File.OpenFromStream(Stream, static_cast<bEArchiveFileAccessMode>(7)));
    EXPECT_FALSE(File.Close()); // nothing was open
}

TEST(ArchiveFile, CopiesTakeOnlyThePath)
{
    CFXMemoryStream Stream;
    eCArchiveFile   Open(bCString("#K4:/data/a.bin"));
    ASSERT_TRUE(Open.OpenFromStream(Stream, bEArchiveFileAccessMode_Write));
    // The copy gets the path but not the open stream, so two objects do not share one position or
    // one string table. The original has to stay open through both the copy and the assignment.
    eCArchiveFile Copy(Open);
    EXPECT_FALSE(Copy.IsOpen());
    EXPECT_STREQ(Copy.GetFilePath().GetText(), "#K4:/data/a.bin");
    eCArchiveFile Assigned;
    Assigned = Open;
    EXPECT_FALSE(Assigned.IsOpen());
    EXPECT_STREQ(Assigned.GetFileName().GetText(), "a.bin");
    EXPECT_STREQ(Assigned.GetFileBaseName().GetText(), "a");
    // The extension keeps its dot, while the base name has neither dot nor extension.
    EXPECT_STREQ(Assigned.GetFileExtension().GetText(), ".bin");
    EXPECT_TRUE(Open.IsOpen());
}

TEST(ArchiveFile, AnIndexBeyondTheTableReadsEmptyAndFailsTheStream)
{
    // Index 0 is the only valid one in a table with a single string; the second index, 9, lies
    // beyond it.
    Bytes           arrFile = MakeArchive({0, 0, 9, 0}, {"only"});
    CFXMemoryStream Stream(arrFile.data(), static_cast<TSU32>(arrFile.size()));
    FaultCapture    Capture;
    eCArchiveFile   File;
    ASSERT_TRUE(File.OpenFromStream(Stream, bEArchiveFileAccessMode_Read));
    // The old text is there to show that a failed read empties the target and does not leave the
    // previous value in place.
    bCString strFirst, strSecond("stale");
    File >> strFirst;
    EXPECT_FALSE(File.IsFailed());
    File >> strSecond;
    EXPECT_TRUE(strSecond.IsEmpty());
    EXPECT_TRUE(File.IsFailed());
    EXPECT_TRUE(Capture.Reported("a string index lies beyond the string table"));
}

// A reader that only looks at a string gets the table's own string (no copy,
// the buffer untouched); a bad or short index reads as an empty buffer and
// fails the stream as Read does; without a table the buffer is filled.
TEST(ArchiveFile, ReadStringRefGivesTheTablesStringAndFailsAsReadDoes)
{
    // The body holds index 1, index 0, index 9, which the two strings do not reach, and one last
    // byte that is only half an index.
    Bytes           arrFile = MakeArchive({1, 0, 0, 0, 9, 0, 1}, {"first", "second"});
    CFXMemoryStream Stream(arrFile.data(), static_cast<TSU32>(arrFile.size()));
    FaultCapture    Capture;
    eCArchiveFile   File;
    ASSERT_TRUE(File.OpenFromStream(Stream, bEArchiveFileAccessMode_Read));
    ASSERT_NE(File.GetStringTable(), nullptr);
    bCString         strBuffer("untouched");
    bCString const & rSecond = File.ReadStringRef(strBuffer);
    // Compares addresses, not text: the result must be the table's own element.
    EXPECT_EQ(&rSecond, &(*File.GetStringTable())[1]);
    EXPECT_STREQ(strBuffer.GetText(), "untouched");
    EXPECT_STREQ(File.ReadStringRef(strBuffer).GetText(), "first");
    EXPECT_FALSE(File.IsFailed());
    EXPECT_EQ(File.GetPosition(), 14 + 4);

    bCString const & rBad = File.ReadStringRef(strBuffer);
    // On failure the reference is to the caller's buffer, so the result can be used without a
    // check, and it is empty.
    EXPECT_EQ(&rBad, &strBuffer);
    EXPECT_TRUE(strBuffer.IsEmpty());
    EXPECT_TRUE(File.IsFailed());
    EXPECT_TRUE(Capture.Reported("a string index lies beyond the string table"));
    EXPECT_EQ(File.GetPosition(), 14 + 6) << "the index's two bytes are consumed";

    // One byte is left in the body: a short index.
    File.ClearFailed();
    strBuffer = "stale";
    EXPECT_EQ(&File.ReadStringRef(strBuffer), &strBuffer);
    EXPECT_TRUE(strBuffer.IsEmpty());
    EXPECT_TRUE(File.IsFailed());

    // Legacy mode: the string form itself, read into the buffer.
    Bytes arrPlain;
    PutString(arrPlain, "plain");
    CFXMemoryStream PlainStream(arrPlain.data(), static_cast<TSU32>(arrPlain.size()));
    eCArchiveFile   Plain;
    ASSERT_TRUE(Plain.OpenFromStream(PlainStream, bEArchiveFileAccessMode_Read));
    ASSERT_TRUE(Plain.IsInLegacyMode());
    EXPECT_EQ(&Plain.ReadStringRef(strBuffer), &strBuffer);
    EXPECT_STREQ(strBuffer.GetText(), "plain");
    EXPECT_FALSE(Plain.IsFailed());
}

// A damaged archive fails its open with a fault naming the file, with the
// dialog library beside the program and without it, and the program goes
// on.
class ArchiveFileDamage : public DataFaultTest
{
};
KALDER_DATA_FAULT_TEST_SUITE(ArchiveFileDamage);

TEST_P(ArchiveFileDamage, DamagedArchivesFailToOpenWithAFault)
{
    struct SCase
    {
        char const * m_pcName;
        Bytes        m_arrFile;
    };
    // With a body of 2 bytes the trailer begins at 14 + 2 = 16, which is why the guard's first
    // byte is there.
    Bytes arrNoGuard = MakeArchive({0, 0}, {"x"});
    arrNoGuard[16]   = 0; // the guard's first byte
    Bytes arrBeyond  = MakeArchive({}, {});
    // Changes the offset's low byte from 14 to 240 in a file of 23 bytes.
    arrBeyond[10]    = 0xF0; // a trailer offset far beyond the end
    Bytes arrBefore  = MakeArchive({}, {});
    arrBefore[10]    = 3; // inside the header
    Bytes arrCount   = MakeArchive({}, {"a"});
    // Without a body the string count is at 14 + 4 + 1 = 19. Raising it from 1 to 255 leaves the
    // single string's 3 bytes for all of them.
    arrCount[19]     = 0xFF; // 255 strings in 3 bytes
    Bytes arrCut     = MakeArchive({}, {"abcdef"});
    // The length field still says 6 while only three letters are left.
    arrCut.resize(arrCut.size() - 3); // the last string ends early
    Bytes arrHeader;
    PutText(arrHeader, "TESSLFLE");
    Put16(arrHeader, 1); // the trailer offset is missing
    Bytes arrUnclosed = MakeArchive({7, 7, 7}, {});
    // A zero at byte 10 points the trailer at the start of the file, so the archive must be
    // refused although its other bytes are whole.
    std::memset(arrUnclosed.data() + 10, 0, 4); // written but never closed

    SCase const        arrCases[] = {{"guard", arrNoGuard},    {"beyond", arrBeyond}, {"before", arrBefore},
                                     {"count", arrCount},      {"cut", arrCut},       {"header", arrHeader},
                                     {"unclosed", arrUnclosed}};
    CEngineFileSandbox Sandbox;
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        std::string const strName = std::string("bin/") + Case.m_pcName + ".bin";
        // Built from iterators, as the content has zero bytes that would end a string made from a
        // character pointer.
        Sandbox.Write(strName, std::string(Case.m_arrFile.begin(), Case.m_arrFile.end()));
        eCArchiveFile File(Sandbox.PathText(strName));
        EXPECT_FALSE(File.Open(bEArchiveFileAccessMode_Read));
        EXPECT_FALSE(File.IsOpen());
        // The case's name is part of the file's path, so finding it in the fault shows that the
        // message names the right file. It also means the names have to differ from the other
        // expected texts.
        ExpectDataFault({"eCArchiveFile::PostOpen", "is broken", Case.m_pcName});
    }
}

TEST(ArchiveFile, TheSixtyFiveThousandFiveHundredThirtySeventhStringIsRefusedAndTheFileStaysReadable)
{
    FaultCapture    Capture;
    CFXMemoryStream Stream;
    eCArchiveFile   File;
    ASSERT_TRUE(File.OpenFromStream(Stream, bEArchiveFileAccessMode_Write));
    // Fills the table to its limit: 65536 strings take the indices 0 to 65535, all that 16 bits
    // can hold. Each write returns the 2 bytes of its index.
    for (TSU32 i = 0; i < eSArchiveFileFormat::MaxStrings; ++i)
    {
        bCString strText;
        strText.Format("s%u", i);
        ASSERT_EQ(File.Write(strText), 2u);
    }
    EXPECT_EQ(File.Write(bCString("s0")), 2u); // a known string still has its index
    EXPECT_EQ(File.Write(bCString("one too many")), 0u);
    EXPECT_TRUE(File.IsWriteFailed());
    // The refused string makes the close report failure, but header and trailer are still
    // completed, as the reader below shows with all 65536 strings.
    EXPECT_FALSE(File.Close());
    EXPECT_TRUE(Capture.Reported("more than 65536 distinct strings"));

    eCArchiveFile Reader;
    ASSERT_TRUE(Reader.OpenFromStream(Stream, bEArchiveFileAccessMode_Read));
    ASSERT_NE(Reader.GetStringTable(), nullptr);
    EXPECT_EQ(Reader.GetStringTable()->GetCount(), 65536);
    // Each string took 2 bytes, so the index of the last new one is 2 * 65535 bytes into the body.
    // Directly after it comes the repeated "s0".
    Reader.Seek(14 + 2 * 65535, bEStreamSeekMode_Begin);
    bCString strLast, strAgain;
    Reader >> strLast >> strAgain;
    EXPECT_STREQ(strLast.GetText(), "s65535");
    EXPECT_STREQ(strAgain.GetText(), "s0");
    EXPECT_FALSE(Reader.IsFailed());
}

TEST(ArchiveFile, AStringLongerThanItsLengthFieldIsRefusedNotCut)
{
    FaultCapture Capture;
    for (TSBool bTable : {TSTrue, TSFalse})
    {
        SCOPED_TRACE(bTable ? "table" : "legacy");
        CFXMemoryStream Stream;
        eCArchiveFile   File;
        ASSERT_TRUE(File.OpenFromStream(Stream, bEArchiveFileAccessMode_Write, bTable));
        TSU32 const u32Before = Stream.GetSize();
        // 65536 is one more than a 16-bit length can express. The write returns 0 and puts nothing
        // out, where a cut length would read as 0 and leave the text to be taken for other data.
        EXPECT_EQ(File.Write(bCString('x', 65536)), 0u);
        EXPECT_EQ(Stream.GetSize(), u32Before);
        // The longest string allowed: with a table it costs a 2-byte index, without one 2 + 65535
        // = 65537 bytes. The write succeeds, yet the close still fails because of the earlier
        // refusal.
        EXPECT_EQ(File.Write(bCString('y', 65535)), bTable ? 2u : 65537u);
        EXPECT_FALSE(File.Close());
    }
}

TEST(ArchiveFile, AnArchiveReachingFourGibibytesIsRefused)
{
    CEngineFileSandbox Sandbox;
    FaultCapture       Capture;
    eCArchiveFile      File(Sandbox.PathText("bin/huge.bin"));
    ASSERT_TRUE(File.Open(bEArchiveFileAccessMode_Write));
    File << bCString("name");
    // The body ends just below 4 GiB (a sparse file): the trailer would not
    // fit below the limit.
    ASSERT_TRUE(File.Seek(0xFFFFFFF8ll, bEStreamSeekMode_Begin));
    TSU8 const acTail[4] = {1, 2, 3, 4};
    // The body now ends at 0xFFFFFFFC. The offset itself would still fit its 32 bits, but the
    // trailer needs 9 bytes and 6 more for "name", which goes past 4 GiB.
    ASSERT_EQ(File.Write(acTail, 4), 4u);
    EXPECT_FALSE(File.Close());
    EXPECT_TRUE(Capture.Reported("4 GiB"));
    // Never closed, it is never taken for a complete archive.
    eCArchiveFile Reader(Sandbox.PathText("bin/huge.bin"));
    EXPECT_FALSE(Reader.Open(bEArchiveFileAccessMode_Read));
}

TEST(ArchiveFile, AFileRoundTripsOnDiskAndAnswersFileQueries)
{
    CEngineFileSandbox Sandbox;
    bCString const     strPath = Sandbox.PathText("bin/round.bin");
    {
        eCArchiveFile File(strPath);
        ASSERT_TRUE(File.Open(bEArchiveFileAccessMode_Write));
        File << bCString("alpha") << static_cast<TSU32>(42) << bCString("alpha");
        EXPECT_TRUE(File.IsOpenForWrite());
        EXPECT_TRUE(File.Close());
    }
    eCArchiveFile File(strPath);
    EXPECT_TRUE(File.Exists());
    // Header 14, body 2 + 4 + 2 = 8, the fixed part of the trailer 9, and "alpha" once with its
    // length, 7: 38 bytes.
    EXPECT_EQ(File.GetFileSize(), 14u + 8u + 9u + 7u);
    bCDateTime Time;
    EXPECT_TRUE(File.GetModificationTime(Time));
    EXPECT_NE(File.GetFileTime().GetDateTime(), 0u);
    bCString strPhysical;
    EXPECT_TRUE(File.GetPhysicalPath(strPhysical));
    EXPECT_STREQ(strPhysical.GetText(), strPath.GetText());
    ASSERT_TRUE(File.Open(bEArchiveFileAccessMode_Read));
    EXPECT_FALSE(File.IsOpenForWrite());
    // Counts to the end of the file and not of the body: 38 - 14 = 24, trailer included. It cannot
    // tell a reader whether more records follow.
    EXPECT_EQ(File.GetRemainingSize(), 24);
    bCString strA, strB;
    TSU32    u32Value = 0;
    File >> strA >> u32Value >> strB;
    EXPECT_STREQ(strA.GetText(), "alpha");
    EXPECT_EQ(u32Value, 42u);
    EXPECT_STREQ(strB.GetText(), "alpha");
    // A reader writes nothing.
    EXPECT_EQ(File.Write(&u32Value, 4), 0u);
    EXPECT_TRUE(File.Close());
    EXPECT_EQ(Sandbox.Read("bin/round.bin").size(), 38u);
}

TEST(ArchiveFile, AModuleStreamOrALazyOpenIsReadAsTheFile)
{
    CEngineFileSandbox Sandbox;
    bCString const     strPath = Sandbox.PathText("bin/handle.bin");
    {
        eCArchiveFile File(strPath);
        ASSERT_TRUE(File.Open(bEArchiveFileAccessMode_Write));
        File << bCString("from the handle");
        EXPECT_TRUE(File.Close());
    }
    IRKFileStream2 * pStream = CFXVirtualFileSystem::GetInstance().CreateFileA(strPath, ERKFileCreate_OpenExisting,
                                                                               ERKFileAccess_Read, 3, 128, nullptr);
    ASSERT_NE(pStream, nullptr);
    eCArchiveFile File;
    EXPECT_FALSE(File.OpenFromHandle(pStream)); // a path is needed to name the file
    File.Create(bCString("#K4:/named/handle.bin"));
    // The refused attempt above must leave the stream usable, since the same pointer is handed in
    // again here.
    ASSERT_TRUE(File.OpenFromHandle(pStream));
    pStream->Release(); // the archive file holds its own reference
    EXPECT_FALSE(File.IsOpenForWrite());
    EXPECT_NE(File.GetHandle(), nullptr);
    bCString strText;
    File >> strText;
    EXPECT_STREQ(strText.GetText(), "from the handle");
    EXPECT_TRUE(File.Close());

    // A lazy open never touches a header: written plain, read from byte 0.
    eCArchiveFile Lazy(Sandbox.PathText("bin/lazy.bin"));
    ASSERT_TRUE(Lazy.OpenLazy(nullptr, bEArchiveFileAccessMode_Write));
    EXPECT_TRUE(Lazy.IsInLegacyMode());
    Lazy << bCString("plain");
    EXPECT_TRUE(Lazy.Close());
    // The length 7 is given explicitly because the second byte is zero and would otherwise end the
    // text. The escape \x00 stops before "p" only because that is no hex digit; a text starting
    // with a to f would be drawn into it.
    EXPECT_EQ(Sandbox.Read("bin/lazy.bin"), std::string("\x05\x00plain", 7));
    // The same object is opened again after its close, now for reading, and takes the string from
    // byte 0 without looking for a header.
    ASSERT_TRUE(Lazy.OpenLazy(nullptr, bEArchiveFileAccessMode_Read));
    Lazy >> strText;
    EXPECT_STREQ(strText.GetText(), "plain");
    EXPECT_FALSE(Lazy.OpenLazy(nullptr, static_cast<bEArchiveFileAccessMode>(9)));
}
