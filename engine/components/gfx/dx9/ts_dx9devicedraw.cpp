// The device's draws, transforms, fixed-function lights and material,
// vertex declarations, text with the default font and the sprite lists.

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_rect.h"
#include "engine/components/gfx/dx9/ts_dx9device.h"
#include "engine/components/gfx/dx9/ts_dx9font.h"
#include "engine/components/gfx/dx9/ts_dx9texture.h"
#include "engine/components/gfx/ts_gfxdrawrecords.h"

#include <cstring>

// These device methods check their pointers, turn engine types into Direct3D structures and hand
// them to the device, the default font or the default sprite, mostly reducing the HRESULT to a
// bEResult. State that other methods also set (render states, stream 0, indices, the vertex
// declaration) goes through the SetCached functions, so the cached values follow the device. The
// view matrix is kept as a copy in m_matView and read back from there, while the world matrix is
// read from the device. Sprites and sprite text share one default sprite, so they belong between
// BeginSpriteList and EndSpriteList.
static_assert(sizeof(bCMatrix) == sizeof(D3DMATRIX), "a matrix goes to Direct3D as it is");
// CreateVertexDeclaration copies elements bytewise and GetVertexDeclarationData casts the caller's
// array, so both depend on this match. The assert compares sizes only; the order and width of the
// members must agree as well.
static_assert(sizeof(eCGfxShared::eSGfxDclElement) == sizeof(D3DVERTEXELEMENT9), "the platform's vertex element");

namespace
{
    // Reinterprets without copying, so the result is valid only as long as the matrix it came
    // from.
    D3DMATRIX const * ToD3D(bCMatrix const * a_pMatrix)
    {
        return reinterpret_cast<D3DMATRIX const *>(a_pMatrix);
    }

    // The initialiser is positional: D3DCOLORVALUE is laid out as r, g, b, a.
    D3DCOLORVALUE ToD3D(bCFloatAlphaColor const & a_Colour)
    {
        return D3DCOLORVALUE{a_Colour.GetRed(), a_Colour.GetGreen(), a_Colour.GetBlue(), a_Colour.GetAlpha()};
    }

    D3DVECTOR ToD3D(bCVector const & a_Vector)
    {
        return D3DVECTOR{a_Vector.GetX(), a_Vector.GetY(), a_Vector.GetZ()};
    }

    tagRECT ToRect(bCRect const & a_Rect)
    {
        return tagRECT{a_Rect.GetLeft(), a_Rect.GetTop(), a_Rect.GetRight(), a_Rect.GetBottom()};
    }

    // Falls back to the default font when none is given. The result can still be null if the
    // default is null too, so callers test it. The cast is unchecked: a font passed in must really
    // be an eCDX9Font.
    ID3DXFont * FontOf(eCAPIFont * a_pFont, ID3DXFont * a_pDefault)
    {
        return a_pFont ? static_cast<eCDX9Font *>(a_pFont)->GetHandle() : a_pDefault;
    }

    // Text of either width through the font; a count below 0 takes it all.
    TSI32 FontText(ID3DXFont * a_pFont, ID3DXSprite * a_pSprite, char const * a_pcText, TSI32 a_iCount,
                   tagRECT * a_pRect, TSU32 a_u32Format, TSU32 a_u32Colour)
    {
        return a_pFont->DrawTextA(a_pSprite, a_pcText, a_iCount, a_pRect, a_u32Format, a_u32Colour);
    }
    // The overloads differ only in character type, which lets the templates below serve both
    // widths with one body.
    TSI32 FontText(ID3DXFont * a_pFont, ID3DXSprite * a_pSprite, char16_t const * a_pText, TSI32 a_iCount,
                   tagRECT * a_pRect, TSU32 a_u32Format, TSU32 a_u32Colour)
    {
        return a_pFont->DrawTextW(a_pSprite, a_pText, a_iCount, a_pRect, a_u32Format, a_u32Colour);
    }

    // Fits the rectangle to the text; the height of the text, 0 without a
    // font or text.
    template <typename C>
    TSI32 FitText(ID3DXFont * a_pFont, C const * a_pText, TSI32 a_iCount, bCRect & a_Rect, TSU32 a_u32Format)
    {
        if (!a_pFont || !a_pText)
            return 0;
        tagRECT     Rect    = ToRect(a_Rect);
        // DT_CALCRECT makes the font measure and adjust Rect without drawing, so no sprite is
        // needed and the colour 0 has no effect. The caller's other format flags stay in, because
        // they influence the line layout.
        TSI32 const iHeight = FontText(a_pFont, nullptr, a_pText, a_iCount, &Rect, a_u32Format | DT_CALCRECT, 0);
        // Only here does the caller's rectangle change; after the early return for a missing font
        // or text it keeps its old value.
        a_Rect              = bCRect(Rect);
        return iHeight;
    }

