#ifndef TS_CONTROLTEXT_H_INCLUDED
#define TS_CONTROLTEXT_H_INCLUDED

// Text in the records of the control messages: stored from a caller's 8-bit
// or wide pointer, and copied back into a caller's buffer of a given size.
// 8-bit text converts byte for byte. A caller's buffer is written within the
// size the caller gave, terminator included, and never beyond.

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_unicodestring.h"

// A null pointer stores the empty text.
inline void g_RKStoreText(bCUnicodeString & a_strOut, char const * a_pcText)
{
    if (a_pcText)
        a_strOut.SetAnsiText(a_pcText);
    else
        a_strOut.Clear();
}

inline void g_RKStoreText(bCUnicodeString & a_strOut, TSWChar const * a_pText)
{
    if (a_pText)
        a_strOut.SetText(a_pText);
    else
        a_strOut.Clear();
}

// Copies at most a_iSize - 1 units and the terminator; false for a null
// buffer or a size below 1.
template <class C> bool g_RKCopyUnits(C const * a_pSource, TSI32 a_iLength, C * a_pBuffer, TSI32 a_iSize)
{
    if (!a_pBuffer || a_iSize <= 0)
        return false;
    TSI32 iCount = a_iLength < a_iSize - 1 ? a_iLength : a_iSize - 1;
    for (TSI32 i = 0; i < iCount; ++i)
        a_pBuffer[i] = a_pSource[i];
    a_pBuffer[iCount] = 0;
    return true;
}

inline bool g_RKCopyText(bCUnicodeString const & a_strText, TSWChar * a_pBuffer, TSI32 a_iSize)
{
    return g_RKCopyUnits(a_strText.GetText(), a_strText.GetLength(), a_pBuffer, a_iSize);
}

inline bool g_RKCopyText(bCUnicodeString const & a_strText, char * a_pcBuffer, TSI32 a_iSize)
{
    if (!a_pcBuffer || a_iSize <= 0)
        return false;
    bCString strNarrow = a_strText.GetAnsiText();
    return g_RKCopyUnits(strNarrow.GetText(), strNarrow.GetLength(), a_pcBuffer, a_iSize);
}

#endif
