/*
 * Treats one or two circles as upright cylinders without limit in height and answers whether
 * points, areas, ways and other circles touch them, and where a character can pass. Centres and
 * scaled radii are set first; the first test builds the shape from them and later tests reuse it.
 * Most geometry is done on the ground plane, with Y dropped. IntersectsStretch leaves its point in
 * m_vecEvade, which is also how CalculateEvade delivers its result. The record owns its shape and
 * its clusters, but not the circles listed in them.
 */
#include "game/navigation/propertysetobjects/ts_collisioncircle_psobj.h"

#include <algorithm>
#include <cmath>

#include "bedrock/math/ts_infcylinder.h"
#include "bedrock/math/ts_infdoublecylinder.h"
#include "bedrock/math/ts_line.h"
#include "bedrock/math/ts_quaternion.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/navigation/propertysets/ts_navzone_ps.h"

// Returned by reference when a zone has no cluster, so it has to outlive every call and is shared
// by all records.
bTValArray<gCCollisionCircle_PSObj *> gCCollisionCircle_PSObj::s_arrDummyCollisionCircle;

// The circles grouped under one zone. Clusters are allocated singly and held by pointer, so a
// reference to m_arrCircles stays valid while m_arrClusters grows; it ends with RemoveAllClusters.
struct gCCollisionCircle_PSObj::SCluster
{
    bCPropertyID                          m_Zone;
    bTValArray<gCCollisionCircle_PSObj *> m_arrCircles;
};

namespace
{
    // A character pushed out of a circle steps on at most this often.
    TSI32 const g_iCircleMaxPushSteps = 100000;

    // Height must not count in distances or directions, so Y is dropped before any vector
    // arithmetic.
    bCVector CircleFlat(bCVector const & a_vecPoint)
    {
        return bCVector(a_vecPoint.GetX(), 0.0f, a_vecPoint.GetZ());
    }

    // A zero vector comes back unchanged instead of being divided by zero, so callers that need a
    // direction test for it. (3, 0, 4) has length 5 and gives (0.6, 0, 0.8).
    bCVector CircleNormalised(bCVector const & a_vecVector)
    {
        TSF32 const fLength = std::sqrt(a_vecVector.GetSquareMagnitude());
        return fLength != 0.0f ? a_vecVector * (1.0f / fLength) : a_vecVector;
    }

    TSBool CircleIsZero(bCVector const & a_vecVector)
    {
        return a_vecVector.GetSquareMagnitude() == 0.0f;
    }
} // namespace

gCCollisionCircle_PSObj::gCCollisionCircle_PSObj() = default;

// Takes nothing over: the cylinders are owned, and a shared pointer would be deleted by both
// records.
gCCollisionCircle_PSObj::gCCollisionCircle_PSObj(gCCollisionCircle_PSObj const &) {}

gCCollisionCircle_PSObj::~gCCollisionCircle_PSObj()
{
    Destroy();
}

bEResult gCCollisionCircle_PSObj::CopyFrom(gCCollisionCircle_PSObj const &)
{
    return bEResult_Ok;
}

// Drops what was derived and keeps centres, radii and zone IDs, so the next test builds the shape
// anew from them.
void gCCollisionCircle_PSObj::Invalidate()
{
    delete m_pCylinder;
    delete m_pDoubleCylinder;
    m_pCylinder       = nullptr;
    m_pDoubleCylinder = nullptr;
    m_bShapeBuilt     = TSFalse;
    m_bNPCCircle      = TSFalse;
    m_bEnabled        = TSTrue;
    RemoveAllClusters();
}

void gCCollisionCircle_PSObj::RemoveAllClusters()
{
    for (TSI32 i = 0; i < m_arrClusters.GetCount(); ++i)
        delete m_arrClusters[i];
    m_arrClusters.RemoveAll();
}

bCPropertyID const & gCCollisionCircle_PSObj::GetClusterZone(TSI32 a_iIndex) const
{
    return m_arrClusters[a_iIndex]->m_Zone;
}

bTValArray<gCCollisionCircle_PSObj *> const & gCCollisionCircle_PSObj::GetClusterList(TSI32 a_iIndex) const
{
    return m_arrClusters[a_iIndex]->m_arrCircles;
}

