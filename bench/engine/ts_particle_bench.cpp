// The particle emitter's hot paths against flat loops of the same work:
// one tick over 100,000 particles with scales, spin and revolution on; the
// vector curve's look-up with 16 keys; 1,000 births in one tick; the quads
// of 10,000 particles, their depth sort, and a tick of 100,000 with their
// quads.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "bedrock/math/ts_random.h"
#include "engine/components/particles/ts_particle_ps.h"
#include "engine/components/particles/ts_vectorscale.h"
#include "engine/core/ts_timer.h"

namespace
{
    constexpr int g_iParticleEmitters    = 7;
    constexpr int g_iParticlesPerEmitter = 14286; // 7 stores of at most 16,383 make 100,002
    constexpr int g_iBirths              = 1000;

    // The time that the timer reads through BenchClock. It is shared by all the particle
    // benchmarks and not set back between them, so it moves on with each emitter made.
    TSU32 s_u32BenchClock = 1000;
    TSU32 BenchClock(void *)
    {
        return s_u32BenchClock;
    }
    void BenchSleep(TSU32, void *) {}

    // The game time moves on, so that an emitter processes again.
    void NextBenchFrame()
    {
        // The hooks are set again on each call, so the function does not depend on what an earlier
        // benchmark left in the shared timer.
        eCTimer & Timer = eCTimer::GetInstance();
        Timer.SetClock(&BenchClock, nullptr);
        Timer.SetSleep(&BenchSleep, nullptr);
        // The clock moves before Update reads it, by the same 40 as the fixed frame time: the
        // first call takes it from 1000 to 1040.
        s_u32BenchClock += 40;
        Timer.SetFixedFrameTime(40.0f);
        Timer.IncreaseMasterFrameCounter();
        Timer.Update(TSFalse);
    }

    // Replaces whatever keys the scale holds with four at 0, 1/3, 2/3 and 1, alternating from, to,
    // from, to. With 1 and 2 the curve runs 1, 2, 1, 2 and so ends on a_To.
    template <typename SCALE, typename V> void FourKeys(SCALE & a_Scale, V const & a_From, V const & a_To)
    {
        a_Scale.RemoveAllItems();
        for (int k = 0; k < 4; ++k)
        {
            TSF32 const fTime = static_cast<TSF32>(k) / 3.0f;
            a_Scale.InsertItem(fTime, k % 2 ? a_To : a_From);
        }
    }

    // An emitter with a full store of long-lived particles, its scales,
    // spin and revolution on and collisions off.
    eCParticle_PS * NewFullEmitter(TSI32 a_iParticles)
    {
        // The caller owns one reference to the emitter and has to release it.
        eCParticle_PS * pEmitter            = static_cast<eCParticle_PS *>(eCParticle_PS::CreateObject());
        pEmitter->AccessMaxNumParticles()   = a_iParticles;
        pEmitter->AccessAutomaticSpawning() = true;
        // Long enough that no particle dies while being timed: a tick adds 0.0001, so even a
        // million ticks add only about 100 to the age, against a lifetime of at least 1000.
        pEmitter->AccessLifetime().SetMinMax(1000.0f, 2000.0f);
        pEmitter->AccessStartLocationShape() = eELocationShape_Sphere;
        pEmitter->AccessStartVelocity().SetMinMax(bCVector(-50.0f, 0.0f, -50.0f), bCVector(50.0f, 100.0f, 50.0f));
        pEmitter->AccessAcceleration()       = bCVector(0.0f, -10.0f, 0.0f);
        pEmitter->AccessSpinParticles()      = true;
        pEmitter->AccessUseRevolution()      = true;
        pEmitter->AccessUseSizeScale()       = true;
        pEmitter->AccessUseColorScale()      = true;
        pEmitter->AccessUseVelocityScale()   = true;
        pEmitter->AccessUseRevolutionScale() = true;
        FourKeys(pEmitter->AccessSizeScale(), bCVector(1.0f), bCVector(2.0f));
        FourKeys(pEmitter->AccessVelocityScale(), bCVector(1.0f), bCVector(0.5f));
        FourKeys(pEmitter->AccessRevolutionScale(), bCVector(1.0f), bCVector(0.0f));
        FourKeys(pEmitter->AccessColorScale(), bCFloatAlphaColor(1.0f, 0.0f, 0.0f, 1.0f),
                 bCFloatAlphaColor(0.0f, 0.0f, 1.0f, 0.5f));
        // The order matters: the settings come first, Reset then starts the emitter afresh with
        // them, and the frame moves on so that the one DoProcessV2 call does its work and fills
        // the store.
        pEmitter->Reset();
        NextBenchFrame();
        pEmitter->DoProcessV2();
        // Spawning was needed only for the fill. With it off and the rate at zero, the ticks timed
        // later run over a steady number of particles.
        pEmitter->AccessAutomaticSpawning()  = false;
        pEmitter->AccessParticlesPerSecond() = 0.0f;
        return pEmitter;
    }

