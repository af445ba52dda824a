// One engine frame of a village whose NPCs live the whole of their day:
// routines with their perception, fights and state graphs.
//
// BM_Village_Frame/N: N NPCs (routine, navigation, character and state
// graph components, 300 cm apart on a square grid) in the processing
// range. Nine in ten loiter in "ZS_HangAround_Stand" with "OnRoutine" as
// their task callback (the perception of a character at its routine:
// "AssessActive" among the NPCs, by name); one in ten fights its neighbour
// on the grid in "ZS_Attack_Loop". Each NPC's state graph waits in a state
// whose action follows to another state on a trigger (a door, a lever),
// the state graph most of the world's objects hold. A frame is what the
// running game does for them: the script admin's new frame, the kept
// entity lists' next frame mark, then the processor's walk over the script
// units and the state graphs.
//
// Reported beside the time: the NPCs still fighting after the last frame
// ("fighting"), one in ten when the fights go on.
//
// Reported beside the time: the time per NPC per frame ("per_npc"). The
// cost per NPC must not grow with N; the figures give its exponent between
// 50 and 800. Baseline: the processor's walk over as many processibles that
// do nothing (BM_Baseline_ProcessorWalk of the script village).
//
// Each run builds its village and clears it behind it, so that one process
// may run the sizes and the other benchmarks in turn.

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
#include "game/stategraph/ts_stategraph_ps.h"
#include "game/stategraph/ts_stategraphactionfollowstate.h"
#include "game/stategraph/ts_stategraphstate.h"

namespace
{
    // One NPC in this many fights its neighbour.
    constexpr int s_iVillageFightEvery = 10;

    // The kind of the shared village this benchmark builds.
    constexpr int s_iLivingVillageKind = 2;

    // The graph of a door: closed until a trigger, then open.
    void AddVillageDoorGraph(eCDynamicEntity * a_pEntity)
    {
        auto *              pGraph  = static_cast<gCStateGraph_PS *>(gCStateGraph_PS::CreateObject());
        gCStateGraphState * pClosed = pGraph->InsertNewState(bCString("Closed"));
        pGraph->InsertNewState(bCString("Open"));
        auto * pAction = static_cast<gCStateGraphActionFollowState *>(gCStateGraphActionFollowState::CreateObject());
        pAction->AccessEventType()       = gEStateGraphEventType_Trigger;
        pAction->AccessFollowStateName() = "Open";
        pClosed->AddAction(pAction);
        pAction->ReleaseReference();
        a_pEntity->AddPropertySet(pGraph);
        pGraph->SetDefaultState(bCString("Closed"));
        pGraph->EnterProcessingRange();
        pGraph->ReleaseReference();
    }

    SBenchVillage & LivingVillage(int a_iSize)
    {
        g_BenchVillageAdmin();
        SBenchVillage & Current = g_BenchVillage();
        if (Current.m_iKind == s_iLivingVillageKind && Current.m_iSize == a_iSize)
            return Current;
        g_BuildBenchVillage(Current, s_iLivingVillageKind, a_iSize, "Dweller");
        for (eCDynamicEntity * pEntity : Current.m_arrEntities)
            AddVillageDoorGraph(pEntity);
        for (int i = 0; i < a_iSize; ++i)
        {
            eCDynamicEntity * pEntity = Current.m_arrEntities[i];
            auto *            pRoutine =
                static_cast<gCScriptRoutine_PS *>(pEntity->GetPropertySet(eEPropertySetType_ScriptRoutine));
            gCScriptProcessingUnit & Unit = pRoutine->GetSPU();
            Unit.SetSelfEntity(pEntity);
            if (i % s_iVillageFightEvery == 0 && i + 1 < a_iSize)
            {
                auto * pNpc = static_cast<gCNPC_PS *>(pEntity->GetPropertySet(eEPropertySetType_NPC));
                pNpc->SetCurrentTargetEntity(eCEntityProxy(Current.m_arrEntities[i + 1]));
                pRoutine->SetAIMode(gEAIMode_Attack);
                Unit.AISetState(bCString("ZS_Attack_Loop"));
            }
            else
            {
                pRoutine->SetAIMode(gEAIMode_Routine);
                Unit.AISetTaskCallback(bCString("OnRoutine"));
                Unit.AISetState(bCString("ZS_HangAround_Stand"));
            }
            pRoutine->EnterProcessingRange();
        }
        return Current;
    }

    void BM_Village_Frame(benchmark::State & a_State)
    {
        int const       iSize = static_cast<int>(a_State.range(0));
        gCScriptAdmin & Admin = g_BenchVillageAdmin();
        LivingVillage(iSize);
        eCProcessor & Processor = eCProcessor::GetInstance();
        TSU32 const   u32Mask   = gCScriptRoutine_PS::CProcessor::ms_u32Mask | gCStateGraph_PS::CProcessor::ms_u32Mask;
        for (auto _ : a_State)
        {
            Admin.Process();
            eCTimer::GetInstance().IncreaseMasterFrameCounter();
            Processor.Process(u32Mask);
        }
        // The NPCs still fighting after the frames: the fights go on.
        int iFighting = 0;
        for (eCDynamicEntity * pEntity : g_BenchVillage().m_arrEntities)
            if (static_cast<gCScriptRoutine_PS *>(pEntity->GetPropertySet(eEPropertySetType_ScriptRoutine))
                    ->GetAIMode()
                    .GetValue() == gEAIMode_Attack)
                ++iFighting;
        a_State.counters["fighting"] = iFighting;
        a_State.SetItemsProcessed(a_State.iterations() * iSize);
        a_State.counters["per_npc"] = benchmark::Counter(
            static_cast<double>(iSize), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
        // Cleared behind it, so that a benchmark run after it in the same
        // process meets none of its NPCs.
        g_ClearBenchVillage(g_BenchVillage());
    }
    BENCHMARK(BM_Village_Frame)->Arg(50)->Arg(200)->Arg(800);
} // namespace
