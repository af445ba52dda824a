/*
 * Converts property values to text and back through static functions that keep no state between
 * calls. Most numbers pass through the Format and Scan functions of bCPropertyTypeConverterText,
 * while points and rectangles use the "%d" formatting and scanning of bCString. Vectors and Euler
 * angles go through bTPropertyTypeConverterVector3, which splits the text, gives each word to a
 * coordinate converter and writes the value once all three have converted. The angle, percent,
 * time and length converters do their arithmetic in double, and their float overloads narrow the
 * result as the last step. Readers gather results in locals first, so a text that is refused
 * leaves the caller's value as it was.
 */
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bedrock/math/ts_eulerangles.h"
#include "bedrock/math/ts_motion.h"
#include "bedrock/math/ts_point.h"
#include "bedrock/math/ts_rect.h"
#include "bedrock/math/ts_vector.h"

namespace
{
    // The space and the control characters 9 to 13 (tab, line feed, vertical tab, form feed,
    // carriage return), the set isspace has in the C locale. Plain comparisons also hold for
    // negative char values, which isspace must not be given.
    TSBool IsBlank(char a_cChar)
    {
        return a_cChar == ' ' || (a_cChar >= '\t' && a_cChar <= '\r');
    }

    // Where "%d" and "%g" start reading: blanks skipped, a "+" dropped when
    // a digit or a point follows (from_chars takes only "-").
    char const * SkipToNumber(char const * a_pcText, char const * a_pcEnd)
    {
        while (a_pcText < a_pcEnd && IsBlank(*a_pcText))
            ++a_pcText;
        // The plus stays when another sign follows, so "+-5" is refused by from_chars instead of
        // reading as -5. The length test comes first so that a lone "+" at the end never looks at
        // the character behind it.
        if (a_pcText + 1 < a_pcEnd && *a_pcText == '+' && a_pcText[1] != '-' && a_pcText[1] != '+')
            ++a_pcText;
        return a_pcText;
    }

    // About 57.29578. Writing multiplies by it and reading divides by it, so both directions share
    // one constant.
    constexpr TSF64 c_dDegreesPerRadian = 180.0 / 3.14159265358979323846;

    // Hours, minutes, seconds.
    bCString TimeText(TSF64 a_dSeconds)
    {
        // Whole hours and minutes as the x86 conversion gives them (no
        // undefined behaviour for values out of range).
        TSU32 const u32Hours   = static_cast<TSU32>(g_TruncToI32(a_dSeconds / 3600.0));
        // The minutes are counted over the whole value and then reduced to those within the hour.
        // 3725.5 seconds give 1 hour, 62 % 60 = 2 minutes and a remainder of 5.5 seconds.
        TSU32 const u32Minutes = static_cast<TSU32>(g_TruncToI32(a_dSeconds / 60.0)) % 60u;
        TSF64 const dSeconds   = std::fmod(a_dSeconds, 60.0);
        char        acText[128];
        // "%02g" pads to two characters in total, not two digits before the point: 5 seconds give
        // "05", but 5.5 is already three characters wide, so 3725.5 reads "01:02:5.5".
        std::snprintf(acText, sizeof(acText), "%02u:%02u:%02g", u32Hours, u32Minutes, dSeconds);
        return bCString(acText);
    }

    // The sum of up to three words split at ":", weighted by position from the left. "01:02:5.5"
    // gives 3600 + 120 + 5.5 = 3725.5, and "1:30" gives 5400, as the words are hours and minutes.
    // Words after the third are not looked at.
    TSF64 TimeValue(bCString const & a_strText)
    {
        static TSF64 const c_arrFactors[3] = {3600.0, 60.0, 1.0};
        TSF64              dTotal          = 0.0;
        char const *       pcWord          = a_strText.GetText();
        char const * const pcEnd           = pcWord + a_strText.GetLength();
        // After the last word pcWord stands one past pcEnd, which ends the loop. An empty text
        // still makes one pass, whose scan fails and adds nothing.
        for (TSI32 i = 0; i < 3 && pcWord <= pcEnd; ++i)
        {
            char const * pcStop = pcWord;
            while (pcStop < pcEnd && *pcStop != ':')
                ++pcStop;
            TSF64 dValue = 0.0;
            // The scan ends at pcStop, so a number cannot run into the next word. A failed scan is
            // no error here: the word just adds nothing.
            if (bCPropertyTypeConverterText::ScanFloat(pcWord, pcStop, dValue))
                dTotal += dValue * c_arrFactors[i];
            pcWord = pcStop + 1;
        }
        return dTotal;
    }

