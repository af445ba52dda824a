/*
 * Holds a font description as one LOGFONTW record, which the setters change field by field and
 * which is copied and compared as a block of bytes. Equality therefore depends on how fields are
 * written: flags are stored as 0 or 1, and the face field is cleared before each new name. The
 * narrow and wide getters produce a complete structure from the same record, with the face
 * converted for the narrow one.
 */
#include "engine/components/gui/resources/font/ts_guisystemfontdesc2.h"

#include <cstddef>
#include <cstring>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCGuiSystemFontDesc2, bCObjectBase)
{
    typedef eCGuiSystemFontDesc2 D;
    bEPropertyType const         Kind = bEPropertyType_Default;
    TS_PROPERTY_FUNC(D, GetFaceName, SetFaceName, "FaceName", "Face", "The name of the font face (i.e. Kalder Sans)",
                     Kind, 0);
    TS_PROPERTY_FUNC(D, GetHeight, SetHeight, "Height", "Face", "", Kind, 0);
    TS_PROPERTY_FUNC(D, GetWidth, SetWidth, "Width", "Face", "", Kind, 0);
    TS_PROPERTY_FUNC(D, GetWeight, SetWeight, "Weight", "Face", "", Kind, 0);
    TS_PROPERTY_FUNC(D, GetEscapement, SetEscapement, "Escapement", "Extended", "", Kind, 0);
    TS_PROPERTY_FUNC(D, GetOrientation, SetOrientation, "Orientation", "Extended", "", Kind, 0);
    TS_PROPERTY_FUNC(D, GetItalic, SetItalic, "Italic", "Style", "", Kind, 0);
    TS_PROPERTY_FUNC(D, GetUnderline, SetUnderline, "Underline", "Style", "", Kind, 0);
    TS_PROPERTY_FUNC(D, GetStrikeOut, SetStrikeOut, "StrikeOut", "Style", "", Kind, 0);
    TS_PROPERTY_FUNC(D, GetCharSet, SetCharSet, "CharSet", "Extended", "", Kind, 0);
    TS_PROPERTY_FUNC(D, GetOutPrecision, SetOutPrecision, "OutPrecision", "Extended", "", Kind, 0);
    TS_PROPERTY_FUNC(D, GetClipPrecision, SetClipPrecision, "ClipPrecision", "Extended", "", Kind, 0);
    TS_PROPERTY_FUNC(D, GetQuality, SetQuality, "Quality", "Extended", "", Kind, 0);
    TS_PROPERTY_FUNC(D, GetPitchAndFamily, SetPitchAndFamily, "PitchAndFamily", "Extended", "", Kind, 0);
}

eCGuiSystemFontDesc2::eCGuiSystemFontDesc2()
{
    // As the class registry's binding leaves a new object; never undefined
    // bytes, since the record is compared whole.
    eCGuiSystemFontDesc2::PostInitializeProperties();
}

eCGuiSystemFontDesc2::eCGuiSystemFontDesc2(eCGuiSystemFontDesc2 const & a_Source) : bCObjectBase(a_Source)
{
    std::memcpy(&m_Font, &a_Source.m_Font, sizeof(m_Font));
}

eCGuiSystemFontDesc2 & eCGuiSystemFontDesc2::operator=(eCGuiSystemFontDesc2 const & a_Source)
{
    if (this != &a_Source)
    {
        bCObjectBase::operator=(a_Source);
        std::memcpy(&m_Font, &a_Source.m_Font, sizeof(m_Font));
    }
    return *this;
}

eCGuiSystemFontDesc2::~eCGuiSystemFontDesc2() = default;

bEResult eCGuiSystemFontDesc2::PostInitializeProperties()
{
    // Clearing comes first because it covers the whole record; the non-zero defaults are written
    // over it. Height and width stay 0, which leaves the size to the Windows font mapper, and the
    // face stays empty.
    std::memset(&m_Font, 0, sizeof(m_Font));
    m_Font.lfWeight       = 500;
    m_Font.lfCharSet      = 1;
    m_Font.lfOutPrecision = 4;
    m_Font.lfQuality      = 5;
    return bCObjectBase::PostInitializeProperties();
}

// The value is stored as it is, sign included. The sign matters to Windows, which reads a negative
// height as character height and a positive one as cell height.
void eCGuiSystemFontDesc2::SetHeight(eTInt const & a_iValue)
{
    m_Font.lfHeight = a_iValue;
}

void eCGuiSystemFontDesc2::SetWidth(eTInt const & a_iValue)
{
    m_Font.lfWidth = a_iValue;
}

void eCGuiSystemFontDesc2::SetEscapement(eTInt const & a_iValue)
{
    m_Font.lfEscapement = a_iValue;
}

void eCGuiSystemFontDesc2::SetOrientation(eTInt const & a_iValue)
{
    m_Font.lfOrientation = a_iValue;
}

