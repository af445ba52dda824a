/*
 * Pins down how bCDateTime keeps a 64-bit count of 100-nanosecond ticks and where it rounds that
 * count. A value built from a tagUI_FILETIME is cut to a two-second step, one built from a plain
 * count is kept whole, and the comparisons look at steps while the arithmetic works on the full
 * count. The later tests send the same count through the clock, the local-time texts and a memory
 * stream. The display test changes the process's time zone, so it has to put it back for whatever
 * runs next.
 */
#include "bedrock/kernel/ts_datetime.h"

#include <cstdlib>
#include <ctime>
#include <vector>

#include <gtest/gtest.h>

#include "bedrock/kernel/ts_file.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "support/ts_scopedenv.h"

namespace
{
    typedef std::vector<TSU8> bytes;

    // Splits the count by cutting it to its low 32 bits and shifting the high 32 bits down, the
    // reverse of the conversion that WordPairHoldsLowWordFirst checks.
    tagUI_FILETIME FileTime(TSU64 a_u64Count)
    {
        return tagUI_FILETIME{static_cast<TSU32>(a_u64Count), static_cast<TSU32>(a_u64Count >> 32)};
    }

    // 2024-02-29 13:45:06 UTC as a file time.
    TSU64 const s_u64LeapDay = g_UnixTimeToFileTime(1709214306, 0);
} // namespace

TEST(DateTimeTest, FileTimeIsCutToTwoSecondStepsButACountIsKept)
{
    struct Case
    {
        TSU64 u64Given;
        TSU64 u64FromFileTime;
    };
    // A step is 20000000 ticks, two seconds. 29999999 holds one whole step, so the file time gives
    // 20000000. For the largest count the remainder 9551615 is taken off, which shows that the cut
    // itself does not overflow.
    Case const arrCases[] = {
        {0, 0},
        {19999999, 0},
        {20000000, 20000000},
        {29999999, 20000000},
        {39999999, 20000000},
        {40000000, 40000000},
        {0xFFFFFFFFFFFFFFFFULL, 0xFFFFFFFFFFFFFFFFULL - 0xFFFFFFFFFFFFFFFFULL % 20000000},
    };
    for (Case const & C : arrCases)
    {
        EXPECT_EQ(bCDateTime(FileTime(C.u64Given)).GetDateTime(), C.u64FromFileTime) << C.u64Given;
        bCDateTime Assigned;
        Assigned = FileTime(C.u64Given);
        EXPECT_EQ(Assigned.GetDateTime(), C.u64FromFileTime) << C.u64Given;
        EXPECT_EQ(bCDateTime(C.u64Given).GetDateTime(), C.u64Given);
    }
}

TEST(DateTimeTest, WordPairHoldsLowWordFirst)
{
    // Each hex digit pair differs, so swapped words or bytes would show up in the two checks.
    bCDateTime     Time(0x0123456789ABCDEFULL);
    tagUI_FILETIME Pair = Time;
    EXPECT_EQ(Pair.m_u32LowDateTime, 0x89ABCDEFu);
    EXPECT_EQ(Pair.m_u32HighDateTime, 0x01234567u);
}

TEST(DateTimeTest, ComparisonsLookAtWholeTwoSecondSteps)
{
    struct Case
    {
        TSU64 u64Left;
        TSU64 u64Right;
        TSI32 iOrder; // -1 less, 0 equal, 1 greater
    };
    // 20000000 and 39999999 both lie in step 1 and compare equal although their counts differ.
    // 39999999 and 40000000 are one tick apart but lie in steps 1 and 2, so they compare as less.
    Case const arrCases[] = {
        {20000000, 39999999, 0},
        {39999999, 40000000, -1},
        {40000000, 39999999, 1},
        {0, 19999999, 0},
        {0, 20000000, -1},
        // Unsigned: the largest count is the latest time.
        {0xFFFFFFFFFFFFFFFFULL, 0, 1},
    };
    for (Case const & C : arrCases)
    {
        bCDateTime Left(C.u64Left);
        bCDateTime Right(C.u64Right);
        EXPECT_EQ(Left == Right, C.iOrder == 0) << C.u64Left << " " << C.u64Right;
        EXPECT_EQ(Left != Right, C.iOrder != 0) << C.u64Left << " " << C.u64Right;
        EXPECT_EQ(Left < Right, C.iOrder < 0) << C.u64Left << " " << C.u64Right;
        EXPECT_EQ(Left <= Right, C.iOrder <= 0) << C.u64Left << " " << C.u64Right;
        EXPECT_EQ(Left > Right, C.iOrder > 0) << C.u64Left << " " << C.u64Right;
        EXPECT_EQ(Left >= Right, C.iOrder >= 0) << C.u64Left << " " << C.u64Right;
    }
}

