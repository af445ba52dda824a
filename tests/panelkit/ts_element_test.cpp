// Elements and the GDI drawing images, drawn on the software surface.

#include <cmath>
#include <vector>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "panelkit/ts_element.h"
#include "panelkit/ts_gdiimage.h"
#include "platform/softgdi/ts_softgdi.h"
#include "ts_recordingdevice.h"

#include <gtest/gtest.h>

namespace
{
    TSU32 Sys(TSI32 a_iIndex)
    {
        return softgdi::ToArgb(g_GetPlatformServices().GetSysColor(a_iIndex));
    }

    // Draws one image (an object of the test's own, never counted) on a
    // surface.
    void DrawOn(SoftSurface & a_Surface, CRKGdiImage & a_Image, tagRECT a_Rect)
    {
        a_Image.Draw(a_Surface.GetHDC(), &a_Rect);
    }
} // namespace

TEST(ElementTest, DefaultElementHasFourOpaqueBlackStatesAndOneFocusSlot)
{
    CRKElement Element;
    EXPECT_EQ(Element.GetStateCount(), 4);
    EXPECT_EQ(Element.GetImageCount(), 1);
    EXPECT_EQ(Element.GetDrawFlags(), 27u);
    EXPECT_EQ(Element.GetTextFormat(), 4u);
    EXPECT_EQ(Element.GetFont(), nullptr);
    SRKGuiElementState State;
    ASSERT_TRUE(Element.GetState(3, &State));
    EXPECT_EQ(State.m_pImage, nullptr);
    EXPECT_EQ(State.m_Color.GetRed(), 0.0f);
    EXPECT_EQ(State.m_Color.GetAlpha(), 1.0f);
    EXPECT_FALSE(Element.GetState(4, &State));
    EXPECT_FALSE(Element.GetState(0, nullptr));
    IRKGuiBitmap2 * pImage = reinterpret_cast<IRKGuiBitmap2 *>(0x1);
    EXPECT_FALSE(Element.GetImage(1, pImage));
    EXPECT_TRUE(Element.GetImage(0, pImage));
    EXPECT_EQ(pImage, nullptr);
    EXPECT_EQ(Element.GetNameA().GetLength(), 0);
}

TEST(ElementTest, StatesKeepTheirTintAsBytesAndCountTheirImages)
{
    CRKElement    Element;
    CTestBitmap * pBitmap = g_RKNewObject<CTestBitmap>();
    pBitmap->AddRef();
    SRKGuiElementState In = {pBitmap, bCFloatAlphaColor(1.0f, 0.5f, 0.0f, 2.0f)};
    EXPECT_TRUE(Element.SetState(2, &In));
    EXPECT_FALSE(Element.SetState(4, &In));
    EXPECT_EQ(pBitmap->GetRefCount(), 2u);
    SRKGuiElementState Out;
    ASSERT_TRUE(Element.GetState(2, &Out));
    EXPECT_EQ(Out.m_pImage, static_cast<IRKGuiBitmap2 *>(pBitmap));
    // Stored as bytes: 0.5 becomes 127, read back as 127 / 255; beyond 1 is 255.
    EXPECT_FLOAT_EQ(Out.m_Color.GetGreen(), 127.0f / 255.0f);
    EXPECT_EQ(Out.m_Color.GetAlpha(), 1.0f);
    EXPECT_EQ(Element.GetStateColour(2), 0xFFFF7F00u);

    {
        CRKElement Copy(Element);
        EXPECT_EQ(pBitmap->GetRefCount(), 3u);
        CRKElement Assigned;
        Assigned = Copy;
        EXPECT_EQ(pBitmap->GetRefCount(), 4u);
        Assigned = std::move(Copy);
        EXPECT_EQ(pBitmap->GetRefCount(), 3u);
    }
    EXPECT_EQ(pBitmap->GetRefCount(), 2u);
    IRKGuiBitmap2 * pNone = nullptr;
    Element.SetImage(0, pNone);
    In.m_pImage = nullptr;
    Element.SetState(2, &In);
    EXPECT_EQ(pBitmap->GetRefCount(), 1u);
    pBitmap->Release();
}