    // Text drawn into the device's default sprite; the height of the text.
    template <typename C>
    TSI32 SpriteText(eCDX9Device const & a_Device, eCAPIFont * a_pFont, C const * a_pText, TSI32 a_iCount,
                     bCRect const * a_pRect, TSU32 a_u32Format, TSU32 a_u32Colour)
    {
        // The font is resolved before the checks so that one null test covers both the given font
        // and the default.
        ID3DXFont * pFont = FontOf(a_pFont, a_Device.GetDefaultFont());
        if (!a_Device.GetHandle() || !a_Device.GetDefaultSprite() || !a_pRect || !pFont || !a_pText)
            return 0;
        // DrawText takes a writable rectangle, so it works on a copy and the caller's const one
        // stays as it was.
        tagRECT Rect = ToRect(*a_pRect);
        return FontText(pFont, a_Device.GetDefaultSprite(), a_pText, a_iCount, &Rect, a_u32Format, a_u32Colour);
    }

    // The longest declaration the platform takes, with its end element.
    constexpr TSU32 g_u32MaxDeclElements = 65;
} // namespace

// --- draws -----------------------------------------------------------------------------

bEResult eCDX9Device::Draw(G::eSGfxDrawCallDesc const & a_Desc)
{
    return CountAndDraw(a_Desc, true);
}

// Counts a draw and, if a_bIssue is set, also sends it. With a_bIssue false the callback still
// hears of the draw, Result keeps D3D_OK and the method returns bEResult_Ok; Draw is the variant
// that always issues.
bEResult eCDX9Device::CountAndDraw(G::eSGfxDrawCallDesc const & a_Desc, bool a_bIssue)
{
    if (!m_pDevice)
        return bEResult_False;
    D3DPRIMITIVETYPE const enuType = static_cast<D3DPRIMITIVETYPE>(a_Desc.m_enuPrimitiveType);
    HRESULT                Result  = D3D_OK;
    // Only the low byte of the draw kind selects the path: 0x0101 gives 1 and draws indexed,
    // 0x0100 gives 0 and draws without indices. Higher bits are ignored here.
    if ((a_Desc.m_u32DrawKind & 0xFF) != 0)
    {
        if (ms_pRegDrawCall)
            ms_pRegDrawCall(a_Desc.m_u32VertexCount, a_Desc.m_u32PrimitiveCount, a_Desc.m_enuPrimitiveType);
        if (a_bIssue)
            Result = m_pDevice->DrawIndexedPrimitive(enuType, a_Desc.m_iBaseVertexIndex, a_Desc.m_u32MinVertexIndex,
                                                     a_Desc.m_u32VertexCount, a_Desc.m_u32StartIndex,
                                                     a_Desc.m_u32PrimitiveCount);
    }
    else
    {
        // The descriptor's vertex count is not used on this path. The callback gets three vertices
        // per primitive, so 12 primitives are reported as 36 vertices, while the draw itself needs
        // only the start vertex and the primitive count.
        if (ms_pRegDrawCall)
            ms_pRegDrawCall(3 * a_Desc.m_u32PrimitiveCount, a_Desc.m_u32PrimitiveCount, a_Desc.m_enuPrimitiveType);
        if (a_bIssue)
            Result = m_pDevice->DrawPrimitive(enuType, a_Desc.m_u32StartVertex, a_Desc.m_u32PrimitiveCount);
    }
    return SUCCEEDED(Result) ? bEResult_Ok : bEResult_False;
}

