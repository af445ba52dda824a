/*
 * Treats a chain of points with radii as a walkable strip and answers whether a point lies on it,
 * what a walk costs, which path points to pass and whether a closed door is in the way. World
 * points are brought into the local frame with a stored inverse matrix, which has to be refreshed
 * from the entity first. The overall height band is kept in world heights and worked out on first
 * need. Loading clears the retired zone identifiers, collects them as old properties, turns them
 * into proxies in OnRead and finishes the migration in OnPostRead.
 */
#include "game/navigation/propertysets/ts_navpath_ps.h"

#include <cmath>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_infdoublecylinder.h"
#include "bedrock/math/ts_line.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/core/ts_runtimestate.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/navigation/admin/ts_navregistrationlist.h"
#include "game/navigation/propertysets/ts_dynamiccollisioncircle_ps.h"
#include "game/navigation/propertysets/ts_naventityproxyconverter.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/navigation/propertysets/ts_navlegacyarray.h"
#include "game/navigation/propertysets/ts_navmodificationtime.h"

// The property names must stay equal to the names the setters at the end announce. The two zone
// proxies need their own converter.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCNavPath_PS, eCEntityPropertySet)
{
    TS_PROPERTY_MEMBER(gCNavPath_PS, m_arrPoint, "Point");
    TS_PROPERTY_MEMBER(gCNavPath_PS, m_arrRadius, "Radius");
    TS_PROPERTY_MEMBER(gCNavPath_PS, m_bUnlimitedHeight, "UnlimitedHeight");
    TS_PROPERTY_MEMBER(gCNavPath_PS, m_bOnlyPlayerAsTarget, "OnlyPlayerAsTarget");
    TS_PROPERTY_MEMBER_CONV(gCNavPath_PS, m_ZoneAEntityProxy, gCNavEntityProxyConverter, "ZoneAEntityProxy");
    TS_PROPERTY_MEMBER_CONV(gCNavPath_PS, m_ZoneBEntityProxy, gCNavEntityProxyConverter, "ZoneBEntityProxy");
    TS_PROPERTY_MEMBER(gCNavPath_PS, m_vecZoneAMargin1, "ZoneAIntersectionMargin1");
    TS_PROPERTY_MEMBER(gCNavPath_PS, m_vecZoneAMargin2, "ZoneAIntersectionMargin2");
    TS_PROPERTY_MEMBER(gCNavPath_PS, m_vecZoneACenter, "ZoneAIntersectionCenter");
    TS_PROPERTY_MEMBER(gCNavPath_PS, m_vecZoneBMargin1, "ZoneBIntersectionMargin1");
    TS_PROPERTY_MEMBER(gCNavPath_PS, m_vecZoneBMargin2, "ZoneBIntersectionMargin2");
    TS_PROPERTY_MEMBER(gCNavPath_PS, m_vecZoneBCenter, "ZoneBIntersectionCenter");
    TS_PROPERTY_MEMBER(gCNavPath_PS, m_fCostFactor, "CostFactor");
    TS_PROPERTY_MEMBER(gCNavPath_PS, m_fTopToleranz, "TopToleranz");
    TS_PROPERTY_MEMBER(gCNavPath_PS, m_fBottomToleranz, "BottomToleranz");
    TS_PROPERTY_MEMBER(gCNavPath_PS, m_bLinkInnerArea, "LinkInnerArea");
    TS_PROPERTY_MEMBER(gCNavPath_PS, m_bLinkInnerTopArea, "LinkInnerTopArea");
    TS_PROPERTY_MEMBER(gCNavPath_PS, m_bLinkInnerBottomArea, "LinkInnerBottomArea");
    g_AddNavTestResultNames(TS_PROPERTY_MEMBER(gCNavPath_PS, m_enuNavTestResult, "NavTestResult"));
}

namespace
{
    TSBool NavPathEditorRunning()
    {
        eCRuntimeState * const pState = eCRuntimeState::GetInstance();
        return pState && pState->IsEditorRunning();
    }

    // Ignores Y and leaves out the root, so callers compare with a squared limit: offsets of 3 and
    // 4 give 25, which is inside a radius of 6 (36).
    TSF32 NavPathGroundDistanceSquared(bCVector const & a_vecA, bCVector const & a_vecB)
    {
        TSF32 const fX = a_vecA.GetX() - a_vecB.GetX();
        TSF32 const fZ = a_vecA.GetZ() - a_vecB.GetZ();
        return fX * fX + fZ * fZ;
    }
} // namespace

gCNavPath_PS::gCNavPath_PS()
{
    m_matInverseWorld.SetIdentity();
    Invalidate();
    // As the class registry's binding leaves a new object.
    ApplyDefaults();
}

// Only the base part comes from the source; the runtime state starts fresh. The path's own values
// are carried by assignment.
gCNavPath_PS::gCNavPath_PS(gCNavPath_PS const & a_Source) : eCEntityPropertySet(a_Source)
{
    m_matInverseWorld.SetIdentity();
    Invalidate();
}

