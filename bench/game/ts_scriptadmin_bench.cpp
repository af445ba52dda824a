// Running script code through the game's script admin.
//
// BM_ScriptAdmin_CallByRecord: 1,000 calls per iteration of a script proxy
// (eCScriptProxyScript::operator()) whose script returns its argument,
// through the real admin (entity processing check, the admin unit's call
// values kept around the call). Baseline: a call through a function
// pointer.
//
// BM_ScriptUnit_Frame1000: one frame of 1,000 characters whose state is one
// looping step with a task callback: the admin's new frame, then each
// routine component's unit (timers, the state run, the throttled task
// callback, the component's time properties). Baseline: 1,000 direct calls
// of the state function.
//
// BM_ScriptAdmin_CallByName: 1,000 CallScript("Name", ...) per iteration,
// one map look-up each. Baseline: std::unordered_map<std::string, fn>::find
// and the call.

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "bench/game/ts_benchgameenv.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/ts_entityadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "game/admin/ts_gameapp.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/script/ts_scriptadmin.h"
#include "game/script/ts_scriptregistry.h"

namespace
{
    constexpr int s_iCalls      = 1000;
    constexpr int s_iCharacters = 1000;

    // Kept out of line so that the baselines pay for a real call. The argument is cut to 32 bits
    // and widened again with its sign: 41 comes back as 41, 0x100000005 as 5.
    __attribute__((noinline)) std::intptr_t Bench_Echo(gCScriptProcessingUnit *, void *, void *,
                                                       std::intptr_t a_iArgument)
    {
        return static_cast<TSI32>(a_iArgument);
    }

    // Volatile, so each increment is really stored and the state calls cannot be merged into one
    // addition.
    volatile TSI32 g_iStateRuns = 0;

    // Sets its own step to 1 on each run and returns TSTrue, which keeps the character in the same
    // looping step from frame to frame. It writes to the top of the stack, so the stack must not
    // be empty.
    __attribute__((noinline)) TSBool ZS_BenchLoop(bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                                                  gCScriptProcessingUnit *)
    {
        g_iStateRuns          = g_iStateRuns + 1;
        a_Stack.Top().m_iStep = 1;
        return TSTrue;
    }

    TSBool CB_BenchTask(gCScriptProcessingUnit *)
    {
        return TSTrue;
    }

    // Brings scripts, states and callbacks, which have different signatures, to the one pointer
    // type of the registry. Such a pointer may only be called after a cast back to its real type.
    template <typename F> gSScriptRegistryEntry Entry(char const * a_pcName, F a_pfnFunction)
    {
        gSScriptRegistryEntry Result;
        Result.m_strName     = a_pcName;
        Result.m_pfnFunction = reinterpret_cast<gFScriptRegistryFunction>(a_pfnFunction);
        return Result;
    }

