/*
 * Pins the byte layout in which an entity and its property sets are streamed, and how reading
 * copes with older, unknown and damaged data. SetRecord and Header build the expected bytes by
 * hand, without the engine's writer, so writer and reader are checked against the same independent
 * layout. NewWrittenEntity supplies the entity that the writing tests share, and Read feeds
 * hand-made bytes to an entity. Entities count references, so each test releases the ones it made,
 * and a memory stream that was just written must be set back to its start before it is read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/ts_faultcapture.h"
#include "engine/io/archivesystem/ts_archivefile.h"
#include "ts_scenetesting.h"
#include "winframe/ts_memorystream.h"

namespace
{
    using EntityStreamTest = SceneTest;

    // All eight bytes differ, so a time cut to 32 bits or stored in another byte order fails the
    // comparison.
    constexpr TSU64 g_u64Time = 0x01D5A1B2C3D4E5F6ULL;

    // The record of one property set, field by field: set version, the
    // accessor (u16 1, true), the object record (u16 1, true, class name,
    // u16 1, false, class version), the body (u16 201, u32 size, data) and
    // the end marker. The data of the test sets: their two streamed
    // properties, then the base's u16 2 and rendering bool.
    std::string SetRecord(std::string const & a_strClass, TSU16 a_u16SetVersion, TSU16 a_u16ClassVersion,
                          TSI32 a_iValue, std::string const & a_strText, bool a_bRendering,
                          TSU32 a_u32Marker = 0xDEADC0DE)
    {
        // The data is built ahead of the record because the record states the data's size in front
        // of it. That size is what lets a reader step over the data of a class it does not know.
        ByteBuilder Data;
        Data.U16(201).U32(2);
        Data.Str("Value").Str("long").U16(30).U32(4).U32(static_cast<TSU32>(a_iValue));
        // The stated size is two bytes more than the text: "ab" gives 4 and an empty text gives 2.
        Data.Str("Text").Str("bCString").U16(30).U32(2 + static_cast<TSU32>(a_strText.size())).Str(a_strText);
        Data.U16(2).Bool(a_bRendering);
        ByteBuilder Record;
        Record.U16(a_u16SetVersion).U16(1).Bool(true);
        Record.U16(1).Bool(true).Str(a_strClass).U16(1).Bool(false).U16(a_u16ClassVersion);
        Record.U16(201).U32(Data.Size()).Raw(Data.Get());
        // The marker lies outside the counted data, so a reader that skips the data by its size
        // still has the marker to check.
        Record.U32(a_u32Marker);
        return Record.Get();
    }

    // The values of one entity header. The defaults describe a plain entity in the newest version,
    // so a test sets only the fields in which its entity differs.
    struct SHeader
    {
        TSU16 u16Version    = 217;
        bool  bEnabled      = true;
        bool  bRendering    = false;
        bool  bLocalNode    = false;
        bool  bWorldNode    = false;
        bool  bWorldTree    = false;
        bool  bListeners    = false;
        bool  bPicking      = true;
        bool  bCollision    = true;
        TSU16 u16InsertType = 0;
        bool  bLocked       = false;
        bool  bIgnoreRange  = false;
        bool  bForceOutdoor = false;
        bool  bSaveGame     = true;
        bool  bLegacy       = true; // the value of every legacy bool
    };

    // The entity's part up to and including the count, as each version lays
    // it out.
    std::string Header(SHeader const & a_Header, TSU32 a_u32Count)
    {
        // The order of the appends is the order in the stream, so no condition can change places
        // with its neighbours. Versions 210 to 212 carry five legacy bools, 213 carries one and
        // later versions none. Version 212 is the overlap: it has all five legacy bools and
        // already the force-outdoor one. The second word stays 210 whatever the version.
        TSU16 const v = a_Header.u16Version;
        ByteBuilder B;
        B.U16(v).U16(210).Bool(a_Header.bEnabled).Bool(a_Header.bRendering).Bool(false);
        if (v >= 211)
            B.Bool(a_Header.bLocalNode).Bool(a_Header.bWorldNode).Bool(a_Header.bWorldTree);
        if (v <= 213)
            B.Bool(a_Header.bLegacy);
        B.Bool(a_Header.bListeners).Bool(a_Header.bPicking).Bool(a_Header.bCollision).U16(a_Header.u16InsertType);
        B.Bool(a_Header.bLocked);
        if (v <= 212)
            B.Bool(a_Header.bLegacy);
        B.Bool(a_Header.bIgnoreRange);
        if (v <= 212)
            B.Bool(a_Header.bLegacy);
        B.U64(g_u64Time);
        if (v <= 212)
            B.Bool(a_Header.bLegacy).Bool(a_Header.bLegacy);
        if (v >= 212)
            B.Bool(a_Header.bForceOutdoor);
        if (v >= 216)
            B.Bool(a_Header.bSaveGame);
        B.U32(a_u32Count);
        return B.Get();
    }

    TSBool Read(eCEntity & a_Entity, std::string const & a_strBytes, bCMemoryStream & a_Stream)
    {
        // The stream belongs to the caller, who can ask it after the read how many bytes are left
        // and whether it failed.
        g_FillStream(a_Stream, a_strBytes);
        return a_Entity.OnRead(a_Stream);
    }

    // An entity with a mesh set (persistable) and an NPC set that is not.
    eCTestEntity * NewWrittenEntity()
    {
        // The creation reference goes to the caller, who has to release the entity. Two of its
        // three sets reach a stream: the mesh with 7 and "ab", and the item with -1 and an empty
        // text.
        eCTestEntity * pEntity = new eCTestEntity("E");
        gCTestSet_PS * pMesh   = g_NewSet<gCTestSet_PS>("mesh");
        pMesh->m_iValue        = 7;
        pMesh->m_strText       = "ab";
        pMesh->EnableRendering(TSFalse);
        gCTestNpc_PS * pNpc   = g_NewSet<gCTestNpc_PS>("npc");
        pNpc->m_bPersistable  = TSFalse;
        gCTestItem_PS * pItem = g_NewSet<gCTestItem_PS>("item");
        pItem->m_iValue       = -1;
        // The element type is spelled out because a braced list of three different pointer types
        // has no single type to deduce.
        for (eCEntityPropertySet * pSet : std::initializer_list<eCEntityPropertySet *>{pMesh, pNpc, pItem})
        {
            pEntity->AddPropertySet(pSet);
            // The entity keeps the set alive from here on, so the creation reference is given back
            // at once.
            pSet->ReleaseReference();
        }
        pEntity->SetTime(g_u64Time);
        return pEntity;
    }
} // namespace

TEST_F(EntityStreamTest, TheWriterWritesVersion217FieldByField)
{
    eCTestEntity *  pEntity = NewWrittenEntity();
    // A reference, not a copy: the calls below change the entity's own flags.
    eSEntityFlags & Flags   = pEntity->GetEntityFlags();
    Flags.Set(eSEntityFlags::ms_u32RenderingEnabled, TSTrue);
    Flags.Set(eSEntityFlags::ms_u32WorldNodeBoundaryValid, TSTrue);
    Flags.Set(eSEntityFlags::ms_u32Locked, TSTrue);
    Flags.Set(eSEntityFlags::ms_u32IgnoreProcessingRange, TSTrue);
    Flags.Set(eSEntityFlags::ms_u32ForceOutdoor, TSTrue);
    Flags.Set(eSEntityFlags::ms_u32CollisionEnabled, TSFalse);
    Flags.Set(eSEntityFlags::ms_u32Frozen | eSEntityFlags::ms_u32Killed, TSTrue); // not streamed
    pEntity->SetInsertType(eCEntity::eEInsertType_Wall);

    // Only the fields changed above are named. Frozen and killed have no field at all, so a writer
    // that streamed them would produce bytes that differ from these.
    SHeader Expected;
    Expected.bRendering           = true;
    Expected.bWorldNode           = true;
    Expected.bCollision           = false;
    Expected.u16InsertType        = 4;
    Expected.bLocked              = true;
    Expected.bIgnoreRange         = true;
    Expected.bForceOutdoor        = true;
    // The count is 2 although the entity holds three sets, since the NPC set is not persistable.
    // The other two follow in the order they were added.
    std::string const strExpected = Header(Expected, 2) + SetRecord("gCTestSet_PS", 2, 2, 7, "ab", false) +
                                    SetRecord("gCTestItem_PS", 3, 3, -1, "", true);

    bCMemoryStream Stream;
    EXPECT_TRUE(pEntity->OnWrite(Stream));
    EXPECT_EQ(g_StreamBytes(Stream), strExpected);
    pEntity->ReleaseReference();
}

TEST_F(EntityStreamTest, WhatIsWrittenReadsBackIntoAnotherEntity)
{
    eCTestEntity * pSource = NewWrittenEntity();
    pSource->GetEntityFlags().Set(eSEntityFlags::ms_u32Locked | eSEntityFlags::ms_u32ForceOutdoor, TSTrue);
    pSource->SetInsertType(eCEntity::eEInsertType_Tree);
    bCMemoryStream Stream;
    ASSERT_TRUE(pSource->OnWrite(Stream));
    // Writing leaves the position behind the last byte; without this step the read would start at
    // the end and find nothing.
    Stream.SetPosition(0, bEStreamSeekMode_Begin);

    eCTestEntity * pTarget = new eCTestEntity("T");
    // The target starts with a set that the stream does not contain, which shows that reading
    // replaces the sets and does not add to them.
    gCTestNpc_PS * pOld    = g_NewSet<gCTestNpc_PS>("old");
    pTarget->AddPropertySet(pOld);
    pOld->ReleaseReference();
    EXPECT_TRUE(pTarget->OnRead(Stream));
    EXPECT_EQ(Stream.GetRemainingSize(), 0);
    // The whole flag word is compared, so a flag that the reader sets or loses on its own also
    // shows up here.
    EXPECT_EQ(pTarget->GetEntityFlags().m_u32Bits, pSource->GetEntityFlags().m_u32Bits);
    EXPECT_EQ(pTarget->GetDataChangedTimeStamp().GetDateTime(), g_u64Time);
    // The old set is gone; the persistable ones came back as they were.
    ASSERT_EQ(pTarget->GetPropertySetCount(), 2);
    auto * pMesh = static_cast<gCTestSet_PS *>(pTarget->GetPropertySet(eEPropertySetType_Mesh));
    ASSERT_NE(pMesh, nullptr);
    EXPECT_EQ(pMesh->GetClassName(), "gCTestSet_PS");
    EXPECT_EQ(pMesh->m_iValue, 7);
    EXPECT_EQ(pMesh->m_strText, "ab");
    EXPECT_FALSE(pMesh->IsRenderingEnabled());
    EXPECT_EQ(pMesh->GetEntity(), pTarget);
    EXPECT_EQ(pTarget->GetPropertySet(eEPropertySetType_Item)->GetClassName(), "gCTestItem_PS");
    pSource->ReleaseReference();
    pTarget->ReleaseReference();
}

// In an archive every class name is an index into the archive's own table:
// the archives below put the set classes at other indices (in one, 256
// apart), and each entity read from them, in turn, gets the classes and
// values written.
TEST_F(EntityStreamTest, EntitiesReadBackFromArchivesWhoseTablesOrderTheClassesApart)
{
    eCTestEntity * pSource = NewWrittenEntity();
    // Keeps an archive's stream together with the strings in front of its entities, because the
    // reading loop has to take off the same number of strings.
    struct SArchive
    {
        std::vector<std::string> m_arrFirst; // the strings written ahead of the entities
        CFXMemoryStream          m_Stream;
    };
    std::vector<std::string> arrApart = {"gCTestItem_PS"};
    // The fillers take the indices 1 to 255, so the item class is at 0 and the set class at 256.
    // Both have the same low byte, and an index cut to eight bits would mix them up.
    for (int i = 1; i < 256; ++i)
        arrApart.push_back("filler " + std::to_string(i));
    arrApart.push_back("gCTestSet_PS");
    SArchive arrArchives[4];
    arrArchives[0].m_arrFirst = {"gCTestItem_PS", "gCTestSet_PS"};
    arrArchives[1].m_arrFirst = {"gCTestSet_PS", "gCTestItem_PS"};
    // At the indices of the two classes, names no class has.
    arrArchives[2].m_arrFirst = {"gCTestNoSuch_PS", "gCTestNoOther_PS"};
    arrArchives[3].m_arrFirst = arrApart;
    for (SArchive & Archive : arrArchives)
    {
        eCArchiveFile Writer;
        ASSERT_TRUE(Writer.OpenFromStream(Archive.m_Stream, bEArchiveFileAccessMode_Write));
        for (std::string const & strFirst : Archive.m_arrFirst)
            Writer.Write(bCString(strFirst.c_str()));
        EXPECT_TRUE(pSource->OnWrite(Writer));
        // The entity goes in twice, so the second one is read when the table already knows its
        // names.
        EXPECT_TRUE(pSource->OnWrite(Writer));
        EXPECT_TRUE(Writer.Close());
    }

    // Each archive is read twice and never twice in a row. A class remembered by its index from
    // the archive before would give the wrong class in the next one.
    for (int iArchive : {0, 1, 2, 3, 0, 2, 3, 1})
    {
        SCOPED_TRACE(iArchive);
        SArchive &    Archive = arrArchives[iArchive];
        eCArchiveFile Reader;
        ASSERT_TRUE(Reader.OpenFromStream(Archive.m_Stream, bEArchiveFileAccessMode_Read));
        bCString strFirst;
        // The leading strings have to come off first, or the entity would be read from their
        // bytes.
        for (std::size_t i = 0; i < Archive.m_arrFirst.size(); ++i)
            Reader.Read(strFirst);
        for (int iEntity = 0; iEntity < 2; ++iEntity)
        {
            eCTestEntity * pTarget = new eCTestEntity("T");
            EXPECT_TRUE(pTarget->OnRead(Reader));
            EXPECT_EQ(pTarget->GetPropertySetCount(), 2);
            auto * pMesh = static_cast<gCTestSet_PS *>(pTarget->GetPropertySet(eEPropertySetType_Mesh));
            auto * pItem = static_cast<gCTestSet_PS *>(pTarget->GetPropertySet(eEPropertySetType_Item));
            ASSERT_NE(pMesh, nullptr);
            ASSERT_NE(pItem, nullptr);
            EXPECT_EQ(pMesh->GetClassName(), "gCTestSet_PS");
            EXPECT_EQ(pMesh->m_iValue, 7);
            EXPECT_EQ(pMesh->m_strText, "ab");
            EXPECT_EQ(pMesh->GetEntity(), pTarget);
            EXPECT_EQ(pItem->GetClassName(), "gCTestItem_PS");
            EXPECT_EQ(pItem->m_iValue, -1);
            EXPECT_EQ(pItem->GetEntity(), pTarget);
            pTarget->ReleaseReference();
        }
        EXPECT_FALSE(Reader.IsFailed());
    }
    pSource->ReleaseReference();
}

TEST_F(EntityStreamTest, OlderVersionsReadTheFieldsTheyHaveAndLeaveTheOthers)
{
    struct Case
    {
        // The version decides which of the masked bits the stream replaces. Boundary bits are read
        // from 211, force outdoor from 212, save-game from 216. Bit 9 ends set only for 217: up to
        // 216 it is clear after reading, although it was set before and the stream says true.
        TSU16 u16Version;
        TSU32 u32Expected; // bits 9, 14, 15, 16, 18 and 19 after reading
    };
    // Before reading: bits 9, 14, 15, 16 and 18 set, bit 19 clear. The
    // stream says: boundaries false, force outdoor false, ignore range true,
    // save-game true.
    TSU32 const u32Before = 0x200 | 0x4000 | 0x8000 | 0x10000 | 0x40000;
    TSU32 const u32Mask   = 0x200 | 0x4000 | 0x8000 | 0x10000 | 0x40000 | 0x80000;
    for (Case const & Test : {Case{210, 0x4000 | 0x8000 | 0x10000 | 0x40000}, Case{211, 0x40000}, Case{212, 0},
                              Case{213, 0}, Case{214, 0}, Case{215, 0}, Case{216, 0x80000}, Case{217, 0x80000 | 0x200}})
    {
        SCOPED_TRACE(Test.u16Version);
        eCTestEntity * pEntity              = new eCTestEntity("E");
        // Everything outside the mask starts as 0x184, and the masked bits take their opposite
        // start values, so a field that is read and a field that is left alone give different
        // results.
        pEntity->GetEntityFlags().m_u32Bits = (0x00080184 & ~u32Mask) | u32Before;
        SHeader Fields;
        Fields.u16Version    = Test.u16Version;
        Fields.bIgnoreRange  = true;
        Fields.bListeners    = true; // rebuilt from the sets, not read
        Fields.bLocked       = true;
        // Of 0xFFF3 the low four bits are 3, which the flag word keeps from bit 10 on, as the 3u
        // << 10 in the check below. The higher bits must not spill into the flags next to it.
        Fields.u16InsertType = 0xFFF3; // the low four bits count
        Fields.bRendering    = true;
        bCMemoryStream Stream;
        EXPECT_TRUE(Read(*pEntity, Header(Fields, 1) + SetRecord("gCTestSet_PS", 2, 2, 5, "x", true), Stream));
        // Nothing may be left over: a version whose layout is read one bool too short or too long
        // would miss the end of the record.
        EXPECT_EQ(Stream.GetRemainingSize(), 0);
        TSU32 const u32Bits = pEntity->GetEntityFlags().m_u32Bits;
        EXPECT_EQ(u32Bits & u32Mask, Test.u32Expected);
        EXPECT_EQ(u32Bits & ~u32Mask, 0x1u | 0x2u | 0x4u | 0x80u | 0x100u | (3u << 10));
        EXPECT_EQ(pEntity->GetDataChangedTimeStamp().GetDateTime(), g_u64Time);
        EXPECT_EQ(pEntity->GetPropertySetCount(), 1);
        pEntity->ReleaseReference();
    }
}

TEST_F(EntityStreamTest, RecordsOfUnknownClassesNewerVersionsAndOtherObjectsArePassedOver)
{
    // A record of a class this build lacks: the same bytes under another
    // name. The object and the set version of a newer class, and an object
    // that is no set.
    bCMemoryStream  NotASetStream;
    gCTestNotASet * pNotASet = static_cast<gCTestNotASet *>(gCTestNotASet::CreateObject());
    bCPropertyObjectTypeBase::WriteObject(NotASetStream, pNotASet);
    pNotASet->ReleaseReference();
    // WriteObject gives only the object record, so the set version, the accessor and the end
    // marker are put around it by hand.
    std::string const strCounted =
        ByteBuilder().U16(1).U16(1).Bool(true).Raw(g_StreamBytes(NotASetStream)).U32(0xDEADC0DE).Get();
    // The stream is used again, and without clearing it the second record would also contain the
    // first object.
    NotASetStream.Clear();
    // An object that counts no references is deleted.
    bCObjectBase * pPlain = bCObjectBase::CreateObject();
    bCPropertyObjectTypeBase::WriteObject(NotASetStream, pPlain);
    delete pPlain;
    std::string const strNotASet =
        ByteBuilder().U16(1).U16(1).Bool(true).Raw(g_StreamBytes(NotASetStream)).U32(0xDEADC0DE).Get();

    // Seven records: an object that is no set, an unknown class, an item whose set version 4 is
    // above the 3 that this build writes, the plain object, an accessor without an object, the NPC
    // and its twin. The good ones come last, so they are reached only if each record before them
    // is passed over to its exact end.
    std::string const strStream =
        Header(SHeader(), 7) + strCounted + SetRecord("gCTestGone_PS", 2, 2, 1, "gone", true) +
        SetRecord("gCTestItem_PS", 4, 3, 2, "newer", true) + strNotASet +
        ByteBuilder().U16(2).U16(1).Bool(false).U32(0xDEADC0DE).Get() +
        SetRecord("gCTestNpc_PS", 2, 2, 3, "npc", true) + SetRecord("gCTestTwin_PS", 2, 2, 4, "twin", true);
    eCTestEntity * pEntity = new eCTestEntity("E");
    bCMemoryStream Stream;
    FaultCapture   Capture;
    EXPECT_TRUE(Read(*pEntity, strStream, Stream));
    EXPECT_EQ(Stream.GetRemainingSize(), 0);
    // The twin is a second set of the NPC's type: left out, and said so.
    EXPECT_TRUE(Capture.Reported("a second propertyset of type 30 (gCTestTwin_PS)"));
    ASSERT_EQ(pEntity->GetPropertySetCount(), 1);
    EXPECT_EQ(pEntity->GetPropertySetAt(0)->GetClassName(), "gCTestNpc_PS");
    // The value 3 is the NPC's; 4 would mean that the twin had taken its place.
    EXPECT_EQ(static_cast<gCTestSet_PS *>(pEntity->GetPropertySetAt(0))->m_iValue, 3);
    pEntity->ReleaseReference();
}

TEST_F(EntityStreamTest, BadDataFailsWithAReportAndNeverEndsTheProgram)
{
    std::string const strMesh = SetRecord("gCTestSet_PS", 2, 2, 1, "m", true);
    struct Case
    {
        char const * pcName;
        std::string  strBytes;
        char const * pcReport;
    };
    SHeader Old;
    Old.u16Version = 209;
    SHeader Newer;
    Newer.u16Version = 218;
    // The texts are the parts of the report that must appear. In the marker text the hex escape
    // ends at the t, which is no hex digit. The short record case has a complete first record and
    // 20 bytes of a second one.
    for (Case const & Test : {
             Case{"version 209", Header(Old, 0), "eCEntity::OnRead: fatal error: internal fileversion must be >= 210"},
             Case{"version 218", Header(Newer, 0), "newer than this build reads"},
             Case{"wrong end marker", Header(SHeader(), 1) + SetRecord("gCTestSet_PS", 2, 2, 1, "m", true, 0xDEADBEEF),
                  "eCEntity::OnRead - illegal block detected. Can\xB4t read propertyset 'gCTestSet_PS' of entity. End "
                  "block isn't correct !"},
             Case{"count beyond the bytes", Header(SHeader(), 1000) + strMesh,
                  "1000 propertyset records cannot be in the"},
             Case{"short record", Header(SHeader(), 2) + strMesh + strMesh.substr(0, 20),
                  "the entity record ends inside propertyset"},
             Case{"short header", Header(SHeader(), 0).substr(0, 9), "the entity record ends inside its flags"},
         })
    {
        SCOPED_TRACE(Test.pcName);
        eCTestEntity * pEntity = new eCTestEntity("E");
        bCMemoryStream Stream;
        FaultCapture   Capture;
        EXPECT_FALSE(Read(*pEntity, Test.strBytes, Stream));
        EXPECT_TRUE(Stream.IsFailed());
        EXPECT_TRUE(Capture.Reported(Test.pcReport)) << g_strReport;
        // No set remains, not even the complete one read before the damaged record: a failed read
        // does not leave a half-filled entity.
        EXPECT_EQ(pEntity->GetPropertySetCount(), 0);
        pEntity->ReleaseReference();
    }
}

TEST_F(EntityStreamTest, EveryShortenedStreamFailsAndACountWithTheTopBitReadsNoRecord)
{
    eCTestEntity * pSource = NewWrittenEntity();
    bCMemoryStream Written;
    ASSERT_TRUE(pSource->OnWrite(Written));
    pSource->ReleaseReference();
    std::string const strFull = g_StreamBytes(Written);
    // The lengths run from the empty stream to one byte less than the full one, so the cut falls
    // once at each place, also inside the last end marker.
    for (std::size_t uLength = 0; uLength < strFull.size(); ++uLength)
    {
        eCTestEntity * pEntity = new eCTestEntity("E");
        bCMemoryStream Stream;
        FaultCapture   Capture;
        EXPECT_FALSE(Read(*pEntity, strFull.substr(0, uLength), Stream)) << uLength << " bytes";
        pEntity->ReleaseReference();
    }

    // The count is signed: with the top bit set no record is read.
    eCTestEntity * pEntity = new eCTestEntity("E");
    bCMemoryStream Stream;
    // As a signed number 0x80000001 is -2147483647. Taken as unsigned it would be over two billion
    // records, and the read would fail as it does for 1000 records without their bytes.
    EXPECT_TRUE(Read(*pEntity, Header(SHeader(), 0x80000001u), Stream));
    EXPECT_EQ(pEntity->GetPropertySetCount(), 0);
    pEntity->ReleaseReference();
}
