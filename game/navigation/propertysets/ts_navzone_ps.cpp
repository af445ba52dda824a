/*
 * Implements a walkable area as a polygon of stakes, kept in the entity's local space and judged
 * in X and Z, with a separate height band around the stakes. Point tests bring the point into
 * local space through a cached inverse matrix, while stretch tests bring the stakes into world
 * space. IntersectsStretch leaves its crossings, start and direction in members, and GetEvade and
 * Get3DEvade read them, so a stretch test that looks for a pair of crossings has to come first.
 * Holes, obstacle circles and preferred paths are listed as plain pointers that the register
 * functions add and the resets drop. Heights are computed on demand, with negative extents as the
 * mark for "not yet".
 */
#include "game/navigation/propertysets/ts_navzone_ps.h"

#include <algorithm>
#include <cmath>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_line.h"
#include "bedrock/math/ts_triangle.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/core/ts_runtimestate.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/navigation/admin/ts_navregistrationlist.h"
#include "game/navigation/propertysetobjects/ts_collisioncircle_psobj.h"
#include "game/navigation/propertysetobjects/ts_negzone_psobj.h"
#include "game/navigation/propertysets/ts_dynamiccollisioncircle_ps.h"
#include "game/navigation/propertysets/ts_navlegacyarray.h"
#include "game/navigation/propertysets/ts_navmodificationtime.h"

// The strings are the names under which the values are known to the property system; the setters
// near the end of the file build the same strings from their macro argument, so a rename has to be
// made in both places.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCNavZone_PS, eCEntityPropertySet)
{
    TS_PROPERTY_MEMBER(gCNavZone_PS, m_arrPoint, "Point");
    TS_PROPERTY_MEMBER(gCNavZone_PS, m_fRadius, "Radius");
    TS_PROPERTY_MEMBER(gCNavZone_PS, m_vecRadiusOffset, "RadiusOffset");
    TS_PROPERTY_MEMBER(gCNavZone_PS, m_bZoneIsCCW, "ZoneIsCCW");
    TS_PROPERTY_MEMBER(gCNavZone_PS, m_fCostFactor, "CostFactor");
    TS_PROPERTY_MEMBER(gCNavZone_PS, m_fTopToleranz, "TopToleranz");
    TS_PROPERTY_MEMBER(gCNavZone_PS, m_fBottomToleranz, "BottomToleranz");
    TS_PROPERTY_MEMBER(gCNavZone_PS, m_bLinkInnerArea, "LinkInnerArea");
    TS_PROPERTY_MEMBER(gCNavZone_PS, m_bLinkInnerTopArea, "LinkInnerTopArea");
    TS_PROPERTY_MEMBER(gCNavZone_PS, m_bLinkInnerBottomArea, "LinkInnerBottomArea");
    g_AddNavTestResultNames(TS_PROPERTY_MEMBER(gCNavZone_PS, m_enuNavTestResult, "NavTestResult"));
}

namespace
{
    // Angles below this much short of pi count as a straight line through
    // the query point: the point lies on the edge.
    TSF32 const g_fOnEdgeAngle = g_fPI - 0.001f;

    // Rounding can push the dot product of two unit vectors slightly past 1, for which acos
    // answers NaN. 1.0000001 is cut to 1 and gives an angle of 0.
    TSF32 ClampedArcCos(TSF32 a_fDot)
    {
        if (a_fDot > 1.0f)
            a_fDot = 1.0f;
        else if (a_fDot < -1.0f)
            a_fDot = -1.0f;
        return std::acos(a_fDot);
    }

    // X and Z of a vector, Y dropped.
    struct SXZ
    {
        TSF32 x;
        TSF32 z;
        TSF32 SquareLength() const { return x * x + z * z; }
        // Divides by the length, so a zero vector would turn into NaN; callers test SquareLength
        // or the square magnitude first.
        void  Normalise()
        {
            TSF32 const fLength = std::sqrt(SquareLength());
            x /= fLength;
            z /= fLength;
        }
    };

    SXZ Difference(bCVector const & a_vecA, bCVector const & a_vecB)
    {
        return SXZ{a_vecA.GetX() - a_vecB.GetX(), a_vecA.GetZ() - a_vecB.GetZ()};
    }

    // The turn from u to v (both unit): negative when the cross product's Y
    // is positive.
    TSF32 SignedTurn(SXZ const & a_u, SXZ const & a_v, TSF32 a_fAngle)
    {
        // Example: from u = (1, 0) to v = (0, 1), that is from +X to +Z, the value is 0 * 0 - 1 *
        // 1 = -1, so the angle comes back positive.
        TSF32 const fCrossY = a_u.z * a_v.x - a_u.x * a_v.z;
        return fCrossY > 0.0f ? -a_fAngle : a_fAngle;
    }

    // A runtime state that does not exist counts as "no editor".
    TSBool IsEditorRunning()
    {
        eCRuntimeState * const pState = eCRuntimeState::GetInstance();
        return pState && pState->IsEditorRunning();
    }
} // namespace

gCNavZone_PS::gCNavZone_PS()
{
    m_matInverseWorld.SetIdentity();
    Invalidate();
    // As the class registry's binding leaves a new object.
    ApplyDefaults();
}

// Hands the source to the base class and starts with empty lists and uncomputed heights; operator=
// is the function that carries stakes, settings and lists over.
gCNavZone_PS::gCNavZone_PS(gCNavZone_PS const & a_Source) : eCEntityPropertySet(a_Source)
{
    m_matInverseWorld.SetIdentity();
    Invalidate();
}

// The lists hold pointers, so afterwards both zones refer to the same holes and circles. The
// results of the last stretch test (crossings, effective start, evade point) are not taken over:
// the target needs a stretch test of its own before GetEvade.
gCNavZone_PS & gCNavZone_PS::operator=(gCNavZone_PS const & a_Source)
{
    if (this == &a_Source)
        return *this;
    eCEntityPropertySet::operator=(a_Source);
    m_arrPoint             = a_Source.m_arrPoint;
    m_fRadius              = a_Source.m_fRadius;
    m_vecRadiusOffset      = a_Source.m_vecRadiusOffset;
    m_bZoneIsCCW           = a_Source.m_bZoneIsCCW;
    m_fCostFactor          = a_Source.m_fCostFactor;
    m_fTopToleranz         = a_Source.m_fTopToleranz;
    m_fBottomToleranz      = a_Source.m_fBottomToleranz;
    m_bLinkInnerArea       = a_Source.m_bLinkInnerArea;
    m_bLinkInnerTopArea    = a_Source.m_bLinkInnerTopArea;
    m_bLinkInnerBottomArea = a_Source.m_bLinkInnerBottomArea;
    m_enuNavTestResult     = a_Source.m_enuNavTestResult;
    m_arrNegZoneObjects    = a_Source.m_arrNegZoneObjects;
    m_arrCircleObjects     = a_Source.m_arrCircleObjects;
    m_arrPrefPathObjects   = a_Source.m_arrPrefPathObjects;
    m_arrDCCs              = a_Source.m_arrDCCs;
    m_pNavigation          = a_Source.m_pNavigation;
    m_arrSideValues        = a_Source.m_arrSideValues;
    m_matInverseWorld      = a_Source.m_matInverseWorld;
    m_bInverseValid        = a_Source.m_bInverseValid;
    m_fMeanHeight          = a_Source.m_fMeanHeight;
    m_fTopExtent           = a_Source.m_fTopExtent;
    m_fBottomExtent        = a_Source.m_fBottomExtent;
    m_u32NetIndex          = a_Source.m_u32NetIndex;
    m_LastModificationTime = a_Source.m_LastModificationTime;
    m_u16StoredDataVersion = a_Source.m_u16StoredDataVersion;
    return *this;
}

gCNavZone_PS::~gCNavZone_PS() = default;

// Separate from ms_u16ClassDataVersion, the number OnWrite stores and the migration steps compare
// against.
TSU16 gCNavZone_PS::GetVersion() const
{
    return 1;
}

TSBool gCNavZone_PS::IsReferencedByTemplate() const
{
    return TSFalse;
}

TSBool gCNavZone_PS::IsEntityListener() const
{
    return TSTrue;
}

