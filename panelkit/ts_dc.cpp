/*
 * Turns drawing calls given in a window's own coordinates into calls on the module's current
 * device, and manages the contexts that do so. Setup fixes the place and the clip; a draw with a
 * rectangle then runs through DrawMapped, which asks Device for the target and MapRect for the
 * screen rectangle. Measuring goes to the device without mapping. The pool lends contexts from a
 * free list and gets them back through the reference count, while one map of live contexts serves
 * address checks and the detaching of a destroyed window's contexts.
 */
#include "panelkit/ts_dc.h"

#include <algorithm>
#include <utility>

#include "bedrock/math/ts_rect.h"
#include "panelkit/ts_element.h"
#include "panelkit/ts_module.h"
#include "panelkit/ts_wnd.h"

namespace
{
    TSWChar const s_EmptyText[] = {0};

    TSWChar const * TextOrEmpty(TSWChar const * a_pText)
    {
        return a_pText ? a_pText : s_EmptyText;
    }

    // Position and size become edges: x 10 with width 30 gives left 10 and right 40.
    bCRect MakeRect(TSI32 a_iX, TSI32 a_iY, TSI32 a_iWidth, TSI32 a_iHeight)
    {
        return bCRect(a_iX, a_iY, bCPoint::WrapAdd(a_iX, a_iWidth), bCPoint::WrapAdd(a_iY, a_iHeight));
    }

    // The class has two bases, so its interface part can lie at another address than the object
    // itself. The map is searched by the interface's address, so each insert and erase must go
    // through this cast.
    void const * Key(CRKDC const * a_pDC)
    {
        return static_cast<IRKGuiDC2 const *>(a_pDC);
    }
} // namespace

CRKDC::CRKDC()
    : m_Place{0, 0, 0, 0}, m_ClipRect{0, 0, 0, 0}, m_bClip(false), m_bDetached(false), m_pWnd(nullptr), m_u32Flags(0),
      m_pModule(nullptr)
{
}

CRKDC::~CRKDC()
{
    // The map holds bare pointers, so a context must leave it before its memory goes. After
    // DetachFromModule this step is skipped, and whoever detached it has to see to the map entry.
    if (m_pModule)
        m_pModule->GetDCPool().RemovePlain(this);
}

TSU32 CRKDC::QueryInterface(RKGUID const & a_ID, void ** a_ppOut)
{
    if (a_ppOut && a_ID == IID_IRKGuiDC2)
        return g_RKAnswerInterface(static_cast<IRKGuiDC2 *>(this), a_ppOut);
    return CRKUnknown::QueryInterface(a_ID, a_ppOut);
}

bool CRKDC::Setup(CRKWnd * a_pWnd, CRKGuiModule2 * a_pModule, TSU32 a_u32Flags)
{
    if (!a_pWnd)
        return false;
    // The window's (or its client area's) screen place and the parent's
    // rectangle for the clip, from one walk up to the screen.
    bool const bParentClip = (a_u32Flags & DCX_PARENTCLIP) != 0;
    // The call stands left of && because it also fills m_Place, which is needed without a clip
    // too. Clipping is on only if the call answers true and DCX_PARENTCLIP is set.
    m_bClip =
        a_pWnd->GetScreenPlace(!(a_u32Flags & DCX_WINDOW), m_Place, bParentClip ? &m_ClipRect : nullptr) && bParentClip;
    m_pWnd      = a_pWnd;
    m_u32Flags  = a_u32Flags;
    m_pModule   = a_pModule;
    m_bDetached = false;
    return true;
}

void CRKDC::Detach()
{
    // Clearing the window keeps ElementFont from asking a destroyed one for its font. m_pModule
    // stays set, since the way back to the pool and the destructor's removal from the map both
    // need it.
    m_pWnd      = nullptr;
    m_bDetached = true;
}

tagRECT CRKDC::GetScreenRect() const
{
    return {m_Place.m_iX, m_Place.m_iY, bCPoint::WrapAdd(m_Place.m_iX, m_Place.m_iWidth),
            bCPoint::WrapAdd(m_Place.m_iY, m_Place.m_iHeight)};
}

IRKGuiDevice2 * CRKDC::Device() const
{
    return m_bDetached || !m_pModule ? nullptr : m_pModule->GetDevice();
}

IRKGuiDevice2 * CRKDC::GetDevice()
{
    return Device();
}

