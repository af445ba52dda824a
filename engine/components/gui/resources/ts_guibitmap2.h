#ifndef TS_GUIBITMAP2_H_INCLUDED
#define TS_GUIBITMAP2_H_INCLUDED

// The GUI bitmaps, and how a name reaches one.
//
// eCGuiBaseBitmap2: a GUI document that is an IRKGuiBitmap2 (and, for the
// engine, an eIGuiBitmap2); names nothing and draws nothing.
//
// eCGuiBitmap2: the base of every cacheable drawable (textures, images,
// image lists). A drawable cached as transient or permanent is bound to the
// deferred bitmap of its own name and holds one reference to it; a
// transient one leaves the cache with the release of its last outside
// holder (Release at a count of exactly 2).
//
// eCDeferredGuiBitmap2: the placeholder of a name, made by the bitmap cache
// as soon as anybody asks for the name. It draws the image bound to it,
// else the texture, else nothing. It is a heap object owned by its count:
// while its cache lives the cache removes and destroys it at count 0; a
// cache that goes first forgets every deferred bitmap it made (clearing
// their bindings and cache pointers), and such a deferred bitmap frees
// itself when its count reaches 0.
//
// eCGuiBitmapProxy2: what documents store for a bitmap: one counted
// reference to the deferred bitmap of the name, resolved through the GUI
// module's device. Its stream form and its text are the name exactly as it
// was given, with or without a device (the engine not started, or a tool),
// so that a document read and written again keeps its bytes.

#include "bedrock/container/ts_containerstream.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/gui/resources/ts_guiinterfaces2.h"
#include "engine/components/gui/resources/ts_guiresource2.h"

class bCIStream;
class bCOStream;
class eCDeferredGuiBitmap2;
class eCGfxImageData;
class eCGuiBitmapCache2;
class eCGuiTexture2;

// The cache type of a cached GUI document.
enum eEGuiCache : TSI32
{
    eEGuiCache_None      = 0, // listed, not shared: no binding, never removed by a release
    eEGuiCache_Transient = 1, // shared and bound; leaves with its last outside reference
    eEGuiCache_Permanent = 2  // shared and bound; stays until the cache is emptied
};

class ENGINE_EXPORT eCGuiBaseBitmap2 : public eCGuiResource2, public virtual eIGuiBitmap2
{
    TS_DECLARE_PROPERTYOBJECT(eCGuiBaseBitmap2, eCGuiResource2)

public:
    eCGuiBaseBitmap2();
    eCGuiBaseBitmap2(eCGuiBaseBitmap2 const & a_Source);
    eCGuiBaseBitmap2 & operator=(eCGuiBaseBitmap2 const & a_Source);
    ~eCGuiBaseBitmap2() override;

public:
    TSU32 AddRef() override { return eCGuiResource2::AddRef(); }
    TSU32 Release() override { return eCGuiResource2::Release(); }
    // The IRKGuiBitmap2 and the engine's bitmap identifier answer this
    // bitmap; the rest go to the resource base.
    TSU32 QueryInterface(RKGUID const & a_ID, void ** a_ppOut) override;

    // IRKGuiBitmap2: empty here.
    bCString        GetBitmapNameA() override;
    bCUnicodeString GetBitmapNameW() override;
    // eIGuiBitmap2: false here.
    bool Draw(eCSprite * a_pSprite, tagRECT const * a_pSource, tagRECT const & a_Target, TSU32 a_u32Colour,
              TSU32 a_u32Flags, TSF32 a_fAngle) override;
    bool GetBitmapRect(tagRECT & a_Out) const override;
};

class ENGINE_EXPORT eCGuiBitmap2 : public eCGuiBaseBitmap2
{
    TS_DECLARE_PROPERTYOBJECT(eCGuiBitmap2, eCGuiBaseBitmap2)

public:
    eCGuiBitmap2();
    // Copies the binding fields; the copy holds its own reference to the
    // deferred bitmap.
    eCGuiBitmap2(eCGuiBitmap2 const & a_Source);
    eCGuiBitmap2 & operator=(eCGuiBitmap2 const & a_Source);
    ~eCGuiBitmap2() override;

public:
    // At a count of exactly 2 a transient bitmap first leaves its cache.
    TSU32 Release() override;

    // Stores cache and type; with a cache, OnCacheIn.
    void CacheIn(eCGuiBitmapCache2 * a_pCache, eEGuiCache a_enuType);
    // With a cache, OnCacheOut; then uncached.
    void CacheOut();

    eEGuiCache             GetCacheType() const { return m_enuCacheType; }
    eCGuiBitmapCache2 *    GetBitmapCache() const { return m_pCache; }
    eCDeferredGuiBitmap2 * GetDeferredBitmap() const { return m_pDeferredBitmap; }

protected:
    // Binds to the deferred bitmap of the own name (cached and shared only).
    virtual void OnCacheIn();
    // Unbinds.
    virtual void OnCacheOut();

    // The binding of OnCacheIn; drawables call it after a change of name.
    void AttachDeferredBitmap();
    // Detaches from the deferred bitmap and drops the reference to it.
    void DetachDeferredBitmap();

private:
    friend class eCGuiBitmapCache2;

    eCDeferredGuiBitmap2 * m_pDeferredBitmap = nullptr;
    eCGuiBitmapCache2 *    m_pCache          = nullptr;
    eEGuiCache             m_enuCacheType    = eEGuiCache_None;
};

