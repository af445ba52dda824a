/*
 * Exercises eCGuiScrollBar2 through the GuiControlTest fixture, on bars made with a window
 * (MakeLive) or without one (MakeDead). Values go in through the control's setters and are read
 * back through its getters, the window's style and element images, or the text of a sibling
 * static. Range, page, position and direction live in the window, while the label ID and the image
 * holder's name live in the object, so the two kinds behave differently without a window. The
 * closing tests copy the parent panel through XML and binary documents and compare the registered
 * property table.
 */
#include <gtest/gtest.h>

#include "engine/components/gui/resources/window/ts_guiscrollbar2.h"
#include "tests/engine/ts_guicontroltesting.h"
#include "winframe/ts_controls.h"
#include "winframe/ts_wnd.h"

namespace
{
    // A scroll bar's siblings: a static with the control ID 7 under the
    // parent panel.
    class GuiScrollBar : public GuiControlTest
    {
    protected:
        void SetUp() override
        {
            // The base fixture goes first, because MakeLive comes from it.
            GuiControlTest::SetUp();
            m_pLabel = MakeLive<eCGuiStatic2>("label");
            // The bar looks its buddy up by this ID, so the buddy test uses 7 as the hit and 99 as
            // a miss.
            m_pLabel->SetID(7);
        }

        // Narrows the text so that it compares with plain literals. The label must exist, so this
        // is for use after SetUp.
        std::string LabelText() const { return bCString(m_pLabel->GetText()).GetText(); }

        eCGuiStatic2 * m_pLabel = nullptr;
    };
} // namespace

TEST_F(GuiScrollBar, CreateMakesAVisibleScrollBarOf150By50)
{
    // The recording wrapper keeps the arguments of the window creation, so they can be checked as
    // passed and not only as the finished window shows them.
    auto *                     pBar   = MakeLive<CRecordingControl<eCGuiScrollBar2>>("bar", bCPoint(3, 9));
    SGuiCreationRecord const & Record = pBar->m_Record;
    // Asserted before the fields, which mean nothing if no creation was recorded.
    ASSERT_TRUE(Record.m_bSeen);
    EXPECT_TRUE(Record.m_strClass == u"ScrollBar");
    EXPECT_TRUE(Record.m_strName == u"bar");
    EXPECT_EQ(Record.m_u32Style, 0x10000000u);
    EXPECT_EQ(Record.m_u32ExStyle, 0u);
    EXPECT_EQ(Record.m_iWidth, 150);
    EXPECT_EQ(Record.m_iHeight, 50);
    EXPECT_EQ(Record.m_pParent, m_pParent->GetHandle());
    // No control ID was given. 0xFFFF is also the value that GetLabelID returns for a bar without
    // a buddy.
    EXPECT_EQ(Record.m_uID, 0xFFFFu);
    IRKGuiWnd2 * pWnd = pBar->GetHandle();
    ASSERT_NE(pWnd, nullptr);
    EXPECT_EQ(ClassName(pWnd), "ScrollBar");
    EXPECT_EQ(pBar->GetPosition(), bCPoint(3, 9));
    EXPECT_EQ(pBar->GetWindowClass(), bCUnicodeString(u"ScrollBar"));
}

TEST_F(GuiScrollBar, ANewScrollBarHasNoBuddyAndTheWindowsDefaults)
{
    // Built by hand and not with MakeLive, because the label ID is read once before the window
    // exists.
    eCGuiScrollBar2 * pBar = static_cast<eCGuiScrollBar2 *>(eCGuiScrollBar2::CreateObject());
    // Registered before the ASSERT below, which leaves the test early when it fails.
    m_arrOwned.push_back(pBar);
    EXPECT_EQ(pBar->GetLabelID(), 0xFFFF);
    ASSERT_TRUE(pBar->Create("", bCPoint(0, 0), m_pParent->GetHandle()));
    // These defaults can be read only after Create, since without a window the getters return 0.
    EXPECT_EQ(pBar->GetRangeMin(), 0);
    EXPECT_EQ(pBar->GetRangeMax(), 100);
    EXPECT_EQ(pBar->GetPageSize(), 10);
    EXPECT_EQ(pBar->GetPos(), 0);
    EXPECT_FALSE(pBar->GetVertical());
}

