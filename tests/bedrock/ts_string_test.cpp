/*
 * Exercises a reference-counted byte string by comparing its text, length, buffer address and
 * reference count with literal expectations. Tests that need the count go through a probe
 * subclass; there 0 means no buffer, 1 a buffer of its own, 2 or more a shared one and -1 a locked
 * one. Equal GetText pointers prove sharing or reuse in place, and unequal ones prove a copy.
 * Texts are read back through Bytes, which goes by the stored length, so inner NUL characters
 * count. Each test builds its own strings; the failure test also swaps the process-wide heap hook
 * and message box sink, and puts them back by scope.
 */
#include "bedrock/kernel/ts_string.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bedrock/kernel/ts_basemem.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "platform/heap/ts_heap.h"

namespace
{
    // Exposes the buffer internals for white-box checks.
    class bCStringProbe : public bCString
    {
    public:
        using bCString::bCString;
        // Inherited constructors leave out the base's copy and move constructors, so these two let
        // a probe be made from a plain bCString, such as the result of operator+.
        bCStringProbe(bCString const & a_strOther) : bCString(a_strOther) {}
        // A named rvalue reference is an lvalue, so without the cast this would pick the copy
        // constructor, and the move tests would see a shared buffer instead of one handed over.
        bCStringProbe(bCString && a_strOther) noexcept : bCString(static_cast<bCString &&>(a_strOther)) {}
        using bCString::operator=;

        using bCString::Alloc;
        using bCString::GetRefCount;
        using bCString::Realloc;
    };

    // The bytes of a string, inner NUL characters included.
    std::string Bytes(bCString const & a_str)
    {
        // Passing the length keeps what follows an inner NUL. Building the std::string from the
        // pointer alone would stop there and hide lost or extra bytes.
        return std::string(a_str.GetText(), static_cast<size_t>(a_str.GetLength()));
    }

    // For expected values: std::string("a\0b") would hold just "a", while Bytes("a\0b", 3) holds
    // three characters.
    std::string Bytes(char const * a_pcText, size_t a_uCount)
    {
        return std::string(a_pcText, a_uCount);
    }

    // Makes every heap request fail while alive and swallows the "Memory
    // error" boxes the admin shows, counting them.
    class FailingHeap
    {
    public:
        // The sink is in place before the first request can fail, so that failure is already
        // counted. The sink keeps the address of m_iBoxes as its context, so the object has to
        // stay where it was built.
        FailingHeap()
        {
            m_OldSink = g_SetMessageBoxSink(bSMessageBoxSink{&CountBox, &m_iBoxes});
            // A nonzero return refuses the request. The lambda captures nothing, which lets it
            // convert to the plain function pointer the hook takes.
            hpSetFailureHook([](std::size_t, void *) { return 1; }, nullptr);
        }
        ~FailingHeap()
        {
            // Takes down in the reverse order: requests succeed again before the old sink returns,
            // so no forced failure can reach that one.
            hpSetFailureHook(nullptr, nullptr);
            g_SetMessageBoxSink(m_OldSink);
        }
        TSI32 Boxes() const { return m_iBoxes; }

    private:
        // Static, because the sink holds a plain function pointer; the counter comes in through
        // the context argument. A box with another caption is answered the same way but not
        // counted, so Boxes() reflects memory errors alone.
        static TSI32 CountBox(void * a_pContext, char const *, char const * a_pcCaption, TSU32)
        {
            if (std::strcmp(a_pcCaption, "Memory error") == 0)
                ++*static_cast<TSI32 *>(a_pContext);
            return IDOK;
        }
        TSI32            m_iBoxes = 0;
        bSMessageBoxSink m_OldSink;
    };
} // namespace

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------

TEST(bCString, ConstructorsGiveTheDocumentedBytes)
{
    struct Case
    {
        char const * m_pcName;
        bCString     m_str;
        std::string  m_strExpected;
    };
    // The variable's type picks the char constructor. A bare nullptr would fit the wide text
    // constructor just as well.
    char const * pcNull     = nullptr;
    // Null, zero and negative counts give the empty string instead of failing. 0.125 and -3.25 are
    // exact in binary, so rounding them is a true tie, and it goes to the even digit: 0.12 and
    // -3.2. A negative precision falls back to six decimals.
    Case const   arrCases[] = {
          {"default", bCString(), ""},
          {"text", bCString("abc"), "abc"},
          {"null text", bCString(pcNull), ""},
          {"empty text", bCString(""), ""},
          {"counted with NUL", bCString("a\0b", 3), Bytes("a\0b", 3)},
          {"counted zero", bCString("abc", 0), ""},
          {"counted negative", bCString("abc", -1), ""},
          {"counted null", bCString(pcNull, 4), ""},
          {"repeated", bCString('x', 3), "xxx"},
          {"repeated NUL", bCString('\0', 2), Bytes("\0\0", 2)},
          {"repeated none", bCString('x', 0), ""},
          {"repeated negative", bCString('x', -2), ""},
          {"float", bCString(1.5f, 2), "1.50"},
          {"float no decimals", bCString(2.0f, 0), "2"},
          {"float rounds", bCString(0.125f, 2), "0.12"},
          {"float negative", bCString(-3.25f, 1), "-3.2"},
          {"float default precision", bCString(1.5f, -1), "1.500000"},
          {"wide", bCString(u"abc"), "abc"},
          {"wide Latin-1", bCString(u"a\u00E9\u00FF"), "a\xE9\xFF"},
    };
    for (Case const & c : arrCases)
    {
        SCOPED_TRACE(c.m_pcName);
        EXPECT_EQ(Bytes(c.m_str), c.m_strExpected);
        EXPECT_EQ(c.m_str.GetLength(), static_cast<TSI32>(c.m_strExpected.size()));
        // Emptiness goes by length, not by the first character: the "repeated NUL" row starts with
        // a NUL but has length 2 and must not count as empty.
        EXPECT_EQ(c.m_str.IsEmpty(), c.m_strExpected.empty());
    }
}

TEST(bCString, EmptyConstructorsMakeNoBuffer)
{
    char const * pcNull = nullptr;
    // A count of 0 shows that no buffer exists, so an empty string costs no allocation, whichever
    // constructor made it.
    EXPECT_EQ(bCStringProbe().GetRefCount(), 0);
    EXPECT_EQ(bCStringProbe("").GetRefCount(), 0);
    EXPECT_EQ(bCStringProbe(pcNull).GetRefCount(), 0);
    EXPECT_EQ(bCStringProbe('x', 0).GetRefCount(), 0);
    // Even without a buffer the text pointer is valid and points to a NUL, so callers can pass it
    // to C functions without a check.
    EXPECT_NE(bCString().GetText(), nullptr);
    EXPECT_STREQ(static_cast<char const *>(bCString()), "");
}

TEST(bCString, CopiesShareOneBuffer)
{
    bCStringProbe strA("shared text");
    bCStringProbe strB(strA);
    // The same address means that the copy took a reference and no bytes were copied.
    EXPECT_EQ(strA.GetText(), strB.GetText());
    EXPECT_EQ(strA.GetRefCount(), 2);
    {
        bCString strC = strB;
        EXPECT_EQ(strA.GetRefCount(), 3);
    }
    // strC gave its reference back at the end of its scope, without freeing the buffer the other
    // two still use.
    EXPECT_EQ(strA.GetRefCount(), 2);
}

