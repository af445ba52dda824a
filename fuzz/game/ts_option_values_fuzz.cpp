// Reads arbitrary text as the stored values of every setting the option
// pages' spin scripts and the benchmark results read (one line of the
// input per key, the keys taken in turn), then runs each spin script with
// every step (Init, Next, Prev, Cycle) and each benchmark result. Whatever
// the texts say, no script may fault, every spin script answers a text to
// show, and a number a script stored for a setting with a fixed range lies
// in that range.
//
// The seeds are texts of each kind (values in range, out of range, huge,
// negative, words, empty lines); they are written into the folder named by
// KALDER_OPTION_VALUES_SEEDS when that is set:
//
//   KALDER_OPTION_VALUES_SEEDS=fuzz/corpus/option_values build/test/bin/fuzz_option_values -runs=0
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Scripts/Script/ts_scriptlog.h"
#include "Scripts/Script_Saga/Script/ts_scriptinit.h"
#include "engine/core/ts_configadmin.h"
#include "fuzz/engine/ts_fuzzscene.h"
#include "game/hud/controls/ts_spinbutton.h"
#include "game/script/ts_scriptregistry.h"

namespace
{
    char const * const g_arrOptionFuzzKeys[] = {
        "/Game/Difficulty",
        "/Engine/Render/Shader/Quality",
        "/Engine/Render/ViewDistance",
        "/Engine/Graphics/TextureFilterMode",
        "/Engine/Cache/Preset",
        "/Engine/Effect/Quality",
        "/Engine/Render/PostProcessing/DefaultEffect",
        "/Engine/Audio/UseHardwareSounds",
        "/Game/ShowFocusHighlights",
        "/Game/ShowSubtitles",
        "/Game/InvertMouseY",
        "/Engine/Render/Shadows/Quality",
        "/Engine/Vegetation/Quality",
        "/Game/EnableTutorialSystem",
    };

    // The settings whose stored number has a fixed range.
    struct SOptionFuzzRange
    {
        char const * m_pcKey;
        TSI32        m_iMin;
        TSI32        m_iMax;
    };
    SOptionFuzzRange const g_arrOptionFuzzRanges[] = {
        {"/Game/Difficulty", 0, 2},
        {"/Engine/Graphics/TextureFilterMode", 0, 4},
    };

    void WriteOptionSeeds(char const * a_pcFolder)
    {
        g_WriteFuzzSeed(a_pcFolder, "in_range",
                        "1\n2\n3\n4\nMedium\nLow\nDoF\ntrue\nfalse\ntrue\ntrue\nHigh\nLow\ntrue");
        g_WriteFuzzSeed(a_pcFolder, "out_of_range", "7\n9\n0\n12\nUltra\nNone\nBloom\nmaybe\n2\n-1\nyes\nX\nY\n0");
        g_WriteFuzzSeed(a_pcFolder, "negative", "-3\n-2147483648\n-1\n-5\n-\n-\n-\n-\n-\n-\n-\n-\n-\n-");
        g_WriteFuzzSeed(a_pcFolder, "huge", "99999999999999999999\n2147483647\n4294967296\n1e40\n\n\n\n\n\n\n\n\n\n");
        g_WriteFuzzSeed(a_pcFolder, "empty", "");
        g_WriteFuzzSeed(a_pcFolder, "words",
                        "Hard\nhigh\nlow\nmedium\nHIGH\nlow\nhdri\nHardware\nOn\nOff\nOn\noff\nmedium\nOn");
    }

    std::vector<gFScript> & OptionFuzzScripts(char const * a_pcPrefix)
    {
        static std::vector<gFScript> s_arrSpins;
        static std::vector<gFScript> s_arrBenchmarks;
        return std::strcmp(a_pcPrefix, "OnSpin_") == 0 ? s_arrSpins : s_arrBenchmarks;
    }
} // namespace

namespace
{
    // Stores the text's lines as the keys' values and runs every script over
    // them; false when a script faults or a ranged setting leaves its range.
    bool RunOptionScripts(std::string const & a_strInput)
    {
        std::size_t     uStart = 0;
        eCConfigAdmin & Config = eCConfigAdmin::GetInstance();
        for (char const * pcKey : g_arrOptionFuzzKeys)
        {
            std::size_t const uEnd = std::min(a_strInput.find('\n', uStart), a_strInput.size());
            std::string strLine = uStart < a_strInput.size() ? a_strInput.substr(uStart, uEnd - uStart) : std::string();
            strLine             = strLine.substr(0, strLine.find('\0'));
            uStart              = uEnd + 1;
            Config.SetValue(eECfgLayer_Options, bCString(pcKey), bCString(strLine.c_str()));
        }
        for (gFScript pfnSpin : OptionFuzzScripts("OnSpin_"))
            for (TSI32 iKind : {gESpinAction_Init, gESpinAction_Next, gESpinAction_Prev, gESpinAction_Cycle})
            {
                gSSpinArgs Args;
                Args.kind = iKind;
                if (pfnSpin(nullptr, nullptr, nullptr, reinterpret_cast<std::intptr_t>(&Args)) != 1)
                    return false;
            }
        for (gFScript pfnResult : OptionFuzzScripts("OnBenchmarkResult_"))
            if (pfnResult(nullptr, nullptr, nullptr, 0) != 1)
                return false;
        // After every step the ranged settings hold a number in range: each
        // spin script stepped them at least once from whatever was there.
        for (SOptionFuzzRange const & Range : g_arrOptionFuzzRanges)
        {
            TSI32 iValue = Range.m_iMin - 1;
            Config.GetValue(bCString(Range.m_pcKey), iValue, Range.m_iMin - 1);
            if (iValue < Range.m_iMin || iValue > Range.m_iMax)
                return false;
        }
        return true;
    }
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    g_PrepareFuzzScene();
    eCConfigAdmin::GetInstance().CreateConfig(eECfgLayer_Options);
    gSScriptRegistry const * const pRecord = ScriptInit();
    for (TSI32 i = 0; i < pRecord->m_arrScripts.m_iCount; ++i)
    {
        gSScriptRegistryEntry const & Entry  = pRecord->m_arrScripts.m_pData[i];
        char const *                  pcName = Entry.m_strName.GetText();
        for (char const * pcPrefix : {"OnSpin_", "OnBenchmarkResult_"})
            if (pcName && Entry.IsUsable() && std::strncmp(pcName, pcPrefix, std::strlen(pcPrefix)) == 0)
                OptionFuzzScripts(pcPrefix).push_back(reinterpret_cast<gFScript>(Entry.m_pfnFunction));
    }
    if (OptionFuzzScripts("OnSpin_").empty() || OptionFuzzScripts("OnBenchmarkResult_").empty())
        std::abort();
    if (char const * pcFolder = std::getenv("KALDER_OPTION_VALUES_SEEDS"))
        WriteOptionSeeds(pcFolder);
    ScriptLog::Take();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    // The configuration holds 8-bit text up to its first zero, one line a
    // key.
    if (!RunOptionScripts(std::string(reinterpret_cast<char const *>(a_pData), a_Size)))
        std::abort();
    // The script log keeps what the scripts recorded (up to its bound): an
    // input whose lines stayed there would end with more blocks than it
    // found, and libFuzzer would scan the heap for a leak after each.
    ScriptLog::Take();
    return 0;
}
