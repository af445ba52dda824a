// The drawing of light streaks: the visual, the strips of both bands of
// every polygon in one vertex and one index buffer, and the draw through
// the material's light-streaks shader.

#include <cstddef>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/math/ts_random.h"
#include "engine/components/gfx/ts_gfxdrawrecords.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "engine/components/gfx/ts_gfxvisual.h"
#include "engine/components/illumination/ts_illuminated_ps.h"
#include "engine/components/particles/ts_lightstreaks_ps.h"
#include "engine/components/particles/ts_lightstreaksrendercontext.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderlightstreaks.h"
#include "engine/components/visibility/ts_frustumelementitem.h"

// Streak geometry is built on demand and kept: Render asks CreateBuffers, which asks CreateVisual,
// and each returns at once when its object already exists. The member pointers double as the
// "already built" marks, so a failed step sets its pointer back to null and a later call tries
// again. DestroyBuffers gives up the geometry but keeps the visual with its vertex declaration for
// the next build; DestroyVisual gives up the visual. The vertex buffer is filled through a cast to
// eSLightStreakVertex, so these asserts hold the struct to the offsets that the declaration in
// CreateVisual names.
static_assert(sizeof(eSLightStreakVertex) == eCLightStreaks_PS::ms_u32VertexStride, "the streak vertex");
static_assert(offsetof(eSLightStreakVertex, m_arrPosition) == 0, "position");
static_assert(offsetof(eSLightStreakVertex, m_u32Color) == 12, "colour");
static_assert(offsetof(eSLightStreakVertex, m_arrTexCoord) == 16, "texture coordinate 0");
static_assert(offsetof(eSLightStreakVertex, m_arrNormal) == 24, "texture coordinate 1");
static_assert(offsetof(eSLightStreakVertex, m_fPhase) == 40, "texture coordinate 2");

namespace
{
    // One count for all components; nothing in the drawing code resets it.
    TSI32 s_iStreakOversizeReports = 0;

    // Direct3D 9 declaration types and usages.
    enum : TSU8
    {
        StreakDcl_Float1 = 0,
        StreakDcl_Float2 = 1,
        StreakDcl_Float3 = 2,
        StreakDcl_Float4 = 3,
        StreakDcl_Colour = 4
    };
    enum : TSU8
    {
        StreakUse_Position = 0,
        StreakUse_TexCoord = 5,
        StreakUse_Colour   = 10
    };
    // The locked memory must only be stored to, never read back; CreateBuffers keeps its running
    // values in locals for this.
    constexpr TSU32 g_u32StreakUsage = 8; // write-only

    // Gives up one reference, so an object that others still hold lives on. The pointer is taken
    // by reference and cleared because the null tests elsewhere decide from it whether to build.
    template <typename T> void ReleaseStreakObject(T *& a_pObject)
    {
        if (a_pObject)
            a_pObject->ReleaseReference();
        a_pObject = nullptr;
    }

    // The position is stored as given, not moved by the length; the length only travels as the
    // fourth component beside the normal.
    void StoreStreakVertex(eSLightStreakVertex & a_Vertex, bCVector const & a_vecAt, TSU32 a_u32Color, TSF32 a_fU,
                           TSF32 a_fV, bCVector const & a_vecNormal, TSF32 a_fLength, TSF32 a_fPhase)
    {
        for (TSI32 i = 0; i < 3; ++i)
        {
            a_Vertex.m_arrPosition[i] = a_vecAt[i];
            a_Vertex.m_arrNormal[i]   = a_vecNormal[i];
        }
        a_Vertex.m_u32Color       = a_u32Color;
        a_Vertex.m_arrTexCoord[0] = a_fU;
        a_Vertex.m_arrTexCoord[1] = a_fV;
        a_Vertex.m_arrNormal[3]   = a_fLength;
        a_Vertex.m_fPhase         = a_fPhase;
    }
} // namespace

TSI32 eCLightStreaks_PS::GetOversizeReports()
{
    return s_iStreakOversizeReports;
}

// The caller receives the new context; the component keeps no pointer to it.
eCRenderContext * eCLightStreaks_PS::CreateRenderContext()
{
    eCLightStreaksRenderContext * pContext = new eCLightStreaksRenderContext;
    pContext->Create(GetGeometryEntity(), this);
    return pContext;
}

