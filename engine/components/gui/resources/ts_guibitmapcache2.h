#ifndef TS_GUIBITMAPCACHE2_H_INCLUDED
#define TS_GUIBITMAPCACHE2_H_INCLUDED

// eCGuiBitmapCache2: the device's cache of GUI bitmaps. It lists drawables
// by their lower-cased names (one reference each), keeps the deferred
// bitmap of every name asked for, and binds each shared drawable to the
// deferred bitmap of its name. Both maps have 43 buckets with new entries
// at the front of their chains; that order is the order of GetNextBitmap.
// Names fold ASCII letters to lower case.
//
// A bitmap added over a listed bitmap of the same name takes the entry; the
// one listed before leaves the cache first (CacheOut, the cache's reference
// released), so it neither stays bound nor leaks.
//
// Image collections are kept by their file key; a collection that leaves
// the map (removed, replaced by the library, or emptied out) leaves the
// cache first, with its layers.
//
// The cache's destructor empties it; deferred bitmaps still held by
// proxies lose their cache and bindings and free themselves with their last
// release.

#include "bedrock/container/map/ts_stringmap.h"
#include "engine/components/gui/resources/ts_guibitmap2.h"
#include "engine/io/archivesystem/ts_docobjectmap.h"

class eCGuiImageCollection2;
class eCGuiImageList2;

class ENGINE_EXPORT eCGuiBitmapCache2
{
public:
    eCGuiBitmapCache2();
    eCGuiBitmapCache2(eCGuiBitmapCache2 const &)             = delete;
    eCGuiBitmapCache2 & operator=(eCGuiBitmapCache2 const &) = delete;
    virtual ~eCGuiBitmapCache2();

public:
    // The key of a name: lower-cased (ASCII).
    static bCString GetKey(bCString const & a_strName);

    // --- bitmaps --------------------------------------------------------------------------

    // The listed bitmap of the name (no new reference); null for an empty or
    // unlisted name.
    eCGuiBitmap2 * FindBitmap(char const * a_pcName) const;
    eCGuiBitmap2 * FindBitmap(TSWChar const * a_pName) const;
    // Lists the bitmap under its name with a reference of the cache's and
    // caches it in; false for null or an empty name.
    bool AddBitmap(eCGuiBitmap2 * a_pBitmap, eEGuiCache a_enuType);
    // False for null, an empty name or another bitmap under the name.
    bool RemoveBitmap(eCGuiBitmap2 * a_pBitmap);
    // The listed bitmap of the name, else a new texture of the size and
    // colour listed as transient; with a reference for the caller.
    eCGuiBitmap2 * CreateTexture(TSI32 a_iWidth, TSI32 a_iHeight, TSU32 a_u32Colour, char const * a_pcName);
    // Unless the type is None, the listed bitmap of the name; else a new
    // texture loaded by the name and listed with the type; with a reference.
    eCGuiBitmap2 * LoadTexture(char const * a_pcName, eEGuiCache a_enuType);
    eCGuiBitmap2 * LoadTexture(TSWChar const * a_pName, eEGuiCache a_enuType);
    // A new texture of the size and colour, not listed; null on failure.
    eCGuiTexture2 * NewTexture(TSI32 a_iWidth, TSI32 a_iHeight, TSU32 a_u32Colour);
    // Drops the cache's reference of every listed bitmap.
    void  ReleaseBitmaps();
    TSI32 GetBitmapCount() const { return m_mapBitmaps.GetCount(); }

    // --- deferred bitmaps -----------------------------------------------------------------

    // The deferred bitmap of the name with a new reference, made when
    // absent; null for an empty name.
    eCDeferredGuiBitmap2 * GetDeferredBitmap(char const * a_pcName);
    eCDeferredGuiBitmap2 * GetDeferredBitmap(TSWChar const * a_pName);
    // Binds the bitmap to the deferred bitmap of its name, whose reference
    // the bitmap then holds; false for null or an empty name.
    bool BindDeferredBitmap(eCGuiBitmap2 * a_pBitmap);
    // Clears its bindings, removes it and destroys it.
    bool  ReleaseDeferredBitmap(eCDeferredGuiBitmap2 * a_pDeferred);
    TSI32 GetDeferredBitmapCount() const { return m_mapDeferred.GetCount(); }

