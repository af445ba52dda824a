/*
 * Provides the shadow mask filter and the chain of filters around it that the illumination admin
 * runs through four hooks, installed when the program's statics are initialised. The configuration
 * hook creates and connects the filters, and until it has run the update hook returns null. In an
 * update the depth image enters through the depth input; a reduced copy, the optional ambient
 * occlusion with its two blurs and the mask build on it, and a last blur may follow. The filters
 * live in the admin's filter record, which every hook function works on, and the release hook
 * empties it.
 */
#include "engine/components/imagefilter/ts_imagefiltershadowmask.h"

#include "bedrock/math/ts_vector2.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/illumination/ts_cascadeshadowmap.h"
#include "engine/components/illumination/ts_illuminationadmin.h"
#include "engine/components/illumination/ts_shadowmapdirectionallight2.h"
#include "engine/components/illumination/ts_shadowoptions.h"
#include "engine/components/imagefilter/ts_imagefiltercopy.h"
#include "engine/components/imagefilter/ts_imagefiltertexture.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCImageFilterShadowMask, eCImageFilterEffect)
{
    // The names registered here are the strings that the setters below pass to the change
    // notifications, so the two have to stay equal.
    TS_PROPERTY_MEMBER(eCImageFilterShadowMask, m_bEnableSSAO, "EnableSSAO", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCImageFilterShadowMask, m_u32ClearColor, "ClearColor", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCImageFilterShadowMask, m_bHighQuality, "HighQuality", "", "", bEPropertyType_Default, 0);
}

eCImageFilterShadowMask::eCImageFilterShadowMask()
{
    SetEffectFileName(bCString("post_SSM.fx"));
}

eCImageFilterShadowMask::eCImageFilterShadowMask(eCImageFilterShadowMask const & a_Source) : eCImageFilterShadowMask()
{
    *this = a_Source;
}

eCImageFilterShadowMask & eCImageFilterShadowMask::operator=(eCImageFilterShadowMask const & a_Source)
{
    if (this != &a_Source)
    {
        // Only the base state and the three properties are taken over. The packed shadow maps are
        // not, so a copy needs its own call of SetPackedShadowMaps.
        eCImageFilterEffect::operator=(a_Source);
        m_bEnableSSAO   = a_Source.m_bEnableSSAO;
        m_u32ClearColor = a_Source.m_u32ClearColor;
        m_bHighQuality  = a_Source.m_bHighQuality;
    }
    return *this;
}

eCImageFilterShadowMask::~eCImageFilterShadowMask()
{
    ReleaseVolumeVisual();
}

bEResult eCImageFilterShadowMask::Create()
{
    bEResult const enuResult = eCImageFilterEffect::Create();
    // Set again after the base Create, so that this name stands whatever the base call leaves
    // there.
    SetEffectFileName(bCString("post_SSM.fx"));
    return enuResult;
}

bEResult eCImageFilterShadowMask::PostInitializeProperties()
{
    // Both switches start as on; in the admin's chain ApplyShadowMaskConfiguration overwrites them
    // from the shadow options.
    m_bEnableSSAO  = TSTrue;
    m_bHighQuality = TSTrue;
    return eCImageFilterEffect::PostInitializeProperties();
}

void eCImageFilterShadowMask::SetPackedShadowMaps(eCPackedShadowMap * a_pMaps, TSI32 a_iCount)
{
    // Pointer and count are kept as a pair: either both are usable or they are null and 0. An
    // array with count -1 gives null and 0, and so does a null array with count 3. The array is
    // not copied, so it has to outlive its use by the filter.
    m_pPackedShadowMaps     = a_iCount > 0 ? a_pMaps : nullptr;
    m_iPackedShadowMapCount = a_pMaps && a_iCount > 0 ? a_iCount : 0;
}

void eCImageFilterShadowMask::SetEnableSSAO(TSBool a_bEnable)
{
    NotifyPropertyValueChangedEnterEx("EnableSSAO", TSFalse);
    m_bEnableSSAO = a_bEnable;
    NotifyPropertyValueChangedExitEx("EnableSSAO", TSFalse);
}

void eCImageFilterShadowMask::SetClearColor(TSU32 a_u32Color)
{
    NotifyPropertyValueChangedEnterEx("ClearColor", TSFalse);
    m_u32ClearColor = a_u32Color;
    NotifyPropertyValueChangedExitEx("ClearColor", TSFalse);
}

void eCImageFilterShadowMask::SetHighQuality(TSBool a_bHigh)
{
    NotifyPropertyValueChangedEnterEx("HighQuality", TSFalse);
    m_bHighQuality = a_bHigh;
    NotifyPropertyValueChangedExitEx("HighQuality", TSFalse);
}

// ---------------------------------------------------------------------------
// The illumination admin's filter chain
// ---------------------------------------------------------------------------

namespace
{
    template <typename T> T * MakeShadowMaskFilter(T *& a_pFilter)
    {
        // An existing filter is kept, so applying the configuration again changes settings but
        // creates nothing twice. The result is null only when creation failed.
        if (!a_pFilter)
            a_pFilter = static_cast<T *>(T::CreateObject());
        return a_pFilter;
    }

