#ifndef TS_FUZZFOLDER_H_INCLUDED
#define TS_FUZZFOLDER_H_INCLUDED

// The private folder of a fuzz target that reads its input from a file: made
// once under /dev/shm (or /tmp) with the target's name and removed, with
// what it holds, at exit. Making it also silences the error admin (bad input
// is the point) and keeps the dialog library loaded for the whole run.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "bedrock/kernel/ts_enginedialogs.h"
#include "bedrock/kernel/ts_erroradmin.h"

// The folder, without a trailing "/".
inline std::string const & g_FuzzFolder(char const * a_pcTarget)
{
    static std::string const s_strFolder = [a_pcTarget]
    {
        bCEngineDialogs::GetDialogHandle().AddReference();
        bCErrorAdmin::GetInstance().SetSilentMode(TSTrue);
        // In memory (/dev/shm) where the system has it: a disk's file system
        // flushes a file truncated and written again when it is closed, and
        // targets that write their input as a file paid more for that than
        // for the read.
        std::error_code    Shm;
        std::string const  strBase     = std::filesystem::is_directory("/dev/shm", Shm) ? "/dev/shm" : "/tmp";
        std::string        strTemplate = strBase + "/fuzz_" + a_pcTarget + "_XXXXXX";
        static std::string s_strMade   = ::mkdtemp(strTemplate.data()) ? strTemplate : std::string();
        // Without a folder of its own the target would write its input's
        // files straight into the shared temporary folder, under names
        // every run of it shares: it stops instead.
        if (s_strMade.empty())
            std::abort();
        std::atexit(
            []
            {
                std::error_code Error;
                std::filesystem::remove_all(s_strMade, Error);
            });
        return s_strMade;
    }();
    return s_strFolder;
}

#endif
