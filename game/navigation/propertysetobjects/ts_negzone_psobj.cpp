/*
 * Treats a hole in the ground as a closed outline of stakes in the XZ plane: it tells whether a
 * point or stretch meets the hole and picks the stake a character should walk to on its way round.
 * The stakes are set first, then OnStakesChanged derives the bounding circle and the winding that
 * the stretch test relies on. A stretch test leaves its line, the side of each stake and the entry
 * and exit edges in members, and the evasion reads those. The evasion runs further stretch tests
 * on the same object, so it overwrites that state as it goes.
 */
#include "game/navigation/propertysetobjects/ts_negzone_psobj.h"

#include <cmath>

#include "bedrock/math/ts_infcylinder.h"
#include "bedrock/math/ts_triangle.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"

namespace
{
    // Angles this close to pi mean the point lies on the edge between the
    // two stakes.
    TSF32 const g_fNegZoneOnEdgeAngle = g_fPI - 0.001f;
    // Evasions that ask one another for a better point stop after this many
    // nested rounds with the point they have.
    TSI32 const g_iNegZoneMaxEvadeDepth = 8;

    // The dot product of two normalised vectors can round to just past 1, say 1.0000001, where
    // acos gives NaN. The clamp keeps one such angle from spoiling a whole angle sum.
    TSF32 NegZoneArcCos(TSF32 a_fDot)
    {
        if (a_fDot > 1.0f)
            a_fDot = 1.0f;
        else if (a_fDot < -1.0f)
            a_fDot = -1.0f;
        return std::acos(a_fDot);
    }

    // Drops the height. World Z becomes the Y of the 2D vector, so GetY on the 2D points below
    // means world Z.
    bCVector2 NegZoneXZ(bCVector const & a_vecPoint)
    {
        return bCVector2(a_vecPoint.GetX(), a_vecPoint.GetZ());
    }

    // The way back from NegZoneXZ, at height 0, so that lengths and angles between such points are
    // those of the ground plane.
    bCVector NegZoneFlat(bCVector2 const & a_vecPoint)
    {
        return bCVector(a_vecPoint.GetX(), 0.0f, a_vecPoint.GetY());
    }

    // Compares without a tolerance: a computed point that differs from a stake in the last digit
    // counts as another point.
    TSBool NegZoneSamePoint(bCVector2 const & a_vecA, bCVector2 const & a_vecB)
    {
        return a_vecA.GetX() == a_vecB.GetX() && a_vecA.GetY() == a_vecB.GetY();
    }

    // Keeps an evasion's nesting count for the length of one call.
    class CNegZoneEvadeDepth
    {
    public:
        // Raises the shared count here and lowers it in the destructor, so the early returns of
        // the evasions cannot leave it raised.
        explicit CNegZoneEvadeDepth(TSI32 & a_iDepth) : m_iDepth(++a_iDepth) {}
        ~CNegZoneEvadeDepth() { --m_iDepth; }
        // RunEvasion, RunTargetInZoneNavigation and RunNPCInZoneNavigation take one level each.
        // The eighth level still runs and the ninth returns at once, which ends the calls the last
        // two make to each other.
        TSBool TooDeep() const { return m_iDepth > g_iNegZoneMaxEvadeDepth; }

    private:
        TSI32 & m_iDepth;
    };
} // namespace

gCNegZone_PSObj::gCNegZone_PSObj() = default;

// Takes nothing from the source. In particular the boundary pointer is not shared, since both
// destructors would delete it.
gCNegZone_PSObj::gCNegZone_PSObj(gCNegZone_PSObj const &) {}

gCNegZone_PSObj::~gCNegZone_PSObj()
{
    Destroy();
}

bEResult gCNegZone_PSObj::CopyFrom(gCNegZone_PSObj const &)
{
    return bEResult_Ok;
}

// The boundary is owned and deleted, while the navigation is a borrowed pointer that is only
// forgotten. Stakes, centre and radius stay. With the side values emptied, a hole that has stakes
// cannot evade until a stretch test fills them again.
void gCNegZone_PSObj::Invalidate()
{
    delete m_pBoundary;
    m_pBoundary   = nullptr;
    m_pNavigation = nullptr;
    m_arrSideValues.RemoveAll();
}

void gCNegZone_PSObj::Destroy()
{
    Invalidate();
}

// Changes the stakes only: circle and winding still describe the earlier ones until
// OnStakesChanged runs. The list passed must not be the hole's own, which is emptied before the
// copy.
void gCNegZone_PSObj::SetWorldPoint(bTValArray<bCVector> const & a_arrPoints)
{
    m_arrWorldPoints.RemoveAll();
    for (TSI32 i = 0; i < a_arrPoints.GetCount(); ++i)
        m_arrWorldPoints.Add(a_arrPoints[i]);
}

void gCNegZone_PSObj::SetRadius(TSF32 a_fRadius)
{
    m_fRadius = a_fRadius;
    // The cylinder was built with the old radius, so it is dropped and the next point or stretch
    // test builds a new one. SetWorldRadiusOffset does the same for the centre.
    delete m_pBoundary;
    m_pBoundary = nullptr;
}

void gCNegZone_PSObj::SetWorldRadiusOffset(bCVector const & a_vecCentre)
{
    m_vecWorldRadiusOffset = a_vecCentre;
    delete m_pBoundary;
    m_pBoundary = nullptr;
}

