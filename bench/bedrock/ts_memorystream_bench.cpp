/*
 * Times typed writes, typed reads and in-place scrambling of a memory stream, each beside a
 * baseline that moves the same amount of data with standard containers or memcpy. The mixed round
 * writes groups of scalars with strings in between, rewinds and reads them back in the same order.
 * Nothing in the bytes marks a type, so the write and read loops must agree on order and widths.
 * Sums and sizes go to DoNotOptimize to keep the work alive, and inputs are prepared before the
 * timed loops.
 */
#include "bedrock/kernel/ts_memorystream.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bedrock/kernel/ts_string.h"
#include "bench/ts_benchheap.h"
#include "bench/ts_benchscale.h"

namespace
{
    // One round: 1,000,000 scalars of mixed widths (in groups of four: u8,
    // i32, f32, i64) and 100,000 strings of 1 to 32 characters, written and
    // then read back.
    constexpr int s_iScalarGroups = 250000;
    constexpr int s_iStrings      = 100000;

    // Text i has 1 + i % 32 copies of one letter, so lengths and contents are the same in every
    // run: text 33 is "hh". Built once and shared by both mixed benchmarks.
    std::vector<std::string> const & Texts()
    {
        static std::vector<std::string> s_Texts = []
        {
            std::vector<std::string> Texts;
            for (int i = 0; i < s_iStrings; ++i)
                Texts.push_back(std::string(static_cast<size_t>(1 + i % 32), static_cast<char>('a' + i % 26)));
            return Texts;
        }();
        return s_Texts;
    }

    void BM_MemoryStream_WriteRead(benchmark::State & a_State)
    {
        // Converted ahead of the timed loop, so building the strings is not measured, only
        // streaming them.
        std::vector<bCString> Strings;
        for (std::string const & Text : Texts())
            Strings.emplace_back(Text.c_str());
        for (auto _ : a_State)
        {
            // A new stream per iteration, so the growth of its buffer is part of the measured
            // time, as it is for the vector in the baseline.
            bCMemoryStream Stream;
            int            iString = 0;
            for (int i = 0; i < s_iScalarGroups; ++i)
            {
                // The casts fix the width of each value, and the u8 keeps only the low eight bits:
                // group 300 writes 44. The reads below must use the same four types in this order.
                Stream << TSU8(i) << TSI32(i) << TSF32(static_cast<float>(i)) << TSI64(i);
                // A string follows every tenth group. The read loop repeats this condition to know
                // where a string comes next, so the two have to change together.
                if (i % 10 == 0 && iString < s_iStrings)
                    Stream << Strings[static_cast<size_t>(iString++)];
            }
            // The reads have to begin at the first group again, not where writing stopped.
            Stream.SetPosition(0, bEStreamSeekMode_Begin);
            TSU8     u8  = 0;
            TSI32    i32 = 0;
            TSF32    f32 = 0;
            TSI64    i64 = 0;
            // Declared outside the read loop so that one string object takes all the reads.
            bCString strRead;
            TSI64    i64Sum = 0;
            iString         = 0;
            for (int i = 0; i < s_iScalarGroups; ++i)
            {
                Stream >> u8 >> i32 >> f32 >> i64;
                i64Sum += u8 + i32 + i64;
                // The && moves iString on only in every tenth group, just as in the write loop.
                if (i % 10 == 0 && iString++ < s_iStrings)
                {
                    Stream >> strRead;
                    i64Sum += strRead.GetLength();
                }
            }
            benchmark::DoNotOptimize(i64Sum);
        }
    }
    BENCHMARK(BM_MemoryStream_WriteRead)->Unit(benchmark::kMillisecond)->Setup(g_FixBenchHeap);

    // The same bytes through a std::vector with memcpy appends.
    template <typename T> void Append(std::vector<std::uint8_t> & a_Bytes, T a_Value)
    {
        // The old size is kept as an offset, because resize may move the buffer and make earlier
        // pointers invalid. T must be trivially copyable, as only its bytes are stored.
        size_t Size = a_Bytes.size();
        a_Bytes.resize(Size + sizeof(T));
        std::memcpy(a_Bytes.data() + Size, &a_Value, sizeof(T));
    }

    // Reads at a_Pos and moves it past the value. There is no check of the bytes left, so the
    // caller must ask for exactly what was appended. memcpy is needed because values lie
    // unaligned: the i32 of the first group starts at offset 1.
    template <typename T> T Take(std::vector<std::uint8_t> const & a_Bytes, size_t & a_Pos)
    {
        T Value;
        std::memcpy(&Value, a_Bytes.data() + a_Pos, sizeof(T));
        a_Pos += sizeof(T);
        return Value;
    }

