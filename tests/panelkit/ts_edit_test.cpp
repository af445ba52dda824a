// The edit control against the recording device: 8 pixels per character,
// one cluster per code point, the character under x for a click.

#include "panelkit/ts_edit.h"

#include "bedrock/math/ts_rect.h"
#include "panelkit/ts_element.h"
#include "platform/wintypes/ts_wincontrols.h"
#include "ts_guitestsupport.h"

namespace
{
    constexpr char16_t s_cHigh = 0xD83D;
    constexpr char16_t s_cLow  = 0xDE00;

    class EditTest : public CGuiTest
    {
    protected:
        // A parent at the screen's origin and an edit at its origin, so that
        // client, window and screen coordinates agree.
        void MakeEdit(TSI32 a_iWidth = 400, TSWChar const * a_pText = u"")
        {
            m_pParent = Make("p", nullptr, 0, 0, 600, 100);
            ASSERT_NE(m_pParent, nullptr);
            m_pWnd = m_pModule->CreateWindowExW(m_pLog.get(), 0, u"Edit", a_pText, WS_CHILD | WS_VISIBLE, 0, 0,
                                                a_iWidth, 20, m_pParent, 7, nullptr, 0);
            ASSERT_NE(m_pWnd, nullptr);
            m_pLog->SetName(m_pWnd, "edit");
            m_pEdit = static_cast<CRKEdit *>(Impl(m_pWnd));
        }

        void SetText(std::u16string const & a_strText)
        {
            m_pWnd->SetWindowTextW(bCUnicodeString(a_strText.c_str(), static_cast<TSI32>(a_strText.size())));
        }

        std::u16string Text() const
        {
            bCUnicodeString strText;
            m_pWnd->GetWindowTextW(strText);
            return std::u16string(strText.GetText(), static_cast<std::size_t>(strText.GetLength()));
        }

        void Key(TSU32 a_u32Key, bool a_bShift = false, bool a_bControl = false)
        {
            m_Services.SetKeyDown(VK_SHIFT, a_bShift);
            m_Services.SetKeyDown(VK_CONTROL, a_bControl);
            m_pWnd->SendMessageW(WM_KEYDOWN, a_u32Key, 0);
            m_Services.SetKeyDown(VK_SHIFT, false);
            m_Services.SetKeyDown(VK_CONTROL, false);
        }

        void Type(std::u16string const & a_strText)
        {
            for (char16_t c : a_strText)
                m_pWnd->SendMessageW(WM_CHAR, c, 0);
        }

        void Select(std::intptr_t a_iAnchor, std::intptr_t a_iCaret)
        {
            m_pWnd->SendMessageW(EM_SETSEL, static_cast<WPARAM>(a_iAnchor), a_iCaret);
        }

        // Caret and anchor.
        std::pair<TSI32, TSI32> State() const { return {m_pEdit->GetCaret(), m_pEdit->GetAnchor()}; }

        void Click(TSU32 a_u32Message, TSI32 a_iX, WPARAM a_wParam = MK_LBUTTON)
        {
            m_pWnd->SendMessageW(a_u32Message, a_wParam, MAKELPARAM(a_iX, 5));
        }

        IRKGuiWnd2 * m_pParent = nullptr;
        IRKGuiWnd2 * m_pWnd    = nullptr;
        CRKEdit *    m_pEdit   = nullptr;
    };
} // namespace

TEST_F(EditTest, EmptyEditStaysAtZeroAndTypingStartsTheText)
{
    MakeEdit();
    for (TSU32 u32Key : {VK_TAB, VK_HOME, VK_END, VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_DELETE})
    {
        Key(u32Key);
        EXPECT_EQ(State(), (std::pair<TSI32, TSI32>{0, 0})) << u32Key;
    }
    Type(u"\b");
    EXPECT_EQ(State(), (std::pair<TSI32, TSI32>{0, 0}));
    EXPECT_EQ(Text(), u"");
    EXPECT_EQ(m_pEdit->GetFirstVisible(), 0);
    Type(u"a");
    EXPECT_EQ(Text(), u"a");
    EXPECT_EQ(State(), (std::pair<TSI32, TSI32>{1, 1}));
    // A key the edit does not know goes on to the window base.
    EXPECT_EQ(m_pWnd->SendMessageW(WM_KEYDOWN, VK_F4, 0), -1);
    EXPECT_EQ(m_pWnd->SendMessageW(WM_KEYDOWN, VK_LEFT, 0), 0);
}

