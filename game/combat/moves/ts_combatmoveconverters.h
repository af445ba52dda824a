#ifndef TS_COMBATMOVECONVERTERS_H_INCLUDED
#define TS_COMBATMOVECONVERTERS_H_INCLUDED

// The text forms of the combat moves' float properties.
//
// gCPropertyTypeConverterAnimationFrames: seconds held, whole animation
// frames (25 a second) in text. Reading takes one integer as "%i" reads it
// (a 0x prefix is hexadecimal, a leading 0 octal, text after the number is
// ignored); writing truncates the frame count towards zero and rounds up
// only a positive fraction greater than a half, so 12.5 frames are "12"
// and -13.75 frames "-13".
//
// gCPropertyTypeConverterRadiusEx: radians held, degrees in text ("%g"
// followed by the degree sign, the byte 0xB0 of the 8-bit text). Reading
// takes one "%g" number and ignores a trailing degree sign; the attribute
// form (ValueToAttributeText) is the plain number.
//
// Both read in the C locale and leave the value untouched when the text
// does not read.

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_types.h"
#include "game_export.h"

class GAME_EXPORT gCPropertyTypeConverterAnimationFrames
{
public:
    static constexpr TSI32 ms_iFramesPerSecond = 25;

    static void   ValueToText(TSF32 const & a_fSeconds, bCString & a_strText);
    static TSBool TextToValue(bCString const & a_strText, TSF32 & a_fSeconds);
    // The frame count written for a time in seconds.
    static TSI32 SecondsToFrames(TSF32 a_fSeconds);
};

class GAME_EXPORT gCPropertyTypeConverterRadiusEx
{
public:
    static void   ValueToText(TSF32 const & a_fRadians, bCString & a_strText);
    static TSBool TextToValue(bCString const & a_strText, TSF32 & a_fRadians);
    // The display text with every degree sign removed.
    static void ValueToAttributeText(TSF32 const & a_fRadians, bCString & a_strText);
};

#endif