    void BM_Baseline_VectorWriteRead(benchmark::State & a_State)
    {
        std::vector<std::string> const & Strings = Texts();
        for (auto _ : a_State)
        {
            std::vector<std::uint8_t> Bytes;
            int                       iString = 0;
            for (int i = 0; i < s_iScalarGroups; ++i)
            {
                Append(Bytes, std::uint8_t(i));
                Append(Bytes, std::int32_t(i));
                Append(Bytes, static_cast<float>(i));
                Append(Bytes, std::int64_t(i));
                if (i % 10 == 0 && iString < s_iStrings)
                {
                    std::string const & Text = Strings[static_cast<size_t>(iString++)];
                    // A 16-bit length precedes the characters, enough for texts of at most 32. The
                    // first group takes 1 + 4 + 4 + 8 = 17 bytes and its string 2 + 1, so the
                    // second group starts at offset 20.
                    Append(Bytes, static_cast<std::uint16_t>(Text.size()));
                    size_t Size = Bytes.size();
                    Bytes.resize(Size + Text.size());
                    std::memcpy(Bytes.data() + Size, Text.data(), Text.size());
                }
            }
            size_t       Pos    = 0;
            std::int64_t i64Sum = 0;
            std::string  Read;
            iString = 0;
            for (int i = 0; i < s_iScalarGroups; ++i)
            {
                i64Sum += Take<std::uint8_t>(Bytes, Pos);
                i64Sum += Take<std::int32_t>(Bytes, Pos);
                // The float stays out of the integer sum, so it is handed over here; otherwise its
                // copy could be removed.
                benchmark::DoNotOptimize(Take<float>(Bytes, Pos));
                i64Sum += Take<std::int64_t>(Bytes, Pos);
                if (i % 10 == 0 && iString++ < s_iStrings)
                {
                    // The length must be taken first: it moves Pos to the characters and says how
                    // many there are.
                    std::uint16_t u16Length = Take<std::uint16_t>(Bytes, Pos);
                    Read.assign(reinterpret_cast<char const *>(Bytes.data() + Pos), u16Length);
                    Pos += u16Length;
                    i64Sum += static_cast<std::int64_t>(Read.size());
                }
            }
            benchmark::DoNotOptimize(i64Sum);
        }
    }
    BENCHMARK(BM_Baseline_VectorWriteRead)->Unit(benchmark::kMillisecond)->Setup(g_FixBenchHeap);

    // Small writes alone at three sizes: n scalars in groups of four (u8,
    // i32, f32, i64) through the typed writes of a bCMemoryStream, against
    // the same bytes appended to a std::vector with insert.
    void StreamSizes(benchmark::internal::Benchmark * a_pBenchmark)
    {
        // Applied to the small writes, the typed reads and their baselines, so each pair runs at
        // the same sizes. The arguments count scalars, not bytes.
        a_pBenchmark->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Setup(g_FixBenchHeap);
    }

    void BM_MemoryStream_SmallWrites(benchmark::State & a_State)
    {
        // The argument counts scalars and a group holds four, so 10000 gives 2500 groups, or 42500
        // bytes of values. Sizes should stay multiples of four, or the item count below would
        // exceed the writes done.
        int const iGroups = static_cast<int>(a_State.range(0)) / 4;
        for (auto _ : a_State)
        {
            // Starts empty in each iteration, so growing from nothing is measured along with the
            // writes.
            bCMemoryStream Stream;
            for (int i = 0; i < iGroups; ++i)
            {
                Stream.Write(TSU8(i));
                Stream.Write(TSI32(i));
                Stream.Write(static_cast<TSF32>(i));
                Stream.Write(TSI64(i));
            }
            benchmark::DoNotOptimize(Stream.GetSize());
        }
        a_State.SetItemsProcessed(a_State.iterations() * a_State.range(0));
    }
    BENCHMARK(BM_MemoryStream_SmallWrites)->Apply(StreamSizes);

    // Appends the bytes of the value directly. Unlike Append, it does not fill the new space with
    // zeros before copying.
    template <typename T> void Insert(std::vector<std::uint8_t> & a_Bytes, T a_Value)
    {
        std::uint8_t const * pBytes = reinterpret_cast<std::uint8_t const *>(&a_Value);
        a_Bytes.insert(a_Bytes.end(), pBytes, pBytes + sizeof(T));
    }

    void BM_Baseline_VectorSmallWrites(benchmark::State & a_State)
    {
        int const iGroups = static_cast<int>(a_State.range(0)) / 4;
        for (auto _ : a_State)
        {
            // Created without reserve, so the vector too pays for its growth in each iteration.
            std::vector<std::uint8_t> Bytes;
            for (int i = 0; i < iGroups; ++i)
            {
                Insert(Bytes, std::uint8_t(i));
                Insert(Bytes, std::int32_t(i));
                Insert(Bytes, static_cast<float>(i));
                Insert(Bytes, std::int64_t(i));
            }
            benchmark::DoNotOptimize(Bytes.size());
        }
        a_State.SetItemsProcessed(a_State.iterations() * a_State.range(0));
    }
    BENCHMARK(BM_Baseline_VectorSmallWrites)->Apply(StreamSizes);

