// The template file read and written with the format readers alone: no
// template entity, scene or application is linked.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "engine/io/archivesystem/ts_templatefile.h"

namespace
{
    typedef std::vector<TSU8> ByteList;

    // Bytes as the file holds them, little-endian, assembled by hand.
    struct SBytes
    {
        ByteList m_arrBytes;

        // Appends the object's own bytes, so the width comes from the argument's type and the byte
        // order from the machine. Put(static_cast<TSU16>(219)) adds DB 00; without the cast an int
        // would add four bytes and shift everything after it.
        template <typename T> SBytes & Put(T a_Value)
        {
            TSU8 au8Raw[sizeof(T)];
            std::memcpy(au8Raw, &a_Value, sizeof(T));
            m_arrBytes.insert(m_arrBytes.end(), au8Raw, au8Raw + sizeof(T));
            return *this;
        }
        // A string is stored as a u16 length and then its characters without a terminator: "Sword"
        // becomes 05 00 and five letters, seven bytes in all.
        SBytes & Text(char const * a_pcText)
        {
            Put(static_cast<TSU16>(std::strlen(a_pcText)));
            m_arrBytes.insert(m_arrBytes.end(), a_pcText, a_pcText + std::strlen(a_pcText));
            return *this;
        }
        // Adds no length of its own, so it serves to join parts that are already encoded.
        SBytes & Raw(ByteList const & a_arrBytes)
        {
            m_arrBytes.insert(m_arrBytes.end(), a_arrBytes.begin(), a_arrBytes.end());
            return *this;
        }
    };

    // Copies out the whole stream whatever its position: after writing, the position is at the
    // end, so it has to go back to the start before the buffer is asked for. An empty stream gives
    // an empty list without a call to GetBuffer.
    ByteList Contents(bCMemoryStream & a_Stream)
    {
        TSU32 const u32Size = static_cast<TSU32>(a_Stream.GetSize());
        a_Stream.Seek(0, bEStreamSeekMode_Begin);
        TSU8 const * pData = u32Size ? a_Stream.GetBuffer(u32Size) : nullptr;
        return pData ? ByteList(pData, pData + u32Size) : ByteList();
    }

    // The counterpart of Contents: fills a fresh stream and rewinds it, since a reader started
    // where the write stopped would find nothing left. An empty list writes nothing and leaves a
    // stream of size 0.
    void Load(bCMemoryStream & a_Stream, ByteList const & a_arrBytes)
    {
        if (!a_arrBytes.empty())
            a_Stream.Write(a_arrBytes.data(), static_cast<TSU32>(a_arrBytes.size()));
        a_Stream.Seek(0, bEStreamSeekMode_Begin);
    }

    // An identifier of sixteen bytes counting up from the seed (and the
    // count 0).
    bCPropertyID Identifier(TSU8 a_u8Seed)
    {
        // The braces zero the whole core, including the count that the loop does not touch.
        // IdentifierBytes relies on this when it ends with a zero u32.
        bCPropertyID::bSCore Core{};
        for (TSU32 i = 0; i < sizeof(Core.m_arrBytes); ++i)
            Core.m_arrBytes[i] = static_cast<TSU8>(a_u8Seed + i);
        bCPropertyID ID;
        ID.SetCore(Core);
        return ID;
    }

    // The 20 bytes of an identifier as Identifier makes it: its sixteen
    // bytes and the u32 count.
    ByteList IdentifierBytes(TSU8 a_u8Seed)
    {
        // Must stay in step with Identifier, because the tests compare what the class writes with
        // what is built here. The seeds in use lie at least sixteen apart (0x10 gives 10 to 1F,
        // 0x20 gives 20 to 2F), so two identifiers share no byte and a mix-up shows.
        SBytes Bytes;
        for (TSU32 i = 0; i < 16; ++i)
            Bytes.Put(static_cast<TSU8>(a_u8Seed + i));
        Bytes.Put(static_cast<TSU32>(0));
        return Bytes.m_arrBytes;
    }

