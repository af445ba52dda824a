// Loads arbitrary bytes as the compiled focus library ("compiled_focus.bin")
// through the focus system: whatever the archive's headers and the
// documents say (mode lists, proxies, the interact collector's filters),
// the read ends, and each map holds documents of its family only, each
// under its own key.
//
// The file lives in a private volume (a mounted "data" folder) without a
// raw folder, so the library is read as it stands.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fuzz/engine/ts_fuzzvolume.h"
#include "game/focus/ts_focusgroundcollector2.h"
#include "game/focus/ts_focusinteractcollector2.h"
#include "game/focus/ts_focuslookatcollector2.h"
#include "game/focus/ts_focussystem2.h"

namespace
{
    std::string const & PrepareFocusVolume()
    {
        static std::string const s_strFolder = g_MountFuzzVolume("focus_library", {"data/compiled/library"});
        return s_strFolder;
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
    std::string const strPath = PrepareFocusVolume() + "/data/compiled/library/compiled_focus.bin";
    {
        std::ofstream Out(strPath, std::ios::binary | std::ios::trunc);
        Out.write(reinterpret_cast<char const *>(a_pData), static_cast<std::streamsize>(a_Size));
    }
    gCFocusSystem2 System;
    System.LoadLibrary();
    CheckFocusMap<gCFocusCollectorMap2, gCFocusCollector2>(System.GetCollectorMap());
    CheckFocusMap<gCFocusIndicatorMap2, gCFocusIndicator2>(System.GetIndicatorMap());
    CheckFocusMap<gCFocusModeMap2, gCFocusMode2>(System.GetModeMap());
    return 0;
}
