/*
 * Exercises bCUnicodeString, a string of 16-bit units whose copies share one buffer until one of
 * them is written. Texts are compared through Units and Show, while GetText() pointers are
 * compared where the question is whether a buffer is shared, kept or replaced. Length and capacity
 * are checked apart, as a shorter text leaves the capacity standing. Some tests pass a string its
 * own text, which has to survive the change it causes. Many of the others are tables of inputs and
 * results run through one loop.
 */
#include "bedrock/kernel/ts_unicodestring.h"

#include <string>

#include <gtest/gtest.h>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_string.h"

namespace
{
    // Copies by length and not up to the first 0 unit, so inner zeros take part in the
    // comparisons.
    std::u16string Units(bCUnicodeString const & a_str)
    {
        return std::u16string(a_str.GetText(), static_cast<size_t>(a_str.GetLength()));
    }

    // Readable failure output for wide texts (ASCII only, others as \uXXXX).
    std::string Show(std::u16string const & a_Text)
    {
        std::string Result;
        for (char16_t c : a_Text)
        {
            if (c >= 0x20 && c < 0x7F)
                Result += static_cast<char>(c);
            else
            {
                // Backslash, u, four digits and the terminator take 7 characters; a 16-bit unit
                // cannot need more than four digits.
                char arrHex[8];
                std::snprintf(arrHex, sizeof(arrHex), "\\u%04X", static_cast<unsigned>(c));
                Result += arrHex;
            }
        }
        return Result;
    }
} // namespace

// Both sides pass through Show so that a failure prints readable text. A bare literal as the
// expected value ends at its first 0 unit, so texts with inner zeros must come as a std::u16string
// with a count.
#define EXPECT_UNITS(expected, str) EXPECT_EQ(Show(expected), Show(Units(str)))

TEST(UnicodeString, ConstructionAndConversionFrom8Bit)
{
    EXPECT_TRUE(bCUnicodeString().IsEmpty());
    EXPECT_UNITS(u"abc", bCUnicodeString(u"abc"));
    EXPECT_UNITS(u"xxx", bCUnicodeString(u'x', 3));
    // A negative count gives an empty string, as does a null pointer in the next check.
    EXPECT_TRUE(bCUnicodeString(u'x', -1).IsEmpty());
    EXPECT_TRUE(bCUnicodeString(static_cast<TSWChar const *>(nullptr)).IsEmpty());
    EXPECT_UNITS(std::u16string(u"a\0b", 3), bCUnicodeString(u"a\0b", 3)); // exactly n units
    // 8-bit text maps byte b to unit b.
    EXPECT_UNITS(u"\u00E9t\u00E9", bCUnicodeString("\xE9t\xE9"));
    EXPECT_UNITS(u"ab", bCUnicodeString("abcdef", 2));
    // For 8-bit text the count is an upper limit and the terminator ends it sooner, unlike the
    // 16-bit constructor above, which takes exactly the units asked for.
    EXPECT_UNITS(u"ab", bCUnicodeString("ab", 10));
    EXPECT_TRUE(bCUnicodeString("abc", 0).IsEmpty());
    bCUnicodeString str;
    str.SetAnsiText(bCString("xyz"), 2);
    EXPECT_UNITS(u"xy", str);
    str = "q";
    EXPECT_UNITS(u"q", str);
}

TEST(UnicodeString, NumberConstructors)
{
    // The casts select the number constructors. This value would come out as -1 if it went through
    // a signed one.
    EXPECT_UNITS(u"4294967295", bCUnicodeString(TSU32(4294967295u)));
    EXPECT_UNITS(u"-5", bCUnicodeString(TSI32(-5)));
    EXPECT_UNITS(u"1.50", bCUnicodeString(1.5f, 2));
    // The second argument is the number of decimals; with 0 the point goes too.
    EXPECT_UNITS(u"2", bCUnicodeString(2.0f, 0));
}

