// A script call through a proxy against a direct call of the function.

#include <benchmark/benchmark.h>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/app/ts_application.h"
#include "engine/core/ts_componenttable.h"
#include "engine/core/ts_scriptproxy.h"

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
        return reinterpret_cast<TSI32 (*)(TSI32)>(a_pScript->m_pfnFunction)(static_cast<TSI32>(a_iParam));
    }
};

TS_IMPLEMENT_PROPERTYOBJECT(gCScriptAdmin, eCScriptAdminBase)

namespace
{
    __attribute__((noinline)) TSI32 Script(TSI32 a_iParam)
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
        TSI32 (*volatile pfnScript)(TSI32) = &Script;
        TSU32 u32Sum                       = 0;
        for (auto _ : a_State)
            for (int i = 0; i < 1000; ++i)
                u32Sum += static_cast<TSU32>(pfnScript(i));
        benchmark::DoNotOptimize(u32Sum);
        a_State.SetItemsProcessed(a_State.iterations() * 1000);
    }
    BENCHMARK(BM_Baseline_FunctionPointerCall);
} // namespace
