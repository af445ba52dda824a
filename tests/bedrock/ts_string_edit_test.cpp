/*
 * Pins down how bCString searches, cuts, trims, edits and splits text, using googletest tables of
 * inputs with their expected results and short direct checks. Two themes run through the tests:
 * whether an operation stops at the first NUL or covers the whole stored length, and whether an
 * edit of one string leaves a copy that shares its buffer unchanged. Make builds a string from
 * counted bytes and Bytes reads one back by length, so inner NUL characters survive both ways and
 * a wrong length shows up as a mismatch. The last test compares Find and Replace with a
 * std::string model on random input.
 */
#include "bedrock/kernel/ts_string.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>

namespace
{
    // Gives the sharing test access to GetRefCount by re-exporting it as public. Inherited
    // constructors do not include the base's copy constructor, so building a probe from a plain
    // bCString needs the converting constructor written out here.
    class bCStringProbe : public bCString
    {
    public:
        using bCString::bCString;
        bCStringProbe(bCString const & a_strOther) : bCString(a_strOther) {}
        using bCString::GetRefCount;
    };

    // Strings are written as std::string so that inner NUL characters can
    // be spelled: S("a\0b", 3).
    bCString Make(std::string const & a_strBytes)
    {
        // The length is passed explicitly because a constructor given only the pointer would have
        // no way to tell an inner NUL from the end of the text.
        return bCString(a_strBytes.data(), static_cast<TSI32>(a_strBytes.size()));
    }

    // The count has to match the literal: S("a\0b", 3) yields three bytes, while a plain
    // conversion from char const * would stop after "a".
    std::string S(char const * a_pcBytes, size_t a_uCount)
    {
        return std::string(a_pcBytes, a_uCount);
    }

    // Reads GetLength() bytes instead of treating GetText() as a C string. A result of "a" and one
    // of "a", NUL, "b" therefore compare as different.
    std::string Bytes(bCString const & a_str)
    {
        return std::string(a_str.GetText(), static_cast<size_t>(a_str.GetLength()));
    }

    // Works on its own copy, as the argument is taken by value. Replacing NUL by the digit 0 keeps
    // the bytes behind it visible in trace messages: S("a\0b", 3) prints as a0b.
    std::string Printable(std::string a_str)
    {
        for (char & c : a_str)
            if (c == '\0')
                c = '0';
        return a_str;
    }
} // namespace

// ---------------------------------------------------------------------------
// Searching
// ---------------------------------------------------------------------------

TEST(bCStringSearch, FindCharacter)
{
    struct Case
    {
        std::string m_strText;
        char        m_cChar;
        TSI32       m_iPos;
        // False limits the scan to the text before the first NUL; true covers the stored length
        // and the terminator after it.
        TSBool      m_bWhole;
        TSI32       m_iExpected;
    };
    // Returned indexes count from the start of the string, so 'c' sought from 3 in "abcabc" is 5,
    // not 2. A negative position acts as 0. Position 3 in "abc" is still valid for a whole scan
    // because the terminator sits there, whereas 4 fails. An empty string gives -1 even when its
    // own terminator is sought.
    Case const arrCases[] = {
        {S("a\0b", 3), 'b', 0, TSFalse, -1},                             // the text scan ends at the NUL
        {S("a\0b", 3), 'b', 0, TSTrue, 2},   {"ab", '\0', 0, TSTrue, 2}, // the terminator is part of a whole scan
        {"ab", '\0', 0, TSFalse, 2},         {S("a\0b", 3), '\0', 0, TSFalse, 1}, {"abcabc", 'c', 3, TSFalse, 5},
        {"abc", 'a', 3, TSFalse, -1},        {"abc", 'a', 3, TSTrue, -1},         {"abc", '\0', 3, TSTrue, 3},
        {"abc", '\0', 4, TSTrue, -1},        {"abc", 'x', 0, TSFalse, -1},        {"", '\0', 0, TSTrue, -1},
        {"", 'a', 0, TSFalse, -1},           {"abc", 'c', -5, TSFalse, 2},
    };
    for (Case const & c : arrCases)
    {
        SCOPED_TRACE(Printable(c.m_strText) + " '" + c.m_cChar + "' @" + std::to_string(c.m_iPos) +
                     (c.m_bWhole ? " whole" : ""));
        EXPECT_EQ(Make(c.m_strText).Find(c.m_cChar, c.m_iPos, c.m_bWhole), c.m_iExpected);
    }
}

TEST(bCStringSearch, FindText)
{
    struct Case
    {
        std::string  m_strText;
        char const * m_pcFind;
        TSI32        m_iPos;
        TSBool       m_bWhole;
        TSI32        m_iExpected;
    };
    // An empty or null search text matches right at the start position, so null sought from 1 in
    // "abc" gives 1; the empty string in the last row still gives -1. The pair with S("a\0bc", 4)
    // shows the flag at work: "bc" lies behind the NUL and is found at 2 only in a whole scan.
    Case const arrCases[] = {
        {"abc", "", 0, TSFalse, 0},     {"abc", nullptr, 1, TSFalse, 1},       {"abcabc", "bc", 2, TSFalse, 4},
        {"abcabc", "bc", 0, TSTrue, 1}, {S("a\0bc", 4), "bc", 0, TSFalse, -1}, {S("a\0bc", 4), "bc", 0, TSTrue, 2},
        {"abc", "abcd", 0, TSTrue, -1}, {"abc", "c", 3, TSFalse, -1},          {"abc", "c", 2, TSTrue, 2},
        {"abc", "c", 3, TSTrue, -1},    {"aab", "ab", 0, TSTrue, 1},           {"", "", 0, TSFalse, -1},
    };
    for (Case const & c : arrCases)
    {
        SCOPED_TRACE(Printable(c.m_strText) + " / " + (c.m_pcFind ? c.m_pcFind : "(null)") + " @" +
                     std::to_string(c.m_iPos) + (c.m_bWhole ? " whole" : ""));
        EXPECT_EQ(Make(c.m_strText).Find(c.m_pcFind, c.m_iPos, c.m_bWhole), c.m_iExpected);
    }
}