TEST(UnicodeString, BufferHasACapacityAndGrowsInPlace)
{
    bCUnicodeString str(u"abcdef");
    EXPECT_EQ(6, str.GetAllocLength());
    str = u"ab"; // a shorter text keeps the buffer and its room
    EXPECT_EQ(2, str.GetLength());
    EXPECT_EQ(6, str.GetAllocLength());
    TSWChar const * pBefore = str.GetText();
    str += u"cd";
    // 2 + 2 units fit the room of 6, so the append must write into the same buffer and pointers to
    // the text stay good.
    EXPECT_EQ(pBefore, str.GetText());
    EXPECT_UNITS(u"abcd", str);
    str.FreeExtra();
    EXPECT_EQ(4, str.GetAllocLength());
    EXPECT_UNITS(u"abcd", str);
}

// Past its capacity an append reports the capacity of a buffer of exactly
// the new length, as it always did, while the block underneath keeps room to
// go on in place: a long run of appends changes buffers a logarithmic
// number of times.
TEST(UnicodeString, AppendsPastTheCapacityReportTheExactLength)
{
    bCUnicodeString str(u"abcdef");
    str = u"ab";
    // 2 + 7 = 9 units no longer fit the 6, and the reported capacity becomes 9, not a rounded-up
    // size.
    str += u"cdefghi";
    EXPECT_UNITS(u"abcdefghi", str);
    EXPECT_EQ(9, str.GetAllocLength());
    str += u'j';
    EXPECT_EQ(10, str.GetAllocLength());
    str = u"ab"; // a shorter text keeps the capacity
    EXPECT_EQ(10, str.GetAllocLength());
    str += u"cd";
    EXPECT_EQ(10, str.GetAllocLength());

    bCUnicodeString strLong;
    std::u16string  strExpected;
    TSI32           iBuffers = 0;
    TSWChar const * pLast    = nullptr;
    for (TSI32 i = 0; i < 20000; ++i)
    {
        // Never 0 and always above 0xFF, so a unit cut down to 8 bits on the way would show in the
        // comparison at the end.
        TSWChar const c = static_cast<TSWChar>(0x3B1 + i % 20);
        strLong += c;
        strExpected += c;
        ASSERT_EQ(strLong.GetAllocLength(), i + 1);
        // pLast starts as null, so the first buffer is counted as well.
        if (strLong.GetText() != pLast)
            ++iBuffers;
        pLast = strLong.GetText();
    }
    EXPECT_UNITS(strExpected.c_str(), strLong);
    // Doubling would need about 15 buffers for 20000 units and growth by half about 25, so 40
    // leaves the factor open but rules out a new buffer for each append.
    EXPECT_LT(iBuffers, 40);

    // A copy shares the buffer: appending to either leaves the other alone.
    bCUnicodeString strCopy(strLong);
    // The block may have spare room behind the text, but the copy uses it too. Writing there would
    // let the two appends overwrite each other, so each string must end up with its own buffer.
    strLong += u'!';
    strCopy += u'?';
    EXPECT_UNITS((strExpected + u'!').c_str(), strLong);
    EXPECT_UNITS((strExpected + u'?').c_str(), strCopy);
    EXPECT_NE(strLong.GetText(), strCopy.GetText());

    // A locked buffer past its capacity is replaced by a new one that is not
    // locked (copies share it again), as before.
    bCUnicodeString strLocked(u"lock");
    strLocked += u"ed";
    // Taken without an unlock on purpose: the append that follows has to deal with a buffer still
    // locked.
    ASSERT_NE(nullptr, strLocked.LockBuffer());
    strLocked += u"!";
    EXPECT_UNITS(u"locked!", strLocked);
    bCUnicodeString strShare(strLocked);
    EXPECT_EQ(strShare.GetText(), strLocked.GetText());
}

TEST(UnicodeString, CopiesShareUntilWritten)
{
    bCUnicodeString strA(u"hello");
    bCUnicodeString strB(strA);
    EXPECT_EQ(strA.GetText(), strB.GetText());
    strB.SetAt(0, u'j');
    EXPECT_UNITS(u"hello", strA);
    EXPECT_UNITS(u"jello", strB);
    bCUnicodeString strC(strA);
    // Writing through the index operator must split the buffer off just as SetAt does, or strA
    // would change as well.
    strC[1] = u'a';
    EXPECT_UNITS(u"hallo", strC);
    EXPECT_UNITS(u"hello", strA);
    // Growing a shared string must not write into the buffer it shares.
    bCUnicodeString strD(u"abcdef");
    // strD now has 2 units in a room of 6, so XY would fit in place. The copy made next must still
    // not use that room.
    strD = u"ab";
    bCUnicodeString strE(strD);
    strE += u"XY";
    EXPECT_UNITS(u"ab", strD);
    EXPECT_UNITS(u"abXY", strE);
}

