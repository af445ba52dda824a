/*
 * Tests a quest on its own, without a manager: its declared properties and defaults, its actors'
 * overlays, and the forms in which it is stored. Those are the versioned class block, the compiled
 * form, the raw XML form and the runtime record that carries progress. The record tests build
 * their bytes by hand with SQuestRecord, so writer and reader are held against a fixed layout and
 * not just against each other. Streams are sought back to the start before what was written is
 * read.
 */
#include <gtest/gtest.h>

#include <string>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "bedrock/ts_faultcapture.h"
#include "game/quests/ts_quest.h"
#include "game/quests/ts_questactor.h"

namespace
{
    // A quest as the library makes it, released with the test.
    struct SQuestQuestTest
    {
        // CreateObject hands over one reference, which the destructor gives back. The title is
        // what GetName returns, and it also appears in the fault texts that the damaged record
        // test looks for.
        SQuestQuestTest() : p(static_cast<gCQuest *>(gCQuest::CreateObject())) { p->SetFileTitleA(bCString("Q1")); }
        ~SQuestQuestTest() { p->ReleaseReference(); }
        // A copy would release the same single reference a second time, so copying is ruled out.
        SQuestQuestTest(SQuestQuestTest const &)             = delete;
        SQuestQuestTest & operator=(SQuestQuestTest const &) = delete;
        gCQuest *         operator->() const { return p; }
        gCQuest *         p;
    };

    // Returns the whole content, whatever the position was, and moves the position on the way; a
    // caller that reads the stream afterwards must seek first. The string is built with an
    // explicit size, so zero bytes inside the data are kept. An empty stream gives an empty
    // string.
    std::string QuestStreamBytes(bCMemoryStream & a_Stream)
    {
        TSI64 const iSize = a_Stream.GetSize();
        a_Stream.Seek(0, bEStreamSeekMode_Begin);
        TSU8 const * pBytes = iSize > 0 ? a_Stream.GetBuffer(static_cast<TSU32>(iSize)) : nullptr;
        return pBytes ? std::string(reinterpret_cast<char const *>(pBytes), static_cast<std::size_t>(iSize))
                      : std::string();
    }

    // Leaves m_iBase at its default, which the runtime record test expects to be 0.
    void QuestAddDelivery(gCQuest & a_Quest, char const * a_pcEntity, TSU32 a_u32Amount, TSU32 a_u32Counter)
    {
        gCQuest::gSDeliveryEntity Entity;
        Entity.m_strEntity  = a_pcEntity;
        Entity.m_u32Amount  = a_u32Amount;
        Entity.m_u32Counter = a_u32Counter;
        a_Quest.AccessDeliveryEntities().Add(Entity);
    }
} // namespace

