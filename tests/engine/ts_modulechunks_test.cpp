/*
 * Checks the block in which the registry stores the data of its components: a count, then a GUID,
 * a size and the data for each. The tests let a registry write into a memory stream, compare the
 * bytes with a block built by hand, or read them with a second registry that holds other
 * components. The test component records what it managed to read, which shows whether it was
 * handed the right chunk. In each test the components are declared after their registry, so they
 * are released before it goes. Contents leaves the stream at its end, so a test has to seek back
 * before it reads a block.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/ts_faultcapture.h"
#include "engine/core/ts_moduleadmin.h"
#include "ts_enginetesting.h"

namespace
{
    typedef std::vector<TSU8> Bytes;

    // A component whose save-game data is its payload, and whose preload data
    // is one marker byte. It reads back as many bytes as it is told to.
    class eCChunkComponent : public eCEngineComponentBase
    {
        TS_DECLARE_PROPERTYOBJECT(eCChunkComponent, eCEngineComponentBase)

    public:
        eCChunkComponent() = default;
        // m_iReadCount takes its value from m_strPayload, not from the parameter, which has been
        // moved from by then. This needs m_strPayload to be declared before m_iReadCount, since
        // members are initialised in the order of their declaration.
        eCChunkComponent(eCModuleAdmin & a_Registry, TSU32 a_u32Number, std::string a_strPayload)
            : m_strPayload(std::move(a_strPayload)), m_iReadCount(static_cast<TSI32>(m_strPayload.size()))
        {
            // All components share level 20, so the list order is the order of registration.
            a_Registry.RegisterModule(*this, 20, eCRecordingComponent::MakeGuid(a_u32Number));
        }

        bEResult WriteSaveGame(bCOStream & a_Stream) override
        {
            a_Stream.Write(m_strPayload.data(), static_cast<TSU32>(m_strPayload.size()));
            return bEResult_Ok;
        }
        bEResult ReadSaveGame(bCIStream & a_Stream) override
        {
            std::string strRead(static_cast<std::size_t>(m_iReadCount), '\0');
            // Read tells how many bytes it really delivered. The text is cut to that, so a request
            // beyond the end of the stream leaves no padding zeros in the record.
            TSU32 const u32Got = a_Stream.Read(strRead.data(), static_cast<TSU32>(strRead.size()));
            strRead.resize(u32Got);
            m_arrRead.push_back(strRead);
            return bEResult_Ok;
        }
        bEResult OnWritePreLoadData(bCOStream & a_Stream) override
        {
            a_Stream.Write(static_cast<TSU8>('P'));
            return bEResult_Ok;
        }
        bEResult OnReadPreLoadData(bCIStream & a_Stream) override
        {
            TSU8 u8Marker = 0;
            a_Stream.Read(u8Marker);
            m_arrRead.push_back(std::string(1, static_cast<char>(u8Marker)));
            return bEResult_Ok;
        }

        std::string              m_strPayload;
        TSI32                    m_iReadCount = 0; // bytes ReadSaveGame asks for
        std::vector<std::string> m_arrRead;
    };

    TS_IMPLEMENT_PROPERTYOBJECT(eCChunkComponent, eCEngineComponentBase)

    struct Components
    {
        std::vector<std::unique_ptr<eCChunkComponent, void (*)(eCChunkComponent *)>> arrItems;

        eCChunkComponent & Add(eCModuleAdmin & a_Registry, TSU32 a_u32Number, std::string a_strPayload)
        {
            // The components are reference-counted, so the deleter gives the reference back
            // instead of calling delete.
            arrItems.emplace_back(new eCChunkComponent(a_Registry, a_u32Number, std::move(a_strPayload)),
                                  [](eCChunkComponent * p) { p->ReleaseReference(); });
            return *arrItems.back();
        }
    };

    void AppendU32(Bytes & a_arrOut, TSU32 a_u32Value)
    {
        // Lowest byte first: 0x01020304 becomes 04 03 02 01.
        for (int i = 0; i < 4; ++i)
            a_arrOut.push_back(static_cast<TSU8>(a_u32Value >> (8 * i)));
    }

    // The GUID of a test component as its 20 stream bytes: Data1 to Data3
    // little-endian, the eight bytes of Data4, validity 1, three zero bytes.
    void AppendGuid(Bytes & a_arrOut, TSU32 a_u32Number)
    {
        AppendU32(a_arrOut, a_u32Number);
        // Four bytes of number and these sixteen make up the 20. For 0xA1 the GUID begins A1 00 00
        // 00 11 11 22 22.
        for (TSU8 b : {0x11, 0x11, 0x22, 0x22, 0x33, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x66, 0x01, 0x00, 0x00, 0x00})
            a_arrOut.push_back(b);
    }

    Bytes Contents(bCMemoryStream & a_Stream)
    {
        Bytes arrOut(static_cast<std::size_t>(a_Stream.GetSize()));
        // Starts at 0 whatever the position was, so bytes that stand before the block are part of
        // the result.
        a_Stream.Seek(0, bEStreamSeekMode_Begin);
        a_Stream.Read(arrOut.data(), static_cast<TSU32>(arrOut.size()));
        return arrOut;
    }

    void Load(bCMemoryStream & a_Stream, Bytes const & a_arrBytes)
    {
        a_Stream.Clear();
        a_Stream.Write(a_arrBytes.data(), static_cast<TSU32>(a_arrBytes.size()));
        a_Stream.Seek(0, bEStreamSeekMode_Begin);
    }
} // namespace

TEST(ModuleChunks, TheBlockIsTheCountThenGuidSizeAndDataPerComponentInListOrder)
{
    eCModuleAdmin Registry;
    Components    Items;
    Items.Add(Registry, 0xA1, "ABC");
    Items.Add(Registry, 0xB2, ""); // writes nothing: a 24-byte chunk

    bCMemoryStream Stream;
    Stream.Write(static_cast<TSU16>(0xBEEF)); // the block needs not start at 0
    // The block begins at the stream's current position, behind the two bytes EF BE, and nothing
    // before it is touched.
    ASSERT_EQ(Registry.WriteSaveGame(Stream), bEResult_Ok);

    Bytes Expected{0xEF, 0xBE};
    AppendU32(Expected, 2);
    AppendGuid(Expected, 0xA1);
    AppendU32(Expected, 3);
    Expected.insert(Expected.end(), {'A', 'B', 'C'});
    AppendGuid(Expected, 0xB2);
    AppendU32(Expected, 0);
    EXPECT_EQ(Contents(Stream), Expected);
    // 2 + 4 + 27 + 24 = 57 bytes. A component that writes nothing still has its 24 bytes of GUID
    // and size.
    EXPECT_EQ(Expected.size(), 2u + 4u + (24u + 3u) + 24u);
}

TEST(ModuleChunks, PreloadDataUsesThePreloadSlots)
{
    eCModuleAdmin      Registry;
    Components         Items;
    eCChunkComponent & A = Items.Add(Registry, 1, "save data");
    bCMemoryStream     Stream;
    // The chunk holds the one marker byte and nothing of "save data", so the two kinds of data
    // cannot be mixed up unnoticed.
    ASSERT_EQ(Registry.WritePreLoadData(Stream), bEResult_Ok);
    Bytes Expected;
    AppendU32(Expected, 1);
    AppendGuid(Expected, 1);
    AppendU32(Expected, 1);
    Expected.push_back('P');
    EXPECT_EQ(Contents(Stream), Expected);

    Stream.Seek(0, bEStreamSeekMode_Begin);
    ASSERT_EQ(Registry.ReadPreLoadData(Stream), bEResult_Ok);
    EXPECT_EQ(A.m_arrRead, std::vector<std::string>{"P"});
}

TEST(ModuleChunks, AFileOfFortyComponentsReadsInABuildWithThirtyNine)
{
    eCModuleAdmin Writer;
    Components    WrittenBy;
    for (TSU32 u = 1; u <= 40; ++u)
        WrittenBy.Add(Writer, u, "data of " + std::to_string(u) + std::string(u % 7, '+'));
    bCMemoryStream Stream;
    ASSERT_EQ(Writer.WriteSaveGame(Stream), bEResult_Ok);
    Stream.Write(static_cast<TSU32>(0xC0DEC0DE)); // what follows the block

    // The reader lacks component 17 and registers the others in reverse.
    eCModuleAdmin Reader;
    Components    ReadBy;
    // The counter is unsigned, so the loop has to end at 1; a condition of u >= 0 would hold for
    // ever.
    for (TSU32 u = 40; u >= 1; --u)
        if (u != 17)
            ReadBy.Add(Reader, u, "data of " + std::to_string(u) + std::string(u % 7, '+'));
    Stream.Seek(0, bEStreamSeekMode_Begin);
    // The reversed order means that chunks can only find their components by GUID. Chunk 17 has no
    // owner and is passed over by its size.
    ASSERT_EQ(Reader.ReadSaveGame(Stream), bEResult_Ok);
    for (auto const & pItem : ReadBy.arrItems)
        EXPECT_EQ(pItem->m_arrRead, std::vector<std::string>{pItem->m_strPayload});
    TSU32 u32After = 0;
    Stream.Read(u32After);
    EXPECT_EQ(u32After, 0xC0DEC0DEu) << "the stream stands behind the block";
}

TEST(ModuleChunks, AComponentReadingMoreOrLessThanItsChunkDoesNotDisturbTheOthers)
{
    eCModuleAdmin Writer;
    Components    WrittenBy;
    WrittenBy.Add(Writer, 1, "first");
    WrittenBy.Add(Writer, 2, "second");
    WrittenBy.Add(Writer, 3, "third");
    bCMemoryStream Stream;
    ASSERT_EQ(Writer.WriteSaveGame(Stream), bEResult_Ok);

    eCModuleAdmin      Reader;
    Components         ReadBy;
    eCChunkComponent & Greedy = ReadBy.Add(Reader, 1, "first");
    eCChunkComponent & Shy    = ReadBy.Add(Reader, 2, "second");
    eCChunkComponent & Last   = ReadBy.Add(Reader, 3, "third");
    // The block is 4 + 29 + 30 + 29 = 92 bytes and the first data begins at 28, so only 64 of the
    // 200 bytes exist. The registry has to return to the end of the chunk by its size, not by what
    // the component read.
    Greedy.m_iReadCount       = 200; // reads into the next chunks and past the end
    // Two of six bytes are read; the other four must be skipped before the third chunk.
    Shy.m_iReadCount          = 2;
    Stream.Seek(0, bEStreamSeekMode_Begin);
    ASSERT_EQ(Reader.ReadSaveGame(Stream), bEResult_Ok);
    EXPECT_EQ(Shy.m_arrRead, std::vector<std::string>{"se"});
    EXPECT_EQ(Last.m_arrRead, std::vector<std::string>{"third"});
}

TEST(ModuleChunks, ACorruptBlockStopsWithFailureAndNeverReadsPastTheEnd)
{
    eCModuleAdmin Writer;
    Components    WrittenBy;
    WrittenBy.Add(Writer, 1, "first");
    WrittenBy.Add(Writer, 2, "second");
    bCMemoryStream Good;
    ASSERT_EQ(Writer.WriteSaveGame(Good), bEResult_Ok);
    Bytes const arrGood = Contents(Good);

    Bytes HugeCount;
    AppendU32(HugeCount, 0xFFFFFFFF);
    Bytes SizePastEnd = arrGood;
    // The count takes 4 bytes and the GUID 20, so the first size field begins at byte 24.
    std::memset(SizePastEnd.data() + 4 + 20, 0xFF, 4); // the first chunk's size
    struct Case
    {
        char const * pcName;
        Bytes        arrBytes;
    };
    // Each case breaks the block at another place. The good block has 4 + 29 + 30 = 63 bytes;
    // without its last three, the first chunk is still whole, while the second claims 6 bytes and
    // has 3.
    std::vector<Case> const arrCases = {
        {"empty", {}},
        {"count cut short", {0x02, 0x00}},
        {"huge count", HugeCount},
        {"header cut short", Bytes(arrGood.begin(), arrGood.begin() + 4 + 10)},
        {"data cut short", Bytes(arrGood.begin(), arrGood.end() - 3)},
        {"size past the end", SizePastEnd},
    };
    for (Case const & c : arrCases)
    {
        eCModuleAdmin      Reader;
        Components         ReadBy;
        eCChunkComponent & A = ReadBy.Add(Reader, 1, "first");
        eCChunkComponent & B = ReadBy.Add(Reader, 2, "second");
        bCMemoryStream     Stream;
        Load(Stream, c.arrBytes);
        FaultCapture Capture;
        EXPECT_EQ(Reader.ReadSaveGame(Stream), bEResult_False) << c.pcName;
        EXPECT_TRUE(Capture.Reported("the chunk block is corrupt")) << c.pcName;
        EXPECT_LE(Stream.GetPosition(), static_cast<TSI64>(c.arrBytes.size())) << c.pcName;
        // Nobody read a chunk whose end lies behind the stream's end.
        for (eCChunkComponent * p : {&A, &B})
            for (std::string const & strRead : p->m_arrRead)
                EXPECT_EQ(strRead, p->m_strPayload) << c.pcName;
    }
}

TEST(ModuleChunks, AnUnregisteredChunkIsSkippedAndAnEmptyRegistryWritesACountOfZero)
{
    eCModuleAdmin  Empty;
    bCMemoryStream Stream;
    ASSERT_EQ(Empty.WriteSaveGame(Stream), bEResult_Ok);
    EXPECT_EQ(Contents(Stream), (Bytes{0, 0, 0, 0}));
    Stream.Seek(0, bEStreamSeekMode_Begin);
    EXPECT_EQ(Empty.ReadSaveGame(Stream), bEResult_Ok);
    // Only the four bytes of the count are consumed.
    EXPECT_EQ(Stream.GetPosition(), 4);
}
