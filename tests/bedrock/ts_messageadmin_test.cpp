/*
 * Exercises the process-wide message admin through callbacks that record what they receive. A
 * message passes the filter, goes to stderr as a line if silent log mode is on and its type is an
 * error type, and then reaches the registered callbacks in priority order. The recording functions
 * append to one shared vector, which the fixture clears before a test. The fixture's teardown
 * removes those functions again and resets filter and log mode, because the admin outlives a
 * single test. The static helpers for file names and log output are tested without the fixture, by
 * capturing stdout and stderr.
 */
#include "bedrock/kernel/ts_messageadmin.h"

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_wrappers.h"

namespace
{
    // Holds one callback invocation as owned strings, so the checks can run after OnMessage has
    // returned and do not depend on how long the passed pointers stay valid.
    struct Received
    {
        // The template argument of the Record function that ran, or -1 when UnregisterSelf made
        // the entry.
        int            callback;
        TSI32          type;
        std::string    text;
        std::string    description;
        // Kept apart from the text because a null description is stored as "", which alone could
        // not be told from an empty one.
        bool           hasDescription;
        std::uintptr_t userData;
        std::string    text2;
        TSI32          value1, value2;
    };
    // Filled in the order in which callbacks run, so an index into it is also a position in the
    // dispatch order.
    std::vector<Received> g_Received;

    // Each N yields a separate function with its own address. The admin identifies a callback by
    // that address, so four instances can be registered side by side while their bodies stay the
    // same.
    template <int N>
    TSBool Record(bEMessageTypes a_enuType, char const * a_pcText, char const * a_pcDescription, std::uintptr_t a_uUser,
                  char const * a_pcText2, TSI32 a_iValue1, TSI32 a_iValue2)
    {
        // A null text becomes "(null)" here, which lets a test see whether the admin passed null
        // or an empty string.
        g_Received.push_back({N, a_enuType, a_pcText ? a_pcText : "(null)", a_pcDescription ? a_pcDescription : "",
                              a_pcDescription != nullptr, a_uUser, a_pcText2 ? a_pcText2 : "(null)", a_iValue1,
                              a_iValue2});
        return TSTrue;
    }

    // Redirects message boxes into a vector for the lifetime of the object, so a test neither
    // blocks on a box nor loses its text. The sink holds the address of this object, so it must
    // stay where it was constructed until the destructor puts the previous sink back.
    struct BoxCapture
    {
        std::vector<std::pair<std::string, std::string>> boxes;
        bSMessageBoxSink                                 previous;
        BoxCapture() { previous = g_SetMessageBoxSink({&BoxCapture::Show, this}); }
        ~BoxCapture() { g_SetMessageBoxSink(previous); }
        static TSI32 Show(void * a_pContext, char const * a_pcText, char const * a_pcCaption, TSU32)
        {
            // The context is the this pointer handed over in the constructor; a static function
            // has no other way to reach the instance.
            static_cast<BoxCapture *>(a_pContext)->boxes.emplace_back(a_pcText, a_pcCaption);
            return IDOK;
        }
    };

    // The admin is process-wide: every test leaves it as it found it.
    class MessageAdmin : public testing::Test
    {
    protected:
        bCMessageAdmin & Admin = bCMessageAdmin::GetInstance();
        void             SetUp() override { g_Received.clear(); }
        void             TearDown() override
        {
            // Removes the whole set whatever the test registered. For a function that is not
            // registered UnregisterCallback just returns false, which is ignored here.
            for (bFMessageCallback pfn : {&Record<0>, &Record<1>, &Record<2>, &Record<3>})
                Admin.UnregisterCallback(pfn);
            Admin.SetFilterType(bEMessageFilterTypes_Default);
            Admin.DisableSilentLogMode();
        }
    };
} // namespace