bool eCLightStreaks_PS::DestroyBuffers()
{
    // The visual may be missing, but when it exists it has to let go of the buffers before their
    // references are given up here.
    if (m_pVisual)
    {
        m_pVisual->AttachVertexData(0, nullptr);
        m_pVisual->AttachIndexData(nullptr);
    }
    ReleaseStreakObject(m_pVertexData);
    ReleaseStreakObject(m_pIndexData);
    return true;
}

// A caller that goes on using the component must drop the buffers too: CreateBuffers takes a
// non-null m_pVertexData as proof that the visual is ready, and Render then uses m_pVisual
// untested.
bool eCLightStreaks_PS::DestroyVisual()
{
    if (m_pVisual)
    {
        m_pVisual->AttachVertexData(0, nullptr);
        m_pVisual->AttachIndexData(nullptr);
        m_pVisual->AttachVertexDecl(nullptr);
    }
    ReleaseStreakObject(m_pVisual);
    return true;
}

bool eCLightStreaks_PS::CreateVisual()
{
    if (m_pVisual)
        return true;
    m_pVisual = new eCGfxVisual;
    if (m_pVisual->Create() != bEResult_Ok)
    {
        ReleaseStreakObject(m_pVisual);
        return false;
    }
    m_pVisual->SetCullingMode(eCGfxShared::eECullingMode_CW);
    // Each entry gives stream, byte offset, type, method, usage and usage index. The normal with
    // its length goes out as texture coordinate 1 and the phase as texture coordinate 2, so a
    // change to the vertex struct has to be made here as well.
    eCGfxShared::eSGfxDclElement const arrElements[] = {
        {0, 0, StreakDcl_Float3, 0, StreakUse_Position, 0},  {0, 12, StreakDcl_Colour, 0, StreakUse_Colour, 0},
        {0, 16, StreakDcl_Float2, 0, StreakUse_TexCoord, 0}, {0, 24, StreakDcl_Float4, 0, StreakUse_TexCoord, 1},
        {0, 40, StreakDcl_Float1, 0, StreakUse_TexCoord, 2}, g_EndDclElement};
    eCGfxVertexDecl * pDecl = new eCGfxVertexDecl;
    if (pDecl->Create(arrElements) != bEResult_Ok)
    {
        ReleaseStreakObject(pDecl);
        ReleaseStreakObject(m_pVisual);
        return false;
    }
    // The visual keeps its own reference on the declaration.
    m_pVisual->AttachVertexDecl(pDecl);
    ReleaseStreakObject(pDecl);
    eCGfxShared::eSGfxDrawCallDesc DrawCall;
    DrawCall.m_u32DrawKind       = 1;
    DrawCall.m_enuPrimitiveType  = eCGfxShared::eEPrimitiveType_TriangleStrip;
    // The counts stay zero until CreateBuffers has geometry to describe.
    DrawCall.m_u32PrimitiveCount = 0;
    DrawCall.m_u32MinVertexIndex = 0;
    DrawCall.m_u32VertexCount    = 0;
    DrawCall.m_u32StartIndex     = 0;
    DrawCall.m_iBaseVertexIndex  = 0;
    m_pVisual->SetDrawCallDescription(DrawCall);
    return true;
}