TEST_F(EditTest, TypingDeletingAndBackspaceFollowTheSelection)
{
    MakeEdit();
    SetText(u"hello world");
    Select(0, 5);
    Type(u"X");
    EXPECT_EQ(Text(), u"X world");
    EXPECT_EQ(State(), (std::pair<TSI32, TSI32>{1, 1}));

    // Backspace removes a selection, or the character before the caret.
    Select(7, 2);
    Type(u"\b");
    EXPECT_EQ(Text(), u"X ");
    EXPECT_EQ(State(), (std::pair<TSI32, TSI32>{2, 2}));
    Type(u"\b");
    EXPECT_EQ(Text(), u"X");
    EXPECT_EQ(State(), (std::pair<TSI32, TSI32>{1, 1}));

    // Delete removes the character at the caret and stays; nothing at the end.
    SetText(u"abc");
    Key(VK_HOME);
    Key(VK_DELETE);
    EXPECT_EQ(Text(), u"bc");
    EXPECT_EQ(State(), (std::pair<TSI32, TSI32>{0, 0}));
    Key(VK_END);
    Key(VK_DELETE);
    EXPECT_EQ(Text(), u"bc");
    Key(VK_HOME, true);
    EXPECT_EQ(State(), (std::pair<TSI32, TSI32>{0, 2}));
    Key(VK_DELETE);
    EXPECT_EQ(Text(), u"");

    // Tab selects everything, caret at the end.
    SetText(u"abc");
    Key(VK_TAB);
    EXPECT_EQ(State(), (std::pair<TSI32, TSI32>{3, 0}));
}

TEST_F(EditTest, ControlCharactersZeroAndDelNeverEnterTheText)
{
    MakeEdit();
    SetText(u"ab");
    m_pLog->Clear();
    for (TSU32 u32Char = 0; u32Char < 0x20; ++u32Char)
        if (u32Char != VK_BACK)
        {
            EXPECT_EQ(m_pWnd->SendMessageW(WM_CHAR, u32Char, 0), -1) << u32Char;
        }
    m_pWnd->SendMessageW(WM_CHAR, 0x7F, 0);
    // Only the low 16 bits are the character.
    m_pWnd->SendMessageW(WM_CHAR, 0x10000, 0);
    EXPECT_EQ(Text(), u"ab");
    EXPECT_EQ(State(), (std::pair<TSI32, TSI32>{2, 2}));
    EXPECT_TRUE(m_pLog->Of(WM_COMMAND).empty());
    Type(u" !");
    EXPECT_EQ(Text(), u"ab !");
}

TEST_F(EditTest, EnterReportsOnceToTheParentAndChangesNothing)
{
    MakeEdit();
    SetText(u"name");
    m_pLog->Clear();
    EXPECT_EQ(m_pWnd->SendMessageW(WM_KEYDOWN, VK_RETURN, 0), 0);
    std::vector<SLoggedMessage> arrCommands = m_pLog->Of(WM_COMMAND);
    // The parent's default procedure hands the command back to the edit.
    ASSERT_EQ(m_pLog->Trace({WM_COMMAND}), (std::vector<std::string>{"p:0x111", "edit:0x111"}));
    EXPECT_EQ(arrCommands[0].m_wParam, MAKEWPARAM(7, EN_CHANGE));
    EXPECT_EQ(arrCommands[0].m_lParam, AsParam(m_pWnd));
    EXPECT_EQ(Text(), u"name");
    // Typing and setting the text report nothing.
    m_pLog->Clear();
    Type(u"x");
    SetText(u"other");
    EXPECT_TRUE(m_pLog->Of(WM_COMMAND).empty());
}

