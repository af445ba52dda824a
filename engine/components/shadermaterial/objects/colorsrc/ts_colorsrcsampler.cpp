/*
 * Feeds a texture, or a numbered sequence of textures, into the shader graph as a colour. The file
 * name is resolved into an image list and a type (single, animated or switched), and the first
 * image goes into the sampler together with the addressing and filter states. For a compile,
 * UpdateShaderConstants must come first to take the sampler and forget the old interpolator, then
 * GetDeclarations claims an interpolator, then GetImplementation writes the tex2D call using both.
 * Between compiles SetTime and SetSwitch only exchange the texture in the sampler.
 */
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcsampler.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_point.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/shadermaterial/admin/ts_shadersampler.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcconstantswitch.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcsamplerimages.h"
#include "engine/components/shadermaterial/objects/shader/ts_shadermaterialdeclaration.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCColorSrcSampler, eCColorSrcBase)
{
    TS_PROPERTY_MEMBER_CONV(eCColorSrcSampler, m_strImageFilePath, bCPropertyTypeConverterImageResource,
                            "ImageFilePath");
    // The default is set on the container type and not on one member, so this single call serves
    // both TexRepeatU and TexRepeatV.
    bTPropertyContainer<eEColorSrcSampleTexRepeat>::SetDefault(eEColorSrcSampleTexRepeat_Wrap);
    TS_PROPERTY_MEMBER(eCColorSrcSampler, m_enuTexRepeatU, "TexRepeatU")
        .AddEnumValue("eEColorSrcSampleTexRepeat_Wrap", eEColorSrcSampleTexRepeat_Wrap)
        .AddEnumValue("eEColorSrcSampleTexRepeat_Clamp", eEColorSrcSampleTexRepeat_Clamp)
        .AddEnumValue("eEColorSrcSampleTexRepeat_Mirror", eEColorSrcSampleTexRepeat_Mirror);
    TS_PROPERTY_MEMBER(eCColorSrcSampler, m_enuTexRepeatV, "TexRepeatV")
        .AddEnumValue("eEColorSrcSampleTexRepeat_Wrap", eEColorSrcSampleTexRepeat_Wrap)
        .AddEnumValue("eEColorSrcSampleTexRepeat_Clamp", eEColorSrcSampleTexRepeat_Clamp)
        .AddEnumValue("eEColorSrcSampleTexRepeat_Mirror", eEColorSrcSampleTexRepeat_Mirror);
    TS_PROPERTY_MEMBER(eCColorSrcSampler, m_fAnimationSpeed, "AnimationSpeed");
    bTPropertyContainer<eEColorSrcSwitchRepeat>::SetDefault(eEColorSrcSwitchRepeat_Repeat);
    TS_PROPERTY_MEMBER(eCColorSrcSampler, m_enuSwitchRepeat, "SwitchRepeat")
        .AddEnumValue("eEColorSrcSwitchRepeat_Repeat", eEColorSrcSwitchRepeat_Repeat)
        .AddEnumValue("eEColorSrcSwitchRepeat_Clamp", eEColorSrcSwitchRepeat_Clamp)
        .AddEnumValue("eEColorSrcSwitchRepeat_PingPong", eEColorSrcSwitchRepeat_PingPong);
    TS_PROPERTY_MEMBER(eCColorSrcSampler, m_iSwitchBegin, "SwitchBegin");
    TS_PROPERTY_MEMBER(eCColorSrcSampler, m_bSRGBRead, "SRGBRead");
}

namespace
{
    // The device's address modes for wrap, clamp and mirror.
    TSU32 const g_au32AddressModes[3] = {1, 3, 2};
    // Not a filter: the graphics mixer puts the user's texture filter here.
    TSU32 const g_u32UserFilter = 0xABABABABu;