void gCCollisionCircle_PSObj::Destroy()
{
    // No zone may keep the record, in its list or in another circle's
    // cluster, once it is gone.
    if (gCNavigationAdmin * const pAdmin = gCNavigationAdmin::GetInstance())
    {
        bTValArray<gCNavZone_PS *> const & arrZones = pAdmin->GetNavigationMap().GetNavZonePSList();
        for (TSI32 i = 0; i < arrZones.GetCount(); ++i)
        {
            if (!arrZones[i])
                continue;
            bTValArray<gCCollisionCircle_PSObj *> const & arrListed = arrZones[i]->GetCollisionCirclePSObjects();
            for (TSI32 j = 0; j < arrListed.GetCount(); ++j)
                if (arrListed[j] == this)
                {
                    // The list is the zone's own, read by reference, so the walk ends right after
                    // the detach instead of going on over a list that the call may have changed.
                    arrZones[i]->DynDeattachCollisionCirclePSObj(this);
                    break;
                }
        }
    }
    Invalidate();
}

void gCCollisionCircle_PSObj::SetWorldOffset(bTValArray<bCVector> const & a_arrCentres)
{
    m_arrWorldOffsets.RemoveAll();
    for (TSI32 i = 0; i < a_arrCentres.GetCount(); ++i)
        m_arrWorldOffsets.Add(a_arrCentres[i]);
}

// The scale is applied once, on storing: a radius of 50 with scale 2 is kept as 100, and later
// readers use it as it is. Like SetWorldOffset, this does not touch a shape already built, so both
// belong before the first test.
void gCCollisionCircle_PSObj::SetRadius(bTValArray<TSF32> const & a_arrRadii, TSF32 a_fScale)
{
    m_arrRadii.RemoveAll();
    for (TSI32 i = 0; i < a_arrRadii.GetCount(); ++i)
        m_arrRadii.Add(a_arrRadii[i] * a_fScale);
}

void gCCollisionCircle_PSObj::SetNavZoneEntityIDs(bTObjArray<bCPropertyID> const & a_arrIDs)
{
    m_arrNavZoneIDs.RemoveAll();
    for (TSI32 i = 0; i < a_arrIDs.GetCount(); ++i)
        m_arrNavZoneIDs.Add(a_arrIDs[i]);
}

// A centre without a radius counts as radius 0. Only the upper end is checked; the index must not
// be negative.
TSF32 gCCollisionCircle_PSObj::RadiusAt(TSI32 a_iIndex) const
{
    return a_iIndex < m_arrRadii.GetCount() ? m_arrRadii[a_iIndex] : 0.0f;
}

void gCCollisionCircle_PSObj::BuildShape()
{
    if (m_bShapeBuilt)
        return;
    // Set even when no shape results, so the attempt is made once until Invalidate clears the
    // flag.
    m_bShapeBuilt = TSTrue;
    // Centres and radii go in pairs: a centre without a radius is not part
    // of the shape.
    TSI32 const iCount = std::min(m_arrWorldOffsets.GetCount(), m_arrRadii.GetCount());
    // Two centres with one radius give a count of 1 and a single cylinder around the first centre.
    // Zero pairs, or more than two, leave both pointers null, and the tests then report no
    // contact.
    if (iCount == 1)
        m_pCylinder = new bCInfCylinder(CircleFlat(m_arrWorldOffsets[0]), m_arrRadii[0]);
    else if (iCount == 2)
        m_pDoubleCylinder = new bCInfDoubleCylinder(CircleFlat(m_arrWorldOffsets[0]), m_arrRadii[0],
                                                    CircleFlat(m_arrWorldOffsets[1]), m_arrRadii[1]);
}

// Does not build the shape itself, being const; callers run BuildShape first.
TSBool gCCollisionCircle_PSObj::ShapeContains(bCVector const & a_vecPoint, TSBool a_bShrink) const
{
    if (m_pCylinder)
        return m_pCylinder->Cull(a_vecPoint, a_bShrink);
    if (m_pDoubleCylinder)
        return m_pDoubleCylinder->Cull(a_vecPoint, a_bShrink, nullptr);
    return TSFalse;
}