    template <typename T> void ReleaseShadowMaskFilter(T *& a_pFilter)
    {
        if (!a_pFilter)
            return;
        // The inputs are disconnected first, so that a filter which someone else still references
        // no longer leads to the sources released after it.
        a_pFilter->DisconnectAllInputs();
        a_pFilter->ReleaseReference();
        a_pFilter = nullptr;
    }

    // A relative-size effect pass of the chain.
    void SetUpShadowMaskPass(eCImageFilterEffect & a_Filter, TSF32 a_fScale, char const * a_pcTechnique)
    {
        a_Filter.SetColorFormat(eCGfxShared::eEColorFormat_A8R8G8B8);
        a_Filter.SetSizeMode(eEIFSizeMode_Relative);
        // The scale applies to the size of the input that InputSizeIndex selects, which is not set
        // here. A scale of 0.5 turns 1024 x 768 into 512 x 384, and an odd width of 1025 is
        // rounded up to 513.
        a_Filter.SetInputSizeScale(bCVector2(a_fScale, a_fScale));
        a_Filter.SetEffectFileName(bCString("post_SSM.fx"));
        a_Filter.SetTechinque(bCString(a_pcTechnique));
    }

    void ApplyShadowMaskConfiguration(eCIlluminationAdmin & a_Admin, eSShadowOptions const & a_Options)
    {
        eCIlluminationAdmin::eSShadowMaskFilters & Filters = a_Admin.AccessShadowMaskFilters();
        // The chain is connected only when every filter exists. After a failure the filters made
        // so far stay in the record, where a later call picks them up or ReleaseShadowMaskChain
        // frees them.
        if (!MakeShadowMaskFilter(Filters.m_pShadowMask) || !MakeShadowMaskFilter(Filters.m_pSoftBlur) ||
            !MakeShadowMaskFilter(Filters.m_pDepthInput) || !MakeShadowMaskFilter(Filters.m_pCopy) ||
            !MakeShadowMaskFilter(Filters.m_pRandom) || !MakeShadowMaskFilter(Filters.m_pSSAO) ||
            !MakeShadowMaskFilter(Filters.m_pSSAOBlur1) || !MakeShadowMaskFilter(Filters.m_pSSAOBlur2))
            return;

        eCImageFilterCopy & Copy = *Filters.m_pCopy;
        Copy.SetColorFormat(eCGfxShared::eEColorFormat_R32F);
        Copy.SetSizeMode(eEIFSizeMode_Relative);
        // A quarter of each side, so a depth image of 1024 x 768 is copied to 256 x 192, in a
        // format with a single 32-bit float channel.
        Copy.SetInputSizeScale(bCVector2(0.25f, 0.25f));
        Copy.SetInputAt(0, Filters.m_pDepthInput, 0);

        SetUpShadowMaskPass(*Filters.m_pSSAO, 0.5f, "SSAO");
        Filters.m_pSSAO->SetInputAt(0, Filters.m_pDepthInput, 0);
        Filters.m_pSSAO->SetInputAt(1, Filters.m_pCopy, 0);
        Filters.m_pSSAO->SetInputAt(2, Filters.m_pRandom, 0);
        SetUpShadowMaskPass(*Filters.m_pSSAOBlur1, 0.5f, "BlurSSAO");
        Filters.m_pSSAOBlur1->SetInputAt(0, Filters.m_pDepthInput, 0);
        // In the blur passes input 0 is the depth and input 3 the image to be blurred. The second
        // pass takes the first one's output there, and the soft blur at the end follows the same
        // layout with the mask.
        Filters.m_pSSAOBlur1->SetInputAt(3, Filters.m_pSSAO, 0);
        SetUpShadowMaskPass(*Filters.m_pSSAOBlur2, 0.5f, "BlurSSAO");
        Filters.m_pSSAOBlur2->SetInputAt(0, Filters.m_pDepthInput, 0);
        Filters.m_pSSAOBlur2->SetInputAt(3, Filters.m_pSSAOBlur1, 0);

        eCImageFilterShadowMask & Mask = *Filters.m_pShadowMask;
        Mask.SetEnableSSAO(TSFalse);
        Mask.SetClearColor(0xFFFFFFFF);
        Mask.SetInputAt(0, Filters.m_pDepthInput, 0);
        Mask.SetInputAt(1, Filters.m_pCopy, 0);
        Mask.SetInputAt(2, Filters.m_pRandom, 0);
        TSBool const bSSAO = a_Options.m_ScreenSpaceAmbientOcclison.Get();
        Mask.SetEnableSSAO(bSSAO);
        // The switch and input 3 are set from the same option, so the mask is never told to use
        // ambient occlusion without being given the blurred result.
        Mask.SetInputAt(3, bSSAO ? Filters.m_pSSAOBlur2 : nullptr, 0);
        // The mask is handed the address of the admin's own packed map, as an array of one, and
        // not a copy.
        Mask.SetPackedShadowMaps(&a_Admin.GetPackedShadowMap(), 1);
        // The soft shadow option also decides the end of the chain: UpdateShadowMaskChain reads it
        // back through GetHighQuality to choose between blur and mask.
        Mask.SetHighQuality(a_Options.m_SoftShadows.Get());

        // Only effect, technique and inputs are set for this pass; its size and format stay as the
        // filter has them.
        Filters.m_pSoftBlur->SetEffectFileName(bCString("post_SSM.fx"));
        Filters.m_pSoftBlur->SetTechinque(bCString("Blur"));
        Filters.m_pSoftBlur->SetInputAt(0, Filters.m_pDepthInput, 0);
        Filters.m_pSoftBlur->SetInputAt(3, Filters.m_pShadowMask, 0);
    }

