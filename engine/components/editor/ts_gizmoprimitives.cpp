/*
 * Builds the box and sphere meshes that editor gizmos draw and pick, keeps one shared set of
 * handle primitives, and implements the translate-and-scale gizmos for a box and a sphere. Create
 * appends six face handles from the shared set behind the base class's own, SetBox or SetSphere
 * passes them the shape, and Pick and RenderAlpha use them through a frame without the gizmo's
 * scale. OnMove turns a drag on the picked handle into a translation or a new m_vecScale. Because
 * the handles are shared, a gizmo needs its shape set again once another of its kind has set its
 * own.
 */
#include "engine/components/editor/ts_gizmoprimitives.h"

#include <cmath>

#include "bedrock/math/ts_point.h"
#include "engine/components/editor/ts_collisiondesc.h"
#include "engine/components/gfx/ts_gfxmixer.h"

namespace
{
    constexpr TSF32 g_fPi = 3.14159265358979f;

    // A linear map without translation: each component weights the image of its unit vector. With
    // the images (0, 0, 100), (100, 0, 0) and (0, 100, 0), the point (1, -1, 0) becomes (-100, 0,
    // 100).
    bCVector MapByImages(bCVector const & a_vec, bCVector const & a_vecX, bCVector const & a_vecY,
                         bCVector const & a_vecZ)
    {
        return a_vecX * a_vec.GetX() + a_vecY * a_vec.GetY() + a_vecZ * a_vec.GetZ();
    }
} // namespace

void g_BuildGizmoBox(bTValArray<bCVector> & a_arrOut, bCVector const & a_vecMin, bCVector const & a_vecMax,
                     bCVector const & a_vecX, bCVector const & a_vecY, bCVector const & a_vecZ)
{
    // Minimum and maximum are not sorted. Swapping them on one axis mirrors the box and reverses
    // the winding of its triangles, and so do three images that form a mirrored basis.
    TSF32 const x0 = a_vecMin.GetX(), y0 = a_vecMin.GetY(), z0 = a_vecMin.GetZ();
    TSF32 const x1 = a_vecMax.GetX(), y1 = a_vecMax.GetY(), z1 = a_vecMax.GetZ();
    // Six faces of four corners c0 to c3, each drawn as (c2, c1, c0) and
    // (c3, c2, c0).
    bCVector const arrFaces[6][4] = {
        {{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}},
        {{x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}},
        {{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}},
        {{x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}},
        {{x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}},
        {{x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}},
    };
    // The caller's old content is replaced. There is no index list, so shared corners are
    // repeated: 6 faces * 2 triangles * 3 corners = 36.
    a_arrOut.RemoveAll();
    a_arrOut.Reserve(36);
    for (auto const & arrFace : arrFaces)
    {
        TSI32 const arrOrder[6] = {2, 1, 0, 3, 2, 0};
        for (TSI32 const i : arrOrder)
            a_arrOut.Add(MapByImages(arrFace[i], a_vecX, a_vecY, a_vecZ));
    }
}

