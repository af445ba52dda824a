/*
 * Wraps one library mixing group so that callers work with unscaled volumes while the library
 * holds the scaled one. The handle arrives through Attach, and each call that needs the library
 * tests it first. The factor is applied when a volume is set and divided out when it is read, so
 * the two have to mirror each other.
 */
#include "engine/components/audio/objects/ts_audiochannelgroup.h"

#include <cstdint>

#include "bedrock/kernel/ts_basemem.h"
#include "engine/components/audio/objects/ts_audiolibrary.h"

using namespace audiolibrary;

eCAudioChannelGroup::eCAudioChannelGroup() : m_pHandle(nullptr), m_fVolumeScaleFactor(1.0f) {}

eCAudioChannelGroup::eCAudioChannelGroup(eCAudioChannelGroup const & a_Source)
    : bCObjectRefBase(a_Source), m_pHandle(a_Source.m_pHandle), m_fVolumeScaleFactor(a_Source.m_fVolumeScaleFactor)
{
}

eCAudioChannelGroup & eCAudioChannelGroup::operator=(eCAudioChannelGroup const & a_Source)
{
    if (this != &a_Source)
    {
        bCObjectRefBase::operator=(a_Source);
        m_pHandle            = a_Source.m_pHandle;
        m_fVolumeScaleFactor = a_Source.m_fVolumeScaleFactor;
    }
    return *this;
}

eCAudioChannelGroup::~eCAudioChannelGroup()
{
    bCObjectRefBase::Destroy();
    ReleaseHandle();
}

void eCAudioChannelGroup::Destroy()
{
    bCObjectRefBase::Destroy();
    ReleaseHandle();
}

// Clearing the handle lets Destroy and the destructor both come here: the second call finds null
// and releases nothing.
void eCAudioChannelGroup::ReleaseHandle()
{
    if (m_pHandle)
        m_pHandle->release();
    m_pHandle = nullptr;
}

// Returns to the constructor's state without releasing the library group, unlike ReleaseHandle.
void eCAudioChannelGroup::Invalidate()
{
    m_pHandle            = nullptr;
    m_fVolumeScaleFactor = 1.0f;
}

eEAudioResult eCAudioChannelGroup::SetVolume(TSF32 a_fVolume)
{
    if (!m_pHandle)
        return eEAudioResult_InvalidHandle;
    return ToResult(m_pHandle->setVolume(m_fVolumeScaleFactor > 0.0f ? m_fVolumeScaleFactor * a_fVolume : 0.0f));
}

eEAudioResult eCAudioChannelGroup::GetVolume(TSF32 & a_fVolume)
{
    if (!m_pHandle)
        return eEAudioResult_InvalidHandle;
    TSF32             fLibrary  = 0.0f;
    FMOD_RESULT const enuResult = m_pHandle->getVolume(&fLibrary);
    // Divides by the current factor, not the one used at the last SetVolume. With factor 0.5,
    // SetVolume(0.8) stores 0.4; after the factor changes to 1.0 this reports 0.4 until the next
    // SetVolume. The test also keeps a zero factor out of the division.
    a_fVolume                   = m_fVolumeScaleFactor > 0.0f ? fLibrary / m_fVolumeScaleFactor : 0.0f;
    return ToResult(enuResult);
}

eEAudioResult eCAudioChannelGroup::SetVolumeScaleFactor(TSF32 a_fFactor)
{
    m_fVolumeScaleFactor = a_fFactor;
    return eEAudioResult_Ok;
}

eEAudioResult eCAudioChannelGroup::GetVolumeScaleFactor(TSF32 & a_fFactor)
{
    a_fFactor = m_fVolumeScaleFactor;
    return eEAudioResult_Ok;
}

eEAudioResult eCAudioChannelGroup::GetPitch(TSF32 & a_fPitch)
{
    return m_pHandle ? ToResult(m_pHandle->getPitch(&a_fPitch)) : eEAudioResult_InvalidHandle;
}

eEAudioResult eCAudioChannelGroup::SetPitch(TSF32 a_fPitch)
{
    return m_pHandle ? ToResult(m_pHandle->setPitch(a_fPitch)) : eEAudioResult_InvalidHandle;
}

eEAudioResult eCAudioChannelGroup::SetMute(TSBool a_bMute)
{
    return m_pHandle ? ToResult(m_pHandle->setMute(a_bMute != TSFalse)) : eEAudioResult_InvalidHandle;
}
