#ifndef TS_COLLISIONDESCMESH_H_INCLUDED
#define TS_COLLISIONDESCMESH_H_INCLUDED

// eCCollisionDescMesh: the hits of a ray test against a mesh resource: per
// hit the triangle (its number in its sub-mesh, its three vertex indices as
// stored), the distance along the tested ray and the sub-mesh. The mesh
// component sets the matrix that takes the mesh's space to the world.

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_triangle.h"
#include "engine/components/editor/ts_collisiondesc.h"

class eCMeshResource2;
class eCSubMesh;

class ENGINE_EXPORT eCCollisionDescMesh : public eCPolyGeometryCollisionDesc
{
public:
    struct eSMeshCollisionTriangle
    {
        TSU32 m_u32Triangle    = 0; // index position relative to the sub-mesh's first index, / 3
        TSU32 m_au32Indices[3] = {};
        TSF32 m_fDistance      = 0.0f;
        TSI32 m_iSubMesh       = 0;
    };

public:
    eCCollisionDescMesh();
    eCCollisionDescMesh(eCCollisionDescMesh const & a_Source);
    ~eCCollisionDescMesh() override;

public:
    bEResult            Create() override;
    void                Destroy() override;
    TSBool              OnCopyFrom(bCObjectBase const & a_Source) override;
    eECollisionDescType GetCollisionDescType() const override; // 1
    TSU32               GetIntersectionCount() const override;
    void     GetWorldIntersectionPoint(bCUnitedRay const & a_Ray, bCVector & a_vecPoint, TSI32 a_i) const override;
    bCVector GetWorldIntersectionPoint(bCUnitedRay const & a_Ray, TSI32 a_i) override;
    TSF32    GetIntersectionDistance(TSI32 a_i) const override;
    // The material of hit i's sub-mesh (null without a mesh or for a hit
    // outside the list).
    eCMaterialResource2 * GetIntersectionMaterial(TSI32 a_i) const override;
    // Hit i's triangle from the mesh's positions; false without a mesh, an
    // invalid view or an index outside it.
    bool       GetLocalPolygon(bCTriangle & a_Triangle, TSI32 a_i) const override;
    bCTriangle GetLocalPolygon(TSI32 a_i) override;
    // The local polygon through the local-to-world matrix.
    bool       GetWorldPolygon(bCTriangle & a_Triangle, TSI32 a_i) const override;
    bCTriangle GetWorldPolygon(TSI32 a_i) override;

    bTValArray<eSMeshCollisionTriangle> &       GetTriangles() { return m_arrHits; }
    bTValArray<eSMeshCollisionTriangle> const & GetTriangles() const { return m_arrHits; }
    eCMeshResource2 *                           GetMesh() const { return m_pMesh; }
    void                                        SetMesh(eCMeshResource2 * a_pMesh) { m_pMesh = a_pMesh; }
    bCMatrix const &                            GetLocalToWorldMatrix() const { return m_matLocalToWorld; }
    void              SetLocalToWorldMatrix(bCMatrix const & a_matMatrix) { m_matLocalToWorld = a_matMatrix; }
    TSI32             GetSubMeshIndex(TSI32 a_i) const;
    eCSubMesh const * GetSubMesh(TSI32 a_i) const;
    void              TransformWorldRayToLocalRay(bCUnitedRay & a_Ray) const;
    void              TransformLocalRayToWorldRay(bCUnitedRay & a_Ray) const;

private:
    void Invalidate();

private:
    bTValArray<eSMeshCollisionTriangle> m_arrHits;
    eCMeshResource2 *                   m_pMesh           = nullptr;
    bCMatrix                            m_matLocalToWorld = bCMatrix::GetIdentity();
};

#endif