TEST(Quest, DeclaresItsThirtyPropertiesInOrderAndANewQuestRunsBetweenAnyChapters)
{
    struct SProperty
    {
        char const * pcName;
        char const * pcCategory;
        char const * pcDescription;
        bool         bReadOnly;
    };
    // The texts are compared character for character, so spelling and spacing count, down to the
    // trailing space in the category of WonQuestScript. The order of the rows is the order of
    // declaration.
    SProperty const arrExpected[] = {
        {"Type", "General", "The quest's type", false},
        {"FinishedQuests", "Dependencies", "Other quest's must be finished to make this available", false},
        {"LogTopic", "QuestLog", "The quest's log topic", false},
        {"LogText", "Intern", "", true},
        {"ExperiencePoints", "Reward", "XP's given if the quest succeed", false},
        {"ModifySkillsSuccess", "Reward", "The skills to modify if this quests succeeded", false},
        {"DeliveryEntities", "Dependencies", "The delivery entity", false},
        {"GuideWalkMode", "AI", "Walk mode when running quest to guide the player", false},
        {"DestinationEntity", "Dependencies", "The destination entity", false},
        {"RunningTimeYears", "Time", "The maximum years running this quest", false},
        {"RunningTimeDays", "Time", "The maximum years running this quest", false},
        {"RunningTimeHours", "Time", "The maximum years running this quest", false},
        {"LocationInfo", "Intern", "", false},
        {"Status", "Intern", "", true},
        {"RunningQuestScript", "Script proxy", "Calling script when quest is started", false},
        {"SucceededQuestScript", "Script proxy", "Calling script when quest is succeed", false},
        {"FailedQuestScript", "Script proxy", "Calling script when quest is failed", false},
        {"ObsoleteQuestScript", "Script proxy", "Calling script when quest is obsolet", false},
        {"CancelledQuestScript", "Script proxy", "Calling script when quest is cancelled", false},
        {"LostQuestScript", "Script proxy", "Calling script when quest is lost", false},
        {"WonQuestScript", "Script proxy ", "Calling script when quest is won", false},
        {"ActivationTime_Year", "Intern", "", true},
        {"ActivationTime_Day", "Intern", "", true},
        {"ActivationTime_Hour", "Intern", "", true},
        {"StartChapter", "Chapter", "The first chapter to run this quest", false},
        {"EndChapter", "Chapter", "The last chapter to run this quest", false},
        {"Silent", "Silent-Mode", "Mode for displaying messages on screen / in log", false},
        {"Actors", "Map Information", "List of all entities which should be shown on a map.", false},
        {"OverlayClient", "Map Information", "overlay image for all actors of type client.", false},
        {"OverlayTarget", "Map Information", "overlay image for all actors of type target.", false},
    };
    bCPropertyObjectTypeBase const & Type   = gCQuest::GetThisType();
    TSI32 const                      iCount = static_cast<TSI32>(std::size(arrExpected));
    // Fatal, because the loop below indexes the type by row number.
    ASSERT_EQ(Type.GetPropertyTypeCount(), iCount);
    for (TSI32 i = 0; i < iCount; ++i)
    {
        bCPropertyTypeBase const & Property = Type.GetPropertyType(i);
        EXPECT_STREQ(Property.GetPropertyName().GetText(), arrExpected[i].pcName) << i;
        EXPECT_STREQ(Property.GetPropertyCategory().GetText(), arrExpected[i].pcCategory) << i;
        EXPECT_STREQ(Property.GetPropertyDescription().GetText(), arrExpected[i].pcDescription) << i;
        EXPECT_EQ(Property.IsReadOnly() != 0, arrExpected[i].bReadOnly) << i;
    }

    SQuestQuestTest Quest;
    // The same number opens the class block and the runtime record in the tests below; raising it
    // changes the bytes they expect.
    EXPECT_EQ(Quest->GetVersion(), 5);
    EXPECT_EQ(Quest->GetType().GetValue(), gEQuestType_HasItems);
    EXPECT_EQ(Quest->GetStatus().GetValue(), gEQuestStatus_Open);
    EXPECT_EQ(Quest->GetGuideWalkMode().GetValue(), gEWalkMode_Run);
    EXPECT_EQ(Quest->GetLocationInfo().GetValue(), gEInfoLocation_Main);
    // -1 stands for no limit, so a new quest is bound to no chapter.
    EXPECT_EQ(Quest->GetStartChapter(), -1);
    EXPECT_EQ(Quest->GetEndChapter(), -1);
    EXPECT_FALSE(Quest->GetSilent());
    EXPECT_STREQ(Quest->GetOverlayClient().GetName().GetText(), "map_overlay_client_default");
    EXPECT_STREQ(Quest->GetOverlayTarget().GetName().GetText(), "map_overlay_target_default");
    EXPECT_STREQ(Quest->GetRawExt().GetText(), ".xqst");
    EXPECT_STREQ(Quest->GetRawPath().GetText(), "#K4:/data/raw/quests/");
    EXPECT_STREQ(Quest->GetName().GetText(), "Q1");
    EXPECT_STREQ(Quest->GetIconName().GetText(), "gui_location_Main");
    // The icon name follows the location at the time of the call: the prefix "gui_location_" and
    // the location's name.
    Quest->SetLocationInfo(gEInfoLocation_Harbor);
    EXPECT_STREQ(Quest->GetIconName().GetText(), "gui_location_Harbor");

    // The table is indexed by the enum's value. Values 9 and 10 belong to no type and hold null,
    // so code that prints a name from it has to expect null between valid entries.
    EXPECT_STREQ(g_strQuestType[11], "Plunder");
    EXPECT_EQ(g_strQuestType[9], nullptr);
    EXPECT_EQ(g_strQuestType[10], nullptr);
    EXPECT_STREQ(g_strQuestStatus[gEQuestStatus_Won], "Won");
    EXPECT_STREQ(g_strQuestActor[gEQuestActor_Target], "Target");
}

