/*
 * Checks which values of eCGuiTrackBar2 live in its window and which the object keeps itself.
 * Style switches, position and range are read back from the window, while the label ID, the tic
 * frequency copy and the image names exist without one. Moves follow one path: a scroll message
 * reaches the bar, which writes the position as text into the sibling static whose control ID
 * equals its label ID. The document test shows what the order of the property table does to values
 * that depend on each other.
 */
#include <gtest/gtest.h>

#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gui/resources/window/ts_guitrackbar2.h"
#include "tests/engine/ts_guicontroltesting.h"
#include "winframe/ts_controls.h"
#include "winframe/ts_wnd.h"

namespace
{
    // A track bar and a sibling static with the control ID 7 under the
    // parent panel.
    class GuiTrackBar : public GuiControlTest
    {
    protected:
        void SetUp() override
        {
            GuiControlTest::SetUp();
            // Each static starts with its name as its text, so an untouched label reads "label".
            // The second one, with the ID 8, shows that a report goes to the matching ID and not
            // to just some sibling.
            m_pLabel = MakeLive<eCGuiStatic2>("label");
            m_pLabel->SetID(7);
            m_pOther = MakeLive<eCGuiStatic2>("other");
            m_pOther->SetID(8);
        }

        std::string LabelText() const { return bCString(m_pLabel->GetText()).GetText(); }

        // The scroll message as the module hands it to the track bar: the
        // position in the high word, the kind of change in the low one.
        static LRESULT Scroll(eCGuiTrackBar2 & a_Bar, TSU32 a_u32Message, TSU32 a_u32Position)
        {
            // The position is cut to 16 bits before it moves up: 42 gives 0x002A0005 and 0xFFFD
            // gives 0xFFFD0005.
            return a_Bar.SendMessageW(a_u32Message, static_cast<WPARAM>((a_u32Position & 0xFFFF) << 16 | 5), 0);
        }

        eCGuiStatic2 * m_pLabel = nullptr;
        eCGuiStatic2 * m_pOther = nullptr;
    };
} // namespace

TEST_F(GuiTrackBar, CreateMakesAVisibleTrackBarOf100By60WithTheNoLabelID)
{
    auto *                     pBar   = MakeLive<CRecordingControl<eCGuiTrackBar2>>("slide", bCPoint(4, 6));
    SGuiCreationRecord const & Record = pBar->m_Record;
    ASSERT_TRUE(Record.m_bSeen);
    EXPECT_TRUE(Record.m_strName == u"slide");
    EXPECT_EQ(Record.m_u32Style, 0x10000000u);
    EXPECT_EQ(Record.m_u32ExStyle, 0u);
    EXPECT_EQ(Record.m_iWidth, 100);
    EXPECT_EQ(Record.m_iHeight, 60);
    EXPECT_EQ(Record.m_pParent, m_pParent->GetHandle());
    EXPECT_EQ(Record.m_uID, 0xFFFFu);
    IRKGuiWnd2 * pWnd = pBar->GetHandle();
    ASSERT_NE(pWnd, nullptr);
    EXPECT_EQ(ClassName(pWnd), "TrackBar");
    // On the live window only the upper half is compared, because the lower half holds the track
    // bar's own style bits, such as 0x0001 for AutoTics.
    EXPECT_EQ(pWnd->GetStyle() & 0xFFFF0000u, 0x10000000u);
    EXPECT_EQ(pWnd->GetExStyle(), 0u);
    EXPECT_EQ(pWnd->GetDlgCtrlID(), 0xFFFFu);
    tagRECT Rect{};
    pWnd->GetWindowRect(Rect);
    EXPECT_EQ(Rect.right - Rect.left, 100);
    EXPECT_EQ(Rect.bottom - Rect.top, 60);
    EXPECT_EQ(pBar->GetPosition(), bCPoint(4, 6));
    EXPECT_EQ(pBar->GetWindowClass(), bCUnicodeString(u"TrackBar"));
}

