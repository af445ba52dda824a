/*
 * Checks that a dynamic entity's save data survives the trip through a memory stream and that
 * damaged or foreign data is turned down. A test equips an entity with probe components, turns it
 * into bytes with SaveData or builds the bytes by hand with ByteBuilder, and feeds them through
 * ReadData to a second entity whose place and probe values it then compares. The bytes hold a
 * version, a moved flag, the place if that flag is set, a block count and the component blocks.
 * Entities are reference counted, so a test releases what it created once the comparisons are
 * done.
 */
#include <gtest/gtest.h>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/ts_faultcapture.h"
#include "ts_geometrytesting.h"

namespace
{
    using SaveGameTest = DynamicTest;

    // A dynamic entity whose data-changed time a test sets.
    class eCStampedEntity : public eCDynamicEntity
    {
    public:
        using eCEntity::SetDataChangedTimeStamp;
    };

    // The caller owns the creation reference and has to release it. The derived type is needed
    // where a test sets the data-changed time before a read, because it makes that setter public.
    eCStampedEntity * NewStamped()
    {
        eCStampedEntity * const pEntity = new eCStampedEntity;
        pEntity->Create();
        return pEntity;
    }

    // A probe of the class and relevance with its save value.
    template <typename T>
    T * AddSaved(eCEntity & a_Entity, char const * a_pcLabel, eCEntityPropertySet::eEPSSaveGameRelevance a_enuRelevance,
                 TSI32 a_iValue)
    {
        T * const pSet       = DynamicTest::AttachProbe<T>(a_Entity, a_pcLabel);
        pSet->m_enuRelevance = a_enuRelevance;
        pSet->m_iSaveValue   = a_iValue;
        // Both values are set because the two ways of saving are checked through different fields:
        // a block of own data comes back in m_iSaveValue, a component stored as a whole object in
        // m_iValue.
        pSet->m_iValue       = a_iValue;
        return pSet;
    }

    std::string SaveData(eCDynamicEntity & a_Entity)
    {
        bCMemoryStream Stream;
        // EXPECT and not ASSERT, since a fatal gtest assertion cannot stand in a function that
        // returns a value. After a failed write the bytes written so far are still returned.
        EXPECT_EQ(a_Entity.WriteSaveGame(Stream), bEResult_Ok);
        return g_StreamBytes(Stream);
    }

    // Hands the result back unchecked, so that the tests of refused data can use it too. If asked
    // for, the count of unread bytes is stored whatever the result; 0 means the read ended exactly
    // at the end of the data.
    bEResult ReadData(eCDynamicEntity & a_Entity, std::string const & a_strBytes, TSI64 * a_pRemaining = nullptr)
    {
        bCMemoryStream Stream;
        g_FillStream(Stream, a_strBytes);
        bEResult const enuResult = a_Entity.ReadSaveGame(Stream);
        if (a_pRemaining)
            *a_pRemaining = Stream.GetRemainingSize();
        return enuResult;
    }

    // A probe's data block: u16 class version (2, the base's), u8 type, u32 size, then the
    // probe's body (u16 7, i32 value, extra bytes).
    ByteBuilder & ProbeBlock(ByteBuilder & a_Bytes, TSU8 a_u8Type, TSI32 a_iValue, TSU32 a_u32Extra = 0)
    {
        // The size counts the body alone, not the 7 bytes of version, type and size before it. The
        // body is 2 + 4 bytes plus the extra ones, so 3 extra bytes give a stored size of 9.
        a_Bytes.U16(2).U8(a_u8Type).U32(6 + a_u32Extra).U16(7).U32(static_cast<TSU32>(a_iValue));
        // Filler that a probe does not read by itself, which makes the block longer than what its
        // component consumes.
        for (TSU32 i = 0; i < a_u32Extra; ++i)
            a_Bytes.U8(0xEE);
        return a_Bytes;
    }
} // namespace