    // Builds everything the script benchmarks share. The order matters: the registry is filled,
    // then registered with the admin, and only then are the characters given their task and
    // callback by name.
    struct SSetup
    {
        SSetup()
        {
            g_BenchGameEnvironment();
            // Entities are processed, as in a running game.
            if (eCSceneAdmin * pScene = eCSceneAdmin::GetInstance())
                pScene->GetAccessToEntityAdmin().EnableProcessing(TSTrue);
            pAdmin = new gCScriptAdmin;
            // As many scripts as the game's library registers.
            for (int i = 0; i < 1157; ++i)
                Registry.m_arrScripts.Add(Entry(("Script_" + std::to_string(i)).c_str(), &Bench_Echo));
            // Added after the fillers, which makes 1,158 scripts in all. The proxy and the call by
            // name both ask for this one.
            Registry.m_arrScripts.Add(Entry("Bench_Echo", &Bench_Echo));
            Registry.m_arrAIStates.Add(Entry("ZS_BenchLoop", &ZS_BenchLoop));
            Registry.m_arrAICallbacks.Add(Entry("CB_BenchTask", &CB_BenchTask));
            DLL.m_strFileName = "bench";
            // DLL and Registry are members of this structure and not locals, so they exist as long
            // as the admin they are registered with.
            pAdmin->RegisterScriptDLL(DLL, Registry);
            for (int i = 0; i < s_iCharacters; ++i)
            {
                eCDynamicEntity * pEntity = new eCDynamicEntity;
                pEntity->Create();
                auto * pRoutine = new gCScriptRoutine_PS;
                pEntity->AddPropertySet(pRoutine);
                // The entity holds the property set now, so the creation reference can go; the raw
                // pointer kept in arrRoutines stays usable because the entity is not released.
                pRoutine->ReleaseReference();
                pRoutine->GetSPU().SetSelfEntity(pEntity);
                // Both names must match the registered ones exactly, since the state and its
                // callback are given by name only.
                pRoutine->AISetTask(bCString("ZS_BenchLoop"));
                pRoutine->AISetTaskCallback(bCString("CB_BenchTask"));
                arrRoutines.push_back(pRoutine);
                arrEntities.push_back(pEntity);
            }
        }
        gCScriptAdmin *                   pAdmin = nullptr;
        gSScriptRegistry                  Registry{};
        gSScriptDLL                       DLL;
        std::vector<eCDynamicEntity *>    arrEntities;
        std::vector<gCScriptRoutine_PS *> arrRoutines;
    };

    SSetup & Setup()
    {
        // Created on first use and not deleted, so the admin and the 1,000 characters serve every
        // benchmark and every repeated run, and their construction stays outside the timed loops.
        static SSetup * s_pSetup = new SSetup;
        return *s_pSetup;
    }

    void BM_ScriptAdmin_CallByRecord(benchmark::State & a_State)
    {
        // Called for its effect alone: the proxy is not handed an admin, so the script must be
        // registered before the proxy is made.
        Setup();
        eCScriptProxyScript const Proxy(bCString("Bench_Echo"));
        if (!Proxy.IsScriptValid())
        {
            a_State.SkipWithError("the script is not bound");
            return;
        }
        // A trial call ahead of the timing. A value other than zero is used so that a call that
        // merely returns 0 does not pass as success.
        if (Proxy(nullptr, nullptr, 41) != 41)
        {
            a_State.SkipWithError("the script does not run");
            return;
        }
        // Unsigned because it wraps: one iteration adds 0 + 1 + ... + 999 = 499,500, which passes
        // the 32-bit range in the 8,599th iteration. A signed sum would overflow with undefined
        // behaviour.
        TSU32 u32Sum = 0;
        for (auto _ : a_State)
            for (int i = 0; i < s_iCalls; ++i)
                u32Sum += static_cast<TSU32>(Proxy(nullptr, nullptr, i));
        benchmark::DoNotOptimize(u32Sum);
        a_State.SetItemsProcessed(a_State.iterations() * s_iCalls);
    }
    BENCHMARK(BM_ScriptAdmin_CallByRecord);

    void BM_Baseline_ScriptFunctionPointer(benchmark::State & a_State)
    {
        // The volatile pointer is loaded again for each call, so the compiler can neither assume
        // its target nor inline it.
        gFScript volatile pfnScript = &Bench_Echo;
        TSU32 u32Sum                = 0;
        for (auto _ : a_State)
            for (int i = 0; i < s_iCalls; ++i)
                u32Sum += static_cast<TSU32>(pfnScript(nullptr, nullptr, nullptr, i));
        benchmark::DoNotOptimize(u32Sum);
        a_State.SetItemsProcessed(a_State.iterations() * s_iCalls);
    }
    BENCHMARK(BM_Baseline_ScriptFunctionPointer);

