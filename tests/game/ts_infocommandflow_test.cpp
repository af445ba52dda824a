#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/converters/ts_propertyconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "bedrock/ts_faultcapture.h"
#include "engine/io/physical/ts_locadmin2.h"
#include "engine/ts_loctesting.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infocommandaddlogtext.h"
#include "game/infos/ts_infocommandaddquestactor.h"
#include "game/infos/ts_infocommandend.h"
#include "game/infos/ts_infocommandflow.h"
#include "game/infos/ts_runtimeinfo.h"
#include "ts_infotesting.h"

namespace
{
    // The "info" table with one line in English.
    char const * const g_pcFlowInfoTable = "ID|English_Text|English_StageDir\r\n"
                                           "INFO_Known|Hi|(waves)\r\n";

    class InfoCommandFlowText : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE(g_MountLocSandbox(m_Sandbox, g_LocIni("info"), g_pcFlowInfoTable));
            eCLocAdmin2::GetInstance().SetTextLanguage(bCString("English"), TSFalse, TSTrue);
        }
        void TearDown() override { eCLocAdmin2::Shutdown(); }

        CEngineFileSandbox m_Sandbox;
    };

    gCInfoCommand * FlowCommandByClass(char const * a_pcClass)
    {
        return static_cast<gCInfoCommand *>(bCPropertyObjectTypeBase::QueryNewObject(a_pcClass));
    }
} // namespace

// Without an info system no script state can start: every command of the
// family finishes in its first call and acts on nothing.
TEST(InfoCommandFlow, WithoutAnInfoSystemEveryCommandFinishesAtOnce)
{
    gCRuntimeInfo Loose;
    for (char const * pcClass :
         {"gCInfoCommandAddLogText", "gCInfoCommandAddQuestActor", "gCInfoCommandBack", "gCInfoCommandClearGameEvent",
          "gCInfoCommandCloseQuest", "gCInfoCommandCreateItem", "gCInfoCommandDescription", "gCInfoCommandDestroyItem",
          "gCInfoCommandDoLoot", "gCInfoCommandDoTrade", "gCInfoCommandEnd", "gCInfoCommandEndGame",
          "gCInfoCommandInfoWait", "gCInfoCommandPlayMusic"})
    {
        gCInfoCommand * pCommand = FlowCommandByClass(pcClass);
        ASSERT_NE(pCommand, nullptr) << pcClass;
        EXPECT_TRUE(pCommand->Execute(Loose, false)) << pcClass;
        pCommand->ReleaseReference();
    }
}

// Blanks around a game-event name are trimmed when the property is edited;
// a name that was stored with them (read, not edited) stays as it is.
// Validation wants a name.
TEST(InfoCommandFlow, ClearGameEventTrimsOnlyAnEditedNameAndWantsOne)
{
    gCInfo * pInfo  = NewInfo();
    auto *   pClear = NewObject<gCInfoCommandClearGameEvent>();
    EXPECT_EQ(pClear->GetCommandType(), gEInfoCommand_ClearGameEvent);
    EXPECT_EQ(pClear->GetCommandTypeForScript(), gEInfoCommand_None);
    pClear->SetGameEvent(bCString("  Bridge_Down \t"));
    EXPECT_STREQ(pClear->GetGameEvent().GetText(), "Bridge_Down");
    bCString strMessages;
    EXPECT_TRUE(pClear->IsValid(strMessages, *pInfo));
    pClear->SetGameEvent(bCString("   "));
    EXPECT_TRUE(pClear->GetGameEvent().IsEmpty());
    EXPECT_FALSE(pClear->IsValid(strMessages, *pInfo));
    EXPECT_STREQ(strMessages.GetText(), "Command 'ClearGameEvent' requires a string to be inserted into GameEvent\n");

    // Stored with blanks: written and read back untouched.
    pClear->AccessGameEvent() = " Gate ";
    bCMemoryStream Out;
    pClear->WriteData(Out);
    std::string const strBytes = StreamBytes(Out);
    auto *            pRead    = NewObject<gCInfoCommandClearGameEvent>();
    bCMemoryStream    In;
    In.Write(strBytes.data(), static_cast<TSU32>(strBytes.size()));
    In.Seek(0, bEStreamSeekMode_Begin);
    EXPECT_NE(pRead->ReadData(In), 0);
    EXPECT_STREQ(pRead->GetGameEvent().GetText(), " Gate ");
    pRead->ReleaseReference();
    pClear->ReleaseReference();
    pInfo->ReleaseReference();
}

