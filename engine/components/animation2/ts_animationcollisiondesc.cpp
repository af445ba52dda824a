/*
 * Keeps the triangles of an intersection, each with its distance and material index, and answers
 * questions about them by hit index. Triangles are stored in local space; one matrix, shared by
 * all hits, takes polygons and rays to world space and its inverse takes rays back. An index
 * outside the list gives a neutral answer: distance 0, a null material or false.
 */
#include "engine/components/animation2/ts_animationcollisiondesc.h"

#include "bedrock/math/ts_ray.h"

eCAnimationCollisionDesc::eCAnimationCollisionDesc()
{
    m_matLocalToWorld.SetIdentity();
}

eCAnimationCollisionDesc::eCAnimationCollisionDesc(eCAnimationCollisionDesc const & a_Source)
    : eCPolyGeometryCollisionDesc()
{
    m_matLocalToWorld.SetIdentity();
    CopyFrom(a_Source, TSFalse);
}

eCAnimationCollisionDesc::~eCAnimationCollisionDesc() = default;

// Resets only the matrix; the triangles stay until Destroy empties the list.
void eCAnimationCollisionDesc::Invalidate()
{
    m_matLocalToWorld.SetIdentity();
}

bEResult eCAnimationCollisionDesc::Create()
{
    eCPolyGeometryCollisionDesc::Create();
    return bEResult_Ok;
}

void eCAnimationCollisionDesc::Destroy()
{
    m_arrTriangles.RemoveAll();
    m_matLocalToWorld.SetIdentity();
    eCPolyGeometryCollisionDesc::Destroy();
}

TSBool eCAnimationCollisionDesc::OnCopyFrom(bCObjectBase const & a_Source)
{
    eCPolyGeometryCollisionDesc::OnCopyFrom(a_Source);
    // Not a reflective class of its own: the kind tells the source apart.
    eCCollisionDesc const * const pSource = dynamic_cast<eCCollisionDesc const *>(&a_Source);
    // The type test is what makes the static_cast valid. A source of another kind leaves the
    // triangles as they were, and the result is still TSTrue.
    if (pSource && pSource->GetCollisionDescType() == eECollisionDescType_Animation)
        m_arrTriangles = static_cast<eCAnimationCollisionDesc const *>(pSource)->m_arrTriangles;
    return TSTrue;
}

eCCollisionDesc::eECollisionDescType eCAnimationCollisionDesc::GetCollisionDescType() const
{
    return eECollisionDescType_Animation;
}

TSU32 eCAnimationCollisionDesc::GetIntersectionCount() const
{
    return static_cast<TSU32>(m_arrTriangles.GetCount());
}

void eCAnimationCollisionDesc::GetWorldIntersectionPoint(bCUnitedRay const & a_Ray, bCVector & a_vecPoint,
                                                         TSI32 a_i) const
{
    // The matrix plays no part here, so the point lies in the space of the ray passed in. A bad
    // index yields distance 0 and still writes a point.
    TSF32 const fDistance = GetIntersectionDistance(a_i);
    if (a_Ray.GetExtensionFlags() == bCUnitedRay::bERayExtension_None)
        a_vecPoint = a_Ray.GetPoint(fDistance);
    else
        a_vecPoint = a_Ray.GetNormalized().GetPoint(fDistance);
}

bCVector eCAnimationCollisionDesc::GetWorldIntersectionPoint(bCUnitedRay const & a_Ray, TSI32 a_i)
{
    bCVector vecPoint;
    GetWorldIntersectionPoint(a_Ray, vecPoint, a_i);
    return vecPoint;
}

TSF32 eCAnimationCollisionDesc::GetIntersectionDistance(TSI32 a_i) const
{
    // With three triangles the indices 0 to 2 are valid. Since a bad index also reads as 0, check
    // against GetIntersectionCount to tell it from a hit at distance 0.
    return a_i >= 0 && a_i < m_arrTriangles.GetCount() ? m_arrTriangles[a_i].m_fDistance : 0.0f;
}

eCMaterialResource2 * eCAnimationCollisionDesc::GetIntersectionMaterial(TSI32 a_i) const
{
    if (a_i < 0 || a_i >= m_arrTriangles.GetCount())
        return nullptr;
    // The unsigned cast lets one comparison reject both ends: a material index of -1 becomes
    // 4294967295, fails the test and gives null.
    TSU32 const u32Material = static_cast<TSU32>(m_arrTriangles[a_i].m_iMaterial);
    return u32Material < static_cast<TSU32>(m_arrMaterials.GetCount()) ? m_arrMaterials[u32Material] : nullptr;
}

bool eCAnimationCollisionDesc::GetLocalPolygon(bCTriangle & a_Triangle, TSI32 a_i) const
{
    if (a_i < 0 || a_i >= m_arrTriangles.GetCount())
        return false;
    a_Triangle = m_arrTriangles[a_i].m_Triangle;
    return true;
}

bCTriangle eCAnimationCollisionDesc::GetLocalPolygon(TSI32 a_i)
{
    bCTriangle Triangle;
    // The result is dropped, so a bad index returns the triangle as default-constructed; the bool
    // form tells the two cases apart.
    GetLocalPolygon(Triangle, a_i);
    return Triangle;
}

bool eCAnimationCollisionDesc::GetWorldPolygon(bCTriangle & a_Triangle, TSI32 a_i) const
{
    if (!GetLocalPolygon(a_Triangle, a_i))
        return false;
    // Works on the caller's copy, so the stored triangle stays local and repeated calls do not add
    // up.
    a_Triangle.Transform(m_matLocalToWorld);
    return true;
}

bCTriangle eCAnimationCollisionDesc::GetWorldPolygon(TSI32 a_i)
{
    bCTriangle Triangle;
    GetWorldPolygon(Triangle, a_i);
    return Triangle;
}

void eCAnimationCollisionDesc::TransformWorldRayToLocalRay(bCUnitedRay & a_Ray) const
{
    // The inverse is computed on every call and needs an invertible matrix.
    a_Ray.Transform(m_matLocalToWorld.GetInverted());
}

void eCAnimationCollisionDesc::TransformLocalRayToWorldRay(bCUnitedRay & a_Ray) const
{
    a_Ray.Transform(m_matLocalToWorld);
}
