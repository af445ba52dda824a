#ifndef TS_THREADOBJECTBASE_H_INCLUDED
#define TS_THREADOBJECTBASE_H_INCLUDED

// bCThreadObjectRefBase: a reference-counted reflective object that runs work
// on a thread of its own (bCThreadEx) and carries the lock under which it is
// shared between threads. The reference count itself is not atomic: a thread
// that uses the object from outside takes ownership first.
//
// It has no registration record of its own: it answers with the record of
// bCObjectRefBase. Derived classes supply the work (ThreadProc) and wait for
// it in their destructor when it reads their members.

#include "bedrock/kernel/ts_criticalsection.h"
#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/kernel/ts_thread.h"

class BEDROCK_EXPORT bCThreadObjectRefBase : public bCObjectRefBase, public bCThreadEx
{
public:
    // The spin count the ownership lock is given.
    static constexpr TSU32 ms_u32OwnershipSpinCount = 4000;

public:
    bCThreadObjectRefBase();
    ~bCThreadObjectRefBase() override;

    bCThreadObjectRefBase(bCThreadObjectRefBase const &)             = delete;
    bCThreadObjectRefBase & operator=(bCThreadObjectRefBase const &) = delete;

public:
    // Both bases name Create, Destroy and IsValid: the object model's are
    // meant; the thread's stay reachable as bCThread::Destroy and
    // bCThread::IsValid.
    using bCObjectRefBase::Create;
    using bCObjectRefBase::Destroy;
    using bCObjectRefBase::IsValid;
    using bCThread::Create;

    bCCriticalSection & GetCriticalSection() { return m_Ownership; }
    // Enters the ownership lock when it is free or already held by the
    // calling thread; false at once when another thread holds it.
    TSBool TryToGetOwnership();
    // Leaves the lock once.
    void ReleaseOwnership();

private:
    bCCriticalSection m_Ownership;
};

#endif
