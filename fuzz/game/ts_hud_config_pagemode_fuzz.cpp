// Reads arbitrary text as the stored "/Game/UserPageMode": the HUD system
// made over an empty window library takes it as its user page mode, and
// whatever the text says, the mode is one of 0 to 7, a plain decimal
// number (spaces around it aside) is that mode when it is 7 at most and 7
// otherwise, the mode is written back as a number, and a forced mode
// followed by a restore comes back to it (the page mode itself reads as none:
// the empty library has no "Game" page to hold it).
//
// The seeds are texts of each kind (a mode, one out of range, a negative
// one, one with spaces, words, an empty text); they are written into the
// folder named by KALDER_HUD_CONFIG_PAGEMODE_SEEDS when that is set:
//
//   KALDER_HUD_CONFIG_PAGEMODE_SEEDS=fuzz/corpus/hud_config_pagemode build/test/bin/fuzz_hud_config_pagemode -runs=0
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/ts_configadmin.h"
#include "engine/io/archivesystem/ts_docarchive.h"
#include "fuzz/engine/ts_fuzzscene.h"
#include "game/hud/ts_hudsystem2.h"

namespace
{
    char const * const g_pcFuzzUserPageModeKey = "/Game/UserPageMode";

    void WritePageModeSeeds(char const * a_pcFolder)
    {
        g_WriteFuzzSeed(a_pcFolder, "four", "4");
        g_WriteFuzzSeed(a_pcFolder, "eight", "8");
        g_WriteFuzzSeed(a_pcFolder, "negative", "-1");
        g_WriteFuzzSeed(a_pcFolder, "spaced", "  6 ");
        g_WriteFuzzSeed(a_pcFolder, "words", "UserMax");
        g_WriteFuzzSeed(a_pcFolder, "huge", "99999999999999999999");
        g_WriteFuzzSeed(a_pcFolder, "empty", "");
    }
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    g_PrepareFuzzScene();
    eCConfigAdmin::GetInstance().CreateConfig(eECfgLayer_Options);
    if (char const * pcFolder = std::getenv("KALDER_HUD_CONFIG_PAGEMODE_SEEDS"))
        WritePageModeSeeds(pcFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    // The configuration holds 8-bit text up to its first zero.
    std::string strText(reinterpret_cast<char const *>(a_pData), a_Size);
    strText = strText.substr(0, strText.find('\0'));
    bCString const  strStored(strText.c_str());
    eCConfigAdmin & Config = eCConfigAdmin::GetInstance();
    Config.SetValue(eECfgLayer_Options, bCString(g_pcFuzzUserPageModeKey), strStored);

    eCDocArchive Archive;
    gCHudSystem2 Hud;
    Hud.CreateFromArchive(Archive);
    TSI32 const iMode = static_cast<TSI32>(Hud.GetUserPageMode());
    if (iMode < 0 || iMode > 7)
        std::abort();
    // A plain decimal within range is that mode; the rest reads as 7.
    bCString strTrimmed(strStored);
    strTrimmed.Trim();
    bool        bDigits = !strTrimmed.IsEmpty();
    std::string strDigits(strTrimmed.GetText() ? strTrimmed.GetText() : "");
    for (char c : strDigits)
        bDigits = bDigits && c >= '0' && c <= '9';
    if (bDigits && strDigits.size() < 10)
    {
        long const lNumber = std::stol(strDigits);
        if (iMode != (lNumber <= 7 ? static_cast<TSI32>(lNumber) : 7))
            std::abort();
    }
    TSI32 iWritten = -1;
    Config.GetValue(bCString(g_pcFuzzUserPageModeKey), iWritten, TSI32(-2));
    if (iWritten != iMode)
        std::abort();

    // The library has no "Game" page, whose mode the page mode is: it reads
    // as none throughout, and the user's mode comes back.
    Hud.SetPageMode(gEPageMode_Lockpick, false);
    Hud.RestoreUserPageMode();
    if (Hud.GetPageMode() != gEPageMode_None || static_cast<TSI32>(Hud.GetUserPageMode()) != iMode)
        std::abort();
    Hud.Destroy();
    return 0;
}
