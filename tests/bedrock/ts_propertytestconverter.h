/*
 * Turns property values into text and back for the property tests, with the branch chosen at
 * compile time from the value type. Strings pass through unchanged, other class types give an
 * empty text and refuse input, and the rest is parsed as a number.
 */
#ifndef TS_PROPERTYTESTCONVERTER_H_INCLUDED
#define TS_PROPERTYTESTCONVERTER_H_INCLUDED

#include <cstdlib>
#include <type_traits>

#include "bedrock/kernel/ts_string.h"

// The text forms of the property tests: decimal numbers, "1"/"0" flags, strings as
// they are. The system's own converters are tested with the converters.
template <typename T> struct bTTestTextConverter
{
    // Array elements convert as strings whatever T is; the array bound in the tests holds strings.
    typedef bTTestTextConverter<bCString> bCElementConverter;

    static void ValueToText(T const & a_Value, bCString & a_strText)
    {
        // Must come before the class check: bCString is a class too and would be cleared there.
        if constexpr (std::is_same_v<T, bCString>)
            a_strText = a_Value;
        else if constexpr (std::is_class_v<T>)
            a_strText.Clear();
        else if constexpr (std::is_same_v<T, bool>)
            a_strText = a_Value ? "1" : "0";
        else if constexpr (std::is_floating_point_v<T>)
            a_strText.Format("%g", static_cast<double>(a_Value));
        else
            a_strText.Format("%d", static_cast<int>(a_Value));
    }
    static TSBool TextToValue(bCString const & a_strText, T & a_Value)
    {
        if constexpr (std::is_same_v<T, bCString>)
            a_Value = a_strText;
        else if constexpr (std::is_class_v<T>)
            return TSFalse;
        else
        {
            char *       pcEnd   = nullptr;
            char const * pcBegin = a_strText.GetText();
            double const dValue  = std::strtod(pcBegin, &pcEnd);
            // The whole text has to be a number: "seventeen" stops at the start and "17x" at the
            // x, and a_Value stays untouched.
            if (pcEnd == pcBegin || *pcEnd)
                return TSFalse;
            a_Value = static_cast<T>(dValue);
        }
        return TSTrue;
    }
};

#endif
