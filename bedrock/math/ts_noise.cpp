/*
 * Computes lattice noise: a coordinate is split into a wrapped integer cell and a fraction, the
 * cell picks table entries, and the fraction blends or weights them. The fractal sums of the base
 * class call the virtual GetNoise once per octave, so they follow the generator and the algorithm
 * selected at that moment. The three generators are function-local statics whose constructors
 * build their tables with seed 1. Reseeding rewrites those tables in place from one shared random
 * generator, so it must not overlap with sampling, and the order of the draws decides which tables
 * a seed produces.
 */
#include "bedrock/math/ts_noise.h"

#include <cmath>
#include <ctime>

#include "bedrock/math/ts_random.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/math/ts_vector2.h"

namespace
{
    // The lattice cell of a coordinate: ⌊v⌋ (or v truncated toward zero)
    // modulo the table size, with the fraction v − cell. Goes through 64-bit
    // integers, so coordinates beyond the 32-bit range are fine; from 2^62 on
    // a float is a multiple of 2^39, which every table size divides. NaN and
    // the infinities take cell 0 (their fraction is NaN).
    TSI32 LatticeCell(TSF32 a_fValue, TSI32 a_iMask, TSBool a_bTruncate, TSF32 & a_fFraction)
    {
        // The common case without library calls: below 2^31 the truncated
        // value fits a 32-bit integer and converts back to float exactly.
        if (std::fabs(a_fValue) < 2147483520.0f)
        {
            // The bound above is the largest float below 2^31, so this cast cannot overflow, and
            // neither can the decrement that follows. NaN fails the comparison and takes the
            // slower path.
            TSI32 iWhole = static_cast<TSI32>(a_fValue);
            // The cast rounds toward zero, so a negative non-integer needs one step down to become
            // its floor: −1.25 gives −1, then −2 with fraction 0.75, and −2 & 255 is cell 254. In
            // truncating mode it stays at −1 with fraction −0.25.
            if (!a_bTruncate && a_fValue < static_cast<TSF32>(iWhole))
                --iWhole;
            a_fFraction = a_fValue - static_cast<TSF32>(iWhole);
            // Masking equals a modulo only because the mask is a power of two minus one; it also
            // turns negative whole numbers into a non-negative table index.
            return iWhole & a_iMask;
        }
        TSF32 const fWhole = a_bTruncate ? std::trunc(a_fValue) : std::floor(a_fValue);
        a_fFraction        = a_fValue - fWhole;
        // Written as a negated "less than" so that NaN, for which the comparison is false, leaves
        // here too and never reaches the integer cast.
        if (!(std::fabs(fWhole) < 4611686018427387904.0f))
            return 0;
        return static_cast<TSI32>(static_cast<TSI64>(fWhole) & a_iMask);
    }

    // The weight is not clamped: outside [0, 1] the line is continued past its ends, which the
    // Ebert lattice relies on for negative fractions.
    TSF32 Lerp(TSF32 a_fT, TSF32 a_fA, TSF32 a_fB)
    {
        return a_fA + a_fT * (a_fB - a_fA);
    }

    // Eases the weight so that its slope is 0 at 0 and at 1, which hides the seams between cells.
    // 0.25 becomes 0.0625 · 2.5 = 0.15625, and 0.5 stays 0.5.
    TSF32 SCurve(TSF32 a_fT)
    {
        return a_fT * a_fT * (3.0f - 2.0f * a_fT);
    }

    // Restarts the generator that the whole program shares, so anything else drawing from it
    // continues from the new seed as well.
    void SeedRandom(TSI32 a_iSeed)
    {
        if (a_iSeed > 0)
            bCRandom::GetRandom().SetSeed(a_iSeed);
        else
            bCRandom::GetRandom().SetTimedSeed();
    }

    // Milliseconds of the monotonic clock, cut to their low 32 bits. Once the count passes 2^31
    // (about 24.8 days) the result turns negative for as long again, and SeedRandom then takes its
    // timed branch instead of using the number.
    TSI32 MillisecondTime()
    {
        timespec Now;
        clock_gettime(CLOCK_MONOTONIC, &Now);
        TSU64 const u64Ms = static_cast<TSU64>(Now.tv_sec) * 1000u + static_cast<TSU64>(Now.tv_nsec) / 1000000u;
        return static_cast<TSI32>(static_cast<TSU32>(u64Ms));
    }

    // The octave range of a fractal sum, kept where 2^i and 1/2^i are
    // finite, normal floats.
    void OctaveRange(TSI32 a_iCount, TSI32 a_iStart, TSI32 & a_iFirst, TSI32 & a_iEnd)
    {
        // Worked in 64 bits because count − start can leave the 32-bit range. The start counts
        // twice, as first octave and as a reduction of the end: count 4 with start 1 runs octaves
        // 1 and 2, while start −1 runs −1 to 4.
        TSI64 iFirst = a_iStart;
        TSI64 iEnd   = static_cast<TSI64>(a_iCount) - a_iStart;
        if (iFirst < -126)
            iFirst = -126;
        if (iEnd > 128)
            iEnd = 128;
        a_iFirst = static_cast<TSI32>(iFirst);
        // An end below the first octave is raised to it, which gives an empty loop and also keeps
        // a far negative 64-bit end from being narrowed.
        a_iEnd   = static_cast<TSI32>(iEnd < iFirst ? iFirst : iEnd);
    }

