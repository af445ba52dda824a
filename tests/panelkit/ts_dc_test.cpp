// Device contexts: their rectangle and clipping, the pool, culling, element
// drawing and what becomes of a context whose window goes.

#include "panelkit/ts_dc.h"
#include "panelkit/ts_gdiimage.h"
#include "ts_guitestsupport.h"

// Checks device contexts against a recording device: each test takes a context from a window,
// draws or measures through it, and compares the calls that reached the device with hand-computed
// screen coordinates. The shared fixture is a bordered parent with a child inside it, placed so
// that the child's context starts at (112, 72) and is 40 x 30. A context taken with GetDCEx
// carries a reference the test must release, and for a pooled one that release is also what puts
// it back in the pool. Several tests therefore count free and used contexts around their releases.
class DCTest : public CGuiTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first: Make, m_pModule and m_pDevice, used below, belong to it.
        CGuiTest::SetUp();
        // On screen the window covers (100, 50) - (300, 200). The tests use 300 and 200 as the
        // clip edges.
        m_pParent = Make("p", nullptr, 100, 50, 200, 150, WS_VISIBLE | WS_BORDER);
        for (TSI32 i = 0; i < 8; ++i)
            Impl(m_pParent)->GetElementAt(i)->SetSize(2, 2);
        // Nothing moves or changes size; the call is there for SWP_FRAMECHANGED, which has the
        // frame worked out again with the 2 x 2 elements. The client area then runs from x = 102
        // to 298, and without this step the offsets of 2 in the expected values would not hold.
        m_pParent->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
        // The position counts from the parent's client area, so the child covers (112, 72) - (152,
        // 102). It has no border, which makes its window and client rectangles the same.
        m_pWnd = Make("w", m_pParent, 10, 20, 40, 30, WS_CHILD | WS_VISIBLE);
        // Drops whatever was recorded during the set-up, so that a test counts only its own calls.
        m_pDevice->Clear();
    }

    // The caller owns the reference that comes with the context and must release it. The cast is
    // unchecked and relies on the module handing out CRKDC objects.
    CRKDC * DC(TSU32 a_u32Flags) { return static_cast<CRKDC *>(m_pWnd->GetDCEx(a_u32Flags)); }

    IRKGuiWnd2 * m_pParent = nullptr;
    IRKGuiWnd2 * m_pWnd    = nullptr;
};

TEST_F(DCTest, ContextCoversTheClientOrWindowRectangleAndClipsToTheParent)
{
    struct SCase
    {
        TSU32   m_u32Flags;
        tagRECT m_Screen;
        bool    m_bClip;
    };
    // The child's window rectangle on screen: 100 + 2 + 10, 50 + 2 + 20.
    for (SCase const & Case : {SCase{0, {112, 72, 152, 102}, false}, SCase{DCX_WINDOW, {112, 72, 152, 102}, false},
                               SCase{DCX_CACHE | DCX_PARENTCLIP, {112, 72, 152, 102}, true}})
    {
        CRKDC * pDC = DC(Case.m_u32Flags);
        ASSERT_NE(pDC, nullptr);
        tagRECT Screen = pDC->GetScreenRect();
        EXPECT_EQ(Screen.left, Case.m_Screen.left);
        EXPECT_EQ(Screen.top, Case.m_Screen.top);
        EXPECT_EQ(Screen.right, Case.m_Screen.right);
        EXPECT_EQ(Screen.bottom, Case.m_Screen.bottom);
        EXPECT_EQ(pDC->IsClipping(), Case.m_bClip);
        // The clip rectangle is read only for a context that clips.
        if (Case.m_bClip)
        {
            // 100 + 200: the clip is the parent's whole window rectangle, border included. Its
            // client area would end at 298.
            EXPECT_EQ(pDC->GetClipRect().right, 300);
        }
        EXPECT_EQ(pDC->GetFlags(), Case.m_u32Flags);
        pDC->Release();
    }
    // A bordered window: the client context starts inside the border.
    CRKDC * pClient = static_cast<CRKDC *>(m_pParent->GetDCEx(0));
    // DCX_WINDOW moves the origin out to the border, so this context starts at x = 100 and the
    // client one at 102.
    CRKDC * pWhole  = static_cast<CRKDC *>(m_pParent->GetDCEx(DCX_WINDOW | DCX_PARENTCLIP));
    EXPECT_EQ(pClient->GetScreenRect().left, 102);
    EXPECT_EQ(pClient->GetScreenRect().right, 298);
    EXPECT_EQ(pWhole->GetScreenRect().left, 100);
    // The desktop is the parent: clipping to its rectangle.
    EXPECT_TRUE(pWhole->IsClipping());
    pClient->Release();
    pWhole->Release();

    void *  pOut = nullptr;
    CRKDC * pDC  = DC(0);
    EXPECT_EQ(pDC->QueryInterface(IID_IRKGuiDC2, &pOut), RK_S_OK);
    // A successful query adds a reference, which has to be given back apart from the one GetDCEx
    // gave.
    static_cast<IRKGuiDC2 *>(pOut)->Release();
    EXPECT_EQ(pDC->QueryInterface(IID_IRKGuiDevice2, &pOut), RK_E_NOINTERFACE);
    // pOut still held the pointer from the successful query, so this shows that a refused query
    // overwrites it with null.
    EXPECT_EQ(pOut, nullptr);
    pDC->Release();
}

