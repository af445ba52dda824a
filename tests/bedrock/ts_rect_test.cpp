/*
 * Exercises the integer point and rectangle: their shared memory layout with the platform
 * structures, access by index, wrapping and rounding arithmetic, containment, intersection, union
 * and resizing. Most cases sit in tables that give the input and the expected results, and the
 * loops run operators and their assigning forms on copies so that rows do not influence each
 * other. The tests share nothing but the constant for the invalid rectangle, which is what
 * Invalidate sets and what an intersection without overlap returns. The printing helpers serve the
 * failure messages.
 */
#include "bedrock/math/ts_rect.h"

#include <cstring>
#include <type_traits>

#include <gtest/gtest.h>

// The conversions to tagPOINT and tagRECT and the memcpy further down rely on these properties. A
// virtual function or a user-written copy constructor would break them, and then the build stops
// here.
static_assert(std::is_standard_layout_v<bCPoint> && std::is_trivially_copyable_v<bCPoint>);
static_assert(std::is_standard_layout_v<bCRect> && std::is_trivially_copyable_v<bCRect>);

namespace
{
    // Left and top hold the largest 32-bit value, so the smaller coordinate of the other rectangle
    // replaces them in a union; right and bottom of -1 give way to coordinates of zero or more.
    bCRect const kInvalid(2147483647, 2147483647, -1, -1);
}

// GoogleTest finds PrintTo through the namespace of the argument type. That is the global one
// here, so the overloads must stay outside the unnamed namespace.
void PrintTo(bCPoint const & a_Point, std::ostream * a_pOut)
{
    *a_pOut << "(" << a_Point.GetX() << ", " << a_Point.GetY() << ")";
}

void PrintTo(bCRect const & a_Rect, std::ostream * a_pOut)
{
    *a_pOut << "(" << a_Rect.GetLeft() << ", " << a_Rect.GetTop() << ", " << a_Rect.GetRight() << ", "
            << a_Rect.GetBottom() << ")";
}

TEST(Point, SharesThePlatformLayout)
{
    bCPoint    pt(3, -7);
    // The conversion gives a reference to the point itself, not to a copy, so the write through
    // the pointer conversion below shows up in pt.
    tagPOINT & Raw = pt;
    EXPECT_EQ(3, Raw.x);
    EXPECT_EQ(-7, Raw.y);
    static_cast<tagPOINT *>(pt)->y = 9;
    EXPECT_EQ(9, pt.GetY());
    tagPOINT const Other = {11, 12};
    pt                   = Other;
    EXPECT_EQ(bCPoint(11, 12), pt);
    EXPECT_EQ(bCPoint(Other), pt);
}

TEST(Point, AccessAndArithmetic)
{
    bCPoint pt(1, 2);
    pt[0] = 5;
    pt[1] += 1;
    EXPECT_EQ(bCPoint(5, 3), pt);
    EXPECT_EQ(5, pt[7]); // any index other than 1 is x
    EXPECT_EQ(bCPoint(6, 7), pt + bCPoint(1, 4));
    EXPECT_EQ(bCPoint(4, -1), pt - bCPoint(1, 4));
    EXPECT_EQ(bCPoint(-5, -3), -pt);
    // Unary plus returns the object itself, which comparing the addresses proves.
    EXPECT_EQ(&pt, &+pt);
    pt.Translate(10, 20);
    EXPECT_EQ(bCPoint(15, 23), pt);
    pt -= bCPoint(15, 23);
    EXPECT_EQ(bCPoint(0, 0), pt);
    pt.SetPoint(1, 1);
    pt.InvTranslate(bCPoint(2, 3));
    EXPECT_EQ(bCPoint(-1, -2), pt);
    pt.Clear();
    EXPECT_TRUE(pt == bCPoint(0, 0));
    EXPECT_TRUE(pt != bCPoint(0, 1));
}

TEST(Point, SumsWrapAroundWithoutUndefinedBehaviour)
{
    // Signed overflow is undefined in C++, so the operators must not add plain ints here; the
    // expected result is the 32-bit wrap from the largest to the smallest value.
    EXPECT_EQ(bCPoint(INT32_MIN, 0), bCPoint(INT32_MAX, 0) + bCPoint(1, 0));
    // The smallest 32-bit value has no positive counterpart, so negating it gives the same value
    // again.
    EXPECT_EQ(bCPoint(INT32_MIN, 0), -bCPoint(INT32_MIN, 0));
}

