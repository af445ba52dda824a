// UTF-16 strings, characters and the 8-bit conversions of the platform
// wrappers. None of it depends on the user's locale.

#include "bedrock/kernel/ts_wrappers.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

// ---------------------------------------------------------------------------
// Characters
// ---------------------------------------------------------------------------

TSBool g_iswupper(TSWChar a_Char)
{
    return (a_Char >= u'A' && a_Char <= u'Z') || (a_Char >= 0xC0 && a_Char <= 0xDE && a_Char != 0xD7);
}

TSBool g_iswlower(TSWChar a_Char)
{
    return (a_Char >= u'a' && a_Char <= u'z') || (a_Char >= 0xDF && a_Char <= 0xFF && a_Char != 0xF7);
}

TSWChar g_towupper(TSWChar a_Char)
{
    // Lower-case letters whose upper case lies outside Latin-1 (sharp s,
    // y with diaeresis) keep their form, so that text stays 8-bit clean.
    if ((a_Char >= u'a' && a_Char <= u'z') || (a_Char >= 0xE0 && a_Char <= 0xFE && a_Char != 0xF7))
        return static_cast<TSWChar>(a_Char - 0x20);
    return a_Char;
}

TSWChar g_towlower(TSWChar a_Char)
{
    if ((a_Char >= u'A' && a_Char <= u'Z') || (a_Char >= 0xC0 && a_Char <= 0xDE && a_Char != 0xD7))
        return static_cast<TSWChar>(a_Char + 0x20);
    return a_Char;
}

TSBool g_iswspace(TSWChar a_Char)
{
    return (a_Char >= 0x09 && a_Char <= 0x0D) || a_Char == 0x20 || a_Char == 0x85 || a_Char == 0xA0 ||
           a_Char == 0x1680 || (a_Char >= 0x2000 && a_Char <= 0x200A) || a_Char == 0x2028 || a_Char == 0x2029 ||
           a_Char == 0x202F || a_Char == 0x205F || a_Char == 0x3000;
}

TSBool g_iswascii(TSWChar a_Char)
{
    return a_Char < 0x80;
}

TSBool g_iswdigit(TSWChar a_Char)
{
    return a_Char >= u'0' && a_Char <= u'9';
}

TSBool g_iswalpha(TSWChar a_Char)
{
    if (a_Char < 0x100)
        return g_iswupper(a_Char) || g_iswlower(a_Char) || a_Char == 0xAA || a_Char == 0xB5 || a_Char == 0xBA;
    return (a_Char <= 0x024F) ||                                        // Latin Extended-A and -B
           (a_Char >= 0x0370 && a_Char <= 0x03FF && a_Char != 0x037E && // Greek (without its
            a_Char != 0x0387 && a_Char != 0x0375) ||                    // punctuation)
           (a_Char >= 0x0400 && a_Char <= 0x0481) ||
           (a_Char >= 0x048A && a_Char <= 0x052F) || // Cyrillic
           (a_Char >= 0x1E00 && a_Char <= 0x1FFF) || // Latin and Greek additions
           (a_Char >= 0x3041 && a_Char <= 0x30FF && a_Char != 0x30A0 && a_Char != 0x30FB) ||   // kana
           (a_Char >= 0x3400 && a_Char <= 0x4DBF) || (a_Char >= 0x4E00 && a_Char <= 0x9FFF) || // ideographs
           (a_Char >= 0xAC00 && a_Char <= 0xD7A3);                                             // Hangul syllables
}

TSBool g_iswalnum(TSWChar a_Char)
{
    return g_iswdigit(a_Char) || g_iswalpha(a_Char);
}

// ---------------------------------------------------------------------------
// Strings
// ---------------------------------------------------------------------------

namespace
{
    TSWChar const s_Empty[1] = {0};

    TSWChar const * OrEmpty(TSWChar const * a_pText)
    {
        return a_pText ? a_pText : s_Empty;
    }
} // namespace

TSU32 g_wcslen(TSWChar const * a_pText)
{
    TSU32 u32Length = 0;
    if (a_pText)
        while (a_pText[u32Length])
            ++u32Length;
    return u32Length;
}

TSI32 g_wcscmp(TSWChar const * a_pLeft, TSWChar const * a_pRight)
{
    return g_wcsncmp(a_pLeft, a_pRight, UINT32_MAX);
}

