/*
 * Pins down the byte format of CFXIOStream and its reading of lines, mostly through the in-memory
 * stream CFXMemoryStream. Writing and reading share one position, so a test that reads back what
 * it wrote first seeks to the beginning. Results are counts of what was really transferred: bytes
 * for values and counted strings, characters for ReadLine. A short or zero count is how the end of
 * the data shows, and the tests check what is left in the target variable then.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "winframe/ts_memorystream.h"

namespace
{
    std::vector<TSU8> Bytes(const CFXMemoryStream & a_Stream)
    {
        return std::vector<TSU8>(a_Stream.GetData(), a_Stream.GetData() + a_Stream.GetSize());
    }

    // The length is passed along, so NUL bytes inside the text survive. Callers hand in
    // temporaries that are gone before the stream is read, so the tests rely on the stream keeping
    // the bytes itself.
    CFXMemoryStream StreamOf(const std::string & a_strBytes)
    {
        return CFXMemoryStream(a_strBytes.data(), static_cast<TSU32>(a_strBytes.size()));
    }

    // A memory stream that cannot seek: lines are then read one character at
    // a time, and the result must be the same.
    class CForwardOnlyStream : public CFXMemoryStream
    {
    public:
        using CFXMemoryStream::CFXMemoryStream;
        // With both calls failing, a reader that fetched a block beyond the line feed could not
        // step back to the start of the next line.
        bool GetPosition(TSI64 &) const override { return false; }
        bool SetPosition(TSI64, ERKFileSeek) override { return false; }
    };
} // namespace

TEST(FXIOStream, BaseOperationsTransferNothing)
{
    CFXIOStream Stream;
    char        acBuffer[4] = {};
    TSI64       i64Position = 7;
    EXPECT_EQ(Stream.Read(acBuffer, 4), 0u);
    EXPECT_EQ(Stream.Write(acBuffer, 4), 0u);
    EXPECT_FALSE(Stream.GetPosition(i64Position));
    EXPECT_FALSE(Stream.SetPosition(0, ERKFileSeek_Begin));
}

TEST(FXIOStream, FixedSizeValuesAreLittleEndianWithTheirOwnWidth)
{
    CFXMemoryStream Stream;
    // The argument's type selects the overload and with it the width, which is why the literals
    // are cast: a bare -2 is an int and would take 4 bytes.
    EXPECT_EQ(Stream.Write(true), 1u);
    EXPECT_EQ(Stream.Write(static_cast<TSI8>(-2)), 1u);
    EXPECT_EQ(Stream.Write(static_cast<TSU16>(0x1234)), 2u);
    EXPECT_EQ(Stream.Write(static_cast<TSWChar>(0xABCD)), 2u);
    EXPECT_EQ(Stream.Write(static_cast<TSI32>(-2)), 4u);
    EXPECT_EQ(Stream.Write(static_cast<TSU64>(0x0102030405060708ull)), 8u);
    // The 18 bytes are 1 + 1 + 2 + 2 + 4 + 8, with the low byte first and no padding between
    // values. The 32-bit -2, for instance, is FE FF FF FF.
    std::vector<TSU8> Expected = {0x01, 0xFE, 0x34, 0x12, 0xCD, 0xAB, 0xFE, 0xFF, 0xFF,
                                  0xFF, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01};
    EXPECT_EQ(Bytes(Stream), Expected);

    ASSERT_TRUE(Stream.SetPosition(0, ERKFileSeek_Begin));
    bool    bFlag    = false;
    TSI8    i8Value  = 0;
    TSU16   u16Value = 0;
    TSWChar Char     = 0;
    TSI32   iValue   = 0;
    TSU64   u64Value = 0;
    EXPECT_EQ(Stream.Read(bFlag), 1u);
    EXPECT_EQ(Stream.Read(i8Value), 1u);
    EXPECT_EQ(Stream.Read(u16Value), 2u);
    EXPECT_EQ(Stream.Read(Char), 2u);
    EXPECT_EQ(Stream.Read(iValue), 4u);
    EXPECT_EQ(Stream.Read(u64Value), 8u);
    EXPECT_TRUE(bFlag);
    EXPECT_EQ(i8Value, -2);
    EXPECT_EQ(u16Value, 0x1234);
    EXPECT_EQ(Char, 0xABCD);
    EXPECT_EQ(iValue, -2);
    EXPECT_EQ(u64Value, 0x0102030405060708ull);
}

TEST(FXIOStream, ReadOfAnIntWithThreeBytesLeftReturnsThree)
{
    CFXMemoryStream Stream = StreamOf(std::string("\x01\x02\x03", 3));
    // The zero start value matters: bytes 01 02 03 fill the three low bytes and the untouched high
    // byte stays 0, giving 0x030201.
    TSI32           iValue = 0;
    EXPECT_EQ(Stream.Read(iValue), 3u);
    EXPECT_EQ(iValue, 0x030201); // the bytes that arrived stay
}

TEST(FXIOStream, CountedStrings)
{
    // A counted string is a 16-bit length, low byte first, followed by the characters without a
    // terminator. The length counts characters and not bytes: the wide two-character text has
    // count 2 but takes 2 + 4 = 6 bytes.
    CFXMemoryStream Stream;
    EXPECT_EQ(Stream.Write(bCString()), 2u);
    EXPECT_EQ(Stream.Write(bCString("abc")), 5u);
    EXPECT_EQ(Stream.Write(bCUnicodeString(u"h\u00e9")), 6u);
    std::vector<TSU8> Expected = {0, 0, 3, 0, 'a', 'b', 'c', 2, 0, 'h', 0, 0xE9, 0};
    EXPECT_EQ(Bytes(Stream), Expected);

    ASSERT_TRUE(Stream.SetPosition(0, ERKFileSeek_Begin));
    // Starts with text so that the check below proves a count of 0 clears the old content.
    bCString        strEmpty("x"), strText;
    bCUnicodeString strWide;
    EXPECT_EQ(Stream.Read(strEmpty), 2u);
    EXPECT_TRUE(strEmpty.IsEmpty());
    EXPECT_EQ(Stream.Read(strText), 5u);
    EXPECT_EQ(strText, bCString("abc"));
    EXPECT_EQ(Stream.Read(strWide), 6u);
    EXPECT_EQ(strWide, bCUnicodeString(u"h\u00e9"));
}

TEST(FXIOStream, StringsTooLongForTheCountAreRefusedNotCut)
{
    CFXMemoryStream Stream;
    // 65535 is the largest length a 16-bit count can hold, and 65536 would wrap to 0. The refusal
    // comes before anything is written, so the stream stays empty, without even a count.
    EXPECT_EQ(Stream.Write(bCString('x', 65536)), 0u);
    EXPECT_EQ(Stream.Write(bCUnicodeString(u'x', 65536)), 0u);
    EXPECT_EQ(Stream.GetSize(), 0u);
    // The longest countable string still goes through.
    EXPECT_EQ(Stream.Write(bCString('x', 65535)), 65537u);
}

TEST(FXIOStream, ShortReadInsideACountedStringKeepsOnlyWhatArrived)
{
    // The count promises 5 characters but 2 follow, so the result is 2 + 2 = 4 bytes. The literal
    // is split because 'a' is a hex digit and would otherwise be swallowed by the escape before
    // it.
    CFXMemoryStream Stream = StreamOf(std::string("\x05\x00"
                                                  "ab",
                                                  4));
    bCString        strText("old");
    EXPECT_EQ(Stream.Read(strText), 4u);
    EXPECT_EQ(strText.GetLength(), 2);
    EXPECT_EQ(strText, bCString("ab"));

    // Three units would need 6 bytes and 3 are there: one whole unit and half of the next. The
    // half is included in the 5 bytes returned but not in the string.
    CFXMemoryStream Wide = StreamOf(std::string("\x03\x00"
                                                "a\x00"
                                                "b",
                                                5));
    bCUnicodeString strWide;
    EXPECT_EQ(Wide.Read(strWide), 5u);
    EXPECT_EQ(strWide, bCUnicodeString(u"a")); // the half unit is not a character

    // Half a count is no length: the single byte is consumed and reported, and the "ab" from the
    // first read is cleared.
    CFXMemoryStream Cut = StreamOf(std::string("\x05", 1));
    EXPECT_EQ(Cut.Read(strText), 1u);
    EXPECT_TRUE(strText.IsEmpty());
}

TEST(FXIOStream, WriteLineEndsWithCrLf)
{
    CFXMemoryStream Stream;
    // Lines carry no count in front, so the result is the text plus 2 bytes for CR and LF. The
    // wide form below writes both as 16-bit units, 4 bytes even for an empty line.
    EXPECT_EQ(Stream.WriteLine(bCString("ab")), 4u);
    EXPECT_EQ(Stream.WriteLine(bCString()), 2u);
    EXPECT_EQ(Bytes(Stream), (std::vector<TSU8>{'a', 'b', 13, 10, 13, 10}));

    CFXMemoryStream Wide;
    EXPECT_EQ(Wide.WriteLine(bCUnicodeString()), 4u);
    EXPECT_EQ(Bytes(Wide), (std::vector<TSU8>{0x0D, 0x00, 0x0A, 0x00}));
}

struct SLineCase
{
    const char *             Name;
    std::string              Input;
    std::vector<std::string> Lines;
    // Runs parallel to Lines, one entry per line. An entry counts the characters consumed,
    // including the line feed and dropped carriage returns: "a\rb\n" gives the text "ab" but the
    // result 4.
    std::vector<TSU32>       Results;
};

void PrintTo(const SLineCase & a_Case, std::ostream * a_pOut)
{
    *a_pOut << a_Case.Name;
}

class FXIOStreamReadLine : public ::testing::TestWithParam<SLineCase>
{
};

TEST_P(FXIOStreamReadLine, EightBitLines)
{
    const SLineCase & Case = GetParam();
    for (int iSeekable = 0; iSeekable < 2; ++iSeekable)
    {
        CFXMemoryStream     Seekable = StreamOf(Case.Input);
        CForwardOnlyStream  Forward(Case.Input.data(), static_cast<TSU32>(Case.Input.size()));
        // Held by reference, so the overrides of CForwardOnlyStream stay in effect when ReadLine
        // runs on the second stream.
        const CFXIOStream & Stream = iSeekable ? static_cast<const CFXIOStream &>(Seekable) : Forward;
        for (std::size_t i = 0; i < Case.Lines.size(); ++i)
        {
            // The old text has to vanish even when the line read is empty.
            bCString strLine("junk");
            EXPECT_EQ(Stream.ReadLine(strLine), Case.Results[i]) << Case.Name << " line " << i;
            // Built from pointer and length, since a comparison by C string would stop at the NUL
            // kept in the "NulKept" case.
            EXPECT_EQ(std::string(strLine.GetText(), static_cast<std::size_t>(strLine.GetLength())), Case.Lines[i])
                << Case.Name << " line " << i;
        }
        bCString strEnd;
        // 0 is reserved for the end of the data. An empty line still returns at least 1 for its
        // line feed, so a loop can tell the two apart.
        EXPECT_EQ(Stream.ReadLine(strEnd), 0u) << Case.Name;
        EXPECT_TRUE(strEnd.IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FXIOStreamReadLine,
    ::testing::Values(SLineCase{"CrDroppedAnywhere", "a\rb\n", {"ab"}, {4}},
                      SLineCase{"EmptyLine", "\r\nx", {"", "x"}, {2, 1}},
                      SLineCase{"LastLineWithoutLineFeed", "one\ntwo", {"one", "two"}, {4, 3}},
                      SLineCase{"LongLineReadWhole", std::string(3000, 'q') + "\n", {std::string(3000, 'q')}, {3001}},
                      SLineCase{"NulKept", std::string("a\0b\n", 4), {std::string("a\0b", 3)}, {4}},
                      SLineCase{"OnlyCarriageReturns", "a\rb\rc", {"abc"}, {5}}),
    [](const ::testing::TestParamInfo<SLineCase> & a_Info) { return std::string(a_Info.param.Name); });

TEST(FXIOStream, ReadLineLeavesTheStreamAtTheNextLine)
{
    CFXMemoryStream Stream = StreamOf("first\nsecond\n");
    bCString        strLine;
    ASSERT_EQ(Stream.ReadLine(strLine), 6u);
    TSI64 i64Position = 0;
    // The position must be 6, just behind "first\n", and not 13, the end of the data, however much
    // ReadLine fetched at once. Mixing ReadLine with other reads depends on this.
    ASSERT_TRUE(Stream.GetPosition(i64Position));
    EXPECT_EQ(i64Position, 6);
    char cNext = 0;
    EXPECT_EQ(Stream.Read(cNext), 1u);
    EXPECT_EQ(cNext, 's');
}

TEST(FXIOStream, WideReadLine)
{
    std::u16string  Text = u"ab\r\ncd\n\x20AC";
    // The 8 units take 16 bytes, and the 17th comes from the terminator that std::u16string keeps
    // behind its text, so the read stays within the string's storage.
    CFXMemoryStream Stream(Text.data(), static_cast<TSU32>(Text.size() * 2 + 1)); // plus a stray half unit
    bCUnicodeString strLine;
    // Wide results count 16-bit units and not bytes: 'a', 'b', CR and LF give 4.
    EXPECT_EQ(Stream.ReadLine(strLine), 4u);
    EXPECT_EQ(strLine, bCUnicodeString(u"ab"));
    EXPECT_EQ(Stream.ReadLine(strLine), 3u);
    EXPECT_EQ(strLine, bCUnicodeString(u"cd"));
    // The last line has no line feed, and the stray byte behind it is neither counted nor turned
    // into a character. The next call returns 0 although that byte was left over.
    EXPECT_EQ(Stream.ReadLine(strLine), 1u);
    EXPECT_EQ(strLine, bCUnicodeString(u"\x20AC"));
    EXPECT_EQ(Stream.ReadLine(strLine), 0u);
}

TEST(FXMemoryStream, SeeksStayInsideTheData)
{
    CFXMemoryStream Stream = StreamOf("abcd");
    // Moves to 4 - 1 = 3. The three refused seeks that follow, past the end, before the start and
    // with an unknown origin, must leave this position unchanged.
    EXPECT_TRUE(Stream.SetPosition(-1, ERKFileSeek_End));
    EXPECT_FALSE(Stream.SetPosition(1, ERKFileSeek_End));
    EXPECT_FALSE(Stream.SetPosition(-1, ERKFileSeek_Begin));
    EXPECT_FALSE(Stream.SetPosition(0, static_cast<ERKFileSeek>(7)));
    TSI64 i64Position = 0;
    ASSERT_TRUE(Stream.GetPosition(i64Position));
    EXPECT_EQ(i64Position, 3);
    // Writing at 3 replaces 'd' with 'X' and appends 'Y', so the size grows from 4 to 5.
    EXPECT_EQ(Stream.Write("XY", 2), 2u); // overwrites the last byte, then grows
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(Stream.GetData()), Stream.GetSize()), "abcXY");
}
