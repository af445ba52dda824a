/*
 * Draws text from letters held on one texture. The base class keeps a single locked image
 * resource, taken by name or made in memory, and hands out its pixel data on request; the
 * fixed-grid class turns a character code into a cell of that image. A draw call first checks that
 * the data is there, then builds a glyph provider on the stack and gives it to the text renderer,
 * which calls back for each character's cell and for drawing it. The resource pointer is mutable
 * because const queries may load the texture on first use. Cells are computed anew on every
 * request, so a changed cell size or first character needs no refresh.
 */
#include "engine/components/gui/resources/font/ts_guibitmapfont2.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/math/ts_rect.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/gui/resources/ts_guitexture2.h"
#include "engine/components/gui/ts_sprite.h"
#include "engine/components/gui/ts_textrenderer.h"
#include "engine/components/resource/ts_imageresource2.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCGuiBitmapFont2, eCGuiFont2)
{
    // SetTexture announces this same name and OnNotifyPropertyValueChangedExitEx compares against
    // it, so the strings have to change together.
    TS_PROPERTY_MEMBER(eCGuiBitmapFont2, m_strTexture, "Texture", "Texture",
                       "The texture that contains the font's letters.", bEPropertyType_Category, 0);
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCFixedGuiBitmapFont2, eCGuiBitmapFont2)
{
    typedef eCFixedGuiBitmapFont2 F;
    TS_PROPERTY_MEMBER(F, m_ptCharSize, "CharSize", "Characters", "", bEPropertyType_Category, 0);
    TS_PROPERTY_MEMBER(F, m_u16FirstChar, "FirstChar", "Characters", "", bEPropertyType_Category, 0);
    TS_PROPERTY_MEMBER(F, m_u16LastChar, "LastChar", "Characters", "", bEPropertyType_Category, 0);
}

namespace
{
    // A pen position plus a cell size, held inside the 32-bit coordinates
    // (the size comes from the font's document).
    TSI32 FontSum(TSI32 a_iPen, TSI32 a_iSize)
    {
        // Added in 64 bits because signed 32-bit overflow is undefined. A pen at 2147483640 with a
        // cell of 32 gives 2147483672, which is held at 2147483647.
        TSI64 const iSum = static_cast<TSI64>(a_iPen) + a_iSize;
        return static_cast<TSI32>(
            std::clamp<TSI64>(iSum, std::numeric_limits<TSI32>::min(), std::numeric_limits<TSI32>::max()));
    }
} // namespace

// --- eCGuiBitmapFont2 --------------------------------------------------------------------------

eCGuiBitmapFont2::eCGuiBitmapFont2() = default;

eCGuiBitmapFont2::eCGuiBitmapFont2(eCGuiFontCache2 * a_pCache) : eCGuiFont2(a_pCache) {}

// m_pResource is left out and so starts as null: with a copied pointer both destructors would give
// back the one lock.
eCGuiBitmapFont2::eCGuiBitmapFont2(eCGuiBitmapFont2 const & a_Source)
    : eCGuiFont2(a_Source), m_strTexture(a_Source.m_strTexture)
{
}

eCGuiBitmapFont2 & eCGuiBitmapFont2::operator=(eCGuiBitmapFont2 const & a_Source)
{
    // Without this test a self-assignment would give its own texture away.
    if (this != &a_Source)
    {
        eCGuiFont2::operator=(a_Source);
        // The held texture belongs to the old name, so it goes back before the name is replaced.
        // Nothing is loaded here.
        DropResource();
        m_strTexture = a_Source.m_strTexture;
    }
    return *this;
}

eCGuiBitmapFont2::~eCGuiBitmapFont2()
{
    // The lock goes back with the texture, as a texture's does.
    DropResource();
}

void eCGuiBitmapFont2::SetTexture(bCString const & a_strName)
{
    // The name is stored between the two notifications because the exit handler reloads from
    // m_strTexture. A reload before the assignment would fetch the old texture.
    NotifyPropertyValueChangedEnterEx("Texture", TSFalse);
    m_strTexture = a_strName;
    NotifyPropertyValueChangedExitEx("Texture", TSFalse);
}

void eCGuiBitmapFont2::DropResource() const
{
    g_GuiUnlockImage(m_pResource);
}

