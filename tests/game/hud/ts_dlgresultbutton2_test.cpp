// The dialog result button: a click ends the modal loop of the button's
// parent with the button's result, which DoModal hands to its caller; a
// button inside a panel ends only the panel's loop; the text follows the
// caption.

#include "tests/game/hud/ts_hudfixture.h"

#include "engine/components/gui/resources/window/ts_guiframe2.h"
#include "engine/io/physical/ts_locadmin2.h"
#include "engine/ts_loctesting.h"
#include "game/hud/controls/ts_dlgresultbutton2.h"

namespace
{
    constexpr TSU32 s_u32DlgTestCommand = 0x0111;

    // A click as the framework reports it to the button itself.
    void ClickDlgResultButton(eCGuiWindow2 * a_pButton)
    {
        // ASSERT_NE leaves just this helper on a null button, so the calling step goes on; the
        // step counters in the tests are what end the loop then.
        ASSERT_NE(a_pButton, nullptr);
        a_pButton->SendMessageW(s_u32DlgTestCommand, static_cast<WPARAM>(a_pButton->GetID()), 0);
    }

    // Builds a button under the given parent and passes its result by pointer, so that null can
    // mean "never stored" while 0 remains a real result. The returned pointer carries no reference
    // for the caller, because the creation reference is dropped before the return; don't release
    // it again.
    gCDlgResultButton2 * AddDlgResultButton(eCGuiWindow2 * a_pParent, TSU32 a_u32ID, TSI32 const * a_pResult)
    {
        auto * pButton = new gCDlgResultButton2;
        pButton->PostInitializeProperties();
        EXPECT_TRUE(pButton->Create(bCString(""), bCPoint(0, 0), a_pParent->GetHandle()));
        pButton->SetID(a_u32ID);
        if (a_pResult)
            pButton->SetDlgResult(*a_pResult);
        pButton->ReleaseReference();
        return pButton;
    }
} // namespace

TEST_F(HudFixture, ADialogEndsWithTheResultOfTheButtonClicked)
{
    AddStandardPages();
    gCHudDialog2 * pAsk = AddDocument<gCHudDialog2>("AskDlg");
    TSI32 const    iYes = 1, iNo = 0;
    AddDlgResultButton(pAsk, 11, &iYes);
    AddDlgResultButton(pAsk, 12, &iNo);
    AddDlgResultButton(pAsk, 13, nullptr);
    // The buttons are in place before the HUD starts. From here on the steps find them by ID in
    // the running dialog and don't use the pointers made above.
    gCHudSystem2 * pHud = StartHud();

    struct SCase
    {
        char const * m_pcName;
        TSU32        m_u32Clicked;
        TSI32        m_iExpected;
    };
    // The third row tells an unset result apart from the no button: button 13 gives -1, button 12
    // gives 0.
    SCase const arrCases[] = {
        {"the yes button", 11, 1},
        {"the no button", 12, 0},
        {"a button whose result was never stored", 13, -1},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        TSI32 iSteps             = 0;
        // The callback is set anew for each case, because it captures this round's iSteps and Case
        // by reference.
        m_pDevice->m_fnModalStep = [&]()
        {
            gCHudDialog2 * pRunning = pHud->GetModalDialog();
            if (!pRunning)
                return;
            // Keeps a click without effect from hanging the test: step 51 ends the loop with -99,
            // which no case expects.
            if (++iSteps > 50)
            {
                pRunning->EndModal(-99);
                return;
            }
            ClickDlgResultButton(pRunning->GetDlgItem(Case.m_u32Clicked));
        };
        // 42 is no expected result, so a DoModal that leaves the variable untouched fails the
        // comparison.
        TSI32 iResult = 42;
        ASSERT_TRUE(pHud->DoModal(bCString("AskDlg"), iResult, nullptr));
        EXPECT_EQ(iResult, Case.m_iExpected);
        EXPECT_EQ(iSteps, 1) << "the first click ends the loop";
        EXPECT_EQ(pHud->GetModalDialog(), nullptr);
    }
}

