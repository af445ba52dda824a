#ifndef TS_GDIIMAGE_H_INCLUDED
#define TS_GDIIMAGE_H_INCLUDED

// The GDI drawing images: small bitmaps made in code that draw themselves
// with one GDI-style call of the software surface (caption, filled rectangle,
// focus rectangle, frame control, framed rectangle). They give elements a
// look when no host bitmaps replace them; the default-look routines below
// hand them to elements.

#include "corekit/ts_rkunknown.h"
#include "panelkit/ts_guidevice.h"

class CRKElement;

class CRKGdiImage : public CRKUnknown, public IRKGuiBitmap2
{
public:
    TSU32 QueryInterface(RKGUID const & a_ID, void ** a_ppOut) override;

    // Empty: images made in code have no name.
    bCString        GetBitmapNameA() override;
    bCUnicodeString GetBitmapNameW() override;

    // Draws the image into the rectangle of the device context.
    virtual void Draw(HDC a_hDC, tagRECT * a_pRect);
};

// A title bar (DrawCaption with the handle value -1 and the caption flags).
class CRKGdiCaption : public CRKGdiImage
{
public:
    explicit CRKGdiCaption(TSU32 a_u32Flags = 0) : m_u32Flags(a_u32Flags) {}
    void  Draw(HDC a_hDC, tagRECT * a_pRect) override;
    TSU32 GetCaptionFlags() const { return m_u32Flags; }

private:
    TSU32 m_u32Flags;
};

// An image drawn in one system colour (COLOR_*).
class CRKGdiColourImage : public CRKGdiImage
{
public:
    explicit CRKGdiColourImage(TSI32 a_iColourIndex) : m_iColourIndex(a_iColourIndex) {}
    TSI32 GetColourIndex() const { return m_iColourIndex; }

protected:
    TSI32 m_iColourIndex;
};

// The system colour's brush filled in, framed with COLOR_3DDKSHADOW.
class CRKGdiFillRect : public CRKGdiColourImage
{
public:
    explicit CRKGdiFillRect(TSI32 a_iColourIndex = COLOR_SCROLLBAR) : CRKGdiColourImage(a_iColourIndex) {}
    void Draw(HDC a_hDC, tagRECT * a_pRect) override;
};

class CRKGdiFocusRect : public CRKGdiImage
{
public:
    void Draw(HDC a_hDC, tagRECT * a_pRect) override;
};

// A frame control; hot ones get a red frame, a pushed size grip a frame in
// COLOR_BTNHIGHLIGHT.
class CRKGdiFrameControl : public CRKGdiImage
{
public:
    CRKGdiFrameControl(TSU32 a_u32Type = 0, TSU32 a_u32State = 0) : m_u32Type(a_u32Type), m_u32State(a_u32State) {}
    void  Draw(HDC a_hDC, tagRECT * a_pRect) override;
    TSU32 GetControlType() const { return m_u32Type; }
    TSU32 GetStateFlags() const { return m_u32State; }
    void  AddStateFlags(TSU32 a_u32Flags) { m_u32State |= a_u32Flags; }

private:
    TSU32 m_u32Type;
    TSU32 m_u32State;
};

// A one-pixel frame in the system colour.
class CRKGdiFrameRect : public CRKGdiColourImage
{
public:
    explicit CRKGdiFrameRect(TSI32 a_iColourIndex = COLOR_SCROLLBAR) : CRKGdiColourImage(a_iColourIndex) {}
    void Draw(HDC a_hDC, tagRECT * a_pRect) override;
};

// --- default looks -------------------------------------------------------------------

// State 0's image becomes a caption with DC_TEXT | DC_GRADIENT.
void SetElementCaption(CRKElement & a_Element);
// Every state's image becomes this frame control.
void SetElementFrameControl(CRKElement & a_Element, TSU32 a_u32Type, TSU32 a_u32State);
// Every state's image becomes a frame in the system colour.
void SetElementFrameRect(CRKElement & a_Element, TSI32 a_iColourIndex);
// Every state's image becomes a fill of the system colour; for
// COLOR_SCROLLBAR, state 1 fills with COLOR_BTNHIGHLIGHT and state 2 with
// COLOR_3DDKSHADOW.
void SetElementFill(CRKElement & a_Element, TSI32 a_iColourIndex);
// Extra image 0 (the focus image) becomes a focus rectangle.
void SetElementFocusRect(CRKElement & a_Element);
// Every state's tint.
void SetElementColour(CRKElement & a_Element, bCFloatAlphaColor const & a_Colour);
// Frame controls of state 1 gain DFCS_HOT, of state 2 DFCS_PUSHED, of state 3
// DFCS_INACTIVE; images of other kinds stay as they are.
void MarkFrameControlStates(CRKElement & a_Element);
// Frame controls of each state gain that state's flags from the list (states
// beyond the list or the element's states are left alone).
void MarkFrameControlStates(CRKElement & a_Element, TSU32 const * a_pu32Flags, TSI32 a_iCount);

#endif
