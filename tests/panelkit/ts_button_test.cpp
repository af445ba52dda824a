// Buttons: the views by kind, clicks and their notifications, radio groups,
// the pressed and focus state, owner drawing and the looks.

#include "panelkit/ts_button.h"

#include "bedrock/math/ts_rect.h"
#include "panelkit/ts_gdiimage.h"
#include "platform/wintypes/ts_wincontrols.h"
#include "ts_guitestsupport.h"

namespace
{
    // Fixture that gives each test a 600 by 400 parent window named "p". The tests act on a button
    // and then read what the parent was sent from the message log. Creating or changing a button
    // can log messages too, so a test clears the log right before the step it measures.
    class ButtonTest : public CGuiTest
    {
    protected:
        void SetUp() override
        {
            // Overriding SetUp hides the base version, so it has to be called by hand, and before
            // Make, which is inherited from the base.
            CGuiTest::SetUp();
            m_pParent = Make("p", nullptr, 0, 0, 600, 400);
        }

        // With the default size the button's own coordinates run from 0 to 99 across and 0 to 29
        // down; the drag test relies on these limits.
        IRKGuiWnd2 * Button(std::string const & a_strName, TSU32 a_u32Style, TSI32 a_iX = 10, TSI32 a_iY = 10,
                            TSI32 a_iWidth = 100, TSI32 a_iHeight = 30)
        {
            // The name also ends up as the caption: the looks test finds "box" and "like" in the
            // drawn text.
            IRKGuiWnd2 * pWnd = Make(a_strName, m_pParent, a_iX, a_iY, a_iWidth, a_iHeight,
                                     WS_CHILD | WS_VISIBLE | a_u32Style, 0, true, u"Button");
            // The ID can only be set once the window exists. A failed creation is passed on as
            // null, for the caller to check.
            if (pWnd)
                pWnd->SetDlgCtrlID(++m_u32NextID);
            return pWnd;
        }

        // The notification codes the parent received, in order.
        std::vector<TSU32> Codes() const
        {
            // WM_COMMAND carries the code in the high word and the control ID in the low one. The
            // ID is dropped here, so the result does not tell which button reported.
            std::vector<TSU32> arrCodes;
            for (SLoggedMessage const & Msg : m_pLog->Of(WM_COMMAND))
                if (Msg.m_strWnd == "p")
                    arrCodes.push_back(HIWORD(Msg.m_wParam));
            return arrCodes;
        }

        static LRESULT Send(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam = 0, LPARAM a_lParam = 0)
        {
            return a_pWnd->SendMessageW(a_u32Message, a_wParam, a_lParam);
        }

        // Sends straight to the given window, without hit testing or capture routing, with the
        // position in the button's own coordinates. A release carries no key flag as the button is
        // up by then; the other messages, moves included, carry MK_LBUTTON and so count as a drag.
        static void Mouse(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, TSI32 a_iX, TSI32 a_iY)
        {
            a_pWnd->SendMessageW(a_u32Message, a_u32Message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(a_iX, a_iY));
        }

        IRKGuiWnd2 * m_pParent   = nullptr;
        // Incremented before use, so the first button of a test gets 101.
        TSU32        m_u32NextID = 100;
    };
} // namespace

TEST_F(ButtonTest, CheckBoxesToggleOrStepThroughIndeterminateByKind)
{
    struct SCase
    {
        TSU32              m_u32Kind;
        // The check expected after each click in turn, starting from unchecked. The fourth entry
        // shows that the cycle wraps: 0, 1, 2, 0, 1.
        std::vector<TSU32> m_arrStates;
    };
    // Every kind passes through indeterminate and changes on a click, also
    // the ones the program drives: the kind only says who sets the state
    // otherwise.
    for (SCase const & Case : {SCase{BS_CHECKBOX, {1, 2, 0, 1}}, SCase{BS_AUTOCHECKBOX, {1, 2, 0, 1}},
                               SCase{BS_3STATE, {1, 2, 0, 1}}, SCase{BS_AUTO3STATE, {1, 2, 0, 1}}})
    {
        IRKGuiWnd2 * pBox = Button("box", Case.m_u32Kind);
        ASSERT_NE(pBox, nullptr);
        for (TSU32 u32State : Case.m_arrStates)
        {
            m_pLog->Clear();
            // One BM_CLICK runs a whole press and release, which is why three codes arrive, with
            // BN_CLICKED last.
            EXPECT_EQ(Send(pBox, BM_CLICK), 0);
            EXPECT_EQ(Send(pBox, BM_GETCHECK), LRESULT(u32State)) << Case.m_u32Kind;
            EXPECT_EQ(Codes(), (std::vector<TSU32>{BN_PUSHED, BN_UNPUSHED, BN_CLICKED}));
        }
        // The next kind needs a new box that starts unchecked again.
        m_pModule->DestroyWnd(pBox);
    }
    // A two-state box the program set to indeterminate goes on to unchecked.
    IRKGuiWnd2 * pBox = Button("box", BS_AUTOCHECKBOX);
    EXPECT_EQ(Send(pBox, BM_SETCHECK, BST_INDETERMINATE), 0);
    EXPECT_EQ(Send(pBox, BM_GETCHECK), LRESULT(BST_INDETERMINATE));
    Send(pBox, BM_CLICK);
    EXPECT_EQ(Send(pBox, BM_GETCHECK), LRESULT(BST_UNCHECKED));
}