TEST_F(GuiTrackBar, ANewTrackBarShowsTheDefaults)
{
    eCGuiTrackBar2 * pBar = static_cast<eCGuiTrackBar2 *>(eCGuiTrackBar2::CreateObject());
    m_arrOwned.push_back(pBar);
    // These two values come from the object before a window exists; the range and sizes read after
    // Create are the window's.
    EXPECT_EQ(pBar->GetTicFreq(), -1);
    EXPECT_EQ(pBar->GetLabelID(), 0xFFFF);
    ASSERT_TRUE(pBar->Create("", bCPoint(0, 0), m_pParent->GetHandle()));
    EXPECT_EQ(pBar->GetPos(), 0);
    EXPECT_EQ(pBar->GetRangeMin(), 0);
    EXPECT_EQ(pBar->GetRangeMax(), 100);
    EXPECT_EQ(pBar->GetLineSize(), 1);
    EXPECT_EQ(pBar->GetPageSize(), 3);
    EXPECT_EQ(pBar->GetSelStart(), 0);
    EXPECT_EQ(pBar->GetSelEnd(), 0);
    // The copy says -1 while the window draws its tics every 1.
    EXPECT_EQ(pBar->GetTicFreq(), -1);
    EXPECT_EQ(pBar->GetTicSide().GetValue(), eETicSide_Right);
    for (TSBool (eCGuiTrackBar2::*pfnGet)() const :
         {&eCGuiTrackBar2::GetAutoTics, &eCGuiTrackBar2::GetNoTics, &eCGuiTrackBar2::GetFixedLength,
          &eCGuiTrackBar2::GetNoThumb, &eCGuiTrackBar2::GetVertical, &eCGuiTrackBar2::GetDownIsLeft,
          &eCGuiTrackBar2::GetReversed})
        EXPECT_FALSE((pBar->*pfnGet)());
    for (TSI32 i = 0; i < eCGuiTrackBar2::eEImage_Count; ++i)
        EXPECT_EQ(pBar->GetImage(static_cast<eCGuiTrackBar2::eEImage>(i)), bCString()) << i;
}

TEST_F(GuiTrackBar, EachSwitchIsItsStyleBit)
{
    struct SCase
    {
        char const * m_pcName;
        TSBool (eCGuiTrackBar2::*m_pfnGet)() const;
        void (eCGuiTrackBar2::*m_pfnSet)(TSBool const &);
        TSU32 m_u32Bit;
    };
    SCase const aCases[] = {
        {"AutoTics", &eCGuiTrackBar2::GetAutoTics, &eCGuiTrackBar2::SetAutoTics, 0x0001},
        {"NoTics", &eCGuiTrackBar2::GetNoTics, &eCGuiTrackBar2::SetNoTics, 0x0010},
        {"FixedLength", &eCGuiTrackBar2::GetFixedLength, &eCGuiTrackBar2::SetFixedLength, 0x0040},
        {"NoThumb", &eCGuiTrackBar2::GetNoThumb, &eCGuiTrackBar2::SetNoThumb, 0x0080},
        {"Vertical", &eCGuiTrackBar2::GetVertical, &eCGuiTrackBar2::SetVertical, 0x0002},
        {"DownIsLeft", &eCGuiTrackBar2::GetDownIsLeft, &eCGuiTrackBar2::SetDownIsLeft, 0x0400},
        {"Reversed", &eCGuiTrackBar2::GetReversed, &eCGuiTrackBar2::SetReversed, 0x0200},
    };
    eCGuiTrackBar2 * pBar = MakeLive<eCGuiTrackBar2>();
    IRKGuiWnd2 *     pWnd = pBar->GetHandle();
    for (SCase const & Case : aCases)
    {
        // Taken anew for each switch. Comparing the whole style word also catches a setter that
        // touches a neighbouring bit: for NoTics the word may differ by 0x0010 and nothing else.
        TSU32 const u32Before = pWnd->GetStyle();
        (pBar->*Case.m_pfnSet)(TSTrue);
        EXPECT_EQ(pWnd->GetStyle(), u32Before | Case.m_u32Bit) << Case.m_pcName;
        EXPECT_TRUE((pBar->*Case.m_pfnGet)()) << Case.m_pcName;
        (pBar->*Case.m_pfnSet)(TSFalse);
        EXPECT_EQ(pWnd->GetStyle(), u32Before & ~Case.m_u32Bit) << Case.m_pcName;
        EXPECT_FALSE((pBar->*Case.m_pfnGet)()) << Case.m_pcName;
    }
}

