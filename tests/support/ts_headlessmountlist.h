#ifndef TS_TESTS_HEADLESSMOUNTLIST_H_INCLUDED
#define TS_TESTS_HEADLESSMOUNTLIST_H_INCLUDED

// The mount list of a test, benchmark or fuzz target that builds the engine's
// volume over a private folder: nothing watched (no watcher threads, no change
// records arriving while a test runs), no packed volumes looked for, and only
// the [Physical] lines given. Lines end with "\r\n", as the program's own
// lists do. Tests, benchmarks and fuzz targets include it as
// "tests/support/ts_headlessmountlist.h" (the tests also as
// "support/ts_headlessmountlist.h").

#include <initializer_list>
#include <string>
#include <vector>

// The list with the root a_strRoot (relative to the working folder, or
// absolute) and one [Physical] line per entry ("data", "ini=data/ini").
inline std::string g_HeadlessMountList(std::string const & a_strRoot, std::vector<std::string> const & a_arrPhysical)
{
    std::string strList = "[Root]\r\nRootPath=" + a_strRoot + "\r\nNoWatch=true\r\nNoPacked=true\r\n[Physical]\r\n";
    for (std::string const & strLine : a_arrPhysical)
        strList += strLine + "\r\n";
    return strList;
}

inline std::string g_HeadlessMountList(std::string const &                 a_strRoot  = "..",
                                       std::initializer_list<char const *> a_Physical = {"data"})
{
    return g_HeadlessMountList(a_strRoot, std::vector<std::string>(a_Physical.begin(), a_Physical.end()));
}

#endif
