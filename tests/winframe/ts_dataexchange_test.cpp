/*
 * Exercises the exchange that moves values between variables and the controls of a dialog, using
 * windows of the GUI module. An exchange object is built for one direction, false for loading
 * variables into controls and true for saving controls into variables, and the same RKX_DDX
 * functions serve both. The tests go through one edit control, which they fill or read directly to
 * see what the other side did. UpdateData is checked apart, as it makes the dialog's own
 * DoDataExchange run.
 */
#include <string>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "ts_guitesting.h"
#include "winframe/ts_dataexchange.h"
#include "winframe/ts_locstring.h"

namespace
{
    constexpr TSI32 ID_EDIT = 10;

    // A dialog whose DoDataExchange moves one variable of each kind through
    // the edit control.
    class CNumberDialog : public CFXWnd
    {
    public:
        void DoDataExchange(CFXDataExchange * a_pDX) override
        {
            // Counted so that a test can tell that a pass ran once per UpdateData call and not
            // twice or not at all.
            ++m_iExchanges;
            RKX_DDX_Text(a_pDX, ID_EDIT, m_i16Value);
        }
        TSI16 m_i16Value   = 0;
        int   m_iExchanges = 0;
    };
} // namespace

class DataExchangeTest : public CWinframeGuiTest
{
protected:
    // The base fixture goes first because windows need its module and device. The edit is made by
    // the module, not by the framework, so no wrapper is attached to it and the control test can
    // attach its own.
    void SetUp() override
    {
        CWinframeGuiTest::SetUp();
        ASSERT_TRUE(m_Dialog.CreateWnd(u"Static", u"", WS_VISIBLE, Rect(0, 0, 200, 100), nullptr, 1));
        m_pEdit = MakeModuleWindow(m_Dialog.GetSafeHandle(), ID_EDIT, u"Edit");
        ASSERT_NE(m_pEdit, nullptr);
    }

    // The dialog window must go while the module and the framework instance still exist; the base
    // TearDown releases both.
    void TearDown() override
    {
        m_Dialog.DestroyWindow();
        CWinframeGuiTest::TearDown();
    }

    void        SetEditText(char const * a_pcText) { m_pEdit->SetWindowTextA(bCString(a_pcText)); }
    std::string EditText() const
    {
        bCString strText;
        m_pEdit->GetWindowTextA(strText);
        return strText.GetText();
    }

    CNumberDialog m_Dialog;
    IRKGuiWnd2 *  m_pEdit = nullptr;
};

TEST_F(DataExchangeTest, NumbersAreWrittenWithTheirFormat)
{
    CFXDataExchange Load(&m_Dialog, false);
    TSI16           i16 = -5;
    EXPECT_TRUE(RKX_DDX_Text(&Load, ID_EDIT, i16));
    EXPECT_EQ(EditText(), "-5");
    TSU16 u16 = 65535;
    RKX_DDX_Text(&Load, ID_EDIT, u16);
    EXPECT_EQ(EditText(), "65535");
    TSI8 i8 = -128;
    RKX_DDX_Text(&Load, ID_EDIT, i8);
    EXPECT_EQ(EditText(), "-128");
    TSU32 u32 = 4294967295u;
    RKX_DDX_Text(&Load, ID_EDIT, u32);
    EXPECT_EQ(EditText(), "4294967295");
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, so the negated
    // literal would have a wider type.
    TSI32 i32 = -2147483647 - 1;
    RKX_DDX_Text(&Load, ID_EDIT, i32);
    EXPECT_EQ(EditText(), "-2147483648");
}