    void BM_Particle_TickParticles100k(benchmark::State & a_State)
    {
        // A fixed seed gives the emitters the same random start values in each run, so that
        // timings can be compared.
        bCMersenneTwister::SetSeed(5489u);
        std::vector<eCParticle_PS *> arrEmitters;
        for (int i = 0; i < g_iParticleEmitters; ++i)
            arrEmitters.push_back(NewFullEmitter(g_iParticlesPerEmitter));
        for (auto _ : a_State)
            for (eCParticle_PS * pEmitter : arrEmitters)
                benchmark::DoNotOptimize(pEmitter->TickParticles(0.0001f));
        // Counted after the timed loop, so the counter shows whether the store stayed full: 7 *
        // 14,286 = 100,002 particles when none was lost.
        TSI32 iCount = 0;
        for (eCParticle_PS * pEmitter : arrEmitters)
        {
            iCount += pEmitter->GetParticleCount();
            pEmitter->ReleaseReference();
        }
        a_State.counters["particles"] = iCount;
    }
    BENCHMARK(BM_Particle_TickParticles100k)->Unit(benchmark::kMillisecond);

    // Four keys at 0, 1/3, 2/3 and 1, found by a walk and mixed.
    template <typename V>
    V FlatLerp4(std::array<TSF32, 4> const & a_arrTimes, std::array<V, 4> const & a_arrValues, TSF32 a_fTime)
    {
        int i = 0;
        // The walk stops at segment 2 at the latest, so i + 1 stays within the four keys; a time
        // past 1 is extrapolated from the last segment. For 0.5 it stops at i = 1 with a share of
        // 0.5, so the values 1, 2, 1, 2 give 2 + (1 - 2) * 0.5 = 1.5.
        while (i < 2 && a_arrTimes[i + 1] <= a_fTime)
            ++i;
        TSF32 const fShare = (a_fTime - a_arrTimes[i]) / (a_arrTimes[i + 1] - a_arrTimes[i]);
        return a_arrValues[i] + (a_arrValues[i + 1] - a_arrValues[i]) * fShare;
    }