TEST(bCStringSearch, FindNoCaseReturnsTheIndexInTheWholeString)
{
    struct Case
    {
        std::string  m_strText;
        char const * m_pcFind;
        TSI32        m_iPos;
        TSI32        m_iExpected;
    };
    // Unlike Find, an empty or null search text yields -1 here. The scan goes by length, finding
    // "ab" at 2 behind a NUL. Folding must not simply ignore bit 0x20: '[' and '{' differ by just
    // that bit yet do not match, and "\xE9" is found at 2 rather than at the "\xC9" at 0.
    Case const arrCases[] = {
        {"xxy", "XY", 0, 1},     {"xy", "Y", 1, 1},   // counted from the start, not from pos
        {"abcABC", "abc", 1, 3}, {"aAb", "ab", 0, 1}, // a start inside an earlier partial match
        {"xy", "", 0, -1},       {"xy", nullptr, 0, -1},      {"abc", "ABCD", 0, -1},
        {"abc", "bc", 2, -1},                                                              // longer than what is left
        {"abc", "a", 3, -1},     {S("x\0AB", 4), "ab", 0, 2}, {"\xC9t\xE9", "\xE9", 0, 2}, // only A-Z fold
        {"[", "{", 0, -1},
    };
    for (Case const & c : arrCases)
    {
        SCOPED_TRACE(Printable(c.m_strText) + " / " + (c.m_pcFind ? c.m_pcFind : "(null)") + " @" +
                     std::to_string(c.m_iPos));
        EXPECT_EQ(Make(c.m_strText).FindNoCase(c.m_pcFind, c.m_iPos), c.m_iExpected);
    }
}

TEST(bCStringSearch, ContainsAndFindOneOf)
{
    // Contains follows the text scan, so a 'b' behind the NUL does not count, and an empty string
    // does not contain its own terminator.
    bCString strNul = Make(S("a\0b", 3));
    EXPECT_FALSE(strNul.Contains('b'));
    EXPECT_TRUE(bCString("abc").Contains('c', 2));
    EXPECT_FALSE(bCString("abc").Contains('c', 3));
    EXPECT_TRUE(bCString("abc").Contains("bc"));
    EXPECT_FALSE(bCString("abc").Contains("bc", 2));
    EXPECT_FALSE(bCString().Contains('\0'));

    // The result is the lowest index holding a character of the set, whatever the order within the
    // set: in "hello" the 'l' at 2 wins over the 'o' at 4, although 'o' is listed first. A null
    // set matches nothing.
    EXPECT_EQ(bCString("hello").FindOneOf("ol"), 2);
    EXPECT_EQ(bCString("hello").FindOneOf("ol", 3), 3);
    EXPECT_EQ(bCString("hello").FindOneOf("xyz"), -1);
    EXPECT_EQ(bCString("hello").FindOneOf("o", 5), -1);
    EXPECT_EQ(bCString("hello").FindOneOf(nullptr), -1);
    EXPECT_EQ(strNul.FindOneOf("b"), -1);
    EXPECT_TRUE(bCString("hello").ContainsOneOf("xo"));
    EXPECT_FALSE(bCString("hello").ContainsOneOf("xo", 5));
}

TEST(bCStringSearch, ReverseFind)
{
    bCString strABCB("abcb");
    EXPECT_EQ(strABCB.ReverseFind('b'), 3);
    EXPECT_EQ(strABCB.ReverseFind('x'), -1);
    EXPECT_EQ(Make(S("ab\0b", 4)).ReverseFind('b'), 1); // text scan
    // The terminator can be found too, at the index equal to the length.
    EXPECT_EQ(bCString("abc").ReverseFind('\0'), 3);
    EXPECT_EQ(bCString().ReverseFind('a'), -1);

    // With a character, the second argument is the index where the backward scan begins, itself
    // included: from 2 the 'b' at 3 is out of reach and the one at 1 is found. It must be an
    // existing index, so 4, the length, and -1 both give -1.
    EXPECT_EQ(strABCB.ReverseFind('b', 2), 1);
    EXPECT_EQ(strABCB.ReverseFind('b', 3), 3);
    EXPECT_EQ(strABCB.ReverseFind('b', 4), -1);
    EXPECT_EQ(strABCB.ReverseFind('b', -1), -1);
    EXPECT_EQ(Make(S("a\0b", 3)).ReverseFind('a', 2), 0); // length scan

    // The text overload looks behind a NUL, as the result 3 for S("ab\0ab", 5) shows, while the
    // character overload without a position stops there.
    EXPECT_EQ(bCString("abcabc").ReverseFind("bc"), 4);
    EXPECT_EQ(bCString("a").ReverseFind("ab"), -1);
    EXPECT_EQ(Make(S("ab\0ab", 5)).ReverseFind("ab"), 3);
    EXPECT_EQ(bCString().ReverseFind("a"), -1);

    // With a text, the expected values match a position counted from the end. Skipping 1 character
    // of "abcb" leaves "abc" with its 'b' at 1, skipping 0 finds the one at 3, and skipping 4
    // leaves nothing. In the same way "ab" less its last character no longer holds "ab".
    EXPECT_EQ(strABCB.ReverseFind("b", 1), 1);
    EXPECT_EQ(strABCB.ReverseFind("b", 0), 3);
    EXPECT_EQ(strABCB.ReverseFind("b", 4), -1);
    EXPECT_EQ(bCString("ab").ReverseFind("ab", 1), -1);
}

