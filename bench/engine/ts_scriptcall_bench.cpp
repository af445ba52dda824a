// A script call through a proxy against a direct call of the function; and
// a game message fired through a script-bound edit (an event-argument
// object made, the script called with it, the object applied and released)
// against the same script's work called directly on a struct on the stack.
// Both share this file's script admin: the proxy keeps the first admin it
// finds for the whole process.

#include <cstdlib>

#include <benchmark/benchmark.h>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/app/ts_application.h"
#include "engine/components/gui/resources/window/ts_scriptedit.h"
#include "engine/components/gui/resources/window/ts_scripteventargs.h"
#include "engine/core/ts_componenttable.h"
#include "engine/core/ts_scriptproxy.h"
#include "panelkit/ts_guimodule.h"
#include "winframe/ts_gui.h"

// The script admin as the game makes it: it runs the bound function.
class gCScriptAdmin : public eCScriptAdminBase
{
    TS_DECLARE_PROPERTYOBJECT(gCScriptAdmin, eCScriptAdminBase)

public:
    // The game adds its row of the component table before it registers.
    gCScriptAdmin()
    {
        static eSEngineComponentEntry const s_Row = {"gCScriptAdmin", 41, "{49A024BA-970A-41a6-993C-458A39DF1B61}"};
        g_AddComponentRows(&s_Row, 1);
        g_RegisterEngineComponent(*this, "gCScriptAdmin");
    }

    std::intptr_t CallScript(gSScript * a_pScript, eCEntity *, eCEntity *, std::intptr_t a_iParam) override
    {
        if (!a_pScript || !a_pScript->m_pfnFunction)
            return 0;
        return reinterpret_cast<std::intptr_t (*)(std::intptr_t)>(a_pScript->m_pfnFunction)(a_iParam);
    }
};

TS_IMPLEMENT_PROPERTYOBJECT(gCScriptAdmin, eCScriptAdminBase)

namespace
{
    __attribute__((noinline)) std::intptr_t Script(std::intptr_t a_iParam)
    {
        return a_iParam + 1;
    }

    class eCScriptCallBenchApplication : public eCApplication
    {
    public:
        eCScriptCallBenchApplication() { ms_bInitialised = TSTrue; }
    };

    struct SSetup
    {
        SSetup() : pAdmin(new gCScriptAdmin), Proxy(bCString("OnBenchScript"))
        {
            Proxy.GetScript()->m_pfnFunction   = reinterpret_cast<eSScriptBase::eFScriptFunction>(&Script);
            Proxy.GetScript()->m_pScriptModule = pAdmin;
        }
        eCScriptCallBenchApplication App;
        gCScriptAdmin *              pAdmin;
        eCScriptProxyScript          Proxy;
    };

    SSetup & Setup()
    {
        static SSetup s_Setup;
        return s_Setup;
    }

    void BM_ScriptProxy_Call(benchmark::State & a_State)
    {
        eCScriptProxyScript const & Proxy  = Setup().Proxy;
        TSU32                       u32Sum = 0;
        for (auto _ : a_State)
            for (int i = 0; i < 1000; ++i)
                u32Sum += static_cast<TSU32>(Proxy(nullptr, nullptr, i));
        benchmark::DoNotOptimize(u32Sum);
        a_State.SetItemsProcessed(a_State.iterations() * 1000);
    }
    BENCHMARK(BM_ScriptProxy_Call);

    void BM_Baseline_FunctionPointerCall(benchmark::State & a_State)
    {
        std::intptr_t (*volatile pfnScript)(std::intptr_t) = &Script;
        TSU32 u32Sum                                       = 0;
        for (auto _ : a_State)
            for (int i = 0; i < 1000; ++i)
                u32Sum += static_cast<TSU32>(pfnScript(i));
        benchmark::DoNotOptimize(u32Sum);
        a_State.SetItemsProcessed(a_State.iterations() * 1000);
    }
    BENCHMARK(BM_Baseline_FunctionPointerCall);

    constexpr int s_iGuiEvents = 100000;

    // The script's work on the object: one field read.
    __attribute__((noinline)) std::intptr_t GuiScript(std::intptr_t a_iParam)
    {
        return reinterpret_cast<eCScriptEventArgs *>(a_iParam)->GetMsgID() != 0;
    }

    // The same fields as a plain record, and the same work on it.
    struct SBenchEventRecord
    {
        int           m_iMsgID;
        std::intptr_t m_iParamA;
        std::intptr_t m_iParamB;
    };
    __attribute__((noinline)) std::intptr_t GuiScriptOnRecord(std::intptr_t a_iParam)
    {
        return reinterpret_cast<SBenchEventRecord *>(a_iParam)->m_iMsgID != 0;
    }

    void BM_ScriptEdit_GameMessage(benchmark::State & a_State)
    {
        Setup();
        IRKModulePanelkit * pModule = RKPanelkit_QueryModule();
        if (!pModule)
            std::abort();
        eCScriptProxyScript Handler(bCString("OnBenchGuiGameMsg"));
        Handler.GetScript()->m_pfnFunction   = reinterpret_cast<eSScriptBase::eFScriptFunction>(&GuiScript);
        Handler.GetScript()->m_pScriptModule = Setup().pAdmin;
        eCScriptEdit * pEdit                 = new eCScriptEdit;
        if (!pEdit->Create("bench", bCPoint(0, 0), nullptr))
            std::abort();
        pEdit->SetOnGameMsg(Handler);
        TSU32 u32Consumed = 0;
        for (auto _ : a_State)
            for (int i = 0; i < s_iGuiEvents; ++i)
                u32Consumed += pEdit->OnGameMessage(0x8010, i, 0) ? 1 : 0;
        benchmark::DoNotOptimize(u32Consumed);
        a_State.SetItemsProcessed(a_State.iterations() * s_iGuiEvents);
        pEdit->ReleaseReference();
        CFXGui::DestroyInstance();
        pModule->Release();
    }
    BENCHMARK(BM_ScriptEdit_GameMessage)->Unit(benchmark::kMillisecond);

    void BM_Baseline_ScriptOnStackRecord(benchmark::State & a_State)
    {
        std::intptr_t (*volatile pfnScript)(std::intptr_t) = &GuiScriptOnRecord;
        TSU32 u32Consumed                                  = 0;
        for (auto _ : a_State)
            for (int i = 0; i < s_iGuiEvents; ++i)
            {
                SBenchEventRecord Record{0x8010, i, 0};
                u32Consumed += pfnScript(reinterpret_cast<std::intptr_t>(&Record)) != 0 ? 1 : 0;
            }
        benchmark::DoNotOptimize(u32Consumed);
        a_State.SetItemsProcessed(a_State.iterations() * s_iGuiEvents);
    }
    BENCHMARK(BM_Baseline_ScriptOnStackRecord)->Unit(benchmark::kMillisecond);
} // namespace