TEST_F(ButtonTest, OnlyAReleaseInsideAfterAPressInsideClicks)
{
    IRKGuiWnd2 * pButton = Button("b", BS_PUSHBUTTON);
    m_pLog->Clear();
    Mouse(pButton, WM_LBUTTONDOWN, 5, 5);
    EXPECT_EQ(Module()->GetCapture(), Impl(pButton));
    EXPECT_EQ(Send(pButton, BM_GETSTATE), LRESULT(BST_PUSHED));
    // x = 150 lies outside the 100 wide button. The capture stays, but the pushed state follows
    // the pointer and goes off.
    Mouse(pButton, WM_MOUSEMOVE, 150, 5);
    EXPECT_EQ(Send(pButton, BM_GETSTATE), 0);
    // The last pixel inside. The right and bottom edges are exclusive, so x = 100 in the next move
    // is already outside.
    Mouse(pButton, WM_MOUSEMOVE, 99, 29);
    EXPECT_EQ(Send(pButton, BM_GETSTATE), LRESULT(BST_PUSHED));
    Mouse(pButton, WM_MOUSEMOVE, 100, 29);
    Mouse(pButton, WM_LBUTTONUP, 100, 29);
    // Leaving, coming back and releasing outside report nothing: there is no BN_UNPUSHED to pair
    // with the BN_PUSHED.
    EXPECT_EQ(Codes(), (std::vector<TSU32>{BN_PUSHED}));
    EXPECT_EQ(Module()->GetCapture(), nullptr);
    EXPECT_EQ(Send(pButton, BM_GETSTATE), 0);

    // The focus shows as BST_FOCUS; BM_SETSTATE's highlight stays until
    // cleared.
    pButton->SetFocus();
    EXPECT_EQ(Send(pButton, BM_GETSTATE), LRESULT(BST_FOCUS));
    Send(pButton, BM_SETSTATE, 1);
    EXPECT_EQ(Send(pButton, BM_GETSTATE), LRESULT(BST_PUSHED | BST_FOCUS));
    Send(pButton, BM_SETSTATE, 0);
    EXPECT_EQ(Send(pButton, BM_GETSTATE), LRESULT(BST_FOCUS));
}

