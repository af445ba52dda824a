/*
 * Holds the state that materials share while they draw: the global constant registers and
 * samplers, the render-state setup of a pass, and the quality and shader version the pools are
 * built for. Setters for fog, camera, wind and lightmaps store values between draws; beginning a
 * pass sends the registers to the device and, for material and radiosity passes, binds the
 * samplers. A material pass and a special pass exclude each other, and each needs its matching end
 * call. Create sizes the registers, and PostInitialize then reads the configuration and device
 * caps before the first pool load.
 */
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"

#include "engine/components/shadermaterial/admin/ts_shaderpoolellement.h"
#include "engine/components/shadermaterial/admin/ts_shaderrenderstates.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfxcamera.h"
#include "engine/components/gfx/ts_gfxcontext.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxmixer.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderbase.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderellement_base.h"
#include "engine/components/shadermaterial/objects/shader/ts_shadermaterialdeclaration.h"
#include "engine/components/shadermaterial/objects/version/ts_shaderversionbase.h"
#include "engine/core/ts_componenttable.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_moduleaccess.h"
#include "engine/core/ts_timer.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCShaderMaterialAdmin, eCEngineComponentBase)

namespace
{
    typedef eCGfxShared G;

    // The index is the version number used throughout this class, so the order must stay in step
    // with the eEShaderMaterialVersion values: index 2 is "2_0". ParseShaderVersion and
    // GetShaderVersionName both rely on it.
    char const * const g_arrVersionNames[] = {"1_1", "1_4", "2_0", "3_0"};

    // Sampler addressing and filters in the device's numbering.
    TSU32 const g_u32Clamp = 3;
    TSU32 const g_u32None  = 0;
    TSU32 const g_u32Point = 1;

    // Device units of the global samplers.
    TSU32 const g_u32ShadowMaskUnit = 0;
    TSU32 const g_u32RefractUnit    = 1;
    TSU32 const g_u32DepthUnit      = 2;
    // First of two consecutive units: lightmap i is bound at 4 + i, so 4 and 5 are taken.
    // EndMaterial clears units 0 to 5, which has to cover every unit named here.
    TSU32 const g_u32LightmapUnit   = 4;

    // Pixel registers of the global block.
    TSU32 const g_u32PixelFogColour = 3;
    TSU32 const g_u32PixelFog       = 4;
    // Shared by two setters: SetCamObstacleDistances owns components 0 and 1, SetMaskRefrerence
    // owns component 3. Neither may overwrite the whole register.
    TSU32 const g_u32PixelObstacle  = 5;
    // Vertex registers of the global block.
    TSU32 const g_u32PixelCamera          = 0;
    // Goes to the pixel block, like the register above; SetCamera writes both.
    TSU32 const g_u32PixelViewport        = 1;
    TSU32 const g_u32VertexViewProjection = 0;
    TSU32 const g_u32VertexInvProjection  = 4;
    // A 4x3 matrix takes three registers, 8 to 10, where a 4x4 one takes four. That is why the
    // camera can follow at 11.
    TSU32 const g_u32VertexInvView        = 8;
    TSU32 const g_u32VertexCamera         = 11;
    TSU32 const g_u32VertexWind           = 12;
    // Three 4x3 matrices lie back to back at 14, 17 and 20, ending right before the single matrix
    // at 23.
    TSU32 const g_u32VertexTreeMatrices   = 14;
    TSU32 const g_u32VertexTreeMatrix     = 23;
    TSU32 const g_u32VertexTreeVectors    = 26;
    // The highest vertex register in use; Create sizes the block with 31, so registers 0 to 30
    // exist. A new register past this one needs a larger size there.
    TSU32 const g_u32VertexFog            = 30;

    // Forces a configured or requested value into 0 to 2: 5 becomes 2 and -1 becomes 0.
    TSI32 ClampQuality(TSI32 a_iQuality)
    {
        return std::clamp(a_iQuality, 0, 2);
    }

    template <typename T> T ReadConfig(char const * a_pcKey, T const & a_Default)
    {
        T Value = a_Default;
        eCConfigAdmin::GetInstance().GetValue(bCString(a_pcKey), Value, a_Default);
        return Value;
    }

    // Callback given to the element class by the constructor. It looks the admin up on each call
    // and does nothing when there is none, so elements can come and go without holding an admin
    // pointer.
    void TakeTimedEllement(eCShaderEllementBase * a_pEllement, bool a_bAdd)
    {
        eCShaderMaterialAdmin * pAdmin = eCShaderMaterialAdmin::GetInstance();
        if (!pAdmin)
            return;
        if (a_bAdd)
            pAdmin->RegisterTimedShaderEllement(a_pEllement);
        else
            pAdmin->DeregisterTimedShaderEllement(a_pEllement);
    }

    eCGfxMixerAdmin * Mixer()
    {
        return eCGfxMixerAdmin::GetInstance();
    }

    // Supplies the focal range and far clip distance to SetCamera. It is shared by all instances
    // and may stay null, in which case SetCamera uses a far clip of 0.
    eCShaderMaterialAdmin::eFCurrentCameraQuery g_pfnCurrentCamera = nullptr;

    TSU32 const g_u32InstanceCount = 256;

    eCShaderMaterialAdmin::eFShadowMapBufferRelease g_pfnShadowMapBufferRelease = nullptr;
} // namespace

// Replaces the callback ResetResources runs last and returns the previous one, so a caller can put
// it back or chain to it. Null switches the callback off.
eCShaderMaterialAdmin::eFShadowMapBufferRelease
eCShaderMaterialAdmin::SetShadowMapBufferRelease(eFShadowMapBufferRelease a_pfnRelease)
{
    eFShadowMapBufferRelease const pfnOld = g_pfnShadowMapBufferRelease;
    g_pfnShadowMapBufferRelease           = a_pfnRelease;
    return pfnOld;
}

// Resets both pools and drops the images of the three screen samplers. RestoreResources only
// brings the pools back, so whoever supplies the refraction, depth and shadow mask images has to
// set them again afterwards.
bEResult eCShaderMaterialAdmin::ResetResources(TSBool)
{
    ResetShaderPool(eEShaderPool_Master);
    ResetShaderPool(eEShaderPool_User);
    m_RefractSampler.SetImage(nullptr);
    m_DepthSampler.SetImage(nullptr);
    m_ShadowMaskSampler.SetImage(nullptr);
    if (g_pfnShadowMapBufferRelease)
        g_pfnShadowMapBufferRelease();
    return bEResult_Ok;
}

