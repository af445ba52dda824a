/*
 * Turns drawing, text and resource requests into GDI calls on one device context, m_hDC, which is
 * null until SetHDC is called. Text drawing, measuring and shaping all go through WithFont, so the
 * context gets its earlier font back after each call. Caret queries work in a sequence: Analyze
 * gives an analysis, CaretToPixel and PixelToCaret read it, and FreeAnalysis ends it. The 8-bit
 * forms of the font, bitmap and cursor requests widen their argument and join the UTF-16 forms, so
 * both reach the same cache. Image lists are built anew for each request.
 */
#include "panelkit/ts_gdidevice.h"

#include <climits>
#include <cstring>
#include <string>

#include "bedrock/math/ts_point.h"
#include "bedrock/math/ts_rect.h"
#include "corekit/ts_rkthread.h"
#include "platform/softgdi/ts_platformservices.h"
#include "platform/uniscribe/ts_uniscribe.h"

namespace
{
    // The argument holds red in bits 16-23 and blue in the low byte, while a COLORREF has them the
    // other way round. 0xFF112233 gives red 0x11, green 0x22 and blue 0x33, stored as 0x00332211.
    // The top byte is dropped, so alpha has no effect on what is drawn.
    COLORREF ToColorRef(TSU32 a_u32Argb)
    {
        return RGB(static_cast<TSU8>(a_u32Argb >> 16), static_cast<TSU8>(a_u32Argb >> 8), static_cast<TSU8>(a_u32Argb));
    }

    tagRECT ToRect(bCRect const & a_Rect)
    {
        return a_Rect;
    }

    // 8-bit text widened byte for byte.
    std::u16string Widen(char const * a_pcText)
    {
        // The cast to unsigned char keeps bytes from 0x80 up from being sign-extended where char
        // is signed: 0xE9 becomes 0x00E9, not 0xFFE9.
        std::u16string strText;
        for (; *a_pcText; ++a_pcText)
            strText.push_back(static_cast<unsigned char>(*a_pcText));
        return strText;
    }

    // A name argument widened, or a numeric identifier passed on as it is.
    template <class F> auto WithWideName(char const * a_pcName, F a_Call)
    {
        // A numeric identifier is a small number carried in the pointer itself, so it must be
        // passed on before Widen would read through it as text.
        if (g_RKIsResourceId(a_pcName))
            return a_Call(reinterpret_cast<TSWChar const *>(a_pcName));
        // The widened copy lives only until this function returns, so the pointer handed to the
        // call is good for that call alone.
        std::u16string strName = Widen(a_pcName);
        return a_Call(strName.c_str());
    }
} // namespace

LOGFONTW CRKGdiDevice::DefaultFontRecord()
{
    // Clearing the record first also ends the face name: the copy below writes the six letters of
    // the name and no terminator.
    LOGFONTW Font            = {};
    Font.lfHeight            = -11;
    Font.lfWeight            = FW_MEDIUM;
    Font.lfCharSet           = DEFAULT_CHARSET;
    Font.lfOutPrecision      = OUT_TT_PRECIS;
    Font.lfClipPrecision     = CLIP_DEFAULT_PRECIS;
    Font.lfQuality           = CLEARTYPE_QUALITY;
    Font.lfPitchAndFamily    = DEFAULT_PITCH;
    std::u16string_view Face = u"Tahoma";
    std::copy(Face.begin(), Face.end(), Font.lfFaceName);
    return Font;
}

CRKGdiDevice::CRKGdiDevice() : m_hDC(nullptr), m_pDefaultFont(nullptr), m_bMetricsFailureLogged(false)
{
    // The default font is made directly, outside the font cache. The reference taken here is the
    // device's own and is given back in the destructor.
    m_pDefaultFont = g_RKNewObject<CRKGdiFont>(DefaultFontRecord());
    m_pDefaultFont->AddRef();
}

