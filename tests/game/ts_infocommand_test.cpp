/*
 * GoogleTest cases drive the info commands from outside: they fill a command by text or setters,
 * then compare its string form, accessors, validity messages or table rows with exact expected
 * values. Cases that need localised text run on a fixture which mounts a small "info" table and
 * selects English; the others run without it. Text goes through FromString into the properties and
 * back out through ToString, while UpdateTable carries an info's commands into a table whose cells
 * are read back. Commands and infos are reference counted, so a test releases what it created or
 * cloned, while commands that an info creates itself are only borrowed from it.
 */
#include <gtest/gtest.h>

#include <string>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/map/ts_objmap.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypemember.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/io/physical/ts_locadmin2.h"
#include "engine/ts_loctesting.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infocommand.h"
#include "game/infos/ts_infocommandheal.h"
#include "game/infos/ts_infocommandquest.h"
#include "game/infos/ts_infocommandruninfo.h"
#include "game/infos/ts_infocommandsay.h"
#include "game/infos/ts_infocommandthink.h"
#include "game/infos/ts_infopropertyconverters.h"
#include "game/infos/ts_runtimeinfo.h"
#include "ts_infotesting.h"
#include "winframe/ts_table.h"

namespace
{
    // The "info" table with one line in English (text and stage direction).
    char const * const g_pcCommandInfoTable = "ID|English_Text|English_StageDir\r\n"
                                              "INFO_Line|Hi|(waves)\r\n";

    // Gives each test its own mounted table and a freshly chosen language. The localisation admin
    // is a singleton and outlives the fixture object, so whatever SetUp changes in it has to be
    // undone in TearDown.
    class InfoCommandText : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // A fatal failure here makes GoogleTest skip the test body but still run TearDown, so
            // the shutdown below must cope with a setup that stopped at this line.
            ASSERT_TRUE(g_MountLocSandbox(m_Sandbox, g_LocIni("info"), g_pcCommandInfoTable));
            eCLocAdmin2::GetInstance().SetTextLanguage(bCString("English"), TSFalse, TSTrue);
        }
        void TearDown() override { eCLocAdmin2::Shutdown(); }

        // As a member, the sandbox is destroyed only after TearDown has returned, so the admin is
        // shut down while the mounted table still exists.
        CEngineFileSandbox m_Sandbox;
    };
} // namespace

TEST(InfoCommand, TheBaseNamesNothingWarnsOfImproperUseAndAnswersNeutrally)
{
    auto * pBase = NewObject<gCInfoCommand>();
    auto * pSay  = NewObject<gCInfoCommandSay>();
    EXPECT_STREQ(pBase->GetCommandName().GetText(), "");
    EXPECT_STREQ(pSay->GetCommandName().GetText(), "Say");
    EXPECT_EQ(pBase->GetCommandTypeForScript(), gEInfoCommand_None);
    EXPECT_EQ(pSay->GetCommandTypeForScript(), gEInfoCommand_Say);
    EXPECT_EQ(pSay->GetCommandType(), gEInfoCommand_Say);
    {
        // The capture lives in its own block so that only the one call inside it is counted; the
        // calls above and below fall outside.
        CTraceCapture Traces;
        EXPECT_EQ(pBase->GetCommandType(), -1);
        // The count is asserted, not just expected, because the next line reads element 0 and
        // would go out of bounds on an empty list.
        ASSERT_EQ(Traces.m_arrTexts.size(), 1u);
        EXPECT_EQ(Traces.m_arrTexts[0], "The method gCInfoCommand::GetCommandType detected an improper usage! \n"
                                        "Hint:Implement this method in derived classes. ");
    }
    gCRuntimeInfo RuntimeInfo;
    gCInfo *      pInfo = NewInfo();
    {
        // A new capture starts from zero for the four calls below. The total of 4 together with
        // one match per method name shows that each call warned exactly once.
        CTraceCapture Traces;
        EXPECT_TRUE(pBase->Execute(RuntimeInfo, false));
        bCString strMessages;
        EXPECT_FALSE(pBase->IsValid(strMessages, *pInfo));
        EXPECT_TRUE(strMessages.IsEmpty());
        bCString str1, str2, str3, str4, str5;
        pBase->OldFormatWrite(str1, str2, str3, str4, str5);
        pBase->OldFormatRead(1, str1, str2, str3, str4, str5);
        ASSERT_EQ(Traces.m_arrTexts.size(), 4u);
        EXPECT_TRUE(Traces.Has("gCInfoCommand::Execute detected"));
        EXPECT_TRUE(Traces.Has("gCInfoCommand::IsValid detected"));
        EXPECT_TRUE(Traces.Has("gCInfoCommand::OldFormatWrite detected"));
        EXPECT_TRUE(Traces.Has("gCInfoCommand::OldFormatRead detected"));
    }
    // The neutral answers from here on are checked by value only; no capture is open, so a warning
    // from them would not fail the test.
    EXPECT_FALSE(pBase->GetDialogDescription(nullptr, &RuntimeInfo));
    EXPECT_EQ(pBase->GetEntityProxy1(RuntimeInfo).GetEntity(), nullptr);
    EXPECT_EQ(pBase->GetEntityProxy2(RuntimeInfo).GetEntity(), nullptr);
    bTObjArray<bCString> arrKeys;
    pBase->GetTableKeys(arrKeys);
    EXPECT_EQ(arrKeys.GetCount(), 0);
    // No info system: the script state cannot start, and a Say is done at
    // once; a resumed Say waits for the script state whatever happens.
    EXPECT_FALSE(pBase->StartScriptState(bCString("IS_2_Running_ProcessInfo")));
    // The result true means the command is finished and false means it has to be called again. The
    // second argument tells a first call from a resumed one.
    EXPECT_TRUE(pSay->Execute(RuntimeInfo, false));
    EXPECT_FALSE(pSay->Execute(RuntimeInfo, true));
    EXPECT_FALSE(pSay->Execute(RuntimeInfo, true));
    pInfo->ReleaseReference();
    pSay->ReleaseReference();
    pBase->ReleaseReference();
}

