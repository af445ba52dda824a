#ifndef TS_SHADERSAMPLER_H_INCLUDED
#define TS_SHADERSAMPLER_H_INCLUDED

// eSShaderSampler: one sampler slot, its seven sampler states in the render
// device's numbering (address 1 wrap, 3 clamp; filter 0 none, 1 point,
// 2 linear) and its texture: a device image in the admin's global slots, an
// image resource in a material's sampler pool. Both are held with a
// reference.
//
// The image resource lives in a later engine folder; the resource system
// installs the hooks through which a slot references it and asks for its
// device image (or its place-holder while it loads). Without hooks a slot
// holds no resource.

#include "bedrock/kernel/ts_string.h"
#include "engine_export.h"

class eCGfxImageData;
class eCImageResource2;

struct ENGINE_EXPORT eSShaderSampler
{
    struct SResourceHooks
    {
        // Adds (+1) or drops (-1) a reference.
        void (*m_pfnReference)(eCImageResource2 * a_pResource, TSI32 a_iDelta) = nullptr;
        // Requests the resource's data without waiting and answers its device
        // image, or its place-holder for the unit while it is not loaded.
        eCGfxImageData * (*m_pfnImage)(eCImageResource2 * a_pResource, TSU32 a_u32Unit) = nullptr;
    };
    static void                   SetResourceHooks(SResourceHooks const & a_Hooks);
    static SResourceHooks const & GetResourceHooks();
    // How the samplers of a material find the images they name; without
    // hooks no name finds an image.
    struct SImageHooks
    {
        // The image resource of a file name, or null.
        eCImageResource2 * (*m_pfnFind)(bCString const & a_strFile) = nullptr;
        // False for a resource whose file could not be found or read.
        bool (*m_pfnExists)(eCImageResource2 * a_pImage) = nullptr;
        // The image's title with its compiled extension.
        bCString (*m_pfnFileName)(eCImageResource2 * a_pImage)                              = nullptr;
        void (*m_pfnSize)(eCImageResource2 * a_pImage, TSI32 & a_iWidth, TSI32 & a_iHeight) = nullptr;
        // Queues an asynchronous load of the image's data.
        void (*m_pfnPrefetch)(eCImageResource2 * a_pImage) = nullptr;
        // Loads the image's data before it returns (offline passes, which
        // draw once and cannot wait for a queued load); without it such a
        // pass queues the load as m_pfnPrefetch does.
        void (*m_pfnLoad)(eCImageResource2 * a_pImage) = nullptr;
    };
    static void                SetImageHooks(SImageHooks const & a_Hooks);
    static SImageHooks const & GetImageHooks();
    // The image bound where a slot has none (the admin's error image).
    static void             SetErrorImage(eCGfxImageData * a_pImage);
    static eCGfxImageData * GetErrorImage();

    eSShaderSampler() = default;
    eSShaderSampler(eSShaderSampler const & a_Source);
    eSShaderSampler & operator=(eSShaderSampler const & a_Source);
    ~eSShaderSampler();

    // Sets the unit's seven sampler states, then executes the image (or the
    // error image) on that unit.
    void Bind(TSU32 a_u32Unit, eCGfxImageData * a_pImage) const;
    // Binds the held resource's image on the unit.
    void BindResource(TSU32 a_u32Unit) const;
    // Reference the new, release the old.
    void SetImage(eCGfxImageData * a_pImage);
    void SetResource(eCImageResource2 * a_pResource);

    eCGfxImageData *   GetImage() const { return m_pImage; }
    eCImageResource2 * GetResource() const { return m_pResource; }

    TSU32 m_u32AddressU   = 1;
    TSU32 m_u32AddressV   = 1;
    TSU32 m_u32MinFilter  = 2;
    TSU32 m_u32MagFilter  = 2;
    TSU32 m_u32MipFilter  = 2;
    bool  m_bSRGB         = false;
    TSU32 m_u32MipLODBias = 0;

private:
    eCGfxImageData *   m_pImage    = nullptr;
    eCImageResource2 * m_pResource = nullptr;
};

#endif
