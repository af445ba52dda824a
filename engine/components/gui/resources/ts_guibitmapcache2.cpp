/*
 * Keeps the GUI's bitmaps, image lists and image collections by name and hands out the deferred
 * bitmaps that stand for bitmap names. A shared load looks the name up first, then reads the
 * resource, lists it and calls its CacheIn; on removal CacheOut runs before the cache's reference
 * goes. The map of deferred bitmaps is different: it holds uncounted pointers, and an entry leaves
 * when its last holder releases it. The Find and Lookup functions return borrowed pointers, while
 * the Create, Load and GetDeferredBitmap functions return a reference that the caller must
 * release.
 */
#include "engine/components/gui/resources/ts_guibitmapcache2.h"

#include <utility>

#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "corekit/ts_rkfile.h"
#include "engine/components/gui/resources/ts_guiimagecollection2.h"
#include "engine/components/gui/resources/ts_guiimagelist2.h"
#include "engine/components/gui/resources/ts_guitexture2.h"
#include "engine/io/archivesystem/ts_xmlfile.h"
#include "winframe/ts_virtualfile.h"
#include "winframe/ts_virtualfilesystem.h"

namespace
{
    void CacheOutLeavingCollection(eCGuiImageCollection2 * a_pCollection, void *)
    {
        a_pCollection->CacheOut();
    }
} // namespace

eCGuiBitmapCache2::eCGuiBitmapCache2()
{
    // ClearImageCollections has no CacheOut loop of its own and relies on this hook to uncache the
    // collections that leave the container.
    m_mapImageCollections.SetLeaveHook(&CacheOutLeavingCollection, nullptr);
}

eCGuiBitmapCache2::~eCGuiBitmapCache2()
{
    // This has to come first: the drawables give up their deferred bitmaps here, and those with no
    // other holder take themselves out of the map through the still living cache. What remains
    // below is held from outside.
    UnloadResources();
    // Deferred bitmaps held elsewhere outlive the cache: they forget it and
    // free themselves with their last release.
    for (auto & Node : m_mapDeferred)
    {
        eCDeferredGuiBitmap2 * pDeferred = Node.GetValue();
        pDeferred->m_pImage              = nullptr;
        pDeferred->m_pTexture            = nullptr;
        pDeferred->m_pCache              = nullptr;
    }
    m_mapDeferred.RemoveAll();
}

// Bitmaps, image lists and deferred bitmaps share this key form, so "Logo" and "LOGO" name one
// entry.
bCString eCGuiBitmapCache2::GetKey(bCString const & a_strName)
{
    bCString strKey(a_strName);
    strKey.MakeLower();
    return strKey;
}

// --- bitmaps -----------------------------------------------------------------------------------

eCGuiBitmap2 * eCGuiBitmapCache2::FindBitmap(char const * a_pcName) const
{
    if (!a_pcName || !*a_pcName)
        return nullptr;
    eCGuiBitmap2 * pBitmap = nullptr;
    return m_mapBitmaps.Lookup(GetKey(bCString(a_pcName)), pBitmap) ? pBitmap : nullptr;
}

eCGuiBitmap2 * eCGuiBitmapCache2::FindBitmap(TSWChar const * a_pName) const
{
    return a_pName ? FindBitmap(bCString(a_pName).GetText()) : nullptr;
}

bool eCGuiBitmapCache2::AddBitmap(eCGuiBitmap2 * a_pBitmap, eEGuiCache a_enuType)
{
    if (!a_pBitmap)
        return false;
    bCString const strName = a_pBitmap->GetBitmapNameA();
    if (strName.IsEmpty())
        return false;
    a_pBitmap->AddRef();
    eCGuiBitmap2 *& pEntry = m_mapBitmaps.AccessAt(GetKey(strName));
    eCGuiBitmap2 *  pOld   = pEntry;
    pEntry                 = a_pBitmap;
    if (pOld && pOld != a_pBitmap)
    {
        // The bitmap listed before leaves: uncached and unbound, and the
        // cache's reference goes.
        pOld->CacheOut();
        pOld->Release();
    }
    else if (pOld == a_pBitmap)
        a_pBitmap->Release(); // listed already: one reference of the cache's
    // The old bitmap must be uncached before this line. Both bind to the same deferred bitmap, and
    // a Detach that finds its bitmap in neither slot clears both: if a new texture were bound
    // first, it would take the old texture's slot, and the old one's late Detach would unbind it
    // again.
    a_pBitmap->CacheIn(this, a_enuType);
    return true;
}