TEST(InfoCommand, TheColumnNamesOfTheLocalisationTable)
{
    std::string strNames;
    for (TSI32 i = 0; i <= gCInfoCommand::ETableLanguageColumn_Count; ++i)
    {
        char const * pcName =
            gCInfoCommand::GetLanguageColumnSuffix(static_cast<gCInfoCommand::ETableLanguageColumn>(i));
        // Appending a null char pointer to a std::string is undefined, so null is turned into a
        // visible marker first.
        strNames += pcName ? pcName : "<none>";
        strNames += "|";
    }
    for (TSI32 i = -1; i <= gCInfoCommand::ETableAppendixColumn_Count; ++i)
    {
        char const * pcName = gCInfoCommand::GetAppendixColumnName(static_cast<gCInfoCommand::ETableAppendixColumn>(i));
        strNames += pcName ? pcName : "<none>";
        strNames += "|";
    }
    EXPECT_EQ(strNames, "_Text|_StageDir|_WaveFile|<none>|<none>|Voice|Role|Info|Info Type|Quest|Order|Serial "
                        "Number|Info Folder|Parent|Owner|<none>|");
}

TEST_F(InfoCommandText, TheStringFormQuotesAnInfoTextAndReadsWordsBackInOrder)
{
    auto * pProbe = NewObject<gCInfoCommandTestProbe>();
    // A quoted text, then the next word: the text and the word.
    pProbe->FromString(bCString("\"Hello\" Q1 "));
    // The words are dealt out to the properties in order: "Hello" goes to m_Text and Q1 to
    // m_strWord. Then the input is used up, so m_iCount and m_enuGesture are not touched.
    EXPECT_EQ(g_Narrow(pProbe->m_Text.GetPlainText()), "Hello");
    EXPECT_FALSE(pProbe->m_Text.GetID().IsEmpty()) << "the text got a key";
    EXPECT_STREQ(pProbe->m_strWord.GetText(), "Q1");
    EXPECT_EQ(pProbe->m_iCount, 0) << "fewer words than properties leave the rest";

    pProbe->m_iCount       = 5;
    pProbe->m_enuGesture   = gEInfoGesture_Me;
    bCString const strLine = pProbe->ToString();
    // Each value is followed by one blank, the last one included, and the enum is written by its
    // name and not its number. The comparison is exact, so dropping the trailing blank would fail
    // here.
    EXPECT_STREQ(strLine.GetText(), "\"Hello\" Q1 5 gEInfoGesture_Me ");

    // The line reads back into a new command as it was written.
    auto * pCopy = NewObject<gCInfoCommandTestProbe>();
    pCopy->FromString(strLine);
    EXPECT_STREQ(pCopy->ToString().GetText(), strLine.GetText());
    EXPECT_STREQ(pCopy->m_strWord.GetText(), "Q1");
    EXPECT_EQ(pCopy->m_iCount, 5);
    EXPECT_EQ(pCopy->m_enuGesture, gEInfoGesture_Me);

    // A word that the property's type does not take leaves it; a blank in
    // a quoted text starts a new word.
    pCopy->FromString(bCString("\"Two words\" x Smile"));
    // The line is cut at blanks into four words: "Two, words", x and Smile. They meet the four
    // properties in order, so the text loses its second half to m_strWord, and the last two words
    // are refused and leave the 5 and gEInfoGesture_Me from the previous read.
    EXPECT_EQ(g_Narrow(pCopy->m_Text.GetPlainText()), "Two");
    EXPECT_STREQ(pCopy->m_strWord.GetText(), "words\"");
    EXPECT_EQ(pCopy->m_iCount, 5) << "\"x\" is no number";
    EXPECT_EQ(pCopy->m_enuGesture, gEInfoGesture_Me) << "\"Smile\" names no gesture";

    // A clone has the same string form and no resolved entities.
    gCInfoCommand * pClone = pProbe->Clone();
    ASSERT_NE(pClone, nullptr);
    EXPECT_TRUE(pClone->IsKindOf(&gCInfoCommandTestProbe::GetThisType()));
    EXPECT_STREQ(pClone->ToString().GetText(), pProbe->ToString().GetText());
    // The clone starts with a single reference that belongs to the caller, so the one release
    // below is what frees it.
    EXPECT_EQ(pClone->GetReferenceCount(), 1u);
    pClone->ReleaseReference();
    pCopy->ReleaseReference();
    pProbe->ReleaseReference();
}