// Description and AddLogText check their text key; AddLogText wants a quest
// name as well, and reports both faults in one call. Gathering the keys
// gives a text without one a fresh key, kept on the next call.
TEST_F(InfoCommandFlowText, DescriptionAndAddLogTextCheckAndGenerateTheirTextKeys)
{
    gCInfo * pInfo        = NewInfo();
    auto *   pDescription = NewObject<gCInfoCommandDescription>();
    auto *   pLog         = NewObject<gCInfoCommandAddLogText>();
    EXPECT_EQ(pDescription->GetCommandType(), gEInfoCommand_Description);
    EXPECT_EQ(pLog->GetCommandType(), gEInfoCommand_AddLogText);
    EXPECT_EQ(pLog->GetCommandTypeForScript(), gEInfoCommand_None);
    EXPECT_STREQ(pLog->GetCommandName().GetText(), "AddLogText");
    EXPECT_EQ(g_FindInfoCommandByName(bCString("AddLogText")), -1) << "made by its class name only";

    pDescription->AccessText().SetID(bCString("INFO_Gone"));
    pLog->AccessText().SetID(bCString("INFO_Gone"));
    bCString strMessages;
    EXPECT_FALSE(pDescription->IsValid(strMessages, *pInfo));
    EXPECT_STREQ(strMessages.GetText(),
                 "Text-ID 'INFO_Gone' for command 'Description' doesn't exist in string table\n");
    strMessages.Clear();
    EXPECT_FALSE(pLog->IsValid(strMessages, *pInfo));
    EXPECT_STREQ(strMessages.GetText(), "no quest name given.\n"
                                        "Text-ID 'INFO_Gone' for command 'AddLogText' doesn't exist in string table\n");

    pDescription->AccessText().SetID(bCString("INFO_Known"));
    pLog->AccessText().SetID(bCString("INFO_Known"));
    pLog->SetQuestName(bCString("Q_Log"));
    strMessages.Clear();
    EXPECT_TRUE(pDescription->IsValid(strMessages, *pInfo));
    EXPECT_TRUE(pLog->IsValid(strMessages, *pInfo));
    EXPECT_TRUE(strMessages.IsEmpty());

    // The string form is the base's: the quoted text, then the quest name.
    pLog->FromString(bCString("\"Hello\" Q1 "));
    EXPECT_STREQ(pLog->GetQuestName().GetText(), "Q1");

    for (gCInfoCommand * pCommand : {static_cast<gCInfoCommand *>(pDescription), static_cast<gCInfoCommand *>(pLog)})
    {
        pCommand->FromString(bCString(""));
        gCInfoLocString & Text = pCommand == pLog ? pLog->AccessText() : pDescription->AccessText();
        Text.SetID(bCString());
        bTObjArray<bCString> arrKeys;
        pCommand->GetTableKeys(arrKeys);
        ASSERT_EQ(arrKeys.GetCount(), 1);
        EXPECT_FALSE(arrKeys[0].IsEmpty());
        EXPECT_TRUE(Text.ExistsID());
        pCommand->GetTableKeys(arrKeys);
        ASSERT_EQ(arrKeys.GetCount(), 2);
        EXPECT_EQ(arrKeys[1], arrKeys[0]) << "the same key again";
    }
    pLog->ReleaseReference();
    pDescription->ReleaseReference();
    pInfo->ReleaseReference();
}