// The hit point is two-dimensional and holds X and Z. Without a shape neither output is written.
TSBool gCCollisionCircle_PSObj::ShapeHitsStretch(bCStretch const & a_Stretch, TSF32 & a_fDistance,
                                                 bCVector2 & a_vecPoint) const
{
    if (m_pCylinder)
        return m_pCylinder->Intersects(a_Stretch, a_fDistance, a_vecPoint, TSFalse, TSFalse);
    if (m_pDoubleCylinder)
        return m_pDoubleCylinder->Intersects(a_Stretch, a_fDistance, a_vecPoint, TSFalse, TSFalse);
    return TSFalse;
}

TSBool gCCollisionCircle_PSObj::IntersectsPoint(bCVector const & a_vecPoint, TSBool a_bShrink)
{
    BuildShape();
    return ShapeContains(a_vecPoint, a_bShrink);
}

TSBool gCCollisionCircle_PSObj::IntersectsArea(bCVector const & a_vecCentre, TSF32 a_fRadius)
{
    BuildShape();
    bCInfCylinder const Area(CircleFlat(a_vecCentre), a_fRadius);
    if (m_pCylinder)
        return m_pCylinder->Intersects(Area);
    if (m_pDoubleCylinder)
        return m_pDoubleCylinder->Intersects(Area);
    return TSFalse;
}

TSBool gCCollisionCircle_PSObj::Intersects(bCInfCylinder * a_pCylinder)
{
    BuildShape();
    if (!a_pCylinder)
        return TSFalse;
    if (m_pCylinder)
        return m_pCylinder->Intersects(*a_pCylinder);
    if (m_pDoubleCylinder)
        return m_pDoubleCylinder->Intersects(*a_pCylinder);
    return TSFalse;
}

TSBool gCCollisionCircle_PSObj::Intersects(bCInfDoubleCylinder * a_pCylinder)
{
    BuildShape();
    if (!a_pCylinder)
        return TSFalse;
    // A single against a double cylinder is asked from the double's side, with the roles swapped;
    // the other pairs are asked from this record's shape.
    if (m_pCylinder)
        return a_pCylinder->Intersects(*m_pCylinder);
    if (m_pDoubleCylinder)
        return m_pDoubleCylinder->Intersects(*a_pCylinder);
    return TSFalse;
}

// Builds the other record's shape here, then picks the overload by its kind; that overload builds
// this record's own shape.
TSBool gCCollisionCircle_PSObj::Intersects(gCCollisionCircle_PSObj * a_pOther)
{
    if (!a_pOther)
        return TSFalse;
    a_pOther->BuildShape();
    if (a_pOther->m_pCylinder)
        return Intersects(a_pOther->m_pCylinder);
    if (a_pOther->m_pDoubleCylinder)
        return Intersects(a_pOther->m_pDoubleCylinder);
    return TSFalse;
}

// True when the way touches the shape. a_bShrink affects just the tests of the two end points, not
// the search for the hit along the way.
TSBool gCCollisionCircle_PSObj::IntersectsStretch(bCStretch const & a_Stretch, TSF32 & a_fDistance, TSBool a_bShrink)
{
    BuildShape();
    bCVector const vecStart = CircleFlat(a_Stretch.GetStart());
    bCVector const vecEnd   = CircleFlat(a_Stretch.GetEnd());
    // Defaults for a way without a recorded hit: the evade point is the end and the distance the
    // length less 1, so 99 for a way of 100. They also stand when both ends lie inside, where the
    // answer is still true.
    m_vecEvade              = bCVector2(vecEnd.GetX(), vecEnd.GetZ());
    a_fDistance             = std::sqrt((vecEnd - vecStart).GetSquareMagnitude()) - 1.0f;
    if (!m_pCylinder && !m_pDoubleCylinder)
        return TSFalse;
    TSBool const bEndIn   = ShapeContains(vecEnd, a_bShrink);
    TSBool const bStartIn = ShapeContains(vecStart, a_bShrink);
    TSF32        fHit     = 0.0f;
    bCVector2    vecHit;
    if (bEndIn)
    {
        if (!bStartIn && ShapeHitsStretch(bCStretch(vecStart, vecEnd), fHit, vecHit))
        {
            a_fDistance = fHit;
            m_vecEvade  = vecHit;
        }
        return TSTrue;
    }
    bCStretch Way(vecStart, vecEnd);
    if (bStartIn)
    {
        // From inside the hit lies behind the start: step back far enough to
        // come from outside.
        TSF32 const fBack = m_pCylinder ? 2.0f * RadiusAt(0) : 2.0f * (RadiusAt(0) + RadiusAt(1));
        // With one circle of radius 50 the start moves back by 100, the diameter, which takes it
        // from anywhere inside to beyond the rim.
        Way.SetStart(vecStart - CircleNormalised(vecEnd - vecStart) * fBack);
    }
    if (!ShapeHitsStretch(Way, fHit, vecHit))
        return TSFalse;
    a_fDistance = fHit;
    m_vecEvade  = vecHit;
    return TSTrue;
}