// Draws from the caller's memory instead of a bound buffer. Stream 0 is empty afterwards, whether
// the draw succeeds or not, so a later draw from a vertex buffer must set its stream source again.
bEResult eCDX9Device::DrawUP(G::eEPrimitiveType a_enuType, TSU32 a_u32PrimitiveCount, void * a_pVertices,
                             TSU32 a_u32Stride)
{
    if (!m_pDevice)
        return bEResult_False;
    if (ms_pRegDrawCall)
        ms_pRegDrawCall(3 * a_u32PrimitiveCount, a_u32PrimitiveCount, a_enuType);
    // Direct3D unbinds stream 0 for a draw from user memory.
    SetCachedStreamSource(0, nullptr, 0, 0);
    return SUCCEEDED(m_pDevice->DrawPrimitiveUP(static_cast<D3DPRIMITIVETYPE>(a_enuType), a_u32PrimitiveCount,
                                                a_pVertices, a_u32Stride))
               ? bEResult_Ok
               : bEResult_False;
}

// The indices are read as 16-bit values, so a_pIndices must point to such an array and no index
// can exceed 65535. Both stream 0 and the index buffer have to be set again before the next
// buffered indexed draw.
bEResult eCDX9Device::DrawIndexedUP(G::eEPrimitiveType a_enuType, TSU32 a_u32MinIndex, TSU32 a_u32VertexCount,
                                    TSU32 a_u32PrimitiveCount, void * a_pIndices, void * a_pVertices, TSU32 a_u32Stride)
{
    if (!m_pDevice)
        return bEResult_False;
    if (ms_pRegDrawCall)
        ms_pRegDrawCall(3 * a_u32PrimitiveCount, a_u32PrimitiveCount, a_enuType);
    // Direct3D unbinds stream 0 and the indices for a draw from user memory.
    SetCachedStreamSource(0, nullptr, 0, 0);
    SetCachedIndices(nullptr);
    return SUCCEEDED(m_pDevice->DrawIndexedPrimitiveUP(static_cast<D3DPRIMITIVETYPE>(a_enuType), a_u32MinIndex,
                                                       a_u32VertexCount, a_u32PrimitiveCount, a_pIndices,
                                                       D3DFMT_INDEX16, a_pVertices, a_u32Stride))
               ? bEResult_Ok
               : bEResult_False;
}

// --- transforms ------------------------------------------------------------------------

bEResult eCDX9Device::SetViewAndProjectionMatrices(bCMatrix const * a_pView, bCMatrix const * a_pProjection)
{
    if (!m_pDevice || !a_pView || !a_pProjection)
        return bEResult_False;
    if (FAILED(m_pDevice->SetTransform(D3DTS_VIEW, ToD3D(a_pView))))
        return bEResult_False;
    // Copied once the device has accepted the view and before the projection is tried, so
    // m_matView matches the device even when the projection fails and the method returns
    // bEResult_False. The projection itself is not kept.
    m_matView = *a_pView;
    return SUCCEEDED(m_pDevice->SetTransform(D3DTS_PROJECTION, ToD3D(a_pProjection))) ? bEResult_Ok : bEResult_False;
}

bEResult eCDX9Device::SetViewMatrix(bCMatrix const * a_pMatrix)
{
    // The device call is part of the condition, so a refused matrix never reaches m_matView.
    if (!m_pDevice || !a_pMatrix || FAILED(m_pDevice->SetTransform(D3DTS_VIEW, ToD3D(a_pMatrix))))
        return bEResult_False;
    m_matView = *a_pMatrix;
    return bEResult_Ok;
}

// Answers from the copy the two setters maintain, without asking the device. A view transform set
// on the device by any other route would not show up here.
bEResult eCDX9Device::GetViewMatrix(bCMatrix * a_pMatrix)
{
    if (!m_pDevice || !a_pMatrix)
        return bEResult_False;
    *a_pMatrix = m_matView;
    return bEResult_Ok;
}

bEResult eCDX9Device::SetWorldMatrix(bCMatrix const * a_pMatrix)
{
    if (!m_pDevice || !a_pMatrix)
        return bEResult_False;
    return SUCCEEDED(m_pDevice->SetTransform(D3DTS_WORLD, ToD3D(a_pMatrix))) ? bEResult_Ok : bEResult_False;
}

bEResult eCDX9Device::GetWorldMatrix(bCMatrix * a_pMatrix)
{
    if (!m_pDevice || !a_pMatrix)
        return bEResult_False;
    return SUCCEEDED(m_pDevice->GetTransform(D3DTS_WORLD, reinterpret_cast<D3DMATRIX *>(a_pMatrix))) ? bEResult_Ok
                                                                                                     : bEResult_False;
}

// --- fixed function --------------------------------------------------------------------