TEST_F(DCTest, PoolRefillsInBatchesOfTenAndTakesContextsBackAtCountOne)
{
    CRKDCPool & Pool = Module()->GetDCPool();
    // Whatever is free now is taken first.
    TSI32                iFree = Pool.GetFreeCount();
    std::vector<CRKDC *> arrTaken;
    for (TSI32 i = 0; i < iFree; ++i)
        arrTaken.push_back(DC(DCX_CACHE));
    EXPECT_EQ(Pool.GetFreeCount(), 0);
    // Equality with iFree also shows that no context was in use when the test began.
    EXPECT_EQ(Pool.GetInUseCount(), iFree);
    // Only an empty free list makes a new batch.
    arrTaken.push_back(DC(DCX_CACHE));
    // The new batch of ten gives one context to the caller at once, which leaves nine free.
    EXPECT_EQ(Pool.GetFreeCount(), CRKDCPool::BatchSize - 1);

    CRKDC * pHeld = arrTaken.back();
    // One reference is the pool's and one the caller's. A context goes back when the count falls
    // to one, so the extra pair below (2, 3, 2) must not return it.
    EXPECT_EQ(pHeld->GetRefCount(), 2u);
    pHeld->AddRef();
    pHeld->Release();
    EXPECT_EQ(Pool.GetInUseCount(), iFree + 1);
    for (CRKDC * pDC : arrTaken)
        pDC->Release();
    EXPECT_EQ(Pool.GetInUseCount(), 0);
    // The iFree contexts from before and the whole new batch are free now: the pool keeps what it
    // made. Its own reference also keeps pHeld valid for the check that follows.
    EXPECT_EQ(Pool.GetFreeCount(), iFree + CRKDCPool::BatchSize);
    // A returned context no longer draws.
    EXPECT_EQ(pHeld->GetModule(), nullptr);

    // Steady painting takes and returns without making more.
    EXPECT_TRUE(m_pModule->Draw(nullptr));
    EXPECT_EQ(Pool.GetFreeCount(), iFree + CRKDCPool::BatchSize);
}

