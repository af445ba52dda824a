/*
 * Keeps a target point in view space and, after the scene is rendered, draws the crosshair mesh
 * there through a private camera. SetTargetCandidate stores the point, GetCrossHairView and
 * GetCrossHairProjection turn it into the camera's matrices, and OnPostRender runs the scripts,
 * draws the submeshes and executes the previously active camera again. Activate has to come first,
 * since without a mesh and a camera OnPostRender returns at once.
 */
#include "game/focus/ts_focuscrosshairindicator2.h"

#include <cstdint>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfxcamera.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/resource/ts_submesh.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderbase.h"
#include "engine/core/ts_runtimestate.h"
#include "engine/core/ts_timer.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCFocusCrossHairIndicator2, gCFocusIndicator2)
{
    TS_PROPERTY_MEMBER(gCFocusCrossHairIndicator2, m_fBlendFadeStart, "BlendFadeStart", "Fading", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCFocusCrossHairIndicator2, m_OnCalcBlendFactor, "OnCalcBlendFactor", "Script", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCFocusCrossHairIndicator2, m_OnCalcFadeFactor, "OnCalcFadeFactor", "Script", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCFocusCrossHairIndicator2, m_OnCalcTransform, "OnCalcTransform", "Script", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCFocusCrossHairIndicator2, m_strMeshName, "MeshName", "Visual", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCFocusCrossHairIndicator2, m_fSizeScale, "SizeScale", "Visual", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCFocusCrossHairIndicator2, m_bFlipYZ, "FlipYZ", "Visual", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCFocusCrossHairIndicator2, m_bPeakModeEnabled, "PeakModeEnabled", "PeakMode", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCFocusCrossHairIndicator2, m_fPeakDelay, "PeakDelay", "PeakMode",
                       "The duration (in seconds) it takes for the peak value to fall from 1.0 to 0.0",
                       bEPropertyType_Default, 0);
}

gCFocusCrossHairIndicator2::gCFocusCrossHairIndicator2() = default;

gCFocusCrossHairIndicator2::~gCFocusCrossHairIndicator2()
{
    // Gives back the camera if the indicator is destroyed while active; after an earlier
    // Deactivate the pointer is null and nothing is released twice.
    Deactivate();
}

bEResult gCFocusCrossHairIndicator2::PostInitializeProperties()
{
    // These values repeat the member initialisers in the class, so a changed default has to be
    // changed in both places.
    m_fBlendFadeStart  = 1.0f;
    m_strMeshName      = "Crosshair._xmsh";
    m_fSizeScale       = 0.001f;
    m_bFlipYZ          = true;
    m_bPeakModeEnabled = false;
    m_fPeakDelay       = 0.25f;
    return gCFocusIndicator2::PostInitializeProperties();
}

void gCFocusCrossHairIndicator2::Activate()
{
    // The target and the peak follower start from zero, so no blend or position from an earlier
    // activation shows in the first frame.
    m_vecViewTarget = bCVector(0.0f);
    m_fPeakTarget   = 0.0f;
    m_fPeakValue    = 0.0f;
    m_pMesh         = eCResource2::GetMesh(m_strMeshName);
    if (m_pMesh && m_pMesh->GetResourceState() != eEResourceState_Failed)
        m_pMesh->RequestData(eEResourceLoadMode_Lazy);
    // A mode that names the crosshair twice activates it twice: the camera
    // held is given back first.
    if (m_pCamera)
        m_pCamera->ReleaseReference();
    m_pCamera = new eCGfxCamera;
    m_pCamera->Create();
    m_pCamera->SetViewMatrix(bCMatrix::GetIdentity());
    m_pCamera->SetProjectionMatrix(bCMatrix::GetIdentity());
}

void gCFocusCrossHairIndicator2::Deactivate()
{
    m_pMesh = nullptr;
    if (m_pCamera)
        m_pCamera->ReleaseReference();
    m_pCamera = nullptr;
}

void gCFocusCrossHairIndicator2::SetTargetCandidate(gSTargetCandidate const & a_Candidate)
{
    eCCameraBase const * pCamera = eCRuntimeState::sGetCurrentCamera();
    // The view matrix is applied when the candidate is set, not when it is drawn. With no current
    // camera the world position is stored unchanged, as an identity view would give.
    m_vecViewTarget = pCamera ? a_Candidate.Position.GetTransformed(pCamera->GetViewMatrix()) : a_Candidate.Position;
}

bCMatrix gCFocusCrossHairIndicator2::GetCrossHairView() const
{
    bCMatrix matView;
    matView.SetIdentity();
    matView.ModifyTranslation(m_vecViewTarget);
    // Exchanging elements (1, i) and (2, i) swaps where the mesh's Y and Z axes point and leaves
    // the translation alone. With the target at (5, 20, 100), the mesh point (0, 0, 10) lands at
    // (5, 30, 100) instead of (5, 20, 110).
    if (m_bFlipYZ)
        for (TSI32 i = 0; i < 4; ++i)
        {
            TSF32 const fY = matView.GetElement(1, i);
            matView.SetElement(1, i, matView.GetElement(2, i));
            matView.SetElement(2, i, fY);
        }
    return matView;
}