// Lazy mode means that true stands for a resource held, not for pixel data present; QueryImageData
// asks for the data separately.
bool eCGuiBitmapFont2::ReloadTexture() const
{
    return g_GuiLockImage(m_pResource, m_strTexture, eEResourceLoadMode_Lazy);
}

bool eCGuiBitmapFont2::EnsureTexture() const
{
    // A texture already held is used as it is, without a look at the name. This also keeps an
    // image from CreateTexture in use, which has no name to load by.
    return m_pResource || ReloadTexture();
}

void eCGuiBitmapFont2::DeleteTexture()
{
    DropResource();
}

bool eCGuiBitmapFont2::LoadTextureA(char const * a_pcName)
{
    // A null name is stored as an empty one. The new name stays even when the load fails.
    m_strTexture = a_pcName ? a_pcName : "";
    if (ReloadTexture())
        return true;
    // After a failed load no earlier image may remain, or the font would draw old letters under
    // the new name.
    DropResource();
    return false;
}

bool eCGuiBitmapFont2::LoadTextureW(TSWChar const * a_pName)
{
    // The wide name is converted and takes the narrow path, so both variants treat null and
    // failure alike.
    bCString const strName = a_pName ? bCString(a_pName) : bCString();
    return LoadTextureA(strName.GetText());
}

bool eCGuiBitmapFont2::CreateTexture(TSU32 a_u32Width, TSU32 a_u32Height, TSU32 a_u32Colour)
{
    // The old texture goes first, so a failure further down leaves the font without it rather than
    // with the previous image.
    DropResource();
    eCImageResource2 * pImage = eCResource2::CreateImage();
    if (!pImage)
        return false;
    eCGfxShared::eSGfxLayersDesc Desc;
    Desc.m_u32Width        = a_u32Width;
    Desc.m_u32Height       = a_u32Height;
    Desc.m_u32MipLevels    = 1;
    Desc.m_enuFormat       = eCGfxShared::eEColorFormat_A8R8G8B8;
    Desc.m_enuPool         = eCGfxShared::eEPoolType_Managed;
    Desc.m_pcLabel         = "eCGuiBitmapFont2::CreateTexture";
    eCGfxImageData * pData = new eCGfxImageData;
    // The order matters: the fill runs only on data that Create has set up, since || stops at the
    // first failure.
    if (pData->Create(Desc) != bEResult_Ok || !eCGuiTexture2::ColorFill(pData, a_u32Colour))
    {
        // Neither object has reached m_pResource yet, so both are given back here.
        pData->ReleaseReference();
        eCResource2::ReleaseResource(pImage);
        return false;
    }
    // This lock matches the one a named texture is held with, so DropResource can treat both kinds
    // the same way.
    pImage->Lock();
    pImage->SetImageData(pData);
    // Gives up the reference from creation once the image has the data. Released before
    // SetImageData, the data could be gone before the handover.
    pData->ReleaseReference();
    m_pResource = pImage;
    return true;
}

eCGfxImageData * eCGuiBitmapFont2::QueryImageData(bool a_bImmediate) const
{
    if (!EnsureTexture())
        return nullptr;
    // The request is made on every call, so a caller that got null from a lazy request can simply
    // ask again at the next draw.
    m_pResource->RequestData(a_bImmediate ? eEResourceLoadMode_Direct : eEResourceLoadMode_Lazy);
    return m_pResource->GetImageData();
}

bool eCGuiBitmapFont2::GetTextureRect(tagRECT & a_Rect) const
{
    // A size cannot be guessed, so this asks in direct mode. On failure a_Rect is left untouched;
    // a 256 by 128 texture gives {0, 0, 256, 128}.
    eCGfxImageData * pData = QueryImageData(true);
    if (!pData)
        return false;
    eCGfxShared::eSGfxLayersDesc const & Desc = pData->GetLayersDescription();
    a_Rect = tagRECT{0, 0, static_cast<TSI32>(Desc.m_u32Width), static_cast<TSI32>(Desc.m_u32Height)};
    return true;
}

