#ifndef TS_GUIBITMAPFONT2_H_INCLUDED
#define TS_GUIBITMAPFONT2_H_INCLUDED

// Fonts drawn from a texture that holds the letters.
//
// eCGuiBitmapFont2: owns the texture (Texture names an image resource, held
// with one lock, given back on every drop and at destruction) and draws
// nothing itself.
//
// eCFixedGuiBitmapFont2: every character is one cell of CharSize in a grid
// on the texture, left to right and top to bottom from FirstChar; the cell
// size is also the advance and the line height. A sheet whose LastChar is
// below 'a' has no lower case: a-z draw with the cells of A-Z. Characters
// outside FirstChar..LastChar are not refused: they address cells before or
// after the used part (index arithmetic truncates, as on the original
// target). A cell size of 0 or less, or a texture narrower than a cell,
// gives empty cells that draw nothing. Layout is the text renderer's,
// through a glyph provider that lives for one call; a glyph is clipped edge
// by edge, and a glyph clipped away neither draws nor advances. Drawing
// waits for nothing: while the texture's data is not there it answers false
// (the device then uses its fallback font).

#include "bedrock/math/ts_point.h"
#include "engine/components/gui/resources/font/ts_guifont2.h"

class bCRect;
class eCGfxImageData;
class eCImageResource2;
struct eSGlyph;

class ENGINE_EXPORT eCGuiBitmapFont2 : public eCGuiFont2
{
    TS_DECLARE_PROPERTYOBJECT(eCGuiBitmapFont2, eCGuiFont2)

public:
    // Sprite flags of every glyph and texture draw: stretched both ways.
    static constexpr TSU32 ms_u32DrawFlags = 27;

    eCGuiBitmapFont2();
    explicit eCGuiBitmapFont2(eCGuiFontCache2 * a_pCache);
    // The copy holds no texture until it loads one.
    eCGuiBitmapFont2(eCGuiBitmapFont2 const & a_Source);
    eCGuiBitmapFont2 & operator=(eCGuiBitmapFont2 const & a_Source);
    ~eCGuiBitmapFont2() override;

public:
    bCString const & GetTexture() const { return m_strTexture; }
    bCString &       AccessTexture() { return m_strTexture; }
    void             SetTexture(bCString const & a_strName);

    // Takes the name without announcing it and reloads.
    bool LoadTextureA(char const * a_pcName);
    bool LoadTextureW(TSWChar const * a_pName);
    // A texture made in memory (A8R8G8B8, filled with the colour) in place
    // of a named one; the name stays.
    bool CreateTexture(TSU32 a_u32Width, TSU32 a_u32Height, TSU32 a_u32Colour);
    // (0, 0, width, height) of the texture, waiting for its data.
    bool               GetTextureRect(tagRECT & a_Rect) const;
    eCImageResource2 * GetImageResource() const { return m_pResource; }

    // The base's tag check, then the texture; a font that names none reads.
    TSBool OnDeserialize(bCXMLParserNode * a_pNode) override;
    TSBool OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;

    // The texture's data after a direct (true) or queued request, or null.
    eCGfxImageData * QueryImageData(bool a_bImmediate) const;

protected:
    bool ReloadTexture() const;
    bool EnsureTexture() const;
    void DeleteTexture();
    // The source part of the texture into the target (colour 0xFFFFFFFF,
    // flags 27); nothing without a sprite or data.
    void         Draw(eCSprite * a_pSprite, bCRect const * a_pSource, bCRect const & a_Target);
    virtual void OnTextureChanged();

private:
    void DropResource() const;

    bCString                   m_strTexture;
    mutable eCImageResource2 * m_pResource = nullptr;
};

class ENGINE_EXPORT eCFixedGuiBitmapFont2 : public eCGuiBitmapFont2
{
    TS_DECLARE_PROPERTYOBJECT(eCFixedGuiBitmapFont2, eCGuiBitmapFont2)

public:
    // The format bit that keeps the sprite's transform.
    static constexpr TSU32 ms_u32KeepTransform = 0x10000000;

    eCFixedGuiBitmapFont2();
    explicit eCFixedGuiBitmapFont2(eCGuiFontCache2 * a_pCache);
    eCFixedGuiBitmapFont2(eCFixedGuiBitmapFont2 const & a_Source);
    eCFixedGuiBitmapFont2 & operator=(eCFixedGuiBitmapFont2 const & a_Source);
    ~eCFixedGuiBitmapFont2() override;

    bEResult PostInitializeProperties() override;

public:
    bCPoint const & GetCharSize() const { return m_ptCharSize; }
    bCPoint &       AccessCharSize() { return m_ptCharSize; }
    void            SetCharSize(bCPoint const & a_Size);
    TSU16           GetFirstChar() const { return m_u16FirstChar; }
    TSU16 &         AccessFirstChar() { return m_u16FirstChar; }
    void            SetFirstChar(TSU16 const & a_u16Char);
    TSU16           GetLastChar() const { return m_u16LastChar; }
    TSU16 &         AccessLastChar() { return m_u16LastChar; }
    void            SetLastChar(TSU16 const & a_u16Char);

    // The cell of the character on a texture of the size; always true (an
    // empty cell when there are no columns).
    bool GetCharRectA(char a_cChar, tagRECT & a_Cell, tagPOINT a_TextureSize) const;
    // The low 8 bits of the unit.
    bool GetCharRectW(TSWChar a_Char, tagRECT & a_Cell, tagPOINT a_TextureSize) const;
    // One cell at the pen, clipped; see above.
    bool DrawGlyph(eCSprite * a_pSprite, eSGlyph const & a_Glyph, tagPOINT & a_Pen, tagRECT * a_pClip,
                   TSU32 a_u32Colour);

    bool DrawTextA(eCSprite * a_pSprite, char const * a_pcText, TSI32 a_iLength, tagRECT * a_pRect, TSU32 a_u32Format,
                   TSU32 a_u32Colour, TSU32 a_u32AltColour, eFGuiTextTagCallback a_pfnTag, void * a_pContext) override;
    bool DrawTextW(eCSprite * a_pSprite, TSWChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect, TSU32 a_u32Format,
                   TSU32 a_u32Colour, TSU32 a_u32AltColour, eFGuiTextTagCallback a_pfnTag, void * a_pContext) override;
    bool CalcTextRectA(char const * a_pcText, TSI32 a_iLength, tagRECT * a_pRect, TSU32 a_u32Format, TSI32 & a_iOut,
                       eFGuiTextTagCallback a_pfnTag, void * a_pContext) override;
    bool CalcTextRectW(TSWChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect, TSU32 a_u32Format, TSI32 & a_iOut,
                       eFGuiTextTagCallback a_pfnTag, void * a_pContext) override;
    // CharSize y; true.
    bool CalcFontHeight(TSI32 & a_iOut, TSU32 a_u32Format) override;
    // CharSize x for every character; true.
    bool CalcCharWidth(TSI32 & a_iOut, TSU32 a_u32Character) override;

private:
    class MyGlyphProvider;

    bCPoint m_ptCharSize   = bCPoint(32, 32);
    TSU16   m_u16FirstChar = 0;
    TSU16   m_u16LastChar  = 255;
};

#endif
