// The editor's entries of an info: its commands, conditions and the two
// "New:" entries, their texts, what typing into them does, their
// sub-properties, equality and the info pointer's drop and removal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infocommandflow.h"
#include "game/infos/ts_infocommandsay.h"
#include "game/infos/ts_infocondition.h"
#include "game/infos/ts_infoconditionplayerknows.h"
#include "game/infos/ts_infoeditrecords.h"
#include "game/infos/ts_infolocstring.h"
#include "ts_gametesting.h"

// A condition with an info text followed by a number.
class gCInfoConditionEditProbe : public gCInfoCondition
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoConditionEditProbe, gCInfoCondition)

public:
    bool IsSatisfied(gCInfo const &) override { return true; }
    bool IsValid(bCString &, gCInfo const &) const override { return true; }

    gCInfoLocString m_Text;
    TSI32           m_iCount = 0;
};

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoConditionEditProbe, gCInfoCondition)
{
    TS_PROPERTY_MEMBER(gCInfoConditionEditProbe, m_Text, "Text", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfoConditionEditProbe, m_iCount, "Count", "", "", bEPropertyType_Default, 0);
}

namespace
{
    // An info with the commands Say and End and one probe condition; the
    // test holds the only reference.
    class InfoEditEntries : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            m_pInfo = static_cast<gCInfo *>(gCInfo::CreateObject());
            ASSERT_EQ(m_pInfo->InsertComSeqItem(gEInfoCommand_Say), 0);
            ASSERT_EQ(m_pInfo->InsertComSeqItem(gEInfoCommand_End), 1);
            m_pCondition = static_cast<gCInfoConditionEditProbe *>(gCInfoConditionEditProbe::CreateObject());
            m_pCondition->m_Text.SetID(bCString("Hello"));
            m_pCondition->m_iCount = 3;
            ASSERT_EQ(m_pInfo->InsertCondSeqItem(m_pCondition), 0);
            m_pCondition->ReleaseReference();
        }
        void TearDown() override
        {
            if (m_pInfo)
                m_pInfo->ReleaseReference();
        }
        bCPropertyConverterPtr Entry(TSI32 a_iIndex) { return m_pInfo->GetNativePropertyAt(a_iIndex); }
        bCPropertyConverterPtr NewCommandEntry() { return Entry(m_pInfo->GetNativePropertyCount() - 2); }
        bCPropertyConverterPtr NewConditionEntry() { return Entry(m_pInfo->GetNativePropertyCount() - 1); }
        std::string            Commands() const
        {
            std::string strNames;
            for (int i = 0; i < m_pInfo->GetComSeqItemCount(); ++i)
                strNames += std::string(i ? " " : "") + m_pInfo->GetComSeqItem(i)->GetCommandName().GetText();
            return strNames;
        }
        static std::string Text(bCPropertyConverterPtr const & a_pEntry)
        {
            bCString strText;
            a_pEntry->GetValueAsString(strText);
            return strText.GetText();
        }

        gCInfo *                   m_pInfo      = nullptr;
        gCInfoConditionEditProbe * m_pCondition = nullptr;
    };
} // namespace

