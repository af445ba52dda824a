#include "engine/components/imagefilter/ts_imagefilteradmin.h"

#include <algorithm>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/core/ts_moduleaccess.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCImageFilterAdmin, eCEngineComponentBase)

namespace
{
    std::string EffectKey(bCString const & a_strTitle)
    {
        bCString strKey = a_strTitle;
        strKey.ToLower();
        return std::string(strKey.GetText());
    }
} // namespace

eCImageFilterAdmin * eCImageFilterAdmin::GetInstance()
{
    static eTModuleAccessor<eCImageFilterAdmin> s_Accessor("eCImageFilterAdmin");
    return s_Accessor.Get();
}

eCImageFilterAdmin::eCImageFilterAdmin() = default;

eCImageFilterAdmin::~eCImageFilterAdmin() = default;

TSBool eCImageFilterAdmin::AddImageEffect(bCString const & a_strTitle)
{
    if (a_strTitle.IsEmpty())
        return TSFalse;
    return m_mapEffects.emplace(EffectKey(a_strTitle), std::make_unique<eCImageEffect>(a_strTitle)).second;
}

TSBool eCImageFilterAdmin::StartOverlayEffect(bCString const & a_strName, TSF32 a_fDuration, TSF32 a_fBlendIn,
                                              TSF32 a_fBlendOut)
{
    auto const It = m_mapEffects.find(EffectKey(a_strName));
    if (It == m_mapEffects.end())
        return TSFalse;
    eCImageEffect * const pEffect = It->second.get();
    if (pEffect == m_pActive)
        return TSTrue;
    m_pActive            = pEffect;
    pEffect->m_fDuration = a_fDuration;
    pEffect->m_fBlendIn  = a_fBlendIn;
    pEffect->m_fBlendOut = a_fBlendOut;
    pEffect->m_fElapsed  = 0.0f;
    pEffect->m_fBlend    = 0.0f;
    return TSTrue;
}

TSBool eCImageFilterAdmin::StopOverlayEffect(TSBool a_bBlendOut)
{
    if (!m_pActive)
        return TSTrue;
    if (a_bBlendOut && m_pActive->m_fBlendOut > 0.0f)
        m_pActive->m_fDuration = m_pActive->m_fElapsed + m_pActive->m_fBlendOut;
    else
        m_pActive = nullptr;
    return TSTrue;
}

void eCImageFilterAdmin::ProcessOverlay(TSF32 a_fFrameTime)
{
    eCImageEffect * const pEffect = m_pActive;
    if (!pEffect)
        return;
    pEffect->m_fElapsed += a_fFrameTime;
    TSF32 const fDuration = pEffect->m_fDuration;
    if (fDuration > 0.0f && pEffect->m_fElapsed > fDuration)
    {
        m_pActive = nullptr;
        return;
    }
    TSF32 fBlend = 1.0f;
    if (pEffect->m_fBlendIn > 0.0f && pEffect->m_fElapsed < pEffect->m_fBlendIn)
        fBlend *= pEffect->m_fElapsed / pEffect->m_fBlendIn;
    if (fDuration > 0.0f && pEffect->m_fBlendOut > 0.0f && fDuration - pEffect->m_fElapsed < pEffect->m_fBlendOut)
        fBlend *= (fDuration - pEffect->m_fElapsed) / pEffect->m_fBlendOut;
    pEffect->m_fBlend = std::min(std::max(fBlend, 0.0f), 1.0f);
}
