// Loads arbitrary bytes as the HUD's compiled window library
// ("compiled_windows.bin") through the HUD system's own start: whatever the
// headers and the documents say, the start ends, each cache holds windows
// of its class only, a clone of the first dialog and of the first frame
// template is a new window or none, and a page change of the game page
// and of the inventory page (shown, then hidden) ends.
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
// pages with the log list, the quest log and the map view, the sample's
// inventory page (its list, filter buttons, quick and equipment slots and
// item panel), an inventory page whose filter button holds 64 filters,
// and that page again with enumeration numbers no name stands for (99 and
// -5: slots, view and page modes, icons, characters, item details and
// filter types, which only the compiled form can carry); they are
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
#include "game/hud/controls/ts_equippicbox2.h"
#include "game/hud/controls/ts_filterbutton.h"
#include "game/hud/controls/ts_guifilter.h"
#include "game/hud/controls/ts_inventorylist.h"
#include "game/hud/controls/ts_iteminfo.h"
#include "game/hud/controls/ts_quickpicbox2.h"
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
        // The sample's inventory page, as data/raw/panelkit/windows holds it.
        auto const InvSeedFilterButton = [](char const * a_pcText, int a_iX, std::string const & a_strFilters)
        {
            return "\t<Window\n\t\tClassName=\"gCFilterButton\"\n\t\tText=\"" + std::string(a_pcText) +
                   "\"\n\t\tPosition=\"" + std::to_string(a_iX) +
                   "; 20\"\n\t\tSize=\"100; 24\"\n\t\t>\n\t\t<Filters>\n" + a_strFilters +
                   "\t\t</Filters>\n\t</Window>\n";
        };
        auto const InvSeedFilter = [](std::string const & a_strScript, char const * a_pcType)
        {
            return "\t\t\t<Item>\n\t\t\t\t<Value\n\t\t\t\t\tClassName=\"gCGUIFilter\"\n\t\t\t\t\tFilterScript=\"" +
                   a_strScript + "\"\n\t\t\t\t\tFilterType=\"" + a_pcType + "\"\n\t\t\t\t\t/>\n\t\t\t</Item>\n";
        };
        auto const InvSeedSlot = [](char const * a_pcClass, int a_iX, int a_iY, std::string const & a_strSlot)
        {
            return "\t<Window\n\t\tClassName=\"" + std::string(a_pcClass) + "\"\n\t\tPosition=\"" +
                   std::to_string(a_iX) + "; " + std::to_string(a_iY) + "\"\n\t\tSize=\"48; 48\"\n\t\t" + a_strSlot +
                   "\n\t\tOnDragEnter=\"InvEvent_OnDragEnter\"\n\t\tOnDrop=\"" +
                   (std::string(a_pcClass) == "gCQuickPicbox2" ? "InvEvent_OnDrop_QuickSlot"
                                                               : "InvEvent_OnDrop_EquipSlot") +
                   "\"\n\t\t>\n\t</Window>\n";
        };
        std::string const strInvList =
            "\t<Window\n\t\tClassName=\"gCInventoryList\"\n\t\tPosition=\"20; 54\"\n\t\tSize=\"360; "
            "400\"\n\t\tView=\"eEListView_Icon\"\n\t\tIconSizeSmall=\"32; 32\"\n\t\tIconSizeLarge=\"48; "
            "48\"\n\t\tCharacter=\"gESpecialEntity_Player\"\n\t\tIcon=\"gEIcon_Inventory\"\n\t\tCategoryFilter="
            "\"InvFilter_Category_None\"\n\t\tOnItemClick=\"InvEvent_OnClick_Item\"\n\t\tOnDragEnter=\"InvEvent_"
            "OnDragEnter\"\n\t\tOnDrop=\"InvEvent_OnDrop_Item\"\n\t\tOnKeyDown=\"InvEvent_OnKeyDown_"
            "SetQuickslot\"\n\t\tEnableDragDrop=\"True\"\n\t\t>\n\t</Window>\n";
        std::string const strInvSlots =
            InvSeedSlot("gCQuickPicbox2", 20, 470, "QuickSlot=\"gEQuickSlot_1\"") +
            InvSeedSlot("gCQuickPicbox2", 78, 470, "QuickSlot=\"gEQuickSlot_2\"") +
            InvSeedSlot("gCQuickPicbox2", 136, 470, "QuickSlot=\"gEQuickSlot_3\"") +
            InvSeedSlot("gCEquipPicbox2", 400, 54, "EquipSlot=\"gEEquipSlot_MeleeWeapon\"") +
            InvSeedSlot("gCEquipPicbox2", 474, 54, "EquipSlot=\"gEEquipSlot_RangedWeapon\"") +
            InvSeedSlot("gCEquipPicbox2", 548, 54, "EquipSlot=\"gEEquipSlot_Armor\"") +
            "\t<Window\n\t\tClassName=\"gCItemInfo\"\n\t\tPosition=\"400; 140\"\n\t\tSize=\"380; "
            "300\"\n\t\tItemDetails=\"gEInfoView_Header\"\n\t\t>\n\t</Window>\n";
        std::string const strInvChildren =
            InvSeedFilterButton("All", 20, InvSeedFilter("InvFilter_Category_None", "gEGUIFilterType_Category")) +
            InvSeedFilterButton("Weapons", 130,
                                InvSeedFilter("InvFilter_Category_Weapon", "gEGUIFilterType_Category")) +
            strInvList + strInvSlots;
        THudSeedFiles const arrInventory = {
            {"Inventory.xwnd",
             HudWindowDocument("gCHudPage2", "Inventory", "\tPageID=\"gEHudPage_Inventory\"\n", strInvChildren)}};
        // A filter button of 64 filters of every type, scripts known and
        // unknown, beside the list they are sent to.
        std::string               strSixtyFour;
        static char const * const s_arrInvSeedTypes[] = {"gEGUIFilterType_Status",   "gEGUIFilterType_NPCInfoType",
                                                         "gEGUIFilterType_Location", "gEGUIFilterType_Category",
                                                         "gEGUIFilterType_InfoType", "gEGUIFilterType_Details"};
        for (int i = 0; i < 64; ++i)
            strSixtyFour += InvSeedFilter(i % 3 == 0 ? std::string("InvFilter_Category_Weapon")
                                                     : "InvFilter_Seed_" + std::to_string(i),
                                          s_arrInvSeedTypes[i % 6]);
        THudSeedFiles const arrSixtyFour = {
            {"Inventory_Filters.xwnd",
             HudWindowDocument("gCHudPage2", "Inventory", "\tPageID=\"gEHudPage_Inventory\"\n",
                               InvSeedFilterButton("Many", 20, strSixtyFour) + strInvList + strInvSlots)}};
        return {
            {"sample", arrSample},
            {"every_kind", arrEveryKind},
            {"controls", arrControls},
            {"log_map", arrLogMap},
            {"inventory", arrInventory},
            {"filters_64", arrSixtyFour},
            {"enum_numbers",
             {{"Inventory_Numbers.xwnd",
               HudWindowDocument("gCHudPage2", "Inventory", "\tPageID=\"gEHudPage_Inventory\"\n", strInvChildren)}}}};
    }

    // Enumeration numbers no name stands for, set on the inventory page's
    // controls before the library is written (the text form reads names
    // only): 99 and -5 in turn.
    void SetUnnamedEnumNumbers(eCGuiWindow2 * a_pWindow, int & a_iTurn)
    {
        for (eCGuiWindow2 * pChild = a_pWindow ? a_pWindow->GetFirstChild() : nullptr; pChild;
             pChild                = pChild->GetNextSibling())
        {
            auto const Next = [&a_iTurn] { return (a_iTurn++ % 2) == 0 ? 99 : -5; };
            if (pChild->IsKindOf(&gCQuickPicbox2::GetThisType()))
            {
                auto * pQuick = static_cast<gCQuickPicbox2 *>(pChild);
                pQuick->SetQuickSlot(static_cast<gEQuickSlot>(Next()));
                pQuick->SetViewMode(static_cast<gEViewMode>(Next()));
                pQuick->SetVisibleMode(static_cast<gEPageMode>(Next()));
            }
            else if (pChild->IsKindOf(&gCEquipPicbox2::GetThisType()))
            {
                auto * pEquip = static_cast<gCEquipPicbox2 *>(pChild);
                pEquip->SetEquipSlot(static_cast<gEEquipSlot>(Next()));
                pEquip->SetViewMode(static_cast<gEViewMode>(Next()));
                pEquip->SetVisibleMode(static_cast<gEPageMode>(Next()));
            }
            else if (pChild->IsKindOf(&gCInventoryList::GetThisType()))
            {
                auto * pList = static_cast<gCInventoryList *>(pChild);
                pList->SetIcon(static_cast<gEIcon>(Next()));
                pList->SetCharacter(static_cast<gESpecialEntity>(Next()));
            }
            else if (pChild->IsKindOf(&gCItemInfo::GetThisType()))
                static_cast<gCItemInfo *>(pChild)->SetItemDetails(Next());
            else if (pChild->IsKindOf(&gCFilterButton::GetThisType()))
                for (gCGUIFilter & Filter : static_cast<gCFilterButton *>(pChild)->AccessFilters())
                    Filter.SetFilterType(static_cast<gEGUIFilterType>(Next()));
            SetUnnamedEnumNumbers(pChild, a_iTurn);
        }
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
            if (Seed.first == "enum_numbers" && Archive.ImportRaw())
            {
                int iTurn = 0;
                for (TSI32 i = 0; i < Archive.GetDocuments().GetCount(); ++i)
                    if (eCDocObject * pDoc = Archive.GetDocuments()[i])
                        if (pDoc->IsKindOf(&eCGuiWindow2::GetThisType()))
                            SetUnnamedEnumNumbers(static_cast<eCGuiWindow2 *>(pDoc), iTurn);
                if (Archive.GetDocuments().GetCount() == 0 || !Archive.WriteBinary())
                    std::fprintf(stderr, "fuzz_hud_window_library: the seed library %s was not written\n",
                                 Seed.first.c_str());
            }
            else if (!Archive.ImportRaw() || Archive.GetDocuments().GetCount() == 0 || !Archive.WriteBinary())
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
    Hud.Open(gEHudPage_Inventory);
    Hud.Close(gEHudPage_Inventory);
    Hud.Destroy();
    return 0;
}
