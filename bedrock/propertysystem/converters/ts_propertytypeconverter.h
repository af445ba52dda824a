#ifndef TS_PROPERTYTYPECONVERTER_H_INCLUDED
#define TS_PROPERTYTYPECONVERTER_H_INCLUDED

// The text forms of property values: the TYPECONVERTER argument of the
// property templates and of the converters (ts_propertyconverter_generic.h).
//
// A type converter is a class with two static operations for the value types
// it serves:
//
//   static void   ValueToText(T const & a_Value, bCString & a_strText);
//   static TSBool TextToValue(bCString const & a_strText, T & a_Value);
//
// ValueToText gives an empty text for a type without a text form.
// TextToValue gives false and leaves the value untouched when the text does
// not convert. Numbers are written and read in the C locale whatever the
// process's locale is. A converter that also serves the elements of arrays
// names itself bCElementConverter (an array of lengths converts each length
// as a length); arrays themselves never ask the converter: their text is
// "Array[n]" and they are never read from text.
//
// bTPropertyTypeConverter<T> is the default for a value type:
//   - integers: "%d" (32-bit unsigned values too, so 0xFFFFFFFF reads "-1";
//     reading takes either the signed or the unsigned form); one number must
//     be read, and text after it is ignored;
//   - float and double: "%g" (six significant digits);
//   - bool: "True" / "False"; reading takes "true" or "false" in any case;
//   - bCString: the text itself;
//   - bCVector: the three coordinates "%g" joined by "; "; reading needs
//     three words separated by ";";
//   - bCEulerAngles: yaw, pitch and roll in radians, as a vector;
//   - bCPoint and bCRect: "x; y" and "left; top; right; bottom" through
//     "%d"; reading takes the words between ";" trimmed, each of which must
//     begin with one integer ("20px" reads 20), and ignores further words;
//     a rectangle is not normalised;
//   - any other type: no text form.
//
// Special converters name a meaning of the value rather than its type:
// bCPropertyTypeConverterRadius, ...Percent, ...TimeInSec, ...Unit, the
// resource-name converters and bTPropertyTypeConverterVector3<C>.

#include <cstdint>
#include <type_traits>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_types.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"

class bCVector;
class bCEulerAngles;
class bCMotion;
class bCPoint;
class bCRect;

// The stored names of the math values with a text form here.
TS_DECLARE_PROPERTY_CLASS_TYPENAME(bCVector)
TS_DECLARE_PROPERTY_CLASS_TYPENAME(bCEulerAngles)
TS_DECLARE_PROPERTY_CLASS_TYPENAME(bCMotion)
TS_DECLARE_PROPERTY_CLASS_TYPENAME(bCPoint)
TS_DECLARE_PROPERTY_CLASS_TYPENAME(bCRect)

// --- the shared scanning and formatting ---------------------------------------------------

class BEDROCK_EXPORT bCPropertyTypeConverterText
{
public:
    // Decimal, as "%d" writes it.
    static bCString FormatInteger(TSI64 a_i64Value);
    static bCString FormatUnsigned(TSU64 a_u64Value);
    // "%g".
    static bCString FormatFloat(TSF64 a_dValue);
    // The leading number of the text, as "%d" reads it (white space, then an
    // optional sign and digits; the rest is ignored). False when the text
    // starts with no number or the number lies outside the range given.
    static TSBool ScanInteger(bCString const & a_strText, TSI64 a_i64Min, TSI64 a_i64Max, TSI64 & a_i64Value);
    // The same for the whole unsigned 64-bit range; no sign allowed but "+".
    static TSBool ScanUnsigned(bCString const & a_strText, TSU64 & a_u64Value);
    // The leading number of the text, as "%g" reads it. With a_ppcEnd the
    // position after the number is handed back.
    static TSBool ScanFloat(char const * a_pcText, char const * a_pcEnd, TSF64 & a_dValue,
                            char const ** a_ppcEnd = nullptr);
    static TSBool ScanFloat(bCString const & a_strText, TSF64 & a_dValue);
    // The text split at each ";" into exactly three words; false for any
    // other count.
    static TSBool SplitThree(bCString const & a_strText, bCString (&a_arrWords)[3]);
    // "%s; %s; %s".
    static bCString JoinThree(bCString const & a_strA, bCString const & a_strB, bCString const & a_strC);
};