// Copies the runtime state as well as the properties: circles, door, heights and the inverse
// matrix with its valid flag. The retired zone identifiers stay out, as they matter only during a
// read.
gCNavPath_PS & gCNavPath_PS::operator=(gCNavPath_PS const & a_Source)
{
    if (this == &a_Source)
        return *this;
    eCEntityPropertySet::operator=(a_Source);
    m_arrPoint             = a_Source.m_arrPoint;
    m_arrRadius            = a_Source.m_arrRadius;
    m_bUnlimitedHeight     = a_Source.m_bUnlimitedHeight;
    m_bOnlyPlayerAsTarget  = a_Source.m_bOnlyPlayerAsTarget;
    m_ZoneAEntityProxy     = a_Source.m_ZoneAEntityProxy;
    m_ZoneBEntityProxy     = a_Source.m_ZoneBEntityProxy;
    m_vecZoneAMargin1      = a_Source.m_vecZoneAMargin1;
    m_vecZoneAMargin2      = a_Source.m_vecZoneAMargin2;
    m_vecZoneACenter       = a_Source.m_vecZoneACenter;
    m_vecZoneBMargin1      = a_Source.m_vecZoneBMargin1;
    m_vecZoneBMargin2      = a_Source.m_vecZoneBMargin2;
    m_vecZoneBCenter       = a_Source.m_vecZoneBCenter;
    m_fCostFactor          = a_Source.m_fCostFactor;
    m_fTopToleranz         = a_Source.m_fTopToleranz;
    m_fBottomToleranz      = a_Source.m_fBottomToleranz;
    m_bLinkInnerArea       = a_Source.m_bLinkInnerArea;
    m_bLinkInnerTopArea    = a_Source.m_bLinkInnerTopArea;
    m_bLinkInnerBottomArea = a_Source.m_bLinkInnerBottomArea;
    m_enuNavTestResult     = a_Source.m_enuNavTestResult;
    m_arrDCCs              = a_Source.m_arrDCCs;
    m_bOpenStatus          = a_Source.m_bOpenStatus;
    m_DoorEntity           = a_Source.m_DoorEntity;
    m_iDoorSegment         = a_Source.m_iDoorSegment;
    m_fDoorPositionStart   = a_Source.m_fDoorPositionStart;
    m_fDoorPositionEnd     = a_Source.m_fDoorPositionEnd;
    m_fMeanHeight          = a_Source.m_fMeanHeight;
    m_fHeightAboveMean     = a_Source.m_fHeightAboveMean;
    m_fHeightBelowMean     = a_Source.m_fHeightBelowMean;
    m_u32NetIndex          = a_Source.m_u32NetIndex;
    m_matInverseWorld      = a_Source.m_matInverseWorld;
    m_bInverseValid        = a_Source.m_bInverseValid;
    m_LastModificationTime = a_Source.m_LastModificationTime;
    m_u16StoredDataVersion = a_Source.m_u16StoredDataVersion;
    return *this;
}

gCNavPath_PS::~gCNavPath_PS() = default;

TSU16 gCNavPath_PS::GetVersion() const
{
    return 1;
}

TSBool gCNavPath_PS::IsReferencedByTemplate() const
{
    return TSFalse;
}

TSBool gCNavPath_PS::IsEntityListener() const
{
    return TSTrue;
}

// Sets only these seven values; points, radii, zones and the unlimited height flag keep what they
// have. Create and PostInitializeProperties call it before their base methods.
void gCNavPath_PS::ApplyDefaults()
{
    m_fCostFactor          = 1.0f;
    m_fTopToleranz         = 150.0f;
    m_bOnlyPlayerAsTarget  = TSFalse;
    m_fBottomToleranz      = 100.0f;
    m_bLinkInnerArea       = TSFalse;
    m_bLinkInnerTopArea    = TSFalse;
    m_bLinkInnerBottomArea = TSFalse;
}

bEResult gCNavPath_PS::Create()
{
    // A valid set returns early, so that its loaded or edited values are not overwritten by the
    // defaults.
    if (IsValid())
        return bEResult_Ok;
    ApplyDefaults();
    eCEntityPropertySet::Create();
    return bEResult_Ok;
}

bEResult gCNavPath_PS::PostInitializeProperties()
{
    ApplyDefaults();
    eCEntityPropertySet::PostInitializeProperties();
    return bEResult_Ok;
}

void gCNavPath_PS::Invalidate()
{
    GameReset();
    // The two -1 values mark the heights as not calculated; EnsureHeights looks for a negative
    // value. Real results are distances from the mean, so 0 counts as calculated.
    m_fMeanHeight      = 0.0f;
    m_fHeightAboveMean = -1.0f;
    m_fHeightBelowMean = -1.0f;
    m_u32NetIndex      = 0;
}

// Clears what play has added, namely the circles and the door, and leaves the heights and the net
// index alone. An open status without a door makes HasOpenWay answer true.
void gCNavPath_PS::GameReset()
{
    m_arrDCCs.RemoveAll();
    m_bOpenStatus = TSTrue;
    // The cast selects the pointer overload, since SetEntity also takes an identifier, as in
    // OnRead.
    m_DoorEntity.SetEntity(static_cast<eCEntity *>(nullptr));
    m_iDoorSegment       = -1;
    m_fDoorPositionStart = -1.0f;
    m_fDoorPositionEnd   = -1.0f;
}

void gCNavPath_PS::Destroy()
{
    // Must come first: the characters' navigations are told to drop this path while it is still
    // intact.
    ForgetInNavigations();
    Invalidate();
    eCEntityPropertySet::Destroy();
}

// The shorter array decides, so an index below the count is good for both: four points with three
// radii make a path of three. The arrays are separate properties and can differ in length.
TSI32 gCNavPath_PS::Count() const
{
    return m_arrPoint.GetCount() < m_arrRadius.GetCount() ? m_arrPoint.GetCount() : m_arrRadius.GetCount();
}

