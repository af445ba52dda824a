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
// kinds an image list holds; they are read and written under their own
// element tags and, here, draw as plain images.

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

class ENGINE_EXPORT eCGuiSplitImage2 : public eCGuiImage2
{
    TS_DECLARE_PROPERTYOBJECT(eCGuiSplitImage2, eCGuiImage2)

public:
    eCGuiSplitImage2() = default;
    explicit eCGuiSplitImage2(eCGuiImageList2 * a_pList) : eCGuiImage2(a_pList) {}
    char const * GetElementTag() const override { return "SplitImage"; }
    TSBool       OnSerialize(bCXMLParserNode * a_pNode) override;
};

class ENGINE_EXPORT eCGuiAnimImage2 : public eCGuiImage2
{
    TS_DECLARE_PROPERTYOBJECT(eCGuiAnimImage2, eCGuiImage2)

public:
    eCGuiAnimImage2() = default;
    explicit eCGuiAnimImage2(eCGuiImageList2 * a_pList) : eCGuiImage2(a_pList) {}
    char const * GetElementTag() const override { return "AnimImage"; }
    TSBool       OnSerialize(bCXMLParserNode * a_pNode) override;
};

class ENGINE_EXPORT eCGuiLayeredImage2 : public eCGuiImage2
{
    TS_DECLARE_PROPERTYOBJECT(eCGuiLayeredImage2, eCGuiImage2)

public:
    eCGuiLayeredImage2() = default;
    explicit eCGuiLayeredImage2(eCGuiImageList2 * a_pList) : eCGuiImage2(a_pList) {}
    char const * GetElementTag() const override { return "LayeredImage"; }
    TSBool       OnSerialize(bCXMLParserNode * a_pNode) override;
};

#endif
