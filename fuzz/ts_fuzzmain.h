#ifndef TS_FUZZMAIN_H_INCLUDED
#define TS_FUZZMAIN_H_INCLUDED

// The fuzz targets of one executable, by name: the build writes the table of
// each (fuzz/CMakeLists.txt), ts_fuzzmain.cpp picks one at the start.

#include <cstddef>
#include <cstdint>

struct SKalderFuzzTarget
{
    char const * pcName;
    int (*pfnTestOneInput)(std::uint8_t const * a_pData, std::size_t a_Size);
    int (*pfnInitialize)(int * a_pArgc, char *** a_pArgv); // null: the target has none
};

extern SKalderFuzzTarget const g_arrKalderFuzzTargets[];
extern std::size_t const       g_uKalderFuzzTargets;

#endif