    void SetShadowMaskMaps(eCIlluminationAdmin & a_Admin)
    {
        eCImageFilterShadowMask * const pMask = a_Admin.AccessShadowMaskFilters().m_pShadowMask;
        // Before the first configuration there is no mask and the maps are dropped, so this has to
        // be called again once the filter exists.
        if (!pMask)
            return;
        pMask->SetCascadeShadowMap(a_Admin.GetCascadeShadowMap());
        pMask->SetTerrainsShadowMap(a_Admin.GetTerrainShadowMap());
    }

    eCGfxImageData * UpdateShadowMaskChain(eCIlluminationAdmin & a_Admin, eCGfxImageData * a_pDepth)
    {
        eCIlluminationAdmin::eSShadowMaskFilters & Filters = a_Admin.AccessShadowMaskFilters();
        if (!Filters.m_pShadowMask || !Filters.m_pDepthInput)
            return nullptr;
        Filters.m_pDepthInput->SetTexture(a_pDepth);
        // The blur runs only once it has an effect to draw with; until then
        // the mask itself is the frame's output.
        TSBool const bBlur =
            Filters.m_pShadowMask->GetHighQuality() && Filters.m_pSoftBlur && Filters.m_pSoftBlur->GetEffect();
        // The two filters have different pointer types, so both branches are cast to the common
        // base.
        eCImageFilterBase * const pOutput = bBlur ? static_cast<eCImageFilterBase *>(Filters.m_pSoftBlur)
                                                  : static_cast<eCImageFilterBase *>(Filters.m_pShadowMask);
        // Asking the last filter for output 0 is what evaluates the chain; the filters before it
        // are reached through their inputs.
        eCGfxImageData * const    pMask   = pOutput->UpdateOutput(0);
        // The depth image is attached for this one evaluation only. It is detached also when the
        // update returned null, so the chain does not keep pointing at it between frames.
        Filters.m_pDepthInput->SetTexture(nullptr);
        return pMask;
    }

    void ReleaseShadowMaskChain(eCIlluminationAdmin & a_Admin)
    {
        eCIlluminationAdmin::eSShadowMaskFilters & Filters = a_Admin.AccessShadowMaskFilters();
        // Readers go before their sources: the blur before the mask, the mask before the ambient
        // occlusion passes, and the depth input, which most of them read, last. Afterwards the
        // pointers are null, so an update returns null until the configuration is applied again.
        ReleaseShadowMaskFilter(Filters.m_pSoftBlur);
        ReleaseShadowMaskFilter(Filters.m_pShadowMask);
        ReleaseShadowMaskFilter(Filters.m_pSSAOBlur2);
        ReleaseShadowMaskFilter(Filters.m_pSSAOBlur1);
        ReleaseShadowMaskFilter(Filters.m_pSSAO);
        ReleaseShadowMaskFilter(Filters.m_pCopy);
        ReleaseShadowMaskFilter(Filters.m_pRandom);
        ReleaseShadowMaskFilter(Filters.m_pDepthInput);
    }

    eCIlluminationAdmin::eSShadowMaskHooks MakeShadowMaskHooks()
    {
        eCIlluminationAdmin::eSShadowMaskHooks Hooks;
        Hooks.m_pfnApplyConfiguration = &ApplyShadowMaskConfiguration;
        Hooks.m_pfnUpdateShadowMask   = &UpdateShadowMaskChain;
        Hooks.m_pfnSetShadowMaps      = &SetShadowMaskMaps;
        Hooks.m_pfnRelease            = &ReleaseShadowMaskChain;
        return Hooks;
    }

    // The comma expression calls SetShadowMaskHooks for its effect and yields true merely to
    // initialise the variable, which nothing reads. It runs during static initialisation, where
    // the order relative to other source files is not fixed.
    [[maybe_unused]] bool const g_bShadowMaskHooksInstalled =
        (eCIlluminationAdmin::SetShadowMaskHooks(MakeShadowMaskHooks()), true);
} // namespace

bCPropertyObjectTypeBase const * eCImageFilterShadowMask::GetScheduleClass() const
{
    // As in the scene filter, the class is named outright, so derived filters share its answer
    // unless they override this.
    return &eCImageFilterShadowMask::GetThisType();
}