bCMatrix gCFocusCrossHairIndicator2::GetCrossHairProjection(TSF32 a_fAspect) const
{
    bCMatrix matProjection;
    // Nothing is divided by distance, so the target's offset is scaled just like the mesh. At
    // scale 0.001 on a 1920 x 1080 viewport, 100 units along X give 0.1 of the 960-pixel half
    // width, and 100 along Y give 0.178 of the 540-pixel half height: 96 pixels both ways.
    matProjection.SetToScaling(bCVector(m_fSizeScale, m_fSizeScale * a_fAspect, 0.0f));
    // The Z scale is 0, so this offset alone sets the depth: every point of the mesh gets 0.5,
    // however far away the target is.
    matProjection.AccessElement(3, 2) = 0.5f;
    return matProjection;
}

void gCFocusCrossHairIndicator2::OnPostRender()
{
    if (!m_pMesh || !m_pCamera)
        return;
    if (!m_pMaterials)
        m_pMaterials = eCShaderMaterialAdmin::GetInstance();

    // Stays 0 when there is no script or the script writes nothing, so the blend then heads for 0.
    TSF32 fBlendTarget = 0.0f;
    if (m_OnCalcBlendFactor.IsValid())
        m_OnCalcBlendFactor.CallScript(nullptr, nullptr, reinterpret_cast<std::intptr_t>(&fBlendTarget));
    // Called before the fade can end the method, so the follower also gets the frame time of
    // frames in which the mesh is hidden.
    TSF32 const fBlend     = UpdatePeak(m_fPeakTarget, m_fPeakValue, fBlendTarget, m_fPeakDelay,
                                        eCTimer::GetInstance().GetFrameTimeInSeconds());
    // The second entry starts at 0, so without a fade script the mesh is drawn with alpha 1. A
    // script that writes 0.25 there gives alpha 0.75.
    TSF32       arrFade[2] = {fBlend, 0.0f};
    if (m_OnCalcFadeFactor.IsValid())
        m_OnCalcFadeFactor.CallScript(nullptr, nullptr, reinterpret_cast<std::intptr_t>(arrFade));
    TSF32 const fFade = arrFade[1];
    // Returning here, before any camera is executed, leaves the active camera as it was.
    if (fFade >= 1.0f)
        return;
    if (m_OnCalcTransform.IsValid())
    {
        bCMatrix matTransform;
        matTransform.SetIdentity();
        m_OnCalcTransform.CallScript(nullptr, nullptr, reinterpret_cast<std::intptr_t>(&matTransform));
    }

    eCGfxAdmin * pGfx = eCGfxAdmin::GetInstance();
    if (!pGfx)
        return;
    eCGfxMixerAdmin &          Mixer    = pGfx->GetAccessToMixer();
    eCGfxShared::eSGfxViewport Viewport = {};
    Mixer.GetViewport(Viewport);
    TSI32 const iHeight = Viewport.m_Rect.GetHeight();
    // The casts keep the fraction: 1920 / 1080 in integers would be 1 instead of 1.78. A viewport
    // of height 0 gets aspect 1 and avoids a division by zero.
    TSF32 const fAspect =
        iHeight != 0 ? static_cast<TSF32>(Viewport.m_Rect.GetWidth()) / static_cast<TSF32>(iHeight) : 1.0f;
    // Read before the crosshair's own camera is executed; afterwards the scene's camera could no
    // longer be asked for here.
    eCGfxCamera * pPrevious = nullptr;
    Mixer.GetActiveCamera(pPrevious);

    // Both matrices are set anew each drawn frame, because the target and the viewport's aspect
    // can change; Activate only puts identities in.
    m_pCamera->SetViewMatrix(GetCrossHairView());
    m_pCamera->SetProjectionMatrix(GetCrossHairProjection(fAspect));
    m_pCamera->Execute();

    if (m_pMaterials)
        m_pMaterials->BeginMaterial();
    m_pMesh->RequestData(eEResourceLoadMode_Lazy);
    TSF32 const                   fAlpha       = 1.0f - fFade;
    bCMatrix const &              matWorld     = bCMatrix::GetIdentity();
    bTObjArray<eCSubMesh> const & arrSubMeshes = m_pMesh->GetSubMeshes();
    for (TSI32 i = 0; i < arrSubMeshes.GetCount(); ++i)
    {
        eCMaterialResource2 * pMaterial = arrSubMeshes[i].GetMaterial();
        // A submesh without a material or a shader is skipped alone. The loop index is also the
        // submesh number given to Render, so a skip does not shift the others.
        if (!pMaterial)
            continue;
        pMaterial->RequestData(eEResourceLoadMode_Lazy);
        eCShaderBase * pShader = pMaterial->GetShader();
        if (!pShader)
            continue;
        // The weight is set on the shader, not passed to Render, so it has to be in place before
        // each submesh is drawn.
        pShader->SetMorphTargetWeights(bCVector(fBlend, 0.0f, 0.0f));
        m_pMesh->Render(&matWorld, i, 0, 0, nullptr, &fAlpha, 0);
    }
    // Tests the same pointer as the BeginMaterial call, and no path returns between the two, so
    // the calls stay paired.
    if (m_pMaterials)
        m_pMaterials->EndMaterial();
    if (pPrevious)
        pPrevious->Execute();
}
