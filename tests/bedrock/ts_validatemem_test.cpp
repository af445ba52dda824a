/*
 * Runs the memory validator over deliberately damaged blocks and checks its flags and the outcome,
 * which is either a plain true result or a fatal error. The damage is one byte written directly
 * before or after the user bytes of a block. The process instance and the silent mode are shared
 * state, so a change to either reaches whatever runs later in the same process.
 */
#include "bedrock/kernel/ts_validatemem.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "bedrock/kernel/ts_basemem.h"
#include "bedrock/kernel/ts_erroradmin.h"

TEST(ValidateMemory, FlagsOfTheConstructorsAndTheProcessInstance)
{
    struct Case
    {
        char const *     m_pcName;
        bCValidateMemory m_Validate;
        bool             m_arrFlags[4];
    };
    Case const arrCases[] = {
        {"default", bCValidateMemory(), {true, false, true, true}},
        {"explicit", bCValidateMemory(TSFalse, TSTrue, TSFalse, TSFalse), {false, true, false, false}},
        {"process", bCValidateMemory::GetInstance(), {true, true, true, true}},
    };
    for (Case const & C : arrCases)
    {
        SCOPED_TRACE(C.m_pcName);
        EXPECT_EQ(C.m_arrFlags[0], C.m_Validate.GetBreakOnError());
        EXPECT_EQ(C.m_arrFlags[1], C.m_Validate.GetTraceOnError());
        EXPECT_EQ(C.m_arrFlags[2], C.m_Validate.GetWarningMessageOnError());
        EXPECT_EQ(C.m_arrFlags[3], C.m_Validate.GetFatalErrorOnError());
    }
}

TEST(ValidateMemory, SettersAndInvalidate)
{
    bCValidateMemory V(TSFalse, TSTrue, TSFalse, TSFalse);
    V.SetBreakOnError(TSTrue);
    V.SetTraceOnError(TSFalse);
    V.SetWarningMessageOnError(TSTrue);
    V.SetFatalErrorOnError(TSTrue);
    EXPECT_TRUE(V.GetBreakOnError());
    EXPECT_FALSE(V.GetTraceOnError());
    EXPECT_TRUE(V.GetWarningMessageOnError());
    EXPECT_TRUE(V.GetFatalErrorOnError());
    V.SetTraceOnError(TSTrue);
    V.SetBreakOnError(TSFalse);
    // Both flags were just set to the opposite of what is expected below, so the checks pass only
    // if Invalidate restores the defaults.
    V.Invalidate();
    EXPECT_TRUE(V.GetBreakOnError());
    EXPECT_FALSE(V.GetTraceOnError());
}

TEST(ValidateMemory, TheUntrackedProcessAdminHasNothingToValidate)
{
    void * p = bCMemoryAdmin::GetInstance().Malloc(8);
    EXPECT_FALSE(bCValidateMemory::GetInstance().Validate());
    bCMemoryAdmin::GetInstance().Free(p);
}

TEST(ValidateMemory, WithoutTheFatalFlagDamageIsOnlyCounted)
{
    // Cleared on the process instance because that flag decides: V has its own fatal flag set by
    // default and still raises no error. It is set again at the end for later users of the
    // instance.
    bCValidateMemory::GetInstance().SetFatalErrorOnError(TSFalse);
    bCMemoryAdmin    Admin(TSTrue);
    auto *           p = static_cast<TSU8 *>(Admin.Malloc(4));
    bCValidateMemory V;
    EXPECT_FALSE(V.Validate(Admin));
    p[4] = 0;
    EXPECT_TRUE(V.Validate(Admin));
    EXPECT_TRUE(bCValidateMemory::ValidationCallback("a line", nullptr));
    p[4] = 0xDE;
    Admin.Free(p);
    bCValidateMemory::GetInstance().SetFatalErrorOnError(TSTrue);
}

TEST(ValidateMemory, DamageBecomesAFatalErrorFromTheValidationSource)
{
    // Silent mode: the fatal error throws instead of ending the process.
    bCErrorAdmin::GetInstance().SetSilentMode(TSTrue);
    bCMemoryAdmin Admin(TSTrue);
    auto *        p = static_cast<TSU8 *>(Admin.Malloc(4, "Obj", "Func", "file.cpp", 3));
    // 0xBAADF00D lies in memory as 0D F0 AD BA, so the byte just before the block must be 0xBA.
    p[-1]           = 0;
    bCValidateMemory V;
    std::string      Thrown;
    try
    {
        V.Validate(Admin);
    }
    catch (char const * a_pcThrown)
    {
        Thrown = a_pcThrown;
    }
    EXPECT_EQ("SilentMode", Thrown);
    p[-1] = 0xBA; // repair the top byte of the last 0xBAADF00D
    EXPECT_EQ(bECheckPtr_Valid, Admin.CheckMemoryBlock(p));
    Admin.Free(p);
}

// GoogleTest runs suites whose names end in DeathTest first, so the silent mode switched on by the
// test above is not yet in force.
TEST(ValidateMemoryDeathTest, DamageEndsTheProcessOutsideSilentMode)
{
    // The statement runs in a child process. If Validate returned, _Exit(0) would give exit code 0
    // instead of 100 and fail the test.
    EXPECT_EXIT(
        {
            bCMemoryAdmin Admin(TSTrue);
            auto *        p = static_cast<TSU8 *>(Admin.Malloc(4, "Obj", "Func", "file.cpp", 3));
            p[4]            = 0;
            bCValidateMemory::GetInstance().Validate(Admin);
            std::_Exit(0);
        },
        testing::ExitedWithCode(100), "");
}
