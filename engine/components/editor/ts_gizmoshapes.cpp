/*
 * Builds the solid meshes and handles the mouse drags for three gizmos that move, rotate and
 * resize a box, a capsule or a sphere. Create appends a shape's resize handles behind those of the
 * base gizmo, and OnMove branches on the resulting handle number. SetOBB, SetCapsule or SetSphere
 * copies the shape in and places those handles, and PickShape and RenderShape size the solid from
 * that copy. OnMove changes m_vecScale and the translation but not the copy, so the caller must
 * set the shape again before handles and solid follow a drag.
 */
#include "engine/components/editor/ts_gizmoshapes.h"

#include <cmath>

#include "bedrock/math/ts_point.h"
#include "engine/components/editor/ts_collisiondesc.h"
#include "engine/components/editor/ts_gizmoprimitives.h"

namespace
{
    constexpr TSF32 g_fShapePi = 3.14159265358979f;
    // The capsule's height never falls below this.
    constexpr TSF32 g_fMinCapsuleHeight = 0.0001f;
    // Nor a radius below this.
    constexpr TSF32 g_fMinShapeRadius = 0.1f;

    // The order of a, b and c fixes the winding, so swapping two of them turns the face around.
    // The cast to 16 bits loses nothing for the meshes built here, whose highest indices are 85
    // and 120.
    void AddTriangle(bTValArray<TSU16> & a_arrIndices, TSI32 a, TSI32 b, TSI32 c)
    {
        a_arrIndices.Add(static_cast<TSU16>(a));
        a_arrIndices.Add(static_cast<TSU16>(b));
        a_arrIndices.Add(static_cast<TSU16>(c));
    }

    // One NaN or infinite component fails the whole vector. Drags add to the stored m_vecScale, so
    // a bad value let in once would spoil each later drag as well.
    TSBool IsFiniteGizmoVector(bCVector const & a_vec)
    {
        return std::isfinite(a_vec.GetX()) && std::isfinite(a_vec.GetY()) && std::isfinite(a_vec.GetZ());
    }

    // The gizmo matrix carries the shape's sizes in its axis lengths. Setting them to 1 keeps the
    // resize handles from being stretched along with the shape.
    bCMatrix UnitGizmoFrame(bCMatrix const & a_matGizmo)
    {
        return g_GetGizmoShapeFrame(a_matGizmo, bCVector(1.0f));
    }

    // A pick of the transform handles with the gizmo matrix and of the shape
    // handles with unit axes; one shared description, released.
    struct SShapeGizmoCollision
    {
        // Both PickHandles calls of one Pick receive the address of this pointer, so the second
        // pass can go on with the description the first one left.
        eCPrimitiveCollisionDesc * m_pCollision = nullptr;
        // Runs as Pick returns, after both passes are done with the description. A pointer still
        // null means there is nothing to release.
        ~SShapeGizmoCollision()
        {
            if (m_pCollision)
                m_pCollision->ReleaseReference();
        }
    };

    // Starts behind the base gizmo's handles, because those are not shape handles. The cast is
    // unchecked: each entry from that index on must be a handle for this same SHAPE, which holds
    // as long as Create appends only such handles.
    template <class SHAPE>
    void PlaceShapeHandles(bTPtrArray<eCIteratorPrimitive *> & a_arrHandles, SHAPE const & a_Shape, TSF32 a_fScaling)
    {
        for (TSI32 i = eCGizmoTransform::ms_iHandleCount; i < a_arrHandles.GetCount(); ++i)
            static_cast<eTGizmoShapeHandle<SHAPE> *>(a_arrHandles[i])->UpdateFromShape(a_Shape, a_fScaling);
    }
} // namespace