TEST_F(SaveGameTest, AnUnmovedEntityWritesNoPlaceAndKeepsItsOwnWhenRead)
{
    eCDynamicEntity * pEntity = NewEntity();
    AddSaved<gCProbe_PS>(*pEntity, "data", eCEntityPropertySet::eEPSSaveGameRelevance_Data, 41);
    AddSaved<gCProbeItem_PS>(*pEntity, "none", eCEntityPropertySet::eEPSSaveGameRelevance_None, 0);
    gCProbeParty_PS * pTransient =
        AddSaved<gCProbeParty_PS>(*pEntity, "transient", eCEntityPropertySet::eEPSSaveGameRelevance_Data, 0);
    // Its relevance alone would give it a block; not being persistable has to keep it out.
    // Together with the set of relevance None this leaves one block of the three components.
    pTransient->m_bPersistable = TSFalse;
    ASSERT_FALSE(pEntity->IsTransformChanged());

    // The whole output is 17 bytes: 2 for the version, 1 for the flag, 1 for the count and 13 for
    // the block. The comparison is exact, so a change of the format shows up here first.
    ByteBuilder Expected;
    Expected.U16(214).Bool(false).U8(1);
    ProbeBlock(Expected, 30, 41);
    EXPECT_EQ(SaveData(*pEntity), Expected.Get());

    eCDynamicEntity * pLoaded = NewEntity();
    // The place is set before the read to show that data without a place leaves it alone. The
    // entity still counts as unmoved afterwards, as the stored flag says.
    pLoaded->SetLocalMatrix(g_Translation(1, 2, 3));
    gCProbe_PS * pData = AddSaved<gCProbe_PS>(*pLoaded, "data", eCEntityPropertySet::eEPSSaveGameRelevance_Data, 0);
    // Starts at -1, so that a count that was not filled in cannot pass for the expected 0.
    TSI64        i64Remaining = -1;
    EXPECT_EQ(ReadData(*pLoaded, Expected.Get(), &i64Remaining), bEResult_Ok);
    EXPECT_EQ(i64Remaining, 0);
    EXPECT_EQ(pData->m_iSaveValue, 41);
    EXPECT_EQ(pLoaded->GetLocalMatrix().GetTranslation(), bCVector(1, 2, 3));
    EXPECT_FALSE(pLoaded->IsTransformChanged());
    pEntity->ReleaseReference();
    pLoaded->ReleaseReference();
}

TEST_F(SaveGameTest, AMovedEntityCarriesItsMatricesBoxesAndSpheres)
{
    eCDynamicEntity * pParent = NewEntity();
    eCDynamicEntity * pEntity = NewEntity();
    pParent->SetLocalMatrix(g_Translation(100, 0, 0));
    pParent->AttachChild(pEntity);
    // The parent holds the child from here on, so the creation reference can go. Releasing the
    // parent at the end therefore ends the child as well, and pEntity must not be used after that.
    pEntity->ReleaseReference();
    pEntity->SetLocalNodeBoundary(g_Box(-1, -2, -3, 1, 2, 3));
    pEntity->SetLocalMatrix(g_Translation(0, 50, 0));
    ASSERT_TRUE(pEntity->IsTransformChanged());
    std::string const strData = SaveData(*pEntity);
    // Version, flag, two matrices, three boxes, two spheres, no blocks.
    EXPECT_EQ(strData.size(), 2u + 1 + 2 * 64 + 3 * 24 + 2 * 16 + 1);

    eCStampedEntity * pLoaded = NewStamped();
    // Reading a place must not count as a change of data: the time set here has to be the same
    // after the read.
    pLoaded->SetDataChangedTimeStamp(bCDateTime(TSU64(1234567)));
    EXPECT_EQ(ReadData(*pLoaded, strData), bEResult_Ok);
    EXPECT_TRUE(pLoaded->IsTransformChanged());
    EXPECT_EQ(pLoaded->GetLocalMatrix().GetTranslation(), bCVector(0, 50, 0));
    // The loaded entity has no parent, so the 100 in x can only come from the stored world matrix,
    // not from a calculation. The world node box fits it: the local minimum (-1, -2, -3) moved by
    // (100, 50, 0) is (99, 48, -3).
    EXPECT_EQ(pLoaded->GetWorldMatrix().GetTranslation(), bCVector(100, 50, 0));
    EXPECT_EQ(pLoaded->GetWorldNodeBoundary().GetMin(), bCVector(99, 48, -3));
    EXPECT_EQ(pLoaded->GetLocalNodeBoundary().GetMax(), bCVector(1, 2, 3));
    EXPECT_EQ(pLoaded->GetWorldTreeBoundary().GetMax(), pEntity->GetWorldTreeBoundary().GetMax());
    EXPECT_EQ(pLoaded->GetWorldTreeSphere().GetRadius(), pEntity->GetWorldTreeSphere().GetRadius());
    EXPECT_EQ(pLoaded->GetWorldNodeSphere().GetPosition(), pEntity->GetWorldNodeSphere().GetPosition());
    EXPECT_EQ(pLoaded->GetDataChangedTimeStamp(), bCDateTime(TSU64(1234567)));
    pLoaded->ReleaseReference();
    pParent->ReleaseReference();
}

