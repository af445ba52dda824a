/*
 * Supplies images that are painted by GDI calls instead of from stored pixels, and attaches them
 * to the states of an element. The SetElement functions create the images and hand them over,
 * after which the element keeps them alive. For frame controls the order matters:
 * SetElementFrameControl gives each state the same flags, and MarkFrameControlStates then adds
 * what sets the states apart. It changes the images already attached, so it has no effect on
 * states that have no frame control yet.
 */
#include "panelkit/ts_gdiimage.h"

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "panelkit/ts_element.h"
#include "platform/softgdi/ts_softgdi.h"

TSU32 CRKGdiImage::QueryInterface(RKGUID const & a_ID, void ** a_ppOut)
{
    if (a_ppOut && a_ID == IID_IRKGuiBitmap2)
        return g_RKAnswerInterface(static_cast<IRKGuiBitmap2 *>(this), a_ppOut);
    return CRKUnknown::QueryInterface(a_ID, a_ppOut);
}

bCString CRKGdiImage::GetBitmapNameA()
{
    return bCString();
}

bCUnicodeString CRKGdiImage::GetBitmapNameW()
{
    return bCUnicodeString();
}

// The base image paints nothing; the derived classes supply the drawing.
void CRKGdiImage::Draw(HDC, tagRECT *) {}

void CRKGdiCaption::Draw(HDC a_hDC, tagRECT * a_pRect)
{
    softgdi::DrawCaption(reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1)), a_hDC, a_pRect, m_u32Flags);
}

void CRKGdiFillRect::Draw(HDC a_hDC, tagRECT * a_pRect)
{
    // The fill covers the whole rectangle, edge included, so the outline has to come second to be
    // seen.
    softgdi::FillRect(a_hDC, a_pRect, softgdi::GetSysColorBrush(m_iColourIndex));
    softgdi::FrameRect(a_hDC, a_pRect, softgdi::GetSysColorBrush(COLOR_3DDKSHADOW));
}

void CRKGdiFocusRect::Draw(HDC a_hDC, tagRECT * a_pRect)
{
    // GDI draws the focus rectangle by inverting pixels, so drawing it a second time in the same
    // place removes it.
    softgdi::DrawFocusRect(a_hDC, a_pRect);
}

void CRKGdiFrameControl::Draw(HDC a_hDC, tagRECT * a_pRect)
{
    softgdi::DrawFrameControl(a_hDC, a_pRect, m_u32Type, m_u32State);
    // The hot look is a red outline over the finished control. This brush is created here and must
    // be deleted, unlike the system brushes used elsewhere.
    if (m_u32State & DFCS_HOT)
    {
        HBRUSH hRed = softgdi::CreateSolidBrush(RGB(255, 0, 0));
        softgdi::FrameRect(a_hDC, a_pRect, hRed);
        softgdi::DeleteObject(hRed);
    }
    // The low byte holds the kind of scroll control and the higher bits its condition, so the mask
    // is needed to compare the kind: a pushed grip is 0x0208, and 0x0208 & 0xFF leaves 0x08.
    if (m_u32Type == DFC_SCROLL && (m_u32State & 0xFF) == DFCS_SCROLLSIZEGRIP && (m_u32State & DFCS_PUSHED))
        softgdi::FrameRect(a_hDC, a_pRect, softgdi::GetSysColorBrush(COLOR_BTNHIGHLIGHT));
}

void CRKGdiFrameRect::Draw(HDC a_hDC, tagRECT * a_pRect)
{
    softgdi::FrameRect(a_hDC, a_pRect, softgdi::GetSysColorBrush(m_iColourIndex));
}

namespace
{
    // Hands a new image to the element's states (the element takes its own
    // reference) and drops the creation reference.
    template <class F> void ForEachState(CRKElement & a_Element, F a_MakeImage)
    {
        for (TSI32 iState = 0; iState < a_Element.GetStateCount(); ++iState)
        {
            // Each state gets an image object of its own. Sharing one would make flags added later
            // for one state show in all of them.
            CRKGdiImage * pImage = a_MakeImage(iState);
            pImage->AddRef();
            a_Element.SetStateImage(iState, pImage);
            pImage->Release();
        }
    }
} // namespace

void SetElementCaption(CRKElement & a_Element)
{
    // Only state 0 receives the caption image; further states of the element are left as they
    // were.
    CRKGdiImage * pImage = g_RKNewObject<CRKGdiCaption>(DC_TEXT | DC_GRADIENT);
    pImage->AddRef();
    a_Element.SetStateImage(0, pImage);
    pImage->Release();
}

void SetElementFrameControl(CRKElement & a_Element, TSU32 a_u32Type, TSU32 a_u32State)
{
    ForEachState(a_Element, [&](TSI32) { return g_RKNewObject<CRKGdiFrameControl>(a_u32Type, a_u32State); });
}

void SetElementFrameRect(CRKElement & a_Element, TSI32 a_iColourIndex)
{
    ForEachState(a_Element, [&](TSI32) { return g_RKNewObject<CRKGdiFrameRect>(a_iColourIndex); });
}

void SetElementFill(CRKElement & a_Element, TSI32 a_iColourIndex)
{
    ForEachState(a_Element,
                 [&](TSI32 a_iState)
                 {
                     // Only the scroll-bar colour varies by state: state 1 is filled with the
                     // highlight colour and state 2 with the dark shadow. Other states, and other
                     // colours in every state, use the index given.
                     TSI32 iIndex = a_iColourIndex;
                     if (a_iColourIndex == COLOR_SCROLLBAR && a_iState == 1)
                         iIndex = COLOR_BTNHIGHLIGHT;
                     else if (a_iColourIndex == COLOR_SCROLLBAR && a_iState == 2)
                         iIndex = COLOR_3DDKSHADOW;
                     return g_RKNewObject<CRKGdiFillRect>(iIndex);
                 });
}

void SetElementFocusRect(CRKElement & a_Element)
{
    IRKGuiBitmap2 * pImage = g_RKNewObject<CRKGdiFocusRect>();
    pImage->AddRef();
    // The focus image is set through SetImage, not as a state image, so the state images stay
    // untouched.
    a_Element.SetImage(0, pImage);
    pImage->Release();
}

void SetElementColour(CRKElement & a_Element, bCFloatAlphaColor const & a_Colour)
{
    for (TSI32 iState = 0; iState < a_Element.GetStateCount(); ++iState)
        a_Element.SetStateColour(iState, bCByteAlphaColor(a_Colour));
}

void MarkFrameControlStates(CRKElement & a_Element, TSU32 const * a_pu32Flags, TSI32 a_iCount)
{
    // The loop stops at the shorter of the table and the element's states. States whose image is
    // missing or of another class are passed over.
    for (TSI32 iState = 0; iState < a_iCount && iState < a_Element.GetStateCount(); ++iState)
        if (auto * pControl = dynamic_cast<CRKGdiFrameControl *>(a_Element.GetStateImage(iState)))
            pControl->AddStateFlags(a_pu32Flags[iState]);
}

void MarkFrameControlStates(CRKElement & a_Element)
{
    // The position in the table is the state number, so state 2 gets the pushed flag and state 0
    // gains nothing. An element with two states uses just the first two entries.
    static constexpr TSU32 s_au32Flags[] = {0, DFCS_HOT, DFCS_PUSHED, DFCS_INACTIVE};
    MarkFrameControlStates(a_Element, s_au32Flags, 4);
}