    void BM_ScriptUnit_Frame1000(benchmark::State & a_State)
    {
        SSetup & Bench = Setup();
        // A fixed frame time makes each frame advance the timers by the same amount, however long
        // the iteration really takes.
        gCScriptProcessingUnit::SetFrameSecondsSource([]() -> TSF32 { return 0.016f; });
        // The counter is shared with the baseline and keeps its value between runs, so only the
        // difference tells what this run did.
        TSI32 const iBefore = g_iStateRuns;
        for (auto _ : a_State)
        {
            // The admin opens the frame before any unit runs in it, once for all 1,000 characters.
            Bench.pAdmin->Process();
            for (gCScriptRoutine_PS * pRoutine : Bench.arrRoutines)
                pRoutine->GetSPU().ProcessScript();
        }
        // Takes the fixed source away again, as it is set for the whole class and would otherwise
        // reach later benchmarks.
        gCScriptProcessingUnit::SetFrameSecondsSource(nullptr);
        // Expects at least one state run per character and frame: 10 iterations need 10,000 runs.
        // More are accepted.
        if (g_iStateRuns - iBefore < static_cast<TSI32>(a_State.iterations()) * s_iCharacters)
            a_State.SkipWithError("the states did not run");
        a_State.SetItemsProcessed(a_State.iterations() * s_iCharacters);
    }
    BENCHMARK(BM_ScriptUnit_Frame1000);

    void BM_Baseline_StateCalls1000(benchmark::State & a_State)
    {
        SSetup & Bench                    = Setup();
        gFScriptAIState volatile pfnState = &ZS_BenchLoop;
        // Passes each character's own stack and unit, so the baseline walks the same memory as the
        // frame but leaves out timers, callback and time properties.
        for (auto _ : a_State)
            for (gCScriptRoutine_PS * pRoutine : Bench.arrRoutines)
                benchmark::DoNotOptimize(pfnState(pRoutine->GetSPU().GetStack(), &pRoutine->GetSPU()));
        a_State.SetItemsProcessed(a_State.iterations() * s_iCharacters);
    }
    BENCHMARK(BM_Baseline_StateCalls1000);

    void BM_ScriptAdmin_CallByName(benchmark::State & a_State)
    {
        SSetup &       Bench = Setup();
        // Made once before the loop, so the time holds the look-up and the call but not the
        // building of the name.
        bCString const strName("Bench_Echo");
        TSU32          u32Sum = 0;
        for (auto _ : a_State)
            for (int i = 0; i < s_iCalls; ++i)
                u32Sum += static_cast<TSU32>(Bench.pAdmin->CallScript(strName, nullptr, nullptr, i));
        benchmark::DoNotOptimize(u32Sum);
        // Done after the timing: a script that is not found must not pass as a fast call.
        if (Bench.pAdmin->CallScript(strName, nullptr, nullptr, 5) != 5)
            a_State.SkipWithError("the script is not bound");
        a_State.SetItemsProcessed(a_State.iterations() * s_iCalls);
    }
    BENCHMARK(BM_ScriptAdmin_CallByName);

    void BM_Baseline_UnorderedMapCall(benchmark::State & a_State)
    {
        std::unordered_map<std::string, gFScript> mapScripts;
        // As many names as a library registers, so the map is not trivial.
        for (int i = 0; i < 1157; ++i)
            mapScripts["Script_" + std::to_string(i)] = &Bench_Echo;
        // Makes the find in the loop succeed each time, which is why its result is used without a
        // comparison with end().
        mapScripts["Bench_Echo"] = &Bench_Echo;
        std::string const strName("Bench_Echo");
        TSU32             u32Sum = 0;
        for (auto _ : a_State)
            for (int i = 0; i < s_iCalls; ++i)
            {
                auto const It = mapScripts.find(strName);
                u32Sum += static_cast<TSU32>(It->second(nullptr, nullptr, nullptr, i));
            }
        benchmark::DoNotOptimize(u32Sum);
        a_State.SetItemsProcessed(a_State.iterations() * s_iCalls);
    }
    BENCHMARK(BM_Baseline_UnorderedMapCall);
} // namespace
