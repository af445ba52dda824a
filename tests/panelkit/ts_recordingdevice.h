#ifndef TS_RECORDINGDEVICE_H_INCLUDED
#define TS_RECORDINGDEVICE_H_INCLUDED

// A drawing device for tests: every call is recorded with its arguments (or,
// with recording off, does nothing at all), text is measured monospace
// (Advance pixels per UTF-16 unit, LineHeight per line) and shaped one
// cluster of Advance pixels per code point (a surrogate pair is one cluster;
// a caret inside a pair stands at the pair's leading edge, and PixelToCaret
// answers the cluster under x, the end beyond the text), BeginFrame answers
// what the test says and DoModal runs a step the test gives. Fonts, bitmaps, cursors and image lists are small
// counted objects that remember how they were made.

#include <functional>
#include <string>
#include <vector>

#include "bedrock/math/ts_point.h"
#include "bedrock/math/ts_rect.h"
#include "panelkit/ts_guidevice.h"

class CTestFont : public CRKUnknown, public IRKGuiFont2
{
public:
    explicit CTestFont(std::string a_strName = "Test") : m_strName(std::move(a_strName)) {}
    TSU32           QueryInterface(RKGUID const & a_ID, void ** a_ppOut) override;
    bCString        GetFontNameA() override;
    bCUnicodeString GetFontNameW() override;
    std::string     m_strName;
};

class CTestBitmap : public CRKUnknown, public IRKGuiBitmap2
{
public:
    explicit CTestBitmap(std::string a_strName = std::string()) : m_strName(std::move(a_strName)) {}
    TSU32           QueryInterface(RKGUID const & a_ID, void ** a_ppOut) override;
    bCString        GetBitmapNameA() override;
    bCUnicodeString GetBitmapNameW() override;
    std::string     m_strName;
};

class CTestCursor : public CRKUnknown, public IRKGuiCursor2
{
public:
    // The numeric resource identifier it was loaded by, or 0 for a name.
    explicit CTestCursor(std::uintptr_t a_Id = 0) : m_Id(a_Id) {}
    TSU32          QueryInterface(RKGUID const & a_ID, void ** a_ppOut) override;
    std::uintptr_t m_Id;
};

// One call on the device.
struct SDeviceCall
{
    std::string    m_strOp; // operation name; "DrawImage" carries a kind in m_strKind
    std::string    m_strKind;
    bCRect         m_Rect{0, 0, 0, 0};
    bCPoint        m_Point{0, 0};
    TSU32          m_u32Colour  = 0;
    TSU32          m_u32Colour2 = 0;
    TSU32          m_u32Flags   = 0; // draw flags or text format
    void const *   m_pObject    = nullptr;
    TSI32          m_iIndex     = 0;
    std::u16string m_strText;
};

class CRecordingDevice : public CRKUnknown, public IRKGuiDevice2
{
public:
    static constexpr TSI32 Advance    = 8;
    static constexpr TSI32 LineHeight = 16;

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

    // --- for the tests -----------------------------------------------------------------

    // The calls of one operation (and, for DrawImage, one kind: "bitmap",
    // "cursor", "list").
    std::vector<SDeviceCall> Calls(std::string const & a_strOp, std::string const & a_strKind = std::string()) const;
    std::vector<std::string> Ops() const;
    void                     Clear() { m_arrCalls.clear(); }

    std::vector<SDeviceCall> m_arrCalls;
    // Shapings made and freed so far.
    TSI32                 m_iAnalyses      = 0;
    TSI32                 m_iFreedAnalyses = 0;
    bool                  m_bRecord        = true;
    bool                  m_bBeginFrame    = true;
    std::function<void()> m_fnModalStep;
    // Called as each call is recorded, after it is in m_arrCalls.
    std::function<void()> m_fnOnRecord;

private:
    void Record(SDeviceCall a_Call);
};

// Measures text the way the device does: the text's units (up to the first
// zero for a length of -1), lines split at '\n'.
std::u16string g_TestText(TSWChar const * a_pText, TSI32 a_iLength);

#endif
