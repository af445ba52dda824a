// The small HUD page controls: the page timer's countdown and its two
// messages, the compass's rotation and page-mode visibility, the modal
// result button on nested layouts, the close button, and the localised
// label's refresh and re-keying.

#include "tests/game/hud/ts_hudfixture.h"

#include <cmath>
#include <numbers>

#include "bedrock/math/ts_vector.h"
#include "engine/components/gui/resources/window/ts_guiframe2.h"
#include "engine/io/physical/ts_locadmin2.h"
#include "engine/ts_loctesting.h"
#include "game/hud/controls/ts_compasspicbox2.h"
#include "game/hud/controls/ts_locidlabel.h"
#include "game/hud/controls/ts_modalresultbutton.h"
#include "game/hud/controls/ts_pageclosebutton.h"
#include "game/hud/controls/ts_pagetimerprogressbar.h"

namespace
{
    // Win32's WM_COMMAND. Its wParam carries the control ID in the low word and the notification
    // code in the high word.
    constexpr TSU32 s_u32PageCtlCommand = 0x0111;

    // One value shared by the tests and the timer bar: a test writes through the reference and
    // PageCtlFrameSource reads it back at the next paint.
    TSF32 & PageCtlFrameSeconds()
    {
        static TSF32 s_fSeconds = 0.0f;
        return s_fSeconds;
    }
    TSF32 PageCtlFrameSource()
    {
        return PageCtlFrameSeconds();
    }

    // The creation reference is dropped once the control has been created under its parent, so the
    // parent keeps it alive and the returned pointer is borrowed. The ID set here is what
    // GetDlgItem finds it by.
    template <class T> T * AddPageControl(eCGuiWindow2 * a_pParent, TSU32 a_u32ID)
    {
        auto * pControl = new T;
        pControl->PostInitializeProperties();
        EXPECT_TRUE(pControl->Create(bCString(""), bCPoint(0, 0), a_pParent->GetHandle()));
        pControl->SetID(a_u32ID);
        pControl->ReleaseReference();
        return pControl;
    }

    // Sends the command to the button itself. With only the ID in wParam the high word is 0, the
    // code for a click (BN_CLICKED). The assertion leaves this helper only, not the calling test.
    void ClickPageControl(eCGuiWindow2 * a_pButton)
    {
        ASSERT_NE(a_pButton, nullptr);
        a_pButton->SendMessageW(s_u32PageCtlCommand, static_cast<WPARAM>(a_pButton->GetID()), 0);
    }

    // A window that records the close messages it receives.
    class CClosingFrame : public eCGuiFrame2
    {
    public:
        TSI32  m_iCloses = 0;
        // 0x10 is WM_CLOSE. It is counted first and then handed to the base class, so the frame
        // still reacts as usual.
        TSBool OnWndMsg(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult) override
        {
            if (a_u32Message == 0x10)
                ++m_iCloses;
            return eCGuiFrame2::OnWndMsg(a_u32Message, a_wParam, a_lParam, a_pResult);
        }
    };
} // namespace

// Replaces the bar's frame clock with a value the test sets, so the countdown depends on the
// number of paints and not on real time.
class HudPageTimer : public HudFixture
{
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        // The value is a function static and would otherwise carry over from the previous test.
        PageCtlFrameSeconds() = 0.0f;
        gCPageTimerProgressBar::SetFrameTimeSource(&PageCtlFrameSource);
    }
    void TearDown() override
    {
        // The source belongs to the class and not to one bar, so it is taken out before the next
        // test can create bars of its own.
        gCPageTimerProgressBar::SetFrameTimeSource(nullptr);
        HudFixture::TearDown();
    }
    // The standard pages and a pickpocket page with a bar of ID 40.
    gCPageTimerProgressBar * StartWithBar()
    {
        // The pages and the bar are put in place before StartHud; the bar is then looked up by its
        // ID, as the page would find it.
        AddStandardPages();
        m_pPickpocket = AddPage("Pickpocket", gEHudPage_Pickpocket);
        AddPageControl<gCPageTimerProgressBar>(m_pPickpocket, 40);
        StartHud();
        return static_cast<gCPageTimerProgressBar *>(m_pPickpocket->GetDlgItem(40));
    }
    // Paints of the given frame length; the number of close requests the
    // pickpocket page saw meanwhile.
    TSI32 Paint(gCPageTimerProgressBar * a_pBar, TSF32 a_fSeconds, TSI32 a_iPaints = 1)
    {
        // Clearing the log limits the count below to requests made by these paints.
        m_arrLog.clear();
        PageCtlFrameSeconds() = a_fSeconds;
        // Message 15 is WM_PAINT. Each paint takes one frame length off the time left, so 19
        // paints of 0.5 s use up 9500 ms.
        for (TSI32 i = 0; i < a_iPaints; ++i)
            a_pBar->MsgProcW(a_pBar->GetHandle(), 15, 0, 0);
        return static_cast<TSI32>(std::count(m_arrLog.begin(), m_arrLog.end(), "Pickpocket:8030(9)"));
    }

    // Borrowed from the fixture's page and null until StartWithBar has run.
    gCHudPage2 * m_pPickpocket = nullptr;
};

