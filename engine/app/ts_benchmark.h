#ifndef TS_BENCHMARK_H_INCLUDED
#define TS_BENCHMARK_H_INCLUDED

// eCBenchmark: two short tests of the graphics hardware, a vertex test
// (8,000,000 triangles a frame outside the view) and a fill-rate test (50
// full-screen passes a frame), each run until more than 500 ms have passed
// or 50 frames are done. A rate is count / elapsed milliseconds * 1000,
// computed in 64 bits and saturated at 0xFFFFFFFF; an elapsed time of 0
// counts as 1.
//
// Both tests draw through the graphics module: the viewport over the back
// buffer, a camera of their own, the caller's cameras and viewport put back
// afterwards. A test whose device objects cannot be made gives 0, and so
// does every test without a render device; an effect that does not compile
// leaves the fill-rate test at 0.
//
// Main thread only; the tests block it for a little more than 500 ms each.

#include "bedrock/kernel/ts_types.h"
#include "engine_export.h"

class eCGfxAdmin;
class eCGfxCamera;

struct eSBenchmarkResults
{
    TSU32 m_u32PixelsPerSecond      = 0;
    TSU32 m_u32FullScreensPerSecond = 0;
    TSU32 m_u32VerticesPerSecond    = 0;
    TSU32 m_u32TrianglesPerSecond   = 0;
};

class ENGINE_EXPORT eCBenchmark
{
public:
    static constexpr TSU32 ms_u32MaxMilliseconds   = 500;
    static constexpr TSU32 ms_u32MaxFrames         = 50;
    static constexpr TSU64 ms_u64TrianglesPerFrame = 200ull * 2 * 20000;
    static constexpr TSU64 ms_u64PassesPerFrame    = 50;

    static eCBenchmark & GetInstance();
    // count / elapsed * 1000 in 64 bits, saturated; an elapsed 0 counts as 1.
    static TSU32 ComputeRate(TSU64 a_u64Count, TSU32 a_u32ElapsedMilliseconds);

    eCBenchmark() = default;
    virtual ~eCBenchmark();

public:
    // Zeroes the results, then runs the tests asked for: triangles (and
    // three times as many vertices) first, then full-screen passes (and
    // their pixels over the back buffer).
    void RunBenchmarks(eSBenchmarkResults & a_Results, TSBool a_bFillRate, TSBool a_bVertex);

protected:
    virtual TSU32 RunVertexPerformanceTest();
    virtual TSU32 RunFillrateTest();
    // The back buffer's size; false without a render device.
    virtual TSBool GetBackBufferSize(TSU32 & a_u32Width, TSU32 & a_u32Height);
    // The graphics module and the back buffer's size, with the set-up both
    // tests share done (no master camera, the viewport over the back
    // buffer, the test's camera current); the camera, or null when there is
    // no device or the camera cannot be made.
    eCGfxCamera * StartTest(eCGfxAdmin *& a_pGfx, TSU32 & a_u32Width, TSU32 & a_u32Height);

    // Runs frames (a_pfnFrame draws one and answers false when it cannot)
    // until more than 500 ms have passed or 50 frames are done, on the base
    // library's millisecond clock; the rate of a_u64PerFrame a frame, 0 when
    // a frame fails.
    typedef TSBool (*eFFrame)(void * a_pContext);
    TSU32 RunTimedFrames(TSU64 a_u64PerFrame, eFFrame a_pfnFrame, void * a_pContext);
};

#endif
