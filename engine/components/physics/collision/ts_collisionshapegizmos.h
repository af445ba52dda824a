#ifndef TS_COLLISIONSHAPEGIZMOS_H_INCLUDED
#define TS_COLLISIONSHAPEGIZMOS_H_INCLUDED

// The shape gizmos of the collision-shape component (kinds 6, 8 and 10):
// each takes its shape from a collision shape and remembers which one it
// shows. They copy the shape's geometry and never write to it; the user
// writes the dragged result back from the local data. The physics registers
// their makers with the gizmo kinds when the engine library loads
// (g_RegisterCollisionShapeGizmos; the gizmos sit below the physics).

#include "engine/components/editor/ts_gizmoshapes.h"
#include "engine_export.h"

class eCCollisionShape;

class ENGINE_EXPORT eCGizmoTransformOBBCollisionShape : public eCGizmoTransformOBB
{
public:
    eCGizmoTransformOBBCollisionShape();
    ~eCGizmoTransformOBBCollisionShape() override;

public:
    void          Destroy() override;
    eCGizmoBase * Clone() override;

    // Null shows the default box.
    void               SetOBBShape(eCCollisionShape * a_pShape, TSF32 a_fScaling);
    eCCollisionShape * GetShape() const { return m_pShape; }

protected:
    void Invalidate();

private:
    eCCollisionShape * m_pShape = nullptr;
};

class ENGINE_EXPORT eCGizmoTransformCapsuleCollisionShape : public eCGizmoTransformCapsule
{
public:
    eCGizmoTransformCapsuleCollisionShape();
    ~eCGizmoTransformCapsuleCollisionShape() override;

public:
    void          Destroy() override;
    eCGizmoBase * Clone() override;

    void               SetCapsuleShape(eCCollisionShape * a_pShape, TSF32 a_fScaling);
    eCCollisionShape * GetShape() const { return m_pShape; }

protected:
    // Forgets the shape pointer; the capsule held stays.
    void Invalidate();

private:
    eCCollisionShape * m_pShape = nullptr;
};

class ENGINE_EXPORT eCGizmoTransformSphereCollisionShape : public eCGizmoTransformSphere
{
public:
    eCGizmoTransformSphereCollisionShape();
    ~eCGizmoTransformSphereCollisionShape() override;

public:
    void          Destroy() override;
    eCGizmoBase * Clone() override;

    void               SetSphereShape(eCCollisionShape * a_pShape, TSF32 a_fScaling);
    eCCollisionShape * GetShape() const { return m_pShape; }

protected:
    // Forgets the shape pointer; the sphere held stays.
    void Invalidate();

private:
    eCCollisionShape * m_pShape = nullptr;
};

// Registers the makers of kinds 6, 8 and 10 (done when the library loads;
// again is harmless).
ENGINE_EXPORT void g_RegisterCollisionShapeGizmos();

#endif