void gCNavPath_PS::RefreshInverseWorldMatrix()
{
    // Without an entity the last matrix and its flag stay in force.
    eCGeometryEntity const * const pEntity = GetGeometryEntity();
    if (!pEntity)
        return;
    bCMatrix const & matWorld = pEntity->GetWorldMatrix();
    TSF32 const      fDet     = matWorld.GetDeterminant();
    // A scale of 0 (or a broken matrix) has no inverse: nothing lies on
    // such a path.
    m_bInverseValid = std::isfinite(fDet) && fDet != 0.0f;
    if (m_bInverseValid)
        m_matInverseWorld = matWorld.GetInverted();
}

bCVector gCNavPath_PS::ToLocal(bCVector const & a_vecWorld) const
{
    return m_matInverseWorld * a_vecWorld;
}

// Needs a_iSegment + 1 below Count(), as a segment spans two neighbouring points. The position
// along the segment is written only if a pointer is given; height limits are applied separately by
// TestSegmentHeight.
TSBool gCNavPath_PS::InSegmentArea(TSI32 a_iSegment, bCVector const & a_vecLocal, TSF32 * a_pPosition) const
{
    bCInfDoubleCylinder const Area(m_arrPoint[a_iSegment], m_arrRadius[a_iSegment], m_arrPoint[a_iSegment + 1],
                                   m_arrRadius[a_iSegment + 1]);
    return Area.Cull(a_vecLocal, TSFalse, a_pPosition);
}

// Neighbouring segments can overlap at a bend; the highest index wins here, while
// Test3DPointOnPath takes the first that fits. The result is -1 if no segment holds the point.
TSI32 gCNavPath_PS::LastSegmentHolding(bCVector const & a_vecLocal) const
{
    TSI32 iLast = -1;
    for (TSI32 i = 0; i + 1 < Count(); ++i)
        if (InSegmentArea(i, a_vecLocal, nullptr))
            iLast = i;
    return iLast;
}

// Tells whether the point lies beyond the line through the two margins, seen from the inner path
// point. With margins at x 0, z 0 and x 0, z 10, an inner point at x 5 gives 50 and a point at x
// -2 gives -20; the product is negative, so the point is cut off.
TSBool gCNavPath_PS::CutByZone(bCVector const & a_vecMargin1, bCVector const & a_vecMargin2,
                               bCVector const & a_vecInner, bCVector const & a_vecLocal) const
{
    // Margins that coincide on the ground span no line, so nothing can be cut.
    if (a_vecMargin1.GetX() == a_vecMargin2.GetX() && a_vecMargin1.GetZ() == a_vecMargin2.GetZ())
        return TSFalse;
    // The Y of the cross products (M2 - M1) x (inner - M1) and
    // (M2 - M1) x (point - M1), all flat.
    TSF32 const fLineX = a_vecMargin2.GetX() - a_vecMargin1.GetX();
    TSF32 const fLineZ = a_vecMargin2.GetZ() - a_vecMargin1.GetZ();
    TSF32 const fInnerY =
        fLineZ * (a_vecInner.GetX() - a_vecMargin1.GetX()) - fLineX * (a_vecInner.GetZ() - a_vecMargin1.GetZ());
    TSF32 const fPointY =
        fLineZ * (a_vecLocal.GetX() - a_vecMargin1.GetX()) - fLineX * (a_vecLocal.GetZ() - a_vecMargin1.GetZ());
    // A point exactly on the line gives 0 and still belongs to the path.
    return fInnerY * fPointY < 0.0f;
}

// Finds the first segment that holds the point in both area and height. The position is set only
// on success, but the segment is also written while searching, so after a failure it may name the
// last one tried. Callers must go by the return value.
TSBool gCNavPath_PS::Test3DPointOnPath(bCVector const & a_vecPoint, TSI32 * a_pSegment, TSF32 * a_pPosition)
{
    if (a_pSegment)
        *a_pSegment = -1;
    if (a_pPosition)
        *a_pPosition = -1.0f;
    // In the editor the matrix is renewed at every test, so that the answer follows the entity's
    // present placement; otherwise the stored one is used.
    if (NavPathEditorRunning())
        RefreshInverseWorldMatrix();
    if (!m_bInverseValid)
        return TSFalse;
    bCVector const vecLocal = ToLocal(a_vecPoint);
    TSI32 const    iCount   = Count();
    if (iCount == 0)
        return TSFalse;
    // A single point is a flat disc: neither height nor zones are tested, and the rim itself is
    // outside.
    if (iCount == 1)
    {
        if (a_pSegment)
            *a_pSegment = 0;
        if (a_pPosition)
            *a_pPosition = 0.0f;
        return NavPathGroundDistanceSquared(vecLocal, m_arrPoint[0]) < m_arrRadius[0] * m_arrRadius[0];
    }
    for (TSI32 i = 0; i + 1 < iCount; ++i)
    {
        if (a_pSegment)
            *a_pSegment = i;
        TSF32 fPosition = -1.0f;
        if (!InSegmentArea(i, vecLocal, &fPosition) ||
            !TestSegmentHeight(vecLocal.GetY(), m_arrPoint[i].GetY(), m_arrPoint[i + 1].GetY()))
            continue;
        // Only the end segments can run into a zone, and a cut ends the search without trying
        // later segments. With two points the one segment is both first and last, so both zones
        // are tested.
        if (i == 0 && m_ZoneAEntityProxy.IsEntityIDValid() &&
            CutByZone(m_vecZoneAMargin1, m_vecZoneAMargin2, m_arrPoint[1], vecLocal))
            return TSFalse;
        // The last segment starts at point iCount - 2, which therefore serves as the inner side
        // for zone B: with four points that is point 2.
        if (i + 2 == iCount && m_ZoneBEntityProxy.IsEntityIDValid() &&
            CutByZone(m_vecZoneBMargin1, m_vecZoneBMargin2, m_arrPoint[iCount - 2], vecLocal))
            return TSFalse;
        if (a_pPosition)
            *a_pPosition = fPosition;
        return TSTrue;
    }
    return TSFalse;
}