// Drops what is derived or registered and leaves stakes, radius, tolerances and link flags alone.
// The listed objects are forgotten, not deleted here.
void gCNavZone_PS::Invalidate()
{
    m_pNavigation = nullptr;
    m_arrSideValues.RemoveAll();
    m_arrNegZoneObjects.RemoveAll();
    m_arrCircleObjects.RemoveAll();
    m_arrPrefPathObjects.RemoveAll();
    m_arrDCCs.RemoveAll();
    m_u32NetIndex   = 0;
    m_fMeanHeight   = 0.0f;
    // A computed extent is a distance from the mean to an extreme and so not below 0, which leaves
    // negative numbers free to mean "not computed"; EnsureHeights looks for them.
    m_fTopExtent    = -1.0f;
    m_fBottomExtent = -1.0f;
}

// Unlike Invalidate it keeps the net index and the computed heights, so a reset does not force a
// new height calculation.
void gCNavZone_PS::GameReset()
{
    m_pNavigation = nullptr;
    m_arrSideValues.RemoveAll();
    m_arrNegZoneObjects.RemoveAll();
    m_arrCircleObjects.RemoveAll();
    m_arrPrefPathObjects.RemoveAll();
    m_arrDCCs.RemoveAll();
}

// Touches neither stakes nor radius. The two tolerances widen the height band: with stakes all at
// height 0 it reaches from -100 to 150.
void gCNavZone_PS::ApplyDefaults()
{
    m_fCostFactor          = 1.0f;
    m_fTopToleranz         = 150.0f;
    m_fBottomToleranz      = 100.0f;
    m_bLinkInnerArea       = TSFalse;
    m_bLinkInnerTopArea    = TSFalse;
    m_bLinkInnerBottomArea = TSFalse;
}

bEResult gCNavZone_PS::Create()
{
    // Defaults go in only while the set is not yet valid, so that creating a set that already is
    // valid does not overwrite its values.
    if (!IsValid())
        ApplyDefaults();
    return eCEntityPropertySet::Create();
}

void gCNavZone_PS::Destroy()
{
    // A zone that goes without the removal event must not stay listed.
    if (gCNavigationAdmin * const pAdmin = gCNavigationAdmin::GetInstance())
        pAdmin->DeregisterNavZonePS(this);
    // Comes after the deregistration and before the base class is torn down.
    Invalidate();
    eCEntityPropertySet::Destroy();
}

bEResult gCNavZone_PS::PostInitializeProperties()
{
    ApplyDefaults();
    return eCEntityPropertySet::PostInitializeProperties();
}

TSBool gCNavZone_PS::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    // Values arriving from a stream neither recompute heights nor stamp a new time, so loading a
    // zone does not count as editing it. The setters pass TSFalse and therefore report a real
    // change.
    if (!a_bFromStream && a_pcName)
    {
        // Without an entity CalcZoneHeights would take the local stake heights for world heights,
        // so the calculation waits.
        if (GetGeometryEntity())
            CalcZoneHeights();
        g_StampNavModificationTime(m_LastModificationTime);
    }
    return eCEntityPropertySet::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

// The box is in the stakes' own local space, with no world matrix applied. A zone without stakes
// leaves it in the invalidated state.
void gCNavZone_PS::GetBoundary(bCBox & a_Box, TSBool)
{
    a_Box.Invalidate();
    for (TSI32 i = 0; i < m_arrPoint.GetCount(); ++i)
        a_Box.Merge(m_arrPoint[i]);
}

// Without a geometry entity the matrix and its validity flag stay as they were.
void gCNavZone_PS::RefreshInverseWorldMatrix()
{
    eCGeometryEntity const * const pEntity = GetGeometryEntity();
    if (!pEntity)
        return;
    bCMatrix const & matWorld = pEntity->GetWorldMatrix();
    TSF32 const      fDet     = matWorld.GetDeterminant();
    // A scale of 0 (or a broken matrix) has no inverse: the point tests
    // then answer "not inside" instead of using a meaningless matrix.
    m_bInverseValid = std::isfinite(fDet) && fDet != 0.0f;
    // On failure the old matrix remains in the member, so readers must check m_bInverseValid
    // before using it.
    if (m_bInverseValid)
        m_matInverseWorld = matWorld.GetInverted();
}

// Puts the zone on the admin's list when this very set is added to its entity and takes it off on
// removal. Other events pass through with TSTrue; an added event for a different set answers
// TSFalse.
TSBool gCNavZone_PS::OnListenEntityEvent(eSEntityListenerEvent const & a_Event)
{
    if (!GetGeometryEntity())
        return TSTrue;
    gCNavigationAdmin * const pAdmin = gCNavigationAdmin::GetInstance();
    if (a_Event.m_enuEvent == eSEntityListenerEvent::eEEvent_PropertySetAdded)
    {
        if (a_Event.GetParameter<eCEntityPropertySet const>() != this)
            return TSFalse;
        if (pAdmin)
            pAdmin->RegisterNavZonePS(this);
        // Runs even when there is no admin, because the point tests depend on the inverse and not
        // on the registration.
        RefreshInverseWorldMatrix();
    }
    else if (a_Event.m_enuEvent == eSEntityListenerEvent::eEEvent_PropertySetRemoved &&
             a_Event.GetParameter<eCEntityPropertySet const>() == this)
    {
        if (pAdmin)
            pAdmin->DeregisterNavZonePS(this);
    }
    return TSTrue;
}

// The straight 3D distance, height difference included, times the zone's factor: from (0, 0, 0) to
// (3, 0, 4) with factor 2 the cost is 5 * 2 = 10.
TSF32 gCNavZone_PS::GetCosts(bCVector const & a_vecFrom, bCVector const & a_vecTo) const
{
    bCVector const vecDelta = a_vecTo - a_vecFrom;
    return std::sqrt(vecDelta.GetSquareMagnitude()) * m_fCostFactor;
}

// Adds up the signed angles under which the edges are seen from the point. Around a point inside
// they make a full turn, outside they cancel out. Height plays no part in the polygon test itself;
// GetZoneTopHeight and GetZoneBottomHeight serve for that.
TSBool gCNavZone_PS::Test3DPointInZone(bCVector const & a_vecPoint, TSBool a_bBoundaryAnswer)
{
    // In the editor the inverse is rebuilt for each test, so a moved entity counts at once.
    // Otherwise the matrix from the last refresh is used.
    if (IsEditorRunning() && GetGeometryEntity())
        RefreshInverseWorldMatrix();
    TSI32 const iCount = m_arrPoint.GetCount();
    if (iCount == 0 || !m_bInverseValid)
        return TSFalse;
    // The stakes are local, so the world point is brought to them: one transformation instead of
    // one per stake.
    bCVector const q = m_matInverseWorld * a_vecPoint;

    // Begins with the closing edge, from the last stake to stake 0. The loop then needs one new
    // direction per step, since the end of one edge is the start of the next.
    SXZ u = Difference(m_arrPoint[iCount - 1], q);
    SXZ v = Difference(m_arrPoint[0], q);
    // A point exactly on a stake has no direction to it, and Normalise would divide by 0.
    if (u.SquareLength() == 0.0f || v.SquareLength() == 0.0f)
        return a_bBoundaryAnswer;
    u.Normalise();
    v.Normalise();
    TSF32 fAngle = ClampedArcCos(u.x * v.x + u.z * v.z);
    if (fAngle > g_fOnEdgeAngle)
        return a_bBoundaryAnswer;
    TSF32 fSum = SignedTurn(u, v, fAngle);
    for (TSI32 i = 1; i < iCount; ++i)
    {
        u = v;
        v = Difference(m_arrPoint[i], q);
        if (v.SquareLength() == 0.0f)
            return TSTrue;
        v.Normalise();
        fAngle = ClampedArcCos(u.x * v.x + u.z * v.z);
        if (fAngle > g_fOnEdgeAngle)
            return TSTrue;
        fSum += SignedTurn(u, v, fAngle);
    }
    // From the middle of a square the four turns of pi/2 add up to 2 pi, from outside they add up
    // to about 0; pi lies midway and leaves room for rounding. The sign depends on the winding,
    // hence fabs.
    return std::fabs(fSum) > g_fPI;
}