    // Translates a repeat setting into the device's mode, for example 1 into 3. A value outside 0
    // to 2 leaves a_u32Mode as it was, which also keeps the table from being read past its end.
    void SamplerAddress(TSU32 & a_u32Mode, TSI32 a_iRepeat)
    {
        if (a_iRepeat >= 0 && a_iRepeat < 3)
            a_u32Mode = g_au32AddressModes[a_iRepeat];
    }
} // namespace

eCColorSrcSampler::eCColorSrcSampler() = default;

// The image list is copied as pointers, so both objects refer to the same image resources. A
// member added to the class has to be listed here and in the assignment operator.
eCColorSrcSampler::eCColorSrcSampler(eCColorSrcSampler const & a_Source)
    : eCColorSrcBase(a_Source), m_strImageFilePath(a_Source.m_strImageFilePath),
      m_enuTexRepeatU(a_Source.m_enuTexRepeatU), m_enuTexRepeatV(a_Source.m_enuTexRepeatV),
      m_fAnimationSpeed(a_Source.m_fAnimationSpeed), m_enuSwitchRepeat(a_Source.m_enuSwitchRepeat),
      m_iSwitchBegin(a_Source.m_iSwitchBegin), m_bSRGBRead(a_Source.m_bSRGBRead), m_Sampler(a_Source.m_Sampler),
      m_TexCoord(a_Source.m_TexCoord), m_iInterpolator(a_Source.m_iInterpolator),
      m_enuSamplerType(a_Source.m_enuSamplerType), m_arrImages(a_Source.m_arrImages)
{
}

eCColorSrcSampler & eCColorSrcSampler::operator=(eCColorSrcSampler const & a_Source)
{
    if (this != &a_Source)
    {
        eCColorSrcBase::operator=(a_Source);
        m_strImageFilePath = a_Source.m_strImageFilePath;
        m_enuTexRepeatU    = a_Source.m_enuTexRepeatU;
        m_enuTexRepeatV    = a_Source.m_enuTexRepeatV;
        m_fAnimationSpeed  = a_Source.m_fAnimationSpeed;
        m_enuSwitchRepeat  = a_Source.m_enuSwitchRepeat;
        m_iSwitchBegin     = a_Source.m_iSwitchBegin;
        m_bSRGBRead        = a_Source.m_bSRGBRead;
        m_Sampler          = a_Source.m_Sampler;
        m_TexCoord         = a_Source.m_TexCoord;
        m_iInterpolator    = a_Source.m_iInterpolator;
        m_enuSamplerType   = a_Source.m_enuSamplerType;
        m_arrImages        = a_Source.m_arrImages;
    }
    return *this;
}

eCColorSrcSampler::~eCColorSrcSampler()
{
    // Does only this class's share of the teardown; Destroy is the variant that also passes the
    // call on to the base.
    DestroyLocal();
}

// --- properties -----------------------------------------------------------------------------

