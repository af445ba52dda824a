/*
 * Checks the progress bar by setting values through the control and reading them back from the
 * control, from its window handle or from both. Most tests use a bar with a live window, which
 * holds position, range, step and style. One starts without a window, where only the image holders
 * keep what they are given. Order matters for position and range: a position is limited by the
 * range in force when it is set, and the document test shows what that does to a stored bar.
 */
#include <gtest/gtest.h>

#include "engine/components/gui/resources/window/ts_guiprogressbar2.h"
#include "tests/engine/ts_guicontroltesting.h"
#include "winframe/ts_wnd.h"

namespace
{
    using GuiProgressBar = GuiControlTest;

    // Both limits together, because setting one of them can change the other as well.
    struct SRange
    {
        TSI32 m_iMin;
        TSI32 m_iMax;
    };
    SRange RangeOf(eCGuiProgressBar2 const & a_Bar)
    {
        return SRange{a_Bar.GetRangeMin(), a_Bar.GetRangeMax()};
    }
} // namespace

TEST_F(GuiProgressBar, CreateMakesAVisibleProgressBarOf100By60WithTheNoLabelID)
{
    // The recording wrapper keeps the values the window was created with, so the test can compare
    // the request with the finished window further down.
    auto *                     pBar   = MakeLive<CRecordingControl<eCGuiProgressBar2>>("load", bCPoint(10, 20));
    SGuiCreationRecord const & Record = pBar->m_Record;
    // The other fields mean nothing unless the creation was seen, so the test stops here if it was
    // not.
    ASSERT_TRUE(Record.m_bSeen);
    EXPECT_TRUE(Record.m_strName == u"load");
    // The whole style is the visible bit; nothing else is asked for, not even the child bit.
    EXPECT_EQ(Record.m_u32Style, 0x10000000u);
    EXPECT_EQ(Record.m_u32ExStyle, 0u);
    // MakeLive is given a text and a position but no size, so 100 by 60 is the control's own
    // default.
    EXPECT_EQ(Record.m_iWidth, 100);
    EXPECT_EQ(Record.m_iHeight, 60);
    EXPECT_EQ(Record.m_pParent, m_pParent->GetHandle());
    EXPECT_EQ(Record.m_uID, 0xFFFFu);
    IRKGuiWnd2 * pWnd = pBar->GetHandle();
    ASSERT_NE(pWnd, nullptr);
    EXPECT_EQ(ClassName(pWnd), "ProgressBar");
    // Only the upper half is compared. The lower 16 bits hold the control's own switches, such as
    // vertical and smooth.
    EXPECT_EQ(pWnd->GetStyle() & 0xFFFF0000u, 0x10000000u);
    EXPECT_EQ(pWnd->GetExStyle(), 0u);
    EXPECT_EQ(pWnd->GetDlgCtrlID(), 0xFFFFu);
    EXPECT_EQ(pWnd->GetParent(), m_pParent->GetHandle());
    tagRECT Rect{};
    pWnd->GetWindowRect(Rect);
    // The window rectangle is on screen, so only its differences are compared; the place is
    // checked relative to the parent through GetPosition.
    EXPECT_EQ(Rect.right - Rect.left, 100);
    EXPECT_EQ(Rect.bottom - Rect.top, 60);
    EXPECT_EQ(pBar->GetPosition(), bCPoint(10, 20));
    bCString strText;
    pWnd->GetWindowTextA(strText);
    EXPECT_EQ(strText, bCString("load"));
    EXPECT_EQ(pBar->GetWindowClass(), bCUnicodeString(u"ProgressBar"));
}

TEST_F(GuiProgressBar, ANewBarShowsTheModulesDefaults)
{
    eCGuiProgressBar2 * pBar = MakeLive<eCGuiProgressBar2>();
    EXPECT_EQ(pBar->GetPos(), 0);
    EXPECT_EQ(pBar->GetRangeMin(), 0);
    EXPECT_EQ(pBar->GetRangeMax(), 100);
    EXPECT_EQ(pBar->GetStep(), 10);
    // Reading the step sets it and back: it stays.
    EXPECT_EQ(pBar->GetStep(), 10);
    EXPECT_FALSE(pBar->GetVertical());
    EXPECT_FALSE(pBar->GetSmooth());
    for (TSI32 i = 0; i < eCGuiProgressBar2::eEImage_Count; ++i)
        EXPECT_EQ(pBar->GetImage(static_cast<eCGuiProgressBar2::eEImage>(i)), bCString()) << i;
}