// Vertex layout: 0 to 9 the pole, 10 to 75 six rings of 11, 76 to 85 the centre of the closing
// disc. The index arithmetic below depends on these offsets, so a change to one loop means
// changing the others.
void g_BuildGizmoCapsuleCap(bTValArray<bCVector> & a_arrVertices, bTValArray<TSU16> & a_arrIndices)
{
    a_arrVertices.RemoveAll();
    a_arrIndices.RemoveAll();
    // 10 + 6 * 11 + 10 = 86 vertices. The indices are 3 for each of 10 pole, 100 side and 10 disc
    // triangles, which makes 360.
    a_arrVertices.Reserve(86);
    a_arrIndices.Reserve(360);
    // The pole is stored once for each of the ten triangles that meet there.
    for (TSI32 i = 0; i < 10; ++i)
        a_arrVertices.Add(bCVector(0.0f, 1.0f, 0.0f));
    for (TSI32 k = 0; k <= 5; ++k)
    {
        // Steps of 15 degrees down from the pole: k = 0 gives 15 degrees and k = 5 gives 90, so
        // the last ring lies on the equator at y = 0 with radius 1. It starts at k + 1 because the
        // pole is already stored.
        TSF32 const fTheta = static_cast<TSF32>(k + 1) * g_fShapePi / 12.0f;
        // Eleven points for ten sides: the last one repeats the position of the first, so side i
        // can use i + 1 without wrapping round.
        for (TSI32 l = 0; l <= 10; ++l)
        {
            TSF32 const fPhi = static_cast<TSF32>(l) * 2.0f * g_fShapePi / 10.0f;
            a_arrVertices.Add(
                bCVector(std::sin(fTheta) * std::sin(fPhi), std::cos(fTheta), std::sin(fTheta) * std::cos(fPhi)));
        }
    }
    for (TSI32 i = 0; i < 10; ++i)
        a_arrVertices.Add(bCVector(0.0f));
    // Joins pole copy i to the first ring, which starts at vertex 10.
    for (TSI32 i = 0; i < 10; ++i)
        AddTriangle(a_arrIndices, i, 10 + i, 11 + i);
    for (TSI32 k = 0; k < 5; ++k)
        for (TSI32 i = 0; i < 10; ++i)
        {
            // u is the upper left corner of a quad and d the one a ring below, 11 further on. For
            // k = 1 and i = 2 that is u = 23 and d = 34, giving the triangles 23, 34, 35 and 23,
            // 35, 24.
            TSI32 const u = 10 + 11 * k + i;
            TSI32 const d = u + 11;
            AddTriangle(a_arrIndices, u, d, d + 1);
            AddTriangle(a_arrIndices, u, d + 1, u + 1);
        }
    // The equator ring starts at 10 + 11 * 5 = 65. Its points are taken in descending order,
    // opposite to the pole fan, so that the disc faces down, out of the solid.
    for (TSI32 i = 0; i < 10; ++i)
        AddTriangle(a_arrIndices, 76 + i, 66 + i, 65 + i);
}

// Eleven rings of eleven points, with no end faces; in the capsule the two caps close the ends.
// Ring j starts at vertex 11 * j.
void g_BuildGizmoCylinder(bTValArray<bCVector> & a_arrVertices, bTValArray<TSU16> & a_arrIndices)
{
    a_arrVertices.RemoveAll();
    a_arrIndices.RemoveAll();
    a_arrVertices.Reserve(121);
    a_arrIndices.Reserve(600);
    for (TSI32 j = 0; j <= 10; ++j)
    {
        // Runs from 0.5 at j = 0 to -0.5 at j = 10, so the mesh is centred and has height 1. A Y
        // axis as long as the capsule's height therefore gives the true size.
        TSF32 const fY = 0.5f - static_cast<TSF32>(j) / 10.0f;
        for (TSI32 l = 0; l <= 10; ++l)
        {
            TSF32 const fPhi = static_cast<TSF32>(l) * 2.0f * g_fShapePi / 10.0f;
            a_arrVertices.Add(bCVector(std::sin(fPhi), fY, std::cos(fPhi)));
        }
    }
    for (TSI32 j = 0; j < 10; ++j)
        for (TSI32 i = 0; i < 10; ++i)
        {
            // c + 11 is the point straight below c, and c + 1 its neighbour on the same ring. The
            // last quad, j = 9 and i = 9, has c = 108 and reaches vertex 120, the last one.
            TSI32 const c = 11 * j + i;
            AddTriangle(a_arrIndices, c, c + 11, c + 12);
            AddTriangle(a_arrIndices, c, c + 12, c + 1);
        }
}

// Only the sizes are passed on, so the position and the orientation of the box do not affect the
// point.
bCVector g_GetGizmoFacePoint(bCOrientedBox const & a_Box, eEGizmoShapeFace a_enuFace)
{
    // The sizes are twice the extent.
    bCBox const Sized(bCVector(0.0f), a_Box.GetMagnitude());
    return g_GetGizmoFacePoint(Sized, a_enuFace);
}