#define TS_COLORSRCSAMPLER_SETTER(NAME, TYPE, MEMBER)                                                                  \
    void eCColorSrcSampler::Set##NAME(TYPE const & a_Value)                                                            \
    {                                                                                                                  \
        NotifyPropertyValueChangedEnterEx(#NAME, TSFalse);                                                             \
        MEMBER = a_Value;                                                                                              \
        NotifyPropertyValueChangedExitEx(#NAME, TSFalse);                                                              \
    }

// Each line generates one setter that announces the change, assigns, and announces the end of the
// change. The name is turned into the string given to the notifications, so it must match the
// registered property name; OnNotifyPropertyValueChangedExitEx compares it with "ImageFilePath" to
// decide on a rebuild. Writing through an Access function skips these notifications, and with them
// the update of the sampler.
TS_COLORSRCSAMPLER_SETTER(ImageFilePath, bCString, m_strImageFilePath)
TS_COLORSRCSAMPLER_SETTER(TexRepeatU, bTPropertyContainer<eEColorSrcSampleTexRepeat>, m_enuTexRepeatU)
TS_COLORSRCSAMPLER_SETTER(TexRepeatV, bTPropertyContainer<eEColorSrcSampleTexRepeat>, m_enuTexRepeatV)
TS_COLORSRCSAMPLER_SETTER(AnimationSpeed, TSF32, m_fAnimationSpeed)
TS_COLORSRCSAMPLER_SETTER(SwitchRepeat, bTPropertyContainer<eEColorSrcSwitchRepeat>, m_enuSwitchRepeat)
TS_COLORSRCSAMPLER_SETTER(SwitchBegin, TSI32, m_iSwitchBegin)
TS_COLORSRCSAMPLER_SETTER(SRGBRead, bool, m_bSRGBRead)

#undef TS_COLORSRCSAMPLER_SETTER

bEResult eCColorSrcSampler::PostInitializeProperties()
{
    m_enuTexRepeatU = eEColorSrcSampleTexRepeat_Wrap;
    m_enuTexRepeatV = eEColorSrcSampleTexRepeat_Wrap;
    m_bSRGBRead     = false;
    m_iSwitchBegin  = 0;
    return eCColorSrcBase::PostInitializeProperties();
}

TSBool eCColorSrcSampler::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    // Only a new file name needs the list resolved again. This has to happen before UpdateSampler,
    // which puts the first image of the list into the sampler.
    if (bCString(a_pcName) == bCString("ImageFilePath"))
        BuildImageList();
    UpdateSampler();
    return eCColorSrcBase::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

// --- the image list -------------------------------------------------------------------------

void eCColorSrcSampler::SetSamplerType(eEColorSrcSamplerType a_enuType)
{
    m_enuSamplerType = a_enuType;
    // Both flags are derived from the type, so at most one of them is set, and a single image
    // clears both. Changing m_enuSamplerType directly would leave them out of step.
    SetIsTimed(a_enuType == eEColorSrcSamplerType_Animated);
    SetIsSwitch(a_enuType == eEColorSrcSamplerType_Switched);
}

void eCColorSrcSampler::BuildImageList()
{
    m_arrImages.RemoveAll();
    eSColorSrcSamplerImages::SSequence Sequence;
    // The limit bounds how many images a sequence may add. Resolve fills in the images and the
    // type together, and both are taken over below so that they describe the same file name.
    eSColorSrcSamplerImages::Resolve(m_strImageFilePath, ms_iMaxSequenceImages, Sequence);
    m_arrImages.Reserve(static_cast<TSI32>(Sequence.m_arrImages.size()));
    for (eCImageResource2 * pImage : Sequence.m_arrImages)
        m_arrImages.Add(pImage);
    SetSamplerType(Sequence.m_enuType);
}

eCImageResource2 * eCColorSrcSampler::GetImageResource() const
{
    // The type is tested as well as the count, because a sequence also has a first image but must
    // answer null here.
    return m_enuSamplerType == eEColorSrcSamplerType_Single && m_arrImages.GetCount() ? m_arrImages[0] : nullptr;
}

eCImageResource2 * eCColorSrcSampler::GetSwitchImage(TSI32 a_iSwitchValue) const
{
    TSI32 const iCount = m_arrImages.GetCount();
    if (m_enuSamplerType != eEColorSrcSamplerType_Switched || iCount <= 0)
        return nullptr;
    // With SwitchBegin 5, value 8 gives 3, while value 2 gives -3 and is raised to 0. The
    // subtraction is done in 64 bits because a result such as 2147483647 minus -1 does not fit in
    // 32; it is then capped at INT32_MAX.
    TSI64 const i64Shown = static_cast<TSI64>(a_iSwitchValue) - m_iSwitchBegin;
    TSI32 const iShown   = i64Shown > 0 ? static_cast<TSI32>(i64Shown < INT32_MAX ? i64Shown : INT32_MAX) : 0;
    TSI32 const iRepeat  = static_cast<TSI32>(m_enuSwitchRepeat);
    // A repeat mode outside the table shows the switch value itself.
    TSI64 i64Index = iRepeat >= eEColorSrcSwitchRepeat_Repeat && iRepeat <= eEColorSrcSwitchRepeat_PingPong
                         ? eCColorSrcConstantSwitch::GetSwitchIndex(iShown, iCount, iRepeat)
                         : a_iSwitchValue;
    // Whatever the mode produced, the index ends up between 0 and iCount - 1. With 4 images, an
    // unlisted mode and switch value 9 show image 3. The early return above guarantees at least
    // one image, so the last index exists.
    if (i64Index > iCount - 1)
        i64Index = iCount - 1;
    if (i64Index < 0)
        i64Index = 0;
    return m_arrImages[static_cast<TSI32>(i64Index)];
}

void eCColorSrcSampler::ShowImage(eCImageResource2 * a_pImage)
{
    // Access gives null while no sampler is held, and then there is nothing to show the image in.
    if (eSShaderSampler * pSampler = m_Sampler.Access())
        pSampler->SetResource(a_pImage);
}

void eCColorSrcSampler::SetImageResource(eCImageResource2 * a_pImage)
{
    m_arrImages.RemoveAll();
    SetSamplerType(eEColorSrcSamplerType_Single);
    if (a_pImage)
    {
        eSShaderSampler::SImageHooks const & Hooks = eSShaderSampler::GetImageHooks();
        // The name is assigned directly, because SetImageFilePath would trigger BuildImageList and
        // replace the given image with whatever the name resolves to. Without a file name hook the
        // name becomes empty, yet the image is still used.
        m_strImageFilePath                         = Hooks.m_pfnFileName ? Hooks.m_pfnFileName(a_pImage) : bCString();
        m_arrImages.Add(a_pImage);
    }
    else
        m_strImageFilePath.Clear();
    UpdateSampler();
}

void eCColorSrcSampler::UpdateSampler()
{
    // Property changes can arrive before UpdateShaderConstants has taken a sampler. Nothing is
    // lost by returning, since the settings stay in the members and are written once a sampler is
    // allocated.
    eSShaderSampler * pSampler = m_Sampler.Access();
    if (!pSampler)
        return;
    pSampler->m_u32MipLODBias = 0;
    pSampler->m_u32MagFilter  = 2;
    pSampler->m_u32MinFilter  = g_u32UserFilter;
    pSampler->m_u32MipFilter  = 2;
    pSampler->m_bSRGB         = m_bSRGBRead;
    SamplerAddress(pSampler->m_u32AddressU, static_cast<TSI32>(m_enuTexRepeatU));
    SamplerAddress(pSampler->m_u32AddressV, static_cast<TSI32>(m_enuTexRepeatV));
    // This puts a sequence back to its first image on every property change and constant update;
    // the next SetTime or SetSwitch chooses the proper one again.
    if (m_arrImages.GetCount())
        pSampler->SetResource(m_arrImages[0]);
}

// --- per frame and per pass -----------------------------------------------------------------

void eCColorSrcSampler::SetTime(TSF32 a_fSeconds)
{
    TSI32 const iCount = m_arrImages.GetCount();
    if (m_enuSamplerType != eEColorSrcSamplerType_Animated || iCount <= 0 || !m_Sampler.IsValid())
        return;
    // At speed 10 and 0.5 seconds the position handed over is 5. The image count goes along so
    // that the position can be mapped to an entry of the list.
    ShowImage(m_arrImages[eSColorSrcSamplerImages::AnimationIndex(m_fAnimationSpeed * a_fSeconds, iCount)]);
}

void eCColorSrcSampler::SetSwitch(TSI32 a_iValue)
{
    if (!m_Sampler.IsValid())
        return;
    // GetSwitchImage answers null for a sampler that is not switched, so a switch value leaves the
    // texture of a single or animated one alone.
    if (eCImageResource2 * pImage = GetSwitchImage(a_iValue))
        ShowImage(pImage);
}

// --- the graph ------------------------------------------------------------------------------

bCString const & eCColorSrcSampler::GetEllementTypeName() const
{
    static bCString const s_strName("Texture Sampler");
    return s_strName;
}

TSI32 eCColorSrcSampler::GetProxyCount() const
{
    return 1;
}

eCShaderEllementProxy const * eCColorSrcSampler::GetProxyAt(TSI32 a_iIndex) const
{
    return a_iIndex == 0 ? &m_TexCoord : nullptr;
}

bCString eCColorSrcSampler::GetProxyNameAt(TSI32 a_iIndex)
{
    return a_iIndex == 0 ? bCString("TexCoord") : bCString();
}

void eCColorSrcSampler::UpdateShaderConstants(eCShaderConstantPool & a_VertexPool, eCShaderConstantPool & a_PixelPool,
                                              eCShaderSamplerPool & a_Samplers)
{
    // Clearing the number makes the next GetDeclarations claim a fresh interpolator; a number kept
    // from an earlier compile would make it return without declaring anything.
    m_iInterpolator = -1;
    // The sampler must be allocated before UpdateSampler, which writes through the handle.
    m_Sampler.Allocate(a_Samplers);
    UpdateSampler();
    eCColorSrcBase::UpdateShaderConstants(a_VertexPool, a_PixelPool, a_Samplers);
}

bool eCColorSrcSampler::GetDeclarations(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, TSI32 & a_iCounter,
                                        bool a_bAdvanced)
{
    // A number that is already set means this sampler was declared earlier in the same compile,
    // for instance through a second link to it. Returning true without adding anything keeps it
    // from taking two interpolators.
    if (m_iInterpolator >= 0)
        return true;
    if (!m_TexCoord.GetDeclarations(a_arrDeclarations, a_iCounter, a_bAdvanced))
        return false;
    bCString strCode;
    m_TexCoord.GetVSImplementation(a_arrDeclarations, strCode, a_iCounter, a_bAdvanced);
    // Empty vertex code means that the coordinates need no interpolator: the counter stays, and
    // m_iInterpolator remains -1. Otherwise, with the counter at 3, the code is declared as
    // XFX_VS_TEX3, this sampler remembers 3 and the counter moves on to 4.
    if (!strCode.IsEmpty())
    {
        eSShaderMaterialDeclaration & Declaration = a_arrDeclarations.AddNew();
        Declaration.m_strName.Format("XFX_VS_TEX%i", a_iCounter);
        Declaration.m_strValue = strCode;
        m_iInterpolator        = a_iCounter++;
    }
    return true;
}

bool eCColorSrcSampler::GetImplementation(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations,
                                          bCString & a_strCode, bool a_bAdvanced)
{
    bCString strCoordinates;
    // Relies on GetDeclarations having run, since the coordinate text is built from the
    // interpolator number found there, or from -1 when none was claimed. a_strCode is written only
    // when both the coordinates and the sampler are available.
    if (!m_TexCoord.GetPSImplementation(a_arrDeclarations, strCoordinates, m_iInterpolator, a_bAdvanced) ||
        !m_Sampler.IsValid())
        return false;
    a_strCode.Format("tex2D( %s, %s )", m_Sampler.GetName().GetText(), strCoordinates.GetText());
    return true;
}

// --- resources ------------------------------------------------------------------------------

bool eCColorSrcSampler::Prefetch(bool a_bAdvanced, TSI32 a_iSwitchValue)
{
    switch (m_enuSamplerType)
    {
    // An animation can show any image of its list, so all are prefetched. A switched sampler needs
    // just the one that belongs to the given switch value.
    case eEColorSrcSamplerType_Animated:
        for (TSI32 i = 0; i < m_arrImages.GetCount(); ++i)
            eSColorSrcSamplerImages::Prefetch(m_arrImages[i]);
        break;
    case eEColorSrcSamplerType_Switched:
        eSColorSrcSamplerImages::Prefetch(GetSwitchImage(a_iSwitchValue));
        break;
    default:
        if (m_arrImages.GetCount())
            eSColorSrcSamplerImages::Prefetch(m_arrImages[0]);
        break;
    }
    return eCColorSrcBase::Prefetch(a_bAdvanced, a_iSwitchValue);
}

void eCColorSrcSampler::GetDependencies(bTObjArray<bCString> & a_arrFiles, bTObjArray<bCString> & a_arrMoreFiles,
                                        bTObjArray<eCTemplateEntityProxy> & a_arrTemplates)
{
    eCColorSrcBase::GetDependencies(a_arrFiles, a_arrMoreFiles, a_arrTemplates);
    // A name that resolved to no image is still reported as it is stored, so the dependency does
    // not vanish from the list.
    if (!m_arrImages.GetCount())
    {
        a_arrFiles.Add(m_strImageFilePath);
        return;
    }
    eSShaderSampler::SImageHooks const & Hooks = eSShaderSampler::GetImageHooks();
    // A sequence reports the file of each of its images and not just the name it was started from.
    // The names come from the hook, so without one no file is added here.
    for (TSI32 i = 0; i < m_arrImages.GetCount(); ++i)
        if (m_arrImages[i] && Hooks.m_pfnFileName)
            a_arrFiles.Add(Hooks.m_pfnFileName(m_arrImages[i]));
}

void eCColorSrcSampler::CleanupFileNames()
{
    bCString strBare;
    // The setter is used on purpose: it announces the change and has the image list rebuilt from
    // the shortened name. When BareFileName answers false the property is left alone and no
    // notification is sent.
    if (eSColorSrcSamplerImages::BareFileName(m_strImageFilePath, strBare))
        SetImageFilePath(strBare);
}

bCPoint eCColorSrcSampler::GetPreviewSize(bCPoint const & a_ptSize)
{
    // A sequence is previewed at the size of its first image; with an empty list the helper gets
    // null and the requested size.
    return eSColorSrcSamplerImages::PreviewSize(m_arrImages.GetCount() ? m_arrImages[0] : nullptr, a_ptSize);
}

// --- life -----------------------------------------------------------------------------------

void eCColorSrcSampler::Invalidate()
{
    // Clears the compile state and the repeat modes, but keeps the file name and the image list.
    m_iInterpolator = -1;
    m_enuTexRepeatU = eEColorSrcSampleTexRepeat_Wrap;
    m_enuTexRepeatV = eEColorSrcSampleTexRepeat_Wrap;
    // The element base clears the timed and switch flags where the element
    // leaves its material and the timed list.
    m_enuSamplerType = eEColorSrcSamplerType_Single;
}

void eCColorSrcSampler::DestroyLocal()
{
    Invalidate();
}

void eCColorSrcSampler::Destroy()
{
    Invalidate();
    eCColorSrcBase::Destroy();
}

// --- stream ---------------------------------------------------------------------------------

TSU16 eCColorSrcSampler::GetVersion() const
{
    return 1;
}

TSBool eCColorSrcSampler::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    m_TexCoord.Read(a_Stream);
    // A stored number of 0 or more makes GetDeclarations return early, so UpdateShaderConstants
    // has to reset it before the loaded sampler can declare its coordinates.
    a_Stream.Read(m_iInterpolator);
    return eCColorSrcBase::OnRead(a_Stream);
}

TSBool eCColorSrcSampler::OnWrite(bCOStream & a_Stream)
{
    // The order of version, link, interpolator and base data is fixed by OnRead, which takes them
    // back in the same sequence and does not branch on the version.
    a_Stream.Write(static_cast<TSU16>(1));
    m_TexCoord.Write(a_Stream);
    a_Stream.Write(m_iInterpolator);
    return eCColorSrcBase::OnWrite(a_Stream);
}
