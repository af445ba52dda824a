// The game log's paint: the removal of run-out lines, then every line
// measured and drawn (its icon, four shadow copies and its text).
//
// BM_LootStatic2_Paint20: a log of 20 lines, all fully shown, painted
// through its owner-draw message on a device that only counts what it is
// asked to draw.
//
// BM_Baseline_RecordedDraws20x5: the same device asked for 20 x 5 text
// draws of the same texts in a plain loop.

#include <benchmark/benchmark.h>

#include <memory>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/game/ts_benchgameenv.h"
#include "engine/components/gui/ts_guidevice2.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "game/hud/controls/ts_lootstatic2.h"

namespace
{
    TSU32 s_u32LootBenchNow = 0;
    TSU32 LootBenchClock()
    {
        return s_u32LootBenchNow;
    }

    // Counts the draws and sums what they carry, drawing nothing.
    class CLootBenchDevice : public eCGuiDevice2
    {
    public:
        using eCGuiDevice2::DrawImage;
        using eCGuiDevice2::DrawTextW;
        void DrawImage(IRKGuiBitmap2 *, bCRect const & a_Rect, TSU32 a_u32Colour, TSU32) override
        {
            m_u32Sum += static_cast<TSU32>(a_Rect.GetTop()) ^ a_u32Colour;
        }
        void DrawTextW(IRKGuiFont2 *, TSWChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect, TSU32 a_u32Colour,
                       TSU32, TSU32) override
        {
            m_u32Sum += static_cast<TSU32>(a_pRect->top + a_iLength) ^ a_u32Colour ^ static_cast<TSU32>(a_pText[0]);
            ++m_u32Texts;
        }
        TSI32 CalcFontHeight(IRKGuiFont2 *, TSU32) override { return 16; }
        TSU32 m_u32Sum   = 0;
        TSU32 m_u32Texts = 0;
    };

    bCUnicodeString LootBenchText(int a_iLine)
    {
        return bCString(("Found " + std::to_string(a_iLine + 1) + " x Iron Ore").c_str()).GetUnicodeText();
    }

    struct SLootBench
    {
        SLootBench()
        {
            g_BenchGameEnvironment();
            // Another benchmark of the run may have made the GUI module: its
            // device is lent to this one and given back.
            pModule = eCGuiModule2::GetInstance();
            if (!pModule)
            {
                pOwnModule = std::make_unique<eCGuiModule2>();
                pModule    = pOwnModule.get();
            }
            pOldDevice = pModule->GetGuiDevice();
            pModule->SetGuiDevice(&Device);
            gCLootStatic2::SetClockSource(&LootBenchClock);
            s_u32LootBenchNow = 10000;
            Log.PostInitializeProperties();
            if (!Log.Create(bCString("log"), bCPoint(0, 0), static_cast<IRKGuiWnd2 *>(nullptr)))
                std::abort();
            Log.SetSize(bCPoint(400, 1000));
            for (int i = 0; i < 20; ++i)
            {
                gSGameLogLine Line;
                Line.m_strText = LootBenchText(i);
                Log.OnGameMessage(gEHudMessage_GameLog, reinterpret_cast<std::intptr_t>(&Line), 0);
            }
            // The newest started 3.8 s after the first: at 4 s all twenty
            // are fully shown, none run out.
            s_u32LootBenchNow = 14000;
            if (Log.GetLines().GetCount() != 20)
                std::abort();
        }
        ~SLootBench()
        {
            gCLootStatic2::SetClockSource(nullptr);
            pModule->SetGuiDevice(pOldDevice);
        }
        std::unique_ptr<eCGuiModule2> pOwnModule;
        eCGuiModule2 *                pModule    = nullptr;
        eCGuiDevice2 *                pOldDevice = nullptr;
        CLootBenchDevice              Device;
        gCLootStatic2                 Log;
    };
} // namespace

static void BM_LootStatic2_Paint20(benchmark::State & a_State)
{
    SLootBench        Bench;
    tagDRAWITEMSTRUCT Record{};
    for (auto _ : a_State)
        Bench.Log.MsgProcW(Bench.Log.GetHandle(), 43, 0, reinterpret_cast<LPARAM>(&Record));
    benchmark::DoNotOptimize(Bench.Device.m_u32Sum);
    if (Bench.Log.GetLines().GetCount() != 20 || Bench.Device.m_u32Texts == 0)
        a_State.SkipWithError("the twenty lines were not drawn");
}
BENCHMARK(BM_LootStatic2_Paint20);

static void BM_Baseline_RecordedDraws20x5(benchmark::State & a_State)
{
    SLootBench                   Bench;
    std::vector<bCUnicodeString> arrTexts;
    for (int i = 0; i < 20; ++i)
        arrTexts.push_back(LootBenchText(i));
    for (auto _ : a_State)
    {
        TSI32 iTop = 0;
        for (bCUnicodeString const & strText : arrTexts)
        {
            for (int j = 0; j < 5; ++j)
            {
                tagRECT Rect{28 + j, iTop + j, 400, iTop + 28};
                Bench.Device.DrawTextW(nullptr, strText.GetText(), strText.GetLength(), &Rect, 0xFF000000u, 0x124, 0);
            }
            iTop += 28;
        }
    }
    benchmark::DoNotOptimize(Bench.Device.m_u32Sum);
}
BENCHMARK(BM_Baseline_RecordedDraws20x5);
