/*
 * Checks the two path predicates against tables and against all 256 byte values. The relative
 * check is tried with and without permission for a pattern, and the virtual check adds the volume
 * part in front of the same rules.
 */
#include "archivist/ts_vfspath.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
    // Passes the length explicitly, because some cases contain a zero byte that would end a C
    // string early.
    bCString VfsText(std::string const & a_strText)
    {
        return bCString(a_strText.data(), static_cast<TSI32>(a_strText.size()));
    }
} // namespace

TEST(VfsPath, ARelativePathIsSafeOnlyWithPlainNamesAndAPatternOnlyAtItsEnd)
{
    struct SCase
    {
        std::string strPath;
        bool        bPlain;   // without a pattern
        bool        bPattern; // with one
    };
    // One trailing separator is accepted, but a leading or doubled one leaves an empty name and is
    // refused. Only the exact names . and .. are rejected, so ... passes. A wildcard needs the
    // pattern flag and must be in the last name. The length limit lies between 4096 and 4097
    // characters.
    SCase const aCases[] = {
        {"", true, true},
        {"a", true, true},
        {"a/b", true, true},
        {"a\\b", true, true},
        {"a/b/", true, true},
        {"a/", true, true},
        {"a//", false, false},
        {"a//b", false, false},
        {"/a", false, false},
        {"/", false, false},
        {".", false, false},
        {"..", false, false},
        {"a/./b", false, false},
        {"a/../b", false, false},
        {"a/..", false, false},
        {"...", true, true},
        {".a/b.", true, true},
        {"a:b", false, false},
        {"a/b|c", false, false},
        {"a\"b", false, false},
        {"<a", false, false},
        {"a>", false, false},
        {std::string("a\0b", 3), false, false},
        {std::string("a/\0", 3), false, false},
        {"a*", false, true},
        {"a/b?c", false, true},
        {"a*/b", false, false},
        {"a/b*/", false, false},
        {"a/*", false, true},
        {"*", false, true},
        {"*:", false, false},
        {std::string(4096, 'a'), true, true},
        {std::string(4097, 'a'), false, false},
    };
    for (SCase const & Case : aCases)
    {
        EXPECT_EQ(Case.bPlain, g_RKIsSafeRelativePath(VfsText(Case.strPath), false)) << Case.strPath;
        EXPECT_EQ(Case.bPattern, g_RKIsSafeRelativePath(VfsText(Case.strPath), true)) << Case.strPath;
    }
}

TEST(VfsPath, EveryByteValueInANameIsJudgedByItsKind)
{
    // The explicit length of 6 is needed because the list begins with a zero byte.
    std::string const strForbidden("\0:\"<>|", 6);
    // The counter is an int, since a char could not count to 256 and end the loop.
    for (int i = 0; i < 256; ++i)
    {
        char const        c         = static_cast<char>(i);
        bool const        bSplits   = c == '/' || c == '\\';
        bool const        bWildcard = c == '*' || c == '?';
        bool const        bRefused  = strForbidden.find(c) != std::string::npos;
        std::string const strName   = std::string("x") + c + "y";
        // A separator splits the name in two plain ones.
        EXPECT_EQ(!bRefused && !bWildcard, g_RKIsSafeRelativePath(VfsText(strName), false)) << i;
        // With a pattern allowed, x*y passes here, yet x*y/z just below is refused because the
        // wildcard is no longer in the last name.
        EXPECT_EQ(!bRefused, g_RKIsSafeRelativePath(VfsText(strName), true)) << i;
        // Before a separator no wildcard is allowed, pattern or not.
        EXPECT_EQ(!bRefused && !bWildcard, g_RKIsSafeRelativePath(VfsText(strName + "/z"), true)) << i;
        // Doubling the separator leaves an empty name between x and y.
        if (bSplits)
            EXPECT_FALSE(g_RKIsSafeRelativePath(VfsText(std::string("x") + c + c + "y"), false)) << i;
    }
}

TEST(VfsPath, AVirtualPathIsAVolumeAndASafeRest)
{
    struct SCase
    {
        char const * pcPath;
        bool         bSafe;
    };
    // The volume needs a leading #, a name that is not empty, and a colon. After the colon comes
    // either nothing or a separator, which is why #K4: passes and #K4:data does not.
    SCase const aCases[] = {
        {"#K4:", true},      {"#K4:/", true},         {"#K4:/data/a._xmsh", true}, {"#K4:/data/", true},
        {"#K4:data", false}, {"#K4:/data//a", false}, {"#K4:/../a", false},        {"K4:/a", false},
        {"#:/a", false},     {"#K/4:/a", false},      {"#K4:/a*", false},          {"#K*:/a", false},
    };
    for (SCase const & Case : aCases)
        EXPECT_EQ(Case.bSafe, g_RKIsSafeVirtualPath(bCString(Case.pcPath), false)) << Case.pcPath;
    // The same path is refused in the table, so the flag alone makes the difference.
    EXPECT_TRUE(g_RKIsSafeVirtualPath(bCString("#K4:/a*"), true));
}