TEST(UnicodeString, LockedBufferIsNeverShared)
{
    bCUnicodeString strA(u"abc");
    // The caller can write through this pointer at any time. Copies made while it is out therefore
    // get buffers of their own; after UnlockBuffer sharing starts again.
    TSWChar *       pLocked = strA.LockBuffer();
    ASSERT_NE(nullptr, pLocked);
    bCUnicodeString strB(strA);
    EXPECT_NE(strA.GetText(), strB.GetText());
    bCUnicodeString strC;
    strC = strA;
    EXPECT_NE(strA.GetText(), strC.GetText());
    EXPECT_UNITS(u"abc", strC);
    strA.UnlockBuffer();
    bCUnicodeString strD(strA);
    EXPECT_EQ(strA.GetText(), strD.GetText());
    // An empty string has no buffer to lock, so callers have to expect null.
    EXPECT_EQ(nullptr, bCUnicodeString().LockBuffer());
}

TEST(UnicodeString, GetBufferAndReleaseBuffer)
{
    bCUnicodeString str(u"abc");
    // The text and its length stay as they are; what is asked for is room. The length changes when
    // ReleaseBuffer is told the new one.
    TSWChar *       pBuffer = str.GetBuffer(10);
    ASSERT_NE(nullptr, pBuffer);
    EXPECT_EQ(3, str.GetLength());
    EXPECT_GE(str.GetAllocLength(), 10);
    pBuffer[3] = u'd';
    pBuffer[4] = u'e';
    // ReleaseBuffer(-1) finds the length by looking for the first 0 unit, so whoever fills the
    // buffer must write it.
    pBuffer[5] = 0;
    str.ReleaseBuffer(-1);
    EXPECT_UNITS(u"abcde", str);
    str.ReleaseBuffer(2);
    EXPECT_UNITS(u"ab", str);
    // A length beyond the room is held to it.
    str.ReleaseBuffer(1000000);
    EXPECT_EQ(str.GetAllocLength(), str.GetLength());
    bCUnicodeString strEmpty;
    EXPECT_EQ(nullptr, strEmpty.GetBuffer(0));
    EXPECT_EQ(nullptr, strEmpty.GetBufferSetLength(0));
    // Here the length is set at once, before any unit has been written.
    TSWChar * pSet = strEmpty.GetBufferSetLength(2);
    ASSERT_NE(nullptr, pSet);
    EXPECT_EQ(2, strEmpty.GetLength());
}

TEST(UnicodeString, Comparison)
{
    struct Case
    {
        char16_t const * pA;
        char16_t const * pB;
        // The exact results, not just their signs: Compare is held to -1, 0 and 1.
        TSI32            iCompare;
        TSI32            iNoCase;
    };
    // A null pointer compares like an empty text. In the XYZ row upper case sorts first as X is
    // 0x58 and x is 0x78; without case the two are equal.
    Case const arrCases[] = {
        {u"", u"", 0, 0},
        {u"", nullptr, 0, 0},
        {u"a", u"", 1, 1},
        {u"", u"a", -1, -1},
        {u"XYZ", u"xyz", -1, 0},
        {u"abc", u"abd", -1, -1},
        {u"\u0100", u"\u00FF", 1, 1}, // units compare unsigned
        {u"ab", u"abc", -1, -1},
    };
    for (Case const & c : arrCases)
    {
        bCUnicodeString strA(c.pA);
        EXPECT_EQ(c.iCompare, strA.Compare(c.pB)) << Show(c.pA);
        EXPECT_EQ(c.iCompare, strA.Compare(bCUnicodeString(c.pB))) << Show(c.pA);
        EXPECT_EQ(c.iNoCase, strA.CompareNoCase(c.pB)) << Show(c.pA);
        EXPECT_EQ(c.iCompare == 0, strA == c.pB);
        EXPECT_EQ(c.iCompare < 0, strA < bCUnicodeString(c.pB));
        // With the raw pointer on the left side, null is left out of the check.
        if (c.pB)
        {
            EXPECT_EQ(c.iCompare > 0, c.pB < strA);
        }
    }
    // Equality is the comparison up to the first 0 unit, not the length.
    EXPECT_TRUE(bCUnicodeString(u"a\0b", 3) == bCUnicodeString(u"a\0c", 3));
}

