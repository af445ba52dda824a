// The trimming members of bCString. Every ini line, key and value is
// trimmed as it is read, so these loops run for each character of a
// configuration file; the file compiles without comparison tracing under
// the fuzzer (see bedrock/CMakeLists.txt).

#include <cstring>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_string_internal.h"

namespace
{
    char const * TextOrEmpty(char const * a_pcText)
    {
        return a_pcText ? a_pcText : "";
    }

    // A character belongs to a set when strchr finds it there, so the NUL
    // character belongs to every set.
    bool InSet(char const * a_pcSet, char a_c)
    {
        return std::strchr(a_pcSet, a_c) != nullptr;
    }

    // How many of the a_iCount characters a left trim drops. The first NUL
    // belongs to no trim class (a set holds it), so the count stops there.
    template <typename Pred> TSI32 LeftDrop(char const * a_pcText, TSI32 a_iCount, Pred a_Pred)
    {
        TSI32 iDrop = 0;
        while (iDrop < a_iCount && a_pcText[iDrop] != '\0' && a_Pred(a_pcText[iDrop]))
            ++iDrop;
        return iDrop;
    }

    // Where a right trim cuts the a_iCount characters: the start of the run
    // of trim characters that ends at the first NUL (or the end), -1 when
    // no such run ends there.
    template <typename Pred> TSI32 RightCut(char const * a_pcText, TSI32 a_iCount, Pred a_Pred)
    {
        TSI32 iRun = -1;
        for (TSI32 i = 0; i < a_iCount && a_pcText[i] != '\0'; ++i)
        {
            if (a_Pred(a_pcText[i]))
            {
                if (iRun < 0)
                    iRun = i;
            }
            else
                iRun = -1;
        }
        return iRun;
    }

    // The class of the plain trims: the "C" whitespace.
    constexpr auto IsTrimSpace = [](char a_c) { return bCStringChars::IsSpace(a_c); };
} // namespace

template <typename Pred> void bCString::TrimLeftIf(Pred a_Pred)
{
    if (IsEmpty())
        return;
    TSI32 const iDrop = LeftDrop(m_pcText, GetData()->m_iLength, a_Pred);
    if (iDrop == 0 || !CopyBeforeWrite())
        return;
    TSI32 iLength = GetData()->m_iLength - iDrop;
    std::memmove(m_pcText, m_pcText + iDrop, static_cast<size_t>(iLength) + 1);
    GetData()->m_iLength = iLength;
}

template <typename Pred> void bCString::TrimRightIf(Pred a_Pred)
{
    if (IsEmpty())
        return;
    TSI32 const iCut = RightCut(m_pcText, GetData()->m_iLength, a_Pred);
    if (iCut < 0 || !CopyBeforeWrite())
        return;
    SetLengthInPlace(iCut);
}

void bCString::TrimLeft()
{
    TrimLeftIf(IsTrimSpace);
}

void bCString::TrimLeft(char a_cChar)
{
    TrimLeftIf([a_cChar](char c) { return c == a_cChar; });
}

void bCString::TrimLeft(char const * a_pcSet)
{
    char const * pcSet = TextOrEmpty(a_pcSet);
    TrimLeftIf([pcSet](char c) { return InSet(pcSet, c); });
}

void bCString::TrimRight()
{
    TrimRightIf(IsTrimSpace);
}

void bCString::TrimRight(char a_cChar)
{
    TrimRightIf([a_cChar](char c) { return c == a_cChar; });
}

void bCString::TrimRight(char const * a_pcSet)
{
    char const * pcSet = TextOrEmpty(a_pcSet);
    TrimRightIf([pcSet](char c) { return InSet(pcSet, c); });
}

void bCString::Trim()
{
    TrimLeft();
    TrimRight();
}

void bCString::Trim(char a_cChar)
{
    TrimLeft(a_cChar);
    TrimRight(a_cChar);
}

void bCString::Trim(char const * a_pcSet)
{
    TrimLeft(a_pcSet);
    TrimRight(a_pcSet);
}

void bCString::Trim(TSBool a_bLeft, TSBool a_bRight)
{
    if (a_bLeft)
        TrimLeft();
    if (a_bRight)
        TrimRight();
}

void bCString::TrimSpan(char const * a_pcText, TSI32 & a_iStart, TSI32 & a_iCount)
{
    if (!a_pcText || a_iCount <= 0)
    {
        a_iCount = a_iCount < 0 ? 0 : a_iCount;
        return;
    }
    // As Trim: the left trim, then the right trim of what it left.
    TSI32 const iDrop = LeftDrop(a_pcText + a_iStart, a_iCount, IsTrimSpace);
    a_iStart += iDrop;
    a_iCount -= iDrop;
    TSI32 const iCut = RightCut(a_pcText + a_iStart, a_iCount, IsTrimSpace);
    if (iCut >= 0)
        a_iCount = iCut;
}
