#ifndef TS_ANIMATIONCOLLISIONDESC_H_INCLUDED
#define TS_ANIMATIONCOLLISIONDESC_H_INCLUDED

// eCAnimationCollisionDesc: the hit record of a ray test against a skinned
// actor: triangle records (the triangle, its distance along the ray and a
// material index, -1 for none), the materials they index, the node of the
// hit and the local-to-world matrix. A distance is what the ray test
// measured: a fraction of a segment, or world units along an infinite ray.
// The triangles are in the actor's space; the world polygon is the local one
// through the local-to-world matrix (identity for a new description). The
// materials are not owned. A copy takes the records only.

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_triangle.h"
#include "engine/components/editor/ts_collisiondesc.h"

class ENGINE_EXPORT eCAnimationCollisionDesc : public eCPolyGeometryCollisionDesc
{
public:
    struct eSTriangle
    {
        bCTriangle m_Triangle;
        TSF32      m_fDistance = 0.0f;
        TSI32      m_iMaterial = -1;
    };

public:
    eCAnimationCollisionDesc();
    eCAnimationCollisionDesc(eCAnimationCollisionDesc const & a_Source);
    ~eCAnimationCollisionDesc() override;

public:
    bEResult Create() override;
    // Frees the records and resets the matrix; the material list stays.
    void Destroy() override;
    // Copies the records only (not the matrix, the materials or the node).
    TSBool              OnCopyFrom(bCObjectBase const & a_Source) override;
    eECollisionDescType GetCollisionDescType() const override; // 3
    TSU32               GetIntersectionCount() const override;
    // The ray's point at the distance (along the unit direction for a ray that is not a segment).
    void     GetWorldIntersectionPoint(bCUnitedRay const & a_Ray, bCVector & a_vecPoint, TSI32 a_i) const override;
    bCVector GetWorldIntersectionPoint(bCUnitedRay const & a_Ray, TSI32 a_i) override;
    TSF32    GetIntersectionDistance(TSI32 a_i) const override;
    // Null for a record whose material index, taken as unsigned, is not
    // below the number of materials (so -1 gives null).
    eCMaterialResource2 * GetIntersectionMaterial(TSI32 a_i) const override;
    bool                  GetLocalPolygon(bCTriangle & a_Triangle, TSI32 a_i) const override;
    bCTriangle            GetLocalPolygon(TSI32 a_i) override;
    bool                  GetWorldPolygon(bCTriangle & a_Triangle, TSI32 a_i) const override;
    bCTriangle            GetWorldPolygon(TSI32 a_i) override;
    // The skeleton node that was hit.
    virtual TSU32 GetNodeIndex() const { return m_u32Node; }
    void          TransformWorldRayToLocalRay(bCUnitedRay & a_Ray) const;
    void          TransformLocalRayToWorldRay(bCUnitedRay & a_Ray) const;

    bTValArray<eSTriangle> &            AccessTriangles() { return m_arrTriangles; }
    bTValArray<eCMaterialResource2 *> & AccessMaterials() { return m_arrMaterials; }
    void                                SetNodeIndex(TSU32 a_u32Node) { m_u32Node = a_u32Node; }
    bCMatrix const &                    GetLocalToWorldMatrix() const { return m_matLocalToWorld; }
    void SetLocalToWorldMatrix(bCMatrix const & a_Matrix) { m_matLocalToWorld = a_Matrix; }

protected:
    // The matrix back to identity.
    void Invalidate();

private:
    bTValArray<eSTriangle>            m_arrTriangles;
    bCMatrix                          m_matLocalToWorld;
    bTValArray<eCMaterialResource2 *> m_arrMaterials;
    TSU32                             m_u32Node = 0xFFFFFFFFu;
};

#endif
