#ifndef TS_DC_H_INCLUDED
#define TS_DC_H_INCLUDED

// Device contexts: what a window hands to the code that paints it. A context
// fixes a rectangle of the screen (the window's client area or, with
// DCX_WINDOW, its whole rectangle), optionally clips to the parent's window
// rectangle (DCX_PARENTCLIP), adds its origin to every drawing operation,
// drops what lies wholly outside and calls the module's current device.
//
// Contexts are only valid while their window lives: when the window is
// destroyed its contexts are detached and draw nothing (they answer as if
// there were no device) until they go back to the pool or are released.
//
// The pool (CRKDCPool, owned by the module) hands out CRKCachedDC objects
// for DCX_CACHE requests, refilled ten at a time; a pooled context returns
// to the pool when its count falls from 2 to 1.

#include <cstring>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "bedrock/math/ts_rect.h"
#include "panelkit/ts_element.h"
#include "panelkit/ts_guidevice.h"

class CRKGuiModule2;
class CRKWnd;

// Writes a rectangle's four fields at once: a device's draw reads the mapped
// rectangle it is handed as a whole just after it is written, and a read
// wider than each of the writes it spans waits for them to reach the cache.
inline void g_RKSetMappedRect(bCRect & a_Out, TSI32 a_iLeft, TSI32 a_iTop, TSI32 a_iRight, TSI32 a_iBottom)
{
    typedef TSI32 VFields __attribute__((vector_size(16)));
    static_assert(sizeof(bCRect) == sizeof(VFields), "a rectangle is four fields");
    VFields const Fields = {a_iLeft, a_iTop, a_iRight, a_iBottom};
    std::memcpy(static_cast<void *>(&a_Out), &Fields, sizeof(Fields));
}

// A context's place on the screen: the origin of what it draws in and its
// size.
struct SRKScreenPlace
{
    TSI32 m_iX;
    TSI32 m_iY;
    TSI32 m_iWidth;
    TSI32 m_iHeight;
};

class CRKDC : public CRKUnknown, public IRKGuiDC2
{
public:
    CRKDC();
    ~CRKDC() override;

    TSU32 QueryInterface(RKGUID const & a_ID, void ** a_ppOut) override;

    IRKGuiDevice2 * GetDevice() override;
    TSI32           CalcFontHeight(IRKGuiFont2 * a_pFont, TSU32 a_u32Flags) override;
    TSI32           CalcCharWidth(IRKGuiFont2 * a_pFont, TSU32 a_u32Character) override;
    TSI32           CalcTextWidthA(IRKGuiFont2 * a_pFont, char const * a_pcText, TSI32 a_iLength) override;
    TSI32           CalcTextWidthW(IRKGuiFont2 * a_pFont, TSWChar const * a_pText, TSI32 a_iLength) override;
    TSI32           CalcTextRectA(IRKGuiFont2 * a_pFont, char const * a_pcText, TSI32 a_iLength, tagRECT * a_pRect,
                                  TSU32 a_u32Format, TSU32 a_u32Reserved) override;
    TSI32           CalcTextRectW(IRKGuiFont2 * a_pFont, TSWChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect,
                                  TSU32 a_u32Format, TSU32 a_u32Reserved) override;
    bool            DrawRect(bCRect const * a_pRect, TSU32 a_u32Colour) override;
    bool            DrawImage(IRKGuiBitmap2 * a_pBitmap, bCRect const * a_pRect, TSU32 a_u32Colour) override;
    bool            DrawImage(IRKGuiCursor2 * a_pCursor, bCPoint a_Point, TSU32 a_u32Colour) override;
    bool            DrawImage(IRKGuiImageList2 * a_pList, TSI32 a_iIndex, bCRect const * a_pRect, TSU32 a_u32Colour,
                              TSU32 a_u32Flags) override;
    bool            DrawTextA(IRKGuiFont2 * a_pFont, bCRect const * a_pRect, char const * a_pcText, TSI32 a_iLength,
                              TSU32 a_u32Colour, TSU32 a_u32Colour2, TSU32 a_u32Format) override;
    bool            DrawTextA(IRKGuiFont2 * a_pFont, bCRect const * a_pRect, char const * a_pcText, TSI32 a_iLength,
                              TSU32 a_u32Colour, TSU32 a_u32Format) override;
    bool            DrawTextW(IRKGuiFont2 * a_pFont, bCRect const * a_pRect, TSWChar const * a_pText, TSI32 a_iLength,
                              TSU32 a_u32Colour, TSU32 a_u32Colour2, TSU32 a_u32Format) override;
    bool            DrawTextW(IRKGuiFont2 * a_pFont, bCRect const * a_pRect, TSWChar const * a_pText, TSI32 a_iLength,
                              TSU32 a_u32Colour, TSU32 a_u32Format) override;

    // --- element drawing ------------------------------------------------------