    bCString UnitText(TSF64 a_dCentimetres)
    {
        // Zero is below 1 in each unit, so the search below would settle on millimetres and write
        // "0mm".
        if (a_dCentimetres == 0.0)
            return bCString("0m");
        // The units must run from small to large, since the search stops at the first one that is
        // too big. The factors turn centimetres into the unit of the same index.
        static char const * const c_arrNames[4]   = {"mm", "cm", "m", "km"};
        static TSF64 const        c_arrFactors[4] = {10.0, 1.0, 0.01, 0.00001};
        // The first unit in which the magnitude falls below 1; the unit
        // before it is the largest in which the value is at least 1.
        TSI32 iUnit = 3;
        // For 150 the amounts are 1500mm, 150cm, 1.5m and 0.0015km; the last is below 1, so index
        // 2 is taken and the text is "1.5m". Below one millimetre there is no smaller unit to go
        // back to: 0.05 gives "0.5mm". When no amount falls below 1, the preset kilometres stay,
        // so 250000 gives "2.5km".
        for (TSI32 i = 0; i < 4; ++i)
            if (std::fabs(a_dCentimetres * c_arrFactors[i]) < 1.0)
            {
                iUnit = i > 0 ? i - 1 : 0;
                break;
            }
        return bCPropertyTypeConverterText::FormatFloat(a_dCentimetres * c_arrFactors[iUnit]) + c_arrNames[iUnit];
    }

    // Reads a length into centimetres. The result is written only when a number was found, so a
    // text such as "km" alone fails and changes nothing.
    TSBool UnitValue(bCString const & a_strText, TSF64 & a_dCentimetres)
    {
        TSF64 dValue = 0.0;
        if (!bCPropertyTypeConverterText::ScanFloat(a_strText, dValue))
            return TSFalse;
        // "m" must come last because it is contained in the other three names; tried earlier, it
        // would take "5mm" for metres. The order therefore differs from the table in UnitText, and
        // the factors here go the other way, from the unit to centimetres.
        static char const * const c_arrNames[4]   = {"mm", "cm", "km", "m"};
        static TSF64 const        c_arrFactors[4] = {0.1, 1.0, 100000.0, 100.0};
        // The name may stand anywhere in the text, so "2 km" works as well as "2km" and gives
        // 200000. The first match ends the search, otherwise "mm" would be scaled a second time as
        // "m".
        for (TSI32 i = 0; i < 4; ++i)
            if (a_strText.FindNoCase(c_arrNames[i]) != -1)
            {
                dValue *= c_arrFactors[i];
                break;
            }
        a_dCentimetres = dValue;
        return TSTrue;
    }

    // Float values are converted through double; a finite result beyond the
    // float range does not convert.
    TSBool StoreFloat(TSF64 a_dValue, TSF32 & a_fValue)
    {
        // The limit is the largest finite float. Only finite values are held against it: 1e39 is
        // refused, while an infinity or a NaN is passed on to the float.
        if (std::isfinite(a_dValue) && std::fabs(a_dValue) > 3.4028234663852886e38)
            return TSFalse;
        a_fValue = static_cast<TSF32>(a_dValue);
        return TSTrue;
    }
} // namespace

// ---------------------------------------------------------------------------
// bCPropertyTypeConverterText
// ---------------------------------------------------------------------------

bCString bCPropertyTypeConverterText::FormatInteger(TSI64 a_i64Value)
{
    // The longest result, the smallest 64-bit value with its sign, has 20 characters, so to_chars
    // cannot run out of room. It writes no terminating zero, hence the length is passed to the
    // string.
    char       acText[32];
    auto const Result = std::to_chars(acText, acText + sizeof(acText), a_i64Value);
    return bCString(acText, static_cast<TSI32>(Result.ptr - acText));
}