TSBool gCNavPath_PS::TestStretchOnPath(bCStretch const & a_Stretch)
{
    return Test3DPointOnPath(a_Stretch.GetStart()) && Test3DPointOnPath(a_Stretch.GetEnd());
}

void gCNavPath_PS::EnsureHeights()
{
    if (m_fHeightAboveMean < 0.0f || m_fHeightBelowMean < 0.0f)
        CalcPathHeights();
}

// Compares local heights, unlike the band of the whole path, which is in world heights. Segment
// ends at 10 and 40 with tolerances of 150 above and 100 below admit -90 to 190; a point at 200
// passes only if the top area or the inner area is linked.
TSBool gCNavPath_PS::TestSegmentHeight(TSF32 a_fY, TSF32 a_fYA, TSF32 a_fYB)
{
    EnsureHeights();
    TSF32 const fTop    = (a_fYA > a_fYB ? a_fYA : a_fYB) + m_fTopToleranz;
    TSF32 const fBottom = (a_fYA < a_fYB ? a_fYA : a_fYB) - m_fBottomToleranz;
    if (a_fY > fTop)
        return m_bLinkInnerTopArea || m_bLinkInnerArea;
    if (a_fY < fBottom)
        return m_bLinkInnerBottomArea || m_bLinkInnerArea;
    return TSTrue;
}

// Splits the world heights of the points into a mean and the reach above and below it. Heights of
// 0, 10 and 50 give a mean of 20, 30 above and 20 below.
bEResult gCNavPath_PS::CalcPathHeights()
{
    m_fMeanHeight      = 0.0f;
    m_fHeightAboveMean = 0.0f;
    m_fHeightBelowMean = 0.0f;
    TSI32 const iCount = m_arrPoint.GetCount();
    // With fewer than two points the heights stay 0, which counts as calculated, so EnsureHeights
    // does not try again by itself.
    if (iCount < 2)
        return bEResult_False;
    bCMatrix matWorld;
    matWorld.SetIdentity();
    // Without an entity the identity stays, and the results are heights in the local frame.
    if (eCGeometryEntity const * const pEntity = GetGeometryEntity())
        matWorld = pEntity->GetWorldMatrix();
    TSF32 fSum = 0.0f, fHighest = 0.0f, fLowest = 0.0f;
    for (TSI32 i = 0; i < iCount; ++i)
    {
        TSF32 const fY = (matWorld * m_arrPoint[i]).GetY();
        fSum += fY;
        // The first point sets both extremes; starting from 0 would be wrong for a path wholly
        // above or below 0.
        if (i == 0 || fY > fHighest)
            fHighest = fY;
        if (i == 0 || fY < fLowest)
            fLowest = fY;
    }
    m_fMeanHeight      = fSum / static_cast<TSF32>(iCount);
    m_fHeightAboveMean = fHighest - m_fMeanHeight;
    m_fHeightBelowMean = m_fMeanHeight - fLowest;
    return bEResult_Ok;
}

TSF32 gCNavPath_PS::GetPathTopHeight()
{
    EnsureHeights();
    // Mean plus reach is the highest point again, so the tolerance is added to that: 20 + 30 + 150
    // = 200.
    return m_fMeanHeight + m_fHeightAboveMean + m_fTopToleranz;
}

TSF32 gCNavPath_PS::GetPathBottomHeight()
{
    EnsureHeights();
    return m_fMeanHeight - m_fHeightBelowMean - m_fBottomToleranz;
}

// Returns the signed distance to the band, 0 within it. For a band from -100 to 200, a point at
// 230 gives 30 and the top link as priority, one at -130 gives -30 and the bottom link, and one
// inside gives the inner link.
TSF32 gCNavPath_PS::CalcAbsHeightDiffFlagAndPrioFlag(bCVector const & a_vecPoint, TSBool & a_bInBand,
                                                     TSBool & a_bPriority)
{
    TSF32 const fTop    = GetPathTopHeight();
    TSF32 const fBottom = GetPathBottomHeight();
    TSF32       fDiff   = 0.0f;
    if (a_vecPoint.GetY() > fTop)
        fDiff = a_vecPoint.GetY() - fTop;
    else if (a_vecPoint.GetY() < fBottom)
        fDiff = a_vecPoint.GetY() - fBottom;
    a_bInBand   = fDiff == 0.0f;
    a_bPriority = fDiff == 0.0f ? m_bLinkInnerArea : (fDiff > 0.0f ? m_bLinkInnerTopArea : m_bLinkInnerBottomArea);
    return fDiff;
}

TSBool gCNavPath_PS::IsPathIllegal(TSBool a_bStrict) const
{
    // Without the strict flag no path is illegal, not even an empty one.
    return a_bStrict && m_arrPoint.GetCount() < 2;
}

