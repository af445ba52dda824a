// The D3DX font and sprite wrappers of the Direct3D 9 back end.

#include "engine/components/gfx/dx9/ts_dx9font.h"

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/math/ts_vector2.h"
#include "engine/components/gfx/dx9/ts_dx9texture.h"

#include <cstdlib>
#include <cstring>

namespace
{
    // Forwards engine font and sprite calls to one ID3DXFont or ID3DXSprite, turning rectangles,
    // vectors and matrices into their Direct3D forms and HRESULTs into bEResult. Each constructor
    // creates the D3DX object, takes a second reference and registers the wrapper with the device;
    // the destructor undoes this. A null m_pFont or m_pSprite marks a wrapper whose creation
    // failed, and the methods test for it before use. Text meets sprites in two ways: the font's
    // measuring calls accept a sprite, and the sprite's text calls borrow the font's handle.
    bEResult Result(HRESULT a_Result)
    {
        return SUCCEEDED(a_Result) ? bEResult_Ok : bEResult_False;
    }

    // The dynamic_cast gives null for a null pointer and for a sprite of another back end, so
    // callers may hand on any eCAPISprite. D3DX takes a null sprite in its text calls and then
    // uses one of its own.
    ID3DXSprite * SpriteOf(eCAPISprite * a_pSprite)
    {
        eCDX9Sprite * pSprite = dynamic_cast<eCDX9Sprite *>(a_pSprite);
        return pSprite ? pSprite->GetHandle() : nullptr;
    }

    // Element i goes to row i / 4, column i % 4: element 6 lands in m[1][2], element 12 in
    // m[3][0]. Nothing is transposed on the way, provided GetElement counts along the rows.
    D3DMATRIX ToD3D(bCMatrix const & a_Matrix)
    {
        D3DMATRIX Matrix;
        for (TSI32 i = 0; i < 16; ++i)
            Matrix.m[i / 4][i % 4] = a_Matrix.GetElement(i);
        return Matrix;
    }
} // namespace

// --- font -------------------------------------------------------------------------------------

eCDX9Font::eCDX9Font(G::eSFontDesc & a_Desc, IDirect3DDevice9 * a_pD3DDevice, eCDX9Device * a_pDevice,
                     bool & a_bCreated)
    : m_pD3DDevice(a_pD3DDevice), m_pDevice(a_pDevice)
{
    // The flag is cleared first, so the early return below reports failure without setting it
    // again.
    a_bCreated = false;
    // The device test must come first: it keeps D3DXCreateFontW from being called without a
    // device. The last test covers a call that succeeds but leaves no font.
    if (!m_pD3DDevice ||
        FAILED(D3DXCreateFontW(m_pD3DDevice, a_Desc.m_iHeight, a_Desc.m_u32Width, a_Desc.m_u32Weight,
                               a_Desc.m_u32MipLevels, static_cast<TSI32>(a_Desc.m_u32Italic), a_Desc.m_u32CharSet,
                               a_Desc.m_u32OutputPrecision, a_Desc.m_u32Quality, a_Desc.m_u32PitchAndFamily,
                               a_Desc.m_strFaceName.GetText(), &m_pFont)) ||
        !m_pFont)
    {
        m_pFont = nullptr;
        return;
    }
    // The wrapper now holds two references, one from the creation and this one. The destructor
    // passes 2 to ReleaseHeld to match; change one and the other must follow.
    m_pFont->AddRef();
    // The description becomes what the font is.
    D3DXFONT_DESCW Desc;
    // If the query fails, the caller's description stays as it was given and the creation still
    // counts as a success.
    if (SUCCEEDED(m_pFont->GetDescW(&Desc)))
    {
        a_Desc.m_iHeight            = Desc.Height;
        a_Desc.m_u32Width           = Desc.Width;
        a_Desc.m_u32Weight          = Desc.Weight;
        a_Desc.m_u32MipLevels       = Desc.MipLevels;
        a_Desc.m_u32Italic          = static_cast<TSU32>(Desc.Italic);
        a_Desc.m_u32CharSet         = Desc.CharSet;
        a_Desc.m_u32OutputPrecision = Desc.OutputPrecision;
        a_Desc.m_u32Quality         = Desc.Quality;
        a_Desc.m_u32PitchAndFamily  = Desc.PitchAndFamily;
        a_Desc.m_strFaceName.SetText(Desc.FaceName);
    }
    // Registration comes only after the font exists, so the device is never given a wrapper whose
    // creation failed.
    if (m_pDevice)
        m_pDevice->AddFontWrapper(this);
    a_bCreated = true;
}