// Tests the rectangle against the context's size, moves it by the origin, then tests the clip. At
// place (200, 50) with size 100 by 40, (10, 5, 30, 20) becomes (210, 55, 230, 70). A rectangle
// partly outside is passed on whole, not cut.
bool CRKDC::MapRect(bCRect const * a_pRect, bCRect & a_Out) const
{
    if (!a_pRect)
        a_Out = bCRect(GetScreenRect());
    else
    {
        // With width 100, a left edge of 99 is kept and 100 is dropped; a right edge of 0 is kept
        // and -1 is dropped.
        if (a_pRect->GetLeft() >= m_Place.m_iWidth || a_pRect->GetTop() >= m_Place.m_iHeight ||
            a_pRect->GetRight() < 0 || a_pRect->GetBottom() < 0)
            return false;
        g_RKSetMappedRect(a_Out, bCPoint::WrapAdd(a_pRect->GetLeft(), m_Place.m_iX),
                          bCPoint::WrapAdd(a_pRect->GetTop(), m_Place.m_iY),
                          bCPoint::WrapAdd(a_pRect->GetRight(), m_Place.m_iX),
                          bCPoint::WrapAdd(a_pRect->GetBottom(), m_Place.m_iY));
    }
    // The clip rectangle is in screen coordinates, so it can only be compared after mapping. a_Out
    // is already written even when the answer is false.
    return !m_bClip || MeetsClip(m_ClipRect, a_Out);
}

TSI32 CRKDC::CalcFontHeight(IRKGuiFont2 * a_pFont, TSU32 a_u32Flags)
{
    IRKGuiDevice2 * pDevice = Device();
    return pDevice ? pDevice->CalcFontHeight(a_pFont, a_u32Flags) : 0;
}

TSI32 CRKDC::CalcCharWidth(IRKGuiFont2 * a_pFont, TSU32 a_u32Character)
{
    IRKGuiDevice2 * pDevice = Device();
    return pDevice ? pDevice->CalcCharWidth(a_pFont, a_u32Character) : 0;
}

TSI32 CRKDC::CalcTextWidthA(IRKGuiFont2 * a_pFont, char const * a_pcText, TSI32 a_iLength)
{
    // Starts as zeros so that the width comes out as 0 when there is no device to fill it in.
    tagRECT Rect = {0, 0, 0, 0};
    CalcTextRectA(a_pFont, a_pcText, a_iLength, &Rect, DT_SINGLELINE, 0);
    return bCPoint::WrapSub(Rect.right, Rect.left);
}

TSI32 CRKDC::CalcTextWidthW(IRKGuiFont2 * a_pFont, TSWChar const * a_pText, TSI32 a_iLength)
{
    tagRECT Rect = {0, 0, 0, 0};
    CalcTextRectW(a_pFont, a_pText, a_iLength, &Rect, DT_SINGLELINE, 0);
    return bCPoint::WrapSub(Rect.right, Rect.left);
}

TSI32 CRKDC::CalcTextRectA(IRKGuiFont2 * a_pFont, char const * a_pcText, TSI32 a_iLength, tagRECT * a_pRect,
                           TSU32 a_u32Format, TSU32 a_u32Reserved)
{
    IRKGuiDevice2 * pDevice = Device();
    return pDevice ? pDevice->CalcTextRectA(a_pFont, a_pcText, a_iLength, a_pRect, a_u32Format, a_u32Reserved) : 0;
}

TSI32 CRKDC::CalcTextRectW(IRKGuiFont2 * a_pFont, TSWChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect,
                           TSU32 a_u32Format, TSU32 a_u32Reserved)
{
    IRKGuiDevice2 * pDevice = Device();
    return pDevice ? pDevice->CalcTextRectW(a_pFont, a_pText, a_iLength, a_pRect, a_u32Format, a_u32Reserved) : 0;
}

// True means that a device was there, not that something was drawn: a dropped rectangle also
// answers true. a_Draw runs at once, within this call, so the callers' lambdas may capture their
// parameters by reference.
template <class F> bool CRKDC::DrawMapped(bCRect const * a_pRect, F a_Draw)
{
    IRKGuiDevice2 * pDevice = Device();
    if (!pDevice)
        return false;
    bCRect Mapped;
    if (MapRect(a_pRect, Mapped))
        a_Draw(pDevice, Mapped);
    return true;
}

bool CRKDC::DrawRect(bCRect const * a_pRect, TSU32 a_u32Colour)
{
    return DrawMapped(a_pRect, [&](IRKGuiDevice2 * a_pDevice, bCRect & a_Mapped)
                      { a_pDevice->DrawRect(a_Mapped, a_u32Colour); });
}

