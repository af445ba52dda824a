#ifndef TS_CRITICALSECTION_H_INCLUDED
#define TS_CRITICALSECTION_H_INCLUDED

// The base library's lock: a re-entrant critical section, and the scoped
// guard that holds one for the length of a block.

#include "bedrock/kernel/ts_types.h"

class BEDROCK_EXPORT bCCriticalSection
{
public:
    bCCriticalSection();
    ~bCCriticalSection();

    bCCriticalSection(bCCriticalSection const &)             = delete;
    bCCriticalSection & operator=(bCCriticalSection const &) = delete;

public:
    void Acquire();
    void Release();
    // Enters when the section is free or already held by the calling thread;
    // false at once when another thread holds it.
    TSBool TryAcquire();
    // Spinning before a wait buys nothing on top of the futex-based mutex;
    // the value is kept so that callers can read back what they set.
    void  SetSpinCount(TSU32 a_u32SpinCount);
    TSU32 GetSpinCount() const;
    // How many times the owning thread has entered the section (0 when free).
    TSI32 GetLockCount() const;

private:
    // The platform mutex lives in raw storage so that this header, which
    // nearly every file includes, pulls in no platform header.
    alignas(8) TSU8 m_arrMutex[48];
    TSI32 m_iLockCount; // changed by the owner only, read by anyone
    TSU32 m_u32SpinCount;
};

class BEDROCK_EXPORT bCLockSystem
{
public:
    explicit bCLockSystem(bCCriticalSection & a_CriticalSection);
    ~bCLockSystem();

    bCLockSystem(bCLockSystem const &)             = delete;
    bCLockSystem & operator=(bCLockSystem const &) = delete;

public:
    TSI32 GetLockCount() const;

private:
    bCCriticalSection & m_CriticalSection;
};

#endif
