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
} // namespace

template <typename Pred> void bCString::TrimLeftIf(Pred a_Pred)
{
    if (IsEmpty())
        return;
    // The terminating NUL belongs to no trim class, so the count stops there.
    TSI32 iDrop = 0;
    while (m_pcText[iDrop] != '\0' && a_Pred(m_pcText[iDrop]))
        ++iDrop;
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
    // One walk to the first NUL, remembering where the last run began.
    char const * pcRun = nullptr;
    for (char const * p = m_pcText; *p != '\0'; ++p)
    {
        if (a_Pred(*p))
        {
            if (!pcRun)
                pcRun = p;
        }
        else
            pcRun = nullptr;
    }
    if (!pcRun)
        return;
    TSI32 iCut = static_cast<TSI32>(pcRun - m_pcText);
    if (!CopyBeforeWrite())
        return;
    SetLengthInPlace(iCut);
}

void bCString::TrimLeft()
{
    TrimLeftIf([](char c) { return bCStringChars::IsSpace(c); });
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
    TrimRightIf([](char c) { return bCStringChars::IsSpace(c); });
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
