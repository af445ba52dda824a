#ifndef TS_GUIFONT2_H_INCLUDED
#define TS_GUIFONT2_H_INCLUDED

// The GUI fonts' common part, and how a name reaches a font.
//
// eCGuiBaseFont2: a GUI document that is an IRKGuiFont2 (its name) and an
// eIGuiFont2 (drawing and measuring through a sprite). Here it names
// nothing, draws nothing (true) and measures nothing (false).
//
// eCGuiFont2: the document base of real fonts (system, bitmap and fixed
// bitmap fonts). Its name is its file title; its raw form is ".xfnt" in
// "#K4:/data/raw/panelkit/fonts/" with the root element "Font". It knows
// the cache that made it (not counted) and the deferred font of its name
// while bound (whose reference it then holds).
//
// eCDeferredGuiFont2: the placeholder of a name, made by the font cache on
// the first request and kept by its count; it forwards to the real font
// bound under its name. Drawing answers what the font answers; measuring
// answers true whatever it said; unbound, everything is false. It is a heap
// object: while its cache lives the cache destroys it at count 0; a cache
// that goes first detaches it, and it frees itself with its last release.
//
// eCGuiFontProxy2: what windows and documents store for a font: one counted
// reference to the deferred font of a name, resolved through the GUI
// module's device. Its stream form is the name (one string). Without a
// device it keeps the name it was given, so a document read and written
// again keeps its bytes.

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/gui/resources/ts_guiinterfaces2.h"
#include "engine/components/gui/resources/ts_guiresource2.h"

class bCIStream;
class bCOStream;
class eCDeferredGuiFont2;
class eCGuiFontCache2;

class ENGINE_EXPORT eCGuiBaseFont2 : public eCGuiResource2, public virtual eIGuiFont2
{
    TS_DECLARE_PROPERTYOBJECT(eCGuiBaseFont2, eCGuiResource2)

public:
    eCGuiBaseFont2();
    eCGuiBaseFont2(eCGuiBaseFont2 const & a_Source);
    eCGuiBaseFont2 & operator=(eCGuiBaseFont2 const & a_Source);
    ~eCGuiBaseFont2() override;

public:
    TSU32 AddRef() override { return eCGuiResource2::AddRef(); }
    TSU32 Release() override { return eCGuiResource2::Release(); }
    // The IRKGuiFont2 and the engine's font identifier answer this font;
    // the rest go to the resource base.
    TSU32 QueryInterface(RKGUID const & a_ID, void ** a_ppOut) override;

    bCString        GetFontNameA() override;
    bCUnicodeString GetFontNameW() override;

    bool DrawTextA(eCSprite * a_pSprite, char const * a_pcText, TSI32 a_iLength, tagRECT * a_pRect, TSU32 a_u32Format,
                   TSU32 a_u32Colour, TSU32 a_u32AltColour, eFGuiTextTagCallback a_pfnTag, void * a_pContext) override;
    bool DrawTextW(eCSprite * a_pSprite, TSWChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect, TSU32 a_u32Format,
                   TSU32 a_u32Colour, TSU32 a_u32AltColour, eFGuiTextTagCallback a_pfnTag, void * a_pContext) override;
    bool CalcTextRectA(char const * a_pcText, TSI32 a_iLength, tagRECT * a_pRect, TSU32 a_u32Format, TSI32 & a_iOut,
                       eFGuiTextTagCallback a_pfnTag, void * a_pContext) override;
    bool CalcTextRectW(TSWChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect, TSU32 a_u32Format, TSI32 & a_iOut,
                       eFGuiTextTagCallback a_pfnTag, void * a_pContext) override;
    bool CalcFontHeight(TSI32 & a_iOut, TSU32 a_u32Format) override;
    bool CalcCharWidth(TSI32 & a_iOut, TSU32 a_u32Character) override;
    bool Analyze(TSWChar const * a_pText, void *& a_pAnalysis) override;
};

class ENGINE_EXPORT eCGuiFont2 : public eCGuiBaseFont2
{
    TS_DECLARE_PROPERTYOBJECT(eCGuiFont2, eCGuiBaseFont2)

public:
    static bCString GetClassRawExt() { return bCString(".xfnt"); }
    static bCString GetClassRawPath() { return eCGuiResource2::GetClassRawPath() + "fonts/"; }

    // A raw font document, or null (with a fault report naming the file)
    // for one that is no font; a file that does not parse is the document
    // loader's to report.
    static eCGuiFont2 * LoadRaw(bCString const & a_strPath);
    static eCGuiFont2 * LoadBinary(bCIStream & a_Stream);

public:
    eCGuiFont2();
    explicit eCGuiFont2(eCGuiFontCache2 * a_pCache);
    // The copy belongs to the same cache and to no deferred font.
    eCGuiFont2(eCGuiFont2 const & a_Source);
    eCGuiFont2 & operator=(eCGuiFont2 const & a_Source);
    ~eCGuiFont2() override;

public:
    eCGuiFontCache2 *    GetFontCache() const { return m_pCache; }
    void                 SetFontCache(eCGuiFontCache2 * a_pCache) { m_pCache = a_pCache; }
    eCDeferredGuiFont2 * GetDeferredFont() const { return m_pDeferred; }

