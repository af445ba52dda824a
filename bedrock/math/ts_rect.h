#ifndef TS_RECT_H_INCLUDED
#define TS_RECT_H_INCLUDED

// The integer rectangle of screen, window and pixel areas, with the layout of
// the platform's RECT record. It is half-open: it covers left <= x < right
// and top <= y < bottom. It is valid (normalised) when right >= left and
// bottom >= top; the invalid rectangle (2147483647, 2147483647, -1, -1)
// stands for no area and is the start value for merging bounds.

#include "bedrock/math/ts_point.h"

class BEDROCK_EXPORT bCRect
{
public:
    bCRect() = default; // fields left unset
    constexpr bCRect(TSI32 a_iLeft, TSI32 a_iTop, TSI32 a_iRight, TSI32 a_iBottom)
        : m_ptTopLeft(a_iLeft, a_iTop), m_ptBottomRight(a_iRight, a_iBottom)
    {
    }
    constexpr bCRect(bCPoint const & a_ptTopLeft, bCPoint const & a_ptBottomRight)
        : m_ptTopLeft(a_ptTopLeft), m_ptBottomRight(a_ptBottomRight)
    {
    }
    constexpr bCRect(tagRECT const & a_Rect)
        : m_ptTopLeft(a_Rect.left, a_Rect.top), m_ptBottomRight(a_Rect.right, a_Rect.bottom)
    {
    }
    bCRect(bCRect const &)             = default;
    bCRect & operator=(bCRect const &) = default;
    bCRect & operator=(tagRECT const & a_Rect)
    {
        SetRect(a_Rect);
        return *this;
    }

public:
    // Fields.
    TSI32 & AccessLeft() { return m_ptTopLeft.AccessX(); }
    TSI32 & AccessTop() { return m_ptTopLeft.AccessY(); }
    TSI32 & AccessRight() { return m_ptBottomRight.AccessX(); }
    TSI32 & AccessBottom() { return m_ptBottomRight.AccessY(); }
    TSI32   GetLeft() const { return m_ptTopLeft.GetX(); }
    TSI32   GetTop() const { return m_ptTopLeft.GetY(); }
    TSI32   GetRight() const { return m_ptBottomRight.GetX(); }
    TSI32   GetBottom() const { return m_ptBottomRight.GetY(); }
    void    GetLeft(TSI32 & a_iOut) const { a_iOut = GetLeft(); }
    void    GetTop(TSI32 & a_iOut) const { a_iOut = GetTop(); }
    void    GetRight(TSI32 & a_iOut) const { a_iOut = GetRight(); }
    void    GetBottom(TSI32 & a_iOut) const { a_iOut = GetBottom(); }
    void    SetLeft(TSI32 a_iValue) { m_ptTopLeft.SetX(a_iValue); }
    void    SetTop(TSI32 a_iValue) { m_ptTopLeft.SetY(a_iValue); }
    void    SetRight(TSI32 a_iValue) { m_ptBottomRight.SetX(a_iValue); }
    void    SetBottom(TSI32 a_iValue) { m_ptBottomRight.SetY(a_iValue); }

    // Corners: point 0 is the top-left, point 1 the bottom-right.
    bCPoint &       AccessTopLeft() { return m_ptTopLeft; }
    bCPoint &       AccessBottomRight() { return m_ptBottomRight; }
    bCPoint const & GetTopLeft() const { return m_ptTopLeft; }
    bCPoint const & GetBottomRight() const { return m_ptBottomRight; }
    void            GetTopLeft(bCPoint & a_ptOut) const { a_ptOut = m_ptTopLeft; }
    void            GetBottomRight(bCPoint & a_ptOut) const { a_ptOut = m_ptBottomRight; }
    void            SetTopLeft(bCPoint const & a_Point) { m_ptTopLeft = a_Point; }
    void            SetBottomRight(bCPoint const & a_Point) { m_ptBottomRight = a_Point; }