TEST_F(MessageAdmin, FilterDropsTypesAtOrBelowIt)
{
    EXPECT_EQ(bEMessageFilterTypes_Default, Admin.GetFilterType());
    ASSERT_TRUE(Admin.RegisterCallback(&Record<0>, bEMessageCallbackPriority_Low, 0));
    struct Case
    {
        // A type is dispatched when it is strictly greater than the filter: with filter 5, type 5
        // is dropped and type 6 arrives. Filter -1 lets even type 0 through.
        TSI32 filter, type;
        bool  dispatched;
    } const cases[] = {{1, 1, false}, {1, 2, true}, {1, 0, false}, {5, 5, false},
                       {5, 6, true},  {0, 1, true}, {-1, 0, true}};
    for (Case const & c : cases)
    {
        g_Received.clear();
        Admin.SetFilterType(static_cast<bEMessageFilterTypes>(c.filter));
        // OnMessage returns true for a dropped message as well, so its result does not tell
        // whether a callback ran.
        EXPECT_TRUE(Admin.OnMessage(static_cast<bEMessageTypes>(c.type), "text", nullptr, nullptr, 0, 0));
        EXPECT_EQ(c.dispatched ? 1u : 0u, g_Received.size()) << "filter " << c.filter << " type " << c.type;
    }
}

TEST_F(MessageAdmin, CallbacksRunByPriorityThenRegistrationOrderWithAllArguments)
{
    // Registered as Low, Normal, Critical, Low, which must run as 2, 1, 0, 3: Critical first, then
    // Normal, and the two Low ones in the order they were registered.
    ASSERT_TRUE(Admin.RegisterCallback(&Record<0>, bEMessageCallbackPriority_Low, 10));
    ASSERT_TRUE(Admin.RegisterCallback(&Record<1>, bEMessageCallbackPriority_Normal, 11));
    ASSERT_TRUE(Admin.RegisterCallback(&Record<2>, bEMessageCallbackPriority_Critical, 12));
    ASSERT_TRUE(Admin.RegisterCallback(&Record<3>, bEMessageCallbackPriority_Low, 13));
    Admin.OnMessage(static_cast<bEMessageTypes>(3), "text", "desc", "third", 7, -8);
    // An ASSERT, because the lines below index four entries and would read past the vector if
    // fewer had arrived.
    ASSERT_EQ(4u, g_Received.size());
    EXPECT_EQ(2, g_Received[0].callback);
    EXPECT_EQ(1, g_Received[1].callback);
    EXPECT_EQ(0, g_Received[2].callback);
    EXPECT_EQ(3, g_Received[3].callback);
    Received const & r = g_Received[0];
    EXPECT_EQ(3, r.type);
    EXPECT_EQ("text", r.text);
    EXPECT_EQ("desc", r.description);
    // The user value belongs to the registration, not to the message: callback 2 gets its 12 and
    // callback 3 its 13 from the same OnMessage call.
    EXPECT_EQ(12u, r.userData);
    EXPECT_EQ("third", r.text2);
    EXPECT_EQ(7, r.value1);
    EXPECT_EQ(-8, r.value2);
    EXPECT_EQ(13u, g_Received[3].userData);
}

TEST_F(MessageAdmin, NullTextReachesCallbacksAsEmptyText)
{
    ASSERT_TRUE(Admin.RegisterCallback(&Record<0>, bEMessageCallbackPriority_Normal, 0));
    Admin.OnMessage(static_cast<bEMessageTypes>(2), nullptr, nullptr, nullptr, 0, 0);
    ASSERT_EQ(1u, g_Received.size());
    // Record would have stored "(null)" for a null pointer, so "" proves that the admin replaced
    // it. The description is not replaced and arrives as null.
    EXPECT_EQ("", g_Received[0].text);
    EXPECT_FALSE(g_Received[0].hasDescription);
}