TEST_F(EditTest, SelectionMessagesClampAndPackTheirEnds)
{
    MakeEdit();
    SetText(u"hello");
    struct SCase
    {
        std::intptr_t m_iAnchor;
        std::intptr_t m_iCaret;
        TSI32         m_iWantAnchor;
        TSI32         m_iWantCaret;
    };
    for (SCase const & Case : {
             SCase{2, 5, 2, 5},
             SCase{5, 2, 5, 2},
             SCase{0, -1, 0, 0},
             SCase{-1, 0x7FFFFFFF, 0, 5},
             SCase{0xFFFFFFFF, 3, 0, 3}, // -1 of a 32-bit word
             SCase{INTPTR_MIN, INTPTR_MAX, 0, 0},
         })
    {
        Select(Case.m_iAnchor, Case.m_iCaret);
        EXPECT_EQ(State(), (std::pair<TSI32, TSI32>{Case.m_iWantCaret, Case.m_iWantAnchor})) << Case.m_iAnchor;
        LRESULT lSel = m_pWnd->SendMessageW(EM_GETSEL, 0, 0);
        EXPECT_EQ(lSel, static_cast<LRESULT>(MAKEWPARAM(std::min(Case.m_iWantAnchor, Case.m_iWantCaret),
                                                        std::max(Case.m_iWantAnchor, Case.m_iWantCaret))));
    }

    // Ends beyond 16 bits are cut to 16 bits, and the word is never the -1
    // of an unhandled message.
    SetText(std::u16string(70000, u'x'));
    Select(65535, 65535);
    EXPECT_EQ(m_pWnd->SendMessageW(EM_GETSEL, 0, 0), LRESULT(0xFFFFFFFF));
    Select(0, 70000);
    EXPECT_EQ(m_pWnd->SendMessageW(EM_GETSEL, 0, 0), LRESULT(70000 & 0xFFFF) << 16);
}

TEST_F(EditTest, WordMovesStopAtSpacesAndShiftExtends)
{
    MakeEdit();
    SetText(u"one two three");
    Select(8, 8);
    Key(VK_LEFT, false, true);
    EXPECT_EQ(State(), (std::pair<TSI32, TSI32>{4, 4}));
    Select(0, 0);
    Key(VK_RIGHT, false, true);
    EXPECT_EQ(State(), (std::pair<TSI32, TSI32>{4, 4}));
    Select(8, 8);
    Key(VK_DOWN, false, true);
    EXPECT_EQ(State(), (std::pair<TSI32, TSI32>{13, 13}));
    Key(VK_UP, true, true);
    EXPECT_EQ(State(), (std::pair<TSI32, TSI32>{8, 13}));
    Key(VK_LEFT, true);
    EXPECT_EQ(State(), (std::pair<TSI32, TSI32>{7, 13}));
    Key(VK_END, true);
    EXPECT_EQ(State(), (std::pair<TSI32, TSI32>{13, 13}));
    Key(VK_HOME);
    EXPECT_EQ(State(), (std::pair<TSI32, TSI32>{0, 0}));
    Key(VK_END, true);
    EXPECT_EQ(State(), (std::pair<TSI32, TSI32>{13, 0}));
}