// The overlays of the actors by type; an actor of no type has none.
TEST(Quest, AnActorShowsTheOverlayOfItsType)
{
    SQuestQuestTest Quest;
    Quest->AccessActors().Add(gCQuestActor(bCString("Smith"), gEQuestActor_Client));
    Quest->AccessActors().Add(gCQuestActor(bCString("Wolf"), gEQuestActor_Target));
    gCQuestActor Nobody;
    // -1 is neither client nor target, which makes this the actor without a type.
    Nobody.AccessActorType().SetValue(static_cast<gEQuestActor>(-1));
    Quest->AccessActors().Add(Nobody);
    EXPECT_STREQ(Quest->GetActorOverlay(0).GetText(), "map_overlay_client_default");
    EXPECT_STREQ(Quest->GetActorOverlay(1).GetText(), "map_overlay_target_default");
    EXPECT_STREQ(Quest->GetActorOverlay(2).GetText(), "");
    // Index 3 is one past the three actors; it gives an empty text like the actor without a type.
    EXPECT_STREQ(Quest->GetActorOverlay(3).GetText(), "");
    // Equality takes in the type as well as the name: the same Smith as a target differs from
    // Smith the client.
    EXPECT_TRUE(gCQuestActor(bCString("Smith"), gEQuestActor_Client) == Quest->GetActors()[0]);
    EXPECT_FALSE(gCQuestActor(bCString("Smith"), gEQuestActor_Target) == Quest->GetActors()[0]);
}

// The class block is u16 5; an older block of 2 carries the status and the
// activation time.
TEST(Quest, TheClassBlockIsItsVersionAndAnOlderBlockCarriesTheStatus)
{
    SQuestQuestTest Quest;
    bCMemoryStream  Own;
    EXPECT_TRUE(Quest->OnWrite(Own));
    // The length is given because the second byte is zero and would otherwise end the literal. The
    // low byte comes first, so 5 is stored as 05 00.
    EXPECT_EQ(QuestStreamBytes(Own), std::string("\x05\x00", 2));

    bCMemoryStream Old;
    Old.Write(static_cast<TSU16>(2));
    // Status, year, day and hour in the order the old block has them; 3 is the value of
    // gEQuestStatus_Failed.
    for (TSU32 u32Value : {3u, 1u, 20u, 7u})
        Old.Write(u32Value);
    Old.Seek(0, bEStreamSeekMode_Begin);
    EXPECT_TRUE(Quest->OnRead(Old));
    EXPECT_EQ(Quest->GetStatus().GetValue(), gEQuestStatus_Failed);
    EXPECT_EQ(Quest->GetActivationTime_Year(), 1u);
    EXPECT_EQ(Quest->GetActivationTime_Day(), 20u);
    EXPECT_EQ(Quest->GetActivationTime_Hour(), 7u);
    // The old block is 2 + 4 * 4 = 18 bytes long. Nothing may be left over, or whatever follows
    // the block in a larger stream would be read from the wrong place.
    EXPECT_EQ(Old.GetRemainingSize(), 0);
}