    // Field i: 0 left, 1 top, 2 right, 3 bottom. Any other index gives 0
    // (value forms), the left field (reference forms) or changes nothing.
    TSI32   GetCoordinate(TSI32 a_iIndex) const;
    void    GetCoordinate(TSI32 & a_iOut, TSI32 a_iIndex) const;
    TSI32 & AccessCoordinate(TSI32 a_iIndex);
    void    SetCoordinate(TSI32 a_iValue, TSI32 a_iIndex);
    TSI32   operator()(TSI32 a_iIndex) const { return GetCoordinate(a_iIndex); }
    TSI32 & operator()(TSI32 a_iIndex) { return AccessCoordinate(a_iIndex); }

    // Corner i: the bottom-right for 1, the top-left for any other index; the
    // forms that copy in or out do nothing for an index other than 0 and 1.
    bCPoint const & GetPoint(TSI32 a_iIndex) const { return a_iIndex == 1 ? m_ptBottomRight : m_ptTopLeft; }
    bCPoint &       AccessPoint(TSI32 a_iIndex) { return a_iIndex == 1 ? m_ptBottomRight : m_ptTopLeft; }
    bCPoint const & operator[](TSI32 a_iIndex) const { return GetPoint(a_iIndex); }
    bCPoint &       operator[](TSI32 a_iIndex) { return AccessPoint(a_iIndex); }
    void            GetPoint(bCPoint & a_ptOut, TSI32 a_iIndex) const;
    void            SetPoint(bCPoint const & a_Point, TSI32 a_iIndex);

    void SetRect() { SetRect(0, 0, 0, 0); }
    void SetRect(bCRect const & a_Rect) { *this = a_Rect; }
    void SetRect(tagRECT const & a_Rect) { SetRect(a_Rect.left, a_Rect.top, a_Rect.right, a_Rect.bottom); }
    void SetRect(bCPoint const & a_ptTopLeft, bCPoint const & a_ptBottomRight)
    {
        m_ptTopLeft     = a_ptTopLeft;
        m_ptBottomRight = a_ptBottomRight;
    }
    void SetRect(TSI32 a_iLeft, TSI32 a_iTop, TSI32 a_iRight, TSI32 a_iBottom)
    {
        m_ptTopLeft.SetPoint(a_iLeft, a_iTop);
        m_ptBottomRight.SetPoint(a_iRight, a_iBottom);
    }

    // The same storage seen as the platform record.
    operator tagRECT const *() const { return reinterpret_cast<tagRECT const *>(this); }
    operator tagRECT *() { return reinterpret_cast<tagRECT *>(this); }
    operator tagRECT const &() const { return *reinterpret_cast<tagRECT const *>(this); }
    operator tagRECT &() { return *reinterpret_cast<tagRECT *>(this); }

public:
    // Size and position. Differences wrap around in 32 bits.
    TSI32   GetWidth() const { return bCPoint::WrapSub(GetRight(), GetLeft()); }
    TSI32   GetHeight() const { return bCPoint::WrapSub(GetBottom(), GetTop()); }
    bCPoint GetMagnitude() const { return bCPoint(GetWidth(), GetHeight()); }
    // The midpoint rounded towards minus infinity.
    bCPoint GetCenterPoint() const;
    void    SetSizeX(TSI32 a_iWidth) { SetRight(bCPoint::WrapAdd(GetLeft(), a_iWidth)); }
    void    SetSizeY(TSI32 a_iHeight) { SetBottom(bCPoint::WrapAdd(GetTop(), a_iHeight)); }
    // Moves the rectangle so that left (top) becomes the value, keeping the
    // width (height).
    void SetPosX(TSI32 a_iX);
    void SetPosY(TSI32 a_iY);

public:
    // State.
    TSBool IsValid() const { return GetRight() >= GetLeft() && GetBottom() >= GetTop(); }
    TSBool IsNormalized() const { return IsValid(); }
    // Both extents zero (a rectangle 0 wide and 5 high is not empty).
    TSBool IsEmpty() const { return GetLeft() == GetRight() && GetTop() == GetBottom(); }
    // Swaps left and right, top and bottom where they are the wrong way round.
    void Normalize();
    void Invalidate() { SetRect(2147483647, 2147483647, -1, -1); }

public:
    // Containment and intersection. Rectangles that only touch do not
    // intersect; an empty intersection is the invalid rectangle.
    TSBool Contains(bCPoint const & a_Point) const;
    TSBool ContainsInclusive(bCPoint const & a_Point) const;
    TSBool ContainsExclusive(bCPoint const & a_Point) const;
    TSBool Contains(bCRect const & a_Rect) const;
    TSBool Intersects(bCRect const & a_Rect) const;

