#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bedrock/container/map/ts_objmap.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "bedrock/ts_faultcapture.h"
#include "engine/app/ts_application.h"
#include "engine/components/physics/ts_rigidbodybase_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/core/ts_statistic.h"
#include "engine/io/physical/ts_locadmin2.h"
#include "engine/ts_loctesting.h"
#include "game/admin/ts_trace.h"
#include "game/effects/ts_effectmodule.h"
#include "game/effects/ts_effectsystem.h"
#include "game/hud/ts_hudmodule2.h"
#include "game/hud/ts_hudsystem2.h"
#include "game/hud/ts_picturestatic2.h"
#include "game/infos/ts_dialogdescription.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infocommand.h"
#include "game/infos/ts_infocommandaddlogtext.h"
#include "game/infos/ts_infocommandaddquestactor.h"
#include "game/infos/ts_infocommandcreateitem.h"
#include "game/infos/ts_infocommandend.h"
#include "game/infos/ts_infocommandfixcamera.h"
#include "game/infos/ts_infocommandflow.h"
#include "game/infos/ts_infocommandgive.h"
#include "game/infos/ts_infocommandgivexp.h"
#include "game/infos/ts_infocommandheal.h"
#include "game/infos/ts_infocommanditem.h"
#include "game/infos/ts_infocommandpermission.h"
#include "game/infos/ts_infocommandquest.h"
#include "game/infos/ts_infocommandremovenpcinfo.h"
#include "game/infos/ts_infocommandremovequestactor.h"
#include "game/infos/ts_infocommandroutine.h"
#include "game/infos/ts_infocommandruninfo.h"
#include "game/infos/ts_infocommandsay.h"
#include "game/infos/ts_infocommandscript.h"
#include "game/infos/ts_infocommandstarteffect.h"
#include "game/infos/ts_infocommandstarttutorial.h"
#include "game/infos/ts_infocommandteach.h"
#include "game/infos/ts_infocommandthink.h"
#include "game/infos/ts_infocommandtrade.h"
#include "game/infos/ts_infocommandvoiceline.h"
#include "game/infos/ts_infocommandworldstate.h"
#include "game/infos/ts_infocondition.h"
#include "game/infos/ts_infoconditioncanteachskill.h"
#include "game/infos/ts_infoconditionitemamount.h"
#include "game/infos/ts_infoconditionnpcstatus.h"
#include "game/infos/ts_infoconditionownerinarea.h"
#include "game/infos/ts_infoconditionownernearentity.h"
#include "game/infos/ts_infoconditionplayerknows.h"
#include "game/infos/ts_infoconditionplayernotknows.h"
#include "game/infos/ts_infoconditionqueststatus.h"
#include "game/infos/ts_infoconditionscript.h"
#include "game/infos/ts_infoconditionskillvalue.h"
#include "game/infos/ts_infoconditionteachenabled.h"
#include "game/infos/ts_infolocstring.h"
#include "game/infos/ts_infomodule.h"
#include "game/infos/ts_infopropertyconverters.h"
#include "game/infos/ts_infosystem.h"
#include "game/infos/ts_npcinfo.h"
#include "game/infos/ts_runtimeinfo.h"
#include "game/infos/ts_svmadmin.h"
#include "game/interaction/ts_clock_ps.h"
#include "game/interaction/ts_dialog_ps.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/interaction/ts_lock_ps.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_party_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/npc/ts_skills_ps.h"
#include "game/quests/ts_quest.h"
#include "game/quests/ts_questentityid.h"
#include "game/quests/ts_questmanager.h"
#include "game/session/ts_session.h"
#include "game/tutorial/ts_tutorialadmin.h"
#include "game/tutorial/ts_tutorialevent.h"
#include "game/world/ts_world.h"
#include "tests/game/hud/ts_hudtestpages.h"
#include "tools/sampleworld/ts_sampleworldwriter.h"
#include "ts_gamecamera.h"
#include "ts_gamescripts.h"
#include "ts_gametesting.h"
#include "ts_infotesting.h"
#include "ts_testmovement.h"
#include "winframe/ts_table.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommandTestProbe, gCInfoCommand)
{
    TS_PROPERTY_MEMBER(gCInfoCommandTestProbe, m_Text, "Text", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfoCommandTestProbe, m_strWord, "Word", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfoCommandTestProbe, m_iCount, "Count", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfoCommandTestProbe, m_enuGesture, "Gesture", "", "", bEPropertyType_Default, 0)
        .AddEnumValue("gEInfoGesture_Ambient", gEInfoGesture_Ambient)
        .AddEnumValue("gEInfoGesture_Me", gEInfoGesture_Me);
}

// A command of the Give type (its first entity is "Entity1") that names one
// key for the localisation table.
class gCInfoCommandTestGiver : public gCInfoCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoCommandTestGiver, gCInfoCommand)

public:
    gEInfoCommand GetCommandType() override { return gEInfoCommand_Give; }
    bool          Execute(gCRuntimeInfo &, bool) override { return true; }
    void          GetTableKeys(bTObjArray<bCString> & a_arrKeys) override { a_arrKeys.Add(m_strKey); }

    bCString m_strEntity1;
    bCString m_strKey;
};

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommandTestGiver, gCInfoCommand)
{
    TS_PROPERTY_MEMBER(gCInfoCommandTestGiver, m_strEntity1, "Entity1", "", "", bEPropertyType_Default, 0);
}

// A command of the Description type that counts how often it runs.
class gCInfoCommandTestDescription : public gCInfoCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoCommandTestDescription, gCInfoCommand)

public:
    static inline int ms_iRuns = 0;
    gEInfoCommand     GetCommandType() override { return gEInfoCommand_Description; }
    bool              Execute(gCRuntimeInfo &, bool) override
    {
        ++ms_iRuns;
        return true;
    }
};

TS_IMPLEMENT_PROPERTYOBJECT(gCInfoCommandTestDescription, gCInfoCommand)

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoConditionTestSwitch, gCInfoCondition)
{
    TS_PROPERTY_MEMBER(gCInfoConditionTestSwitch, m_bHolds, "Holds", "", "", bEPropertyType_Default, 0);
}

namespace
{
    // A started game with the info module made and initialised.
    class InfoWithSystem : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_EQ(m_Game.Start(), bEResult_Ok);
            m_pModule = gCInfoModule::GetInstance();
            ASSERT_NE(m_pModule, nullptr) << "the game starts it";
            m_pSystem = m_pModule->GetSystem();
            ASSERT_NE(m_pSystem, nullptr);
        }
        // Adds a new info to the library, which then holds the only
        // reference.
        gCInfo * AddInfo(char const * a_pcName, char const * a_pcParent = "")
        {
            gCInfo * pInfo = NewInfo(a_pcName);
            pInfo->SetParent(bCString(a_pcParent));
            m_pSystem->GetAllInfos().Add(pInfo);
            pInfo->ReleaseReference();
            return pInfo;
        }

        CGameSandbox   m_Game;
        gCInfoModule * m_pModule = nullptr;
        gCInfoSystem * m_pSystem = nullptr;
    };
} // namespace

// --- the document -------------------------------------------------------------------

TEST(Info, DeclaresItsEighteenPropertiesInOrderWithTheirTextsAndANewInfoIsAnOpenInfo)
{
    struct SProperty
    {
        char const * pcName;
        char const * pcCategory;
        char const * pcDescription;
        bool         bReadOnly;
    };
    SProperty const arrExpected[] = {
        {"Name", "Intern", "", true},
        {"MainSortID", "SortID", "The main sort ID for infos", false},
        {"SortID", "Intern", "", true},
        {"Owner", "", "The info owner entity", false},
        {"InfoGiven", "Intern", "", true},
        {"Parent", "Intern", "", true},
        {"Quest", "", "The quest where the info belongs to", false},
        {"ConditionType", "", "The condition type of the info", false},
        {"Type", "", "The type of the info", false},
        {"GoldCost", "", "The cost of the info", false},
        {"LearnPointCost", "", "The learn point cost of the info", false},
        {"ClearChildren", "", "Determines if the children would be cleared", false},
        {"Permanent", "", "Determines if the info is permanent", false},
        {"Folder", "Intern", "", true},
        {"CurrentInfoCommandIndex", "Intern", "", true},
        {"InfoIsRunnig", "Intern", "", true},
        {"StartChapter", "Chapter", "The first chapter to run this quest", false},
        {"EndChapter", "Chapter", "The last chapter to run this quest", false},
    };
    bCPropertyObjectTypeBase const & Type = gCInfo::GetThisType();
    ASSERT_EQ(Type.GetPropertyTypeCount(), 18);
    for (TSI32 i = 0; i < 18; ++i)
    {
        bCPropertyTypeBase const & Property = Type.GetPropertyType(i);
        EXPECT_STREQ(Property.GetPropertyName().GetText(), arrExpected[i].pcName) << i;
        EXPECT_STREQ(Property.GetPropertyCategory().GetText(), arrExpected[i].pcCategory) << i;
        EXPECT_STREQ(Property.GetPropertyDescription().GetText(), arrExpected[i].pcDescription) << i;
        EXPECT_EQ(Property.IsReadOnly() != 0, arrExpected[i].bReadOnly) << i;
    }
    EXPECT_STREQ(Type.GetBaseClassName().GetText(), "eCDocObject");

    gCInfo * pInfo = static_cast<gCInfo *>(bCPropertyObjectTypeBase::QueryNewObject("gCInfo"));
    ASSERT_NE(pInfo, nullptr);
    EXPECT_EQ(pInfo->GetConditionType(), gEInfoCondType_Open);
    EXPECT_EQ(pInfo->GetType(), gEInfoType_Info);
    EXPECT_EQ(pInfo->GetStartChapter(), -1);
    EXPECT_EQ(pInfo->GetEndChapter(), -1);
    EXPECT_EQ(pInfo->GetMainSortID(), 0);
    EXPECT_EQ(pInfo->GetGoldCost(), 0);
    EXPECT_EQ(pInfo->GetCurrentInfoCommandIndex(), 0);
    EXPECT_EQ(pInfo->GetVersion(), 1);
    EXPECT_STREQ(pInfo->GetRawExt().GetText(), ".xinf");
    EXPECT_STREQ(pInfo->GetRawPath().GetText(), "#K4:/data/raw/infos/");
    pInfo->ReleaseReference();
}

TEST(Info, NPCStatusWordsMapBothWaysAndAnythingElseIsInvalid)
{
    char const * const arrWords[] = {"Alive", "UnHarmed", "Defeated", "Dead", "TalkedToPlayer", "NotTalkedToPlayer"};
    for (TSI32 i = 0; i < 6; ++i)
    {
        EXPECT_STREQ(gCInfo::NPCstatusToString(static_cast<gEInfoNPCStatus>(i)).GetText(), arrWords[i]);
        EXPECT_EQ(gCInfo::StringToNPCstatus(bCString(arrWords[i])), i);
    }
    EXPECT_STREQ(gCInfo::NPCstatusToString(static_cast<gEInfoNPCStatus>(6)).GetText(), "<invalid>");
    EXPECT_STREQ(gCInfo::NPCstatusToString(static_cast<gEInfoNPCStatus>(-1)).GetText(), "<invalid>");
    EXPECT_EQ(gCInfo::StringToNPCstatus(bCString("dead")), -1) << "the comparison is exact";
    EXPECT_EQ(gCInfo::StringToNPCstatus(bCString("")), -1);
}

TEST(Info, AnInfoWithoutCommandsOrConditionsWritesItsClassBlockAndTheRuntimeRecordIsEightBytes)
{
    gCInfo *       pInfo = NewInfo();
    bCMemoryStream Block;
    ASSERT_TRUE(pInfo->OnWrite(Block));
    EXPECT_EQ(StreamBytes(Block), std::string("\x01\x00"
                                              "\x01\x00\x00\x00\x00\x00"
                                              "\x01\x00\x00\x00\x00\x00",
                                              14));

    pInfo->SetInfoGiven(true);
    pInfo->SetCurrentInfoCommandIndex(0x01020304);
    bCMemoryStream Record;
    ASSERT_EQ(pInfo->WriteRuntimeData(Record), bEResult_Ok);
    EXPECT_EQ(StreamBytes(Record), std::string("\x01\x00\x01\x04\x03\x02\x01\x00", 8));

    // Read back into a fresh info; the version is not judged.
    std::string strOther = StreamBytes(Record);
    strOther[0]          = '\x07';
    strOther[7]          = '\x01';
    bCMemoryStream Other;
    Other.Write(strOther.data(), static_cast<TSU32>(strOther.size()));
    Other.Seek(0, bEStreamSeekMode_Begin);
    gCInfo * pRead = NewInfo("Info_Read");
    ASSERT_EQ(pRead->ReadRuntimeData(Other), bEResult_Ok);
    EXPECT_TRUE(pRead->GetInfoGiven());
    EXPECT_EQ(pRead->GetCurrentInfoCommandIndex(), 0x01020304);
    EXPECT_TRUE(pRead->GetInfoIsRunnig());

    // A short record fails the stream and leaves every field as it was.
    for (std::size_t uCut : {0u, 1u, 3u, 7u})
    {
        bCMemoryStream Short;
        if (uCut > 0)
            Short.Write(strOther.data(), static_cast<TSU32>(uCut));
        Short.Seek(0, bEStreamSeekMode_Begin);
        gCInfo * pTarget = NewInfo("Info_Short");
        pTarget->SetCurrentInfoCommandIndex(5);
        EXPECT_EQ(pTarget->ReadRuntimeData(Short), bEResult_Ok) << uCut;
        EXPECT_TRUE(Short.IsFailed()) << uCut;
        EXPECT_FALSE(pTarget->GetInfoGiven()) << uCut;
        EXPECT_EQ(pTarget->GetCurrentInfoCommandIndex(), 5) << uCut;
        EXPECT_FALSE(pTarget->GetInfoIsRunnig()) << uCut;
        pTarget->ReleaseReference();
    }
    pRead->ReleaseReference();
    pInfo->ReleaseReference();
}

namespace
{
    // An info with two Say commands (the second with a listener) and two
    // conditions, written as a library writes a document (the optional
    // object record).
    gCInfo * NewStockedInfo(char const * a_pcName)
    {
        gCInfo * pInfo = NewInfo(a_pcName);
        pInfo->SetOwner(bCString("Trader"));
        pInfo->SetGoldCost(25);
        pInfo->SetConditionType(gEInfoCondType_General);
        for (char const * pcListener : {"", "npc"})
        {
            auto * pSay = NewObject<gCInfoCommandSay>();
            pSay->SetListener(bCString(pcListener));
            pInfo->InsertComSeqItem(pSay);
            pSay->ReleaseReference();
        }
        for (bool bHolds : {true, false})
        {
            auto * pSwitch    = NewObject<gCInfoConditionTestSwitch>();
            pSwitch->m_bHolds = bHolds;
            pInfo->InsertCondSeqItem(pSwitch);
            pSwitch->ReleaseReference();
        }
        return pInfo;
    }

    std::string WriteRecord(gCInfo & a_Info)
    {
        bCMemoryStream Stream;
        bCAccessorPropertyObject(static_cast<bCObjectBase *>(&a_Info)).Write(Stream);
        return StreamBytes(Stream);
    }

    // The offset of the command sequence's version in a written record:
    // the class block stands at the end, behind it only the sequences.
    std::size_t CommandSequenceOffset(gCInfo & a_Info, std::string const & a_strRecord)
    {
        std::size_t uTail = 2 + 4 + 2 + 4; // the two sequences' heads
        for (int i = 0; i < a_Info.GetComSeqItemCount(); ++i)
        {
            bCMemoryStream Object;
            bCPropertyObjectTypeBase::WriteObject(Object, a_Info.GetComSeqItem(i));
            uTail += static_cast<std::size_t>(Object.GetSize());
        }
        for (int i = 0; i < a_Info.GetCondSeqItemCount(); ++i)
        {
            bCMemoryStream Object;
            bCPropertyObjectTypeBase::WriteObject(Object, a_Info.GetCondSeqItem(i));
            uTail += static_cast<std::size_t>(Object.GetSize());
        }
        return a_strRecord.size() - uTail;
    }

    bCMemoryStream StreamOf(std::string const & a_strBytes)
    {
        bCMemoryStream Stream;
        Stream.Write(a_strBytes.data(), static_cast<TSU32>(a_strBytes.size()));
        Stream.Seek(0, bEStreamSeekMode_Begin);
        return Stream;
    }
} // namespace

TEST(Info, TheCompiledFormRoundTripsPropertiesCommandsAndConditions)
{
    gCInfo *          pInfo     = NewStockedInfo("Info_Stocked");
    std::string const strRecord = WriteRecord(*pInfo);
    // The class block: own version, then the command sequence's head.
    std::size_t const uOffset = CommandSequenceOffset(*pInfo, strRecord);
    EXPECT_EQ(strRecord.substr(uOffset - 2, 8), std::string("\x01\x00\x01\x00\x02\x00\x00\x00", 8));

    bCMemoryStream Stream = StreamOf(strRecord);
    gCInfo *       pRead  = gCInfo::LoadBinary(Stream);
    ASSERT_NE(pRead, nullptr);
    EXPECT_STREQ(pRead->GetOwner().GetText(), "Trader");
    EXPECT_EQ(pRead->GetGoldCost(), 25);
    EXPECT_EQ(pRead->GetConditionType(), gEInfoCondType_General);
    ASSERT_EQ(pRead->GetComSeqItemCount(), 2);
    ASSERT_EQ(pRead->GetCondSeqItemCount(), 2);
    auto * pSay = static_cast<gCInfoCommandSay *>(pRead->GetComSeqItem(1));
    ASSERT_TRUE(pSay->IsKindOf(&gCInfoCommandSay::GetThisType()));
    EXPECT_STREQ(pSay->GetListener().GetText(), "npc");
    // Read commands are not told they were attached: their speaker is what
    // was stored (the insertion preset "player").
    EXPECT_STREQ(pSay->GetSpeaker().GetText(), "player");
    EXPECT_TRUE(static_cast<gCInfoConditionTestSwitch *>(pRead->GetCondSeqItem(0))->m_bHolds);
    EXPECT_FALSE(static_cast<gCInfoConditionTestSwitch *>(pRead->GetCondSeqItem(1))->m_bHolds);
    // The sequences hold the only reference.
    EXPECT_EQ(pSay->GetReferenceCount(), 1u);
    // Writing the read info gives the same bytes.
    EXPECT_EQ(WriteRecord(*pRead), strRecord);
    pRead->ReleaseReference();
    pInfo->ReleaseReference();
}

TEST(Info, ASequenceOfAnotherVersionEndsTheInfosOwnBlockAndTheNextDocumentStillReads)
{
    gCInfo *    pInfo     = NewStockedInfo("Info_Version");
    std::string strRecord = WriteRecord(*pInfo);
    std::size_t uOffset   = CommandSequenceOffset(*pInfo, strRecord);
    ASSERT_EQ(strRecord.substr(uOffset, 2), std::string("\x01\x00", 2));
    strRecord[uOffset]        = '\x02';
    gCInfo *          pNext   = NewStockedInfo("Info_Next");
    std::string const strNext = WriteRecord(*pNext);
    bCMemoryStream    Stream  = StreamOf(strRecord + strNext);
    gCInfo *          pRead   = gCInfo::LoadBinary(Stream);
    ASSERT_NE(pRead, nullptr) << "the info with its properties still loads";
    EXPECT_STREQ(pRead->GetOwner().GetText(), "Trader");
    EXPECT_EQ(pRead->GetComSeqItemCount(), 0);
    EXPECT_EQ(pRead->GetCondSeqItemCount(), 0) << "no conditions read from inside the commands' data";
    gCInfo * pReadNext = gCInfo::LoadBinary(Stream);
    ASSERT_NE(pReadNext, nullptr) << "the size frame put the stream behind the info";
    EXPECT_EQ(pReadNext->GetComSeqItemCount(), 2);
    EXPECT_EQ(pReadNext->GetCondSeqItemCount(), 2);

    // Directly: version 2 leaves the command sequence empty.
    bCMemoryStream Direct;
    Direct.Write(static_cast<TSU16>(2));
    Direct.Write(static_cast<TSI32>(1));
    Direct.Seek(0, bEStreamSeekMode_Begin);
    pReadNext->ReadCompiledComSeq(Direct);
    EXPECT_EQ(pReadNext->GetComSeqItemCount(), 0);

    pReadNext->ReleaseReference();
    pRead->ReleaseReference();
    pNext->ReleaseReference();
    pInfo->ReleaseReference();
}

TEST(Info, ACountThatCannotBeThereFailsTheDocumentAndTheLibraryGoesOnWithTheNext)
{
    gCInfo *          pInfo     = NewStockedInfo("Info_Count");
    std::string const strRecord = WriteRecord(*pInfo);
    std::size_t const uOffset   = CommandSequenceOffset(*pInfo, strRecord);
    gCInfo *          pNext     = NewStockedInfo("Info_Next");
    std::string const strNext   = WriteRecord(*pNext);
    for (TSI32 iCount : {-1, 0x7FFFFFFF, 100000})
    {
        std::string strBad = strRecord;
        std::memcpy(&strBad[uOffset + 2], &iCount, 4);
        bCMemoryStream Stream = StreamOf(strBad + strNext);
        gCInfo *       pRead  = gCInfo::LoadBinary(Stream);
        EXPECT_EQ(pRead, nullptr) << iCount;
        if (pRead)
            pRead->ReleaseReference();
        gCInfo * pReadNext = gCInfo::LoadBinary(Stream);
        ASSERT_NE(pReadNext, nullptr) << iCount;
        EXPECT_EQ(pReadNext->GetComSeqItemCount(), 2) << iCount;
        pReadNext->ReleaseReference();
    }
    // The sequence read on its own: the fail flag and an empty sequence.
    bCMemoryStream Direct;
    Direct.Write(static_cast<TSU16>(1));
    Direct.Write(static_cast<TSI32>(-5));
    Direct.Seek(0, bEStreamSeekMode_Begin);
    pNext->ReadCompiledCondSeq(Direct);
    EXPECT_TRUE(Direct.IsFailed());
    EXPECT_EQ(pNext->GetCondSeqItemCount(), 0);
    pNext->ReleaseReference();
    pInfo->ReleaseReference();
}

TEST(Info, TheRawFormHoldsCommandThenConditionNodesAndReadingAgainReplacesTheSequences)
{
    gCInfo *        pInfo = NewStockedInfo("Info_Raw");
    bCXMLParserNode Root;
    ASSERT_TRUE(pInfo->Serialize(&Root));
    std::vector<std::string> arrTags;
    for (bCXMLParserNode * pChild = Root.GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        arrTags.emplace_back(pChild->GetTag().GetText());
    EXPECT_EQ(arrTags, (std::vector<std::string>{"Command", "Command", "Condition", "Condition"}));

    // A node of an unknown class, and a command in a condition node, are
    // dropped.
    bCXMLParserNode * pUnknown = Root.InsertChild();
    pUnknown->SetTag(bCString("Command"));
    pUnknown->SetAttribute(bCString("ClassName"), "gCInfoCommandNoSuchThing");
    bCXMLParserNode * pWrongKind = Root.InsertChild();
    pWrongKind->SetTag(bCString("Condition"));
    {
        auto * pSay = NewObject<gCInfoCommandSay>();
        pSay->Serialize(pWrongKind);
        pSay->ReleaseReference();
    }
    pWrongKind->SetTag(bCString("Condition"));

    gCInfo * pRead = NewInfo("Info_RawRead");
    ASSERT_TRUE(pRead->Deserialize(&Root));
    EXPECT_EQ(pRead->GetComSeqItemCount(), 2);
    EXPECT_EQ(pRead->GetCondSeqItemCount(), 2);
    EXPECT_STREQ(pRead->GetOwner().GetText(), "Trader");
    // A reload reads the same document again: nothing doubles.
    ASSERT_TRUE(pRead->Deserialize(&Root));
    EXPECT_EQ(pRead->GetComSeqItemCount(), 2);
    EXPECT_EQ(pRead->GetCondSeqItemCount(), 2);
    pRead->ReleaseReference();
    pInfo->ReleaseReference();
}

// --- the sequences ------------------------------------------------------------------

TEST(Info, CommandsAreInsertedByObjectIdAndNameOnlyWhereTheTableAndTheFactoryAllow)
{
    gCInfo * pInfo = NewInfo();
    EXPECT_EQ(pInfo->InsertComSeqItem(static_cast<gCInfoCommand *>(nullptr)), -1);
    struct SCase
    {
        TSI32 iType;
        int   iExpected;
    };
    // 27 and 1 have their classes; 6 has a class name but no table entry;
    // 0, 36, 59, 61 and 67 name no creatable command.
    for (SCase const & Case : {SCase{27, 0}, SCase{1, 1}, SCase{6, -1}, SCase{0, -1}, SCase{36, -1}, SCase{59, -1},
                               SCase{61, -1}, SCase{67, -1}, SCase{-3, -1}})
        EXPECT_EQ(pInfo->InsertComSeqItem(static_cast<gEInfoCommand>(Case.iType)), Case.iExpected) << Case.iType;
    ASSERT_EQ(pInfo->GetComSeqItemCount(), 2);
    EXPECT_EQ(pInfo->GetComSeqItem(0)->GetCommandType(), gEInfoCommand_Say);
    EXPECT_EQ(pInfo->GetComSeqItem(1)->GetCommandType(), gEInfoCommand_Attack);
    EXPECT_EQ(pInfo->GetComSeqItem(0)->GetReferenceCount(), 1u) << "the sequence holds the creation's reference";

    struct SNameCase
    {
        char const * pcName;
        int          iExpected;
    };
    // The empty name is Say; case is ignored; RunAIScript is known but lies
    // above 58; an unknown name changes nothing.
    for (SNameCase const & Case : {SNameCase{"", 2}, SNameCase{"sAY", 3}, SNameCase{"RunAIScript", -1},
                                   SNameCase{"StartTutorial", -1}, SNameCase{"Talk", -1}})
        EXPECT_EQ(pInfo->InsertComSeqItem(bCString(Case.pcName)), Case.iExpected) << Case.pcName;
    EXPECT_EQ(pInfo->GetComSeqItemCount(), 4);
    pInfo->ReleaseReference();
}

TEST(Info, SequenceEditingKeepsReferencesAndRefusesWhatIsNotThere)
{
    gCInfo *                     pInfo = NewInfo();
    std::vector<gCInfoCommand *> arrCommands;
    for (int i = 0; i < 3; ++i)
    {
        auto * pCommand    = NewObject<gCInfoCommandTestProbe>();
        pCommand->m_iCount = i;
        EXPECT_EQ(pInfo->InsertComSeqItem(pCommand), i);
        EXPECT_EQ(pCommand->GetReferenceCount(), 2u) << "the info took its own reference";
        arrCommands.push_back(pCommand);
    }
    auto Order = [&]()
    {
        std::vector<int> arrOrder;
        for (int i = 0; i < pInfo->GetComSeqItemCount(); ++i)
        {
            auto * pProbe = static_cast<gCInfoCommandTestProbe *>(pInfo->GetComSeqItem(i));
            arrOrder.push_back(pProbe ? pProbe->m_iCount : -1);
        }
        return arrOrder;
    };
    EXPECT_EQ(pInfo->GetComSeqItem(3), nullptr);
    EXPECT_EQ(pInfo->GetComSeqItem(-1), nullptr);
    EXPECT_FALSE(pInfo->IsValidComSeqIndex(3));

    EXPECT_TRUE(pInfo->ExchangeComSeqItems(0, 0));
    EXPECT_EQ(Order(), (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(pInfo->ExchangeComSeqItems(0, 3)) << "an index equal to the count";
    EXPECT_TRUE(pInfo->ExchangeComSeqItems(0, 2));
    EXPECT_EQ(Order(), (std::vector<int>{2, 1, 0}));

    EXPECT_FALSE(pInfo->SetComSeqItemIndex(arrCommands[1], 1)) << "already there";
    EXPECT_TRUE(pInfo->SetComSeqItemIndex(arrCommands[2], 99)) << "clamped to the end";
    EXPECT_EQ(Order(), (std::vector<int>{1, 0, 2}));
    EXPECT_TRUE(pInfo->SetComSeqItemIndex(arrCommands[2], -4));
    EXPECT_EQ(Order(), (std::vector<int>{2, 1, 0}));

    // The same command twice: its index is the last occurrence, and
    // removing it by object removes that one.
    pInfo->InsertComSeqItem(arrCommands[2]);
    EXPECT_EQ(pInfo->GetComSeqItemIndex(arrCommands[2]), 3);
    EXPECT_TRUE(pInfo->RemoveComSeqItem(arrCommands[2]));
    EXPECT_EQ(Order(), (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(arrCommands[2]->GetReferenceCount(), 2u);

    // Shrinking releases the cut commands; growing adds empty slots.
    pInfo->SetComSeqItemCount(1);
    EXPECT_EQ(arrCommands[0]->GetReferenceCount(), 1u);
    EXPECT_EQ(arrCommands[1]->GetReferenceCount(), 1u);
    pInfo->SetComSeqItemCount(3);
    EXPECT_EQ(Order(), (std::vector<int>{2, -1, -1}));
    EXPECT_FALSE(pInfo->RemoveComSeqItem(3));
    EXPECT_TRUE(pInfo->RemoveComSeqItem(1));
    EXPECT_FALSE(pInfo->RemoveComSeqItem(arrCommands[0]));
    pInfo->RemoveAllComSeqItems();
    EXPECT_EQ(pInfo->GetComSeqItemCount(), 0);
    for (gCInfoCommand * pCommand : arrCommands)
    {
        EXPECT_EQ(pCommand->GetReferenceCount(), 1u);
        pCommand->ReleaseReference();
    }

    // Conditions: the same operations, no notification on insertion.
    auto * pSwitch = NewObject<gCInfoConditionTestSwitch>();
    EXPECT_EQ(pInfo->InsertCondSeqItem(nullptr), -1);
    EXPECT_EQ(pInfo->InsertCondSeqItem(pSwitch), 0);
    EXPECT_TRUE(pInfo->ExchangeCondSeqItems(0, 0));
    EXPECT_FALSE(pInfo->ExchangeCondSeqItems(0, 1));
    EXPECT_FALSE(pInfo->SetCondSeqItemIndex(pSwitch, 0));
    pInfo->SetCondSeqItemCount(0);
    EXPECT_EQ(pSwitch->GetReferenceCount(), 1u);
    pSwitch->ReleaseReference();
    pInfo->ReleaseReference();
}

// --- texts --------------------------------------------------------------------------

TEST(Info, TheTitleNamesOwnerQuestOrAQuestionMarkAndTheConditionType)
{
    gCInfo * pInfo = NewInfo();
    pInfo->SetOwner(bCString("Trader"));
    pInfo->SetConditionType(gEInfoCondType_General);
    EXPECT_EQ(bCString(pInfo->GetTitle()), bCString("Trader: ? - General"));
    pInfo->SetQuest(bCString("Q1"));
    pInfo->SetConditionType(gEInfoCondType_NotYetFinished);
    EXPECT_EQ(bCString(pInfo->GetTitle()), bCString("Trader: Q1 - NotYetFinished"));
    pInfo->ReleaseReference();
}

TEST(Info, WithoutAnInfoSystemTheDescriptionSaysSoAndValidationStopsBeforeTheSequences)
{
    gCInfo * pInfo = NewInfo("");
    EXPECT_EQ(bCString(pInfo->GetDialogDescription(nullptr)),
              bCString("missing dialog description ( info system is not available )."));
    pInfo->SetQuest(bCString("Q1"));
    auto * pSwitch = NewObject<gCInfoConditionTestSwitch>();
    pInfo->InsertCondSeqItem(pSwitch);
    pSwitch->ReleaseReference();
    // Open needs a quest, which does not exist; the condition is off. No
    // info system: no sequence messages, although there is no command.
    EXPECT_STREQ(pInfo->Validate().GetText(), "InfoName is empty\n"
                                              "Owner '' not found\n"
                                              "Quest 'Q1' doesn't exist\n"
                                              "Invalid condition:0switch is off\n"
                                              "A valid quest is required for the selected condition type\n");
    bCString strMessages;
    EXPECT_TRUE(pInfo->IsValidCondSeq(strMessages, *pInfo)) << "always true";
    EXPECT_STREQ(strMessages.GetText(), "switch is off\n");
    pInfo->ReleaseReference();
}

TEST(Info, WithoutAnInfoSystemNothingIsAvailableAndNoRunningInfoIsMade)
{
    gCInfo * pInfo = NewInfo();
    pInfo->SetConditionType(gEInfoCondType_General);
    EXPECT_FALSE(pInfo->IsAvailable());
    pInfo->CreateRuntimeInfo(true);
    EXPECT_EQ(pInfo->GetRuntimeInfo(), nullptr);
    EXPECT_STREQ(pInfo->GetName().GetText(), "Info_Test") << "the name is kept";
    EXPECT_EQ(pInfo->GetEntityByKeyword(bCString("player")), nullptr) << "no game runs";
    EXPECT_TRUE(pInfo->IsValidEntityKeyword(bCString("NPC")));
    EXPECT_TRUE(pInfo->IsValidEntityKeyword(bCString("Player")));
    EXPECT_FALSE(pInfo->IsValidEntityKeyword(bCString("")));
    EXPECT_EQ(pInfo->GetTemplateEntityByKeyword(bCString("npc")), nullptr);
    EXPECT_FLOAT_EQ(pInfo->GetDistOwnerToEntity(bCString("Anyone")), 99999.0f);
    pInfo->ReleaseReference();
}

TEST_F(InfoWithSystem, TheDescriptionJoinsBothCostsInOneParenthesisAndAnEmptyFirstSlotHasNoText)
{
    gCInfo * pInfo = AddInfo("Info_Teacher");
    EXPECT_EQ(bCString(pInfo->GetDialogDescription(nullptr)),
              bCString("missing dialog description ( command sequence count zero )."));
    ASSERT_EQ(pInfo->InsertComSeqItem(gEInfoCommand_Say), 0);
    pInfo->SetGoldCost(10);
    pInfo->SetLearnPointCost(2);
    // No localisation table here: the cost words and the line are empty.
    SDialogDescription Description;
    EXPECT_EQ(bCString(pInfo->GetDialogDescription(&Description)), bCString(" ( 10   2  )"));
    EXPECT_EQ(Description.m_iGoldCost, 0) << "no command filled the record";
    pInfo->SetLearnPointCost(0);
    EXPECT_EQ(bCString(pInfo->GetDialogDescription(nullptr)), bCString(" ( 10  )"));
    pInfo->SetGoldCost(-1);
    EXPECT_EQ(pInfo->GetCurrentGoldCost(), -1) << "no teaching command: the negative cost stands";
    pInfo->SetLearnPointCost(2);
    EXPECT_EQ(bCString(pInfo->GetDialogDescription(nullptr)), bCString("  ( 2  )"));

    // The editor's resizing may leave the first slot empty.
    pInfo->RemoveAllComSeqItems();
    pInfo->SetComSeqItemCount(2);
    ASSERT_EQ(pInfo->GetComSeqItem(0), nullptr);
    EXPECT_EQ(bCString(pInfo->GetDialogDescription(&Description)), bCString("  ( 2  )"));
}

TEST_F(InfoWithSystem, ValidationWithAnInfoSystemChecksTheParentAndAppendsTheSequenceMessages)
{
    gCInfo * pInfo = AddInfo("Info_Child", "Info_Missing");
    pInfo->SetOwner(bCString("Nobody"));
    pInfo->SetConditionType(gEInfoCondType_General);
    auto * pProbe = NewObject<gCInfoCommandTestProbe>();
    pInfo->InsertComSeqItem(pProbe);
    pProbe->ReleaseReference();
    EXPECT_STREQ(pInfo->Validate().GetText(), "Owner 'Nobody' not found\n"
                                              "Parent Info 'Info_Missing' doesn't exist\n"
                                              "Probe needs a word\n");
    AddInfo("Info_Missing");
    pInfo->RemoveAllComSeqItems();
    EXPECT_STREQ(pInfo->Validate().GetText(), "Owner 'Nobody' not found\n"
                                              "CommandSequence is empty\n");
}

TEST_F(InfoWithSystem, ParentsAndChildrenAreLinkedThroughTheLibraryAndUnlinkWhenAnInfoGoes)
{
    struct SChange
    {
        gCInfo * pInfo;
        gCInfo * pOld;
        gCInfo * pNew;
    };
    static std::vector<SChange> s_arrChanges;
    s_arrChanges.clear();
    m_pSystem->SetInfoParentChangedCallback(
        [](gCInfo * a_pInfo, gCInfo * a_pOld, gCInfo * a_pNew) {
            s_arrChanges.push_back({a_pInfo, a_pOld, a_pNew});
        });

    gCInfo * pParent = AddInfo("Info_Parent");
    gCInfo * pOther  = AddInfo("Info_Other");
    gCInfo * pChild  = AddInfo("Info_Child", "  INFO_PARENT ");
    m_pSystem->RefreshParentChildInfos();
    EXPECT_EQ(m_pSystem->GetInfoPS(bCString(" Info_Parent")), pParent) << "trimmed and lower-cased";
    EXPECT_EQ(pChild->GetParentInfo(), pParent);
    ASSERT_EQ(pParent->GetChildInfos().GetCount(), 1);
    EXPECT_EQ(pParent->GetChildInfos()[0], pChild);
    ASSERT_EQ(s_arrChanges.size(), 1u);
    EXPECT_EQ(s_arrChanges[0].pInfo, pChild);
    EXPECT_EQ(s_arrChanges[0].pOld, nullptr);
    EXPECT_EQ(s_arrChanges[0].pNew, pParent);
    // Unchanged: nothing is reported.
    pChild->RefreshParentChildInfos();
    EXPECT_EQ(s_arrChanges.size(), 1u);

    pChild->SetParent(bCString("Info_Other"));
    pChild->RefreshParentChildInfos();
    EXPECT_EQ(pParent->GetChildInfos().GetCount(), 0);
    ASSERT_EQ(pOther->GetChildInfos().GetCount(), 1);
    ASSERT_EQ(s_arrChanges.size(), 2u);
    EXPECT_EQ(s_arrChanges[1].pOld, pParent);
    EXPECT_EQ(s_arrChanges[1].pNew, pOther);

    // The parent goes: the child's pointer is cleared, nothing dangles.
    ASSERT_TRUE(m_pSystem->GetAllInfos().Remove(bCString("info_other")));
    EXPECT_EQ(pChild->GetParentInfo(), nullptr);
    m_pSystem->SetInfoParentChangedCallback(nullptr);
}

TEST_F(InfoWithSystem, RunningInfosAreMadeOnceAndForgottenWhenStopped)
{
    gCInfo * pInfo = AddInfo("Info_Run");
    pInfo->CreateRuntimeInfo(false);
    gCRuntimeInfo * pRuntimeInfo = pInfo->GetRuntimeInfo();
    ASSERT_NE(pRuntimeInfo, nullptr);
    EXPECT_EQ(pRuntimeInfo->GetInfoPS(), pInfo);
    EXPECT_EQ(m_pSystem->GetRunningInfoCount(), 1);
    pInfo->CreateRuntimeInfo(false);
    EXPECT_EQ(pInfo->GetRuntimeInfo(), pRuntimeInfo) << "one running info per info";
    EXPECT_EQ(m_pSystem->GetRunningInfoCount(), 1);
    EXPECT_TRUE(m_pSystem->StopInfo(pRuntimeInfo));
    EXPECT_EQ(pInfo->GetRuntimeInfo(), nullptr) << "the running info made its info forget it";
    EXPECT_FALSE(m_pSystem->StopInfo(pRuntimeInfo)) << "no longer listed";

    // An info that is not valid as an object gets none, and loses its name.
    auto * pBare = new gCInfo;
    pBare->SetName(bCString("Info_Bare"));
    pBare->CreateRuntimeInfo(false);
    EXPECT_EQ(pBare->GetRuntimeInfo(), nullptr);
    EXPECT_TRUE(pBare->GetName().IsEmpty());
    pBare->ReleaseReference();

    // An info that goes stops its running info.
    gCInfo * pGoing = NewInfo("Info_Going");
    EXPECT_TRUE(pGoing->StartRuntimeInfo());
    EXPECT_EQ(m_pSystem->GetRunningInfoCount(), 1);
    pGoing->ReleaseReference();
    EXPECT_EQ(m_pSystem->GetRunningInfoCount(), 0);
}

TEST_F(InfoWithSystem, WithoutAnOwnerInTheSceneNothingIsAvailable)
{
    gCInfo * pInfo = AddInfo("Info_NoOwner");
    pInfo->SetOwner(bCString("Nobody"));
    pInfo->SetConditionType(gEInfoCondType_General);
    CTraceCapture Traces;
    EXPECT_FALSE(pInfo->IsAvailable());
    EXPECT_TRUE(Traces.Has("Owner not found"));
}

namespace
{
    // A new game in the sample project's start world (the player "PC_Hero"
    // is there), with the info module.
    class InfoInGame : public InfoWithSystem
    {
    protected:
        void SetUp() override
        {
            InfoWithSystem::SetUp();
            ASSERT_TRUE(g_WriteSampleWorld());
            ASSERT_NE(m_Game.App().StartWorld(bCString("Projects"), bCString("K4_Startup")), nullptr);
            m_pSession = gCSession::GetInstance();
            ASSERT_NE(m_pSession, nullptr);
            ASSERT_TRUE(m_pSession->Start(gESession_StartMode_NewGame));
            ASSERT_NE(m_pSession->GetPlayer(), nullptr);
        }
        void TearDown() override
        {
            if (m_pSession)
                m_pSession->Stop();
            InfoWithSystem::TearDown();
        }
        gCInfo * AddPlayerInfo(char const * a_pcName, gEInfoCondType a_enuCondition)
        {
            gCInfo * pInfo = AddInfo(a_pcName);
            pInfo->SetOwner(bCString("PC_Hero"));
            pInfo->SetConditionType(a_enuCondition);
            return pInfo;
        }

        gCRecordingScriptAdmin m_Scripts;
        gCSession *            m_pSession = nullptr;
    };
} // namespace

TEST_F(InfoInGame, AvailabilityFollowsGivenChapterRangeConditionsAndChildren)
{
    gCInfo * pInfo = AddPlayerInfo("Info_General", gEInfoCondType_General);
    EXPECT_TRUE(pInfo->IsOwnerPlayer());
    EXPECT_TRUE(pInfo->IsAvailable());

    // Without a quest manager the chapter is 0.
    struct SRange
    {
        TSI32 iStart;
        TSI32 iEnd;
        bool  bAvailable;
    };
    for (SRange const & Range : {SRange{1, -1, false}, SRange{0, -1, true}, SRange{-1, -1, true}, SRange{-1, 0, true},
                                 SRange{-5, -2, false}, SRange{-1, 7, true}})
    {
        pInfo->SetStartChapter(Range.iStart);
        pInfo->SetEndChapter(Range.iEnd);
        EXPECT_EQ(pInfo->IsAvailable(), Range.bAvailable) << Range.iStart << ".." << Range.iEnd;
    }
    pInfo->SetStartChapter(-1);
    pInfo->SetEndChapter(-1);

    pInfo->SetInfoGiven(true);
    EXPECT_FALSE(pInfo->IsAvailable());
    pInfo->SetInfoGiven(false);

    // Conditions in order; an empty slot is passed over.
    auto * pOn    = NewObject<gCInfoConditionTestSwitch>();
    pOn->m_bHolds = true;
    pInfo->InsertCondSeqItem(pOn);
    pInfo->SetCondSeqItemCount(2);
    EXPECT_TRUE(pInfo->IsAvailable());
    auto * pOff = NewObject<gCInfoConditionTestSwitch>();
    pInfo->InsertCondSeqItem(pOff);
    EXPECT_FALSE(pInfo->IsAvailable());
    pOff->m_bHolds = true;
    EXPECT_TRUE(pInfo->IsAvailable());
    pOn->ReleaseReference();
    pOff->ReleaseReference();

    // A Parent info: only with a child that is available and no Back info.
    pInfo->SetType(gEInfoType_Parent);
    EXPECT_FALSE(pInfo->IsAvailable()) << "no children";
    gCInfo * pBack = AddPlayerInfo("Info_Back", gEInfoCondType_Back);
    pBack->SetParent(bCString("Info_General"));
    m_pSystem->RefreshParentChildInfos();
    EXPECT_TRUE(pBack->IsAvailable());
    EXPECT_FALSE(pInfo->IsAvailable()) << "a Back child does not count";
    gCInfo * pChild = AddPlayerInfo("Info_Child", gEInfoCondType_Duel);
    pChild->SetParent(bCString("Info_General"));
    m_pSystem->RefreshParentChildInfos();
    EXPECT_TRUE(pInfo->IsAvailable());
    pChild->SetInfoGiven(true);
    EXPECT_FALSE(pInfo->IsAvailable());
}

TEST_F(InfoInGame, QuestAndPartnerRowsFailWithoutTheirQuestOrPartner)
{
    // A named quest that does not exist.
    gCInfo * pInfo = AddPlayerInfo("Info_Quest", gEInfoCondType_General);
    pInfo->SetQuest(bCString("Q1"));
    {
        CTraceCapture Traces;
        EXPECT_FALSE(pInfo->IsAvailable());
        EXPECT_TRUE(Traces.Has("Info PC_Hero: Q1 - General is not valid: Quest with specified name doesn't exist"));
    }
    pInfo->SetQuest(bCString(""));
    // The rows that need the quest, with none named.
    for (gEInfoCondType enuType :
         {gEInfoCondType_Overtime, gEInfoCondType_Open, gEInfoCondType_Activator, gEInfoCondType_Running,
          gEInfoCondType_Delivery, gEInfoCondType_PartDelivery, gEInfoCondType_Success, gEInfoCondType_DoCancel,
          gEInfoCondType_Failed, gEInfoCondType_Cancelled, gEInfoCondType_Ready, gEInfoCondType_Lost,
          gEInfoCondType_Reactivator, gEInfoCondType_Won, gEInfoCondType_NotYetFinished, gEInfoCondType_Finished})
    {
        pInfo->SetConditionType(enuType);
        CTraceCapture Traces;
        EXPECT_FALSE(pInfo->IsAvailable()) << enuType;
        EXPECT_TRUE(Traces.Has("is not valid: Quest missing")) << enuType;
    }
    // The rows that read the partner's components: no dialogue, no partner.
    for (gEInfoCondType enuType :
         {gEInfoCondType_Crime, gEInfoCondType_Join, gEInfoCondType_MobJoin, gEInfoCondType_SlaveJoin,
          gEInfoCondType_Dismiss, gEInfoCondType_MobDismiss, gEInfoCondType_Wait, gEInfoCondType_Trade,
          gEInfoCondType_PickPocket, gEInfoCondType_FirstWarn, gEInfoCondType_SecondWarn, gEInfoCondType_MasterThief,
          gEInfoCondType_LongTimeNoSee, gEInfoCondType_PoliticalCrime, gEInfoCondType_Heal})
    {
        pInfo->SetConditionType(enuType);
        EXPECT_FALSE(pInfo->IsAvailable()) << enuType;
    }
    // Every other value passes its built-in test.
    for (TSI32 iType : {1, 3, 16, 24, 25, 31, 36, 49, 50, 51, 52})
    {
        pInfo->SetConditionType(static_cast<gEInfoCondType>(iType));
        EXPECT_TRUE(pInfo->IsAvailable()) << iType;
    }
}

// Hello reads the owner's dialogue component, not the partner's: the
// owner is the player here and no dialogue runs.
TEST_F(InfoInGame, HelloIsOfferedWhileTheOwnerHasNotTalkedToThePlayer)
{
    gCInfo * pInfo = AddPlayerInfo("Info_Hello", gEInfoCondType_Hello);
    EXPECT_FALSE(pInfo->IsAvailable()) << "an owner without a dialogue component";
    auto * pDialog = static_cast<gCDialog_PS *>(gCDialog_PS::CreateObject());
    ASSERT_TRUE(m_pSession->GetPlayer()->AddPropertySet(pDialog));
    pDialog->ReleaseReference(); // the player holds it
    EXPECT_TRUE(pInfo->IsAvailable());
    pDialog->SetTalkedToPlayer(true);
    EXPECT_FALSE(pInfo->IsAvailable());
}

// The wave file and voice columns come from the speaker's template: its NPC
// component's voice and role, and the template's name.
TEST_F(InfoInGame, TheTableNamesTheWaveFileVoiceAndRoleOfTheSpeakersTemplate)
{
    eCTemplateEntity * pDiego = eCTemplateEntity::CreateNewEntity();
    ASSERT_NE(pDiego, nullptr);
    pDiego->SetName(bCString("Diego"));
    auto * pNPC = static_cast<gCNPC_PS *>(gCNPC_PS::CreateObject());
    pNPC->SetVoice(bCString("Voice_Diego"));
    pNPC->SetRoleDescription(bCString("Fisher"));
    ASSERT_TRUE(pDiego->AddPropertySet(pNPC));
    pNPC->ReleaseReference();
    gCInfo * pInfo = AddPlayerInfo("Info_Wave", gEInfoCondType_General);
    for (char const * pcSpeaker : {"Diego", "npc"})
    {
        auto * pLine        = NewObject<gCInfoCommandTestGiver>();
        pLine->m_strEntity1 = bCString(pcSpeaker);
        pLine->m_strKey     = bCString(pcSpeaker[0] == 'D' ? "INFO_Wave" : "INFO_Mute");
        pInfo->InsertComSeqItem(pLine);
        pLine->ReleaseReference();
    }

    CFXTable                Table;
    bTObjMap<bCString, int> mapUnconfirmed;
    int                     iOrder  = 0;
    int                     iSerial = -1;
    EXPECT_TRUE(pInfo->UpdateTable(Table, mapUnconfirmed, iOrder, iSerial));
    auto Cell = [&Table](char const * a_pcColumn, char const * a_pcKey)
    {
        TSI32 const     iColumn = Table.FindColumnIndex(bCString(a_pcColumn).GetUnicodeText());
        TSI32 const     iRow    = Table.FindRowIndex(bCString(a_pcKey).GetUnicodeText());
        bCUnicodeString strValue;
        if (iColumn < 0 || iRow < 0 || !Table.LookupValue(iColumn, iRow, strValue))
            return std::string("<none>");
        return g_Narrow(strValue);
    };
    bCString const strLanguage = eCLocAdmin2::GetInstance().GetTextLanguage();
    ASSERT_FALSE(strLanguage.IsEmpty());
    std::string const strWave = std::string(strLanguage.GetText()) + "_WaveFile";
    EXPECT_EQ(Cell(strWave.c_str(), "INFO_Wave"),
              "INFO_Wave_Voice_Diego_" + std::string(strLanguage.GetText()) + "_%_Diego.wav");
    EXPECT_EQ(Cell("Voice", "INFO_Wave"), "Voice_Diego");
    EXPECT_EQ(Cell("Role", "INFO_Wave"), "Diego (Fisher)");
    // "npc" names no template: no wave file, voice or role.
    EXPECT_EQ(Cell(strWave.c_str(), "INFO_Mute"), "");
    EXPECT_EQ(Cell("Voice", "INFO_Mute"), "");
    EXPECT_EQ(Cell("Role", "INFO_Mute"), "");
    pDiego->ReleaseReference();
}

TEST_F(InfoInGame, KeywordsResolveThePlayerThePartnerAndSceneEntities)
{
    gCInfo *          pInfo   = AddPlayerInfo("Info_Keywords", gEInfoCondType_General);
    eCDynamicEntity * pPlayer = m_pSession->GetPlayer();
    for (char const * pcKeyword : {"player", "PLAYER", "Player", "PC_Hero"})
        EXPECT_EQ(pInfo->GetEntityByKeyword(bCString(pcKeyword)), pPlayer) << pcKeyword;
    EXPECT_EQ(pInfo->GetEntityByKeyword(bCString("NPC")), nullptr) << "no dialogue partner";
    EXPECT_EQ(pInfo->GetEntityByKeyword(bCString("Nobody")), nullptr);
    EXPECT_FLOAT_EQ(pInfo->GetDistOwnerToEntity(bCString("PC_Hero")), 0.0f);
    EXPECT_FLOAT_EQ(pInfo->GetDistOwnerToEntity(bCString("Nobody")), 99999.0f);
    EXPECT_FLOAT_EQ(pInfo->GetDistOwnerToEntity(pPlayer->GetID()), 0.0f);
    // A template has no place: as far as a missing entity.
    eCTemplateEntity * pTemplate = new eCTemplateEntity;
    EXPECT_FLOAT_EQ(pInfo->GetDistOwnerToEntity(*pTemplate), 99999.0f);
    pTemplate->ReleaseReference();
    EXPECT_FALSE(pInfo->IsDead(pPlayer));
    EXPECT_TRUE(pInfo->IsDead(nullptr));
}

TEST_F(InfoWithSystem, RunInfoNamesTheNextInfoOnlyWithAnInfoSystem)
{
    gCInfo * pInfo = AddInfo("Info_Runner");
    ASSERT_EQ(pInfo->InsertComSeqItem(bCString("runinfo")), 0);
    auto * pRunInfo = static_cast<gCInfoCommandRunInfo *>(pInfo->GetComSeqItem(0));
    ASSERT_TRUE(pRunInfo->IsKindOf(&gCInfoCommandRunInfo::GetThisType()));
    EXPECT_EQ(pRunInfo->GetCommandTypeForScript(), gEInfoCommand_None);
    pRunInfo->FromString(bCString("Info_Next"));
    EXPECT_STREQ(pRunInfo->ToString().GetText(), "Info_Next ");
    bCString strMessages;
    EXPECT_TRUE(pRunInfo->IsValid(strMessages, *pInfo));
    gCRuntimeInfo RuntimeInfo;
    EXPECT_TRUE(pRunInfo->Execute(RuntimeInfo, false));
    EXPECT_STREQ(m_pSystem->GetForcedNextInfo().GetText(), "Info_Next");

    // Without the info system it finishes without acting.
    auto * pLoose = NewObject<gCInfoCommandRunInfo>();
    pLoose->SetInfo(bCString("Info_Other"));
    m_pModule->Shutdown();
    EXPECT_TRUE(pLoose->Execute(RuntimeInfo, false));
    ASSERT_EQ(m_pModule->Initialize(), bEResult_Ok);
    m_pSystem = m_pModule->GetSystem();
    pLoose->ReleaseReference();
}

TEST(Info, ACopyClonesConditionsAndCommandsIntoObjectsOfItsOwn)
{
    gCInfo * pInfo = NewStockedInfo("Info_Source");
    auto *   pCopy = static_cast<gCInfo *>(pInfo->Clone());
    ASSERT_NE(pCopy, nullptr);
    EXPECT_STREQ(pCopy->GetOwner().GetText(), "Trader");
    ASSERT_EQ(pCopy->GetComSeqItemCount(), 2);
    ASSERT_EQ(pCopy->GetCondSeqItemCount(), 2);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_NE(pCopy->GetComSeqItem(i), pInfo->GetComSeqItem(i));
        EXPECT_EQ(pCopy->GetComSeqItem(i)->GetReferenceCount(), 1u);
        EXPECT_STREQ(pCopy->GetComSeqItem(i)->ToString().GetText(), pInfo->GetComSeqItem(i)->ToString().GetText());
        EXPECT_NE(pCopy->GetCondSeqItem(i), pInfo->GetCondSeqItem(i));
    }
    EXPECT_FALSE(static_cast<gCInfoConditionTestSwitch *>(pCopy->GetCondSeqItem(1))->m_bHolds);
    EXPECT_TRUE(static_cast<gCInfoConditionTestSwitch *>(pCopy->GetCondSeqItem(0))->m_bHolds);
    // The copy is independent: releasing the source leaves it whole.
    pInfo->ReleaseReference();
    ASSERT_EQ(pCopy->GetComSeqItemCount(), 2);
    EXPECT_STREQ(static_cast<gCInfoCommandSay *>(pCopy->GetComSeqItem(1))->GetListener().GetText(), "npc");
    pCopy->ReleaseReference();
}

TEST_F(InfoWithSystem, EditingTheLibraryNamesNewInfosFreelyRemovesWithChildrenAndSwapsOnlyLikeInfos)
{
    EXPECT_EQ(m_pSystem->GetHighestSortID(), 0u);
    gCInfo * pX  = m_pSystem->CreateInfo(bCString("X"));
    gCInfo * pX0 = m_pSystem->CreateInfo(bCString("X"));
    gCInfo * pX1 = m_pSystem->CreateInfo(bCString("x"));
    ASSERT_NE(pX, nullptr);
    ASSERT_NE(pX0, nullptr);
    ASSERT_NE(pX1, nullptr);
    EXPECT_STREQ(pX->GetName().GetText(), "X");
    EXPECT_STREQ(pX0->GetName().GetText(), "X0");
    EXPECT_STREQ(pX1->GetName().GetText(), "x1") << "the given name, then the counter";
    EXPECT_EQ(pX->GetSortID(), 1u);
    EXPECT_EQ(pX0->GetSortID(), 2u);
    EXPECT_EQ(pX1->GetSortID(), 3u);
    EXPECT_EQ(m_pSystem->GetHighestSortID(), 3u);
    EXPECT_EQ(pX->GetConditionType(), gEInfoCondType_Open) << "a new info";

    // Swapping: the same type, condition type and ownership, different
    // SortIDs, two different infos.
    EXPECT_TRUE(m_pSystem->SwapInfos(bCString("X"), bCString("X0")));
    EXPECT_EQ(pX->GetSortID(), 2u);
    EXPECT_EQ(pX0->GetSortID(), 1u);
    EXPECT_FALSE(m_pSystem->SwapInfos(bCString("X"), bCString("X")));
    EXPECT_FALSE(m_pSystem->SwapInfos(bCString("X"), bCString("Nothing")));
    pX1->SetType(gEInfoType_News);
    EXPECT_FALSE(m_pSystem->SwapInfos(bCString("X"), bCString("X1")));
    pX1->SetType(gEInfoType_Info);
    pX1->SetConditionType(gEInfoCondType_General);
    EXPECT_FALSE(m_pSystem->SwapInfos(bCString("X"), bCString("X1")));
    pX1->SetConditionType(gEInfoCondType_Open);
    pX1->SetSortID(2);
    EXPECT_FALSE(m_pSystem->SwapInfos(bCString("X"), bCString("X1"))) << "equal SortIDs";
    EXPECT_EQ(pX->GetSortID(), 2u);
    EXPECT_EQ(pX1->GetSortID(), 2u);

    // Removing a parent frees its children first.
    pX0->SetParent(bCString("X"));
    pX1->SetParent(bCString("X"));
    m_pSystem->RefreshParentChildInfos();
    ASSERT_EQ(pX->GetChildInfos().GetCount(), 2);
    EXPECT_FALSE(m_pSystem->RemoveInfo(bCString("Nothing")));
    EXPECT_TRUE(m_pSystem->RemoveInfo(bCString("X")));
    EXPECT_EQ(m_pSystem->GetInfoPS(bCString("X")), nullptr);
    EXPECT_EQ(m_pSystem->GetAllInfos().GetCount(), 2);
    EXPECT_TRUE(pX0->GetParent().IsEmpty());
    EXPECT_EQ(pX0->GetParentInfo(), nullptr);
    EXPECT_EQ(pX1->GetParentInfo(), nullptr);
}

namespace
{
    // The writers of the save block's fields, for the bytes the tests
    // expect.
    class CInfoBlockBytes
    {
    public:
        CInfoBlockBytes & U8(TSU8 a_u8Value)
        {
            m_Stream.Write(a_u8Value);
            return *this;
        }
        CInfoBlockBytes & U16(TSU16 a_u16Value)
        {
            m_Stream.Write(a_u16Value);
            return *this;
        }
        CInfoBlockBytes & U32(TSU32 a_u32Value)
        {
            m_Stream.Write(a_u32Value);
            return *this;
        }
        CInfoBlockBytes & Text(char const * a_pcText)
        {
            m_Stream.Write(bCString(a_pcText));
            return *this;
        }
        // The runtime record: u16 1, given, index, running.
        CInfoBlockBytes & Record(bool a_bGiven, TSI32 a_iIndex, bool a_bRunning)
        {
            U16(1).U8(a_bGiven ? 1 : 0);
            m_Stream.Write(a_iIndex);
            return U8(a_bRunning ? 1 : 0);
        }
        // An empty identifier: 16 zero bytes and the count.
        CInfoBlockBytes & NoPartner()
        {
            for (int i = 0; i < 5; ++i)
                U32(0);
            return *this;
        }
        std::string Bytes() { return StreamBytes(m_Stream); }

    private:
        bCMemoryStream m_Stream;
    };

    std::string InfoBlockOf(gCInfoSystem & a_System)
    {
        bCMemoryStream Stream;
        EXPECT_EQ(a_System.WriteSaveGame(Stream), bEResult_Ok);
        return StreamBytes(Stream);
    }

    // Reads the block into the system; the bytes left unread come back.
    bEResult ReadInfoBlock(gCInfoSystem & a_System, std::string const & a_strBlock, TSI64 * a_pLeft = nullptr)
    {
        bCMemoryStream In;
        In.Write(a_strBlock.data(), static_cast<TSU32>(a_strBlock.size()));
        In.Seek(0, bEStreamSeekMode_Begin);
        bEResult const enuResult = a_System.ReadSaveGame(In);
        if (a_pLeft)
            *a_pLeft = In.GetRemainingSize();
        return enuResult;
    }
} // namespace

// The block built field by field: the infos in library order with their
// runtime records, the running infos by name, no partners, the flags, the
// variables in array order with the unsorted flag, and the notes.
TEST_F(InfoWithSystem, TheSaveBlockHoldsInfosRunningInfosFlagsVariablesAndNotesInOrder)
{
    gCInfo * pA = AddInfo("Info_A");
    gCInfo * pB = AddInfo("Info_B");
    pA->SetInfoGiven(true);
    pA->SetCurrentInfoCommandIndex(2);
    pB->CreateRuntimeInfo(false);
    ASSERT_EQ(m_pSystem->GetRunningInfoCount(), 1);
    m_pSystem->SetGameVariable(bCString("b"), 2);
    m_pSystem->SetGameVariable(bCString("a"), -1);
    gSNPCInfo Note;
    Note.m_enuLocation = gEInfoLocation_Monastery;
    Note.m_enuType     = gEInfoNPCType_Teacher;
    Note.m_Description = gCNPCInfoLocString(bCString("NPCINFO_Smith"));
    m_pSystem->AddNPCInfo(Note);

    CInfoBlockBytes Expected;
    Expected.U16(1).U32(2);
    for (gCInfo * pInfo : m_pSystem->GetAllInfos())
        Expected.Text(pInfo->GetName().GetText()).Record(pInfo == pA, pInfo == pA ? 2 : 0, false);
    Expected.U32(1).Text("Info_B");
    Expected.NoPartner().NoPartner();
    Expected.U32(0).U8(0).U8(0).U8(0).U8(0);
    Expected.U8(1).U8(1).U32(2).Text("b").U32(2).Text("a").U32(0xFFFFFFFFu).U8(1);
    Expected.U32(1).U16(1).U8(0).U32(2).U32(1).Text("NPCINFO_Smith");
    std::string const strBlock = InfoBlockOf(*m_pSystem);
    EXPECT_EQ(strBlock, Expected.Bytes());

    // Read back into a changed state: the block's state returns.
    pA->SetInfoGiven(false);
    pB->SetInfoGiven(true);
    m_pSystem->DeleteRunningInfos();
    m_pSystem->SetGameVariable(bCString("c"), 5);
    ASSERT_EQ(ReadInfoBlock(*m_pSystem, strBlock), bEResult_Ok);
    EXPECT_TRUE(pA->GetInfoGiven());
    EXPECT_EQ(pA->GetCurrentInfoCommandIndex(), 2);
    EXPECT_FALSE(pB->GetInfoGiven());
    ASSERT_EQ(m_pSystem->GetRunningInfoCount(), 1);
    EXPECT_EQ(m_pSystem->GetRunningInfo(0)->GetInfoPS(), pB);
    EXPECT_EQ(pB->GetRuntimeInfo(), m_pSystem->GetRunningInfo(0));
    EXPECT_FALSE(m_pSystem->GameVariableExists(bCString("c")));
    int iValue = 0;
    EXPECT_TRUE(m_pSystem->GetGameVariable(bCString("a"), iValue));
    EXPECT_EQ(iValue, -1);
    ASSERT_EQ(m_pSystem->GetNPCInfoCount(), 1u);
    EXPECT_EQ(m_pSystem->GetNPCInfo(0).m_enuLocation, gEInfoLocation_Monastery);
    EXPECT_EQ(m_pSystem->GetNPCInfo(0).m_enuType, gEInfoNPCType_Teacher);
    EXPECT_STREQ(m_pSystem->GetNPCInfo(0).m_Description.GetID().GetText(), "NPCINFO_Smith");
    EXPECT_EQ(m_pSystem->GetDialogPartner1(), nullptr);
    // The search just made sorted the variables: the next block says so.
    std::string const strAgain = InfoBlockOf(*m_pSystem);
    EXPECT_NE(strAgain.find(std::string("\x01\x01\x02\x00\x00\x00\x01\x00"
                                        "a",
                                        9)),
              std::string::npos);
}

// Infos and running infos the library no longer has are passed over; the
// others still read.
TEST_F(InfoWithSystem, ASaveBlockNamingInfosThatLeftTheLibraryStillReads)
{
    gCInfo *        pKept = AddInfo("Info_Kept");
    CInfoBlockBytes Block;
    Block.U16(1).U32(2).Text("Info_Gone").Record(true, 4, true).Text("Info_Kept").Record(true, 1, false);
    Block.U32(2).Text("Info_Gone").Text("Info_Kept");
    Block.NoPartner().NoPartner().U32(0).U8(1).U8(1).U8(0).U8(1);
    Block.U8(1).U8(1).U32(0).U8(0).U32(0);
    TSI64 iLeft = -1;
    ASSERT_EQ(ReadInfoBlock(*m_pSystem, Block.Bytes(), &iLeft), bEResult_Ok);
    EXPECT_EQ(iLeft, 0) << "the whole block was read";
    EXPECT_TRUE(pKept->GetInfoGiven());
    EXPECT_EQ(pKept->GetCurrentInfoCommandIndex(), 1);
    ASSERT_EQ(m_pSystem->GetRunningInfoCount(), 1);
    EXPECT_EQ(m_pSystem->GetRunningInfo(0)->GetInfoPS(), pKept);
    EXPECT_TRUE(m_pSystem->IsChildMode());
    EXPECT_TRUE(m_pSystem->IsRunning());
    EXPECT_FALSE(m_pSystem->IsEndAfterInfo());
    EXPECT_TRUE(m_pSystem->IsInDialogueState());
}

// A block cut short, or one whose count cannot be there, is reported and
// changes nothing.
TEST_F(InfoWithSystem, ADamagedSaveBlockIsReportedAndTheStateIsKept)
{
    gCInfo * pInfo = AddInfo("Info_Kept");
    pInfo->SetInfoGiven(true);
    m_pSystem->SetGameVariable(bCString("Gate"), 3);
    std::string const strBlock = InfoBlockOf(*m_pSystem);
    pInfo->SetInfoGiven(false);
    m_pSystem->SetGameVariable(bCString("Gate"), 7);

    CInfoBlockBytes Huge;
    Huge.U16(1).U32(0x7FFFFFFFu);
    for (std::string const & strDamaged :
         {strBlock.substr(0, strBlock.size() - 3), strBlock.substr(0, 4), Huge.Bytes()})
    {
        FaultCapture Capture;
        EXPECT_EQ(ReadInfoBlock(*m_pSystem, strDamaged), bEResult_False) << strDamaged.size();
        EXPECT_TRUE(Capture.Reported("the dialogue block is damaged")) << g_strReport;
        EXPECT_FALSE(pInfo->GetInfoGiven());
        int iValue = 0;
        EXPECT_TRUE(m_pSystem->GetGameVariable(bCString("Gate"), iValue));
        EXPECT_EQ(iValue, 7);
    }
}

TEST_F(InfoWithSystem, GameVariablesAreCaseSensitiveAndAnUnknownNameLeavesTheOutputAlone)
{
    m_pSystem->SetGameVariable(bCString("Gate"), 1);
    m_pSystem->SetGameVariable(bCString("Gate"), 4);
    int iValue = 99;
    EXPECT_FALSE(m_pSystem->GetGameVariable(bCString("gate"), iValue));
    EXPECT_EQ(iValue, 99);
    EXPECT_TRUE(m_pSystem->GetGameVariable(bCString("Gate"), iValue));
    EXPECT_EQ(iValue, 4);
    EXPECT_EQ(m_pSystem->GetGameVariables().GetCount(), 1);
    EXPECT_FALSE(m_pSystem->RemoveGameVariable(bCString("GATE")));
    EXPECT_TRUE(m_pSystem->RemoveGameVariable(bCString("Gate")));
    EXPECT_FALSE(m_pSystem->GameVariableExists(bCString("Gate")));
}

// Notes are equal by region, kind and the name of their character; Reset
// keeps them while it forgets what the infos did.
TEST_F(InfoInGame, NotesAboutCharactersReplaceEqualOnesAndGoWithTheirCharacter)
{
    eCDynamicEntity * pPlayer = m_pSession->GetPlayer();
    gSNPCInfo         Vendor;
    Vendor.m_Entity.SetEntity(pPlayer);
    Vendor.m_Description = gCNPCInfoLocString(bCString("NPCINFO_First"));
    m_pSystem->AddNPCInfo(Vendor);
    Vendor.m_Description = gCNPCInfoLocString(bCString("NPCINFO_Second"));
    m_pSystem->AddNPCInfo(Vendor);
    ASSERT_EQ(m_pSystem->GetNPCInfoCount(), 1u) << "an equal note has its description replaced";
    EXPECT_STREQ(m_pSystem->GetNPCInfo(0).m_Description.GetID().GetText(), "NPCINFO_Second");
    gSNPCInfo Teacher = Vendor;
    Teacher.m_enuType = gEInfoNPCType_Teacher;
    m_pSystem->AddNPCInfo(Teacher);
    gSNPCInfo Nobody;
    m_pSystem->AddNPCInfo(Nobody);
    m_pSystem->AddNPCInfo(Nobody);
    EXPECT_EQ(m_pSystem->GetNPCInfoCount(), 4u) << "a note without a character equals none";
    m_pSystem->RemoveNPCInfo(Teacher);
    EXPECT_EQ(m_pSystem->GetNPCInfoCount(), 3u);

    gCInfo * pInfo = AddPlayerInfo("Info_Reset", gEInfoCondType_General);
    pInfo->SetInfoGiven(true);
    pInfo->SetInfoIsRunnig(true);
    pInfo->SetCurrentInfoCommandIndex(3);
    pInfo->CreateRuntimeInfo(false);
    m_pSystem->SetGameVariable(bCString("Gate"), 1);
    m_pSystem->Reset();
    EXPECT_FALSE(pInfo->GetInfoGiven());
    EXPECT_FALSE(pInfo->GetInfoIsRunnig());
    EXPECT_EQ(pInfo->GetCurrentInfoCommandIndex(), 0);
    EXPECT_EQ(pInfo->GetRuntimeInfo(), nullptr);
    EXPECT_EQ(m_pSystem->GetRunningInfoCount(), 0);
    EXPECT_FALSE(m_pSystem->GameVariableExists(bCString("Gate")));
    EXPECT_EQ(m_pSystem->GetNPCInfoCount(), 3u);

    EXPECT_TRUE(m_pSystem->OnNPCKilled(*pPlayer));
    EXPECT_EQ(m_pSystem->GetNPCInfoCount(), 2u) << "only the notes without a character are left";
    // Outside the list: one shared empty note.
    for (int iIndex : {-1, 2, 1000})
    {
        EXPECT_TRUE(m_pSystem->GetNPCInfo(iIndex).m_Description.GetID().IsEmpty()) << iIndex;
        EXPECT_EQ(m_pSystem->GetNPCInfo(iIndex).m_Entity.GetEntity(), nullptr) << iIndex;
    }
}

// A running dialogue with nothing on offer ends in the frame, also without a
// world entity to set the closing state on: it does not run on for ever.
TEST_F(InfoWithSystem, ADialogueWithNothingOnOfferEndsEvenWithoutAWorldEntity)
{
    CInfoBlockBytes Block;
    Block.U16(1).U32(0).U32(0).NoPartner().NoPartner().U32(0).U8(0).U8(1).U8(0).U8(0);
    Block.U8(1).U8(1).U32(0).U8(0).U32(0);
    ASSERT_EQ(ReadInfoBlock(*m_pSystem, Block.Bytes()), bEResult_Ok);
    ASSERT_TRUE(m_pSystem->IsRunning());
    ASSERT_EQ(gCWorld::GetCurrentWorld(), nullptr);
    gCInfoSystem::gSInfoSytemEndScript Script;
    Script.m_Script = bCString("OnDialogueEnd");
    m_pSystem->AddInfoSystemEndScript(Script);
    m_pModule->Process();
    EXPECT_FALSE(m_pSystem->IsRunning());
    EXPECT_EQ(m_pSystem->GetInfoSystemEndScriptCount(), 0) << "the end scripts ran";
}

// The module drives the system each frame through its processor, writes the
// component's (empty) data and the system's block, and shows the counts and
// the game variables on its statistics page.
TEST_F(InfoWithSystem, TheModuleProcessesSavesAndShowsTheInfoSystem)
{
    EXPECT_EQ(m_pModule->GetSystem(), m_pSystem);

    // The save chunk is the system's block.
    gCInfo * pInfo = AddInfo("Info_Saved");
    pInfo->SetInfoGiven(true);
    m_pSystem->SetGameVariable(bCString("Gate"), 2);
    m_pSystem->SetGameVariable(bCString("Bridge"), 5);
    bCMemoryStream Chunk;
    ASSERT_EQ(static_cast<eCEngineComponentBase *>(m_pModule)->WriteSaveGame(Chunk), bEResult_Ok);
    EXPECT_EQ(StreamBytes(Chunk), InfoBlockOf(*m_pSystem));
    pInfo->SetInfoGiven(false);
    Chunk.Seek(0, bEStreamSeekMode_Begin);
    ASSERT_EQ(static_cast<eCEngineComponentBase *>(m_pModule)->ReadSaveGame(Chunk), bEResult_Ok);
    EXPECT_TRUE(pInfo->GetInfoGiven());

    // The statistics page.
    std::unique_ptr<eCStatistic> pPage(m_pModule->CreateStatistics());
    auto *                       pText = dynamic_cast<eCStatisticText *>(pPage.get());
    ASSERT_NE(pText, nullptr);
    EXPECT_STREQ(pText->GetTitle().GetText(), "Infos");
    pInfo->CreateRuntimeInfo(false);
    pText->Update();
    struct SLine
    {
        char const * pcText;
        TSU32        u32Color;
        TSI32        iIndent;
    };
    SLine const arrLines[] = {{"Infos:", 0xFFFFFFFFu, 0},
                              {"Count: 1", 0xFFFFFF00u, 20},
                              {"Running: 1", 0xFFFFFF00u, 20},
                              {"Available: 1", 0xFFFFFF00u, 20},
                              {"NPC Infos: 0", 0xFFFFFF00u, 20}};
    ASSERT_EQ(pText->GetItemCount(), 5);
    for (TSI32 i = 0; i < 5; ++i)
    {
        EXPECT_STREQ(pText->GetItemAt(i).m_strText.GetText(), arrLines[i].pcText) << i;
        EXPECT_EQ(pText->GetItemAt(i).m_u32Color, arrLines[i].u32Color) << i;
        EXPECT_EQ(pText->GetItemAt(i).m_iIndent, arrLines[i].iIndent) << i;
    }
    auto * pList = dynamic_cast<eCStatisticList *>(pText->GetFirstChild());
    ASSERT_NE(pList, nullptr);
    EXPECT_STREQ(pList->GetTitle().GetText(), "GameVariables");
    ASSERT_EQ(pList->GetColumnCount(), 3);
    EXPECT_STREQ(pList->GetColumnName(0).GetText(), "Nr.");
    EXPECT_STREQ(pList->GetColumnName(1).GetText(), "Name");
    EXPECT_STREQ(pList->GetColumnName(2).GetText(), "Value");
    bTObjArray<eSStatisticRow> arrRows;
    pList->BuildRows(arrRows);
    ASSERT_EQ(arrRows.GetCount(), 2);
    // The variables' array order: as set, since no search sorted them.
    EXPECT_STREQ(arrRows[0].m_arrTexts[0].GetText(), "0");
    EXPECT_STREQ(arrRows[0].m_arrTexts[1].GetText(), "Gate");
    EXPECT_STREQ(arrRows[0].m_arrTexts[2].GetText(), "2");
    EXPECT_STREQ(arrRows[1].m_arrTexts[0].GetText(), "1");
    EXPECT_STREQ(arrRows[1].m_arrTexts[1].GetText(), "Bridge");
    EXPECT_STREQ(arrRows[1].m_arrTexts[2].GetText(), "5");
    m_pSystem->ClearGameVariables();
    pList->BuildRows(arrRows);
    EXPECT_EQ(arrRows.GetCount(), 0);

    // Without a system the chunk is the component's data alone, and the
    // frame does nothing.
    m_pModule->Shutdown();
    bCMemoryStream Empty;
    EXPECT_EQ(static_cast<eCEngineComponentBase *>(m_pModule)->WriteSaveGame(Empty), bEResult_Ok);
    EXPECT_EQ(Empty.GetSize(), 0);
    EXPECT_EQ(static_cast<eCEngineComponentBase *>(m_pModule)->ReadSaveGame(Empty), bEResult_Ok);
    m_pModule->Process();
    pText->Update();
    EXPECT_STREQ(pText->GetItemAt(1).m_strText.GetText(), "Count: 0");
    ASSERT_EQ(m_pModule->Initialize(), bEResult_Ok);
    m_pSystem = m_pModule->GetSystem();
}

namespace
{
    // Reaches the info system's protected rebuild of the lists by owner,
    // which loading the library makes.
    struct CInfoSystemAccess : gCInfoSystem
    {
        static void BuildByOwners(gCInfoSystem & a_System)
        {
            (a_System.*(&CInfoSystemAccess::BuildMapInfosByOwners))();
        }
        static gCInfo * Info(gCInfoSystem const & a_System, char const * a_pcName)
        {
            return (a_System.*(&CInfoSystemAccess::GetInfo))(bCString(a_pcName));
        }
    };

    // A game with a character "Trader" with a dialogue component.
    class InfoDialogue : public InfoInGame
    {
    protected:
        void SetUp() override
        {
            InfoInGame::SetUp();
            m_pTrader = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
            ASSERT_NE(m_pTrader, nullptr);
            m_pTrader->SetName(bCString("Trader"));
            m_pDialog = static_cast<gCDialog_PS *>(gCDialog_PS::CreateObject());
            ASSERT_TRUE(m_pTrader->AddPropertySet(m_pDialog));
            m_pDialog->ReleaseReference();
            gCWorld *         pWorld  = gCWorld::GetCurrentWorld();
            eCDynamicEntity * pEntity = pWorld ? pWorld->GetWorldEntity() : nullptr;
            m_pWorldRoutine =
                pEntity ? static_cast<gCScriptRoutine_PS *>(pEntity->GetPropertySet(eEPropertySetType_ScriptRoutine))
                        : nullptr;
            ASSERT_NE(m_pWorldRoutine, nullptr);
            // The game has no HUD module yet: the dialogue gets one here.
            m_pHudModule = new gCHudModule2;
            ASSERT_EQ(m_pHudModule->Initialize(), bEResult_Ok);
            m_pHudPages = std::make_unique<CHudTestPages>(*m_pHudModule->GetSystem());
            ASSERT_EQ(gCHudModule2::GetInstance(), m_pHudModule);
            m_pHud = m_pHudModule->GetSystem();
        }
        void TearDown() override
        {
            if (m_pHudModule)
            {
                m_pHudModule->Shutdown();
                m_pHudModule->ReleaseReference();
                m_pHudPages.reset();
            }
            InfoInGame::TearDown();
        }
        gCInfo * TraderInfo(char const * a_pcName, gEInfoType a_enuType, gEInfoCondType a_enuCondition,
                            char const * a_pcOwner = "Trader")
        {
            gCInfo * pInfo = AddInfo(a_pcName);
            pInfo->SetOwner(bCString(a_pcOwner));
            pInfo->SetType(a_enuType);
            pInfo->SetConditionType(a_enuCondition);
            return pInfo;
        }
        bool Start()
        {
            CInfoSystemAccess::BuildByOwners(*m_pSystem);
            return m_pSystem->StartInfoSystem(*m_pTrader, *m_pSession->GetPlayer());
        }
        std::string Offer() const
        {
            std::string strNames;
            for (int i = 0; i < m_pSystem->GetAvailableInfoCount(); ++i)
                strNames += std::string(i ? " " : "") + m_pSystem->GetAvailableInfo(i)->GetName().GetText();
            return strNames;
        }
        std::string WorldState() const
        {
            auto const & Stack = m_pWorldRoutine->GetSPU().GetStack();
            return Stack.GetCount() > 0 ? Stack.Top().m_AIState.GetScriptName().GetText() : "";
        }

        eCDynamicEntity *              m_pTrader       = nullptr;
        gCDialog_PS *                  m_pDialog       = nullptr;
        gCScriptRoutine_PS *           m_pWorldRoutine = nullptr;
        gCHudModule2 *                 m_pHudModule    = nullptr;
        std::unique_ptr<CHudTestPages> m_pHudPages;
        gCHudSystem2 *                 m_pHud = nullptr;
        CTestCameraAdmin               m_Camera;
    };
} // namespace

TEST_F(InfoDialogue, WithoutInfosOrWithOnlyEndInfosTheDialogueEndsAndTheTraderHasTalkedToThePlayer)
{
    EXPECT_FALSE(Start());
    EXPECT_FALSE(m_pSystem->IsRunning());
    EXPECT_EQ(WorldState(), "IS_2_Idle_Closed");
    EXPECT_TRUE(m_pDialog->GetTalkedToPlayer());
    EXPECT_EQ(m_pSystem->GetDialogPartner1(), nullptr);

    m_pDialog->SetTalkedToPlayer(false);
    TraderInfo("Info_End", gEInfoType_Info, gEInfoCondType_End);
    TraderInfo("Info_End2", gEInfoType_Info, gEInfoCondType_End);
    EXPECT_FALSE(Start()) << "the result is whether the dialogue still runs";
    EXPECT_EQ(m_pSystem->GetRunningInfoCount(), 0);
    EXPECT_TRUE(m_pDialog->GetTalkedToPlayer());
}

TEST_F(InfoDialogue, OneChoiceOrAFirstInfoThatIsNoChoiceRunsAtOnceAndSeveralChoicesAreShown)
{
    TraderInfo("Info_Buy", gEInfoType_Info, gEInfoCondType_General);
    EXPECT_TRUE(Start());
    EXPECT_TRUE(m_pSystem->IsRunning());
    EXPECT_EQ(Offer(), "Info_Buy");
    EXPECT_EQ(m_pSystem->GetDialogPartner1(), static_cast<eCEntity *>(m_pSession->GetPlayer())) << "the player first";
    EXPECT_EQ(m_pSystem->GetDialogPartner2(), static_cast<eCEntity *>(m_pTrader));
    EXPECT_EQ(m_pSystem->GetDialogPartnerNPC(), static_cast<eCEntity *>(m_pTrader));
    EXPECT_NE(WorldState(), "IS_2_Running_SelectInfo") << "a single choice is not shown";

    EXPECT_FALSE(m_pHud->IsPageOpen(gEHudPage_Dialog));
    TraderInfo("Info_Sell", gEInfoType_Info, gEInfoCondType_General);
    EXPECT_TRUE(Start());
    EXPECT_EQ(m_pSystem->GetAvailableInfoCount(), 2);
    EXPECT_EQ(WorldState(), "IS_2_Running_SelectInfo");
    EXPECT_TRUE(m_pHud->IsPageOpen(gEHudPage_Dialog)) << "the choices are on the dialogue page";
    ASSERT_EQ(m_Camera.m_arrDialogRoles.size(), 1u) << "the player takes part";
    EXPECT_EQ(m_Camera.m_arrDialogRoles[0].pFirst, static_cast<eCEntity *>(m_pSession->GetPlayer()));
    EXPECT_EQ(m_Camera.m_arrDialogRoles[0].pSecond, static_cast<eCEntity *>(m_pTrader));
    EXPECT_TRUE(m_Camera.m_arrDialogRoles[0].bFirstFlag);
    EXPECT_FALSE(m_Camera.m_arrDialogRoles[0].bSecondFlag);
    // The player's choice closes the page.
    EXPECT_TRUE(m_pSystem->ExecuteDialogInfo(m_pSystem->GetAvailableInfo(1)));
    EXPECT_FALSE(m_pHud->IsPageOpen(gEHudPage_Dialog));
    EXPECT_EQ(m_pSystem->GetCurrentIndex(), 1);
    EXPECT_FALSE(m_pSystem->ExecuteDialogInfo(nullptr));

    // A Refuse info goes first and runs at once; only the first Refuse and
    // the first Important info are offered.
    m_pWorldRoutine->AISetState(bCString("IS_2_Idle_Closed"));
    TraderInfo("Info_Refuse", gEInfoType_Refuse, gEInfoCondType_General);
    TraderInfo("Info_Refuse2", gEInfoType_Refuse, gEInfoCondType_General);
    TraderInfo("Info_Important", gEInfoType_Important, gEInfoCondType_General);
    TraderInfo("Info_Important2", gEInfoType_Important, gEInfoCondType_General);
    EXPECT_TRUE(Start());
    EXPECT_EQ(m_pSystem->GetAvailableInfoCount(), 4);
    EXPECT_EQ(m_pSystem->GetAvailableInfo(0)->GetType(), gEInfoType_Refuse);
    EXPECT_EQ(m_pSystem->GetAvailableInfo(1)->GetType(), gEInfoType_Important);
    EXPECT_EQ(WorldState(), "IS_2_Idle_Closed") << "not shown: the Refuse info runs";
}

// The order: main sort ID among choices, then condition type, the player's
// own infos after the others, then SortID; one info of each closing kind;
// no NothingToSay while there is something else to say; no Comment infos.
TEST_F(InfoDialogue, TheOfferIsSortedKeepsOneOfEachClosingKindAndDropsNothingToSay)
{
    struct SInfo
    {
        char const *   pcName;
        TSI32          iMainSortID;
        gEInfoCondType enuCondition;
        char const *   pcOwner;
        TSU32          u32SortID;
    };
    for (SInfo const & Row :
         {SInfo{"Info_Late", 5, gEInfoCondType_General, "Trader", 1},
          SInfo{"Info_Early", 1, gEInfoCondType_General, "Trader", 9},
          SInfo{"Info_Hero", 1, gEInfoCondType_General, "PC_Hero", 2},
          SInfo{"Info_Duel", 1, gEInfoCondType_Duel, "Trader", 8},
          SInfo{"Info_Second", 1, gEInfoCondType_General, "Trader", 10},
          SInfo{"Info_Trade", 2, gEInfoCondType_Trade, "Trader", 3},
          SInfo{"Info_Trade2", 2, gEInfoCondType_Trade, "Trader", 4},
          SInfo{"Info_End", 9, gEInfoCondType_End, "Trader", 5}, SInfo{"Info_End2", 9, gEInfoCondType_End, "Trader", 6},
          SInfo{"Info_Nothing", 9, gEInfoCondType_NothingToSay, "Trader", 7}})
    {
        gCInfo * pInfo = TraderInfo(Row.pcName, gEInfoType_Info, Row.enuCondition, Row.pcOwner);
        pInfo->SetMainSortID(Row.iMainSortID);
        pInfo->SetSortID(Row.u32SortID);
    }
    TraderInfo("Info_Comment", gEInfoType_Comment, gEInfoCondType_General);
    // The trade infos pass only with the partner's trade flag.
    m_pDialog->SetTradeEnabled(true);
    EXPECT_TRUE(Start());
    EXPECT_EQ(Offer(), "Info_Duel Info_Early Info_Second Info_Hero Info_Trade Info_Late Info_End");

    // Only End and NothingToSay left: NothingToSay stays.
    for (char const * pcName : {"Info_Late", "Info_Early", "Info_Hero", "Info_Duel", "Info_Second", "Info_Trade",
                                "Info_Trade2", "Info_Comment"})
        ASSERT_TRUE(m_pSystem->RemoveInfo(bCString(pcName))) << pcName;
    EXPECT_TRUE(Start());
    EXPECT_EQ(Offer(), "Info_Nothing Info_End") << "NothingToSay (50) sorts before End (51)";
}

// The partner rows read the partner: the trade flag of its dialogue
// component, and the four scripts with its NPC entity as self.
TEST_F(InfoDialogue, ThePartnerRowsReadTheDialoguePartner)
{
    gCInfo * pTrade  = TraderInfo("Info_Trade", gEInfoType_Info, gEInfoCondType_Trade);
    gCInfo * pThief  = TraderInfo("Info_Thief", gEInfoType_Info, gEInfoCondType_MasterThief);
    gCInfo * pHealer = TraderInfo("Info_Heal", gEInfoType_Info, gEInfoCondType_Heal);
    TraderInfo("Info_Talk", gEInfoType_Info, gEInfoCondType_General);
    ASSERT_TRUE(Start());
    EXPECT_FALSE(pTrade->IsAvailable());
    EXPECT_FALSE(pThief->IsAvailable()) << "no NPC component";
    m_pDialog->SetTradeEnabled(true);
    EXPECT_TRUE(pTrade->IsAvailable());

    auto * pNPC = static_cast<gCNPC_PS *>(gCNPC_PS::CreateObject());
    ASSERT_TRUE(m_pTrader->AddPropertySet(pNPC));
    pNPC->ReleaseReference();
    m_Scripts.m_mapAnswers["HasMasterThiefInfo"] = 1;
    m_Scripts.m_arrCalls.clear();
    EXPECT_TRUE(pThief->IsAvailable());
    EXPECT_FALSE(pHealer->IsAvailable()) << "the script answers 0";
    auto const arrCalls = m_Scripts.Calls("HasMasterThiefInfo");
    ASSERT_EQ(arrCalls.size(), 1u);
    EXPECT_EQ(arrCalls[0].pSelf, static_cast<eCEntity *>(m_pTrader));
    EXPECT_EQ(arrCalls[0].pOther, nullptr);
    EXPECT_EQ(arrCalls[0].iParam, 0);
    EXPECT_EQ(m_Scripts.Calls("HasHealInfo").size(), 1u);
}

// Ending a dialogue in child mode goes back to the top-level choices unless
// forced; the end scripts run once at the end and are dropped.
TEST_F(InfoDialogue, EndingInChildModeGoesBackToTheTopLevelUnlessForced)
{
    TraderInfo("Info_A", gEInfoType_Info, gEInfoCondType_General);
    TraderInfo("Info_B", gEInfoType_Info, gEInfoCondType_General);
    ASSERT_TRUE(Start());
    gCInfoSystem::gSInfoSytemEndScript Script;
    Script.m_Script     = bCString("OnDialogueEnd");
    Script.m_strSelf    = "Trader";
    Script.m_strOther   = "PC_Hero";
    Script.m_iParameter = 7;
    m_pSystem->AddInfoSystemEndScript(Script);
    EXPECT_EQ(m_pSystem->GetInfoSystemEndScriptCount(), 1);

    m_pSystem->SetChildMode(true);
    m_pSystem->EndInfoSystem(nullptr, false);
    EXPECT_TRUE(m_pSystem->IsRunning()) << "back to the top level";
    EXPECT_FALSE(m_pSystem->IsChildMode());
    EXPECT_EQ(m_pSystem->GetAvailableInfoCount(), 2);
    EXPECT_EQ(WorldState(), "IS_2_Running_SelectInfo");
    EXPECT_EQ(m_pSystem->GetInfoSystemEndScriptCount(), 1);

    m_pSystem->SetChildMode(true);
    m_pSystem->EndInfoSystem(nullptr, true);
    EXPECT_FALSE(m_pSystem->IsRunning());
    EXPECT_EQ(m_pSystem->GetRunningInfoCount(), 0);
    EXPECT_EQ(WorldState(), "IS_2_Idle_Closed");
    EXPECT_EQ(m_pSystem->GetInfoSystemEndScriptCount(), 0);
    EXPECT_EQ(m_pSystem->GetDialogPartner2(), nullptr);

    // A new dialogue drops end scripts left over.
    m_pSystem->AddInfoSystemEndScript(Script);
    ASSERT_TRUE(Start());
    EXPECT_EQ(m_pSystem->GetInfoSystemEndScriptCount(), 0);
}

// A removed info leaves the lists by owner as well: the next offer does not
// reach the released info.
TEST_F(InfoDialogue, ARemovedInfoIsNoLongerOffered)
{
    TraderInfo("Info_A", gEInfoType_Info, gEInfoCondType_General);
    TraderInfo("Info_B", gEInfoType_Info, gEInfoCondType_General);
    CInfoSystemAccess::BuildByOwners(*m_pSystem);
    ASSERT_TRUE(m_pSystem->RemoveInfo(bCString("Info_B")));
    ASSERT_TRUE(m_pSystem->StartInfoSystem(*m_pTrader, *m_pSession->GetPlayer()));
    EXPECT_EQ(Offer(), "Info_A");
}

namespace
{
    void AddCommands(gCInfo & a_Info, std::initializer_list<gEInfoCommand> a_Types)
    {
        for (gEInfoCommand enuType : a_Types)
        {
            if (enuType == gEInfoCommand_Description)
            {
                // The description class is made with its own work; this one
                // only counts its runs.
                auto * pDescription = NewObject<gCInfoCommandTestDescription>();
                a_Info.InsertComSeqItem(pDescription);
                pDescription->ReleaseReference();
                continue;
            }
            ASSERT_GE(a_Info.InsertComSeqItem(enuType), 0) << enuType;
        }
    }
} // namespace

// The commands run in order: a spoken line waits for the dialogue state's
// completion; the next command runs at once; after the last the info is
// given and the dialogue goes on with the next offer, here the end.
TEST_F(InfoDialogue, AnInfoRunsItsCommandsInOrderAndTheDialogueGoesOnWhenItIsDone)
{
    gCInfo * pInfo = TraderInfo("Info_Talk", gEInfoType_Info, gEInfoCondType_General);
    AddCommands(*pInfo, {gEInfoCommand_Say, gEInfoCommand_Say});
    ASSERT_TRUE(Start());
    gCRuntimeInfo * pRunning = m_pSystem->GetCurrentInfo();
    ASSERT_NE(pRunning, nullptr);
    EXPECT_TRUE(pRunning->IsWaiting()) << "the first line is being spoken";
    EXPECT_TRUE(pInfo->GetInfoIsRunnig());
    EXPECT_TRUE(pInfo->GetInfoGiven()) << "given when its first command starts";
    EXPECT_EQ(WorldState(), "IS_2_Running_ProcessInfo");
    EXPECT_TRUE(m_pSystem->IsInDialogueState());
    m_pSystem->Process();
    EXPECT_EQ(pRunning->GetCurrentCommandIndex(), 0) << "an Info is not driven by the frame";

    EXPECT_TRUE(pRunning->OnCommandCompleted(false));
    EXPECT_EQ(pRunning->GetCurrentCommandIndex(), 1);
    EXPECT_EQ(pInfo->GetCurrentInfoCommandIndex(), 1);
    EXPECT_TRUE(pRunning->IsWaiting()) << "the second line is being spoken";

    // The last line done: the end of the sequence.
    EXPECT_TRUE(pRunning->OnCommandCompleted(false));
    EXPECT_FALSE(pInfo->GetInfoIsRunnig());
    EXPECT_EQ(pInfo->GetCurrentInfoCommandIndex(), 0);
    EXPECT_FALSE(m_pSystem->IsRunning()) << "nothing else to offer: the dialogue ended";
    EXPECT_EQ(WorldState(), "IS_2_Idle_Closed");
    EXPECT_TRUE(m_pDialog->GetTalkedToPlayer());
}

// Infos that are no dialogue choice are driven by the frame, which passes
// over an empty slot.
TEST_F(InfoDialogue, TheFrameDrivesANewsInfoPastAnEmptySlot)
{
    gCInfo * pNews = TraderInfo("Info_News", gEInfoType_News, gEInfoCondType_General);
    pNews->SetComSeqItemCount(1);
    AddCommands(*pNews, {gEInfoCommand_Say});
    ASSERT_TRUE(Start());
    gCRuntimeInfo * pRunning = m_pSystem->GetCurrentInfo();
    ASSERT_NE(pRunning, nullptr);
    EXPECT_EQ(pRunning->GetCurrentCommandIndex(), 1) << "the empty slot was passed over";
    EXPECT_FALSE(pRunning->IsWaiting());
    m_pSystem->Process();
    EXPECT_TRUE(pRunning->IsWaiting()) << "the line is being spoken";
    EXPECT_EQ(WorldState(), "IS_2_Running_ProcessInfo");
    // A disabled running info is not driven; ProcessInfo runs it then.
    EXPECT_TRUE(m_pSystem->EnableInfoProcessing(pRunning, false));
    EXPECT_TRUE(m_pSystem->ProcessInfo(pRunning));
    gCRuntimeInfo Loose;
    EXPECT_FALSE(m_pSystem->ProcessInfo(&Loose));
    bCString strMessages;
    EXPECT_FALSE(m_pSystem->IsValid(&Loose, strMessages));
    EXPECT_STREQ(strMessages.GetText(), "gCInfoSystem: Info is not available!");
}

// Descriptions right after a finished command are passed over; RunInfo
// ends its info where it stands, and the named info runs next.
TEST_F(InfoDialogue, DescriptionsArePassedOverAndRunInfoStartsTheNamedInfo)
{
    gCInfo * pNext = TraderInfo("Info_Next", gEInfoType_Info, gEInfoCondType_General);
    AddCommands(*pNext, {gEInfoCommand_Say});
    pNext->SetInfoGiven(true); // not on offer, but it can be named
    gCInfo * pInfo = TraderInfo("Info_Runner", gEInfoType_Info, gEInfoCondType_General);
    AddCommands(*pInfo, {gEInfoCommand_Say, gEInfoCommand_Description, gEInfoCommand_RunInfo});
    static_cast<gCInfoCommandRunInfo *>(pInfo->GetComSeqItem(2))->SetInfo(bCString("Info_Next"));
    gCInfoCommandTestDescription::ms_iRuns = 0;
    ASSERT_TRUE(Start());
    gCRuntimeInfo * pRunning = m_pSystem->GetCurrentInfo();
    ASSERT_NE(pRunning, nullptr);
    ASSERT_EQ(pRunning->GetInfoPS(), pInfo);
    pRunning->OnCommandCompleted(false);
    EXPECT_EQ(gCInfoCommandTestDescription::ms_iRuns, 0);
    EXPECT_EQ(pInfo->GetCurrentInfoCommandIndex(), 2) << "RunInfo does not advance";
    ASSERT_NE(m_pSystem->GetCurrentInfo(), nullptr);
    EXPECT_EQ(m_pSystem->GetCurrentInfo()->GetInfoPS(), pNext);
    EXPECT_EQ(m_pSystem->GetRunningInfoCount(), 1);
    EXPECT_TRUE(m_pSystem->GetCurrentInfo()->IsWaiting()) << "its line is being spoken";
    EXPECT_TRUE(m_pSystem->GetForcedNextInfo().IsEmpty());

    // A description in first position runs like any command.
    gCInfo * pDescribed = TraderInfo("Info_Described", gEInfoType_Info, gEInfoCondType_General);
    AddCommands(*pDescribed, {gEInfoCommand_Description, gEInfoCommand_Say});
    m_pSystem->EndInfoSystem(nullptr, true);
    pInfo->SetInfoGiven(true);
    pNext->SetInfoGiven(true);
    ASSERT_TRUE(Start());
    EXPECT_EQ(gCInfoCommandTestDescription::ms_iRuns, 1);
}

// A priced info cannot be paid for while the player has no inventory: it
// is refused without a refusal state, and the next frame finishes it as a
// refusal instead of leaving the dialogue waiting.
TEST_F(InfoDialogue, AnInfoThatCannotBePaidForIsFinishedAsARefusalInTheNextFrame)
{
    ASSERT_TRUE(m_pSession->GetPlayer()->RemovePropertySet(bCString("gCInventory_PS")));
    ASSERT_EQ(m_pSession->GetPlayer()->GetPropertySet(eEPropertySetType_Inventory), nullptr);
    gCInfo * pPriced = TraderInfo("Info_Priced", gEInfoType_Info, gEInfoCondType_General);
    AddCommands(*pPriced, {gEInfoCommand_Say});
    pPriced->SetGoldCost(10);
    ASSERT_TRUE(Start());
    gCRuntimeInfo * pRunning = m_pSystem->GetCurrentInfo();
    ASSERT_NE(pRunning, nullptr);
    EXPECT_TRUE(pRunning->IsAborted());
    EXPECT_TRUE(pRunning->IsRefusedWithoutState());
    EXPECT_FALSE(pPriced->GetInfoGiven()) << "nothing was charged or given";
    EXPECT_NE(WorldState(), "IS_2_Running_ProcessInfo") << "no line was started";
    // The frame finishes it; the same info is offered again and refused
    // again, one frame at a time, never in a loop within one call.
    m_pSystem->Process();
    EXPECT_TRUE(m_pSystem->IsRunning());
    ASSERT_NE(m_pSystem->GetCurrentInfo(), nullptr);
    EXPECT_TRUE(m_pSystem->GetCurrentInfo()->IsRefusedWithoutState());

    // With a second choice the list is shown again after the refusal.
    m_pSystem->EndInfoSystem(nullptr, true);
    TraderInfo("Info_Free", gEInfoType_Info, gEInfoCondType_General);
    ASSERT_TRUE(Start());
    EXPECT_EQ(WorldState(), "IS_2_Running_SelectInfo");
    EXPECT_TRUE(m_pSystem->ExecuteDialogInfo(pPriced));
    m_pSystem->Process();
    EXPECT_EQ(m_pSystem->GetAvailableInfoCount(), 2);
    EXPECT_EQ(WorldState(), "IS_2_Running_SelectInfo");
}

// A Join info the partner refuses sets the refusal state; its completion
// with the abort flag finishes the info, which is not given.
TEST_F(InfoDialogue, AJoinThePartnerRefusesSetsTheRefusalStateAndFinishesOnItsCompletion)
{
    gCInfo * pJoin = TraderInfo("Info_Join", gEInfoType_Info, gEInfoCondType_General);
    AddCommands(*pJoin, {gEInfoCommand_Say});
    TraderInfo("Info_Other", gEInfoType_Info, gEInfoCondType_General);
    ASSERT_TRUE(Start());
    // Join's own availability needs the party component; the refusal is
    // reached by turning the running info into a Join info.
    pJoin->SetConditionType(gEInfoCondType_Join);
    m_Scripts.m_arrCalls.clear();
    ASSERT_TRUE(m_pSystem->ExecuteDialogInfo(pJoin));
    ASSERT_EQ(m_Scripts.Calls("CanJoinPlayerParty").size(), 1u);
    EXPECT_EQ(m_Scripts.Calls("CanJoinPlayerParty")[0].pSelf, static_cast<eCEntity *>(m_pTrader));
    EXPECT_EQ(WorldState(), "IS_2_Running_NoParty");
    gCRuntimeInfo * pRunning = m_pSystem->GetCurrentInfo();
    ASSERT_NE(pRunning, nullptr);
    EXPECT_TRUE(pRunning->IsAborted());
    EXPECT_FALSE(pRunning->IsRefusedWithoutState());
    EXPECT_FALSE(pJoin->GetInfoGiven());
    // The script of the player's choice got the address of the info's name.
    auto const arrOnInfo = m_Scripts.Calls("OnInfo");
    ASSERT_EQ(arrOnInfo.size(), 1u);
    EXPECT_EQ(static_cast<std::intptr_t>(arrOnInfo[0].iParam),
              static_cast<std::intptr_t>(static_cast<TSI32>(reinterpret_cast<std::intptr_t>(&pJoin->GetName()))));
    EXPECT_FALSE(pRunning->OnCommandCompleted(true));
    EXPECT_EQ(m_Scripts.Calls("JoinPlayerParty").size(), 0u) << "a refused join has no consequences";
}

// GiveXP hands its amount to the script with the player as the other
// entity and is done; Heal leaves the healing to the dialogue state and
// waits on every resumed call; an empty second entity is the other partner.
TEST_F(InfoDialogue, GiveXPCallsTheScriptAndHealWaitsForTheDialogueState)
{
    gCInfo * pInfo = TraderInfo("Info_Reward", gEInfoType_Info, gEInfoCondType_General);
    ASSERT_EQ(pInfo->InsertComSeqItem(bCString("GiveXP")), 0);
    ASSERT_EQ(pInfo->InsertComSeqItem(gEInfoCommand_Heal), 1);
    auto * pXP   = dynamic_cast<gCInfoCommandGiveXP *>(pInfo->GetComSeqItem(0));
    auto * pHeal = dynamic_cast<gCInfoCommandHeal *>(pInfo->GetComSeqItem(1));
    ASSERT_NE(pXP, nullptr);
    ASSERT_NE(pHeal, nullptr);
    EXPECT_EQ(pXP->GetCommandTypeForScript(), gEInfoCommand_None);
    EXPECT_EQ(pHeal->GetCommandTypeForScript(), gEInfoCommand_Heal);

    bCString strMessages;
    EXPECT_FALSE(pXP->IsValid(strMessages, *pInfo));
    EXPECT_STREQ(strMessages.GetText(), "Command 'GiveXP' requires an amount greater than zero\n");
    pXP->SetAmount(250);
    strMessages.Clear();
    EXPECT_TRUE(pXP->IsValid(strMessages, *pInfo));
    EXPECT_TRUE(pHeal->IsValid(strMessages, *pInfo));
    EXPECT_TRUE(strMessages.IsEmpty());

    m_Scripts.m_arrCalls.clear();
    ASSERT_TRUE(Start());
    auto const arrCalls = m_Scripts.Calls("GiveXP");
    ASSERT_EQ(arrCalls.size(), 1u);
    EXPECT_EQ(arrCalls[0].pSelf, nullptr);
    EXPECT_EQ(arrCalls[0].pOther, static_cast<eCEntity *>(m_pSession->GetPlayer()));
    EXPECT_EQ(arrCalls[0].iParam, 250);
    gCRuntimeInfo * pRunning = m_pSystem->GetCurrentInfo();
    ASSERT_NE(pRunning, nullptr);
    EXPECT_EQ(pRunning->GetCurrentCommandIndex(), 1) << "GiveXP was done at once, Heal waits";
    EXPECT_TRUE(pRunning->IsWaiting());
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(pHeal->Execute(*pRunning, true));

    struct SCase
    {
        char const * pcEntity1;
        eCEntity *   pExpected;
    };
    for (SCase const & Case : {SCase{"npc", m_pSession->GetPlayer()}, SCase{"player", m_pTrader}})
    {
        pHeal->SetEntity1(bCString(Case.pcEntity1));
        pHeal->ResetProxies();
        EXPECT_EQ(pHeal->GetEntityProxy2(*pRunning).GetEntity(), Case.pExpected) << Case.pcEntity1;
    }

    // Without an info system neither acts: both are done at once.
    auto * pLooseXP   = NewObject<gCInfoCommandGiveXP>();
    auto * pLooseHeal = NewObject<gCInfoCommandHeal>();
    pLooseXP->SetAmount(5);
    m_pModule->Shutdown();
    m_Scripts.m_arrCalls.clear();
    gCRuntimeInfo Loose;
    EXPECT_TRUE(pLooseXP->Execute(Loose, false));
    EXPECT_TRUE(m_Scripts.Calls("GiveXP").empty());
    EXPECT_TRUE(pLooseHeal->Execute(Loose, false));
    pLooseXP->ReleaseReference();
    pLooseHeal->ReleaseReference();
    ASSERT_EQ(m_pModule->Initialize(), bEResult_Ok);
    m_pSystem = m_pModule->GetSystem();
}

// The party rows read the partner's dialogue and party components: who
// may join, who may be dismissed or told to wait; the pickpocket row also
// asks for the player's pickpocket skill.
TEST_F(InfoDialogue, ThePartyAndPickpocketRowsReadThePartnersComponentsAndThePlayersSkill)
{
    struct SRow
    {
        gEInfoCondType enuCondition;
        gCInfo *       pInfo;
    };
    std::vector<SRow> arrRows;
    for (gEInfoCondType enuCondition :
         {gEInfoCondType_Join, gEInfoCondType_MobJoin, gEInfoCondType_SlaveJoin, gEInfoCondType_Dismiss,
          gEInfoCondType_MobDismiss, gEInfoCondType_Wait, gEInfoCondType_PickPocket})
        arrRows.push_back(
            {enuCondition, TraderInfo(("Info_Row" + std::to_string(static_cast<int>(enuCondition))).c_str(),
                                      gEInfoType_Info, enuCondition)});
    TraderInfo("Info_Talk", gEInfoType_Info, gEInfoCondType_General);
    ASSERT_TRUE(Start());
    // Which rows hold, in the order of arrRows.
    auto Holding = [&]
    {
        std::string strHolding;
        for (SRow const & Row : arrRows)
            strHolding += Row.pInfo->IsAvailable() ? '1' : '0';
        return strHolding;
    };
    m_pDialog->SetPartyEnabled(true);
    m_pDialog->SetMobEnabled(true);
    m_pDialog->SetSlaveryEnabled(true);
    EXPECT_EQ(Holding(), "0000000") << "no party component, no NPC component, no pickpocket skill";

    auto * pParty = static_cast<gCParty_PS *>(gCParty_PS::CreateObject());
    ASSERT_TRUE(m_pTrader->AddPropertySet(pParty));
    pParty->ReleaseReference();
    EXPECT_EQ(Holding(), "1110000") << "in no party: it may join";
    m_pDialog->SetMobEnabled(false);
    EXPECT_EQ(Holding(), "1010000");
    m_pDialog->SetMobEnabled(true);

    // The player leads the party it joins through its own party component,
    // which the sample's hero carries.
    ASSERT_NE(m_pSession->GetPlayer()->GetPropertySet(eEPropertySetType_Party), nullptr);
    pParty->SetPartyLeaderEntity(eCEntityProxy(m_pSession->GetPlayer()));
    ASSERT_EQ(pParty->GetPartyLeaderEntity().GetEntity(), static_cast<eCEntity *>(m_pSession->GetPlayer()));
    EXPECT_EQ(Holding(), "0001110") << "led by the player: dismiss, or wait";
    pParty->SetWaiting(true);
    EXPECT_EQ(Holding(), "1111100") << "a waiting member may join again and no longer wait";
    pParty->SetWaiting(false);
    struct SMember
    {
        gEPartyMemberType enuType;
        char const *      pcHolding;
    };
    for (SMember const & Member :
         {SMember{gEPartyMemberType_Slave, "0000110"}, SMember{gEPartyMemberType_Summoned, "0000110"},
          SMember{gEPartyMemberType_Mob, "0001110"}})
    {
        pParty->SetPartyMemberType(Member.enuType);
        EXPECT_EQ(Holding(), Member.pcHolding) << Member.enuType;
    }
    m_pDialog->SetPartyEnabled(false);
    EXPECT_EQ(Holding(), "0000110") << "no dismissal without the party flag";

    // Pickpocketing: the player's skill, the partner's NPC component and
    // its pocket not picked yet.
    auto * pSkills = static_cast<gCSkills_PS *>(m_pSession->GetPlayer()->GetPropertySet(eEPropertySetType_Skills));
    ASSERT_NE(pSkills, nullptr);
    pSkills->SetSkillBaseValue(gESkill_Misc_Pickpocket, 1);
    EXPECT_FALSE(arrRows.back().pInfo->IsAvailable()) << "no NPC component";
    auto * pNPC = static_cast<gCNPC_PS *>(gCNPC_PS::CreateObject());
    ASSERT_TRUE(m_pTrader->AddPropertySet(pNPC));
    pNPC->ReleaseReference();
    EXPECT_TRUE(arrRows.back().pInfo->IsAvailable());
    m_pDialog->SetPickedPocket(true);
    EXPECT_FALSE(arrRows.back().pInfo->IsAvailable());
    m_pDialog->SetPickedPocket(false);
    pSkills->SetSkillBaseValue(gESkill_Misc_Pickpocket, 0);
    EXPECT_FALSE(arrRows.back().pInfo->IsAvailable());
}

// The price: learning points and gold are checked against the player's
// (50 against 49 refuses and charges nothing) and charged only once the
// party checks passed. Gold paid to a character is deleted from the
// player, not carried by the partner.
TEST_F(InfoDialogue, APriceIsCheckedFirstAndChargedOnlyAfterThePartyChecks)
{
    eCDynamicEntity * pPlayer    = m_pSession->GetPlayer();
    auto *            pSkills    = static_cast<gCSkills_PS *>(pPlayer->GetPropertySet(eEPropertySetType_Skills));
    auto *            pInventory = static_cast<gCInventory_PS *>(pPlayer->GetPropertySet(eEPropertySetType_Inventory));
    ASSERT_NE(pSkills, nullptr);
    ASSERT_NE(pInventory, nullptr);
    auto * pTraderGoods = static_cast<gCInventory_PS *>(gCInventory_PS::CreateObject());
    ASSERT_TRUE(m_pTrader->AddPropertySet(pTraderGoods));
    pTraderGoods->ReleaseReference();
    gCInfo * pLesson = TraderInfo("Info_Lesson", gEInfoType_Info, gEInfoCondType_General);
    AddCommands(*pLesson, {gEInfoCommand_Say});
    TraderInfo("Info_Other", gEInfoType_Info, gEInfoCondType_General);
    bCPropertyID const Gold    = g_GetTemplateEntityIDFromName(bCString("It_Gold"));
    auto               SetGold = [&](TSI32 a_iAmount)
    {
        TSI32 const iStack = pInventory->FindStackIndex(Gold, -1);
        if (iStack >= 0)
            pInventory->DeleteStack(iStack);
        if (a_iAmount > 0)
            pInventory->CreateItems(Gold, static_cast<TSU32>(a_iAmount), gEStackType_Normal);
    };
    // The new game's 30 gold pays a price of 25, although nothing in the
    // game needed the gold template before.
    pLesson->SetGoldCost(25);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(m_pSystem->ExecuteDialogInfo(pLesson));
    EXPECT_EQ(WorldState(), "IS_2_Running_ProcessInfo");
    EXPECT_FLOAT_EQ(pInventory->GetMoneyAmount(), 5.0f);
    m_pSystem->EndInfoSystem(nullptr, true);
    struct SCase
    {
        TSI32        iLearnCost;
        TSI32        iGoldCost;
        TSI32        iPoints;
        TSI32        iGold;
        char const * pcState;
        TSI32        iPointsAfter;
        TSI32        iGoldAfter;
        bool         bGiven;
    };
    for (SCase const & Case : {
             SCase{50, 0, 49, 30, "IS_2_Running_NotEnoughLP", 49, 30, false},
             SCase{50, 0, 50, 30, "IS_2_Running_ProcessInfo", 0, 30, true},
             SCase{0, 50, 0, 49, "IS_2_Running_NotEnoughGold", 0, 49, false},
             SCase{0, 50, 0, 50, "IS_2_Running_ProcessInfo", 0, 0, true},
             SCase{0, 50, 0, 0, "IS_2_Running_NotEnoughGold", 0, 0, false}, // no gold stack at all
             SCase{10, 20, 5, 30, "IS_2_Running_NotEnoughLP", 5, 30, false},
             SCase{10, 20, 10, 30, "IS_2_Running_ProcessInfo", 0, 10, true},
         })
    {
        pLesson->SetLearnPointCost(Case.iLearnCost);
        pLesson->SetGoldCost(Case.iGoldCost);
        pSkills->SetSkillBaseValue(gESkill_Stat_LP, Case.iPoints);
        SetGold(Case.iGold);
        pLesson->SetInfoGiven(false);
        TSI32 const iLogLines = HudLogLines(*m_pHud).GetCount();
        ASSERT_TRUE(Start());
        ASSERT_TRUE(m_pSystem->ExecuteDialogInfo(pLesson));
        std::string const strCase = std::to_string(Case.iLearnCost) + "/" + std::to_string(Case.iGoldCost) + " with " +
                                    std::to_string(Case.iPoints) + "/" + std::to_string(Case.iGold);
        EXPECT_EQ(WorldState(), Case.pcState) << strCase;
        EXPECT_EQ(pSkills->GetSkillBaseValue(gESkill_Stat_LP), Case.iPointsAfter) << strCase;
        EXPECT_FLOAT_EQ(pInventory->GetMoneyAmount(), static_cast<TSF32>(Case.iGoldAfter)) << strCase;
        EXPECT_EQ(pLesson->GetInfoGiven(), Case.bGiven) << strCase;
        EXPECT_EQ(pTraderGoods->GetStackCount(), 0) << "the partner keeps no gold: " << strCase;
        // Only a payment in gold is reported, as gold the player gave.
        bool const bPaid = Case.bGiven && Case.iGoldCost > 0;
        ASSERT_EQ(HudLogLines(*m_pHud).GetCount(), iLogLines + (bPaid ? 1 : 0)) << strCase;
        if (bPaid)
        {
            gSGameLogLine const & Line = HudLogLines(*m_pHud)[iLogLines];
            EXPECT_EQ(static_cast<TSI32>(Line.m_enuType), 2) << strCase;
            EXPECT_EQ(bCString(Line.m_strText).Find((std::to_string(Case.iGoldCost) + " ").c_str()), 0) << strCase;
        }
        m_pSystem->EndInfoSystem(nullptr, true);
    }

    // A join the partner refuses, or one outside the partner's party area,
    // keeps the player's points and gold.
    auto * pParty = static_cast<gCParty_PS *>(gCParty_PS::CreateObject());
    ASSERT_TRUE(m_pTrader->AddPropertySet(pParty));
    pParty->ReleaseReference();
    pLesson->SetConditionType(gEInfoCondType_Join);
    pLesson->SetLearnPointCost(50);
    pLesson->SetGoldCost(20);
    m_pDialog->SetPartyEnabled(true);
    pParty->SetPartyArea(bCString("Camp"));
    for (int iAnswer : {0, 1})
    {
        m_Scripts.m_mapAnswers["CanJoinPlayerParty"] = iAnswer;
        pSkills->SetSkillBaseValue(gESkill_Stat_LP, 60);
        SetGold(30);
        pLesson->SetInfoGiven(false);
        ASSERT_TRUE(Start());
        ASSERT_TRUE(m_pSystem->ExecuteDialogInfo(pLesson));
        EXPECT_EQ(WorldState(), iAnswer ? "IS_2_Running_NotAllowedPartyArea" : "IS_2_Running_NoParty");
        EXPECT_EQ(pSkills->GetSkillBaseValue(gESkill_Stat_LP), 60) << "a refused join costs nothing";
        EXPECT_FLOAT_EQ(pInventory->GetMoneyAmount(), 30.0f) << "a refused join costs nothing";
        EXPECT_FALSE(pLesson->GetInfoGiven());
        m_pSystem->EndInfoSystem(nullptr, true);
    }
    pParty->SetPartyArea(bCString());
    ASSERT_TRUE(Start());
    ASSERT_TRUE(m_pSystem->ExecuteDialogInfo(pLesson));
    EXPECT_EQ(WorldState(), "IS_2_Running_ProcessInfo");
    EXPECT_EQ(pSkills->GetSkillBaseValue(gESkill_Stat_LP), 10);
    EXPECT_FLOAT_EQ(pInventory->GetMoneyAmount(), 10.0f);
    m_pSystem->EndInfoSystem(nullptr, true);
}

namespace
{
    // The items of that template in the inventory's stacks of that type.
    TSI32 InfoTestItemCount(gCInventory_PS const & a_Inventory, bCPropertyID const & a_Template, gEStackType a_enuType)
    {
        TSI32 iCount = 0;
        for (TSI32 i = 0; i < a_Inventory.GetStackCount(); ++i)
        {
            gCInventoryStack const * pStack = a_Inventory.GetStack(i);
            eCTemplateEntity const * pItem  = pStack->GetTemplate().GetEntity();
            if (pStack->GetType() == a_enuType && pItem && pItem->GetID() == a_Template)
                iCount += pStack->GetAmount();
        }
        return iCount;
    }

    // A new, empty inventory for the entity.
    gCInventory_PS * InfoTestAddInventory(eCEntity & a_Entity)
    {
        auto *     pInventory = static_cast<gCInventory_PS *>(gCInventory_PS::CreateObject());
        bool const bAdded     = a_Entity.AddPropertySet(pInventory);
        pInventory->ReleaseReference();
        return bAdded ? pInventory : nullptr;
    }

    std::string InfoTestLogText(gCHudSystem2 const & a_Hud, TSI32 a_iLine)
    {
        return bCString(HudLogLines(a_Hud)[a_iLine].m_strText).GetText();
    }
} // namespace

// The item transfer: at most the stack's amount moves; gold given to a
// character is deleted, gold given to the player arrives; the player reads
// every transfer it takes part in (type 2 given, type 0 received), and a
// transfer without both inventories or without the stack does nothing.
TEST_F(InfoDialogue, TheItemTransferMovesItemsDeletesPaidGoldAndReportsThePlayersShare)
{
    eCDynamicEntity * pPlayer = m_pSession->GetPlayer();
    auto *            pOwn    = static_cast<gCInventory_PS *>(pPlayer->GetPropertySet(eEPropertySetType_Inventory));
    ASSERT_NE(pOwn, nullptr);
    gCInventory_PS * pGoods = InfoTestAddInventory(*m_pTrader);
    ASSERT_NE(pGoods, nullptr);
    bCPropertyID const Gold  = g_GetTemplateEntityIDFromName(bCString("It_Gold"));
    bCPropertyID const Sword = g_GetTemplateEntityIDFromName(bCString("It_Sword"));
    ASSERT_TRUE(Gold.IsValid());
    ASSERT_TRUE(Sword.IsValid());
    EXPECT_FALSE(g_GetTemplateEntityIDFromName(bCString("It_Nothing")).IsValid());
    ASSERT_EQ(InfoTestItemCount(*pOwn, Gold, gEStackType_Normal), 30);
    ASSERT_EQ(InfoTestItemCount(*pOwn, Sword, gEStackType_Normal), 1);
    ASSERT_GE(pGoods->CreateItems(Sword, 4, gEStackType_Normal), 0);

    // The player's one sword: asked for five, one moves.
    TSI32 iLine = HudLogLines(*m_pHud).GetCount();
    EXPECT_TRUE(gCInfoSystem::Give(pPlayer, m_pTrader, pOwn->FindStackIndex(Sword, -1), 5));
    EXPECT_EQ(InfoTestItemCount(*pOwn, Sword, gEStackType_Normal), 0);
    EXPECT_EQ(InfoTestItemCount(*pGoods, Sword, gEStackType_Normal), 5);
    ASSERT_EQ(HudLogLines(*m_pHud).GetCount(), iLine + 1);
    EXPECT_EQ(static_cast<TSI32>(HudLogLines(*m_pHud)[iLine].m_enuType), 2);
    EXPECT_EQ(InfoTestLogText(*m_pHud, iLine).find(" X "), std::string::npos) << "one item has no count";

    // Three of the trader's five by template: the player receives them.
    iLine = HudLogLines(*m_pHud).GetCount();
    eCTemplateEntityProxy SwordTemplate;
    SwordTemplate.SetEntity(Sword);
    EXPECT_TRUE(gCInfoSystem::Give(m_pTrader, pPlayer, SwordTemplate.GetEntity(), 3));
    EXPECT_EQ(InfoTestItemCount(*pOwn, Sword, gEStackType_Normal), 3);
    EXPECT_EQ(InfoTestItemCount(*pGoods, Sword, gEStackType_Normal), 2);
    ASSERT_EQ(HudLogLines(*m_pHud).GetCount(), iLine + 1);
    EXPECT_EQ(static_cast<TSI32>(HudLogLines(*m_pHud)[iLine].m_enuType), 0);
    EXPECT_EQ(InfoTestLogText(*m_pHud, iLine).rfind("3 X ", 0), 0u) << InfoTestLogText(*m_pHud, iLine);

    // Gold to the trader is spent; gold to the player arrives.
    iLine = HudLogLines(*m_pHud).GetCount();
    EXPECT_TRUE(gCInfoSystem::Give(pPlayer, m_pTrader, Gold, 10));
    EXPECT_EQ(InfoTestItemCount(*pOwn, Gold, gEStackType_Normal), 20);
    EXPECT_EQ(InfoTestItemCount(*pGoods, Gold, gEStackType_Normal), 0);
    ASSERT_GE(pGoods->CreateItems(Gold, 7, gEStackType_Normal), 0);
    EXPECT_TRUE(gCInfoSystem::Give(m_pTrader->GetID(), pPlayer->GetID(), Gold, 7));
    EXPECT_EQ(InfoTestItemCount(*pOwn, Gold, gEStackType_Normal), 27);
    EXPECT_EQ(InfoTestItemCount(*pGoods, Gold, gEStackType_Normal), 0);
    ASSERT_EQ(HudLogLines(*m_pHud).GetCount(), iLine + 2);
    EXPECT_EQ(static_cast<TSI32>(HudLogLines(*m_pHud)[iLine].m_enuType), 2);
    EXPECT_EQ(InfoTestLogText(*m_pHud, iLine).rfind("10 ", 0), 0u) << InfoTestLogText(*m_pHud, iLine);
    EXPECT_EQ(static_cast<TSI32>(HudLogLines(*m_pHud)[iLine + 1].m_enuType), 0);
    EXPECT_EQ(InfoTestLogText(*m_pHud, iLine + 1).rfind("7 ", 0), 0u) << InfoTestLogText(*m_pHud, iLine + 1);

    // Nothing moves, and nothing is reported, without a receiving
    // inventory, a stack or a giver; between two characters nothing is
    // reported.
    eCDynamicEntity * pBystander = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
    ASSERT_NE(pBystander, nullptr);
    iLine = HudLogLines(*m_pHud).GetCount();
    EXPECT_FALSE(gCInfoSystem::Give(pPlayer, pBystander, pOwn->FindStackIndex(Gold, -1), 5));
    EXPECT_FALSE(gCInfoSystem::Give(pPlayer, m_pTrader, pOwn->GetStackCount(), 5));
    EXPECT_FALSE(gCInfoSystem::Give(nullptr, m_pTrader, 0, 5));
    EXPECT_FALSE(gCInfoSystem::Give(pPlayer, m_pTrader, bCPropertyID(), 5));
    EXPECT_FALSE(gCInfoSystem::Give(bCPropertyID(), pPlayer->GetID(), Gold, 5));
    EXPECT_EQ(InfoTestItemCount(*pOwn, Gold, gEStackType_Normal), 27);
    gCInventory_PS * pOther = InfoTestAddInventory(*pBystander);
    ASSERT_NE(pOther, nullptr);
    EXPECT_TRUE(gCInfoSystem::Give(m_pTrader, pBystander, SwordTemplate.GetEntity(), 2));
    EXPECT_EQ(InfoTestItemCount(*pOther, Sword, gEStackType_Normal), 2);
    EXPECT_EQ(HudLogLines(*m_pHud).GetCount(), iLine);

    // The running info hands on to the same transfer; without an
    // inventory nothing can be assured.
    gCRuntimeInfo Running;
    EXPECT_EQ(InfoTestItemCount(*pGoods, Sword, gEStackType_Normal), 0);
    TSI32 const iAssured = Running.AssureItems(m_pTrader, Sword, 2, gEStackType_Normal);
    ASSERT_GE(iAssured, 0);
    EXPECT_EQ(pGoods->GetAmount(iAssured), 2);
    EXPECT_EQ(Running.AssureItems(m_pTrader, Sword, 1, gEStackType_Normal), iAssured) << "enough already";
    EXPECT_EQ(InfoTestItemCount(*pGoods, Sword, gEStackType_Normal), 2);
    EXPECT_EQ(Running.AssureItems(gCWorld::GetCurrentWorld()->CreateDynamicEntity(), Sword, 2, gEStackType_Normal), -1);
    EXPECT_EQ(Running.AssureItems(nullptr, Sword, 2, gEStackType_Normal), -1);
    EXPECT_TRUE(Running.Give(pPlayer->GetID(), m_pTrader->GetID(), Sword, 1));
    EXPECT_EQ(InfoTestItemCount(*pGoods, Sword, gEStackType_Normal), 3);
}

// The Give command (made from its id): the giver is topped up to the
// amount in Normal stacks, then the items go stack by stack to the other
// partner; Trade and Hidden stacks are never touched.
TEST_F(InfoDialogue, TheGiveCommandTopsUpTheGiverAndHandsOverItsNormalStacks)
{
    eCDynamicEntity * pPlayer = m_pSession->GetPlayer();
    auto *            pOwn    = static_cast<gCInventory_PS *>(pPlayer->GetPropertySet(eEPropertySetType_Inventory));
    ASSERT_NE(pOwn, nullptr);
    gCInventory_PS * pGoods = InfoTestAddInventory(*m_pTrader);
    ASSERT_NE(pGoods, nullptr);
    bCPropertyID const Sword = g_GetTemplateEntityIDFromName(bCString("It_Sword"));
    ASSERT_TRUE(Sword.IsValid());
    gCInfo *  pInfo  = TraderInfo("Info_Gift", gEInfoType_Info, gEInfoCondType_General);
    int const iIndex = pInfo->InsertComSeqItem(gEInfoCommand_Give);
    auto *    pGive  = dynamic_cast<gCInfoCommandGive *>(pInfo->GetComSeqItem(iIndex));
    ASSERT_NE(pGive, nullptr);
    EXPECT_EQ(pGive->GetCommandType(), gEInfoCommand_Give);
    EXPECT_EQ(pGive->GetCommandTypeForScript(), gEInfoCommand_None);
    pGive->SetEntity1(bCString("npc"));
    eCTemplateEntityProxy Item;
    Item.SetEntity(Sword);
    pGive->SetItem(Item);
    pInfo->SetPermanent(true);
    TraderInfo("Info_Other", gEInfoType_Info, gEInfoCondType_General);

    struct SStack
    {
        TSI32       iAmount;
        gEStackType enuType;
    };
    struct SCase
    {
        char const *                  pcName;
        std::initializer_list<SStack> Stacks;
        TSU32                         u32Amount;
        TSI32                         iNormalLeft;
        TSI32                         iReceived;
    };
    for (SCase const & Case : {
             SCase{"three from one", {{1, gEStackType_Normal}}, 3, 0, 3},
             SCase{"five from two and four", {{2, gEStackType_Normal}, {4, gEStackType_Normal}}, 5, 1, 5},
             SCase{"trade and hidden ignored", {{3, gEStackType_Trade}, {3, gEStackType_Hidden}}, 2, 0, 2},
         })
    {
        while (pGoods->GetStackCount() > 0)
            pGoods->DeleteStack(0);
        for (SStack const & Stack : Case.Stacks)
        {
            TSI32 const iStack = pGoods->CreateItems(Sword, static_cast<TSU32>(Stack.iAmount), Stack.enuType);
            ASSERT_GE(iStack, 0) << Case.pcName;
        }
        if (Case.Stacks.size() == 2 && Case.Stacks.begin()->enuType == gEStackType_Normal)
        {
            // Two Normal stacks of one template: the second is split off.
            while (pGoods->GetStackCount() > 0)
                pGoods->DeleteStack(0);
            ASSERT_GE(pGoods->CreateItems(Sword, 6, gEStackType_Normal), 0);
            TSI32 iSplit = -1;
            ASSERT_TRUE(pGoods->SplitStack(0, 4, iSplit)) << Case.pcName;
            ASSERT_EQ(pGoods->GetStackCount(), 2);
        }
        TSI32 const iBefore = InfoTestItemCount(*pOwn, Sword, gEStackType_Normal);
        pGive->SetAmount(Case.u32Amount);
        ASSERT_TRUE(Start());
        ASSERT_TRUE(m_pSystem->ExecuteDialogInfo(pInfo));
        EXPECT_EQ(InfoTestItemCount(*pGoods, Sword, gEStackType_Normal), Case.iNormalLeft) << Case.pcName;
        EXPECT_EQ(InfoTestItemCount(*pOwn, Sword, gEStackType_Normal) - iBefore, Case.iReceived) << Case.pcName;
        EXPECT_EQ(InfoTestItemCount(*pGoods, Sword, gEStackType_Trade),
                  std::string(Case.pcName) == "trade and hidden ignored" ? 3 : 0)
            << Case.pcName;
        EXPECT_EQ(InfoTestItemCount(*pGoods, Sword, gEStackType_Hidden),
                  std::string(Case.pcName) == "trade and hidden ignored" ? 3 : 0)
            << Case.pcName;
        m_pSystem->EndInfoSystem(nullptr, true);
    }

    // A receiver without inventory takes nothing: every attempt counts, so
    // the command still finishes and the giver keeps the items.
    eCDynamicEntity * pBystander = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
    ASSERT_NE(pBystander, nullptr);
    pBystander->SetName(bCString("Bystander"));
    pGive->SetEntity2(bCString("Bystander"));
    pGive->SetAmount(4);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(m_pSystem->ExecuteDialogInfo(pInfo));
    EXPECT_EQ(InfoTestItemCount(*pGoods, Sword, gEStackType_Normal), 4);
    EXPECT_FALSE(pInfo->GetInfoIsRunnig()) << "the info finished";
    m_pSystem->EndInfoSystem(nullptr, true);

    // The checks, in order.
    struct SCheck
    {
        char const * pcItem;
        TSU32        u32Amount;
        char const * pcMessages;
    };
    for (SCheck const & Check : {
             SCheck{"It_Sword", 1, ""},
             SCheck{"", 1, "Item Template not found for 'Give' command\n"},
             SCheck{"PC_Hero", 1, "Template 'PC_Hero' doesn't contain a gCItem_PS for 'Give' command\n"},
             SCheck{"", 0,
                    "Item Template not found for 'Give' command\nCommand 'Give' requires an amount greater than "
                    "zero\n"},
             SCheck{"It_Sword", 0, "Command 'Give' requires an amount greater than zero\n"},
         })
    {
        eCTemplateEntityProxy Checked;
        if (*Check.pcItem)
            Checked.SetEntity(g_GetTemplateEntityIDFromName(bCString(Check.pcItem)));
        pGive->SetItem(Checked);
        pGive->SetAmount(Check.u32Amount);
        bCString strMessages;
        EXPECT_EQ(pGive->IsValid(strMessages, *pInfo), !*Check.pcMessages) << Check.pcItem << Check.u32Amount;
        EXPECT_STREQ(strMessages.GetText(), Check.pcMessages);
    }
}

// A lesson is made by its class name only; it keeps its skill value in the
// property stream and in the raw form, shows it in text as the class name,
// and raises the learner's skill (reported in the game log) when it runs.
TEST_F(InfoDialogue, ALessonRaisesTheLearnersSkillAndKeepsItsSkillValueInItsStoredForms)
{
    gCInfo * pInfo = TraderInfo("Info_Lesson", gEInfoType_Info, gEInfoCondType_General);
    EXPECT_EQ(pInfo->InsertComSeqItem(gEInfoCommand_Teach), -1) << "nor in the factory table";
    bCObjectBase * pObject = bCPropertyObjectTypeBase::QueryNewObject("gCInfoCommandTeach");
    auto *         pTeach  = dynamic_cast<gCInfoCommandTeach *>(pObject);
    ASSERT_NE(pTeach, nullptr);
    EXPECT_EQ(pTeach->GetCommandType(), gEInfoCommand_Teach);
    EXPECT_EQ(pTeach->GetCommandTypeForScript(), gEInfoCommand_None);
    EXPECT_STREQ(pTeach->GetCommandName().GetText(), "Teach");
    EXPECT_EQ(pTeach->GetTeachSkill().GetSkill().GetValue(), gESkill_None);
    EXPECT_EQ(pTeach->GetTeachSkill().GetAmount(), 0);
    pTeach->SetEntity1(bCString("player"));
    pTeach->SetTeachSkill(gCSkillValue(gESkill_Stat_STR, 2));
    ASSERT_EQ(pInfo->InsertComSeqItem(pTeach), 0);
    pTeach->ReleaseReference();

    // Text: the learner and the class name; a word never sets the skill.
    EXPECT_STREQ(pTeach->ToString().GetText(), "player gCSkillValue ");
    pTeach->FromString(bCString("npc gCSkillValue"));
    EXPECT_STREQ(pTeach->GetEntity1().GetText(), "npc");
    EXPECT_EQ(pTeach->GetTeachSkill().GetAmount(), 2);
    pTeach->SetEntity1(bCString("player"));

    // Validity asks only for the learner keyword.
    bCString strMessages;
    EXPECT_TRUE(pTeach->IsValid(strMessages, *pInfo));
    auto * pStray = NewObject<gCInfoCommandTeach>();
    pStray->SetEntity1(bCString("Nobody"));
    EXPECT_FALSE(pStray->IsValid(strMessages, *pInfo));
    EXPECT_STREQ(strMessages.GetText(), "Entity 1 (Nobody) doesn't exist for command 'Teach'\n");

    // The compiled form and the raw form keep the skill and the amount.
    bCMemoryStream Stream;
    bCAccessorPropertyObject(static_cast<bCObjectBase *>(pTeach)).Write(Stream);
    Stream.Seek(0, bEStreamSeekMode_Begin);
    bCAccessorPropertyObject Read;
    ASSERT_TRUE(Read.Read(Stream));
    auto * pRead = dynamic_cast<gCInfoCommandTeach *>(Read.GetPropertyObject());
    ASSERT_NE(pRead, nullptr);
    EXPECT_STREQ(pRead->GetEntity1().GetText(), "player");
    EXPECT_TRUE(pRead->GetTeachSkill() == gCSkillValue(gESkill_Stat_STR, 2));
    bCXMLParserNode Node;
    ASSERT_TRUE(pTeach->Serialize(&Node));
    bCString strText;
    EXPECT_TRUE(Node.GetAttribute(bCString("TeachSkill"), strText));
    EXPECT_STREQ(strText.GetText(), "gCSkillValue");
    ASSERT_TRUE(pStray->Deserialize(&Node));
    EXPECT_TRUE(pStray->GetTeachSkill() == gCSkillValue(gESkill_Stat_STR, 2));
    pStray->ReleaseReference();

    // Running it raises the player's strength by two and reports it.
    auto * pSkills = static_cast<gCSkills_PS *>(m_pSession->GetPlayer()->GetPropertySet(eEPropertySetType_Skills));
    ASSERT_NE(pSkills, nullptr);
    pSkills->SetSkillBaseValue(gESkill_Stat_STR, 10);
    TSI32 const iLogLines = HudLogLines(*m_pHud).GetCount();
    TraderInfo("Info_Other", gEInfoType_Info, gEInfoCondType_General);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(m_pSystem->ExecuteDialogInfo(pInfo));
    EXPECT_EQ(pSkills->GetSkillBaseValue(gESkill_Stat_STR), 12);
    EXPECT_EQ(HudLogLines(*m_pHud).GetCount(), iLogLines + 1);
    EXPECT_TRUE(pInfo->GetInfoGiven());

    // A learner without skills, or a value naming no skill, changes nothing
    // and the lesson is still done.
    gCRuntimeInfo Loose;
    pTeach->SetEntity1(bCString("npc"));
    pTeach->ResetProxies();
    EXPECT_TRUE(pTeach->Execute(Loose, false));
    pTeach->SetEntity1(bCString("player"));
    pTeach->SetTeachSkill(gCSkillValue(gESkill_None, 5));
    pTeach->ResetProxies();
    EXPECT_TRUE(pTeach->Execute(Loose, false));
    EXPECT_EQ(pSkills->GetSkillBaseValue(gESkill_Stat_STR), 12);
    EXPECT_FALSE(pTeach->GetDialogDescription(nullptr, &Loose));
}

// A lesson adds its amount to the learner's skill; only a raise of the
// player's skill other than its hit and mana points reaches the game log:
// no line for an amount of 0, for hit or mana points, or for an NPC.
TEST_F(InfoDialogue, ALessonReportsOnlyThePlayersRaiseOfASkillOtherThanHitAndManaPoints)
{
    gCInfo * pInfo = TraderInfo("Info_Lessons", gEInfoType_Info, gEInfoCondType_General);
    ASSERT_EQ(pInfo->InsertComSeqItem(gEInfoCommand_Heal), 0);
    auto * pTraderSkills = static_cast<gCSkills_PS *>(gCSkills_PS::CreateObject());
    ASSERT_TRUE(m_pTrader->AddPropertySet(pTraderSkills));
    pTraderSkills->ReleaseReference();
    auto * pPlayerSkills =
        static_cast<gCSkills_PS *>(m_pSession->GetPlayer()->GetPropertySet(eEPropertySetType_Skills));
    ASSERT_NE(pPlayerSkills, nullptr);
    ASSERT_TRUE(Start());
    gCRuntimeInfo * pRunning = m_pSystem->GetCurrentInfo();
    ASSERT_NE(pRunning, nullptr);
    auto * pTeach = NewObject<gCInfoCommandTeach>();
    struct SCase
    {
        char const * pcLearner;
        gESkill      enuSkill;
        TSI32        iAmount;
        bool         bLogged;
    };
    for (SCase const & Case : {SCase{"player", gESkill_Stat_STR, 5, true}, SCase{"player", gESkill_Stat_STR, 0, false},
                               SCase{"player", gESkill_Atrib_HP, 5, false}, SCase{"player", gESkill_Atrib_MP, 5, false},
                               SCase{"npc", gESkill_Stat_STR, 5, false}})
    {
        gCSkills_PS * const pSkills = std::string(Case.pcLearner) == "npc" ? pTraderSkills : pPlayerSkills;
        pSkills->SetSkillBaseValue(gESkill_Stat_HP, 100);
        pSkills->SetSkillBaseValue(gESkill_Stat_MP, 100);
        pSkills->SetSkillBaseValue(Case.enuSkill, 10);
        TSI32 const iLogLines = HudLogLines(*m_pHud).GetCount();
        pTeach->SetEntity1(bCString(Case.pcLearner));
        pTeach->SetTeachSkill(gCSkillValue(Case.enuSkill, Case.iAmount));
        pTeach->ResetProxies();
        EXPECT_TRUE(pTeach->Execute(*pRunning, true));
        EXPECT_EQ(pSkills->GetSkillBaseValue(Case.enuSkill), 10 + Case.iAmount) << Case.pcLearner << Case.enuSkill;
        EXPECT_EQ(HudLogLines(*m_pHud).GetCount(), iLogLines + (Case.bLogged ? 1 : 0))
            << Case.pcLearner << " " << Case.enuSkill << " +" << Case.iAmount;
    }
    pTeach->ReleaseReference();
}

// A negative gold cost asks the price script of the first lesson in mana,
// strength or dexterity for its amount; other lessons are passed over.
TEST_F(InfoDialogue, ANegativeGoldCostIsThePriceScriptsAnswerForTheFirstPricedLesson)
{
    gCInfo * pInfo     = TraderInfo("Info_Priced", gEInfoType_Info, gEInfoCondType_General);
    auto     AddLesson = [&](gESkill a_enuSkill, TSI32 a_iAmount)
    {
        auto * pTeach = NewObject<gCInfoCommandTeach>();
        pTeach->SetTeachSkill(gCSkillValue(a_enuSkill, a_iAmount));
        pInfo->InsertComSeqItem(pTeach);
        pTeach->ReleaseReference();
    };
    pInfo->SetGoldCost(-1);
    EXPECT_EQ(pInfo->GetCurrentGoldCost(), -1) << "no lesson";
    AddLesson(gESkill_Misc_Smith, 1);
    AddLesson(gESkill_Stat_DEX, 3);
    AddLesson(gESkill_Stat_MP, 4);
    m_Scripts.m_mapAnswers["GetDexterityGoldCost"] = 150;
    m_Scripts.m_arrCalls.clear();
    EXPECT_EQ(pInfo->GetCurrentGoldCost(), 150);
    ASSERT_EQ(m_Scripts.Calls("GetDexterityGoldCost").size(), 1u);
    EXPECT_EQ(m_Scripts.Calls("GetDexterityGoldCost")[0].iParam, 3);
    EXPECT_EQ(m_Scripts.Calls("GetDexterityGoldCost")[0].pSelf, nullptr);
    EXPECT_TRUE(m_Scripts.Calls("GetManaGoldCost").empty());
    pInfo->SetGoldCost(0);
    EXPECT_EQ(pInfo->GetCurrentGoldCost(), 0) << "a cost of its own comes first";
}

// The questions about a character use its list with the player and the
// character as partners, and put the partners of a running dialogue back.
TEST_F(InfoDialogue, QuestionsAboutACharactersInfosFollowTheListOrderAndRestoreThePartners)
{
    gCInfo * pRefuse    = TraderInfo("Info_Refuse", gEInfoType_Refuse, gEInfoCondType_General);
    gCInfo * pImportant = TraderInfo("Info_Important", gEInfoType_Important, gEInfoCondType_General);
    gCInfo * pComment   = TraderInfo("Info_Comment", gEInfoType_Comment, gEInfoCondType_General);
    gCInfo * pBack      = TraderInfo("Info_Back", gEInfoType_Info, gEInfoCondType_Back);
    CInfoSystemAccess::BuildByOwners(*m_pSystem);
    // The library's order decides which comes first in the list.
    bool const bRefuseFirst = [&]
    {
        for (gCInfo * pInfo : m_pSystem->GetAllInfos())
            if (pInfo == pRefuse || pInfo == pImportant)
                return pInfo == pRefuse;
        return false;
    }();
    EXPECT_EQ(m_pSystem->HasImportantInfo(m_pTrader), !bRefuseFirst);
    pRefuse->SetConditionType(gEInfoCondType_NothingToSay);
    EXPECT_TRUE(m_pSystem->HasImportantInfo(m_pTrader)) << "a NothingToSay refusal does not count";
    {
        CTraceCapture Traces;
        EXPECT_FALSE(m_pSystem->HasCommentInfo(m_pTrader)) << "something important comes first";
        EXPECT_TRUE(Traces.Has("gCInfoSystem::HasCommentInfo: NPC = 'Trader', result = false"));
    }
    pImportant->SetInfoGiven(true);
    EXPECT_FALSE(m_pSystem->HasImportantInfo(m_pTrader));
    EXPECT_TRUE(m_pSystem->HasCommentInfo(m_pTrader));
    EXPECT_TRUE(m_pSystem->HasRefuseInfo(m_pTrader));
    EXPECT_FALSE(m_pSystem->HasNewsInfo(m_pTrader));
    EXPECT_TRUE(m_pSystem->HasInfos(m_pTrader)) << "the refusal counts";
    pRefuse->SetInfoGiven(true);
    EXPECT_FALSE(m_pSystem->HasInfos(m_pTrader)) << "Comment and Back infos do not count";
    pComment->SetInfoGiven(true);
    EXPECT_FALSE(m_pSystem->HasCommentInfo(m_pTrader));
    (void)pBack;

    // Asked during a dialogue, the dialogue's partners come back.
    TraderInfo("Info_A", gEInfoType_Info, gEInfoCondType_General);
    TraderInfo("Info_B", gEInfoType_Info, gEInfoCondType_General);
    ASSERT_TRUE(Start());
    eCDynamicEntity * pOther = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
    pOther->SetName(bCString("Smith"));
    m_pSystem->HasInfos(pOther);
    EXPECT_EQ(m_pSystem->GetDialogPartner2(), static_cast<eCEntity *>(m_pTrader));
    EXPECT_EQ(m_pSystem->GetDialogPartner1(), static_cast<eCEntity *>(m_pSession->GetPlayer()));
}

// The protected look-up: the lower-cased name in the library (no
// trimming); with an empty library the running infos by exact name.
TEST_F(InfoWithSystem, TheLibraryLookUpWithoutTrimmingAndTheRunningInfosOfAnEmptyLibrary)
{
    gCInfo * pInfo = AddInfo("Info_Look");
    EXPECT_EQ(CInfoSystemAccess::Info(*m_pSystem, "INFO_LOOK"), pInfo);
    EXPECT_EQ(CInfoSystemAccess::Info(*m_pSystem, " Info_Look "), nullptr);
    EXPECT_EQ(m_pSystem->GetInfoPS(bCString(" Info_Look ")), pInfo) << "the public look-up trims";

    // Kept alive by a reference of the test while the library lets go.
    pInfo->AddReference();
    pInfo->CreateRuntimeInfo(false);
    m_pSystem->GetAllInfos().RemoveAll();
    EXPECT_EQ(CInfoSystemAccess::Info(*m_pSystem, "Info_Look"), pInfo);
    EXPECT_EQ(CInfoSystemAccess::Info(*m_pSystem, "info_look"), nullptr) << "exactly the name";
    m_pSystem->DeleteRunningInfos();
    pInfo->ReleaseReference();
}

TEST_F(InfoWithSystem, AChapterChangeRemovesTheRunningInfosOutsideTheirRange)
{
    struct SRange
    {
        char const * pcName;
        TSI32        iStart;
        TSI32        iEnd;
        bool         bKept;
    };
    SRange const arrRanges[] = {{"Info_Open", -1, -1, true},
                                {"Info_Later", 4, -1, false},
                                {"Info_Now", 3, 3, true},
                                {"Info_Past", -1, 2, false},
                                {"Info_Span", 1, 5, true}};
    for (SRange const & Range : arrRanges)
    {
        gCInfo * pInfo = AddInfo(Range.pcName);
        pInfo->SetStartChapter(Range.iStart);
        pInfo->SetEndChapter(Range.iEnd);
        pInfo->CreateRuntimeInfo(false);
    }
    m_pSystem->SyncronizeToChapter(3);
    std::string strKept;
    for (int i = 0; i < m_pSystem->GetRunningInfoCount(); ++i)
        strKept += std::string(i ? " " : "") + m_pSystem->GetAvailableInfo(i)->GetName().GetText();
    EXPECT_EQ(strKept, "Info_Open Info_Now Info_Span");
    EXPECT_EQ(m_pSystem->GetInfoPS(bCString("Info_Later"))->GetRuntimeInfo(), nullptr);
}

// Without the HUD module the choices are not shown: neither the page nor the
// selection state.
TEST_F(InfoDialogue, WithoutAHudTheChoicesAreNotShown)
{
    TraderInfo("Info_A", gEInfoType_Info, gEInfoCondType_General);
    TraderInfo("Info_B", gEInfoType_Info, gEInfoCondType_General);
    m_pHudModule->Shutdown();
    m_pWorldRoutine->AISetState(bCString("IS_2_Idle_Closed"));
    EXPECT_TRUE(Start());
    EXPECT_EQ(m_pSystem->GetAvailableInfoCount(), 2);
    EXPECT_EQ(WorldState(), "IS_2_Idle_Closed");
    ASSERT_EQ(m_pHudModule->Initialize(), bEResult_Ok);
    // The picture window showing keeps the page from opening; the state is
    // set.
    m_pHud      = m_pHudModule->GetSystem();
    m_pHudPages = std::make_unique<CHudTestPages>(*m_pHud);
    ASSERT_NE(m_pHud->GetPictureWindow(), nullptr);
    ASSERT_TRUE(m_pHud->GetPictureWindow()->IsWindow());
    m_pHud->GetPictureWindow()->SetVisible(TSTrue);
    ASSERT_TRUE(m_pHud->IsPictureVisible());
    EXPECT_TRUE(Start());
    EXPECT_EQ(WorldState(), "IS_2_Running_SelectInfo");
    EXPECT_FALSE(m_pHud->IsPageOpen(gEHudPage_Dialog));
}

// Crime and the guard warnings read the partner's memory: no crime; a guard
// post and the guard's status; for the second warning the player nearer to
// the post than the remembered distance less 80 (exactly at it fails). A
// finished warning is remembered with the player's distance.
TEST_F(InfoDialogue, CrimeAndGuardWarningsReadAndChangeThePartnersMemory)
{
    auto * pNPC = static_cast<gCNPC_PS *>(gCNPC_PS::CreateObject());
    ASSERT_TRUE(m_pTrader->AddPropertySet(pNPC));
    pNPC->ReleaseReference();
    gCInfo * pCrime  = TraderInfo("Info_Crime", gEInfoType_Info, gEInfoCondType_Crime);
    gCInfo * pFirst  = TraderInfo("Info_FirstWarn", gEInfoType_Info, gEInfoCondType_FirstWarn);
    gCInfo * pSecond = TraderInfo("Info_SecondWarn", gEInfoType_Info, gEInfoCondType_SecondWarn);
    TraderInfo("Info_Talk", gEInfoType_Info, gEInfoCondType_General);
    ASSERT_TRUE(Start());

    EXPECT_TRUE(pCrime->IsAvailable());
    pNPC->SetLastPlayerCrime(gECrime_Theft);
    EXPECT_FALSE(pCrime->IsAvailable());

    EXPECT_FALSE(pFirst->IsAvailable()) << "no guard post";
    eCDynamicEntity * pPost = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
    ASSERT_NE(pPost, nullptr);
    bCMatrix matPost;
    matPost.SetToTranslation(m_pSession->GetPlayer()->GetWorldPosition() + bCVector(600.0f, 0.0f, 800.0f));
    pPost->SetWorldMatrix(matPost);
    pNPC->SetGuardPoint(eCEntityProxy(pPost));
    EXPECT_TRUE(pFirst->IsAvailable());
    EXPECT_FALSE(pSecond->IsAvailable()) << "no first warning yet";

    pNPC->SetGuardStatus(gEGuardStatus_FirstWarnGiven);
    EXPECT_FALSE(pFirst->IsAvailable());
    struct SCase
    {
        TSF32 fRemembered;
        bool  bAvailable;
    };
    // The player stands 1000 from the post.
    for (SCase const & Case : {SCase{1080.0f, false}, SCase{1081.0f, true}, SCase{500.0f, false}})
    {
        pNPC->SetLastDistToGuardPoint(Case.fRemembered);
        EXPECT_EQ(pSecond->IsAvailable(), Case.bAvailable) << Case.fRemembered;
    }

    // A finished warning: the status and the player's distance.
    pNPC->SetGuardStatus(gEGuardStatus_Active);
    pFirst->CreateRuntimeInfo(false);
    ASSERT_NE(pFirst->GetRuntimeInfo(), nullptr);
    pFirst->GetRuntimeInfo()->OnEndInfo();
    EXPECT_EQ(pNPC->GetGuardStatus(), gEGuardStatus_FirstWarnGiven);
    EXPECT_FLOAT_EQ(pNPC->GetLastDistToGuardPoint(), 1000.0f);
    pNPC->SetGuardPoint(eCEntityProxy());
    {
        CTraceCapture Traces;
        pFirst->GetRuntimeInfo()->OnEndInfo();
        EXPECT_TRUE(Traces.Has("Guard Point not found!"));
    }
    EXPECT_FLOAT_EQ(pNPC->GetLastDistToGuardPoint(), 1000.0f) << "kept without a post";

    // A finished duel info forgets the fight and the comment.
    pNPC->SetLastFightAgainstPlayer(gEFight_Won);
    pNPC->SetLastPlayerComment(gEComment_Defeat);
    gCInfo * pDuel = TraderInfo("Info_Duel", gEInfoType_Info, gEInfoCondType_Duel);
    pDuel->CreateRuntimeInfo(false);
    ASSERT_NE(pDuel->GetRuntimeInfo(), nullptr);
    pDuel->GetRuntimeInfo()->OnEndInfo();
    EXPECT_EQ(pNPC->GetLastFightAgainstPlayer(), gEFight_None);
    EXPECT_EQ(pNPC->GetLastPlayerComment(), gEComment_None);
}

// A Say starts its line with the dialogue camera's roles when the player
// speaks or is spoken to (an empty listener is the other partner), and
// sets none between two others; it waits until the script state is done.
TEST_F(InfoDialogue, ASayGivesTheDialogueCameraItsRolesOnlyWhenThePlayerTakesPart)
{
    eCDynamicEntity * pGuard = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
    ASSERT_NE(pGuard, nullptr);
    pGuard->SetName(bCString("Guard"));
    gCInfo * pInfo = TraderInfo("Info_Lines", gEInfoType_Info, gEInfoCondType_General);
    AddCommands(*pInfo, {gEInfoCommand_Say, gEInfoCommand_Say, gEInfoCommand_Say});
    auto * pTraderLine = static_cast<gCInfoCommandSay *>(pInfo->GetComSeqItem(0));
    auto * pPlayerLine = static_cast<gCInfoCommandSay *>(pInfo->GetComSeqItem(1));
    auto * pOthersLine = static_cast<gCInfoCommandSay *>(pInfo->GetComSeqItem(2));
    pTraderLine->SetSpeaker(bCString("Trader"));
    pPlayerLine->SetSpeaker(bCString("PLAYER"));
    pOthersLine->SetSpeaker(bCString("Trader"));
    pOthersLine->SetListener(bCString("Guard"));

    auto const LineRoles = [this]()
    {
        std::vector<CTestCameraAdmin::SDialogRoles> arrRoles;
        for (auto const & Roles : m_Camera.m_arrDialogRoles)
            if (!Roles.bFirstFlag && !Roles.bSecondFlag)
                arrRoles.push_back(Roles);
        return arrRoles;
    };
    eCEntity * pPlayer = m_pSession->GetPlayer();
    ASSERT_TRUE(Start());
    gCRuntimeInfo * pRunning = m_pSystem->GetCurrentInfo();
    ASSERT_NE(pRunning, nullptr);
    ASSERT_EQ(LineRoles().size(), 1u);
    EXPECT_EQ(LineRoles()[0].pFirst, static_cast<eCEntity *>(m_pTrader));
    EXPECT_EQ(LineRoles()[0].pSecond, pPlayer) << "no listener: the player";
    EXPECT_FALSE(pTraderLine->Execute(*pRunning, true)) << "waits for the script state";
    EXPECT_EQ(pRunning->GetCurrentCommandIndex(), 0);

    EXPECT_TRUE(pRunning->OnCommandCompleted(false));
    ASSERT_EQ(LineRoles().size(), 2u);
    EXPECT_EQ(LineRoles()[1].pFirst, pPlayer);
    EXPECT_EQ(LineRoles()[1].pSecond, static_cast<eCEntity *>(m_pTrader)) << "the player speaks: the other partner";

    EXPECT_TRUE(pRunning->OnCommandCompleted(false));
    EXPECT_EQ(pRunning->GetCurrentCommandIndex(), 2);
    EXPECT_EQ(LineRoles().size(), 2u) << "two others: no roles";
    EXPECT_EQ(WorldState(), "IS_2_Running_ProcessInfo");
    pRunning->OnCommandCompleted(false);
}

// --- the conditions -------------------------------------------------------------------

namespace
{
    // A new condition as the factory makes it, released with the test.
    template <typename T> struct SNewCondition
    {
        SNewCondition() : p(static_cast<T *>(T::CreateObject())) {}
        ~SNewCondition() { p->ReleaseReference(); }
        SNewCondition(SNewCondition const &)             = delete;
        SNewCondition & operator=(SNewCondition const &) = delete;
        T *             operator->() const { return p; }
        T *             p;
    };
} // namespace

TEST(InfoConditions, NamesAndTheValuesOfANewCondition)
{
    struct SName
    {
        bCObjectBase * pObject;
        char const *   pcName;
    };
    SNewCondition<gCInfoConditionCanTeachSkill>   CanTeach;
    SNewCondition<gCInfoConditionItemAmount>      Items;
    SNewCondition<gCInfoConditionNPCStatus>       Status;
    SNewCondition<gCInfoConditionOwnerInArea>     InArea;
    SNewCondition<gCInfoConditionOwnerNearEntity> Near;
    SNewCondition<gCInfoConditionPlayerKnows>     Knows;
    SNewCondition<gCInfoConditionPlayerNotKnows>  NotKnows;
    SNewCondition<gCInfoConditionScript>          Script;
    SNewCondition<gCInfoConditionSkillValue>      Skill;
    SNewCondition<gCInfoConditionTeachEnabled>    Teach;
    for (SName const & Name :
         {SName{CanTeach.p, "CanTeachSkill"}, SName{Items.p, "ItemAmount"}, SName{Status.p, "NPCStatus"},
          SName{InArea.p, "OwnerInArea"}, SName{Near.p, "OwnerNearEntity"}, SName{Knows.p, "PlayerKnows"},
          SName{NotKnows.p, "PlayerNotKnows"}, SName{Script.p, "Script"}, SName{Skill.p, "SkillValue"},
          SName{Teach.p, "TeachEnabled"}})
        EXPECT_STREQ(static_cast<gCInfoCondition *>(Name.pObject)->GetConditionName().GetText(), Name.pcName);
    EXPECT_EQ(Script->GetParam(), -1);
    EXPECT_EQ(Status->GetSecondaryNPCStatus().GetValue(), gEInfoNPCStatus_Alive);
    EXPECT_EQ(Skill->GetCompareOperation().GetValue(), gECompareOperation_Equal);
    EXPECT_EQ(Skill->GetSkillValue().GetSkill().GetValue(), gESkill_None);
    EXPECT_EQ(CanTeach->GetTeachSkill().GetAmount(), 0);
    EXPECT_EQ(Items->GetItemAmount(), 0u);

    // A name set through the notification is trimmed; one read from a
    // document is kept as stored.
    Knows->SetPlayerKnows(bCString("  Gate \t"));
    EXPECT_STREQ(Knows->GetPlayerKnows().GetText(), "Gate");
    NotKnows->SetPlayerNotKnows(bCString(" Bridge "));
    EXPECT_STREQ(NotKnows->GetPlayerNotKnows().GetText(), "Bridge");

    // A lesson condition keeps its skill value in the stored form.
    CanTeach->SetTeachSkill(gCSkillValue(gESkill_Misc_Smith, 2));
    bCMemoryStream Stream;
    bCAccessorPropertyObject(static_cast<bCObjectBase *>(CanTeach.p)).Write(Stream);
    Stream.Seek(0, bEStreamSeekMode_Begin);
    bCAccessorPropertyObject Read;
    ASSERT_TRUE(Read.Read(Stream));
    auto * pRead = dynamic_cast<gCInfoConditionCanTeachSkill *>(Read.GetPropertyObject());
    ASSERT_NE(pRead, nullptr);
    EXPECT_TRUE(pRead->GetTeachSkill() == gCSkillValue(gESkill_Misc_Smith, 2));
}

// The partner's teaching: the flag as asked, the ranges of its teach list
// for the level the player would reach.
TEST_F(InfoDialogue, TheTeachConditionsReadThePartnersTeachListAndFlag)
{
    gCInfo * pInfo = TraderInfo("Info_Teach", gEInfoType_Info, gEInfoCondType_General);
    TraderInfo("Info_Other", gEInfoType_Info, gEInfoCondType_General);
    SNewCondition<gCInfoConditionTeachEnabled>  Teach;
    SNewCondition<gCInfoConditionCanTeachSkill> CanTeach;
    CanTeach->SetTeachSkill(gCSkillValue(gESkill_Stat_STR, 2));
    EXPECT_FALSE(Teach->IsSatisfied(*pInfo)) << "no dialogue partner";
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Teach->IsSatisfied(*pInfo)) << "false asks for a partner that does not teach";
    Teach->SetTeachEnabled(true);
    EXPECT_FALSE(Teach->IsSatisfied(*pInfo));
    m_pDialog->SetTeachEnabled(true);
    EXPECT_TRUE(Teach->IsSatisfied(*pInfo));

    auto * pSkills = static_cast<gCSkills_PS *>(m_pSession->GetPlayer()->GetPropertySet(eEPropertySetType_Skills));
    ASSERT_NE(pSkills, nullptr);
    pSkills->SetSkillBaseValue(gESkill_Stat_STR, 10);
    struct SCase
    {
        std::vector<gCSkillRange> arrRanges;
        bool                      bSatisfied;
    };
    for (SCase const & Case :
         {SCase{{}, false}, SCase{{gCSkillRange(gESkill_Stat_STR, 5, 12)}, true},
          SCase{{gCSkillRange(gESkill_Stat_STR, 5, 11)}, false}, SCase{{gCSkillRange(gESkill_Stat_DEX, 0, 99)}, false},
          SCase{{gCSkillRange(gESkill_Stat_STR, 5, 8), gCSkillRange(gESkill_Stat_STR, 10, 15)}, true},
          SCase{{gCSkillRange(gESkill_Stat_STR, 12, 12)}, true}})
    {
        bTObjArray<gCSkillRange> arrRanges;
        for (gCSkillRange const & Range : Case.arrRanges)
            arrRanges.Add(Range);
        m_pDialog->SetTeachSkills(arrRanges);
        EXPECT_EQ(CanTeach->IsSatisfied(*pInfo), Case.bSatisfied) << arrRanges.GetCount();
    }
}

// A character's state; the owner's place; the player's knowledge.
TEST_F(InfoDialogue, CharacterPlaceAndKnowledgeConditionsReadTheSceneAndTheGameVariables)
{
    gCInfo * pInfo = TraderInfo("Info_Look", gEInfoType_Info, gEInfoCondType_General);
    auto *   pNPC  = static_cast<gCNPC_PS *>(gCNPC_PS::CreateObject());
    ASSERT_TRUE(m_pTrader->AddPropertySet(pNPC));
    pNPC->ReleaseReference();

    SNewCondition<gCInfoConditionNPCStatus> Status;
    bCString                                strMessages;
    EXPECT_FALSE(Status->IsSatisfied(*pInfo));
    EXPECT_FALSE(Status->IsValid(strMessages, *pInfo));
    EXPECT_STREQ(strMessages.GetText(), "NPC couldn't be found\n");
    eCDynamicEntity * pSmith = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
    pSmith->SetName(bCString("Smith"));
    Status->SetSecondaryNPC(eCEntityStringProxy(bCString("Smith")));
    strMessages.Clear();
    EXPECT_FALSE(Status->IsSatisfied(*pInfo)) << "no NPC component";
    EXPECT_FALSE(Status->IsValid(strMessages, *pInfo));
    EXPECT_STREQ(strMessages.GetText(), "Entity (Smith) doesn't contain a gCNPC_PS\n");
    Status->SetSecondaryNPC(eCEntityStringProxy(bCString("Trader")));
    EXPECT_TRUE(Status->IsValid(strMessages, *pInfo));
    struct SStatus
    {
        TSI32 iStatus;
        bool  bDefeated;
        bool  bTalked;
        bool  bSatisfied;
    };
    for (SStatus const & Case :
         {SStatus{gEInfoNPCStatus_Alive, false, false, true}, SStatus{gEInfoNPCStatus_UnHarmed, false, false, true},
          SStatus{gEInfoNPCStatus_UnHarmed, true, false, false}, SStatus{gEInfoNPCStatus_Defeated, true, false, true},
          SStatus{gEInfoNPCStatus_Dead, false, false, false},
          SStatus{gEInfoNPCStatus_TalkedToPlayer, false, true, true},
          SStatus{gEInfoNPCStatus_NotTalkedToPlayer, false, true, false},
          SStatus{gEInfoNPCStatus_NotTalkedToPlayer, false, false, true}, SStatus{99, true, true, true}})
    {
        Status->SetSecondaryNPCStatus(static_cast<gEInfoNPCStatus>(Case.iStatus));
        pNPC->SetDefeatedByPlayer(Case.bDefeated);
        m_pDialog->SetTalkedToPlayer(Case.bTalked);
        EXPECT_EQ(Status->IsSatisfied(*pInfo), Case.bSatisfied) << Case.iStatus;
    }
    // Talking needs the dialogue component.
    auto * pSmithNPC = static_cast<gCNPC_PS *>(gCNPC_PS::CreateObject());
    ASSERT_TRUE(pSmith->AddPropertySet(pSmithNPC));
    pSmithNPC->ReleaseReference();
    Status->SetSecondaryNPC(eCEntityStringProxy(bCString("Smith")));
    Status->SetSecondaryNPCStatus(gEInfoNPCStatus_NotTalkedToPlayer);
    EXPECT_FALSE(Status->IsSatisfied(*pInfo));

    // Near is at most 500 units from the owner.
    SNewCondition<gCInfoConditionOwnerNearEntity> Near;
    strMessages.Clear();
    EXPECT_FALSE(Near->IsValid(strMessages, *pInfo));
    EXPECT_STREQ(strMessages.GetText(), "Entity couldn't be found\n");
    Near->SetEntity(eCEntityStringProxy(bCString("Smith")));
    for (float fDistance : {500.0f, 500.5f})
    {
        bCMatrix matSmith;
        matSmith.SetToTranslation(m_pTrader->GetWorldPosition() + bCVector(fDistance, 0.0f, 0.0f));
        pSmith->SetWorldMatrix(matSmith);
        EXPECT_EQ(Near->IsSatisfied(*pInfo), fDistance <= 500.0f) << fDistance;
    }
    pInfo->SetOwner(bCString("Nobody"));
    pSmith->SetWorldMatrix(m_pTrader->GetWorldMatrix());
    EXPECT_FALSE(Near->IsSatisfied(*pInfo)) << "an owner not found is far away";
    SNewCondition<gCInfoConditionOwnerInArea> InArea;
    EXPECT_FALSE(InArea->IsSatisfied(*pInfo)) << "an owner not found is in no area";
    pInfo->SetOwner(bCString("Trader"));
    InArea->SetAreaPropertyName(bCString("Camp"));
    EXPECT_FALSE(InArea->IsSatisfied(*pInfo)) << "no area of that property";

    SNewCondition<gCInfoConditionPlayerKnows>    Knows;
    SNewCondition<gCInfoConditionPlayerNotKnows> NotKnows;
    Knows->SetPlayerKnows(bCString(" Gate "));
    NotKnows->SetPlayerNotKnows(bCString("Gate"));
    EXPECT_FALSE(Knows->IsSatisfied(*pInfo));
    EXPECT_TRUE(NotKnows->IsSatisfied(*pInfo));
    m_pSystem->SetGameVariable(bCString("Gate"), 1);
    EXPECT_TRUE(Knows->IsSatisfied(*pInfo));
    EXPECT_FALSE(NotKnows->IsSatisfied(*pInfo));
}

// An amount of an item in a container's first normal stack; a container
// that is no entity holds whatever is asked.
TEST_F(InfoDialogue, AnItemAmountOfAContainerThatIsNoEntityHoldsAndNoStackHoldsOnlyNone)
{
    gCInfo *                                 pInfo = TraderInfo("Info_Items", gEInfoType_Info, gEInfoCondType_General);
    SNewCondition<gCInfoConditionItemAmount> Items;
    Items->SetItemAmount(3);
    EXPECT_TRUE(Items->IsSatisfied(*pInfo)) << "an empty container name";
    Items->SetOwner(eCEntityStringProxy(bCString("Nobody")));
    EXPECT_TRUE(Items->IsSatisfied(*pInfo));
    Items->SetOwner(eCEntityStringProxy(bCString("Trader")));
    EXPECT_FALSE(Items->IsSatisfied(*pInfo)) << "the trader has no stack of the item";
    Items->SetItemAmount(0);
    EXPECT_TRUE(Items->IsSatisfied(*pInfo));

    // The first normal stack alone counts.
    {
        gCInventory_PS * pGoods = InfoTestAddInventory(*m_pTrader);
        ASSERT_NE(pGoods, nullptr);
        eCTemplateEntityProxy Sword(m_pSession->GetTemplate(bCString("It_Sword")));
        ASSERT_NE(Sword.GetEntity(), nullptr);
        Items->SetItem(Sword);
        ASSERT_GE(pGoods->CreateItems(Sword.GetEntity(), 5, gEStackType_Trade), 0);
        struct SRow
        {
            TSU32 u32Normal; // 0: no normal stack
            TSU32 u32Asked;
            bool  bHolds;
        };
        for (SRow const & Row :
             {SRow{0, 0, true}, SRow{0, 1, false}, SRow{2, 2, true}, SRow{2, 3, false}, SRow{2, 0, false}})
        {
            TSI32 const iStack = pGoods->FindStackIndex(Sword.GetEntity(), gEStackType_Normal, -1);
            if (iStack >= 0)
                pGoods->DeleteStack(iStack);
            if (Row.u32Normal)
            {
                ASSERT_GE(pGoods->CreateItems(Sword.GetEntity(), Row.u32Normal, gEStackType_Normal), 0);
            }
            Items->SetItemAmount(Row.u32Asked);
            EXPECT_EQ(Items->IsSatisfied(*pInfo), Row.bHolds) << Row.u32Normal << " for " << Row.u32Asked;
        }
        ASSERT_TRUE(m_pTrader->RemovePropertySet(pGoods));
        Items->SetItem(eCTemplateEntityProxy());
        Items->SetItemAmount(0);
    }

    bCString strMessages;
    EXPECT_FALSE(Items->IsValid(strMessages, *pInfo));
    EXPECT_STREQ(strMessages.GetText(), "Entity 'Trader' for condition ItemContainer doesn't contain a gCInventory_PS\n"
                                        "Item couldn't be found\n");
    auto * pHeroTemplate = dynamic_cast<eCTemplateEntity *>(pInfo->GetTemplateEntityByKeyword(bCString("player")));
    ASSERT_NE(pHeroTemplate, nullptr);
    eCTemplateEntityProxy Hero(pHeroTemplate);
    ASSERT_NE(Hero.GetEntity(), nullptr);
    Items->SetItem(Hero);
    Items->SetOwner(eCEntityStringProxy());
    strMessages.Clear();
    EXPECT_FALSE(Items->IsValid(strMessages, *pInfo));
    EXPECT_STREQ(strMessages.GetText(), "Entity (PC_Hero) doesn't contain a gCItem_PS\n");
}

// A script answer for the entities of two keywords; a skill compared with
// an amount.
TEST_F(InfoDialogue, TheScriptAndSkillConditionsAskTheirEntitiesByKeyword)
{
    gCInfo * pInfo = TraderInfo("Info_Ask", gEInfoType_Info, gEInfoCondType_General);
    TraderInfo("Info_Other", gEInfoType_Info, gEInfoCondType_General);
    SNewCondition<gCInfoConditionScript> Script;
    Script->SetScriptName(bCString("IsFriend"));
    Script->SetOther(bCString("player"));
    m_Scripts.m_arrCalls.clear();
    EXPECT_FALSE(Script->IsSatisfied(*pInfo)) << "the script answers 0";
    ASSERT_EQ(m_Scripts.Calls("IsFriend").size(), 1u);
    EXPECT_EQ(m_Scripts.Calls("IsFriend")[0].pSelf, nullptr) << "an empty Self";
    EXPECT_EQ(m_Scripts.Calls("IsFriend")[0].pOther, static_cast<eCEntity *>(m_pSession->GetPlayer()));
    EXPECT_EQ(m_Scripts.Calls("IsFriend")[0].iParam, -1);
    m_Scripts.m_mapAnswers["IsFriend"] = 1;
    EXPECT_TRUE(Script->IsSatisfied(*pInfo));
    // Once bound, the script stays bound; a copy keeps it, a clone binds
    // afresh.
    Script->SetScriptName(bCString("IsEnemy"));
    EXPECT_TRUE(Script->IsSatisfied(*pInfo));
    EXPECT_TRUE(m_Scripts.Calls("IsEnemy").empty());
    gCInfoConditionScript Copy(*Script.p);
    EXPECT_TRUE(Copy.IsSatisfied(*pInfo));
    gCInfoCondition * pClone = Script->Clone();
    ASSERT_NE(pClone, nullptr);
    EXPECT_FALSE(pClone->IsSatisfied(*pInfo));
    EXPECT_EQ(m_Scripts.Calls("IsEnemy").size(), 1u);
    pClone->ReleaseReference();
    Script->SetSelf(bCString("npc"));
    EXPECT_EQ(Script->GetEntityProxy1(*pInfo).GetEntity(), nullptr) << "outside a dialogue";
    ASSERT_TRUE(Start());
    EXPECT_EQ(Script->GetEntityProxy1(*pInfo).GetEntity(), static_cast<eCEntity *>(m_pTrader));
    Script->ResetProxies();
    EXPECT_EQ(Script->GetEntityProxy2(*pInfo).GetEntity(), static_cast<eCEntity *>(m_pSession->GetPlayer()));

    SNewCondition<gCInfoConditionSkillValue> Skill;
    auto * pSkills = static_cast<gCSkills_PS *>(m_pSession->GetPlayer()->GetPropertySet(eEPropertySetType_Skills));
    ASSERT_NE(pSkills, nullptr);
    pSkills->SetSkillBaseValue(gESkill_Stat_DEX, 10);
    Skill->SetEntity(bCString("player"));
    struct SCompare
    {
        TSI32 iOperation;
        TSI32 iAmount;
        bool  bSatisfied;
    };
    for (SCompare const & Case :
         {SCompare{gECompareOperation_Equal, 10, true}, SCompare{gECompareOperation_Equal, 9, false},
          SCompare{gECompareOperation_NotEqual, 9, true}, SCompare{gECompareOperation_Less, 10, false},
          SCompare{gECompareOperation_LessEqual, 10, true}, SCompare{gECompareOperation_Greater, 9, true},
          SCompare{gECompareOperation_GreaterEqual, 11, false}, SCompare{17, 10, false}})
    {
        Skill->SetCompareOperation(static_cast<gECompareOperation>(Case.iOperation));
        Skill->SetSkillValue(gCSkillValue(gESkill_Stat_DEX, Case.iAmount));
        EXPECT_EQ(Skill->IsSatisfied(*pInfo), Case.bSatisfied) << Case.iOperation << " " << Case.iAmount;
    }
    Skill->SetCompareOperation(gECompareOperation_Equal);
    Skill->SetSkillValue(gCSkillValue(gESkill_Stat_DEX, 0));
    Skill->SetEntity(bCString("npc"));
    EXPECT_FALSE(Skill->IsSatisfied(*pInfo)) << "the trader has no skills component";
}

// --- the quest rows -------------------------------------------------------------------

namespace
{
    // A quest of the game's library, which holds the only reference.
    gCQuest * AddGameQuest(char const * a_pcName, gEQuestType a_enuType = gEQuestType_Kill)
    {
        auto * pQuest = static_cast<gCQuest *>(gCQuest::CreateObject());
        pQuest->SetFileTitleA(bCString(a_pcName));
        pQuest->SetType(a_enuType);
        EXPECT_TRUE(gCQuestManager::GetInstance()->AddQuest(pQuest));
        pQuest->ReleaseReference();
        return pQuest;
    }
} // namespace

// The condition types that test the info's quest, by the quest's status;
// an info naming no quest of the library fails them.
TEST_F(InfoDialogue, TheQuestRowsFollowTheStatusOfTheInfosQuest)
{
    gCQuest * pQuest = AddGameQuest("Q_Wolf");
    EXPECT_FALSE(gCQuestManager::GetInstance()->AddQuest(pQuest)) << "the name is taken";
    struct SRow
    {
        gEInfoCondType enuCondition;
        char const *   pcHolding; // by status Open ... Won
    };
    SRow const arrRows[] = {
        {gEInfoCondType_Open, "10000000"},           {gEInfoCondType_Activator, "10000000"},
        {gEInfoCondType_Running, "01000000"},        {gEInfoCondType_DoCancel, "01000000"},
        {gEInfoCondType_Success, "00100000"},        {gEInfoCondType_Failed, "00010000"},
        {gEInfoCondType_Cancelled, "00000100"},      {gEInfoCondType_Lost, "00000010"},
        {gEInfoCondType_Reactivator, "00000010"},    {gEInfoCondType_Won, "00000001"},
        {gEInfoCondType_NotYetFinished, "11000000"}, {gEInfoCondType_Ready, "11000010"},
        {gEInfoCondType_Finished, "00111101"},       {gEInfoCondType_PartDelivery, "00000000"},
    };
    gCInfo * pInfo = TraderInfo("Info_Wolf", gEInfoType_Info, gEInfoCondType_Open);
    pInfo->SetQuest(bCString("Q_Wolf"));
    SNewCondition<gCInfoConditionQuestStatus> Condition;
    Condition->SetQuest(bCString("q_wolf"));
    for (SRow const & Row : arrRows)
    {
        pInfo->SetConditionType(Row.enuCondition);
        std::string strHolding;
        for (TSI32 iStatus = 0; iStatus < gEQuestStatus_Count; ++iStatus)
        {
            pQuest->SetStatus(static_cast<gEQuestStatus>(iStatus));
            strHolding += pInfo->IsAvailable() ? '1' : '0';
        }
        EXPECT_EQ(strHolding, Row.pcHolding) << Row.enuCondition;
        // The condition of the same name, when it declares the type.
        if (Row.enuCondition == gEInfoCondType_Activator || Row.enuCondition == gEInfoCondType_DoCancel ||
            Row.enuCondition == gEInfoCondType_Reactivator || Row.enuCondition == gEInfoCondType_PartDelivery)
            continue;
        Condition->SetCondType(Row.enuCondition);
        for (bool bCurrent : {true, false})
        {
            Condition->SetIsCurrentStatus(bCurrent);
            std::string strCondition;
            for (TSI32 iStatus = 0; iStatus < gEQuestStatus_Count; ++iStatus)
            {
                pQuest->SetStatus(static_cast<gEQuestStatus>(iStatus));
                strCondition += Condition->IsSatisfied(*pInfo) ? '1' : '0';
            }
            std::string strExpected = Row.pcHolding;
            if (!bCurrent)
                for (char & cValue : strExpected)
                    cValue = cValue == '1' ? '0' : '1';
            EXPECT_EQ(strCondition, strExpected) << Row.enuCondition << " " << bCurrent;
        }
    }
    // Open needs the finished quests final and the chapter in range.
    pQuest->SetStatus(gEQuestStatus_Open);
    pInfo->SetConditionType(gEInfoCondType_Open);
    gCQuest * pBefore = AddGameQuest("Q_Before");
    pQuest->AccessFinishedQuests().Add(bCString("Q_Before"));
    pQuest->AccessFinishedQuests().Add(bCString("Q_Nowhere"));
    EXPECT_FALSE(pInfo->IsAvailable()) << "Q_Before is still open";
    pBefore->SetStatus(gEQuestStatus_Obsolete);
    EXPECT_TRUE(pInfo->IsAvailable()) << "a name of no quest is passed over";
    pQuest->SetStartChapter(1);
    EXPECT_FALSE(pInfo->IsAvailable()) << "chapter 0";
    pQuest->SetStartChapter(-1);
    pQuest->SetEndChapter(0);
    EXPECT_TRUE(pInfo->IsAvailable());

    // A condition naming no quest never holds, whatever it asks.
    SNewCondition<gCInfoConditionQuestStatus> Nameless;
    Nameless->SetCondType(static_cast<gEInfoCondType>(3));
    EXPECT_FALSE(Nameless->IsSatisfied(*pInfo));
    Nameless->SetQuest(bCString("Q_Wolf"));
    EXPECT_TRUE(Nameless->IsSatisfied(*pInfo)) << "a type it does not declare holds";
    EXPECT_STREQ(Nameless->GetConditionName().GetText(), "QuestStatus");
    SNewCondition<gCInfoConditionQuestStatus> Fresh;
    EXPECT_EQ(Fresh->GetCondType().GetValue(), gEInfoCondType_Open);
    EXPECT_FALSE(Fresh->GetIsCurrentStatus());

    // An info of a quest the library does not hold fails with the trace.
    pInfo->SetQuest(bCString("Q_Gone"));
    CTraceCapture Traces;
    EXPECT_FALSE(pInfo->IsAvailable());
    EXPECT_TRUE(Traces.Has("Quest with specified name doesn't exist"));
}

// A lost quest is final only while an opponent is dead; a quest started
// with no running time is overtime at once.
TEST_F(InfoDialogue, ALostQuestIsFinalWhileAnOpponentIsDeadAndNoRunningTimeIsOvertime)
{
    gCQuest *                 pQuest = AddGameQuest("Q_Arena", gEQuestType_Arena);
    gCQuest::gSDeliveryEntity Opponent;
    Opponent.m_strEntity = "Trader";
    pQuest->AccessDeliveryEntities().Add(Opponent);
    pQuest->SetStatus(gEQuestStatus_Lost);
    EXPECT_FALSE(pQuest->IsInFinalState()) << "the opponent has no routine: not dead";
    auto * pRoutine = static_cast<gCScriptRoutine_PS *>(gCScriptRoutine_PS::CreateObject());
    ASSERT_TRUE(m_pTrader->AddPropertySet(pRoutine));
    pRoutine->ReleaseReference();
    pRoutine->SetAIMode(gEAIMode_Dead);
    EXPECT_TRUE(pQuest->IsInFinalState());
    EXPECT_TRUE(pQuest->IsFinished());
    EXPECT_FALSE(pQuest->IsSucceeded());
    pQuest->SetStatus(gEQuestStatus_Won);
    EXPECT_TRUE(pQuest->IsSucceeded());

    pQuest->SetStatus(gEQuestStatus_Open);
    EXPECT_FALSE(pQuest->IsOvertime()) << "an open quest is never overtime";
    gCClock_PS * pClock = gCSession::GetWorldClock();
    ASSERT_NE(pClock, nullptr);
    pQuest->SetStatus(gEQuestStatus_Running);
    pQuest->SetActivationTime_Year(pClock->GetYear());
    pQuest->SetActivationTime_Day(pClock->GetDay());
    pQuest->SetActivationTime_Hour(pClock->GetHour());
    EXPECT_TRUE(pQuest->IsOvertime()) << "no running time";
    pQuest->SetRunningTimeHours(1);
    EXPECT_FALSE(pQuest->IsOvertime());
    pQuest->SetRunningTimeHours(0);
    pQuest->SetRunningTimeDays(1);
    EXPECT_FALSE(pQuest->IsOvertime());
    gCInfo * pInfo = TraderInfo("Info_Late", gEInfoType_Info, gEInfoCondType_Overtime);
    pInfo->SetQuest(bCString("Q_Arena"));
    EXPECT_FALSE(pInfo->IsAvailable());
    pQuest->SetRunningTimeDays(0);
    EXPECT_TRUE(pInfo->IsAvailable());
}

// Without a world there is no clock: the overtime question is reported once
// and answered no.
TEST(Quest, WithoutAWorldClockOvertimeIsReportedOnceAndAnsweredNo)
{
    auto * pQuest = static_cast<gCQuest *>(gCQuest::CreateObject());
    pQuest->SetStatus(gEQuestStatus_Running);
    FaultCapture Faults;
    EXPECT_FALSE(pQuest->IsOvertime());
    EXPECT_TRUE(Faults.Reported("No current world found, overtime check cannot be done"));
    g_strReport.clear();
    EXPECT_FALSE(pQuest->IsOvertime());
    EXPECT_FALSE(Faults.Reported("No current world found")) << "once for a quest";
    pQuest->ReleaseReference();
}

// The manager lists a quest by its type and moves it when its type changes;
// the editor's quest-name suggestions are the manager's quests.
TEST_F(InfoDialogue, AQuestChangingItsTypeMovesBetweenTheTypeListsAndIsSuggestedByName)
{
    gCQuestManager * pManager = gCQuestManager::GetInstance();
    TSI32 const      iBefore  = pManager->GetQuestCount();
    gCQuest *        pQuest   = AddGameQuest("Q_Moving", gEQuestType_Kill);
    EXPECT_EQ(pManager->GetQuestCount(gEQuestType_Kill), 1);
    pQuest->SetType(gEQuestType_Report);
    EXPECT_EQ(pManager->GetQuestCount(gEQuestType_Kill), 0);
    EXPECT_EQ(pManager->GetQuestCount(gEQuestType_Report), 1);
    EXPECT_EQ(pManager->GetQuestCount(), iBefore + 1);

    ASSERT_EQ(gCPropertyTypeConverterQuestName::GetChoiceCount(), iBefore + 1);
    bool bSuggested = false;
    for (int i = 0; i < gCPropertyTypeConverterQuestName::GetChoiceCount(); ++i)
        bSuggested = bSuggested || gCPropertyTypeConverterQuestName::GetChoice(i) == bCString("Q_Moving");
    EXPECT_TRUE(bSuggested);
    EXPECT_TRUE(gCPropertyTypeConverterQuestName::GetChoice(iBefore + 1).IsEmpty());
}

// The status machine: which changes the old status allows, and what an
// allowed change sets off (message, rewards, scripts).
TEST_F(InfoDialogue, TheStatusMachineAllowsItsChangesAndPrintsRewardsAndCallsTheScripts)
{
    gCQuest * pQuest = AddGameQuest("Q_Machine", gEQuestType_Report);
    // Allowed from the old status (columns Open ... Won), without reset.
    struct SRow
    {
        gEQuestStatus enuNew;
        char const *  pcAllowed;
    };
    for (SRow const & Row : {SRow{gEQuestStatus_Open, "00000000"}, SRow{gEQuestStatus_Running, "10000010"},
                             SRow{gEQuestStatus_Success, "11000000"}, SRow{gEQuestStatus_Failed, "11000000"},
                             SRow{gEQuestStatus_Obsolete, "10000000"}, SRow{gEQuestStatus_Cancelled, "01000000"},
                             SRow{gEQuestStatus_Lost, "01000000"}, SRow{gEQuestStatus_Won, "11000000"}})
    {
        std::string strAllowed;
        for (TSI32 iOld = 0; iOld < gEQuestStatus_Count; ++iOld)
        {
            pQuest->SetStatus(static_cast<gEQuestStatus>(iOld));
            bool const bChanged = pQuest->SetStatus(Row.enuNew, false, true);
            strAllowed += bChanged ? '1' : '0';
            EXPECT_EQ(pQuest->GetStatus().GetValue(), bChanged ? Row.enuNew : static_cast<gEQuestStatus>(iOld));
        }
        EXPECT_EQ(strAllowed, Row.pcAllowed) << Row.enuNew;
    }
    EXPECT_FALSE(pQuest->SetStatus(static_cast<gEQuestStatus>(8), true, true));
    // Open only with reset, which empties the counters.
    gCQuest::gSDeliveryEntity Entity;
    Entity.m_strEntity  = "Smith";
    Entity.m_u32Counter = 1;
    pQuest->AccessDeliveryEntities().Add(Entity);
    pQuest->SetStatus(gEQuestStatus_Won);
    EXPECT_TRUE(pQuest->SetStatus(gEQuestStatus_Open, true, true));
    EXPECT_EQ(pQuest->GetDeliveryEntities()[0].m_u32Counter, 0u);

    // Running stores the clock's time and prints the message with the
    // topic; the status scripts and the change script are called.
    gCClock_PS * pClock = gCSession::GetWorldClock();
    ASSERT_NE(pClock, nullptr);
    pQuest->SetLogTopic(gCQuestLocString(bCString("QUEST_Machine_Topic")));
    pQuest->AccessRunningQuestScript() = bCString("OnMachineRuns");
    TSI32 const iLines                 = HudLogLines(*m_pHud).GetCount();
    m_Scripts.m_arrCalls.clear();
    ASSERT_TRUE(pQuest->SetStatus(gEQuestStatus_Running, false, false));
    EXPECT_EQ(pQuest->GetActivationTime_Day(), pClock->GetDay());
    ASSERT_EQ(HudLogLines(*m_pHud).GetCount(), iLines + 1);
    EXPECT_EQ(static_cast<TSI32>(HudLogLines(*m_pHud)[iLines].m_enuType), 2);
    EXPECT_EQ(m_Scripts.Calls("OnMachineRuns").size(), 1u);
    EXPECT_EQ(m_Scripts.Calls("OnQuestChange").size(), 1u);

    // A success grants the rewards: the skill changes and the experience.
    auto * pSkills = static_cast<gCSkills_PS *>(m_pSession->GetPlayer()->GetPropertySet(eEPropertySetType_Skills));
    ASSERT_NE(pSkills, nullptr);
    pSkills->SetSkillBaseValue(gESkill_Stat_STR, 10);
    pQuest->AccessModifySkillsSuccess().Add(gCModifySkill(gESkill_Stat_STR, 2, gESkillModifier_AddValue));
    pQuest->SetExperiencePoints(100);
    struct SReward
    {
        bool bSilent;
        bool bNoMessage;
        bool bRetro;
        bool bRewarded;
        bool bPrinted;
    };
    gCQuestManager * pManager = gCQuestManager::GetInstance();
    for (SReward const & Case : {SReward{false, false, false, true, true}, SReward{true, false, false, false, false},
                                 SReward{false, true, false, false, false}, SReward{false, false, true, true, false}})
    {
        pSkills->SetSkillBaseValue(gESkill_Stat_STR, 10);
        pQuest->SetStatus(gEQuestStatus_Running);
        pQuest->SetSilent(Case.bSilent);
        pManager->SetRetroQuestMessageSystemActivated(Case.bRetro);
        TSI32 const iBefore = HudLogLines(*m_pHud).GetCount();
        m_Scripts.m_arrCalls.clear();
        ASSERT_TRUE(pQuest->SetStatus(gEQuestStatus_Success, false, Case.bNoMessage));
        EXPECT_EQ(pSkills->GetSkillBaseValue(gESkill_Stat_STR), Case.bRewarded ? 12 : 10) << Case.bSilent;
        EXPECT_EQ(m_Scripts.Calls("GiveXP").size(), Case.bRewarded ? 1u : 0u);
        // The printed message, and the skill's own report of its rise.
        TSI32 const iPrinted = HudLogLines(*m_pHud).GetCount() - iBefore;
        EXPECT_EQ(iPrinted, (Case.bPrinted ? 1 : 0) + (Case.bRewarded ? 1 : 0)) << Case.bSilent << Case.bRetro;
        if (Case.bRetro)
        {
            EXPECT_TRUE(pManager->GetLogTextAddedForQuest());
        }
    }
    pManager->SetRetroQuestMessageSystemActivated(false);
    // A failure from Open prints nothing; Obsolete has no message at all.
    pQuest->SetSilent(false);
    pQuest->SetStatus(gEQuestStatus_Open);
    TSI32 const iBeforeFail = HudLogLines(*m_pHud).GetCount();
    EXPECT_TRUE(pQuest->SetFailed()) << "Open: obsolete";
    EXPECT_EQ(pQuest->GetStatus().GetValue(), gEQuestStatus_Obsolete);
    pQuest->SetStatus(gEQuestStatus_Open);
    EXPECT_TRUE(pQuest->SetStatus(gEQuestStatus_Failed, false, false));
    EXPECT_EQ(HudLogLines(*m_pHud).GetCount(), iBeforeFail);
}

// The manager's status operations by name.
TEST_F(InfoDialogue, TheManagersStatusOperationsActOnlyWhereTheirStatusAllows)
{
    gCQuestManager * pManager = gCQuestManager::GetInstance();
    gCQuest *        pQuest   = AddGameQuest("Q_Ops", gEQuestType_Kill);
    pQuest->SetDestinationEntity(bCString("Wolf"));
    EXPECT_FALSE(pManager->RunQuest(bCString("Q_Nowhere")));
    EXPECT_FALSE(pManager->RunQuest(static_cast<gCQuest *>(nullptr)));
    EXPECT_TRUE(pManager->RunQuest(bCString("q_ops")));
    EXPECT_EQ(pQuest->GetStatus().GetValue(), gEQuestStatus_Running);
    EXPECT_TRUE(pManager->CloseQuest(bCString("Q_Ops"), TSTrue));
    EXPECT_EQ(pQuest->GetStatus().GetValue(), gEQuestStatus_Cancelled);
    pQuest->SetStatus(gEQuestStatus_Lost);
    EXPECT_FALSE(pManager->RunQuest(bCString("Q_Ops"))) << "only an open quest is run";
    pQuest->SetStatus(gEQuestStatus_Failed);
    EXPECT_FALSE(pManager->CloseQuest(bCString("Q_Ops"), TSFalse)) << "a failed quest stays failed";
    EXPECT_EQ(pQuest->GetStatus().GetValue(), gEQuestStatus_Failed);
    pQuest->SetStatus(gEQuestStatus_Success);
    pQuest->AccessDeliveryEntities().Add(gCQuest::gSDeliveryEntity());
    pQuest->AccessDeliveryEntities()[0].m_u32Counter = 3;
    EXPECT_TRUE(pManager->OpenQuest(bCString("Q_Ops")));
    EXPECT_EQ(pQuest->GetDeliveryEntities()[0].m_u32Counter, 0u) << "reopened with its counters emptied";
    EXPECT_TRUE(pManager->FailQuest(bCString("Q_Ops")));
    pManager->OpenQuest(pQuest);
    EXPECT_TRUE(pManager->SucceedQuest(pQuest));

    // Closing the kill quests of a destination; actors by equality.
    pManager->OpenQuest(pQuest);
    pManager->CloseQuests(gEQuestType_Kill, bCString("wolf"));
    EXPECT_EQ(pQuest->GetStatus().GetValue(), gEQuestStatus_Open) << "the name compares exactly";
    pManager->CloseQuests(gEQuestType_Kill, bCString("Wolf"));
    EXPECT_EQ(pQuest->GetStatus().GetValue(), gEQuestStatus_Obsolete);
    gCQuestActor const Actor(bCString("Smith"), gEQuestActor_Target);
    EXPECT_TRUE(pManager->InsertQuestActor(bCString("Q_Ops"), Actor));
    EXPECT_FALSE(pManager->InsertQuestActor(bCString("Q_Ops"), Actor));
    EXPECT_FALSE(pManager->InsertQuestActor(bCString("Q_Nowhere"), Actor));
    EXPECT_EQ(pQuest->GetActors().GetCount(), 1);
    EXPECT_TRUE(pManager->RemoveQuestActor(bCString("Q_Ops"), Actor));
    EXPECT_FALSE(pManager->RemoveQuestActor(bCString("Q_Ops"), Actor));
    pManager->ResetQuests();
    EXPECT_EQ(pQuest->GetStatus().GetValue(), gEQuestStatus_Open);
}

// The quest's checks, in order, with their texts.
TEST_F(InfoDialogue, AQuestsValidationReportsItsFindingsInOrder)
{
    gCQuest * pKill = AddGameQuest("Q_Check", gEQuestType_Kill);
    pKill->SetLogTopic(gCQuestLocString(bCString("QUEST_NoSuchTopic")));
    gCQuest::gSDeliveryEntity Entity;
    Entity.m_strEntity = "player";
    pKill->AccessDeliveryEntities().Add(Entity);
    Entity.m_strEntity = "Nobody";
    Entity.m_u32Amount = 0;
    pKill->AccessDeliveryEntities().Add(Entity);
    pKill->AccessFinishedQuests().Add(bCString("Q_Missing"));
    pKill->AccessFinishedQuests().Add(bCString("Q_Loop"));
    gCQuest * pLoop = AddGameQuest("Q_Loop", gEQuestType_Arena);
    pLoop->AccessFinishedQuests().Add(bCString("q_check"));
    pKill->SetDestinationEntity(bCString("Nowhere"));
    // An info names a quest of the library that no longer is a valid
    // object.
    gCInfo * pInfo = TraderInfo("Info_Check", gEInfoType_Info, gEInfoCondType_General);
    pInfo->SetQuest(bCString("Q_Loop"));
    EXPECT_EQ(std::string(pInfo->Validate().GetText()).find("Quest"), std::string::npos);
    pLoop->Destroy();
    EXPECT_NE(std::string(pInfo->Validate().GetText()).find("Attached existing Quest 'Q_Loop' is not valid.\n"),
              std::string::npos);
    pLoop->Create();
    EXPECT_STREQ(pKill->Validate().GetText(),
                 "Finished Quest 'Q_Missing' doesn't exist\n"
                 "Endless recursion of finished quests, none of these quests will be solved: Q_Check=>Q_Loop=>Q_Check"
                 "LogTopic with ID 'QUEST_NoSuchTopic' doesn't exist in string table\n"
                 "DeliveryEntity 1 couldn't be found templateentity.\n"
                 "DeliveryEntityAmount 1 is zero.\n"
                 "DestinationEntity 'Nowhere' couldn't be found\n");

    struct SType
    {
        TSI32        iType;
        char const * pcEnd; // the findings after the log topic
    };
    for (SType const & Case :
         {SType{9, "Invalid quest type '9' detected.\n"}, SType{14, "Invalid quest type '14' detected.\n"},
          SType{gEQuestType_Report, "DeliveryAmount: 2 for delivery entity 0 has to be set to 1\n"},
          SType{gEQuestType_HasItems, "HasItems/Plunder Quest requires DestinationEntity with gCInventory_PS\n"
                                      "NTT 'PLAYER' doesn't contain a gCItem_PS\n"},
          SType{gEQuestType_Arena, "Arena/Sparring Quest requires DestinationEntity with gCArena_PS\n"},
          SType{gEQuestType_BringNpc, "DeliveryAmount: 2 for delivery entity 0 has to be set to 1\n"
                                      "BringNPC Quest requires DestinationEntity with gCNPC_PS\n"}})
    {
        auto * pQuest = static_cast<gCQuest *>(gCQuest::CreateObject());
        pQuest->SetFileTitleA(bCString("Q_Typed"));
        pQuest->AccessType().SetValue(static_cast<gEQuestType>(Case.iType));
        pQuest->SetDestinationEntity(bCString("Trader"));
        gCQuest::gSDeliveryEntity Hero;
        Hero.m_strEntity = "PLAYER";
        Hero.m_u32Amount = 2;
        pQuest->AccessDeliveryEntities().Add(Hero);
        std::string const strExpected = std::string("LogTopic with ID '' doesn't exist in string table\n") + Case.pcEnd;
        EXPECT_EQ(std::string(pQuest->Validate().GetText()), strExpected) << Case.iType;
        pQuest->ReleaseReference();
    }
}

// --- commands that change the partner and the world ----------------------------------

namespace
{
    std::vector<std::string> g_arrDialogNotes;

    // Records the change notifications the dialogue component's setters send.
    class CNotedDialog : public gCDialog_PS
    {
    public:
        TSBool OnNotifyPropertyValueChangedEnterEx(char const * a_pcName, TSBool a_bReading) override
        {
            g_arrDialogNotes.push_back(std::string("enter ") + a_pcName + (a_bReading ? " 1" : " 0"));
            return TSTrue;
        }
        TSBool OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bReading) override
        {
            g_arrDialogNotes.push_back(std::string("exit ") + a_pcName + (a_bReading ? " 1" : " 0"));
            return gCDialog_PS::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bReading);
        }
    };

    // A talk with the trader whose one line is being spoken, so that the
    // commands under test run inside a running info.
    class InfoCommandRun : public InfoDialogue
    {
    protected:
        void SetUp() override
        {
            InfoDialogue::SetUp();
            m_pInfo = TraderInfo("Info_Talk", gEInfoType_Info, gEInfoCondType_General);
            AddCommands(*m_pInfo, {gEInfoCommand_Say});
            ASSERT_TRUE(Start());
            m_pRunning = m_pSystem->GetCurrentInfo();
            ASSERT_NE(m_pRunning, nullptr);
        }

        gCInfo *        m_pInfo    = nullptr;
        gCRuntimeInfo * m_pRunning = nullptr;
    };

    gCInfoCommand * NewCommandByClass(char const * a_pcClass)
    {
        return static_cast<gCInfoCommand *>(bCPropertyObjectTypeBase::QueryNewObject(a_pcClass));
    }
} // namespace

// Each permission command stores its flag through the component's own
// setter (announced also when the value does not change), with the
// resumed flag set too; a target without a dialogue component, or none at
// all, finishes without a change.
TEST_F(InfoCommandRun, PermissionCommandsSetTheirFlagOnTheTargetsDialogueComponent)
{
    eCDynamicEntity * pVendor = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
    ASSERT_NE(pVendor, nullptr);
    pVendor->SetName(bCString("Vendor"));
    auto * pNoted = new CNotedDialog;
    ASSERT_TRUE(pVendor->AddPropertySet(pNoted));
    pNoted->ReleaseReference();
    eCDynamicEntity * pBystander = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
    ASSERT_NE(pBystander, nullptr);
    pBystander->SetName(bCString("Bystander"));

    gCInfo *        pInfo    = m_pInfo;
    gCRuntimeInfo * pRunning = m_pRunning;

    struct SPermission
    {
        gEInfoCommand enuType;
        char const *  pcFlag;
        bool const & (gCDialog_PS::*pGet)() const;
    };
    SPermission const arrCases[] = {
        {gEInfoCommand_SetMobEnabled, "MobEnabled", &gCDialog_PS::GetMobEnabled},
        {gEInfoCommand_SetPartyEnabled, "PartyEnabled", &gCDialog_PS::GetPartyEnabled},
        {gEInfoCommand_SetSlaveryEnabled, "SlaveryEnabled", &gCDialog_PS::GetSlaveryEnabled},
        {gEInfoCommand_SetTeachEnabled, "TeachEnabled", &gCDialog_PS::GetTeachEnabled},
        {gEInfoCommand_SetTradeEnabled, "TradeEnabled", &gCDialog_PS::GetTradeEnabled},
    };
    for (SPermission const & Case : arrCases)
    {
        std::string const strName = std::string("Set") + Case.pcFlag;
        // Made by its id through the name table and the class registry.
        gCInfo * pHolder = NewInfo("Info_Holder");
        ASSERT_EQ(pHolder->InsertComSeqItem(Case.enuType), 0) << strName;
        gCInfoCommand * pCommand = pHolder->GetComSeqItem(0);
        EXPECT_EQ(pCommand->GetCommandName(), bCString(strName.c_str()));
        EXPECT_EQ(pCommand->GetCommandType(), Case.enuType);
        EXPECT_EQ(pCommand->GetCommandTypeForScript(), gEInfoCommand_None);
        EXPECT_EQ(pCommand->ToString(), bCString(" False ")) << strName;

        // "TRUE" reads as true; "1" leaves the flag as it is.
        pCommand->FromString(bCString("Vendor TRUE"));
        EXPECT_EQ(pCommand->ToString(), bCString("Vendor True ")) << strName;
        pCommand->FromString(bCString("Vendor 1"));
        EXPECT_EQ(pCommand->ToString(), bCString("Vendor True ")) << strName;

        g_arrDialogNotes.clear();
        pCommand->ResetProxies();
        EXPECT_TRUE(pCommand->Execute(*pRunning, true)) << strName;
        EXPECT_TRUE((pNoted->*Case.pGet)()) << strName;
        EXPECT_TRUE(pCommand->Execute(*pRunning, true)) << "the same value again";
        std::string const strEnter = std::string("enter ") + Case.pcFlag + " 0";
        std::string const strExit  = std::string("exit ") + Case.pcFlag + " 0";
        EXPECT_EQ(g_arrDialogNotes, (std::vector<std::string>{strEnter, strExit, strEnter, strExit})) << strName;
        EXPECT_EQ(WorldState(), "IS_2_Running_ProcessInfo") << "a resumed call starts no script state";

        // The same through a first call, which starts the script state.
        pCommand->FromString(bCString("Vendor false"));
        pCommand->ResetProxies();
        EXPECT_TRUE(pCommand->Execute(*pRunning, false));
        EXPECT_FALSE((pNoted->*Case.pGet)()) << strName;

        // No dialogue component, or no entity: finished, nothing changes.
        for (char const * pcTarget : {"Bystander", "Nobody", ""})
        {
            g_arrDialogNotes.clear();
            pCommand->FromString(bCString(pcTarget) + " True");
            pCommand->ResetProxies();
            EXPECT_TRUE(pCommand->Execute(*pRunning, true)) << pcTarget;
            EXPECT_TRUE(g_arrDialogNotes.empty()) << pcTarget;
        }
        EXPECT_FALSE((pNoted->*Case.pGet)()) << strName;

        // Validation names an unknown keyword, also an empty one.
        bCString strMessages;
        pCommand->AccessEntity1() = bCString("npc");
        EXPECT_TRUE(pCommand->IsValid(strMessages, *pInfo));
        pCommand->AccessEntity1() = bCString("Nobody");
        EXPECT_FALSE(pCommand->IsValid(strMessages, *pInfo));
        pCommand->AccessEntity1().Clear();
        EXPECT_FALSE(pCommand->IsValid(strMessages, *pInfo));
        EXPECT_EQ(std::string(strMessages.GetText()), "Entity 1 (Nobody) doesn't exist for command '" + strName +
                                                          "'\n" + "Entity 1 () doesn't exist for command '" + strName +
                                                          "'\n");
        pHolder->ReleaseReference();
    }

    // "npc" is the partner that is not the player.
    auto * pTrade = static_cast<gCInfoCommandSetTradeEnabled *>(NewCommandByClass("gCInfoCommandSetTradeEnabled"));
    pTrade->FromString(bCString("npc True"));
    EXPECT_EQ(pTrade->GetEntityProxy1(*pRunning).GetEntity(), static_cast<eCEntity *>(m_pTrader));
    EXPECT_TRUE(pTrade->Execute(*pRunning, true));
    EXPECT_TRUE(m_pDialog->GetTradeEnabled());
    pTrade->ReleaseReference();
    pRunning->OnCommandCompleted(false);
}

// The guard status goes into the NPC component only; a new command holds
// Inactive, which its text form names.
TEST_F(InfoCommandRun, SetGuardStatusWritesTheNPCComponentAndANewOneIsInactive)
{
    gCInfo *        pInfo    = m_pInfo;
    gCRuntimeInfo * pRunning = m_pRunning;

    gCInfo * pHolder = NewInfo("Info_Holder");
    ASSERT_EQ(pHolder->InsertComSeqItem(gEInfoCommand_SetGuardStatus), 0);
    auto * pGuard = static_cast<gCInfoCommandSetGuardStatus *>(pHolder->GetComSeqItem(0));
    ASSERT_TRUE(pGuard->IsKindOf(&gCInfoCommandSetGuardStatus::GetThisType()));
    EXPECT_EQ(pGuard->GetGuardStatus(), gEGuardStatus_Inactive);
    EXPECT_EQ(pGuard->ToString(), bCString(" gEGuardStatus_Inactive "));
    pGuard->FromString(bCString("npc GEGUARDSTATUS_FIRSTWARNGIVEN"));
    EXPECT_EQ(pGuard->GetGuardStatus(), gEGuardStatus_FirstWarnGiven);
    pGuard->FromString(bCString("npc gEGuardStatus_Behind"));
    EXPECT_EQ(pGuard->GetGuardStatus(), gEGuardStatus_FirstWarnGiven) << "not offered by the command";

    // Only a dialogue component: nothing to write, finished.
    EXPECT_TRUE(pGuard->Execute(*pRunning, true));

    auto * pNPC = static_cast<gCNPC_PS *>(gCNPC_PS::CreateObject());
    ASSERT_TRUE(m_pTrader->AddPropertySet(pNPC));
    pNPC->ReleaseReference();
    EXPECT_EQ(pNPC->GetGuardStatus(), gEGuardStatus_Active) << "the NPC component's own start value";
    pGuard->ResetProxies();
    EXPECT_TRUE(pGuard->Execute(*pRunning, false));
    EXPECT_EQ(pNPC->GetGuardStatus(), gEGuardStatus_FirstWarnGiven);

    bCString strMessages;
    EXPECT_TRUE(pGuard->IsValid(strMessages, *pInfo));
    pGuard->SetEntity1(bCString("Nobody"));
    EXPECT_FALSE(pGuard->IsValid(strMessages, *pInfo));
    EXPECT_STREQ(strMessages.GetText(), "Entity 1 (Nobody) doesn't exist for command 'SetGuardStatus'\n");
    pHolder->ReleaseReference();
    pRunning->OnCommandCompleted(false);
}

// The game event's name is trimmed however it changes; running it sets the
// variable to 0 whatever it held.
TEST_F(InfoCommandRun, SetGameEventTrimsItsNameAndSetsTheVariableToZero)
{
    gCInfo *        pInfo    = m_pInfo;
    gCRuntimeInfo * pRunning = m_pRunning;

    auto * pEvent = static_cast<gCInfoCommandSetGameEvent *>(NewCommandByClass("gCInfoCommandSetGameEvent"));
    ASSERT_NE(pEvent, nullptr);
    EXPECT_EQ(pEvent->GetCommandType(), gEInfoCommand_SetGameEvent);
    pEvent->SetGameEvent(bCString(" \t Met_Diego\r\n\v\f "));
    EXPECT_STREQ(pEvent->GetGameEvent().GetText(), "Met_Diego");
    EXPECT_EQ(pEvent->ToString(), bCString("Met_Diego "));

    ASSERT_TRUE(m_pSystem->SetGameVariable(bCString("Met_Diego"), 7));
    EXPECT_TRUE(pEvent->Execute(*pRunning, true));
    int iValue = -1;
    ASSERT_TRUE(m_pSystem->GetGameVariable(bCString("Met_Diego"), iValue));
    EXPECT_EQ(iValue, 0);
    pEvent->SetGameEvent(bCString("Saw_Xardas"));
    EXPECT_TRUE(pEvent->Execute(*pRunning, false));
    ASSERT_TRUE(m_pSystem->GetGameVariable(bCString("Saw_Xardas"), iValue)) << "added";
    EXPECT_EQ(iValue, 0);

    bCString strMessages;
    EXPECT_TRUE(pEvent->IsValid(strMessages, *pInfo));
    pEvent->SetGameEvent(bCString(" \t\r\n "));
    EXPECT_TRUE(pEvent->GetGameEvent().IsEmpty());
    EXPECT_FALSE(pEvent->IsValid(strMessages, *pInfo));
    EXPECT_STREQ(strMessages.GetText(), "Command 'SetGameEvent' requires a string to be inserted into GameEvent\n");
    pEvent->ReleaseReference();
    pRunning->OnCommandCompleted(false);
}

// The sector status waits for the script state, which applies it; without
// an info system it finishes at once. Validation asks the current world.
TEST_F(InfoCommandRun, SetSectorStatusWaitsForTheScriptStateAndChecksTheSectorName)
{
    gCInfo * pInfo   = m_pInfo;
    auto *   pSector = static_cast<gCInfoCommandSetSectorStatus *>(NewCommandByClass("gCInfoCommandSetSectorStatus"));
    ASSERT_NE(pSector, nullptr);
    EXPECT_EQ(pSector->GetCommandType(), gEInfoCommand_SetSectorStatus);
    EXPECT_EQ(pSector->GetCommandTypeForScript(), gEInfoCommand_SetSectorStatus);
    EXPECT_EQ(pSector->ToString(), bCString(" False "));
    pSector->FromString(bCString("Nowhere TRUE"));
    EXPECT_TRUE(pSector->GetSectorEnabled());

    gCWorld * pWorld = gCWorld::GetCurrentWorld();
    ASSERT_NE(pWorld, nullptr);
    ASSERT_GT(pWorld->GetSectorCount(), 0);
    bCString strMessages;
    EXPECT_FALSE(pSector->IsValid(strMessages, *pInfo));
    EXPECT_STREQ(strMessages.GetText(), "Sector 'Nowhere' not found for command 'SetSectorStatus'\n");
    bCString strKnown = pWorld->GetSectorAt(0)->GetFileBaseName();
    strKnown.MakeUpper();
    pSector->SetSectorName(strKnown);
    strMessages.Clear();
    EXPECT_TRUE(pSector->IsValid(strMessages, *pInfo)) << "names compare without case";
    EXPECT_TRUE(strMessages.IsEmpty());

    gCRuntimeInfo * pRunning = m_pRunning;
    EXPECT_FALSE(pSector->Execute(*pRunning, false));
    EXPECT_EQ(WorldState(), "IS_2_Running_ProcessInfo");
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(pSector->Execute(*pRunning, true));
    pRunning->OnCommandCompleted(false);

    m_pModule->Shutdown();
    gCRuntimeInfo Loose;
    EXPECT_TRUE(pSector->Execute(Loose, false)) << "no info system";
    ASSERT_EQ(m_pModule->Initialize(), bEResult_Ok);
    m_pSystem = m_pModule->GetSystem();
    pSector->ReleaseReference();
}

TEST(Info, SetSectorStatusWithoutAWorldAcceptsAnyName)
{
    ASSERT_EQ(gCWorld::GetCurrentWorld(), nullptr);
    auto *   pSector = static_cast<gCInfoCommandSetSectorStatus *>(NewCommandByClass("gCInfoCommandSetSectorStatus"));
    gCInfo * pInfo   = NewInfo();
    pSector->SetSectorName(bCString("Nowhere"));
    bCString strMessages;
    EXPECT_TRUE(pSector->IsValid(strMessages, *pInfo));
    EXPECT_TRUE(strMessages.IsEmpty());
    pInfo->ReleaseReference();
    pSector->ReleaseReference();
}

namespace
{
    // A navigation component with routines of those names only (in place
    // of the start routine a new one has), the first current.
    gCNavigation_PS * InfoTestRoutines(eCEntity & a_Entity, std::initializer_list<char const *> a_Names)
    {
        auto *     pNavigation = static_cast<gCNavigation_PS *>(gCNavigation_PS::CreateObject());
        bool const bAdded      = a_Entity.AddPropertySet(pNavigation);
        pNavigation->ReleaseReference();
        pNavigation->AccessRoutines().RemoveAll();
        for (char const * pcName : a_Names)
        {
            gCNavigation_PS::gSRoutine Routine;
            Routine.m_strName = bCString(pcName);
            pNavigation->AccessRoutines().Add(Routine);
        }
        pNavigation->AccessCurrentRoutine() = 0;
        return bAdded ? pNavigation : nullptr;
    }

    gCScriptRoutine_PS * InfoTestScriptRoutine(eCEntity & a_Entity)
    {
        auto *     pRoutine = static_cast<gCScriptRoutine_PS *>(gCScriptRoutine_PS::CreateObject());
        bool const bAdded   = a_Entity.AddPropertySet(pRoutine);
        pRoutine->ReleaseReference();
        return bAdded ? pRoutine : nullptr;
    }

    eCDynamicEntity * InfoTestPlacedEntity(char const * a_pcName)
    {
        eCDynamicEntity * pEntity = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
        EXPECT_NE(pEntity, nullptr);
        pEntity->SetName(bCString(a_pcName));
        return pEntity;
    }

    // Records the triggers that reach its entity's components.
    class CInfoTriggerProbe : public gCLock_PS
    {
    public:
        void OnTrigger(eCEntity * a_pEntity, eCEntity * a_pOther) override
        {
            m_arrCalls.push_back({"trigger", a_pEntity, a_pOther});
        }
        void OnUntrigger(eCEntity * a_pEntity, eCEntity * a_pOther) override
        {
            m_arrCalls.push_back({"untrigger", a_pEntity, a_pOther});
        }
        struct SCall
        {
            std::string strKind;
            eCEntity *  pEntity;
            eCEntity *  pOther;
        };
        std::vector<SCall> m_arrCalls;
    };

    // Records each pose with the entity's position at that moment.
    class CInfoTestRigidBody : public eCRigidBodyBase_PS
    {
    public:
        void SetPose(bCMatrix const & a_matPose) override
        {
            m_arrPoses.push_back(a_matPose);
            eCGeometryEntity * pEntity = GetGeometryEntity();
            m_arrEntityPositions.push_back(pEntity ? pEntity->GetWorldPosition() : bCVector(-1.0f, -1.0f, -1.0f));
        }
        std::vector<bCMatrix> m_arrPoses;
        std::vector<bCVector> m_arrEntityPositions;
    };
} // namespace

// The same routine restarts (full stop, the routine taken up again through
// its script) without the changed flag; in the Talk mode the routine
// switches without a restart; an unknown name sets the flag and waits,
// step after step, until the NPC has it. Without a navigation component
// only the restart happens.
TEST_F(InfoCommandRun, SetRoutineSwitchesAndRestartsUnlessTheNPCTalksAndWaitsForAnUnknownName)
{
    gCRuntimeInfo * pRunning = m_pRunning;
    gCInfo *        pHolder  = NewInfo("Info_Holder");
    ASSERT_EQ(pHolder->InsertComSeqItem(gEInfoCommand_SetRoutine), 0);
    gCInfoCommand * pCommand = pHolder->GetComSeqItem(0);
    ASSERT_TRUE(pCommand->IsKindOf(&gCInfoCommandSetRoutine::GetThisType()));
    auto * pSetRoutine = static_cast<gCInfoCommandSetRoutine *>(pCommand);
    EXPECT_EQ(pSetRoutine->GetCommandTypeForScript(), gEInfoCommand_None);
    EXPECT_EQ(pSetRoutine->ToString(), bCString("  "));

    gCNavigation_PS * pNavigation = InfoTestRoutines(*m_pTrader, {"Day", "Night"});
    ASSERT_NE(pNavigation, nullptr);
    gCScriptRoutine_PS * pRoutine = InfoTestScriptRoutine(*m_pTrader);
    ASSERT_NE(pRoutine, nullptr);
    pRoutine->AccessRoutine() = eCScriptProxyScript(bCString("Routine_Trader"));
    // The routine script counts as loaded, so that taking the routine up
    // calls it.
    eCScriptProxyScript Bound(bCString("Routine_Trader"));
    ASSERT_NE(Bound.GetScript(), nullptr);
    int iLibrary                       = 0;
    Bound.GetScript()->m_pScriptModule = &iLibrary;
    auto const Restarts                = [this] { return m_Scripts.Calls("Routine_Trader").size(); };

    // The routine it follows already: a restart, no flag.
    pRoutine->AccessAIMode()         = gEAIMode_Routine;
    pRoutine->AccessRoutineChanged() = false;
    pCommand->FromString(bCString("npc Day"));
    EXPECT_EQ(pCommand->ToString(), bCString("npc Day "));
    pCommand->ResetProxies();
    EXPECT_TRUE(pCommand->Execute(*pRunning, false));
    EXPECT_EQ(WorldState(), "IS_2_Running_ProcessInfo");
    EXPECT_FALSE(pRoutine->GetRoutineChanged());
    EXPECT_STREQ(pNavigation->GetRoutine().GetText(), "Day");
    ASSERT_EQ(Restarts(), 1u);
    EXPECT_EQ(m_Scripts.Calls("Routine_Trader")[0].pSelf, static_cast<eCEntity *>(m_pTrader));

    // Talking: switched and flagged, not restarted.
    pRoutine->AccessAIMode() = gEAIMode_Talk;
    pSetRoutine->SetRoutineName(bCString("Night"));
    pCommand->ResetProxies();
    EXPECT_TRUE(pCommand->Execute(*pRunning, true));
    EXPECT_STREQ(pNavigation->GetRoutine().GetText(), "Night");
    EXPECT_TRUE(pRoutine->GetRoutineChanged());
    EXPECT_EQ(Restarts(), 1u);

    // An unknown name (names compare with case): flagged, unchanged, not
    // finished until the routine is there.
    pRoutine->AccessAIMode()         = gEAIMode_Routine;
    pRoutine->AccessRoutineChanged() = false;
    pSetRoutine->SetRoutineName(bCString("day"));
    pCommand->ResetProxies();
    EXPECT_FALSE(pCommand->Execute(*pRunning, false));
    EXPECT_TRUE(pRoutine->GetRoutineChanged());
    EXPECT_FALSE(pCommand->Execute(*pRunning, true));
    EXPECT_FALSE(pCommand->Execute(*pRunning, true));
    EXPECT_STREQ(pNavigation->GetRoutine().GetText(), "Night");
    EXPECT_EQ(Restarts(), 1u);
    gCNavigation_PS::gSRoutine Late;
    Late.m_strName = bCString("day");
    pNavigation->AccessRoutines().Add(Late);
    EXPECT_TRUE(pCommand->Execute(*pRunning, true));
    EXPECT_EQ(pNavigation->GetCurrentRoutine(), 2);
    EXPECT_EQ(Restarts(), 2u);

    // No navigation component: the restart alone; no entity: nothing.
    eCDynamicEntity *    pVendor        = InfoTestPlacedEntity("Vendor");
    gCScriptRoutine_PS * pVendorRoutine = InfoTestScriptRoutine(*pVendor);
    ASSERT_NE(pVendorRoutine, nullptr);
    pVendorRoutine->AccessRoutine()        = eCScriptProxyScript(bCString("Routine_Trader"));
    pVendorRoutine->AccessRoutineChanged() = false;
    pCommand->FromString(bCString("Vendor Anything"));
    pCommand->ResetProxies();
    EXPECT_TRUE(pCommand->Execute(*pRunning, true));
    ASSERT_EQ(Restarts(), 3u);
    EXPECT_EQ(m_Scripts.Calls("Routine_Trader")[2].pSelf, static_cast<eCEntity *>(pVendor));
    EXPECT_FALSE(pVendorRoutine->GetRoutineChanged()) << "no navigation: no comparison";
    pCommand->FromString(bCString("Nobody Day"));
    pCommand->ResetProxies();
    EXPECT_TRUE(pCommand->Execute(*pRunning, true));
    EXPECT_EQ(Restarts(), 3u);

    // Validation: the keyword, then the name, both reported.
    bCString strMessages;
    pSetRoutine->SetEntity1(bCString("npc"));
    EXPECT_TRUE(pCommand->IsValid(strMessages, *m_pInfo)) << "an unknown routine name passes";
    EXPECT_TRUE(strMessages.IsEmpty());
    pSetRoutine->SetEntity1(bCString("Nobody"));
    pSetRoutine->SetRoutineName(bCString());
    EXPECT_FALSE(pCommand->IsValid(strMessages, *m_pInfo));
    EXPECT_STREQ(strMessages.GetText(), "Entity 1 (Nobody) doesn't exist for command 'SetRoutine'\n"
                                        "'SetRoutine' requires a routine to be inserted\n");
    Bound.GetScript()->m_pScriptModule = nullptr;
    pHolder->ReleaseReference();
    pRunning->OnCommandCompleted(false);
}

// Each point command replaces that point of the current routine only; an
// empty "Entity2" is the other partner, a keyword naming nothing clears the
// point, and without a current routine the command waits.
TEST_F(InfoCommandRun, RoutinePointCommandsChangeOnlyTheCurrentRoutine)
{
    gCRuntimeInfo *   pRunning    = m_pRunning;
    eCEntity *        pPlayer     = m_pSession->GetPlayer();
    eCDynamicEntity * pBench      = InfoTestPlacedEntity("Bench");
    gCNavigation_PS * pNavigation = InfoTestRoutines(*m_pTrader, {"Day", "Night"});
    ASSERT_NE(pNavigation, nullptr);
    InfoTestPlacedEntity("Vendor");

    struct SPoint
    {
        gEInfoCommand enuType;
        char const *  pcName;
        eCEntityProxy gCNavigation_PS::gSRoutine::*pPoint;
    };
    SPoint const arrPoints[] = {
        {gEInfoCommand_SetRelaxingPoint, "SetRelaxingPoint", &gCNavigation_PS::gSRoutine::m_RelaxingPoint},
        {gEInfoCommand_SetSleepingPoint, "SetSleepingPoint", &gCNavigation_PS::gSRoutine::m_SleepingPoint},
        {gEInfoCommand_SetWorkingPoint, "SetWorkingPoint", &gCNavigation_PS::gSRoutine::m_WorkingPoint},
    };
    for (SPoint const & Point : arrPoints)
    {
        auto const PointOf = [&](int a_iRoutine)
        { return (pNavigation->GetRoutines()[a_iRoutine].*Point.pPoint).GetEntity(); };
        gCInfo * pHolder = NewInfo("Info_Holder");
        ASSERT_EQ(pHolder->InsertComSeqItem(Point.enuType), 0) << Point.pcName;
        gCInfoCommand * pCommand = pHolder->GetComSeqItem(0);
        EXPECT_EQ(pCommand->GetCommandName(), bCString(Point.pcName));
        EXPECT_EQ(pCommand->GetCommandTypeForScript(), gEInfoCommand_None);

        // "npc" with no second keyword: the player, in the current routine
        // only; a first call starts the script state.
        pNavigation->AccessCurrentRoutine() = 0;
        pCommand->FromString(bCString("npc"));
        pCommand->ResetProxies();
        EXPECT_TRUE(pCommand->Execute(*pRunning, false)) << Point.pcName;
        EXPECT_EQ(PointOf(0), pPlayer) << Point.pcName;
        EXPECT_EQ(PointOf(1), nullptr) << Point.pcName;
        // "player" with no second keyword names the NPC.
        pCommand->FromString(bCString("player"));
        pCommand->ResetProxies();
        EXPECT_EQ(pCommand->GetEntityProxy2(*pRunning).GetEntity(), static_cast<eCEntity *>(m_pTrader));

        pNavigation->AccessCurrentRoutine() = 1;
        pCommand->FromString(bCString("npc Bench"));
        pCommand->ResetProxies();
        EXPECT_TRUE(pCommand->Execute(*pRunning, true)) << Point.pcName;
        EXPECT_EQ(PointOf(1), static_cast<eCEntity *>(pBench)) << Point.pcName;
        EXPECT_EQ(PointOf(0), pPlayer) << Point.pcName;
        pCommand->FromString(bCString("npc Nobody"));
        pCommand->ResetProxies();
        EXPECT_TRUE(pCommand->Execute(*pRunning, true)) << Point.pcName;
        EXPECT_EQ(PointOf(1), nullptr) << Point.pcName << ": cleared";

        // No current routine: not finished, on every step, until there is.
        pNavigation->AccessCurrentRoutine() = 7;
        pCommand->FromString(bCString("npc Bench"));
        pCommand->ResetProxies();
        EXPECT_FALSE(pCommand->Execute(*pRunning, true)) << Point.pcName;
        EXPECT_FALSE(pCommand->Execute(*pRunning, true)) << Point.pcName;
        pNavigation->AccessCurrentRoutine() = 1;
        EXPECT_TRUE(pCommand->Execute(*pRunning, true)) << Point.pcName;
        EXPECT_EQ(PointOf(1), static_cast<eCEntity *>(pBench)) << Point.pcName;

        // Without a navigation component, or an entity: finished.
        for (char const * pcText : {"Vendor Bench", "Nobody Bench"})
        {
            pCommand->FromString(bCString(pcText));
            pCommand->ResetProxies();
            EXPECT_TRUE(pCommand->Execute(*pRunning, true)) << pcText;
        }

        // Validation reports the empty second keyword too.
        bCString strMessages;
        pCommand->FromString(bCString("npc player"));
        EXPECT_TRUE(pCommand->IsValid(strMessages, *m_pInfo));
        pCommand->AccessEntity2().Clear();
        EXPECT_FALSE(pCommand->IsValid(strMessages, *m_pInfo));
        pCommand->AccessEntity1() = bCString("Nobody");
        pCommand->AccessEntity2() = bCString("Nowhere");
        EXPECT_FALSE(pCommand->IsValid(strMessages, *m_pInfo));
        std::string const strName = Point.pcName;
        EXPECT_EQ(std::string(strMessages.GetText()), "Entity 2 () doesn't exist for command '" + strName +
                                                          "'\nEntity 1 (Nobody) doesn't exist for command '" + strName +
                                                          "'\nEntity 2 (Nowhere) doesn't exist for command '" +
                                                          strName + "'\n");
        for (int i = 0; i < 2; ++i)
            (pNavigation->AccessRoutines()[i].*Point.pPoint).Clear();
        pHolder->ReleaseReference();
    }
    pRunning->OnCommandCompleted(false);
}

// Sleep and Use hand themselves to the script state under their own type
// and stay current through every resumed call; without an info system they
// finish at once. Both are always valid.
TEST_F(InfoCommandRun, SleepAndUseWaitForTheScriptStateUnderTheirOwnType)
{
    gCRuntimeInfo * pRunning = m_pRunning;
    gCInfo *        pHolder  = NewInfo("Info_Holder");
    ASSERT_EQ(pHolder->InsertComSeqItem(gEInfoCommand_Sleep), 0);
    ASSERT_EQ(pHolder->InsertComSeqItem(gEInfoCommand_Use), 1);
    gCInfoCommand * pSleep = pHolder->GetComSeqItem(0);
    gCInfoCommand * pUse   = pHolder->GetComSeqItem(1);
    ASSERT_TRUE(pSleep->IsKindOf(&gCInfoCommandSleep::GetThisType()));
    ASSERT_TRUE(pUse->IsKindOf(&gCInfoCommandUse::GetThisType()));
    EXPECT_EQ(pSleep->GetCommandTypeForScript(), gEInfoCommand_Sleep);
    EXPECT_EQ(pUse->GetCommandTypeForScript(), gEInfoCommand_Use);

    EXPECT_EQ(pSleep->ToString(), bCString(" 0 "));
    pSleep->FromString(bCString("player 7"));
    EXPECT_EQ(static_cast<gCInfoCommandSleep *>(pSleep)->GetTargetHour(), 7u);
    pSleep->FromString(bCString("player seven"));
    EXPECT_EQ(pSleep->ToString(), bCString("player 7 ")) << "a word that is no number leaves the hour";
    EXPECT_EQ(pUse->ToString(), bCString(" (no template)  "));
    pUse->FromString(bCString("npc (no_template) UseSword"));
    EXPECT_EQ(pUse->ToString(), bCString("npc (no template) UseSword ")) << "no template of that name";
    EXPECT_EQ(pUse->GetEntityProxy1(*pRunning).GetEntity(), static_cast<eCEntity *>(m_pTrader));

    bCString strMessages;
    for (gCInfoCommand * pCommand : {pSleep, pUse})
    {
        pCommand->AccessEntity1() = bCString("Nobody");
        EXPECT_TRUE(pCommand->IsValid(strMessages, *m_pInfo));
        EXPECT_FALSE(pCommand->Execute(*pRunning, false));
        EXPECT_EQ(WorldState(), "IS_2_Running_ProcessInfo");
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(pCommand->Execute(*pRunning, true));
    }
    EXPECT_TRUE(strMessages.IsEmpty());
    pRunning->OnCommandCompleted(false);

    m_pModule->Shutdown();
    gCRuntimeInfo Loose;
    EXPECT_TRUE(pSleep->Execute(Loose, false)) << "no info system";
    EXPECT_TRUE(pUse->Execute(Loose, false)) << "no info system";
    ASSERT_EQ(m_pModule->Initialize(), bEResult_Ok);
    m_pSystem = m_pModule->GetSystem();
    pHolder->ReleaseReference();
}

// Wear creates one item in a normal stack only when the NPC has none, and
// equips the stack. No inventory or no item: nothing, finished.
TEST_F(InfoCommandRun, WearGivesTheItemWhenMissingAndEquipsItsStack)
{
    gCRuntimeInfo *  pRunning = m_pRunning;
    gCInventory_PS * pGoods   = InfoTestAddInventory(*m_pTrader);
    ASSERT_NE(pGoods, nullptr);
    bCPropertyID const Sword = g_GetTemplateEntityIDFromName(bCString("It_Sword"));
    ASSERT_TRUE(Sword.IsValid());

    gCInfo * pHolder = NewInfo("Info_Holder");
    ASSERT_EQ(pHolder->InsertComSeqItem(gEInfoCommand_Wear), 0);
    auto * pWear = static_cast<gCInfoCommandWear *>(pHolder->GetComSeqItem(0));
    ASSERT_TRUE(pWear->IsKindOf(&gCInfoCommandWear::GetThisType()));
    EXPECT_EQ(pWear->GetCommandTypeForScript(), gEInfoCommand_None);
    pWear->SetEntity1(bCString("npc"));
    eCTemplateEntityProxy SwordProxy;
    SwordProxy.SetEntity(Sword);
    pWear->SetItem(SwordProxy);
    EXPECT_EQ(pWear->ToString(), bCString("npc It_Sword "));

    auto const EquippedSwords = [&]
    {
        TSI32 iEquipped = 0;
        for (TSI32 i = 0; i < pGoods->GetStackCount(); ++i)
            if (pGoods->GetStack(i)->GetTemplate().GetEntityID() == Sword &&
                pGoods->GetStack(i)->GetEquipSlot() != gEEquipSlot_None)
                ++iEquipped;
        return iEquipped;
    };
    EXPECT_TRUE(pWear->Execute(*pRunning, false));
    EXPECT_EQ(InfoTestItemCount(*pGoods, Sword, gEStackType_Normal), 1) << "one created";
    EXPECT_EQ(EquippedSwords(), 1);
    pWear->ResetProxies();
    EXPECT_TRUE(pWear->Execute(*pRunning, true));
    EXPECT_EQ(InfoTestItemCount(*pGoods, Sword, gEStackType_Normal), 1) << "it has one: nothing created";
    EXPECT_EQ(EquippedSwords(), 1);

    // No item, or no inventory: nothing given, finished. The equipped
    // sword is linked to its slot (its item spawned there), which keeps its
    // stack: it leaves the slot first.
    pGoods->UnEquipStackFromSlot(gEEquipSlot_MeleeWeapon);
    while (pGoods->GetStackCount() > 0)
        ASSERT_TRUE(pGoods->DeleteStack(0));
    pWear->SetItem(eCTemplateEntityProxy());
    pWear->ResetProxies();
    EXPECT_TRUE(pWear->Execute(*pRunning, true));
    EXPECT_EQ(pGoods->GetStackCount(), 0);
    InfoTestPlacedEntity("Vendor");
    pWear->SetEntity1(bCString("Vendor"));
    pWear->SetItem(SwordProxy);
    pWear->ResetProxies();
    EXPECT_TRUE(pWear->Execute(*pRunning, true));

    bCString strMessages;
    EXPECT_TRUE(pWear->IsValid(strMessages, *m_pInfo));
    EXPECT_TRUE(strMessages.IsEmpty());
    pHolder->ReleaseReference();
    pRunning->OnCommandCompleted(false);
}

// Trigger reaches every component of a dynamic target through the trigger
// or untrigger path with the info's owner as both entities; a target that
// is no dynamic entity keeps the command current.
TEST_F(InfoCommandRun, TriggerPassesTheOwnerAsBothEntitiesAndWaitsOnAnEntityThatIsNotDynamic)
{
    gCRuntimeInfo *   pRunning = m_pRunning;
    eCDynamicEntity * pLever   = InfoTestPlacedEntity("Lever");
    auto *            pProbe   = new CInfoTriggerProbe;
    ASSERT_TRUE(pLever->AddPropertySet(pProbe));
    pProbe->ReleaseReference();

    gCInfo * pHolder = NewInfo("Info_Holder");
    ASSERT_EQ(pHolder->InsertComSeqItem(gEInfoCommand_Trigger), 0);
    auto * pTrigger = static_cast<gCInfoCommandTrigger *>(pHolder->GetComSeqItem(0));
    ASSERT_TRUE(pTrigger->IsKindOf(&gCInfoCommandTrigger::GetThisType()));
    EXPECT_FALSE(pTrigger->GetDoUntrigger());
    EXPECT_EQ(pTrigger->ToString(), bCString(" False "));
    EXPECT_EQ(pTrigger->GetEntity1(), bCString());

    pTrigger->FromString(bCString("Lever false"));
    EXPECT_TRUE(pTrigger->Execute(*pRunning, false));
    pTrigger->FromString(bCString("Lever TRUE"));
    EXPECT_EQ(pTrigger->ToString(), bCString("Lever True "));
    pTrigger->FromString(bCString("Lever maybe"));
    EXPECT_TRUE(pTrigger->GetDoUntrigger()) << "another word leaves it";
    pTrigger->ResetProxies();
    EXPECT_TRUE(pTrigger->Execute(*pRunning, true));
    ASSERT_EQ(pProbe->m_arrCalls.size(), 2u);
    eCEntity * pOwner = pRunning->GetOwnerEntity();
    ASSERT_EQ(pOwner, static_cast<eCEntity *>(m_pTrader));
    EXPECT_EQ(pProbe->m_arrCalls[0].strKind, "trigger");
    EXPECT_EQ(pProbe->m_arrCalls[1].strKind, "untrigger");
    for (auto const & Call : pProbe->m_arrCalls)
    {
        EXPECT_EQ(Call.pEntity, pOwner);
        EXPECT_EQ(Call.pOther, pOwner);
    }

    // No target: finished without effect, and reported by validation.
    pTrigger->SetTargetEntity(bCString());
    pTrigger->ResetProxies();
    EXPECT_TRUE(pTrigger->Execute(*pRunning, true));
    EXPECT_EQ(pProbe->m_arrCalls.size(), 2u);
    bCString strMessages;
    EXPECT_FALSE(pTrigger->IsValid(strMessages, *m_pInfo));
    EXPECT_STREQ(strMessages.GetText(), "Entity () doesn't exist for command 'Trigger'\n");
    strMessages.Clear();
    pTrigger->SetTargetEntity(bCString("LEVER"));
    EXPECT_FALSE(pTrigger->IsValid(strMessages, *m_pInfo)) << "no template of the name";
    pTrigger->SetTargetEntity(bCString("NPC"));
    strMessages.Clear();
    EXPECT_TRUE(pTrigger->IsValid(strMessages, *m_pInfo));

    // A target that is no dynamic entity: not finished, ever.
    eCTemplateEntity * pTemplate = eCTemplateEntity::CreateNewEntity();
    pTrigger->ResetProxies();
    pTrigger->GetEntityProxy1(*pRunning).SetEntity(pTemplate);
    ASSERT_EQ(pTrigger->GetEntityProxy1(*pRunning).GetEntity(), static_cast<eCEntity *>(pTemplate));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(pTrigger->Execute(*pRunning, true));
    pTrigger->ResetProxies();
    pTemplate->ReleaseReference();
    pHolder->ReleaseReference();
    pRunning->OnCommandCompleted(false);
}

// TeleportNPC comes by its class name only; it places the NPC exactly by
// the target's world rotation and position, then its rigid body, stops and
// clears the movement and resets the navigation; a dead NPC stays.
TEST_F(InfoCommandRun, TeleportNPCPlacesTheNPCAtTheTargetInOrderAndADeadOneStays)
{
    gCRuntimeInfo * pRunning = m_pRunning;
    gCInfo *        pHolder  = NewInfo("Info_Holder");
    EXPECT_EQ(pHolder->InsertComSeqItem(gEInfoCommand_TeleportNPC), -1) << "not in the name table";
    auto * pTeleport = static_cast<gCInfoCommandTeleportNPC *>(NewCommandByClass("gCInfoCommandTeleportNPC"));
    ASSERT_NE(pTeleport, nullptr);
    EXPECT_EQ(pTeleport->GetCommandType(), gEInfoCommand_TeleportNPC);
    EXPECT_EQ(pTeleport->GetEntity1(), bCString()) << "no first entity for the generic accessors";

    eCDynamicEntity *  pMover = InfoTestPlacedEntity("Mover");
    eCDynamicEntity *  pSpot  = InfoTestPlacedEntity("Spot");
    bCQuaternion const quatTurn(0.0f, 0.70710678f, 0.0f, 0.70710678f);
    pSpot->SetWorldMatrix(bCMatrix(quatTurn, bCVector(120.0f, 4.0f, -35.0f)));
    gCScriptRoutine_PS * pRoutine = InfoTestScriptRoutine(*pMover);
    ASSERT_NE(pRoutine, nullptr);
    pRoutine->AccessAIMode() = gEAIMode_Routine;
    auto * pBody             = new CInfoTestRigidBody;
    ASSERT_TRUE(pMover->AddPropertySet(pBody));
    pBody->ReleaseReference();
    auto * pMovement = new CRecordingMovement;
    ASSERT_TRUE(pMover->AddPropertySet(pMovement));
    pMovement->ReleaseReference();
    gCNavigation_PS * pNavigation = InfoTestRoutines(*pMover, {"Day"});
    ASSERT_NE(pNavigation, nullptr);
    pMovement->m_arrCommands.clear();

    pTeleport->FromString(bCString("Mover Spot"));
    EXPECT_EQ(pTeleport->ToString(), bCString("Mover Spot "));
    EXPECT_TRUE(pTeleport->Execute(*pRunning, false));
    bCMatrix const matExpected(pSpot->GetWorldRotation(), pSpot->GetWorldPosition());
    EXPECT_EQ(pMover->GetWorldPosition(), bCVector(120.0f, 4.0f, -35.0f));
    EXPECT_EQ(pMover->GetWorldMatrix(), matExpected);
    ASSERT_EQ(pBody->m_arrPoses.size(), 1u);
    EXPECT_EQ(pBody->m_arrPoses[0], matExpected);
    EXPECT_EQ(pBody->m_arrEntityPositions[0], bCVector(120.0f, 4.0f, -35.0f)) << "the entity is placed first";
    EXPECT_EQ(pMovement->Names(),
              (std::vector<std::string>{"StopMovement", "SetAlignmentLookAt", "SetAlignmentTarget"}));
    auto const & arrMoves = pMovement->m_arrCommands;
    ASSERT_EQ(arrMoves.size(), 3u);
    EXPECT_TRUE(arrMoves[0].m_bFirst);
    EXPECT_EQ(arrMoves[1].m_vecValue, bCVector(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(arrMoves[1].m_bFirst);
    EXPECT_EQ(arrMoves[2].m_pEntity, nullptr);
    EXPECT_TRUE(arrMoves[2].m_bFirst);
    EXPECT_EQ(pNavigation->GetGotoStatus(), gEGotoStatus_GotoReset);

    // A dead NPC, no target or no NPC: finished, nothing moves.
    pSpot->SetWorldMatrix(bCMatrix(quatTurn, bCVector(-50.0f, 0.0f, 8.0f)));
    pMovement->m_arrCommands.clear();
    pRoutine->AccessAIMode() = gEAIMode_Dead;
    pTeleport->ResetProxies();
    EXPECT_TRUE(pTeleport->Execute(*pRunning, true));
    pRoutine->AccessAIMode() = gEAIMode_Routine;
    for (char const * pcText : {"Mover", "Mover Nowhere", "Nobody Spot"})
    {
        pTeleport->FromString(bCString(pcText));
        if (std::string(pcText) == "Mover")
            pTeleport->AccessTarget().Clear();
        pTeleport->ResetProxies();
        EXPECT_EQ(pTeleport->GetEntityProxy2(*pRunning).GetEntity() == nullptr, std::string(pcText) != "Nobody Spot");
        EXPECT_TRUE(pTeleport->Execute(*pRunning, true)) << pcText;
    }
    EXPECT_EQ(pMover->GetWorldPosition(), bCVector(120.0f, 4.0f, -35.0f));
    EXPECT_EQ(pBody->m_arrPoses.size(), 1u);
    EXPECT_TRUE(pMovement->m_arrCommands.empty());

    bCString strMessages;
    EXPECT_TRUE(pTeleport->IsValid(strMessages, *m_pInfo));
    EXPECT_TRUE(strMessages.IsEmpty());
    pTeleport->ReleaseReference();
    pHolder->ReleaseReference();
    pRunning->OnCommandCompleted(false);
}

// The voice lines only start the script state and wait for it; none gives
// the camera roles, and validation checks the speaker alone.
TEST_F(InfoCommandRun, VoiceLinesWaitForTheScriptStateAndCheckOnlyTheirSpeaker)
{
    gCInfo *          pInfo    = m_pInfo;
    gCRuntimeInfo *   pRunning = m_pRunning;
    std::size_t const uRoles   = m_Camera.m_arrDialogRoles.size();

    struct SLine
    {
        gEInfoCommand enuType;
        char const *  pcName;
        char const *  pcSecond;
    };
    SLine const arrLines[] = {
        {gEInfoCommand_SayConfirm, "SayConfirm", "Listener"},
        {gEInfoCommand_SayHoldingPosition, "SayHoldingPosition", "Listener"},
        {gEInfoCommand_SayKeepItUp, "SayKeepItUp", "Listener"},
        {gEInfoCommand_SaySound, "SaySound", "SoundName"},
    };
    for (SLine const & Line : arrLines)
    {
        gCInfo * pHolder = NewInfo("Info_Holder");
        ASSERT_EQ(pHolder->InsertComSeqItem(Line.enuType), 0) << Line.pcName;
        gCInfoCommand * pCommand = pHolder->GetComSeqItem(0);
        EXPECT_EQ(pCommand->GetCommandName(), bCString(Line.pcName));
        EXPECT_EQ(pCommand->GetCommandType(), Line.enuType);
        EXPECT_EQ(pCommand->GetCommandTypeForScript(), Line.enuType);
        bCPropertyObjectTypeBase const & Type = *pCommand->GetObjectType();
        ASSERT_EQ(Type.GetPropertyTypeCount(), 2) << Line.pcName;
        EXPECT_STREQ(Type.GetPropertyType(0).GetPropertyName().GetText(), "Speaker");
        EXPECT_STREQ(Type.GetPropertyType(1).GetPropertyName().GetText(), Line.pcSecond);

        pCommand->FromString(bCString("npc"));
        EXPECT_EQ(pCommand->ToString(), bCString("npc  ")) << "the speaker, a blank and a second blank";
        pCommand->ResetProxies();
        EXPECT_EQ(pCommand->GetEntityProxy1(*pRunning).GetEntity(), static_cast<eCEntity *>(m_pTrader));
        eCEntity * pSecond = pCommand->GetEntityProxy2(*pRunning).GetEntity();
        if (Line.enuType == gEInfoCommand_SaySound)
            EXPECT_EQ(pSecond, nullptr) << "no listener";
        else
            EXPECT_EQ(pSecond, static_cast<eCEntity *>(m_pSession->GetPlayer())) << Line.pcName;

        EXPECT_FALSE(pCommand->Execute(*pRunning, false)) << Line.pcName;
        EXPECT_EQ(WorldState(), "IS_2_Running_ProcessInfo");
        EXPECT_FALSE(pCommand->Execute(*pRunning, true));
        EXPECT_EQ(m_Camera.m_arrDialogRoles.size(), uRoles) << Line.pcName;

        bCString strMessages;
        EXPECT_TRUE(pCommand->IsValid(strMessages, *pInfo));
        pCommand->FromString(bCString("Nobody Nothing"));
        EXPECT_FALSE(pCommand->IsValid(strMessages, *pInfo));
        EXPECT_EQ(std::string(strMessages.GetText()),
                  std::string("Speaker (Nobody) doesn't exist for command '") + Line.pcName + "'\n");
        pHolder->ReleaseReference();
    }
    pRunning->OnCommandCompleted(false);

    // Without an info system a line is done at once.
    auto * pLoose = NewCommandByClass("gCInfoCommandSayKeepItUp");
    m_pModule->Shutdown();
    gCRuntimeInfo Loose;
    EXPECT_TRUE(pLoose->Execute(Loose, false));
    EXPECT_FALSE(pLoose->Execute(Loose, true));
    pLoose->ReleaseReference();
    ASSERT_EQ(m_pModule->Initialize(), bEResult_Ok);
    m_pSystem = m_pModule->GetSystem();
}

// RunScript calls its script once and is done; the second entity follows
// "OtherType", and a template once found stays bound.
TEST_F(InfoCommandRun, RunScriptCallsItsScriptWithTheEntitiesOtherTypeNames)
{
    gCInfo *        pInfo    = m_pInfo;
    gCRuntimeInfo * pRunning = m_pRunning;

    auto * pRun = static_cast<gCInfoCommandRunScript *>(NewCommandByClass("gCInfoCommandRunScript"));
    ASSERT_NE(pRun, nullptr);
    EXPECT_EQ(g_FindInfoCommandByName(bCString("RunScript")), -1) << "made by its class name only";
    EXPECT_EQ(pRun->GetCommandType(), gEInfoCommand_RunScript);
    EXPECT_EQ(pRun->GetCommandTypeForScript(), gEInfoCommand_None);
    EXPECT_EQ(pRun->GetParam(), 0) << "a new RunScript";
    EXPECT_EQ(pRun->GetOtherType(), gEOtherType_Entity);
    EXPECT_EQ(pRun->ToString(), bCString("   gEOtherType_Entity 0 ")) << "no script: the blank alone";
    pRun->FromString(bCString("OnTalk npc player gEOtherType_Entity 12"));
    EXPECT_EQ(pRun->ToString(), bCString("OnTalk npc player gEOtherType_Entity 12 "));

    struct SCase
    {
        char const * pcText;
        eCEntity *   pOther;
    };
    eCEntity * pPlayer = m_pSession->GetPlayer();
    // A single template: a helper parent with one child of the name.
    eCTemplateEntity * pSingle   = eCTemplateEntity::CreateNewEntity();
    eCTemplateEntity * pTemplate = eCTemplateEntity::CreateNewEntity();
    ASSERT_NE(pTemplate, nullptr);
    pSingle->SetAsHelperParent();
    pTemplate->SetName(bCString("It_Apple"));
    pSingle->AttachChild(pTemplate);
    pTemplate->ReleaseReference();
    SCase const arrCases[] = {
        {"OnTalk npc player gEOtherType_Entity 12", pPlayer},
        {"OnTalk npc player GEOTHERTYPE_TEMPLATEENTITY 12", nullptr}, // no template named "player"
    };
    for (SCase const & Case : arrCases)
    {
        gCInfoCommandRunScript * pFresh =
            static_cast<gCInfoCommandRunScript *>(NewCommandByClass("gCInfoCommandRunScript"));
        pFresh->FromString(bCString(Case.pcText));
        m_Scripts.m_arrCalls.clear();
        EXPECT_TRUE(pFresh->Execute(*pRunning, true)) << Case.pcText;
        auto const arrCalls = m_Scripts.Calls("OnTalk");
        ASSERT_EQ(arrCalls.size(), 1u) << Case.pcText;
        EXPECT_EQ(arrCalls[0].pSelf, static_cast<eCEntity *>(m_pTrader));
        EXPECT_EQ(arrCalls[0].pOther, Case.pOther) << Case.pcText;
        EXPECT_EQ(arrCalls[0].iParam, 12);
        pFresh->ReleaseReference();
    }

    // A template by name, still bound after the proxies were reset.
    pRun->FromString(bCString("OnTalk npc It_Apple gEOtherType_TemplateEntity 3"));
    m_Scripts.m_arrCalls.clear();
    EXPECT_TRUE(pRun->Execute(*pRunning, false));
    pRun->ResetProxies();
    pRun->Invalidate();
    pRun->SetOther(bCString("Nobody"));
    EXPECT_TRUE(pRun->Execute(*pRunning, true));
    auto arrCalls = m_Scripts.Calls("OnTalk");
    ASSERT_EQ(arrCalls.size(), 2u);
    EXPECT_EQ(arrCalls[0].pOther, static_cast<eCEntity *>(pTemplate));
    EXPECT_EQ(arrCalls[1].pOther, static_cast<eCEntity *>(pTemplate)) << "the binding outlives the reset";

    // A stored type outside the names gives no second entity.
    pRun->AccessOtherType() = static_cast<gEOtherType>(7);
    pRun->SetOther(bCString("player"));
    m_Scripts.m_arrCalls.clear();
    EXPECT_TRUE(pRun->Execute(*pRunning, true));
    arrCalls = m_Scripts.Calls("OnTalk");
    ASSERT_EQ(arrCalls.size(), 1u);
    EXPECT_EQ(arrCalls[0].pOther, nullptr);

    // No script: nothing is called; always valid.
    pRun->SetScript(eCScriptProxyScript());
    m_Scripts.m_arrCalls.clear();
    EXPECT_TRUE(pRun->Execute(*pRunning, true));
    EXPECT_TRUE(m_Scripts.m_arrCalls.empty());
    bCString strMessages;
    EXPECT_TRUE(pRun->IsValid(strMessages, *pInfo));
    EXPECT_TRUE(strMessages.IsEmpty());
    pRun->ReleaseReference();
    pSingle->ReleaseReference();
    pRunning->OnCommandCompleted(false);
}

// RunAIScript waits for the script state; its empty "Other" is the other
// partner of "Self".
TEST_F(InfoCommandRun, RunAIScriptWaitsForTheScriptStateAndTakesTheOtherPartner)
{
    gCInfo *        pInfo    = m_pInfo;
    gCRuntimeInfo * pRunning = m_pRunning;

    gCInfo * pHolder = NewInfo("Info_Holder");
    ASSERT_EQ(pHolder->InsertComSeqItem(gEInfoCommand_RunAIScript), 0);
    auto * pAI = static_cast<gCInfoCommandRunAIScript *>(pHolder->GetComSeqItem(0));
    ASSERT_TRUE(pAI->IsKindOf(&gCInfoCommandRunAIScript::GetThisType()));
    EXPECT_EQ(pAI->GetParam(), -1) << "a new RunAIScript";
    EXPECT_EQ(pAI->GetCommandTypeForScript(), gEInfoCommand_RunAIScript);
    EXPECT_EQ(pAI->ToString(), bCString("   -1 "));

    eCEntity * pPlayer = m_pSession->GetPlayer();
    struct SCase
    {
        char const * pcSelf;
        eCEntity *   pOther;
    };
    for (SCase const & Case : {SCase{"player", m_pTrader}, SCase{"npc", pPlayer}})
    {
        pAI->SetSelf(bCString(Case.pcSelf));
        pAI->ResetProxies();
        EXPECT_EQ(pAI->GetEntityProxy2(*pRunning).GetEntity(), Case.pOther) << Case.pcSelf;
    }
    pAI->FromString(bCString("_AI_Follow npc player 4"));
    pAI->ResetProxies();
    EXPECT_FALSE(pAI->Execute(*pRunning, false));
    EXPECT_EQ(pAI->GetEntityProxy1(*pRunning).GetEntity(), static_cast<eCEntity *>(m_pTrader));
    EXPECT_EQ(WorldState(), "IS_2_Running_ProcessInfo");
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(pAI->Execute(*pRunning, true));
    bCString strMessages;
    EXPECT_TRUE(pAI->IsValid(strMessages, *pInfo));
    EXPECT_TRUE(strMessages.IsEmpty());
    pRunning->OnCommandCompleted(false);

    // Without an info system it is done at once and finds no partner.
    m_pModule->Shutdown();
    gCRuntimeInfo Loose;
    pAI->SetOther(bCString());
    pAI->ResetProxies();
    EXPECT_EQ(pAI->GetEntityProxy2(Loose).GetEntity(), nullptr);
    EXPECT_TRUE(pAI->Execute(Loose, false));
    ASSERT_EQ(m_pModule->Initialize(), bEResult_Ok);
    m_pSystem = m_pModule->GetSystem();
    pHolder->ReleaseReference();
}

// RemoveNPCInfo removes the one note of its character, location and type;
// a keyword that names nobody removes nothing.
TEST_F(InfoCommandRun, RemoveNPCInfoRemovesTheNoteOfItsCharacterLocationAndType)
{
    gCInfo *        pInfo    = m_pInfo;
    gCRuntimeInfo * pRunning = m_pRunning;
    struct SNote
    {
        gEInfoLocation enuLocation;
        gEInfoNPCType  enuType;
    };
    for (SNote const & Note :
         {SNote{gEInfoLocation_Main, gEInfoNPCType_Vendor}, SNote{gEInfoLocation_Harbor, gEInfoNPCType_Vendor},
          SNote{gEInfoLocation_Main, gEInfoNPCType_Teacher}})
    {
        gSNPCInfo Record;
        Record.m_Entity.SetEntity(m_pTrader);
        Record.m_enuLocation = Note.enuLocation;
        Record.m_enuType     = Note.enuType;
        m_pSystem->AddNPCInfo(Record);
    }
    ASSERT_EQ(m_pSystem->GetNPCInfoCount(), 3u);

    auto * pRemove = static_cast<gCInfoCommandRemoveNPCInfo *>(NewCommandByClass("gCInfoCommandRemoveNPCInfo"));
    ASSERT_NE(pRemove, nullptr);
    EXPECT_EQ(pRemove->GetCommandType(), gEInfoCommand_RemoveNPCInfo);
    EXPECT_EQ(pRemove->GetLocation(), gEInfoLocation_Main);
    EXPECT_EQ(pRemove->GetType(), gEInfoNPCType_Vendor);
    EXPECT_EQ(pRemove->ToString(), bCString(" gEInfoLocation_Main gEInfoNPCType_Vendor "));

    pRemove->FromString(bCString("Nobody gEInfoLocation_Main gEInfoNPCType_Vendor"));
    EXPECT_TRUE(pRemove->Execute(*pRunning, false));
    EXPECT_EQ(m_pSystem->GetNPCInfoCount(), 3u) << "nobody of that name";
    EXPECT_EQ(WorldState(), "IS_2_Running_ProcessInfo");

    pRemove->FromString(bCString("npc gEInfoLocation_Harbor gEInfoNPCType_Vendor"));
    EXPECT_TRUE(pRemove->Execute(*pRunning, true));
    ASSERT_EQ(m_pSystem->GetNPCInfoCount(), 2u);
    EXPECT_EQ(m_pSystem->GetNPCInfo(0).m_enuLocation, gEInfoLocation_Main);
    EXPECT_EQ(m_pSystem->GetNPCInfo(1).m_enuType, gEInfoNPCType_Teacher);
    EXPECT_TRUE(pRemove->Execute(*pRunning, false));
    EXPECT_EQ(m_pSystem->GetNPCInfoCount(), 2u) << "gone already";

    // Validation runs all three checks; the last text has no line end.
    bCString strMessages;
    EXPECT_TRUE(pRemove->IsValid(strMessages, *pInfo));
    pRemove->AccessNPC().Clear();
    pRemove->AccessLocation() = static_cast<gEInfoLocation>(-1);
    pRemove->AccessType()     = static_cast<gEInfoNPCType>(-1);
    EXPECT_FALSE(pRemove->IsValid(strMessages, *pInfo));
    EXPECT_STREQ(strMessages.GetText(), "no NPC name given.\nno valid location given.\ninformation type is not valid.");
    pRemove->ReleaseReference();
    pRunning->OnCommandCompleted(false);
}

// RunQuest and SucceedQuest ask the quest manager for their change: each
// status of the quest before the command, and the status after it.
TEST_F(InfoCommandRun, RunQuestAndSucceedQuestChangeOnlyTheStatusesTheyStartFrom)
{
    gCInfo *        pInfo    = m_pInfo;
    gCRuntimeInfo * pRunning = m_pRunning;
    gCQuest *       pQuest   = AddGameQuest("Q_Flow", gEQuestType_Report);
    struct SCommand
    {
        gEInfoCommand enuType;
        char const *  pcName;
        char const *  pcAfter; // the status after the command, by the status before (Open ... Won)
    };
    for (SCommand const & Case : {SCommand{gEInfoCommand_RunQuest, "RunQuest", "11234567"},
                                  SCommand{gEInfoCommand_SucceedQuest, "SucceedQuest", "22234567"}})
    {
        // Made by its id through the name table and the class registry.
        gCInfo * pHolder = NewInfo("Info_Holder");
        ASSERT_EQ(pHolder->InsertComSeqItem(Case.enuType), 0) << Case.pcName;
        gCInfoCommand * pCommand = pHolder->GetComSeqItem(0);
        EXPECT_EQ(pCommand->GetCommandName(), bCString(Case.pcName));
        EXPECT_EQ(pCommand->GetCommandType(), Case.enuType);
        EXPECT_EQ(pCommand->GetCommandTypeForScript(), gEInfoCommand_None);
        EXPECT_EQ(pCommand->ToString(), bCString(" ")) << Case.pcName;
        pCommand->FromString(bCString("Q_Flow"));
        EXPECT_EQ(pCommand->ToString(), bCString("Q_Flow ")) << Case.pcName;

        std::string strAfter;
        for (TSI32 iBefore = 0; iBefore < gEQuestStatus_Count; ++iBefore)
        {
            pQuest->SetStatus(static_cast<gEQuestStatus>(iBefore));
            EXPECT_TRUE(pCommand->Execute(*pRunning, iBefore % 2 == 1)) << Case.pcName << " " << iBefore;
            strAfter += static_cast<char>('0' + pQuest->GetStatus().GetValue());
        }
        EXPECT_EQ(strAfter, Case.pcAfter) << Case.pcName;
        EXPECT_EQ(WorldState(), "IS_2_Running_ProcessInfo");

        // An unknown name changes nothing and is all validation reports.
        pQuest->SetStatus(gEQuestStatus_Open);
        pCommand->FromString(bCString("Q_Nowhere"));
        EXPECT_TRUE(pCommand->Execute(*pRunning, true));
        EXPECT_EQ(pQuest->GetStatus().GetValue(), gEQuestStatus_Open);
        bCString strMessages;
        EXPECT_FALSE(pCommand->IsValid(strMessages, *pInfo));
        pCommand->FromString(bCString("q_flow"));
        EXPECT_TRUE(pCommand->IsValid(strMessages, *pInfo)) << "quest names compare without case";
        EXPECT_EQ(std::string(strMessages.GetText()),
                  std::string("Quest 'Q_Nowhere' for command '") + Case.pcName + "' couldn't be found\n");
        pHolder->ReleaseReference();
    }
    pRunning->OnCommandCompleted(false);
}

// Without a current world the quest commands finish without a change.
TEST_F(InfoWithSystem, RunSucceedAndCloseQuestWithoutAWorldChangeNoQuest)
{
    ASSERT_EQ(gCWorld::GetCurrentWorld(), nullptr);
    ASSERT_NE(gCQuestManager::GetInstance(), nullptr);
    gCQuest * pQuest = AddGameQuest("Q_Flow");
    pQuest->SetStatus(gEQuestStatus_Open);
    gCRuntimeInfo Loose;
    for (char const * pcClass : {"gCInfoCommandRunQuest", "gCInfoCommandSucceedQuest", "gCInfoCommandCloseQuest"})
    {
        gCInfoCommand * pCommand = NewCommandByClass(pcClass);
        ASSERT_NE(pCommand, nullptr) << pcClass;
        pCommand->FromString(bCString("Q_Flow"));
        for (bool bResumed : {false, true})
            EXPECT_TRUE(pCommand->Execute(Loose, bResumed)) << pcClass;
        EXPECT_EQ(pQuest->GetStatus().GetValue(), gEQuestStatus_Open) << pcClass;
        pCommand->ReleaseReference();
    }
}

// A tool without the game's modules has no quest manager: the quest
// commands then take any name, and RemoveQuestActor finishes without acting.
TEST(Info, QuestCommandsWithoutAQuestManagerAreValidAndFinish)
{
    ASSERT_EQ(gCQuestManager::GetInstance(), nullptr);
    gCInfo *      pInfo = NewInfo();
    gCRuntimeInfo Loose;
    for (char const * pcClass : {"gCInfoCommandRunQuest", "gCInfoCommandSucceedQuest"})
    {
        gCInfoCommand * pCommand = NewCommandByClass(pcClass);
        ASSERT_NE(pCommand, nullptr) << pcClass;
        pCommand->FromString(bCString("Q_Nowhere"));
        bCString strMessages;
        EXPECT_TRUE(pCommand->IsValid(strMessages, *pInfo)) << pcClass;
        EXPECT_TRUE(strMessages.IsEmpty()) << pcClass;
        EXPECT_TRUE(pCommand->Execute(Loose, false)) << "no info system";
        pCommand->ReleaseReference();
    }
    gCInfoCommand * pRemove = NewCommandByClass("gCInfoCommandRemoveQuestActor");
    ASSERT_NE(pRemove, nullptr);
    pRemove->FromString(bCString("Q_Nowhere Smith Target"));
    EXPECT_TRUE(pRemove->Execute(Loose, false));
    pRemove->ReleaseReference();
    pInfo->ReleaseReference();
}

// RemoveQuestActor takes the equal actor (name and type) off the quest,
// keeping the order of the others; inserted into an info it names the
// info's quest.
TEST_F(InfoCommandRun, RemoveQuestActorRemovesTheEqualActorOfItsQuest)
{
    gCRuntimeInfo * pRunning = m_pRunning;
    gCQuest *       pQuest   = AddGameQuest("Q_Actors");
    for (gCQuestActor const & Actor :
         {gCQuestActor(bCString("Smith"), gEQuestActor_Client), gCQuestActor(bCString("Smith"), gEQuestActor_Target),
          gCQuestActor(bCString("Wolf"), gEQuestActor_Target)})
        pQuest->AccessActors().Add(Actor);
    auto Actors = [pQuest]
    {
        std::string strActors;
        for (TSI32 i = 0; i < pQuest->GetActors().GetCount(); ++i)
            strActors += std::string(i ? " " : "") + pQuest->GetActors()[i].GetActor().GetEntityName().GetText() + "/" +
                         std::to_string(pQuest->GetActors()[i].GetActorType().GetValue());
        return strActors;
    };

    auto * pRemove = static_cast<gCInfoCommandRemoveQuestActor *>(NewCommandByClass("gCInfoCommandRemoveQuestActor"));
    ASSERT_NE(pRemove, nullptr);
    EXPECT_EQ(pRemove->GetCommandType(), gEInfoCommand_RemoveQuestActor);
    EXPECT_EQ(pRemove->GetCommandTypeForScript(), gEInfoCommand_None);
    // Its actor is a client without a name, whichever way it was made,
    // where a quest actor alone has no type.
    EXPECT_EQ(pRemove->GetActor().GetActorType(), gEQuestActor_Client);
    EXPECT_TRUE(pRemove->GetActor().GetActor().GetEntityName().IsEmpty());
    {
        gCInfoCommandRemoveQuestActor const Direct;
        EXPECT_EQ(Direct.GetActor().GetActorType(), gEQuestActor_Client);
        EXPECT_EQ(gCQuestActor().GetActorType(), gEQuestActor_None);
    }
    pRemove->SetQuestName(bCString("Q_Other"));
    pRemove->SetActor(gCQuestActor(bCString("Smith"), gEQuestActor_Target));

    // Not in the name table: an info takes it as an object, and it then
    // names the info's quest.
    EXPECT_EQ(g_FindInfoCommandByName(bCString("RemoveQuestActor")), -1);
    gCInfo * pHolder = NewInfo("Info_Holder");
    pHolder->SetQuest(bCString("Q_Actors"));
    ASSERT_EQ(pHolder->InsertComSeqItem(pRemove), 0);
    EXPECT_EQ(pRemove->GetQuestName(), bCString("Q_Actors"));

    std::string const strState = WorldState();
    EXPECT_TRUE(pRemove->Execute(*pRunning, false));
    EXPECT_EQ(Actors(), "Smith/0 Wolf/1");
    EXPECT_EQ(WorldState(), strState) << "no script state";
    EXPECT_TRUE(pRemove->Execute(*pRunning, true));
    EXPECT_EQ(Actors(), "Smith/0 Wolf/1") << "gone already";
    pRemove->FromString(bCString("Q_Actors Wolf Client"));
    EXPECT_TRUE(pRemove->Execute(*pRunning, false));
    EXPECT_EQ(Actors(), "Smith/0 Wolf/1") << "the type differs";
    pRemove->FromString(bCString("Q_Nowhere Wolf Target"));
    EXPECT_TRUE(pRemove->Execute(*pRunning, false));
    EXPECT_EQ(Actors(), "Smith/0 Wolf/1") << "no such quest";
    pRemove->FromString(bCString("Q_Actors Wolf Target"));
    EXPECT_TRUE(pRemove->Execute(*pRunning, false));
    EXPECT_EQ(Actors(), "Smith/0");
    pRemove->ReleaseReference();
    pHolder->ReleaseReference();
}

// RemoveQuestActor's one-line form: three words, the placeholders for what
// is empty and "invalid" for a type of no name; reading it back resets the
// command first and takes only an exact "Client" or "Target".
TEST(Info, RemoveQuestActorWritesAndReadsItsThreeWords)
{
    auto * pRemove = static_cast<gCInfoCommandRemoveQuestActor *>(NewCommandByClass("gCInfoCommandRemoveQuestActor"));
    ASSERT_NE(pRemove, nullptr);
    gCInfo * pInfo = NewInfo();
    // A new command's actor is a client without a name.
    EXPECT_EQ(pRemove->ToString(), bCString("QUESTNAME ACTORNAME Client"));
    struct SText
    {
        char const * pcText;
        char const * pcAfter; // ToString after reading the text
        char const * pcMessages;
    };
    SText const arrCases[] = {
        {"Q_Wolf Smith Target", "Q_Wolf Smith Target", ""},
        {"Q_Wolf Smith Client", "Q_Wolf Smith Client", ""},
        {"Q_Wolf Smith", "Q_Wolf Smith Client", ""},
        {"Q_Wolf Smith target", "Q_Wolf Smith Client", ""},
        {"Q_Wolf Smith Target Extra", "Q_Wolf Smith Target", ""},
        {"Q_Wolf", "Q_Wolf ACTORNAME Client", "no actor name given.\n"},
        {"", "QUESTNAME ACTORNAME Client", "no quest name given.\nno actor name given.\n"},
        {"QUESTNAME ACTORNAME Target", "QUESTNAME ACTORNAME Target", "no quest name given.\nno actor name given.\n"},
        {"Q_Wolf  Target", "Q_Wolf ACTORNAME Target", "no actor name given.\n"},
    };
    for (SText const & Case : arrCases)
    {
        // Each text after a full one: nothing of the earlier one remains.
        pRemove->FromString(bCString("Q_Old Old Target"));
        pRemove->FromString(bCString(Case.pcText));
        EXPECT_EQ(pRemove->ToString(), bCString(Case.pcAfter)) << Case.pcText;
        bCString strMessages;
        EXPECT_EQ(pRemove->IsValid(strMessages, *pInfo), Case.pcMessages[0] == 0) << Case.pcText;
        EXPECT_STREQ(strMessages.GetText(), Case.pcMessages) << Case.pcText;
    }

    // A type of no name is written "invalid" and fails validation; the last
    // message has no line end.
    pRemove->FromString(bCString("Q_Wolf Smith Target"));
    pRemove->AccessActor().AccessActorType() = static_cast<gEQuestActor>(-1);
    EXPECT_EQ(pRemove->ToString(), bCString("Q_Wolf Smith invalid"));
    bCString strMessages;
    EXPECT_FALSE(pRemove->IsValid(strMessages, *pInfo));
    EXPECT_STREQ(strMessages.GetText(), "actor type is invalid.");
    pRemove->SetQuestName(bCString());
    pRemove->AccessActor().AccessActor().SetEntity(bCString());
    strMessages.Clear();
    EXPECT_FALSE(pRemove->IsValid(strMessages, *pInfo));
    EXPECT_STREQ(strMessages.GetText(), "no quest name given.\nno actor name given.\nactor type is invalid.");

    // A copy and the stored form keep all three.
    pRemove->FromString(bCString("Q_Wolf Smith Target"));
    gCInfoCommand * pClone = pRemove->Clone();
    ASSERT_NE(pClone, nullptr);
    EXPECT_EQ(pClone->ToString(), bCString("Q_Wolf Smith Target"));
    bCMemoryStream Stream;
    pRemove->Write(Stream);
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    gCInfoCommand * pRead = NewCommandByClass("gCInfoCommandRemoveQuestActor");
    ASSERT_TRUE(pRead->Read(Stream));
    EXPECT_EQ(pRead->ToString(), bCString("Q_Wolf Smith Target"));
    pRead->ReleaseReference();
    pClone->ReleaseReference();
    pInfo->ReleaseReference();
    pRemove->ReleaseReference();
}

// SaySVM checks its speaker, then its line in the voice-line table (case
// ignored), and gives the camera its roles when the player takes part.
TEST_F(InfoCommandRun, SaySVMChecksSpeakerThenLineAndGivesTheCameraItsRoles)
{
    gCSvmAdmin & Svms = gCSvmAdmin::GetInstance();
    Svms.DeleteAllSvms();
    ASSERT_EQ(Svms.AddSvm(bCString("PartyConfirm00")), 0);
    EXPECT_EQ(Svms.AddSvm(bCString("PARTYCONFIRM00")), 0) << "case ignored";
    EXPECT_EQ(Svms.AddSvm(bCString()), -1);

    gCInfo * pInfo   = m_pInfo;
    gCInfo * pHolder = NewInfo("Info_Holder");
    ASSERT_EQ(pHolder->InsertComSeqItem(bCString("SaySVM")), 0);
    auto * pSvm = static_cast<gCInfoCommandSaySVM *>(pHolder->GetComSeqItem(0));
    ASSERT_TRUE(pSvm->IsKindOf(&gCInfoCommandSaySVM::GetThisType()));
    EXPECT_EQ(pSvm->GetCommandTypeForScript(), gEInfoCommand_SaySVM);
    pSvm->FromString(bCString("Nobody  partyconfirm00"));
    EXPECT_EQ(pSvm->ToString(), bCString("Nobody  partyconfirm00 \"\" gEInfoGesture_Ambient "))
        << "speaker, empty listener, line, text and gesture, each followed by a blank";

    bCString strMessages;
    pSvm->SetSpeaker(bCString("npc"));
    pSvm->SetSVMID(bCString("partyconfirm00"));
    EXPECT_TRUE(pSvm->IsValid(strMessages, *pInfo)) << "the line's name differs only in case";
    EXPECT_TRUE(strMessages.IsEmpty());
    pSvm->SetSpeaker(bCString("Nobody"));
    pSvm->SetSVMID(bCString("Unknown"));
    EXPECT_FALSE(pSvm->IsValid(strMessages, *pInfo));
    EXPECT_STREQ(strMessages.GetText(), "Speaker (Nobody) doesn't exist for command 'SaySVM'\n"
                                        "SVM ID 'Unknown' doesn't exist for command 'SaySVM'\n");

    gCRuntimeInfo *   pRunning = m_pRunning;
    std::size_t const uRoles   = m_Camera.m_arrDialogRoles.size();
    pSvm->SetSpeaker(bCString("npc"));
    pSvm->ResetProxies();
    EXPECT_FALSE(pSvm->Execute(*pRunning, false));
    ASSERT_EQ(m_Camera.m_arrDialogRoles.size(), uRoles + 1);
    EXPECT_EQ(m_Camera.m_arrDialogRoles.back().pFirst, static_cast<eCEntity *>(m_pTrader));
    EXPECT_EQ(m_Camera.m_arrDialogRoles.back().pSecond, static_cast<eCEntity *>(m_pSession->GetPlayer()));
    EXPECT_FALSE(pSvm->Execute(*pRunning, true));
    EXPECT_EQ(m_Camera.m_arrDialogRoles.size(), uRoles + 1);
    pRunning->OnCommandCompleted(false);
    pHolder->ReleaseReference();
    Svms.DeleteAllSvms();
}

// A RunInfo in the middle of a list ends its info there: the named info
// runs next, and an empty or unknown name only ends the running info.
TEST_F(InfoDialogue, RunInfoMidListEndsTheInfoAndRunsOnlyANamedInfoThatExists)
{
    gCInfo * pNext = TraderInfo("Info_Next", gEInfoType_Info, gEInfoCondType_General);
    AddCommands(*pNext, {gEInfoCommand_Say});
    pNext->SetInfoGiven(true); // not on offer, but it can be named
    gCInfo * pInfo = TraderInfo("Info_Runner", gEInfoType_Info, gEInfoCondType_General);
    AddCommands(*pInfo, {gEInfoCommand_Say, gEInfoCommand_RunInfo, gEInfoCommand_Say});
    struct SCase
    {
        char const * pcName;
        gCInfo *     pExpected;
    };
    for (SCase const & Case : {SCase{"Info_Next", pNext}, SCase{"", nullptr}, SCase{"Info_Missing", nullptr}})
    {
        static_cast<gCInfoCommandRunInfo *>(pInfo->GetComSeqItem(1))->SetInfo(bCString(Case.pcName));
        pInfo->SetInfoGiven(false);
        ASSERT_TRUE(Start()) << Case.pcName;
        gCRuntimeInfo * pRunning = m_pSystem->GetCurrentInfo();
        ASSERT_NE(pRunning, nullptr);
        ASSERT_EQ(pRunning->GetInfoPS(), pInfo);
        pRunning->OnCommandCompleted(false);
        EXPECT_EQ(pInfo->GetCurrentInfoCommandIndex(), 1) << "the last line never runs: " << Case.pcName;
        gCRuntimeInfo * pCurrent = m_pSystem->GetCurrentInfo();
        EXPECT_EQ(pCurrent ? pCurrent->GetInfoPS() : nullptr, Case.pExpected) << Case.pcName;
        EXPECT_TRUE(m_pSystem->GetForcedNextInfo().IsEmpty()) << "the forced name is taken";
        m_pSystem->EndInfoSystem(nullptr, true);
    }
}

// --- the quest consequences of a running info -----------------------------------------

namespace
{
    // A character of the start world by name, with a dialogue component
    // and, when asked, a navigation component.
    eCDynamicEntity * InfoTestCharacter(char const * a_pcName, bool a_bNavigation)
    {
        eCDynamicEntity * pEntity = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
        EXPECT_NE(pEntity, nullptr);
        pEntity->SetName(bCString(a_pcName));
        auto * pDialog = static_cast<gCDialog_PS *>(gCDialog_PS::CreateObject());
        pDialog->SetPartyEnabled(true);
        pDialog->SetSlaveryEnabled(true);
        pDialog->SetMobEnabled(true);
        EXPECT_TRUE(pEntity->AddPropertySet(pDialog));
        pDialog->ReleaseReference();
        if (a_bNavigation)
        {
            auto * pNavigation = static_cast<gCNavigation_PS *>(gCNavigation_PS::CreateObject());
            EXPECT_TRUE(pEntity->AddPropertySet(pNavigation));
            pNavigation->ReleaseReference();
        }
        return pEntity;
    }

    void InfoTestDeliver(gCQuest & a_Quest, char const * a_pcEntity, TSU32 a_u32Amount, TSU32 a_u32Counter)
    {
        gCQuest::gSDeliveryEntity Entry;
        Entry.m_strEntity  = a_pcEntity;
        Entry.m_u32Amount  = a_u32Amount;
        Entry.m_u32Counter = a_u32Counter;
        a_Quest.AccessDeliveryEntities().Add(Entry);
    }

    bool InfoTestDialogOffersNothing(eCEntity & a_Entity)
    {
        auto const * pDialog = static_cast<gCDialog_PS const *>(a_Entity.GetPropertySet(eEPropertySetType_Dialog));
        return pDialog && !pDialog->GetPartyEnabled() && !pDialog->GetSlaveryEnabled() && !pDialog->GetMobEnabled();
    }
    // The dialogue with the trader over two infos, and the running info of
    // the first, which the tests finish by hand.
    class InfoQuestConsequence : public InfoDialogue
    {
    protected:
        gCRuntimeInfo * OfferedRunning(char const * a_pcName, gEInfoCondType a_enuCondition)
        {
            m_pOffered = TraderInfo(a_pcName, gEInfoType_Info, a_enuCondition);
            TraderInfo("Info_Other", gEInfoType_Info, gEInfoCondType_General);
            EXPECT_TRUE(Start());
            m_pOffered->CreateRuntimeInfo(false);
            EXPECT_NE(m_pOffered->GetRuntimeInfo(), nullptr);
            return m_pOffered->GetRuntimeInfo();
        }

        gCInfo * m_pOffered = nullptr;
    };
} // namespace

// A HasItems delivery takes what is still owed from the player once the
// first line is spoken, not before: 12 less 2 counted, and nothing for an
// entry counted past its amount (no wrap). An unknown destination takes
// nothing.
TEST_F(InfoDialogue, ADeliveryInfoTakesWhatIsStillOwedAfterItsFirstLine)
{
    auto * pPurse = static_cast<gCInventory_PS *>(m_pSession->GetPlayer()->GetPropertySet(eEPropertySetType_Inventory));
    ASSERT_NE(pPurse, nullptr);
    // The gold template loads when first named.
    g_GetTemplateEntityIDFromName(bCString("It_Gold"));
    ASSERT_FLOAT_EQ(pPurse->GetMoneyAmount(), 30.0f);
    ASSERT_NE(InfoTestAddInventory(*m_pTrader), nullptr);
    gCQuest * pQuest = AddGameQuest("Q_Goods", gEQuestType_HasItems);
    pQuest->SetDestinationEntity(bCString("Trader"));
    InfoTestDeliver(*pQuest, "It_Gold", 12, 2);
    InfoTestDeliver(*pQuest, "It_Gold", 1, 4);
    // Offered as a plain info (its own availability rules are the
    // availability's business), then run as the delivery.
    gCInfo * pInfo = TraderInfo("Info_Deliver", gEInfoType_Info, gEInfoCondType_General);
    pInfo->SetQuest(bCString("Q_Goods"));
    AddCommands(*pInfo, {gEInfoCommand_Say, gEInfoCommand_Say});
    ASSERT_TRUE(Start());
    gCRuntimeInfo * pRunning = m_pSystem->GetCurrentInfo();
    ASSERT_NE(pRunning, nullptr);
    EXPECT_TRUE(pRunning->IsWaiting()) << "the first line is being spoken";
    pInfo->SetConditionType(gEInfoCondType_Delivery);
    EXPECT_FLOAT_EQ(pPurse->GetMoneyAmount(), 30.0f) << "nothing before the first line is done";
    EXPECT_TRUE(pRunning->OnCommandCompleted(false));
    EXPECT_FLOAT_EQ(pPurse->GetMoneyAmount(), 20.0f);

    pQuest->SetDestinationEntity(bCString("Nobody"));
    EXPECT_TRUE(pRunning->OnDelivery());
    EXPECT_FLOAT_EQ(pPurse->GetMoneyAmount(), 20.0f) << "no one to give to";
    // Infos that are no delivery, or name no quest, report nothing.
    pInfo->SetQuest(bCString("Q_Unknown"));
    EXPECT_FALSE(pRunning->OnDelivery());
    pInfo->SetQuest(bCString("Q_Goods"));
    pInfo->SetConditionType(gEInfoCondType_General);
    EXPECT_FALSE(pRunning->OnDelivery());
}

// A Delivery info reports to its quest by the quest's type; a PartDelivery
// only hands items over.
TEST_F(InfoQuestConsequence, ADeliveryInfoReportsToItsQuestByTheQuestsType)
{
    eCDynamicEntity * pCaptive = InfoTestCharacter("Captive", false);
    gCRuntimeInfo *   pRunning = OfferedRunning("Info_Report", gEInfoCondType_Delivery);
    ASSERT_NE(pRunning, nullptr);
    gCInfo * pInfo = m_pOffered;
    struct SRow
    {
        gEQuestType    enuType;
        gEInfoCondType enuCondition;
        TSU32          u32TraderCounter;
        gEQuestStatus  enuStatus;
        char const *   pcScript;
    };
    int iQuest = 0;
    for (SRow const & Row :
         {SRow{gEQuestType_Report, gEInfoCondType_Delivery, 1, gEQuestStatus_Open, ""},
          SRow{gEQuestType_DriveAway, gEInfoCondType_Delivery, 1, gEQuestStatus_Open, ""},
          SRow{gEQuestType_Report, gEInfoCondType_PartDelivery, 0, gEQuestStatus_Open, ""},
          SRow{gEQuestType_Defeat, gEInfoCondType_Delivery, 0, gEQuestStatus_Success, "StopBringNPC"},
          SRow{gEQuestType_BringNpc, gEInfoCondType_Delivery, 0, gEQuestStatus_Success, "StopBringNPC"},
          SRow{gEQuestType_Duel, gEInfoCondType_Delivery, 0, gEQuestStatus_Success, "StopBringNPC"},
          SRow{gEQuestType_FollowNpc, gEInfoCondType_Delivery, 0, gEQuestStatus_Success, "StopGuidePlayer"},
          SRow{gEQuestType_Kill, gEInfoCondType_Delivery, 0, gEQuestStatus_Open, ""}})
    {
        std::string const strName = "Q_Report" + std::to_string(iQuest++);
        gCQuest *         pQuest  = AddGameQuest(strName.c_str(), Row.enuType);
        InfoTestDeliver(*pQuest, "Captive", 2, 0);
        InfoTestDeliver(*pQuest, "Trader", 2, 0);
        InfoTestDeliver(*pQuest, "Trader", 2, 0);
        InfoTestDeliver(*pQuest, "Ghost", 2, 0);
        pInfo->SetQuest(bCString(strName.c_str()));
        pInfo->SetConditionType(Row.enuCondition);
        auto * pDialog = static_cast<gCDialog_PS *>(pCaptive->GetPropertySet(eEPropertySetType_Dialog));
        pDialog->SetPartyEnabled(true);
        m_Scripts.m_arrCalls.clear();
        CTraceCapture Traces;
        EXPECT_TRUE(pRunning->OnDelivery()) << strName;
        auto const & arrEntries = pQuest->GetDeliveryEntities();
        EXPECT_EQ(arrEntries[0].m_u32Counter, 0u) << strName;
        EXPECT_EQ(arrEntries[1].m_u32Counter, Row.u32TraderCounter) << "the first entry of the owner";
        EXPECT_EQ(arrEntries[2].m_u32Counter, 0u) << strName;
        EXPECT_EQ(pQuest->GetStatus().GetValue(), Row.enuStatus) << strName;
        std::string const strScript = Row.pcScript;
        if (strScript == "StopBringNPC")
        {
            auto const arrCalls = m_Scripts.Calls("StopBringNPC");
            ASSERT_EQ(arrCalls.size(), 3u) << "the captive and the trader twice; the ghost is missing";
            EXPECT_EQ(arrCalls[0].pSelf, static_cast<eCEntity *>(pCaptive));
            EXPECT_EQ(arrCalls[0].pOther, nullptr);
            EXPECT_EQ(arrCalls[1].pSelf, static_cast<eCEntity *>(m_pTrader));
            EXPECT_TRUE(InfoTestDialogOffersNothing(*pCaptive));
            EXPECT_TRUE(Traces.Has("Entity Ghost not found"));
        }
        else
        {
            EXPECT_EQ(m_Scripts.Calls("StopBringNPC").size(), 0u) << strName;
        }
        auto const arrGuide = m_Scripts.Calls("StopGuidePlayer");
        ASSERT_EQ(arrGuide.size(), strScript == "StopGuidePlayer" ? 1u : 0u) << strName;
        if (!arrGuide.empty())
        {
            EXPECT_EQ(arrGuide[0].pSelf, static_cast<eCEntity *>(m_pTrader)) << "the partner stops guiding";
        }
    }
}

// An Activator runs its quest and starts what its type asks: the guide
// leads to the destination at the quest's pace, the captives are brought,
// the fighters sent to the arena; what is missing is traced and passed
// over.
TEST_F(InfoQuestConsequence, AnActivatorRunsItsQuestAndStartsTheGuidingBringingOrArena)
{
    eCDynamicEntity * pGate    = InfoTestCharacter("Gate", false);
    eCDynamicEntity * pGuide   = InfoTestCharacter("Guide", true);
    eCDynamicEntity * pFighter = InfoTestCharacter("Fighter", true);
    eCDynamicEntity * pLame    = InfoTestCharacter("Lame", false);
    gCRuntimeInfo *   pRunning = OfferedRunning("Info_Start", gEInfoCondType_Activator);
    ASSERT_NE(pRunning, nullptr);
    gCInfo * pInfo = m_pOffered;

    gCQuest * pFollow = AddGameQuest("Q_Follow", gEQuestType_FollowNpc);
    pFollow->SetDestinationEntity(bCString("Gate"));
    pFollow->SetGuideWalkMode(gEWalkMode_Run);
    InfoTestDeliver(*pFollow, "Guide", 1, 0);
    pInfo->SetQuest(bCString("Q_Follow"));
    m_Scripts.m_arrCalls.clear();
    pRunning->OnEndInfo();
    EXPECT_EQ(pFollow->GetStatus().GetValue(), gEQuestStatus_Running);
    auto arrCalls = m_Scripts.Calls("StartGuidePlayer");
    ASSERT_EQ(arrCalls.size(), 1u);
    EXPECT_EQ(arrCalls[0].pSelf, static_cast<eCEntity *>(pGuide));
    EXPECT_EQ(arrCalls[0].pOther, static_cast<eCEntity *>(pGate));
    EXPECT_EQ(arrCalls[0].iParam, 2);
    EXPECT_EQ(m_Scripts.Calls("SendToArena").size(), 0u) << "a guide goes to no arena";
    // Two guides, or one that is missing: the partner leads.
    InfoTestDeliver(*pFollow, "Lame", 1, 0);
    m_Scripts.m_arrCalls.clear();
    {
        CTraceCapture Traces;
        pRunning->OnEndInfo();
        EXPECT_TRUE(Traces.Has("NPC without Navigation propertyset"));
    }
    arrCalls = m_Scripts.Calls("StartGuidePlayer");
    ASSERT_EQ(arrCalls.size(), 1u);
    EXPECT_EQ(arrCalls[0].pSelf, static_cast<eCEntity *>(m_pTrader));
    pFollow->SetDestinationEntity(bCString("Nowhere"));
    m_Scripts.m_arrCalls.clear();
    {
        CTraceCapture Traces;
        pRunning->OnEndInfo();
        EXPECT_TRUE(Traces.Has("Destination entity not found"));
    }
    EXPECT_EQ(m_Scripts.Calls("StartGuidePlayer").size(), 0u) << "no guiding without a destination";

    gCQuest * pBring = AddGameQuest("Q_Bring", gEQuestType_BringNpc);
    InfoTestDeliver(*pBring, "Guide", 1, 0);
    InfoTestDeliver(*pBring, "Ghost", 1, 0);
    pInfo->SetQuest(bCString("Q_Bring"));
    m_Scripts.m_arrCalls.clear();
    {
        CTraceCapture Traces;
        pRunning->OnEndInfo();
        EXPECT_TRUE(Traces.Has("Destination entity not found"));
        EXPECT_TRUE(Traces.Has("Delivery entity not found"));
    }
    arrCalls = m_Scripts.Calls("StartBringNPC");
    ASSERT_EQ(arrCalls.size(), 2u) << "every entry, found or not";
    EXPECT_EQ(arrCalls[0].pSelf, static_cast<eCEntity *>(pGuide));
    EXPECT_EQ(arrCalls[0].pOther, nullptr);
    EXPECT_EQ(arrCalls[1].pSelf, nullptr);

    // The arena: found fighters with navigation are sent; a Reactivator
    // runs a lost fight again.
    gCQuest * pArena = AddGameQuest("Q_Arena", gEQuestType_Arena);
    pArena->SetDestinationEntity(bCString("Gate"));
    InfoTestDeliver(*pArena, "Fighter", 1, 0);
    InfoTestDeliver(*pArena, "Lame", 1, 0);
    pInfo->SetQuest(bCString("Q_Arena"));
    m_Scripts.m_arrCalls.clear();
    pRunning->OnEndInfo();
    arrCalls = m_Scripts.Calls("SendToArena");
    ASSERT_EQ(arrCalls.size(), 1u);
    EXPECT_EQ(arrCalls[0].pSelf, static_cast<eCEntity *>(pFighter));
    EXPECT_EQ(arrCalls[0].pOther, static_cast<eCEntity *>(pGate));
    EXPECT_EQ(arrCalls[0].iParam, 0);
    ASSERT_TRUE(pArena->SetStatus(gEQuestStatus_Lost, false, true));
    pInfo->SetConditionType(gEInfoCondType_Reactivator);
    pRunning->OnEndInfo();
    EXPECT_EQ(pArena->GetStatus().GetValue(), gEQuestStatus_Running);
    (void)pLame;
}

// A DoCancel cancels its quest and stops the bringing or guiding.
TEST_F(InfoQuestConsequence, ADoCancelCancelsItsQuestAndStopsTheBringingOrGuiding)
{
    eCDynamicEntity * pCaptive = InfoTestCharacter("Captive", false);
    gCRuntimeInfo *   pRunning = OfferedRunning("Info_Cancel", gEInfoCondType_DoCancel);
    ASSERT_NE(pRunning, nullptr);
    gCInfo * pInfo = m_pOffered;
    for (gEQuestType enuType : {gEQuestType_BringNpc, gEQuestType_FollowNpc})
    {
        std::string const strName = "Q_Cancel" + std::to_string(static_cast<int>(enuType));
        gCQuest *         pQuest  = AddGameQuest(strName.c_str(), enuType);
        InfoTestDeliver(*pQuest, "Captive", 1, 0);
        InfoTestDeliver(*pQuest, "Ghost", 1, 0);
        ASSERT_TRUE(pQuest->SetStatus(gEQuestStatus_Running, false, true));
        pInfo->SetQuest(bCString(strName.c_str()));
        static_cast<gCDialog_PS *>(pCaptive->GetPropertySet(eEPropertySetType_Dialog))->SetPartyEnabled(true);
        m_Scripts.m_arrCalls.clear();
        CTraceCapture Traces;
        pRunning->OnEndInfo();
        EXPECT_EQ(pQuest->GetStatus().GetValue(), gEQuestStatus_Cancelled) << strName;
        bool const bBring = enuType == gEQuestType_BringNpc;
        EXPECT_EQ(m_Scripts.Calls("StopBringNPC").size(), bBring ? 1u : 0u) << strName;
        EXPECT_EQ(Traces.Has("Entity Ghost not found"), bBring) << strName;
        EXPECT_EQ(InfoTestDialogOffersNothing(*pCaptive), bBring) << strName;
        auto const arrGuide = m_Scripts.Calls("StopGuidePlayer");
        ASSERT_EQ(arrGuide.size(), bBring ? 0u : 1u) << strName;
        if (!bBring)
        {
            EXPECT_EQ(arrGuide[0].pSelf, static_cast<eCEntity *>(m_pTrader));
        }
    }
}

// A finished info's Say and Think lines join its quest's log with the
// speaker's focus name, each once however often the info is given; an info
// without a quest logs nothing.
TEST_F(InfoQuestConsequence, TheLinesOfAFinishedInfoJoinItsQuestsLogOnce)
{
    gCQuest *       pQuest   = AddGameQuest("Q_Log", gEQuestType_Report);
    gCRuntimeInfo * pRunning = OfferedRunning("Info_Log", gEInfoCondType_General);
    ASSERT_NE(pRunning, nullptr);
    gCInfo * pInfo = m_pOffered;
    AddCommands(*pInfo, {gEInfoCommand_Say});
    // A Think is no command of the editor's list: made here.
    auto * pNewThink = static_cast<gCInfoCommandThink *>(gCInfoCommandThink::CreateObject());
    ASSERT_EQ(pInfo->InsertComSeqItem(pNewThink), 1);
    pNewThink->ReleaseReference();
    AddCommands(*pInfo, {gEInfoCommand_Say});
    struct SLine
    {
        char const * pcSpeaker;
        char const * pcText;
    };
    SLine const arrLines[] = {{"npc", "DIA_Log_1"}, {"player", "DIA_Log_2"}, {"npc", "DIA_Log_1"}};
    for (int i = 0; i < 3; ++i)
    {
        gCInfoLocString Text;
        Text.SetID(bCString(arrLines[i].pcText));
        if (i == 1)
        {
            auto * pThink = static_cast<gCInfoCommandThink *>(pInfo->GetComSeqItem(i));
            pThink->SetSpeaker(bCString(arrLines[i].pcSpeaker));
            pThink->SetText(Text);
        }
        else
        {
            auto * pSay = static_cast<gCInfoCommandSay *>(pInfo->GetComSeqItem(i));
            pSay->SetSpeaker(bCString(arrLines[i].pcSpeaker));
            pSay->SetText(Text);
        }
    }
    pRunning->OnEndInfo();
    EXPECT_EQ(pQuest->GetLogText().GetCount(), 0) << "no quest named";
    pInfo->SetQuest(bCString("Q_Log"));
    pRunning->OnEndInfo();
    pRunning->OnEndInfo();
    auto const & arrLog = pQuest->GetLogText();
    ASSERT_EQ(arrLog.GetCount(), 2);
    EXPECT_STREQ(arrLog[0].m_Speaker.GetID().GetText(), "FO_Trader");
    EXPECT_STREQ(arrLog[0].m_Text.GetID().GetText(), "DIA_Log_1");
    EXPECT_STREQ(arrLog[1].m_Speaker.GetID().GetText(), "FO_PC_Hero");
    EXPECT_STREQ(arrLog[1].m_Text.GetID().GetText(), "DIA_Log_2");
}

// An AddLogText line goes to the quest it names when that quest exists,
// else to the info's quest, each once; the quest manager hears of a new
// line of a running quest only.
TEST_F(InfoQuestConsequence, AnAddLogTextLineJoinsTheQuestItNamesOrElseTheInfosQuest)
{
    gCQuest *       pOwn     = AddGameQuest("Q_Own", gEQuestType_Report);
    gCQuest *       pNamed   = AddGameQuest("Q_Named", gEQuestType_Report);
    gCRuntimeInfo * pRunning = OfferedRunning("Info_LogText", gEInfoCondType_General);
    ASSERT_NE(pRunning, nullptr);
    gCQuestManager * pManager = gCQuestManager::GetInstance();
    gCInfo *         pInfo    = m_pOffered;
    auto *           pLog     = static_cast<gCInfoCommandAddLogText *>(gCInfoCommandAddLogText::CreateObject());
    pLog->AccessText().SetID(bCString("QUEST_Line"));
    ASSERT_EQ(pInfo->InsertComSeqItem(pLog), 0);
    pLog->ReleaseReference();
    EXPECT_TRUE(pLog->Execute(*pRunning, false)) << "nothing happens while the info runs";
    EXPECT_TRUE(pLog->Execute(*pRunning, true));

    pRunning->OnEndInfo();
    EXPECT_EQ(pOwn->GetLogText().GetCount() + pNamed->GetLogText().GetCount(), 0) << "no quest anywhere";

    struct SCase
    {
        char const *  pcNamed;
        gEQuestStatus enuStatus;
        TSI32         iOwn;
        TSI32         iNamed;
        bool          bTold;
    };
    SCase const arrCases[] = {
        {"Q_Nowhere", gEQuestStatus_Running, 1, 0, true}, // unknown: the info's quest
        {"Q_Named", gEQuestStatus_Open, 1, 1, false},     // named, not running
        {"Q_Named", gEQuestStatus_Running, 1, 1, false},  // there already
        {"", gEQuestStatus_Running, 1, 1, false},         // the info's, there already
    };
    pInfo->SetQuest(bCString("Q_Own"));
    for (SCase const & Case : arrCases)
    {
        pOwn->SetStatus(Case.enuStatus);
        pNamed->SetStatus(Case.enuStatus);
        pManager->RunTextOutputs();
        pLog->SetQuestName(bCString(Case.pcNamed));
        pRunning->OnEndInfo();
        EXPECT_EQ(pOwn->GetLogText().GetCount(), Case.iOwn) << Case.pcNamed;
        EXPECT_EQ(pNamed->GetLogText().GetCount(), Case.iNamed) << Case.pcNamed;
        EXPECT_EQ(pManager->GetLogTextAddedForQuest(), Case.bTold) << Case.pcNamed << Case.enuStatus;
    }
    ASSERT_EQ(pNamed->GetLogText().GetCount(), 1);
    EXPECT_TRUE(pNamed->GetLogText()[0].m_Speaker.GetID().IsEmpty()) << "no speaker";
    EXPECT_STREQ(pNamed->GetLogText()[0].m_Text.GetID().GetText(), "QUEST_Line");
}

// The flow, end, trade and quest commands of the name table are made by
// their ids; each starts its script state on the first call and answers
// the first and the resumed call as its kind does. DoTrade opens the trade
// page; End asks for the dialogue's end and Back leaves child mode.
TEST_F(InfoCommandRun, TheFlowCommandsAnswerTheirFirstAndResumedCalls)
{
    gCRuntimeInfo * pRunning = m_pRunning;
    struct SCase
    {
        gEInfoCommand enuType;
        char const *  pcName;
        gEInfoCommand enuScriptType;
        bool          bFirst;
        bool          bResumed;
        char const *  pcState;
    };
    SCase const arrCases[] = {
        {gEInfoCommand_Back, "Back", gEInfoCommand_None, true, true, "IS_2_Running_ProcessInfo"},
        {gEInfoCommand_ClearGameEvent, "ClearGameEvent", gEInfoCommand_None, true, true, "IS_2_Running_ProcessInfo"},
        {gEInfoCommand_CloseQuest, "CloseQuest", gEInfoCommand_None, true, true, "IS_2_Running_ProcessInfo"},
        {gEInfoCommand_Description, "Description", gEInfoCommand_None, true, true, "IS_2_Running_ProcessInfo"},
        {gEInfoCommand_DoLoot, "DoLoot", gEInfoCommand_None, false, true, "IS_2_Running_ProcessInfo"},
        {gEInfoCommand_DoTrade, "DoTrade", gEInfoCommand_DoTrade, false, true, "IS_2_Running_ProcessInfo"},
        {gEInfoCommand_End, "End", gEInfoCommand_None, true, true, "IS_2_Running_SelectInfo"},
        {gEInfoCommand_InfoWait, "InfoWait", gEInfoCommand_InfoWait, false, false, "IS_2_Running_ProcessInfo"},
        {gEInfoCommand_PlayMusic, "PlayMusic", gEInfoCommand_None, true, true, "IS_2_Running_ProcessInfo"},
    };
    m_pSystem->SetChildMode(true);
    for (SCase const & Case : arrCases)
    {
        gCInfo * pHolder = NewInfo("Info_Holder");
        ASSERT_EQ(pHolder->InsertComSeqItem(Case.enuType), 0) << Case.pcName;
        gCInfoCommand * pCommand = pHolder->GetComSeqItem(0);
        EXPECT_EQ(pCommand->GetObjectType()->GetName(), bCString("gCInfoCommand") + Case.pcName);
        EXPECT_EQ(pCommand->GetCommandType(), Case.enuType);
        EXPECT_EQ(pCommand->GetCommandTypeForScript(), Case.enuScriptType) << Case.pcName;
        m_Scripts.m_arrCalls.clear();
        EXPECT_EQ(pCommand->Execute(*pRunning, false), Case.bFirst) << Case.pcName;
        EXPECT_EQ(WorldState(), Case.pcState) << Case.pcName;
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(pCommand->Execute(*pRunning, true), Case.bResumed) << Case.pcName;
        if (Case.enuType == gEInfoCommand_DoTrade)
        {
            EXPECT_TRUE(m_pHud->IsPageOpen(gEHudPage_Trade));
            m_pHud->Close(gEHudPage_Trade);
        }
        pHolder->ReleaseReference();
    }
    EXPECT_FALSE(m_pSystem->IsChildMode()) << "Back";
    EXPECT_TRUE(m_pSystem->IsEndAfterInfo()) << "End";
    pRunning->OnCommandCompleted(false);
}

// DoTrade refused by the HUD, or without a HUD at all, is finished in the
// same call with no trade page.
TEST_F(InfoCommandRun, DoTradeRefusedOrWithoutAHudFinishesAtOnce)
{
    auto * pTrade = static_cast<gCInfoCommandDoTrade *>(NewCommandByClass("gCInfoCommandDoTrade"));
    ASSERT_NE(pTrade, nullptr);
    // The picture window showing refuses every page.
    ASSERT_NE(m_pHud->GetPictureWindow(), nullptr);
    ASSERT_TRUE(m_pHud->GetPictureWindow()->IsWindow());
    m_pHud->GetPictureWindow()->SetVisible(TSTrue);
    ASSERT_TRUE(m_pHud->IsPictureVisible());
    EXPECT_TRUE(pTrade->Execute(*m_pRunning, false)) << "refused";
    EXPECT_FALSE(m_pHud->IsPageOpen(gEHudPage_Trade));
    m_pHud->HidePicture();
    m_pHudModule->Shutdown();
    m_pHudModule->ReleaseReference();
    m_pHudModule = nullptr;
    ASSERT_EQ(gCHudModule2::GetInstance(), nullptr);
    EXPECT_TRUE(pTrade->Execute(*m_pRunning, false)) << "no HUD";
    pTrade->ReleaseReference();
}

// DoTrade deals with the dialogue's trader: the session names him from the
// page's opening (the page's lists and button ask the session) until the
// resumed call ends the trade; keywords that name the player as the other
// side, or none, still give the dialogue partner; a refused page leaves
// the session dealing with no one.
TEST_F(InfoCommandRun, DoTradeNamesTheSessionsTraderUntilTheTradeEnds)
{
    struct SCase
    {
        char const * pcEntity1;
        char const * pcEntity2;
        bool         bRefused;
        char const * pcWhy;
    };
    auto * pWares = static_cast<gCInventory_PS *>(gCInventory_PS::CreateObject());
    ASSERT_TRUE(m_pTrader->AddPropertySet(pWares));
    pWares->ReleaseReference();
    ASSERT_NE(m_pSession->GetPlayer()->GetPropertySet(eEPropertySetType_Inventory), nullptr);
    SCase const arrCases[] = {
        {"player", "npc", false, "the appended command's keywords"},
        {"", "", false, "no keywords: the other side resolves to the player"},
        {"npc", "player", false, "the sides the other way round"},
        {"player", "npc", true, "the page refused"},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.pcWhy);
        auto * pTrade = static_cast<gCInfoCommandDoTrade *>(NewCommandByClass("gCInfoCommandDoTrade"));
        ASSERT_NE(pTrade, nullptr);
        pTrade->SetEntity1(bCString(Case.pcEntity1));
        pTrade->SetEntity2(bCString(Case.pcEntity2));
        m_pSession->SetTrader(nullptr);
        if (Case.bRefused)
            m_pHud->GetPictureWindow()->SetVisible(TSTrue);
        EXPECT_EQ(pTrade->Execute(*m_pRunning, false), Case.bRefused);
        EXPECT_EQ(m_pHud->IsPageOpen(gEHudPage_Trade), !Case.bRefused);
        EXPECT_EQ(m_pSession->GetTrader(), Case.bRefused ? nullptr : m_pTrader);
        // The open page's lists show the two sides' goods.
        gCInventoryList const * pGoods = CHudTestPages::TradeList(*m_pHud, gESpecialEntity_Trader);
        gCInventoryList const * pOwn   = CHudTestPages::TradeList(*m_pHud, gESpecialEntity_Player);
        ASSERT_NE(pGoods, nullptr);
        ASSERT_NE(pOwn, nullptr);
        EXPECT_EQ(pGoods->GetBoundOwner(), Case.bRefused ? nullptr : static_cast<eCEntity *>(m_pTrader));
        EXPECT_EQ(pOwn->GetBoundOwner(), Case.bRefused ? nullptr : static_cast<eCEntity *>(m_pSession->GetPlayer()));
        if (Case.bRefused)
            m_pHud->HidePicture();
        m_pHud->Close(gEHudPage_Trade);
        EXPECT_EQ(pGoods->GetBoundOwner(), nullptr) << "the closed page lets go of the goods";
        EXPECT_TRUE(pTrade->Execute(*m_pRunning, true));
        EXPECT_EQ(m_pSession->GetTrader(), nullptr) << "the trade has ended";
        pTrade->ReleaseReference();
    }
}

// DoLoot hands its two entities to "PlayerOpenLoot" once; an empty Entity2
// is the other dialogue partner.
TEST_F(InfoCommandRun, DoLootCallsTheLootScriptOnceWithTheOtherPartner)
{
    auto * pLoot = static_cast<gCInfoCommandDoLoot *>(NewCommandByClass("gCInfoCommandDoLoot"));
    ASSERT_NE(pLoot, nullptr);
    pLoot->SetEntity1(bCString("player"));
    m_Scripts.m_arrCalls.clear();
    EXPECT_FALSE(pLoot->Execute(*m_pRunning, false));
    EXPECT_TRUE(pLoot->Execute(*m_pRunning, true));
    auto const arrCalls = m_Scripts.Calls("PlayerOpenLoot");
    ASSERT_EQ(arrCalls.size(), 1u);
    EXPECT_EQ(arrCalls[0].pSelf, m_pSession->GetPlayer());
    EXPECT_EQ(arrCalls[0].pOther, static_cast<eCEntity *>(m_pTrader));
    EXPECT_EQ(arrCalls[0].iParam, 0);
    bCString strMessages;
    EXPECT_TRUE(pLoot->IsValid(strMessages, *m_pInfo));
    EXPECT_TRUE(strMessages.IsEmpty());
    pLoot->ReleaseReference();
    m_pRunning->OnCommandCompleted(false);
}

// The fixed camera looks at the dialogue partner: from distance and angles,
// or from where a named entity stands (then the distances and angles play no
// part and the offset moves only the point looked at); each call is followed
// by a forced clear of the camera targets, and a named position that is not
// there changes nothing at all. StopFixCamera hands the camera back.
TEST_F(InfoDialogue, StartFixCameraLooksAtItsTargetInEitherFormAndStopFixCameraEndsIt)
{
    gCInfo * pInfo = TraderInfo("Info_Scene", gEInfoType_Info, gEInfoCondType_General);
    ASSERT_EQ(pInfo->InsertComSeqItem(gEInfoCommand_StartFixCamera), -1) << "not creatable by id";
    ASSERT_EQ(pInfo->InsertComSeqItem(gEInfoCommand_StopFixCamera), -1) << "not creatable by id";
    auto * pStart = static_cast<gCInfoCommandStartFixCamera *>(
        bCPropertyObjectTypeBase::QueryNewObject("gCInfoCommandStartFixCamera"));
    ASSERT_NE(pStart, nullptr);
    // Attached: every value but the keywords back to its start value.
    pStart->SetCameraTarget(bCString("npc"));
    pStart->SetBestDistance(1.0f);
    pStart->SetRotationAcceleration(2.0f);
    pStart->SetForceCameraReset(false);
    ASSERT_EQ(pInfo->InsertComSeqItem(pStart), 0);
    pStart->ReleaseReference();
    ASSERT_EQ(pInfo->InsertComSeqItem(gEInfoCommand_Heal), 1);
    EXPECT_STREQ(pStart->GetCameraTarget().GetText(), "npc");
    EXPECT_STREQ(pStart->ToString().GetText(), "npc  0; 0; 0 500 500 500 180 20 60 30 500 360 1000 1000 30 180 True ");

    bCMatrix matTrader;
    matTrader.SetToTranslation(bCVector(100.0f, 0.0f, 200.0f));
    m_pTrader->SetWorldMatrix(matTrader);
    ASSERT_TRUE(Start());
    gCRuntimeInfo * pRunning = m_pSystem->GetCurrentInfo();
    ASSERT_NE(pRunning, nullptr);
    ASSERT_EQ(m_Camera.m_arrFixCameras.size(), 1u) << "run as the info's first command";
    CTestCameraAdmin::SFixCamera const First = m_Camera.m_arrFixCameras[0];
    EXPECT_FALSE(First.bPositionForm);
    EXPECT_EQ(First.matPose.GetTranslation(), bCVector(100.0f, 0.0f, 200.0f));
    EXPECT_EQ(First.fBest, 500.0f);
    EXPECT_EQ(First.fMin, 500.0f);
    EXPECT_EQ(First.fMax, 500.0f);
    EXPECT_EQ(First.fYaw, 180.0f);
    EXPECT_EQ(First.fPitch, 20.0f);
    EXPECT_EQ(First.fRoll, 0.0f);
    EXPECT_TRUE(First.bForce);
    TSF32 const afSpeeds[8] = {60.0f, 30.0f, 500.0f, 360.0f, 1000.0f, 1000.0f, 30.0f, 180.0f};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(First.afSpeeds[i], afSpeeds[i]) << i;
    EXPECT_FALSE(First.bSync);
    ASSERT_EQ(m_Camera.m_arrTargets.size(), 1u);
    CTestCameraAdmin::STargets const Clear = m_Camera.m_arrTargets[0];
    EXPECT_EQ(Clear.pFirst, nullptr);
    EXPECT_EQ(Clear.pSecond, nullptr);
    EXPECT_FALSE(Clear.bFlag);
    EXPECT_EQ(Clear.vecOffset, bCVector(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Clear.bForced);
    EXPECT_EQ(Clear.pThird, nullptr);
    EXPECT_EQ(Clear.fTime, -1.0f);

    // The position form: the player's place, the offset only in the pose.
    eCDynamicEntity * pPlayer = m_pSession->GetPlayer();
    bCMatrix          matPlayer;
    matPlayer.SetToTranslation(bCVector(-50.0f, 10.0f, 0.0f));
    pPlayer->SetWorldMatrix(matPlayer);
    pStart->SetCameraPosition(bCString("player"));
    pStart->SetTargetOffset(bCVector(0.0f, 170.0f, 0.0f));
    pStart->SetBestDistance(9.0f);
    pStart->SetCameraYawAngle(45.0f);
    pStart->ResetProxies();
    EXPECT_TRUE(pStart->Execute(*pRunning, true));
    ASSERT_EQ(m_Camera.m_arrFixCameras.size(), 2u);
    CTestCameraAdmin::SFixCamera const Second = m_Camera.m_arrFixCameras[1];
    EXPECT_TRUE(Second.bPositionForm);
    EXPECT_EQ(Second.matPose.GetTranslation(), bCVector(100.0f, 170.0f, 200.0f));
    EXPECT_EQ(Second.vecPoint, bCVector(-50.0f, 10.0f, 0.0f));
    EXPECT_EQ(m_Camera.m_arrTargets.size(), 2u);
    EXPECT_TRUE(m_Camera.m_arrTargets[1].bForced);

    // A position entity that is not there: no call at all.
    pStart->SetCameraPosition(bCString("Nobody"));
    pStart->ResetProxies();
    EXPECT_TRUE(pStart->Execute(*pRunning, true));
    EXPECT_EQ(m_Camera.m_arrFixCameras.size(), 2u);
    EXPECT_EQ(m_Camera.m_arrTargets.size(), 2u) << "not even the targets are cleared";
    // Nor without a target.
    pStart->SetCameraTarget(bCString("Nobody"));
    pStart->SetCameraPosition(bCString());
    pStart->ResetProxies();
    EXPECT_TRUE(pStart->Execute(*pRunning, true));
    EXPECT_EQ(m_Camera.m_arrFixCameras.size(), 2u);

    auto * pStop = static_cast<gCInfoCommandStopFixCamera *>(
        bCPropertyObjectTypeBase::QueryNewObject("gCInfoCommandStopFixCamera"));
    ASSERT_NE(pStop, nullptr);
    EXPECT_EQ(pStop->GetCommandType(), gEInfoCommand_StopFixCamera);
    EXPECT_EQ(pStop->GetCommandTypeForScript(), gEInfoCommand_None);
    EXPECT_STREQ(pStop->ToString().GetText(), "");
    bCString strMessages;
    EXPECT_TRUE(pStop->IsValid(strMessages, *pInfo));
    EXPECT_TRUE(pStart->IsValid(strMessages, *pInfo));
    EXPECT_TRUE(strMessages.IsEmpty());
    EXPECT_TRUE(pStop->Execute(*pRunning, true));
    EXPECT_EQ(m_Camera.m_iFixCameraStops, 1);
    pStop->ReleaseReference();
}

// The command line: "player" alone looks at the player with every other
// value at its start; an offset written with blanks is no vector and its
// pieces shift into the following values.
TEST(InfoCommandFixCamera, TheCommandLineSplitsAtBlanksSoAnOffsetWithBlanksShiftsTheRest)
{
    auto * pStart = static_cast<gCInfoCommandStartFixCamera *>(
        bCPropertyObjectTypeBase::QueryNewObject("gCInfoCommandStartFixCamera"));
    ASSERT_NE(pStart, nullptr);
    EXPECT_EQ(pStart->GetCommandType(), gEInfoCommand_StartFixCamera);
    EXPECT_EQ(pStart->GetCommandTypeForScript(), gEInfoCommand_None);
    EXPECT_EQ(pStart->GetBestDistance(), 500.0f) << "a new command has its start values";
    EXPECT_EQ(pStart->GetRotationAcceleration(), 30.0f);
    EXPECT_TRUE(pStart->GetForceCameraReset());
    pStart->FromString(bCString("player"));
    EXPECT_STREQ(pStart->ToString().GetText(),
                 "player  0; 0; 0 500 500 500 180 20 60 30 500 360 1000 1000 30 180 True ");
    EXPECT_TRUE(pStart->GetEntity1().IsEmpty()) << "no generic keyword";

    pStart->FromString(bCString("npc  1;2;3 250 100 400 90 10 45 20 300 180 800 700 25 150 false"));
    EXPECT_EQ(pStart->GetTargetOffset(), bCVector(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(pStart->GetMaxDistance(), 400.0f);
    EXPECT_EQ(pStart->GetRotationDecceleration(), 150.0f);
    EXPECT_FALSE(pStart->GetForceCameraReset());

    auto * pShifted = static_cast<gCInfoCommandStartFixCamera *>(
        bCPropertyObjectTypeBase::QueryNewObject("gCInfoCommandStartFixCamera"));
    pShifted->FromString(bCString("npc  1; 2; 3 250"));
    EXPECT_EQ(pShifted->GetTargetOffset(), bCVector(0.0f, 0.0f, 0.0f)) << "\"1;\" is no vector";
    EXPECT_EQ(pShifted->GetBestDistance(), 2.0f) << "\"2;\" scans as the number 2";
    EXPECT_EQ(pShifted->GetMinDistance(), 3.0f) << "the pieces shift";
    EXPECT_EQ(pShifted->GetMaxDistance(), 250.0f);
    EXPECT_EQ(pShifted->GetCameraYawAngle(), 180.0f) << "reading stopped at the last word";
    pShifted->ReleaseReference();
    pStart->ReleaseReference();
}

namespace
{
    // The preparation of a run, reached as the info system does.
    struct CRuntimeInfoPrepare : gCRuntimeInfo
    {
        static void Prepare(gCRuntimeInfo & a_Running)
        {
            bool bOk = false;
            (a_Running.*(&CRuntimeInfoPrepare::PrepareExecute))(bOk);
        }
    };
} // namespace

// A Trade info gets a closing DoTrade, a MasterThief info a DoLoot, each
// with "player" and "npc", unless its last command already is one of them.
TEST_F(InfoQuestConsequence, TradeAndMasterThiefInfosGetTheirClosingCommandOnce)
{
    gCRuntimeInfo * pRunning = OfferedRunning("Info_Trade", gEInfoCondType_Trade);
    ASSERT_NE(pRunning, nullptr);
    gCInfo * pInfo = m_pOffered;
    AddCommands(*pInfo, {gEInfoCommand_Say});
    auto const Closing = [pInfo](gEInfoCommand a_enuType)
    {
        gCInfoCommand * pLast = pInfo->GetComSeqItem(pInfo->GetComSeqItemCount() - 1);
        EXPECT_EQ(pLast->GetCommandType(), a_enuType);
        EXPECT_STREQ(pLast->GetEntity1().GetText(), "player");
        EXPECT_STREQ(pLast->GetEntity2().GetText(), "npc");
    };
    for (int iRun = 0; iRun < 2; ++iRun)
    {
        CRuntimeInfoPrepare::Prepare(*pRunning);
        ASSERT_EQ(pInfo->GetComSeqItemCount(), 2) << iRun;
        Closing(gEInfoCommand_DoTrade);
    }
    pInfo->SetConditionType(gEInfoCondType_MasterThief);
    CRuntimeInfoPrepare::Prepare(*pRunning);
    EXPECT_EQ(pInfo->GetComSeqItemCount(), 2) << "a DoTrade closes it already";
    AddCommands(*pInfo, {gEInfoCommand_Say});
    CRuntimeInfoPrepare::Prepare(*pRunning);
    ASSERT_EQ(pInfo->GetComSeqItemCount(), 4);
    Closing(gEInfoCommand_DoLoot);
}

// CloseQuest makes an open quest obsolete and a running one cancelled and
// leaves every other status; an unknown name fails validation. Without a
// world it changes nothing.
TEST_F(InfoCommandRun, CloseQuestEndsOnlyAnOpenOrRunningQuest)
{
    gCQuest * pQuest = AddGameQuest("Q_Close", gEQuestType_Report);
    auto *    pClose = static_cast<gCInfoCommandCloseQuest *>(NewCommandByClass("gCInfoCommandCloseQuest"));
    ASSERT_NE(pClose, nullptr);
    pClose->SetQuestName(bCString("Q_Close"));
    std::string strAfter;
    for (TSI32 iBefore = 0; iBefore < gEQuestStatus_Count; ++iBefore)
    {
        pQuest->SetStatus(static_cast<gEQuestStatus>(iBefore));
        EXPECT_TRUE(pClose->Execute(*m_pRunning, iBefore % 2 == 1));
        strAfter += static_cast<char>('0' + pQuest->GetStatus().GetValue());
    }
    std::string strExpected;
    for (TSI32 iBefore = 0; iBefore < gEQuestStatus_Count; ++iBefore)
        strExpected += static_cast<char>('0' + (iBefore == gEQuestStatus_Open      ? gEQuestStatus_Obsolete
                                                : iBefore == gEQuestStatus_Running ? gEQuestStatus_Cancelled
                                                                                   : iBefore));
    EXPECT_EQ(strAfter, strExpected);
    bCString strMessages;
    EXPECT_TRUE(pClose->IsValid(strMessages, *m_pInfo));
    pClose->SetQuestName(bCString("Q_Nowhere"));
    EXPECT_FALSE(pClose->IsValid(strMessages, *m_pInfo));
    EXPECT_STREQ(strMessages.GetText(), "Quest 'Q_Nowhere' for command 'CloseQuest' couldn't be found\n");
    pClose->ReleaseReference();
    m_pRunning->OnCommandCompleted(false);
}

// AddQuestActor adds an actor once; the same entity as client and as
// target are two actors. It starts no script state.
TEST_F(InfoCommandRun, AddQuestActorAddsEachActorOnce)
{
    gCQuest * pQuest = AddGameQuest("Q_Actors");
    auto *    pAdd   = static_cast<gCInfoCommandAddQuestActor *>(NewCommandByClass("gCInfoCommandAddQuestActor"));
    ASSERT_NE(pAdd, nullptr);
    std::string const strState = WorldState();
    for (char const * pcText :
         {"Q_Actors Smith Client", "Q_Actors Smith Client", "Q_Actors Smith Target", "Q_Nowhere Wolf Target"})
    {
        pAdd->FromString(bCString(pcText));
        EXPECT_TRUE(pAdd->Execute(*m_pRunning, false)) << pcText;
    }
    EXPECT_EQ(WorldState(), strState) << "no script state";
    ASSERT_EQ(pQuest->GetActors().GetCount(), 2);
    EXPECT_EQ(pQuest->GetActors()[0], gCQuestActor(bCString("Smith"), gEQuestActor_Client));
    EXPECT_EQ(pQuest->GetActors()[1], gCQuestActor(bCString("Smith"), gEQuestActor_Target));
    pAdd->ReleaseReference();
}

// CreateItem fills the first Normal stack of the template or starts one;
// DestroyItem takes from the first Normal stack alone, and only when it
// holds the amount. Trade and Hidden stacks are never touched; an amount
// of 0 changes nothing.
TEST_F(InfoCommandRun, CreateItemAndDestroyItemChangeOnlyTheFirstNormalStack)
{
    gCInventory_PS * pGoods = InfoTestAddInventory(*m_pTrader);
    ASSERT_NE(pGoods, nullptr);
    bCPropertyID const Sword = g_GetTemplateEntityIDFromName(bCString("It_Sword"));
    ASSERT_TRUE(Sword.IsValid());
    eCTemplateEntityProxy SwordProxy;
    SwordProxy.SetEntity(Sword);
    auto * pCreate  = static_cast<gCInfoCommandCreateItem *>(NewCommandByClass("gCInfoCommandCreateItem"));
    auto * pDestroy = static_cast<gCInfoCommandDestroyItem *>(NewCommandByClass("gCInfoCommandDestroyItem"));
    ASSERT_NE(pCreate, nullptr);
    ASSERT_NE(pDestroy, nullptr);
    EXPECT_EQ(pCreate->GetCommandType(), gEInfoCommand_CreateItem);
    EXPECT_EQ(pDestroy->GetCommandType(), gEInfoCommand_DestroyItem);
    EXPECT_EQ(pCreate->GetAmount(), 0u) << "a new command";
    for (gCInfoCommand * pCommand : {static_cast<gCInfoCommand *>(pCreate), static_cast<gCInfoCommand *>(pDestroy)})
    {
        pCommand->FromString(bCString("npc It_Sword 0"));
        EXPECT_TRUE(pCommand->Execute(*m_pRunning, false));
    }
    EXPECT_EQ(pGoods->GetStackCount(), 0) << "amount 0";

    pGoods->CreateItems(Sword, 4, gEStackType_Trade);
    pGoods->CreateItems(Sword, 4, gEStackType_Hidden);
    pCreate->SetItem(SwordProxy);
    pCreate->SetAmount(3);
    pCreate->ResetProxies();
    EXPECT_TRUE(pCreate->Execute(*m_pRunning, true));
    pCreate->ResetProxies();
    EXPECT_TRUE(pCreate->Execute(*m_pRunning, true));
    EXPECT_EQ(InfoTestItemCount(*pGoods, Sword, gEStackType_Normal), 6) << "one stack, raised";
    EXPECT_EQ(pGoods->GetStackCount(), 3);
    // A second Normal stack of the same template.
    TSI32 const iFirst  = pGoods->FindStackIndex(Sword, gEStackType_Normal, -1);
    TSI32       iSecond = -1;
    ASSERT_TRUE(pGoods->SplitStack(iFirst, 4, iSecond));
    TSI32 const iNowFirst = pGoods->FindStackIndex(Sword, gEStackType_Normal, -1);
    TSU32 const u32First  = pGoods->GetStack(iNowFirst)->GetAmount();

    pDestroy->SetItem(SwordProxy);
    pDestroy->SetAmount(u32First + 1);
    pDestroy->ResetProxies();
    EXPECT_TRUE(pDestroy->Execute(*m_pRunning, true));
    EXPECT_EQ(InfoTestItemCount(*pGoods, Sword, gEStackType_Normal), 6) << "the first stack holds too few";
    pDestroy->SetAmount(1);
    EXPECT_TRUE(pDestroy->Execute(*m_pRunning, true));
    EXPECT_EQ(InfoTestItemCount(*pGoods, Sword, gEStackType_Normal), 5);
    EXPECT_EQ(pGoods->GetStack(iNowFirst)->GetAmount(), u32First - 1) << "from the first stack";
    EXPECT_EQ(InfoTestItemCount(*pGoods, Sword, gEStackType_Trade), 4);
    EXPECT_EQ(InfoTestItemCount(*pGoods, Sword, gEStackType_Hidden), 4);

    // Someone who does not exist, or has no inventory: nothing changes.
    InfoTestPlacedEntity("Vendor");
    for (char const * pcEntity : {"Nobody", "Vendor"})
    {
        pDestroy->SetEntity1(bCString(pcEntity));
        pDestroy->ResetProxies();
        EXPECT_TRUE(pDestroy->Execute(*m_pRunning, true)) << pcEntity;
    }
    EXPECT_EQ(InfoTestItemCount(*pGoods, Sword, gEStackType_Normal), 5);
    bCString strMessages;
    EXPECT_TRUE(pDestroy->IsValid(strMessages, *m_pInfo));
    EXPECT_TRUE(strMessages.IsEmpty());
    pCreate->ReleaseReference();
    pDestroy->ReleaseReference();
    m_pRunning->OnCommandCompleted(false);
}

// EndGame asks the application to end; the program then stops in order.
TEST_F(InfoCommandRun, EndGameAsksTheApplicationToEnd)
{
    eCApplication * pApplication = eCApplication::GetInstance();
    ASSERT_NE(pApplication, nullptr);
    ASSERT_FALSE(pApplication->IsTerminated());
    gCInfoCommand * pEnd = NewCommandByClass("gCInfoCommandEndGame");
    ASSERT_NE(pEnd, nullptr);
    EXPECT_TRUE(pEnd->Execute(*m_pRunning, false));
    EXPECT_TRUE(pApplication->IsTerminated());
    pApplication->Terminate(TSFalse);
    pEnd->ReleaseReference();
    m_pRunning->OnCommandCompleted(false);
}

// An info's End ends the dialogue once the info has finished: the commands
// after it still run, and the other info is not offered again.
TEST_F(InfoDialogue, EndLetsTheInfoFinishAndThenEndsTheDialogue)
{
    gCInfo * pInfo = TraderInfo("Info_Bye", gEInfoType_Info, gEInfoCondType_General);
    TraderInfo("Info_More", gEInfoType_Info, gEInfoCondType_General);
    AddCommands(*pInfo, {gEInfoCommand_Say, gEInfoCommand_End, gEInfoCommand_ClearGameEvent});
    auto * pClear = static_cast<gCInfoCommandClearGameEvent *>(pInfo->GetComSeqItem(2));
    pClear->SetGameEvent(bCString("Gate"));
    m_pSystem->SetGameVariable(bCString("Gate"), 1);
    m_pSystem->SetGameVariable(bCString("Bridge"), 1);
    ASSERT_TRUE(Start());
    EXPECT_EQ(m_pSystem->GetAvailableInfoCount(), 2);
    ASSERT_TRUE(m_pSystem->ExecuteDialogInfo(pInfo));
    m_pSystem->Process();
    gCRuntimeInfo * pRunning = m_pSystem->GetCurrentInfo();
    ASSERT_NE(pRunning, nullptr);
    ASSERT_EQ(pRunning->GetInfoPS(), pInfo);
    ASSERT_TRUE(pRunning->IsWaiting()) << "the line is being spoken";
    pRunning->OnCommandCompleted(false);
    m_pSystem->Process();
    int iValue = 0;
    EXPECT_FALSE(m_pSystem->GetGameVariable(bCString("Gate"), iValue)) << "the command after End ran";
    EXPECT_TRUE(m_pSystem->GetGameVariable(bCString("Bridge"), iValue)) << "only its variable went";
    EXPECT_FALSE(m_pSystem->IsRunning()) << "Info_More is not offered";
}

namespace
{
    // A tutorial admin registered under its class name while it lives, with
    // the events a test gives it (no library is loaded).
    class CInfoTestTutorialAdmin : public gCTutorialAdmin
    {
    public:
        CInfoTestTutorialAdmin() { g_RegisterGameComponent(*this, "gCTutorialAdmin"); }
        gCTutorialEvent * AddEvent(char const * a_pcName)
        {
            auto * pEvent = static_cast<gCTutorialEvent *>(gCTutorialEvent::CreateObject());
            pEvent->SetName(bCString(a_pcName));
            // Started on request only, and once: the cases turn these on.
            pEvent->SetAutoTrigger(false);
            pEvent->SetIsPermanent(false);
            m_mapEvents.Add(pEvent);
            pEvent->ReleaseReference();
            return pEvent;
        }
    };

    // Gives the event a condition script bound to the recording admin.
    void InfoTestBindCondition(gCTutorialEvent & a_Event, char const * a_pcScript, void * a_pModule)
    {
        a_Event.SetCondition(eCScriptProxyScript(bCString(a_pcScript)));
        a_Event.AccessCondition().GetScript()->m_pScriptModule = a_pModule;
    }
} // namespace

// StartTutorial hands its name and flag to the tutorial admin, which starts
// the event only when no other runs, the name is known (in any case), the
// event may show (tutorials on, or "ShowAlways") and run again (not yet
// completed, or permanent), and its condition, unless skipped, answers 1 or
// more; every refusal is silent and the command completes.
TEST_F(InfoDialogue, StartTutorialStartsAnEventOnlyWhenTheTutorialAdminAllowsIt)
{
    gCInfo * pInfo = TraderInfo("Info_Tutorial", gEInfoType_Info, gEInfoCondType_General);
    ASSERT_EQ(pInfo->InsertComSeqItem(gEInfoCommand_Heal), 0);
    ASSERT_TRUE(Start());
    gCRuntimeInfo * pRunning = m_pSystem->GetCurrentInfo();
    ASSERT_NE(pRunning, nullptr);

    auto * pCommand = static_cast<gCInfoCommandStartTutorial *>(
        bCPropertyObjectTypeBase::QueryNewObject("gCInfoCommandStartTutorial"));
    ASSERT_NE(pCommand, nullptr);
    EXPECT_FALSE(pCommand->GetIgnoreTutorialEventCondition());
    EXPECT_EQ(pCommand->GetCommandType(), gEInfoCommand_StartTutorial);
    EXPECT_EQ(pCommand->GetCommandTypeForScript(), gEInfoCommand_None);
    EXPECT_TRUE(pCommand->Execute(*pRunning, true)) << "no tutorial admin: nothing happens";

    enum ESetup
    {
        ESetup_Plain,
        ESetup_OtherRuns,
        ESetup_Disabled,
        ESetup_DisabledShowAlways,
        ESetup_Completed,
        ESetup_CompletedPermanent,
        ESetup_ConditionZero,
        ESetup_ConditionOne,
        ESetup_AutoTriggerWithoutScripts
    };
    struct SCase
    {
        ESetup       enuSetup;
        char const * pcName;
        bool         bIgnoreCondition;
        bool         bStarts;
    };
    SCase const arrCases[] = {
        {ESetup_Plain, "TUT_first_steps", false, true},
        {ESetup_Plain, "Tut_Unknown", false, false},
        {ESetup_OtherRuns, "Tut_First_Steps", false, false},
        {ESetup_Disabled, "Tut_First_Steps", false, false},
        {ESetup_DisabledShowAlways, "Tut_First_Steps", false, true},
        {ESetup_Completed, "Tut_First_Steps", false, false},
        {ESetup_CompletedPermanent, "Tut_First_Steps", false, true},
        {ESetup_ConditionZero, "Tut_First_Steps", false, false},
        {ESetup_ConditionZero, "Tut_First_Steps", true, true},
        {ESetup_ConditionOne, "Tut_First_Steps", false, true},
        {ESetup_AutoTriggerWithoutScripts, "Tut_First_Steps", true, false},
    };
    m_Scripts.m_mapAnswers["TutConditionZero"] = 0;
    m_Scripts.m_mapAnswers["TutConditionOne"]  = 1;
    for (SCase const & Case : arrCases)
    {
        CInfoTestTutorialAdmin Tutorials;
        ASSERT_EQ(gCTutorialAdmin::GetInstance(), &Tutorials);
        Tutorials.Enable(TSTrue);
        gCTutorialEvent * pEvent = Tutorials.AddEvent("Tut_First_Steps");
        gCTutorialEvent * pOther = Tutorials.AddEvent("Tut_Other");
        switch (Case.enuSetup)
        {
        case ESetup_Plain:
            break;
        case ESetup_OtherRuns:
            ASSERT_TRUE(Tutorials.StartEvent(bCString("tut_other"), false));
            break;
        case ESetup_Disabled:
            Tutorials.Enable(TSFalse);
            break;
        case ESetup_DisabledShowAlways:
            Tutorials.Enable(TSFalse);
            pEvent->SetShowAlways(true);
            break;
        case ESetup_Completed:
            pEvent->SetIsCompleted(true);
            break;
        case ESetup_CompletedPermanent:
            pEvent->SetIsCompleted(true);
            pEvent->SetIsPermanent(true);
            break;
        case ESetup_ConditionZero:
            InfoTestBindCondition(*pEvent, "TutConditionZero", &m_Scripts);
            break;
        case ESetup_ConditionOne:
            InfoTestBindCondition(*pEvent, "TutConditionOne", &m_Scripts);
            break;
        case ESetup_AutoTriggerWithoutScripts:
            pEvent->SetAutoTrigger(true);
            break;
        }
        gCTutorialEvent * pBefore = Tutorials.GetCurrentEvent();
        m_Scripts.m_arrCalls.clear();
        pCommand->SetTutorialEventName(bCString(Case.pcName));
        pCommand->SetIgnoreTutorialEventCondition(Case.bIgnoreCondition);
        EXPECT_TRUE(pCommand->Execute(*pRunning, true)) << Case.enuSetup;
        EXPECT_EQ(Tutorials.GetCurrentEvent(), Case.bStarts ? pEvent : pBefore) << Case.enuSetup << Case.pcName;
        if (Case.enuSetup == ESetup_ConditionZero || Case.enuSetup == ESetup_ConditionOne)
        {
            auto const arrCalls =
                m_Scripts.Calls(Case.enuSetup == ESetup_ConditionZero ? "TutConditionZero" : "TutConditionOne");
            ASSERT_EQ(arrCalls.size(), Case.bIgnoreCondition ? 0u : 1u);
            if (!arrCalls.empty())
            {
                EXPECT_EQ(arrCalls[0].pSelf, static_cast<eCEntity *>(m_pSession->GetPlayer()));
            }
        }
        (void)pOther;
    }

    // Always valid; the line: the name, then the flag.
    bCString strMessages;
    pCommand->SetTutorialEventName(bCString("Tut_Nowhere"));
    EXPECT_TRUE(pCommand->IsValid(strMessages, *pInfo));
    EXPECT_TRUE(strMessages.IsEmpty());
    EXPECT_STREQ(pCommand->ToString().GetText(), "Tut_Nowhere True ");
    pCommand->FromString(bCString("Tut_Again FALSE"));
    EXPECT_STREQ(pCommand->GetTutorialEventName().GetText(), "Tut_Again");
    EXPECT_FALSE(pCommand->GetIgnoreTutorialEventCondition());
    pCommand->FromString(bCString("Tut_Again maybe"));
    EXPECT_FALSE(pCommand->GetIgnoreTutorialEventCondition()) << "a word that is no flag keeps it";
    pCommand->ReleaseReference();
    ASSERT_EQ(pInfo->InsertComSeqItem(gEInfoCommand_StartTutorial), 1) << "creatable by id";
}

namespace
{
    // An effect system that knows the effects it is given and records every
    // start.
    class CInfoTestEffectSystem : public gCEffectSystem
    {
    public:
        void AddSequence(char const * a_pcName)
        {
            auto * pSequence = static_cast<gCEffectCommandSequence2 *>(gCEffectCommandSequence2::CreateObject());
            pSequence->SetFileTitleA(bCString(a_pcName));
            GetItems().Add(pSequence);
            pSequence->ReleaseReference();
        }
        void * StartEffect(bCString const & a_strName, eCEntity * a_pEntity, eCEntity * a_pSecond,
                           bCMatrix const * a_pPose, TSBool a_bFlag) override
        {
            m_arrStarts.push_back({a_strName.GetText(), a_pEntity, a_pSecond, a_pPose, a_bFlag != TSFalse});
            return gCEffectSystem::StartEffect(a_strName, a_pEntity, a_pSecond, a_pPose, a_bFlag);
        }
        struct SStart
        {
            std::string      strName;
            eCEntity *       pEntity;
            eCEntity *       pSecond;
            bCMatrix const * pPose;
            bool             bFlag;
        };
        std::vector<SStart> m_arrStarts;
    };

} // namespace

// StartEffect starts its effect on the resolved entity, with no second
// entity, no pose and false, and drops the handle; validation reports an
// unknown keyword and an unknown effect (matched without case, quoted as
// written, the message without its closing quote) in that order.
TEST_F(InfoDialogue, StartEffectStartsByNameOnTheEntityAndValidatesKeywordAndEffect)
{
    gCInfo * pInfo = TraderInfo("Info_Effect", gEInfoType_Info, gEInfoCondType_General);
    ASSERT_EQ(pInfo->InsertComSeqItem(bCString("StartEffect")), 0);
    ASSERT_EQ(pInfo->InsertComSeqItem(gEInfoCommand_Heal), 1);
    auto * pEffect = static_cast<gCInfoCommandStartEffect *>(pInfo->GetComSeqItem(0));
    ASSERT_TRUE(pEffect->IsKindOf(&gCInfoCommandStartEffect::GetThisType()));
    EXPECT_EQ(pEffect->GetCommandTypeForScript(), gEInfoCommand_None);

    bCString strMessages;
    EXPECT_FALSE(pEffect->IsValid(strMessages, *pInfo)) << "no entity, no effect of that name";
    EXPECT_STREQ(strMessages.GetText(), "Entity 1 () doesn't exist for command 'StartEffect'\n"
                                        "Effect '' doesn't exist for command 'StartEffect\n");

    gCEffectModule * pModule = gCEffectModule::GetInstance();
    ASSERT_NE(pModule, nullptr) << "the game starts it";
    auto * pSystem = new CInfoTestEffectSystem;
    delete pModule->ReplaceSystem(pSystem);
    EXPECT_EQ(eCEffectModuleBase::Find(), pModule) << "the engine finds it by its name";
    pSystem->AddSequence("Eff_Magic_Sparkle");

    struct SCase
    {
        char const * pcEntity1;
        char const * pcEffectName;
        char const * pcMessages;
    };
    SCase const arrCases[] = {
        {"PLAYER", "eff_MAGIC_sparkle", ""},
        {"Npc", "Eff_Magic_Sparkle", ""},
        {"Nobody", "Eff_Magic_Sparkle", "Entity 1 (Nobody) doesn't exist for command 'StartEffect'\n"},
        {"player", "Eff_Missing", "Effect 'Eff_Missing' doesn't exist for command 'StartEffect\n"},
    };
    for (SCase const & Case : arrCases)
    {
        pEffect->SetEntity1(bCString(Case.pcEntity1));
        pEffect->SetEffectName(bCString(Case.pcEffectName));
        strMessages.Clear();
        EXPECT_EQ(pEffect->IsValid(strMessages, *pInfo), *Case.pcMessages == 0) << Case.pcEntity1;
        EXPECT_STREQ(strMessages.GetText(), Case.pcMessages) << Case.pcEntity1;
    }

    // Run on the info's start with the trader as "npc"; later runs resolve
    // afresh after the proxies were emptied.
    pEffect->SetEntity1(bCString("npc"));
    pEffect->SetEffectName(bCString("Eff_Magic_Sparkle"));
    ASSERT_TRUE(Start());
    gCRuntimeInfo * pRunning = m_pSystem->GetCurrentInfo();
    ASSERT_NE(pRunning, nullptr);
    ASSERT_EQ(pSystem->m_arrStarts.size(), 1u);
    EXPECT_EQ(pSystem->m_arrStarts[0].strName, "Eff_Magic_Sparkle");
    EXPECT_EQ(pSystem->m_arrStarts[0].pEntity, static_cast<eCEntity *>(m_pTrader));
    EXPECT_EQ(pSystem->m_arrStarts[0].pSecond, nullptr);
    EXPECT_EQ(pSystem->m_arrStarts[0].pPose, nullptr);
    EXPECT_FALSE(pSystem->m_arrStarts[0].bFlag);
    pEffect->SetEntity1(bCString("Nobody"));
    pEffect->ResetProxies();
    EXPECT_TRUE(pEffect->Execute(*pRunning, true));
    ASSERT_EQ(pSystem->m_arrStarts.size(), 2u);
    EXPECT_EQ(pSystem->m_arrStarts[1].pEntity, nullptr) << "started without an entity";
    EXPECT_STREQ(pEffect->ToString().GetText(), "Nobody Eff_Magic_Sparkle ");
    EXPECT_STREQ(static_cast<gCInfoCommand *>(pEffect)->GetEntity1().GetText(), "Nobody");

    pModule->Shutdown();
    EXPECT_TRUE(pEffect->Execute(*pRunning, true)) << "no effect system: nothing, and done";
}

// The lesson's description: the skill's picture, the learner's level and
// the key of the level reached; false, the record unchanged, without a
// learner, its skills or a skill from 0 to 33, so the info takes the first
// lesson that answers.
TEST_F(InfoDialogue, ALessonDescribesTheSkillTheLevelAndTheLevelItLeadsTo)
{
    gCInfo * pInfo    = TraderInfo("Info_Lessons", gEInfoType_Info, gEInfoCondType_General);
    auto     AddTeach = [&](char const * a_pcLearner, gESkill a_enuSkill, TSI32 a_iAmount)
    {
        auto * pTeach = NewObject<gCInfoCommandTeach>();
        pTeach->SetEntity1(bCString(a_pcLearner));
        pTeach->SetTeachSkill(gCSkillValue(a_enuSkill, a_iAmount));
        pInfo->InsertComSeqItem(pTeach);
        pTeach->ReleaseReference();
        return pTeach;
    };
    gCInfoCommandTeach * pNobody   = AddTeach("Nobody", gESkill_Stat_STR, 3);
    gCInfoCommandTeach * pTrader   = AddTeach("npc", gESkill_Stat_STR, 3);
    gCInfoCommandTeach * pNone     = AddTeach("player", gESkill_None, 3);
    gCInfoCommandTeach * pStrength = AddTeach("player", gESkill_Stat_STR, 3);
    pInfo->SetGoldCost(40);
    auto * pSkills = static_cast<gCSkills_PS *>(m_pSession->GetPlayer()->GetPropertySet(eEPropertySetType_Skills));
    ASSERT_NE(pSkills, nullptr);
    pSkills->SetSkillBaseValue(gESkill_Stat_STR, 7);
    TSI32 const iCurrent = pSkills->GetSkillValue(gESkill_Stat_STR);
    ASSERT_TRUE(Start());
    pInfo->CreateRuntimeInfo(false);
    gCRuntimeInfo * pRunning = pInfo->GetRuntimeInfo();
    ASSERT_NE(pRunning, nullptr);

    SDialogDescription Description;
    Description.m_strName = bCString("kept").GetUnicodeText();
    EXPECT_FALSE(pStrength->GetDialogDescription(&Description, nullptr)) << "no running info";
    for (gCInfoCommandTeach * pTeach : {pNobody, pTrader, pNone})
    {
        EXPECT_FALSE(pTeach->GetDialogDescription(&Description, pRunning)) << pTeach->GetEntity1().GetText();
        EXPECT_EQ(g_Narrow(Description.m_strName), "kept");
        EXPECT_STREQ(Description.m_Icon.GetName().GetText(), "");
    }
    ASSERT_EQ(m_pTrader->GetPropertySet(eEPropertySetType_Skills), nullptr) << "the trader has no skills";

    pInfo->GetDialogDescription(&Description);
    bCString const strTag = gCSkills_PS::GetSkillTag(gESkill_Stat_STR);
    EXPECT_STREQ(Description.m_Icon.GetName().GetText(), (bCString("Skill_") + strTag).GetText())
        << "the first lesson that answers";
    EXPECT_EQ(g_Narrow(Description.m_strName), g_Narrow(gCSkills_PS::GetSkillName(gESkill_Stat_STR).GetPlainText()));
    EXPECT_EQ(g_Narrow(Description.m_strLevel),
              g_Narrow(eCLocString(bCString("GO_Level")).GetPlainText()) + " " + std::to_string(iCurrent));
    EXPECT_EQ(Description.m_iGoldCost, 40);

    struct SCase
    {
        TSI32        iCurrent;
        TSI32        iAmount;
        char const * pcKey;
    };
    for (SCase const & Case :
         {SCase{7, 3, "SKILLDESC_STR_10"}, SCase{2, 3, "SKILLDESC_STR_05"}, SCase{0, 0, "SKILLDESC_STR_00"},
          SCase{100, 5, "SKILLDESC_STR_105"}, SCase{2, -5, "SKILLDESC_STR_4294967293"}})
        EXPECT_STREQ(gCInfoCommandTeach::GetNextLevelKey(bCString("STR"), Case.iCurrent, Case.iAmount).GetText(),
                     Case.pcKey)
            << Case.iCurrent << "+" << Case.iAmount;
}

// The template identifier of an item: its own, or, when it hangs directly
// under the root and has exactly one child, that child's. A root's own
// identifier and a template with two children keep their own.
TEST(ItemTemplateID, ASingleChildUnderARootItemGivesItsIdentifier)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(""), bEResult_Ok);
    auto const New = [](char const * a_pcID)
    {
        eCTemplateEntity * const pTemplate = eCTemplateEntity::CreateNewEntity();
        bCPropertyID             ID;
        ID.CreateFromString(bCString(a_pcID));
        pTemplate->SetID(ID);
        return pTemplate;
    };
    auto const Attach = [](eCTemplateEntity * a_pParent, eCTemplateEntity * a_pChild)
    {
        EXPECT_TRUE(a_pParent->AttachChild(a_pChild));
        a_pChild->ReleaseReference(); // the parent holds it
    };
    eCTemplateEntity * const pRoot  = New("ItemTemplateRoot");
    eCTemplateEntity * const pItem  = New("ItemTemplateItem");
    eCTemplateEntity * const pChild = New("ItemTemplateChild");
    Attach(pRoot, pItem);
    Attach(pItem, pChild);
    EXPECT_EQ(g_GetTemplateEntityID(pItem), pChild->GetID()) << "the item's single child";
    EXPECT_EQ(g_GetTemplateEntityID(pChild), pChild->GetID()) << "its parent is not the root";
    EXPECT_EQ(g_GetTemplateEntityID(pRoot), pRoot->GetID()) << "the root has no parent";
    eCTemplateEntity * const pSecond = New("ItemTemplateSecond");
    Attach(pItem, pSecond);
    EXPECT_EQ(g_GetTemplateEntityID(pItem), pItem->GetID()) << "two children";
    EXPECT_FALSE(g_GetTemplateEntityID(nullptr).IsValid());
    pRoot->ReleaseReference();
}
