// Loads arbitrary bytes as the HUD's compiled window library
// ("compiled_windows.bin") through the HUD system's own start: whatever the
// headers and the documents say, the start ends, each cache holds windows
// of its class only, a clone of the first dialog and of the first frame
// template is a new window or none, and a page change of the game page
// (shown, then hidden) ends.
//
// The file lives in a private volume (a mounted "data" folder). Only a run
// that writes the seeds has a raw folder: without one the library is read
// as it stands. The seeds are libraries the archive itself builds from raw
// documents: the sample set (pages "Game", "Loading" and "Menu_Main", a
// dialog with a time-out, a pop-up and a frame), the same set with every
// document twice (duplicate keys), one window of each class with every
// property the HUD reads, a game page with the game log, the status bar
// and label, the amount picker and the lockpick display set to the values
// that divide (no slot size, no flash delay), and the sample's log and map
// pages with the log list, the quest log and the map view; they are
// written into the folder named by KALDER_HUD_WINDOW_LIBRARY_SEEDS when
// that is set:
//
//   KALDER_HUD_WINDOW_LIBRARY_SEEDS=fuzz/corpus/hud_window_library build/test/bin/fuzz_hud_window_library -runs=0
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/archivesystem/ts_docarchive.h"
#include "fuzz/engine/ts_fuzzscene.h"
#include "fuzz/engine/ts_fuzzvolume.h"
#include "game/hud/ts_hudsystem2.h"

namespace
{
    typedef std::vector<std::pair<std::string, std::string>> THudSeedFiles;

    std::string HudWindowDocument(char const * a_pcClass, char const * a_pcText, std::string const & a_strProperties,
                                  std::string const & a_strChildren = std::string())
    {
        return std::string("<Window\n\tClassName=\"") + a_pcClass + "\"\n\tText=\"" + a_pcText +
               "\"\n\tPosition=\"0; 0\"\n\tSize=\"800; 600\"\n\tVisible=\"False\"\n" + a_strProperties + "\t>\n" +
               a_strChildren + "</Window>\n";
    }

