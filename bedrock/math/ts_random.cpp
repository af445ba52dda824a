/*
 * Provides two families of random numbers. bCMersenneTwister runs MT19937 on static state shared
 * by all its objects: Refill renews the block of words, and the ranged forms scale or reduce a
 * draw to their interval. bCRandom keeps a 48-bit congruential state of its own for the DRand48
 * family and takes plain GetValue draws from a 15-bit generator held in a file-wide variable. Its
 * ranged GetValue forms draw from the twister instead, so bCRandom::SetSeed does not make them
 * repeatable.
 */
#include "bedrock/math/ts_random.h"

#include <cmath>
#include <time.h>

namespace
{
    enum : TSU32
    {
        EStateSize = 624,
        EShift     = 397,
        EUnseeded  = 625,
        EMatrixA   = 0x9908B0DFu,
        EUpperMask = 0x80000000u,
        ELowerMask = 0x7FFFFFFFu,
    };

    TSU32 s_u32CRTHold = 1;

    // The platform's millisecond clock (monotonic, truncated to 32 bits).
    TSU32 MillisecondTime()
    {
        timespec Now;
        clock_gettime(CLOCK_MONOTONIC, &Now);
        TSU64 const u64Ms = static_cast<TSU64>(Now.tv_sec) * 1000u + static_cast<TSU64>(Now.tv_nsec) / 1000000u;
        // The truncated count wraps after about 49.7 days, and two seeds taken within the same
        // millisecond are equal.
        return static_cast<TSU32>(u64Ms);
    }

    // Each word is derived from the one before, modulo 2^32; adding i keeps a zero seed from
    // giving an all-zero state, since word 1 is then 1. The index is left past the last word,
    // marking the block as used up.
    void SeedState(TSU32 * a_pu32State, TSU32 & a_u32Index, TSU32 a_u32Seed)
    {
        a_pu32State[0] = a_u32Seed;
        for (TSU32 i = 1; i < EStateSize; ++i)
            a_pu32State[i] = 1812433253u * (a_pu32State[i - 1] ^ (a_pu32State[i - 1] >> 30)) + i;
        a_u32Index = EStateSize;
    }

    // The largest float below 1: a [0, 1) draw never reaches 1, so that the
    // ranged integer forms built on it stay inside their ranges.
    TSF32 const s_fBelowOne = std::nextafter(1.0f, 0.0f);

    TSF32 BelowOne(TSF32 a_fValue)
    {
        // A draw of 0xFFFFFFFF divided by 2^32 is below 1 in double precision but rounds to 1.0f
        // in single.
        return a_fValue < 1.0f ? a_fValue : s_fBelowOne;
    }

    TSI64 ClampI64(TSI64 a_iValue, TSI64 a_iLow, TSI64 a_iHigh)
    {
        return a_iValue < a_iLow ? a_iLow : (a_iValue > a_iHigh ? a_iHigh : a_iValue);
    }

    // floor(unit * width) in single precision, as a 64-bit integer.
    TSI64 ScaledFloor(TSF32 a_fUnit, TSF64 a_dWidth)
    {
        TSF32 const fProduct = a_fUnit * static_cast<TSF32>(a_dWidth);
        return g_TruncToI64(std::floor(static_cast<TSF64>(fProduct)));
    }

    inline TSF32 TwisterUnitBelowOne(TSU32 a_u32Draw)
    {
        return BelowOne(static_cast<TSF32>(static_cast<TSF64>(a_u32Draw) / 4294967296.0));
    }
} // namespace

bCMersenneTwister bCMersenneTwister::ms_Instance{STag{}};
bool              bCMersenneTwister::ms_bInstanceMade = false;
TSU32             bCMersenneTwister::ms_arrState[EStateSize];
TSU32             bCMersenneTwister::ms_u32Index = EUnseeded;

void bCMersenneTwister::MakeInstance()
{
    ms_bInstanceMade = true;
    ms_Instance.InitSeed();
}

