// The mixer's debug shapes: lines and boxes drawn as line lists, spheres,
// tori and cylinders built as stock meshes of the device and drawn through a
// temporary visual. Without a device every shape answers 0; an invalid box
// or sphere answers 1 without drawing.
//
// The stock meshes take their divisions from the shape's size; they are
// clamped to ms_u32MaxShapeDivisions each, and a mesh of more than
// ms_u32MaxShapeVertices vertices (beyond 16-bit indices) is refused, so that
// no size makes a runaway mesh.

#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_sphere.h"
#include "engine/components/gfx/ts_gfxdrawrecords.h"
#include "engine/components/gfx/ts_gfxmixer.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "engine/components/gfx/ts_gfxvisual.h"

namespace
{
    typedef eCGfxShared G;

    constexpr TSU32 g_u32BoxEdgeVertices = 24;

    // round(max(minimum, value)) clamped to the most divisions a shape is
    // built with; a NaN gives the minimum.
    TSU32 Divisions(TSF32 a_fValue, TSF32 a_fMinimum)
    {
        TSF32 const fMaximum = static_cast<TSF32>(eCGfxMixerAdmin::ms_u32MaxShapeDivisions);
        if (!(a_fValue >= a_fMinimum))
            a_fValue = a_fMinimum;
        if (a_fValue > fMaximum)
            a_fValue = fMaximum;
        return static_cast<TSU32>(std::lround(a_fValue));
    }

    void ReportShape(char const * a_pcHint)
    {
        char acText[192];
        std::snprintf(acText, sizeof(acText),
                      "The method eCGfxMixerAdmin::DrawMeshShape detected an improper usage! \nHint:%s ", a_pcHint);
        g_OutputDebugString(acText);
    }

    // Releases the mixer's reference of a data object when it ends.
    template <typename T> struct SReleased
    {
        explicit SReleased(T * a_pObject) : m_pObject(a_pObject) {}
        ~SReleased() { m_pObject->ReleaseReference(); }
        SReleased(SReleased const &)             = delete;
        SReleased & operator=(SReleased const &) = delete;
        T *         m_pObject;
    };
} // namespace

// Which stock mesh a shape is and the record it is built from.
struct eCGfxMixerAdmin::eSShape
{
    enum eEKind
    {
        eEKind_Sphere,
        eEKind_Torus,
        eEKind_Cylinder
    };
    eEKind               m_enuKind;
    G::eSGfxSphereData   m_Sphere;
    G::eSGfxTorusData    m_Torus;
    G::eSGfxCylinderData m_Cylinder;
};

bEResult eCGfxMixerAdmin::DrawLine(bCVector const & a_vecFrom, bCVector const & a_vecTo, TSU32 a_u32Colour,
                                   bool a_bDepthTest, bool a_bDepthWrite)
{
    bTValArray<bCVector> arrVertices;
    arrVertices.Add(a_vecFrom);
    arrVertices.Add(a_vecTo);
    return DrawLineList(arrVertices, a_u32Colour, a_bDepthTest, a_bDepthWrite);
}

bEResult eCGfxMixerAdmin::DrawBox(bCBox const & a_Box, TSU32 a_u32Colour, bCMatrix const & a_matTransform,
                                  bool a_bDepthTest, bool a_bDepthWrite, bool)
{
    if (!m_pAPIDevice)
        return bEResult_False;
    if (!a_Box.IsValid())
        return bEResult_Ok;
    m_pAPIDevice->SetWorldMatrix(&bCMatrix::GetIdentity());
    bCBox Box(a_Box);
    Box.Transform(a_matTransform);
    bCVector const & Min = Box.GetMin();
    bCVector const & Max = Box.GetMax();
    // The corners of a face of the given height, in order around it.
    auto const Corner = [&](TSU32 a_u32Index, TSF32 a_fY)
    {
        TSF32 const fX = (a_u32Index == 1 || a_u32Index == 2) ? Max.GetX() : Min.GetX();
        TSF32 const fZ = (a_u32Index >= 2) ? Max.GetZ() : Min.GetZ();
        return bCVector(fX, a_fY, fZ);
    };
    bTValArray<bCVector> arrVertices;
    arrVertices.Reserve(g_u32BoxEdgeVertices);
    for (TSF32 const fY : {Min.GetY(), Max.GetY()})
        for (TSU32 i = 0; i < 4; ++i)
        {
            arrVertices.Add(Corner(i, fY));
            arrVertices.Add(Corner((i + 1) % 4, fY));
        }
    for (TSU32 i = 0; i < 4; ++i)
    {
        arrVertices.Add(Corner(i, Min.GetY()));
        arrVertices.Add(Corner(i, Max.GetY()));
    }
    return DrawLineList(arrVertices, a_u32Colour, a_bDepthTest, a_bDepthWrite);
}