// In the editor AddLogText's "Text" offers the line's key ("ID") and its
// stage direction in the current language ("Stage Direction"); writing
// either goes through the text: a new key is the property's value, a new
// stage direction the table's cell.
TEST_F(InfoCommandFlowText, AddLogTextOffersTheKeyAndTheStageDirectionOfItsText)
{
    auto * pLog = NewObject<gCInfoCommandAddLogText>();
    pLog->AccessText().SetID(bCString("INFO_Gone"));
    bCPropertyTypeBase const * pTemplate =
        gCInfoCommandAddLogText::GetThisType().FindPropertyTemplate(bCString("Text"));
    ASSERT_NE(pTemplate, nullptr);
    bCPropertyConverterPtr const pText = pTemplate->GetConverter(pLog);
    ASSERT_TRUE(pText.IsValid());
    ASSERT_EQ(pText->GetChildCount(), 2);
    bCPropertyConverterPtr const pID        = pText->GetChild(0);
    bCPropertyConverterPtr const pDirection = pText->GetChild(1);
    ASSERT_TRUE(pID.IsValid() && pDirection.IsValid());
    EXPECT_FALSE(pText->GetChild(2).IsValid());
    EXPECT_STREQ(pID->GetPropertyName().GetText(), "ID");
    EXPECT_STREQ(pDirection->GetPropertyName().GetText(), "Stage Direction");
    EXPECT_TRUE(pID->IsChild());
    EXPECT_EQ(pID->GetParent().GetInstance(), pText.GetInstance());

    bCString strValue;
    EXPECT_TRUE(pID->GetValueAsString(strValue));
    EXPECT_STREQ(strValue.GetText(), "INFO_Gone");
    EXPECT_TRUE(pDirection->GetValueAsString(strValue));
    EXPECT_TRUE(strValue.IsEmpty()) << "no line of that key";

    EXPECT_TRUE(pID->SetValueFromString(bCString("INFO_Known")));
    EXPECT_STREQ(pLog->GetText().GetID().GetText(), "INFO_Known");
    EXPECT_TRUE(pText->GetValueAsString(strValue));
    EXPECT_STREQ(strValue.GetText(), "INFO_Known");
    EXPECT_TRUE(pDirection->GetValueAsString(strValue));
    EXPECT_STREQ(strValue.GetText(), "(waves)");

    EXPECT_TRUE(pDirection->SetValueFromString(bCString("(nods)")));
    EXPECT_STREQ(bCString(pLog->GetText().GetPlainStageDirection()).GetText(), "(nods)");
    EXPECT_STREQ(pLog->GetText().GetID().GetText(), "INFO_Known") << "the key stays";
    EXPECT_STREQ(bCString(pLog->GetText().GetPlainText()).GetText(), "Hi") << "the text stays";
    pLog->ReleaseReference();
}

// An older document's menu text, a "Text" of type "eCLocString", is read
// into the text; the same name under another type is not taken.
TEST(InfoCommandFlow, DescriptionReadsTheOlderStoredFormOfItsText)
{
    auto * pDescription = NewObject<gCInfoCommandDescription>();
    pDescription->AccessText().SetID(bCString("INFO_Old_Choice"));
    bCMemoryStream Out;
    pDescription->WriteData(Out);
    std::string       strBytes = StreamBytes(Out);
    std::string const strNew   = std::string("\x0F\x00", 2) + "gCInfoLocString";
    std::size_t const uAt      = strBytes.find(strNew);
    ASSERT_NE(uAt, std::string::npos);
    strBytes.replace(uAt, strNew.size(), std::string("\x0B\x00", 2) + "eCLocString");

    auto *         pRead = NewObject<gCInfoCommandDescription>();
    bCMemoryStream In;
    In.Write(strBytes.data(), static_cast<TSU32>(strBytes.size()));
    In.Seek(0, bEStreamSeekMode_Begin);
    EXPECT_NE(pRead->ReadData(In), 0);
    EXPECT_FALSE(In.IsFailed());
    EXPECT_STREQ(pRead->GetText().GetID().GetText(), "INFO_Old_Choice");
    bCMemoryStream Empty;
    EXPECT_FALSE(pRead->HandleDeprecatedProperty(bCString("Text"), bCString("bCString"), Empty));
    pRead->ReleaseReference();
    pDescription->ReleaseReference();
}