// Stores the mean height and the distances from it to the highest and lowest stake. Heights of 10,
// 20 and 60 give a mean of 30, a top extent of 30 and a bottom extent of 20.
bEResult gCNavZone_PS::CalcZoneHeights()
{
    m_fMeanHeight      = 0.0f;
    m_fTopExtent       = 0.0f;
    m_fBottomExtent    = 0.0f;
    TSI32 const iCount = m_arrPoint.GetCount();
    // With fewer than three stakes the zeros set above remain. They are not negative, so
    // EnsureHeights takes them as computed and does not try again.
    if (iCount < 3)
        return bEResult_False;
    eCGeometryEntity const * const pEntity = GetGeometryEntity();
    TSF32                          fSum    = 0.0f;
    TSF32                          fMax    = 0.0f;
    TSF32                          fMin    = 0.0f;
    for (TSI32 i = 0; i < iCount; ++i)
    {
        // World heights as of this call when there is an entity, local ones otherwise.
        TSF32 const fY = pEntity ? (pEntity->GetWorldMatrix() * m_arrPoint[i]).GetY() : m_arrPoint[i].GetY();
        fSum += fY;
        // The first stake seeds both extremes; starting from 0 would give a zone lying wholly
        // below 0 a false maximum.
        if (i == 0 || fY > fMax)
            fMax = fY;
        if (i == 0 || fY < fMin)
            fMin = fY;
    }
    m_fMeanHeight   = fSum / static_cast<TSF32>(iCount);
    m_fTopExtent    = fMax - m_fMeanHeight;
    m_fBottomExtent = m_fMeanHeight - fMin;
    return bEResult_Ok;
}

void gCNavZone_PS::EnsureHeights()
{
    if (m_fTopExtent < 0.0f || m_fBottomExtent < 0.0f)
        CalcZoneHeights();
}

// Amounts to the highest stake plus the tolerance. For heights 10, 20 and 60 and a tolerance of
// 150 that is 30 + 30 + 150 = 210.
TSF32 gCNavZone_PS::GetZoneTopHeight()
{
    EnsureHeights();
    return m_fMeanHeight + m_fTopExtent + m_fTopToleranz;
}

// The mirror of the top: with the same stakes and a tolerance of 100 it is 30 - 20 - 100 = -90.
TSF32 gCNavZone_PS::GetZoneBottomHeight()
{
    EnsureHeights();
    return m_fMeanHeight - m_fBottomExtent - m_fBottomToleranz;
}

// Despite its name the result keeps its sign: positive above the band, negative below, 0 inside or
// on a border. In a band from -90 to 210 a height of 250 gives 40 and -100 gives -10.
TSF32 gCNavZone_PS::CalcAbsHeightDiffFlagAndPrioFlag(bCVector const & a_vecPoint, TSBool & a_bInBand,
                                                     TSBool & a_bPriority)
{
    TSF32 const fTop    = GetZoneTopHeight();
    TSF32 const fBottom = GetZoneBottomHeight();
    TSF32       fDiff   = 0.0f;
    if (a_vecPoint.GetY() > fTop)
        fDiff = a_vecPoint.GetY() - fTop;
    else if (a_vecPoint.GetY() < fBottom)
        fDiff = a_vecPoint.GetY() - fBottom;
    // The priority flag follows from where the point lies: inside, above and below the band have a
    // link setting each.
    if (fDiff == 0.0f)
    {
        a_bInBand   = TSTrue;
        a_bPriority = m_bLinkInnerArea;
    }
    else
    {
        a_bInBand   = TSFalse;
        a_bPriority = fDiff > 0.0f ? m_bLinkInnerTopArea : m_bLinkInnerBottomArea;
    }
    return fDiff;
}

// Looks for two edges of the outline that cross, with the stakes flattened to height 0. Below
// three stakes there is no outline, and the caller's own answer is returned.
TSBool gCNavZone_PS::IsZoneIllegal(TSBool a_bFewStakesAnswer) const
{
    TSI32 const iCount = m_arrPoint.GetCount();
    if (iCount < 3)
        return a_bFewStakesAnswer;
    auto Flat = [this](TSI32 a_iIndex, TSF32 a_fY)
    { return bCVector(m_arrPoint[a_iIndex].GetX(), a_fY, m_arrPoint[a_iIndex].GetZ()); };
    // An edge as a triangle standing on it: its section at height 0 is the
    // edge, so the stretch-triangle test finds edges that cross.
    auto Crosses = [&](bCStretch const & a_Stretch, TSI32 a_iFrom, TSI32 a_iTo)
    {
        bCTriangle const Triangle(Flat(a_iFrom, 0.0f), Flat(a_iTo, 10.0f), Flat(a_iTo, -10.0f));
        TSF32            fT = 0.0f;
        return Triangle.Intersects(a_Stretch, fT);
    };
    for (TSI32 i = 0; i <= iCount - 2; ++i)
    {
        bCStretch const Stretch(Flat(i, 0.0f), Flat(i + 1, 0.0f));
        // Starts at i + 2 because edges i and i + 1 share a stake. With five stakes, edge 0 meets
        // edges 2 and 3 here, and the closing edge is tried against edges 1 and 2: the five pairs
        // of a pentagon that share no stake.
        for (TSI32 j = i + 2; j <= iCount - 2; ++j)
            if (Crosses(Stretch, j, j + 1))
                return TSTrue;
        // The closing edge touches edge 0 at stake 0 and edge n-2 at stake
        // n-1; a shared stake is no crossing.
        if (i != 0 && i != iCount - 2 && Crosses(Stretch, iCount - 1, 0))
            return TSTrue;
    }
    return TSFalse;
}

// Splits the full turn at one stake between the two sides: theta, at most pi, goes to one sum and
// 2 pi - theta to the other, chosen by the sign of the cross product's Y. For directions (1, 0, 0)
// and (0, 0, 1) that Y is -1, so left gains pi/2 and right 3 pi/2.
bEResult gCNavZone_PS::AddLeftAndRightAngle(bCVector const & a_vecPrevious, bCVector const & a_vecNext, TSF32 & a_fLeft,
                                            TSF32 & a_fRight) const
{
    TSF32 const fPrevious = std::sqrt(a_vecPrevious.GetSquareMagnitude());
    TSF32 const fNext     = std::sqrt(a_vecNext.GetSquareMagnitude());
    // Two neighbouring stakes at the same X and Z have no direction between them. Neither sum is
    // changed for that corner.
    if (fPrevious == 0.0f || fNext == 0.0f)
        return bEResult_False;
    bCVector const a     = a_vecPrevious * (1.0f / fPrevious);
    bCVector const b     = a_vecNext * (1.0f / fNext);
    TSF32 const    theta = ClampedArcCos(a.GetDotProduct(b));
    bCVector const c     = bCVector::CrossProduct(a, b);
    if (c.GetSquareMagnitude() != 0.0f && c.GetY() < 0.0f)
    {
        a_fLeft += theta;
        a_fRight += 2.0f * g_fPI - theta;
    }
    else
    {
        a_fLeft += 2.0f * g_fPI - theta;
        a_fRight += theta;
    }
    return bEResult_Ok;
}

// For an outline that does not cross itself the inner side sums to (n - 2) pi and the outer to (n
// + 2) pi, a square thus to 2 pi and 6 pi; comparing the two tells the winding. After
// bEResult_False the sums may hold part of the corners and must not be used.
bEResult gCNavZone_PS::GetAngleSums(TSF32 & a_fLeft, TSF32 & a_fRight) const
{
    a_fLeft            = 0.0f;
    a_fRight           = 0.0f;
    TSI32 const iCount = m_arrPoint.GetCount();
    if (iCount <= 2)
        return bEResult_False;
    bCMatrix matLocal;
    matLocal.SetIdentity();
    if (eCGeometryEntity const * const pEntity = GetGeometryEntity())
        matLocal = pEntity->GetLocalMatrix();
    auto Vertex = [&](TSI32 a_iPrevious, TSI32 a_iVertex, TSI32 a_iNext)
    {
        bCVector const V = matLocal * m_arrPoint[a_iVertex];
        bCVector       P = matLocal * m_arrPoint[a_iPrevious] - V;
        bCVector       N = matLocal * m_arrPoint[a_iNext] - V;
        // Flattened after the transformation, not before, so that a tilted entity's stakes are
        // measured as they lie in the X and Z plane.
        P.AccessY()      = 0.0f;
        N.AccessY()      = 0.0f;
        return AddLeftAndRightAngle(P, N, a_fLeft, a_fRight);
    };
    // The last stake and stake 0 have neighbours across the end of the array, so they are handled
    // apart; the loop takes the stakes between them.
    if (Vertex(iCount - 2, iCount - 1, 0) != bEResult_Ok)
        return bEResult_False;
    if (Vertex(iCount - 1, 0, 1) != bEResult_Ok)
        return bEResult_False;
    for (TSI32 i = 1; i <= iCount - 2; ++i)
        if (Vertex(i - 1, i, i + 1) != bEResult_Ok)
            return bEResult_False;
    return bEResult_Ok;
}

