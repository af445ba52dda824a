/*
 * Checks the typed layer that bCIStream and bCOStream put over a raw byte transfer: numbers,
 * narrow and wide strings and lines, by their exact bytes, returned counts and fail flags. A
 * bCMemoryStream backs the round trips; its position moves with writes, so a test writes, rewinds
 * to 0 and then reads. Two small streams defined here isolate the base classes: one moves no data,
 * the other offers read and write windows and counts the raw calls that bypass them. Fault
 * messages go to one global sink, so a test that looks at them swaps the sink and puts the
 * previous one back.
 */
#include "bedrock/kernel/ts_stream.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_unicodestring.h"

namespace
{
    typedef std::vector<TSU8> bytes;

    // Reads from a copy, so the position of the caller's stream stays where it was and the test
    // can go on with it.
    bytes AllBytes(bCMemoryStream const & a_Stream)
    {
        bCMemoryStream Copy(a_Stream);
        Copy.SetPosition(0, bEStreamSeekMode_Begin);
        bytes Result(static_cast<size_t>(Copy.GetSize()));
        // An empty vector may return null from data(), so the read is skipped.
        if (!Result.empty())
            Copy.Read(Result.data(), static_cast<TSU32>(Result.size()));
        return Result;
    }

    // Replaces the content and leaves the position at 0, so the next read sees the first byte
    // given.
    void Load(bCMemoryStream & a_Stream, bytes const & a_Bytes)
    {
        a_Stream.Clear();
        if (!a_Bytes.empty())
            a_Stream.Write(a_Bytes.data(), static_cast<TSU32>(a_Bytes.size()));
        a_Stream.SetPosition(0, bEStreamSeekMode_Begin);
    }

    // Collects the fault reports of the streams while it lives.
    class FaultLog
    {
    public:
        // The sink is a plain function without a context argument, so the messages are kept in a
        // static list. It is emptied here because it outlives each log; a second log alive at the
        // same time would wipe the first one's messages.
        FaultLog()
        {
            m_Previous = g_SetStreamFaultSink(&FaultLog::Sink);
            s_Messages.clear();
        }
        // Runs also when an ASSERT leaves the test early, so later tests do not report into this
        // log.
        ~FaultLog() { g_SetStreamFaultSink(m_Previous); }
        static std::vector<std::string> s_Messages;

    private:
        // Stores a copy of the text, so the list does not depend on how long the sender keeps its
        // buffer.
        static void       Sink(char const * a_pcMessage, char const *, TSI32) { s_Messages.push_back(a_pcMessage); }
        bFStreamFaultSink m_Previous;
    };
    std::vector<std::string> FaultLog::s_Messages;

    // A stream with no data of its own, to see what the bases do.
    class NullStream : public bCIStream, public bCOStream
    {
    public:
        using bCIStream::SetStreamVersion;
    };
} // namespace

// A pointer has no stream form: without the deleted overloads a text would
// be written as a bool.
template <typename T>
concept Writable = requires(bCOStream & a_Stream, T const & a_Value)
{
    // Choosing a deleted overload makes this expression invalid, which turns the concept false
    // where a direct call would stop the build.
    a_Stream.Write(a_Value);
};
template <typename T>
concept Shiftable = requires(bCOStream & a_Stream, T const & a_Value)
{
    a_Stream << a_Value;
};
// A pointer converts to bool by a standard conversion, which C++ prefers to a user-defined one
// such as building a bCString.
static_assert(!Writable<char const *>);
static_assert(!Shiftable<char const *>);
static_assert(!Writable<void const *>);
// The counterpart: shows that the concepts are not false for every type.
static_assert(Writable<TSI32> && Shiftable<TSU16> && Shiftable<bCString>);