// The reverse of IntersectsStretch: true means the way is free. m_vecEvade is overwritten all the
// same.
TSBool gCCollisionCircle_PSObj::TestStretch(bCStretch const & a_Stretch, TSBool a_bShrink)
{
    TSF32 fDistance = 0.0f;
    return !IntersectsStretch(a_Stretch, fDistance, a_bShrink);
}

// Aims past the chosen circle on the side given by the sign of a_fSide and leaves the point in
// m_vecEvade. Ok is returned in every case; without a shape, or with an index out of range,
// m_vecEvade stays as it was.
bEResult gCCollisionCircle_PSObj::CalculateEvade(bCStretch const & a_Stretch, TSF32 a_fSide, TSI32 a_iIndex)
{
    BuildShape();
    TSI32 const iCount = m_pCylinder ? 1 : m_pDoubleCylinder ? 2 : 0;
    // A single circle answers for any positive index, so a caller may ask for the second without
    // knowing the kind of shape.
    if (a_iIndex > 0 && iCount == 1)
        a_iIndex = 0;
    if (a_iIndex < 0 || a_iIndex >= iCount)
        return bEResult_Ok;
    bCVector const s = CircleFlat(a_Stretch.GetStart());
    bCVector       c = CircleFlat(m_arrWorldOffsets[a_iIndex]);
    if (iCount == 2)
    {
        // The side's outer centre.
        bCVector const o       = CircleFlat(m_arrWorldOffsets[1 - a_iIndex]);
        bCVector const a       = c - s;
        bCVector const b       = o - s;
        // The Y part of a x b tells on which side of c the other centre lies, seen from s. With a
        // = (-10, 0, 100) and b = (10, 0, 100) it is 2000, so a positive side switches to the
        // centre at X = 10.
        TSF32 const    fCrossY = a.GetZ() * b.GetX() - a.GetX() * b.GetZ();
        if ((a_fSide > 0.0f && fCrossY > 0.0f) || (a_fSide <= 0.0f && fCrossY < 0.0f))
            c = o;
    }
    bCVector const d        = c - s;
    bCVector       vecAside = CircleNormalised(bCVector(d.GetZ(), 0.0f, -d.GetX())) *
                        (0.5f * RadiusAt(a_iIndex) * (a_fSide > 0.0f ? 1.0f : -1.0f));
    // Shifts the target by half a radius to the side, then doubles its distance from the start.
    // From s = (0, 0, 0) with c = (0, 0, 100), radius 40 and a positive side, c becomes (20, 0,
    // 100) and then (40, 0, 200).
    c += vecAside;
    c += c - s;
    // If the target coincides with the start there is no direction to push in. Otherwise it moves
    // on in steps of length 1 until it leaves the shape or the step limit is reached.
    if (!CircleIsZero(c - s))
    {
        bCVector const vecStep = CircleNormalised(c - s);
        for (TSI32 i = 0; i < g_iCircleMaxPushSteps && ShapeContains(c, TSFalse); ++i)
            c += vecStep;
    }
    TSF32 fScratch = 0.0f;
    // Called for its side effect: m_vecEvade becomes the hit on the way to c, or c itself when
    // nothing is hit. The distance is thrown away.
    IntersectsStretch(bCStretch(s, c), fScratch, TSTrue);
    return bEResult_Ok;
}