// Kept apart from FormatInteger because values from 2^63 upwards do not fit a signed 64-bit
// integer. The largest one has 20 digits.
bCString bCPropertyTypeConverterText::FormatUnsigned(TSU64 a_u64Value)
{
    char       acText[32];
    auto const Result = std::to_chars(acText, acText + sizeof(acText), a_u64Value);
    return bCString(acText, static_cast<TSI32>(Result.ptr - acText));
}

// Six significant digits make the text short but not exact: 1234567 becomes "1.23457e+06" and
// reads back as 1234570. A value that goes through its text can therefore change slightly.
bCString bCPropertyTypeConverterText::FormatFloat(TSF64 a_dValue)
{
    char acText[64];
    std::snprintf(acText, sizeof(acText), "%g", a_dValue);
    return bCString(acText);
}

// The range is the caller's, which lets one scanner serve the narrower integer types. The default
// converter for an unsigned 8-bit type passes -128 to 255, so both "-1" and "255" are taken and
// store the same bits.
TSBool bCPropertyTypeConverterText::ScanInteger(bCString const & a_strText, TSI64 a_i64Min, TSI64 a_i64Max,
                                                TSI64 & a_i64Value)
{
    char const * const pcEnd    = a_strText.GetText() + a_strText.GetLength();
    char const *       pcStart  = SkipToNumber(a_strText.GetText(), pcEnd);
    TSI64              i64Value = 0;
    auto const         Result   = std::from_chars(pcStart, pcEnd, i64Value, 10);
    // from_chars reports an error for a missing number and for one beyond 64 bits; the two
    // comparisons then apply the narrower range. Text after the digits is no error, so "12abc"
    // gives 12.
    if (Result.ec != std::errc() || i64Value < a_i64Min || i64Value > a_i64Max)
        return TSFalse;
    a_i64Value = i64Value;
    return TSTrue;
}

// from_chars takes no minus sign for an unsigned type, so "-1" is refused here instead of wrapping
// round to the largest value.
TSBool bCPropertyTypeConverterText::ScanUnsigned(bCString const & a_strText, TSU64 & a_u64Value)
{
    char const * const pcEnd    = a_strText.GetText() + a_strText.GetLength();
    char const *       pcStart  = SkipToNumber(a_strText.GetText(), pcEnd);
    TSU64              u64Value = 0;
    auto const         Result   = std::from_chars(pcStart, pcEnd, u64Value, 10);
    if (Result.ec != std::errc())
        return TSFalse;
    a_u64Value = u64Value;
    return TSTrue;
}

// The base of the other floating-point readers. The end position is handed back only on success,
// so a caller must check the result before using it.
TSBool bCPropertyTypeConverterText::ScanFloat(char const * a_pcText, char const * a_pcEnd, TSF64 & a_dValue,
                                              char const ** a_ppcEnd)
{
    if (!a_pcText || a_pcEnd < a_pcText)
        return TSFalse;
    char const * pcStart = SkipToNumber(a_pcText, a_pcEnd);
    TSF64        dValue  = 0.0;
    // The general format takes fixed and exponent notation as well as "inf" and "nan", but no
    // hexadecimal: "0x10" reads 0 and stops at the "x".
    auto const   Result  = std::from_chars(pcStart, a_pcEnd, dValue, std::chars_format::general);
    // Out of range: "%g" gives the infinity or the zero of that side, as
    // strtod does (the process runs in the C locale).
    if (Result.ec == std::errc::result_out_of_range)
        dValue = std::strtod(std::string(pcStart, Result.ptr).c_str(), nullptr);
    else if (Result.ec != std::errc())
        return TSFalse;
    a_dValue = dValue;
    if (a_ppcEnd)
        *a_ppcEnd = Result.ptr;
    return TSTrue;
}

// No end position is asked for, so text after the number is dropped unseen. The percent and length
// converters rely on this to read "25%" and "1.5m".
TSBool bCPropertyTypeConverterText::ScanFloat(bCString const & a_strText, TSF64 & a_dValue)
{
    return ScanFloat(a_strText.GetText(), a_strText.GetText() + a_strText.GetLength(), a_dValue);
}

