// The module's GDI device: interfaces, the default font, metrics and their
// failure, shaping, drawing on the software surface and painting the whole
// module through it.

#include <climits>

#include "bedrock/kernel/ts_wrappers.h"
#include "panelkit/ts_gdidevice.h"
#include "platform/uniscribe/ts_uniscribe.h"
#include "ts_guitestsupport.h"

namespace
{
    // The device with one reference, drawing on a white surface.
    struct SDevice
    {
        SoftSurface    m_Surface{120, 80, 0xFFFFFFFF};
        CRKGdiDevice * m_pDevice = g_RKNewObject<CRKGdiDevice>();

        SDevice()
        {
            m_pDevice->AddRef();
            m_pDevice->SetHDC(m_Surface.GetHDC());
        }
        ~SDevice() { m_pDevice->Release(); }
        CRKGdiDevice * operator->() const { return m_pDevice; }
    };

    LOGFONTW FontOf(TSI32 a_iHeight, std::u16string const & a_strFace = u"Face")
    {
        LOGFONTW Font = {};
        Font.lfHeight = a_iHeight;
        std::copy(a_strFace.begin(), a_strFace.end(), Font.lfFaceName);
        return Font;
    }

    // The metrics the software surface gives a description.
    TEXTMETRICW MetricsOf(LOGFONTW const & a_Font)
    {
        SoftSurface Surface(1, 1);
        HFONT       hFont  = softgdi::CreateFontIndirectW(&a_Font);
        HGDIOBJ     hStock = softgdi::SelectObject(Surface.GetHDC(), hFont);
        TEXTMETRICW Out    = {};
        softgdi::GetTextMetricsW(Surface.GetHDC(), &Out);
        softgdi::SelectObject(Surface.GetHDC(), hStock);
        softgdi::DeleteObject(hFont);
        return Out;
    }

    tagRECT Rect(TSI32 a_iLeft, TSI32 a_iTop, TSI32 a_iRight, TSI32 a_iBottom)
    {
        return {a_iLeft, a_iTop, a_iRight, a_iBottom};
    }
} // namespace

