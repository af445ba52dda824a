// Posted messages through the queue, the window procedure and the handler's
// dispatch, against calling the handler directly: 1,000,000 messages posted,
// then fetched and dispatched, per iteration, so that the queue holds them
// all at once.

#include <benchmark/benchmark.h>

#include "bench/ts_benchscale.h"
#include "engine/app/ts_window.h"
#include "platform/winsys/ts_winsys.h"

namespace
{
    class eCBenchWindow : public eCWindow
    {
    public:
        LRESULT OnUser(UINT, WPARAM a_wParam, LPARAM) override
        {
            m_u64Sum += a_wParam;
            return 0;
        }
        TSU64 m_u64Sum = 0;
    };

    constexpr int g_iBatch = 1000000 / c_iSizeScale;

    eCBenchWindow & Window()
    {
        static eCBenchWindow * const s_pWindow = []
        {
            auto * pWindow = new eCBenchWindow;
            if (!pWindow->Create(eCWindow::eSCreate{}))
                std::abort();
            return pWindow;
        }();
        return *s_pWindow;
    }

    void BM_Messages_PostPeekDispatch(benchmark::State & a_State)
    {
        eCBenchWindow & W    = Window();
        HWND            hWnd = W.GetHandle();
        for (auto _ : a_State)
        {
            for (int i = 0; i < g_iBatch; ++i)
                PostMessageA(hWnd, WM_USER + 1, static_cast<WPARAM>(i), 0);
            for (int i = 0; i < g_iBatch; ++i)
                W.ProcessNextMessage();
        }
        benchmark::DoNotOptimize(W.m_u64Sum);
        a_State.SetItemsProcessed(a_State.iterations() * g_iBatch);
    }
    BENCHMARK(BM_Messages_PostPeekDispatch)->Unit(benchmark::kMillisecond);

    void BM_Baseline_DirectHandlerCall(benchmark::State & a_State)
    {
        eCBenchWindow & W = Window();
        // Through a pointer the compiler cannot see through: a real virtual call.
        eCWindow * volatile pHandler = &W;
        for (auto _ : a_State)
            for (int i = 0; i < g_iBatch; ++i)
                pHandler->OnUser(WM_USER + 1, static_cast<WPARAM>(i), 0);
        benchmark::DoNotOptimize(W.m_u64Sum);
        a_State.SetItemsProcessed(a_State.iterations() * g_iBatch);
    }
    BENCHMARK(BM_Baseline_DirectHandlerCall)->Unit(benchmark::kMillisecond);
} // namespace