// The compiled form keeps the design data; the raw form keeps the delivery
// list as items whose value carries the entity and the amount.
TEST(Quest, TheCompiledAndTheRawFormKeepTheListsOfTheQuest)
{
    SQuestQuestTest Quest;
    Quest->SetType(gEQuestType_Kill);
    // The counter is set to 2, away from its default of 0, so that the compiled form, which keeps
    // it, can be told from the raw form, which doesn't.
    QuestAddDelivery(*Quest.p, "Wolf", 3, 2);
    QuestAddDelivery(*Quest.p, "player", 1, 0);
    Quest->AccessFinishedQuests().Add(bCString("Q0"));
    Quest->AccessModifySkillsSuccess().Add(gCModifySkill(gESkill_Stat_STR, 1, gESkillModifier_AddValue));
    Quest->AccessActors().Add(gCQuestActor(bCString("Wolf"), gEQuestActor_Target));
    Quest->SetLogTopic(gCQuestLocString(bCString("QUEST_Q1_TOPIC")));

    bCMemoryStream Stream;
    bCAccessorPropertyObject(static_cast<bCObjectBase *>(Quest.p)).Write(Stream);
    Stream.Seek(0, bEStreamSeekMode_Begin);
    // The loaded quest is a separate object with its own reference, released below once the
    // comparisons are done.
    gCQuest * pRead = gCQuest::LoadBinary(Stream);
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->GetType().GetValue(), gEQuestType_Kill);
    ASSERT_EQ(pRead->GetDeliveryEntities().GetCount(), 2);
    EXPECT_TRUE(pRead->GetDeliveryEntities()[0] == Quest->GetDeliveryEntities()[0]);
    EXPECT_EQ(pRead->GetDeliveryEntities()[0].m_u32Counter, 2u) << "the compiled form carries the counter";
    ASSERT_EQ(pRead->GetModifySkillsSuccess().GetCount(), 1);
    EXPECT_TRUE(pRead->GetModifySkillsSuccess()[0] == gCModifySkill(gESkill_Stat_STR, 1, gESkillModifier_AddValue));
    ASSERT_EQ(pRead->GetActors().GetCount(), 1);
    EXPECT_TRUE(pRead->GetActors()[0] == Quest->GetActors()[0]);
    EXPECT_STREQ(pRead->GetLogTopic().GetID().GetText(), "QUEST_Q1_TOPIC");
    pRead->ReleaseReference();

    bCXMLParserNode Node;
    ASSERT_TRUE(Quest->Serialize(&Node));
    bCXMLParserNode * pList = Node.GetChild(bCString("DeliveryEntities"));
    ASSERT_NE(pList, nullptr);
    ASSERT_EQ(pList->GetChildCount(), 2);
    // Each entry is an item node with a "Value" child, and that child holds the fields as
    // attributes. The first item is Wolf with amount 3, so the order of the list is kept.
    bCXMLParserNode * pValue = pList->GetFirstChild()->GetChild(bCString("Value"));
    ASSERT_NE(pValue, nullptr);
    bCString strText;
    EXPECT_TRUE(pValue->GetAttribute(bCString("Entity"), strText));
    EXPECT_STREQ(strText.GetText(), "Wolf");
    EXPECT_TRUE(pValue->GetAttribute(bCString("Amount"), strText));
    EXPECT_STREQ(strText.GetText(), "3");
    // An item without an entity, or with an amount that is no number, does
    // not read.
    bCXMLParserNode * pBad = pList->InsertChild();
    pBad->SetTag(bCString("Item"));
    bCXMLParserNode * pBadValue = pBad->InsertChild();
    pBadValue->SetTag(bCString("Value"));
    // The item is built like the written ones, with tag, value node and entity, so the amount
    // "many" is the one reason left for passing it over.
    pBadValue->SetAttribute(bCString("Entity"), "Bear");
    pBadValue->SetAttribute(bCString("Amount"), "many");

    SQuestQuestTest Raw;
    // The document as a whole still reads: the list has three items now, and the two good ones
    // arrive in their order.
    ASSERT_TRUE(Raw->Deserialize(&Node));
    ASSERT_EQ(Raw->GetDeliveryEntities().GetCount(), 2);
    EXPECT_STREQ(Raw->GetDeliveryEntities()[1].m_strEntity.GetText(), "player");
    EXPECT_EQ(Raw->GetDeliveryEntities()[0].m_u32Amount, 3u);
    EXPECT_EQ(Raw->GetDeliveryEntities()[0].m_u32Counter, 0u) << "the raw form has no counter";
    ASSERT_EQ(Raw->GetActors().GetCount(), 1);
    EXPECT_TRUE(Raw->GetActors()[0] == Quest->GetActors()[0]);
    ASSERT_EQ(Raw->GetModifySkillsSuccess().GetCount(), 1);
    ASSERT_EQ(Raw->GetFinishedQuests().GetCount(), 1);
    EXPECT_STREQ(Raw->GetFinishedQuests()[0].GetText(), "Q0");
}