    void BM_Baseline_FlatParticleLoop100k(benchmark::State & a_State)
    {
        std::vector<eCParticle_PS::SParticle> arrParticles(
            static_cast<size_t>(g_iParticleEmitters * g_iParticlesPerEmitter));
        for (size_t i = 0; i < arrParticles.size(); ++i)
        {
            arrParticles[i]             = eCParticle_PS::SParticle{};
            // Lifetimes run from 1000 to 1999, close to the emitter's range and clear of zero,
            // which the division by lifetime in the loop relies on.
            arrParticles[i].m_fLifetime = 1000.0f + static_cast<TSF32>(i % 1000);
            arrParticles[i].m_vecVelocity.SetVector(1.0f, 2.0f, 3.0f);
        }
        std::array<TSF32, 4> const    arrTimes  = {0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f};
        std::array<bCVector, 4> const arrVector = {bCVector(1.0f), bCVector(2.0f), bCVector(1.0f), bCVector(2.0f)};
        std::array<bCVector, 4> const arrColour = {bCVector(1.0f, 0.0f, 0.0f), bCVector(0.0f, 0.0f, 1.0f),
                                                   bCVector(1.0f, 0.0f, 0.0f), bCVector(0.0f, 0.0f, 1.0f)};
        TSF32 const                   fSeconds  = 0.0001f;
        for (auto _ : a_State)
        {
            for (eCParticle_PS::SParticle & Particle : arrParticles)
            {
                Particle.m_fAge += fSeconds;
                // After one tick this is at most 0.0001 / 1000, or 0.0000001, so the look-ups
                // below stay in the first segment and the walk in FlatLerp4 ends at its first
                // test.
                TSF32 const fRelative          = Particle.m_fAge / Particle.m_fLifetime;
                // Saved before the move; after the next line the old position would be gone.
                Particle.m_vecPreviousPosition = Particle.m_vecPosition;
                Particle.m_vecPosition += Particle.m_vecVelocity * fSeconds;
                // The three factors are looked up separately although they share one table, to
                // cost as much as three curves. They are only stored; the move above uses the
                // plain velocity.
                Particle.m_vecVelocityFactor = FlatLerp4(arrTimes, arrVector, fRelative);
                Particle.m_vecRevolutionRate = FlatLerp4(arrTimes, arrVector, fRelative);
                Particle.m_vecSizeFactor     = FlatLerp4(arrTimes, arrVector, fRelative);
                bCVector const vecColour     = FlatLerp4(arrTimes, arrColour, fRelative);
                Particle.m_Color = bCFloatAlphaColor(vecColour.GetX(), vecColour.GetY(), vecColour.GetZ(), 1.0f);
            }
            benchmark::DoNotOptimize(arrParticles.data());
        }
    }
    BENCHMARK(BM_Baseline_FlatParticleLoop100k)->Unit(benchmark::kMillisecond);

    std::vector<TSF32> BenchTimes()
    {
        std::vector<TSF32> arrTimes(10000);
        // 10007 is prime, so the 10,000 remainders are all different, and they jump about instead
        // of rising: 0, 0.7913, 0.5827, 0.3740 and so on. A look-up gains nothing from staying
        // near the last segment. All times lie from 0 to below 1.
        for (size_t i = 0; i < arrTimes.size(); ++i)
            arrTimes[i] = static_cast<TSF32>((i * 7919u) % 10007u) / 10007.0f;
        return arrTimes;
    }

    void BM_VectorScale_CalcValue16(benchmark::State & a_State)
    {
        eCVectorScale Scale;
        // Key k lies at k / 15 and has the value k, the same curve as in the upper-bound baseline.
        // In both, one iteration is 10,000 look-ups, so the reported times compare directly.
        for (int k = 0; k < 16; ++k)
            Scale.InsertItem(static_cast<TSF32>(k) / 15.0f, bCVector(static_cast<TSF32>(k)));
        std::vector<TSF32> const arrTimes = BenchTimes();
        for (auto _ : a_State)
            for (TSF32 fTime : arrTimes)
            {
                bCVector vecValue;
                Scale.CalcValue(fTime, vecValue);
                benchmark::DoNotOptimize(vecValue);
            }
    }
    BENCHMARK(BM_VectorScale_CalcValue16);

    void BM_Baseline_UpperBoundLerp16(benchmark::State & a_State)
    {
        std::vector<TSF32>    arrKeyTimes;
        std::vector<bCVector> arrKeyValues;
        for (int k = 0; k < 16; ++k)
        {
            arrKeyTimes.push_back(static_cast<TSF32>(k) / 15.0f);
            arrKeyValues.push_back(bCVector(static_cast<TSF32>(k)));
        }
        std::vector<TSF32> const arrTimes = BenchTimes();
        for (auto _ : a_State)
            for (TSF32 fTime : arrTimes)
            {
                auto const   itHigh = std::upper_bound(arrKeyTimes.begin(), arrKeyTimes.end(), fTime);
                // Held to 1 to 15, so that uHigh - 1 and uHigh are both valid keys. For the time
                // 0.5 the keys are 7 (0.4667) and 8 (0.5333), the share is 0.5 and the value 7.5.
                size_t const uHigh  = std::min<size_t>(std::max<size_t>(itHigh - arrKeyTimes.begin(), 1), 15);
                TSF32 const  fShare = (fTime - arrKeyTimes[uHigh - 1]) / (arrKeyTimes[uHigh] - arrKeyTimes[uHigh - 1]);
                bCVector vecValue = arrKeyValues[uHigh - 1] + (arrKeyValues[uHigh] - arrKeyValues[uHigh - 1]) * fShare;
                benchmark::DoNotOptimize(vecValue);
            }
    }
    BENCHMARK(BM_Baseline_UpperBoundLerp16);

