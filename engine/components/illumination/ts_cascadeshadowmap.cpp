/*
 * Splits the camera's view range along depth into slices and renders one directional light shadow
 * map for each. SetSplitCount builds the maps with the current size, a depth format and a bias per
 * split; until it has run, RenderShadowMaps has nothing to draw. Each RenderShadowMaps call takes
 * the current camera, recomputes the slice starts through ComputeSplitDistances, then fits a
 * light-space box around each slice and hands it to that split. The starts live in the split maps
 * themselves, and GetSplitDistance reads them back.
 */
#include "engine/components/illumination/ts_cascadeshadowmap.h"

#include <cmath>

#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_frustum.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_plane.h"
#include "bedrock/math/ts_vector2.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/illumination/ts_shadowmapdirectionallight2.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/scene/ts_numbertext.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/core/ts_mathtypenames.h"
#include "engine/core/ts_runtimestate.h"

namespace
{
    // The direction's text form reads back to the same numbers: "x; y; z".
    struct eSCascadeDirectionText
    {
        static constexpr bool ms_bHasTextForm = true;

        static void ValueToText(bCVector const & a_vecValue, bCString & a_strText)
        {
            TSF32 const arrNumbers[3] = {a_vecValue.GetX(), a_vecValue.GetY(), a_vecValue.GetZ()};
            g_NumbersToText(arrNumbers, 3, a_strText);
        }
        static TSBool TextToValue(bCString const & a_strText, bCVector & a_vecValue)
        {
            // Parsing goes into a local array, so a text that fails to parse leaves the caller's
            // vector as it was.
            TSF32 arrNumbers[3] = {0.0f, 0.0f, 0.0f};
            if (!g_TextToNumbers(a_strText, arrNumbers, 3))
                return TSFalse;
            a_vecValue = bCVector(arrNumbers[0], arrNumbers[1], arrNumbers[2]);
            return TSTrue;
        }
    };
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCCascadeShadowMap, bCObjectRefBase)
{
    TS_PROPERTY_MEMBER_CONV(eCCascadeShadowMap, m_vecLightDirection, eSCascadeDirectionText, "LightDirection", "", "",
                            bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCCascadeShadowMap, m_fMaxDistance, "MaxDistance", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCCascadeShadowMap, m_fLogSplitFactor, "LogSplitFactor", "", "", bEPropertyType_Default, 0);
}

namespace
{
    bCVector DefaultCascadeLightDirection()
    {
        // Normalised, this is about (0.447, -0.894, 0), since the raw length is about 1.118.
        bCVector vecDirection(0.5f, -1.0f, 0.0f);
        vecDirection.Normalize();
        return vecDirection;
    }
} // namespace

eCCascadeShadowMap::eCCascadeShadowMap() : m_vecLightDirection(DefaultCascadeLightDirection()) {}

// Only the three property values are taken over. The split maps stay with their owner, so a copy
// starts with none and needs its own SetSplitCount call.
eCCascadeShadowMap::eCCascadeShadowMap(eCCascadeShadowMap const & a_Source) : eCCascadeShadowMap()
{
    *this = a_Source;
}

eCCascadeShadowMap & eCCascadeShadowMap::operator=(eCCascadeShadowMap const & a_Source)
{
    if (this != &a_Source)
    {
        m_vecLightDirection = a_Source.m_vecLightDirection;
        m_fMaxDistance      = a_Source.m_fMaxDistance;
        m_fLogSplitFactor   = a_Source.m_fLogSplitFactor;
    }
    return *this;
}

eCCascadeShadowMap::~eCCascadeShadowMap()
{
    DestroyShadowMaps();
}

bEResult eCCascadeShadowMap::Create()
{
    bCObjectRefBase::Create();
    return bEResult_Ok;
}

void eCCascadeShadowMap::Destroy()
{
    bCObjectRefBase::Destroy();
    DestroyShadowMaps();
    Invalidate();
}

void eCCascadeShadowMap::Invalidate()
{
    m_fLogSplitFactor = ms_fDefaultSplitFactor;
}

bEResult eCCascadeShadowMap::PostInitializeProperties()
{
    m_vecLightDirection = DefaultCascadeLightDirection();
    m_fLogSplitFactor   = ms_fDefaultSplitFactor;
    return bEResult_Ok;
}

// The vector is stored as given; RenderShadowMaps normalises the member in place before using it.
void eCCascadeShadowMap::SetLightDirection(bCVector const & a_vecDirection)
{
    NotifyPropertyValueChangedEnterEx("LightDirection", TSFalse);
    m_vecLightDirection = a_vecDirection;
    NotifyPropertyValueChangedExitEx("LightDirection", TSFalse);
}