TEST(UnicodeString, FindAndContains)
{
    bCUnicodeString str(u"abcb");
    EXPECT_EQ(1, str.Find(u'b'));
    // The search starts at index 2, so the b at 1 is passed over and the one at 3 found.
    EXPECT_EQ(3, str.Find(u'b', 2));
    EXPECT_EQ(-1, str.Find(u'b', 4));
    EXPECT_EQ(1, str.Find(u"bc"));
    EXPECT_EQ(4, str.Find(u"", 4)); // the length is a valid start
    EXPECT_EQ(-1, str.Find(u"b", 4));
    // A start past the length finds nothing, not even the empty text, which is found at the length
    // itself.
    EXPECT_EQ(-1, str.Find(u"", 5));
    EXPECT_TRUE(str.Contains(u"", 4));
    EXPECT_FALSE(str.Contains(u'a', 1));
    // Looks for whichever of the given units comes first in the text: there is no x, and c is at
    // 2.
    EXPECT_EQ(2, str.FindOneOf(u"xc"));
    EXPECT_TRUE(str.ContainsOneOf(u"c", 2));
    EXPECT_FALSE(str.ContainsOneOf(u"a", 1));
    EXPECT_EQ(0, bCUnicodeString().Find(u""));
}

TEST(UnicodeString, ReverseFind)
{
    bCUnicodeString str(u"abcb");
    EXPECT_EQ(3, str.ReverseFind(u'b'));
    EXPECT_EQ(0, str.ReverseFind(u'a'));
    // The second argument is the lowest index that may match, not the place where a backward walk
    // begins. That is why the searches starting at 4 fail.
    EXPECT_EQ(3, str.ReverseFind(u'b', 1)); // the last b at or after 1
    EXPECT_EQ(-1, str.ReverseFind(u'a', 1));
    EXPECT_EQ(-1, str.ReverseFind(u'b', 4));
    EXPECT_EQ(3, str.ReverseFind(u"b"));
    EXPECT_EQ(1, str.ReverseFind(u"b", 1));
    // The text looked for is longer than the string, which must give -1 and not a start below 0.
    EXPECT_EQ(-1, str.ReverseFind(u"abcbx"));
    EXPECT_EQ(3, str.ReverseFindOneOf(u"bc"));
    EXPECT_EQ(2, str.ReverseFindOneOf(u"c", 2));
    EXPECT_EQ(-1, str.ReverseFindOneOf(u"c", 4));
    EXPECT_EQ(-1, bCUnicodeString().ReverseFind(u'a'));
}

TEST(UnicodeString, Parts)
{
    bCUnicodeString str(u"abcdef");
    EXPECT_TRUE(str.Left(-1).IsEmpty()); // no whole-string result for a negative count
    EXPECT_TRUE(str.Left(0).IsEmpty());
    EXPECT_UNITS(u"ab", str.Left(2));
    // A count that covers the whole text gives back the same buffer instead of a new one; Mid(0,
    // 6) below does so too.
    EXPECT_EQ(str.GetText(), str.Left(10).GetText());
    EXPECT_TRUE(str.Right(-1).IsEmpty());
    EXPECT_UNITS(u"ef", str.Right(2));
    EXPECT_UNITS(u"abcdef", str.Right(6));
    EXPECT_UNITS(u"cd", str.Mid(2, 2));
    // A count past the end is cut to what is left. A start at or past the end gives an empty
    // string.
    EXPECT_UNITS(u"cdef", str.Mid(2, 100));
    EXPECT_UNITS(u"cdef", str.Mid(2));
    EXPECT_TRUE(str.Mid(6).IsEmpty());
    EXPECT_TRUE(str.Mid(7).IsEmpty());
    EXPECT_TRUE(str.Mid(2, -1).IsEmpty());
    EXPECT_EQ(str.GetText(), str.Mid(0, 6).GetText());
    // Both Span calls return the front part of the text: SpanIncluding stops at the first unit
    // outside the set, SpanExcluding at the first one inside it.
    EXPECT_UNITS(u"aa", bCUnicodeString(u"aabbx").SpanIncluding(u"a"));
    EXPECT_UNITS(u"aabb", bCUnicodeString(u"aabbx").SpanExcluding(u"x"));
    EXPECT_UNITS(u"ab", bCUnicodeString(u"ab").SpanIncluding(u"ab"));
}

