/*
 * Pins down the results of the wide-character wrappers: classification and case mapping,
 * comparison and search, number parsing, and conversion to and from bytes. Most tests walk a table
 * of inputs with expected results, or compare literals directly, and share nothing but the small
 * helper that turns a result into a printable string. The cases sit on edges such as the ends of
 * letter ranges, null pointers, overflow, buffers that are too small and malformed byte sequences.
 * The conversion tests also fix the count that is returned, which includes the terminator when the
 * input length is given as -1.
 */
#include "bedrock/kernel/ts_wrappers.h"

#include <cmath>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace
{
    // A null pointer becomes the visible text "(null)", so a comparison fails with a message
    // instead of reading through null. Other input must be terminated, since the string is built
    // up to the first zero unit.
    std::u16string Wide(TSWChar const * a_p)
    {
        return a_p ? std::u16string(a_p) : std::u16string(u"(null)");
    }
} // namespace

TEST(WideChars, CaseMappingCoversAsciiAndLatin1Only)
{
    struct Case
    {
        TSWChar lower;
        TSWChar upper;
    };
    // Upper and lower forms lie 0x20 apart, as in 0xE0 - 0x20 = 0xC0. The pairs take both ends of
    // the ranges, and 0xF6, which stands right before the division sign 0xF7.
    Case const pairs[] = {
        {u'a', u'A'}, {u'z', u'Z'}, {0xE0, 0xC0}, {0xE9, 0xC9}, {0xFE, 0xDE}, {0xF6, 0xD6},
    };
    for (Case const & c : pairs)
    {
        EXPECT_EQ(c.upper, g_towupper(c.lower)) << int(c.lower);
        EXPECT_EQ(c.lower, g_towlower(c.upper)) << int(c.upper);
        EXPECT_TRUE(g_iswlower(c.lower));
        EXPECT_TRUE(g_iswupper(c.upper));
        EXPECT_TRUE(g_iswalpha(c.lower) && g_iswalpha(c.upper));
    }
    // Signs and caseless letters keep their form: multiplication and
    // division signs, sharp s and y-diaeresis (whose capitals are not
    // Latin-1), digits, and everything beyond Latin-1.
    TSWChar const same[] = {0xD7, 0xF7, 0xDF, 0xFF, u'5', u'@', u'[', u'`', u'{', 0x0100, 0x0410, 0x03B1};
    // '@' and '[' enclose A-Z, '`' and '{' enclose a-z, so a range check that is off by one shows
    // up here.
    for (TSWChar c : same)
    {
        EXPECT_EQ(c, g_towupper(c)) << int(c);
        EXPECT_EQ(c, g_towlower(c)) << int(c);
    }
    // Both signs lie inside the Latin-1 letter ranges, so a plain check from 0xC0 to 0xFF would
    // wrongly accept them.
    EXPECT_FALSE(g_iswalpha(0xD7));
    EXPECT_FALSE(g_iswalpha(0xF7));
}

TEST(WideChars, Classes)
{
    struct Case
    {
        TSWChar c;
        bool    space, ascii, digit, alpha;
    };
    // Digits are ASCII only: the Arabic-Indic digit 0x0663 is neither digit nor letter. Spaces and
    // letters reach further, to 0x3000 and 0x4E2D. 0x7F and 0x80 are the two sides of the ASCII
    // edge.
    Case const cases[] = {
        {u' ', true, true, false, false},    {u'\t', true, true, false, false},    {0xA0, true, false, false, false},
        {0x3000, true, false, false, false}, {u'7', false, true, true, false},     {0x0663, false, false, false, false},
        {u'q', false, true, false, true},    {0xB5, false, false, false, true},    {0x0416, false, false, false, true},
        {0x4E2D, false, false, false, true}, {u'-', false, true, false, false},    {0x7F, false, true, false, false},
        {0x80, false, false, false, false},  {0x037E, false, false, false, false},
    };
    for (Case const & c : cases)
    {
        EXPECT_EQ(c.space, g_iswspace(c.c)) << int(c.c);
        EXPECT_EQ(c.ascii, g_iswascii(c.c)) << int(c.c);
        EXPECT_EQ(c.digit, g_iswdigit(c.c)) << int(c.c);
        EXPECT_EQ(c.alpha, g_iswalpha(c.c)) << int(c.c);
        // The table has no column for this class, because it must be exactly the union of the
        // letter and digit columns.
        EXPECT_EQ(c.alpha || c.digit, g_iswalnum(c.c)) << int(c.c);
    }
}

