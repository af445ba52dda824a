/*
 * Sets, orders and interpolates float ranges, draws whole numbers from them, and moves all four
 * range types through streams. Most bCRange1 members use the stored bounds as they are, so a
 * caller that needs min <= max runs Normalize first; GetRandomInt sorts a local copy instead. The
 * stream operators hand the object itself to the raw block helpers, so the member layout is the
 * stored format.
 */
#include "bedrock/math/ts_range.h"

#include "bedrock/math/ts_rawblock.h"

void bCRange1::SetAverageAndVariance(TSF32 a_fAverage, TSF32 a_fVariance)
{
    m_fMin = a_fAverage - a_fVariance;
    m_fMax = a_fAverage + a_fVariance;
}

void bCRange1::Normalize()
{
    if (m_fMin > m_fMax)
    {
        TSF32 const fSwap = m_fMin;
        m_fMin            = m_fMax;
        m_fMax            = fSwap;
    }
}

TSF32 bCRange1::GetCenter() const
{
    if (m_fMin == m_fMax)
        return m_fMin;
    return (m_fMin + m_fMax) * 0.5f;
}

TSI32 bCRange1::GetRandomInt() const
{
    if (m_fMin == m_fMax)
        return g_TruncToI32(m_fMin);

    TSF32 const fLow  = (m_fMin < m_fMax) ? m_fMin : m_fMax;
    TSF32 const fHigh = (m_fMin < m_fMax) ? m_fMax : m_fMin;
    // The draw reaches one beyond each non-zero bound, so that truncation
    // towards zero gives the outer integers their share.
    TSF32 const fDrawLow  = (fLow < 0.0f) ? fLow - 1.0f : fLow;
    // [-2, 3] is drawn from [-3, 4]: 0 takes the two units between -1 and 1, the other integers
    // one each. [2, 5] is drawn from [2, 6].
    TSF32 const fDrawHigh = (fHigh > 0.0f) ? fHigh + 1.0f : fHigh;
    TSI32 const iDrawn    = g_TruncToI32(bCMersenneTwister::GetInstance().Rand(fDrawLow, fDrawHigh));

    // A draw landing exactly on a widened bound would leave the range: keep
    // the result inside the truncated bounds of the range itself.
    TSI32 const iLow  = g_TruncToI32(fLow);
    TSI32 const iHigh = g_TruncToI32(fHigh);
    // Fractional bounds need this too: [0.5, 2.5] draws up to 3.5, and a drawn 3 becomes 2.
    if (iDrawn < iLow)
        return iLow;
    if (iDrawn > iHigh)
        return iHigh;
    return iDrawn;
}

// With min > max the result is the minimum for every input.
TSF32 bCRange1::GetClamped(TSF32 a_fValue) const
{
    TSF32 const fBelowMax = (a_fValue < m_fMax) ? a_fValue : m_fMax;
    return (fBelowMax > m_fMin) ? fBelowMax : m_fMin;
}

TSF32 bCRange1::GetLerp(TSF32 a_fT) const
{
    if (m_fMin == m_fMax)
        return m_fMin;
    return m_fMin + (m_fMax - m_fMin) * a_fT;
}

// The inverse of GetLerp, and like it not limited to 0 to 1: in [2, 6], 5 gives 0.75 and 8 gives
// 1.5.
TSF32 bCRange1::GetRelativePos(TSF32 a_fValue) const
{
    TSF32 const fSize = m_fMax - m_fMin;
    if (fSize == 0.0f)
        return 0.0f;
    return (a_fValue - m_fMin) / fSize;
}

bCIStream & bCRange1::operator<<(bCIStream & a_Stream)
{
    g_ReadRawBlock(a_Stream, *this);
    return a_Stream;
}

bCOStream & bCRange1::operator>>(bCOStream & a_Stream) const
{
    g_WriteRawBlock(a_Stream, *this);
    return a_Stream;
}

bCIStream & bCRange2::operator<<(bCIStream & a_Stream)
{
    g_ReadRawBlock(a_Stream, *this);
    return a_Stream;
}

bCOStream & bCRange2::operator>>(bCOStream & a_Stream) const
{
    g_WriteRawBlock(a_Stream, *this);
    return a_Stream;
}

bCIStream & bCRange3::operator<<(bCIStream & a_Stream)
{
    g_ReadRawBlock(a_Stream, *this);
    return a_Stream;
}

bCOStream & bCRange3::operator>>(bCOStream & a_Stream) const
{
    g_WriteRawBlock(a_Stream, *this);
    return a_Stream;
}

bCIStream & bCRange4::operator<<(bCIStream & a_Stream)
{
    g_ReadRawBlock(a_Stream, *this);
    return a_Stream;
}

bCOStream & bCRange4::operator>>(bCOStream & a_Stream) const
{
    g_WriteRawBlock(a_Stream, *this);
    return a_Stream;
}