TEST_F(EditTest, ClicksPlaceTheCaretDragsSelectAndDoubleClicksTakeTheWord)
{
    MakeEdit(400);
    SetText(u"one two three");
    // The character under the pointer; the two-pixel margins jump to the
    // ends of the text.
    struct SCase
    {
        TSI32 m_iX;
        TSI32 m_iCaret;
    };
    for (SCase const & Case : {SCase{40, 5}, {47, 5}, {3, 0}, {2, 0}, {-30, 0}, {397, 13}, {398, 13}, {300, 13}})
    {
        Click(WM_LBUTTONDOWN, Case.m_iX);
        EXPECT_EQ(State(), (std::pair<TSI32, TSI32>{Case.m_iCaret, Case.m_iCaret})) << Case.m_iX;
    }
    // Mouse messages go on to the window base.
    EXPECT_EQ(m_pWnd->SendMessageW(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 5)), -1);
    Click(WM_MOUSEMOVE, 80);
    EXPECT_EQ(State(), (std::pair<TSI32, TSI32>{10, 5}));
    // Only the left button alone drags.
    Click(WM_MOUSEMOVE, 16, MK_LBUTTON | MK_SHIFT);
    Click(WM_MOUSEMOVE, 16, 0);
    EXPECT_EQ(State(), (std::pair<TSI32, TSI32>{10, 5}));

    Click(WM_LBUTTONDOWN, 40);
    Click(WM_LBUTTONDBLCLK, 40);
    EXPECT_EQ(State(), (std::pair<TSI32, TSI32>{8, 4}));
    // At a word start the word is the one that starts there.
    Select(4, 4);
    Click(WM_LBUTTONDBLCLK, 40);
    EXPECT_EQ(State(), (std::pair<TSI32, TSI32>{8, 4}));
    Select(9, 9);
    Click(WM_LBUTTONDBLCLK, 40);
    EXPECT_EQ(State(), (std::pair<TSI32, TSI32>{13, 8}));
}

TEST_F(EditTest, TheViewJumpsRightInStepsOfFiveAndBackToTheCaret)
{
    MakeEdit(80); // ten characters
    SetText(u"abcdefghijklmnopqrstuvwxyz0123");
    // The caret at the end of a new text is scrolled into view.
    EXPECT_EQ(State(), (std::pair<TSI32, TSI32>{30, 30}));
    EXPECT_EQ(m_pEdit->GetFirstVisible(), 25);
    Key(VK_HOME);
    EXPECT_EQ(m_pEdit->GetFirstVisible(), 0);
    Select(23, 23);
    EXPECT_EQ(m_pEdit->GetFirstVisible(), 15);
    Select(20, 20);
    EXPECT_EQ(m_pEdit->GetFirstVisible(), 15);
    Select(12, 12);
    EXPECT_EQ(m_pEdit->GetFirstVisible(), 12);
    // Margin clicks go to the ends of the whole text, not of the view.
    Click(WM_LBUTTONDOWN, 1);
    EXPECT_EQ(State(), (std::pair<TSI32, TSI32>{0, 0}));
    EXPECT_EQ(m_pEdit->GetFirstVisible(), 0);
    Click(WM_LBUTTONDOWN, 79);
    EXPECT_EQ(State(), (std::pair<TSI32, TSI32>{30, 30}));

    // A short text in a narrow edit never scrolls past its end.
    m_pWnd->MoveWindow(0, 0, 10, 20);
    SetText(u"abc");
    EXPECT_EQ(m_pEdit->GetFirstVisible(), 3);
}

TEST_F(EditTest, SurrogatePairsMoveAndDeleteAsOneCharacter)
{
    MakeEdit();
    std::u16string strText = {u'a', s_cHigh, s_cLow, u'b'};
    SetText(strText);
    Key(VK_LEFT);
    EXPECT_EQ(State(), (std::pair<TSI32, TSI32>{3, 3}));
    Key(VK_LEFT);
    EXPECT_EQ(State(), (std::pair<TSI32, TSI32>{1, 1}));
    Key(VK_RIGHT, true);
    EXPECT_EQ(State(), (std::pair<TSI32, TSI32>{3, 1}));
    // No position between the halves: it moves to the pair's start.
    Select(2, 2);
    EXPECT_EQ(State(), (std::pair<TSI32, TSI32>{1, 1}));
    Click(WM_LBUTTONDOWN, 12);
    EXPECT_EQ(State(), (std::pair<TSI32, TSI32>{1, 1}));
    Key(VK_DELETE);
    EXPECT_EQ(Text(), u"ab");

    SetText(strText);
    Select(3, 3);
    Type(u"\b");
    EXPECT_EQ(Text(), u"ab");
    EXPECT_EQ(State(), (std::pair<TSI32, TSI32>{1, 1}));
    // A pair typed as its two halves.
    Type(std::u16string{s_cHigh, s_cLow});
    EXPECT_EQ(Text(), strText);
    EXPECT_EQ(State(), (std::pair<TSI32, TSI32>{3, 3}));

    // A lone half left by a host is one character too.
    SetText(std::u16string{u'x', s_cLow, u'y'});
    Key(VK_LEFT);
    Key(VK_LEFT);
    EXPECT_EQ(State(), (std::pair<TSI32, TSI32>{1, 1}));
}

