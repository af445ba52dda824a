// The list control against plain containers: filling 10,000 rows through
// SetItemCount and one SetItem per row (its text), against inserting 10,000
// strings into a vector; and reading the 23 user-grid properties of a live
// list (one get of the 100-byte record each), against 23 copies of the
// record.

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/components/gui/resources/window/ts_guilistctrl2.h"
#include "panelkit/ts_guimodule.h"
#include "panelkit/ts_listctrl.h"
#include "platform/wintypes/ts_listviewdefs.h"
#include "winframe/ts_gui.h"

namespace
{
    // Times a live list control, filling its rows and reading its grid properties, against plain
    // containers and memory copies. A list needs the module that CListBenchSession holds, so the
    // session is created before the list and outlives it. The fill pair takes its strings from
    // ListBenchTexts, made once before the timed loop. If the module or the control cannot be
    // created the process aborts, so no time is reported for a missing list.
    constexpr TSI32 s_iListBenchRows = 10000;

    class CListBenchSession
    {
    public:
        CListBenchSession() : m_pModule(RKPanelkit_QueryModule())
        {
            // The methods below use the module without a test, so a session without one must not
            // come into being.
            if (!m_pModule)
                std::abort();
        }
        ~CListBenchSession()
        {
            // The GUI instance is destroyed while the module is still held; the module's reference
            // is given up last.
            CFXGui::DestroyInstance();
            m_pModule->Release();
        }
        IRKModulePanelkit * m_pModule;
    };

    std::vector<std::u16string> ListBenchTexts()
    {
        std::vector<std::u16string> arrTexts;
        arrTexts.reserve(s_iListBenchRows);
        for (TSI32 i = 0; i < s_iListBenchRows; ++i)
        {
            std::string const strRow = "Row " + std::to_string(i);
            // Each char is widened to one 16-bit unit. That is a correct conversion here because
            // the text is plain ASCII, from Row 0 to Row 9999.
            arrTexts.emplace_back(strRow.begin(), strRow.end());
        }
        return arrTexts;
    }

    void BM_GuiListCtrl_FillRows10000(benchmark::State & a_State)
    {
        CListBenchSession                 Session;
        std::vector<std::u16string> const arrTexts = ListBenchTexts();
        eCGuiListCtrl2 *                  pList    = new eCGuiListCtrl2;
        if (!pList->Create("bench", bCPoint(0, 0), nullptr))
            std::abort();
        for (auto _ : a_State)
        {
            // Emptying the list first makes every pass fill new rows; without it, later passes
            // would only overwrite the texts of the pass before. The emptying is part of the
            // measured time.
            pList->SetItemCount(0, 0);
            pList->SetItemCount(s_iListBenchRows, 0);
            for (TSI32 i = 0; i < s_iListBenchRows; ++i)
            {
                // The item starts zeroed and the mask names the text as the only field to take, so
                // the row number and the string are all that has to be filled in.
                tagUI_LVITEMW Item{};
                Item.mask    = LVIF_TEXT;
                Item.iItem   = i;
                // The structure wants a non-const pointer, hence the cast; the strings are const
                // and must not be written through it. They live until the benchmark returns.
                Item.pszText = const_cast<TSWChar *>(arrTexts[static_cast<std::size_t>(i)].c_str());
                pList->SetItem(Item);
            }
            benchmark::DoNotOptimize(pList->GetItemCount());
        }
        // Released before the session's destructor takes down the GUI and the module.
        pList->ReleaseReference();
    }
    BENCHMARK(BM_GuiListCtrl_FillRows10000)->Unit(benchmark::kMillisecond);

    void BM_Baseline_VectorU16Strings10000(benchmark::State & a_State)
    {
        std::vector<std::u16string> const arrTexts = ListBenchTexts();
        for (auto _ : a_State)
        {
            // The vector is new in each pass and reserves nothing, so regrowth, the string copies
            // and the destruction are all timed, as a counterpart to emptying and refilling the
            // list.
            std::vector<std::u16string> arrRows;
            for (TSI32 i = 0; i < s_iListBenchRows; ++i)
                arrRows.push_back(arrTexts[static_cast<std::size_t>(i)]);
            benchmark::DoNotOptimize(arrRows.data());
        }
    }
    BENCHMARK(BM_Baseline_VectorU16Strings10000)->Unit(benchmark::kMillisecond);

    void BM_GuiListCtrl_ReadUserGrid23(benchmark::State & a_State)
    {
        CListBenchSession Session;
        eCGuiListCtrl2 *  pList = new eCGuiListCtrl2;
        if (!pList->Create("bench", bCPoint(0, 0), nullptr))
            std::abort();
        TSI64 i64Sum = 0;
        for (auto _ : a_State)
        {
            // Each of the 23 terms calls a different getter once; where a getter returns a border,
            // a size or a mode object, one value is taken from it. The sum exists only to keep the
            // calls from being optimised away.
            i64Sum += pList->GetUGLabelBorder().GetLeft() + pList->GetUGItemBorder().GetTop() +
                      pList->GetUGIconBorder().GetRight() + pList->GetUGIconSize().GetX() +
                      pList->GetUGTileSize().GetY() + pList->GetUGTileSizeMode().GetValue() +
                      pList->GetUGIconSizeMode().GetValue() + pList->GetUGItemLayoutMode().GetValue() +
                      pList->GetUGIconAlignMode().GetValue() + pList->GetUGLabelAlignMode().GetValue() +
                      pList->GetUGSubLabelAlignMode().GetValue() + pList->GetUGNumSubItems() +
                      pList->GetUGNumItemLines() + pList->GetUGNumSubItemLines() + pList->GetUGNoEmptyCols() +
                      pList->GetUGNoEmptyRows() + pList->GetUGNoLabel() + pList->GetUGNoWrapNext() +
                      pList->GetUGPartialCols() + pList->GetUGPartialRows() + pList->GetUGSnapCols() +
                      pList->GetUGSnapRows() + pList->GetUGVertical();
        }
        benchmark::DoNotOptimize(i64Sum);
        pList->ReleaseReference();
    }
    BENCHMARK(BM_GuiListCtrl_ReadUserGrid23);

    void BM_Baseline_MemcpyUserGrid23(benchmark::State & a_State)
    {
        tagUI_LVUSERGRIDINFO Source{};
        Source.cbSize = sizeof(Source);
        // A style other than zero makes the copies visible in the sum: each pass adds 23 * 8192 =
        // 188416.
        Source.style  = 0x2000;
        TSI64 i64Sum  = 0;
        for (auto _ : a_State)
        {
            for (TSI32 i = 0; i < 23; ++i)
            {
                tagUI_LVUSERGRIDINFO Copy;
                // Showing the source before and the copy after each memcpy to DoNotOptimize makes
                // the compiler assume that both are observed, so it cannot merge the 23 copies
                // into one.
                benchmark::DoNotOptimize(&Source);
                std::memcpy(&Copy, &Source, sizeof(Copy));
                benchmark::DoNotOptimize(&Copy);
                i64Sum += Copy.style;
            }
        }
        benchmark::DoNotOptimize(i64Sum);
    }
    BENCHMARK(BM_Baseline_MemcpyUserGrid23);
} // namespace