void gCNavPath_PS::SetDoorEntity(eCEntity * a_pDoor, bCVector const & a_vecPosition)
{
    m_DoorEntity.SetEntity(a_pDoor);
    // The door is placed like any other point, so the inverse matrix must be in place before this
    // call. Start and end become the same position.
    if (Test3DPointOnPath(a_vecPosition, &m_iDoorSegment, &m_fDoorPositionStart))
    {
        m_fDoorPositionEnd = m_fDoorPositionStart;
        return;
    }
    // Needed because the failed test may have left a segment number behind, which HasOpenWay would
    // take for a placed door.
    m_iDoorSegment       = -1;
    m_fDoorPositionStart = -1.0f;
    m_fDoorPositionEnd   = -1.0f;
}

TSBool gCNavPath_PS::HasOpenWay(bCVector const & a_vecFirst, bCVector const & a_vecSecond)
{
    if (!m_DoorEntity.GetEntity() || m_bOpenStatus || m_iDoorSegment < 0)
        return TSTrue;
    TSI32 iFirst = -1, iSecond = -1;
    TSF32 fFirst = -1.0f, fSecond = -1.0f;
    // The door bars only ways along this path; if either point is off it, the way counts as open.
    if (!Test3DPointOnPath(a_vecFirst, &iFirst, &fFirst) || !Test3DPointOnPath(a_vecSecond, &iSecond, &fSecond))
        return TSTrue;
    TSI32 const iDoor = m_iDoorSegment;
    // With both points on other segments, the way is closed exactly if the door's segment lies
    // between them, in either direction.
    if (iFirst != iDoor && iSecond != iDoor)
        return !((iFirst < iDoor && iDoor < iSecond) || (iSecond < iDoor && iDoor < iFirst));
    auto Side = [this, iDoor](TSI32 a_iSegment, TSF32 a_fPosition) -> TSI32
    {
        if (a_iSegment != iDoor)
            return a_iSegment < iDoor ? -1 : 1;
        // A position equal to the door's start counts as before the door.
        if (m_fDoorPositionStart >= a_fPosition)
            return -1;
        if (m_fDoorPositionEnd < a_fPosition)
            return 1;
        return 0;
    };
    // Opposite sides add up to 0 and are closed. With the door on segment 1 at position 5, a point
    // on segment 0 gives -1 and one on segment 1 at position 8 gives 1, so the way is barred; from
    // position 8 to segment 2 the sum is 2 and it is open.
    return Side(iFirst, fFirst) + Side(iSecond, fSecond) != 0;
}

// Gives the first and last path point to pass on the way, or -1 for both if none is needed. From
// segment 1 to segment 3 these are points 2 and 3; the other way round they are 3 and 2, so the
// caller must be ready to count down.
TSBool gCNavPath_PS::UseNavigationPath(bCVector const & a_vecFrom, bCVector const & a_vecTo, bCMatrix & a_matWorld,
                                       TSI32 & a_iFirst, TSI32 & a_iLast)
{
    a_matWorld.SetIdentity();
    if (eCGeometryEntity const * const pEntity = GetGeometryEntity())
        a_matWorld = pEntity->GetWorldMatrix();
    a_iFirst           = -1;
    a_iLast            = -1;
    TSI32 const iCount = Count();
    // Nothing to pass is no failure: the result is true here too, with both indices at -1.
    if (iCount == 0 || !m_bInverseValid)
        return TSTrue;
    bCVector const vecFrom    = ToLocal(a_vecFrom);
    bCVector const vecTo      = ToLocal(a_vecTo);
    bool           bFromAlso  = false;
    bool           bToAlso    = false;
    TSF32 const    fRadiusSq0 = m_arrRadius[0] * m_arrRadius[0];
    if (iCount == 1)
    {
        if (NavPathGroundDistanceSquared(vecFrom, m_arrPoint[0]) < fRadiusSq0)
            a_iFirst = 0;
        if (NavPathGroundDistanceSquared(vecTo, m_arrPoint[0]) < fRadiusSq0)
            a_iLast = 0;
    }
    else
        for (TSI32 i = 0; i + 1 < iCount && (a_iFirst < 0 || a_iLast < 0); ++i)
        {
            bool const bFrom = InSegmentArea(i, vecFrom, nullptr);
            bool const bTo   = InSegmentArea(i, vecTo, nullptr);
            // Takes the first segment holding each point and notes whether the next one holds it
            // as well. The loop may stop once both are found, because the overlap that matters is
            // seen in the same pass that finds the later point.
            if (a_iFirst < 0 && bFrom)
                a_iFirst = i;
            else if (i == a_iFirst + 1 && bFrom)
                bFromAlso = true;
            if (a_iLast < 0 && bTo)
                a_iLast = i;
            else if (i == a_iLast + 1 && bTo)
                bToAlso = true;
        }
    TSI32 const iStart = a_iFirst;
    TSI32 const iEnd   = a_iLast;
    // No path point is needed if both share a segment or the overlap lets the walker go straight
    // across.
    if (iStart == iEnd || (iStart + 1 == iEnd && bFromAlso) || (iStart == iEnd + 1 && bToAlso))
    {
        a_iFirst = -1;
        a_iLast  = -1;
    }
    else if (iStart < iEnd)
        a_iFirst = iStart + 1;
    else
        a_iLast = iEnd + 1;
    return TSTrue;
}

// Sums the segment lengths in the local frame, so a scale on the entity does not enter. A path of
// fewer than two points costs 0.
TSF32 gCNavPath_PS::GetCosts() const
{
    TSI32 const iCount = Count();
    TSF32       fSum   = 0.0f;
    for (TSI32 i = 0; i + 1 < iCount; ++i)
        fSum += (m_arrPoint[i + 1] - m_arrPoint[i]).GetMagnitude();
    return m_fCostFactor * fSum;
}