    // Shared loop of the one-, two- and three-dimensional sums; the sampler receives the frequency
    // and scales its own coordinates. With count 3, start 0 and frequency weighting the result is
    // n(x) + n(2x)/2 + n(4x)/4. The sum is not divided by the total weight, so its range grows
    // with the number of octaves.
    template <typename SAMPLE>
    TSF32 FractalSum(TSI32 a_iCount, TSI32 a_iStart, bENoiseTurbulence a_eTurbulence, bENoiseAmplitude a_eAmplitude,
                     TSF32 a_fPersistence, SAMPLE const & a_Sample)
    {
        TSI32 iFirst, iEnd;
        OctaveRange(a_iCount, a_iStart, iFirst, iEnd);
        TSF32 fSum = 0.0f;
        for (TSI32 i = iFirst; i < iEnd; ++i)
        {
            TSF32 const fFrequency = std::ldexp(1.0f, i);
            TSF32 const fWeight    = a_eAmplitude != bENoiseAmplitude_Persistence
                                         ? 1.0f / fFrequency
                                         : static_cast<TSF32>(std::pow(a_fPersistence, static_cast<TSF32>(i)));
            TSF32       fTerm      = fWeight * a_Sample(fFrequency);
            // The absolute value is taken after weighting, so a negative persistence, whose odd
            // powers are negative, still adds non-negative terms.
            if (a_eTurbulence == bETurbulence_FractalAbsSum)
                fTerm = std::fabs(fTerm);
            fSum += fTerm;
        }
        return fSum;
    }
} // namespace

// The interface

bCNoise::~bCNoise() = default;

TSF32 bCNoise::GetNoise(bCVector2 const & a_vecPoint) const
{
    return GetNoise(a_vecPoint.GetX(), a_vecPoint.GetY());
}

TSF32 bCNoise::GetNoise(bCVector const & a_vecPoint) const
{
    return GetNoise(a_vecPoint.GetX(), a_vecPoint.GetY(), a_vecPoint.GetZ());
}

// Goes through the virtual SetSeed, so the concrete generator rebuilds its own tables; a selected
// algorithm stays selected.
void bCNoise::SetTimedSeed()
{
    SetSeed(MillisecondTime());
}

// The sampler calls the virtual GetNoise with as many coordinates as were passed in, so each
// overload sums the noise of its own dimension. This matters for the classic Perlin noise, whose
// shorter forms are separate functions rather than slices of the 3D one.
TSF32 bCNoise::GetTurbulence(TSF32 a_fX, TSI32 a_iCount, TSI32 a_iStart, bENoiseTurbulence a_eTurbulence,
                             bENoiseAmplitude a_eAmplitude, TSF32 a_fPersistence) const
{
    return FractalSum(a_iCount, a_iStart, a_eTurbulence, a_eAmplitude, a_fPersistence,
                      [&](TSF32 a_fFrequency) { return GetNoise(a_fX * a_fFrequency); });
}

TSF32 bCNoise::GetTurbulence(TSF32 a_fX, TSF32 a_fY, TSI32 a_iCount, TSI32 a_iStart, bENoiseTurbulence a_eTurbulence,
                             bENoiseAmplitude a_eAmplitude, TSF32 a_fPersistence) const
{
    return FractalSum(a_iCount, a_iStart, a_eTurbulence, a_eAmplitude, a_fPersistence,
                      [&](TSF32 a_fFrequency) { return GetNoise(a_fX * a_fFrequency, a_fY * a_fFrequency); });
}

TSF32 bCNoise::GetTurbulence(TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ, TSI32 a_iCount, TSI32 a_iStart,
                             bENoiseTurbulence a_eTurbulence, bENoiseAmplitude a_eAmplitude, TSF32 a_fPersistence) const
{
    return FractalSum(a_iCount, a_iStart, a_eTurbulence, a_eAmplitude, a_fPersistence,
                      [&](TSF32 a_fFrequency)
                      { return GetNoise(a_fX * a_fFrequency, a_fY * a_fFrequency, a_fZ * a_fFrequency); });
}

TSF32 bCNoise::GetTurbulence(bCVector2 const & a_vecPoint, TSI32 a_iCount, TSI32 a_iStart,
                             bENoiseTurbulence a_eTurbulence, bENoiseAmplitude a_eAmplitude, TSF32 a_fPersistence) const
{
    return GetTurbulence(a_vecPoint.GetX(), a_vecPoint.GetY(), a_iCount, a_iStart, a_eTurbulence, a_eAmplitude,
                         a_fPersistence);
}

TSF32 bCNoise::GetTurbulence(bCVector const & a_vecPoint, TSI32 a_iCount, TSI32 a_iStart,
                             bENoiseTurbulence a_eTurbulence, bENoiseAmplitude a_eAmplitude, TSF32 a_fPersistence) const
{
    return GetTurbulence(a_vecPoint.GetX(), a_vecPoint.GetY(), a_vecPoint.GetZ(), a_iCount, a_iStart, a_eTurbulence,
                         a_eAmplitude, a_fPersistence);
}

// The first call runs the constructor, which reseeds the shared random generator with 1; a random
// sequence in progress elsewhere is restarted by it. Later calls return the same object, so an
// algorithm or seed set by one caller applies to everyone.
bCPerlinNoise & bCNoise::GetPerlinNoise()
{
    static bCPerlinNoise s_Instance;
    return s_Instance;
}

bCEbertNoise & bCNoise::GetEbertNoise()
{
    static bCEbertNoise s_Instance;
    return s_Instance;
}

bCPeacheyNoise & bCNoise::GetPeacheyNoise()
{
    static bCPeacheyNoise s_Instance;
    return s_Instance;
}

// Perlin