TEST_F(DCTest, CullingDropsOnlyWhatLiesWhollyOutside)
{
    CRKDC * pDC = DC(DCX_CACHE | DCX_PARENTCLIP);
    // The context is 40 x 30 at (112, 72); the clip rectangle is the parent's
    // window rectangle (100, 50) - (300, 200).
    struct SCase
    {
        // In the context's own coordinates; the device receives it moved by (112, 72).
        bCRect m_Rect;
        bool   m_bDrawn;
    };
    // A left or top edge equal to the size is already outside, while a right or bottom edge of 0
    // still counts as inside. The case at 188 maps to x = 300, which would pass the clip test, so
    // it is the width of 40 that drops it.
    for (SCase const & Case : {SCase{{40, 0, 50, 10}, false},   // left = width
                               SCase{{0, 30, 10, 40}, false},   // top = height
                               SCase{{-20, -20, -1, 5}, false}, // right < 0
                               SCase{{-20, -20, 0, 0}, true},   // right = 0 still counts
                               SCase{{-5, -5, 100, 100}, true}, // partly outside: drawn whole
                               SCase{{188, 0, 200, 10}, false}, // beyond the width
                               SCase{{39, 29, 41, 31}, true}})
    {
        m_pDevice->Clear();
        // A culled rectangle is a success, not a failure: the result is true whether or not the
        // device was called.
        EXPECT_TRUE(pDC->DrawRect(&Case.m_Rect, 0xFF112233));
        auto Calls = m_pDevice->Calls("DrawRect");
        // Stops the test before Calls[0] is read from an empty list.
        ASSERT_EQ(Calls.size(), Case.m_bDrawn ? 1u : 0u) << Case.m_Rect.GetLeft() << "," << Case.m_Rect.GetTop();
        if (Case.m_bDrawn)
        {
            // The rectangle is moved but not trimmed: {-5, -5, 100, 100} arrives with left 107 and
            // bottom 172, though the context ends at (152, 102).
            EXPECT_EQ(Calls[0].m_Rect.GetLeft(), Case.m_Rect.GetLeft() + 112);
            EXPECT_EQ(Calls[0].m_Rect.GetBottom(), Case.m_Rect.GetBottom() + 72);
            EXPECT_EQ(Calls[0].m_u32Colour, 0xFF112233u);
        }
    }
    m_pDevice->Clear();
    // A null rectangle stands for the whole context, so its right edge arrives as 112 + 40 = 152.
    EXPECT_TRUE(pDC->DrawRect(nullptr, 1));
    ASSERT_EQ(m_pDevice->Calls("DrawRect").size(), 1u);
    EXPECT_EQ(m_pDevice->Calls("DrawRect")[0].m_Rect.GetRight(), 152);
    pDC->Release();

    // Against the clip rectangle, touching its right or bottom edge counts.
    IRKGuiWnd2 * pWide = Make("wide", m_pParent, 150, 100, 200, 200, WS_CHILD | WS_VISIBLE);
    // The window is 200 x 200, so its own size drops none of the cases below and only the clip
    // decides. A left edge of 48 maps to 252 + 48 = 300 and is drawn; 49 maps to 301 and is
    // dropped.
    CRKDC *      pClip = static_cast<CRKDC *>(pWide->GetDCEx(DCX_CACHE | DCX_PARENTCLIP));
    // The context starts at (252, 152); the clip rectangle ends at (300, 200).
    for (SCase const & Case : {SCase{{48, 0, 60, 10}, true}, SCase{{49, 0, 60, 10}, false},
                               SCase{{0, 48, 10, 60}, true}, SCase{{0, 49, 10, 60}, false}})
    {
        m_pDevice->Clear();
        EXPECT_TRUE(pClip->DrawRect(&Case.m_Rect, 0));
        EXPECT_EQ(m_pDevice->Calls("DrawRect").size(), Case.m_bDrawn ? 1u : 0u) << Case.m_Rect.GetLeft();
    }
    pClip->Release();
}

TEST_F(DCTest, WithoutDeviceDrawingFailsAndMeasuringAnswersZero)
{
    CRKDC * pDC = DC(DCX_CACHE);
    // A length of -1 measures up to the terminator. The next call passes 2 and so measures only
    // half of its four characters.
    EXPECT_EQ(pDC->CalcTextWidthW(nullptr, u"abc", -1), 3 * CRecordingDevice::Advance);
    EXPECT_EQ(pDC->CalcTextWidthA(nullptr, "abcd", 2), 2 * CRecordingDevice::Advance);
    EXPECT_EQ(pDC->CalcFontHeight(nullptr, 0), CRecordingDevice::LineHeight);
    // The context was taken while a device was set and is still held. It must notice the change at
    // its next call and not go on with the device it had.
    m_pModule->SetDevice(nullptr);
    EXPECT_EQ(pDC->GetDevice(), nullptr);
    bCRect Rect(0, 0, 5, 5);
    EXPECT_FALSE(pDC->DrawRect(&Rect, 0));
    // The cast picks the bitmap overload; DrawImage also takes cursors, so a bare nullptr would
    // not say which is meant.
    EXPECT_FALSE(pDC->DrawImage(static_cast<IRKGuiBitmap2 *>(nullptr), &Rect, 0));
    EXPECT_FALSE(pDC->DrawTextW(nullptr, &Rect, u"x", 1, 0, 0));
    EXPECT_FALSE(pDC->DrawElement(Impl(m_pWnd)->GetElementAt(0), 0, &Rect, 0));
    EXPECT_EQ(pDC->CalcTextWidthW(nullptr, u"abc", -1), 0);
    EXPECT_EQ(pDC->CalcCharWidth(nullptr, 'a'), 0);
    pDC->Release();
}

