/*
 * Supplies an image as the single output of a filter: a texture set from outside, one of two maps
 * of the material admin, or generated noise. An update passes through OnUpdateOutput to the
 * virtual UpdateOutputTexture, where the noise filter builds its texture; consumers then fetch the
 * image through GetOutputAt, which asks GetTexture for the source of the current mode. The held
 * texture is reference counted, and changes to it go through SetTexture. Setters only store
 * values, so a new noise size takes effect with the next update.
 */
#include "engine/components/imagefilter/ts_imagefiltertexture.h"

#include "bedrock/math/ts_random.h"
#include "bedrock/math/ts_vector4.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCImageFilterTexture, eCImageFilterBase)
{
    bTPropertyContainer<eEIFTextureMode>::SetDefault(eEIFTextureMode_Custom);
    TS_PROPERTY_MEMBER(eCImageFilterTexture, m_enuTextureMode, "TextureMode", "", "", bEPropertyType_Default, 0)
        .AddEnumValue("eEIFTextureMode_Custom", eEIFTextureMode_Custom)
        .AddEnumValue("eEIFTextureMode_SolidBackBuffer", eEIFTextureMode_SolidBackBuffer)
        .AddEnumValue("eEIFTextureMode_DepthBuffer", eEIFTextureMode_DepthBuffer);
}

eCImageFilterTexture::eCImageFilterTexture()
{
    m_enuTextureMode = eEIFTextureMode_Custom;
}

// Delegating first gives a completely constructed object, which the assignment needs: SetTexture
// compares with the held pointer and releases it.
eCImageFilterTexture::eCImageFilterTexture(eCImageFilterTexture const & a_Source) : eCImageFilterTexture()
{
    *this = a_Source;
}

eCImageFilterTexture & eCImageFilterTexture::operator=(eCImageFilterTexture const & a_Source)
{
    if (this != &a_Source)
    {
        eCImageFilterBase::operator=(a_Source);
        m_enuTextureMode = a_Source.m_enuTextureMode;
        // Copies share the image. The texels are not duplicated; this filter takes a reference of
        // its own.
        SetTexture(a_Source.m_pTexture);
    }
    return *this;
}

eCImageFilterTexture::~eCImageFilterTexture()
{
    SetTexture(nullptr);
}

TSI32 eCImageFilterTexture::GetOutputCount() const
{
    return 1;
}

// The pointer is borrowed: no reference is added for the caller. The mode is evaluated on each
// call, so the admin's maps are the ones it has at that moment, and null comes back when there is
// no admin, no texture or an unknown mode.
eCGfxImageData * eCImageFilterTexture::GetTexture() const
{
    eCShaderMaterialAdmin * const pMaterials = eCShaderMaterialAdmin::GetInstance();
    switch (m_enuTextureMode.GetValue())
    {
    case eEIFTextureMode_Custom:
        return m_pTexture;
    case eEIFTextureMode_SolidBackBuffer:
        return pMaterials ? pMaterials->GetRefractmap() : nullptr;
    case eEIFTextureMode_DepthBuffer:
        return pMaterials ? pMaterials->GetDepthmap() : nullptr;
    default:
        return nullptr;
    }
}

// False means a wrong index, nothing else. Without an image the result is still true and a_Output
// stays as the caller passed it, so a caller has to look at the image and not only at the return
// value.
TSBool eCImageFilterTexture::GetOutputAt(TSI32 a_iIndex, eSOutput & a_Output) const
{
    if (a_iIndex != 0)
        return TSFalse;
    eCGfxImageData * const pImage = GetTexture();
    if (!pImage)
        return TSTrue;
    a_Output.SetImage(pImage);
    a_Output.m_strName = GetName();
    if (m_pTexture)
        a_Output.m_Size = bCPoint(static_cast<TSI32>(m_pTexture->GetLayersDescription().m_u32Width),
                                  static_cast<TSI32>(m_pTexture->GetLayersDescription().m_u32Height));
    return TSTrue;
}

