// The progress bar: range, position and step messages, the bar's length in
// both views and the smooth glide against the fake clock.

#include "panelkit/ts_progressbar.h"

#include <climits>

#include "bedrock/math/ts_rect.h"
#include "platform/wintypes/ts_wincontrols.h"
#include "ts_guitestsupport.h"

namespace
{
    class ProgressBarTest : public CGuiTest
    {
    protected:
        IRKGuiWnd2 * Bar(TSU32 a_u32Style = 0, TSI32 a_iWidth = 200, TSI32 a_iHeight = 20)
        {
            // The default look gives every state of every element an image of
            // its own, so that the device's records tell them apart.
            m_pModule->LoadDefaultLooks(1);
            IRKGuiWnd2 * pWnd = m_pModule->CreateWindowExW(nullptr, 0, u"ProgressBar", u"", WS_VISIBLE | a_u32Style, 0,
                                                           0, a_iWidth, a_iHeight, nullptr, 0, nullptr, 0);
            m_pBar            = static_cast<CRKProgressBar *>(Impl(pWnd));
            return pWnd;
        }

        // The fills of the bar element in one paint: rectangle, state and
        // colour.
        struct SFill
        {
            bCRect m_Rect;
            TSI32  m_iState;
            TSU32  m_u32Colour;
        };
        std::vector<SFill> PaintBar(TSI32 a_iElement)
        {
            m_pDevice->Clear();
            m_pBar->SendMessageW(WM_PAINT, 0, 0);
            std::vector<SFill> arrFills;
            CRKElement *       pElement = m_pBar->GetElementAt(a_iElement);
            for (SDeviceCall const & Call : m_pDevice->Calls("DrawImage", "bitmap"))
                for (TSI32 iState = 0; iState < 2; ++iState)
                    if (Call.m_pObject == static_cast<void const *>(pElement->GetStateImage(iState)))
                        arrFills.push_back({Call.m_Rect, iState, Call.m_u32Colour});
            return arrFills;
        }

        static LRESULT Send(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam = 0, LPARAM a_lParam = 0)
        {
            return a_pWnd->SendMessageW(a_u32Message, a_wParam, a_lParam);
        }

        CRKProgressBar * m_pBar = nullptr;
    };
} // namespace

TEST_F(ProgressBarTest, DefaultsStepsAndTheirWrap)
{
    IRKGuiWnd2 * pWnd = Bar();
    EXPECT_EQ(Send(pWnd, PBM_GETRANGE, 1), 0);
    EXPECT_EQ(Send(pWnd, PBM_GETRANGE, 0), 100);
    EXPECT_EQ(Send(pWnd, PBM_GETPOS), 0);
    EXPECT_EQ(Send(pWnd, PBM_STEPIT), 0);
    EXPECT_EQ(Send(pWnd, PBM_STEPIT), 10);
    EXPECT_EQ(Send(pWnd, PBM_STEPIT), 20);
    EXPECT_EQ(Send(pWnd, PBM_GETPOS), 30);
    EXPECT_EQ(Send(pWnd, PBM_SETPOS, 95), 30);
    EXPECT_EQ(Send(pWnd, PBM_STEPIT), 95);
    EXPECT_EQ(Send(pWnd, PBM_GETPOS), 5);
    EXPECT_EQ(Send(pWnd, PBM_SETSTEP, 7), 10);
    EXPECT_EQ(Send(pWnd, PBM_DELTAPOS, WPARAM(-3)), 5);
    EXPECT_EQ(Send(pWnd, PBM_GETPOS), 2);
    // Far beyond either end, without overflow.
    Send(pWnd, PBM_DELTAPOS, 0x7FFFFFFF);
    EXPECT_EQ(Send(pWnd, PBM_GETPOS), 100);
    Send(pWnd, PBM_SETSTEP, 0x7FFFFFFF);
    Send(pWnd, PBM_STEPIT);
    EXPECT_EQ(Send(pWnd, PBM_GETPOS), 100);
    Send(pWnd, PBM_SETPOS, WPARAM(INT_MIN));
    EXPECT_EQ(Send(pWnd, PBM_GETPOS), 0);
    EXPECT_FALSE(m_pBar->CanFocus());
    EXPECT_FALSE(m_pBar->CanActivate());
}