bCVector2 gCNegZone_PSObj::StakeXZ(TSI32 a_iStake) const
{
    return NegZoneXZ(m_arrWorldPoints[a_iStake]);
}

TSBool gCNegZone_PSObj::IntersectsArea(bCVector const & a_vecCentre, TSF32 a_fRadius) const
{
    TSF32 const fReach = m_fRadius + a_fRadius;
    // Compares squares to save the root. Height counts here, and circles that just touch do not
    // meet: radii 3 and 2 with centres 5 apart give 25 < 25.
    return (a_vecCentre - m_vecWorldRadiusOffset).GetSquareMagnitude() < fReach * fReach;
}

TSBool gCNegZone_PSObj::IntersectsPoint(bCVector const & a_vecPoint, TSBool a_bOnBorder)
{
    if (!m_pBoundary)
        m_pBoundary = new bCInfCylinder(m_vecWorldRadiusOffset, m_fRadius);
    // The cylinder turns away distant points before the costlier walk round the stakes.
    if (!m_pBoundary->Contains(a_vecPoint))
        return TSFalse;
    return Test3DPointInZone(a_vecPoint, a_bOnBorder);
}

TSBool gCNegZone_PSObj::Test3DPointInZone(bCVector const & a_vecPoint, TSBool a_bOnBorder) const
{
    return StakesContain(m_arrWorldPoints, a_vecPoint, a_bOnBorder);
}

// Adds up the signed angles under which the edges are seen from the point. From the middle of a
// square each edge spans a quarter turn, together 2 pi; from a point well outside, the turns
// cancel to 0.
TSBool gCNegZone_PSObj::StakesContain(bTValArray<bCVector> const & a_arrStakes, bCVector const & a_vecPoint,
                                      TSBool a_bOnBorder)
{
    auto const  StakeOf = [&a_arrStakes](TSI32 a_iStake) { return NegZoneXZ(a_arrStakes[a_iStake]); };
    TSI32 const iCount  = a_arrStakes.GetCount();
    // A hole without stakes holds nothing.
    if (iCount == 0)
        return TSFalse;
    bCVector2 const p = NegZoneXZ(a_vecPoint);
    bCVector2       u = StakeOf(iCount - 1) - p;
    bCVector2       v = StakeOf(0) - p;
    // A point on a stake has no direction to that stake, so it must be answered before the vectors
    // are normalised.
    if (u.GetSquareMagnitude() == 0.0f || v.GetSquareMagnitude() == 0.0f)
        return a_bOnBorder;
    u.Normalize();
    v.Normalize();
    auto const Signed = [](bCVector2 const & a_u, bCVector2 const & a_v, TSF32 a_fAngle)
    {
        // The Y of the cross product of (u.x, 0, u.y) and (v.x, 0, v.y).
        TSF32 const fCrossY = a_u.GetY() * a_v.GetX() - a_u.GetX() * a_v.GetY();
        return fCrossY > 0.0f ? -a_fAngle : a_fAngle;
    };
    TSF32 fAngle = NegZoneArcCos(u.GetDotProduct(v));
    // On an edge its two stakes lie in opposite directions. Rounding would decide the sign of that
    // half turn, so the case is answered before it enters the sum.
    if (fAngle > g_fNegZoneOnEdgeAngle)
        return a_bOnBorder;
    TSF32 fSum = Signed(u, v, fAngle);
    for (TSI32 i = 1; i < iCount; ++i)
    {
        u = v;
        v = StakeOf(i) - p;
        if (v.GetSquareMagnitude() == 0.0f)
            return TSTrue;
        v.Normalize();
        fAngle = NegZoneArcCos(u.GetDotProduct(v));
        if (fAngle > g_fNegZoneOnEdgeAngle)
            return TSTrue;
        fSum += Signed(u, v, fAngle);
    }
    // For an outline that does not cross itself the sum is near 2 pi or near 0, so pi separates
    // the two with plenty of room for rounding. The absolute value makes the test work for either
    // winding.
    return std::fabs(fSum) > g_fPI;
}

// Splits the full turn at one stake between the two sums: theta goes to one and 2 pi - theta to
// the other, by the sign of the cross product's Y. Both vectors are normalised in place. A vector
// of length zero adds nothing and returns False.
bEResult gCNegZone_PSObj::AddLeftAndRightAngle(bCVector & a_vecA, bCVector & a_vecB, TSF32 & a_fFirst,
                                               TSF32 & a_fSecond)
{
    TSF32 const fA = std::sqrt(a_vecA.GetSquareMagnitude());
    TSF32 const fB = std::sqrt(a_vecB.GetSquareMagnitude());
    if (fA == 0.0f || fB == 0.0f)
        return bEResult_False;
    a_vecA                = a_vecA * (1.0f / fA);
    a_vecB                = a_vecB * (1.0f / fB);
    TSF32 const    fTheta = NegZoneArcCos(a_vecA.GetDotProduct(a_vecB));
    bCVector const vecC   = bCVector::CrossProduct(a_vecA, a_vecB);
    if (vecC.GetSquareMagnitude() != 0.0f && vecC.GetY() < 0.0f)
    {
        a_fFirst += fTheta;
        a_fSecond += 2.0f * g_fPI - fTheta;
    }
    else
    {
        a_fFirst += 2.0f * g_fPI - fTheta;
        a_fSecond += fTheta;
    }
    return bEResult_Ok;
}

