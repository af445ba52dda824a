/*
 * Keeps a system font as a descriptor (m_Desc) with language and shadow settings, and builds the
 * engine font m_pFont from them on first use or after loading. A descriptor setter changes m_Desc
 * and drops m_pFont; the next draw or measure call goes through EnsureFont, which copies the
 * descriptor, lets a matching language entry replace the face and stores the new font. The narrow
 * text calls widen their text and hand it to the wide ones. m_pFont belongs to this object alone,
 * is null while no font is live, and is not shared when the object is copied. Analyze, unlike
 * drawing and measuring, works only with a font that is already live.
 */
#include "engine/components/gui/resources/font/ts_guisystemfont2.h"

#include <cstring>

#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gui/ts_font.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "engine/components/gui/ts_sprite.h"
#include "engine/io/physical/ts_locadmin2.h"
#include "platform/uniscribe/ts_uniscribe.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCGuiSystemFontLanguage2, bCObjectBase)
{
    TS_PROPERTY_MEMBER(eCGuiSystemFontLanguage2, m_strFaceName, "FaceName", "", "", bEPropertyType_Category, 0);
    TS_PROPERTY_MEMBER(eCGuiSystemFontLanguage2, m_strLanguage, "Language", "", "", bEPropertyType_Category, 0);
}

// The descriptor entries go through the getters and setters, so a property edit also drops the
// live font. Their names and order match the list in eCGuiSystemFontDesc2. The last three entries
// name the members directly and run no setter of this class.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCGuiSystemFont2, eCGuiFont2)
{
    typedef eCGuiSystemFont2 S;
    bEPropertyType const     Kind = bEPropertyType_Default;
    TS_PROPERTY_FUNC(S, GetFaceName, SetFaceName, "FaceName", "Face", "The name of the font face (i.e. Kalder Sans)",
                     Kind, 0);
    TS_PROPERTY_FUNC(S, GetHeight, SetHeight, "Height", "Face", "", Kind, 0);
    TS_PROPERTY_FUNC(S, GetWidth, SetWidth, "Width", "Face", "", Kind, 0);
    TS_PROPERTY_FUNC(S, GetWeight, SetWeight, "Weight", "Face", "", Kind, 0);
    TS_PROPERTY_FUNC(S, GetEscapement, SetEscapement, "Escapement", "Extended", "", Kind, 0);
    TS_PROPERTY_FUNC(S, GetOrientation, SetOrientation, "Orientation", "Extended", "", Kind, 0);
    TS_PROPERTY_FUNC(S, GetItalic, SetItalic, "Italic", "Style", "", Kind, 0);
    TS_PROPERTY_FUNC(S, GetUnderline, SetUnderline, "Underline", "Style", "", Kind, 0);
    TS_PROPERTY_FUNC(S, GetStrikeOut, SetStrikeOut, "StrikeOut", "Style", "", Kind, 0);
    TS_PROPERTY_FUNC(S, GetCharSet, SetCharSet, "CharSet", "Extended", "", Kind, 0);
    TS_PROPERTY_FUNC(S, GetOutPrecision, SetOutPrecision, "OutPrecision", "Extended", "", Kind, 0);
    TS_PROPERTY_FUNC(S, GetClipPrecision, SetClipPrecision, "ClipPrecision", "Extended", "", Kind, 0);
    TS_PROPERTY_FUNC(S, GetQuality, SetQuality, "Quality", "Extended", "", Kind, 0);
    TS_PROPERTY_FUNC(S, GetPitchAndFamily, SetPitchAndFamily, "PitchAndFamily", "Extended", "", Kind, 0);
    TS_PROPERTY_MEMBER(S, m_arrLanguages, "Languages", "", "", bEPropertyType_Category, 0);
    TS_PROPERTY_MEMBER(S, m_bShadow, "Shadow", "", "", bEPropertyType_Category, 0);
    TS_PROPERTY_MEMBER(S, m_ptShadowOffset, "ShadowOffset", "", "", bEPropertyType_Category, 0);
}

// --- eCGuiSystemFontLanguage2 ------------------------------------------------------------------

eCGuiSystemFontLanguage2::eCGuiSystemFontLanguage2() = default;