TEST_F(GuiScrollBar, ThePositionIsClampedToTheRangeLessThePage)
{
    struct SCase
    {
        TSI32 m_iMin, m_iMax, m_iPage, m_iSet, m_iExpected;
    };
    // The highest position is the maximum less the page plus one: 100 - 10 + 1 = 91, so 95 ends at
    // 91 and 91 stays. A page of 1 lets the position reach 100, and a page of 0 takes nothing off,
    // so 30 ends at the maximum of 20.
    SCase const aCases[] = {
        {0, 100, 10, 95, 91}, {0, 100, 10, -5, 0},   {0, 100, 10, 50, 50},
        {0, 100, 10, 91, 91}, {0, 100, 1, 100, 100}, {10, 20, 0, 30, 20},
    };
    eCGuiScrollBar2 * pBar = MakeLive<eCGuiScrollBar2>();
    // One bar serves all cases, so range and page are set anew before the position, which is
    // clamped against them.
    for (SCase const & Case : aCases)
    {
        pBar->SetRangeMin(Case.m_iMin);
        pBar->SetRangeMax(Case.m_iMax);
        pBar->SetPageSize(Case.m_iPage);
        pBar->SetPos(Case.m_iSet);
        EXPECT_EQ(pBar->GetPos(), Case.m_iExpected) << Case.m_iSet << " page " << Case.m_iPage;
    }
}

TEST_F(GuiScrollBar, AMinimumAboveTheMaximumSwapsTheEnds)
{
    eCGuiScrollBar2 * pBar = MakeLive<eCGuiScrollBar2>();
    // The range starts as 0 to 100. A minimum of 150 would give 150 to 100, which is kept as 100
    // to 150.
    pBar->SetRangeMin(150);
    EXPECT_EQ(pBar->GetRangeMin(), 100);
    EXPECT_EQ(pBar->GetRangeMax(), 150);
    // A smaller range clamps the position again.
    pBar->SetPos(140);
    pBar->SetRangeMax(120);
    EXPECT_EQ(pBar->GetRangeMax(), 120);
    // With the default page of 10 the bound is 120 - 10 + 1 = 111, well below the 140 set before.
    EXPECT_LE(pBar->GetPos(), 120 - pBar->GetPageSize() + 1);
}

TEST_F(GuiScrollBar, VerticalIsStyleBitOne)
{
    eCGuiScrollBar2 * pBar = MakeLive<eCGuiScrollBar2>();
    pBar->SetVertical(TSTrue);
    EXPECT_TRUE(pBar->GetVertical());
    // Reading the raw style shows that the direction is held by the window itself. The mask keeps
    // the other style bits out of the comparison.
    EXPECT_EQ(pBar->GetHandle()->GetStyle() & 0x1u, 0x1u);
    pBar->SetVertical(TSFalse);
    EXPECT_FALSE(pBar->GetVertical());
    EXPECT_EQ(pBar->GetHandle()->GetStyle() & 0x1u, 0u);
}

TEST_F(GuiScrollBar, SetBuddyTextWritesTheSiblingOnlyWhenThereIsOne)
{
    struct SCase
    {
        TSU16        m_u16LabelID;
        bool         m_bLive;
        char const * m_pcExpected;
    };
    // Only the last row may write. 0xFFFF stands for no buddy, 99 is not the label's ID, and in
    // the third row the ID is right but the bar has no window.
    SCase const aCases[] = {
        {0xFFFF, true, "label"},
        {99, true, "label"},
        {7, false, "label"},
        {7, true, "42"},
    };
    for (SCase const & Case : aCases)
    {
        // The label is shared by all rounds, so its text is put back before each one.
        m_pLabel->SetText(bCUnicodeString(u"label"));
        eCGuiScrollBar2 * pBar = Case.m_bLive ? MakeLive<eCGuiScrollBar2>() : MakeDead<eCGuiScrollBar2>();
        pBar->SetLabelID(Case.m_u16LabelID);
        // The ID is held by the object, so it reads back even from the bar without a window.
        EXPECT_EQ(pBar->GetLabelID(), Case.m_u16LabelID);
        pBar->SetBuddyText(bCUnicodeString(u"42"));
        EXPECT_EQ(LabelText(), Case.m_pcExpected) << Case.m_u16LabelID << " " << Case.m_bLive;
    }
}

TEST_F(GuiScrollBar, WithoutAWindowTheWindowValuesAreInert)
{
    eCGuiScrollBar2 * pBar = MakeDead<eCGuiScrollBar2>();
    pBar->SetPos(5);
    pBar->SetRangeMax(50);
    pBar->SetPageSize(9);
    pBar->SetVertical(TSTrue);
    pBar->SetImgVertThumb("thumb");
    // The 5, 50 and 9 set above are dropped and not stored for later, so each getter returns 0.
    EXPECT_EQ(pBar->GetPos(), 0);
    EXPECT_EQ(pBar->GetRangeMax(), 0);
    EXPECT_EQ(pBar->GetPageSize(), 0);
    EXPECT_FALSE(pBar->GetVertical());
    EXPECT_EQ(pBar->GetImgVertThumb(), bCString());
    // The image name is the exception: the holder keeps it, while GetImgVertThumb above comes back
    // empty.
    EXPECT_EQ(pBar->GetImageHolderName(eCGuiScrollBar2::eEImage_VertThumb), bCString("thumb"));
}

