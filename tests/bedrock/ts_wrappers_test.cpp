/*
 * Runs the wrappers through their public functions and checks results, written buffers and
 * captured output, including null, cut and refused input. Replaceable outputs are redirected by
 * small scope objects that install a static callback with themselves as context and put the
 * earlier one back on destruction. Much of the state touched belongs to the process (sinks,
 * environment variables, time zone, module folder, GUID seed, thread priority), so a test that
 * changes it has to undo the change before later tests run. File and lock tests work in temporary
 * folders that are removed when their owner goes out of scope.
 */
#include "bedrock/kernel/ts_wrappers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/ts_tempfolder.h"

namespace
{
    // Collects message boxes and answers with a chosen button.
    struct MessageBoxCapture
    {
        // Holds copies of the texts, so a box can still be checked after the pointers given to the
        // callback are no longer valid.
        struct Box
        {
            std::string text;
            std::string caption;
            TSU32       style;
        };
        std::vector<Box> boxes;
        // Returned for each box shown while this capture is installed; a test may change it before
        // it calls the wrapper.
        TSI32            answer = IDYES;
        bSMessageBoxSink previous;

        // The sink keeps the address of this object as its context, so the object must stay where
        // it is until the destructor runs. Nested captures have to end in reverse order, because
        // each one puts back what it found.
        MessageBoxCapture() { previous = g_SetMessageBoxSink({&MessageBoxCapture::Show, this}); }
        ~MessageBoxCapture() { g_SetMessageBoxSink(previous); }

        // Static, because the sink takes a plain function pointer; the object comes back through
        // the context. Both texts are turned into std::string, which needs non-null pointers, so
        // the wrapper must replace a null text before it gets here.
        static TSI32 Show(void * a_pContext, char const * a_pcText, char const * a_pcCaption, TSU32 a_u32Style)
        {
            auto * self = static_cast<MessageBoxCapture *>(a_pContext);
            self->boxes.push_back({a_pcText, a_pcCaption, a_u32Style});
            return self->answer;
        }
    };

    // Works like the message box capture, but joins all output into one string with nothing added
    // between calls. A comparison with the whole text therefore also shows missing, extra or
    // altered line ends.
    struct DebugOutputCapture
    {
        std::string       text;
        bSDebugOutputSink previous;

        DebugOutputCapture() { previous = g_SetDebugOutputSink({&DebugOutputCapture::Write, this}); }
        ~DebugOutputCapture() { g_SetDebugOutputSink(previous); }

        static void Write(void * a_pContext, char const * a_pcText)
        {
            static_cast<DebugOutputCapture *>(a_pContext)->text += a_pcText;
        }
    };

    // The attribute lets the compiler check literal formats against the destinations passed. It
    // stands on a separate declaration because GCC does not accept it in this place on a
    // definition.
    TSI32 Scan(char const * a_pcInput, char const * a_pcFormat, ...) __attribute__((format(scanf, 2, 3)));
    TSI32 Scan(char const * a_pcInput, char const * a_pcFormat, ...)
    {
        // Turns the variable arguments into the va_list that g_vsscanf takes. The result is kept
        // in a local so that va_end runs before the return.
        va_list args;
        va_start(args, a_pcFormat);
        TSI32 const iResult = g_vsscanf(a_pcInput, a_pcFormat, args);
        va_end(args);
        return iResult;
    }

    // Scans through a format that is not a literal, the way string classes
    // forward their callers' formats.
    TSI32 ScanDynamic(char const * a_pcInput, std::string const & a_strFormat, int * a_pDest)
    {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        // The compiler cannot count the conversions of a run-time format, so enough pointers are
        // passed for the longest one used here, which has seventeen. They all name the same int:
        // each stored value overwrites the one before, and an untouched int shows that nothing was
        // stored.
        return Scan(a_pcInput, a_strFormat.c_str(), a_pDest, a_pDest, a_pDest, a_pDest, a_pDest, a_pDest, a_pDest,
                    a_pDest, a_pDest, a_pDest, a_pDest, a_pDest, a_pDest, a_pDest, a_pDest, a_pDest, a_pDest);
#pragma GCC diagnostic pop
    }
} // namespace

// ---------------------------------------------------------------------------
// Message boxes
// ---------------------------------------------------------------------------

TEST(MessageBox, CaptureSinkSeesTheBoxAndItsAnswerIsTheResult)
{
    MessageBoxCapture capture;
    // An MB_OK box has no retry button, so this answer can only have come from the sink.
    capture.answer = IDRETRY;
    EXPECT_EQ(IDRETRY,
              g_MessageBox(nullptr, "Fatal error detected, can\xB4t go on", "Fatal error", MB_OK | MB_ICONERROR));
    ASSERT_EQ(1u, capture.boxes.size());
    EXPECT_EQ("Fatal error detected, can\xB4t go on", capture.boxes[0].text);
    EXPECT_EQ("Fatal error", capture.boxes[0].caption);
    EXPECT_EQ(MB_OK | MB_ICONERROR, capture.boxes[0].style);
}

TEST(MessageBox, NullTextsReachTheSinkAsEmpty)
{
    // The callback builds strings from both pointers, so this test depends on the wrapper passing
    // empty texts in place of nulls.
    MessageBoxCapture capture;
    g_MessageBox(nullptr, nullptr, nullptr, MB_OK);
    ASSERT_EQ(1u, capture.boxes.size());
    EXPECT_EQ("", capture.boxes[0].text);
    EXPECT_EQ("", capture.boxes[0].caption);
}

TEST(MessageBox, RemovingTheSinkRestoresTheDefault)
{
    {
        MessageBoxCapture      capture;
        // Setting a sink returns the one it replaces, which is the way to look at the installed
        // one. It is put back below, and the capture then removes itself at the end of the block.
        bSMessageBoxSink const current = g_SetMessageBoxSink({nullptr, nullptr});
        EXPECT_EQ(&MessageBoxCapture::Show, current.m_pfnShow);
        EXPECT_EQ(&capture, current.m_pContext);
        g_SetMessageBoxSink(current);
    }
    // Capturing starts after the block has ended, so the box goes to the default handling, which
    // prints caption, colon, text and a line end to stderr and answers without waiting for anyone.
    testing::internal::CaptureStderr();
    TSI32 const       iAnswer = g_MessageBox(nullptr, "Really quit?", "Question", MB_YESNO | MB_ICONQUESTION);
    std::string const err     = testing::internal::GetCapturedStderr();
    EXPECT_EQ(IDNO, iAnswer);
    EXPECT_EQ("Question: Really quit?\n", err);
}