bEResult eCShaderMaterialAdmin::RestoreResources(TSBool)
{
    RestoreShaderPool(eEShaderPool_Master);
    RestoreShaderPool(eEShaderPool_User);
    return bEResult_Ok;
}

eCShaderMaterialAdmin::eFCurrentCameraQuery
eCShaderMaterialAdmin::SetCurrentCameraQuery(eFCurrentCameraQuery a_pfnQuery)
{
    eFCurrentCameraQuery const pfnOld = g_pfnCurrentCamera;
    g_pfnCurrentCamera                = a_pfnQuery;
    return pfnOld;
}

void eCShaderMaterialAdmin::CProcessor::OnProcess()
{
    m_Admin.Process();
}

eCShaderMaterialAdmin * eCShaderMaterialAdmin::GetInstance()
{
    static eTModuleAccessor<eCShaderMaterialAdmin> s_Accessor("eCShaderMaterialAdmin");
    return s_Accessor.Get();
}

eCShaderMaterialAdmin::eCShaderMaterialAdmin()
    : m_Processor(*this), m_GfxLink(*this), m_pViewProjection(new bCMatrix(bCMatrix::GetIdentity())),
      m_pDepthBiasedViewProjection(new bCMatrix(bCMatrix::GetIdentity())),
      m_PixelRegisters(eCShaderConstantRegisters::EKind_Pixel),
      m_VertexRegisters(eCShaderConstantRegisters::EKind_Vertex)
{
    // Sets the plain members first, before the admin becomes reachable through the component
    // table, the processor and the link below.
    Invalidate();
    g_RegisterEngineComponent(*this, "eCShaderMaterialAdmin");
    eCProcessor::GetInstance().Register(&m_Processor);
    eCShaderEllementBase::SetTimedRegistry(&TakeTimedEllement);
    eCGfxShaderAdminLink::sSetLink(&m_GfxLink);
}

// A copy takes the settings and pool keys but is not entered in the component table, the processor
// or the shader admin link; those keep pointing at the admin that registered itself.
eCShaderMaterialAdmin::eCShaderMaterialAdmin(eCShaderMaterialAdmin const & a_Source)
    : eCEngineComponentBase(a_Source), m_Processor(*this), m_GfxLink(*this),
      m_pViewProjection(new bCMatrix(*a_Source.m_pViewProjection)),
      m_pDepthBiasedViewProjection(new bCMatrix(*a_Source.m_pDepthBiasedViewProjection)),
      m_PixelRegisters(eCShaderConstantRegisters::EKind_Pixel),
      m_VertexRegisters(eCShaderConstantRegisters::EKind_Vertex)
{
    CopySettingsFrom(a_Source);
    CopyShaderPoolKeysFrom(a_Source);
}

eCShaderMaterialAdmin & eCShaderMaterialAdmin::operator=(eCShaderMaterialAdmin const & a_Source)
{
    // Without this check, self-assignment would destroy the very pools whose keys are copied
    // further down.
    if (this == &a_Source)
        return *this;
    eCEngineComponentBase::operator=(a_Source);
    *m_pViewProjection            = *a_Source.m_pViewProjection;
    *m_pDepthBiasedViewProjection = *a_Source.m_pDepthBiasedViewProjection;
    CopySettingsFrom(a_Source);
    // The compiled elements this admin holds are its own: let go, not shared.
    DestroyShaderPools();
    CopyShaderPoolKeysFrom(a_Source);
    return *this;
}

void eCShaderMaterialAdmin::CopySettingsFrom(eCShaderMaterialAdmin const & a_Source)
{
    // The new reference is taken before the old one is released. When both admins already share
    // the object, the opposite order could drop its count to zero and leave a dangling pointer.
    // The error image below follows the same order.
    if (a_Source.m_pInstancingData)
        a_Source.m_pInstancingData->AddReference();
    if (m_pInstancingData)
        m_pInstancingData->ReleaseReference();
    m_pInstancingData = a_Source.m_pInstancingData;
    if (a_Source.m_pErrorImage)
        a_Source.m_pErrorImage->AddReference();
    if (m_pErrorImage)
        m_pErrorImage->ReleaseReference();
    m_pErrorImage = a_Source.m_pErrorImage;

    m_enuDirectionalShadowFormat = a_Source.m_enuDirectionalShadowFormat;
    m_enuPointShadowFormat       = a_Source.m_enuPointShadowFormat;
    m_enuVarianceShadowFormat    = a_Source.m_enuVarianceShadowFormat;
    // Only the pointers are copied: both admins then list the same shaders and timed elements, and
    // neither list owns them.
    m_arrShaders                 = a_Source.m_arrShaders;
    m_arrTimed                   = a_Source.m_arrTimed;
    m_iMaxShaderVersion          = a_Source.m_iMaxShaderVersion;
    m_iMinShaderVersion          = a_Source.m_iMinShaderVersion;
    m_iCurrentShaderVersion      = a_Source.m_iCurrentShaderVersion;
    m_bSV2X                      = a_Source.m_bSV2X;
    m_PixelRegisters.CopyFrom(a_Source.m_PixelRegisters);
    m_VertexRegisters.CopyFrom(a_Source.m_VertexRegisters);
    m_RefractSampler    = a_Source.m_RefractSampler;
    m_DepthSampler      = a_Source.m_DepthSampler;
    m_ShadowMaskSampler = a_Source.m_ShadowMaskSampler;
    for (TSI32 i = 0; i < ms_iLightmapCount; ++i)
        m_arrLightmapSamplers[i] = a_Source.m_arrLightmapSamplers[i];
    m_bDepthBias       = a_Source.m_bDepthBias;
    m_bInExecution     = a_Source.m_bInExecution;
    m_bInSpecialPass   = a_Source.m_bInSpecialPass;
    m_bZWrite          = a_Source.m_bZWrite;
    m_iSpecialPassType = a_Source.m_iSpecialPassType;
    m_iIndicator       = a_Source.m_iIndicator;
    m_iInstancing      = a_Source.m_iInstancing;
    m_bErrorHandling   = a_Source.m_bErrorHandling;
    m_bFallback        = a_Source.m_bFallback;
    m_iActivePool      = a_Source.m_iActivePool;
    m_iRenderMode      = a_Source.m_iRenderMode;
    m_iQuality         = a_Source.m_iQuality;
    m_iPoolReloads     = a_Source.m_iPoolReloads;
    m_iFailedCompiles  = a_Source.m_iFailedCompiles;
}

