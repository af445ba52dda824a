/*
 * Implements the index access, hit tests, set operations, moves and stream form of the integer
 * rectangle, whose whole state is two corner points. Index-based writers check the index before
 * they use the reference accessors, which fall back to a default for a bad one. Intersecting and
 * merging rebuild all four sides through SetRect, while moves and margin changes are passed on to
 * the corners. Apart from Normalize, nothing here puts swapped sides back in order.
 */
#include "bedrock/math/ts_rect.h"

#include "bedrock/math/ts_rawblock.h"

#include <algorithm>

TSI32 bCRect::GetCoordinate(TSI32 a_iIndex) const
{
    switch (a_iIndex)
    {
    case 0:
        return GetLeft();
    case 1:
        return GetTop();
    case 2:
        return GetRight();
    case 3:
        return GetBottom();
    }
    return 0;
}

void bCRect::GetCoordinate(TSI32 & a_iOut, TSI32 a_iIndex) const
{
    if (a_iIndex >= 0 && a_iIndex <= 3)
        a_iOut = GetCoordinate(a_iIndex);
}

TSI32 & bCRect::AccessCoordinate(TSI32 a_iIndex)
{
    switch (a_iIndex)
    {
    case 1:
        return AccessTop();
    case 2:
        return AccessRight();
    case 3:
        return AccessBottom();
    }
    // Index 0 arrives here together with the out-of-range ones, so the returned reference always
    // refers to a real field.
    return AccessLeft();
}

void bCRect::SetCoordinate(TSI32 a_iValue, TSI32 a_iIndex)
{
    // Without this check an index such as 7 would overwrite the left side through the fallback of
    // AccessCoordinate.
    if (a_iIndex >= 0 && a_iIndex <= 3)
        AccessCoordinate(a_iIndex) = a_iValue;
}

void bCRect::GetPoint(bCPoint & a_ptOut, TSI32 a_iIndex) const
{
    if (a_iIndex == 0 || a_iIndex == 1)
        a_ptOut = GetPoint(a_iIndex);
}

void bCRect::SetPoint(bCPoint const & a_Point, TSI32 a_iIndex)
{
    if (a_iIndex == 0 || a_iIndex == 1)
        AccessPoint(a_iIndex) = a_Point;
}

// The shift rounds down where a division would round towards zero: sides -3 and 0 give -2, not -1.
bCPoint bCRect::GetCenterPoint() const
{
    // Summed in 64 bits: the midpoint of any two 32-bit values fits in 32 bits.
    return bCPoint(static_cast<TSI32>((static_cast<TSI64>(GetLeft()) + GetRight()) >> 1),
                   static_cast<TSI32>((static_cast<TSI64>(GetTop()) + GetBottom()) >> 1));
}

void bCRect::SetPosX(TSI32 a_iX)
{
    // Read before the left side moves, because SetSizeX derives the right side from the new left:
    // 10..30 moved to 50 keeps width 20 and ends at 70.
    TSI32 const iWidth = GetWidth();
    SetLeft(a_iX);
    SetSizeX(iWidth);
}

void bCRect::SetPosY(TSI32 a_iY)
{
    TSI32 const iHeight = GetHeight();
    SetTop(a_iY);
    SetSizeY(iHeight);
}

// Each axis is treated on its own. The invalid rectangle does not survive this: it becomes
// -1..2147483647 on both axes, a valid and huge area.
void bCRect::Normalize()
{
    if (GetRight() < GetLeft())
        std::swap(AccessLeft(), AccessRight());
    if (GetBottom() < GetTop())
        std::swap(AccessTop(), AccessBottom());
}

TSBool bCRect::Contains(bCPoint const & a_Point) const
{
    return GetLeft() <= a_Point.GetX() && a_Point.GetX() < GetRight() && GetTop() <= a_Point.GetY() &&
           a_Point.GetY() < GetBottom();
}

TSBool bCRect::ContainsInclusive(bCPoint const & a_Point) const
{
    return GetLeft() <= a_Point.GetX() && a_Point.GetX() <= GetRight() && GetTop() <= a_Point.GetY() &&
           a_Point.GetY() <= GetBottom();
}

// On integers a side of length 1 has no interior: with left 4 and right 5 no x passes.
TSBool bCRect::ContainsExclusive(bCPoint const & a_Point) const
{
    return GetLeft() < a_Point.GetX() && a_Point.GetX() < GetRight() && GetTop() < a_Point.GetY() &&
           a_Point.GetY() < GetBottom();
}