bEResult eCDX9Device::SetLights(TSU32 a_u32Ambient, TSU32 a_u32Count, bool const * a_pbEnabled,
                                G::eSGfxLightData const * a_pLights)
{
    if (!m_pDevice || !a_pbEnabled || !a_pLights)
        return bEResult_False;
    sRenderStateHook();
    if (FAILED(SetCachedRenderState(D3DRS_AMBIENT, a_u32Ambient)))
        return bEResult_False;
    for (TSU32 i = 0; i < a_u32Count; ++i)
    {
        if (FAILED(m_pDevice->LightEnable(i, a_pbEnabled[i] ? 1 : 0)))
            return bEResult_False;
        // A disabled light is only switched off; its entry in a_pLights is not read and may hold
        // anything.
        if (!a_pbEnabled[i])
            continue;
        G::eSGfxLightData const & Light = a_pLights[i];
        // The structure starts uninitialised, so each member must be assigned below before
        // SetLight reads it.
        D3DLIGHT9                 D3DLight;
        D3DLight.Type         = static_cast<D3DLIGHTTYPE>(Light.m_u32Type);
        D3DLight.Diffuse      = ToD3D(Light.m_Diffuse);
        D3DLight.Specular     = ToD3D(Light.m_Specular);
        D3DLight.Ambient      = ToD3D(Light.m_Ambient);
        D3DLight.Position     = ToD3D(Light.m_vecPosition);
        D3DLight.Direction    = ToD3D(Light.m_vecDirection);
        D3DLight.Range        = Light.m_fRange;
        D3DLight.Falloff      = Light.m_fFalloff;
        D3DLight.Attenuation0 = Light.m_fAttenuationConstant;
        D3DLight.Attenuation1 = Light.m_fAttenuationLinear;
        D3DLight.Attenuation2 = Light.m_fAttenuationQuadratic;
        // Direct3D takes both cone angles in radians; the values pass through without conversion.
        D3DLight.Theta        = Light.m_fInnerCone;
        D3DLight.Phi          = Light.m_fOuterCone;
        if (FAILED(m_pDevice->SetLight(i, &D3DLight)))
            return bEResult_False;
    }
    return bEResult_Ok;
}

bEResult eCDX9Device::SetMaterial(eSAPIMaterial const * a_pMaterial)
{
    if (!m_pDevice || !a_pMaterial)
        return bEResult_False;
    // Positional again: D3DMATERIAL9 runs diffuse, ambient, specular, emissive, power, which is
    // not the diffuse, specular, ambient order of the light structure above.
    D3DMATERIAL9 const Material = {ToD3D(a_pMaterial->m_Diffuse), ToD3D(a_pMaterial->m_Ambient),
                                   ToD3D(a_pMaterial->m_Specular), ToD3D(a_pMaterial->m_Emissive),
                                   a_pMaterial->m_fPower};
    return SUCCEEDED(m_pDevice->SetMaterial(&Material)) ? bEResult_Ok : bEResult_False;
}

// --- vertex declarations ---------------------------------------------------------------

bEResult eCDX9Device::CreateVertexDeclaration(G::eSGfxDclElement const * a_pElements, void ** a_ppDeclaration)
{
    if (!a_ppDeclaration)
        return bEResult_False;
    *a_ppDeclaration = nullptr;
    if (!m_pDevice || !a_pElements)
        return bEResult_False;
    // The list must end within the longest declaration the platform takes.
    D3DVERTEXELEMENT9 arrElements[g_u32MaxDeclElements];
    TSU32             u32Count = 0;
    for (;; ++u32Count)
    {
        // Tested before the element is read, so an unterminated list is never read past 65
        // entries. An end element at index 64 is still accepted; if entry 64 is an ordinary one,
        // the count reaches 65 and the call fails.
        if (u32Count == g_u32MaxDeclElements)
            return bEResult_False;
        std::memcpy(&arrElements[u32Count], &a_pElements[u32Count], sizeof(D3DVERTEXELEMENT9));
        // Stream 0xFF marks the end element. It is already copied at this point, which matters
        // because Direct3D looks for it too.
        if (arrElements[u32Count].Stream == 0xFF)
            break;
    }
    IDirect3DVertexDeclaration9 * pDeclaration = nullptr;
    if (FAILED(m_pDevice->CreateVertexDeclaration(arrElements, &pDeclaration)) || !pDeclaration)
        return bEResult_False;
    *a_ppDeclaration = pDeclaration;
    return bEResult_Ok;
}

