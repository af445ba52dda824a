#include "bedrock/kernel/ts_erroradmin.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "bedrock/kernel/ts_basemem.h"
#include "bedrock/kernel/ts_messageadmin.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "platform/heap/ts_heap.h"
#include "support/ts_panicstate.h"
#include "support/ts_scopedenv.h"
#include "support/ts_tempfolder.h"

namespace
{
    struct Line
    {
        TSI32       type;
        std::string text;
        std::string description;
        bool        hasText2;
        TSI32       value1, value2;
    };
    std::vector<Line> g_Lines;

    TSBool RecordLine(bEMessageTypes a_enuType, char const * a_pcText, char const * a_pcDescription, std::uintptr_t,
                      char const * a_pcText2, TSI32 a_iValue1, TSI32 a_iValue2)
    {
        g_Lines.push_back({a_enuType, a_pcText ? a_pcText : "(null)", a_pcDescription ? a_pcDescription : "(null)",
                           a_pcText2 != nullptr, a_iValue1, a_iValue2});
        return TSTrue;
    }

    std::vector<std::string> g_Calls;

    template <int N> TSBool RecordCall(bEErrorType a_enuType, std::uintptr_t a_uUserData)
    {
        g_Calls.push_back(std::to_string(N) + ":" + std::to_string(a_enuType) + ":" + std::to_string(a_uUserData));
        return TSTrue;
    }

    std::vector<std::string> Texts()
    {
        std::vector<std::string> texts;
        for (Line const & l : g_Lines)
            texts.push_back(l.text);
        return texts;
    }

    struct BoxCapture
    {
        std::vector<std::pair<std::string, std::string>> boxes;
        TSI32                                            answer;
        bSMessageBoxSink                                 previous;
        explicit BoxCapture(TSI32 a_iAnswer = IDOK) : answer(a_iAnswer)
        {
            previous = g_SetMessageBoxSink({&BoxCapture::Show, this});
        }
        ~BoxCapture() { g_SetMessageBoxSink(previous); }
        static TSI32 Show(void * a_pContext, char const * a_pcText, char const * a_pcCaption, TSU32)
        {
            BoxCapture * self = static_cast<BoxCapture *>(a_pContext);
            self->boxes.emplace_back(a_pcText, a_pcCaption);
            return self->answer;
        }
    };

    // The dialog library answers from KALDER_DIALOG_ANSWER when no test set
    // a policy.
    struct DialogAnswer
    {
        // The answer as it was before, once the object goes.
        explicit DialogAnswer(char const * a_pcAnswer) { setenv("KALDER_DIALOG_ANSWER", a_pcAnswer, 1); }
        CScopedEnvironment const m_Environment{"KALDER_DIALOG_ANSWER"};
    };

    // A folder standing in for the program's folder, without the dialog
    // library.
    struct NoDialogLibrary
    {
        std::string path;
        NoDialogLibrary() : path(g_MakeTempFolder("kalder_nodialogs_")) { g_SetModuleFolder(path.c_str()); }
        ~NoDialogLibrary()
        {
            g_SetModuleFolder(nullptr);
            std::filesystem::remove_all(path);
        }
    };

    // The admins are process-wide: every test leaves them as it found them.
    class ErrorAdmin : public testing::Test
    {
    protected:
        bCErrorAdmin & Admin = bCErrorAdmin::GetInstance();
        void           SetUp() override
        {
            g_Lines.clear();
            g_Calls.clear();
            ASSERT_TRUE(bCMessageAdmin::GetInstance().RegisterCallback(&RecordLine, bEMessageCallbackPriority_Low, 0));
            Admin.PrintHistoryEntries(); // empties the history
        }
        void TearDown() override
        {
            bCMessageAdmin::GetInstance().UnregisterCallback(&RecordLine);
            for (bFErrorCallback pfn : {&RecordCall<0>, &RecordCall<1>, &RecordCall<2>})
                while (Admin.UnregisterCallback(pfn))
                {
                }
            Admin.SetSilentMode(TSFalse);
            g_LeavePanicState();
        }
    };
} // namespace

// ---------------------------------------------------------------------------
// The report
// ---------------------------------------------------------------------------

