// The GUI module's message path: mouse moves through OnHandleMessage with
// the positions scaled to the virtual resolution, against the same moves
// handed to the GUI module's ProcessMessage directly.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/components/gui/ts_guimodule2.h"
#include "panelkit/ts_guimodule.h"
#include "winframe/ts_gui.h"

namespace
{
    constexpr TSI32 s_iMoves = 100000;

    // The GUI module and the framework for one benchmark.
    class CGuiModuleSession
    {
    public:
        CGuiModuleSession() : m_pPanelkit(RKPanelkit_QueryModule())
        {
            if (!m_pPanelkit)
                std::abort();
        }
        ~CGuiModuleSession()
        {
            CFXGui::DestroyInstance();
            m_pPanelkit->Release();
        }
        CGuiModuleSession(CGuiModuleSession const &)             = delete;
        CGuiModuleSession & operator=(CGuiModuleSession const &) = delete;

        IRKModulePanelkit * m_pPanelkit;
    };

    // Positions across a 1024 × 768 area.
    LPARAM MovePosition(TSI32 a_i)
    {
        TSU32 const u32X = static_cast<TSU32>((a_i * 7) % 1024), u32Y = static_cast<TSU32>((a_i * 3) % 768);
        return static_cast<LPARAM>(u32Y << 16 | u32X);
    }

    void BM_GuiModule_OnHandleMessageScaled100k(benchmark::State & a_State)
    {
        CGuiModuleSession Session;
        eCGuiModule2      Module;
        Module.Initialize();
        Module.EnableDrawScale(true);
        Module.EnableMouseScale(true);
        Module.SetVirtualResolution(bCPoint(1024, 768));
        Module.ReSize(1280, 960);
        Module.EnableInput(true);
        for (auto _ : a_State)
            for (TSI32 i = 0; i < s_iMoves; ++i)
                benchmark::DoNotOptimize(Module.OnHandleMessage(0x0200, 0, MovePosition(i)));
        Module.EnableInput(false);
        Module.PreShutdown();
        Module.Shutdown();
        a_State.SetItemsProcessed(a_State.iterations() * s_iMoves);
    }
    BENCHMARK(BM_GuiModule_OnHandleMessageScaled100k);

    // The same GUI module with the module's device installed, the positions
    // already in virtual coordinates.
    void BM_Baseline_PanelkitProcessMessage100k(benchmark::State & a_State)
    {
        CGuiModuleSession   Session;
        eCGuiModule2        Module;
        IRKModulePanelkit * pPanelkit = Session.m_pPanelkit;
        Module.Initialize();
        for (auto _ : a_State)
            for (TSI32 i = 0; i < s_iMoves; ++i)
            {
                LRESULT Result = -1;
                benchmark::DoNotOptimize(pPanelkit->ProcessMessage(0x0200, 0, MovePosition(i), &Result));
            }
        Module.PreShutdown();
        Module.Shutdown();
        a_State.SetItemsProcessed(a_State.iterations() * s_iMoves);
    }
    BENCHMARK(BM_Baseline_PanelkitProcessMessage100k);
} // namespace
