#ifndef TS_GUISYSTEMFONT2_H_INCLUDED
#define TS_GUISYSTEMFONT2_H_INCLUDED

// eCGuiSystemFont2: the font the GUI normally draws with: a system face
// described by a LOGFONTW (its descriptor, whose fourteen fields are this
// font's first fourteen properties), rasterised by the engine font (eCFont)
// and laid out by the text renderer. Changing a descriptor property drops
// the live font; it is built again on the next use.
//
// Languages: when the live font is built, the first entry whose Language
// contains the current text language (ignoring ASCII case) gives the face
// instead of the descriptor's; the descriptor itself stays. An empty text
// language matches no entry. CreateFontW/A build from the given structure
// without this rule.
//
// Drawing reduces the format to the bits 0x77F and, unless the format
// holds 0x10000000, resets the sprite's transform first. With Shadow on and
// a rectangle given, the text is drawn first moved by ShadowOffset with
// both colours reduced to their alpha (colour & 0xFF000000); a failed
// shadow fails the call before the text is drawn.
//
// It is the only font kind that makes complex-script analyses (Analyze);
// the caller gives them back through the device's FreeAnalysis.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/math/ts_point.h"
#include "engine/components/gui/resources/font/ts_guifont2.h"
#include "engine/components/gui/resources/font/ts_guisystemfontdesc2.h"

class eCFont;

// One face substitution: FaceName is used when the text language occurs in
// Language (so one entry may name several languages).
class ENGINE_EXPORT eCGuiSystemFontLanguage2 : public bCObjectBase
{
    TS_DECLARE_PROPERTYOBJECT(eCGuiSystemFontLanguage2, bCObjectBase)

public:
    eCGuiSystemFontLanguage2();
    eCGuiSystemFontLanguage2(bCString const & a_strFaceName, bCString const & a_strLanguage);
    eCGuiSystemFontLanguage2(eCGuiSystemFontLanguage2 const & a_Source);
    eCGuiSystemFontLanguage2 & operator=(eCGuiSystemFontLanguage2 const & a_Source);
    ~eCGuiSystemFontLanguage2() override;

    bool operator==(eCGuiSystemFontLanguage2 const & a_Other) const;

    bCString const & GetFaceName() const { return m_strFaceName; }
    bCString const & GetLanguage() const { return m_strLanguage; }
    void             SetFaceName(bCString const & a_strName) { m_strFaceName = a_strName; }
    void             SetLanguage(bCString const & a_strLanguage) { m_strLanguage = a_strLanguage; }
    // Whether the language occurs in Language (ASCII case ignored); never
    // for an empty language.
    bool AppliesTo(bCString const & a_strLanguage) const;

private:
    bCString m_strFaceName;
    bCString m_strLanguage;
};

TS_DECLARE_PROPERTY_CLASS_TYPENAME(eCGuiSystemFontLanguage2)

class ENGINE_EXPORT eCGuiSystemFont2 : public eCGuiFont2
{
    TS_DECLARE_PROPERTYOBJECT(eCGuiSystemFont2, eCGuiFont2)

public:
    typedef eCGuiSystemFontDesc2::eTInt eTInt;

    // The format bits the engine font sees, and the keep-transform bit.
    static constexpr TSU32 ms_u32FormatMask    = 0x77F;
    static constexpr TSU32 ms_u32KeepTransform = 0x10000000;

    // The numeric fields as they are, the face widened and cut to 31
    // characters, terminated.
    static void ConvertLogFont(LOGFONTA const & a_Font, LOGFONTW & a_Out);

public:
    eCGuiSystemFont2();
    explicit eCGuiSystemFont2(eCGuiFontCache2 * a_pCache);
    eCGuiSystemFont2(eCGuiSystemFont2 const & a_Source);
    eCGuiSystemFont2 & operator=(eCGuiSystemFont2 const & a_Source);
    ~eCGuiSystemFont2() override;