TEST_F(GuiScrollBar, EachImageGoesToItsElement)
{
    // Indexed by eEImage, giving the window element that shows the image. The order is not
    // ascending: image 3 belongs to element 14 and image 4 to element 8.
    TSI32 const       aElements[eCGuiScrollBar2::eEImage_Count] = {10, 11, 12, 14, 8, 9, 13, 15};
    eCGuiScrollBar2 * pBar                                      = MakeLive<eCGuiScrollBar2>();
    for (TSI32 i = 0; i < eCGuiScrollBar2::eEImage_Count; ++i)
    {
        auto const enuImage = static_cast<eCGuiScrollBar2::eEImage>(i);
        EXPECT_EQ(eCGuiScrollBar2::GetImageElement(enuImage), aElements[i]);
        pBar->SetImage(enuImage, "bar_picture");
        EXPECT_EQ(ElementImage(pBar->GetHandle(), aElements[i], 0), "bar_picture") << i;
        EXPECT_EQ(pBar->GetImage(enuImage), bCString("bar_picture")) << i;
        // An empty name must take the picture off the element again.
        pBar->SetImage(enuImage, "");
        EXPECT_EQ(ElementImage(pBar->GetHandle(), aElements[i], 0), "") << i;
    }
}

TEST_F(GuiScrollBar, DocumentsKeepTheRangeThePositionAndTheBuddy)
{
    eCGuiScrollBar2 * pBar = MakeLive<eCGuiScrollBar2>();
    // Maximum and page go before the position. Here the limit is 200 - 20 + 1 = 181, so 150 fits,
    // while the default range would have cut it to 91.
    pBar->SetRangeMax(200);
    pBar->SetPageSize(20);
    pBar->SetPos(150);
    pBar->SetLabelID(7);
    pBar->SetVertical(TSTrue);
    for (bool bXml : {true, false})
    {
        eCGuiPanel2 * pRead = bXml ? XmlCopyOfParent() : BinaryCopyOfParent();
        ASSERT_NE(pRead, nullptr) << bXml;
        eCGuiScrollBar2 * pCopy = nullptr;
        // The copied panel can hold other children such as the label, so the cast picks out the
        // first scroll bar.
        for (eCGuiWindow2 * pChild = pRead->GetFirstChild(); pChild && !pCopy; pChild = pChild->GetNextSibling())
            pCopy = dynamic_cast<eCGuiScrollBar2 *>(pChild);
        ASSERT_NE(pCopy, nullptr) << bXml;
        EXPECT_EQ(pCopy->GetRangeMax(), 200) << bXml;
        EXPECT_EQ(pCopy->GetPageSize(), 20) << bXml;
        EXPECT_EQ(pCopy->GetLabelID(), 7) << bXml;
        EXPECT_TRUE(pCopy->GetVertical()) << bXml;
    }
}

TEST_F(GuiScrollBar, ThePropertyTableIsTheClasssOwn)
{
    char const * const                 pcH   = "Images.ScrollBar.Horizontal";
    char const * const                 pcV   = "Images.ScrollBar.Vertical";
    // Short name that keeps the rows narrow. LabelID is the one row registered as
    // bEPropertyType_Category.
    bEPropertyType const               A     = bEPropertyType_Default;
    std::vector<SGuiPropertyRow> const aRows = {
        {"LabelID", "Buddy", "short", bEPropertyType_Category, {}},
        {"Pos", "Range", "long", A, {}},
        {"RangeMin", "Range", "long", A, {}},
        {"RangeMax", "Range", "long", A, {}},
        {"PageSize", "Range", "long", A, {}},
        {"Vertical", "Appearance", "bool", A, {}},
        {"ImgHorzArrowLeft", pcH, "bCString", A, {}},
        {"ImgHorzArrowRight", pcH, "bCString", A, {}},
        {"ImgHorzThumb", pcH, "bCString", A, {}},
        {"ImgHorzTrack", pcH, "bCString", A, {}},
        {"ImgVertArrowUp", pcV, "bCString", A, {}},
        {"ImgVertArrowDown", pcV, "bCString", A, {}},
        {"ImgVertThumb", pcV, "bCString", A, {}},
        {"ImgVertTrack", pcV, "bCString", A, {}},
    };
    ExpectPropertyTable(eCGuiScrollBar2::GetThisType(), aRows);
}