bool eCGuiBitmapCache2::RemoveBitmap(eCGuiBitmap2 * a_pBitmap)
{
    if (!a_pBitmap)
        return false;
    bCString const strName = a_pBitmap->GetBitmapNameA();
    if (strName.IsEmpty())
        return false;
    bCString const strKey  = GetKey(strName);
    eCGuiBitmap2 * pListed = nullptr;
    // The pointer test matters for copies: a copied bitmap carries its source's cache and type
    // without being listed, and its Release may come here. It must not throw out the source, which
    // is listed under the same name.
    if (!m_mapBitmaps.Lookup(strKey, pListed) || pListed != a_pBitmap)
        return false;
    // CacheOut must precede Release: with a transient type still set, a Release at count 2 would
    // enter RemoveBitmap a second time.
    a_pBitmap->CacheOut();
    m_mapBitmaps.Remove(strKey);
    a_pBitmap->Release();
    return true;
}

eCGuiBitmap2 * eCGuiBitmapCache2::CreateTexture(TSI32 a_iWidth, TSI32 a_iHeight, TSU32 a_u32Colour,
                                                char const * a_pcName)
{
    // A bitmap already listed under the name is returned as it is; size and colour then go unused.
    if (eCGuiBitmap2 * pListed = FindBitmap(a_pcName))
    {
        pListed->AddRef();
        return pListed;
    }
    eCGuiTexture2 * pTexture = new eCGuiTexture2;
    if (!pTexture->CreateBitmap(static_cast<TSU32>(a_iWidth), static_cast<TSU32>(a_iHeight), a_u32Colour))
    {
        pTexture->Release();
        return nullptr;
    }
    pTexture->AccessTextureName() = a_pcName ? a_pcName : "";
    if (!AddBitmap(pTexture, eEGuiCache_Transient))
    {
        pTexture->Release();
        return nullptr;
    }
    return pTexture;
}

eCGuiBitmap2 * eCGuiBitmapCache2::LoadTexture(char const * a_pcName, eEGuiCache a_enuType)
{
    // With type None the look-up is skipped and the texture is loaded anew, but AddBitmap still
    // lists the result, so it takes the place of a bitmap listed under that name.
    if (a_enuType != eEGuiCache_None)
        if (eCGuiBitmap2 * pListed = FindBitmap(a_pcName))
        {
            pListed->AddRef();
            return pListed;
        }
    eCGuiTexture2 * pTexture = new eCGuiTexture2;
    if (!pTexture->LoadBitmapA(a_pcName) || !AddBitmap(pTexture, a_enuType))
    {
        pTexture->Release();
        return nullptr;
    }
    return pTexture;
}

eCGuiBitmap2 * eCGuiBitmapCache2::LoadTexture(TSWChar const * a_pName, eEGuiCache a_enuType)
{
    bCString const strName = a_pName ? bCString(a_pName) : bCString();
    return LoadTexture(strName.GetText(), a_enuType);
}

eCGuiTexture2 * eCGuiBitmapCache2::NewTexture(TSI32 a_iWidth, TSI32 a_iHeight, TSU32 a_u32Colour)
{
    eCGuiTexture2 * pTexture = new eCGuiTexture2;
    if (!pTexture->CreateBitmap(static_cast<TSU32>(a_iWidth), static_cast<TSU32>(a_iHeight), a_u32Colour))
    {
        pTexture->Release();
        return nullptr;
    }
    return pTexture;
}

void eCGuiBitmapCache2::ReleaseBitmaps()
{
    // Taken out of the map first, so that a transient bitmap released here
    // does not look itself up in the map again.
    bCBitmapMap mapBitmaps;
    std::swap(mapBitmaps, m_mapBitmaps);
    for (auto & Node : mapBitmaps)
    {
        eCGuiBitmap2 * pBitmap = Node.GetValue();
        // Uncaching first resets the type, so the cache's Release is a plain decrement; a bitmap
        // still held elsewhere lives on without cache or binding.
        pBitmap->CacheOut();
        pBitmap->Release();
    }
}