TEST(UnicodeString, Trimming)
{
    struct Case
    {
        char16_t const * pIn;
        char16_t const * pLeft;
        char16_t const * pRight;
        char16_t const * pBoth;
    };
    Case const arrCases[] = {
        {u"  ab  ", u"ab  ", u"  ab", u"ab"},
        {u"\t\r\nab", u"ab", u"\t\r\nab", u"ab"},
        {u"ab", u"ab", u"ab", u"ab"},
        {u"   ", u"", u"", u""},
        {u"\u3000ab\u3000", u"ab\u3000", u"\u3000ab", u"ab"}, // ideographic space is white space
    };
    for (Case const & c : arrCases)
    {
        // Three separate strings, as trimming changes the string in place.
        bCUnicodeString strLeft(c.pIn), strRight(c.pIn), strBoth(c.pIn);
        strLeft.TrimLeft();
        strRight.TrimRight();
        strBoth.Trim();
        EXPECT_UNITS(c.pLeft, strLeft);
        EXPECT_UNITS(c.pRight, strRight);
        EXPECT_UNITS(c.pBoth, strBoth);
    }
    bCUnicodeString str(u"xxabxx");
    // Given a unit, Trim takes off that one instead of white space. Both ends lose each x in the
    // run, not just one.
    str.Trim(u'x');
    EXPECT_UNITS(u"ab", str);
    str = u"-+ab+-";
    // The text is a set and its order does not matter: -+ goes although +- was passed. An empty
    // set, tried next, removes nothing.
    str.TrimLeft(u"+-");
    EXPECT_UNITS(u"ab+-", str);
    str.TrimRight(u"");
    EXPECT_UNITS(u"ab+-", str);
    str.TrimRight(u"+-");
    EXPECT_UNITS(u"ab", str);
}

TEST(UnicodeString, CaseAndReverse)
{
    bCUnicodeString str(u"Ab\u00E9z");
    bCUnicodeString strShared(str);
    // Case changes reach beyond ASCII, from U+00E9 to U+00C9. They write the text, so strShared
    // has to keep the old buffer.
    str.MakeUpper();
    EXPECT_UNITS(u"AB\u00C9Z", str);
    str.ToLower();
    EXPECT_UNITS(u"ab\u00E9z", str);
    EXPECT_UNITS(u"Ab\u00E9z", strShared);
    bCUnicodeString strReverse(u"abcd");
    bCUnicodeString strOther(strReverse);
    strReverse.MakeReverse();
    EXPECT_UNITS(u"dcba", strReverse);
    EXPECT_UNITS(u"abcd", strOther);
}

TEST(UnicodeString, DeleteAndInsert)
{
    bCUnicodeString str(u"abc");
    // Delete returns the new length, not the number of units removed. The count of 10 is cut to
    // the 2 units behind index 1.
    EXPECT_EQ(1, str.Delete(1, 10));
    EXPECT_UNITS(u"a", str);
    str = u"abc";
    EXPECT_EQ(3, str.Delete(0, 0));
    EXPECT_EQ(2, str.Delete(1));
    EXPECT_UNITS(u"ac", str);
    // A start past the end removes nothing and still returns the current length.
    EXPECT_EQ(2, str.Delete(5, 1));

    struct Case
    {
        TSI32            iPos;
        char16_t const * pInsert;
        char16_t const * pResult;
    };
    // A negative position counts as the front, one past the end as the end.
    Case const arrCases[] = {
        {10, u"x", u"abx"}, // beyond the end: appended
        {0, u"x", u"xab"},  {-3, u"x", u"xab"}, {1, u"xy", u"axyb"}, {2, u"x", u"abx"}, {1, u"", u"ab"},
    };
    for (Case const & c : arrCases)
    {
        bCUnicodeString strIn(u"ab");
        // Insert returns the new length, also when the inserted text is empty.
        EXPECT_EQ(static_cast<TSI32>(std::u16string(c.pResult).size()), strIn.Insert(c.iPos, c.pInsert));
        EXPECT_UNITS(c.pResult, strIn);
    }
    bCUnicodeString strEmpty;
    EXPECT_EQ(2, strEmpty.Insert(5, u"xy"));
    EXPECT_UNITS(u"xy", strEmpty);
    bCUnicodeString strChar(u"ab");
    EXPECT_EQ(3, strChar.Insert(1, u'-'));
    EXPECT_UNITS(u"a-b", strChar);
    // Inserting a string into itself.
    bCUnicodeString strSelf(u"ab");
    // Source and target are the same buffer, and the insertion moves or replaces it. The source
    // must be read as it was before: a + ab + b gives aabb.
    strSelf.Insert(1, strSelf);
    EXPECT_UNITS(u"aabb", strSelf);
}