// Derives centre, radius, winding and heights from the stakes. Centre and radius are 3D: stakes at
// X, Z of (0, 0), (4, 0), (4, 4) and (0, 4) on one height give the centre (2, 2) and a radius of
// about 2.83.
void gCNavZone_PS::OnStakesChanged()
{
    TSI32 const iCount = m_arrPoint.GetCount();
    bCVector    vecMean(0.0f, 0.0f, 0.0f);
    for (TSI32 i = 0; i < iCount; ++i)
        vecMean += m_arrPoint[i];
    // An empty zone keeps the zero vector and avoids the division by 0.
    if (iCount > 0)
        vecMean = vecMean * (1.0f / static_cast<TSF32>(iCount));
    TSF32 fRadius = 0.0f;
    for (TSI32 i = 0; i < iCount; ++i)
    {
        TSF32 const fDistance = std::sqrt((m_arrPoint[i] - vecMean).GetSquareMagnitude());
        if (fDistance > fRadius)
            fRadius = fDistance;
    }
    // Written straight to the members, so these derived values do not raise the change
    // notifications the setters do.
    m_vecRadiusOffset = vecMean;
    m_fRadius         = fRadius;
    TSF32 fLeft = 0.0f, fRight = 0.0f;
    // When the sums fail the old winding stays. For the square above, with an identity local
    // matrix, right is 2 pi and left is 6 pi, so the flag becomes true.
    if (GetAngleSums(fLeft, fRight) == bEResult_Ok)
        m_bZoneIsCCW = fRight <= fLeft;
    CalcZoneHeights();
}

TSBool gCNavZone_PS::TestPointAgainstDCCs(bCVector const & a_vecPoint, eCEntity * a_pEntity) const
{
    return gCDynamicCollisionCircle_PS::TestPointAgainstCircles(m_arrDCCs, a_vecPoint, a_pEntity);
}

// TSTrue means the point is in a hole, the opposite sense of TestPointAgainstNegZones.
TSBool gCNavZone_PS::Test3DPointInInternalNegZone(bCVector const & a_vecPoint) const
{
    for (TSI32 i = 0; i < m_arrNegZoneObjects.GetCount(); ++i)
    {
        gCNegZone_PSObj const * const pHole = m_arrNegZoneObjects[i];
        if (!pHole)
            continue;
        bCVector const & vecMid  = pHole->GetWorldRadiusOffset();
        TSF32 const      fDX     = a_vecPoint.GetX() - vecMid.GetX();
        TSF32 const      fDZ     = a_vecPoint.GetZ() - vecMid.GetZ();
        TSF32 const      fRadius = pHole->GetRadius();
        // The circle around the hole is compared first, in squares and without a root, so that the
        // costlier polygon test runs just for points near enough. TSTrue as boundary answer is
        // meant to count the rim as hole.
        if (fDX * fDX + fDZ * fDZ <= fRadius * fRadius && pHole->Test3DPointInZone(a_vecPoint, TSTrue))
            return TSTrue;
    }
    return TSFalse;
}

// Stops at the first hole whose test answers TSFalse. An empty list and null entries answer
// TSTrue.
TSBool gCNavZone_PS::TestPointAgainstNegZones(bCVector const & a_vecPoint, TSBool a_bFlag) const
{
    for (TSI32 i = 0; i < m_arrNegZoneObjects.GetCount(); ++i)
        if (m_arrNegZoneObjects[i] && !m_arrNegZoneObjects[i]->TestPoint(a_vecPoint, a_bFlag))
            return TSFalse;
    return TSTrue;
}

TSBool gCNavZone_PS::TestStretchAgainstNegZones(bCStretch const & a_Stretch) const
{
    for (TSI32 i = 0; i < m_arrNegZoneObjects.GetCount(); ++i)
        if (m_arrNegZoneObjects[i] && !m_arrNegZoneObjects[i]->TestStretch(a_Stretch))
            return TSFalse;
    return TSTrue;
}

// Null entries, disabled circles and, on request, NPC circles are passed over; the first remaining
// circle whose test fails decides.
TSBool gCNavZone_PS::TestStretchAgainstCollCircles(bCStretch const & a_Stretch, TSBool a_bShrink,
                                                   TSBool a_bIgnoreNPCCircles)
{
    for (TSI32 i = 0; i < m_arrCircleObjects.GetCount(); ++i)
    {
        gCCollisionCircle_PSObj * const pCircle = m_arrCircleObjects[i];
        if (!pCircle || !pCircle->GetEnabled() || (a_bIgnoreNPCCircles && pCircle->GetNPCCircle()))
            continue;
        if (!pCircle->TestStretch(a_Stretch, a_bShrink))
            return TSFalse;
    }
    return TSTrue;
}

// Reports the first circle that fails the test. *a_pIsInteraction is written only in that case, so
// after TSTrue it still holds what the caller put there.
TSBool gCNavZone_PS::TestPointAgainstCollCircles(bCVector const & a_vecPoint, TSBool a_bShrink,
                                                 TSBool * a_pIsInteraction, TSBool a_bIgnoreNPCCircles)
{
    for (TSI32 i = 0; i < m_arrCircleObjects.GetCount(); ++i)
    {
        gCCollisionCircle_PSObj * const pCircle = m_arrCircleObjects[i];
        if (!pCircle || !pCircle->GetEnabled() || (a_bIgnoreNPCCircles && pCircle->GetNPCCircle()))
            continue;
        if (pCircle->TestPoint(a_vecPoint, a_bShrink))
            continue;
        if (a_pIsInteraction)
        {
            *a_pIsInteraction = TSFalse;
            // The circle knows its owner by ID, so the proxy resolves it. An owner that cannot be
            // found leaves the answer at TSFalse.
            eCEntityProxy Proxy;
            Proxy.SetEntity(pCircle->GetEntityID());
            if (eCGeometryEntity * const pEntity = Proxy.GetGeometryEntity())
                *a_pIsInteraction = pEntity->GetPropertySet(eEPropertySetType_Interaction) != nullptr;
        }
        return TSFalse;
    }
    return TSTrue;
}

// Acts on the first enabled circle whose TestPoint fails for the start, so list order decides when
// circles overlap.
void gCNavZone_PS::AddCollisionCircleOffset(bTValArray<bCMotion> & a_arrPoses, bCVector const & a_vecFrom,
                                            bCVector const & a_vecTo, TSBool a_bUseFrom)
{
    for (TSI32 i = 0; i < m_arrCircleObjects.GetCount(); ++i)
    {
        gCCollisionCircle_PSObj * const pCircle = m_arrCircleObjects[i];
        if (!pCircle || !pCircle->GetEnabled() || pCircle->TestPoint(a_vecFrom, TSFalse))
            continue;
        if (!pCircle->GetNPCCircle())
            pCircle->AddCollisionCircleOffset(a_arrPoses, a_vecFrom, a_vecTo, a_bUseFrom);
        // Ends the search even for an NPC circle, which adds no poses: no later circle gets a
        // turn.
        return;
    }
}

// Takes the first enabled circle whose test fails for the pose's position and asks it for a way
// out. If that circle has none, or the point lies outside the zone or in a hole, the answer is
// TSFalse and later circles are not tried.
TSBool gCNavZone_PS::DetectCollisionCircleGateway(bCMatrix const & a_matPose, bCVector & a_vecPoint, TSI32 a_iSide)
{
    for (TSI32 i = 0; i < m_arrCircleObjects.GetCount(); ++i)
    {
        gCCollisionCircle_PSObj * const pCircle = m_arrCircleObjects[i];
        if (!pCircle || !pCircle->GetEnabled() || pCircle->TestPoint(a_matPose.GetTranslation(), TSTrue))
            continue;
        // Worked out in a local, so a_vecPoint changes only on success.
        bCVector vecCandidate;
        if (!pCircle->DetectCollisionCircleGateway(a_matPose, vecCandidate, a_iSide))
            return TSFalse;
        if (!Test3DPointInZone(vecCandidate, TSTrue) || Test3DPointInInternalNegZone(vecCandidate))
            return TSFalse;
        a_vecPoint = vecCandidate;
        return TSTrue;
    }
    return TSFalse;
}