CRKGdiDevice::~CRKGdiDevice()
{
    // Objects that callers still hold live on, uncached.
    m_BitmapCache.Clear();
    m_FontCache.Clear();
    // The member is emptied before the release, so the device no longer points at the font while
    // it may be going away.
    if (CRKGdiFont * pFont = std::exchange(m_pDefaultFont, nullptr))
        pFont->Release();
    // The host owns the context.
    m_hDC = nullptr;
}

TSU32 CRKGdiDevice::QueryInterface(RKGUID const & a_ID, void ** a_ppOut)
{
    // The cast picks the interface base of a class with two bases, whose address can differ from
    // that of the object. A null output pointer is left to the base class to answer.
    if (a_ppOut && a_ID == IID_IRKGuiGdiDevice)
        return g_RKAnswerInterface(static_cast<IRKGuiGdiDevice *>(this), a_ppOut);
    return CRKUnknown::QueryInterface(a_ID, a_ppOut);
}

// ---------------------------------------------------------------------------
// Frames and the modal step
// ---------------------------------------------------------------------------

void CRKGdiDevice::SetFocusPos(TSI32, TSI32) {}

void CRKGdiDevice::DoModal()
{
    g_GetPlatformServices().PumpMessage();
}

// Drawing goes straight to the context, so there is nothing to prepare here or to present in
// EndFrame, and a frame is never refused.
bool CRKGdiDevice::BeginFrame()
{
    return true;
}

void CRKGdiDevice::EndFrame() {}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

void CRKGdiDevice::DrawRect(bCRect const & a_Rect, TSU32 a_u32Colour)
{
    // Only the outline is drawn; the inside of the rectangle keeps its pixels. The brush is made
    // for this one call and must be deleted here, or each call would leak a GDI object.
    tagRECT Rect   = ToRect(a_Rect);
    HBRUSH  hBrush = softgdi::CreateSolidBrush(ToColorRef(a_u32Colour));
    softgdi::FrameRect(m_hDC, &Rect, hBrush);
    softgdi::DeleteObject(hBrush);
}

void CRKGdiDevice::DrawImage(IRKGuiImageList2 * a_pList, TSI32 a_iIndex, bCRect const & a_Rect, TSU32, TSU32 a_u32Flags)
{
    // A null list or one of another implementation draws nothing, since the bitmap and the image
    // rectangles are read through the GDI class.
    auto * pList = dynamic_cast<CRKGdiImageList *>(a_pList);
    if (!pList)
        return;
    tagRECT Target = ToRect(a_Rect);
    if (a_u32Flags & 0x200)
    {
        // A box of the image's size centred in the rectangle.
        bCPoint Size  = pList->GetIconSize();
        // The sums are done in 64 bits because the width of an extreme rectangle, or an edge plus
        // an offset, can exceed 32 bits; Cut brings the results back into range. For edges 10 and
        // 50 and an image 16 wide, the width is 40, left is 10 + 24 / 2 = 22 and right is 10 + 56
        // / 2 = 38. An image larger than the rectangle sticks out on both sides.
        TSI64   iLeft = Target.left, iTop = Target.top;
        TSI64   iWidth  = static_cast<TSI64>(Target.right) - Target.left;
        TSI64   iHeight = static_cast<TSI64>(Target.bottom) - Target.top;
        auto    Cut = [](TSI64 a_iValue) { return static_cast<TSI32>(std::clamp<TSI64>(a_iValue, INT_MIN, INT_MAX)); };
        Target      = {Cut(iLeft + (iWidth - Size.GetX()) / 2), Cut(iTop + (iHeight - Size.GetY()) / 2),
                       Cut(iLeft + (iWidth + Size.GetX()) / 2), Cut(iTop + (iHeight + Size.GetY()) / 2)};
    }
    // Source has no value until GetImageRect fills it, so it is used only after that call has
    // accepted the index. Without the flag above, Target is still the full rectangle given.
    tagRECT Source;
    if (pList->GetBitmap() && pList->GetImageRect(a_iIndex, Source))
        pList->GetBitmap()->DrawPart(m_hDC, &Source, &Target);
}