// Vertex layout, on which the index arithmetic below depends: 0 to 9 are copies of the top pole,
// 10 to 130 are eleven rings of eleven vertices, and 131 to 140 are copies of the bottom pole. Y
// is the polar axis.
void g_BuildGizmoSphere(bTValArray<bCVector> & a_arrVertices, bTValArray<TSU16> & a_arrIndices)
{
    a_arrVertices.RemoveAll();
    a_arrIndices.RemoveAll();
    a_arrVertices.Reserve(141);
    // 10 top triangles, 10 bands of 20 and 10 bottom triangles make 220, times three indices.
    a_arrIndices.Reserve(660);
    for (TSI32 i = 0; i < 10; ++i)
        a_arrVertices.Add(bCVector(0.0f, 1.0f, 0.0f));
    for (TSI32 k = 0; k <= 10; ++k)
    {
        // Rings lie 15 degrees apart, from 15 to 165 degrees. The poles are left out here because
        // they have their own vertices.
        TSF32 const fTheta = static_cast<TSF32>(k + 1) * g_fPi / 12.0f;
        // The eleventh vertex repeats the position of the first after a full turn, so a band can
        // use i + 1 up to its end without wrapping round.
        for (TSI32 l = 0; l <= 10; ++l)
        {
            TSF32 const fPhi = static_cast<TSF32>(l) * 2.0f * g_fPi / 10.0f;
            a_arrVertices.Add(
                bCVector(std::sin(fTheta) * std::sin(fPhi), std::cos(fTheta), std::sin(fTheta) * std::cos(fPhi)));
        }
    }
    for (TSI32 i = 0; i < 10; ++i)
        a_arrVertices.Add(bCVector(0.0f, -1.0f, 0.0f));
    // The highest index is 140, so narrowing to 16 bits loses nothing.
    auto Add = [&a_arrIndices](TSI32 a, TSI32 b, TSI32 c)
    {
        a_arrIndices.Add(static_cast<TSU16>(a));
        a_arrIndices.Add(static_cast<TSU16>(b));
        a_arrIndices.Add(static_cast<TSU16>(c));
    };
    // Top cap: each triangle has its own pole copy and two neighbours of the first ring. The last
    // one is 9, 19, 20.
    for (TSI32 i = 0; i < 10; ++i)
        Add(i, 10 + i, 11 + i);
    for (TSI32 k = 0; k < 10; ++k)
        for (TSI32 i = 0; i < 10; ++i)
        {
            // u lies on the upper ring and d straight below it on the next. For k = 1 and i = 2
            // they are 23 and 34, giving the triangles 23, 34, 35 and 23, 35, 24.
            TSI32 const u = 10 + 11 * k + i;
            TSI32 const d = u + 11;
            Add(u, d, d + 1);
            Add(u, d + 1, u + 1);
        }
    // The last ring starts at 10 + 11 * 10 = 120. Its two vertices are taken in the opposite order
    // to the top cap, because the pole is now on the other side and the winding has to stay the
    // same.
    for (TSI32 i = 0; i < 10; ++i)
        Add(131 + i, 121 + i, 120 + i);
}

// In each triple of vectors the third points along the cross product of the first two, so the
// triple turns and scales by 100 without mirroring. Keep that when changing a sign. The arrow and
// line of one move axis share a colour, and the arrow's third vector runs along that axis.
eSGizmoPrimitives::eSGizmoPrimitives()
    : m_RotateXBox(bCVector(0.0f, 0.0f, 100.0f), bCVector(100.0f, 0.0f, 0.0f), bCVector(0.0f, 100.0f, 0.0f),
                   0xFF00FF00),
      m_RotateYBox(bCVector(100.0f, 0.0f, 0.0f), bCVector(0.0f, 100.0f, 0.0f), bCVector(0.0f, 0.0f, 100.0f),
                   0xFF0000FF),
      m_RotateZBox(bCVector(0.0f, -100.0f, 0.0f), bCVector(0.0f, 0.0f, -100.0f), bCVector(100.0f, 0.0f, 0.0f),
                   0xFFFF0000),
      m_MoveXArrow(bCVector(0.0f, 0.0f, -100.0f), bCVector(0.0f, 100.0f, 0.0f), bCVector(100.0f, 0.0f, 0.0f),
                   0xFFFF0000),
      m_MoveXLine(bCVector(80.0f, 0.0f, 0.0f), 0xFFFF0000),
      m_MoveYArrow(bCVector(100.0f, 0.0f, 0.0f), bCVector(0.0f, 0.0f, -100.0f), bCVector(0.0f, 100.0f, 0.0f),
                   0xFF00FF00),
      m_MoveYLine(bCVector(0.0f, 80.0f, 0.0f), 0xFF00FF00),
      m_MoveZArrow(bCVector(100.0f, 0.0f, 0.0f), bCVector(0.0f, 100.0f, 0.0f), bCVector(0.0f, 0.0f, 100.0f),
                   0xFF0000FF),
      m_MoveZLine(bCVector(0.0f, 0.0f, 80.0f), 0xFF0000FF),
      m_MoveEdgeXY(bCVector(100.0f, 0.0f, 0.0f), bCVector(0.0f, 0.0f, -100.0f), bCVector(0.0f, 100.0f, 0.0f),
                   0xFFFF0000),
      m_MoveEdgeXZ(bCVector(100.0f, 0.0f, 0.0f), bCVector(0.0f, 100.0f, 0.0f), bCVector(0.0f, 0.0f, 100.0f),
                   0xFF0000FF),
      m_MoveEdgeYZ(bCVector(0.0f, 100.0f, 0.0f), bCVector(-100.0f, 0.0f, 0.0f), bCVector(0.0f, 0.0f, 100.0f),
                   0xFF00FF00)
{
}

eSGizmoPrimitives & g_GetGizmoPrimitives()
{
    // A local static is built on the first call, so gizmos constructed during static
    // initialisation still find it ready. The constructor of eSGizmoPrimitives must not call this
    // function, since that would re-enter the initialisation.
    static eSGizmoPrimitives s_Primitives;
    return s_Primitives;
}