bEResult eCGfxMixerAdmin::DrawMeshShape(eSShape const & a_Shape, eCGfxVertexData & a_Vertices,
                                        eCGfxIndexData & a_Indices, TSU32 a_u32Colour, bool a_bDepthTest,
                                        bool a_bDepthWrite, bool a_bSolid)
{
    eCAPIDevice & Device = *m_pAPIDevice;
    // The stock mesh of the device, handed to the two data as the assistant
    // does: the vertex buffer first, the index buffer once that took.
    eCAPIVertexData * pVertexBuffer = nullptr;
    eCAPIIndexData *  pIndexBuffer  = nullptr;
    bEResult          enuBuilt      = bEResult_False;
    a_Vertices.Create();
    a_Indices.Create();
    switch (a_Shape.m_enuKind)
    {
    case eSShape::eEKind_Sphere:
        enuBuilt = Device.CreateSphere(a_Shape.m_Sphere, &pVertexBuffer, &pIndexBuffer);
        break;
    case eSShape::eEKind_Torus:
        enuBuilt = Device.CreateTorus(a_Shape.m_Torus, &pVertexBuffer, &pIndexBuffer);
        break;
    case eSShape::eEKind_Cylinder:
        enuBuilt = Device.CreateCylinder(a_Shape.m_Cylinder, &pVertexBuffer, &pIndexBuffer);
        break;
    }
    if (enuBuilt != bEResult_Ok || !pVertexBuffer || !pIndexBuffer)
    {
        if (pVertexBuffer)
            pVertexBuffer->Release();
        if (pIndexBuffer)
            pIndexBuffer->Release();
        return bEResult_False;
    }
    if (a_Vertices.SetVertexData(pVertexBuffer) != bEResult_Ok)
    {
        pIndexBuffer->Release();
        return bEResult_False;
    }
    if (a_Indices.SetIndexData(pIndexBuffer) != bEResult_Ok)
        return bEResult_False;

    G::eSGfxVertexBufDesc VertexDesc;
    G::eSGfxIndexBufDesc  IndexDesc;
    a_Vertices.GetBufferDescription(VertexDesc);
    a_Indices.GetBufferDescription(IndexDesc);
    TSU32 u32VertexSize = 0;
    Device.GetFVFSize(VertexDesc.m_u32FVF, &u32VertexSize);
    if (u32VertexSize == 0)
        return bEResult_False;
    G::eSGfxDrawCallDesc DrawCall;
    DrawCall.m_u32DrawKind       = 1;
    DrawCall.m_enuPrimitiveType  = G::eEPrimitiveType_TriangleList;
    DrawCall.m_u32PrimitiveCount = IndexDesc.m_u32Size / (IndexDesc.m_u32Format == 101 ? 6 : 12);
    DrawCall.m_u32VertexCount    = VertexDesc.m_u32Size / u32VertexSize;
    if (DrawCall.m_u32VertexCount > ms_u32MaxShapeVertices)
    {
        ReportShape("the mesh has more than 65535 vertices !!!");
        return bEResult_False;
    }

    eCGfxVisual * pVisual = new eCGfxVisual;
    pVisual->Create();
    pVisual->SetCullingMode(G::eECullingMode_None);
    pVisual->SetDrawCallDescription(DrawCall);
    pVisual->AttachIndexData(&a_Indices);
    pVisual->AttachVertexData(0, &a_Vertices);
    pVisual->EnableFVF(VertexDesc.m_u32FVF);
    pVisual->SetRenderMode(a_bSolid ? G::eERenderMode_Solid : G::eERenderMode_Wireframe);
    pVisual->SetDepthWrite(a_bDepthWrite ? G::eEWrite_On : G::eEWrite_Off);
    pVisual->SetDepthTesting(a_bDepthTest ? G::eECmpFunc_LessEqual : G::eECmpFunc_Always);

    Device.SetColorFactor(a_u32Colour);
    Device.SetColorCalc(0, G::eETexOperation_Modulate, G::eETexArgument_TFactor, G::eETexArgument_Current);
    Device.SetColorCalc(1, G::eETexOperation_Disable, G::eETexArgument_Current, G::eETexArgument_Texture);
    if (a_Shape.m_enuKind == eSShape::eEKind_Cylinder)
    {
        if (a_u32Colour < 0xff000000u)
        {
            Device.SetAlphaBlending(true);
            Device.SetBlending(G::eEBlending_SrcAlpha, G::eEBlending_InvSrcAlpha);
            Device.SetAlphaCalc(0, G::eETexOperation_Modulate, G::eETexArgument_TFactor, G::eETexArgument_Current);
        }
        eCAPIDevice::eSAPIMaterial Material;
        Material.m_Diffuse = bCFloatAlphaColor(1.0f, 1.0f, 1.0f, 1.0f);
        Device.SetMaterial(&Material);
        Device.SetPixelProgram(0);
    }
    bEResult const enuResult = pVisual->Execute();
    pVisual->ReleaseReference();
    return enuResult;
}