TEST_F(InfoCommandText, SayHasItsOwnStringFormWithLineAndStageDirection)
{
    auto * pSay = NewObject<gCInfoCommandSay>();
    pSay->SetSpeaker(bCString("npc"));
    pSay->AccessText().SetID(bCString("INFO_Line"));
    // The ID is looked up in the fixture's table, where INFO_Line has the text Hi and the stage
    // direction (waves). Unlike the probe's form, this one ends without a trailing blank.
    EXPECT_STREQ(pSay->ToString().GetText(), "npc \"Hi\" \"(waves)\"");
    pSay->AccessText().SetID(bCString(""));
    EXPECT_STREQ(pSay->ToString().GetText(), "npc \"\" \"\"") << "no stage direction: empty quotes";

    // Without quotes only the speaker is read.
    pSay->FromString(bCString("player"));
    EXPECT_STREQ(pSay->GetSpeaker().GetText(), "player");
    EXPECT_TRUE(pSay->GetText().GetID().IsEmpty());
    // Say reads whole quoted parts, so the blanks in "Who are you?" stay in the text. The generic
    // word-by-word reading of the probe would have cut it after "Who".
    pSay->FromString(bCString("Diego \"Who are you?\" \"(angry)\""));
    EXPECT_STREQ(pSay->GetSpeaker().GetText(), "Diego");
    EXPECT_EQ(g_Narrow(pSay->GetText().GetPlainText()), "Who are you?");
    EXPECT_EQ(g_Narrow(pSay->GetText().GetStageDirection()), "(angry)");

    // The by-type accessors reach the Say's properties; a command type
    // without them gets empty values.
    pSay->SetListener(bCString("player"));
    EXPECT_STREQ(pSay->GetEntity1().GetText(), "Diego");
    EXPECT_STREQ(pSay->GetEntity2().GetText(), "player");
    // The cast makes the call go through the base class, which has to find the text from the
    // command's type; the calls above it use Say's own accessor.
    EXPECT_EQ(g_Narrow(static_cast<gCInfoCommand *>(pSay)->GetText().GetPlainText()), "Who are you?");
    // The probe does hold a word and a text property, yet the accessors return empty values: what
    // counts is the command's type, not whether some property could fit.
    auto * pProbe     = NewObject<gCInfoCommandTestProbe>();
    pProbe->m_strWord = "Entity";
    EXPECT_TRUE(pProbe->GetEntity1().IsEmpty());
    EXPECT_TRUE(pProbe->GetEntity2().IsEmpty());
    EXPECT_TRUE(pProbe->GetText().GetID().IsEmpty());

    // Its table key: the text's, generated when the table lacks it.
    bTObjArray<bCString> arrKeys;
    pSay->GetTableKeys(arrKeys);
    ASSERT_EQ(arrKeys.GetCount(), 1);
    EXPECT_STREQ(arrKeys[0].GetText(), pSay->GetText().GetID().GetText());
    auto * pFresh = NewObject<gCInfoCommandSay>();
    pFresh->GetTableKeys(arrKeys);
    // GetTableKeys appends and does not clear the array, so the same array grows from one key to
    // two across both calls.
    ASSERT_EQ(arrKeys.GetCount(), 2);
    EXPECT_FALSE(arrKeys[1].IsEmpty());
    // pFresh was never given an ID. Asking for its table keys created one and stored it in the
    // command, so the call is not a pure read.
    EXPECT_TRUE(pFresh->GetText().ExistsID());
    pFresh->ReleaseReference();
    pProbe->ReleaseReference();
    pSay->ReleaseReference();
}