TEST(bCStringSearch, ReverseFindOneOf)
{
    bCString str("a,b;c");
    EXPECT_EQ(str.ReverseFindOneOf(",;"), 3);
    // The position is a start index for the backward scan: from 2 the ';' at 3 is not seen and the
    // ',' at 1 is. The length, 5, is out of range rather than clipped to the last character.
    EXPECT_EQ(str.ReverseFindOneOf(",;", 2), 1);
    EXPECT_EQ(str.ReverseFindOneOf(",;", 5), -1);
    EXPECT_EQ(str.ReverseFindOneOf("x"), -1);
    EXPECT_EQ(bCString().ReverseFindOneOf(","), -1);
    // The NUL character belongs to every set.
    EXPECT_EQ(Make(S("a\0b", 3)).ReverseFindOneOf("x"), 1);
}

TEST(bCStringSearch, NumericalAndNoiseCharacters)
{
    // Signs count as numerical: '-' is found at 3 before the digit, and '+' at 2 with no digit
    // following.
    EXPECT_EQ(bCString("abc-1").FindNumericalChar(0, TSFalse), 3);
    EXPECT_EQ(bCString("ab+").FindNumericalChar(), 2);
    EXPECT_EQ(bCString("a9b7").FindNumericalChar(2), 3);
    EXPECT_EQ(bCString("abc").FindNumericalChar(), -1);
    // Without a flag the scan runs past the NUL and reaches the '5' at 3.
    EXPECT_EQ(Make(S("x\0y5", 4)).FindNumericalChar(), 3);
    EXPECT_EQ(bCString("12").FindNumericalChar(2), -1);

    // Blank, 0x7F, 0xA0 and a stored NUL are noise, while '!' and '~', the ends of the visible
    // ASCII range, are not. The terminator does not count, or "abc" would give 3 instead of -1.
    EXPECT_EQ(bCString("ab c").FindNoiseChar(0, TSFalse), 2);
    EXPECT_EQ(bCString("abc").FindNoiseChar(), -1);
    EXPECT_EQ(bCString("ab\xA0").FindNoiseChar(), 2);
    EXPECT_EQ(bCString("ab\x7F").FindNoiseChar(), 2);
    EXPECT_EQ(bCString("a~!").FindNoiseChar(), -1);
    EXPECT_EQ(Make(S("a\0", 2)).FindNoiseChar(), 1);
    EXPECT_EQ(bCString("a b").FindNoiseChar(3), -1);
}

TEST(bCStringSearch, CountWords)
{
    // Words are the pieces between separators, empty ones included, so "a,,b" has three. The
    // argument is a set of characters, not one separator text. An empty string has no words at
    // all, and a NUL splits words even when it is not in the set.
    EXPECT_EQ(bCString("a,,b").CountWords(bCString(",")), 3);
    EXPECT_EQ(bCString().CountWords(bCString(",")), 0);
    EXPECT_EQ(bCString("abc").CountWords(bCString(",")), 1);
    EXPECT_EQ(bCString("a b;c").CountWords(bCString(" ;")), 3);
    EXPECT_EQ(Make(S("a\0b", 3)).CountWords(bCString(",")), 2);
}

// ---------------------------------------------------------------------------
// Parts
// ---------------------------------------------------------------------------

TEST(bCStringParts, LeftRightMid)
{
    bCString strABC("abc");
    struct Case
    {
        char const * m_pcName;
        bCString     m_strResult;
        std::string  m_strExpected;
    };
    // All parts are taken from the one strABC while the table is built, before the first
    // comparison. Out-of-range arguments mostly fall back to the whole string: Mid(5) of "abc" is
    // "abc", but Mid(3), exactly at the end, is empty. A negative count for Left means the text up
    // to the first NUL. Mid(1, INT32_MAX) guards the bounds check, since position plus count would
    // overflow a signed 32-bit sum.
    Case const arrCases[] = {
        {"Left(-1)", strABC.Left(-1), "abc"},
        {"Left(0)", strABC.Left(0), ""},
        {"Left(2)", strABC.Left(2), "ab"},
        {"Left(5)", strABC.Left(5), "abc"},
        {"Left(-1) stops at NUL", Make(S("a\0b", 3)).Left(-1), "a"},
        {"Left(2) keeps NUL", Make(S("a\0b", 3)).Left(2), S("a\0", 2)},
        {"Right(2)", strABC.Right(2), "bc"},
        {"Right(0)", strABC.Right(0), ""},
        {"Right(-1)", strABC.Right(-1), "abc"},
        {"Right(9)", strABC.Right(9), "abc"},
        {"Mid(5)", strABC.Mid(5), "abc"},
        {"Mid(3)", strABC.Mid(3), ""},
        {"Mid(1)", strABC.Mid(1), "bc"},
        {"Mid(-1)", strABC.Mid(-1), "abc"},
        {"Mid(-1,2)", strABC.Mid(-1, 2), "abc"},
        {"Mid(1,-1)", strABC.Mid(1, -1), "abc"},
        {"Mid(1,10)", strABC.Mid(1, 10), "bc"},
        {"Mid(1,1)", strABC.Mid(1, 1), "b"},
        {"Mid(1,0)", strABC.Mid(1, 0), ""},
        {"Mid(1,INT32_MAX)", strABC.Mid(1, INT32_MAX), "bc"},
        {"Mid(3,1)", strABC.Mid(3, 1), ""},
        {"empty Mid(0,1)", bCString().Mid(0, 1), ""},
        {"empty Left(-1)", bCString().Left(-1), ""},
    };
    for (Case const & c : arrCases)
    {
        SCOPED_TRACE(c.m_pcName);
        EXPECT_EQ(Bytes(c.m_strResult), c.m_strExpected);
    }
}