eCShaderMaterialAdmin::~eCShaderMaterialAdmin()
{
    eCProcessor::GetInstance().Unregister(&m_Processor);
    // The link is cleared only when it points at this admin, so destroying a copy leaves the
    // registered admin's link in place.
    if (eCGfxShaderAdminLink::sGetLink() == &m_GfxLink)
        eCGfxShaderAdminLink::sSetLink(nullptr);
    Destroy();
    if (m_pInstancingData)
        m_pInstancingData->ReleaseReference();
    delete m_pViewProjection;
    delete m_pDepthBiasedViewProjection;
    DestroyShaderPools();
}

// Sets defaults without releasing anything. The error image pointer is simply overwritten, so a
// held reference must be given up first, as Destroy does.
void eCShaderMaterialAdmin::Invalidate()
{
    m_iActivePool           = eEShaderPool_User;
    m_iMaxShaderVersion     = eEShaderMaterialVersion_3_0;
    m_iMinShaderVersion     = eEShaderMaterialVersion_1_1;
    // No valid version equals -1, so the first SetCurrentShaderVersion call after this always sees
    // a change and loads the pools.
    m_iCurrentShaderVersion = -1;
    m_bInExecution          = false;
    m_bInSpecialPass        = false;
    m_iSpecialPassType      = ms_iSpecialPassNone;
    m_iIndicator            = 0;
    m_iInstancing           = 0;
    m_bErrorHandling        = true;
    m_bFallback             = true;
    m_bDepthBias            = false;
    m_pErrorImage           = nullptr;
}

bEResult eCShaderMaterialAdmin::Create()
{
    // A second call returns early, so registers and sampler settings already in use are not
    // initialised again.
    if (IsValid())
        return bEResult_Ok;
    // Six pixel registers (0 to 5) and 31 vertex registers (0 to 30) cover the indices at the top.
    // This has to come before the setters that dereference registers, such as
    // SetCamObstacleDistances.
    m_PixelRegisters.Init(eCShaderConstantRegisters::EKind_Pixel, 0, 6);
    m_VertexRegisters.Init(eCShaderConstantRegisters::EKind_Vertex, 0, 31);
    for (eSShaderSampler & Lightmap : m_arrLightmapSamplers)
    {
        Lightmap.m_u32AddressU = g_u32Clamp;
        Lightmap.m_u32AddressV = g_u32Clamp;
    }
    // The screen-sized samplers read single texels: point filtering, no mip levels and no sRGB
    // conversion, so stored depth and mask values arrive unaltered. The lightmaps above keep their
    // default filters.
    for (eSShaderSampler * pSampler : {&m_ShadowMaskSampler, &m_RefractSampler, &m_DepthSampler})
    {
        pSampler->m_u32AddressU   = g_u32Clamp;
        pSampler->m_u32AddressV   = g_u32Clamp;
        pSampler->m_u32MinFilter  = g_u32Point;
        pSampler->m_u32MagFilter  = g_u32Point;
        pSampler->m_u32MipFilter  = g_u32None;
        pSampler->m_bSRGB         = false;
        pSampler->m_u32MipLODBias = 0;
    }
    return eCEngineComponentBase::Create();
}

void eCShaderMaterialAdmin::Destroy()
{
    // The error image is shared by all samplers through a static pointer. It is withdrawn before
    // the reference goes, and only if it is this admin's own, so samplers never see a released
    // image and another admin's image stays set.
    if (eSShaderSampler::GetErrorImage() == m_pErrorImage)
        eSShaderSampler::SetErrorImage(nullptr);
    if (m_pErrorImage)
        m_pErrorImage->ReleaseReference();
    for (eSShaderSampler * pSampler : {&m_ShadowMaskSampler, &m_RefractSampler, &m_DepthSampler,
                                       &m_arrLightmapSamplers[0], &m_arrLightmapSamplers[1]})
        pSampler->SetImage(nullptr);
    // Runs after the release above, since it nulls the error image pointer; this keeps a second
    // Destroy, such as the one from the destructor, from releasing it twice.
    Invalidate();
    eCEngineComponentBase::Destroy();
}

// The order matters: SetCurrentShaderVersion at the end triggers the first pool load, so quality,
// the fallback flags, the version limit, shadow formats and instancing have to be settled before
// it.
bEResult eCShaderMaterialAdmin::PostInitialize()
{
    // The error image: one opaque magenta texel, bound wherever a sampler
    // has no image.
    if (!m_pErrorImage)
    {
        G::eSGfxLayersDesc Desc;
        Desc.m_u32Width     = 1;
        Desc.m_u32Height    = 1;
        Desc.m_u32MipLevels = 1;
        Desc.m_enuFormat    = G::eEColorFormat_A8R8G8B8;
        Desc.m_enuPool      = G::eEPoolType_Managed;
        m_pErrorImage       = new eCGfxImageData;
        TSI32  iPitch = 0, iSlicePitch = 0;
        void * pBits = nullptr;
        if (m_pErrorImage->Create(Desc) == bEResult_Ok &&
            m_pErrorImage->LockLayer(0, G::eECubeMapFace_PositiveX, 0, iPitch, iSlicePitch, &pBits) == bEResult_Ok)
        {
            if (pBits)
                *static_cast<TSU32 *>(pBits) = ms_u32ErrorImageTexel;
            m_pErrorImage->UnlockLayer(G::eECubeMapFace_PositiveX, 0);
        }
        eSShaderSampler::SetErrorImage(m_pErrorImage);
    }

    m_bErrorHandling = ReadConfig<bool>("/Engine/Render/Shader/EnableErrorMaterial", true);
    m_bFallback      = ReadConfig<bool>("/Engine/Render/Shader/EnableMaterialFallbacks", true);
    m_iQuality       = ClampQuality(ReadConfig<TSI32>("/Engine/Render/Shader/Quality", eEShaderQuality_High));

    // The highest version is the pixel shaders' major version, 1 to 3.
    if (eCGfxAdmin * pGfx = eCGfxAdmin::GetInstance())
    {
        G::eSGfxContextDesc Context = {};
        if (pGfx->GetAccessToContext().GetContextDescription(Context) == bEResult_Ok)
        {
            G::eSGfxDeviceCaps const & Caps   = Context.m_AdapterDesc.m_DeviceCaps;
            // The major version sits in bits 8 to 15: 0xFFFF0300 shifted right by 8 and masked
            // gives 3. Clamped to 1 to 3 it serves directly as a version index, so 1 selects
            // "1_4", 2 selects "2_0" and 3 selects "3_0". Without a device description the limit
            // from Invalidate, 3_0, stays.
            TSI32 const                iMajor = static_cast<TSI32>((Caps.PixelShaderVersion >> 8) & 0xFF);
            m_iMaxShaderVersion               = std::clamp(iMajor, 1, 3);
            m_bSV2X                           = (Caps.PS20Caps[0] & 4u) != 0;
        }
    }

    ChooseShadowMapFormats();

    bCString const strVersion = ReadConfig<bCString>("/Engine/Render/Shader/CurrentShaderVersion", bCString("3_0"));
    TSI32          iVersion   = ParseShaderVersion(strVersion);
    // Text that names no known version falls back to the highest one the device offers. A known
    // version above that limit is lowered in SetCurrentShaderVersion instead, which also traces
    // the change.
    if (iVersion < 0)
        iVersion = m_iMaxShaderVersion;
    // Depends on what the device can do, not on the version in use: choosing 2_0 on a device with
    // 3_0 leaves instancing at 1.
    m_iInstancing = m_iMaxShaderVersion == eEShaderMaterialVersion_3_0 ? 1 : 0;
    SetCurrentShaderVersion(iVersion);
    return bEResult_Ok;
}