TEST_F(InfoCommandText, SayTakesTheLastOtherSpeakerWhenInsertedAndChecksSpeakerAndText)
{
    gCInfo * pInfo = NewInfo();
    pInfo->SetOwner(bCString("Diego"));
    // The info creates the command itself and returns its index. The pointers fetched with
    // GetComSeqItem below are borrowed: they are used while pInfo lives and are not released here.
    ASSERT_EQ(pInfo->InsertComSeqItem(gEInfoCommand_Say), 0);
    auto * pFirst = static_cast<gCInfoCommandSay *>(pInfo->GetComSeqItem(0));
    EXPECT_STREQ(pFirst->GetSpeaker().GetText(), "player") << "no other Say";
    pFirst->SetSpeaker(bCString("npc"));
    ASSERT_EQ(pInfo->InsertComSeqItem(bCString("Say")), 1);
    auto * pSecond = static_cast<gCInfoCommandSay *>(pInfo->GetComSeqItem(1));
    EXPECT_STREQ(pSecond->GetSpeaker().GetText(), "npc");
    pSecond->SetSpeaker(bCString("player"));
    ASSERT_EQ(pInfo->InsertComSeqItem(gEInfoCommand_Say), 2);
    EXPECT_STREQ(static_cast<gCInfoCommandSay *>(pInfo->GetComSeqItem(2))->GetSpeaker().GetText(), "player")
        << "the last of npc, player";

    // "OWNER" becomes the owner's name before the check; no template of it.
    pFirst->SetSpeaker(bCString("OWNER"));
    pFirst->AccessText().SetID(bCString("INFO_Line"));
    bCString strMessages;
    // IsValid changes the command it checks: the keyword is replaced by the info's owner, Diego,
    // and stays replaced afterwards. INFO_Line is in the table, so the speaker message is the only
    // one.
    EXPECT_FALSE(pFirst->IsValid(strMessages, *pInfo));
    EXPECT_STREQ(pFirst->GetSpeaker().GetText(), "Diego");
    EXPECT_STREQ(strMessages.GetText(), "Speaker (Diego) doesn't exist for command 'Say'\n");
    pFirst->SetSpeaker(bCString("NPC"));
    pFirst->AccessText().SetID(bCString("INFO_Nothing"));
    // The messages are compared as one whole string, so the text from the previous check has to go
    // before the next call.
    strMessages.Clear();
    EXPECT_FALSE(pFirst->IsValid(strMessages, *pInfo));
    EXPECT_STREQ(strMessages.GetText(), "Text-ID 'INFO_Nothing' for command 'Say' doesn't exist in string table\n");
    pFirst->AccessText().SetID(bCString("INFO_Line"));
    strMessages.Clear();
    EXPECT_TRUE(pFirst->IsValid(strMessages, *pInfo));
    EXPECT_TRUE(strMessages.IsEmpty());

    // A clone copies the properties, not the resolved entities.
    gCInfoCommand * pClone = pFirst->Clone();
    ASSERT_NE(pClone, nullptr);
    EXPECT_STREQ(pClone->ToString().GetText(), pFirst->ToString().GetText());
    gCRuntimeInfo RuntimeInfo;
    EXPECT_EQ(pClone->GetEntityProxy1(RuntimeInfo).GetEntity(), nullptr);
    pClone->ReleaseReference();
    pInfo->ReleaseReference();
}