// ---------------------------------------------------------------------------
// Shape handles

bCVector g_GetGizmoFaceInitialPoint(eEGizmoShapeFace a_enuFace)
{
    // The plain and the radius faces use different axes for the same word: Top is +Y but RadiusTop
    // is +Z, and Front is +Z but RadiusFront is +Y. Plain Radius shares the point of Left.
    switch (a_enuFace)
    {
    case eEGizmoShapeFace_Top:
    case eEGizmoShapeFace_RadiusFront:
        return bCVector(0.0f, 100.0f, 0.0f);
    case eEGizmoShapeFace_Bottom:
    case eEGizmoShapeFace_RadiusBack:
        return bCVector(0.0f, -100.0f, 0.0f);
    case eEGizmoShapeFace_Left:
    case eEGizmoShapeFace_Radius:
    case eEGizmoShapeFace_RadiusLeft:
        return bCVector(-100.0f, 0.0f, 0.0f);
    case eEGizmoShapeFace_Right:
    case eEGizmoShapeFace_RadiusRight:
        return bCVector(100.0f, 0.0f, 0.0f);
    case eEGizmoShapeFace_Front:
    case eEGizmoShapeFace_RadiusTop:
        return bCVector(0.0f, 0.0f, 100.0f);
    case eEGizmoShapeFace_Back:
    case eEGizmoShapeFace_RadiusBottom:
        return bCVector(0.0f, 0.0f, -100.0f);
    }
    // Reached only by a value outside the listed faces.
    return bCVector(0.0f);
}

namespace
{
    // A face of a box of the sizes (width, height, depth).
    bCVector BoxFacePoint(bCVector const & a_vecSize, eEGizmoShapeFace a_enuFace)
    {
        // Points are relative to the box's centre, hence the half sizes: for the size (4, 2, 6)
        // Top gives (0, 1, 0) and Back gives (0, 0, -3). Radius faces have no meaning for a box
        // and give the centre.
        switch (a_enuFace)
        {
        case eEGizmoShapeFace_Top:
            return bCVector(0.0f, a_vecSize.GetY() / 2.0f, 0.0f);
        case eEGizmoShapeFace_Bottom:
            return bCVector(0.0f, -a_vecSize.GetY() / 2.0f, 0.0f);
        case eEGizmoShapeFace_Front:
            return bCVector(0.0f, 0.0f, a_vecSize.GetZ() / 2.0f);
        case eEGizmoShapeFace_Back:
            return bCVector(0.0f, 0.0f, -a_vecSize.GetZ() / 2.0f);
        case eEGizmoShapeFace_Left:
            return bCVector(-a_vecSize.GetX() / 2.0f, 0.0f, 0.0f);
        case eEGizmoShapeFace_Right:
            return bCVector(a_vecSize.GetX() / 2.0f, 0.0f, 0.0f);
        default:
            return bCVector(0.0f);
        }
    }
} // namespace

// The box's position is not included. The caller's matrix has to supply it.
bCVector g_GetGizmoFacePoint(bCBox const & a_Box, eEGizmoShapeFace a_enuFace)
{
    return BoxFacePoint(bCVector(a_Box.GetWidth(), a_Box.GetHeight(), a_Box.GetDepth()), a_enuFace);
}

bCVector g_GetGizmoFacePoint(bCSphere const & a_Sphere, eEGizmoShapeFace a_enuFace)
{
    TSF32 const r = a_Sphere.GetRadius();
    // Only the six directional radius faces are known here. The plain faces, and Radius itself,
    // give the centre.
    switch (a_enuFace)
    {
    case eEGizmoShapeFace_RadiusTop:
        return bCVector(0.0f, 0.0f, r);
    case eEGizmoShapeFace_RadiusBottom:
        return bCVector(0.0f, 0.0f, -r);
    case eEGizmoShapeFace_RadiusFront:
        return bCVector(0.0f, r, 0.0f);
    case eEGizmoShapeFace_RadiusBack:
        return bCVector(0.0f, -r, 0.0f);
    case eEGizmoShapeFace_RadiusLeft:
        return bCVector(-r, 0.0f, 0.0f);
    case eEGizmoShapeFace_RadiusRight:
        return bCVector(r, 0.0f, 0.0f);
    default:
        return bCVector(0.0f);
    }
}