// --- the default converters ---------------------------------------------------------------

template <typename T> class bTPropertyTypeConverter
{
public:
    // Only numbers and bool have a text form here; the registration of a
    // property of any other type without a converter of its own is reported
    // (a specialisation has a text form unless it says otherwise).
    static constexpr bool ms_bHasTextForm = std::is_arithmetic_v<T>;

    static void ValueToText(T const & a_Value, bCString & a_strText)
    {
        if constexpr (std::is_same_v<T, bool>)
            a_strText = a_Value ? "True" : "False";
        else if constexpr (std::is_integral_v<T> && sizeof(T) <= 4)
            // "%d": 32-bit unsigned values are written as their signed bits.
            a_strText = bCPropertyTypeConverterText::FormatInteger(
                sizeof(T) == 4 ? static_cast<TSI64>(static_cast<TSI32>(a_Value)) : static_cast<TSI64>(a_Value));
        else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>)
            a_strText = bCPropertyTypeConverterText::FormatInteger(static_cast<TSI64>(a_Value));
        else if constexpr (std::is_integral_v<T>)
            a_strText = bCPropertyTypeConverterText::FormatUnsigned(static_cast<TSU64>(a_Value));
        else if constexpr (std::is_floating_point_v<T>)
            a_strText = bCPropertyTypeConverterText::FormatFloat(static_cast<TSF64>(a_Value));
        else
        {
            (void)a_Value;
            a_strText.Clear();
        }
    }

    static TSBool TextToValue(bCString const & a_strText, T & a_Value)
    {
        if constexpr (std::is_same_v<T, bool>)
        {
            if (a_strText.CompareNoCase("true") == 0)
                a_Value = true;
            else if (a_strText.CompareNoCase("false") == 0)
                a_Value = false;
            else
                return TSFalse;
            return TSTrue;
        }
        else if constexpr (std::is_integral_v<T> && sizeof(T) <= 4)
        {
            // The signed and the unsigned range of the width (T's own limits,
            // worked out from its size: <limits> is not parsed for them).
            constexpr TSI64 i64Max =
                std::is_signed_v<T> ? (TSI64(1) << (8 * sizeof(T) - 1)) - 1 : (TSI64(1) << (8 * sizeof(T))) - 1;
            constexpr TSI64 i64Min   = std::is_signed_v<T> ? -i64Max - 1 : -(i64Max / 2) - 1;
            TSI64           i64Value = 0;
            if (!bCPropertyTypeConverterText::ScanInteger(a_strText, i64Min, i64Max, i64Value))
                return TSFalse;
            a_Value = static_cast<T>(i64Value);
            return TSTrue;
        }
        else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>)
        {
            TSI64 i64Value = 0;
            if (!bCPropertyTypeConverterText::ScanInteger(a_strText, INT64_MIN, INT64_MAX, i64Value))
                return TSFalse;
            a_Value = static_cast<T>(i64Value);
            return TSTrue;
        }
        else if constexpr (std::is_integral_v<T>)
        {
            TSU64 u64Value = 0;
            if (!bCPropertyTypeConverterText::ScanUnsigned(a_strText, u64Value))
                return TSFalse;
            a_Value = static_cast<T>(u64Value);
            return TSTrue;
        }
        else if constexpr (std::is_floating_point_v<T>)
        {
            TSF64 dValue = 0;
            if (!bCPropertyTypeConverterText::ScanFloat(a_strText, dValue))
                return TSFalse;
            // A finite number beyond the float range does not convert.
            if (std::is_same_v<T, float> && __builtin_isfinite(dValue) &&
                (dValue > __FLT_MAX__ || dValue < -__FLT_MAX__))
                return TSFalse;
            a_Value = static_cast<T>(dValue);
            return TSTrue;
        }
        else
        {
            (void)a_strText;
            (void)a_Value;
            return TSFalse;
        }
    }
};

// Reflective classes held by value (a property object inside another): the
// text is the class name, and no text makes one; the object's values live
// in its stream and XML forms. A class may still specialise its own text.
class bCObjectBase;
template <typename T>
requires std::is_base_of_v<bCObjectBase, T>
class bTPropertyTypeConverter<T>
{
public:
    static constexpr bool ms_bHasTextForm = true;

