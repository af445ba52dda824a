#ifndef TS_GUIIMAGE2_H_INCLUDED
#define TS_GUIIMAGE2_H_INCLUDED

// eCGuiImage2: a named rectangle on the texture of its image list. Drawing
// it draws that part of the list's texture: a source in the image's own
// coordinates is normalised, moved onto the texture and clipped to the
// image. The blend mode goes into bits 12-14 of the draw flags; a caller's
// layer blend value in bits 16-18 (1 to 6) chooses the mode instead. The
// image does not count its list: the list owns its images.
//
// Renaming rebinds the image to the deferred bitmap of the new name, also
// when the new name is the old one.
//
// eCGuiSplitImage2, eCGuiAnimImage2 and eCGuiLayeredImage2 are the other
// kinds an image list holds, read and written under their own element tags.

#include "bedrock/math/ts_rect.h"
#include "engine/components/gui/resources/ts_guibitmap2.h"

class eCGuiImageList2;

enum eEImageBlend : TSI32
{
    eEImageBlend_AlphaBlend = 0x0000,
    eEImageBlend_Add        = 0x1000,
    eEImageBlend_AddScaled  = 0x2000,
    eEImageBlend_Modulate   = 0x3000,
    eEImageBlend_Modulate2X = 0x4000,
    eEImageBlend_Overwrite  = 0x5000
};
TS_DECLARE_PROPERTY_ENUM(eEImageBlend)

class ENGINE_EXPORT eCGuiImage2 : public eCGuiBitmap2
{
    TS_DECLARE_PROPERTYOBJECT(eCGuiImage2, eCGuiBitmap2)

public:
    eCGuiImage2();
    explicit eCGuiImage2(eCGuiImageList2 * a_pList);
    eCGuiImage2(eCGuiImage2 const & a_Source);
    eCGuiImage2 & operator=(eCGuiImage2 const & a_Source);
    ~eCGuiImage2() override;

public:
    bCString const &                          GetImageName() const { return m_strImageName; }
    bCString &                                AccessImageName() { return m_strImageName; }
    void                                      SetImageName(bCString const & a_strName);
    bCRect const &                            GetRectOnTexture() const { return m_rctOnTexture; }
    bCRect &                                  AccessRectOnTexture() { return m_rctOnTexture; }
    void                                      SetRectOnTexture(bCRect const & a_Rect);
    bTPropertyContainer<eEImageBlend> const & GetBlendMode() const { return m_enuBlendMode; }
    bTPropertyContainer<eEImageBlend> &       AccessBlendMode() { return m_enuBlendMode; }
    void                                      SetBlendMode(bTPropertyContainer<eEImageBlend> const & a_enuMode);

    eCGuiImageList2 * GetImageList() const { return m_pList; }
    void              SetImageList(eCGuiImageList2 * a_pList) { m_pList = a_pList; }

    // The source rectangle on the texture and the flags a draw hands to the
    // list: exposed for the list's kinds and for tests.
    bCRect GetSourceOnTexture(tagRECT const * a_pSource) const;
    TSU32  GetDrawFlags(TSU32 a_u32Flags) const;

    // New pixels for a list of this one image of the texture's size.
    bool SetImageData(eCGfxImageData * a_pData);

    bCString        GetBitmapNameA() override;
    bCUnicodeString GetBitmapNameW() override;
    // False without a list.
    bool Draw(eCSprite * a_pSprite, tagRECT const * a_pSource, tagRECT const & a_Target, TSU32 a_u32Colour,
              TSU32 a_u32Flags, TSF32 a_fAngle) override;
    // RectOnTexture; always true.
    bool GetBitmapRect(tagRECT & a_Out) const override;

    // The element tag "Image".
    TSBool OnSerialize(bCXMLParserNode * a_pNode) override;
    TSBool OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;

    // The element tag of the kind.
    virtual char const * GetElementTag() const { return "Image"; }

private:
    bCString                          m_strImageName;
    bCRect                            m_rctOnTexture;
    bTPropertyContainer<eEImageBlend> m_enuBlendMode;
    eCGuiImageList2 *                 m_pList = nullptr;
};

// How a split image fills its centre, and its edges along their length:
// the low six bits of the image draw flags, the horizontal fill code in bits
// 0-2 and the vertical one in bits 3-5 (3 stretch, 4 tile).
enum eESplitImageStyle : TSI32
{
    eESplitImageStyle_Scale          = 27,
    eESplitImageStyle_Repeat         = 36,
    eESplitImageStyle_ScaleX_RepeatY = 35,
    eESplitImageStyle_RepeatX_ScaleY = 28
};
TS_DECLARE_PROPERTY_ENUM(eESplitImageStyle)

// The layer blend value a layered image ORs into the flags of each layer
// (bits 16-18); FromImage keeps the named image's own blend mode.
enum eEImageLayerBlend : TSI32
{
    eEImageLayerBlend_AlphaBlend = 0x10000,
    eEImageLayerBlend_Add        = 0x20000,
    eEImageLayerBlend_AddScaled  = 0x30000,
    eEImageLayerBlend_Modulate   = 0x40000,
    eEImageLayerBlend_Modulate2X = 0x50000,
    eEImageLayerBlend_Overwrite  = 0x60000,
    eEImageLayerBlend_FromImage  = 0
};
TS_DECLARE_PROPERTY_ENUM(eEImageLayerBlend)