TEST(MessageBox, DefaultAnswerNeverAgrees)
{
    struct Case
    {
        TSU32 style;
        TSI32 answer;
    };
    // The answer follows the set of buttons alone; icon and topmost bits in the style must not
    // change it. Where a refusing button exists it is chosen: No for both Yes/No forms, Cancel for
    // the forms without No, and Abort for abort/retry/ignore.
    Case const cases[] = {
        {MB_OK, IDOK},
        {MB_OK | MB_ICONERROR | MB_TOPMOST, IDOK},
        {MB_OKCANCEL, IDCANCEL},
        {MB_ABORTRETRYIGNORE, IDABORT},
        {MB_YESNOCANCEL, IDNO},
        {MB_YESNO | MB_ICONQUESTION, IDNO},
        {MB_RETRYCANCEL, IDCANCEL},
        {MB_CANCELTRYCONTINUE, IDCANCEL},
    };
    for (Case const & c : cases)
        EXPECT_EQ(c.answer, g_GetDefaultMessageBoxAnswer(c.style)) << "style " << c.style;
}

// ---------------------------------------------------------------------------
// Debug output
// ---------------------------------------------------------------------------

TEST(DebugOutput, CaptureSinkReceivesTextUnchanged)
{
    DebugOutputCapture capture;
    g_OutputDebugString("first line\n");
    // A null text must add nothing and must not disturb the calls around it.
    g_OutputDebugString(nullptr);
    g_OutputDebugString("second\n");
    EXPECT_EQ("first line\nsecond\n", capture.text);
}

TEST(DebugOutput, TheEmptyOutputReachesNoSink)
{
    DebugOutputCapture capture;
    // Takes a level, a printf-style format and its arguments. The debug-output sink must not hear
    // of it, which would mean nothing if the capture were not working, hence the ordinary output
    // at the end.
    g_EmptyDebugOutput(1, "eCParticle_PS::DoProcessV2 -> Decayed: [%s]", "Sample");
    g_EmptyDebugOutput(5, "%d lines", 7);
    EXPECT_EQ("", capture.text);
    g_OutputDebugString("after\n");
    EXPECT_EQ("after\n", capture.text) << "the capture is live";
}

TEST(DebugOutput, AListenerOnTheEmptyOutputHearsEachFormattedLineWithItsLevel)
{
    DebugOutputCapture                         capture;
    std::vector<std::pair<TSI32, std::string>> arrHeard;
    // A lambda without captures converts to the plain function pointer the listener needs, so the
    // vector has to travel through the context pointer.
    bSEmptyDebugOutputListener const           Listener = {
                  [](void * a_pContext, TSI32 a_iLevel, char const * a_pcText)
                  { static_cast<std::vector<std::pair<TSI32, std::string>> *>(a_pContext)->emplace_back(a_iLevel, a_pcText); },
                  &arrHeard};
    bSEmptyDebugOutputListener const Old = g_SetEmptyDebugOutputListener(Listener);
    EXPECT_EQ(Old.m_pfnHear, nullptr) << "none by default";
    g_EmptyDebugOutput(1, "eCParticle_PS::DoProcessV2 -> Decayed: [%s]", "Sample");
    g_EmptyDebugOutput(5, "%s", "");
    // The formatted line is 5001 characters long, so a formatting buffer of a fixed few kilobytes
    // that cuts the text would show up here.
    std::string const strLong(5000, 'x');
    g_EmptyDebugOutput(2, "%s!", strLong.c_str());
    // The listener points at a local vector, so it must be removed before the test returns. The
    // call that follows shows the removal worked: three lines are recorded, not four.
    g_SetEmptyDebugOutputListener(Old);
    g_EmptyDebugOutput(5, "%d lines", 7); // heard by nobody
    ASSERT_EQ(arrHeard.size(), 3u);
    EXPECT_EQ(arrHeard[0], (std::pair<TSI32, std::string>(1, "eCParticle_PS::DoProcessV2 -> Decayed: [Sample]")));
    EXPECT_EQ(arrHeard[1], (std::pair<TSI32, std::string>(5, "")));
    EXPECT_EQ(arrHeard[2].second, strLong + "!");
    EXPECT_EQ("", capture.text) << "the debug-output sink still sees nothing";
}

TEST(DebugOutput, DefaultDiscardsUnlessTheSwitchIsSet)
{
    struct Case
    {
        char const * value; // null: unset
        char const * expected;
    };
    // Unset, empty and "0" all mean off; "1" and "stderr" both turn the output on.
    Case const cases[] = {
        {nullptr, ""}, {"", ""}, {"0", ""}, {"1", "visible\n"}, {"stderr", "visible\n"},
    };
    for (Case const & c : cases)
    {
        // The variable changes between calls within one process, so the wrapper has to look at its
        // current value for each output and not keep the first one it saw.
        if (c.value)
            setenv("KALDER_DEBUG_OUTPUT", c.value, 1);
        else
            unsetenv("KALDER_DEBUG_OUTPUT");
        testing::internal::CaptureStderr();
        g_OutputDebugString("visible\n");
        EXPECT_EQ(c.expected, testing::internal::GetCapturedStderr()) << (c.value ? c.value : "(unset)");
    }
    // The last case leaves the output switched on, which later tests of this process would
    // inherit.
    unsetenv("KALDER_DEBUG_OUTPUT");
}

// ---------------------------------------------------------------------------
// g_vsscanf
// ---------------------------------------------------------------------------

TEST(Vsscanf, ScansIntoDestinations)
{
    int   a       = 0;
    float f       = 0;
    char  word[8] = {};
    // The result counts the stored values. The width of 7 leaves the eighth byte of the word for
    // the terminator.
    EXPECT_EQ(3, Scan("12 2.5 hello", "%d %f %7s", &a, &f, word));
    EXPECT_EQ(12, a);
    EXPECT_FLOAT_EQ(2.5f, f);
    EXPECT_STREQ("hello", word);
}