TEST_F(MessageAdmin, RegistrationIsUniqueAndUnregisterReportsAbsence)
{
    EXPECT_EQ(-1, Admin.LookupCallback(&Record<0>));
    EXPECT_TRUE(Admin.RegisterCallback(&Record<0>, bEMessageCallbackPriority_Normal, 0));
    EXPECT_FALSE(Admin.RegisterCallback(&Record<0>, bEMessageCallbackPriority_Normal, 0));
    // Uniqueness goes by the function alone; another priority does not make it a new registration.
    EXPECT_FALSE(Admin.RegisterCallback(&Record<0>, bEMessageCallbackPriority_Low, 0));
    EXPECT_TRUE(Admin.RegisterCallback(&Record<1>, bEMessageCallbackPriority_Low, 0));
    // The lookup result is a position in the priority-ordered list, so the Normal callback has a
    // smaller one than the Low callback.
    EXPECT_LT(Admin.LookupCallback(&Record<0>), Admin.LookupCallback(&Record<1>));
    EXPECT_FALSE(Admin.RegisterCallback(nullptr, bEMessageCallbackPriority_Low, 0));
    // The value 3 lies outside the accepted priorities and is refused like a null function.
    EXPECT_FALSE(Admin.RegisterCallback(&Record<2>, static_cast<bEMessageCallbackPriority>(3), 0));

    EXPECT_TRUE(Admin.UnregisterCallback(&Record<0>));
    EXPECT_FALSE(Admin.UnregisterCallback(&Record<0>));
    EXPECT_EQ(-1, Admin.LookupCallback(&Record<0>));
    Admin.OnMessage(static_cast<bEMessageTypes>(2), "x", nullptr, nullptr, 0, 0);
    ASSERT_EQ(1u, g_Received.size());
    EXPECT_EQ(1, g_Received[0].callback);
}

TEST_F(MessageAdmin, SecondCriticalCallbackIsRefusedWithWarningOthersAreTaken)
{
    // Must exist before the second registration, since the refusal shows a message box.
    BoxCapture Boxes;
    ASSERT_TRUE(Admin.RegisterCallback(&Record<0>, bEMessageCallbackPriority_Critical, 0));
    EXPECT_TRUE(Boxes.boxes.empty());
    EXPECT_FALSE(Admin.RegisterCallback(&Record<1>, bEMessageCallbackPriority_Critical, 0));
    ASSERT_EQ(1u, Boxes.boxes.size());
    // The hex escape ends after B4 because 'v' is not a hex digit, so the text holds the single
    // byte 0xB4 and not a UTF-8 sequence.
    EXPECT_EQ("You\xB4ve tried to register a new critical message callback.\nThis is not allowed !",
              Boxes.boxes[0].first);
    EXPECT_EQ("bCMessageAdmin::RegisterCallback", Boxes.boxes[0].second);
    EXPECT_EQ(-1, Admin.LookupCallback(&Record<1>));
    // The limit of one applies to the Critical priority only; a Normal callback is accepted next
    // to it without another box.
    EXPECT_TRUE(Admin.RegisterCallback(&Record<2>, bEMessageCallbackPriority_Normal, 0));
    EXPECT_EQ(1u, Boxes.boxes.size());
}

TEST_F(MessageAdmin, SilentLogWritesErrorLinesUnformattedBeforeCallbacks)
{
    ASSERT_TRUE(Admin.RegisterCallback(&Record<0>, bEMessageCallbackPriority_Normal, 0));
    Admin.EnableSilentLogMode();
    EXPECT_TRUE(bCMessageAdmin::IsInSilentLogMode());
    struct Case
    {
        TSI32        type;
        char const * text;
        // With silent log on, types 4 and 5 are written to stderr with a line end, while 3 and 6
        // only reach the callback. The first text holds %s and %n and must come out literally,
        // which shows that message text is not used as a format.
        std::string  expectedErr;
    } const cases[] = {{5, "fatal 100% %s %n", "fatal 100% %s %n\n"},
                       {4, "fault line", "fault line\n"},
                       {3, "info", ""},
                       {6, "other", ""},
                       {1, "dropped by the filter", ""}};
    for (Case const & c : cases)
    {
        g_Received.clear();
        testing::internal::CaptureStderr();
        Admin.OnMessage(static_cast<bEMessageTypes>(c.type), c.text, nullptr, nullptr, 0, 0);
        EXPECT_EQ(c.expectedErr, testing::internal::GetCapturedStderr()) << c.type;
        // Type 1 is stopped by the default filter, so it reaches neither stderr nor the callback.
        EXPECT_EQ(c.type > 1 ? 1u : 0u, g_Received.size()) << c.type;
    }
    Admin.DisableSilentLogMode();
    testing::internal::CaptureStderr();
    Admin.OnMessage(bEMessageTypes_FatalError, "quiet", nullptr, nullptr, 0, 0);
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
}

