#ifndef TS_LOCTESTING_H_INCLUDED
#define TS_LOCTESTING_H_INCLUDED

// A sandbox with the localisation configuration: loc.ini naming the string
// table "doc" (#K4:/data/loc/doc.csv) with the columns ID, English_Text,
// English_StageDir, German_Text.

#include <string>

#include "bedrock/kernel/ts_unicodestring.h"
#include "ts_filesandbox.h"

inline char const * g_pcLocTable = "ID|English_Text|English_StageDir|German_Text\r\n"
                                   "Hello|Hi|(waves)|Hallo\r\n"
                                   "Bye|Goodbye||Tschuess\r\n";

inline std::string g_LocIni(char const * a_pcPrefix = "doc")
{
    return std::string("[strings]\r\nprefix=") + a_pcPrefix +
           "\r\ncsv=#K4:/data/loc/doc.csv\r\nbin=#K4:/data/loc/doc.bin\r\n";
}

// Writes the files and mounts the sandbox's data folder.
inline bool g_MountLocSandbox(CEngineFileSandbox & a_Sandbox, std::string const & a_strLocIni = g_LocIni(),
                              char const * a_pcTable = g_pcLocTable)
{
    a_Sandbox.Write("data/loc.ini", a_strLocIni);
    a_Sandbox.Write("data/loc/doc.csv", a_pcTable);
    return a_Sandbox.Mount(CEngineFileSandbox::DataMountList());
}

inline std::string g_Narrow(bCUnicodeString const & a_strText)
{
    return bCString(a_strText).GetText();
}

#endif
