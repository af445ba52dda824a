#include "game/combat/moves/ts_combatmoveconverters.h"

#include <cerrno>
#include <cstdlib>

#include "bedrock/math/ts_vector.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"

namespace
{
    constexpr char g_cDegreeSign = static_cast<char>(0xB0);

    // One integer as "%i" reads it: white space, an optional sign, then
    // decimal, 0x hexadecimal or 0 octal digits. False without digits or for
    // a number outside 32 bits.
    TSBool ScanIntegerAnyBase(bCString const & a_strText, TSI32 & a_iValue)
    {
        char const * pcText = a_strText.GetText();
        if (!pcText || !*pcText)
            return TSFalse;
        char * pcEnd         = nullptr;
        errno                = 0;
        TSI64 const i64Value = std::strtoll(pcText, &pcEnd, 0);
        if (pcEnd == pcText || errno == ERANGE || i64Value < INT32_MIN || i64Value > INT32_MAX)
            return TSFalse;
        a_iValue = static_cast<TSI32>(i64Value);
        return TSTrue;
    }
} // namespace

TSI32 gCPropertyTypeConverterAnimationFrames::SecondsToFrames(TSF32 a_fSeconds)
{
    TSF32 const fFrames = a_fSeconds * static_cast<TSF32>(ms_iFramesPerSecond);
    TSI32       iFrames = g_TruncToI32(fFrames);
    if (iFrames != INT32_MIN && fFrames - static_cast<TSF32>(iFrames) > 0.5f)
        ++iFrames;
    return iFrames;
}

void gCPropertyTypeConverterAnimationFrames::ValueToText(TSF32 const & a_fSeconds, bCString & a_strText)
{
    a_strText = bCPropertyTypeConverterText::FormatInteger(SecondsToFrames(a_fSeconds));
}

TSBool gCPropertyTypeConverterAnimationFrames::TextToValue(bCString const & a_strText, TSF32 & a_fSeconds)
{
    TSI32 iFrames = 0;
    if (!ScanIntegerAnyBase(a_strText, iFrames))
        return TSFalse;
    a_fSeconds = static_cast<TSF32>(iFrames) / static_cast<TSF32>(ms_iFramesPerSecond);
    return TSTrue;
}

void gCPropertyTypeConverterRadiusEx::ValueToText(TSF32 const & a_fRadians, bCString & a_strText)
{
    a_strText = bCPropertyTypeConverterText::FormatFloat(static_cast<TSF64>(a_fRadians * g_fRadToDeg));
    a_strText += bCString(&g_cDegreeSign, 1);
}

TSBool gCPropertyTypeConverterRadiusEx::TextToValue(bCString const & a_strText, TSF32 & a_fRadians)
{
    TSF64 dDegrees = 0.0;
    if (!bCPropertyTypeConverterText::ScanFloat(a_strText, dDegrees))
        return TSFalse;
    TSF32 const fDegrees = static_cast<TSF32>(dDegrees);
    a_fRadians           = fDegrees * g_fDegToRad;
    return TSTrue;
}

void gCPropertyTypeConverterRadiusEx::ValueToAttributeText(TSF32 const & a_fRadians, bCString & a_strText)
{
    a_strText = bCPropertyTypeConverterText::FormatFloat(static_cast<TSF64>(a_fRadians * g_fRadToDeg));
}
