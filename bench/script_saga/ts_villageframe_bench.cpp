// One engine frame of a village: that many human NPCs on their daily
// routine, with the script library registered as the program loads it.
//
// BM_ScriptSaga_VillageFrame/N: N NPCs (routine, navigation and character
// components, 300 cm apart on a square grid) in the processing range, each
// loitering in "ZS_HangAround_Stand" with "OnRoutine" as its task callback
// (the perception of a character at its routine: "AssessActive" among the
// NPCs, by name). A frame is what the running game does for them: the
// script admin's new frame, the kept entity lists' next frame mark, then the
// processor's walk, which runs every NPC's unit (timers, its state, the
// throttled task callbacks: about one NPC in twenty perceives per frame).
// Baseline: the processor's walk over as many processibles that do nothing.
// The cost per NPC must not grow with N; the figures give its exponent
// between 50 and 800.
//
// Each size builds its own village and clears the one before, so that one
// process may run the sizes in turn.

#include <benchmark/benchmark.h>

#include <vector>

#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script_Saga/Script/ts_scriptinit.h"
#include "bench/game/ts_benchgameenv.h"
#include "bench/script_saga/ts_benchscriptentity.h"
#include "bench/script_saga/ts_benchvillage.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/ts_entityadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/core/ts_processor.h"
#include "engine/core/ts_timer.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/script/ts_scriptadmin.h"
#include "game/script/ts_scriptregistry.h"

namespace
{
    // The kind of the shared village this benchmark builds.
    constexpr int s_iRoutineVillageKind = 1;

    SBenchVillage & Village(int a_iSize)
    {
        gCScriptAdmin & Admin   = g_BenchVillageAdmin();
        SBenchVillage & Current = g_BenchVillage();
        if (Current.m_iKind == s_iRoutineVillageKind && Current.m_iSize == a_iSize)
            return Current;
        g_BuildBenchVillage(Current, s_iRoutineVillageKind, a_iSize, "Villager");
        for (eCDynamicEntity * pEntity : Current.m_arrEntities)
        {
            auto * pRoutine =
                static_cast<gCScriptRoutine_PS *>(pEntity->GetPropertySet(eEPropertySetType_ScriptRoutine));
            pRoutine->SetAIMode(gEAIMode_Routine);
            gCScriptProcessingUnit & Unit = pRoutine->GetSPU();
            Unit.SetSelfEntity(pEntity);
            Unit.AISetTaskCallback(bCString("OnRoutine"));
            Unit.AISetState(bCString("ZS_HangAround_Stand"));
            pRoutine->EnterProcessingRange();
        }
        (void)Admin;
        return Current;
    }

    void BM_ScriptSaga_VillageFrame(benchmark::State & a_State)
    {
        int const       iSize = static_cast<int>(a_State.range(0));
        gCScriptAdmin & Admin = g_BenchVillageAdmin();
        Village(iSize);
        eCProcessor & Processor = eCProcessor::GetInstance();
        for (auto _ : a_State)
        {
            Admin.Process();
            eCTimer::GetInstance().IncreaseMasterFrameCounter();
            Processor.Process(gCScriptRoutine_PS::CProcessor::ms_u32Mask);
        }
        a_State.SetItemsProcessed(a_State.iterations() * iSize);
    }
    BENCHMARK(BM_ScriptSaga_VillageFrame)->Arg(50)->Arg(200)->Arg(800);

    class CIdleProcessible final : public eCProcessible
    {
    public:
        TSU8  GetProcessingPriority() const override { return gCScriptRoutine_PS::CProcessor::ms_u8Priority; }
        TSU32 GetProcessingMask() const override { return ms_u32Mask; }
        void  OnProcess() override {}

        // A bit of its own, so that the walk calls only these.
        static constexpr TSU32 ms_u32Mask = 0x40000000;
    };

    void BM_Baseline_ProcessorWalk(benchmark::State & a_State)
    {
        int const                     iSize = static_cast<int>(a_State.range(0));
        std::vector<CIdleProcessible> arrIdle(static_cast<std::size_t>(iSize));
        eCProcessor &                 Processor = eCProcessor::GetInstance();
        for (CIdleProcessible & Idle : arrIdle)
            Processor.Register(&Idle);
        for (auto _ : a_State)
            Processor.Process(CIdleProcessible::ms_u32Mask);
        for (CIdleProcessible & Idle : arrIdle)
            Processor.Unregister(&Idle);
        a_State.SetItemsProcessed(a_State.iterations() * iSize);
    }
    BENCHMARK(BM_Baseline_ProcessorWalk)->Arg(50)->Arg(200)->Arg(800);
} // namespace
