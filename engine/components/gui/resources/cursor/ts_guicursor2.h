#ifndef TS_GUICURSOR2_H_INCLUDED
#define TS_GUICURSOR2_H_INCLUDED

// The GUI's mouse cursors: GUI documents drawn with the sprite batch.
//
// eCGuiBaseCursor2: a GUI document that is an IRKGuiCursor2 and an
// eIGuiCursor2; here it names nothing, has no rectangle and draws nothing.
//
// eCGuiCursor2: the cursor document. It names an image and an overlay drawn
// on top of it (bitmap proxies, so a name binds whenever a bitmap of it is
// cached), a hot spot (the image point on the mouse position) and a rule for
// its screen size. Raw form: ".xcur" in "#K4:/data/raw/panelkit/cursors/",
// root element "Cursor"; saved under its CursorName. Cached with a sharing
// type it is bound to the deferred cursor of its name (whose reference it
// holds); a transient cursor leaves its cache when its count falls from 2.
// A copy takes the properties and holds its own reference to the deferred
// cursor, but is in no cache.
//
// eCDeferredGuiCursor2: the placeholder of a name, made by the cursor cache
// on the first request and kept by its count; it forwards to the cursor
// bound under its name and draws nothing while none is. It is a heap
// object: while its cache lives the cache destroys it at count 0; a cache
// that goes first detaches it, and it frees itself with its last release.
//
// eCGuiCursorProxy2: what documents store for a cursor: one counted
// reference to the deferred cursor of a name, resolved through the GUI
// module's device. Its stream form is the name (one string).

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "bedrock/math/ts_point.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/gui/resources/ts_guibitmap2.h"
#include "engine/components/gui/resources/ts_guiinterfaces2.h"
#include "engine/components/gui/resources/ts_guiresource2.h"

class bCIStream;
class bCOStream;
class eCDeferredGuiCursor2;
class eCGuiCursorCache2;

enum eEGuiCursorSize : TSI32
{
    eEGuiCursorSize_FromSystem  = 0,
    eEGuiCursorSize_FromImage   = 1,
    eEGuiCursorSize_Independent = 2
};
TS_DECLARE_PROPERTY_ENUM(eEGuiCursorSize)

class ENGINE_EXPORT eCGuiBaseCursor2 : public eCGuiResource2, public virtual eIGuiCursor2
{
    TS_DECLARE_PROPERTYOBJECT(eCGuiBaseCursor2, eCGuiResource2)

public:
    eCGuiBaseCursor2();
    eCGuiBaseCursor2(eCGuiBaseCursor2 const & a_Source);
    eCGuiBaseCursor2 & operator=(eCGuiBaseCursor2 const & a_Source);
    ~eCGuiBaseCursor2() override;

public:
    TSU32 AddRef() override { return eCGuiResource2::AddRef(); }
    TSU32 Release() override { return eCGuiResource2::Release(); }
    // The IRKGuiCursor2 and the engine's cursor identifier answer this
    // cursor; the rest go to the resource base.
    TSU32 QueryInterface(RKGUID const & a_ID, void ** a_ppOut) override;

    virtual bool            GetCursorRect(tagRECT & a_Out) const;
    virtual bCString        GetCursorNameA();
    virtual bCUnicodeString GetCursorNameW();
    bool Draw(eCSprite * a_pSprite, tagPOINT const & a_Position, TSU32 a_u32Colour, TSU32 a_u32Flags) override;
};

class ENGINE_EXPORT eCGuiCursor2 : public eCGuiBaseCursor2
{
    TS_DECLARE_PROPERTYOBJECT(eCGuiCursor2, eCGuiBaseCursor2)

public:
    static bCString GetClassRawExt() { return bCString(".xcur"); }
    static bCString GetClassRawPath() { return eCGuiResource2::GetClassRawPath() + "cursors/"; }
    static bCString GetRawFileExt() { return bCString(".xcur"); }
    static bCString GetRawFilePath() { return bCString("#K4:/Data/Raw/Panelkit/Cursors/"); }
    static bCString GetFilePath() { return bCString("#K4:/Data/Compiled/Panelkit/Cursors/"); }
    static bCString GetFileExt() { return bCString(".cur"); }