    // Gives the fields distinct values where it can, and mixes the flags, so that a skipped or
    // swapped field changes the bytes. The first test repeats these values by hand as the expected
    // file content, so a change here needs the same change there.
    eCTemplateFile::eSRecordHeader SampleHeader()
    {
        eCTemplateFile::eSRecordHeader Header;
        Header.m_ID                      = Identifier(0x10);
        Header.m_bEnabled                = true;
        Header.m_bRenderingEnabled       = false;
        Header.m_bPickingEnabled         = true;
        Header.m_bCollisionEnabled       = true;
        Header.m_bIgnoreProcessingRange  = true;
        Header.m_bHelperParent           = false;
        Header.m_bGameRelevant           = true;
        // The value 1 makes the identifier below part of the file. Tests that set it to 0 leave
        // m_RefTemplateID filled in, which shows that this byte decides and not the identifier.
        Header.m_u8HasRefTemplate        = 1;
        Header.m_RefTemplateID           = Identifier(0x40);
        Header.m_fRenderAlpha            = 0.5f;
        Header.m_fViewRange              = 3000.0f;
        Header.m_u16InsertType           = 3;
        Header.m_strName                 = bCString("Sword");
        Header.m_vecPosition             = bCVector(1.0f, -2.0f, 4.5f);
        // A unit quaternion: 0.36 + 0.64 = 1.
        Header.m_quatRotation            = bCQuaternion(0.0f, 0.6f, 0.0f, 0.8f);
        Header.m_Modified                = bCDateTime(0x01D2030405060708ull);
        Header.m_bWorldTreeBoundaryValid = true;
        Header.m_bWorldNodeBoundaryValid = false;
        Header.m_bLocalNodeBoundaryValid = true;
        Header.m_u8ScaleGridPercentage   = 25;
        Header.m_bSaveGameRelevant       = true;
        return Header;
    }

    // Compares field by field. Floats are compared exactly, because they pass through the file as
    // raw bits and nothing may round them.
    void ExpectSameHeader(eCTemplateFile::eSRecordHeader const & a_Read,
                          eCTemplateFile::eSRecordHeader const & a_Written)
    {
        // The version is checked against the class's current one, not against a_Written, because
        // SampleHeader sets no version.
        EXPECT_EQ(a_Read.m_u16Version, eCTemplateFile::ms_u16Version);
        EXPECT_TRUE(a_Read.m_ID == a_Written.m_ID);
        EXPECT_EQ(a_Read.m_bEnabled, a_Written.m_bEnabled);
        EXPECT_EQ(a_Read.m_bRenderingEnabled, a_Written.m_bRenderingEnabled);
        EXPECT_EQ(a_Read.m_bPickingEnabled, a_Written.m_bPickingEnabled);
        EXPECT_EQ(a_Read.m_bCollisionEnabled, a_Written.m_bCollisionEnabled);
        EXPECT_EQ(a_Read.m_bIgnoreProcessingRange, a_Written.m_bIgnoreProcessingRange);
        EXPECT_EQ(a_Read.m_bHelperParent, a_Written.m_bHelperParent);
        EXPECT_EQ(a_Read.m_bGameRelevant, a_Written.m_bGameRelevant);
        EXPECT_EQ(a_Read.m_u8HasRefTemplate, a_Written.m_u8HasRefTemplate);
        // Without a reference the file holds no identifier: none is read.
        EXPECT_TRUE(a_Read.m_RefTemplateID ==
                    (a_Written.m_u8HasRefTemplate == 1 ? a_Written.m_RefTemplateID : bCPropertyID()));
        EXPECT_EQ(a_Read.m_fRenderAlpha, a_Written.m_fRenderAlpha);
        EXPECT_EQ(a_Read.m_fViewRange, a_Written.m_fViewRange);
        EXPECT_EQ(a_Read.m_u16InsertType, a_Written.m_u16InsertType);
        EXPECT_STREQ(a_Read.m_strName.GetText(), a_Written.m_strName.GetText());
        EXPECT_TRUE(a_Read.m_vecPosition == a_Written.m_vecPosition);
        EXPECT_TRUE(a_Read.m_quatRotation == a_Written.m_quatRotation);
        EXPECT_EQ(a_Read.m_Modified.GetDateTime(), a_Written.m_Modified.GetDateTime());
        EXPECT_EQ(a_Read.m_bWorldTreeBoundaryValid, a_Written.m_bWorldTreeBoundaryValid);
        EXPECT_EQ(a_Read.m_bWorldNodeBoundaryValid, a_Written.m_bWorldNodeBoundaryValid);
        EXPECT_EQ(a_Read.m_bLocalNodeBoundaryValid, a_Written.m_bLocalNodeBoundaryValid);
        EXPECT_EQ(a_Read.m_u8ScaleGridPercentage, a_Written.m_u8ScaleGridPercentage);
        EXPECT_EQ(a_Read.m_bSaveGameRelevant, a_Written.m_bSaveGameRelevant);
    }
} // namespace