TEST_F(ErrorAdmin, ReportLinesGoToTheMessageAdminByKind)
{
    DialogAnswer      Continue("continue");
    std::string const strLongMessage(1010, 'm');
    std::string const strLongFile(1100, 'f');
    struct Case
    {
        bool                     fatal;
        char const *             message;
        char const *             condition;
        char const *             file;
        TSI32                    line;
        std::vector<std::string> expected;
    } const cases[] = {
        {false,
         "Index out of range",
         nullptr,
         "ts_array.cpp",
         12,
         {"engine ERROR:", "", "Module: Index out of range", "Filename:<ts_array.cpp>, Line:#12"}},
        {false,
         "Bad handle",
         "pHandle != 0",
         "a/b.cpp",
         -1,
         {"engine ERROR:", "", "Module: Bad handle --> (pHandle != 0)", "Filename:<a/b.cpp>, Line:#-1"}},
        {false, nullptr, nullptr, nullptr, 3, {"engine ERROR:", "", "Module: "}},
        // Each line is cut at 1,023 characters, inside the condition's
        // frame too; the lowest line number is written whole.
        {false,
         strLongMessage.c_str(),
         "cut",
         "f.cpp",
         INT32_MIN,
         {"engine ERROR:", "", "Module: " + strLongMessage + " --> ", "Filename:<f.cpp>, Line:#-2147483648"}},
        {false,
         "Short",
         nullptr,
         strLongFile.c_str(),
         7,
         {"engine ERROR:", "", "Module: Short", "Filename:<" + strLongFile.substr(0, 1013)}},
        {false, "Zero", nullptr, "z.cpp", 0, {"engine ERROR:", "", "Module: Zero", "Filename:<z.cpp>, Line:#0"}},
        // Last: a fatal error leaves the admin in panic state.
        {true,
         "Heap corrupt",
         "Check()",
         nullptr,
         5,
         {"engine FATAL ERROR:", "", "Module: Heap corrupt --> (Check())"}},
    };
    for (Case const & c : cases)
    {
        g_Lines.clear();
        testing::internal::CaptureStderr();
        Admin.CallError(c.fatal, c.message, c.condition, c.file, c.line);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(c.expected, Texts());
        for (Line const & l : g_Lines)
        {
            EXPECT_EQ(c.fatal ? 5 : 4, l.type);
            EXPECT_EQ(c.fatal ? "(##Fatal error detected !!!)" : "(#Fault error detected)", l.description);
            EXPECT_FALSE(l.hasText2);
            EXPECT_EQ(-1, l.value1);
            EXPECT_EQ(5, l.value2);
        }
        EXPECT_EQ(c.fatal, Admin.IsInPanicState());
    }
}

TEST_F(ErrorAdmin, DialogGetsErrorHistoryAndMemoryLinesAndDefaultFaultContinues)
{
    bCMessageAdmin::GetInstance().OnMessage(static_cast<bEMessageTypes>(2), "earlier line", nullptr, nullptr, 0, 0);
    testing::internal::CaptureStderr();
    Admin.CallFaultError("Something odd", "x.cpp", 7);
    std::string const err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(Admin.IsInPanicState());
    // The headless dialog prints what it collected, by kind.
    EXPECT_NE(std::string::npos, err.find("---- Fault error ----")) << err;
    EXPECT_NE(std::string::npos, err.find("[error] engine ERROR:\n[error] \n[error] Module: Something odd\n"
                                          "[error] Filename:<x.cpp>, Line:#7\n"))
        << err;
    // The history holds the earlier line and the report's own lines.
    EXPECT_NE(std::string::npos, err.find("[history] earlier line \n")) << err;
    EXPECT_NE(std::string::npos, err.find("[history] Module: Something odd, Desc:(#Fault error detected) \n")) << err;
    EXPECT_NE(std::string::npos, err.find("[memory] Memory statistics\n[memory] ----------------------------\n"
                                          "[memory]  \n[memory] ---> memory allocation summary <---\n[memory]  \n"))
        << err;
    EXPECT_NE(std::string::npos, err.find("---- answer: continue ----")) << err;
    // Showing the history empties it.
    EXPECT_EQ(0, Admin.GetHistoryEntryCount());
}

