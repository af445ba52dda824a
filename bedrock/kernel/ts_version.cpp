/*
 * Answers version questions from the built-in version table alone. FindEntry reduces a file name
 * to a table row, GetVersion prints that row as text, and ParseVersionString turns such text back
 * into four numbers. CheckFileVersion chains the two, and GetDLLVersion simply forwards to it, so
 * both give the same answer for the same name. The only state kept between calls is GetVersion's
 * per-thread text buffer.
 */
#include "bedrock/kernel/ts_version.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "bedrock/kernel/ts_codec.h"
#include "bedrock/kernel/ts_versiontable.h"

namespace
{
    // The limit applies to the whole argument, folder included, before anything is stripped.
    constexpr std::size_t c_uMaxFileName = 259;

    // The table row of a file, or null.
    bSVersionTableEntry const * FindEntry(char const * a_pcFileName)
    {
        if (!a_pcFileName || !*a_pcFileName || std::strlen(a_pcFileName) > c_uMaxFileName)
            return nullptr;
        std::string       strName(a_pcFileName);
        std::size_t const uSlash = strName.find_last_of("/\\");
        // Both slash kinds end a folder, so Windows paths work on Linux too. A name that ends in a
        // slash becomes empty and is refused below.
        if (uSlash != std::string::npos)
            strName.erase(0, uSlash + 1);
        for (char const * pcSuffix : {".dll", ".so", ".exe"})
        {
            if (g_EndsWithNoCase(strName, pcSuffix))
            {
                strName.resize(strName.size() - std::strlen(pcSuffix));
                // Only one suffix is removed: "a.dll.exe" becomes "a.dll", not "a".
                break;
            }
        }
        if (strName.empty())
            return nullptr;
        // "lib" is a decoration only when what follows is a known name:
        // a library may well be called "Library".
        std::string const strUndecorated =
            strName.size() > 3 && strncasecmp(strName.c_str(), "lib", 3) == 0 ? strName.substr(3) : std::string();
        // The full name is tried against the whole table before the shortened one, so "Library"
        // finds its own row and "rary" is looked up only if that fails.
        for (TSU32 i = 0; i < g_u32VersionTableSize; ++i)
        {
            char const * pcEntry = g_arrVersionTable[i].m_pcName;
            if (strcasecmp(pcEntry, strName.c_str()) == 0)
                return &g_arrVersionTable[i];
        }
        if (!strUndecorated.empty())
            for (TSU32 i = 0; i < g_u32VersionTableSize; ++i)
                if (strcasecmp(g_arrVersionTable[i].m_pcName, strUndecorated.c_str()) == 0)
                    return &g_arrVersionTable[i];
        return nullptr;
    }

    // atoi as the C runtime does it, saturated instead of overflowing:
    // leading blanks, a sign, digits; anything else ends the number.
    TSI32 ReadDecimal(char const * a_pcBegin, char const * a_pcEnd)
    {
        char const * p = a_pcBegin;
        while (p < a_pcEnd && (*p == ' ' || (*p >= '\t' && *p <= '\r')))
            ++p;
        TSBool bNegative = TSFalse;
        if (p < a_pcEnd && (*p == '+' || *p == '-'))
            bNegative = *p++ == '-';
        TSI64 i64Value = 0;
        for (; p < a_pcEnd && *p >= '0' && *p <= '9'; ++p)
        {
            i64Value = i64Value * 10 + (*p - '0');
            // Clamping after each digit keeps the next multiplication far from 64-bit overflow,
            // however long the number. The cap is one above INT32_MAX so that "-2147483648" still
            // reads exactly, while "2147483648" becomes 2147483647 below.
            if (i64Value > static_cast<TSI64>(INT32_MAX) + 1)
                i64Value = static_cast<TSI64>(INT32_MAX) + 1;
        }
        if (bNegative)
            i64Value = -i64Value;
        if (i64Value > INT32_MAX)
            return INT32_MAX;
        return static_cast<TSI32>(i64Value);
    }
} // namespace

char const * GetVersion(char const * a_pcFileName)
{
    bSVersionTableEntry const * pEntry = FindEntry(a_pcFileName);
    if (!pEntry)
        return nullptr;
    // Four unsigned numbers of up to ten digits plus three separators need at most 46 characters,
    // so the text is never cut.
    thread_local char s_arrVersion[256];
    std::snprintf(s_arrVersion, sizeof(s_arrVersion), "%u, %u, %u, %u", static_cast<unsigned>(pEntry->m_u16Major),
                  static_cast<unsigned>(pEntry->m_u16Minor), static_cast<unsigned>(pEntry->m_u16Build),
                  static_cast<unsigned>(pEntry->m_u16Revision));
    return s_arrVersion;
}

TSBool ParseVersionString(char const * a_pcText, TSI32 & a_iMajor, TSI32 & a_iMinor, TSI32 & a_iBuild,
                          TSI32 & a_iRevision)
{
    if (!a_pcText)
        return TSFalse;
    // Up to four parts between commas; runs of commas count as one
    // separator, as the runtime's tokenizer treated them.
    TSI32        arrValues[4] = {0, 0, 0, 0};
    TSI32        iParts       = 0;
    char const * p            = a_pcText;
    while (iParts < 4)
    {
        while (*p == ',')
            ++p;
        // Trailing commas end the text here without adding a part.
        if (!*p)
            break;
        char const * pcEnd = p;
        while (*pcEnd && *pcEnd != ',')
            ++pcEnd;
        // The part holds at least one character, so the loop always advances. A part of blanks
        // alone still counts and reads as 0: "1, ,3" gives 1, 0, 3, whereas "1,,3" has only two
        // parts and fails.
        arrValues[iParts++] = ReadDecimal(p, pcEnd);
        p                   = pcEnd;
    }
    if (iParts < 3)
        return TSFalse;
    // The outputs are written only once the text is accepted; anything after a fourth part is
    // ignored.
    a_iMajor    = arrValues[0];
    a_iMinor    = arrValues[1];
    a_iBuild    = arrValues[2];
    a_iRevision = arrValues[3];
    return TSTrue;
}

TSBool CheckFileVersion(char const * a_pcFileName, TSI32 & a_iMajor, TSI32 & a_iMinor, TSI32 & a_iBuild,
                        TSI32 & a_iRevision)
{
    char const * pcVersion = GetVersion(a_pcFileName);
    if (!pcVersion)
        return TSFalse;
    // The text is parsed at once, before another GetVersion call on this thread can overwrite it.
    return ParseVersionString(pcVersion, a_iMajor, a_iMinor, a_iBuild, a_iRevision);
}

TSBool GetDLLVersion(char const * a_pcFileName, TSI32 & a_iMajor, TSI32 & a_iMinor, TSI32 & a_iBuild,
                     TSI32 & a_iRevision)
{
    // The table is the one source of versions: the file is never loaded.
    return CheckFileVersion(a_pcFileName, a_iMajor, a_iMinor, a_iBuild, a_iRevision);
}