void eCGuiBitmapFont2::Draw(eCSprite * a_pSprite, bCRect const * a_pSource, bCRect const & a_Target)
{
    if (!a_pSprite)
        return;
    eCGfxImageData * pData = QueryImageData(false);
    if (!pData)
        return;
    tagRECT Source;
    if (a_pSource)
        Source = tagRECT{a_pSource->GetLeft(), a_pSource->GetTop(), a_pSource->GetRight(), a_pSource->GetBottom()};
    tagRECT const Target = {a_Target.GetLeft(), a_Target.GetTop(), a_Target.GetRight(), a_Target.GetBottom()};
    // Source is filled only when a_pSource is given, so without one a null pointer is passed and
    // the unset rectangle is never read.
    a_pSprite->DrawQuad(pData, a_pSource ? &Source : nullptr, Target, 0xFFFFFFFFu, ms_u32DrawFlags);
}

void eCGuiBitmapFont2::OnTextureChanged()
{
    // The result is dropped: a setter has no way to report a missing texture, unlike LoadTextureA
    // and OnDeserialize.
    ReloadTexture();
}

TSBool eCGuiBitmapFont2::OnDeserialize(bCXMLParserNode * a_pNode)
{
    // The base looks at the node's tag first, so a node that is no font is refused before the held
    // texture is touched.
    if (!eCGuiFont2::OnDeserialize(a_pNode))
        return TSFalse;
    // A font that names no texture has none to miss: it reads (and draws
    // nothing); a named texture that is not found fails the read.
    if (m_strTexture.IsEmpty())
    {
        DropResource();
        return TSTrue;
    }
    return ReloadTexture() ? TSTrue : TSFalse;
}

TSBool eCGuiBitmapFont2::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    // Values that come from a stream do not load here, because OnDeserialize loads the texture
    // itself. The null test has to stand before strcmp.
    if (!a_bFromStream && a_pcName && std::strcmp(a_pcName, "Texture") == 0)
    {
        OnTextureChanged();
        return TSTrue;
    }
    return eCGuiFont2::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

// --- the glyph provider ------------------------------------------------------------------------

class eCFixedGuiBitmapFont2::MyGlyphProvider final : public eIGlyphProvider
{
public:
    // Keeps only a reference to the font, so the provider must not outlive it; the text methods
    // below create it as a local.
    explicit MyGlyphProvider(eCFixedGuiBitmapFont2 & a_Font) : m_Font(a_Font), m_bHaveSize(false), m_Size{0, 0} {}

    TSI32 GetFontHeight() override { return m_Font.GetCharSize().GetY(); }
    // Only the space (0x20) allows a line break; tabs and hyphens do not.
    bool  IsBreakCharW(TSWChar a_Char) override { return a_Char == 0x20; }
    bool  PreloadTextW(TSWChar const *, TSI32) override { return true; }
    bool  CharToGlyphDescW(TSWChar a_Char, eSGlyph & a_Glyph) override
    {
        // The texture size once per call: the provider lives for one text.
        if (!m_bHaveSize)
        {
            tagRECT Rect;
            // This may wait for the texture's data, but only once the first character is asked
            // for. On failure m_bHaveSize stays false, so the next character tries again.
            if (!m_Font.GetTextureRect(Rect))
                return false;
            m_Size      = tagPOINT{Rect.right - Rect.left, Rect.bottom - Rect.top};
            m_bHaveSize = true;
        }
        tagRECT Cell;
        m_Font.GetCharRectW(a_Char, Cell, m_Size);
        // Starts from an empty glyph so that fields not set below hold no leftovers from an
        // earlier character.
        a_Glyph             = eSGlyph{};
        // The advance is the full cell width even when the cell comes out empty. The four edges
        // that follow are texture coordinates, not offsets from the pen.
        a_Glyph.m_iAdvanceX = m_Font.GetCharSize().GetX();
        a_Glyph.m_iLeft     = Cell.left;
        a_Glyph.m_iTop      = Cell.top;
        a_Glyph.m_iRight    = Cell.right;
        a_Glyph.m_iBottom   = Cell.bottom;
        return true;
    }
    bool DrawGlyph(eCSprite * a_pSprite, eSGlyph const & a_Glyph, tagPOINT & a_Pen, tagRECT * a_pClip,
                   TSU32 a_u32Color) override
    {
        return m_Font.DrawGlyph(a_pSprite, a_Glyph, a_Pen, a_pClip, a_u32Color);
    }

private:
    eCFixedGuiBitmapFont2 & m_Font;
    bool                    m_bHaveSize;
    tagPOINT                m_Size;
};

