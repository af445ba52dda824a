#ifndef TS_RANDOM_H_INCLUDED
#define TS_RANDOM_H_INCLUDED

#include "bedrock/kernel/ts_types.h"

// The two random sources of the system. Both keep one process-wide state and
// take no lock: draw from the main thread only.

// MT19937 with one process-wide state shared by every object. The ranged
// forms multiply in single precision (the unit value is a float before it is
// multiplied), so wide integer ranges are covered only as finely as a float
// resolves them; integer results are kept inside the stated range.
class BEDROCK_EXPORT bCMersenneTwister
{
public:
    // The shared instance; its first call seeds the generator from the
    // millisecond clock. Inline, as the float draws are: an emitter takes a
    // dozen draws a particle, and the calls into the library and the guard
    // of a function's static cost as much as the draws themselves.
    static bCMersenneTwister & GetInstance()
    {
        if (!ms_bInstanceMade) [[unlikely]]
            MakeInstance();
        return ms_Instance;
    }

public:
    // Seeds the shared state from the millisecond clock, as GetInstance does.
    bCMersenneTwister();
    ~bCMersenneTwister() = default;

public:
    // Seeds the shared state (for reproducible runs and tests).
    static void SetSeed(TSU32 a_u32Seed);

public:
    TSU32 RandU32() { return NextU32(); } // uniform over all 32-bit values
    TSU32 RandU31();                      // RandU32 >> 1
    TSF32 RandF() { return NextUnit(); }  // [0, 1]
    TSF32 RandF2();                       // [0, 1): never reaches 1, even where the division would round up to it
    TSF32 RandF3();                       // (0, 1)

    TSI32 Rand(TSI32 a_iMax);   // [0, a_iMax]
    TSU32 Rand(TSU32 a_u32Max); // [0, a_u32Max]; 0 for 0xFFFFFFFF, whose range has no modulus
    TSF32 Rand(TSF32 a_fMax) { return NextUnit() * a_fMax; } // [0, a_fMax]
    TSI32 Rand(TSI32 a_iMin, TSI32 a_iMax);                  // [a_iMin, a_iMax] for a_iMin <= a_iMax
    TSU32 Rand(TSU32 a_u32A, TSU32 a_u32B);                  // [lo, hi] of the two
    TSF32 Rand(TSF32 a_fMin, TSF32 a_fMax) { return a_fMin + (a_fMax - a_fMin) * NextUnit(); } // [a_fMin, a_fMax]

    TSI32 RandCount(TSI32 a_iCount);             // [0, a_iCount - 1], the count taken as unsigned; 0 for 0
    TSU32 RandCount(TSU32 a_u32Count);           // [0, a_u32Count - 1]; 0 for 0
    TSF32 RandCount(TSF32 a_fMax);               // [0, a_fMax)
    TSI32 RandCount(TSI32 a_iMin, TSI32 a_iEnd); // [a_iMin, a_iEnd - 1] for a_iMin < a_iEnd
    TSU32 RandCount(TSU32 a_u32A, TSU32 a_u32B); // [lo, hi - 1] of the two
    TSF32 RandCount(TSF32 a_fMin, TSF32 a_fEnd); // [a_fMin, a_fEnd)

private:
    static constexpr TSU32 ms_u32StateSize = 624;

    // The shared instance is made without seeding (constant-initialised);
    // its first GetInstance seeds it.
    struct STag
    {
    };
    constexpr explicit bCMersenneTwister(STag) {}
    static void MakeInstance();
    void        InitSeed();
    // Regenerates the state's words (seeding with 5489 first if nothing
    // seeded it) and starts the index over.
    static void Refill();

    // The next tempered value.
    static TSU32 NextU32()
    {
        if (ms_u32Index >= ms_u32StateSize) [[unlikely]]
            Refill();
        TSU32 y = ms_arrState[ms_u32Index++];
        y ^= (y >> 11);
        y ^= (y << 7) & 0x9D2C5680u;
        y ^= (y << 15) & 0xEFC60000u;
        y ^= (y >> 18);
        return y;
    }
    // [0, 1]: the quotient by 2^32 - 1 rounded to a float; the product by
    // the double reciprocal rounds to the same float for every one of the
    // 2^32 values (checked over all of them), and costs a multiplication
    // instead of a division.
    static TSF32 NextUnit() { return static_cast<TSF32>(static_cast<TSF64>(NextU32()) * (1.0 / 4294967295.0)); }

    // One state for the whole process, shared by every generator object.
    static bCMersenneTwister ms_Instance;
    static bool              ms_bInstanceMade;
    static TSU32             ms_arrState[ms_u32StateSize];
    static TSU32             ms_u32Index;
};

// A seedable source with its own 48-bit linear congruential generator (the
// noise generators seed it and draw their tables through it) and access to
// the C runtime's rand sequence.
class BEDROCK_EXPORT bCRandom
{
public:
    // The shared instance, seeded from the millisecond clock at first use.
    static bCRandom const & GetRandom();

public:
    bCRandom();
    ~bCRandom() = default;

public:
    // The members are const because the shared instance is handed out const;
    // they change the generator state all the same.
    void  SetSeed(TSI32 a_iSeed) const;
    void  SetTimedSeed() const;
    TSI32 GetSeed() const;

    TSI32 GetValue() const; // the C runtime sequence: 0 to 32767
    TSF64 DRand48() const;  // [0, 1]: divided by 2^48 - 1
    TSF64 DRand48(TSF64 a_dMin, TSF64 a_dMax) const;
    TSF32 FRand48() const;
    TSF32 FRand48(TSF32 a_fMin, TSF32 a_fMax) const;
    TSF32 GetValue(TSF32 a_fMin, TSF32 a_fMax) const; // from the shared Mersenne Twister
    TSI32 GetValue(TSI32 a_iMin, TSI32 a_iMax) const; // [a_iMin, a_iMax], each value equally likely

protected:
    void Invalidate() const;

private:
    mutable TSI32 m_iSeed;
    mutable TSU32 m_u32StateLow;
    mutable TSU16 m_u16StateHigh;
};

// The C runtime's rand/srand sequence of the original platform (32-bit
// Windows constants), so that tables drawn from it stay the same everywhere.
BEDROCK_EXPORT void  g_CRTSRand(TSU32 a_u32Seed);
BEDROCK_EXPORT TSI32 g_CRTRand();

#endif