// The state is static, so constructing an object restarts the sequence for every other user of the
// twister.
bCMersenneTwister::bCMersenneTwister()
{
    InitSeed();
}

void bCMersenneTwister::InitSeed()
{
    SeedState(ms_arrState, ms_u32Index, MillisecondTime());
}

void bCMersenneTwister::SetSeed(TSU32 a_u32Seed)
{
    // The shared instance seeds itself from the clock when it is made: make
    // it first, so that its seeding cannot overwrite this one later.
    GetInstance();
    SeedState(ms_arrState, ms_u32Index, a_u32Seed);
}

void bCMersenneTwister::Refill()
{
    static_assert(ms_u32StateSize == EStateSize, "MT19937's state");
    TSU32 * const pState = ms_arrState;
    // Without any earlier seeding, the generator starts from MT19937's customary default seed.
    if (ms_u32Index == EUnseeded)
        SeedState(pState, ms_u32Index, 5489u);
    static TSU32 const s_arrMag[2] = {0u, EMatrixA};
    TSU32              i           = 0;
    // The block is renewed in place, in ascending order. Words 0 to 226 combine with old words 397
    // positions ahead; from 227 on, that position wraps round to words already renewed in this
    // pass, so the loops must not be reordered.
    for (; i < EStateSize - EShift; ++i)
    {
        TSU32 const y = (pState[i] & EUpperMask) | (pState[i + 1] & ELowerMask);
        pState[i]     = pState[i + EShift] ^ (y >> 1) ^ s_arrMag[y & 1u];
    }
    for (; i < EStateSize - 1; ++i)
    {
        TSU32 const y = (pState[i] & EUpperMask) | (pState[i + 1] & ELowerMask);
        pState[i]     = pState[i + EShift - EStateSize] ^ (y >> 1) ^ s_arrMag[y & 1u];
    }
    TSU32 const y          = (pState[EStateSize - 1] & EUpperMask) | (pState[0] & ELowerMask);
    pState[EStateSize - 1] = pState[EShift - 1] ^ (y >> 1) ^ s_arrMag[y & 1u];
    ms_u32Index            = 0;
}

TSU32 bCMersenneTwister::RandU31()
{
    return NextU32() >> 1;
}

TSF32 bCMersenneTwister::RandF2()
{
    return TwisterUnitBelowOne(NextU32());
}

TSF32 bCMersenneTwister::RandF3()
{
    // The added 0.5 keeps the result above 0 even for a zero draw, which gives about 1.16e-10.
    return BelowOne(static_cast<TSF32>((static_cast<TSF64>(NextU32()) + 0.5) / 4294967296.0));
}

TSI32 bCMersenneTwister::Rand(TSI32 a_iMax)
{
    // The + 1 makes a_iMax reachable and is done in 64 bits, as it would overflow for the largest
    // TSI32. With a_iMax = 9, a unit draw of 0.73 gives floor(7.3) = 7.
    TSI64 const iResult =
        ScaledFloor(TwisterUnitBelowOne(NextU32()), static_cast<TSF64>(static_cast<TSI64>(a_iMax) + 1));
    if (a_iMax >= 0)
        return static_cast<TSI32>(ClampI64(iResult, 0, a_iMax));
    return static_cast<TSI32>(ClampI64(iResult, a_iMax, 0));
}

TSU32 bCMersenneTwister::Rand(TSU32 a_u32Max)
{
    // Here a_u32Max + 1 would wrap to 0 and the modulo below would divide by zero.
    if (a_u32Max == 0xFFFFFFFFu)
        return 0;
    TSU32 const u32Draw = a_u32Max > 0x7FFFFFFEu ? NextU32() : (NextU32() >> 1);
    return u32Draw % (a_u32Max + 1);
}