TEST(bCString, PartialCopyConstructorSharesOrCopies)
{
    bCStringProbe strSource("abcdef");
    // A count at or past the length, here 10 for six characters, asks for the whole text, so the
    // buffer is shared. A smaller count needs a NUL at another place and therefore a buffer of its
    // own.
    bCStringProbe strWhole(strSource, 10);
    EXPECT_EQ(strWhole.GetText(), strSource.GetText());
    bCStringProbe strPart(strSource, 3);
    EXPECT_EQ(Bytes(strPart), "abc");
    EXPECT_EQ(strPart.GetRefCount(), 1);
    EXPECT_TRUE(bCString(strSource, 0).IsEmpty());
    EXPECT_TRUE(bCString(bCString(), 4).IsEmpty());
    // A partial copy takes NUL characters along.
    bCString strInner("a\0bc", 4);
    EXPECT_EQ(Bytes(bCString(strInner, 3)), Bytes("a\0b", 3));
}

TEST(bCString, MoveTakesTheBufferWithoutCopying)
{
    bCStringProbe strA("moved");
    char const *  pcText = strA.GetText();
    // The cast selects the probe's constructor from a bCString rvalue. Buffer address and count 1
    // stay the same because ownership passes over; the source is left empty and can be assigned
    // again, as happens below.
    bCStringProbe strB(static_cast<bCString &&>(strA));
    EXPECT_EQ(strB.GetText(), pcText);
    EXPECT_EQ(strB.GetRefCount(), 1);
    EXPECT_TRUE(strA.IsEmpty());
    strA = static_cast<bCString &&>(strB);
    EXPECT_EQ(strA.GetText(), pcText);
}

// ---------------------------------------------------------------------------
// Assignment
// ---------------------------------------------------------------------------

TEST(bCString, AssigningEmptyTextLeavesAnEmptyString)
{
    bCString str;
    str = "abc";
    str = "";
    EXPECT_TRUE(str.IsEmpty());
    EXPECT_EQ(str.GetLength(), 0);
    // The empty state must look the same however it arose: a string assigned "" after holding text
    // has to equal both the literal and a default string, and compare as 0.
    EXPECT_TRUE(str == "");
    EXPECT_TRUE(str == bCString());
    EXPECT_EQ(str.Compare(bCString()), 0);
}

TEST(bCString, AssignCharacterGivesOneCharacter)
{
    bCString str("long text");
    str = 'x';
    EXPECT_EQ(Bytes(str), "x");
    // A NUL assigned as a character is content: the length becomes 1. Appending a NUL to an empty
    // string is treated differently and adds nothing, see AppendingTheNulCharacter.
    str = '\0';
    EXPECT_EQ(str.GetLength(), 1);
    EXPECT_FALSE(str.IsEmpty());
}

TEST(bCString, SetTextForms)
{
    bCString str;
    str.SetText("abcdef", 3);
    EXPECT_EQ(Bytes(str), "abc");
    str.SetText("ab", 5); // never past the text's NUL
    EXPECT_EQ(Bytes(str), "ab");
    str.SetText("abc", 0);
    EXPECT_TRUE(str.IsEmpty());
    str.SetText('z', 4);
    EXPECT_EQ(Bytes(str), "zzzz");
    // A negative count clears the text, just like a zero count, and is not taken as "up to the
    // NUL".
    str.SetText('z', -1);
    EXPECT_TRUE(str.IsEmpty());
    char const * pcNull = nullptr;
    str                 = "x";
    str                 = pcNull;
    EXPECT_TRUE(str.IsEmpty());
}

TEST(bCString, SetTextFromStringSharesOrCutsAtTheFirstNul)
{
    bCStringProbe strSource("abcdef");
    bCStringProbe str;
    // Six is the full length, so the buffer is shared. The next call asks for two characters while
    // the buffer is still shared, so it must go to a new one or strSource would be cut as well.
    str.SetText(strSource, 6);
    EXPECT_EQ(str.GetText(), strSource.GetText());
    str.SetText(strSource, 2);
    EXPECT_EQ(Bytes(str), "ab");
    EXPECT_EQ(Bytes(strSource), "abcdef");

    // Here the cut ends at the first NUL within the count: 3 characters of "a\0bc" give "a". The
    // partial copy constructor given the same arguments keeps "a\0b", so the two are not
    // interchangeable.
    bCString strInner("a\0bc", 4);
    str.SetText(strInner, 3);
    EXPECT_EQ(Bytes(str), "a");

    // Shortening itself: an unshared buffer is cut in place.
    bCStringProbe strSelf("abcdef");
    char const *  pcBefore = strSelf.GetText();
    // Source and target are one object with a count of 1, so a NUL at offset 3 is enough and the
    // address must not change.
    strSelf.SetText(strSelf, 3);
    EXPECT_EQ(Bytes(strSelf), "abc");
    EXPECT_EQ(strSelf.GetText(), pcBefore);

    str.SetText(strSource, 0);
    EXPECT_TRUE(str.IsEmpty());
}

TEST(bCString, AssigningATextFromTheOwnBufferIsSafe)
{
    bCString str("hello world");
    // The source lies inside the buffer being replaced: offset 6 of "hello world" is "world".
    // Freeing or overwriting that buffer before the text is taken out would spoil the result.
    str = str.GetText() + 6;
    EXPECT_EQ(Bytes(str), "world");

    // The same while the buffer is shared, so a new buffer is made.
    bCString strOther("hello world");
    bCString strShare(strOther);
    // strOther has to leave the buffer it shares with strShare, yet the source text still lies in
    // it. Writing in place would also change strShare.
    strOther.SetText(strOther.GetText() + 6);
    EXPECT_EQ(Bytes(strOther), "world");
    EXPECT_EQ(Bytes(strShare), "hello world");
}

TEST(bCString, SelfAssignmentKeepsTheText)
{
    bCStringProbe str("same");
    bCString &    strAlias = str;
    // Releasing the old buffer before taking the new one would free the text here, since both are
    // the same. The count must end at 1, neither dropped nor raised.
    str                    = strAlias;
    EXPECT_EQ(Bytes(str), "same");
    EXPECT_EQ(str.GetRefCount(), 1);
}

TEST(bCString, SetUnicodeTextConvertsLatin1AndStopsAboveIt)
{
    struct Case
    {
        char const *    m_pcName;
        TSWChar const * m_pwcText;
        TSI32           m_iCount;
        std::string     m_strExpected;
    };
    // A byte holds values up to 255, so conversion ends at the first unit above that: 0x0100 is
    // 256 and stops after "ab", and the "cd" behind it is not picked up again.
    Case const arrCases[] = {
        {"plain", u"abc", INT32_MAX, "abc"},
        {"counted", u"abc", 2, "ab"},
        {"count past the NUL", u"ab", 10, "ab"},
        {"Latin-1", u"\u00E9\u00FF", INT32_MAX, "\xE9\xFF"},
        {"stops above 255", u"ab\u0100cd", INT32_MAX, "ab"},
        {"stops at once", u"\u20ACab", INT32_MAX, ""},
        {"null", nullptr, 5, ""},
        {"zero count", u"abc", 0, ""},
    };
    for (Case const & c : arrCases)
    {
        SCOPED_TRACE(c.m_pcName);
        // Starting from a longer text makes leftovers visible: if the length or the NUL were set
        // wrongly, part of it would show behind the converted characters.
        bCString str("previous longer text");
        str.SetUnicodeText(c.m_pwcText, c.m_iCount);
        // The length is the number of units converted: nothing undefined
        // stays behind a stop.
        EXPECT_EQ(Bytes(str), c.m_strExpected);
        EXPECT_EQ(str.GetLength(), static_cast<TSI32>(std::strlen(str.GetText())));
    }
}

