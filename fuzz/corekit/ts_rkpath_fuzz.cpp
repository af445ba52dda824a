// The path helpers that take names from data: canonicalisation, pattern and
// spec-list matching, and splitting and joining paths, on arbitrary text.
// The input is a path (or file name), then after the first line break a find
// pattern (the path itself without one); its first byte sets the size of
// the canonical buffer. Whatever the input, nothing may fault or run over a
// buffer, and:
// - a canonical path holds no "." or ".." component and (without a ':'
//   past its drive) is its own canonical form; a buffer too small for it
//   gets an empty string;
// - joining the parts of a split gives the path back; the buffer forms give
//   the same parts, or empty ones when a part does not fit;
// - every name matches "*" and "*.*", and a name without wildcards, list
//   separators or outer blanks matches itself in either case.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_string.h"
#include "corekit/ts_rkfile.h"

namespace
{
    bool HasDotComponent(const std::string & a_strPath)
    {
        std::size_t uStart = 0;
        for (std::size_t i = 0; i <= a_strPath.size(); ++i)
        {
            if (i < a_strPath.size() && a_strPath[i] != '/' && a_strPath[i] != '\\')
                continue;
            std::string strPart = a_strPath.substr(uStart, i - uStart);
            if (strPart == "." || strPart == "..")
                return true;
            uStart = i + 1;
        }
        return false;
    }

    void CheckCanonical(const std::string & a_strPath, TSU32 a_SmallSize)
    {
        std::vector<char> Full(a_strPath.size() + 8, 'x');
        if (!g_RKPathCanonicalizeN(Full.data(), static_cast<TSU32>(Full.size()), a_strPath.c_str()))
            return;
        const std::string strCanonical(Full.data());
        if (strCanonical.size() > a_strPath.size() + 1 || HasDotComponent(strCanonical))
            std::abort();
        // A ':' behind a removed "." can make the second character of the
        // result one, which reads as a drive the next time: such paths are
        // not compared.
        if (!strCanonical.empty() && strCanonical.find(':', 2) == std::string::npos &&
            a_strPath.find(':', 2) == std::string::npos)
        {
            std::vector<char> Again(strCanonical.size() + 8, 'x');
            if (!g_RKPathCanonicalizeN(Again.data(), static_cast<TSU32>(Again.size()), strCanonical.c_str()) ||
                strCanonical != Again.data())
                std::abort();
        }
        // A buffer of the size the first byte asks: the whole result or an
        // empty string, never more bytes than it holds (none for size 0).
        std::vector<char> Small(a_SmallSize + 16, '#');
        if (a_SmallSize == 0)
        {
            if (g_RKPathCanonicalizeN(Small.data(), 0, a_strPath.c_str()) || Small[0] != '#')
                std::abort();
            return;
        }
        bool bFits = g_RKPathCanonicalizeN(Small.data(), a_SmallSize, a_strPath.c_str());
        if (bFits != (strCanonical.size() < a_SmallSize) || (bFits ? strCanonical != Small.data() : Small[0] != 0))
            std::abort();
        for (std::size_t i = a_SmallSize; i < Small.size(); ++i)
            if (Small[i] != '#')
                std::abort();
    }

    void CheckSplitAndMake(const std::string & a_strPath)
    {
        bCString strDrive, strDir, strName, strExt;
        g_RKSplitPathString(bCString(a_strPath.c_str()), &strDrive, &strDir, &strName, &strExt);
        bCString strJoined =
            g_RKMakePathString(strDrive.GetText(), strDir.GetText(), strName.GetText(), strExt.GetText());
        if (!(strJoined == bCString(a_strPath.c_str())))
            std::abort();

        char acDrive[RK_SPLIT_DRIVE_SIZE], acDir[RK_SPLIT_PART_SIZE], acName[RK_SPLIT_PART_SIZE],
            acExt[RK_SPLIT_PART_SIZE];
        bool bSplit = g_RKSplitPath(a_strPath.c_str(), acDrive, acDir, acName, acExt);
        bool bFit   = strDrive.GetLength() < static_cast<TSI32>(RK_SPLIT_DRIVE_SIZE) &&
                    strDir.GetLength() < static_cast<TSI32>(RK_SPLIT_PART_SIZE) &&
                    strName.GetLength() < static_cast<TSI32>(RK_SPLIT_PART_SIZE) &&
                    strExt.GetLength() < static_cast<TSI32>(RK_SPLIT_PART_SIZE);
        if (bSplit != bFit)
            std::abort();
        if (bSplit ? !(strDrive == bCString(acDrive) && strDir == bCString(acDir) && strName == bCString(acName) &&
                       strExt == bCString(acExt))
                   : (acDrive[0] || acDir[0] || acName[0] || acExt[0]))
            std::abort();

        char acPath[RK_MAX_PATH];
        bool bMade = g_RKMakePath(acPath, strDrive.GetText(), strDir.GetText(), strName.GetText(), strExt.GetText());
        if (bMade != (strJoined.GetLength() < static_cast<TSI32>(RK_MAX_PATH)) ||
            (bMade ? !(strJoined == bCString(acPath)) : acPath[0] != 0))
            std::abort();
    }

    void CheckMatch(const std::string & a_strName, const std::string & a_strPattern)
    {
        g_RKPathMatchSpec(a_strName.c_str(), a_strPattern.c_str());
        if (a_strName.empty())
            return;
        if (!g_RKPathMatchSpec(a_strName.c_str(), "*") || !g_RKPathMatchSpec(a_strName.c_str(), "*.*"))
            std::abort();
        if (a_strName.find_first_of("*?;") == std::string::npos && a_strName.front() != ' ' && a_strName.back() != ' ')
        {
            std::string strUpper = a_strName;
            for (char & c : strUpper)
                if (c >= 'a' && c <= 'z')
                    c = static_cast<char>(c - 'a' + 'A');
            if (!g_RKPathMatchSpec(a_strName.c_str(), a_strName.c_str()) ||
                !g_RKPathMatchSpec(strUpper.c_str(), a_strName.c_str()))
                std::abort();
            // One of a list of patterns is enough.
            std::string strList = "nothing.at.all;" + a_strName;
            if (!g_RKPathMatchSpec(a_strName.c_str(), strList.c_str()))
                std::abort();
        }
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * a_pData, std::size_t a_Size)
{
    if (a_Size == 0)
        return 0;
    const TSU32 SmallSize = a_pData[0];
    std::string strInput(reinterpret_cast<const char *>(a_pData + 1), a_Size - 1);
    // The helpers take terminated text: a NUL ends it.
    strInput             = strInput.c_str();
    std::size_t uBreak   = strInput.find('\n');
    std::string strPath  = strInput.substr(0, uBreak);
    std::string strMatch = uBreak == std::string::npos ? strPath : strInput.substr(uBreak + 1);

    CheckCanonical(strPath, SmallSize);
    CheckSplitAndMake(strPath);
    CheckMatch(strPath, strMatch);
    return 0;
}