TEST(bCStringParts, WholeResultsShareTheBuffer)
{
    // Equal GetText() addresses prove that no characters were copied. An oversized count such as
    // Right(7) also qualifies as the whole string.
    bCString strABC("abc");
    EXPECT_EQ(strABC.Left(3).GetText(), strABC.GetText());
    EXPECT_EQ(strABC.Right(7).GetText(), strABC.GetText());
    EXPECT_EQ(strABC.Mid(0, 3).GetText(), strABC.GetText());
    EXPECT_EQ(strABC.Mid(0).GetText(), strABC.GetText());
    // n < 0 copies the text rather than sharing.
    EXPECT_NE(strABC.Left(-1).GetText(), strABC.GetText());
}

TEST(bCStringParts, Spans)
{
    // Both spans begin at index 0 and end at the first character that breaks the rule: in "abcxab"
    // the 'x' at 3 ends either one, and the later "ab" is not picked up. A NUL ends the span as
    // well, and a null set includes nothing.
    EXPECT_EQ(Bytes(bCString("abcxab").SpanIncluding("cba")), "abc");
    EXPECT_EQ(Bytes(bCString("abcxab").SpanExcluding("x")), "abc");
    EXPECT_EQ(Bytes(bCString("xyz").SpanIncluding("a")), "");
    EXPECT_EQ(Bytes(bCString("xyz").SpanExcluding("a")), "xyz");
    EXPECT_EQ(Bytes(bCString("xyz").SpanIncluding(nullptr)), "");
    EXPECT_EQ(Bytes(Make(S("ab\0ab", 5)).SpanExcluding("x")), "ab");
    EXPECT_TRUE(bCString().SpanIncluding("a").IsEmpty());
}

// ---------------------------------------------------------------------------
// Trimming, case, reversing
// ---------------------------------------------------------------------------

TEST(bCStringEdit, Trims)
{
    struct Case
    {
        char const * m_pcName;
        std::string  m_strText;
        // A plain function pointer is enough because the lambdas capture nothing, which lets one
        // table cover all the Trim overloads.
        void (*m_pfnTrim)(bCString &);
        std::string m_strExpected;
    };
    // Right trimming looks at the text before the first NUL. If blanks end that text, the string
    // is cut there and the bytes behind the NUL go too; if there are none, nothing changes and the
    // tail stays. 0xA0 is not whitespace here. Its literal is split in two because a hex escape
    // swallows the hex digits after it, and 'a' and 'b' are hex digits.
    Case const arrCases[] = {
        {"right whitespace", "ab  ", [](bCString & s) { s.TrimRight(); }, "ab"},
        {"left whitespace", " \t\n\v\f\rab", [](bCString & s) { s.TrimLeft(); }, "ab"},
        {"left keeps 0xA0",
         "\xA0"
         "ab",
         [](bCString & s) { s.TrimLeft(); },
         "\xA0"
         "ab"},
        {"right cuts at the first NUL", S("ab  \0cd", 7), [](bCString & s) { s.TrimRight(); }, "ab"},
        {"right without a run keeps all", S("ab\0cd", 5), [](bCString & s) { s.TrimRight(); }, S("ab\0cd", 5)},
        {"left char", "xxab", [](bCString & s) { s.TrimLeft('x'); }, "ab"},
        {"left NUL removes nothing", S("\0ab", 3), [](bCString & s) { s.TrimLeft('\0'); }, S("\0ab", 3)},
        {"left empty set", "ab", [](bCString & s) { s.TrimLeft(""); }, "ab"},
        {"left null set", "ab", [](bCString & s) { s.TrimLeft(static_cast<char const *>(nullptr)); }, "ab"},
        {"left set", "yxab", [](bCString & s) { s.TrimLeft("xy"); }, "ab"},
        {"right set", "abxyx", [](bCString & s) { s.TrimRight("xy"); }, "ab"},
        {"right char", "ab--", [](bCString & s) { s.TrimRight('-'); }, "ab"},
        {"both char", "--a-b--", [](bCString & s) { s.Trim('-'); }, "a-b"},
        {"both set", "xyaxy", [](bCString & s) { s.Trim("xy"); }, "a"},
        {"both whitespace", "  a b  ", [](bCString & s) { s.Trim(); }, "a b"},
        {"left only", " a ", [](bCString & s) { s.Trim(TSTrue, TSFalse); }, "a "},
        {"right only", " a ", [](bCString & s) { s.Trim(TSFalse, TSTrue); }, " a"},
        {"all blank", "   ", [](bCString & s) { s.Trim(); }, ""},
        {"empty", "", [](bCString & s) { s.Trim(); }, ""},
    };
    for (Case const & c : arrCases)
    {
        SCOPED_TRACE(c.m_pcName);
        bCString str = Make(c.m_strText);
        c.m_pfnTrim(str);
        EXPECT_EQ(Bytes(str), c.m_strExpected);
    }
}

