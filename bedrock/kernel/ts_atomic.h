#ifndef TS_ATOMIC_H_INCLUDED
#define TS_ATOMIC_H_INCLUDED

// A value shared between threads, for members of public headers: the same
// operations as std::atomic for flags, counters and pointers, built on the
// compiler's atomic built-ins so that a header holding one does not pull in
// <atomic> (some 24,000 lines in every file that includes it). .cpp files
// may use std::atomic as they like.
//
// Every operation is sequentially consistent unless an order is given.

#include "bedrock/kernel/ts_types.h"

enum bEAtomicOrder : TSI32
{
    bEAtomicOrder_Relaxed = __ATOMIC_RELAXED,
    bEAtomicOrder_Acquire = __ATOMIC_ACQUIRE,
    bEAtomicOrder_Release = __ATOMIC_RELEASE,
    bEAtomicOrder_AcqRel  = __ATOMIC_ACQ_REL,
    bEAtomicOrder_SeqCst  = __ATOMIC_SEQ_CST
};

// T: a bool, an integer, an enumeration or a pointer.
template <typename T> class bTAtomic
{
    static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8,
                  "bTAtomic holds a flag, a number or a pointer");

public:
    constexpr bTAtomic() : m_Value() {}
    constexpr bTAtomic(T a_Value) : m_Value(a_Value) {}
    bTAtomic(bTAtomic const &)             = delete;
    bTAtomic & operator=(bTAtomic const &) = delete;

    T    Load(bEAtomicOrder a_enuOrder = bEAtomicOrder_SeqCst) const { return __atomic_load_n(&m_Value, a_enuOrder); }
    void Store(T a_Value, bEAtomicOrder a_enuOrder = bEAtomicOrder_SeqCst)
    {
        __atomic_store_n(&m_Value, a_Value, a_enuOrder);
    }
    T Exchange(T a_Value, bEAtomicOrder a_enuOrder = bEAtomicOrder_SeqCst)
    {
        return __atomic_exchange_n(&m_Value, a_Value, a_enuOrder);
    }
    // Stores a_Desired when the value is a_Expected; otherwise a_Expected
    // receives the value found. True when stored.
    TSBool CompareExchange(T & a_Expected, T a_Desired, bEAtomicOrder a_enuOrder = bEAtomicOrder_SeqCst)
    {
        bEAtomicOrder const enuFailure = a_enuOrder == bEAtomicOrder_AcqRel    ? bEAtomicOrder_Acquire
                                         : a_enuOrder == bEAtomicOrder_Release ? bEAtomicOrder_Relaxed
                                                                               : a_enuOrder;
        return __atomic_compare_exchange_n(&m_Value, &a_Expected, a_Desired, false, a_enuOrder, enuFailure);
    }
    // Numbers only; the value before the change.
    T FetchAdd(T a_Delta, bEAtomicOrder a_enuOrder = bEAtomicOrder_SeqCst)
    {
        return __atomic_fetch_add(&m_Value, a_Delta, a_enuOrder);
    }
    T FetchSub(T a_Delta, bEAtomicOrder a_enuOrder = bEAtomicOrder_SeqCst)
    {
        return __atomic_fetch_sub(&m_Value, a_Delta, a_enuOrder);
    }

               operator T() const { return Load(); }
    bTAtomic & operator=(T a_Value)
    {
        Store(a_Value);
        return *this;
    }

private:
    T m_Value;
};

#endif