    // The file title.
    bCString        GetFontNameA() override;
    bCUnicodeString GetFontNameW() override;
    void            SetFontNameA(bCString const & a_strName);

    // The raw document.
    bool SaveFont();

    bCString GetRawExt() const override { return GetClassRawExt(); }
    bCString GetRawPath() const override { return GetClassRawPath(); }

    // The tag "Font"; false for a null node.
    TSBool OnSerialize(bCXMLParserNode * a_pNode) override;
    // True only for the tag "Font".
    TSBool OnDeserialize(bCXMLParserNode * a_pNode) override;

private:
    friend class eCGuiFontCache2;

    eCGuiFontCache2 *    m_pCache    = nullptr;
    eCDeferredGuiFont2 * m_pDeferred = nullptr;
};

class ENGINE_EXPORT eCDeferredGuiFont2 : public eCGuiBaseFont2
{
    TS_DECLARE_PROPERTYOBJECT(eCDeferredGuiFont2, eCGuiBaseFont2)

public:
    eCDeferredGuiFont2();
    eCDeferredGuiFont2(eCGuiFontCache2 * a_pCache, bCString const & a_strName);
    eCDeferredGuiFont2(eCDeferredGuiFont2 const & a_Source);
    eCDeferredGuiFont2 & operator=(eCDeferredGuiFont2 const & a_Source);
    ~eCDeferredGuiFont2() override;

public:
    // At count 0 its cache forgets and destroys it; without a cache it
    // frees itself.
    TSU32 Release() override;

    eCGuiFont2 *      GetFont() const { return m_pFont; }
    eCGuiFontCache2 * GetFontCache() const { return m_pCache; }

    // The lower-cased name the cache keeps it under.
    bCString        GetFontNameA() override;
    bCUnicodeString GetFontNameW() override;

    bool DrawTextA(eCSprite * a_pSprite, char const * a_pcText, TSI32 a_iLength, tagRECT * a_pRect, TSU32 a_u32Format,
                   TSU32 a_u32Colour, TSU32 a_u32AltColour, eFGuiTextTagCallback a_pfnTag, void * a_pContext) override;
    bool DrawTextW(eCSprite * a_pSprite, TSWChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect, TSU32 a_u32Format,
                   TSU32 a_u32Colour, TSU32 a_u32AltColour, eFGuiTextTagCallback a_pfnTag, void * a_pContext) override;
    bool CalcTextRectA(char const * a_pcText, TSI32 a_iLength, tagRECT * a_pRect, TSU32 a_u32Format, TSI32 & a_iOut,
                       eFGuiTextTagCallback a_pfnTag, void * a_pContext) override;
    bool CalcTextRectW(TSWChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect, TSU32 a_u32Format, TSI32 & a_iOut,
                       eFGuiTextTagCallback a_pfnTag, void * a_pContext) override;
    bool CalcFontHeight(TSI32 & a_iOut, TSU32 a_u32Format) override;
    bool CalcCharWidth(TSI32 & a_iOut, TSU32 a_u32Character) override;
    bool Analyze(TSWChar const * a_pText, void *& a_pAnalysis) override;

protected:
    // Asks the cache to forget it.
    void CacheOut();

private:
    friend class eCGuiFontCache2;
    friend class eCGuiFont2;

    eIGuiFont2 * GetBound() const;

    eCGuiFont2 *      m_pFont  = nullptr;
    eCGuiFontCache2 * m_pCache = nullptr;
    bCString          m_strName;
};

class ENGINE_EXPORT eCGuiFontProxy2
{
public:
    eCGuiFontProxy2();
    explicit eCGuiFontProxy2(bCString const & a_strName);
    eCGuiFontProxy2(eCGuiFontProxy2 const & a_Source);
    // Shares the other's deferred font: the new reference first, then the
    // old one goes (self-assignment keeps the count).
    eCGuiFontProxy2 & operator=(eCGuiFontProxy2 const & a_Source);
    ~eCGuiFontProxy2();

public:
    // No new reference.
    eCDeferredGuiFont2 * GetFont() const { return m_pFont; }
    // The deferred font's name; without one the name last given.
    bCString GetName() const;
    // Resolves the name through the GUI module's device; an empty name
    // holds nothing.
    void SetName(bCString const & a_strName) { Resolve(a_strName); }

    // The same deferred font; without deferred fonts the same name.
    bool operator==(eCGuiFontProxy2 const & a_Other) const;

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
    void SetFont(eCDeferredGuiFont2 * a_pFont);
    void Resolve(bCString const & a_strName);

private:
    eCDeferredGuiFont2 * m_pFont = nullptr;
    bCString             m_strName;
};

TS_DECLARE_PROPERTY_CLASS_TYPENAME(eCGuiFontProxy2)

template <> class bTPropertyTypeConverter<eCGuiFontProxy2>
{
public:
    static constexpr bool ms_bHasTextForm = true;

    static void   ValueToText(eCGuiFontProxy2 const & a_Value, bCString & a_strText) { a_strText = a_Value.GetName(); }
    static TSBool TextToValue(bCString const & a_strText, eCGuiFontProxy2 & a_Value)
    {
        a_Value.SetName(a_strText);
        return TSTrue;
    }
};

#endif
