// Class-registry lookups and MD5, each against its baseline:
//  - FromName among 3,000 registered names against an unordered_map of
//    string_view keys;
//  - MD5 of 256 MB against memcpy of 256 MB as a ceiling.
// The XML tree has its own file (ts_xml_bench.cpp).

#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <benchmark/benchmark.h>

#include "bedrock/kernel/ts_md5.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"

namespace
{
    // --- registry ---------------------------------------------------------------------

    constexpr int c_iClassCount = 3000;

    struct Registry
    {
        std::vector<std::string>                                         m_arrNames;
        std::vector<bCPropertyObjectTypeBase *>                          m_arrRecords;
        std::unordered_map<std::string_view, bCPropertyObjectTypeBase *> m_mapBaseline;

        Registry()
        {
            m_arrNames.reserve(c_iClassCount);
            for (int i = 0; i < c_iClassCount; ++i)
                m_arrNames.push_back("gCBenchComponent" + std::to_string(i * 7919 % 10007) + "_PS");
            // Records of classes are never destroyed; these live as long.
            for (std::string const & strName : m_arrNames)
            {
                auto * pRecord = new bCPropertyObjectTypeBase(strName.c_str(), nullptr, nullptr,
                                                              &bCObjectBase::GetThisType(), nullptr, nullptr, 0);
                m_arrRecords.push_back(pRecord);
                m_mapBaseline.emplace(std::string_view(pRecord->GetName()), pRecord);
            }
        }
    };

    Registry & GetRegistry()
    {
        static Registry * s_pRegistry = new Registry;
        return *s_pRegistry;
    }

    void BM_Registry_FromName(benchmark::State & a_State)
    {
        Registry &  Reg = GetRegistry();
        std::size_t i   = 0;
        for (auto _ : a_State)
        {
            benchmark::DoNotOptimize(bCPropertyObjectTypeBase::FromName(Reg.m_arrNames[i].c_str()));
            i = (i + 1) % Reg.m_arrNames.size();
        }
        a_State.SetItemsProcessed(a_State.iterations());
    }
    BENCHMARK(BM_Registry_FromName);

    void BM_Baseline_UnorderedMapFind(benchmark::State & a_State)
    {
        Registry &  Reg = GetRegistry();
        std::size_t i   = 0;
        for (auto _ : a_State)
        {
            auto it = Reg.m_mapBaseline.find(std::string_view(Reg.m_arrNames[i].c_str()));
            benchmark::DoNotOptimize(it->second);
            i = (i + 1) % Reg.m_arrNames.size();
        }
        a_State.SetItemsProcessed(a_State.iterations());
    }
    BENCHMARK(BM_Baseline_UnorderedMapFind);

    // --- MD5 ------------------------------------------------------------------------------

    constexpr std::size_t c_uMd5Size = 256u * 1024u * 1024u;

    std::vector<unsigned char> & GetMd5Input()
    {
        static std::vector<unsigned char> * s_pInput = []
        {
            auto * pInput = new std::vector<unsigned char>(c_uMd5Size);
            for (std::size_t i = 0; i < c_uMd5Size; ++i)
                (*pInput)[i] = static_cast<unsigned char>(i * 31 + (i >> 11));
            return pInput;
        }();
        return *s_pInput;
    }

    void BM_Md5_256MB(benchmark::State & a_State)
    {
        std::vector<unsigned char> const & Input = GetMd5Input();
        for (auto _ : a_State)
        {
            bCMd5 Md5;
            Md5.Create();
            Md5.Append(Input.data(), static_cast<TSU32>(Input.size()));
            bCPropertyID::bSCore Core{};
            Md5.Finish(Core);
            benchmark::DoNotOptimize(Core);
        }
        a_State.SetBytesProcessed(a_State.iterations() * static_cast<std::int64_t>(c_uMd5Size));
    }
    BENCHMARK(BM_Md5_256MB)->Unit(benchmark::kMillisecond);

    void BM_Baseline_Memcpy256MB(benchmark::State & a_State)
    {
        std::vector<unsigned char> const & Input = GetMd5Input();
        std::vector<unsigned char>         Output(c_uMd5Size);
        for (auto _ : a_State)
        {
            std::memcpy(Output.data(), Input.data(), c_uMd5Size);
            benchmark::DoNotOptimize(Output.data());
            benchmark::ClobberMemory();
        }
        a_State.SetBytesProcessed(a_State.iterations() * static_cast<std::int64_t>(c_uMd5Size));
    }
    BENCHMARK(BM_Baseline_Memcpy256MB)->Unit(benchmark::kMillisecond);
} // namespace