    // Each seed's raw documents, by the folder they are compiled from.
    std::vector<std::pair<std::string, THudSeedFiles>> HudSeedFolders()
    {
        std::string const strStatic =
            "\t<Window\n\t\tClassName=\"eCGuiStatic2\"\n\t\tID=\"2\"\n\t\tText=\"00:05\"\n\t\tPosition=\"20; "
            "40\"\n\t\tSize=\"100; 20\"\n\t\t>\n\t</Window>\n";
        std::string const strButton =
            "\t<Window\n\t\tClassName=\"eCGuiButton2\"\n\t\tID=\"1\"\n\t\tText=\"OK\"\n\t\tPosition=\"20; "
            "60\"\n\t\tSize=\"160; 24\"\n\t\t>\n\t</Window>\n";
        THudSeedFiles const arrSample = {
            {"Game.xwnd",
             HudWindowDocument("gCHudPage2", "Game", "\tDisableInput=\"True\"\n\tPageID=\"gEHudPage_Game\"\n")},
            {"Loading.xwnd", HudWindowDocument("gCHudPage2", "Loading", "\tPageID=\"gEHudPage_Loading\"\n")},
            {"Menu_Main.xwnd", HudWindowDocument("gCHudPage2", "Menu_Main", "\tPageID=\"gEHudPage_Menu_Main\"\n")},
            {"MOD_Timed.xwnd",
             HudWindowDocument("gCHudDialog2", "Please wait",
                               "\tTimeOut=\"5000\"\n\tTimeOutResult=\"1\"\n\tTimeOutStatic=\"2\"\n", strStatic)},
            {"Tip_Default.xwnd", HudWindowDocument("gCHudPopUp2", "Tip", "\tDefaultTip=\"True\"\n")},
            {"Frame_Plain.xwnd", HudWindowDocument("eCGuiFrame2", "Plain", "")},
        };
        THudSeedFiles const arrEveryKind = {
            {"Map.xwnd", HudWindowDocument("gCHudPage2", "Map",
                                           "\tDefaultCtrlID=\"1\"\n\tPageControl=\"Page_Map\"\n\tPageID=\"gEHudPage_"
                                           "Map\"\n\tPageMode=\"gEPageMode_Lockpick\"\n",
                                           strButton)},
            {"MOD_Ask.xwnd", HudWindowDocument("gCHudDialog2", "Ask",
                                               "\tOnInit=\"Dlg_Init\"\n\tOnAbort=\"Dlg_Abort\"\n\tTimeOut="
                                               "\"1\"\n\tTimeOutResult=\"-1\"\n\tTimeOutStatic=\"65535\"\n",
                                               strButton)},
            {"Tip_Item.xwnd", HudWindowDocument("gCHudPopUp2", "Item", "\tDefaultTip=\"False\"\n")},
            {"Frame_Info.xwnd", HudWindowDocument("eCGuiFrame2", "Info", "", strButton)}};
        // The game log, status bar and label, amount picker and lockpick
        // display on a page, with the values that divide: no slot size,
        // no flash delay, no fade delay, a negative page and a maximum
        // below the minimum.
        std::string const strControls =
            "\t<Window\n\t\tClassName=\"gCLootStatic2\"\n\t\tPosition=\"20; 300\"\n\t\tSize=\"300; "
            "180\"\n\t\tItemDelay=\"0\"\n\t\tPageDuration=\"-5\"\n\t\t>\n\t</Window>\n"
            "\t<Window\n\t\tClassName=\"gCMiscProgressBar\"\n\t\tPosition=\"20; 490\"\n\t\tSize=\"160; "
            "14\"\n\t\tEnableFlash=\"True\"\n\t\tFlashDelay=\"0\"\n\t\tMinFlashPercentage=\"0.5\"\n\t\t"
            "MaxFlashPercentage=\"0.1\"\n\t\tInfoType=\"gEMiscInfo_StatusEffect\"\n\t\t>\n\t</Window>\n"
            "\t<Window\n\t\tClassName=\"gCMiscLabel\"\n\t\tPosition=\"190; 488\"\n\t\tSize=\"200; "
            "18\"\n\t\t>\n\t</Window>\n"
            "\t<Window\n\t\tClassName=\"gCInvAmountPicbox\"\n\t\tPosition=\"400; 488\"\n\t\tSize=\"80; "
            "18\"\n\t\tHideEmpty=\"True\"\n\t\tType=\"gEAmountType_Purchase\"\n\t\t>\n\t</Window>\n"
            "\t<Window\n\t\tClassName=\"gCLockpickStatic2\"\n\t\tPosition=\"0; 0\"\n\t\tSize=\"80; "
            "40\"\n\t\tImgSize=\"0\"\n\t\t>\n\t</Window>\n";
        THudSeedFiles const arrControls = {
            {"Game_Controls.xwnd",
             HudWindowDocument("gCHudPage2", "Game", "\tPageID=\"gEHudPage_Game\"\n", strControls)}};
        // The sample's log and map pages: the log list, the quest log and
        // the map view with their documents' properties.
        std::string const strLogChildren =
            "\t<Window\n\t\tClassName=\"gCLogListCtrl\"\n\t\tPosition=\"20; 20\"\n\t\tSize=\"360; "
            "340\"\n\t\tView=\"eEListView_Details\"\n\t\tIconSizeSmall=\"16; 16\"\n\t\tIconSizeLarge=\"32; "
            "32\"\n\t\tOnItemSelect=\"LogEvent_OnItemSelect\"\n\t\tOnItemDeselect=\"LogEvent_OnItemDeselect\"\n\t\t>"
            "\n\t</Window>\n\t<Window\n\t\tClassName=\"gCQuestLogFrame2\"\n\t\tPosition=\"20; 370\"\n\t\tSize=\"360; "
            "210\"\n\t\tVerticalScrollBar=\"True\"\n\t\t>\n\t</Window>\n\t<Window\n\t\tClassName=\"gCMapLabel\"\n\t\t"
            "Position=\"400; 20\"\n\t\tSize=\"380; 560\"\n\t\tLocationFilter=\"MapFilter_Local_LogInfo\"\n\t\t"
            "DetailFilter=\"MapFilter_Details_Yes\"\n\t\t>\n\t</Window>\n";
        std::string const strMapChildren =
            "\t<Window\n\t\tClassName=\"gCMapLabel\"\n\t\tPosition=\"20; 20\"\n\t\tSize=\"760; "
            "560\"\n\t\tLocationFilter=\"MapFilter_Location_World\"\n\t\tDetailFilter=\"MapFilter_Details_Yes\"\n\t\t>"
            "\n\t</Window>\n";
        THudSeedFiles const arrLogMap = {
            {"Log.xwnd", HudWindowDocument("gCHudPage2", "Log", "\tPageID=\"gEHudPage_Log\"\n", strLogChildren)},
            {"Map.xwnd", HudWindowDocument("gCHudPage2", "Map", "\tPageID=\"gEHudPage_Map\"\n", strMapChildren)}};
        return {{"sample", arrSample}, {"every_kind", arrEveryKind}, {"controls", arrControls}, {"log_map", arrLogMap}};
    }