    void BM_Particle_Emit1000(benchmark::State & a_State)
    {
        bCMersenneTwister::SetSeed(5489u);
        eCParticle_PS * pEmitter             = NewFullEmitter(g_iBirths);
        pEmitter->AccessStartLocationShape() = eELocationShape_Sphere;
        for (auto _ : a_State)
        {
            // The emitter comes back full and each pass fills it again, so it has to be emptied
            // before the next 1,000 births. The reset is part of the measured time, as clear() is
            // in the baseline.
            pEmitter->Reset();
            benchmark::DoNotOptimize(pEmitter->EmitParticles(0.0f, 1.0f, g_iBirths));
        }
        pEmitter->ReleaseReference();
    }
    BENCHMARK(BM_Particle_Emit1000);

    void BM_Baseline_AppendZeroedRecords1000(benchmark::State & a_State)
    {
        std::vector<eCParticle_PS::SParticle> arrStore;
        // Reserved once, and clear() keeps the capacity, so the timed loop writes records without
        // allocating.
        arrStore.reserve(g_iBirths);
        for (auto _ : a_State)
        {
            arrStore.clear();
            for (int i = 0; i < g_iBirths; ++i)
                arrStore.push_back(eCParticle_PS::SParticle{});
            benchmark::DoNotOptimize(arrStore.data());
        }
    }
    BENCHMARK(BM_Baseline_AppendZeroedRecords1000);

    constexpr int g_iQuadParticles = 10000;

    // A camera at the origin looking along +z; the emitter's own frame is
    // the world's.
    bCMatrix BenchIdentity()
    {
        bCMatrix matIdentity;
        matIdentity.SetIdentity();
        return matIdentity;
    }

    // An emitter of a_iParticles facing the camera, with 4 x 4 cells blended.
    eCParticle_PS * NewQuadEmitter(TSI32 a_iParticles)
    {
        eCParticle_PS * pEmitter                   = NewFullEmitter(a_iParticles);
        pEmitter->AccessFacingDirection()          = eEFacingDirection_FacingCamera;
        pEmitter->AccessNumUSubdivisions()         = 3;
        pEmitter->AccessNumVSubdivisions()         = 3;
        pEmitter->AccessBlendBetweenSubdivisions() = true;
        // Runs after the store is filled, since it covers only the particles that exist. Frames go
        // through 0.5 to 15.5, particle 18 getting 2.5; the half puts each one midway between two
        // cells, so that blending has two cells to mix.
        for (TSI32 i = 0; i < pEmitter->GetParticleCount(); ++i)
            pEmitter->AccessParticle(i).m_fFrame = static_cast<TSF32>(i % 16) + 0.5f;
        return pEmitter;
    }

    void BM_Particle_UpdateVertices10k(benchmark::State & a_State)
    {
        bCMersenneTwister::SetSeed(5489u);
        eCParticle_PS *                     pEmitter = NewQuadEmitter(g_iQuadParticles);
        // Four vertices to a quad and one quad to a particle; the same particle count is passed to
        // WriteQuads as its limit, so the two have to change together.
        std::vector<eCParticle_PS::SVertex> arrVertices(4 * static_cast<size_t>(g_iQuadParticles));
        bCMatrix const                      matIdentity = BenchIdentity();
        TSI32                               iQuads      = 0;
        for (auto _ : a_State)
        {
            // Nothing ticks the emitter in between, so each pass writes quads from the same
            // particles. The count kept is that of the last pass.
            iQuads = pEmitter->WriteQuads(arrVertices.data(), g_iQuadParticles, matIdentity, matIdentity, 1.0f / 256.0f,
                                          1.0f / 256.0f);
            benchmark::DoNotOptimize(arrVertices.data());
        }
        a_State.counters["quads"] = iQuads;
        pEmitter->ReleaseReference();
    }
    BENCHMARK(BM_Particle_UpdateVertices10k)->Unit(benchmark::kMicrosecond);