TEST_F(ButtonTest, AutomaticRadioButtonsUncheckTheirGroupOnly)
{
    // Siblings front to back: r1 (group), r2, r3 (manual), r4, r5 (group), r6.
    // The group flag is a style change, as creation keeps no WS_GROUP.
    std::vector<IRKGuiWnd2 *> arrRadios;
    TSU32 const au32Styles[] = {BS_AUTORADIOBUTTON | WS_GROUP, BS_AUTORADIOBUTTON, BS_RADIOBUTTON, BS_AUTORADIOBUTTON,
                                BS_AUTORADIOBUTTON | WS_GROUP, BS_AUTORADIOBUTTON};
    for (TSU32 u32Style : au32Styles)
    {
        // The group bit in the table only marks where a group starts; it is masked out here and
        // added by ModifyStyle below.
        IRKGuiWnd2 * pRadio = Button("r", u32Style & ~WS_GROUP);
        if (u32Style & WS_GROUP)
        {
            EXPECT_TRUE(pRadio->ModifyStyle(0, WS_GROUP, 0));
        }
        // Sending each new button behind the earlier ones makes the sibling order match the array
        // order, which the expected lists depend on.
        pRadio->SendToBack();
        arrRadios.push_back(pRadio);
    }
    // An exact comparison: WS_CHILD was passed at creation but is not part of the style reported
    // back.
    EXPECT_EQ(arrRadios[0]->GetStyle(), WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON);
    // BM_SETCHECK leaves the other buttons of a group alone, so all six start out checked. Each 0
    // in the lists below is then the work of a click.
    for (IRKGuiWnd2 * pRadio : arrRadios)
        Send(pRadio, BM_SETCHECK, BST_CHECKED);
    // A click on r4 runs on to r5, whose group style ends the group, and
    // from there back to r2, stopping before r1, which closes the group
    // before; the manual r3 keeps its check.
    m_pLog->Clear();
    Send(arrRadios[3], BM_CLICK);
    std::vector<LRESULT> arrChecks;
    for (IRKGuiWnd2 * pRadio : arrRadios)
        arrChecks.push_back(Send(pRadio, BM_GETCHECK));
    EXPECT_EQ(arrChecks, (std::vector<LRESULT>{1, 0, 1, 1, 0, 1}));
    // Unchecking r2 and r5 sends the parent nothing; the codes are those of the clicked button
    // alone.
    EXPECT_EQ(Codes(), (std::vector<TSU32>{BN_PUSHED, BN_UNPUSHED, BN_CLICKED}));
    // r5 ends its own group: the same run, r6 beyond it stays.
    Send(arrRadios[4], BM_CLICK);
    arrChecks.clear();
    for (IRKGuiWnd2 * pRadio : arrRadios)
        arrChecks.push_back(Send(pRadio, BM_GETCHECK));
    // Compared with the list before, only r4 and r5 change places: r4 loses its check and r5 gets
    // it back.
    EXPECT_EQ(arrChecks, (std::vector<LRESULT>{1, 0, 1, 0, 1, 1}));
    // r6, past the last group style, is a group of its own: r5 keeps its
    // check.
    Send(arrRadios[5], BM_CLICK);
    EXPECT_EQ(Send(arrRadios[4], BM_GETCHECK), 1);
    EXPECT_EQ(Send(arrRadios[5], BM_GETCHECK), 1);
    // A manual radio button only reports its click.
    Send(arrRadios[2], BM_SETCHECK, BST_UNCHECKED);
    Send(arrRadios[2], BM_CLICK);
    EXPECT_EQ(Send(arrRadios[2], BM_GETCHECK), 0);
    EXPECT_EQ(Send(arrRadios[1], BM_GETCHECK), 0);
}

TEST_F(ButtonTest, EachViewKeepsItsCheckAcrossKindChanges)
{
    IRKGuiWnd2 * pButton = Button("b", BS_AUTOCHECKBOX);
    Send(pButton, BM_SETCHECK, BST_CHECKED);
    // Switching to the push view shows that view's own check, still 0. The 1 set before stays with
    // the check box view.
    Send(pButton, BM_SETSTYLE, BS_PUSHBUTTON);
    EXPECT_EQ(pButton->GetStyle() & BS_TYPEMASK, BS_PUSHBUTTON);
    EXPECT_EQ(Send(pButton, BM_GETCHECK), 0);
    Send(pButton, BM_SETCHECK, BST_INDETERMINATE);
    // ModifyStyle switches views just as BM_SETSTYLE does. BS_3STATE shares its view with
    // BS_AUTOCHECKBOX, so the 1 set at the start is back, not the 2 just given to the push view.
    EXPECT_TRUE(pButton->ModifyStyle(BS_TYPEMASK, BS_3STATE, 0));
    EXPECT_EQ(Send(pButton, BM_GETCHECK), LRESULT(BST_CHECKED));
    Send(pButton, BM_SETSTYLE, BS_USERBUTTON);
    // The user button has a view of its own, whose check was never set.
    EXPECT_EQ(Send(pButton, BM_GETCHECK), 0);
    Send(pButton, BM_SETSTYLE, BS_PUSHBUTTON);
    EXPECT_EQ(Send(pButton, BM_GETCHECK), LRESULT(BST_INDETERMINATE));
    Send(pButton, BM_SETSTYLE, BS_USERBUTTON);
    EXPECT_EQ(pButton->GetStyle(), WS_VISIBLE | BS_USERBUTTON);

    // The group box: no check, always kind 7, transparent to hit tests.
    Send(pButton, BM_SETSTYLE, BS_GROUPBOX | BS_NOTIFY);
    // BS_NOTIFY was asked for as well but is dropped: the low word holds the kind and nothing
    // else.
    EXPECT_EQ(pButton->GetStyle() & 0xFFFF, BS_GROUPBOX);
    Send(pButton, BM_SETCHECK, BST_CHECKED);
    EXPECT_EQ(Send(pButton, BM_GETCHECK), 0);
    EXPECT_EQ(Send(pButton, BM_GETSTATE), 0);
    // In the parent's coordinates; the button covers 10 to 110 across and 10 to 40 down, so the
    // point is well inside.
    tagPOINT Inside = {15, 15};
    EXPECT_EQ(m_pParent->ChildWindowFromPoint(Inside, CWP_SKIPTRANSPARENT), m_pParent);
    EXPECT_EQ(m_pParent->ChildWindowFromPoint(Inside, CWP_ALL), pButton);
    m_pLog->Clear();
    // Sent directly, the messages get past the hit test, so this shows that the group box itself
    // does not react to a press.
    Mouse(pButton, WM_LBUTTONDOWN, 5, 5);
    Mouse(pButton, WM_LBUTTONUP, 5, 5);
    EXPECT_TRUE(Codes().empty());
}