// Notes for pairs of enabled circles that intersect that each belongs to the other's cluster,
// filed under this zone's ID. If A meets B and B meets C, then B lists A and C, while A and C list
// just B.
bEResult gCNavZone_PS::BuildClusterLists()
{
    eCEntity const * const pEntity = GetEntity();
    bCPropertyID const     Zone    = pEntity ? pEntity->GetID() : bCPropertyID();
    TSI32 const            iCount  = m_arrCircleObjects.GetCount();
    for (TSI32 i = 0; i < iCount; ++i)
    {
        gCCollisionCircle_PSObj * const pFirst = m_arrCircleObjects[i];
        if (!pFirst || !pFirst->GetEnabled())
            continue;
        // Starting at i + 1 visits a pair once; the two Add calls below then serve both
        // directions.
        for (TSI32 j = i + 1; j < iCount; ++j)
        {
            gCCollisionCircle_PSObj * const pSecond = m_arrCircleObjects[j];
            if (!pSecond || !pSecond->GetEnabled() || !pFirst->Intersects(pSecond))
                continue;
            pFirst->AddAndAccessClusteredCollisionCirclePSObj(Zone).Add(pSecond);
            pSecond->AddAndAccessClusteredCollisionCirclePSObj(Zone).Add(pFirst);
        }
    }
    return bEResult_Ok;
}

void gCNavZone_PS::DynAttachCollisionCirclePSObj(gCCollisionCircle_PSObj * a_pCircle)
{
    if (!a_pCircle)
        return;
    eCEntity const * const pEntity = GetEntity();
    bCPropertyID const     Zone    = pEntity ? pEntity->GetID() : bCPropertyID();
    for (TSI32 i = 0; i < m_arrCircleObjects.GetCount(); ++i)
    {
        gCCollisionCircle_PSObj * const pListed = m_arrCircleObjects[i];
        if (!pListed || !pListed->Intersects(a_pCircle))
            continue;
        pListed->AddAndAccessClusteredCollisionCirclePSObj(Zone).Add(a_pCircle);
        a_pCircle->AddAndAccessClusteredCollisionCirclePSObj(Zone).Add(pListed);
    }
    // Added last, so the loop above does not compare the new circle with itself.
    m_arrCircleObjects.Add(a_pCircle);
}

void gCNavZone_PS::DynDeattachCollisionCirclePSObj(gCCollisionCircle_PSObj * a_pCircle)
{
    // Runs backwards because RemoveAt moves the later entries down; going forwards would skip the
    // entry after a removed one.
    for (TSI32 i = m_arrCircleObjects.GetCount() - 1; i >= 0; --i)
        if (m_arrCircleObjects[i] == a_pCircle)
            m_arrCircleObjects.RemoveAt(i);
    eCEntity const * const pEntity = GetEntity();
    bCPropertyID const     Zone    = pEntity ? pEntity->GetID() : bCPropertyID();
    for (TSI32 i = 0; i < m_arrCircleObjects.GetCount(); ++i)
    {
        if (!m_arrCircleObjects[i])
            continue;
        bTValArray<gCCollisionCircle_PSObj *> * const pCluster =
            m_arrCircleObjects[i]->AccessClusteredCollisionCirclePSObj(Zone);
        // A circle that has met no other in this zone may have no cluster list.
        if (!pCluster)
            continue;
        for (TSI32 j = pCluster->GetCount() - 1; j >= 0; --j)
            if ((*pCluster)[j] == a_pCircle)
                pCluster->RemoveAt(j);
    }
}

bEResult gCNavZone_PS::RegisterNegZonePSObject(gCNegZone_PSObj * a_pObject)
{
    return g_NavListRegister(m_arrNegZoneObjects, a_pObject);
}

bEResult gCNavZone_PS::DeregisterNegZonePSObject(gCNegZone_PSObj * a_pObject)
{
    return g_NavListDeregister(m_arrNegZoneObjects, a_pObject);
}

bEResult gCNavZone_PS::RegisterCollisionCirclePSObject(gCCollisionCircle_PSObj * a_pObject)
{
    return g_NavListRegister(m_arrCircleObjects, a_pObject);
}

bEResult gCNavZone_PS::DeregisterCollisionCirclePSObject(gCCollisionCircle_PSObj * a_pObject)
{
    return g_NavListDeregister(m_arrCircleObjects, a_pObject);
}

bEResult gCNavZone_PS::RegisterPrefPathPSObject(gCPrefPath_PSObj * a_pObject)
{
    return g_NavListRegister(m_arrPrefPathObjects, a_pObject);
}

bEResult gCNavZone_PS::DeregisterPrefPathPSObject(gCPrefPath_PSObj * a_pObject)
{
    return g_NavListDeregister(m_arrPrefPathObjects, a_pObject);
}

// A null circle is answered with bEResult_Ok before it reaches the list, unlike in the register
// functions above, which leave null to the shared helper.
bEResult gCNavZone_PS::RegisterDCCPS(gCDynamicCollisionCircle_PS * a_pCircle)
{
    if (!a_pCircle)
        return bEResult_Ok;
    return g_NavListRegister(m_arrDCCs, a_pCircle);
}

bEResult gCNavZone_PS::DeregisterDCCPS(gCDynamicCollisionCircle_PS * a_pCircle)
{
    if (!a_pCircle)
        return bEResult_Ok;
    return g_NavListDeregister(m_arrDCCs, a_pCircle);
}

// The steps build on each other: version 39 gets all the values, version 40 keeps its top
// tolerance and link flags but gets the bottom tolerance and cost factor, version 42 gets just the
// cost factor, and 43 or later is left as it is.
void gCNavZone_PS::ApplyMigrationDefaults(TSU16 a_u16Version)
{
    if (a_u16Version < 40)
    {
        m_fTopToleranz         = 150.0f;
        m_fBottomToleranz      = 100.0f;
        m_bLinkInnerArea       = TSFalse;
        m_bLinkInnerTopArea    = TSFalse;
        m_bLinkInnerBottomArea = TSFalse;
    }
    if (a_u16Version < 41)
        m_fBottomToleranz = 100.0f;
    if (a_u16Version < 43)
        m_fCostFactor = 1.0f;
}

// The read order is the stream's layout: version, then for versions below 37 the stakes, then the
// modification time. A read added or moved here would shift those after it.
TSBool gCNavZone_PS::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    if (a_Stream.Read(u16Version) != sizeof(u16Version))
    {
        a_Stream.SetFailed();
        return TSFalse;
    }
    // Kept for OnPostRead, which has no stream to read the version from.
    m_u16StoredDataVersion = u16Version;
    if (u16Version < 37 && !g_ReadNavLegacyArray(a_Stream, m_arrPoint))
        return TSFalse;
    ApplyMigrationDefaults(u16Version);
    if (!g_ReadNavModificationTime(a_Stream, u16Version >= 42, m_LastModificationTime))
        return TSFalse;
    return !a_Stream.IsFailed();
}

// The version has to come first, since OnRead decides by it what follows. Stakes and settings are
// not written here; they are declared as properties.
TSBool gCNavZone_PS::OnWrite(bCOStream & a_Stream)
{
    m_u16StoredDataVersion = ms_u16ClassDataVersion;
    a_Stream.Write(ms_u16ClassDataVersion);
    a_Stream.Write(m_LastModificationTime);
    return TSTrue;
}

void gCNavZone_PS::OnPostRead()
{
    GameReset();
    // Repeats the step already made in OnRead, so that the fixed values for old data hold even if
    // a property was set in between.
    ApplyMigrationDefaults(m_u16StoredDataVersion);
    eCEntityPropertySet::OnPostRead();
}

