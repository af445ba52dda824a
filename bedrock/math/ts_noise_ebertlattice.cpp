// The Ebert noise's lattice, drawn from the shared generator: 64³ draws and
// the repeated planes. The vegetation brush seeds the noise whenever one is
// made (a read entity with a brush too), and under the fuzzer the tracing of
// the loops' counter comparisons, nothing an input could steer, was over
// half of the drawing's time; this source compiles without it.
#include "bedrock/math/ts_noise.h"
#include "bedrock/math/ts_random.h"

void bCEbertNoise::Initialize(TSI32 a_iSeed)
{
    if (a_iSeed > 0)
        bCRandom::GetRandom().SetSeed(a_iSeed);
    else
        bCRandom::GetRandom().SetTimedSeed();
    bCRandom const & Random = bCRandom::GetRandom();
    for (TSI32 x = 0; x < 64; ++x)
        for (TSI32 y = 0; y < 64; ++y)
            for (TSI32 z = 0; z < 64; ++z)
                m_arrLattice[x][y][z] = Random.FRand48();
    // The planes at 64 repeat those at 0, so the upper corners of a cell
    // need no wrap-around. Each repeated cell copies one below 64 in every
    // coordinate, which no step here writes, so the order is free: the
    // plane x = 64 whole, then y = 64 and z = 64 below it.
    for (TSI32 y = 0; y < ms_iLatticeSize; ++y)
        for (TSI32 z = 0; z < ms_iLatticeSize; ++z)
            m_arrLattice[64][y][z] = m_arrLattice[0][y & 63][z & 63];
    for (TSI32 x = 0; x < 64; ++x)
    {
        for (TSI32 z = 0; z < ms_iLatticeSize; ++z)
            m_arrLattice[x][64][z] = m_arrLattice[x][0][z & 63];
        for (TSI32 y = 0; y < 64; ++y)
            m_arrLattice[x][y][64] = m_arrLattice[x][y][0];
    }
}