// clang-format off
TSI32 const bCPerlinNoise::ms_piPermutations[512] = {
    151, 160, 137, 91, 90, 15, 131, 13, 201, 95, 96, 53, 194, 233, 7, 225, 140, 36, 103, 30, 69, 142, 8, 99, 37, 240,
    21, 10, 23, 190, 6, 148, 247, 120, 234, 75, 0, 26, 197, 62, 94, 252, 219, 203, 117, 35, 11, 32, 57, 177, 33, 88,
    237, 149, 56, 87, 174, 20, 125, 136, 171, 168, 68, 175, 74, 165, 71, 134, 139, 48, 27, 166, 77, 146, 158, 231, 83,
    111, 229, 122, 60, 211, 133, 230, 220, 105, 92, 41, 55, 46, 245, 40, 244, 102, 143, 54, 65, 25, 63, 161, 1, 216,
    80, 73, 209, 76, 132, 187, 208, 89, 18, 169, 200, 196, 135, 130, 116, 188, 159, 86, 164, 100, 109, 198, 173, 186,
    3, 64, 52, 217, 226, 250, 124, 123, 5, 202, 38, 147, 118, 126, 255, 82, 85, 212, 207, 206, 59, 227, 47, 16, 58, 17,
    182, 189, 28, 42, 223, 183, 170, 213, 119, 248, 152, 2, 44, 154, 163, 70, 221, 153, 101, 155, 167, 43, 172, 9, 129,
    22, 39, 253, 19, 98, 108, 110, 79, 113, 224, 232, 178, 185, 112, 104, 218, 246, 97, 228, 251, 34, 242, 193, 238,
    210, 144, 12, 191, 179, 162, 241, 81, 51, 145, 235, 249, 14, 239, 107, 49, 192, 214, 31, 181, 199, 106, 157, 184,
    84, 204, 176, 115, 121, 50, 45, 127, 4, 150, 254, 138, 236, 205, 93, 222, 114, 67, 29, 24, 72, 243, 141, 128, 195,
    78, 66, 215, 61, 156, 180,
    151, 160, 137, 91, 90, 15, 131, 13, 201, 95, 96, 53, 194, 233, 7, 225, 140, 36, 103, 30, 69, 142, 8, 99, 37, 240,
    21, 10, 23, 190, 6, 148, 247, 120, 234, 75, 0, 26, 197, 62, 94, 252, 219, 203, 117, 35, 11, 32, 57, 177, 33, 88,
    237, 149, 56, 87, 174, 20, 125, 136, 171, 168, 68, 175, 74, 165, 71, 134, 139, 48, 27, 166, 77, 146, 158, 231, 83,
    111, 229, 122, 60, 211, 133, 230, 220, 105, 92, 41, 55, 46, 245, 40, 244, 102, 143, 54, 65, 25, 63, 161, 1, 216,
    80, 73, 209, 76, 132, 187, 208, 89, 18, 169, 200, 196, 135, 130, 116, 188, 159, 86, 164, 100, 109, 198, 173, 186,
    3, 64, 52, 217, 226, 250, 124, 123, 5, 202, 38, 147, 118, 126, 255, 82, 85, 212, 207, 206, 59, 227, 47, 16, 58, 17,
    182, 189, 28, 42, 223, 183, 170, 213, 119, 248, 152, 2, 44, 154, 163, 70, 221, 153, 101, 155, 167, 43, 172, 9, 129,
    22, 39, 253, 19, 98, 108, 110, 79, 113, 224, 232, 178, 185, 112, 104, 218, 246, 97, 228, 251, 34, 242, 193, 238,
    210, 144, 12, 191, 179, 162, 241, 81, 51, 145, 235, 249, 14, 239, 107, 49, 192, 214, 31, 181, 199, 106, 157, 184,
    84, 204, 176, 115, 121, 50, 45, 127, 4, 150, 254, 138, 236, 205, 93, 222, 114, 67, 29, 24, 72, 243, 141, 128, 195,
    78, 66, 215, 61, 156, 180};
// clang-format on

bCPerlinNoise::bCPerlinNoise()
{
    Invalidate();
}

// Back to the defaults. The algorithm is set here and not in Initialize, so that SetSeed can
// rebuild the tables without changing the caller's choice.
void bCPerlinNoise::Invalidate()
{
    Initialize(1);
    m_eAlgorithm = bEAlgorithm_Improved;
}

// Fills the tables of the classic noise: random gradients for 256 entries, a shuffled permutation,
// then the overlap at the end. The draws are taken in a fixed order (1D, 2D, 3D gradient per
// entry, then the shuffle); reordering them gives different noise for the same seed.
void bCPerlinNoise::Initialize(TSI32 a_iSeed)
{
    SeedRandom(a_iSeed);
    bCRandom const & Random = bCRandom::GetRandom();
    // For a non-negative random value this yields multiples of 1/256, from −1 (remainder 0) to
    // 255/256 (remainder 511).
    auto             Draw   = [&Random]() { return static_cast<TSF32>((Random.GetValue() % 512) - 256) / 256.0f; };
    TSI32            i;
    for (i = 0; i < 256; ++i)
    {
        m_arrPermutation[i] = i;
        m_arrGradient1[i]   = Draw();
        for (TSI32 j = 0; j < 2; ++j)
            m_arrGradient2[i][j] = Draw();
        TSF32 const fLength2 =
            std::sqrt(m_arrGradient2[i][0] * m_arrGradient2[i][0] + m_arrGradient2[i][1] * m_arrGradient2[i][1]);
        // Draws that are all 0 have no direction; skipping the division keeps them a zero
        // gradient, where dividing would store NaN.
        if (fLength2 != 0.0f)
            for (TSI32 j = 0; j < 2; ++j)
                m_arrGradient2[i][j] = m_arrGradient2[i][j] / fLength2;
        for (TSI32 j = 0; j < 3; ++j)
            m_arrGradient3[i][j] = Draw();
        TSF32 const fLength3 =
            std::sqrt(m_arrGradient3[i][0] * m_arrGradient3[i][0] + m_arrGradient3[i][1] * m_arrGradient3[i][1] +
                      m_arrGradient3[i][2] * m_arrGradient3[i][2]);
        if (fLength3 != 0.0f)
            for (TSI32 j = 0; j < 3; ++j)
                m_arrGradient3[i][j] = m_arrGradient3[i][j] / fLength3;
    }
    // Starts with i at 256 from the loop above and so visits 255 down to 1. Only swaps are made,
    // so the table still holds each of 0 to 255 exactly once.
    while (--i)
    {
        TSI32 const iOther       = Random.GetValue() % 256;
        TSI32 const iKept        = m_arrPermutation[i];
        m_arrPermutation[i]      = m_arrPermutation[iOther];
        m_arrPermutation[iOther] = iKept;
    }
    // Repeats the tables behind themselves so that a permutation value plus a cell, at most 255 +
    // 255 = 510, can index them without wrapping. The loop must run upward: its last two steps
    // read entries 256 and 257, which its first two have just written.
    for (i = 0; i < 256 + 2; ++i)
    {
        m_arrPermutation[256 + i] = m_arrPermutation[i];
        m_arrGradient1[256 + i]   = m_arrGradient1[i];
        for (TSI32 j = 0; j < 2; ++j)
            m_arrGradient2[256 + i][j] = m_arrGradient2[i][j];
        for (TSI32 j = 0; j < 3; ++j)
            m_arrGradient3[256 + i][j] = m_arrGradient3[i][j];
    }
}