TEST(Point, ScalingRoundsHalfToEven)
{
    // Ties go to the even neighbour: 3 * 0.5 = 1.5 gives 2 and 5 * 0.5 = 2.5 also gives 2, while 7
    // * 0.5 = 3.5 gives 4. invScaled is the quotient, 3 / 0.5 = 6.
    struct Case
    {
        bCPoint in;
        float   factor;
        bCPoint scaled;
        bCPoint invScaled;
    };
    Case const cases[] = {
        {bCPoint(3, 5), 0.5f, bCPoint(2, 2), bCPoint(6, 10)},
        {bCPoint(-3, 7), 0.5f, bCPoint(-2, 4), bCPoint(-6, 14)},
        {bCPoint(10, 20), 0.25f, bCPoint(2, 5), bCPoint(40, 80)},
        {bCPoint(10, 3), 0.0f, bCPoint(0, 0), bCPoint(10, 3)}, // dividing by 0 changes nothing
    };
    for (Case const & c : cases)
    {
        EXPECT_EQ(c.scaled, c.in * c.factor) << c.factor;
        EXPECT_EQ(c.invScaled, c.in / c.factor) << c.factor;
        bCPoint pt(c.in);
        pt *= c.factor;
        EXPECT_EQ(c.scaled, pt);
        pt = c.in;
        pt /= c.factor;
        EXPECT_EQ(c.invScaled, pt);
    }
}

TEST(Rect, SharesThePlatformLayout)
{
    bCRect rc(1, 2, 3, 4);
    int    arrRaw[4];
    std::memcpy(arrRaw, &rc, sizeof(arrRaw));
    EXPECT_EQ(1, arrRaw[0]);
    EXPECT_EQ(2, arrRaw[1]);
    EXPECT_EQ(3, arrRaw[2]);
    EXPECT_EQ(4, arrRaw[3]);
    tagRECT & Raw = rc;
    Raw.bottom    = 40;
    EXPECT_EQ(40, rc.GetBottom());
    tagRECT const Other = {5, 6, 7, 8};
    rc                  = Other;
    EXPECT_EQ(bCRect(5, 6, 7, 8), rc);
    EXPECT_EQ(7, static_cast<tagRECT const *>(rc)->right);
}

TEST(Rect, CoordinatesAndCornersByIndex)
{
    bCRect rc(10, 20, 30, 40);
    for (TSI32 i = 0; i < 4; ++i)
        EXPECT_EQ(10 * (i + 1), rc(i));
    // An index outside 0..3 reads as 0, whereas the access form has to return a reference and
    // falls back to the left edge. A write through that reference would therefore change left.
    EXPECT_EQ(0, rc.GetCoordinate(7));
    EXPECT_EQ(0, rc.GetCoordinate(-1));
    EXPECT_EQ(&rc.AccessLeft(), &rc.AccessCoordinate(7));
    EXPECT_EQ(&rc.AccessBottom(), &rc(3));

    TSI32 iOut = 99;
    // The form with an output argument leaves it alone on a bad index, which the 99 makes visible.
    // The setter likewise ignores the call.
    rc.GetCoordinate(iOut, 4);
    EXPECT_EQ(99, iOut);
    rc.GetCoordinate(iOut, 2);
    EXPECT_EQ(30, iOut);
    rc.SetCoordinate(-5, 4);
    EXPECT_EQ(bCRect(10, 20, 30, 40), rc);
    rc.SetCoordinate(35, 2);
    EXPECT_EQ(bCRect(10, 20, 35, 40), rc);

    EXPECT_EQ(bCPoint(10, 20), rc[0]);
    EXPECT_EQ(bCPoint(35, 40), rc[1]);
    // Points follow the same pattern: access by a bad index falls back to the top left corner,
    // while getting and setting by one do nothing.
    EXPECT_EQ(&rc.AccessTopLeft(), &rc.AccessPoint(5));
    bCPoint pt(1, 1);
    rc.GetPoint(pt, 5);
    EXPECT_EQ(bCPoint(1, 1), pt);
    rc.GetPoint(pt, 1);
    EXPECT_EQ(bCPoint(35, 40), pt);
    rc.SetPoint(bCPoint(0, 0), 2);
    EXPECT_EQ(bCRect(10, 20, 35, 40), rc);
    rc.SetPoint(bCPoint(0, 0), 0);
    EXPECT_EQ(bCRect(0, 0, 35, 40), rc);
    rc.SetRect();
    EXPECT_EQ(bCRect(0, 0, 0, 0), rc);
}

TEST(Rect, SizeAndPosition)
{
    bCRect rc(2, 3, 12, 8);
    EXPECT_EQ(10, rc.GetWidth());
    EXPECT_EQ(5, rc.GetHeight());
    EXPECT_EQ(bCPoint(10, 5), rc.GetMagnitude());
    // Setting a position moves the rectangle and keeps its size: left becomes -4 and right -4 + 10
    // = 6. Setting a size moves the right or bottom edge instead: -4 + 1 = -3.
    rc.SetPosX(-4);
    rc.SetPosY(100);
    EXPECT_EQ(bCRect(-4, 100, 6, 105), rc);
    rc.SetSizeX(1);
    rc.SetSizeY(0);
    EXPECT_EQ(bCRect(-4, 100, -3, 100), rc);
}