eCGuiSystemFontLanguage2::eCGuiSystemFontLanguage2(bCString const & a_strFaceName, bCString const & a_strLanguage)
    : m_strFaceName(a_strFaceName), m_strLanguage(a_strLanguage)
{
}

eCGuiSystemFontLanguage2::eCGuiSystemFontLanguage2(eCGuiSystemFontLanguage2 const & a_Source)
    : bCObjectBase(a_Source), m_strFaceName(a_Source.m_strFaceName), m_strLanguage(a_Source.m_strLanguage)
{
}

eCGuiSystemFontLanguage2 & eCGuiSystemFontLanguage2::operator=(eCGuiSystemFontLanguage2 const & a_Source)
{
    if (this != &a_Source)
    {
        bCObjectBase::operator=(a_Source);
        m_strFaceName = a_Source.m_strFaceName;
        m_strLanguage = a_Source.m_strLanguage;
    }
    return *this;
}

eCGuiSystemFontLanguage2::~eCGuiSystemFontLanguage2() = default;

bool eCGuiSystemFontLanguage2::operator==(eCGuiSystemFontLanguage2 const & a_Other) const
{
    return m_strFaceName == a_Other.m_strFaceName && m_strLanguage == a_Other.m_strLanguage;
}

// The search runs one way: the given language is looked for inside this entry's text, and a hit at
// any position counts. With m_strLanguage "English, French" the language "french" is found at
// index 9, so the entry applies; part of a word is enough too.
bool eCGuiSystemFontLanguage2::AppliesTo(bCString const & a_strLanguage) const
{
    // The empty text occurs in every text: it would pick the first entry.
    if (a_strLanguage.IsEmpty())
        return false;
    return m_strLanguage.FindNoCase(a_strLanguage.GetText(), 0) >= 0;
}

// --- eCGuiSystemFont2 --------------------------------------------------------------------------

void eCGuiSystemFont2::ConvertLogFont(LOGFONTA const & a_Font, LOGFONTW & a_Out)
{
    // Clearing the whole structure first gives the face its terminator and a zero tail, because
    // the loop below copies at most LF_FACESIZE - 1 characters and writes no terminator itself.
    std::memset(&a_Out, 0, sizeof(a_Out));
    a_Out.lfHeight         = a_Font.lfHeight;
    a_Out.lfWidth          = a_Font.lfWidth;
    a_Out.lfEscapement     = a_Font.lfEscapement;
    a_Out.lfOrientation    = a_Font.lfOrientation;
    a_Out.lfWeight         = a_Font.lfWeight;
    a_Out.lfItalic         = a_Font.lfItalic;
    a_Out.lfUnderline      = a_Font.lfUnderline;
    a_Out.lfStrikeOut      = a_Font.lfStrikeOut;
    a_Out.lfCharSet        = a_Font.lfCharSet;
    a_Out.lfOutPrecision   = a_Font.lfOutPrecision;
    a_Out.lfClipPrecision  = a_Font.lfClipPrecision;
    a_Out.lfQuality        = a_Font.lfQuality;
    a_Out.lfPitchAndFamily = a_Font.lfPitchAndFamily;
    // The step through unsigned char keeps characters above 0x7F from being sign-extended: the
    // byte 0xE9 becomes 0x00E9, where a signed char would give 0xFFE9.
    for (TSI32 i = 0; i < LF_FACESIZE - 1 && a_Font.lfFaceName[i]; ++i)
        a_Out.lfFaceName[i] = static_cast<TSWChar>(static_cast<unsigned char>(a_Font.lfFaceName[i]));
}

eCGuiSystemFont2::eCGuiSystemFont2() : eCGuiSystemFont2(nullptr) {}

// No engine font is made here. m_pFont starts as null through its member initialiser, so
// constructing a font object needs no device.
eCGuiSystemFont2::eCGuiSystemFont2(eCGuiFontCache2 * a_pCache) : eCGuiFont2(a_pCache) {}

