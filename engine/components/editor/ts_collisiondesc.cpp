/*
 * Implements the collision description base and the primitive description, which keeps a list of
 * distances along a ray and one material. World points are not stored but computed from the ray
 * the caller passes in, so it must be the ray the distances were measured on. Copying goes through
 * CopyFrom, with OnCopyFrom adding the distances.
 */
#include "engine/components/editor/ts_collisiondesc.h"

#include "bedrock/math/ts_ray.h"

eCCollisionDesc::eCCollisionDesc() = default;

eCCollisionDesc::eCCollisionDesc(eCCollisionDesc const & a_Source) : bCObjectRefBase()
{
    // While this constructor runs, virtual calls reach only the versions of this class and its
    // bases, so a derived class has to call CopyFrom in its own constructor.
    CopyFrom(a_Source, TSFalse);
}

eCCollisionDesc::~eCCollisionDesc() = default;

eCCollisionDesc & eCCollisionDesc::operator=(eCCollisionDesc const & a_Source)
{
    if (this != &a_Source)
        CopyFrom(a_Source, TSFalse);
    return *this;
}

bEResult eCCollisionDesc::Create()
{
    bCObjectRefBase::Create();
    return bEResult_Ok;
}

void eCCollisionDesc::Destroy()
{
    bCObjectRefBase::Destroy();
}

eCCollisionDesc::eECollisionDescType eCCollisionDesc::GetCollisionDescType() const
{
    return eECollisionDescType_None;
}

eCPrimitiveCollisionDesc::eCPrimitiveCollisionDesc() = default;

eCPrimitiveCollisionDesc::eCPrimitiveCollisionDesc(eCPrimitiveCollisionDesc const & a_Source)
    : eCGeometryCollisionDesc()
{
    // The base is default-constructed and the copy made here, where virtual calls already reach
    // this class's OnCopyFrom.
    CopyFrom(a_Source, TSFalse);
}

eCPrimitiveCollisionDesc::~eCPrimitiveCollisionDesc() = default;

void eCPrimitiveCollisionDesc::Invalidate()
{
    m_arrDistances.SetCount(0);
    m_pMaterial = nullptr;
}

bEResult eCPrimitiveCollisionDesc::Create()
{
    eCGeometryCollisionDesc::Create();
    return bEResult_Ok;
}

void eCPrimitiveCollisionDesc::Destroy()
{
    Invalidate();
    eCGeometryCollisionDesc::Destroy();
}

TSBool eCPrimitiveCollisionDesc::OnCopyFrom(bCObjectBase const & a_Source)
{
    eCGeometryCollisionDesc::OnCopyFrom(a_Source);
    // Not a reflective class of its own: the kind tells the source apart.
    eCCollisionDesc const * const pSource = dynamic_cast<eCCollisionDesc const *>(&a_Source);
    // The kind is tested before the static_cast. A source of another kind leaves the distances
    // unchanged, and the copy still returns true.
    if (pSource && pSource->GetCollisionDescType() == eECollisionDescType_Primitive)
        m_arrDistances = static_cast<eCPrimitiveCollisionDesc const *>(pSource)->m_arrDistances;
    return TSTrue;
}

eCCollisionDesc::eECollisionDescType eCPrimitiveCollisionDesc::GetCollisionDescType() const
{
    return eECollisionDescType_Primitive;
}

TSU32 eCPrimitiveCollisionDesc::GetIntersectionCount() const
{
    return static_cast<TSU32>(m_arrDistances.GetCount());
}

void eCPrimitiveCollisionDesc::GetWorldIntersectionPoint(bCUnitedRay const & a_Ray, bCVector & a_vecPoint,
                                                         TSI32 a_i) const
{
    a_vecPoint = a_Ray.GetPoint(GetIntersectionDistance(a_i));
}

bCVector eCPrimitiveCollisionDesc::GetWorldIntersectionPoint(bCUnitedRay const & a_Ray, TSI32 a_i)
{
    bCVector vecPoint;
    // Goes through the virtual reference form, so overriding that one changes both.
    GetWorldIntersectionPoint(a_Ray, vecPoint, a_i);
    return vecPoint;
}

TSF32 eCPrimitiveCollisionDesc::GetIntersectionDistance(TSI32 a_i) const
{
    // The index must be below GetIntersectionCount: with three distances, 0 to 2.
    return m_arrDistances[a_i];
}

eCMaterialResource2 * eCPrimitiveCollisionDesc::GetIntersectionMaterial(TSI32) const
{
    return m_pMaterial;
}

void eCPrimitiveCollisionDesc::SetIntersectionMaterial(eCMaterialResource2 * a_pMaterial)
{
    // Only the pointer is stored, with no reference taken here and none released in Invalidate, so
    // the material must be kept alive elsewhere.
    m_pMaterial = a_pMaterial;
}

void eCPrimitiveCollisionDesc::SetIntersectionDistances(bTValArray<TSF32> const & a_arrDistances)
{
    // Replaces the whole list and so also changes the intersection count; the material stays.
    m_arrDistances = a_arrDistances;
}
