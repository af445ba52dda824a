/*
 * Checks the benchmark's arithmetic and timing loop with frames that only pretend to draw, then
 * its real drawing on a recording Direct3D 9 device. Both fixtures make the timer read
 * TestCounter, whose value is moved by DrawFrame alone, so rates come out the same on any machine.
 * That value is not set back between tests, so only the difference of two readings means anything.
 * The first flag of RunBenchmarks asks for the fill rate test, the second for the vertex test.
 * TearDown takes the time source out again because the timer is shared by the whole test program.
 */
#include <gtest/gtest.h>

#include "bedrock/kernel/ts_timer.h"
#include "engine/app/ts_benchmark.h"
#include "engine/components/gfx/ts_gfxcamera.h"
#include "tests/engine/ts_gfxadmintesting.h"

namespace
{
    // The base library's clock, moved by the frames the test draws.
    TSU64 s_u64Nanoseconds = 0;
    TSU64 TestCounter(void *)
    {
        return s_u64Nanoseconds;
    }

    // The script and the record of one run: how long a frame takes, how many were drawn, and the
    // frame index at which drawing fails. The index -1 is never met, since the count starts at 0
    // and goes up.
    struct SFrames
    {
        TSU64 m_u64FrameNanoseconds = 0;
        TSI32 m_iFrames             = 0;
        TSI32 m_iFailAt             = -1;
    };

    TSBool DrawFrame(void * a_pContext)
    {
        SFrames & Frames = *static_cast<SFrames *>(a_pContext);
        // The check comes before the count and the clock, so a failing frame leaves both
        // untouched: with a failure at 3, frames 0, 1 and 2 count and m_iFrames stays at 3.
        if (Frames.m_iFrames == Frames.m_iFailAt)
            return TSFalse;
        ++Frames.m_iFrames;
        s_u64Nanoseconds += Frames.m_u64FrameNanoseconds;
        return TSTrue;
    }

    // A device that draws at a given speed.
    class CTestBenchmark : public eCBenchmark
    {
    public:
        TSU64   m_u64VertexFrameNs = 8000000; // 8 ms a frame: 50 frames in 400 ms
        // 50.5 ms a frame: nine frames take 454.5 ms and the tenth ends at 505 ms, so the time
        // limit and not the frame limit ends this run.
        TSU64   m_u64FillFrameNs   = 50500000;
        TSU32   m_u32Width         = 1024;
        TSU32   m_u32Height        = 768;
        TSBool  m_bDevice          = TSTrue;
        SFrames m_LastFrames;

        using eCBenchmark::RunTimedFrames;

    protected:
        TSU32  RunVertexPerformanceTest() override { return Run(m_u64VertexFrameNs, ms_u64TrianglesPerFrame); }
        TSU32  RunFillrateTest() override { return Run(m_u64FillFrameNs, ms_u64PassesPerFrame); }
        TSBool GetBackBufferSize(TSU32 & a_u32Width, TSU32 & a_u32Height) override
        {
            a_u32Width  = m_u32Width;
            a_u32Height = m_u32Height;
            return m_bDevice;
        }

    private:
        TSU32 Run(TSU64 a_u64FrameNs, TSU64 a_u64PerFrame)
        {
            m_LastFrames = SFrames{a_u64FrameNs, 0, -1};
            return RunTimedFrames(a_u64PerFrame, &DrawFrame, &m_LastFrames);
        }
    };

    class Benchmark : public ::testing::Test
    {
    protected:
        void SetUp() override { bCTimer::SetTimeSource(bSTimeSource{&TestCounter, nullptr}); }
        void TearDown() override { bCTimer::SetTimeSource(bSTimeSource{nullptr, nullptr}); }
    };
} // namespace

TEST(BenchmarkRate, RatesAreComputedIn64BitsAndSaturate)
{
    // 4e8 triangles times 1,000 is 4e11, which needs 64 bits before the division by 400 brings it
    // back to 1e9.
    EXPECT_EQ(eCBenchmark::ComputeRate(50 * eCBenchmark::ms_u64TrianglesPerFrame, 400), 1000000000u);
    // 500,000 / 505 is a little over 990, and the fraction is cut off.
    EXPECT_EQ(eCBenchmark::ComputeRate(500, 505), 990u);
    EXPECT_EQ(eCBenchmark::ComputeRate(500, 0), 500000u); // 0 ms counts as 1
    EXPECT_EQ(eCBenchmark::ComputeRate(0, 500), 0u);
    EXPECT_EQ(eCBenchmark::ComputeRate(50 * eCBenchmark::ms_u64TrianglesPerFrame, 1), 0xFFFFFFFFu);
    EXPECT_EQ(eCBenchmark::ComputeRate(0xFFFFFFFFFFFFFFFFull, 1), 0xFFFFFFFFu);
    // 4,294,967 is the largest count whose product with 1,000 still fits 32 bits. One more gives
    // 4,294,968,000, which must still divide back exactly over 1,000 ms and hits the ceiling over
    // 1 ms.
    EXPECT_EQ(eCBenchmark::ComputeRate(4294967, 1000), 4294967u);
    EXPECT_EQ(eCBenchmark::ComputeRate(4294968, 1000), 4294968u);
    EXPECT_EQ(eCBenchmark::ComputeRate(4294968, 1), 0xFFFFFFFFu);
}

