/*
 * Exercises the gizmos that show a collision shape's box, sphere or capsule. The first test asks
 * eCGizmoBase for each registered kind and uses dynamic_cast to prove which class answers. The
 * second hands shapes to the gizmos, which keep the pointer but work on their own copy of the
 * geometry, so a drag or a null shape alters the copy alone. Setting a shape also places the
 * shared primitives behind g_GetGizmoPrimitives, so a placement is checked before another gizmo is
 * set.
 */
#include <gtest/gtest.h>

#include "bedrock/math/ts_capsule.h"
#include "bedrock/math/ts_orientedbox.h"
#include "bedrock/math/ts_point.h"
#include "bedrock/math/ts_sphere.h"
#include "engine/components/editor/ts_gizmoprimitives.h"
#include "engine/components/physics/collision/ts_collisionshape.h"
#include "engine/components/physics/collision/ts_collisionshapegizmos.h"
#include "engine/components/scene/entity/ts_gizmopickinfo.h"

namespace
{
    // Owns the one reference that CreateObject hands out and releases it at the end of the scope.
    // Do not copy a holder: each destructor releases once, so two holders of one pointer would
    // release it twice.
    struct SHeldShape
    {
        SHeldShape() : m_p(static_cast<eCCollisionShape *>(eCCollisionShape::CreateObject())) {}
        ~SHeldShape() { m_p->ReleaseReference(); }
        eCCollisionShape * operator->() const { return m_p; }
        eCCollisionShape * m_p;
    };
} // namespace

TEST(CollisionShapeGizmos, ThePhysicsRegistersItsKindsWhichMakeTheVariants)
{
    // Registered when the library loaded.
    EXPECT_NE(dynamic_cast<eCGizmoTransformOBBCollisionShape *>(
                  eCGizmoBase::GetInstance(eEGizmoType_TransformOBBCollisionShape)),
              nullptr);
    EXPECT_NE(dynamic_cast<eCGizmoTransformCapsuleCollisionShape *>(
                  eCGizmoBase::GetInstance(eEGizmoType_TransformCapsuleCollisionShape)),
              nullptr);
    EXPECT_NE(dynamic_cast<eCGizmoTransformSphereCollisionShape *>(
                  eCGizmoBase::GetInstance(eEGizmoType_TransformSphereCollisionShape)),
              nullptr);
    // The variants end with the same handle lists as their shape gizmos.
    EXPECT_EQ(eCGizmoTransformOBBCollisionShape().GetHandles().GetCount(), 19);
    EXPECT_EQ(eCGizmoTransformCapsuleCollisionShape().GetHandles().GetCount(), 16);
    EXPECT_EQ(eCGizmoTransformSphereCollisionShape().GetHandles().GetCount(), 19);
    // A clone is a new variant.
    eCGizmoTransformOBBCollisionShape Box;
    // The clone belongs to the caller and is freed with a plain delete, unlike the shapes, which
    // are reference counted.
    eCGizmoBase * const               pClone = Box.Clone();
    EXPECT_NE(dynamic_cast<eCGizmoTransformOBBCollisionShape *>(pClone), nullptr);
    delete pClone;
}

TEST(CollisionShapeGizmos, TheVariantsShowACopyOfTheShapeAndNeverChangeIt)
{
    SHeldShape    Shape;
    bCOrientedBox Ob;
    Ob.SetCenter(bCVector(5.0f));
    Ob.SetExtent(bCVector(2.0f, 1.0f, 3.0f));
    Ob.AccessOrientation().SetIdentity();
    Shape->SetShape(Ob);

    eCGizmoTransformOBBCollisionShape Gizmo;
    Gizmo.SetOBBShape(Shape.m_p, 1.0f);
    EXPECT_EQ(Gizmo.GetShape(), Shape.m_p);
    EXPECT_EQ(Gizmo.GetOBB().GetExtent(), bCVector(2.0f, 1.0f, 3.0f));
    // The top face sits at the Y extent of 1. The box centre of 5 is not part of this placement.
    EXPECT_EQ(g_GetGizmoPrimitives().m_OBBTopArea.GetPlacement().GetTranslation(), bCVector(0.0f, 1.0f, 0.0f));
    // A drag of the top face changes the gizmo's data, not the shape.
    Gizmo.SetLocalData(
        []
        {
            bCMatrix mat;
            mat.SetToScaling(bCVector(4.0f, 2.0f, 6.0f));
            return mat;
        }());
    eSGizmoPickInfo Info;
    Info.m_iHandleIndex = 13;
    // Handle 13 with the point (0, -1) raises the local Y scale from 2 to 3; the two checks on the
    // shape then prove that nothing was written back.
    EXPECT_TRUE(Gizmo.OnMove(bCMatrix::GetIdentity(), &Info, nullptr, bCPoint(0, -1), 1.0f));
    EXPECT_FLOAT_EQ(Gizmo.GetScale().GetY(), 3.0f);
    EXPECT_EQ(Shape->GetBox().GetExtent(), bCVector(2.0f, 1.0f, 3.0f));
    EXPECT_EQ(Shape->GetBox().GetCenter(), bCVector(5.0f));

    // A null shape shows the default box and keeps the null pointer.
    Gizmo.SetOBBShape(nullptr, 1.0f);
    EXPECT_EQ(Gizmo.GetShape(), nullptr);
    EXPECT_EQ(Gizmo.GetOBB().GetExtent(), g_GetGizmoDefaultOrientedBox().GetExtent());

    SHeldShape Round;
    Round->SetShape(bCSphere(bCVector(1.0f, 2.0f, 3.0f), 2.0f));
    eCGizmoTransformSphereCollisionShape SphereGizmo;
    SphereGizmo.SetSphereShape(Round.m_p, 1.0f);
    EXPECT_FLOAT_EQ(SphereGizmo.GetSphere().GetRadius(), 2.0f);
    // For a sphere, null gives radius 0 rather than a default shape.
    SphereGizmo.SetSphereShape(nullptr, 1.0f);
    EXPECT_EQ(SphereGizmo.GetShape(), nullptr);
    EXPECT_FLOAT_EQ(SphereGizmo.GetSphere().GetRadius(), 0.0f);
    EXPECT_FLOAT_EQ(Round->GetSphere().GetRadius(), 2.0f);

    SHeldShape Long;
    bCCapsule  Cap;
    Cap.SetHeight(6.0f);
    Cap.SetRadius(1.0f);
    Long->SetShape(Cap);
    eCGizmoTransformCapsuleCollisionShape CapsuleGizmo;
    CapsuleGizmo.SetCapsuleShape(Long.m_p, 1.0f);
    EXPECT_FLOAT_EQ(CapsuleGizmo.GetCapsule().GetHeight(), 6.0f);
    // The cap's top is half the height plus the radius: 6 / 2 + 1 = 4.
    EXPECT_EQ(g_GetGizmoPrimitives().m_CapsuleTopArea.GetPlacement().GetTranslation(), bCVector(0.0f, 4.0f, 0.0f));
}