// A new AddQuestActor (made by its factory) has an actor without a name and
// of type -1: validation reports all three fields in order, and the string
// form shows the placeholders and "invalid". Read back from text, the type
// word is compared with its case.
TEST(InfoCommandFlow, AddQuestActorValidatesAllThreeFieldsAndReadsItsStringForm)
{
    gCInfo * pInfo = NewInfo();
    auto *   pAdd  = NewObject<gCInfoCommandAddQuestActor>();
    EXPECT_EQ(pAdd->GetCommandType(), gEInfoCommand_AddQuestActor);
    EXPECT_EQ(pAdd->GetCommandTypeForScript(), gEInfoCommand_None);
    EXPECT_EQ(pAdd->GetActor().GetActorType().GetValue(), gEQuestActor_None);
    EXPECT_EQ(g_FindInfoCommandByName(bCString("AddQuestActor")), -1) << "made by its class name only";
    bCString strMessages;
    EXPECT_FALSE(pAdd->IsValid(strMessages, *pInfo));
    EXPECT_STREQ(strMessages.GetText(), "no quest name given.\nno actor name given.\nactor type is invalid.");
    EXPECT_STREQ(pAdd->ToString().GetText(), "QUESTNAME ACTORNAME invalid");
    auto * pCopy = static_cast<gCInfoCommandAddQuestActor *>(pAdd->Clone());
    EXPECT_EQ(pCopy->GetActor().GetActorType().GetValue(), gEQuestActor_None) << "a copy keeps the type";
    pCopy->ReleaseReference();

    struct SCase
    {
        char const * pcText;
        char const * pcForm;
    };
    for (SCase const & Case :
         {SCase{"Q_Wolf Smith", "Q_Wolf Smith Client"}, SCase{"Q_Wolf Smith target", "Q_Wolf Smith Client"},
          SCase{"Q_Wolf Smith Target", "Q_Wolf Smith Target"}, SCase{"Q_Wolf Smith invalid", "Q_Wolf Smith Client"},
          SCase{"QUESTNAME ACTORNAME Target", "QUESTNAME ACTORNAME Target"}})
    {
        pAdd->FromString(bCString(Case.pcText));
        EXPECT_STREQ(pAdd->ToString().GetText(), Case.pcForm) << Case.pcText;
    }
    strMessages.Clear();
    EXPECT_FALSE(pAdd->IsValid(strMessages, *pInfo));
    EXPECT_STREQ(strMessages.GetText(), "no quest name given.\nno actor name given.\n") << "placeholders are no names";

    // Inserted into an info, it names the info's quest, an empty one too.
    pAdd->FromString(bCString("Q_Typed Smith Target"));
    pInfo->SetQuest(bCString(""));
    ASSERT_EQ(pInfo->InsertComSeqItem(pAdd), 0);
    EXPECT_TRUE(pAdd->GetQuestName().IsEmpty());
    strMessages.Clear();
    EXPECT_FALSE(pAdd->IsValid(strMessages, *pInfo));
    EXPECT_STREQ(strMessages.GetText(), "no quest name given.\n");
    pAdd->ReleaseReference();
    pInfo->ReleaseReference();
}