void CRKGdiDevice::DrawImage(IRKGuiCursor2 * a_pCursor, bCPoint const & a_Point, TSU32, TSU32)
{
    if (auto * pCursor = dynamic_cast<CRKGdiCursor *>(a_pCursor))
        pCursor->Draw(m_hDC, a_Point.GetX(), a_Point.GetY());
}

void CRKGdiDevice::DrawImage(IRKGuiBitmap2 * a_pBitmap, bCRect const & a_Rect, TSU32, TSU32)
{
    tagRECT Rect = ToRect(a_Rect);
    // The outline comes first so that the image paints over it. It is drawn even when the bitmap
    // is null or of another kind, and then it is all that shows. The brush is a system one and
    // must not be deleted.
    softgdi::FrameRect(m_hDC, &Rect, softgdi::GetSysColorBrush(COLOR_3DDKSHADOW));
    if (auto * pImage = dynamic_cast<CRKGdiImage *>(a_pBitmap))
        pImage->Draw(m_hDC, &Rect);
}

CRKGdiFont * CRKGdiDevice::GdiFont(IRKGuiFont2 * a_pFont) const
{
    return a_pFont ? dynamic_cast<CRKGdiFont *>(a_pFont) : m_pDefaultFont;
}

template <class F> auto CRKGdiDevice::WithFont(IRKGuiFont2 * a_pFont, F a_Call)
{
    CRKGdiFont * pFont = GdiFont(a_pFont);
    // hOld stays null when there is no usable font. The call then runs with whatever font the
    // context already has, and nothing is selected back.
    HGDIOBJ      hOld  = pFont && pFont->GetHFONT() ? softgdi::SelectObject(m_hDC, pFont->GetHFONT()) : nullptr;
    // The destructor runs after the call's result has been formed, and on every way out of it.
    // Putting the old font back also matters for lifetime: GDI does not properly delete a font
    // that is still selected into a context.
    struct SRestore
    {
        HDC     m_hDC;
        HGDIOBJ m_hOld;
        ~SRestore()
        {
            if (m_hOld)
                softgdi::SelectObject(m_hDC, m_hOld);
        }
    } Restore{m_hDC, hOld};
    return a_Call();
}

template <class TChar>
void CRKGdiDevice::DrawTextIn(IRKGuiFont2 * a_pFont, TChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect,
                              TSU32 a_u32Colour, TSU32 a_u32Format)
{
    // Only the font is put back afterwards; the background mode, alignment and text colour set
    // here stay in the context.
    WithFont(a_pFont,
             [&]
             {
                 softgdi::SetBkMode(m_hDC, TRANSPARENT);
                 // DrawText expects left and top alignment without updating the current position.
                 // All three flags are zero, so this one value sets them together.
                 softgdi::SetTextAlign(m_hDC, TA_LEFT);
                 softgdi::SetTextColor(m_hDC, ToColorRef(a_u32Colour));
                 // The choice is made at compile time because the branch not taken would not
                 // compile: neither function accepts the other's character type.
                 if constexpr (sizeof(TChar) == 1)
                     return softgdi::DrawTextA(m_hDC, a_pText, a_iLength, a_pRect, a_u32Format);
                 else
                     return softgdi::DrawTextW(m_hDC, a_pText, a_iLength, a_pRect, a_u32Format);
             });
}

// The second colour and the last argument are ignored, so this overload and the shorter one draw
// the same text.
void CRKGdiDevice::DrawTextA(IRKGuiFont2 * a_pFont, char const * a_pcText, TSI32 a_iLength, tagRECT * a_pRect,
                             TSU32 a_u32Colour, TSU32, TSU32 a_u32Format, TSU32)
{
    DrawTextIn(a_pFont, a_pcText, a_iLength, a_pRect, a_u32Colour, a_u32Format);
}