TEST(bCString, GetUnicodeTextMapsEachByteToTheSameUnit)
{
    bCString str("a\xE9\xFF");
    TSWChar  arrBuffer[8];
    EXPECT_EQ(str.GetUnicodeText(arrBuffer, 8), 3);
    EXPECT_EQ(std::u16string(arrBuffer), u"a\u00E9\u00FF");
    // The size includes the terminator: two units hold one character and the NUL, so the return
    // value is 1. The result is cut, not refused.
    EXPECT_EQ(str.GetUnicodeText(arrBuffer, 2), 1);
    EXPECT_EQ(std::u16string(arrBuffer), u"a");
    // An empty string still writes the terminator, so the caller's buffer does not keep the "a"
    // from the call before.
    EXPECT_EQ(bCString().GetUnicodeText(arrBuffer, 8), 0);
    EXPECT_EQ(arrBuffer[0], 0);
}

TEST(bCString, ConversionsWithTheWideString)
{
    bCUnicodeString strWide(u"a\u00E9\u0100z");
    // The unit 0x0100 ends the conversion after two bytes, and the 'z' behind it is dropped as
    // well.
    EXPECT_EQ(Bytes(bCString(strWide)), "a\xE9");
    bCString str;
    str.SetUnicodeText(strWide, 1);
    EXPECT_EQ(Bytes(str), "a");
    str.SetUnicodeText(bCUnicodeString(u"xyz"));
    EXPECT_EQ(Bytes(str), "xyz");
    str.SetUnicodeText(bCUnicodeString());
    EXPECT_TRUE(str.IsEmpty());

    // Going to the wide string keeps inner NUL characters, since the length travels along. The
    // length is asserted first because the next check reads three units from the pointer.
    bCUnicodeString strBack = bCString("a\0\xFF", 3).GetUnicodeText();
    ASSERT_EQ(strBack.GetLength(), 3);
    EXPECT_EQ(std::u16string(strBack.GetText(), 3), std::u16string(u"a\0\u00FF", 3));
    EXPECT_TRUE(bCString().GetUnicodeText().IsEmpty());
}

TEST(bCString, ClearReleasesOrKeepsALockedBuffer)
{
    bCStringProbe str("abc");
    // An unlocked buffer is given up entirely, which the count of 0 shows.
    str.Clear();
    EXPECT_TRUE(str.IsEmpty());
    EXPECT_EQ(str.GetRefCount(), 0);

    str             = "locked";
    char * pcLocked = str.LockBuffer();
    // The caller still holds pcLocked, so Clear may only empty the text: the address stays valid
    // and the count stays at -1 until UnlockBuffer.
    str.Clear();
    EXPECT_TRUE(str.IsEmpty());
    EXPECT_EQ(str.GetText(), pcLocked);
    EXPECT_EQ(str.GetRefCount(), -1);
    str.UnlockBuffer();
}

// ---------------------------------------------------------------------------
// Appending and concatenation
// ---------------------------------------------------------------------------

TEST(bCString, AppendingTheNulCharacter)
{
    bCStringProbe strEmpty;
    // A NUL added to an empty string changes nothing and allocates nothing, while the same append
    // to "ab" below lengthens the text to three.
    strEmpty += '\0';
    EXPECT_TRUE(strEmpty.IsEmpty());
    EXPECT_EQ(strEmpty.GetRefCount(), 0);

    bCString str("ab");
    str += '\0';
    EXPECT_EQ(Bytes(str), Bytes("ab\0", 3));
}

TEST(bCString, AppendsMakeExactNewBuffers)
{
    bCString str;
    str += 'a';
    str += "bc";
    // Appending a string goes by its length, so the inner NUL and the 'e' come along: 1 + 2 + 3
    // characters make the expected 6. A null pointer and "" add nothing.
    str += bCString("d\0e", 3);
    char const * pcNull = nullptr;
    str += pcNull;
    str += "";
    EXPECT_EQ(Bytes(str), Bytes("abcd\0e", 6));

    bCStringProbe strShared("xy");
    bCStringProbe strCopy(strShared);
    strCopy += "z";
    EXPECT_EQ(Bytes(strShared), "xy");
    EXPECT_EQ(Bytes(strCopy), "xyz");
    // Appending moved strCopy to a new buffer and gave back its reference, so the old buffer
    // belongs to strShared alone again.
    EXPECT_EQ(strShared.GetRefCount(), 1);
}

TEST(bCString, AppendingToItself)
{
    bCString str("ab");
    // The source is the very buffer being extended, and it may be replaced on the way. The old
    // text has to stay readable until it is copied: "ab" becomes "abab", and adding the text from
    // offset 2 gives "ababab".
    str += str;
    EXPECT_EQ(Bytes(str), "abab");
    str += str.GetText() + 2;
    EXPECT_EQ(Bytes(str), "ababab");
}

// Appends fill the room behind an unshared buffer in place and move to a new
// buffer only when it runs out: a long run of appends changes buffers a
// logarithmic number of times. The length stays the only size reported, and
// no buffer that another string shares, or that is locked, is written.
TEST(bCString, AppendsGrowInPlaceOnlyInABufferOfTheirOwn)
{
    bCStringProbe str;
    std::string   strExpected;
    // Counts address changes, the first buffer included, since pcLast starts as null.
    TSI32         iBuffers = 0;
    char const *  pcLast   = nullptr;
    bCString      strHalf;
    for (TSI32 i = 0; i < 20000; ++i)
    {
        char const c = static_cast<char>('a' + i % 26);
        str += c;
        strExpected += c;
        if (str.GetText() != pcLast)
            ++iBuffers;
        pcLast = str.GetText();
        // At this point the text has 10001 characters. The next append finds the buffer shared and
        // has to move on, or strHalf would be written to; that costs one extra buffer change.
        if (i == 10000)
            strHalf = str; // shares the buffer from here on
    }
    EXPECT_EQ(Bytes(str), strExpected);
    // Spare room is not reported: the allocated length equals the text length even though the
    // block may be larger.
    EXPECT_EQ(str.GetAllocLength(), 20000);
    // A new block for each append would bring the number of buffers near 20000. For scale,
    // doubling from one byte passes 20000 after 15 steps (2^15 = 32768), so 40 leaves margin
    // without fixing the growth rule.
    EXPECT_LT(iBuffers, 40);
    EXPECT_EQ(Bytes(strHalf), strExpected.substr(0, 10001));
    EXPECT_EQ(str.GetRefCount(), 1);

    // A buffer with room, shortened in place, then appended to itself.
    bCStringProbe strSelf("abcdefgh");
    // Makes room behind the text, which the shorter "xy" then leaves unused. Doubling gives
    // "xyxy", and appending its text from offset 1, "yxy", gives "xyxyyxy". A copy that ran until
    // it met a NUL could read its own output here.
    strSelf += "ij";
    strSelf = "xy";
    strSelf += strSelf;
    strSelf += strSelf.GetText() + 1;
    EXPECT_EQ(Bytes(strSelf), "xyxyyxy");

    // A locked buffer is never grown: the append makes a new buffer, which
    // is not locked, as an append always did.
    bCStringProbe strLocked("lock");
    strLocked += "ed";
    char * pcLocked = strLocked.LockBuffer();
    ASSERT_NE(pcLocked, nullptr);
    strLocked += "!";
    EXPECT_EQ(Bytes(strLocked), "locked!");
    // The count of 1 instead of -1 shows that the lock did not move to the new buffer. Code that
    // appends to a locked string must not go on using the pointer it got from LockBuffer.
    EXPECT_EQ(strLocked.GetRefCount(), 1);
    EXPECT_NE(strLocked.GetText(), pcLocked);
}