TEST(DateTimeTest, ArithmeticWrapsModulo64Bits)
{
    bCDateTime Zero;
    bCDateTime One(1);
    EXPECT_EQ((Zero - One).GetDateTime(), 0xFFFFFFFFFFFFFFFFULL);
    EXPECT_EQ((bCDateTime(0xFFFFFFFFFFFFFFFFULL) + bCDateTime(2)).GetDateTime(), 1u);

    bCDateTime Time(100);
    Time += bCDateTime(50);
    EXPECT_EQ(Time.GetDateTime(), 150u);
    // 150 - 200 is -50, which wraps to 2^64 - 50, written here as the largest count less 49.
    // Adding 50 then comes back to exactly 0, and taking 1 off wraps to the largest count again.
    Time -= bCDateTime(200);
    EXPECT_EQ(Time.GetDateTime(), 0xFFFFFFFFFFFFFFFFULL - 49);
    Time.Add(bCDateTime(50));
    EXPECT_EQ(Time.GetDateTime(), 0u);
    Time.Sub(bCDateTime(1));
    TSU64 u64Out = 0;
    Time.GetDateTime(u64Out);
    EXPECT_EQ(u64Out, 0xFFFFFFFFFFFFFFFFULL);

    bCDateTime Copy;
    Time.CopyTo(Copy);
    EXPECT_EQ(Copy.GetDateTime(), Time.GetDateTime());
    // AccessDateTime hands out a writable reference, so the assignment changes Copy itself and
    // CopyFrom then picks up the 7.
    Copy.AccessDateTime() = 7;
    bCDateTime Other;
    Other.CopyFrom(Copy);
    EXPECT_EQ(Other.GetDateTime(), 7u);
}

TEST(DateTimeTest, UpdateReadsTheCurrentUtcTime)
{
    bCDateTime Now;
    Now.Update();
    // The clock is read after Update, so the two values may differ a little. The check subtracts
    // the smaller from the larger because an unsigned difference the other way round would wrap to
    // a huge number.
    TSU64 const u64Expected = g_UnixTimeToFileTime(static_cast<TSI64>(std::time(nullptr)), 0);
    // Within a minute of the clock read here: the value is a UTC file time,
    // not Unix seconds or local time.
    EXPECT_LT(Now.GetDateTime() > u64Expected ? Now.GetDateTime() - u64Expected : u64Expected - Now.GetDateTime(),
              60ULL * 10000000ULL);
}

TEST(DateTimeTest, DisplayTextsUseTheFixedFormsInLocalTime)
{
    // The process's time zone again at the end, however the test ends: the
    // variable as it was, then read anew.
    struct SReadZone
    {
        // ReadZone is declared before Environment and so is destroyed after it: the variable is
        // back in place when tzset reads it.
        ~SReadZone() { tzset(); }
    } const ReadZone;
    CScopedEnvironment const Environment{"TZ"};
    setenv("TZ", "UTC", 1);
    tzset();
    bCDateTime Time(s_u64LeapDay);
    // The old text shows that the getter replaces the string and does not append to it.
    bCString   strText("old");
    Time.GetDateString(strText);
    EXPECT_STREQ(strText.GetText(), "2024-02-29");
    Time.GetShortDateString(strText);
    EXPECT_STREQ(strText.GetText(), "2024-02-29");
    Time.GetTimeString(strText);
    EXPECT_STREQ(strText.GetText(), "13:45:06");
    bCUnicodeString strWide;
    Time.GetDateStringW(strWide);
    EXPECT_TRUE(strWide == bCUnicodeString(u"2024-02-29"));

    // Local time: 14 hours west, the date is the day before.
    setenv("TZ", "XST14", 1);
    // Without this call the C library may go on using the zone it read before. In a POSIX zone
    // text a positive offset lies west of UTC, so 13:45:06 less 14 hours is 23:45:06 on the 28th.
    tzset();
    Time.GetDateString(strText);
    EXPECT_STREQ(strText.GetText(), "2024-02-28");
    Time.GetTimeString(strText);
    EXPECT_STREQ(strText.GetText(), "23:45:06");
}

TEST(DateTimeTest, StreamFormIsTheCountLowBytesFirst)
{
    bCMemoryStream Stream;
    EXPECT_EQ(Stream.Write(bCDateTime(0x0102030405060708ULL)), 8u);
    Stream << bCDateTime(FileTime(29999999));
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    bytes Written(16);
    Stream.Read(Written.data(), 16);
    // The second value was cut from 29999999 to 20000000, which is 0x01312D00, hence 00 2D 31 01
    // and four zero bytes.
    bytes const Expected = {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01,
                            0x00, 0x2D, 0x31, 0x01, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(Written, Expected);

    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    bCDateTime First;
    // Starts at a value other than the expected one, so the check proves that the operator stored
    // something.
    bCDateTime Second(5);
    EXPECT_EQ(Stream.Read(First), 8u);
    Stream >> Second;
    EXPECT_FALSE(Stream.IsFailed());
    EXPECT_EQ(First.GetDateTime(), 0x0102030405060708ULL);
    EXPECT_EQ(Second.GetDateTime(), 20000000u);
}

TEST(DateTimeTest, ShortStreamFails)
{
    bCMemoryStream Stream;
    TSU8 const     arrBytes[3] = {0xAA, 0xBB, 0xCC};
    Stream.Write(arrBytes, 3);
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    // Every byte starts as 0x11, so the five bytes the stream could not supply can be told from
    // the three it did.
    bCDateTime Time(0x1111111111111111ULL);
    EXPECT_EQ(Stream.Read(Time), 3u);
    EXPECT_TRUE(Stream.IsFailed());
    // The bytes that arrived, over the old ones: a number's short-read rule.
    EXPECT_EQ(Time.GetDateTime(), 0x1111111111CCBBAAULL);
}

TEST(DateTimeTest, BaseFileSystemGivesEveryFileTheTimeZero)
{
    bCFileSystem FileSystem;
    // A path that normally exists and an empty name give the same 0, so the answer does not depend
    // on the file.
    EXPECT_EQ(FileSystem.GetFileTime(bCString("/etc/passwd")).GetDateTime(), 0u);
    EXPECT_EQ(FileSystem.GetFileTime(bCString()).GetDateTime(), 0u);
}
