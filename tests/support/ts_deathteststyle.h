#ifndef TS_TESTS_DEATHTESTSTYLE_H_INCLUDED
#define TS_TESTS_DEATHTESTSTYLE_H_INCLUDED

// The death tests of a scope run as a fresh start of the test executable
// (GoogleTest's "threadsafe" style), and the style before is put back when
// the scope ends. The style is process-wide: left set, it would make a later
// test's death test start its whole fixture again in the child, whose
// folders and files stay behind (the child ends without destructors).

#include <string>

#include <gtest/gtest.h>

class CThreadsafeDeathTests
{
public:
    CThreadsafeDeathTests() : m_strStyle(GTEST_FLAG_GET(death_test_style))
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
    ~CThreadsafeDeathTests() { GTEST_FLAG_SET(death_test_style, m_strStyle); }
    CThreadsafeDeathTests(CThreadsafeDeathTests const &)             = delete;
    CThreadsafeDeathTests & operator=(CThreadsafeDeathTests const &) = delete;

private:
    std::string m_strStyle;
};

#endif
