/*
 * Times g_InvSqrtApprox against 1 / sqrt in two shapes: filling an array, where the calls are
 * independent of each other, and a chain, where each call waits for the one before. All four loops
 * read the same 4,096 inputs, built once by Inputs. Only BM_InvSqrtApprox checks the results
 * first, so running the chained benchmark alone verifies nothing.
 */
#include "bedrock/math/ts_vector.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>

namespace
{
    // Positive inputs spread over many magnitudes, as lengths and squared
    // lengths are in practice.
    std::vector<float> const & Inputs()
    {
        static std::vector<float> const s_arrInputs = []
        {
            std::vector<float> arrValues(4096);
            TSU32              u32State = 12345u;
            for (float & fValue : arrValues)
            {
                u32State = u32State * 1664525u + 1013904223u;
                // The upper 24 bits choose a factor between 1 and 2, the remainder an exponent
                // from -20 to 19, so no input is zero, negative or denormal. The first state is
                // 87628868: the factor is 1 + 342300 / 16777216, about 1.0204, the exponent 28 -
                // 20 = 8, and the value about 261.2.
                fValue   = std::ldexp(1.0f + static_cast<float>(u32State >> 8) / 16777216.0f,
                                      static_cast<int>(u32State % 40) - 20);
            }
            return arrValues;
        }();
        return s_arrInputs;
    }

    // The estimate written out independently: magic start value, one Newton
    // step, the same rounding order.
    float ReferenceInvSqrt(float a_fValue)
    {
        // Halving the bits halves the exponent, and subtracting negates it. For 4.0 the bits
        // 0x40800000 give 0x3EF759DF, about 0.4831; the step below refines that to about 0.4992,
        // against an exact 0.5.
        float const fGuess = std::bit_cast<float>(0x5F3759DFu - (std::bit_cast<TSU32>(a_fValue) >> 1));
        // The order of the multiplications matters: regrouping them can change the last bit, and
        // the check compares bits.
        return fGuess * 1.5f - a_fValue * 0.5f * fGuess * fGuess * fGuess;
    }

    // The measurement only counts if the results are the expected ones.
    void RequireReferenceResults()
    {
        for (float fValue : Inputs())
        {
            float const fOurs = g_InvSqrtApprox(fValue);
            if (std::bit_cast<TSU32>(fOurs) != std::bit_cast<TSU32>(ReferenceInvSqrt(fValue)))
            {
                std::fprintf(stderr, "g_InvSqrtApprox(%.9g) differs from the reference formula\n", fValue);
                std::abort();
            }
            // A second check against the exact value in double precision, since agreeing with the
            // formula alone says nothing about accuracy.
            double const dExact = 1.0 / std::sqrt(static_cast<double>(fValue));
            if (std::fabs(fOurs - dExact) > 0.0018 * dExact)
            {
                std::fprintf(stderr, "g_InvSqrtApprox(%.9g) is off by more than 0.18%%\n", fValue);
                std::abort();
            }
        }
    }

    void BM_InvSqrtApprox(benchmark::State & a_State)
    {
        RequireReferenceResults();
        std::vector<float> const & arrInputs = Inputs();
        std::vector<float>         arrOutputs(arrInputs.size());
        for (auto _ : a_State)
        {
            for (size_t i = 0; i < arrInputs.size(); ++i)
                arrOutputs[i] = g_InvSqrtApprox(arrInputs[i]);
            // Exposing the pointer and then clobbering memory makes the compiler treat the outputs
            // as read; otherwise it could drop the stores.
            benchmark::DoNotOptimize(arrOutputs.data());
            benchmark::ClobberMemory();
        }
        a_State.SetItemsProcessed(static_cast<int64_t>(a_State.iterations()) * static_cast<int64_t>(arrInputs.size()));
    }
    BENCHMARK(BM_InvSqrtApprox);

    void BM_Baseline_InvSqrtDivide(benchmark::State & a_State)
    {
        std::vector<float> const & arrInputs = Inputs();
        std::vector<float>         arrOutputs(arrInputs.size());
        for (auto _ : a_State)
        {
            for (size_t i = 0; i < arrInputs.size(); ++i)
                arrOutputs[i] = 1.0f / std::sqrt(arrInputs[i]);
            benchmark::DoNotOptimize(arrOutputs.data());
            benchmark::ClobberMemory();
        }
        a_State.SetItemsProcessed(static_cast<int64_t>(a_State.iterations()) * static_cast<int64_t>(arrInputs.size()));
    }
    BENCHMARK(BM_Baseline_InvSqrtDivide);

    // One value at a time through a dependency chain: the latency a caller
    // normalising a single vector sees.
    void BM_InvSqrtApprox_Chain(benchmark::State & a_State)
    {
        std::vector<float> const & arrInputs = Inputs();
        for (auto _ : a_State)
        {
            float fCarry = 0.0f;
            // The carry is at most about 1024, so the added term stays near 1e-27, far too small
            // to change even the smallest input of 2^-20. The sum equals fValue, yet the processor
            // still has to wait for the previous result.
            for (float fValue : arrInputs)
                fCarry = g_InvSqrtApprox(fValue + fCarry * 1e-30f);
            benchmark::DoNotOptimize(fCarry);
        }
        a_State.SetItemsProcessed(static_cast<int64_t>(a_State.iterations()) * static_cast<int64_t>(arrInputs.size()));
    }
    BENCHMARK(BM_InvSqrtApprox_Chain);

    void BM_Baseline_InvSqrtDivide_Chain(benchmark::State & a_State)
    {
        std::vector<float> const & arrInputs = Inputs();
        for (auto _ : a_State)
        {
            float fCarry = 0.0f;
            for (float fValue : arrInputs)
                fCarry = 1.0f / std::sqrt(fValue + fCarry * 1e-30f);
            benchmark::DoNotOptimize(fCarry);
        }
        a_State.SetItemsProcessed(static_cast<int64_t>(a_State.iterations()) * static_cast<int64_t>(arrInputs.size()));
    }
    BENCHMARK(BM_Baseline_InvSqrtDivide_Chain);
} // namespace