TEST(bCString, AppendingAStringWithNulsToAnEmptyStringKeepsThemAll)
{
    bCString str;
    // An empty target is a case of its own, as there is no text to extend; taking the operand as a
    // C string there would leave just "a".
    str += bCString("a\0b", 3);
    EXPECT_EQ(Bytes(str), Bytes("a\0b", 3));
}

TEST(bCString, Concatenation)
{
    bCString str("ab");
    EXPECT_EQ(Bytes(str + bCString("cd")), "abcd");
    EXPECT_EQ(Bytes(str + "cd"), "abcd");
    EXPECT_EQ(Bytes(str + 'c'), "abc");
    EXPECT_EQ(Bytes("xy" + str), "xyab");
    EXPECT_EQ(Bytes('x' + str), "xab");
    // The right side begins with a NUL, so its length must decide how much is added: 2 + 2
    // characters, not 2 + 0.
    EXPECT_EQ(Bytes(str + bCString("\0c", 2)), Bytes("ab\0c", 4));
    EXPECT_EQ(Bytes(str), "ab");

    // Joining two empty operands must not create a zero-length buffer; the count of 0 shows that
    // none exists.
    bCStringProbe strEmpty = bCString() + "";
    EXPECT_TRUE(strEmpty.IsEmpty());
    EXPECT_EQ(strEmpty.GetRefCount(), 0);
}

// ---------------------------------------------------------------------------
// Access
// ---------------------------------------------------------------------------

TEST(bCString, CharacterAccess)
{
    bCString str("abc");
    EXPECT_EQ(str[1], 'b');
    EXPECT_EQ(str.GetAt(2), 'c');
    // Index 3 is the place of the terminator, so reading it gives NUL, the same answer as for an
    // index outside the text.
    EXPECT_EQ(str.GetAt(3), '\0');
    // Outside the text nothing is read beyond the buffer.
    EXPECT_EQ(str.GetAt(-1), '\0');
    EXPECT_EQ(str.GetAt(100), '\0');
    EXPECT_EQ(bCString().GetAt(0), '\0');
}

TEST(bCString, WritingACharacterUnsharesTheBuffer)
{
    bCString strA("abc");
    bCString strB(strA);
    // Both ways of writing must first part strB from the buffer it shares with strA; otherwise
    // strA would change too.
    strB.SetAt(0, 'x');
    strB[2] = 'z';
    EXPECT_EQ(Bytes(strA), "abc");
    EXPECT_EQ(Bytes(strB), "xbz");
}

TEST(bCString, WritingOutsideTheTextChangesNothing)
{
    bCString strA("abc");
    bCString strB(strA);
    // Index 3 is the terminator. Writing there would leave the text without an end, so it is
    // refused like -1, although the byte exists in the buffer.
    strB.SetAt(3, 'x');
    strB.SetAt(-1, 'x');
    strB[5] = 'x';
    bCString strEmpty;
    // operator[] has to give something assignable even where there is no character, or no buffer
    // at all. The write must not reach any string, the shared empty text included.
    strEmpty[0] = 'x';
    EXPECT_EQ(Bytes(strA), "abc");
    EXPECT_EQ(Bytes(strB), "abc");
    EXPECT_TRUE(strEmpty.IsEmpty());
}

// ---------------------------------------------------------------------------
// Direct buffer access and locking
// ---------------------------------------------------------------------------

TEST(bCString, GetBufferKeepsTheLengthUntilReleaseBuffer)
{
    bCString str("abc");
    char *   pcBuffer = str.GetBuffer(10);
    ASSERT_NE(pcBuffer, nullptr);
    EXPECT_STREQ(pcBuffer, "abc");
    EXPECT_EQ(str.GetLength(), 3);
    // The six bytes overwrite the NUL at offset 3 and bring none of their own. ReleaseBuffer(-1)
    // looks for the end itself, so it finds length 6 only because the room behind the text holds
    // zeros.
    std::memcpy(pcBuffer, "abcdef", 6);
    str.ReleaseBuffer(-1);
    EXPECT_EQ(Bytes(str), "abcdef");
    EXPECT_EQ(str.GetLength(), 6);

    // A count of 0 on a string with text returns the present buffer. The explicit length 3 then
    // ends the text at "XYZ", although "def" still stood behind it.
    std::memcpy(str.GetBuffer(0), "XYZ", 3);
    str.ReleaseBuffer(3);
    EXPECT_EQ(Bytes(str), "XYZ");
}

// A text released shorter keeps its block: a longer count within it gets
// the same block back, zeroed past the text, so that what an earlier,
// longer text left there never shows.
TEST(bCString, GetBufferReusesTheRoomOfAShorterRelease)
{
    bCString str("abcdefgh");
    char *   pcBlock = str.GetBuffer(8);
    str.ReleaseBuffer(3);
    ASSERT_EQ(Bytes(str), "abc");
    // Six characters fit the block made for eight, so the address stays. Offsets 4 to 7 held
    // "efgh" from the first text; left there, the release with -1 below would find "uvwxyzgh"
    // instead of "uvwxyz".
    char * pcBuffer = str.GetBuffer(6);
    EXPECT_EQ(pcBuffer, pcBlock);
    EXPECT_EQ(str.GetLength(), 3);
    EXPECT_EQ(std::string(pcBuffer, 7), std::string("abc\0\0\0\0", 7));
    std::memcpy(pcBuffer, "uvwxyz", 6);
    str.ReleaseBuffer(-1);
    EXPECT_EQ(Bytes(str), "uvwxyz");
    // Past the room a new block is taken.
    std::memcpy(str.GetBuffer(12), "abcdefghijkl", 12);
    str.ReleaseBuffer(12);
    EXPECT_EQ(Bytes(str), "abcdefghijkl");
    // A shared text is never written in place.
    str.ReleaseBuffer(2);
    bCString strCopy(str);
    // The block has room for five characters, but strCopy uses it too. Sharing outweighs room, so
    // a new block is needed before the caller may write.
    pcBuffer = str.GetBuffer(5);
    EXPECT_NE(pcBuffer, strCopy.GetText());
    pcBuffer[0] = 'X';
    str.ReleaseBuffer(2);
    EXPECT_EQ(Bytes(strCopy), "ab");
    EXPECT_EQ(Bytes(str), "Xb");
}

