// Moving and sizing a frame by the pointer: 10,000 non-client mouse moves of
// a tracked title bar or grip (sent to the frame, or routed from the host)
// against the same 10,000 positions set directly.

#include <benchmark/benchmark.h>

#include "panelkit/ts_frame.h"
#include "panelkit/ts_module.h"
#include "ts_recordingdevice.h"

namespace
{
    constexpr TSI32 Moves = 10000;

    // A frame with a caption, a sizing border and both scroll bars.
    struct SFrame
    {
        IRKModulePanelkit * m_pModule = RKPanelkit_QueryModule();
        CRecordingDevice *  m_pDevice = nullptr;
        IRKGuiWnd2 *        m_pFrame  = nullptr;

        SFrame()
        {
            if (!m_pModule->GetDevice())
            {
                m_pDevice = g_RKNewObject<CRecordingDevice>();
                m_pDevice->AddRef();
                m_pDevice->m_bRecord = false;
                m_pModule->SetDevice(m_pDevice);
            }
            m_pFrame = m_pModule->CreateWindowExW(nullptr, 0, u"Frame", u"frame",
                                                  WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_HSCROLL |
                                                      WS_VSCROLL,
                                                  100, 100, 300, 200, nullptr, 0, nullptr, 0);
        }
        ~SFrame()
        {
            m_pModule->DestroyWnd(m_pFrame);
            if (m_pDevice)
            {
                m_pModule->SetDevice(nullptr);
                m_pDevice->Release();
            }
            m_pModule->Release();
        }
        CRKFrame * Frame() const { return static_cast<CRKFrame *>(m_pFrame); }
        // The point of the title bar or the grip, relative to the frame.
        static tagPOINT Grip(bool a_bSize) { return a_bSize ? tagPOINT{295, 195} : tagPOINT{150, 10}; }
    };

    // Argument 0: the title bar (a move); 1: the grip (a size).
    void BM_Frame_NcMouseMove_10000(benchmark::State & a_State)
    {
        SFrame   F;
        bool     bSize = a_State.range(0) != 0;
        tagPOINT Start = SFrame::Grip(bSize);
        for (auto _ : a_State)
        {
            TSI32 iX = 100 + Start.x, iY = 100 + Start.y;
            F.m_pFrame->SendMessageW(WM_NCLBUTTONDOWN, bSize ? HTGROWBOX : HTCAPTION, MAKELPARAM(iX, iY));
            for (TSI32 i = 0; i < Moves; ++i)
            {
                TSI32 iStep = (i & 1) ? -1 : 1;
                iX += iStep;
                iY += iStep;
                F.m_pFrame->SendMessageW(WM_NCMOUSEMOVE, bSize ? HTGROWBOX : HTCAPTION, MAKELPARAM(iX, iY));
            }
            F.m_pFrame->SendMessageW(WM_NCLBUTTONUP, bSize ? HTGROWBOX : HTCAPTION, MAKELPARAM(iX, iY));
        }
        a_State.SetItemsProcessed(a_State.iterations() * Moves);
    }
    BENCHMARK(BM_Frame_NcMouseMove_10000)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

    // The same drag as the host feeds it: button, pointer moves routed
    // through the desktop to the capturing frame, button.
    void BM_Frame_RoutedDrag_10000(benchmark::State & a_State)
    {
        SFrame   F;
        bool     bSize   = a_State.range(0) != 0;
        tagPOINT Start   = SFrame::Grip(bSize);
        LRESULT  lResult = -1;
        for (auto _ : a_State)
        {
            TSI32 iX = 100 + Start.x, iY = 100 + Start.y;
            F.m_pModule->ProcessMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(iX, iY), &lResult);
            for (TSI32 i = 0; i < Moves; ++i)
            {
                TSI32 iStep = (i & 1) ? -1 : 1;
                iX += iStep;
                iY += iStep;
                F.m_pModule->ProcessMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(iX, iY), &lResult);
            }
            F.m_pModule->ProcessMessage(WM_LBUTTONUP, 0, MAKELPARAM(iX, iY), &lResult);
        }
        a_State.SetItemsProcessed(a_State.iterations() * Moves);
    }
    BENCHMARK(BM_Frame_RoutedDrag_10000)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

    void BM_Baseline_SetWindowPosition_10000(benchmark::State & a_State)
    {
        SFrame F;
        bool   bSize = a_State.range(0) != 0;
        for (auto _ : a_State)
            for (TSI32 i = 0; i < Moves; ++i)
            {
                TSI32 iStep = (i & 1) ? 1 : 0;
                if (bSize)
                    F.Frame()->SetWindowPosition(SWP_NOZORDER, nullptr, 100, 100, 300 + iStep, 200 + iStep);
                else
                    F.Frame()->SetWindowPosition(SWP_NOSIZE | SWP_NOZORDER, nullptr, 100 + iStep, 100 + iStep, 0, 0);
            }
        a_State.SetItemsProcessed(a_State.iterations() * Moves);
    }
    BENCHMARK(BM_Baseline_SetWindowPosition_10000)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
} // namespace