TEST_F(GuiTrackBar, TheTicSideIsTheStyleBitsUnder0x0C)
{
    eCGuiTrackBar2 * pBar = MakeLive<eCGuiTrackBar2>();
    CFXWnd *         pWnd = pBar->GetWnd();
    struct SCase
    {
        TSU32     m_u32Bits;
        eETicSide m_enuRead;
    };
    // Both bits together read as Right.
    SCase const aRead[] = {
        {0x00, eETicSide_Right}, {0x04, eETicSide_Left}, {0x08, eETicSide_Both}, {0x0C, eETicSide_Right}};
    for (SCase const & Case : aRead)
    {
        // ModifyStyle clears both bits and then adds those of the case, so nothing of the
        // preceding case remains.
        pWnd->ModifyStyle(0x0C, Case.m_u32Bits, 0);
        EXPECT_EQ(pBar->GetTicSide().GetValue(), Case.m_enuRead) << Case.m_u32Bits;
    }
    // For writing, the enum value is the input and the bits are the expected result. The value 9
    // is none of the three sides and ends as Right, with both bits clear.
    SCase const aWrite[] = {
        {0x04, eETicSide_Left}, {0x08, eETicSide_Both}, {0x00, eETicSide_Right}, {0x00, static_cast<eETicSide>(9)}};
    for (SCase const & Case : aWrite)
    {
        // Both bits are set beforehand, so the setter has to clear as well as set: Left must turn
        // 0x0C into 0x04.
        pWnd->ModifyStyle(0, 0x0C, 0);
        bTPropertyContainer<eETicSide> enuSide;
        enuSide = Case.m_enuRead;
        pBar->SetTicSide(enuSide);
        EXPECT_EQ(pBar->GetHandle()->GetStyle() & 0x0Cu, Case.m_u32Bits) << Case.m_enuRead;
    }
}

TEST_F(GuiTrackBar, EveryPositionReportShowsTheSignedHighWordInTheBuddyLabel)
{
    eCGuiTrackBar2 * pBar = MakeLive<eCGuiTrackBar2>();
    pBar->SetLabelID(7);
    struct SCase
    {
        TSU32        m_u32Message;
        TSU32        m_u32Position;
        char const * m_pcShown;
    };
    // The high word is read as a signed 16-bit number: 0xFFFD is 65533 - 65536 = -3, and 40000 -
    // 65536 = -25536. Positions above 32767 therefore show as negative. Both messages are treated
    // alike.
    SCase const aCases[] = {
        {0x114, 42, "42"},
        {0x115, 0xFFFD, "-3"},
        {0x114, 40000, "-25536"},
        {0x115, 0, "0"},
    };
    for (SCase const & Case : aCases)
    {
        EXPECT_EQ(Scroll(*pBar, Case.m_u32Message, Case.m_u32Position), 0) << Case.m_pcShown;
        EXPECT_EQ(LabelText(), Case.m_pcShown);
    }
    EXPECT_EQ(bCString(m_pOther->GetText()), bCString("other"));
}

TEST_F(GuiTrackBar, AProgrammaticMoveReachesTheLabelThroughTheParent)
{
    eCGuiTrackBar2 * pBar = MakeLive<eCGuiTrackBar2>();
    pBar->SetLabelID(7);
    pBar->SetPos(60);
    EXPECT_EQ(LabelText(), "60");
    // The position 60 lies past the new end, so it is pulled back to 40. That move is reported
    // too, which updates the label without another SetPos.
    pBar->SetRangeMax(40);
    EXPECT_EQ(pBar->GetPos(), 40);
    EXPECT_EQ(LabelText(), "40");
}