TEST_F(EditTest, WindowTextIsTheBufferAlsoAtCreation)
{
    MakeEdit(400, u"hello");
    EXPECT_EQ(Text(), u"hello");
    EXPECT_EQ(State(), (std::pair<TSI32, TSI32>{5, 5}));
    EXPECT_EQ(m_pEdit->GetFirstVisible(), 0);
    IRKGuiWnd2 * pCopy = m_pWnd->Duplicate(0);
    ASSERT_NE(pCopy, nullptr);
    bCUnicodeString strCopy;
    pCopy->GetWindowTextW(strCopy);
    EXPECT_EQ(std::u16string(strCopy.GetText()), u"hello");
    m_pModule->DestroyWnd(pCopy);

    // The 8-bit forms convert byte for byte.
    m_pWnd->SetWindowTextA(bCString("caf\xE9"));
    EXPECT_EQ(Text(), u"caf\u00E9");
    EXPECT_EQ(State(), (std::pair<TSI32, TSI32>{4, 4}));
    bCString strNarrow;
    m_pWnd->GetWindowTextA(strNarrow);
    EXPECT_STREQ(strNarrow.GetText(), "caf\xE9");
}

TEST_F(EditTest, PaintingDrawsTheCaretOrTheSelectionBandsFromOneShaping)
{
    MakeEdit(80);
    CRKElement * pText = m_pEdit->GetElementAt(CRKEdit::TextElement);
    ASSERT_NE(pText, nullptr);
    EXPECT_EQ(pText->GetTextFormat(), DT_SINGLELINE | DT_VCENTER);
    auto * pNormal   = g_RKNewObject<CTestBitmap>("normal");
    auto * pSelected = g_RKNewObject<CTestBitmap>("selected");
    pNormal->AddRef();
    pSelected->AddRef();
    IRKGuiBitmap2 *pNormalImage = pNormal, *pSelectedImage = pSelected;
    pText->SetStateImage(0, pNormalImage);
    pText->SetStateImage(1, pSelectedImage);
    pText->SetStateColour(1, bCByteAlphaColor(255, 0, 0, 255));
    TSU32 u32Black = pText->GetStateColour(0), u32Red = pText->GetStateColour(1);
    SetText(u"abcdefghijklmnopqrstuvwxyz0123");
    Key(VK_HOME);
    Select(20, 20);
    ASSERT_EQ(m_pEdit->GetFirstVisible(), 15);

    auto Paint = [&]
    {
        m_pDevice->Clear();
        m_pDevice->m_iAnalyses = m_pDevice->m_iFreedAnalyses = 0;
        m_pWnd->SendMessageW(WM_PAINT, 0, 0);
    };
    // Without the focus: the text from the first visible character, no caret.
    Paint();
    std::vector<SDeviceCall> arrImages = m_pDevice->Calls("DrawImage", "bitmap");
    std::vector<SDeviceCall> arrTexts  = m_pDevice->Calls("DrawTextW");
    ASSERT_EQ(arrImages.size(), 1u); // the background
    EXPECT_EQ(arrImages[0].m_pObject, pNormalImage);
    EXPECT_TRUE(arrImages[0].m_Rect == bCRect(0, 0, 80, 20));
    ASSERT_EQ(arrTexts.size(), 1u);
    EXPECT_EQ(arrTexts[0].m_strText, u"pqrstuvwxyz0123");
    EXPECT_EQ(arrTexts[0].m_u32Flags, DT_SINGLELINE | DT_VCENTER);

    // With the focus: the caret, 2 pixels wide, in the selected look.
    m_pWnd->SetFocus();
    Paint();
    arrImages = m_pDevice->Calls("DrawImage", "bitmap");
    ASSERT_EQ(arrImages.size(), 2u);
    EXPECT_EQ(arrImages[1].m_pObject, pSelectedImage);
    EXPECT_TRUE(arrImages[1].m_Rect == bCRect(40, 0, 42, 20));
    EXPECT_EQ(m_pDevice->m_iAnalyses, 1);

    // A selection with the focus: the text before it, the text after it, the
    // band and the selected text; no caret.
    Select(10, 18);
    ASSERT_EQ(m_pEdit->GetFirstVisible(), 10);
    Select(17, 12);
    Paint();
    arrImages = m_pDevice->Calls("DrawImage", "bitmap");
    arrTexts  = m_pDevice->Calls("DrawTextW");
    ASSERT_EQ(arrImages.size(), 2u);
    EXPECT_EQ(arrImages[1].m_pObject, pSelectedImage);
    EXPECT_TRUE(arrImages[1].m_Rect == bCRect(16, 0, 56, 20));
    ASSERT_EQ(arrTexts.size(), 3u);
    EXPECT_EQ(arrTexts[0].m_strText, u"kl");
    EXPECT_TRUE(arrTexts[0].m_Rect == bCRect(0, 0, 16, 20));
    EXPECT_EQ(arrTexts[0].m_u32Colour, u32Black);
    EXPECT_EQ(arrTexts[1].m_strText, u"rstuvwxyz0123");
    EXPECT_TRUE(arrTexts[1].m_Rect == bCRect(56, 0, 80, 20));
    EXPECT_EQ(arrTexts[2].m_strText, u"mnopq");
    EXPECT_TRUE(arrTexts[2].m_Rect == bCRect(16, 0, 56, 20));
    EXPECT_EQ(arrTexts[2].m_u32Colour, u32Red);
    // One shaping served the paint and went with it.
    EXPECT_EQ(m_pDevice->m_iAnalyses, 1);
    EXPECT_EQ(m_pDevice->m_iFreedAnalyses, 1);

    m_pModule->DestroyWnd(m_pWnd);
    pNormal->Release();
    pSelected->Release();
}