TSBool eCImageFilterTexture::OnUpdateOutput(TSI32 a_iIndex)
{
    if (!eCImageFilterBase::OnUpdateOutput(a_iIndex))
        return TSFalse;
    return a_iIndex == 0 ? UpdateOutputTexture() : TSFalse;
}

// A texture set from outside or owned by the admin needs no work here. The random filter overrides
// this step to build its image.
TSBool eCImageFilterTexture::UpdateOutputTexture()
{
    return TSTrue;
}

// Takes a reference on the new image before giving up the old one, so an image kept alive only
// through the old one survives the exchange. Null clears the texture, and setting the held image
// again changes no count.
void eCImageFilterTexture::SetTexture(eCGfxImageData * a_pTexture)
{
    if (a_pTexture == m_pTexture)
        return;
    if (a_pTexture)
        a_pTexture->AddReference();
    if (m_pTexture)
        m_pTexture->ReleaseReference();
    m_pTexture = a_pTexture;
}

void eCImageFilterTexture::SetTextureMode(bTPropertyContainer<eEIFTextureMode> const & a_Mode)
{
    // The value changes between the two notifications, so code reacting to them sees the old value
    // on enter and the new one on exit.
    NotifyPropertyValueChangedEnterEx("TextureMode", TSFalse);
    m_enuTextureMode = a_Mode;
    NotifyPropertyValueChangedExitEx("TextureMode", TSFalse);
}

// ---------------------------------------------------------------------------
// Random texture
// ---------------------------------------------------------------------------

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCImageFilterTextureRandom, eCImageFilterTexture)
{
    TS_PROPERTY_MEMBER(eCImageFilterTextureRandom, m_iWidth, "Width", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCImageFilterTextureRandom, m_iHeight, "Height", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCImageFilterTextureRandom, m_iLayers, "Layers", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCImageFilterTextureRandom, m_bGenMipMaps, "GenMipMaps", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCImageFilterTextureRandom, m_bNormalize, "Normalize", "", "", bEPropertyType_Default, 0);
}

// The base copy shares the source's image. As the sizes are copied too, the next update finds them
// matching and keeps that image. Once a size changes, the copy builds its own image and the source
// keeps the old one.
eCImageFilterTextureRandom::eCImageFilterTextureRandom(eCImageFilterTextureRandom const & a_Source)
    : eCImageFilterTexture(a_Source)
{
    m_iWidth      = a_Source.m_iWidth;
    m_iHeight     = a_Source.m_iHeight;
    m_iLayers     = a_Source.m_iLayers;
    m_bGenMipMaps = a_Source.m_bGenMipMaps;
    m_bNormalize  = a_Source.m_bNormalize;
}

eCImageFilterTextureRandom & eCImageFilterTextureRandom::operator=(eCImageFilterTextureRandom const & a_Source)
{
    if (this != &a_Source)
    {
        eCImageFilterTexture::operator=(a_Source);
        m_iWidth      = a_Source.m_iWidth;
        m_iHeight     = a_Source.m_iHeight;
        m_iLayers     = a_Source.m_iLayers;
        m_bGenMipMaps = a_Source.m_bGenMipMaps;
        m_bNormalize  = a_Source.m_bNormalize;
    }
    return *this;
}

// The base destructor clears the texture again, which then returns at once because the pointer is
// already null.
eCImageFilterTextureRandom::~eCImageFilterTextureRandom()
{
    SetTexture(nullptr);
}

// Sets the starting values but builds no texture; that waits for the first update.
bEResult eCImageFilterTextureRandom::PostInitializeProperties()
{
    m_iWidth      = 128;
    m_iHeight     = 128;
    m_iLayers     = 4;
    m_bGenMipMaps = TSTrue;
    m_bNormalize  = TSFalse;
    return eCImageFilterTexture::PostInitializeProperties();
}