TEST(bCStringEdit, TrimmingASharedBufferLeavesTheOtherAlone)
{
    // Leading blanks make the trim move characters as well as shorten the string, so working in a
    // shared buffer would damage strA's text and not just its length.
    bCString strA("  ab  ");
    bCString strB(strA);
    strB.Trim();
    EXPECT_EQ(Bytes(strA), "  ab  ");
    EXPECT_EQ(Bytes(strB), "ab");
}

TEST(bCStringEdit, TrimSpanKeepsWhatTrimKeepsOfThePieceAlone)
{
    std::string const arrTexts[] = {"",
                                    "ab",
                                    "  a b  ",
                                    " \t\n\v\f\rab\r\n",
                                    "   ",
                                    "\xA0"
                                    "ab\xA0",
                                    S("ab  \0cd  ", 10),
                                    S("ab\0cd  ", 8),
                                    S("  \0  ab", 8),
                                    S("\0", 1),
                                    S(" \0 ", 3)};
    for (std::string const & strText : arrTexts)
    {
        SCOPED_TRACE(strText);
        bCString strTrimmed = Make(strText);
        // Trim on a separate string supplies the expected value, so this test ties the two
        // functions together and has to be kept in step if the trimming rules change.
        strTrimmed.Trim();
        // The piece sits between blanks and a letter that are not its own:
        // nothing outside it counts.
        std::string const strAround = "  " + strText + " x";
        TSI32             iStart    = 2;
        TSI32             iCount    = static_cast<TSI32>(strText.size());
        // Start and count are both input and output. For "  a b  " they go in as 2 and 7 and must
        // come back as 4 and 3, which selects "a b" inside strAround.
        bCString::TrimSpan(strAround.data(), iStart, iCount);
        // These bounds are asserted, not merely expected, because the substr call below throws
        // when the start lies beyond the text, and a negative start would turn into a huge size_t.
        ASSERT_GE(iStart, 2);
        ASSERT_LE(iStart + iCount, 2 + static_cast<TSI32>(strText.size()));
        EXPECT_EQ(strAround.substr(static_cast<size_t>(iStart), static_cast<size_t>(iCount)), Bytes(strTrimmed));
    }
    // A null pointer is accepted together with a count of 0, and the count stays 0.
    TSI32 iStart = 0;
    TSI32 iCount = 0;
    bCString::TrimSpan(nullptr, iStart, iCount);
    EXPECT_EQ(0, iCount);
}

TEST(bCStringEdit, CaseChangesCoverTheWholeLengthAndOnlyAsciiLetters)
{
    // The 'z' behind the NUL must change case, so the loop has to go by length. 0xE9 and '[' have
    // to pass through both directions untouched, and strA shows that the copy was unshared before
    // writing.
    bCString strA = Make(S("ab\0z\xE9[", 6));
    bCString strB(strA);
    strB.MakeUpper();
    EXPECT_EQ(Bytes(strB), S("AB\0Z\xE9[", 6));
    EXPECT_EQ(Bytes(strA), S("ab\0z\xE9[", 6));
    strB.MakeLower();
    EXPECT_EQ(Bytes(strB), S("ab\0z\xE9[", 6));

    bCString strC("MiXeD");
    strC.ToLower();
    EXPECT_EQ(Bytes(strC), "mixed");
    strC.ToUpper();
    EXPECT_EQ(Bytes(strC), "MIXED");
    // The call returns the string itself, not a copy, so calls can be chained on the same object.
    EXPECT_EQ(&strC.MakeLower(), &strC);
}

TEST(bCStringEdit, MakeReverse)
{
    // Four and three characters cover both an even length and an odd one, where the middle
    // character stays in place. A NUL is moved like any other byte.
    bCString strA("abcd");
    bCString strB(strA);
    EXPECT_EQ(Bytes(strB.MakeReverse()), "dcba");
    EXPECT_EQ(Bytes(strA), "abcd");
    EXPECT_EQ(Bytes(Make("abc").MakeReverse()), "cba");
    EXPECT_EQ(Bytes(Make(S("a\0b", 3)).MakeReverse()), S("b\0a", 3));
    EXPECT_TRUE(bCString().MakeReverse().IsEmpty());
}

// ---------------------------------------------------------------------------
// Deleting and inserting
// ---------------------------------------------------------------------------