TEST_F(SaveGameTest, AWholeComponentIsReplacedAndOwnDataUpdatedThenEachIsToldInThatOrder)
{
    eCDynamicEntity * pEntity = NewEntity();
    AddSaved<gCProbe_PS>(*pEntity, "data", eCEntityPropertySet::eEPSSaveGameRelevance_Data, 5);
    AddSaved<gCProbeItem_PS>(*pEntity, "whole", eCEntityPropertySet::eEPSSaveGameRelevance_Object, 77);
    std::string const strData = SaveData(*pEntity);

    eCStampedEntity * pLoaded = NewStamped();
    gCProbe_PS *     pData = AddSaved<gCProbe_PS>(*pLoaded, "data", eCEntityPropertySet::eEPSSaveGameRelevance_Data, 0);
    gCProbeItem_PS * pOld =
        AddSaved<gCProbeItem_PS>(*pLoaded, "old", eCEntityPropertySet::eEPSSaveGameRelevance_Object, 0);
    pLoaded->SetDataChangedTimeStamp(bCDateTime(TSU64(99)));
    // Attaching the probes may log as well; from here on the log belongs to the read.
    g_SceneLog().clear();
    EXPECT_EQ(ReadData(*pLoaded, strData), bEResult_Ok);

    gCProbeItem_PS * pNew = static_cast<gCProbeItem_PS *>(pLoaded->GetPropertySet(eEPropertySetType_Item));
    ASSERT_NE(pNew, nullptr);
    // pOld serves as an address only. Once replaced, the component may no longer exist, so its
    // fields must not be read here.
    EXPECT_NE(pNew, pOld) << "the stored object replaces the component";
    EXPECT_EQ(pNew->m_iValue, 77);
    EXPECT_EQ(pData->m_iSaveValue, 5);
    EXPECT_EQ(pLoaded->GetDataChangedTimeStamp(), bCDateTime(TSU64(99)));
    // The order is the point: the data is read, then the new object gets its own call, and the
    // components kept are told last, when the entity is complete. The middle line says "probe",
    // not the "whole" or "old" given as labels above.
    std::vector<std::string> const arrExpected = {"data:ReadSaveGame 5", "probe:OnPostRead",
                                                  "data:OnSaveGameEntityPostRead"};
    std::vector<std::string>       arrSeen;
    // Keeps just the lines of the reading calls, so that other hooks a component logs do not
    // disturb the comparison of the order.
    for (std::string const & strLine : g_SceneLog())
        if (strLine.find("ReadSaveGame") != std::string::npos || strLine.find("PostRead") != std::string::npos)
            arrSeen.push_back(strLine);
    EXPECT_EQ(arrSeen, arrExpected);
    pEntity->ReleaseReference();
    pLoaded->ReleaseReference();
}

TEST_F(SaveGameTest, EveryBlockIsLeftAtItsStoredSizeWhateverItsComponentRead)
{
    // Blocks: a type the entity lacks (39), a component reading 3 bytes
    // less than stored, one reading 5 bytes more, and a last one.
    ByteBuilder Bytes;
    Bytes.U16(214).Bool(false).U8(4);
    // Stored size 6 + 9 = 15. With no component of that type to read it, the entity has to step
    // over all 15 bytes to find the next block header.
    ProbeBlock(Bytes, 39, 1, 9);
    ProbeBlock(Bytes, 30, 2, 3);
    ProbeBlock(Bytes, 64, 3, 0);
    Bytes.U16(1).U8(18).U32(6).U16(7).U32(4); // a type of no component here

    eCDynamicEntity * pLoaded = NewEntity();
    gCProbe_PS * pShort = AddSaved<gCProbe_PS>(*pLoaded, "short", eCEntityPropertySet::eEPSSaveGameRelevance_Data, 0);
    gCProbeParty_PS * pLong =
        AddSaved<gCProbeParty_PS>(*pLoaded, "long", eCEntityPropertySet::eEPSSaveGameRelevance_Data, 0);
    // The probe asks for 5 bytes beyond the 6 of its block but gets none of them: the report below
    // counts 6 of 6. Otherwise it would eat into the header of the last block and the block after
    // it would be misread.
    pLong->m_iReadExtra = 5;
    FaultCapture Capture;
    TSI64        i64Remaining = -1;
    EXPECT_EQ(ReadData(*pLoaded, Bytes.Get(), &i64Remaining), bEResult_Ok);
    EXPECT_EQ(i64Remaining, 0);
    EXPECT_EQ(pShort->m_iSaveValue, 2);
    EXPECT_EQ(pLong->m_iSaveValue, 3);
    // Both faulty components are named; the skipped block is not a fault.
    EXPECT_TRUE(Capture.Reported("read 6 of the 9 bytes"));
    EXPECT_TRUE(Capture.Reported("gCProbeParty_PS of entity '' read 6 of the 6 bytes"));
    pLoaded->ReleaseReference();
}

