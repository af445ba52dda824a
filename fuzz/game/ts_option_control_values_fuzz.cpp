// Reads arbitrary bytes as hand-edited option values: line n of the input
// (cut at '\n') is the text stored under the n-th key the option sliders
// read, in the "options:" layer. Then every option control refreshes on
// both refresh messages and takes scroll notifications of every code at
// the input's own position and at the edges of the 16-bit range; the
// display-mode checks take modes made of the input's bytes. Whatever the
// values, nothing crashes, and the sorted modes are in width order.
//
// The seeds (the defaults, numbers out of range, garbage, empty values) are
// written into the folder named by KALDER_OPTION_CONTROL_SEEDS when that is
// set:
//
//   KALDER_OPTION_CONTROL_SEEDS=fuzz/corpus/option_control_values build/test/bin/fuzz_option_control_values -runs=0
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/ts_configadmin.h"
#include "fuzz/engine/ts_fuzzscene.h"
#include "game/hud/controls/ts_audiospeakertrackbar2.h"
#include "game/hud/controls/ts_audiovolumescrollbar2.h"
#include "game/hud/controls/ts_audiovolumetrackbar2.h"
#include "game/hud/controls/ts_gammascrollbar2.h"
#include "game/hud/controls/ts_gammatrackbar2.h"
#include "game/hud/controls/ts_mouseinvaxistrackbar2.h"
#include "game/hud/controls/ts_mousesensitivitytrackbar2.h"
#include "game/hud/controls/ts_resolutionlistctrl2.h"
#include "game/hud/controls/ts_resolutiontrackbar2.h"
#include "game/hud/controls/ts_speakerstatic.h"
#include "game/hud/controls/ts_subtitletrackbar2.h"

namespace
{
    char const * const g_arrFuzzOptionKeys[] = {"/Engine/Input/Mouse/SensitivityX", "/Engine/Input/Mouse/SensitivityY",
                                                "/Engine/Input/Mouse/InvertX",      "/Engine/Input/Mouse/InvertY",
                                                "/Game/Language/ForceSubtitles",    "/Engine/Audio/Volume/Master",
                                                "/Engine/Graphics/Mixer/Brightness"};

    // The list starts with one empty line, so empty input still gives one entry and a trailing
    // '\n' adds an empty last one. Zero bytes are dropped, because the caller passes each line on
    // as a C string, which would end at the first of them.
    std::vector<std::string> FuzzOptionLines(std::uint8_t const * a_pData, std::size_t a_Size)
    {
        std::vector<std::string> arrLines(1);
        for (std::size_t i = 0; i < a_Size; ++i)
        {
            char const c = static_cast<char>(a_pData[i]);
            if (c == '\n')
                arrLines.emplace_back();
            else if (c != '\0')
                arrLines.back() += c;
        }
        return arrLines;
    }

    // Every scroll code at each position, both scroll messages.
    void FuzzOptionScroll(eCGuiWindow2 & a_Control, TSI32 a_iPosition)
    {
        // The input's own position can repeat one of the fixed ones. Each control takes 6
        // positions times 10 codes times 2 messages, 120 notifications in all.
        for (TSI32 iPosition : {a_iPosition, -32768, -100, 0, 100, 32767})
            for (TSU32 u32Code = 0; u32Code <= 9; ++u32Code)
                for (TSU32 u32Message : {276u, 277u})
                {
                    // The code sits in the low word and the position in the high word. The mask
                    // cuts a negative position to its 16 bits: -100 becomes 0xFF9C, which with
                    // code 5 gives 0xFF9C0005.
                    WPARAM const wParam = static_cast<WPARAM>((static_cast<TSU32>(iPosition) & 0xFFFF) << 16 | u32Code);
                    a_Control.MsgProcW(a_Control.GetHandle(), u32Message, wParam, 0);
                }
    }

    void FuzzOptionRefresh(eCGuiWindow2 & a_Control, TSI32 a_iPosition)
    {
        a_Control.OnGameMessage(32825, 0, 0);
        a_Control.OnGameMessage(32791, 0, 0);
        FuzzOptionScroll(a_Control, a_iPosition);
    }