// --- eCFixedGuiBitmapFont2 ---------------------------------------------------------------------

eCFixedGuiBitmapFont2::eCFixedGuiBitmapFont2() = default;

eCFixedGuiBitmapFont2::eCFixedGuiBitmapFont2(eCGuiFontCache2 * a_pCache) : eCGuiBitmapFont2(a_pCache) {}

eCFixedGuiBitmapFont2::eCFixedGuiBitmapFont2(eCFixedGuiBitmapFont2 const & a_Source)
    : eCGuiBitmapFont2(a_Source), m_ptCharSize(a_Source.m_ptCharSize), m_u16FirstChar(a_Source.m_u16FirstChar),
      m_u16LastChar(a_Source.m_u16LastChar)
{
}

eCFixedGuiBitmapFont2 & eCFixedGuiBitmapFont2::operator=(eCFixedGuiBitmapFont2 const & a_Source)
{
    if (this != &a_Source)
    {
        eCGuiBitmapFont2::operator=(a_Source);
        m_ptCharSize   = a_Source.m_ptCharSize;
        m_u16FirstChar = a_Source.m_u16FirstChar;
        m_u16LastChar  = a_Source.m_u16LastChar;
    }
    return *this;
}

eCFixedGuiBitmapFont2::~eCFixedGuiBitmapFont2() = default;

bEResult eCFixedGuiBitmapFont2::PostInitializeProperties()
{
    // These repeat the member initialisers in the class, so a changed default has to be changed in
    // both places. With 32 by 32 cells, the 256 codes from 0 to 255 fill a 512 by 512 texture: 16
    // columns and 16 rows.
    m_ptCharSize   = bCPoint(32, 32);
    m_u16FirstChar = 0;
    m_u16LastChar  = 255;
    return eCGuiBitmapFont2::PostInitializeProperties();
}

void eCFixedGuiBitmapFont2::SetCharSize(bCPoint const & a_Size)
{
    // The base handler reloads only for "Texture", so a new cell size keeps the image and takes
    // effect with the next cell computed.
    NotifyPropertyValueChangedEnterEx("CharSize", TSFalse);
    m_ptCharSize = a_Size;
    NotifyPropertyValueChangedExitEx("CharSize", TSFalse);
}

void eCFixedGuiBitmapFont2::SetFirstChar(TSU16 const & a_u16Char)
{
    NotifyPropertyValueChangedEnterEx("FirstChar", TSFalse);
    m_u16FirstChar = a_u16Char;
    NotifyPropertyValueChangedExitEx("FirstChar", TSFalse);
}

void eCFixedGuiBitmapFont2::SetLastChar(TSU16 const & a_u16Char)
{
    NotifyPropertyValueChangedEnterEx("LastChar", TSFalse);
    // For drawing, this value decides only whether a-z fold to A-Z; it sets no upper limit on the
    // codes.
    m_u16LastChar = a_u16Char;
    NotifyPropertyValueChangedExitEx("LastChar", TSFalse);
}

