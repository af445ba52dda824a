/*
 * Ties ownership of the object to one lock, so each successful TryToGetOwnership needs its own
 * ReleaseOwnership.
 */
#include "bedrock/kernel/ts_threadobjectbase.h"

bCThreadObjectRefBase::bCThreadObjectRefBase()
{
    m_Ownership.SetSpinCount(ms_u32OwnershipSpinCount);
}

bCThreadObjectRefBase::~bCThreadObjectRefBase() = default;

TSBool bCThreadObjectRefBase::TryToGetOwnership()
{
    return m_Ownership.TryAcquire();
}

void bCThreadObjectRefBase::ReleaseOwnership()
{
    m_Ownership.Release();
}
