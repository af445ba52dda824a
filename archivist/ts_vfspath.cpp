#include "archivist/ts_vfspath.h"

#include <initializer_list>

#include "corekit/ts_rkfile.h"

namespace
{
    bool IsSeparator(char c)
    {
        return c == '/' || c == '\\';
    }

    // What each byte is to a path: a separator, a byte no name may hold, a
    // wildcard, or (0) a plain name byte. Every file operation checks its
    // path: one look-up a byte, where a test per kind of byte cost nine
    // comparisons (each traced under the fuzzer).
    constexpr TSU8 g_u8Separator = 1;
    constexpr TSU8 g_u8Forbidden = 2;
    constexpr TSU8 g_u8Wildcard  = 4;

    struct SPathBytes
    {
        TSU8 au8Class[256] = {};

        constexpr SPathBytes()
        {
            au8Class[static_cast<unsigned char>('/')]  = g_u8Separator;
            au8Class[static_cast<unsigned char>('\\')] = g_u8Separator;
            for (char c : {'\0', ':', '"', '<', '>', '|'})
                au8Class[static_cast<unsigned char>(c)] = g_u8Forbidden;
            au8Class[static_cast<unsigned char>('*')] = g_u8Wildcard;
            au8Class[static_cast<unsigned char>('?')] = g_u8Wildcard;
        }
    };
    constexpr SPathBytes g_PathBytes;

    // A name between separators, whose bytes' classes together are
    // a_u8Classes: not empty, not "." or "..", no forbidden byte, and a
    // wildcard only where allowed.
    bool IsSafeComponent(const char * a_pcBegin, TSI32 a_iLength, TSU8 a_u8Classes, bool a_bWildcards)
    {
        if (a_iLength <= 0)
            return false;
        if ((a_iLength == 1 && a_pcBegin[0] == '.') || (a_iLength == 2 && a_pcBegin[0] == '.' && a_pcBegin[1] == '.'))
            return false;
        if (a_u8Classes & g_u8Forbidden)
            return false;
        return a_bWildcards || !(a_u8Classes & g_u8Wildcard);
    }
} // namespace

bool g_RKIsSafeRelativePath(const bCString & a_strPath, bool a_bPattern)
{
    TSI32 iLength = a_strPath.GetLength();
    if (iLength == 0)
        return true;
    if (iLength > RK_MAX_VIRTUAL_PATH)
        return false;
    const char * pcText    = a_strPath.GetText();
    TSI32        iStart    = 0;
    TSU8         u8Classes = 0; // of the name's bytes so far
    for (TSI32 i = 0; i < iLength; ++i)
    {
        TSU8 const u8Class = g_PathBytes.au8Class[static_cast<unsigned char>(pcText[i])];
        if (u8Class != g_u8Separator)
        {
            u8Classes |= u8Class;
            continue;
        }
        // One trailing separator names the folder itself.
        if (i == iLength - 1 && i > iStart)
            return IsSafeComponent(pcText + iStart, i - iStart, u8Classes, false);
        if (!IsSafeComponent(pcText + iStart, i - iStart, u8Classes, false))
            return false;
        iStart    = i + 1;
        u8Classes = 0;
    }
    // Only the last name may be a pattern.
    return IsSafeComponent(pcText + iStart, iLength - iStart, u8Classes, a_bPattern);
}

bool g_RKIsSafeVirtualPath(const bCString & a_strPath, bool a_bPattern)
{
    TSI32 iLength = a_strPath.GetLength();
    if (iLength < 3 || iLength > RK_MAX_VIRTUAL_PATH || a_strPath.GetText()[0] != g_cVolumeNamePrefix)
        return false;
    const char * pcText = a_strPath.GetText();
    TSI32        iColon = a_strPath.Find(g_cVolumeTerminator);
    if (iColon < 2)
        return false;
    for (TSI32 i = 1; i < iColon; ++i)
    {
        char c = pcText[i];
        if (c == '\0' || IsSeparator(c) || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|')
            return false;
    }
    if (iColon == iLength - 1)
        return true;
    if (pcText[iColon + 1] != g_cUnixDirTerminator)
        return false;
    bCString strRest = a_strPath.Mid(iColon + 2);
    if (strRest.IsEmpty())
        return true;
    return g_RKIsSafeRelativePath(strRest, a_bPattern);
}

bool g_RKJoinPhysicalPath(const bCString & a_strBase, const bCString & a_strRest, bCString & a_strOut, bool a_bPattern)
{
    // Without a base the rest would name a path relative to the process.
    if (a_strBase.IsEmpty() || !g_RKIsSafeRelativePath(a_strRest, a_bPattern))
        return false;
    bCString strJoined = a_strBase + a_strRest;
    g_RKPathMakeWindows(strJoined);
    a_strOut = strJoined;
    return true;
}