void CRKGdiDevice::DrawTextA(IRKGuiFont2 * a_pFont, char const * a_pcText, TSI32 a_iLength, tagRECT * a_pRect,
                             TSU32 a_u32Colour, TSU32 a_u32Format, TSU32)
{
    DrawTextIn(a_pFont, a_pcText, a_iLength, a_pRect, a_u32Colour, a_u32Format);
}

void CRKGdiDevice::DrawTextW(IRKGuiFont2 * a_pFont, TSWChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect,
                             TSU32 a_u32Colour, TSU32, TSU32 a_u32Format, TSU32)
{
    DrawTextIn(a_pFont, a_pText, a_iLength, a_pRect, a_u32Colour, a_u32Format);
}

void CRKGdiDevice::DrawTextW(IRKGuiFont2 * a_pFont, TSWChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect,
                             TSU32 a_u32Colour, TSU32 a_u32Format, TSU32)
{
    DrawTextIn(a_pFont, a_pText, a_iLength, a_pRect, a_u32Colour, a_u32Format);
}

TSI32 CRKGdiDevice::CalcTextRectA(IRKGuiFont2 * a_pFont, char const * a_pcText, TSI32 a_iLength, tagRECT * a_pRect,
                                  TSU32 a_u32Format, TSU32)
{
    return WithFont(a_pFont,
                    [&]
                    {
                        // DT_CALCRECT measures into the caller's rectangle and returns the text
                        // height without drawing. DT_MODIFYSTRING is taken out because it would
                        // allow the call to write a shortened text back into the caller's constant
                        // string.
                        return softgdi::DrawTextExA(m_hDC, a_pcText, a_iLength, a_pRect,
                                                    (a_u32Format & ~DT_MODIFYSTRING) | DT_CALCRECT, nullptr);
                    });
}

TSI32 CRKGdiDevice::CalcTextRectW(IRKGuiFont2 * a_pFont, TSWChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect,
                                  TSU32 a_u32Format, TSU32)
{
    return WithFont(a_pFont,
                    [&]
                    {
                        return softgdi::DrawTextExW(m_hDC, a_pText, a_iLength, a_pRect,
                                                    (a_u32Format & ~DT_MODIFYSTRING) | DT_CALCRECT, nullptr);
                    });
}

// ---------------------------------------------------------------------------
// Metrics and shaping
// ---------------------------------------------------------------------------

bool CRKGdiDevice::TextMetrics(CRKGdiFont * a_pFont, TEXTMETRICW & a_Out)
{
    // On failure the callers answer 0 and do not use a_Out. The log flag is never reset, so a
    // device that recovers and fails again stays silent.
    bool bRead = WithFont(a_pFont, [&] { return softgdi::GetTextMetricsW(m_hDC, &a_Out); });
    if (!bRead && !m_bMetricsFailureLogged)
    {
        // Painting asks for metrics every frame: one line is enough.
        m_bMetricsFailureLogged = true;
        g_RKTraceF("Panelkit: the GDI device cannot read text metrics from its device context %p; text "
                   "measures 0 until it can\n",
                   static_cast<void *>(m_hDC));
    }
    return bRead;
}

