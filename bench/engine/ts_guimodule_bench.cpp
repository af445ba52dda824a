// The GUI module's message path: mouse moves through OnHandleMessage with
// the positions scaled to the virtual resolution, against the same moves
// handed to the GUI module's ProcessMessage directly. And one GUI frame of a
// desktop of 200 static windows with an image each, against the same 200
// quads handed to the sprite directly.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/engine/ts_benchdx9device.h"
#include "engine/app/ts_application.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfxcontext.h"
#include "engine/components/gfx/ts_gfxmixer.h"
#include "engine/components/gui/resources/ts_guitexture2.h"
#include "engine/components/gui/resources/window/ts_guistatic2.h"
#include "engine/components/gui/resources/window/ts_guiwindow2.h"
#include "engine/components/gui/ts_guidevice2.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "engine/components/gui/ts_sprite.h"
#include "engine/components/resource/ts_resourcemodule2.h"
#include "engine/core/ts_componenttable.h"
#include "panelkit/ts_guimodule.h"
#include "platform/d3d9/ts_d3d9control.h"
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

    // --- one frame ------------------------------------------------------------------------

    constexpr TSI32 s_iFrameWindows = 200;

    class CFrameBenchContexts : public eCGfxContextAdmin
    {
    public:
        static void SetDevice(eCAPIDevice * a_pDevice) { ms_pAPIDevice = a_pDevice; }
    };

    class eCFrameBenchApplication : public eCApplication
    {
    public:
        static void SetInitialised(TSBool a_bInitialised) { ms_bInitialised = a_bInitialised; }
    };

    // The Direct3D device, the graphics and resource modules, the GUI
    // module initialised (its device installed in the framework's GUI
    // module) and a 16 x 16 bitmap.
    struct SGuiFrameScene
    {
        SGuiFrameScene()
        {
            if (!m_Device.m_pDevice)
                return;
            eCFrameBenchApplication::SetInitialised(TSTrue);
            CFrameBenchContexts::SetDevice(m_Device.m_pDevice);
            m_pGfx = new eCGfxAdmin;
            g_RegisterEngineComponent(*m_pGfx, "eCGfxAdmin");
            m_pGfx->GetAccessToMixer().Create();
            m_pResources = std::make_unique<eCResourceModule2>();
            m_pResources->Initialize();
            m_pModule = std::make_unique<eCGuiModule2>();
            m_pModule->Initialize();
            // The desktop over the whole 1024 x 768 the windows are laid out
            // on: sized from the stand-in's viewport, it would clip nearly
            // every window away, and the frame would draw next to nothing.
            m_pModule->ReSize(1024, 768);
            m_pBitmap = new eCGuiTexture2;
            // Its texture made now, as a frame that drew it before would
            // have it.
            if (!m_pBitmap->CreateBitmap(16, 16, 0xFF808080) || !m_pBitmap->QueryImageData(true))
                return;
            m_bReady = m_pModule->GetGuiDevice() != nullptr;
        }
        ~SGuiFrameScene()
        {
            if (m_pBitmap)
                m_pBitmap->Release();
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
                CFrameBenchContexts::SetDevice(nullptr);
            if (m_pGfx)
                m_pGfx->ReleaseReference();
            eCFrameBenchApplication::SetInitialised(TSFalse);
        }
        SGuiFrameScene(SGuiFrameScene const &)             = delete;
        SGuiFrameScene & operator=(SGuiFrameScene const &) = delete;

        // The program's state the frame asks (cursor, frame time, editor).
        eCFrameBenchApplication            m_Application;
        SBenchDevice                       m_Device;
        CGuiModuleSession                  m_Session;
        eCGfxAdmin *                       m_pGfx = nullptr;
        std::unique_ptr<eCResourceModule2> m_pResources;
        std::unique_ptr<eCGuiModule2>      m_pModule;
        eCGuiTexture2 *                    m_pBitmap = nullptr;
        bool                               m_bReady  = false;
    };

    // 20 columns of 10 windows of 32 x 32 over the virtual 1024 x 768.
    bCRect FramePlace(TSI32 a_i)
    {
        TSI32 const iX = (a_i % 20) * 48 + 8, iY = (a_i / 20) * 64 + 8;
        return bCRect(iX, iY, iX + 32, iY + 32);
    }

    // The stand-in device's draw calls so far.
    TSU64 FrameDrawCalls()
    {
        return d3d9::GetCallCount(d3d9::ECall::DrawIndexedPrimitive) + d3d9::GetCallCount(d3d9::ECall::DrawPrimitive) +
               d3d9::GetCallCount(d3d9::ECall::DrawIndexedPrimitiveUP) +
               d3d9::GetCallCount(d3d9::ECall::DrawPrimitiveUP);
    }

    void BM_GuiModule_Render200Windows(benchmark::State & a_State)
    {
        SGuiFrameScene Scene;
        if (!Scene.m_bReady)
        {
            a_State.SkipWithError("no device");
            return;
        }
        std::vector<eCGuiStatic2 *> arrWindows;
        for (TSI32 i = 0; i < s_iFrameWindows; ++i)
        {
            eCGuiStatic2 * pWindow = new eCGuiStatic2;
            bCRect const   Place   = FramePlace(i);
            if (!pWindow->Create(bCString(), Place.GetTopLeft(), nullptr))
                std::abort();
            pWindow->SetSize(Place.GetMagnitude());
            // The static draws its element 8 as its background.
            pWindow->SetImage(8, 0, Scene.m_pBitmap);
            arrWindows.push_back(pWindow);
        }
        TSU64 const u64Before = FrameDrawCalls();
        for (auto _ : a_State)
            Scene.m_pModule->Render();
        // The draw calls a frame: not 0, or nothing was drawn.
        a_State.counters["draws"] = static_cast<double>(FrameDrawCalls() - u64Before) /
                                    static_cast<double>(std::max<TSI64>(a_State.iterations(), 1));
        for (eCGuiStatic2 * pWindow : arrWindows)
            pWindow->ReleaseReference();
    }
    BENCHMARK(BM_GuiModule_Render200Windows);

    // The same 200 quads of the same bitmap, with the frame's begin and
    // end, handed to a sprite directly.
    void BM_Baseline_SpriteDrawQuad200(benchmark::State & a_State)
    {
        SGuiFrameScene Scene;
        eCSprite       Sprite;
        if (!Scene.m_bReady)
        {
            a_State.SkipWithError("no device");
            return;
        }
        eCGfxImageData * pData = Scene.m_pBitmap->QueryImageData(true);
        tagRECT const    rctSource{0, 0, 16, 16};
        TSU64 const      u64Before = FrameDrawCalls();
        for (auto _ : a_State)
        {
            if (!Sprite.Begin(0))
            {
                a_State.SkipWithError("the sprite does not begin");
                return;
            }
            for (TSI32 i = 0; i < s_iFrameWindows; ++i)
                Sprite.DrawQuad(pData, &rctSource, FramePlace(i), 0xFFFFFFFF, 0);
            Sprite.Flush();
            Sprite.End();
        }
        a_State.counters["draws"] = static_cast<double>(FrameDrawCalls() - u64Before) /
                                    static_cast<double>(std::max<TSI64>(a_State.iterations(), 1));
    }
    BENCHMARK(BM_Baseline_SpriteDrawQuad200);
} // namespace
