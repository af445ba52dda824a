#include "engine/components/imagefilter/ts_imagefilteradmin.h"

eCImageFilterAdmin * eCImageFilterAdmin::GetInstance()
{
    // Never destroyed: effects may stop their overlay while the process ends.
    static eCImageFilterAdmin * s_pAdmin = new eCImageFilterAdmin;
    return s_pAdmin;
}

void eCImageFilterAdmin::AddImageEffect(bCString const & a_strTitle)
{
    for (eCImageEffect const & Effect : m_arrEffects)
        if (Effect.GetFileTitleA() == a_strTitle)
            return;
    m_arrEffects.emplace_back(a_strTitle);
}

void eCImageFilterAdmin::RemoveAllImageEffects()
{
    m_arrEffects.clear();
    m_iActive = -1;
}

TSBool eCImageFilterAdmin::StartOverlayEffect(bCString const & a_strTitle, TSF32 a_fDuration, TSF32 a_fBlendInTime,
                                              TSF32 a_fBlendOutTime)
{
    TSI32 iFound = -1;
    for (std::size_t i = 0; i < m_arrEffects.size(); ++i)
        if (m_arrEffects[i].GetFileTitleA() == a_strTitle)
            iFound = static_cast<TSI32>(i);
    if (iFound < 0)
        return TSFalse;
    if (iFound == m_iActive && !m_bBlendingOut)
        return TSTrue;
    m_iActive      = iFound;
    m_fDuration    = a_fDuration;
    m_fBlendIn     = a_fBlendInTime;
    m_fBlendOut    = a_fBlendOutTime;
    m_fTime        = 0.0f;
    m_bBlendingOut = TSFalse;
    m_fOutTime     = 0.0f;
    return TSTrue;
}

void eCImageFilterAdmin::StopOverlayEffect(TSBool a_bBlendOut)
{
    if (m_iActive < 0)
        return;
    if (a_bBlendOut && m_fBlendOut > 0.0f)
    {
        m_bBlendingOut = TSTrue;
        m_fOutTime     = 0.0f;
        return;
    }
    m_iActive = -1;
}

eCImageFilterAdmin::eCImageEffect const * eCImageFilterAdmin::GetActiveOverlayEffect() const
{
    return m_iActive < 0 ? nullptr : &m_arrEffects[static_cast<std::size_t>(m_iActive)];
}

TSF32 eCImageFilterAdmin::GetOverlayWeight() const
{
    if (m_iActive < 0)
        return 0.0f;
    TSF32 fWeight = 1.0f;
    if (m_fBlendIn > 0.0f && m_fTime < m_fBlendIn)
        fWeight = m_fTime / m_fBlendIn;
    if (m_bBlendingOut && m_fBlendOut > 0.0f)
        fWeight *= 1.0f - m_fOutTime / m_fBlendOut;
    return fWeight < 0.0f ? 0.0f : fWeight;
}

void eCImageFilterAdmin::Process(TSF32 a_fSeconds)
{
    if (m_iActive < 0)
        return;
    m_fTime += a_fSeconds;
    if (m_bBlendingOut)
    {
        m_fOutTime += a_fSeconds;
        if (!(m_fOutTime < m_fBlendOut))
            m_iActive = -1;
        return;
    }
    if (m_fDuration > 0.0f && !(m_fTime < m_fDuration))
        StopOverlayEffect(TSTrue);
}