// --- deferred bitmaps --------------------------------------------------------------------------

eCDeferredGuiBitmap2 * eCGuiBitmapCache2::GetDeferredBitmap(char const * a_pcName)
{
    if (!a_pcName || !*a_pcName)
        return nullptr;
    bCString const          strKey = GetKey(bCString(a_pcName));
    // A name asked for the first time shows a null entry here, filled in below. The new object's
    // first reference belongs to the caller; the map counts none. No bitmap needs to exist under
    // the name: one cached later finds this object and binds to it.
    eCDeferredGuiBitmap2 *& pEntry = m_mapDeferred.AccessAt(strKey);
    if (pEntry)
    {
        pEntry->AddRef();
        return pEntry;
    }
    pEntry            = new eCDeferredGuiBitmap2;
    pEntry->m_pCache  = this;
    pEntry->m_strName = strKey;
    return pEntry;
}

eCDeferredGuiBitmap2 * eCGuiBitmapCache2::GetDeferredBitmap(TSWChar const * a_pName)
{
    return a_pName ? GetDeferredBitmap(bCString(a_pName).GetText()) : nullptr;
}

bool eCGuiBitmapCache2::BindDeferredBitmap(eCGuiBitmap2 * a_pBitmap)
{
    if (!a_pBitmap)
        return false;
    eCDeferredGuiBitmap2 * pDeferred = GetDeferredBitmap(a_pBitmap->GetBitmapNameA().GetText());
    if (!pDeferred)
        return false;
    if (a_pBitmap->m_pDeferredBitmap == pDeferred)
    {
        // Bound already: the new reference is one too many.
        pDeferred->Release();
        pDeferred->Attach(a_pBitmap);
        return true;
    }
    // A different deferred bitmap here means that the bitmap's name has changed since it was
    // bound. The old one is detached before its Release, which may destroy it.
    eCDeferredGuiBitmap2 * pOld = a_pBitmap->m_pDeferredBitmap;
    pDeferred->Attach(a_pBitmap);
    a_pBitmap->m_pDeferredBitmap = pDeferred;
    if (pOld)
    {
        pOld->Detach(a_pBitmap);
        pOld->Release();
    }
    return true;
}

bool eCGuiBitmapCache2::ReleaseDeferredBitmap(eCDeferredGuiBitmap2 * a_pDeferred)
{
    if (!a_pDeferred)
        return false;
    a_pDeferred->m_pImage          = nullptr;
    a_pDeferred->m_pTexture        = nullptr;
    eCDeferredGuiBitmap2 * pListed = nullptr;
    // Another object may be listed under the name by now, or this one may be an unlisted copy;
    // only its own entry is removed.
    if (m_mapDeferred.Lookup(a_pDeferred->m_strName, pListed) && pListed == a_pDeferred)
        m_mapDeferred.Remove(a_pDeferred->m_strName);
    // The cache pointer must be null before the Release below, or eCDeferredGuiBitmap2::Release
    // would send the last reference straight back here. With more holders the object lives on
    // unbound, and the next request for the name makes a new one.
    a_pDeferred->m_pCache = nullptr;
    // At its last reference it ends here; one still held elsewhere frees
    // itself with its last release.
    if (a_pDeferred->GetReferenceCount() <= 1)
        a_pDeferred->Release();
    return true;
}

void * eCGuiBitmapCache2::GetFirstBitmapPos() const
{
    // UINTPTR_MAX marks the place before the first entry and is never dereferenced; null means
    // there is nothing more.
    return m_mapDeferred.IsEmpty() ? nullptr : reinterpret_cast<void *>(UINTPTR_MAX);
}

