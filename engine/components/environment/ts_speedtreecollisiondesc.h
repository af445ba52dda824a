#ifndef TS_SPEEDTREECOLLISIONDESC_H_INCLUDED
#define TS_SPEEDTREECOLLISIONDESC_H_INCLUDED

// eCSpeedTreeCollisionDesc: the hits of a ray on a tree's branch and frond
// triangles (local space, with the distance along the ray), the tree
// resource they belong to and the tree's local-to-world matrix (identity
// after construction and Invalidate). Type 2.

#include <vector>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_triangle.h"
#include "engine/components/editor/ts_collisiondesc.h"

class eCSpeedTreeResource2;

class ENGINE_EXPORT eCSpeedTreeCollisionDesc : public eCPolyGeometryCollisionDesc
{
public:
    struct eSHit
    {
        bCTriangle m_Triangle;
        TSF32      m_fDistance = 0.0f;
    };

public:
    eCSpeedTreeCollisionDesc();
    ~eCSpeedTreeCollisionDesc() override;

public:
    bEResult            Create() override;
    void                Destroy() override;
    eECollisionDescType GetCollisionDescType() const override; // 2
    TSU32               GetIntersectionCount() const override;
    void     GetWorldIntersectionPoint(bCUnitedRay const & a_Ray, bCVector & a_vecPoint, TSI32 a_i) const override;
    bCVector GetWorldIntersectionPoint(bCUnitedRay const & a_Ray, TSI32 a_i) override;
    TSF32    GetIntersectionDistance(TSI32 a_i) const override;
    eCMaterialResource2 * GetIntersectionMaterial(TSI32 a_i) const override; // none
    bool                  GetLocalPolygon(bCTriangle & a_Triangle, TSI32 a_i) const override;
    bCTriangle            GetLocalPolygon(TSI32 a_i) override;
    bool                  GetWorldPolygon(bCTriangle & a_Triangle, TSI32 a_i) const override;
    bCTriangle            GetWorldPolygon(TSI32 a_i) override;

    void TransformWorldRayToLocalRay(bCUnitedRay & a_Ray) const;
    void TransformLocalRayToWorldRay(bCUnitedRay & a_Ray) const;
    // Forgets the resource; the matrix becomes the identity.
    void Invalidate();

    std::vector<eSHit> &       AccessHits() { return m_arrHits; }
    std::vector<eSHit> const & GetHits() const { return m_arrHits; }
    eCSpeedTreeResource2 *     GetResourceSpeedTree() const { return m_pResource; }
    void                       SetResourceSpeedTree(eCSpeedTreeResource2 * a_pResource) { m_pResource = a_pResource; }
    bCMatrix const &           GetLocalToWorldMatrix() const { return m_matLocalToWorld; }
    void                       SetLocalToWorldMatrix(bCMatrix const & a_matMatrix) { m_matLocalToWorld = a_matMatrix; }

private:
    std::vector<eSHit>     m_arrHits;
    eCSpeedTreeResource2 * m_pResource = nullptr;
    bCMatrix               m_matLocalToWorld;
};

#endif