TEST_F(DCTest, TextAndImagesGoToTheDeviceMapped)
{
    CRKDC *       pDC = DC(DCX_CACHE);
    bCRect        Rect(1, 2, 11, 12);
    CTestFont *   pFont   = g_RKNewObject<CTestFont>();
    CTestBitmap * pBitmap = g_RKNewObject<CTestBitmap>();
    // A new object starts with a count of zero, so this makes the test its owner until the
    // releases at the end.
    pFont->AddRef();
    pBitmap->AddRef();

    EXPECT_TRUE(pDC->DrawTextW(pFont, &Rect, u"hi", -1, 0xFF0000FF, DT_SINGLELINE));
    EXPECT_TRUE(pDC->DrawTextA(pFont, &Rect, "yo", 2, 1, 2, 0));
    EXPECT_TRUE(pDC->DrawImage(pBitmap, &Rect, 0x80FFFFFF));
    // The point lies far outside the 40 x 30 context and the call is still recorded, so cursors
    // are not culled either.
    EXPECT_TRUE(pDC->DrawImage(static_cast<IRKGuiCursor2 *>(nullptr), bCPoint(500, 600), 5));
    // A null text with a length of 4 must not be read. It reaches the device as an empty text, the
    // second entry in Texts.
    EXPECT_TRUE(pDC->DrawTextW(pFont, &Rect, nullptr, 4, 0, 0));
    auto Texts = m_pDevice->Calls("DrawTextW");
    ASSERT_EQ(Texts.size(), 2u);
    EXPECT_EQ(Texts[0].m_strText, u"hi");
    EXPECT_EQ(Texts[0].m_u32Colour2, 0xFF0000FFu); // one colour serves as both
    // 1 + 112 across, and 2 + 72 = 74 down.
    EXPECT_EQ(Texts[0].m_Rect.GetLeft(), 113);
    EXPECT_EQ(Texts[0].m_Rect.GetTop(), 74);
    EXPECT_EQ(Texts[1].m_strText, u"");
    auto TextA = m_pDevice->Calls("DrawTextA");
    ASSERT_EQ(TextA.size(), 1u);
    EXPECT_EQ(TextA[0].m_u32Colour2, 2u);
    auto Bitmaps = m_pDevice->Calls("DrawImage", "bitmap");
    ASSERT_EQ(Bitmaps.size(), 1u);
    EXPECT_EQ(Bitmaps[0].m_u32Flags, RK_DEFAULT_DRAW_FLAGS);
    // A cursor is drawn at a screen point, not mapped.
    auto Cursors = m_pDevice->Calls("DrawImage", "cursor");
    ASSERT_EQ(Cursors.size(), 1u);
    EXPECT_EQ(Cursors[0].m_Point.GetX(), 500);
    pDC->Release();
    pFont->Release();
    pBitmap->Release();
}

