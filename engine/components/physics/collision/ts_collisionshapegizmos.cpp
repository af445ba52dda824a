/*
 * Ties the box, capsule and sphere editor gizmos to collision shapes. Each setter keeps the
 * shape's pointer and hands a copy of its geometry to the base gizmo, so a later change to the
 * shape shows once the setter is called again. The pointer is borrowed: nothing here deletes the
 * shape. While the library loads, a static initialiser registers a maker for each of the three
 * kinds.
 */
#include "engine/components/physics/collision/ts_collisionshapegizmos.h"

#include "engine/components/editor/ts_gizmoprimitives.h"
#include "engine/components/physics/collision/ts_collisionshape.h"

// ---------------------------------------------------------------------------
// eCGizmoTransformOBBCollisionShape

eCGizmoTransformOBBCollisionShape::eCGizmoTransformOBBCollisionShape()
{
    // The shape pointer is cleared before Create runs. Both calls come from a constructor, so a
    // virtual one resolves to this class or its bases, not to a class derived from it.
    Invalidate();
    Create();
}

eCGizmoTransformOBBCollisionShape::~eCGizmoTransformOBBCollisionShape() = default;

void eCGizmoTransformOBBCollisionShape::Invalidate()
{
    m_pShape = nullptr;
    eCGizmoTransformOBB::Invalidate();
}

void eCGizmoTransformOBBCollisionShape::Destroy()
{
    Invalidate();
    eCGizmoTransformOBB::Destroy();
}

eCGizmoBase * eCGizmoTransformOBBCollisionShape::Clone()
{
    // The clone is a new gizmo of the same kind without a shape: neither the pointer nor the box
    // is carried over, so the caller has to set them.
    return new eCGizmoTransformOBBCollisionShape;
}

void eCGizmoTransformOBBCollisionShape::SetOBBShape(eCCollisionShape * a_pShape, TSF32 a_fScaling)
{
    m_pShape                = a_pShape;
    bCOrientedBox const Box = a_pShape ? a_pShape->GetBox() : g_GetGizmoDefaultOrientedBox();
    SetOBB(Box, a_fScaling);
}

// ---------------------------------------------------------------------------
// eCGizmoTransformCapsuleCollisionShape

eCGizmoTransformCapsuleCollisionShape::eCGizmoTransformCapsuleCollisionShape()
{
    Invalidate();
    Create();
}

eCGizmoTransformCapsuleCollisionShape::~eCGizmoTransformCapsuleCollisionShape() = default;

void eCGizmoTransformCapsuleCollisionShape::Invalidate()
{
    m_pShape = nullptr;
    // Goes to eCGizmoTransform directly, where the box gizmo calls its immediate base.
    eCGizmoTransform::Invalidate();
}

void eCGizmoTransformCapsuleCollisionShape::Destroy()
{
    Invalidate();
    eCGizmoTransformCapsule::Destroy();
}

eCGizmoBase * eCGizmoTransformCapsuleCollisionShape::Clone()
{
    return new eCGizmoTransformCapsuleCollisionShape;
}

void eCGizmoTransformCapsuleCollisionShape::SetCapsuleShape(eCCollisionShape * a_pShape, TSF32 a_fScaling)
{
    m_pShape                = a_pShape;
    // Null is a valid argument: it shows the default capsule, and GetShape then returns null.
    bCCapsule const Capsule = a_pShape ? a_pShape->GetCapsule() : g_GetGizmoDefaultCapsule();
    SetCapsule(Capsule, a_fScaling);
}

// ---------------------------------------------------------------------------
// eCGizmoTransformSphereCollisionShape

eCGizmoTransformSphereCollisionShape::eCGizmoTransformSphereCollisionShape()
{
    Invalidate();
    Create();
}

eCGizmoTransformSphereCollisionShape::~eCGizmoTransformSphereCollisionShape() = default;

void eCGizmoTransformSphereCollisionShape::Invalidate()
{
    m_pShape = nullptr;
    eCGizmoTransform::Invalidate();
}

void eCGizmoTransformSphereCollisionShape::Destroy()
{
    Invalidate();
    eCGizmoTransformSphere::Destroy();
}

eCGizmoBase * eCGizmoTransformSphereCollisionShape::Clone()
{
    return new eCGizmoTransformSphereCollisionShape;
}

void eCGizmoTransformSphereCollisionShape::SetSphereShape(eCCollisionShape * a_pShape, TSF32 a_fScaling)
{
    m_pShape              = a_pShape;
    bCSphere const Sphere = a_pShape ? a_pShape->GetSphere() : g_GetGizmoDefaultSphere();
    SetSphere(Sphere, a_fScaling);
}

void g_RegisterCollisionShapeGizmos()
{
    // The makers capture nothing, so they can be registered before any gizmo exists.
    eCGizmoBase::SetKindCreator(eEGizmoType_TransformOBBCollisionShape,
                                []() -> eCGizmoBase * { return new eCGizmoTransformOBBCollisionShape; });
    eCGizmoBase::SetKindCreator(eEGizmoType_TransformCapsuleCollisionShape,
                                []() -> eCGizmoBase * { return new eCGizmoTransformCapsuleCollisionShape; });
    eCGizmoBase::SetKindCreator(eEGizmoType_TransformSphereCollisionShape,
                                []() -> eCGizmoBase * { return new eCGizmoTransformSphereCollisionShape; });
}

namespace
{
    // The gizmo registry is a plain table reached through a function, so the
    // makers can be registered while the library loads.
    [[maybe_unused]] bool const g_bCollisionShapeGizmosRegistered = (g_RegisterCollisionShapeGizmos(), true);
} // namespace