eCDX9Font::~eCDX9Font()
{
    // The 2 stands for the creation reference and the AddRef of the constructor.
    dx9::ReleaseHeld(m_pFont, 2);
    if (m_pDevice)
        m_pDevice->RemoveFontWrapper(this);
    // The array owns one reference to each sheet wrapper, the one its new gave. GetGlyphData adds
    // none for its caller, so a sheet pointer kept beyond the font needs a reference of its own.
    for (TSI32 i = 0; i < m_arrSheets.GetCount(); ++i)
        m_arrSheets[i]->Release();
    m_arrSheets.RemoveAll();
}

// D3DX requires this before the device is reset and OnResetDevice after it, since the font keeps
// its glyph sheets in device memory.
bEResult eCDX9Font::OnLostDevice()
{
    return m_pFont ? Result(m_pFont->OnLostDevice()) : bEResult_False;
}

bEResult eCDX9Font::OnResetDevice()
{
    return m_pFont ? Result(m_pFont->OnResetDevice()) : bEResult_False;
}

// The glyph is named by its index in the font, not by its character code; GetTextIndices turns
// text into such indices. The outputs are the glyph's box on its sheet, the step to the next cell,
// and the sheet itself.
bEResult eCDX9Font::GetGlyphData(TSU32 a_u32Glyph, bCRect & a_Box, bCVector2 & a_vecCellIncrement,
                                 eCAPITexture *& a_pSheet, G::eSGfxLayersDesc & a_Desc)
{
    if (!m_pFont)
        return bEResult_False;
    // Has the glyph drawn into a sheet before it is asked for. The range holds just this one
    // glyph, as both ends are the same. Its result is not needed, because a glyph that cannot be
    // had shows up in the call below.
    m_pFont->PreloadGlyphs(a_u32Glyph, a_u32Glyph);
    IDirect3DTexture9 * pTexture = nullptr;
    tagRECT             Box;
    tagPOINT            Increment;
    // A glyph that comes without a texture is answered like a failed call, and the box, increment
    // and sheet of the caller stay untouched.
    if (FAILED(m_pFont->GetGlyphData(a_u32Glyph, &pTexture, &Box, &Increment)) || !pTexture)
        return bEResult_False;
    a_Box              = bCRect(Box);
    a_vecCellIncrement = bCVector2(static_cast<TSF32>(Increment.x), static_cast<TSF32>(Increment.y));
    // One wrapper per sheet, made (and the description filled) the first
    // time the sheet is seen.
    for (TSI32 i = 0; i < m_arrSheets.GetCount(); ++i)
    {
        IDirect3DTexture9 * pHandle = nullptr;
        // Sheets are told apart by their Direct3D texture pointer. On a match a_Desc is left as
        // the caller passed it; only the creation of a new wrapper below receives it.
        if (m_arrSheets[i]->GetTextureHandle(&pHandle) && pHandle == pTexture)
        {
            a_pSheet = m_arrSheets[i];
            return bEResult_Ok;
        }
    }
    eCDX9Texture * pSheet = new eCDX9Texture(pTexture, m_pDevice, a_Desc);
    if (!pSheet)
        return bEResult_False;
    m_arrSheets.Add(pSheet);
    a_pSheet = pSheet;
    return bEResult_Ok;
}

