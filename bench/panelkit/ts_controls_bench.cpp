// The controls' heavy paths against the plain work underneath: typing 10,000
// characters into the edit's text buffer against std::u16string::insert,
// painting an edit that holds 10,000 characters against one shaping of its
// text (and against the three shapings a paint made when every position
// shaped the text anew), and relaying 10,000 mouse moves to a tool tip with
// 500 tools against a direct scan of their rectangles.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bedrock/math/ts_rect.h"
#include "panelkit/ts_module.h"
#include "panelkit/ts_tooltip.h"
#include "panelkit/ts_unibuffer.h"
#include "platform/wintypes/ts_wincontrols.h"
#include "ts_recordingdevice.h"

namespace
{
    // The caret and selection positions further down are counted back from this length, the
    // furthest by 50, so it has to stay above 50 for them to remain inside the text.
    constexpr TSI32 s_iCharacters = 10000;

    // The module with a recording device that records nothing, for the time
    // of one benchmark; the device the module had before comes back after.
    struct SModule
    {
        // The module and both devices are held for the whole life of the struct and given back in
        // the destructor. m_pPrevious stays null when the module had no device.
        IRKModulePanelkit * m_pModule   = nullptr;
        CRecordingDevice *  m_pDevice   = nullptr;
        IRKGuiDevice2 *     m_pPrevious = nullptr;

        SModule()
        {
            m_pModule   = RKPanelkit_QueryModule();
            m_pPrevious = m_pModule->GetDevice();
            // Our own reference keeps the old device alive while the module points at another one,
            // so it can be put back at the end.
            if (m_pPrevious)
                m_pPrevious->AddRef();
            m_pDevice = g_RKNewObject<CRecordingDevice>();
            m_pDevice->AddRef();
            m_pDevice->m_bRecord = false;
            m_pModule->SetDevice(m_pDevice);
        }

        ~SModule()
        {
            // The old device, or null, goes back in before our references are dropped, so the
            // module is not left with a device this struct has already given up.
            m_pModule->SetDevice(m_pPrevious);
            if (m_pPrevious)
                m_pPrevious->Release();
            m_pDevice->Release();
            m_pModule->Release();
        }
    };

    // --- typing ----------------------------------------------------------------------

    void BM_UniBuffer_Type10k(benchmark::State & a_State)
    {
        for (auto _ : a_State)
        {
            // A new buffer for each iteration makes every run start from empty, so its
            // construction, growth and destruction are part of the measured time.
            CRKUniBuffer Buffer;
            Buffer.SetGrowthStep(10);
            // The index equals the number of characters typed so far, so each insert lands at the
            // end, as in typing. The letters cycle through the alphabet: i = 27 gives 'b'.
            for (TSI32 i = 0; i < s_iCharacters; ++i)
                Buffer.InsertChar(i, static_cast<TSWChar>(u'a' + i % 26));
            benchmark::DoNotOptimize(Buffer.GetTextPointer());
        }
        a_State.SetItemsProcessed(a_State.iterations() * s_iCharacters);
    }
    BENCHMARK(BM_UniBuffer_Type10k)->Unit(benchmark::kMicrosecond);

    void BM_Baseline_U16StringInsert10k(benchmark::State & a_State)
    {
        for (auto _ : a_State)
        {
            std::u16string strText;
            // begin() is taken anew for each insert because an insertion may reallocate and
            // invalidate older iterators. With i equal to the length, begin() + i is the end, the
            // same position the buffer benchmark uses.
            for (TSI32 i = 0; i < s_iCharacters; ++i)
                strText.insert(strText.begin() + i, static_cast<char16_t>(u'a' + i % 26));
            benchmark::DoNotOptimize(strText.data());
        }
        a_State.SetItemsProcessed(a_State.iterations() * s_iCharacters);
    }
    BENCHMARK(BM_Baseline_U16StringInsert10k)->Unit(benchmark::kMicrosecond);

    // --- painting an edit ------------------------------------------------------------------

