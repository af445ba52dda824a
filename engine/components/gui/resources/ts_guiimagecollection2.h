#ifndef TS_GUIIMAGECOLLECTION2_H_INCLUDED
#define TS_GUIIMAGECOLLECTION2_H_INCLUDED

// eCGuiImageCollection2: image lists stacked as layers and shown to the GUI
// module as one image list. Indices run through the layers in layer order
// (an empty layer takes none); every image operation goes to the layer that
// holds the image, with the index within it. The collection holds one
// reference to each layer and is no bitmap itself: cached in, it caches in
// its layers with its cache and type.
//
// Raw form (".ximc"): the element "ImageCollection" with the properties and
// one child "ImageLayers" holding each layer as its "ImageList" element; a
// layer that does not read fails the collection (the layers before it
// stay). Compiled form, after the properties: an i32 layer count, each
// layer as a complete object record, then u16 1 (the reverse of an image
// list's order). A count beyond the bytes left or beyond 65,536 fails the
// read (the stream's fail flag, with a fault report) before anything is
// made; a record of another class is dropped.
//
// A copy copies the properties and holds no layers.

#include <vector>

#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/math/ts_point.h"
#include "engine/components/gui/resources/ts_guibitmap2.h"
#include "engine/components/gui/resources/ts_guiinterfaces2.h"
#include "engine/components/gui/resources/ts_guiresource2.h"

class eCGuiImageList2;

class ENGINE_EXPORT eCGuiImageCollection2 : public eCGuiResource2, public virtual eIGuiImageList2
{
    TS_DECLARE_PROPERTYOBJECT(eCGuiImageCollection2, eCGuiResource2)

public:
    // The most layers a compiled collection may hold.
    static constexpr TSI32 ms_iMaxLayers = 65536;

    static bCString GetClassRawExt() { return bCString(".ximc"); }
    static bCString GetClassRawPath() { return eCGuiResource2::GetClassRawPath() + "imagelists/"; }
    static bCString GetFileExt() { return bCString(".imc"); }
    static bCString GetRawFileExt() { return bCString(".ximc"); }
    static bCString GetFilePath() { return bCString("#K4:/Data/Compiled/Panelkit/ImageLists/"); }
    static bCString GetRawFilePath() { return bCString("#K4:/Data/Raw/Panelkit/ImageLists/"); }

    // A document of this class, with one reference; null when missing or of
    // another class (which is released).
    static eCGuiImageCollection2 * LoadRaw(bCString const & a_strName);
    static eCGuiImageCollection2 * LoadBinary(bCIStream & a_Stream);

public:
    eCGuiImageCollection2();
    eCGuiImageCollection2(eCGuiImageCollection2 const & a_Source);
    eCGuiImageCollection2 & operator=(eCGuiImageCollection2 const & a_Source);
    ~eCGuiImageCollection2() override;

public:
    TSU32 AddRef() override { return eCGuiResource2::AddRef(); }
    TSU32 Release() override { return eCGuiResource2::Release(); }
    // The image-list identifiers answer the collection; the rest the base.
    TSU32 QueryInterface(RKGUID const & a_ID, void ** a_ppOut) override;

    bCString GetRawExt() const override { return GetClassRawExt(); }
    bCString GetRawPath() const override { return GetClassRawPath(); }

    bCString const & GetImageCollectionName() const { return m_strImageCollectionName; }
    bCString &       AccessImageCollectionName() { return m_strImageCollectionName; }
    void             SetImageCollectionName(bCString const & a_strName);
    bCPoint const &  GetImageSize() const { return m_ptImageSize; }
    bCPoint &        AccessImageSize() { return m_ptImageSize; }
    void             SetImageSize(bCPoint const & a_Size);
    bCString         GetImageCollectionNameA() const { return m_strImageCollectionName; }
    bCUnicodeString  GetImageCollectionNameW() const;

