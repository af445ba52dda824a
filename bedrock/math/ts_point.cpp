/*
 * Scales integer points through single precision and streams them as raw blocks, with the Get
 * forms working on a copy.
 */
#include "bedrock/math/ts_point.h"

#include "bedrock/math/ts_rawblock.h"

#include "bedrock/math/ts_vector.h"

void bCPoint::Scale(TSF32 a_fFactor)
{
    // Halves go to the even neighbour under default rounding: 5 * 0.5 = 2.5 becomes 2.
    m_iX = g_RoundToInt(static_cast<TSF32>(m_iX) * a_fFactor);
    m_iY = g_RoundToInt(static_cast<TSF32>(m_iY) * a_fFactor);
}

bCPoint bCPoint::GetScaled(TSF32 a_fFactor) const
{
    bCPoint Result(*this);
    Result.Scale(a_fFactor);
    return Result;
}

void bCPoint::InvScale(TSF32 a_fDivisor)
{
    // Keeps an infinite reciprocal from reaching the integer conversion in Scale.
    if (a_fDivisor == 0.0f)
        return;
    Scale(1.0f / a_fDivisor);
}

bCPoint bCPoint::GetInvScaled(TSF32 a_fDivisor) const
{
    bCPoint Result(*this);
    Result.InvScale(a_fDivisor);
    return Result;
}

bCIStream & bCPoint::operator<<(bCIStream & a_Stream)
{
    g_ReadRawBlock(a_Stream, *this);
    return a_Stream;
}

bCOStream & bCPoint::operator>>(bCOStream & a_Stream) const
{
    g_WriteRawBlock(a_Stream, *this);
    return a_Stream;
}