bEResult gCNegZone_PSObj::GetAngleSums(TSF32 & a_fFirst, TSF32 & a_fSecond) const
{
    return StakeAngleSums(m_arrWorldPoints, a_fFirst, a_fSecond);
}

// Sums the angles on both sides of the outline. For the XZ square (0,0), (1,0), (1,1), (0,1) each
// corner adds 3/2 pi to the first sum and pi/2 to the second, giving 6 pi and 2 pi. Fewer than
// three stakes, or two equal neighbours, return False, and the sums are then not complete.
bEResult gCNegZone_PSObj::StakeAngleSums(bTValArray<bCVector> const & a_arrStakes, TSF32 & a_fFirst, TSF32 & a_fSecond)
{
    auto const StakeOf = [&a_arrStakes](TSI32 a_iStake) { return NegZoneXZ(a_arrStakes[a_iStake]); };
    a_fFirst           = 0.0f;
    a_fSecond          = 0.0f;
    TSI32 const iCount = a_arrStakes.GetCount();
    if (iCount < 3)
        return bEResult_False;
    auto Vertex = [&](TSI32 a_iVertex)
    {
        TSI32 const    iPrevious = a_iVertex == 0 ? iCount - 1 : a_iVertex - 1;
        TSI32 const    iNext     = a_iVertex == iCount - 1 ? 0 : a_iVertex + 1;
        bCVector const vecV      = NegZoneFlat(StakeOf(a_iVertex));
        bCVector       vecA      = NegZoneFlat(StakeOf(iPrevious)) - vecV;
        bCVector       vecB      = NegZoneFlat(StakeOf(iNext)) - vecV;
        return AddLeftAndRightAngle(vecA, vecB, a_fFirst, a_fSecond);
    };
    if (Vertex(iCount - 1) != bEResult_Ok)
        return bEResult_False;
    for (TSI32 i = 0; i <= iCount - 2; ++i)
        if (Vertex(i) != bEResult_Ok)
            return bEResult_False;
    return bEResult_Ok;
}

// Must run after the stakes change. The centre is the mean of the stakes and the radius the
// distance to the farthest one, so the circle encloses them without being the smallest that does.
void gCNegZone_PSObj::OnStakesChanged()
{
    TSI32 const iCount = m_arrWorldPoints.GetCount();
    bCVector    vecMean(0.0f, 0.0f, 0.0f);
    for (TSI32 i = 0; i < iCount; ++i)
        vecMean += m_arrWorldPoints[i];
    if (iCount > 0)
        vecMean = vecMean * (1.0f / static_cast<TSF32>(iCount));
    TSF32 fRadius = 0.0f;
    for (TSI32 i = 0; i < iCount; ++i)
    {
        TSF32 const fDistance = std::sqrt((m_arrWorldPoints[i] - vecMean).GetSquareMagnitude());
        if (fDistance > fRadius)
            fRadius = fDistance;
    }
    SetWorldRadiusOffset(vecMean);
    SetRadius(fRadius);
    TSF32 fFirst = 0.0f, fSecond = 0.0f;
    // The inner angles make up the smaller sum, so the square with 6 pi and 2 pi counts as CCW.
    // When the sums fail, the winding keeps its earlier value.
    if (GetAngleSums(fFirst, fSecond) == bEResult_Ok)
        m_bZoneIsCCW = fSecond <= fFirst;
}

TSBool gCNegZone_PSObj::IsZoneIllegal() const
{
    return StakesCross(m_arrWorldPoints);
}

TSBool gCNegZone_PSObj::StakesCross(bTValArray<bCVector> const & a_arrStakes)
{
    TSI32 const iCount = a_arrStakes.GetCount();
    if (iCount < 3)
        return TSFalse;
    auto At = [&a_arrStakes](TSI32 a_iIndex, TSF32 a_fY)
    { return bCVector(a_arrStakes[a_iIndex].GetX(), a_fY, a_arrStakes[a_iIndex].GetZ()); };
    // The other edge as a triangle standing on it: the flat edge meets it
    // where the two edges cross.
    auto Crosses = [&](bCStretch const & a_Stretch, TSI32 a_iFrom, TSI32 a_iTo)
    {
        bCTriangle const Triangle(At(a_iFrom, 0.0f), At(a_iTo, 10.0f), At(a_iTo, -10.0f));
        TSF32            fT = 0.0f;
        return Triangle.Intersects(a_Stretch, fT);
    };
    for (TSI32 i = 0; i <= iCount - 2; ++i)
    {
        bCStretch const Stretch(At(i, 0.0f), At(i + 1, 0.0f));
        // Starts at i + 2 because the next edge shares a stake with this one and would meet it
        // there. With four stakes, edge 0-1 is tested against 2-3 and edge 1-2 against the closing
        // edge 3-0; three stakes leave no pair to test.
        for (TSI32 j = i + 2; j <= iCount - 2; ++j)
            if (Crosses(Stretch, j, j + 1))
                return TSTrue;
        // The closing edge shares a stake with the first edge and with the last one, so both are
        // left out.
        if (i >= 1 && i != iCount - 2 && Crosses(Stretch, iCount - 1, 0))
            return TSTrue;
    }
    return TSFalse;
}