// The type -1 of a new command is no slip of construction: a new actor has
// the type -1 whether constructed or made by its factory, though the
// enumeration's default is Client. A new command keeps -1 through its
// binary and XML forms, with no fault report, and so does a command whose
// type was chosen.
TEST(InfoCommandFlow, ANewAddQuestActorKeepsItsTypeThroughEveryForm)
{
    EXPECT_EQ(gCQuestActor().GetActorType().GetValue(), gEQuestActor_None);
    EXPECT_EQ(bTPropertyContainer<gEQuestActor>::GetDefault(), gEQuestActor_Client);
    auto * pActor = NewObject<gCQuestActor>();
    EXPECT_EQ(pActor->GetActorType().GetValue(), gEQuestActor_None);
    bCObjectBase::DiscardObject(pActor);

    FaultCapture Capture;
    for (gEQuestActor enuType : {gEQuestActor_None, gEQuestActor_Target})
    {
        auto * pAdd                           = NewObject<gCInfoCommandAddQuestActor>();
        pAdd->AccessActor().AccessActorType() = enuType;
        pAdd->AccessQuestName()               = "Q_Wolf";

        bCMemoryStream Out;
        pAdd->WriteData(Out);
        std::string const strBytes               = StreamBytes(Out);
        auto *            pBinary                = NewObject<gCInfoCommandAddQuestActor>();
        pBinary->AccessActor().AccessActorType() = gEQuestActor_Client;
        bCMemoryStream In;
        In.Write(strBytes.data(), static_cast<TSU32>(strBytes.size()));
        In.Seek(0, bEStreamSeekMode_Begin);
        EXPECT_NE(pBinary->ReadData(In), 0);
        EXPECT_EQ(pBinary->GetActor().GetActorType().GetValue(), enuType) << "binary";

        bCXMLParserNode Node;
        Node.SetTag(bCString("Command"));
        ASSERT_TRUE(pAdd->Serialize(&Node));
        bCXMLParser Parser;
        ASSERT_TRUE(Parser.Create(bCXMLParser::EEncoding_UTF8));
        std::unique_ptr<bCXMLParserNode> pDocument(Parser.Parse(Node.GetXML(0, TSTrue)));
        ASSERT_NE(pDocument, nullptr);
        auto * pXML                           = NewObject<gCInfoCommandAddQuestActor>();
        pXML->AccessActor().AccessActorType() = gEQuestActor_Client;
        EXPECT_TRUE(pXML->Deserialize(pDocument.get()));
        EXPECT_EQ(pXML->GetActor().GetActorType().GetValue(), enuType) << "XML";
        EXPECT_STREQ(pXML->GetQuestName().GetText(), "Q_Wolf");

        pXML->ReleaseReference();
        pBinary->ReleaseReference();
        pAdd->ReleaseReference();
    }
    EXPECT_EQ(g_strReport, "");
}

// InfoWait carries its time in milliseconds, the largest one too; its
// script type is its own, so the script state runs the wait and completes
// it.
TEST(InfoCommandFlow, InfoWaitAndPlayMusicCarryTheirValues)
{
    auto * pWait = NewObject<gCInfoCommandInfoWait>();
    EXPECT_EQ(pWait->GetTime(), 0u);
    EXPECT_EQ(pWait->GetCommandTypeForScript(), gEInfoCommand_InfoWait);
    pWait->SetTime(0xFFFFFFFFu);
    EXPECT_EQ(pWait->GetTime(), 0xFFFFFFFFu);
    gCRuntimeInfo Loose;
    EXPECT_TRUE(pWait->Execute(Loose, false)) << "no info system: no wait";
    EXPECT_FALSE(pWait->Execute(Loose, true)) << "only the script state completes it";
    auto * pMusic = NewObject<gCInfoCommandPlayMusic>();
    EXPECT_EQ(pMusic->GetCommandTypeForScript(), gEInfoCommand_None);
    pMusic->FromString(bCString("Fight "));
    EXPECT_STREQ(pMusic->GetSituation().GetText(), "Fight");
    pMusic->ReleaseReference();
    pWait->ReleaseReference();
}