bCVector g_GetGizmoFacePoint(bCCapsule const & a_Capsule, eEGizmoShapeFace a_enuFace)
{
    // The capsule's height covers the cylinder alone, so a cap's radius is added at the end.
    // Height 2 and radius 0.5 give 1.5, with the top at (0, 1.5, 0).
    TSF32 const fHalf = a_Capsule.GetHeight() / 2.0f + a_Capsule.GetRadius();
    switch (a_enuFace)
    {
    case eEGizmoShapeFace_Top:
        return bCVector(0.0f, fHalf, 0.0f);
    case eEGizmoShapeFace_Bottom:
        return bCVector(0.0f, -fHalf, 0.0f);
    case eEGizmoShapeFace_Radius:
        return bCVector(a_Capsule.GetRadius(), 0.0f, 0.0f);
    // Faces a capsule does not have end up at its centre.
    default:
        return bCVector(0.0f);
    }
}

// ---------------------------------------------------------------------------
// eCGizmoTransformOBB

eCGizmoTransformOBB::eCIteratorPrimitiveBox::eCIteratorPrimitiveBox()
{
    // The mesh reaches 1 to each side of the centre, so the extent, which is half the size, serves
    // directly as axis length: an extent of 2 draws a box 4 wide.
    g_BuildGizmoBox(GetTriangleList(), bCVector(-1.0f), bCVector(1.0f));
}

eCGizmoTransformOBB::eCGizmoTransformOBB() : m_Box(g_GetGizmoDefaultOrientedBox())
{
    Invalidate();
    Create();
}

eCGizmoTransformOBB::~eCGizmoTransformOBB() = default;

// Also resets what the base keeps. SetOBB has to be called again before the box means anything to
// the caller.
void eCGizmoTransformOBB::Invalidate()
{
    m_Box = g_GetGizmoDefaultOrientedBox();
    eCGizmoTransform::Invalidate();
}

void eCGizmoTransformOBB::Destroy()
{
    Invalidate();
    eCGizmoTransform::Destroy();
}

// The base handles must go in first, since the new ones take the numbers 13 to 18 from their place
// in the list. The order of the Add calls has to match the axis and direction tables in OnMove.
// The entries point into the set from g_GetGizmoPrimitives, so placing them moves them for any
// other gizmo that lists the same ones.
TSBool eCGizmoTransformOBB::Create()
{
    eCGizmoTransform::Create();
    eSGizmoPrimitives & Prims = g_GetGizmoPrimitives();
    m_arrHandles.Add(&Prims.m_OBBTopArea);
    m_arrHandles.Add(&Prims.m_OBBBottomArea);
    m_arrHandles.Add(&Prims.m_OBBFrontArea);
    m_arrHandles.Add(&Prims.m_OBBBackArea);
    m_arrHandles.Add(&Prims.m_OBBLeftArea);
    m_arrHandles.Add(&Prims.m_OBBRightArea);
    return TSTrue;
}

// Stores a copy and moves the handles to it. m_vecScale is left alone, so the sizes a drag starts
// from must be loaded separately through the matrix.
void eCGizmoTransformOBB::SetOBB(bCOrientedBox const & a_Box, TSF32 a_fScaling)
{
    m_Box = a_Box;
    PlaceShapeHandles(m_arrHandles, a_Box, a_fScaling);
}

// Tests the handles in two passes because the two groups need different frames. Both passes run
// even if the first one hits, so that the shape handles also get their chance to enter a_Desc and
// a_pInfo.
TSBool eCGizmoTransformOBB::Pick(bCMatrix const & a_matGizmo, eSRayIntersectionDesc & a_Desc, eSGizmoPickInfo * a_pInfo)
{
    SShapeGizmoCollision Shared;
    TSBool const         bHandles =
        PickHandles(a_matGizmo, 0, eCGizmoTransform::ms_iHandleCount, a_Desc, a_pInfo, &Shared.m_pCollision);
    TSBool const bShape = PickHandles(UnitGizmoFrame(a_matGizmo), eCGizmoTransform::ms_iHandleCount,
                                      m_arrHandles.GetCount(), a_Desc, a_pInfo, &Shared.m_pCollision);
    return bHandles || bShape;
}

void eCGizmoTransformOBB::RenderAlpha(bCMatrix const & a_matGizmo)
{
    // The comparison function Always lets the handles show through whatever is in front of them.
    RenderHandles(a_matGizmo, 0, eCGizmoTransform::ms_iHandleCount, eCGfxShared::eECmpFunc_Always, true, 0xFF);
    // The resize handles are placed from the box, so they are drawn only while it is valid; the
    // base handles do not depend on it.
    if (m_Box.IsValid())
        RenderHandles(UnitGizmoFrame(a_matGizmo), eCGizmoTransform::ms_iHandleCount, m_arrHandles.GetCount(),
                      eCGfxShared::eECmpFunc_Always, true, 0xFF);
}

