/*
 * Builds a re-entrant lock on a recursive pthread mutex kept in raw member storage, plus a guard
 * that acquires it on construction and releases it on destruction. A separate counter follows the
 * nesting depth and is written only while the mutex is held.
 */
#include "bedrock/kernel/ts_criticalsection.h"

#include <pthread.h>

#include <cstring>
#include <new>

namespace
{
    pthread_mutex_t * AsMutex(TSU8 * a_pStorage)
    {
        // The member is declared as bytes; std::launder yields a usable pointer to the mutex that
        // the constructor's placement new created there.
        return std::launder(reinterpret_cast<pthread_mutex_t *>(a_pStorage));
    }
} // namespace

bCCriticalSection::bCCriticalSection() : m_iLockCount(0), m_u32SpinCount(0)
{
    static_assert(sizeof(pthread_mutex_t) <= sizeof(m_arrMutex), "mutex storage too small");
    static_assert(alignof(pthread_mutex_t) <= 8, "mutex storage misaligned");
    std::memset(m_arrMutex, 0, sizeof(m_arrMutex));
    pthread_mutex_t *   pMutex = new (m_arrMutex) pthread_mutex_t;
    pthread_mutexattr_t Attr;
    pthread_mutexattr_init(&Attr);
    // Without the recursive type, a second Acquire by the owning thread could block on itself.
    pthread_mutexattr_settype(&Attr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(pMutex, &Attr);
    pthread_mutexattr_destroy(&Attr);
}

bCCriticalSection::~bCCriticalSection()
{
    pthread_mutex_destroy(AsMutex(m_arrMutex));
    // Poison the storage so that a use after destruction is noticed quickly.
    std::memset(m_arrMutex, 0xFF, sizeof(m_arrMutex));
}

void bCCriticalSection::Acquire()
{
    pthread_mutex_lock(AsMutex(m_arrMutex));
    // Only the holder writes, so the plain read is enough; the store is atomic because
    // GetLockCount reads without the mutex.
    __atomic_store_n(&m_iLockCount, m_iLockCount + 1, __ATOMIC_RELAXED);
}

void bCCriticalSection::Release()
{
    // Must precede the unlock: afterwards another owner may be counting too, and one update would
    // be lost. After two Acquires, one Release leaves 1 and the section stays held.
    __atomic_store_n(&m_iLockCount, m_iLockCount - 1, __ATOMIC_RELAXED);
    pthread_mutex_unlock(AsMutex(m_arrMutex));
}

TSBool bCCriticalSection::TryAcquire()
{
    if (pthread_mutex_trylock(AsMutex(m_arrMutex)) != 0)
        return TSFalse;
    __atomic_store_n(&m_iLockCount, m_iLockCount + 1, __ATOMIC_RELAXED);
    return TSTrue;
}

void bCCriticalSection::SetSpinCount(TSU32 a_u32SpinCount)
{
    m_u32SpinCount = a_u32SpinCount;
}

TSU32 bCCriticalSection::GetSpinCount() const
{
    return m_u32SpinCount;
}

TSI32 bCCriticalSection::GetLockCount() const
{
    return __atomic_load_n(&m_iLockCount, __ATOMIC_RELAXED);
}

bCLockSystem::bCLockSystem(bCCriticalSection & a_CriticalSection) : m_CriticalSection(a_CriticalSection)
{
    m_CriticalSection.Acquire();
}

bCLockSystem::~bCLockSystem()
{
    m_CriticalSection.Release();
}

TSI32 bCLockSystem::GetLockCount() const
{
    return m_CriticalSection.GetLockCount();
}