TSBool gCNegZone_PSObj::IntersectsStretch(bCStretch const & a_Stretch, TSF32 & a_fDistance,
                                          gCNavigation_PS * a_pNavigation, TSBool a_bFirstHit)
{
    if (!m_pBoundary)
        m_pBoundary = new bCInfCylinder(m_vecWorldRadiusOffset, m_fRadius);
    // Both ends are tested as well as the line, so a stretch that starts or ends within the circle
    // still reaches the exact test. A stretch turned away here leaves the members of the previous
    // test as they were.
    if (!m_pBoundary->Cull(a_Stretch) && !m_pBoundary->Contains(a_Stretch.GetStart()) &&
        !m_pBoundary->Contains(a_Stretch.GetEnd()))
        return TSFalse;
    // A null navigation keeps the one given earlier, which the evasion goes on using.
    if (a_pNavigation)
        m_pNavigation = a_pNavigation;
    return TestRealIntersection(a_Stretch, a_fDistance, a_bFirstHit);
}

// True when the way is free. It runs the full test, so it replaces the stretch state that a later
// GetEvade works from.
TSBool gCNegZone_PSObj::TestStretch(bCStretch const & a_Stretch)
{
    TSF32 fDistance = 0.0f;
    return !IntersectsStretch(a_Stretch, fDistance, nullptr, TSFalse);
}