bool eCLightStreaks_PS::CreateBuffers()
{
    // Tested on the vertex data alone, which is why every failure below that point releases it
    // again.
    if (m_pVertexData)
        return true;
    // Polygons of fewer than two points make no band.
    TSU64 u64Points = 0;
    TSU32 u32Drawn  = 0;
    for (TSI32 i = 0; i < m_arrPolys.GetCount(); ++i)
        if (m_arrPolys[i].m_arrPoints.GetCount() >= 2)
        {
            u64Points += static_cast<TSU64>(m_arrPolys[i].m_arrPoints.GetCount());
            ++u32Drawn;
        }
    if (!u32Drawn)
        return false;
    // The sum is 64 bits wide, so the product cannot wrap before the test. Closing copies count as
    // points: 16,384 points in total give exactly 65,536 vertices and still pass, one more is
    // refused. A refusal leaves no mark, so each further call counts and traces again.
    if (4 * u64Points > ms_u32MaxBufferVertices)
    {
        ++s_iStreakOversizeReports;
        eCEntity const * pEntity = GetEntity();
        bCErrorAdmin::TraceF("eCLightStreaks_PS: %.0f streak vertices of [%s] pass the 16-bit indices; none drawn\n",
                             static_cast<double>(4 * u64Points), pEntity ? pEntity->GetName().GetText() : "");
        return false;
    }
    if (!CreateVisual())
        return false;
    TSU32 const u32Points   = static_cast<TSU32>(u64Points);
    TSU32 const u32Vertices = 4 * u32Points;
    // A polygon of m points takes 2m indices per band and 4 to join its bands, and 4 more join it
    // to the next polygon. A square outline has 5 points with its closing copy: 20 + 8 - 4 = 24
    // indices; two squares take 40 + 16 - 4 = 52.
    TSU32 const u32Indices  = 4 * u32Points + 8 * u32Drawn - 4;

    eCGfxShared::eSGfxVertexBufDesc VertexDesc;
    VertexDesc.m_u32Size   = u32Vertices * ms_u32VertexStride;
    VertexDesc.m_u32Usage  = g_u32StreakUsage;
    VertexDesc.m_u32FVF    = 0;
    VertexDesc.m_enuPool   = eCGfxShared::eEPoolType_Managed;
    VertexDesc.m_u32Stride = ms_u32VertexStride;
    m_pVertexData          = new eCGfxVertexData;
    if (m_pVertexData->Create(VertexDesc) != bEResult_Ok)
    {
        ReleaseStreakObject(m_pVertexData);
        return false;
    }
    eCGfxShared::eSGfxIndexBufDesc IndexDesc;
    IndexDesc.m_u32Size   = u32Indices * static_cast<TSU32>(sizeof(TSU16));
    IndexDesc.m_u32Usage  = g_u32StreakUsage;
    IndexDesc.m_u32Format = 101;
    IndexDesc.m_enuPool   = eCGfxShared::eEPoolType_Managed;
    m_pIndexData          = new eCGfxIndexData;
    TSU8 * pIndexBytes    = nullptr;
    TSU8 * pVertexBytes   = nullptr;
    // Evaluated left to right, so the lock is tried only on a buffer that was created.
    if (m_pIndexData->Create(IndexDesc) != bEResult_Ok ||
        m_pIndexData->LockBuffer(0, 0, 0, &pIndexBytes) != bEResult_Ok || !pIndexBytes)
    {
        ReleaseStreakObject(m_pIndexData);
        ReleaseStreakObject(m_pVertexData);
        return false;
    }
    if (m_pVertexData->LockBuffer(0, 0, 0, &pVertexBytes) != bEResult_Ok || !pVertexBytes)
    {
        // The index buffer is already locked at this point and is unlocked before it is released.
        m_pIndexData->UnlockBuffer();
        ReleaseStreakObject(m_pIndexData);
        ReleaseStreakObject(m_pVertexData);
        return false;
    }
    TSU16 *               pIndices  = reinterpret_cast<TSU16 *>(pIndexBytes);
    eSLightStreakVertex * pVertices = reinterpret_cast<eSLightStreakVertex *>(pVertexBytes);
    TSU32                 v         = 0;
    TSU32                 uWritten  = 0;
    // Runs between bands, when v is the next vertex to be written. With v = 10 it adds 9, 10, 10,
    // 11 and the next band goes on with 10, 11, 12: every triangle before (10, 11, 12) repeats an
    // index and has no area. Four is an even number, so each band starts at an even place in the
    // strip and the winding, which culling depends on, does not flip.
    auto                  Bridge    = [&]()
    {
        pIndices[uWritten++] = static_cast<TSU16>(v - 1);
        pIndices[uWritten++] = static_cast<TSU16>(v);
        pIndices[uWritten++] = static_cast<TSU16>(v);
        pIndices[uWritten++] = static_cast<TSU16>(v + 1);
    };
    bCMersenneTwister & Random = bCMersenneTwister::GetInstance();
    for (TSI32 k = 0; k < m_arrPolys.GetCount(); ++k)
    {
        eSLightStreakPoly const &    Poly      = m_arrPolys[k];
        bTValArray<bCVector> const & arrPoints = Poly.m_arrPoints;
        TSI32 const                  m         = arrPoints.GetCount();
        // Has to skip the same polygons as the counting loop above, because the buffer sizes come
        // from that count.
        if (m < 2)
            continue;
        if (uWritten)
            Bridge();
        // Drawn from the shared generator once per built polygon, length first, so both bands have
        // the same phase and a rebuild gives new values.
        TSF32 const fLength = Random.Rand(m_fMinLenght, m_fMaxLenght);
        TSF32 const fPhase  = Random.Rand(0.0f, 3.14159265358979f);
        TSF32       fU      = 0.0f;
        // Adds one outline vertex and its partner on the far ring, scaled about the centre: a
        // point 10 units away lands at 11 with scale 1.1 and at 5 with 0.5. Both share one u,
        // which flips for the next pair and is not reset between the two bands.
        auto        Band    = [&](TSI32 a_iPoint, TSF32 a_fScale, TSF32 a_fLength)
        {
            bCVector const & vecAt = arrPoints[a_iPoint];
            StoreStreakVertex(pVertices[v], vecAt, 0xFFFFFFFFu, fU, 0.0f, Poly.m_vecNormal, 0.0f, fPhase);
            pIndices[uWritten++] = static_cast<TSU16>(v);
            StoreStreakVertex(pVertices[v + 1], Poly.m_vecCenter + (vecAt - Poly.m_vecCenter) * a_fScale, 0x00FFFFFFu,
                              fU, 1.0f, Poly.m_vecNormal, a_fLength, fPhase);
            pIndices[uWritten++] = static_cast<TSU16>(v + 1);
            v += 2;
            fU = 1.0f - fU;
        };
        for (TSI32 j = 0; j < m; ++j)
            Band(j, m_fOuterConeScale, fLength);
        Bridge();
        // Walking backwards starts the inner band at the point where the outer one ended. With one
        // ring outside and the other inside the outline, the reversal also makes both bands wind
        // the same way. A length of 150 becomes 120 here at the default scale of 0.8.
        for (TSI32 j = m - 1; j >= 0; --j)
            Band(j, m_fInnerConeScale, fLength * m_fInnerLenghtScale);
    }
    m_pIndexData->UnlockBuffer();
    m_pVertexData->UnlockBuffer();
    m_pVisual->AttachVertexData(0, m_pVertexData);
    m_pVisual->AttachIndexData(m_pIndexData);
    m_pVisual->SetStreamStride(0, ms_u32VertexStride);
    eCGfxShared::eSGfxDrawCallDesc & DrawCall = m_pVisual->AccessDrawCallDescription();
    // A strip of n indices holds n - 2 triangles, the degenerate ones included: 22 for the single
    // square.
    DrawCall.m_u32PrimitiveCount              = u32Indices - 2;
    DrawCall.m_u32VertexCount                 = u32Vertices;
    DrawCall.m_u32MinVertexIndex              = 0;
    DrawCall.m_u32StartIndex                  = 0;
    DrawCall.m_iBaseVertexIndex               = 0;
    return true;
}

void eCLightStreaks_PS::Render(TSF32 a_fAlpha)
{
    if (!m_pMaterial)
        return;
    eCGeometryEntity *       pEntity      = GetGeometryEntity();
    eCIlluminated_PS * const pIlluminated = pEntity ? pEntity->GetFrustumElementItem().GetIlluminationPS() : nullptr;
    // Buffers are built on the first call that finds a material and an illumination component,
    // before the kind of shader is known.
    if (!pIlluminated || !CreateBuffers())
        return;
    m_pMaterial->RequestData(eEResourceLoadMode_Lazy);
    eCShaderBase * pBase = m_pMaterial->GetShader();
    if (!pBase || !pBase->IsKindOf(&eCShaderLightStreaks::GetThisType()))
        return;
    pBase->SetGlobalAlpha(a_fAlpha, 0);
    pBase->SetWorldMatrix(pEntity->GetWorldMatrix(), 0);
    TSI32 const iPasses = pBase->GetPasses(0, &pIlluminated->GetShaderMaterialIllumination(), 0, false, 0);
    // A pass that ExecutePass turns down is left out and the remaining ones are still tried.
    for (TSI32 i = 0; i < iPasses; ++i)
        if (pBase->ExecutePass(i))
            m_pVisual->Execute();
}