    // A raw cursor document, or null (with a fault report naming the file)
    // for one that is no cursor; a file that does not parse is the document
    // loader's to report.
    static eCGuiCursor2 * LoadRaw(bCString const & a_strPath);
    static eCGuiCursor2 * LoadBinary(bCIStream & a_Stream);
    // The system cursor size.
    static bCPoint GetSystemCursorSize();

public:
    eCGuiCursor2();
    eCGuiCursor2(eCGuiCursor2 const & a_Source);
    eCGuiCursor2 & operator=(eCGuiCursor2 const & a_Source);
    ~eCGuiCursor2() override;

public:
    // A transient cursor at a count of 2 leaves its cache first.
    TSU32 Release() override;

    bEResult PostInitializeProperties() override;

    bCString const &                             GetCursorName() const { return m_strCursorName; }
    bCString &                                   AccessCursorName() { return m_strCursorName; }
    void                                         SetCursorName(bCString const & a_strName);
    bCPoint const &                              GetHotSpot() const { return m_ptHotSpot; }
    bCPoint &                                    AccessHotSpot() { return m_ptHotSpot; }
    void                                         SetHotSpot(bCPoint const & a_Point);
    bCPoint const &                              GetIconSize() const { return m_ptIconSize; }
    bCPoint &                                    AccessIconSize() { return m_ptIconSize; }
    void                                         SetIconSize(bCPoint const & a_Size);
    bTPropertyContainer<eEGuiCursorSize> const & GetCursorSize() const { return m_enuCursorSize; }
    bTPropertyContainer<eEGuiCursorSize> &       AccessCursorSize() { return m_enuCursorSize; }
    void                                         SetCursorSize(bTPropertyContainer<eEGuiCursorSize> const & a_enuSize);
    bCString                                     GetImgImage() const { return m_Image.GetName(); }
    void                                         SetImgImage(bCString const & a_strName) { m_Image.SetName(a_strName); }
    bCString                                     GetImgOverlay() const { return m_Overlay.GetName(); }
    void SetImgOverlay(bCString const & a_strName) { m_Overlay.SetName(a_strName); }

    // The rule's size: the image's rectangle, the icon size or the system
    // cursor size; true.
    bool            GetCursorRect(tagRECT & a_Out) const override;
    bCString        GetCursorNameA() override { return m_strCursorName; }
    bCUnicodeString GetCursorNameW() override { return m_strCursorName.GetUnicodeText(); }
    // The image, then the overlay, at the position less the hot spot; false
    // when neither names a bitmap.
    bool Draw(eCSprite * a_pSprite, tagPOINT const & a_Position, TSU32 a_u32Colour, TSU32 a_u32Flags) override;

    // Stores both; with a cache, OnCacheIn. CacheOut: with a cache,
    // OnCacheOut; then uncached.
    void                   CacheIn(eCGuiCursorCache2 * a_pCache, eEGuiCache a_enuType);
    void                   CacheOut();
    eEGuiCache             GetCacheType() const { return m_enuCacheType; }
    eCGuiCursorCache2 *    GetCursorCache() const { return m_pCache; }
    eCDeferredGuiCursor2 * GetDeferredCursor() const { return m_pDeferred; }

    // Writes raw path + CursorName + ".xcur"; false for an empty name.
    bool SaveCursor();

    bCString GetRawExt() const override { return GetClassRawExt(); }
    bCString GetRawPath() const override { return GetClassRawPath(); }
    // The tag "Cursor"; false for a null node.
    TSBool OnSerialize(bCXMLParserNode * a_pNode) override;
    // True only for the tag "Cursor".
    TSBool OnDeserialize(bCXMLParserNode * a_pNode) override;

protected:
    // With a sharing type, bound to the deferred cursor of its name.
    virtual void OnCacheIn();
    virtual void OnCacheOut();
    void         AttachDeferredCursor();
    void         DetachDeferredCursor();
    bool         SaveXml(char const * a_pcPath);

private:
    friend class eCGuiCursorCache2;
    friend class eCDeferredGuiCursor2;

    bCString                             m_strCursorName;
    bCPoint                              m_ptHotSpot;
    bCPoint                              m_ptIconSize;
    bTPropertyContainer<eEGuiCursorSize> m_enuCursorSize;
    eCGuiBitmapProxy2                    m_Image;
    eCGuiBitmapProxy2                    m_Overlay;
    eCDeferredGuiCursor2 *               m_pDeferred    = nullptr;
    eCGuiCursorCache2 *                  m_pCache       = nullptr;
    eEGuiCache                           m_enuCacheType = eEGuiCache_None;
};