TSI32 g_wcsncmp(TSWChar const * a_pLeft, TSWChar const * a_pRight, TSU32 a_u32Count)
{
    a_pLeft  = OrEmpty(a_pLeft);
    a_pRight = OrEmpty(a_pRight);
    for (TSU32 i = 0; i < a_u32Count; ++i)
    {
        if (a_pLeft[i] != a_pRight[i])
            return a_pLeft[i] < a_pRight[i] ? -1 : 1;
        if (!a_pLeft[i])
            break;
    }
    return 0;
}

TSI32 g_wcsicmp(TSWChar const * a_pLeft, TSWChar const * a_pRight)
{
    a_pLeft  = OrEmpty(a_pLeft);
    a_pRight = OrEmpty(a_pRight);
    for (TSU32 i = 0;; ++i)
    {
        TSWChar const cLeft  = g_towlower(a_pLeft[i]);
        TSWChar const cRight = g_towlower(a_pRight[i]);
        if (cLeft != cRight)
            return cLeft < cRight ? -1 : 1;
        if (!cLeft)
            return 0;
    }
}

TSWChar const * g_wcschr(TSWChar const * a_pText, TSWChar a_Char)
{
    if (!a_pText)
        return nullptr;
    for (;; ++a_pText)
    {
        if (*a_pText == a_Char)
            return a_pText;
        if (!*a_pText)
            return nullptr;
    }
}

TSWChar const * g_wcsrchr(TSWChar const * a_pText, TSWChar a_Char)
{
    if (!a_pText)
        return nullptr;
    TSWChar const * pFound = nullptr;
    for (;; ++a_pText)
    {
        if (*a_pText == a_Char)
            pFound = a_pText;
        if (!*a_pText)
            return pFound;
    }
}

TSWChar const * g_wcsstr(TSWChar const * a_pText, TSWChar const * a_pFind)
{
    if (!a_pText)
        return nullptr;
    a_pFind = OrEmpty(a_pFind);
    if (!*a_pFind)
        return a_pText;
    for (; *a_pText; ++a_pText)
    {
        TSU32 i = 0;
        while (a_pFind[i] && a_pText[i] == a_pFind[i])
            ++i;
        if (!a_pFind[i])
            return a_pText;
    }
    return nullptr;
}

TSU32 g_wcscspn(TSWChar const * a_pText, TSWChar const * a_pSet)
{
    a_pText         = OrEmpty(a_pText);
    a_pSet          = OrEmpty(a_pSet);
    TSU32 u32Length = 0;
    while (a_pText[u32Length] && !g_wcschr(a_pSet, a_pText[u32Length]))
        ++u32Length;
    return u32Length;
}

TSU32 g_wcsspn(TSWChar const * a_pText, TSWChar const * a_pSet)
{
    a_pText         = OrEmpty(a_pText);
    a_pSet          = OrEmpty(a_pSet);
    TSU32 u32Length = 0;
    while (a_pText[u32Length] && g_wcschr(a_pSet, a_pText[u32Length]))
        ++u32Length;
    return u32Length;
}

TSWChar const * g_wcspbrk(TSWChar const * a_pText, TSWChar const * a_pSet)
{
    if (!a_pText)
        return nullptr;
    TSU32 const u32Span = g_wcscspn(a_pText, a_pSet);
    return a_pText[u32Span] ? a_pText + u32Span : nullptr;
}

namespace
{
    // The ASCII prefix a number may use, narrowed so that the C library can
    // read it in the C locale. Stops at the first unit that cannot belong.
    std::string NarrowNumber(TSWChar const * a_pText, TSU32 & a_u32Skipped)
    {
        a_u32Skipped = 0;
        while (g_iswspace(a_pText[a_u32Skipped]))
            ++a_u32Skipped;
        std::string strNarrow;
        for (TSWChar const * p = a_pText + a_u32Skipped; *p && *p < 0x80 && strNarrow.size() < 512; ++p)
        {
            char const c = static_cast<char>(*p);
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f')
                break;
            strNarrow += c;
        }
        return strNarrow;
    }
} // namespace

TSF64 g_wcstod(TSWChar const * a_pText, TSWChar const ** a_ppEnd)
{
    a_pText                      = OrEmpty(a_pText);
    TSU32             u32Skipped = 0;
    std::string const strNumber  = NarrowNumber(a_pText, u32Skipped);
    char *            pcEnd      = nullptr;
    TSF64 const       dValue     = std::strtod(strNumber.c_str(), &pcEnd);
    std::size_t const uUsed      = static_cast<std::size_t>(pcEnd - strNumber.c_str());
    if (a_ppEnd)
        *a_ppEnd = uUsed ? a_pText + u32Skipped + uUsed : a_pText;
    return dValue;
}