TEST_F(EditTest, WithoutADeviceEveryPositionMeasuresZero)
{
    MakeEdit(80);
    m_pModule->SetDevice(nullptr);
    SetText(u"abcdefghijklmnopqrstuvwxyz0123");
    EXPECT_EQ(m_pEdit->GetFirstVisible(), 0);
    Click(WM_LBUTTONDOWN, 40);
    EXPECT_EQ(State(), (std::pair<TSI32, TSI32>{0, 0}));
    Click(WM_LBUTTONDOWN, 79);
    EXPECT_EQ(State(), (std::pair<TSI32, TSI32>{30, 30}));
    EXPECT_EQ(m_pEdit->GetFirstVisible(), 0);
    m_pModule->SetDevice(m_pDevice);
}

TEST_F(EditTest, AMillionCharacterTextIsSetTypedIntoAndPainted)
{
    MakeEdit(80);
    constexpr TSI32 Count = 1000000;
    SetText(std::u16string(Count, u'm'));
    EXPECT_EQ(State(), (std::pair<TSI32, TSI32>{Count, Count}));
    EXPECT_GT(m_pEdit->GetFirstVisible(), Count - 15);
    Type(u"!");
    EXPECT_EQ(m_pEdit->GetBuffer().GetLength(), Count + 1);
    m_pWnd->SetFocus();
    m_pDevice->Clear();
    m_pDevice->m_iAnalyses = 0;
    m_pWnd->SendMessageW(WM_PAINT, 0, 0);
    EXPECT_EQ(m_pDevice->m_iAnalyses, 1);
    std::vector<SDeviceCall> arrTexts = m_pDevice->Calls("DrawTextW");
    ASSERT_EQ(arrTexts.size(), 1u);
    EXPECT_EQ(arrTexts[0].m_strText.back(), u'!');
    Key(VK_TAB);
    Type(u"z");
    EXPECT_EQ(Text(), u"z");
}