// Only the classic branch reads the seeded tables. The improved one uses the constant permutation,
// so with the default algorithm SetSeed does not change the result.
TSF32 bCPerlinNoise::GetNoise(TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ) const
{
    switch (m_eAlgorithm)
    {
    case bEAlgorithm_Classic:
        return Noise(a_fX, a_fY, a_fZ);
    case bEAlgorithm_Improved:
        return ImprovedNoise(a_fX, a_fY, a_fZ);
    }
    return 0.0f;
}

TSF32 bCPerlinNoise::GetNoise(TSF32 a_fX, TSF32 a_fY) const
{
    switch (m_eAlgorithm)
    {
    case bEAlgorithm_Classic:
        return Noise(a_fX, a_fY);
    case bEAlgorithm_Improved:
        return ImprovedNoise(a_fX, a_fY);
    }
    return 0.0f;
}

TSF32 bCPerlinNoise::GetNoise(TSF32 a_fX) const
{
    switch (m_eAlgorithm)
    {
    case bEAlgorithm_Classic:
        return Noise(a_fX);
    case bEAlgorithm_Improved:
        return ImprovedNoise(a_fX);
    }
    return 0.0f;
}

namespace
{
    // One axis of the classic noise: the two lattice cells around the
    // coordinate (offset by 4096) and the offsets from them.
    struct ClassicAxis
    {
        TSI32 b0, b1;
        TSF32 r0, r1;
        explicit ClassicAxis(TSF32 a_fValue)
        {
            // 4096 is 16 · 256, so the offset leaves the wrapped cell alone apart from rounding.
            // It does coarsen the fraction: sums between 4096 and 8192 are spaced 1/2048 apart, so
            // dropping the offset would change the noise slightly.
            b0 = LatticeCell(a_fValue + 4096.0f, 255, TSFalse, r0);
            // The upper neighbour wraps from 255 to 0, which makes the noise repeat every 256
            // units. r1 is the offset from that neighbour and therefore not positive.
            b1 = (b0 + 1) & 255;
            r1 = r0 - 1.0f;
        }
    };
} // namespace

// Each end contributes its gradient times the distance from it. At integers r0 and its weight are
// 0, so the noise is 0 there; halfway between gradients g0 and g1 it is 0.25 · (g0 − g1).
TSF32 bCPerlinNoise::Noise(TSF32 a_fX) const
{
    ClassicAxis const X(a_fX);
    TSF32 const       fU = X.r0 * m_arrGradient1[m_arrPermutation[X.b0]];
    TSF32 const       fV = X.r1 * m_arrGradient1[m_arrPermutation[X.b1]];
    return Lerp(SCurve(X.r0), fU, fV);
}

// Hashes a corner by looking up x, adding y and looking up again; in b00 to b11 the first digit is
// the x side and the second the y side. The sums reach 510, which the repeated part of the table
// covers.
TSF32 bCPerlinNoise::Noise(TSF32 a_fX, TSF32 a_fY) const
{
    ClassicAxis const X(a_fX), Y(a_fY);
    TSI32 const       i   = m_arrPermutation[X.b0];
    TSI32 const       j   = m_arrPermutation[X.b1];
    TSI32 const       b00 = m_arrPermutation[i + Y.b0];
    TSI32 const       b10 = m_arrPermutation[j + Y.b0];
    TSI32 const       b01 = m_arrPermutation[i + Y.b1];
    TSI32 const       b11 = m_arrPermutation[j + Y.b1];
    TSF32 const       fSX = SCurve(X.r0);
    TSF32 const       fSY = SCurve(Y.r0);
    auto              At  = [this](TSI32 a_iIndex, TSF32 a_fRX, TSF32 a_fRY)
    { return a_fRX * m_arrGradient2[a_iIndex][0] + a_fRY * m_arrGradient2[a_iIndex][1]; };
    TSF32 const fA = Lerp(fSX, At(b00, X.r0, Y.r0), At(b10, X.r1, Y.r0));
    TSF32 const fB = Lerp(fSX, At(b01, X.r0, Y.r1), At(b11, X.r1, Y.r1));
    return Lerp(fSY, fA, fB);
}

