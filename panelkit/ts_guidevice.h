#ifndef TS_GUIDEVICE_H_INCLUDED
#define TS_GUIDEVICE_H_INCLUDED

// The drawing interfaces of the GUI module. The module never draws by itself:
// every pixel goes through one IRKGuiDevice2 that the host hands over. Fonts,
// bitmaps, cursors and image lists are counted objects a device makes and
// only that device draws. Windows paint through device contexts (IRKGuiDC2),
// which take coordinates relative to their origin; each window carries
// elements (IRKGuiElement2) that describe its look. Drag and drop between
// windows uses the last three interfaces.
//
// Conventions of every operation:
//   - colours are 0xAARRGGBB; 0xFFFFFFFF draws an image untinted;
//   - device operations take screen coordinates;
//   - text comes as a pointer and a length in units, -1 meaning up to the
//     terminating zero; the A forms take 8-bit text, the W forms UTF-16;
//   - text formats are the DT_* words, image draw flags a word handed
//     through to the device (default 27; 0x200 centres an image-list image
//     at its natural size);
//   - a null font means the device's default font;
//   - a name argument whose value is at most 0xFFFF is a numeric resource
//     identifier, not a pointer, and is never dereferenced;
//   - every object handed out carries one reference for the caller.

#include <cstdint>

#include "bedrock/math/ts_color.h"
#include "corekit/ts_rkunknown.h"
#include "platform/wintypes/ts_wintypes.h"

class bCString;
class bCUnicodeString;
class bCRect;
class bCPoint;

// {296AEF86-6007-4A4B-823F-D3BEF3FC3E5A}
constexpr RKGUID IID_IRKGuiDevice2 = {0x296AEF86, 0x6007, 0x4A4B, {0x82, 0x3F, 0xD3, 0xBE, 0xF3, 0xFC, 0x3E, 0x5A}};
// {70DE707E-8C4D-4292-B992-033BE6610FCF}
constexpr RKGUID IID_IRKGuiGdiDevice = {0x70DE707E, 0x8C4D, 0x4292, {0xB9, 0x92, 0x03, 0x3B, 0xE6, 0x61, 0x0F, 0xCF}};
// {FB7D2FE1-A600-43AF-BF99-0349B793E315}
constexpr RKGUID IID_IRKGuiDC2 = {0xFB7D2FE1, 0xA600, 0x43AF, {0xBF, 0x99, 0x03, 0x49, 0xB7, 0x93, 0xE3, 0x15}};
// {780E9922-CB53-4E76-A109-ADA7E0DC5ABA}
constexpr RKGUID IID_IRKGuiBitmap2 = {0x780E9922, 0xCB53, 0x4E76, {0xA1, 0x09, 0xAD, 0xA7, 0xE0, 0xDC, 0x5A, 0xBA}};
// {4BB61C96-D3FB-4DD4-9ADA-68271D74300F}
constexpr RKGUID IID_IRKGuiFont2 = {0x4BB61C96, 0xD3FB, 0x4DD4, {0x9A, 0xDA, 0x68, 0x27, 0x1D, 0x74, 0x30, 0x0F}};
// {56090068-A7A0-4A6F-A457-D356F424ADEF}
constexpr RKGUID IID_IRKGuiCursor2 = {0x56090068, 0xA7A0, 0x4A6F, {0xA4, 0x57, 0xD3, 0x56, 0xF4, 0x24, 0xAD, 0xEF}};
// {7D1F86B6-0EBC-4D73-B1E8-F7A213C0D033}
constexpr RKGUID IID_IRKGuiImageList2 = {0x7D1F86B6, 0x0EBC, 0x4D73, {0xB1, 0xE8, 0xF7, 0xA2, 0x13, 0xC0, 0xD0, 0x33}};
// {A2DDEC67-B717-45CE-BE08-6567BD9CB264}
constexpr RKGUID IID_IRKGuiDropTarget2 = {0xA2DDEC67, 0xB717, 0x45CE, {0xBE, 0x08, 0x65, 0x67, 0xBD, 0x9C, 0xB2, 0x64}};
// {31197178-901A-465C-B5FA-3B0A1DB427A0}
constexpr RKGUID IID_IRKGuiDropSource2 = {0x31197178, 0x901A, 0x465C, {0xB5, 0xFA, 0x3B, 0x0A, 0x1D, 0xB4, 0x27, 0xA0}};