namespace
{
    // A runtime record field by field: the fixed head, then the lists the
    // version has.
    struct SQuestRecord
    {
        bCMemoryStream Stream;
        // Writes the version, the status and the activation time as year 2, day 30 and hour 11.
        // That is 2 + 4 * 4 = 18 bytes, the same in every version the tests build.
        void           Head(TSU16 a_u16Version, TSU32 a_u32Status)
        {
            Stream.Write(a_u16Version);
            Stream.Write(a_u32Status);
            for (TSU32 u32Value : {2u, 30u, 11u})
                Stream.Write(u32Value);
        }
        // Writes a byte of 1, the count and the values, so {2, 1} takes 1 + 4 + 8 = 13 bytes. The
        // counters and the bases both have this shape. The casts matter here and in the other
        // writers, since the type of the argument decides how many bytes Write puts out.
        void U32List(std::initializer_list<TSU32> a_Values)
        {
            Stream.Write(static_cast<TSU8>(1));
            Stream.Write(static_cast<TSU32>(a_Values.size()));
            for (TSU32 u32Value : a_Values)
                Stream.Write(u32Value);
        }
        // Each entry opens with a 16-bit 1 of its own before the speaker and the text. The text
        // list of version 2 has neither that number nor a speaker, so it can't be built with this
        // function.
        void LogEntries(std::initializer_list<std::pair<char const *, char const *>> a_Entries)
        {
            Stream.Write(static_cast<TSU8>(1));
            Stream.Write(static_cast<TSU32>(a_Entries.size()));
            for (auto const & Entry : a_Entries)
            {
                Stream.Write(static_cast<TSU16>(1));
                Stream.Write(bCString(Entry.first));
                Stream.Write(bCString(Entry.second));
            }
        }
        // Unlike the other lists, this one has no leading byte, and its count is a signed 16-bit
        // number, which is why a negative count can occur at all.
        void Actors(std::initializer_list<std::pair<char const *, TSU32>> a_Actors)
        {
            Stream.Write(static_cast<TSI16>(a_Actors.size()));
            for (auto const & Actor : a_Actors)
            {
                Stream.Write(bCString(Actor.first));
                Stream.Write(Actor.second);
            }
        }
        // Returns the member itself, not a copy, so a test can look at Stream after the read for
        // failure and for bytes left over.
        bCMemoryStream & Rewound()
        {
            Stream.Seek(0, bEStreamSeekMode_Begin);
            return Stream;
        }
    };
} // namespace