// A number that does not fit its variable, and a text that is no number,
// leave the variable as it was and answer false: nothing is cut to its low
// bits (70000 into a TSI16 would otherwise be 4464).
TEST_F(DataExchangeTest, SavingReadsNumbersAndLeavesTheVariableAloneWhenTheyDoNotFit)
{
    // The expected value is 64 bits wide so that one table type holds both -32768 and 4294967295.
    struct SCase
    {
        char const * m_pcText;
        bool         m_bTaken;
        TSI64        m_i64Value; // what the variable holds afterwards
    };
    CFXDataExchange Save(&m_Dialog, true);

    // Leading blanks and a plus sign are passed over and scanning stops at the first character
    // that is no digit, so "  +12abc" gives 12. The pairs 32767 and 70000, -32768 and -32769 sit
    // on both sides of the range.
    SCase const arrShort[] = {
        {"70000", false, 99},     {"-5", true, -5},
        {"  +12abc", true, 12},   {"32767", true, 32767},
        {"-32768", true, -32768}, {"-32769", false, 99},
        {"abc", false, 99},       {"", false, 99},
        {"-", false, 99},         {"99999999999999999999999", false, 99},
    };
    for (SCase const & Case : arrShort)
    {
        SetEditText(Case.m_pcText);
        // Set anew for each row: 99 is no row's number, so finding it afterwards shows that the
        // variable was not written.
        TSI16 i16 = 99;
        EXPECT_EQ(RKX_DDX_Text(&Save, ID_EDIT, i16), Case.m_bTaken) << Case.m_pcText;
        EXPECT_EQ(i16, Case.m_i64Value) << Case.m_pcText;
    }

    // For an unsigned variable "-1" is refused, not wrapped round to 4294967295.
    SCase const arrUnsigned[] = {
        {"4294967295", true, 4294967295}, {"4294967296", false, 99}, {"-1", false, 99}, {"7", true, 7}};
    for (SCase const & Case : arrUnsigned)
    {
        SetEditText(Case.m_pcText);
        TSU32 u32 = 99;
        EXPECT_EQ(RKX_DDX_Text(&Save, ID_EDIT, u32), Case.m_bTaken) << Case.m_pcText;
        EXPECT_EQ(u32, Case.m_i64Value) << Case.m_pcText;
    }

    // A minus sign alone is no reason to refuse: "-0" is the number 0, which fits.
    SCase const arrByte[] = {{"255", true, 255}, {"256", false, 99}, {"-0", true, 0}};
    for (SCase const & Case : arrByte)
    {
        SetEditText(Case.m_pcText);
        TSU8 u8 = 99;
        EXPECT_EQ(RKX_DDX_Text(&Save, ID_EDIT, u8), Case.m_bTaken) << Case.m_pcText;
        EXPECT_EQ(u8, Case.m_i64Value) << Case.m_pcText;
    }

    SetEditText("2147483648");
    TSI32 i32 = 99;
    EXPECT_FALSE(RKX_DDX_Text(&Save, ID_EDIT, i32));
    EXPECT_EQ(i32, 99);
    // One below the smallest TSI8; cut to eight bits it would come out as 127.
    SetEditText("-129");
    TSI8 i8 = 9;
    EXPECT_FALSE(RKX_DDX_Text(&Save, ID_EDIT, i8));
    EXPECT_EQ(i8, 9);
}

TEST_F(DataExchangeTest, UpdateDataRunsTheExchangeInBothDirections)
{
    m_Dialog.m_i16Value = 321;
    EXPECT_TRUE(m_Dialog.UpdateData(false));
    EXPECT_EQ(EditText(), "321");
    SetEditText("-42");
    EXPECT_TRUE(m_Dialog.UpdateData(true));
    EXPECT_EQ(m_Dialog.m_i16Value, -42);
    // One run for the loading call and one for the saving call.
    EXPECT_EQ(m_Dialog.m_iExchanges, 2);
}

