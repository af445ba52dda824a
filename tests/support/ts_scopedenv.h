#ifndef TS_TESTS_SCOPEDENV_H_INCLUDED
#define TS_TESTS_SCOPEDENV_H_INCLUDED

// Process-wide state a test or a benchmark changes, given back when the
// object goes however the test ended: environment variables (each as it
// was, set or unset) and the current folder. The other tests of the
// process then see what they would have seen without this one. Benchmarks
// include it as "tests/support/ts_scopedenv.h".

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <unistd.h>
#include <vector>

class CScopedEnvironment
{
public:
    // Notes the variables named as they are now.
    explicit CScopedEnvironment(std::initializer_list<char const *> a_Names)
    {
        for (char const * pcName : a_Names)
        {
            char const * const pcValue = std::getenv(pcName);
            m_arrSaved.push_back({pcName, pcValue != nullptr, pcValue ? pcValue : ""});
        }
    }
    ~CScopedEnvironment()
    {
        for (auto it = m_arrSaved.rbegin(); it != m_arrSaved.rend(); ++it)
            if (it->bSet)
                ::setenv(it->strName.c_str(), it->strValue.c_str(), 1);
            else
                ::unsetenv(it->strName.c_str());
    }
    CScopedEnvironment(CScopedEnvironment const &)             = delete;
    CScopedEnvironment & operator=(CScopedEnvironment const &) = delete;

private:
    struct SSaved
    {
        std::string strName;
        bool        bSet;
        std::string strValue;
    };
    std::vector<SSaved> m_arrSaved;
};

// The current folder as it was when made, restored when the object goes.
class CScopedCurrentFolder
{
public:
    CScopedCurrentFolder()
    {
        char acFolder[4096];
        if (::getcwd(acFolder, sizeof(acFolder)))
            m_strFolder = acFolder;
    }
    ~CScopedCurrentFolder()
    {
        [[maybe_unused]] int const iIgnored = m_strFolder.empty() ? 0 : ::chdir(m_strFolder.c_str());
    }
    CScopedCurrentFolder(CScopedCurrentFolder const &)             = delete;
    CScopedCurrentFolder & operator=(CScopedCurrentFolder const &) = delete;

    // Empty when the current folder could not be read.
    std::string const & Previous() const { return m_strFolder; }

private:
    std::string m_strFolder;
};

#endif
