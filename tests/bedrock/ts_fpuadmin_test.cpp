/*
 * Checks the control word handled by bCFPUAdmin against what the processor reports through
 * fegetexcept and fegetround. The word outlives a single test, so tests that change it first
 * create a KeepWord, and most then restore the default to start from a known value. The unmasked
 * division runs in a child process, because its trap ends the process. The copy tests go through
 * ThrownBy, which turns the fatal error into a catchable throw, collects the report in s_Logged
 * and then resets the error admin. They share that string and the admins' global state.
 */
#include "bedrock/kernel/ts_fpuadmin.h"

#include <cfenv>
#include <csignal>
#include <cstdint>
#include <string>

#include <sys/wait.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_messageadmin.h"
#include "support/ts_panicstate.h"

namespace
{
    constexpr TSU32 c_u32AllMasks = bCFPUAdmin::ms_u32ExceptionMask;

    // Puts the caller's word back after a test that changes it.
    struct KeepWord
    {
        // The word is read when the object is built and written back when the scope ends, also
        // after a failed assertion. It therefore has to be declared before the first change.
        TSU32 m_u32Word = bCFPUAdmin::GetInstance().GetCurrentControlWord();
        ~KeepWord() { bCFPUAdmin::GetInstance().SetControlWord(m_u32Word); }
    };
} // namespace

TEST(FPUAdmin, InstanceInstallsSinglePrecisionWithEverythingMasked)
{
    bCFPUAdmin & Admin   = bCFPUAdmin::GetInstance();
    TSU32 const  u32Word = Admin.GetCurrentControlWord();
    EXPECT_EQ(bCFPUAdmin::ms_u32Precision24, u32Word & bCFPUAdmin::ms_u32PrecisionMask);
    EXPECT_EQ(c_u32AllMasks, u32Word & c_u32AllMasks);
    EXPECT_EQ(0u, u32Word & bCFPUAdmin::ms_u32RoundingMask);
    EXPECT_EQ(0x000A001Fu, Admin.GetDefaultControlWord());
    // fegetexcept is a glibc extension that returns the exceptions that currently trap. Zero
    // confirms that the mask bits reached the processor and are not just stored in the admin.
    EXPECT_EQ(0, fegetexcept());
    EXPECT_EQ(FE_TONEAREST, fegetround());
}

TEST(FPUAdmin, PrecisionSettersChangeOnlyThePrecisionBits)
{
    KeepWord     Keep;
    bCFPUAdmin & Admin = bCFPUAdmin::GetInstance();
    Admin.RestoreDefaultControlWord();
    struct Case
    {
        void (bCFPUAdmin::*m_pfnSet)();
        TSU32 m_u32Precision;
    };
    // The order makes each call a real change: the default is 24-bit, so the word goes from 24 to
    // 64, to 53 and back to 24. With the low setting first, a setter that did nothing would pass.
    Case const arrCases[] = {{&bCFPUAdmin::SetHighPrecision, bCFPUAdmin::ms_u32Precision64},
                             {&bCFPUAdmin::SetMidPrecision, bCFPUAdmin::ms_u32Precision53},
                             {&bCFPUAdmin::SetLowPrecision, bCFPUAdmin::ms_u32Precision24}};
    for (Case const & C : arrCases)
    {
        (Admin.*C.m_pfnSet)();
        TSU32 const u32Word = Admin.GetCurrentControlWord();
        EXPECT_EQ(C.m_u32Precision, u32Word & bCFPUAdmin::ms_u32PrecisionMask);
        EXPECT_EQ(0x000A001Fu & ~bCFPUAdmin::ms_u32PrecisionMask, u32Word & ~bCFPUAdmin::ms_u32PrecisionMask);
    }
    // The loop ends on 24-bit, which is also the default. Going to high precision first gives the
    // restore something to undo.
    Admin.SetHighPrecision();
    Admin.RestoreDefaultControlWord();
    EXPECT_EQ(bCFPUAdmin::ms_u32Precision24, Admin.GetCurrentControlWord() & bCFPUAdmin::ms_u32PrecisionMask);
}