// Checks the writer against bytes assembled by hand. A round trip alone would miss a mistake that
// reader and writer share, such as two fields swapped in both.
TEST(TemplateFile, ARecordHeaderIsWrittenFieldByFieldInTheFormOfVersion219)
{
    bCMemoryStream Stream;
    eCTemplateFile::WriteRecordHeader(Stream, SampleHeader());
    SBytes Expected;
    // The record begins with its own version, apart from the one in the file head, so a header can
    // be read from a stream that has no file head.
    Expected.Put(static_cast<TSU16>(219)).Raw(IdentifierBytes(0x10));
    // enabled, rendering, reserved, picking, collision, ignore range, helper
    // parent, game relevant, has reference
    for (TSU8 u8Byte : {1, 0, 0, 1, 1, 1, 0, 1, 1})
        Expected.Put(u8Byte);
    // The order is reference identifier, render alpha, view range, insert type, name. The insert
    // type is two bytes wide, hence the cast.
    Expected.Raw(IdentifierBytes(0x40)).Put(0.5f).Put(3000.0f).Put(static_cast<TSU16>(3)).Text("Sword");
    // Three floats of position, then four of rotation, in the order their constructors take them.
    for (TSF32 fValue : {1.0f, -2.0f, 4.5f, 0.0f, 0.6f, 0.0f, 0.8f})
        Expected.Put(fValue);
    Expected.Put(static_cast<TSU64>(0x01D2030405060708ull));
    // The world tree, world node and local node boundary flags, the scale grid percentage 25, and
    // the save-game flag. With them the record comes to 109 bytes.
    for (TSU8 u8Byte : {1, 0, 1, 25, 1})
        Expected.Put(u8Byte);
    EXPECT_EQ(Contents(Stream), Expected.m_arrBytes);

    // Without a reference template its identifier is not written.
    eCTemplateFile::eSRecordHeader NoReference = SampleHeader();
    NoReference.m_u8HasRefTemplate             = 0;
    bCMemoryStream Short;
    eCTemplateFile::WriteRecordHeader(Short, NoReference);
    // Just the identifier goes, sixteen bytes and the u32 count, which leaves 89 of 109 bytes. The
    // has-reference byte itself stays in the file, as 0, because the reader needs it to know what
    // follows.
    EXPECT_EQ(Contents(Short).size(), Expected.m_arrBytes.size() - 20);
}

