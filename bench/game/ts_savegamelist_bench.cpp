// The save-game list of the load page filled from the front end's cached
// save list of 200 saves (the rows, their five columns and the thumbnail
// slots), against filling a raw list control with the same 200 rows of
// five texts. The list copies no pixels: the saves here carry no thumbnail
// (none is read without a graphics device), so what the list adds over the
// raw fill is the front end's look-ups and the texts it formats.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archivist/ts_physicalfolder.h"
#include "bedrock/kernel/ts_datetime.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "game/hud/controls/ts_savegamelistctrl2.h"
#include "game/hud/ts_hudfilemanager.h"
#include "game/session/ts_savegame.h"
#include "game/session/ts_savegamemanager.h"
#include "panelkit/ts_guimodule.h"
#include "panelkit/ts_listctrl.h"
#include "tests/support/ts_tempfolder.h"
#include "winframe/ts_controls.h"
#include "winframe/ts_gui.h"
#include "winframe/ts_virtualfilesystem.h"

namespace
{
    constexpr int s_iSaveListBenchSaves = 200;

    // A folder of 200 save headers, one day apart.
    std::string const & SaveListBenchFolder()
    {
        // The files are written once per process, while the mount below is redone on each call.
        // The folder object is static as well, because the saves must still exist when later runs
        // mount them.
        static std::string const s_strFolder = []
        {
            static CScopedTempFolder const s_Folder("bench_savegamelist_");
            std::string const              strFolder = s_Folder.Path();
            std::filesystem::create_directories(strFolder);
            for (int i = 0; i < s_iSaveListBenchSaves; ++i)
            {
                char acFile[64];
                char acName[64];
                std::snprintf(acFile, sizeof(acFile), "Kalder_Save_%04d", i);
                std::snprintf(acName, sizeof(acName), "Journey %d", i);
                gCSaveGame Info;
                Info.SetName(bCString(acName));
                Info.SetWorldName(bCString("World"));
                // The step is one day in units of 100 nanoseconds: 86,400 seconds times 10,000,000
                // is 864,000,000,000. One step already exceeds 32 bits, hence the widening of the
                // index before the multiplication. Save 199 lies 199 days after save 0.
                Info.SetDateTime(bCDateTime(133000000000000000ull + static_cast<TSU64>(i) * 864000000000ull));
                // Varies the values from save to save: the first runs from 3725 to 3924, the
                // second cycles through 0 to 6, the third stays at 1.
                Info.SetAdvanceData(static_cast<TSU32>(3725 + i), static_cast<TSU32>(i % 7), 1);
                bCMemoryStream Stream;
                // Magic, tag and version come before the save's own data, in this order. The count
                // check in SaveListBenchMount fails if the front end does not accept the files.
                Stream.Write(gCSaveGameManager::ms_u32Magic);
                Stream.Write(gCSaveGameManager::ms_u32Tag);
                Stream.Write(gCSaveGameManager::ms_u16Version);
                Info.Write(Stream);
                // Taken while the stream holds the complete block; it is both the length asked of
                // GetBuffer and the length written to the file.
                TSU32 const u32Size = static_cast<TSU32>(Stream.GetSize());
                Stream.SetPosition(0, bEStreamSeekMode_Begin);
                // Binary mode keeps the bytes as they are, and the temporary stream closes the
                // file at the end of the statement, before the folder is mounted.
                std::ofstream(strFolder + "/" + acFile + ".save", std::ios::binary)
                    .write(reinterpret_cast<char const *>(Stream.GetBuffer(u32Size)), u32Size);
            }
            return strFolder;
        }();
        return s_strFolder;
    }

    // The folder at #K4:/save and the front end's list read from it.
    bool SaveListBenchMount()
    {
        CFXVirtualFileSystem & System = CFXVirtualFileSystem::GetInstance();
        // Starts from an empty volume on each call, so nothing mounted there earlier can add to
        // the list. The directory is then created before the real folder is mounted over it.
        System.RemoveVolume(bCString("K4"));
        System.CreateVolume(bCString("K4"));
        System.CreateDirectoryA(bCString("#K4:/save"));
        if (!System.RemountDirectory(bCString("#K4:/save"), bCString(SaveListBenchFolder().c_str()), RK_MOUNT_NO_WATCH))
            return false;
        System.EnableCache(true);
        // The cache is brought up to date after the mount and before the refresh, so that the
        // front end's list is read from the new contents.
        System.SyncCache(bCString("#K4:/save"));
        gCHUDFileManager::GetInstance().RefreshSaveGameList();
        // An exact count, so a single save that was not taken into the list makes the benchmark
        // skip.
        return gCHUDFileManager::GetInstance().GetSaveGameCount() == s_iSaveListBenchSaves;
    }

