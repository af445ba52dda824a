// MD5 against its baseline:
//  - MD5 of 256 MB against memcpy of 256 MB as a ceiling.
// The XML tree and the class registry have their own files (ts_xml_bench.cpp,
// ts_registry_bench.cpp).

#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bedrock/kernel/ts_md5.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "bench/ts_benchscale.h"

namespace
{
    // --- MD5 ------------------------------------------------------------------------------

    constexpr std::size_t c_uMd5Size = 256u * 1024u * 1024u / c_iSizeScale;

    // The buffer is filled on the first call and then shared by both benchmarks, so they read the
    // same bytes. It hangs on a pointer that is not deleted, so no destructor runs for it at exit.
    std::vector<unsigned char> & GetMd5Input()
    {
        static std::vector<unsigned char> * s_pInput = []
        {
            auto * pInput = new std::vector<unsigned char>(c_uMd5Size);
            // The product alone repeats every 256 bytes; the shifted term raises the pattern by
            // one every 2048 bytes, so byte 0 is 0 and byte 2048 is 1.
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
            // Each iteration hashes from a fresh state, in the order Create, Append, Finish. The
            // full size of 268435456 bytes fits the 32-bit length.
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
        // Allocated and zeroed before the loop, so the timing covers the copy and not the first
        // touch of the pages.
        std::vector<unsigned char>         Output(c_uMd5Size);
        for (auto _ : a_State)
        {
            std::memcpy(Output.data(), Input.data(), c_uMd5Size);
            benchmark::DoNotOptimize(Output.data());
            // Makes the compiler treat the copied bytes as read, so it cannot drop the copy.
            benchmark::ClobberMemory();
        }
        a_State.SetBytesProcessed(a_State.iterations() * static_cast<std::int64_t>(c_uMd5Size));
    }
    BENCHMARK(BM_Baseline_Memcpy256MB)->Unit(benchmark::kMillisecond);
} // namespace