TEST(FPUAdmin, ExceptionEnablesClearAndSetTheirMaskBitOnly)
{
    KeepWord     Keep;
    bCFPUAdmin & Admin = bCFPUAdmin::GetInstance();
    Admin.RestoreDefaultControlWord();
    struct Case
    {
        char const * m_pcName;
        void (bCFPUAdmin::*m_pfnEnable)(TSBool);
        TSU32 m_u32Mask;
        int   m_iFlag; // what the processor then traps; 0 where it has no such switch
    };
    Case const arrCases[] = {
        {"overflow", &bCFPUAdmin::EnableOverflowExceptions, bCFPUAdmin::ms_u32OverflowMask, FE_OVERFLOW},
        {"underflow", &bCFPUAdmin::EnableUnderflowExceptions, bCFPUAdmin::ms_u32UnderflowMask, FE_UNDERFLOW},
        {"zero divide", &bCFPUAdmin::EnableZeroDevideExceptions, bCFPUAdmin::ms_u32ZeroDivMask, FE_DIVBYZERO},
        {"invalid", &bCFPUAdmin::EnableInvalidFloatExceptions, bCFPUAdmin::ms_u32InvalidMask, FE_INVALID},
        {"denormal", &bCFPUAdmin::EnableDenormalFloatExceptions, bCFPUAdmin::ms_u32DenormalMask, 0},
    };
    for (Case const & C : arrCases)
    {
        SCOPED_TRACE(C.m_pcName);
        // The word is read again in each round, and each round masks its exception again. The
        // flags thus do not add up, and fegetexcept can be compared with a single flag.
        TSU32 const u32Before = Admin.GetCurrentControlWord();
        (Admin.*C.m_pfnEnable)(TSTrue);
        TSU32 const u32Enabled = Admin.GetCurrentControlWord();
        // A set bit masks the exception, so enabling clears the bit and disabling sets it. For the
        // denormal case the word changes while fegetexcept stays 0.
        EXPECT_EQ(u32Before & ~C.m_u32Mask, u32Enabled);
        EXPECT_EQ(C.m_iFlag, fegetexcept());
        (Admin.*C.m_pfnEnable)(TSFalse);
        EXPECT_EQ(u32Before, Admin.GetCurrentControlWord());
        EXPECT_EQ(0, fegetexcept());
    }
}

TEST(FPUAdmin, SaveAndRestoreAroundChanges)
{
    KeepWord     Keep;
    bCFPUAdmin & Admin = bCFPUAdmin::GetInstance();
    // Rounding sits in the 0x300 bits: 0x000 is nearest, 0x100 down, 0x200 up and 0x300 chop. With
    // the 0x00030000 bits clear the precision is 64-bit. Both settings differ from the default, so
    // the restore below is visible.
    Admin.SetControlWord(0x0008031F); // chop, 64-bit
    EXPECT_EQ(FE_TOWARDZERO, fegetround());
    Admin.SaveCurrentControlWord();
    EXPECT_EQ(0x0008031Fu, Admin.GetSavedControlWord());
    Admin.RestoreDefaultControlWord();
    EXPECT_EQ(FE_TONEAREST, fegetround());
    Admin.RestoreSavedControlWord();
    EXPECT_EQ(0x0008031Fu, Admin.GetCurrentControlWord());
    Admin.SetControlWord(0x0008011F);
    EXPECT_EQ(FE_DOWNWARD, fegetround());
    Admin.SetControlWord(0x0008021F);
    EXPECT_EQ(FE_UPWARD, fegetround());
}

TEST(FPUAdmin, DescribesTheWordInTheRuntimesNames)
{
    struct Case
    {
        TSU32        m_u32Word;
        char const * m_pcText;
    };
    // The text covers four fields and leaves the exception masks out: 0x00000200 has no mask bit
    // set, yet its line says nothing of it. For 0x0109001F, 0x01000000 gives _DN_FLUSH and
    // 0x00010000 gives _PC_53.
    Case const arrCases[] = {
        {0x000A001F, "_DN_SAVE _IC_PROJECTIVE _RC_NEAR _PC_24"},
        {0x0109001F, "_DN_FLUSH _IC_PROJECTIVE _RC_NEAR _PC_53"},
        {0x0004011F, "_DN_SAVE _IC_AFFINE _RC_DOWN _PC_64"},
        {0x00000200, "_DN_SAVE _IC_PROJECTIVE _RC_UP _PC_64"},
        {0x00000300, "_DN_SAVE _IC_PROJECTIVE _RC_CHOP _PC_64"},
    };
    for (Case const & C : arrCases)
    {
        char acText[96];
        bCFPUAdmin::DescribeControlWord(C.m_u32Word, acText, sizeof(acText));
        EXPECT_STREQ(C.m_pcText, acText);
    }
    bCFPUAdmin::DescribeControlWord(0, nullptr, 10); // no buffer: nothing happens
    // Capturing has to start before the call. PrintStatus is expected to write nothing to either
    // stream.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    bCFPUAdmin::GetInstance().PrintStatus();
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
}