namespace
{
    // Removes itself while OnMessage is still walking the callback list, the case in which a plain
    // index would skip the next entry.
    TSBool UnregisterSelf(bEMessageTypes, char const *, char const *, std::uintptr_t, char const *, TSI32, TSI32)
    {
        bCMessageAdmin::GetInstance().UnregisterCallback(&UnregisterSelf);
        g_Received.push_back({-1, 0, "self", "", false, 0, "", 0, 0});
        return TSTrue;
    }

    TSBool SendsNested(bEMessageTypes a_enuType, char const *, char const *, std::uintptr_t, char const *, TSI32, TSI32)
    {
        // Only type 9 triggers the nested message. The nested one has type 8, so the recursion
        // ends after one level.
        if (a_enuType == static_cast<bEMessageTypes>(9))
            bCMessageAdmin::GetInstance().OnMessage(static_cast<bEMessageTypes>(8), "nested", nullptr, nullptr, 0, 0);
        return TSTrue;
    }
} // namespace

TEST_F(MessageAdmin, CallbacksMayUnregisterThemselvesAndSendMessagesOnTheSameThread)
{
    ASSERT_TRUE(Admin.RegisterCallback(&UnregisterSelf, bEMessageCallbackPriority_Normal, 0));
    ASSERT_TRUE(Admin.RegisterCallback(&SendsNested, bEMessageCallbackPriority_Normal, 0));
    ASSERT_TRUE(Admin.RegisterCallback(&Record<0>, bEMessageCallbackPriority_Normal, 0));
    // For type 9 the first callback records "self" and leaves the list, the second sends type 8,
    // which Record stores as "nested", and then Record gets the outer message itself.
    Admin.OnMessage(static_cast<bEMessageTypes>(9), "outer", nullptr, nullptr, 0, 0);
    // The self-removal shifts the list; every remaining callback still ran,
    // and the nested message was dispatched in the middle.
    std::vector<std::string> texts;
    for (Received const & r : g_Received)
        texts.push_back(r.text);
    EXPECT_EQ(std::vector<std::string>({"self", "nested", "outer"}), texts);
    EXPECT_EQ(-1, Admin.LookupCallback(&UnregisterSelf));
    // TearDown removes only the Record functions, so this one would stay registered for later
    // tests. UnregisterSelf is already gone.
    Admin.UnregisterCallback(&SendsNested);
}

TEST(MessageAdminStatic, StripFilename)
{
    struct Case
    {
        char const * path;
        // A backslash takes precedence: if the path has one, the cut is made after the last
        // backslash and later forward slashes stay, as in "kernel/ts_file.cpp". Without a
        // backslash the last forward slash counts.
        char const * expected;
    } const cases[] = {{"C:\\src\\kernel\\ts_file.cpp", "ts_file.cpp"},
                       {"C:\\src\\kernel/ts_file.cpp", "kernel/ts_file.cpp"},
                       {"/usr/src/ts_file.cpp", "ts_file.cpp"},
                       {"ts_file.cpp", "ts_file.cpp"},
                       {"folder/", ""},
                       {"", ""}};
    for (Case const & c : cases)
        EXPECT_STREQ(c.expected, bCMessageAdmin::StripFilename(c.path)) << c.path;
    EXPECT_EQ(nullptr, bCMessageAdmin::StripFilename(nullptr));
    char const * pcPath = "a/b";
    // The result points into the given path, here two characters in, so it lives only as long as
    // that path.
    EXPECT_EQ(pcPath + 2, bCMessageAdmin::StripFilename(pcPath));
}

