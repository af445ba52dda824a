// Linked into every test executable: after each test the error admin leaves
// a panic state the test caused (see ts_panicstate.h), so that the next test
// of the process starts as in a process of its own.

#include "support/ts_panicstate.h"

#include <gtest/gtest.h>

namespace
{
    class CPanicStateReset : public ::testing::EmptyTestEventListener
    {
    public:
        void OnTestEnd(::testing::TestInfo const &) override { g_LeavePanicState(); }
    };

    struct SInstall
    {
        SInstall() { ::testing::UnitTest::GetInstance()->listeners().Append(new CPanicStateReset); }
    } const s_Install;
} // namespace