namespace
{
    std::string Cell(CFXTable const & a_Table, char const * a_pcColumn, char const * a_pcKey)
    {
        TSI32 const     iColumn = a_Table.FindColumnIndex(bCString(a_pcColumn).GetUnicodeText());
        TSI32 const     iRow    = a_Table.FindRowIndex(bCString(a_pcKey).GetUnicodeText());
        bCUnicodeString strValue;
        // The index checks come first, and the short circuit keeps a negative index from reaching
        // LookupValue.
        if (iColumn < 0 || iRow < 0 || !a_Table.LookupValue(iColumn, iRow, strValue))
            return "<none>";
        return g_Narrow(strValue);
    }
} // namespace

TEST_F(InfoCommandText, TheTableUpdateWritesTheAppendixAndNumbersRowsAboveTheLargestSerial)
{
    CFXTable Table;
    Table.AddColumn(bCString("ID").GetUnicodeText());
    TSI32 const iSerial = Table.AddColumn(bCString("Serial Number").GetUnicodeText());
    // 3, 7, an empty cell, and cells that are no 32-bit number.
    struct SRow
    {
        char const * pcKey;
        char const * pcSerial;
    };
    // Only 3, 7 and -40 count as numbers, and the largest is 7. 99999999999 is above the 32-bit
    // limit of 2147483647 and 12x has a letter behind its digits, so neither may raise the next
    // serial number.
    for (SRow const & Row :
         {SRow{"A", "3"}, SRow{"B", "7"}, SRow{"C", ""}, SRow{"D", "99999999999"}, SRow{"E", "12x"}, SRow{"F", "-40"}})
    {
        TSI32 const iRow = Table.InsertKey(bCString(Row.pcKey).GetUnicodeText());
        ASSERT_GE(iRow, 0);
        Table.SetValue(iSerial, iRow, bCString(Row.pcSerial).GetUnicodeText());
    }

    gCInfo * pInfo = NewInfo("Info_Table");
    pInfo->SetOwner(bCString("Trader"));
    pInfo->SetQuest(bCString("Q1"));
    pInfo->SetParent(bCString("Info_Top"));
    // INFO_New has no row yet and B already has one with serial 7, so a single update covers both
    // adding a row and reusing one.
    for (char const * pcKey : {"INFO_New", "B"})
    {
        auto * pProbe = NewObject<gCInfoCommandTestProbe>();
        pProbe->m_Text.SetID(bCString(pcKey));
        pInfo->InsertComSeqItem(pProbe);
        // The info keeps its own reference to an inserted command, so the test gives up its
        // reference at once and the command lives on for UpdateTable.
        pProbe->ReleaseReference();
    }
    bTObjMap<bCString, int> mapUnconfirmed;
    // The key is in lower case although the command's ID is INFO_New; the update still has to find
    // and remove it. The key "other" belongs to no command and must remain.
    mapUnconfirmed.SetAt(bCString("info_new"), 1);
    mapUnconfirmed.SetAt(bCString("other"), 1);
    int iOrder       = 0;
    // With -1 passed in, numbering starts from what the table holds: the largest serial is 7, so
    // INFO_New gets 8 and the count moves on to 9. B keeps its 7 and uses up no number, which
    // leaves 9 at the end.
    int iSerialCount = -1;
    EXPECT_TRUE(pInfo->UpdateTable(Table, mapUnconfirmed, iOrder, iSerialCount));

    EXPECT_EQ(Cell(Table, "Serial Number", "INFO_New"), "8") << "one above 7";
    EXPECT_EQ(Cell(Table, "Serial Number", "B"), "7") << "a numbered row keeps its number";
    EXPECT_EQ(iSerialCount, 9);
    // The order counter is passed by reference and goes up by one per command, new or known:
    // INFO_New takes 0, B takes 1, and 2 is left for a following call.
    EXPECT_EQ(iOrder, 2);
    EXPECT_EQ(Cell(Table, "Order", "INFO_New"), "0");
    EXPECT_EQ(Cell(Table, "Order", "B"), "1");
    EXPECT_EQ(Cell(Table, "Info", "INFO_New"), "Info_Table");
    EXPECT_EQ(Cell(Table, "Info Type", "INFO_New"), "gEInfoType_Info");
    EXPECT_EQ(Cell(Table, "Quest", "INFO_New"), "Q1");
    EXPECT_EQ(Cell(Table, "Parent", "INFO_New"), "Info_Top");
    EXPECT_EQ(Cell(Table, "Owner", "INFO_New"), "Trader");
    EXPECT_EQ(Cell(Table, "Info Folder", "INFO_New"), "#K4:/data/raw/infos/");
    // The language's three columns exist; the wave file needs a speaker
    // template with a voice, which this command has not.
    for (char const * pcColumn : {"English_Text", "English_StageDir", "English_WaveFile"})
        EXPECT_GE(Table.FindColumnIndex(bCString(pcColumn).GetUnicodeText()), 0) << pcColumn;
    EXPECT_EQ(Cell(Table, "English_WaveFile", "INFO_New"), "");
    EXPECT_FALSE(mapUnconfirmed.Contains(bCString("info_new")));
    EXPECT_TRUE(mapUnconfirmed.Contains(bCString("other")));
    pInfo->ReleaseReference();
}

