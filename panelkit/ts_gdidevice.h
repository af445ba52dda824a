#ifndef TS_GDIDEVICE_H_INCLUDED
#define TS_GDIDEVICE_H_INCLUDED

// CRKGdiDevice: the module's own drawing device, for hosts without a device
// of their own. It draws with the platform's GDI calls (here the software
// surface) into the device context the host sets, shapes text for caret
// queries, and hands out fonts, bitmaps, cursors (shared through its caches)
// and image lists. It loads no named fonts or image lists and makes no
// bitmaps. Its modal step runs one step of the host's message pump
// (PlatformServices).
//
// Text metrics that cannot be read (no valid context) answer 0; the first
// such failure of a device is logged.

#include "panelkit/ts_gdiresource.h"

class CRKGdiDevice : public CRKUnknown, public IRKGuiGdiDevice
{
public:
    CRKGdiDevice();
    ~CRKGdiDevice() override;

    // IRKGuiGdiDevice and IRKUnknown only.
    TSU32 QueryInterface(RKGUID const & a_ID, void ** a_ppOut) override;

    void  SetFocusPos(TSI32 a_iX, TSI32 a_iY) override;
    void  DoModal() override;
    bool  BeginFrame() override;
    void  EndFrame() override;
    void  DrawRect(bCRect const & a_Rect, TSU32 a_u32Colour) override;
    void  DrawImage(IRKGuiImageList2 * a_pList, TSI32 a_iIndex, bCRect const & a_Rect, TSU32 a_u32Colour,
                    TSU32 a_u32Flags) override;
    void  DrawImage(IRKGuiCursor2 * a_pCursor, bCPoint const & a_Point, TSU32 a_u32Colour, TSU32 a_u32Flags) override;
    void  DrawImage(IRKGuiBitmap2 * a_pBitmap, bCRect const & a_Rect, TSU32 a_u32Colour, TSU32 a_u32Flags) override;
    void  DrawTextA(IRKGuiFont2 * a_pFont, char const * a_pcText, TSI32 a_iLength, tagRECT * a_pRect, TSU32 a_u32Colour,
                    TSU32 a_u32Colour2, TSU32 a_u32Format, TSU32 a_u32Reserved) override;
    void  DrawTextA(IRKGuiFont2 * a_pFont, char const * a_pcText, TSI32 a_iLength, tagRECT * a_pRect, TSU32 a_u32Colour,
                    TSU32 a_u32Format, TSU32 a_u32Reserved) override;
    void  DrawTextW(IRKGuiFont2 * a_pFont, TSWChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect,
                    TSU32 a_u32Colour, TSU32 a_u32Colour2, TSU32 a_u32Format, TSU32 a_u32Reserved) override;
    void  DrawTextW(IRKGuiFont2 * a_pFont, TSWChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect,
                    TSU32 a_u32Colour, TSU32 a_u32Format, TSU32 a_u32Reserved) override;
    TSI32 CalcTextRectA(IRKGuiFont2 * a_pFont, char const * a_pcText, TSI32 a_iLength, tagRECT * a_pRect,
                        TSU32 a_u32Format, TSU32 a_u32Reserved) override;
    TSI32 CalcTextRectW(IRKGuiFont2 * a_pFont, TSWChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect,
                        TSU32 a_u32Format, TSU32 a_u32Reserved) override;
    TSI32 CalcFontHeight(IRKGuiFont2 * a_pFont, TSU32 a_u32Flags) override;
    TSI32 CalcCharWidth(IRKGuiFont2 * a_pFont, TSU32 a_u32Character) override;
    void *             Analyze(IRKGuiFont2 * a_pFont, TSWChar const * a_pText) override;
    void               FreeAnalysis(void * a_pAnalysis) override;
    TSI32              CaretToPixel(TSI32 a_iCaret, void * a_pAnalysis) override;
    TSI32              PixelToCaret(TSI32 a_iX, void * a_pAnalysis) override;
    IRKGuiFont2 *      CreateFontA(LOGFONTA const & a_Font) override;
    IRKGuiFont2 *      CreateFontW(LOGFONTW const & a_Font) override;
    IRKGuiFont2 *      LoadFontA(char const * a_pcName, HINSTANCE a_hInstance) override;
    IRKGuiFont2 *      LoadFontW(TSWChar const * a_pName, HINSTANCE a_hInstance) override;
    IRKGuiBitmap2 *    CreateBitmap(TSI32 a_iWidth, TSI32 a_iHeight, TSU32 a_u32Colour) override;
    IRKGuiBitmap2 *    LoadBitmapA(char const * a_pcName, HINSTANCE a_hInstance) override;
    IRKGuiBitmap2 *    LoadBitmapW(TSWChar const * a_pName, HINSTANCE a_hInstance) override;
    IRKGuiCursor2 *    LoadCursorA(char const * a_pcName, HINSTANCE a_hInstance) override;
    IRKGuiCursor2 *    LoadCursorW(TSWChar const * a_pName, HINSTANCE a_hInstance) override;
    IRKGuiImageList2 * CreateImageList(TSI32 a_iWidth, TSI32 a_iHeight, IRKGuiBitmap2 * a_pBitmap) override;
    IRKGuiImageList2 * LoadImageListA(char const * a_pcName, HINSTANCE a_hInstance) override;
    IRKGuiImageList2 * LoadImageListW(TSWChar const * a_pName, HINSTANCE a_hInstance) override;
    HDC                GetHDC() override { return m_hDC; }
    HDC                SetHDC(HDC a_hDC) override { return m_hDC = a_hDC; }

    // --- what tests read --------------------------------------------------------------------------

    CRKGdiFont const *  GetDefaultFont() const { return m_pDefaultFont; }
    CRKGdiFontCache &   GetFontCache() { return m_FontCache; }
    CRKGdiBitmapCache & GetBitmapCache() { return m_BitmapCache; }
    CRKGdiCursorCache & GetCursorCache() { return m_CursorCache; }
    // The default font record: Tahoma, 11 pixels, medium weight.
    static LOGFONTW DefaultFontRecord();

private:
    // The GDI font of a font argument: the default font for null, none for
    // a font that is not a GDI font.
    CRKGdiFont * GdiFont(IRKGuiFont2 * a_pFont) const;
    // Runs a call with the font selected into the context (when it has a
    // platform font) and the previous font selected back afterwards.
    template <class F> auto WithFont(IRKGuiFont2 * a_pFont, F a_Call);
    // Text in the font and the colour on a transparent background (8-bit or
    // UTF-16 by the character type).
    template <class TChar>
    void DrawTextIn(IRKGuiFont2 * a_pFont, TChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect, TSU32 a_u32Colour,
                    TSU32 a_u32Format);
    // The font's text metrics; false (logged once) when they cannot be read.
    bool TextMetrics(CRKGdiFont * a_pFont, TEXTMETRICW & a_Out);

    HDC               m_hDC;
    CRKGdiFont *      m_pDefaultFont;
    CRKGdiFontCache   m_FontCache;
    CRKGdiCursorCache m_CursorCache;
    CRKGdiBitmapCache m_BitmapCache;
    bool              m_bMetricsFailureLogged;
};

#endif
