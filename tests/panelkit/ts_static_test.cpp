// The static control: text formats by style, fitting its height, owner
// drawing, the image slot, and the plain static's paint from its parent's
// walk without its paint messages.

#include "panelkit/ts_static.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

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

namespace
{
    // A host procedure that says it hears no paint message (everything goes
    // to the default procedure).
    class CPaintDeafProc : public IRKGuiMsgProc2
    {
    public:
        explicit CPaintDeafProc(IRKModulePanelkit * a_pModule) : m_pModule(a_pModule) {}
        virtual ~CPaintDeafProc() = default;
        LRESULT MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override
        {
            if (a_u32Message == WM_PAINT || a_u32Message == WM_ERASEBKGND || a_u32Message == WM_NCPAINT)
                ++m_iPaintMessages;
            return m_pModule->DefMsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
        }
        bool HearsMessage(IRKGuiWnd2 *, TSU32 a_u32Message) override
        {
            return a_u32Message != WM_PAINT && a_u32Message != WM_ERASEBKGND && a_u32Message != WM_NCPAINT;
        }
        IRKModulePanelkit * m_pModule;
        TSI32               m_iPaintMessages = 0;
    };

    std::string DescribeCall(SDeviceCall const & a_Call)
    {
        char acLine[160];
        std::snprintf(acLine, sizeof(acLine), "%s %s (%d,%d,%d,%d) %08X %08X %X %p ", a_Call.m_strOp.c_str(),
                      a_Call.m_strKind.c_str(), a_Call.m_Rect.GetLeft(), a_Call.m_Rect.GetTop(),
                      a_Call.m_Rect.GetRight(), a_Call.m_Rect.GetBottom(), a_Call.m_u32Colour, a_Call.m_u32Colour2,
                      a_Call.m_u32Flags, a_Call.m_pObject);
        return acLine + std::string(a_Call.m_strText.begin(), a_Call.m_strText.end());
    }
} // namespace