TEST_F(GuiProgressBar, RangeLimitsTravelInSixteenBitsAndComeInOrder)
{
    // A value is cut to its low 16 bits first and the two limits are put in order afterwards. A
    // minimum of 70000 becomes 70000 - 65536 = 4464, which is above 100, so the range reads
    // 100..4464. In the same way -1 becomes 65535. A maximum of -65531 leaves 5, which gives 0..5.
    struct SCase
    {
        char const * m_pcName;
        // Picks the setter under test; the limit not set keeps its default until the two are
        // ordered.
        bool         m_bMin; // else the maximum is set
        TSI32        m_iValue;
        SRange       m_Expected;
    };
    // Each case starts from the range 0..100.
    SCase const aCases[] = {
        {"a minimum above 65535 wraps", true, 70000, {100, 4464}},
        {"a negative minimum reads unsigned", true, -1, {100, 65535}},
        {"a minimum above the maximum swaps", true, 150, {100, 150}},
        {"a plain minimum", true, 20, {20, 100}},
        {"a maximum below the minimum swaps", false, -65536 + 5, {0, 5}},
        {"a maximum of 65536 is 0", false, 65536, {0, 0}},
    };
    for (SCase const & Case : aCases)
    {
        // A new bar brings back the range 0..100 for each case, so no case depends on the one
        // before.
        eCGuiProgressBar2 * pBar = MakeLive<eCGuiProgressBar2>();
        if (Case.m_bMin)
            pBar->SetRangeMin(Case.m_iValue);
        else
            pBar->SetRangeMax(Case.m_iValue);
        // Read after the setter, as either limit may have moved.
        SRange const Range = RangeOf(*pBar);
        EXPECT_EQ(Range.m_iMin, Case.m_Expected.m_iMin) << Case.m_pcName;
        EXPECT_EQ(Range.m_iMax, Case.m_Expected.m_iMax) << Case.m_pcName;
    }
}

TEST_F(GuiProgressBar, ThePositionStaysInTheRange)
{
    eCGuiProgressBar2 * pBar = MakeLive<eCGuiProgressBar2>();
    pBar->SetPos(150);
    // 150 is cut to the maximum of 100, and the -5 below is raised to the minimum of 0; neither is
    // refused.
    EXPECT_EQ(pBar->GetPos(), 100);
    pBar->SetPos(-5);
    EXPECT_EQ(pBar->GetPos(), 0);
    pBar->SetPos(60);
    // The position of 60 lies outside the new range 0..40 and must come down to 40 without another
    // SetPos.
    pBar->SetRangeMax(40);
    EXPECT_EQ(pBar->GetPos(), 40);
    pBar->SetStep(7);
    // Read twice because a read changes the step for a moment: the value put back must be 7, not
    // the default of 10.
    EXPECT_EQ(pBar->GetStep(), 7);
    EXPECT_EQ(pBar->GetStep(), 7);
}

TEST_F(GuiProgressBar, TheStyleSwitchesAreTheWindowsStyleBits)
{
    eCGuiProgressBar2 * pBar = MakeLive<eCGuiProgressBar2>();
    IRKGuiWnd2 *        pWnd = pBar->GetHandle();
    pBar->SetVertical(TSTrue);
    // The mask covers both switches, 0x04 for vertical and 0x01 for smooth, so each comparison
    // also shows that the other bit was left alone.
    EXPECT_EQ(pWnd->GetStyle() & 0x05u, 0x04u);
    EXPECT_TRUE(pBar->GetVertical());
    pBar->SetSmooth(TSTrue);
    EXPECT_EQ(pWnd->GetStyle() & 0x05u, 0x05u);
    // Going back to horizontal clears 0x04 only: 0x05 becomes 0x01.
    pBar->SetVertical(TSFalse);
    EXPECT_EQ(pWnd->GetStyle() & 0x05u, 0x01u);
    EXPECT_FALSE(pBar->GetVertical());
    EXPECT_TRUE(pBar->GetSmooth());
}