TEST(bCStringEdit, Delete)
{
    struct Case
    {
        char const * m_pcText;
        TSI32        m_iPos;
        TSI32        m_iCount;
        char const * m_pcExpected;
    };
    // Position -1 acts as 0, so one character goes and "bc" remains. A count reaching past the end
    // is clipped, INT32_MAX included, which rules out adding it to the position unchecked. A
    // negative count, or a position at the end, deletes nothing.
    Case const arrCases[] = {
        {"abc", 1, 10, "a"}, {"abc", 0, 0, "abc"}, {"abc", 1, 1, "ac"},        {"abc", 3, 1, "abc"},  {"abc", 0, 3, ""},
        {"abc", 1, 2, "a"},  {"abc", -1, 1, "bc"}, {"abc", 1, INT32_MAX, "a"}, {"abc", 1, -1, "abc"}, {"", 0, 1, ""},
    };
    for (Case const & c : arrCases)
    {
        SCOPED_TRACE(std::string(c.m_pcText) + " " + std::to_string(c.m_iPos) + "," + std::to_string(c.m_iCount));
        bCString str(c.m_pcText);
        // Delete returns the length that remains, unlike Remove, which returns how many
        // occurrences were taken out.
        EXPECT_EQ(str.Delete(c.m_iPos, c.m_iCount), static_cast<TSI32>(std::string(c.m_pcExpected).size()));
        EXPECT_EQ(Bytes(str), c.m_pcExpected);
    }
}

TEST(bCStringEdit, DeleteUnsharesFirst)
{
    bCString strA("abcdef");
    bCString strB(strA);
    strB.Delete(1, 2);
    EXPECT_EQ(Bytes(strA), "abcdef");
    EXPECT_EQ(Bytes(strB), "adef");
}

TEST(bCStringEdit, Insert)
{
    struct Case
    {
        char const * m_pcName;
        char const * m_pcText;
        TSI32 (*m_pfnInsert)(bCString &);
        char const * m_pcExpected;
    };
    // Positions are clamped: 10 appends to "ab" and -4 inserts in front. A bCString argument
    // counts only up to its NUL, so S("x\0y", 3) adds just "x". In the last two rows the source
    // lies in the buffer being edited and must be read before it is moved or overwritten:
    // inserting "ab" into itself at 1 gives 'a' + "ab" + 'b'.
    Case const arrCases[] = {
        {"char past the end", "ab", [](bCString & s) { return s.Insert(10, 'x'); }, "abx"},
        {"char in front", "ab", [](bCString & s) { return s.Insert(0, 'x'); }, "xab"},
        {"char negative", "ab", [](bCString & s) { return s.Insert(-4, 'x'); }, "xab"},
        {"char inside", "ab", [](bCString & s) { return s.Insert(1, 'x'); }, "axb"},
        {"char into empty", "", [](bCString & s) { return s.Insert(5, 'x'); }, "x"},
        {"empty text", "ab", [](bCString & s) { return s.Insert(1, ""); }, "ab"},
        {"null text", "ab", [](bCString & s) { return s.Insert(1, static_cast<char const *>(nullptr)); }, "ab"},
        {"text inside", "ab", [](bCString & s) { return s.Insert(1, "XY"); }, "aXYb"},
        {"text into empty", "", [](bCString & s) { return s.Insert(3, "abc"); }, "abc"},
        {"string", "ab", [](bCString & s) { return s.Insert(2, bCString("cd")); }, "abcd"},
        {"string up to its NUL", "ab", [](bCString & s) { return s.Insert(0, Make(S("x\0y", 3))); }, "xab"},
        {"itself", "ab", [](bCString & s) { return s.Insert(1, s); }, "aabb"},
        {"own tail", "abc", [](bCString & s) { return s.Insert(0, s.GetText() + 1); }, "bcabc"},
    };
    for (Case const & c : arrCases)
    {
        SCOPED_TRACE(c.m_pcName);
        bCString str(c.m_pcText);
        EXPECT_EQ(c.m_pfnInsert(str), static_cast<TSI32>(std::string(c.m_pcExpected).size()));
        EXPECT_EQ(Bytes(str), c.m_pcExpected);
    }
}

TEST(bCStringEdit, InsertKeepsInnerNulsOfTheString)
{
    // Position 3 is the stored length. Going by the text length would clamp it to 1 and put the
    // 'c' before the NUL.
    bCString str = Make(S("a\0b", 3));
    EXPECT_EQ(str.Insert(3, 'c'), 4);
    EXPECT_EQ(Bytes(str), S("a\0bc", 4));
}

// ---------------------------------------------------------------------------
// Replacing and removing
// ---------------------------------------------------------------------------

TEST(bCStringEdit, ReplaceCharacter)
{
    bCString strA("banana");
    bCString strB(strA);
    EXPECT_EQ(strB.Replace('a', 'o'), 3);
    EXPECT_EQ(Bytes(strB), "bonono");
    EXPECT_EQ(Bytes(strA), "banana");
    // Replacing a character by itself reports 0, although "bonono" holds three of them.
    EXPECT_EQ(strB.Replace('o', 'o'), 0);
    EXPECT_EQ(strB.Replace('x', 'y'), 0);

    bCString strNul = Make(S("a\0a", 3));
    EXPECT_EQ(strNul.Replace('a', 'b'), 2);
    EXPECT_EQ(Bytes(strNul), S("b\0b", 3));
    // Only the stored NUL is counted and changed; the terminator is not part of the search, so the
    // length stays 3.
    EXPECT_EQ(strNul.Replace('\0', '-'), 1);
    EXPECT_EQ(Bytes(strNul), "b-b");
}

