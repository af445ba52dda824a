/*
 * Writes a range as two numbers joined by "; " and reads the same form back, with number
 * formatting and scanning left to bCPropertyTypeConverterText.
 */
#ifndef TS_AUDIORANGETEXT_H_INCLUDED
#define TS_AUDIORANGETEXT_H_INCLUDED

// eCRange1Text: the text form of a range property of the audio objects
// (a roll-off preset's distances, an emitter's intervals, chances and
// spread): "minimum; maximum".

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_range.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"

class eCRange1Text
{
public:
    static constexpr bool ms_bHasTextForm = true;

    static void ValueToText(bCRange1 const & a_Range, bCString & a_strText)
    {
        a_strText = bCPropertyTypeConverterText::FormatFloat(a_Range.GetMin());
        a_strText += "; ";
        a_strText += bCPropertyTypeConverterText::FormatFloat(a_Range.GetMax());
    }
    // Scans both numbers into locals first, so a missing separator or an unreadable number answers
    // false and leaves a_Range as it was. "10 ; 250" gives minimum 10 and maximum 250.
    static TSBool TextToValue(bCString const & a_strText, bCRange1 & a_Range)
    {
        char const * pcText = a_strText.GetText();
        char const * pcEnd  = pcText + a_strText.GetLength();
        TSF64        arrValues[2];
        for (TSI32 i = 0; i < 2; ++i)
        {
            if (i)
            {
                // Only the second pass expects a separator; blanks before the semicolon are
                // skipped here.
                while (pcText < pcEnd && (*pcText == ' ' || *pcText == '\t'))
                    ++pcText;
                if (pcText == pcEnd || *pcText != ';')
                    return TSFalse;
                ++pcText;
            }
            if (!bCPropertyTypeConverterText::ScanFloat(pcText, pcEnd, arrValues[i], &pcText))
                return TSFalse;
        }
        a_Range.SetMinMax(static_cast<TSF32>(arrValues[0]), static_cast<TSF32>(arrValues[1]));
        return TSTrue;
    }
};

#endif