TSI32 CRKGdiDevice::CalcFontHeight(IRKGuiFont2 * a_pFont, TSU32 a_u32Flags)
{
    CRKGdiFont * pFont = GdiFont(a_pFont);
    if (!m_hDC || !pFont)
        return 0;
    // Held in 64 bits so that negating the lowest 32-bit value cannot overflow; the result is then
    // cut to INT_MAX. A height of -11 gives 11, and a height of 8 on a 96 dpi context gives 8 * 96
    // / 72, rounded to 11.
    TSI64 iHeight = pFont->GetLogFont().lfHeight;
    // A negative height is in pixels; a positive one is taken as points.
    TSI64 iBase = iHeight < 0
                      ? -iHeight
                      : softgdi::MulDiv(static_cast<TSI32>(iHeight), softgdi::GetDeviceCaps(m_hDC, LOGPIXELSY), 72);
    iBase       = std::min<TSI64>(iBase, INT_MAX);
    // Bit 0 asks for the height without the internal leading, which needs no metrics. Otherwise
    // the leading is added: a base of 11 with a leading of 2 gives 13. If the metrics cannot be
    // read the answer is 0, not the base alone.
    if (a_u32Flags & 1)
        return static_cast<TSI32>(iBase);
    TEXTMETRICW Metrics = {};
    if (!TextMetrics(pFont, Metrics))
        return 0;
    return static_cast<TSI32>(std::min<TSI64>(iBase + Metrics.tmInternalLeading, INT_MAX));
}

// The answer is the font's average character width. The character argument is ignored, so a narrow
// and a wide letter measure the same.
TSI32 CRKGdiDevice::CalcCharWidth(IRKGuiFont2 * a_pFont, TSU32)
{
    CRKGdiFont * pFont = GdiFont(a_pFont);
    if (!m_hDC || !pFont)
        return 0;
    TEXTMETRICW Metrics = {};
    return TextMetrics(pFont, Metrics) ? Metrics.tmAveCharWidth : 0;
}

// The result is an opaque handle for the caret functions, and the caller must end it with
// FreeAnalysis. Null means there was no text, the text was too long or the analysis failed.
void * CRKGdiDevice::Analyze(IRKGuiFont2 * a_pFont, TSWChar const * a_pText)
{
    if (!a_pText)
        return nullptr;
    TSI64 iLength = static_cast<TSI64>(std::char_traits<char16_t>::length(a_pText));
    // With the terminating zero, and room for 1.5 glyphs a character.
    TSI64 iCount  = iLength + 1;
    // Ten characters give a count of 11 and room for 10 * 3 / 2 + 16 = 31 glyphs. The glyph number
    // is always the larger of the two, so the one check below covers both casts to 32 bits.
    // Counting the terminator gives the caret place after the last character an index of its own.
    TSI64 iGlyphs = iLength * 3 / 2 + 16;
    if (iGlyphs > INT_MAX)
        return nullptr;
    SCRIPT_CONTROL Control = {};
    SCRIPT_STATE   State   = {};
    ScriptApplyDigitSubstitution(nullptr, &Control, &State);
    SCRIPT_STRING_ANALYSIS Analysis = nullptr;
    HRESULT                hResult =
        WithFont(a_pFont,
                 [&]
                 {
                     // The -1 in place of a character set tells Uniscribe that the text is UTF-16.
                     // The font is needed only during this call; WithFont has put the old one back
                     // before the result is looked at.
                     return ScriptStringAnalyse(m_hDC, a_pText, static_cast<TSI32>(iCount), static_cast<TSI32>(iGlyphs),
                                                -1, SSA_GLYPHS | SSA_FALLBACK | SSA_BREAK | SSA_LINK, 0, &Control,
                                                &State, nullptr, nullptr, nullptr, &Analysis);
                 });
    return hResult == S_OK ? Analysis : nullptr;
}

void CRKGdiDevice::FreeAnalysis(void * a_pAnalysis)
{
    // ScriptStringFree clears the pointer it is given, which here is the parameter's own copy. The
    // caller's handle keeps its old value and must not be used again.
    if (a_pAnalysis)
        ScriptStringFree(&a_pAnalysis);
}

TSI32 CRKGdiDevice::CaretToPixel(TSI32 a_iCaret, void * a_pAnalysis)
{
    TSI32 iX = 0;
    // False asks for the leading edge of the character at the caret index. Without an analysis the
    // answer is 0.
    if (a_pAnalysis)
        ScriptStringCPtoX(a_pAnalysis, a_iCaret, false, &iX);
    return iX;
}