// Words are neither trimmed nor checked, so ";;" gives three empty words and it is up to the scan
// of each word to refuse them. On failure the first words may already have been filled in.
TSBool bCPropertyTypeConverterText::SplitThree(bCString const & a_strText, bCString (&a_arrWords)[3])
{
    char const *       pcWord = a_strText.GetText();
    char const * const pcEnd  = pcWord + a_strText.GetLength();
    for (TSI32 i = 0; i < 3; ++i)
    {
        char const * pcStop = pcWord;
        while (pcStop < pcEnd && *pcStop != ';')
            ++pcStop;
        // The first two words must end at a ";" and the third at the end of the text. "1;2" fails
        // on its second word and "1;2;3;" on its third.
        if ((i < 2) != (pcStop < pcEnd))
            return TSFalse;
        a_arrWords[i] = bCString(pcWord, static_cast<TSI32>(pcStop - pcWord));
        pcWord        = pcStop + 1;
    }
    return TSTrue;
}

// The blank after each ";" ends up at the front of the next word when SplitThree takes the text
// apart; the number scan skips it there.
bCString bCPropertyTypeConverterText::JoinThree(bCString const & a_strA, bCString const & a_strB,
                                                bCString const & a_strC)
{
    return a_strA + "; " + a_strB + "; " + a_strC;
}

// ---------------------------------------------------------------------------
// default converters
// ---------------------------------------------------------------------------

void bTPropertyTypeConverter<bCString>::ValueToText(bCString const & a_Value, bCString & a_strText)
{
    a_strText = a_Value;
}

TSBool bTPropertyTypeConverter<bCString>::TextToValue(bCString const & a_strText, bCString & a_Value)
{
    a_Value = a_strText;
    return TSTrue;
}

// Each coordinate goes through the float converter, so the text carries six significant digits per
// coordinate.
void bTPropertyTypeConverter<bCVector>::ValueToText(bCVector const & a_Value, bCString & a_strText)
{
    return bTPropertyTypeConverterVector3<bCCoordinateConverter>::ValueToText(a_Value, a_strText);
}

// The coordinates are converted into a local array and copied over at the end. A bad third word
// therefore leaves the first two coordinates unchanged as well.
TSBool bTPropertyTypeConverter<bCVector>::TextToValue(bCString const & a_strText, bCVector & a_Value)
{
    return bTPropertyTypeConverterVector3<bCCoordinateConverter>::TextToValue(a_strText, a_Value);
}

namespace
{
    // The first N words of the text between ";", each trimmed at both ends
    // and scanned with "%d", which must store exactly one integer. The
    // numbers are gathered apart, so a failure leaves the caller's value.
    template <TSI32 N> TSBool ScanSemicolonIntegers(bCString const & a_strText, TSI32 (&a_arrValues)[N])
    {
        bCString const strSeparators(";");
        bCString       strWord;
        for (TSI32 i = 0; i < N; ++i)
        {
            // A negative result means there is no word of that index, so a text with too few words
            // fails. Words from index N on are never asked for, which is why extra ones do no
            // harm.
            if (a_strText.GetWord(i, strSeparators, strWord, TSTrue, TSTrue) < 0)
                return TSFalse;
            int iValue = 0;
            if (strWord.Scan("%d", &iValue) != 1)
                return TSFalse;
            a_arrValues[i] = iValue;
        }
        return TSTrue;
    }
} // namespace

void bTPropertyTypeConverter<bCPoint>::ValueToText(bCPoint const & a_Value, bCString & a_strText)
{
    // The inner strings are temporaries that live until the end of the whole statement, so the
    // pointers from GetText stay valid while the outer text is put together.
    a_strText = bCString::GetFormattedString("%s; %s", bCString::GetFormattedString("%d", a_Value.GetX()).GetText(),
                                             bCString::GetFormattedString("%d", a_Value.GetY()).GetText());
}

// The array size sets how many words are needed: "3; 4" and "3; 4; 5" both give (3, 4), while "3"
// alone fails.
TSBool bTPropertyTypeConverter<bCPoint>::TextToValue(bCString const & a_strText, bCPoint & a_Value)
{
    TSI32 arrValues[2] = {0, 0};
    if (!ScanSemicolonIntegers(a_strText, arrValues))
        return TSFalse;
    a_Value = bCPoint(arrValues[0], arrValues[1]);
    return TSTrue;
}