// Extends the two-dimensional hash by adding the z cell and indexing the gradients directly,
// without a third permutation lookup. That index also reaches 510, which is why the gradient table
// is repeated as well.
TSF32 bCPerlinNoise::Noise(TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ) const
{
    ClassicAxis const X(a_fX), Y(a_fY), Z(a_fZ);
    TSI32 const       i   = m_arrPermutation[X.b0];
    TSI32 const       j   = m_arrPermutation[X.b1];
    TSI32 const       b00 = m_arrPermutation[i + Y.b0];
    TSI32 const       b10 = m_arrPermutation[j + Y.b0];
    TSI32 const       b01 = m_arrPermutation[i + Y.b1];
    TSI32 const       b11 = m_arrPermutation[j + Y.b1];
    TSF32 const       fT  = SCurve(X.r0);
    TSF32 const       fSY = SCurve(Y.r0);
    TSF32 const       fSZ = SCurve(Z.r0);
    auto              At  = [this](TSI32 a_iIndex, TSF32 a_fRX, TSF32 a_fRY, TSF32 a_fRZ)
    {
        TSF32 const * pQ = m_arrGradient3[a_iIndex];
        return a_fRX * pQ[0] + a_fRY * pQ[1] + a_fRZ * pQ[2];
    };
    TSF32       fA = Lerp(fT, At(b00 + Z.b0, X.r0, Y.r0, Z.r0), At(b10 + Z.b0, X.r1, Y.r0, Z.r0));
    TSF32       fB = Lerp(fT, At(b01 + Z.b0, X.r0, Y.r1, Z.r0), At(b11 + Z.b0, X.r1, Y.r1, Z.r0));
    TSF32 const fC = Lerp(fSY, fA, fB);
    // fA and fB are reused for the upper z plane, so fC has to be finished before this point.
    fA             = Lerp(fT, At(b00 + Z.b1, X.r0, Y.r0, Z.r1), At(b10 + Z.b1, X.r1, Y.r0, Z.r1));
    fB             = Lerp(fT, At(b01 + Z.b1, X.r0, Y.r1, Z.r1), At(b11 + Z.b1, X.r1, Y.r1, Z.r1));
    TSF32 const fD = Lerp(fSY, fA, fB);
    return Lerp(fSZ, fC, fD);
}

namespace
{
    // The curve 6t⁵ − 15t⁴ + 10t³. Its first and second derivatives are 0 at both ends, so
    // curvature is continuous across cells, which SCurve does not give. 0.25 becomes about 0.1035.
    TSF32 Fade(TSF32 a_fT)
    {
        return a_fT * a_fT * a_fT * (a_fT * (a_fT * 6.0f - 15.0f) + 10.0f);
    }

    // Dot product of the offset with one of twelve edge directions, formed by sign changes alone.
    // Bits 0 and 1 choose the signs, the rest the two axes: hash 6 gives x − z. Sixteen codes
    // share twelve directions, so 12 to 15 repeat 0, 1, 10 and 11.
    TSF32 Gradient(TSI32 a_iHash, TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ)
    {
        TSI32 const iH = a_iHash & 15;
        TSF32 const fU = (iH < 8 || iH == 12 || iH == 13) ? a_fX : a_fY;
        TSF32 const fV = (iH < 4 || iH == 12 || iH == 13) ? a_fY : a_fZ;
        return ((iH & 1) ? -fU : fU) + ((iH & 2) ? -fV : fV);
    }
} // namespace

TSF32 bCPerlinNoise::ImprovedNoise(TSF32 a_fX) const
{
    return ImprovedNoise(a_fX, 0.0f, 0.0f);
}

TSF32 bCPerlinNoise::ImprovedNoise(TSF32 a_fX, TSF32 a_fY) const
{
    return ImprovedNoise(a_fX, a_fY, 0.0f);
}

// Hashes the eight corners of the cell and blends their gradients along x, then y, then z. h2 and
// h3 belong to the lower x side at y and y + 1, h5 and h6 to the upper x side. The highest index
// is 255 + 255 + 1 = 511, the last entry of the doubled permutation, so no further wrapping is
// needed.
TSF32 bCPerlinNoise::ImprovedNoise(TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ) const
{
    TSF32               fX, fY, fZ;
    TSI32 const         iX = LatticeCell(a_fX, 255, TSFalse, fX);
    TSI32 const         iY = LatticeCell(a_fY, 255, TSFalse, fY);
    TSI32 const         iZ = LatticeCell(a_fZ, 255, TSFalse, fZ);
    TSF32 const         fU = Fade(fX);
    TSF32 const         fV = Fade(fY);
    TSF32 const         fW = Fade(fZ);
    TSI32 const * const p  = ms_piPermutations;
    TSI32 const         h1 = p[iX] + iY;
    TSI32 const         h2 = p[h1] + iZ;
    TSI32 const         h3 = p[h1 + 1] + iZ;
    TSI32 const         h4 = p[iX + 1] + iY;
    TSI32 const         h5 = p[h4] + iZ;
    TSI32 const         h6 = p[h4 + 1] + iZ;
    return Lerp(fW,
                Lerp(fV, Lerp(fU, Gradient(p[h2], fX, fY, fZ), Gradient(p[h5], fX - 1.0f, fY, fZ)),
                     Lerp(fU, Gradient(p[h3], fX, fY - 1.0f, fZ), Gradient(p[h6], fX - 1.0f, fY - 1.0f, fZ))),
                Lerp(fV,
                     Lerp(fU, Gradient(p[h2 + 1], fX, fY, fZ - 1.0f), Gradient(p[h5 + 1], fX - 1.0f, fY, fZ - 1.0f)),
                     Lerp(fU, Gradient(p[h3 + 1], fX, fY - 1.0f, fZ - 1.0f),
                          Gradient(p[h6 + 1], fX - 1.0f, fY - 1.0f, fZ - 1.0f))));
}

// Ebert

bCEbertNoise::bCEbertNoise()
{
    Invalidate();
}

// A positive seed is used on purpose here: zero or a negative one would make the default lattice
// depend on the clock.
void bCEbertNoise::Invalidate()
{
    Initialize(1);
}

// Initialize: ts_noise_ebertlattice.cpp.

