// The state graph's idle frame and its path search.
//
// BM_StateGraph_IdleProcess10000: 10,000 components in processing range
// whose current state holds three event actions that wait for a trigger;
// one frame of the processor's walk (mask 0x10), which processes them as
// the game's frame does, beside whatever the engine's components keep
// registered. Baseline: 10,000 virtual calls on a std::vector of objects.
//
// BM_StateGraph_FindPath200: a chain of 200 states, the graph in the first;
// CanGoToState to the last (a breadth-first search over the transitions).
// Baseline: a breadth-first search over an adjacency std::vector of the
// same chain.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/game/ts_benchgameenv.h"
#include "bench/ts_benchscale.h"
#include "engine/core/ts_processor.h"
#include "game/stategraph/ts_stategraph_ps.h"
#include "game/stategraph/ts_stategraphactionfollowstate.h"

namespace
{
    // Times the state graph against plain standard containers doing comparable work, in two pairs
    // of benchmarks. Both state-graph functions bring up the shared game environment first, build
    // their graphs before the timed loop and give them back after it, so a loop holds just the
    // frame walk or the search. Each baseline takes its size from the same constant as its
    // partner, which keeps the two results comparable. The graph count shrinks with c_iSizeScale
    // while the chain length does not.
    constexpr int s_iGraphs = 10000 / c_iSizeScale;
    constexpr int s_iChain  = 200;

    // Holds one reference per graph: the constructor keeps the one that comes with CreateObject
    // and the destructor releases it, so the raw pointers stay usable as long as this object
    // lives.
    struct SIdleGraphs
    {
        SIdleGraphs()
        {
            for (int i = 0; i < s_iGraphs; ++i)
            {
                auto *              pGraph = static_cast<gCStateGraph_PS *>(gCStateGraph_PS::CreateObject());
                gCStateGraphState * pState = pGraph->InsertNewState(bCString("Idle"));
                pGraph->InsertNewState(bCString("Other"));
                for (int a = 0; a < 3; ++a)
                {
                    auto * pAction =
                        static_cast<gCStateGraphActionFollowState *>(gCStateGraphActionFollowState::CreateObject());
                    // The timed loop sends no trigger, so the action keeps waiting and the graph
                    // stays in "Idle" from frame to frame.
                    pAction->AccessEventType()       = gEStateGraphEventType_Trigger;
                    pAction->AccessFollowStateName() = "Other";
                    pState->AddAction(pAction);
                    // Gives up the creator's reference once the state has the action, which leaves
                    // the state as its holder.
                    pAction->ReleaseReference();
                }
                pGraph->SetDefaultState(bCString("Idle"));
                m_arrGraphs.push_back(pGraph);
            }
        }
        ~SIdleGraphs()
        {
            for (gCStateGraph_PS * pGraph : m_arrGraphs)
                pGraph->ReleaseReference();
        }
        std::vector<gCStateGraph_PS *> m_arrGraphs;
    };

    void BM_StateGraph_IdleProcess10000(benchmark::State & a_State)
    {
        g_BenchGameEnvironment();
        SIdleGraphs Graphs;
        // Entering the range happens before the loop, so its cost is not part of a frame.
        for (gCStateGraph_PS * pGraph : Graphs.m_arrGraphs)
            pGraph->EnterProcessingRange();
        eCProcessor & Processor = eCProcessor::GetInstance();
        for (auto _ : a_State)
            Processor.Process(gCStateGraph_PS::CProcessor::ms_u32Mask);
        benchmark::DoNotOptimize(Graphs.m_arrGraphs.front()->GetCurrentState()->GetStateTime());
        // Has to run before Graphs goes out of scope, because its destructor releases the graphs.
        for (gCStateGraph_PS * pGraph : Graphs.m_arrGraphs)
            pGraph->ExitProcessingRange();
    }
    BENCHMARK(BM_StateGraph_IdleProcess10000);

    struct SBaselineObject
    {
        virtual ~SBaselineObject() = default;
        // The result depends on the counter, so each call must load, add and store: the first
        // makes m_iCalls 1 and returns false.
        virtual bool Process() { return ++m_iCalls < 0; }
        int          m_iCalls = 0;
    };

    void BM_Baseline_VirtualCalls10000(benchmark::State & a_State)
    {
        std::vector<std::unique_ptr<SBaselineObject>> arrObjects;
        for (int i = 0; i < s_iGraphs; ++i)
            arrObjects.push_back(std::make_unique<SBaselineObject>());
        for (auto _ : a_State)
            for (auto & pObject : arrObjects)
                benchmark::DoNotOptimize(pObject->Process());
    }
    BENCHMARK(BM_Baseline_VirtualCalls10000);

    void BM_StateGraph_FindPath200(benchmark::State & a_State)
    {
        g_BenchGameEnvironment();
        auto *                           pGraph = static_cast<gCStateGraph_PS *>(gCStateGraph_PS::CreateObject());
        std::vector<gCStateGraphState *> arrStates;
        for (int i = 0; i < s_iChain; ++i)
        {
            std::string strName = "S";
            strName += std::to_string(i);
            arrStates.push_back(pGraph->InsertNewState(bCString(strName.c_str())));
        }
        // The bound i + 1 keeps the last link at 198 to 199; the final state gets no transition.
        for (int i = 0; i + 1 < s_iChain; ++i)
            arrStates[i]->AddTransition(arrStates[i + 1]);
        // Starting at the front puts the goal 199 transitions away, the longest path this chain
        // offers.
        pGraph->SetCurrentState(arrStates.front());
        bCString const strLast = arrStates.back()->GetName();
        for (auto _ : a_State)
            benchmark::DoNotOptimize(pGraph->CanGoToState(strLast));
        pGraph->ReleaseReference();
    }
    BENCHMARK(BM_StateGraph_FindPath200);

    void BM_Baseline_AdjacencySearch200(benchmark::State & a_State)
    {
        std::vector<std::vector<int>> arrEdges(s_iChain);
        for (int i = 0; i + 1 < s_iChain; ++i)
            arrEdges[i].push_back(i + 1);
        // Holds the predecessor of each reached node, or -1 for one not reached yet; the start
        // node is its own predecessor.
        std::vector<int> arrMark(s_iChain);
        std::vector<int> arrQueue;
        for (auto _ : a_State)
        {
            std::fill(arrMark.begin(), arrMark.end(), -1);
            arrQueue.clear();
            arrQueue.push_back(0);
            arrMark[0] = 0;
            // The queue is walked by index because push_back may move its storage, which would
            // invalidate iterators. Entries are not removed; q is the head.
            for (std::size_t q = 0; q < arrQueue.size(); ++q)
            {
                int const iState = arrQueue[q];
                if (iState == s_iChain - 1)
                    break;
                for (int iTarget : arrEdges[iState])
                    if (arrMark[iTarget] < 0)
                    {
                        arrMark[iTarget] = iState;
                        arrQueue.push_back(iTarget);
                    }
            }
            // The search reaches node 199 from 198, so the value read here is 198.
            benchmark::DoNotOptimize(arrMark.back());
        }
    }
    BENCHMARK(BM_Baseline_AdjacencySearch200);
} // namespace