TEST_F(HudPageTimer, PropertiesAndDefaults)
{
    ExpectPropertyTable(gCPageTimerProgressBar::GetThisType(),
                        {{"Timer", "UserConfig", "long", bEPropertyType_Default, {}},
                         {"HudPage",
                          "UserConfig",
                          "bTPropertyContainer<enum gEHudPage>",
                          bEPropertyType_Default,
                          {"gEHudPage_Pickpocket", "gEHudPage_CraftSelect", "gEHudPage_ItemSelect", "gEHudPage_Loot",
                           "gEHudPage_None"}}});
    gCPageTimerProgressBar Bar;
    // Values other than the defaults are stored first, so the checks prove that
    // PostInitializeProperties writes 10000 and the pickpocket page over them.
    Bar.SetTimer(5);
    Bar.SetHudPage(gEHudPage_Loot);
    Bar.PostInitializeProperties();
    EXPECT_EQ(Bar.GetTimer(), 10000u);
    EXPECT_EQ(static_cast<gEHudPage>(Bar.GetHudPage()), gEHudPage_Pickpocket);
    // Initialising sets the limit but does not start the count; the time left is filled when the
    // page is shown.
    EXPECT_EQ(Bar.GetRemaining(), 0.0f);
}

TEST_F(HudPageTimer, ShowingThePageFillsTheBarAndTheCountRunsOutByFrameTime)
{
    // The frame lengths 0.5 and 0.25 used in these tests are exact in binary, so the float results
    // can be compared for equality.
    gCPageTimerProgressBar * pBar = StartWithBar();
    ASSERT_NE(pBar, nullptr);
    ASSERT_TRUE(m_pHud->Open(gEHudPage_Pickpocket));
    EXPECT_EQ(pBar->GetRangeMin(), 0);
    EXPECT_EQ(pBar->GetPos(), pBar->GetRangeMax());
    EXPECT_EQ(pBar->GetRemaining(), 10000.0f);

    EXPECT_EQ(Paint(pBar, 0.0f), 0) << "a frame of no length does not count";
    EXPECT_EQ(pBar->GetRemaining(), 10000.0f);
    // 19 paints of 500 ms take 9500 from 10000 and leave 500. The position follows in the same
    // unit because the range ends at the limit.
    EXPECT_EQ(Paint(pBar, 0.5f, 19), 0);
    EXPECT_EQ(pBar->GetRemaining(), 500.0f);
    EXPECT_EQ(pBar->GetPos(), 500);
    // Shown again before the end: full again.
    ASSERT_TRUE(m_pHud->Close(gEHudPage_Pickpocket));
    ASSERT_TRUE(m_pHud->Open(gEHudPage_Pickpocket));
    EXPECT_EQ(pBar->GetRemaining(), 10000.0f);
    // 20 times 500 ms leaves exactly 0 and asks for nothing. The next 16 ms would give -16: the
    // bar asks for the close, and the time left is held at 0.
    EXPECT_EQ(Paint(pBar, 0.5f, 20), 0) << "exactly used up is not yet below 0";
    EXPECT_EQ(Paint(pBar, 0.016f), 1);
    EXPECT_EQ(pBar->GetRemaining(), 0.0f);
    EXPECT_EQ(pBar->GetPos(), 0);
    EXPECT_FALSE(m_pHud->IsPageOpen(gEHudPage_Pickpocket));
}

