// The layout of a window with 200 children, half of them anchored (pixel
// and proportional anchors in turn) and half docked to the four sides or
// filling, as the parent's width changes by 20 pixels each time, against the
// same arithmetic over plain rectangles.

#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/components/gui/resources/window/ts_guistatic2.h"
#include "engine/components/gui/resources/window/ts_guiwindow2.h"
#include "panelkit/ts_guimodule.h"
#include "winframe/ts_gui.h"
#include "winframe/ts_wnd.h"

namespace
{
    // Lays out 200 children again and again while the parent's width switches between 2000 and
    // 2020, once with eCGuiPanel2 windows and once with plain SLayoutRect records. Both sides
    // derive position, size, anchors and dock from the child's index with the same formulas, so a
    // change to one must be made in the other. In the baseline, RecordLayoutAnchors stores the
    // distances to the parent's edges, and RawLayout turns them back into positions for the new
    // size before it places the docked rectangles.
    constexpr TSI32 s_iLayoutChildren = 200;

    // Holds the GUI module for one benchmark. The CFXGui instance is destroyed before the module
    // is released, and the windows must be gone before either.
    class CLayoutGuiSession
    {
    public:
        CLayoutGuiSession() : m_pModule(RKPanelkit_QueryModule())
        {
            if (!m_pModule)
                std::abort();
        }
        ~CLayoutGuiSession()
        {
            CFXGui::DestroyInstance();
            m_pModule->Release();
        }
        IRKModulePanelkit * m_pModule;
    };

    // Called with odd indices only: 1, 3, 5, 7 and 9 give the values 1 to 5, and 11 starts again
    // at 1. Each dock side thus gets 20 of the 100 docked children. The cast relies on the
    // enumerators having these values.
    eEDock LayoutBenchDock(TSI32 a_iChild)
    {
        // Left, top, right, bottom and one filler in five.
        return static_cast<eEDock>(1 + (a_iChild / 2) % 5);
    }

    void BM_GuiWindow_PerformLayout200(benchmark::State & a_State)
    {
        CLayoutGuiSession Session;
        eCGuiPanel2 *     pParent = new eCGuiPanel2;
        if (!pParent->Create(static_cast<IRKGuiWnd2 *>(nullptr), bCPoint(0, 0), "Parent"))
            std::abort();
        pParent->SetSize(bCPoint(2000, 1500));
        std::vector<eCGuiPanel2 *> arrChildren;
        for (TSI32 i = 0; i < s_iLayoutChildren; ++i)
        {
            eCGuiPanel2 * pChild = new eCGuiPanel2;
            pChild->Create(pParent, bCPoint(0, 0), "");
            pChild->GetWnd()->MoveWindow(10 + i % 50, 10 + i % 40, 30 + i % 7, 20 + i % 5);
            if (i % 2)
                pChild->SetDock(LayoutBenchDock(i));
            else
            {
                // With k = i / 2, the right anchor goes to even k, the bottom anchor to multiples
                // of 3 and the relative mode to multiples of 4. A relative child is therefore also
                // anchored on the right, while k = 1 has none of the three.
                pChild->SetAnchorRight((i / 2) % 2 == 0);
                pChild->SetAnchorBottom((i / 2) % 3 == 0);
                if ((i / 2) % 4 == 0)
                    pChild->SetAnchorMode(eEAnchorMode_Relative);
            }
            arrChildren.push_back(pChild);
        }
        TSI32 iWidth = 2000;
        for (auto _ : a_State)
        {
            // The first iteration already moves to 2020, so no iteration asks for the width the
            // parent has.
            iWidth = iWidth == 2000 ? 2020 : 2000;
            pParent->SetSize(bCPoint(iWidth, 1500));
            pParent->PerformLayout();
        }
        benchmark::DoNotOptimize(arrChildren.front()->GetAnchorValueRight());
        for (eCGuiPanel2 * pChild : arrChildren)
            pChild->ReleaseReference();
        pParent->ReleaseReference();
    }
    BENCHMARK(BM_GuiWindow_PerformLayout200);

    // The baseline: the same anchoring and docking steps over rectangles.
    struct SLayoutRect
    {
        TSI32  m_iX, m_iY, m_iW, m_iH;
        TSF32  m_afAnchor[4];
        TSBool m_bRight, m_bBottom, m_bRelative;
        eEDock m_enuDock;
    };

    // Stores the distances in the order left, right, top, bottom; relative rectangles keep them as
    // fractions of the parent. With x = 10, width 30 and a parent 2000 wide, that is 10 and 1960,
    // or 0.005 and 0.98. The parent's sides must not be 0 for a relative rectangle.
    void RecordLayoutAnchors(SLayoutRect & a_Rect, TSI32 a_iPW, TSI32 a_iPH)
    {
        a_Rect.m_afAnchor[0] = static_cast<TSF32>(a_Rect.m_iX);
        a_Rect.m_afAnchor[1] = static_cast<TSF32>(a_iPW - a_Rect.m_iX - a_Rect.m_iW);
        a_Rect.m_afAnchor[2] = static_cast<TSF32>(a_Rect.m_iY);
        a_Rect.m_afAnchor[3] = static_cast<TSF32>(a_iPH - a_Rect.m_iY - a_Rect.m_iH);
        if (a_Rect.m_bRelative)
        {
            a_Rect.m_afAnchor[0] /= static_cast<TSF32>(a_iPW);
            a_Rect.m_afAnchor[1] /= static_cast<TSF32>(a_iPW);
            a_Rect.m_afAnchor[2] /= static_cast<TSF32>(a_iPH);
            a_Rect.m_afAnchor[3] /= static_cast<TSF32>(a_iPH);
        }
    }