void bTPropertyTypeConverter<bCRect>::ValueToText(bCRect const & a_Value, bCString & a_strText)
{
    // The named strings must outlive the call that joins them, since it receives only pointers to
    // their characters.
    bCString const strLeft   = bCString::GetFormattedString("%d", a_Value.GetLeft());
    bCString const strTop    = bCString::GetFormattedString("%d", a_Value.GetTop());
    bCString const strRight  = bCString::GetFormattedString("%d", a_Value.GetRight());
    bCString const strBottom = bCString::GetFormattedString("%d", a_Value.GetBottom());
    a_strText = bCString::GetFormattedString("%s; %s; %s; %s", strLeft.GetText(), strTop.GetText(), strRight.GetText(),
                                             strBottom.GetText());
}

TSBool bTPropertyTypeConverter<bCRect>::TextToValue(bCString const & a_strText, bCRect & a_Value)
{
    TSI32 arrValues[4] = {0, 0, 0, 0};
    if (!ScanSemicolonIntegers(a_strText, arrValues))
        return TSFalse;
    // The numbers are handed over in the order in which ValueToText writes them: left, top, right,
    // bottom.
    a_Value.SetRect(arrValues[0], arrValues[1], arrValues[2], arrValues[3]);
    return TSTrue;
}

void bTPropertyTypeConverter<bCEulerAngles>::ValueToText(bCEulerAngles const & a_Value, bCString & a_strText)
{
    return bTPropertyTypeConverterVector3<bTPropertyTypeConverter<TSF32>>::ValueToText(a_Value, a_strText);
}

// The numbers are taken as radians. Text in degrees belongs to bCPropertyTypeConverterRadius,
// which has its own overload for these angles.
TSBool bTPropertyTypeConverter<bCEulerAngles>::TextToValue(bCString const & a_strText, bCEulerAngles & a_Value)
{
    return bTPropertyTypeConverterVector3<bTPropertyTypeConverter<TSF32>>::TextToValue(a_strText, a_Value);
}

void bTPropertyTypeConverter<bCMotion>::ValueToText(bCMotion const & a_Value, bCString & a_strText)
{
    bCVector const &     vecPosition  = a_Value.GetPosition();
    bCQuaternion const & quatRotation = a_Value.GetRotation();
    // This order, the position and then the quaternion with W last, is the text format.
    // TextToValue takes the numbers apart by the same indices, so both must change together.
    TSF32 const afValues[7] = {vecPosition.GetX(),  vecPosition.GetY(),  vecPosition.GetZ(), quatRotation.GetX(),
                               quatRotation.GetY(), quatRotation.GetZ(), quatRotation.GetW()};
    // The loop only appends, so whatever the caller's string held has to go first.
    a_strText.Clear();
    for (TSI32 i = 0; i < 7; ++i)
    {
        if (i)
            a_strText += "; ";
        a_strText += bCPropertyTypeConverterText::FormatFloat(afValues[i]);
    }
}

TSBool bTPropertyTypeConverter<bCMotion>::TextToValue(bCString const & a_strText, bCMotion & a_Value)
{
    TSF32        afValues[7] = {};
    char const * pcText      = a_strText.GetText();
    char const * pcEnd       = pcText + a_strText.GetLength();
    for (TSI32 i = 0; i < 7; ++i)
    {
        char const * pcSeparator = pcText;
        while (pcSeparator < pcEnd && *pcSeparator != ';')
            ++pcSeparator;
        // The first six numbers must be followed by a ";" and the seventh by the end of the text.
        // Six numbers, eight numbers or a trailing ";" all fail.
        if ((i < 6) != (pcSeparator < pcEnd))
            return TSFalse;
        TSF64 dValue = 0.0;
        if (!bCPropertyTypeConverterText::ScanFloat(pcText, pcSeparator, dValue))
            return TSFalse;
        afValues[i] = static_cast<TSF32>(dValue);
        pcText      = pcSeparator < pcEnd ? pcSeparator + 1 : pcEnd;
    }
    // The pose is built only after all seven numbers were read, so no failure leaves it half
    // changed.
    a_Value = bCMotion(bCVector(afValues[0], afValues[1], afValues[2]),
                       bCQuaternion(afValues[3], afValues[4], afValues[5], afValues[6]));
    return TSTrue;
}

// ---------------------------------------------------------------------------
// bCPropertyTypeConverterRadius
// ---------------------------------------------------------------------------