TEST_F(ButtonTest, AStyleChangeDuringAPressEndsThePressWithoutAClick)
{
    IRKGuiWnd2 * pButton = Button("b", BS_PUSHBUTTON);
    m_pLog->Clear();
    Mouse(pButton, WM_LBUTTONDOWN, 5, 5);
    ASSERT_EQ(Module()->GetCapture(), Impl(pButton));
    // Changing the kind swaps the view while the old one holds the capture, so the capture must be
    // given up here. The release that follows reaches a check box that was never pressed and
    // leaves it unchecked.
    Send(pButton, BM_SETSTYLE, BS_AUTOCHECKBOX);
    EXPECT_EQ(Module()->GetCapture(), nullptr);
    Mouse(pButton, WM_LBUTTONUP, 5, 5);
    EXPECT_EQ(Codes(), (std::vector<TSU32>{BN_PUSHED}));
    EXPECT_EQ(Send(pButton, BM_GETCHECK), 0);
    // The push view, current again, is not left pressed.
    EXPECT_TRUE(pButton->ModifyStyle(BS_TYPEMASK, BS_PUSHBUTTON, 0));
    // The move is inside and has the button flag set. Had the push view kept its press, it would
    // show as pushed here and click on the release below.
    Mouse(pButton, WM_MOUSEMOVE, 5, 5);
    EXPECT_EQ(Send(pButton, BM_GETSTATE), 0);
    Mouse(pButton, WM_LBUTTONUP, 5, 5);
    // The log was not cleared, so this is still the one code from the first press.
    EXPECT_EQ(Codes(), (std::vector<TSU32>{BN_PUSHED}));
}

TEST_F(ButtonTest, DoubleClicksAndFocusReportOnlyWithTheNotifyStyle)
{
    struct SCase
    {
        TSU32              m_u32Style;
        std::vector<TSU32> m_arrDouble; // a double click and its release
        std::vector<TSU32> m_arrFocus;  // focus gained and lost
    };
    for (SCase const & Case : {
             // Without BS_NOTIFY the second press of a double click is silent, yet its release
             // still clicks. The user button reports both the press and the double click without
             // that style, but not the focus.
             SCase{BS_PUSHBUTTON, {BN_UNPUSHED, BN_CLICKED}, {}},
             SCase{BS_PUSHBUTTON | BS_NOTIFY, {BN_DOUBLECLICKED, BN_UNPUSHED, BN_CLICKED}, {BN_SETFOCUS, BN_KILLFOCUS}},
             SCase{BS_USERBUTTON, {BN_PUSHED, BN_DOUBLECLICKED, BN_UNPUSHED, BN_CLICKED}, {}},
             SCase{
                 BS_AUTOCHECKBOX | BS_NOTIFY, {BN_DOUBLECLICKED, BN_UNPUSHED, BN_CLICKED}, {BN_SETFOCUS, BN_KILLFOCUS}},
         })
    {
        IRKGuiWnd2 * pButton = Button("b", Case.m_u32Style);
        m_pLog->Clear();
        // No WM_LBUTTONDOWN comes first, so the codes belong to the double click and its release
        // alone.
        Mouse(pButton, WM_LBUTTONDBLCLK, 5, 5);
        Mouse(pButton, WM_LBUTTONUP, 5, 5);
        EXPECT_EQ(Codes(), Case.m_arrDouble) << Case.m_u32Style;
        m_pLog->Clear();
        pButton->SetFocus();
        m_pParent->SetFocus();
        EXPECT_EQ(Codes(), Case.m_arrFocus) << Case.m_u32Style;
        m_pModule->DestroyWnd(pButton);
    }
}

