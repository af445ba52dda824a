/*
 * Answers queries about the hits of a ray test on a mesh: where a hit lies, which sub-mesh and
 * material it belongs to and which triangle was struck. The hit list, the mesh pointer and the
 * matrix are filled in from outside through the accessors, and the getters work out their answers
 * from these on demand, so list and mesh must belong together. Polygons come from the mesh's
 * position data and reach world space through the matrix.
 */
#include "engine/components/resource/ts_collisiondescmesh.h"

#include "bedrock/math/ts_ray.h"
#include "engine/components/resource/ts_meshresource2.h"

eCCollisionDescMesh::eCCollisionDescMesh() = default;

eCCollisionDescMesh::eCCollisionDescMesh(eCCollisionDescMesh const & a_Source) : eCPolyGeometryCollisionDesc()
{
    CopyFrom(a_Source, TSFalse);
}

eCCollisionDescMesh::~eCCollisionDescMesh() = default;

void eCCollisionDescMesh::Invalidate()
{
    m_arrHits.SetCount(0);
    // The mesh is not owned here, so the pointer is dropped without a release.
    m_pMesh           = nullptr;
    m_matLocalToWorld = bCMatrix::GetIdentity();
}

bEResult eCCollisionDescMesh::Create()
{
    eCPolyGeometryCollisionDesc::Create();
    return bEResult_Ok;
}

void eCCollisionDescMesh::Destroy()
{
    Invalidate();
    eCPolyGeometryCollisionDesc::Destroy();
}

TSBool eCCollisionDescMesh::OnCopyFrom(bCObjectBase const & a_Source)
{
    eCPolyGeometryCollisionDesc::OnCopyFrom(a_Source);
    // Not a reflective class of its own: the kind tells the source apart.
    eCCollisionDesc const * const pSource = dynamic_cast<eCCollisionDesc const *>(&a_Source);
    // A source of another kind leaves the hits and the mesh as they were, and the copy still
    // reports success.
    if (pSource && pSource->GetCollisionDescType() == eECollisionDescType_Mesh)
    {
        eCCollisionDescMesh const * pMesh = static_cast<eCCollisionDescMesh const *>(pSource);
        m_pMesh                           = pMesh->m_pMesh;
        m_arrHits                         = pMesh->m_arrHits;
    }
    return TSTrue;
}

eCCollisionDesc::eECollisionDescType eCCollisionDescMesh::GetCollisionDescType() const
{
    return eECollisionDescType_Mesh;
}

TSU32 eCCollisionDescMesh::GetIntersectionCount() const
{
    return static_cast<TSU32>(m_arrHits.GetCount());
}

void eCCollisionDescMesh::GetWorldIntersectionPoint(bCUnitedRay const & a_Ray, bCVector & a_vecPoint, TSI32 a_i) const
{
    // The distance counts along the ray that was tested, so the caller must pass that same ray. An
    // index outside the list yields the point at distance 0.
    a_vecPoint = a_Ray.GetPoint(GetIntersectionDistance(a_i));
}

bCVector eCCollisionDescMesh::GetWorldIntersectionPoint(bCUnitedRay const & a_Ray, TSI32 a_i)
{
    bCVector vecPoint;
    GetWorldIntersectionPoint(a_Ray, vecPoint, a_i);
    return vecPoint;
}

TSF32 eCCollisionDescMesh::GetIntersectionDistance(TSI32 a_i) const
{
    // The 0 for a bad index is also a possible distance; callers tell the two apart with
    // GetIntersectionCount.
    if (a_i < 0 || a_i >= m_arrHits.GetCount())
        return 0.0f;
    return m_arrHits[a_i].m_fDistance;
}

TSI32 eCCollisionDescMesh::GetSubMeshIndex(TSI32 a_i) const
{
    if (a_i < 0 || a_i >= m_arrHits.GetCount())
        return -1;
    return m_arrHits[a_i].m_iSubMesh;
}

eCSubMesh const * eCCollisionDescMesh::GetSubMesh(TSI32 a_i) const
{
    TSI32 const iSubMesh = GetSubMeshIndex(a_i);
    // The stored number is checked again because SetMesh can exchange the mesh while the hits
    // stay.
    if (!m_pMesh || iSubMesh < 0 || iSubMesh >= m_pMesh->GetSubMeshes().GetCount())
        return nullptr;
    return &m_pMesh->GetSubMeshes()[iSubMesh];
}

eCMaterialResource2 * eCCollisionDescMesh::GetIntersectionMaterial(TSI32 a_i) const
{
    eCSubMesh const * pSubMesh = GetSubMesh(a_i);
    return pSubMesh ? pSubMesh->GetMaterial() : nullptr;
}

bool eCCollisionDescMesh::GetLocalPolygon(bCTriangle & a_Triangle, TSI32 a_i) const
{
    if (!m_pMesh || a_i < 0 || a_i >= m_arrHits.GetCount())
        return false;
    eTVertexBufferArray<bCVector> const Positions = m_pMesh->GetPositionData(true);
    if (!Positions.IsValid())
        return false;
    eSMeshCollisionTriangle const & Hit = m_arrHits[a_i];
    // All three indices are checked before the first read, so on false a_Triangle is untouched.
    // With 100 positions, the indices 98, 99, 100 are refused.
    for (TSU32 k = 0; k < 3; ++k)
        if (Hit.m_au32Indices[k] >= Positions.GetCount())
            return false;
    a_Triangle = bCTriangle(Positions.Get(Hit.m_au32Indices[0]), Positions.Get(Hit.m_au32Indices[1]),
                            Positions.Get(Hit.m_au32Indices[2]));
    return true;
}

bCTriangle eCCollisionDescMesh::GetLocalPolygon(TSI32 a_i)
{
    bCTriangle Triangle;
    // The result is not passed on: a failed lookup returns the default-constructed triangle.
    GetLocalPolygon(Triangle, a_i);
    return Triangle;
}

bool eCCollisionDescMesh::GetWorldPolygon(bCTriangle & a_Triangle, TSI32 a_i) const
{
    if (!GetLocalPolygon(a_Triangle, a_i))
        return false;
    a_Triangle.Transform(m_matLocalToWorld);
    return true;
}

bCTriangle eCCollisionDescMesh::GetWorldPolygon(TSI32 a_i)
{
    bCTriangle Triangle;
    GetWorldPolygon(Triangle, a_i);
    return Triangle;
}

void eCCollisionDescMesh::TransformWorldRayToLocalRay(bCUnitedRay & a_Ray) const
{
    // Exact counterpart of TransformLocalRayToWorldRay; both change the ray in place.
    a_Ray.InvTransform(m_matLocalToWorld);
}

void eCCollisionDescMesh::TransformLocalRayToWorldRay(bCUnitedRay & a_Ray) const
{
    a_Ray.Transform(m_matLocalToWorld);
}