TEST(GdiDeviceTest, AnswersItsOwnInterfaceOnlyAndKeepsTheDefaultFont)
{
    SDevice Device;
    void *  pOut = reinterpret_cast<void *>(1);
    EXPECT_EQ(Device->QueryInterface(IID_IRKGuiDevice2, &pOut), RK_E_NOINTERFACE);
    EXPECT_EQ(pOut, nullptr);
    ASSERT_EQ(Device->QueryInterface(IID_IRKGuiGdiDevice, &pOut), RK_S_OK);
    EXPECT_EQ(pOut, static_cast<IRKGuiGdiDevice *>(Device.m_pDevice));
    Device->Release();
    ASSERT_EQ(Device->QueryInterface(IID_IRKUnknown, &pOut), RK_S_OK);
    Device->Release();

    LOGFONTW const & Font = Device->GetDefaultFont()->GetLogFont();
    EXPECT_EQ(Font.lfHeight, -11);
    EXPECT_EQ(Font.lfWidth, 0);
    EXPECT_EQ(Font.lfWeight, FW_MEDIUM);
    EXPECT_EQ(Font.lfCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(Font.lfOutPrecision, OUT_TT_PRECIS);
    EXPECT_EQ(Font.lfClipPrecision, CLIP_DEFAULT_PRECIS);
    EXPECT_EQ(Font.lfQuality, CLEARTYPE_QUALITY);
    EXPECT_EQ(Font.lfPitchAndFamily, DEFAULT_PITCH);
    EXPECT_TRUE(const_cast<CRKGdiFont *>(Device->GetDefaultFont())->GetFontNameW() == bCUnicodeString(u"Tahoma"));
    // The default font is not one of the cached fonts.
    EXPECT_EQ(Device->GetFontCache().GetCount(), 0);
    // What it does not make it answers with null.
    EXPECT_EQ(Device->LoadFontA("x", nullptr), nullptr);
    EXPECT_EQ(Device->LoadFontW(u"x", nullptr), nullptr);
    EXPECT_EQ(Device->CreateBitmap(4, 4, 0), nullptr);
    EXPECT_EQ(Device->LoadImageListA("x", nullptr), nullptr);
    EXPECT_EQ(Device->LoadImageListW(u"x", nullptr), nullptr);
    EXPECT_TRUE(Device->BeginFrame());
}

TEST(GdiDeviceTest, FontHeightAndCharacterWidth)
{
    SDevice Device;
    struct SCase
    {
        TSI32 m_iHeight;
        TSU32 m_u32Flags;
        TSI64 m_iBase; // the answer without internal leading
    };
    // A positive height counts as points at 96 dots per inch: 12 gives 16.
    for (SCase Case : {SCase{12, 0, 16}, SCase{12, 1, 16}, SCase{-20, 0, 20}, SCase{-20, 1, 20}, SCase{0, 0, 0},
                       SCase{INT_MIN, 1, INT_MAX}, SCase{INT_MIN, 0, INT_MAX}})
    {
        LOGFONTW      Font      = FontOf(Case.m_iHeight);
        IRKGuiFont2 * pFont     = Device->CreateFontW(Font);
        TSI64         iExpected = Case.m_u32Flags & 1
                                      ? Case.m_iBase
                                      : std::min<TSI64>(Case.m_iBase + MetricsOf(Font).tmInternalLeading, INT_MAX);
        EXPECT_EQ(Device->CalcFontHeight(pFont, Case.m_u32Flags), iExpected) << Case.m_iHeight;
        pFont->Release();
    }
    // Null is the default font: 11 pixels plus its leading.
    EXPECT_EQ(Device->CalcFontHeight(nullptr, 0), 11 + MetricsOf(CRKGdiDevice::DefaultFontRecord()).tmInternalLeading);

    // One width for every character: the average.
    IRKGuiFont2 * pFont  = Device->CreateFontW(FontOf(-18));
    TSI32         iWidth = MetricsOf(FontOf(-18)).tmAveCharWidth;
    for (TSU32 u32Character : {TSU32{'a'}, TSU32{'W'}, 0x4E00u, 0u})
        EXPECT_EQ(Device->CalcCharWidth(pFont, u32Character), iWidth);
    // A font of another device gives nothing, nor does a missing context.
    CTestFont * pForeign = g_RKNewObject<CTestFont>();
    pForeign->AddRef();
    EXPECT_EQ(Device->CalcFontHeight(pForeign, 0), 0);
    EXPECT_EQ(Device->CalcCharWidth(pForeign, 'a'), 0);
    Device->SetHDC(nullptr);
    EXPECT_EQ(Device->CalcFontHeight(pFont, 1), 0);
    EXPECT_EQ(Device->CalcCharWidth(pFont, 'a'), 0);
    pForeign->Release();
    pFont->Release();
}

TEST(GdiDeviceTest, UnreadableMetricsAnswerZeroAndAreLoggedOnce)
{
    std::vector<std::string> arrLines;
    bSDebugOutputSink        Old =
        g_SetDebugOutputSink({[](void * a_pContext, char const * a_pcText)
                              { static_cast<std::vector<std::string> *>(a_pContext)->push_back(a_pcText); },
                              &arrLines});
    {
        SDevice Device;
        HDC     hGone = nullptr;
        {
            SoftSurface Temporary(2, 2);
            hGone = Temporary.GetHDC();
        }
        Device->SetHDC(hGone);
        for (TSI32 i = 0; i < 3; ++i)
        {
            EXPECT_EQ(Device->CalcFontHeight(nullptr, 0), 0);
            EXPECT_EQ(Device->CalcCharWidth(nullptr, 'a'), 0);
        }
        tagRECT Target = Rect(0, 0, 10, 10);
        Device->DrawTextW(nullptr, u"abc", -1, &Target, 0xFF000000, 0, 0);
        EXPECT_EQ(Device->CalcTextRectW(nullptr, u"abc", -1, &Target, 0, 0), 0);
    }
    g_SetDebugOutputSink(Old);
    ASSERT_EQ(arrLines.size(), 1u);
    EXPECT_NE(arrLines[0].find("text metrics"), std::string::npos);
}

TEST(GdiDeviceTest, AnalysisCountsTheTerminatorAndMapsCarets)
{
    SDevice Device;
    void *  pEmpty = Device->Analyze(nullptr, u"");
    ASSERT_NE(pEmpty, nullptr);
    EXPECT_EQ(uniscribe::GetLastAnalyseRequest().m_iString, 1);
    EXPECT_EQ(uniscribe::GetLastAnalyseRequest().m_iGlyphs, 16);
    EXPECT_EQ(uniscribe::GetLastAnalyseRequest().m_iCharset, -1);
    EXPECT_EQ(uniscribe::GetLastAnalyseRequest().m_u32Flags, SSA_GLYPHS | SSA_FALLBACK | SSA_BREAK | SSA_LINK);
    Device->FreeAnalysis(pEmpty);

    IRKGuiFont2 * pFont     = Device->CreateFontW(FontOf(-18));
    TSI32         iAdvance  = Device->CalcCharWidth(pFont, 'a');
    void *        pAnalysis = Device->Analyze(pFont, u"abcd");
    ASSERT_NE(pAnalysis, nullptr);
    EXPECT_EQ(uniscribe::GetLastAnalyseRequest().m_iString, 5);
    EXPECT_EQ(uniscribe::GetLastAnalyseRequest().m_iGlyphs, 4 * 3 / 2 + 16);
    EXPECT_EQ(Device->CaretToPixel(3, pAnalysis), 3 * iAdvance);
    EXPECT_EQ(Device->PixelToCaret(2 * iAdvance + 1, pAnalysis), 2);
    EXPECT_EQ(Device->PixelToCaret(100 * iAdvance, pAnalysis), 5);
    Device->FreeAnalysis(pAnalysis);
    // Nothing to shape, or nothing shaped: null and 0.
    EXPECT_EQ(Device->Analyze(pFont, nullptr), nullptr);
    EXPECT_EQ(Device->CaretToPixel(1, nullptr), 0);
    EXPECT_EQ(Device->PixelToCaret(10, nullptr), 0);
    Device->FreeAnalysis(nullptr);
    Device->SetHDC(nullptr);
    EXPECT_EQ(Device->Analyze(pFont, u"ab"), nullptr);
    pFont->Release();
}

TEST(GdiDeviceTest, DrawsOnTheSurface)
{
    SDevice       Device;
    SoftSurface & Surface = Device.m_Surface;
    TSU32 const   Dark    = softgdi::ToArgb(g_GetPlatformServices().GetSysColor(COLOR_3DDKSHADOW));
    // A frame one pixel wide in the colour, alpha dropped.
    Device->DrawRect(bCRect(2, 2, 12, 8), 0x4000FF00);
    EXPECT_EQ(Surface.GetPixel(2, 2), 0xFF00FF00u);
    EXPECT_EQ(Surface.GetPixel(11, 7), 0xFF00FF00u);
    EXPECT_EQ(Surface.GetPixel(5, 5), 0xFFFFFFFFu);

    // Any bitmap gets the dark frame; a bitmap of another device nothing
    // more.
    CTestBitmap * pForeign = g_RKNewObject<CTestBitmap>();
    pForeign->AddRef();
    Device->DrawImage(pForeign, bCRect(20, 2, 30, 12), RK_UNTINTED, RK_DEFAULT_DRAW_FLAGS);
    EXPECT_EQ(Surface.GetPixel(20, 2), Dark);
    EXPECT_EQ(Surface.GetPixel(25, 6), 0xFFFFFFFFu);
    pForeign->Release();

    // A loaded bitmap is stretched into the rectangle.
    HINSTANCE          hModule = reinterpret_cast<HINSTANCE>(0x6B000001);
    std::vector<TSU32> arrPixels(8 * 4, 0xFFFF0000);
    for (TSI32 iX = 4; iX < 8; ++iX)
        for (TSI32 iY = 0; iY < 4; ++iY)
            arrPixels[static_cast<std::size_t>(iY * 8 + iX)] = 0xFF0000FF;
    // A module's resources are there for the whole process: registered once.
    static bool const s_bRegistered = softgdi::RegisterBitmapResource(hModule, u"Strip", 8, 4, arrPixels.data());
    ASSERT_TRUE(s_bRegistered);
    IRKGuiBitmap2 * pBitmap = Device->LoadBitmapW(u"strip", hModule);
    ASSERT_NE(pBitmap, nullptr);
    Device->DrawImage(pBitmap, bCRect(40, 2, 56, 10), RK_UNTINTED, RK_DEFAULT_DRAW_FLAGS);
    EXPECT_EQ(Surface.GetPixel(41, 3), 0xFFFF0000u);
    EXPECT_EQ(Surface.GetPixel(55, 9), 0xFF0000FFu);

    // An image-list image: its cell, centred at its natural size with 0x200.
    IRKGuiImageList2 * pList = Device->CreateImageList(4, 4, pBitmap);
    Device->DrawImage(pList, 1, bCRect(60, 0, 80, 20), RK_UNTINTED, 0x200);
    EXPECT_EQ(Surface.GetPixel(68, 8), 0xFF0000FFu);
    EXPECT_EQ(Surface.GetPixel(71, 11), 0xFF0000FFu);
    EXPECT_EQ(Surface.GetPixel(67, 8), 0xFFFFFFFFu);
    EXPECT_EQ(Surface.GetPixel(72, 11), 0xFFFFFFFFu);
    Device->DrawImage(pList, 0, bCRect(60, 30, 68, 38), RK_UNTINTED, 0);
    EXPECT_EQ(Surface.GetPixel(67, 37), 0xFFFF0000u);
    Device->DrawImage(pList, 7, bCRect(60, 40, 68, 48), RK_UNTINTED, 0);
    EXPECT_EQ(Surface.GetPixel(61, 41), 0xFFFFFFFFu);
    pList->Release();
    pBitmap->Release();

    // The arrow cursor, centred on the point at the system cursor size.
    IRKGuiCursor2 * pArrow = Device->LoadCursorW(reinterpret_cast<TSWChar const *>(IDC_ARROW), nullptr);
    ASSERT_NE(pArrow, nullptr);
    Device->DrawImage(pArrow, bCPoint(100, 50), RK_UNTINTED, RK_DEFAULT_DRAW_FLAGS);
    TSI32 iHalf = g_GetPlatformServices().GetSystemMetrics(SM_CXCURSOR) / 2;
    EXPECT_EQ(Surface.GetPixel(100 - iHalf, 50 - iHalf), 0xFF000000u); // the tip
    pArrow->Release();
}

TEST(GdiDeviceTest, TextIsDrawnInTheColourAndTheContextKeepsItsFont)
{
    SDevice       Device;
    HDC           hDC      = Device.m_Surface.GetHDC();
    LOGFONTW      Own      = FontOf(-9);
    HFONT         hOwn     = softgdi::CreateFontIndirectW(&Own);
    HGDIOBJ       hStock   = softgdi::SelectObject(hDC, hOwn);
    IRKGuiFont2 * pFont    = Device->CreateFontW(FontOf(-18));
    tagRECT       Target   = Rect(0, 0, 120, 40);
    TSI32         iAdvance = Device->CalcCharWidth(pFont, 'a');

    Device->DrawTextW(pFont, u"HI", -1, &Target, 0x800000FF, DT_SINGLELINE, 0);
    bool bBlue = false;
    for (TSI32 iY = 0; iY < 40; ++iY)
        for (TSI32 iX = 0; iX < 2 * iAdvance; ++iX)
            bBlue |= Device.m_Surface.GetPixel(iX, iY) == 0xFF0000FFu;
    EXPECT_TRUE(bBlue);
    // Text goes on a transparent background.
    EXPECT_EQ(Device.m_Surface.GetPixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(softgdi::GetBkMode(hDC), TRANSPARENT);

    // Measuring in the font widens the rectangle to the text.
    tagRECT Measured = Rect(5, 5, 5, 5);
    EXPECT_EQ(Device->CalcTextRectW(pFont, u"abc", -1, &Measured, DT_SINGLELINE | DT_MODIFYSTRING, 0),
              MetricsOf(FontOf(-18)).tmHeight);
    EXPECT_EQ(Measured.right - Measured.left, 3 * iAdvance);
    tagRECT MeasuredA = Rect(5, 5, 5, 5);
    Device->CalcTextRectA(pFont, "abc", 2, &MeasuredA, DT_SINGLELINE, 0);
    EXPECT_EQ(MeasuredA.right - MeasuredA.left, 2 * iAdvance);

    // The context's own font is selected again afterwards.
    EXPECT_EQ(softgdi::SelectObject(hDC, hStock), hOwn);
    softgdi::DeleteObject(hOwn);
    pFont->Release();
}

TEST(GdiDeviceTest, ModalStepRunsTheHostsPump)
{
    PlatformServices   Services;
    PlatformServices * pOld   = g_SetPlatformServices(&Services);
    TSI32              iSteps = 0;
    Services.SetMessagePump([](void * a_pUser) { ++*static_cast<TSI32 *>(a_pUser); }, &iSteps);
    {
        SDevice Device;
        Device->DoModal();
        Device->DoModal();
    }
    EXPECT_EQ(iSteps, 2);
    g_SetPlatformServices(pOld);
}

// The whole module painted through the GDI device onto a surface.
class GdiPaintingTest : public CGuiTest
{
};

TEST_F(GdiPaintingTest, TheModuleDrawsRealPixelsThroughTheGdiDevice)
{
    IRKGuiGdiDevice * pGdi = nullptr;
    ASSERT_TRUE(m_pModule->CreateGdiDevice(IID_IRKGuiGdiDevice, &pGdi));
    SoftSurface Screen(400, 300);
    pGdi->SetHDC(Screen.GetHDC());
    m_pModule->SetDevice(pGdi);
    Desktop()->MoveWindow(0, 0, 400, 300);
    m_pModule->LoadDefaultLooks(1);
    IRKGuiWnd2 * pFrame =
        Make("Title", nullptr, 50, 40, 200, 120, WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_VSCROLL, 0, false, u"Frame");
    ASSERT_NE(pFrame, nullptr);
    ASSERT_TRUE(m_pModule->Draw(nullptr));

    PlatformServices & S = g_GetPlatformServices();
    // The desktop's colour around the frame, the window colour inside it.
    EXPECT_EQ(Screen.GetPixel(10, 10), softgdi::ToArgb(S.GetSysColor(COLOR_BACKGROUND)));
    tagRECT Client;
    pFrame->GetClientRect(Client);
    pFrame->ClientToScreen(Client);
    EXPECT_EQ(Screen.GetPixel(Client.left + 20, Client.top + 20), softgdi::ToArgb(S.GetSysColor(COLOR_WINDOW)));
    // The title bar's image draws no DC_ACTIVE: it shades between the two
    // inactive caption greys.
    TSU32 u32Bar = Screen.GetPixel(50 + 150, 40 + 3 + 1);
    TSU8  u8Red  = static_cast<TSU8>(u32Bar >> 16);
    EXPECT_EQ(u32Bar, 0xFF000000u | (u8Red << 16) | (u8Red << 8) | u8Red);
    EXPECT_GT(u8Red, GetRValue(S.GetSysColor(COLOR_INACTIVECAPTION)));
    EXPECT_LT(u8Red, GetRValue(S.GetSysColor(COLOR_GRADIENTINACTIVECAPTION)));
    // The title text is drawn in the title bar: dark pixels behind the
    // system-menu button.
    TSI32 iInk = 0;
    for (TSI32 iY = 43; iY < 43 + 19; ++iY)
        for (TSI32 iX = 50 + 3 + 18; iX < 50 + 3 + 18 + 40; ++iX)
            iInk += Screen.GetPixel(iX, iY) == 0xFF000000u ? 1 : 0;
    EXPECT_GT(iInk, 10);
    // The vertical bar's arrows sit at the client area's right edge.
    EXPECT_NE(Screen.GetPixel(Client.right + 8, Client.top + 8), softgdi::ToArgb(S.GetSysColor(COLOR_WINDOW)));

    m_pModule->SetDevice(m_pDevice);
    pGdi->Release();
}
