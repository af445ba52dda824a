/*
 * Checks the path helpers and file-time arithmetic declared in corekit/ts_rkfile.h with fixed
 * inputs and expected results. Most tests walk a table of cases and add the input to the failure
 * message, because all rows share one assertion line. The string helpers edit a bCString in place,
 * while the split, make and canonicalize calls fill caller-owned char arrays and report failure
 * through their result. ASSERT guards calls whose output is read next, and EXPECT lets the
 * remaining cases run.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "bedrock/kernel/ts_string.h"
#include "corekit/ts_rkfile.h"

namespace
{
    struct SStringCase
    {
        const char * Input;
        const char * Expected;
    };

    // The list type is spelled out because a braced list gives a template parameter nothing to
    // deduce from; this lets callers pass nested braces directly. Each row gets a fresh bCString,
    // so an edit cannot leak into the next case.
    template <class Function>
    void ExpectEach(const std::initializer_list<SStringCase> & a_Cases, Function a_Function, const char * a_pcName)
    {
        for (const SStringCase & Case : a_Cases)
        {
            bCString str(Case.Input);
            a_Function(str);
            EXPECT_STREQ(str.GetText(), Case.Expected) << a_pcName << "('" << Case.Input << "')";
        }
    }
} // namespace

TEST(RKPath, SeparatorsTouchOnlyTheLastCharacter)
{
    // An empty path stays empty, since adding a separator would turn "nothing" into the root. A
    // trailing separator of either kind counts as present, so "a\" does not become "a\/".
    ExpectEach({{"", ""}, {"a\\", "a\\"}, {"a", "a/"}, {"a/", "a/"}}, g_RKPathAddUnixDirSeparator, "AddUnix");
    ExpectEach({{"", ""}, {"a/", "a/"}, {"a", "a\\"}}, g_RKPathAddWindowsDirSeparator, "AddWindows");
    // One call removes one character at most: "a//" keeps a slash, and a lone "/" becomes empty.
    // The other style's separator is left alone.
    ExpectEach({{"a//", "a/"}, {"a\\", "a\\"}, {"", ""}, {"/", ""}}, g_RKPathRemoveUnixDirSeparator, "RemoveUnix");
    ExpectEach({{"a\\\\", "a\\"}, {"a/", "a/"}}, g_RKPathRemoveWindowsDirSeparator, "RemoveWindows");
    // Separators are converted throughout and then one trailing separator is dropped: "a\b\"
    // becomes "a/b/" and then "a/b".
    ExpectEach({{"a\\b\\", "a/b"}, {"a//", "a/"}}, g_RKPathMakeUnixFile, "MakeUnixFile");
    ExpectEach({{"a/b", "a\\b\\"}, {"", ""}}, g_RKPathMakeWindowsDir, "MakeWindowsDir");
    ExpectEach({{"a\\b", "a/b/"}}, g_RKPathMakeUnixDir, "MakeUnixDir");
    ExpectEach({{"a/b/", "a\\b"}}, g_RKPathMakeWindowsFile, "MakeWindowsFile");
}

TEST(RKPath, VolumeRoot)
{
    // Missing '#' and ':' are supplied, and everything after the first ':' is cut, so "#a:b:c"
    // gives "#a:/". Empty input stays empty instead of becoming a nameless volume.
    ExpectEach({{"data", "#data:/"},
                {"#data", "#data:/"},
                {"data:", "#data:/"},
                {"#data:/sub/file", "#data:/"},
                {"#a:b:c", "#a:/"},
                {"", ""}},
               g_RKPathMakeVolumeRoot, "MakeVolumeRoot");
}

TEST(RKPath, AbsoluteAndRelativeForms)
{
    // A virtual path needs both the leading '#' and a ':', though the name between them may be
    // empty. A physical one needs a letter followed directly by ':', which rules out "1:" and
    // "K4:/x". Whatever is neither counts as relative.
    struct
    {
        const char * Path;
        bool         Virtual;
        bool         Physical;
    } const Cases[] = {
        {"#K4:/x", true, false}, {"#K4", false, false},     {"K4:/x", false, false},
        {"#:", true, false},     {"c:", false, true},       {"1:", false, false},
        {"c", false, false},     {"Z:\\Game", false, true}, {"", false, false},
    };
    for (const auto & Case : Cases)
    {
        bCString str(Case.Path);
        EXPECT_EQ(g_RKPathIsAbsVirtual(str), Case.Virtual) << Case.Path;
        EXPECT_EQ(g_RKPathIsAbsPhysical(str), Case.Physical) << Case.Path;
        EXPECT_EQ(g_RKPathIsRelative(str), !Case.Virtual && !Case.Physical) << Case.Path;
    }
    EXPECT_TRUE(g_RKPathIsDots(bCString(".")));
    EXPECT_TRUE(g_RKPathIsDots(bCString("..")));
    EXPECT_FALSE(g_RKPathIsDots(bCString("...")));
    EXPECT_FALSE(g_RKPathIsDots(bCString(".a")));
}

TEST(RKPath, NameComparisons)
{
    EXPECT_TRUE(g_RKIsEqualName(bCString("Data.TXT"), bCString("data.txt")));
    EXPECT_FALSE(g_RKIsEqualName(bCString("data"), bCString("data.txt")));
    EXPECT_EQ(g_RKCompareNamesNoCase(bCString("ABC"), bCString("abc")), 0);
    EXPECT_NE(g_RKCompareNamesMatchCase(bCString("ABC"), bCString("abc")), 0);
    EXPECT_LT(g_RKCompareNamesMatchCase(bCString("a"), bCString("b")), 0);

    // A part read where it stands in a longer path answers as the part
    // copied out would: the length decides first, a NUL ends the compare.
    struct SPartCase
    {
        const char * Path;
        TSI32        Length;
        const char * Name;
    };
    // '[' and '{', '@' and '`', and the bytes C4 and E4 differ only by 0x20, just as 'A' and 'a'
    // do. These rows catch a case fold that flips that bit without checking for a letter.
    const SPartCase PartCases[] = {
        {"Data/rest", 4, "dATA"}, {"Data/rest", 4, "Dat"}, {"Data/rest", 3, "Data"},
        {"Data", 4, "Datb"},      {"/x", 0, ""},           {"x/", 1, "X"},
        {"[@Z]/", 3, "{`z}"},     {"a\\b/", 3, "A\\B"},    {"\xC4x/", 2, "\xE4x"},
        {"ab/", 2, "ab\xff"},
    };
    for (const SPartCase & Case : PartCases)
    {
        const bCString strName(Case.Name);
        // The expected value comes from g_RKIsEqualName, so this loop proves only that both
        // functions agree. The literal checks after it pin down the actual answers.
        EXPECT_EQ(g_RKIsEqualNamePart(Case.Path, Case.Length, strName),
                  g_RKIsEqualName(bCString(Case.Path, Case.Length), strName))
            << Case.Path << " " << Case.Length << " " << Case.Name;
    }
    // A part with a NUL inside compares up to it, as the strings' compare.
    const char     acNul[] = {'a', '\0', 'b', '/'};
    const bCString strNul(acNul, 3);
    EXPECT_EQ(g_RKIsEqualNamePart(acNul, 3, strNul), g_RKIsEqualName(bCString(acNul, 3), strNul));
    EXPECT_TRUE(g_RKIsEqualNamePart("Data/rest", 4, bCString("dATA")));
    EXPECT_FALSE(g_RKIsEqualNamePart("Data/rest", 3, bCString("Data")));
}

TEST(RKPath, PathCharacterSets)
{
    EXPECT_STREQ(g_pcDirTerminators, "\\/");
    EXPECT_EQ(std::strchr(g_pcIllegalVolumeCharacters, ':'), nullptr);
    EXPECT_NE(std::strchr(g_pcIllegalNameCharacters, ':'), nullptr);
    // '*' and '?' have to stay legal in filters, where they act as wildcards.
    EXPECT_EQ(std::strchr(g_pcIllegalNameFilterCharacters, '*'), nullptr);
    EXPECT_EQ(std::strchr(g_pcIllegalNameFilterCharacters, '?'), nullptr);
    EXPECT_EQ(g_cVolumeNamePrefix, '#');
    EXPECT_EQ(g_cVolumeTerminator, ':');
}

TEST(RKPath, SplitPath)
{
    // Three bytes hold exactly a drive letter, its colon and the terminating NUL.
    char acDrive[3], acDir[256], acName[256], acExt[256];
    ASSERT_TRUE(g_RKSplitPath("c:\\games\\k4\\data.pak", acDrive, acDir, acName, acExt));
    EXPECT_STREQ(acDrive, "c:");
    EXPECT_STREQ(acDir, "\\games\\k4\\");
    EXPECT_STREQ(acName, "data");
    EXPECT_STREQ(acExt, ".pak");

    // A null drive buffer means that part is not wanted. The extension starts at the last dot, so
    // "archive.tar" remains the name.
    ASSERT_TRUE(g_RKSplitPath("dir/archive.tar.gz", nullptr, acDir, acName, acExt));
    EXPECT_STREQ(acDir, "dir/");
    EXPECT_STREQ(acName, "archive.tar");
    EXPECT_STREQ(acExt, ".gz");

    // acDrive still holds "c:" from the first call, so this also shows that absent parts are
    // overwritten with empty strings.
    ASSERT_TRUE(g_RKSplitPath("noext", acDrive, acDir, acName, acExt));
    EXPECT_STREQ(acDrive, "");
    EXPECT_STREQ(acDir, "");
    EXPECT_STREQ(acName, "noext");
    EXPECT_STREQ(acExt, "");
}

TEST(RKPath, SplitPathRefusesPartsLongerThanTheBuffers)
{
    std::string strLong = "dir/" + std::string(300, 'n') + ".txt";
    char        acDir[256], acName[256], acExt[256];
    // The fill leaves no NUL in acName, so the empty string read afterwards must have been written
    // by the failing call. acDir is emptied too, although "dir/" would have fitted.
    std::memset(acName, 'x', sizeof(acName));
    EXPECT_FALSE(g_RKSplitPath(strLong.c_str(), nullptr, acDir, acName, acExt));
    EXPECT_STREQ(acName, "");
    EXPECT_STREQ(acDir, "");

    std::string strLongDir = std::string(4000, 'd') + "/f.txt";
    EXPECT_FALSE(g_RKSplitPath(strLongDir.c_str(), nullptr, acDir, acName, acExt));
}

TEST(RKPath, MakePath)
{
    char acPath[RK_MAX_PATH];
    // The drive colon, the backslash after the directory and the extension dot are added when
    // missing. No backslash is put before the directory, so the result stays relative to the
    // drive: "c:games\data.pak".
    ASSERT_TRUE(g_RKMakePath(acPath, "c", "games", "data", "pak"));
    EXPECT_STREQ(acPath, "c:games\\data.pak");
    ASSERT_TRUE(g_RKMakePath(acPath, "c:", "\\games\\", "data", ".pak"));
    EXPECT_STREQ(acPath, "c:\\games\\data.pak");
    // A trailing '/' is accepted as the directory's end, and null parts are simply left out.
    ASSERT_TRUE(g_RKMakePath(acPath, nullptr, "dir/", "name", nullptr));
    EXPECT_STREQ(acPath, "dir/name");
    std::string strLong(300, 'x');
    EXPECT_FALSE(g_RKMakePath(acPath, nullptr, nullptr, strLong.c_str(), nullptr));
    EXPECT_STREQ(acPath, "");
}

TEST(RKPath, Canonicalize)
{
    // Separators keep the style of the input, and doubled ones collapse to one. A root survives
    // any number of "..", so "c:\..\.." ends as "c:\".
    const SStringCase Cases[] = {
        {"a\\.\\b\\..\\c", "a\\c"},
        {"c:\\games\\..\\data\\.\\x.pak", "c:\\data\\x.pak"},
        {"/usr/./lib/../share/", "/usr/share/"},
        // ".." never climbs above the start of the path.
        {"a\\..\\..\\b", "b"},
        {"\\..\\x", "\\x"},
        {"c:\\..\\..", "c:\\"},
        {"a\\b\\\\c", "a\\b\\c"},
    };
    for (const SStringCase & Case : Cases)
    {
        char acOut[RK_MAX_PATH];
        ASSERT_TRUE(g_RKPathCanonicalize(acOut, Case.Input)) << Case.Input;
        EXPECT_STREQ(acOut, Case.Expected) << Case.Input;
    }
    char acOut[RK_MAX_PATH];
    EXPECT_FALSE(g_RKPathCanonicalize(acOut, ""));
    // RK_MAX_PATH characters are one too many, because the buffer must also hold the NUL. The
    // four-byte buffer below shows the same limit: "abc" fits and "abcd" does not.
    std::string strLong(RK_MAX_PATH, 'p');
    EXPECT_FALSE(g_RKPathCanonicalize(acOut, strLong.c_str()));
    EXPECT_STREQ(acOut, "");
    char acSmall[4];
    EXPECT_FALSE(g_RKPathCanonicalizeN(acSmall, sizeof(acSmall), "abcd"));
    EXPECT_TRUE(g_RKPathCanonicalizeN(acSmall, sizeof(acSmall), "abc"));
}

TEST(RKPath, FullPath)
{
    char acCwd[4096];
    ASSERT_GT(g_RKGetCurrentDirectory(acCwd, sizeof(acCwd)), 0u);
    char acFull[4096];
    // The relative path is folded and appended to the current directory with '/', even though the
    // input used backslashes.
    ASSERT_NE(g_RKFullPath(acFull, "sub\\..\\file.txt", sizeof(acFull)), nullptr);
    EXPECT_EQ(std::string(acFull), std::string(acCwd) + "/file.txt");
    ASSERT_EQ(g_RKFullPath(acFull, "/abs/./x", sizeof(acFull)), acFull);
    EXPECT_STREQ(acFull, "/abs/x");
    // "/abs/x" needs seven bytes with its NUL, so four are too few and the result is null instead
    // of the buffer's address.
    char acSmall[4];
    EXPECT_EQ(g_RKFullPath(acSmall, "/abs/x", sizeof(acSmall)), nullptr);
}

TEST(RKPath, MatchSpec)
{
    // A spec may list several patterns split by ';', and one match is enough. "*.*" also accepts
    // names without a dot, whereas an empty name or an empty spec matches nothing. In "d*a*.p?k"
    // the second '*' can take "ta" of "data.pak" and '?' takes the 'a' of "pak".
    struct
    {
        const char * File;
        const char * Spec;
        bool         Match;
    } const Cases[] = {
        {"readme", "*.*", true},
        {"a.TXT", "*.txt", true},
        {"a.txt", "*.doc;*.TXT", true},
        {"a.txt", "*.doc; *.bmp", false},
        {"abc", "a?c", true},
        {"abbc", "a?c", false},
        {"data.pak", "d*a*.p?k", true},
        {"x", "", false},
        {"", "*", false},
        {"mesh.xmsh", "*.xmsh", true},
        {"mesh.xmshx", "*.xmsh", false},
        // A '*' of the pattern is a wildcard also where the name holds one.
        {"*a", "*", true},
        {"x*yz", "x*z", true},
        {"*", "?", true},
    };
    for (const auto & Case : Cases)
        EXPECT_EQ(g_RKPathMatchSpec(Case.File, Case.Spec), Case.Match) << Case.File << " ~ " << Case.Spec;
    EXPECT_FALSE(g_RKPathMatchSpec(nullptr, "*"));
}

TEST(RKFileTime, Arithmetic)
{
    SRKFileTime Base  = g_RKFileTimeFromU64(130000000000000000ULL);
    // Adding through the 64-bit form carries from the low word into the high word.
    auto        After = [&](TSU64 a_Units) { return g_RKFileTimeFromU64(g_RKFileTimeToU64(Base) + a_Units); };
    // Times count units of 100 ns, so 10000 make a millisecond. 19999 units are 1.9999 ms and
    // round down to 1, whichever time comes first.
    EXPECT_EQ(g_RKCalcTimeDiffMilliseconds(Base, After(19999)), 1u);
    EXPECT_EQ(g_RKCalcTimeDiffMilliseconds(After(19999), Base), 1u);
    // Equality tolerates a difference of up to 1000 ms inclusive, while g_RKCompareFileTime tells
    // apart times a single unit away. The two are not interchangeable.
    EXPECT_TRUE(g_RKIsEqualFileTime(Base, After(1000 * 10000)));
    EXPECT_TRUE(g_RKIsEqualFileTime(After(1000 * 10000), Base));
    EXPECT_FALSE(g_RKIsEqualFileTime(Base, After(1001 * 10000)));
    EXPECT_FALSE(g_RKIsEqualFileTime(After(1001 * 10000), Base));
    EXPECT_EQ(g_RKCompareFileTime(Base, After(1)), -1);
    EXPECT_EQ(g_RKCompareFileTime(After(1), Base), 1);
    EXPECT_EQ(g_RKCompareFileTime(Base, Base), 0);
    // The high word decides before the low word.
    EXPECT_EQ(g_RKCompareFileTime(SRKFileTime{0xFFFFFFFF, 1}, SRKFileTime{0, 2}), -1);
}

TEST(RKFileTime, CurrentTimeCountsFrom1601)
{
    SRKFileTime Now;
    g_RKGetCurrentFileTime(Now);
    TSU64 u64Seconds = g_RKFileTimeToU64(Now) / 10000000ULL;
    // 11644473600 is the number of seconds from 1601 to the Unix epoch in 1970.
    TSU64 u64Unix    = static_cast<TSU64>(::time(nullptr)) + 11644473600ULL;
    // The values are unsigned, so the smaller is subtracted from the larger to avoid wrapping. Two
    // seconds of slack cover the clock being read twice.
    EXPECT_LE(u64Seconds > u64Unix ? u64Seconds - u64Unix : u64Unix - u64Seconds, 2u);
}