void eCCascadeShadowMap::SetMaxDistance(TSF32 const & a_fDistance)
{
    NotifyPropertyValueChangedEnterEx("MaxDistance", TSFalse);
    m_fMaxDistance = a_fDistance;
    NotifyPropertyValueChangedExitEx("MaxDistance", TSFalse);
}

void eCCascadeShadowMap::SetLogSplitFactor(TSF32 const & a_fFactor)
{
    NotifyPropertyValueChangedEnterEx("LogSplitFactor", TSFalse);
    m_fLogSplitFactor = a_fFactor;
    NotifyPropertyValueChangedExitEx("LogSplitFactor", TSFalse);
}

// The index is not checked: it must lie in 0 to the number of existing splits minus one, and the
// reference ends when the maps are destroyed or the split is removed.
eCShadowMapDirectionalLight2 & eCCascadeShadowMap::GetSplitShadowMap(TSI32 a_iIndex)
{
    return *m_arrSplits[static_cast<size_t>(a_iIndex)];
}

eCShadowMapDirectionalLight2 const & eCCascadeShadowMap::GetSplitShadowMap(TSI32 a_iIndex) const
{
    return *m_arrSplits[static_cast<size_t>(a_iIndex)];
}

TSF32 eCCascadeShadowMap::GetSplitDistance(TSI32 a_iIndex) const
{
    // An index one past the last split yields the maximum distance, which lets the render loop ask
    // for k + 1 as the end of every slice, the last one included.
    if (a_iIndex >= 0 && a_iIndex < GetSplitMapCount())
        return m_arrSplits[static_cast<size_t>(a_iIndex)]->GetSplitStart();
    return m_fMaxDistance;
}

// Existing maps are dropped, not resized. The split count is remembered, but no map exists again
// until SetSplitCount is called.
void eCCascadeShadowMap::SetShadowMapSize(TSI32 const & a_iSize)
{
    m_iShadowMapSize = a_iSize;
    DestroyShadowMaps();
}

void eCCascadeShadowMap::SetSplitCount(TSI32 const & a_iCount)
{
    // A negative count is treated as zero, which removes every split.
    m_iSplitCount      = a_iCount > 0 ? a_iCount : 0;
    size_t const uSize = static_cast<size_t>(m_iSplitCount);
    while (m_arrSplits.size() > uSize)
    {
        m_arrSplits.back()->DestroyRenderTarget();
        m_arrSplits.pop_back();
    }
    while (m_arrSplits.size() < uSize)
        m_arrSplits.push_back(std::make_unique<eCShadowMapDirectionalLight2Ex>());
    eCShaderMaterialAdmin * const pMaterials = eCShaderMaterialAdmin::GetInstance();
    eEDepthMapFormat const        enuFormat =
        pMaterials ? pMaterials->GetDirectionalLightShadowMapFormat() : eEDepthMapFormat_A8R8G8B8;
    // Splits that survived the resize are set up again along with the new ones, so all share the
    // current size and format. The depth bias grows by one step per index, so farther slices get a
    // different bias from the first.
    for (size_t i = 0; i < m_arrSplits.size(); ++i)
    {
        eCShadowMapDirectionalLight2Ex & Split = *m_arrSplits[i];
        Split.Create(m_iShadowMapSize, enuFormat);
        Split.SetDepthBias(ms_fFirstBias + static_cast<TSF32>(i) * ms_fBiasStep);
        Split.SetCullingFlags(ms_u32CullValue, ms_u32CullMask);
    }
}

// The list is emptied even when a render target fails to be destroyed; the result only reports
// whether all of them succeeded.
TSBool eCCascadeShadowMap::DestroyShadowMaps()
{
    TSBool bAll = TSTrue;
    for (auto & pSplit : m_arrSplits)
        if (!pSplit->DestroyRenderTarget())
            bAll = TSFalse;
    m_arrSplits.clear();
    return bAll;
}

