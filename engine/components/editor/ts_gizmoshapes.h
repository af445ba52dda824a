#ifndef TS_GIZMOSHAPES_H_INCLUDED
#define TS_GIZMOSHAPES_H_INCLUDED

// The shape gizmos: transform gizmos (scale cube, move handles, rotate
// plates) that also carry a solid shape and handles 13 and on to resize it.
// The user loads the shape's local matrix, whose axis lengths carry the
// shape's sizes, drags, and reads it back; the gizmo never writes to the
// shape it was handed. The collision-shape variants read physics shapes and
// live with the physics (components/physics/collision/ts_collisionshapegizmos.h).

#include "bedrock/math/ts_capsule.h"
#include "bedrock/math/ts_orientedbox.h"
#include "engine/components/editor/ts_gizmobase.h"

extern template class eTGizmoShapeHandle<bCOrientedBox>;
extern template class eTGizmoShapeHandle<bCCapsule>;

ENGINE_EXPORT bCVector g_GetGizmoFacePoint(bCOrientedBox const & a_Box, eEGizmoShapeFace a_enuFace);
ENGINE_EXPORT bCVector g_GetGizmoFacePoint(bCCapsule const & a_Capsule, eEGizmoShapeFace a_enuFace);

// An oriented box: handles 13 top, 14 bottom, 15 front, 16 back, 17 left,
// 18 right.
class ENGINE_EXPORT eCGizmoTransformOBB : public eCGizmoTransform
{
public:
    class ENGINE_EXPORT eCIteratorPrimitiveShape : public eTGizmoShapeHandle<bCOrientedBox>
    {
    public:
        explicit eCIteratorPrimitiveShape(bCVector const & a_vecInitial)
            : eTGizmoShapeHandle<bCOrientedBox>(a_vecInitial)
        {
        }
    };
    using eCIteratorPrimitiveTopArea = eTGizmoShapeArea<eCIteratorPrimitiveShape, bCOrientedBox, eEGizmoShapeFace_Top>;
    using eCIteratorPrimitiveBottomArea =
        eTGizmoShapeArea<eCIteratorPrimitiveShape, bCOrientedBox, eEGizmoShapeFace_Bottom>;
    using eCIteratorPrimitiveLeftArea =
        eTGizmoShapeArea<eCIteratorPrimitiveShape, bCOrientedBox, eEGizmoShapeFace_Left>;
    using eCIteratorPrimitiveRightArea =
        eTGizmoShapeArea<eCIteratorPrimitiveShape, bCOrientedBox, eEGizmoShapeFace_Right>;
    using eCIteratorPrimitiveFrontArea =
        eTGizmoShapeArea<eCIteratorPrimitiveShape, bCOrientedBox, eEGizmoShapeFace_Front>;
    using eCIteratorPrimitiveBackArea =
        eTGizmoShapeArea<eCIteratorPrimitiveShape, bCOrientedBox, eEGizmoShapeFace_Back>;
    class ENGINE_EXPORT eCIteratorPrimitiveBox : public eCIteratorPrimitiveTriangleList
    {
    public:
        eCIteratorPrimitiveBox();
    };

    static constexpr TSI32 ms_iHandleCount = 19;

public:
    eCGizmoTransformOBB();
    ~eCGizmoTransformOBB() override;

public:
    TSBool Pick(bCMatrix const & a_matGizmo, eSRayIntersectionDesc & a_Desc, eSGizmoPickInfo * a_pInfo) override;
    TSBool OnMove(bCMatrix const & a_matGizmo, eSGizmoPickInfo const * a_pInfo, eCCameraBase * a_pCamera,
                  bCPoint const & a_Delta, TSF32 a_fFactor) override;
    void   RenderAlpha(bCMatrix const & a_matGizmo) override;
    void   Destroy() override;
    TSBool Create() override;
    // The solid box, placed by the gizmo matrix with the extent as its axis
    // lengths; hits go into the description.
    TSBool PickShape(bCMatrix const & a_matGizmo, eSRayIntersectionDesc & a_Desc,
                     eCPrimitiveCollisionDesc & a_Collision) override;
    // The solid box translucent in the colour (its alpha from the top byte),
    // both sides, without depth writing.
    void RenderShape(bCMatrix const & a_matGizmo, TSU32 a_u32Colour) override;
    using eCGizmoTransform::RenderShape;

    void                  SetOBB(bCOrientedBox const & a_Box, TSF32 a_fScaling);
    bCOrientedBox const & GetOBB() const { return m_Box; }

protected:
    void Invalidate();

    bCOrientedBox m_Box;
};

// A capsule: handles 13 top, 14 bottom, 15 radius.
class ENGINE_EXPORT eCGizmoTransformCapsule : public eCGizmoTransform
{
public:
    class ENGINE_EXPORT eCIteratorPrimitiveShape : public eTGizmoShapeHandle<bCCapsule>
    {
    public:
        explicit eCIteratorPrimitiveShape(bCVector const & a_vecInitial) : eTGizmoShapeHandle<bCCapsule>(a_vecInitial)
        {
        }
    };
    using eCIteratorPrimitiveTopArea = eTGizmoShapeArea<eCIteratorPrimitiveShape, bCCapsule, eEGizmoShapeFace_Top>;
    using eCIteratorPrimitiveBottomArea =
        eTGizmoShapeArea<eCIteratorPrimitiveShape, bCCapsule, eEGizmoShapeFace_Bottom>;
    using eCIteratorPrimitiveRadiusArea =
        eTGizmoShapeArea<eCIteratorPrimitiveShape, bCCapsule, eEGizmoShapeFace_Radius>;
    // The unit hemisphere over +y closed by a disc (86 vertices, 120
    // triangles).
    class ENGINE_EXPORT eCIteratorPrimitiveCapsuleCap : public eCIteratorPrimitiveIndexedTriangleList
    {
    public:
        eCIteratorPrimitiveCapsuleCap();
    };
    // Radius 1, height 1, open (121 vertices, 200 triangles).
    class ENGINE_EXPORT eCIteratorPrimitiveCapsuleCylinder : public eCIteratorPrimitiveIndexedTriangleList
    {
    public:
        eCIteratorPrimitiveCapsuleCylinder();
    };