TEST_F(InfoCommandText, ThinkIsMadeByClassNameOnlyUsesTheGenericLineAndChecksAsSayDoes)
{
    gCInfo * pInfo = NewInfo();
    pInfo->SetOwner(bCString("Diego"));
    EXPECT_EQ(pInfo->InsertComSeqItem(gEInfoCommand_Think), -1) << "not creatable by id";
    EXPECT_EQ(pInfo->InsertComSeqItem(bCString("Think")), -1) << "not in the name table";
    // The object is created from its class name by the property system and returned under a
    // general type, so the cast relies on the name matching the class. The reference belongs to
    // the test, which releases it at the end.
    auto * pThink = static_cast<gCInfoCommandThink *>(bCPropertyObjectTypeBase::QueryNewObject("gCInfoCommandThink"));
    ASSERT_NE(pThink, nullptr);
    EXPECT_EQ(pThink->GetCommandType(), gEInfoCommand_Think);
    EXPECT_EQ(pThink->GetCommandTypeForScript(), gEInfoCommand_Think);
    EXPECT_STREQ(pThink->GetCommandName().GetText(), "Think");
    // Think is read and written as speaker, quoted text and gesture. It has no stage direction in
    // this form, and its output ends with a blank, unlike Say's.
    pThink->FromString(bCString("npc \"Hmm\" gEInfoGesture_Secret"));
    EXPECT_STREQ(pThink->GetSpeaker().GetText(), "npc");
    EXPECT_EQ(g_Narrow(pThink->GetText().GetPlainText()), "Hmm");
    EXPECT_EQ(pThink->GetGesture(), gEInfoGesture_Secret);
    EXPECT_STREQ(pThink->ToString().GetText(), "npc \"Hmm\" gEInfoGesture_Secret ");

    // The keyword is written "Owner" here and "OWNER" in the Say test, and both become the owner's
    // name, so the match does not depend on that spelling.
    pThink->SetSpeaker(bCString("Owner"));
    pThink->AccessText().SetID(bCString("INFO_Gone"));
    bCString strMessages;
    // Both faults are present at once. The check does not stop at the first one: the speaker
    // message comes first and the text message is added behind it.
    EXPECT_FALSE(pThink->IsValid(strMessages, *pInfo));
    EXPECT_STREQ(strMessages.GetText(), "Speaker (Diego) doesn't exist for command 'Think'\n"
                                        "Text-ID 'INFO_Gone' for command 'Think' doesn't exist in string table\n");

    gCRuntimeInfo RuntimeInfo;
    EXPECT_TRUE(pThink->Execute(RuntimeInfo, false)) << "no info system: nothing is played";
    EXPECT_FALSE(pThink->Execute(RuntimeInfo, true));
    pThink->ReleaseReference();
    pInfo->ReleaseReference();
}

