// One frame of the HUD as a player sees it while walking about: the sample
// project's Game page (its compass, hint, tutorial label, game log, health
// bar, lock-pick static and label, as its window document lays them out)
// read into live windows, shown, and drawn by the GUI module's Render onto
// the Direct3D stand-in through the engine's GUI device and its sprite.
//
// BM_Hud_Frame: the game log holds 20 lines, all fully shown (the log's
// clock stands still, so no line runs out); each iteration is one frame.
// It has no baseline: its time per frame is what it reports.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "bedrock/kernel/ts_xmlparser.h"
#include "bench/engine/ts_benchdx9device.h"
#include "engine/app/ts_application.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfxcontext.h"
#include "engine/components/gfx/ts_gfxmixer.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "engine/components/resource/ts_resourcemodule2.h"
#include "engine/core/ts_componenttable.h"
#include "game/hud/controls/ts_lootstatic2.h"
#include "game/hud/ts_hudpage2.h"
#include "game/hud/ts_hudrecords.h"
#include "panelkit/ts_guimodule.h"
#include "platform/d3d9/ts_d3d9control.h"
#include "winframe/ts_gui.h"

namespace
{
    TSU32 s_u32HudFrameNow = 0;
    TSU32 HudFrameClock()
    {
        return s_u32HudFrameNow;
    }

    class CHudFrameContexts : public eCGfxContextAdmin
    {
    public:
        static void SetDevice(eCAPIDevice * a_pDevice) { ms_pAPIDevice = a_pDevice; }
    };

    class eCHudFrameApplication : public eCApplication
    {
    public:
        static void SetInitialised(TSBool a_bInitialised) { ms_bInitialised = a_bInitialised; }
    };

    // The framework's GUI module, the Direct3D device, the graphics and
    // resource modules and the engine's GUI module initialised (its device
    // installed in the framework's module), then the Game page.
    struct SHudFrameScene
    {
        SHudFrameScene() : m_pPanelkit(RKPanelkit_QueryModule())
        {
            if (!m_pPanelkit || !m_Device.m_pDevice)
                return;
            eCHudFrameApplication::SetInitialised(TSTrue);
            CHudFrameContexts::SetDevice(m_Device.m_pDevice);
            m_pGfx = new eCGfxAdmin;
            g_RegisterEngineComponent(*m_pGfx, "eCGfxAdmin");
            m_pGfx->GetAccessToMixer().Create();
            m_pResources = std::make_unique<eCResourceModule2>();
            m_pResources->Initialize();
            m_pModule = std::make_unique<eCGuiModule2>();
            m_pModule->Initialize();
            if (!m_pModule->GetGuiDevice())
                return;
            gCLootStatic2::SetClockSource(&HudFrameClock);
            s_u32HudFrameNow = 10000;
            m_pPage          = ReadPage("Game");
            if (!m_pPage)
                return;
            m_pPage->SetVisible(TSTrue);
            // Twenty lines in the game log, the newest 3.8 s after the
            // first; at 4 s all are fully shown and none has run out.
            for (int i = 0; i < 20; ++i)
            {
                gSGameLogLine Line;
                Line.m_strText = bCString(("Found " + std::to_string(i + 1) + " x Iron Ore").c_str()).GetUnicodeText();
                m_pPage->SendGameMessage(gEHudMessage_GameLog, reinterpret_cast<std::intptr_t>(&Line), 0);
                s_u32HudFrameNow += 200;
            }
            s_u32HudFrameNow = 14000;
            m_bReady         = true;
        }
        ~SHudFrameScene()
        {
            if (m_pPage)
                m_pPage->ReleaseReference();
            gCLootStatic2::SetClockSource(nullptr);
            if (m_pModule)
            {
                m_pModule->PreShutdown();
                m_pModule->Shutdown();
            }
            m_pModule.reset();
            if (m_pResources)
                m_pResources->Shutdown();
            m_pResources.reset();
            if (m_pGfx)
                m_pGfx->GetAccessToMixer().Destroy();
            if (m_Device.m_pDevice)
                CHudFrameContexts::SetDevice(nullptr);
            if (m_pGfx)
                m_pGfx->ReleaseReference();
            eCHudFrameApplication::SetInitialised(TSFalse);
            CFXGui::DestroyInstance();
            if (m_pPanelkit)
                m_pPanelkit->Release();
        }
        SHudFrameScene(SHudFrameScene const &)             = delete;
        SHudFrameScene & operator=(SHudFrameScene const &) = delete;

        // The sample's page document read into live windows; null when it
        // does not read.
        static gCHudPage2 * ReadPage(char const * a_pcName)
        {
            std::ifstream File(std::string(KALDER_SAMPLE_DATA) + "/raw/panelkit/windows/" + a_pcName + ".xwnd");
            if (!File.good())
                return nullptr;
            std::stringstream Text;
            Text << File.rdbuf();
            bCXMLParser Parser;
            if (!Parser.Create(bCXMLParser::EEncoding_UTF8))
                return nullptr;
            bCXMLParserNode * pRoot = Parser.Parse(bCString(Text.str().c_str()));
            if (!pRoot)
                return nullptr;
            gCHudPage2 * pPage = new gCHudPage2;
            TSBool const bRead = pPage->Deserialize(pRoot);
            delete pRoot;
            if (bRead && pPage->IsWindow())
                return pPage;
            pPage->ReleaseReference();
            return nullptr;
        }

        eCHudFrameApplication              m_Application;
        IRKModulePanelkit *                m_pPanelkit;
        SBenchDevice                       m_Device;
        eCGfxAdmin *                       m_pGfx = nullptr;
        std::unique_ptr<eCResourceModule2> m_pResources;
        std::unique_ptr<eCGuiModule2>      m_pModule;
        gCHudPage2 *                       m_pPage  = nullptr;
        bool                               m_bReady = false;
    };

    // The stand-in device's draw calls so far.
    TSU64 HudFrameDrawCalls()
    {
        return d3d9::GetCallCount(d3d9::ECall::DrawIndexedPrimitive) + d3d9::GetCallCount(d3d9::ECall::DrawPrimitive) +
               d3d9::GetCallCount(d3d9::ECall::DrawIndexedPrimitiveUP) +
               d3d9::GetCallCount(d3d9::ECall::DrawPrimitiveUP);
    }

    void BM_Hud_Frame(benchmark::State & a_State)
    {
        SHudFrameScene Scene;
        if (!Scene.m_bReady)
        {
            a_State.SkipWithError("no device or no Game page");
            return;
        }
        TSU64 const u64Before = HudFrameDrawCalls();
        for (auto _ : a_State)
            Scene.m_pModule->Render();
        // The draw calls a frame: not 0, or the page drew nothing.
        a_State.counters["draws"] = static_cast<double>(HudFrameDrawCalls() - u64Before) /
                                    static_cast<double>(std::max<TSI64>(a_State.iterations(), 1));
        a_State.SetItemsProcessed(a_State.iterations());
    }
    BENCHMARK(BM_Hud_Frame);
} // namespace