TEST_F(ButtonTest, OwnerDrawnButtonsAreDrawnByTheirOwner)
{
    IRKGuiWnd2 *   pButton = Button("b", BS_OWNERDRAW, 10, 20, 80, 24);
    DRAWITEMSTRUCT Seen    = {};
    TSI32          iCalls  = 0;
    m_pLog->m_fnHook = [&](IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM, LPARAM a_lParam) -> std::optional<LRESULT>
    {
        if (a_pWnd == m_pParent && a_u32Message == WM_DRAWITEM)
        {
            // Copied, as the pointer in the message is only good while the message is being
            // handled.
            Seen = *reinterpret_cast<DRAWITEMSTRUCT *>(a_lParam);
            ++iCalls;
            return 1;
        }
        return std::nullopt;
    };
    // Focus and press are both set up before the paint so that the item state has to show them
    // together.
    pButton->SetFocus();
    Mouse(pButton, WM_LBUTTONDOWN, 5, 5);
    m_pDevice->Clear();
    pButton->SendMessageW(WM_PAINT, 0, 0);
    EXPECT_EQ(iCalls, 1);
    EXPECT_EQ(Seen.CtlType, ODT_BUTTON);
    EXPECT_EQ(Seen.CtlID, pButton->GetDlgCtrlID());
    EXPECT_EQ(Seen.itemID, 0u);
    EXPECT_EQ(Seen.itemAction, ODA_DRAWENTIRE);
    // The state holds the BST_ bits that BM_GETSTATE reports, here 4 | 8 = 12, and not the ODS_
    // flags. An owner that tests it must use the BST_ names.
    EXPECT_EQ(Seen.itemState, BST_PUSHED | BST_FOCUS);
    // The handle is the button's interface pointer in disguise, so an owner gets the window by
    // casting it back.
    EXPECT_EQ(Seen.hwndItem, reinterpret_cast<HWND>(pButton));
    EXPECT_NE(Seen.hDC, nullptr);
    // Relative to the button: it sits at (10, 20), but the rectangle starts at (0, 0).
    EXPECT_TRUE(bCRect(Seen.rcItem) == bCRect(0, 0, 80, 24));
    EXPECT_EQ(Seen.itemData, 0u);
    // The button draws no face of its own; only its background step ran.
    EXPECT_TRUE(m_pDevice->Calls("DrawTextW").empty());
    // The hook refers to locals of this test, while the log belongs to the fixture and outlives
    // them. It has to go before the test returns.
    m_pLog->m_fnHook = nullptr;
}

