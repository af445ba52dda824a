#include "archivist/ts_vfspath.h"

#include "corekit/ts_rkfile.h"

namespace
{
    bool IsSeparator(char c)
    {
        return c == '/' || c == '\\';
    }

    bool IsSafeComponent(const char * a_pcBegin, TSI32 a_iLength, bool a_bWildcards)
    {
        if (a_iLength <= 0)
            return false;
        if ((a_iLength == 1 && a_pcBegin[0] == '.') || (a_iLength == 2 && a_pcBegin[0] == '.' && a_pcBegin[1] == '.'))
            return false;
        for (TSI32 i = 0; i < a_iLength; ++i)
        {
            char c = a_pcBegin[i];
            if (c == '\0' || c == ':' || c == '"' || c == '<' || c == '>' || c == '|')
                return false;
            if ((c == '*' || c == '?') && !a_bWildcards)
                return false;
        }
        return true;
    }
} // namespace

bool g_RKIsSafeRelativePath(const bCString & a_strPath, bool a_bPattern)
{
    TSI32 iLength = a_strPath.GetLength();
    if (iLength == 0)
        return true;
    if (iLength > RK_MAX_VIRTUAL_PATH)
        return false;
    const char * pcText = a_strPath.GetText();
    TSI32        iStart = 0;
    for (TSI32 i = 0; i <= iLength; ++i)
    {
        if (i < iLength && !IsSeparator(pcText[i]))
            continue;
        bool bLast = i == iLength;
        // One trailing separator names the folder itself.
        if (!bLast && i == iLength - 1 && i > iStart)
            return IsSafeComponent(pcText + iStart, i - iStart, false);
        if (!IsSafeComponent(pcText + iStart, i - iStart, a_bPattern && bLast))
            return false;
        iStart = i + 1;
    }
    return true;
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