    void     Intersect(bCRect const & a_Rect);
    bCRect   GetIntersected(bCRect const & a_Rect) const;
    bCRect & operator&=(bCRect const & a_Rect)
    {
        Intersect(a_Rect);
        return *this;
    }
    bCRect operator&(bCRect const & a_Rect) const { return GetIntersected(a_Rect); }

    // Union bounds: the smaller left and top, the larger right and bottom.
    // Merging into the invalid rectangle starts a bounding rectangle.
    void     Merge(bCRect const & a_Rect);
    void     Merge(bCPoint const & a_Point);
    bCRect   GetMerged(bCRect const & a_Rect) const;
    bCRect & operator|=(bCRect const & a_Rect)
    {
        Merge(a_Rect);
        return *this;
    }
    bCRect operator|(bCRect const & a_Rect) const { return GetMerged(a_Rect); }

public:
    // Moving and resizing.
    void     Translate(bCPoint const & a_Offset) { Translate(a_Offset.GetX(), a_Offset.GetY()); }
    void     Translate(TSI32 a_iDX, TSI32 a_iDY);
    void     InvTranslate(bCPoint const & a_Offset) { InvTranslate(a_Offset.GetX(), a_Offset.GetY()); }
    void     InvTranslate(TSI32 a_iDX, TSI32 a_iDY);
    bCRect & operator+=(bCPoint const & a_Offset)
    {
        Translate(a_Offset);
        return *this;
    }
    bCRect & operator-=(bCPoint const & a_Offset)
    {
        InvTranslate(a_Offset);
        return *this;
    }
    bCRect operator+(bCPoint const & a_Offset) const
    {
        bCRect Result(*this);
        Result.Translate(a_Offset);
        return Result;
    }
    bCRect operator-(bCPoint const & a_Offset) const
    {
        bCRect Result(*this);
        Result.InvTranslate(a_Offset);
        return Result;
    }

    // Widen moves each side outwards by the margin given for it (a point
    // gives the horizontal and the vertical margin); Shrink moves inwards.
    void Widen(bCRect const & a_Margins);
    void Widen(bCPoint const & a_Margins);
    void Inflate(TSI32 const & a_iMargin);
    void Shrink(bCRect const & a_Margins);
    void Shrink(bCPoint const & a_Margins);

    TSBool operator==(bCRect const & a_Rect) const
    {
        return m_ptTopLeft == a_Rect.m_ptTopLeft && m_ptBottomRight == a_Rect.m_ptBottomRight;
    }
    TSBool operator!=(bCRect const & a_Rect) const { return !(*this == a_Rect); }

public:
    // Stream form: 16 bytes, the 32-bit integers left, top, right,
    // bottom, little-endian, no version or tag. A short read sets the stream's fail flag and leaves the value
    // unchanged.
    bCIStream & operator<<(bCIStream & a_Stream);
    bCOStream & operator>>(bCOStream & a_Stream) const;

private:
    bCPoint m_ptTopLeft;
    bCPoint m_ptBottomRight;
};

static_assert(sizeof(bCRect) == sizeof(tagRECT), "bCRect has the layout of the platform rectangle");

#endif