// Compares the written bytes with a record built by hand, then reads them into a second quest. The
// record holds counters and bases but no entity names or amounts; they are matched to the delivery
// entities by position, so the reading quest must be given the same entities first.
TEST(Quest, TheRuntimeRecordIsWrittenFieldByField)
{
    SQuestQuestTest Quest;
    QuestAddDelivery(*Quest.p, "Wolf", 3, 2);
    QuestAddDelivery(*Quest.p, "Bear", 1, 1);
    // A negative base shows that the sign survives being stored as an unsigned 32-bit value.
    Quest->AccessDeliveryEntities()[0].m_iBase = -4;
    gCQuest::SLogEntry Entry;
    Entry.m_Speaker.SetID(bCString("FO_Smith"));
    Entry.m_Text.SetID(bCString("INFO_1"));
    Quest->AccessLogText().Add(Entry);
    Quest->AccessActors().Add(gCQuestActor(bCString("Smith"), gEQuestActor_Target));
    Quest->SetStatus(gEQuestStatus_Running);
    Quest->SetActivationTime_Year(2);
    Quest->SetActivationTime_Day(30);
    Quest->SetActivationTime_Hour(11);
    bCMemoryStream Written;
    EXPECT_EQ(Quest->WriteRuntimeData(Written), bEResult_Ok);

    SQuestRecord Expected;
    Expected.Head(5, gEQuestStatus_Running);
    // After the head come the counters, the log, the actors and last the bases. The order is
    // fixed, since nothing in the record names a list.
    Expected.U32List({2, 1});
    Expected.LogEntries({{"FO_Smith", "INFO_1"}});
    Expected.Actors({{"Smith", gEQuestActor_Target}});
    // -4 is stored as 0xFFFFFFFC; Bear's base was left alone and is written as 0.
    Expected.U32List({static_cast<TSU32>(-4), 0});
    EXPECT_EQ(QuestStreamBytes(Written), QuestStreamBytes(Expected.Stream));

    SQuestQuestTest Read;
    // The counters start at 0 here, so the 2 found below can only come from the record.
    QuestAddDelivery(*Read.p, "Wolf", 3, 0);
    QuestAddDelivery(*Read.p, "Bear", 1, 0);
    // Needed although the stream was just compared: QuestStreamBytes has moved the position.
    Written.Seek(0, bEStreamSeekMode_Begin);
    EXPECT_EQ(Read->ReadRuntimeData(Written), bEResult_Ok);
    EXPECT_EQ(Written.GetRemainingSize(), 0);
    EXPECT_EQ(Read->GetStatus().GetValue(), gEQuestStatus_Running);
    EXPECT_EQ(Read->GetActivationTime_Day(), 30u);
    EXPECT_EQ(Read->GetDeliveryEntities()[0].m_u32Counter, 2u);
    EXPECT_EQ(Read->GetDeliveryEntities()[0].m_iBase, -4);
    ASSERT_EQ(Read->GetLogText().GetCount(), 1);
    EXPECT_TRUE(Read->GetLogText()[0] == Entry);
    ASSERT_EQ(Read->GetActors().GetCount(), 1);
    EXPECT_TRUE(Read->GetActors()[0] == Quest->GetActors()[0]);
}