TEST_F(DCTest, ElementDrawingFallsBackToStateZeroAndUsesTheElementsFontAndColours)
{
    CRKElement    Element;
    CTestBitmap * pNormal = g_RKNewObject<CTestBitmap>("normal");
    CTestBitmap * pHot    = g_RKNewObject<CTestBitmap>("hot");
    CTestBitmap * pFocus  = g_RKNewObject<CTestBitmap>("focus");
    // The test takes no reference of its own on the three bitmaps and uses them only while
    // Element, which was given them, is alive.
    Element.SetStateImage(0, pNormal);
    Element.SetStateImage(1, pHot);
    IRKGuiBitmap2 * pFocusImage = pFocus;
    Element.SetImage(0, pFocusImage);
    Element.SetDrawFlags(0x200);
    // The fourth argument is the alpha and ends up in the top byte: (1, 2, 3, 4) is expected as
    // 0x04010203 below.
    Element.SetStateColour(2, bCByteAlphaColor(1, 2, 3, 4));
    Element.SetStateColour(1, bCByteAlphaColor(5, 6, 7, 8));

    CRKDC * pDC = DC(DCX_CACHE);
    bCRect  Rect(0, 0, 4, 4);
    struct SCase
    {
        TSI32           m_iState;
        IRKGuiBitmap2 * m_pImage;
    };
    // States 2 and 3 have no image and fall back to that of state 0. States 4 and -1 are out of
    // range and get no fallback: the device is still called, with a null image.
    for (SCase const & Case : {SCase{0, pNormal}, SCase{1, pHot}, SCase{2, pNormal}, SCase{3, pNormal},
                               SCase{4, nullptr}, SCase{-1, nullptr}})
    {
        m_pDevice->Clear();
        EXPECT_TRUE(pDC->DrawElement(&Element, Case.m_iState, &Rect, 0x11223344));
        auto Calls = m_pDevice->Calls("DrawImage", "bitmap");
        ASSERT_EQ(Calls.size(), 1u);
        EXPECT_EQ(Calls[0].m_pObject, Case.m_pImage) << Case.m_iState;
        EXPECT_EQ(Calls[0].m_u32Flags, 0x200u);
        EXPECT_EQ(Calls[0].m_u32Colour, 0x11223344u);
    }
    m_pDevice->Clear();
    EXPECT_TRUE(pDC->DrawElementFocus(&Element, nullptr));
    EXPECT_TRUE(pDC->DrawElementRect(&Element, 0, 40, 0, 5, 5, 0)); // starts at the width: dropped
    auto Calls = m_pDevice->Calls("DrawImage", "bitmap");
    // Only the focus image arrived. The second call reported success as well, but its left edge of
    // 40 equals the context's width.
    ASSERT_EQ(Calls.size(), 1u);
    EXPECT_EQ(Calls[0].m_pObject, static_cast<IRKGuiBitmap2 *>(pFocus));
    EXPECT_EQ(Calls[0].m_u32Colour, RK_UNTINTED);

    // Text: the element's font, else the window's; the state's colour and
    // state 1's; format -1 means the element's own.
    CTestFont * pWndFont = g_RKNewObject<CTestFont>("window");
    pWndFont->AddRef();
    // The font is set on the parent while the context belongs to the child, so the first text also
    // shows that the parent's font reaches the child.
    m_pParent->SendMessageW(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<IRKGuiFont2 *>(pWndFont)), 0);
    m_pDevice->Clear();
    // 0xFFFFFFFF is -1 as an unsigned format. The element has no font or format yet, so this text
    // gets the window's font and the default format; the next one follows after both are set.
    EXPECT_TRUE(pDC->DrawElementTextRect(&Element, 2, 0, 0, 20, 10, u"txt", 0xFFFFFFFF));
    CTestFont * pOwnFont = g_RKNewObject<CTestFont>("own");
    Element.SetFont(pOwnFont);
    Element.SetTextFormat(DT_SINGLELINE);
    EXPECT_TRUE(pDC->DrawElementText(&Element, 2, nullptr, u"txt", 0xFFFFFFFF));
    auto Texts = m_pDevice->Calls("DrawTextW");
    ASSERT_EQ(Texts.size(), 2u);
    EXPECT_EQ(Texts[0].m_pObject, static_cast<IRKGuiFont2 *>(pWndFont));
    EXPECT_EQ(Texts[0].m_u32Flags, RK_DEFAULT_TEXT_FORMAT);
    EXPECT_EQ(Texts[0].m_u32Colour, 0x04010203u);
    EXPECT_EQ(Texts[0].m_u32Colour2, 0x08050607u);
    EXPECT_EQ(Texts[1].m_pObject, static_cast<IRKGuiFont2 *>(pOwnFont));
    EXPECT_EQ(Texts[1].m_u32Flags, DT_SINGLELINE);
    tagRECT Measured = {0, 0, 0, 0};
    // The height is the return value, while the width comes back through the rectangle's right
    // edge.
    EXPECT_EQ(pDC->CalcElementText(&Element, &Measured, u"abcd", 0xFFFFFFFF), CRecordingDevice::LineHeight);
    EXPECT_EQ(Measured.right, 4 * CRecordingDevice::Advance);
    pDC->Release();
    pWndFont->Release();
}

