#ifndef TS_FXTABLEINTERNAL_H_INCLUDED
#define TS_FXTABLEINTERNAL_H_INCLUDED

// Helpers shared by the table's sources. Internal to Winframe.

#include "bedrock/kernel/ts_unicodestring.h"

// The form of a key or label in the indexes: lower-cased and cut at its first
// 0 unit, since the wide strings compare and hash only up to there (a text
// that starts with a 0 unit would otherwise never equal itself).
inline bCUnicodeString g_FXLower(const bCUnicodeString & a_strText)
{
    const TSWChar * pText   = a_strText.GetText();
    TSI32           iLength = 0;
    while (iLength < a_strText.GetLength() && pText[iLength] != 0)
        ++iLength;
    bCUnicodeString strLower = iLength == a_strText.GetLength() ? a_strText : bCUnicodeString(pText, iLength);
    strLower.ToLower();
    return strLower;
}

// Makes room for a_iNeeded elements, doubling the capacity: columns grow one
// cell at a time while a table is read or filled, and the arrays' own small
// steps would move every cell again and again.
template <typename Array> void g_FXReserveFor(Array & a_Array, TSI32 a_iNeeded)
{
    if (a_iNeeded <= a_Array.GetCapacity())
        return;
    TSI32 iDouble = a_Array.GetCapacity() > 0x3FFFFFFF ? a_iNeeded : a_Array.GetCapacity() * 2;
    a_Array.Reserve(a_iNeeded > iDouble ? a_iNeeded : iDouble, -1);
}

// The smallest prime not below the value (at least 2).
inline TSI32 g_FXNextPrime(TSU32 a_Value)
{
    if (a_Value < 2)
        return 2;
    if (a_Value > 0x7FFFFFF0u)
        a_Value = 0x7FFFFFF0u;
    for (TSU32 Candidate = a_Value | 1;; Candidate += 2)
    {
        bool bPrime = true;
        for (TSU32 Divisor = 3; Divisor * Divisor <= Candidate; Divisor += 2)
            if (Candidate % Divisor == 0)
            {
                bPrime = false;
                break;
            }
        if (bPrime)
            return static_cast<TSI32>(Candidate);
    }
}

#endif