TSBool bCRect::Contains(bCRect const & a_Rect) const
{
    return a_Rect.GetLeft() >= GetLeft() && a_Rect.GetTop() >= GetTop() && a_Rect.GetRight() <= GetRight() &&
           a_Rect.GetBottom() <= GetBottom();
}

TSBool bCRect::Intersects(bCRect const & a_Rect) const
{
    return GetLeft() < a_Rect.GetRight() && GetTop() < a_Rect.GetBottom() && a_Rect.GetLeft() < GetRight() &&
           a_Rect.GetTop() < GetBottom();
}

void bCRect::Intersect(bCRect const & a_Rect)
{
    // Tested first because the max/min below would turn 0..10 and 20..30 into the inverted 20..10
    // instead of the one agreed invalid value.
    if (!Intersects(a_Rect))
    {
        Invalidate();
        return;
    }
    SetRect(std::max(GetLeft(), a_Rect.GetLeft()), std::max(GetTop(), a_Rect.GetTop()),
            std::min(GetRight(), a_Rect.GetRight()), std::min(GetBottom(), a_Rect.GetBottom()));
}

bCRect bCRect::GetIntersected(bCRect const & a_Rect) const
{
    bCRect Result(*this);
    Result.Intersect(a_Rect);
    return Result;
}

// Starting from the invalid rectangle, the result equals a_Rect as long as its right and bottom
// are at least -1.
void bCRect::Merge(bCRect const & a_Rect)
{
    SetRect(std::min(GetLeft(), a_Rect.GetLeft()), std::min(GetTop(), a_Rect.GetTop()),
            std::max(GetRight(), a_Rect.GetRight()), std::max(GetBottom(), a_Rect.GetBottom()));
}

// The point becomes a side, not a covered pixel: merging (3, 4) into the invalid rectangle gives
// (3, 4, 3, 4), which ContainsInclusive accepts for that point and the half-open Contains does
// not.
void bCRect::Merge(bCPoint const & a_Point)
{
    SetRect(std::min(GetLeft(), a_Point.GetX()), std::min(GetTop(), a_Point.GetY()),
            std::max(GetRight(), a_Point.GetX()), std::max(GetBottom(), a_Point.GetY()));
}

bCRect bCRect::GetMerged(bCRect const & a_Rect) const
{
    bCRect Result(*this);
    Result.Merge(a_Rect);
    return Result;
}

void bCRect::Translate(TSI32 a_iDX, TSI32 a_iDY)
{
    m_ptTopLeft.Translate(a_iDX, a_iDY);
    m_ptBottomRight.Translate(a_iDX, a_iDY);
}

void bCRect::InvTranslate(TSI32 a_iDX, TSI32 a_iDY)
{
    m_ptTopLeft.InvTranslate(a_iDX, a_iDY);
    m_ptBottomRight.InvTranslate(a_iDX, a_iDY);
}

// The argument serves as four separate margins, not as an area: (1, 2, 3, 4) turns (10, 10, 20,
// 20) into (9, 8, 23, 24).
void bCRect::Widen(bCRect const & a_Margins)
{
    m_ptTopLeft.InvTranslate(a_Margins.GetLeft(), a_Margins.GetTop());
    m_ptBottomRight.Translate(a_Margins.GetRight(), a_Margins.GetBottom());
}

void bCRect::Widen(bCPoint const & a_Margins)
{
    m_ptTopLeft.InvTranslate(a_Margins);
    m_ptBottomRight.Translate(a_Margins);
}

void bCRect::Inflate(TSI32 const & a_iMargin)
{
    Widen(bCPoint(a_iMargin, a_iMargin));
}

// Nothing stops the sides from crossing: 0..10 shrunk by 6 on both sides becomes 6..4, which
// IsValid reports as false.
void bCRect::Shrink(bCRect const & a_Margins)
{
    m_ptTopLeft.Translate(a_Margins.GetLeft(), a_Margins.GetTop());
    m_ptBottomRight.InvTranslate(a_Margins.GetRight(), a_Margins.GetBottom());
}

void bCRect::Shrink(bCPoint const & a_Margins)
{
    m_ptTopLeft.Translate(a_Margins);
    m_ptBottomRight.InvTranslate(a_Margins);
}

bCIStream & bCRect::operator<<(bCIStream & a_Stream)
{
    // The object is read as one block, so the order of the members is also the stream format.
    g_ReadRawBlock(a_Stream, *this);
    return a_Stream;
}

bCOStream & bCRect::operator>>(bCOStream & a_Stream) const
{
    g_WriteRawBlock(a_Stream, *this);
    return a_Stream;
}
