// The GUI module's per-frame paths against the plain work underneath:
// painting a tree of 1,000 windows through messages and the context pool
// against a walk of the same tree that calls the device directly (with the
// heap allocations per frame counted), routing a mouse move against the hit
// search alone, and the posted queue against a std::deque.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <deque>
#include <vector>

#include "panelkit/ts_desktop.h"
#include "panelkit/ts_module.h"
#include "panelkit/ts_wnd.h"
#include "ts_recordingdevice.h"

// Every allocation of the process is counted while a frame is measured. The
// sanitizers bring allocators of their own, so their builds count nothing
// (gcc says so with __SANITIZE_ADDRESS__, clang 14 only through
// __has_feature; a hidden malloc of ours in clang's build left the C library
// allocating with its own and freeing with the sanitizer's).
#if defined(__SANITIZE_ADDRESS__)
#define KALDER_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KALDER_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef KALDER_COUNT_ALLOCATIONS
#define KALDER_COUNT_ALLOCATIONS 1
#endif

namespace
{
    std::atomic<TSU64> s_u64Allocations{0};
} // namespace

#if KALDER_COUNT_ALLOCATIONS
extern "C"
{
    void * __libc_malloc(std::size_t);
    void * __libc_calloc(std::size_t, std::size_t);
    void * __libc_realloc(void *, std::size_t);

    void * malloc(std::size_t a_Size)
    {
        s_u64Allocations.fetch_add(1, std::memory_order_relaxed);
        return __libc_malloc(a_Size);
    }
    void * calloc(std::size_t a_Count, std::size_t a_Size)
    {
        s_u64Allocations.fetch_add(1, std::memory_order_relaxed);
        return __libc_calloc(a_Count, a_Size);
    }
    void * realloc(void * a_pBlock, std::size_t a_Size)
    {
        s_u64Allocations.fetch_add(1, std::memory_order_relaxed);
        return __libc_realloc(a_pBlock, a_Size);
    }
}
#endif

namespace
{
    // Windows of the window base alone: the module's named classes are
    // controls that paint more than their borders.
    CRKWndClass * PlainClass();

    class CPlainWnd : public CRKWnd
    {
    public:
        CRKWndClass * GetWndClass() override { return PlainClass(); }
    };

    class CPlainWndClass : public CRKWndClass
    {
    public:
        CRKWnd * CreateObject() override { return g_RKNewObject<CPlainWnd>(); }
        bCString GetName() override { return bCString("Plain"); }
    };

    CRKWndClass * PlainClass()
    {
        static CPlainWndClass s_Class;
        return &s_Class;
    }

    // 10 top-level windows with 9 children each and 10 grandchildren under
    // every child: 1,000 windows, four levels with the desktop. Each window
    // has a border, so each paints its eight border elements.
    constexpr TSI32 s_iTop = 10, s_iChildren = 9, s_iGrandchildren = 10;

    // The same tree as plain records, for the baseline walk.
    struct SNode
    {
        TSI32              m_iX, m_iY, m_iWidth, m_iHeight;
        std::vector<SNode> m_arrChildren;
    };

    struct SGui
    {
        IRKModulePanelkit * m_pModule = nullptr;
        CRecordingDevice *  m_pDevice = nullptr;
        SNode               m_Root{0, 0, 1024, 768, {}};
        CRKElement          m_aBorder[8];

        SGui()
        {
            m_pModule = RKPanelkit_QueryModule();
            m_pDevice = g_RKNewObject<CRecordingDevice>();
            m_pDevice->AddRef();
            m_pDevice->m_bRecord = false;
            m_pModule->SetDevice(m_pDevice);
            CRKWndClass * pPlain = PlainClass();
            pPlain->MakeZuviverid();
            CRKGuiModule2::GetInstance()->GetClassTable().Insert(pPlain);
            m_pModule->LoadDefaultLooks(1);
            IRKGuiWnd2 * pDesktop = m_pModule->GetDesktopWindow();
            for (TSI32 i = 0; i < s_iTop; ++i)
            {
                IRKGuiWnd2 * pTop = Add(pDesktop, m_Root, 10 + i * 90, 10 + i * 60, 300, 300, 0);
                for (TSI32 j = 0; j < s_iChildren; ++j)
                {
                    IRKGuiWnd2 * pChild =
                        Add(pTop, m_Root.m_arrChildren.back(), 5 + j * 30, 5 + j * 20, 120, 120, WS_CHILD);
                    for (TSI32 k = 0; k < s_iGrandchildren; ++k)
                        Add(pChild, m_Root.m_arrChildren.back().m_arrChildren.back(), 3 + k * 10, 3 + k * 10, 20, 20,
                            WS_CHILD);
                }
            }
            auto * pLook = static_cast<CRKWnd *>(m_pModule->GetClassWindow(u"Plain"));
            for (TSI32 i = 0; i < 8; ++i)
                m_aBorder[i] = *pLook->GetElementAt(i);
        }