TEST_F(DataExchangeTest, TextsAndLocalisedStrings)
{
    CFXDataExchange Load(&m_Dialog, false);
    CFXDataExchange Save(&m_Dialog, true);
    bCString        strText("narrow");
    EXPECT_TRUE(RKX_DDX_Text(&Load, ID_EDIT, strText));
    EXPECT_EQ(EditText(), "narrow");
    SetEditText("changed");
    EXPECT_TRUE(RKX_DDX_Text(&Save, ID_EDIT, strText));
    EXPECT_STREQ(strText.GetText(), "changed");

    bCUnicodeString strWide(u"wide");
    RKX_DDX_Text(&Load, ID_EDIT, strWide);
    EXPECT_EQ(EditText(), "wide");

    // A key without text shows as "N/A: " and the key; saving leaves it.
    CFXLocString strLoc(bCString("ui:NoSuchKey"));
    EXPECT_TRUE(RKX_DDX_Text(&Load, ID_EDIT, strLoc));
    EXPECT_EQ(EditText(), "N/A: ui:NoSuchKey");
    SetEditText("typed");
    EXPECT_TRUE(RKX_DDX_Text(&Save, ID_EDIT, strLoc));
    EXPECT_EQ(strLoc.GetKey(), bCUnicodeString(u"ui:NoSuchKey"));
}

// The edit is the one control of the dialog, so 77 finds nothing. Both directions then answer
// false and the variable keeps its 5.
TEST_F(DataExchangeTest, AnIdentifierWithoutControlChangesNothing)
{
    CFXDataExchange Load(&m_Dialog, false);
    CFXDataExchange Save(&m_Dialog, true);
    TSI32           i32 = 5;
    bCString        strText("x");
    EXPECT_FALSE(RKX_DDX_Text(&Save, 77, i32));
    EXPECT_FALSE(RKX_DDX_Text(&Load, 77, strText));
    EXPECT_EQ(i32, 5);

    CFXWnd Control;
    EXPECT_FALSE(RKX_DDX_Control(&Load, 77, Control));
    EXPECT_FALSE(Control.IsWindow());

    // A dialog wrapper without window has no controls at all.
    CFXWnd          NoDialog;
    CFXDataExchange Orphan(&NoDialog, true);
    EXPECT_EQ(Orphan.PrepareCtrl(ID_EDIT), nullptr);
    // The identifier is right here, but the dialog has no window to search; a null exchange object
    // is answered in the same way.
    EXPECT_FALSE(RKX_DDX_Text(&Orphan, ID_EDIT, i32));
    EXPECT_FALSE(RKX_DDX_Text(nullptr, ID_EDIT, i32));
}

TEST_F(DataExchangeTest, ControlExchangeSubclassesOnLoadingAndLeavesAnAttachedWrapperAlone)
{
    CFXDataExchange Load(&m_Dialog, false);
    CFXDataExchange Save(&m_Dialog, true);
    CFXWnd          Control;
    // Saving has nothing to move for a wrapper, so it succeeds without attaching it.
    EXPECT_TRUE(RKX_DDX_Control(&Save, ID_EDIT, Control));
    EXPECT_FALSE(Control.IsWindow());
    EXPECT_TRUE(RKX_DDX_Control(&Load, ID_EDIT, Control));
    EXPECT_EQ(Control.GetSafeHandle(), m_pEdit);
    // The cast gives the address of the interface part of the wrapper, the type in which the
    // window holds its procedure. Equality means that the edit's messages now go to Control.
    EXPECT_EQ(m_pEdit->GetMsgProc(), static_cast<IRKGuiMsgProc2 *>(&Control));
    EXPECT_EQ(CFXWnd::FromHandlePermanent(m_pEdit), &Control);
    // A second loading finds the wrapper attached already and must succeed without subclassing
    // again, as a dialog may load its controls more than once.
    EXPECT_TRUE(RKX_DDX_Control(&Load, ID_EDIT, Control));
    EXPECT_EQ(Control.GetSafeHandle(), m_pEdit);
    // Control is a local and ends before TearDown destroys the dialog, so the pairing is undone
    // while wrapper and edit both exist.
    Control.UnsubclassWindow();
}
