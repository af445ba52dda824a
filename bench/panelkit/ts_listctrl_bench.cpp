// The list control's heavy paths against the plain work underneath:
// inserting 10,000 items of 5 columns against a std::vector of the same
// records; painting a 10,000-item report view against drawing its visible
// rows straight to the device; fitting a column over 10,000 items against
// measuring the same strings in a loop; sorting 10,000 items through the
// compare function against qsort of their values with the same function.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bedrock/math/ts_rect.h"
#include "bench/ts_benchscale.h"
#include "panelkit/ts_dc.h"
#include "panelkit/ts_header.h"
#include "panelkit/ts_listctrl.h"
#include "panelkit/ts_module.h"
#include "ts_recordingdevice.h"

namespace
{
    constexpr TSI32 Items   = 10000 / c_iSizeScale;
    constexpr TSI32 Columns = 5;

    // The texts of item i, column c.
    std::u16string CellText(TSI32 a_iItem, TSI32 a_iColumn)
    {
        std::string strText = "item " + std::to_string(a_iItem) + " col " + std::to_string(a_iColumn);
        return std::u16string(strText.begin(), strText.end());
    }

    // The module with a device that records nothing, and a report list of
    // five columns.
    struct SList
    {
        IRKModulePanelkit * m_pModule = RKPanelkit_QueryModule();
        CRecordingDevice *  m_pDevice = nullptr;
        IRKGuiWnd2 *        m_pList   = nullptr;

        SList()
        {
            if (!m_pModule->GetDevice())
            {
                m_pDevice = g_RKNewObject<CRecordingDevice>();
                m_pDevice->AddRef();
                m_pDevice->m_bRecord = false;
                m_pModule->SetDevice(m_pDevice);
            }
            m_pList = m_pModule->CreateWindowExW(nullptr, 0, u"ListCtrl", u"list", WS_VISIBLE | LVS_REPORT, 0, 0, 640,
                                                 480, nullptr, 1, nullptr, 0);
            for (TSI32 c = 0; c < Columns; ++c)
            {
                tagUI_LVCOLUMNW Column = {};
                Column.mask            = LVCF_WIDTH | LVCF_TEXT;
                Column.cx              = 120;
                Column.pszText         = const_cast<TSWChar *>(u"column");
                m_pList->SendMessageW(LVM_INSERTCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&Column));
            }
        }
        ~SList()
        {
            m_pModule->DestroyWnd(m_pList);
            if (m_pDevice)
            {
                m_pModule->SetDevice(nullptr);
                m_pDevice->Release();
            }
            m_pModule->Release();
        }
        CRKListCtrl * List() const { return static_cast<CRKListCtrl *>(m_pList); }

