/*
 * Stores the addressing, filter and sRGB settings of a texture slot together with a counted image
 * and a counted resource, and applies them to a texture unit. Resources are reached only through
 * hooks installed from outside, which do the counting and supply the image to bind. The hooks and
 * the error image are shared by all samplers, so the reference hook has to be installed before a
 * resource is assigned.
 */
#include "engine/components/shadermaterial/admin/ts_shadersampler.h"

#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxmixer.h"

namespace
{
    eSShaderSampler::SResourceHooks g_ResourceHooks;
    eSShaderSampler::SImageHooks    g_ImageHooks;
    eCGfxImageData *                g_pErrorImage = nullptr;

    // The device's sampler-state identifiers the slot sets, in order.
    enum ESamplerState : TSU32
    {
        ESamplerState_AddressU    = 1,
        ESamplerState_AddressV    = 2,
        ESamplerState_MagFilter   = 5,
        ESamplerState_MinFilter   = 6,
        ESamplerState_MipFilter   = 7,
        ESamplerState_MipLODBias  = 8,
        ESamplerState_SRGBTexture = 11
    };
} // namespace

void eSShaderSampler::SetResourceHooks(SResourceHooks const & a_Hooks)
{
    g_ResourceHooks = a_Hooks;
}

eSShaderSampler::SResourceHooks const & eSShaderSampler::GetResourceHooks()
{
    return g_ResourceHooks;
}

void eSShaderSampler::SetImageHooks(SImageHooks const & a_Hooks)
{
    g_ImageHooks = a_Hooks;
}

eSShaderSampler::SImageHooks const & eSShaderSampler::GetImageHooks()
{
    return g_ImageHooks;
}

void eSShaderSampler::SetErrorImage(eCGfxImageData * a_pImage)
{
    // Only the pointer is kept and no reference is taken, so the image must stay alive while it is
    // set here.
    g_pErrorImage = a_pImage;
}

eCGfxImageData * eSShaderSampler::GetErrorImage()
{
    return g_pErrorImage;
}

// Assignment releases whatever the pointer members held, so this relies on them starting out null.
eSShaderSampler::eSShaderSampler(eSShaderSampler const & a_Source)
{
    *this = a_Source;
}

eSShaderSampler & eSShaderSampler::operator=(eSShaderSampler const & a_Source)
{
    if (this == &a_Source)
        return *this;
    m_u32AddressU   = a_Source.m_u32AddressU;
    m_u32AddressV   = a_Source.m_u32AddressV;
    m_u32MinFilter  = a_Source.m_u32MinFilter;
    m_u32MagFilter  = a_Source.m_u32MagFilter;
    m_u32MipFilter  = a_Source.m_u32MipFilter;
    m_bSRGB         = a_Source.m_bSRGB;
    m_u32MipLODBias = a_Source.m_u32MipLODBias;
    // Both go through the setters so that this copy takes its own references.
    SetImage(a_Source.m_pImage);
    SetResource(a_Source.m_pResource);
    return *this;
}

eSShaderSampler::~eSShaderSampler()
{
    SetImage(nullptr);
    SetResource(nullptr);
}

// The states are set even when there is no image to bind. A null a_pImage selects the error image,
// not m_pImage.
void eSShaderSampler::Bind(TSU32 a_u32Unit, eCGfxImageData * a_pImage) const
{
    typedef eCGfxShared G;
    if (eCGfxMixerAdmin * pMixer = eCGfxMixerAdmin::GetInstance())
    {
        auto const Set = [&](TSU32 a_u32State, TSU32 a_u32Value)
        { pMixer->SetSamplerState(a_u32Unit, static_cast<G::eESamplerState>(a_u32State), a_u32Value); };
        Set(ESamplerState_AddressU, m_u32AddressU);
        Set(ESamplerState_AddressV, m_u32AddressV);
        Set(ESamplerState_MagFilter, m_u32MagFilter);
        Set(ESamplerState_MinFilter, m_u32MinFilter);
        Set(ESamplerState_MipFilter, m_u32MipFilter);
        Set(ESamplerState_MipLODBias, m_u32MipLODBias);
        Set(ESamplerState_SRGBTexture, m_bSRGB ? 1u : 0u);
    }
    eCGfxImageData * pImage = a_pImage ? a_pImage : g_pErrorImage;
    if (!pImage)
        return;
    // The unit has to be given before Execute, which takes no unit of its own.
    pImage->SetUnitNumber(a_u32Unit);
    pImage->Execute();
}

// Without a resource or an image hook, or when the hook returns null, Bind falls back on the error
// image.
void eSShaderSampler::BindResource(TSU32 a_u32Unit) const
{
    eCGfxImageData * pImage = nullptr;
    if (m_pResource && g_ResourceHooks.m_pfnImage)
        pImage = g_ResourceHooks.m_pfnImage(m_pResource, a_u32Unit);
    Bind(a_u32Unit, pImage);
}

void eSShaderSampler::SetImage(eCGfxImageData * a_pImage)
{
    if (a_pImage == m_pImage)
        return;
    if (a_pImage)
        a_pImage->AddReference();
    // The member already holds the new image when the old one is released, so code run by that
    // release never finds the old pointer here.
    eCGfxImageData * pOld = m_pImage;
    m_pImage              = a_pImage;
    if (pOld)
        pOld->ReleaseReference();
}

void eSShaderSampler::SetResource(eCImageResource2 * a_pResource)
{
    if (a_pResource == m_pResource)
        return;
    // Without the hooks no resource can be held safely.
    if (!g_ResourceHooks.m_pfnReference)
        a_pResource = nullptr;
    // The hook takes a signed step: 1 adds a hold here, and -1 below gives up the old one.
    // Assigning the resource already held returns early and leaves its count alone.
    if (a_pResource)
        g_ResourceHooks.m_pfnReference(a_pResource, 1);
    eCImageResource2 * pOld = m_pResource;
    m_pResource             = a_pResource;
    if (pOld && g_ResourceHooks.m_pfnReference)
        g_ResourceHooks.m_pfnReference(pOld, -1);
}
