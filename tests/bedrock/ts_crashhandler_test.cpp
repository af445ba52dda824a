/*
 * Tests crash handling at three levels: the mapping of signals to exception codes and texts, a
 * direct call of HandleCrash in the test process, and real faults in a forked child. Sandbox
 * redirects the environment to a temporary folder, where the tests then look for the dump and the
 * log, and BoxCapture collects message boxes instead of showing them. The error and message admins
 * are single instances shared by the tests, so history and modes have to be reset around their
 * use. The fault code uses x86 assembly and Linux facilities.
 */
#include "bedrock/kernel/ts_crashhandler.h"

#include <cfenv>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_messageadmin.h"
#include "bedrock/kernel/ts_version.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "support/ts_tempfolder.h"

namespace fs = std::filesystem;

namespace
{
    // Private HOME and documents folders; the environment is restored after.
    struct Sandbox
    {
        fs::path    root;
        std::string oldHome, oldDocuments;
        // These flags tell an unset variable from an empty one, so the destructor can remove a
        // variable that was not there before.
        bool        hadHome = false, hadDocuments = false;
        Sandbox()
        {
            // A folder that cannot be made fails the test here, before any path
            // below it is used.
            std::string const strFolder = g_MakeTempFolder("kalder_crash_");
            if (strFolder.empty())
                throw std::runtime_error("no temporary folder could be made");
            // Set only after the check: with an empty root, the paths below would be relative to
            // the working directory, and the destructor would work on them too.
            root = strFolder;
            if (char const * pc = std::getenv("HOME"))
                hadHome = true, oldHome = pc;
            if (char const * pc = std::getenv("XDG_DOCUMENTS_DIR"))
                hadDocuments = true, oldDocuments = pc;
            // The home folder is named but not created, so the handler has to make each level
            // below root itself.
            setenv("HOME", (root / "home").c_str(), 1);
            // The XDG variable takes precedence over HOME, so a value from the user's session
            // would lead the output out of the sandbox.
            unsetenv("XDG_DOCUMENTS_DIR");
        }
        ~Sandbox()
        {
            hadHome ? setenv("HOME", oldHome.c_str(), 1) : unsetenv("HOME");
            hadDocuments ? setenv("XDG_DOCUMENTS_DIR", oldDocuments.c_str(), 1) : unsetenv("XDG_DOCUMENTS_DIR");
            fs::remove_all(root);
        }
        // The files in the folder, by extension.
        static std::vector<fs::path> Files(fs::path const & a_Folder, char const * a_pcExtension)
        {
            std::vector<fs::path> found;
            std::error_code       ec;
            // With an error code, a missing folder gives an empty range instead of an exception.
            // Callers can therefore use an empty list to show that nothing was written.
            for (auto const & entry : fs::directory_iterator(a_Folder, ec))
                if (entry.path().extension() == a_pcExtension)
                    found.push_back(entry.path());
            return found;
        }
    };

