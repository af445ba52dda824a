// The window layer's two hot paths: a message through MsgProcW and the
// message maps to its handler, and the look-up of a window's wrapper.

#include <unordered_map>
#include <vector>

#include <benchmark/benchmark.h>

#include "panelkit/ts_guimodule.h"
#include "winframe/ts_gui.h"
#include "winframe/ts_wnd.h"

namespace
{
    constexpr TSU32 WM_BENCH_A = WM_USER + 1;
    // Two messages whose cache records collide with each other's
    // ((message XOR map) AND 0x1FF is the same for both).
    constexpr TSU32 WM_BENCH_B = WM_BENCH_A + 0x200;

    // Three levels of maps; the handlers live in the lowest one, so every
    // look-up that misses the cache walks the whole chain.
    class CBenchBase : public CFXWnd
    {
        RKX_DECLARE_MESSAGE_MAP()
    public:
        void  OnSizeBench(TSU32 a_u32Type, TSI32 a_iX, TSI32 a_iY) { m_u64Sum += a_u32Type + a_iX + a_iY; }
        void  OnOtherBench(TSU32 a_u32Type, TSI32 a_iX, TSI32 a_iY) { m_u64Sum += a_u32Type + a_iX - a_iY; }
        TSU64 m_u64Sum = 0;
    };

    class CBenchMiddle : public CBenchBase
    {
        RKX_DECLARE_MESSAGE_MAP()
    public:
        void OnPaintBench() { ++m_u64Sum; }
    };

    class CBenchLeaf : public CBenchMiddle
    {
        RKX_DECLARE_MESSAGE_MAP()
    public:
        void OnMoveBench(TSU32, TSI32, TSI32) { --m_u64Sum; }
    };

    // The baseline: the same work through one virtual call.
    class CDirectBase
    {
    public:
        virtual ~CDirectBase()                                                       = default;
        virtual LRESULT Handle(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) = 0;
    };

    class CDirect : public CDirectBase
    {
    public:
        __attribute__((noinline)) LRESULT Handle(TSU32, WPARAM a_wParam, LPARAM a_lParam) override
        {
            m_u64Sum += static_cast<TSU32>(a_wParam) + static_cast<TSI16>(a_lParam & 0xFFFF) +
                        static_cast<TSI16>((a_lParam >> 16) & 0xFFFF);
            return 0;
        }
        TSU64 m_u64Sum = 0;
    };

    // The GUI module and the framework for one benchmark.
    class CGuiSession
    {
    public:
        CGuiSession() : m_pModule(RKPanelkit_QueryModule())
        {
            if (!m_pModule)
                std::abort();
        }
        ~CGuiSession()
        {
            CFXGui::DestroyInstance();
            m_pModule->Release();
        }
        IRKModulePanelkit * m_pModule;
    };
} // namespace

RKX_BEGIN_MESSAGE_MAP(CBenchBase, CFXWnd)
RKX_ON_MESSAGE(WM_BENCH_A, EFXGuiSig_MoveSize, OnSizeBench)
RKX_ON_MESSAGE(WM_BENCH_B, EFXGuiSig_MoveSize, OnOtherBench)
RKX_END_MESSAGE_MAP()

RKX_BEGIN_MESSAGE_MAP(CBenchMiddle, CBenchBase)
RKX_ON_MESSAGE(WM_PAINT, EFXGuiSig_Void, OnPaintBench)
RKX_END_MESSAGE_MAP()

RKX_BEGIN_MESSAGE_MAP(CBenchLeaf, CBenchMiddle)
RKX_ON_MESSAGE(WM_MOVE, EFXGuiSig_MoveSize, OnMoveBench)
RKX_END_MESSAGE_MAP()

namespace
{
    constexpr int s_iDispatches = 1000000;

    void RunDispatches(benchmark::State & a_State, bool a_bColliding)
    {
        CGuiSession Session;
        CBenchLeaf  Wnd;
        tagRECT     Rect{0, 0, 10, 10};
        if (!Wnd.CreateWnd(u"Static", u"", 0, Rect, nullptr, 1))
            std::abort();
        IRKGuiWnd2 * pWnd = Wnd.GetSafeHandle();
        for (auto _ : a_State)
            for (int i = 0; i < s_iDispatches; ++i)
            {
                TSU32 const u32Message = a_bColliding && (i & 1) ? WM_BENCH_B : WM_BENCH_A;
                benchmark::DoNotOptimize(Wnd.MsgProcW(pWnd, u32Message, static_cast<WPARAM>(i & 3), 0x00020001));
            }
        benchmark::DoNotOptimize(Wnd.m_u64Sum);
        a_State.SetItemsProcessed(a_State.iterations() * s_iDispatches);
    }
} // namespace