namespace
{
    // The glyph indices of a text of either width through the GDI query of
    // that width, missing glyphs marked.
    template <typename Text, typename Query>
    bEResult TextIndices(ID3DXFont * a_pFont, Text const & a_strText, TSU16 * a_pIndices, TSU16 & a_u16Count,
                         Query a_fnQuery)
    {
        // The index buffer belongs to the caller and must exist already: although the methods take
        // the pointer by reference, it is only written through, never replaced. It needs room for
        // one 16-bit index per character of the text, so 5 characters need 10 bytes.
        if (!a_pFont || !a_pIndices)
            return bEResult_False;
        // The font's own device context has the font selected, which is what makes these its
        // indices. With the marking flag a character the font lacks comes back as 0xFFFF, so it
        // can be told from a real glyph.
        TSU32 const u32Done = a_fnQuery(a_pFont->GetDC(), a_strText.GetText(), a_strText.GetLength(), a_pIndices,
                                        GGI_MARK_NONEXISTING_GLYPHS);
        // GDI_ERROR is a value of its own and must be tested before the result is narrowed to 16
        // bits, where it could no longer be told from a count. On failure a_u16Count keeps its old
        // value.
        if (u32Done == GDI_ERROR)
            return bEResult_False;
        a_u16Count = static_cast<TSU16>(u32Done);
        return bEResult_Ok;
    }
} // namespace

bEResult eCDX9Font::GetTextIndices(bCUnicodeString const & a_strText, TSU16 *& a_pIndices, TSU16 & a_u16Count)
{
    // Text type and query must agree in width; the template deduces both, so a mismatch does not
    // compile.
    return TextIndices(m_pFont, a_strText, a_pIndices, a_u16Count, &GetGlyphIndicesW);
}

bEResult eCDX9Font::GetTextIndices(bCString const & a_strText, TSU16 *& a_pIndices, TSU16 & a_u16Count)
{
    return TextIndices(m_pFont, a_strText, a_pIndices, a_u16Count, &GetGlyphIndicesA);
}

bEResult eCDX9Font::GetDeviceContext(HDC & a_hDC)
{
    if (!m_pFont)
        return bEResult_False;
    // The context stays the property of the D3DX font. The caller must not delete it, nor use it
    // after the wrapper is gone.
    a_hDC = m_pFont->GetDC();
    return bEResult_Ok;
}

// The text is wide in spite of the method's name, hence the call to DrawTextW.
bEResult eCDX9Font::DrawTextA(bCUnicodeString const & a_strText, bCRect * a_pRect, TSU32 a_u32Format, TSU32 a_u32Colour)
{
    if (!m_pFont)
        return bEResult_False;
    tagRECT Rect;
    if (a_pRect)
        Rect = tagRECT{a_pRect->GetLeft(), a_pRect->GetTop(), a_pRect->GetRight(), a_pRect->GetBottom()};
    // A count of -1 makes D3DX read up to the terminating null. The rectangle passed is a local
    // copy, so a format that has D3DX adjust it does not change the caller's a_pRect; to measure
    // text, use CalcTextRectA or CalcTextRectW.
    m_pFont->DrawTextW(nullptr, a_strText.GetText(), -1, a_pRect ? &Rect : nullptr, a_u32Format, a_u32Colour);
    return bEResult_Ok;
}

TSI32 eCDX9Font::CalcTextRectA(eCAPISprite * a_pSprite, char const * a_pcText, TSI32 a_iCount, tagRECT * a_pRect,
                               TSU32 a_u32Format)
{
    if (!m_pFont)
        return 0;
    // DT_CALCRECT is forced on, so the text is measured and not drawn, and the colour 0 has no
    // effect. Here a_pRect goes through uncopied, because D3DX writes the measured extent into it.
    // The return value is the text height, or 0 without a font.
    return m_pFont->DrawTextA(SpriteOf(a_pSprite), a_pcText, a_iCount, a_pRect, a_u32Format | DT_CALCRECT, 0);
}

TSI32 eCDX9Font::CalcTextRectW(eCAPISprite * a_pSprite, TSWChar const * a_pText, TSI32 a_iCount, tagRECT * a_pRect,
                               TSU32 a_u32Format)
{
    if (!m_pFont)
        return 0;
    return m_pFont->DrawTextW(SpriteOf(a_pSprite), a_pText, a_iCount, a_pRect, a_u32Format | DT_CALCRECT, 0);
}

TSI32 eCDX9Font::CalcFontHeight(eCAPISprite *, TSU32 a_u32Flags)
{
    D3DXFONT_DESCW Desc;
    TEXTMETRICW    Metrics;
    if (!m_pFont || FAILED(m_pFont->GetDescW(&Desc)) || !m_pFont->GetTextMetricsW(&Metrics))
        return 0;
    // A font description may carry a negative height, which in GDI terms means character height
    // without internal leading; the sign is dropped here. With Height -16 and an internal leading
    // of 3, the answer is 16 when bit 0 of the flags is set and 19 when it is not.
    TSI32 const iHeight = std::abs(Desc.Height);
    return (a_u32Flags & 1) ? iHeight : iHeight + Metrics.tmInternalLeading;
}

