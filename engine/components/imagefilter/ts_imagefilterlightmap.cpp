// The lightmap preprocessor's effect filter: one filter that draws the
// techniques of its effect file into the bound target.

#include "engine/components/illumination/ts_lightmappreprocessor.h"
#include "engine/components/imagefilter/ts_imagefiltereffect.h"

namespace
{
    // The caller gets either a filter with a loaded effect, to be given back through
    // LightmapFilterRelease, or null.
    eCImageFilterEffect * LightmapFilterCreate(bCString const & a_strEffectFile)
    {
        eCImageFilterEffect * const pFilter = static_cast<eCImageFilterEffect *>(eCImageFilterEffect::CreateObject());
        if (!pFilter)
            return nullptr;
        // In frame-buffer mode the filter has no target of its own and draws into the one already
        // bound.
        pFilter->SetOutputMode(eEIFOutputMode_FrameBuffer);
        pFilter->SetEffectFileName(a_strEffectFile);
        // SetEffectFileName returns nothing, so a null effect is the sign that loading failed; the
        // new filter is then released here, as the caller never sees it.
        if (!pFilter->GetEffect())
        {
            pFilter->ReleaseReference();
            return nullptr;
        }
        return pFilter;
    }

    void LightmapFilterRelease(eCImageFilterEffect * a_pFilter)
    {
        if (a_pFilter)
            a_pFilter->ReleaseReference();
    }

    TSBool LightmapFilterSetParameter(eCImageFilterEffect * a_pFilter, bCString const & a_strName, void const * a_pData,
                                      TSU32 a_u32Size)
    {
        // The cast is needed only because SetParameterData takes a non-const pointer.
        return a_pFilter && a_pFilter->SetParameterData(a_strName, const_cast<void *>(a_pData), a_u32Size);
    }

    TSBool LightmapFilterRender(eCImageFilterEffect * a_pFilter, bCString const & a_strTechnique)
    {
        if (!a_pFilter || !a_pFilter->SetTechinque(a_strTechnique))
            return TSFalse;
        // Index -1 asks for an update without naming an output, as this mode has none.
        a_pFilter->UpdateOutput(-1);
        return TSTrue;
    }

    eCLightmapPreprocessor::eSLightmapHooks MakeLightmapFilterHooks()
    {
        eCLightmapPreprocessor::eSLightmapHooks Hooks;
        Hooks.m_pfnCreateFilter  = &LightmapFilterCreate;
        Hooks.m_pfnReleaseFilter = &LightmapFilterRelease;
        Hooks.m_pfnSetParameter  = &LightmapFilterSetParameter;
        Hooks.m_pfnRender        = &LightmapFilterRender;
        return Hooks;
    }

    // The initializer runs during static initialization and installs the hooks without anyone
    // calling this code; the comma expression merely supplies a value for the constant.
    [[maybe_unused]] bool const g_bLightmapFilterHooksInstalled =
        (eCLightmapPreprocessor::SetLightmapHooks(MakeLightmapFilterHooks()), true);
} // namespace