// Each case runs up to the last paint that must not close the page and then paints once more: 3000
// ms at 250 ms a frame is 12 paints, and the 13th closes.
TEST_F(HudPageTimer, TimeLimitsFromTheSetTimeMessageAndFromTheDocument)
{
    struct SCase
    {
        char const * m_pcName;
        TSU32        m_u32Timer;
        TSF32        m_fFrame;
        // The limit divided by the frame length, so these paints use the time up exactly. It is 0
        // for the limit of 0, where the first frame of 1 ms already goes below.
        TSI32        m_iPaintsBeforeClose;
    };
    SCase const arrCases[] = {
        {"ten seconds", 10000, 0.25f, 40},
        {"three seconds", 3000, 0.25f, 12},
        {"no time at all", 0, 0.001f, 0},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        gCPageTimerProgressBar * pBar = nullptr;
        // The HUD is started in the first case only; the later cases find the same bar again on
        // the same page.
        if (!m_pHud)
            pBar = StartWithBar();
        else
            pBar = static_cast<gCPageTimerProgressBar *>(m_pPickpocket->GetDlgItem(40));
        ASSERT_NE(pBar, nullptr);
        // The case before ended with the page closed, so it has to be opened again. Opening
        // refills the bar with the old limit, which is why the new one is sent afterwards.
        m_pHud->Open(gEHudPage_Pickpocket);
        // Sent to the page and not to the bar: the page passes it on, and the last argument picks
        // the bar by its ID.
        EXPECT_TRUE(m_pPickpocket->SendGameMessage(gCPageTimerProgressBar::ms_iMessageSetTime,
                                                   static_cast<std::intptr_t>(Case.m_u32Timer), 40));
        // The range keeps the low 16 bits of the limit. The three limits here are below 65536, so
        // the mask leaves them unchanged.
        EXPECT_EQ(pBar->GetRangeMax(), static_cast<TSI32>(Case.m_u32Timer & 0xFFFF));
        EXPECT_EQ(pBar->GetPos(), pBar->GetRangeMax());
        EXPECT_EQ(Paint(pBar, Case.m_fFrame, Case.m_iPaintsBeforeClose), 0);
        EXPECT_EQ(Paint(pBar, Case.m_fFrame), 1);
        EXPECT_FALSE(m_pHud->IsPageOpen(gEHudPage_Pickpocket));
    }
}

TEST_F(HudPageTimer, TheTimerMessagesAnswerOnlyTheirWindowID)
{
    gCPageTimerProgressBar * pBar = StartWithBar();
    ASSERT_NE(pBar, nullptr);
    ASSERT_TRUE(m_pHud->Open(gEHudPage_Pickpocket));
    Paint(pBar, 1.0f);
    ASSERT_EQ(pBar->GetRemaining(), 9000.0f);

    TSI32 iAnswer = -1;
    // The answer is written through the pointer passed as a number. For a foreign ID it must stay
    // at -1, which shows that nothing was written.
    EXPECT_FALSE(
        pBar->OnGameMessage(gCPageTimerProgressBar::ms_iMessageGetTime, reinterpret_cast<std::intptr_t>(&iAnswer), 41));
    EXPECT_EQ(iAnswer, -1);
    EXPECT_TRUE(
        pBar->OnGameMessage(gCPageTimerProgressBar::ms_iMessageGetTime, reinterpret_cast<std::intptr_t>(&iAnswer), 40));
    EXPECT_EQ(iAnswer, 10000) << "the limit, not the time left";
    // A set-time for another window changes nothing; an ID beyond 16 bits
    // is another window too.
    for (std::intptr_t const iOther : {std::intptr_t(41), std::intptr_t(40) + 0x10000})
    {
        // 40 + 0x10000 is 0x10028, whose low 16 bits are 40 again. A comparison of those bits
        // alone would wrongly match, so the whole value has to count.
        EXPECT_FALSE(pBar->OnGameMessage(gCPageTimerProgressBar::ms_iMessageSetTime, 500, iOther));
        EXPECT_EQ(pBar->GetTimer(), 10000u);
        EXPECT_EQ(pBar->GetRemaining(), 9000.0f);
    }
    // The bar refills on this message yet returns false, so that other controls on the page
    // receive it as well.
    EXPECT_FALSE(pBar->OnGameMessage(gEHudMessage_PageShown, 0, 0)) << "the page-shown message goes on";
    EXPECT_EQ(pBar->GetRemaining(), 10000.0f);
}