TEST(UnicodeString, ReplaceAndRemove)
{
    struct Case
    {
        char16_t const * pIn;
        char16_t const * pOld;
        char16_t const * pNew;
        TSI32            iCount;
        char16_t const * pOut;
    };
    // Matches are taken from left to right and do not overlap, so aaaa holds two of aa. The
    // replacement is not searched again; otherwise turning a into aa would never end. An empty
    // search text matches nothing.
    Case const arrCases[] = {
        {u"aaaa", u"aa", u"b", 2, u"bb"}, {u"aa", u"a", u"aa", 2, u"aaaa"}, {u"abc", u"x", u"y", 0, u"abc"},
        {u"abc", u"", u"y", 0, u"abc"},   {u"a.b.c", u".", u"", 2, u"abc"},
    };
    for (Case const & c : arrCases)
    {
        bCUnicodeString str(c.pIn);
        EXPECT_EQ(c.iCount, str.Replace(c.pOld, c.pNew)) << Show(c.pIn);
        EXPECT_UNITS(c.pOut, str);
    }
    // Nothing found: a shared buffer stays shared.
    bCUnicodeString strA(u"abc");
    bCUnicodeString strB(strA);
    EXPECT_EQ(0, strB.Replace(u"x", u"y"));
    EXPECT_EQ(strA.GetText(), strB.GetText());
    // The walk goes on behind inner 0 units.
    bCUnicodeString strZero(u"ab\0ab", 5);
    // The count and the length both show that the second b was reached: two replacements, each one
    // unit longer, take 5 units to 7.
    EXPECT_EQ(2, strZero.Replace(u"b", u"cc"));
    EXPECT_UNITS(std::u16string(u"acc\0acc", 7), strZero);

    bCUnicodeString strChar(u"banana");
    EXPECT_EQ(3, strChar.Replace(u'a', u'o'));
    EXPECT_UNITS(u"bonono", strChar);
    // Replacing a unit by itself counts as no replacement, though the text holds three of them.
    EXPECT_EQ(0, strChar.Replace(u'o', u'o'));
    EXPECT_EQ(3, strChar.Remove(u'o'));
    EXPECT_UNITS(u"bnn", strChar);
    bCUnicodeString strText(u"a--b--c");
    EXPECT_EQ(2, strText.Remove(u"--"));
    EXPECT_UNITS(u"abc", strText);
}