    std::u16string LongText()
    {
        std::u16string strText;
        // Every seventh character is a space, which gives words of six letters: i = 0 to 5 are 'a'
        // to 'f', i = 6 is the space and i = 7 is 'h'.
        for (TSI32 i = 0; i < s_iCharacters; ++i)
            strText.push_back(i % 7 == 6 ? u' ' : static_cast<char16_t>(u'a' + i % 26));
        return strText;
    }

    void BM_Edit_Paint10k(benchmark::State & a_State)
    {
        // Declared before the edit is created, so the window is made with the recording device in
        // place and is destroyed while that device is still set.
        SModule        M;
        std::u16string strText = LongText();
        IRKGuiWnd2 *   pEdit = M.m_pModule->CreateWindowExW(nullptr, 0, u"Edit", strText.c_str(), WS_VISIBLE, 0, 0, 400,
                                                            20, nullptr, 0, nullptr, 0);
        // Focused, with a selection in view: the paint asks three positions.
        pEdit->SetFocus();
        // Selects characters 9970 to 9990, near the end of the text.
        pEdit->SendMessageW(EM_SETSEL, s_iCharacters - 30, s_iCharacters - 10);
        // Cleared after creation, focus and selection, so that shaping done during the setup is
        // not charged to the paints.
        M.m_pDevice->m_iAnalyses = 0;
        for (auto _ : a_State)
            benchmark::DoNotOptimize(pEdit->SendMessageW(WM_PAINT, 0, 0));
        // An average over all iterations: 2000 analyses in 1000 paints give 2.
        a_State.counters["shapings_per_paint"] =
            static_cast<double>(M.m_pDevice->m_iAnalyses) / static_cast<double>(a_State.iterations());
        M.m_pModule->DestroyWnd(pEdit);
    }
    BENCHMARK(BM_Edit_Paint10k)->Unit(benchmark::kMicrosecond);

    // One shaping of the text and the three positions a paint needs.
    void BM_Baseline_ShapeOnce10k(benchmark::State & a_State)
    {
        CRecordingDevice Device;
        std::u16string   strText = LongText();
        for (auto _ : a_State)
        {
            // One analysis serves all three positions, 9950, 9970 and 9990; the last two are the
            // selection's ends in the edit benchmark. It is freed only after the last query,
            // inside the timed loop.
            void * pAnalysis = Device.Analyze(nullptr, strText.c_str());
            for (TSI32 iIndex : {s_iCharacters - 50, s_iCharacters - 30, s_iCharacters - 10})
                benchmark::DoNotOptimize(Device.CaretToPixel(iIndex, pAnalysis));
            Device.FreeAnalysis(pAnalysis);
        }
    }
    BENCHMARK(BM_Baseline_ShapeOnce10k)->Unit(benchmark::kMicrosecond);

    // What a paint cost when every position shaped the whole text again.
    void BM_Reference_ShapePerPosition10k(benchmark::State & a_State)
    {
        CRecordingDevice Device;
        std::u16string   strText = LongText();
        for (auto _ : a_State)
            for (TSI32 iIndex : {s_iCharacters - 50, s_iCharacters - 30, s_iCharacters - 10})
            {
                // Analysis and release sit inside the loop over positions, so an iteration does
                // three of each where the baseline does one. The positions are the same, which
                // leaves the repeated shaping as the difference.
                void * pAnalysis = Device.Analyze(nullptr, strText.c_str());
                benchmark::DoNotOptimize(Device.CaretToPixel(iIndex, pAnalysis));
                Device.FreeAnalysis(pAnalysis);
            }
    }
    BENCHMARK(BM_Reference_ShapePerPosition10k)->Unit(benchmark::kMicrosecond);

    // --- tool tips ------------------------------------------------------------------------------

    constexpr TSI32 s_iTools = 500, s_iMoves = 10000;