// The speaker and quest names are declared with their name converters, whose
// text form is the name itself; the speaker's suggests two keywords.
TEST(InfoCommand, SpeakerAndQuestNamesUseTheirNameConvertersAndReadAsPlainText)
{
    using CSaySpeaker   = bTPropertyTypeMember<gCInfoCommandSay, bCString, gCPropertyTypeConverterInfoEntityName>;
    using CThinkSpeaker = bTPropertyTypeMember<gCInfoCommandThink, bCString, gCPropertyTypeConverterInfoEntityName>;
    using CInfoQuest    = bTPropertyTypeMember<gCInfo, bCString, gCPropertyTypeConverterQuestName>;
    bCPropertyTypeBase const * pSay   = gCInfoCommandSay::GetThisType().FindPropertyTemplate(bCString("Speaker"));
    bCPropertyTypeBase const * pThink = gCInfoCommandThink::GetThisType().FindPropertyTemplate(bCString("Speaker"));
    bCPropertyTypeBase const * pQuest = gCInfo::GetThisType().FindPropertyTemplate(bCString("Quest"));
    // The cast succeeds only if the property was declared with exactly this class, value type and
    // converter. A property that was not found is null, stays null through the cast and fails the
    // same check.
    EXPECT_NE(dynamic_cast<CSaySpeaker const *>(pSay), nullptr);
    EXPECT_NE(dynamic_cast<CThinkSpeaker const *>(pThink), nullptr);
    EXPECT_NE(dynamic_cast<CInfoQuest const *>(pQuest), nullptr);
    using CRunQuest     = bTPropertyTypeMember<gCInfoCommandRunQuest, bCString, gCPropertyTypeConverterQuestName>;
    using CSucceedQuest = bTPropertyTypeMember<gCInfoCommandSucceedQuest, bCString, gCPropertyTypeConverterQuestName>;
    // The alias is needed as well as shorter: the preprocessor would split the template's argument
    // list at its commas and hand the macro too many arguments.
    EXPECT_NE(dynamic_cast<CRunQuest const *>(
                  gCInfoCommandRunQuest::GetThisType().FindPropertyTemplate(bCString("QuestName"))),
              nullptr);
    EXPECT_NE(dynamic_cast<CSucceedQuest const *>(
                  gCInfoCommandSucceedQuest::GetThisType().FindPropertyTemplate(bCString("QuestName"))),
              nullptr);

    auto * pCommand = NewObject<gCInfoCommandSay>();
    // The text begins with a suggested keyword and contains a blank. It must come back unchanged,
    // so the converter neither replaces "Owner" nor cuts the name at the blank.
    ASSERT_TRUE(pSay->SetValueFromText(pCommand, bCString("Owner words")));
    EXPECT_STREQ(pCommand->GetSpeaker().GetText(), "Owner words");
    bCString strText;
    ASSERT_TRUE(pSay->GetValueAsText(pCommand, strText));
    EXPECT_STREQ(strText.GetText(), "Owner words");
    pCommand->ReleaseReference();

    EXPECT_STREQ(gCPropertyTypeConverterInfoEntityName::GetChoice(0), "Player");
    EXPECT_STREQ(gCPropertyTypeConverterInfoEntityName::GetChoice(1), "Owner");
    // Null on either side of the valid range lets a caller list the choices by counting up until
    // null comes back.
    EXPECT_EQ(gCPropertyTypeConverterInfoEntityName::GetChoice(2), nullptr);
    EXPECT_EQ(gCPropertyTypeConverterInfoEntityName::GetChoice(-1), nullptr);
}

// The by-type accessors reach the keyword and text properties of any
// command; a type without the property gets a shared value, the keyword
// emptied on every call.
TEST(InfoCommand, TheWritableByTypeAccessorsReachTheCommandsOwnPropertiesOrASharedValue)
{
    auto *          pSay   = NewObject<gCInfoCommandSay>();
    auto *          pHeal  = NewObject<gCInfoCommandHeal>();
    auto *          pRun   = NewObject<gCInfoCommandRunInfo>();
    auto *          pThink = NewObject<gCInfoCommandThink>();
    // Going through a base reference selects the base accessors, which return references into the
    // command. The assignments below therefore write the Say's real properties, as the checks
    // through pSay show.
    gCInfoCommand & Say    = *pSay;
    Say.AccessEntity1()    = "Diego";
    Say.AccessEntity2()    = "player";
    Say.AccessText().SetID(bCString("INFO_Access"));
    EXPECT_STREQ(pSay->GetSpeaker().GetText(), "Diego");
    EXPECT_STREQ(pSay->GetListener().GetText(), "player");
    EXPECT_STREQ(pSay->GetText().GetID().GetText(), "INFO_Access");
    static_cast<gCInfoCommand *>(pHeal)->AccessEntity1() = "npc";
    static_cast<gCInfoCommand *>(pHeal)->AccessEntity2() = "Smith";
    EXPECT_STREQ(pHeal->GetEntity1().GetText(), "npc");
    EXPECT_STREQ(pHeal->GetEntity2().GetText(), "Smith");

    // RunInfo has no keyword, Think no table text of its own here.
    bCString & strShared = pRun->AccessEntity1();
    strShared            = "junk";
    // Both accessors of RunInfo hand out the same object and clear it first, so "junk" is gone and
    // strShared is now empty too. A caller must not keep such a reference across another accessor
    // call.
    EXPECT_STREQ(pRun->AccessEntity2().GetText(), "") << "emptied again";
    EXPECT_EQ(&pRun->AccessEntity1(), &pThink->AccessEntity2()) << "one shared value";
    EXPECT_STREQ(pRun->GetEntity1().GetText(), "");
    // Think can return a text of its own through its class, but the base accessor does not reach
    // it and yields the same shared object as for RunInfo. Writing through it would not change the
    // Think.
    gCInfoLocString & Shared = static_cast<gCInfoCommand *>(pThink)->AccessText();
    EXPECT_EQ(&Shared, &pRun->AccessText());
    EXPECT_EQ(&Say.AccessText(), &pSay->AccessText()) << "Say's own text";
    for (gCInfoCommand * pCommand : {static_cast<gCInfoCommand *>(pSay), static_cast<gCInfoCommand *>(pHeal),
                                     static_cast<gCInfoCommand *>(pRun), static_cast<gCInfoCommand *>(pThink)})
        pCommand->ReleaseReference();
}

