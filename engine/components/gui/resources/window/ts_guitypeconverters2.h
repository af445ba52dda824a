#ifndef TS_GUITYPECONVERTERS2_H_INCLUDED
#define TS_GUITYPECONVERTERS2_H_INCLUDED

// The text forms of the GUI's name properties and of its text colours. A
// name converter does no look-up: the text is the name, and the property's
// setter resolves it. The editor tells the kinds apart by the converter
// type name and offers the matching resources; streams store the name as a
// plain string.
//
// A window text is written as its 8-bit form.
//
// A text colour reads and writes "red; green; blue; alpha", each 0 to 255.

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_color.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "engine_export.h"

TS_DECLARE_PROPERTY_CLASS_TYPENAME(bCByteAlphaColor)

class eCGuiNameTypeConverterBase
{
public:
    static void   ValueToText(bCString const & a_Value, bCString & a_strText) { a_strText = a_Value; }
    static TSBool TextToValue(bCString const & a_strText, bCString & a_Value)
    {
        a_Value = a_strText;
        return TSTrue;
    }
};

class eCGuiFontTypeConverter : public eCGuiNameTypeConverterBase
{
public:
    static char const * GetConverterTypeName() { return "eCGuiFontTypeConverter"; }
};

class eCGuiCursorTypeConverter : public eCGuiNameTypeConverterBase
{
public:
    static char const * GetConverterTypeName() { return "eCGuiCursorTypeConverter"; }
};

class eCGuiSoundTypeConverter : public eCGuiNameTypeConverterBase
{
public:
    static char const * GetConverterTypeName() { return "eCGuiSoundTypeConverter"; }
};

// A window text: the 8-bit form of the wide text.
class ENGINE_EXPORT eCGuiWindowTextConverter
{
public:
    static void   ValueToText(bCUnicodeString const & a_Value, bCString & a_strText);
    static TSBool TextToValue(bCString const & a_strText, bCUnicodeString & a_Value);
};

template <> class ENGINE_EXPORT bTPropertyTypeConverter<bCByteAlphaColor>
{
public:
    static constexpr bool ms_bHasTextForm = true;

    static void ValueToText(bCByteAlphaColor const & a_Value, bCString & a_strText);
    // Four fields between ";", each an integer from 0 to 255; otherwise
    // false and the value stays.
    static TSBool TextToValue(bCString const & a_strText, bCByteAlphaColor & a_Value);
};

#endif