// Walks the deferred bitmaps, not the listed ones, and returns what each is bound to. An unbound
// one gives null in mid-walk, so the caller has to test the position and not the result: with two
// entries, the first unbound, the calls give null with a position left, then the bitmap with a
// null position.
eCGuiBitmap2 * eCGuiBitmapCache2::GetNextBitmap(void *& a_pPosition) const
{
    if (!a_pPosition)
        return nullptr;
    bCDeferredMap::bCConstIterator It = m_mapDeferred.Begin();
    if (a_pPosition != reinterpret_cast<void *>(UINTPTR_MAX))
    {
        // The position is the node of the entry to come, from which the iterator is rebuilt with
        // its bucket number. That entry must therefore not leave the map between two calls, as it
        // does when the last holder of its deferred bitmap lets go.
        auto const * pNode = static_cast<bCDeferredMap::bSNode const *>(a_pPosition);
        It = bCDeferredMap::bCConstIterator(&m_mapDeferred, static_cast<TSI32>(pNode->m_u32Bucket), pNode);
    }
    if (It == m_mapDeferred.End())
    {
        a_pPosition = nullptr;
        return nullptr;
    }
    eCGuiBitmap2 * pBitmap = It->GetValue()->GetBitmap();
    ++It;
    a_pPosition = It == m_mapDeferred.End() ? nullptr : const_cast<void *>(static_cast<void const *>(It.GetNode()));
    return pBitmap;
}

// --- image lists -------------------------------------------------------------------------------

eCGuiImageList2 * eCGuiBitmapCache2::FindImageList(char const * a_pcName) const
{
    if (!a_pcName || !*a_pcName)
        return nullptr;
    eCGuiImageList2 * pList = nullptr;
    return m_mapImageLists.Lookup(GetKey(bCString(a_pcName)), pList) ? pList : nullptr;
}

eCGuiImageList2 * eCGuiBitmapCache2::FindImageList(TSWChar const * a_pName) const
{
    return a_pName ? FindImageList(bCString(a_pName).GetText()) : nullptr;
}

bool eCGuiBitmapCache2::AddImageList(eCGuiImageList2 * a_pList, eEGuiCache a_enuType)
{
    if (!a_pList)
        return false;
    bCString const strName = a_pList->GetImageListNameA();
    if (strName.IsEmpty())
        return false;
    // Adding a list that is listed already takes one reference here and gives it back below, so
    // the map still counts it once; the new cache type takes effect all the same.
    a_pList->AddRef();
    eCGuiImageList2 *& pEntry = m_mapImageLists.AccessAt(GetKey(strName));
    eCGuiImageList2 *  pOld   = pEntry;
    pEntry                    = a_pList;
    // A list listed before under the name leaves, as a bitmap does.
    if (pOld && pOld != a_pList)
    {
        pOld->CacheOut();
        pOld->Release();
    }
    else if (pOld == a_pList)
        a_pList->Release();
    a_pList->CacheIn(this, a_enuType);
    return true;
}

bool eCGuiBitmapCache2::RemoveImageList(eCGuiImageList2 * a_pList)
{
    if (!a_pList)
        return false;
    bCString const strName = a_pList->GetImageListNameA();
    if (strName.IsEmpty())
        return false;
    bCString const    strKey  = GetKey(strName);
    eCGuiImageList2 * pListed = nullptr;
    if (!m_mapImageLists.Lookup(strKey, pListed) || pListed != a_pList)
        return false;
    a_pList->CacheOut();
    m_mapImageLists.Remove(strKey);
    a_pList->Release();
    return true;
}

eCGuiImageList2 * eCGuiBitmapCache2::LoadRawImageList(char const * a_pcName)
{
    if (!a_pcName || !*a_pcName)
        return nullptr;
    bCString strPath;
    if (!CFXVirtualFileSystem::GetInstance().LookupCachedVirtualPath(
            bCString(a_pcName) + eCGuiImageList2::GetRawFileExt(), strPath))
        return nullptr;
    eCXMLFile File;
    if (!File.Load(strPath) || !File.GetRootNode() || File.GetRootNode()->GetTag() != "ImageList")
        return nullptr;
    bCAccessorPropertyObject Accessor;
    if (!Accessor.Deserialize(File.GetRootNode()) || !Accessor.GetPropertyObject() ||
        !Accessor.GetPropertyObject()->IsKindOf(&eCGuiImageList2::GetThisType()))
        return nullptr;
    eCGuiImageList2 * pList = static_cast<eCGuiImageList2 *>(Accessor.GetPropertyObject());
    // This reference keeps the list alive once the accessor that built it goes out of scope; it
    // passes to the caller.
    pList->AddRef();
    return pList;
}

