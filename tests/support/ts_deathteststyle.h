#ifndef TS_TESTS_DEATHTESTSTYLE_H_INCLUDED
#define TS_TESTS_DEATHTESTSTYLE_H_INCLUDED

// The death tests of a scope run as a fresh start of the test executable
// (GoogleTest's "threadsafe" style), and the style before is put back when
// the scope ends: the style is process-wide, and left set it would make a
// later test's death test start its whole fixture again in the child.
// Such a child makes its fixture's temporary folders anew and ends without
// destructors, so its $TMPDIR is a folder of the scope's own, removed with
// whatever the child left in it when the scope ends.

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "support/ts_tempfolder.h"

class CThreadsafeDeathTests
{
public:
    CThreadsafeDeathTests() : m_strStyle(GTEST_FLAG_GET(death_test_style)), m_ChildFolders("kalder_deathtest_")
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        if (char const * pcTemp = std::getenv("TMPDIR"))
        {
            m_bHadTemp    = true;
            m_strPrevious = pcTemp;
        }
        if (m_ChildFolders.IsMade())
            ::setenv("TMPDIR", m_ChildFolders.Path().c_str(), 1);
    }
    ~CThreadsafeDeathTests()
    {
        if (m_bHadTemp)
            ::setenv("TMPDIR", m_strPrevious.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        GTEST_FLAG_SET(death_test_style, m_strStyle);
    }
    CThreadsafeDeathTests(CThreadsafeDeathTests const &)             = delete;
    CThreadsafeDeathTests & operator=(CThreadsafeDeathTests const &) = delete;

private:
    std::string             m_strStyle;
    CScopedTempFolder const m_ChildFolders;
    std::string             m_strPrevious;
    bool                    m_bHadTemp = false;
};

#endif