TSBool eCGizmoTransformOBB::PickShape(bCMatrix const & a_matGizmo, eSRayIntersectionDesc & a_Desc,
                                      eCPrimitiveCollisionDesc & a_Collision)
{
    // IntersectsRay takes the address of a pointer, so the caller's description is passed through
    // a local one.
    eCPrimitiveCollisionDesc * pCollision = &a_Collision;
    return g_GetGizmoPrimitives().m_OBBSolid.IntersectsRay(a_Desc, g_GetGizmoShapeFrame(a_matGizmo, m_Box.GetExtent()),
                                                           &pCollision);
}

void eCGizmoTransformOBB::RenderShape(bCMatrix const & a_matGizmo, TSU32 a_u32Colour)
{
    // Uses the same frame as PickShape, so the drawn solid and the one that can be hit coincide.
    g_RenderGizmoShape(g_GetGizmoPrimitives().m_OBBSolid, g_GetGizmoShapeFrame(a_matGizmo, m_Box.GetExtent()),
                       a_u32Colour);
}

// Handle 0 scales, 10 to 12 rotate, 13 to 18 drag a face and the others move. The move and face
// paths return TSTrue even when a drag is dropped, so the result does not tell whether anything
// changed.
TSBool eCGizmoTransformOBB::OnMove(bCMatrix const & a_matGizmo, eSGizmoPickInfo const * a_pInfo,
                                   eCCameraBase * a_pCamera, bCPoint const & a_Delta, TSF32 a_fFactor)
{
    TSI32 const        iHandle = GetHandleIndex(a_pInfo);
    eSGizmoEntityFacts Facts;
    TSBool const       bEntity = GetEntity(a_pInfo, Facts);
    if (iHandle == 0)
        return ScaleContinuous(bEntity, Facts, a_Delta, a_fFactor, TSTrue);
    SDragFrame Frame;
    GetDragFrame(a_matGizmo, a_pCamera, a_Delta, a_fFactor, Frame);
    // Rotation needs an entity. Without one these handles fall through to the move path below.
    if (iHandle >= 10 && iHandle <= 12 && bEntity)
        return Rotate(iHandle, a_matGizmo, Frame);
    bCVector vecDelta = GetMoveDelta(iHandle, Frame);
    if (iHandle < 13 || iHandle > 18)
    {
        AddTranslation(vecDelta, bEntity, Facts, TSTrue);
        return TSTrue;
    }
    // 13 top (Y+), 14 bottom (Y-), 15 front (Z+), 16 back (Z-), 17 left (X-),
    // 18 right (X+): the face follows the mouse, the opposite one stays.
    static constexpr TSI32 s_arrAxis[6]     = {1, 1, 2, 2, 0, 0};
    static constexpr bool  s_arrPositive[6] = {true, false, true, false, false, true};
    // The range test above guarantees 0 to 5 here, which keeps both table lookups in bounds.
    TSI32 const            iFace            = iHandle - 13;
    TSI32 const            iAxis            = s_arrAxis[iFace];
    bCVector const &       vecAxis          = Frame.m_arrAxes[iAxis];
    // The mouse movement along the axis as seen on screen, scaled by the length of the axis.
    TSF32 const            fDrag    = Frame.m_arrScreen[iAxis].GetDotProduct(Frame.m_vecMouse) * vecAxis.GetMagnitude();
    bCVector const         vecSizes = m_Box.GetMagnitude();
    bCVector               vecS     = m_vecScale;
    // Half the size change goes into the centre, which holds the opposite face still. Size 4 with
    // a drag of 1 on handle 18 becomes 5 and the centre moves by 0.5: the right face goes from 2
    // to 3, the left stays at -2. The change is measured against m_Box, not taken from fDrag, so
    // m_Box must hold the sizes that m_vecScale had before this move.
    if (s_arrPositive[iFace])
    {
        vecS[iAxis] += fDrag;
        vecDelta += vecAxis.GetNormalized() * ((vecS[iAxis] - vecSizes[iAxis]) / 2.0f);
    }
    else
    {
        // A drag towards the positive side shrinks the box here. Size 4 and a drag of 1 give 3,
        // and subtracting the negative half change moves the centre by +0.5: the left face goes
        // from -2 to -1, the right stays at 2.
        vecS[iAxis] -= fDrag;
        vecDelta -= vecAxis.GetNormalized() * ((vecS[iAxis] - vecSizes[iAxis]) / 2.0f);
    }
    // Tested before anything is stored, so scale and translation change together or not at all.
    if (!IsFiniteGizmoVector(vecS) || !IsFiniteGizmoVector(vecDelta))
        return TSTrue;
    m_vecScale = vecS;
    AddTranslation(vecDelta, bEntity, Facts, TSFalse);
    return TSTrue;
}