void bCPropertyTypeConverterRadius::ValueToText(TSF64 const & a_dValue, bCString & a_strText)
{
    // Half of pi, 1.5707963, gives "90"; the rounding of "%g" hides the small error of the
    // multiplication.
    a_strText = bCPropertyTypeConverterText::FormatFloat(a_dValue * c_dDegreesPerRadian);
}

TSBool bCPropertyTypeConverterRadius::TextToValue(bCString const & a_strText, TSF64 & a_dValue)
{
    TSF64 dDegrees = 0.0;
    if (!bCPropertyTypeConverterText::ScanFloat(a_strText, dDegrees))
        return TSFalse;
    a_dValue = dDegrees / c_dDegreesPerRadian;
    return TSTrue;
}

// The cast selects the double overload. Without it the call would resolve to this same function
// and never end.
void bCPropertyTypeConverterRadius::ValueToText(TSF32 const & a_fValue, bCString & a_strText)
{
    return ValueToText(static_cast<TSF64>(a_fValue), a_strText);
}

// The double local selects the double overload, which turns degrees into radians first, so the
// float limit applies to the radians and not to the number typed.
TSBool bCPropertyTypeConverterRadius::TextToValue(bCString const & a_strText, TSF32 & a_fValue)
{
    TSF64 dValue = 0.0;
    return TextToValue(a_strText, dValue) && StoreFloat(dValue, a_fValue);
}

// The vector template hands each angle as a float to this class again, so yaw, pitch and roll are
// each turned into degrees by the float overload.
void bCPropertyTypeConverterRadius::ValueToText(bCEulerAngles const & a_Value, bCString & a_strText)
{
    return bTPropertyTypeConverterVector3<bCPropertyTypeConverterRadius>::ValueToText(a_Value, a_strText);
}

TSBool bCPropertyTypeConverterRadius::TextToValue(bCString const & a_strText, bCEulerAngles & a_Value)
{
    return bTPropertyTypeConverterVector3<bCPropertyTypeConverterRadius>::TextToValue(a_strText, a_Value);
}

// ---------------------------------------------------------------------------
// bCPropertyTypeConverterPercent
// ---------------------------------------------------------------------------

void bCPropertyTypeConverterPercent::ValueToText(TSF64 const & a_dValue, bCString & a_strText)
{
    // 0.25 gives "25%". The sign is only for the reader: TextToValue gives 0.25 for "25" as well
    // as for "25%".
    a_strText = bCPropertyTypeConverterText::FormatFloat(a_dValue * 100.0) + "%";
}

TSBool bCPropertyTypeConverterPercent::TextToValue(bCString const & a_strText, TSF64 & a_dValue)
{
    TSF64 dPercent = 0.0;
    if (!bCPropertyTypeConverterText::ScanFloat(a_strText, dPercent))
        return TSFalse;
    a_dValue = dPercent / 100.0;
    return TSTrue;
}

void bCPropertyTypeConverterPercent::ValueToText(TSF32 const & a_fValue, bCString & a_strText)
{
    return ValueToText(static_cast<TSF64>(a_fValue), a_strText);
}

// The limit is checked after the division by 100, so the percentage itself may lie beyond the
// float range as long as the fraction fits.
TSBool bCPropertyTypeConverterPercent::TextToValue(bCString const & a_strText, TSF32 & a_fValue)
{
    TSF64 dValue = 0.0;
    return TextToValue(a_strText, dValue) && StoreFloat(dValue, a_fValue);
}

// ---------------------------------------------------------------------------
// bCPropertyTypeConverterTimeInSec
// ---------------------------------------------------------------------------

void bCPropertyTypeConverterTimeInSec::ValueToText(TSF64 const & a_dValue, bCString & a_strText)
{
    a_strText = TimeText(a_dValue);
}

// Unlike the other number converters, this one overwrites the value even for a text without any
// number, which sets it to 0.
TSBool bCPropertyTypeConverterTimeInSec::TextToValue(bCString const & a_strText, TSF64 & a_dValue)
{
    a_dValue = TimeValue(a_strText);
    return TSTrue;
}

void bCPropertyTypeConverterTimeInSec::ValueToText(TSF32 const & a_fValue, bCString & a_strText)
{
    a_strText = TimeText(a_fValue);
}

