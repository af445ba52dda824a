// The texts of the general confirmation dialog: the caption and the body
// by the kind of question, the subject in place of "xxx", and what a call
// without its arguments or its record gets.

#include <gtest/gtest.h>

#include <string>

#include "Scripts/Script/ts_panelkit.h"
#include "engine/components/gui/resources/window/ts_scripteventargs.h"
#include "script_saga/ts_reactiontesting.h"

namespace
{
    class ConfirmDialog : public CReactionWorld
    {
    protected:
        ConfirmDialog() : CReactionWorld({}) {}

        // The script's result and the text it left on a static's arguments
        // carrying the record.
        static TSI32 Init(char const * a_pcScript, void * a_pRecord, std::string & a_strText)
        {
            eCStaticEventArgs * pArgs = eCStaticEventArgs::Spawn(nullptr, a_pRecord);
            pArgs->SetControlText(bCString("before").GetUnicodeText());
            TSI32 const iResult = CallWith(a_pcScript, None, None, reinterpret_cast<std::intptr_t>(pArgs));
            a_strText           = bCString(pArgs->GetControlText()).GetText();
            pArgs->Release();
            return iResult;
        }
    };
} // namespace

// Without a string table each text shows as its key ("N/A: " and the key),
// so the key chosen is what is seen. A game runs here: a new game, quitting
// and loading warn that its progress is lost.
TEST_F(ConfirmDialog, EachKindHasItsCaptionAndItsTextWithTheSubject)
{
    struct SCase
    {
        TSU32        m_u32Kind;
        char const * m_pcSubject;
        char const * m_pcCaption;
        char const * m_pcText;
    };
    SCase const arrCases[] = {
        {0, "", "N/A: HUD2_NewGame", "N/A: HUD2_Desc_NewGame\n\nN/A: HUD2_Desc_LooseGameProgress"},
        {1, "", "N/A: HUD2_QuitGame", "N/A: HUD2_Desc_QuitGame\n\nN/A: HUD2_Desc_LooseGameProgress"},
        {2, "Slot", "N/A: HUD2_Override", "N/A: HUD2_Desc_Override"},
        {3, "", "N/A: HUD2_Save", "N/A: HUD2_Desc_Save"},
        {4, "", "N/A: HUD2_Load", "N/A: HUD2_Desc_Load\n\nN/A: HUD2_Desc_LooseGameProgress"},
        {5, "", "N/A: HUD2_Delete", "N/A: HUD2_Desc_Delete"},
        {6, "", "N/A: HUD2_Default", "N/A: HUD2_Desc_Default"},
        {7, "Slot", "Unknown", ""},
        {8, "", "N/A: HUD2_ClosePage", "N/A: HUD2_Desc_ClosePage"},
        {0xFFFFFFFF, "", "Unknown", ""},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_u32Kind);
        gSActionAcceptRecord Record;
        Record.m_u32Kind    = Case.m_u32Kind;
        Record.m_strSubject = bCString(Case.m_pcSubject).GetUnicodeText();
        std::string strText;
        EXPECT_EQ(Init("OnInit_ActionAccept_Caption", &Record, strText), 1);
        EXPECT_EQ(strText, Case.m_pcCaption);
        EXPECT_EQ(Init("OnInit_ActionAccept_Text", &Record, strText), 1);
        EXPECT_EQ(strText, Case.m_pcText);
    }
}

// No arguments, arguments of another kind or no record: nothing is written
// and the answer is 0.
TEST_F(ConfirmDialog, ACallWithoutItsArgumentsOrRecordChangesNothing)
{
    std::string strText;
    for (char const * pcScript : {"OnInit_ActionAccept_Caption", "OnInit_ActionAccept_Text"})
    {
        SCOPED_TRACE(pcScript);
        EXPECT_EQ(CallWith(pcScript, None, None, 0), 0);
        EXPECT_EQ(Init(pcScript, nullptr, strText), 0);
        EXPECT_EQ(strText, "before");
        gSActionAcceptRecord  Record;
        eCTrackbarEventArgs * pOther = eCTrackbarEventArgs::Spawn(nullptr, &Record);
        pOther->SetControlText(bCString("before").GetUnicodeText());
        EXPECT_EQ(
            CallWith(pcScript, None, None, reinterpret_cast<std::intptr_t>(static_cast<eCScriptEventArgs *>(pOther))),
            0);
        EXPECT_EQ(std::string(bCString(pOther->GetControlText()).GetText()), "before");
        pOther->Release();
    }
}

// The stack-amount dialog shows the record's caption and range with the
// start value, and the slider writes its position back; without a record
// or on another kind of control nothing is read or written.
TEST_F(ConfirmDialog, TheStackAmountDialogShowsItsRecordAndTakesTheChosenAmount)
{
    gSStackAmountRecord Record;
    Record.m_iMinimum   = 1;
    Record.m_iMaximum   = 10;
    Record.m_iValue     = 10;
    Record.m_strCaption = bCString("How many?").GetUnicodeText();

    std::string strText;
    EXPECT_EQ(Init("Mod_OnInit_StackAmountCaption", &Record, strText), 0);
    EXPECT_EQ(strText, "How many?");
    EXPECT_EQ(Init("Mod_OnInit_StackAmountCaption", nullptr, strText), 0);
    EXPECT_EQ(strText, "before");

    eCTrackbarEventArgs * pSlider = eCTrackbarEventArgs::Spawn(nullptr, &Record);
    auto const            iSlider = reinterpret_cast<std::intptr_t>(static_cast<eCScriptEventArgs *>(pSlider));
    EXPECT_EQ(CallWith("Mod_OnInit_StackAmountSlider", None, None, iSlider), 0);
    EXPECT_EQ(pSlider->GetRangeMin(), 1);
    EXPECT_EQ(pSlider->GetRangeMax(), 10);
    EXPECT_EQ(pSlider->GetPos(), 10);
    pSlider->SetPos(4);
    EXPECT_EQ(CallWith("Mod_OnSelectChange_StackAmountSlider", None, None, iSlider), 0);
    EXPECT_EQ(Record.m_iValue, 4);
    pSlider->Release();

    // A static's arguments are no slider: the record keeps its value.
    eCStaticEventArgs * pStatic = eCStaticEventArgs::Spawn(nullptr, &Record);
    auto const          iStatic = reinterpret_cast<std::intptr_t>(static_cast<eCScriptEventArgs *>(pStatic));
    EXPECT_EQ(CallWith("Mod_OnSelectChange_StackAmountSlider", None, None, iStatic), 0);
    EXPECT_EQ(Record.m_iValue, 4);
    pStatic->Release();
    EXPECT_EQ(CallWith("Mod_OnSelectChange_StackAmountSlider", None, None, 0), 0);
}