    // All bits set when there are deferred bitmaps, else null.
    void * GetFirstBitmapPos() const;
    // The bitmap bound to the deferred bitmap at the position (null when
    // unbound, or for a null position); the position moves on, null after
    // the last (bucket order, chain order).
    eCGuiBitmap2 * GetNextBitmap(void *& a_pPosition) const;

    // --- image lists ----------------------------------------------------------------------

    // The listed image list of the name, no new reference.
    eCGuiImageList2 * FindImageList(char const * a_pcName) const;
    eCGuiImageList2 * FindImageList(TSWChar const * a_pName) const;
    // Lists it under its lower-cased name with a reference of the cache's
    // and caches it in; false for null or an empty name.
    bool AddImageList(eCGuiImageList2 * a_pList, eEGuiCache a_enuType);
    // False for null, an empty name or another list under the name.
    bool RemoveImageList(eCGuiImageList2 * a_pList);
    // The raw document name + ".ximl" found through the file-name cache,
    // with a reference; null when missing, not an "ImageList" or of
    // another class.
    eCGuiImageList2 * LoadRawImageList(char const * a_pcName);
    // Unless the type is None, the listed one; else loaded raw and, with a
    // type, listed; with a reference.
    eCGuiImageList2 * LoadImageList(char const * a_pcName, eEGuiCache a_enuType);
    eCGuiImageList2 * LoadImageList(TSWChar const * a_pName, eEGuiCache a_enuType);
    // Lists the image list of the name as permanent unless it is listed.
    void PreloadImageList(char const * a_pcName);
    // Preloads every raw image list of the raw folder, in the order the
    // folder lists them.
    void  LoadRawImageLists();
    void  SaveImageLists();
    void  ReleaseImageLists();
    TSI32 GetImageListCount() const { return m_mapImageLists.GetCount(); }

    // --- image collections -----------------------------------------------------------------

    // The collection of the lower-cased name, no new reference.
    eCGuiImageCollection2 * LookupImageCollection(char const * a_pcName) const;
    eCGuiImageCollection2 * LookupImageCollection(TSWChar const * a_pName) const;
    // Into the map (which takes a reference) and cached in; false for null,
    // an empty key or a key present.
    bool AddImageCollection(eCGuiImageCollection2 * a_pCollection, eEGuiCache a_enuType);
    // Cached out and out of the map; false when the map does not hold it.
    bool RemoveImageCollection(eCGuiImageCollection2 * a_pCollection);
    // Unless the type is None, the listed one; else the raw document name +
    // ".ximc" and, with a type, listed; with a reference.
    eCGuiImageCollection2 * LoadImageCollection(char const * a_pcName, eEGuiCache a_enuType);
    eCGuiImageCollection2 * LoadImageCollection(TSWChar const * a_pName, eEGuiCache a_enuType);
    // Lists the raw collection of the name as permanent unless it is listed.
    void PreloadImageCollection(char const * a_pcName);
    // The first collection (map order) holding the list as a layer.
    eCGuiImageCollection2 * FindImageCollection(eCGuiImageList2 const * a_pList) const;
    // The "compiled_imagelists" library (with its raw ".ximc" documents):
    // the map refilled from it, every collection cached in as permanent.
    // False, and the map as it was, when the library does not load.
    bool  LoadImageCollectionLibrary();
    void  SaveImageCollections();
    void  ClearImageCollections();
    TSI32 GetImageCollectionCount() const { return m_mapImageCollections.GetCount(); }
    // The map's walk: all bits set before the first, null after the last.
    void *                  GetFirstImageCollectionPos() const { return m_mapImageCollections.GetFirstDocPos(); }
    eCGuiImageCollection2 * GetNextImageCollection(void *& a_pPosition) const
    {
        return m_mapImageCollections.GetNextDoc(a_pPosition);
    }

    // --- resources ------------------------------------------------------------------------

    // The raw image lists, then the collection library.
    void LoadResources();
    // Image lists, then collections.
    void SaveResources();
    // Bitmaps, then image lists, then collections.
    void UnloadResources();

private:
    typedef bTStringValMap<eCGuiBitmap2 *>         bCBitmapMap;
    typedef bTStringValMap<eCDeferredGuiBitmap2 *> bCDeferredMap;
    typedef bTStringValMap<eCGuiImageList2 *>      bCImageListMap;

    bCBitmapMap                           m_mapBitmaps;
    bCDeferredMap                         m_mapDeferred;
    bCImageListMap                        m_mapImageLists;
    eTDocObjectMap<eCGuiImageCollection2> m_mapImageCollections;
};

#endif
