// The lightmap preprocessor's sampling camera and its final gather: the
// scene drawn around a point onto six cube faces and read back.

#include <cmath>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxmixer.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/illumination/ts_illuminated_ps.h"
#include "engine/components/illumination/ts_lightmappreprocessor.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_frustumelementitem.h"
#include "engine/components/visibility/ts_rendersystemadmin.h"
#include "engine/core/ts_runtimestate.h"

namespace
{
    // Entities that take part in baking: statically illuminated, with a
    // mesh that is lightmapped.
    bool IsGatherSampleEntity(eCFrustumFilter *, eCGeometryEntity * a_pEntity)
    {
        // Acts as the cull callback of the sampling camera's frustum database. The checks run from
        // cheap to costly, and an entity that lacks illumination data, a mesh property set or the
        // property itself is refused rather than treated as lightmapped.
        if (!a_pEntity)
            return false;
        eCIlluminated_PS * const pIlluminated = a_pEntity->GetFrustumElementItem().GetIlluminationPS();
        if (!pIlluminated || pIlluminated->GetStaticIlluminated().GetValue() != eEStaticIlluminated_Static)
            return false;
        eCEntityPropertySet * const pMesh = a_pEntity->GetPropertySet(eEPropertySetType_Mesh);
        if (!pMesh || !pMesh->GetObjectType())
            return false;
        // The flag is looked up by its property name at run time, so the spelling of the string
        // has to match the registered property exactly. The size test below then makes sure that
        // the property found is as large as a bool before its value is read as text.
        bCPropertyTypeBase const * const pProperty =
            pMesh->GetObjectType()->FindPropertyTemplate(bCString("Lightmaped"));
        if (!pProperty || pProperty->GetValueSize() != sizeof(bool))
            return false;
        bCString strValue;
        if (!pProperty->GetValueAsText(pMesh, strValue))
            return false;
        // The value arrives as text, so both what GetBool accepts and a literal "1" count as set.
        return strValue.GetBool() || strValue == bCString("1");
    }

    // A render target of the square size, one level, in the default pool.
    eCGfxImageData * GatherImage(TSI32 a_iSize, eCGfxShared::eEColorFormat a_enuFormat, TSU32 a_u32Usage,
                                 eCGfxShared::eEPoolType a_enuPool)
    {
        // The caller owns the one reference of the returned image and has to release it. When
        // creation fails the half-made image is released here and the result is null, so callers
        // need to test only the pointer.
        eCGfxShared::eSGfxLayersDesc Desc;
        Desc.m_u32Width               = TSU32(a_iSize);
        Desc.m_u32Height              = TSU32(a_iSize);
        Desc.m_u32MipLevels           = 1;
        Desc.m_u32Usage               = a_u32Usage;
        Desc.m_enuFormat              = a_enuFormat;
        Desc.m_enuPool                = a_enuPool;
        eCGfxImageData * const pImage = new eCGfxImageData;
        if (pImage->Create(Desc) != bEResult_Ok)
        {
            pImage->ReleaseReference();
            return nullptr;
        }
        return pImage;
    }

    // The identity turned to look along the direction, placed at the point.
    bCMatrix GatherLookAlong(bCVector const & a_vecDirection, bCVector const & a_vecAt)
    {
        // The translation is written after LookAt, so the point stands in the finished matrix
        // whatever LookAt does to that part.
        bCMatrix matLook = bCMatrix::GetIdentity();
        matLook.LookAt(a_vecDirection);
        matLook.AccessTranslation() = a_vecAt;
        return matLook;
    }
} // namespace

// Creates the camera on first use and keeps it in m_pSamplingCamera, which Destroy releases;
// callers borrow the pointer. Size, range and filter settings are applied again on every call, so
// a changed size takes effect on the camera without making a new one. Null means that the camera
// could not be created.
eCCameraBase * eCLightmapPreprocessor::SetUpSamplingCamera(TSI32 a_iSize, TSF32 a_fFar)
{
    if (!m_pSamplingCamera)
    {
        m_pSamplingCamera = static_cast<eCCameraBase *>(eCCameraBase::CreateObject());
        if (!m_pSamplingCamera)
            return nullptr;
        m_pSamplingCamera->Create();
    }
    // The opening angle is a quarter turn (pi / 2), which lets six views along the axes cover the
    // whole sphere without gaps or overlap.
    m_pSamplingCamera->Init(bCRect(0, 0, a_iSize, a_iSize), 3.14159265358979f / 2.0f, 1.0f, a_fFar);
    if (eCFrustumDatabase * const pDatabase = m_pSamplingCamera->QueryFrustumDatabase())
    {
        pDatabase->UpdateFromAppTemplate();
        // Only the solid, static world: no z pass, blending, pre-passes,
        // refraction, vegetation or level-of-detail change, and the full
        // view range whatever the quality.
        eSCaps & Caps         = pDatabase->GetCaps();
        Caps.EnableZPass      = false;
        Caps.EnableAlpha      = false;
        Caps.EnablePrePasses  = false;
        Caps.EnableRefraction = false;
        Caps.EnableVegetation = false;
        Caps.EnableLoDUpdate  = false;
        Caps.IgnoreViewRange  = true;
        pDatabase->SetEntityCullCallback(&IsGatherSampleEntity);
    }
    return m_pSamplingCamera;
}

