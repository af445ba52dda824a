// Render states through the device's cache against the same sequence sent
// straight to the Direct3D stand-in: 1,000,000 sets of which 90 % repeat the
// value the state already has. Reports the calls that reached the device
// and the time per set.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/components/gfx/dx9/ts_dx9device.h"
#include "platform/d3d9/ts_d3d9control.h"

namespace
{
    // Re-declares three static functions of the base as public so that SDevice can call them. It
    // adds no members, and the created device is handled as a plain eCDX9Device.
    class eCBenchDX9Device : public eCDX9Device
    {
    public:
        using eCDX9Device::sCreateDevice;
        using eCDX9Device::sFinit;
        using eCDX9Device::sInit;
    };

    struct SSet
    {
        D3DRENDERSTATETYPE m_enuState;
        TSU32              m_u32Value;
    };

    constexpr TSU32 g_u32Sets = 1000000;

    // A fixed sequence over a few states; 9 sets in 10 repeat the state's
    // current value.
    std::vector<SSet> const & Sequence()
    {
        // The lambda runs on the first call only, so both benchmarks send the same sets. They
        // fetch the sequence before their timed loops, which keeps its making out of the figures.
        static std::vector<SSet> const s_arrSets = []
        {
            D3DRENDERSTATETYPE const arrStates[]     = {D3DRS_FILLMODE,         D3DRS_CULLMODE,      D3DRS_ZFUNC,
                                                        D3DRS_ALPHAREF,         D3DRS_TEXTUREFACTOR, D3DRS_LIGHTING,
                                                        D3DRS_ALPHABLENDENABLE, D3DRS_SRCBLEND};
            // Indexed by the state's own numeric value, so a state added above must be below 256;
            // the highest here is D3DRS_LIGHTING with 137. The values start at 0.
            TSU32                    arrCurrent[256] = {};
            std::vector<SSet>        arrSets;
            arrSets.reserve(g_u32Sets);
            TSU32 u32Random = 12345;
            for (TSU32 i = 0; i < g_u32Sets; ++i)
            {
                // The fixed seed repeats the sequence in every run, and the unsigned arithmetic
                // wraps at 32 bits. Bits 16 to 18 pick the state, so the mask 7 must match the
                // eight table entries. The first step gives 2644521496: index 0, D3DRS_FILLMODE,
                // and bits 8 to 15 hold 50, a multiple of 10, so its value goes from 0 to 1.
                u32Random                         = u32Random * 214013u + 2531011u;
                D3DRENDERSTATETYPE const enuState = arrStates[(u32Random >> 16) & 7];
                // 26 of the 256 byte values are multiples of 10, about one in ten. The new value
                // runs 1, 2, 3, 4, 1 and so always differs from the current one.
                if (((u32Random >> 8) & 0xFF) % 10 == 0)
                    arrCurrent[enuState] = arrCurrent[enuState] % 4 + 1; // a new value, 1 in 10
                arrSets.push_back({enuState, arrCurrent[enuState]});
            }
            return arrSets;
        }();
        return s_arrSets;
    }

    struct SDevice
    {
        SDevice()
        {
            d3d9::ResetSystem();
            eCBenchDX9Device::sInit();
            eCAPIDevice::eSAPIStartParameters Parameters = {};
            Parameters.m_bWindowed                       = true;
            Parameters.m_u32Width                        = 64;
            Parameters.m_u32Height                       = 64;
            Parameters.m_u32BackBufferFormat             = D3DFMT_X8R8G8B8;
            Parameters.m_u32DepthStencilFormat           = D3DFMT_D24S8;
            eCAPIDevice * pDevice                        = nullptr;
            eCBenchDX9Device::sCreateDevice(0, Parameters, &pDevice);
            m_pDevice = static_cast<eCDX9Device *>(pDevice);
        }
        ~SDevice()
        {
            // Released before sFinit, the reverse of the constructor's order. The pointer can be
            // null here when a benchmark gave up with "no device".
            if (m_pDevice)
                m_pDevice->Release();
            eCBenchDX9Device::sFinit();
        }
        eCDX9Device * m_pDevice = nullptr;
    };

    void Report(benchmark::State & a_State, TSU64 a_u64DeviceCalls)
    {
        // kAvgIterations divides the total by the passes: 5,000,000 calls in 5 passes are shown as
        // 1,000,000.
        a_State.counters["device_calls"] =
            benchmark::Counter(static_cast<double>(a_u64DeviceCalls), benchmark::Counter::kAvgIterations);
        // The inverted rate is seconds per set: a pass of 5 ms over 1,000,000 sets gives 5e-9,
        // which is 5 ns.
        a_State.counters["ns_per_set"] =
            benchmark::Counter(static_cast<double>(g_u32Sets),
                               benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }

    void BM_SetCachedRenderState(benchmark::State & a_State)
    {
        std::vector<SSet> const & arrSets = Sequence();
        SDevice                   Device;
        if (!Device.m_pDevice)
        {
            a_State.SkipWithError("no device");
            return;
        }
        // Cleared after the device is made, so that calls from its creation are not counted.
        d3d9::ClearCalls();
        for (auto _ : a_State)
        {
            for (SSet const & Set : arrSets)
                benchmark::DoNotOptimize(Device.m_pDevice->SetCachedRenderState(Set.m_enuState, Set.m_u32Value));
        }
        Report(a_State, d3d9::GetCallCount(d3d9::ECall::SetRenderState));
    }
    BENCHMARK(BM_SetCachedRenderState)->Unit(benchmark::kMillisecond);

    void BM_Baseline_SetRenderStateOnTheDevice(benchmark::State & a_State)
    {
        std::vector<SSet> const & arrSets = Sequence();
        SDevice                   Device;
        if (!Device.m_pDevice)
        {
            a_State.SkipWithError("no device");
            return;
        }
        // Calls on this interface do not pass through SetCachedRenderState, so repeated values are
        // sent as well.
        IDirect3DDevice9 * pD3D = Device.m_pDevice->GetHandle();
        d3d9::ClearCalls();
        for (auto _ : a_State)
        {
            for (SSet const & Set : arrSets)
                benchmark::DoNotOptimize(pD3D->SetRenderState(Set.m_enuState, Set.m_u32Value));
        }
        Report(a_State, d3d9::GetCallCount(d3d9::ECall::SetRenderState));
    }
    BENCHMARK(BM_Baseline_SetRenderStateOnTheDevice)->Unit(benchmark::kMillisecond);
} // namespace