bool CRKDC::DrawImage(IRKGuiBitmap2 * a_pBitmap, bCRect const * a_pRect, TSU32 a_u32Colour)
{
    return DrawMapped(a_pRect, [&](IRKGuiDevice2 * a_pDevice, bCRect & a_Mapped)
                      { a_pDevice->DrawImage(a_pBitmap, a_Mapped, a_u32Colour, RK_DEFAULT_DRAW_FLAGS); });
}

bool CRKDC::DrawImage(IRKGuiCursor2 * a_pCursor, bCPoint a_Point, TSU32 a_u32Colour)
{
    IRKGuiDevice2 * pDevice = Device();
    if (!pDevice)
        return false;
    // The point is handed on unchanged; neither the origin nor the clip is applied to it.
    pDevice->DrawImage(a_pCursor, a_Point, a_u32Colour, RK_DEFAULT_DRAW_FLAGS);
    return true;
}

bool CRKDC::DrawImage(IRKGuiImageList2 * a_pList, TSI32 a_iIndex, bCRect const * a_pRect, TSU32 a_u32Colour,
                      TSU32 a_u32Flags)
{
    return DrawMapped(a_pRect, [&](IRKGuiDevice2 * a_pDevice, bCRect & a_Mapped)
                      { a_pDevice->DrawImage(a_pList, a_iIndex, a_Mapped, a_u32Colour, a_u32Flags); });
}

bool CRKDC::DrawTextA(IRKGuiFont2 * a_pFont, bCRect const * a_pRect, char const * a_pcText, TSI32 a_iLength,
                      TSU32 a_u32Colour, TSU32 a_u32Colour2, TSU32 a_u32Format)
{
    return DrawMapped(a_pRect,
                      [&](IRKGuiDevice2 * a_pDevice, bCRect & a_Mapped)
                      {
                          // A null text must lose its length as well: with a length of 5 kept, the
                          // device would be told to read past the end of the empty text.
                          a_pDevice->DrawTextA(a_pFont, a_pcText ? a_pcText : "", a_pcText ? a_iLength : 0, a_Mapped,
                                               a_u32Colour, a_u32Colour2, a_u32Format, 0);
                      });
}

bool CRKDC::DrawTextA(IRKGuiFont2 * a_pFont, bCRect const * a_pRect, char const * a_pcText, TSI32 a_iLength,
                      TSU32 a_u32Colour, TSU32 a_u32Format)
{
    return DrawTextA(a_pFont, a_pRect, a_pcText, a_iLength, a_u32Colour, a_u32Colour, a_u32Format);
}

bool CRKDC::DrawTextW(IRKGuiFont2 * a_pFont, bCRect const * a_pRect, TSWChar const * a_pText, TSI32 a_iLength,
                      TSU32 a_u32Colour, TSU32 a_u32Colour2, TSU32 a_u32Format)
{
    return DrawMapped(a_pRect,
                      [&](IRKGuiDevice2 * a_pDevice, bCRect & a_Mapped)
                      {
                          a_pDevice->DrawTextW(a_pFont, TextOrEmpty(a_pText), a_pText ? a_iLength : 0, a_Mapped,
                                               a_u32Colour, a_u32Colour2, a_u32Format, 0);
                      });
}

bool CRKDC::DrawTextW(IRKGuiFont2 * a_pFont, bCRect const * a_pRect, TSWChar const * a_pText, TSI32 a_iLength,
                      TSU32 a_u32Colour, TSU32 a_u32Format)
{
    return DrawTextW(a_pFont, a_pRect, a_pText, a_iLength, a_u32Colour, a_u32Colour, a_u32Format);
}

// ---------------------------------------------------------------------------
// Element drawing
// ---------------------------------------------------------------------------

bool CRKDC::DrawElement(CRKElement * a_pElement, TSI32 a_iState, bCRect const * a_pRect, TSU32 a_u32Colour)
{
    return DrawMapped(a_pRect, [&](IRKGuiDevice2 * a_pDevice, bCRect & a_Mapped)
                      { DrawStateImage(a_pDevice, a_pElement, a_iState, a_Mapped, a_u32Colour); });
}

bool CRKDC::DrawElementRect(CRKElement * a_pElement, TSI32 a_iState, TSI32 a_iX, TSI32 a_iY, TSI32 a_iWidth,
                            TSI32 a_iHeight, TSU32 a_u32Colour)
{
    bCRect Rect = MakeRect(a_iX, a_iY, a_iWidth, a_iHeight);
    return DrawElement(a_pElement, a_iState, &Rect, a_u32Colour);
}