TEST(bCStringEdit, ReplaceText)
{
    struct Case
    {
        std::string  m_strText;
        char const * m_pcOld;
        char const * m_pcNew;
        TSI32        m_iCount;
        std::string  m_strExpected;
    };
    // A null or empty old text matches nothing, and a null new text deletes the matches. The table
    // covers results that shrink, keep their length and grow: in S("a\0a", 3) both matches gain a
    // byte, giving 5 bytes with the NUL still between them.
    Case const arrCases[] = {
        {"aaaa", "aa", "b", 2, "bb"},
        {"aa", "a", "aa", 2, "aaaa"}, // inserted text is not searched again
        {"aaa", "aa", "x", 1, "xa"},  // occurrences do not overlap
        {"abc", "x", "y", 0, "abc"},
        {"abc", "", "y", 0, "abc"},
        {"abc", nullptr, "y", 0, "abc"},
        {"abc", "abc", "", 1, ""},
        {"abcb", "b", nullptr, 2, "ac"},
        {S("a\0a", 3), "a", "bc", 2, S("bc\0bc", 5)},
        {S("ab\0ab", 5), "b\0", "X", 2, S("aX\0aX", 5)}, // the old text ends at its NUL
        {"one two one", "one", "three", 2, "three two three"},
        {"", "a", "b", 0, ""},
    };
    for (Case const & c : arrCases)
    {
        SCOPED_TRACE(Printable(c.m_strText) + " : " + (c.m_pcOld ? c.m_pcOld : "(null)") + " -> " +
                     (c.m_pcNew ? c.m_pcNew : "(null)"));
        bCString str = Make(c.m_strText);
        EXPECT_EQ(str.Replace(c.m_pcOld, c.m_pcNew), c.m_iCount);
        EXPECT_EQ(Bytes(str), c.m_strExpected);
    }
}

TEST(bCStringEdit, ReplaceWithoutMatchLeavesASharedBufferShared)
{
    bCStringProbe strA("abc");
    bCStringProbe strB(strA);
    EXPECT_EQ(strB.Replace("x", "y"), 0);
    // A count of 2 means both probes still hold one buffer, so the search must finish without a
    // match before any private copy is made. The replacement that follows does match and has to
    // separate them.
    EXPECT_EQ(strA.GetRefCount(), 2);
    EXPECT_EQ(strB.GetText(), strA.GetText());

    EXPECT_EQ(strB.Replace("b", "B"), 1);
    EXPECT_EQ(Bytes(strA), "abc");
    EXPECT_EQ(Bytes(strB), "aBc");
}

TEST(bCStringEdit, ReplaceWithTextFromTheOwnBuffer)
{
    // The replacement points into the string being rewritten. It has to be read as "ab" before the
    // edit touches it: 'a' becomes "ab", the old 'b' follows, and the result is "abb".
    bCString str("ab");
    EXPECT_EQ(str.Replace("a", str.GetText()), 1);
    EXPECT_EQ(Bytes(str), "abb");
}

TEST(bCStringEdit, Remove)
{
    bCString str("banana");
    EXPECT_EQ(str.Remove('a'), 3);
    EXPECT_EQ(Bytes(str), "bnn");
    EXPECT_EQ(str.Remove('x'), 0);

    bCString strText("banana");
    // The matches at 1 and 3 are removed in one pass over "banana", leaving the 'b' at 0 and the
    // 'a' at 5.
    EXPECT_EQ(strText.Remove("an"), 2);
    EXPECT_EQ(Bytes(strText), "ba");
    EXPECT_EQ(strText.Remove(bCString("b")), 1);
    EXPECT_EQ(Bytes(strText), "a");

    bCString strNul = Make(S("a\0b\0", 4));
    // Both stored NULs go, the one at the very end included, while the terminator is not counted.
    EXPECT_EQ(strNul.Remove('\0'), 2);
    EXPECT_EQ(Bytes(strNul), "ab");

    bCString strA("aaa");
    bCString strB(strA);
    EXPECT_EQ(strB.Remove('a'), 3);
    EXPECT_TRUE(strB.IsEmpty());
    EXPECT_EQ(Bytes(strA), "aaa");
}

// ---------------------------------------------------------------------------
// Words
// ---------------------------------------------------------------------------

TEST(bCStringWords, GetWord)
{
    struct Case
    {
        std::string  m_strText;
        TSI32        m_iIndex;
        char const * m_pcSeparators;
        TSBool       m_bTrimLeft;
        TSBool       m_bTrimRight;
        // Start index of the word in the source, or -1 when there are fewer words than asked for.
        TSI32        m_iExpected;
        std::string  m_strWord;
    };
    // Trimming changes the word but not the returned index: word 1 of " a , b " starts at 4, right
    // after the comma, even when the trimmed "b" really sits at 5. A trailing separator opens an
    // empty last word, so "a," has a word 1 at index 2. A negative index returns 0 with an empty
    // word, and an empty separator set makes the whole text one word.
    Case const arrCases[] = {
        {"a,b,c", 0, ",", TSFalse, TSFalse, 0, "a"},
        {"a,b,c", 1, ",", TSFalse, TSFalse, 2, "b"},
        {"a,b,c", 2, ",", TSFalse, TSFalse, 4, "c"},
        {"a,b,c", 3, ",", TSFalse, TSFalse, -1, "c"}, // fewer words: the last one
        {"a,", 1, ",", TSFalse, TSFalse, 2, ""},
        {"a,,b", 1, ",", TSFalse, TSFalse, 2, ""},
        {"a,,b", 2, ",", TSFalse, TSFalse, 3, "b"},
        {"", 0, ",", TSFalse, TSFalse, 0, ""},
        {"", 1, ",", TSFalse, TSFalse, -1, ""},
        {"a,b", -1, ",", TSFalse, TSFalse, 0, ""},
        {"a b;c", 2, " ;", TSFalse, TSFalse, 4, "c"},
        {"abc", 0, "", TSFalse, TSFalse, 0, "abc"},
        {" a , b ", 1, ",", TSTrue, TSTrue, 4, "b"},
        {" a , b ", 1, ",", TSTrue, TSFalse, 4, "b "},
        {" a , b ", 0, ",", TSFalse, TSTrue, 0, " a"},
    };
    for (Case const & c : arrCases)
    {
        SCOPED_TRACE(c.m_strText + " #" + std::to_string(c.m_iIndex));
        // Starting from a non-empty value proves that the output is overwritten even when the word
        // is empty or the index is out of range.
        bCString strWord("stale");
        EXPECT_EQ(
            Make(c.m_strText).GetWord(c.m_iIndex, bCString(c.m_pcSeparators), strWord, c.m_bTrimLeft, c.m_bTrimRight),
            c.m_iExpected);
        EXPECT_EQ(Bytes(strWord), c.m_strWord);
    }
}