TEST_F(GuiProgressBar, EachImageGoesToItsElementAndStateAndAnEmptyNameClearsIt)
{
    struct SCase
    {
        eCGuiProgressBar2::eEImage m_enuImage;
        // Horizontal images sit on elements 8, 10 and 12, vertical ones on 9, 11 and 13.
        TSI32                      m_iElement;
        // State 1 is used by the two light images only; they share the element of their bar, which
        // has state 0.
        TSI32                      m_iState;
    };
    SCase const aCases[] = {
        {eCGuiProgressBar2::eEImage_HorzTrack, 8, 0},     {eCGuiProgressBar2::eEImage_HorzBar, 10, 0},
        {eCGuiProgressBar2::eEImage_HorzBarLight, 10, 1}, {eCGuiProgressBar2::eEImage_HorzOverlay, 12, 0},
        {eCGuiProgressBar2::eEImage_VertTrack, 9, 0},     {eCGuiProgressBar2::eEImage_VertBar, 11, 0},
        {eCGuiProgressBar2::eEImage_VertBarLight, 11, 1}, {eCGuiProgressBar2::eEImage_VertOverlay, 13, 0},
    };
    eCGuiProgressBar2 * pBar = MakeLive<eCGuiProgressBar2>();
    IRKGuiWnd2 *        pWnd = pBar->GetHandle();
    for (SCase const & Case : aCases)
    {
        pBar->SetImage(Case.m_enuImage, "bar_picture");
        // Checks the window's side first and the control's getter next, so a getter that only
        // remembered the name would not hide an image the window never got.
        EXPECT_EQ(ElementImage(pWnd, Case.m_iElement, Case.m_iState), "bar_picture") << Case.m_iElement;
        EXPECT_EQ(pBar->GetImage(Case.m_enuImage), bCString("bar_picture")) << Case.m_iElement;
        pBar->SetImage(Case.m_enuImage, "");
        EXPECT_EQ(ElementImage(pWnd, Case.m_iElement, Case.m_iState), "") << Case.m_iElement;
        EXPECT_EQ(pBar->GetImage(Case.m_enuImage), bCString()) << Case.m_iElement;
    }
    // The light image is a state of the bar's element: setting it leaves
    // the bar image alone.
    pBar->SetImgHorzBar("bar_full");
    // Set after the bar image, so a light image that landed on state 0 would show as a changed
    // bar_full.
    pBar->SetImgHorzBarLight("bar_light");
    EXPECT_EQ(ElementImage(pWnd, 10, 0), "bar_full");
    EXPECT_EQ(ElementImage(pWnd, 10, 1), "bar_light");
}

TEST_F(GuiProgressBar, WithoutAWindowEveryAccessorIsInertAndTheHoldersKeepTheNames)
{
    // No window exists yet. The setters below must do nothing harmful, and the numbers written are
    // not kept for later.
    eCGuiProgressBar2 * pBar = MakeDead<eCGuiProgressBar2>();
    pBar->SetPos(50);
    pBar->SetRangeMax(500);
    pBar->SetStep(3);
    pBar->SetVertical(TSTrue);
    pBar->SetImgHorzTrack("bar_track");
    // The getters give zeros, not the defaults of 100 for the maximum or 10 for the step, because
    // those belong to the window.
    EXPECT_EQ(pBar->GetPos(), 0);
    EXPECT_EQ(pBar->GetRangeMin(), 0);
    EXPECT_EQ(pBar->GetRangeMax(), 0);
    EXPECT_EQ(pBar->GetStep(), 0);
    EXPECT_FALSE(pBar->GetVertical());
    EXPECT_FALSE(pBar->GetSmooth());
    // The getter asks the window and finds none, while the holder below still has the name.
    EXPECT_EQ(pBar->GetImgHorzTrack(), bCString());
    EXPECT_EQ(pBar->GetImageHolderName(eCGuiProgressBar2::eEImage_HorzTrack), bCString("bar_track"));
    // Once a window exists, the properties act on it.
    ASSERT_TRUE(pBar->Create("", bCPoint(0, 0), m_pParent->GetHandle()));
    // The new window has its default maximum; the 500 set before it existed is lost.
    EXPECT_EQ(pBar->GetRangeMax(), 100);
    // The name is set again before the element is checked, so this does not show that Create
    // passes on the name held earlier.
    pBar->SetImgHorzTrack("bar_track");
    EXPECT_EQ(ElementImage(pBar->GetHandle(), 8, 0), "bar_track");
}

