#ifndef TS_GDIRESOURCE_H_INCLUDED
#define TS_GDIRESOURCE_H_INCLUDED

// The GDI device's fonts, bitmaps, cursors and image lists, and the caches
// that share them. Asking twice for the same font description, or for the
// same resource of the same module instance, answers the same object with
// one more reference. A cache holds one reference of each object it keeps;
// when the last outside reference goes (the count falls from 2 to 1), the
// object leaves its cache and is destroyed. Image lists are not cached.
//
// Keys: a font by the 92 bytes of its LOGFONTW, compared byte for byte; a
// bitmap or cursor by its module instance and either its numeric identifier
// or its name with letter case ignored (names and identifiers never match
// each other). Lookups go through a hash index; the caches keep the order in
// which objects entered them, which is the order they are let go in when
// the device ends.

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bedrock/kernel/ts_unicodestring.h"
#include "panelkit/ts_gdiimage.h"
#include "platform/softgdi/ts_softgdi.h"

// --- fonts -------------------------------------------------------------------------------------

class CRKGdiFont : public CRKUnknown, public IRKGuiFont2
{
public:
    // Makes the platform font of the description (null when that fails).
    explicit CRKGdiFont(LOGFONTW const & a_Font);
    ~CRKGdiFont() override;

    TSU32           QueryInterface(RKGUID const & a_ID, void ** a_ppOut) override;
    bCString        GetFontNameA() override;
    bCUnicodeString GetFontNameW() override;

    HFONT            GetHFONT() const { return m_hFont; }
    LOGFONTW const & GetLogFont() const { return m_Font; }

private:
    HFONT    m_hFont;
    LOGFONTW m_Font;
};

// --- bitmaps -----------------------------------------------------------------------------------

// What a loaded bitmap or cursor was loaded by: its module instance and its
// numeric identifier (0 for a name) or its name (empty for an identifier).
struct SRKResourceOrigin
{
    HINSTANCE       m_hInstance = nullptr;
    TSU16           m_u16Id     = 0;
    bCUnicodeString m_strName;

    void Set(HINSTANCE a_hInstance, TSWChar const * a_pName);
};

class CRKGdiBitmap : public CRKGdiImage
{
public:
    CRKGdiBitmap();
    ~CRKGdiBitmap() override;

    bCString        GetBitmapNameA() override;
    bCUnicodeString GetBitmapNameW() override;

    // The whole bitmap stretched into the rectangle.
    void Draw(HDC a_hDC, tagRECT * a_pRect) override;
    // False when the bitmap's description cannot be read.
    bool GetInfo(BITMAP * a_pOut);
    // Stretches a part (null: the whole bitmap) onto a rectangle of the
    // context (null: from (0, 0) to the part's right and bottom).
    void DrawPart(HDC a_hDC, tagRECT const * a_pSource, tagRECT const * a_pTarget);

    // Takes a loaded bitmap and what it was loaded by; a previous handle is
    // deleted.
    void    Assign(HBITMAP a_hBitmap, HINSTANCE a_hInstance, TSWChar const * a_pName);
    HBITMAP GetHBITMAP() const { return m_hBitmap; }

private:
    HBITMAP           m_hBitmap;
    SRKResourceOrigin m_Origin;
};

// --- cursors -----------------------------------------------------------------------------------

class CRKGdiCursor : public CRKUnknown, public IRKGuiCursor2
{
public:
    CRKGdiCursor();
    ~CRKGdiCursor() override;

    TSU32           QueryInterface(RKGUID const & a_ID, void ** a_ppOut) override;
    bCString        GetNameA();
    bCUnicodeString GetNameW();
    // Centred on the point, at the system cursor size.
    void Draw(HDC a_hDC, TSI32 a_iX, TSI32 a_iY);

    void    Assign(HCURSOR a_hCursor, HINSTANCE a_hInstance, TSWChar const * a_pName);
    HCURSOR GetHCURSOR() const { return m_hCursor; }

private:
    HCURSOR           m_hCursor;
    SRKResourceOrigin m_Origin;
};

// --- image lists -------------------------------------------------------------------------------

// Equal cells of a bitmap, numbered row by row. A list with a cell width or
// height of 0 (or less) holds no images.
class CRKGdiImageList : public CRKUnknown, public IRKGuiImageList2
{
public:
    // Takes a reference to the bitmap when it is a GDI bitmap; otherwise the
    // list has none.
    CRKGdiImageList(TSI32 a_iWidth, TSI32 a_iHeight, IRKGuiBitmap2 * a_pBitmap);
    ~CRKGdiImageList() override;

    TSU32   QueryInterface(RKGUID const & a_ID, void ** a_ppOut) override;
    TSI32   GetImageCount() override;
    bool    GetImageInfo(TSI32 a_iIndex, tagUI_IMAGEINFO * a_pOut) override;
    bool    GetImageRect(TSI32 a_iIndex, tagRECT & a_Out) override;
    TSI32   GetOverlayImage(TSI32 a_iOverlay) override;
    void    SetOverlayImage(TSI32 a_iImage, TSI32 a_iOverlay) override;
    bCPoint GetIconSize() override;
    bool    SetIconSize(bCPoint const & a_Size) override;

    CRKGdiBitmap * GetBitmap() const { return m_pBitmap; }

private:
    // Columns and rows of whole cells; false without a readable bitmap or
    // with an empty cell size.
    bool Grid(TSI32 & a_iColumns, TSI32 & a_iRows);

    CRKGdiBitmap * m_pBitmap;
    TSI32          m_iWidth;
    TSI32          m_iHeight;
};