TEST(ElementTest, CopiesAndMovesKeepEveryStateAtAnyCount)
{
    // Counts within the default, beyond it and back: each state keeps its
    // tint and image through a copy (which is its own afterwards), a move
    // (which leaves the source without states) and a shrink.
    CTestBitmap * pBitmap = g_RKNewObject<CTestBitmap>();
    pBitmap->AddRef();
    for (TSI32 iCount : {1, 4, 5, 9})
    {
        CRKElement Element;
        Element.SetStateCount(iCount);
        for (TSI32 i = 0; i < iCount; ++i)
            Element.SetStateColour(i, bCByteAlphaColor(static_cast<TSU8>(i), static_cast<TSU8>(10 * i), 7, 255));
        Element.SetStateImage(iCount - 1, pBitmap);
        EXPECT_EQ(pBitmap->GetRefCount(), 2u) << iCount;
        CRKElement Copy(Element);
        Copy.SetStateColour(0, bCByteAlphaColor(99, 99, 99, 99));
        EXPECT_EQ(Element.GetStateColour(0), bCByteAlphaColor(0, 0, 7, 255).GetColor_ARGB_8888()) << iCount;
        EXPECT_EQ(pBitmap->GetRefCount(), 3u) << iCount;
        CRKElement Moved(std::move(Copy));
        EXPECT_EQ(Copy.GetStateCount(), 0) << iCount;
        EXPECT_EQ(Moved.GetStateCount(), iCount) << iCount;
        EXPECT_EQ(Moved.GetStateColour(0), bCByteAlphaColor(99, 99, 99, 99).GetColor_ARGB_8888()) << iCount;
        for (TSI32 i = 1; i < iCount; ++i)
            EXPECT_EQ(Moved.GetStateColour(i), Element.GetStateColour(i)) << iCount << " " << i;
        EXPECT_EQ(Moved.GetStateImage(iCount - 1), static_cast<IRKGuiBitmap2 *>(pBitmap)) << iCount;
        EXPECT_EQ(pBitmap->GetRefCount(), 3u) << iCount;
        Element = Moved;
        EXPECT_EQ(pBitmap->GetRefCount(), 3u) << iCount;
        EXPECT_EQ(Element.GetStateColour(0), bCByteAlphaColor(99, 99, 99, 99).GetColor_ARGB_8888()) << iCount;
        // Shrunk to one state, then grown: the new states are opaque black.
        Moved.SetStateCount(1);
        EXPECT_EQ(pBitmap->GetRefCount(), iCount > 1 ? 2u : 3u) << iCount;
        Moved.SetStateCount(iCount + 3);
        EXPECT_EQ(Moved.GetStateColour(iCount + 2), 0xFF000000u) << iCount;
        EXPECT_EQ(Moved.GetStateColour(0), bCByteAlphaColor(99, 99, 99, 99).GetColor_ARGB_8888()) << iCount;
    }
    EXPECT_EQ(pBitmap->GetRefCount(), 1u);
    pBitmap->Release();
}

TEST(ElementTest, StateTintsConvertAsTheColourTypesDo)
{
    // Every byte reads back as the colour types turn it into a float, and
    // every float is stored as they turn it into a byte: the in-between
    // values, the ends, beyond them, below zero and NaN.
    CRKElement Element;
    for (TSI32 iByte = 0; iByte < 256; ++iByte)
    {
        TSU8 const             u8Value = static_cast<TSU8>(iByte);
        bCByteAlphaColor const Tint(u8Value, static_cast<TSU8>(255 - iByte), u8Value, static_cast<TSU8>(iByte / 2));
        Element.SetStateColour(1, Tint);
        SRKGuiElementState Out{};
        ASSERT_TRUE(Element.GetState(1, &Out));
        bCFloatAlphaColor const Expected(Tint);
        EXPECT_EQ(Out.m_Color.GetRed(), Expected.GetRed()) << iByte;
        EXPECT_EQ(Out.m_Color.GetGreen(), Expected.GetGreen()) << iByte;
        EXPECT_EQ(Out.m_Color.GetBlue(), Expected.GetBlue()) << iByte;
        EXPECT_EQ(Out.m_Color.GetAlpha(), Expected.GetAlpha()) << iByte;
    }
    std::vector<TSF32> arrParts = {-1.0f, -0.0f, 0.0f, 0.001f, 0.5f, 0.999f, 1.0f, 1.5f, 300.0f, std::nanf("")};
    for (TSI32 iByte = 0; iByte < 256; ++iByte)
    {
        arrParts.push_back(static_cast<TSF32>(iByte) / 255.0f);
        arrParts.push_back(static_cast<TSF32>(iByte / 255.0));
    }
    for (TSF32 const fPart : arrParts)
    {
        bCFloatAlphaColor const  Colour(fPart, 1.0f - fPart, fPart * 0.5f, fPart);
        SRKGuiElementState const In = {nullptr, Colour};
        ASSERT_TRUE(Element.SetState(3, &In));
        EXPECT_EQ(Element.GetStateColour(3), bCByteAlphaColor(Colour).GetColor_ARGB_8888()) << fPart;
    }
}

