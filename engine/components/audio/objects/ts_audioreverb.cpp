#include "engine/components/audio/objects/ts_audioreverb.h"

#include <cstdint>

#include "bedrock/kernel/ts_basemem.h"
#include "engine/components/audio/objects/ts_audiolibrary.h"

void * eCAudioReverb::operator new(std::size_t a_Size, char const * a_pcTypeName, char const * a_pcObjectName,
                                   char const * a_pcFile, TSI32 a_iLine) noexcept
{
    return TS_new(a_Size <= UINT32_MAX ? static_cast<TSU32>(a_Size) : UINT32_MAX, a_pcTypeName, a_pcObjectName,
                  a_pcFile, a_iLine);
}

void eCAudioReverb::operator delete(void * a_pBlock, char const *, char const *, char const *, TSI32) noexcept
{
    bCObjectBase::operator delete(a_pBlock);
}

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
    Invalidate();
    bCObjectRefBase::Destroy();
}