    // Stores both; with a cache, OnCacheIn. CacheOut: with a cache,
    // OnCacheOut; then uncached.
    void                CacheIn(eCGuiBitmapCache2 * a_pCache, eEGuiCache a_enuType);
    void                CacheOut();
    eEGuiCache          GetCacheType() const { return m_enuCacheType; }
    eCGuiBitmapCache2 * GetBitmapCache() const { return m_pCache; }

    TSI32             GetLayerCount() const { return m_arrLayers.GetCount(); }
    eCGuiImageList2 * GetLayer(TSI32 a_iIndex) const;
    // From the last layer to the first; -1 when absent.
    TSI32 FindLayerIndex(eCGuiImageList2 const * a_pLayer) const;
    // A new empty image list cached in as the collection is; its index.
    TSI32 AddLayer();
    bool  RemoveLayer(TSI32 a_iIndex);

    // Later images (of the layer and of later layers) move down by one.
    bool RemoveImage(TSI32 a_iIndex);
    // Empties every layer; the layers stay.
    void RemoveAllImages();

    // Writes raw path + ImageCollectionName + ".ximc"; false for an empty
    // name.
    bool SaveImageCollection();

    // IRKGuiImageList2
    TSI32   GetImageCount() override;
    bool    GetImageInfo(TSI32 a_iIndex, tagUI_IMAGEINFO * a_pOut) override;
    bool    GetImageRect(TSI32 a_iIndex, tagRECT & a_Out) override;
    TSI32   GetOverlayImage(TSI32) override { return 0; }
    void    SetOverlayImage(TSI32, TSI32) override {}
    bCPoint GetIconSize() override { return m_ptImageSize; }
    bool    SetIconSize(bCPoint const & a_Size) override;
    // eIGuiImageList2: the image of the index, drawn by its layer.
    bool Draw(eCSprite * a_pSprite, TSI32 a_iIndex, tagRECT const & a_Target, TSU32 a_u32Colour, TSU32 a_u32Flags,
              TSF32 a_fAngle) override;

    TSBool OnSerialize(bCXMLParserNode * a_pNode) override;
    TSBool OnDeserialize(bCXMLParserNode * a_pNode) override;
    TSBool OnRead(bCIStream & a_Stream) override;
    TSBool OnWrite(bCOStream & a_Stream) override;

    // The editor's view: one entry per layer ("%02i: Layer"), then "New:".
    TSI32                  GetNativePropertyCount() const override;
    bCPropertyConverterPtr GetNativePropertyAt(TSI32 a_iIndex) override;

protected:
    virtual void OnCacheIn();
    virtual void OnCacheOut();
    bool         SaveXml(char const * a_pcPath);

private:
    // The layer and the index within it of a collection index, when that
    // layer has an image there.
    bool SplitImageIndex(TSI32 a_iIndex, TSI32 & a_iLayer, TSI32 & a_iLocal) const;
    // The same without asking the layer for the image, for the calls whose
    // layer function asks for it itself.
    bool SplitImageRange(TSI32 a_iIndex, TSI32 & a_iLayer, TSI32 & a_iLocal) const;
    void ReleaseAllLayers();
    // Takes over the caller's reference and caches the layer in as the
    // collection is.
    void AppendLayer(eCGuiImageList2 * a_pLayer);

    bCString                      m_strImageCollectionName;
    bCPoint                       m_ptImageSize;
    bTPtrArray<eCGuiImageList2 *> m_arrLayers;
    eCGuiBitmapCache2 *           m_pCache       = nullptr;
    eEGuiCache                    m_enuCacheType = eEGuiCache_None;
    // The collection index of each layer's first image, and one past the
    // last, made again once a layer comes or goes or any image list's count
    // changes (the image lists' stamp).
    mutable std::vector<TSI32> m_arrLayerStarts;
    mutable TSU32              m_u32LayerStartsStamp = 0;
    mutable bool               m_bLayerStartsValid   = false;
    // The layer the last index fell in, tried first: an icon page draws
    // many icons of one layer in turn.
    mutable TSI32 m_iLastLayer = 0;
};

#endif
