#ifndef TS_BOXTEXT_H_INCLUDED
#define TS_BOXTEXT_H_INCLUDED

// eCBoxText: the text form of a box property (a mesh's boundary, a
// sub-mesh's extents): six numbers, the minimum then the maximum corner,
// joined by "; ". An invalid box (the infinite sentinels of a box nothing
// was merged into yet) is written "inf" and "-inf" and read back so.

#include <cstdio>
#include <cstring>
#include <limits>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"

class eCBoxText
{
public:
    static constexpr bool ms_bHasTextForm = true;

    static void ValueToText(bCBox const & a_Box, bCString & a_strText)
    {
        a_strText.Clear();
        for (TSI32 i = 0; i < 6; ++i)
        {
            if (i)
                a_strText += "; ";
            TSF32 const fValue = i < 3 ? a_Box.GetMin()[i] : a_Box.GetMax()[i - 3];
            if (fValue != fValue)
                a_strText += "nan";
            else if (fValue > 3.402823466e+38f || fValue < -3.402823466e+38f)
                a_strText += fValue > 0.0f ? "inf" : "-inf";
            else
            {
                // Nine digits read back to the same float (the box's sentinels included).
                char acValue[32];
                std::snprintf(acValue, sizeof(acValue), "%.9g", static_cast<TSF64>(fValue));
                a_strText += acValue;
            }
        }
    }
    static TSBool TextToValue(bCString const & a_strText, bCBox & a_Box)
    {
        TSF32        arrValues[6];
        char const * pcText = a_strText.GetText();
        char const * pcEnd  = pcText + a_strText.GetLength();
        for (TSI32 i = 0; i < 6; ++i)
        {
            if (i)
            {
                while (pcText < pcEnd && (*pcText == ' ' || *pcText == '\t'))
                    ++pcText;
                if (pcText == pcEnd || *pcText != ';')
                    return TSFalse;
                ++pcText;
            }
            while (pcText < pcEnd && (*pcText == ' ' || *pcText == '\t'))
                ++pcText;
            TSF64 dValue = 0.0;
            if (Word(pcText, pcEnd, "inf"))
                arrValues[i] = std::numeric_limits<TSF32>::infinity();
            else if (Word(pcText, pcEnd, "-inf"))
                arrValues[i] = -std::numeric_limits<TSF32>::infinity();
            else if (Word(pcText, pcEnd, "nan"))
                arrValues[i] = std::numeric_limits<TSF32>::quiet_NaN();
            else if (bCPropertyTypeConverterText::ScanFloat(pcText, pcEnd, dValue, &pcText))
                arrValues[i] = static_cast<TSF32>(dValue);
            else
                return TSFalse;
        }
        a_Box = bCBox(bCVector(arrValues[0], arrValues[1], arrValues[2]),
                      bCVector(arrValues[3], arrValues[4], arrValues[5]));
        return TSTrue;
    }

private:
    // The word at the cursor, which then moves behind it.
    static bool Word(char const *& a_pcText, char const * a_pcEnd, char const * a_pcWord)
    {
        std::size_t const uLength = std::strlen(a_pcWord);
        if (static_cast<std::size_t>(a_pcEnd - a_pcText) < uLength || std::strncmp(a_pcText, a_pcWord, uLength) != 0)
            return false;
        a_pcText += uLength;
        return true;
    }
};

#endif
