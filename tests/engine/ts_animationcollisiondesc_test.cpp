/*
 * Checks the description of a hit on an animated actor: triangle records in local space, a
 * material list that the records point into by index, and a matrix that places the triangles in
 * the world. A helper builds a description with four records, and the test runs materials,
 * polygons, rays, copying and destroying on it in turn. The order matters: the copy is taken after
 * materials, matrix and node index are set, and must come out without them.
 */
#include <gtest/gtest.h>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_ray.h"
#include "engine/components/animation2/ts_animationcollisiondesc.h"

namespace
{
    eCAnimationCollisionDesc * NewActorHit()
    {
        auto * pDesc = new eCAnimationCollisionDesc;
        pDesc->Create();
        eCAnimationCollisionDesc::eSTriangle Record;
        Record.m_Triangle  = bCTriangle(bCVector(0.0f), bCVector(1.0f, 0.0f, 0.0f), bCVector(0.0f, 1.0f, 0.0f));
        Record.m_fDistance = 4.0f;
        // Record i gets material index i - 1, which covers no material, both entries of a
        // two-entry list and one index past its end.
        for (TSI32 iMaterial : {-1, 0, 1, 2})
        {
            Record.m_iMaterial = iMaterial;
            pDesc->AccessTriangles().Add(Record);
        }
        pDesc->SetNodeIndex(7);
        return pDesc;
    }
} // namespace

TEST(AnimationCollisionDesc, MaterialsByIndexAndTheWorldPolygonThroughTheMatrix)
{
    eCAnimationCollisionDesc * const pDesc = NewActorHit();
    EXPECT_EQ(pDesc->GetCollisionDescType(), eCCollisionDesc::eECollisionDescType_Animation);
    EXPECT_EQ(pDesc->GetIntersectionCount(), 4u);
    // Two materials: index -1 and index 2 (beyond the list) give none.
    eCMaterialResource2 * const pFirst  = reinterpret_cast<eCMaterialResource2 *>(pDesc);
    // Both pointers are addresses of other objects, used as two distinct non-null values. They are
    // for comparing and must not be dereferenced.
    eCMaterialResource2 * const pSecond = reinterpret_cast<eCMaterialResource2 *>(&pDesc->AccessTriangles());
    pDesc->AccessMaterials().Add(pFirst);
    pDesc->AccessMaterials().Add(pSecond);
    eCMaterialResource2 * const arrExpected[4] = {nullptr, pFirst, pSecond, nullptr};
    for (TSI32 i = 0; i < 4; ++i)
        EXPECT_EQ(pDesc->GetIntersectionMaterial(i), arrExpected[i]) << i;

    // With the default matrix the world polygon is the local one.
    eCPolyGeometryCollisionDesc & Poly = *pDesc;
    EXPECT_EQ(Poly.GetWorldPolygon(0).GetVector(1), Poly.GetLocalPolygon(0).GetVector(1));
    bCMatrix matPlace;
    matPlace.SetToTranslation(bCVector(0.0f, 0.0f, 5.0f));
    // X is doubled and Z shifted by 5, so (1, 0, 0) lands on (2, 0, 5) and (0, 1, 0) on (0, 1, 5).
    matPlace.ModifyXAxis(bCVector(2.0f, 0.0f, 0.0f));
    pDesc->SetLocalToWorldMatrix(matPlace);
    bCTriangle World;
    ASSERT_TRUE(Poly.GetWorldPolygon(World, 0));
    EXPECT_EQ(World.GetVector(0), bCVector(0.0f, 0.0f, 5.0f));
    EXPECT_EQ(World.GetVector(1), bCVector(2.0f, 0.0f, 5.0f));
    EXPECT_EQ(World.GetVector(2), bCVector(0.0f, 1.0f, 5.0f));
    EXPECT_EQ(Poly.GetLocalPolygon(0).GetVector(1), bCVector(1.0f, 0.0f, 0.0f));
    bCTriangle Missing;
    // Index 4 equals the record count and is the first one out of range.
    EXPECT_FALSE(Poly.GetWorldPolygon(Missing, 4));

    // Rays between the spaces.
    bCUnitedRay Ray(bCVector(0.0f, 0.0f, 5.0f), bCVector(0.0f, 0.0f, 1.0f), bCUnitedRay::bERayExtension_Positive);
    // Going to local space takes the 5 in Z off the origin; the way back restores it.
    pDesc->TransformWorldRayToLocalRay(Ray);
    EXPECT_EQ(Ray.GetOrigin(), bCVector(0.0f));
    pDesc->TransformLocalRayToWorldRay(Ray);
    EXPECT_EQ(Ray.GetOrigin(), bCVector(0.0f, 0.0f, 5.0f));
    EXPECT_EQ(pDesc->GetNodeIndex(), 7u);

    // A copy takes the records only.
    auto * const pCopy = new eCAnimationCollisionDesc(*pDesc);
    EXPECT_EQ(pCopy->GetIntersectionCount(), 4u);
    EXPECT_EQ(pCopy->GetIntersectionDistance(3), 4.0f);
    EXPECT_EQ(pCopy->GetLocalToWorldMatrix(), bCMatrix::GetIdentity());
    EXPECT_EQ(pCopy->AccessMaterials().GetCount(), 0);
    EXPECT_EQ(pCopy->GetNodeIndex(), 0xFFFFFFFFu);
    pCopy->ReleaseReference();

    // Destroying frees the records and resets the matrix; the materials stay.
    pDesc->Destroy();
    EXPECT_EQ(pDesc->GetIntersectionCount(), 0u);
    EXPECT_EQ(pDesc->GetLocalToWorldMatrix(), bCMatrix::GetIdentity());
    EXPECT_EQ(pDesc->AccessMaterials().GetCount(), 2);
    pDesc->ReleaseReference();
}
