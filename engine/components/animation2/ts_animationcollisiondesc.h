#ifndef TS_ANIMATIONCOLLISIONDESC_H_INCLUDED
#define TS_ANIMATIONCOLLISIONDESC_H_INCLUDED

// eCAnimationCollisionDesc: the hit record of a ray test against a skinned
// actor: triangle records (the triangle, its distance along the ray and a
// material index, -1 for none), the materials they index, the node of the
// hit and the local-to-world matrix. A distance is what the ray test
// measured: a fraction of a segment, or world units along an infinite ray.

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_triangle.h"
#include "engine/components/editor/ts_collisiondesc.h"

class ENGINE_EXPORT eCAnimationCollisionDesc : public eCGeometryCollisionDesc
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
    ~eCAnimationCollisionDesc() override;

public:
    eECollisionDescType GetCollisionDescType() const override; // 3
    TSU32               GetIntersectionCount() const override;
    // The ray's point at the distance (along the unit direction for a ray that is not a segment).
    void     GetWorldIntersectionPoint(bCUnitedRay const & a_Ray, bCVector & a_vecPoint, TSI32 a_i) const override;
    bCVector GetWorldIntersectionPoint(bCUnitedRay const & a_Ray, TSI32 a_i) override;
    TSF32    GetIntersectionDistance(TSI32 a_i) const override;
    // Null for a record without material.
    eCMaterialResource2 * GetIntersectionMaterial(TSI32 a_i) const override;

    bTValArray<eSTriangle> &            AccessTriangles() { return m_arrTriangles; }
    bTValArray<eCMaterialResource2 *> & AccessMaterials() { return m_arrMaterials; }
    TSI32                               GetNodeIndex() const { return m_iNode; }
    void                                SetNodeIndex(TSI32 a_iNode) { m_iNode = a_iNode; }
    bCMatrix const &                    GetLocalToWorldMatrix() const { return m_matLocalToWorld; }
    void SetLocalToWorldMatrix(bCMatrix const & a_Matrix) { m_matLocalToWorld = a_Matrix; }

private:
    bTValArray<eSTriangle>            m_arrTriangles;
    bTValArray<eCMaterialResource2 *> m_arrMaterials;
    TSI32                             m_iNode = -1;
    bCMatrix                          m_matLocalToWorld;
};

#endif