TEST(TemplateFile, AWholeFileIsWrittenAndReadBackWithoutTheEngine)
{
    // Three records: a root with a block, a child referring to another
    // template (no content), a child with two blocks, one of them empty.
    eCTemplateFile::eSRecordHeader arrHeaders[3] = {SampleHeader(), SampleHeader(), SampleHeader()};
    arrHeaders[0].m_u8HasRefTemplate             = 0;
    arrHeaders[0].m_strName                      = bCString("Root.tple");
    arrHeaders[1].m_ID                           = Identifier(0x20);
    arrHeaders[2].m_u8HasRefTemplate             = 0;
    arrHeaders[2].m_ID                           = Identifier(0x30);
    // An empty name still takes its two length bytes, so this record covers a string of length 0.
    arrHeaders[2].m_strName                      = bCString("");
    TSU8 const au8Data[]                         = {1, 2, 3, 4, 5};

    bCMemoryStream Stream;
    eCTemplateFile::WriteFileHead(Stream, 3);
    eCTemplateFile::WriteRecordHeader(Stream, arrHeaders[0]);
    // The block count is written by the caller, directly after the header and before the blocks;
    // WriteBlock does not add it. The count has to match the number of WriteBlock calls that
    // follow, or the reader takes the next record for a block.
    Stream.Write(static_cast<TSU32>(1));
    eCTemplateFile::WriteBlock(Stream, 4, bCString("gCMesh_PS"), au8Data, sizeof(au8Data));
    eCTemplateFile::WriteRecordHeader(Stream, arrHeaders[1]);
    // Follows the header of record 1 directly: a record with a reference template has neither a
    // block count nor blocks.
    eCTemplateFile::WriteRecordHeader(Stream, arrHeaders[2]);
    Stream.Write(static_cast<TSU32>(2));
    // A null pointer is accepted with size 0. The block keeps its version and class name and reads
    // back with no data.
    eCTemplateFile::WriteBlock(Stream, 1, bCString("gCEmpty_PS"), nullptr, 0);
    eCTemplateFile::WriteBlock(Stream, 2, bCString("gCMesh_PS"), au8Data, 2);
    // Links name records by their position in the file, parent first: record 0 is the parent of
    // records 1 and 2. They come after the last record and are closed by the end mark.
    eCTemplateFile::WriteChildLink(Stream, 0, 1);
    eCTemplateFile::WriteChildLink(Stream, 0, 2);
    eCTemplateFile::WriteChildLinksEnd(Stream);
    ASSERT_FALSE(Stream.IsWriteFailed());

    ByteList const arrFile = Contents(Stream);
    // Fourteen bytes are the file head: eight of magic, a u16 version and a u32 count. The
    // assertion guards the indexing below.
    ASSERT_GE(arrFile.size(), 14u);
    EXPECT_EQ(std::string(arrFile.begin(), arrFile.begin() + 8), "TESSELTP");
    // Low byte first: 0xDB and 0x00 make 219. The line after it looks at the low byte of the
    // count.
    EXPECT_EQ(arrFile[8] | (arrFile[9] << 8), 219);
    EXPECT_EQ(arrFile[10], 3);

    bCMemoryStream Read;
    Load(Read, arrFile);
    TSU16 u16Version = 0;
    TSU32 u32Count   = 0;
    ASSERT_EQ(eCTemplateFile::ReadFileHead(Read, u16Version, u32Count), eCTemplateFile::eEFileHead_Ok);
    EXPECT_EQ(u16Version, 219);
    ASSERT_EQ(u32Count, 3u);
    std::vector<std::vector<std::string>> arrBlocks(3);
    for (TSU32 i = 0; i < u32Count; ++i)
    {
        SCOPED_TRACE(i);
        eCTemplateFile::eSRecordHeader Header;
        ASSERT_EQ(eCTemplateFile::ReadRecordHeader(Read, Header), eCTemplateFile::eERecordHeader_Ok);
        ExpectSameHeader(Header, arrHeaders[i]);
        // Asking this record for a block count would consume the first four bytes of the next
        // header and put the rest of the file out of step.
        if (Header.m_u8HasRefTemplate == 1)
            continue;
        TSU32 u32Blocks = 0;
        ASSERT_TRUE(eCTemplateFile::ReadBlockCount(Read, u32Blocks));
        for (TSU32 j = 0; j < u32Blocks; ++j)
        {
            eCTemplateFile::eSBlockHead Head;
            bTValArray<TSU8>            arrData;
            ASSERT_TRUE(eCTemplateFile::ReadBlock(Read, Head, arrData));
            // Turns a block into one line of text, such as "gCMesh_PS v4:12345", so that a whole
            // record can be compared at once. The data bytes run together without separators,
            // which stays unambiguous while each is a single digit.
            std::string strBlock =
                std::string(Head.m_strClassName.GetText()) + " v" + std::to_string(Head.m_u16Version) + ":";
            for (TSI32 k = 0; k < arrData.GetCount(); ++k)
                strBlock += std::to_string(arrData[k]);
            arrBlocks[i].push_back(strBlock);
        }
    }
    EXPECT_EQ(arrBlocks[0], (std::vector<std::string>{"gCMesh_PS v4:12345"}));
    EXPECT_TRUE(arrBlocks[1].empty());
    EXPECT_EQ(arrBlocks[2], (std::vector<std::string>{"gCEmpty_PS v1:", "gCMesh_PS v2:12"}));
    std::vector<std::pair<TSU32, TSU32>> arrLinks;
    for (;;)
    {
        TSU32                             u32Parent = 0;
        TSU32                             u32Child  = 0;
        eCTemplateFile::eEChildLink const enuLink   = eCTemplateFile::ReadChildLink(Read, u32Parent, u32Child);
        // Fatal, because a cut stream yields no end mark and the loop would have no other way out.
        ASSERT_NE(enuLink, eCTemplateFile::eEChildLink_Cut);
        if (enuLink == eCTemplateFile::eEChildLink_End)
            break;
        arrLinks.emplace_back(u32Parent, u32Child);
    }
    EXPECT_EQ(arrLinks, (std::vector<std::pair<TSU32, TSU32>>{{0, 1}, {0, 2}}));
    // Nothing left over and no failure mean that the reader consumed exactly the bytes the writer
    // produced.
    EXPECT_EQ(Read.GetRemainingSize(), 0);
    EXPECT_FALSE(Read.IsFailed());
}