// Draws the six faces one after another into the same target, copies each to system memory and
// adds its weighted texels to the result and to a_SH. a_SH is not cleared here, and the final
// scaling multiplies its whole content, so anything it holds on entry is scaled too. On an early
// exit the result is zero and a_SH is untouched.
bCVector4 eCLightmapPreprocessor::FinalGatherAmbient(bCVector const &                   a_vecPosition,
                                                     bTSphericalHarmonics3<bCVector4> & a_SH)
{
    typedef eCGfxShared     G;
    bCVector4               vecResult(0.0f);
    eCGfxMixerAdmin * const pMixer = eCGfxMixerAdmin::GetInstance();
    TSI32 const             iH     = m_iHemicubeSize;
    if (!pMixer || iH <= 0)
        return vecResult;
    eCCameraBase * const pCamera = SetUpSamplingCamera(iH, 10000.0f);
    if (!m_pHemicube)
        m_pHemicube = GatherImage(iH, G::eEColorFormat_A8R8G8B8, 1, G::eEPoolType_Default);
    if (!m_pHemicubeDepth)
        pMixer->CreateSpecialDepthBuffer(TSU32(iH), TSU32(iH), G::eEDepthFormat_D24S8, m_pHemicubeDepth);
    // The read-back image is made for this call and released on both ways out, while the hemicube
    // and its depth buffer are members kept for the next point.
    eCGfxImageData * const pReadBack = GatherImage(iH, G::eEColorFormat_A8R8G8B8, 0, G::eEPoolType_System);
    void *                 pTarget   = nullptr;
    if (m_pHemicube)
        m_pHemicube->GetRenderTargetHandle(G::eECubeMapFace_None, pTarget);
    // Everything that can be missing is checked before any device state changes, so this exit has
    // nothing to restore. A missing hemicube shows up here as a null pTarget.
    if (!pCamera || !pReadBack || !pTarget || !m_pHemicubeDepth)
    {
        if (pReadBack)
            pReadBack->ReleaseReference();
        return vecResult;
    }

    // The targets, the viewport and the current camera are remembered here and put back at the
    // end, because the gather replaces them while other rendering may be relying on them.
    void * arrSaved[3] = {nullptr, nullptr, nullptr};
    for (TSI32 i = 0; i < 3; ++i)
        pMixer->GetRenderTargetAt(arrSaved[i], i);
    void * pSavedColour = nullptr;
    void * pSavedDepth  = nullptr;
    pMixer->GetRenderTarget(pSavedColour, pSavedDepth);
    G::eSGfxViewport SavedViewport{bCRect(0, 0, 0, 0), 0.0f, 1.0f};
    pMixer->GetViewport(SavedViewport);
    eCRuntimeState * const pState    = eCRuntimeState::GetInstance();
    eCCameraBase * const   pPrevious = pState ? pState->GetCurrentCamera() : nullptr;
    eCFrustumDatabase *    pDatabase = pCamera->QueryFrustumDatabase();

    pMixer->SetRenderTarget(pTarget, m_pHemicubeDepth);
    pMixer->SetViewport(G::eSGfxViewport{bCRect(0, 0, iH, iH), 0.0f, 1.0f});
    if (pState)
        pState->SetCurrentCamera(pCamera);

    TSF32 const    fH          = static_cast<TSF32>(iH);
    TSF32 const    fQuarter    = 3.14159265358979f / 2.0f;
    TSF32          fWeights    = 0.0f;
    bCVector const arrFaces[6] = {bCVector(1.0f, 0.0f, 0.0f), bCVector(-1.0f, 0.0f, 0.0f),
                                  bCVector(0.0f, 1.0f, 0.0f), bCVector(0.0f, -1.0f, 0.0f),
                                  bCVector(0.0f, 0.0f, 1.0f), bCVector(0.0f, 0.0f, -1.0f)};
    for (bCVector const & vecFace : arrFaces)
    {
        // matLook places the camera in the world and its inverse is the view matrix. The same
        // matLook later turns texel directions into world directions, so both have to come from
        // one matrix.
        bCMatrix const matLook = GatherLookAlong(vecFace, a_vecPosition);
        pCamera->SetPerspective(true);
        pCamera->SetPosition(a_vecPosition);
        pCamera->SetViewMatrix(matLook.GetInverted());
        pCamera->UpdateViewport(false);
        pCamera->UpdateProjection(true);
        // All six faces share one target, so colour and depth must be cleared for each. The clear
        // colour is opaque black: a texel where nothing was drawn adds no light but still counts
        // in the weights.
        pMixer->ClearViewport(static_cast<G::eEViewportClear>(G::eEViewportClear_Target | G::eEViewportClear_Depth),
                              0xFF000000u, 1.0f, 0);
        pCamera->ExecuteGfxCamera();
        if (pDatabase)
        {
            // The visible set depends on the view matrix, so it is extracted anew for each face,
            // after the camera was updated.
            pDatabase->Extract();
            pDatabase->RequestRadiosityPass();
            pDatabase->ExecuteRadiosityPass(-1);
        }
        G::eSGfxLockedRect Locked;
        // A face that cannot be read is left out of both the sums and fWeights, so the average
        // then covers just the faces that were read.
        if (m_pHemicube->GetRenderTargetData(G::eECubeMapFace_None, pReadBack, 0) != bEResult_Ok ||
            pReadBack->LockRect(G::eECubeMapFace_None, 0, &Locked, nullptr, 0) != bEResult_Ok || !Locked.m_pBits)
            continue;
        for (TSI32 r = 0; r < iH; ++r)
        {
            // The pitch is in bytes and can exceed four times the width, hence the step in bytes
            // before the cast to texels.
            TSU32 const * const pRow = reinterpret_cast<TSU32 const *>(static_cast<TSU8 const *>(Locked.m_pBits) +
                                                                       std::size_t(r) * std::size_t(Locked.m_iPitch));
            for (TSI32 c = 0; c < iH; ++c)
            {
                // The weight falls from the middle of a face to its edges. With 64 texels, row 32
                // gives an angle of 0 and a factor of 1, row 0 gives -45 degrees and about 0.707,
                // so the texel at row 0, column 0 weighs 0.5.
                TSF32 const w = std::cos(static_cast<TSF32>(r) * fQuarter / fH - fQuarter / 2.0f) *
                                std::cos(static_cast<TSF32>(c) * fQuarter / fH - fQuarter / 2.0f);
                bCVector const vecDirection =
                    bCVector(static_cast<TSF32>(c) / fH * 2.0f - 1.0f, static_cast<TSF32>(r) / fH * 2.0f - 1.0f, 1.0f)
                        .GetNormalized()
                        .GetTransformedDirection(matLook);
                TSU32 const     u32Texel = pRow[c];
                // Unpacks A8R8G8B8 into red, green, blue, alpha from 0 to 1: 0xFF804020 becomes
                // about (0.502, 0.251, 0.125, 1).
                bCVector4 const vecColour(static_cast<TSF32>((u32Texel >> 16) & 0xFFu) / 255.0f,
                                          static_cast<TSF32>((u32Texel >> 8) & 0xFFu) / 255.0f,
                                          static_cast<TSF32>(u32Texel & 0xFFu) / 255.0f,
                                          static_cast<TSF32>((u32Texel >> 24) & 0xFFu) / 255.0f);
                bCVector4 const vecWeighted(vecColour[0] * w, vecColour[1] * w, vecColour[2] * w, vecColour[3] * w);
                for (TSI32 k = 0; k < 4; ++k)
                    vecResult[k] += vecWeighted[k];
                fWeights += w;
                a_SH.AddDirectionalLight(vecDirection, vecWeighted);
            }
        }
        pReadBack->UnlockRect(G::eECubeMapFace_None, 0);
    }

    if (fWeights > 0.0f)
    {
        // Dividing by the weights makes a mean, which 4 pi spreads over the full sphere.
        // Surroundings of uniform value 1 with an ambient scale of 0.2 give about 2.51. Without a
        // single face read the weights are 0 and this division is skipped.
        TSF32 const f = 4.0f * 3.14159265358979f / fWeights * m_fAmbientScale;
        for (TSI32 k = 0; k < 3; ++k)
            vecResult[k] *= f;
        // Alpha stays a plain weighted mean from 0 to 1, without the sphere factor or the ambient
        // scale; in a_SH the fourth channel is scaled like the others.
        vecResult[3] /= fWeights;
        for (TSI32 i = 0; i < 9; ++i)
            for (TSI32 k = 0; k < 4; ++k)
                a_SH[i][k] *= f;
    }

    if (pState)
        pState->SetCurrentCamera(pPrevious);
    for (TSI32 i = 2; i >= 0; --i)
        pMixer->SetRenderTargetAt(arrSaved[i], i);
    if (pSavedColour || pSavedDepth)
        pMixer->SetRenderTarget(pSavedColour, pSavedDepth);
    // The viewport comes after the targets, so that whatever setting a target does to it is
    // overwritten by the saved one.
    pMixer->SetViewport(SavedViewport);
    pReadBack->ReleaseReference();
    return vecResult;
}