// Asks the device about each candidate, separately for flat and cube maps, so directional and
// point lights can end up with different formats. A kind with no supported candidate keeps
// ms_iNoDepthMapFormat, as do all three when there is no graphics admin.
void eCShaderMaterialAdmin::ChooseShadowMapFormats()
{
    eEDepthMapFormat const enuNone = static_cast<eEDepthMapFormat>(ms_iNoDepthMapFormat);
    m_enuDirectionalShadowFormat   = enuNone;
    m_enuPointShadowFormat         = enuNone;
    m_enuVarianceShadowFormat      = enuNone;
    eCGfxAdmin * pGfx              = eCGfxAdmin::GetInstance();
    if (!pGfx)
        return;
    eCGfxContextAdmin & Context   = pGfx->GetAccessToContext();
    auto const          Supported = [&Context](TSU32 a_u32Format, TSU32 a_u32Usage, bool a_bCube)
    {
        G::eSGfxLayersDesc Desc;
        Desc.m_u32Width  = 1;
        Desc.m_u32Height = 1;
        Desc.m_u8CubeMap = a_bCube ? 1 : 0;
        Desc.m_u32Usage  = a_u32Usage;
        Desc.m_enuFormat = static_cast<G::eEColorFormat>(a_u32Format);
        return Context.CheckDeviceFormat(Desc, false) == bEResult_Ok;
    };
    // Packs four characters with the first in the lowest byte, as Direct3D does for vendor
    // formats: D, F, 1, 6 (0x44, 0x46, 0x31, 0x36) give 0x36314644.
    constexpr auto FourCC = [](char a, char b, char c, char d)
    {
        return static_cast<TSU32>(static_cast<TSU8>(a)) | (static_cast<TSU32>(static_cast<TSU8>(b)) << 8) |
               (static_cast<TSU32>(static_cast<TSU8>(c)) << 16) | (static_cast<TSU32>(static_cast<TSU8>(d)) << 24);
    };
    TSU32 const u32RenderTarget = 1;
    TSU32 const u32DepthStencil = 2;
    struct SCandidate
    {
        eEDepthMapFormat m_enuFormat;
        TSU32            m_u32DeviceFormat;
        TSU32            m_u32Usage;
    };
    // The order matters: the last supported candidate wins.
    SCandidate const arrCandidates[] = {
        {eEDepthMapFormat_R32F, 114, u32RenderTarget},
        {eEDepthMapFormat_R16F, 111, u32RenderTarget},
        {eEDepthMapFormat_D16, 80, u32DepthStencil},
        {eEDepthMapFormat_D24S8, 77, u32DepthStencil},
        {eEDepthMapFormat_DF16, FourCC('D', 'F', '1', '6'), u32DepthStencil},
        {eEDepthMapFormat_DF24, FourCC('D', 'F', '2', '4'), u32DepthStencil},
    };
    // No early exit, so later entries overwrite earlier ones. With R32F, D16 and D24S8 supported
    // and neither DF format available, the result is D24S8. Moving an entry changes the
    // preference.
    for (SCandidate const & Candidate : arrCandidates)
    {
        if (Supported(Candidate.m_u32DeviceFormat, Candidate.m_u32Usage, false))
            m_enuDirectionalShadowFormat = Candidate.m_enuFormat;
        if (Supported(Candidate.m_u32DeviceFormat, Candidate.m_u32Usage, true))
            m_enuPointShadowFormat = Candidate.m_enuFormat;
    }
    if (Supported(G::eEColorFormat_G32R32F, 1025, false))
        m_enuVarianceShadowFormat = eEDepthMapFormat_TwoFloat32;
}

// Gives up the pools and the instancing buffer. The pointer is nulled so the destructor does not
// release it again, and so GetHardwareInstancingVertexData can build a new buffer later.
bEResult eCShaderMaterialAdmin::Shutdown()
{
    DestroyShaderPools();
    if (m_pInstancingData)
        m_pInstancingData->ReleaseReference();
    m_pInstancingData = nullptr;
    return bEResult_Ok;
}

// Builds the buffer on first use and caches it: 256 floats holding 0, 1, 2 up to 255, one per
// instance, 1024 bytes in total. The caller gets the admin's own pointer without an added
// reference, and has to handle null.
eCGfxVertexData * eCShaderMaterialAdmin::GetHardwareInstancingVertexData()
{
    if (m_pInstancingData)
        return m_pInstancingData;
    G::eSGfxVertexBufDesc Desc;
    Desc.m_u32Size           = g_u32InstanceCount * sizeof(TSF32);
    Desc.m_u32Stride         = sizeof(TSF32);
    Desc.m_enuPool           = G::eEPoolType_Managed;
    Desc.m_pcLabel           = "eCShaderMaterialAdmin::GetHardwareInstancingVertexData";
    eCGfxVertexData * pData  = new eCGfxVertexData;
    TSU8 *            pBytes = nullptr;
    if (pData->Create(Desc) != bEResult_Ok || pData->LockBuffer(0, 0, 0, &pBytes) != bEResult_Ok || !pBytes)
    {
        // No device: nothing to bind, asked again next time.
        pData->ReleaseReference();
        return nullptr;
    }
    for (TSU32 i = 0; i < g_u32InstanceCount; ++i)
    {
        TSF32 const fIndex = static_cast<TSF32>(i);
        std::memcpy(pBytes + i * sizeof(TSF32), &fIndex, sizeof(TSF32));
    }
    pData->UnlockBuffer();
    // Cached only once it is filled, so a failed attempt never leaves a half-built buffer to be
    // returned by the next call.
    m_pInstancingData = pData;
    return m_pInstancingData;
}

