#ifndef TS_TESTS_TEMPFOLDER_H_INCLUDED
#define TS_TESTS_TEMPFOLDER_H_INCLUDED

// A folder of its own for a test, a benchmark or a fuzz target: made under
// the temporary folder ($TMPDIR when set, else /tmp) with a unique name
// that starts with the prefix, and removed with everything in it when the
// object goes, however the test or benchmark ended (a failed assertion, a
// benchmark stopped with an error). A folder kept for the lifetime of the
// process is a static one, removed at the process's normal end. Benchmarks
// and fuzz targets include it as "tests/support/ts_tempfolder.h".

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

// The temporary folder a run's files go below: $TMPDIR when set, else /tmp.
inline std::string g_TempRoot()
{
    char const * const pcFolder = std::getenv("TMPDIR");
    return pcFolder && *pcFolder ? std::string(pcFolder) : std::string("/tmp");
}

// Makes "<temporary folder>/<prefix>XXXXXX" with a unique ending; its path,
// or empty when it could not be made.
inline std::string g_MakeTempFolder(std::string const & a_strPrefix)
{
    std::string strTemplate = g_TempRoot() + "/" + a_strPrefix + "XXXXXX";
    return ::mkdtemp(strTemplate.data()) ? strTemplate : std::string();
}

class CScopedTempFolder
{
public:
    explicit CScopedTempFolder(std::string const & a_strPrefix) : m_strPath(g_MakeTempFolder(a_strPrefix)) {}
    ~CScopedTempFolder() { Remove(); }
    CScopedTempFolder(CScopedTempFolder const &)             = delete;
    CScopedTempFolder & operator=(CScopedTempFolder const &) = delete;

    // Empty when the folder could not be made.
    std::string const & Path() const { return m_strPath; }
    // A path below the folder.
    std::string Path(std::string const & a_strRelative) const { return m_strPath + "/" + a_strRelative; }
    bool        IsMade() const { return !m_strPath.empty(); }

    // Removes the folder now (the destructor then does nothing).
    void Remove()
    {
        if (m_strPath.empty())
            return;
        std::error_code Error;
        std::filesystem::remove_all(m_strPath, Error);
        m_strPath.clear();
    }

private:
    std::string m_strPath;
};

#endif