TEST(Vsscanf, LiteralPercentAndSkippedFieldsTakeNoDestination)
{
    int a = 0;
    // "%%" matches a percent sign in the input but stores nothing, so only the number counts. In
    // the same way "%*d" below reads the 7 and drops it, and the 8 goes to the first destination.
    EXPECT_EQ(1, Scan("50%", "%d%%", &a));
    EXPECT_EQ(50, a);

    int b = 0;
    EXPECT_EQ(1, Scan("7 8", "%*d %d", &b));
    EXPECT_EQ(8, b);

    // Gives the number of pointers a format will use up, without scanning anything. A lone percent
    // at the end adds none. In the last format the percent inside the brackets belongs to the set,
    // "%%" takes no pointer and "%lld" takes one, so the total is two.
    EXPECT_EQ(1, g_CountScanDestinations("%d%%"));
    EXPECT_EQ(1, g_CountScanDestinations("%*d %d"));
    EXPECT_EQ(1, g_CountScanDestinations("%d%"));
    EXPECT_EQ(2, g_CountScanDestinations("%5[^%]%%%lld"));
}

TEST(Vsscanf, WidthBoundsStringDestinations)
{
    // Filled without a terminator, so a terminator found afterwards was written by the scan. Three
    // characters and the terminator fill the four bytes exactly.
    char word[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(1, Scan("abcdefgh", "%3s", word));
    EXPECT_STREQ("abc", word);
}

TEST(Vsscanf, SixteenDestinationsScanSeventeenRefused)
{
    // Sixteen destinations is the most a scan accepts, so the format is built right at the limit
    // and then extended by one.
    std::string format16;
    for (int i = 0; i < 16; ++i)
        format16 += "%d ";
    int dest = -1;
    // All sixteen conversions write to the same int, so the last one stays: 16. The seventeenth
    // number in the input is simply left unread.
    EXPECT_EQ(16, ScanDynamic("1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17", format16, &dest));
    EXPECT_EQ(16, dest);

    dest = -1;
    EXPECT_EQ(0, ScanDynamic("1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17", format16 + "%d", &dest));
    EXPECT_EQ(-1, dest) << "nothing may be written when the scan is refused";
}

TEST(Vsscanf, UnsafeOrUncheckableFormatsAreRefused)
{
    // Each format has one reason to be refused: a string or set without a width, a wide string, a
    // numbered argument, a string the runtime would allocate, a set that is never closed, or an
    // unknown conversion letter.
    char const * const refused[] = {
        "%s", "%d %ls", "%[a-z]", "%1$d", "%ms", "%d %q", "%5[abc", "%d %y",
    };
    for (char const * pcFormat : refused)
    {
        EXPECT_LT(g_CountScanDestinations(pcFormat), 0) << pcFormat;
        // Several of these formats begin with a valid "%d" that would store 12. The value must
        // stay -7, so the whole format has to be checked before the scan begins.
        int dest = -7;
        EXPECT_EQ(0, ScanDynamic("12 abc", pcFormat, &dest)) << pcFormat;
        EXPECT_EQ(-7, dest) << "nothing may be written: " << pcFormat;
    }
}

TEST(Vsscanf, NullOrPercentFreeFormatsGiveZero)
{
    int a = 5;
    EXPECT_EQ(0, Scan(nullptr, "%d", &a));
    // The text matches, but the format has no conversion, so the count is zero just as it is for a
    // null input or an empty format.
    EXPECT_EQ(0, ScanDynamic("12", "12", &a));
    EXPECT_EQ(5, a);
    std::string const empty;
    EXPECT_EQ(0, ScanDynamic("12", empty, &a));
}

TEST(Vsscanf, InputEndingEarlyGivesTheRuntimeResult)
{
    int a = 0;
    int b = 0;
    // Input that ends after some values gives the number stored so far. Input that ends before the
    // first conversion gives -1, the EOF of the C library, and so differs from the 0 of a refused
    // format.
    EXPECT_EQ(1, Scan("3", "%d %d", &a, &b));
    EXPECT_EQ(-1, Scan("", "%d", &a));
}

// ---------------------------------------------------------------------------
// Math and memory
// ---------------------------------------------------------------------------

TEST(Math, PowByRepeatedSquaring)
{
    struct Case
    {
        TSF32 x;
        TSI32 n;
        TSF32 expected;
    };
    // The expected values are exact in float, which is why they are compared without a tolerance.
    // Zero to the power of zero is 1. INT32_MIN is included because its positive counterpart does
    // not fit in a 32-bit integer, so the exponent cannot simply be negated in that type.
    Case const cases[] = {
        {2.0f, -2, 0.25f}, {-3.0f, 3, -27.0f},        {5.0f, 0, 1.0f},      {0.0f, 0, 1.0f},
        {1.5f, 2, 2.25f},  {2.0f, 31, 2147483648.0f}, {-2.0f, -3, -0.125f}, {1.0f, INT32_MIN, 1.0f},
    };
    for (Case const & c : cases)
        EXPECT_EQ(c.expected, g_pow(c.x, c.n)) << c.x << "^" << c.n;
    EXPECT_EQ(0.0f, g_pow(2.0f, INT32_MIN)) << "1 / 2^2147483648 rounds to 0 in float";
    // A negative power of zero is one divided by zero, which is infinity in floating point.
    EXPECT_TRUE(std::isinf(g_pow(0.0f, -1)));
}

TEST(Math, SinglePrecisionForwards)
{
    EXPECT_EQ(2.5f, g_fabsf(-2.5f));
    // The sign is taken from the sign bit, so negative zero counts as negative although it
    // compares equal to zero.
    EXPECT_EQ(-3.0f, g_fcopysign(3.0f, -0.0f));
    // Rounds towards negative infinity; cutting off the fraction would give -1 instead.
    EXPECT_EQ(-2.0f, g_floorf(-1.5f));
    EXPECT_EQ(3.0f, g_sqrtf(9.0f));
    EXPECT_FLOAT_EQ(1.0f, g_sinf(1.5707963f));
    EXPECT_FLOAT_EQ(-1.0f, g_cosf(3.1415927f));
    EXPECT_FLOAT_EQ(1.5707963f, g_asinf(1.0f));
    EXPECT_FLOAT_EQ(3.1415927f, g_acosf(-1.0f));
    EXPECT_FLOAT_EQ(-0.7853982f, g_atan2f(-1.0f, 1.0f)) << "quadrant from both signs";
    EXPECT_FLOAT_EQ(-2.3561945f, g_atan2f(-1.0f, -1.0f));
    EXPECT_TRUE(std::isnan(g_sqrtf(-1.0f)));
}

TEST(Memory, MemCmpGivesSignOfFirstDifferenceAsUnsigned)
{
    unsigned char const a[] = {1, 2};
    unsigned char const b[] = {1, 3};
    // The C library's memcmp promises only the sign of its result, while this wrapper is held to
    // exactly -1, 0 or 1.
    EXPECT_EQ(-1, g_MemCmp(a, b, 2));
    EXPECT_EQ(1, g_MemCmp(b, a, 2));
    EXPECT_EQ(0, g_MemCmp(a, b, 1));
    EXPECT_EQ(0, g_MemCmp(nullptr, nullptr, 0));
    // As signed characters these would be -128 and 127 and would compare the other way round.
    unsigned char const high[] = {0x80};
    unsigned char const low[]  = {0x7F};
    EXPECT_EQ(1, g_MemCmp(high, low, 1)) << "bytes compare as unsigned";
}

TEST(Memory, FillCopyAndZero)
{
    char buf[8];
    g_MemSet(buf, 'x', 8);
    // The buffer has no terminator, so each string is built with an explicit length of 8.
    EXPECT_EQ(std::string(8, 'x'), std::string(buf, 8));
    g_MemCpy(buf + 2, "abc", 3);
    EXPECT_EQ("xxabcxxx", std::string(buf, 8));
    g_ZeroMemory(buf + 1, 3);
    // The length is needed here because the text contains zero bytes. Bytes 1 to 3 of "xxabcxxx"
    // are cleared, which removes one x, the a and the b, and leaves the c in place.
    EXPECT_EQ(std::string("x\0\0\0cxxx", 8), std::string(buf, 8));
    // A size of zero must be accepted with null pointers by all three functions.
    g_MemCpy(nullptr, nullptr, 0);
    g_ZeroMemory(nullptr, 0);
    g_MemSet(nullptr, 0, 0);
}

// ---------------------------------------------------------------------------
// Dates and GUIDs
// ---------------------------------------------------------------------------

namespace
{
    // Owns a fresh folder and deletes it with everything in it. When the constructor throws, the
    // destructor does not run, so nothing is removed for a folder that was never made.
    struct TempDir
    {
        std::string path;
        TempDir()
        {
            // A folder that cannot be made fails the test here, before any path
            // below it is used.
            std::string const strFolder = g_MakeTempFolder("kalder_wrappers_");
            if (strFolder.empty())
                throw std::runtime_error("no temporary folder could be made");
            path = strFolder;
        }
        ~TempDir() { std::filesystem::remove_all(path); }
    };

    // Cuts each unit down to one char, which is right for the ASCII texts compared here but not
    // for other characters. The pointer must not be null and the text must be terminated.
    std::string Narrow(TSWChar const * a_p)
    {
        std::string s;
        for (; *a_p; ++a_p)
            s += static_cast<char>(*a_p);
        return s;
    }
} // namespace

TEST(FileTime, UnixConversionUsesTheFileTimeEpoch)
{
    EXPECT_EQ(g_u64FileTimeUnixEpoch, g_UnixTimeToFileTime(0, 0));
    // File times count steps of 100 nanoseconds: one second is 10000000 of them, and the 500
    // nanoseconds add 5.
    EXPECT_EQ(g_u64FileTimeUnixEpoch + 10000000ULL + 5, g_UnixTimeToFileTime(1, 500));
    // 1601-01-01 lies 11644473600 seconds before 1970 and is file time zero, the earliest an
    // unsigned count can express. Times before it give zero, and times too late give the largest
    // value.
    EXPECT_EQ(0u, g_UnixTimeToFileTime(-11644473600LL, 0)) << "1601-01-01";
    EXPECT_EQ(0u, g_UnixTimeToFileTime(INT64_MIN, 0)) << "before 1601 clamps";
    EXPECT_EQ(UINT64_MAX, g_UnixTimeToFileTime(INT64_MAX, 0)) << "beyond the range clamps";
    // The way back gives whole seconds and drops the fraction; it does not round up to the next
    // second.
    EXPECT_EQ(1700000000, g_FileTimeToUnixTime(g_UnixTimeToFileTime(1700000000, 999999999)));
    EXPECT_EQ(-11644473600LL, g_FileTimeToUnixTime(0));
}

TEST(FileTime, SystemTimeIsNow)
{
    TSU64       u64Time = 0;
    TSU64 &     ref     = g_GetSystemTime(u64Time);
    std::time_t now     = std::time(nullptr);
    EXPECT_EQ(&u64Time, &ref);
    // The clock is read twice, so the two values may fall into different seconds; a gap of up to
    // two seconds is allowed.
    EXPECT_LE(std::llabs(g_FileTimeToUnixTime(u64Time) - static_cast<TSI64>(now)), 2);
}

TEST(FileTime, DateAndTimeTextsUseFixedForms)
{
    // The texts are in local time, so the zone is fixed first; tzset makes the C library take over
    // the changed variable.
    setenv("TZ", "UTC", 1);
    tzset();
    // 2021-03-04 05:06:07 UTC
    TSU64 const u64Time = g_UnixTimeToFileTime(1614834367, 0);
    char        text[256];
    // The result includes the terminator: ten characters of date make 11, and eight of time make
    // 9.
    EXPECT_EQ(11, g_DateToChar(u64Time, text));
    EXPECT_STREQ("2021-03-04", text);
    EXPECT_EQ(11, g_GetShortDateChar(u64Time, text));
    EXPECT_STREQ("2021-03-04", text);
    EXPECT_EQ(9, g_TimeToChar(u64Time, text));
    EXPECT_STREQ("05:06:07", text);
    TSWChar wide[256];
    EXPECT_EQ(11, g_DateToCharW(u64Time, wide));
    EXPECT_EQ("2021-03-04", Narrow(wide));
    TSWChar date[g_iDateTimeTextUnits], time[g_iDateTimeTextUnits];
    ASSERT_TRUE(g_DateAndTimeToCharW(u64Time, date, time));
    EXPECT_EQ("2021-03-04", Narrow(date));
    EXPECT_EQ("05:06:07", Narrow(time));
    // Both destinations are required; a missing one makes the call fail.
    EXPECT_FALSE(g_DateAndTimeToCharW(u64Time, date, nullptr));
    EXPECT_FALSE(g_DateAndTimeToCharW(u64Time, nullptr, time));

    // An hour west the time and, before 5 o'clock, the date go back.
    setenv("TZ", "EST5", 1);
    // EST5 is five hours behind UTC, so 05:06:07 becomes 00:06:07 and the date just stays the
    // same.
    tzset();
    EXPECT_EQ(11, g_DateToChar(u64Time, text));
    EXPECT_STREQ("2021-03-04", text);
    EXPECT_EQ(9, g_TimeToChar(u64Time, text));
    EXPECT_STREQ("00:06:07", text) << "local time";
    ASSERT_TRUE(g_DateAndTimeToCharW(u64Time, date, time));
    EXPECT_EQ("2021-03-04", Narrow(date));
    EXPECT_EQ("00:06:07", Narrow(time));
    // One hour earlier is 04:06:07 UTC, which is 23:06:07 of the previous day in this zone, so the
    // date has to change along with the time.
    ASSERT_TRUE(g_DateAndTimeToCharW(g_UnixTimeToFileTime(1614834367 - 3600, 0), date, time));
    EXPECT_EQ("2021-03-03", Narrow(date));
    EXPECT_EQ("23:06:07", Narrow(time));
    unsetenv("TZ");
    tzset();
}

TEST(FileTime, DateAndTimeTextsPadEveryFieldOverTheWholeRange)
{
    setenv("TZ", "UTC", 1);
    tzset();
    struct SCase
    {
        TSU64        m_u64Time;
        char const * m_pcDate;
        char const * m_pcTime;
    } const arrCases[] = {
        {0, "1601-01-01", "00:00:00"},
        {g_UnixTimeToFileTime(0, 0), "1970-01-01", "00:00:00"},
        {g_UnixTimeToFileTime(946684799, 0), "1999-12-31", "23:59:59"},
        {g_UnixTimeToFileTime(1000000000, 0), "2001-09-09", "01:46:40"},
        // The last file time lies in a year of five digits.
        {UINT64_MAX, "60056-05-28", "05:36:10"},
    };
    char    text[256];
    TSWChar wide[256];
    for (SCase const & Case : arrCases)
    {
        // The expected count comes from the text because the lengths differ: usually 10 characters
        // and a terminator, but 11 and a terminator for the year of five digits.
        EXPECT_EQ(static_cast<TSI32>(std::strlen(Case.m_pcDate)) + 1, g_DateToChar(Case.m_u64Time, text));
        EXPECT_STREQ(Case.m_pcDate, text);
        EXPECT_EQ(static_cast<TSI32>(std::strlen(Case.m_pcDate)) + 1, g_DateToCharW(Case.m_u64Time, wide));
        EXPECT_EQ(Case.m_pcDate, Narrow(wide));
        EXPECT_EQ(9, g_TimeToChar(Case.m_u64Time, text));
        EXPECT_STREQ(Case.m_pcTime, text);
        // Starts with a visible character, so a buffer the call failed to write would read as "x"
        // and not pass for a result.
        TSWChar date[g_iDateTimeTextUnits] = {u'x'}, time[g_iDateTimeTextUnits] = {u'x'};
        ASSERT_TRUE(g_DateAndTimeToCharW(Case.m_u64Time, date, time));
        EXPECT_EQ(Case.m_pcDate, Narrow(date));
        EXPECT_EQ(Case.m_pcTime, Narrow(time));
    }
    // A sweep of times over four centuries against the C library's print
    // of the same fields.
    for (TSI64 i64Seconds = -11644473600LL; i64Seconds < 13569465600LL; i64Seconds += 86400LL * 37 + 3671)
    {
        // The sweep runs from the start of 1601 to the start of 2400. Each step is 37 days and
        // 3671 seconds, so the time of day moves on by 1:01:11 as well, and hours, minutes and
        // seconds vary along with the date.
        std::time_t const Seconds = static_cast<std::time_t>(i64Seconds);
        std::tm           Time{};
        ASSERT_NE(::gmtime_r(&Seconds, &Time), nullptr);
        char arrDate[64], arrTime[64];
        // The C library counts years from 1900 and months from 0, hence the two additions.
        std::snprintf(arrDate, sizeof(arrDate), "%04d-%02d-%02d", Time.tm_year + 1900, Time.tm_mon + 1, Time.tm_mday);
        std::snprintf(arrTime, sizeof(arrTime), "%02d:%02d:%02d", Time.tm_hour, Time.tm_min, Time.tm_sec);
        TSU64 const u64Time = g_UnixTimeToFileTime(i64Seconds, 0);
        g_DateToChar(u64Time, text);
        // Asserts rather than expects, so a systematic error stops at the first wrong time and
        // does not report thousands of them.
        ASSERT_STREQ(arrDate, text) << i64Seconds;
        g_TimeToChar(u64Time, text);
        ASSERT_STREQ(arrTime, text) << i64Seconds;
        TSWChar date[g_iDateTimeTextUnits], time[g_iDateTimeTextUnits];
        ASSERT_TRUE(g_DateAndTimeToCharW(u64Time, date, time));
        ASSERT_EQ(arrDate, Narrow(date)) << i64Seconds;
        ASSERT_EQ(arrTime, Narrow(time)) << i64Seconds;
    }
    unsetenv("TZ");
    tzset();
}

TEST(FileDate, WritesTheLastWriteTimeInUtc)
{
    TempDir     dir;
    std::string file = dir.path + "/a.txt";
    {
        // The unnamed stream is closed at the end of this statement. The file must be complete
        // before its time is set, since a later write would replace that time with the present
        // one.
        std::ofstream(file) << "x";
    }
    // The first entry is the access time, the second the last-write time that is read back below.
    timespec times[2] = {{1614834367, 0}, {1614834367, 0}};
    ASSERT_EQ(0, utimensat(AT_FDCWD, file.c_str(), times, 0));
    char buf[64] = "garbage";
    // The result here is the number of characters without the terminator: 10 for the date, 3 for
    // the separator and 5 for the time. The date and time functions above do count it.
    EXPECT_EQ(18, g_GetFileDate(file.c_str(), buf, sizeof(buf)));
    EXPECT_STREQ("2021.03.04 - 05:06", buf);

    std::string backslashed      = file;
    // The index just past the folder name is that of the separator, so only this one slash is
    // turned and the path must still lead to the same file.
    backslashed[dir.path.size()] = '\\';
    EXPECT_EQ(18, g_GetFileDate(backslashed.c_str(), buf, sizeof(buf)));

    char small[6];
    // A buffer that is too small still gives the full length of 18, so a caller can tell that the
    // text was cut.
    EXPECT_EQ(18, g_GetFileDate(file.c_str(), small, sizeof(small)));
    EXPECT_STREQ("2021.", small) << "cut and terminated";
}

TEST(FileDate, MissingFileGivesMinusOneAndEmptyBuffer)
{
    TempDir dir;
    char    buf[64] = "garbage";
    EXPECT_EQ(-1, g_GetFileDate((dir.path + "/none.txt").c_str(), buf, sizeof(buf)));
    EXPECT_STREQ("", buf);
    // The buffer is filled again because the call above emptied it; otherwise the second check
    // would pass without any write.
    std::strcpy(buf, "garbage");
    EXPECT_EQ(-1, g_GetFileDate(nullptr, buf, sizeof(buf)));
    EXPECT_STREQ("", buf);
}

TEST(Guid, TextRoundTripAndFormat)
{
    bSGuidData const guid = {0x0123ABCD, 0x4567, 0x89EF, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
    TSWChar          text[40];
    // The text has 32 digits, 4 dashes and 2 braces, so 38 characters and a terminator. The fourth
    // group holds the first two bytes of the array and the last group the other six.
    EXPECT_EQ(39, g_StringFromGUID2(guid, text, 40));
    EXPECT_EQ("{0123ABCD-4567-89EF-0123-456789ABCDEF}", Narrow(text));
    EXPECT_EQ(0, g_StringFromGUID2(guid, text, 38)) << "no room for the terminator";

    bSGuidData parsed{};
    // The digits are accepted in either case, even mixed within one group.
    EXPECT_TRUE(g_IIDFromString(u"{0123abcd-4567-89ef-0123-456789AbCdEf}", parsed));
    EXPECT_TRUE(g_IsEqualGUID(guid, parsed));
}

TEST(Guid, MalformedTextIsRefusedAndLeavesTheGuid)
{
    // Each entry breaks one rule: no braces, no closing brace, text after it, a missing dash, a
    // letter that is no hex digit, a digit too few, a sign in place of a digit, an empty text and
    // a null. The sign matters because the C library's number parsers would accept it.
    TSWChar const * const bad[] = {
        u"0123ABCD-4567-89EF-0123-456789ABCDEF",
        u"{0123ABCD-4567-89EF-0123-456789ABCDEF",
        u"{0123ABCD-4567-89EF-0123-456789ABCDEF} ",
        u"{0123ABCD-4567-89EF-0123456789ABCDEF}",
        u"{0123ABCG-4567-89EF-0123-456789ABCDEF}",
        u"{0123ABCD-4567-89EF-0123-456789ABCDE}",
        u"{+123ABCD-4567-89EF-0123-456789ABCDEF}",
        u"",
        nullptr,
    };
    bSGuidData const keep = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    for (TSWChar const * p : bad)
    {
        // Starts from known non-zero values, so a parser that stored the groups before reaching
        // the bad part would be noticed.
        bSGuidData guid = keep;
        EXPECT_FALSE(g_IIDFromString(p, guid)) << (p ? Narrow(p) : "(null)");
        EXPECT_TRUE(g_IsEqualGUID(keep, guid));
    }
}

TEST(Guid, CreatedGuidsAreRandomVersionFour)
{
    bSGuidData a{};
    bSGuidData b{};
    ASSERT_TRUE(g_CoCreateGuid(a));
    ASSERT_TRUE(g_CoCreateGuid(b));
    EXPECT_FALSE(g_IsEqualGUID(a, b));
    // The top four bits of the third field hold the version, 4. The top two bits of the first
    // array byte hold the variant, binary 10, so that byte lies between 0x80 and 0xBF.
    EXPECT_EQ(0x4000, a.m_u16Data3 & 0xF000);
    EXPECT_EQ(0x80, a.m_arrData4[0] & 0xC0);
    bSGuidData c{};
    // The destination comes first. Flipping one bit of the last byte afterwards shows that the
    // comparison reaches the end of the GUID.
    g_CopyGUID(c, a);
    EXPECT_TRUE(g_IsEqualGUID(a, c));
    c.m_arrData4[7] ^= 1;
    EXPECT_FALSE(g_IsEqualGUID(a, c));
}

// A seed repeats its sequence of GUIDs (each a version 4 GUID, none twice),
// another seed gives others, and going back to the system's randomness
// repeats nothing.
TEST(Guids, ASeedRepeatsItsSequence)
{
    // Seeding starts the sequence from its beginning, so each call returns the first 64 GUIDs of
    // its seed. The check inside is an EXPECT because an ASSERT returns without a value and cannot
    // be used in a function that returns one.
    auto const Sequence = [](TSU64 a_u64Seed)
    {
        g_SeedGuids(a_u64Seed);
        std::vector<bSGuidData> arr(64);
        for (bSGuidData & Guid : arr)
            EXPECT_TRUE(g_CoCreateGuid(Guid));
        return arr;
    };
    std::vector<bSGuidData> const arrFirst = Sequence(1);
    std::vector<bSGuidData> const arrAgain = Sequence(1);
    std::vector<bSGuidData> const arrOther = Sequence(2);
    // The seed holds for the process until this call, so it also keeps later tests from drawing
    // seeded GUIDs.
    g_RandomGuids();
    bSGuidData Random{};
    ASSERT_TRUE(g_CoCreateGuid(Random));
    for (std::size_t i = 0; i < arrFirst.size(); ++i)
    {
        EXPECT_TRUE(g_IsEqualGUID(arrFirst[i], arrAgain[i])) << i;
        EXPECT_EQ(0x4000, arrFirst[i].m_u16Data3 & 0xF000) << i;
        EXPECT_EQ(0x80, arrFirst[i].m_arrData4[0] & 0xC0) << i;
        EXPECT_FALSE(g_IsEqualGUID(arrFirst[i], Random)) << i;
        for (std::size_t j = 0; j < arrOther.size(); ++j)
            EXPECT_FALSE(g_IsEqualGUID(arrFirst[i], arrOther[j])) << i << " and the other seed's " << j;
        // Comparing only with earlier entries covers each pair once and never compares a GUID with
        // itself.
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(g_IsEqualGUID(arrFirst[i], arrFirst[j])) << i << " repeats " << j;
    }
}

// ---------------------------------------------------------------------------
// Modules, process, threads
// ---------------------------------------------------------------------------

TEST(Modules, ProgramFileNameAndFolder)
{
    char        path[4096];
    TSU32 const len = g_GetModuleFileName(nullptr, path, sizeof(path));
    ASSERT_GT(len, 0u);
    // The length leaves out the terminator, so it can be used directly to build the string.
    EXPECT_EQ(std::filesystem::canonical("/proc/self/exe").string(), std::string(path, len));
    char        folder[4096];
    TSU32 const folderLen = g_GetModuleFolder(folder, sizeof(folder));
    EXPECT_EQ(std::filesystem::path(path).parent_path().string(), std::string(folder, folderLen));

    char small[4];
    // Three characters and a terminator fit into the buffer, yet the result is 4. A result equal
    // to the buffer size is therefore the sign of a cut path, since a path that fits gives less.
    EXPECT_EQ(4u, g_GetModuleFileName(nullptr, small, sizeof(small))) << "a cut path reports the buffer size";
    EXPECT_EQ(3u, std::strlen(small));
    EXPECT_EQ(0u, g_GetModuleFileName(nullptr, small, 0));
}

TEST(Modules, NamesMapToLibrariesInTheModuleFolderOnly)
{
    TempDir dir;
    // Any shared library does as a stand-in: copy the heap library under
    // names the loader must find.
    char exeFolder[4096];
    ASSERT_GT(g_GetModuleFolder(exeFolder, sizeof(exeFolder)), 0u);
    std::string const heapPath = std::string(exeFolder) + "/libheap.so";
    ASSERT_TRUE(std::filesystem::exists(heapPath));
    std::filesystem::copy_file(heapPath, dir.path + "/libMixedCase.so");

    // From here on modules are looked up in the temporary folder, which holds just the one copied
    // library.
    g_SetModuleFolder(dir.path.c_str());
    // All of these must lead to libMixedCase.so: letter case is ignored, a folder in front is
    // dropped with either kind of slash, and the ending and the "lib" prefix may be missing.
    char const * const found[] = {
        "MixedCase.dll", "mixedcase.DLL", "C:\\x\\y\\MixedCase.dll", "libMixedCase.so", "/elsewhere/libmixedcase.so",
        "MixedCase"};
    for (char const * name : found)
    {
        void * h = g_LoadModule(name);
        ASSERT_NE(nullptr, h) << name;
        // Finding a function of the copied library shows that the handle belongs to it and not to
        // something else that happened to load.
        EXPECT_NE(nullptr, g_GetProcAddress(h, "hpAlloc")) << name;
        EXPECT_EQ(nullptr, g_GetProcAddress(h, "NoSuchExport"));
        char        file[4096];
        TSU32 const len = g_GetModuleFileName(h, file, sizeof(file));
        // The reported path has the spelling on disk, whatever spelling was asked for.
        EXPECT_EQ(dir.path + "/libMixedCase.so", std::string(file, len));
        EXPECT_TRUE(g_UnloadModule(h));
    }
    // The heap library exists beside the program but not in the folder set above, so "heap.dll"
    // must fail: there is no search elsewhere.
    char const * const missing[] = {"heap.dll", "", nullptr, "..", "Other.dll"};
    for (char const * name : missing)
        EXPECT_EQ(nullptr, g_LoadModule(name)) << (name ? name : "(null)");
    // The temporary folder disappears at the end of the test, so the setting must not outlive it.
    g_SetModuleFolder(nullptr);

    EXPECT_FALSE(g_UnloadModule(nullptr));
    EXPECT_EQ(nullptr, g_GetProcAddress(nullptr, "malloc")) << "a null module never searches every library";
}

TEST(Threads, PriorityIsRecordedPerThreadThroughThePseudoHandle)
{
    // The handle stands for whichever thread uses it, so the other thread below asks for its own
    // and reads its own priority.
    void * const self = g_GetCurrentThread();
    // The priority stays with the thread every later test of the process
    // runs on: the next test finds the one this test found.
    struct SPutBack
    {
        void * m_pThread;
        TSI32  m_iPriority;
        ~SPutBack() { g_SetThreadPriority(m_pThread, m_iPriority); }
    } const PutBack{self, g_GetThreadPriority(self)};
    // Read after the old value has been saved in PutBack, whose destructor restores it even if a
    // check fails.
    EXPECT_EQ(THREAD_PRIORITY_NORMAL, g_GetThreadPriority(self));
    EXPECT_TRUE(g_SetThreadPriority(self, THREAD_PRIORITY_HIGHEST));
    EXPECT_EQ(THREAD_PRIORITY_HIGHEST, g_GetThreadPriority(self));
    // The new thread starts at normal although the one that creates it is at highest, so the
    // priority is not inherited.
    std::thread([] { EXPECT_EQ(THREAD_PRIORITY_NORMAL, g_GetThreadPriority(g_GetCurrentThread())); }).join();
    // 7 is not among the accepted levels and must be refused, as must a null handle. Reading from
    // a null handle gives a special error value.
    EXPECT_FALSE(g_SetThreadPriority(self, 7));
    EXPECT_FALSE(g_SetThreadPriority(nullptr, THREAD_PRIORITY_NORMAL));
    EXPECT_EQ(THREAD_PRIORITY_ERROR_RETURN, g_GetThreadPriority(nullptr));
    EXPECT_EQ(static_cast<TSU32>(getpid()), g_GetCurrentProcessId());
}

TEST(Debugger, NotTracedMeansNoBreak)
{
    // The tests do not run under a debugger: the break must then be a no-op
    // (SIGTRAP would end the process).
    ASSERT_FALSE(g_IsDebuggerPresent());
    g_DebugBreak();
}

// ---------------------------------------------------------------------------
// Named mutexes
// ---------------------------------------------------------------------------

namespace
{
    // Sends the lock files of the named mutexes to a folder of their own, so a test neither meets
    // nor disturbs locks of other programs. The destructor body puts the variable back before the
    // member folder is deleted.
    struct RuntimeDir
    {
        TempDir     dir;
        std::string previous;
        // Tells an unset variable from an empty one, since both leave the saved text empty.
        bool        had;
        RuntimeDir()
        {
            char const * p = std::getenv("XDG_RUNTIME_DIR");
            had            = p != nullptr;
            previous       = p ? p : "";
            setenv("XDG_RUNTIME_DIR", dir.path.c_str(), 1);
        }
        ~RuntimeDir()
        {
            if (had)
                setenv("XDG_RUNTIME_DIR", previous.c_str(), 1);
            else
                unsetenv("XDG_RUNTIME_DIR");
        }
    };
} // namespace

TEST(NamedMutex, SecondCreateOfAHeldNameFailsUntilClosed)
{
    RuntimeDir rt;
    void *     a = g_CreateMutex("Kalder_SingleInstance");
    ASSERT_NE(nullptr, a);
    // A held name is refused even to the process that holds it; there is no second handle to the
    // same mutex.
    EXPECT_EQ(nullptr, g_CreateMutex("Kalder_SingleInstance"));
    void * other = g_CreateMutex("Kalder_Other");
    EXPECT_NE(nullptr, other);
    g_CloseMutex(a);
    void * again = g_CreateMutex("Kalder_SingleInstance");
    EXPECT_NE(nullptr, again);
    g_CloseMutex(again);
    g_CloseMutex(other);
    g_CloseMutex(nullptr);
}

TEST(NamedMutex, NameHeldByAnotherProcessGivesNull)
{
    RuntimeDir rt;
    // One pipe tells the parent that the child has tried to take the mutex, the other keeps the
    // child alive, still holding it, until the parent has made its check.
    int        toParent[2];
    int        toChild[2];
    ASSERT_EQ(0, pipe(toParent));
    ASSERT_EQ(0, pipe(toChild));
    pid_t const child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        void * h  = g_CreateMutex("Global\\Kalder Editor");
        char   ok = h ? '1' : '0';
        (void)!write(toParent[1], &ok, 1);
        (void)!read(toChild[0], &ok, 1);
        // Leaves without running destructors, which in the child would delete the folder the
        // parent is still using. The mutex is deliberately not closed, so that its release comes
        // from the end of the process.
        _exit(0);
    }
    char ok = 0;
    // Blocks until the child has answered, so the check below cannot run too early.
    ASSERT_EQ(1, read(toParent[0], &ok, 1));
    EXPECT_EQ('1', ok);
    EXPECT_EQ(nullptr, g_CreateMutex("Global\\Kalder Editor"));
    (void)!write(toChild[1], "x", 1);
    int status = 0;
    // The child must be gone before the name is tried again, because its lock lasts as long as it
    // does.
    waitpid(child, &status, 0);
    void * h = g_CreateMutex("Global\\Kalder Editor");
    EXPECT_NE(nullptr, h) << "the lock goes with the process that held it";
    g_CloseMutex(h);
    for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]})
        close(fd);
}