TEST_F(ErrorAdmin, DebugAnswerReturnsToTheCaller)
{
    CScopedEnvironment const Environment{"KALDER_DIALOG_DEBUG"};
    setenv("KALDER_DIALOG_DEBUG", "1", 1);
    DialogAnswer Stop("stop");
    ASSERT_TRUE(Admin.RegisterCallback(&RecordCall<1>, bEErrorPositionHandling_OnTermination, 0));
    testing::internal::CaptureStderr();
    Admin.CallFatalError("Debug me", "f.cpp", 1);
    std::string const err = testing::internal::GetCapturedStderr();
    unsetenv("KALDER_DIALOG_DEBUG");
    EXPECT_NE(std::string::npos, err.find("do not continue, debug")) << err;
    EXPECT_TRUE(g_Calls.empty());
    EXPECT_TRUE(Admin.IsInPanicState());
}

TEST_F(ErrorAdmin, InPanicStateLaterErrorsAreOnlyLogged)
{
    DialogAnswer Continue("continue");
    ASSERT_TRUE(Admin.RegisterCallback(&RecordCall<0>, bEErrorPositionHandling_Before, 0));
    testing::internal::CaptureStderr();
    Admin.CallFatalError("First", nullptr, 0);
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(Admin.IsInPanicState());
    ASSERT_EQ(1u, g_Calls.size());

    g_Lines.clear();
    testing::internal::CaptureStderr();
    Admin.CallFaultError("Second", "s.cpp", 2);
    std::string const err = testing::internal::GetCapturedStderr();
    // No dialog, no callbacks, but the lines reach the log.
    EXPECT_EQ(std::string::npos, err.find("----")) << err;
    EXPECT_EQ(1u, g_Calls.size());
    EXPECT_EQ(std::vector<std::string>({"engine ERROR:", "", "Module: Second", "Filename:<s.cpp>, Line:#2"}), Texts());
    EXPECT_EQ(4, g_Lines[0].type);
    EXPECT_TRUE(Admin.IsInPanicState());
}

TEST_F(ErrorAdmin, ForcePanicStateSilencesDialogs)
{
    EXPECT_FALSE(Admin.IsInPanicState());
    Admin.ForcePanicState();
    testing::internal::CaptureStderr();
    Admin.CallFatalError("Late", nullptr, 0); // would end the process outside panic state
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    EXPECT_EQ(3u, g_Lines.size());
}

TEST_F(ErrorAdmin, SilentModeThrowsAfterTerminationCallbacksForFatalErrors)
{
    Admin.SetSilentMode(TSTrue);
    ASSERT_TRUE(Admin.RegisterCallback(&RecordCall<0>, bEErrorPositionHandling_Before, 1));
    ASSERT_TRUE(Admin.RegisterCallback(&RecordCall<1>, bEErrorPositionHandling_OnTermination, 2));
    ASSERT_TRUE(Admin.RegisterCallback(&RecordCall<2>, bEErrorPositionHandling_OnTermination, 3));
    testing::internal::CaptureStderr();
    bool caught = false;
    try
    {
        Admin.CallFatalError("Tool run failed", "c.cpp", 9);
    }
    catch (char const * pcValue)
    {
        caught = true;
        EXPECT_STREQ("SilentMode", pcValue);
    }
    std::string const err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(caught);
    // No dialog in silent mode; termination callbacks last registered first.
    EXPECT_EQ(std::string::npos, err.find("---- Fatal error")) << err;
    EXPECT_EQ(std::vector<std::string>({"0:1:1", "2:1:3", "1:1:2"}), g_Calls);
}

TEST_F(ErrorAdmin, SilentModeFaultErrorsAreLoggedAndContinue)
{
    Admin.SetSilentMode(TSTrue);
    EXPECT_TRUE(Admin.IsInSilentMode());
    testing::internal::CaptureStderr();
    Admin.CallFaultError("Recoverable", "r.cpp", 4);
    std::string const err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(4u, g_Lines.size());
    EXPECT_EQ(std::string::npos, err.find("----")) << err;
    EXPECT_FALSE(Admin.IsInPanicState());
}