// Finds where the stretch crosses the outline and stores the first and last crossing with their
// edges. Parameters run from 0 at the start to 1 at the end.
TSBool gCNegZone_PSObj::TestRealIntersection(bCStretch const & a_Stretch, TSF32 & a_fDistance, TSBool a_bFirstHit)
{
    m_Stretch           = a_Stretch;
    m_vecStart          = NegZoneXZ(a_Stretch.GetStart());
    m_vecEnd            = NegZoneXZ(a_Stretch.GetEnd());
    bCVector2 const & S = m_vecStart;
    m_vecDirection      = m_vecEnd - S;
    bCVector2 const & D = m_vecDirection;
    bCVector2         N(m_vecEnd.GetY() - S.GetY(), S.GetX() - m_vecEnd.GetX());
    // Too short a stretch has no usable direction. Written as a negated comparison, the test also
    // turns away NaN.
    if (!(N.GetSquareMagnitude() > 0.00001f))
        return TSFalse;
    m_vecNormal = N.Normalize();

    TSI32 const iCount = m_arrWorldPoints.GetCount();
    m_arrSideValues.SetCount(iCount);
    TSBool bNegative = TSFalse, bPositive = TSFalse;
    for (TSI32 i = 0; i < iCount; ++i)
    {
        bCVector2 const P     = StakeXZ(i);
        // The signed distance of the stake from the line. For a stretch from (0,0) to (10,0) the
        // normal is (0,-1), so a stake at (5,2) gets 2 and one at (5,-2) gets -2.
        TSF32 const     fSide = NegZoneSamePoint(S, P) ? 0.0f : (S - P).GetDotProduct(m_vecNormal);
        m_arrSideValues[i]    = fSide;
        bNegative             = bNegative || fSide < 0.0f;
        bPositive             = bPositive || fSide > 0.0f;
    }
    // With no stake strictly on one of the sides, the line at most touches the outline.
    if (!bNegative || !bPositive)
        return TSFalse;

    // Entry starts at 1 and is lowered, exit starts just below 0 and is raised. A crossing exactly
    // at the start can thus be either, while one exactly at the end can only be an exit.
    m_fEntry  = 1.0f;
    m_iEntryA = m_iEntryB = -1;
    m_fExit               = -0.00001f;
    m_iExitA = m_iExitB = -1;
    TSF32      fSecond  = 1.0f;
    TSI32      iSecondA = -1, iSecondB = -1;
    auto const Wrap = [iCount](TSI32 a_iIndex) { return (a_iIndex % iCount + iCount) % iCount; };
    for (TSI32 k = 0; k < iCount; ++k)
    {
        // The closing edge first, then edge k-1 to k.
        TSI32 const a  = k == 0 ? iCount - 1 : k - 1;
        TSI32 const b  = k == 0 ? 0 : k;
        TSF32 const sa = m_arrSideValues[a];
        TSF32 const sb = m_arrSideValues[b];
        if (!(sa * sb <= 0.0f))
            continue;
        // When the line runs through a stake, the neighbour beyond it decides. Sides 2, 0, 3 mean
        // that the line only touches the corner; 2, 0, -3 mean that it passes through.
        TSBool const bCrossed = (sa != 0.0f && sb != 0.0f) ||
                                (sa == 0.0f && sb * m_arrSideValues[Wrap(a - 1)] <= 0.0f) ||
                                (sb == 0.0f && sa * m_arrSideValues[Wrap(b + 1)] <= 0.0f);
        if (!bCrossed)
            continue;
        // Worked in double so that nearly parallel edges keep their digits;
        // a zero divisor gives an infinity or NaN that no rule below takes.
        bCVector2 const A  = StakeXZ(a);
        bCVector2 const C  = StakeXZ(b) - A;
        double const    sx = S.GetX(), sy = S.GetY(), ax = A.GetX(), ay = A.GetY();
        double const    cx = C.GetX(), cy = C.GetY(), dx = D.GetX(), dy = D.GetY();
        double          t = 0.0;
        // Solves S + t * D = A + u * C for t. An edge parallel to an axis would divide by zero in
        // the general form, so it uses the one coordinate that stays fixed: edge x = 4 and a
        // stretch from x = 0 to 10 give t = 0.4.
        if (cx != 0.0 && cy != 0.0)
            t = (sx == ax && sy == ay) ? 0.0 : ((sx - ax) / cx - (sy - ay) / cy) / (dy / cy - dx / cx);
        else if (cy == 0.0)
            t = ay == sy ? 0.0 : (ay - sy) / dy;
        else
            t = ax == sx ? 0.0 : (ax - sx) / dx;
        if (k != 0 && (sa == 0.0f || sb == 0.0f))
            t = 0.0;
        TSF32 const fT = static_cast<TSF32>(t);
        if (0.0f <= fT && fT < m_fEntry)
        {
            // A nearer crossing pushes the old entry into second place, so the second stays the
            // next candidate whatever order the edges come in.
            fSecond    = m_fEntry;
            iSecondA   = m_iEntryA;
            iSecondB   = m_iEntryB;
            m_fEntry   = fT;
            m_iEntryA  = a;
            m_iEntryB  = b;
            m_vecEntry = S + D * fT;
        }
        else if (k != 0 && 0.0f < fT && fT < fSecond)
        {
            fSecond  = fT;
            iSecondA = a;
            iSecondB = b;
        }
        if (m_fExit < fT && fT <= 1.0f)
        {
            m_fExit   = fT;
            m_iExitA  = a;
            m_iExitB  = b;
            m_vecExit = S + D * fT;
        }
    }

    TSF32 const fLength = D.GetMagnitude();
    // This mode takes the nearest crossing in either direction and skips the winding and length
    // rules. Otherwise a stretch that crosses one edge and ends inside is no hit, because entry
    // and exit are then the same crossing.
    if (a_bFirstHit)
    {
        // No crossing ahead within the stretch is no hit, even though the
        // stakes lie on both sides of its line.
        if (m_iEntryA < 0)
            return TSFalse;
        a_fDistance = fLength * m_fEntry;
        return TSTrue;
    }
    if (m_fEntry < 1.0f && m_fEntry != m_fExit)
    {
        // The entry must cross the stakes from outside to inside for the
        // winding of the hole.
        TSF32 const  fA     = m_arrSideValues[m_iEntryA];
        TSF32 const  fB     = m_arrSideValues[m_iEntryB];
        auto const   MeetsA = [this](TSF32 a_fSide) { return m_bZoneIsCCW ? a_fSide >= 0.0f : a_fSide <= 0.0f; };
        auto const   MeetsB = [this](TSF32 a_fSide) { return m_bZoneIsCCW ? a_fSide <= 0.0f : a_fSide >= 0.0f; };
        // Take the CCW square (4,-1), (6,-1), (6,1), (4,1) and a stretch from (0,0) to (10,0).
        // Entry is at 0.4 on edge 3-0 with sides 1 and -1, which is inward for CCW; exit is at
        // 0.6. A zero side is settled by the next stake beyond it.
        TSBool const bInward =
            MeetsA(fA) && MeetsB(fB) &&
            ((fA != 0.0f && fB != 0.0f) || (fA == 0.0f && MeetsA(m_arrSideValues[Wrap(m_iEntryA - 1)])) ||
             (fB == 0.0f && MeetsB(m_arrSideValues[Wrap(m_iEntryB + 1)])));
        if (bInward)
            return SetFirstIntersection(a_fDistance);
    }
    // The second entry in place of the first. Without one there is no
    // crossing: the parameter would be the end and the stakes none, and a
    // stretch that merely points at the hole would count as entering it.
    if (iSecondA < 0 || iSecondB < 0)
        return TSFalse;
    m_fEntry   = fSecond;
    m_iEntryA  = iSecondA;
    m_iEntryB  = iSecondB;
    m_vecEntry = S + D * fSecond;
    // Reached for instance when the stretch starts inside, leaves and enters again. The minimum
    // length of SetFirstIntersection does not apply here.
    if (m_fEntry != m_fExit)
    {
        a_fDistance = fLength * m_fEntry;
        return TSTrue;
    }
    return TSFalse;
}

// Ignores cuts of one unit or less between first and last crossing, so a clipped corner does not
// block the way. Parameters 0.4 and 0.6 on a length of 10 give 2, a hit at distance 4.
TSBool gCNegZone_PSObj::SetFirstIntersection(TSF32 & a_fDistance)
{
    TSF32 const fLength = m_vecDirection.GetMagnitude();
    if (!(fLength * (m_fExit - m_fEntry) > 1.0f))
        return TSFalse;
    a_fDistance = fLength * m_fEntry;
    return TSTrue;
}

// True for the stake the character was last sent to, provided this hole is still its last
// obstacle. Leaving it out keeps the evasion from choosing the same stake again.
TSBool gCNegZone_PSObj::IsLeftOut(TSI32 a_iStake) const
{
    return m_pNavigation && m_EntityID.IsValid() && m_pNavigation->GetLastObstacleID() == m_EntityID &&
           m_pNavigation->GetLastNegZoneStake() == a_iStake;
}