TSI32 g_wcstol(TSWChar const * a_pText, TSWChar const ** a_ppEnd, TSI32 a_iBase)
{
    a_pText = OrEmpty(a_pText);
    if (a_iBase != 0 && (a_iBase < 2 || a_iBase > 36))
    {
        if (a_ppEnd)
            *a_ppEnd = a_pText;
        return 0;
    }
    TSU32             u32Skipped = 0;
    std::string const strNumber  = NarrowNumber(a_pText, u32Skipped);
    char *            pcEnd      = nullptr;
    errno                        = 0;
    TSI64 const       i64Value   = std::strtoll(strNumber.c_str(), &pcEnd, a_iBase);
    std::size_t const uUsed      = static_cast<std::size_t>(pcEnd - strNumber.c_str());
    if (a_ppEnd)
        *a_ppEnd = uUsed ? a_pText + u32Skipped + uUsed : a_pText;
    if (i64Value > INT32_MAX)
        return INT32_MAX;
    if (i64Value < INT32_MIN)
        return INT32_MIN;
    return static_cast<TSI32>(i64Value);
}

// ---------------------------------------------------------------------------
// Conversions
// ---------------------------------------------------------------------------

namespace
{
    constexpr TSWChar c_Replacement = 0xFFFD;

    TSBool IsLatin1(TSU32 a_u32CodePage)
    {
        return a_u32CodePage == CP_ACP || a_u32CodePage == CP_OEMCP || a_u32CodePage == CP_LATIN1;
    }

    // Appends through a bounded writer: counts everything, stores what fits.
    template <typename T> struct bSWriter
    {
        T *    m_pOut;
        TSI32  m_iSize;
        TSI32  m_iCount    = 0;
        TSBool m_bOverflow = TSFalse;

        void Put(T a_Value)
        {
            if (m_iCount == INT32_MAX)
            {
                m_bOverflow = TSTrue;
                return;
            }
            if (m_iSize > 0)
            {
                if (m_iCount >= m_iSize)
                {
                    m_bOverflow = TSTrue;
                    return;
                }
                m_pOut[m_iCount] = a_Value;
            }
            ++m_iCount;
        }
    };
} // namespace

TSI32 g_WideCharToMultiByte(TSU32 a_u32CodePage, TSU32 /*a_u32Flags*/, TSWChar const * a_pWide, TSI32 a_iWideLength,
                            char * a_pcOut, TSI32 a_iOutSize, char const * a_pcDefaultChar, TSBool * a_pbUsedDefault)
{
    if (a_pbUsedDefault)
        *a_pbUsedDefault = TSFalse;
    if (!a_pWide || a_iWideLength < -1 || a_iWideLength == 0 || a_iOutSize < 0 || (a_iOutSize > 0 && !a_pcOut))
        return 0;
    if (!IsLatin1(a_u32CodePage) && a_u32CodePage != CP_UTF8)
        return 0;
    TSI32 const    iLength = a_iWideLength == -1 ? static_cast<TSI32>(g_wcslen(a_pWide)) + 1 : a_iWideLength;
    bSWriter<char> Out{a_pcOut, a_iOutSize};
    char const     cDefault = a_pcDefaultChar ? *a_pcDefaultChar : '?';
    for (TSI32 i = 0; i < iLength && !Out.m_bOverflow; ++i)
    {
        TSU32 u32Code = a_pWide[i];
        if (IsLatin1(a_u32CodePage))
        {
            if (u32Code > 0xFF)
            {
                if (a_pbUsedDefault)
                    *a_pbUsedDefault = TSTrue;
                Out.Put(cDefault);
            }
            else
                Out.Put(static_cast<char>(u32Code));
            continue;
        }
        if (u32Code >= 0xD800 && u32Code <= 0xDBFF && i + 1 < iLength && a_pWide[i + 1] >= 0xDC00 &&
            a_pWide[i + 1] <= 0xDFFF)
        {
            u32Code = 0x10000 + ((u32Code - 0xD800) << 10) + (a_pWide[i + 1] - 0xDC00u);
            ++i;
        }
        else if (u32Code >= 0xD800 && u32Code <= 0xDFFF)
            u32Code = c_Replacement;
        if (u32Code < 0x80)
            Out.Put(static_cast<char>(u32Code));
        else if (u32Code < 0x800)
        {
            Out.Put(static_cast<char>(0xC0 | (u32Code >> 6)));
            Out.Put(static_cast<char>(0x80 | (u32Code & 0x3F)));
        }
        else if (u32Code < 0x10000)
        {
            Out.Put(static_cast<char>(0xE0 | (u32Code >> 12)));
            Out.Put(static_cast<char>(0x80 | ((u32Code >> 6) & 0x3F)));
            Out.Put(static_cast<char>(0x80 | (u32Code & 0x3F)));
        }
        else
        {
            Out.Put(static_cast<char>(0xF0 | (u32Code >> 18)));
            Out.Put(static_cast<char>(0x80 | ((u32Code >> 12) & 0x3F)));
            Out.Put(static_cast<char>(0x80 | ((u32Code >> 6) & 0x3F)));
            Out.Put(static_cast<char>(0x80 | (u32Code & 0x3F)));
        }
    }
    return Out.m_bOverflow ? 0 : Out.m_iCount;
}