TSI32 bCMersenneTwister::Rand(TSI32 a_iMin, TSI32 a_iMax)
{
    TSF64 const dWidth   = static_cast<TSF64>(static_cast<TSI64>(a_iMax) - a_iMin + 1);
    TSF32 const fProduct = TwisterUnitBelowOne(NextU32()) * static_cast<TSF32>(dWidth);
    TSI64 const iResult  = a_iMin + g_TruncToI64(fProduct);
    if (a_iMin <= a_iMax)
        return static_cast<TSI32>(ClampI64(iResult, a_iMin, a_iMax));
    return static_cast<TSI32>(iResult);
}

TSU32 bCMersenneTwister::Rand(TSU32 a_u32A, TSU32 a_u32B)
{
    TSU32 const u32Lo    = a_u32A < a_u32B ? a_u32A : a_u32B;
    TSU32 const u32Hi    = a_u32A < a_u32B ? a_u32B : a_u32A;
    TSU32 const u32Width = u32Hi - u32Lo + 1; // modulo 2^32: the full range gives 0
    TSI64 const iResult  = static_cast<TSI64>(u32Lo) + ScaledFloor(TwisterUnitBelowOne(NextU32()), u32Width);
    return static_cast<TSU32>(ClampI64(iResult, u32Lo, u32Hi));
}

TSI32 bCMersenneTwister::RandCount(TSI32 a_iCount)
{
    return static_cast<TSI32>(RandCount(static_cast<TSU32>(a_iCount)));
}

TSU32 bCMersenneTwister::RandCount(TSU32 a_u32Count)
{
    if (a_u32Count == 0)
        return 0;
    return NextU32() % a_u32Count;
}

TSF32 bCMersenneTwister::RandCount(TSF32 a_fMax)
{
    return TwisterUnitBelowOne(NextU32()) * a_fMax;
}

TSI32 bCMersenneTwister::RandCount(TSI32 a_iMin, TSI32 a_iEnd)
{
    // a_iEnd is excluded: for 3 and 6 the width is 3, and a unit draw of 0.9 gives 3 + floor(2.7)
    // = 5.
    TSI64 const iWidth  = static_cast<TSI64>(a_iEnd) - a_iMin;
    TSI64 const iResult = a_iMin + ScaledFloor(TwisterUnitBelowOne(NextU32()), static_cast<TSF64>(iWidth));
    if (a_iMin < a_iEnd)
        return static_cast<TSI32>(ClampI64(iResult, a_iMin, static_cast<TSI64>(a_iEnd) - 1));
    return static_cast<TSI32>(iResult);
}

TSU32 bCMersenneTwister::RandCount(TSU32 a_u32A, TSU32 a_u32B)
{
    TSU32 const u32Lo   = a_u32A < a_u32B ? a_u32A : a_u32B;
    TSU32 const u32Hi   = a_u32A < a_u32B ? a_u32B : a_u32A;
    TSI64 const iResult = static_cast<TSI64>(u32Lo) + ScaledFloor(TwisterUnitBelowOne(NextU32()), u32Hi - u32Lo);
    // With equal bounds u32Hi - 1 would lie below u32Lo and the clamp limits would cross. The draw
    // above has been made by then, so the sequence advances in this case too.
    if (u32Lo == u32Hi)
        return u32Lo;
    return static_cast<TSU32>(ClampI64(iResult, u32Lo, static_cast<TSI64>(u32Hi) - 1));
}

TSF32 bCMersenneTwister::RandCount(TSF32 a_fMin, TSF32 a_fEnd)
{
    return a_fMin + (a_fEnd - a_fMin) * TwisterUnitBelowOne(NextU32());
}

bCRandom const & bCRandom::GetRandom()
{
    static bCRandom const s_Instance;
    return s_Instance;
}

bCRandom::bCRandom()
{
    Invalidate();
}

void bCRandom::Invalidate() const
{
    SetTimedSeed();
}