TEST_F(ProgressBarTest, RangesArePackedAndClampThePosition)
{
    IRKGuiWnd2 * pWnd = Bar();
    Send(pWnd, PBM_SETPOS, 50);
    EXPECT_EQ(Send(pWnd, PBM_SETRANGE, 0, MAKELPARAM(200, 10)), LRESULT(100 << 16));
    EXPECT_EQ(Send(pWnd, PBM_GETRANGE, 1), 10);
    EXPECT_EQ(Send(pWnd, PBM_GETRANGE, 0), 200);
    EXPECT_EQ(Send(pWnd, PBM_SETRANGE, 0, MAKELPARAM(0, 10)), LRESULT((200 << 16) | 10));
    EXPECT_EQ(Send(pWnd, PBM_GETPOS), 10);
    // The 16-bit halves are unsigned; the packed answer never reads as -1.
    Send(pWnd, PBM_SETRANGE, 0, MAKELPARAM(0xFFFF, 0xFFFF));
    EXPECT_EQ(Send(pWnd, PBM_GETRANGE, 0), 0xFFFF);
    EXPECT_EQ(Send(pWnd, PBM_SETRANGE, 0, MAKELPARAM(0, 100)), LRESULT(0xFFFFFFFF));
    Send(pWnd, PBM_SETRANGE32, WPARAM(-5), 5);
    EXPECT_EQ(Send(pWnd, PBM_GETRANGE, 1), -5);
    EXPECT_EQ(Send(pWnd, PBM_SETBARCOLOR, 0, 0x11223344), LRESULT(0xFFFFFFFF));
    EXPECT_EQ(Send(pWnd, PBM_SETBKCOLOR, 0, 0x55667788), LRESULT(0x7FFFFFFF));
    EXPECT_EQ(m_pBar->GetBarColour(), 0x11223344u);
}

TEST_F(ProgressBarTest, BarLengthIsProportionalWithAtLeastOnePixel)
{
    IRKGuiWnd2 * pWnd = Bar();
    Send(pWnd, PBM_SETBARCOLOR, 0, 0xFF00FF00);
    struct SCase
    {
        TSI32 m_iPosition;
        TSI32 m_iLength;
    };
    for (SCase const & Case : {SCase{50, 100}, {1, 2}, {100, 200}, {0, 0}})
    {
        Send(pWnd, PBM_SETPOS, static_cast<WPARAM>(Case.m_iPosition));
        std::vector<SFill> arrFills = PaintBar(CRKProgressBar::HBar);
        if (Case.m_iLength == 0)
        {
            EXPECT_TRUE(arrFills.empty());
            continue;
        }
        ASSERT_EQ(arrFills.size(), 1u) << Case.m_iPosition;
        EXPECT_TRUE(arrFills[0].m_Rect == bCRect(0, 0, Case.m_iLength, 20)) << Case.m_iPosition;
        EXPECT_EQ(arrFills[0].m_u32Colour, 0xFF00FF00u);
    }
    // An empty range draws no bar and divides by nothing.
    Send(pWnd, PBM_SETRANGE32, 7, 7);
    EXPECT_TRUE(PaintBar(CRKProgressBar::HBar).empty());
    EXPECT_EQ(m_pBar->GetGlidingLength(200), 0);

    // The widest 32-bit range: the product needs 64 bits.
    Send(pWnd, PBM_SETRANGE32, WPARAM(INT_MIN), INT_MAX);
    Send(pWnd, PBM_SETPOS, 0);
    EXPECT_EQ(m_pBar->GetBarLength(200), 100);
    Send(pWnd, PBM_SETPOS, INT_MAX);
    EXPECT_EQ(m_pBar->GetBarLength(200), 200);
    Send(pWnd, PBM_SETPOS, WPARAM(INT_MIN + 1));
    EXPECT_EQ(m_pBar->GetBarLength(200), 1);
    EXPECT_EQ(m_pBar->GetBarLength(0), 0);
}