TEST(bCString, GetBufferOnAnEmptyString)
{
    bCString str;
    // With neither text nor a count there is nothing to hand out, so the result is null and
    // callers have to check before writing.
    EXPECT_EQ(str.GetBuffer(0), nullptr);
    EXPECT_TRUE(str.IsEmpty());
    char * pcBuffer = str.GetBuffer(4);
    ASSERT_NE(pcBuffer, nullptr);
    // Without earlier text the length becomes the requested count at once, whereas a string with
    // text keeps its old length. Until ReleaseBuffer is called it covers bytes that were not
    // filled in.
    EXPECT_EQ(str.GetLength(), 4);
    // Copies three bytes, the NUL included, so that ReleaseBuffer without a count finds the end
    // after "ab".
    std::memcpy(pcBuffer, "ab", 3);
    str.ReleaseBuffer();
    EXPECT_EQ(Bytes(str), "ab");
}

TEST(bCString, GetBufferUnsharesFirst)
{
    bCString strA("abc");
    bCString strB(strA);
    // The count equals the present length, so no growth is needed. The buffer must be parted all
    // the same, because the caller gets a writable pointer.
    char *   pcBuffer = strB.GetBuffer(3);
    ASSERT_NE(pcBuffer, nullptr);
    EXPECT_NE(pcBuffer, strA.GetText());
    pcBuffer[0] = 'X';
    strB.ReleaseBuffer();
    EXPECT_EQ(Bytes(strA), "abc");
    EXPECT_EQ(Bytes(strB), "Xbc");
}

TEST(bCString, GetBufferSetLength)
{
    bCString str;
    EXPECT_EQ(str.GetBufferSetLength(0), nullptr);
    EXPECT_TRUE(str.IsEmpty());
    // The length is set by this call, so the text can be used right after filling the buffer,
    // without ReleaseBuffer. A later call with a smaller length keeps the start: "xyz" cut to 1
    // gives "x".
    char * pcBuffer = str.GetBufferSetLength(3);
    ASSERT_NE(pcBuffer, nullptr);
    std::memcpy(pcBuffer, "xyz", 3);
    EXPECT_EQ(Bytes(str), "xyz");
    str.GetBufferSetLength(1);
    EXPECT_EQ(Bytes(str), "x");
}

TEST(bCString, ReleaseBufferOnAnEmptyStringDoesNothing)
{
    bCStringProbe str;
    // There is no buffer to end at offset 5, so the count is ignored; writing a NUL there would
    // hit memory the string does not own.
    str.ReleaseBuffer(5);
    EXPECT_TRUE(str.IsEmpty());
    EXPECT_EQ(str.GetRefCount(), 0);
}

TEST(bCString, ALockedBufferIsNeverShared)
{
    bCStringProbe str("locked");
    char *        pcLocked = str.LockBuffer();
    ASSERT_NE(pcLocked, nullptr);
    EXPECT_EQ(str.GetRefCount(), -1);

    // Sharing would let writes through pcLocked change the copy too, so copying a locked string
    // duplicates the text and the copy starts with a count of 1.
    bCStringProbe strCopy(str);
    EXPECT_NE(strCopy.GetText(), pcLocked);
    EXPECT_EQ(Bytes(strCopy), "locked");
    EXPECT_EQ(strCopy.GetRefCount(), 1);

    bCStringProbe strAssigned;
    strAssigned = str;
    EXPECT_NE(strAssigned.GetText(), pcLocked);
    EXPECT_EQ(Bytes(strAssigned), "locked");

    // Assigning to the locked string copies into its buffer when it fits,
    // from a text, a string or a string that is moved.
    bCString strOther("lock");
    str = strOther;
    EXPECT_EQ(str.GetText(), pcLocked);
    EXPECT_EQ(Bytes(str), "lock");
    // A move would normally take over the temporary's buffer, but then pcLocked would no longer
    // point to this string's text. The three characters are copied into the locked buffer instead.
    str = bCString("loc");
    EXPECT_EQ(str.GetText(), pcLocked);
    EXPECT_EQ(Bytes(str), "loc");
    str = "lo";
    EXPECT_EQ(str.GetText(), pcLocked);
    // Three assignments later the lock still holds; only UnlockBuffer ends it.
    EXPECT_EQ(str.GetRefCount(), -1);

    // Moving a locked string copies, and the locked buffer stays where it is.
    bCStringProbe strMoved(static_cast<bCString &&>(str));
    EXPECT_EQ(str.GetText(), pcLocked);
    EXPECT_NE(strMoved.GetText(), pcLocked);
    EXPECT_EQ(Bytes(strMoved), "lo");

    str.UnlockBuffer();
    // Unlocking turns -1 back into an ordinary count of 1, after which copies share the buffer
    // again.
    EXPECT_EQ(str.GetRefCount(), 1);
    bCStringProbe strShared(str);
    EXPECT_EQ(strShared.GetText(), str.GetText());
}

TEST(bCString, LockBufferUnsharesAndRefusesAnEmptyString)
{
    bCString strEmpty;
    EXPECT_EQ(strEmpty.LockBuffer(), nullptr);

    bCStringProbe strA("abc");
    bCStringProbe strB(strA);
    // Locking hands out a writable pointer, so strB first gets a buffer of its own. strA keeps the
    // old one with a count of 1 and is not locked.
    char *        pcLocked = strB.LockBuffer();
    EXPECT_NE(pcLocked, strA.GetText());
    EXPECT_EQ(strA.GetRefCount(), 1);
    EXPECT_EQ(strB.GetRefCount(), -1);
    strB.UnlockBuffer();
}

TEST(bCString, FreeExtraKeepsTextAndLength)
{
    bCString str("a\0bc", 4);
    str.FreeExtra();
    EXPECT_EQ(Bytes(str), Bytes("a\0bc", 4));

    bCString strGrown("ab");
    std::memcpy(strGrown.GetBuffer(50), "ab\0d", 4);
    // The explicit count is needed: the text has a NUL at offset 2, and a search for the end would
    // stop there. FreeExtra then has to keep four characters by length, giving up only the room
    // left of the 50.
    strGrown.ReleaseBuffer(4);
    strGrown.FreeExtra();
    EXPECT_EQ(Bytes(strGrown), Bytes("ab\0d", 4));
}

// ---------------------------------------------------------------------------
// Protected buffer operations
// ---------------------------------------------------------------------------

TEST(bCString, ReallocShortensAnUnsharedBufferInPlace)
{
    bCStringProbe str("abcdef");
    char const *  pcBefore = str.GetText();
    // Shortening an unshared buffer moves only the terminator, from offset 6 to offset 2, so
    // pointers to the text stay valid.
    ASSERT_TRUE(str.Realloc(2));
    EXPECT_EQ(str.GetText(), pcBefore);
    EXPECT_EQ(str.GetLength(), 2);
    EXPECT_EQ(str.GetText()[2], '\0');

    bCStringProbe strShared(str);
    // Even a cut needs a new buffer while another string shares the old one. The count of str
    // falls back to 1 because strShared has left.
    ASSERT_TRUE(strShared.Realloc(1));
    EXPECT_NE(strShared.GetText(), str.GetText());
    EXPECT_EQ(str.GetRefCount(), 1);
}