TEST(NamedMutex, NamesAreSanitisedAndKeptApart)
{
    RuntimeDir        rt;
    char              path[1024];
    TSU32 const       len = g_GetMutexLockPath("../../etc/x y", path, sizeof(path));
    std::string const p(path, len);
    EXPECT_EQ(0u, p.find(rt.dir.path + "/kalder-mutex-")) << p;
    // The search starts after the slash that ends the folder, so any slash found would have come
    // from the mutex name.
    EXPECT_EQ(std::string::npos, p.find('/', rt.dir.path.size() + 1)) << "no folder in the name: " << p;
    EXPECT_EQ(std::string::npos, p.find(' '));

    // The slash cannot stay in a file name, yet the two names must not end up sharing one lock.
    void * a = g_CreateMutex("a/b");
    void * b = g_CreateMutex("a_b");
    EXPECT_NE(nullptr, a);
    EXPECT_NE(nullptr, b) << "names that sanitise alike are still different mutexes";
    g_CloseMutex(a);
    g_CloseMutex(b);

    // Null and empty names both mean unnamed, and each call gives a mutex of its own.
    void * u1 = g_CreateMutex(nullptr);
    void * u2 = g_CreateMutex("");
    EXPECT_NE(nullptr, u1);
    EXPECT_NE(nullptr, u2) << "unnamed mutexes never collide";
    g_CloseMutex(u1);
    g_CloseMutex(u2);

    std::string const longName(5000, 'n');
    void *            l = g_CreateMutex(longName.c_str());
    EXPECT_NE(nullptr, l) << "a long name is cut, not refused";
    g_CloseMutex(l);
}

TEST(NamedMutex, FallsBackToTheTempFolder)
{
    char const * p   = std::getenv("XDG_RUNTIME_DIR");
    // The text is copied because changing the environment may invalidate the pointer; afterwards
    // the pointer only serves to tell whether the variable was set.
    std::string  old = p ? p : "";
    unsetenv("XDG_RUNTIME_DIR");
    TempDir tmp;
    // With no runtime folder set, the lock path has to begin with this folder.
    setenv("TMPDIR", tmp.path.c_str(), 1);
    char path[1024];
    g_GetMutexLockPath("x", path, sizeof(path));
    EXPECT_EQ(0u, std::string(path).find(tmp.path + "/")) << path;
    unsetenv("TMPDIR");
    if (p)
        setenv("XDG_RUNTIME_DIR", old.c_str(), 1);
}