TSI32 eCDX9Font::CalcCharWidth(eCAPISprite *, TSU32)
{
    TEXTMETRICW Metrics;
    if (!m_pFont || !m_pFont->GetTextMetricsW(&Metrics))
        return 0;
    // An average over the font, so it suits estimates; the exact extent of a text comes from the
    // CalcTextRect methods.
    return Metrics.tmAveCharWidth;
}

// --- sprite ----------------------------------------------------------------------------------

eCDX9Sprite::eCDX9Sprite(eCGfxShared::eSSpriteDesc &, IDirect3DDevice9 * a_pD3DDevice, eCDX9Device * a_pDevice,
                         bool & a_bCreated)
    : m_pD3DDevice(a_pD3DDevice), m_pDevice(a_pDevice)
{
    a_bCreated = false;
    if (!m_pD3DDevice || FAILED(D3DXCreateSprite(m_pD3DDevice, &m_pSprite)) || !m_pSprite)
    {
        m_pSprite = nullptr;
        return;
    }
    // As with the font, this makes two references, which the destructor gives back together.
    m_pSprite->AddRef();
    if (m_pDevice)
        m_pDevice->AddSpriteWrapper(this);
    a_bCreated = true;
}

eCDX9Sprite::~eCDX9Sprite()
{
    dx9::ReleaseHeld(m_pSprite, 2);
    if (m_pDevice)
        m_pDevice->RemoveSpriteWrapper(this);
}

bEResult eCDX9Sprite::OnLostDevice()
{
    return m_pSprite ? Result(m_pSprite->OnLostDevice()) : bEResult_False;
}

bEResult eCDX9Sprite::OnResetDevice()
{
    return m_pSprite ? Result(m_pSprite->OnResetDevice()) : bEResult_False;
}

// D3DX wants Begin before any Draw and End after the last. The wrapper does not track this order
// itself; a call out of turn comes back as the D3DX failure, turned into bEResult_False.
bEResult eCDX9Sprite::Begin(TSU32 a_u32Flags)
{
    return m_pSprite ? Result(m_pSprite->Begin(a_u32Flags)) : bEResult_False;
}

bEResult eCDX9Sprite::Draw(eCAPITexture * a_pTexture, bCRect const * a_pSource, bCVector const * a_pCentre,
                           bCVector const * a_pPosition, TSU32 a_u32Colour)
{
    if (!m_pSprite)
        return bEResult_False;
    IDirect3DTexture9 * pTexture = nullptr;
    if (eCDX9Texture * pWrapper = dynamic_cast<eCDX9Texture *>(a_pTexture))
        pWrapper->GetTextureHandle(&pTexture);
    // These locals are filled only for the arguments that were given. The call below passes null
    // for the others, so their unset contents are never read, and D3DX applies its defaults: the
    // whole texture, and zero for centre and position.
    tagRECT   Source;
    D3DVECTOR Centre, Position;
    if (a_pSource)
        Source = tagRECT{a_pSource->GetLeft(), a_pSource->GetTop(), a_pSource->GetRight(), a_pSource->GetBottom()};
    if (a_pCentre)
        Centre = D3DVECTOR{a_pCentre->GetX(), a_pCentre->GetY(), a_pCentre->GetZ()};
    if (a_pPosition)
        Position = D3DVECTOR{a_pPosition->GetX(), a_pPosition->GetY(), a_pPosition->GetZ()};
    return Result(m_pSprite->Draw(pTexture, a_pSource ? &Source : nullptr, a_pCentre ? &Centre : nullptr,
                                  a_pPosition ? &Position : nullptr, a_u32Colour));
}