TEST(bCStringWords, GetWordIntoTheStringItself)
{
    // The output string may be the source itself or, as below, the separator set. Both must be
    // fully read before the result is stored.
    bCString str("alpha,beta,gamma");
    EXPECT_EQ(str.GetWord(1, bCString(","), str), 6);
    EXPECT_EQ(Bytes(str), "beta");

    bCString strSeparators(",");
    EXPECT_EQ(bCString("x,y").GetWord(1, strSeparators, strSeparators), 2);
    EXPECT_EQ(Bytes(strSeparators), "y");
}

TEST(bCStringEdit, EditsOfALockedStringKeepInnerNuls)
{
    // Both edits grow the string between LockBuffer and UnlockBuffer, from 3 to 5 to 6 bytes. The
    // new length must come from the stored one: measured from the text, it would be 2 after the
    // replacement, and the insert at 5 would land before the NUL.
    bCString str = Make(S("a\0a", 3));
    str.LockBuffer();
    EXPECT_EQ(str.Replace("a", "bc"), 2);
    EXPECT_EQ(Bytes(str), S("bc\0bc", 5));
    EXPECT_EQ(str.Insert(5, 'd'), 6);
    EXPECT_EQ(Bytes(str), S("bc\0bcd", 6));
    str.UnlockBuffer();
}

// Random texts over a small alphabet with NUL characters, checked against a
// plain model on std::string: whole-length searches and text replacement.
TEST(bCStringEdit, SearchAndReplaceAgreeWithAModel)
{
    // The fixed seed, with plain modulo instead of a library distribution whose results vary by
    // implementation, repeats the same cases on every run, so a failure can be reproduced.
    std::mt19937 Random(20261217);
    auto         RandomText = [&Random](size_t a_uMax, bool a_bNul)
    {
        // NUL stands last so that taking the index modulo 3 leaves it out. The old and new texts
        // need that because they are passed as C strings. 'A' next to 'a' catches a search that
        // ignores case.
        char const  acAlphabet[] = {'a', 'b', 'A', '\0'};
        std::string str(Random() % (a_uMax + 1), 'a');
        for (char & c : str)
            c = acAlphabet[Random() % (a_bNul ? 4 : 3)];
        return str;
    };
    for (TSI32 iCase = 0; iCase < 3000; ++iCase)
    {
        std::string strText = RandomText(12, true);
        std::string strOld  = RandomText(3, false);
        std::string strNew  = RandomText(3, false);
        SCOPED_TRACE(Printable(strText) + " : " + strOld + " -> " + strNew);

        bCString str        = Make(strText);
        TSI32    iLength    = static_cast<TSI32>(strText.size());
        TSI32    iOld       = static_cast<TSI32>(strOld.size());
        // Ranges from 0 to the length plus 1, so starts at the end and just past it are tried as
        // well.
        TSI32    iPos       = static_cast<TSI32>(Random() % (strText.size() + 2));
        size_t   uFound     = strText.find(strOld, static_cast<size_t>(iPos));
        // The subtraction is signed on purpose: with a text of 1 and an old text of 3 it gives -2,
        // and any start position then expects -1.
        TSI32 iExpectedFind = (iPos > iLength - iOld || uFound == std::string::npos) ? -1 : static_cast<TSI32>(uFound);
        EXPECT_EQ(str.Find(strOld.c_str(), iPos, TSTrue), iExpectedFind);

        std::string strModel;
        TSI32       iModelCount = 0;
        // An empty old text would match at uFrom without ever moving it forward, and the loop
        // below would not end.
        if (!strOld.empty() && !strText.empty())
        {
            size_t uFrom = 0;
            // The search resumes behind the match in the source text, not in the model, so
            // occurrences do not overlap and inserted text is not searched again.
            for (size_t uAt; (uAt = strText.find(strOld, uFrom)) != std::string::npos; uFrom = uAt + strOld.size())
            {
                strModel += strText.substr(uFrom, uAt - uFrom) + strNew;
                ++iModelCount;
            }
            strModel += strText.substr(uFrom);
        }
        // Also covers the case where the block above was skipped and the model is still empty.
        if (iModelCount == 0)
            strModel = strText;
        EXPECT_EQ(str.Replace(strOld.c_str(), strNew.c_str()), iModelCount);
        EXPECT_EQ(Bytes(str), strModel);
    }
}