TEST(Rect, CenterRoundsTowardsMinusInfinity)
{
    // The midpoint is rounded down, also for negative sums: (-3 + 0) / 2 = -1.5 gives -2, where
    // C++ integer division would give -1.
    struct Case
    {
        bCRect  rc;
        bCPoint center;
    };
    Case const cases[] = {
        {bCRect(-3, 0, 0, 0), bCPoint(-2, 0)},
        {bCRect(0, 0, 3, 5), bCPoint(1, 2)},
        {bCRect(-5, -5, 0, -2), bCPoint(-3, -4)},
        // Sums beyond 32 bits still give the midpoint.
        {bCRect(2147483647, -2147483647 - 1, 2147483647, -2147483647 - 1), bCPoint(2147483647, -2147483647 - 1)},
    };
    for (Case const & c : cases)
        EXPECT_EQ(c.center, c.rc.GetCenterPoint());
}

TEST(Rect, ValidityAndEmptiness)
{
    // Emptiness needs both extents to be zero, so a rectangle without width but 5 high is not
    // empty. Validity merely asks that no maximum lies below its minimum.
    EXPECT_FALSE(bCRect(0, 0, 0, 5).IsEmpty());
    EXPECT_TRUE(bCRect(2, 3, 2, 3).IsEmpty());
    EXPECT_FALSE(bCRect(5, 0, 4, 0).IsValid());
    EXPECT_FALSE(bCRect(0, 5, 0, 4).IsNormalized());
    EXPECT_TRUE(bCRect(0, 0, 0, 5).IsValid());

    bCRect rc(10, 8, 2, 4);
    // The axes are ordered independently: x goes from 10..2 to 2..10 and y from 8..4 to 4..8. A
    // second call must change nothing.
    rc.Normalize();
    EXPECT_EQ(bCRect(2, 4, 10, 8), rc);
    rc.Normalize();
    EXPECT_EQ(bCRect(2, 4, 10, 8), rc);

    rc.Invalidate();
    EXPECT_EQ(kInvalid, rc);
    EXPECT_FALSE(rc.IsValid());
}

TEST(Rect, ContainmentIsHalfOpen)
{
    bCRect const rc(0, 0, 10, 10);
    // The three answers differ on the border alone. Contains takes the left and top edges but not
    // the right and bottom ones, the inclusive form takes all four edges and the exclusive form
    // none.
    struct Case
    {
        bCPoint pt;
        TSBool  contains;
        TSBool  inclusive;
        TSBool  exclusive;
    };
    Case const cases[] = {
        {bCPoint(0, 0), true, true, false},    {bCPoint(9, 9), true, true, true},
        {bCPoint(10, 5), false, true, false},  {bCPoint(10, 10), false, true, false},
        {bCPoint(0, 5), true, true, false},    {bCPoint(5, 5), true, true, true},
        {bCPoint(-1, 5), false, false, false}, {bCPoint(5, 11), false, false, false},
    };
    for (Case const & c : cases)
    {
        EXPECT_EQ(c.contains, rc.Contains(c.pt)) << c.pt.GetX() << "," << c.pt.GetY();
        EXPECT_EQ(c.inclusive, rc.ContainsInclusive(c.pt)) << c.pt.GetX() << "," << c.pt.GetY();
        EXPECT_EQ(c.exclusive, rc.ContainsExclusive(c.pt)) << c.pt.GetX() << "," << c.pt.GetY();
    }
    // For rectangles the outer edges count as inside, so a rectangle contains itself although its
    // corner (10, 10) is not contained as a point.
    EXPECT_TRUE(rc.Contains(bCRect(0, 0, 10, 10)));
    EXPECT_TRUE(rc.Contains(bCRect(2, 3, 4, 5)));
    EXPECT_FALSE(rc.Contains(bCRect(2, 3, 11, 5)));
    EXPECT_FALSE(rc.Contains(bCRect(-1, 3, 4, 5)));
}

