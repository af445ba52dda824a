#ifndef TS_COLORSRCTEXT_H_INCLUDED
#define TS_COLORSRCTEXT_H_INCLUDED

// Text forms of the colours that shader elements hold as properties: a
// colour is "%g; %g; %g" (red, green, blue), a colour with alpha
// "%g; %g; %g; %g". A list of colours with alpha is written one "Item" per
// colour in that form.

#include <cstdio>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_color.h"
#include "bedrock/math/ts_vector.h"

class eCFloatColorText
{
public:
    static constexpr bool ms_bHasTextForm = true;

    static void ValueToText(bCFloatColor const & a_Color, bCString & a_strText)
    {
        a_strText.Format("%g; %g; %g", static_cast<double>(a_Color.GetRed()), static_cast<double>(a_Color.GetGreen()),
                         static_cast<double>(a_Color.GetBlue()));
    }
    static TSBool TextToValue(bCString const & a_strText, bCFloatColor & a_Color)
    {
        float arrValues[3] = {0.0f, 0.0f, 0.0f};
        if (std::sscanf(a_strText.GetText(), " %f ; %f ; %f", &arrValues[0], &arrValues[1], &arrValues[2]) != 3)
            return TSFalse;
        a_Color = bCFloatColor(arrValues[0], arrValues[1], arrValues[2]);
        return TSTrue;
    }
};

class eCFloatAlphaColorText
{
public:
    static constexpr bool ms_bHasTextForm = true;

    static void ValueToText(bCFloatAlphaColor const & a_Color, bCString & a_strText)
    {
        a_strText.Format("%g; %g; %g; %g", static_cast<double>(a_Color.GetRed()),
                         static_cast<double>(a_Color.GetGreen()), static_cast<double>(a_Color.GetBlue()),
                         static_cast<double>(a_Color.GetAlpha()));
    }
    static TSBool TextToValue(bCString const & a_strText, bCFloatAlphaColor & a_Color)
    {
        float arrValues[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        if (std::sscanf(a_strText.GetText(), " %f ; %f ; %f ; %f", &arrValues[0], &arrValues[1], &arrValues[2],
                        &arrValues[3]) != 4)
            return TSFalse;
        a_Color = bCFloatAlphaColor(arrValues[0], arrValues[1], arrValues[2], arrValues[3]);
        return TSTrue;
    }
};

// A direction whose default is a normalised vector: "%.9g; %.9g; %.9g",
// nine digits, so that its text reads back to the same floats.
class eCDirectionText
{
public:
    static constexpr bool ms_bHasTextForm = true;

    static void ValueToText(bCVector const & a_vecValue, bCString & a_strText)
    {
        a_strText.Format("%.9g; %.9g; %.9g", static_cast<double>(a_vecValue.GetX()),
                         static_cast<double>(a_vecValue.GetY()), static_cast<double>(a_vecValue.GetZ()));
    }
    static TSBool TextToValue(bCString const & a_strText, bCVector & a_vecValue)
    {
        float arrValues[3] = {0.0f, 0.0f, 0.0f};
        if (std::sscanf(a_strText.GetText(), " %f ; %f ; %f", &arrValues[0], &arrValues[1], &arrValues[2]) != 3)
            return TSFalse;
        a_vecValue = bCVector(arrValues[0], arrValues[1], arrValues[2]);
        return TSTrue;
    }
};

// The list converter: its elements take the colour-with-alpha form.
class eCFloatAlphaColorListText : public eCFloatAlphaColorText
{
public:
    typedef eCFloatAlphaColorText bCElementConverter;
};

#endif