    class CSaveListBenchSession
    {
    public:
        // Holds the module for the length of one benchmark run. Without it no control can be made,
        // so the process ends.
        CSaveListBenchSession() : m_pModule(RKPanelkit_QueryModule())
        {
            if (!m_pModule)
                std::abort();
        }
        ~CSaveListBenchSession()
        {
            // The GUI instance goes first, while the module is still held. Controls have to be
            // released before this destructor runs, which is why both benchmarks release their
            // list by hand ahead of the scope's end.
            CFXGui::DestroyInstance();
            m_pModule->Release();
        }
        IRKModulePanelkit * m_pModule;
    };

    void BM_SavegameList_Populate200(benchmark::State & a_State)
    {
        if (!SaveListBenchMount())
        {
            a_State.SkipWithError("the save folder was not read");
            return;
        }
        CSaveListBenchSession Session;
        auto *                pList = new gCSavegameListCtrl2;
        if (!pList->Create("bench", bCPoint(0, 0), nullptr))
            std::abort();
        for (auto _ : a_State)
        {
            // Runs on the same list each time, so it must replace the rows and not append to them:
            // two appending calls would leave 400 items and fail the check after the loop.
            pList->OnPopulate();
            benchmark::DoNotOptimize(pList->GetItemCount());
        }
        if (pList->GetItemCount() != s_iSaveListBenchSaves)
            a_State.SkipWithError("the list does not hold every save");
        pList->ReleaseReference();
        // The file manager outlives the benchmark, so its cached list is dropped here; the next
        // mount reads it again.
        gCHUDFileManager::GetInstance().ForgetSaveGameList();
    }
    BENCHMARK(BM_SavegameList_Populate200)->Unit(benchmark::kMicrosecond);

    // The same texts made once, filled into a raw list of five columns.
    void BM_Baseline_RawListFill200(benchmark::State & a_State)
    {
        if (!SaveListBenchMount())
        {
            a_State.SkipWithError("the save folder was not read");
            return;
        }
        gCHUDFileManager const &                  Files = gCHUDFileManager::GetInstance();
        std::vector<std::vector<bCUnicodeString>> arrRows;
        for (int r = 0; r < s_iSaveListBenchSaves; ++r)
        {
            // The index only yields the file name; the texts are then looked up by that name.
            bCString const strFile = Files.GetSaveGameFileName(r);
            // The order is that of the columns: name, location, play time, date and time become
            // columns 0 to 4 in the fill below. The time is converted, as the rows hold Unicode
            // texts.
            arrRows.push_back({Files.GetSaveGameName(strFile), Files.GetSaveGameLocation(strFile),
                               Files.GetSaveGamePlayTime(strFile), Files.GetSaveGameDateW(strFile),
                               bCString(Files.GetSaveGameTime(strFile)).GetUnicodeText()});
        }
        // The rows hold their own strings by now, so the front end's list is no longer needed and
        // the timed loop makes no look-ups.
        gCHUDFileManager::GetInstance().ForgetSaveGameList();
        CSaveListBenchSession Session;
        // Uses the same control as the measured benchmark, so that the raw list underneath is the
        // one this control sets up.
        auto *                pList = new gCSavegameListCtrl2;
        if (!pList->Create("bench", bCPoint(0, 0), nullptr))
            std::abort();
        CFXListCtrl * pRaw = pList->GetWndAs<CFXListCtrl>();
        for (auto _ : a_State)
        {
            // Each iteration starts from an empty list, so clearing the previous 200 rows is part
            // of the time.
            pRaw->DeleteAllItems();
            for (int r = 0; r < s_iSaveListBenchSaves; ++r)
            {
                tagUI_LVITEMW Item{};
                // Mask 3 goes with the two fields filled here, text and image; the cells below
                // fill only the text and pass 1.
                Item.mask    = 3;
                Item.iItem   = r;
                // Points into arrRows, which is not changed any more and lives until the function
                // ends.
                Item.pszText = arrRows[static_cast<std::size_t>(r)][0].GetText();
                Item.iImage  = r;
                pRaw->InsertItem(&Item);
                // Column 0 came with the inserted item, which must exist before its other cells
                // can be set. In all that makes 200 inserts and 800 cell texts per iteration.
                for (int c = 1; c < 5; ++c)
                {
                    tagUI_LVITEMW Cell{};
                    Cell.mask     = 1;
                    Cell.iItem    = r;
                    Cell.iSubItem = c;
                    Cell.pszText  = arrRows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)].GetText();
                    pRaw->SetItem(&Cell);
                }
            }
            benchmark::DoNotOptimize(pRaw->GetItemCount());
        }
        pList->ReleaseReference();
    }
    BENCHMARK(BM_Baseline_RawListFill200)->Unit(benchmark::kMicrosecond);
} // namespace
