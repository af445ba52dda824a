#ifndef TS_GUIIMAGELIST2_H_INCLUDED
#define TS_GUIIMAGELIST2_H_INCLUDED

// eCGuiImageList2: a texture with an ordered array of images cut from it;
// the GUI module's image list. The array position is an image's index; the
// list holds one reference to each image and is each image's (uncounted)
// owner. Its name is its TextureName.
//
// Raw form: the element "ImageList" with the properties, and one child
// "Images" holding each image under its kind's tag ("Image", "SplitImage",
// "AnimImage", "LayeredImage"); other tags are skipped, an image that does
// not read fails the list. Compiled form, after the properties: u16 1, an
// i32 image count, then each image as a complete object record. A count
// beyond the bytes left or beyond 65,536 fails the read (the stream's fail
// flag, with a fault report) before anything is made. Either read ends by
// loading the texture: a list whose named texture is not found fails to
// load (a list that names none reads, and draws nothing).
//
// A copy copies the properties and holds no images.

#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/math/ts_point.h"
#include "engine/components/gui/resources/ts_guiimage2.h"
#include "engine/components/gui/resources/ts_guitexture2.h"

class ENGINE_EXPORT eCGuiImageList2 : public eCGuiTexture2, public virtual eIGuiImageList2
{
    TS_DECLARE_PROPERTYOBJECT(eCGuiImageList2, eCGuiTexture2)

public:
    // The most images a compiled list may hold.
    static constexpr TSI32 ms_iMaxImages = 65536;

    static bCString GetFileExt() { return bCString(".iml"); }
    static bCString GetRawFileExt() { return bCString(".ximl"); }
    static bCString GetFilePath() { return bCString("#K4:/Data/Compiled/Panelkit/ImageLists/"); }
    static bCString GetRawFilePath() { return bCString("#K4:/Data/Raw/Panelkit/ImageLists/"); }

public:
    eCGuiImageList2();
    eCGuiImageList2(eCGuiImageList2 const & a_Source);
    eCGuiImageList2 & operator=(eCGuiImageList2 const & a_Source);
    ~eCGuiImageList2() override;

public:
    TSU32 AddRef() override { return eCGuiResource2::AddRef(); }
    TSU32 Release() override { return eCGuiBitmap2::Release(); }
    // The image-list identifiers answer the list; the rest the bitmap.
    TSU32 QueryInterface(RKGUID const & a_ID, void ** a_ppOut) override;

    bCPoint const & GetImageSize() const { return m_ptImageSize; }
    bCPoint &       AccessImageSize() { return m_ptImageSize; }
    void            SetImageSize(bCPoint const & a_Size);

    bCString        GetImageListNameA() { return GetBitmapNameA(); }
    bCUnicodeString GetImageListNameW() { return GetBitmapNameW(); }

    eCGuiImage2 * GetImage(TSI32 a_iIndex) const;
    // From the last image to the first; -1 when absent.
    TSI32 FindImageIndex(eCGuiImage2 const * a_pImage) const;

    // An image of the kind over the rectangle, cached in as the list is;
    // its index.
    TSI32 AddImage(tagRECT const & a_Rect);
    TSI32 AddAnimImage(tagRECT const & a_Rect);
    TSI32 AddSplitImage(tagRECT const & a_Rect);
    TSI32 AddLayeredImage(tagRECT const & a_Rect);
    // Cuts the texture into cells, column by column; nothing for a texture
    // that is not loaded or a cell without area.
    void GenerateImages(tagPOINT const & a_Cell);
    // Later images move down by one.
    bool RemoveImage(TSI32 a_iIndex);
    void RemoveAllImages();

    // Writes raw path + TextureName + ".ximl"; false for an empty name.
    bool SaveImageList();

    // Grows whenever any image list's count of images changes (an image
    // added, removed or read): a collection keeps its layers' first indices
    // while it stands still.
    static TSU32 GetImageCountStamp();

    // IRKGuiImageList2
    TSI32   GetImageCount() override { return m_arrImages.GetCount(); }
    bool    GetImageInfo(TSI32 a_iIndex, tagUI_IMAGEINFO * a_pOut) override;
    bool    GetImageRect(TSI32 a_iIndex, tagRECT & a_Out) override;
    TSI32   GetOverlayImage(TSI32) override { return 0; }
    void    SetOverlayImage(TSI32, TSI32) override {}
    bCPoint GetIconSize() override { return m_ptImageSize; }
    bool    SetIconSize(bCPoint const & a_Size) override;
    // eIGuiImageList2: the image of the index into the target.
    bool Draw(eCSprite * a_pSprite, TSI32 a_iIndex, tagRECT const & a_Target, TSU32 a_u32Colour, TSU32 a_u32Flags,
              TSF32 a_fAngle) override;
    using eCGuiTexture2::Draw;

    TSBool OnSerialize(bCXMLParserNode * a_pNode) override;
    TSBool OnDeserialize(bCXMLParserNode * a_pNode) override;
    TSBool OnRead(bCIStream & a_Stream) override;
    TSBool OnWrite(bCOStream & a_Stream) override;

    // The editor's view: one entry per image ("%02i: "), then "New:".
    TSI32                  GetNativePropertyCount() const override;
    bCPropertyConverterPtr GetNativePropertyAt(TSI32 a_iIndex) override;

protected:
    void OnCacheIn() override;
    void OnCacheOut() override;
    bool SaveXml(char const * a_pcPath);

private:
    // A new image of the element tag's kind; null for another tag.
    eCGuiImage2 * NewImageOfTag(bCString const & a_strTag);
    TSI32         Append(eCGuiImage2 * a_pImage, tagRECT const & a_Rect);
    void          AddToImages(eCGuiImage2 * a_pImage);
    // The end of a read: the named texture loaded.
    TSBool LoadNamedTexture();

    bCPoint                   m_ptImageSize;
    bTPtrArray<eCGuiImage2 *> m_arrImages;
};

#endif