TEST(ElementTest, FillLookGivesTheScrollBarColourItsHotAndPushedShades)
{
    struct SCase
    {
        TSI32 m_iIndex;
        TSI32 m_aiExpected[4];
    };
    for (SCase const & Case :
         {SCase{COLOR_SCROLLBAR, {COLOR_SCROLLBAR, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW, COLOR_SCROLLBAR}},
          SCase{COLOR_WINDOW, {COLOR_WINDOW, COLOR_WINDOW, COLOR_WINDOW, COLOR_WINDOW}}})
    {
        CRKElement Element;
        SetElementFill(Element, Case.m_iIndex);
        for (TSI32 iState = 0; iState < 4; ++iState)
        {
            auto * pFill = dynamic_cast<CRKGdiFillRect *>(Element.GetStateImage(iState));
            ASSERT_NE(pFill, nullptr);
            EXPECT_EQ(pFill->GetColourIndex(), Case.m_aiExpected[iState]) << iState;
            // The element holds the only reference.
            EXPECT_EQ(pFill->GetRefCount(), 1u);
        }
    }
}

TEST(ElementTest, DefaultLookRoutinesFillTheirSlots)
{
    CRKElement Element;
    Element.SetStateCount(8);
    SetElementCaption(Element);
    auto * pCaption = dynamic_cast<CRKGdiCaption *>(Element.GetStateImage(0));
    ASSERT_NE(pCaption, nullptr);
    EXPECT_EQ(pCaption->GetCaptionFlags(), DC_TEXT | DC_GRADIENT);
    EXPECT_EQ(Element.GetStateImage(1), nullptr);

    SetElementFrameRect(Element, COLOR_ACTIVEBORDER);
    for (TSI32 iState = 0; iState < 8; ++iState)
        EXPECT_EQ(dynamic_cast<CRKGdiFrameRect *>(Element.GetStateImage(iState))->GetColourIndex(), COLOR_ACTIVEBORDER);
    SetElementFocusRect(Element);
    EXPECT_NE(dynamic_cast<CRKGdiFocusRect *>(Element.GetExtraImage(0)), nullptr);
    SetElementColour(Element, bCFloatAlphaColor(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(Element.GetStateColour(7), 0xFF0000FFu);
}

TEST(ElementTest, MarkingAddsHotPushedAndInactiveToFrameControlsOnly)
{
    CRKElement Element;
    SetElementFrameControl(Element, DFC_SCROLL, DFCS_SCROLLUP);
    // State 3 gets a foreign image, which is left alone.
    CTestBitmap * pOther = g_RKNewObject<CTestBitmap>();
    Element.SetStateImage(3, pOther);
    MarkFrameControlStates(Element);
    auto Flags = [&](TSI32 a_iState)
    { return dynamic_cast<CRKGdiFrameControl *>(Element.GetStateImage(a_iState))->GetStateFlags(); };
    EXPECT_EQ(Flags(0), DFCS_SCROLLUP);
    EXPECT_EQ(Flags(1), DFCS_SCROLLUP | DFCS_HOT);
    EXPECT_EQ(Flags(2), DFCS_SCROLLUP | DFCS_PUSHED);
    EXPECT_EQ(Element.GetStateImage(3), static_cast<IRKGuiBitmap2 *>(pOther));
}

TEST(GdiImageTest, ImagesAnswerOnlyTheBitmapInterfaceAndHaveNoName)
{
    CRKGdiImage * pImage = g_RKNewObject<CRKGdiFocusRect>();
    pImage->AddRef();
    void * pOut = nullptr;
    EXPECT_EQ(pImage->QueryInterface(IID_IRKGuiBitmap2, &pOut), RK_S_OK);
    static_cast<IRKGuiBitmap2 *>(pOut)->Release();
    EXPECT_EQ(pImage->QueryInterface(IID_IRKUnknown, &pOut), RK_S_OK);
    static_cast<IRKUnknown *>(pOut)->Release();
    EXPECT_EQ(pImage->QueryInterface(IID_IRKGuiCursor2, &pOut), RK_E_NOINTERFACE);
    EXPECT_EQ(pOut, nullptr);
    EXPECT_TRUE(pImage->GetBitmapNameA().IsEmpty());
    EXPECT_TRUE(pImage->GetBitmapNameW().IsEmpty());
    EXPECT_EQ(pImage->GetRefCount(), 1u);
    pImage->Release();
}

TEST(GdiImageTest, FilledRectangleIsFramedInTheDarkShadow)
{
    SoftSurface    Surface(20, 20, 0xFF000000);
    CRKGdiFillRect Fill(COLOR_WINDOW);
    DrawOn(Surface, Fill, {2, 2, 10, 10});
    EXPECT_EQ(Surface.GetPixel(2, 2), Sys(COLOR_3DDKSHADOW));
    EXPECT_EQ(Surface.GetPixel(9, 5), Sys(COLOR_3DDKSHADOW));
    EXPECT_EQ(Surface.GetPixel(5, 5), Sys(COLOR_WINDOW));
    EXPECT_EQ(Surface.GetPixel(10, 10), 0xFF000000u);

    CRKGdiFrameRect Frame(COLOR_HIGHLIGHT);
    DrawOn(Surface, Frame, {12, 12, 16, 16});
    EXPECT_EQ(Surface.GetPixel(12, 15), Sys(COLOR_HIGHLIGHT));
    EXPECT_EQ(Surface.GetPixel(13, 13), 0xFF000000u);
}

TEST(GdiImageTest, HotFrameControlGetsARedFrameAndAPushedGripAHighlight)
{
    SoftSurface        Surface(40, 20, 0xFF000000);
    CRKGdiFrameControl Hot(DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_HOT);
    DrawOn(Surface, Hot, {0, 0, 16, 16});
    for (tagPOINT P : {tagPOINT{0, 0}, tagPOINT{15, 0}, tagPOINT{0, 15}, tagPOINT{15, 15}, tagPOINT{7, 0}})
        EXPECT_EQ(Surface.GetPixel(P.x, P.y), 0xFFFF0000u) << P.x << "," << P.y;
    EXPECT_EQ(Surface.GetPixel(8, 8), Sys(COLOR_3DFACE));

    CRKGdiFrameControl Grip(DFC_SCROLL, DFCS_SCROLLSIZEGRIP | DFCS_PUSHED);
    DrawOn(Surface, Grip, {20, 0, 36, 16});
    EXPECT_EQ(Surface.GetPixel(20, 0), Sys(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(Surface.GetPixel(35, 8), Sys(COLOR_BTNHIGHLIGHT));

    // Without the flags, neither frame appears.
    SoftSurface        Plain(16, 16, 0xFF000000);
    CRKGdiFrameControl Cold(DFC_BUTTON, DFCS_BUTTONPUSH);
    DrawOn(Plain, Cold, {0, 0, 16, 16});
    EXPECT_NE(Plain.GetPixel(0, 0), 0xFFFF0000u);
}

TEST(GdiImageTest, FocusRectangleInvertsDotsAndUndoesItself)
{
    SoftSurface     Surface(10, 10, 0xFF102030);
    CRKGdiFocusRect Focus;
    DrawOn(Surface, Focus, {1, 1, 9, 9});
    EXPECT_EQ(Surface.GetPixel(1, 1), 0xFFEFDFCFu);
    EXPECT_EQ(Surface.GetPixel(2, 1), 0xFF102030u);
    EXPECT_EQ(Surface.GetPixel(8, 8), 0xFFEFDFCFu);
    EXPECT_EQ(Surface.GetPixel(4, 4), 0xFF102030u);
    DrawOn(Surface, Focus, {1, 1, 9, 9});
    for (TSI32 y = 0; y < 10; ++y)
        for (TSI32 x = 0; x < 10; ++x)
            EXPECT_EQ(Surface.GetPixel(x, y), 0xFF102030u);
}

TEST(GdiImageTest, CaptionShadesFromTheCaptionColourToItsGradient)
{
    SoftSurface   Surface(64, 8);
    CRKGdiCaption Caption(DC_TEXT | DC_GRADIENT);
    DrawOn(Surface, Caption, {0, 0, 64, 8});
    // Without DC_ACTIVE, the inactive colours.
    EXPECT_EQ(Surface.GetPixel(0, 3), Sys(COLOR_INACTIVECAPTION));
    EXPECT_EQ(Surface.GetPixel(63, 3), Sys(COLOR_GRADIENTINACTIVECAPTION));
    CRKGdiCaption Flat(DC_ACTIVE);
    DrawOn(Surface, Flat, {0, 0, 64, 8});
    EXPECT_EQ(Surface.GetPixel(63, 7), Sys(COLOR_ACTIVECAPTION));
}