    // Runs one control from creation to release. The selection comes before the refresh, so that
    // the refresh and the scrolls already work on the chosen channel, ramp or axis; a null
    // a_pfnSelect leaves the control as initialised.
    template <class T> void FuzzOptionControl(TSI32 a_iSelector, TSI32 a_iPosition, void (*a_pfnSelect)(T &, TSI32))
    {
        T * pControl = new T;
        pControl->PostInitializeProperties();
        if (a_pfnSelect)
            a_pfnSelect(*pControl, a_iSelector);
        FuzzOptionRefresh(*pControl, a_iPosition);
        pControl->ReleaseReference();
    }

    void WriteOptionControlSeeds(char const * a_pcFolder)
    {
        struct SSeed
        {
            char const * m_pcName;
            char const * m_pcText;
        };
        // Each text ends in '\n', so the splitter returns eight lines for it; the empty eighth has
        // no key and is ignored.
        SSeed const aSeeds[] = {
            {"defaults", "0.500000\n0.500000\nfalse\nfalse\ntrue\n255\n0.000000\n"},
            {"range", "7.5\n-3\n2\n-1\n17\n99999\n1e30\n"},
            {"garbage", "abc\n0x1p4\nmaybe\n\xff\xfe\n  true\n--5\nnan\n"},
            {"empty", "\n\n\n\n\n\n\n"},
            {"huge", "1e39\n-1e39\n4294967296\n99999999999999999999\ninf\n-inf\n-nan\n"},
        };
        for (SSeed const & Seed : aSeeds)
            g_WriteFuzzSeed(a_pcFolder, Seed.m_pcName, Seed.m_pcText);
    }
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    g_PrepareFuzzScene();
    if (char const * pcFolder = std::getenv("KALDER_OPTION_CONTROL_SEEDS"))
        WriteOptionControlSeeds(pcFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    g_PrepareFuzzScene();
    eCConfigAdmin & Config = eCConfigAdmin::GetInstance();
    // Values of the previous input must not carry over, or a crash would depend on more than the
    // current bytes. Keys beyond the last line stay unset in the fresh layer.
    Config.DropLayers();
    Config.CreateConfig(eECfgLayer_Options);
    std::vector<std::string> const arrLines = FuzzOptionLines(a_pData, a_Size);
    for (std::size_t i = 0; i < arrLines.size() && i < std::size(g_arrFuzzOptionKeys); ++i)
        Config.SetValue<bCString>(eECfgLayer_Options, bCString(g_arrFuzzOptionKeys[i]), bCString(arrLines[i].c_str()));

    // The first two bytes serve twice, as text of the option lines and as a signed position: 9C FF
    // reads as -100 on a little-endian machine. Shorter input leaves the position at 0.
    TSI16 i16Position = 0;
    if (a_Size >= 2)
        std::memcpy(&i16Position, a_pData, 2);
    TSI32 const iPosition = i16Position;
    // The last byte maps to -128..127, so the setters below also get values that name no
    // enumerator. Input ending in '\n' (10) selects -118.
    TSI32 const iSelector = a_Size ? static_cast<TSI32>(a_pData[a_Size - 1]) - 128 : 0;

    FuzzOptionControl<gCAudioVolumeTrackbar2>(
        iSelector, iPosition,
        [](gCAudioVolumeTrackbar2 & a_Bar, TSI32 a_iValue)
        { a_Bar.SetAudioChannelGroup(static_cast<eEAudioChannelGroup>(a_iValue)); });
    FuzzOptionControl<gCAudioVolumeScrollBar2>(
        iSelector, iPosition,
        [](gCAudioVolumeScrollBar2 & a_Bar, TSI32 a_iValue)
        { a_Bar.SetAudioChannelGroup(static_cast<eEAudioChannelGroup>(a_iValue)); });
    FuzzOptionControl<gCGammaTrackbar2>(iSelector, iPosition,
                                        [](gCGammaTrackbar2 & a_Bar, TSI32 a_iValue)
                                        { a_Bar.SetGammaRamp(static_cast<gEGammaRamp>(a_iValue)); });
    FuzzOptionControl<gCGammaScrollBar2>(iSelector, iPosition,
                                         [](gCGammaScrollBar2 & a_Bar, TSI32 a_iValue)
                                         { a_Bar.SetGammaRamp(static_cast<gEGammaRamp>(a_iValue)); });
    // Axes 0 and 1 run for every input, whatever its last byte; the third pass adds the arbitrary
    // one.
    for (TSI32 iAxis : {0, 1, iSelector})
    {
        FuzzOptionControl<gCMouseSensitivityTrackbar2>(iAxis, iPosition,
                                                       [](gCMouseSensitivityTrackbar2 & a_Bar, TSI32 a_iValue)
                                                       { a_Bar.SetMouseAxis(static_cast<gEMouseAxis>(a_iValue)); });
        FuzzOptionControl<gCMouseInvAxisTrackbar2>(iAxis, iPosition,
                                                   [](gCMouseInvAxisTrackbar2 & a_Bar, TSI32 a_iValue)
                                                   { a_Bar.SetMouseAxis(static_cast<gEMouseAxis>(a_iValue)); });
    }
    FuzzOptionControl<gCSubtitleTrackbar2>(0, iPosition, nullptr);
    FuzzOptionControl<gCAudioSpeakerTrackbar2>(0, iPosition, nullptr);
    FuzzOptionControl<gCResolutionTrackbar2>(0, iPosition, nullptr);

    gCSpeakerStatic * pSpeakers = new gCSpeakerStatic;
    LRESULT           lResult   = 0;
    pSpeakers->OnWndMsg(20, 0, 0, &lResult);
    pSpeakers->ReleaseReference();

    gCResolutionListCtrl2 * pList = new gCResolutionListCtrl2;
    // 0x804F is sent a second time so that it also runs on the state 0x8050 leaves behind.
    for (TSI32 iMessage : {32825, 0x804E, 0x804F, 0x8050, 0x804F})
        pList->OnGameMessage(iMessage, 0, 0);
    pList->ReleaseReference();

    // Display modes made of the input's bytes: any size, zero included.
    std::vector<eCGfxShared::eSGfxContextDesc> arrModes;
    // Only whole 16-byte records count: 40 bytes give two modes and the last 8 are ignored. The
    // cap of 64 modes bounds the work for large input.
    for (std::size_t i = 0; i + 16 <= a_Size && arrModes.size() < 64; i += 16)
    {
        eCGfxShared::eSGfxContextDesc Desc{};
        std::memcpy(&Desc.m_u32Adapter, a_pData + i, 4);
        std::memcpy(&Desc.m_ModeDesc.m_u32Width, a_pData + i + 4, 4);
        std::memcpy(&Desc.m_ModeDesc.m_u32Height, a_pData + i + 8, 4);
        std::memcpy(&Desc.m_ModeDesc.m_u32RefreshRate, a_pData + i + 12, 4);
        // This byte is also the first byte of the adapter number, so the two are not independent:
        // odd gives 21, even gives 22.
        Desc.m_ModeDesc.m_u32Format = a_pData[i] % 2 ? 21 : 22;
        // Taken before the push, so it numbers the modes from 0 in input order.
        Desc.m_u32Mode              = static_cast<TSU32>(arrModes.size());
        // The answer is dropped, as either one is acceptable for arbitrary sizes; the call only
        // has to return.
        gCResolutionListCtrl2::IsModeAllowed(Desc);
        arrModes.push_back(Desc);
    }
    gCResolutionTrackbar2::SortModes(arrModes);
    // Starting at 1 lets an empty or single-entry list pass. Equal widths pass too, and the order
    // of heights or refresh rates among them is not checked.
    for (std::size_t i = 1; i < arrModes.size(); ++i)
        if (arrModes[i].m_ModeDesc.m_u32Width < arrModes[i - 1].m_ModeDesc.m_u32Width)
            std::abort();
    Config.DropLayers();
    return 0;
}