// The live font is deliberately absent from the list: m_pFont starts as null in the copy, which
// builds its own font on first use. Copying the pointer would make both destructors delete the
// same eCFont.
eCGuiSystemFont2::eCGuiSystemFont2(eCGuiSystemFont2 const & a_Source)
    : eCGuiFont2(a_Source), m_Desc(a_Source.m_Desc), m_arrLanguages(a_Source.m_arrLanguages),
      m_bShadow(a_Source.m_bShadow), m_ptShadowOffset(a_Source.m_ptShadowOffset)
{
}

eCGuiSystemFont2 & eCGuiSystemFont2::operator=(eCGuiSystemFont2 const & a_Source)
{
    if (this != &a_Source)
    {
        eCGuiFont2::operator=(a_Source);
        m_Desc           = a_Source.m_Desc;
        m_arrLanguages   = a_Source.m_arrLanguages;
        m_bShadow        = a_Source.m_bShadow;
        m_ptShadowOffset = a_Source.m_ptShadowOffset;
        // The old live font was built from the descriptor just overwritten. The source's font is
        // not taken over, since each object deletes its own.
        DeleteFont();
    }
    return *this;
}

eCGuiSystemFont2::~eCGuiSystemFont2()
{
    DeleteFont();
}

// Resets the descriptor and the shadow settings to their defaults. The descriptor is reset
// directly, without the setters of this class, so the live font has to be dropped here by hand.
bEResult eCGuiSystemFont2::PostInitializeProperties()
{
    m_Desc.PostInitializeProperties();
    m_bShadow        = false;
    m_ptShadowOffset = bCPoint(1, 1);
    DeleteFont();
    return eCGuiFont2::PostInitializeProperties();
}

// Generates one setter for each descriptor field. The value is stored before OnLogFontChange runs,
// so an override of that hook already sees the new descriptor. Nothing is compared first: setting
// the same value again drops the live font as well.
#define TS_SYSTEMFONT_SETTER(NAME, TYPE)                                                                               \
    void eCGuiSystemFont2::Set##NAME(TYPE const & a_Value)                                                             \
    {                                                                                                                  \
        m_Desc.Set##NAME(a_Value);                                                                                     \
        OnLogFontChange();                                                                                             \
    }
TS_SYSTEMFONT_SETTER(FaceName, bCString)
TS_SYSTEMFONT_SETTER(Height, eTInt)
TS_SYSTEMFONT_SETTER(Width, eTInt)
TS_SYSTEMFONT_SETTER(Weight, eTInt)
TS_SYSTEMFONT_SETTER(Escapement, eTInt)
TS_SYSTEMFONT_SETTER(Orientation, eTInt)
TS_SYSTEMFONT_SETTER(Italic, bool)
TS_SYSTEMFONT_SETTER(Underline, bool)
TS_SYSTEMFONT_SETTER(StrikeOut, bool)
TS_SYSTEMFONT_SETTER(CharSet, TSU8)
TS_SYSTEMFONT_SETTER(OutPrecision, TSU8)
TS_SYSTEMFONT_SETTER(ClipPrecision, TSU8)
TS_SYSTEMFONT_SETTER(Quality, TSU8)
TS_SYSTEMFONT_SETTER(PitchAndFamily, TSU8)
#undef TS_SYSTEMFONT_SETTER

void eCGuiSystemFont2::SetLanguages(bTObjArray<eCGuiSystemFontLanguage2> const & a_arrLanguages)
{
    NotifyPropertyValueChangedEnterEx("Languages", TSFalse);
    // GetLanguages and AccessLanguages hand out the member itself, so a caller can pass this very
    // array back. The copy is skipped then, but the enter and exit notifications still come as a
    // pair.
    if (&a_arrLanguages != &m_arrLanguages)
        m_arrLanguages = a_arrLanguages;
    NotifyPropertyValueChangedExitEx("Languages", TSFalse);
}

// The shadow is applied while drawing and is no part of the engine font, so the live font can
// stay. The same holds for the shadow offset.
void eCGuiSystemFont2::SetShadow(bool const & a_bShadow)
{
    NotifyPropertyValueChangedEnterEx("Shadow", TSFalse);
    m_bShadow = a_bShadow;
    NotifyPropertyValueChangedExitEx("Shadow", TSFalse);
}