TEST_F(GuiProgressBar, ACopyHoldsTheBitmapsOfItsOwn)
{
    eCGuiProgressBar2 * pSource = MakeLive<eCGuiProgressBar2>();
    pSource->SetImgVertBar("bar_vertical");
    {
        // The copies live in this inner block, so they are gone before the fixture takes down the
        // parent window.
        eCGuiProgressBar2 Copy(*pSource);
        // A copy takes over the image names but not the window.
        EXPECT_FALSE(Copy.IsWindow());
        EXPECT_EQ(Copy.GetImageHolderName(eCGuiProgressBar2::eEImage_VertBar), bCString("bar_vertical"));
        // Clearing the source must not reach the copy, which would happen if both shared one
        // holder.
        pSource->SetImgVertBar("");
        EXPECT_EQ(Copy.GetImageHolderName(eCGuiProgressBar2::eEImage_VertBar), bCString("bar_vertical"));
        eCGuiProgressBar2 Assigned;
        Assigned = Copy;
        EXPECT_EQ(Assigned.GetImageHolderName(eCGuiProgressBar2::eEImage_VertBar), bCString("bar_vertical"));
    }
}

TEST_F(GuiProgressBar, DocumentsApplyThePositionBeforeTheRange)
{
    eCGuiProgressBar2 * pBar = MakeLive<eCGuiProgressBar2>();
    // Here the range is widened first, so 150 is a legal position; the assertion below makes sure
    // of it before anything is stored.
    pBar->SetRangeMax(200);
    pBar->SetPos(150);
    pBar->SetSmooth(TSTrue);
    pBar->SetImgHorzOverlay("bar_overlay");
    ASSERT_EQ(pBar->GetPos(), 150);
    // Both document forms must give the same result, so the same checks run on an XML copy and a
    // binary copy.
    for (bool bXml : {true, false})
    {
        eCGuiPanel2 * pRead = bXml ? XmlCopyOfParent() : BinaryCopyOfParent();
        ASSERT_NE(pRead, nullptr) << bXml;
        // The bar is the only child this test gives the parent, and the cast also checks that it
        // came back as a progress bar.
        eCGuiProgressBar2 * pCopy = dynamic_cast<eCGuiProgressBar2 *>(pRead->GetFirstChild());
        ASSERT_NE(pCopy, nullptr) << bXml;
        // The stored 150 arrived while the new window's range was 0..100.
        EXPECT_EQ(pCopy->GetPos(), 100) << bXml;
        // The range arrives after the position was cut to 100, and widening it to 200 does not
        // bring back the 150.
        EXPECT_EQ(pCopy->GetRangeMax(), 200) << bXml;
        EXPECT_TRUE(pCopy->GetSmooth()) << bXml;
        EXPECT_EQ(ElementImage(pCopy->GetHandle(), 12, 0), "bar_overlay") << bXml;
    }
}

TEST_F(GuiProgressBar, ThePropertyTableIsTheClasssOwn)
{
    // The dots form a path of nested groups, one branch for each direction.
    char const * const                 pcH   = "Images.ProgressBar.Horizontal";
    char const * const                 pcV   = "Images.ProgressBar.Vertical";
    std::vector<SGuiPropertyRow> const aRows = {
        {"Pos", "Settings", "long", bEPropertyType_Default, {}},
        {"RangeMin", "Settings", "long", bEPropertyType_Default, {}},
        {"RangeMax", "Settings", "long", bEPropertyType_Default, {}},
        {"Step", "Settings", "long", bEPropertyType_Default, {}},
        {"Vertical", "Style", "bool", bEPropertyType_Default, {}},
        {"Smooth", "Style", "bool", bEPropertyType_Default, {}},
        {"ImgHorzTrack", pcH, "bCString", bEPropertyType_Default, {}},
        {"ImgHorzBar", pcH, "bCString", bEPropertyType_Default, {}},
        {"ImgHorzBarLight", pcH, "bCString", bEPropertyType_Default, {}},
        {"ImgHorzOverlay", pcH, "bCString", bEPropertyType_Default, {}},
        {"ImgVertTrack", pcV, "bCString", bEPropertyType_Default, {}},
        {"ImgVertBar", pcV, "bCString", bEPropertyType_Default, {}},
        {"ImgVertBarLight", pcV, "bCString", bEPropertyType_Default, {}},
        {"ImgVertOverlay", pcV, "bCString", bEPropertyType_Default, {}},
    };
    ExpectPropertyTable(eCGuiProgressBar2::GetThisType(), aRows);
    // Compared by address: the base must be the very type object of eCGuiWindow2, which holds the
    // window properties missing from the rows above.
    EXPECT_EQ(eCGuiProgressBar2::GetThisType().GetBase(), &eCGuiWindow2::GetThisType());
}
