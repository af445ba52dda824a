#ifndef TS_BENCHFILES_H_INCLUDED
#define TS_BENCHFILES_H_INCLUDED

// Files the framework benchmarks read: a private temporary folder, text of
// CR LF lines and a writer that aborts on failure (a benchmark without its
// input measures nothing).

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "tests/support/ts_tempfolder.h"

namespace bench_files
{
    // A new private folder under the temporary folder ($TMPDIR, else /tmp)
    // with a unique name that starts with a_pcPrefix.
    inline std::string MakeFolder(char const * a_pcPrefix)
    {
        std::string strFolder = g_MakeTempFolder(std::string(a_pcPrefix) + "_");
        if (strFolder.empty())
            std::abort();
        return strFolder;
    }

    // Removes the folder with everything in it, without a shell.
    inline void RemoveFolder(std::string const & a_strRoot)
    {
        std::error_code Error;
        std::filesystem::remove_all(a_strRoot, Error);
    }

    inline void Write(std::string const & a_strPath, std::string const & a_strContent)
    {
        int iFd = ::open(a_strPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (iFd < 0 ||
            ::write(iFd, a_strContent.data(), a_strContent.size()) != static_cast<ssize_t>(a_strContent.size()))
            std::abort();
        ::close(iFd);
    }

    // About 20 MB (2 MB in checked builds, which only smoke-test) of lines
    // of 10 to 100 characters ending in CR LF; a_uLines gets their count.
    inline std::string MakeText(unsigned a_uSeed, std::size_t & a_uLines)
    {
#ifdef NDEBUG
        constexpr std::size_t s_TextSize = 20u * 1024 * 1024;
#else
        constexpr std::size_t s_TextSize = 2u * 1024 * 1024;
#endif
        std::string strText;
        a_uLines = 0;
        while (strText.size() < s_TextSize)
        {
            a_uSeed = a_uSeed * 1103515245u + 12345u;
            strText.append(10 + (a_uSeed >> 16) % 91, static_cast<char>('a' + (a_uSeed >> 8) % 26));
            strText += "\r\n";
            ++a_uLines;
        }
        return strText;
    }
} // namespace bench_files

#endif