// Polls the configured quality and reloads the pools only when it differs, then passes the game
// time to the timed elements. Since the configuration is read on every call, a differing
// configured value replaces one given to SetQuality.
void eCShaderMaterialAdmin::Process()
{
    TSI32 const iQuality = ClampQuality(ReadConfig<TSI32>("/Engine/Render/Shader/Quality", m_iQuality));
    if (iQuality != m_iQuality)
    {
        m_iQuality = iQuality;
        ReloadShaderPools();
    }
    // Elements get seconds, the timer's value divided by 1000: 2500 becomes 2.5.
    TSF32 const fSeconds = static_cast<TSF32>(eCTimer::GetInstance().GetGameTime()) / 1000.0f;
    // An element may leave the list while it is told the time.
    for (std::size_t i = 0; i < m_arrTimed.size(); ++i)
        m_arrTimed[i]->SetTime(fSeconds);
}

TSI32 eCShaderMaterialAdmin::ParseShaderVersion(bCString const & a_strText)
{
    for (TSI32 i = 0; i < 4; ++i)
        if (a_strText == bCString(g_arrVersionNames[i]))
            return i;
    return -1;
}

// Yields an empty string for an index outside 0 to 3, never null, so the result can go straight
// into a %s as in SetCurrentShaderVersion.
char const * eCShaderMaterialAdmin::GetShaderVersionName(TSI32 a_iVersion)
{
    return a_iVersion >= 0 && a_iVersion < 4 ? g_arrVersionNames[a_iVersion] : "";
}

namespace
{
    eCShaderMaterialAdmin::eFTraceLine g_pfnTrace = nullptr;
} // namespace

eCShaderMaterialAdmin::eFTraceLine eCShaderMaterialAdmin::SetTraceSink(eFTraceLine a_pfnSink)
{
    eFTraceLine const pfnOld = g_pfnTrace;
    g_pfnTrace               = a_pfnSink;
    return pfnOld;
}

// Does no formatting when no sink is set. Lines are cut at 1023 characters plus the terminator,
// and a formatting error, reported as a negative length, drops the line.
void eCShaderMaterialAdmin::Trace(char const * a_pcFormat, ...)
{
    if (!g_pfnTrace || !a_pcFormat)
        return;
    va_list Arguments;
    va_start(Arguments, a_pcFormat);
    char      acLine[1024];
    int const iLength = std::vsnprintf(acLine, sizeof(acLine), a_pcFormat, Arguments);
    va_end(Arguments);
    if (iLength >= 0)
        g_pfnTrace(bCString(acLine));
}

// Clamps the request to the device's range and reloads the pools only if the result differs from
// the current version. With a maximum of 2_0, asking for 3_0 while 2_0 is active traces a message
// and reloads nothing.
void eCShaderMaterialAdmin::SetCurrentShaderVersion(TSI32 a_iVersion)
{
    TSI32 const iVersion = std::clamp(a_iVersion, m_iMinShaderVersion, m_iMaxShaderVersion);
    if (iVersion != a_iVersion)
        Trace("eCShaderMaterialAdmin::SetCurrentShaderVersion - Can't set shader version: %s forced to shader "
              "version:%s ( min:%s max:%s )",
              GetShaderVersionName(a_iVersion), GetShaderVersionName(iVersion),
              GetShaderVersionName(m_iMinShaderVersion), GetShaderVersionName(m_iMaxShaderVersion));
    if (iVersion == m_iCurrentShaderVersion)
        return;
    m_iCurrentShaderVersion = iVersion;
    ReloadShaderPools();
}

// Reloads even when the value is unchanged, unlike Process, so it can also serve to force a
// reload.
void eCShaderMaterialAdmin::SetQuality(TSI32 a_iQuality)
{
    m_iQuality = ClampQuality(a_iQuality);
    ReloadShaderPools();
}

void eCShaderMaterialAdmin::ReloadShaderPools()
{
    ++m_iPoolReloads;
    ReadShaderPool();
}

// Compiles the shader for every version at every quality. The quality reaches a compile through
// the member that SetupShaderMacros reads, so the loop changes it directly instead of calling
// SetQuality, which would reload the pools at each step.
void eCShaderMaterialAdmin::CompileAllSystemDependencies(eCShaderBase * a_pShader)
{
    if (!a_pShader)
        return;
    TSI32 const iQuality = m_iQuality;
    for (TSI32 q = eEShaderQuality_Low; q <= eEShaderQuality_High; ++q)
    {
        m_iQuality = q;
        for (TSI32 v = eEShaderMaterialVersion_1_1; v <= eEShaderMaterialVersion_3_0; ++v)
            a_pShader->CompileVersion(static_cast<eEShaderMaterialVersion>(v), true);
    }
    // Puts the active quality back without a reload, since the pools were not touched by the loop.
    m_iQuality = iQuality;
}

// Appends one macro to the caller's list and leaves its other entries alone. At quality 2 shaders
// see XFX_QUALITY defined as 2, so they can choose code at compile time.
void eCShaderMaterialAdmin::SetupShaderMacros(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations) const
{
    eSShaderMaterialDeclaration & Quality = a_arrDeclarations.AddNew();
    Quality.m_strName                     = bCString("XFX_QUALITY");
    Quality.m_strValue.Format("%i", m_iQuality);
}

// Duplicates are accepted here, unlike in the timed list, so each registration needs its own
// UnRegisterShader call.
void eCShaderMaterialAdmin::RegisterShader(eCShaderBase * a_pShader)
{
    if (a_pShader)
        m_arrShaders.push_back(a_pShader);
}

void eCShaderMaterialAdmin::UnRegisterShader(eCShaderBase * a_pShader)
{
    // The last occurrence goes; the others keep their order.
    auto itShader = std::find(m_arrShaders.rbegin(), m_arrShaders.rend(), a_pShader);
    // A reverse iterator's base lies one past its element, so it is advanced once before the
    // conversion. From A, B, A, removing A leaves A, B. An unknown pointer changes nothing.
    if (itShader != m_arrShaders.rend())
        m_arrShaders.erase(std::next(itShader).base());
}