TEST_F(StaticTest, APlainStaticPaintsWithoutItsMessagesAsItsMessagesWouldPaintIt)
{
    // A parent's paint draws its plain statics (no border, not owner-drawn,
    // no procedure that hears a paint message) without the three paint
    // messages and their pooled contexts; what reaches the device, and in
    // which order, is what each static's own WM_PAINT draws. The pool's
    // contexts in use at each draw tell the two ways apart: the holder's own
    // client context alone, or one more of the static's. An untitled static
    // without children under a device that passes over empty texts draws
    // its background straight to the device: both devices are tried.
    for (bool bPassesOverEmpty : {false, true})
    {
        SCOPED_TRACE(bPassesOverEmpty ? "a device that passes over empty texts" : "a device that draws every text");
        m_pDevice->SetPassesOverEmptyText(bPassesOverEmpty);
        auto * pBitmap = g_RKNewObject<CTestBitmap>("background");
        pBitmap->AddRef();
        CPaintDeafProc Deaf(m_pModule);
        IRKGuiWnd2 *   pHolder = Make("holder", m_pParent, 30, 40, 200, 100);
        struct SChild
        {
            char const * m_pcName;
            // The title; null for the name.
            char const *     m_pcTitle;
            IRKGuiMsgProc2 * m_pProc;
            TSU32            m_u32Style;
            TSI32            m_iX, m_iY, m_iWidth, m_iHeight;
            // The contexts in use at its draws on the first paint and the second.
            TSI32 m_iFirstInUse, m_iSecondInUse;
        };
        SChild const aChildren[] = {
            {"plain", nullptr, nullptr, 0, 10, 10, 60, 20, 1, 1},
            {"disabled", nullptr, nullptr, WS_DISABLED, 10, 35, 60, 20, 1, 1},
            {"bordered", nullptr, nullptr, WS_BORDER, 80, 10, 60, 20, 2, 2},
            // Its procedure's answers are learnt on the first paint; past the
            // holder's right edge, so the clip decides what is left.
            {"deaf", nullptr, &Deaf, 0, 170, 60, 50, 30, 2, 1},
            {"heard", nullptr, m_pLog.get(), 0, 150, 10, 40, 20, 2, 2},
            // Wholly beyond the holder's rectangle: the clip leaves nothing.
            {"outside", nullptr, nullptr, 0, 205, 10, 30, 20, 1, 1},
            // Untitled: past the holder's right and bottom edges; its left on
            // the holder's right edge (the clip holds that edge); without width;
            // disabled; bordered; deaf; heard.
            {"untitled", "", nullptr, 0, 20, 85, 40, 30, 1, 1},
            {"untitled on the edge", "", nullptr, 0, 200, 30, 20, 20, 1, 1},
            {"untitled without width", "", nullptr, 0, 60, 40, 0, 20, 1, 1},
            {"untitled disabled", "", nullptr, WS_DISABLED, 120, 80, 30, 10, 1, 1},
            {"untitled bordered", "", nullptr, WS_BORDER, 140, 40, 20, 20, 2, 2},
            {"untitled deaf", "", &Deaf, 0, 100, 30, 20, 20, 2, 1},
            {"untitled heard", "", m_pLog.get(), 0, 60, 70, 20, 20, 2, 2},
            {"owner", nullptr, &Deaf, SS_OWNERDRAW, 10, 60, 40, 20, 2, 2},
            {"outer", nullptr, nullptr, 0, 80, 50, 80, 40, 1, 1},
        };
        std::vector<IRKGuiWnd2 *> arrChildren;
        for (SChild const & Child : aChildren)
        {
            bCUnicodeString strText(Child.m_pcTitle ? Child.m_pcTitle : Child.m_pcName);
            IRKGuiWnd2 *    pWnd = m_pModule->CreateWindowExW(
                   Child.m_pProc, 0, u"Static", strText.GetText(), WS_CHILD | WS_VISIBLE | Child.m_u32Style, Child.m_iX,
                   Child.m_iY, Child.m_iWidth, Child.m_iHeight, pHolder, 0, nullptr, 0);
            ASSERT_NE(pWnd, nullptr) << Child.m_pcName;
            m_pLog->SetName(pWnd, Child.m_pcName);
            Impl(pWnd)->GetElementAt(CRKStatic::TextElement)->SetStateImage(0, pBitmap);
            arrChildren.push_back(pWnd);
        }
        // A static inside a static, at 115, 95 on the screen, clipped by the
        // outer one's rectangle (which ends at 190, 130).
        IRKGuiWnd2 * pInner = m_pModule->CreateWindowExW(nullptr, 0, u"Static", u"inner", WS_CHILD | WS_VISIBLE, 5, 5,
                                                         90, 20, arrChildren.back(), 0, nullptr, 0);
        ASSERT_NE(pInner, nullptr);
        Impl(pInner)->GetElementAt(CRKStatic::TextElement)->SetStateImage(0, pBitmap);

        // What each child's own WM_PAINT draws, the children taken back to
        // front as the holder's paint takes them.
        std::vector<std::vector<std::string>> arrWanted;
        std::vector<SChild const *>           arrOrder;
        for (CRKWnd * pChild = Impl(pHolder)->GetLastChildWnd(); pChild; pChild = pChild->GetPrevSiblingWnd())
        {
            auto const It = std::find(arrChildren.begin(), arrChildren.end(), static_cast<IRKGuiWnd2 *>(pChild));
            ASSERT_NE(It, arrChildren.end());
            arrOrder.push_back(&aChildren[It - arrChildren.begin()]);
            m_pDevice->Clear();
            pChild->SendMessageW(WM_PAINT, 0, 0);
            std::vector<std::string> arrCalls;
            for (SDeviceCall const & Call : m_pDevice->m_arrCalls)
                arrCalls.push_back(DescribeCall(Call));
            arrWanted.push_back(arrCalls);
        }
        ASSERT_EQ(arrOrder.size(), arrChildren.size());
        TSI32 const        iDeafBefore = Deaf.m_iPaintMessages;
        std::vector<TSI32> arrInUse;
        m_pDevice->m_fnOnRecord = [&] { arrInUse.push_back(Module()->GetDCPool().GetInUseCount()); };
        for (TSI32 iPaint = 0; iPaint < 2; ++iPaint)
        {
            m_pDevice->Clear();
            arrInUse.clear();
            m_pLog->Clear();
            pHolder->SendMessageW(WM_PAINT, 0, 0);
            std::size_t uAt = 0;
            for (std::size_t i = 0; i < arrWanted.size(); ++i)
            {
                SChild const & Child = *arrOrder[i];
                SCOPED_TRACE(std::string(Child.m_pcName) + (iPaint ? ", second paint" : ", first paint"));
                ASSERT_LE(uAt + arrWanted[i].size(), m_pDevice->m_arrCalls.size());
                for (std::size_t j = 0; j < arrWanted[i].size(); ++j, ++uAt)
                {
                    EXPECT_EQ(DescribeCall(m_pDevice->m_arrCalls[uAt]), arrWanted[i][j]);
                    EXPECT_EQ(arrInUse[uAt], iPaint ? Child.m_iSecondInUse : Child.m_iFirstInUse);
                }
            }
            EXPECT_EQ(uAt, m_pDevice->m_arrCalls.size());
            // The inner static's background, where its rectangle meets the
            // outer one's, drawn through the outer one's quiet paint.
            std::vector<SDeviceCall> arrImages = m_pDevice->Calls("DrawImage", "bitmap");
            ASSERT_FALSE(arrImages.empty());
            EXPECT_TRUE(arrImages.back().m_Rect == bCRect(115, 95, 205, 115)) << DescribeCall(arrImages.back());
            // The window whose procedure hears its paint messages still gets them;
            // the owner-drawn one still asks its owner.
            EXPECT_EQ(m_pLog->Trace({WM_PAINT, WM_ERASEBKGND, WM_NCPAINT, WM_DRAWITEM}),
                      (std::vector<std::string>{"holder:0xF", "holder:0x14", "heard:0xF", "heard:0x14", "heard:0x85",
                                                "untitled heard:0xF", "untitled heard:0x14", "untitled heard:0x85",
                                                "holder:0x2B", "holder:0x85"}));
        }
        // The deaf procedure was never handed a paint message, quiet or not.
        EXPECT_EQ(Deaf.m_iPaintMessages, iDeafBefore);
        EXPECT_EQ(Module()->GetDCPool().GetInUseCount(), 0);
        m_pDevice->m_fnOnRecord = nullptr;
        for (IRKGuiWnd2 * pWnd : arrChildren)
            m_pModule->DestroyWnd(pWnd);
        m_pModule->DestroyWnd(pHolder);
        pBitmap->Release();
    }
}