    static constexpr TSI32 ms_iHandleCount = 16;

public:
    eCGizmoTransformCapsule();
    ~eCGizmoTransformCapsule() override;

public:
    TSBool Pick(bCMatrix const & a_matGizmo, eSRayIntersectionDesc & a_Desc, eSGizmoPickInfo * a_pInfo) override;
    TSBool OnMove(bCMatrix const & a_matGizmo, eSGizmoPickInfo const * a_pInfo, eCCameraBase * a_pCamera,
                  bCPoint const & a_Delta, TSF32 a_fFactor) override;
    void   RenderAlpha(bCMatrix const & a_matGizmo) override;
    void   Destroy() override;
    TSBool Create() override;
    // The cylinder and both caps; a hit of any of them counts.
    TSBool PickShape(bCMatrix const & a_matGizmo, eSRayIntersectionDesc & a_Desc,
                     eCPrimitiveCollisionDesc & a_Collision) override;
    void   RenderShape(bCMatrix const & a_matGizmo, TSU32 a_u32Colour) override;
    using eCGizmoTransform::RenderShape;

    void              SetCapsule(bCCapsule const & a_Capsule, TSF32 a_fScaling);
    bCCapsule const & GetCapsule() const { return m_Capsule; }

    // The frames of the cylinder, the top cap and the bottom cap.
    void GetShapeFrames(bCMatrix const & a_matGizmo, bCMatrix & a_matCylinder, bCMatrix & a_matTop,
                        bCMatrix & a_matBottom) const;

protected:
    void Invalidate();

    bCCapsule m_Capsule;
};

// A sphere: radius handles 13 top, 14 bottom, 15 front, 16 back, 17 left,
// 18 right.
class ENGINE_EXPORT eCGizmoTransformSphere : public eCGizmoTransform
{
public:
    class ENGINE_EXPORT eCIteratorPrimitiveShape : public eTGizmoShapeHandle<bCSphere>
    {
    public:
        explicit eCIteratorPrimitiveShape(bCVector const & a_vecInitial) : eTGizmoShapeHandle<bCSphere>(a_vecInitial) {}
    };
    using eCIteratorPrimitiveRadiusTopArea =
        eTGizmoShapeArea<eCIteratorPrimitiveShape, bCSphere, eEGizmoShapeFace_RadiusTop>;
    using eCIteratorPrimitiveRadiusBottomArea =
        eTGizmoShapeArea<eCIteratorPrimitiveShape, bCSphere, eEGizmoShapeFace_RadiusBottom>;
    using eCIteratorPrimitiveRadiusFrontArea =
        eTGizmoShapeArea<eCIteratorPrimitiveShape, bCSphere, eEGizmoShapeFace_RadiusFront>;
    using eCIteratorPrimitiveRadiusBackArea =
        eTGizmoShapeArea<eCIteratorPrimitiveShape, bCSphere, eEGizmoShapeFace_RadiusBack>;
    using eCIteratorPrimitiveRadiusLeftArea =
        eTGizmoShapeArea<eCIteratorPrimitiveShape, bCSphere, eEGizmoShapeFace_RadiusLeft>;
    using eCIteratorPrimitiveRadiusRightArea =
        eTGizmoShapeArea<eCIteratorPrimitiveShape, bCSphere, eEGizmoShapeFace_RadiusRight>;
    class ENGINE_EXPORT eCIteratorPrimitiveSphere : public eCIteratorPrimitiveIndexedTriangleList
    {
    public:
        eCIteratorPrimitiveSphere();
    };

    static constexpr TSI32 ms_iHandleCount = 19;

public:
    eCGizmoTransformSphere();
    ~eCGizmoTransformSphere() override;

public:
    TSBool Pick(bCMatrix const & a_matGizmo, eSRayIntersectionDesc & a_Desc, eSGizmoPickInfo * a_pInfo) override;
    TSBool OnMove(bCMatrix const & a_matGizmo, eSGizmoPickInfo const * a_pInfo, eCCameraBase * a_pCamera,
                  bCPoint const & a_Delta, TSF32 a_fFactor) override;
    void   RenderAlpha(bCMatrix const & a_matGizmo) override;
    void   Destroy() override;
    TSBool Create() override;
    TSBool PickShape(bCMatrix const & a_matGizmo, eSRayIntersectionDesc & a_Desc,
                     eCPrimitiveCollisionDesc & a_Collision) override;
    void   RenderShape(bCMatrix const & a_matGizmo, TSU32 a_u32Colour) override;
    using eCGizmoTransform::RenderShape;

    void             SetSphere(bCSphere const & a_Sphere, TSF32 a_fScaling);
    bCSphere const & GetSphere() const { return m_Sphere; }

protected:
    void Invalidate();

    bCSphere m_Sphere;
};

#endif
