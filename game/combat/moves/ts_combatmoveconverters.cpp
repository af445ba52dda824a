#include "game/combat/moves/ts_combatmoveconverters.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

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
    // The time a frame count reads as (TextToValue).
    TSF32 FramesToSeconds(TSI32 a_iFrames)
    {
        return static_cast<TSF32>(a_iFrames) /
               static_cast<TSF32>(gCPropertyTypeConverterAnimationFrames::ms_iFramesPerSecond);
    }

    // A frame count that reads back as exactly a_fSeconds, looked for beside
    // the product: the integers next to it, and (where floats are sparser
    // than the integers) the floats next to it, since a large count reads
    // through its float. False when no count reads as this time.
    TSBool FramesReadAs(TSF32 a_fSeconds, TSI32 & a_iFrames)
    {
        TSF64 const dProduct =
            static_cast<TSF64>(a_fSeconds) * gCPropertyTypeConverterAnimationFrames::ms_iFramesPerSecond;
        if (!std::isfinite(dProduct) || std::fabs(dProduct) > 4294967296.0)
            return TSFalse;
        auto const Reads = [&](TSF64 a_dCount)
        {
            // 2^31 is the float the largest count reads through.
            TSF64 const dCount = a_dCount == 2147483648.0 ? 2147483647.0 : a_dCount;
            if (dCount < INT32_MIN || dCount > INT32_MAX || dCount != std::trunc(dCount) ||
                FramesToSeconds(static_cast<TSI32>(dCount)) != a_fSeconds)
                return TSFalse;
            a_iFrames = static_cast<TSI32>(dCount);
            return TSTrue;
        };
        TSF64 const dNearest = std::nearbyint(dProduct);
        for (TSF64 const dStep : {0.0, -1.0, 1.0})
            if (Reads(dNearest + dStep))
                return TSTrue;
        TSF32 fBelow = static_cast<TSF32>(dProduct);
        TSF32 fAbove = fBelow;
        if (Reads(fBelow))
            return TSTrue;
        for (TSI32 i = 0; i < 2; ++i)
        {
            fBelow = std::nextafter(fBelow, -HUGE_VALF);
            fAbove = std::nextafter(fAbove, HUGE_VALF);
            if (Reads(fBelow) || Reads(fAbove))
                return TSTrue;
        }
        return TSFalse;
    }
} // namespace

TSI32 gCPropertyTypeConverterAnimationFrames::SecondsToFrames(TSF32 a_fSeconds)
{
    // A time read from a frame count is that count over 25, rounded to a
    // float: times 25 it lands a little beside the count, and truncation
    // would write another (-7577 frames read as -303.08 s give -7576.9999).
    // A count whose reading gives back exactly this value is written
    // instead; other times take the rule below.
    TSI32 iRead = 0;
    if (FramesReadAs(a_fSeconds, iRead))
        return iRead;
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
    a_fSeconds = FramesToSeconds(iFrames);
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