// Keeps the held texture while width, height and level count match, otherwise builds a new one
// completely before exchanging it. Where this returns false, the previous texture is still in
// place.
TSBool eCImageFilterTextureRandom::UpdateOutputTexture()
{
    typedef eCGfxShared  GTR;
    GTR::eSGfxLayersDesc Desc;
    // The casts turn a negative size into a huge one, but the range check below rejects it before
    // the description reaches Create.
    Desc.m_u32Width     = static_cast<TSU32>(m_iWidth);
    Desc.m_u32Height    = static_cast<TSU32>(m_iHeight);
    Desc.m_u32Depth     = 0;
    Desc.m_u8CubeMap    = 0;
    Desc.m_u32MipLevels = static_cast<TSU32>(m_iLayers);
    Desc.m_u32Usage     = 0;
    Desc.m_enuFormat    = GTR::eEColorFormat_A8R8G8B8;
    Desc.m_enuPool      = GTR::eEPoolType_Managed;
    Desc.m_pcLabel      = ms_pcTextureLabel;

    eCGfxImageData * const pHeld = GetCustomTexture();
    if (pHeld)
    {
        GTR::eSGfxLayersDesc const & Held = pHeld->GetLayersDescription();
        if (Held.m_u32MipLevels == Desc.m_u32MipLevels && Held.m_u32Height == Desc.m_u32Height &&
            Held.m_u32Width == Desc.m_u32Width)
            return TSTrue;
    }
    // The sizes come from documents: a size the device cannot hold, or one
    // that would allocate without bound, keeps the texture there is.
    if (m_iWidth <= 0 || m_iHeight <= 0 || m_iWidth > ms_iMaxSide || m_iHeight > ms_iMaxSide || m_iLayers < 0)
        return TSFalse;
    eCGfxImageData * const pImage = new eCGfxImageData;
    if (pImage->Create(Desc) != bEResult_Ok)
    {
        pImage->ReleaseReference();
        return TSFalse;
    }
    // With generated mipmaps only level 0 is filled here and the rest is filtered from it.
    // Otherwise each level gets noise of its own: with 4 layers, 128 x 128 is followed by sides of
    // 64, 32 and 16. The loop also ends once a side has been halved to 0, so a layer count too
    // high for the size does no harm.
    TSI32 const iLevels = m_bGenMipMaps ? 1 : (m_iLayers == 0 ? 9 : m_iLayers);
    TSI32       iWidth  = m_iWidth;
    TSI32       iHeight = m_iHeight;
    for (TSI32 iLevel = 0; iLevel < iLevels && iWidth > 0 && iHeight > 0; ++iLevel)
    {
        TSI32  iPitch      = 0;
        TSI32  iSlicePitch = 0;
        void * pBits       = nullptr;
        if (pImage->LockLayer(static_cast<TSU32>(iLevel), GTR::eECubeMapFace_None, 0, iPitch, iSlicePitch, &pBits) ==
                bEResult_Ok &&
            pBits)
        {
            // The lock reports the pitch in bytes, while UpdateLevel steps in texels of 4 bytes:
            // 512 bytes are 128 texels. A row may be longer than the width, so the pitch must not
            // be replaced by it.
            UpdateLevel(static_cast<TSU32 *>(pBits), iWidth, iHeight,
                        static_cast<TSI32>(static_cast<TSU32>(iPitch) / 4u));
            pImage->UnlockLayer(GTR::eECubeMapFace_None, static_cast<TSU32>(iLevel));
        }
        iWidth /= 2;
        iHeight /= 2;
    }
    if (m_bGenMipMaps)
        if (eCGfxAssistantAdmin * const pAssistant = g_GetImageFilterAssistant())
            pAssistant->GenerateMipMaps(*pImage, 0, GTR::eECopyFilter_Box);
    // SetTexture adds the filter's reference before the creation reference is released. In the
    // opposite order the image would be destroyed before it is held.
    SetTexture(pImage);
    pImage->ReleaseReference();
    return GetCustomTexture() != nullptr;
}