// The image draw flags of elements unless set otherwise.
constexpr TSU32 RK_DEFAULT_DRAW_FLAGS = 27;
// The text format of elements unless set otherwise (DT_VCENTER).
constexpr TSU32 RK_DEFAULT_TEXT_FORMAT = 4;
// Draws an image untinted.
constexpr TSU32 RK_UNTINTED = 0xFFFFFFFF;

// Whether a name argument is a numeric resource identifier rather than text.
inline bool g_RKIsResourceId(void const * a_pName)
{
    return reinterpret_cast<std::uintptr_t>(a_pName) <= 0xFFFF;
}

class IRKGuiFont2 : public virtual IRKUnknown
{
public:
    virtual bCString        GetFontNameA() = 0; // 0
    virtual bCUnicodeString GetFontNameW() = 0; // 1

protected:
    ~IRKGuiFont2() = default;
};

class IRKGuiBitmap2 : public virtual IRKUnknown
{
public:
    // The name the bitmap was loaded by; empty for images made in code.
    virtual bCString        GetBitmapNameA() = 0; // 0
    virtual bCUnicodeString GetBitmapNameW() = 0; // 1

    // The drawing side the making device keeps with the bitmap for the
    // bitmap's whole life, so that a draw reaches it without a query; null
    // for a bitmap whose device does not (its device then asks the bitmap).
    void * GetDeviceSide() const { return m_DeviceSide.m_pSide; }

protected:
    ~IRKGuiBitmap2() = default;

    // Set by the bitmap's own construction.
    void SetDeviceSide(void * a_pSide) { m_DeviceSide.m_pSide = a_pSide; }

private:
    // A copy or an assignment never takes the source's side: each object
    // keeps its own (a copy starts without one).
    struct SDeviceSide
    {
        SDeviceSide() = default;
        SDeviceSide(SDeviceSide const &) {}
        SDeviceSide & operator=(SDeviceSide const &) { return *this; }
        void *        m_pSide = nullptr;
    };
    SDeviceSide m_DeviceSide;
};

// Passed around opaquely and drawn by its device.
class IRKGuiCursor2 : public virtual IRKUnknown
{
protected:
    ~IRKGuiCursor2() = default;
};

// 32 bytes in the original layout: the bitmap holding the image, three zero
// words, the image's rectangle inside the bitmap.
struct tagUI_IMAGEINFO
{
    IRKGuiBitmap2 * pImage;
    TSU32           u32Unused[3];
    tagRECT         rcImage;
};

class IRKGuiImageList2 : public virtual IRKUnknown
{
public:
    virtual TSI32   GetImageCount()                                        = 0; // 0
    virtual bool    GetImageInfo(TSI32 a_iIndex, tagUI_IMAGEINFO * a_pOut) = 0; // 1
    virtual bool    GetImageRect(TSI32 a_iIndex, tagRECT & a_Out)          = 0; // 2
    virtual TSI32   GetOverlayImage(TSI32 a_iOverlay)                      = 0; // 3
    virtual void    SetOverlayImage(TSI32 a_iImage, TSI32 a_iOverlay)      = 0; // 4
    virtual bCPoint GetIconSize()                                          = 0; // 5
    virtual bool    SetIconSize(bCPoint const & a_Size)                    = 0; // 6

protected:
    ~IRKGuiImageList2() = default;
};

// One interaction state of an element: its image (may be null) and its tint.
struct SRKGuiElementState
{
    IRKGuiBitmap2 *   m_pImage;
    bCFloatAlphaColor m_Color;
};