// Example: 16 by 16 cells, FirstChar 32, texture 256 wide. That makes 16 columns; 'A' (65) has
// index 33, so column 1 and row 2, and the cell is {16, 32, 32, 48}.
bool eCFixedGuiBitmapFont2::GetCharRectA(char a_cChar, tagRECT & a_Cell, tagPOINT a_TextureSize) const
{
    // Goes through unsigned char because char may be signed: 0xE4 must count as 228, not as -28.
    TSI32 iCode = static_cast<unsigned char>(a_cChar);
    // With LastChar 95, 'a' (97) becomes 65 and shares the cell of 'A'. With LastChar 97 or more
    // nothing is folded.
    if (m_u16LastChar < 'a' && iCode >= 'a' && iCode <= 'z')
        iCode -= 'a' - 'A';
    TSI32 const iWidth   = m_ptCharSize.GetX();
    TSI32 const iHeight  = m_ptCharSize.GetY();
    // Only whole cells count: a texture 100 wide with cells of 32 has 3 columns, and the last 4
    // pixels are unused.
    TSI32 const iColumns = iWidth > 0 ? a_TextureSize.x / iWidth : 0;
    // iColumns is the divisor below, so zero must not get past this point.
    if (iWidth <= 0 || iHeight <= 0 || iColumns <= 0)
    {
        a_Cell = tagRECT{0, 0, 0, 0};
        return true;
    }
    // Below FirstChar the index is negative: truncating division and the
    // remainder's sign as the original target computed them.
    TSI32 const iIndex  = iCode - static_cast<TSI32>(m_u16FirstChar);
    // With 16 columns, FirstChar 32 and code 30, the index is -2: column -2 and row 0. Cells 16
    // wide then span -32 to -16, left of the texture.
    TSI32 const iColumn = iIndex % iColumns;
    TSI32 const iRow    = iIndex / iColumns;
    // The cell size comes from the font's document: the corners in 64 bits,
    // and a cell that leaves the 32-bit coordinates is no cell.
    TSI64 const arrCorners[4] = {static_cast<TSI64>(iColumn) * iWidth, static_cast<TSI64>(iRow) * iHeight,
                                 static_cast<TSI64>(iColumn + 1) * iWidth, static_cast<TSI64>(iRow + 1) * iHeight};
    // A height of 1000000000 in row 3 gives a top of 3000000000, which a cast to 32 bits would
    // turn into a wrong but plausible coordinate.
    for (TSI64 const iCorner : arrCorners)
        if (iCorner < std::numeric_limits<TSI32>::min() || iCorner > std::numeric_limits<TSI32>::max())
        {
            a_Cell = tagRECT{0, 0, 0, 0};
            return true;
        }
    a_Cell = tagRECT{static_cast<TSI32>(arrCorners[0]), static_cast<TSI32>(arrCorners[1]),
                     static_cast<TSI32>(arrCorners[2]), static_cast<TSI32>(arrCorners[3])};
    return true;
}

bool eCFixedGuiBitmapFont2::GetCharRectW(TSWChar a_Char, tagRECT & a_Cell, tagPOINT a_TextureSize) const
{
    // Units that differ only in the high byte share a cell: 0x0141 is drawn like 0x41, 'A'.
    return GetCharRectA(static_cast<char>(static_cast<unsigned char>(a_Char & 0xFF)), a_Cell, a_TextureSize);
}

bool eCFixedGuiBitmapFont2::DrawGlyph(eCSprite * a_pSprite, eSGlyph const & a_Glyph, tagPOINT & a_Pen,
                                      tagRECT * a_pClip, TSU32 a_u32Colour)
{
    eCGfxImageData * pData = QueryImageData(false);
    // Missing data counts as handled: the answer is true and the pen stays where it is.
    if (!pData)
        return true;
    TSI32 const iWidth  = m_ptCharSize.GetX();
    TSI32 const iHeight = m_ptCharSize.GetY();
    // The target takes its size from the cell, the source from the glyph. For a regular cell both
    // are equally large, so the letter is drawn unscaled.
    tagRECT     Target  = {a_Pen.x, a_Pen.y, FontSum(a_Pen.x, iWidth), FontSum(a_Pen.y, iHeight)};
    tagRECT     Source  = {a_Glyph.m_iLeft, a_Glyph.m_iTop, a_Glyph.m_iRight, a_Glyph.m_iBottom};
    if (a_pClip)
    {
        // Each edge is cut by the same amount on both rectangles, which keeps the letter from
        // being squeezed. With the pen at 10, a clip edge at 14 and a source left of 16, the
        // target starts at 14 and the source at 20.
        if (Target.left < a_pClip->left)
        {
            Source.left += a_pClip->left - Target.left;
            Target.left = a_pClip->left;
        }
        if (Target.top < a_pClip->top)
        {
            Source.top += a_pClip->top - Target.top;
            Target.top = a_pClip->top;
        }
        if (Target.right > a_pClip->right)
        {
            Source.right -= Target.right - a_pClip->right;
            Target.right = a_pClip->right;
        }
        if (Target.bottom > a_pClip->bottom)
        {
            Source.bottom -= Target.bottom - a_pClip->bottom;
            Target.bottom = a_pClip->bottom;
        }
    }
    // Tested after clipping, this catches glyphs wholly outside the clip as well as cell sizes of
    // zero or less, and it returns before the pen moves.
    if (Target.left >= Target.right || Target.top >= Target.bottom)
        return true;
    // Moves by the whole cell, not by the visible part: a 32 wide letter cut to 20 still puts the
    // next one 32 further on.
    a_Pen.x = FontSum(a_Pen.x, iWidth);
    // Without a sprite the pen has already advanced, so the call still serves to step through a
    // text.
    if (!a_pSprite)
        return true;
    return a_pSprite->DrawQuad(pData, &Source, Target, a_u32Colour, ms_u32DrawFlags);
}