bEResult eCDX9Device::DestroyVertexDeclaration(void * a_pDeclaration)
{
    if (!m_pDevice || !a_pDeclaration)
        return bEResult_False;
    IDirect3DVertexDeclaration9 * pDeclaration = static_cast<IDirect3DVertexDeclaration9 *>(a_pDeclaration);
    // The cache holds no reference: it must not keep a pointer that dies.
    if (m_pDeclaration == pDeclaration)
        SetCachedVertexDeclaration(nullptr);
    // Comes after the cache has been cleared, since the comparison and the unbinding need the
    // pointer while it is still valid.
    pDeclaration->Release();
    return bEResult_Ok;
}

// a_pElements may be null: Direct3D then writes only the number of elements, end element included.
// A caller can ask for the count first and call again with an array of that size.
bEResult eCDX9Device::GetVertexDeclarationData(void * a_pDeclaration, G::eSGfxDclElement * a_pElements,
                                               TSU32 * a_pu32Count)
{
    if (!m_pDevice || !a_pDeclaration || !a_pu32Count)
        return bEResult_False;
    return SUCCEEDED(static_cast<IDirect3DVertexDeclaration9 *>(a_pDeclaration)
                         ->GetDeclaration(reinterpret_cast<D3DVERTEXELEMENT9 *>(a_pElements), a_pu32Count))
               ? bEResult_Ok
               : bEResult_False;
}

// A null declaration is let through and clears the current one, the same call
// DestroyVertexDeclaration makes.
bEResult eCDX9Device::SetVertexDeclaration(void * a_pDeclaration)
{
    if (!m_pDevice)
        return bEResult_False;
    return SUCCEEDED(SetCachedVertexDeclaration(static_cast<IDirect3DVertexDeclaration9 *>(a_pDeclaration)))
               ? bEResult_Ok
               : bEResult_False;
}

// --- text with the default font --------------------------------------------------------

bEResult eCDX9Device::DrawTextA(char const * a_pcText, TSU32 a_u32Colour, bCRect const & a_Rect)
{
    // A missing font or text counts as nothing to draw and returns bEResult_Ok, unlike the
    // bEResult_False that missing objects give in most methods here.
    if (!m_pDefaultFont || !a_pcText)
        return bEResult_Ok;
    // Fit the rectangle to the text, then draw into the fitted one.
    tagRECT Rect = ToRect(a_Rect);
    // This pass only measures. The rectangle's left and top decide where the text starts, and its
    // extent grows to hold the text.
    m_pDefaultFont->DrawTextA(nullptr, a_pcText, -1, &Rect, DT_CALCRECT, a_u32Colour);
    // The rectangle already fits the text, so clipping is turned off. The results of both calls
    // are dropped and do not affect the return value.
    m_pDefaultFont->DrawTextA(nullptr, a_pcText, -1, &Rect, DT_NOCLIP, a_u32Colour);
    return bEResult_Ok;
}

// Returns the text height and adjusts a_Rect; 0 means no device, font or text, or a failed
// measurement.
TSI32 eCDX9Device::CalcTextRect(eCAPIFont * a_pFont, char16_t const * a_pText, TSI32 a_iCount, bCRect & a_Rect,
                                TSU32 a_u32Format)
{
    return m_pDevice ? FitText(FontOf(a_pFont, m_pDefaultFont), a_pText, a_iCount, a_Rect, a_u32Format) : 0;
}

TSI32 eCDX9Device::CalcTextRect(eCAPIFont * a_pFont, char const * a_pcText, TSI32 a_iCount, bCRect & a_Rect,
                                TSU32 a_u32Format)
{
    return m_pDevice ? FitText(FontOf(a_pFont, m_pDefaultFont), a_pcText, a_iCount, a_Rect, a_u32Format) : 0;
}

// Needs an open sprite list, because the text goes into the default sprite. Unlike DrawTextA
// above, it uses the rectangle and format exactly as given, so a caller wanting a fitted one calls
// CalcTextRect first.
TSI32 eCDX9Device::DrawTextViaSpriteList(eCAPIFont * a_pFont, bCUnicodeString const & a_strText, TSI32 a_iCount,
                                         bCRect const * a_pRect, TSU32 a_u32Format, TSU32 a_u32Colour)
{
    return SpriteText(*this, a_pFont, a_strText.GetText(), a_iCount, a_pRect, a_u32Format, a_u32Colour);
}