// The look of one part of a window. Elements are owned by their window's
// element array and are not counted; a pointer to one stays valid until the
// window's look is replaced (WM_THEMECHANGED, a copied look) or the window
// goes.
class IRKGuiElement2
{
public:
    virtual bCString        GetNameA()                                                   = 0; // 0
    virtual bCUnicodeString GetNameW()                                                   = 0; // 1
    virtual TSI32           GetStateCount()                                              = 0; // 2
    virtual bool            GetState(TSU32 a_u32Index, SRKGuiElementState * a_pOut)      = 0; // 3
    virtual bool            SetState(TSU32 a_u32Index, SRKGuiElementState const * a_pIn) = 0; // 4
    virtual TSI32           GetImageCount()                                              = 0; // 5
    // No reference added.
    virtual bool          GetImage(TSU32 a_u32Index, IRKGuiBitmap2 *& a_pOut)          = 0;       // 6
    virtual bool          SetImage(TSU32 a_u32Index, IRKGuiBitmap2 * const & a_pImage) = 0;       // 7
    virtual TSU32         GetDrawFlags()                                               = 0;       // 8
    virtual void          SetDrawFlags(TSU32 a_u32Flags)                               = 0;       // 9
    virtual IRKGuiFont2 * GetFont()                                                    = 0;       // 10
    virtual TSU32         GetTextFormat()                                              = 0;       // 11
    virtual void          SetFont(IRKGuiFont2 * a_pFont)                               = 0;       // 12
    virtual void          SetTextFormat(TSU32 a_u32Format)                             = 0;       // 13
    virtual bCPoint       GetSize()                                                    = 0;       // 14
    virtual void          SetSize(TSI32 a_iWidth, TSI32 a_iHeight)                     = 0;       // 15
    virtual ~IRKGuiElement2()                                                          = default; // 16
};

class IRKGuiDevice2 : public virtual IRKUnknown
{
public:
    // Where the keyboard focus point (the caret) is, in screen coordinates.
    virtual void SetFocusPos(TSI32 a_iX, TSI32 a_iY) = 0; // 0
    // One step of the host's message processing; modal loops call it.
    virtual void DoModal() = 0; // 1
    // False: nothing may be drawn in this frame.
    virtual bool BeginFrame()                                                                             = 0; // 2
    virtual void EndFrame()                                                                               = 0; // 3
    virtual void DrawRect(bCRect const & a_Rect, TSU32 a_u32Colour)                                       = 0; // 4
    virtual void DrawImage(IRKGuiImageList2 * a_pList, TSI32 a_iIndex, bCRect const & a_Rect, TSU32 a_u32Colour,
                           TSU32 a_u32Flags)                                                              = 0; // 5
    virtual void DrawImage(IRKGuiCursor2 * a_pCursor, bCPoint const & a_Point, TSU32 a_u32Colour,
                           TSU32 a_u32Flags)                                                              = 0; // 6
    virtual void DrawImage(IRKGuiBitmap2 * a_pBitmap, bCRect const & a_Rect, TSU32 a_u32Colour,
                           TSU32 a_u32Flags)                                                              = 0; // 7
    virtual void DrawTextA(IRKGuiFont2 * a_pFont, char const * a_pcText, TSI32 a_iLength, tagRECT * a_pRect,
                           TSU32 a_u32Colour, TSU32 a_u32Colour2, TSU32 a_u32Format, TSU32 a_u32Reserved) = 0; // 8
    virtual void DrawTextA(IRKGuiFont2 * a_pFont, char const * a_pcText, TSI32 a_iLength, tagRECT * a_pRect,
                           TSU32 a_u32Colour, TSU32 a_u32Format, TSU32 a_u32Reserved)                     = 0; // 9
    virtual void DrawTextW(IRKGuiFont2 * a_pFont, TSWChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect,
                           TSU32 a_u32Colour, TSU32 a_u32Colour2, TSU32 a_u32Format, TSU32 a_u32Reserved) = 0; // 10
    virtual void DrawTextW(IRKGuiFont2 * a_pFont, TSWChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect,
                           TSU32 a_u32Colour, TSU32 a_u32Format, TSU32 a_u32Reserved)                     = 0; // 11
    // Widens or heightens the rectangle to the text's extent; the text height.
    virtual TSI32 CalcTextRectA(IRKGuiFont2 * a_pFont, char const * a_pcText, TSI32 a_iLength, tagRECT * a_pRect,
                                TSU32 a_u32Format, TSU32 a_u32Reserved) = 0; // 12
    virtual TSI32 CalcTextRectW(IRKGuiFont2 * a_pFont, TSWChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect,
                                TSU32 a_u32Format, TSU32 a_u32Reserved) = 0; // 13
    // Line height; with bit 0 of the flags, the height without internal leading.
    virtual TSI32 CalcFontHeight(IRKGuiFont2 * a_pFont, TSU32 a_u32Flags)    = 0; // 14
    virtual TSI32 CalcCharWidth(IRKGuiFont2 * a_pFont, TSU32 a_u32Character) = 0; // 15
    // Shapes zero-terminated text for caret queries; null on failure.
    virtual void *             Analyze(IRKGuiFont2 * a_pFont, TSWChar const * a_pText)                     = 0; // 16
    virtual void               FreeAnalysis(void * a_pAnalysis)                                            = 0; // 17
    virtual TSI32              CaretToPixel(TSI32 a_iCaret, void * a_pAnalysis)                            = 0; // 18
    virtual TSI32              PixelToCaret(TSI32 a_iX, void * a_pAnalysis)                                = 0; // 19
    virtual IRKGuiFont2 *      CreateFontA(LOGFONTA const & a_Font)                                        = 0; // 20
    virtual IRKGuiFont2 *      CreateFontW(LOGFONTW const & a_Font)                                        = 0; // 21
    virtual IRKGuiFont2 *      LoadFontA(char const * a_pcName, HINSTANCE a_hInstance)                     = 0; // 22
    virtual IRKGuiFont2 *      LoadFontW(TSWChar const * a_pName, HINSTANCE a_hInstance)                   = 0; // 23
    virtual IRKGuiBitmap2 *    CreateBitmap(TSI32 a_iWidth, TSI32 a_iHeight, TSU32 a_u32Colour)            = 0; // 24
    virtual IRKGuiBitmap2 *    LoadBitmapA(char const * a_pcName, HINSTANCE a_hInstance)                   = 0; // 25
    virtual IRKGuiBitmap2 *    LoadBitmapW(TSWChar const * a_pName, HINSTANCE a_hInstance)                 = 0; // 26
    virtual IRKGuiCursor2 *    LoadCursorA(char const * a_pcName, HINSTANCE a_hInstance)                   = 0; // 27
    virtual IRKGuiCursor2 *    LoadCursorW(TSWChar const * a_pName, HINSTANCE a_hInstance)                 = 0; // 28
    virtual IRKGuiImageList2 * CreateImageList(TSI32 a_iWidth, TSI32 a_iHeight, IRKGuiBitmap2 * a_pBitmap) = 0; // 29
    virtual IRKGuiImageList2 * LoadImageListA(char const * a_pcName, HINSTANCE a_hInstance)                = 0; // 30
    virtual IRKGuiImageList2 * LoadImageListW(TSWChar const * a_pName, HINSTANCE a_hInstance)              = 0; // 31