TEST(MessageAdminStatic, SilentLogFunctionsFormatAndEndTheLine)
{
    testing::internal::CaptureStdout();
    TS_SILENTLOG_OUT("compiled %d of %d: %s", 3, 7, "mesh");
    EXPECT_EQ("compiled 3 of 7: mesh\n", testing::internal::GetCapturedStdout());
    testing::internal::CaptureStderr();
    TS_SILENTLOG_ERR("failed %s", "texture");
    EXPECT_EQ("failed texture\n", testing::internal::GetCapturedStderr());
}

TEST(MessageAdminStatic, SilentLogKeepsLinesLongerThanItsBufferWhole)
{
    std::string const strLong(20000, 'x');
    testing::internal::CaptureStdout();
    TS_SILENTLOG_OUT("<%s>", strLong.c_str());
    EXPECT_EQ("<" + strLong + ">\n", testing::internal::GetCapturedStdout());
}

TEST(MessageAdminStatic, SilentLogLinesOfSeveralThreadsStayWhole)
{
    testing::internal::CaptureStdout();
    std::vector<std::thread> threads;
    // Four threads write 200 lines apiece at the same time; a line torn by another thread would
    // fail the checks on its start and end.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [t]
            {
                for (int i = 0; i < 200; ++i)
                    TS_SILENTLOG_OUT("thread %d line %03d %s", t, i, "payload-payload-payload");
            });
    // The threads must have finished before the capture is taken, or late lines would be missing
    // from it.
    for (std::thread & t : threads)
        t.join();
    std::string const out   = testing::internal::GetCapturedStdout();
    std::size_t       lines = 0, pos = 0;
    while (pos < out.size())
    {
        std::size_t const end = out.find('\n', pos);
        ASSERT_NE(std::string::npos, end);
        std::string const line = out.substr(pos, end - pos);
        EXPECT_EQ(0u, line.rfind("thread ", 0)) << line;
        // The first "payload" must begin exactly 23 characters before the end, the length of the
        // whole trailing text. A line mixed with another one would move it.
        EXPECT_EQ(line.size() - std::strlen("payload-payload-payload"), line.find("payload")) << line;
        ++lines;
        pos = end + 1;
    }
    EXPECT_EQ(800u, lines);
}

TEST(MessageAdminStatic, EmptyDebugOutFormatsNothing)
{
    // A format that would read arguments that are not there must not be
    // formatted at all.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    g_EmptyDebugOutF("%s", "improper use");
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
}

TEST_F(MessageAdmin, ErrorAdminListensFromTheStartAndKeepsHistory)
{
    bCErrorAdmin & Errors = bCErrorAdmin::GetInstance();
    Errors.PrintHistoryEntries(); // empties the ring
    ASSERT_EQ(0, Errors.GetHistoryEntryCount());
    // Only messages that pass the filter become history.
    Admin.OnMessage(static_cast<bEMessageTypes>(1), "filtered", nullptr, nullptr, 0, 0);
    Admin.OnMessage(static_cast<bEMessageTypes>(2), "plain", nullptr, nullptr, 0, 0);
    Admin.OnMessage(static_cast<bEMessageTypes>(3), "with", "desc", nullptr, 0, 0);
    ASSERT_EQ(2, Errors.GetHistoryEntryCount());
    // An entry ends with a blank, and a description is joined to the text with ", Desc:". The type
    // 1 message is absent because the filter drops it before any callback runs.
    EXPECT_STREQ("plain ", Errors.GetHistoryEntry(0));
    EXPECT_STREQ("with, Desc:desc ", Errors.GetHistoryEntry(1));
}