TEST_F(ErrorAdmin, SilentReportEmptiesTheHistoryAndLeavesNothingForTheNextDialog)
{
    Admin.AddHistoryEntry("before the quiet one");
    Admin.SetSilentMode(TSTrue);
    testing::internal::CaptureStderr();
    Admin.CallFaultError("Quiet", "q.cpp", 3);
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    EXPECT_EQ(std::vector<std::string>({"engine ERROR:", "", "Module: Quiet", "Filename:<q.cpp>, Line:#3"}), Texts());
    EXPECT_EQ(0, Admin.GetHistoryEntryCount());

    // The next shown dialog holds its own report and history only.
    Admin.SetSilentMode(TSFalse);
    DialogAnswer Continue("continue");
    testing::internal::CaptureStderr();
    Admin.CallFaultError("Loud", "l.cpp", 5);
    std::string const err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::string::npos, err.find("Quiet")) << err;
    EXPECT_EQ(std::string::npos, err.find("before the quiet one")) << err;
    EXPECT_NE(std::string::npos, err.find("---- Fault error ----\n[error] engine ERROR:\n")) << err;
    EXPECT_NE(std::string::npos, err.find("[history] Module: Loud, Desc:(#Fault error detected) \n")) << err;
    EXPECT_NE(std::string::npos, err.find("[memory] Memory statistics\n")) << err;
}

// A silent report's lines reach the listeners, but not the history that
// is emptied after them; a line after the report enters it again.
TEST_F(ErrorAdmin, SilentReportLinesPassTheHistoryBy)
{
    static std::vector<TSI32> s_Counts;
    s_Counts.clear();
    bFMessageCallback const pfnCount = [](bEMessageTypes, char const *, char const *, std::uintptr_t, char const *,
                                          TSI32, TSI32) -> TSBool
    {
        s_Counts.push_back(bCErrorAdmin::GetInstance().GetHistoryEntryCount());
        return TSTrue;
    };
    ASSERT_TRUE(bCMessageAdmin::GetInstance().RegisterCallback(pfnCount, bEMessageCallbackPriority_Low, 0));
    Admin.AddHistoryEntry("before the quiet one");
    Admin.SetSilentMode(TSTrue);
    Admin.CallFaultError("Quiet", "q.cpp", 3);
    EXPECT_EQ(std::vector<std::string>({"engine ERROR:", "", "Module: Quiet", "Filename:<q.cpp>, Line:#3"}), Texts());
    EXPECT_EQ(std::vector<TSI32>({1, 1, 1, 1}), s_Counts);
    EXPECT_EQ(0, Admin.GetHistoryEntryCount());
    bCMessageAdmin::GetInstance().OnMessage(static_cast<bEMessageTypes>(2), "after", nullptr, nullptr, 0, 0);
    bCMessageAdmin::GetInstance().UnregisterCallback(pfnCount);
    ASSERT_EQ(1, Admin.GetHistoryEntryCount());
    EXPECT_STREQ("after ", Admin.GetHistoryEntry(0));
}

TEST_F(ErrorAdmin, SilentLogModeWritesTheLinesToStandardError)
{
    bCMessageAdmin::GetInstance().EnableSilentLogMode();
    Admin.SetSilentMode(TSTrue);
    testing::internal::CaptureStderr();
    Admin.CallFaultError("50% done", "p.cpp", 8);
    std::string const err = testing::internal::GetCapturedStderr();
    bCMessageAdmin::GetInstance().DisableSilentLogMode();
    EXPECT_EQ("engine ERROR:\n\nModule: 50% done\nFilename:<p.cpp>, Line:#8\n", err);
}

// ---------------------------------------------------------------------------
// Ending the process (each in a child)
// ---------------------------------------------------------------------------

TEST(ErrorAdminDeathTest, FatalErrorEndsTheProcessWithCode100AfterTerminationCallbacks)
{
    EXPECT_EXIT(
        {
            bCErrorAdmin & Admin = bCErrorAdmin::GetInstance();
            Admin.RegisterCallback(
                [](bEErrorType, std::uintptr_t) -> TSBool
                {
                    std::fprintf(stderr, "termination callback ran\n");
                    return TSTrue;
                },
                bEErrorPositionHandling_OnTermination, 0);
            Admin.CallFatalError("Broken invariant", "inv()", "i.cpp", 77);
            std::exit(0);
        },
        testing::ExitedWithCode(100),
        "\\[error\\] Module: Broken invariant --> \\(inv\\(\\)\\)(.|\n)*answer: do not continue(.|\n)*"
        "termination callback ran\n");
}