// A split image: its rectangle cut by four frame indents into nine pieces,
// so that a frame of any size draws from a small piece of texture. Corners
// keep their size, edges stretch or tile along their length (the style's
// code for that direction, across it always 3), the centre takes the style.
// The pieces are drawn in the order centre, left, right, top, bottom,
// top-left, top-right, bottom-left, bottom-right, with the caller's flags
// less their low six bits plus the piece's codes, the caller's colour and
// angle 0; the caller's source and angle are ignored. Nothing is clamped: a
// target smaller than the indents gives empty or inverted middle pieces and
// overlapping corners. Drawing answers true whatever the pieces report
// (false only without a list).
class ENGINE_EXPORT eCGuiSplitImage2 : public eCGuiImage2
{
    TS_DECLARE_PROPERTYOBJECT(eCGuiSplitImage2, eCGuiImage2)

public:
    // One of the nine draws: where it goes, the part of the image (in the
    // image's own coordinates) and the flags.
    struct SPiece
    {
        tagRECT m_Target;
        tagRECT m_Source;
        TSU32   m_u32Flags;
    };

    eCGuiSplitImage2();
    explicit eCGuiSplitImage2(eCGuiImageList2 * a_pList);
    eCGuiSplitImage2(eCGuiSplitImage2 const & a_Source);
    eCGuiSplitImage2 & operator=(eCGuiSplitImage2 const & a_Source);
    ~eCGuiSplitImage2() override;

    bEResult PostInitializeProperties() override;

    bCRect const &                                 GetFrameIndent() const { return m_rctFrameIndent; }
    bCRect &                                       AccessFrameIndent() { return m_rctFrameIndent; }
    void                                           SetFrameIndent(bCRect const & a_Indent);
    bTPropertyContainer<eESplitImageStyle> const & GetDrawStyle() const { return m_enuDrawStyle; }
    bTPropertyContainer<eESplitImageStyle> &       AccessDrawStyle() { return m_enuDrawStyle; }
    void SetDrawStyle(bTPropertyContainer<eESplitImageStyle> const & a_enuStyle);

    // The nine pieces in drawing order.
    void CalcPieces(tagRECT const & a_Target, TSU32 a_u32Flags, SPiece (&a_arrPieces)[9]) const;

    bool         Draw(eCSprite * a_pSprite, tagRECT const * a_pSource, tagRECT const & a_Target, TSU32 a_u32Colour,
                      TSU32 a_u32Flags, TSF32 a_fAngle) override;
    char const * GetElementTag() const override { return "SplitImage"; }
    TSBool       OnSerialize(bCXMLParserNode * a_pNode) override;

private:
    bCRect                                 m_rctFrameIndent;
    bTPropertyContainer<eESplitImageStyle> m_enuDrawStyle;
};

// An animated image: its rectangle is a sheet of (NumUSubdivisions + 1)
// columns by (NumVSubdivisions + 1) rows of equal cells (integer division;
// remainder pixels never show). Each draw adds the engine's frame time to
// the elapsed time, and shows cell trunc(elapsed × FramesPerSecond) mod
// cells, running down a column first unless SubdivisionRowMajor. A rate of
// 0 or less, or a negative subdivision, draws the plain image with the
// caller's source and leaves the time alone. SubdivisionStart and
// SubdivisionEnd are stored and not used. The frame number is taken in
// 64 bits (a huge elapsed time or cell count never overflows it).
class ENGINE_EXPORT eCGuiAnimImage2 : public eCGuiImage2
{
    TS_DECLARE_PROPERTYOBJECT(eCGuiAnimImage2, eCGuiImage2)

public:
    eCGuiAnimImage2();
    explicit eCGuiAnimImage2(eCGuiImageList2 * a_pList);
    eCGuiAnimImage2(eCGuiAnimImage2 const & a_Source);
    eCGuiAnimImage2 & operator=(eCGuiAnimImage2 const & a_Source);
    ~eCGuiAnimImage2() override;

    bEResult PostInitializeProperties() override;