TEST(UnicodeString, WordsAndCounting)
{
    struct Case
    {
        char16_t const * pIn;
        TSI32            iIndex;
        TSI32            iResult;
        char16_t const * pWord;
    };
    // The index counts words from 0, and the result is the index to ask for next: word 1 of a,b,c
    // is b and gives 2. Past the last word the result is -1 and the last word is handed out. A
    // negative index or an empty text gives 0 and an empty word.
    Case const arrCases[] = {
        {u"a,b,c", 1, 2, u"b"}, {u"a,b,c", 3, -1, u"c"}, {u"a,,b", 1, 2, u""},
        {u"a,", 1, 2, u""},     {u"", 0, 0, u""},        {u"a,b", -1, 0, u""},
    };
    bCUnicodeString const strComma(u",");
    for (Case const & c : arrCases)
    {
        // Filled beforehand, so the rows expecting an empty word prove that the old text is
        // cleared.
        bCUnicodeString strWord(u"old");
        EXPECT_EQ(c.iResult, bCUnicodeString(c.pIn).GetWord(c.iIndex, strComma, strWord)) << Show(c.pIn);
        EXPECT_UNITS(c.pWord, strWord);
    }
    bCUnicodeString strWord;
    // With the two flags set the blanks around the word go: the piece is b between two blanks and
    // comes back as b alone.
    bCUnicodeString(u" a , b ").GetWord(1, strComma, strWord, TSTrue, TSTrue);
    EXPECT_UNITS(u"b", strWord);
    // Empty words count here, so a,,b has three. Split, tested next, drops empty pieces and gets
    // two from the same text.
    EXPECT_EQ(3, bCUnicodeString(u"a,,b").CountWords(strComma));
    EXPECT_EQ(0, bCUnicodeString().CountWords(strComma));
}

TEST(UnicodeString, Split)
{
    struct Case
    {
        char16_t const *            pIn;
        char16_t const *            pSeparators;
        std::vector<std::u16string> Pieces;
    };
    // Each unit of the separator text separates by itself, as the row with blank and semicolon
    // shows. Without separators the whole text is one piece, while an empty text gives none.
    Case const arrCases[] = {
        {u"a,,b", u",", {u"a", u"b"}},         {u",a,", u",", {u"a"}}, {u"", u",", {}}, {u"ab", u"", {u"ab"}},
        {u"a b;c", u" ;", {u"a", u"b", u"c"}},
    };
    for (Case const & c : arrCases)
    {
        bTObjArray<bCUnicodeString> arrPieces;
        // An entry from before, which Split has to remove; if it appended instead, the count below
        // would be one too high.
        arrPieces.Add(bCUnicodeString(u"stale"));
        bCUnicodeString const strSeparators(c.pSeparators);
        EXPECT_EQ(c.Pieces.size(), bCUnicodeString(c.pIn).Split(strSeparators, &arrPieces)) << Show(c.pIn);
        ASSERT_EQ(static_cast<TSI32>(c.Pieces.size()), arrPieces.GetCount()) << Show(c.pIn);
        for (size_t i = 0; i < c.Pieces.size(); ++i)
            EXPECT_UNITS(c.Pieces[i], arrPieces[static_cast<TSI32>(i)]);
        // Without an array the pieces are just counted.
        EXPECT_EQ(c.Pieces.size(), bCUnicodeString(c.pIn).Split(strSeparators, nullptr));
    }
}

TEST(UnicodeString, HexCodedForm)
{
    // Four digits a unit, low byte first and in lower case: 0x0041 becomes 4100 and 0x0134 becomes
    // 3401.
    EXPECT_TRUE(bCString("4100") == bCUnicodeString(u"A").GetAsHexCodedString());
    EXPECT_TRUE(bCString("e9003401") == bCUnicodeString(u"\u00E9\u0134").GetAsHexCodedString());
    EXPECT_TRUE(bCUnicodeString().GetAsHexCodedString().IsEmpty());

    struct Case
    {
        char const *     pcHex;
        TSBool           bResult;
        char16_t const * pAfter;
    };
    // Upper-case digits are read too. 410 does not fill a unit of four digits; on a refusal the
    // string keeps its former text, while an empty input succeeds and empties it.
    Case const arrCases[] = {
        {"41004100", true, u"AA"},           {"410", false, u"keep"},  {"", true, u""},
        {"E9003401", true, u"\u00E9\u0134"}, {"41zz", false, u"keep"}, // not hexadecimal: refused, not guessed
    };
    for (Case const & c : arrCases)
    {
        bCUnicodeString str(u"keep");
        EXPECT_EQ(c.bResult, str.SetFromHexCodedString(bCString(c.pcHex))) << c.pcHex;
        EXPECT_UNITS(c.pAfter, str);
    }
}