void eCGuiSystemFontDesc2::SetWeight(eTInt const & a_iValue)
{
    m_Font.lfWeight = a_iValue;
}

// Stores exactly 1 or 0, as the other two flag setters do, so that records with the same setting
// hold the same byte when they are compared.
void eCGuiSystemFontDesc2::SetItalic(bool const & a_bValue)
{
    m_Font.lfItalic = a_bValue ? 1 : 0;
}

void eCGuiSystemFontDesc2::SetUnderline(bool const & a_bValue)
{
    m_Font.lfUnderline = a_bValue ? 1 : 0;
}

void eCGuiSystemFontDesc2::SetStrikeOut(bool const & a_bValue)
{
    m_Font.lfStrikeOut = a_bValue ? 1 : 0;
}

void eCGuiSystemFontDesc2::SetCharSet(TSU8 const & a_u8Value)
{
    m_Font.lfCharSet = a_u8Value;
}

void eCGuiSystemFontDesc2::SetOutPrecision(TSU8 const & a_u8Value)
{
    m_Font.lfOutPrecision = a_u8Value;
}

void eCGuiSystemFontDesc2::SetClipPrecision(TSU8 const & a_u8Value)
{
    m_Font.lfClipPrecision = a_u8Value;
}

void eCGuiSystemFontDesc2::SetQuality(TSU8 const & a_u8Value)
{
    m_Font.lfQuality = a_u8Value;
}

void eCGuiSystemFontDesc2::SetPitchAndFamily(TSU8 const & a_u8Value)
{
    m_Font.lfPitchAndFamily = a_u8Value;
}

// Narrows the face one unit at a time. A unit above 0xFF has no single-byte form here and becomes
// '?', so such a name does not survive being read and set again. The buffer starts as zeros and is
// one longer than the longest name, so the result is terminated.
bCString eCGuiSystemFontDesc2::GetFaceName() const
{
    char  acName[LF_FACESIZE] = {};
    TSI32 i                   = 0;
    for (; i < ms_iFaceNameUnits && m_Font.lfFaceName[i] != 0; ++i)
        acName[i] = m_Font.lfFaceName[i] <= 0xFF ? static_cast<char>(m_Font.lfFaceName[i]) : '?';
    return bCString(acName);
}

void eCGuiSystemFontDesc2::SetFaceName(bCString const & a_strName)
{
    // The whole field is written: no unit of a longer earlier name stays
    // behind the terminator.
    std::memset(m_Font.lfFaceName, 0, sizeof(m_Font.lfFaceName));
    char const * pcName = a_strName.GetText();
    // Stops at the terminator or after ms_iFaceNameUnits characters, which leaves the last unit
    // zero; a 40-character name is cut. Going through TSU8 turns the byte 0xE9 into 0x00E9, which
    // GetFaceName turns back into the same byte. A null text leaves the face empty.
    for (TSI32 i = 0; pcName && pcName[i] != 0 && i < ms_iFaceNameUnits; ++i)
        m_Font.lfFaceName[i] = static_cast<TSWChar>(static_cast<TSU8>(pcName[i]));
}

bool eCGuiSystemFontDesc2::GetFontInfoW(tagLOGFONTW & a_Font) const
{
    std::memcpy(&a_Font, &m_Font, sizeof(a_Font));
    return true;
}

bool eCGuiSystemFontDesc2::GetFontInfoA(tagLOGFONTA & a_Font) const
{
    // The copy below takes all numeric fields in one block, which is right only while both
    // structures place the face at the same offset.
    static_assert(offsetof(tagLOGFONTA, lfFaceName) == offsetof(tagLOGFONTW, lfFaceName), "one numeric head");
    std::memset(&a_Font, 0, sizeof(a_Font));
    std::memcpy(&a_Font, &m_Font, offsetof(tagLOGFONTA, lfFaceName));
    bCString const strFace = GetFaceName();
    // The terminator is not copied. It comes from the memset above, as GetFaceName returns at most
    // ms_iFaceNameUnits characters and so leaves the end of the field zero.
    std::memcpy(a_Font.lfFaceName, strFace.GetText(), static_cast<std::size_t>(strFace.GetLength()));
    return true;
}

// Compares every byte, including the face units behind the terminator. A structure with leftovers
// there does not match even if its name reads the same, and "arial" differs from "Arial". Callers
// should clear a structure before filling it in.
bool eCGuiSystemFontDesc2::Matches(tagLOGFONTW const & a_Font) const
{
    return std::memcmp(&m_Font, &a_Font, sizeof(m_Font)) == 0;
}

bool eCGuiSystemFontDesc2::operator==(eCGuiSystemFontDesc2 const & a_Other) const
{
    return Matches(a_Other.m_Font);
}
