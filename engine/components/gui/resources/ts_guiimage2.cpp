/*
 * Draws named rectangles of an image list's texture, with three variants on top: a nine-piece
 * frame, a cell animation and a background and overlay pair. Plain, split and animated images all
 * end in eCGuiImage2::Draw, which moves an image-relative source onto the texture, settles the
 * blend bits and calls the list's texture; they return false without a list. The layered image
 * draws the deferred bitmaps of its two proxies instead and needs no list. Setters that announce a
 * change assign between an enter and an exit notification, and the exit for "ImageName" renews the
 * deferred binding.
 */
#include "engine/components/gui/resources/ts_guiimage2.h"

#include <cstring>

#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gui/resources/ts_guiimagelist2.h"
#include "engine/core/ts_timer.h"

// The quoted names tie three places together: this registration, the notifications sent by the
// setters and the comparison in OnNotifyPropertyValueChangedExitEx. A property renamed in only one
// of them loses its link to the others.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCGuiImage2, eCGuiBitmap2)
{
    bTPropertyContainer<eEImageBlend>::SetDefault(eEImageBlend_AlphaBlend);
    TS_PROPERTY_MEMBER(eCGuiImage2, m_strImageName, "ImageName", "Resource",
                       "The unique name of the image. Usually the file name of the raw texture this image has been "
                       "created from.",
                       bEPropertyType_Category, 0);
    TS_PROPERTY_MEMBER(eCGuiImage2, m_rctOnTexture, "RectOnTexture", "Appearance",
                       "The rectangle on the containing list's texture.", bEPropertyType_Category, 0);
    TS_PROPERTY_MEMBER(eCGuiImage2, m_enuBlendMode, "BlendMode", "Appearance",
                       "The frame buffer blending mode. Use Modulate2X if you want to both brighten and darken "
                       "(black areas will be darkened, white areas will be brightened).",
                       bEPropertyType_Category, 0)
        .AddEnumValue("eEImageBlend_AlphaBlend", eEImageBlend_AlphaBlend)
        .AddEnumValue("eEImageBlend_Add", eEImageBlend_Add)
        .AddEnumValue("eEImageBlend_AddScaled", eEImageBlend_AddScaled)
        .AddEnumValue("eEImageBlend_Modulate", eEImageBlend_Modulate)
        .AddEnumValue("eEImageBlend_Modulate2X", eEImageBlend_Modulate2X)
        .AddEnumValue("eEImageBlend_Overwrite", eEImageBlend_Overwrite);
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCGuiSplitImage2, eCGuiImage2)
{
    // This is the default of the property type. Constructed split images start with Repeat
    // instead, set by the constructor and again by PostInitializeProperties.
    bTPropertyContainer<eESplitImageStyle>::SetDefault(eESplitImageStyle_Scale);
    TS_PROPERTY_MEMBER_CONV(eCGuiSplitImage2, m_rctFrameIndent, bCPropertyConverterRectIndent, "FrameIndent",
                            "Appearance", "", bEPropertyType_Category, 0);
    TS_PROPERTY_MEMBER(eCGuiSplitImage2, m_enuDrawStyle, "DrawStyle", "Appearance", "", bEPropertyType_Category, 0)
        .AddEnumValue("eESplitImageStyle_Scale", eESplitImageStyle_Scale)
        .AddEnumValue("eESplitImageStyle_Repeat", eESplitImageStyle_Repeat)
        .AddEnumValue("eESplitImageStyle_ScaleX_RepeatY", eESplitImageStyle_ScaleX_RepeatY)
        .AddEnumValue("eESplitImageStyle_RepeatX_ScaleY", eESplitImageStyle_RepeatX_ScaleY);
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCGuiAnimImage2, eCGuiImage2)
{
    typedef eCGuiAnimImage2 A;
    bEPropertyType const    Kind = bEPropertyType_Category;
    // The subdivision numbers count dividing lines, not cells: CalcFrameSource adds one to each,
    // so 3 here means four columns and 0 means a single one.
    TS_PROPERTY_MEMBER(A, m_iNumUSubdivisions, "NumUSubdivisions", "Subdivision", "", Kind, 0);
    TS_PROPERTY_MEMBER(A, m_iNumVSubdivisions, "NumVSubdivisions", "Subdivision", "", Kind, 0);
    TS_PROPERTY_MEMBER(A, m_iSubdivisionStart, "SubdivisionStart", "Subdivision", "", Kind, 0);
    TS_PROPERTY_MEMBER(A, m_iSubdivisionEnd, "SubdivisionEnd", "Subdivision", "", Kind, 0);
    TS_PROPERTY_MEMBER(A, m_bSubdivisionRowMajor, "SubdivisionRowMajor", "Subdivision", "", Kind, 0);
    TS_PROPERTY_MEMBER(A, m_fFramesPerSecond, "FramesPerSecond", "Animation", "", Kind, 0);
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCGuiLayeredImage2, eCGuiImage2)
{
    typedef eCGuiLayeredImage2 L;
    bTPropertyContainer<eEImageLayerBlend>::SetDefault(eEImageLayerBlend_FromImage);
    // The two layer names are registered through getter and setter because the member behind each
    // is a proxy, not a string; a loaded name has to pass through SetName to reach it.
    TS_PROPERTY_FUNC_CONV(L, GetBackgroundImage, SetBackgroundImage, eCGuiBitmapTypeConverter, "BackgroundImage",
                          "Layers", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC_CONV(L, GetOverlayImage, SetOverlayImage, eCGuiBitmapTypeConverter, "OverlayImage", "Layers", "",
                          bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(L, m_enuBackgroundBlend, "BackgroundBlendMode", "Layers", "", bEPropertyType_Category, 0)
        .AddEnumValue("eEImageLayerBlend_AlphaBlend", eEImageLayerBlend_AlphaBlend)
        .AddEnumValue("eEImageLayerBlend_Add", eEImageLayerBlend_Add)
        .AddEnumValue("eEImageLayerBlend_AddScaled", eEImageLayerBlend_AddScaled)
        .AddEnumValue("eEImageLayerBlend_Modulate", eEImageLayerBlend_Modulate)
        .AddEnumValue("eEImageLayerBlend_Modulate2X", eEImageLayerBlend_Modulate2X)
        .AddEnumValue("eEImageLayerBlend_Overwrite", eEImageLayerBlend_Overwrite)
        .AddEnumValue("eEImageLayerBlend_FromImage", eEImageLayerBlend_FromImage);
    TS_PROPERTY_MEMBER(L, m_enuOverlayBlend, "OverlayBlendMode", "Layers", "", bEPropertyType_Category, 0)
        .AddEnumValue("eEImageLayerBlend_AlphaBlend", eEImageLayerBlend_AlphaBlend)
        .AddEnumValue("eEImageLayerBlend_Add", eEImageLayerBlend_Add)
        .AddEnumValue("eEImageLayerBlend_AddScaled", eEImageLayerBlend_AddScaled)
        .AddEnumValue("eEImageLayerBlend_Modulate", eEImageLayerBlend_Modulate)
        .AddEnumValue("eEImageLayerBlend_Modulate2X", eEImageLayerBlend_Modulate2X)
        .AddEnumValue("eEImageLayerBlend_Overwrite", eEImageLayerBlend_Overwrite)
        .AddEnumValue("eEImageLayerBlend_FromImage", eEImageLayerBlend_FromImage);
}

eCGuiImage2::eCGuiImage2() : eCGuiImage2(nullptr) {}

// The list supplies the texture for drawing. It may be null, in which case Draw and SetImageData
// of this class return false.
eCGuiImage2::eCGuiImage2(eCGuiImageList2 * a_pList)
    : m_rctOnTexture(0, 0, 0, 0), m_enuBlendMode(eEImageBlend_AlphaBlend), m_pList(a_pList)
{
}

// The copy refers to the same list as its source and so draws from the same texture, but this
// constructor does not enter it into that list.
eCGuiImage2::eCGuiImage2(eCGuiImage2 const & a_Source)
    : eCGuiBitmap2(a_Source), m_strImageName(a_Source.m_strImageName), m_rctOnTexture(a_Source.m_rctOnTexture),
      m_enuBlendMode(a_Source.m_enuBlendMode), m_pList(a_Source.m_pList)
{
}

eCGuiImage2 & eCGuiImage2::operator=(eCGuiImage2 const & a_Source)
{
    if (this == &a_Source)
        return *this;
    eCGuiBitmap2::operator=(a_Source);
    m_strImageName = a_Source.m_strImageName;
    m_rctOnTexture = a_Source.m_rctOnTexture;
    m_enuBlendMode = a_Source.m_enuBlendMode;
    m_pList        = a_Source.m_pList;
    return *this;
}

eCGuiImage2::~eCGuiImage2() = default;

void eCGuiImage2::SetImageName(bCString const & a_strName)
{
    NotifyPropertyValueChangedEnterEx("ImageName", TSFalse);
    // The name has to be stored before the exit notification, because that call detaches the image
    // and attaches it again under the name it then has.
    m_strImageName = a_strName;
    NotifyPropertyValueChangedExitEx("ImageName", TSFalse);
}

void eCGuiImage2::SetRectOnTexture(bCRect const & a_Rect)
{
    NotifyPropertyValueChangedEnterEx("RectOnTexture", TSFalse);
    m_rctOnTexture = a_Rect;
    NotifyPropertyValueChangedExitEx("RectOnTexture", TSFalse);
}

void eCGuiImage2::SetBlendMode(bTPropertyContainer<eEImageBlend> const & a_enuMode)
{
    NotifyPropertyValueChangedEnterEx("BlendMode", TSFalse);
    m_enuBlendMode = static_cast<eEImageBlend>(a_enuMode);
    NotifyPropertyValueChangedExitEx("BlendMode", TSFalse);
}

// Turns a source given relative to the image into texture coordinates; null means the whole image.
// For an image at (64, 32, 96, 64), a source of (8, 0, 40, 16) moves to (72, 32, 104, 48) and is
// cut to (72, 32, 96, 48).
bCRect eCGuiImage2::GetSourceOnTexture(tagRECT const * a_pSource) const
{
    if (!a_pSource)
        return m_rctOnTexture;
    bCRect rctSource(*a_pSource);
    // The corners are put in order first, so the intersection below works on a rectangle with left
    // before right and top before bottom.
    rctSource.Normalize();
    rctSource.Translate(m_rctOnTexture.GetLeft(), m_rctOnTexture.GetTop());
    // The cut keeps a source that is too large from showing the neighbouring images on the shared
    // texture.
    rctSource.Intersect(m_rctOnTexture);
    return rctSource;
}

// Chooses the blend bits for the texture. Bits 16 to 18 may carry a layer's blend mode plus one,
// with 0 meaning none given; then the image's own mode is used. Flags of 0x30001 hold 3 there,
// which gives 2 << 12, and the result is 0x2001.
TSU32 eCGuiImage2::GetDrawFlags(TSU32 a_u32Flags) const
{
    TSU32 const u32Layer = (a_u32Flags >> 16) & 7;
    TSU32 const u32Blend =
        u32Layer != 0 ? ((u32Layer - 1) << 12) : static_cast<TSU32>(static_cast<eEImageBlend>(m_enuBlendMode));
    // The mask clears the request in bits 16 to 18 as well as the old mode in bits 12 to 14.
    // Without that, the OR would mix two modes, and the texture would be passed the layer field
    // too. The other bits go through unchanged.
    return (a_u32Flags & ~0x77000u) | u32Blend;
}

bool eCGuiImage2::SetImageData(eCGfxImageData * a_pData)
{
    // The data goes to the list's whole texture, so it is accepted only when no second image
    // shares that texture.
    if (!m_pList || m_pList->GetImageCount() != 1)
        return false;
    tagRECT rctImage;
    tagRECT rctTexture;
    if (!m_pList->GetImageRect(0, rctImage) || !m_pList->GetTextureRect(rctTexture))
        return false;
    // Only the extents are compared, not the positions. A 32 by 32 image on a 64 by 64 texture is
    // refused, since the new data would not belong to the image alone.
    if (rctImage.right - rctImage.left != rctTexture.right - rctTexture.left ||
        rctImage.bottom - rctImage.top != rctTexture.bottom - rctTexture.top)
        return false;
    // The qualified call runs the texture's own implementation directly, whatever the list may
    // override.
    return m_pList->eCGuiTexture2::SetImageData(a_pData);
}

bCString eCGuiImage2::GetBitmapNameA()
{
    return m_strImageName;
}

bCUnicodeString eCGuiImage2::GetBitmapNameW()
{
    return m_strImageName.GetUnicodeText();
}

bool eCGuiImage2::Draw(eCSprite * a_pSprite, tagRECT const * a_pSource, tagRECT const & a_Target, TSU32 a_u32Colour,
                       TSU32 a_u32Flags, TSF32 a_fAngle)
{
    if (!m_pList)
        return false;
    bCRect const rctSource = GetSourceOnTexture(a_pSource);
    // Here too the texture's version is named explicitly. The list's drawing by image index is a
    // different operation; this call already has its texture rectangle.
    return m_pList->eCGuiTexture2::Draw(a_pSprite, rctSource, a_Target, a_u32Colour, GetDrawFlags(a_u32Flags),
                                        a_fAngle);
}

// The rectangle is in texture coordinates, whereas Draw takes a source relative to the image.
// Passing this result on as a source would add the offset twice: an image starting at 64 would be
// read from 128.
bool eCGuiImage2::GetBitmapRect(tagRECT & a_Out) const
{
    a_Out = m_rctOnTexture;
    return true;
}

TSBool eCGuiImage2::OnSerialize(bCXMLParserNode * a_pNode)
{
    // The element tag tells the kinds of image apart in the XML. A null node skips only the tag;
    // the base class is still called.
    if (a_pNode)
        a_pNode->SetTag(bCString(GetElementTag()));
    return eCGuiBitmap2::OnSerialize(a_pNode);
}

// An image is bound to the deferred bitmap of its name, so a new name needs a new binding. The old
// one is dropped first, then the image attaches again. Changes to other properties, and a null
// property name, leave the binding alone.
TSBool eCGuiImage2::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool)
{
    if (a_pcName && std::strcmp(a_pcName, "ImageName") == 0)
    {
        DetachDeferredBitmap();
        AttachDeferredBitmap();
    }
    return TSTrue;
}

// --- eCGuiSplitImage2 --------------------------------------------------------------------------

eCGuiSplitImage2::eCGuiSplitImage2() : eCGuiSplitImage2(nullptr) {}

eCGuiSplitImage2::eCGuiSplitImage2(eCGuiImageList2 * a_pList)
    : eCGuiImage2(a_pList), m_rctFrameIndent(0, 0, 0, 0), m_enuDrawStyle(eESplitImageStyle_Repeat)
{
}

eCGuiSplitImage2::eCGuiSplitImage2(eCGuiSplitImage2 const & a_Source)
    : eCGuiImage2(a_Source), m_rctFrameIndent(a_Source.m_rctFrameIndent), m_enuDrawStyle(a_Source.m_enuDrawStyle)
{
}

eCGuiSplitImage2 & eCGuiSplitImage2::operator=(eCGuiSplitImage2 const & a_Source)
{
    if (this != &a_Source)
    {
        eCGuiImage2::operator=(a_Source);
        m_rctFrameIndent = a_Source.m_rctFrameIndent;
        m_enuDrawStyle   = a_Source.m_enuDrawStyle;
    }
    return *this;
}

eCGuiSplitImage2::~eCGuiSplitImage2() = default;

// Repeat is set before the base class runs, so this matches the constructor and not the registered
// type default, which is Scale.
bEResult eCGuiSplitImage2::PostInitializeProperties()
{
    m_enuDrawStyle = eESplitImageStyle_Repeat;
    return eCGuiImage2::PostInitializeProperties();
}

void eCGuiSplitImage2::SetFrameIndent(bCRect const & a_Indent)
{
    NotifyPropertyValueChangedEnterEx("FrameIndent", TSFalse);
    m_rctFrameIndent = a_Indent;
    NotifyPropertyValueChangedExitEx("FrameIndent", TSFalse);
}

void eCGuiSplitImage2::SetDrawStyle(bTPropertyContainer<eESplitImageStyle> const & a_enuStyle)
{
    NotifyPropertyValueChangedEnterEx("DrawStyle", TSFalse);
    m_enuDrawStyle = static_cast<eESplitImageStyle>(a_enuStyle);
    NotifyPropertyValueChangedExitEx("DrawStyle", TSFalse);
}

// Cuts image and target into a three by three grid. The frame indent holds four border widths, not
// a rectangle: right and bottom are measured inwards from the far edges. With a 32 by 32 image,
// indents of 4 and a target of (100, 100, 200, 150), the centre reads (4, 4, 28, 28) and fills
// (104, 104, 196, 146).
void eCGuiSplitImage2::CalcPieces(tagRECT const & a_Target, TSU32 a_u32Flags, SPiece (&a_arrPieces)[9]) const
{
    bCRect const & rctImage = GetRectOnTexture();
    TSI32 const    W        = rctImage.GetWidth();
    TSI32 const    H        = rctImage.GetHeight();
    TSI32 const    L        = m_rctFrameIndent.GetLeft();
    TSI32 const    T        = m_rctFrameIndent.GetTop();
    TSI32 const    R        = m_rctFrameIndent.GetRight();
    TSI32 const    B        = m_rctFrameIndent.GetBottom();
    // Column and row edges: source in the image's coordinates, target on
    // the screen.
    TSI32 const arrSourceX[4] = {0, L, W - R, W};
    TSI32 const arrSourceY[4] = {0, T, H - B, H};
    TSI32 const arrTargetX[4] = {a_Target.left, a_Target.left + L, a_Target.right - R, a_Target.right};
    TSI32 const arrTargetY[4] = {a_Target.top, a_Target.top + T, a_Target.bottom - B, a_Target.bottom};

    // The low six bits hold two codes of three bits, the lower for the horizontal direction and
    // the upper for the vertical. The style replaces whatever the caller passed there; the
    // caller's higher bits are kept in u32Base.
    TSU32 const u32Style      = static_cast<TSU32>(static_cast<eESplitImageStyle>(m_enuDrawStyle)) & 0x3Fu;
    TSU32 const u32Base       = a_u32Flags & ~0x3Fu;
    TSU32 const u32Scale      = 3;
    // The left and right borders have a fixed width, so they scale across and follow the style
    // only downwards. The top and bottom borders do the reverse. A style of 0x09 gives 0x0B for
    // the sides, 0x19 for top and bottom and 0x1B for the corners.
    TSU32 const u32SideCodes  = u32Scale | (u32Style & 0x38u);
    TSU32 const u32EdgeCodes  = (u32Style & 0x07u) | (u32Scale << 3);
    // A corner has the same size in source and target, L by T at the top left for example, so
    // scaling draws it undistorted.
    TSU32 const u32CornerCode = u32Scale | (u32Scale << 3);
    struct SCell
    {
        TSI32 iColumn;
        TSI32 iRow;
        TSU32 u32Codes;
    };
    // The order is also the drawing order: centre, left and right, top and bottom, then the four
    // corners. Columns and rows index the edge arrays, and each cell spans from its index to the
    // next.
    SCell const arrCells[9] = {
        {1, 1, u32Style},      {0, 1, u32SideCodes},  {2, 1, u32SideCodes},
        {1, 0, u32EdgeCodes},  {1, 2, u32EdgeCodes},  {0, 0, u32CornerCode},
        {2, 0, u32CornerCode}, {0, 2, u32CornerCode}, {2, 2, u32CornerCode},
    };
    for (TSI32 i = 0; i < 9; ++i)
    {
        SCell const & Cell = arrCells[i];
        SPiece &      Out  = a_arrPieces[i];
        Out.m_Target       = tagRECT{arrTargetX[Cell.iColumn], arrTargetY[Cell.iRow], arrTargetX[Cell.iColumn + 1],
                               arrTargetY[Cell.iRow + 1]};
        // Sources stay relative to the image; eCGuiImage2::Draw adds the position on the texture.
        Out.m_Source       = tagRECT{arrSourceX[Cell.iColumn], arrSourceY[Cell.iRow], arrSourceX[Cell.iColumn + 1],
                               arrSourceY[Cell.iRow + 1]};
        Out.m_u32Flags     = u32Base | Cell.u32Codes;
    }
}

// The caller's source and angle are ignored: the frame is always built from the whole image, and
// each piece is drawn with angle 0. The result reports only that there is a list, not whether the
// pieces were drawn.
bool eCGuiSplitImage2::Draw(eCSprite * a_pSprite, tagRECT const *, tagRECT const & a_Target, TSU32 a_u32Colour,
                            TSU32 a_u32Flags, TSF32)
{
    if (!GetImageList())
        return false;
    SPiece arrPieces[9];
    CalcPieces(a_Target, a_u32Flags, arrPieces);
    // The base version is named explicitly, since a virtual call would come back to this method.
    for (SPiece const & Piece : arrPieces)
        eCGuiImage2::Draw(a_pSprite, &Piece.m_Source, Piece.m_Target, a_u32Colour, Piece.m_u32Flags, 0.0f);
    return true;
}

TSBool eCGuiSplitImage2::OnSerialize(bCXMLParserNode * a_pNode)
{
    return eCGuiImage2::OnSerialize(a_pNode);
}

// --- eCGuiAnimImage2 ---------------------------------------------------------------------------

eCGuiAnimImage2::eCGuiAnimImage2() : eCGuiAnimImage2(nullptr) {}

eCGuiAnimImage2::eCGuiAnimImage2(eCGuiImageList2 * a_pList) : eCGuiImage2(a_pList) {}

// The elapsed time is not taken from the source, so a copy does not continue at the source's
// playback position. Assignment likewise leaves the target's own time alone.
eCGuiAnimImage2::eCGuiAnimImage2(eCGuiAnimImage2 const & a_Source)
    : eCGuiImage2(a_Source), m_iNumUSubdivisions(a_Source.m_iNumUSubdivisions),
      m_iNumVSubdivisions(a_Source.m_iNumVSubdivisions), m_iSubdivisionStart(a_Source.m_iSubdivisionStart),
      m_iSubdivisionEnd(a_Source.m_iSubdivisionEnd), m_bSubdivisionRowMajor(a_Source.m_bSubdivisionRowMajor),
      m_fFramesPerSecond(a_Source.m_fFramesPerSecond)
{
}

eCGuiAnimImage2 & eCGuiAnimImage2::operator=(eCGuiAnimImage2 const & a_Source)
{
    if (this != &a_Source)
    {
        eCGuiImage2::operator=(a_Source);
        m_iNumUSubdivisions    = a_Source.m_iNumUSubdivisions;
        m_iNumVSubdivisions    = a_Source.m_iNumVSubdivisions;
        m_iSubdivisionStart    = a_Source.m_iSubdivisionStart;
        m_iSubdivisionEnd      = a_Source.m_iSubdivisionEnd;
        m_bSubdivisionRowMajor = a_Source.m_bSubdivisionRowMajor;
        m_fFramesPerSecond     = a_Source.m_fFramesPerSecond;
    }
    return *this;
}

eCGuiAnimImage2::~eCGuiAnimImage2() = default;

bEResult eCGuiAnimImage2::PostInitializeProperties()
{
    // One subdivision each way means a grid of two by two, so a new animation has four cells and
    // at 25 frames per second runs through them in 0.16 seconds.
    m_iNumUSubdivisions    = 1;
    m_iNumVSubdivisions    = 1;
    m_iSubdivisionStart    = 0;
    m_iSubdivisionEnd      = 0;
    m_bSubdivisionRowMajor = false;
    m_fFramesPerSecond     = 25.0f;
    m_fElapsed             = 0.0f;
    return eCGuiImage2::PostInitializeProperties();
}

// The first argument becomes both the setter's name and, as a string, the property name in the
// notifications, so it has to match the name registered for the property exactly.
#define TS_ANIMIMAGE_SETTER(NAME, TYPE, MEMBER)                                                                        \
    void eCGuiAnimImage2::Set##NAME(TYPE const & a_Value)                                                              \
    {                                                                                                                  \
        NotifyPropertyValueChangedEnterEx(#NAME, TSFalse);                                                             \
        MEMBER = a_Value;                                                                                              \
        NotifyPropertyValueChangedExitEx(#NAME, TSFalse);                                                              \
    }
TS_ANIMIMAGE_SETTER(NumUSubdivisions, TSI32, m_iNumUSubdivisions)
TS_ANIMIMAGE_SETTER(NumVSubdivisions, TSI32, m_iNumVSubdivisions)
TS_ANIMIMAGE_SETTER(SubdivisionStart, TSI32, m_iSubdivisionStart)
TS_ANIMIMAGE_SETTER(SubdivisionEnd, TSI32, m_iSubdivisionEnd)
TS_ANIMIMAGE_SETTER(SubdivisionRowMajor, bool, m_bSubdivisionRowMajor)
TS_ANIMIMAGE_SETTER(FramesPerSecond, TSF32, m_fFramesPerSecond)
#undef TS_ANIMIMAGE_SETTER

tagRECT eCGuiAnimImage2::CalcFrameSource() const
{
    // Widened before the addition, so that the largest 32-bit count cannot overflow. Both factors
    // are at least 1 here because Draw turns negative counts away; a count of -1 would make a
    // divisor of zero.
    TSI64 const i64Columns = static_cast<TSI64>(m_iNumUSubdivisions) + 1;
    TSI64 const i64Rows    = static_cast<TSI64>(m_iNumVSubdivisions) + 1;
    TSI64 const i64Cells   = i64Columns * i64Rows;
    // The product is taken in float, as the frame count always was; only
    // its conversion is guarded.
    TSF32 const fFrames  = m_fElapsed * m_fFramesPerSecond;
    // The frame wraps around the number of cells. At 0.25 seconds and 25 frames per second the
    // product is 6.25, cut to frame 6, which is cell 2 of a two by two grid.
    TSI64       i64Frame = g_TruncToI64(static_cast<TSF64>(fFrames)) % i64Cells;
    // The remainder takes the sign of the frame in C++, so a negative one is moved back into
    // range: -1 of four cells becomes 3.
    if (i64Frame < 0)
        i64Frame += i64Cells;
    TSI64 i64Row    = 0;
    TSI64 i64Column = 0;
    if (m_bSubdivisionRowMajor)
    {
        i64Row    = i64Frame / i64Columns;
        i64Column = i64Frame % i64Columns;
    }
    else
    {
        // Cells run down a column before moving to the next one. Cell 2 of a two by two grid is
        // column 1, row 0 here, but column 0, row 1 in row-major order.
        i64Column = i64Frame / i64Rows;
        i64Row    = i64Frame % i64Rows;
    }
    bCRect const & rctImage  = GetRectOnTexture();
    // Whole-number division gives every cell the same size and leaves any remainder unused at the
    // right and bottom: an image 65 wide with two columns has cells of 32.
    TSI64 const    i64Width  = rctImage.GetWidth() / i64Columns;
    TSI64 const    i64Height = rctImage.GetHeight() / i64Rows;
    return tagRECT{static_cast<TSI32>(i64Column * i64Width), static_cast<TSI32>(i64Row * i64Height),
                   static_cast<TSI32>(i64Column * i64Width + i64Width),
                   static_cast<TSI32>(i64Row * i64Height + i64Height)};
}

bool eCGuiAnimImage2::Draw(eCSprite * a_pSprite, tagRECT const * a_pSource, tagRECT const & a_Target, TSU32 a_u32Colour,
                           TSU32 a_u32Flags, TSF32 a_fAngle)
{
    if (!GetImageList())
        return false;
    // Without a usable rate or grid the image is drawn like a plain one, with the caller's source.
    // Written as a negated comparison, the test also catches a rate that is not a number.
    if (!(m_fFramesPerSecond > 0.0f) || m_iNumUSubdivisions < 0 || m_iNumVSubdivisions < 0)
        return eCGuiImage2::Draw(a_pSprite, a_pSource, a_Target, a_u32Colour, a_u32Flags, a_fAngle);
    // Time moves on only here, by the frame time, so an animation that is not drawn stands still
    // and later resumes where it stopped.
    m_fElapsed += eCTimer::GetInstance().GetFrameTimeInSeconds();
    tagRECT const Source = CalcFrameSource();
    // The frame's cell takes the place of the caller's source, which plays no part while the
    // animation runs.
    return eCGuiImage2::Draw(a_pSprite, &Source, a_Target, a_u32Colour, a_u32Flags, a_fAngle);
}

TSBool eCGuiAnimImage2::OnSerialize(bCXMLParserNode * a_pNode)
{
    return eCGuiImage2::OnSerialize(a_pNode);
}

// --- eCGuiLayeredImage2 ------------------------------------------------------------------------

eCGuiLayeredImage2::eCGuiLayeredImage2() : eCGuiLayeredImage2(nullptr) {}

eCGuiLayeredImage2::eCGuiLayeredImage2(eCGuiImageList2 * a_pList)
    : eCGuiImage2(a_pList), m_enuBackgroundBlend(eEImageLayerBlend_FromImage),
      m_enuOverlayBlend(eEImageLayerBlend_FromImage)
{
}

eCGuiLayeredImage2::eCGuiLayeredImage2(eCGuiLayeredImage2 const & a_Source)
    : eCGuiImage2(a_Source), m_Background(a_Source.m_Background), m_Overlay(a_Source.m_Overlay),
      m_enuBackgroundBlend(a_Source.m_enuBackgroundBlend), m_enuOverlayBlend(a_Source.m_enuOverlayBlend)
{
}

eCGuiLayeredImage2 & eCGuiLayeredImage2::operator=(eCGuiLayeredImage2 const & a_Source)
{
    if (this != &a_Source)
    {
        eCGuiImage2::operator=(a_Source);
        m_Background         = a_Source.m_Background;
        m_Overlay            = a_Source.m_Overlay;
        m_enuBackgroundBlend = a_Source.m_enuBackgroundBlend;
        m_enuOverlayBlend    = a_Source.m_enuOverlayBlend;
    }
    return *this;
}

eCGuiLayeredImage2::~eCGuiLayeredImage2()
{
    // The overlay's bitmap goes first, then the background's.
    m_Overlay.SetName(bCString());
    m_Background.SetName(bCString());
}

// Both blend modes return to FromImage, the value the constructors with a list parameter also
// choose.
bEResult eCGuiLayeredImage2::PostInitializeProperties()
{
    m_enuBackgroundBlend = eEImageLayerBlend_FromImage;
    m_enuOverlayBlend    = eEImageLayerBlend_FromImage;
    return eCGuiImage2::PostInitializeProperties();
}

bCString eCGuiLayeredImage2::GetBackgroundImage() const
{
    return m_Background.GetName();
}

// The proxy takes the name directly and no change notification is sent from here, unlike in the
// blend mode setters below.
void eCGuiLayeredImage2::SetBackgroundImage(bCString const & a_strName)
{
    m_Background.SetName(a_strName);
}

bCString eCGuiLayeredImage2::GetOverlayImage() const
{
    return m_Overlay.GetName();
}

void eCGuiLayeredImage2::SetOverlayImage(bCString const & a_strName)
{
    m_Overlay.SetName(a_strName);
}

void eCGuiLayeredImage2::SetBackgroundBlendMode(bTPropertyContainer<eEImageLayerBlend> const & a_enuMode)
{
    NotifyPropertyValueChangedEnterEx("BackgroundBlendMode", TSFalse);
    m_enuBackgroundBlend = static_cast<eEImageLayerBlend>(a_enuMode);
    NotifyPropertyValueChangedExitEx("BackgroundBlendMode", TSFalse);
}

void eCGuiLayeredImage2::SetOverlayBlendMode(bTPropertyContainer<eEImageLayerBlend> const & a_enuMode)
{
    NotifyPropertyValueChangedEnterEx("OverlayBlendMode", TSFalse);
    m_enuOverlayBlend = static_cast<eEImageLayerBlend>(a_enuMode);
    NotifyPropertyValueChangedExitEx("OverlayBlendMode", TSFalse);
}

// Draws the background and then the overlay, so the overlay lies on top. Both get the same source,
// target, colour and angle. The image's own rectangle and list are not used, and the result is
// true even when neither layer has a bitmap.
bool eCGuiLayeredImage2::Draw(eCSprite * a_pSprite, tagRECT const * a_pSource, tagRECT const & a_Target,
                              TSU32 a_u32Colour, TSU32 a_u32Flags, TSF32 a_fAngle)
{
    struct SLayer
    {
        eCGuiBitmapProxy2 const * pProxy;
        TSU32                     u32Blend;
    };
    SLayer const arrLayers[2] = {
        {&m_Background, static_cast<TSU32>(static_cast<eEImageLayerBlend>(m_enuBackgroundBlend))},
        {&m_Overlay, static_cast<TSU32>(static_cast<eEImageLayerBlend>(m_enuOverlayBlend))},
    };
    // A layer whose proxy has no deferred bitmap is skipped without affecting the other. The
    // layer's mode is added to the flags, and an image drawn this way reads bits 16 to 18 in
    // GetDrawFlags, where a zero field leaves its own blend mode in force.
    for (SLayer const & Layer : arrLayers)
        if (eCDeferredGuiBitmap2 * pBitmap = Layer.pProxy->GetBitmap())
            static_cast<eIGuiBitmap2 *>(pBitmap)->Draw(a_pSprite, a_pSource, a_Target, a_u32Colour,
                                                       a_u32Flags | Layer.u32Blend, a_fAngle);
    return true;
}

TSBool eCGuiLayeredImage2::OnSerialize(bCXMLParserNode * a_pNode)
{
    return eCGuiImage2::OnSerialize(a_pNode);
}
