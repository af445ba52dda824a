/*
 * Picks the nearest acceptable hit out of those a linear sweep reports. Reset comes before the
 * filters are set, because it clears them too. The SDK then hands hits to onEvent in batches, and
 * the best fraction is a member so that the comparison carries over from one batch to the next. A
 * null m_pHitEntity afterwards means nothing was accepted.
 */
#include "engine/components/physics/admin/ts_sweeptestreport.h"

#include <cmath>

#include "engine/components/physics/admin/ts_iphysicssweepcallback.h"
#include "engine/components/scene/entity/ts_geometryentity.h"

eCSweepTestReport::eCSweepTestReport()
    : m_pHitEntity(nullptr), m_vecContactPoint(0.0f), m_vecFaceNormal(0.0f), m_vecNormal(0.0f),
      m_eMaterial(eEShapeMaterial_None), m_pGroupFilter(nullptr), m_pCallback(nullptr), m_fBestFraction(1.0f)
{
}

// The point, normals and material stay: a sweep that hits nothing reports
// those of the last sweep that hit.
void eCSweepTestReport::Reset()
{
    m_arrIgnore.SetCount(0);
    m_pHitEntity    = nullptr;
    // The group filter and the callback are borrowed pointers; both must stay alive until the
    // sweep is done.
    m_pGroupFilter  = nullptr;
    m_pCallback     = nullptr;
    m_fBestFraction = 1.0f;
}

void eCSweepTestReport::SetIgnoreEntities(bTPtrArray<eCGeometryEntity *> const & a_arrEntities)
{
    m_arrIgnore = a_arrEntities;
}

void eCSweepTestReport::AddIgnoreEntity(eCGeometryEntity const * a_pEntity)
{
    if (a_pEntity)
        m_arrIgnore.Add(const_cast<eCGeometryEntity *>(a_pEntity));
}

bCVector eCSweepTestReport::TriangleNormal(NxShape & a_Shape, NxU32 a_u32InternalFace)
{
    if (a_u32InternalFace == NxU32(-1) || !a_Shape.isTriangleMesh())
        return bCVector(0.0f);
    NxVec3 a, b, c;
    if (!a_Shape.asTriangleMesh()->getTriangle(a_u32InternalFace, a, b, c))
        return bCVector(0.0f);
    // The cross product of two edges is perpendicular to the triangle. For (0,0,0), (2,0,0),
    // (0,2,0) it is (0,0,4), and dividing by its length 4 gives (0,0,1).
    NxVec3       n      = (b - a).cross(c - a);
    NxReal const Length = n.magnitude();
    // Written as a negation so that a length that is not a number ends here as well as zero.
    if (!(Length > 0.0f))
        return bCVector(0.0f);
    n *= 1.0f / Length;
    return bCVector(n.x, n.y, n.z);
}

bool eCSweepTestReport::onEvent(NxU32 a_u32Count, NxSweepQueryHit * a_pHits)
{
    for (NxU32 i = 0; a_pHits && i < a_u32Count; ++i)
    {
        NxSweepQueryHit const & Hit = a_pHits[i];
        if (Hit.t > 1.0f || !Hit.hitShape)
            continue;
        NxShape &                Shape   = *Hit.hitShape;
        eCGeometryEntity * const pEntity = static_cast<eCGeometryEntity *>(Shape.getActor().userData);
        if (!pEntity || m_arrIgnore.Contains(pEntity))
            continue;
        // A null filter lets every group through, while an empty list lets none through.
        if (m_pGroupFilter && !m_pGroupFilter->Contains(static_cast<eEShapeGroup>(Shape.getGroup())))
            continue;
        if (Shape.getFlag(NX_SF_DISABLE_RAYCASTING) || Shape.getFlag(NX_SF_DISABLE_COLLISION))
            continue;
        if (Shape.getActor().readActorFlag(NX_AF_DISABLE_COLLISION))
            continue;
        // The callback is asked before the fractions are compared, so it also sees hits that are
        // then not kept.
        if (m_pCallback && !m_pCallback->AcceptHit(pEntity))
            continue;
        // A later hit of an equal fraction replaces an earlier one.
        if (m_fBestFraction < Hit.t)
            continue;
        bCVector const vecNormal(Hit.normal.x, Hit.normal.y, Hit.normal.z);
        bCVector       vecFace = TriangleNormal(Shape, Hit.internalFaceID);
        // TriangleNormal answers zero when there is no usable mesh triangle; the contact normal
        // then serves as the face normal.
        if (vecFace.GetSquareMagnitude() < 1e-12f)
            vecFace = vecNormal;
        m_pHitEntity      = pEntity;
        m_vecContactPoint = bCVector(Hit.point.x, Hit.point.y, Hit.point.z) * 100.0f;
        m_vecFaceNormal   = vecFace;
        m_vecNormal       = vecNormal;
        m_eMaterial       = static_cast<eEShapeMaterial>(TSI32(Shape.getMaterial()) - 1);
        m_fBestFraction   = Hit.t;
    }
    return true;
}
