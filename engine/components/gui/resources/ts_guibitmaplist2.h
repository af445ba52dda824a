#ifndef TS_GUIBITMAPLIST2_H_INCLUDED
#define TS_GUIBITMAPLIST2_H_INCLUDED

// eCGuiBitmapList2: an image list whose images are whole GUI bitmaps named
// one by one. Entry i is a bitmap proxy; it holds the deferred bitmap of its
// name, so an entry may name a bitmap loaded later and draws as soon as the
// cache binds one. List controls make these lists (one for small, one for
// normal icons); the device never loads them.
//
// Every index is checked unsigned against the entry count, so a negative
// index fails like one too large. The overlay map (overlay index to image
// index) lives in memory only. A bitmap list never enters a cache.
//
// Raw form (".xbml", written by SaveImageList, read by nothing in the
// system): the root element "BitmapList" with "ClassName", "ImageSize" and
// "BitmapListName", and the child "Bitmaps" of one "Item" per entry whose
// "Value" is the entry's name. Compiled form: the properties; Bitmaps is
// u8 1, u32 count, each name as a string (a count above 65,536 or beyond
// the bytes left fails the read, with a fault report).

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/map/ts_valmap.h"
#include "bedrock/math/ts_point.h"
#include "engine/components/gui/resources/ts_guibitmap2.h"

class ENGINE_EXPORT eCGuiBitmapList2 : public eCGuiResource2, public virtual eIGuiImageList2
{
    TS_DECLARE_PROPERTYOBJECT(eCGuiBitmapList2, eCGuiResource2)

public:
    static bCString GetFileExt() { return bCString(".bml"); }
    static bCString GetRawFileExt() { return bCString(".xbml"); }
    static bCString GetFilePath() { return bCString("#K4:/Data/Compiled/Panelkit/ImageLists/"); }
    static bCString GetRawFilePath() { return bCString("#K4:/Data/Raw/Panelkit/ImageLists/"); }

public:
    eCGuiBitmapList2();
    // Copies every proxy (each copy takes its own reference), the size, the
    // name and the overlay map.
    eCGuiBitmapList2(eCGuiBitmapList2 const & a_Source);
    eCGuiBitmapList2 & operator=(eCGuiBitmapList2 const & a_Source);
    ~eCGuiBitmapList2() override;

public:
    TSU32 AddRef() override { return eCGuiResource2::AddRef(); }
    TSU32 Release() override { return eCGuiResource2::Release(); }
    // The image-list identifiers answer the list; the rest the resource.
    TSU32 QueryInterface(RKGUID const & a_ID, void ** a_ppOut) override;

    bTObjArray<eCGuiBitmapProxy2> const & GetBitmaps() const { return m_arrBitmaps; }
    bTObjArray<eCGuiBitmapProxy2> &       AccessBitmaps() { return m_arrBitmaps; }
    void                                  SetBitmaps(bTObjArray<eCGuiBitmapProxy2> const & a_arrBitmaps);
    bCPoint const &                       GetImageSize() const { return m_ptImageSize; }
    bCPoint &                             AccessImageSize() { return m_ptImageSize; }
    void                                  SetImageSize(bCPoint const & a_Size);
    bCString const &                      GetBitmapListName() const { return m_strName; }
    bCString &                            AccessBitmapListName() { return m_strName; }
    void                                  SetBitmapListName(bCString const & a_strName);

    bCString        GetImageListNameA() const { return m_strName; }
    bCUnicodeString GetImageListNameW() const { return m_strName.GetUnicodeText(); }

    // Later entries move down by one; false for an index outside the list.
    bool RemoveImage(TSI32 a_iIndex);
    void RemoveAllImages();

    // Writes raw path + name + ".xbml"; false for an empty name or a failed
    // write.
    bool SaveImageList();

    // IRKGuiImageList2
    TSI32 GetImageCount() override { return m_arrBitmaps.GetCount(); }
    // The entry's deferred bitmap (no reference added) and its rectangle,
    // zero while unbound; false for a null record, an index outside the list
    // or an entry without a deferred bitmap.
    bool GetImageInfo(TSI32 a_iIndex, tagUI_IMAGEINFO * a_pOut) override;
    // The bound rectangle; left alone while unbound (still true).
    bool GetImageRect(TSI32 a_iIndex, tagRECT & a_Out) override;
    // -1 when the overlay has no image.
    TSI32   GetOverlayImage(TSI32 a_iOverlay) override;
    void    SetOverlayImage(TSI32 a_iImage, TSI32 a_iOverlay) override;
    bCPoint GetIconSize() override { return m_ptImageSize; }
    // Without the change notification; true.
    bool SetIconSize(bCPoint const & a_Size) override;

    // eIGuiImageList2: the whole bound drawable of the entry into the target.
    bool Draw(eCSprite * a_pSprite, TSI32 a_iIndex, tagRECT const & a_Target, TSU32 a_u32Colour, TSU32 a_u32Flags,
              TSF32 a_fAngle) override;

    // The properties are everything a bitmap list stores.
    TSBool OnSerialize(bCXMLParserNode * a_pNode) override;
    TSBool OnDeserialize(bCXMLParserNode * a_pNode) override;

protected:
    virtual void OnCacheIn() {}
    virtual void OnCacheOut() {}
    bool         SaveXml(char const * a_pcPath);

private:
    bTObjArray<eCGuiBitmapProxy2> m_arrBitmaps;
    bCPoint                       m_ptImageSize;
    bCString                      m_strName;
    bTValMap<TSI32, TSI32>        m_mapOverlays;
};

#endif
