/*
 * Measures work per second and gathers the rates in one result structure. RunBenchmarks resets the
 * results, runs the requested tests and derives vertex and pixel rates from theirs. RunTimedFrames
 * repeats a callback up to a time or frame limit and lets ComputeRate turn the count into a rate.
 * Rates that do not fit 32 bits are held at the largest value instead of wrapping.
 */
#include "engine/admin/ts_benchmark.h"

#include "bedrock/kernel/ts_timer.h"

eCBenchmark & eCBenchmark::GetInstance()
{
    static eCBenchmark s_Benchmark;
    return s_Benchmark;
}

eCBenchmark::~eCBenchmark() = default;

TSU32 eCBenchmark::ComputeRate(TSU64 a_u64Count, TSU32 a_u32ElapsedMilliseconds)
{
    // An elapsed time of zero counts as one millisecond, which avoids a division by zero.
    TSU64 const u64Elapsed = a_u32ElapsedMilliseconds ? a_u32ElapsedMilliseconds : 1;
    // count * 1000 / elapsed, without losing the high bits of the count.
    TSU64 const u64Whole = a_u64Count / u64Elapsed;
    // The remainder is below the elapsed time, so multiplying it by 1000 cannot overflow. For 5000
    // items in 3000 ms, whole is 1 and rest 2000, giving 1000 + 666 = 1666.
    TSU64 const u64Rest  = a_u64Count % u64Elapsed;
    // The bound is 4294968; anything above it exceeds 32 bits once multiplied, and leaving early
    // keeps that product from overflowing 64 bits.
    if (u64Whole > 0xFFFFFFFFull / 1000 + 1)
        return 0xFFFFFFFF;
    TSU64 const u64Rate = u64Whole * 1000 + u64Rest * 1000 / u64Elapsed;
    return u64Rate > 0xFFFFFFFFull ? 0xFFFFFFFF : static_cast<TSU32>(u64Rate);
}

void eCBenchmark::RunBenchmarks(eSBenchmarkResults & a_Results, TSBool a_bFillRate, TSBool a_bVertex)
{
    a_Results = eSBenchmarkResults();
    if (a_bVertex)
    {
        a_Results.m_u32TrianglesPerSecond = RunVertexPerformanceTest();
        TSU64 const u64Vertices           = 3ull * a_Results.m_u32TrianglesPerSecond;
        a_Results.m_u32VerticesPerSecond  = u64Vertices > 0xFFFFFFFFull ? 0xFFFFFFFF : static_cast<TSU32>(u64Vertices);
    }
    if (a_bFillRate)
    {
        a_Results.m_u32FullScreensPerSecond = RunFillrateTest();
        TSU32 u32Width = 0, u32Height = 0;
        if (GetBackBufferSize(u32Width, u32Height))
        {
            // The cast comes first so that both multiplications are done in 64 bits.
            TSU64 const u64Pixels = static_cast<TSU64>(a_Results.m_u32FullScreensPerSecond) * u32Width * u32Height;
            a_Results.m_u32PixelsPerSecond = u64Pixels > 0xFFFFFFFFull ? 0xFFFFFFFF : static_cast<TSU32>(u64Pixels);
        }
    }
}

TSU32 eCBenchmark::RunVertexPerformanceTest()
{
    // The sphere, the torus and their buffers need the render device.
    return 0;
}

TSU32 eCBenchmark::RunFillrateTest()
{
    // The effect and the texture need the render device.
    return 0;
}

TSBool eCBenchmark::GetBackBufferSize(TSU32 &, TSU32 &)
{
    return TSFalse;
}

TSU32 eCBenchmark::RunTimedFrames(TSU64 a_u64PerFrame, eFFrame a_pfnFrame, void * a_pContext)
{
    TSU32 const u32Start  = bCTimer::GetTimeStamp();
    TSU64       u64Count  = 0;
    TSU32       u32Frames = 0;
    for (;;)
    {
        // A failing frame discards the whole measurement, including the frames already counted.
        if (!a_pfnFrame(a_pContext))
            return 0;
        u64Count += a_u64PerFrame;
        ++u32Frames;
        // Tested after the frame, so at least one frame is counted and the time limit can be
        // overrun by one frame's length.
        if (bCTimer::GetTimeStamp() - u32Start > ms_u32MaxMilliseconds || u32Frames >= ms_u32MaxFrames)
            break;
    }
    return ComputeRate(u64Count, bCTimer::GetTimeStamp() - u32Start);
}