bEResult eCGfxMixerAdmin::DrawSphere(bCSphere const & a_Sphere, TSU32 a_u32Colour, bCMatrix const & a_matTransform,
                                     bool a_bDepthTest, bool a_bDepthWrite, bool a_bSolid)
{
    if (!m_pAPIDevice)
        return bEResult_False;
    if (!a_Sphere.IsValid())
        return bEResult_Ok;
    bCMatrix matWorld(a_matTransform);
    matWorld.AccessTranslation() += a_Sphere.GetPosition();
    m_pAPIDevice->SetWorldMatrix(&matWorld);

    eSShape Shape;
    Shape.m_enuKind            = eSShape::eEKind_Sphere;
    TSF32 const fDivisions     = 2.0f * a_Sphere.GetRadius() / 5.0f;
    Shape.m_Sphere.m_fRadius   = a_Sphere.GetRadius();
    Shape.m_Sphere.m_u32Slices = Divisions(fDivisions, 5.0f);
    Shape.m_Sphere.m_u32Stacks = Divisions(fDivisions, 1.0f);
    // The sphere's data are the scratch members while it is drawn.
    m_pScratchVertices       = new eCGfxVertexData;
    m_pScratchIndices        = new eCGfxIndexData;
    bEResult const enuResult = DrawMeshShape(Shape, *m_pScratchVertices, *m_pScratchIndices, a_u32Colour, a_bDepthTest,
                                             a_bDepthWrite, a_bSolid);
    m_pScratchIndices->ReleaseReference();
    m_pScratchVertices->ReleaseReference();
    m_pScratchIndices  = nullptr;
    m_pScratchVertices = nullptr;
    return enuResult;
}

bEResult eCGfxMixerAdmin::DrawTorus(bCVector const & a_vecCentre, TSF32 a_fInnerRadius, TSF32 a_fOuterRadius,
                                    bCVector const & a_vecNormal, TSU32 a_u32Colour, bCMatrix const & a_matTransform,
                                    bool a_bDepthTest, bool a_bDepthWrite, bool a_bSolid)
{
    if (!m_pAPIDevice)
        return bEResult_False;
    eSShape Shape;
    Shape.m_enuKind              = eSShape::eEKind_Torus;
    Shape.m_Torus.m_fInnerRadius = a_fInnerRadius;
    Shape.m_Torus.m_fOuterRadius = a_fOuterRadius;
    Shape.m_Torus.m_u32Sides     = Divisions(2.0f * a_fInnerRadius / 5.0f, 5.0f);
    Shape.m_Torus.m_u32Rings     = Divisions(2.0f * a_fOuterRadius / 5.0f, 5.0f);
    bCMatrix matWorld(a_matTransform);
    matWorld.LookAt(a_vecNormal);
    matWorld.AccessTranslation() += a_vecCentre;
    m_pAPIDevice->SetWorldMatrix(&matWorld);
    SReleased<eCGfxVertexData> Vertices(new eCGfxVertexData);
    SReleased<eCGfxIndexData>  Indices(new eCGfxIndexData);
    return DrawMeshShape(Shape, *Vertices.m_pObject, *Indices.m_pObject, a_u32Colour, a_bDepthTest, a_bDepthWrite,
                         a_bSolid);
}