TEST(Stream, ScalarForms)
{
    struct Case
    {
        char const *                     pcName;
        // A function and not a value, because each case has to pick its own overload by static
        // type.
        std::function<void(bCOStream &)> Write;
        bytes                            Expected;
    };
    // Numbers are stored with the low byte first and without padding: 0x1234 becomes 34 12, and
    // 1.0f, which is 0x3F800000, becomes 00 00 80 3F. A bool takes one byte.
    Case const arrCases[] = {
        {"char", [](bCOStream & s) { s.Write('a'); }, {0x61}},
        {"TSI8", [](bCOStream & s) { s.Write(TSI8(-2)); }, {0xFE}},
        {"TSU8", [](bCOStream & s) { s.Write(TSU8(200)); }, {0xC8}},
        {"bool true", [](bCOStream & s) { s.Write(true); }, {0x01}},
        {"bool false", [](bCOStream & s) { s.Write(false); }, {0x00}},
        {"TSI16", [](bCOStream & s) { s.Write(TSI16(-2)); }, {0xFE, 0xFF}},
        {"TSU16", [](bCOStream & s) { s.Write(TSU16(0x1234)); }, {0x34, 0x12}},
        {"TSI32 -1", [](bCOStream & s) { s.Write(TSI32(-1)); }, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"int", [](bCOStream & s) { s.Write(-1); }, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"TSU32", [](bCOStream & s) { s.Write(TSU32(0x01020304)); }, {0x04, 0x03, 0x02, 0x01}},
        {"TSI64", [](bCOStream & s) { s.Write(TSI64(-2)); }, {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"TSU64", [](bCOStream & s) { s.Write(TSU64(0x0102030405060708ull)); }, {8, 7, 6, 5, 4, 3, 2, 1}},
        {"float", [](bCOStream & s) { s.Write(1.0f); }, {0x00, 0x00, 0x80, 0x3F}},
        {"double", [](bCOStream & s) { s.Write(1.0); }, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
    };
    for (Case const & c : arrCases)
    {
        bCMemoryStream Stream;
        c.Write(Stream);
        // Compares the whole content, so bytes written in excess are caught as well as wrong ones.
        EXPECT_EQ(c.Expected, AllBytes(Stream)) << c.pcName;
        EXPECT_FALSE(Stream.IsWriteFailed()) << c.pcName;
    }
}

TEST(Stream, OperatorsRoundTripEveryScalar)
{
    bCMemoryStream Stream;
    // The values need the full width and sign of their types: 250 does not fit a signed byte,
    // 60000 a signed 16-bit number, and -70000 needs more than 16 bits. A transfer through a
    // narrower type would show.
    Stream << 'z' << TSI8(-5) << TSU8(250) << true << TSI16(-300) << TSU16(60000) << TSI32(-70000) << TSU32(4000000000u)
           << TSI64(-5000000000ll) << TSU64(18000000000000000000ull) << 2.5f << -0.125;
    TSU32(77) >> Stream; // the reversed form writes too
    // The sum is 48: nothing but the values themselves is stored, no tags and no alignment.
    EXPECT_EQ(1 + 1 + 1 + 1 + 2 + 2 + 4 + 4 + 8 + 8 + 4 + 8 + 4, Stream.GetSize());

    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    char  c       = 0;
    TSI8  i8      = 0;
    TSU8  u8      = 0;
    bool  b       = false;
    TSI16 i16     = 0;
    TSU16 u16     = 0;
    TSI32 i32     = 0;
    TSU32 u32     = 0;
    TSI64 i64     = 0;
    TSU64 u64     = 0;
    TSF32 f       = 0;
    TSF64 d       = 0;
    TSU32 u32Last = 0;
    // The stream holds no type marks, so the reads must follow the order and the types of the
    // writes.
    Stream >> c >> i8 >> u8 >> b >> i16 >> u16 >> i32 >> u32 >> i64 >> u64 >> f >> d;
    u32Last << Stream; // the reversed form reads
    EXPECT_EQ('z', c);
    EXPECT_EQ(-5, i8);
    EXPECT_EQ(250, u8);
    EXPECT_TRUE(b);
    EXPECT_EQ(-300, i16);
    EXPECT_EQ(60000, u16);
    EXPECT_EQ(-70000, i32);
    EXPECT_EQ(4000000000u, u32);
    EXPECT_EQ(-5000000000ll, i64);
    EXPECT_EQ(18000000000000000000ull, u64);
    EXPECT_EQ(2.5f, f);
    EXPECT_EQ(-0.125, d);
    EXPECT_EQ(77u, u32Last);
    EXPECT_FALSE(Stream.IsFailed());
}

TEST(Stream, BoolReadsAnyNonZeroByteAsTrue)
{
    bCMemoryStream Stream;
    Load(Stream, {0x00, 0x01, 0x7F});
    // Starts as true, so the zero byte has to be really stored and not just left unread.
    bool b = true;
    EXPECT_EQ(1u, Stream.Read(b));
    EXPECT_FALSE(b);
    Stream >> b;
    EXPECT_TRUE(b);
    // Reset first, or the true from the read before would hide a read that does nothing.
    b = false;
    Stream >> b;
    EXPECT_TRUE(b);
}

TEST(Stream, ShortNumberReadKeepsTheOldBytesAndFails)
{
    bCMemoryStream Stream;
    Load(Stream, {0x11, 0x22});
    // The two bytes that arrive replace the low half, giving 0x2211, and the upper 0x7F7F stays.
    // The return value tells how many bytes came, so a caller can detect the partial value.
    TSI32 i32 = 0x7F7F7F7F;
    EXPECT_EQ(2u, Stream.Read(i32));
    EXPECT_EQ(0x7F7F2211, i32);
    EXPECT_TRUE(Stream.IsFailed());
}

TEST(Stream, FailFlagIsSticky)
{
    bCMemoryStream Stream;
    Load(Stream, {1, 2});
    TSU8  u8  = 0;
    TSU32 u32 = 0;
    EXPECT_EQ(1u, Stream.Read(u8));
    EXPECT_FALSE(Stream.IsFailed());
    // Only one of the four bytes is left. It is consumed and counted, and the shortage sets the
    // flag.
    EXPECT_EQ(1u, Stream.Read(u32));
    EXPECT_TRUE(Stream.IsFailed());
    // Further reads, even successful ones, do not clear it.
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    EXPECT_EQ(1u, Stream.Read(u8));
    EXPECT_TRUE(Stream.IsFailed());
    // The flag goes away only by this explicit call, so a reader can check it once after a whole
    // record.
    Stream.ClearFailed();
    EXPECT_FALSE(Stream.IsFailed());
    // A reader that finds corruption sets it too.
    Stream.SetFailed();
    EXPECT_TRUE(Stream.IsFailed());
}

TEST(Stream, StringForms)
{
    struct Case
    {
        bCString strValue;
        bytes    Expected;
    };
    // A string is a 16-bit count, low byte first, and then its bytes without a terminator. The
    // last case needs the explicit length 3, or the text would end at the inner zero.
    Case const arrCases[] = {
        {bCString(), {0x00, 0x00}},
        {bCString("ab"), {0x02, 0x00, 'a', 'b'}},
        {bCString("a\0b", 3), {0x03, 0x00, 'a', 0x00, 'b'}},
    };
    for (Case const & c : arrCases)
    {
        bCMemoryStream Stream;
        EXPECT_EQ(c.Expected.size(), Stream.Write(c.strValue));
        EXPECT_EQ(c.Expected, AllBytes(Stream));
        Stream.SetPosition(0, bEStreamSeekMode_Begin);
        // Old content is there to show that a read replaces it, also when the string read is
        // empty.
        bCString strRead("old text");
        EXPECT_EQ(c.Expected.size(), Stream.Read(strRead));
        // The length is checked separately, so the case with the inner zero does not depend on how
        // the comparison treats it.
        EXPECT_EQ(c.strValue.GetLength(), strRead.GetLength());
        EXPECT_TRUE(c.strValue == strRead);
        EXPECT_FALSE(Stream.IsFailed());
    }
}

TEST(Stream, LongestStringFitsItsPrefix)
{
    bCString       strLong('x', 65535);
    bCMemoryStream Stream;
    // 65535 is the largest count the prefix can hold, stored as FF FF; with its 2 bytes the total
    // is 65537.
    EXPECT_EQ(65537u, Stream.Write(strLong));
    bytes Bytes = AllBytes(Stream);
    EXPECT_EQ(0xFF, Bytes[0]);
    EXPECT_EQ(0xFF, Bytes[1]);
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    bCString strRead;
    Stream >> strRead;
    EXPECT_EQ(65535, strRead.GetLength());
    EXPECT_FALSE(Stream.IsFailed());
}

TEST(Stream, TooLongStringIsRefusedWhole)
{
    FaultLog       Log;
    // Cut to 16 bits, 70000 would become 4464, and a reader would take the rest of the text for
    // the next values. The string is therefore refused before its prefix goes out.
    bCString       strLong('x', 70000);
    bCMemoryStream Stream;
    // One byte goes first, so that the size check below can tell an untouched stream from an
    // emptied one.
    Stream << TSU8(7);
    EXPECT_EQ(0u, Stream.Write(strLong));
    EXPECT_EQ(1, Stream.GetSize()); // nothing of it was written, not even the prefix
    EXPECT_TRUE(Stream.IsWriteFailed());
    ASSERT_EQ(1u, FaultLog::s_Messages.size());
    EXPECT_NE(std::string::npos, FaultLog::s_Messages[0].find("65535"));
    Stream.ClearWriteFailed();
    EXPECT_FALSE(Stream.IsWriteFailed());
}

TEST(Stream, TruncatedStringHoldsWhatArrived)
{
    struct Case
    {
        char const * pcName;
        bytes        Input;
        TSU32        u32Result;
        bCString     strExpected;
    };
    // The result counts prefix and text bytes that arrived: prefix 100 with 10 bytes gives 2 + 10
    // = 12. When the prefix itself is cut, the count is unknown and the string ends up empty.
    Case const arrCases[] = {
        {"nothing", {}, 0, bCString()},
        {"half a prefix", {0x05}, 1, bCString()},
        {"prefix 100, 10 bytes",
         {100, 0, '0', '1', '2', '3', '4', '5', '6', '7', '8', '9'},
         12,
         bCString("0123456789")},
        {"prefix only", {3, 0}, 2, bCString()},
    };
    for (Case const & c : arrCases)
    {
        bCMemoryStream Stream;
        Load(Stream, c.Input);
        bCString strRead("previous");
        EXPECT_EQ(c.u32Result, Stream.Read(strRead)) << c.pcName;
        EXPECT_EQ(c.strExpected.GetLength(), strRead.GetLength()) << c.pcName;
        EXPECT_TRUE(c.strExpected == strRead) << c.pcName;
        // "previous" must be gone in each case, so the flag is what tells a cut string from a
        // short one.
        EXPECT_TRUE(Stream.IsFailed()) << c.pcName;
    }
}

// ReadStringRef of a stream without a string table is Read into the buffer:
// the same string, bytes and fail flag, and a stream's own string form (an
// override of Read) is the one taken.
TEST(Stream, ReadStringRefIsReadIntoTheBufferUnlessTheStreamKeepsItsStrings)
{
    bCMemoryStream Stream;
    Load(Stream, {3, 0, 'a', 'b', 'c', 4, 0, 'x', 'y'});
    bCString         strBuffer("previous");
    bCString const & rFirst = Stream.ReadStringRef(strBuffer);
    // The result is the buffer itself and not a copy, so the next read into the same buffer
    // changes what rFirst shows.
    EXPECT_EQ(&rFirst, &strBuffer);
    EXPECT_STREQ(strBuffer.GetText(), "abc");
    EXPECT_FALSE(Stream.IsFailed());
    EXPECT_STREQ(Stream.ReadStringRef(strBuffer).GetText(), "xy") << "what arrived";
    EXPECT_TRUE(Stream.IsFailed());
    // The second string announces 4 bytes and finds 2, so the position ends at 5 + 2 + 2 = 9, the
    // end of the data.
    EXPECT_EQ(Stream.GetPosition(), 9);

    class COwnForm : public NullStream
    {
    public:
        // Overriding one Read hides the other overloads of that name, which is why the class
        // brings them back with a using declaration.
        TSU32 Read(bCString & a_strValue) override
        {
            a_strValue = "own form";
            return 1;
        }
        using bCIStream::Read;
    };
    COwnForm Own;
    // The call goes through the base class, so it reaches the override only because ReadStringRef
    // calls the virtual Read.
    EXPECT_STREQ(Own.ReadStringRef(strBuffer).GetText(), "own form");
}

TEST(Stream, ReadLineSplitsAtLineFeedsAndDropsCarriageReturns)
{
    bCMemoryStream Stream;
    Load(Stream, {'a', 'b', '\r', '\n', 'c', '\r', 'd'});
    bCString strLine("x");
    // The count covers the bytes consumed, CR and LF included, and not the length of the line:
    // "ab" is 2 long but took 4.
    EXPECT_EQ(4u, Stream.ReadLine(strLine));
    EXPECT_TRUE(strLine == "ab");
    // The CR is dropped although no LF follows it: 3 bytes are consumed, 2 are kept.
    EXPECT_EQ(3u, Stream.ReadLine(strLine));
    EXPECT_TRUE(strLine == "cd");
    // A last line without line feed is a line; the fail flag only marks the
    // read that found nothing at all.
    EXPECT_FALSE(Stream.IsFailed());
    // At the end the old line is emptied, so a loop that ignores the result does not see the last
    // line twice.
    EXPECT_EQ(0u, Stream.ReadLine(strLine));
    EXPECT_TRUE(strLine.IsEmpty());
    EXPECT_TRUE(Stream.IsFailed());
}

TEST(Stream, ReadLineHasNoLengthLimit)
{
    std::string Text(3000, 'q');
    Text[1500] = '\0'; // any byte but CR and LF belongs to the line
    bCMemoryStream Stream;
    Stream.Write(Text.data(), static_cast<TSU32>(Text.size()));
    // The count 5 takes the line feed and "rest" and leaves out the literal's terminating zero.
    Stream.Write("\nrest", 5);
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    bCString strLine;
    // 3000 bytes of text and the line feed.
    EXPECT_EQ(3001u, Stream.ReadLine(strLine));
    ASSERT_EQ(3000, strLine.GetLength());
    // A comparison as C strings would stop at the zero byte at 1500 and miss the second half.
    EXPECT_EQ(0, std::memcmp(Text.data(), strLine.GetText(), 3000));
    EXPECT_EQ(4u, Stream.ReadLine(strLine));
    EXPECT_TRUE(strLine == "rest");
}

TEST(Stream, WriteLineAppendsOneLineFeed)
{
    bCMemoryStream Stream;
    // An empty line is just the line feed, and the returned count includes it.
    EXPECT_EQ(1u, Stream.WriteLine(bCString()));
    EXPECT_EQ(3u, Stream.WriteLine(bCString("ab")));
    EXPECT_EQ(bytes({0x0A, 'a', 'b', 0x0A}), AllBytes(Stream));
}

TEST(Stream, BaseStreamsTransferNothing)
{
    NullStream Stream;
    char       arrBuffer[4] = {};
    // The raw transfer reports a shortage only by its count and leaves the flag alone. The typed
    // read below asks for a fixed size, so it is the one that turns the same shortage into a
    // failure.
    EXPECT_EQ(0u, Stream.Read(arrBuffer, 4));
    // -1 stands for a size that isn't known, as opposed to 0 for nothing left.
    EXPECT_EQ(-1, Stream.GetRemainingSize());
    EXPECT_FALSE(Stream.IsFailed());
    TSI32 i32 = 9;
    EXPECT_EQ(0u, Stream.Read(i32));
    EXPECT_EQ(9, i32);
    EXPECT_TRUE(Stream.IsFailed());

    EXPECT_EQ(0u, Stream.Write(arrBuffer, 4));
    EXPECT_FALSE(Stream.IsWriteFailed());
    // Writing follows the same split: a raw write of 0 bytes is not a failure, a typed value that
    // is not taken is.
    EXPECT_EQ(0u, Stream.Write(TSU16(1)));
    EXPECT_TRUE(Stream.IsWriteFailed());
}

TEST(Stream, StreamVersionIsSetByReadersAndCopied)
{
    NullStream Stream;
    EXPECT_EQ(0, Stream.GetStreamVersion());
    Stream.SetStreamVersion(201);
    EXPECT_EQ(201, Stream.GetStreamVersion());
    // The version belongs to the state of the reader, so a copy has to go on with the same one.
    NullStream Copy(Stream);
    EXPECT_EQ(201, Copy.GetStreamVersion());
}

TEST(Stream, WideStringForms)
{
    struct Case
    {
        bCUnicodeString strValue;
        bytes           Expected;
    };
    // The prefix counts bytes and not characters: two units give 4. Each unit is stored low byte
    // first, so U+20AC becomes AC 20.
    Case const arrCases[] = {
        {bCUnicodeString(), {0x00, 0x00}},
        {bCUnicodeString(u"ab"), {0x04, 0x00, 'a', 0x00, 'b', 0x00}},
        {bCUnicodeString(u"\u20AC"), {0x02, 0x00, 0xAC, 0x20}},
    };
    for (Case const & c : arrCases)
    {
        bCMemoryStream Stream;
        EXPECT_EQ(c.Expected.size(), Stream.Write(c.strValue));
        EXPECT_EQ(c.Expected, AllBytes(Stream));
        Stream.SetPosition(0, bEStreamSeekMode_Begin);
        bCUnicodeString strRead(u"old text");
        EXPECT_EQ(c.Expected.size(), Stream.Read(strRead));
        EXPECT_TRUE(c.strValue == strRead);
        EXPECT_EQ(c.strValue.GetLength(), strRead.GetLength());
        EXPECT_FALSE(Stream.IsFailed());
    }
}

TEST(Stream, WideStringLongerThanItsByteCountIsRefused)
{
    FaultLog       Log;
    bCMemoryStream Stream;
    // 32767 units take 65534 bytes, the largest even count that fits 16 bits. One more unit would
    // make 65536, which cut to 16 bits is 0.
    EXPECT_EQ(2u + 65534u, Stream.Write(bCUnicodeString(u'w', 32767)));
    EXPECT_FALSE(Stream.IsWriteFailed());
    TSI64 i64Size = Stream.GetSize();
    EXPECT_EQ(0u, Stream.Write(bCUnicodeString(u'w', 32768)));
    // The refused string leaves nothing behind, not even its prefix.
    EXPECT_EQ(i64Size, Stream.GetSize());
    EXPECT_TRUE(Stream.IsWriteFailed());
    // One message in all: the string at the limit must not have raised one.
    EXPECT_EQ(1u, FaultLog::s_Messages.size());
}

TEST(Stream, TruncatedOrOddWideStrings)
{
    struct Case
    {
        char const *     pcName;
        bytes            Input;
        TSU32            u32Result;
        char16_t const * pExpected;
        TSU8             u8Next; // the byte that follows, when the read kept in step
    };
    // The count read covers all announced bytes that are there, though only whole units end up in
    // the string. With count 3, 'a' is kept, the lone 'z' is consumed and dropped, and 2 + 3 = 5
    // is returned, so 0x77 comes next.
    Case const arrCases[] = {
        {"prefix 8, 3 bytes", {8, 0, 'a', 0, 'b'}, 5, u"a", 0},
        {"odd count", {3, 0, 'a', 0, 'z', 0x77}, 5, u"a", 0x77},
        {"count 1", {1, 0, 'z', 0x77}, 3, u"", 0x77},
        {"nothing", {}, 0, u"", 0},
    };
    for (Case const & c : arrCases)
    {
        bCMemoryStream Stream;
        Load(Stream, c.Input);
        bCUnicodeString strRead(u"previous");
        EXPECT_EQ(c.u32Result, Stream.Read(strRead)) << c.pcName;
        EXPECT_TRUE(strRead == c.pExpected) << c.pcName;
        EXPECT_TRUE(Stream.IsFailed()) << c.pcName;
        // 0 marks the cases whose input is used up, where there is no next byte to check.
        if (c.u8Next)
        {
            TSU8 u8Next = 0;
            // The fail flag is already set here and does not block the read.
            Stream >> u8Next;
            EXPECT_EQ(c.u8Next, u8Next) << c.pcName;
        }
    }
}

TEST(Stream, WideReadLine)
{
    bCMemoryStream Stream;
    Load(Stream, {'a', 0, 'b', 0, 0x0D, 0, 0x0A, 0, 'c', 0, 0x34, 0x01, 'x'});
    bCUnicodeString strLine;
    // Four units of 2 bytes each: two letters, CR and LF.
    EXPECT_EQ(8u, Stream.ReadLine(strLine));
    EXPECT_TRUE(strLine == u"ab");
    EXPECT_FALSE(Stream.IsFailed());
    // The last line ends with half a unit: the whole units are the line and
    // the stray byte marks the read as failed.
    EXPECT_EQ(5u, Stream.ReadLine(strLine));
    EXPECT_TRUE(strLine == u"c\u0134");
    EXPECT_TRUE(Stream.IsFailed());
}

TEST(Stream, EveryCutOfARecordFailsAndOnlyTheWholeRecordReads)
{
    bCMemoryStream Record;
    // Fixed-size values lie between and after both kinds of string, so a string that loses step
    // would spoil what follows. The record takes 1 + 2 + 6 + 4 + 10 + 8 + 8 + 1 = 40 bytes.
    Record << TSU8(1) << TSI16(-2) << bCString("text") << TSU32(7) << bCUnicodeString(u"wide") << 2.5 << TSI64(-9)
           << true;
    bytes const Whole = AllBytes(Record);
    // The bound is inclusive: the last round has the whole record and is the one that must read
    // without failure.
    for (size_t Cut = 0; Cut <= Whole.size(); ++Cut)
    {
        bCMemoryStream Stream;
        Load(Stream, bytes(Whole.begin(), Whole.begin() + static_cast<std::ptrdiff_t>(Cut)));
        TSU8            u8  = 0;
        TSI16           i16 = 0;
        bCString        str;
        TSU32           u32 = 0;
        bCUnicodeString wstr;
        TSF64           d   = 0;
        TSI64           i64 = 0;
        bool            b   = false;
        // The reads go on after the first shortage; the flag stays set, so one check at the end
        // covers the record.
        Stream >> u8 >> i16 >> str >> u32 >> wstr >> d >> i64 >> b;
        EXPECT_EQ(Cut < Whole.size(), Stream.IsFailed()) << "cut at " << Cut;
        // A read that comes up short still takes what is there, so no cut leaves bytes over.
        EXPECT_EQ(0, Stream.GetRemainingSize()) << "cut at " << Cut;
        // A prefix that is cut or missing must not produce a length from stray values, so neither
        // string can exceed its original 4.
        EXPECT_LE(str.GetLength(), 4);
        EXPECT_LE(wstr.GetLength(), 4);
    }
}

TEST(Stream, FaultReportsReachTheStandardErrorByDefault)
{
    // Null selects the default sink, and the previous one is kept so that it can be put back.
    bFStreamFaultSink Previous = g_SetStreamFaultSink(nullptr); // the default sink
    testing::internal::CaptureStderr();
    bCMemoryStream Stream;
    Stream.Write(bCString('x', 70000));
    std::string Output = testing::internal::GetCapturedStderr();
    // Restored before the checks, so their outcome does not matter for later tests.
    g_SetStreamFaultSink(Previous);
    EXPECT_NE(std::string::npos, Output.find("65535")) << Output;
    EXPECT_NE(std::string::npos, Output.find("ts_stream")) << Output;
}

namespace
{
    // A stream that hands the typed operations a window over a few bytes of
    // its own and counts the calls that reach its raw transfer, which reads
    // 0xEE bytes and takes whatever it is given.
    class WindowStream : public bCIStream, public bCOStream
    {
    public:
        using bCIStream::GetReadWindowNext;
        using bCIStream::Read;
        using bCOStream::GetWriteWindowNext;
        using bCOStream::Write;

        // The bytes are copied first because the window points into the member. Changing m_arrRead
        // afterwards without setting the window again would leave it pointing at freed memory.
        void OpenRead(std::vector<char> const & a_arrBytes)
        {
            m_arrRead = a_arrBytes;
            SetReadWindow(m_arrRead.data(), m_arrRead.data() + m_arrRead.size());
        }
        // Sets the room exactly, so a test can decide which value is the first that no longer
        // fits.
        void OpenWrite(TSU32 a_u32Room)
        {
            m_arrWrite.assign(a_u32Room, 0);
            SetWriteWindow(m_arrWrite.data(), m_arrWrite.data() + a_u32Room);
        }
        TSU32 Read(void * a_pDestination, TSU32 a_u32Count) override
        {
            ++m_iRawReads;
            // The fill makes bytes from the raw transfer recognisable. The full count is returned,
            // so going past the window is not a failure here.
            std::memset(a_pDestination, 0xEE, a_u32Count);
            return a_u32Count;
        }
        TSU32 Write(void const * a_pSource, TSU32 a_u32Count) override
        {
            ++m_iRawWrites;
            char const * pcSource = static_cast<char const *>(a_pSource);
            m_arrRaw.insert(m_arrRaw.end(), pcSource, pcSource + a_u32Count);
            return a_u32Count;
        }
        // Valid only while a window is set over this object's own bytes; a copy has none, and the
        // subtraction would mean nothing.
        TSU32 ReadOffset() const { return static_cast<TSU32>(GetReadWindowNext() - m_arrRead.data()); }
        TSU32 WriteOffset() const { return static_cast<TSU32>(GetWriteWindowNext() - m_arrWrite.data()); }

        std::vector<char> m_arrRead, m_arrWrite, m_arrRaw;
        TSI32             m_iRawReads = 0, m_iRawWrites = 0;
    };
} // namespace

// A writer may patch what it wrote in the window since it was set, and
// nothing before that or without a window.
TEST(Stream, WrittenBytesArePatchedInTheWindowSinceItWasSet)
{
    WindowStream Out;
    EXPECT_EQ(Out.GetWrittenInWindow(0), nullptr);
    Out.OpenWrite(16);
    EXPECT_EQ(Out.GetWrittenInWindow(1), nullptr);
    Out.Write(TSU32(0));
    Out.Write(TSU16(0x0102));
    // The 4 + 2 bytes written reach back exactly to the start of the window, so 6 is the largest
    // count allowed and 7 is refused.
    char * pcSlot = Out.GetWrittenInWindow(6);
    ASSERT_EQ(pcSlot, Out.m_arrWrite.data());
    EXPECT_EQ(Out.GetWrittenInWindow(7), nullptr);
    TSU32 const u32Size = 2;
    // Fills in a size that is known only after the content was written: the slot of 4 zero bytes
    // gets 2, the length of what follows. memcpy is used because the slot need not be aligned.
    std::memcpy(pcSlot, &u32Size, 4);
    EXPECT_EQ(Out.m_arrWrite, (std::vector<char>{2, 0, 0, 0, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Out.m_iRawWrites, 0);
}

// A typed value that fits the window is copied there without a raw call and
// moves the window on; one that does not fit goes through the raw transfer
// whole and leaves the window where it was. The forms are the same.
TEST(Stream, TypedTransfersUseTheWindowAndTheRawTransferBeyondIt)
{
    WindowStream In;
    In.OpenRead({0x34, 0x12, 0x07, 0x78, 0x56, 0x34, 0x12, 0x02, 0x00, 'h', 'i'});
    TSU16    u16 = 0;
    bool     b   = false;
    TSU32    u32 = 0;
    bCString str;
    // 2 + 1 + 4 bytes for the numbers and 2 + 2 for the string use up the window of 11 exactly.
    In >> u16 >> b >> u32 >> str;
    EXPECT_EQ(u16, 0x1234);
    EXPECT_TRUE(b); // any byte other than 0
    EXPECT_EQ(u32, 0x12345678u);
    EXPECT_STREQ(str.GetText(), "hi");
    EXPECT_EQ(In.ReadOffset(), 11u);
    EXPECT_EQ(In.m_iRawReads, 0);
    In.OpenRead({'h', 'i'});
    EXPECT_EQ(In.ReadOffset(), 0u);
    TSU32 u32Wide = 0;
    EXPECT_EQ(In.Read(u32Wide), 4u);
    // All four bytes come from the raw transfer. A read that took 'h' and 'i' from the window and
    // the rest from elsewhere would mix both sources.
    EXPECT_EQ(u32Wide, 0xEEEEEEEEu);
    EXPECT_EQ(In.m_iRawReads, 1);
    EXPECT_EQ(In.ReadOffset(), 0u);
    EXPECT_FALSE(In.IsFailed());

    WindowStream Out;
    // 2 + 1 + 4 bytes for the numbers and 2 for the string's prefix fill the 9. The prefix and the
    // text are separate transfers, so only the text goes to the raw write.
    Out.OpenWrite(9);
    Out << static_cast<TSU16>(0x1234) << true << static_cast<TSI32>(-2) << bCString("hi");
    EXPECT_EQ(Out.m_iRawWrites, 1); // the string's text did not fit the two bytes left
    EXPECT_EQ(Out.WriteOffset(), 9u);
    EXPECT_EQ(Out.m_arrWrite, (std::vector<char>{0x34, 0x12, 0x01, -2, -1, -1, -1, 0x02, 0x00}));
    EXPECT_EQ(Out.m_arrRaw, (std::vector<char>{'h', 'i'}));
    // The window is full, so even a single byte takes the raw way.
    Out << static_cast<TSU8>(9);
    EXPECT_EQ(Out.m_iRawWrites, 2);
    EXPECT_FALSE(Out.IsWriteFailed());
}

// A copy starts without a window (it would point into the source's bytes);
// an assignment leaves the target's own window.
TEST(Stream, CopiesStartWithoutAWindowAndAssignmentKeepsTheTargets)
{
    WindowStream Stream;
    Stream.OpenRead({1, 2, 3, 4});
    Stream.OpenWrite(4);
    WindowStream Copy(Stream);
    EXPECT_EQ(Copy.GetReadWindowNext(), nullptr);
    EXPECT_EQ(Copy.GetWriteWindowNext(), nullptr);
    TSU16 u16 = 0;
    // Without a window the read goes to the raw transfer, which shows in the 0xEE bytes and the
    // count of 1. Bytes 1 and 2 would mean that the copy still reads through a window.
    Copy >> u16;
    EXPECT_EQ(u16, 0xEEEE);
    Copy << static_cast<TSU16>(5);
    EXPECT_EQ(Copy.m_iRawReads, 1);
    EXPECT_EQ(Copy.m_iRawWrites, 1);

    WindowStream Other;
    Other.OpenRead({9, 9});
    char const * const pcOwn        = Other.GetReadWindowNext();
    // Assigns the two bases one by one, so the byte vectors of Other stay as they are and its
    // window keeps pointing at valid memory.
    static_cast<bCIStream &>(Other) = Stream;
    static_cast<bCOStream &>(Other) = Stream;
    EXPECT_EQ(Other.GetReadWindowNext(), pcOwn);
    // Other never opened a write window, and the one in Stream must not be taken over.
    EXPECT_EQ(Other.GetWriteWindowNext(), nullptr);
}
