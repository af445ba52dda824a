// Loads arbitrary bytes as the compiled focus library ("compiled_focus.bin")
// through the focus system: whatever the archive's headers and the
// documents say (mode lists, proxies, the interact collector's filters),
// the read ends, and each map holds documents of its family only, each
// under its own key. The names read resolve through the focus module into
// the system's maps, as in the game.
//
// The file lives in a private volume (a mounted "data" folder). Only a run
// that writes the seeds has a raw folder: without one the library is read
// as it stands. The seeds are libraries the archive itself builds from one
// document of each family (a mode naming its collectors and indicators, the
// ground, look-at and interact collectors, the last with a filter of every
// class, and an indicator of every class); they are written into the folder
// named by
// KALDER_FOCUS_LIBRARY_SEEDS when that is set:
//
//   KALDER_FOCUS_LIBRARY_SEEDS=fuzz/corpus/focus_library_bin build/test/bin/fuzz_focus_library_bin -runs=0
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <vector>

#include "engine/io/archivesystem/ts_docarchive.h"

#include "fuzz/engine/ts_fuzzscene.h"
#include "fuzz/engine/ts_fuzzvolume.h"
#include "game/focus/ts_focusanglefilter2.h"
#include "game/focus/ts_focusboxfilter2.h"
#include "game/focus/ts_focuscrosshairindicator2.h"
#include "game/focus/ts_focusdistancefilter2.h"
#include "game/focus/ts_focusgroundcollector2.h"
#include "game/focus/ts_focusinteractcollector2.h"
#include "game/focus/ts_focuslightindicators2.h"
#include "game/focus/ts_focuslineofsightfilter2.h"
#include "game/focus/ts_focuslookatcollector2.h"
#include "game/focus/ts_focusmodule2.h"
#include "game/focus/ts_focuspotentialfieldfilter2.h"
#include "game/focus/ts_focuspriorityfilter2.h"
#include "game/focus/ts_focusscreenpointindicator2.h"
#include "game/focus/ts_focusspawnindicator2.h"
#include "game/focus/ts_focussystem2.h"

namespace
{
    std::string const & PrepareFocusVolume()
    {
        static std::string const s_strFolder =
            std::getenv("KALDER_FOCUS_LIBRARY_SEEDS")
                ? g_MountFuzzVolume("focus_library", {"data/compiled/library", "data/raw/library/focus"})
                : g_MountFuzzVolume("focus_library", {"data/compiled/library"});
        return s_strFolder;
    }

    std::string FocusLibraryPath()
    {
        return PrepareFocusVolume() + "/data/compiled/library/compiled_focus.bin";
    }