TEST(Rect, IntersectionAndUnion)
{
    // The fields merged and intersection are the results of | and &. Without overlap the
    // intersection is the invalid rectangle, not one of zero size.
    struct Case
    {
        bCRect a;
        bCRect b;
        TSBool intersects;
        bCRect intersection;
        bCRect merged;
    };
    Case const cases[] = {
        // Touching rectangles do not intersect.
        {bCRect(0, 0, 10, 10), bCRect(10, 0, 20, 10), false, kInvalid, bCRect(0, 0, 20, 10)},
        {bCRect(0, 0, 10, 10), bCRect(5, -5, 15, 5), true, bCRect(5, 0, 10, 5), bCRect(0, -5, 15, 10)},
        {bCRect(0, 0, 10, 10), bCRect(2, 2, 3, 3), true, bCRect(2, 2, 3, 3), bCRect(0, 0, 10, 10)},
        {bCRect(0, 0, 10, 10), bCRect(0, 20, 10, 30), false, kInvalid, bCRect(0, 0, 10, 30)},
        // The invalid rectangle is neutral for the union.
        {bCRect(3, 4, 5, 6), kInvalid, false, kInvalid, bCRect(3, 4, 5, 6)},
    };
    for (Case const & c : cases)
    {
        EXPECT_EQ(c.intersects, c.a.Intersects(c.b));
        // The test is repeated with swapped operands because intersecting must not depend on which
        // rectangle asks.
        EXPECT_EQ(c.intersects, c.b.Intersects(c.a));
        EXPECT_EQ(c.intersection, c.a & c.b);
        EXPECT_EQ(c.intersection, c.a.GetIntersected(c.b));
        EXPECT_EQ(c.merged, c.a | c.b);
        bCRect rc(c.a);
        rc &= c.b;
        EXPECT_EQ(c.intersection, rc);
        rc = c.a;
        rc |= c.b;
        EXPECT_EQ(c.merged, rc);
    }
}

TEST(Rect, InvalidRectangleStartsABoundingRectangle)
{
    bCRect rc;
    rc.Invalidate();
    // The first point replaces all four edges. Starting from a zero rectangle would instead have
    // kept (0, 0) inside the bounds. The second point (7, 1) then moves right to 7 and top to 1.
    rc.Merge(bCPoint(3, 4));
    EXPECT_EQ(bCRect(3, 4, 3, 4), rc);
    rc.Merge(bCPoint(7, 1));
    EXPECT_EQ(bCRect(3, 1, 7, 4), rc);
}

TEST(Rect, MovingAndResizing)
{
    bCRect const rc(10, 20, 30, 40);
    EXPECT_EQ(bCRect(11, 18, 31, 38), rc + bCPoint(1, -2));
    EXPECT_EQ(bCRect(9, 22, 29, 42), rc - bCPoint(1, -2));
    bCRect rcMoved(rc);
    rcMoved.Translate(5, 5);
    rcMoved.InvTranslate(bCPoint(5, 5));
    EXPECT_EQ(rc, rcMoved);
    rcMoved += bCPoint(1, 1);
    rcMoved -= bCPoint(2, 2);
    EXPECT_EQ(bCRect(9, 19, 29, 39), rcMoved);

    // The lambdas capture nothing and so convert to plain function pointers. Widening by (1, 2, 3,
    // 4) moves each edge outwards by its own amount: 10 - 1, 20 - 2, 30 + 3, 40 + 4; shrinking
    // moves them inwards.
    struct Case
    {
        char const * name;
        void (*change)(bCRect &);
        bCRect expected;
    };
    Case const cases[] = {
        {"Widen(rect)", [](bCRect & r) { r.Widen(bCRect(1, 2, 3, 4)); }, bCRect(9, 18, 33, 44)},
        {"Widen(point)", [](bCRect & r) { r.Widen(bCPoint(1, 2)); }, bCRect(9, 18, 31, 42)},
        {"Inflate", [](bCRect & r) { r.Inflate(3); }, bCRect(7, 17, 33, 43)},
        {"Shrink(rect)", [](bCRect & r) { r.Shrink(bCRect(1, 2, 3, 4)); }, bCRect(11, 22, 27, 36)},
        {"Shrink(point)", [](bCRect & r) { r.Shrink(bCPoint(1, 2)); }, bCRect(11, 22, 29, 38)},
    };
    for (Case const & c : cases)
    {
        bCRect r(rc);
        c.change(r);
        EXPECT_EQ(c.expected, r) << c.name;
    }
}

TEST(Rect, EqualityComparesAllFields)
{
    bCRect const rc(1, 2, 3, 4);
    for (TSI32 i = 0; i < 4; ++i)
    {
        // Changes one field per pass, so a comparison that left out a field would fail for its
        // index.
        bCRect Other(rc);
        Other(i) += 1;
        EXPECT_TRUE(rc != Other) << i;
        EXPECT_FALSE(rc == Other) << i;
    }
    EXPECT_TRUE(rc == bCRect(bCPoint(1, 2), bCPoint(3, 4)));
}