TSF32 bCEbertNoise::GetNoise(TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ) const
{
    // Blends the eight lattice values around the point. Cells lie in 0 to 63, so the + 1
    // neighbours stay within the 65 planes. Truncation gives −0.25 the cell 0 and the fraction
    // −0.25; between values 0.2 and 0.6 the blend then yields 0.1, outside the two.
    TSF32       fX, fY, fZ;
    TSI32 const i = LatticeCell(a_fX, 63, TSTrue, fX);
    TSI32 const j = LatticeCell(a_fY, 63, TSTrue, fY);
    TSI32 const k = LatticeCell(a_fZ, 63, TSTrue, fZ);
    auto        L = [this](TSI32 a_iX, TSI32 a_iY, TSI32 a_iZ) { return m_arrLattice[a_iX][a_iY][a_iZ]; };
    // Along y, then x, then z.
    TSF32 const fX0Z0 = Lerp(fY, L(i, j, k), L(i, j + 1, k));
    TSF32 const fX1Z0 = Lerp(fY, L(i + 1, j, k), L(i + 1, j + 1, k));
    TSF32 const fX0Z1 = Lerp(fY, L(i, j, k + 1), L(i, j + 1, k + 1));
    TSF32 const fX1Z1 = Lerp(fY, L(i + 1, j, k + 1), L(i + 1, j + 1, k + 1));
    TSF32 const fZ0   = Lerp(fX, fX0Z0, fX1Z0);
    TSF32 const fZ1   = Lerp(fX, fX0Z1, fX1Z1);
    return Lerp(fZ, fZ0, fZ1);
}

TSF32 bCEbertNoise::GetNoise(TSF32 a_fX, TSF32 a_fY) const
{
    return GetNoise(a_fX, a_fY, 0.0f);
}

TSF32 bCEbertNoise::GetNoise(TSF32 a_fX) const
{
    return GetNoise(a_fX, 0.0f, 0.0f);
}

// Peachey

// clang-format off
TSU8 const bCPeacheyNoise::ms_pu8Permutations[256] = {
    225, 155, 210, 108, 175, 199, 221, 144, 203, 116,  70, 213,  69, 158,  33, 252,
      5,  82, 173, 133, 222, 139, 174,  27,   9,  71,  90, 246,  75, 130,  91, 191,
    169, 138,   2, 151, 194, 235,  81,   7,  25, 113, 228, 159, 205, 253, 134, 142,
    248,  65, 224, 217,  22, 121, 229,  63,  89, 103,  96, 104, 156,  17, 201, 129,
     36,   8, 165, 110, 237, 117, 231,  56, 132, 211, 152,  20, 181, 111, 239, 218,
    170, 163,  51, 172, 157,  47,  80, 212, 176, 250,  87,  49,  99, 242, 136, 189,
    162, 115,  44,  43, 124,  94, 150,  16, 141, 247,  32,  10, 198, 223, 255,  72,
     53, 131,  84,  57, 220, 197,  58,  50, 208,  11, 241,  28,   3, 192,  62, 202,
     18, 215, 153,  24,  76,  41,  15, 179,  39,  46,  55,   6, 128, 167,  23, 188,
    106,  34, 187, 140, 164,  73, 112, 182, 244, 195, 227,  13,  35,  77, 196, 185,
     26, 200, 226, 119,  31, 123, 168, 125, 249,  68, 183, 230, 177, 135, 160, 180,
     12,   1, 243, 148, 102, 166,  38, 238, 251,  37, 240, 126,  64,  74, 161,  40,
    184, 149, 171, 178, 101,  66,  29,  59, 146,  61, 254, 107,  42,  86, 154,   4,
    236, 232, 120,  21, 233, 209,  45,  98, 193, 114,  78,  19, 206,  14, 118, 127,
     48,  79, 147,  85,  30, 207, 219,  54,  88, 234, 190, 122,  95,  67, 143, 109,
    137, 214, 145,  93,  92, 100, 245,   0, 216, 186,  60,  83, 105,  97, 204,  52};
// clang-format on

namespace
{
    // The mask accepts sums above 255 and negative indices alike: −1 reads entry 255. Callers can
    // therefore pass cell offsets unwrapped.
    TSI32 Perm(TSI32 a_iValue)
    {
        return bCPeacheyNoise::ms_pu8Permutations[a_iValue & 255];
    }

    // Chains the three coordinates through the permutation, z innermost. The result is a byte,
    // hence a valid index for the value, gradient and impulse tables, which have 256 entries each.
    TSI32 LatticeIndex(TSI32 a_iX, TSI32 a_iY, TSI32 a_iZ)
    {
        return Perm(a_iX + Perm(a_iY + Perm(a_iZ)));
    }

    // ⌊v⌋ modulo 256 and the fraction; the lattice neighbours are reached
    // by adding small offsets to the cell, which Perm wraps.
    struct PeacheyAxis
    {
        TSI32 cell;
        TSF32 fraction;
        explicit PeacheyAxis(TSF32 a_fValue) { cell = LatticeCell(a_fValue, 255, TSFalse, fraction); }
    };
} // namespace

bCPeacheyNoise::bCPeacheyNoise()
{
    Invalidate();
}

void bCPeacheyNoise::Invalidate()
{
    Initialize(1);
    m_eAlgorithm = bEAlgorithm_VNoise;
}