TEST(bCString, SizesPastTheLimitFailInsteadOfWrapping)
{
    // n + 9 bytes would pass 2^31 - 1: refused before any allocation.
    TSI32 const arrCounts[] = {INT32_MAX - 8, INT32_MAX - 1, INT32_MAX};
    for (TSI32 iCount : arrCounts)
    {
        SCOPED_TRACE(iCount);
        bCStringProbe str("abc");
        EXPECT_FALSE(str.Alloc(iCount));
        EXPECT_EQ(Bytes(str), "abc");
        // A refused request returns null and leaves text and length alone, so the string is still
        // usable afterwards.
        EXPECT_EQ(str.GetBuffer(iCount), nullptr);
        EXPECT_EQ(str.GetBufferSetLength(iCount), nullptr);
        EXPECT_EQ(Bytes(str), "abc");
        EXPECT_TRUE(bCString('x', iCount).IsEmpty());
    }
}

TEST(bCString, AllocationFailureLeavesStringsAsTheyWere)
{
    bCString strA("abc");
    // Sharing matters here: since strB has no buffer of its own, even SetAt on a single character
    // needs an allocation and can therefore fail.
    bCString strB(strA);
    {
        // The heap fails just within this block. A failing modifier leaves the old text in place,
        // a failing pointer call returns null, and a failing constructor or operator+ gives an
        // empty string.
        FailingHeap Heap;
        strB.SetAt(0, 'x');
        strB += "def";
        strB.Insert(1, "zz");
        EXPECT_EQ(strB.Replace("a", "bb"), 0);
        EXPECT_EQ(strB.GetBuffer(10), nullptr);
        EXPECT_EQ(strB.LockBuffer(), nullptr);
        EXPECT_TRUE(bCString("new").IsEmpty());
        EXPECT_TRUE((strA + strB).IsEmpty());
        // Shows that allocations really were attempted and refused; otherwise the unchanged texts
        // below would prove nothing.
        EXPECT_GT(Heap.Boxes(), 0);
    }
    EXPECT_EQ(Bytes(strA), "abc");
    EXPECT_EQ(Bytes(strB), "abc");
}

// ---------------------------------------------------------------------------
// Comparison
// ---------------------------------------------------------------------------

TEST(bCString, CompareWithTheEmptyText)
{
    char const * pcNull = nullptr;
    EXPECT_EQ(bCString().Compare(""), 0);
    EXPECT_EQ(bCString().Compare(pcNull), 0);
    // The result is exactly 1 or -1, not just a positive or negative number, and a null pointer
    // ranks as the empty text.
    EXPECT_EQ(bCString("a").Compare(""), 1);
    EXPECT_EQ(bCString("a").Compare(pcNull), 1);
    EXPECT_EQ(bCString().Compare("a"), -1);
    EXPECT_TRUE(bCString("a") > "");
    EXPECT_TRUE("" < bCString("a"));
}

TEST(bCString, CompareOrdersLikeStrcmpOnUnsignedBytes)
{
    struct Case
    {
        std::string m_strLeft;
        std::string m_strRight;
        TSI32       m_iCompare;
        TSI32       m_iCompareNoCase;
    };
    // Without case, letters fold to lower case: 'Z' (0x5A) lies before '[' (0x5B), but as 'z'
    // (0x7A) behind it, so the sign flips. Comparison ends at a NUL found on both sides, so "a\0b"
    // and "a\0c" rank as equal.
    Case const arrCases[] = {
        {"abc", "abc", 0, 0},
        {"abc", "abd", -1, -1},
        {"abd", "abc", 1, 1},
        {"ab", "abc", -1, -1},
        {"", "a", -1, -1},
        {"a", "", 1, 1},
        {"", "", 0, 0},
        {"\xE9", "z", 1, 1}, // bytes above 0x7F sort last
        {"ABC", "abc", -1, 0},
        {"Z", "[", -1, 1},        // '[' lies between 'Z' and 'a'
        {"\xC9", "\xE9", -1, -1}, // only A-Z fold
        {std::string("a\0b", 3), std::string("a\0c", 3), 0, 0},
        {std::string("\0b", 2), "a", -1, -1}, // a leading NUL is not empty
    };
    for (Case const & c : arrCases)
    {
        SCOPED_TRACE(c.m_strLeft + " vs " + c.m_strRight);
        bCString strLeft(c.m_strLeft.data(), static_cast<TSI32>(c.m_strLeft.size()));
        bCString strRight(c.m_strRight.data(), static_cast<TSI32>(c.m_strRight.size()));
        EXPECT_EQ(strLeft.Compare(strRight), c.m_iCompare);
        EXPECT_EQ(strLeft.CompareNoCase(strRight), c.m_iCompareNoCase);
        // A text argument ends at its first NUL, so a right side holding one cannot be passed in
        // full as a C string; those rows check the string overloads only.
        if (c.m_strRight.find('\0') == std::string::npos)
        {
            EXPECT_EQ(strLeft.Compare(c.m_strRight.c_str()), c.m_iCompare);
            EXPECT_EQ(strLeft.CompareNoCase(c.m_strRight.c_str()), c.m_iCompareNoCase);
        }
        // The four ordering operators follow the sign of Compare. Equality is left out on purpose
        // of these rows: it goes by length and bytes and differs from Compare for texts with an
        // inner NUL.
        EXPECT_EQ(strLeft < strRight, c.m_iCompare < 0);
        EXPECT_EQ(strLeft <= strRight, c.m_iCompare <= 0);
        EXPECT_EQ(strLeft > strRight, c.m_iCompare > 0);
        EXPECT_EQ(strLeft >= strRight, c.m_iCompare >= 0);
    }
}

TEST(bCString, TextComparisonsOnEitherSide)
{
    bCString str("abc");
    EXPECT_TRUE(str == "abc");
    EXPECT_TRUE("abc" == str);
    EXPECT_TRUE(str != "abd");
    EXPECT_TRUE("abd" != str);
    EXPECT_TRUE(str < "abd");
    // With the text on the left the order must be turned around, not just the operands swapped:
    // "abd" > str has to mean str < "abd".
    EXPECT_TRUE("abd" > str);
    EXPECT_TRUE("abb" < str);
    EXPECT_TRUE("abb" <= str);
    EXPECT_TRUE("abc" >= str);
    EXPECT_FALSE("abd" <= str);
    EXPECT_EQ(str.CompareNoCase("ABC"), 0);
}

TEST(bCString, EqualityGoesByLengthAndEveryByte)
{
    bCString strA("a\0b", 3);
    bCString strB("a\0c", 3);
    EXPECT_EQ(strA.GetLength(), 3);
    EXPECT_EQ(strB.GetLength(), 3);
    EXPECT_FALSE(strA == strB);
    EXPECT_TRUE(strA != strB);
    // Compare gives 0 for strings that operator== calls different, as it stops at the NUL. Code
    // that needs identity must use ==, not Compare() == 0.
    EXPECT_EQ(strA.Compare(strB), 0);

    EXPECT_FALSE(bCString("ab") == bCString("abc"));
    EXPECT_TRUE(bCString("ab") == bCString("ab"));
    // A zero-length buffer equals no buffer.
    bCString strShrunk("abc");
    strShrunk.Delete(0, 3);
    EXPECT_TRUE(strShrunk == bCString());
    EXPECT_TRUE(bCString() == strShrunk);
}

TEST(bCString, CompareNoCaseFast)
{
    // Returns true for a match, the reverse of CompareNoCase, where a match is 0. Different
    // lengths already rule a match out, as with "abcd".
    EXPECT_TRUE(bCString("ABC").CompareNoCaseFast(bCString("abc")));
    EXPECT_FALSE(bCString("ABC").CompareNoCaseFast(bCString("abcd")));
    EXPECT_FALSE(bCString("ABC").CompareNoCaseFast(bCString()));
    EXPECT_TRUE(bCString().CompareNoCaseFast(bCString()));
    EXPECT_FALSE(bCString("ABX").CompareNoCaseFast(bCString("abc")));
}

