#ifndef TS_GIZMOPRIMITIVES_H_INCLUDED
#define TS_GIZMOPRIMITIVES_H_INCLUDED

// The class-wide handle primitives of the gizmos, built once on first use in
// one fixed order (never by static construction across units) and shared by
// every gizmo of a class; the gizmos only place them with a matrix and set
// the colour of the shape primitives.

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/editor/ts_gizmobase.h"
#include "engine/components/editor/ts_gizmoshapes.h"
#include "engine_export.h"

struct ENGINE_EXPORT eSGizmoPrimitives
{
    using TS    = eCGizmoTranslateAndScale;
    using TR    = eCGizmoTransform;
    using TSBox = eCGizmoTranslateAndScaleBox;
    using TSSph = eCGizmoTranslateAndScaleSphere;
    using OBB   = eCGizmoTransformOBB;
    using Cap   = eCGizmoTransformCapsule;
    using Sph   = eCGizmoTransformSphere;

    eSGizmoPrimitives();

    TR::eCIteratorPrimitiveRotateBox m_RotateXBox;
    TR::eCIteratorPrimitiveRotateBox m_RotateYBox;
    TR::eCIteratorPrimitiveRotateBox m_RotateZBox;

    Cap::eCIteratorPrimitiveCapsuleCap      m_CapsuleCapTop;
    Cap::eCIteratorPrimitiveCapsuleCap      m_CapsuleCapBottom;
    Cap::eCIteratorPrimitiveCapsuleCylinder m_CapsuleCylinder;
    Cap::eCIteratorPrimitiveTopArea         m_CapsuleTopArea;
    Cap::eCIteratorPrimitiveBottomArea      m_CapsuleBottomArea;
    Cap::eCIteratorPrimitiveRadiusArea      m_CapsuleRadiusArea;

    OBB::eCIteratorPrimitiveBox        m_OBBSolid;
    OBB::eCIteratorPrimitiveTopArea    m_OBBTopArea;
    OBB::eCIteratorPrimitiveBottomArea m_OBBBottomArea;
    OBB::eCIteratorPrimitiveLeftArea   m_OBBLeftArea;
    OBB::eCIteratorPrimitiveRightArea  m_OBBRightArea;
    OBB::eCIteratorPrimitiveFrontArea  m_OBBFrontArea;
    OBB::eCIteratorPrimitiveBackArea   m_OBBBackArea;

    Sph::eCIteratorPrimitiveSphere           m_TSphereSolid;
    Sph::eCIteratorPrimitiveRadiusTopArea    m_TSphereTopArea;
    Sph::eCIteratorPrimitiveRadiusBottomArea m_TSphereBottomArea;
    Sph::eCIteratorPrimitiveRadiusFrontArea  m_TSphereFrontArea;
    Sph::eCIteratorPrimitiveRadiusBackArea   m_TSphereBackArea;
    Sph::eCIteratorPrimitiveRadiusLeftArea   m_TSphereLeftArea;
    Sph::eCIteratorPrimitiveRadiusRightArea  m_TSphereRightArea;

    TS::eCIteratorPrimitiveScale     m_Scale;
    TS::eCIteratorPrimitiveMoveArrow m_MoveXArrow;
    TS::eCIteratorPrimitiveMoveLine  m_MoveXLine;
    TS::eCIteratorPrimitiveMoveArrow m_MoveYArrow;
    TS::eCIteratorPrimitiveMoveLine  m_MoveYLine;
    TS::eCIteratorPrimitiveMoveArrow m_MoveZArrow;
    TS::eCIteratorPrimitiveMoveLine  m_MoveZLine;
    TS::eCIteratorPrimitiveMoveEdge  m_MoveEdgeXY;
    TS::eCIteratorPrimitiveMoveEdge  m_MoveEdgeXZ;
    TS::eCIteratorPrimitiveMoveEdge  m_MoveEdgeYZ;

    TSBox::eCIteratorPrimitiveBox        m_BoxSolid;
    TSBox::eCIteratorPrimitiveTopArea    m_BoxTopArea;
    TSBox::eCIteratorPrimitiveBottomArea m_BoxBottomArea;
    TSBox::eCIteratorPrimitiveLeftArea   m_BoxLeftArea;
    TSBox::eCIteratorPrimitiveRightArea  m_BoxRightArea;
    TSBox::eCIteratorPrimitiveFrontArea  m_BoxFrontArea;
    TSBox::eCIteratorPrimitiveBackArea   m_BoxBackArea;

    TSSph::eCIteratorPrimitiveSphere           m_SphereSolid;
    TSSph::eCIteratorPrimitiveRadiusTopArea    m_SphereTopArea;
    TSSph::eCIteratorPrimitiveRadiusBottomArea m_SphereBottomArea;
    TSSph::eCIteratorPrimitiveRadiusFrontArea  m_SphereFrontArea;
    TSSph::eCIteratorPrimitiveRadiusBackArea   m_SphereBackArea;
    TSSph::eCIteratorPrimitiveRadiusLeftArea   m_SphereLeftArea;
    TSSph::eCIteratorPrimitiveRadiusRightArea  m_SphereRightArea;
};

// Built on the first call; lives to the end of the process.
ENGINE_EXPORT eSGizmoPrimitives & g_GetGizmoPrimitives();

// The box [min, max] as 36 vertices (six faces of two triangles), each
// vertex mapped by the images of the unit vectors.
ENGINE_EXPORT void g_BuildGizmoBox(bTValArray<bCVector> & a_arrOut, bCVector const & a_vecMin,
                                   bCVector const & a_vecMax, bCVector const & a_vecX = bCVector(1.0f, 0.0f, 0.0f),
                                   bCVector const & a_vecY = bCVector(0.0f, 1.0f, 0.0f),
                                   bCVector const & a_vecZ = bCVector(0.0f, 0.0f, 1.0f));
// The unit sphere's vertices and indices (141 and 220 triangles).
ENGINE_EXPORT void g_BuildGizmoSphere(bTValArray<bCVector> & a_arrVertices, bTValArray<TSU16> & a_arrIndices);

// The capsule's cap and body.
ENGINE_EXPORT void g_BuildGizmoCapsuleCap(bTValArray<bCVector> & a_arrVertices, bTValArray<TSU16> & a_arrIndices);
ENGINE_EXPORT void g_BuildGizmoCylinder(bTValArray<bCVector> & a_arrVertices, bTValArray<TSU16> & a_arrIndices);

// The gizmo matrix's orientation with unit axes, then the axis lengths, at
// its translation plus the offset.
ENGINE_EXPORT bCMatrix g_GetGizmoShapeFrame(bCMatrix const & a_matGizmo, bCVector const & a_vecLengths,
                                            bCVector const & a_vecOffset = bCVector(0.0f));
// Draws a solid shape translucent in the colour (alpha from its top byte):
// no face culling, depth compare less-or-equal, no depth writing; the
// mixer's culling mode is put back.
ENGINE_EXPORT void g_RenderGizmoShape(eCIteratorPrimitiveTriangleList & a_Primitive, bCMatrix const & a_matFrame,
                                      TSU32 a_u32Colour);
// The default shapes (all zero).
ENGINE_EXPORT bCBox const &         g_GetGizmoDefaultBox();
ENGINE_EXPORT bCSphere const &      g_GetGizmoDefaultSphere();
ENGINE_EXPORT bCOrientedBox const & g_GetGizmoDefaultOrientedBox();
ENGINE_EXPORT bCCapsule const &     g_GetGizmoDefaultCapsule();

#endif