    // True where the device draws nothing and keeps nothing for an empty
    // text, so that a context need not hand one over. Only the maker of a
    // device knows this of its whole kind (a kind derived from it may draw
    // or note what this one ignores), so the maker sets it; false until
    // then.
    bool PassesOverEmptyText() const { return m_bPassesOverEmptyText; }
    void SetPassesOverEmptyText(bool a_bPasses) { m_bPassesOverEmptyText = a_bPasses; }

protected:
    ~IRKGuiDevice2() = default;

private:
    bool m_bPassesOverEmptyText = false;
};

// The device that draws with the platform's GDI calls on a device context
// the host sets before each frame.
class IRKGuiGdiDevice : public IRKGuiDevice2
{
public:
    virtual HDC GetHDC()          = 0; // 32
    virtual HDC SetHDC(HDC a_hDC) = 0; // 33

protected:
    ~IRKGuiGdiDevice() = default;
};

// A rectangle of the screen to paint in, relative to its origin. Drawing
// answers false only when there is no device; what lies wholly outside the
// context is dropped and still answers true.
class IRKGuiDC2 : public virtual IRKUnknown
{
public:
    // No reference added; null when the context is not attached.
    virtual IRKGuiDevice2 * GetDevice()                                                                     = 0; // 0
    virtual TSI32           CalcFontHeight(IRKGuiFont2 * a_pFont, TSU32 a_u32Flags)                         = 0; // 1
    virtual TSI32           CalcCharWidth(IRKGuiFont2 * a_pFont, TSU32 a_u32Character)                      = 0; // 2
    virtual TSI32           CalcTextWidthA(IRKGuiFont2 * a_pFont, char const * a_pcText, TSI32 a_iLength)   = 0; // 3
    virtual TSI32           CalcTextWidthW(IRKGuiFont2 * a_pFont, TSWChar const * a_pText, TSI32 a_iLength) = 0; // 4
    virtual TSI32 CalcTextRectA(IRKGuiFont2 * a_pFont, char const * a_pcText, TSI32 a_iLength, tagRECT * a_pRect,
                                TSU32 a_u32Format, TSU32 a_u32Reserved)                                     = 0; // 5
    virtual TSI32 CalcTextRectW(IRKGuiFont2 * a_pFont, TSWChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect,
                                TSU32 a_u32Format, TSU32 a_u32Reserved)                                     = 0; // 6
    // A null rectangle is the whole context.
    virtual bool DrawRect(bCRect const * a_pRect, TSU32 a_u32Colour)                             = 0; // 7
    virtual bool DrawImage(IRKGuiBitmap2 * a_pBitmap, bCRect const * a_pRect, TSU32 a_u32Colour) = 0; // 8
    // The point is a screen position.
    virtual bool DrawImage(IRKGuiCursor2 * a_pCursor, bCPoint a_Point, TSU32 a_u32Colour) = 0; // 9
    virtual bool DrawImage(IRKGuiImageList2 * a_pList, TSI32 a_iIndex, bCRect const * a_pRect, TSU32 a_u32Colour,
                           TSU32 a_u32Flags)                                              = 0; // 10
    virtual bool DrawTextA(IRKGuiFont2 * a_pFont, bCRect const * a_pRect, char const * a_pcText, TSI32 a_iLength,
                           TSU32 a_u32Colour, TSU32 a_u32Colour2, TSU32 a_u32Format)      = 0; // 11
    virtual bool DrawTextA(IRKGuiFont2 * a_pFont, bCRect const * a_pRect, char const * a_pcText, TSI32 a_iLength,
                           TSU32 a_u32Colour, TSU32 a_u32Format)                          = 0; // 12
    virtual bool DrawTextW(IRKGuiFont2 * a_pFont, bCRect const * a_pRect, TSWChar const * a_pText, TSI32 a_iLength,
                           TSU32 a_u32Colour, TSU32 a_u32Colour2, TSU32 a_u32Format)      = 0; // 13
    virtual bool DrawTextW(IRKGuiFont2 * a_pFont, bCRect const * a_pRect, TSWChar const * a_pText, TSI32 a_iLength,
                           TSU32 a_u32Colour, TSU32 a_u32Format)                          = 0; // 14

protected:
    ~IRKGuiDC2() = default;
};