TEST_F(HudFixture, AResultButtonInsideAPanelLeavesTheDialogRunning)
{
    AddStandardPages();
    gCHudDialog2 * pAsk   = AddDocument<gCHudDialog2>("PanelDlg");
    auto *         pPanel = new eCGuiFrame2;
    pPanel->PostInitializeProperties();
    ASSERT_TRUE(pPanel->Create(bCString(""), bCPoint(0, 0), pAsk->GetHandle()));
    pPanel->SetID(20);
    pPanel->ReleaseReference();
    TSI32 const iYes = 1;
    AddDlgResultButton(pPanel, 21, &iYes);
    gCHudSystem2 * pHud = StartHud();

    TSI32 iSteps             = 0;
    m_pDevice->m_fnModalStep = [&]()
    {
        gCHudDialog2 * pRunning = pHud->GetModalDialog();
        if (!pRunning)
            return;
        // Steps 1 to 3 click the button and the fourth ends the loop by hand, so -99 together with
        // a count of 4 proves that none of the three clicks ended it.
        if (++iSteps > 3)
        {
            pRunning->EndModal(-99);
            return;
        }
        // The lookup goes in two stages, panel 20 in the running dialog and then button 21 in that
        // panel, since the button is the panel's child.
        eCGuiWindow2 * pPanelCopy = pRunning->GetDlgItem(20);
        ASSERT_NE(pPanelCopy, nullptr);
        ClickDlgResultButton(pPanelCopy->GetDlgItem(21));
    };
    TSI32 iResult = 42;
    ASSERT_TRUE(pHud->DoModal(bCString("PanelDlg"), iResult, nullptr));
    EXPECT_EQ(iResult, -99) << "the clicks never ended the dialog's loop";
    EXPECT_EQ(iSteps, 4);
}

TEST_F(HudFixture, AResultButtonShowsItsCaptionAndNeedsAParentToEndALoop)
{
    CEngineFileSandbox Sandbox;
    // The table holds a single key with the text "Fine"; the key behind Gone is left out on
    // purpose.
    ASSERT_TRUE(g_MountLocSandbox(Sandbox, g_LocIni("info"),
                                  "ID|English_Text|English_StageDir\r\nHUD2_Test_DlgResult_Ok|Fine|\r\n"));
    eCLocAdmin2::GetInstance().SetTextLanguage(bCString("English"), TSFalse, TSTrue);
    eCLocString const Ok(bCString("HUD2_Test_DlgResult_Ok"));
    eCLocString const Gone(bCString("HUD2_Test_DlgResult_Missing"));

    AddStandardPages();
    gCHudDialog2 *       pAsk    = AddDocument<gCHudDialog2>("CaptionDlg");
    gCDlgResultButton2 * pButton = AddDlgResultButton(pAsk, 31, nullptr);
    StartHud();

    pButton->SetCaption(Ok);
    EXPECT_EQ(bCString(pButton->GetText()), bCString("Fine"));
    // Any property change shows the caption again.
    pButton->SetText(bCString("stale").GetUnicodeText());
    // The value 5 doesn't matter here. The call stands for any property change, and it must
    // replace "stale" with the caption's text.
    pButton->SetDlgResult(5);
    EXPECT_EQ(bCString(pButton->GetText()), bCString("Fine"));
    pButton->SetCaption(Gone);
    EXPECT_EQ(bCString(pButton->GetText()), bCString("")) << "a key without text shows nothing";
    // Having a parent is enough for success: this test never calls DoModal, yet the call returns
    // true.
    EXPECT_TRUE(pButton->EndParentModal());

    // This button was never created under a parent, so it shows the default result of -1 and the
    // failing branch of EndParentModal.
    gCDlgResultButton2 Loose;
    EXPECT_EQ(Loose.GetDlgResult(), -1);
    EXPECT_FALSE(Loose.EndParentModal());
    // Runs while Sandbox is still in scope, so the text admin is shut down before the sandbox is
    // destroyed.
    eCLocAdmin2::Shutdown();
}