TEST_F(ProgressBarTest, SmoothBarsGlideOverHalfASecond)
{
    IRKGuiWnd2 * pWnd = Bar(PBS_SMOOTH);
    Send(pWnd, PBM_SETPOS, 100);
    EXPECT_TRUE(m_pBar->IsGliding());
    m_u32Now += 250;
    std::vector<SFill> arrFills = PaintBar(CRKProgressBar::HBar);
    ASSERT_EQ(arrFills.size(), 2u);
    EXPECT_TRUE(arrFills[0].m_Rect == bCRect(0, 0, 100, 20));
    EXPECT_EQ(arrFills[0].m_iState, 0);
    EXPECT_TRUE(arrFills[1].m_Rect == bCRect(100, 0, 200, 20));
    EXPECT_EQ(arrFills[1].m_iState, 1);
    EXPECT_EQ(arrFills[1].m_u32Colour, 0x7FFFFFFFu);
    m_u32Now += 250;
    arrFills = PaintBar(CRKProgressBar::HBar);
    EXPECT_FALSE(m_pBar->IsGliding());
    ASSERT_EQ(arrFills.size(), 1u);
    EXPECT_TRUE(arrFills[0].m_Rect == bCRect(0, 0, 200, 20));

    // Without the smooth style the bar jumps.
    pWnd->ModifyStyle(PBS_SMOOTH, 0, 0);
    Send(pWnd, PBM_SETPOS, 50);
    EXPECT_TRUE(m_pBar->IsGliding());
    arrFills = PaintBar(CRKProgressBar::HBar);
    ASSERT_EQ(arrFills.size(), 1u);
    EXPECT_TRUE(arrFills[0].m_Rect == bCRect(0, 0, 100, 20));
    // Setting the end again while at the end starts a glide that shows no
    // movement.
    Send(pWnd, PBM_SETPOS, 100);
    m_u32Now += 1000;
    PaintBar(CRKProgressBar::HBar);
    Send(pWnd, PBM_SETPOS, 150);
    EXPECT_EQ(m_pBar->GetGlidingLength(200), m_pBar->GetBarLength(200));
}

TEST_F(ProgressBarTest, AStyleChangeStoresTheWholeStyleAndTheBarGrowsUpward)
{
    IRKGuiWnd2 * pWnd = Bar(WS_CHILD, 20, 100);
    EXPECT_EQ(pWnd->GetStyle(), WS_VISIBLE);
    // The change takes effect, though the answer is the window base's, which
    // saw nothing of its own change.
    EXPECT_FALSE(pWnd->ModifyStyle(0, WS_CHILD | PBS_VERTICAL, 0));
    EXPECT_EQ(pWnd->GetStyle(), WS_VISIBLE | WS_CHILD | PBS_VERTICAL);
    CRKElement * pElement = m_pBar->GetElementAt(CRKProgressBar::VBar);
    pElement->SetStateColour(0, bCByteAlphaColor(0, 0, 255, 255));
    Send(pWnd, PBM_SETBARCOLOR, 0, 0xFF00FF00);
    Send(pWnd, PBM_SETPOS, 30);
    std::vector<SFill> arrFills = PaintBar(CRKProgressBar::VBar);
    ASSERT_EQ(arrFills.size(), 1u);
    EXPECT_TRUE(arrFills[0].m_Rect == bCRect(0, 70, 20, 100));
    // The vertical bar keeps its element's own colour.
    EXPECT_EQ(arrFills[0].m_u32Colour, 0xFF0000FFu);

    // The window text is drawn centred over the bar.
    pWnd->SetWindowTextW(bCUnicodeString(u"30%"));
    m_pDevice->Clear();
    pWnd->SendMessageW(WM_PAINT, 0, 0);
    std::vector<SDeviceCall> arrTexts = m_pDevice->Calls("DrawTextW");
    ASSERT_EQ(arrTexts.size(), 1u);
    EXPECT_EQ(arrTexts[0].m_strText, u"30%");
    EXPECT_EQ(arrTexts[0].m_u32Flags, DT_CENTER | DT_VCENTER);
}