TEST_F(HudPageTimer, ARefusedCloseIsAskedAgainAtEveryPaint)
{
    gCPageTimerProgressBar * pBar = StartWithBar();
    ASSERT_NE(pBar, nullptr);
    ASSERT_TRUE(m_pHud->Open(gEHudPage_Pickpocket));
    // With 1 as the script's answer to 0x8030 the page stays open; the 0 set further down lets it
    // close.
    m_mapAnswers["Pickpocket"][0x8030] = {1, false};
    pBar->OnGameMessage(gCPageTimerProgressBar::ms_iMessageSetTime, 0, 40);
    // With a limit of 0, every 10 ms paint falls below 0 and is put back to 0, so three paints ask
    // three times instead of once.
    EXPECT_EQ(Paint(pBar, 0.01f, 3), 3);
    EXPECT_TRUE(m_pHud->IsPageOpen(gEHudPage_Pickpocket));
    EXPECT_EQ(pBar->GetPos(), 0);
    m_mapAnswers["Pickpocket"][0x8030] = {0, false};
    EXPECT_EQ(Paint(pBar, 0.01f), 1);
    EXPECT_FALSE(m_pHud->IsPageOpen(gEHudPage_Pickpocket));
}

TEST_F(HudPageTimer, WithoutAHudSystemTheCountStopsAtZeroAndClosesNothing)
{
    // StartHud is not called here, so the bar finds no system that it could ask to close a page.
    auto * pBar = MakeLive<gCPageTimerProgressBar>();
    pBar->PostInitializeProperties();
    pBar->SetTimer(100);
    pBar->Restart();
    // One frame of 1000 ms already exceeds the limit of 100 ms. The second OnPopulate checks that
    // the count stays at 0 after it has run out.
    PageCtlFrameSeconds() = 1.0f;
    pBar->OnPopulate();
    pBar->OnPopulate();
    EXPECT_EQ(pBar->GetRemaining(), 0.0f);
    EXPECT_EQ(pBar->GetPos(), 0);
}

// --- compass -----------------------------------------------------------------------------

TEST(HudCompass, TheRoseTurnsByMinusTheHorizontalHeading)
{
    TSF32 const fPi = std::numbers::pi_v<TSF32>;
    struct SCase
    {
        char const * m_pcName;
        // Here x points east, y up and z north. The vector need not have length 1.
        bCVector     m_vecForward;
        TSF32        m_fRotation;
    };
    // Only x and z count: (3, -40, 3) is north-east, so the rose turns by -pi/4 despite the steep
    // drop. A vertical axis has no heading, and the expected result is then the same as for east,
    // -pi/2.
    SCase const arrCases[] = {
        {"north", bCVector(0, 0, 1), 0.0f},
        {"east", bCVector(1, 0, 0), -fPi / 2},
        {"west", bCVector(-1, 0, 0), fPi / 2},
        {"south", bCVector(0, 0, -1), -fPi},
        {"straight up", bCVector(0, 1, 0), -fPi / 2},
        {"straight down", bCVector(0, -1, 0), -fPi / 2},
        {"steeply down towards north-east", bCVector(3, -40, 3), -fPi / 4},
        {"a long axis towards south-west", bCVector(-50, 0, -50), 3 * fPi / 4},
    };
    // The tolerance covers float rounding but is far too small to take pi for -pi, so the sign
    // expected for south is checked too.
    for (SCase const & Case : arrCases)
        EXPECT_NEAR(gCCompassPicbox2::GetRoseRotation(Case.m_vecForward), Case.m_fRotation, 1e-5f) << Case.m_pcName;
}