        ~SGui()
        {
            m_pModule->Release();
            m_pDevice->Release();
        }

        IRKGuiWnd2 * Add(IRKGuiWnd2 * a_pParent, SNode & a_Parent, TSI32 a_iX, TSI32 a_iY, TSI32 a_iWidth,
                         TSI32 a_iHeight, TSU32 a_u32Style)
        {
            a_Parent.m_arrChildren.push_back(SNode{a_iX, a_iY, a_iWidth, a_iHeight, {}});
            return m_pModule->CreateWindowExW(nullptr, 0, u"Plain", u"w", a_u32Style | WS_VISIBLE | WS_BORDER, a_iX,
                                              a_iY, a_iWidth, a_iHeight, a_pParent, 0, nullptr, 0);
        }

        // What painting asks of the device, without messages or contexts:
        // the desktop's background, then every window's border, back to front.
        void PaintDirect(SNode const & a_Node, TSI32 a_iOriginX, TSI32 a_iOriginY, bool a_bBorder)
        {
            TSI32 iX = a_iOriginX + a_Node.m_iX, iY = a_iOriginY + a_Node.m_iY;
            TSI32 W = a_Node.m_iWidth, H = a_Node.m_iHeight;
            if (a_bBorder)
            {
                TSI32 const aiParts[8][5] = {{1, 0, 0, 1, 1},     {2, 1, 0, W - 2, 1},     {3, W - 1, 0, 1, 1},
                                             {7, 0, H - 1, 1, 1}, {6, 1, H - 1, W - 2, 1}, {5, W - 1, H - 1, 1, 1},
                                             {0, 0, 1, 1, H - 2}, {4, W - 1, 1, 1, H - 2}};
                for (auto const & Part : aiParts)
                {
                    bCRect       Rect(iX + Part[1], iY + Part[2], iX + Part[1] + Part[3], iY + Part[2] + Part[4]);
                    CRKElement & Element = m_aBorder[Part[0]];
                    m_pDevice->DrawImage(Element.GetStateImage(0), Rect, RK_UNTINTED, Element.GetDrawFlags());
                }
                ++iX;
                ++iY;
            }
            for (auto It = a_Node.m_arrChildren.rbegin(); It != a_Node.m_arrChildren.rend(); ++It)
                PaintDirect(*It, iX, iY, true);
        }
    };

    SGui & Gui()
    {
        static SGui * s_pGui = new SGui();
        return *s_pGui;
    }

    void BM_Draw_1000Windows(benchmark::State & a_State)
    {
        SGui & G = Gui();
        G.m_pModule->Draw(nullptr); // the context pool fills on the first frame
        TSU64 u64Before = s_u64Allocations.load();
        TSU64 u64Frames = 0;
        for (auto _ : a_State)
        {
            benchmark::DoNotOptimize(G.m_pModule->Draw(nullptr));
            ++u64Frames;
        }
        a_State.counters["allocs_per_frame"] =
            KALDER_COUNT_ALLOCATIONS ? static_cast<double>(s_u64Allocations.load() - u64Before) / u64Frames : -1.0;
    }
    BENCHMARK(BM_Draw_1000Windows)->Unit(benchmark::kMicrosecond);

    void BM_Baseline_WalkTreeCallDevice(benchmark::State & a_State)
    {
        SGui & G = Gui();
        for (auto _ : a_State)
        {
            G.m_pDevice->BeginFrame();
            G.m_pDevice->DrawImage(static_cast<IRKGuiBitmap2 *>(nullptr), bCRect(0, 0, 1024, 768), RK_UNTINTED,
                                   RK_DEFAULT_DRAW_FLAGS);
            G.PaintDirect(G.m_Root, 0, 0, false);
            G.m_pDevice->EndFrame();
            benchmark::ClobberMemory();
        }
    }
    BENCHMARK(BM_Baseline_WalkTreeCallDevice)->Unit(benchmark::kMicrosecond);