// Restarts both the object's 48-bit state and the file-wide g_CRTRand state, so other bCRandom
// objects see their plain GetValue sequence restart as well. Seeds 1 and 65537 share their low 16
// bits and give the same DRand48 sequence.
void bCRandom::SetSeed(TSI32 a_iSeed) const
{
    g_CRTSRand(static_cast<TSU32>(a_iSeed));
    m_iSeed = a_iSeed;
    // Only the low 16 bits of the seed reach the state, in its top word.
    m_u16StateHigh = static_cast<TSU16>(static_cast<TSU32>(a_iSeed) & 0xFFFFu);
    m_u32StateLow  = 0x330Eu;
}

void bCRandom::SetTimedSeed() const
{
    SetSeed(static_cast<TSI32>(MillisecondTime()));
}

TSI32 bCRandom::GetSeed() const
{
    return m_iSeed;
}

TSI32 bCRandom::GetValue() const
{
    return g_CRTRand();
}

TSF64 bCRandom::DRand48() const
{
    TSU64 const u64Mask = (static_cast<TSU64>(1) << 48) - 1;
    TSU64       u64X    = (static_cast<TSU64>(m_u16StateHigh) << 32) | m_u32StateLow;
    // Overflow of the 64-bit product does no harm, because only the low 48 bits are kept.
    u64X                = (u64X * 0x5DEECE66Dull + 0xBull) & u64Mask;
    m_u32StateLow       = static_cast<TSU32>(u64X);
    m_u16StateHigh      = static_cast<TSU16>(u64X >> 32);
    // Dividing by 2^48 - 1 makes 1.0 itself a possible result.
    return static_cast<TSF64>(u64X) / static_cast<TSF64>(u64Mask);
}

TSF64 bCRandom::DRand48(TSF64 a_dMin, TSF64 a_dMax) const
{
    return a_dMin + DRand48() * (a_dMax - a_dMin);
}

TSF32 bCRandom::FRand48() const
{
    return static_cast<TSF32>(DRand48());
}

TSF32 bCRandom::FRand48(TSF32 a_fMin, TSF32 a_fMax) const
{
    return a_fMin + FRand48() * (a_fMax - a_fMin);
}

TSF32 bCRandom::GetValue(TSF32 a_fMin, TSF32 a_fMax) const
{
    return bCMersenneTwister::GetInstance().Rand(a_fMin, a_fMax);
}

TSI32 bCRandom::GetValue(TSI32 a_iMin, TSI32 a_iMax) const
{
    // Widening by half a unit at each end gives the end values the same share as the inner ones.
    // For 1 and 3 the draw spans 0.5 to 3.5, and 2.7 becomes floor(3.2) = 3.
    TSF32 const fDraw =
        bCMersenneTwister::GetInstance().Rand(static_cast<TSF32>(a_iMin - 0.5), static_cast<TSF32>(a_iMax + 0.5));
    TSI64 const iNearest = g_TruncToI64(std::floor(static_cast<TSF64>(fDraw) + 0.5));
    // The ends of the widened range round to their outside neighbours
    // (a - 0.5 rounds to a, b + 0.5 to b + 1): keep the result in [a, b].
    TSI64 const iLow  = a_iMin < a_iMax ? a_iMin : a_iMax;
    TSI64 const iHigh = a_iMin < a_iMax ? a_iMax : a_iMin;
    return static_cast<TSI32>(ClampI64(iNearest, iLow, iHigh));
}

void g_CRTSRand(TSU32 a_u32Seed)
{
    s_u32CRTHold = a_u32Seed;
}

TSI32 g_CRTRand()
{
    s_u32CRTHold = s_u32CRTHold * 214013u + 2531011u;
    // The upper bits are returned because the low bits of such a generator repeat after short
    // periods. Seed 1 gives the state 2745024 and the value 41; results span 0 to 32767.
    return static_cast<TSI32>((s_u32CRTHold >> 16) & 0x7FFFu);
}