    static void   ValueToText(T const & a_Value, bCString & a_strText) { a_strText = a_Value.GetClassName(); }
    static TSBool TextToValue(bCString const &, T &) { return TSFalse; }
};

template <> class BEDROCK_EXPORT bTPropertyTypeConverter<bCString>
{
public:
    static void   ValueToText(bCString const & a_Value, bCString & a_strText);
    static TSBool TextToValue(bCString const & a_strText, bCString & a_Value);
};

template <> class BEDROCK_EXPORT bTPropertyTypeConverter<bCVector>
{
public:
    // The converter of each coordinate (the children "X", "Y", "Z").
    typedef bTPropertyTypeConverter<TSF32> bCCoordinateConverter;

    static void   ValueToText(bCVector const & a_Value, bCString & a_strText);
    static TSBool TextToValue(bCString const & a_strText, bCVector & a_Value);
};

template <> class BEDROCK_EXPORT bTPropertyTypeConverter<bCEulerAngles>
{
public:
    static void   ValueToText(bCEulerAngles const & a_Value, bCString & a_strText);
    static TSBool TextToValue(bCString const & a_strText, bCEulerAngles & a_Value);
};

// A pose: the position and the rotation quaternion (x, y, z, w), seven "%g"
// numbers joined by "; "; reading needs exactly seven numbers.
template <> class BEDROCK_EXPORT bTPropertyTypeConverter<bCMotion>
{
public:
    static void   ValueToText(bCMotion const & a_Value, bCString & a_strText);
    static TSBool TextToValue(bCString const & a_strText, bCMotion & a_Value);
};

// Points and rectangles; their parts (the children "X", "Y" and "PosX",
// "PosY", "SizeX", "SizeY") are integers. A failed read leaves the value.
template <> class BEDROCK_EXPORT bTPropertyTypeConverter<bCPoint>
{
public:
    typedef bTPropertyTypeConverter<TSI32> bCPartConverter;

    static void   ValueToText(bCPoint const & a_Value, bCString & a_strText);
    static TSBool TextToValue(bCString const & a_strText, bCPoint & a_Value);
};

template <> class BEDROCK_EXPORT bTPropertyTypeConverter<bCRect>
{
public:
    typedef bTPropertyTypeConverter<TSI32> bCPartConverter;

    static void   ValueToText(bCRect const & a_Value, bCString & a_strText);
    static TSBool TextToValue(bCString const & a_strText, bCRect & a_Value);
};

// Frame indents: a rectangle whose four values are inward distances from
// the edges of another rectangle. Its text is that of any rectangle
// ("%d; %d; %d; %d"); the editor shows exactly four integer children,
// "1. Left", "2. Top", "3. Right" and "4. Bottom", bound to the left, top,
// right and bottom values themselves (no width or height).
class BEDROCK_EXPORT bCPropertyConverterRectIndent
{
public:
    typedef bTPropertyTypeConverter<TSI32> bCPartConverter;

    static constexpr TSI32 ms_iPartCount = 4;

    static void   ValueToText(bCRect const & a_Value, bCString & a_strText);
    static TSBool TextToValue(bCString const & a_strText, bCRect & a_Value);

    // Index 0 to 3: left, top, right, bottom; another index reads 0 and
    // writes nothing, and its name is empty.
    static TSI32        GetPart(bCRect const & a_Value, TSI32 a_iIndex);
    static void         SetPart(bCRect & a_Value, TSI32 a_iIndex, TSI32 a_iPart);
    static char const * GetPartName(TSI32 a_iIndex);
};

// --- special converters -------------------------------------------------------------------

// Angles stored in radians, shown in degrees ("%g"); Euler angles as yaw,
// pitch and roll in degrees joined by "; ".
class BEDROCK_EXPORT bCPropertyTypeConverterRadius
{
public:
    typedef bCPropertyTypeConverterRadius bCElementConverter;

