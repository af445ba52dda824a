#ifndef TS_DX9FONT_H_INCLUDED
#define TS_DX9FONT_H_INCLUDED

// eCDX9Font and eCDX9Sprite: wrappers of a D3DX font and a D3DX sprite. The
// device creates them; while they live they are registered with it, so that
// a device loss and reset reach them (their D3DX objects drop and rebuild
// what they hold in device memory). Creation reports success through a flag;
// a wrapper without its D3DX object answers every operation with 0.
//
// A font hands out its glyph sheets as texture wrappers it keeps, one per
// sheet: two glyphs on one sheet give the same wrapper. Its description is
// overwritten at creation with what the created font reports.

#include "bedrock/container/array/ts_ptrarray.h"
#include "engine/components/gfx/dx9/ts_dx9device.h"
#include "engine/components/gfx/ts_gfxrecords.h"

class eCDX9Texture;

class ENGINE_EXPORT eCDX9Font : public eCAPIFont, public eCDX9DeviceResource
{
public:
    ~eCDX9Font() override;

    bEResult OnLostDevice() override;
    bEResult OnResetDevice() override;

    bEResult GetGlyphData(TSU32 a_u32Glyph, bCRect & a_Box, bCVector2 & a_vecCellIncrement, eCAPITexture *& a_pSheet,
                          G::eSGfxLayersDesc & a_Desc) override;
    bEResult GetTextIndices(bCUnicodeString const & a_strText, TSU16 *& a_pIndices, TSU16 & a_u16Count) override;
    bEResult GetTextIndices(bCString const & a_strText, TSU16 *& a_pIndices, TSU16 & a_u16Count) override;
    bEResult GetDeviceContext(HDC & a_hDC) override;
    bEResult DrawTextA(bCUnicodeString const & a_strText, bCRect * a_pRect, TSU32 a_u32Format,
                       TSU32 a_u32Colour) override;
    TSI32    CalcTextRectA(eCAPISprite * a_pSprite, char const * a_pcText, TSI32 a_iCount, tagRECT * a_pRect,
                           TSU32 a_u32Format) override;
    TSI32    CalcTextRectW(eCAPISprite * a_pSprite, TSWChar const * a_pText, TSI32 a_iCount, tagRECT * a_pRect,
                           TSU32 a_u32Format) override;
    // The font's height, plus its internal leading unless bit 0 is set.
    TSI32 CalcFontHeight(eCAPISprite * a_pSprite, TSU32 a_u32Flags) override;
    // The average character width.
    TSI32 CalcCharWidth(eCAPISprite * a_pSprite, TSU32 a_u32Flags) override;

    ID3DXFont * GetHandle() const { return m_pFont; }

protected:
    friend class eCDX9Device;

    eCDX9Font(G::eSFontDesc & a_Desc, IDirect3DDevice9 * a_pD3DDevice, eCDX9Device * a_pDevice, bool & a_bCreated);

private:
    IDirect3DDevice9 *         m_pD3DDevice = nullptr;
    ID3DXFont *                m_pFont      = nullptr;
    eCDX9Device *              m_pDevice    = nullptr;
    bTPtrArray<eCDX9Texture *> m_arrSheets;
};

class ENGINE_EXPORT eCDX9Sprite : public eCAPISprite, public eCDX9DeviceResource
{
public:
    ~eCDX9Sprite() override;

    bEResult OnLostDevice() override;
    bEResult OnResetDevice() override;

    bEResult Begin(TSU32 a_u32Flags) override;
    // The texture of a Direct3D 9 texture wrapper (none for another); the
    // rectangle and vectors as they are.
    bEResult Draw(eCAPITexture * a_pTexture, bCRect const * a_pSource, bCVector const * a_pCentre,
                  bCVector const * a_pPosition, TSU32 a_u32Colour) override;
    bEResult DrawTextA(eCAPIFont * a_pFont, TSWChar const * a_pText, TSI32 a_iCount, bCRect * a_pRect,
                       TSU32 a_u32Format, TSU32 a_u32Colour) override;
    bEResult DrawTextA(eCAPIFont * a_pFont, char const * a_pcText, TSI32 a_iCount, bCRect * a_pRect, TSU32 a_u32Format,
                       TSU32 a_u32Colour) override;
    bEResult Flush() override;
    bEResult End() override;
    bEResult GetTransform(bCMatrix * a_pMatrix) override;
    bEResult SetTransform(bCMatrix const * a_pMatrix) override;
    bEResult SetWorldViewLH(bCMatrix const * a_pWorld, bCMatrix const * a_pView) override;
    bEResult SetWorldViewRH(bCMatrix const * a_pWorld, bCMatrix const * a_pView) override;

    ID3DXSprite * GetHandle() const { return m_pSprite; }

protected:
    friend class eCDX9Device;

    eCDX9Sprite(eCGfxShared::eSSpriteDesc & a_Desc, IDirect3DDevice9 * a_pD3DDevice, eCDX9Device * a_pDevice,
                bool & a_bCreated);

private:
    IDirect3DDevice9 * m_pD3DDevice = nullptr;
    ID3DXSprite *      m_pSprite    = nullptr;
    eCDX9Device *      m_pDevice    = nullptr;
};

#endif