// ---------------------------------------------------------------------------
// eCGizmoTransformCapsule

eCGizmoTransformCapsule::eCIteratorPrimitiveCapsuleCap::eCIteratorPrimitiveCapsuleCap()
{
    // The top and bottom caps share this mesh; GetShapeFrames turns the bottom one over.
    g_BuildGizmoCapsuleCap(GetTriangleList(), GetIndexList());
}

eCGizmoTransformCapsule::eCIteratorPrimitiveCapsuleCylinder::eCIteratorPrimitiveCapsuleCylinder()
{
    g_BuildGizmoCylinder(GetTriangleList(), GetIndexList());
}

eCGizmoTransformCapsule::eCGizmoTransformCapsule() : m_Capsule(g_GetGizmoDefaultCapsule())
{
    Invalidate();
    Create();
}

eCGizmoTransformCapsule::~eCGizmoTransformCapsule() = default;

void eCGizmoTransformCapsule::Invalidate()
{
    m_Capsule = g_GetGizmoDefaultCapsule();
    eCGizmoTransform::Invalidate();
}

void eCGizmoTransformCapsule::Destroy()
{
    Invalidate();
    eCGizmoTransform::Destroy();
}

// The three handles become 13, 14 and 15 behind those of the base, the numbers OnMove tests for.
TSBool eCGizmoTransformCapsule::Create()
{
    eCGizmoTransform::Create();
    eSGizmoPrimitives & Prims = g_GetGizmoPrimitives();
    m_arrHandles.Add(&Prims.m_CapsuleTopArea);
    m_arrHandles.Add(&Prims.m_CapsuleBottomArea);
    m_arrHandles.Add(&Prims.m_CapsuleRadiusArea);
    return TSTrue;
}

void eCGizmoTransformCapsule::SetCapsule(bCCapsule const & a_Capsule, TSF32 a_fScaling)
{
    m_Capsule = a_Capsule;
    PlaceShapeHandles(m_arrHandles, a_Capsule, a_fScaling);
}

// Two passes as for the box: base handles in the gizmo matrix, resize handles with unit axes, both
// always run.
TSBool eCGizmoTransformCapsule::Pick(bCMatrix const & a_matGizmo, eSRayIntersectionDesc & a_Desc,
                                     eSGizmoPickInfo * a_pInfo)
{
    SShapeGizmoCollision Shared;
    TSBool const         bHandles =
        PickHandles(a_matGizmo, 0, eCGizmoTransform::ms_iHandleCount, a_Desc, a_pInfo, &Shared.m_pCollision);
    TSBool const bShape = PickHandles(UnitGizmoFrame(a_matGizmo), eCGizmoTransform::ms_iHandleCount,
                                      m_arrHandles.GetCount(), a_Desc, a_pInfo, &Shared.m_pCollision);
    return bHandles || bShape;
}

void eCGizmoTransformCapsule::RenderAlpha(bCMatrix const & a_matGizmo)
{
    RenderHandles(a_matGizmo, 0, eCGizmoTransform::ms_iHandleCount, eCGfxShared::eECmpFunc_Always, true, 0xFF);
    RenderHandles(UnitGizmoFrame(a_matGizmo), eCGizmoTransform::ms_iHandleCount, m_arrHandles.GetCount(),
                  eCGfxShared::eECmpFunc_Always, true, 0xFF);
}

