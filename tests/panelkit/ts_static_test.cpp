// The static control: text formats by style, fitting its height, owner
// drawing and the image slot.

#include "panelkit/ts_static.h"

#include "bedrock/math/ts_rect.h"
#include "platform/wintypes/ts_wincontrols.h"
#include "ts_guitestsupport.h"

namespace
{
    class StaticTest : public CGuiTest
    {
    protected:
        void SetUp() override
        {
            CGuiTest::SetUp();
            m_pParent = Make("p", nullptr, 0, 0, 600, 400);
        }

        IRKGuiWnd2 * Static(TSU32 a_u32Style, TSWChar const * a_pText = u"label", TSI32 a_iHeight = 20)
        {
            IRKGuiWnd2 * pWnd =
                m_pModule->CreateWindowExW(m_pLog.get(), 0, u"Static", a_pText, WS_CHILD | WS_VISIBLE | a_u32Style, 10,
                                           10, 120, a_iHeight, m_pParent, 3, nullptr, 0);
            if (pWnd)
                m_pLog->SetName(pWnd, "static");
            return pWnd;
        }

        std::vector<SDeviceCall> PaintTexts(IRKGuiWnd2 * a_pWnd)
        {
            m_pDevice->Clear();
            a_pWnd->SendMessageW(WM_PAINT, 0, 0);
            return m_pDevice->Calls("DrawTextW");
        }

        IRKGuiWnd2 * m_pParent = nullptr;
    };
} // namespace

TEST_F(StaticTest, StyleShapesTheTextFormat)
{
    struct SCase
    {
        TSU32 m_u32Style;
        TSU32 m_u32Format;
    };
    for (SCase const & Case : {
             SCase{SS_LEFT, DT_WORDBREAK}, SCase{SS_CENTER | SS_NOPREFIX, DT_WORDBREAK | DT_CENTER | DT_NOPREFIX},
             SCase{SS_RIGHT, DT_WORDBREAK | DT_RIGHT}, SCase{SS_SIMPLE, DT_SINGLELINE | DT_NOCLIP},
             SCase{SS_LEFTNOWORDWRAP, 0}, SCase{SS_ENDELLIPSIS, DT_WORDBREAK | DT_END_ELLIPSIS},
             SCase{SS_WORDELLIPSIS, DT_WORDBREAK | DT_END_ELLIPSIS | DT_WORD_ELLIPSIS},
             SCase{SS_PATHELLIPSIS, DT_WORDBREAK},
             SCase{SS_RIGHT | SS_CENTER, DT_WORDBREAK}, // type 3 is none of the named ones
         })
    {
        IRKGuiWnd2 * pWnd = Static(Case.m_u32Style);
        ASSERT_NE(pWnd, nullptr);
        std::vector<SDeviceCall> arrTexts = PaintTexts(pWnd);
        ASSERT_EQ(arrTexts.size(), 1u) << Case.m_u32Style;
        EXPECT_EQ(arrTexts[0].m_u32Flags, Case.m_u32Format) << Case.m_u32Style;
        EXPECT_EQ(arrTexts[0].m_strText, u"label");
        EXPECT_TRUE(arrTexts[0].m_Rect == bCRect(10, 10, 130, 30));
        EXPECT_EQ(pWnd->GetStyle(), WS_VISIBLE | Case.m_u32Style);
        m_pModule->DestroyWnd(pWnd);
    }
}

TEST_F(StaticTest, DisabledTextUsesTheDisabledStateAndTheStaticNeverTakesTheFocus)
{
    IRKGuiWnd2 * pWnd     = Static(SS_LEFT);
    CRKElement * pElement = Impl(pWnd)->GetElementAt(CRKStatic::TextElement);
    pElement->SetStateColour(3, bCByteAlphaColor(128, 128, 128, 255));
    pWnd->EnableWindow(false);
    std::vector<SDeviceCall> arrTexts = PaintTexts(pWnd);
    ASSERT_EQ(arrTexts.size(), 1u);
    EXPECT_EQ(arrTexts[0].m_u32Colour, 0xFF808080u);
    // The background is element 8's normal look over the whole window.
    std::vector<SDeviceCall> arrImages = m_pDevice->Calls("DrawImage", "bitmap");
    ASSERT_EQ(arrImages.size(), 1u);
    EXPECT_TRUE(arrImages[0].m_Rect == bCRect(10, 10, 130, 30));

    pWnd->EnableWindow(true);
    EXPECT_EQ(pWnd->SetFocus(), nullptr);
    EXPECT_EQ(m_pModule->GetFocusWindow(), nullptr);
    EXPECT_EQ(pWnd->SetActiveWindow(), nullptr);
}