TEST(WideStrings, CompareAsUnsignedUnits)
{
    EXPECT_EQ(0, g_wcscmp(u"abc", u"abc"));
    // This function is held to exactly -1, 0 or 1, while the unequal cases of the other two
    // comparisons fix just the sign.
    EXPECT_EQ(-1, g_wcscmp(u"abc", u"abd"));
    EXPECT_EQ(1, g_wcscmp(u"abc", u"ab"));
    EXPECT_EQ(1, g_wcscmp(u"\xE9", u"z")) << "above ASCII compares greater";
    // As signed 16-bit values 0xFFFF would be -1 and compare below 0x7FFF.
    EXPECT_EQ(1, g_wcscmp(u"\xFFFF", u"\x7FFF")) << "units are unsigned";
    // A null pointer compares like an empty string, on its own and against longer text.
    EXPECT_EQ(0, g_wcscmp(nullptr, u""));
    EXPECT_EQ(-1, g_wcscmp(nullptr, u"a"));
    // Three units stop before X and Y are reached; a limit of four includes them and makes the
    // result negative.
    EXPECT_EQ(0, g_wcsncmp(u"abcX", u"abcY", 3));
    EXPECT_LT(g_wcsncmp(u"abcX", u"abcY", 4), 0);
    EXPECT_EQ(0, g_wcsncmp(u"ab", u"ab", 100)) << "stops at the terminator";
    EXPECT_EQ(0, g_wcsicmp(u"H\xC9LLO", u"h\xE9llo"));
    EXPECT_LT(g_wcsicmp(u"apple", u"BANANA"), 0);
    EXPECT_GT(g_wcsicmp(u"b", u"A"), 0);
    // '[' is 0x5B, 'a' 0x61 and 'A' 0x41. Folding to capitals instead of small letters would turn
    // the order round.
    EXPECT_LT(g_wcsicmp(u"[", u"a"), 0) << "'[' sits below the lower-case letters";
}

TEST(WideStrings, SearchFamily)
{
    // The slashes stand at 4 and 7, "file" starts at 8, the dot is at 12 and the terminator at 16.
    // The expected pointers below are built from these offsets.
    TSWChar const * text = u"path/to/file.ext";
    EXPECT_EQ(16u, g_wcslen(text));
    EXPECT_EQ(0u, g_wcslen(nullptr));
    EXPECT_EQ(text + 4, g_wcschr(text, u'/'));
    EXPECT_EQ(text + 7, g_wcsrchr(text, u'/'));
    EXPECT_EQ(text + 16, g_wcschr(text, u'\0')) << "the terminator can be found";
    EXPECT_EQ(nullptr, g_wcschr(text, u'#'));
    EXPECT_EQ(nullptr, g_wcsrchr(static_cast<TSWChar const *>(nullptr), u'a'));
    EXPECT_EQ(text + 8, g_wcsstr(text, u"file"));
    EXPECT_EQ(text, g_wcsstr(text, u""));
    EXPECT_EQ(nullptr, g_wcsstr(text, u"files"));
    // The earliest match in the text counts, not the order of the set: '.' is listed first but
    // stands at 12, behind the slash at 4.
    EXPECT_EQ(text + 4, g_wcspbrk(text, u"./"));
    EXPECT_EQ(nullptr, g_wcspbrk(text, u"#!"));
    EXPECT_EQ(4u, g_wcscspn(text, u"/."));
    EXPECT_EQ(16u, g_wcscspn(text, u""));
    // The set holds the letters of "path" in another order, so the span ends at the first slash.
    EXPECT_EQ(4u, g_wcsspn(text, u"ahpt"));
    EXPECT_EQ(0u, g_wcsspn(text, nullptr));

    // The array is a writable copy of the literal. Searching it gives back a non-const pointer,
    // through which the found unit can be changed in place.
    TSWChar   buffer[] = u"a-b";
    TSWChar * p        = g_wcschr(buffer, u'-');
    ASSERT_NE(nullptr, p);
    *p = u'+';
    EXPECT_EQ(u"a+b", Wide(buffer));
}

