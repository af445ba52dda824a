#ifndef TS_POINT_H_INCLUDED
#define TS_POINT_H_INCLUDED

// The integer point of screen, window and pixel coordinates (x right, y
// down), with the layout of the platform's POINT record so that it passes
// straight to window and drawing calls.

#include "bedrock/kernel/ts_types.h"
#include "bedrock/kernel/ts_windows.h"

class bCIStream;
class bCOStream;

class BEDROCK_EXPORT bCPoint
{
public:
    bCPoint() = default; // fields left unset
    constexpr bCPoint(TSI32 a_iX, TSI32 a_iY) : m_iX(a_iX), m_iY(a_iY) {}
    constexpr bCPoint(tagPOINT const & a_Point) : m_iX(a_Point.x), m_iY(a_Point.y) {}
    bCPoint(bCPoint const &)             = default;
    bCPoint & operator=(bCPoint const &) = default;
    bCPoint & operator=(tagPOINT const & a_Point)
    {
        SetPoint(a_Point);
        return *this;
    }

public:
    TSI32 & AccessX() { return m_iX; }
    TSI32 & AccessY() { return m_iY; }
    TSI32   GetX() const { return m_iX; }
    TSI32   GetY() const { return m_iY; }
    void    GetX(TSI32 & a_iOut) const { a_iOut = m_iX; }
    void    GetY(TSI32 & a_iOut) const { a_iOut = m_iY; }
    void    SetX(TSI32 a_iX) { m_iX = a_iX; }
    void    SetY(TSI32 a_iY) { m_iY = a_iY; }
    void    SetPoint(bCPoint const & a_Point) { *this = a_Point; }
    void    SetPoint(tagPOINT const & a_Point) { SetPoint(a_Point.x, a_Point.y); }
    void    SetPoint(TSI32 a_iX, TSI32 a_iY)
    {
        m_iX = a_iX;
        m_iY = a_iY;
    }
    void Clear() { SetPoint(0, 0); }

    // y for index 1, x for any other index.
    TSI32 &       operator[](TSI32 a_iIndex) { return a_iIndex == 1 ? m_iY : m_iX; }
    TSI32 const & operator[](TSI32 a_iIndex) const { return a_iIndex == 1 ? m_iY : m_iX; }

    // The same storage seen as the platform record.
    operator tagPOINT const *() const { return reinterpret_cast<tagPOINT const *>(this); }
    operator tagPOINT *() { return reinterpret_cast<tagPOINT *>(this); }
    operator tagPOINT const &() const { return *reinterpret_cast<tagPOINT const *>(this); }
    operator tagPOINT &() { return *reinterpret_cast<tagPOINT *>(this); }

public:
    // Sums and differences wrap around in 32 bits as on the original target.
    void Translate(TSI32 a_iDX, TSI32 a_iDY)
    {
        m_iX = WrapAdd(m_iX, a_iDX);
        m_iY = WrapAdd(m_iY, a_iDY);
    }
    void Translate(bCPoint const & a_Offset) { Translate(a_Offset.m_iX, a_Offset.m_iY); }
    void InvTranslate(TSI32 a_iDX, TSI32 a_iDY)
    {
        m_iX = WrapSub(m_iX, a_iDX);
        m_iY = WrapSub(m_iY, a_iDY);
    }
    void      InvTranslate(bCPoint const & a_Offset) { InvTranslate(a_Offset.m_iX, a_Offset.m_iY); }
    bCPoint & operator+=(bCPoint const & a_Offset)
    {
        Translate(a_Offset);
        return *this;
    }
    bCPoint & operator-=(bCPoint const & a_Offset)
    {
        InvTranslate(a_Offset);
        return *this;
    }
    bCPoint operator+(bCPoint const & a_Offset) const
    {
        return bCPoint(WrapAdd(m_iX, a_Offset.m_iX), WrapAdd(m_iY, a_Offset.m_iY));
    }
    bCPoint operator-(bCPoint const & a_Offset) const
    {
        return bCPoint(WrapSub(m_iX, a_Offset.m_iX), WrapSub(m_iY, a_Offset.m_iY));
    }
    bCPoint         operator-() const { return bCPoint(WrapSub(0, m_iX), WrapSub(0, m_iY)); }
    bCPoint const & operator+() const { return *this; }

    // Each coordinate becomes the single-precision product coordinate * f,
    // rounded to an integer with the current rounding mode (half to even).
    void      Scale(TSF32 a_fFactor);
    bCPoint   GetScaled(TSF32 a_fFactor) const;
    bCPoint & operator*=(TSF32 a_fFactor)
    {
        Scale(a_fFactor);
        return *this;
    }
    bCPoint operator*(TSF32 a_fFactor) const { return GetScaled(a_fFactor); }
    // Scales by the single-precision 1/f; a divisor of 0 changes nothing.
    void      InvScale(TSF32 a_fDivisor);
    bCPoint   GetInvScaled(TSF32 a_fDivisor) const;
    bCPoint & operator/=(TSF32 a_fDivisor)
    {
        InvScale(a_fDivisor);
        return *this;
    }
    bCPoint operator/(TSF32 a_fDivisor) const { return GetInvScaled(a_fDivisor); }

    TSBool operator==(bCPoint const & a_Other) const { return m_iX == a_Other.m_iX && m_iY == a_Other.m_iY; }
    TSBool operator!=(bCPoint const & a_Other) const { return !(*this == a_Other); }

public:
    // Stream form: 8 bytes, the 32-bit integers x, y, little-endian, no version or
    // tag. A short read sets the stream's fail flag and leaves the value
    // unchanged.
    bCIStream & operator<<(bCIStream & a_Stream);
    bCOStream & operator>>(bCOStream & a_Stream) const;

public:
    // Two's complement arithmetic without undefined behaviour on overflow.
    static TSI32 WrapAdd(TSI32 a_iA, TSI32 a_iB)
    {
        return static_cast<TSI32>(static_cast<TSU32>(a_iA) + static_cast<TSU32>(a_iB));
    }
    static TSI32 WrapSub(TSI32 a_iA, TSI32 a_iB)
    {
        return static_cast<TSI32>(static_cast<TSU32>(a_iA) - static_cast<TSU32>(a_iB));
    }

private:
    TSI32 m_iX;
    TSI32 m_iY;
};

static_assert(sizeof(bCPoint) == sizeof(tagPOINT), "bCPoint has the layout of the platform point");

#endif
