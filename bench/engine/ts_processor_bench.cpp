// The processor's walk against a plain loop over the same processibles.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/core/ts_processor.h"

namespace
{
    class eCBenchProcessible : public eCProcessible
    {
    public:
        eCBenchProcessible(TSU8 a_u8Priority, TSU32 a_u32Mask) : m_u8Priority(a_u8Priority), m_u32Mask(a_u32Mask) {}

        TSU8  GetProcessingPriority() const override { return m_u8Priority; }
        TSU32 GetProcessingMask() const override { return m_u32Mask; }
        void  OnProcess() override { ++m_u32Calls; }

        TSU8  m_u8Priority;
        TSU32 m_u32Mask;
        TSU32 m_u32Calls = 0;
    };

    // 100,000 processibles with the system's priorities and masks; the baseline
    // holds the same objects in the walk's order. They register in the order
    // they were made, as components register from their constructors, or (the
    // worst case for a linked walk) in a shuffled order.
    struct SScene
    {
        static constexpr int ms_iCount = 100000;

        explicit SScene(bool a_bShuffled)
        {
            struct SKind
            {
                TSU8  u8Priority;
                TSU32 u32Mask;
            };
            static SKind const s_arrKinds[] = {{0x00, 0xFFFFFFEF}, {0x10, 0xFFFFFFEF}, {0x20, 0x10},       {0x30, 0x10},
                                               {0x30, 0xFFFFFFFF}, {0x39, 0x10},       {0x40, 0x10},       {0x41, 0x10},
                                               {0x42, 0x10},       {0x43, 0x10},       {0x44, 0xFFFFFFEF}, {0x50, 0x10},
                                               {0x55, 0x08},       {0x60, 0x10},       {0x70, 0xFFFFFFFF}, {0x70, 0x10},
                                               {0xFF, 0x10}};
            std::mt19937       Random(7);
            arrItems.reserve(ms_iCount);
            for (int i = 0; i < ms_iCount; ++i)
            {
                // Most entities' processibles sit in a few buckets; spread the
                // rest over all 256.
                SKind const & Kind       = s_arrKinds[Random() % std::size(s_arrKinds)];
                TSU8 const    u8Priority = Random() % 4 == 0 ? static_cast<TSU8>(Random() % 256) : Kind.u8Priority;
                arrItems.emplace_back(u8Priority, Kind.u32Mask);
            }
            std::vector<eCBenchProcessible *> arrOrder;
            for (eCBenchProcessible & Item : arrItems)
                arrOrder.push_back(&Item);
            if (a_bShuffled)
                std::shuffle(arrOrder.begin(), arrOrder.end(), Random);
            for (eCBenchProcessible * p : arrOrder)
                Processor.Register(p);
            for (int b = 0; b < eCProcessor::ms_iBucketCount; ++b)
                for (eCProcessible * p = Processor.FindHead(b); p; p = p->GetNext())
                    arrWalk.push_back(p);
        }

        std::vector<eCBenchProcessible> arrItems;
        eCProcessor                     Processor;
        std::vector<eIProcessible *>    arrWalk;
    };

    SScene & Scene(bool a_bShuffled)
    {
        static SScene s_InOrder(false);
        static SScene s_Shuffled(true);
        return a_bShuffled ? s_Shuffled : s_InOrder;
    }

    // Argument 1: registered in a shuffled order.
    void BM_Processor_Walk(benchmark::State & a_State)
    {
        SScene & S = Scene(a_State.range(0) != 0);
        for (auto _ : a_State)
            S.Processor.Process(0x10);
        a_State.SetItemsProcessed(a_State.iterations() * SScene::ms_iCount);
    }
    BENCHMARK(BM_Processor_Walk)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

    void BM_Baseline_VectorWalk(benchmark::State & a_State)
    {
        SScene & S = Scene(a_State.range(0) != 0);
        for (auto _ : a_State)
        {
            TSU32 const u32Mask = 0x10;
            for (eIProcessible * p : S.arrWalk)
                if (p->GetProcessingMask() & u32Mask)
                    p->OnProcess();
            benchmark::ClobberMemory();
        }
        a_State.SetItemsProcessed(a_State.iterations() * SScene::ms_iCount);
    }
    BENCHMARK(BM_Baseline_VectorWalk)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
} // namespace
