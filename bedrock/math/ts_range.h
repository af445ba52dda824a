#ifndef TS_RANGE_H_INCLUDED
#define TS_RANGE_H_INCLUDED

// Ranges: a minimum and a maximum bound from which callers take random
// values, centres, sizes and interpolations (emitters, effects, combat
// tuning). bCRange1 bounds a float; bCRange2, bCRange3 and bCRange4 bound
// the vector types component by component.
//
// Nothing keeps min <= max: SetMinMax stores what it is given and only
// bCRange1::Normalize orders the bounds. A range whose bounds are equal is
// degenerate: members that would compute from the bounds return the minimum
// (the random members then draw nothing). Random values come from the
// shared Mersenne Twister, which is for the main thread only.

#include "bedrock/math/ts_random.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/math/ts_vector2.h"
#include "bedrock/math/ts_vector4.h"

class BEDROCK_EXPORT bCRange1
{
public:
    bCRange1()                             = default; // bounds left unset
    bCRange1(bCRange1 const &)             = default;
    bCRange1 & operator=(bCRange1 const &) = default;

public:
    TSF32 & AccessMin() { return m_fMin; }
    TSF32 & AccessMax() { return m_fMax; }
    TSF32   GetMin() const { return m_fMin; }
    TSF32   GetMax() const { return m_fMax; }
    void    SetMinMax(TSF32 a_fMin, TSF32 a_fMax)
    {
        m_fMin = a_fMin;
        m_fMax = a_fMax;
    }
    // [a - v, a + v].
    void SetAverageAndVariance(TSF32 a_fAverage, TSF32 a_fVariance);
    // Swaps the bounds when min > max.
    void Normalize();

public:
    TSF32 GetMagnitude() const { return m_fMax - m_fMin; }
    void  GetMagnitude(TSF32 & a_fOut) const { a_fOut = GetMagnitude(); }
    TSF32 GetCenter() const;
    void  GetCenter(TSF32 & a_fOut) const { a_fOut = GetCenter(); }
    // A value between the bounds (either order).
    TSF32 GetRandom() const
    {
        if (m_fMin == m_fMax)
            return m_fMin;
        return bCMersenneTwister::GetInstance().Rand(m_fMin, m_fMax);
    }
    void GetRandom(TSF32 & a_fOut) const { a_fOut = GetRandom(); }
    // An integer between the bounds truncated towards zero. Widening the
    // draw by one beyond each non-zero bound and truncating towards zero
    // gives the integers of the range their stored (slightly uneven)
    // weights: 0 comes up twice as often in a range that spans it. The
    // result never leaves the truncated bounds.
    TSI32 GetRandomInt() const;
    void  GetRandomInt(TSI32 & a_iOut) const { a_iOut = GetRandomInt(); }
    // x limited to [min, max] (the upper bound is applied first).
    TSF32 GetClamped(TSF32 a_fValue) const;
    // min + (max - min) t.
    TSF32 GetLerp(TSF32 a_fT) const;
    // (x - min) / (max - min); 0 for a range of size 0.
    TSF32 GetRelativePos(TSF32 a_fValue) const;

    TSBool operator==(bCRange1 const & a_Other) const { return m_fMin == a_Other.m_fMin && m_fMax == a_Other.m_fMax; }
    TSBool operator!=(bCRange1 const & a_Other) const { return !(*this == a_Other); }

public:
    // Stream form: 8 bytes, min then max, as little-endian floats, no version or tag. A
    // short read sets the stream's fail flag and leaves the range unchanged.
    bCIStream & operator<<(bCIStream & a_Stream);
    bCOStream & operator>>(bCOStream & a_Stream) const;

private:
    TSF32 m_fMin;
    TSF32 m_fMax;
};