class ENGINE_EXPORT eCDeferredGuiCursor2 : public eCGuiBaseCursor2
{
    TS_DECLARE_PROPERTYOBJECT(eCDeferredGuiCursor2, eCGuiBaseCursor2)

public:
    eCDeferredGuiCursor2();
    eCDeferredGuiCursor2(eCGuiCursorCache2 * a_pCache, bCString const & a_strName);
    eCDeferredGuiCursor2(eCDeferredGuiCursor2 const & a_Source);
    eCDeferredGuiCursor2 & operator=(eCDeferredGuiCursor2 const & a_Source);
    ~eCDeferredGuiCursor2() override;

public:
    // At count 0 its cache forgets and destroys it; without a cache it
    // frees itself.
    TSU32 Release() override;

    // Points it at the cursor; false (and nothing bound) for null.
    bool Attach(eCGuiCursor2 * a_pCursor);
    // Clears it; true when it was bound to that cursor.
    bool                Detach(eCGuiCursor2 * a_pCursor);
    eCGuiCursor2 *      GetCursor() const { return m_pCursor; }
    eCGuiCursorCache2 * GetCursorCache() const { return m_pCache; }

    // The lower-cased name the cache keeps it under.
    bCString        GetCursorNameA() override { return m_strName; }
    bCUnicodeString GetCursorNameW() override { return m_strName.GetUnicodeText(); }
    // The bound cursor's; false without one.
    bool GetCursorRect(tagRECT & a_Out) const override;
    bool Draw(eCSprite * a_pSprite, tagPOINT const & a_Position, TSU32 a_u32Colour, TSU32 a_u32Flags) override;

protected:
    // Asks the cache to forget it.
    void CacheOut();

private:
    friend class eCGuiCursorCache2;
    friend class eCGuiCursor2;

    eCGuiCursor2 *      m_pCursor = nullptr;
    eCGuiCursorCache2 * m_pCache  = nullptr;
    bCString            m_strName;
};

class ENGINE_EXPORT eCGuiCursorProxy2
{
public:
    eCGuiCursorProxy2();
    explicit eCGuiCursorProxy2(bCString const & a_strName);
    eCGuiCursorProxy2(eCGuiCursorProxy2 const & a_Source);
    // Shares the other's deferred cursor: the new reference first.
    eCGuiCursorProxy2 & operator=(eCGuiCursorProxy2 const & a_Source);
    ~eCGuiCursorProxy2();

public:
    // No new reference.
    eCDeferredGuiCursor2 * GetCursor() const { return m_pCursor; }
    // The deferred cursor's name; empty without one.
    bCString GetName() const;
    // Resolves the name through the GUI module's device; an empty name (or
    // no device) holds nothing.
    void SetName(bCString const & a_strName) { Resolve(a_strName); }
    // The same deferred cursor.
    bool operator==(eCGuiCursorProxy2 const & a_Other) const { return m_pCursor == a_Other.m_pCursor; }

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
    void SetCursor(eCDeferredGuiCursor2 * a_pCursor);
    void Resolve(bCString const & a_strName);

private:
    eCDeferredGuiCursor2 * m_pCursor = nullptr;
};

ENGINE_EXPORT bCOStream & operator<<(bCOStream & a_Stream, eCGuiCursorProxy2 const & a_Proxy);
ENGINE_EXPORT bCIStream & operator>>(bCIStream & a_Stream, eCGuiCursorProxy2 & a_Proxy);

TS_DECLARE_PROPERTY_CLASS_TYPENAME(eCGuiCursorProxy2)

template <> class bTPropertyTypeConverter<eCGuiCursorProxy2>
{
public:
    static constexpr bool ms_bHasTextForm = true;

    static void ValueToText(eCGuiCursorProxy2 const & a_Value, bCString & a_strText) { a_strText = a_Value.GetName(); }
    static TSBool TextToValue(bCString const & a_strText, eCGuiCursorProxy2 & a_Value)
    {
        a_Value.SetName(a_strText);
        return TSTrue;
    }
};

#endif