// The mesh is a cube from -1 to 1, so ms_fHandleSize is half the edge length of the handle. The
// translation is written after the scaling and is therefore not scaled by it.
template <class SHAPE> eTGizmoShapeHandle<SHAPE>::eTGizmoShapeHandle(bCVector const & a_vecInitial)
{
    g_BuildGizmoBox(GetTriangleList(), bCVector(-1.0f), bCVector(1.0f));
    SetColor(ms_u32InitialColour);
    m_matPlacement.SetToScaling(ms_fHandleSize);
    m_matPlacement.ModifyTranslation(a_vecInitial);
}

// a_fScaling changes the size of the cube only, while a_vecPoint is used as given. The colour also
// changes here from the initial to the placed one.
template <class SHAPE> void eTGizmoShapeHandle<SHAPE>::Place(bCVector const & a_vecPoint, TSF32 a_fScaling)
{
    SetColor(ms_u32PlacedColour);
    m_matPlacement.SetToScaling(ms_fHandleSize * a_fScaling);
    m_matPlacement.ModifyTranslation(a_vecPoint);
}

template <class SHAPE>
void eTGizmoShapeHandle<SHAPE>::Render(bCMatrix const * a_pMatrix, eCGfxShared::eECmpFunc a_enuZFunc, bool a_bZWrite,
                                       TSU8 a_u8Alpha)
{
    // Without a matrix the base class gets null, and the placement is not applied.
    if (!a_pMatrix)
    {
        eCIteratorPrimitiveTriangleList::Render(nullptr, a_enuZFunc, a_bZWrite, a_u8Alpha);
        return;
    }
    // The placement applies first (row vectors: placement, then matrix).
    bCMatrix matPlaced;
    matPlaced.SetToProduct(*a_pMatrix, m_matPlacement);
    eCIteratorPrimitiveTriangleList::Render(&matPlaced, a_enuZFunc, a_bZWrite, a_u8Alpha);
}

// Picking uses the same product as Render, so the area that reacts to the ray matches the cube on
// screen. Change the order of the factors in all three methods or in none.
template <class SHAPE>
TSBool eTGizmoShapeHandle<SHAPE>::IntersectsRay(eSRayIntersectionDesc & a_Desc, bCMatrix const & a_Matrix,
                                                eCPrimitiveCollisionDesc ** a_ppCollision) const
{
    bCMatrix matPlaced;
    matPlaced.SetToProduct(a_Matrix, m_matPlacement);
    return eCIteratorPrimitiveTriangleList::IntersectsRay(a_Desc, matPlaced, a_ppCollision);
}

template <class SHAPE>
TSBool eTGizmoShapeHandle<SHAPE>::IntersectsVolume(bCVolume & a_Volume, bCMatrix const & a_Matrix,
                                                   TSBool a_bFirstOnly) const
{
    bCMatrix matPlaced;
    matPlaced.SetToProduct(a_Matrix, m_matPlacement);
    return eCIteratorPrimitiveTriangleList::IntersectsVolume(a_Volume, matPlaced, a_bFirstOnly);
}

// The member definitions are in this source file, so other units can link only against the shapes
// instantiated here. A handle for a further shape type needs its own line.
template class eTGizmoShapeHandle<bCBox>;
template class eTGizmoShapeHandle<bCSphere>;
template class eTGizmoShapeHandle<bCOrientedBox>;
template class eTGizmoShapeHandle<bCCapsule>;

// The lengths replace the gizmo's own axis lengths instead of multiplying them. The offset is
// added to the final translation, so it is neither turned nor scaled by the gizmo.
bCMatrix g_GetGizmoShapeFrame(bCMatrix const & a_matGizmo, bCVector const & a_vecLengths, bCVector const & a_vecOffset)
{
    bCMatrix matFrame = a_matGizmo;
    matFrame.ModifyTranslation(bCVector(0.0f));
    matFrame.ModifyScaling(a_vecLengths);
    matFrame.ModifyTranslation(a_matGizmo.GetTranslation() + a_vecOffset);
    return matFrame;
}

void g_RenderGizmoShape(eCIteratorPrimitiveTriangleList & a_Primitive, bCMatrix const & a_matFrame, TSU32 a_u32Colour)
{
    // Without a mixer the shape is still drawn, only with the culling mode left alone. Nothing may
    // return between here and the restore at the end, or the changed mode would stay in force for
    // later drawing.
    eCGfxMixerAdmin * const          pMixer  = eCGfxMixerAdmin::GetInstance();
    eCGfxShared::eEMasterCullingMode enuCull = eCGfxShared::eEMasterCullingMode_None;
    if (pMixer)
    {
        pMixer->GetMasterCullingMode(enuCull);
        pMixer->SetMasterCullingMode(static_cast<eCGfxShared::eEMasterCullingMode>(1));
    }
    // The primitive is shared and keeps its colour, so it is set before each draw. Alpha is passed
    // separately: 0x80FF0000 gives 0x80.
    a_Primitive.SetColor(a_u32Colour);
    a_Primitive.Render(&a_matFrame, eCGfxShared::eECmpFunc_LessEqual, false, static_cast<TSU8>(a_u32Colour >> 24));
    if (pMixer)
        pMixer->SetMasterCullingMode(enuCull);
}

