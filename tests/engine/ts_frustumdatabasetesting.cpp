/*
 * Turns what the frustum database calls during a test into one ordered list of strings. A
 * gCRenderProbe_PS makes a recording context for its entity; asked for operations, that context
 * adds some that carry itself, so render calls made through them are recorded under its name too.
 * eCRecordingRenderModules feeds the pass callbacks and three free functions into the same list
 * while it lives. The record hook and the installed modules are global, so what one test leaves
 * set is still there for the next.
 */
#include "ts_frustumdatabasetesting.h"

#include <cmath>

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/gfx/ts_gfxmixer.h"
#include "engine/components/scene/entity/ts_geometryentity.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCRenderProbe_PS, eCEntityPropertySet)

namespace
{
    eFRecordHook s_pfnRecordHook = nullptr;
} // namespace

void g_SetRecordHook(eFRecordHook a_pfnHook)
{
    s_pfnRecordHook = a_pfnHook;
}

void g_Record(std::string const & a_strCall)
{
    // The hook runs before the push, so whatever it appends stands ahead of this call. It must not
    // call g_Record itself: it is still set at that point and would be entered again without end.
    if (s_pfnRecordHook)
        s_pfnRecordHook();
    g_RecordedCalls().push_back(a_strCall);
}

// ---------------------------------------------------------------------------
// eCRecordingRenderContext
// ---------------------------------------------------------------------------

eCRecordingRenderContext::eCRecordingRenderContext(std::string a_strName, TSU16 a_u16PassMask)
    : m_strName(std::move(a_strName))
{
    SetPassMask(a_u16PassMask);
}

void eCRecordingRenderContext::Record(std::string const & a_strCall) const
{
    g_Record(m_strName + ":" + a_strCall);
}

void eCRecordingRenderContext::Render(eCRenderOp2 &, eCFrustumDatabase &)
{
    Record("Render");
    eCGfxMixerAdmin * const pMixer = eCGfxMixerAdmin::GetInstance();
    // Without a mixer instance the loop ends before its first turn: the call is still recorded,
    // but nothing is drawn.
    for (TSI32 i = 0; i < m_iDraws && pMixer; ++i)
    {
        bTValArray<bCVector> arrLine;
        arrLine.Add(bCVector(0.0f, 0.0f, 0.0f));
        arrLine.Add(bCVector(1.0f, 1.0f, 1.0f));
        pMixer->DrawLineList(arrLine, 0xFFFFFFFF, true, true);
    }
}

void eCRecordingRenderContext::RenderRadiosityPass(eCRenderOp2 &, TSI32 a_iPass, eCFrustumDatabase &)
{
    Record("RenderRadiosityPass " + std::to_string(a_iPass));
}

void eCRecordingRenderContext::RequestPrePasses(eCFrustumDatabase & a_Database)
{
    Record("RequestPrePasses");
    // The pre-pass operation takes the depth alone; m_u32Priority is not passed on, so its
    // priority is 0.
    a_Database.GetRenderPrePasses().Add(MakeOp(m_u32Depth));
}

eCRenderOp2 eCRecordingRenderContext::MakeOp(TSU32 a_u32Depth, TSU32 a_u32Priority, TSU32 a_u32Material)
{
    eSMaterialSortKey Key;
    Key.m_u32MaterialID     = a_u32Material;
    Key.m_bHasShader        = TSTrue;
    Key.m_u32RenderPriority = a_u32Priority;
    eCRenderOp2 Op;
    Op.Create(&Key, this, 0, a_u32Depth);
    return Op;
}

void eCRecordingRenderContext::RequestRenderOps(eCFrustumDatabase & a_Database, TSF32 a_fFade, TSU16 a_u16Mask)
{
    char acMask[16];
    std::snprintf(acMask, sizeof(acMask), "%03X", a_u16Mask);
    Record(std::string("Request ") + acMask);
    m_fLastFade          = a_fFade;
    // One operation serves every list. The tests below are independent, so mask 0x6 adds it to the
    // solid and the alpha list, while 0x202 adds it to the solid list once, as both bits share one
    // test.
    eCRenderOp2 const Op = MakeOp(m_u32Depth, m_u32Priority);
    if (a_u16Mask & (eERenderRequest_Solid | eERenderRequest_Radiosity))
        a_Database.GetRenderElementsSolid().Add(Op);
    if (a_u16Mask & eERenderRequest_Alpha)
        a_Database.GetRenderElementsAlpha().Add(Op);
    if (a_u16Mask & (eERenderRequest_ZPass | eERenderRequest_ShadowMap))
        a_Database.GetRenderElementsZPass().Add(Op);
    if (a_u16Mask & eERenderRequest_Refracted)
        a_Database.GetRenderElementsRefracted().Add(Op);
    if (a_u16Mask & eERenderRequest_Debug)
        a_Database.GetDebugOutputObjects().Add(Op);
}

// ---------------------------------------------------------------------------
// gCRenderProbe_PS
// ---------------------------------------------------------------------------

eCRenderContext * gCRenderProbe_PS::CreateRenderContext()
{
    // The pointer is kept for tests to look at; this class never deletes the context, and a second
    // call overwrites it with the new one.
    m_pContext = new eCRecordingRenderContext(m_strLabel, m_u16PassMask);
    m_pContext->Create(GetGeometryEntity(), this);
    return m_pContext;
}