    // Typed reads: n values of 4 bytes read one by one, against a reader over
    // a std::vector that checks the bytes left before each copy, as a
    // stream must.
    std::vector<std::uint8_t> MakeWords(int a_iCount)
    {
        // Widened before the multiplication, so the byte count is not computed in int.
        std::vector<std::uint8_t> Bytes(static_cast<std::size_t>(a_iCount) * 4);
        for (int i = 0; i < a_iCount; ++i)
        {
            // The product wraps modulo 2^32, so i = 2 gives 1013904226. As the factor is odd,
            // different indices give different words.
            std::uint32_t const u32Value = static_cast<std::uint32_t>(i) * 2654435761u;
            std::memcpy(Bytes.data() + static_cast<std::size_t>(i) * 4, &u32Value, 4);
        }
        return Bytes;
    }

    void BM_MemoryStream_TypedReads(benchmark::State & a_State)
    {
        int const                       iCount = static_cast<int>(a_State.range(0));
        std::vector<std::uint8_t> const Bytes  = MakeWords(iCount);
        bCMemoryStream                  Stream;
        // Filled once before timing; an iteration then consists of the rewind and the reads.
        Stream.Write(Bytes.data(), static_cast<TSU32>(Bytes.size()));
        for (auto _ : a_State)
        {
            Stream.SetPosition(0, bEStreamSeekMode_Begin);
            TSU32 u32Sum = 0;
            for (int i = 0; i < iCount; ++i)
            {
                TSU32 u32Value = 0;
                Stream.Read(u32Value);
                u32Sum += u32Value;
            }
            benchmark::DoNotOptimize(u32Sum);
        }
        a_State.SetItemsProcessed(a_State.iterations() * iCount);
    }
    BENCHMARK(BM_MemoryStream_TypedReads)->Apply(StreamSizes);

    void BM_Baseline_VectorTypedReads(benchmark::State & a_State)
    {
        int const                       iCount = static_cast<int>(a_State.range(0));
        std::vector<std::uint8_t> const Bytes  = MakeWords(iCount);
        for (auto _ : a_State)
        {
            std::size_t Pos = 0;
            // Hides from the compiler that Pos is 0. Otherwise it could work out that the bounds
            // check below succeeds each time and remove it.
            benchmark::DoNotOptimize(Pos);
            TSU32 u32Sum = 0;
            for (int i = 0; i < iCount; ++i)
            {
                TSU32 u32Value = 0;
                // Pos moves by 4 only after this check passed, so it cannot exceed the size and
                // the unsigned subtraction does not wrap.
                if (Bytes.size() - Pos >= 4)
                {
                    std::memcpy(&u32Value, Bytes.data() + Pos, 4);
                    Pos += 4;
                }
                u32Sum += u32Value;
            }
            benchmark::DoNotOptimize(u32Sum);
        }
        a_State.SetItemsProcessed(a_State.iterations() * iCount);
    }
    BENCHMARK(BM_Baseline_VectorTypedReads)->Apply(StreamSizes);

    // 64 MiB at a scale of 1, which fits the 32-bit length passed to Encrypt and Decrypt.
    constexpr size_t s_ScrambleBytes = (64u << 20) / c_iSizeScale;

    void BM_MemoryStream_EncryptDecrypt(benchmark::State & a_State)
    {
        // One buffer serves both calls in all iterations, so allocating and filling it stays
        // outside the measurement.
        std::vector<std::uint8_t> Bytes(s_ScrambleBytes, 0x5A);
        for (auto _ : a_State)
        {
            bCMemoryStream::Encrypt(Bytes.data(), static_cast<TSU32>(Bytes.size()));
            bCMemoryStream::Decrypt(Bytes.data(), static_cast<TSU32>(Bytes.size()));
            benchmark::DoNotOptimize(Bytes.data());
        }
        // Two passes over the buffer make one iteration, hence the factor 2: 128 MiB at full size.
        // The casts keep the product in 64 bits.
        a_State.SetBytesProcessed(static_cast<int64_t>(a_State.iterations()) * 2 *
                                  static_cast<int64_t>(s_ScrambleBytes));
    }
    BENCHMARK(BM_MemoryStream_EncryptDecrypt)->Unit(benchmark::kMillisecond);

    // Baseline: two plain copies of the same amount.
    void BM_Baseline_MemcpyTwice(benchmark::State & a_State)
    {
        std::vector<std::uint8_t> Source(s_ScrambleBytes, 0x5A);
        std::vector<std::uint8_t> Target(s_ScrambleBytes);
        for (auto _ : a_State)
        {
            std::memcpy(Target.data(), Source.data(), s_ScrambleBytes);
            // A compiler barrier between the copies. Without it the second could be seen as
            // writing back bytes that Source already holds.
            benchmark::ClobberMemory();
            std::memcpy(Source.data(), Target.data(), s_ScrambleBytes);
            benchmark::DoNotOptimize(Source.data());
        }
        a_State.SetBytesProcessed(static_cast<int64_t>(a_State.iterations()) * 2 *
                                  static_cast<int64_t>(s_ScrambleBytes));
    }
    BENCHMARK(BM_Baseline_MemcpyTwice)->Unit(benchmark::kMillisecond);
} // namespace