bEResult eCGfxMixerAdmin::DrawCircle(bCVector const & a_vecCentre, TSF32 a_fRadius, bCVector const & a_vecNormal,
                                     TSU32 a_u32Colour, bCMatrix const & a_matTransform, bool a_bDepthTest,
                                     bool a_bDepthWrite, bool a_bSolid)
{
    return DrawTorus(a_vecCentre, 1.0f, a_fRadius, a_vecNormal, a_u32Colour, a_matTransform, a_bDepthTest,
                     a_bDepthWrite, a_bSolid);
}

bEResult eCGfxMixerAdmin::DrawCylinder(bCVector const & a_vecCentre, TSF32 a_fRadius1, TSF32 a_fRadius2,
                                       TSF32 a_fLength, bCVector const & a_vecDirection, TSU32 a_u32Colour,
                                       bCMatrix const & a_matTransform, bool a_bDepthTest, bool a_bDepthWrite,
                                       bool a_bSolid)
{
    if (!m_pAPIDevice)
        return bEResult_False;
    eSShape Shape;
    Shape.m_enuKind              = eSShape::eEKind_Cylinder;
    Shape.m_Cylinder.m_fRadius1  = a_fRadius1;
    Shape.m_Cylinder.m_fRadius2  = a_fRadius2;
    Shape.m_Cylinder.m_fLength   = a_fLength;
    Shape.m_Cylinder.m_u32Slices = Divisions(2.0f * a_fRadius2 / 5.0f, 5.0f);
    Shape.m_Cylinder.m_u32Stacks = Divisions(a_fLength / 5.0f, 1.0f);
    bCMatrix matPrevious;
    m_pAPIDevice->GetWorldMatrix(&matPrevious);
    bCMatrix matWorld(a_matTransform);
    matWorld.LookAt(-a_vecDirection);
    matWorld.AccessTranslation() += a_vecCentre;
    m_pAPIDevice->SetWorldMatrix(&matWorld);
    bEResult enuResult;
    {
        SReleased<eCGfxVertexData> Vertices(new eCGfxVertexData);
        SReleased<eCGfxIndexData>  Indices(new eCGfxIndexData);
        enuResult = DrawMeshShape(Shape, *Vertices.m_pObject, *Indices.m_pObject, a_u32Colour, a_bDepthTest,
                                  a_bDepthWrite, a_bSolid);
    }
    m_pAPIDevice->SetWorldMatrix(&matPrevious);
    return enuResult;
}

bEResult eCGfxMixerAdmin::DrawCone(bCVector const & a_vecCentre, TSF32 a_fRadius, TSF32 a_fLength,
                                   bCVector const & a_vecDirection, TSU32 a_u32Colour, bCMatrix const & a_matTransform,
                                   bool a_bDepthTest, bool a_bDepthWrite, bool a_bSolid)
{
    return DrawCylinder(a_vecCentre, 1.0f, a_fRadius, a_fLength, a_vecDirection, a_u32Colour, a_matTransform,
                        a_bDepthTest, a_bDepthWrite, a_bSolid);
}

bEResult eCGfxMixerAdmin::DrawRay(bCUnitedRay const &, TSU32, bCMatrix const &, bool, bool)
{
    if (!m_pAPIDevice)
        return bEResult_False;
    m_pAPIDevice->SetWorldMatrix(&bCMatrix::GetIdentity());
    return bEResult_Ok;
}
