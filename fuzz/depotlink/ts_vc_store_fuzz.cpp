// Writes arbitrary bytes as one table of a store folder and runs a command
// over it: the command either succeeds or ends with an error, never a
// crash; a table that does not read fails with severity 3.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "depotlink/ts_perforce.h"

namespace
{
    // The store is made anew for every input: on a disk's file system the
    // folders and files made and removed cost more than the command, so the
    // folder lives in memory (/dev/shm) where the system has it, and goes at
    // exit.
    std::string const & FuzzStore()
    {
        static std::string const s_strBase = []
        {
            std::error_code Error;
            bool const      bMemory     = std::filesystem::is_directory("/dev/shm", Error);
            std::string     strTemplate = std::string(bMemory ? "/dev/shm" : "/tmp") + "/kalder_vcstore_XXXXXX";
            // A store under a name every run shares would be another run's
            // too: without a folder of its own the target stops.
            if (!mkdtemp(strTemplate.data()))
                std::abort();
            static std::string s_strMade = strTemplate;
            std::atexit(
                []
                {
                    std::error_code Ignored;
                    std::filesystem::remove_all(s_strMade, Ignored);
                });
            return strTemplate;
        }();
        return s_strBase;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const * a_pData, std::size_t a_Size)
{
    if (a_Size < 1)
        return 0;
    std::string     strBase  = FuzzStore();
    std::string     strStore = strBase + "/store";
    std::error_code Ignored;
    std::filesystem::remove_all(strStore, Ignored);
    std::filesystem::create_directories(strStore + "/clients");
    std::filesystem::create_directories(strBase + "/ws");
    static char const * const s_apcTables[] = {"files.txt", "changes.txt", "clients/fz.txt", "clients/other.txt"};
    std::string               strTable      = s_apcTables[a_pData[0] & 3];
    std::ofstream(strStore + "/" + strTable, std::ios::binary)
        .write(reinterpret_cast<char const *>(a_pData + 1), static_cast<std::streamsize>(a_Size - 1));

    TSCPerforce Client;
    Client.GetApi().SetSetting("store", strStore.c_str());
    Client.GetApi().SetSetting("root", (strBase + "/ws").c_str());
    Client.GetApi().SetSetting("client", "fz");
    if (!Client.Connect())
        std::abort();
    TSSDepotlinkFileInfo    Info;
    TSSDepotlinkOpenedInfo  Opened;
    TSSDepotlinkChangesInfo Changes;
    switch ((a_pData[0] >> 2) & 7)
    {
    case 0:
        Client.SyncFile("", -1, false);
        break;
    case 1:
        Client.GetFileInfo("a.txt", Info);
        break;
    case 2:
        Client.GetOpenedFiles(bCString("a.txt"), Opened);
        break;
    case 3:
        Client.GetChanges("", "", -1, true, TSEDepotlinkChangeStatus_Any, Changes);
        break;
    case 4:
        Client.SubmitChange(-1, false);
        break;
    case 5:
        Client.ResolveFile("", TSEDepotlinkResolveMode_Merged);
        break;
    case 6:
        Client.RevertChange(1, false);
        break;
    default:
        Client.CreateChange("fuzz");
        break;
    }
    perforce::Error const & Worst    = Client.GetApi().GetCommandError();
    bool                    bDamaged = std::string(Client.GetStatus().GetText()).rfind("store damaged: ", 0) == 0;
    if (bDamaged && Worst.GetSeverity() != 3)
        std::abort();
    if (Client.GetSuccess() && Worst.GetSeverity() > 1)
        std::abort();
    Client.Disconnect();
    return 0;
}