TSF32 gCNavPath_PS::GetCosts(bCVector const & a_vecFrom, bCVector const & a_vecTo) const
{
    bCVector const vecFrom = ToLocal(a_vecFrom);
    bCVector const vecTo   = ToLocal(a_vecTo);
    TSF32 const    fDirect = m_fCostFactor * (vecTo - vecFrom).GetMagnitude();
    if (Count() < 2)
        return fDirect;
    TSI32 const iFrom = LastSegmentHolding(vecFrom);
    TSI32 const iTo   = LastSegmentHolding(vecTo);
    // Points on one segment, or both outside all segments, are joined by a straight line.
    if (iFrom == iTo)
        return fDirect;
    // Along the path: to the end of the first segment, the whole segments
    // between, and from the start of the last one.
    TSI32 const    iLow    = iFrom < iTo ? iFrom : iTo;
    TSI32 const    iHigh   = iFrom < iTo ? iTo : iFrom;
    bCVector const vecLow  = iFrom < iTo ? vecFrom : vecTo;
    bCVector const vecHigh = iFrom < iTo ? vecTo : vecFrom;
    // An outside point has index -1 and is measured to point 0. From segment 0 to segment 2 the
    // sum is the way to point 1, the whole of segment 1, and the way from point 2.
    TSF32          fSum = (m_arrPoint[iLow + 1] - vecLow).GetMagnitude() + (vecHigh - m_arrPoint[iHigh]).GetMagnitude();
    for (TSI32 i = iLow + 1; i < iHigh; ++i)
        fSum += (m_arrPoint[i + 1] - m_arrPoint[i]).GetMagnitude();
    return m_fCostFactor * fSum;
}

bCVector gCNavPath_PS::CalcNearestPathPoint(bCVector const & a_vecPoint) const
{
    bCMatrix matWorld;
    matWorld.SetIdentity();
    if (eCGeometryEntity const * const pEntity = GetGeometryEntity())
        matWorld = pEntity->GetWorldMatrix();
    bCVector const vecLocal = ToLocal(a_vecPoint);
    TSI32 const    iCount   = Count();
    if (iCount == 0)
        return a_vecPoint;
    // Gives the flat direction from a path point towards the asked point, so the result is moved
    // sideways and never up or down in the local frame.
    auto Outward = [&vecLocal](bCVector const & a_vecFrom)
    {
        bCVector vecDirection(vecLocal.GetX() - a_vecFrom.GetX(), 0.0f, vecLocal.GetZ() - a_vecFrom.GetZ());
        vecDirection.NormalizeSafe();
        return vecDirection;
    };
    // One unit is taken off the radius so that the result lies inside the rim, since the tests
    // above exclude the rim itself.
    if (iCount == 1)
        return matWorld * (m_arrPoint[0] + Outward(m_arrPoint[0]) * (m_arrRadius[0] - 1.0f));
    TSF32    fBest        = 10000000.0f;
    bCVector vecCandidate = vecLocal;
    for (TSI32 i = 0; i + 1 < iCount; ++i)
    {
        bCVector const & vecA     = m_arrPoint[i];
        bCVector const   vecSpine = m_arrPoint[i + 1] - vecA;
        TSF32 const      fSquare  = vecSpine.GetDotProduct(vecSpine);
        // Two equal points have no direction and would divide by zero below.
        if (!(fSquare > 0.0f))
            continue;
        TSF32 fT               = (vecLocal - vecA).GetDotProduct(vecSpine) / fSquare;
        // Held between 0 and 1 so that the foot stays on the segment. The radius is blended by the
        // same share: at 0.25 between radii 100 and 200 it is 125, less one unit.
        fT                     = fT < 0.0f ? 0.0f : (fT > 1.0f ? 1.0f : fT);
        bCVector const vecFoot = vecA + vecSpine * fT;
        TSF32 const    fValue  = (1.0f - fT) * m_arrRadius[i] + fT * m_arrRadius[i + 1] - 1.0f;
        if (fBest > fValue)
        {
            vecCandidate = vecFoot + Outward(vecFoot) * fValue;
            fBest        = fValue;
        }
    }
    return matWorld * vecCandidate;
}

TSBool gCNavPath_PS::TestPointAgainstDCCs(bCVector const & a_vecPoint, eCEntity const & a_NPC) const
{
    // The point is passed on as it came, not converted into the path's local frame.
    return gCDynamicCollisionCircle_PS::TestPointAgainstCircles(m_arrDCCs, a_vecPoint, &a_NPC);
}

bEResult gCNavPath_PS::RegisterDCCPS(gCDynamicCollisionCircle_PS * a_pCircle)
{
    // A null circle is ignored and reported as success; the list helper sees only real pointers.
    if (!a_pCircle)
        return bEResult_Ok;
    return g_NavListRegister(m_arrDCCs, a_pCircle);
}

bEResult gCNavPath_PS::DeregisterDCCPS(gCDynamicCollisionCircle_PS * a_pCircle)
{
    if (!a_pCircle)
        return bEResult_Ok;
    return g_NavListDeregister(m_arrDCCs, a_pCircle);
}