class ENGINE_EXPORT eCDeferredGuiBitmap2 : public eCGuiBaseBitmap2
{
    TS_DECLARE_PROPERTYOBJECT(eCDeferredGuiBitmap2, eCGuiBaseBitmap2)

public:
    eCDeferredGuiBitmap2();
    eCDeferredGuiBitmap2(eCDeferredGuiBitmap2 const & a_Source);
    eCDeferredGuiBitmap2 & operator=(eCDeferredGuiBitmap2 const & a_Source);
    ~eCDeferredGuiBitmap2() override;

public:
    // At count 0 the cache removes and destroys it; without a cache it
    // frees itself.
    TSU32 Release() override;

    // The image if bound, else the texture, else null.
    eCGuiBitmap2 * GetBitmap() const;
    // The bound image (an eCGuiImage2 or a kind of it).
    eCGuiBitmap2 *      GetImage() const { return m_pImage; }
    eCGuiTexture2 *     GetTexture() const { return m_pTexture; }
    eCGuiBitmapCache2 * GetBitmapCache() const { return m_pCache; }
    // New pixels go to the bound texture, else the image; false when
    // nothing is bound.
    bool SetImageData(eCGfxImageData * a_pData);
    // Null clears both bindings (false); an image goes to the image slot, a
    // texture to the texture slot, anything else changes nothing; true for
    // any bitmap.
    bool Attach(eCGuiBitmap2 * a_pBitmap);
    // Clears the slot that holds the bitmap (true); a bitmap bound in
    // neither slot, or null, clears both (false).
    bool Detach(eCGuiBitmap2 * a_pBitmap);

    // The lower-cased name the cache keeps it under.
    bCString        GetBitmapNameA() override;
    bCUnicodeString GetBitmapNameW() override;
    // Forwarded to the image, else the texture; false when unbound.
    bool Draw(eCSprite * a_pSprite, tagRECT const * a_pSource, tagRECT const & a_Target, TSU32 a_u32Colour,
              TSU32 a_u32Flags, TSF32 a_fAngle) override;
    bool GetBitmapRect(tagRECT & a_Out) const override;

protected:
    // Asks the cache to release it.
    void CacheOut();

private:
    friend class eCGuiBitmapCache2;

    eCGuiBitmap2 *      m_pImage   = nullptr;
    eCGuiTexture2 *     m_pTexture = nullptr;
    eCGuiBitmapCache2 * m_pCache   = nullptr;
    bCString            m_strName;
};

class ENGINE_EXPORT eCGuiBitmapProxy2
{
public:
    eCGuiBitmapProxy2();
    explicit eCGuiBitmapProxy2(bCString const & a_strName);
    eCGuiBitmapProxy2(eCGuiBitmapProxy2 const & a_Source);
    eCGuiBitmapProxy2 & operator=(eCGuiBitmapProxy2 const & a_Source);
    ~eCGuiBitmapProxy2();

public:
    // The name last given, as it was given (the look-up ignores case).
    bCString GetName() const;
    // Resolves the name through the GUI module's device.
    void SetName(bCString const & a_strName) { Resolve(a_strName); }
    // No new reference.
    eCDeferredGuiBitmap2 * GetBitmap() const { return m_pBitmap; }
    // Forwarded to the deferred bitmap; false when empty.
    bool SetImageData(eCGfxImageData * a_pData);

    // The same deferred bitmap; without deferred bitmaps the same name.
    bool operator==(eCGuiBitmapProxy2 const & a_Other) const;

    // The name as a string; reading resolves it.
    void        Read(bCIStream & a_Stream);
    void        Write(bCOStream & a_Stream) const;
    bCIStream & operator<<(bCIStream & a_Stream)
    {
        Read(a_Stream);
        return a_Stream;
    }
    bCOStream & operator>>(bCOStream & a_Stream) const
    {
        Write(a_Stream);
        return a_Stream;
    }

protected:
    // A reference to the new one first, then the old one goes.
    void SetBitmap(eCDeferredGuiBitmap2 * a_pBitmap);
    void Resolve(bCString const & a_strName);

private:
    eCDeferredGuiBitmap2 * m_pBitmap = nullptr;
    // The name as given; the stream and text forms.
    bCString m_strName;
};

TS_DECLARE_PROPERTY_CLASS_TYPENAME(eCGuiBitmapProxy2)

// Stored lists of bitmap names (a bitmap list's entries): a count above
// 65,536, or one whose names (two bytes at least each) cannot fit in the
// bytes left, fails the stream with a fault report before anything is
// allocated.
inline constexpr TSU32 c_u32GuiBitmapProxyListCap = 65536;
ENGINE_EXPORT bool     g_ReadGuiBitmapProxyListHeader(bCIStream & a_Stream, TSI32 & a_iCount);

template <> struct bTContainerReadHeader<eCGuiBitmapProxy2>
{
    static bool Read(bCIStream & a_Stream, TSI32 & a_iCount)
    {
        return g_ReadGuiBitmapProxyListHeader(a_Stream, a_iCount);
    }
};

template <> class bTPropertyTypeConverter<eCGuiBitmapProxy2>
{
public:
    static constexpr bool ms_bHasTextForm = true;

    static void ValueToText(eCGuiBitmapProxy2 const & a_Value, bCString & a_strText) { a_strText = a_Value.GetName(); }
    static TSBool TextToValue(bCString const & a_strText, eCGuiBitmapProxy2 & a_Value)
    {
        a_Value.SetName(a_strText);
        return TSTrue;
    }
};

#endif