    // The state's image (state 0's when the state's own is null; nothing for
    // a state beyond the element's states) into the rectangle (null: the
    // whole context) with the element's draw flags. False without a device.
    bool DrawElement(CRKElement * a_pElement, TSI32 a_iState, bCRect const * a_pRect, TSU32 a_u32Colour);
    bool DrawElementRect(CRKElement * a_pElement, TSI32 a_iState, TSI32 a_iX, TSI32 a_iY, TSI32 a_iWidth,
                         TSI32 a_iHeight, TSU32 a_u32Colour);
    // What DrawElementRect over a whole context (0, 0, its width, its
    // height) hands the device, for a caller that holds the device, the
    // context's screen place and its clip (the parent's window rectangle)
    // without setting a context up for them.
    static void DrawElementOver(IRKGuiDevice2 * a_pDevice, CRKElement * a_pElement, TSI32 a_iState,
                                SRKScreenPlace const & a_Place, tagRECT const & a_Clip, TSU32 a_u32Colour)
    {
        // MapRect's steps for the rectangle (0, 0, width, height) in a
        // context of that place clipping to a_Clip.
        if (a_Place.m_iWidth <= 0 || a_Place.m_iHeight <= 0)
            return;
        bCRect Mapped;
        g_RKSetMappedRect(Mapped, a_Place.m_iX, a_Place.m_iY, bCPoint::WrapAdd(a_Place.m_iWidth, a_Place.m_iX),
                          bCPoint::WrapAdd(a_Place.m_iHeight, a_Place.m_iY));
        if (MeetsClip(a_Clip, Mapped))
            DrawStateImage(a_pDevice, a_pElement, a_iState, Mapped, a_u32Colour);
    }
    // The element's focus image (extra image 0), untinted.
    bool DrawElementFocus(CRKElement * a_pElement, bCRect const * a_pRect);
    // Zero-terminated text in the element's font (else the window's), the
    // state's colour and state 1's as second colour; a format of 0xFFFFFFFF
    // means the element's text format. An empty text (or null) reaches only
    // a device that does not pass over empty texts.
    bool  DrawElementText(CRKElement * a_pElement, TSI32 a_iState, bCRect const * a_pRect, TSWChar const * a_pText,
                          TSU32 a_u32Format);
    bool  DrawElementTextRect(CRKElement * a_pElement, TSI32 a_iState, TSI32 a_iX, TSI32 a_iY, TSI32 a_iWidth,
                              TSI32 a_iHeight, TSWChar const * a_pText, TSU32 a_u32Format);
    TSI32 CalcElementText(CRKElement * a_pElement, tagRECT * a_pRect, TSWChar const * a_pText, TSU32 a_u32Format);
    // True where DrawElementText would hand the text to no device: an empty
    // text (or null) and a device that passes over such texts. A caller
    // may then leave out what it gathers for the call.
    bool PassesOverElementText(TSWChar const * a_pText) const;

    // --- set-up ---------------------------------------------------------------------

    // Fixes the rectangle, clipping, window, flags and module; false for a
    // null window.
    bool Setup(CRKWnd * a_pWnd, CRKGuiModule2 * a_pModule, TSU32 a_u32Flags);
    // Setup with the screen place already known (the window's or its client
    // area's, as the flags say) and the parent's rectangle for the clip
    // (null without a parent).
    void SetupAt(CRKWnd * a_pWnd, CRKGuiModule2 * a_pModule, TSU32 a_u32Flags, SRKScreenPlace const & a_Place,
                 tagRECT const * a_pParent)
    {
        m_Place = a_Place;
        m_bClip = a_pParent && (a_u32Flags & DCX_PARENTCLIP);
        if (m_bClip)
            m_ClipRect = *a_pParent;
        m_pWnd      = a_pWnd;
        m_u32Flags  = a_u32Flags;
        m_pModule   = a_pModule;
        m_bDetached = false;
    }
    // The window is gone: the context draws nothing any more.
    void Detach();
    // The module is gone.
    void DetachFromModule() { m_pModule = nullptr; }

    CRKWnd *        GetWnd() const { return m_pWnd; }
    CRKGuiModule2 * GetModule() const { return m_pModule; }
    TSU32           GetFlags() const { return m_u32Flags; }
    tagRECT         GetScreenRect() const;
    bool            IsClipping() const { return m_bClip; }
    tagRECT         GetClipRect() const { return m_ClipRect; }

    // Maps a context rectangle to the screen; false when it is dropped.
    bool MapRect(bCRect const * a_pRect, bCRect & a_Out) const;

protected:
    // The drawing step of every drawing operation: false without a device;
    // otherwise the drawing runs with the mapped rectangle unless it is
    // dropped, and the answer is true.
    template <class F> bool DrawMapped(bCRect const * a_pRect, F a_Draw);

