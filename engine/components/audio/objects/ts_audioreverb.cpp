/*
 * Ties the release of a library reverb to its wrapper, through Destroy or the destructor, which
 * runs Destroy.
 */
#include "engine/components/audio/objects/ts_audioreverb.h"

#include <cstdint>

#include "bedrock/kernel/ts_basemem.h"
#include "engine/components/audio/objects/ts_audiolibrary.h"

eCAudioReverb::eCAudioReverb() : m_pHandle(nullptr) {}

eCAudioReverb::eCAudioReverb(eCAudioReverb const & a_Source) : bCObjectRefBase(a_Source), m_pHandle(a_Source.m_pHandle)
{
}

eCAudioReverb & eCAudioReverb::operator=(eCAudioReverb const & a_Source)
{
    if (this != &a_Source)
    {
        bCObjectRefBase::operator=(a_Source);
        m_pHandle = a_Source.m_pHandle;
    }
    return *this;
}

eCAudioReverb::~eCAudioReverb()
{
    Destroy();
}

void eCAudioReverb::Destroy()
{
    if (m_pHandle)
        m_pHandle->release();
    // Clearing the handle keeps the destructor from releasing the reverb again after an explicit
    // Destroy.
    Invalidate();
    bCObjectRefBase::Destroy();
}