TEST_F(Benchmark, TheSpecifiedRunsGiveTheSpecifiedRates)
{
    CTestBenchmark     Bench;
    eSBenchmarkResults Results;
    Bench.RunBenchmarks(Results, TSTrue, TSTrue);
    // 50 frames of 8,000,000 triangles in 400 ms.
    EXPECT_EQ(Results.m_u32TrianglesPerSecond, 1000000000u);
    EXPECT_EQ(Results.m_u32VerticesPerSecond, 3000000000u);
    // 10 frames of 50 passes in 505 ms (the tenth frame passes 500 ms).
    EXPECT_EQ(Bench.m_LastFrames.m_iFrames, 10);
    EXPECT_EQ(Results.m_u32FullScreensPerSecond, 990u);
    EXPECT_EQ(Results.m_u32PixelsPerSecond, 990u * 786432u);
}

TEST_F(Benchmark, LargeResultsSaturateAndNothingAskedGivesZeros)
{
    CTestBenchmark Bench;
    Bench.m_u64VertexFrameNs = 1000000; // 1 ms a frame: 4e11 triangles a second
    Bench.m_u64FillFrameNs   = 1000000;
    Bench.m_u32Width         = 7680;
    Bench.m_u32Height        = 4320;
    eSBenchmarkResults Results;
    Results.m_u32PixelsPerSecond = 7;
    Bench.RunBenchmarks(Results, TSTrue, TSTrue);
    EXPECT_EQ(Results.m_u32TrianglesPerSecond, 0xFFFFFFFFu);
    EXPECT_EQ(Results.m_u32VerticesPerSecond, 0xFFFFFFFFu);
    // 2,500 passes in 50 ms are 50,000 screens a second. At 7680 x 4320, or 33,177,600 pixels,
    // that is about 1.66e12 pixels, far past 32 bits.
    EXPECT_EQ(Results.m_u32FullScreensPerSecond, 50000u);
    EXPECT_EQ(Results.m_u32PixelsPerSecond, 0xFFFFFFFFu);

    // Results still holds the values of the run before, so the zeros show that RunBenchmarks
    // clears all four rates even when no test is asked for.
    Bench.RunBenchmarks(Results, TSFalse, TSFalse);
    EXPECT_EQ(Results.m_u32TrianglesPerSecond + Results.m_u32VerticesPerSecond + Results.m_u32FullScreensPerSecond +
                  Results.m_u32PixelsPerSecond,
              0u);
}

TEST_F(Benchmark, AFrameThatCannotBeDrawnGivesZeroAndNoDeviceGivesZeros)
{
    CTestBenchmark Bench;
    SFrames        Frames{1000000, 0, 3};
    // A run cut short gives 0, not a rate worked out from the three frames that were drawn.
    EXPECT_EQ(Bench.RunTimedFrames(100, &DrawFrame, &Frames), 0u);
    EXPECT_EQ(Frames.m_iFrames, 3);

    eSBenchmarkResults Results;
    eCBenchmark::GetInstance().RunBenchmarks(Results, TSTrue, TSTrue);
    EXPECT_EQ(Results.m_u32TrianglesPerSecond + Results.m_u32VerticesPerSecond + Results.m_u32FullScreensPerSecond +
                  Results.m_u32PixelsPerSecond,
              0u);
}

// The vertex test on the recording device: each frame is one scene, cleared,
// with 200 draws of the sphere and of the torus, then presented; the caller's
// viewport and master camera are back afterwards.
class BenchmarkDrawing : public GfxAdminTest
{
protected:
    void SetUp() override
    {
        GfxAdminTest::SetUp();
        // Set after the base fixture is up and taken out before it goes down. DrawFrame does not
        // run in these tests, so the clock stands still and a run ends by its limit of 50 frames.
        bCTimer::SetTimeSource(bSTimeSource{&TestCounter, nullptr});
    }
    void TearDown() override
    {
        bCTimer::SetTimeSource(bSTimeSource{nullptr, nullptr});
        GfxAdminTest::TearDown();
    }
};