void eCGuiSystemFont2::SetShadowOffset(bCPoint const & a_Offset)
{
    NotifyPropertyValueChangedEnterEx("ShadowOffset", TSFalse);
    m_ptShadowOffset = a_Offset;
    NotifyPropertyValueChangedExitEx("ShadowOffset", TSFalse);
}

// Returns a new engine font that the caller owns, or null. A font whose Create fails is deleted
// here, so no half-made object gets out.
eCFont * eCGuiSystemFont2::SpawnFontW(tagLOGFONTW const & a_Font)
{
    eCFont * pFont = new eCFont;
    if (!pFont->Create(a_Font))
    {
        delete pFont;
        return nullptr;
    }
    return pFont;
}

eCFont * eCGuiSystemFont2::SpawnFontA(tagLOGFONTA const & a_Font)
{
    tagLOGFONTW Wide;
    ConvertLogFont(a_Font, Wide);
    return SpawnFontW(Wide);
}

// Can be called with no live font, since deleting null does nothing. The pointer must be cleared
// afterwards: EnsureFont takes any non-null m_pFont as usable, and a second call would delete it
// again.
void eCGuiSystemFont2::DeleteFont()
{
    delete m_pFont;
    m_pFont = nullptr;
}

// Virtual hook run by the descriptor setters after the new value is stored. The font is only
// dropped, not rebuilt, so setting several fields in a row costs one rebuild at the next use.
void eCGuiSystemFont2::OnLogFontChange()
{
    DeleteFont();
}

// Stores the given values in the descriptor before trying to build the font. When building fails,
// the descriptor therefore keeps the new values, and a later EnsureFont tries again from them,
// this time with the language entries applied.
bool eCGuiSystemFont2::CreateFontW(tagLOGFONTW const & a_Font)
{
    tagLOGFONTW Font;
    std::memcpy(&Font, &a_Font, sizeof(Font));
    // The descriptor keeps the face as the setter stores it (31 units, the
    // rest of the field zero), so that Matches finds the font again.
    Font.lfFaceName[LF_FACESIZE - 1] = 0;
    bCString const strFace(Font.lfFaceName);
    // The fields go straight to m_Desc rather than through the setters of this class, so
    // OnLogFontChange is not run for each one; the single DeleteFont below does that work. Flags
    // are reduced to true or false on the way, so an lfItalic of 255 is stored as 1.
    m_Desc.SetHeight(Font.lfHeight);
    m_Desc.SetWidth(Font.lfWidth);
    m_Desc.SetEscapement(Font.lfEscapement);
    m_Desc.SetOrientation(Font.lfOrientation);
    m_Desc.SetWeight(Font.lfWeight);
    m_Desc.SetItalic(Font.lfItalic != 0);
    m_Desc.SetUnderline(Font.lfUnderline != 0);
    m_Desc.SetStrikeOut(Font.lfStrikeOut != 0);
    m_Desc.SetCharSet(Font.lfCharSet);
    m_Desc.SetOutPrecision(Font.lfOutPrecision);
    m_Desc.SetClipPrecision(Font.lfClipPrecision);
    m_Desc.SetQuality(Font.lfQuality);
    m_Desc.SetPitchAndFamily(Font.lfPitchAndFamily);
    m_Desc.SetFaceName(strFace);
    DeleteFont();
    m_pFont = SpawnFontW(a_Font);
    return m_pFont != nullptr;
}

bool eCGuiSystemFont2::CreateFontA(tagLOGFONTA const & a_Font)
{
    tagLOGFONTW Wide;
    ConvertLogFont(a_Font, Wide);
    return CreateFontW(Wide);
}