// The point a_fExtra beyond the rim, in the direction of a_vecFrom. Needs a built shape: without a
// single cylinder it reads two centres unchecked. The fallback direction serves the single
// cylinder; the double one uses its own perpendicular.
bCVector gCCollisionCircle_PSObj::OutsidePoint(bCVector const & a_vecFrom, bCVector const & a_vecFallback,
                                               TSF32 a_fExtra) const
{
    bCVector const p = CircleFlat(a_vecFrom);
    if (m_pCylinder)
    {
        bCVector const c   = CircleFlat(m_arrWorldOffsets[0]);
        bCVector const dir = CircleIsZero(p - c) ? a_vecFallback : CircleNormalised(p - c);
        return c + dir * (RadiusAt(0) + a_fExtra);
    }
    bCVector const A = CircleFlat(m_arrWorldOffsets[0]);
    bCVector const B = CircleFlat(m_arrWorldOffsets[1]);
    bCVector const d = B - A;
    bCVector const vecPerp =
        CircleIsZero(d) ? bCVector(0.0f, 0.0f, 1.0f) : CircleNormalised(bCVector(d.GetZ(), 0.0f, -d.GetX()));
    TSF32 t = 0.0f;
    if (!CircleIsZero(d))
    {
        // Projects p onto the line between the centres and clamps to its ends. For A = (0, 0, 0),
        // B = (100, 0, 0), radii 20 and 40, and p = (50, 0, 200), t is 0.5, the blended radius 30,
        // and an extra of 10 gives (50, 0, 40).
        t = (p - A).GetDotProduct(d) / d.GetDotProduct(d);
        t = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
    }
    bCVector const q   = A + d * t;
    bCVector const dir = CircleIsZero(p - q) ? vecPerp : CircleNormalised(p - q);
    return q + dir * ((1.0f - t) * RadiusAt(0) + t * RadiusAt(1) + a_fExtra);
}

// Finds a point 10 outside the rim for a character at the given pose. Sides -1 and 1 choose a
// variant, any other value the direct way out. Without a shape it returns false and leaves
// a_vecPoint alone.
TSBool gCCollisionCircle_PSObj::DetectCollisionCircleGateway(bCMatrix const & a_matPose, bCVector & a_vecPoint,
                                                             TSI32 a_iSide)
{
    BuildShape();
    bCVector const p = CircleFlat(a_matPose.GetTranslation());
    if (m_pCylinder)
    {
        bCVector const c   = CircleFlat(m_arrWorldOffsets[0]);
        // A pose exactly on the centre gives no direction, so the way out is then straight behind
        // it.
        bCVector       dir = CircleIsZero(p - c) ? CircleFlat(a_matPose.GetZAxis()) * -1.0f : p - c;
        dir                = CircleNormalised(dir);
        if (a_iSide == -1 || a_iSide == 1)
        {
            bCMatrix matTurn;
            // The two sides turn the direction by 45 degrees in opposite senses; with radius 50
            // the point lies 60 from the centre either way.
            matTurn.SetToRotationAxisY(a_iSide == -1 ? g_fPI / 4.0f : -g_fPI / 4.0f);
            dir = matTurn * dir;
        }
        a_vecPoint = c + dir * (RadiusAt(0) + 10.0f);
    }
    else if (m_pDoubleCylinder)
    {
        if (a_iSide == -1 || a_iSide == 1)
        {
            // For two circles the side selects an end instead of an angle: -1 the first centre, 1
            // the second.
            TSI32 const    iEnd = a_iSide == -1 ? 0 : 1;
            bCVector const A    = CircleFlat(m_arrWorldOffsets[0]);
            bCVector const d    = CircleFlat(m_arrWorldOffsets[1]) - A;
            bCVector const E    = CircleFlat(m_arrWorldOffsets[iEnd]);
            bCVector       vecPerp =
                CircleIsZero(d) ? bCVector(0.0f, 0.0f, 1.0f) : CircleNormalised(bCVector(d.GetZ(), 0.0f, -d.GetX()));
            // The perpendicular has two senses; flipping it on a negative product keeps the point
            // on the pose's side of the line through the centres.
            if (vecPerp.GetDotProduct(p - E) < 0.0f)
                vecPerp = vecPerp * -1.0f;
            a_vecPoint = E + vecPerp * (RadiusAt(iEnd) + 10.0f);
        }
        else
            a_vecPoint = OutsidePoint(p, bCVector(0.0f, 0.0f, 1.0f), 10.0f);
    }
    else
        return TSFalse;
    // The work above was done at height 0, so the record's own height is put in last.
    a_vecPoint.AccessY() = m_fWorldPositionY;
    return TSTrue;
}