    // 500 tools of 20 x 20 in rows of 25 over a 500 x 400 window; the moves
    // sweep the window.
    tagRECT ToolRect(TSI32 a_iTool)
    {
        // Tool 27 is in column 2 of row 1 and gets the rectangle (40, 20, 60, 40). Twenty rows of
        // 25 cover the window without gaps.
        TSI32 iX = (a_iTool % 25) * 20, iY = (a_iTool / 25) * 20;
        return {iX, iY, iX + 20, iY + 20};
    }

    tagPOINT MovePoint(TSI32 a_iMove)
    {
        // The remainders keep each point inside the window: move 14 gives 518 % 500 = 18 and 154.
        // The pairs repeat after 2000 moves, so 10,000 moves run through the same path five times.
        return {(a_iMove * 37) % 500, (a_iMove * 11) % 400};
    }

    void BM_ToolTip_Relay10kMoves500Tools(benchmark::State & a_State)
    {
        SModule      M;
        IRKGuiWnd2 * pWnd = M.m_pModule->CreateWindowExW(nullptr, 0, u"Static", u"", WS_VISIBLE, 0, 0, 500, 400,
                                                         nullptr, 0, nullptr, 0);
        IRKGuiWnd2 * pTip =
            M.m_pModule->CreateWindowExW(nullptr, 0, u"ToolTip", u"", WS_POPUP, 0, 0, 100, 100, pWnd, 0, nullptr, 0);
        for (TSI32 i = 0; i < s_iTools; ++i)
        {
            tagUI_TTTOOLINFOW Info = {};
            Info.cbSize            = RK_TTTOOLINFO_V2_SIZE;
            Info.hwnd              = pWnd;
            // All tools share one window, so the index as id is what tells them apart.
            Info.uId               = static_cast<std::uintptr_t>(i);
            Info.rect              = ToolRect(i);
            Info.lpszText          = u"tip";
            pTip->SendMessageW(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&Info));
        }
        for (auto _ : a_State)
            for (TSI32 i = 0; i < s_iMoves; ++i)
            {
                tagPOINT  Point = MovePoint(i);
                // The message names the window the tools were registered with. Both coordinates
                // stay below 500 and so fit the 16-bit halves of the LPARAM.
                tagUI_MSG Msg   = {pWnd, WM_MOUSEMOVE, 0, MAKELPARAM(Point.x, Point.y)};
                pTip->SendMessageW(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&Msg));
            }
        a_State.SetItemsProcessed(a_State.iterations() * s_iMoves);
        // The tip goes before the window it was created under and its tools refer to, so it does
        // not outlive that window.
        M.m_pModule->DestroyWnd(pTip);
        M.m_pModule->DestroyWnd(pWnd);
    }
    BENCHMARK(BM_ToolTip_Relay10kMoves500Tools)->Unit(benchmark::kMicrosecond);

    void BM_Baseline_RectScan10kMoves500Tools(benchmark::State & a_State)
    {
        std::vector<bCRect> arrRects;
        for (TSI32 i = 0; i < s_iTools; ++i)
            arrRects.push_back(bCRect(ToolRect(i)));
        for (auto _ : a_State)
            for (TSI32 i = 0; i < s_iMoves; ++i)
            {
                tagPOINT Point = MovePoint(i);
                TSI32    iHit  = -1;
                // The scan stops at the first hit, so its cost grows with the tool's index: move
                // 14 at (18, 154) lies in row 7, column 0, which is tool 175, found on the 176th
                // test.
                for (std::size_t Index = 0; Index < arrRects.size(); ++Index)
                    if (arrRects[Index].Contains(bCPoint(Point)))
                    {
                        iHit = static_cast<TSI32>(Index);
                        break;
                    }
                // Uses the result, as otherwise the compiler could drop the whole scan.
                benchmark::DoNotOptimize(iHit);
            }
        a_State.SetItemsProcessed(a_State.iterations() * s_iMoves);
    }
    BENCHMARK(BM_Baseline_RectScan10kMoves500Tools)->Unit(benchmark::kMicrosecond);
} // namespace