bool eCFixedGuiBitmapFont2::DrawTextA(eCSprite * a_pSprite, char const * a_pcText, TSI32 a_iLength, tagRECT * a_pRect,
                                      TSU32 a_u32Format, TSU32 a_u32Colour, TSU32 a_u32AltColour,
                                      eFGuiTextTagCallback a_pfnTag, void * a_pContext)
{
    // The lazy query comes before the renderer runs, so the provider's direct request for the size
    // finds data that is already there.
    if (!a_pSprite || !QueryImageData(false))
        return false;
    // The sprite's transform is not put back after the call; a caller that needs its own has to
    // set the bit.
    if (!(a_u32Format & ms_u32KeepTransform))
        a_pSprite->SetTransform(nullptr);
    MyGlyphProvider Provider(*this);
    eCTextRenderer::DrawTextA(&Provider, a_pSprite, a_pcText, a_iLength, a_pRect, a_u32Format, a_u32Colour,
                              a_u32AltColour, a_pfnTag, a_pContext);
    return true;
}

bool eCFixedGuiBitmapFont2::DrawTextW(eCSprite * a_pSprite, TSWChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect,
                                      TSU32 a_u32Format, TSU32 a_u32Colour, TSU32 a_u32AltColour,
                                      eFGuiTextTagCallback a_pfnTag, void * a_pContext)
{
    // Same order as in DrawTextA: data first, then the transform, then the renderer.
    if (!a_pSprite || !QueryImageData(false))
        return false;
    if (!(a_u32Format & ms_u32KeepTransform))
        a_pSprite->SetTransform(nullptr);
    MyGlyphProvider Provider(*this);
    eCTextRenderer::DrawTextW(&Provider, a_pSprite, a_pText, a_iLength, a_pRect, a_u32Format, a_u32Colour,
                              a_u32AltColour, a_pfnTag, a_pContext);
    return true;
}

bool eCFixedGuiBitmapFont2::CalcTextRectA(char const * a_pcText, TSI32 a_iLength, tagRECT * a_pRect, TSU32 a_u32Format,
                                          TSI32 & a_iOut, eFGuiTextTagCallback a_pfnTag, void * a_pContext)
{
    // Measuring does not check for the texture first as drawing does. The provider fetches the
    // size in direct mode when a character is asked for, so this call can wait where DrawTextA
    // would answer false.
    MyGlyphProvider Provider(*this);
    a_iOut = eCTextRenderer::CalcTextRectA(&Provider, a_pcText, a_iLength, a_pRect, a_u32Format, a_pfnTag, a_pContext);
    return true;
}

bool eCFixedGuiBitmapFont2::CalcTextRectW(TSWChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect,
                                          TSU32 a_u32Format, TSI32 & a_iOut, eFGuiTextTagCallback a_pfnTag,
                                          void * a_pContext)
{
    MyGlyphProvider Provider(*this);
    // The renderer's result goes out through a_iOut; the returned true does not tell whether the
    // texture was found.
    a_iOut = eCTextRenderer::CalcTextRectW(&Provider, a_pText, a_iLength, a_pRect, a_u32Format, a_pfnTag, a_pContext);
    return true;
}

bool eCFixedGuiBitmapFont2::CalcFontHeight(TSI32 & a_iOut, TSU32)
{
    // Comes from the cell size alone, so it can be answered before a texture is loaded.
    a_iOut = m_ptCharSize.GetY();
    return true;
}

bool eCFixedGuiBitmapFont2::CalcCharWidth(TSI32 & a_iOut, TSU32)
{
    a_iOut = m_ptCharSize.GetX();
    return true;
}
