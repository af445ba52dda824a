#ifndef TS_GUISYSTEMFONTDESC2_H_INCLUDED
#define TS_GUISYSTEMFONTDESC2_H_INCLUDED

// A GDI font description as a reflective object: one LOGFONTW whose
// fourteen fields are designable accessor properties ("FaceName", "Height",
// "Width", "Weight", "Escapement", "Orientation", "Italic", "Underline",
// "StrikeOut", "CharSet", "OutPrecision", "ClipPrecision", "Quality",
// "PitchAndFamily"), so that the property editor edits it and the property
// system stores it. New descriptions hold weight 500, character set 1,
// output precision 4 and quality 5, everything else 0 or empty.
//
// The face name keeps at most 31 UTF-16 units; the rest of the field is
// zero, so that two descriptions of equal properties are equal byte for
// byte: Matches and == compare all 92 bytes of the record, which is how the
// font cache finds a font it has already made. No operation fails.

#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/propertysystem/types/ts_propertyint.h"
#include "engine_export.h"
#include "platform/wintypes/ts_wintypes.h"

class ENGINE_EXPORT eCGuiSystemFontDesc2 : public bCObjectBase
{
    TS_DECLARE_PROPERTYOBJECT(eCGuiSystemFontDesc2, bCObjectBase)

public:
    // The integer fields' property type (stored as "int").
    typedef bTPropertyInt<> eTInt;

    static constexpr TSI32 ms_iFaceNameUnits = LF_FACESIZE - 1;

    eCGuiSystemFontDesc2();
    eCGuiSystemFontDesc2(eCGuiSystemFontDesc2 const & a_Source);
    eCGuiSystemFontDesc2 & operator=(eCGuiSystemFontDesc2 const & a_Source);
    ~eCGuiSystemFontDesc2() override;

    bEResult PostInitializeProperties() override;

    eTInt GetHeight() const { return m_Font.lfHeight; }
    eTInt GetWidth() const { return m_Font.lfWidth; }
    eTInt GetEscapement() const { return m_Font.lfEscapement; }
    eTInt GetOrientation() const { return m_Font.lfOrientation; }
    eTInt GetWeight() const { return m_Font.lfWeight; }
    void  SetHeight(eTInt const & a_iValue);
    void  SetWidth(eTInt const & a_iValue);
    void  SetEscapement(eTInt const & a_iValue);
    void  SetOrientation(eTInt const & a_iValue);
    void  SetWeight(eTInt const & a_iValue);

    // Whether the byte is not 0; the setters store 1 or 0.
    bool GetItalic() const { return m_Font.lfItalic != 0; }
    bool GetUnderline() const { return m_Font.lfUnderline != 0; }
    bool GetStrikeOut() const { return m_Font.lfStrikeOut != 0; }
    void SetItalic(bool const & a_bValue);
    void SetUnderline(bool const & a_bValue);
    void SetStrikeOut(bool const & a_bValue);

    TSU8 GetCharSet() const { return m_Font.lfCharSet; }
    TSU8 GetOutPrecision() const { return m_Font.lfOutPrecision; }
    TSU8 GetClipPrecision() const { return m_Font.lfClipPrecision; }
    TSU8 GetQuality() const { return m_Font.lfQuality; }
    TSU8 GetPitchAndFamily() const { return m_Font.lfPitchAndFamily; }
    void SetCharSet(TSU8 const & a_u8Value);
    void SetOutPrecision(TSU8 const & a_u8Value);
    void SetClipPrecision(TSU8 const & a_u8Value);
    void SetQuality(TSU8 const & a_u8Value);
    void SetPitchAndFamily(TSU8 const & a_u8Value);

    // The field up to its terminator, as 8-bit text (Latin-1).
    bCString GetFaceName() const;
    // Widened byte for byte, cut to 31 units, the rest of the field zero.
    void SetFaceName(bCString const & a_strName);

    // The 92 bytes of the record.
    bool GetFontInfoW(tagLOGFONTW & a_Font) const;
    // The numeric fields as they are and the face name narrowed (units
    // above 0xFF become '?'), at most 31 characters and zero-filled.
    bool GetFontInfoA(tagLOGFONTA & a_Font) const;
    bool Matches(tagLOGFONTW const & a_Font) const;
    bool operator==(eCGuiSystemFontDesc2 const & a_Other) const;

private:
    tagLOGFONTW m_Font;
};

#endif