bEResult gCNegZone_PSObj::TestNPCAndTargetLocation(TSBool & a_bNPCInZone, TSBool & a_bTargetInZone)
{
    TSI32 const iCount = m_arrWorldPoints.GetCount();
    // The side values must come from a stretch test of the present stakes. A different count shows
    // that they do not.
    if (m_arrSideValues.GetCount() != iCount)
        return bEResult_False;
    a_bNPCInZone    = TSFalse;
    a_bTargetInZone = TSFalse;
    for (TSI32 i = 0; i < iCount; ++i)
    {
        if (IsLeftOut(i))
            continue;
        // Moving the stake along the normal by its side value gives its foot on the line, and e is
        // the parameter of that foot. For a stretch from (0,0) to (10,0), a stake at (12,3) has
        // its foot at (12,0) and e = 1.2, beyond the target.
        bCVector2 const vecFoot = StakeXZ(i) + m_vecNormal * m_arrSideValues[i];
        TSF32 const     e = m_vecDirection.GetX() != 0.0f ? (vecFoot.GetX() - m_vecStart.GetX()) / m_vecDirection.GetX()
                                                          : (vecFoot.GetY() - m_vecStart.GetY()) / m_vecDirection.GetY();
        if (e < 0.0f)
            a_bNPCInZone = TSTrue;
        else if (e > 1.0f)
            a_bTargetInZone = TSTrue;
    }
    if (a_bNPCInZone)
    {
        TSI32       iStakeA = -1, iStakeB = -1;
        TSF32 const fSumA = CalcAngleSumStakeA(iStakeA);
        TSF32 const fSumB = CalcAngleSumStakeB(iStakeB);
        // Stakes behind the start do not yet mean that the hole surrounds it. The widest swings to
        // both sides must together exceed half a turn: 60 and 70 degrees clear the flag, 100 and
        // 120 keep it.
        if (fSumA + fSumB <= g_fPI)
            a_bNPCInZone = TSFalse;
    }
    return bEResult_Ok;
}

// Walks the stakes from one index to the other as seen from the start, adds up the signed turns
// and returns the largest sum reached, with its stake. In the square above, way A sees stake 3 at
// about 14 degrees and then turns back to stake 2 at about 9.5, so stake 3 is the answer. Invalid
// indices give 0 and stake -1.
TSF32 gCNegZone_PSObj::AngleSum(TSI32 a_iFrom, TSI32 a_iTo, TSI32 a_iStep, TSBool a_bReversed, TSI32 & a_iStake) const
{
    a_iStake           = -1;
    TSI32 const iCount = m_arrWorldPoints.GetCount();
    if (!IsStake(a_iFrom) || !IsStake(a_iTo))
        return 0.0f;
    bCVector2 vecPrevious = m_vecDirection.GetNormalized();
    bCVector2 v           = StakeXZ(a_iFrom) - m_vecStart;
    TSF32     fSum        = 0.0f;
    if (v.GetSquareMagnitude() != 0.0f)
    {
        v.Normalize();
        fSum        = NegZoneArcCos(vecPrevious.GetDotProduct(v));
        vecPrevious = v;
    }
    TSF32 fBest = fSum;
    a_iStake    = a_iFrom;
    TSI32 k     = a_iFrom;
    // The step limit ends the walk after one round even if the target index is not met.
    for (TSI32 iSteps = 0; k != a_iTo && iSteps < iCount; ++iSteps)
    {
        k = (k + a_iStep + iCount) % iCount;
        v = StakeXZ(k) - m_vecStart;
        if (v.GetSquareMagnitude() == 0.0f)
            continue;
        v.Normalize();
        TSF32 const fAlpha   = NegZoneArcCos(vecPrevious.GetDotProduct(v));
        TSF32 const c        = vecPrevious.GetX() * v.GetY() - vecPrevious.GetY() * v.GetX();
        // Which turn widens the detour depends on the winding, and it is the opposite one for way
        // B, which walks round the other side.
        TSBool      bAgainst = m_bZoneIsCCW ? c < 0.0f : c > 0.0f;
        if (a_bReversed)
            bAgainst = !bAgainst;
        fSum += bAgainst ? -fAlpha : fAlpha;
        vecPrevious = v;
        if (fSum > fBest)
        {
            fBest    = fSum;
            a_iStake = k;
        }
    }
    return fBest;
}

TSF32 gCNegZone_PSObj::CalcAngleSumStakeA(TSI32 & a_iStake) const
{
    return AngleSum(m_iEntryA, m_iExitB, -1, TSFalse, a_iStake);
}

TSF32 gCNegZone_PSObj::CalcAngleSumStakeB(TSI32 & a_iStake) const
{
    return AngleSum(m_iEntryB, m_iExitA, 1, TSTrue, a_iStake);
}

// Sets the flat and the 3D point together so that they name the same stake, and tells the
// navigation, which IsLeftOut asks later.
void gCNegZone_PSObj::SetEvadeStake(TSI32 a_iStake)
{
    m_vecEvade   = StakeXZ(a_iStake);
    m_vecEvade3D = m_arrWorldPoints[a_iStake];
    if (m_pNavigation)
        m_pNavigation->SetLastNegZoneStake(a_iStake);
}