eCGuiImageList2 * eCGuiBitmapCache2::LoadImageList(char const * a_pcName, eEGuiCache a_enuType)
{
    // Unlike textures, a list loaded with type None is neither looked up nor listed: such a call
    // reads the file again and gives the caller a separate object.
    if (a_enuType != eEGuiCache_None)
        if (eCGuiImageList2 * pListed = FindImageList(a_pcName))
        {
            pListed->AddRef();
            return pListed;
        }
    eCGuiImageList2 * pList = LoadRawImageList(a_pcName);
    if (pList && a_enuType != eEGuiCache_None && !AddImageList(pList, a_enuType))
    {
        pList->Release();
        return nullptr;
    }
    return pList;
}

eCGuiImageList2 * eCGuiBitmapCache2::LoadImageList(TSWChar const * a_pName, eEGuiCache a_enuType)
{
    bCString const strName = a_pName ? bCString(a_pName) : bCString();
    return LoadImageList(strName.GetText(), a_enuType);
}

void eCGuiBitmapCache2::PreloadImageList(char const * a_pcName)
{
    if (FindImageList(a_pcName))
        return;
    eCGuiImageList2 * pList = LoadRawImageList(a_pcName);
    if (!pList)
        return;
    AddImageList(pList, eEGuiCache_Permanent);
    // Gives back the loading reference. After a successful AddImageList the count goes from 2 to
    // 1, the map's; after a refused one the list is freed here.
    pList->Release();
}

void eCGuiBitmapCache2::LoadRawImageLists()
{
    static bCString const s_strFolder  = eCGuiImageList2::GetRawFilePath();
    static bCString const s_strPattern = bCString("*") + eCGuiImageList2::GetRawFileExt();
    CFXVirtualFileFind    Find;
    bool                  bMore = Find.FindFile(s_strFolder, bCString("*.*"));
    while (bMore)
    {
        // FindNext both makes the current file readable and tells whether more follow, so it runs
        // before the tests. The last file is still handled in the pass where bMore turns false,
        // and a continue cannot stall the loop.
        bMore = Find.FindNext();
        if (Find.IsDots() || Find.IsDeleted() || Find.IsDirectory())
            continue;
        if (!g_RKPathMatchSpec(Find.GetFileNameA().GetText(), s_strPattern.GetText()))
            continue;
        // The title is the name without its extension, which LoadRawImageList adds again.
        PreloadImageList(Find.GetFileTitleA().GetText());
    }
}

void eCGuiBitmapCache2::SaveImageLists()
{
    for (auto & Node : m_mapImageLists)
        Node.GetValue()->SaveImageList();
}

void eCGuiBitmapCache2::ReleaseImageLists()
{
    bCImageListMap mapLists;
    std::swap(mapLists, m_mapImageLists);
    for (auto & Node : mapLists)
    {
        eCGuiImageList2 * pList = Node.GetValue();
        pList->CacheOut();
        pList->Release();
    }
}

// --- image collections -------------------------------------------------------------------------

eCGuiImageCollection2 * eCGuiBitmapCache2::LookupImageCollection(char const * a_pcName) const
{
    if (!a_pcName || !*a_pcName)
        return nullptr;
    return m_mapImageCollections.FindDoc(bCString(a_pcName));
}

eCGuiImageCollection2 * eCGuiBitmapCache2::LookupImageCollection(TSWChar const * a_pName) const
{
    return a_pName ? LookupImageCollection(bCString(a_pName).GetText()) : nullptr;
}

bool eCGuiBitmapCache2::AddImageCollection(eCGuiImageCollection2 * a_pCollection, eEGuiCache a_enuType)
{
    if (!m_mapImageCollections.AddDoc(a_pCollection))
        return false;
    a_pCollection->CacheIn(this, a_enuType);
    return true;
}

bool eCGuiBitmapCache2::RemoveImageCollection(eCGuiImageCollection2 * a_pCollection)
{
    if (!a_pCollection)
        return false;
    a_pCollection->CacheOut();
    return m_mapImageCollections.RemoveDoc(a_pCollection);
}

eCGuiImageCollection2 * eCGuiBitmapCache2::LoadImageCollection(char const * a_pcName, eEGuiCache a_enuType)
{
    if (!a_pcName || !*a_pcName)
        return nullptr;
    if (a_enuType != eEGuiCache_None)
        if (eCGuiImageCollection2 * pListed = LookupImageCollection(a_pcName))
        {
            pListed->AddRef();
            return pListed;
        }
    eCGuiImageCollection2 * pCollection =
        eCGuiImageCollection2::LoadRaw(bCString(a_pcName) + eCGuiImageCollection2::GetRawFileExt());
    if (pCollection && a_enuType != eEGuiCache_None && !AddImageCollection(pCollection, a_enuType))
    {
        pCollection->Release();
        return nullptr;
    }
    return pCollection;
}