// Every call that needs a font and may build one comes through here. A failed build leaves m_pFont
// null, so the next call tries again instead of remembering the failure.
bool eCGuiSystemFont2::EnsureFont()
{
    if (m_pFont)
        return true;
    bCString const & strLanguage = eCLocAdmin2::GetInstance().GetTextLanguage();
    tagLOGFONTW      Font;
    // Works on a copy, so a face substituted below reaches the engine font but not the descriptor
    // or the FaceName property.
    m_Desc.GetFontInfoW(Font);
    for (TSI32 i = 0; i < m_arrLanguages.GetCount(); ++i)
    {
        eCGuiSystemFontLanguage2 const & Entry = m_arrLanguages[i];
        if (!Entry.AppliesTo(strLanguage))
            continue;
        // A temporary descriptor turns the entry's name into a face field by the same rules as
        // SetFaceName: widened, cut to length and filled with zeros. Only the face is then taken
        // from it; height, weight and the other fields stay those of this font.
        eCGuiSystemFontDesc2 Face;
        Face.SetFaceName(Entry.GetFaceName());
        tagLOGFONTW FaceFont;
        Face.GetFontInfoW(FaceFont);
        std::memcpy(Font.lfFaceName, FaceFont.lfFaceName, sizeof(Font.lfFaceName));
        // The order of the entries matters: the first match wins and later ones are not looked at.
        break;
    }
    m_pFont = SpawnFontW(Font);
    return m_pFont != nullptr;
}

bool eCGuiSystemFont2::DrawTextA(eCSprite * a_pSprite, char const * a_pcText, TSI32 a_iLength, tagRECT * a_pRect,
                                 TSU32 a_u32Format, TSU32 a_u32Colour, TSU32 a_u32AltColour,
                                 eFGuiTextTagCallback a_pfnTag, void * a_pContext)
{
    bCUnicodeString const strText(a_pcText ? a_pcText : "");
    TSI32                 iLength = a_iLength;
    // Limits the length to the characters before the terminator, so the wide call is not told to
    // read past the converted text: "Hi" with length 10 is passed on as 2. A negative length is
    // passed on unchanged, and a null text stays null instead of becoming an empty one.
    if (a_pcText && iLength >= 0)
    {
        TSI32 iEnd = 0;
        while (iEnd < iLength && a_pcText[iEnd])
            ++iEnd;
        iLength = iEnd;
    }
    return static_cast<eIGuiFont2 *>(this)->DrawTextW(a_pSprite, a_pcText ? strText.GetText() : nullptr, iLength,
                                                      a_pRect, a_u32Format, a_u32Colour, a_u32AltColour, a_pfnTag,
                                                      a_pContext);
}

bool eCGuiSystemFont2::DrawTextW(eCSprite * a_pSprite, TSWChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect,
                                 TSU32 a_u32Format, TSU32 a_u32Colour, TSU32 a_u32AltColour,
                                 eFGuiTextTagCallback a_pfnTag, void * a_pContext)
{
    if (!a_pSprite || !EnsureFont())
        return false;
    // The keep-transform bit has to be tested on the caller's format, because the mask below
    // removes it: 0x10000000 & 0x77F is 0.
    if (!(a_u32Format & ms_u32KeepTransform))
        a_pSprite->SetTransform(nullptr);
    TSU32 const u32Format = a_u32Format & ms_u32FormatMask;
    if (m_bShadow && a_pRect)
    {
        // The shadow pass gets its own rectangle, so whatever the engine font does to it cannot
        // reach the caller's. With an offset of (1, 1), left 10 and top 20 become 11 and 21, and
        // the size stays the same.
        tagRECT Shadow = *a_pRect;
        Shadow.left += m_ptShadowOffset.GetX();
        Shadow.right += m_ptShadowOffset.GetX();
        Shadow.top += m_ptShadowOffset.GetY();
        Shadow.bottom += m_ptShadowOffset.GetY();
        // Keeping only the top byte makes the shadow black with the text's own opacity: 0x80FF8040
        // becomes 0x80000000. The tag callback and its context are given to this pass and to the
        // text pass, so a callback must cope with both.
        if (m_pFont->DrawTextW(a_pSprite, a_pText, a_iLength, &Shadow, u32Format, a_u32Colour & 0xFF000000u,
                               a_u32AltColour & 0xFF000000u, a_pfnTag, a_pContext) == 0)
            return false;
    }
    return m_pFont->DrawTextW(a_pSprite, a_pText, a_iLength, a_pRect, u32Format, a_u32Colour, a_u32AltColour, a_pfnTag,
                              a_pContext) != 0;
}