    void BM_Baseline_Memcpy10kQuads(benchmark::State & a_State)
    {
        // 192 bytes a quad, or 48 for each of four vertices, make 1,920,000 bytes a pass. The
        // figure is a literal, so a change to SVertex does not reach it.
        std::vector<TSU8> arrSource(static_cast<size_t>(g_iQuadParticles) * 192, 1);
        std::vector<TSU8> arrBuffer(arrSource.size());
        for (auto _ : a_State)
        {
            std::memcpy(arrBuffer.data(), arrSource.data(), arrSource.size());
            benchmark::DoNotOptimize(arrBuffer.data());
        }
    }
    BENCHMARK(BM_Baseline_Memcpy10kQuads)->Unit(benchmark::kMicrosecond);

    // Each sort starts from the same unsorted store (restored untimed).
    void BM_Particle_DepthSort10k(benchmark::State & a_State)
    {
        bCMersenneTwister::SetSeed(5489u);
        eCParticle_PS * pSource = NewQuadEmitter(g_iQuadParticles);
        // Gets no settings of its own: particles and set-up come from pSource through
        // CopyFromMaster, which therefore has to run before the first sort.
        eCParticle_PS * pSorted = static_cast<eCParticle_PS *>(eCParticle_PS::CreateObject());
        bCVector4 const vecPlane(0.3f, 0.2f, 0.9f, 10.0f);
        for (auto _ : a_State)
        {
            // Without the fresh copy, every pass after the first would sort particles that are
            // already in order.
            a_State.PauseTiming();
            pSorted->CopyFromMaster(pSource);
            a_State.ResumeTiming();
            pSorted->DepthSortParticles(vecPlane);
            benchmark::DoNotOptimize(&pSorted->GetParticle(0));
        }
        pSorted->ReleaseReference();
        pSource->ReleaseReference();
    }
    BENCHMARK(BM_Particle_DepthSort10k)->Unit(benchmark::kMicrosecond);

    void BM_Baseline_SortFloatKeys10k(benchmark::State & a_State)
    {
        bCMersenneTwister::SetSeed(5489u);
        std::vector<TSF32> arrSource(static_cast<size_t>(g_iQuadParticles));
        for (TSF32 & fKey : arrSource)
            fKey = bCMersenneTwister::GetInstance().Rand(-100.0f, 100.0f);
        std::vector<TSF32> arrKeys;
        for (auto _ : a_State)
        {
            a_State.PauseTiming();
            arrKeys = arrSource;
            a_State.ResumeTiming();
            // Sorts from the largest key down. The comparison has to stay strict, as std::sort
            // requires; >= would break it on equal keys.
            std::sort(arrKeys.begin(), arrKeys.end(), [](TSF32 a_fA, TSF32 a_fB) { return a_fA > a_fB; });
            benchmark::DoNotOptimize(arrKeys.data());
        }
    }
    BENCHMARK(BM_Baseline_SortFloatKeys10k)->Unit(benchmark::kMicrosecond);