// These defaults are local statics, so a gizmo constructor can copy one at any time, even during
// static initialisation.
bCBox const & g_GetGizmoDefaultBox()
{
    static bCBox const s_Box{};
    return s_Box;
}

bCSphere const & g_GetGizmoDefaultSphere()
{
    static bCSphere const s_Sphere{};
    return s_Sphere;
}

bCOrientedBox const & g_GetGizmoDefaultOrientedBox()
{
    static bCOrientedBox const s_Box{};
    return s_Box;
}

bCCapsule const & g_GetGizmoDefaultCapsule()
{
    static bCCapsule const s_Capsule;
    return s_Capsule;
}

namespace
{
    // The gizmo's orientation and position with axes of length 1. Shape handles are placed in the
    // shape's own units and would drift off its surface if the gizmo's scale were applied too.
    bCMatrix UnitFrame(bCMatrix const & a_matGizmo)
    {
        return g_GetGizmoShapeFrame(a_matGizmo, bCVector(1.0f));
    }

    // One NaN or infinite component is enough to reject the vector.
    TSBool IsFiniteShapeVector(bCVector const & a_vec)
    {
        return std::isfinite(a_vec.GetX()) && std::isfinite(a_vec.GetY()) && std::isfinite(a_vec.GetZ());
    }

    // Holds the collision object that both PickHandles calls of one Pick share, and releases its
    // reference once when Pick returns. It must not be copied, as each copy would release the same
    // reference.
    struct SShapePickCollision
    {
        eCPrimitiveCollisionDesc * m_pCollision = nullptr;
        ~SShapePickCollision()
        {
            if (m_pCollision)
                m_pCollision->ReleaseReference();
        }
    };

} // namespace

// ---------------------------------------------------------------------------
// eCGizmoTranslateAndScaleBox

eCGizmoTranslateAndScaleBox::eCIteratorPrimitiveBox::eCIteratorPrimitiveBox()
{
    g_BuildGizmoBox(GetTriangleList(), bCVector(-1.0f), bCVector(1.0f));
}

// Virtual calls made in a constructor stay in this class, so a further derived class would have to
// add its own handles itself.
eCGizmoTranslateAndScaleBox::eCGizmoTranslateAndScaleBox() : m_Box(g_GetGizmoDefaultBox())
{
    Invalidate();
    Create();
}

eCGizmoTranslateAndScaleBox::~eCGizmoTranslateAndScaleBox() = default;

// Resets the shape but does not touch the handle list here. Create fills that.
void eCGizmoTranslateAndScaleBox::Invalidate()
{
    m_Box = g_GetGizmoDefaultBox();
    eCGizmoTranslateAndScale::Invalidate();
}

void eCGizmoTranslateAndScaleBox::Destroy()
{
    Invalidate();
    eCGizmoTranslateAndScale::Destroy();
}

TSBool eCGizmoTranslateAndScaleBox::Create()
{
    eCGizmoTranslateAndScale::Create();
    eSGizmoPrimitives & Prims = g_GetGizmoPrimitives();
    // The order gives each face its handle index, 10 for top up to 15 for right, and must match
    // the tables in OnMove. The base handles have to be in the list first. The array stores
    // addresses of shared primitives and does not own them.
    m_arrHandles.Add(&Prims.m_BoxTopArea);
    m_arrHandles.Add(&Prims.m_BoxBottomArea);
    m_arrHandles.Add(&Prims.m_BoxFrontArea);
    m_arrHandles.Add(&Prims.m_BoxBackArea);
    m_arrHandles.Add(&Prims.m_BoxLeftArea);
    m_arrHandles.Add(&Prims.m_BoxRightArea);
    return TSTrue;
}