// True when the way from the current start is blocked. It replaces the stored end, direction and
// crossings, so callers must save what they still need.
TSBool gCNegZone_PSObj::TestFlatStretchTo(bCVector2 const & a_vecEnd, TSF32 a_fShorten)
{
    bCVector2 vecEnd = a_vecEnd;
    if (a_fShorten != 0.0f)
        vecEnd -= (a_vecEnd - m_vecStart).GetNormalized() * a_fShorten;
    TSF32 fDistance = 0.0f;
    return TestRealIntersection(bCStretch(NegZoneFlat(m_vecStart), NegZoneFlat(vecEnd)), fDistance, TSFalse);
}

void gCNegZone_PSObj::RunTargetBehindZoneNavigation()
{
    TSI32 const     iCount = m_arrWorldPoints.GetCount();
    bCVector2 const vecDir = m_vecDirection.GetNormalized();
    // The widest stake on either side of the line: the smallest dot product.
    TSI32 arrWidest[2] = {-1, -1};
    TSF32 arrDot[2]    = {0.0f, 0.0f};
    for (TSI32 i = 0; i < iCount && i < m_arrSideValues.GetCount(); ++i)
    {
        if (IsLeftOut(i))
            continue;
        bCVector2 v = StakeXZ(i) - m_vecStart;
        if (v.GetSquareMagnitude() == 0.0f)
            continue;
        v.Normalize();
        TSF32 const fDot  = vecDir.GetDotProduct(v);
        // A stake exactly on the line counts with the negative side.
        TSI32 const iSide = m_arrSideValues[i] > 0.0f ? 0 : 1;
        if (arrWidest[iSide] < 0 || fDot < arrDot[iSide])
        {
            arrWidest[iSide] = i;
            arrDot[iSide]    = fDot;
        }
    }
    // The smaller detour, the positive side on a tie; a side without stakes
    // is no choice.
    TSI32 iChosen = arrWidest[0];
    // The larger dot product is the smaller turn: with 0.9 on one side and 0.7 on the other, the
    // stake with 0.9 is taken.
    if (iChosen < 0 || (arrWidest[1] >= 0 && arrDot[1] > arrDot[0]))
        iChosen = arrWidest[1];
    if (iChosen < 0)
    {
        m_vecEvade   = m_vecEnd;
        m_vecEvade3D = m_Stretch.GetEnd();
        return;
    }
    SetEvadeStake(iChosen);
}

void gCNegZone_PSObj::RunTargetInZoneNavigation()
{
    CNegZoneEvadeDepth const Depth(m_iEvadeDepth);
    if (Depth.TooDeep())
        return;
    TSI32 const iInA = m_iEntryA, iInB = m_iEntryB, iOutA = m_iExitA, iOutB = m_iExitB;
    if (!IsStake(iInA) || !IsStake(iInB) || !IsStake(iOutA) || !IsStake(iOutB))
        return;
    TSI32 const iCount    = m_arrWorldPoints.GetCount();
    auto const  EdgesUpTo = [&](TSI32 a_iFrom, TSI32 a_iTo)
    {
        TSF32 fLength = 0.0f;
        for (TSI32 k = a_iFrom, iSteps = 0; k != a_iTo && iSteps < iCount; ++iSteps)
        {
            TSI32 const iNext = k == iCount - 1 ? 0 : k + 1;
            fLength += (StakeXZ(iNext) - StakeXZ(k)).GetMagnitude();
            k = iNext;
        }
        return fLength;
    };
    // Compares the two ways along the outline from entry to exit. The edge walk only goes forward,
    // so way A is measured from its far end back to the entry.
    TSF32 const fWayA = (StakeXZ(iInA) - m_vecEntry).GetMagnitude() + (StakeXZ(iOutB) - m_vecExit).GetMagnitude() +
                        EdgesUpTo(iOutB, iInA);
    TSF32 const fWayB = (StakeXZ(iInB) - m_vecEntry).GetMagnitude() + (StakeXZ(iOutA) - m_vecExit).GetMagnitude() +
                        EdgesUpTo(iInB, iOutA);
    // On equal lengths way B is taken.
    TSBool const bWayA  = fWayB > fWayA;
    TSI32        iStake = -1;
    if (bWayA)
        CalcAngleSumStakeA(iStake);
    else
        CalcAngleSumStakeB(iStake);
    if (!IsStake(iStake))
        return;
    SetEvadeStake(iStake);
    // A stake that coincides with the entry point leads no further round the hole, so the next
    // stake along the chosen way is used.
    if (NegZoneSamePoint(m_vecEvade, m_vecEntry))
        SetEvadeStake(bWayA ? (iInA == 0 ? iCount - 1 : iInA - 1) : (iInB == iCount - 1 ? 0 : iInB + 1));
    // Stops half a unit short so that the edges meeting at the stake itself do not block the way.
    // If something still does, the choice is made again from the crossings of this shorter
    // stretch.
    if (TestFlatStretchTo(m_vecEvade, 0.5f))
        RunNPCInZoneNavigation();
}

