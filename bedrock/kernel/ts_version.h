#ifndef TS_VERSION_H_INCLUDED
#define TS_VERSION_H_INCLUDED

// Version queries for the program and the system's libraries. The versions
// come from a table the build writes; no file is ever opened or loaded to
// learn its version. A file is found in the table by its base name without
// regard to case, with or without folder and with or without the ".dll",
// ".so", ".exe" or "lib" decorations ("C:\\Game\\Engine.dll", "libEngine.so"
// and "engine" all name the Engine library).

#include "bedrock/kernel/ts_types.h"

// The file's version text, "<major>, <minor>, <build>, <revision>", or null
// when the file is not one the table knows. The text lives in a buffer of the
// calling thread that the thread's next call overwrites.
BEDROCK_EXPORT char const * GetVersion(char const * a_pcFileName);

// Reads a version text of comma-separated decimal numbers ("1, 2, 3, 4";
// blanks after a comma are skipped, empty parts are passed over). The first
// three numbers are required; the fourth is 0 when missing. Returns false,
// leaving the outputs unchanged, for a null text or fewer than three numbers.
// The text is not changed, and two threads may parse at the same time.
BEDROCK_EXPORT TSBool ParseVersionString(char const * a_pcText, TSI32 & a_iMajor, TSI32 & a_iMinor, TSI32 & a_iBuild,
                                         TSI32 & a_iRevision);

// True with the four numbers when the file has a version that parses.
BEDROCK_EXPORT TSBool CheckFileVersion(char const * a_pcFileName, TSI32 & a_iMajor, TSI32 & a_iMinor, TSI32 & a_iBuild,
                                       TSI32 & a_iRevision);

// The same query for a library or the program (names longer than 259
// characters are refused).
BEDROCK_EXPORT TSBool GetDLLVersion(char const * a_pcFileName, TSI32 & a_iMajor, TSI32 & a_iMinor, TSI32 & a_iBuild,
                                    TSI32 & a_iRevision);

#endif