    __attribute__((noinline)) void RawLayout(std::vector<SLayoutRect> & a_arrRects, TSI32 a_iPW, TSI32 a_iPH)
    {
        for (SLayoutRect & Rect : a_arrRects)
        {
            if (Rect.m_enuDock != eEDock_None)
                continue;
            if (Rect.m_bRelative)
            {
                // Fractions are not recorded again after a resize, so truncating to whole pixels
                // does not add up over the iterations. At width 2020, 0.005 and 0.98 give x = 10
                // (from 10.1) and a width of 30 (from 30.3).
                TSF32 const fPW = static_cast<TSF32>(a_iPW), fPH = static_cast<TSF32>(a_iPH);
                Rect.m_iX = static_cast<TSI32>(Rect.m_afAnchor[0] * fPW);
                if (Rect.m_bRight)
                    Rect.m_iW = static_cast<TSI32>(fPW - Rect.m_afAnchor[0] * fPW - Rect.m_afAnchor[1] * fPW);
                Rect.m_iY = static_cast<TSI32>(Rect.m_afAnchor[2] * fPH);
                if (Rect.m_bBottom)
                    Rect.m_iH = static_cast<TSI32>(fPH - Rect.m_afAnchor[2] * fPH - Rect.m_afAnchor[3] * fPH);
                continue;
            }
            // The slack is how far the parent has grown since the distances were recorded. Child 4
            // has x = 14, width 34 and a right distance of 1952, so at 2020 the slack is 20 and
            // its width becomes 54; back at 2000 it is -20 and the width returns to 34.
            TSI32 const iSlackX = a_iPW - static_cast<TSI32>(Rect.m_afAnchor[0] + Rect.m_afAnchor[1]) - Rect.m_iW;
            TSI32 const iSlackY = a_iPH - static_cast<TSI32>(Rect.m_afAnchor[2] + Rect.m_afAnchor[3]) - Rect.m_iH;
            if (iSlackX == 0 && iSlackY == 0)
                continue;
            if (Rect.m_bRight)
                Rect.m_iW += iSlackX;
            if (Rect.m_bBottom)
                Rect.m_iH += iSlackY;
            // Without this, a rectangle not anchored on the right would show the same slack on the
            // next call, although its right distance has changed.
            RecordLayoutAnchors(Rect, a_iPW, a_iPH);
        }
        // The space still free. Each docked side cuts its strip from it, so the order of the
        // rectangles decides who lies further out.
        TSI32 iLeft = 0, iTop = 0, iRight = a_iPW, iBottom = a_iPH;
        // Two passes, sides first and fillers second: a filler takes what is left, which is known
        // only after the last side has been placed, wherever it stands in the list.
        for (TSBool bFill : {TSFalse, TSTrue})
            for (SLayoutRect & Rect : a_arrRects)
            {
                if (Rect.m_enuDock == eEDock_None || (Rect.m_enuDock == eEDock_Fill) != bFill)
                    continue;
                switch (Rect.m_enuDock)
                {
                case eEDock_Left:
                    Rect.m_iX = iLeft, Rect.m_iY = iTop, Rect.m_iH = iBottom - iTop, iLeft += Rect.m_iW;
                    break;
                case eEDock_Top:
                    Rect.m_iX = iLeft, Rect.m_iY = iTop, Rect.m_iW = iRight - iLeft, iTop += Rect.m_iH;
                    break;
                case eEDock_Right:
                    // The edge moves inwards before it is used as the position; the comma operator
                    // guarantees this order.
                    iRight -= Rect.m_iW, Rect.m_iX = iRight, Rect.m_iY = iTop, Rect.m_iH = iBottom - iTop;
                    break;
                case eEDock_Bottom:
                    iBottom -= Rect.m_iH, Rect.m_iX = iLeft, Rect.m_iY = iBottom, Rect.m_iW = iRight - iLeft;
                    break;
                default:
                    // Fillers do not reduce the free space, so all of them get the same rectangle.
                    Rect.m_iX = iLeft, Rect.m_iY = iTop, Rect.m_iW = iRight - iLeft, Rect.m_iH = iBottom - iTop;
                    break;
                }
                RecordLayoutAnchors(Rect, a_iPW, a_iPH);
            }
    }

    void BM_Baseline_RawLayout200(benchmark::State & a_State)
    {
        std::vector<SLayoutRect> arrRects;
        for (TSI32 i = 0; i < s_iLayoutChildren; ++i)
        {
            SLayoutRect Rect{10 + i % 50, 10 + i % 40, 30 + i % 7, 20 + i % 5, {},
                             TSFalse,     TSFalse,     TSFalse,    eEDock_None};
            if (i % 2)
                Rect.m_enuDock = LayoutBenchDock(i);
            else
            {
                Rect.m_bRight    = (i / 2) % 2 == 0;
                Rect.m_bBottom   = (i / 2) % 3 == 0;
                Rect.m_bRelative = (i / 2) % 4 == 0;
            }
            // Must come after the flags are set, because m_bRelative decides whether pixels or
            // fractions are stored.
            RecordLayoutAnchors(Rect, 2000, 1500);
            arrRects.push_back(Rect);
        }
        TSI32 iWidth = 2000;
        for (auto _ : a_State)
        {
            iWidth = iWidth == 2000 ? 2020 : 2000;
            RawLayout(arrRects, iWidth, 1500);
            // Makes the compiler treat the rectangles' memory as observed, so the writes of each
            // round are carried out.
            benchmark::ClobberMemory();
        }
        benchmark::DoNotOptimize(arrRects.front().m_iW);
    }
    BENCHMARK(BM_Baseline_RawLayout200);
} // namespace