TEST(UnicodeString, AnsiConversionAndNumbers)
{
    EXPECT_TRUE(bCUnicodeString().IsAnsiText());
    // The limit is 0xFF and not 0x7F: a unit passes if it fits one byte.
    EXPECT_TRUE(bCUnicodeString(u"ab\u00FF").IsAnsiText());
    EXPECT_FALSE(bCUnicodeString(u"a\u0100").IsAnsiText());
    EXPECT_TRUE(bCString("ab\xFF") == bCUnicodeString(u"ab\u00FF").GetAnsiText());
    // The conversion stops at the first unit without an 8-bit form.
    EXPECT_TRUE(bCString("a") == bCUnicodeString(u"a\u0100b").GetAnsiText());

    // Numbers are read from the front, past leading blanks, and end at the first unit that does
    // not belong.
    EXPECT_EQ(12, bCUnicodeString(u"12abc").GetInteger());
    EXPECT_EQ(-7, bCUnicodeString(u"  -7").GetInteger());
    EXPECT_EQ(0, bCUnicodeString().GetInteger());
    EXPECT_DOUBLE_EQ(2.5e3, bCUnicodeString(u"2.5e3x").GetDouble());
    EXPECT_FLOAT_EQ(0.25f, bCUnicodeString(u"0.25").GetFloat());
    EXPECT_TRUE(bCUnicodeString(u"TrUe").GetBool());
    // The whole text must be the word true in whatever case, so one trailing blank makes it false,
    // and so does a 1.
    EXPECT_FALSE(bCUnicodeString(u"true ").GetBool());
    EXPECT_FALSE(bCUnicodeString(u"1").GetBool());
    EXPECT_FALSE(bCUnicodeString().GetBool());
}

TEST(UnicodeString, Format)
{
    bCUnicodeString str;
    // %s takes 16-bit text here and %hs 8-bit text. The arguments are variadic and not converted
    // to fit the format, so the one for %I64d must be 64 bits wide, which the cast makes sure of.
    str.Format(u"%s=%d (%hs) %c%5.2f|%-4s|%04x|%I64d|%u%%", u"w\u00E9", -12, "n", u'\u0134', 3.14159, u"ab", 255,
               static_cast<long long>(-5000000000ll), 7u);
    EXPECT_UNITS(u"w\u00E9=-12 (n) \u0134 3.14|ab  |00ff|-5000000000|7%", str);
    str.Format(nullptr);
    EXPECT_TRUE(str.IsEmpty());
    // Output past 8192 units is cut.
    std::u16string Long(9000, u'x');
    str.Format(u"%s", Long.c_str());
    EXPECT_EQ(8192, str.GetLength());
    // The string's own text may be an argument.
    bCUnicodeString strSelf(u"me");
    // The argument points into the buffer being replaced, so the output has to be complete before
    // the old text is given up.
    strSelf.Format(u"<%s>", strSelf.GetText());
    EXPECT_UNITS(u"<me>", strSelf);

    EXPECT_UNITS(u"7-x", bCUnicodeString::GetFormattedString(u"%i-%s", 7, u"x"));
    // The static form cuts at 1023 units, far sooner than the 8192 of the member function.
    EXPECT_EQ(1023, bCUnicodeString::GetFormattedString(u"%s", Long.c_str()).GetLength());
    EXPECT_TRUE(bCUnicodeString::GetFormattedString(nullptr).IsEmpty());
}

TEST(UnicodeString, AppendingAndConcatenation)
{
    bCUnicodeString str;
    // A 0 unit added to an empty string leaves it empty, but behind ab it counts as a third unit.
    str += u'\0';
    EXPECT_TRUE(str.IsEmpty());
    str += u"ab";
    str += u'\0';
    EXPECT_EQ(3, str.GetLength());
    bCUnicodeString strSelf(u"xy");
    // The text grows while it is its own source: the two units to add must be fixed first and
    // still be readable after a change of buffer.
    strSelf += strSelf;
    EXPECT_UNITS(u"xyxy", strSelf);
    EXPECT_UNITS(u"abcd", bCUnicodeString(u"ab") + bCUnicodeString(u"cd"));
    EXPECT_UNITS(u"abc", bCUnicodeString(u"ab") + u'c');
    EXPECT_UNITS(u"zab", u"z" + bCUnicodeString(u"ab"));
    EXPECT_UNITS(u"zab", u'z' + bCUnicodeString(u"ab"));
}