TSI32 CRKGdiDevice::PixelToCaret(TSI32 a_iX, void * a_pAnalysis)
{
    TSI32 iCaret = 0, iTrailing = 0;
    // iTrailing tells which part of the character was hit, but it is not passed on: the answer is
    // the index of the character itself.
    if (a_pAnalysis)
        ScriptStringXtoCP(a_pAnalysis, a_iX, &iCaret, &iTrailing);
    return iCaret;
}

// ---------------------------------------------------------------------------
// Fonts, bitmaps, cursors and image lists
// ---------------------------------------------------------------------------

IRKGuiFont2 * CRKGdiDevice::CreateFontA(LOGFONTA const & a_Font)
{
    // The fields before the face name as they are; the name widened, at
    // most 31 characters and always terminated; the rest zero.
    LOGFONTW Font = {};
    // The two record types have the same layout up to the face name, so that part can be copied as
    // raw bytes. The names differ in character size and need the loop.
    std::memcpy(&Font, &a_Font, offsetof(LOGFONTA, lfFaceName));
    for (TSI32 i = 0; i < LF_FACESIZE - 1 && a_Font.lfFaceName[i]; ++i)
        Font.lfFaceName[i] = static_cast<unsigned char>(a_Font.lfFaceName[i]);
    return CreateFontW(Font);
}

IRKGuiFont2 * CRKGdiDevice::CreateFontW(LOGFONTW const & a_Font)
{
    return m_FontCache.LookupOrCreate(a_Font);
}

IRKGuiFont2 * CRKGdiDevice::LoadFontA(char const *, HINSTANCE)
{
    return nullptr;
}

IRKGuiFont2 * CRKGdiDevice::LoadFontW(TSWChar const *, HINSTANCE)
{
    return nullptr;
}

IRKGuiBitmap2 * CRKGdiDevice::CreateBitmap(TSI32, TSI32, TSU32)
{
    return nullptr;
}

IRKGuiBitmap2 * CRKGdiDevice::LoadBitmapA(char const * a_pcName, HINSTANCE a_hInstance)
{
    // Going through the UTF-16 form means a bitmap asked for by 8-bit name and by wide name is
    // looked up in the same cache under the same kind of key.
    return WithWideName(a_pcName, [&](TSWChar const * a_pName) { return LoadBitmapW(a_pName, a_hInstance); });
}

IRKGuiBitmap2 * CRKGdiDevice::LoadBitmapW(TSWChar const * a_pName, HINSTANCE a_hInstance)
{
    return m_BitmapCache.LookupOrLoad(a_hInstance, a_pName);
}

IRKGuiCursor2 * CRKGdiDevice::LoadCursorA(char const * a_pcName, HINSTANCE a_hInstance)
{
    return WithWideName(a_pcName, [&](TSWChar const * a_pName) { return LoadCursorW(a_pName, a_hInstance); });
}

IRKGuiCursor2 * CRKGdiDevice::LoadCursorW(TSWChar const * a_pName, HINSTANCE a_hInstance)
{
    return m_CursorCache.LookupOrLoad(a_hInstance, a_pName);
}

IRKGuiImageList2 * CRKGdiDevice::CreateImageList(TSI32 a_iWidth, TSI32 a_iHeight, IRKGuiBitmap2 * a_pBitmap)
{
    CRKGdiImageList * pList = g_RKNewObject<CRKGdiImageList>(a_iWidth, a_iHeight, a_pBitmap);
    // This reference belongs to the caller, who must release it. Two calls with the same arguments
    // give two separate lists.
    pList->AddRef();
    return pList;
}

IRKGuiImageList2 * CRKGdiDevice::LoadImageListA(char const *, HINSTANCE)
{
    return nullptr;
}

IRKGuiImageList2 * CRKGdiDevice::LoadImageListW(TSWChar const *, HINSTANCE)
{
    return nullptr;
}