// --- caches ------------------------------------------------------------------------------------

using SRKFontKey = std::array<TSU8, sizeof(LOGFONTW)>;

struct SRKFontKeyHash
{
    std::size_t operator()(SRKFontKey const & a_Key) const;
};

// What a cached object calls back: the cache lets go of it.
class CRKGdiCacheBase
{
public:
    virtual ~CRKGdiCacheBase() = default;
    // The object leaves the cache, which releases its reference; nothing
    // for an object the cache does not hold.
    virtual void Remove(CRKUnknown const * a_pObject) = 0;
};

// A cached object: the count falling from 2 to 1 (only the cache's
// reference left) makes it leave its cache, which destroys it.
template <class TBase> class CRKCachedGdiObject : public TBase
{
public:
    template <class... A> explicit CRKCachedGdiObject(A &&... a_Args) : TBase(std::forward<A>(a_Args)...) {}

    TSU32 Release() override
    {
        TSU32 u32Count = CRKUnknown::Release();
        if (u32Count == 1)
            LeaveCache();
        return u32Count;
    }
    virtual void LeaveCache()
    {
        if (CRKGdiCacheBase * pCache = m_pCache)
            pCache->Remove(this);
    }
    void              SetCache(CRKGdiCacheBase * a_pCache) { m_pCache = a_pCache; }
    CRKGdiCacheBase * GetCache() const { return m_pCache; }

private:
    CRKGdiCacheBase * m_pCache = nullptr;
};

class CRKCachedGdiFont : public CRKCachedGdiObject<CRKGdiFont>
{
public:
    using CRKCachedGdiObject<CRKGdiFont>::CRKCachedGdiObject;
};

class CRKCachedGdiBitmap : public CRKCachedGdiObject<CRKGdiBitmap>
{
};

class CRKCachedGdiCursor : public CRKCachedGdiObject<CRKGdiCursor>
{
};

// One cache: the objects by key, each with the number of its entry.
template <class TObject, class TKey, class THash> class CRKGdiCache : public CRKGdiCacheBase
{
public:
    CRKGdiCache() = default;
    ~CRKGdiCache() override { Clear(); }
    CRKGdiCache(CRKGdiCache const &)             = delete;
    CRKGdiCache & operator=(CRKGdiCache const &) = delete;

    // The cached object of the key with one reference added; null when none.
    TObject * Find(TKey const & a_Key)
    {
        auto It = m_mapEntries.find(a_Key);
        if (It == m_mapEntries.end())
            return nullptr;
        It->second.m_pObject->AddRef();
        return It->second.m_pObject;
    }
    // Enters an object under a key (the cache takes a reference).
    void Insert(TKey const & a_Key, TObject * a_pObject)
    {
        a_pObject->SetCache(this);
        a_pObject->AddRef();
        m_mapEntries.emplace(a_Key, SEntry{a_pObject, m_u64NextOrder++});
        m_mapKeys.emplace(static_cast<CRKUnknown const *>(a_pObject), a_Key);
    }
    void Remove(CRKUnknown const * a_pObject) override
    {
        auto It = m_mapKeys.find(a_pObject);
        if (It == m_mapKeys.end())
            return;
        auto      Entry   = m_mapEntries.find(It->second);
        TObject * pObject = Entry->second.m_pObject;
        m_mapEntries.erase(Entry);
        m_mapKeys.erase(It);
        pObject->SetCache(nullptr);
        pObject->Release();
    }
    // Every object leaves, in the order they entered; those held elsewhere
    // live on uncached.
    void Clear()
    {
        std::vector<SEntry> arrEntries;
        arrEntries.reserve(m_mapEntries.size());
        for (auto const & Pair : m_mapEntries)
            arrEntries.push_back(Pair.second);
        std::sort(arrEntries.begin(), arrEntries.end(),
                  [](SEntry const & a_Left, SEntry const & a_Right) { return a_Left.m_u64Order < a_Right.m_u64Order; });
        m_mapEntries.clear();
        m_mapKeys.clear();
        for (SEntry const & Entry : arrEntries)
        {
            Entry.m_pObject->SetCache(nullptr);
            Entry.m_pObject->Release();
        }
    }
    TSI32 GetCount() const { return static_cast<TSI32>(m_mapEntries.size()); }

private:
    struct SEntry
    {
        TObject * m_pObject;
        TSU64     m_u64Order;
    };
    std::unordered_map<TKey, SEntry, THash>      m_mapEntries;
    std::unordered_map<CRKUnknown const *, TKey> m_mapKeys;
    TSU64                                        m_u64NextOrder = 0;
};

class CRKGdiFontCache : public CRKGdiCache<CRKCachedGdiFont, SRKFontKey, SRKFontKeyHash>
{
public:
    // The cached font of the description, or a new one; one reference for
    // the caller.
    CRKCachedGdiFont * LookupOrCreate(LOGFONTW const & a_Font);
};

class CRKGdiBitmapCache : public CRKGdiCache<CRKCachedGdiBitmap, SoftResourceKey, SoftResourceKeyHash>
{
public:
    // The cached bitmap, or one loaded from the instance's resources; null
    // when there is none. One reference for the caller.
    CRKCachedGdiBitmap * LookupOrLoad(HINSTANCE a_hInstance, TSWChar const * a_pName);
};

class CRKGdiCursorCache : public CRKGdiCache<CRKCachedGdiCursor, SoftResourceKey, SoftResourceKeyHash>
{
public:
    CRKCachedGdiCursor * LookupOrLoad(HINSTANCE a_hInstance, TSWChar const * a_pName);
};

#endif