// Appends at most one pose beside the shape. The position stays at height 0, unlike the point from
// DetectCollisionCircleGateway.
void gCCollisionCircle_PSObj::AddCollisionCircleOffset(bTValArray<bCMotion> & a_arrPoses,
                                                       bCVector const & a_vecPreferred, bCVector const & a_vecOther,
                                                       TSBool a_bUsePreferred)
{
    BuildShape();
    if (!m_pCylinder && !m_pDoubleCylinder)
        return;
    // Without the preferred point, a reference inside the shape adds no pose; a preferred point is
    // used even from inside.
    if (!a_bUsePreferred && ShapeContains(a_vecOther, TSFalse))
        return;
    bCVector const vecReference = CircleFlat(a_bUsePreferred ? a_vecPreferred : a_vecOther);
    bCVector       vecPosition  = OutsidePoint(vecReference, bCVector(0.0f, 0.0f, 1.0f), 10.0f);
    vecPosition.AccessY()       = 0.0f;
    // The way out from the shape; the pose faces back along it.
    bCVector const vecNear = OutsidePoint(vecReference, bCVector(0.0f, 0.0f, 1.0f), 0.0f);
    bCVector       vecOut  = CircleNormalised(vecPosition - CircleFlat(vecNear));
    if (CircleIsZero(vecOut))
        vecOut = bCVector(0.0f, 0.0f, 1.0f);
    bCMatrix matPose;
    matPose.SetIdentity();
    matPose.AccessZAxis() = vecOut * -1.0f;
    matPose.AccessYAxis() = bCVector(0.0f, 1.0f, 0.0f);
    // Z is horizontal and of unit length, so Y x Z completes a right-handed basis, as the
    // quaternion needs: Z = (0, 0, -1) gives X = (-1, 0, 0).
    matPose.AccessXAxis() = bCVector::CrossProduct(matPose.GetYAxis(), matPose.GetZAxis());
    a_arrPoses.Add(bCMotion(vecPosition, bCQuaternion(matPose)));
}

bTValArray<gCCollisionCircle_PSObj *> &
gCCollisionCircle_PSObj::AddAndAccessClusteredCollisionCirclePSObj(bCPropertyID const & a_Zone)
{
    // Looking first keeps one cluster per zone; a new one starts with an empty list for the caller
    // to fill.
    if (bTValArray<gCCollisionCircle_PSObj *> * const pList = AccessClusteredCollisionCirclePSObj(a_Zone))
        return *pList;
    SCluster * const pCluster = new SCluster;
    pCluster->m_Zone          = a_Zone;
    m_arrClusters.Add(pCluster);
    return pCluster->m_arrCircles;
}

bTValArray<gCCollisionCircle_PSObj *> *
gCCollisionCircle_PSObj::AccessClusteredCollisionCirclePSObj(bCPropertyID const & a_Zone)
{
    for (TSI32 i = 0; i < m_arrClusters.GetCount(); ++i)
        if (m_arrClusters[i]->m_Zone == a_Zone)
            return &m_arrClusters[i]->m_arrCircles;
    return nullptr;
}

// The reading counterpart of AccessClusteredCollisionCirclePSObj: an unknown zone yields the
// shared static list instead of null, so callers need no null check.
bTValArray<gCCollisionCircle_PSObj *> const &
gCCollisionCircle_PSObj::GetClusteredCollisionCirclePSObj(bCPropertyID const & a_Zone) const
{
    for (TSI32 i = 0; i < m_arrClusters.GetCount(); ++i)
        if (m_arrClusters[i]->m_Zone == a_Zone)
            return m_arrClusters[i]->m_arrCircles;
    return s_arrDummyCollisionCircle;
}