bool eCGuiSystemFont2::CalcTextRectA(char const * a_pcText, TSI32 a_iLength, tagRECT * a_pRect, TSU32 a_u32Format,
                                     TSI32 & a_iOut, eFGuiTextTagCallback a_pfnTag, void * a_pContext)
{
    bCUnicodeString const strText(a_pcText ? a_pcText : "");
    TSI32                 iLength = a_iLength;
    if (a_pcText && iLength >= 0)
    {
        TSI32 iEnd = 0;
        while (iEnd < iLength && a_pcText[iEnd])
            ++iEnd;
        iLength = iEnd;
    }
    return static_cast<eIGuiFont2 *>(this)->CalcTextRectW(a_pcText ? strText.GetText() : nullptr, iLength, a_pRect,
                                                          a_u32Format, a_iOut, a_pfnTag, a_pContext);
}

// Measures with the same format mask as drawing. The shadow offset is not added to the result, and
// a_iOut is left untouched when no font can be built.
bool eCGuiSystemFont2::CalcTextRectW(TSWChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect, TSU32 a_u32Format,
                                     TSI32 & a_iOut, eFGuiTextTagCallback a_pfnTag, void * a_pContext)
{
    if (!EnsureFont())
        return false;
    a_iOut = m_pFont->CalcTextRectW(a_pText, a_iLength, a_pRect, a_u32Format & ms_u32FormatMask, a_pfnTag, a_pContext);
    return true;
}

bool eCGuiSystemFont2::CalcFontHeight(TSI32 & a_iOut, TSU32 a_u32Format)
{
    if (!EnsureFont())
        return false;
    a_iOut = m_pFont->CalcFontHeight(a_u32Format);
    return true;
}

bool eCGuiSystemFont2::CalcCharWidth(TSI32 & a_iOut, TSU32 a_u32Character)
{
    if (!EnsureFont())
        return false;
    a_iOut = m_pFont->CalcCharWidth(a_u32Character);
    return true;
}

// Does not build a font: without a live one, or without its device context, it returns false.
// a_pAnalysis is written only on success, so on false the caller has nothing to give back.
bool eCGuiSystemFont2::Analyze(TSWChar const * a_pText, void *& a_pAnalysis)
{
    if (!m_pFont || !m_pFont->GetDC() || !a_pText)
        return false;
    SCRIPT_CONTROL Control{};
    SCRIPT_STATE   State{};
    // With a null first argument Uniscribe applies the digit substitution of the user's locale,
    // filling the control and state that the analysis below reads.
    ScriptApplyDigitSubstitution(nullptr, &Control, &State);
    TSI32 iLength = 0;
    while (a_pText[iLength])
        ++iLength;
    SCRIPT_STRING_ANALYSIS Analysis = nullptr;
    // The terminator is counted in, so even an empty text passes a length of 1; Uniscribe rejects
    // a length of 0. The glyph buffer is sized from the text without it: 10 characters give 10 * 3
    // / 2 + 16 = 31 glyphs. The -1 marks the text as Unicode.
    HRESULT const hResult = ScriptStringAnalyse(m_pFont->GetDC(), a_pText, iLength + 1, (iLength * 3) / 2 + 16, -1,
                                                0x10C0, 0, &Control, &State, nullptr, nullptr, nullptr, &Analysis);
    if (hResult < 0 || !Analysis)
        return false;
    a_pAnalysis = Analysis;
    return true;
}

// The font is built only after the base has read the properties, since it depends on the
// descriptor and the language entries. When the base fails, nothing is built.
TSBool eCGuiSystemFont2::OnDeserialize(bCXMLParserNode * a_pNode)
{
    if (!eCGuiFont2::OnDeserialize(a_pNode))
        return TSFalse;
    BuildLoadedFont();
    return TSTrue;
}

TSBool eCGuiSystemFont2::OnRead(bCIStream & a_Stream)
{
    if (!eCGuiFont2::OnRead(a_Stream))
        return TSFalse;
    BuildLoadedFont();
    return TSTrue;
}

void eCGuiSystemFont2::BuildLoadedFont()
{
    // Glyphs are made for a GUI that draws: a tool or a test that reads
    // font documents without the GUI device gets its live font on first use.
    DeleteFont();
    // The result is not checked: a font that cannot be built now does not fail the load, and the
    // next use tries again.
    if (eCGuiModule2::GetDevice())
        EnsureFont();
}