// Each point adds a cube of its radius in the local frame: x 100 with radius 50 reaches from 50 to
// 150. Without a usable point the box stays invalidated.
void gCNavPath_PS::GetBoundary(bCBox & a_Box, TSBool)
{
    a_Box.Invalidate();
    TSI32 const iCount = Count();
    for (TSI32 i = 0; i < iCount; ++i)
    {
        TSF32 const    fRadius = m_arrRadius[i];
        bCVector const vecReach(fRadius, fRadius, fRadius);
        a_Box.Merge(m_arrPoint[i] - vecReach);
        a_Box.Merge(m_arrPoint[i] + vecReach);
    }
}

TSBool gCNavPath_PS::OnListenEntityEvent(eSEntityListenerEvent const & a_Event)
{
    bool const bAdded   = a_Event.m_enuEvent == eSEntityListenerEvent::eEEvent_PropertySetAdded;
    bool const bRemoved = a_Event.m_enuEvent == eSEntityListenerEvent::eEEvent_PropertySetRemoved;
    if ((!bAdded && !bRemoved) || !GetGeometryEntity())
        return TSTrue;
    // The event can concern another property set of the same entity; only this set's own arrival
    // or removal may change the registration.
    if (a_Event.GetParameter<eCEntityPropertySet const>() != this)
        return TSFalse;
    gCNavigationAdmin * const pAdmin = gCNavigationAdmin::GetInstance();
    if (bAdded)
    {
        if (pAdmin)
            pAdmin->RegisterNavPathPS(this);
        // Done with or without an admin, since the point tests refuse everything until a valid
        // inverse is present.
        RefreshInverseWorldMatrix();
    }
    else if (pAdmin)
    {
        pAdmin->DeregisterNavPathPS(this);
        // Deregistering removes the path from the admin; the characters' navigations must be told
        // separately.
        ForgetInNavigations();
    }
    return TSTrue;
}

void gCNavPath_PS::ForgetInNavigations()
{
    // No character may walk on, or plan across, a path that is gone.
    gCNavigationAdmin * const pAdmin = gCNavigationAdmin::GetInstance();
    if (!pAdmin)
        return;
    bTValArray<gCNavigation_PS *> const & arrNavigations = pAdmin->GetNavigationPSList();
    for (TSI32 i = 0; i < arrNavigations.GetCount(); ++i)
    {
        if (gCNavigation_PS * const pNavigation = arrNavigations[i])
            pNavigation->ForgetArea(this);
    }
}

TSBool gCNavPath_PS::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    // Only live changes count: values from a stream keep the modification time that was stored
    // with them. The heights are recalculated at once because points or tolerances may have
    // changed.
    if (!a_bFromStream && a_pcName)
    {
        if (GetGeometryEntity())
            CalcPathHeights();
        g_StampNavModificationTime(m_LastModificationTime);
    }
    return eCEntityPropertySet::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

// Clears the identifiers before the base reading, so that one left by an earlier, failed read
// cannot end up in this path's proxies.
bEDoNotOverwriteMethod gCNavPath_PS::Read(bCIStream & a_Stream)
{
    // The retired zone identifiers belong to this read alone.
    m_RetiredZoneAID.Invalidate();
    m_RetiredZoneBID.Invalidate();
    return eCEntityPropertySet::Read(a_Stream);
}

// Keeps the old zone identifiers until OnRead can build proxies from them. A name it does not know
// is answered with false and nothing is taken from the stream.
TSBool gCNavPath_PS::HandleDeprecatedProperty(bCString const & a_strName, bCString const &, bCIStream & a_Stream)
{
    if (a_strName == "ZoneAEntityID")
        a_Stream >> m_RetiredZoneAID;
    else if (a_strName == "ZoneBEntityID")
        a_Stream >> m_RetiredZoneBID;
    else
        return TSFalse;
    return TSTrue;
}

// Fills in values that older data did not have. Version 42 keeps its cost factor but still gets
// the player restriction switched off; version 43 changes nothing.
void gCNavPath_PS::ApplyMigrationDefaults(TSU16 a_u16Version)
{
    if (a_u16Version < 42)
        m_fCostFactor = 1.0f;
    if (a_u16Version < 43)
        m_bOnlyPlayerAsTarget = TSFalse;
}

TSBool gCNavPath_PS::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    if (a_Stream.Read(u16Version) != sizeof(u16Version))
    {
        a_Stream.SetFailed();
        return TSFalse;
    }
    // Kept beyond this call, because OnPostRead chooses its migration steps by it.
    m_u16StoredDataVersion = u16Version;
    if (u16Version < 37)
    {
        // The arrays go into locals first, so a later one that fails leaves points and radii
        // untouched. The third is dropped but must be read, as the following data stands behind
        // it.
        bTValArray<bCVector> arrPoints;
        bTValArray<TSF32>    arrRadii;
        bTValArray<TSF32>    arrDiscarded;
        if (!g_ReadNavLegacyArray(a_Stream, arrPoints) || !g_ReadNavLegacyArray(a_Stream, arrRadii) ||
            !g_ReadNavLegacyArray(a_Stream, arrDiscarded))
            return TSFalse;
        m_arrPoint  = arrPoints;
        m_arrRadius = arrRadii;
    }
    if (u16Version < 38)
    {
        m_fTopToleranz         = 150.0f;
        m_fBottomToleranz      = 100.0f;
        m_bLinkInnerArea       = TSFalse;
        m_bLinkInnerTopArea    = TSFalse;
        m_bLinkInnerBottomArea = TSFalse;
    }
    ApplyMigrationDefaults(u16Version);
    // Data from before version 40 has no time in the stream, and reading one would take bytes that
    // belong to something else.
    if (!g_ReadNavModificationTime(a_Stream, u16Version >= 40, m_LastModificationTime))
        return TSFalse;
    if (u16Version < 41)
    {
        // Data without a retired identifier gets an empty proxy.
        m_ZoneAEntityProxy.SetEntity(m_RetiredZoneAID);
        m_ZoneBEntityProxy.SetEntity(m_RetiredZoneBID);
    }
    // Used up now; a later read starts empty.
    m_RetiredZoneAID.Invalidate();
    m_RetiredZoneBID.Invalidate();
    return TSTrue;
}