TEST(FPUAdmin, DestroyClearsTheWordsButLeavesTheProcessorAlone)
{
    // A local object is used so that Destroy clears its own saved and default words and not those
    // of the singleton, which other tests rely on.
    bCFPUAdmin  Admin;
    TSU32 const u32Word = Admin.GetCurrentControlWord();
    Admin.Destroy();
    EXPECT_EQ(0u, Admin.GetSavedControlWord());
    EXPECT_EQ(0u, Admin.GetDefaultControlWord());
    EXPECT_EQ(u32Word, Admin.GetCurrentControlWord());
}

// SIGFPE itself, or the sanitizer's report of it (which then exits 1). An
// undefined-behaviour report ends a run with exit code 1 as well: the
// child's error output must hold none.
bool DiedOfFloatingPointTrap(int a_iStatus)
{
    // A child that exits with 0 is rejected, since it got past the division without a trap. The
    // WIF checks come first because WTERMSIG and WEXITSTATUS have meaning only for the matching
    // kind of end.
    return (WIFSIGNALED(a_iStatus) && WTERMSIG(a_iStatus) == SIGFPE) ||
           (WIFEXITED(a_iStatus) && WEXITSTATUS(a_iStatus) != 0);
}

// The unmasked word dies with the child, so no KeepWord is needed. The volatile operands keep the
// compiler from working out the division in advance, and _Exit(0) is reached only if nothing
// trapped.
TEST(FPUAdminDeathTest, UnmaskedZeroDivideRaisesSignal)
{
    // Why unmasking is for debugging only: the next such operation traps.
    EXPECT_EXIT(
        {
            bCFPUAdmin::GetInstance().EnableZeroDevideExceptions(TSTrue);
            volatile double dZero   = 0.0;
            volatile double dOne    = 1.0;
            volatile double dResult = dOne / dZero;
            (void)dResult;
            std::_Exit(0);
        },
        DiedOfFloatingPointTrap, testing::Not(testing::HasSubstr("runtime error:")));
}

namespace
{
    // Nothing clears this between tests, so it grows. The tests search it for their own text
    // instead of comparing the whole.
    std::string s_Logged;

    TSBool LogLine(bEMessageTypes, char const * a_pcText, char const *, std::uintptr_t, char const *, TSI32, TSI32)
    {
        s_Logged += std::string(a_pcText ? a_pcText : "") + "\n";
        return TSTrue;
    }

    // Copies the singleton in silent mode, where the fatal error throws
    // instead of ending the process; gives what was thrown and logs the report.
    template <typename F> std::string ThrownBy(F a_Copy)
    {
        // Silent mode and the callback must both be in place before the copy runs. If nothing is
        // thrown, the result stays empty and the comparison with "SilentMode" fails.
        bCErrorAdmin::GetInstance().SetSilentMode(TSTrue);
        bCMessageAdmin::GetInstance().RegisterCallback(&LogLine, bEMessageCallbackPriority_Normal, 0);
        std::string Thrown;
        try
        {
            a_Copy();
        }
        catch (char const * a_pcThrown)
        {
            Thrown = a_pcThrown;
        }
        bCMessageAdmin::GetInstance().UnregisterCallback(&LogLine);
        bCErrorAdmin::GetInstance().SetSilentMode(TSFalse);
        g_LeavePanicState();
        return Thrown;
    }
} // namespace

// The fatal error leaves the error admin in panic state; ThrownBy gives the
// process a fresh admin afterwards.
TEST(FPUAdmin, CopyConstructionIsAFatalError)
{
    EXPECT_EQ("SilentMode", ThrownBy([] { bCFPUAdmin Copy(bCFPUAdmin::GetInstance()); }));
    EXPECT_NE(std::string::npos,
              s_Logged.find("C: bCFPUAdmin::bCFPUAdmin (): copy constructor called!!! this is evil for singletons!"))
        << s_Logged;
    // File name and line number are part of the report's text, so the test pins them too. They
    // name a place in the report, not in this test.
    EXPECT_NE(std::string::npos, s_Logged.find("Filename:<bedrock/kernel/ts_fpuadmin>, Line:#378")) << s_Logged;
}

TEST(FPUAdmin, AssignmentIsAFatalError)
{
    // Building a second object is allowed; only the assignment inside the lambda is fatal.
    bCFPUAdmin Other;
    EXPECT_EQ("SilentMode", ThrownBy([&] { Other = bCFPUAdmin::GetInstance(); }));
    EXPECT_NE(std::string::npos,
              s_Logged.find("C: bCFPUAdmin: assignment operator called!!! this is evil for singletons!"));
    EXPECT_NE(std::string::npos, s_Logged.find("Filename:<bedrock/kernel/ts_fpuadmin>, Line:#409")) << s_Logged;
}