void bCPeacheyNoise::Initialize(TSI32 a_iSeed)
{
    // Every table comes from the seeded generator, so a seed reproduces
    // them.
    SeedRandom(a_iSeed);
    bCRandom const & Random = bCRandom::GetRandom();
    for (TSI32 i = 0; i < ms_iTableSize; ++i)
    {
        // A uniform height and a uniform angle give directions spread evenly over the unit sphere;
        // the radius completes the unit length, as height 0.6 gives 0.8. The same height also
        // serves as the lattice value, so the value table equals the z components of the
        // gradients.
        TSF32 const fZ       = 1.0f - 2.0f * Random.FRand48();
        m_arrValues[i]       = fZ;
        TSF32 const fAngle   = 6.2831855f * Random.FRand48();
        TSF32 const fR       = std::sqrt(1.0f - fZ * fZ);
        m_arrGradients[i][0] = fR * std::cos(fAngle);
        m_arrGradients[i][1] = fR * std::sin(fAngle);
        m_arrGradients[i][2] = fZ;
    }
    // Reseeding lets the impulses start from the beginning of the sequence for a positive seed,
    // whatever number of draws the loop above used.
    SeedRandom(a_iSeed);
    for (TSI32 i = 0; i < ms_iTableSize; ++i)
    {
        // Elements 0 to 2 place the impulse inside its cell, element 3 is its signed strength.
        m_arrImpulses[i][0] = Random.FRand48();
        m_arrImpulses[i][1] = Random.FRand48();
        m_arrImpulses[i][2] = Random.FRand48();
        m_arrImpulses[i][3] = 1.0f - 2.0f * Random.FRand48();
    }
    for (TSI32 n = 0; n < ms_iKernelSize; ++n)
    {
        // The table is indexed by squared distance in steps of 0.01, so lookups need no square
        // root. The kernel is 1 at distance 0, 0 at 1, slightly negative up to 2 (−0.0625 at 1.5)
        // and 0 at the last entry, n = 400.
        TSF32 const fX = std::sqrt(static_cast<TSF32>(n) / 100.0f);
        if (fX < 1.0f)
            m_arrKernel[n] = 0.5f * (fX * fX * (3.0f * fX - 5.0f) + 2.0f);
        else
            m_arrKernel[n] = 0.5f * (fX * (fX * (5.0f - fX) - 8.0f) + 4.0f);
    }
}

TSF32 bCPeacheyNoise::GetNoise(TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ) const
{
    switch (m_eAlgorithm)
    {
    case bEAlgorithm_GNoise:
        return GNoise(a_fX, a_fY, a_fZ);
    case bEAlgorithm_GVNoise:
        return GVNoise(a_fX, a_fY, a_fZ, 0.7f);
    case bEAlgorithm_SCNoise:
        return SCNoise(a_fX, a_fY, a_fZ);
    case bEAlgorithm_VCNoise:
        return VCNoise(a_fX, a_fY, a_fZ);
    case bEAlgorithm_VNoise:
        return VNoise(a_fX, a_fY, a_fZ);
    }
    return 0.0f;
}

TSF32 bCPeacheyNoise::GetNoise(TSF32 a_fX, TSF32 a_fY) const
{
    return GetNoise(a_fX, a_fY, 0.0f);
}

TSF32 bCPeacheyNoise::GetNoise(TSF32 a_fX) const
{
    return GetNoise(a_fX, 0.0f, 0.0f);
}

TSF32 bCPeacheyNoise::VLattice(TSI32 a_iX, TSI32 a_iY, TSI32 a_iZ) const
{
    return m_arrValues[LatticeIndex(a_iX, a_iY, a_iZ)];
}

// The offset must be measured from the lattice point named by the indices, not from the cell's
// origin; GNoise therefore passes the fraction minus 1 for upper neighbours.
TSF32 bCPeacheyNoise::GLattice(TSI32 a_iX, TSI32 a_iY, TSI32 a_iZ, TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ) const
{
    TSF32 const * pG = m_arrGradients[LatticeIndex(a_iX, a_iY, a_iZ)];
    return pG[0] * a_fX + pG[1] * a_fY + pG[2] * a_fZ;
}

TSF32 bCPeacheyNoise::Spline(TSF32 a_fX, TSI32 a_iCount, TSF32 const * a_pKnots)
{
    // Each span uses four consecutive knots and runs between the middle two. With six knots and x
    // = 0.5 there are three spans; 1.5 selects span 1 at fraction 0.5, between knots 2 and 3.
    TSI32 const iSpans = a_iCount - 3;
    if (iSpans < 1)
        return 0.0f;
    TSF32 fX = a_fX;
    if (!(fX >= 0.0f)) // NaN as well
        fX = 0.0f;
    if (fX > 1.0f)
        fX = 1.0f;
    fX *= static_cast<TSF32>(iSpans);
    TSI32 iSpan = static_cast<TSI32>(fX);
    // x = 1 ends the last span; a span past it would read a knot beyond the
    // array.
    if (iSpan > iSpans - 1)
        iSpan = iSpans - 1;
    fX -= static_cast<TSF32>(iSpan);
    // Cubic coefficients chosen so that fraction 0 gives k[1] and fraction 1 gives k[2]. The curve
    // may overshoot its knots: 0, 1, 1, 0 gives 1.125 in the middle.
    TSF32 const * k  = a_pKnots + iSpan;
    TSF32 const   c3 = -0.5f * k[0] + 1.5f * k[1] - 1.5f * k[2] + 0.5f * k[3];
    TSF32 const   c2 = k[0] - 2.5f * k[1] + 2.0f * k[2] - 0.5f * k[3];
    TSF32 const   c1 = -0.5f * k[0] + 0.5f * k[2];
    TSF32 const   c0 = k[1];
    return ((c3 * fX + c2) * fX + c1) * fX + c0;
}

TSF32 bCPeacheyNoise::CatRom2(TSF32 a_fSquareDistance) const
{
    if (!(a_fSquareDistance < 4.0f))
        return 0.0f;
    // Rounds to the nearest table step. A squared distance just below 4 lands on 400, the last
    // entry; the negated comparisons send NaN to 0 before the integer cast.
    TSF32 const fIndex = a_fSquareDistance * 100.0f + 0.5f;
    if (!(fIndex >= 0.0f))
        return 0.0f;
    TSI32 const iIndex = static_cast<TSI32>(std::floor(fIndex));
    if (iIndex >= ms_iKernelSize)
        return 0.0f;
    return m_arrKernel[iIndex];
}