void gCNavPath_PS::OnPostRead()
{
    GameReset();
    // Works on the finished properties and the version kept by OnRead.
    if (m_u16StoredDataVersion < 39 && !m_bUnlimitedHeight && m_arrRadius.GetCount() == 2)
    {
        // An old short, flat path of two points was a narrow passage.
        if (m_arrPoint.GetCount() >= 2)
        {
            bCMatrix matWorld;
            matWorld.SetIdentity();
            if (eCGeometryEntity const * const pEntity = GetGeometryEntity())
                matWorld = pEntity->GetWorldMatrix();
            bCVector const vecA = matWorld * m_arrPoint[0];
            bCVector const vecB = matWorld * m_arrPoint[1];
            // Measured in world units with both limits included: ends 600 apart on the ground and
            // 150 in height are narrowed to radius 20, while a height difference of 250 leaves the
            // radii alone. The values after this block are reset in either case.
            if (std::fabs(vecA.GetY() - vecB.GetY()) <= 200.0f &&
                NavPathGroundDistanceSquared(vecA, vecB) <= 800.0f * 800.0f)
            {
                m_arrRadius[0] = 20.0f;
                m_arrRadius[1] = 20.0f;
            }
        }
        m_fTopToleranz         = 150.0f;
        m_fBottomToleranz      = 100.0f;
        m_bLinkInnerArea       = TSFalse;
        m_bLinkInnerTopArea    = TSFalse;
        m_bLinkInnerBottomArea = TSFalse;
    }
    ApplyMigrationDefaults(m_u16StoredDataVersion);
    eCEntityPropertySet::OnPostRead();
}

TSBool gCNavPath_PS::OnWrite(bCOStream & a_Stream)
{
    // After saving, the object counts as current, so a later OnPostRead does not repeat the old
    // migration. Version and time are written in the order in which OnRead takes them.
    m_u16StoredDataVersion = ms_u16ClassDataVersion;
    a_Stream.Write(ms_u16ClassDataVersion);
    a_Stream.Write(m_LastModificationTime);
    return TSTrue;
}

// The second notice belongs after the assignment, so that the heights are worked out from the new
// value. The macro turns NAME into both the method name and the announced property name.
#define TS_NAVPATH_SETTER(NAME, TYPE, MEMBER)                                                                          \
    void gCNavPath_PS::Set##NAME(TYPE const & a_Value)                                                                 \
    {                                                                                                                  \
        NotifyPropertyValueChangedEnterEx(#NAME, TSFalse);                                                             \
        MEMBER = a_Value;                                                                                              \
        NotifyPropertyValueChangedExitEx(#NAME, TSFalse);                                                              \
    }

// The first argument must match the registered property name, not the member:
// ZoneAIntersectionMargin1 is kept in m_vecZoneAMargin1.
TS_NAVPATH_SETTER(Point, bTValArray<bCVector>, m_arrPoint)
TS_NAVPATH_SETTER(Radius, bTValArray<TSF32>, m_arrRadius)
TS_NAVPATH_SETTER(UnlimitedHeight, TSBool, m_bUnlimitedHeight)
TS_NAVPATH_SETTER(OnlyPlayerAsTarget, TSBool, m_bOnlyPlayerAsTarget)
TS_NAVPATH_SETTER(ZoneAEntityProxy, eCEntityProxy, m_ZoneAEntityProxy)
TS_NAVPATH_SETTER(ZoneBEntityProxy, eCEntityProxy, m_ZoneBEntityProxy)
TS_NAVPATH_SETTER(ZoneAIntersectionMargin1, bCVector, m_vecZoneAMargin1)
TS_NAVPATH_SETTER(ZoneAIntersectionMargin2, bCVector, m_vecZoneAMargin2)
TS_NAVPATH_SETTER(ZoneAIntersectionCenter, bCVector, m_vecZoneACenter)
TS_NAVPATH_SETTER(ZoneBIntersectionMargin1, bCVector, m_vecZoneBMargin1)
TS_NAVPATH_SETTER(ZoneBIntersectionMargin2, bCVector, m_vecZoneBMargin2)
TS_NAVPATH_SETTER(ZoneBIntersectionCenter, bCVector, m_vecZoneBCenter)
TS_NAVPATH_SETTER(CostFactor, TSF32, m_fCostFactor)
TS_NAVPATH_SETTER(TopToleranz, TSF32, m_fTopToleranz)
TS_NAVPATH_SETTER(BottomToleranz, TSF32, m_fBottomToleranz)
TS_NAVPATH_SETTER(LinkInnerArea, TSBool, m_bLinkInnerArea)
TS_NAVPATH_SETTER(LinkInnerTopArea, TSBool, m_bLinkInnerTopArea)
TS_NAVPATH_SETTER(LinkInnerBottomArea, TSBool, m_bLinkInnerBottomArea)
TS_NAVPATH_SETTER(NavTestResult, bTPropertyContainer<gENavTestResult>, m_enuNavTestResult)