TEST_F(InfoEditEntries, TwoCommandsAndOneConditionGiveFiveEntriesNumberedPerList)
{
    ASSERT_EQ(m_pInfo->GetNativePropertyCount(), 5);
    struct SEntry
    {
        char const * pcName;
        char const * pcCategory;
        char const * pcDescription;
    };
    SEntry const arrExpected[] = {{"01: Say", "Commands", ""},
                                  {"02: End", "Commands", ""},
                                  {"01: EditProbe", "Conditions", ""},
                                  {"New:", "Commands", "Insert a new command"},
                                  {"New:", "Conditions", "Insert a new condition"}};
    for (TSI32 i = 0; i < 5; ++i)
    {
        bCPropertyConverterPtr pEntry = Entry(i);
        ASSERT_TRUE(pEntry) << i;
        bCString strCategory;
        bCString strDescription;
        pEntry->GetPropertyCategory(strCategory);
        pEntry->GetPropertyDescription(strDescription);
        EXPECT_EQ(pEntry->GetPropertyName(), bCString(arrExpected[i].pcName)) << i;
        EXPECT_EQ(strCategory, bCString(arrExpected[i].pcCategory)) << i;
        EXPECT_EQ(strDescription, bCString(arrExpected[i].pcDescription)) << i;
    }
    EXPECT_FALSE(Entry(5));
    EXPECT_FALSE(Entry(-1));
    EXPECT_EQ(Entry(0)->GetValueObject(), m_pInfo->GetComSeqItem(0));
    EXPECT_EQ(Entry(2)->GetValueObject(), static_cast<bCObjectBase *>(m_pCondition));
    EXPECT_EQ(NewCommandEntry()->GetValueObject(), nullptr);
    EXPECT_EQ(Text(NewCommandEntry()), "");
    EXPECT_EQ(NewCommandEntry()->GetChildCount(), 0);

    // The info's own sub-properties: its named properties, then the entries.
    bCPropertyConverterPtr pInfoView = g_NewInfoPointerConverter(m_pInfo);
    EXPECT_EQ(Text(pInfoView), "gCInfo");
    TSI32 const iChildren = pInfoView->GetChildCount();
    ASSERT_GT(iChildren, 5);
    EXPECT_EQ(pInfoView->GetChild(iChildren - 5)->GetPropertyName(), bCString("01: Say"));
    EXPECT_FALSE(pInfoView->SetValueFromString(bCString("gCInfo")));
}

// A command entry shows and reads the command's line and opens "Index"
// first, then the command's properties; two entries are equal by text.
TEST_F(InfoEditEntries, ACommandEntryIsTheCommandsLineAndOpensItsIndexFirst)
{
    auto *                 pSay   = static_cast<gCInfoCommandSay *>(m_pInfo->GetComSeqItem(0));
    bCPropertyConverterPtr pEntry = Entry(0);
    EXPECT_TRUE(pEntry->SetValueFromString(bCString("npc \"Hello there\" \"\"")));
    EXPECT_EQ(pSay->GetSpeaker(), bCString("npc"));
    EXPECT_EQ(Text(pEntry), std::string(pSay->ToString().GetText()));
    ASSERT_EQ(pEntry->GetChildCount(), 5) << "Index and the four properties of Say";
    EXPECT_EQ(pEntry->GetChild(0)->GetPropertyName(), bCString("Index"));
    EXPECT_EQ(Text(pEntry->GetChild(0)), "1");
    EXPECT_EQ(pEntry->GetChild(1)->GetPropertyName(), bCString("Speaker"));
    EXPECT_EQ(pEntry->GetChild(4)->GetPropertyName(), bCString("Gesture"));

    EXPECT_TRUE(Entry(0)->IsValueEqual(*Entry(0)));
    EXPECT_FALSE(Entry(0)->IsValueEqual(*Entry(1)));
    EXPECT_FALSE(NewCommandEntry()->IsValueEqual(*NewCommandEntry()));

    // The owner is the info; the "New:" entries have none.
    bCPropertyConverterPtr pOwner = g_GetInfoEditEntryOwner(*pEntry);
    ASSERT_TRUE(pOwner);
    EXPECT_TRUE(pOwner->GetPropertyName().IsEmpty());
    EXPECT_EQ(pOwner->GetValueObject(), static_cast<bCObjectBase *>(m_pInfo));
    EXPECT_FALSE(g_GetInfoEditEntryOwner(*NewCommandEntry()));
}

// The condition's text: its info text quoted with no blank after it, the
// number with one; a condition entry takes no text.
TEST_F(InfoEditEntries, AConditionEntryShowsItsValuesAndRefusesText)
{
    bCPropertyConverterPtr pEntry = Entry(2);
    EXPECT_EQ(Text(pEntry), "\"Hello\"3 ");
    EXPECT_FALSE(pEntry->SetValueFromString(bCString("\"Bye\"4 ")));
    EXPECT_EQ(m_pCondition->m_iCount, 3);
    EXPECT_EQ(pEntry->GetChildCount(), 2);
    EXPECT_EQ(pEntry->GetChild(1)->GetPropertyName(), bCString("Count"));
    EXPECT_TRUE(pEntry->IsValueEqual(*Entry(2)));
}