    IRKGuiDevice2 * Device() const;
    // Whether a mapped rectangle is drawn under the clip: inclusive on the
    // clip rectangle's right and bottom edges.
    static bool MeetsClip(tagRECT const & a_Clip, bCRect const & a_Rect)
    {
        return a_Clip.right >= a_Rect.GetLeft() && a_Clip.left < a_Rect.GetRight() &&
               a_Clip.bottom >= a_Rect.GetTop() && a_Clip.top < a_Rect.GetBottom();
    }
    // The element's state image (state 0's for a null one, none beyond its
    // states) into the mapped rectangle with the element's draw flags.
    static void DrawStateImage(IRKGuiDevice2 * a_pDevice, CRKElement * a_pElement, TSI32 a_iState,
                               bCRect const & a_Mapped, TSU32 a_u32Colour)
    {
        if (!a_pElement)
            return;
        IRKGuiBitmap2 * pImage = nullptr;
        if (a_iState >= 0 && a_iState < a_pElement->StateCount())
        {
            pImage = a_pElement->GetStateImage(a_iState);
            if (!pImage)
                pImage = a_pElement->GetStateImage(0);
        }
        a_pDevice->DrawImage(pImage, a_Mapped, a_u32Colour, a_pElement->GetDrawFlags());
    }
    // The element's font, else the one in effect for the context's window.
    IRKGuiFont2 * ElementFont(CRKElement * a_pElement) const;

    SRKScreenPlace  m_Place;
    tagRECT         m_ClipRect;
    bool            m_bClip;
    bool            m_bDetached;
    CRKWnd *        m_pWnd;
    TSU32           m_u32Flags;
    CRKGuiModule2 * m_pModule;
};

class CRKCachedDC : public CRKDC
{
public:
    // A count falling from 2 to 1 hands the context back to its pool.
    TSU32        Release() override;
    virtual void ReleaseToPool();
    // The pool's and the module's own steps of the count (the module and its
    // contexts are used by one thread): the reference a context taken from
    // the pool comes with, and the release of it after a paint, which hands
    // the context back just as Release does.
    void AddTakenRef() { StepRefCountUnshared(1); }
    void ReleaseTakenRef();
};

// The context behind a context interface, or null for another kind: the
// module's own two kinds are told by their type alone, without the search
// of a cast through the hierarchy that every paint would pay.
inline CRKDC * g_RKAsDC(IRKGuiDC2 * a_pDC)
{
    if (!a_pDC)
        return nullptr;
    std::type_info const & Type = typeid(*a_pDC);
    if (Type == typeid(CRKCachedDC))
        return static_cast<CRKCachedDC *>(a_pDC);
    if (Type == typeid(CRKDC))
        return static_cast<CRKDC *>(a_pDC);
    return dynamic_cast<CRKDC *>(a_pDC);
}

// The module's contexts: the pool's free and in-use lists, and every plain
// context that lives, so that contexts in message words can be checked and
// a destroyed window's contexts detached.
class CRKDCPool
{
public:
    static constexpr TSI32 BatchSize = 10;

    CRKDCPool() = default;
    ~CRKDCPool();
    CRKDCPool(CRKDCPool const &)             = delete;
    CRKDCPool & operator=(CRKDCPool const &) = delete;

    // A pooled context set up for the window, one reference for the caller;
    // null when the set-up fails.
    CRKCachedDC * Take(CRKWnd * a_pWnd, CRKGuiModule2 * a_pModule, TSU32 a_u32Flags);
    // A pooled context in use goes back to the free list.
    void Return(CRKCachedDC * a_pDC);
    void AddPlain(CRKDC * a_pDC);
    void RemovePlain(CRKDC * a_pDC);
    // The live context at that address, or null.
    CRKDC * Lookup(void const * a_pValue) const;
    // Detaches every context of the window.
    void DetachWindow(CRKWnd * a_pWnd);
    // The context of a paint that sends no messages (a kind's own drawing
    // of itself, which hands the context to nobody): made once, set up anew
    // by each such paint and detached from the module after it, and never
    // among the live contexts, since no message word can carry it.
    CRKDC & QuietContext() { return m_pQuiet ? *m_pQuiet : MakeQuietContext(); }
    // Releases every pooled context (free ones first) and detaches the plain
    // ones from the module.
    void Clear();

    TSI32 GetFreeCount() const { return static_cast<TSI32>(m_arrFree.size()); }
    TSI32 GetInUseCount() const { return static_cast<TSI32>(m_arrInUse.size()); }

private:
    CRKDC & MakeQuietContext();

    std::vector<CRKCachedDC *> m_arrFree;
    std::vector<CRKCachedDC *> m_arrInUse;
    // Every live context, pooled or plain, by its interface address.
    std::unordered_map<void const *, CRKDC *> m_mapLive;
    // The last context Lookup found: a paint takes a pooled context and
    // asks for it at once. Forgotten whenever a context leaves the map.
    mutable void const * m_pLastKey = nullptr;
    mutable CRKDC *      m_pLastDC  = nullptr;
    CRKDC *              m_pQuiet   = nullptr;
};

#endif