// Older records: version 1 keeps the log, 2 has texts without speakers, 3
// entries, 4 actors but no bases. Fewer values than entities keep the
// others; more are dropped.
TEST(Quest, OlderRuntimeRecordsReadTheirOwnLists)
{
    // An entry that is in the log before the read, to tell a log that was kept from one that was
    // replaced.
    gCQuest::SLogEntry Old;
    Old.m_Text.SetID(bCString("INFO_OLD"));
    struct SCase
    {
        TSU16 u16Version;
        int   iLog; // expected log count
        bool  bActors;
        TSI32 iBase0;
    };
    // Each version adds to the record before it. The log count of 1 means the old entry for
    // versions 0 and 1 but the new entry from 3 on, so the text is checked as well. The base stays
    // at its preset 9 until version 5 brings a 6. Version 6 is higher than the one written today
    // and is read like 5.
    for (SCase const & Case : {SCase{0, 1, false, 9}, SCase{1, 1, false, 9}, SCase{2, 2, false, 9},
                               SCase{3, 1, false, 9}, SCase{4, 1, true, 9}, SCase{5, 1, true, 6}, SCase{6, 1, true, 6}})
    {
        SQuestQuestTest Quest;
        QuestAddDelivery(*Quest.p, "Wolf", 3, 8);
        QuestAddDelivery(*Quest.p, "Bear", 2, 8);
        Quest->AccessDeliveryEntities()[0].m_iBase = 9;
        Quest->AccessLogText().Add(Old);
        SQuestRecord Record;
        Record.Head(Case.u16Version, gEQuestStatus_Success);
        // One counter for two entities: Wolf's goes from 8 to 1 and Bear's stays at 8.
        Record.U32List({1});
        if (Case.u16Version == 2)
        {
            // The log of version 2: the leading byte, a count of 2, then the bare texts.
            Record.Stream.Write(static_cast<TSU8>(1));
            Record.Stream.Write(static_cast<TSU32>(2));
            Record.Stream.Write(bCString("INFO_A"));
            Record.Stream.Write(bCString("INFO_B"));
        }
        if (Case.u16Version >= 3)
            Record.LogEntries({{"FO_Smith", "INFO_NEW"}});
        if (Case.u16Version >= 4)
            Record.Actors({{"Smith", gEQuestActor_Client}, {"Wolf", gEQuestActor_Target}});
        // Three bases for two entities. The 8 has no entity to go to but must still be consumed,
        // or the check for remaining bytes below would find 4.
        if (Case.u16Version >= 5)
            Record.U32List({6, 7, 8});
        EXPECT_EQ(Quest->ReadRuntimeData(Record.Rewound()), bEResult_Ok);
        EXPECT_FALSE(Record.Stream.IsFailed()) << Case.u16Version;
        EXPECT_EQ(Record.Stream.GetRemainingSize(), 0) << Case.u16Version;
        EXPECT_EQ(Quest->GetStatus().GetValue(), gEQuestStatus_Success) << Case.u16Version;
        EXPECT_EQ(Quest->GetDeliveryEntities()[0].m_u32Counter, 1u) << Case.u16Version;
        EXPECT_EQ(Quest->GetDeliveryEntities()[1].m_u32Counter, 8u) << "beyond the values read";
        EXPECT_EQ(Quest->GetDeliveryEntities()[0].m_iBase, Case.iBase0) << Case.u16Version;
        ASSERT_EQ(Quest->GetLogText().GetCount(), Case.iLog) << Case.u16Version;
        if (Case.u16Version == 2)
        {
            EXPECT_STREQ(Quest->GetLogText()[1].m_Text.GetID().GetText(), "INFO_B");
            EXPECT_STREQ(Quest->GetLogText()[1].m_Speaker.GetID().GetText(), "");
        }
        else if (Case.u16Version >= 3)
            EXPECT_STREQ(Quest->GetLogText()[0].m_Text.GetID().GetText(), "INFO_NEW");
        else
            EXPECT_TRUE(Quest->GetLogText()[0] == Old) << "version 1 keeps the log";
        // The actors come from the record alone, so versions below 4 leave the list empty.
        EXPECT_EQ(Quest->GetActors().GetCount(), Case.bActors ? 2 : 0) << Case.u16Version;
    }
}