void eCGizmoTranslateAndScaleBox::SetBox(bCBox const & a_Box, TSF32 a_fScaling)
{
    m_Box      = a_Box;
    m_fScaling = a_fScaling;
    // The cast holds because only shape handles are added from ms_iHandleCount on. m_vecScale,
    // which OnMove changes, is not set here.
    for (TSI32 i = eCGizmoTranslateAndScale::ms_iHandleCount; i < m_arrHandles.GetCount(); ++i)
        static_cast<eCIteratorPrimitiveShape *>(m_arrHandles[i])->UpdateFromShape(a_Box, a_fScaling);
}

// Both ranges are tested before the results are joined, so a hit on a move or scale handle does
// not keep the face handles from being tried. The base handles use the full gizmo matrix, the
// faces the unit frame.
TSBool eCGizmoTranslateAndScaleBox::Pick(bCMatrix const & a_matGizmo, eSRayIntersectionDesc & a_Desc,
                                         eSGizmoPickInfo * a_pInfo)
{
    SShapePickCollision Shared;
    TSBool const        bHandles =
        PickHandles(a_matGizmo, 0, eCGizmoTranslateAndScale::ms_iHandleCount, a_Desc, a_pInfo, &Shared.m_pCollision);
    TSBool const bShape = PickHandles(UnitFrame(a_matGizmo), eCGizmoTranslateAndScale::ms_iHandleCount,
                                      m_arrHandles.GetCount(), a_Desc, a_pInfo, &Shared.m_pCollision);
    return bHandles || bShape;
}

void eCGizmoTranslateAndScaleBox::RenderAlpha(bCMatrix const & a_matGizmo)
{
    // The compare function Always draws the handles over the scene, even where geometry would hide
    // them. An invalid box loses only its face handles.
    RenderHandles(a_matGizmo, 0, eCGizmoTranslateAndScale::ms_iHandleCount, eCGfxShared::eECmpFunc_Always, true, 0xFF);
    if (m_Box.IsValid())
        RenderHandles(UnitFrame(a_matGizmo), eCGizmoTranslateAndScale::ms_iHandleCount, m_arrHandles.GetCount(),
                      eCGfxShared::eECmpFunc_Always, true, 0xFF);
}

// A width of 4 gives an axis length of 2, and the cube then spans -2 to 2.
void eCGizmoTranslateAndScaleBox::RenderShape(bCMatrix const & a_matGizmo, TSU32 a_u32Colour)
{
    // Half the size vector on each axis: the cube reaches from -1 to 1, so
    // the picture shows the box's own size around the gizmo's origin.
    g_RenderGizmoShape(g_GetGizmoPrimitives().m_BoxSolid,
                       g_GetGizmoShapeFrame(a_matGizmo, m_Box.GetMagnitude() * 0.5f, bCVector(0.0f)), a_u32Colour);
}

TSBool eCGizmoTranslateAndScaleBox::OnMove(bCMatrix const & a_matGizmo, eSGizmoPickInfo const * a_pInfo,
                                           eCCameraBase * a_pCamera, bCPoint const & a_Delta, TSF32 a_fFactor)
{
    TSI32 const        iHandle = GetHandleIndex(a_pInfo);
    eSGizmoEntityFacts Facts;
    TSBool const       bEntity = GetEntity(a_pInfo, Facts);
    // Handle 0 scales from the mouse delta alone and needs no drag frame. This is the one path
    // whose result is not fixed to false.
    if (iHandle == 0)
        return ScaleContinuous(bEntity, Facts, a_Delta, a_fFactor, TSFalse);
    SDragFrame Frame;
    GetDragFrame(a_matGizmo, a_pCamera, a_Delta, a_fFactor, Frame);
    bCVector vecDelta = GetMoveDelta(iHandle, Frame);
    // Handles outside the six faces only move the entity and leave m_vecScale as it is. The
    // literals 10 and 15 rely on the base class having ten handles, so they must change along with
    // ms_iHandleCount.
    if (iHandle < 10 || iHandle > 15)
    {
        AddTranslation(vecDelta, bEntity, Facts, TSTrue);
        return TSFalse;
    }
    // Faces 10 top (Y+), 11 bottom (Y-), 12 front (Z+), 13 back (Z-),
    // 14 left (X-), 15 right (X+).
    static constexpr TSI32 s_arrAxis[6]     = {1, 1, 2, 2, 0, 0};
    static constexpr bool  s_arrPositive[6] = {true, false, true, false, false, true};
    TSI32 const            iFace            = iHandle - 10;
    TSI32 const            iAxis            = s_arrAxis[iFace];
    bCVector const &       vecAxis          = Frame.m_arrAxes[iAxis];
    // The mouse movement projected on the axis as seen on screen, times the axis length. It is
    // positive when dragging towards the positive end of the axis, whichever face is held.
    TSF32 const            fDrag = Frame.m_arrScreen[iAxis].GetDotProduct(Frame.m_vecMouse) * vecAxis.GetMagnitude();
    bCVector               vecS  = m_vecScale;
    TSF32 const            fSizes[3] = {m_Box.GetWidth(), m_Box.GetHeight(), m_Box.GetDepth()};
    if (s_arrPositive[iFace])
    {
        // The centre moves by half the growth so that the opposite face stays put. With size 4 and
        // a drag of 1 on the right face, the size becomes 5 and the centre moves by 0.5, leaving
        // the left face at -2.5 + 0.5 = -2.
        vecS[iAxis] += fDrag;
        vecDelta += vecAxis.GetNormalized() * ((vecS[iAxis] - fSizes[iAxis]) / 2.0f);
    }
    else
    {
        // On a negative face an outward drag is negative, so subtracting it makes the box grow: a
        // drag of -1 turns 4 into 5 and moves the centre by -0.5.
        vecS[iAxis] -= fDrag;
        vecDelta -= vecAxis.GetNormalized() * ((vecS[iAxis] - fSizes[iAxis]) / 2.0f);
    }
    // Checked before anything is stored, so a NaN or infinite drag leaves both size and position
    // unchanged.
    if (!IsFiniteShapeVector(vecS) || !IsFiniteShapeVector(vecDelta))
        return TSFalse;
    m_vecScale = vecS;
    AddTranslation(vecDelta, bEntity, Facts, TSFalse);
    return TSFalse;
}