// Marks an object that carries dragged data; owners recover their own type
// by a checked cast.
class IRKGuiDataObject2 : public virtual IRKUnknown
{
protected:
    ~IRKGuiDataObject2() = default;
};

// Receives drops for a window. The key state uses the MK_* bits, the effect
// the DROPEFFECT bits; any answer of false ends the drag as refused.
class IRKGuiDropTarget2 : public virtual IRKUnknown
{
public:
    virtual bool DragEnter(IRKGuiDataObject2 * a_pData, TSU32 a_u32KeyState, tagPOINT a_Point,
                           TSU32 * a_pEffect)                                       = 0; // 0
    virtual bool DragOver(TSU32 a_u32KeyState, tagPOINT a_Point, TSU32 * a_pEffect) = 0; // 1
    virtual bool DragLeave()                                                        = 0; // 2
    virtual bool Drop(IRKGuiDataObject2 * a_pData, TSU32 a_u32KeyState, tagPOINT a_Point,
                      TSU32 * a_pEffect)                                            = 0; // 3

protected:
    ~IRKGuiDropTarget2() = default;
};

// The party that starts a drag.
class IRKGuiDropSource2 : public virtual IRKUnknown
{
public:
    // False ends the drag as refused.
    virtual bool GiveFeedback(TSU32 a_u32Effect) = 0; // 0
    // 0 to go on, DRAGDROP_S_DROP to drop, DRAGDROP_S_CANCEL to cancel.
    virtual TSU32 QueryContinueDrag(bool a_bEscapePressed, TSU32 a_u32KeyState) = 0; // 1

protected:
    ~IRKGuiDropSource2() = default;
};

#endif