void eCShaderMaterialAdmin::RegisterTimedShaderEllement(eCShaderEllementBase * a_pEllement)
{
    // An element is listed at most once, so it gets one SetTime call per pass and a single
    // deregistration removes it.
    if (a_pEllement && std::find(m_arrTimed.begin(), m_arrTimed.end(), a_pEllement) == m_arrTimed.end())
        m_arrTimed.push_back(a_pEllement);
}

void eCShaderMaterialAdmin::DeregisterTimedShaderEllement(eCShaderEllementBase * a_pEllement)
{
    for (std::size_t i = m_arrTimed.size(); i-- > 0;)
        if (m_arrTimed[i] == a_pEllement)
        {
            m_arrTimed.erase(m_arrTimed.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

// A null fog, or one whose data can't be read, counts as no fog and zeroes the registers, so
// values from an earlier scene do not linger.
void eCShaderMaterialAdmin::SetFog(eCGfxFog * a_pFog)
{
    G::eSGfxFogData Fog;
    if (a_pFog && a_pFog->GetFog(Fog) == bEResult_Ok)
        SetFogData(&Fog);
    else
        SetFogData(nullptr);
}

void eCShaderMaterialAdmin::SetFogData(G::eSGfxFogData const * a_pFog)
{
    bCVector4 vecColour(0.0f, 0.0f, 0.0f, 0.0f);
    bCVector4 vecParameters(0.0f, 0.0f, 0.0f, 0.0f);
    if (a_pFog && a_pFog->m_bEnabled)
    {
        // Unpacks red, green and blue from bits 16, 8 and 0 into 0 to 1: 0xFF8040 gives about 1.0,
        // 0.502 and 0.251. The top byte is ignored and w is 0.
        vecColour = bCVector4(static_cast<TSF32>((a_pFog->m_u32Colour >> 16) & 0xFF) / 255.0f,
                              static_cast<TSF32>((a_pFog->m_u32Colour >> 8) & 0xFF) / 255.0f,
                              static_cast<TSF32>(a_pFog->m_u32Colour & 0xFF) / 255.0f, 0.0f);
        // An empty fog range would divide by zero: the parameters stay zero.
        TSF32 const fRange = a_pFog->m_fEnd - a_pFog->m_fStart;
        if (a_pFog->m_fDensity > 0.0f && fRange != 0.0f)
        {
            // Prepares a line so that x + y * distance is 0 at the start and equals the density at
            // the end. With start 100, end 300 and density 0.5, fK is 0.0025 and x is -0.25;
            // distance 200 then gives 0.25. Results outside the range are not clamped here.
            TSF32 const fK = a_pFog->m_fDensity / fRange;
            vecParameters  = bCVector4(-a_pFog->m_fStart * fK, fK, a_pFog->m_fDensity, 0.0f);
        }
    }
    m_PixelRegisters.SetRegister(g_u32PixelFogColour, vecColour);
    m_PixelRegisters.SetRegister(g_u32PixelFog, vecParameters);
    m_VertexRegisters.SetRegister(g_u32VertexFog, vecParameters);
}

void eCShaderMaterialAdmin::SetCamObstacleDistances(bCVector const & a_vecRange)
{
    // The two values form a ramp, distance * fX + fY, that is 0 at 50 units before the range's
    // first component and 1 at 100 units past it. For 200, fY is -1, so the ramp runs from 150 to
    // 300.
    TSF32 const       fX      = 1.0f / 150.0f;
    TSF32 const       fY      = -(a_vecRange[0] - 50.0f) / 150.0f;
    bCVector4 const & vecHeld = *m_PixelRegisters.GetRegister(g_u32PixelObstacle);
    // Looks through the read accessor first and asks for write access only when a value differs.
    // The comparison is exact, which works because equal input gives identical floats.
    if (vecHeld[0] == fX && vecHeld[1] == fY)
        return;
    bCVector4 * pRegister = m_PixelRegisters.AccessRegister(g_u32PixelObstacle);
    (*pRegister)[0]       = fX;
    (*pRegister)[1]       = fY;
}

void eCShaderMaterialAdmin::SetMaskRefrerence(TSF32 a_fReference)
{
    if ((*m_PixelRegisters.GetRegister(g_u32PixelObstacle))[3] == a_fReference)
        return;
    (*m_PixelRegisters.AccessRegister(g_u32PixelObstacle))[3] = a_fReference;
}

void eCShaderMaterialAdmin::SetVegationWindData(TSF32 a_fA, TSF32 a_fB, TSF32 a_fC, TSF32 a_fD)
{
    m_VertexRegisters.SetRegister(g_u32VertexWind, bCVector4(a_fA, a_fB, a_fC, a_fD));
}

// Each argument is optional, and a null one leaves its registers as they were. Otherwise a_pThree
// must point at three matrices and a_pFour at four vectors, filling registers 14 to 22 and 26 to
// 29; a_pOne fills 23 to 25.
void eCShaderMaterialAdmin::SetSpeedTreeData(bCMatrix const * a_pThree, bCMatrix const * a_pOne,
                                             bCVector4 const * a_pFour)
{
    if (a_pThree)
        for (TSU32 i = 0; i < 3; ++i)
            m_VertexRegisters.SetMatrix4x3Transposed(g_u32VertexTreeMatrices + 3 * i, a_pThree[i]);
    if (a_pOne)
        m_VertexRegisters.SetMatrix4x3Transposed(g_u32VertexTreeMatrix, *a_pOne);
    if (a_pFour)
        m_VertexRegisters.SetRegisters(g_u32VertexTreeVectors, 4, a_pFour);
}

// Derives the camera-dependent registers in one go. They are only stored here, so
// ExecuteShaderConstants has to run before a draw sees them. A null camera leaves the previous
// values in place.
void eCShaderMaterialAdmin::SetCamera(eCGfxCamera * a_pCamera)
{
    if (!a_pCamera)
        return;
    bCMatrix matDepthBiased = a_pCamera->GetDepthBiasProjectionMatrix();
    // Row vectors: a point goes through the view, then the projection.
    matDepthBiased *= a_pCamera->GetViewMatrix();
    bCVector vecFocalRange(0.0f, 0.0f, 0.0f);
    TSF32    fFarClip = 0.0f;
    if (g_pfnCurrentCamera && g_pfnCurrentCamera(vecFocalRange, fFarClip))
        SetCamObstacleDistances(vecFocalRange);
    else
        fFarClip = 0.0f;
    SetViewProjection(a_pCamera->GetViewProjectionMatrix(), matDepthBiased);
    m_VertexRegisters.SetMatrix4x4Transposed(g_u32VertexInvProjection, a_pCamera->GetProjectionMatrix().GetInverted());
    bCMatrix const & matInvView = a_pCamera->GetInverseViewMatrix();
    m_VertexRegisters.SetMatrix4x3Transposed(g_u32VertexInvView, matInvView);
    // The translation of the inverse view matrix is the camera's position in world space. It goes
    // to both blocks with the far clip distance in w.
    bCVector const & vecPosition = matInvView.GetTranslation();
    bCVector4 const  vecCamera(vecPosition.GetX(), vecPosition.GetY(), vecPosition.GetZ(), fFarClip);
    m_PixelRegisters.SetRegister(g_u32PixelCamera, vecCamera);
    m_VertexRegisters.SetRegister(g_u32VertexCamera, vecCamera);
    G::eSGfxViewport  Viewport = {};
    eCGfxMixerAdmin * pMixer   = Mixer();
    if (pMixer && pMixer->GetViewport(Viewport) == bEResult_Ok)
    {
        TSI32 const iWidth  = Viewport.m_Rect.GetWidth();
        TSI32 const iHeight = Viewport.m_Rect.GetHeight();
        // An empty viewport has no texel to offset by.
        if (iWidth > 0 && iHeight > 0)
            m_PixelRegisters.SetRegister(g_u32PixelViewport,
                                         bCVector4(0.5f, -0.5f, 0.5f + 0.5f / static_cast<TSF32>(iWidth),
                                                   0.5f + 0.5f / static_cast<TSF32>(iHeight)));
    }
}

// Keeps both matrices although only one goes into the registers, so EnableDepthBias can switch
// between them without a camera.
void eCShaderMaterialAdmin::SetViewProjection(bCMatrix const & a_matPlain, bCMatrix const & a_matDepthBiased)
{
    *m_pViewProjection            = a_matPlain;
    *m_pDepthBiasedViewProjection = a_matDepthBiased;
    m_VertexRegisters.SetMatrix4x4Transposed(g_u32VertexViewProjection,
                                             m_bDepthBias ? *m_pDepthBiasedViewProjection : *m_pViewProjection);
}

// Swaps the matrix in registers 0 to 3 and nothing else. When called within a pass, the change
// still has to be sent through ExecuteShaderConstants.
void eCShaderMaterialAdmin::EnableDepthBias(bool a_bOn)
{
    if (a_bOn == m_bDepthBias)
        return;
    m_bDepthBias = a_bOn;
    m_VertexRegisters.SetMatrix4x4Transposed(g_u32VertexViewProjection,
                                             m_bDepthBias ? *m_pDepthBiasedViewProjection : *m_pViewProjection);
}

void eCShaderMaterialAdmin::ExecuteShaderConstants(bool a_bAll)
{
    m_VertexRegisters.Execute(a_bAll);
    m_PixelRegisters.Execute(a_bAll);
}

void eCShaderMaterialAdmin::SetLightmap(eCGfxImageData * a_pImage, TSU8 a_u8Index)
{
    if (a_u8Index >= ms_iLightmapCount)
        return;
    eSShaderSampler & Sampler = m_arrLightmapSamplers[a_u8Index];
    if (Sampler.GetImage() == a_pImage)
        return;
    Sampler.SetImage(a_pImage);
    // BeginMaterial has already bound the samplers by this time, so a lightmap changed during a
    // material pass is bound at once. Outside one, it waits for the next ExecuteShaderSamplers.
    if (m_bInExecution)
        Sampler.Bind(g_u32LightmapUnit + a_u8Index, Sampler.GetImage());
}

void eCShaderMaterialAdmin::ExecuteShaderSamplers()
{
    m_ShadowMaskSampler.Bind(g_u32ShadowMaskUnit, m_ShadowMaskSampler.GetImage());
    m_RefractSampler.Bind(g_u32RefractUnit, m_RefractSampler.GetImage());
    m_DepthSampler.Bind(g_u32DepthUnit, m_DepthSampler.GetImage());
    for (TSU32 i = 0; i < ms_iLightmapCount; ++i)
        m_arrLightmapSamplers[i].Bind(g_u32LightmapUnit + i, m_arrLightmapSamplers[i].GetImage());
}

// Forgets what was last set on the device, so the next shader sets its state in full. The passes
// call this at both ends, because other code may change device state between them.
void eCShaderMaterialAdmin::ResetShaderCaches()
{
    eCShaderBase::ResetActives();
    eCShaderVersionBase::ResetConstantCache();
    eCShaderPoolEllement::ResetLastShaders();
}

// Returns false, changing nothing, if a material or special pass is open; the caller must then not
// call EndMaterial for it. Without a mixer the render states are skipped, but the pass still
// opens.
bool eCShaderMaterialAdmin::BeginMaterial()
{
    eCShaderBase::AssertRenderThread();
    if (m_bInExecution || m_bInSpecialPass)
        return false;
    if (eCGfxMixerAdmin * pMixer = Mixer())
    {
        pMixer->BeginRenderStateBlock();
        pMixer->SetMasterFogging(G::eEMasterFogging_None);
        pMixer->SetMasterCullingMode(G::eEMasterCullingMode_None);
    }
    ResetShaderCaches();
    // Passing true requests the whole blocks rather than just the changes, since the device may
    // hold other values at the start of a pass.
    ExecuteShaderConstants(true);
    ExecuteShaderSamplers();
    m_bInExecution = true;
    return true;
}

bool eCShaderMaterialAdmin::EndMaterial()
{
    if (!m_bInExecution)
        return false;
    if (eCGfxMixerAdmin * pMixer = Mixer())
    {
        pMixer->EndRenderStateBlock();
        pMixer->SetMasterRenderMode(G::eEMasterRenderMode_None);
        pMixer->SetMasterDepthTesting(G::eEMasterCmpFunc_None);
        pMixer->SetMasterDepthWrite(G::eEMasterWrite_None);
    }
    ResetShaderCaches();
    // Unbinds units 0 to 5 so that no image stays bound as a texture after the pass, which matters
    // if it is a render target drawn to next.
    if (eCGfxMixerAdmin * pMixer = Mixer())
        for (TSU32 u32Unit = 0; u32Unit <= 5; ++u32Unit)
            pMixer->SetTextureNULL(u32Unit);
    m_bInExecution = false;
    return true;
}

// Opens a special pass with fixed render states and type 0. The colour flag switches colour and
// alpha writing together. Unlike BeginMaterial, it binds no global samplers.
bool eCShaderMaterialAdmin::BeginZPass(bool a_bZWrite, bool a_bColorWrite)
{
    eCShaderBase::AssertRenderThread();
    if (m_bInExecution || m_bInSpecialPass)
        return false;
    eSShaderRenderStates States;
    States.m_AlphaTest           = {0, 8};
    States.m_u32AlphaTestMode    = 1;
    States.m_u8AlphaBlending     = 0;
    States.m_u32SourceBlend      = 2;
    States.m_u32DestinationBlend = 1;
    States.m_u32DepthWrite       = a_bZWrite ? 2 : 1;
    States.m_u32RenderMode       = 0;
    States.m_u32DepthCompare     = 4;
    States.m_u8ColorWriting      = a_bColorWrite ? 1 : 0;
    States.m_u8AlphaWriting      = a_bColorWrite ? 1 : 0;
    m_bZWrite                    = a_bZWrite;
    if (eCGfxMixerAdmin * pMixer = Mixer())
    {
        pMixer->BeginRenderStateBlock();
        // Has to follow BeginRenderStateBlock, so that these states belong to the block EndZPass
        // closes.
        SetCurrentRenderStates(States);
        pMixer->SetMasterFogging(G::eEMasterFogging_None);
        pMixer->SetMasterCullingMode(G::eEMasterCullingMode_None);
    }
    m_iSpecialPassType = 0;
    ResetShaderCaches();
    ExecuteShaderConstants(true);
    m_bInSpecialPass = true;
    return true;
}

// The type is stored after the basic version succeeds, because that one sets it to 0. A refused
// call leaves the type of the running pass alone.
bool eCShaderMaterialAdmin::BeginZPass(TSI32 a_iSpecialPassType, bool a_bZWrite, bool a_bColorWrite)
{
    if (!BeginZPass(a_bZWrite, a_bColorWrite))
        return false;
    m_iSpecialPassType = a_iSpecialPassType;
    return true;
}

bool eCShaderMaterialAdmin::EndZPass()
{
    if (!m_bInSpecialPass)
        return false;
    ResetShaderCaches();
    if (eCGfxMixerAdmin * pMixer = Mixer())
    {
        pMixer->EndRenderStateBlock();
        pMixer->SetMasterRenderMode(G::eEMasterRenderMode_None);
        pMixer->SetMasterDepthTesting(G::eEMasterCmpFunc_None);
        pMixer->SetMasterDepthWrite(G::eEMasterWrite_None);
    }
    m_bInSpecialPass   = false;
    m_iSpecialPassType = ms_iSpecialPassNone;
    return true;
}

// Shares the special pass flag with the depth passes, so it can't be nested with them and ends
// through the same code. It also binds the samplers, so the depth map and lightmaps must be set
// before the call.
bool eCShaderMaterialAdmin::BeginRadiosityPass(TSU32 a_u32DepthCompare)
{
    eCShaderBase::AssertRenderThread();
    if (m_bInExecution || m_bInSpecialPass)
        return false;
    eSShaderRenderStates States;
    States.m_u32DepthCompare     = a_u32DepthCompare;
    States.m_AlphaTest           = {0, 8};
    States.m_u32AlphaTestMode    = 1;
    States.m_u8AlphaBlending     = 0;
    States.m_u8ColorWriting      = 1;
    States.m_u8AlphaWriting      = 1;
    States.m_u32SourceBlend      = 2;
    States.m_u32DestinationBlend = 1;
    States.m_u32RenderMode       = 0;
    States.m_u32DepthWrite       = 2;
    if (eCGfxMixerAdmin * pMixer = Mixer())
    {
        pMixer->BeginRenderStateBlock();
        SetCurrentRenderStates(States);
        pMixer->SetMasterFogging(G::eEMasterFogging_None);
        pMixer->SetMasterCullingMode(G::eEMasterCullingMode_None);
        // Makes each of the first four texture stages read the coordinate set of its own number,
        // undoing any other mapping left by earlier drawing.
        for (TSU32 i = 0; i < 4; ++i)
            pMixer->SetTextureCoordIndex(i, i);
    }
    m_bInSpecialPass   = true;
    m_iSpecialPassType = 5;
    ResetShaderCaches();
    ExecuteShaderConstants(true);
    // The depth map set for the pass (a radiosity sample's last peeled
    // layer) and the lightmaps are what its shaders read.
    ExecuteShaderSamplers();
    return true;
}

void eCShaderMaterialAdmin::SetCurrentRenderStates(eSShaderRenderStates const & a_States)
{
    // In this mode the reference also goes to the shader, scaled by 256: 128 becomes 0.5 and 255
    // becomes about 0.996. It happens before the mixer check, so the register is updated even
    // without a mixer.
    if (a_States.m_u32AlphaTestMode == 2)
        SetMaskRefrerence(static_cast<TSF32>(a_States.m_AlphaTest.m_u32Reference) / 256.0f);
    eCGfxMixerAdmin * pMixer = Mixer();
    if (!pMixer)
        return;
    pMixer->SetMasterAlphaTesting(G::eEMasterAlphaTest_On, a_States.m_AlphaTest);
    pMixer->SetMasterAlphaBlending(a_States.m_u8AlphaBlending != 0);
    // The blend factors are sent only while blending is on; otherwise the mixer keeps its earlier
    // factors.
    if (a_States.m_u8AlphaBlending)
        pMixer->SetMasterBlending(static_cast<G::eEMasterBlending>(a_States.m_u32SourceBlend),
                                  static_cast<G::eEMasterBlending>(a_States.m_u32DestinationBlend));
    pMixer->SetMasterDepthWrite(static_cast<G::eEMasterWrite>(a_States.m_u32DepthWrite));
    pMixer->SetMasterRenderMode(
        static_cast<G::eEMasterRenderMode>(a_States.m_u32RenderMode ? a_States.m_u32RenderMode : m_iRenderMode));
    pMixer->SetMasterDepthTesting(static_cast<G::eEMasterCmpFunc>(a_States.m_u32DepthCompare));
    pMixer->SetMasterColorWriting(a_States.m_u8ColorWriting != 0);
    pMixer->SetMasterAlphaWriting(a_States.m_u8AlphaWriting != 0);
}

bool eCShaderMaterialAdmin::EndRadiosityPass()
{
    return EndZPass();
}

void eCShaderMaterialAdmin::SetOverwriteIndicator(TSI32 a_iMode)
{
    // Holds the mode to 0 up to ms_iIndicatorCount - 1, so a negative request gives 0 and one too
    // large gives the last mode.
    m_iIndicator = std::clamp(a_iMode, 0, ms_iIndicatorCount - 1);
}