TEST_F(StaticTest, RealSizeControlFitsTheHeightToTheText)
{
    // Created with its text, with a border: the lines plus the border.
    IRKGuiWnd2 * pWnd = Static(SS_REALSIZECONTROL | WS_BORDER, u"one\ntwo\nthree", 100);
    tagRECT      Rect;
    pWnd->GetWindowRect(Rect);
    EXPECT_EQ(Rect.right - Rect.left, 120);
    EXPECT_EQ(Rect.bottom - Rect.top, 3 * CRecordingDevice::LineHeight + 2);
    pWnd->SetWindowTextW(bCUnicodeString(u"one"));
    pWnd->GetWindowRect(Rect);
    EXPECT_EQ(Rect.bottom - Rect.top, CRecordingDevice::LineHeight + 2);
    EXPECT_EQ(Rect.right - Rect.left, 120);

    // A static without the style keeps its height; the style added later
    // fits it at once.
    IRKGuiWnd2 * pPlain = Static(SS_LEFT, u"a\nb", 50);
    pPlain->GetWindowRect(Rect);
    EXPECT_EQ(Rect.bottom - Rect.top, 50);
    EXPECT_TRUE(pPlain->ModifyStyle(0, SS_REALSIZECONTROL, 0));
    pPlain->GetWindowRect(Rect);
    EXPECT_EQ(Rect.bottom - Rect.top, 2 * CRecordingDevice::LineHeight);

    // Without a device there is nothing to measure with: nothing changes.
    m_pModule->SetDevice(nullptr);
    pPlain->SetWindowTextA(bCString("x\ny\nz\nw"));
    pPlain->GetWindowRect(Rect);
    EXPECT_EQ(Rect.bottom - Rect.top, 2 * CRecordingDevice::LineHeight);
    m_pModule->SetDevice(m_pDevice);
}

TEST_F(StaticTest, OwnerDrawLeavesEveryPaintToTheParent)
{
    IRKGuiWnd2 *                pWnd = Static(SS_OWNERDRAW);
    std::vector<DRAWITEMSTRUCT> arrSeen;
    m_pLog->m_fnHook = [&](IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM, LPARAM a_lParam) -> std::optional<LRESULT>
    {
        if (a_pWnd == m_pParent && a_u32Message == WM_DRAWITEM)
        {
            arrSeen.push_back(*reinterpret_cast<DRAWITEMSTRUCT *>(a_lParam));
            return 1;
        }
        return std::nullopt;
    };
    EXPECT_TRUE(PaintTexts(pWnd).empty());
    pWnd->EnableWindow(false);
    EXPECT_TRUE(PaintTexts(pWnd).empty());
    ASSERT_EQ(arrSeen.size(), 2u);
    EXPECT_EQ(arrSeen[0].CtlType, ODT_STATIC);
    EXPECT_EQ(arrSeen[0].CtlID, 3u);
    EXPECT_EQ(arrSeen[0].itemAction, ODA_DRAWENTIRE);
    EXPECT_EQ(arrSeen[0].itemState, ODS_DEFAULT);
    EXPECT_EQ(arrSeen[1].itemState, ODS_DISABLED);
    EXPECT_EQ(arrSeen[0].hwndItem, reinterpret_cast<HWND>(pWnd));
    EXPECT_TRUE(bCRect(arrSeen[0].rcItem) == bCRect(0, 0, 120, 20));
    m_pLog->m_fnHook = nullptr;
}

TEST_F(StaticTest, ImageSlotHoldsOneReferenceOfTheStoredImage)
{
    IRKGuiWnd2 * pWnd = Static(SS_LEFT);
    auto *       pA   = g_RKNewObject<CTestBitmap>("a");
    auto *       pB   = g_RKNewObject<CTestBitmap>("b");
    pA->AddRef();
    pB->AddRef();
    IRKGuiBitmap2 *pImageA = pA, *pImageB = pB;
    EXPECT_EQ(pWnd->SendMessageW(STM_SETIMAGE, 0, reinterpret_cast<LPARAM>(pImageA)), 0);
    EXPECT_EQ(pA->GetRefCount(), 2u);
    // The answer only names the image stored before.
    EXPECT_EQ(pWnd->SendMessageW(STM_SETIMAGE, 0, reinterpret_cast<LPARAM>(pImageB)),
              reinterpret_cast<LRESULT>(pImageA));
    EXPECT_EQ(pA->GetRefCount(), 1u);
    EXPECT_EQ(pB->GetRefCount(), 2u);
    EXPECT_EQ(pWnd->SendMessageW(STM_GETIMAGE, 0, 0), reinterpret_cast<LRESULT>(pImageB));
    EXPECT_EQ(pB->GetRefCount(), 2u);
    // The static does not draw it.
    PaintTexts(pWnd);
    for (SDeviceCall const & Call : m_pDevice->Calls("DrawImage", "bitmap"))
        EXPECT_NE(Call.m_pObject, pImageB);
    EXPECT_EQ(pWnd->SendMessageW(STM_SETIMAGE, 0, 0), reinterpret_cast<LRESULT>(pImageB));
    EXPECT_EQ(pWnd->SendMessageW(STM_GETIMAGE, 0, 0), 0);
    EXPECT_EQ(pB->GetRefCount(), 1u);
    // The window's end gives the stored image back.
    pWnd->SendMessageW(STM_SETIMAGE, 0, reinterpret_cast<LPARAM>(pImageA));
    m_pModule->DestroyWnd(pWnd);
    EXPECT_EQ(pA->GetRefCount(), 1u);
    pA->Release();
    pB->Release();
}