// "New:" of the commands: the first word picks, among the names beginning
// with it (case ignored), the one that sorts first; the rest of the line
// fills the new command. Anything else changes nothing; all report success.
TEST_F(InfoEditEntries, TheNewCommandEntryPicksTheFirstNameTheWordBegins)
{
    struct SCase
    {
        char const * pcText;
        char const * pcCommands;
    };
    for (SCase const & Case :
         {SCase{"say", "Say End Say"}, SCase{"SAYSVM", "Say End SaySVM"}, SCase{"Zzz_no_command", "Say End"},
          SCase{"", "Say End"}, SCase{" say", "Say End"}, SCase{"\"\x01\xff", "Say End"}})
    {
        m_pInfo->SetComSeqItemCount(2);
        EXPECT_TRUE(NewCommandEntry()->SetValueFromString(bCString(Case.pcText))) << Case.pcText;
        EXPECT_EQ(Commands(), Case.pcCommands) << Case.pcText;
    }
    m_pInfo->SetComSeqItemCount(2);
    EXPECT_TRUE(NewCommandEntry()->SetValueFromString(bCString("Say  w1 w2  ")));
    ASSERT_EQ(Commands(), "Say End Say");
    auto * pSay = static_cast<gCInfoCommandSay *>(m_pInfo->GetComSeqItem(2));
    EXPECT_EQ(pSay->GetSpeaker(), bCString("w1")) << "\"w1 w2\" read as the Say's line";
    EXPECT_EQ(pSay->GetReferenceCount(), 1u) << "the info holds the only reference";

    bTObjArray<bCString> arrChoices;
    gCNewInfoCommandPropertyConverter::GetChoices(arrChoices);
    EXPECT_GE(arrChoices.Find(bCString("Say")), 0);
    EXPECT_GE(arrChoices.Find(bCString("PickPocket")), 0);
    EXPECT_LT(arrChoices.Find(bCString("")), 0) << "not the base";
}

// "New:" of the conditions: an exact name (case ignored) appends the
// condition, a prefix does nothing.
TEST_F(InfoEditEntries, TheNewConditionEntryTakesOnlyAWholeName)
{
    for (char const * pcText : {"Player", "PlayerKnowsX", ""})
    {
        EXPECT_TRUE(NewConditionEntry()->SetValueFromString(bCString(pcText)));
        EXPECT_EQ(m_pInfo->GetCondSeqItemCount(), 1) << pcText;
    }
    EXPECT_TRUE(NewConditionEntry()->SetValueFromString(bCString("playerknows")));
    ASSERT_EQ(m_pInfo->GetCondSeqItemCount(), 2);
    EXPECT_TRUE(m_pInfo->GetCondSeqItem(1)->IsKindOf(&gCInfoConditionPlayerKnows::GetThisType()));
    bTObjArray<bCString> arrChoices;
    gCNewInfoConditionPropertyConverter::GetChoices(arrChoices);
    EXPECT_GE(arrChoices.Find(bCString("PlayerKnows")), 0);
}