TSI32 eCDX9Device::DrawTextViaSpriteList(eCAPIFont * a_pFont, bCString const & a_strText, TSI32 a_iCount,
                                         bCRect const * a_pRect, TSU32 a_u32Format, TSU32 a_u32Colour)
{
    return SpriteText(*this, a_pFont, a_strText.GetText(), a_iCount, a_pRect, a_u32Format, a_u32Colour);
}

// --- sprite lists ----------------------------------------------------------------------
//
// Everything drawn in a list is clipped to the scissor rectangle: the
// scissor test is on exactly while a list runs.

bEResult eCDX9Device::BeginSpriteList(G::eESpriteRenderOpt a_enuFlags)
{
    // If the scissor state cannot be set, the sprite's Begin is not reached and no list is open.
    if (!m_pDevice || !m_pDefaultSprite || FAILED(SetCachedRenderState(D3DRS_SCISSORTESTENABLE, 1)))
        return bEResult_False;
    // The flags go to ID3DXSprite::Begin unchanged, so the enum values must equal the D3DXSPRITE
    // flags.
    return SUCCEEDED(m_pDefaultSprite->Begin(static_cast<TSU32>(a_enuFlags))) ? bEResult_Ok : bEResult_False;
}

bEResult eCDX9Device::EndSpriteList()
{
    if (!m_pDevice || !m_pDefaultSprite || FAILED(SetCachedRenderState(D3DRS_SCISSORTESTENABLE, 0)))
        return bEResult_False;
    return SUCCEEDED(m_pDefaultSprite->End()) ? bEResult_Ok : bEResult_False;
}

// Sends the sprites batched so far to the device and leaves the list open, so more can be added
// afterwards.
bEResult eCDX9Device::FlushSpriteList()
{
    if (!m_pDevice || !m_pDefaultSprite)
        return bEResult_False;
    return SUCCEEDED(m_pDefaultSprite->Flush()) ? bEResult_Ok : bEResult_False;
}

// The matrix stays on the sprite and applies to sprites added later, until another one is set.
bEResult eCDX9Device::SetSpriteListTransform(bCMatrix const & a_Matrix)
{
    if (!m_pDevice || !m_pDefaultSprite)
        return bEResult_False;
    return SUCCEEDED(m_pDefaultSprite->SetTransform(ToD3D(&a_Matrix))) ? bEResult_Ok : bEResult_False;
}

bEResult eCDX9Device::GetSpriteListTransform(bCMatrix & a_Matrix)
{
    if (!m_pDevice || !m_pDefaultSprite)
        return bEResult_False;
    return SUCCEEDED(m_pDefaultSprite->GetTransform(reinterpret_cast<D3DMATRIX *>(&a_Matrix))) ? bEResult_Ok
                                                                                               : bEResult_False;
}

bEResult eCDX9Device::AddSpriteToSpriteList(eCAPITexture * a_pTexture, bCRect const * a_pSource,
                                            bCVector const * a_pCentre, bCVector const * a_pPosition, TSU32 a_u32Colour)
{
    if (!m_pDevice || !m_pDefaultSprite || !a_pTexture)
        return bEResult_False;
    IDirect3DTexture9 * pTexture = nullptr;
    if (!static_cast<eCDX9Texture *>(a_pTexture)->GetTextureHandle(&pTexture) || !pTexture)
        return bEResult_False;
    // Declared outside the branches because the pointers handed to Draw refer to them. Each is
    // filled only if its argument is given; otherwise Draw gets null and the local is never read.
    tagRECT         Source;
    D3DVECTOR       Centre;
    D3DVECTOR       Position;
    tagRECT const * pSource = nullptr;
    if (a_pSource)
    {
        Source  = ToRect(*a_pSource);
        pSource = &Source;
    }
    if (a_pCentre)
        Centre = ToD3D(*a_pCentre);
    if (a_pPosition)
        Position = ToD3D(*a_pPosition);
    // Null arguments select the D3DX defaults: the whole texture as source, its upper left corner
    // as centre, and the origin as position. The colour is multiplied with the texture, so
    // 0xFFFFFFFF leaves it unchanged.
    return SUCCEEDED(m_pDefaultSprite->Draw(pTexture, pSource, a_pCentre ? &Centre : nullptr,
                                            a_pPosition ? &Position : nullptr, a_u32Colour))
               ? bEResult_Ok
               : bEResult_False;
}