// The value is assigned between the two notifications, so the exit handler already works with the
// new one. #NAME becomes the property's string: Point yields SetPoint and "Point".
#define TS_NAVZONE_SETTER(NAME, TYPE, MEMBER)                                                                          \
    void gCNavZone_PS::Set##NAME(TYPE const & a_Value)                                                                 \
    {                                                                                                                  \
        NotifyPropertyValueChangedEnterEx(#NAME, TSFalse);                                                             \
        MEMBER = a_Value;                                                                                              \
        NotifyPropertyValueChangedExitEx(#NAME, TSFalse);                                                              \
    }

// Setting the stakes does not itself derive Radius, RadiusOffset and ZoneIsCCW; OnStakesChanged
// does that.
TS_NAVZONE_SETTER(Point, bTValArray<bCVector>, m_arrPoint)
TS_NAVZONE_SETTER(Radius, TSF32, m_fRadius)
TS_NAVZONE_SETTER(RadiusOffset, bCVector, m_vecRadiusOffset)
TS_NAVZONE_SETTER(ZoneIsCCW, TSBool, m_bZoneIsCCW)
TS_NAVZONE_SETTER(CostFactor, TSF32, m_fCostFactor)
TS_NAVZONE_SETTER(TopToleranz, TSF32, m_fTopToleranz)
TS_NAVZONE_SETTER(BottomToleranz, TSF32, m_fBottomToleranz)
TS_NAVZONE_SETTER(LinkInnerArea, TSBool, m_bLinkInnerArea)
TS_NAVZONE_SETTER(LinkInnerTopArea, TSBool, m_bLinkInnerTopArea)
TS_NAVZONE_SETTER(LinkInnerBottomArea, TSBool, m_bLinkInnerBottomArea)
TS_NAVZONE_SETTER(NavTestResult, bTPropertyContainer<gENavTestResult>, m_enuNavTestResult)

bCVector gCNavZone_PS::GetWorldStake(TSI32 a_iStake) const
{
    // The index is not checked here, so callers have to pass a valid one. Without an entity the
    // local stake stands for the world position.
    eCGeometryEntity const * const pEntity = GetGeometryEntity();
    return pEntity ? pEntity->GetWorldMatrix() * m_arrPoint[a_iStake] : m_arrPoint[a_iStake];
}

// World Z goes into the vector's Y. The stretch and evade code keeps to this layout, so GetY() of
// a bCVector2 there means Z, not height.
bCVector2 gCNavZone_PS::GetWorldStakeXZ(TSI32 a_iStake) const
{
    bCVector const vecStake = GetWorldStake(a_iStake);
    return bCVector2(vecStake.GetX(), vecStake.GetZ());
}

TSI32 gCNavZone_PS::__SortIntersections(bSIntersection const & a_First, bSIntersection const & a_Second)
{
    if (a_First.m_fT < a_Second.m_fT)
        return -1;
    if (a_First.m_fT > a_Second.m_fT)
        return 1;
    return 0;
}

namespace
{
    // Parameter of the crossing of the line P0 + D t with the edge from B
    // along C; worked in double so that nearly parallel edges keep their
    // digits. A zero divisor gives an infinity or NaN, which the caller's
    // "in front of the start" rule drops.
    TSF32 CrossingParameter(bCVector2 const & a_vecP0, bCVector2 const & a_vecD, bCVector2 const & a_vecB,
                            bCVector2 const & a_vecC)
    {
        double const p0x = a_vecP0.GetX(), p0y = a_vecP0.GetY();
        double const dx = a_vecD.GetX(), dy = a_vecD.GetY();
        double const bx = a_vecB.GetX(), by = a_vecB.GetY();
        double const cx = a_vecC.GetX(), cy = a_vecC.GetY();
        double       t = 0.0;
        // An edge with constant X is met where the line reaches that X: start (0, 0), direction
        // (10, 0), edge from (5, -5) along (0, 10) gives t = 5 / 10 = 0.5. The next branch does
        // the same for constant Z.
        if (cx == 0.0)
            t = bx == p0x ? 0.0 : (bx - p0x) / dx;
        else if (cy == 0.0)
            t = by == p0y ? 0.0 : (by - p0y) / dy;
        else if (!(bx == p0x && by == p0y))
            t = ((p0x - bx) / cx - (p0y - by) / cy) / (dy / cy - dx / cx);
        return static_cast<TSF32>(t);
    }

    // The signed turn from u to v in the ground plane, or 0 when either has
    // no length or the two point (nearly) opposite ways.
    TSF32 TurnTerm(bCVector2 const & a_vecU, bCVector2 const & a_vecV)
    {
        if (a_vecU.GetSquareMagnitude() == 0.0f || a_vecV.GetSquareMagnitude() == 0.0f)
            return 0.0f;
        SXZ u{a_vecU.GetX(), a_vecU.GetY()};
        SXZ v{a_vecV.GetX(), a_vecV.GetY()};
        u.Normalise();
        v.Normalise();
        TSF32 const fAngle = ClampedArcCos(u.x * v.x + u.z * v.z);
        // Written as a negation so that a NaN angle ends here too and does not spoil the caller's
        // sum.
        if (!(fAngle < g_fOnEdgeAngle))
            return 0.0f;
        return SignedTurn(u, v, fAngle);
    }
} // namespace

// TSTrue needs one crossing with a_bFirstOnly and otherwise a pair, leaving and returning.
// a_fDistance counts from the effective start, which may lie half a unit from the stretch's own.
// The method changes members even when it answers TSFalse.
TSBool gCNavZone_PS::IntersectsStretch(bCStretch const & a_Stretch, TSF32 & a_fDistance,
                                       gCNavigation_PS * a_pNavigation, TSBool a_bFirstOnly)
{
    // A null navigation keeps the one from an earlier call, which GetEvade passes on again.
    m_LastStretch = a_Stretch;
    if (a_pNavigation)
        m_pNavigation = a_pNavigation;
    bCVector const & vecStart = a_Stretch.GetStart();
    bCVector const & vecEnd   = a_Stretch.GetEnd();
    m_vecStretchStart         = bCVector2(vecStart.GetX(), vecStart.GetZ());
    m_vecStretchEnd           = bCVector2(vecEnd.GetX(), vecEnd.GetZ());
    bCVector2 const vecDir    = m_vecStretchEnd - m_vecStretchStart;

    // Half a unit behind the start when that lies in the zone, else half a
    // unit ahead, else the start itself.
    bCVector2 const vecHalf   = vecDir.GetNormalized() * -0.5f;
    // vecHalf points against the stretch, so adding it goes behind the start and subtracting it
    // goes ahead: from (0, 0) to (10, 0) the two points are (-0.5, 0) and (0.5, 0).
    bCVector2 const vecBehind = m_vecStretchStart + vecHalf;
    bCVector2 const vecAhead  = m_vecStretchStart - vecHalf;
    if (Test3DPointInZone(bCVector(vecBehind.GetX(), 0.0f, vecBehind.GetY()), TSFalse))
        m_vecEffectiveStart = vecBehind;
    else if (Test3DPointInZone(bCVector(vecAhead.GetX(), 0.0f, vecAhead.GetY()), TSFalse))
        m_vecEffectiveStart = vecAhead;
    else
        m_vecEffectiveStart = m_vecStretchStart;
    bCVector2 const & P0 = m_vecEffectiveStart;
    // Not normalised: a crossing parameter of 0 is the effective start and 1 the end, and fLength
    // turns the parameter into units.
    m_vecDirection       = m_vecStretchEnd - P0;
    TSF32 const fLength  = m_vecDirection.GetMagnitude();

    bCVector2 vecNormal(vecEnd.GetZ() - vecStart.GetZ(), vecStart.GetX() - vecEnd.GetX());
    // A stretch shorter than about 0.003 units has no usable direction; the negated comparison
    // turns NaN away as well.
    if (!(vecNormal.GetSquareMagnitude() > 0.00001f))
        return TSFalse;
    m_vecNormal = vecNormal.GetNormalized();

    TSI32 const iCount = m_arrPoint.GetCount();
    // One value per stake: its signed distance from the line through the stretch, the sign naming
    // the side.
    m_arrSideValues.SetCount(iCount);
    TSBool bAnyNegative = TSFalse;
    TSBool bAnyPositive = TSFalse;
    for (TSI32 i = 0; i < iCount; ++i)
    {
        bCVector2 const vecStake = GetWorldStakeXZ(i);
        TSF32           fSide    = 0.0f;
        if (!(vecStake.GetX() == P0.GetX() && vecStake.GetY() == P0.GetY()))
            fSide = (P0 - vecStake).GetDotProduct(m_vecNormal);
        m_arrSideValues[i] = fSide;
        bAnyNegative       = bAnyNegative || fSide < 0.0f;
        bAnyPositive       = bAnyPositive || fSide > 0.0f;
    }
    // With no stakes on one of the two sides the line at most touches the outline, so there is
    // nothing to cross.
    if (!bAnyNegative || !bAnyPositive)
        return TSFalse;

    m_arrIntersections.RemoveAll();
    // The closing edge first, then edge k-1 to k.
    for (TSI32 k = 0; k < iCount; ++k)
    {
        TSI32 const iFirst  = k == 0 ? iCount - 1 : k - 1;
        TSI32 const iSecond = k;
        TSF32 const a       = m_arrSideValues[iFirst];
        TSF32 const b       = m_arrSideValues[iSecond];
        // Two stakes on the same side: the edge between them does not reach the line. A product of
        // 0 goes on, because a stake then lies on the line itself.
        if (a * b > 0.0f)
            continue;
        TSBool bCrossed = TSTrue;
        if (a == 0.0f)
        {
            // The stake lies on the line: crossed only when its neighbours
            // lie on different sides (or on the line).
            TSI32 const iBefore = iFirst == 0 ? iCount - 1 : iFirst - 1;
            // Example: with the stake before at 3 and b at 2 the product is 6, the line just
            // touches the corner and the edge is dropped; with -3 it is -6 and the line passes
            // through.
            bCrossed            = m_arrSideValues[iBefore] * b <= 0.0f;
        }
        else if (b == 0.0f)
        {
            TSI32 const iAfter = iSecond == iCount - 1 ? 0 : iSecond + 1;
            bCrossed           = a * m_arrSideValues[iAfter] <= 0.0f;
        }
        if (!bCrossed)
            continue;
        bCVector2 const vecB = GetWorldStakeXZ(iFirst);
        bCVector2 const vecC = GetWorldStakeXZ(iSecond) - vecB;
        TSF32           fT   = CrossingParameter(P0, m_vecDirection, vecB, vecC);
        if (k != 0 && (a == 0.0f || b == 0.0f))
            fT = 0.0f;
        TSF32 const fAlong = fT * fLength;
        // Drops crossings behind the start and those less than 0.1 before the end, so a stretch
        // ending on the outline does not count as leaving. At length 10 a crossing at 9.8 stays
        // and one at 9.95 goes. Infinity and NaN fail these comparisons.
        if (!(fAlong >= 0.0f && fLength - fAlong >= 0.1f))
            continue;
        bSIntersection Crossing;
        Crossing.m_fT           = fT;
        Crossing.m_iFirstStake  = iFirst;
        Crossing.m_iSecondStake = iSecond;
        m_arrIntersections.Add(Crossing);
    }

    bSIntersection First;
    bSIntersection Second;
    if (!GetNearestIntersections(P0, m_vecDirection, fLength, 1.0f, First, Second, a_bFirstOnly))
        return TSFalse;
    // Stored only on success. With a_bFirstOnly the second crossing stays that of an earlier test,
    // so GetEvade needs a test made without it.
    m_FirstIntersection    = First;
    m_vecFirstIntersection = P0 + m_vecDirection * First.m_fT;
    a_fDistance            = fLength * First.m_fT;
    if (!a_bFirstOnly)
    {
        m_SecondIntersection    = Second;
        m_vecSecondIntersection = P0 + m_vecDirection * Second.m_fT;
    }
    return TSTrue;
}

// The reverse of the stretch test's answer: TSTrue says that no pair of crossings remained. It
// overwrites the members GetEvade reads, so it must not come between a stretch test and its evade.
TSBool gCNavZone_PS::TestStretchInZone(bCStretch const & a_Stretch)
{
    TSF32 fDistance = 0.0f;
    return !IntersectsStretch(a_Stretch, fDistance, nullptr, TSFalse);
}

// Sorts m_arrIntersections and removes entries from it, then picks where the stretch leaves and
// where it is back for good.
TSBool gCNavZone_PS::GetNearestIntersections(bCVector2 const & a_vecStart, bCVector2 const & a_vecDirection,
                                             TSF32 a_fLength, TSF32 a_fNear, bSIntersection & a_First,
                                             bSIntersection & a_Second, TSBool a_bFirstOnly)
{
    TSI32 iCount = m_arrIntersections.GetCount();
    if (iCount == 0 || (!a_bFirstOnly && iCount < 2))
        return TSFalse;
    // The stable sort keeps crossings with equal parameters in edge order.
    std::stable_sort(&m_arrIntersections[0], &m_arrIntersections[0] + iCount,
                     [](bSIntersection const & a_A, bSIntersection const & a_B)
                     { return __SortIntersections(a_A, a_B) < 0; });
    if (a_bFirstOnly)
    {
        a_First = m_arrIntersections[0];
        return TSTrue;
    }
    // A leaving and re-entering right at the start is the start lying on
    // the boundary: both go.
    if (m_arrIntersections[0].m_fT * a_fLength < a_fNear && m_arrIntersections[1].m_fT * a_fLength < a_fNear)
    {
        // Twice index 0, because the second crossing moves up once the first is gone. With a limit
        // of 1, crossings at 0.2 and 0.6 units both go.
        m_arrIntersections.RemoveAt(0);
        m_arrIntersections.RemoveAt(0);
        iCount -= 2;
    }
    // Crossings are used in pairs, so an odd one has to go: the last if it lies close to the end,
    // else the first. At length 10 and limit 1, crossings at 2, 5 and 9.5 lose the last, those at
    // 2, 5 and 7 the first.
    if (iCount % 2 == 1)
    {
        if (a_fLength - m_arrIntersections[iCount - 1].m_fT * a_fLength < a_fNear)
            m_arrIntersections.RemoveAt(iCount - 1);
        else
            m_arrIntersections.RemoveAt(0);
        --iCount;
    }
    if (iCount < 2)
        return TSFalse;
    a_First  = m_arrIntersections[0];
    a_Second = m_arrIntersections[1];
    if (iCount == 2)
        return TSTrue;

    bSIntersection const & Last  = m_arrIntersections[iCount - 1];
    bCVector2 const        vecE  = a_vecStart + a_vecDirection * a_First.m_fT;
    bCVector2 const        vecX  = a_vecStart + a_vecDirection * Last.m_fT;
    TSBool                 bFlag = TSTrue;
    GetInnerZoneEdgeEvadeDirection(bCVector(vecE.GetX(), 0.0f, vecE.GetY()), bCVector(vecX.GetX(), 0.0f, vecX.GetY()),
                                   a_First.m_iFirstStake, Last.m_iSecondStake, bFlag);
    TSI32 const fA     = a_First.m_iFirstStake;
    TSI32 const fB     = a_First.m_iSecondStake;
    TSI32 const lA     = Last.m_iFirstStake;
    TSI32 const lB     = Last.m_iSecondStake;
    // Tells whether a crossed edge lies on the part of the outline that the evade will follow:
    // down from fA to lB with the flag, up from fB to lA without. The "or" forms cover a part that
    // runs past the end of the stake array. With the flag, fA = 6 and lB = 2, edge 4-5 belongs to
    // it and edge 7-8 does not.
    auto const  OnSide = [&](bSIntersection const & a_r)
    {
        if (bFlag)
            return fA <= lB ? (a_r.m_iFirstStake <= fA || a_r.m_iSecondStake >= lB)
                            : (a_r.m_iFirstStake <= fA && a_r.m_iSecondStake >= lB);
        return fB < lA ? (a_r.m_iFirstStake >= fA && a_r.m_iSecondStake <= lB)
                       : (a_r.m_iFirstStake >= fA || a_r.m_iSecondStake <= lB);
    };
    TSI32  iFirstOnSide = -1;
    TSBool bAllOnSide   = TSTrue;
    for (TSI32 i = 1; i < iCount; ++i)
    {
        if (OnSide(m_arrIntersections[i]))
        {
            if (iFirstOnSide < 0)
                iFirstOnSide = i;
        }
        else
            bAllOnSide = TSFalse;
    }
    // If the later crossings all lie on that part, the way round can run to the last one in a
    // single piece; otherwise it ends at the nearest crossing found on it.
    if (bAllOnSide)
        a_Second = Last;
    else
        a_Second = m_arrIntersections[iFirstOnSide < 0 ? 1 : iFirstOnSide];
    return TSTrue;
}

// Chooses the way round the outline by summing, as seen from the entry, the turns of the loop
// exit, exit stake, upwards to the entry stake and back to the exit. The result is a_bFlag; the
// return value is TSTrue in each case.
TSBool gCNavZone_PS::GetInnerZoneEdgeEvadeDirection(bCVector const & a_vecEntry, bCVector const & a_vecExit,
                                                    TSI32 a_iEntryStake, TSI32 a_iExitStake, TSBool & a_bFlag)
{
    TSI32 const iCount = m_arrPoint.GetCount();
    // a_bFlag is left as the caller set it, so callers give it a value first.
    if (a_iEntryStake < 0 || a_iEntryStake >= iCount || a_iExitStake < 0 || a_iExitStake >= iCount)
        return TSTrue;
    bCVector2 const vecE(a_vecEntry.GetX(), a_vecEntry.GetZ());
    bCVector2 const vecToExit   = bCVector2(a_vecExit.GetX(), a_vecExit.GetZ()) - vecE;
    bCVector2       vecPrevious = GetWorldStakeXZ(a_iExitStake) - vecE;
    TSF32           fSum        = TurnTerm(vecToExit, vecPrevious);
    for (TSI32 k = a_iExitStake; k != a_iEntryStake;)
    {
        // Goes upwards and wraps at the end: with six stakes, from exit stake 4 to entry stake 1
        // it visits 5, 0 and 1.
        k                          = k == iCount - 1 ? 0 : k + 1;
        bCVector2 const vecToStake = GetWorldStakeXZ(k) - vecE;
        fSum += TurnTerm(vecPrevious, vecToStake);
        vecPrevious = vecToStake;
    }
    fSum += TurnTerm(vecPrevious, vecToExit);
    // A closed loop sums to about 0 if it does not surround the entry and to about 2 pi if it
    // does; pi separates the two.
    a_bFlag = std::fabs(fSum) <= g_fPI;
    return TSTrue;
}

// Follows the outline from the first crossing to the second and picks the stake that turns
// furthest away from the wanted direction. Needs the results of an IntersectsStretch call that
// found a pair.
bCVector2 gCNavZone_PS::GetEvade(TSI32 a_iRemaining)
{
    TSI32 const iCount  = m_arrPoint.GetCount();
    auto const  IsStake = [iCount](TSI32 a_iStake) { return a_iStake >= 0 && a_iStake < iCount; };
    // Crossings of a test made before the stakes changed no longer name
    // stakes of this zone: the evade point stays.
    if (!IsStake(m_FirstIntersection.m_iFirstStake) || !IsStake(m_FirstIntersection.m_iSecondStake) ||
        !IsStake(m_SecondIntersection.m_iFirstStake) || !IsStake(m_SecondIntersection.m_iSecondStake))
        return m_vecEvadeXZ;

    bCVector const vecE(m_vecFirstIntersection.GetX(), 0.0f, m_vecFirstIntersection.GetY());
    bCVector const vecX(m_vecSecondIntersection.GetX(), 0.0f, m_vecSecondIntersection.GetY());
    TSBool         bFlag = TSTrue;
    GetInnerZoneEdgeEvadeDirection(vecE, vecX, m_FirstIntersection.m_iFirstStake, m_SecondIntersection.m_iSecondStake,
                                   bFlag);
    // Normalised in place: from here on crossing parameters no longer fit m_vecDirection, which is
    // why the crossing points were taken from their members above.
    m_vecDirection.Normalize();
    bCVector2   vecPrevious = m_vecDirection;
    // The walk begins at the end of the crossed edge that lies in walking direction and ends
    // likewise at the second crossing. If both are the same stake, the loop does not run and that
    // stake is the choice.
    TSI32 const iStart      = bFlag ? m_FirstIntersection.m_iFirstStake : m_FirstIntersection.m_iSecondStake;
    TSI32       iBest       = iStart;
    TSF32       fScore      = 0.0f;
    bCVector2   r           = GetWorldStakeXZ(iStart) - m_vecEffectiveStart;
    if (r.GetSquareMagnitude() != 0.0f)
    {
        r.Normalize();
        fScore      = ClampedArcCos(vecPrevious.GetDotProduct(r));
        vecPrevious = r;
    }
    TSF32       fBestScore = fScore;
    TSI32 const iEnd       = bFlag ? m_SecondIntersection.m_iSecondStake : m_SecondIntersection.m_iFirstStake;
    for (TSI32 k = iStart; k != iEnd;)
    {
        if (bFlag)
            k = k == 0 ? iCount - 1 : k - 1;
        else
            k = k == iCount - 1 ? 0 : k + 1;
        r = GetWorldStakeXZ(k) - m_vecEffectiveStart;
        // A stake exactly at the effective start has no direction and can neither be scored nor
        // serve as the previous one.
        if (r.GetSquareMagnitude() == 0.0f)
            continue;
        r.Normalize();
        TSF32 const  fAlpha   = ClampedArcCos(vecPrevious.GetDotProduct(r));
        // Positive for a turn from +X to +Z, which is the winding of a zone whose m_bZoneIsCCW is
        // true.
        TSF32 const  c        = vecPrevious.GetX() * r.GetY() - vecPrevious.GetY() * r.GetX();
        TSBool const bWinding = (!m_bZoneIsCCW && c < 0.0f) || (m_bZoneIsCCW && c > 0.0f);
        // Walking backwards a turn with the winding leads away from the
        // inside, forwards towards it.
        if (bFlag)
            fScore += bWinding ? -fAlpha : fAlpha;
        else
            fScore += bWinding ? fAlpha : -fAlpha;
        vecPrevious = r;
        // The score is the running sum of turns, so a later stake wins only by going further out:
        // 0.4, then +0.3, then -0.2 gives 0.4, 0.7 and 0.5, and the second stake is taken. On a
        // tie the earlier one stays.
        if (fScore > fBestScore)
        {
            iBest      = k;
            fBestScore = fScore;
        }
    }

    bCVector const vecBest = GetWorldStake(iBest);
    // A stake at the start itself would lead nowhere, so the previous evade point is kept.
    if (!(vecBest.GetX() == m_vecStretchStart.GetX() && vecBest.GetZ() == m_vecStretchStart.GetY()))
    {
        m_vecEvade   = vecBest;
        m_vecEvadeXZ = bCVector2(vecBest.GetX(), vecBest.GetZ());
    }

    // Check that the way to the chosen stake stays inside; when it leaves
    // again, refine from the crossings that check found.
    bCVector2 const vecCheckStart = m_vecStretchStart;
    bCVector2       vecCheckEnd   = m_vecEvadeXZ;
    // The stake is part of the outline, so the check ends half a unit short of it.
    bCVector2 const vecBack       = (vecCheckStart - vecCheckEnd).GetNormalized() * 0.5f;
    vecCheckEnd += vecBack;
    bCStretch const CheckStretch(bCVector(vecCheckStart.GetX(), 0.0f, vecCheckStart.GetY()),
                                 bCVector(vecCheckEnd.GetX(), 0.0f, vecCheckEnd.GetY()));
    TSF32           fScratch = 0.0f;
    // The test stands first and so runs even with nothing remaining; afterwards the stretch
    // members describe this check, not the caller's stretch. a_iRemaining bounds the recursion,
    // and a deeper call also updates m_vecEvade.
    if (IntersectsStretch(CheckStretch, fScratch, m_pNavigation, TSFalse) && a_iRemaining > 0)
        m_vecEvadeXZ = GetEvade(a_iRemaining - 1);
    return m_vecEvadeXZ;
}

bCVector gCNavZone_PS::Get3DEvade()
{
    // Up to four refinements after the first choice. The flat return value is dropped, because
    // m_vecEvade holds the same choice with the stake's height.
    GetEvade(4);
    return m_vecEvade;
}