bEResult eCDX9Sprite::DrawTextA(eCAPIFont * a_pFont, TSWChar const * a_pText, TSI32 a_iCount, bCRect * a_pRect,
                                TSU32 a_u32Format, TSU32 a_u32Colour)
{
    eCDX9Font * pFont = dynamic_cast<eCDX9Font *>(a_pFont);
    // The font must be a Direct3D 9 wrapper that holds a D3DX font, since its handle does the
    // drawing; a font of another back end is refused.
    if (!m_pSprite || !pFont || !pFont->GetHandle())
        return bEResult_False;
    tagRECT Rect;
    if (a_pRect)
        Rect = tagRECT{a_pRect->GetLeft(), a_pRect->GetTop(), a_pRect->GetRight(), a_pRect->GetBottom()};
    // Passing m_pSprite puts the glyphs into this sprite's batch, along with what Draw has queued.
    // As in the font's own DrawTextA, the rectangle is a copy and the caller's stays unchanged.
    pFont->GetHandle()->DrawTextW(m_pSprite, a_pText, a_iCount, a_pRect ? &Rect : nullptr, a_u32Format, a_u32Colour);
    return bEResult_Ok;
}

bEResult eCDX9Sprite::DrawTextA(eCAPIFont * a_pFont, char const * a_pcText, TSI32 a_iCount, bCRect * a_pRect,
                                TSU32 a_u32Format, TSU32 a_u32Colour)
{
    eCDX9Font * pFont = dynamic_cast<eCDX9Font *>(a_pFont);
    if (!m_pSprite || !pFont || !pFont->GetHandle())
        return bEResult_False;
    tagRECT Rect;
    if (a_pRect)
        Rect = tagRECT{a_pRect->GetLeft(), a_pRect->GetTop(), a_pRect->GetRight(), a_pRect->GetBottom()};
    // Same path as the wide overload, but with the narrow D3DX call for narrow text.
    pFont->GetHandle()->DrawTextA(m_pSprite, a_pcText, a_iCount, a_pRect ? &Rect : nullptr, a_u32Format, a_u32Colour);
    return bEResult_Ok;
}

bEResult eCDX9Sprite::Flush()
{
    return m_pSprite ? Result(m_pSprite->Flush()) : bEResult_False;
}

bEResult eCDX9Sprite::End()
{
    return m_pSprite ? Result(m_pSprite->End()) : bEResult_False;
}

bEResult eCDX9Sprite::GetTransform(bCMatrix * a_pMatrix)
{
    D3DMATRIX Matrix;
    // The caller's matrix is written only after the query succeeds, so a failure leaves it as it
    // was.
    if (!m_pSprite || !a_pMatrix || FAILED(m_pSprite->GetTransform(&Matrix)))
        return bEResult_False;
    *a_pMatrix = bCMatrix(&Matrix.m[0][0]);
    return bEResult_Ok;
}

bEResult eCDX9Sprite::SetTransform(bCMatrix const * a_pMatrix)
{
    if (!m_pSprite || !a_pMatrix)
        return bEResult_False;
    D3DMATRIX const Matrix = ToD3D(*a_pMatrix);
    return Result(m_pSprite->SetTransform(&Matrix));
}

// D3DX uses these matrices for depth sorting and billboarding, so they have to be set before a
// Begin that asks for either. The LH form expects a left-handed view, SetWorldViewRH a
// right-handed one.
bEResult eCDX9Sprite::SetWorldViewLH(bCMatrix const * a_pWorld, bCMatrix const * a_pView)
{
    if (!m_pSprite)
        return bEResult_False;
    D3DMATRIX World, View;
    if (a_pWorld)
        World = ToD3D(*a_pWorld);
    if (a_pView)
        View = ToD3D(*a_pView);
    // A missing matrix is passed on as null, not as the unset local.
    return Result(m_pSprite->SetWorldViewLH(a_pWorld ? &World : nullptr, a_pView ? &View : nullptr));
}

bEResult eCDX9Sprite::SetWorldViewRH(bCMatrix const * a_pWorld, bCMatrix const * a_pView)
{
    if (!m_pSprite)
        return bEResult_False;
    D3DMATRIX World, View;
    if (a_pWorld)
        World = ToD3D(*a_pWorld);
    if (a_pView)
        View = ToD3D(*a_pView);
    return Result(m_pSprite->SetWorldViewRH(a_pWorld ? &World : nullptr, a_pView ? &View : nullptr));
}