// An empty element text (empty or null) reaches the device unless its
// maker said the device passes over such a text; any other text always does.
TEST_F(DCTest, EmptyElementTextsSkipOnlyADeviceThatPassesOverThem)
{
    CRKElement Element;
    CRKDC *    pDC = DC(DCX_CACHE);
    bCRect     Rect(0, 0, 20, 10);
    struct SCase
    {
        TSWChar const * m_pText;
        bool            m_bPasses;
        bool            m_bHanded;
    };
    for (SCase const & Case : {SCase{u"", false, true}, SCase{nullptr, false, true}, SCase{u"a", false, true},
                               SCase{u"", true, false}, SCase{nullptr, true, false}, SCase{u"a", true, true}})
    {
        SCOPED_TRACE(::testing::Message() << (Case.m_pText ? (Case.m_pText[0] ? "text" : "empty") : "null")
                                          << (Case.m_bPasses ? ", passed over" : ", handed on"));
        // The device answers for itself, so the setting is made anew for each case.
        m_pDevice->SetPassesOverEmptyText(Case.m_bPasses);
        m_pDevice->Clear();
        EXPECT_EQ(pDC->PassesOverElementText(Case.m_pText), !Case.m_bHanded);
        // Passing over an empty text counts as success, so only the recorded calls tell the two
        // outcomes apart.
        EXPECT_TRUE(pDC->DrawElementText(&Element, 0, &Rect, Case.m_pText, 0xFFFFFFFF));
        EXPECT_EQ(m_pDevice->Calls("DrawTextW").size(), Case.m_bHanded ? 1u : 0u);
    }
    pDC->Release();
    // Without a device the answer stays false, empty text or not.
    m_pDevice->SetPassesOverEmptyText(true);
    m_pModule->SetDevice(nullptr);
    pDC = DC(DCX_CACHE);
    EXPECT_FALSE(pDC->PassesOverElementText(u""));
    // With no device an empty text fails like any other drawing; it is not taken for one that was
    // passed over.
    EXPECT_FALSE(pDC->DrawElementText(&Element, 0, &Rect, u"", 0xFFFFFFFF));
    pDC->Release();
}

TEST_F(DCTest, PaintGivesItsContextBackUnlessTheHandlerKeepsIt)
{
    CRKDCPool & Pool = Module()->GetDCPool();
    // A first paint lets the pool make whatever painting needs, so that the free count taken next
    // is a steady one.
    ASSERT_TRUE(m_pModule->Draw(nullptr));
    TSI32 const iFree = Pool.GetFreeCount();
    ASSERT_EQ(Pool.GetInUseCount(), 0);
    // The background handler holds the context it is handed for a while,
    // or keeps it.
    bool        bKeep = false;
    IRKGuiDC2 * pKept = nullptr;
    TSI32       iSeen = 0;
    m_pLog->m_fnHook  = [&](IRKGuiWnd2 * a_pWnd, TSU32 a_u32Msg, WPARAM a_wParam, LPARAM) -> std::optional<LRESULT>
    {
        if (a_u32Msg != WM_ERASEBKGND || a_pWnd != m_pWnd)
            return std::nullopt;
        ++iSeen;
        // The message carries the context in its WPARAM, without a reference for the handler;
        // keeping it takes the AddRef below.
        IRKGuiDC2 * pDC = reinterpret_cast<IRKGuiDC2 *>(a_wParam);
        pDC->AddRef();
        // Only the first context is kept. Any later one would be released at once, so there is a
        // single reference to give back.
        if (bKeep && !pKept)
            pKept = pDC;
        else
            pDC->Release();
        return std::nullopt;
    };
    EXPECT_TRUE(m_pModule->Draw(nullptr));
    EXPECT_EQ(iSeen, 1);
    EXPECT_EQ(Pool.GetInUseCount(), 0);
    EXPECT_EQ(Pool.GetFreeCount(), iFree);

    bKeep = true;
    EXPECT_TRUE(m_pModule->Draw(nullptr));
    ASSERT_NE(pKept, nullptr);
    CRKDC * pKeptDC = g_RKAsDC(pKept);
    ASSERT_NE(pKeptDC, nullptr);
    // The pool's reference and the handler's: in use until the handler lets
    // it go, then back in the pool.
    EXPECT_EQ(pKeptDC->GetRefCount(), 2u);
    EXPECT_EQ(Pool.GetInUseCount(), 1);
    // The paint has given up its own reference, yet the context stays out of the pool because the
    // count is still two.
    EXPECT_EQ(Pool.GetFreeCount(), iFree - 1);
    pKept->Release();
    // Reading the context after the release relies on the pool's remaining reference.
    EXPECT_EQ(pKeptDC->GetRefCount(), 1u);
    EXPECT_EQ(Pool.GetInUseCount(), 0);
    EXPECT_EQ(Pool.GetFreeCount(), iFree);
    EXPECT_EQ(pKeptDC->GetModule(), nullptr);
}