bool CRKDC::DrawElementFocus(CRKElement * a_pElement, bCRect const * a_pRect)
{
    return DrawMapped(a_pRect,
                      [&](IRKGuiDevice2 * a_pDevice, bCRect & a_Mapped)
                      {
                          // Tested inside the drawing step, so a null element still answers true
                          // when there is a device.
                          if (a_pElement)
                              a_pDevice->DrawImage(a_pElement->GetExtraImage(0), a_Mapped, RK_UNTINTED,
                                                   a_pElement->GetDrawFlags());
                      });
}

// Reads a_pElement without a test, so callers must rule out null first. The result is null when
// the element has no font and the context has no window.
IRKGuiFont2 * CRKDC::ElementFont(CRKElement * a_pElement) const
{
    IRKGuiFont2 * pFont = a_pElement->GetFont();
    return pFont || !m_pWnd ? pFont : m_pWnd->GetFontInEffect();
}

bool CRKDC::DrawElementText(CRKElement * a_pElement, TSI32 a_iState, bCRect const * a_pRect, TSWChar const * a_pText,
                            TSU32 a_u32Format)
{
    // An empty text (a window without a title, most often) reaches only a
    // device that may draw or note it.
    if (PassesOverElementText(a_pText))
        return true;
    return DrawMapped(a_pRect,
                      [&](IRKGuiDevice2 * a_pDevice, bCRect & a_Mapped)
                      {
                          if (!a_pElement)
                              return;
                          TSU32 u32Format = a_u32Format == 0xFFFFFFFF ? a_pElement->GetTextFormat() : a_u32Format;
                          a_pDevice->DrawTextW(ElementFont(a_pElement), TextOrEmpty(a_pText), -1, a_Mapped,
                                               a_pElement->GetStateColour(a_iState), a_pElement->GetStateColour(1),
                                               u32Format, 0);
                      });
}

bool CRKDC::DrawElementTextRect(CRKElement * a_pElement, TSI32 a_iState, TSI32 a_iX, TSI32 a_iY, TSI32 a_iWidth,
                                TSI32 a_iHeight, TSWChar const * a_pText, TSU32 a_u32Format)
{
    bCRect Rect = MakeRect(a_iX, a_iY, a_iWidth, a_iHeight);
    return DrawElementText(a_pElement, a_iState, &Rect, a_pText, a_u32Format);
}

// Without a device the answer is false even for an empty text, so DrawElementText goes on to
// DrawMapped and reports the lack of a device as false.
bool CRKDC::PassesOverElementText(TSWChar const * a_pText) const
{
    if (a_pText && a_pText[0])
        return false;
    IRKGuiDevice2 const * const pDevice = Device();
    return pDevice && pDevice->PassesOverEmptyText();
}

TSI32 CRKDC::CalcElementText(CRKElement * a_pElement, tagRECT * a_pRect, TSWChar const * a_pText, TSU32 a_u32Format)
{
    IRKGuiDevice2 * pDevice = Device();
    if (!pDevice || !a_pElement)
        return 0;
    TSU32 u32Format = a_u32Format == 0xFFFFFFFF ? a_pElement->GetTextFormat() : a_u32Format;
    return pDevice->CalcTextRectW(ElementFont(a_pElement), TextOrEmpty(a_pText), -1, a_pRect, u32Format, 0);
}

// ---------------------------------------------------------------------------
// Pooled contexts
// ---------------------------------------------------------------------------

TSU32 CRKCachedDC::Release()
{
    TSU32 u32Count = CRKUnknown::Release();
    // At 1 only the pool's reference is left. At 0 the object may be gone, so from here on the
    // local count decides and no member is read.
    if (u32Count == 1)
        ReleaseToPool();
    return u32Count;
}

void CRKCachedDC::ReleaseTakenRef()
{
    // Only the pool's reference left after this one: the count falls from 2
    // to 1 without an atomic step. Otherwise a kept reference may be given
    // back on another path, and the count takes its ordinary step.
    if (GetRefCount() != 2)
    {
        // With a count of 3 this leaves 2 and the context stays in use; the later Release that
        // brings it to 1 hands it back.
        Release();
        return;
    }
    StepRefCountUnshared(-1);
    ReleaseToPool();
}

void CRKCachedDC::ReleaseToPool()
{
    // Null once the context is back in the pool or the pool was cleared; nothing is left to do
    // then.
    if (m_pModule)
        m_pModule->GetDCPool().Return(this);
}

CRKDCPool::~CRKDCPool()
{
    Clear();
}

