/*
 * Converts a two-component vector to and from editable property text, with the semicolon as
 * separator.
 */
#ifndef TS_TEXCOORDSRCTEXT_H_INCLUDED
#define TS_TEXCOORDSRCTEXT_H_INCLUDED

// The text form of the two-number properties of the texture-coordinate
// sources (factors, offsets, directions): "%g; %g".

#include <cstdio>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_vector2.h"

class eCTexCoordVector2Text
{
public:
    static constexpr bool ms_bHasTextForm = true;

    static void ValueToText(bCVector2 const & a_vecValue, bCString & a_strText)
    {
        a_strText.Format("%g; %g", static_cast<double>(a_vecValue[0]), static_cast<double>(a_vecValue[1]));
    }
    static TSBool TextToValue(bCString const & a_strText, bCVector2 & a_vecValue)
    {
        // Parsing goes into a local array, so a_vecValue is unchanged on failure: "2;0.5" gives
        // (2, 0.5), while "2" alone fails.
        float arrValues[2] = {0.0f, 0.0f};
        if (std::sscanf(a_strText.GetText(), " %f ; %f", &arrValues[0], &arrValues[1]) != 2)
            return TSFalse;
        a_vecValue = bCVector2(arrValues[0], arrValues[1]);
        return TSTrue;
    }
};

#endif