TEST_F(DCTest, ContextOfADestroyedWindowIsDetachedButStillReturnsToThePool)
{
    CRKDCPool & Pool    = Module()->GetDCPool();
    CRKDC *     pPooled = DC(DCX_CACHE);
    CRKDC *     pPlain  = DC(0);
    // Counted while both contexts are out, so that their return can be measured against it.
    TSI32       iFree   = Pool.GetFreeCount();
    ASSERT_TRUE(m_pModule->DestroyWnd(m_pWnd));
    for (CRKDC * pDC : {pPooled, pPlain})
    {
        EXPECT_EQ(pDC->GetWnd(), nullptr);
        EXPECT_EQ(pDC->GetDevice(), nullptr);
        EXPECT_FALSE(pDC->DrawRect(nullptr, 0));
        EXPECT_FALSE(pDC->DrawElementText(nullptr, 0, nullptr, u"x", 0));
    }
    pPooled->Release();
    pPlain->Release();
    // One more, not two: the context taken without DCX_CACHE does not belong to the pool.
    EXPECT_EQ(Pool.GetFreeCount(), iFree + 1);
    // Taken again for a live window, it draws again.
    CRKDC * pAgain = static_cast<CRKDC *>(m_pParent->GetDCEx(DCX_CACHE));
    // The pool hands out the context returned last, so this is the very object that lost its
    // window above.
    EXPECT_EQ(pAgain, pPooled);
    EXPECT_NE(pAgain->GetDevice(), nullptr);
    pAgain->Release();
    EXPECT_EQ(Module()->GetDCEx(nullptr, DCX_CACHE), nullptr);
}

// A context's rectangle is the window's (or its client area's) screen
// rectangle and its clip the parent's window rectangle, exactly as the
// window's own conversions give them: for a bordered window inside the
// bordered parent, and for one so far out that the sums wrap.
TEST_F(DCTest, ContextRectanglesAreTheWindowsOwnConversions)
{
    // Its window starts at (102 + 7, 52 + 9) = (109, 61), and with elements 3 wide and 4 high its
    // client area starts at (112, 65). The two offsets differ, so swapping them would show.
    IRKGuiWnd2 * pFramed = Make("framed", m_pParent, 7, 9, 60, 40, WS_CHILD | WS_VISIBLE | WS_BORDER);
    for (TSI32 i = 0; i < 8; ++i)
        Impl(pFramed)->GetElementAt(i)->SetSize(3, 4);
    pFramed->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    // The left edge is 112 + 0x7FFFFFF0 = 0x80000060, past the largest 32-bit signed value. The
    // context must arrive at the same wrapped number as the window does.
    IRKGuiWnd2 * pFar = Make("far", pFramed, 0x7FFFFFF0, -0x7FFFFFF0, 64, 64, WS_CHILD | WS_VISIBLE);
    auto         Same = [](tagRECT const & a_Left, tagRECT const & a_Right)
    {
        return a_Left.left == a_Right.left && a_Left.top == a_Right.top && a_Left.right == a_Right.right &&
               a_Left.bottom == a_Right.bottom;
    };
    for (IRKGuiWnd2 * pWnd : {pFramed, pFar, m_pWnd})
        for (TSU32 u32Flags : {TSU32(0), TSU32(DCX_WINDOW), TSU32(DCX_PARENTCLIP), TSU32(DCX_WINDOW | DCX_PARENTCLIP)})
        {
            tagRECT Expected;
            if (u32Flags & DCX_WINDOW)
                pWnd->GetWindowRect(Expected);
            else
            {
                // The client rectangle starts at (0, 0) in the window's own coordinates, so it has
                // to be converted before it can be compared with a screen rectangle.
                pWnd->GetClientRect(Expected);
                pWnd->ClientToScreen(Expected);
            }
            tagRECT Parent;
            pWnd->GetParent()->GetWindowRect(Parent);
            // DCX_CACHE is added to every combination, so all twelve contexts come from the pool.
            auto * pDC = static_cast<CRKDC *>(pWnd->GetDCEx(u32Flags | DCX_CACHE));
            ASSERT_NE(pDC, nullptr);
            EXPECT_TRUE(Same(pDC->GetScreenRect(), Expected)) << u32Flags;
            EXPECT_EQ(pDC->IsClipping(), (u32Flags & DCX_PARENTCLIP) != 0) << u32Flags;
            if (u32Flags & DCX_PARENTCLIP)
                EXPECT_TRUE(Same(pDC->GetClipRect(), Parent)) << u32Flags;
            // Releasing here lets the next round receive the same object, so a clip left over from
            // the round before would show up in IsClipping.
            pDC->Release();
        }
}