// ---------------------------------------------------------------------------
// eCGizmoTranslateAndScaleSphere

eCGizmoTranslateAndScaleSphere::eCIteratorPrimitiveSphere::eCIteratorPrimitiveSphere()
{
    // The mesh has radius 1, so the axis lengths of the frame it is drawn with are the drawn
    // radius.
    g_BuildGizmoSphere(GetTriangleList(), GetIndexList());
}

eCGizmoTranslateAndScaleSphere::eCGizmoTranslateAndScaleSphere() : m_Sphere(g_GetGizmoDefaultSphere())
{
    Invalidate();
    Create();
}

eCGizmoTranslateAndScaleSphere::~eCGizmoTranslateAndScaleSphere() = default;

void eCGizmoTranslateAndScaleSphere::Invalidate()
{
    m_Sphere = g_GetGizmoDefaultSphere();
    eCGizmoTranslateAndScale::Invalidate();
}

void eCGizmoTranslateAndScaleSphere::Destroy()
{
    Invalidate();
    eCGizmoTranslateAndScale::Destroy();
}

TSBool eCGizmoTranslateAndScaleSphere::Create()
{
    eCGizmoTranslateAndScale::Create();
    eSGizmoPrimitives & Prims = g_GetGizmoPrimitives();
    // The order fixes the indices 10 to 15 that OnMove's tables are built on, as for the box.
    m_arrHandles.Add(&Prims.m_SphereTopArea);
    m_arrHandles.Add(&Prims.m_SphereBottomArea);
    m_arrHandles.Add(&Prims.m_SphereFrontArea);
    m_arrHandles.Add(&Prims.m_SphereBackArea);
    m_arrHandles.Add(&Prims.m_SphereLeftArea);
    m_arrHandles.Add(&Prims.m_SphereRightArea);
    return TSTrue;
}

void eCGizmoTranslateAndScaleSphere::SetSphere(bCSphere const & a_Sphere, TSF32 a_fScaling)
{
    m_Sphere   = a_Sphere;
    m_fScaling = a_fScaling;
    // Starts behind the base handles, which are not shape handles and must not be cast to one.
    for (TSI32 i = eCGizmoTranslateAndScale::ms_iHandleCount; i < m_arrHandles.GetCount(); ++i)
        static_cast<eCIteratorPrimitiveShape *>(m_arrHandles[i])->UpdateFromShape(a_Sphere, a_fScaling);
}

TSBool eCGizmoTranslateAndScaleSphere::Pick(bCMatrix const & a_matGizmo, eSRayIntersectionDesc & a_Desc,
                                            eSGizmoPickInfo * a_pInfo)
{
    SShapePickCollision Shared;
    TSBool const        bHandles =
        PickHandles(a_matGizmo, 0, eCGizmoTranslateAndScale::ms_iHandleCount, a_Desc, a_pInfo, &Shared.m_pCollision);
    // Evaluated even after a hit in the first range, with the same collision pointer.
    TSBool const bShape = PickHandles(UnitFrame(a_matGizmo), eCGizmoTranslateAndScale::ms_iHandleCount,
                                      m_arrHandles.GetCount(), a_Desc, a_pInfo, &Shared.m_pCollision);
    return bHandles || bShape;
}