// ---------------------------------------------------------------------------
// Format, GetFormattedString, Scan
// ---------------------------------------------------------------------------

TEST(bCString, FormatPrintsAndReplacesTheText)
{
    bCString str("old");
    EXPECT_TRUE(str.Format("%d %s %.2f", 42, "x", 1.5));
    EXPECT_EQ(Bytes(str), "42 x 1.50");
    // The text ends at the first NUL the output holds.
    str.Format("ab%cde", 0);
    EXPECT_EQ(Bytes(str), "ab");
}

TEST(bCString, FormatCutsOutputAt16384Characters)
{
    std::string strLong(20000, 'q');
    // Marks the last character that still fits, at index 16383. A limit one lower would lose the
    // 'L'.
    strLong[16383] = 'L';
    bCString str;
    str.Format("%s", strLong.c_str());
    EXPECT_EQ(str.GetLength(), 16384);
    EXPECT_EQ(Bytes(str), strLong.substr(0, 16384));
}

TEST(bCString, FormatKeepsEveryLengthAndMayQuoteItsOwnText)
{
    // Around the length a short result is printed on the stack, and a long
    // result quoting the string's own text (which it replaces).
    for (TSI32 iLength : {0, 1, 510, 511, 512, 513, 4000})
    {
        std::string strText(static_cast<size_t>(iLength), 'a');
        if (iLength)
            strText.back() = 'z';
        bCString str("old");
        EXPECT_TRUE(str.Format("%s", strText.c_str()));
        EXPECT_EQ(Bytes(str), strText) << iLength;
        bCString strSelf(strText.c_str());
        // The arguments point into the text that Format replaces. Printing must be finished before
        // the old buffer is released or written, or the second %s would read changed memory.
        EXPECT_TRUE(strSelf.Format("<%s|%s>", strSelf.GetText(), strSelf.GetText()));
        EXPECT_EQ(Bytes(strSelf), "<" + strText + "|" + strText + ">") << iLength;
    }
}

TEST(bCString, FormatWithoutFormatClearsTheString)
{
    bCString     str("abc");
    char const * pcNull = nullptr;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security"
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // A null format counts as success with an empty result, so the return value alone does not
    // tell that nothing was printed.
    EXPECT_TRUE(str.Format(pcNull));
    EXPECT_TRUE(bCString::GetFormattedString(pcNull).IsEmpty());
#pragma GCC diagnostic pop
    EXPECT_TRUE(str.IsEmpty());
}

TEST(bCString, FormatFromSeveralThreadsKeepsEachResult)
{
    std::vector<std::thread> arrThreads;
    // One counter for each thread, so no two threads write the same element and no lock is needed.
    // The main thread reads them after the joins.
    std::vector<TSI32>       arrBad(4, 0);
    for (TSI32 t = 0; t < 4; ++t)
    {
        // The thread number is captured by value because the loop goes on changing t while the
        // thread runs; the vector is captured by reference and outlives the joins.
        arrThreads.emplace_back(
            [t, &arrBad]
            {
                for (TSI32 i = 0; i < 2000; ++i)
                {
                    bCString str;
                    str.Format("%d-%d-%s", t, i, "thread");
                    std::string strExpected = std::to_string(t) + "-" + std::to_string(i) + "-thread";
                    if (Bytes(str) != strExpected)
                        ++arrBad[t];
                }
            });
    }
    for (std::thread & Thread : arrThreads)
        Thread.join();
    for (TSI32 t = 0; t < 4; ++t)
        EXPECT_EQ(arrBad[t], 0) << "thread " << t;
}

TEST(bCString, GetFormattedStringHoldsAtMost1023Characters)
{
    EXPECT_EQ(Bytes(bCString::GetFormattedString("%s=%d", "key", 7)), "key=7");
    std::string strLong(3000, 'w');
    // This call has its own, lower limit: of 3000 characters 1023 remain, where Format would have
    // kept them all.
    bCString    str = bCString::GetFormattedString("%s", strLong.c_str());
    EXPECT_EQ(str.GetLength(), 1023);
    EXPECT_EQ(Bytes(str), strLong.substr(0, 1023));
}

TEST(bCString, ScanReadsFieldsThroughTheCheckedScanner)
{
    bCString str("12 abc 2.5");
    TSI32    iValue    = 0;
    char     acWord[8] = {};
    TSF32    fValue    = 0.0f;
    // The width 7 leaves the eighth byte of acWord for the NUL. The result is the number of fields
    // stored.
    EXPECT_EQ(str.Scan("%d %7s %f", &iValue, acWord, &fValue), 3);
    EXPECT_EQ(iValue, 12);
    EXPECT_STREQ(acWord, "abc");
    EXPECT_FLOAT_EQ(fValue, 2.5f);

    TSI32 iOther = -1;
    // An empty string gives 0, where sscanf would return EOF (-1), so callers can compare with the
    // expected number alone. The target keeps its -1 because nothing was stored.
    EXPECT_EQ(bCString().Scan("%d", &iOther), 0);
    EXPECT_EQ(iOther, -1);
    EXPECT_EQ(bCString("x").Scan("%d", &iOther), 0);
    EXPECT_EQ(iOther, -1);
}

TEST(bCString, ScanRefusesUnsafeFormats)
{
    bCString str("1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17");
    TSI32    a[17];
    for (TSI32 & i : a)
        i = -1;
    // 17 stores: more than one scan may make.
    EXPECT_EQ(str.Scan("%d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d", &a[0], &a[1], &a[2], &a[3], &a[4], &a[5],
                       &a[6], &a[7], &a[8], &a[9], &a[10], &a[11], &a[12], &a[13], &a[14], &a[15], &a[16]),
              0);
    for (TSI32 i : a)
        EXPECT_EQ(i, -1);
    // 16 stores plus skipped fields are fine.
    EXPECT_EQ(str.Scan("%*d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d", &a[0], &a[1], &a[2], &a[3], &a[4], &a[5],
                       &a[6], &a[7], &a[8], &a[9], &a[10], &a[11], &a[12], &a[13], &a[14], &a[15]),
              16);
    EXPECT_EQ(a[15], 17);

    char acWord[4] = {'-', '-', '-', '\0'};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat"
    // "%s" without a width could run past its destination.
    EXPECT_EQ(bCString("overlong").Scan("%s", acWord), 0);
#pragma GCC diagnostic pop
    EXPECT_STREQ(acWord, "---");
}

// ---------------------------------------------------------------------------
// Numbers
// ---------------------------------------------------------------------------

