/*
 * Aims perspective cameras for two kinds of shadow map: a point light's six cube faces and a spot
 * light's single cone. Both UpdateCamera overrides build a camera-to-world matrix and pass it to
 * one shared helper, which sets lens, clip range and view. Position, range and angle have to be
 * set on the map before it renders, since they are read when the camera is aimed. Drawing itself
 * is left to the base class.
 */
#include "engine/components/illumination/ts_shadowmappointlight.h"

#include <cmath>

#include "bedrock/math/ts_vector2.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/visibility/ts_frustumdatabase.h"

namespace
{
    // Half of pi in radians: with a square aspect, six such views along the axes meet at their
    // edges and cover every direction.
    constexpr TSF32 g_fQuarterTurn = 1.57079632679f;

    // The perspective camera of a shadow face: from 1 to the range, square,
    // unscaled, looking through the camera-to-world matrix.
    void AimShadowFaceCamera(eCCameraBase & a_Camera, bCMatrix const & a_matCameraToWorld, TSF32 a_fFieldOfView,
                             TSF32 a_fRange, bool a_bIgnoreViewRanges)
    {
        a_Camera.SetPerspective(true);
        a_Camera.SetPosition(a_matCameraToWorld.GetTranslation());
        a_Camera.SetFieldOfView(a_fFieldOfView);
        a_Camera.SetClipDepth(bCVector2(1.0f, a_fRange));
        if (eCFrustumDatabase * const pDatabase = a_Camera.QueryFrustumDatabase())
        {
            // Set to the same range as the clip depth above, so that the database and the camera
            // agree on the far end.
            pDatabase->GetCaps().FarClipDistance = a_fRange;
            // The flag is set here but never cleared; passing false leaves the database's current
            // setting alone.
            if (a_bIgnoreViewRanges)
                pDatabase->GetCaps().IgnoreViewRange = true;
        }
        a_Camera.SetAspectRatio(1.0f);
        a_Camera.SetScale(bCVector(1.0f, 1.0f, 1.0f));
        a_Camera.UpdateProjection(TSTrue);
        // The view goes from world to camera, hence the inverse; the matrix passed in must be
        // invertible.
        a_Camera.SetViewMatrix(a_matCameraToWorld.GetInverted());
        a_Camera.UpdateProjection(TSTrue);
        a_Camera.UpdateViewport(TSFalse);
    }
} // namespace

// ---------------------------------------------------------------------------
// Point light
// ---------------------------------------------------------------------------

eEShaderMaterialSpecialPassType eCShadowMapPointLight::GetRenderPassType() const
{
    return eEShaderMaterialSpecialPassType_PointShadowMap;
}

bEResult eCShadowMapPointLight::Create(TSI32 a_iSize, eEDepthMapFormat a_enuFormat)
{
    return eCShadowMapBase::Create(a_iSize, TSTrue, a_enuFormat, ms_u32ClearColour, TSFalse);
}

TSBool eCShadowMapPointLight::RenderShadowMap(bTValArray<eCGeometryEntity *> * a_pCasters)
{
    // The base's RenderShadowMap takes no casters, so the member carries them: GetShadowCaster
    // returns it during the call, and null again afterwards. The array stays the caller's.
    m_pCasters          = a_pCasters;
    TSBool const bDrawn = eCShadowMapBase::RenderShadowMap();
    m_pCasters          = nullptr;
    return bDrawn;
}

bCMatrix eCShadowMapPointLight::GetFaceMatrix(G::eECubeMapFace a_enuFace, bCVector const & a_vecPosition)
{
    // The cube faces' order: +X, -X, +Y, -Y, +Z, -Z (X, Y and Z axes).
    static TSF32 const s_arrAxes[6][3][3] = {
        {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}, {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}, {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
    };
    // A face outside 0 to 5 is treated as face 0, which keeps the table access in bounds.
    TSI32 const iFace = a_enuFace < 0 || a_enuFace > 5 ? 0 : static_cast<TSI32>(a_enuFace);
    bCMatrix    matFace;
    matFace.SetIdentity();
    // Each row is one camera axis in world space. For face 0 the Z row is (1, 0, 0), so the camera
    // looks along +X, and its X row (0, 0, -1) points along -Z.
    for (TSI32 iAxis = 0; iAxis < 3; ++iAxis)
        for (TSI32 iCoord = 0; iCoord < 3; ++iCoord)
            matFace.AccessElement(iAxis, iCoord) = s_arrAxes[iFace][iAxis][iCoord];
    matFace.AccessTranslation() = a_vecPosition;
    return matFace;
}

TSBool eCShadowMapPointLight::UpdateCamera(G::eECubeMapFace a_enuFace)
{
    eCCameraBase * const pCamera = AccessShadowMapCamera();
    if (!pCamera)
        return TSFalse;
    // True makes the database ignore view ranges, so casters are not dropped for their own viewing
    // distance.
    AimShadowFaceCamera(*pCamera, GetFaceMatrix(a_enuFace, m_vecPosition), g_fQuarterTurn, m_fRange, true);
    return TSTrue;
}

// ---------------------------------------------------------------------------
// Spot light
// ---------------------------------------------------------------------------

eCShadowMapSpotLight::eCShadowMapSpotLight()
{
    // The cone angle starts at 0, so this identity is not drawn with until an angle has been set.
    m_matTransform.SetIdentity();
}

eEShaderMaterialSpecialPassType eCShadowMapSpotLight::GetRenderPassType() const
{
    return eEShaderMaterialSpecialPassType_ProjectedShadowMap;
}

bEResult eCShadowMapSpotLight::Create(TSI32 a_iSize, eEDepthMapFormat a_enuFormat)
{
    return eCShadowMapBase::Create(a_iSize, TSTrue, a_enuFormat, ms_u32ClearColour, TSFalse);
}

// The angle test is written as a negated comparison so that NaN is refused along with zero and
// negative values; infinity needs the separate check.
TSBool eCShadowMapSpotLight::RenderShadowMap()
{
    // Without a cone there is no projection to draw with.
    if (!(m_fConeAngle > 0.0f) || !std::isfinite(m_fConeAngle))
        return TSFalse;
    return eCShadowMapBase::RenderShadowMap();
}

TSBool eCShadowMapSpotLight::UpdateCamera(G::eECubeMapFace)
{
    eCCameraBase * const pCamera = AccessShadowMapCamera();
    if (!pCamera)
        return TSFalse;
    // Orthonormalizing takes scale and shear out of the light's transform, which the inverse would
    // otherwise carry into the view. The face argument is unused, so each face gets this same
    // camera.
    AimShadowFaceCamera(*pCamera, m_matTransform.GetOrthonormalized(), m_fConeAngle, m_fRange, false);
    return TSTrue;
}