TEST_F(GuiTrackBar, WithoutALabelTheScrollMessageStillEndsAtTheTrackBar)
{
    // A window that counts the scroll messages that reach its own handler.
    class CCountingTrackBar : public eCGuiTrackBar2
    {
    public:
        TSBool OnWndMsg(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult) override
        {
            // The base class runs first and its answer decides the count, so the counter stands
            // for messages the track bar declared handled, not merely received.
            TSBool const bHandled = eCGuiTrackBar2::OnWndMsg(a_u32Message, a_wParam, a_lParam, a_pResult);
            if (a_u32Message == 0x114 && bHandled)
                ++m_iHandled;
            return bHandled;
        }
        TSI32 m_iHandled = 0;
    };
    CCountingTrackBar * pBar = MakeLive<CCountingTrackBar>();
    ASSERT_EQ(pBar->GetLabelID(), 0xFFFF);
    EXPECT_EQ(Scroll(*pBar, 0x114, 42), 0);
    EXPECT_EQ(pBar->m_iHandled, 1);
    EXPECT_EQ(LabelText(), "label");
    EXPECT_EQ(bCString(m_pOther->GetText()), bCString("other"));
    // A label ID that names no sibling changes nothing either.
    pBar->SetLabelID(99);
    EXPECT_EQ(Scroll(*pBar, 0x114, 42), 0);
    EXPECT_EQ(pBar->m_iHandled, 2);
    EXPECT_EQ(LabelText(), "label");
}

TEST_F(GuiTrackBar, SetBuddyTextWritesTheLabelOnlyWhenThereIsOne)
{
    eCGuiTrackBar2 * pDead = MakeDead<eCGuiTrackBar2>();
    pDead->SetLabelID(7);
    // The ID matches the label, but a bar without a window has no siblings to search, so the text
    // goes nowhere.
    pDead->SetBuddyText(bCUnicodeString(u"dead"));
    EXPECT_EQ(LabelText(), "label");

    eCGuiTrackBar2 * pBar = MakeLive<eCGuiTrackBar2>();
    pBar->SetBuddyText(bCUnicodeString(u"no label"));
    EXPECT_EQ(LabelText(), "label");
    pBar->SetLabelID(7);
    pBar->SetBuddyText(bCUnicodeString(u"50 %"));
    EXPECT_EQ(LabelText(), "50 %");
}

TEST_F(GuiTrackBar, TheTicFrequencyCopyIsKeptWithOrWithoutAWindow)
{
    eCGuiTrackBar2 * pBar = MakeDead<eCGuiTrackBar2>();
    pBar->SetTicFreq(5);
    EXPECT_EQ(pBar->GetTicFreq(), 5);
    ASSERT_TRUE(pBar->Create("", bCPoint(0, 0), m_pParent->GetHandle()));
    EXPECT_EQ(pBar->GetTicFreq(), 5);
    pBar->SetAutoTics(TSTrue);
    // The window took none of it: its tics stand every 1 of 0..100.
    CFXSliderCtrl * pSlider = pBar->GetWndAs<CFXSliderCtrl>();
    ASSERT_NE(pSlider, nullptr);
    // A tic every 1 over 0 to 100 makes 101 with both ends counted. Had the 5 set before Create
    // reached the window, there would be 21.
    EXPECT_EQ(pSlider->GetNumTics(), 101);
    // Set while the window exists, the value reaches the copy and the slider: 0, 10 and so on up
    // to 100 makes 11 tics.
    pBar->SetTicFreq(10);
    EXPECT_EQ(pBar->GetTicFreq(), 10);
    EXPECT_EQ(pSlider->GetNumTics(), 11);
}

TEST_F(GuiTrackBar, WithoutAWindowTheWindowValuesAreInert)
{
    eCGuiTrackBar2 * pBar = MakeDead<eCGuiTrackBar2>();
    // Without a window the setters below have no effect and the getters answer 0, false or Right,
    // not the defaults of a live bar: the range end reads 0 here instead of 100.
    pBar->SetPos(5);
    pBar->SetRangeMax(50);
    pBar->SetPageSize(9);
    pBar->SetVertical(TSTrue);
    bTPropertyContainer<eETicSide> enuSide;
    enuSide = eETicSide_Both;
    pBar->SetTicSide(enuSide);
    pBar->SetImgHorzThumb("thumb");
    EXPECT_EQ(pBar->GetPos(), 0);
    EXPECT_EQ(pBar->GetRangeMax(), 0);
    EXPECT_EQ(pBar->GetPageSize(), 0);
    EXPECT_FALSE(pBar->GetVertical());
    EXPECT_EQ(pBar->GetTicSide().GetValue(), eETicSide_Right);
    EXPECT_EQ(pBar->GetImgHorzThumb(), bCString());
    // The image holder keeps the name that was set, even though the getter above answers with an
    // empty one.
    EXPECT_EQ(pBar->GetImageHolderName(eCGuiTrackBar2::eEImage_HorzThumb), bCString("thumb"));
}