    // The volume; a run that writes the seeds first puts their raw
    // documents there, so that the file system lists them at the mount.
    std::string const & PrepareHudWindowVolume()
    {
        static std::string const s_strFolder = []
        {
            if (std::getenv("KALDER_HUD_WINDOW_LIBRARY_SEEDS"))
            {
                std::string const strRoot = g_FuzzFolder("hud_window_library") + "/data/raw/seeds/";
                for (auto const & Seed : HudSeedFolders())
                    for (auto const & File : Seed.second)
                    {
                        std::string const strPath = strRoot + Seed.first + "/" + File.first;
                        std::filesystem::create_directories(std::filesystem::path(strPath).parent_path());
                        std::ofstream(strPath, std::ios::binary) << File.second;
                    }
            }
            // The library file is there at the mount: the file system
            // finds it when each input is written over it.
            std::string const strLibrary = g_FuzzFolder("hud_window_library") + "/data/compiled/library";
            std::filesystem::create_directories(strLibrary);
            std::ofstream(strLibrary + "/compiled_windows.bin", std::ios::binary);
            return g_MountFuzzVolume("hud_window_library", {"data/compiled/library"});
        }();
        return s_strFolder;
    }

    std::string HudWindowLibraryPath()
    {
        return PrepareHudWindowVolume() + "/data/compiled/library/compiled_windows.bin";
    }

    std::string ReadHudWindowLibrary()
    {
        std::ifstream In(HudWindowLibraryPath(), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    }

    void WriteHudWindowLibrarySeeds(char const * a_pcFolder)
    {
        for (auto const & Seed : HudSeedFolders())
        {
            eSDocArchiveConfig Config;
            Config.m_strCompiledFolder = gCHudSystem2::GetLibraryFolder();
            Config.m_strCompiledName   = "compiled_windows";
            Config.m_strCompiledExt    = ".bin";
            Config.m_strRawFolder      = bCString(("#K4:/data/raw/seeds/" + Seed.first + "/").c_str());
            Config.m_arrRawExts.Add(eCGuiWindow2::GetClassRawExt());
            eCDocArchive Archive;
            Archive.Create(Config);
            if (!Archive.ImportRaw() || Archive.GetDocuments().GetCount() == 0 || !Archive.WriteBinary())
                std::fprintf(stderr, "fuzz_hud_window_library: the seed library %s was not written (%d documents)\n",
                             Seed.first.c_str(), static_cast<int>(Archive.GetDocuments().GetCount()));
            g_WriteFuzzSeed(a_pcFolder, Seed.first.c_str(), ReadHudWindowLibrary());
            if (Seed.first == "sample")
            {
                // Every document a second time under its own name: the
                // second of each key is left out.
                TSI32 const iCount = Archive.GetDocuments().GetCount();
                for (TSI32 i = 0; i < iCount; ++i)
                    Archive.GetDocuments().Add(Archive.GetDocuments()[i]);
                if (!Archive.WriteBinary())
                    std::fprintf(stderr, "fuzz_hud_window_library: the seed library with duplicates was not written\n");
                g_WriteFuzzSeed(a_pcFolder, "duplicates", ReadHudWindowLibrary());
            }
            Archive.GetDocuments().RemoveAll();
        }
    }

    template <class T> void CheckHudCache(gCWindowCache2<T> const & a_Cache)
    {
        a_Cache.ForEach(
            [](T * a_pWindow)
            {
                if (!a_pWindow || !a_pWindow->IsKindOf(&T::GetThisType()))
                    std::abort();
            });
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    g_PrepareFuzzScene();
    std::string const strPath  = HudWindowLibraryPath();
    static bool const s_bSeeds = []
    {
        if (char const * pcFolder = std::getenv("KALDER_HUD_WINDOW_LIBRARY_SEEDS"))
            WriteHudWindowLibrarySeeds(pcFolder);
        return true;
    }();
    (void)s_bSeeds;
    {
        std::ofstream Out(strPath, std::ios::binary | std::ios::trunc);
        Out.write(reinterpret_cast<char const *>(a_pData), static_cast<std::streamsize>(a_Size));
    }
    gCHudSystem2 Hud;
    Hud.Create();
    CheckHudCache(Hud.GetPages());
    CheckHudCache(Hud.GetPopUps());
    CheckHudCache(Hud.GetDialogs());
    CheckHudCache(Hud.GetFrames());
    if (gCHudDialog2 * pFirst = Hud.GetDialogs().FindFirst([](gCHudDialog2 *) { return true; }))
        if (gCHudDialog2 * pClone = Hud.CloneDialog(pFirst->GetFileKey()))
        {
            if (pClone == pFirst)
                std::abort();
            pClone->ReleaseReference();
        }
    if (eCGuiFrame2 * pFirst = Hud.GetFrames().FindFirst([](eCGuiFrame2 *) { return true; }))
        if (eCGuiFrame2 * pClone = Hud.CloneFrame(pFirst->GetFileKey()))
        {
            if (pClone == pFirst)
                std::abort();
            pClone->ReleaseReference();
        }
    Hud.Open(gEHudPage_Game);
    Hud.Close(gEHudPage_Game);
    Hud.Destroy();
    return 0;
}
