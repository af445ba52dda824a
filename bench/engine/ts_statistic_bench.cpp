// A list statistic of 100,000 rows rebuilt and sorted by a number column, as
// the memory list is on every update, against std::sort of the same row
// records.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/core/ts_statistic.h"

namespace
{
    struct SRecord
    {
        std::string m_strName;
        TSI32       m_iSize;
    };

    // Filled on the first call and constant afterwards; the fixed seed gives both benchmarks the
    // same rows in the same order.
    std::vector<SRecord> const & Records()
    {
        static std::vector<SRecord> const s_arrRecords = []
        {
            std::mt19937         Random(7);
            std::vector<SRecord> arrRecords;
            // The remainder keeps sizes within 0 to 999,999, which fits TSI32. Equal sizes can
            // occur, and neither benchmark relies on their order.
            for (int i = 0; i < 100000; ++i)
                arrRecords.push_back(SRecord{"Item" + std::to_string(i), static_cast<TSI32>(Random() % 1000000)});
            return arrRecords;
        }();
        return s_arrRecords;
    }

    // A cursor over Records(): FirstItem and NextItem move m_iCurrent, and GetItemText and
    // GetItemData read the row it points at without a range check. They may be called only after
    // one of the two has returned true.
    class CMemoryList : public eCStatisticList
    {
    public:
        eCStatisticView * CreateView(eCGuiWindow2 *) override { return nullptr; }
        TSI32             GetColumnCount() override { return 2; }
        bCString          GetColumnName(TSI32 a_iColumn) override { return bCString(a_iColumn ? "Size" : "Name"); }
        TSBool            FirstItem() override
        {
            m_iCurrent = 0;
            return !Records().empty();
        }
        // From the last row, 99,999, the index goes to 100,000 and the result is false; FirstItem
        // must then rewind before another read.
        TSBool   NextItem() override { return ++m_iCurrent < static_cast<TSI32>(Records().size()); }
        bCString GetItemText(TSI32 a_iColumn) override
        {
            SRecord const & Record = Records()[m_iCurrent];
            return a_iColumn == 0 ? bCString(Record.m_strName.c_str())
                                  : bCString::GetFormattedString("%d", Record.m_iSize);
        }
        // Only the Size column has a number. Name yields 0, which does no harm as GetSortMode has
        // it sorted as text.
        TSI32 GetItemData(TSI32 a_iColumn) const override { return a_iColumn == 1 ? Records()[m_iCurrent].m_iSize : 0; }
        eEStatisticListSortMode GetSortMode(TSI32 a_iColumn) override
        {
            return a_iColumn == 1 ? eEStatisticListSortMode_Number : eEStatisticListSortMode_String;
        }

        TSI32 m_iCurrent = 0;
    };

    void BM_StatisticList_RebuildAndSort(benchmark::State & a_State)
    {
        CMemoryList                List;
        bTObjArray<eSStatisticRow> arrRows;
        for (auto _ : a_State)
        {
            List.BuildRows(arrRows);
            // Column 1 is Size, the one GetSortMode declares numeric.
            List.SortRows(arrRows, 1, -1);
            benchmark::DoNotOptimize(arrRows.GetCount());
        }
    }
    BENCHMARK(BM_StatisticList_RebuildAndSort)->Unit(benchmark::kMillisecond);

    void BM_Baseline_StdSortRows(benchmark::State & a_State)
    {
        for (auto _ : a_State)
        {
            // std::sort works in place, so each iteration needs a fresh unsorted copy. Copying the
            // records, names included, is part of the measured time, as BuildRows is above.
            std::vector<SRecord> arrRows = Records();
            std::sort(arrRows.begin(), arrRows.end(),
                      [](SRecord const & a_Left, SRecord const & a_Right) { return a_Left.m_iSize > a_Right.m_iSize; });
            benchmark::DoNotOptimize(arrRows.data());
        }
    }
    BENCHMARK(BM_Baseline_StdSortRows)->Unit(benchmark::kMillisecond);
} // namespace