// Fills in where each slice begins, blending logarithmic and even spacing. The array is optional,
// but when given it must have room for one value per split. With no maps built, the remembered
// split count is used, so the distances can still be queried. A replaced maximum distance is
// written to the member and stays for later calls.
void eCCascadeShadowMap::ComputeSplitDistances(TSF32 a_fCameraFar, TSF32 * a_pStarts)
{
    // Not a number or below the near distance: the camera's reach.
    if (!(m_fMaxDistance >= ms_fNear))
        m_fMaxDistance = a_fCameraFar;
    // The fallback factor is local, so unlike the maximum distance the member keeps its value.
    TSF32 const fFactor = std::isnan(m_fLogSplitFactor) ? ms_fDefaultSplitFactor : m_fLogSplitFactor;
    TSF32 const fNear   = ms_fNear;
    TSF32 const fFar    = m_fMaxDistance;
    TSI32 const iCount  = GetSplitMapCount() > 0 ? GetSplitMapCount() : m_iSplitCount;
    for (TSI32 k = 0; k < iCount; ++k)
    {
        TSF32 const fT      = static_cast<TSF32>(k) / static_cast<TSF32>(iCount);
        TSF32 const fLinear = fNear + fT * (fFar - fNear);
        TSF32 const fLog    = fNear * powf(fFar / fNear, fT);
        // Factor 0 gives the logarithmic spacing and 1 the even one. With near 1, far 100, two
        // splits and factor 0.5, the second start has an even value of 50.5 and a logarithmic
        // value of 10, giving 30.25. For k = 0 both terms equal the near distance, whatever the
        // factor.
        TSF32 const fStart  = fLog + fFactor * (fLinear - fLog);
        if (k < GetSplitMapCount())
            m_arrSplits[static_cast<size_t>(k)]->SetSplitStart(fStart);
        if (a_pStarts)
            a_pStarts[k] = fStart;
    }
}

TSBool eCCascadeShadowMap::RenderShadowMaps()
{
    eCCameraBase * const pCamera = eCRuntimeState::sGetCurrentCamera();
    if (!pCamera || m_arrSplits.empty())
        return TSTrue;
    // The clip-space box, with depth 0 to 1, goes through the inverse projection and becomes the
    // camera frustum in view space.
    bCFrustum ViewFrustum(bCBox(bCVector(-1.0f, -1.0f, 0.0f), bCVector(1.0f, 1.0f, 1.0f)));
    ViewFrustum.Transform(pCamera->GetProjectionMatrix().GetInverted());
    ViewFrustum.Normalize();

    m_vecLightDirection.Normalize();
    bCMatrix matLight;
    matLight.SetIdentity();
    matLight.LookAt(m_vecLightDirection);
    matLight.AccessTranslation()  = pCamera->GetPosition();
    bCMatrix const matToLight     = matLight.GetInverted();
    bCMatrix const matViewToWorld = pCamera->GetViewMatrix().GetInverted();

    // Must run before the loop, which reads each start and the following split's start as its end.
    ComputeSplitDistances(pCamera->GetClipDepth().GetY(), nullptr);
    TSI32 const iCount = GetSplitMapCount();
    for (TSI32 k = 0; k < iCount; ++k)
    {
        eCShadowMapDirectionalLight2Ex & Split  = *m_arrSplits[static_cast<size_t>(k)];
        TSF32 const                      fStart = Split.GetSplitStart();
        TSF32 const                      fEnd   = GetSplitDistance(k + 1);
        bCFrustum                        Slice  = ViewFrustum;
        // These planes cut at view-space depths z = start and z = end, so they are set while the
        // slice is still in view space.
        Slice.SetClippingPlane(0, bCPlane(0.0f, 0.0f, 1.0f, -fStart));
        Slice.SetClippingPlane(1, bCPlane(0.0f, 0.0f, -1.0f, fEnd));
        bCVector arrCorners[8];
        bCVector vecCentre(0.0f, 0.0f, 0.0f);
        for (TSI32 i = 0; i < 8; ++i)
        {
            arrCorners[i] = Slice.GetVertex(i);
            vecCentre += arrCorners[i];
        }
        // The box is sized from a sphere around the mean of the eight corners, reaching the
        // farthest one. The radius is measured in view space, so turning or moving the camera does
        // not change it.
        vecCentre *= 1.0f / 8.0f;
        TSF32 fRadius2 = 0.0f;
        for (bCVector const & vecCorner : arrCorners)
        {
            TSF32 const fDistance2 = (vecCorner - vecCentre).GetSquareMagnitude();
            if (fDistance2 > fRadius2)
                fRadius2 = fDistance2;
        }
        TSF32 const fRadius = std::sqrt(fRadius2);
        bCVector    vecWorld;
        vecWorld.SetTransformed(vecCentre, matViewToWorld);
        bCVector vecLight;
        vecLight.SetTransformed(vecWorld, matToLight);
        bCBox Box(vecLight, fRadius);
        // The lower depth bound is a fixed constant in light space and does not follow the slice's
        // sphere.
        Box.AccessMin().AccessZ() = ms_fBoxMinZ;
        Split.SetLightData(matLight, Box);
        // The corners have been read by now, so the slice can move to world space for the split.
        Slice.Transform(matViewToWorld);
        Split.SetViewFrustum(Slice);
        // A split that fails to render is just not counted; the loop goes on and the method still
        // returns true.
        if (Split.RenderShadowMap())
            ++m_u32SplitPasses;
    }
    return TSTrue;
}