    bEResult PostInitializeProperties() override;

public:
    // The descriptor's fields; each setter drops the live font.
    bCString GetFaceName() const { return m_Desc.GetFaceName(); }
    eTInt    GetHeight() const { return m_Desc.GetHeight(); }
    eTInt    GetWidth() const { return m_Desc.GetWidth(); }
    eTInt    GetWeight() const { return m_Desc.GetWeight(); }
    eTInt    GetEscapement() const { return m_Desc.GetEscapement(); }
    eTInt    GetOrientation() const { return m_Desc.GetOrientation(); }
    bool     GetItalic() const { return m_Desc.GetItalic(); }
    bool     GetUnderline() const { return m_Desc.GetUnderline(); }
    bool     GetStrikeOut() const { return m_Desc.GetStrikeOut(); }
    TSU8     GetCharSet() const { return m_Desc.GetCharSet(); }
    TSU8     GetOutPrecision() const { return m_Desc.GetOutPrecision(); }
    TSU8     GetClipPrecision() const { return m_Desc.GetClipPrecision(); }
    TSU8     GetQuality() const { return m_Desc.GetQuality(); }
    TSU8     GetPitchAndFamily() const { return m_Desc.GetPitchAndFamily(); }
    void     SetFaceName(bCString const & a_strValue);
    void     SetHeight(eTInt const & a_iValue);
    void     SetWidth(eTInt const & a_iValue);
    void     SetWeight(eTInt const & a_iValue);
    void     SetEscapement(eTInt const & a_iValue);
    void     SetOrientation(eTInt const & a_iValue);
    void     SetItalic(bool const & a_bValue);
    void     SetUnderline(bool const & a_bValue);
    void     SetStrikeOut(bool const & a_bValue);
    void     SetCharSet(TSU8 const & a_u8Value);
    void     SetOutPrecision(TSU8 const & a_u8Value);
    void     SetClipPrecision(TSU8 const & a_u8Value);
    void     SetQuality(TSU8 const & a_u8Value);
    void     SetPitchAndFamily(TSU8 const & a_u8Value);

    bTObjArray<eCGuiSystemFontLanguage2> const & GetLanguages() const { return m_arrLanguages; }
    bTObjArray<eCGuiSystemFontLanguage2> &       AccessLanguages() { return m_arrLanguages; }
    void            SetLanguages(bTObjArray<eCGuiSystemFontLanguage2> const & a_arrLanguages);
    bool            GetShadow() const { return m_bShadow; }
    bool &          AccessShadow() { return m_bShadow; }
    void            SetShadow(bool const & a_bShadow);
    bCPoint const & GetShadowOffset() const { return m_ptShadowOffset; }
    bCPoint &       AccessShadowOffset() { return m_ptShadowOffset; }
    void            SetShadowOffset(bCPoint const & a_Offset);

    eCGuiSystemFontDesc2 const & GetDescriptor() const { return m_Desc; }
    bool                         GetFontInfoA(tagLOGFONTA & a_Font) const { return m_Desc.GetFontInfoA(a_Font); }
    bool                         GetFontInfoW(tagLOGFONTW & a_Font) const { return m_Desc.GetFontInfoW(a_Font); }
    bool                         Matches(tagLOGFONTW const & a_Font) const { return m_Desc.Matches(a_Font); }

    // Takes the structure, drops the live font and builds one from it;
    // false (and no live font) when that fails.
    bool CreateFontW(tagLOGFONTW const & a_Font);
    bool CreateFontA(tagLOGFONTA const & a_Font);

    // The live font, or null.
    eCFont * GetLiveFont() const { return m_pFont; }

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

    // The base's tag check, then the live font (when the GUI module has a
    // device; else on first use).
    TSBool OnDeserialize(bCXMLParserNode * a_pNode) override;
    TSBool OnRead(bCIStream & a_Stream) override;

    // The live font, built with the language rule when there is none.
    bool EnsureFont();

protected:
    static eCFont * SpawnFontW(tagLOGFONTW const & a_Font);
    static eCFont * SpawnFontA(tagLOGFONTA const & a_Font);
    void            DeleteFont();
    virtual void    OnLogFontChange();
    void            BuildLoadedFont();

private:
    eCGuiSystemFontDesc2                 m_Desc;
    bTObjArray<eCGuiSystemFontLanguage2> m_arrLanguages;
    bool                                 m_bShadow        = false;
    bCPoint                              m_ptShadowOffset = bCPoint(1, 1);
    eCFont *                             m_pFont          = nullptr;
};

#endif