// A count the bytes cannot hold fails the stream and keeps the run-time
// state; an unknown status and a negative actor count are reported.
TEST(Quest, ADamagedRuntimeRecordFailsAndKeepsTheStateBeforeIt)
{
    // The three records below are read into this one quest in turn, so each block starts from the
    // state that the one before it left.
    SQuestQuestTest Quest;
    QuestAddDelivery(*Quest.p, "Wolf", 3, 2);
    Quest->SetStatus(gEQuestStatus_Running);
    {
        SQuestRecord Record;
        Record.Head(5, gEQuestStatus_Won);
        Record.Stream.Write(static_cast<TSU8>(1));
        // 0x40000000 values of 4 bytes are 0x100000000 bytes, which is 0 in 32 bits. A size check
        // that multiplied in a TSU32 would let this count pass.
        Record.Stream.Write(static_cast<TSU32>(0x40000000));
        // The result is bEResult_Ok even for a damaged record; the failure shows only on the
        // stream, so a caller has to ask IsFailed.
        EXPECT_EQ(Quest->ReadRuntimeData(Record.Rewound()), bEResult_Ok);
        EXPECT_TRUE(Record.Stream.IsFailed());
        // The head with the status Won was read before the bad count was met. The status may
        // therefore be applied only after the rest of the record has been read.
        EXPECT_EQ(Quest->GetStatus().GetValue(), gEQuestStatus_Running);
        EXPECT_EQ(Quest->GetDeliveryEntities()[0].m_u32Counter, 2u);
    }
    {
        // A short record: the last list is cut.
        SQuestRecord Record;
        Record.Head(5, gEQuestStatus_Won);
        Record.U32List({1});
        Record.LogEntries({});
        Record.Actors({});
        // The leading byte announces the bases, but the count after it is missing. All that stands
        // before it is well formed, so even a fault at the very end must leave the status alone.
        Record.Stream.Write(static_cast<TSU8>(1));
        EXPECT_EQ(Quest->ReadRuntimeData(Record.Rewound()), bEResult_Ok);
        EXPECT_TRUE(Record.Stream.IsFailed());
        EXPECT_EQ(Quest->GetStatus().GetValue(), gEQuestStatus_Running);
    }
    // Stands before the read, so that it is there when the faults are reported.
    FaultCapture Faults;
    {
        SQuestRecord Record;
        // 9 is no known status. This is reported but, unlike a bad length, doesn't fail the
        // stream, and the value is taken over.
        Record.Head(5, 9);
        Record.U32List({});
        Record.LogEntries({});
        // Read as an unsigned number this would be 65533 actors. It counts as none, and the reader
        // goes on with the bases that follow.
        Record.Stream.Write(static_cast<TSI16>(-3));
        Record.U32List({});
        EXPECT_EQ(Quest->ReadRuntimeData(Record.Rewound()), bEResult_Ok);
        EXPECT_FALSE(Record.Stream.IsFailed());
        EXPECT_EQ(static_cast<TSI32>(Quest->GetStatus().GetValue()), 9) << "kept as read";
        EXPECT_EQ(Quest->GetActors().GetCount(), 0);
    }
    EXPECT_TRUE(Faults.Reported("Quest 'Q1': unknown status 9 in the runtime record"));
    EXPECT_TRUE(Faults.Reported("Quest 'Q1': negative actor count in the runtime record"));

    // Reset opens the quest again and clears its counts.
    Quest->AccessDeliveryEntities()[0].m_iBase = 5;
    Quest->Reset();
    EXPECT_EQ(Quest->GetStatus().GetValue(), gEQuestStatus_Open);
    // The counter was still 2 before the reset: the two failed records changed nothing and the
    // third had an empty counter list.
    EXPECT_EQ(Quest->GetDeliveryEntities()[0].m_u32Counter, 0u);
    EXPECT_EQ(Quest->GetDeliveryEntities()[0].m_iBase, 0);
}

// A stored quest with more delivery entities than a quest may hold is
// refused with a report; one at the limit reads.
TEST(Quest, AStoredQuestWithTooManyDeliveryEntitiesIsRefused)
{
    // Takes both sides of the limit: 65535 entities must load and 65536 must not.
    for (TSI32 iCount : {gCQuest::ms_iMaxDeliveryEntities, gCQuest::ms_iMaxDeliveryEntities + 1})
    {
        SQuestQuestTest Quest;
        // Adding through the array doesn't check the limit, so an oversized quest can be written;
        // the refusal comes when it is loaded.
        for (TSI32 i = 0; i < iCount; ++i)
            Quest->AccessDeliveryEntities().Add(gCQuest::gSDeliveryEntity());
        bCMemoryStream Stream;
        bCAccessorPropertyObject(static_cast<bCObjectBase *>(Quest.p)).Write(Stream);
        Stream.Seek(0, bEStreamSeekMode_Begin);
        // Made anew in each pass, so a report from one count can't be taken for the other's.
        FaultCapture Faults;
        gCQuest *    pRead     = gCQuest::LoadBinary(Stream);
        bool const   bAccepted = iCount <= gCQuest::ms_iMaxDeliveryEntities;
        EXPECT_EQ(pRead != nullptr, bAccepted) << iCount;
        EXPECT_EQ(Faults.Reported("more than 65535 delivery entities"), !bAccepted) << iCount;
        if (pRead)
        {
            EXPECT_EQ(pRead->GetDeliveryEntities().GetCount(), iCount);
            pRead->ReleaseReference();
        }
    }
}