// The vector ranges; V is the bounded vector type.
template <typename V, TSI32 N> class bTVectorRange
{
public:
    bTVectorRange()                                  = default; // bounds left unset
    bTVectorRange(bTVectorRange const &)             = default;
    bTVectorRange & operator=(bTVectorRange const &) = default;

public:
    V &       AccessMin() { return m_vecMin; }
    V &       AccessMax() { return m_vecMax; }
    V const & GetMin() const { return m_vecMin; }
    V const & GetMax() const { return m_vecMax; }
    void      SetMinMax(V const & a_vecMin, V const & a_vecMax)
    {
        m_vecMin = a_vecMin;
        m_vecMax = a_vecMax;
    }
    // [a - v, a + v] component by component.
    void SetAverageAndVariance(V const & a_vecAverage, V const & a_vecVariance)
    {
        m_vecMin = a_vecAverage - a_vecVariance;
        m_vecMax = a_vecAverage + a_vecVariance;
    }

public:
    V    GetMagnitude() const { return m_vecMax - m_vecMin; }
    void GetMagnitude(V & a_vecOut) const { a_vecOut = GetMagnitude(); }
    V    GetCenter() const
    {
        if (IsDegenerate())
            return m_vecMin;
        V vecResult;
        for (TSI32 i = 0; i < N; ++i)
            vecResult[i] = (m_vecMin[i] + m_vecMax[i]) * 0.5f;
        return vecResult;
    }
    void GetCenter(V & a_vecOut) const { a_vecOut = GetCenter(); }
    // Each component drawn separately, in component order.
    V GetRandom() const
    {
        if (IsDegenerate())
            return m_vecMin;
        V vecResult;
        for (TSI32 i = 0; i < N; ++i)
            vecResult[i] = bCMersenneTwister::GetInstance().Rand(m_vecMin[i], m_vecMax[i]);
        return vecResult;
    }
    void GetRandom(V & a_vecOut) const { a_vecOut = GetRandom(); }

protected:
    TSBool IsDegenerate() const
    {
        for (TSI32 i = 0; i < N; ++i)
            if (!(m_vecMin[i] == m_vecMax[i]))
                return TSFalse;
        return TSTrue;
    }

    V m_vecMin;
    V m_vecMax;
};

class BEDROCK_EXPORT bCRange2 : public bTVectorRange<bCVector2, 2>
{
public:
    // Stream form: 16 bytes, min x, y, then max x, y, as little-endian floats, no version or tag. A
    // short read sets the stream's fail flag and leaves the range unchanged.
    bCIStream & operator<<(bCIStream & a_Stream);
    bCOStream & operator>>(bCOStream & a_Stream) const;

public:
    TSBool operator==(bCRange2 const & a_Other) const
    {
        return m_vecMin == a_Other.m_vecMin && m_vecMax == a_Other.m_vecMax;
    }
    TSBool operator!=(bCRange2 const & a_Other) const { return !(*this == a_Other); }
};

class BEDROCK_EXPORT bCRange3 : public bTVectorRange<bCVector, 3>
{
public:
    // Stream form: 24 bytes, min x, y, z, then max x, y, z, as little-endian floats, no version or tag. A
    // short read sets the stream's fail flag and leaves the range unchanged.
    bCIStream & operator<<(bCIStream & a_Stream);
    bCOStream & operator>>(bCOStream & a_Stream) const;

public:
    TSBool operator==(bCRange3 const & a_Other) const
    {
        return m_vecMin == a_Other.m_vecMin && m_vecMax == a_Other.m_vecMax;
    }
    TSBool operator!=(bCRange3 const & a_Other) const { return !(*this == a_Other); }
};

class BEDROCK_EXPORT bCRange4 : public bTVectorRange<bCVector4, 4>
{
public:
    // Stream form: 32 bytes, min x, y, z, w, then max x, y, z, w, as little-endian floats, no version or tag. A
    // short read sets the stream's fail flag and leaves the range unchanged.
    bCIStream & operator<<(bCIStream & a_Stream);
    bCOStream & operator>>(bCOStream & a_Stream) const;
};

static_assert(sizeof(bCRange1) == 8 && sizeof(bCRange2) == 16 && sizeof(bCRange3) == 24 && sizeof(bCRange4) == 32,
              "ranges are their two bounds");

#endif