TEST_F(StaticTest, APlainStaticPaintsAsItsParentIsAfterAnEarlierPaintMovedOrDisabledIt)
{
    // The parent's walk hands its plain statics its screen origin and its
    // enabled state; a paint that goes through the messages (a window whose
    // procedure hears WM_PAINT, or one inside a plain static) may move or
    // disable the parent, and the statics painted after it draw where and
    // as the parent is then.
    auto * pBitmap = g_RKNewObject<CTestBitmap>("background");
    pBitmap->AddRef();
    struct SCase
    {
        char const * m_pcName;
        // The mover is a child of a plain static, not of the holder.
        bool m_bNested;
        // It disables the holder where the others move it.
        bool m_bDisables;
    };
    for (SCase const & Case :
         {SCase{"a sibling moves it", false, false}, SCase{"a child of a sibling moves it", true, false},
          SCase{"a sibling disables it", false, true}})
    {
        SCOPED_TRACE(Case.m_pcName);
        IRKGuiWnd2 * pHolder    = Make("holder", m_pParent, 30, 40, 200, 100);
        auto         MakeStatic = [&](IRKGuiMsgProc2 * a_pProc, IRKGuiWnd2 * a_pParent, TSI32 a_iX)
        {
            IRKGuiWnd2 * pWnd = m_pModule->CreateWindowExW(a_pProc, 0, u"Static", u"", WS_CHILD | WS_VISIBLE, a_iX, 10,
                                                           40, 20, a_pParent, 0, nullptr, 0);
            if (pWnd)
            {
                CRKElement * pElement = Impl(pWnd)->GetElementAt(CRKStatic::TextElement);
                pElement->SetStateImage(0, pBitmap);
                // The disabled text tells itself apart.
                pElement->SetStateColour(3, bCByteAlphaColor(128, 128, 128, 255));
            }
            return pWnd;
        };
        // Painted back to front (the first made is the last child): the
        // plain static last, after the mover.
        IRKGuiWnd2 * pFirst = MakeStatic(Case.m_bNested ? nullptr : m_pLog.get(), pHolder, 60);
        IRKGuiWnd2 * pPlain = MakeStatic(nullptr, pHolder, 10);
        ASSERT_NE(pPlain, nullptr);
        ASSERT_NE(pFirst, nullptr);
        IRKGuiWnd2 * pMover = Case.m_bNested ? MakeStatic(m_pLog.get(), pFirst, 5) : pFirst;
        ASSERT_NE(pMover, nullptr);
        ASSERT_EQ(Impl(pHolder)->GetLastChildWnd(), Impl(pFirst));
        m_pLog->SetName(pMover, "mover");
        bool bMoved      = false;
        m_pLog->m_fnHook = [&](IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM, LPARAM) -> std::optional<LRESULT>
        {
            if (a_pWnd == pMover && a_u32Message == WM_PAINT && !bMoved)
            {
                bMoved = true;
                if (Case.m_bDisables)
                    Impl(pHolder)->EnableWindow(false);
                else
                    Impl(pHolder)->MoveWindow(37, 43, 200, 100);
            }
            return std::nullopt;
        };
        m_pDevice->Clear();
        pHolder->SendMessageW(WM_PAINT, 0, 0);
        ASSERT_TRUE(bMoved);
        std::vector<SDeviceCall> const arrFrame = m_pDevice->m_arrCalls;
        // What the plain static's own WM_PAINT draws with the parent as it is
        // now.
        m_pDevice->Clear();
        pPlain->SendMessageW(WM_PAINT, 0, 0);
        std::vector<SDeviceCall> const arrOwn = m_pDevice->m_arrCalls;
        ASSERT_FALSE(arrOwn.empty());
        ASSERT_GE(arrFrame.size(), arrOwn.size());
        // The plain static is the holder's last child painted; the holder's
        // frame message draws nothing after it.
        std::size_t const uFrom = arrFrame.size() - arrOwn.size();
        for (std::size_t i = 0; i < arrOwn.size(); ++i)
            EXPECT_EQ(DescribeCall(arrFrame[uFrom + i]), DescribeCall(arrOwn[i]));
        m_pLog->m_fnHook = nullptr;
        m_pModule->DestroyWnd(pHolder);
    }
    pBitmap->Release();
}