TEST(TemplateFile, AnOldHeaderSkipsItsReservedBytesAndKeepsTheCallersValuesForFieldsItLacks)
{
    // Version 210: a second reserved bool, no game-relevant flag, a reserved
    // byte after the insert type, reserved f32/bool, bool, f32 (which zeroes
    // the view range) after the rotation, reserved bool, f32 and two bools
    // after the time, no scale grid and no save-game flag.
    SBytes Old;
    // The nines below stand in reserved places. A reader that took one of them for a real field,
    // or skipped too little, would go out of step and miss the values checked later.
    Old.Put(static_cast<TSU16>(210)).Raw(IdentifierBytes(0x50));
    for (TSU8 u8Byte : {1, 1, 9, 9, 0, 1, 1, 1, 0}) // enabled .. helper parent, has reference 0
        Old.Put(u8Byte);
    // Alpha 0.25 is followed directly by the insert type 0x12, with no view range between them as
    // there is in version 219. The 9 is the reserved byte before the name.
    Old.Put(0.25f).Put(static_cast<TSU16>(0x12)).Put(static_cast<TSU8>(9)).Text("Old");
    for (TSF32 fValue : {5.0f, 6.0f, 7.0f, 0.0f, 0.0f, 0.0f, 1.0f})
        Old.Put(fValue);
    Old.Put(1.0f).Put(static_cast<TSU8>(9)).Put(static_cast<TSU8>(9)).Put(1.0f);
    Old.Put(static_cast<TSU64>(42))
        .Put(static_cast<TSU8>(9))
        .Put(2.0f)
        .Put(static_cast<TSU8>(9))
        .Put(static_cast<TSU8>(9));
    // World tree 0, world node 1, local node 1. The record ends here, without the two fields that
    // version 219 adds.
    for (TSU8 u8Byte : {0, 1, 1})
        Old.Put(u8Byte);

    bCMemoryStream Stream;
    Load(Stream, Old.m_arrBytes);
    eCTemplateFile::eSRecordHeader Header;
    // Set before the read so that a field the old form lacks can be seen to keep its value. The
    // view range is preset for the opposite reason: it has to change.
    Header.m_bGameRelevant         = true;
    Header.m_fViewRange            = 500.0f;
    Header.m_u8ScaleGridPercentage = 40;
    Header.m_bSaveGameRelevant     = true;
    ASSERT_EQ(eCTemplateFile::ReadRecordHeader(Stream, Header), eCTemplateFile::eERecordHeader_Ok);
    // A wrong width for any skipped field would leave bytes over or run past the end.
    EXPECT_EQ(Stream.GetRemainingSize(), 0);
    EXPECT_EQ(Header.m_u16Version, 210);
    EXPECT_TRUE(Header.m_ID == Identifier(0x50));
    EXPECT_TRUE(Header.m_bEnabled);
    EXPECT_TRUE(Header.m_bRenderingEnabled);
    EXPECT_FALSE(Header.m_bPickingEnabled);
    EXPECT_TRUE(Header.m_bCollisionEnabled);
    EXPECT_TRUE(Header.m_bHelperParent);
    EXPECT_EQ(Header.m_u8HasRefTemplate, 0);
    EXPECT_EQ(Header.m_fRenderAlpha, 0.25f);
    // Neither the preset 500 nor the 1.0 from the file: the reader sets 0 itself.
    EXPECT_EQ(Header.m_fViewRange, 0.0f);
    EXPECT_EQ(Header.m_u16InsertType, 0x12);
    EXPECT_STREQ(Header.m_strName.GetText(), "Old");
    EXPECT_TRUE(Header.m_vecPosition == bCVector(5.0f, 6.0f, 7.0f));
    EXPECT_EQ(Header.m_Modified.GetDateTime(), 42u);
    EXPECT_FALSE(Header.m_bWorldTreeBoundaryValid);
    EXPECT_TRUE(Header.m_bLocalNodeBoundaryValid);
    // Not in version 210: the caller's values stand.
    EXPECT_TRUE(Header.m_bGameRelevant);
    EXPECT_EQ(Header.m_u8ScaleGridPercentage, 40);
    EXPECT_TRUE(Header.m_bSaveGameRelevant);
}

