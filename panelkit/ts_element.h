#ifndef TS_ELEMENT_H_INCLUDED
#define TS_ELEMENT_H_INCLUDED

// CRKElement: the look of one part of a window. A nominal size, one image and
// one tint per interaction state (0 normal, 1 hot, 2 pushed, 3 disabled;
// frames use eight), extra images of which the first is the focus image, a
// font (null: the window's) and a default text format. The element holds one
// reference to every image and to its font; copies share them with a
// reference added. Elements live in their window's element array and are
// not counted themselves.

#include <vector>

#include "bedrock/math/ts_color.h"
#include "panelkit/ts_guidevice.h"

class CRKElement : public IRKGuiElement2
{
public:
    static constexpr TSI32 DefaultStateCount = 4;

    CRKElement();
    CRKElement(CRKElement const & a_Other);
    CRKElement(CRKElement && a_Other) noexcept;
    CRKElement & operator=(CRKElement const & a_Other);
    CRKElement & operator=(CRKElement && a_Other) noexcept;
    ~CRKElement() override;

    bCString        GetNameA() override;
    bCUnicodeString GetNameW() override;
    TSI32           GetStateCount() override;
    bool            GetState(TSU32 a_u32Index, SRKGuiElementState * a_pOut) override;
    bool            SetState(TSU32 a_u32Index, SRKGuiElementState const * a_pIn) override;
    TSI32           GetImageCount() override;
    bool            GetImage(TSU32 a_u32Index, IRKGuiBitmap2 *& a_pOut) override;
    bool            SetImage(TSU32 a_u32Index, IRKGuiBitmap2 * const & a_pImage) override;
    TSU32           GetDrawFlags() override { return m_u32DrawFlags; }
    void            SetDrawFlags(TSU32 a_u32Flags) override { m_u32DrawFlags = a_u32Flags; }
    IRKGuiFont2 *   GetFont() override { return m_pFont; }
    TSU32           GetTextFormat() override { return m_u32TextFormat; }
    void            SetFont(IRKGuiFont2 * a_pFont) override;
    void            SetTextFormat(TSU32 a_u32Format) override { m_u32TextFormat = a_u32Format; }
    bCPoint         GetSize() override;
    void            SetSize(TSI32 a_iWidth, TSI32 a_iHeight) override;

    // --- what the module's drawing code reads ---------------------------------

    TSI32 GetWidth() const { return m_iWidth; }
    TSI32 GetHeight() const { return m_iHeight; }
    // Resizes the state array; new states are opaque black without image.
    void  SetStateCount(TSI32 a_iCount);
    TSI32 StateCount() const { return static_cast<TSI32>(m_arrStates.size()); }
    // The image of a state, no reference added; null outside the states.
    IRKGuiBitmap2 * GetStateImage(TSI32 a_iState) const
    {
        if (a_iState < 0 || a_iState >= StateCount())
            return nullptr;
        return m_arrStates[static_cast<std::size_t>(a_iState)].m_pImage;
    }
    // Replaces a state's image (the new one gains a reference); ignored
    // outside the states.
    void SetStateImage(TSI32 a_iState, IRKGuiBitmap2 * a_pImage);
    // A state's tint as 0xAARRGGBB; 0 outside the states.
    TSU32 GetStateColour(TSI32 a_iState) const;
    void  SetStateColour(TSI32 a_iState, bCByteAlphaColor const & a_Colour);
    // The same where the state has another tint; ignored outside the states.
    void ReplaceStateColour(TSI32 a_iState, bCByteAlphaColor const & a_Colour)
    {
        if (a_iState < 0 || a_iState >= StateCount())
            return;
        bCByteAlphaColor & Colour = m_arrStates[static_cast<std::size_t>(a_iState)].m_Colour;
        if (Colour.GetRed() != a_Colour.GetRed() || Colour.GetGreen() != a_Colour.GetGreen() ||
            Colour.GetBlue() != a_Colour.GetBlue() || Colour.GetAlpha() != a_Colour.GetAlpha())
            Colour = a_Colour;
    }
    // The extra image at the index, no reference added; null when missing.
    IRKGuiBitmap2 * GetExtraImage(TSI32 a_iIndex) const;

private:
    struct SState
    {
        bCByteAlphaColor m_Colour;
        IRKGuiBitmap2 *  m_pImage;
    };

    void AddReferences();
    void ReleaseAll();

    TSI32                        m_iWidth;
    TSI32                        m_iHeight;
    TSU32                        m_u32TextFormat;
    TSU32                        m_u32DrawFlags;
    std::vector<SState>          m_arrStates;
    std::vector<IRKGuiBitmap2 *> m_arrImages;
    IRKGuiFont2 *                m_pFont;
};

// Swaps a counted pointer: the new one gains a reference, the old one loses
// one.
template <class T> void g_RKExchange(T *& a_pSlot, T * a_pNew)
{
    if (a_pNew)
        a_pNew->AddRef();
    T * pOld = a_pSlot;
    a_pSlot  = a_pNew;
    if (pOld)
        pOld->Release();
}

#endif