TEST_F(GuiTrackBar, TheThumbLengthIsTheWindowsAndWithoutOneTheLengthANewWindowTakes)
{
    struct SCase
    {
        char const * m_pcWhat;
        bool         m_bLive;
        bool         m_bFixed;
        TSI32        m_iThumbHeight; // 0: the module's default thumb element
        TSI32        m_iSet;         // 0: not set
        TSI32        m_iRead;
    };
    // A row with a thumb height must also be live, because the loop reaches through the window's
    // handle to the element. The length 22 is what the bar shows when neither a resized element
    // nor a fixed length changes it.
    SCase const aCases[] = {
        {"no window: a set length goes nowhere", false, false, 0, 30, 22},
        {"a new window sizes the thumb itself", true, false, 0, 0, 22},
        {"a length given to a window that sizes the thumb itself", true, false, 0, 30, 22},
        {"the window sizes the thumb to its thumb element", true, false, 30, 0, 30},
        {"a fixed length", true, true, 0, 30, 30},
        {"a fixed length keeps at least 4", true, true, 0, 2, 4},
        {"a fixed length outlasts a taller thumb element", true, true, 40, 30, 30},
    };
    for (SCase const & Case : aCases)
    {
        eCGuiTrackBar2 * pBar = Case.m_bLive ? MakeLive<eCGuiTrackBar2>() : MakeDead<eCGuiTrackBar2>();
        // The switch comes before the length, since a length is taken only while it is fixed: the
        // third row sets 30 without the switch and still reads 22. With it, 30 stays 30 and 2 is
        // raised to 4.
        pBar->SetFixedLength(Case.m_bFixed ? TSTrue : TSFalse);
        if (Case.m_iSet)
            pBar->SetThumbLength(Case.m_iSet);
        if (Case.m_iThumbHeight)
        {
            pBar->GetHandle()->GetElement(8)->SetSize(Case.m_iThumbHeight, Case.m_iThumbHeight);
            // A new size lays the window out again.
            pBar->GetWnd()->MoveWindow(0, 0, 120, 60);
        }
        EXPECT_EQ(pBar->GetThumbLength(), Case.m_iRead) << Case.m_pcWhat;
    }
    // The length without a window is the one a new window shows, so a
    // document written without a window reads back unchanged.
    EXPECT_EQ(MakeDead<eCGuiTrackBar2>()->GetThumbLength(), MakeLive<eCGuiTrackBar2>()->GetThumbLength());
}

TEST_F(GuiTrackBar, EachImageGoesToItsElement)
{
    // Indexed by eEImage: the first four images use the even elements 8 to 14, the last four the
    // odd ones 9 to 15. An image added to the enum without an entry here would be looked up at
    // element 0.
    TSI32 const      aElements[eCGuiTrackBar2::eEImage_Count] = {8, 10, 12, 14, 9, 11, 13, 15};
    eCGuiTrackBar2 * pBar                                     = MakeLive<eCGuiTrackBar2>();
    for (TSI32 i = 0; i < eCGuiTrackBar2::eEImage_Count; ++i)
    {
        auto const enuImage = static_cast<eCGuiTrackBar2::eEImage>(i);
        pBar->SetImage(enuImage, "track_picture");
        EXPECT_EQ(ElementImage(pBar->GetHandle(), aElements[i], 0), "track_picture") << i;
        EXPECT_EQ(pBar->GetImage(enuImage), bCString("track_picture")) << i;
        pBar->SetImage(enuImage, "");
        EXPECT_EQ(ElementImage(pBar->GetHandle(), aElements[i], 0), "") << i;
    }
}