TEST_F(SaveGameTest, AnotherVersionIsRefusedWithResultFourAndChangesNothing)
{
    eCDynamicEntity * pLoaded = NewEntity();
    pLoaded->SetLocalMatrix(g_Translation(7, 0, 0));
    gCProbe_PS * pData = AddSaved<gCProbe_PS>(*pLoaded, "data", eCEntityPropertySet::eEPSSaveGameRelevance_Data, 1);
    ByteBuilder  Bytes;
    // Apart from the version the data is well formed, with a full place of 232 zero bytes and a
    // probe block. Were it read regardless, the translation would become 0 and the probe's value
    // 9, which the checks at the end would notice.
    Bytes.U16(213).Bool(true);
    Bytes.Raw(std::string(64 * 2 + 24 * 3 + 16 * 2, '\0')).U8(1);
    ProbeBlock(Bytes, 30, 9);
    FaultCapture Capture;
    EXPECT_EQ(static_cast<TSI32>(ReadData(*pLoaded, Bytes.Get())), 4);
    EXPECT_TRUE(Capture.Reported("eCDynamicEntity::ReadSaveGame - Savegame version"));
    EXPECT_EQ(pLoaded->GetLocalMatrix().GetTranslation(), bCVector(7, 0, 0));
    EXPECT_EQ(pData->m_iSaveValue, 1);
    pLoaded->ReleaseReference();
}

TEST_F(SaveGameTest, DamagedSaveDataFailsWithAReportAndNeverReadsPastItsEnd)
{
    eCDynamicEntity * pEntity = NewEntity();
    AddSaved<gCProbe_PS>(*pEntity, "data", eCEntityPropertySet::eEPSSaveGameRelevance_Data, 5);
    pEntity->SetLocalMatrix(g_Translation(1, 0, 0));
    std::string const strData = SaveData(*pEntity);
    // The first cut leaves 37 bytes of the first matrix, the second takes 2 of the 4 value bytes
    // at the very end, and the third announces a huge block with 2 bytes behind it. The last case
    // has its full length of 236 bytes and is bad in its numbers only.
    struct SCase
    {
        char const * m_pcName;
        std::string  m_strBytes;
    } const arrCases[] = {
        {"cut inside the place", strData.substr(0, 40)},
        {"cut inside a block", strData.substr(0, strData.size() - 2)},
        {"a block claiming more than is left",
         ByteBuilder().U16(214).Bool(false).U8(1).U16(1).U8(30).U32(0x7FFFFFFF).U16(7).Get()},
        // NaN in the world matrix and in the world tree box.
        {"a NaN matrix", ByteBuilder()
                             .U16(214)
                             .Bool(true)
                             .U32(0x7FC00000)
                             .Raw(std::string(60 + 64, '\0'))
                             .U32(0x7F800000)
                             .Raw(std::string(20 + 2 * 24 + 2 * 16, '\0'))
                             .U8(0)
                             .Get()},
    };
    for (SCase const & Case : arrCases)
    {
        FaultCapture      Capture;
        eCDynamicEntity * pLoaded = NewEntity();
        gCProbe_PS * pData = AddSaved<gCProbe_PS>(*pLoaded, "data", eCEntityPropertySet::eEPSSaveGameRelevance_Data, 0);
        bEResult const enuResult = ReadData(*pLoaded, Case.m_strBytes);
        EXPECT_FALSE(g_strReport.empty()) << Case.m_pcName;
        // Bad numbers are handled unlike bad lengths: the read goes on and succeeds, but the
        // matrix is replaced by the identity and the box is left invalid. The report is still
        // expected, as in the other cases.
        if (std::string(Case.m_pcName) == "a NaN matrix")
        {
            EXPECT_EQ(enuResult, bEResult_Ok);
            EXPECT_TRUE(pLoaded->GetWorldMatrix().IsIdentity());
            EXPECT_FALSE(pLoaded->GetWorldTreeBoundary().IsValid());
        }
        else
        {
            EXPECT_NE(enuResult, bEResult_Ok) << Case.m_pcName;
            // The probe starts at 0 and the source stored 5, so a 5 here would mean that a value
            // from a block that failed was taken over.
            EXPECT_NE(pData->m_iSaveValue, 5) << Case.m_pcName;
        }
        pLoaded->ReleaseReference();
    }
    pEntity->ReleaseReference();
}