// ---------------------------------------------------------------------------
// The camera
// ---------------------------------------------------------------------------

eCCameraBase * g_MakeTestCamera(bCVector const & a_vecPosition, TSF32 a_fFieldOfView, TSF32 a_fNear, TSF32 a_fFar)
{
    eCCameraBase * const pCamera = static_cast<eCCameraBase *>(eCCameraBase::CreateObject());
    pCamera->SetPosition(a_vecPosition);
    pCamera->SetClipDepth(bCVector2(a_fNear, a_fFar));
    bCMatrix matView;
    matView.SetIdentity();
    // With row vectors the translation sits in row 3. Seen from a camera at z = 300, a point at z
    // = 500 gets view z 200.
    matView.AccessElement(3, 0) = -a_vecPosition.GetX();
    matView.AccessElement(3, 1) = -a_vecPosition.GetY();
    matView.AccessElement(3, 2) = -a_vecPosition.GetZ();
    pCamera->SetViewMatrix(matView);
    // Row vectors: w = view z; depth runs 0 at the near plane to 1 at the
    // far plane.
    TSF32 const fCot = std::cos(a_fFieldOfView * 0.5f) / std::sin(a_fFieldOfView * 0.5f);
    bCMatrix    matProjection;
    matProjection.SetIdentity();
    matProjection.AccessElement(0, 0) = fCot;
    matProjection.AccessElement(1, 1) = fCot;
    // With near 10 and far 5000, a point at z = 10 gets 50000 / 4990 - 50000 / 4990 = 0, and one
    // at z = 5000 gets 5000, which is 1 after the division by w.
    matProjection.AccessElement(2, 2) = a_fFar / (a_fFar - a_fNear);
    matProjection.AccessElement(3, 2) = -a_fNear * a_fFar / (a_fFar - a_fNear);
    matProjection.AccessElement(2, 3) = 1.0f;
    // SetIdentity left a 1 here; kept, it would make w the view z plus 1.
    matProjection.AccessElement(3, 3) = 0.0f;
    pCamera->SetProjectionMatrix(matProjection);
    pCamera->SetClipProjection(bCVector2(fCot, -fCot));
    return pCamera;
}

// ---------------------------------------------------------------------------
// eCRecordingRenderModules
// ---------------------------------------------------------------------------

namespace
{
    void UpdateShadowMask()
    {
        g_Record("UpdateShadowMask");
    }
    void RenderDecals(eCFrustumDatabase &)
    {
        g_Record("RenderDecals");
    }
    void RenderBillboards()
    {
        g_Record("RenderBillboards");
    }
} // namespace

eCRecordingRenderModules::eCRecordingRenderModules()
{
    eSFrustumRenderModules Modules;
    Modules.m_pShaderPasses       = this;
    Modules.m_pfnUpdateShadowMask = &UpdateShadowMask;
    Modules.m_pfnRenderDecals     = &RenderDecals;
    Modules.m_pfnRenderBillboards = &RenderBillboards;
    // The modules installed before are kept for the destructor to put back, so nested instances
    // have to end in the reverse order of their making.
    m_Previous                    = eCFrustumDatabase::SetRenderModules(Modules);
}

eCRecordingRenderModules::~eCRecordingRenderModules()
{
    eCFrustumDatabase::SetRenderModules(m_Previous);
}

std::string eCRecordingRenderModules::Name(void const * a_pObject) const
{
    // Null has to be tested first: the three known pointers start as null, and a null argument
    // would otherwise match m_pDepthImage and read "depth".
    if (!a_pObject)
        return "none";
    if (a_pObject == m_pDepthImage)
        return "depth";
    if (a_pObject == m_pRefractImage)
        return "refraction";
    if (a_pObject == m_pDepthMap)
        return "shadowmap";
    return "other";
}

void eCRecordingRenderModules::SetDepthmap(eCGfxImageData * a_pImage)
{
    g_Record("SetDepthmap " + Name(a_pImage));
}

TSBool eCRecordingRenderModules::BeginZPass(eCDepthMap * a_pDepthMap, TSBool a_bZWrite, TSBool a_bColourWrite)
{
    g_Record("BeginZPass " + Name(a_pDepthMap) + " " + std::to_string(a_bZWrite ? 1 : 0) + " " +
             std::to_string(a_bColourWrite ? 1 : 0));
    return TSTrue;
}

TSBool eCRecordingRenderModules::EndZPass()
{
    g_Record("EndZPass");
    return TSTrue;
}

TSBool eCRecordingRenderModules::BeginMaterial()
{
    g_Record("BeginMaterial");
    return TSTrue;
}

TSBool eCRecordingRenderModules::EndMaterial()
{
    g_Record("EndMaterial");
    return TSTrue;
}

void eCRecordingRenderModules::SetRefractmap(eCGfxImageData * a_pImage)
{
    g_Record("SetRefractmap " + Name(a_pImage));
}

TSBool eCRecordingRenderModules::BeginRadiosityPass(TSU32 a_u32DepthCompare)
{
    g_Record("BeginRadiosityPass " + std::to_string(a_u32DepthCompare));
    return TSTrue;
}

TSBool eCRecordingRenderModules::EndRadiosityPass()
{
    g_Record("EndRadiosityPass");
    return TSTrue;
}
