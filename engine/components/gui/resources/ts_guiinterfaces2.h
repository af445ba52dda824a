#ifndef TS_GUIINTERFACES2_H_INCLUDED
#define TS_GUIINTERFACES2_H_INCLUDED

// The engine's side of the GUI module's resource interfaces: each adds the
// drawing through the engine's sprite batch to its module interface. They
// carry no data. The device reaches them from a module interface pointer by
// QueryInterface with the identifiers below, which are the engine's own and
// never handed to the GUI module; an object of the GUI module itself answers
// RK_E_NOINTERFACE and so draws nothing. A bitmap is reached faster: every
// engine bitmap keeps itself as the device side of its module interface
// (g_GuiEngineBitmap), and only another maker's bitmap is asked.

#include "panelkit/ts_guidevice.h"

class eCSprite;
struct tagPOINT;
struct tagRECT;

// {5B8C2E41-7A03-4C6E-9F21-3D4B8A61C0E1}
constexpr RKGUID IID_eIGuiBitmap2 = {0x5B8C2E41, 0x7A03, 0x4C6E, {0x9F, 0x21, 0x3D, 0x4B, 0x8A, 0x61, 0xC0, 0xE1}};
// {5B8C2E42-7A03-4C6E-9F21-3D4B8A61C0E1}
constexpr RKGUID IID_eIGuiFont2 = {0x5B8C2E42, 0x7A03, 0x4C6E, {0x9F, 0x21, 0x3D, 0x4B, 0x8A, 0x61, 0xC0, 0xE1}};
// {5B8C2E43-7A03-4C6E-9F21-3D4B8A61C0E1}
constexpr RKGUID IID_eIGuiCursor2 = {0x5B8C2E43, 0x7A03, 0x4C6E, {0x9F, 0x21, 0x3D, 0x4B, 0x8A, 0x61, 0xC0, 0xE1}};
// {5B8C2E44-7A03-4C6E-9F21-3D4B8A61C0E1}
constexpr RKGUID IID_eIGuiImageList2 = {0x5B8C2E44, 0x7A03, 0x4C6E, {0x9F, 0x21, 0x3D, 0x4B, 0x8A, 0x61, 0xC0, 0xE1}};

// The text renderer calls it for each tag in angle brackets: the sprite, the
// tag's characters and length, the pen position and the caller's context.
typedef void (*eFGuiTextTagCallback)(eCSprite * a_pSprite, TSWChar const * a_pTag, TSI32 a_iTagLength,
                                     tagPOINT * a_pPen, void * a_pContext);

class eIGuiBitmap2 : public virtual IRKGuiBitmap2
{
public:
    // The whole bitmap (no source) or the source part of it into the target;
    // false when nothing could be drawn.
    virtual bool Draw(eCSprite * a_pSprite, tagRECT const * a_pSource, tagRECT const & a_Target, TSU32 a_u32Colour,
                      TSU32 a_u32Flags, TSF32 a_fAngle) = 0;
    virtual bool GetBitmapRect(tagRECT & a_Out) const   = 0;

protected:
    // Every engine bitmap keeps itself as its device side (the query's
    // answer, without the reference the query takes and gives back); each
    // kind's copy constructor makes this base anew, so a copy keeps its own.
    eIGuiBitmap2() { SetDeviceSide(this); }
    eIGuiBitmap2 & operator=(eIGuiBitmap2 const &) { return *this; }
    ~eIGuiBitmap2() = default;
};

class eIGuiFont2 : public virtual IRKGuiFont2
{
public:
    virtual bool DrawTextA(eCSprite * a_pSprite, char const * a_pcText, TSI32 a_iLength, tagRECT * a_pRect,
                           TSU32 a_u32Format, TSU32 a_u32Colour, TSU32 a_u32AltColour, eFGuiTextTagCallback a_pfnTag,
                           void * a_pContext)                                                    = 0;
    virtual bool DrawTextW(eCSprite * a_pSprite, TSWChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect,
                           TSU32 a_u32Format, TSU32 a_u32Colour, TSU32 a_u32AltColour, eFGuiTextTagCallback a_pfnTag,
                           void * a_pContext)                                                    = 0;
    virtual bool CalcTextRectA(char const * a_pcText, TSI32 a_iLength, tagRECT * a_pRect, TSU32 a_u32Format,
                               TSI32 & a_iOut, eFGuiTextTagCallback a_pfnTag, void * a_pContext) = 0;
    virtual bool CalcTextRectW(TSWChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect, TSU32 a_u32Format,
                               TSI32 & a_iOut, eFGuiTextTagCallback a_pfnTag, void * a_pContext) = 0;
    virtual bool CalcFontHeight(TSI32 & a_iOut, TSU32 a_u32Format)                               = 0;
    virtual bool CalcCharWidth(TSI32 & a_iOut, TSU32 a_u32Character)                             = 0;
    virtual bool Analyze(TSWChar const * a_pText, void *& a_pAnalysis)                           = 0;

protected:
    eIGuiFont2() = default;
    eIGuiFont2 & operator=(eIGuiFont2 const &) { return *this; }
    ~eIGuiFont2() = default;
};

class eIGuiCursor2 : public virtual IRKGuiCursor2
{
public:
    virtual bool Draw(eCSprite * a_pSprite, tagPOINT const & a_Position, TSU32 a_u32Colour, TSU32 a_u32Flags) = 0;

protected:
    eIGuiCursor2() = default;
    eIGuiCursor2 & operator=(eIGuiCursor2 const &) { return *this; }
    ~eIGuiCursor2() = default;
};

class eIGuiImageList2 : public virtual IRKGuiImageList2
{
public:
    // The image of the index into the target; false for an index outside
    // the list or an image that draws nothing.
    virtual bool Draw(eCSprite * a_pSprite, TSI32 a_iIndex, tagRECT const & a_Target, TSU32 a_u32Colour,
                      TSU32 a_u32Flags, TSF32 a_fAngle) = 0;

protected:
    eIGuiImageList2() = default;
    eIGuiImageList2 & operator=(eIGuiImageList2 const &) { return *this; }
    ~eIGuiImageList2() = default;
};

// The engine interface I of a module interface pointer, or null; the
// answer holds no added reference (the caller's pointer keeps the object).
template <typename I> I * g_QueryGuiEngineInterface(IRKUnknown * a_pObject, RKGUID const & a_ID)
{
    if (!a_pObject)
        return nullptr;
    void * pOut = nullptr;
    if (a_pObject->QueryInterface(a_ID, &pOut) != RK_S_OK || !pOut)
        return nullptr;
    I * pInterface = static_cast<I *>(pOut);
    pInterface->Release();
    return pInterface;
}

// The engine side of a bitmap: the one it keeps, else the query's answer
// (null for a bitmap of another device's making).
inline eIGuiBitmap2 * g_GuiEngineBitmap(IRKGuiBitmap2 * a_pBitmap)
{
    if (!a_pBitmap)
        return nullptr;
    if (void * const pSide = a_pBitmap->GetDeviceSide())
        return static_cast<eIGuiBitmap2 *>(pSide);
    return g_QueryGuiEngineInterface<eIGuiBitmap2>(a_pBitmap, IID_eIGuiBitmap2);
}

#endif