        void Insert(TSI32 a_iItem, std::vector<std::u16string> const & a_arrTexts)
        {
            tagUI_LVITEMW Item = {};
            Item.mask          = LVIF_TEXT | LVIF_PARAM;
            Item.iItem         = a_iItem;
            Item.lParam        = a_iItem;
            Item.pszText       = const_cast<TSWChar *>(a_arrTexts[0].c_str());
            m_pList->SendMessageW(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&Item));
            for (TSI32 c = 1; c < Columns; ++c)
            {
                Item.iSubItem = c;
                Item.pszText  = const_cast<TSWChar *>(a_arrTexts[static_cast<std::size_t>(c)].c_str());
                m_pList->SendMessageW(LVM_SETITEMTEXTW, static_cast<WPARAM>(a_iItem), reinterpret_cast<LPARAM>(&Item));
            }
        }
        void Fill()
        {
            for (TSI32 i = 0; i < Items; ++i)
            {
                std::vector<std::u16string> arrTexts;
                for (TSI32 c = 0; c < Columns; ++c)
                    arrTexts.push_back(CellText(i, c));
                Insert(i, arrTexts);
            }
        }
    };

    // The texts of every item, made once.
    std::vector<std::vector<std::u16string>> const & AllTexts()
    {
        static std::vector<std::vector<std::u16string>> const s_arrTexts = []
        {
            std::vector<std::vector<std::u16string>> arrTexts(static_cast<std::size_t>(Items));
            for (TSI32 i = 0; i < Items; ++i)
                for (TSI32 c = 0; c < Columns; ++c)
                    arrTexts[static_cast<std::size_t>(i)].push_back(CellText(i, c));
            return arrTexts;
        }();
        return s_arrTexts;
    }

    // --- inserting ---------------------------------------------------------------------------

    void BM_ListCtrl_Insert_10000x5(benchmark::State & a_State)
    {
        auto const & arrTexts = AllTexts();
        SList        L;
        for (auto _ : a_State)
        {
            for (TSI32 i = 0; i < Items; ++i)
                L.Insert(i, arrTexts[static_cast<std::size_t>(i)]);
            benchmark::DoNotOptimize(L.List()->GetItemCount());
            // Emptied for the next run (part of the time, as the baseline's
            // vector is freed in its).
            L.List()->DeleteAllItems();
        }
        a_State.SetItemsProcessed(a_State.iterations() * Items);
    }
    BENCHMARK(BM_ListCtrl_Insert_10000x5)->Unit(benchmark::kMillisecond);

    struct SRecord
    {
        LPARAM         m_lParam   = 0;
        TSU32          m_u32State = 0;
        std::u16string m_astrTexts[Columns];
    };

    void BM_Baseline_VectorRecords_10000x5(benchmark::State & a_State)
    {
        auto const & arrTexts = AllTexts();
        for (auto _ : a_State)
        {
            std::vector<SRecord> arrRecords;
            for (TSI32 i = 0; i < Items; ++i)
            {
                SRecord Record;
                Record.m_lParam = i;
                for (TSI32 c = 0; c < Columns; ++c)
                    Record.m_astrTexts[c] = arrTexts[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)];
                arrRecords.push_back(std::move(Record));
            }
            benchmark::DoNotOptimize(arrRecords.data());
        }
        a_State.SetItemsProcessed(a_State.iterations() * Items);
    }
    BENCHMARK(BM_Baseline_VectorRecords_10000x5)->Unit(benchmark::kMillisecond);

    // --- painting ------------------------------------------------------------------------------

    void BM_ListCtrl_ReportPaint_10000(benchmark::State & a_State)
    {
        SList L;
        L.Fill();
        L.m_pModule->Draw(L.m_pList); // the first layout
        for (auto _ : a_State)
            L.m_pModule->Draw(L.m_pList);
    }
    BENCHMARK(BM_ListCtrl_ReportPaint_10000)->Unit(benchmark::kMicrosecond);

    // The rows the control shows, drawn straight to the device: the same
    // text calls for every visible cell.
    void BM_Baseline_DrawVisibleRows(benchmark::State & a_State)
    {
        SList L;
        L.Fill();
        L.m_pModule->Draw(L.m_pList);
        tagRECT Client;
        L.m_pList->GetClientRect(Client);
        IRKGuiDevice2 * pDevice = L.m_pModule->GetDevice();
        TSI32           iRows   = Client.bottom / 16;
        for (auto _ : a_State)
        {
            pDevice->BeginFrame();
            for (TSI32 iRow = iRows - 1; iRow >= 0; --iRow)
                for (TSI32 c = 0; c < Columns; ++c)
                {
                    tagRECT                 Rect    = {c * 120 + 8, iRow * 16 + 20, c * 120 + 114, iRow * 16 + 36};
                    bCUnicodeString const & strText = L.List()->GetSubItemText(iRow, c);
                    pDevice->DrawTextW(nullptr, strText.GetText(), -1, &Rect, 0xFF000000, 0xFF000000,
                                       DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS, 0);
                }
            pDevice->EndFrame();
        }
    }
    BENCHMARK(BM_Baseline_DrawVisibleRows)->Unit(benchmark::kMicrosecond);

    // --- column fitting ------------------------------------------------------------------------

    void BM_ListCtrl_FitColumn_10000(benchmark::State & a_State)
    {
        SList L;
        L.Fill();
        for (auto _ : a_State)
            benchmark::DoNotOptimize(L.List()->SetColumnWidth(2, LVSCW_AUTOSIZE));
        a_State.SetItemsProcessed(a_State.iterations() * Items);
    }
    BENCHMARK(BM_ListCtrl_FitColumn_10000)->Unit(benchmark::kMicrosecond);

    void BM_Baseline_MeasureStrings_10000(benchmark::State & a_State)
    {
        SList   L;
        CRKDC * pDC = L.List()->MakeClientDC();
        for (auto _ : a_State)
        {
            TSI32 iWidest = 0;
            for (auto const & arrRow : AllTexts())
                iWidest = std::max(
                    iWidest, pDC->CalcTextWidthW(nullptr, arrRow[2].c_str(), static_cast<TSI32>(arrRow[2].size())));
            benchmark::DoNotOptimize(iWidest);
        }
        pDC->Release();
        a_State.SetItemsProcessed(a_State.iterations() * Items);
    }
    BENCHMARK(BM_Baseline_MeasureStrings_10000)->Unit(benchmark::kMicrosecond);

    // --- sorting ---------------------------------------------------------------------------------

    // The caller's compare function: the values with a salt that changes
    // every run, so that each sort has a new order to find.
    LPARAM s_lSalt = 0;

    TSI32 CompareSalted(LPARAM a_lA, LPARAM a_lB, LPARAM)
    {
        LPARAM lA = a_lA ^ s_lSalt, lB = a_lB ^ s_lSalt;
        return lA < lB ? -1 : lA > lB ? 1 : 0;
    }

    int CompareForQsort(void const * a_pA, void const * a_pB)
    {
        return CompareSalted(*static_cast<LPARAM const *>(a_pA), *static_cast<LPARAM const *>(a_pB), 0);
    }

    // Shuffled values 0 .. n-1.
    std::vector<LPARAM> Shuffled()
    {
        std::vector<LPARAM> arrValues(static_cast<std::size_t>(Items));
        TSU32               u32State = 1;
        for (TSI32 i = 0; i < Items; ++i)
            arrValues[static_cast<std::size_t>(i)] = i;
        for (TSI32 i = Items - 1; i > 0; --i)
        {
            u32State = u32State * 214013u + 2531011u;
            std::swap(arrValues[static_cast<std::size_t>(i)],
                      arrValues[static_cast<std::size_t>((u32State >> 16) % static_cast<TSU32>(i + 1))]);
        }
        return arrValues;
    }

    void BM_ListCtrl_Sort_10000(benchmark::State & a_State)
    {
        SList               L;
        std::vector<LPARAM> arrValues = Shuffled();
        for (TSI32 i = 0; i < Items; ++i)
        {
            tagUI_LVITEMW Item = {};
            Item.mask          = LVIF_PARAM;
            Item.iItem         = i;
            Item.lParam        = arrValues[static_cast<std::size_t>(i)];
            L.m_pList->SendMessageW(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&Item));
        }
        LPARAM lRun = 0;
        for (auto _ : a_State)
        {
            s_lSalt = (++lRun & 1) ? 0x5A5A : 0x1234;
            L.m_pList->SendMessageW(LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(&CompareSalted));
        }
        a_State.SetItemsProcessed(a_State.iterations() * Items);
    }
    BENCHMARK(BM_ListCtrl_Sort_10000)->Unit(benchmark::kMicrosecond);

    void BM_Baseline_Qsort_10000(benchmark::State & a_State)
    {
        std::vector<LPARAM> arrValues = Shuffled();
        LPARAM              lRun      = 0;
        for (auto _ : a_State)
        {
            s_lSalt = (++lRun & 1) ? 0x5A5A : 0x1234;
            std::qsort(arrValues.data(), arrValues.size(), sizeof(LPARAM), &CompareForQsort);
            benchmark::DoNotOptimize(arrValues.data());
        }
        a_State.SetItemsProcessed(a_State.iterations() * Items);
    }
    BENCHMARK(BM_Baseline_Qsort_10000)->Unit(benchmark::kMicrosecond);
} // namespace
