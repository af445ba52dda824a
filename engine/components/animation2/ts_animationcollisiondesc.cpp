#include "engine/components/animation2/ts_animationcollisiondesc.h"

#include "bedrock/math/ts_ray.h"

eCAnimationCollisionDesc::eCAnimationCollisionDesc()
{
    m_matLocalToWorld.SetIdentity();
}

eCAnimationCollisionDesc::~eCAnimationCollisionDesc() = default;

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
    return a_i >= 0 && a_i < m_arrTriangles.GetCount() ? m_arrTriangles[a_i].m_fDistance : 0.0f;
}

eCMaterialResource2 * eCAnimationCollisionDesc::GetIntersectionMaterial(TSI32 a_i) const
{
    if (a_i < 0 || a_i >= m_arrTriangles.GetCount())
        return nullptr;
    TSI32 const iMaterial = m_arrTriangles[a_i].m_iMaterial;
    return iMaterial >= 0 && iMaterial < m_arrMaterials.GetCount() ? m_arrMaterials[iMaterial] : nullptr;
}
