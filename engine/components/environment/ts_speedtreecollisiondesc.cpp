/*
 * Answers queries about stored ray hits on a tree: point, distance and triangle by hit index. The
 * hits, the tree resource and the matrix are put in from outside through the accessors, and the
 * query methods only read them. Triangles are stored in local space and brought to world space on
 * request, while points come from the caller's ray and the stored distance, so that ray has to be
 * the one the distances were measured on.
 */
#include "engine/components/environment/ts_speedtreecollisiondesc.h"

#include "bedrock/math/ts_ray.h"

eCSpeedTreeCollisionDesc::eCSpeedTreeCollisionDesc()
{
    m_matLocalToWorld.SetIdentity();
}

eCSpeedTreeCollisionDesc::~eCSpeedTreeCollisionDesc() = default;

bEResult eCSpeedTreeCollisionDesc::Create()
{
    eCPolyGeometryCollisionDesc::Create();
    return bEResult_Ok;
}

void eCSpeedTreeCollisionDesc::Destroy()
{
    // Invalidate resets the resource and the matrix but leaves the hits, so they are cleared here.
    m_arrHits.clear();
    Invalidate();
    eCPolyGeometryCollisionDesc::Destroy();
}

eCCollisionDesc::eECollisionDescType eCSpeedTreeCollisionDesc::GetCollisionDescType() const
{
    return eECollisionDescType_SpeedTree;
}

TSU32 eCSpeedTreeCollisionDesc::GetIntersectionCount() const
{
    return static_cast<TSU32>(m_arrHits.size());
}

void eCSpeedTreeCollisionDesc::GetWorldIntersectionPoint(bCUnitedRay const & a_Ray, bCVector & a_vecPoint,
                                                         TSI32 a_i) const
{
    a_vecPoint = a_Ray.GetPoint(GetIntersectionDistance(a_i));
}

bCVector eCSpeedTreeCollisionDesc::GetWorldIntersectionPoint(bCUnitedRay const & a_Ray, TSI32 a_i)
{
    return a_Ray.GetPoint(GetIntersectionDistance(a_i));
}

TSF32 eCSpeedTreeCollisionDesc::GetIntersectionDistance(TSI32 a_i) const
{
    // An index outside the hits gives 0.0f, the same value as a hit at the ray's start, so check
    // GetIntersectionCount first.
    return a_i >= 0 && static_cast<std::size_t>(a_i) < m_arrHits.size()
               ? m_arrHits[static_cast<std::size_t>(a_i)].m_fDistance
               : 0.0f;
}

eCMaterialResource2 * eCSpeedTreeCollisionDesc::GetIntersectionMaterial(TSI32) const
{
    return nullptr;
}

bool eCSpeedTreeCollisionDesc::GetLocalPolygon(bCTriangle & a_Triangle, TSI32 a_i) const
{
    if (a_i < 0 || static_cast<std::size_t>(a_i) >= m_arrHits.size())
        return false;
    a_Triangle = m_arrHits[static_cast<std::size_t>(a_i)].m_Triangle;
    return true;
}

bCTriangle eCSpeedTreeCollisionDesc::GetLocalPolygon(TSI32 a_i)
{
    bCTriangle Triangle;
    GetLocalPolygon(Triangle, a_i);
    return Triangle;
}

bool eCSpeedTreeCollisionDesc::GetWorldPolygon(bCTriangle & a_Triangle, TSI32 a_i) const
{
    // On a bad index a_Triangle stays as it was; otherwise the caller's copy is transformed and
    // the stored hit stays local.
    if (!GetLocalPolygon(a_Triangle, a_i))
        return false;
    a_Triangle.Transform(m_matLocalToWorld);
    return true;
}

bCTriangle eCSpeedTreeCollisionDesc::GetWorldPolygon(TSI32 a_i)
{
    bCTriangle Triangle;
    GetWorldPolygon(Triangle, a_i);
    return Triangle;
}

void eCSpeedTreeCollisionDesc::TransformWorldRayToLocalRay(bCUnitedRay & a_Ray) const
{
    a_Ray.InvTransform(m_matLocalToWorld);
}

void eCSpeedTreeCollisionDesc::TransformLocalRayToWorldRay(bCUnitedRay & a_Ray) const
{
    a_Ray.Transform(m_matLocalToWorld);
}

void eCSpeedTreeCollisionDesc::Invalidate()
{
    m_pResource = nullptr;
    m_matLocalToWorld.SetIdentity();
}
