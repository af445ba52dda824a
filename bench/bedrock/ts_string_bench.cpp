#include "bedrock/kernel/ts_string.h"

#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>

#include "bedrock/kernel/ts_unicodestring.h"
#include "bench/ts_benchheap.h"

// bCString against std::string and snprintf:
//  - copy and destroy of a 32-character string (a reference-count increment
//    and decrement against std::string's heap copy: 32 characters are past
//    its in-place buffer);
//  - operator== on two equal 64-character strings in different buffers;
//  - building a string by single-character appends (1,000, 10,000 and
//    100,000 characters), 8-bit against std::string and wide against
//    std::u16string: a cost per append that rises with the length shows as
//    a ratio that grows from one size to the next;
//  - Format("%d %s %f") on 1 and 4 threads against snprintf into a local
//    buffer: Format prints into one shared buffer under the string module's
//    process-wide lock, so threads queue on it.

namespace
{
    char const c_acText32[] = "0123456789abcdefghijklmnopqrstuv";
    char const c_acText64[] = "0123456789abcdefghijklmnopqrstuv0123456789ABCDEFGHIJKLMNOPQRSTUV";
    static_assert(sizeof(c_acText32) == 33 && sizeof(c_acText64) == 65, "32 and 64 characters");

    void BM_String_Copy32(benchmark::State & a_State)
    {
        bCString const strSource(c_acText32);
        for (auto _ : a_State)
        {
            bCString strCopy(strSource);
            benchmark::DoNotOptimize(strCopy.GetText());
        }
        a_State.SetItemsProcessed(a_State.iterations());
    }
    BENCHMARK(BM_String_Copy32);

    void BM_Baseline_StdString_Copy32(benchmark::State & a_State)
    {
        std::string const strSource(c_acText32);
        for (auto _ : a_State)
        {
            std::string strCopy(strSource);
            benchmark::DoNotOptimize(strCopy.data());
        }
        a_State.SetItemsProcessed(a_State.iterations());
    }
    BENCHMARK(BM_Baseline_StdString_Copy32);

    void BM_String_Equal64(benchmark::State & a_State)
    {
        // Two buffers, so the comparison cannot stop at "same buffer".
        bCString strA(c_acText64);
        bCString strB(c_acText64);
        for (auto _ : a_State)
        {
            benchmark::DoNotOptimize(strA);
            benchmark::DoNotOptimize(strB);
            bool bEqual = strA == strB;
            benchmark::DoNotOptimize(bEqual);
        }
        a_State.SetItemsProcessed(a_State.iterations());
    }
    BENCHMARK(BM_String_Equal64);

    void BM_Baseline_StdString_Equal64(benchmark::State & a_State)
    {
        std::string strA(c_acText64);
        std::string strB(c_acText64);
        for (auto _ : a_State)
        {
            benchmark::DoNotOptimize(strA);
            benchmark::DoNotOptimize(strB);
            bool bEqual = strA == strB;
            benchmark::DoNotOptimize(bEqual);
        }
        a_State.SetItemsProcessed(a_State.iterations());
    }
    BENCHMARK(BM_Baseline_StdString_Equal64);

    void const * TextOf(bCString const & a_str)
    {
        return a_str.GetText();
    }
    void const * TextOf(bCUnicodeString const & a_str)
    {
        return a_str.GetText();
    }
    template <typename C> void const * TextOf(std::basic_string<C> const & a_str)
    {
        return a_str.data();
    }

    // n single-character appends to a new string per iteration.
    template <typename Text, typename Char> void AppendChars(benchmark::State & a_State)
    {
        TSI32 const iCount = static_cast<TSI32>(a_State.range(0));
        for (auto _ : a_State)
        {
            Text str;
            for (TSI32 i = 0; i < iCount; ++i)
                str += static_cast<Char>('a' + i % 26);
            benchmark::DoNotOptimize(TextOf(str));
        }
        a_State.SetItemsProcessed(a_State.iterations() * a_State.range(0));
    }

    void BM_String_AppendChars(benchmark::State & a_State)
    {
        AppendChars<bCString, char>(a_State);
    }
    BENCHMARK(BM_String_AppendChars)->Arg(1000)->Arg(10000)->Arg(100000)->Setup(g_FixBenchHeap);

    void BM_Baseline_StdString_AppendChars(benchmark::State & a_State)
    {
        AppendChars<std::string, char>(a_State);
    }
    BENCHMARK(BM_Baseline_StdString_AppendChars)->Arg(1000)->Arg(10000)->Arg(100000)->Setup(g_FixBenchHeap);

    void BM_UnicodeString_AppendChars(benchmark::State & a_State)
    {
        AppendChars<bCUnicodeString, TSWChar>(a_State);
    }
    BENCHMARK(BM_UnicodeString_AppendChars)->Arg(1000)->Arg(10000)->Arg(100000)->Setup(g_FixBenchHeap);

    void BM_Baseline_StdU16String_AppendChars(benchmark::State & a_State)
    {
        AppendChars<std::u16string, char16_t>(a_State);
    }
    BENCHMARK(BM_Baseline_StdU16String_AppendChars)->Arg(1000)->Arg(10000)->Arg(100000)->Setup(g_FixBenchHeap);

    void BM_String_Format(benchmark::State & a_State)
    {
        bCString str;
        TSI32    i = 0;
        for (auto _ : a_State)
        {
            str.Format("%d %s %f", i++, "text", 1.5);
            benchmark::DoNotOptimize(str.GetText());
        }
        a_State.SetItemsProcessed(a_State.iterations());
    }
    BENCHMARK(BM_String_Format)->Threads(1)->Threads(4)->UseRealTime();

    void BM_Baseline_Snprintf(benchmark::State & a_State)
    {
        char  acBuffer[64];
        TSI32 i = 0;
        for (auto _ : a_State)
        {
            std::snprintf(acBuffer, sizeof(acBuffer), "%d %s %f", i++, "text", 1.5);
            benchmark::DoNotOptimize(acBuffer);
        }
        a_State.SetItemsProcessed(a_State.iterations());
    }
    BENCHMARK(BM_Baseline_Snprintf)->Threads(1)->Threads(4)->UseRealTime();
} // namespace