    // Returns the bytes unchanged; a file that cannot be opened gives an empty string.
    std::string ReadFile(fs::path const & a_Path)
    {
        std::ifstream      in(a_Path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string ExpectedVersionLine()
    {
        TSI32 a = 0, b = 0, c = 0, d = 0;
        // If the version cannot be read, all four numbers are 0 and the line shows V0.0.0 (Rev.
        // 0). The expectation thus holds whether or not the executable is found.
        if (!GetDLLVersion("kalder.exe", a, b, c, d))
            a = b = c = d = 0;
        return "Kalder.exe V" + std::to_string(a) + "." + std::to_string(b) + "." + std::to_string(c) + " (Rev. " +
               std::to_string(d) + ")\n";
    }

    // The leading newline follows the one that ends the description, so the log has a blank line
    // before the rule.
    std::string const c_strSeparator = "\n===========================================================\n\n";

    struct BoxCapture
    {
        std::vector<std::pair<std::string, std::string>> boxes;
        bSMessageBoxSink                                 previous;
        // The sink keeps a raw pointer to this object, so the object must stay in place and alive
        // while it is registered. The destructor puts the former sink back, which also lets
        // captures nest.
        BoxCapture() { previous = g_SetMessageBoxSink({&BoxCapture::Show, this}); }
        ~BoxCapture() { g_SetMessageBoxSink(previous); }
        static TSI32 Show(void * a_pContext, char const * a_pcText, char const * a_pcCaption, TSU32)
        {
            static_cast<BoxCapture *>(a_pContext)->boxes.emplace_back(a_pcText, a_pcCaption);
            // Answers as if the user had pressed OK, so the caller goes on without waiting.
            return IDOK;
        }
    };

    // Runs the body in a child with the handler installed; returns the wait
    // status and the child's standard error.
    template <typename Body> int RunCrashingChild(Body a_Body, std::string & a_strError)
    {
        int aPipe[2];
        if (pipe(aPipe) != 0)
            return -1;
        pid_t const pid = fork();
        if (pid == 0)
        {
            close(aPipe[0]);
            // From here on, whatever the child writes to standard error reaches the parent through
            // the pipe.
            dup2(aPipe[1], STDERR_FILENO);
            // The child starts with the history of the tests before it in
            // this process; its log is to hold its own line alone.
            bCErrorAdmin::GetInstance().PrintHistoryEntries();
            bCErrorAdmin::GetInstance().AddHistoryEntry("last words");
            // Exit code 3 marks a failed installation. It is a normal exit, so the test that
            // expects a signal reports it with the status.
            if (!g_InstallCrashHandler())
                _exit(3);
            a_Body();
            // Reached only if the body returns. _exit skips the exit handlers and does not flush
            // the stream buffers copied from the parent, which would otherwise print their content
            // twice.
            _exit(0);
        }
        // The parent must drop its own writing end. While it stayed open, read would never report
        // the end of the data and the loop below would hang.
        close(aPipe[1]);
        char buffer[4096];
        // The pipe is drained before waitpid. In the opposite order, a child with more output than
        // the pipe can hold would block in its write while the parent waited for it to end.
        for (ssize_t n; (n = read(aPipe[0], buffer, sizeof(buffer))) > 0;)
            a_strError.append(buffer, static_cast<std::size_t>(n));
        close(aPipe[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        // This is the raw wait status, to be taken apart with WIFSIGNALED, WTERMSIG and the like.
        return status;
    }

    // Keeps the compiler from proving the faults away.
    volatile int   g_iZero = 0;
    volatile float g_fZero = 0.0f;
    // The pointer itself is volatile, not the int it points to, so its null value is loaded at run
    // time and cannot be assumed by the compiler.
    int * volatile g_pNull = nullptr;
    // Results are stored here so that the computations leading to them are not dropped as unused.
    volatile int g_iSink   = 0;

    // A store the sanitizers do not check first.
    void WriteThrough(int * a_pTarget)
    {
        // Stores 1 through the pointer with a plain machine instruction. The memory clobber tells
        // the compiler that memory changes here.
        asm volatile("movl $1, (%0)" : : "r"(a_pTarget) : "memory");
    }

    int Recurse(int a_iDepth)
    {
        // Every call takes at least 1 KiB of stack, so with a stack of 8 MiB fewer than 8192
        // levels fit. The array is volatile so that it is not optimized away.
        volatile char acFrame[1024];
        acFrame[0] = static_cast<char>(a_iDepth);
        if (a_iDepth == -1) // never: the stack runs out first
            return 0;
        // The addition after the call keeps the frame in use. A bare tail call could be turned
        // into a loop, which would never exhaust the stack.
        return Recurse(a_iDepth + 1) + acFrame[0];
    }
} // namespace

TEST(CrashHandler, SignalsMapToExceptionCodes)
{
    // SIGFPE is split up by the signal's code. Of the two SIGSEGV rows, the one with SEGV_ACCERR
    // and the overflow flag gives the stack overflow code, the other the access violation. SIGTERM
    // is no crash and maps to 0.
    struct Case
    {
        int   signal, code;
        bool  overflow;
        TSU32 expected;
    } const cases[] = {
        {SIGSEGV, SEGV_MAPERR, false, 0xC0000005}, {SIGSEGV, SEGV_ACCERR, true, 0xC00000FD},
        {SIGFPE, FPE_INTDIV, false, 0xC0000094},   {SIGFPE, FPE_FLTDIV, false, 0xC000008E},
        {SIGFPE, FPE_INTOVF, false, 0xC0000095},   {SIGFPE, FPE_FLTOVF, false, 0xC0000091},
        {SIGFPE, FPE_FLTUND, false, 0xC0000093},   {SIGFPE, FPE_FLTRES, false, 0xC000008F},
        {SIGFPE, FPE_FLTINV, false, 0xC0000090},   {SIGILL, ILL_ILLOPC, false, 0xC000001D},
        {SIGBUS, BUS_ADRERR, false, 0xC0000006},   {SIGTRAP, TRAP_BRKPT, false, 0x80000003},
        {SIGABRT, SI_TKILL, false, 0x40000015},    {SIGTERM, 0, false, 0},
    };
    for (Case const & c : cases)
        EXPECT_EQ(c.expected, g_GetExceptionCode(c.signal, c.code, c.overflow)) << c.signal << "/" << c.code;
}

TEST(CrashHandler, ExceptionDescriptions)
{
    // The last three rows take the fallback text. 0x40000015 is the code that SIGABRT maps to, so
    // an abort is logged as an unknown exception; the child test relies on that. 0xC00000FE lies
    // one above the stack overflow code and checks that neighbours are not matched.
    struct Case
    {
        TSU32        code;
        char const * text;
    } const cases[] = {
        {0xC0000005,
         "The thread attempts to read from or write to a virtual address for which it does not have access."},
        {0xC00000FD, "The thread uses up its stack."},
        {0x80000003, "A breakpoint is encountered."},
        {0xC0000094, "The thread attempts to divide an integer value by an integer divisor of 0 (zero)."},
        {0x80000002, "The thread attempts to read or write data that is misaligned on hardware that does not provide "
                     "alignment. For example, 16-bit values must be aligned on 2-byte boundaries, 32-bit values on "
                     "4-byte boundaries, and so on."},
        {0x40000015, "Unknown Exception"},
        {0, "Unknown Exception"},
        {0xC00000FE, "Unknown Exception"},
    };
    for (Case const & c : cases)
        EXPECT_STREQ(c.text, g_GetExceptionDescription(c.code)) << std::hex << c.code;
}

TEST(CrashHandler, HandleCrashWritesDumpAndLogCreatingEveryFolderLevel)
{
    Sandbox        Box;
    BoxCapture     Boxes;
    bCErrorAdmin & Admin = bCErrorAdmin::GetInstance();
    // Empties the history left behind by earlier tests; the log is compared as a whole below, so a
    // leftover line would break it.
    Admin.PrintHistoryEntries();
    Admin.AddHistoryEntry("first line");
    Admin.AddHistoryEntry("second line");

    // No exception information is passed, as no signal was raised. The dump has to cope with that
    // and says "none".
    EXPECT_EQ(1, Admin.HandleCrash(0xC0000005, nullptr));

    fs::path const folder = Box.root / "home" / "Documents" / "Kalder" / "Dumps";
    auto const     dumps  = Sandbox::Files(folder, ".dmp");
    auto const     logs   = Sandbox::Files(folder, ".log");
    ASSERT_EQ(1u, dumps.size());
    ASSERT_EQ(1u, logs.size());
    // Dump and log of one crash share their name up to the extension, which is how they are
    // matched.
    EXPECT_EQ(dumps[0].stem(), logs[0].stem());
    char acHost[256] = {};
    // One byte is held back so that the zero-filled buffer stays terminated even if the name is
    // cut.
    gethostname(acHost, sizeof(acHost) - 1);
    std::string const host = std::string(acHost).substr(0, 60);
    // The file name is the first 60 characters of the host name, then date and time as 8 and 6
    // digits. Characters with a meaning in regular expressions are escaped first, so the dot in
    // "my.host" matches only a dot.
    EXPECT_TRUE(std::regex_match(
        dumps[0].stem().string(),
        std::regex(std::regex_replace(host, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") + "-20[0-9]{6}-[0-9]{6}")))
        << dumps[0];

    // The log is compared in full: version line, description, separator, then the history from
    // oldest to newest, one entry per line.
    EXPECT_EQ(
        ExpectedVersionLine() +
            "The thread attempts to read from or write to a virtual address for which it does not have access.\n" +
            c_strSeparator + "first line\nsecond line\n",
        ReadFile(logs[0]));
    // The ring is read, not emptied.
    EXPECT_EQ(2, Admin.GetHistoryEntryCount());

    // The dump holds addresses that change from run to run, so only fixed pieces are searched for.
    // "[stack]" is the label Linux gives the stack in a process's memory map.
    std::string const dump = ReadFile(dumps[0]);
    EXPECT_NE(std::string::npos, dump.find("Exception code: 0xC0000005\n")) << dump;
    EXPECT_NE(std::string::npos, dump.find("Exception information: none\n")) << dump;
    EXPECT_NE(std::string::npos, dump.find("Backtrace:\n")) << dump;
    EXPECT_NE(std::string::npos, dump.find("Memory map:\n")) << dump;
    EXPECT_NE(std::string::npos, dump.find("[stack]")) << dump;

    ASSERT_EQ(1u, Boxes.boxes.size());
    EXPECT_EQ("Terminating program now.\nDump and log have been written to " + folder.string() + ".",
              Boxes.boxes[0].first);
    EXPECT_EQ("Exception occured", Boxes.boxes[0].second);
}

TEST(CrashHandler, DocumentsFolderComesFromXdgFirstAndSilentLogTakesTheMessage)
{
    Sandbox Box;
    // Set after the Sandbox has saved the old value, so its destructor undoes this too. Neither of
    // the two levels exists yet.
    setenv("XDG_DOCUMENTS_DIR", (Box.root / "docs" / "deeper").c_str(), 1);
    BoxCapture     Boxes;
    bCErrorAdmin & Admin = bCErrorAdmin::GetInstance();
    Admin.PrintHistoryEntries();
    bCMessageAdmin::GetInstance().EnableSilentLogMode();
    // Capturing starts before the crash call, because in silent mode the message goes to standard
    // error and not to a box.
    testing::internal::CaptureStderr();
    EXPECT_EQ(1, Admin.HandleCrash(0x12345678, nullptr));
    std::string const err = testing::internal::GetCapturedStderr();
    // Switched off before the first ASSERT. A failed ASSERT leaves the function at once, and the
    // mode would then stay on for later tests.
    bCMessageAdmin::GetInstance().DisableSilentLogMode();

    fs::path const folder = Box.root / "docs" / "deeper" / "Kalder" / "Dumps";
    auto const     logs   = Sandbox::Files(folder, ".log");
    ASSERT_EQ(1u, logs.size());
    // The code is not a known one, hence the fallback text. The history was emptied above, so
    // nothing follows the separator.
    EXPECT_EQ(ExpectedVersionLine() + "Unknown Exception\n" + c_strSeparator, ReadFile(logs[0]));
    EXPECT_TRUE(Boxes.boxes.empty());
    EXPECT_EQ("Terminating program now.\nDump and log have been written to " + folder.string() + ".\n", err);
}

TEST(CrashHandler, UnwritableFolderGivesUpWithOneLineAndNoBox)
{
    Sandbox Box;
    // A file where a folder must be.
    std::ofstream(Box.root / "blocker") << "x";
    // The path leads through a regular file, so creating the folder fails even for root, whom
    // missing write permission would not stop.
    setenv("XDG_DOCUMENTS_DIR", (Box.root / "blocker" / "docs").c_str(), 1);
    BoxCapture Boxes;
    testing::internal::CaptureStderr();
    // The return value is the same as after a successful dump, so it does not tell a caller
    // whether files were written.
    EXPECT_EQ(1, bCErrorAdmin::GetInstance().HandleCrash(0xC0000005, nullptr));
    std::string const err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Boxes.boxes.empty());
    EXPECT_EQ(1, std::count(err.begin(), err.end(), '\n')) << err;
    EXPECT_NE(std::string::npos, err.find("Cannot create the crash dump")) << err;
}

TEST(CrashHandler, LogTextsAreCutAt256Characters)
{
    Sandbox        Box;
    BoxCapture     Boxes;
    bCErrorAdmin & Admin = bCErrorAdmin::GetInstance();
    Admin.PrintHistoryEntries();
    Admin.AddHistoryEntry(std::string(300, 'h').c_str());
    Admin.HandleCrash(0xC0000006, nullptr);
    auto const logs = Sandbox::Files(Box.root / "home" / "Documents" / "Kalder" / "Dumps", ".log");
    ASSERT_EQ(1u, logs.size());
    std::string const log = ReadFile(logs[0]);
    // Of the 300 characters, 249 reach the log. The separator in front and the newline behind fix
    // both ends of the run, so a shorter or longer one is not found.
    EXPECT_NE(std::string::npos, log.find(c_strSeparator + std::string(249, 'h') + "\n")) << log;
    // Removes the long entry, which would otherwise show up in the history of later tests.
    Admin.PrintHistoryEntries();
}

// ---------------------------------------------------------------------------
// Real faults in a child process
// ---------------------------------------------------------------------------

TEST(CrashHandlerChild, FaultLeavesDumpAndLogAndEndsByTheSignal)
{
    // The bodies are lambdas without captures, so they convert to plain function pointers. They
    // run only in the child. The dump line for the null write also pins the fault address and the
    // signal code 1, which is SEGV_MAPERR.
    struct Case
    {
        char const * name;
        void (*body)();
        int          signal;
        char const * description;
        char const * dumpLine;
    } const cases[] = {
        {"null write", [] { WriteThrough(g_pNull); }, SIGSEGV,
         "The thread attempts to read from or write to a virtual address for which it does not have access.",
         "Signal: 11 (SIGSEGV), code 1\nFault address: 0x0000000000000000\n"},
        {"integer divide",
         []
         {
             // The division itself, out of reach of the sanitizer's check.
             int iQuotient = 7;
             int iDivisor  = g_iZero;
             // idivl divides the 64-bit value in edx:eax, so cltd first extends the sign of eax
             // into edx. That is why edx is listed as overwritten.
             asm volatile("cltd\n\tidivl %1" : "+a"(iQuotient) : "r"(iDivisor) : "edx");
             g_iSink = iQuotient;
         },
         SIGFPE, "The thread attempts to divide an integer value by an integer divisor of 0 (zero).", "(SIGFPE)"},
        {"float divide",
         []
         {
             // Floating point exceptions are masked by default, and 1.0f / 0.0f would quietly give
             // infinity. Unmasking this one makes the division raise SIGFPE. The setting ends with
             // the child.
             feenableexcept(FE_DIVBYZERO);
             g_iSink = static_cast<int>(1.0f / g_fZero);
         },
         SIGFPE, "The thread attempts to divide a floating point value by a floating point divisor of 0 (zero).",
         "(SIGFPE)"},
        {"abort", [] { std::abort(); }, SIGABRT, "Unknown Exception", "(SIGABRT)"},
        {"stack overflow", [] { g_iSink = Recurse(0); }, SIGSEGV, "The thread uses up its stack.", "(SIGSEGV)"},
    };
    for (Case const & c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new sandbox for each case keeps the count of dumps and logs at one. It must exist
        // before the fork, since the child takes over the environment from the parent.
        Sandbox     Box;
        std::string err;
        int const   status = RunCrashingChild(c.body, err);
        // After writing its files the handler must let the process die by the original signal. A
        // normal exit would hide the crash from the parent, and code 3 would mean that the handler
        // was not installed.
        ASSERT_TRUE(WIFSIGNALED(status)) << status << "\n" << err;
        EXPECT_EQ(c.signal, WTERMSIG(status));

        fs::path const folder = Box.root / "home" / "Documents" / "Kalder" / "Dumps";
        auto const     dumps  = Sandbox::Files(folder, ".dmp");
        auto const     logs   = Sandbox::Files(folder, ".log");
        ASSERT_EQ(1u, dumps.size()) << err;
        ASSERT_EQ(1u, logs.size()) << err;
        // "last words" was added in the child before the fault, so its presence shows that the
        // history survives up to the crash.
        EXPECT_EQ(ExpectedVersionLine() + c.description + "\n" + c_strSeparator + "last words\n", ReadFile(logs[0]));

        std::string const dump = ReadFile(dumps[0]);
        EXPECT_NE(std::string::npos, dump.find(c.dumpLine)) << dump;
        // With a real signal the register values are available, so the instruction and stack
        // pointers must be listed.
        EXPECT_NE(std::string::npos, dump.find("  RIP = 0x")) << dump;
        EXPECT_NE(std::string::npos, dump.find("  RSP = 0x")) << dump;
        EXPECT_NE(std::string::npos, dump.find("Backtrace:\n")) << dump;
        EXPECT_NE(std::string::npos, dump.find("bedrock_tests")) << dump; // frames and the map name the program
        EXPECT_NE(std::string::npos, dump.find("Memory map:\n")) << dump;
        // The child has no message box sink of its own, and the closing message arrives on
        // standard error.
        EXPECT_NE(std::string::npos,
                  err.find("Terminating program now.\nDump and log have been written to " + folder.string() + ".\n"))
            << err;
    }
}

TEST(CrashHandlerChild, UninstallRestoresThePreviousAction)
{
    Sandbox     Box;
    std::string err;
    int const   status = RunCrashingChild(
        []
        {
            // The child had the handler installed before this body began, so this undoes a working
            // installation and then faults.
            g_UninstallCrashHandler();
            WriteThrough(g_pNull);
        },
        err);
    // The previous action (the default, or a sanitizer's report of the
    // fault) ends the child; only the dump folder shows whose handler ran.
    // An undefined-behaviour report on the way would end it too.
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(err.find("runtime error:"), std::string::npos) << err;
    EXPECT_TRUE(Sandbox::Files(Box.root / "home" / "Documents" / "Kalder" / "Dumps", ".dmp").empty());
}