void eCGizmoTranslateAndScaleSphere::RenderAlpha(bCMatrix const & a_matGizmo)
{
    RenderHandles(a_matGizmo, 0, eCGizmoTranslateAndScale::ms_iHandleCount, eCGfxShared::eECmpFunc_Always, true, 0xFF);
    if (m_Sphere.IsValid())
        RenderHandles(UnitFrame(a_matGizmo), eCGizmoTranslateAndScale::ms_iHandleCount, m_arrHandles.GetCount(),
                      eCGfxShared::eECmpFunc_Always, true, 0xFF);
}

void eCGizmoTranslateAndScaleSphere::RenderShape(bCMatrix const & a_matGizmo, TSU32 a_u32Colour)
{
    // Drawn at half the radius (a debug picture only).
    TSF32 const fHalf = m_Sphere.GetRadius() * 0.5f;
    // Unlike the box, the sphere's own position is added to the gizmo's translation, without being
    // turned by the gizmo.
    g_RenderGizmoShape(g_GetGizmoPrimitives().m_SphereSolid,
                       g_GetGizmoShapeFrame(a_matGizmo, bCVector(fHalf, fHalf, fHalf), m_Sphere.GetPosition()),
                       a_u32Colour);
}

TSBool eCGizmoTranslateAndScaleSphere::OnMove(bCMatrix const & a_matGizmo, eSGizmoPickInfo const * a_pInfo,
                                              eCCameraBase * a_pCamera, bCPoint const & a_Delta, TSF32 a_fFactor)
{
    TSI32 const        iHandle = GetHandleIndex(a_pInfo);
    eSGizmoEntityFacts Facts;
    TSBool const       bEntity = GetEntity(a_pInfo, Facts);
    if (iHandle == 0)
        return ScaleContinuous(bEntity, Facts, a_Delta, a_fFactor, TSFalse);
    SDragFrame Frame;
    GetDragFrame(a_matGizmo, a_pCamera, a_Delta, a_fFactor, Frame);
    bCVector vecDelta = GetMoveDelta(iHandle, Frame);
    // As for the box, other handles only translate. A face drag changes the radius and leaves the
    // centre in place, so vecDelta is used in this branch only.
    if (iHandle < 10 || iHandle > 15)
    {
        AddTranslation(vecDelta, bEntity, Facts, TSTrue);
        return TSFalse;
    }
    // 10: +Y, 11: -Y, 12: +Z, 13: -Z, 14: -X, 15: +X.
    static constexpr TSI32 s_arrAxis[6] = {1, 1, 2, 2, 0, 0};
    // The sign makes an outward drag positive on each face: a projection of -2 on handle 11
    // becomes +2.
    static constexpr TSF32 s_arrSign[6] = {1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f};
    TSI32 const            iFace        = iHandle - 10;
    TSI32 const            iAxis        = s_arrAxis[iFace];
    bCVector const &       vecAxis      = Frame.m_arrAxes[iAxis];
    bCVector const vecDrag = vecAxis * (Frame.m_arrScreen[iAxis].GetDotProduct(Frame.m_vecMouse) * s_arrSign[iFace]);
    TSF32 const    fAlong  = vecDrag.GetDotProduct(vecAxis);
    // The magnitude alone has no direction, so the sign is taken from the drag's projection on the
    // axis. From radius 3 on an axis of length 1, a signed drag of 2 gives 5 and one of -2 gives
    // 1.
    TSF32 const    fSign   = fAlong > 0.0f ? 1.0f : (fAlong < 0.0f ? -1.0f : 0.0f);
    TSF32          fRadius = m_vecScale.GetX() + vecDrag.GetMagnitude() * fSign;
    // This has to come before the lower limit: NaN compares false with 0.1 and would otherwise be
    // stored.
    if (!std::isfinite(fRadius))
        return TSFalse;
    // Dragging inwards past the centre stops at 0.1, so the radius stays positive: 3 with a drag
    // of -4 would be -1 and becomes 0.1.
    if (fRadius <= 0.1f)
        fRadius = 0.1f;
    // The three components are kept equal, since the next drag reads the radius back from X alone.
    m_vecScale = bCVector(fRadius, fRadius, fRadius);
    return TSFalse;
}