// Reduces 4 × 4 × 4 lattice values by splines: rows along x, their results along y, then z.
// Offsets −1 to 2 put the cell and its upper neighbour on the middle knots, so at integer points
// the noise equals the lattice value. A NaN fraction is taken as 0 by Spline, so the result stays
// finite.
TSF32 bCPeacheyNoise::VNoise(TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ) const
{
    PeacheyAxis const X(a_fX), Y(a_fY), Z(a_fZ);
    TSF32             arrXKnots[4], arrYKnots[4], arrZKnots[4];
    for (TSI32 k = -1; k <= 2; ++k)
    {
        for (TSI32 j = -1; j <= 2; ++j)
        {
            for (TSI32 i = -1; i <= 2; ++i)
                arrXKnots[i + 1] = VLattice(X.cell + i, Y.cell + j, Z.cell + k);
            arrYKnots[j + 1] = Spline(X.fraction, 4, arrXKnots);
        }
        arrZKnots[k + 1] = Spline(Y.fraction, 4, arrYKnots);
    }
    return Spline(Z.fraction, 4, arrZKnots);
}

// Gradient noise on the seeded table: each corner's gradient dotted with the offset from that
// corner, blended by SCurve. It is 0 at integer points.
TSF32 bCPeacheyNoise::GNoise(TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ) const
{
    PeacheyAxis const X(a_fX), Y(a_fY), Z(a_fZ);
    TSF32 const       fX0 = X.fraction, fX1 = fX0 - 1.0f;
    TSF32 const       fY0 = Y.fraction, fY1 = fY0 - 1.0f;
    TSF32 const       fZ0 = Z.fraction, fZ1 = fZ0 - 1.0f;
    TSF32 const       fWX = SCurve(fX0), fWY = SCurve(fY0), fWZ = SCurve(fZ0);
    TSI32 const       iX = X.cell, iY = Y.cell, iZ = Z.cell;

    TSF32       fVY0 = Lerp(fWX, GLattice(iX, iY, iZ, fX0, fY0, fZ0), GLattice(iX + 1, iY, iZ, fX1, fY0, fZ0));
    TSF32       fVY1 = Lerp(fWX, GLattice(iX, iY + 1, iZ, fX0, fY1, fZ0), GLattice(iX + 1, iY + 1, iZ, fX1, fY1, fZ0));
    TSF32 const fVZ0 = Lerp(fWY, fVY0, fVY1);
    // fVY0 and fVY1 now hold the plane at z + 1; fVZ0 has already consumed their earlier values.
    fVY0             = Lerp(fWX, GLattice(iX, iY, iZ + 1, fX0, fY0, fZ1), GLattice(iX + 1, iY, iZ + 1, fX1, fY0, fZ1));
    fVY1 = Lerp(fWX, GLattice(iX, iY + 1, iZ + 1, fX0, fY1, fZ1), GLattice(iX + 1, iY + 1, iZ + 1, fX1, fY1, fZ1));
    TSF32 const fVZ1 = Lerp(fWY, fVY0, fVY1);
    return Lerp(fWZ, fVZ0, fVZ1);
}

// Sums the lattice values weighted by the kernel at their distance. Offsets −1 to 2 suffice
// because the kernel ends at distance 2 and the fraction lies in 0 to 1. The weights are not
// normalised, so unlike VNoise it does not pass exactly through the lattice values. NaN
// coordinates give 0, since CatRom2 does.
TSF32 bCPeacheyNoise::VCNoise(TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ) const
{
    PeacheyAxis const X(a_fX), Y(a_fY), Z(a_fZ);
    TSF32             fSum = 0.0f;
    for (TSI32 k = -1; k <= 2; ++k)
    {
        TSF32 fDZ = static_cast<TSF32>(k) - Z.fraction;
        fDZ       = fDZ * fDZ;
        for (TSI32 j = -1; j <= 2; ++j)
        {
            TSF32 fDY = static_cast<TSF32>(j) - Y.fraction;
            fDY       = fDY * fDY;
            for (TSI32 i = -1; i <= 2; ++i)
            {
                TSF32 fDX = static_cast<TSF32>(i) - X.fraction;
                fDX       = fDX * fDX;
                fSum += VLattice(X.cell + i, Y.cell + j, Z.cell + k) * CatRom2(fDX + fDY + fDZ);
            }
        }
    }
    return fSum;
}

TSF32 bCPeacheyNoise::SCNoise(TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ) const
{
    PeacheyAxis const X(a_fX), Y(a_fY), Z(a_fZ);
    TSF32             fSum = 0.0f;
    // One cell more on the low side than in VCNoise: an impulse sits up to one unit above its
    // cell's corner, so one from cell −2 can still be within distance 2. That makes 125 cells with
    // three impulses each, 375 kernel lookups per sample.
    for (TSI32 i = -2; i <= 2; ++i)
        for (TSI32 j = -2; j <= 2; ++j)
            for (TSI32 k = -2; k <= 2; ++k)
            {
                TSI32 iH = LatticeIndex(X.cell + i, Y.cell + j, Z.cell + k);
                // The three impulses of a cell are consecutive table entries from its hash on,
                // wrapping from 255 to 0. Dividing by 3 at the end averages over them.
                for (TSI32 n = 3; n > 0; --n, iH = (iH + 1) & 255)
                {
                    TSF32 const * pImpulse = m_arrImpulses[iH];
                    TSF32 const   fDX      = X.fraction - (static_cast<TSF32>(i) + pImpulse[0]);
                    TSF32 const   fDY      = Y.fraction - (static_cast<TSF32>(j) + pImpulse[1]);
                    TSF32 const   fDZ      = Z.fraction - (static_cast<TSF32>(k) + pImpulse[2]);
                    fSum += CatRom2(fDX * fDX + fDY * fDY + fDZ * fDZ) * pImpulse[3];
                }
            }
    return fSum / 3.0f;
}

// Linear blend: weight 1 is pure gradient noise, 0 pure value noise, and GetNoise passes 0.7. The
// weight is not clamped, and both noises are computed whatever it is.
TSF32 bCPeacheyNoise::GVNoise(TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ, TSF32 a_fW) const
{
    return a_fW * GNoise(a_fX, a_fY, a_fZ) + (1.0f - a_fW) * VNoise(a_fX, a_fY, a_fZ);
}