// Works from the capsule of the last SetCapsule; the gizmo matrix supplies only the placement, not
// the sizes. With radius 0.5 and height 2 the caps sit at 1 and -1 along the up axis and their
// tips reach 1.5 and -1.5.
void eCGizmoTransformCapsule::GetShapeFrames(bCMatrix const & a_matGizmo, bCMatrix & a_matCylinder, bCMatrix & a_matTop,
                                             bCMatrix & a_matBottom) const
{
    TSF32 const    fRadius = m_Capsule.GetRadius();
    TSF32 const    fHeight = m_Capsule.GetHeight();
    bCMatrix const matUnit = UnitGizmoFrame(a_matGizmo);
    // Taken from the unit frame so that the offsets below are true lengths; the gizmo matrix's own
    // Y axis would multiply them by the scale.
    bCVector const vecUp   = matUnit.GetYAxis();
    a_matCylinder          = g_GetGizmoShapeFrame(a_matGizmo, bCVector(fRadius, fHeight, fRadius));
    a_matTop               = g_GetGizmoShapeFrame(a_matGizmo, bCVector(fRadius), vecUp * (fHeight / 2.0f));
    // Turned over about X, then half the height out in the turned frame.
    a_matBottom = a_matTop;
    // Negating two axes is a half turn and not a mirroring, so the triangles of the cap keep their
    // winding.
    a_matBottom.ModifyYAxis(-a_matTop.GetYAxis());
    a_matBottom.ModifyZAxis(-a_matTop.GetZAxis());
    a_matBottom.ModifyTranslation(matUnit.GetTranslation() - vecUp * (fHeight / 2.0f));
}

TSBool eCGizmoTransformCapsule::PickShape(bCMatrix const & a_matGizmo, eSRayIntersectionDesc & a_Desc,
                                          eCPrimitiveCollisionDesc & a_Collision)
{
    bCMatrix matCylinder, matTop, matBottom;
    GetShapeFrames(a_matGizmo, matCylinder, matTop, matBottom);
    eSGizmoPrimitives &        Prims      = g_GetGizmoPrimitives();
    eCPrimitiveCollisionDesc * pCollision = &a_Collision;
    // Each part is tested before the results are combined. Calls joined directly by || would stop
    // at the first hit and leave out hits on the other parts.
    TSBool const               bCylinder  = Prims.m_CapsuleCylinder.IntersectsRay(a_Desc, matCylinder, &pCollision);
    TSBool const               bTop       = Prims.m_CapsuleCapTop.IntersectsRay(a_Desc, matTop, &pCollision);
    TSBool const               bBottom    = Prims.m_CapsuleCapBottom.IntersectsRay(a_Desc, matBottom, &pCollision);
    return bCylinder || bTop || bBottom;
}

void eCGizmoTransformCapsule::RenderShape(bCMatrix const & a_matGizmo, TSU32 a_u32Colour)
{
    bCMatrix matCylinder, matTop, matBottom;
    GetShapeFrames(a_matGizmo, matCylinder, matTop, matBottom);
    eSGizmoPrimitives & Prims = g_GetGizmoPrimitives();
    g_RenderGizmoShape(Prims.m_CapsuleCylinder, matCylinder, a_u32Colour);
    g_RenderGizmoShape(Prims.m_CapsuleCapTop, matTop, a_u32Colour);
    g_RenderGizmoShape(Prims.m_CapsuleCapBottom, matBottom, a_u32Colour);
}