TEST_F(HudFixture, TheCompassShowsItselfFromItsVisibleModeUp)
{
    ExpectPropertyTable(gCCompassPicbox2::GetThisType(),
                        {{"VisibleMode",
                          "UserConfig",
                          "bTPropertyContainer<enum gEPageMode>",
                          bEPropertyType_Default,
                          {"gEPageMode_UserMin", "gEPageMode_UserSlots", "gEPageMode_UserMax", "gEPageMode_None"}}});
    auto * pCompass = MakeLive<gCCompassPicbox2>();
    pCompass->PostInitializeProperties();
    EXPECT_EQ(static_cast<gEPageMode>(pCompass->GetVisibleMode()), gEPageMode_UserMax);
    struct SCase
    {
        gEPageMode m_enuVisibleMode;
        TSI32      m_iMode;
        bool       m_bVisible;
    };
    // Mode 0 shows the compass with either setting. Otherwise the mode must reach the visible
    // mode: UserMin accepts 4 and 5 but not 3, UserMax accepts 7 but not 6, and -1 is below both.
    SCase const arrCases[] = {
        {gEPageMode_UserMax, 0, true},  {gEPageMode_UserMax, 7, true},   {gEPageMode_UserMax, 6, false},
        {gEPageMode_UserMax, 3, false}, {gEPageMode_UserMin, 4, true},   {gEPageMode_UserMin, 5, true},
        {gEPageMode_UserMin, 3, false}, {gEPageMode_UserMin, -1, false}, {gEPageMode_UserMin, 0, true},
    };
    for (SCase const & Case : arrCases)
    {
        pCompass->SetVisibleMode(Case.m_enuVisibleMode);
        // The compass changes its visibility and still returns false, so the message reaches other
        // controls.
        EXPECT_FALSE(pCompass->OnGameMessage(gEHudMessage_PageModeSwap, Case.m_iMode, 7));
        EXPECT_EQ(pCompass->IsVisible() != TSFalse, Case.m_bVisible)
            << Case.m_enuVisibleMode << " in mode " << Case.m_iMode;
    }
}

// --- result and close buttons --------------------------------------------------------------

TEST_F(HudFixture, AModalResultButtonEndsTheDialogThroughItsPanelButNotThroughTwoPanels)
{
    ExpectPropertyTable(gCModalResultButton::GetThisType(),
                        {{"LocString", "UserConfig", "eCLocString", bEPropertyType_Default, {}},
                         {"Result", "UserConfig", "long", bEPropertyType_Default, {}}});
    AddStandardPages();
    gCHudDialog2 * pAsk = AddDocument<gCHudDialog2>("ModalAskDlg");
    AddPageControl<gCModalResultButton>(pAsk, 11)->SetResult(1);
    AddPageControl<gCModalResultButton>(pAsk, 12)->SetResult(2);
    AddPageControl<gCModalResultButton>(pAsk, 13); // result left at 0
    // Panel 20 lies in the dialog and panel 22 in panel 20. Button 21 is therefore one panel away
    // from the dialog and button 23 two, which is one too many.
    eCGuiFrame2 * pPanel = AddPageControl<eCGuiFrame2>(pAsk, 20);
    AddPageControl<gCModalResultButton>(pPanel, 21)->SetResult(7);
    eCGuiFrame2 * pInner = AddPageControl<eCGuiFrame2>(pPanel, 22);
    AddPageControl<gCModalResultButton>(pInner, 23)->SetResult(8);
    gCHudSystem2 * pHud = StartHud();

    struct SCase
    {
        char const *             m_pcName;
        // The IDs to follow from the dialog down: {20, 21} is control 21 within panel 20.
        std::vector<TSU32> const m_arrPath;
        TSI32                    m_iExpected;
    };
    SCase const arrCases[] = {
        {"a button in the dialog", {11}, 1},
        {"another", {12}, 2},
        {"a button whose result was never stored", {13}, 0},
        {"a button in a panel of the dialog", {20, 21}, 7},
        {"a button in a panel inside a panel: the dialog runs on", {20, 22, 23}, -99},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        TSI32 iSteps             = 0;
        // Called while DoModal runs, as nothing else could click then. It captures this case's
        // locals by reference and is meant for the DoModal call below only.
        m_pDevice->m_fnModalStep = [&]()
        {
            gCHudDialog2 * pRunning = pHud->GetModalDialog();
            if (!pRunning)
                return;
            // Three steps may click. If the dialog still runs at the fourth, it is ended with -99,
            // so a button without effect gives a result and not an endless loop.
            if (++iSteps > 3)
            {
                pRunning->EndModal(-99);
                return;
            }
            eCGuiWindow2 * pWindow = pRunning;
            // A missing control turns the pointer null and keeps it so; ClickPageControl then
            // reports it.
            for (TSU32 u32ID : Case.m_arrPath)
                pWindow = pWindow ? pWindow->GetDlgItem(u32ID) : nullptr;
            ClickPageControl(pWindow);
        };
        // 42 is expected by no case, so a result that DoModal failed to write would be noticed.
        TSI32 iResult = 42;
        ASSERT_TRUE(pHud->DoModal(bCString("ModalAskDlg"), iResult, nullptr));
        EXPECT_EQ(iResult, Case.m_iExpected);
    }
}