eCGuiImageCollection2 * eCGuiBitmapCache2::LoadImageCollection(TSWChar const * a_pName, eEGuiCache a_enuType)
{
    bCString const strName = a_pName ? bCString(a_pName) : bCString();
    return LoadImageCollection(strName.GetText(), a_enuType);
}

void eCGuiBitmapCache2::PreloadImageCollection(char const * a_pcName)
{
    if (LookupImageCollection(a_pcName))
        return;
    // The look-up above also returns null for a null or empty name, so that case has to be stopped
    // here before a file name is built from it.
    if (!a_pcName || !*a_pcName)
        return;
    eCGuiImageCollection2 * pCollection =
        eCGuiImageCollection2::LoadRaw(bCString(a_pcName) + eCGuiImageCollection2::GetRawFileExt());
    if (!pCollection)
        return;
    AddImageCollection(pCollection, eEGuiCache_Permanent);
    pCollection->Release();
}

// Finds the collection that has this very list as a layer. Lists are compared by address, so a
// second object loaded from the same file does not match. The first match in container order wins,
// and no reference is added.
eCGuiImageCollection2 * eCGuiBitmapCache2::FindImageCollection(eCGuiImageList2 const * a_pList) const
{
    if (!a_pList)
        return nullptr;
    void * pPosition = m_mapImageCollections.GetFirstDocPos();
    while (pPosition)
    {
        eCGuiImageCollection2 * pCollection = m_mapImageCollections.GetNextDoc(pPosition);
        if (!pCollection)
            continue;
        for (TSI32 i = 0; i < pCollection->GetLayerCount(); ++i)
            if (pCollection->GetLayer(i) == a_pList)
                return pCollection;
    }
    return nullptr;
}

bool eCGuiBitmapCache2::LoadImageCollectionLibrary()
{
    eSDocArchiveConfig Config;
    Config.m_strCompiledFolder = "#K4:/data/compiled/library/";
    Config.m_strCompiledName   = "compiled_imagelists";
    Config.m_strCompiledExt    = ".bin";
    Config.m_strRawFolder      = "#K4:/data/raw/panelkit/imagelists/";
    Config.m_arrRawExts.Add(eCGuiImageCollection2::GetClassRawExt());
    eCDocArchive Archive;
    Archive.Create(Config);
    if (!Archive.Load())
        return false;
    m_mapImageCollections.ReadDocs(Archive, false);
    void * pPosition = m_mapImageCollections.GetFirstDocPos();
    // ReadDocs fills the container without going through AddImageCollection, so the collections
    // get their CacheIn here. The walk covers the whole container, so collections listed before
    // this call become permanent too.
    while (pPosition)
        if (eCGuiImageCollection2 * pCollection = m_mapImageCollections.GetNextDoc(pPosition))
            pCollection->CacheIn(this, eEGuiCache_Permanent);
    return true;
}

void eCGuiBitmapCache2::SaveImageCollections()
{
    void * pPosition = m_mapImageCollections.GetFirstDocPos();
    while (pPosition)
        if (eCGuiImageCollection2 * pCollection = m_mapImageCollections.GetNextDoc(pPosition))
            pCollection->SaveImageCollection();
}

void eCGuiBitmapCache2::ClearImageCollections()
{
    m_mapImageCollections.ReleaseAll();
}

// --- resources ---------------------------------------------------------------------------------

void eCGuiBitmapCache2::LoadResources()
{
    LoadRawImageLists();
    // The result is not used: without a library the raw image lists remain available.
    LoadImageCollectionLibrary();
}

void eCGuiBitmapCache2::SaveResources()
{
    SaveImageLists();
    SaveImageCollections();
}

void eCGuiBitmapCache2::UnloadResources()
{
    // The map of deferred bitmaps is left alone. Proxies keep theirs, now unbound, and bitmaps
    // cached later under the same names bind to them again.
    ReleaseBitmaps();
    ReleaseImageLists();
    ClearImageCollections();
}