TEST(TemplateFile, DamagedDataIsRefusedAndFailsTheStream)
{
    // Magic and version without the count, ten bytes. It is used as it stands for the short head,
    // and copied with SBytes(Head219) where a count follows, because Put changes the object it is
    // called on and would carry one case's count into the next.
    SBytes Head219;
    Head219.Put(eCTemplateFile::ms_u32MagicCode1).Put(eCTemplateFile::ms_u32MagicCode2).Put(static_cast<TSU16>(219));
    bCMemoryStream Good;
    eCTemplateFile::WriteRecordHeader(Good, SampleHeader());
    ByteList const arrRecord = Contents(Good);

    struct SHeadCase
    {
        char const *               m_pcName;
        ByteList                   m_arrBytes;
        eCTemplateFile::eEFileHead m_enuExpected;
    };
    // The first magic word is right and the second is not, so a check of the first alone would let
    // this through. The rest is a well-formed file, which leaves the magic as the sole reason to
    // refuse it.
    SBytes Foreign;
    Foreign.Put(eCTemplateFile::ms_u32MagicCode1).Put(static_cast<TSU32>(0x58544C45)).Put(static_cast<TSU16>(219));
    Foreign.Put(static_cast<TSU32>(1)).Raw(arrRecord);
    // Besides its case name, each entry states which check has to answer. A head that ends before
    // its count is reported as foreign, not as a bad version or count. The count 0xFFFFFFFF is
    // followed by one record of 109 bytes, so it must be weighed against the bytes left before
    // anyone allocates or loops by it.
    std::vector<SHeadCase> const arrHeads = {
        {"foreign magic", Foreign.m_arrBytes, eCTemplateFile::eEFileHead_Foreign},
        {"short head", ByteList(Head219.m_arrBytes), eCTemplateFile::eEFileHead_Foreign},
        {"version 209",
         SBytes()
             .Put(eCTemplateFile::ms_u32MagicCode1)
             .Put(eCTemplateFile::ms_u32MagicCode2)
             .Put(static_cast<TSU16>(209))
             .Put(static_cast<TSU32>(1))
             .Raw(arrRecord)
             .m_arrBytes,
         eCTemplateFile::eEFileHead_Version},
        {"version 220",
         SBytes()
             .Put(eCTemplateFile::ms_u32MagicCode1)
             .Put(eCTemplateFile::ms_u32MagicCode2)
             .Put(static_cast<TSU16>(220))
             .Put(static_cast<TSU32>(1))
             .Raw(arrRecord)
             .m_arrBytes,
         eCTemplateFile::eEFileHead_Version},
        {"no record", SBytes(Head219).Put(static_cast<TSU32>(0)).m_arrBytes, eCTemplateFile::eEFileHead_Count},
        {"more records than bytes", SBytes(Head219).Put(static_cast<TSU32>(0xFFFFFFFF)).Raw(arrRecord).m_arrBytes,
         eCTemplateFile::eEFileHead_Count},
    };
    for (SHeadCase const & Case : arrHeads)
    {
        SCOPED_TRACE(Case.m_pcName);
        bCMemoryStream Stream;
        Load(Stream, Case.m_arrBytes);
        TSU16 u16Version = 0;
        TSU32 u32Count   = 0;
        EXPECT_EQ(eCTemplateFile::ReadFileHead(Stream, u16Version, u32Count), Case.m_enuExpected);
    }

    struct SRecordCase
    {
        char const *                   m_pcName;
        ByteList                       m_arrBytes;
        eCTemplateFile::eERecordHeader m_enuExpected;
    };
    // The missing byte is the save-game flag, the last field, so the reader has gone through the
    // whole header before it notices.
    ByteList                       arrCut(arrRecord.begin(), arrRecord.end() - 1);
    // 209 and 220 lie directly outside the versions 210 and 219 that the other tests read. The
    // zero bytes after them make sure that data follows the version, so the refusal is due to the
    // number.
    std::vector<SRecordCase> const arrRecords = {
        {"empty", ByteList(), eCTemplateFile::eERecordHeader_NoVersion},
        {"version 209", SBytes().Put(static_cast<TSU16>(209)).Raw(ByteList(40, 0)).m_arrBytes,
         eCTemplateFile::eERecordHeader_TooOld},
        {"version 220", SBytes().Put(static_cast<TSU16>(220)).Raw(ByteList(40, 0)).m_arrBytes,
         eCTemplateFile::eERecordHeader_TooNew},
        {"cut by one byte", arrCut, eCTemplateFile::eERecordHeader_Cut},
    };
    for (SRecordCase const & Case : arrRecords)
    {
        SCOPED_TRACE(Case.m_pcName);
        bCMemoryStream Stream;
        Load(Stream, Case.m_arrBytes);
        eCTemplateFile::eSRecordHeader Header;
        Header.m_strName = bCString("kept");
        EXPECT_EQ(eCTemplateFile::ReadRecordHeader(Stream, Header), Case.m_enuExpected);
        // The stream is failed for a refused version as well, though its two bytes could be read.
        // A caller that looks only at the stream therefore stops too.
        EXPECT_TRUE(Stream.IsFailed());
        // Nothing of a refused header is taken.
        EXPECT_STREQ(Header.m_strName.GetText(), "kept");
    }

    // Blocks: a count beyond the bytes left, a size beyond them, a wrong end
    // marker, and data cut short.
    struct SBlockCase
    {
        char const * m_pcName;
        ByteList     m_arrBytes;
    };
    // A block is a u16 version, the class name, a u32 size, the data and a u32 marker. The size
    // 0x7FFFFFF0 is still positive as a signed number, so only a comparison with the four bytes
    // left can reject it. The wrong-marker case is complete in everything but the marker's value.
    std::vector<SBlockCase> const arrBlocks = {
        {"size beyond the bytes",
         SBytes().Put(static_cast<TSU16>(1)).Text("gCA").Put(0x7FFFFFF0u).Put(0xDEADC0DEu).m_arrBytes},
        {"wrong marker",
         SBytes().Put(static_cast<TSU16>(1)).Text("gCA").Put(1u).Put(static_cast<TSU8>(7)).Put(0xDEADBEEFu).m_arrBytes},
        {"no marker", SBytes().Put(static_cast<TSU16>(1)).Text("gCA").Put(1u).Put(static_cast<TSU8>(7)).m_arrBytes},
    };
    for (SBlockCase const & Case : arrBlocks)
    {
        SCOPED_TRACE(Case.m_pcName);
        bCMemoryStream Stream;
        Load(Stream, Case.m_arrBytes);
        eCTemplateFile::eSBlockHead Head;
        bTValArray<TSU8>            arrData;
        EXPECT_FALSE(eCTemplateFile::ReadBlock(Stream, Head, arrData));
        EXPECT_TRUE(Stream.IsFailed());
    }
    bCMemoryStream Counted;
    // 1000 blocks cannot fit in 100 bytes, not even at one byte each. The count is refused at
    // once, before a caller starts a loop with it.
    Load(Counted, SBytes().Put(static_cast<TSU32>(1000)).Raw(ByteList(100, 0)).m_arrBytes);
    TSU32 u32Count = 0;
    EXPECT_FALSE(eCTemplateFile::ReadBlockCount(Counted, u32Count));
    EXPECT_TRUE(Counted.IsFailed());

    // Child links that end before their end mark.
    bCMemoryStream Links;
    // Twelve bytes: one whole link of two u32 values, then a single u32, which is half a pair. The
    // first read succeeds and the second has to report the cut instead of returning a parent
    // without a child.
    Load(Links, SBytes().Put(0u).Put(1u).Put(0xFFFFFFFFu).m_arrBytes);
    TSU32 u32Parent = 0;
    TSU32 u32Child  = 0;
    EXPECT_EQ(eCTemplateFile::ReadChildLink(Links, u32Parent, u32Child), eCTemplateFile::eEChildLink_Link);
    EXPECT_EQ(eCTemplateFile::ReadChildLink(Links, u32Parent, u32Child), eCTemplateFile::eEChildLink_Cut);
}