TEST_F(HudFixture, AModalResultButtonTakesItsCaptionWhenTheDialogOpens)
{
    CEngineFileSandbox Sandbox;
    ASSERT_TRUE(g_MountLocSandbox(Sandbox, g_LocIni("info"),
                                  "ID|English_Text|English_StageDir\r\nHUD2_Test_Modal_Yes|Yes indeed|\r\n"));
    eCLocAdmin2::GetInstance().SetTextLanguage(bCString("English"), TSFalse, TSTrue);
    auto * pButton = MakeLive<gCModalResultButton>("stored");
    pButton->PostInitializeProperties();
    // Storing the key leaves the caption alone; the text is looked up only when the dialog-start
    // message arrives.
    pButton->SetLocString(eCLocString(bCString("HUD2_Test_Modal_Yes")));
    EXPECT_FALSE(pButton->OnGameMessage(gEHudMessage_PageShown, 0, 0));
    EXPECT_EQ(bCString(pButton->GetText()), bCString("stored")) << "only the dialog's opening sets it";
    EXPECT_FALSE(pButton->OnGameMessage(gEHudMessage_DialogStart, 0, 0)) << "the message goes on";
    EXPECT_EQ(bCString(pButton->GetText()), bCString("Yes indeed"));
    // A key without a table entry empties the caption, so "Yes indeed" from the step before does
    // not linger.
    pButton->SetLocString(eCLocString(bCString("HUD2_Test_Modal_Missing")));
    pButton->OnGameMessage(gEHudMessage_DialogStart, 0, 0);
    EXPECT_EQ(bCString(pButton->GetText()), bCString(""));

    // Never created and without a parent, so there is no dialog that it could end.
    gCModalResultButton Loose;
    Loose.PostInitializeProperties();
    EXPECT_EQ(Loose.GetModalTarget(), nullptr);
    // Drops the admin that was filled from this sandbox's table, so later tests do not see its
    // texts.
    eCLocAdmin2::Shutdown();
}

TEST_F(HudFixture, ACloseButtonClosesTheOutermostWindowOnClicksOnly)
{
    auto * pOuter = MakeDead<CClosingFrame>();
    ASSERT_TRUE(pOuter->Create(bCString("outer"), bCPoint(0, 0), static_cast<IRKGuiWnd2 *>(nullptr)));
    // Three levels of nesting for one button and none for the other. Both must find the same
    // outermost frame, unlike the modal result button, which reaches through one panel only.
    eCGuiFrame2 *       pMiddle = AddPageControl<eCGuiFrame2>(pOuter, 1);
    eCGuiFrame2 *       pInner  = AddPageControl<eCGuiFrame2>(pMiddle, 2);
    gCPageCloseButton * pDeep   = AddPageControl<gCPageCloseButton>(pInner, 3);
    gCPageCloseButton * pFlat   = AddPageControl<gCPageCloseButton>(pOuter, 4);
    EXPECT_EQ(pDeep->GetCloseTarget(), pOuter);
    EXPECT_EQ(pFlat->GetCloseTarget(), pOuter);

    ClickPageControl(pDeep);
    EXPECT_EQ(pOuter->m_iCloses, 1);
    ClickPageControl(pFlat);
    EXPECT_EQ(pOuter->m_iCloses, 2);
    // OnWndCmd receives the notification code, and 0 is the click. The other codes must leave the
    // counter at 2.
    for (TSU16 const u16Code : {TSU16(1), TSU16(2), TSU16(0x200)})
        pDeep->OnWndCmd(u16Code);
    EXPECT_EQ(pOuter->m_iCloses, 2) << "only a click closes";

    gCPageCloseButton Loose;
    EXPECT_EQ(Loose.GetCloseTarget(), nullptr);
    // A click without any window above must simply do nothing.
    Loose.OnWndCmd(0);
}