TSBool eCImageFilterTextureRandom::UpdateLevel(TSU32 * a_pTexels, TSI32 a_iWidth, TSI32 a_iHeight, TSI32 a_iPitch)
{
    // The generator is a shared instance, so filling a level advances the sequence for its other
    // users: 128 x 128 texels at 8 draws each take 131072 numbers.
    bCMersenneTwister & Random = bCMersenneTwister::GetInstance();
    // Maps -1..1 to 0..255 and cuts off the fraction: -1 gives 0, 0 gives 127 and 1 gives 255.
    // Values outside that range would not fit the 8 bits each channel has in the packed texel.
    auto const          Byte   = [](TSF32 a_fValue) -> TSU32
    { return static_cast<TSU32>(static_cast<TSI32>((a_fValue * 0.5f + 0.5f) * 255.0f)); };
    for (TSI32 y = 0; y < a_iHeight; ++y)
    {
        TSU32 * const pRow = a_pTexels + static_cast<size_t>(y) * static_cast<size_t>(a_iPitch);
        for (TSI32 x = 0; x < a_iWidth; ++x)
        {
            TSF32 a[8];
            for (TSF32 & fDraw : a)
                fDraw = Random.RandF();
            // Each component is the difference of two draws, which centres the noise on 0 and
            // makes small values more frequent than large ones.
            bCVector4 vecValue(a[3] - a[7], a[2] - a[6], a[1] - a[5], a[0] - a[4]);
            // A zero direction (all three differences 0) stays zero.
            if (m_bNormalize && (vecValue.GetX() != 0.0f || vecValue.GetY() != 0.0f || vecValue.GetZ() != 0.0f))
            {
                // W is set aside so that the length comes from X, Y and Z alone: (0.3, 0.4, 0)
                // becomes (0.6, 0.8, 0). The alpha noise is put back unchanged.
                TSF32 const fW = vecValue.GetW();
                vecValue.SetW(0.0f);
                vecValue.Normalize();
                vecValue.SetW(fW);
            }
            pRow[x] = (Byte(vecValue.GetW()) << 24) | (Byte(vecValue.GetX()) << 16) | (Byte(vecValue.GetY()) << 8) |
                      Byte(vecValue.GetZ());
        }
    }
    return TSTrue;
}

// NAME forms both the method name and the string for the notifications, so it must be spelled
// exactly like the property registered above.
#define TS_RANDOM_TEXTURE_SETTER(NAME, TYPE, MEMBER)                                                                   \
    void eCImageFilterTextureRandom::Set##NAME(TYPE const & a_Value)                                                   \
    {                                                                                                                  \
        NotifyPropertyValueChangedEnterEx(#NAME, TSFalse);                                                             \
        MEMBER = a_Value;                                                                                              \
        NotifyPropertyValueChangedExitEx(#NAME, TSFalse);                                                              \
    }
TS_RANDOM_TEXTURE_SETTER(Width, TSI32, m_iWidth)
TS_RANDOM_TEXTURE_SETTER(Height, TSI32, m_iHeight)
TS_RANDOM_TEXTURE_SETTER(Layers, TSI32, m_iLayers)
TS_RANDOM_TEXTURE_SETTER(GenMipMaps, TSBool, m_bGenMipMaps)
TS_RANDOM_TEXTURE_SETTER(Normalize, TSBool, m_bNormalize)
#undef TS_RANDOM_TEXTURE_SETTER

bCPropertyObjectTypeBase const * eCImageFilterTexture::GetScheduleClass() const
{
    // The type is named explicitly, so a subclass without its own override reports this class and
    // not its own.
    return &eCImageFilterTexture::GetThisType();
}

bCPropertyObjectTypeBase const * eCImageFilterTextureRandom::GetScheduleClass() const
{
    return &eCImageFilterTextureRandom::GetThisType();
}