TEST(WideStrings, NumberConversions)
{
    struct LongCase
    {
        TSWChar const * text;
        TSI32           base;
        TSI32           value;
        // Units consumed from the start of the text, leading blanks and sign included; 0 means
        // that the end pointer equals the text.
        TSU32           used;
    };
    // Base 0 takes the base from the prefix: "017" is octal, 1*8 + 7 = 15. "zz" in base 36 is
    // 35*36 + 35 = 1295. Values out of range are clamped, yet their digits are still consumed, 11
    // of them and 12 with the sign. Base 1 is refused and consumes nothing.
    LongCase const longs[] = {
        {u"  42abc", 10, 42, 4},
        {u"-17", 10, -17, 3},
        {u"0x1F", 0, 31, 4},
        {u"0x1F", 16, 31, 4},
        {u"017", 0, 15, 3},
        {u"zz", 36, 1295, 2},
        {u"99999999999", 10, INT32_MAX, 11},
        {u"-99999999999", 10, INT32_MIN, 12},
        {u"abc", 10, 0, 0},
        {u"12", 1, 0, 0},
        {u"\x0661\x0662", 10, 0, 0},
        {u"", 10, 0, 0},
    };
    for (LongCase const & c : longs)
    {
        TSWChar const * end = nullptr;
        EXPECT_EQ(c.value, g_wcstol(c.text, &end, c.base)) << std::string(c.text, c.text + g_wcslen(c.text));
        EXPECT_EQ(c.text + c.used, end);
    }

    TSWChar const * end = nullptr;
    EXPECT_DOUBLE_EQ(-1.5e3, g_wcstod(u" -1.5e3xyz", &end));
    EXPECT_EQ(u"xyz", Wide(end));
    EXPECT_DOUBLE_EQ(0.25, g_wcstod(u".25", nullptr));
    EXPECT_TRUE(std::isinf(g_wcstod(u"inf", nullptr)));
    // The pointer is kept in a variable because the end pointer must equal this very address; two
    // equal literals need not share one.
    TSWChar const * bad = u"x1";
    EXPECT_EQ(0.0, g_wcstod(bad, &end));
    EXPECT_EQ(bad, end);
    EXPECT_EQ(0.0, g_wcstod(nullptr, nullptr));
}

TEST(WideConversion, Latin1IsByteForByte)
{
    char   out[8] = {};
    // Starts out true, so the check below proves that the conversion clears it when no character
    // had to be replaced.
    TSBool used   = TSTrue;
    EXPECT_EQ(4, g_WideCharToMultiByte(CP_ACP, 0, u"A\xE9\xFF", -1, out, 8, nullptr, &used));
    EXPECT_STREQ("A\xE9\xFF", out);
    EXPECT_FALSE(used);

    // With an explicit length of 3 the terminator is not counted, hence the string built from
    // three bytes. 0x20AC has no Latin-1 byte and becomes '?'.
    EXPECT_EQ(3, g_WideCharToMultiByte(CP_ACP, 0, u"x\x20ACy", 3, out, 8, nullptr, &used));
    EXPECT_EQ(std::string("x?y"), std::string(out, 3));
    EXPECT_TRUE(used);
    char const star = '*';
    EXPECT_EQ(1, g_WideCharToMultiByte(CP_LATIN1, 0, u"\x20AC", 1, out, 8, &star, nullptr));
    EXPECT_EQ('*', out[0]);

    TSWChar wide[8] = {};
    EXPECT_EQ(4, g_MultiByteToWideChar(CP_ACP, 0, "A\xB4\xFF", -1, wide, 8));
    EXPECT_EQ(std::u16string(u"A\xB4\xFF"), Wide(wide));
}