TSBool bCPropertyTypeConverterTimeInSec::TextToValue(bCString const & a_strText, TSF32 & a_fValue)
{
    // Always succeeds: a total beyond the float range becomes infinite.
    a_fValue = static_cast<TSF32>(TimeValue(a_strText));
    return TSTrue;
}

// ---------------------------------------------------------------------------
// bCPropertyTypeConverterUnit
// ---------------------------------------------------------------------------

void bCPropertyTypeConverterUnit::ValueToText(TSF64 const & a_dValue, bCString & a_strText)
{
    a_strText = UnitText(a_dValue);
}

TSBool bCPropertyTypeConverterUnit::TextToValue(bCString const & a_strText, TSF64 & a_dValue)
{
    return UnitValue(a_strText, a_dValue);
}

void bCPropertyTypeConverterUnit::ValueToText(TSF32 const & a_fValue, bCString & a_strText)
{
    a_strText = UnitText(a_fValue);
}

// The float limit applies to the centimetres, after the unit has been worked in: "1e34" converts,
// but "1e34km" is 1e39 centimetres and fails.
TSBool bCPropertyTypeConverterUnit::TextToValue(bCString const & a_strText, TSF32 & a_fValue)
{
    TSF64 dValue = 0.0;
    return UnitValue(a_strText, dValue) && StoreFloat(dValue, a_fValue);
}

// ---------------------------------------------------------------------------
// bCPropertyTypeConverterResource
// ---------------------------------------------------------------------------

void bCPropertyTypeConverterResource::ValueToText(bCString const & a_Value, bCString & a_strText)
{
    a_strText = a_Value;
}

// An empty text is accepted too and gives an empty name. The mesh, image, material and other
// resource converters inherit this pair of functions unchanged.
TSBool bCPropertyTypeConverterResource::TextToValue(bCString const & a_strText, bCString & a_Value)
{
    a_Value = a_strText;
    return TSTrue;
}

// --- frame indents ---------------------------------------------------------------------------

void bCPropertyConverterRectIndent::ValueToText(bCRect const & a_Value, bCString & a_strText)
{
    // The text is that of an ordinary rectangle, so a value written by one converter can be read
    // by the other.
    bTPropertyTypeConverter<bCRect>::ValueToText(a_Value, a_strText);
}

TSBool bCPropertyConverterRectIndent::TextToValue(bCString const & a_strText, bCRect & a_Value)
{
    return bTPropertyTypeConverter<bCRect>::TextToValue(a_strText, a_Value);
}

// The numbering must agree with the array in SetPart and the names in GetPartName, since all three
// are addressed by the same index.
TSI32 bCPropertyConverterRectIndent::GetPart(bCRect const & a_Value, TSI32 a_iIndex)
{
    switch (a_iIndex)
    {
    case 0:
        return a_Value.GetLeft();
    case 1:
        return a_Value.GetTop();
    case 2:
        return a_Value.GetRight();
    case 3:
        return a_Value.GetBottom();
    default:
        return 0;
    }
}

void bCPropertyConverterRectIndent::SetPart(bCRect & a_Value, TSI32 a_iIndex, TSI32 a_iPart)
{
    // This guard keeps the array access below within its four elements, so ms_iPartCount must not
    // grow beyond the size of arrParts.
    if (a_iIndex < 0 || a_iIndex >= ms_iPartCount)
        return;
    // The rectangle is set as a whole, so the three other values are read first and written back.
    // With index 2 and part 7, (1, 2, 3, 4) becomes (1, 2, 7, 4).
    TSI32 arrParts[4]  = {a_Value.GetLeft(), a_Value.GetTop(), a_Value.GetRight(), a_Value.GetBottom()};
    arrParts[a_iIndex] = a_iPart;
    a_Value.SetRect(arrParts[0], arrParts[1], arrParts[2], arrParts[3]);
}

// The pointers refer to string literals, so they stay valid for the whole run and the caller frees
// nothing. An index out of range gives an empty text, never a null pointer.
char const * bCPropertyConverterRectIndent::GetPartName(TSI32 a_iIndex)
{
    static char const * const s_arrNames[ms_iPartCount] = {"1. Left", "2. Top", "3. Right", "4. Bottom"};
    return (a_iIndex >= 0 && a_iIndex < ms_iPartCount) ? s_arrNames[a_iIndex] : "";
}