TEST_F(ButtonTest, DefaultLookHasAVariantPerLookAndCheck)
{
    m_pModule->LoadDefaultLooks(1);
    auto * pLook = static_cast<CRKWnd *>(m_pModule->GetClassWindow(u"Button"));
    ASSERT_EQ(pLook->GetElementCount(), CRKButton::ElementCount);
    struct SCase
    {
        TSI32 m_iElement;
        // Looks come in the order normal, hot, pushed, disabled, and each check value adds four.
        // State 5 is 1 * 4 + 1, checked and hot; state 10 is 2 * 4 + 2, indeterminate and pushed.
        // Disabled states have the flags and colour of normal ones.
        TSI32 m_iState;
        TSU32 m_u32Flags;
        TSU32 m_u32Colour;
    };
    TSU32 const Black = 0xFF000000, Red = 0xFFFF0000, Blue = 0xFF0000FF;
    for (SCase const & Case : {
             SCase{CRKButton::PushFace, 0, DFCS_BUTTONPUSH, Black},
             SCase{CRKButton::PushFace, 1, DFCS_BUTTONPUSH | DFCS_HOT, Red},
             SCase{CRKButton::CheckGlyph, 2, DFCS_BUTTONCHECK | DFCS_PUSHED, Blue},
             SCase{CRKButton::CheckGlyph, 5, DFCS_BUTTONCHECK | DFCS_HOT | DFCS_CHECKED, Red},
             SCase{CRKButton::CheckGlyph, 10, DFCS_BUTTONCHECK | DFCS_PUSHED | DFCS_CHECKED | DFCS_BUTTON3STATE, Blue},
             SCase{CRKButton::CheckGlyph, 11, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_BUTTON3STATE, Black},
             SCase{CRKButton::RadioGlyph, 4, DFCS_BUTTONRADIO | DFCS_CHECKED, Black},
             SCase{CRKButton::RadioGlyph, 3, DFCS_BUTTONRADIO, Black},
         })
    {
        CRKElement * pElement = pLook->GetElementAt(Case.m_iElement);
        auto *       pControl = dynamic_cast<CRKGdiFrameControl *>(pElement->GetStateImage(Case.m_iState));
        // Has to stop the test, as the pointer is used right below.
        ASSERT_NE(pControl, nullptr) << Case.m_iElement << "/" << Case.m_iState;
        EXPECT_EQ(pControl->GetControlType(), DFC_BUTTON);
        EXPECT_EQ(pControl->GetStateFlags(), Case.m_u32Flags) << Case.m_iElement << "/" << Case.m_iState;
        EXPECT_EQ(pElement->GetStateColour(Case.m_iState), Case.m_u32Colour) << Case.m_iElement << "/" << Case.m_iState;
    }
    // Three check values by four looks; the radio glyph has no indeterminate state and so comes to
    // 2 * 4 = 8.
    EXPECT_EQ(pLook->GetElementAt(CRKButton::CheckGlyph)->StateCount(), 12);
    EXPECT_EQ(pLook->GetElementAt(CRKButton::RadioGlyph)->StateCount(), 8);
    EXPECT_EQ(pLook->GetElementAt(CRKButton::RadioGlyph)->GetWidth(), m_Services.GetSystemMetrics(SM_CXSMICON));
    EXPECT_NE(dynamic_cast<CRKGdiFrameRect *>(pLook->GetElementAt(CRKButton::GroupFrame)->GetStateImage(0)), nullptr);
    for (TSI32 iIndex = CRKButton::CheckGlyph; iIndex <= CRKButton::RadioGlyph; ++iIndex)
    {
        EXPECT_EQ(pLook->GetElementAt(iIndex)->GetTextFormat(), DT_WORDBREAK);
        EXPECT_NE(pLook->GetElementAt(iIndex)->GetExtraImage(0), nullptr);
    }
}