    static void   ValueToText(TSF32 const & a_fValue, bCString & a_strText);
    static TSBool TextToValue(bCString const & a_strText, TSF32 & a_fValue);
    static void   ValueToText(TSF64 const & a_dValue, bCString & a_strText);
    static TSBool TextToValue(bCString const & a_strText, TSF64 & a_dValue);
    static void   ValueToText(bCEulerAngles const & a_Value, bCString & a_strText);
    static TSBool TextToValue(bCString const & a_strText, bCEulerAngles & a_Value);
};

// Fractions shown as percent: the value times 100 as "%g" followed by "%".
// Reading scans "%g" (a trailing "%" is ignored) and divides by 100.
class BEDROCK_EXPORT bCPropertyTypeConverterPercent
{
public:
    typedef bCPropertyTypeConverterPercent bCElementConverter;

    static void   ValueToText(TSF32 const & a_fValue, bCString & a_strText);
    static TSBool TextToValue(bCString const & a_strText, TSF32 & a_fValue);
    static void   ValueToText(TSF64 const & a_dValue, bCString & a_strText);
    static TSBool TextToValue(bCString const & a_strText, TSF64 & a_dValue);
};

// Seconds shown as "%02u:%02u:%02g": whole hours, whole minutes within the
// hour and the remaining seconds. Reading splits the text at ":" into hours,
// minutes and seconds; missing or unreadable words count 0 (so a single
// number is hours), and reading always succeeds.
class BEDROCK_EXPORT bCPropertyTypeConverterTimeInSec
{
public:
    typedef bCPropertyTypeConverterTimeInSec bCElementConverter;

    static void   ValueToText(TSF32 const & a_fValue, bCString & a_strText);
    static TSBool TextToValue(bCString const & a_strText, TSF32 & a_fValue);
    static void   ValueToText(TSF64 const & a_dValue, bCString & a_strText);
    static TSBool TextToValue(bCString const & a_strText, TSF64 & a_dValue);
};

// Lengths stored in centimetres, shown in the largest of mm, cm, m and km in
// which the value is at least 1 ("1.5m" for 150, "-50cm" for -50, "0m" for
// 0). Reading scans "%g", then looks for "mm", "cm", "km" or "m" (in that
// order, in any case); without a unit the number is centimetres.
class BEDROCK_EXPORT bCPropertyTypeConverterUnit
{
public:
    typedef bCPropertyTypeConverterUnit bCElementConverter;

    static void   ValueToText(TSF32 const & a_fValue, bCString & a_strText);
    static TSBool TextToValue(bCString const & a_strText, TSF32 & a_fValue);
    static void   ValueToText(TSF64 const & a_dValue, bCString & a_strText);
    static TSBool TextToValue(bCString const & a_strText, TSF64 & a_dValue);
};

// Vectors whose coordinates have their own converter C, such as lengths:
// each coordinate through C, joined by "; ".
template <typename C> class bTPropertyTypeConverterVector3
{
public:
    typedef C                                 bCCoordinateConverter;
    typedef bTPropertyTypeConverterVector3<C> bCElementConverter;

    template <typename V> static void ValueToText(V const & a_Value, bCString & a_strText)
    {
        bCString arrWords[3];
        for (TSI32 i = 0; i < 3; ++i)
            C::ValueToText(static_cast<TSF32>(a_Value[i]), arrWords[i]);
        a_strText = bCPropertyTypeConverterText::JoinThree(arrWords[0], arrWords[1], arrWords[2]);
    }

    template <typename V> static TSBool TextToValue(bCString const & a_strText, V & a_Value)
    {
        bCString arrWords[3];
        if (!bCPropertyTypeConverterText::SplitThree(a_strText, arrWords))
            return TSFalse;
        TSF32 arrCoordinates[3];
        for (TSI32 i = 0; i < 3; ++i)
            if (!C::TextToValue(arrWords[i], arrCoordinates[i]))
                return TSFalse;
        for (TSI32 i = 0; i < 3; ++i)
            a_Value[i] = arrCoordinates[i];
        return TSTrue;
    }
};