// In m_vecScale, X and Z hold the radius and Y the height of the cylinder. The radius handle
// leaves the centre alone, while the end handles also shift it.
TSBool eCGizmoTransformCapsule::OnMove(bCMatrix const & a_matGizmo, eSGizmoPickInfo const * a_pInfo,
                                       eCCameraBase * a_pCamera, bCPoint const & a_Delta, TSF32 a_fFactor)
{
    TSI32 const        iHandle = GetHandleIndex(a_pInfo);
    eSGizmoEntityFacts Facts;
    TSBool const       bEntity = GetEntity(a_pInfo, Facts);
    if (iHandle == 0)
        return ScaleContinuous(bEntity, Facts, a_Delta, a_fFactor, TSFalse);
    SDragFrame Frame;
    GetDragFrame(a_matGizmo, a_pCamera, a_Delta, a_fFactor, Frame);
    if (iHandle >= 10 && iHandle <= 12 && bEntity)
        return Rotate(iHandle, a_matGizmo, Frame);
    bCVector vecDelta = GetMoveDelta(iHandle, Frame);
    if (iHandle < 13 || iHandle > 15)
    {
        AddTranslation(vecDelta, bEntity, Facts, TSTrue);
        return TSFalse;
    }
    bCVector vecS = m_vecScale;
    if (iHandle == 15)
    {
        // The radius: X and Z follow, the height gives up what the radius
        // gains.
        bCVector const & vecAxis = Frame.m_arrAxes[0];
        TSF32 const      fDrag   = Frame.m_arrScreen[0].GetDotProduct(Frame.m_vecMouse) * vecAxis.GetMagnitude();
        TSF32 const      fOld    = vecS.GetX();
        vecS.SetX(vecS.GetX() + fDrag);
        // The limit comes before fChange is worked out, so the height reacts to the change that
        // really took place. Radius 0.5 with a drag of -1 stops at 0.1, and a height of 2 grows by
        // 0.4 and not by 1.
        if (vecS.GetX() <= g_fMinShapeRadius)
            vecS.SetX(g_fMinShapeRadius);
        TSF32 const fChange = vecS.GetX() - fOld;
        // With radius 0.5, height 2 and a drag of 0.25, the radius becomes 0.75 and the height
        // 1.75. An unchanged radius skips this block, so the height is not raised to its minimum
        // either.
        if (fChange != 0.0f)
        {
            vecS.SetY(vecS.GetY() - fChange);
            if (vecS.GetY() <= g_fMinCapsuleHeight)
                vecS.SetY(g_fMinCapsuleHeight);
        }
        vecS.SetZ(vecS.GetX());
        if (IsFiniteGizmoVector(vecS))
            m_vecScale = vecS;
        return TSFalse;
    }
    bCVector const & vecAxis = Frame.m_arrAxes[1];
    TSF32 const      fDrag   = Frame.m_arrScreen[1].GetDotProduct(Frame.m_vecMouse) * vecAxis.GetMagnitude();
    // Both ends measure the drag along the positive Y axis, so the bottom one subtracts it: moving
    // that end up shortens the capsule.
    vecS.SetY(iHandle == 13 ? vecS.GetY() + fDrag : vecS.GetY() - fDrag);
    // Shifting the centre by half the drag holds the far end still: height 2 with a drag of 1 on
    // the top gives 3 and a centre 0.5 higher, so the cylinder's lower end stays at -1. At the
    // minimum height the shift is left out, because the height no longer changes by the full drag.
    if (vecS.GetY() <= g_fMinCapsuleHeight)
        vecS.SetY(g_fMinCapsuleHeight); // the centre stays
    else if (2.0f * m_Capsule.GetRadius() + m_Capsule.GetHeight() > g_fMinCapsuleHeight)
        vecDelta += vecAxis.GetNormalized() * (fDrag / 2.0f);
    if (!IsFiniteGizmoVector(vecS) || !IsFiniteGizmoVector(vecDelta))
        return TSFalse;
    m_vecScale = vecS;
    AddTranslation(vecDelta, bEntity, Facts, TSFalse);
    return TSFalse;
}

// ---------------------------------------------------------------------------
// eCGizmoTransformSphere

eCGizmoTransformSphere::eCIteratorPrimitiveSphere::eCIteratorPrimitiveSphere()
{
    g_BuildGizmoSphere(GetTriangleList(), GetIndexList());
}

eCGizmoTransformSphere::eCGizmoTransformSphere() : m_Sphere(g_GetGizmoDefaultSphere())
{
    Invalidate();
    Create();
}

eCGizmoTransformSphere::~eCGizmoTransformSphere() = default;

void eCGizmoTransformSphere::Invalidate()
{
    m_Sphere = g_GetGizmoDefaultSphere();
    eCGizmoTransform::Invalidate();
}

void eCGizmoTransformSphere::Destroy()
{
    Invalidate();
    eCGizmoTransform::Destroy();
}

// The order sets the numbers 13 to 18 and pairs them by axis: Y, then Z, then X. The table in
// OnMove relies on those pairs.
TSBool eCGizmoTransformSphere::Create()
{
    eCGizmoTransform::Create();
    eSGizmoPrimitives & Prims = g_GetGizmoPrimitives();
    m_arrHandles.Add(&Prims.m_TSphereTopArea);
    m_arrHandles.Add(&Prims.m_TSphereBottomArea);
    m_arrHandles.Add(&Prims.m_TSphereFrontArea);
    m_arrHandles.Add(&Prims.m_TSphereBackArea);
    m_arrHandles.Add(&Prims.m_TSphereLeftArea);
    m_arrHandles.Add(&Prims.m_TSphereRightArea);
    return TSTrue;
}

void eCGizmoTransformSphere::SetSphere(bCSphere const & a_Sphere, TSF32 a_fScaling)
{
    m_Sphere = a_Sphere;
    PlaceShapeHandles(m_arrHandles, a_Sphere, a_fScaling);
}

