#ifndef TS_RKUNKNOWN_H_INCLUDED
#define TS_RKUNKNOWN_H_INCLUDED

// The root of the framework's reference-counted interfaces. Interfaces derive
// virtually from IRKUnknown so that an object offering several of them has one
// count; CRKUnknown is the single implementation of the three operations.
// Counts are atomic because worker threads (directory watchers, the file-access
// thread) share counted objects with the main thread.

#include <new>

#include "bedrock/kernel/ts_atomic.h"
#include "bedrock/kernel/ts_types.h"
#include "corekit_export.h"

struct RKGUID
{
    TSU32 Data1;
    TSU16 Data2;
    TSU16 Data3;
    TSU8  Data4[8];
};
static_assert(sizeof(RKGUID) == 16, "an interface identifier is 16 bytes");

inline bool operator==(const RKGUID & a_Left, const RKGUID & a_Right)
{
    return __builtin_memcmp(&a_Left, &a_Right, sizeof(RKGUID)) == 0;
}
inline bool operator!=(const RKGUID & a_Left, const RKGUID & a_Right)
{
    return !(a_Left == a_Right);
}

// Query results.
constexpr TSU32 RK_S_OK          = 0x10000000;
constexpr TSU32 RK_E_NOINTERFACE = 0x0FFFFFFF;

// {69F9C657-E25E-458F-B995-294B2D9A5529}
constexpr RKGUID IID_IRKUnknown = {0x69F9C657, 0xE25E, 0x458F, {0xB9, 0x95, 0x29, 0x4B, 0x2D, 0x9A, 0x55, 0x29}};

class IRKUnknown
{
public:
    virtual TSU32 AddRef()                                             = 0;
    virtual TSU32 Release()                                            = 0;
    virtual TSU32 QueryInterface(const RKGUID & a_ID, void ** a_ppOut) = 0;

protected:
    ~IRKUnknown() = default;
};

class COREKIT_EXPORT CRKUnknown : public virtual IRKUnknown
{
public:
    CRKUnknown();
    CRKUnknown(const CRKUnknown &)             = delete;
    CRKUnknown & operator=(const CRKUnknown &) = delete;

    TSU32 AddRef() override;
    TSU32 Release() override;
    TSU32 QueryInterface(const RKGUID & a_ID, void ** a_ppOut) override;

    TSU32 GetRefCount() const { return m_RefCount.Load(bEAtomicOrder_Relaxed); }

protected:
    virtual void OnFinalRelease();
    // A step of the count by a plain load and store, for an object that one
    // thread alone reaches while it holds a reference of it already, so that
    // the count stays above 0: an atomic step costs several times more.
    void StepRefCountUnshared(TSI32 a_iStep)
    {
        m_RefCount.Store(m_RefCount.Load(bEAtomicOrder_Relaxed) + static_cast<TSU32>(a_iStep), bEAtomicOrder_Relaxed);
    }

public:
    virtual ~CRKUnknown();

private:
    bTAtomic<TSU32> m_RefCount;
};

// Memory of the system's counted objects comes from the base library's memory
// administrator, so that any library may free what another one made.
COREKIT_EXPORT void * g_RKAllocObject(std::size_t a_Size);
COREKIT_EXPORT void   g_RKFreeObject(void * a_pBlock);

// Creates an object in memory of the administrator; the caller adds the first
// reference (counts start at 0).
template <class T, class... A> T * g_RKNewObject(A &&... a_Args)
{
    void * pMem = g_RKAllocObject(sizeof(T));
    try
    {
        return ::new (pMem) T(static_cast<A &&>(a_Args)...);
    }
    catch (...)
    {
        g_RKFreeObject(pMem);
        throw;
    }
}

// Runs the destructor and frees the memory of an object made by g_RKNewObject.
template <class T> void g_RKDeleteObject(T * a_pObject)
{
    if (!a_pObject)
        return;
    void * pMost = dynamic_cast<void *>(a_pObject);
    a_pObject->~T();
    g_RKFreeObject(pMost);
}

// Answers an interface pointer with one added reference.
template <class I> TSU32 g_RKAnswerInterface(I * a_pInterface, void ** a_ppOut)
{
    a_pInterface->AddRef();
    *a_ppOut = a_pInterface;
    return RK_S_OK;
}

#endif