// Two-component vectors (map corners) whose coordinates have their own
// converter C: "%s; %s". Reading splits at the first ";" and needs both.
template <typename C> class bTPropertyTypeConverterVector2
{
public:
    typedef C                                 bCCoordinateConverter;
    typedef bTPropertyTypeConverterVector2<C> bCElementConverter;

    template <typename V> static void ValueToText(V const & a_Value, bCString & a_strText)
    {
        bCString strX;
        bCString strY;
        C::ValueToText(static_cast<TSF32>(a_Value[0]), strX);
        C::ValueToText(static_cast<TSF32>(a_Value[1]), strY);
        a_strText = strX + "; " + strY;
    }

    template <typename V> static TSBool TextToValue(bCString const & a_strText, V & a_Value)
    {
        TSI32 const iSplit = a_strText.Find(';');
        if (iSplit < 0)
            return TSFalse;
        TSF32 fX = 0.0f;
        TSF32 fY = 0.0f;
        if (!C::TextToValue(a_strText.Left(iSplit), fX) || !C::TextToValue(a_strText.Mid(iSplit + 1), fY))
            return TSFalse;
        a_Value[0] = fX;
        a_Value[1] = fY;
        return TSTrue;
    }
};

// Names of resources: the text itself; every text is accepted.
class BEDROCK_EXPORT bCPropertyTypeConverterResource
{
public:
    typedef bCPropertyTypeConverterResource bCElementConverter;

    static void   ValueToText(bCString const & a_Value, bCString & a_strText);
    static TSBool TextToValue(bCString const & a_strText, bCString & a_Value);
};

class bCPropertyTypeConverterMeshResource : public bCPropertyTypeConverterResource
{
public:
    typedef bCPropertyTypeConverterMeshResource bCElementConverter;
};
class bCPropertyTypeConverterImageResource : public bCPropertyTypeConverterResource
{
public:
    typedef bCPropertyTypeConverterImageResource bCElementConverter;
};
class bCPropertyTypeConverterMaterialResource : public bCPropertyTypeConverterResource
{
public:
    typedef bCPropertyTypeConverterMaterialResource bCElementConverter;
};
class bCPropertyTypeConverterImageOrMaterialResource : public bCPropertyTypeConverterResource
{
public:
    typedef bCPropertyTypeConverterImageOrMaterialResource bCElementConverter;
};
class bCPropertyTypeConverterAnimationMotionResource : public bCPropertyTypeConverterResource
{
public:
    typedef bCPropertyTypeConverterAnimationMotionResource bCElementConverter;
};
class bCPropertyTypeConverterAnimationActorResource : public bCPropertyTypeConverterResource
{
public:
    typedef bCPropertyTypeConverterAnimationActorResource bCElementConverter;
};
class bCPropertyTypeConverterSpeedTreeResource : public bCPropertyTypeConverterResource
{
public:
    typedef bCPropertyTypeConverterSpeedTreeResource bCElementConverter;
};

// The text forms of the numbers are made once, in Bedrock
// (ts_propertyinstances.cpp); the declarations sit here, next to the
// template, so that every file that could make its own copy sees them.
#define TS_PROPERTY_NUMBER_CONVERTERS(EXTERN, EXPORT)                                                                  \
    EXTERN template class EXPORT bTPropertyTypeConverter<bool>;                                                        \
    EXTERN template class EXPORT bTPropertyTypeConverter<char>;                                                        \
    EXTERN template class EXPORT bTPropertyTypeConverter<TSI8>;                                                        \
    EXTERN template class EXPORT bTPropertyTypeConverter<TSU8>;                                                        \
    EXTERN template class EXPORT bTPropertyTypeConverter<TSI16>;                                                       \
    EXTERN template class EXPORT bTPropertyTypeConverter<TSU16>;                                                       \
    EXTERN template class EXPORT bTPropertyTypeConverter<TSI32>;                                                       \
    EXTERN template class EXPORT bTPropertyTypeConverter<TSU32>;                                                       \
    EXTERN template class EXPORT bTPropertyTypeConverter<TSI64>;                                                       \
    EXTERN template class EXPORT bTPropertyTypeConverter<TSU64>;                                                       \
    EXTERN template class EXPORT bTPropertyTypeConverter<TSF32>;                                                       \
    EXTERN template class EXPORT bTPropertyTypeConverter<TSF64>;

TS_PROPERTY_NUMBER_CONVERTERS(extern, BEDROCK_EXPORT)

#endif