TSI32 g_MultiByteToWideChar(TSU32 a_u32CodePage, TSU32 /*a_u32Flags*/, char const * a_pcText, TSI32 a_iTextLength,
                            TSWChar * a_pOut, TSI32 a_iOutSize)
{
    if (!a_pcText || a_iTextLength < -1 || a_iTextLength == 0 || a_iOutSize < 0 || (a_iOutSize > 0 && !a_pOut))
        return 0;
    if (!IsLatin1(a_u32CodePage) && a_u32CodePage != CP_UTF8)
        return 0;
    TSI32 iLength = a_iTextLength;
    if (iLength == -1)
    {
        iLength = 0;
        while (a_pcText[iLength] && iLength < INT32_MAX - 1)
            ++iLength;
        ++iLength;
    }
    auto const *      pBytes = reinterpret_cast<unsigned char const *>(a_pcText);
    bSWriter<TSWChar> Out{a_pOut, a_iOutSize};
    for (TSI32 i = 0; i < iLength && !Out.m_bOverflow;)
    {
        TSU32 const u32Lead = pBytes[i];
        if (IsLatin1(a_u32CodePage) || u32Lead < 0x80)
        {
            Out.Put(static_cast<TSWChar>(u32Lead));
            ++i;
            continue;
        }
        // The sequence length and the smallest code it may carry (shorter
        // forms of a code are malformed).
        TSI32 iFollow = 0;
        TSU32 u32Code = 0;
        TSU32 u32Min  = 0;
        if (u32Lead >= 0xC2 && u32Lead <= 0xDF)
            iFollow = 1, u32Code = u32Lead & 0x1F, u32Min = 0x80;
        else if (u32Lead >= 0xE0 && u32Lead <= 0xEF)
            iFollow = 2, u32Code = u32Lead & 0x0F, u32Min = 0x800;
        else if (u32Lead >= 0xF0 && u32Lead <= 0xF4)
            iFollow = 3, u32Code = u32Lead & 0x07, u32Min = 0x10000;
        TSI32  iTaken = 1;
        TSBool bValid = iFollow > 0;
        for (TSI32 k = 0; bValid && k < iFollow; ++k)
        {
            if (i + iTaken >= iLength || (pBytes[i + iTaken] & 0xC0) != 0x80)
            {
                bValid = TSFalse;
                break;
            }
            u32Code = (u32Code << 6) | (pBytes[i + iTaken] & 0x3F);
            ++iTaken;
        }
        if (bValid && (u32Code < u32Min || u32Code > 0x10FFFF || (u32Code >= 0xD800 && u32Code <= 0xDFFF)))
            bValid = TSFalse;
        if (!bValid)
        {
            // One replacement per malformed lead byte or broken sequence.
            Out.Put(c_Replacement);
            i += iTaken;
            continue;
        }
        if (u32Code >= 0x10000)
        {
            u32Code -= 0x10000;
            Out.Put(static_cast<TSWChar>(0xD800 + (u32Code >> 10)));
            Out.Put(static_cast<TSWChar>(0xDC00 + (u32Code & 0x3FF)));
        }
        else
            Out.Put(static_cast<TSWChar>(u32Code));
        i += iTaken;
    }
    return Out.m_bOverflow ? 0 : Out.m_iCount;
}