void gCNegZone_PSObj::RunNPCInZoneNavigation()
{
    CNegZoneEvadeDepth const Depth(m_iEvadeDepth);
    if (Depth.TooDeep())
        return;
    TSI32       kA = -1, kB = -1;
    TSF32 const sA = CalcAngleSumStakeA(kA);
    TSF32 const sB = CalcAngleSumStakeB(kB);
    if (!IsStake(kA) || !IsStake(kB))
        return;
    TSF32 const     s        = sA + sB;
    bCVector2 const vecStart = m_vecStart;
    TSI32           iChosen  = kA;
    // A full turn or more means that the stakes surround the start. Then a stake in plain view is
    // taken, A before B. Up to half a turn, the stake with the smaller swing wins.
    if (s >= 2.0f * g_fPI)
    {
        if (!TestFlatStretchTo(StakeXZ(kA), 0.0f))
            iChosen = kA;
        else if (!TestFlatStretchTo(StakeXZ(kB), 0.0f))
            iChosen = kB;
        else
        {
            TSF32 const fToA = (StakeXZ(kA) - vecStart).GetSquareMagnitude();
            TSF32 const fToB = (StakeXZ(kB) - vecStart).GetSquareMagnitude();
            // The result is not used: the test is run to store the crossings towards the nearer
            // stake, which RunTargetInZoneNavigation reads.
            TestFlatStretchTo(StakeXZ(fToA <= fToB ? kA : kB), 0.0f);
            RunTargetInZoneNavigation();
            return;
        }
    }
    else if (s <= g_fPI)
        iChosen = sB < sA ? kB : kA;
    else
    {
        // Between half and a full turn, C points midway between both stakes and P is at right
        // angles to it. The sign of a dot product with P tells on which side of that middle line a
        // point lies.
        bCVector2 const vecMid = (StakeXZ(kA) + StakeXZ(kB)) * 0.5f;
        bCVector2 const C      = (vecMid - vecStart).GetNormalized();
        bCVector2 const P(C.GetY(), -C.GetX());
        TSI32 const     iTried = sA > sB ? kB : kA;
        TSI32 const     iOther = iTried == kA ? kB : kA;
        bCVector2 const vecEnd = m_vecEnd;
        // For this step the hole is the character's last obstacle, so its
        // own evasion leaves the stake it sent the character to out.
        bCPropertyID const LastObstacle = m_pNavigation ? m_pNavigation->GetLastObstacleID() : bCPropertyID();
        if (m_pNavigation)
            m_pNavigation->SetLastObstacleID(m_EntityID);
        bCVector2 vecReference = vecEnd;
        TSF32     fDistance    = 0.0f;
        // Looks one step ahead, from the tried stake to the target. If the hole is in the way
        // again, the next evade point stands in for the target. GetEvade nests here and counts
        // against the depth limit.
        if (IntersectsStretch(bCStretch(NegZoneFlat(StakeXZ(iTried)), NegZoneFlat(vecEnd)), fDistance, m_pNavigation,
                              TSFalse))
            vecReference = GetEvade();
        TSF32 const fTried     = (vecStart - StakeXZ(iTried)).GetDotProduct(P);
        TSF32 const fReference = (vecStart - vecReference).GetDotProduct(P);
        // If the next goal lies across the middle line from the tried stake, the other stake is
        // better: -2 and 3 switch, 2 and 3 do not.
        iChosen    = (fTried < 0.0f && fReference > 0.0f) || (fTried > 0.0f && fReference < 0.0f) ? iOther : iTried;
        // The look ahead may have moved the start to the tried stake, and the comparison below
        // needs the character's own. Direction and crossings are not put back.
        m_vecStart = vecStart;
        if (m_pNavigation)
            m_pNavigation->SetLastObstacleID(LastObstacle);
    }
    SetEvadeStake(iChosen);
    if (s < 2.0f * g_fPI && NegZoneSamePoint(m_vecEvade, m_vecStart))
        SetEvadeStake(!m_bZoneIsCCW && sB >= sA ? kB : kA);
}

// Chooses the strategy from where the stakes lie along the stretch. Stakes beyond the target take
// precedence when there are also some behind the start.
void gCNegZone_PSObj::RunEvasion()
{
    CNegZoneEvadeDepth const Depth(m_iEvadeDepth);
    if (Depth.TooDeep())
        return;
    TSBool bNPCInZone = TSFalse, bTargetInZone = TSFalse;
    // Without the side values of a stretch test of these stakes there is
    // nothing to go by: the evade point stays.
    if (TestNPCAndTargetLocation(bNPCInZone, bTargetInZone) != bEResult_Ok)
        return;
    if (bTargetInZone)
        RunTargetInZoneNavigation();
    else if (bNPCInZone)
        RunNPCInZoneNavigation();
    else
        RunTargetBehindZoneNavigation();
}

// Not a plain getter: each call runs the evasion again, may record a stake in the navigation and
// changes the stored stretch. It belongs after a stretch test, and the next evasion overwrites the
// point referred to.
bCVector2 const & gCNegZone_PSObj::GetEvade()
{
    RunEvasion();
    return m_vecEvade;
}

// Runs the evasion anew as well, so calling it after GetEvade starts from the state that call left
// behind.
bCVector const & gCNegZone_PSObj::Get3DEvade()
{
    RunEvasion();
    return m_vecEvade3D;
}
