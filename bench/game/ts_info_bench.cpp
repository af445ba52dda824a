// The compiled read of the infos.
//
// BM_Info_LoadBinary5000: 5,000 infos, each with 4 Say commands and 2
// conditions, read one after another with gCInfo::LoadBinary from one
// memory stream (the property objects of the info and of each command and
// condition). Baseline: memcpy of the same bytes.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "bench/ts_benchscale.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infocommandsay.h"
#include "game/infos/ts_infocondition.h"

namespace
{
    constexpr int s_iInfos = 5000 / c_iSizeScale;

    std::string const & Library()
    {
        static std::string const s_strBytes = []
        {
            bCMemoryStream Stream;
            for (int i = 0; i < s_iInfos; ++i)
            {
                auto *         pInfo   = static_cast<gCInfo *>(gCInfo::CreateObject());
                bCString const strName = bCString::GetFormattedString("Info_%05d", i);
                pInfo->SetName(strName);
                pInfo->SetOwner(bCString("Trader"));
                pInfo->SetQuest(bCString("Quest_Bench"));
                for (int j = 0; j < 4; ++j)
                    pInfo->InsertComSeqItem(gEInfoCommand_Say);
                for (int j = 0; j < 2; ++j)
                {
                    auto * pCondition = static_cast<gCInfoCondition *>(gCInfoCondition::CreateObject());
                    pInfo->InsertCondSeqItem(pCondition);
                    pCondition->ReleaseReference();
                }
                bCAccessorPropertyObject(static_cast<bCObjectBase *>(pInfo)).Write(Stream);
                pInfo->ReleaseReference();
            }
            TSU32 const u32Size = static_cast<TSU32>(Stream.GetSize());
            Stream.Seek(0, bEStreamSeekMode_Begin);
            TSU8 const * pBytes = Stream.GetBuffer(u32Size);
            return std::string(reinterpret_cast<char const *>(pBytes), u32Size);
        }();
        return s_strBytes;
    }

    void BM_Info_LoadBinary5000(benchmark::State & a_State)
    {
        std::string const & strBytes = Library();
        bCMemoryStream      Stream;
        Stream.Write(strBytes.data(), static_cast<TSU32>(strBytes.size()));
        for (auto _ : a_State)
        {
            Stream.Seek(0, bEStreamSeekMode_Begin);
            int iRead = 0;
            for (int i = 0; i < s_iInfos; ++i)
            {
                gCInfo * pInfo = gCInfo::LoadBinary(Stream);
                if (!pInfo)
                    continue;
                iRead += pInfo->GetComSeqItemCount();
                pInfo->ReleaseReference();
            }
            if (iRead != 4 * s_iInfos)
                a_State.SkipWithError("an info did not read back");
            benchmark::DoNotOptimize(iRead);
        }
        a_State.SetItemsProcessed(a_State.iterations() * s_iInfos);
        a_State.SetBytesProcessed(a_State.iterations() * static_cast<int64_t>(strBytes.size()));
    }
    BENCHMARK(BM_Info_LoadBinary5000)->Unit(benchmark::kMillisecond);

    void BM_Baseline_InfoBytesMemcpy(benchmark::State & a_State)
    {
        std::string const & strBytes = Library();
        std::vector<char>   arrTarget(strBytes.size());
        for (auto _ : a_State)
        {
            std::memcpy(arrTarget.data(), strBytes.data(), strBytes.size());
            benchmark::DoNotOptimize(arrTarget.data());
            benchmark::ClobberMemory();
        }
        a_State.SetItemsProcessed(a_State.iterations() * s_iInfos);
        a_State.SetBytesProcessed(a_State.iterations() * static_cast<int64_t>(strBytes.size()));
    }
    BENCHMARK(BM_Baseline_InfoBytesMemcpy)->Unit(benchmark::kMillisecond);
} // namespace
