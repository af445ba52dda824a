// The editor's entries of an info with many commands and conditions.
//
// BM_InfoEdit_ListEntries/<commands>/<conditions>: every native property of
// one info (an entry per command and condition and the two "New:"
// entries) made through GetNativePropertyAt and asked for its text, as the
// property editor lists an info. Baseline BM_Baseline_InfoCommandWalk: the
// same info's commands walked with GetComSeqItem and ToString, its
// conditions with their text form. Two sizes (500/100 and 2000/400) show
// that the listing stays linear in the entries.

#include <benchmark/benchmark.h>

#include "bedrock/propertysystem/converters/ts_propertyconverter.h"
#include "bench/ts_benchscale.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infocommand.h"
#include "game/infos/ts_infocommandsay.h"
#include "game/infos/ts_infoconditionplayerknows.h"
#include "game/infos/ts_infoeditrecords.h"

namespace
{
    // An info of Say commands (a speaker each) and PlayerKnows conditions.
    gCInfo * NewEditBenchInfo(int a_iCommands, int a_iConditions)
    {
        auto * pInfo = static_cast<gCInfo *>(gCInfo::CreateObject());
        for (int i = 0; i < a_iCommands; ++i)
        {
            auto * pSay =
                static_cast<gCInfoCommandSay *>(pInfo->GetComSeqItem(pInfo->InsertComSeqItem(gEInfoCommand_Say)));
            if (pSay)
                pSay->SetSpeaker(bCString::GetFormattedString("Speaker_%04d", i));
        }
        for (int i = 0; i < a_iConditions; ++i)
        {
            auto * pCondition = static_cast<gCInfoCondition *>(gCInfoConditionPlayerKnows::CreateObject());
            pInfo->InsertCondSeqItem(pCondition);
            pCondition->ReleaseReference();
        }
        return pInfo;
    }

    void BM_InfoEdit_ListEntries(benchmark::State & a_State)
    {
        int const      iCommands   = static_cast<int>(a_State.range(0)) / c_iSizeScale;
        int const      iConditions = static_cast<int>(a_State.range(1)) / c_iSizeScale;
        gCInfo * const pInfo       = NewEditBenchInfo(iCommands, iConditions);
        for (auto _ : a_State)
        {
            TSI32       iLength = 0;
            TSI32 const iCount  = pInfo->GetNativePropertyCount();
            for (TSI32 i = 0; i < iCount; ++i)
            {
                bCPropertyConverterPtr pEntry = pInfo->GetNativePropertyAt(i);
                bCString               strText;
                pEntry->GetValueAsString(strText);
                iLength += strText.GetLength();
            }
            benchmark::DoNotOptimize(iLength);
        }
        a_State.SetItemsProcessed(a_State.iterations() * (iCommands + iConditions + 2));
        pInfo->ReleaseReference();
    }
    BENCHMARK(BM_InfoEdit_ListEntries)->Args({500, 100})->Args({2000, 400})->Unit(benchmark::kMicrosecond);

    void BM_Baseline_InfoCommandWalk(benchmark::State & a_State)
    {
        int const      iCommands   = static_cast<int>(a_State.range(0)) / c_iSizeScale;
        int const      iConditions = static_cast<int>(a_State.range(1)) / c_iSizeScale;
        gCInfo * const pInfo       = NewEditBenchInfo(iCommands, iConditions);
        for (auto _ : a_State)
        {
            TSI32 iLength = 0;
            for (int i = 0; i < pInfo->GetComSeqItemCount(); ++i)
                iLength += pInfo->GetComSeqItem(i)->ToString().GetLength();
            for (int i = 0; i < pInfo->GetCondSeqItemCount(); ++i)
                iLength += gCInfoConditionPropertyConverter::ConditionText(pInfo->GetCondSeqItem(i)).GetLength();
            benchmark::DoNotOptimize(iLength);
        }
        a_State.SetItemsProcessed(a_State.iterations() * (iCommands + iConditions + 2));
        pInfo->ReleaseReference();
    }
    BENCHMARK(BM_Baseline_InfoCommandWalk)->Args({500, 100})->Args({2000, 400})->Unit(benchmark::kMicrosecond);
} // namespace