    // Points over grandchildren of different windows, or small moves inside
    // one window (argument 0).
    std::vector<tagPOINT> MousePoints(bool a_bCrossWindows)
    {
        std::vector<tagPOINT> arrPoints;
        for (TSI32 i = 0; i < 64; ++i)
            arrPoints.push_back(a_bCrossWindows ? tagPOINT{20 + (i % 8) * 90, 20 + (i / 8) * 60}
                                                : tagPOINT{40 + (i % 4), 40 + (i % 3)});
        return arrPoints;
    }

    void BM_ProcessMessage_MouseMove(benchmark::State & a_State)
    {
        SGui &                G       = Gui();
        std::vector<tagPOINT> arrPts  = MousePoints(a_State.range(0) != 0);
        std::size_t           Index   = 0;
        LRESULT               lResult = -1;
        for (auto _ : a_State)
        {
            tagPOINT const & P = arrPts[Index++ & 63];
            benchmark::DoNotOptimize(G.m_pModule->ProcessMessage(WM_MOUSEMOVE, 0, MAKELPARAM(P.x, P.y), &lResult));
        }
    }
    BENCHMARK(BM_ProcessMessage_MouseMove)->Arg(0)->Arg(1);

    void BM_Baseline_WindowFromPointDeep(benchmark::State & a_State)
    {
        SGui &                G      = Gui();
        std::vector<tagPOINT> arrPts = MousePoints(a_State.range(0) != 0);
        CRKWnd *              pDesk  = static_cast<CRKWnd *>(G.m_pModule->GetDesktopWindow());
        std::size_t           Index  = 0;
        for (auto _ : a_State)
        {
            tagPOINT const & P = arrPts[Index++ & 63];
            benchmark::DoNotOptimize(pDesk->WindowFromPointDeep(P.x, P.y, 7));
        }
    }
    BENCHMARK(BM_Baseline_WindowFromPointDeep)->Arg(0)->Arg(1);

    constexpr TSI32 s_iPosts = 100000;

    void BM_PostMessage_Update_100k(benchmark::State & a_State)
    {
        SGui &       G    = Gui();
        IRKGuiWnd2 * pWnd = G.m_pModule->GetDesktopWindow()->GetFirstChild();
        for (auto _ : a_State)
        {
            for (TSI32 i = 0; i < s_iPosts; ++i)
                G.m_pModule->PostMessageW(pWnd, WM_USER, static_cast<WPARAM>(i), 0);
            G.m_pModule->Update(0.0f);
        }
        a_State.SetItemsProcessed(a_State.iterations() * s_iPosts);
    }
    BENCHMARK(BM_PostMessage_Update_100k)->Unit(benchmark::kMillisecond);

    // The same records through a deque, each handed to a receiver through an
    // indirect call, as delivery hands each to a window.
    struct SRecord
    {
        void * m_pWnd;
        TSU32  m_u32Message;
        WPARAM m_wParam;
        LPARAM m_lParam;
    };
    LRESULT(*volatile s_pfnReceive)
    (SRecord const &) = [](SRecord const & a_Record) -> LRESULT { return static_cast<LRESULT>(a_Record.m_wParam); };

    void BM_Baseline_Deque_100k(benchmark::State & a_State)
    {
        std::deque<SRecord> Queue;
        static int          s_iWindow = 0;
        for (auto _ : a_State)
        {
            for (TSI32 i = 0; i < s_iPosts; ++i)
                Queue.push_back(SRecord{&s_iWindow, WM_USER, static_cast<WPARAM>(i), 0});
            while (!Queue.empty())
            {
                benchmark::DoNotOptimize(s_pfnReceive(Queue.front()));
                Queue.pop_front();
            }
        }
        a_State.SetItemsProcessed(a_State.iterations() * s_iPosts);
    }
    BENCHMARK(BM_Baseline_Deque_100k)->Unit(benchmark::kMillisecond);
} // namespace