TEST(ErrorAdminDeathTest, FatalErrorSkipsExitHandlersAndStaticDestructors)
{
    // Exit handlers registered after the admin would run first at exit.
    int aPipe[2];
    ASSERT_EQ(0, pipe(aPipe));
    pid_t const pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
    {
        close(aPipe[0]);
        dup2(aPipe[1], STDERR_FILENO);
        bCErrorAdmin::GetInstance();
        std::atexit([] { std::fprintf(stderr, "exit handler ran\n"); });
        bCErrorAdmin::GetInstance().CallFatalError("End now", nullptr, 0);
        _exit(0);
    }
    close(aPipe[1]);
    std::string err;
    char        acBuffer[4096];
    for (ssize_t n; (n = read(aPipe[0], acBuffer, sizeof(acBuffer))) > 0;)
        err.append(acBuffer, static_cast<std::size_t>(n));
    close(aPipe[0]);
    int status = 0;
    ASSERT_EQ(pid, waitpid(pid, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(100, WEXITSTATUS(status));
    EXPECT_NE(std::string::npos, err.find("Module: End now")) << err;
    EXPECT_EQ(std::string::npos, err.find("exit handler ran")) << err;
}

TEST_F(ErrorAdmin, WithoutDialogLibraryAFaultErrorIsLoggedAndReturns)
{
    BoxCapture      Boxes;
    NoDialogLibrary NoLibrary;
    testing::internal::CaptureStderr();
    Admin.CallFaultError("Lost dialog", "d.cpp", 3);
    std::string const err = testing::internal::GetCapturedStderr();
    // Nobody answered: the library's default answer for a fault is to go on.
    EXPECT_FALSE(Admin.IsInPanicState());
    EXPECT_EQ(std::vector<std::string>({"engine ERROR:", "", "Module: Lost dialog", "Filename:<d.cpp>, Line:#3"}),
              Texts());
    EXPECT_NE(std::string::npos, err.find("engine ERROR:\n\nModule: Lost dialog\nFilename:<d.cpp>, Line:#3\n")) << err;
    ASSERT_EQ(1u, Boxes.boxes.size());
    EXPECT_EQ("Fatal error", Boxes.boxes[0].second);
}

TEST(ErrorAdminDeathTest, WithoutDialogLibraryAFatalErrorStillEndsTheProcess)
{
    // The folder is made here, not in the child: the child ends without
    // running destructors, and the folder would stay behind.
    NoDialogLibrary NoLibrary;
    EXPECT_EXIT(
        {
            BoxCapture Boxes;
            bCErrorAdmin::GetInstance().CallFatalError("Lost dialog", "d.cpp", 3);
            std::exit(0);
        },
        testing::ExitedWithCode(100), "engine FATAL ERROR:\n\nModule: Lost dialog\nFilename:<d.cpp>, Line:#3\n");
}

TEST(ErrorAdminDeathTest, FailedNewReportsAFatalErrorFromTheMemoryAdmin)
{
    bCMemoryAdmin::GetInstance();
    EXPECT_EXIT(
        {
            bCErrorAdmin::GetInstance();
            hpSetFailureHook([](std::size_t, void *) { return 1; }, nullptr);
            TS_new(64, "bCFoo::Create", "bCFoo", "foo.cpp", 12);
            std::exit(0);
        },
        testing::ExitedWithCode(100),
        "\\[error\\] engine FATAL ERROR:\n\\[error\\] \n\\[error\\] Module: Constructor: bCFoo::Create \\(bCFoo\\) -> "
        "couldn.t allocate the specified object using new operator\\. File: foo\\.cpp - #Line: 12 --> "
        "\\(Critical memory error\\)\n\\[error\\] Filename:<bedrock/kernel/ts_basemem>, Line:#2450\n");
}

TEST(ErrorAdminDeathTest, FailedNewStillEndsTheProcessWhenTheFatalErrorIsContinued)
{
    bCMemoryAdmin::GetInstance();
    EXPECT_EXIT(
        {
            setenv("KALDER_DIALOG_ANSWER", "continue", 1);
            bCErrorAdmin::GetInstance();
            hpSetFailureHook([](std::size_t, void *) { return 1; }, nullptr);
            void * p = TS_new(64, "bCFoo::Create", "bCFoo", "foo.cpp", 12);
            std::fprintf(stderr, "returned %p\n", p);
            std::exit(0);
        },
        testing::ExitedWithCode(100), "answer: continue");
}

TEST_F(ErrorAdmin, FailedNewInSilentModeThrows)
{
    Admin.SetSilentMode(TSTrue);
    hpSetFailureHook([](std::size_t, void *) { return 1; }, nullptr);
    bool caught = false;
    try
    {
        TS_new(64, "bCFoo::Create", "bCFoo", "foo.cpp", 12);
    }
    catch (char const * pcValue)
    {
        caught = std::strcmp(pcValue, "SilentMode") == 0;
    }
    hpSetFailureHook(nullptr, nullptr);
    EXPECT_TRUE(caught);
    ASSERT_GE(g_Lines.size(), 4u);
    EXPECT_EQ("Filename:<bedrock/kernel/ts_basemem>, Line:#2450", g_Lines[3].text);
}

// ---------------------------------------------------------------------------
// Nesting
// ---------------------------------------------------------------------------

namespace
{
    TSBool RaisesFromCallback(bEErrorType, std::uintptr_t)
    {
        g_Calls.push_back("before");
        bCErrorAdmin::GetInstance().CallFaultError("From callback", nullptr, 0);
        return TSTrue;
    }

    int g_iListenerErrors = 0;

    TSBool RaisesForEveryLine(bEMessageTypes, char const *, char const *, std::uintptr_t, char const *, TSI32, TSI32)
    {
        ++g_iListenerErrors;
        bCErrorAdmin::GetInstance().CallFaultError("From listener", nullptr, 0);
        return TSTrue;
    }
} // namespace

TEST_F(ErrorAdmin, ErrorFromABeforeCallbackIsReportedWithoutRunningCallbacksAgain)
{
    ASSERT_TRUE(Admin.RegisterCallback(&RaisesFromCallback, bEErrorPositionHandling_Before, 0));
    testing::internal::CaptureStderr();
    Admin.CallFaultError("Outer", nullptr, 0);
    testing::internal::GetCapturedStderr();
    Admin.UnregisterCallback(&RaisesFromCallback);
    EXPECT_EQ(std::vector<std::string>({"before"}), g_Calls);
    std::vector<std::string> const texts = Texts();
    EXPECT_EQ(
        std::vector<std::string>({"engine ERROR:", "", "Module: From callback", "engine ERROR:", "", "Module: Outer"}),
        texts);
}

TEST_F(ErrorAdmin, ListenerThatRaisesForEveryLineDoesNotRecurseWithoutEnd)
{
    ASSERT_TRUE(bCMessageAdmin::GetInstance().RegisterCallback(&RaisesForEveryLine, bEMessageCallbackPriority_Low, 0));
    g_iListenerErrors = 0;
    testing::internal::CaptureStderr();
    Admin.CallFaultError("Outer", nullptr, 0);
    std::string const err = testing::internal::GetCapturedStderr();
    bCMessageAdmin::GetInstance().UnregisterCallback(&RaisesForEveryLine);
    // Three outer lines, each nested report three lines, each of whose
    // third-level reports only goes to standard error.
    EXPECT_EQ(3 + 3 * 3, g_iListenerErrors);
    EXPECT_NE(std::string::npos, err.find("Module: From listener\n")) << err;
    EXPECT_FALSE(Admin.IsInPanicState());
}

// ---------------------------------------------------------------------------
// Callbacks, history and the rest of the state
// ---------------------------------------------------------------------------

TEST_F(ErrorAdmin, CallbackListsAreUniquePerPosition)
{
    EXPECT_TRUE(Admin.RegisterCallback(&RecordCall<0>, bEErrorPositionHandling_Before, 5));
    EXPECT_FALSE(Admin.RegisterCallback(&RecordCall<0>, bEErrorPositionHandling_Before, 6));
    EXPECT_TRUE(Admin.RegisterCallback(&RecordCall<0>, bEErrorPositionHandling_OnTermination, 7));
    EXPECT_TRUE(Admin.RegisterCallback(&RecordCall<1>, bEErrorPositionHandling_Before, 8));
    // An unknown position registers nothing and still says true.
    EXPECT_TRUE(Admin.RegisterCallback(&RecordCall<2>, static_cast<bEErrorPositionHandling>(2), 9));
    EXPECT_EQ(-1, Admin.LookupCallback(bEErrorPositionHandling_Before, &RecordCall<2>));
    EXPECT_EQ(-1, Admin.LookupCallback(bEErrorPositionHandling_OnTermination, &RecordCall<2>));

    EXPECT_EQ(0, Admin.LookupCallback(bEErrorPositionHandling_Before, &RecordCall<0>));
    EXPECT_EQ(1, Admin.LookupCallback(bEErrorPositionHandling_Before, &RecordCall<1>));
    EXPECT_EQ(0, Admin.LookupCallback(bEErrorPositionHandling_OnTermination, &RecordCall<0>));
    EXPECT_EQ(-1, Admin.LookupCallback(static_cast<bEErrorPositionHandling>(2), &RecordCall<0>));

    Admin.ExecuteErrorCallbacks(bEErrorPositionHandling_Before, bEErrorType_Error);
    EXPECT_EQ(std::vector<std::string>({"1:1:8", "0:1:5"}), g_Calls);

    // Unregistering takes the before-list first.
    EXPECT_TRUE(Admin.UnregisterCallback(&RecordCall<0>));
    EXPECT_EQ(-1, Admin.LookupCallback(bEErrorPositionHandling_Before, &RecordCall<0>));
    EXPECT_EQ(0, Admin.LookupCallback(bEErrorPositionHandling_OnTermination, &RecordCall<0>));
    EXPECT_TRUE(Admin.UnregisterCallback(&RecordCall<0>));
    EXPECT_FALSE(Admin.UnregisterCallback(&RecordCall<0>));
}

TEST_F(ErrorAdmin, HistoryKeepsTheLastFiftyEntriesCutTo249Characters)
{
    for (int i = 1; i <= 51; ++i)
        Admin.AddHistoryEntry(("line " + std::to_string(i)).c_str());
    Admin.AddHistoryEntry(nullptr);
    ASSERT_EQ(50, Admin.GetHistoryEntryCount());
    EXPECT_STREQ("line 2", Admin.GetHistoryEntry(0));
    EXPECT_STREQ("line 51", Admin.GetHistoryEntry(49));
    EXPECT_EQ(nullptr, Admin.GetHistoryEntry(50));
    EXPECT_EQ(nullptr, Admin.GetHistoryEntry(-1));

    std::string const strLong(400, 'y');
    Admin.AddHistoryEntry(strLong.c_str());
    EXPECT_EQ(std::string(249, 'y'), Admin.GetHistoryEntry(49));
    EXPECT_STREQ("line 3", Admin.GetHistoryEntry(0));

    Admin.PrintHistoryEntries();
    EXPECT_EQ(0, Admin.GetHistoryEntryCount());
    Admin.AddHistoryEntry("after");
    EXPECT_EQ(1, Admin.GetHistoryEntryCount());
    EXPECT_STREQ("after", Admin.GetHistoryEntry(0));
}

TEST_F(ErrorAdmin, HistoryEntryOfAMessageLineNamesItsDescriptionAndIsCutTo249Characters)
{
    std::string const strLong(300, 'x');
    struct Case
    {
        std::string  text;
        char const * description;
        std::string  expected;
    } const cases[] = {
        {"loaded", "(#Fault error detected)", "loaded, Desc:(#Fault error detected) "},
        {"plain", nullptr, "plain "},
        {"", nullptr, " "},
        {"", "d", ", Desc:d "},
        // Cut inside the description's frame and before the closing space.
        {std::string(245, 'a'), "desc", std::string(245, 'a') + ", De"},
        {std::string(249, 'b'), nullptr, std::string(249, 'b')},
        {std::string(248, 'c'), nullptr, std::string(248, 'c') + " "},
        {strLong, strLong.c_str(), strLong.substr(0, 249)},
    };
    for (Case const & c : cases)
    {
        Admin.PrintHistoryEntries();
        // Through the message admin, as every message line is kept.
        bCMessageAdmin::GetInstance().OnMessage(static_cast<bEMessageTypes>(2), c.text.c_str(), c.description, nullptr,
                                                0, 0);
        ASSERT_EQ(1, Admin.GetHistoryEntryCount()) << c.expected;
        EXPECT_EQ(c.expected, Admin.GetHistoryEntry(0));
        // The rest of the entry is zero, as for an entry of a shorter text.
        char const * pcEntry = Admin.GetHistoryEntry(0);
        for (std::size_t i = c.expected.size(); i < static_cast<std::size_t>(bCErrorAdmin::ms_iHistoryEntrySize); ++i)
            ASSERT_EQ('\0', pcEntry[i]) << i;
    }
    Admin.PrintHistoryEntries();
    Admin.AddHistoryEntry(nullptr, "d");
    EXPECT_EQ(0, Admin.GetHistoryEntryCount());
}

TEST_F(ErrorAdmin, StreamFaultsBecomeFaultErrors)
{
    testing::internal::CaptureStderr();
    g_ReportStreamFault("bCOStream: write refused", "ts_stream", 42);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::vector<std::string>(
                  {"engine ERROR:", "", "Module: bCOStream: write refused", "Filename:<ts_stream>, Line:#42"}),
              Texts());
}

TEST_F(ErrorAdmin, LockCountNeverGoesBelowZero)
{
    EXPECT_FALSE(Admin.IsLocked());
    Admin.UnlockSystem();
    EXPECT_FALSE(Admin.IsLocked());
    Admin.LockSystem();
    Admin.LockSystem();
    Admin.UnlockSystem();
    EXPECT_TRUE(Admin.IsLocked());
    Admin.UnlockSystem();
    EXPECT_FALSE(Admin.IsLocked());
}

TEST_F(ErrorAdmin, CopyingShowsTheWarningsAndCopiesNothing)
{
    BoxCapture Boxes(IDNO);
    Admin.AddHistoryEntry("kept");
    {
        bCErrorAdmin Copy(Admin);
        EXPECT_EQ(0, Copy.GetHistoryEntryCount());
        Copy = Admin;
        EXPECT_EQ(0, Copy.GetHistoryEntryCount());
    }
    ASSERT_EQ(2u, Boxes.boxes.size());
    EXPECT_EQ("Copyconstructor not implemented. This message should never be seen. Follow the rabbit !\n\n"
              "Press YES to enter debugger",
              Boxes.boxes[0].first);
    EXPECT_EQ("Copyoperator not implemented. This message should never be seen. Follow the rabbit !\n\n"
              "Press YES to enter debugger",
              Boxes.boxes[1].first);
    EXPECT_EQ("bCErrorAdmin::bCErrorAdmin(const bCErrorAdmin &)", Boxes.boxes[0].second);
    // The copy going away leaves the real admin listening.
    EXPECT_EQ(1, Admin.GetHistoryEntryCount());
    bCMessageAdmin::GetInstance().OnMessage(static_cast<bEMessageTypes>(2), "still listening", nullptr, nullptr, 0, 0);
    EXPECT_STREQ("still listening ", Admin.GetHistoryEntry(1));
}

TEST(ErrorAdminStatic, TraceFWritesAtMost511CharactersToTheDebugOutput)
{
    static std::vector<std::string> s_Output;
    s_Output.clear(); // a repeated run of the test starts with an empty record
    bSDebugOutputSink const previous =
        g_SetDebugOutputSink({[](void *, char const * a_pcText) { s_Output.emplace_back(a_pcText); }, nullptr});
    bCErrorAdmin::TraceF("value %d of %s", 5, "seven");
    std::string const strLong(600, 'z');
    bCErrorAdmin::TraceF("%s", strLong.c_str());
    g_SetDebugOutputSink(previous);
    ASSERT_EQ(2u, s_Output.size());
    EXPECT_EQ("value 5 of seven", s_Output[0]);
    EXPECT_EQ(std::string(511, 'z'), s_Output[1]);
}