    TSI32   GetNumUSubdivisions() const { return m_iNumUSubdivisions; }
    TSI32   GetNumVSubdivisions() const { return m_iNumVSubdivisions; }
    TSI32   GetSubdivisionStart() const { return m_iSubdivisionStart; }
    TSI32   GetSubdivisionEnd() const { return m_iSubdivisionEnd; }
    bool    GetSubdivisionRowMajor() const { return m_bSubdivisionRowMajor; }
    TSF32   GetFramesPerSecond() const { return m_fFramesPerSecond; }
    TSI32 & AccessNumUSubdivisions() { return m_iNumUSubdivisions; }
    TSI32 & AccessNumVSubdivisions() { return m_iNumVSubdivisions; }
    TSI32 & AccessSubdivisionStart() { return m_iSubdivisionStart; }
    TSI32 & AccessSubdivisionEnd() { return m_iSubdivisionEnd; }
    bool &  AccessSubdivisionRowMajor() { return m_bSubdivisionRowMajor; }
    TSF32 & AccessFramesPerSecond() { return m_fFramesPerSecond; }
    void    SetNumUSubdivisions(TSI32 const & a_iValue);
    void    SetNumVSubdivisions(TSI32 const & a_iValue);
    void    SetSubdivisionStart(TSI32 const & a_iValue);
    void    SetSubdivisionEnd(TSI32 const & a_iValue);
    void    SetSubdivisionRowMajor(bool const & a_bValue);
    void    SetFramesPerSecond(TSF32 const & a_fValue);

    TSF32 GetElapsedTime() const { return m_fElapsed; }
    // The cell the elapsed time selects, in the image's own coordinates.
    tagRECT CalcFrameSource() const;

    bool         Draw(eCSprite * a_pSprite, tagRECT const * a_pSource, tagRECT const & a_Target, TSU32 a_u32Colour,
                      TSU32 a_u32Flags, TSF32 a_fAngle) override;
    char const * GetElementTag() const override { return "AnimImage"; }
    TSBool       OnSerialize(bCXMLParserNode * a_pNode) override;

private:
    TSI32 m_iNumUSubdivisions    = 1;
    TSI32 m_iNumVSubdivisions    = 1;
    TSI32 m_iSubdivisionStart    = 0;
    TSI32 m_iSubdivisionEnd      = 0;
    bool  m_bSubdivisionRowMajor = false;
    TSF32 m_fFramesPerSecond     = 25.0f;
    TSF32 m_fElapsed             = 0.0f;
};

// The text form of a bitmap name property; the editor knows it by its
// converter name "eCGuiBitmapTypeConverter".
class eCGuiBitmapTypeConverter
{
public:
    static char const * GetConverterTypeName() { return "eCGuiBitmapTypeConverter"; }
    static void         ValueToText(bCString const & a_Value, bCString & a_strText) { a_strText = a_Value; }
    static TSBool       TextToValue(bCString const & a_strText, bCString & a_Value)
    {
        a_Value = a_strText;
        return TSTrue;
    }
};

// A layered image: two bitmaps named by the designer drawn into the same
// rectangle, the background first, then the overlay, each with the caller's
// flags OR its layer blend value. The names resolve through the device when
// they are set (an empty name or no device: no layer). It never draws its
// own rectangle and always answers true, so the device never draws its
// fallback for it.
class ENGINE_EXPORT eCGuiLayeredImage2 : public eCGuiImage2
{
    TS_DECLARE_PROPERTYOBJECT(eCGuiLayeredImage2, eCGuiImage2)

public:
    eCGuiLayeredImage2();
    explicit eCGuiLayeredImage2(eCGuiImageList2 * a_pList);
    eCGuiLayeredImage2(eCGuiLayeredImage2 const & a_Source);
    eCGuiLayeredImage2 & operator=(eCGuiLayeredImage2 const & a_Source);
    ~eCGuiLayeredImage2() override;

    bEResult PostInitializeProperties() override;

    bCString GetBackgroundImage() const;
    void     SetBackgroundImage(bCString const & a_strName);
    bCString GetOverlayImage() const;
    void     SetOverlayImage(bCString const & a_strName);

    bTPropertyContainer<eEImageLayerBlend> const & GetBackgroundBlendMode() const { return m_enuBackgroundBlend; }
    bTPropertyContainer<eEImageLayerBlend> &       AccessBackgroundBlendMode() { return m_enuBackgroundBlend; }
    void SetBackgroundBlendMode(bTPropertyContainer<eEImageLayerBlend> const & a_enuMode);
    bTPropertyContainer<eEImageLayerBlend> const & GetOverlayBlendMode() const { return m_enuOverlayBlend; }
    bTPropertyContainer<eEImageLayerBlend> &       AccessOverlayBlendMode() { return m_enuOverlayBlend; }
    void SetOverlayBlendMode(bTPropertyContainer<eEImageLayerBlend> const & a_enuMode);

    eCGuiBitmapProxy2 const & GetBackground() const { return m_Background; }
    eCGuiBitmapProxy2 const & GetOverlay() const { return m_Overlay; }

    bool         Draw(eCSprite * a_pSprite, tagRECT const * a_pSource, tagRECT const & a_Target, TSU32 a_u32Colour,
                      TSU32 a_u32Flags, TSF32 a_fAngle) override;
    char const * GetElementTag() const override { return "LayeredImage"; }
    TSBool       OnSerialize(bCXMLParserNode * a_pNode) override;

private:
    eCGuiBitmapProxy2                      m_Background;
    eCGuiBitmapProxy2                      m_Overlay;
    bTPropertyContainer<eEImageLayerBlend> m_enuBackgroundBlend;
    bTPropertyContainer<eEImageLayerBlend> m_enuOverlayBlend;
};

#endif