static void BM_FXMsgProc_ThreeLevelMap_WarmCache(benchmark::State & a_State)
{
    RunDispatches(a_State, false);
}
BENCHMARK(BM_FXMsgProc_ThreeLevelMap_WarmCache)->Unit(benchmark::kMillisecond);

static void BM_FXMsgProc_ThreeLevelMap_CollidingMessages(benchmark::State & a_State)
{
    RunDispatches(a_State, true);
}
BENCHMARK(BM_FXMsgProc_ThreeLevelMap_CollidingMessages)->Unit(benchmark::kMillisecond);

static void BM_Baseline_DirectVirtualCall(benchmark::State & a_State)
{
    CDirect       Direct;
    CDirectBase * pTarget = &Direct;
    benchmark::DoNotOptimize(pTarget);
    for (auto _ : a_State)
        for (int i = 0; i < s_iDispatches; ++i)
        {
            // Read again each time, so that the call stays a real indirect
            // call, as the module's call of a window procedure is.
            benchmark::DoNotOptimize(pTarget);
            benchmark::DoNotOptimize(pTarget->Handle(WM_BENCH_A, static_cast<WPARAM>(i & 3), 0x00020001));
        }
    benchmark::DoNotOptimize(Direct.m_u64Sum);
    a_State.SetItemsProcessed(a_State.iterations() * s_iDispatches);
}
BENCHMARK(BM_Baseline_DirectVirtualCall)->Unit(benchmark::kMillisecond);

namespace
{
    constexpr int s_iWindows = 10000;

    std::vector<IRKGuiWnd2 *> MakeWindows(IRKModulePanelkit * a_pModule)
    {
        std::vector<IRKGuiWnd2 *> arrWnds;
        arrWnds.reserve(s_iWindows);
        for (int i = 0; i < s_iWindows; ++i)
        {
            IRKGuiWnd2 * pWnd =
                a_pModule->CreateWindowExW(nullptr, 0, u"Static", u"", 0, 0, 0, 4, 4, nullptr, i + 1, nullptr, 0);
            if (!pWnd)
                std::abort();
            arrWnds.push_back(pWnd);
        }
        return arrWnds;
    }
} // namespace

// Every window has its temporary wrapper already: the look-up of 10,000
// windows in the wrapper map.
static void BM_FXWnd_FromHandle_10000(benchmark::State & a_State)
{
    CGuiSession               Session;
    std::vector<IRKGuiWnd2 *> arrWnds = MakeWindows(Session.m_pModule);
    for (IRKGuiWnd2 * pWnd : arrWnds)
        CFXWnd::FromHandle(pWnd);
    for (auto _ : a_State)
        for (IRKGuiWnd2 * pWnd : arrWnds)
            benchmark::DoNotOptimize(CFXWnd::FromHandle(pWnd));
    a_State.SetItemsProcessed(a_State.iterations() * s_iWindows);
    for (IRKGuiWnd2 * pWnd : arrWnds)
        Session.m_pModule->DestroyWnd(pWnd);
}
BENCHMARK(BM_FXWnd_FromHandle_10000)->Unit(benchmark::kMicrosecond);

static void BM_Baseline_UnorderedMapFind_10000(benchmark::State & a_State)
{
    CGuiSession                                Session;
    std::vector<IRKGuiWnd2 *>                  arrWnds = MakeWindows(Session.m_pModule);
    std::vector<CFXWnd>                        arrWrappers(arrWnds.size());
    std::unordered_map<IRKGuiWnd2 *, CFXWnd *> mapWrappers;
    for (std::size_t i = 0; i < arrWnds.size(); ++i)
        mapWrappers.emplace(arrWnds[i], &arrWrappers[i]);
    for (auto _ : a_State)
        for (IRKGuiWnd2 * pWnd : arrWnds)
            benchmark::DoNotOptimize(mapWrappers.find(pWnd)->second);
    a_State.SetItemsProcessed(a_State.iterations() * s_iWindows);
    for (IRKGuiWnd2 * pWnd : arrWnds)
        Session.m_pModule->DestroyWnd(pWnd);
}
BENCHMARK(BM_Baseline_UnorderedMapFind_10000)->Unit(benchmark::kMicrosecond);
