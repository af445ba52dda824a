#include "engine/components/gfx/ts_gfxapi.h"

#include "bedrock/kernel/ts_basemem.h"

void * eCAPIAllocated::operator new(std::size_t a_Size) noexcept
{
    if (a_Size > UINT32_MAX)
        return nullptr;
    return bCMemoryAdmin::GetInstance().NewObject(static_cast<TSU32>(a_Size));
}

void eCAPIAllocated::operator delete(void * a_pBlock) noexcept
{
    if (a_pBlock)
        bCMemoryAdmin::GetInstance().DeleteObject(a_pBlock);
}

eCAPIRefCounted::~eCAPIRefCounted() = default;

TSU32 eCAPIRefCounted::AddRef()
{
    return ++m_u32Reference;
}

TSU32 eCAPIRefCounted::Release()
{
    if (m_u32Reference == 1)
    {
        m_u32Reference = 0;
        delete this;
        return 0;
    }
    // A release beyond the last reference finds a count of 0 only on an
    // object that is being destroyed; it gives nothing back.
    if (m_u32Reference == 0)
        return 0;
    return --m_u32Reference;
}

eCAPIPrimitive::~eCAPIPrimitive() = default;

eCAPIDevice::~eCAPIDevice() = default;

eCAPIInstance::~eCAPIInstance() = default;