TEST(bCString, GetIntegerReadsLikeAtoiWithinTheText)
{
    struct Case
    {
        char const * m_pcText;
        TSI32        m_iPos;
        TSI32        m_iExpected;
    };
    // Reading starts at the given position, and a position at, behind or before the text gives 0.
    // A sign must touch its digits, so "- 5" is 0. Values out of range stop at INT32_MAX or
    // INT32_MIN and do not wrap.
    Case const arrCases[] = {
        {"12abc", 0, 12},
        {"12", 5, 0},
        {"12", 2, 0},
        {"  -42x", 0, -42},
        {"\t+7", 0, 7},
        {"abc", 0, 0},
        {"x99", 1, 99},
        {"- 5", 0, 0},
        {"", 0, 0},
        {"12", -1, 0},
        {"99999999999", 0, INT32_MAX},
        {"-99999999999", 0, INT32_MIN},
        {"-2147483648", 0, INT32_MIN},
    };
    for (Case const & c : arrCases)
    {
        SCOPED_TRACE(std::string(c.m_pcText) + " @" + std::to_string(c.m_iPos));
        EXPECT_EQ(bCString(c.m_pcText).GetInteger(c.m_iPos, TSFalse), c.m_iExpected);
    }
}

TEST(bCString, GetIntegerUnboundedReadsBehindTheLength)
{
    bCString str("ab");
    char *   pcBuffer = str.GetBuffer(8);
    // Leaves 'a', 'b', NUL, '7', '7', NUL in the buffer while the length is still 2. Offset 3 is
    // thus outside the text but inside the room requested.
    std::memcpy(pcBuffer + 3, "77", 3);
    EXPECT_EQ(str.GetLength(), 2);
    EXPECT_EQ(str.GetInteger(3, TSFalse), 0);
    // With TSTrue the length is not checked and reading goes on to the NUL, so the caller must
    // know that the position lies within the buffer. A string without a buffer still gives 0.
    EXPECT_EQ(str.GetInteger(3, TSTrue), 77);
    EXPECT_EQ(bCString().GetInteger(0, TSTrue), 0);
}

TEST(bCString, GetI64)
{
    // Nine thousand million needs more than 32 bits, so a detour through TSI32 would show here.
    // Too large a value stops at INT64_MAX.
    EXPECT_EQ(bCString("9000000000").GetI64(), 9000000000LL);
    EXPECT_EQ(bCString(" -9000000000x").GetI64(), -9000000000LL);
    EXPECT_EQ(bCString("99999999999999999999").GetI64(), INT64_MAX);
    EXPECT_EQ(bCString("12").GetI64(2), 0);
}

TEST(bCString, GetDoubleReadsThePlainDecimalForm)
{
    struct Case
    {
        char const * m_pcText;
        TSI32        m_iPos;
        TSF64        m_dExpected;
    };
    // Narrower than strtod: "inf" and "nan" give 0, and "0x10" ends at the 'x'. An exponent
    // without digits is dropped, so "1e" is 1. The comma ends the number, so "1,5" is 1, and
    // "-.e1" has no digit at all.
    Case const arrCases[] = {
        {"1.5e3", 0, 1500.0}, {" -2.25x", 0, -2.25}, {".5", 0, 0.5},  {"5.", 0, 5.0},
        {"abc", 0, 0.0},      {"0x10", 0, 0.0},      {"inf", 0, 0.0}, {"nan", 0, 0.0},
        {"1e", 0, 1.0},       {"2E-2", 0, 0.02},     {"+3", 0, 3.0},  {"x7.25", 1, 7.25},
        {"7.25", 4, 0.0},     {"", 0, 0.0},          {"1,5", 0, 1.0}, {"-.e1", 0, 0.0},
    };
    for (Case const & c : arrCases)
    {
        SCOPED_TRACE(c.m_pcText);
        EXPECT_DOUBLE_EQ(bCString(c.m_pcText).GetDouble(c.m_iPos), c.m_dExpected);
    }
    EXPECT_EQ(bCString("1e400").GetDouble(), HUGE_VAL);
    // Longer than the reader's local buffer.
    std::string strManyDigits = "0." + std::string(400, '3');
    EXPECT_DOUBLE_EQ(bCString(strManyDigits.c_str()).GetDouble(), std::stod(strManyDigits));
}

TEST(bCString, GetFloat)
{
    EXPECT_FLOAT_EQ(bCString("0.1").GetFloat(), 0.1f);
    // 1e39 fits a double but not a float, whose largest value is about 3.4028235e38. It becomes
    // infinity with its sign kept, while the value just below the limit in the last check stays
    // finite.
    EXPECT_EQ(bCString("1e39").GetFloat(), HUGE_VALF);
    EXPECT_EQ(bCString("-1e39").GetFloat(), -HUGE_VALF);
    EXPECT_EQ(bCString("3.4028234e38").GetFloat(), 3.4028234e38f);
}

TEST(bCString, GetBoolIsTrueOnlyForTheWholeWordTrue)
{
    struct Case
    {
        std::string m_strText;
        TSBool      m_bExpected;
    };
    // The whole counted text must match without regard to case. A blank on either side or a fifth
    // character that is NUL makes it false, so the length has to be compared too.
    Case const arrCases[] = {
        {"true", TSTrue},   {"TRUE", TSTrue},   {"TrUe", TSTrue}, {"1", TSFalse}, {"yes", TSFalse},
        {"true ", TSFalse}, {" true", TSFalse}, {"tru", TSFalse}, {"", TSFalse},  {std::string("true\0", 5), TSFalse},
        {"trve", TSFalse},
    };
    for (Case const & c : arrCases)
    {
        SCOPED_TRACE(c.m_strText);
        EXPECT_EQ(bCString(c.m_strText.data(), static_cast<TSI32>(c.m_strText.size())).GetBool(), c.m_bExpected);
    }
}

// ---------------------------------------------------------------------------
// Threads and shut-down
// ---------------------------------------------------------------------------

TEST(bCString, CopiesOfOneBufferMayDieOnDifferentThreads)
{
    bCStringProbe            strShared("shared between threads");
    std::vector<std::thread> arrThreads;
    for (TSI32 t = 0; t < 4; ++t)
    {
        arrThreads.emplace_back(
            [&strShared]
            {
                // Each pass takes two references and gives both back, on four threads at once. A
                // plain, non-atomic count would lose updates and end away from 1, or free the
                // buffer while strShared still uses it.
                for (TSI32 i = 0; i < 20000; ++i)
                {
                    bCString strCopy(strShared);
                    bCString strSecond;
                    strSecond = strCopy;
                }
            });
    }
    for (std::thread & Thread : arrThreads)
        Thread.join();
    EXPECT_EQ(strShared.GetRefCount(), 1);
    EXPECT_EQ(Bytes(strShared), "shared between threads");
}

// Destroying the process's admin is the last act of a program: this runs in a
// child process (a copy of this one) and reports by its exit code.
TEST(bCString, StringsOutlivingTheMemoryAdminReleaseNothing)
{
    // Deleting the copy would normally lower the count from 2 to 1. With the admin destroyed there
    // is nothing to return memory to, so the reference is left as it is and the text stays
    // readable. The child's failed checks reach the parent only through exit code 1, and _Exit
    // skips the destructors of static objects.
    EXPECT_EXIT(
        {
            // Static, so that its buffer stays reachable to the end of the process.
            static bCStringProbe s_strSurvivor("survivor");
            bCString *           pCopy = new bCString(s_strSurvivor);
            ASSERT_EQ(s_strSurvivor.GetRefCount(), 2);

            bCMemoryAdmin::GetInstance().Destroy();
            ASSERT_FALSE(bCMemoryAdmin::IsMemoryAdminInitialized());
            delete pCopy;
            EXPECT_EQ(s_strSurvivor.GetRefCount(), 2);
            EXPECT_EQ(Bytes(s_strSurvivor), "survivor");
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}