TSBool eCGizmoTransformSphere::Pick(bCMatrix const & a_matGizmo, eSRayIntersectionDesc & a_Desc,
                                    eSGizmoPickInfo * a_pInfo)
{
    SShapeGizmoCollision Shared;
    TSBool const         bHandles =
        PickHandles(a_matGizmo, 0, eCGizmoTransform::ms_iHandleCount, a_Desc, a_pInfo, &Shared.m_pCollision);
    TSBool const bShape = PickHandles(UnitGizmoFrame(a_matGizmo), eCGizmoTransform::ms_iHandleCount,
                                      m_arrHandles.GetCount(), a_Desc, a_pInfo, &Shared.m_pCollision);
    return bHandles || bShape;
}

void eCGizmoTransformSphere::RenderAlpha(bCMatrix const & a_matGizmo)
{
    RenderHandles(a_matGizmo, 0, eCGizmoTransform::ms_iHandleCount, eCGfxShared::eECmpFunc_Always, true, 0xFF);
    // An invalid sphere hides only the resize handles; moving and rotating stay visible.
    if (m_Sphere.IsValid())
        RenderHandles(UnitGizmoFrame(a_matGizmo), eCGizmoTransform::ms_iHandleCount, m_arrHandles.GetCount(),
                      eCGfxShared::eECmpFunc_Always, true, 0xFF);
}

TSBool eCGizmoTransformSphere::PickShape(bCMatrix const & a_matGizmo, eSRayIntersectionDesc & a_Desc,
                                         eCPrimitiveCollisionDesc & a_Collision)
{
    // The radius is used for all three axis lengths, here and in RenderShape, so the solid stays
    // round whatever scale the gizmo matrix has.
    TSF32 const                r          = m_Sphere.GetRadius();
    eCPrimitiveCollisionDesc * pCollision = &a_Collision;
    return g_GetGizmoPrimitives().m_TSphereSolid.IntersectsRay(
        a_Desc, g_GetGizmoShapeFrame(a_matGizmo, bCVector(r, r, r)), &pCollision);
}

void eCGizmoTransformSphere::RenderShape(bCMatrix const & a_matGizmo, TSU32 a_u32Colour)
{
    TSF32 const r = m_Sphere.GetRadius();
    g_RenderGizmoShape(g_GetGizmoPrimitives().m_TSphereSolid, g_GetGizmoShapeFrame(a_matGizmo, bCVector(r, r, r)),
                       a_u32Colour);
}

// Resizing works on the radius alone and does not touch the translation, so the centre stays where
// it is.
TSBool eCGizmoTransformSphere::OnMove(bCMatrix const & a_matGizmo, eSGizmoPickInfo const * a_pInfo,
                                      eCCameraBase * a_pCamera, bCPoint const & a_Delta, TSF32 a_fFactor)
{
    TSI32 const        iHandle = GetHandleIndex(a_pInfo);
    eSGizmoEntityFacts Facts;
    TSBool const       bEntity = GetEntity(a_pInfo, Facts);
    if (iHandle == 0)
        return ScaleContinuous(bEntity, Facts, a_Delta, a_fFactor, TSFalse);
    SDragFrame Frame;
    GetDragFrame(a_matGizmo, a_pCamera, a_Delta, a_fFactor, Frame);
    if (iHandle >= 10 && iHandle <= 12 && bEntity)
        return Rotate(iHandle, a_matGizmo, Frame);
    if (iHandle < 13 || iHandle > 18)
    {
        AddTranslation(GetMoveDelta(iHandle, Frame), bEntity, Facts, TSTrue);
        return TSFalse;
    }
    // 13, 14 follow the screen direction of Y; 15, 16 of Z; 17, 18 of X.
    static constexpr TSI32 s_arrAxis[6] = {1, 1, 2, 2, 0, 0};
    // X stands for the radius, as all three components are written alike below. The index runs
    // from 0 to 5 because other handles have already returned.
    TSF32 fRadius = m_vecScale.GetX() + Frame.m_arrScreen[s_arrAxis[iHandle - 13]].GetDotProduct(Frame.m_vecMouse);
    // Must come before the limit: negative infinity would otherwise pass as the minimum radius,
    // and NaN would slip through the comparison.
    if (!std::isfinite(fRadius))
        return TSFalse;
    // A radius of 0.5 with a drag of -1 gives -0.5 and is set to 0.1, so the sphere cannot vanish
    // or turn inside out.
    if (fRadius <= g_fMinShapeRadius)
        fRadius = g_fMinShapeRadius;
    m_vecScale = bCVector(fRadius, fRadius, fRadius);
    return TSFalse;
}