TEST_F(HudFixture, ACloseButtonOnAPageAsksThePageScriptToClose)
{
    AddStandardPages();
    gCHudPage2 *  pLoot  = AddPage("Loot", gEHudPage_Loot);
    eCGuiFrame2 * pPanel = AddPageControl<eCGuiFrame2>(pLoot, 50);
    AddPageControl<gCPageCloseButton>(pPanel, 51);
    StartHud();
    ASSERT_TRUE(m_pHud->Open(gEHudPage_Loot));
    // Opening the page writes to the log too; clearing it leaves only what the click causes.
    m_arrLog.clear();
    ClickPageControl(pLoot->GetDlgItem(50)->GetDlgItem(51));
    // The button sits in a panel, so the entry shows that the close request went past the panel to
    // the page and its script.
    EXPECT_NE(std::find(m_arrLog.begin(), m_arrLog.end(), "Loot:802E(0)"), m_arrLog.end());
}

// --- localised label -----------------------------------------------------------------------

TEST_F(HudFixture, ALocalisedLabelShowsItsKeyOnShowingAndIsReKeyedByItsID)
{
    ExpectPropertyTable(gCLocIDLabel::GetThisType(),
                        {{"LocString", "UserConfig", "eCLocString", bEPropertyType_Default, {}}});
    CEngineFileSandbox Sandbox;
    ASSERT_TRUE(g_MountLocSandbox(Sandbox, g_LocIni("info"),
                                  "ID|English_Text|English_StageDir\r\nHUD2_Test_Label_A|Alpha|\r\n"
                                  "HUD2_Test_Label_B|Beta|\r\n"));
    eCLocAdmin2::GetInstance().SetTextLanguage(bCString("English"), TSFalse, TSTrue);
    auto * pLabel = MakeLive<gCLocIDLabel>("from the document");
    pLabel->PostInitializeProperties();
    pLabel->SetID(60);
    EXPECT_EQ(pLabel->GetLocString().GetID(), bCString(""));
    pLabel->SetLocString(eCLocString(bCString("HUD2_Test_Label_A")));
    for (TSI32 const iMessage : {TSI32(gEHudMessage_PageShown), TSI32(gEHudMessage_DialogStart)})
    {
        // The text is spoilt before each message, so "Alpha" can only come from that message and
        // not from the round before.
        pLabel->SetText(bCString("stale").GetUnicodeText());
        EXPECT_FALSE(pLabel->OnGameMessage(iMessage, 0, 0)) << "the message goes on";
        EXPECT_EQ(bCString(pLabel->GetText()), bCString("Alpha"));
    }

    struct SCase
    {
        char const *  m_pcName;
        char const *  m_pcKey;
        std::intptr_t m_iID;
        bool          m_bTaken;
        char const *  m_pcText;
    };
    // The cases share one label and their order matters: the four refused ones must leave "Alpha"
    // in place, and the accepted one comes last because it changes the text for good.
    SCase const arrCases[] = {
        {"another window's ID", "HUD2_Test_Label_B", 61, false, "Alpha"},
        {"an ID beyond 16 bits", "HUD2_Test_Label_B", 60 + 0x10000, false, "Alpha"},
        {"a key not in the table", "HUD2_Test_Label_Missing", 60, false, "Alpha"},
        {"an empty key", "", 60, false, "Alpha"},
        {"the label's ID and a valid key", "HUD2_Test_Label_B", 60, true, "Beta"},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        bCString const strKey(Case.m_pcKey);
        // The key travels as the address of a bCString, so strKey has to live until the call
        // returns. An accepted key changes the text at once, without a page-shown message.
        EXPECT_EQ(pLabel->OnGameMessage(gCLocIDLabel::ms_iMessageSetKey, reinterpret_cast<std::intptr_t>(&strKey),
                                        Case.m_iID) != TSFalse,
                  Case.m_bTaken);
        EXPECT_EQ(bCString(pLabel->GetText()), bCString(Case.m_pcText));
    }
    // The ID is right but the pointer is null: the message is refused and the key from the last
    // case stays.
    EXPECT_FALSE(pLabel->OnGameMessage(gCLocIDLabel::ms_iMessageSetKey, 0, 60)) << "no key at all";
    EXPECT_EQ(pLabel->GetLocString().GetID(), bCString("HUD2_Test_Label_B"));

    // A key the table lacks shows nothing once shown.
    pLabel->SetLocString(eCLocString(bCString("HUD2_Test_Label_Missing")));
    // SetLocString takes the key without looking it up, whereas the set-key message refuses an
    // unknown one. The gap therefore shows only now, as an empty text.
    pLabel->OnGameMessage(gEHudMessage_PageShown, 0, 0);
    EXPECT_EQ(bCString(pLabel->GetText()), bCString(""));
    eCLocAdmin2::Shutdown();
}
