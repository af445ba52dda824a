#ifndef TS_NUMBERTEXT_H_INCLUDED
#define TS_NUMBERTEXT_H_INCLUDED

// The text form of values made of several numbers (boxes, matrices,
// rectangles) in documents: each number the shortest text that reads back
// to the same number, joined by "; ". Reading skips blanks and ';' before
// each number and accepts trailing blanks, nothing else; on failure the
// numbers are left as they were.

#include <charconv>

#include "bedrock/kernel/ts_string.h"

template <typename E> void g_NumbersToText(E const * a_pNumbers, TSI32 a_iCount, bCString & a_strText)
{
    a_strText.Clear();
    for (TSI32 i = 0; i < a_iCount; ++i)
    {
        char                       acNumber[32];
        std::to_chars_result const Result = std::to_chars(acNumber, acNumber + sizeof(acNumber) - 1, a_pNumbers[i]);
        *Result.ptr                       = '\0';
        if (i)
            a_strText += "; ";
        a_strText += acNumber;
    }
}

template <typename E> TSBool g_TextToNumbers(bCString const & a_strText, E * a_pNumbers, TSI32 a_iCount)
{
    E            arrRead[16];
    char const * pcText = a_strText.GetText();
    char const * pcEnd  = pcText + a_strText.GetLength();
    if (a_iCount > 16)
        return TSFalse;
    for (TSI32 i = 0; i < a_iCount; ++i)
    {
        while (pcText < pcEnd && (*pcText == ' ' || *pcText == ';'))
            ++pcText;
        std::from_chars_result const Result = std::from_chars(pcText, pcEnd, arrRead[i]);
        if (Result.ec != std::errc())
            return TSFalse;
        pcText = Result.ptr;
    }
    while (pcText < pcEnd && *pcText == ' ')
        ++pcText;
    if (pcText != pcEnd)
        return TSFalse;
    for (TSI32 i = 0; i < a_iCount; ++i)
        a_pNumbers[i] = arrRead[i];
    return TSTrue;
}

#endif