    void WriteFocusLibrarySeeds(char const * a_pcFolder)
    {
        bCString const strFolder(c_pcFocusRawPath);
        auto *         pInteract = static_cast<gCFocusInteractCollector2 *>(gCFocusInteractCollector2::CreateObject());
        for (bCObjectBase * (*pfnCreate)() :
             {&gCFocusInteractFilter2::CreateObject, &gCFocusInteractAngleFilter2::CreateObject,
              &gCFocusInteractAzimuthFilter2::CreateObject, &gCFocusInteractElevationFilter2::CreateObject,
              &gCFocusInteractDistanceFilter2::CreateObject, &gCFocusInteractBoxFilter2::CreateObject,
              &gCFocusInteractLineOfSightFilter2::CreateObject, &gCFocusInteractPotentialFieldFilter2::CreateObject,
              &gCFocusInteractPriorityFilter2::CreateObject, &gCFocusInteractGlobalScriptPriorityFilter2::CreateObject,
              &gCFocusInteractScriptPriorityFilter2::CreateObject})
        {
            auto * pFilter = static_cast<gCFocusInteractFilter2 *>(pfnCreate());
            pInteract->AccessFilters().Add(pFilter);
            pFilter->ReleaseReference();
        }
        pInteract->AccessFilters().Add(nullptr);
        pInteract->SaveRawAs(bCString("Interact"), strFolder);
        pInteract->ReleaseReference();
        auto * pGround = static_cast<gCFocusGroundCollector2 *>(gCFocusGroundCollector2::CreateObject());
        pGround->SaveRawAs(bCString("Ground"), strFolder);
        pGround->ReleaseReference();
        auto * pLook = static_cast<gCFocusLookAtCollector2 *>(gCFocusLookAtCollector2::CreateObject());
        pLook->SaveRawAs(bCString("LookAt"), strFolder);
        pLook->ReleaseReference();
        // One indicator of every class, each under the name of its file.
        struct SFocusSeedIndicator
        {
            char const * m_pcName;
            bCObjectBase * (*m_pfnCreate)();
        } const arrIndicators[] = {{"Marker", &gCFocusIndicator2::CreateObject},
                                   {"Cross", &gCFocusCrossHairIndicator2::CreateObject},
                                   {"Point", &gCFocusScreenPointIndicator2::CreateObject},
                                   {"Highlight", &gCFocusHighlightIndicator2::CreateObject},
                                   {"Name", &gCFocusNameIndicator2::CreateObject},
                                   {"Health", &gCFocusHealthIndicator2::CreateObject},
                                   {"Spawn", &gCFocusSpawnIndicator2::CreateObject}};
        for (SFocusSeedIndicator const & Seed : arrIndicators)
        {
            auto * pIndicator = static_cast<gCFocusIndicator2 *>(Seed.m_pfnCreate());
            pIndicator->SaveRawAs(bCString(Seed.m_pcName), strFolder);
            pIndicator->ReleaseReference();
        }
        // The mode's names resolve through the module into the seed's maps,
        // so that its raw file names them.
        gCFocusSystem2 Names;
        gCFocusModule2::GetStaticInstance().SetMaps(&Names.GetCollectorMap(), &Names.GetIndicatorMap());
        auto * pMode = static_cast<gCFocusMode2 *>(gCFocusMode2::CreateObject());
        for (char const * pcName : {"ground", "lookat", "interact"})
            pMode->GetCollectors().AddNew().SetName(bCString(pcName));
        for (SFocusSeedIndicator const & Seed : arrIndicators)
            pMode->GetIndicators().AddNew().SetName(bCString(Seed.m_pcName));
        pMode->SaveRawAs(bCString("Default"), strFolder);
        pMode->ReleaseReference();
        eSDocArchiveConfig Config;
        Config.m_strCompiledFolder = "#K4:/data/compiled/library/";
        Config.m_strCompiledName   = "compiled_focus";
        Config.m_strCompiledExt    = ".bin";
        Config.m_strRawFolder      = strFolder;
        for (char const * pcExt : {".xfoccol", ".xfocind", ".xfocmod"})
            Config.m_arrRawExts.Add(bCString(pcExt));
        eCDocArchive Archive;
        Archive.Create(Config);
        TSI32 const iDocuments = 4 + static_cast<TSI32>(std::size(arrIndicators));
        if (!Archive.ImportRaw() || Archive.GetDocuments().GetCount() != iDocuments || !Archive.WriteBinary())
            std::fprintf(stderr, "fuzz_focus_library_bin: the seed library was not written (%d documents)\n",
                         static_cast<int>(Archive.GetDocuments().GetCount()));
        std::ifstream     In(FocusLibraryPath(), std::ios::binary);
        std::string const strBytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
        g_WriteFuzzSeed(a_pcFolder, "families", strBytes);
        Archive.GetDocuments().RemoveAll();
        Names.Clear();
        gCFocusModule2::GetStaticInstance().SetMaps(nullptr, nullptr);
        std::vector<std::string> arrFiles = {"Interact.xfoccol", "Ground.xfoccol", "LookAt.xfoccol", "Default.xfocmod"};
        for (SFocusSeedIndicator const & Seed : arrIndicators)
            arrFiles.push_back(std::string(Seed.m_pcName) + ".xfocind");
        for (std::string const & strFile : arrFiles)
            std::remove((PrepareFocusVolume() + "/data/raw/library/focus/" + strFile).c_str());
    }

    template <typename TMap, typename TDocument> void CheckFocusMap(TMap const & a_Map)
    {
        for (TDocument * pDocument : a_Map.GetDocuments())
            if (!pDocument || !pDocument->IsKindOf(&TDocument::GetThisType()) ||
                a_Map.FindDoc(pDocument->GetFileKey()) != pDocument)
                std::abort();
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    g_PrepareFuzzScene();
    std::string const strPath  = FocusLibraryPath();
    static bool const s_bSeeds = []
    {
        if (char const * pcFolder = std::getenv("KALDER_FOCUS_LIBRARY_SEEDS"))
            WriteFocusLibrarySeeds(pcFolder);
        return true;
    }();
    (void)s_bSeeds;
    {
        std::ofstream Out(strPath, std::ios::binary | std::ios::trunc);
        Out.write(reinterpret_cast<char const *>(a_pData), static_cast<std::streamsize>(a_Size));
    }
    // As the module does: the names read resolve through the system's maps.
    gCFocusSystem2   System;
    gCFocusModule2 & Module = gCFocusModule2::GetStaticInstance();
    Module.SetMaps(&System.GetCollectorMap(), &System.GetIndicatorMap());
    System.LoadLibrary();
    CheckFocusMap<gCFocusCollectorMap2, gCFocusCollector2>(System.GetCollectorMap());
    CheckFocusMap<gCFocusIndicatorMap2, gCFocusIndicator2>(System.GetIndicatorMap());
    CheckFocusMap<gCFocusModeMap2, gCFocusMode2>(System.GetModeMap());
    System.Clear();
    Module.SetMaps(nullptr, nullptr);
    return 0;
}