TEST(WideConversion, Utf8BothWays)
{
    std::u16string const text = u"a\xE9\x20AC\xD83D\xDE00";
    char                 out[16];
    // A null buffer of size 0 asks for the size needed: 1 + 2 + 3 + 4 bytes, the surrogate pair
    // making one four-byte sequence, plus the terminator gives 11.
    TSI32 const          need = g_WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    EXPECT_EQ(11, need);
    ASSERT_EQ(need, g_WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out, sizeof(out), nullptr, nullptr));
    EXPECT_STREQ("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", out);

    TSWChar wide[16];
    // Five units and the terminator, as the last character takes two units again.
    EXPECT_EQ(6, g_MultiByteToWideChar(CP_UTF8, 0, out, -1, nullptr, 0));
    ASSERT_EQ(6, g_MultiByteToWideChar(CP_UTF8, 0, out, -1, wide, 16));
    EXPECT_EQ(text, Wide(wide));
}

TEST(WideConversion, MalformedInputBecomesReplacementCharacters)
{
    struct Case
    {
        char const *   bytes;
        std::u16string expected;
    };
    // The number of replacements is fixed too: C0 AF gives two, while the three bytes ED A0 80 and
    // the four bytes F4 90 80 80 give one each. The letter after an escape is 'z' because a hex
    // digit would be read as part of the escape.
    Case const cases[] = {
        {"a\x80z", u"a\xFFFDz"},         // stray continuation byte
        {"\xC3", u"\xFFFD"},             // cut sequence at the end
        {"\xE2\x82z", u"\xFFFDz"},       // cut sequence before a letter
        {"\xC0\xAF", u"\xFFFD\xFFFD"},   // overlong form of '/'
        {"\xED\xA0\x80", u"\xFFFD"},     // encoded surrogate
        {"\xF4\x90\x80\x80", u"\xFFFD"}, // beyond U+10FFFF
        {"\xFF", u"\xFFFD"},
    };
    for (Case const & c : cases)
    {
        TSWChar     wide[16];
        TSI32 const n = g_MultiByteToWideChar(CP_UTF8, 0, c.bytes, static_cast<TSI32>(std::strlen(c.bytes)), wide, 16);
        EXPECT_EQ(c.expected, std::u16string(wide, wide + n)) << c.bytes;
    }
    char          out[8];
    // 0xDC00 is a low surrogate without its high half, so it is written as U+FFFD, the bytes EF BF
    // BD.
    TSWChar const lone[] = {u'a', 0xDC00, u'b'};
    TSI32 const   n      = g_WideCharToMultiByte(CP_UTF8, 0, lone, 3, out, 8, nullptr, nullptr);
    // The literal is split so that 'b' does not become a further digit of the escape \xBD.
    EXPECT_EQ(std::string("a\xEF\xBF\xBD"
                          "b"),
              std::string(out, n));
}

TEST(WideConversion, FailuresGiveZero)
{
    char    out[2];
    TSWChar wide[2];
    // "abc" with its terminator needs four bytes. The result is 0, not the number of bytes that
    // would have fitted.
    EXPECT_EQ(0, g_WideCharToMultiByte(CP_ACP, 0, u"abc", -1, out, 2, nullptr, nullptr)) << "output too small";
    EXPECT_EQ(0, g_MultiByteToWideChar(CP_ACP, 0, "abc", -1, wide, 2));
    EXPECT_EQ(0, g_WideCharToMultiByte(CP_ACP, 0, nullptr, -1, out, 2, nullptr, nullptr));
    EXPECT_EQ(0, g_MultiByteToWideChar(CP_ACP, 0, nullptr, -1, wide, 2));
    EXPECT_EQ(0, g_MultiByteToWideChar(1252, 0, "a", 1, wide, 2)) << "unknown code page";
    EXPECT_EQ(0, g_MultiByteToWideChar(CP_ACP, 0, "a", 0, wide, 2));
    // -1 asks for the length up to the terminator; -2 is refused, as is a length of 0.
    EXPECT_EQ(0, g_MultiByteToWideChar(CP_ACP, 0, "a", -2, wide, 2));
    // A null buffer is an error when its size is not 0; with size 0 it asks for the needed size.
    EXPECT_EQ(0, g_MultiByteToWideChar(CP_ACP, 0, "a", 1, nullptr, 2));
}
