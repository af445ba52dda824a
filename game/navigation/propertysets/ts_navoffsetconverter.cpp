/*
 * Turns single poses and directions into property text and back. Both parsers work on local values
 * and assign the target only after the whole text has passed, so refused text changes nothing. A
 * pose is written in the number order in which it is parsed, so the two methods must change
 * together.
 */
#include "game/navigation/propertysets/ts_navoffsetconverter.h"

#include <cstdint>

#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"

void gCNavPoseConverter::ValueToText(bCMotion const & a_Value, bCString & a_strText)
{
    bCVector const &     vecPosition  = a_Value.GetPosition();
    bCQuaternion const & quatRotation = a_Value.GetRotation();
    TSF32 const arrValues[7] = {vecPosition.GetX(),  vecPosition.GetY(),  vecPosition.GetZ(), quatRotation.GetX(),
                                quatRotation.GetY(), quatRotation.GetZ(), quatRotation.GetW()};
    a_strText.Clear();
    for (TSI32 i = 0; i < 7; ++i)
    {
        // The separator goes before each number but the first, so none trails the last, which the
        // parser would refuse.
        if (i > 0)
            a_strText += "; ";
        a_strText += bCPropertyTypeConverterText::FormatFloat(static_cast<TSF64>(arrValues[i]));
    }
}

TSBool gCNavPoseConverter::TextToValue(bCString const & a_strText, bCMotion & a_Value)
{
    TSF32              arrValues[7] = {};
    char const *       pcWord       = a_strText.GetText();
    char const * const pcEnd        = pcWord + a_strText.GetLength();
    for (TSI32 i = 0; i < 7; ++i)
    {
        TSF64        dValue = 0.0;
        char const * pcStop = nullptr;
        if (!pcWord || !bCPropertyTypeConverterText::ScanFloat(pcWord, pcEnd, dValue, &pcStop))
            return TSFalse;
        // Blanks after a number are skipped before the separator test, so "1 ; 2" passes and so do
        // blanks at the very end.
        while (pcStop < pcEnd && (*pcStop == ' ' || *pcStop == '\t'))
            ++pcStop;
        // Six separators between the seven numbers, nothing after the last.
        if (i < 6 ? (pcStop >= pcEnd || *pcStop != ';') : pcStop != pcEnd)
            return TSFalse;
        arrValues[i] = static_cast<TSF32>(dValue);
        // Steps over the semicolon; the blank that ValueToText puts behind it is left to
        // ScanFloat.
        pcWord       = pcStop + 1;
    }
    a_Value.AccessPosition() = bCVector(arrValues[0], arrValues[1], arrValues[2]);
    a_Value.AccessRotation() = bCQuaternion(arrValues[3], arrValues[4], arrValues[5], arrValues[6]);
    return TSTrue;
}

void gCNavDirectionConverter::ValueToText(gEDirection const & a_Value, bCString & a_strText)
{
    a_strText = bCPropertyTypeConverterText::FormatInteger(static_cast<TSI64>(a_Value));
}

TSBool gCNavDirectionConverter::TextToValue(bCString const & a_strText, gEDirection & a_Value)
{
    TSI64 i64Value = 0;
    // Only the 32-bit range is asked for; whether the number is a named direction is not checked.
    if (!bCPropertyTypeConverterText::ScanInteger(a_strText, INT32_MIN, INT32_MAX, i64Value))
        return TSFalse;
    a_Value = static_cast<gEDirection>(i64Value);
    return TSTrue;
}
