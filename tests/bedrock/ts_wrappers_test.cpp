#include "bedrock/kernel/ts_wrappers.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace
{
    // Collects message boxes and answers with a chosen button.
    struct MessageBoxCapture
    {
        struct Box
        {
            std::string text;
            std::string caption;
            TSU32       style;
        };
        std::vector<Box> boxes;
        TSI32            answer = IDYES;
        bSMessageBoxSink previous;

        MessageBoxCapture() { previous = g_SetMessageBoxSink({&MessageBoxCapture::Show, this}); }
        ~MessageBoxCapture() { g_SetMessageBoxSink(previous); }

        static TSI32 Show(void * a_pContext, char const * a_pcText, char const * a_pcCaption, TSU32 a_u32Style)
        {
            auto * self = static_cast<MessageBoxCapture *>(a_pContext);
            self->boxes.push_back({a_pcText, a_pcCaption, a_u32Style});
            return self->answer;
        }
    };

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

    TSI32 Scan(char const * a_pcInput, char const * a_pcFormat, ...) __attribute__((format(scanf, 2, 3)));
    TSI32 Scan(char const * a_pcInput, char const * a_pcFormat, ...)
    {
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
    capture.answer = IDRETRY;
    EXPECT_EQ(IDRETRY, g_MessageBox(nullptr, "Fatal error detected, can\xB4t go on", "Fatal error", MB_OK | MB_ICONERROR));
    ASSERT_EQ(1u, capture.boxes.size());
    EXPECT_EQ("Fatal error detected, can\xB4t go on", capture.boxes[0].text);
    EXPECT_EQ("Fatal error", capture.boxes[0].caption);
    EXPECT_EQ(MB_OK | MB_ICONERROR, capture.boxes[0].style);
}

TEST(MessageBox, NullTextsReachTheSinkAsEmpty)
{
    MessageBoxCapture capture;
    g_MessageBox(nullptr, nullptr, nullptr, MB_OK);
    ASSERT_EQ(1u, capture.boxes.size());
    EXPECT_EQ("", capture.boxes[0].text);
    EXPECT_EQ("", capture.boxes[0].caption);
}

TEST(MessageBox, RemovingTheSinkRestoresTheDefault)
{
    {
        MessageBoxCapture capture;
        bSMessageBoxSink const current = g_SetMessageBoxSink({nullptr, nullptr});
        EXPECT_EQ(&MessageBoxCapture::Show, current.m_pfnShow);
        EXPECT_EQ(&capture, current.m_pContext);
        g_SetMessageBoxSink(current);
    }
    testing::internal::CaptureStderr();
    TSI32 const iAnswer = g_MessageBox(nullptr, "Really quit?", "Question", MB_YESNO | MB_ICONQUESTION);
    std::string const err = testing::internal::GetCapturedStderr();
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
    g_OutputDebugString(nullptr);
    g_OutputDebugString("second\n");
    EXPECT_EQ("first line\nsecond\n", capture.text);
}

TEST(DebugOutput, DefaultDiscardsUnlessTheSwitchIsSet)
{
    struct Case
    {
        char const * value; // null: unset
        char const * expected;
    };
    Case const cases[] = {
        {nullptr, ""},
        {"", ""},
        {"0", ""},
        {"1", "visible\n"},
        {"stderr", "visible\n"},
    };
    for (Case const & c : cases)
    {
        if (c.value)
            setenv("KALDER_DEBUG_OUTPUT", c.value, 1);
        else
            unsetenv("KALDER_DEBUG_OUTPUT");
        testing::internal::CaptureStderr();
        g_OutputDebugString("visible\n");
        EXPECT_EQ(c.expected, testing::internal::GetCapturedStderr()) << (c.value ? c.value : "(unset)");
    }
    unsetenv("KALDER_DEBUG_OUTPUT");
}

// ---------------------------------------------------------------------------
// g_vsscanf
// ---------------------------------------------------------------------------

TEST(Vsscanf, ScansIntoDestinations)
{
    int   a = 0;
    float f = 0;
    char  word[8] = {};
    EXPECT_EQ(3, Scan("12 2.5 hello", "%d %f %7s", &a, &f, word));
    EXPECT_EQ(12, a);
    EXPECT_FLOAT_EQ(2.5f, f);
    EXPECT_STREQ("hello", word);
}

TEST(Vsscanf, LiteralPercentAndSkippedFieldsTakeNoDestination)
{
    int a = 0;
    EXPECT_EQ(1, Scan("50%", "%d%%", &a));
    EXPECT_EQ(50, a);

    int b = 0;
    EXPECT_EQ(1, Scan("7 8", "%*d %d", &b));
    EXPECT_EQ(8, b);

    EXPECT_EQ(1, g_CountScanDestinations("%d%%"));
    EXPECT_EQ(1, g_CountScanDestinations("%*d %d"));
    EXPECT_EQ(1, g_CountScanDestinations("%d%"));
    EXPECT_EQ(2, g_CountScanDestinations("%5[^%]%%%lld"));
}

TEST(Vsscanf, WidthBoundsStringDestinations)
{
    char word[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(1, Scan("abcdefgh", "%3s", word));
    EXPECT_STREQ("abc", word);
}

TEST(Vsscanf, SixteenDestinationsScanSeventeenRefused)
{
    std::string format16;
    for (int i = 0; i < 16; ++i)
        format16 += "%d ";
    int dest = -1;
    EXPECT_EQ(16, ScanDynamic("1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17", format16, &dest));
    EXPECT_EQ(16, dest);

    dest = -1;
    EXPECT_EQ(0, ScanDynamic("1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17", format16 + "%d", &dest));
    EXPECT_EQ(-1, dest) << "nothing may be written when the scan is refused";
}

TEST(Vsscanf, UnsafeOrUncheckableFormatsAreRefused)
{
    char const * const refused[] = {
        "%s", "%d %ls", "%[a-z]", "%1$d", "%ms", "%d %q", "%5[abc", "%d %y",
    };
    for (char const * pcFormat : refused)
    {
        EXPECT_LT(g_CountScanDestinations(pcFormat), 0) << pcFormat;
        int dest = -7;
        EXPECT_EQ(0, ScanDynamic("12 abc", pcFormat, &dest)) << pcFormat;
        EXPECT_EQ(-7, dest) << "nothing may be written: " << pcFormat;
    }
}

TEST(Vsscanf, NullOrPercentFreeFormatsGiveZero)
{
    int a = 5;
    EXPECT_EQ(0, Scan(nullptr, "%d", &a));
    EXPECT_EQ(0, ScanDynamic("12", "12", &a));
    EXPECT_EQ(5, a);
    std::string const empty;
    EXPECT_EQ(0, ScanDynamic("12", empty, &a));
}

TEST(Vsscanf, InputEndingEarlyGivesTheRuntimeResult)
{
    int a = 0;
    int b = 0;
    EXPECT_EQ(1, Scan("3", "%d %d", &a, &b));
    EXPECT_EQ(-1, Scan("", "%d", &a));
}