// "Index": a 1-based position read as "%i" reads it, clamped to the list;
// the same position or no number is refused. Numbers beyond 32 bits
// saturate before the clamping; a position outside the list counts as a
// move even where the clamping keeps the command in place.
TEST_F(InfoEditEntries, TheIndexEntryMovesTheCommandWithinTheList)
{
    ASSERT_EQ(m_pInfo->InsertComSeqItem(gEInfoCommand_Back), 2);
    gCInfoCommand * pEnd = m_pInfo->GetComSeqItem(1);
    struct SCase
    {
        char const * pcText;
        bool         bMoved;
        char const * pcCommands;
    };
    for (SCase const & Case :
         {SCase{"2", false, "Say End Back"}, SCase{"1", true, "End Say Back"}, SCase{"99", true, "Say Back End"},
          SCase{"0", true, "End Say Back"}, SCase{"3", true, "Say Back End"}, SCase{"-5", true, "End Say Back"},
          SCase{" +3xyz", true, "Say Back End"}, SCase{"0x2", true, "Say End Back"},
          SCase{"99999999999999999999", true, "Say Back End"}, SCase{"-99999999999999999999", true, "End Say Back"},
          SCase{"-2147483648", true, "End Say Back"}, SCase{"two", false, "End Say Back"},
          SCase{"", false, "End Say Back"}, SCase{"-", false, "End Say Back"}})
    {
        int const              iAt    = m_pInfo->GetComSeqItemIndex(pEnd);
        bCPropertyConverterPtr pIndex = Entry(iAt)->GetChild(0);
        EXPECT_EQ(Text(pIndex), std::to_string(iAt + 1));
        EXPECT_EQ(pIndex->SetValueFromString(bCString(Case.pcText)) != 0, Case.bMoved) << Case.pcText;
        EXPECT_EQ(Commands(), Case.pcCommands) << Case.pcText;
    }
}

// The info pointer takes a dropped command or condition into its list and
// gives it back; anything else, or what it does not hold, is refused.
TEST_F(InfoEditEntries, TheInfoPointerTakesDroppedCommandsAndConditions)
{
    bCPropertyConverterPtr pInfoView = g_NewInfoPointerConverter(m_pInfo);
    auto *                 pBack     = static_cast<gCInfoCommandBack *>(gCInfoCommandBack::CreateObject());
    auto * pKnows = static_cast<gCInfoConditionPlayerKnows *>(gCInfoConditionPlayerKnows::CreateObject());
    bCPropertyConverterPtr pBackView = g_NewInfoPointerConverter(nullptr);
    // A command's and a condition's converter: an entry of another info.
    gCInfo * pOther = static_cast<gCInfo *>(gCInfo::CreateObject());
    pOther->InsertComSeqItem(pBack);
    pOther->InsertCondSeqItem(pKnows);
    bCPropertyConverterPtr pCommandView   = pOther->GetNativePropertyAt(0);
    bCPropertyConverterPtr pConditionView = pOther->GetNativePropertyAt(1);

    EXPECT_FALSE(pInfoView->RemoveElement(pCommandView.GetInstance())) << "not held";
    EXPECT_TRUE(pInfoView->AddElement(pCommandView.GetInstance()));
    EXPECT_TRUE(pInfoView->AddElement(pConditionView.GetInstance()));
    EXPECT_EQ(Commands(), "Say End Back");
    EXPECT_EQ(m_pInfo->GetCondSeqItem(1), static_cast<gCInfoCondition *>(pKnows));
    EXPECT_FALSE(pInfoView->AddElement(pBackView.GetInstance())) << "a null info is neither";
    EXPECT_FALSE(pInfoView->AddElement(pInfoView.GetInstance())) << "an info is neither";
    EXPECT_FALSE(pInfoView->AddElement(nullptr));
    EXPECT_TRUE(pInfoView->RemoveElement(pCommandView.GetInstance()));
    EXPECT_TRUE(pInfoView->RemoveElement(pConditionView.GetInstance()));
    EXPECT_EQ(Commands(), "Say End");
    EXPECT_EQ(m_pInfo->GetCondSeqItemCount(), 1);

    EXPECT_TRUE(pInfoView->IsValueEqual(*g_NewInfoPointerConverter(pOther))) << "same class";
    EXPECT_FALSE(pInfoView->IsValueEqual(*pBackView));
    EXPECT_TRUE(pBackView->IsValueEqual(*g_NewInfoPointerConverter(nullptr)));
    EXPECT_FALSE(Entry(0)->AddElement(pCommandView.GetInstance())) << "the entries take nothing";
    pBack->ReleaseReference();
    pKnows->ReleaseReference();
    pOther->ReleaseReference();
}
