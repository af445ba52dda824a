// Trail strips' vertex update: 200 strips of 64 vertex pairs each write
// their 128 vertices a frame, against a copy of the same vertex bytes.
//
// - BM_Strips_Update200: Render of every strip (without a material only
//   the vertex update runs: colours, texture steps and the buffer lock).
// - BM_Baseline_MemcpyStripVertices: 200 × 128 × 32 bytes copied.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "bench/engine/ts_benchdx9device.h"
#include "bench/engine/ts_benchresourcestate.h"
#include "engine/components/environment/ts_strip_ps.h"

namespace
{
    constexpr TSI32 g_iStripBenchStrips = 200;
    constexpr TSI32 g_iStripBenchPairs  = 64;

    // Makes OnProcess public, so that the scene can grow a trail by hand without an entity to
    // drive it.
    class eCBenchStrip : public eCStrip_PS
    {
    public:
        using eCStrip_PS::OnProcess;
    };

    struct SStripBenchScene
    {
        // Without a device the constructor stops with no strips and m_bReady still false; the
        // destructor copes with that empty list.
        SStripBenchScene()
        {
            if (!m_Device.m_pDevice)
                return;
            eCBenchGfxContexts::SetDevice(m_Device.m_pDevice);
            for (TSI32 s = 0; s < g_iStripBenchStrips; ++s)
            {
                eCBenchStrip * pStrip = new eCBenchStrip;
                pStrip->PostInitializeProperties();
                pStrip->SetMaxSegmentCount(g_iStripBenchPairs);
                // With these settings the constructor counts on each OnProcess call adding one
                // pair; the check after the loop verifies it.
                pStrip->SetSegmentLifeTime(0.0f);
                pStrip->SetSegmentLenght(0.0f);
                pStrip->SetSpawnMode(eEStripSpawning_Continuous);
                for (TSI32 i = 0; i < g_iStripBenchPairs; ++i)
                {
                    bCMatrix matWorld;
                    matWorld.SetIdentity();
                    // Row 3 holds the translation. Step i of strip s lies at (10 · i, s, 0), so
                    // strip 5 ends at (630, 5, 0) after 64 steps.
                    matWorld.SetRow(3, bCVector(static_cast<TSF32>(10 * i), static_cast<TSF32>(s), 0.0f));
                    pStrip->OnProcess(0.02f, matWorld);
                }
                m_arrStrips.push_back(pStrip);
            }
            // Checking the last strip is enough, as the strips differ only in their y position.
            m_bReady = m_arrStrips.back()->GetChain().GetPairCount() == g_iStripBenchPairs;
        }
        ~SStripBenchScene()
        {
            // Strips are released while the device is still set; the pointer is cleared next, and
            // m_Device itself goes after this body.
            for (eCBenchStrip * pStrip : m_arrStrips)
                pStrip->ReleaseReference();
            eCBenchGfxContexts::SetDevice(nullptr);
        }
        // On false the run is already marked as skipped, and the caller must return without
        // touching m_arrStrips, which may be empty.
        bool Ready(benchmark::State & a_State)
        {
            if (!m_bReady)
                a_State.SkipWithError("no device or no trail");
            return m_bReady;
        }

        SBenchDevice                m_Device;
        std::vector<eCBenchStrip *> m_arrStrips;
        bool                        m_bReady = false;
    };

    void BM_Strips_Update200(benchmark::State & a_State)
    {
        SStripBenchScene Scene;
        if (!Scene.Ready(a_State))
            return;
        // OnProcess is not called here, so the trails neither move nor grow between iterations.
        for (auto _ : a_State)
            for (eCBenchStrip * pStrip : Scene.m_arrStrips)
                pStrip->Render(1.0f);
        benchmark::DoNotOptimize(Scene.m_arrStrips.back()->GetVertexData());
    }
    BENCHMARK(BM_Strips_Update200)->Unit(benchmark::kMicrosecond);

    void BM_Baseline_MemcpyStripVertices(benchmark::State & a_State)
    {
        // 2 · 64 vertices of 32 bytes make 4,096 bytes per strip, or 819,200 for the 200 strips.
        size_t const      uBytes = 2 * g_iStripBenchPairs * eCStrip_PS::ms_u32VertexStride;
        // Both buffers are written on construction, which brings their memory pages in before the
        // timing starts.
        std::vector<TSU8> arrFrom(uBytes * g_iStripBenchStrips, 1);
        std::vector<TSU8> arrTo(uBytes * g_iStripBenchStrips, 0);
        for (auto _ : a_State)
        {
            // One memcpy per strip, so that the copy is split into 200 pieces like the strips' own
            // updates.
            for (TSI32 s = 0; s < g_iStripBenchStrips; ++s)
                std::memcpy(arrTo.data() + s * uBytes, arrFrom.data() + s * uBytes, uBytes);
            benchmark::DoNotOptimize(arrTo.data());
        }
    }
    BENCHMARK(BM_Baseline_MemcpyStripVertices)->Unit(benchmark::kMicrosecond);
} // namespace