    void BM_Particle_Update100kAndDraw(benchmark::State & a_State)
    {
        bCMersenneTwister::SetSeed(5489u);
        std::vector<eCParticle_PS *> arrEmitters;
        for (int i = 0; i < g_iParticleEmitters; ++i)
        {
            arrEmitters.push_back(NewFullEmitter(g_iParticlesPerEmitter));
            arrEmitters.back()->AccessFacingDirection() = eEFacingDirection_FacingCamera;
        }
        // One buffer of 57,144 vertices, enough for one emitter, is overwritten by each of the
        // seven in turn.
        std::vector<eCParticle_PS::SVertex> arrVertices(4 * static_cast<size_t>(g_iParticlesPerEmitter));
        bCMatrix const                      matIdentity = BenchIdentity();
        for (auto _ : a_State)
            for (eCParticle_PS * pEmitter : arrEmitters)
            {
                // The tick comes first, so that the quads are built from the particles as they
                // stand after it.
                benchmark::DoNotOptimize(pEmitter->TickParticles(0.0001f));
                benchmark::DoNotOptimize(pEmitter->WriteQuads(arrVertices.data(), g_iParticlesPerEmitter, matIdentity,
                                                              matIdentity, 0.0f, 0.0f));
            }
        for (eCParticle_PS * pEmitter : arrEmitters)
            pEmitter->ReleaseReference();
    }
    BENCHMARK(BM_Particle_Update100kAndDraw)->Unit(benchmark::kMillisecond);

    // The flat loop of the tick, then each store's quads copied in.
    void BM_Baseline_FlatLoopAndMemcpy100k(benchmark::State & a_State)
    {
        // The records, tables and loop body repeat those of BM_Baseline_FlatParticleLoop100k, so
        // that the two differ only by the copies; a change to one belongs in the other.
        size_t const uCount = static_cast<size_t>(g_iParticleEmitters * g_iParticlesPerEmitter);
        std::vector<eCParticle_PS::SParticle> arrParticles(uCount);
        for (size_t i = 0; i < arrParticles.size(); ++i)
        {
            arrParticles[i]             = eCParticle_PS::SParticle{};
            arrParticles[i].m_fLifetime = 1000.0f + static_cast<TSF32>(i % 1000);
            arrParticles[i].m_vecVelocity.SetVector(1.0f, 2.0f, 3.0f);
        }
        std::array<TSF32, 4> const    arrTimes  = {0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f};
        std::array<bCVector, 4> const arrVector = {bCVector(1.0f), bCVector(2.0f), bCVector(1.0f), bCVector(2.0f)};
        std::array<bCVector, 4> const arrColour = {bCVector(1.0f, 0.0f, 0.0f), bCVector(0.0f, 0.0f, 1.0f),
                                                   bCVector(1.0f, 0.0f, 0.0f), bCVector(0.0f, 0.0f, 1.0f)};
        std::vector<TSU8>             arrSource(static_cast<size_t>(g_iParticlesPerEmitter) * 192, 1);
        std::vector<TSU8>             arrBuffer(arrSource.size());
        TSF32 const                   fSeconds = 0.0001f;
        for (auto _ : a_State)
        {
            for (eCParticle_PS::SParticle & Particle : arrParticles)
            {
                Particle.m_fAge += fSeconds;
                TSF32 const fRelative          = Particle.m_fAge / Particle.m_fLifetime;
                Particle.m_vecPreviousPosition = Particle.m_vecPosition;
                Particle.m_vecPosition += Particle.m_vecVelocity * fSeconds;
                Particle.m_vecVelocityFactor = FlatLerp4(arrTimes, arrVector, fRelative);
                Particle.m_vecRevolutionRate = FlatLerp4(arrTimes, arrVector, fRelative);
                Particle.m_vecSizeFactor     = FlatLerp4(arrTimes, arrVector, fRelative);
                bCVector const vecColour     = FlatLerp4(arrTimes, arrColour, fRelative);
                Particle.m_Color = bCFloatAlphaColor(vecColour.GetX(), vecColour.GetY(), vecColour.GetZ(), 1.0f);
            }
            // One copy for each emitter, into the same buffer, as the emitters share theirs: 7 *
            // 2,742,912 = 19,200,384 bytes a pass.
            for (int i = 0; i < g_iParticleEmitters; ++i)
            {
                std::memcpy(arrBuffer.data(), arrSource.data(), arrSource.size());
                benchmark::DoNotOptimize(arrBuffer.data());
            }
            benchmark::DoNotOptimize(arrParticles.data());
        }
    }
    BENCHMARK(BM_Baseline_FlatLoopAndMemcpy100k)->Unit(benchmark::kMillisecond);
} // namespace