TEST_F(ButtonTest, LooksPlaceTheGlyphAndTextAndPickTheState)
{
    m_pModule->LoadDefaultLooks(1);
    m_pDevice->m_bRecord = false;
    // Recording is on for this one paint only, and old calls are cleared first, so index 0 below
    // is the first call of the paint in question.
    auto Paint           = [&](IRKGuiWnd2 * a_pButton)
    {
        m_pDevice->Clear();
        m_pDevice->m_bRecord = true;
        a_pButton->SendMessageW(WM_PAINT, 0, 0);
        m_pDevice->m_bRecord = false;
    };
    // Gives the image of the button's own element as a bare pointer, so the tests compare which
    // object was drawn, not what it looks like.
    auto Image = [](IRKGuiWnd2 * a_pButton, TSI32 a_iElement, TSI32 a_iState) -> void const *
    { return Impl(a_pButton)->GetElementAt(a_iElement)->GetStateImage(a_iState); };

    // A checked box, glyph on the right at the bottom; text in the rest.
    IRKGuiWnd2 * pBox = Button("box", BS_AUTOCHECKBOX | BS_LEFTTEXT | BS_BOTTOM | BS_RIGHT, 0, 0, 100, 30);
    Send(pBox, BM_SETCHECK, BST_CHECKED);
    Paint(pBox);
    std::vector<SDeviceCall> arrImages = m_pDevice->Calls("DrawImage", "bitmap");
    std::vector<SDeviceCall> arrTexts  = m_pDevice->Calls("DrawTextW");
    ASSERT_EQ(arrImages.size(), 1u);
    EXPECT_EQ(arrImages[0].m_pObject, Image(pBox, CRKButton::CheckGlyph, 4));
    // The glyph is 16 by 16: 100 - 16 = 84 across and 30 - 16 = 14 down. The text gets the 84 left
    // over.
    EXPECT_TRUE(arrImages[0].m_Rect == bCRect(84, 14, 100, 30));
    ASSERT_EQ(arrTexts.size(), 1u);
    EXPECT_TRUE(arrTexts[0].m_Rect == bCRect(0, 0, 84, 30));
    EXPECT_EQ(arrTexts[0].m_u32Flags, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
    EXPECT_EQ(arrTexts[0].m_strText, u"box");

    // Hot, indeterminate, multi-line, centred.
    Send(pBox, BM_SETSTYLE, BS_AUTO3STATE | BS_CENTER | BS_MULTILINE | BS_TOP);
    Send(pBox, BM_SETCHECK, BST_INDETERMINATE);
    Module()->SetHover(Impl(pBox));
    Paint(pBox);
    arrImages = m_pDevice->Calls("DrawImage", "bitmap");
    arrTexts  = m_pDevice->Calls("DrawTextW");
    // Indeterminate and hot: 2 * 4 + 1 = 9.
    EXPECT_EQ(arrImages[0].m_pObject, Image(pBox, CRKButton::CheckGlyph, 9));
    EXPECT_TRUE(arrImages[0].m_Rect == bCRect(0, 0, 16, 16));
    EXPECT_EQ(arrTexts[0].m_u32Flags, DT_CENTER);
    Module()->SetHover(nullptr);

    // A checked radio button draws its glyph twice; with the focus the text
    // gets a focus rectangle.
    IRKGuiWnd2 * pRadio = Button("radio", BS_AUTORADIOBUTTON, 0, 40, 100, 30);
    Send(pRadio, BM_SETCHECK, BST_CHECKED);
    pRadio->SetFocus();
    Paint(pRadio);
    arrImages = m_pDevice->Calls("DrawImage", "bitmap");
    // The unchecked glyph, the checked one over it, then the focus rectangle.
    ASSERT_EQ(arrImages.size(), 3u);
    EXPECT_EQ(arrImages[0].m_pObject, Image(pRadio, CRKButton::RadioGlyph, 0));
    EXPECT_EQ(arrImages[1].m_pObject, Image(pRadio, CRKButton::RadioGlyph, 4));
    // Drawing includes the button's position, and without a vertical style the glyph is centred:
    // 40 + (30 - 16) / 2 = 47.
    EXPECT_TRUE(arrImages[0].m_Rect == bCRect(0, 47, 16, 63));
    // The recorder keeps bare pointers. The cast back must name the type the pointer had when it
    // was stored, and only then can dynamic_cast find the real class.
    EXPECT_NE(dynamic_cast<CRKGdiFocusRect *>(static_cast<IRKGuiBitmap2 *>(const_cast<void *>(arrImages[2].m_pObject))),
              nullptr);
    EXPECT_TRUE(arrImages[2].m_Rect == bCRect(16, 40, 100, 70));

    // A push-like check box is drawn as a pushed face while checked; a
    // disabled button in the disabled state; a group box in its own element.
    IRKGuiWnd2 * pLike = Button("like", BS_AUTOCHECKBOX | BS_PUSHLIKE, 0, 80, 100, 30);
    Send(pLike, BM_SETCHECK, BST_CHECKED);
    Paint(pLike);
    arrImages = m_pDevice->Calls("DrawImage", "bitmap");
    // A single image: the push-like box shows its check by the pushed face, state 2, and draws no
    // glyph.
    ASSERT_EQ(arrImages.size(), 1u);
    EXPECT_EQ(arrImages[0].m_pObject, Image(pLike, CRKButton::PushFace, 2));
    pLike->EnableWindow(false);
    Paint(pLike);
    // The box is still checked, but disabled wins over the pushed face: state 3, not 2.
    EXPECT_EQ(m_pDevice->Calls("DrawImage", "bitmap")[0].m_pObject, Image(pLike, CRKButton::PushFace, 3));
    Send(pLike, BM_SETSTYLE, BS_GROUPBOX);
    Paint(pLike);
    // The window stays disabled across the kind change, so the frame is taken in its disabled
    // state too.
    EXPECT_EQ(m_pDevice->Calls("DrawImage", "bitmap")[0].m_pObject, Image(pLike, CRKButton::GroupFrame, 3));
    EXPECT_EQ(m_pDevice->Calls("DrawTextW")[0].m_strText, u"like");
}