CRKCachedDC * CRKDCPool::Take(CRKWnd * a_pWnd, CRKGuiModule2 * a_pModule, TSU32 a_u32Flags)
{
    if (m_arrFree.empty())
        for (TSI32 i = 0; i < BatchSize; ++i)
        {
            CRKCachedDC * pDC = g_RKNewObject<CRKCachedDC>();
            // The pool's own reference, held while the context is free and while it is lent out,
            // until Clear gives it up.
            pDC->AddRef();
            m_arrFree.push_back(pDC);
            m_mapLive.emplace(Key(pDC), pDC);
        }
    if (m_arrFree.empty())
        return nullptr;
    CRKCachedDC * pDC = m_arrFree.back();
    m_arrFree.pop_back();
    if (!pDC->Setup(a_pWnd, a_pModule, a_u32Flags))
    {
        // No reference was added yet, so putting the context back on the list undoes the take
        // completely.
        m_arrFree.push_back(pDC);
        return nullptr;
    }
    m_arrInUse.push_back(pDC);
    pDC->AddTakenRef();
    return pDC;
}

void CRKDCPool::Return(CRKCachedDC * a_pDC)
{
    // Searched from the back, where the contexts taken last stand. One that is not in use is
    // ignored, so a second return cannot put it on the free list twice.
    auto It = std::find(m_arrInUse.rbegin(), m_arrInUse.rend(), a_pDC);
    if (It == m_arrInUse.rend())
        return;
    // A free context thus has no device until Take sets it up again. It stays in m_mapLive all the
    // while.
    a_pDC->DetachFromModule();
    // A reverse iterator's base lies one element further on. With A, B, C in use and B found,
    // It.base() points to C and std::next(It).base() to B.
    m_arrInUse.erase(std::next(It).base());
    m_arrFree.push_back(a_pDC);
}

void CRKDCPool::AddPlain(CRKDC * a_pDC)
{
    // Takes no reference: the map only notes the context, and its destructor takes it out again.
    m_mapLive.emplace(Key(a_pDC), a_pDC);
}

void CRKDCPool::RemovePlain(CRKDC * a_pDC)
{
    // Otherwise Lookup could answer from the remembered pair with a context that is being
    // destroyed.
    m_pLastKey = nullptr;
    m_pLastDC  = nullptr;
    m_mapLive.erase(Key(a_pDC));
}

CRKDC * CRKDCPool::Lookup(void const * a_pValue) const
{
    // The value is only compared, never followed, so an arbitrary message word may be passed in.
    if (a_pValue && a_pValue == m_pLastKey)
        return m_pLastDC;
    auto It = m_mapLive.find(a_pValue);
    if (It == m_mapLive.end())
        return nullptr;
    m_pLastKey = a_pValue;
    m_pLastDC  = It->second;
    return It->second;
}

void CRKDCPool::DetachWindow(CRKWnd * a_pWnd)
{
    for (auto & Entry : m_mapLive)
        if (Entry.second->GetWnd() == a_pWnd)
            Entry.second->Detach();
}

// Called only while m_pQuiet is null; a second call would overwrite the pointer and lose the
// reference taken here.
CRKDC & CRKDCPool::MakeQuietContext()
{
    m_pQuiet = g_RKNewObject<CRKDC>();
    m_pQuiet->AddRef();
    return *m_pQuiet;
}

void CRKDCPool::Clear()
{
    m_pLastKey = nullptr;
    m_pLastDC  = nullptr;
    // Emptied before the release, so a second Clear, such as the destructor's after an explicit
    // one, finds nothing to release.
    if (CRKDC * pQuiet = std::exchange(m_pQuiet, nullptr))
    {
        pQuiet->DetachFromModule();
        pQuiet->Release();
    }
    // Free contexts first, then those still in use (their holders keep them
    // alive, cut off from the module), then the plain ones still held.
    for (CRKCachedDC * pDC : m_arrFree)
    {
        // The entry has to go before the release, because the last loop below follows each pointer
        // still in the map.
        m_mapLive.erase(Key(pDC));
        pDC->DetachFromModule();
        pDC->Release();
    }
    m_arrFree.clear();
    for (CRKCachedDC * pDC : m_arrInUse)
    {
        m_mapLive.erase(Key(pDC));
        // Must precede Release: a count falling from 2 to 1 would otherwise call Return, which
        // erases from m_arrInUse while this loop walks it.
        pDC->DetachFromModule();
        pDC->Release();
    }
    m_arrInUse.clear();
    for (auto & Entry : m_mapLive)
        Entry.second->DetachFromModule();
    m_mapLive.clear();
}