TEST_F(GuiTrackBar, DocumentsApplyThePositionBeforeTheRangeAndTheThumbLengthBeforeItsSwitch)
{
    eCGuiTrackBar2 * pBar = MakeLive<eCGuiTrackBar2>();
    // The range is raised before the position is set, and the length is fixed before it is given,
    // so the source really holds 150 and 30. In the copies both pairs arrive the other way round.
    pBar->SetRangeMax(200);
    pBar->SetPos(150);
    pBar->SetFixedLength(TSTrue);
    pBar->SetThumbLength(30);
    ASSERT_EQ(pBar->GetThumbLength(), 30);
    pBar->SetLabelID(7);
    pBar->SetTicFreq(4);
    for (bool bXml : {true, false})
    {
        eCGuiPanel2 * pRead = bXml ? XmlCopyOfParent() : BinaryCopyOfParent();
        ASSERT_NE(pRead, nullptr) << bXml;
        eCGuiTrackBar2 * pCopy = nullptr;
        // The parent also holds the two statics, so the copy is found by its type.
        for (eCGuiWindow2 * pChild = pRead->GetFirstChild(); pChild && !pCopy; pChild = pChild->GetNextSibling())
            pCopy = dynamic_cast<eCGuiTrackBar2 *>(pChild);
        ASSERT_NE(pCopy, nullptr) << bXml;
        // Pos is applied while the new bar still has its range of 0 to 100, so 150 becomes 100.
        // The range end of 200 comes afterwards and does not bring the old position back.
        EXPECT_EQ(pCopy->GetPos(), 100) << bXml;
        EXPECT_EQ(pCopy->GetRangeMax(), 200) << bXml;
        EXPECT_TRUE(pCopy->GetFixedLength()) << bXml;
        // The stored 30 came while the length was not fixed yet.
        EXPECT_NE(pCopy->GetThumbLength(), 30) << bXml;
        // The label ID and the tic frequency depend on no other property, so they come through
        // unchanged.
        EXPECT_EQ(pCopy->GetLabelID(), 7) << bXml;
        EXPECT_EQ(pCopy->GetTicFreq(), 4) << bXml;
    }
}

TEST_F(GuiTrackBar, ThePropertyTableIsTheClasssOwn)
{
    char const * const                 pcH   = "Images.TrackBar.Horizontal";
    char const * const                 pcV   = "Images.TrackBar.Vertical";
    bEPropertyType const               A     = bEPropertyType_Default;
    // The row order matters to documents: Pos stands before RangeMax and ThumbLength before
    // FixedLength, and the values expected in the document test follow from that.
    std::vector<SGuiPropertyRow> const aRows = {
        {"TicSide",
         "Tics",
         "bTPropertyContainer<enum eETicSide>",
         A,
         {"eETicSide_Right", "eETicSide_Left", "eETicSide_Both"}},
        {"LabelID", "Buddy", "short", bEPropertyType_Category, {}},
        {"Pos", "Range", "long", A, {}},
        {"RangeMin", "Range", "long", A, {}},
        {"RangeMax", "Range", "long", A, {}},
        {"LineSize", "Range", "long", A, {}},
        {"PageSize", "Range", "long", A, {}},
        {"SelStart", "Selection", "long", A, {}},
        {"SelEnd", "Selection", "long", A, {}},
        {"ThumbLength", "Appearance", "long", A, {}},
        {"TicFreq", "Tics", "long", A, {}},
        {"AutoTics", "Tics", "bool", A, {}},
        {"NoTics", "Tics", "bool", A, {}},
        {"FixedLength", "Appearance", "bool", A, {}},
        {"NoThumb", "Appearance", "bool", A, {}},
        {"Vertical", "Appearance", "bool", A, {}},
        {"DownIsLeft", "Input", "bool", A, {}},
        {"Reversed", "Input", "bool", A, {}},
        {"ImgHorzThumb", pcH, "bCString", A, {}},
        {"ImgHorzChannel", pcH, "bCString", A, {}},
        {"ImgHorzSelRange", pcH, "bCString", A, {}},
        {"ImgHorzTic", pcH, "bCString", A, {}},
        {"ImgVertThumb", pcV, "bCString", A, {}},
        {"ImgVertChannel", pcV, "bCString", A, {}},
        {"ImgVertSelRange", pcV, "bCString", A, {}},
        {"ImgVertTic", pcV, "bCString", A, {}},
    };
    ExpectPropertyTable(eCGuiTrackBar2::GetThisType(), aRows);
}
