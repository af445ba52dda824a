#ifndef TS_GIZMOPRIMITIVES_H_INCLUDED
#define TS_GIZMOPRIMITIVES_H_INCLUDED

// The class-wide handle primitives of the gizmos, built once on first use in
// one fixed order (never by static construction across units) and shared by
// every gizmo of a class; the gizmos only place them with a matrix and set
// the colour of the shape primitives.

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/editor/ts_gizmobase.h"
#include "engine_export.h"

struct ENGINE_EXPORT eSGizmoPrimitives
{
    using TS    = eCGizmoTranslateAndScale;
    using TR    = eCGizmoTransform;
    using TSBox = eCGizmoTranslateAndScaleBox;
    using TSSph = eCGizmoTranslateAndScaleSphere;

    eSGizmoPrimitives();

    TR::eCIteratorPrimitiveRotateBox m_RotateXBox;
    TR::eCIteratorPrimitiveRotateBox m_RotateYBox;
    TR::eCIteratorPrimitiveRotateBox m_RotateZBox;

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

#endif