TEST_F(BenchmarkDrawing, TheVertexTestDrawsItsFramesAndPutsTheCallersStateBack)
{
    CreateDevice();
    ASSERT_EQ(Admin().GetAccessToAssistant().Create(), bEResult_Ok);
    G::eSGfxViewport Viewport{};
    Viewport.m_Rect  = bCRect(10, 20, 110, 220);
    Viewport.m_fMinZ = 0.0f;
    Viewport.m_fMaxZ = 1.0f;
    ASSERT_EQ(Mixer().SetViewport(Viewport), bEResult_Ok);
    eCGfxCamera * pMaster = new eCGfxCamera;
    ASSERT_EQ(pMaster->Create(), bEResult_Ok);
    Mixer().AttachMasterCamera(pMaster);
    d3d9::ClearCalls();

    eSBenchmarkResults Results;
    Results.m_u32PixelsPerSecond = 7;
    eCBenchmark::GetInstance().RunBenchmarks(Results, TSFalse, TSTrue);
    // The clock stands still: 50 frames in "0" (1) ms.
    EXPECT_EQ(d3d9::GetCallCount(d3d9::ECall::Present), 50u);
    EXPECT_EQ(d3d9::GetCallCount(d3d9::ECall::BeginScene), 50u);
    EXPECT_EQ(d3d9::GetCallCount(d3d9::ECall::Clear), 50u);
    EXPECT_EQ(d3d9::GetCallCount(d3d9::ECall::DrawIndexedPrimitive), 50u * 400u);
    EXPECT_EQ(d3d9::GetInvalidCallCount(), 0u);
    EXPECT_EQ(Results.m_u32TrianglesPerSecond, 0xFFFFFFFFu);
    EXPECT_EQ(Results.m_u32VerticesPerSecond, 0xFFFFFFFFu);
    // The 7 set above is gone although the fill rate test did not run.
    EXPECT_EQ(Results.m_u32PixelsPerSecond, 0u);
    EXPECT_EQ(Results.m_u32FullScreensPerSecond, 0u);

    G::eSGfxViewport After{};
    Mixer().GetViewport(After);
    EXPECT_EQ(After.m_Rect.GetLeft(), 10);
    EXPECT_EQ(After.m_Rect.GetBottom(), 220);
    eCGfxCamera * pAttached = nullptr;
    Mixer().GetAttachedMasterCamera(pAttached);
    EXPECT_EQ(pAttached, pMaster);
    // Detached first, so the mixer no longer uses the camera when the test gives up its reference.
    Mixer().AttachMasterCamera(nullptr);
    pMaster->ReleaseReference();
}

TEST_F(BenchmarkDrawing, TheFillRateTestCoversTheBackBufferFiftyTimesAFrame)
{
    CreateDevice();
    ASSERT_EQ(Admin().GetAccessToAssistant().Create(), bEResult_Ok);
    d3d9::ClearCalls();
    eSBenchmarkResults Results;
    eCBenchmark::GetInstance().RunBenchmarks(Results, TSTrue, TSFalse);
    EXPECT_EQ(d3d9::GetCallCount(d3d9::ECall::Present), 50u);
    EXPECT_EQ(d3d9::GetCallCount(d3d9::ECall::DrawPrimitiveUP), 50u * 50u);
    // One effect pass a frame: the 50 quads of a frame are all drawn within it, and only the draw
    // call is repeated.
    EXPECT_EQ(d3d9::GetCallCount(d3d9::ECall::Effect_BeginPass), 50u);
    EXPECT_EQ(d3d9::GetInvalidCallCount(), 0u);
    // 50 frames of 50 passes in the standing clock's 1 ms; their pixels
    // over the back buffer lie beyond 32 bits and saturate.
    EXPECT_EQ(Results.m_u32FullScreensPerSecond, 2500000u);
    EXPECT_EQ(Results.m_u32PixelsPerSecond, 0xFFFFFFFFu);
    EXPECT_EQ(Results.m_u32TrianglesPerSecond, 0u);
}

// An object a test cannot make leaves that test at 0 without drawing a
// frame; the other test is unaffected.
TEST_F(BenchmarkDrawing, AnObjectThatCannotBeMadeGivesZeroWithoutDrawing)
{
    struct Case
    {
        d3d9::ECall m_enuFailing;
        TSBool      m_bFillRate;
    };
    // Each case fails one kind of object and asks for just the test that needs it, which is why
    // the vertex flag is passed as the opposite of m_bFillRate.
    Case const arrCases[] = {{d3d9::ECall::CreateVertexDeclaration, TSFalse}, {d3d9::ECall::CreateTexture, TSTrue}};
    for (Case const & Test : arrCases)
    {
        SCOPED_TRACE(d3d9::GetCallName(Test.m_enuFailing));
        CreateDevice();
        ASSERT_EQ(Admin().GetAccessToAssistant().Create(), bEResult_Ok);
        d3d9::FailNext(Test.m_enuFailing, D3DERR_OUTOFVIDEOMEMORY);
        d3d9::ClearCalls();
        eSBenchmarkResults Results;
        eCBenchmark::GetInstance().RunBenchmarks(Results, Test.m_bFillRate, !Test.m_bFillRate);
        EXPECT_EQ(Results.m_u32TrianglesPerSecond, 0u);
        EXPECT_EQ(Results.m_u32VerticesPerSecond, 0u);
        EXPECT_EQ(Results.m_u32FullScreensPerSecond, 0u);
        EXPECT_EQ(Results.m_u32PixelsPerSecond, 0u);
        EXPECT_EQ(d3d9::GetCallCount(d3d9::ECall::Present), 0u);
        // Live objects are counted after the admin is torn down, so its own must be gone as well.
        // ResetSystem then gives the next case a fresh start for its CreateDevice.
        Admin().Destroy();
        EXPECT_EQ(d3d9::GetLiveObjectCount(), 0u); // what was made is given back
        d3d9::ResetSystem();
    }
}