// An older document's line, a "Text" of type "eCLocString", is read into
// the text; any other unknown entry is not taken.
TEST(InfoCommand, SayReadsTheOlderStoredFormOfItsLine)
{
    auto * pSay = NewObject<gCInfoCommandSay>();
    pSay->SetSpeaker(bCString("npc"));
    pSay->AccessText().SetID(bCString("INFO_Old_Line"));
    auto * pRead = NewObject<gCInfoCommandSay>();
    // The speaker is compared as well as the text ID, so reading the old entry must not disturb
    // the other properties of the command.
    EXPECT_TRUE(ReadAsOlderLocString(*pSay, *pRead));
    EXPECT_STREQ(pRead->GetText().GetID().GetText(), "INFO_Old_Line");
    EXPECT_STREQ(pRead->GetSpeaker().GetText(), "npc");
    bCMemoryStream Empty;
    // Each call gets one half wrong: first the right name with another type, then the right type
    // with another name. The old form is taken only when both match.
    EXPECT_FALSE(pRead->HandleDeprecatedProperty(bCString("Text"), bCString("bCString"), Empty));
    EXPECT_FALSE(pRead->HandleDeprecatedProperty(bCString("Line"), bCString("eCLocString"), Empty));
    pRead->ReleaseReference();
    pSay->ReleaseReference();
}

// Near enough to see: only two given entities more than the root of 640
// apart are not.
TEST(InfoCommand, SayIsNearAndCanSeeWithinTheSquaredDistance640)
{
    eCDynamicEntity First, Second;
    First.Create();
    Second.Create();
    // Moves an entity along x only and leaves the rotation at identity. With First at the origin,
    // the distance between the two is simply the absolute value of the number passed in.
    auto const Place = [](eCDynamicEntity & a_Entity, TSF32 a_fX)
    {
        bCMatrix matPose            = bCMatrix::GetIdentity();
        matPose.AccessTranslation() = bCVector(a_fX, 0.0f, 0.0f);
        a_Entity.SetWorldMatrix(matPose);
    };
    Place(First, 0.0f);
    struct SCase
    {
        TSF32 m_fApart;
        bool  m_bNear;
    };
    // Squared, the distances are 625, 676, 635.04 and 0, against a limit of 640, so only 26 is too
    // far. The negative value checks that the side does not matter.
    for (SCase const & Case : {SCase{25.0f, true}, SCase{26.0f, false}, SCase{-25.2f, true}, SCase{0.0f, true}})
    {
        Place(Second, Case.m_fApart);
        EXPECT_EQ(gCInfoCommandSay::IsNearAndCanSee(&First, &Second), Case.m_bNear) << Case.m_fApart;
    }
    // With either entity missing there is no distance to measure, and the answer is true, so a
    // caller cannot take true as proof that both exist.
    EXPECT_TRUE(gCInfoCommandSay::IsNearAndCanSee(nullptr, &Second));
    EXPECT_TRUE(gCInfoCommandSay::IsNearAndCanSee(&First, nullptr));
    First.Destroy();
    Second.Destroy();
}
